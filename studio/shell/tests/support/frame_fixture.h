// A main frame without its window, in a scratch program folder, for tests of its logic.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "testsupport/headless_session.h"
#include "testsupport/temp_dir.h"

class FrameFixture : public testing::Test {
 protected:
  FrameFixture() {
    testsupport::UseHeadlessSession();
    GetCurrentDirectory(sizeof savedFolder, savedFolder);
    SetCurrentDirectory(folder.str().c_str());
    frame = std::make_unique<CMainFrame>();
    g_pMainFrame = frame.get();
    PlatformClearDialogAnswers();
  }
  ~FrameFixture() override {
    g_pMainFrame = nullptr;
    frame.reset();
    SetCurrentDirectory(savedFolder);
  }

  testsupport::TempDir folder;
  char savedFolder[4096] = {};
  std::unique_ptr<CMainFrame> frame;
};
