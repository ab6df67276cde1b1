// A main frame without its window, in a scratch program folder, for tests of its logic.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "testsupport/headless_session.h"
#include "testsupport/temp_dir.h"

class FrameFixture : public testing::Test {
 protected:
  FrameFixture() {
    testsupport::UseHeadlessSession();
    FreeResourceLibrary();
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
    FreeResourceLibrary();
  }

  // Tests run without the resource library unless they load it themselves: one an earlier test
  // of the program loaded would change the texts they see.
  static void FreeResourceLibrary() {
    g_resLibrary.~CResourceLibrary();
    new (&g_resLibrary) CResourceLibrary();
  }

  testsupport::TempDir folder;
  char savedFolder[4096] = {};
  std::unique_ptr<CMainFrame> frame;
};
