// Text models: the engine's own request to glyphmesh, the rebuild key, and the model made
// from the slots (a node per character; part 1 the caps, part 2 bevel and walls).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model.h"
#include "records/text_mesh_request.h"

namespace engine {

// Bytes of a text request that decide its geometry: the charset and everything from the
// text to the bevel width.
std::vector<uint8_t> TextKeyBytes(const TextMeshRequest& request);

// Copies the geometry settings of `from` into the engine's request, cut and clamped: the
// text after 30 characters (whole double-byte characters), smoothness, profile, depth and
// bevel into their ranges, NaN to defaults, the face name terminated. Returns true when the
// text was cut.
bool PrepareTextRequest(const TextMeshRequest& from, TextMeshRequest& to);

class TextModelBuilder {
 public:
  TextModelBuilder();
  ~TextModelBuilder();

  // Binds glyphmesh.so by name; false when it is missing.
  bool Load();
  void Unload();
  bool loaded() const { return generate_ != nullptr; }

  // Builds the model of `record`'s text in the shape of `textTemplate` (its materials, its
  // tracks, its lattice). An empty text gives a model without meshes. false when glyphmesh
  // is not loaded.
  bool Build(const TextMeshRequest& record, const Model& textTemplate, Model& out);

 private:
  void* module_ = nullptr;
  int (*generate_)(TextMeshRequest*) = nullptr;
  std::unique_ptr<TextMeshRequest> request_;
};

}  // namespace engine
