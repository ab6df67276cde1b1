// Numeric edit boxes: EDIT controls laid over a panel's "#" child, sharing one window
// procedure that filters keys and commits the typed number to the panel (EditBoxCommand:
// WM_COMMAND, wParam = the box's command id, lParam = the value; the result is the value the
// panel accepted, which the box then shows).
#pragma once

#include "platform/windowing.h"

struct NumberEditNode {
  NumberEditNode* prev;
  HWND edit;
  int commandId;
  WNDPROC oldProc;
  NumberEditNode* next;
};

// Style of a box that accepts a minus sign; digits-only boxes add ES_NUMBER.
constexpr DWORD kNumberEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Characters a commit reads from a box.
constexpr int kNumberEditReadChars = 5;

HWND CreateNumberEdit(int x, int y, int width, int height, HWND parent, HINSTANCE instance, BOOL signedValues);
// Limits the text, registers the box with its command id, installs NumberEditProc and sets
// the text "0". Returns 1.
int SubclassNumberEdit(HWND* edit, int commandId, int maxChars);
// The node of a box; null when the box is not registered.
NumberEditNode* FindNumberEdit(HWND edit);
// Frees every node (the effect panel's destructor does so at shutdown); boxes still alive
// then behave as plain EDIT controls.
void FreeNumberEditRegistry();
// Nodes registered now (for checks).
int NumberEditCount();
LRESULT CALLBACK NumberEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Drops leading '0's of the box's text ("0" when nothing is left); a negative text is left
// alone. Returns 1.
int StripLeadingZeros(HWND edit);
// The text a commit turns into a number: "-0", "-" and "-000" become "0", zeros right after
// the sign are dropped, and a '-' after the first character ends the text.
void NormalizeTypedNumber(char* text);
