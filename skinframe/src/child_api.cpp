// The operations through which a subclass finds its children and changes their looks, states,
// values, sequences and tooltips.
#include <platform/codepage.h>
#include <platform/controls.h>

#include <cctype>

#include "child_control.h"
#include "child_window_tag.h"

namespace {

bool IsFaceOrData(char kind) { return kind == CNT_KIND_FACE || kind == CNT_KIND_FACE2 || kind == CNT_KIND_DATA; }
bool IsScroll(char kind) { return kind == CNT_KIND_SCROLL || kind == CNT_KIND_SLIDER; }
bool IsSequence(char kind) {
  return kind == CNT_KIND_LOOP || kind == CNT_KIND_HOVER_SEQ || kind == CNT_KIND_LEAVE_SEQ;
}

// Letter case is ignored only for single-byte characters; both bytes of a double-byte character
// must match exactly, since its trail byte may look like an ASCII letter.
bool SameName(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  while (*p && *q) {
    if (IsDBCSLeadByte(*p)) {
      if (*p != *q || !p[1] || p[1] != q[1]) return false;
      p += 2;
      q += 2;
      continue;
    }
    if (IsDBCSLeadByte(*q) || tolower(*p) != tolower(*q)) return false;
    ++p;
    ++q;
  }
  return *p == *q;
}

void ShowAndRepaint(HWND picture, HWND hit) {
  ShowWindow(picture, SW_SHOW);
  RaiseWindow(hit);
  Repaint(picture);
}

}  // namespace

int CContent::GetChildByName(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < childCount && children; ++i)
    if (SameName(children[i].name, name)) return i;
  return -1;
}

int CContent::GetChildResponse(int index) {
  if (!ValidChild(index)) return 0;
  return children[index].name[0] == CNT_KIND_LINKED ? children[index].owner : index;
}

HWND CContent::GetChildResponseHWND(int index) { return ValidChild(index) ? children[index].hitWnd : nullptr; }
HWND CContent::GetChildImageHWND(int index) { return ValidChild(index) ? children[index].imgWnd : nullptr; }

int CContent::GetChildRect(int index, RECT* rect) {
  if (!ValidChild(index) || !rect || !children[index].hitWnd) return 0;
  const CCntLink& child = children[index];
  *rect = {child.hitX, child.hitY, child.hitX + child.hitW - 1, child.hitY + child.hitH - 1};
  return 1;
}

int CContent::GetChildWindowRect(int index, RECT* rect) {
  if (!ValidChild(index) || !rect || !children[index].hitWnd) return 0;
  return GetWindowRect(children[index].hitWnd, rect) ? 1 : 0;
}

int CContent::Zorder(int index) {
  if (!ValidChild(index)) return 0;
  RaiseWindow(children[index].imgWnd);
  RaiseWindow(children[index].hitWnd);
  return 1;
}

int CContent::SetChildFace(int index, int cell) {
  if (!ValidChild(index)) return 0;
  CCntLink& child = children[index];
  child.face = static_cast<SHORT>(cell);
  if (child.imgWnd) ShowAndRepaint(child.imgWnd, child.hitWnd);
  return 1;
}

int CContent::SetChildSecondState(int index, int cell) {
  if (!ValidChild(index)) return 0;
  children[index].secondState = static_cast<SHORT>(cell);
  int image = ChildControl::FindStateImage(this, index);
  if (image >= 0 && children[image].imgWnd) ChildControl::RefreshStateImage(this, index);
  return 1;
}

int CContent::RefreshChild(int index) {
  if (!ValidChild(index)) return 0;
  CCntLink& child = children[index];
  if (child.state & CNT_STATE_ON) {
    int link = child.link;
    for (int guard = 0; guard < childCount && link > 0 && link < childCount; ++guard) {
      ShowAndRepaint(children[link].imgWnd, child.hitWnd);
      link = children[link].link;
    }
  } else if (child.imgWnd) {
    ShowAndRepaint(child.imgWnd, child.hitWnd);
  }
  RaiseWindow(child.hitWnd);
  return 1;
}

int CContent::PictureChild(int index, int show) {
  if (!ValidChild(index) || !children[index].imgWnd) return 0;
  if (show) {
    ShowPicture(children[index].imgWnd, children[index].hitWnd);
    Repaint(children[index].imgWnd);
  } else
    ShowWindow(children[index].imgWnd, SW_HIDE);
  return 1;
}

int CContent::InvalidateChild(int index) {
  if (!ValidChild(index)) return 0;
  Repaint(children[index].imgWnd);
  return 1;
}

int CContent::CreateCustomImage(int index) {
  if (!ValidChild(index)) return 0;
  CCntLink& child = children[index];
  char kind = child.name[0];
  bool faceKind = kind == CNT_KIND_FACE || kind == CNT_KIND_FACE2 || kind == CNT_KIND_DATA;
  if (!faceKind || !child.hitWnd || child.imgWnd) return 0;
  child.imgWnd = CreateWindowEx(0, CNT_CLASS_IMAGE, nullptr, WS_CHILD, child.hitX, child.hitY, child.hitW, child.hitH,
                                hwnd, nullptr, nullptr, nullptr);
  if (!child.imgWnd) return 0;
  AttachChildTag(child.imgWnd, this, index);
  ShowPicture(child.imgWnd, child.hitWnd);
  child.state = 0;
  return 1;
}

int CContent::GetChildButtonState(int index, int* on) {
  if (!ValidChild(index)) return 0;
  if (on) *on = (children[index].state & CNT_STATE_ON) ? 1 : 0;
  return 1;
}

int CContent::SetChildButtonState(int index, int on) {
  if (!ValidChild(index)) return 0;
  CCntLink& child = children[index];
  if (on)
    child.state |= CNT_STATE_ON;
  else
    child.state &= ~CNT_STATE_ON;
  char kind = child.name[0];
  if (IsFaceOrData(kind)) {
    if (on) ShowPicture(child.imgWnd, child.hitWnd);
    Repaint(child.imgWnd);
  } else if (kind == CNT_KIND_TOGGLE) {
    ChildControl::RefreshStateImage(this, index);
  } else if (kind == CNT_KIND_RADIO) {
    if (on) {
      for (int member = child.ringNext, guard = 0; member != index && guard < childCount; ++guard) {
        if (!ValidChild(member)) break;
        int image = ChildControl::FindStateImage(this, member);
        if (image >= 0) {
          children[member].state = 0;
          Repaint(children[image].imgWnd);
        }
        member = children[member].ringNext;
      }
    }
    ChildControl::RefreshStateImage(this, index);
  }
  return 1;
}

int CContent::EnableChild(int index, int enable) {
  if (ValidChild(index) && children[index].hitWnd) EnableWindow(children[index].hitWnd, enable ? TRUE : FALSE);
  return 0;
}

int CContent::ClickChild(int index, int down) {
  if (!ValidChild(index) || !children[index].hitWnd) return 0;
  if (down)
    ChildControl::ChildPress(children[index].hitWnd, 0, 0, false);
  else
    ChildControl::ChildRelease(children[index].hitWnd, 0, 0, false);
  return 1;
}

int CContent::EnterChild(int index, int enter) {
  if (!ValidChild(index) || !children[index].hitWnd) return 0;
  if (enter)
    ChildControl::ChildEnter(children[index].hitWnd, 0, 0, false);
  else
    ChildControl::ChildLeave(children[index].hitWnd, 0, 0, false);
  return 1;
}

int CContent::GetChildScrollValue(int index, int* value) {
  if (!ValidChild(index) || !IsScroll(children[index].name[0])) return 0;
  if (value) *value = children[index].value;
  return 1;
}

int CContent::SetChildScrollValue(int index, int value) {
  if (!ValidChild(index) || !IsScroll(children[index].name[0])) return 0;
  CCntLink& child = children[index];
  if (child.imgWnd) ShowWindow(child.imgWnd, SW_HIDE);
  int before = child.value;
  ChildControl::ApplyScrollValue(this, index, value, false);
  if (child.value != before) ChildChange(index, child.name, child.value);
  if (ValidChild(index)) ShowPicture(child.imgWnd, child.hitWnd);
  return 0;
}

int CContent::GetChildScrollRange(int index, int* min, int* max, int* page) {
  if (!ValidChild(index) || !IsScroll(children[index].name[0])) return 0;
  const CCntLink& child = children[index];
  if (min) *min = child.min;
  if (max) *max = child.max;
  if (page) *page = child.page;
  return 1;
}

int CContent::SetChildScrollRange(int index, int min, int max, int page) {
  if (!ValidChild(index) || !IsScroll(children[index].name[0])) return 0;
  CCntLink& child = children[index];
  child.page = page;
  child.min = min;
  child.max = max;
  if (child.value < min || child.value > max) {
    ChildControl::ApplyScrollValue(this, index, child.value, true);
    if (ValidChild(index)) ChildChange(index, child.name, child.value);
  }
  return 1;
}

int CContent::SeqSetFrame(int index, int count) {
  if (!ValidChild(index) || children[index].name[0] != CNT_KIND_LOOP) return 0;
  children[index].frames = static_cast<SHORT>(count);
  return 1;
}

int CContent::SeqStart(int index) {
  if (!ValidChild(index) || !IsSequence(children[index].name[0])) return 0;
  ChildControl::StartSeqTimer(this, index);
  return 1;
}

int CContent::SeqStep(int index) {
  if (!ValidChild(index) || !IsSequence(children[index].name[0])) return 0;
  CCntLink& child = children[index];
  child.seqRunning = 0;
  if (child.imgWnd) KillTimer(child.imgWnd, CNT_SEQ_TIMER);
  if (child.frames > 0) child.ringNext = static_cast<SHORT>((child.ringNext + 1) % child.frames);
  return 1;
}

int CContent::SeqStop(int index) {
  if (!ValidChild(index) || !IsSequence(children[index].name[0])) return 0;
  CCntLink& child = children[index];
  if (child.seqRunning) {
    child.seqRunning = 0;
    if (child.imgWnd) KillTimer(child.imgWnd, CNT_SEQ_TIMER);
  }
  return 1;
}

int CContent::SeqFrame(int index, int frame) {
  if (!ValidChild(index) || !IsSequence(children[index].name[0])) return 0;
  CCntLink& child = children[index];
  if (frame >= 0 && frame < child.frames && frame != child.ringNext) {
    child.ringNext = static_cast<SHORT>(frame);
    Repaint(child.imgWnd);
  }
  return 1;
}

int CContent::GetSeqState(int index) {
  if (!ValidChild(index) || !IsSequence(children[index].name[0])) return 0;
  return children[index].seqRunning ? 1 : 0;
}

int CContent::SetChildToolTips(int index, char* text) {
  if (!ValidChild(index) || !children[index].hitWnd) return 0;
  if (!tooltip) {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    if (!InitCommonControlsEx(&init)) return 0;
    tooltip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr,
                             nullptr);
    if (!tooltip) return 0;
    SendMessage(tooltip, TTM_ACTIVATE, TRUE, 0);
  }
  TOOLINFO tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = hwnd;
  tool.uId = reinterpret_cast<UINT_PTR>(children[index].hitWnd);
  tool.lpszText = text;
  return SendMessage(tooltip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)) ? 1 : 0;
}

int CContent::DelChildToolTips(int index) {
  if (!ValidChild(index) || !children[index].hitWnd || !tooltip) return 0;
  TOOLINFO tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = hwnd;
  tool.uId = reinterpret_cast<UINT_PTR>(children[index].hitWnd);
  return SendMessage(tooltip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool)) ? 1 : 0;
}

int CContent::SetSoundFile(int, const char*) { return 0; }
int CContent::SetChildSoundFile(int, const char*) { return 0; }
int CContent::SetChildSoundIndex(int index, const char* file) { return SetChildSoundFile(index, file); }
