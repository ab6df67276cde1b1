// "Copy": the shown picture, or the part under the crop band, as a 24-bit bottom-up DIB on
// the clipboard.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/pictor2.h"
#include "frame_rows.h"
#include "platform/clipboard.h"
#include "platform/system.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

// The size of a BITMAPINFOHEADER. A 24-bit DIB has no colour table, so the pixel rows begin right
// after these 40 bytes.
constexpr int kHeaderSize = 40;

// A band counts only with all four edges non-zero, so the cleared band {0, 0, 0, 0} selects the
// whole picture.
bool BandSet(const RECT& band) { return band.left && band.top && band.right && band.bottom; }

// The rectangle to copy in canvas pixels, cut to the canvas so that no row or pixel outside
// the output buffer is read.
RECT CopyRect(const CMainFrame& frame, const SceneDesc& scene) {
  RECT rect = {scene.iOffsetX, scene.iOffsetY, scene.iOffsetX + scene.iRenderWidth,
               scene.iOffsetY + scene.iRenderHeight};
  // The band is kept in pixels of the display window, so it needs the zoom in use there to become
  // canvas pixels.
  if (BandSet(frame.cropBand)) GetScaledCropRect(&rect, &frame.cropBand, g_customSizeMode ? g_customZoom : frame.zoom);
  rect.left = std::max<LONG>(rect.left, 0);
  rect.top = std::max<LONG>(rect.top, 0);
  rect.right = std::min<LONG>(rect.right, scene.iWidth);
  rect.bottom = std::min<LONG>(rect.bottom, scene.iHeight);
  return rect;
}

// Takes over the block, which must already be unlocked. After a successful SetClipboardData the
// system owns the memory, and after a failed one it is freed here, so the caller must not use it
// again either way.
void PutOnClipboard(CMainFrame& frame, HGLOBAL block) {
  if (!OpenClipboard(frame.GetChildImageHWND(frame.Child(FC_COPY)))) DebugTrace("open fail");
  if (!EmptyClipboard()) DebugTrace("empty fail");
  if (!SetClipboardData(CF_DIB, block)) {
    DebugTrace("set fail");
    char text[256];
    char caption[64];
    LoadResString(5239, text, sizeof text);
    LoadResString(5158, caption, sizeof caption);
    char message[300];
    std::snprintf(message, sizeof message, "%s%d", text, static_cast<int>(GetLastError()));
    MessageBox(nullptr, message, caption, MB_OK);
    GlobalFree(block);  // the clipboard did not take it
  }
  CloseClipboard();
}

}  // namespace

int CopyPicture(CMainFrame& frame) {
  frame.CloseDropDowns();
  if (!frame.displayDib) return 1;
  // The preview flag set further down goes into this copy, so copying does not switch the output
  // preview on in m_oImageDesc.
  auto scratch = std::make_unique<ImageDesc>(m_oImageDesc);
  ApplyCustomSize(scratch.get(), 0);
  if (g_customSizeMode == 1 || !g_renderValid) RenderDesc(scratch.get());
  SceneDesc& scene = scratch->oSceneDesc;
  RECT rect = CopyRect(frame, scene);
  int w = rect.right - rect.left;
  int h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return 0;

  // DIB rows are padded to a multiple of four bytes. For w = 5 there are 120 bits, (120 + 31) / 32
  // gives 4 words, so 16 bytes hold 15 bytes of colour and one of padding.
  int stride = 4 * ((24 * w + 31) / 32);
  // The clipboard requires movable memory; the zero fill also settles the value of the padding
  // bytes, which the copy loop does not write.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, kHeaderSize + static_cast<size_t>(stride) * h);
  if (!block) return 0;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return 0;
  }
  BITMAPINFOHEADER header = {};
  header.biSize = kHeaderSize;
  header.biWidth = w;
  header.biHeight = h;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  std::memcpy(bytes, &header, kHeaderSize);

  Ptr32<uint8_t>* source = &scene.pOutBuffer;
  // With a transparency mode on, the picture comes from the second buffer, which is generated
  // first unless the scene already renders with the output preview.
  if (m_oImageDesc.oOutputDesc.iTransparencyMode != 0) {
    source = &scene.pOutBuffer2;
    if (!(scene.iRenderFlags & RENDER_OUTPUT_PREVIEW)) {
      scene.iRenderFlags |= RENDER_OUTPUT_PREVIEW;
      HCURSOR previous = SetCursor(g_hWaitCursor);
      GenerateImage2(scratch.get());
      SetCursor(previous);
    }
  }
  const uint8_t* pixels = source->get();
  size_t canvasBytes = static_cast<size_t>(scene.iWidth) * scene.iHeight * 4;
  // The loop indexes by the full canvas width, so the buffer must hold the whole canvas at four
  // bytes a pixel. The block is still owned here and has to be unlocked and freed on this way out.
  if (!pixels || source->size() < canvasBytes) {
    GlobalUnlock(block);
    GlobalFree(block);
    return 0;
  }
  {
    // A positive biHeight means the bottom row is stored first, so the top source row goes to the
    // last DIB row and the pointer steps backwards.
    uint8_t* row = bytes + kHeaderSize + static_cast<size_t>(stride) * (h - 1);
    for (int y = rect.top; y < rect.bottom; ++y, row -= stride) {
      const uint8_t* from = pixels + (static_cast<size_t>(y) * scene.iWidth + rect.left) * 4;
      for (int x = 0; x < w; ++x) {
        // The first three bytes keep their order and the fourth is dropped.
        row[3 * x] = from[4 * x];
        row[3 * x + 1] = from[4 * x + 1];
        row[3 * x + 2] = from[4 * x + 2];
      }
    }
  }
  GlobalUnlock(block);
  PutOnClipboard(frame, block);
  return 1;
}
