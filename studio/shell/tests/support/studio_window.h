// The studio's main window in this process, headless, over a private copy of the program
// folder, with the real engine, skins and resource library.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/pictor2.h"
#include "platform/dialogs.h"
#include "scene/scene_globals.h"
#include "platform/files.h"
#include "platform/windowing.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/studio_main.h"
#include "shell/text_ids.h"
#include "testsupport/app_copy.h"
#include "testsupport/headless_session.h"

class StudioWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    testsupport::UseHeadlessSession();
    app = new testsupport::AppCopy();
    SetCurrentDirectory(app->str().c_str());
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", app->str().c_str());
    std::snprintf(g_iniPath, sizeof g_iniPath, "%s\\q7l2.ini", g_appFolder);
    std::snprintf(g_windowTitle, sizeof g_windowTitle, "Lumora Studio");
    g_resLibrary.Load((app->str() + "/Q7LStudioRes.so").c_str());
    LoadResString(resources::IDS_CAPTION_SHELL, g_shellCaption, sizeof g_shellCaption);
  }
  static void TearDownTestSuite() {
    delete app;
    app = nullptr;
  }

  void SetUp() override {
    PlatformClearDialogAnswers();
    // Every test starts from the program folder's settings: a window an earlier test closed
    // stored its panel states and folders there.
    std::filesystem::copy_file(std::filesystem::path(LUMORA_APP_DIR) / "q7l2.ini", app->path() / "q7l2.ini",
                               std::filesystem::copy_options::overwrite_existing);
    frame = OpenMainWindow(SW_SHOW);
    ASSERT_NE(frame, nullptr);
    PumpMessages();
  }
  void TearDown() override {
    if (frame) CloseMainWindow(frame);
    frame = nullptr;
    PumpMessages();
  }

  // Dispatches what is queued, the quit message of a shutdown included.
  static void PumpMessages() {
    MSG msg;
    for (int bound = 0; bound < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++bound) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // The scene's style: the engine's line-art renderer at the style's defaults.
  static void UseStyle(EffectCode code) {
    m_oImageDesc.oSceneDesc.oStyle.effectCode = code;
    GetStyleInfo2(code, &m_oImageDesc, 0);
    for (ParameterEntry& entry : m_oImageDesc.oSceneDesc.oStyle.entries) entry.value = entry.defaultValue;
  }
  bool ChildEnabled(FrameChild row) { return IsWindowEnabled(frame->GetChildResponseHWND(frame->Child(row))) != 0; }
  bool IsPressedId(int id) {
    int on = 0;
    frame->GetChildButtonState(id, &on);
    return on != 0;
  }

  static testsupport::AppCopy* app;
  CMainFrame* frame = nullptr;
};

inline testsupport::AppCopy* StudioWindow::app = nullptr;
