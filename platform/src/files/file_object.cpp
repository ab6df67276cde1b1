#include "files/file_object.h"

#include <unistd.h>

#include "files/share_table.h"
#include "platform/files.h"

namespace platform {

FileObject::~FileObject() {
  if (fd < 0) return;
  ReleaseShare(device, inode, access, share);
  if (deleteOnClose) unlink(hostPath.c_str());
  close(fd);
}

bool FileObject::canRead() const { return access & (GENERIC_READ | GENERIC_ALL); }

bool FileObject::canWrite() const { return access & (GENERIC_WRITE | GENERIC_ALL); }

std::shared_ptr<FileObject> FileFromHandle(HANDLE handle) {
  auto file = LookupKernelObjectAs<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

}  // namespace platform
