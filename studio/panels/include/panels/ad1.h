// CAd1: the project step's Advance panel: import a project, export it, publish the work.
#pragma once

#include "panels/page_panel.h"

class CAd1 : public CPagePanel {
 public:
  enum Row { kImport, kExport, kPY, kRows };

  CAd1();
  // In the web-project mode the skin comes from "CntData\Pakvu\".
  HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) override;
  int SetData() override;
  int EnableExport(int on);

 protected:
  int OnCommand(int commandIndex) override;
};
