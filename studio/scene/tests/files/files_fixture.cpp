#include "files_fixture.h"

#include <filesystem>
#include <fstream>

#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/studio_state.h"
#include "shell/messages.h"

std::vector<std::string> BoxTextsSince(UINT from) {
  std::vector<std::string> texts;
  for (UINT i = from; i < PlatformGetDialogLogCount(); ++i) {
    PlatformDialogRecord record{};
    if (PlatformGetDialogLogEntry(i, &record) && record.kind == PLATFORM_DIALOG_MESSAGEBOX) texts.push_back(record.text);
  }
  return texts;
}

std::string Text(int id) { return GetResString(id); }

FilesFixture::FilesFixture() {
  // The frame fixture frees the resource library after every test.
  EXPECT_TRUE(g_resLibrary.Load(LUMORA_APP_DIR "/Q7LStudioRes.dll"));
  std::memcpy(savedApp_, g_appFolder, sizeof savedApp_);
  std::snprintf(g_appFolder, sizeof g_appFolder, "%s", folder.str().c_str());
  // The program folder ships the parents of the user folders.
  for (const char* shipped : {"Project/Usr", "Project/Custom", "System/PackTemp", "System/UnPackTemp",
                              "System/Frame2Bk", "Scenes/Usr", "Background/Usr"})
    std::filesystem::create_directories(folder / shipped);
  // Studio state other tests of this program may have left.
  g_modelKind = MODEL_OBJECT;
  g_materialApplied = 0;
  g_materialAllowed = 1;
  g_customSizeMode = 0;
  g_colourAnimation = g_framesFromModel = 0;
  g_playing = g_playerActive = g_playerFrameCount = 0;
  g_keptTextStyle = 0;
  g_keptTextScale[0] = g_keptTextScale[1] = g_keptTextScale[2] = 1.0f;
  ResetImageDesc(1);
  g_savedDesc = ImageDesc();
  boxesSeen_ = PlatformGetDialogLogCount();
}

FilesFixture::~FilesFixture() { std::memcpy(g_appFolder, savedApp_, sizeof savedApp_); }

void FilesFixture::Write(const std::string& relative, const std::string& content) {
  std::string path = relative;
  for (char& c : path) if (c == '\\') c = '/';
  folder.write(path, content);
}

std::string FilesFixture::Read(const std::string& relative) {
  std::string path = relative;
  for (char& c : path) if (c == '\\') c = '/';
  return folder.read(path);
}

std::vector<std::string> FilesFixture::Boxes() {
  std::vector<std::string> texts = BoxTextsSince(boxesSeen_);
  boxesSeen_ = PlatformGetDialogLogCount();
  return texts;
}
