// The library's two exports and the per-character loop.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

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

// A character's mesh depends on nothing but its code within one request, so a character
// that comes again later in the line keeps a copy of its mesh for its repeats.
struct KeptMesh {
  uint32_t code = 0;
  bool internalError = false;
  GlyphContext context;
};

class KeptMeshes {
 public:
  void Clear() { used_ = 0; }
  const KeptMesh* Find(uint32_t code) const {
    for (size_t i = 0; i < used_; ++i) {
      if (kept_[i].code == code) return &kept_[i];
    }
    return nullptr;
  }
  // A mesh that cannot be copied is simply built again.
  void Keep(uint32_t code, const GlyphContext& context, bool internalError) {
    try {
      if (used_ == kept_.size()) kept_.emplace_back();
      KeptMesh& kept = kept_[used_];
      kept.code = code;
      kept.internalError = internalError;
      kept.context.advanceA = context.advanceA;
      kept.context.advanceB = context.advanceB;
      kept.context.advanceC = context.advanceC;
      kept.context.vertices = context.vertices;
      kept.context.normals = context.normals;
      kept.context.faces = context.faces;
      ++used_;
    } catch (const std::bad_alloc&) {
    }
  }

 private:
  // Entries past used_ keep their arrays' capacity for the next line.
  std::vector<KeptMesh> kept_;
  size_t used_ = 0;
};

KeptMeshes g_kept;

void GenerateLine(TextMeshRequest& request) {
  unsigned char text[256] = {};
  const size_t length = strnlen(request.text, sizeof request.text);
  std::memcpy(text, request.text, length);
  if (length == 0) {
    g_lastError = TEXTMESH_ERR_EMPTY;
    return;
  }
  // The record holds 30 characters; the rest of a longer line is left out.
  uint32_t codes[TextMeshRequest::kMaxCharacters];
  int count = 0;
  for (int index = 0; index < static_cast<int>(length) && count < TextMeshRequest::kMaxCharacters;)
    codes[count++] = NextCharacter(text, static_cast<int>(length), index, request.charset);
  g_kept.Clear();
  float penX = 0;
  for (int i = 0; i < count; ++i) {
    const uint32_t code = codes[i];
    const GlyphContext* context = &g_generator.context();
    bool internalError = false;
    if (const KeptMesh* kept = g_kept.Find(code)) {
      context = &kept->context;
      internalError = kept->internalError;
    } else {
      g_generator.Reset();
      ApplyRequest(g_generator.settings(), request, code);
      g_generator.Run(&internalError);
      if (std::find(codes + i + 1, codes + count, code) != codes + count) g_kept.Keep(code, *context, internalError);
    }
    if (internalError) g_lastError = TEXTMESH_ERR_TRIANGULATION;
    FillCharacterSlots(request, *context, penX);
    penX += context->advanceA + context->advanceB + context->advanceC;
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
