// An open file behind a HANDLE.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "core/kernel_object.h"

namespace platform {

struct FileObject : KernelObject {
  int fd = -1;
  DWORD access = 0;  // GENERIC_READ / GENERIC_WRITE
  DWORD share = 0;
  std::string hostPath;
  bool deleteOnClose = false;
  dev_t device = 0;
  ino_t inode = 0;

  ~FileObject() override;
  bool canRead() const;
  bool canWrite() const;
};

// The open file behind `handle`, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<FileObject> FileFromHandle(HANDLE handle);

}  // namespace platform
