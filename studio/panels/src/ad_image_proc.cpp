// The image-processing host panel: its three sub-panels over "#Pos", one shown at a time,
// and the setters the page sync calls, routed by ParameterId.
#include "panels/ad_image_proc.h"

#include <cstdio>

namespace {

// The single row is the spot that all three sub-panels are hosted over, so they cover one another
// and only one should be visible at a time.
ChildEntry g_hostTable[1] = {{"#Pos", 0, -1}};

struct SetterRange {
  int first;
  int last;
  int which;
};
// Both ends of a range are inclusive: 0x10000526 still goes to the colour panel, 0x10000527 to the
// glow panel. The third number must be one that SubPanel knows (1, 3 or 4), because SetParameter
// uses the returned pointer without a null test.
constexpr SetterRange kSetterRanges[] = {{0x1000051f, 0x10000526, 1}, {0x10000527, 0x10000528, 3},
                                         {0x10000529, 0x1000052c, 4}};

}  // namespace

CAdImageProc::CAdImageProc()
    : colour_(new CImageProcColor), glow_(new CImageProcGlow), shadow_(new CImageProcShadow) {
  Describe(g_hostTable, 1);
}

CAdImageProc::~CAdImageProc() {
  delete colour_;
  delete glow_;
  delete shadow_;
}

HWND CAdImageProc::CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) {
  // Kept for SetData, which passes it to every HostSubPanel call. A null folder becomes an empty
  // string, and a longer one is cut to fit the buffer.
  std::snprintf(folder_, sizeof folder_, "%s", folder ? folder : "");
  return CPagePanel::CreatePanel(parent, x, y, folder, skin);
}

int CAdImageProc::SetData() {
  SetColumn(0);
  BindChildTable();
  HostSubPanel(colour_, 0, folder_, "ad9_1.cnt");
  HostSubPanel(glow_, 0, folder_, "ad9_3.cnt");
  HostSubPanel(shadow_, 0, folder_, "ad9_4.cnt");
  colour_->ShowContent(SW_SHOW);
  return 1;
}

CImageProcPanel* CAdImageProc::SubPanel(int which) {
  switch (which) {
    case 1: return colour_;
    case 3: return glow_;
    case 4: return shadow_;
    default: return nullptr;
  }
}

// Returns the number shown before, so a caller can go back to it. A number SubPanel does not know
// hides the old panel and shows none. The old one is hidden first, so passing the current number
// again still ends with that panel visible.
int CAdImageProc::ShowSubPanel(int which) {
  int previous = current_;
  current_ = which;
  if (CImageProcPanel* old = SubPanel(previous)) old->ShowContent(SW_HIDE);
  if (CImageProcPanel* shown = SubPanel(which)) shown->ShowContent(SW_SHOW);
  return previous;
}

int CAdImageProc::SetParameter(int id, int value, int max, int min, int step) {
  for (const SetterRange& range : kSetterRanges)
    if (id >= range.first && id <= range.last) SubPanel(range.which)->SetParameter(id, value, max, min, step);
  return 1;
}

// Here the effect is chosen by its own number, 12 or 13, not by the sub-panel numbers 3 and 4.
// Other numbers are ignored and still return 1.
int CAdImageProc::SetEffectColor(int, COLORREF colour, int which) {
  if (which == 12) glow_->SetColor(colour);
  else if (which == 13) shadow_->SetColor(colour);
  return 1;
}

int CAdImageProc::SetEffectOn(int id, int, BOOL on) {
  if (id == 0x10000527) glow_->SetOn(on);
  else if (id == 0x10000529) shadow_->SetOn(on);
  return 1;
}
