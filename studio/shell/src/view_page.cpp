// The output picture at its real pixel size, centred in an 800 x 600 area.
#include <cstring>

#include "popup_hosts.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kAreaWidth = 800;
constexpr int kAreaHeight = 600;

// SetView copies the pixels into a bitmap of the page's own, and AfterChildPaint draws from that
// copy, so later changes to the output buffers don't reach an open page.
class CViewPage : public CPopupPage {
 public:
  CViewPage() : CPopupPage(table_, 1) {}
  ~CViewPage() override {
    if (memoryDc_) DeleteDC(memoryDc_);
    if (dib_) DeleteObject(dib_);
  }

  // The image size describes the whole canvas; x, y, w and h choose the part of it to show. On an
  // early return there is no bitmap, and the page then paints nothing.
  int SetView(int imageWidth, int imageHeight, int x, int y, int w, int h) {
    imageWidth_ = imageWidth;
    imageHeight_ = imageHeight;
    x_ = x;
    y_ = y;
    w_ = w;
    h_ = h;
    SetColumn(1);
    CreateCustomImage(Id(0));
    if (!g_pMainFrame || !g_pMainFrame->displayDib || imageWidth <= 0 || imageHeight <= 0) return 1;
    const SceneDesc& scene = m_oImageDesc.oSceneDesc;
    // The second buffer is used only when the preview flag is set and a transparency mode is
    // chosen.
    const bool output = (scene.iRenderFlags & RENDER_OUTPUT_PREVIEW) && m_oImageDesc.oOutputDesc.iTransparencyMode != 0;
    const uint8_t* source = output ? scene.pOutBuffer2.get() : scene.pOutBuffer.get();
    const size_t bytes = static_cast<size_t>(imageWidth) * imageHeight * 4;
    // A canvas larger than the output buffer would read past it: no copy then.
    if (!source || bytes > ImageDesc::kOutBufferBytes) return 1;
    HDC pageDc = GetDC(GetHWND());
    memoryDc_ = CreateCompatibleDC(pageDc);
    ReleaseDC(GetHWND(), pageDc);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so the first row copied is the top one. Rows
    // of 32-bit pixels need no padding, which lets a single memcpy do.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), imageWidth, -imageHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    dib_ = CreateDIBSection(memoryDc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib_ && bits) std::memcpy(bits, source, bytes);
    return 1;
  }

  // `dc` is the paint context of #Display's own picture window.
  int AfterChildPaint(int index, const char*, HDC dc) override {
    if (Row(index) != 0 || !g_pMainFrame || !g_pMainFrame->displayDib || !dib_) return 1;
    HGDIOBJ old = SelectObject(memoryDc_, dib_);
    // A 400 x 300 part lands at (200, 150) in the 800 x 600 area.
    BitBlt(dc, (kAreaWidth - w_) / 2, (kAreaHeight - h_) / 2, w_, h_, memoryDc_, x_, y_, SRCCOPY);
    // GDI can't delete a bitmap that is still selected into a device context, so the old one goes
    // back.
    SelectObject(memoryDc_, old);
    return 1;
  }

  int ChildClick(int index, const char*) override {
    if (Row(index) == 0) SendDialog(2);
    return 1;
  }

  bool HasCopy() const { return dib_ != nullptr; }

 private:
  PopupChild table_[1] = {{"#Display", -1}};
  int imageWidth_ = 0, imageHeight_ = 0;
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  HDC memoryDc_ = nullptr;
  HBITMAP dib_ = nullptr;
};

}  // namespace

CPopupPage* MakeViewPage() { return new CViewPage; }

// The page must come from MakeViewPage, as the cast is unchecked. The custom size is applied to a
// copy, which keeps it out of the scene's own fields.
void SetUpViewPage(HWND, CPopupPage* page) {
  const int changed = OutputPreviewChanged();
  ImageDesc copy = m_oImageDesc;  // shares the two output buffers
  ApplyCustomSize(&copy, 0);
  if (!copy.oSceneDesc.szModelPath[0]) LoadBackgroundImage(&copy);
  else if ((changed == 1 && g_customSizeMode == 1) || !g_renderValid) RenderDesc(&copy);
  RECT band{};
  CMainFrame* frame = g_pMainFrame;
  if (frame && frame->zoom == 1.0f && g_customSizeMode == 1) GetScaledCropRect(&band, &frame->cropBand, g_customZoom);
  else if (frame) frame->GetCropRect(&band);
  const SceneDesc& s = copy.oSceneDesc;
  // A band with right and bottom at zero means no crop, and the render area is shown. A band of
  // (10, 20, 110, 70) shows 100 x 50 pixels from (10, 20).
  if (band.right == 0 && band.bottom == 0)
    static_cast<CViewPage*>(page)->SetView(s.iWidth, s.iHeight, s.iOffsetX, s.iOffsetY, s.iRenderWidth, s.iRenderHeight);
  else
    static_cast<CViewPage*>(page)->SetView(s.iWidth, s.iHeight, band.left, band.top, band.right - band.left,
                                           band.bottom - band.top);
}
