// The preview's OLE drop target: gallery items dragged as text onto "#Display".
#pragma once

#include "platform/ole.h"

class CDropTarget : public IDropTarget {
 public:
  CDropTarget() = default;
  CDropTarget(const CDropTarget&) = delete;
  CDropTarget& operator=(const CDropTarget&) = delete;

  // Answers IUnknown and IDropTarget.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  // Deletes the target when the count reaches 0.
  ULONG Release() override;
  HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT DragOver(DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT DragLeave() override;
  // Text offered by the data goes to g_hDragText; the main frame applies the dropped item.
  HRESULT Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

  // Narrows *effect (what the source allows) to what the keys ask for; false refuses the drop.
  virtual bool ApplyDropEffect(DWORD keys, DWORD* effect);

 protected:
  ~CDropTarget() override = default;

 private:
  ULONG m_refs = 1;
  int m_accept = 0;
};
