/*
 * Runs the commands of the help menu: help pages, tips, the about box, addresses opened by the
 * shell and the update check. A menu id is looked up in one table, and the action found there
 * loads its path or address from the string resources when it runs. The topic path builds on the
 * help file's path.
 */
#include "shell/help.h"

#include <cstdio>
#include <cstring>

#include "platform/shell.h"
#include "shell/bitmap_dialogs.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "update/tu_update.h"

namespace {

HWND MainWindow() { return g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr; }

constexpr int kHelpFileText = 5278;
constexpr int kHelpTopicText = 5280;
constexpr int kUpdateAddressText = 5419;
constexpr int kProductAddressText = 5060;
constexpr int kQuestionsAddressText = 5300;

struct HelpAction {
  int id;
  void (*run)();
};

// The table holds plain function pointers, so functions that take arguments or return a value are
// wrapped in lambdas, which must stay without captures.
const HelpAction kHelpActions[] = {
    {1025, ShowHelpContents},
    {1027, ShowHelpTopic},
    {1034, [] { ShowTipsOfDay(MainWindow(), 1); }},
    {1033, [] { OpenResAddress(kProductAddressText); }},
    {1030, [] { OpenResAddress(kQuestionsAddressText); }},
    {1035, [] { CheckForUpdate(); }},
    {1032, [] { ShowAboutBox(MainWindow()); }},
};

}  // namespace

int GetHelpFilePath(char* buffer, int size) {
  LoadResString(kHelpFileText, buffer, size);
  return 1;
}

int GetHelpTopicPath(char* buffer, int size) {
  GetHelpFilePath(buffer, size);
  char topic[256] = "";
  LoadResString(kHelpTopicText, topic, sizeof topic);
  size_t used = std::strlen(buffer);
  // The topic is joined in the form HTML Help expects: "a.chm" and "b.htm" give "a.chm::/b.htm".
  // With no room left the file path stays as it is.
  if (size > 0 && used < static_cast<size_t>(size))
    std::snprintf(buffer + used, static_cast<size_t>(size) - used, "::/%s", topic);
  return 1;
}

int ShowHelpFile(const char* path) {
  HtmlHelp(nullptr, path, HH_DISPLAY_TOPIC, 0);
  return 1;
}

void ShowHelpContents() {
  char path[256];
  GetHelpFilePath(path, sizeof path);
  ShowHelpFile(path);
}

void ShowHelpTopic() {
  char path[256];
  GetHelpTopicPath(path, sizeof path);
  ShowHelpFile(path);
}

int CheckForUpdate() {
  UpdateEntry entry{"Q7LS", kUpdateSubTag, g_productKey, g_sharedKey};
  char address[256] = "";
  LoadResString(kUpdateAddressText, address, sizeof address);
  return KvSUCCEED(KvTuCheckUpdate(address, 1, &entry));
}

void OpenResAddress(int textId) {
  char address[256] = "";
  LoadResString(textId, address, sizeof address);
  ShellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

void RunHelpMenuItem(int id) {
  // An id that is not in the table runs nothing.
  for (const HelpAction& action : kHelpActions)
    if (action.id == id) action.run();
}
