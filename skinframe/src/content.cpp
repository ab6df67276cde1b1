// Construction, creating and dressing windows from skins, closing and showing.
#include <cstring>

#include "child_window_tag.h"
#include "shapewin/shapewin.h"
#include "skinframe/content.h"

namespace {

// The title: the skin file's name before its first '.', cut to the title buffer.
void TitleOf(const char* cntFile, char (&title)[CNT_TITLE_SIZE]) {
  const char* name = cntFile ? cntFile : "";
  size_t length = strcspn(name, ".");
  if (length >= CNT_TITLE_SIZE) length = CNT_TITLE_SIZE - 1;
  memcpy(title, name, length);
  title[length] = '\0';
}

}  // namespace

CContent::CContent()
    : header{},
      chunk{},
      children(nullptr),
      childCount(0),
      hwnd(nullptr),
      face(nullptr),
      sheet(nullptr),
      region(nullptr),
      paintW(0),
      paintH(0),
      timeBase(100),
      column(1),
      reserved{},
      tooltip(nullptr) {
  TrackingAttach();
}

CContent::~CContent() {
  TrackingDetach();
  Detach();
  if (tooltip) DestroyWindow(tooltip);
  FreeSkin();
}

int CContent::AdditionalDrawing() { return 1; }
unsigned long CContent::BeforeProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
int CContent::Click() { return 1; }
int CContent::MouseDown(short, short, short) { return 1; }
int CContent::MouseUp(short, short, short) { return 1; }
int CContent::MouseMove(short, short, short) { return 1; }
int CContent::KeyDown(int, LONG) { return 1; }
int CContent::ChildClick(int, const char*) { return 1; }
int CContent::ChildDblClick(int, const char*) { return 1; }
int CContent::ChildDrop(int, HDROP) { return 1; }
int CContent::ChildMouseDown(int, const char*, short, short, short) { return 1; }
int CContent::ChildMouseMove(int, const char*, unsigned, short, short) { return 1; }
int CContent::ChildMouseUp(int, const char*, short, short, short) { return 1; }
int CContent::ContentLoadCallBack(int, const char*) { return 1; }
int CContent::ChildMoveIn(int, const char*) { return 1; }
int CContent::ChildMoveOut(int, const char*) { return 1; }
int CContent::ChildKeyDown(int, const char*, int, LONG) { return 1; }
int CContent::AfterChildPaint(int, const char*, HDC) { return 1; }
int CContent::ChildScroll(int, const char*, int) { return 1; }
int CContent::ChildChange(int, const char*, int) { return 1; }
int CContent::ChildSeqDone(int, const char*, int) { return 1; }

HWND CContent::Create(HWND parent, int x, int y, DWORD style, const char* cntDir, const char* cntFile,
                      const char* imgDir, const char* imgExt, DWORD regionMode) {
  if (hwnd) Close();
  char title[CNT_TITLE_SIZE];
  TitleOf(cntFile, title);
  HWND wnd = CreateWindowEx(0, CNT_CLASS_WINDOW, title, style, x, y, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                            nullptr, nullptr);
  if (!wnd) return nullptr;
  Dress(wnd, cntDir, cntFile, imgDir, imgExt, regionMode);
  return wnd;
}

int CContent::Apply(HWND wnd, const char* cntDir, const char* cntFile, const char* imgDir, const char* imgExt,
                    DWORD regionMode) {
  if (hwnd) Close();
  if (!wnd) return 0;
  SetWindowLongPtr(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ContentWndProc));
  Dress(wnd, cntDir, cntFile, imgDir, imgExt, regionMode);
  return 1;
}

void CContent::Dress(HWND wnd, const char* cntDir, const char* cntFile, const char* imgDir, const char* imgExt,
                     DWORD regionMode) {
  hwnd = wnd;
  try {
    LoadContent(wnd, cntDir, cntFile, imgDir, imgExt, regionMode);
    Scale2Bmp(wnd, face);
  } catch (const CContentError&) {
    // The window never received the region; nothing else would free it.
    if (region) DeleteObject(region);
    region = nullptr;
    throw;
  }
  SetWindowLongPtr(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (region) SetWindowRgn(wnd, region, FALSE);
  paintW = -1;
  paintH = -1;
}

int CContent::Close() {
  if (!hwnd) return 0;
  DestroyWindow(hwnd);
  hwnd = nullptr;
  // The region went to the window and was freed with it.
  region = nullptr;
  FreeSkin();
  return 1;
}

void CContent::FreeSkin() {
  delete[] children;
  children = nullptr;
  childCount = 0;
  if (sheet) DeleteObject(sheet);
  if (face) DeleteObject(face);
  sheet = nullptr;
  face = nullptr;
}

// A window that outlives its object must not reach it any more.
void CContent::Detach() {
  if (!hwnd || !IsWindow(hwnd)) return;
  if (GetWindowLongPtr(hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
    SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
  for (int i = 0; i < childCount; ++i) {
    for (HWND wnd : {children[i].hitWnd, children[i].imgWnd}) {
      if (ChildWindowTag* tag = wnd && IsWindow(wnd) ? ChildTagOf(wnd) : nullptr) tag->owner = nullptr;
    }
  }
}

void CContent::ShowContent(int nCmdShow) {
  if (!hwnd) return;
  ShowWindow(hwnd, nCmdShow);
  if (nCmdShow != SW_HIDE && InvalidateRect(hwnd, nullptr, FALSE)) AdditionalDrawing();
}

int CContent::SetTimeBase(int ms) {
  int previous = timeBase;
  timeBase = ms < 100 ? 100 : ms;
  return previous;
}

int CContent::SetColumn(int columns) {
  if (columns == 0) return -1;
  column = columns;
  return column;
}
