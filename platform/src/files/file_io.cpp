// CreateFile and the calls on an open file handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "files/file_object.h"
#include "files/file_time.h"
#include "files/path_resolver.h"
#include "files/share_table.h"
#include "platform/files.h"

using namespace platform;

namespace {

DWORD NormalizeAccess(DWORD access) {
  if (access & GENERIC_ALL) access |= GENERIC_READ | GENERIC_WRITE;
  return access & (GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE);
}

bool ReadOnlyMode(const struct stat& info) { return (info.st_mode & 0222) == 0; }

std::string AbsolutePath(const std::string& hostPath) {
  if (!hostPath.empty() && hostPath.front() == '/') return hostPath;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return hostPath;
  return std::string(cwd) + "/" + hostPath;
}

// Checks what the disposition requires of an existing or missing file; 0 when the open may go on.
DWORD CheckDisposition(DWORD disposition, DWORD access, bool exists, const struct stat& info,
                       const std::string& hostPath) {
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) return ERROR_INVALID_PARAMETER;
  if (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) return ERROR_INVALID_PARAMETER;
  if (!exists) {
    return (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) ? MissingPathError(hostPath) : 0;
  }
  if (S_ISDIR(info.st_mode)) return ERROR_ACCESS_DENIED;
  if (disposition == CREATE_NEW) return ERROR_FILE_EXISTS;
  bool writes = (access & GENERIC_WRITE) || disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  if (writes && ReadOnlyMode(info)) return ERROR_ACCESS_DENIED;
  return 0;
}

int OpenFlags(DWORD access, bool exists) {
  int flags = O_CLOEXEC;
  if ((access & GENERIC_READ) && (access & GENERIC_WRITE)) flags |= O_RDWR;
  else if (access & GENERIC_WRITE) flags |= O_WRONLY;
  else if (access & (GENERIC_READ | GENERIC_EXECUTE) || !exists) flags |= O_RDONLY;
  else flags |= O_PATH;  // attribute queries only
  if (!exists) flags |= O_CREAT | O_EXCL;
  return flags;
}

bool Truncates(DWORD disposition) { return disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING; }

// Reads or writes the whole count unless the file ends or an error occurs.
template <typename Transfer>
bool TransferAll(Transfer transfer, DWORD count, DWORD* done) {
  DWORD total = 0;
  while (total < count) {
    ssize_t n = transfer(total, count - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *done = total;
      SetLastError(ErrorFromErrno(errno));
      return false;
    }
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  *done = total;
  return true;
}

bool SeekToOverlapped(int fd, LPOVERLAPPED overlapped) {
  if (!overlapped) return true;
  off_t offset = static_cast<off_t>((static_cast<uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
  if (lseek(fd, offset, SEEK_SET) < 0) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  return true;
}

}  // namespace

extern "C" HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                             DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string hostPath = ResolvePath(fileName);
  const DWORD access = NormalizeAccess(desiredAccess);
  struct stat info {};
  const bool exists = stat(hostPath.c_str(), &info) == 0;
  if (DWORD error = CheckDisposition(creationDisposition, access, exists, info, hostPath)) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  int fd = open(hostPath.c_str(), OpenFlags(access, exists), mode);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? MissingPathError(hostPath) : errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  auto file = std::make_shared<FileObject>();
  fstat(fd, &info);
  if (!AcquireShare(info.st_dev, info.st_ino, access, shareMode)) {
    close(fd);
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  file->fd = fd;
  file->access = access;
  file->share = shareMode;
  file->device = info.st_dev;
  file->inode = info.st_ino;
  file->hostPath = AbsolutePath(hostPath);
  file->deleteOnClose = flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;
  if (exists && Truncates(creationDisposition) && ftruncate(fd, 0) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;  // `file` closes the descriptor
  }
  HANDLE handle = RegisterKernelObject(std::move(file));
  bool reportsExisting = exists && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

extern "C" BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                         LPOVERLAPPED overlapped) {
  DWORD ignored;
  DWORD* done = bytesRead ? bytesRead : &ignored;
  *done = 0;
  auto file = FileFromHandle(handle);
  if (!file) return FALSE;
  if (!file->canRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!buffer && bytesToRead) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  if (!SeekToOverlapped(file->fd, overlapped)) return FALSE;
  char* bytes = static_cast<char*>(buffer);
  return TransferAll([&](DWORD at, DWORD n) { return read(file->fd, bytes + at, n); }, bytesToRead, done);
}

extern "C" BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
                          LPOVERLAPPED overlapped) {
  DWORD ignored;
  DWORD* done = bytesWritten ? bytesWritten : &ignored;
  *done = 0;
  auto file = FileFromHandle(handle);
  if (!file) return FALSE;
  if (!file->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!buffer && bytesToWrite) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  if (!SeekToOverlapped(file->fd, overlapped)) return FALSE;
  const char* bytes = static_cast<const char*>(buffer);
  if (!TransferAll([&](DWORD at, DWORD n) { return write(file->fd, bytes + at, n); }, bytesToWrite, done)) {
    return FALSE;
  }
  if (*done < bytesToWrite) {
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  return TRUE;
}

extern "C" DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
  auto file = FileFromHandle(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (moveMethod > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t move = distanceHigh ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                     static_cast<DWORD>(distance))
                              : distance;
  off_t base = moveMethod == FILE_BEGIN ? 0 : lseek(file->fd, 0, kWhence[moveMethod]);
  int64_t target = static_cast<int64_t>(base) + move;
  if (base < 0 || target < 0) {
    SetLastError(base < 0 ? ErrorFromErrno(errno) : ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  if (!distanceHigh && target >= static_cast<int64_t>(INVALID_SET_FILE_POINTER)) {
    SetLastError(ERROR_INVALID_PARAMETER);  // not expressible without the high part
    return INVALID_SET_FILE_POINTER;
  }
  if (lseek(file->fd, static_cast<off_t>(target), SEEK_SET) < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(target & 0xFFFFFFFF);
}

extern "C" BOOL SetEndOfFile(HANDLE handle) {
  auto file = FileFromHandle(handle);
  if (!file) return FALSE;
  if (!file->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  off_t position = lseek(file->fd, 0, SEEK_CUR);
  if (position < 0 || ftruncate(file->fd, position) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL FlushFileBuffers(HANDLE handle) {
  auto file = FileFromHandle(handle);
  if (!file) return FALSE;
  if (fsync(file->fd) != 0 && errno != EINVAL && errno != EBADF) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

extern "C" DWORD GetFileSize(HANDLE handle, LPDWORD fileSizeHigh) {
  auto file = FileFromHandle(handle);
  struct stat info;
  if (!file) return INVALID_FILE_SIZE;
  if (fstat(file->fd, &info) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  uint64_t size = static_cast<uint64_t>(info.st_size);
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFF);
}

extern "C" BOOL GetFileTime(HANDLE handle, LPFILETIME creationTime, LPFILETIME lastAccessTime,
                            LPFILETIME lastWriteTime) {
  auto file = FileFromHandle(handle);
  struct stat info;
  if (!file) return FALSE;
  if (fstat(file->fd, &info) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  if (creationTime) *creationTime = FileTimeFromTimespec(info.st_ctim);
  if (lastAccessTime) *lastAccessTime = FileTimeFromTimespec(info.st_atim);
  if (lastWriteTime) *lastWriteTime = FileTimeFromTimespec(info.st_mtim);
  return TRUE;
}

extern "C" BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccessTime,
                            const FILETIME* lastWriteTime) {
  auto file = FileFromHandle(handle);
  if (!file) return FALSE;
  timespec times[2];
  times[0] = lastAccessTime ? TimespecFromFileTime(*lastAccessTime) : timespec{0, UTIME_OMIT};
  times[1] = lastWriteTime ? TimespecFromFileTime(*lastWriteTime) : timespec{0, UTIME_OMIT};
  if (futimens(file->fd, times) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
