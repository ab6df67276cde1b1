// The registry roots on disk: one text file per root, replaced atomically, with writers of
// all processes taking turns through a lock file.
#pragma once

#include <functional>
#include <memory>

#include "platform/types.h"
#include "registry/registry_text.h"

namespace platform {

enum class RegistryRoot { kLocalMachine, kCurrentUser };

// A snapshot of the root (empty when it has no file yet or it cannot be read).
std::shared_ptr<const RegistryTree> ReadRegistry(RegistryRoot root);

// Runs `change` on the current tree under the writers' lock and saves the tree when it reports
// a change. Returns ERROR_SUCCESS, the code `change` returned, or why the store could not be
// written.
LONG ChangeRegistry(RegistryRoot root, const std::function<LONG(RegistryTree&, bool* changed)>& change);

}  // namespace platform
