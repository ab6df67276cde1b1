// The custom image size: a width of 1 to 800 and a height of 1 to 600, optionally linked by
// one ratio, the background picture's aspect taken when the page opens.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "imaging/image.h"
#include "panels/ad_background.h"
#include "panels/page_objects.h"
#include "popup_hosts.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/text_ids.h"

// The page's latest proportion link, set when the page is filled and by the two keep commands in
// CustomSizeCommand.
int g_customSizeKeep;

namespace {

// These values index table_, so its entries must stay in the same order; kRows is their count.
enum Row { kOk, kCancel, kWidth, kHeight, kConnect, kCons, kRows };
constexpr int kMaxWidth = 800;
constexpr int kMaxHeight = 600;
// Three digits cover both limits but still admit numbers up to 999, which is why typed values are
// capped again.
constexpr int kDigits = 3;
constexpr WPARAM kEnterInEdit = 8;
constexpr char kOldProcProp[] = "LumoraSizeEditOldProc";

// Enter reaches the page once, as its key; the carriage return it makes is swallowed.
LRESULT CALLBACK SizeEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  // Fetched before the switch because WM_NCDESTROY removes the property, while the call at the end
  // still needs the old procedure.
  auto old = reinterpret_cast<WNDPROC>(GetProp(edit, kOldProcProp));
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        SendMessage(GetParent(edit), WM_COMMAND, kEnterInEdit, 0);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r') return 0;
      break;
    case WM_NCDESTROY:
      SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      RemoveProp(edit, kOldProcProp);
      break;
    default: break;
  }
  return CallWindowProc(old, edit, message, wParam, lParam);
}

// Adds a half and truncates, so 449.6 becomes 450; this rounds correctly for the non-negative
// sizes used here.
int Rounded(float value) { return static_cast<int>(value + 0.5f); }

// Two number edits and a link switch. While keep_ is set, typing in one edit rewrites the other
// through ratio_, and accepting sends the result to the dialog as commands that CustomSizeCommand
// handles.
class CCustomSizePage : public CPopupPage {
 public:
  CCustomSizePage() : CPopupPage(table_, kRows) {}

  // On a new page keep_ is still 0 while the texts are set, so their EN_CHANGE does not start
  // FollowTyping and the given height stands even if it does not match the ratio.
  void SetSize(int width, int height, int keep, float ratio) {
    Show(width_, width);
    Show(height_, height);
    keep_ = keep;
    ratio_ = ratio > 0.0f ? ratio : 1.0f;
  }

  // Brings the switch, the link picture and keep_ into step without telling the dialog; KeepOff
  // adds that message.
  void SetKeep(int keep) {
    SetChildButtonState(Id(kCons), keep ? 1 : 0);
    SetChildFace(Id(kConnect), keep ? -1 : 1);
    keep_ = keep;
  }

  unsigned long BeforeProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_SETFOCUS:
        // For WM_SETFOCUS, wParam is the window losing the focus: coming from the width edit it
        // moves on to the height, from elsewhere it goes to the width.
        SetFocus(reinterpret_cast<HWND>(wParam) == width_ ? height_ : width_);
        return 1;
      case WM_GETDLGCODE: return wParam == VK_RETURN ? DLGC_WANTALLKEYS : 0;
      case WM_CTLCOLOREDIT: return static_cast<unsigned long>(EditColours(reinterpret_cast<HDC>(wParam)));
      case WM_COMMAND:
        // Only the edit with the focus is followed. Show on the other edit raises EN_CHANGE too,
        // and without the focus test the two edits would keep answering each other.
        if (wParam == kEnterInEdit) ChildClick(Id(kOk), "ok");
        else if (HIWORD(wParam) == EN_CHANGE && keep_ && reinterpret_cast<HWND>(lParam) == GetFocus())
          FollowTyping(reinterpret_cast<HWND>(lParam));
        return 1;
      default: return 0;
    }
  }

  int ChildClick(int index, const char*) override {
    switch (Row(index)) {
      case kOk: Accept(); break;
      case kCancel: SendDialog(2); break;
      case kCons: {
        int on = 0;
        GetChildButtonState(Id(kCons), &on);
        // Switching the link on adjusts the sizes at once; switching it off leaves both numbers as
        // they are.
        if (on) LinkHeightToWidth();
        SetChildFace(Id(kConnect), on ? -1 : 1);
        keep_ = on;
        SendDialog(kCustomSizeKeepChanged, on);
        break;
      }
      default: break;
    }
    return 1;
  }

 protected:
  void SetUp() override {
    for (HWND* edit : {&width_, &height_}) {
      *edit = CreateNameEdit(edit == &width_ ? kWidth : kHeight, kDigits, ES_NUMBER);
      if (!*edit) continue;
      // The old procedure must be stored before the new one is installed, since SizeEditProc looks
      // it up for each message it receives.
      SetProp(*edit, kOldProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtr(*edit, GWLP_WNDPROC)));
      SetWindowLongPtr(*edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SizeEditProc));
    }
    if (width_) SetFocus(width_);
    SetChildFace(Id(kConnect), 1);
    char tip[128];
    LoadResString(resources::IDS_TIP_OK, tip, sizeof tip);
    SetChildToolTips(Id(kOk), tip);
    LoadResString(resources::IDS_TIP_CANCEL, tip, sizeof tip);
    SetChildToolTips(Id(kCancel), tip);
  }

 private:
  static int Number(HWND edit) {
    char text[16] = "";
    // The count given to GetWindowText includes the ending NUL, hence one more than the digits. An
    // empty or missing edit reads as 0.
    if (edit) GetWindowText(edit, text, kDigits + 1);
    return std::atoi(text);
  }
  static void Show(HWND edit, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    if (edit) SetWindowText(edit, text);
  }
  void KeepOff() {
    SetKeep(0);
    SendDialog(kCustomSizeKeepChanged, 0);
  }

  // The number typed into `typed` sets the other one by the ratio; a limit passed on the
  // other side frees the proportions.
  void FollowTyping(HWND typed) {
    // With a ratio of 2, typing a width of 300 shows a height of 150, while typing a height of 450
    // asks for a width of 900, so the link is released and the width stops at 800.
    const bool height = typed == height_;
    const int limit = height ? kMaxHeight : kMaxWidth;
    const int otherLimit = height ? kMaxWidth : kMaxHeight;
    int n = Number(typed);
    if (n > limit) {
      n = limit;
      // This raises EN_CHANGE on the focused edit and enters FollowTyping again, but with the
      // capped number, so it nests only once.
      Show(typed, n);
    }
    int other = Rounded(height ? n * ratio_ : n / ratio_);
    if (other > otherLimit) {
      KeepOff();
      other = otherLimit;
    }
    Show(height ? width_ : height_, other);
  }

  // The width leads unless the height it needs is too large: with a ratio of 0.5, a width of 400
  // would need 800, so the height becomes 600 and the width 300.
  void LinkHeightToWidth() {
    int width = std::min(Number(width_), kMaxWidth);
    int height = std::max(1, Rounded(width / ratio_));
    if (height > kMaxHeight) {
      height = kMaxHeight;
      width = Rounded(kMaxHeight * ratio_);
    }
    Show(width_, width);
    Show(height_, height);
  }

  // Sends the link state first, then the size, and the closing 1 last. Empty or zero entries are
  // raised to 1 before they are sent.
  void Accept() {
    int on = 0;
    GetChildButtonState(Id(kCons), &on);
    keep_ = on;
    SendDialog(kCustomSizeKeepAtOk, on);
    int width = std::clamp(Number(width_), 1, kMaxWidth);
    Show(width_, width);
    int height = keep_ ? Rounded(width / ratio_) : Number(height_);
    height = std::clamp(height, 1, kMaxHeight);
    Show(height_, height);
    // Width in the low 16 bits and height in the high ones, as ApplyChosenCustomSize unpacks them:
    // 800 by 600 travels as 0x02580320.
    SendDialog(kCustomSizeChosen, width | (height << 16));
    SendDialog(1);
  }

  PopupChild table_[kRows] = {{"ok", -1},      {"cancel", -1},   {"#width", -1},
                              {"#height", -1}, {"#Connect", -1}, {"%cons", -1}};
  HWND width_ = nullptr;
  HWND height_ = nullptr;
  int keep_ = 0;
  // Width over height; SetSize replaces zero or negative ratios by 1, so the divisions by it are
  // defined.
  float ratio_ = 1.0f;
};

// Width over height of the scene's background picture; 1 without a readable one.
float BackgroundPictureAspect() {
  const char* path = m_oImageDesc.oSceneDesc.szBgImagePath;
  if (!path[0]) return 1.0f;
  imaging::Image* picture = imaging::ReadImage(path);
  if (!picture) return 1.0f;
  const int cols = imaging::Columns(picture), rows = imaging::Rows(picture);
  // The dimensions are read out first because the picture is gone after this call.
  imaging::DestroyImage(picture);
  return cols > 0 && rows > 0 ? static_cast<float>(cols) / rows : 1.0f;
}

}  // namespace

CPopupPage* MakeCustomSizePage() { return new CCustomSizePage; }

void SetUpCustomSizePage(HWND, CPopupPage* page) {
  const SceneDesc& s = m_oImageDesc.oSceneDesc;
  const int keep = s.iBgKeepAspect ? 1 : 0;
  // The cast is unchecked, so the page must be one made by MakeCustomSizePage.
  auto* sizePage = static_cast<CCustomSizePage*>(page);
  sizePage->SetSize(g_customSizeMode ? g_customWidth : s.iRenderWidth, g_customSizeMode ? g_customHeight : s.iRenderHeight,
                    keep, BackgroundPictureAspect());
  // Called after SetSize, so the link is shown without recalculating the numbers just filled in.
  sizePage->SetKeep(keep);
  g_customSizeKeep = keep;
}

// Returns 1 for the three commands it handles and 0 for others. Only the state sent on accepting
// reaches the background panel's toggle; a change while the page is open is kept in
// g_customSizeKeep alone.
int CustomSizeCommand(HWND, CPopupPage*, WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case kCustomSizeKeepAtOk:
      if (g_pAdBackground) g_pAdBackground->SetSizeToggle(8, lParam != 0);
      g_customSizeKeep = lParam != 0;
      return 1;
    case kCustomSizeKeepChanged: g_customSizeKeep = lParam != 0; return 1;
    case kCustomSizeChosen: ApplyChosenCustomSize(static_cast<int>(lParam)); return 1;
    default: return 0;
  }
}
