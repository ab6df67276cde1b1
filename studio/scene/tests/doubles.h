// Test doubles of the engine and of the page sync, with what they were asked.
#pragma once

#include <utility>
#include <vector>

namespace doubles {

// Calls of SyncPageFromDesc (page, how) and RenderPageThumbnail (page, -100).
std::vector<std::pair<int, int>>& PageCalls();
constexpr int kThumbnail = -100;
// Effect codes GetStyleInfo2 was asked for.
std::vector<int>& StyleInfoCalls();
// Entries the fake style reports; entry k's default is kDefaultBase + k.
constexpr int kStyleEntries = 8;
constexpr int kDefaultBase = 100;

}  // namespace doubles
