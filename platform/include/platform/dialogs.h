// Dialogs: templates, message boxes, the common dialogs, and the scripted-answer hook shared
// by every modal dialog.
//
// Dialogs are windows drawn by the layer. Without a display (headless) a modal dialog is
// answered from a queue that tests fill, or else closed with its cancel result once nothing
// more is queued for it. Each answer is for one dialog kind and may
// name the caption it expects; a dialog takes the oldest answer of its kind. An answer whose
// caption does not match is left queued and the dialog gets its default result. Every
// dialog shown is logged, answered or not.
#pragma once

#include "platform/resources.h"
#include "platform/windowing.h"

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Kinds of modal dialog the answer queue serves.
#define PLATFORM_DIALOG_MESSAGEBOX 1
#define PLATFORM_DIALOG_OPENFILE 2
#define PLATFORM_DIALOG_SAVEFILE 3
#define PLATFORM_DIALOG_COLOR 4
#define PLATFORM_DIALOG_FONT 5
#define PLATFORM_DIALOG_TEMPLATE 6

// A scripted answer: `result` is the dialog's return value (IDOK, IDYES, TRUE ...); `text`
// carries a file name or face name, `value` a colour or size, when the kind needs one.
typedef struct PlatformDialogAnswer {
  int kind;
  const char* expectedCaption;  // NULL: any caption
  int result;
  const char* text;  // NULL when unused
  DWORD value;
} PlatformDialogAnswer;

// One shown dialog, as logged. Caption and text are cut to fit.
typedef struct PlatformDialogRecord {
  int kind;
  UINT type;    // MB_ flags for message boxes
  int result;   // what the dialog returned
  BOOL scripted;  // answered from the queue
  BOOL captionMismatch;  // an answer was queued but expected another caption
  char caption[256];
  char text[1024];
} PlatformDialogRecord;

// ---- Dialog windows ------------------------------------------------------------------------
#define DS_ABSALIGN 0x01L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L

#define WM_NEXTDLGCTL 0x0028
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B
#define MSGF_DIALOGBOX 0
#define MSGF_MENU 2

// The extra bytes of a dialog window: the message result, the dialog procedure, the user's.
#define DWLP_DLGPROC (DWLP_MSGRESULT + (int)sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + (int)sizeof(DLGPROC))
#define DLGWINDOWEXTRA (DWLP_USER + (int)sizeof(LONG_PTR))

PLATFORM_BEGIN_C
// Templates come from the module's resources (resources.h); the indirect forms take one
// held in memory. The dialog window's class is "#32770".
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DIALOG_TEMPLATE* dialogTemplate, HWND owner,
                               DLGPROC proc, LPARAM initParam);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
HWND CreateDialogIndirectParam(HINSTANCE instance, const DIALOG_TEMPLATE* dialogTemplate, HWND owner,
                               DLGPROC proc, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int maxCount);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits(void);

// Whether modal dialogs are answered by script instead of by a user (no display).
BOOL PlatformDialogsHeadless(void);

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Queue an answer for the next message box (expectedCaption may be NULL).
void PlatformPushDialogAnswer(const char* expectedCaption, int answer);
// Queue an answer for any kind of dialog; strings are copied.
void PlatformPushDialogAnswerEx(const PlatformDialogAnswer* answer);
void PlatformClearDialogAnswers(void);
UINT PlatformPendingDialogAnswerCount(void);

// For dialog implementations: takes the oldest queued answer for `kind` when it fits
// `caption`; copies its text into `text` (cut to textSize) and its value. FALSE when none
// fits (the caller then uses its default result). `mismatch` (may be NULL) is set when an
// answer was queued for this kind but expected another caption.
BOOL PlatformTakeDialogAnswer(int kind, const char* caption, int* result, char* text, DWORD textSize,
                              DWORD* value, BOOL* mismatch);
// For dialog implementations: writes the dialog to stderr and appends it to the log.
void PlatformLogDialog(const PlatformDialogRecord* record);

UINT PlatformGetDialogLogCount(void);
BOOL PlatformGetDialogLogEntry(UINT index, PlatformDialogRecord* record);
void PlatformClearDialogLog(void);
PLATFORM_END_C
