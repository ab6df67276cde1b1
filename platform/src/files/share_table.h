// Sharing modes of the files this process holds open: a second open that the first one's
// sharing mode does not allow (or that does not allow the first one's access) is refused, as
// Windows refuses it.
#pragma once

#include <sys/types.h>

#include "platform/types.h"

namespace platform {

// Records the open; false when it conflicts with one already recorded.
bool AcquireShare(dev_t device, ino_t inode, DWORD access, DWORD share);
void ReleaseShare(dev_t device, ino_t inode, DWORD access, DWORD share);
// True when some open of the file does not allow it to be deleted or renamed.
bool ShareBlocksDelete(dev_t device, ino_t inode);

}  // namespace platform
