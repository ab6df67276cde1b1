// The library's two exports and the per-character loop.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "character_walk.h"
#include "glyph_generator.h"
#include "glyphmesh/glyphmesh.h"
#include "grow_array_ops.h"
#include "records/text_mesh_request.h"
#include "slot_filler.h"

namespace glyphmesh {
namespace {

constexpr int kBoldWeight = 900;
constexpr int kThinWeight = 100;

int g_lastError = TEXTMESH_OK;
GlyphGenerator g_generator;

void ApplyRequest(GlyphSettings& s, const TextMeshRequest& request, uint32_t code) {
  s.profileStyle = request.profileStyle;
  s.charCode = static_cast<int32_t>(code);
  s.fontWidth = 0.0f;
  s.size = static_cast<float>(std::clamp(request.size, kMinTextSize, kMaxTextSize));
  s.depth = request.depth;
  s.bevelWidth = request.bevelWidth;
  s.weight = (request.styleFlags & TEXT_STYLE_BOLD) ? kBoldWeight : kThinWeight;
  s.italic = request.styleFlags & TEXT_STYLE_ITALIC;
  s.underline = request.styleFlags & TEXT_STYLE_UNDERLINE;
  s.charset = request.charset;
  char face[sizeof request.faceName + 1] = {};
  std::memcpy(face, request.faceName, sizeof request.faceName);
  s.SetFaceName(face);
  s.smoothness = std::clamp(request.smoothness, 0, kMaxSmoothness);
}

void ClearSlots(TextMeshRequest& request) {
  for (MeshSlot* slots : {request.shadedSlots, request.weldedSlots}) {
    for (int i = 0; i < TextMeshRequest::kSlotsPerArray; ++i) {
      GrowArrayClear(slots[i].faces);
      GrowArrayClear(slots[i].vertices);
      GrowArrayClear(slots[i].normals);
    }
  }
}

void GenerateLine(TextMeshRequest& request) {
  unsigned char text[256] = {};
  const size_t length = strnlen(request.text, sizeof request.text);
  std::memcpy(text, request.text, length);
  if (length == 0) {
    g_lastError = TEXTMESH_ERR_EMPTY;
    return;
  }
  float penX = 0;
  int index = 0;
  // The record holds 30 characters; the rest of a longer line is left out.
  while (index < static_cast<int>(length) && request.charCount < TextMeshRequest::kMaxCharacters) {
    const uint32_t code = NextCharacter(text, static_cast<int>(length), index, request.charset);
    g_generator.Reset();
    ApplyRequest(g_generator.settings(), request, code);
    bool internalError = false;
    g_generator.Run(&internalError);
    if (internalError) g_lastError = TEXTMESH_ERR_TRIANGULATION;
    FillCharacterSlots(request, g_generator.context(), penX);
    const GlyphContext& context = g_generator.context();
    penX += context.advanceA + context.advanceB + context.advanceC;
  }
  CentreLine(request);
}

}  // namespace
}  // namespace glyphmesh

extern "C" int GlyphmeshGenerate(TextMeshRequest* request) {
  using namespace glyphmesh;
  if (!request || request->kind != TEXTMESH_KIND_MESH) {
    g_lastError = TEXTMESH_ERR_KIND;
    return TEXTMESH_ERR_KIND;
  }
  request->charCount = 0;
  ClearSlots(*request);
  if (!std::isfinite(request->depth) || !std::isfinite(request->bevelWidth)) {
    g_lastError = TEXTMESH_ERR_SETTINGS;
    return 1;
  }
  try {
    GenerateLine(*request);
  } catch (...) {
    // Filling the slots ran out of memory: what was built stays, the call reports the failure.
    g_lastError = TEXTMESH_ERR_TRIANGULATION;
  }
  g_generator.Release();
  return 1;
}

extern "C" int GlyphmeshGetLastError(void) { return glyphmesh::g_lastError; }
