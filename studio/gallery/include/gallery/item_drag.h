// The drag side of dropping a gallery item on the preview: the item's file path offered as
// CF_TEXT in global memory, copying only.
#pragma once

#include "platform/ole.h"

// The one format the studio offers: CF_TEXT, no target device, content, HGLOBAL.
FORMATETC TextFormat();

class CDropSource : public IDropSource {
 public:
  CDropSource() = default;
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT GiveFeedback(DWORD effect) override;

 protected:
  ~CDropSource() override = default;

 private:
  ULONG m_refs = 1;
};

class CTextDataObject : public IDataObject {
 public:
  static constexpr int kTextSize = 52;
  // The text is a file path of at most kTextSize - 1 characters (see Fits).
  explicit CTextDataObject(const char* text);
  static bool Fits(const char* text);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT QueryGetData(const FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) override;
  HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
  HRESULT DAdvise(const FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override;

 protected:
  ~CTextDataObject() override = default;

 private:
  ULONG m_refs = 1;
  char m_text[kTextSize] = {};
};

// Lives in the task allocator's memory with its array and the target-device copies.
class CFormatEnumerator : public IEnumFORMATETC {
 public:
  // Null when the task allocator is missing or out of memory.
  static CFormatEnumerator* Create(ULONG count, const FORMATETC* formats);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumFORMATETC** out) override;

 private:
  CFormatEnumerator() = default;
  ~CFormatEnumerator() override = default;
  void FreeFormats(IMalloc* malloc);

  ULONG m_refs = 1;
  ULONG m_position = 0;
  ULONG m_count = 0;
  FORMATETC* m_formats = nullptr;
};

// Drags a gallery item's file path, copying only. Returns DoDragDrop's result; a path too
// long for the data object is not dragged (E_INVALIDARG).
HRESULT DragItemPath(const char* path);
