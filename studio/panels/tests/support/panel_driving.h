// Driving a panel's edits and colour dialog as a user does, and reading what it sent.
#pragma once

#include <string>
#include <vector>

#include "panels/page_panel.h"
#include "platform/testing.h"
#include "support/recording_window.h"

inline std::string EditText(CPagePanel& panel, int slot) {
  char text[16] = {};
  GetWindowText(panel.Edit(slot), text, sizeof text);
  return text;
}

// Types into a box and presses Enter; `pump` then delivers what the box posted.
template <class Pump>
void CommitEdit(CPagePanel& panel, int slot, const char* text, Pump pump) {
  SetWindowText(panel.Edit(slot), text);
  SetFocus(panel.Edit(slot));
  SendMessage(panel.Edit(slot), WM_CHAR, 13, 0);
  pump();
}

inline std::vector<Command> TakeCommands(RecordingWindow& main) {
  std::vector<Command> sent = main.commands;
  main.commands.clear();
  return sent;
}

inline Command ParameterCmd(int id, LPARAM value) { return {static_cast<WPARAM>(static_cast<unsigned>(id)), value}; }

// The next colour dialog ends with `result` and `value`.
inline void AnswerColour(int result, DWORD value) {
  PlatformDialogAnswer answer{PLATFORM_DIALOG_COLOR, nullptr, result, nullptr, value};
  PlatformPushDialogAnswerEx(&answer);
}
