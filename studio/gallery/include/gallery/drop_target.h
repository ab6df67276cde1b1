// The preview's OLE drop target: gallery items dragged as text onto "#Display".
#pragma once

#include "platform/ole.h"

class CDropTarget : public IDropTarget {
 public:
  CDropTarget();
  ~CDropTarget() override;
  // Answers IUnknown and IDropTarget.
  HRESULT QueryInterface(const char* interfaceName, void** object);
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT DragOver(DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT DragLeave() override;
  // Text offered by the data goes to g_hDragText; the main frame applies the dropped item.
  HRESULT Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
};

// A new drop target with reference count 1, or null while drops are not built.
CDropTarget* CreateDropTarget();
