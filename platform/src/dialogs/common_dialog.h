// Pieces the common dialogs share: the extended error, the scripted answer and hooks.
#pragma once

#include <string>

#include "platform/dialogs.h"

namespace platform::dialogs {

void SetCommonError(DWORD code);

struct ScriptedAnswer {
  bool present = false;
  int result = 0;
  std::string text;
  DWORD value = 0;
  bool mismatch = false;
};
ScriptedAnswer TakeAnswer(int kind, const char* caption);
void LogCommonDialog(int kind, const char* caption, const std::string& text, int result, const ScriptedAnswer& answer);

// Items of a LISTBOX or COMBOBOX alike.
int ListAdd(HWND list, const char* text);
int ListCount(HWND list);
int ListCurrent(HWND list);
void ListSelect(HWND list, int index);
std::string ListText(HWND list, int index);
void ListClear(HWND list);
int ListFind(HWND list, const char* text);

}  // namespace platform::dialogs
