// The help menu's actions, the help file paths and the update check.
#pragma once

#include "platform/windowing.h"

// The second tag of the update query, written right behind the product code.
inline constexpr char kUpdateSubTag[] = "";

// Text 5278, resolved by the caller against the program folder. Both return 1.
int GetHelpFilePath(char* buffer, int size);
// The help file path, "::/" and text 5280 (cut to `size`).
int GetHelpTopicPath(char* buffer, int size);
// HtmlHelp HH_DISPLAY_TOPIC without an owner; its result is not looked at. Returns 1.
int ShowHelpFile(const char* path);
void ShowHelpContents();
void ShowHelpTopic();
// 1 when the update query was started.
int CheckForUpdate();
// Help menu entries 1025 to 1035 (the ids the menu holds; other ids do nothing).
void RunHelpMenuItem(int id);
// ShellExecute "open" on the address of a resource text, shown normal.
void OpenResAddress(int textId);
