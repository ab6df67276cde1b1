// COMBOBOX (drop-down list): a face showing the chosen item and a list that drops below it.
#pragma once

#include "control_base.h"

namespace platform::controls {

class ComboBox : public Control {
 public:
  ComboBox(HWND hwnd, const CREATESTRUCT* create);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Create();
  int FaceHeight() const;
  void Drop(bool show, bool accepted);
  void ListNotice(UINT code);
  void Step(int delta);
  void Paint();
  LRESULT Forward(UINT msg, WPARAM wParam, LPARAM lParam);

  HWND list_ = nullptr;
  int dropHeight_;
  int itemHeight_ = 0;
  bool dropped_ = false;
  bool focused_ = false;
  int selAtDrop_ = -1;
};

}  // namespace platform::controls
