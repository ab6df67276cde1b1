#include <cstring>

#include "gallery/item_drag.h"
#include "platform/clipboard.h"
#include "platform/system.h"
#include "com_object.h"

FORMATETC TextFormat() { return FORMATETC{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

namespace {

bool IsText(const FORMATETC* format) {
  return format && format->cfFormat == CF_TEXT && format->dwAspect == DVASPECT_CONTENT;
}

}  // namespace

CTextDataObject::CTextDataObject(const char* text) {
  if (Fits(text)) std::strcpy(m_text, text);
}

bool CTextDataObject::Fits(const char* text) { return text && std::strlen(text) < kTextSize; }

HRESULT CTextDataObject::QueryInterface(REFIID iid, void** object) {
  return AnswerInterface<IDataObject>(this, IID_IDataObject, iid, object);
}

ULONG CTextDataObject::AddRef() { return ++m_refs; }

ULONG CTextDataObject::Release() {
  ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

HRESULT CTextDataObject::GetData(const FORMATETC* format, STGMEDIUM* medium) {
  if (!medium) return E_INVALIDARG;
  *medium = STGMEDIUM{};
  if (!IsText(format) || format->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
  HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT, kTextSize);
  if (!block) return E_OUTOFMEMORY;
  std::memcpy(GlobalLock(block), m_text, kTextSize);
  GlobalUnlock(block);
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = block;
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT CTextDataObject::GetDataHere(const FORMATETC*, STGMEDIUM*) { return DV_E_FORMATETC; }

HRESULT CTextDataObject::QueryGetData(const FORMATETC* format) {
  return IsText(format) && (format->tymed & TYMED_HGLOBAL) ? S_OK : S_FALSE;
}

HRESULT CTextDataObject::GetCanonicalFormatEtc(const FORMATETC*, FORMATETC* out) {
  if (out) out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT CTextDataObject::SetData(const FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT CTextDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (direction == DATADIR_SET) return E_NOTIMPL;
  if (direction != DATADIR_GET) return E_INVALIDARG;
  FORMATETC text = TextFormat();
  *out = CFormatEnumerator::Create(1, &text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT CTextDataObject::DAdvise(const FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT CTextDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT CTextDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }
