// The object page as the scene code sees it: position, turn and size reach the Object step's
// Advance panel after an open, an undo or a step change.
#include "panels/page_objects.h"
#include "scene/page_setters.h"

namespace {

struct ObjectPage : ObjectPageSetters {
  void SetParameter(int id, int value, int max, int min, int step) override {
    if (g_pAdObject) g_pAdObject->SetParameter(id, value, max, min, step);
  }
};

}  // namespace

void RegisterObjectSetters() {
  static ObjectPage object;
  g_pageSetters.object = &object;
}
