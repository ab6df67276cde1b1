// CContent: one skinned window built from a .cnt skin, its face and state-sheet bitmaps and its
// child controls. Subclasses react to input by overriding the virtual operations below; their
// declaration order is fixed.
#pragma once

#include <platform/win32.h>
#include <platform/windowing.h>

#include <cstdio>

#include "skinframe/cnt_format.h"
#include "skinframe/cnt_link.h"
#include "skinframe/content_error.h"

#define CNT_CLASS_WINDOW "CntWindow"
#define CNT_CLASS_RESPONSE "CntWinResp"
#define CNT_CLASS_IMAGE "CntWinImage"
// Region mode for a window without a region.
#define CNT_REGION_NONE ((DWORD)-2)
// Size of the title buffer of a content window.
#define CNT_TITLE_SIZE 128

LRESULT CALLBACK ContentWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ChildRespWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ChildImageWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class CContent {
 public:
  CContent();
  // Copies would share windows, bitmaps and the child array and free them twice.
  CContent(const CContent&) = delete;
  CContent& operator=(const CContent&) = delete;

  virtual int AdditionalDrawing();
  virtual ~CContent();
  virtual unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  virtual int Click();
  virtual int MouseDown(short button, short x, short y);
  virtual int MouseUp(short button, short x, short y);
  virtual int MouseMove(short keys, short x, short y);
  virtual int KeyDown(int vk, LONG lParam);
  virtual int ChildClick(int index, const char* name);
  virtual int ChildDblClick(int index, const char* name);
  virtual int ChildDrop(int index, HDROP drop);
  virtual int ChildMouseDown(int index, const char* name, short button, short x, short y);
  virtual int ChildMouseMove(int index, const char* name, unsigned keys, short x, short y);
  virtual int ChildMouseUp(int index, const char* name, short button, short x, short y);
  virtual int ContentLoadCallBack(int index, const char* name);
  virtual int ChildMoveIn(int index, const char* name);
  virtual int ChildMoveOut(int index, const char* name);
  virtual int ChildKeyDown(int index, const char* name, int vk, LONG lParam);
  virtual int AfterChildPaint(int index, const char* name, HDC hdc);
  virtual int ChildScroll(int index, const char* name, int value);
  virtual int ChildChange(int index, const char* name, int value);
  virtual int ChildSeqDone(int index, const char* name, int frame);

  // Creates a content window from a skin; NULL when the window cannot be created. Throws
  // CContentError when the skin cannot be loaded.
  HWND Create(HWND parent, int x, int y, DWORD style, const char* cntDir, const char* cntFile, const char* imgDir,
              const char* imgExt, DWORD regionMode);
  // Dresses an existing window with a skin; 0 when wnd is NULL. Throws CContentError.
  int Apply(HWND wnd, const char* cntDir, const char* cntFile, const char* imgDir, const char* imgExt,
            DWORD regionMode);
  // Destroys the window with its children and frees the skin; 0 without a window.
  int Close();
  void ShowContent(int nCmdShow);
  // Period of sequence timers started from now on (at least 100 ms); returns the previous one.
  int SetTimeBase(int ms);
  // Cell columns of the state sheet; 0 is refused with -1.
  int SetColumn(int columns);
  HWND GetHWND() const { return hwnd; }
  int GetTotalChild() const { return childCount; }

 protected:
  CNT_HEADER header;
  CNT_CHUNK chunk;
  CCntLink* children;
  int childCount;
  HWND hwnd;
  HBITMAP face;
  HBITMAP sheet;
  HRGN region;
  int paintW;
  int paintH;
  int timeBase;
  int column;
  BYTE reserved[256];
  HWND tooltip;

  // Shared by every object of the process: the mouse-leave tracking state.
  static HANDLE hTracking;
  static HWND hWndTrack;
  static int nTrackRef;
  static HANDLE hLockTrack;

 private:
  friend LRESULT CALLBACK ContentWndProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK ChildRespWndProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK ChildImageWndProc(HWND, UINT, WPARAM, LPARAM);

  int LoadContent(HWND hwnd, const char* cntDir, const char* cntFile, const char* imgDir, const char* imgExt,
                  DWORD regionMode);
  int ReadContentHeader(FILE* file);
  int ReadContentChunk(FILE* file);
  HBITMAP ReadContentImage(FILE* file, const char* imgDir, const char* imgExt, HWND hwnd, HRGN* region,
                           DWORD regionMode);
  int ReadContentObject(HWND parent, FILE* file, int count);
  void LoadChild(HWND parent, int index);
  void LinkPicture(HWND parent, int index);
  void JoinRing(int index);
  void InitScroll(CCntLink& child);
  void CreateChildWindows(HWND parent, int index);
  // Finishes Create and Apply once the window is known.
  void Dress(HWND wnd, const char* cntDir, const char* cntFile, const char* imgDir, const char* imgExt,
             DWORD regionMode);
  void FreeSkin();
  void Detach();
  static void TrackingAttach();
  static void TrackingDetach();
};
