// CMainFrame: the studio's main window, a content window over the skin "Effect2.cnt" holding
// the page tabs, the 256 x 256 preview "#Display", the view and output lists, and the pages.
#pragma once

#include "platform/gdi.h"
#include "platform/menus.h"
#include "records/image_desc.h"
#include "shell/child_table.h"
#include "skinframe/content.h"

class CDropTarget;
class CGalleryBrowser;
class CTextGalleryBrowser;

constexpr int kPageCount = 11;  // PageId 0..10
// The slot of `selectedEntry` that holds the text gallery's selected entry (no other page uses it).
inline constexpr int kTextSelectionSlot = 10;
constexpr int kViewSize = 256;

struct IntPoint {
  int x;
  int y;
};

class CMainFrame : public CContent {
 public:
  CMainFrame();
  ~CMainFrame() override;

  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int Click() override;
  int MouseDown(short button, short x, short y) override;
  int MouseUp(short button, short x, short y) override;
  int MouseMove(short keys, short x, short y) override;
  int KeyDown(int vk, LONG lParam) override;
  int ChildClick(int index, const char* name) override;
  int ChildDrop(int index, HDROP drop) override;
  int ChildMouseDown(int index, const char* name, short button, short x, short y) override;
  int ChildMouseMove(int index, const char* name, unsigned keys, short x, short y) override;
  int ChildMouseUp(int index, const char* name, short button, short x, short y) override;
  int ChildMoveIn(int index, const char* name) override;
  int AfterChildPaint(int index, const char* name, HDC hdc) override;

  // Set-up (construction and initialisation).
  void Init();
  int ChildIndex(int childId) const;
  // The text gallery group the text browser shows (1-based), 1 without a browser.
  int TextGroup() const;
  int ShowStartPanel();
  int SetToolTips();
  void ApplyDroppedItem();
  void ReadPanelStates();

  // The view.
  int ShowImage(ImageDesc* desc, int pushUndo, int bitsPerPixel);
  int ResetMouseMode();
  int ResetViewModes();
  int ResetScroll();
  void RescaleCropBand(float* zoomValue, int* width, int* height);
  void GetCropRect(RECT* out);
  void FillView(HDC dc);
  void CopyViewToWindow(HDC windowDc, HDC memoryDc);
  void DrawCoordinateAxes(HDC dc, int ox, int oy);
  // Set while the background alone is shown (no model needed).
  int backgroundOnly = 0;

  // Pages, buttons and menu commands.
  int EnableEditButtons(int on);
  int SwitchToPage(int page);
  int OnMenuCommand(int id);
  int ShowOperationPanel(int page, int nCmdShow);
  int ShowPlayerBar(int nCmdShow);
  void RefreshOperationPanel(int& enable, int& which);
  int RepaintAll();
  int UpdateLightTab(const char* modelPath);
  int ResetPages();

  // Command dispatch.
  void ObjectTransformCommand(WPARAM wParam, LPARAM lParam);
  int Shutdown();

  // The child id of a table row.
  int Child(FrameChild row) const { return g_frameChildren[row].id; }
  // Face -1 and enabled when on, else face 1 and disabled.
  void SetChildOn(FrameChild row, int on);
  void Press(FrameChild row, int on) { SetChildButtonState(Child(row), on); }
  bool IsPressed(FrameChild row);
  // What a mouse click on the child runs.
  void ClickOwn(FrameChild row) { ChildClick(Child(row), ""); }
  void RepaintChild(FrameChild row);
  // The page's tab: two ids apart from the project tab.
  int TabOf(int page) const { return Child(FC_TAB_PROJECT) + 2 * (page - 1); }

  // Fields, in order.
  HBITMAP previewBitmap;
  RECT displayRect;
  int cropDragging;
  RECT imageRect;
  int cropMoving;
  IntPoint cropStart;
  IntPoint cropRelease;
  IntPoint cropLast;
  HMENU helpMenu;
  int panArmed;
  int galleryLoaded[9];
  char zoomCaption[256];
  char viewCaption[256];
  char spinCaption[256];
  char antiAliasCaption[256];
  int sizeListOpen, zoomListOpen, viewListOpen, spinListOpen, antiAliasListOpen;
  CDropTarget* dropTarget;
  int windowDragArmed, windowDragging;
  IntPoint windowPressPoint;
  HBRUSH listBrush;
  IntPoint lastPoint;
  IntPoint lastDelta;
  IntPoint pressPoint;
  IntPoint currentPoint;
  int viewButtonDown;
  int dragMoved;
  HGDIOBJ oldPreviewBitmap;
  HBRUSH viewBackBrush;
  int sceneLoaded;
  int shutDown;
  char sizeCaption[256];
  int playerBarShown;
  HBITMAP displayDib;
  void* displayBits;
  HDC displayDibDC;
  HDC previewDC;
  int advanceOpen[kPageCount];
  int protectedGroups[kPageCount];
  int mouseMode;
  int selectedEntry[kPageCount];  // the text page keeps its selection in slot kTextSelectionSlot
  int currentPage;
  int scrollY, lastScrollY, scrollX, lastScrollX;
  int panX, panAnchorX, panPointX, panY, panAnchorY, panPointY;
  void* entryScratch;
  CGalleryBrowser* browsers[9];
  CTextGalleryBrowser* textBrowser;
  char frameNumberText[256];
  float zoom;
  RECT cropBand;
  RECT savedBand;
  float savedBandScale;
  int cropBandShown;
  HWND antiAliasList, sizeList, zoomList, viewList, spinList;
  HWND advanceWindow[13];
  int undoSinceMark, undoBack;
  int undoIndex;

  // Pop-up lists, closing the drop-downs, and the gallery combos.
  int BuildPopupLists();
  int CloseDropDowns();
  int SyncViewCombos();
  int SelectZoomItem(int item);
  int LoadGallery(int page);
  int AddGroupToCombo(int page, int group);
  int RefreshGallery(int page, int group, int change, int entry);
  int NoteGalleryEntries(int page);
  int SaveToGallery();

 private:
  void SetModeCursor();
  void ReShowDrag();
  int ViewPressed() const;
  bool PictureRect(RECT* rect, bool customSizeMode) const;
  int DispatchParameter(WPARAM wParam, LPARAM lParam);
  int OnCommand(WPARAM wParam, LPARAM lParam);
  int OnDisplayChange(WPARAM wParam, LPARAM lParam);
  int OnSysCommand(WPARAM wParam);
  int OnListScroll(WPARAM wParam, LPARAM lParam);
  void PaintDisplay(HDC dc);
  void DrawLarger(HDC dc, int xs, int ys, int sw, int sh, int dw, int dh, int bw, int bh);
  void UpdatePanState(int dw, int dh);
  void OnCropMove(int x, int y);
  void DebugCropBand();
  HCURSOR previousCursor = nullptr;
  int axesRefresh = 0;
  int panReShow = 0;
};

// Places `window` (given by pointer) at the size of `sizeWindow`, centred over `reference`.
void CenterWindowOver(HWND* reference, HWND* sizeWindow, HWND* window);
int CreateAllPages();
int DestroyAllPages();
// Invalidates the preview so that it repaints.
void InvalidateDisplay();

// The view's mouse cursors (".\system\..."), index = mouse mode; kBusyCursor the hourglass.
enum : int { kBusyCursor = 12, kArrowCursor = 13, kCursorCount = 14 };
extern HCURSOR g_viewCursors[kCursorCount];
extern int g_dropPending;
extern int g_pausedPlayback;
extern HGLOBAL g_hDragText;
