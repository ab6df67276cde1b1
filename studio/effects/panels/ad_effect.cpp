// The effect step's Advance panel: the one shown style panel over "#MainD" and the setters
// that reach it.
#include "effects/ad_effect.h"

#include "effects/effect_real.h"
#include "effects/style_panel.h"
#include "effects/style_panel_folder.h"
#include "panels/number_edit.h"
#include "shell/messages.h"
#include "skinframe/content_error.h"

namespace {

// Keeps one style panel at a time over the "#MainD" place and passes setter calls to it.
// CreatePanel comes first, because SetData finds that place and makes the realistic panel. An
// effect code is turned into a panel index; a change of index removes the old panel before the new
// one is made. Setters look up the panel that owns an id and do nothing when that panel is not the
// one that exists, so values for other styles are not kept here.
constexpr int kRealPanel = 1;
struct PlainPanel {
  int index;
  const char* skin;
};
constexpr PlainPanel kPlainPanels[] = {{8, "08-Clay.cnt"}, {25, "25-wire.cnt"}};

const char* PlainSkin(int index) {
  for (const PlainPanel& p : kPlainPanels)
    if (p.index == index) return p.skin;
  return nullptr;
}

}  // namespace

CAdEffect::CAdEffect() = default;

CAdEffect::~CAdEffect() {
  // The panels and their edit boxes are closed before the number edit registry is freed.
  DestroyStylePanels();
  FreeNumberEditRegistry();
}

HWND CAdEffect::CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) {
  parent_ = parent;
  HWND window = Create(parent, x, y, WS_CHILD, folder, skin, folder, ".bmp", CNT_REGION_NONE);
  SetData();
  return window;
}

int CAdEffect::SetData() {
  SetColumn(0);
  mainD_ = GetChildByName("#MainD");
  // The place child is disabled; MakePanel uses only its rectangle, as the position for each
  // panel.
  EnableChild(mainD_, 0);
  MakePanel(kRealPanel);
  return 1;
}

CStylePanel* CAdEffect::StylePanel(int index) const {
  // The layout test guards the cast: the realistic, clay and wire panels are of other classes and
  // have no layout, so they give null here.
  return FindStylePanelLayout(index) ? static_cast<CStylePanel*>(Panel(index)) : nullptr;
}

CEffectReal* CAdEffect::RealPanel() const { return static_cast<CEffectReal*>(Panel(kRealPanel)); }

void CAdEffect::MakePanel(int index) {
  RECT place{};
  GetChildRect(mainD_, &place);
  CContent* panel = nullptr;
  HWND window = nullptr;
  // Each branch stores the new object in panel before creating its window, so that an exception
  // from the skin still leaves a pointer to clean up below.
  try {
    if (index == kRealPanel) {
      auto* real = new CEffectReal;
      panel = real;
      window = real->CreatePanel(GetHWND(), place.left, place.top, kStylePanelFolder, "01-real.cnt");
    } else if (const char* plainSkin = PlainSkin(index)) {
      auto* plain = new CEffectPlain;
      panel = plain;
      window = plain->CreatePanel(GetHWND(), place.left, place.top, kStylePanelFolder, plainSkin);
    } else if (const StylePanelLayout* layout = FindStylePanelLayout(index)) {
      auto* style = new CStylePanel(*layout);
      panel = style;
      window = style->CreatePanel(GetHWND(), place.left, place.top, kStylePanelFolder, layout->skin);
    }
  } catch (const CContentError&) {
    // A skin error then takes the same path as a window that was not created.
    window = nullptr;
  }
  if (!panel || !window) {
    // Nothing is recorded as shown, so that the next call tries again.
    DebugTrace("effect style panel %d: its skin does not load", index);
    if (panel) {
      // The tabs have windows inside this one, so they are closed first, as in RemovePanel.
      if (index == kRealPanel) static_cast<CEffectReal*>(panel)->DestroyTabs();
      panel->Close();
      delete panel;
    }
    // Index 0 has no panel, so the RemovePanel(0) of the next switch does nothing.
    shown_ = 0;
    return;
  }
  panels_[index] = panel;
  shown_ = index;
  panel->ShowContent(SW_SHOW);
}

void CAdEffect::RemovePanel(int index) {
  CContent* panel = Panel(index);
  if (!panel) return;
  panel->ShowContent(SW_HIDE);
  if (index == kRealPanel) static_cast<CEffectReal*>(panel)->DestroyTabs();
  panel->Close();
  delete panel;
  panels_[index] = nullptr;
}

int CAdEffect::ShowStylePanel(int effectCode) {
  const int index = StylePanelFromEffect(effectCode);
  // A code without a panel leaves the shown one alone, and asking for the shown panel again does
  // not rebuild it.
  if (index == -1 || index == shown_) return 0;
  const int old = shown_;
  RemovePanel(old);
  MakePanel(index);
  // Going from panel 2 to 5 returns 2. A result of 0 means either no change or a switch after a
  // failed panel.
  return old;
}

int CAdEffect::DestroyStylePanels() {
  for (int index = 1; index < kPanels; ++index) RemovePanel(index);
  return 1;
}

int CAdEffect::CloseDropLists() {
  // The loop starts at 2 because the realistic panel's tabs have no drop list; StylePanel gives
  // null for empty slots and plain panels.
  for (int index = 2; index < kPanels; ++index)
    if (CStylePanel* panel = StylePanel(index)) panel->CloseDropList();
  return 1;
}

int CAdEffect::GetStyleValues() {
  if (CEffectReal* real = RealPanel()) real->GetValues();
  for (int index = 2; index < kPanels; ++index)
    if (CStylePanel* panel = StylePanel(index)) panel->GetValues();
  return 1;
}

int CAdEffect::Repaint() {
  // The water panel is repainted too: its swatch and line picture need it like the others.
  if (CEffectReal* real = RealPanel()) real->Repaint();
  for (int index = 2; index < kPanels; ++index)
    if (CStylePanel* panel = StylePanel(index)) SendMessage(panel->GetHWND(), WM_PAINT, 0, 0);
  return 1;
}

int CAdEffect::SetStyleValue(int id, int value, int max, int min, int step) {
  // An id that no panel owns gives 0, for which StylePanel returns null, so the call is ignored.
  const int index = StylePanelOfSetter(StyleSetter::Value, id);
  if (index == kRealPanel) {
    if (CEffectReal* real = RealPanel()) real->SetParameter(id, value, max, min, step);
  } else if (CStylePanel* panel = StylePanel(index)) {
    panel->SetParameter(id, value, max, min, step);
  }
  return 1;
}

int CAdEffect::SetStyleColor(int id, int color, int lineWidthItem) {
  // The realistic panel needs no branch here, as its tabs have neither swatches nor a line-width
  // list.
  if (CStylePanel* panel = StylePanel(StylePanelOfSetter(StyleSetter::Colour, id)))
    panel->SetPicture(id, color, lineWidthItem);
  return 1;
}

int CAdEffect::SetStyleToggle(int id, BOOL state) {
  const int index = StylePanelOfSetter(StyleSetter::Toggle, id);
  if (index == kRealPanel) {
    if (CEffectReal* real = RealPanel()) real->SetToggle(id, state);
  } else if (CStylePanel* panel = StylePanel(index)) {
    // The id is not passed on because a layout has at most one toggle.
    panel->SetToggle(state);
  }
  return 1;
}

int CAdEffect::SetBumpImage(const char* path) {
  if (CEffectReal* real = RealPanel()) real->SetBumpImage(path);
  return 1;
}

int CAdEffect::SetSketchPreview(const char* path) {
  // The preview belongs to panel 22; while another style is shown the path is dropped.
  if (CStylePanel* panel = StylePanel(22)) panel->SetPreviewPicture(path);
  return 1;
}
