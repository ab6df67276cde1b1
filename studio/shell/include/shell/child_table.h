// The main window's children by command index: name and the child id the skin gives it.
#pragma once

enum FrameChild : int {
  FC_TAB_PROJECT, FC_TAB_OBJECT, FC_TAB_TEXT, FC_TAB_MATERIAL, FC_TAB_EFFECT, FC_TAB_BACK, FC_TAB_LIGHT,
  FC_TAB_IMPRO, FC_TAB_ANIMAT, FC_TAB_EXPORT, FC_TAB_WEB, FC_TAB_COMP,
  FC_DISPLAY, FC_VSCROLL, FC_HSCROLL, FC_HOME, FC_SUR, FC_ROLL, FC_MOVE, FC_DOLLY, FC_DRAG, FC_VIEW,
  FC_UNDO, FC_REDO, FC_ANTI1, FC_ANTI2, FC_COPY, FC_SAVE, FC_COORD, FC_CROP, FC_MPP, FC_EXIT, FC_MINI,
  FC_VIEWCOM, FC_VIEWBUT, FC_SIZECOM, FC_MORE, FC_SIZEBUT, FC_ZOOMCOM, FC_ZOOMBUT, FC_SPIN, FC_SPINBUT,
  FC_GALLERY, FC_OPER, FC_FRAMEN, FC_HELP, FC_NPROJ, FC_GETPIC, FC_APPLYALL, FC_SYSMENU, FC_PY,
  FC_COUNT
};
static_assert(FC_COUNT == 51, "the main window has 51 named children");

struct FrameChildRow {
  const char* name;
  int commandIndex;
  int id;  // filled by CMainFrame::Init
};

// The table, row = command index.
extern FrameChildRow g_frameChildren[FC_COUNT];
