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

  // Child operations: an index outside 0 .. childCount - 1, or a child of the wrong kind, does
  // nothing and returns 0 (NULL for windows).
  int GetChildByName(const char* name);
  int GetChildResponse(int index);
  HWND GetChildResponseHWND(int index);
  HWND GetChildImageHWND(int index);
  int GetChildRect(int index, RECT* rect);
  int GetChildWindowRect(int index, RECT* rect);
  int Zorder(int index);
  int SetChildFace(int index, int cell);
  int SetChildSecondState(int index, int cell);
  int RefreshChild(int index);
  int PictureChild(int index, int show);
  int InvalidateChild(int index);
  int CreateCustomImage(int index);
  int GetChildButtonState(int index, int* on);
  int SetChildButtonState(int index, int on);
  // Always 0.
  int EnableChild(int index, int enable);
  int ClickChild(int index, int down);
  int EnterChild(int index, int enter);
  int GetChildScrollValue(int index, int* value);
  // Always 0.
  int SetChildScrollValue(int index, int value);
  int GetChildScrollRange(int index, int* min, int* max, int* page);
  int SetChildScrollRange(int index, int min, int max, int page);
  int SeqSetFrame(int index, int count);
  int SeqStart(int index);
  int SeqStep(int index);
  int SeqStop(int index);
  int SeqFrame(int index, int frame);
  int GetSeqState(int index);
  int SetChildToolTips(int index, char* text);
  int DelChildToolTips(int index);
  // Sounds are not played; these always return 0.
  int SetSoundFile(int, const char*);
  int SetChildSoundFile(int index, const char* file);
  int SetChildSoundIndex(int index, const char* file);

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

  // Makes wnd the watched child window; the previous one is told it was left.
  static void SetTrackedWindow(HWND wnd);
  static DWORD WINAPI TrackThreadProc(LPVOID);

 private:
  friend LRESULT CALLBACK ContentWndProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK ChildRespWndProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK ChildImageWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class ChildControl;

  bool ValidChild(int index) const { return children && index >= 0 && index < childCount; }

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
