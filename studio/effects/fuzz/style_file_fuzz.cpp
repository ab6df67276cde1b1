// libFuzzer: a style file of any bytes gives either the engine's record for its effect code,
// file references pointing at the studio's path buffers, or a refusal that shows the message
// once and leaves nothing half taken.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "effects/style_files.h"
#include "effects/style_host.h"
#include "engine/pictor2.h"
#include "fuzzsupport/scratch_folder.h"
#include "records/image_desc.h"
#include "scene/path_reference.h"
#include "scene/studio_state.h"

namespace {

int g_refusedMessages = 0;

// The styles this engine knows: every one with file references, and two without.
constexpr EffectCode kKnownCodes[] = {EFFECT_QUICK_PREVIEW, EFFECT_SKETCH_TOON, EFFECT_PHONG, EFFECT_GOLD,
                                      EFFECT_SILVER,        EFFECT_COPPER,      EFFECT_BUMP};

bool Known(EffectCode code) {
  for (EffectCode known : kKnownCodes)
    if (known == code) return true;
  return false;
}

// The engine's record for a known code: every entry's value and default distinct and tied to the code.
StyleRecord EngineRecord(EffectCode code) {
  StyleRecord style;
  std::memset(&style, 0, sizeof style);
  style.effectCode = code;
  style.parameterCount = StyleRecord::kMaxEntries;
  for (int k = 0; k < StyleRecord::kMaxEntries; ++k) {
    style.entries[k].value = style.entries[k].defaultValue = code ^ (k + 1) * 0x01010101;
    style.entries[k].maximum = k;
  }
  return style;
}

}  // namespace

int GetStyleInfo2(EffectCode code, ImageDesc* desc, int mode) {
  if (!desc || mode != 0 || !Known(code)) return 0;
  desc->oSceneDesc.oStyle = EngineRecord(code);
  return 1;
}

void ShowStyleRefusedMessage() { ++g_refusedMessages; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::EmptyScratchFolder();
  fuzzsupport::WriteScratchFile("input.sty", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string path = (fuzzsupport::ScratchFolder() / "input.sty").string();

  EffectCode code = 0;
  std::memcpy(&code, data, size < sizeof code ? size : sizeof code);
  StyleRecord out;
  std::memset(&out, 0x5a, sizeof out);
  g_refusedMessages = 0;
  const int loaded = LoadStyleRecord(path.c_str(), &out);
  if (loaded != (Known(code) ? 1 : 0)) __builtin_trap();
  if (g_refusedMessages != (loaded ? 0 : 1)) __builtin_trap();
  if (!loaded) return 0;

  StyleRecord expected = EngineRecord(code);
  for (int k = 0; k < StyleRecord::kMaxEntries; ++k) {
    if (!IsStyleFileReference(code, k)) continue;
    int32_t reference = code == EFFECT_SKETCH_TOON ? PathReference(g_sketchTexturePaths[k - 3])
                        : code == EFFECT_BUMP      ? PathReference(g_bumpMapPath)
                                                   : PathReference(g_reflectionMapPath);
    expected.entries[k].value = expected.entries[k].defaultValue = reference;
  }
  if (std::memcmp(&out, &expected, sizeof out) != 0) __builtin_trap();
  return 0;
}
