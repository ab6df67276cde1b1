// Loading a record from a file must not bring its stored pointer slots into the live
// record: those handles belonged to another run. Every loader calls KeepLiveSlots on the
// loaded bytes before they replace the live record.
#pragma once

#include <initializer_list>

#include "records/image_desc.h"

// Puts the live record's pointer slots into `loaded`: the output buffers, the frame-cache
// slots of the output part, every mesh-slot array header, the composer's clip names, the
// web page's image names, and the file references of the style. A style's file references
// keep the live values only when the live style has the same effect code (the studio
// re-points them after a load); otherwise they are emptied.
inline void KeepLiveSlots(ImageDesc* loaded, const ImageDesc* live) {
  SceneDesc& scene = loaded->oSceneDesc;
  scene.pOutBuffer = live->oSceneDesc.pOutBuffer;
  scene.pOutBuffer2 = live->oSceneDesc.pOutBuffer2;

  OutputDesc& output = loaded->oOutputDesc;
  output.pInRange = live->oOutputDesc.pInRange;
  output.pCachedFrames = live->oOutputDesc.pCachedFrames;

  for (int i = 0; i < TextMeshRequest::kSlotsPerArray; ++i) {
    for (auto slots : {&TextMeshRequest::shadedSlots, &TextMeshRequest::weldedSlots}) {
      MeshSlot& slot = (loaded->oTextMesh.*slots)[i];
      const MeshSlot& keep = (live->oTextMesh.*slots)[i];
      slot.vertices = keep.vertices;
      slot.normals = keep.normals;
      slot.faces = keep.faces;
    }
  }
  for (int i = 0; i < ComposerDesc::kMaxClips; ++i) {
    loaded->oComposerDesc.pszClipFile[i] = live->oComposerDesc.pszClipFile[i];
  }
  for (int i = 0; i < _WEBPAGEDESC::kMaxImages; ++i) {
    loaded->oWebPage.pszImageName[i] = live->oWebPage.pszImageName[i];
  }

  StyleRecord& style = scene.oStyle;
  const StyleRecord& liveStyle = live->oSceneDesc.oStyle;
  const bool sameStyle = style.effectCode == liveStyle.effectCode;
  for (int k = 0; k < StyleRecord::kMaxEntries; ++k) {
    if (!IsStyleFileReference(style.effectCode, k)) continue;
    style.entries[k].value = sameStyle ? liveStyle.entries[k].value : 0;
    style.entries[k].defaultValue = sameStyle ? liveStyle.entries[k].defaultValue : 0;
  }
}
