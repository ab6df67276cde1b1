/*
 * Gives the shell its texts, icons, bitmaps, accelerators and dialogs, all taken from the single
 * g_resLibrary. LoadMessageTexts copies a fixed set of strings into global buffers, which other
 * code can then read without a load. The remaining texts are loaded when needed, by GetResString
 * or ShowResMessage.
 */
#include "shell/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/windowing.h"
#include "shell/text_ids.h"

CResourceLibrary g_resLibrary;

char g_sceneCaption[32];
char g_shellCaption[32];
char g_undoNothing[64];
char g_redoNothing[64];
char g_undoLimit[64];
char g_openMessage1[256];
char g_modelInvalid[256];
char g_modelFileMissing[256];
char g_openMessage2[256];
char g_modelCheck[256];
char g_openMessage3[256];

int LoadResString(int id, char* buffer, int size) { return g_resLibrary.LoadString(id, buffer, size); }
HICON LoadResIcon(int id) { return g_resLibrary.LoadIcon(id); }
HBITMAP LoadResBitmap(int id) { return g_resLibrary.LoadBitmap(id); }
HACCEL LoadResAccelerators(int id) { return g_resLibrary.LoadAccelerators(id); }
INT_PTR ShowResDialog(int templateId, HWND parent, DLGPROC procedure) {
  return g_resLibrary.DialogBoxParam(templateId, parent, procedure);
}
HMODULE GetResModule() { return g_resLibrary.GetModule(); }

// Each call overwrites the same static buffer. Use or copy the result before the next call, and do
// not use two results in one expression.
const char* GetResString(int id) {
  static char shared[256];
  LoadResString(id, shared, sizeof shared);
  return shared;
}

namespace {

struct PreloadedText {
  int id;
  char* buffer;
  int size;
};

// The sizes come from sizeof, which works only while the buffers are arrays; with pointers it
// would give the pointer's size.
const PreloadedText kPreloaded[] = {
    {resources::IDS_CAPTION_SCENE, g_sceneCaption, sizeof g_sceneCaption},
    {resources::IDS_CAPTION_SHELL, g_shellCaption, sizeof g_shellCaption},
    {5159, g_undoNothing, sizeof g_undoNothing},
    {5160, g_redoNothing, sizeof g_redoNothing},
    {5161, g_undoLimit, sizeof g_undoLimit},
    {5163, g_openMessage1, sizeof g_openMessage1},
    {5164, g_modelInvalid, sizeof g_modelInvalid},
    {5165, g_modelFileMissing, sizeof g_modelFileMissing},
    {5166, g_openMessage2, sizeof g_openMessage2},
    {5167, g_modelCheck, sizeof g_modelCheck},
    {5168, g_openMessage3, sizeof g_openMessage3},
};

}  // namespace

void LoadMessageTexts() {
  for (const PreloadedText& text : kPreloaded) LoadResString(text.id, text.buffer, text.size);
}

// Text and caption need a buffer each. Two calls of GetResString would leave both pointing at the
// caption or at the text.
int ShowResMessage(HWND owner, int textId, int captionId, UINT type) {
  char text[256];
  char caption[256];
  LoadResString(textId, text, sizeof text);
  LoadResString(captionId, caption, sizeof caption);
  return MessageBox(owner, text, caption, type);
}

// A copy of the window's own font with the Japanese character set, or null when the locale does
// not need one or the font cannot be read. The caller owns the new font and has to delete it.
HFONT CreateLocaleDialogFont(HWND window) {
  char codePage[16] = "";
  GetLocaleInfo(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, codePage, sizeof codePage);
  // 932 is the Japanese ANSI code page. If the locale query fails, the text stays empty, atoi
  // gives 0 and no font is made.
  if (std::atoi(codePage) != 932) return nullptr;
  HFONT current = reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
  LOGFONT font = {};
  if (!current || !GetObject(current, sizeof font, &font)) return nullptr;
  font.lfCharSet = SHIFTJIS_CHARSET;
  return CreateFontIndirect(&font);
}

void DebugTrace(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Text beyond 255 characters is cut. The line end is sent separately, so a cut message still
  // ends its line.
  OutputDebugString(text);
  OutputDebugString("\n");
}
