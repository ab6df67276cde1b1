/*
 * Serialises a model into one growing byte buffer: a 16-byte header, then the chunks. Sizes and
 * the chunk count are unknown when their place is reached, so zeros go in first and are
 * overwritten later. Each Begin needs its End before the next Begin, because only one size
 * position is remembered. Field order and widths must match the reader's parsers.
 */
#include <algorithm>
#include <cstring>

#include "scx_format.h"

namespace engine {
namespace {

class Writer {
 public:
  // Copies the value's bytes as they lie in memory, whole arrays included, so a three-float pivot
  // takes 12 bytes. The argument's type fixes the width in the file, hence the casts at the calls.
  template <typename T>
  void Put(const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out_.insert(out_.end(), bytes, bytes + sizeof(T));
  }
  void Raw(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
  }
  void Name(const std::string& name) {
    char buffer[kScxNameSize] = {};
    // Keeps at most 31 bytes, so a zero always ends the name; longer names are cut.
    std::memcpy(buffer, name.data(), std::min(name.size(), kScxNameSize - 1));
    Raw(buffer, sizeof buffer);
  }
  template <typename T>
  void Array(const std::vector<T>& values) {
    Raw(values.data(), values.size() * sizeof(T));
  }
  void Begin(const char tag[4]) {
    Raw(tag, 4);
    // Kept as an index, since a pointer would go stale when the buffer grows.
    sizeAt_ = out_.size();
    Put<uint32_t>(0);
    ++chunks_;
  }
  void End() {
    // Leaves out the tag, the size field and the padding: a 10-byte payload is stored as 10 and
    // followed by two zeros.
    const auto size = static_cast<uint32_t>(out_.size() - sizeAt_ - 4);
    std::memcpy(out_.data() + sizeAt_, &size, 4);
    while (out_.size() % 4) out_.push_back(0);
  }
  std::vector<uint8_t>& bytes() { return out_; }
  uint32_t chunks() const { return chunks_; }

 private:
  std::vector<uint8_t> out_;
  size_t sizeAt_ = 0;
  uint32_t chunks_ = 0;
};

}  // namespace

std::vector<uint8_t> WriteScx(const Model& model) {
  Writer w;
  w.Raw(kScxMagic, 4);
  w.Put(kScxVersion);
  w.Put<uint32_t>(0);  // chunk count, filled in below
  w.Put<uint32_t>(0);

  w.Begin("HEAD");
  w.Put(model.frameCount);
  w.Put(model.animTypes);
  w.Put(model.kind);
  // Two reserved words that the reader skips.
  w.Put<uint32_t>(0);
  w.Put<uint32_t>(0);
  w.End();

  if (!model.materials.empty()) {
    w.Begin("MATL");
    w.Put(static_cast<uint32_t>(model.materials.size()));
    for (const ModelMaterial& material : model.materials) {
      w.Put(material.record);
      w.Name(material.name);
    }
    w.End();
  }
  // One chunk per mesh; their order gives the indices that nodes and the image object use.
  for (const ModelMesh& mesh : model.meshes) {
    w.Begin("MESH");
    w.Name(mesh.name);
    w.Put(mesh.material);
    w.Put(mesh.part);
    // Tells the reader which optional arrays follow, so it has to agree with the two conditions
    // below.
    const uint32_t flags = (mesh.normals.empty() ? 0u : 1u) | (mesh.uvs.empty() ? 0u : 2u);
    w.Put(flags);
    w.Put(static_cast<uint32_t>(mesh.VertexCount()));
    w.Array(mesh.positions);
    if (flags & 1) w.Array(mesh.normals);
    if (flags & 2) w.Array(mesh.uvs);
    w.Put(static_cast<uint32_t>(mesh.indices.size() / 3));
    w.Array(mesh.indices);
    w.End();
  }
  // Written even when empty, or the reader would add a default root to a model with meshes but no
  // nodes.
  w.Begin("NODE");
  w.Put(static_cast<uint32_t>(model.nodes.size()));
  for (const ModelNode& node : model.nodes) {
    w.Name(node.name);
    w.Put(node.parent);
    w.Put(static_cast<uint32_t>(node.meshes.size()));
    w.Array(node.meshes);
    w.Put(node.pivot);
    w.Put(node.position);
    w.Put(node.rotationDeg);
    w.Put(node.scale);
  }
  w.End();
  if (!model.tracks.empty()) {
    w.Begin("TRAK");
    w.Put(static_cast<uint32_t>(model.tracks.size()));
    for (const ModelTrack& track : model.tracks) {
      w.Put(track.target);
      w.Put(track.channel);
      w.Put(track.index);
      w.Put(track.interpolation);
      w.Put(track.components);
      // Undoes the reader's product: 20 floats with 3 components are 5 keys.
      w.Put(static_cast<uint16_t>(track.keys.size() / (1 + track.components)));
      w.Array(track.keys);
    }
    w.End();
  }
  if (!model.lights.empty()) {
    w.Begin("LITE");
    // Stops at the limit above which the reader refuses the chunk.
    for (size_t i = 0; i < model.lights.size() && i < Model::kMaxLights; ++i) {
      const ModelLight& light = model.lights[i];
      w.Put(light.on);
      w.Put(light.color);
      w.Put(light.angle1);
      w.Put(light.angle2);
      w.Put(light.distance);
    }
    w.End();
  }
  if (model.lattice) {
    w.Begin("FFDL");
    w.Put(model.lattice->l);
    w.Put(model.lattice->m);
    w.Put(model.lattice->n);
    w.Put<uint8_t>(0);
    w.Put(model.lattice->boxMin);
    w.Put(model.lattice->boxMax);
    w.End();
  }
  if (model.text) {
    w.Begin("TEXT");
    w.Put(model.text->spread);
    w.Put(model.text->order);
    w.Put<uint8_t>(0);
    w.Put<uint16_t>(0);
    w.Put(model.text->seed);
    w.Put(model.text->faceMaterial);
    w.Put(model.text->sidesMaterial);
    w.End();
  }
  if (model.image) {
    w.Begin("IMGO");
    w.Put(model.image->pictureMesh);
    w.Put(model.image->keepAspect);
    w.Put<uint8_t>(0);
    w.Put<uint16_t>(0);
    w.End();
  }
  std::vector<uint8_t>& out = w.bytes();
  const uint32_t chunks = w.chunks();
  // Offset 8 is the first zero word after the magic and the version.
  std::memcpy(out.data() + 8, &chunks, 4);
  return out;
}

}  // namespace engine
