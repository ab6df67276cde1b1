// File mappings on mmap.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "files/file_object.h"
#include "platform/files.h"

using namespace platform;

namespace {

constexpr uint64_t kAllocationGranularity = 0x10000;

struct MappingObject : KernelObject {
  int fd = -1;  // a duplicate: the mapping outlives the file handle, as on Windows
  uint64_t size = 0;
  bool writable = false;
  ~MappingObject() override {
    if (fd >= 0) close(fd);
  }
};

// Views by base address, for UnmapViewOfFile.
struct ViewTable {
  std::mutex lock;
  std::map<uintptr_t, size_t> lengths;
};

ViewTable& views() {
  static ViewTable* table = new ViewTable;
  return *table;
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// Grows the file from `from` to `to` bytes with its blocks reserved: a sparse extension would
// let a later write into the view fail with SIGBUS when the disk (or memory) is full, where the
// mapping must be refused instead. A failed growth leaves the file at its old size.
bool Reserve(int fd, uint64_t from, uint64_t to, DWORD* error) {
  int result = posix_fallocate(fd, static_cast<off_t>(from), static_cast<off_t>(to - from));
  if (result == EOPNOTSUPP || result == EINVAL) result = ftruncate(fd, static_cast<off_t>(to)) == 0 ? 0 : errno;
  if (result == 0) return true;
  *error = ErrorFromErrno(result);
  (void)!ftruncate(fd, static_cast<off_t>(from));
  return false;
}

// A file descriptor and size for the mapping; anonymous mappings get a memory file so that
// several views share their pages.
int MappingDescriptor(HANDLE file, bool writable, uint64_t* size, DWORD* error) {
  if (file == INVALID_HANDLE_VALUE) {
    if (*size == 0) return *error = ERROR_INVALID_PARAMETER, -1;
    int fd = memfd_create("file-mapping", MFD_CLOEXEC);
    if (fd < 0) return *error = ErrorFromErrno(errno), -1;
    if (!Reserve(fd, 0, *size, error)) {
      close(fd);
      return -1;
    }
    return fd;
  }
  auto object = LookupKernelObjectAs<FileObject>(file);
  if (!object) return *error = ERROR_INVALID_HANDLE, -1;
  if (!object->canRead() || (writable && !object->canWrite())) return *error = ERROR_ACCESS_DENIED, -1;
  struct stat info;
  if (fstat(object->fd, &info) != 0) return *error = ErrorFromErrno(errno), -1;
  uint64_t fileSize = static_cast<uint64_t>(info.st_size);
  if (*size == 0) {
    if (fileSize == 0) return *error = ERROR_FILE_INVALID, -1;
    *size = fileSize;
  } else if (*size > fileSize) {
    if (!writable) return *error = ERROR_NOT_ENOUGH_MEMORY, -1;  // a read-only mapping cannot grow the file
    if (!Reserve(object->fd, fileSize, *size, error)) return -1;
  }
  int fd = dup(object->fd);
  if (fd < 0) *error = ErrorFromErrno(errno);
  return fd;
}

}  // namespace

extern "C" HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                                    DWORD maximumSizeLow, LPCSTR) {
  DWORD page = protect & 0xFF;
  if (page != PAGE_READONLY && page != PAGE_READWRITE && page != PAGE_WRITECOPY) return Fail(ERROR_INVALID_PARAMETER);
  uint64_t size = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
  DWORD error = 0;
  int fd = MappingDescriptor(file, page == PAGE_READWRITE, &size, &error);
  if (fd < 0) return Fail(error);
  auto mapping = std::make_shared<MappingObject>();
  mapping->fd = fd;
  mapping->size = size;
  mapping->writable = page == PAGE_READWRITE;
  SetLastError(ERROR_SUCCESS);
  return RegisterKernelObject(std::move(mapping));
}

extern "C" LPVOID MapViewOfFile(HANDLE fileMappingObject, DWORD desiredAccess, DWORD fileOffsetHigh,
                                DWORD fileOffsetLow, SIZE_T numberOfBytesToMap) {
  auto mapping = LookupKernelObjectAs<MappingObject>(fileMappingObject);
  if (!mapping) return Fail(ERROR_INVALID_HANDLE);
  uint64_t offset = (static_cast<uint64_t>(fileOffsetHigh) << 32) | fileOffsetLow;
  if (offset % kAllocationGranularity != 0) return Fail(ERROR_MAPPED_ALIGNMENT);
  if (offset >= mapping->size) return Fail(ERROR_INVALID_PARAMETER);
  uint64_t length = numberOfBytesToMap ? numberOfBytesToMap : mapping->size - offset;
  if (length > mapping->size - offset) return Fail(ERROR_ACCESS_DENIED);
  const bool copy = desiredAccess == FILE_MAP_COPY;
  const bool write = (desiredAccess & FILE_MAP_WRITE) != 0;
  if (write && !copy && !mapping->writable) return Fail(ERROR_ACCESS_DENIED);
  int protection = PROT_READ | ((write || copy) ? PROT_WRITE : 0);
  void* base = mmap(nullptr, length, protection, copy ? MAP_PRIVATE : MAP_SHARED, mapping->fd,
                    static_cast<off_t>(offset));
  if (base == MAP_FAILED) return Fail(ErrorFromErrno(errno));
  ViewTable& table = views();
  std::lock_guard guard(table.lock);
  table.lengths[reinterpret_cast<uintptr_t>(base)] = length;
  return base;
}

extern "C" BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  ViewTable& table = views();
  size_t length;
  {
    std::lock_guard guard(table.lock);
    auto found = table.lengths.find(reinterpret_cast<uintptr_t>(baseAddress));
    if (found == table.lengths.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    length = found->second;
    table.lengths.erase(found);
  }
  munmap(const_cast<void*>(baseAddress), length);
  return TRUE;
}

extern "C" BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T numberOfBytesToFlush) {
  ViewTable& table = views();
  std::lock_guard guard(table.lock);
  auto found = table.lengths.upper_bound(reinterpret_cast<uintptr_t>(baseAddress));
  if (found == table.lengths.begin()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  --found;
  uintptr_t address = reinterpret_cast<uintptr_t>(baseAddress);
  uintptr_t end = found->first + found->second;
  if (address >= end) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  uintptr_t page = address & ~static_cast<uintptr_t>(sysconf(_SC_PAGESIZE) - 1);
  size_t length = numberOfBytesToFlush ? numberOfBytesToFlush : end - address;
  if (length > end - address) length = end - address;
  if (msync(reinterpret_cast<void*>(page), length + (address - page), MS_SYNC) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
