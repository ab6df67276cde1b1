#include <cstring>
#include <new>

#include "gallery/item_drag.h"
#include "com_object.h"

namespace {

// A copy of a target-device record in task memory, sized by its own size field.
DVTARGETDEVICE* CopyTargetDevice(IMalloc* malloc, const DVTARGETDEVICE* device) {
  if (!device) return nullptr;
  auto* copy = static_cast<DVTARGETDEVICE*>(malloc->Alloc(device->tdSize));
  if (copy) std::memcpy(copy, device, device->tdSize);
  return copy;
}

}  // namespace

CFormatEnumerator* CFormatEnumerator::Create(ULONG count, const FORMATETC* formats) {
  IMalloc* malloc = nullptr;
  if (CoGetMalloc(MEMCTX_TASK, &malloc) != S_OK || !malloc) return nullptr;
  CFormatEnumerator* made = nullptr;
  if (void* place = malloc->Alloc(sizeof(CFormatEnumerator))) {
    made = new (place) CFormatEnumerator;
    made->m_formats = static_cast<FORMATETC*>(malloc->Alloc(sizeof(FORMATETC) * (count ? count : 1)));
    bool complete = made->m_formats != nullptr;
    for (ULONG i = 0; complete && i < count; ++i) {
      made->m_formats[i] = formats[i];
      made->m_formats[i].ptd = CopyTargetDevice(malloc, formats[i].ptd);
      made->m_count = i + 1;
      complete = !formats[i].ptd || made->m_formats[i].ptd;
    }
    if (!complete) {
      made->FreeFormats(malloc);
      made->~CFormatEnumerator();
      malloc->Free(place);
      made = nullptr;
    }
  }
  malloc->Release();
  return made;
}

void CFormatEnumerator::FreeFormats(IMalloc* malloc) {
  if (!m_formats) return;
  for (ULONG i = 0; i < m_count; ++i) malloc->Free(m_formats[i].ptd);
  malloc->Free(m_formats);
  m_formats = nullptr;
}

HRESULT CFormatEnumerator::QueryInterface(REFIID iid, void** object) {
  return AnswerInterface<IEnumFORMATETC>(this, IID_IEnumFORMATETC, iid, object);
}

ULONG CFormatEnumerator::AddRef() { return ++m_refs; }

ULONG CFormatEnumerator::Release() {
  ULONG left = --m_refs;
  if (left) return left;
  IMalloc* malloc = nullptr;
  if (CoGetMalloc(MEMCTX_TASK, &malloc) == S_OK) {
    FreeFormats(malloc);
    this->~CFormatEnumerator();
    malloc->Free(this);
    malloc->Release();
  }
  return 0;
}

HRESULT CFormatEnumerator::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
  if (!formats) return E_INVALIDARG;
  ULONG copied = 0;
  while (copied < count && m_position + copied < m_count) {
    formats[copied] = m_formats[m_position + copied];
    ++copied;
  }
  m_position += copied;
  if (fetched) *fetched = copied;
  return copied == count ? S_OK : S_FALSE;
}

HRESULT CFormatEnumerator::Skip(ULONG count) {
  ULONG left = m_count - m_position;
  ULONG moved = count < left ? count : left;
  m_position += moved;
  return moved == count ? S_OK : S_FALSE;
}

HRESULT CFormatEnumerator::Reset() {
  m_position = 0;
  return S_OK;
}

HRESULT CFormatEnumerator::Clone(IEnumFORMATETC** out) {
  if (!out) return E_INVALIDARG;
  CFormatEnumerator* copy = Create(m_count, m_formats);
  *out = copy;
  if (!copy) return E_OUTOFMEMORY;
  copy->m_position = m_position;
  return S_OK;
}
