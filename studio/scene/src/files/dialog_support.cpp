#include "dialog_support.h"

#include <cstring>

#include "shell/messages.h"

namespace {

BOOL CALLBACK SetFontOnChild(HWND child, LPARAM font) {
  SendMessage(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  return TRUE;
}

}  // namespace

HFONT ApplyLocaleDialogFont(HWND dialog) {
  HFONT font = CreateLocaleDialogFont(dialog);
  if (font) {
    SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EnumChildWindows(dialog, SetFontOnChild, reinterpret_cast<LPARAM>(font));
  }
  return font;
}

bool FilterContains(const char* filter, const char* text) {
  for (const char* part = filter; part && *part; part += std::strlen(part) + 1)
    if (std::strstr(part, text)) return true;
  return false;
}

bool IsPictureFilter(const char* filter) {
  return FilterContains(filter, "*.bmp") || FilterContains(filter, "*.gif") || FilterContains(filter, "*.jpg");
}

bool IsModelFilter(const char* filter) { return FilterContains(filter, "*.scx") || FilterContains(filter, "*.3ds"); }
