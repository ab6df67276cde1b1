/*
 * Builds a style record from a loaded renderer's descriptors, with each parameter at its default.
 * The effect code yields both the renderer and the style index, and all refusals come before the
 * record is first written, so a false return leaves it as it was.
 */
#include "style_info.h"

#include <cstring>

namespace engine {

// FillStyleRecord copies descriptors as raw bytes, so a layout that drifts apart must stop the
// build.
static_assert(sizeof(PX_PARAMETERDESC) == sizeof(ParameterEntry), "a descriptor fills one style entry");
static_assert(offsetof(PX_PARAMETERDESC, defaultValue) == offsetof(ParameterEntry, defaultValue) &&
              offsetof(PX_PARAMETERDESC, minValue) == offsetof(ParameterEntry, minimum) &&
              offsetof(PX_PARAMETERDESC, maxValue) == offsetof(ParameterEntry, maximum));
static_assert(sizeof(StyleRecord::engine) == sizeof(PX_STYLEDESC::name));

bool FillStyleRecord(RendererHost& host, EffectCode code, StyleRecord& style) {
  Plugin* plugin = host.Find(EffectRenderer(code));
  if (!plugin) return false;
  host.EnsureDescriptors(*plugin);
  const int s = EffectStyle(code);
  if (s >= static_cast<int>(plugin->styles.size())) return false;
  const StyleDescriptors& descriptors = plugin->styles[static_cast<size_t>(s)];
  if (!descriptors.style.name[0]) return false;
  std::memset(&style, 0, sizeof style);
  style.effectCode = code;
  std::memcpy(style.engine, descriptors.style.name, sizeof style.engine);
  style.parameterCount = static_cast<int32_t>(descriptors.parameters.size());
  for (size_t k = 0; k < descriptors.parameters.size(); ++k) {
    ParameterEntry& entry = style.entries[k];
    std::memcpy(&entry, &descriptors.parameters[k], sizeof entry);
    // Set after the copy, which overwrites the whole entry.
    entry.value = entry.defaultValue;
  }
  return true;
}

}  // namespace engine
