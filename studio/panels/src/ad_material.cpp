// The material Advance host panel: thumbnail, tabs, buttons, and the calls it hands to its
// two sub-panels.
#include "panels/ad_material.h"

#include "panels/item_picture.h"

namespace {

// "#Page" marks the place of both sub-panels, and the two "@1" rows are the tabs that choose
// between them.
ChildEntry g_adMaterialTable[CAdMaterial::kRows] = {
    {"#Display", 0, -1}, {"@1ProPage", 1, -1}, {"@1MapPage", 2, -1}, {"#Page", 3, -1},
    {"Reset", 4, -1},    {"update1", 5, -1},   {"update2", 6, -1},
};

const ToolTipEntry kToolTips[] = {{CAdMaterial::kReset, 5105}, {CAdMaterial::kUpdate1, 5200},
                                  {CAdMaterial::kUpdate2, 5201}};

constexpr int kResetCommand = 0x10000445;
constexpr int kUpdate1Command = 0x1000043E;
constexpr int kUpdate2Command = 0x1000043F;

}  // namespace

CAdMaterial::CAdMaterial() { Describe(g_adMaterialTable, kRows); }

CAdMaterial::~CAdMaterial() { FreeThumbnail(); }

void CAdMaterial::FreeThumbnail() {
  FreeItemPicture(&thumbDc_, &thumbBitmap_, &thumbBits_);
  thumbWidth_ = thumbHeight_ = 0;
}

HWND CAdMaterial::CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) {
  // The fallback name serves only the sub-panels that SetData hosts; the base call below still
  // receives the caller's pointer, null included.
  folder_ = folder ? folder : "CntData";
  return CPagePanel::CreatePanel(parent, x, y, folder, skin);
}

// Hosts both sub-panels over the same row and leaves the property panel visible. The pressed tab
// button has to match that choice, since OnCommand switches panels only on a later click.
int CAdMaterial::SetData() {
  SetColumn(0);
  BindChildTable();
  CreateCustomImage(Id(kDisplay));
  HostSubPanel(&property_, kPage, folder_.c_str(), "advance4a.cnt");
  // The map panel lies at the same place; HostSubPanel already disabled "#Page".
  HostSubPanel(&map_, kPage, folder_.c_str(), "advance4b.cnt");
  property_.ShowContent(SW_SHOW);
  map_.ShowContent(SW_HIDE);
  SetChildButtonState(Id(kProPage), 1);
  SetToolTipTexts(kToolTips, static_cast<int>(sizeof kToolTips / sizeof kToolTips[0]));
  return 1;
}

// Bad arguments keep the old thumbnail. If the new one cannot be made, the old one is freed and
// its size reset, and the display is refreshed in either case.
int CAdMaterial::SetThumbnail(const void* bgra, int width, int height) {
  if (!bgra || width <= 0 || height <= 0) return 1;
  HDC screen = GetDC(nullptr);
  if (!MakeItemPicture(screen, width, height, bgra, &thumbDc_, &thumbBitmap_, &thumbBits_)) FreeThumbnail();
  else thumbWidth_ = width, thumbHeight_ = height;
  ReleaseDC(nullptr, screen);
  PictureChild(Id(kDisplay), 0);
  PictureChild(Id(kDisplay), 1);
  return 1;
}

int CAdMaterial::AfterChildPaint(int index, const char*, HDC hdc) {
  // Without a thumbnail there is nothing to stretch, so the display keeps the look its own
  // painting gave it.
  if (index != Id(kDisplay) || !thumbDc_ || !hdc) return 1;
  StretchBlt(hdc, 0, 0, kThumbnailSize, kThumbnailSize, thumbDc_, 0, 0, thumbWidth_, thumbHeight_, SRCCOPY);
  return 1;
}

// Routes by id: the first two go to the property panel and the next seven, 0x10000429 to
// 0x1000042F, to the map panel, one for each of its number edits. Any other id is ignored and
// returns 1.
int CAdMaterial::SetParameter(int id, int value, int max, int min, int step) {
  if (id == 0x10000427 || id == 0x10000428) return property_.SetParameter(id, value, max, min, step);
  if (id >= 0x10000429 && id <= 0x1000042F) return map_.SetParameter(id, value, max, min, step);
  return 1;
}

int CAdMaterial::SetColorAndOpacity(COLORREF color, int coordinateIndex, int opacityMode) {
  property_.SetColor(color);
  return map_.SetCoordinateAndOpacity(coordinateIndex, opacityMode);
}

// Sets the button only. Which sub-panel is visible changes in OnCommand, not here.
int CAdMaterial::SelectPropertyTab() {
  SetChildButtonState(Id(kProPage), 1);
  return 1;
}

int CAdMaterial::SetTexturePicture(const char* path, int which) {
  map_.SetPicture(path, which);
  return 1;
}

int CAdMaterial::SetTextureOn(BOOL on) { return map_.SetTextureOn(on); }

int CAdMaterial::CloseDropList() { return map_.CloseDropList(); }

// Each sub-panel reads its own edits, so text still being typed is taken in as well. The result is
// the map panel's.
int CAdMaterial::GetValues(int* specular, int* gloss, int* repeatX, int* repeatY, int* scaleX, int* scaleY,
                           int* offsetX, int* offsetY, int* opacity) {
  property_.GetValues(specular, gloss);
  return map_.GetValues(repeatX, repeatY, scaleX, scaleY, offsetX, offsetY, opacity);
}

// SendMessage delivers WM_PAINT directly, so the windows have handled it by the time this returns.
// The display picture is a separate window and is sent its own message. The map panel is included
// only while its tab is pressed, as it is hidden otherwise.
int CAdMaterial::Repaint() {
  if (!GetHWND()) return 1;
  SendMessage(GetHWND(), WM_PAINT, 0, 0);
  if (HWND display = GetChildImageHWND(Id(kDisplay))) SendMessage(display, WM_PAINT, 0, 0);
  int on = 0;
  GetChildButtonState(Id(kMapPage), &on);
  if (on) map_.Repaint();
  return 1;
}

// Closes the two hosted panels but does not free the thumbnail, which stays until the destructor
// or a failed SetThumbnail.
int CAdMaterial::DestroySubPanels() {
  property_.Close();
  map_.Close();
  return 1;
}

// A tab acts only if its button is pressed after the click. The new panel is shown before the
// other is hidden, so the place is not left empty in between. The remaining buttons just send
// their command with the value 0.
int CAdMaterial::OnCommand(int row) {
  int on = 0;
  switch (row) {
    case kProPage:
      GetChildButtonState(Id(kProPage), &on);
      if (on) property_.ShowContent(SW_SHOW), map_.ShowContent(SW_HIDE);
      break;
    case kMapPage:
      GetChildButtonState(Id(kMapPage), &on);
      if (on) map_.ShowContent(SW_SHOW), property_.ShowContent(SW_HIDE);
      break;
    case kReset: SendParameter(kResetCommand, 0); break;
    case kUpdate1: SendParameter(kUpdate1Command, 0); break;
    case kUpdate2: SendParameter(kUpdate2Command, 0); break;
    default: break;
  }
  return 1;
}
