// What the composer page draws: the 80 x 80 preview, the captions and the timeline.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "imaging/image.h"
#include "panels/item_picture.h"
#include "publish/composer_page.h"
#include "scene/image_routines.h"
#include "shell/shell_globals.h"

// The preview's own full-size copy, null while nothing is shown. ShowComposerFrame fills it with
// clones, so callers keep and free the images they pass in.
imaging::Image* g_composerBaseImage = nullptr;

namespace {

using P = CComposerPage;

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kLight = RGB(0xDC, 0xDC, 0xDC);
constexpr COLORREF kDark = RGB(0x0A, 0x0A, 0x0A);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kLabel = RGB(0, 0xFF, 0);

void Fill(HDC hdc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

void Frame(HDC hdc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(hdc, &r, brush);
  DeleteObject(brush);
}

// Font and background mode are the caller's: AfterChildPaint selects both before any text is
// drawn.
void Text(HDC hdc, int x, int y, const char* text, COLORREF colour) {
  SetTextColor(hdc, colour);
  TextOut(hdc, x, y, text, static_cast<int>(std::strlen(text)));
}

// One piece of the timeline: a clip (kind 0) or the dissolve after it (kind 1).
struct Segment {
  int index;  // 1-based
  int kind;
  int frames;
};

// A dissolve overlaps the clips on both sides, so its frames come off each neighbour and count
// once, as a segment of their own. Two clips of 10 frames with a dissolve of 3 give 7, 3 and 7, 17
// in all.
std::vector<Segment> TimelineSegments() {
  const ComposerDesc& table = ComposerTable();
  const int count = std::clamp(table.iClipCount, 0, ComposerDesc::kMaxClips);
  // Transition kind 2 takes no frames, and neither does the last clip, which has nothing to
  // dissolve into. The k >= 0 test lets the loop ask about the clip before the first.
  auto dissolve = [&](int k) {  // 0-based clip: frames its following dissolve takes
    return k >= 0 && k + 1 < count && table.iTransKind[k] != 2 ? table.iDissolveLen[k] : 0;
  };
  std::vector<Segment> segments;
  for (int k = 0; k < count; ++k) {
    const int range = table.iClipRange[k];
    // The range packs the first frame in the low 16 bits and the last in the high 16, both
    // inclusive: 0x000A0001 is frames 1 to 10, so 10 - 1 + 1 = 10.
    const int length = ((((range >> 16) & 0xffff) - (range & 0xffff)) & 0xffff) + 1;
    segments.push_back({k + 1, 0, length - dissolve(k - 1) - dissolve(k)});
    if (dissolve(k) > 0) segments.push_back({k + 1, 1, dissolve(k)});
  }
  return segments;
}

}  // namespace

void CComposerPage::ReleasePreview() {
  FreeItemPicture(&previewDc_, &previewBitmap_, &previewBits_);
  previewSize_ = {0, 0};
  FreeImage(g_composerBaseImage);
  g_composerBaseImage = nullptr;
}

// An image wins over a path, and with neither the preview is cleared and its controls are switched
// off. The result is 0 only when the path cannot be read.
int CComposerPage::ShowComposerFrame(imaging::Image* image, const char* path) {
  if (image) {
    // Composed frames are whole pictures: one replaces the base where it lies.
    if (g_composerBaseImage && imaging::Columns(g_composerBaseImage) == imaging::Columns(image) &&
        imaging::Rows(g_composerBaseImage) == imaging::Rows(image)) {
      imaging::CompositeImage(g_composerBaseImage, imaging::COMPOSITE_REPLACE, image, 0, 0);
    } else {
      FreeImage(g_composerBaseImage);
      g_composerBaseImage = imaging::CloneImage(image);
    }
    ShowBase();
    return 1;
  }
  if (path && *path) {
    imaging::Image* read = imaging::ReadImage(path);
    // Leaving before the old base is freed keeps the present preview on screen when a read fails.
    if (!read) return 0;
    FreeImage(g_composerBaseImage);
    g_composerBaseImage = imaging::CloneImage(read);
    FreeImage(read);
    ShowBase();
    return 1;
  }
  ReleasePreview();
  PictureChild(Id(kPrevView), 0);
  EnableChild(Id(kPrevView), 0);
  PictureChild(Id(kCpName), 0);
  PictureChild(Id(kCpLen), 0);
  for (Edit e : {kStartEdit, kEndEdit, kClipDelayEdit}) EnableWindow(boxes_[e], FALSE);
  return 1;
}

// Rebuilds the preview bitmap from the base, shrinking a large picture in proportion but leaving a
// small one at its size. With a side of 80, 320 x 200 becomes 80 x 50.
void CComposerPage::ShowBase() {
  if (!g_composerBaseImage) return;
  int w = imaging::Columns(g_composerBaseImage), h = imaging::Rows(g_composerBaseImage);
  imaging::Image* shown = g_composerBaseImage;
  if (w > kPreviewSide || h > kPreviewSide) {
    const int larger = std::max(w, h);
    // The floor of 1 keeps a very thin picture drawable: 400 x 2 would otherwise get a height of 2
    // * 80 / 400 = 0.
    w = std::max(1, w * kPreviewSide / larger);
    h = std::max(1, h * kPreviewSide / larger);
    shown = imaging::ZoomImage(g_composerBaseImage, w, h);
    if (!shown) return;
  }
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
  imaging::ExportPixels(shown, 0, 0, w, h, "BGRA", pixels.data());
  // Only the zoomed copy is freed here; an unscaled picture is the base itself, which must live
  // on.
  if (shown != g_composerBaseImage) FreeImage(shown);
  FreeItemPicture(&previewDc_, &previewBitmap_, &previewBits_);
  HDC screen = GetDC(nullptr);
  if (MakeItemPicture(screen, w, h, pixels.data(), &previewDc_, &previewBitmap_, &previewBits_)) previewSize_ = {w, h};
  ReleaseDC(nullptr, screen);
  for (int row : {kPrevView, kCpName, kCpLen}) PictureChild(Id(row), 1);
  InvalidateChild(Id(kPrevView));
  // UpdateWindow paints at once instead of waiting for the paint message to come up in the queue.
  if (HWND picture = GetChildImageHWND(Id(kPrevView))) UpdateWindow(picture);
}

void CComposerPage::DrawTimeline(HDC hdc) {
  RECT area{};
  GetChildRect(Id(kTimeL), &area);
  const int width = area.right - area.left + 1, height = area.bottom - area.top + 1;
  Fill(hdc, {0, 0, width, height}, RGB(0x32, 0x36, 0x3f));
  // Without frames there is nothing to divide the width by, so only the background is drawn.
  if (totalFrames_ <= 0) return;
  const std::vector<Segment> segments = TimelineSegments();
  int x = 0;
  char label[160];
  for (size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    // Widths are truncated, so the last clip is stretched to the right edge to close the gap.
    // Segments of 7, 3 and 7 frames over 200 pixels get 82 and 35, and the third would end at 199.
    const bool lastClip = s.kind == 0 && s.index == clipCount_;
    int right = lastClip || i + 1 == segments.size() ? width
                                                     : x + static_cast<int>(static_cast<double>(s.frames) / totalFrames_ * width);
    // Dissolves longer than their clip make its frame count negative; the clamp turns that into an
    // empty segment instead of stepping back to the left.
    right = std::clamp(right, x, width);
    const COLORREF colour = s.kind == 1 ? transColor_ : (s.index % 2 ? kBlack : kWhite);
    const RECT r{x, 0, right, height};
    Fill(hdc, r, colour);
    std::snprintf(label, sizeof label, "%s%d", s.kind ? transWord_ : clipWord_, s.index);
    // Slivers get no label. A label wider than its segment is covered by the fill of the next one.
    if (right - x > 4) Text(hdc, x + 2, 2, label, kLabel);
    if (s.index == markIndex_ && s.kind == markKind_) Frame(hdc, r, colour == kWhite ? kDark : kLight);
    x = right;
  }
}

int CComposerPage::AfterChildPaint(int index, const char*, HDC hdc) {
  const int row = ChildIndex(index);
  if (row == kPrevView) {
    // A picture smaller than the square is centred: 80 x 50 is drawn at (0, 15).
    if (previewDc_)
      BitBlt(hdc, (kPreviewSide - previewSize_.cx) / 2, (kPreviewSide - previewSize_.cy) / 2, previewSize_.cx,
             previewSize_.cy, previewDc_, 0, 0, SRCCOPY);
    return 1;
  }
  HGDIOBJ old = SelectObject(hdc, g_hUiFont);
  SetBkMode(hdc, TRANSPARENT);
  switch (row) {
    case kCpName: Text(hdc, 2, 0, clipName_, kWhite); break;
    case kCpLen: Text(hdc, 2, 0, clipLength_, kWhite); break;
    case kTranName: Text(hdc, 2, 0, transName_, kWhite); break;
    case kTStart: Text(hdc, 8, 0, "0", kLight); break;
    case kTEnd: {
      RECT r{};
      GetChildRect(Id(kTEnd), &r);
      char total[16];
      std::snprintf(total, sizeof total, "%d", totalFrames_);
      SIZE size{};
      GetTextExtentPoint32(hdc, total, static_cast<int>(std::strlen(total)), &size);
      Text(hdc, (r.right - r.left + 1 - size.cx) / 2, 0, total, kLight);
      break;
    }
    case kTimeL: DrawTimeline(hdc); break;
    default: break;
  }
  SelectObject(hdc, old);
  return 1;
}
