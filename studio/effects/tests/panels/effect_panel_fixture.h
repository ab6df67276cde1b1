// The effect host and its style panels on a recording main window, in the program folder so
// that "CntData\EffectPage\" and ".\system\Line.gif" resolve as in the studio.
#pragma once

#include <string>
#include <vector>

#include "effects/ad_effect.h"
#include "effects/effect_real.h"
#include "effects/style_panel.h"
#include "panels/number_edit.h"
#include "panels/page_objects.h"
#include "support/panel_fixture.h"

class EffectPanelFixture : public PanelFixture {
 protected:
  void SetUp() override {
    SetCurrentDirectory(LUMORA_APP_DIR);
    host = new CAdEffect;
    g_pAdEffect = host;
    ASSERT_NE(Open(*host, "Advance5.cnt", "CntData"), nullptr);
  }
  void TearDown() override {
    g_pAdEffect = nullptr;
    host->DestroyStylePanels();
    host->Close();
    delete host;
    Pump();
  }

  // Shows the panel of `code` and returns it as a style panel (null for the others).
  CStylePanel* Show(int code) {
    host->ShowStylePanel(code);
    Pump();
    return host->StylePanel(host->ShownPanel());
  }
  static int Child(CContent& panel, const char* name) { return panel.GetChildByName(name); }
  void ClickChild(CContent& panel, const char* name) {
    const int child = Child(panel, name);
    ASSERT_GE(child, 0) << name;
    ClickOn(panel, child);
  }
  // Types into an edit box and commits it with Enter, as a user does.
  void Type(HWND edit, const char* text) {
    SetWindowText(edit, text);
    SendMessage(edit, WM_CHAR, VK_RETURN, 0);
    Pump();
  }
  static std::string Text(HWND edit) {
    char text[16] = {};
    GetWindowText(edit, text, sizeof text);
    return text;
  }
  std::vector<Command> Sent() {
    std::vector<Command> sent = main->commands;
    main->commands.clear();
    return sent;
  }

  CAdEffect* host = nullptr;
};
