// The Operation panels of the ten steps (the text step's belongs to the text panels).
#pragma once

#include "panels/op_text.h"
#include "panels/operation_panel.h"

class COpProject : public COpAdvancePanel {
 public:
  COpProject();
  int EnableItemButtons(int enable, int which);

 protected:
  int SetData() override;
};

class COpObject : public COpAdvancePanel {
 public:
  COpObject();
  int EnableItemButtons(int enable, int which);

 protected:
  int SetData() override;
};


class COpMaterial : public COpAdvancePanel {
 public:
  COpMaterial();
  int EnableItemButtons(int enable, int which);
};

class COpEffect : public COpAdvancePanel {
 public:
  COpEffect();
};

class COpAnimation : public COpAdvancePanel {
 public:
  COpAnimation();
  // Arms or greys "NAni" and "CAni".
  int EnableAnimButtons(int nAni, int cAni);
  // Sets "%PviewT" and runs its click, so that the preview command goes out with the state.
  int SetPreview(int on);

 protected:
  void OnRow(int row) override;
};

class COpBackground : public COpAdvancePanel {
 public:
  COpBackground();
  int EnableItemButtons(int enable, int which);

 protected:
  int SetData() override;
};

class COpLight : public COpAdvancePanel {
 public:
  COpLight();
  int EnableItemButtons(int enable, int which);
  int EnableRestore(int on);
};

// Steps 9 and 10: a ring of sub-panel tabs and the step's name drawn into "#PageName".
class COpNamedPanel : public COpPanelBase {
 public:
  int AfterChildPaint(int index, const char* name, HDC dc) override;
  char pageName[64] = {};

 protected:
  COpNamedPanel(ChildEntry* table, const OpRow* actions, int rows, const ToolTipEntry* tips, int tipCount,
                int nameText);
  int SetData() override;

 private:
  int nameText_;
};

class COpImageProc : public COpNamedPanel {
 public:
  COpImageProc();
  // Its tabs leave the pop-up lists as they are.
  int ChildClick(int index, const char* name) override;
  // Runs the click of the current tab again; returns the tab.
  int ReselectTab();
  int currentTab = 1;  // 1 colour, 3 glow, 4 shadow

 protected:
  int SetData() override;
  void OnRow(int row) override;
};

class COpExport : public COpNamedPanel {
 public:
  COpExport();
  int Click() override { return DefaultPanelClick(); }
  int GetSelectedFormat() { return selectedFormat; }
  int selectedFormat = 1;  // 1 GIF, 2 BMP, 3 JPG, 4 project, 5 scene

 protected:
  int SetData() override;
  void OnRow(int row) override;
};
