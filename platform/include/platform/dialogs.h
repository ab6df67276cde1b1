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

#include "platform/controls.h"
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

// ---- Common dialogs --------------------------------------------------------------------------
typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLESIZING 0x00800000

// Control ids of the open/save dialog.
#define lst1 0x0460  /* 1120: the file list */
#define stc2 0x0441  /* 1089: the "Files of type" label */
#define stc3 0x0442  /* 1090: the "File name" label */
#define stc4 0x0443  /* 1091: the "Look in" label */
#define cmb1 0x0470  /* 1136: the file types */
#define edt1 0x0480  /* 1152: the file name */
#define chx1 0x0410

#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0)
#define CDN_SELCHANGE (CDN_FIRST - 1)
#define CDN_FOLDERCHANGE (CDN_FIRST - 2)
#define CDN_FILEOK (CDN_FIRST - 5)
#define CDN_TYPECHANGE (CDN_FIRST - 6)
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0)
#define CDM_GETFILEPATH (CDM_FIRST + 1)
#define CDM_GETFOLDERPATH (CDM_FIRST + 2)

#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_FINDRESFAILURE 0x0006
#define FNERR_BUFFERTOOSMALL 0x3003
#define FNERR_INVALIDFILENAME 0x3002
#define CFERR_NOFONTS 0x2001

typedef struct tagOFN {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of "description\0pattern;pattern\0", ended by an extra NUL
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based, in and out
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
} OPENFILENAME, *LPOPENFILENAME;

typedef struct _OFNOTIFY {
  NMHDR hdr;
  LPOPENFILENAME lpOFN;
  LPSTR pszFile;
} OFNOTIFY, *LPOFNOTIFY;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

typedef struct tagCHOOSECOLOR {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 colours, in and out
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
} CHOOSECOLOR, *LPCHOOSECOLOR;

#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_SHOWHELP 0x00000004
#define CF_ENABLEHOOK 0x00000008
#define CF_ENABLETEMPLATE 0x00000010
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_EFFECTS 0x00000100
#define CF_LIMITSIZE 0x00002000
#define CF_NOVECTORFONTS 0x00000800
#define CF_FORCEFONTEXIST 0x00010000
#define CF_TTONLY 0x00040000
#define CF_NOSCRIPTSEL 0x00800000
#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
#define SCREEN_FONTTYPE 0x2000

// Control ids of the font dialog (a template of the caller's may hold them too).
#define cmb2 0x0471  /* 1137: the styles */
#define cmb3 0x0472  /* 1138: the sizes */
#define stc5 0x0444  /* 1092: the sample */

struct tagLOGFONTA;
typedef struct tagCHOOSEFONT {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  struct tagLOGFONTA* lpLogFont;
  INT iPointSize;  // tenths of a point, out
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  HINSTANCE hInstance;
  LPSTR lpszStyle;
  WORD nFontType;
  WORD reserved;
  INT nSizeMin;
  INT nSizeMax;
} CHOOSEFONT, *LPCHOOSEFONT;

// Open and save: the file a user chose (or the scripted answer's text, with its value as the
// filter index when not 0). The dialog leaves the current directory at the chosen file's
// folder unless OFN_NOCHANGEDIR.
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
// Scripted answers give the colour as value; their text may say "add" (the value is added to
// the custom colours too), "custom N" (choose custom colour N) or "shown" (the colour the
// dialog opened on).
BOOL ChooseColor(LPCHOOSECOLOR cc);
// Scripted answers give the face as text and the size in points as value (0: unchanged).
BOOL ChooseFont(LPCHOOSEFONT cf);
DWORD CommDlgExtendedError(void);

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
