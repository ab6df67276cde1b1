/*
 * Prepares a model for saving and writes it out in one go. ExportedModel copies the source, gives
 * each mesh the material that ShownMaterial picks under the record, and puts a normalising root
 * above the source nodes. That root moves every source node one index on, so parents and node
 * tracks are shifted to match. WriteSceneFile serialises the result in memory before it touches
 * the target path.
 */
#include "scene_export.h"

#include <cstring>
#include <map>
#include <string>

#include "engine_log.h"
#include "file_bytes.h"
#include "materials.h"
#include "scx_format.h"

namespace engine {
namespace {

enum : uint8_t { TARGET_NODE = 0 };

// The material a mesh part shows under the record, with the part it belongs to.
ModelMaterial ShownMaterial(const Model& model, const ModelMesh& mesh, const ImageDesc& desc) {
  const bool ownColours = (model.animTypes & 4) != 0;
  ModelMaterial shown;
  switch (MaterialFor(desc, mesh.part, false, ownColours)) {
    case MaterialSource::Scene:
      shown.record = SceneMaterial(desc.oSceneDesc, static_cast<int32_t>(mesh.part));
      shown.name = "scene";
      break;
    case MaterialSource::PartMaterial:
      shown.record = desc.oMaterial;
      SanitiseMaterial(shown.record);
      shown.name = "applied";
      break;
    case MaterialSource::Own:
      // A model without materials can still have meshes with index 0, so an index past the list
      // gets a neutral material.
      if (mesh.material < model.materials.size()) {
        shown = model.materials[mesh.material];
      } else {
        shown.record = NeutralMaterial(mesh.part);
        shown.name = "neutral";
      }
      SanitiseMaterial(shown.record);
      break;
  }
  // Set in each case, so face and sides records that are otherwise equal still differ.
  shown.record.iTarget = static_cast<int32_t>(mesh.part);
  return shown;
}

}  // namespace

Model ExportedModel(const PreparedModel& prepared, const ImageDesc& desc) {
  const Model& source = prepared.model;
  Model out;
  out.frameCount = source.frameCount;
  out.animTypes = source.animTypes;
  out.kind = SCX_KIND_OBJECT;
  out.lights = source.lights;
  out.lattice = source.lattice;
  out.image = source.image;
  out.meshes = source.meshes;

  // One entry per distinct material shown, in the order of the meshes.
  std::map<std::string, uint32_t> index;
  for (ModelMesh& mesh : out.meshes) {
    const ModelMaterial shown = ShownMaterial(source, mesh, desc);
    // The key is the record's bytes without the name: meshes with equal records share one entry,
    // under the name met first.
    const std::string key(reinterpret_cast<const char*>(&shown.record), sizeof shown.record);
    auto found = index.find(key);
    if (found == index.end()) {
      found = index.emplace(key, static_cast<uint32_t>(out.materials.size())).first;
      out.materials.push_back(shown);
    }
    mesh.material = found->second;
  }

  // A root node that holds the normalisation; the file's own nodes keep their transforms
  // and tracks, one index further on.
  const Box box = RestBox(source, prepared.nodeMatrices);
  ModelNode root;
  root.name = "normalised";
  if (!box.Empty()) {
    // A box from (0,0,0) to (4,2,2) gives scale 0.25 and position (-0.5,-0.25,-0.25), so x runs
    // from -0.5 to 0.5. A box with no extent keeps scale 1 rather than divide by zero.
    const double side = box.LongestSide();
    const double scale = side > 1e-12 ? 1.0 / side : 1.0;
    const Vec3 centre = box.Centre();
    for (float& s : root.scale) s = static_cast<float>(scale);
    root.position[0] = static_cast<float>(-centre.x * scale);
    root.position[1] = static_cast<float>(-centre.y * scale);
    root.position[2] = static_cast<float>(-centre.z * scale);
  }
  out.nodes.push_back(root);
  for (ModelNode node : source.nodes) {
    // Parent -1 becomes the new root 0, and parent 2 becomes 3. Parents still come before their
    // children, which the reader demands.
    node.parent = node.parent < 0 ? 0 : node.parent + 1;
    out.nodes.push_back(node);
  }
  out.tracks = source.tracks;
  for (ModelTrack& track : out.tracks) {
    if (track.target == TARGET_NODE) ++track.index;
  }
  return out;
}

long WriteSceneFile(const PreparedModel* prepared, const ImageDesc& desc, const char* path) {
  if (!prepared || prepared->model.TriangleCount() == 0) {
    EngineLog("the scene has no model to write to %s", path);
    return -1;
  }
  const std::vector<uint8_t> bytes = WriteScx(ExportedModel(*prepared, desc));
  if (!WriteFileReplacing(path, bytes.data(), bytes.size())) {
    EngineLog("the scene cannot be written to %s", path);
    return -1;
  }
  return static_cast<long>(bytes.size());
}

}  // namespace engine
