// The QueryInterface answer the gallery's COM objects share: IUnknown and their own
// interface, with a reference added; E_NOINTERFACE and null for everything else.
#pragma once

#include "platform/ole.h"

template <class Interface>
HRESULT AnswerInterface(Interface* self, REFIID own, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, own)) {
    *object = self;
    self->AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}
