#include <strings.h>

#include <cstring>
#include <string_view>

#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"

namespace {

bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (strncasecmp(text.data() + i, part.data(), part.size()) == 0) return true;
  }
  return false;
}

struct KindRule {
  const char* marker;
  int kind;
};

// Text kinds: the more specific markers first; every one contains ".\textanim\text".
constexpr KindRule kTextKinds[] = {
    {".\\textanim\\textc_", MODEL_COLOR_TEXT_ANIMATION},
    {".\\textanim\\textw_still", MODEL_STILL_TEXT},
    {".\\textanim\\text", MODEL_TEXT_ANIMATION},
};
constexpr char kFlatImageMarker[] = ".\\system\\2d-image";

int KindOf(std::string_view text) {
  for (const KindRule& rule : kTextKinds) {
    if (ContainsNoCase(text, rule.marker)) return rule.kind;
  }
  return ContainsNoCase(text, kFlatImageMarker) ? MODEL_FLAT_IMAGE : MODEL_OBJECT;
}

}  // namespace

int GetModelKind(const char* path) { return KindOf(path ? path : ""); }

// A path loaded from a file need not be terminated inside its buffer.
void SetModelKindFromDesc(const ImageDesc* d) {
  const char* path = d->oSceneDesc.szModelPath;
  g_modelKind = KindOf(std::string_view(path, strnlen(path, sizeof(d->oSceneDesc.szModelPath))));
}

bool IsObjectModel() { return g_modelKind != MODEL_FLAT_IMAGE && !(g_modelKind & MODEL_TEXT_BIT); }
