// The web page's image lists and the export of the page from the scene's template.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/windowing.h"
#include "records/web_page_desc.h"

constexpr int kWebListCount = 14;  // lists 0..5, then list 1's six variants, then list 5's two
constexpr int kWebPathSize = 128;
// Message for an image beyond a list's limit.
constexpr int kWebImageRefused = 5245;

struct WebImageList {
  std::vector<std::unique_ptr<std::array<char, kWebPathSize>>> paths;  // stable for the template
  int selected = -1;
};

class WebImageLists {
 public:
  // The list that holds the images of an effect list and variant, -1 for none.
  static int Slot(int list, int variant);
  // The most images a slot takes.
  static int Limit(int slot);

  WebImageList& at(int slot) { return lists_[slot]; }
  const WebImageList& at(int slot) const { return lists_[slot]; }
  int Count(int slot) const { return slot < 0 ? 0 : static_cast<int>(lists_[slot].paths.size()); }
  // Appends a path; false (nothing added) beyond the slot's limit.
  bool Add(int slot, const char* path);
  void Remove(int slot, int row);
  // Exchanges rows `row` and `row - 1`.
  void SwapUp(int slot, int row);
  const char* Path(int slot, int row) const;
  void Clear();

 private:
  std::array<WebImageList, kWebListCount> lists_;
};

// The page's button state byte for an effect list, its variant and its image count.
int WebStateByte(int list, int variant, int count, bool afterRemoval);

// The lists the export takes its images from (the web page's, while it exists).
extern WebImageLists* g_webImageLists;

// The template's kind (and, for the slideshow, its options and delay) for a choice.
void SetWebEffect(int list, int variant, int options, float delay);
// The template's images for its kind from the current lists; 0 for a kind without images.
int SetWebImages(int list, int variant);
// Releases the template's name handles (the page's lists are going away).
void ReleaseWebImages();
// Writes ".\System\WebTemp\script.htm" with its images and, with `show`, opens it in the
// browser; 0 when the template's kind has no images.
int ExportWebPage(HWND owner, BOOL show, int list, int variant);
int CopyHtmlToClipboard(HWND edit);
int SaveWebPage(HWND owner, int list, int variant);
