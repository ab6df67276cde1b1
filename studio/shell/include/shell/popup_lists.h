// The five pop-up lists below the preview and the subclass procedure that keeps a list's flat
// scroll bar in step with its top item (the gallery browsers' category lists use it too).
#pragma once

#include "platform/windowing.h"

class CMainFrame;

LRESULT CALLBACK PopupListProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// Gives a list box PopupListProc, calling its own procedure after it.
void SubclassPopupList(HWND list);
// Closes the drop lists and pickers of the Advance panels that exist.
void CloseAdvanceDropLists();
// A choice made in one of the lists, and the lists' keyboard.
void ChoosePopupListItem(CMainFrame* frame, HWND list);
LRESULT PopupListKey(CMainFrame* frame, WPARAM wParam, LPARAM lParam);
