#include "gallery/drop_target.h"

#include <cstring>

#include "gallery/item_drag.h"
#include "platform/system.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "com_object.h"

namespace {

// Wanted effects by the Ctrl and Shift keys; LINK is never granted.
DWORD WantedEffect(DWORD keys) {
  bool control = keys & MK_CONTROL;
  bool shift = keys & MK_SHIFT;
  if (control && shift) return DROPEFFECT_LINK;
  if (control) return DROPEFFECT_COPY;
  if (shift) return DROPEFFECT_MOVE;
  return DROPEFFECT_NONE;
}

// The dropped text moves into a new movable block of the received size.
bool StoreDragText(HGLOBAL received) {
  SIZE_T size = GlobalSize(received);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  if (!copy) return false;
  void* to = GlobalLock(copy);
  const void* from = GlobalLock(received);
  if (to && from && size) std::memcpy(to, from, size);
  else if (to) static_cast<char*>(to)[0] = '\0';
  GlobalUnlock(received);
  GlobalUnlock(copy);
  if (g_hDragText) GlobalFree(g_hDragText);
  g_hDragText = copy;
  return true;
}

}  // namespace

HRESULT CDropTarget::QueryInterface(REFIID iid, void** object) {
  return AnswerInterface<IDropTarget>(this, IID_IDropTarget, iid, object);
}

ULONG CDropTarget::AddRef() { return ++m_refs; }

ULONG CDropTarget::Release() {
  ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

bool CDropTarget::ApplyDropEffect(DWORD keys, DWORD* effect) {
  if (!m_accept) {
    *effect = DROPEFFECT_NONE;
    return false;
  }
  DWORD wanted = WantedEffect(keys);
  if (wanted != DROPEFFECT_NONE) {
    if ((*effect & wanted) && wanted != DROPEFFECT_LINK) {
      *effect = wanted;
      return true;
    }
    *effect = DROPEFFECT_NONE;
    return false;
  }
  for (DWORD offered : {DWORD(DROPEFFECT_MOVE), DWORD(DROPEFFECT_COPY)}) {
    if (*effect & offered) {
      *effect = offered;
      return true;
    }
  }
  *effect = DROPEFFECT_NONE;
  return false;
}

HRESULT CDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL, DWORD* effect) {
  FORMATETC text = TextFormat();
  m_accept = data && data->QueryGetData(&text) == S_OK;
  ApplyDropEffect(keys, effect);
  return S_OK;
}

HRESULT CDropTarget::DragOver(DWORD keys, POINTL, DWORD* effect) {
  ApplyDropEffect(keys, effect);
  return S_OK;
}

HRESULT CDropTarget::DragLeave() {
  m_accept = 0;
  return S_OK;
}

HRESULT CDropTarget::Drop(IDataObject* data, DWORD keys, POINTL, DWORD* effect) {
  HRESULT result = S_OK;
  if (ApplyDropEffect(keys, effect) && data) {
    FORMATETC text = TextFormat();
    STGMEDIUM medium = {};
    result = data->GetData(&text, &medium);
    if (result == S_OK) {
      bool stored = StoreDragText(medium.hGlobal);
      ReleaseStgMedium(&medium);
      if (!stored) {
        result = E_OUTOFMEMORY;
      } else {
        g_dropPending = 1;
        if (CMainFrame* frame = g_pMainFrame) {
          int display = frame->Child(FC_DISPLAY);
          SendMessage(frame->GetChildImageHWND(display), WM_PAINT, 0, 0);
          frame->ApplyDroppedItem();
        }
      }
    }
  }
  m_accept = 0;
  *effect = DROPEFFECT_NONE;
  return result;
}
