/*
 * Stands in for the engine, the page sync and the main window by recording calls in one static
 * Host and answering from fields a test has set there. Inputs such as selectedEntry are filled
 * before the tested call and the logs are read after it. The Host outlives a single test, so
 * ResetHost has to run in between or old records stay in the logs.
 */
#include "doubles.h"

#include <bit>

#include "effects/style_host.h"
#include "engine/pictor2.h"
#include "scene/page_sync.h"

namespace fx {

Host& host() {
  static Host h;
  return h;
}
void ResetHost() { host() = Host{}; }

float Low(int k) { return 0.1f * static_cast<float>(k + 1); }
float High(int k) { return 2.7f + 1.3f * static_cast<float>(k); }
int32_t Default(int k) { return 7000 + k; }

}  // namespace fx

int SelectedEffectEntry() { return fx::host().selectedEntry; }
void ShowSketchPreviewIfOpen(const char* path) { fx::host().previews.emplace_back(path); }
void ShowChosenBumpImage(const char* path) { fx::host().bumpImages.emplace_back(path); }
int ChooseBumpImageFile(char* path, int size) {
  const std::string& chosen = fx::host().chosenFile;
  // The terminator needs a byte too: with size 128 a path of 127 characters fits, while 128
  // characters give 0 and leave the buffer untouched.
  if (chosen.empty() || chosen.size() >= static_cast<size_t>(size)) return 0;
  chosen.copy(path, chosen.size());
  path[chosen.size()] = '\0';
  return 1;
}
void ShowStyleRefusedMessage() { ++fx::host().refusedMessages; }
int GetGalleryItemCount(int) { return fx::host().galleryItems; }

void SyncPageFromDesc(int page, int how) { fx::host().pageSyncs.emplace_back(page, how); }
void RenderPageThumbnail(int) {}

int GetStyleInfo2(EffectCode code, ImageDesc* desc, int) {
  fx::host().styleInfoCodes.push_back(code);
  if (code == fx::kRefusedCode || code == 0) return 0;
  StyleRecord& style = desc->oSceneDesc.oStyle;
  style.effectCode = code;
  style.parameterCount = fx::kEntries;
  for (int k = 0; k < StyleRecord::kMaxEntries; ++k) {
    ParameterEntry& entry = style.entries[k];
    entry.defaultValue = k < fx::kEntries ? fx::Default(k) : 0;
    entry.minimum = std::bit_cast<int32_t>(fx::Low(k));
    entry.maximum = std::bit_cast<int32_t>(fx::High(k));
  }
  return 1;
}
