// Whole-file and folder operations: copy, move, delete, folders, attributes.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/kernel_object.h"
#include "files/file_attributes.h"
#include "files/path_resolver.h"
#include "files/share_table.h"
#include "platform/files.h"

using namespace platform;

namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL FailErrno(const std::string& hostPath) {
  return Fail(errno == ENOENT ? MissingPathError(hostPath) : ErrorFromErrno(errno));
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool CopyContents(int from, int to) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t n = read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, buffer.data(), static_cast<size_t>(n))) return false;
  }
}

// Copies a regular file with its permission bits and times (Windows keeps the last write time).
BOOL CopyHostFile(const std::string& source, const std::string& target, bool failIfExists) {
  struct stat from, to;
  if (stat(source.c_str(), &from) != 0) return FailErrno(source);
  if (S_ISDIR(from.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  bool targetExists = stat(target.c_str(), &to) == 0;
  if (targetExists) {
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    if (S_ISDIR(to.st_mode) || (to.st_mode & 0222) == 0) return Fail(ERROR_ACCESS_DENIED);
    if (to.st_dev == from.st_dev && to.st_ino == from.st_ino) return Fail(ERROR_SHARING_VIOLATION);
  }
  int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FailErrno(source);
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
  int out = open(target.c_str(), flags, from.st_mode & 07777);
  if (out < 0) {
    close(in);
    return Fail(errno == EEXIST ? ERROR_FILE_EXISTS : errno == ENOENT ? MissingPathError(target) : ErrorFromErrno(errno));
  }
  bool copied = CopyContents(in, out);
  int error = errno;
  timespec times[2] = {from.st_atim, from.st_mtim};
  if (copied) futimens(out, times);
  fchmod(out, from.st_mode & 07777);
  close(in);
  if (close(out) != 0 && copied) {
    copied = false;
    error = errno;
  }
  if (!copied) {
    unlink(target.c_str());  // never leave a half-copied file behind
    return Fail(error == ENOSPC ? ERROR_DISK_FULL : ErrorFromErrno(error));
  }
  return TRUE;
}

bool BlockedByOpenHandle(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && ShareBlocksDelete(info.st_dev, info.st_ino);
}

}  // namespace

extern "C" BOOL CopyFile(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  if (!existingFileName || !newFileName) return Fail(ERROR_INVALID_PARAMETER);
  return CopyHostFile(ResolvePath(existingFileName), ResolvePath(newFileName), failIfExists);
}

extern "C" BOOL MoveFileEx(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (!existingFileName) return Fail(ERROR_INVALID_PARAMETER);
  if (!newFileName) return DeleteFile(existingFileName);  // the immediate form of delete
  const std::string source = ResolvePath(existingFileName);
  std::string target = ResolvePath(newFileName);
  struct stat from;
  if (lstat(source.c_str(), &from) != 0) return FailErrno(source);
  if (BlockedByOpenHandle(source)) return Fail(ERROR_SHARING_VIOLATION);
  const bool replace = flags & MOVEFILE_REPLACE_EXISTING;
  struct stat to;
  // Renaming a file to another case of its own name is a rename, not a clash.
  bool sameFile = stat(target.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino;
  if (sameFile) target = ParentOf(target) + "/" + LastComponent(WithForwardSlashes(newFileName));  // the caller's spelling
  if (!sameFile && lstat(target.c_str(), &to) == 0) {
    if (!replace) return Fail(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(to.st_mode) || (to.st_mode & 0222) == 0) return Fail(ERROR_ACCESS_DENIED);
  }
  unsigned int renameFlags = (replace || sameFile) ? 0 : RENAME_NOREPLACE;
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), renameFlags) == 0) return TRUE;
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  if (errno != EXDEV) return FailErrno(errno == ENOENT ? target : source);
  // Another file system: files may be copied and deleted (as MoveFile does), folders not.
  if (S_ISDIR(from.st_mode) || !(flags & MOVEFILE_COPY_ALLOWED)) return Fail(ERROR_NOT_SAME_DEVICE);
  if (!CopyHostFile(source, target, !replace)) return FALSE;
  if (unlink(source.c_str()) != 0) return FailErrno(source);
  return TRUE;
}

extern "C" BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName) {
  if (!newFileName) return Fail(ERROR_INVALID_PARAMETER);
  return MoveFileEx(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

extern "C" BOOL DeleteFile(LPCSTR fileName) {
  if (!fileName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string hostPath = ResolvePath(fileName);
  struct stat info;
  if (lstat(hostPath.c_str(), &info) != 0) return FailErrno(hostPath);
  if (S_ISDIR(info.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (!S_ISLNK(info.st_mode) && (info.st_mode & 0222) == 0) return Fail(ERROR_ACCESS_DENIED);
  if (BlockedByOpenHandle(hostPath)) return Fail(ERROR_SHARING_VIOLATION);
  if (unlink(hostPath.c_str()) != 0) return FailErrno(hostPath);
  return TRUE;
}

extern "C" BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  if (!pathName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string hostPath = ResolvePath(pathName);
  if (mkdir(hostPath.c_str(), 0777) == 0) return TRUE;
  if (errno == ENOENT || errno == ENOTDIR) return Fail(ERROR_PATH_NOT_FOUND);
  return Fail(ErrorFromErrno(errno));
}

extern "C" BOOL RemoveDirectory(LPCSTR pathName) {
  if (!pathName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string hostPath = ResolvePath(pathName);
  struct stat info;
  if (lstat(hostPath.c_str(), &info) != 0) return FailErrno(hostPath);
  if (!S_ISDIR(info.st_mode)) return Fail(ERROR_DIRECTORY);
  if (rmdir(hostPath.c_str()) == 0) return TRUE;
  return Fail(errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno));
}

extern "C" DWORD GetFileAttributes(LPCSTR fileName) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string hostPath = ResolvePath(fileName);
  struct stat info;
  if (stat(hostPath.c_str(), &info) != 0) {
    FailErrno(hostPath);
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesFromStat(LastComponent(hostPath), info);
}

extern "C" BOOL SetFileAttributes(LPCSTR fileName, DWORD fileAttributes) {
  if (!fileName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string hostPath = ResolvePath(fileName);
  struct stat info;
  if (stat(hostPath.c_str(), &info) != 0) return FailErrno(hostPath);
  mode_t mode = info.st_mode & 07777;
  if (fileAttributes & FILE_ATTRIBUTE_READONLY) {
    mode &= ~static_cast<mode_t>(0222);
  } else if ((mode & 0222) == 0) {
    mode |= S_IWUSR;
  }
  if (mode != (info.st_mode & 07777) && chmod(hostPath.c_str(), mode) != 0) return FailErrno(hostPath);
  return TRUE;
}
