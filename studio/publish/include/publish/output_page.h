// COutputPage: the GIF output page of the web project, in dialog template 108. Every choice
// goes to the main window as a ParameterCommand; Export writes the project's GIF and fills
// the web project's chunks.
#pragma once

#include "panels/drop_list.h"
#include "panels/page_panel.h"

class COutputPage : public CPagePanel {
 public:
  enum Row {
    kExport, kEstimate, kFSize, kColor, kColor1, kRange1, kRange2, kRange3, kRange3a, kRange3a1, kRange3a2,
    kRange3b, kRange3b1, kRange3b2, kOptimise, kLoop, kClose, kRows
  };

  COutputPage();
  ~COutputPage() override;
  // Creates the page on the dialog; commands go to the dialog's parent, the main window.
  HWND Create(HWND dialog);
  int SetData() override;
  // 0x10000467 the start frame, 0x10000468 the end frame.
  int SetParameter(int id, int value, int max, int min, int step) override;
  int SetEstimateText(const char* text);
  int CloseColorList();

  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int Click() override;
  int ChildClick(int index, const char* name) override;
  int AfterChildPaint(int index, const char* name, HDC hdc) override;

  const char* colorText() const { return colorText_; }
  const char* sizeText() const { return sizeText_; }
  CDropList& colorList() { return colors_; }

 protected:
  int OnCommand(int commandIndex) override;

 private:
  void ReadRange();
  void EnableRange(bool on);
  void Export();

  HWND dialog_ = nullptr;
  CDropList colors_;
  char colorText_[256] = "256";
  char sizeText_[256] = "0";
};

// The studio's output page while its dialog is open.
extern COutputPage* g_pOutputPage;

INT_PTR CALLBACK OutputDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
