/*
 * Loads a style file into a record with usable file references. Only the effect code survives from
 * disk: the engine builds a fresh record for it, and RepointStyleReferences then replaces the file
 * entries with references to this program's path buffers.
 */
#include "effects/style_files.h"

#include <cstring>
#include <memory>
#include <string>

#include "effects/style_commands.h"
#include "effects/style_host.h"
#include "engine/pictor2.h"
#include "platform/files.h"
#include "platform/kernel.h"
#include "scene/path_reference.h"
#include "scene/studio_state.h"

namespace {

void PointEntry(ParameterEntry& entry, int32_t reference) { entry.value = entry.defaultValue = reference; }

}  // namespace

void RepointStyleReferences(StyleRecord* style) {
  const EffectCode code = style->effectCode;
  for (int k = 0; k < StyleRecord::kMaxEntries; ++k) {
    if (!IsStyleFileReference(code, k)) continue;
    if (code == EFFECT_SKETCH_TOON) {
      // Entries 3 to 6 match paths 0 to 3, so entry 5 takes path 2.
      PointEntry(style->entries[k], PathReference(g_sketchTexturePaths[k - 3]));
    } else if (code == EFFECT_BUMP) {
      PointEntry(style->entries[k], PathReference(g_bumpMapPath));
    } else {
      PointEntry(style->entries[k], PathReference(g_reflectionMapPath));
    }
  }
}

int LoadStyleRecord(const char* path, StyleRecord* out) {
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  // A file shorter than the record leaves zeros after its end.
  std::memset(out, 0, sizeof *out);
  DWORD read = 0;
  ReadFile(file, out, sizeof *out, &read, nullptr);
  CloseHandle(file);
  // Of the file only the effect code counts; the engine supplies the rest.
  auto fresh = std::make_unique<ImageDesc>();
  // On refusal the caller gets 0, but out already holds the file's bytes and must not be used.
  if (!GetStyleInfo2(out->effectCode, fresh.get(), 0)) {
    ShowStyleRefusedMessage();
    return 0;
  }
  *out = fresh->oSceneDesc.oStyle;
  // Must follow the copy, which would overwrite the references.
  RepointStyleReferences(out);
  return 1;
}

int StyleCodeOfFile(const char* fileText) {
  const std::string path = std::string(".\\") + fileText;
  StyleRecord style;
  return LoadStyleRecord(path.c_str(), &style) ? style.effectCode : -1;
}
