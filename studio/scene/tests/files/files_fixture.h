// A scratch program folder as the current directory, a main frame without its window and a
// freshly reset scene; the engine is the shell tests' recording double, whose load mode the
// tests do not need, or the file engine below where loading is the point.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "records/image_desc.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "support/frame_fixture.h"
#include "shell/shell_globals.h"

// Message boxes shown since `from` (their text and caption ids are not logged; the texts are).
std::vector<std::string> BoxTextsSince(UINT from);

class FilesFixture : public FrameFixture {
 protected:
  FilesFixture();
  ~FilesFixture() override;

 public:
  // A file below the program folder, given the studio's way (".\a\b.x"); its folders made.
  void Write(const std::string& relative, const std::string& content);
  std::string Read(const std::string& relative);
  // The message texts of boxes shown since the last call.
  std::vector<std::string> Boxes();

  UINT boxesSeen_ = 0;
  char savedApp_[kFolderSize] = {};
};

// The text of resource string `id`.
std::string Text(int id);
