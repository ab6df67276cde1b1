// Whether the last render can serve the next output: the parts of the scene that change
// the picture, compared with those seen by the last check.
#include <cstring>
#include <memory>

#include "scene/render_preview.h"
#include "scene/scene_globals.h"

int OutputPreviewChanged() {
  auto scratch = std::make_unique<ImageDesc>(m_oImageDesc);
  ApplyCustomSize(scratch.get(), 0);
  const ImageDesc& last = g_outputCheckDesc;
  bool same = !std::memcmp(&scratch->oSceneDesc, &last.oSceneDesc, sizeof(SceneDesc)) &&
              !std::memcmp(&scratch->oMaterial, &last.oMaterial, sizeof(MaterialRecord)) &&
              !std::memcmp(&scratch->oTextMesh, &last.oTextMesh, sizeof(TextMeshRequest)) &&
              !std::memcmp(&scratch->oAnmDesc, &last.oAnmDesc, sizeof(AnmDesc)) &&
              !std::memcmp(&scratch->oOutputDesc, &last.oOutputDesc, sizeof(OutputDesc));
  if (same) return 0;
  g_outputCheckDesc = *scratch;
  return 1;
}

void MarkOutputChange(ImageDesc* d) {
  int changed = OutputPreviewChanged();
  if ((changed && g_customSizeMode) || !g_renderValid) {
    d->oOutputDesc.iOutputFlags |= 0x1;
    g_renderValid = 1;
  } else {
    d->oOutputDesc.iOutputFlags |= 0x100;
  }
}
