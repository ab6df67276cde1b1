// OLE-style drag and drop inside the process: drop targets registered per window and the
// modal loop of DoDragDrop that follows the mouse between them.
#include <map>
#include <mutex>

#include "platform/dialogs.h"
#include "platform/ole.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace {

thread_local int tOleInits = 0;

struct Registry {
  std::mutex lock;
  std::map<HWND, IDropTarget*> targets;      // each holds a reference
  std::map<IUnknown*, int> externalLocks;
};

Registry& Reg() {
  static auto* reg = new Registry;
  return *reg;
}

// The registered target of the window at a point, or of its nearest registered ancestor.
std::pair<HWND, IDropTarget*> TargetAt(POINT screen) {
  Registry& reg = Reg();
  for (HWND hwnd = WindowFromPoint(screen); hwnd; hwnd = GetParent(hwnd)) {
    std::lock_guard guard(reg.lock);
    auto found = reg.targets.find(hwnd);
    if (found != reg.targets.end()) return {hwnd, found->second};
  }
  return {nullptr, nullptr};
}

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

DWORD KeyState() {
  DWORD state = 0;
  if (Down(VK_LBUTTON)) state |= MK_LBUTTON;
  if (Down(VK_RBUTTON)) state |= MK_RBUTTON;
  if (Down(VK_MBUTTON)) state |= MK_MBUTTON;
  if (Down(VK_SHIFT)) state |= MK_SHIFT;
  if (Down(VK_CONTROL)) state |= MK_CONTROL;
  return state;
}

// One drag: where it is, over which target, with which effect.
class Drag {
 public:
  Drag(IDataObject* data, IDropSource* source, DWORD ok) : data_(data), source_(source), ok_(ok) {}
  ~Drag() {
    if (target_) target_->Release();
  }
  HRESULT Run(DWORD* effect);

 private:
  void Move(POINT screen, DWORD keys);
  void Leave();
  HRESULT Finish(HRESULT decision, DWORD keys, DWORD* effect);

  IDataObject* data_;
  IDropSource* source_;
  DWORD ok_;
  HWND over_ = nullptr;
  IDropTarget* target_ = nullptr;  // held while over it
  DWORD effect_ = DROPEFFECT_NONE;
  POINT at_{0, 0};
};

void Drag::Leave() {
  if (!target_) return;
  target_->DragLeave();
  target_->Release();
  target_ = nullptr;
  over_ = nullptr;
  effect_ = DROPEFFECT_NONE;
}

void Drag::Move(POINT screen, DWORD keys) {
  at_ = screen;
  auto [hwnd, target] = TargetAt(screen);
  POINTL pt{screen.x, screen.y};
  DWORD effect = ok_;
  if (hwnd != over_) {
    Leave();
    if (target) {
      target->AddRef();
      target_ = target;
      over_ = hwnd;
      if (target->DragEnter(data_, keys, pt, &effect) != S_OK) effect = DROPEFFECT_NONE;
    } else {
      effect = DROPEFFECT_NONE;
    }
  } else if (target_) {
    if (target_->DragOver(keys, pt, &effect) != S_OK) effect = DROPEFFECT_NONE;
  } else {
    effect = DROPEFFECT_NONE;
  }
  effect_ = effect & ok_;
  source_->GiveFeedback(effect_);
}

HRESULT Drag::Finish(HRESULT decision, DWORD keys, DWORD* effect) {
  if (decision == DRAGDROP_S_DROP && target_ && effect_ != DROPEFFECT_NONE) {
    DWORD dropped = effect_;
    POINTL pt{at_.x, at_.y};
    HRESULT hr = target_->Drop(data_, keys, pt, &dropped);
    target_->Release();
    target_ = nullptr;
    *effect = SUCCEEDED(hr) ? dropped & ok_ : DROPEFFECT_NONE;
    return SUCCEEDED(hr) ? DRAGDROP_S_DROP : hr;
  }
  Leave();
  *effect = DROPEFFECT_NONE;
  return DRAGDROP_S_CANCEL;
}

HRESULT Drag::Run(DWORD* effect) {
  bool escape = false;
  bool headless = PlatformDialogsHeadless();
  GetCursorPos(&at_);
  Move(at_, KeyState());
  while (true) {
    DWORD keys = KeyState();
    HRESULT decision = source_->QueryContinueDrag(escape, keys);
    if (decision != S_OK) return Finish(decision, keys, effect);
    escape = false;
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (headless) return Finish(DRAGDROP_S_CANCEL, keys, effect);  // no user to finish the drag
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return Finish(DRAGDROP_S_CANCEL, keys, effect);
    }
    if (msg.message == WM_MOUSEMOVE) {
      POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      ClientToScreen(msg.hwnd, &screen);
      Move(screen, KeyState());
    } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      escape = true;
    } else if ((msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) && msg.message != WM_KEYDOWN &&
               msg.message != WM_KEYUP && msg.message != WM_CHAR) {
      DispatchMessage(&msg);  // painting and timers go on; input belongs to the drag
    }
  }
}

}  // namespace

extern "C" {

HRESULT OleInitialize(LPVOID) { return tOleInits++ == 0 ? S_OK : S_FALSE; }

void OleUninitialize(void) {
  if (tOleInits > 0) --tOleInits;
}

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
  if (tOleInits == 0) return CO_E_NOTINITIALIZED;
  if (!target) return E_INVALIDARG;
  if (!IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  Registry& reg = Reg();
  std::lock_guard guard(reg.lock);
  for (auto it = reg.targets.begin(); it != reg.targets.end();) {  // windows destroyed without revoking
    if (IsWindow(it->first)) {
      ++it;
      continue;
    }
    it->second->Release();
    it = reg.targets.erase(it);
  }
  if (reg.targets.count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  reg.targets[hwnd] = target;
  return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
  Registry& reg = Reg();
  IDropTarget* target = nullptr;
  {
    std::lock_guard guard(reg.lock);
    auto found = reg.targets.find(hwnd);
    if (found == reg.targets.end()) return IsWindow(hwnd) ? DRAGDROP_E_NOTREGISTERED : DRAGDROP_E_INVALIDHWND;
    target = found->second;
    reg.targets.erase(found);
  }
  target->Release();
  return S_OK;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  if (tOleInits == 0) return CO_E_NOTINITIALIZED;
  data->AddRef();
  source->AddRef();
  HRESULT hr = Drag(data, source, okEffects).Run(effect);
  source->Release();
  data->Release();
  return hr;
}

HRESULT CoLockObjectExternal(IUnknown* object, BOOL lock, BOOL lastUnlockReleases) {
  if (!object) return E_INVALIDARG;
  Registry& reg = Reg();
  std::unique_lock guard(reg.lock);
  if (lock) {
    ++reg.externalLocks[object];
    guard.unlock();
    object->AddRef();
    return S_OK;
  }
  auto found = reg.externalLocks.find(object);
  if (found == reg.externalLocks.end()) return S_OK;
  bool last = --found->second == 0;
  if (last) reg.externalLocks.erase(found);
  guard.unlock();
  if (!last || lastUnlockReleases) object->Release();
  return S_OK;
}

UINT PlatformDropTargetCount(void) {
  std::lock_guard guard(Reg().lock);
  return static_cast<UINT>(Reg().targets.size());
}

UINT PlatformExternalLockCount(void) {
  std::lock_guard guard(Reg().lock);
  return static_cast<UINT>(Reg().externalLocks.size());
}

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  if (medium->pUnkForRelease) static_cast<IUnknown*>(medium->pUnkForRelease)->Release();
  else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) GlobalFree(medium->hGlobal);
  medium->hGlobal = nullptr;
  medium->tymed = 0;
}

}  // extern "C"
