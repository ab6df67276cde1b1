// The project estimate writes the project beside the program's files, shows its size and
// deletes it, and leaves the saved state as it was: the exit still offers to save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame_engine.h"
#include "panels/page_objects.h"
#include "platform/files.h"
#include "scene/output.h"
#include "scene/project_file.h"
#include "scene/scene_globals.h"
#include "shell/shell_globals.h"
#include "support/debug_capture.h"
#include "testsupport/headless_session.h"
#include "testsupport/temp_dir.h"

namespace {

TEST(ProjectEstimate, ShowsTheSizeAndLeavesTheSavedStateAlone) {
  testsupport::UseHeadlessSession();
  testsupport::TempDir app;
  std::filesystem::create_directories(app.path() / "system");
  char saved[4096] = {};
  GetCurrentDirectory(sizeof saved, saved);
  SetCurrentDirectory(app.str().c_str());
  std::snprintf(g_appFolder, sizeof g_appFolder, "%s", app.str().c_str());
  frame_engine::StartAnimatedScene(64, 64, 1, 0);
  g_savedDesc = m_oImageDesc;
  m_oImageDesc.oSceneDesc.fCamAzimuth += 30;  // unsaved work
  ASSERT_EQ(IsProjectModified(), 1);
  CAdExport panel;
  g_pAdExport = &panel;
  EstimateProjectSize(ESTIMATE_PROJECT_TEXT, FALSE);
  g_pAdExport = nullptr;
  EXPECT_EQ(IsProjectModified(), 1);
  EXPECT_FALSE(std::filesystem::exists(app.path() / "system" / "estimate.vpj"));
  // 17356 bytes: 16 KB and 972 bytes, 972 x 0.09765625 = 94.9.
  EXPECT_STREQ(panel.project().estimateText(), "16.94");
  SetCurrentDirectory(saved);
}

}  // namespace
