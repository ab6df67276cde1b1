#include "gallery/item_drag.h"
#include "shell/messages.h"

HRESULT DragItemPath(const char* path) {
  // A cut path would name another file; such an item is not dragged.
  if (!CTextDataObject::Fits(path)) {
    DebugTrace("item path too long to drag: %s", path ? path : "");
    return E_INVALIDARG;
  }
  auto* source = new CDropSource;
  source->AddRef();
  auto* data = new CTextDataObject(path);
  DWORD effect = DROPEFFECT_NONE;
  HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
  data->Release();
  source->Release();
  source->Release();
  return result;
}
