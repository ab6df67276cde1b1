/*
 * Holds the image paths for the web effects in numbered slots, one list per slot, and works out
 * which page controls suit a list's contents. Callers turn an effect list and variant into a slot
 * first, then use that slot for the other calls.
 */
#include "publish/web_images.h"

#include <algorithm>
#include <cstdio>

namespace {

// Images the template can name; the lists themselves are cut there.
constexpr int kTemplateImages = _WEBPAGEDESC::kMaxImages;

}  // namespace

WebImageLists* g_webImageLists = nullptr;

// Lists 1 and 5 keep separate images per variant: list 1 variant 3 gives slot 9, list 5 variant 1
// gives slot 13. Anything out of range gives -1.
int WebImageLists::Slot(int list, int variant) {
  if (list == 1) return variant >= 0 && variant <= 5 ? 6 + variant : -1;
  if (list == 5) return variant >= 0 && variant <= 1 ? 12 + variant : -1;
  return list >= 0 && list <= 4 ? list : -1;
}

int WebImageLists::Limit(int slot) {
  // Swap on mouse-over (list 1, variant 0) and on mouse-down (list 3) take two images, the
  // follower (list 2) and each flying image (list 5) one.
  static constexpr int kLimits[kWebListCount] = {
      kTemplateImages, kTemplateImages, 1, 2, kTemplateImages, kTemplateImages, 2, kTemplateImages,
      kTemplateImages, kTemplateImages, kTemplateImages, kTemplateImages, 1, 1};
  return slot >= 0 && slot < kWebListCount ? kLimits[slot] : 0;
}

bool WebImageLists::Add(int slot, const char* path) {
  if (slot < 0 || slot >= kWebListCount || !path || Count(slot) >= Limit(slot)) return false;
  // Every path gets its own heap block, so its address survives growth of the vector and swaps of
  // rows.
  auto entry = std::make_unique<std::array<char, kWebPathSize>>();
  std::snprintf(entry->data(), kWebPathSize, "%s", path);
  lists_[slot].paths.push_back(std::move(entry));
  lists_[slot].selected = Count(slot) - 1;
  return true;
}

void WebImageLists::Remove(int slot, int row) {
  if (row < 0 || row >= Count(slot)) return;
  auto& paths = lists_[slot].paths;
  paths.erase(paths.begin() + row);
  int& selected = lists_[slot].selected;
  // Moves the selection only if it now lies past the end: selected 2 of three rows becomes 1, and
  // an emptied list gives -1.
  selected = std::min(selected, Count(slot) - 1);
}

void WebImageLists::SwapUp(int slot, int row) {
  if (row <= 0 || row >= Count(slot)) return;
  std::swap(lists_[slot].paths[row], lists_[slot].paths[row - 1]);
}

const char* WebImageLists::Path(int slot, int row) const {
  return row >= 0 && row < Count(slot) ? lists_[slot].paths[row]->data() : "";
}

void WebImageLists::Clear() {
  for (auto& list : lists_) list = WebImageList{};
}

// Example: list 1, variant 0, two images picks row 1, column 2, so 0x9e. Bit 0x20 is missing
// there, which turns Add off at the two-image limit.
int WebStateByte(int list, int variant, int count, bool afterRemoval) {
  // Rows: lists 0, 1 variant 0, 1 other variants, 2, 3, 4, 5; columns: 0, 1, 2, more images.
  static constexpr int kBytes[7][4] = {
      {0x20, 0x2e, 0x3e, 0x3e}, {0xa0, 0xa8, 0x9e, 0x9e}, {0xa0, 0xae, 0xbe, 0xbe}, {0x20, 0x0e, 0x0e, 0x0e},
      {0x20, 0x28, 0x1e, 0x1e}, {0x60, 0x68, 0x7e, 0x7e}, {0xa0, 0x8e, 0x8e, 0x8e},
  };
  // Compared with the table's 0x68, this adds bits 0x04 and 0x02, so Preview, Copy and Save stay
  // enabled when a removal leaves one image.
  if (list == 4 && count == 1 && afterRemoval) return 0x6e;
  int row;
  if (list == 0) row = 0;
  else if (list == 1) row = variant == 0 ? 1 : 2;
  else if (list >= 2 && list <= 5) row = list + 1;
  else return 0;
  return kBytes[row][std::clamp(count, 0, 3)];
}
