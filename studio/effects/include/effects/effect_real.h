// The realistic style's panel: a reset button and two radio buttons over the Surface and Bump
// tabs, both members of the style panel family.
#pragma once

#include <memory>

#include "effects/style_panel.h"

const StylePanelLayout& RealSurfaceLayout();
const StylePanelLayout& RealBumpLayout();

class CEffectReal : public CPagePanel {
 public:
  CEffectReal();
  ~CEffectReal() override;

  int SetData() override;
  int SetParameter(int id, int value, int max, int min, int step) override;
  int SetToggle(int id, BOOL state);
  int SetBumpImage(const char* path);
  int GetValues();
  int Repaint();
  // Closes and deletes both tabs (the host does so before closing this panel).
  void DestroyTabs();
  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

  CStylePanel* surface() const { return surface_.get(); }
  CStylePanel* bump() const { return bump_.get(); }

 protected:
  int OnCommand(int commandIndex) override;

 private:
  void ShowTab(bool surface);

  ChildEntry rows_[4] = {{"reset", 0, -1}, {"@1Real", 1, -1}, {"@1Bump", 2, -1}, {"#Page", 3, -1}};
  std::unique_ptr<CStylePanel> surface_;
  std::unique_ptr<CStylePanel> bump_;
};
