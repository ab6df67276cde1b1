// The effect step's Advance panel with its style panels, and the style helpers the rest of
// the studio calls.
#pragma once

#include "effects/style_commands.h"
#include "effects/style_files.h"
#include "effects/style_host.h"
#include "records/style_record.h"
#include "skinframe/content.h"

class CStylePanel;
class CEffectReal;

// The style panel of an effect code (1 to 25 without 12), or -1 when the code has none.
int StylePanelFromEffect(int effectCode);

// Which style panel a setter id belongs to, by setter: a value, a colour or a toggle.
enum class StyleSetter { Value, Colour, Toggle };
// The StylePanelIndex that owns `id` for `setter`, or 0.
int StylePanelOfSetter(StyleSetter setter, int id);

class CAdEffect : public CContent {
 public:
  static constexpr int kPanels = 26;  // by StylePanelIndex; 0 and 12 stay empty

  CAdEffect();
  ~CAdEffect() override;
  int SetData();
  HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin);
  int DestroyStylePanels();
  int CloseDropLists();
  int Repaint();
  int ShowStylePanel(int effectCode);
  int GetStyleValues();
  int SetStyleValue(int id, int value, int max, int min, int step);
  int SetStyleColor(int id, int color, int lineWidthItem);
  int SetStyleToggle(int id, BOOL state);
  int SetBumpImage(const char* path);
  int SetSketchPreview(const char* path);

  int ShownPanel() const { return shown_; }
  CContent* Panel(int index) const { return index > 0 && index < kPanels ? panels_[index] : nullptr; }
  CStylePanel* StylePanel(int index) const;
  CEffectReal* RealPanel() const;

 private:
  // Makes, creates and shows panel `index`; on a skin that does not load nothing is shown.
  void MakePanel(int index);
  void RemovePanel(int index);

  int shown_ = 1;
  CContent* panels_[kPanels] = {};
  HWND parent_ = nullptr;
  int mainD_ = -1;
};

// The Effect gallery item's style code (group and entry 1-based), or -1.
int GetGalleryStyleCode(int group, int entry);
int ShowSelectedGalleryStyle();
int IsBackgroundImageFound();
