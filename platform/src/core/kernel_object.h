// The process-wide table of kernel handles (files, mappings, events, threads ...).
#pragma once

#include <memory>

#include "platform/kernel.h"

namespace platform {

// Base of everything a HANDLE can name. Closing the last handle destroys the object.
struct KernelObject {
  virtual ~KernelObject() = default;
};

// Returns a new handle; handle values are never reused within a process.
HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupKernelObject(HANDLE handle);
// Removes the handle; FALSE (ERROR_INVALID_HANDLE) when it is not open.
bool CloseKernelObject(HANDLE handle);

template <typename T>
std::shared_ptr<T> LookupKernelObjectAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupKernelObject(handle));
}

// Maps an errno value to the nearest Windows error code.
DWORD ErrorFromErrno(int error);

}  // namespace platform
