#include "doubles.h"

#include "engine/pictor2.h"
#include "scene/page_sync.h"

namespace doubles {

std::vector<std::pair<int, int>>& PageCalls() {
  static std::vector<std::pair<int, int>> calls;
  return calls;
}

std::vector<int>& StyleInfoCalls() {
  static std::vector<int> calls;
  return calls;
}

}  // namespace doubles

void SyncPageFromDesc(int page, int how) { doubles::PageCalls().emplace_back(page, how); }
void RenderPageThumbnail(int page) { doubles::PageCalls().emplace_back(page, doubles::kThumbnail); }

// Fills a style the way the engine does: count, ranges and defaults, values left as they are.
int GetStyleInfo2(EffectCode code, ImageDesc* desc, int) {
  doubles::StyleInfoCalls().push_back(code);
  StyleRecord& style = desc->oSceneDesc.oStyle;
  style.effectCode = code;
  style.parameterCount = doubles::kStyleEntries;
  for (int k = 0; k < StyleRecord::kMaxEntries; ++k) {
    ParameterEntry& entry = style.entries[k];
    entry.defaultValue = k < doubles::kStyleEntries ? doubles::kDefaultBase + k : 0;
    entry.minimum = 0;
    entry.maximum = 1000;
  }
  return 1;
}
