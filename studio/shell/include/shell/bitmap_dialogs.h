// Dialogs drawn over a picture: the tips of the day and the about box, and the picture
// routines other dialogs share.
#pragma once

#include <vector>

#include "platform/gdi.h"
#include "platform/windowing.h"

namespace imaging {
struct Image;
}

// One text line of a bitmap dialog, described by a line layout text (AddTextLine).
struct CTextLine {
  RECT rect{};
  HFONT font = nullptr;
  COLORREF colour = 0;
  char text[256] = "";

  void SetRect(int x, int y, int width, int height);
  void SetFont(HWND dialog, const char* face, long height, int underline);
  void SetColor(int r, int g, int b);
  // Cut to 255 characters.
  void SetText(const char* value);
  void Draw(HDC dc) const;
};

class CBitmapDialog {
 public:
  virtual void OnInit(HWND dialog) = 0;
  virtual void OnPaint(HDC dc) = 0;
  virtual void OnKeyOrMouse(HWND dialog) = 0;
  virtual void OnNext(HWND dialog) = 0;
  virtual ~CBitmapDialog();

  HBITMAP background = nullptr;
  HWND window = nullptr;
  std::vector<CTextLine*> lines;
};

class CAboutDialog : public CBitmapDialog {
 public:
  void OnInit(HWND dialog) override;
  void OnPaint(HDC dc) override;
  void OnKeyOrMouse(HWND dialog) override;
  void OnNext(HWND) override {}
};

class CTipsDialog : public CBitmapDialog {
 public:
  // A TXT_LIMIT above this gives no tips: the file cannot make the studio allocate at will.
  static constexpr unsigned kMaxTextLimit = 65536;

  ~CTipsDialog() override;
  void OnInit(HWND dialog) override;
  void OnPaint(HDC) override {}
  void OnKeyOrMouse(HWND) override {}
  void OnNext(HWND dialog) override;
  void LoadTips();
  void LoadCurrentTip();

  char* text = nullptr;
  char headerImagePath[256] = "";
  char tipImagePath[256] = "";
  unsigned textLimit = 0;
  unsigned total = 0;
  unsigned current = 0;
  HBITMAP headerBitmap = nullptr;
  HBITMAP tipBitmap = nullptr;
};

extern CAboutDialog* g_aboutDialog;
extern CTipsDialog* g_tipsDialog;
extern HFONT g_bitmapDialogFont;

// Line layout: "x,y,width,height,face,font height,underline,r,g,b,text"; the text keeps any
// further commas. Splits `layout` in place; the number of fields found (11 when complete).
int SplitLineLayout(char* layout, char* fields[11]);
void AddTextLine(CBitmapDialog* dialog, HWND window, char* layout);
void DrawTextLines(const CBitmapDialog* dialog, HDC dc);
// Every keyword of `source` replaced by value, left to right, without overlap; the result is
// cut to size - 1 characters.
void ReplaceKeyword(char* target, int size, const char* source, const char* keyword, const char* value);

INT_PTR CALLBACK BitmapDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void BitmapDialogCommand(HWND dialog, WPARAM wParam);
void FitDialogToBitmap(HWND dialog, HBITMAP bitmap);
void ShowBitmapDialog(CBitmapDialog* dialog, HWND owner, int templateId);
void ShowBitmapDialog(CBitmapDialog* dialog, HWND owner, int templateId, int bitmapId);

void ShowAboutBox(HWND owner);
void ShowTipsOfDay(HWND owner, BYTE force);
void DestroyGlobalDialogs();

// Each backslash followed by n becomes CR LF, in place.
void ExpandNewlines(char* text);
HBITMAP LoadImageAsBitmap(const char* path);
HBITMAP ImageToBitmap(const imaging::Image* image);
void DrawBitmapAtOrigin(HDC dc, HBITMAP bitmap);
