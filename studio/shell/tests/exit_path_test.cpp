// The Exit path: the questions, what keeps the studio running, and what a shutdown leaves.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dialogs.h"
#include "platform/profile.h"
#include "scene/scene_globals.h"
#include "shell/exit_path.h"
#include "shell/settings.h"
#include "support/studio_window.h"

namespace {

// Dialog answers are queued by caption, and the dialog log then shows which questions were asked
// and in what order.
class ExitPath : public StudioWindow {
 protected:
  void Answer(int captionId, int answer) { PlatformPushDialogAnswer(GetResString(captionId), answer); }
  // A scene that differs from the last saved project.
  void ChangeScene() {
    frame->sceneLoaded = 1;
    // The saved copy is taken before the camera distance changes; that difference is what brings
    // up the second question.
    g_savedDesc = m_oImageDesc;
    m_oImageDesc.oSceneDesc.fCamDistance += 1.0f;
  }
  // The log keeps growing, so callers note its count first and read only the entries after it.
  std::vector<std::string> Captions(UINT from) {
    std::vector<std::string> captions;
    PlatformDialogRecord record{};
    for (UINT i = from; PlatformGetDialogLogEntry(i, &record); ++i) captions.push_back(record.caption);
    return captions;
  }
};

TEST_F(ExitPath, CancelOrAFailedSaveKeepsTheStudioRunning) {
  struct Case {
    int first;   // answer to "quit?"
    int second;  // answer to "save the changes?" (0: not asked)
  };
  // The three ways to stay: cancel the first question, cancel the second, or agree to save and
  // then store nothing.
  for (Case c : {Case{IDCANCEL, 0}, Case{IDOK, IDCANCEL}, Case{IDOK, IDYES}}) {
    ChangeScene();
    UINT from = PlatformGetDialogLogCount();
    Answer(5260, c.first);
    // Queued only when the question is expected, as an unused answer would be left over for the
    // next case.
    if (c.second) Answer(5158, c.second);
    // Yes opens the save-to-gallery popup, which this run closes unanswered: nothing stored.
    EXPECT_EQ(ConfirmExit(frame), 0) << c.first << " " << c.second;
    EXPECT_EQ(frame->shutDown, 0);
    std::vector<std::string> captions = Captions(from);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions[0], GetResString(5260));
    if (c.second) EXPECT_EQ(captions[1], GetResString(5158));
    else EXPECT_EQ(captions.size(), 1u);
  }
}

TEST_F(ExitPath, AnUnchangedSceneAsksOnlyOnceAndTheShutdownWritesTheSettings) {
  frame->sceneLoaded = 1;
  g_savedDesc = m_oImageDesc;
  UINT from = PlatformGetDialogLogCount();
  Answer(5260, IDOK);
  EXPECT_EQ(ConfirmExit(frame), 1);
  EXPECT_EQ(Captions(from).size(), 1u);
  EXPECT_EQ(frame->shutDown, 1);
  EXPECT_EQ(frame->dropTarget, nullptr);
  for (int page = 1; page <= 8; ++page) {
    char key[8], value[16] = "";
    std::snprintf(key, sizeof key, "Ad%d", page);
    GetPrivateProfileString("PageDown", key, "x", value, sizeof value, g_iniPath);
    int n = std::atoi(value);
    // The default "x" would turn into 0 and pass as a number, so the text is compared too; this
    // proves that the key was written.
    EXPECT_TRUE(std::strcmp(value, "x") != 0 && (n == 0 || n == 1 || n == 255)) << key << "=" << value;
  }
  char path[512] = "";
  GetPrivateProfileString("SavePath", "Project", "x", path, sizeof path, g_iniPath);
  EXPECT_STREQ(path, g_projectFolder);
  MSG msg;
  // The quit message is the proof that the main loop would end; it is only looked at and stays in
  // the queue.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// The scene has changed, so both questions come up, and No must lead to the same shutdown as an
// unchanged scene.
TEST_F(ExitPath, NoAnswerShutsDownWithoutSaving) {
  ChangeScene();
  Answer(5260, IDOK);
  Answer(5158, IDNO);
  EXPECT_EQ(ConfirmExit(frame), 1);
  EXPECT_EQ(frame->shutDown, 1);
}

}  // namespace
