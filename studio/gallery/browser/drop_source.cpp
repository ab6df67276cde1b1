#include "gallery/item_drag.h"
#include "platform/windowing.h"
#include "com_object.h"

HRESULT CDropSource::QueryInterface(REFIID iid, void** object) {
  return AnswerInterface<IDropSource>(this, IID_IDropSource, iid, object);
}

ULONG CDropSource::AddRef() { return ++m_refs; }

ULONG CDropSource::Release() {
  ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

HRESULT CDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  if (escapePressed) return DRAGDROP_S_CANCEL;
  if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
  return S_OK;
}

HRESULT CDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }
