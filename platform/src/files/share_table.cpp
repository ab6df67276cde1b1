#include "files/share_table.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

struct OpenEntry {
  DWORD access;
  DWORD share;
};

struct ShareTable {
  std::mutex lock;
  std::map<std::pair<dev_t, ino_t>, std::vector<OpenEntry>> opens;
};

ShareTable& table() {
  static ShareTable* shares = new ShareTable;  // used by handle destructors at exit
  return *shares;
}

bool Compatible(const OpenEntry& held, DWORD access, DWORD share) {
  auto conflicts = [](DWORD wantedAccess, DWORD allowedShare) {
    if ((wantedAccess & GENERIC_READ) && !(allowedShare & FILE_SHARE_READ)) return true;
    if ((wantedAccess & GENERIC_WRITE) && !(allowedShare & FILE_SHARE_WRITE)) return true;
    return false;
  };
  return !conflicts(access, held.share) && !conflicts(held.access, share);
}

// Opens that hold no data access (attribute queries) take no part in sharing.
bool HoldsData(DWORD access) { return access & (GENERIC_READ | GENERIC_WRITE); }

}  // namespace

bool AcquireShare(dev_t device, ino_t inode, DWORD access, DWORD share) {
  if (!HoldsData(access)) return true;
  ShareTable& shares = table();
  std::lock_guard guard(shares.lock);
  auto& entries = shares.opens[{device, inode}];
  for (const OpenEntry& held : entries) {
    if (!Compatible(held, access, share)) return false;
  }
  entries.push_back({access, share});
  return true;
}

void ReleaseShare(dev_t device, ino_t inode, DWORD access, DWORD share) {
  if (!HoldsData(access)) return;
  ShareTable& shares = table();
  std::lock_guard guard(shares.lock);
  auto found = shares.opens.find({device, inode});
  if (found == shares.opens.end()) return;
  auto& entries = found->second;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->access == access && it->share == share) {
      entries.erase(it);
      break;
    }
  }
  if (entries.empty()) shares.opens.erase(found);
}

bool ShareBlocksDelete(dev_t device, ino_t inode) {
  ShareTable& shares = table();
  std::lock_guard guard(shares.lock);
  auto found = shares.opens.find({device, inode});
  if (found == shares.opens.end()) return false;
  for (const OpenEntry& held : found->second) {
    if (!(held.share & FILE_SHARE_DELETE)) return true;
  }
  return false;
}

}  // namespace platform
