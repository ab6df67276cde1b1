// .scx reader: every count and size is checked against the bytes that remain before it is
// used, unknown chunks are skipped, and cross references are checked once all are read.
#include <cmath>
#include <cstring>

#include "scx_format.h"
#include "track_channels.h"

namespace engine {
namespace {

// Caps of 4,194,304 each, tested before the counts are multiplied by 2 or 3.
constexpr uint32_t kMaxVertices = 1u << 22;
constexpr uint32_t kMaxTriangles = 1u << 22;
// Four bytes for the switch, twelve for the colour and four each for two angles and the distance.
constexpr size_t kLightBytes = 28;

// Bounded reader over one chunk's payload. Failure is sticky: after an overrun each Get returns
// zero and the position stays put, so a caller may read several fields and test failed() once.
// `base` is the payload's place in the file, which makes offset() usable in error messages.
class Cursor {
 public:
  Cursor(const uint8_t* data, size_t size, size_t base) : data_(data), size_(size), base_(base) {}

  size_t remaining() const { return size_ - at_; }
  size_t offset() const { return base_ + at_; }
  bool failed() const { return failed_; }

  bool Need(size_t bytes) {
    // Compares with what is left instead of adding to the position, so a huge `bytes` cannot wrap
    // round.
    if (failed_ || bytes > remaining()) failed_ = true;
    return !failed_;
  }
  template <typename T>
  T Get() {
    T value{};
    if (Need(sizeof(T))) {
      std::memcpy(&value, data_ + at_, sizeof(T));
      at_ += sizeof(T);
    }
    return value;
  }
  void Bytes(void* out, size_t bytes) {
    // An empty vector may hand over a null pointer, which must not reach memcpy.
    if (bytes == 0) return;
    if (Need(bytes)) {
      std::memcpy(out, data_ + at_, bytes);
      at_ += bytes;
    } else {
      // Callers that test failed() later see zeros, not uninitialised memory.
      std::memset(out, 0, bytes);
    }
  }
  std::string Name() {
    char name[kScxNameSize];
    Bytes(name, sizeof name);
    // A name that fills all 32 bytes has no terminator and is taken whole; otherwise it ends at
    // the first zero.
    return std::string(name, strnlen(name, sizeof name));
  }
  // Reads n floats after checking that n x 4 bytes remain.
  bool Floats(std::vector<float>& out, size_t n) {
    // Dividing avoids overflow in n * 4, and testing before resize keeps a false count from
    // allocating memory. When the first test fails, failed() stays unset, so callers must look at
    // the return value.
    if (n > remaining() / 4 || !Need(n * 4)) return false;
    out.resize(n);
    Bytes(out.data(), n * 4);
    return true;
  }
  // Same contract as Floats: the result has to be checked, not failed().
  bool Uints(std::vector<uint32_t>& out, size_t n) {
    if (n > remaining() / 4 || !Need(n * 4)) return false;
    out.resize(n);
    Bytes(out.data(), n * 4);
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t base_;
  size_t at_ = 0;
  bool failed_ = false;
};

bool AllFinite(const std::vector<float>& values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

bool AllFinite(const float* values, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// Sorts chunks to their parsers and fills the model as it goes. A chunk is checked on its own when
// read; indices into other chunks wait for Finish, since those chunks may come later. After a
// failure the model is half filled, and ReadScx clears it.
class Reader {
 public:
  Reader(Model& model, std::string& error) : model_(model), error_(error) {}

  // Returns false so that a parser can report and leave in one statement.
  bool Fail(size_t offset, const std::string& what) {
    error_ = what + " at byte " + std::to_string(offset);
    return false;
  }

  bool Chunk(const char tag[4], Cursor& c) {
    // This is the start of the payload, eight bytes after the chunk's own header.
    const size_t at = c.offset();
    if (!sawHead_) {
      if (std::memcmp(tag, "HEAD", 4) != 0) return Fail(at, "the first chunk is not HEAD");
      return Head(c);
    }
    // MATL, MESH, NODE and TRAK may repeat and add to their lists, whereas a later LITE, FFDL,
    // TEXT or IMGO replaces the earlier one.
    if (std::memcmp(tag, "HEAD", 4) == 0) return Fail(at, "a second HEAD chunk");
    if (std::memcmp(tag, "MATL", 4) == 0) return Materials(c);
    if (std::memcmp(tag, "MESH", 4) == 0) return Mesh(c);
    if (std::memcmp(tag, "NODE", 4) == 0) return Nodes(c);
    if (std::memcmp(tag, "TRAK", 4) == 0) return Tracks(c);
    if (std::memcmp(tag, "LITE", 4) == 0) return Lights(c);
    if (std::memcmp(tag, "FFDL", 4) == 0) return Lattice(c);
    if (std::memcmp(tag, "TEXT", 4) == 0) return Text(c);
    if (std::memcmp(tag, "IMGO", 4) == 0) return Image(c);
    return true;  // a chunk of a later version
  }

  // Takes the first twelve bytes and ignores the rest of the chunk, so the reserved words the
  // writer adds need no handling.
  bool Head(Cursor& c) {
    const size_t at = c.offset();
    model_.frameCount = c.Get<uint32_t>();
    model_.animTypes = c.Get<uint32_t>();
    model_.kind = c.Get<uint32_t>();
    if (c.failed()) return Fail(at, "HEAD is too short");
    if (model_.kind > SCX_KIND_ANIMATION) return Fail(at, "unknown model kind " + std::to_string(model_.kind));
    // Three bits are known, so 7 is the largest valid value.
    if (model_.animTypes > 7) return Fail(at, "unknown animation type bits");
    sawHead_ = true;
    return true;
  }

  bool Materials(Cursor& c) {
    const size_t at = c.offset();
    const uint32_t count = c.Get<uint32_t>();
    const size_t each = sizeof(MaterialRecord) + kScxNameSize;
    // Bounding the count by whole entries up front means the reads in the loop cannot run out.
    if (c.failed() || count > c.remaining() / each) return Fail(at, "MATL count beyond the chunk");
    for (uint32_t i = 0; i < count; ++i) {
      ModelMaterial material;
      c.Bytes(&material.record, sizeof material.record);
      material.name = c.Name();
      model_.materials.push_back(std::move(material));
    }
    return true;
  }

  // The fields have to be read in the order WriteScx puts them. With 4 vertices, 2 triangles and
  // both flags set, the header is followed by 48 bytes of positions, 48 of normals, 32 of UVs, a
  // 4-byte count and 24 of indices.
  bool Mesh(Cursor& c) {
    const size_t at = c.offset();
    ModelMesh mesh;
    mesh.name = c.Name();
    mesh.material = c.Get<uint32_t>();
    mesh.part = c.Get<uint32_t>();
    const uint32_t flags = c.Get<uint32_t>();
    const uint32_t nv = c.Get<uint32_t>();
    if (c.failed()) return Fail(at, "MESH is too short");
    if (mesh.part != PART_FACE && mesh.part != PART_SIDES) return Fail(at, "MESH part is not 1 or 2");
    // Bit 1 announces normals and bit 2 UVs; an absent array stays empty.
    if (flags > 3) return Fail(at, "unknown MESH flags");
    if (nv > kMaxVertices) return Fail(at, "MESH vertex count too large");
    if (!c.Floats(mesh.positions, size_t{nv} * 3)) return Fail(at, "MESH positions beyond the chunk");
    if ((flags & 1) && !c.Floats(mesh.normals, size_t{nv} * 3)) return Fail(at, "MESH normals beyond the chunk");
    if ((flags & 2) && !c.Floats(mesh.uvs, size_t{nv} * 2)) return Fail(at, "MESH UVs beyond the chunk");
    if (!AllFinite(mesh.positions) || !AllFinite(mesh.normals) || !AllFinite(mesh.uvs))
      return Fail(at, "MESH holds a value that is not a finite number");
    const uint32_t nt = c.Get<uint32_t>();
    if (c.failed() || nt > kMaxTriangles) return Fail(at, "MESH triangle count too large");
    if (!c.Uints(mesh.indices, size_t{nt} * 3)) return Fail(at, "MESH indices beyond the chunk");
    for (uint32_t index : mesh.indices) {
      // Lets later code use an index on the vertex arrays without a test. A mesh without vertices
      // can therefore have no triangles.
      if (index >= nv) return Fail(at, "MESH index " + std::to_string(index) + " beyond its vertices");
    }
    model_.meshes.push_back(std::move(mesh));
    return true;
  }

  bool Nodes(Cursor& c) {
    const size_t at = c.offset();
    const uint32_t count = c.Get<uint32_t>();
    // 88 bytes: the name, parent and mesh count, then four vectors of three floats. The mesh list
    // comes on top and is checked for each node.
    constexpr size_t kMinNode = kScxNameSize + 8 + 48;
    if (c.failed() || count > c.remaining() / kMinNode) return Fail(at, "NODE count beyond the chunk");
    for (uint32_t i = 0; i < count; ++i) {
      ModelNode node;
      node.name = c.Name();
      node.parent = c.Get<int32_t>();
      const uint32_t nmesh = c.Get<uint32_t>();
      if (c.failed() || !c.Uints(node.meshes, nmesh)) return Fail(at, "NODE mesh list beyond the chunk");
      c.Bytes(node.pivot, sizeof node.pivot);
      c.Bytes(node.position, sizeof node.position);
      c.Bytes(node.rotationDeg, sizeof node.rotationDeg);
      c.Bytes(node.scale, sizeof node.scale);
      if (c.failed()) return Fail(at, "NODE is too short");
      // The third node may name -1, 0 or 1. This rules out cycles and lets a single forward pass
      // see each parent before its children. Indices run on across several NODE chunks.
      if (node.parent < -1 || node.parent >= static_cast<int32_t>(model_.nodes.size()))
        return Fail(at, "NODE parent is not an earlier node");
      if (!AllFinite(node.pivot, 3) || !AllFinite(node.position, 3) || !AllFinite(node.rotationDeg, 3) ||
          !AllFinite(node.scale, 3))
        return Fail(at, "NODE holds a value that is not a finite number");
      model_.nodes.push_back(std::move(node));
    }
    // Set even for a count of zero, so an explicit empty list gets no default root in Finish.
    sawNodes_ = true;
    return true;
  }

  bool Tracks(Cursor& c) {
    const size_t at = c.offset();
    const uint32_t count = c.Get<uint32_t>();
    // Eight bytes is the size of a track without keys.
    if (c.failed() || count > c.remaining() / 8) return Fail(at, "TRAK count beyond the chunk");
    for (uint32_t i = 0; i < count; ++i) {
      ModelTrack track;
      track.target = c.Get<uint8_t>();
      track.channel = c.Get<uint8_t>();
      track.index = c.Get<uint16_t>();
      track.interpolation = c.Get<uint8_t>();
      track.components = c.Get<uint8_t>();
      const uint16_t nkeys = c.Get<uint16_t>();
      if (c.failed()) return Fail(at, "TRAK is too short");
      // Has to come before the keys are read, because their size depends on the component count.
      if (!TrackShapeValid(track.target, track.channel, track.components) || track.interpolation > INTERP_CATMULL_ROM)
        return Fail(at, "TRAK has an unknown target, channel or interpolation, or values of the wrong width");
      // Each key is one sort value followed by its components: 5 keys of 3 components take 20
      // floats.
      if (!c.Floats(track.keys, size_t{nkeys} * (1 + track.components))) return Fail(at, "TRAK keys beyond the chunk");
      if (!AllFinite(track.keys)) return Fail(at, "TRAK holds a value that is not a finite number");
      const size_t stride = 1 + track.components;
      for (size_t k = 1; k < nkeys; ++k) {
        // Equal neighbours are allowed, only a step back is refused. With no key or one key the
        // loop does not run.
        if (track.keys[k * stride] < track.keys[(k - 1) * stride]) return Fail(at, "TRAK keys are not sorted");
      }
      model_.tracks.push_back(std::move(track));
    }
    return true;
  }

  bool Lights(Cursor& c) {
    const size_t at = c.offset();
    // There is no stored count, so the size decides: 56 bytes are two lights, 60 are refused.
    if (c.remaining() % kLightBytes != 0 || c.remaining() / kLightBytes > Model::kMaxLights)
      return Fail(at, "LITE holds more than four lights or a partial one");
    // The chunk replaces the lights the model already has, so an empty LITE means none.
    model_.lights.clear();
    while (c.remaining() >= kLightBytes) {
      ModelLight light;
      light.on = c.Get<uint32_t>();
      c.Bytes(light.color, sizeof light.color);
      light.angle1 = c.Get<float>();
      light.angle2 = c.Get<float>();
      light.distance = c.Get<float>();
      if (!AllFinite(light.color, 3) || !std::isfinite(light.angle1) || !std::isfinite(light.angle2) ||
          !std::isfinite(light.distance))
        return Fail(at, "LITE holds a value that is not a finite number");
      model_.lights.push_back(light);
    }
    return true;
  }

  bool Lattice(Cursor& c) {
    const size_t at = c.offset();
    ModelLattice lattice;
    lattice.l = c.Get<uint8_t>();
    lattice.m = c.Get<uint8_t>();
    lattice.n = c.Get<uint8_t>();
    // Skips the padding byte that the writer puts before the box.
    c.Get<uint8_t>();
    c.Bytes(lattice.boxMin, sizeof lattice.boxMin);
    c.Bytes(lattice.boxMax, sizeof lattice.boxMax);
    if (c.failed()) return Fail(at, "FFDL is too short");
    for (uint8_t side : {lattice.l, lattice.m, lattice.n}) {
      if (side < 2 || side > 4) return Fail(at, "FFDL lattice side outside 2..4");
    }
    if (!AllFinite(lattice.boxMin, 3) || !AllFinite(lattice.boxMax, 3)) return Fail(at, "FFDL box is not finite");
    model_.lattice = lattice;
    return true;
  }

  bool Text(Cursor& c) {
    const size_t at = c.offset();
    ModelTextInfo text;
    text.spread = c.Get<float>();
    text.order = c.Get<uint8_t>();
    // These two reads step over three padding bytes, up to the seed.
    c.Get<uint8_t>();
    c.Get<uint16_t>();
    text.seed = c.Get<uint32_t>();
    text.faceMaterial = c.Get<uint32_t>();
    text.sidesMaterial = c.Get<uint32_t>();
    if (c.failed()) return Fail(at, "TEXT is too short");
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(text.spread >= 0.0f && text.spread <= 0.95f)) return Fail(at, "TEXT spread outside 0..0.95");
    if (text.order > 3) return Fail(at, "TEXT order unknown");
    model_.text = text;
    return true;
  }

  // The mesh index is checked in Finish; the padding after keepAspect is left unread.
  bool Image(Cursor& c) {
    const size_t at = c.offset();
    ModelImageObject image;
    image.pictureMesh = c.Get<uint32_t>();
    image.keepAspect = c.Get<uint8_t>();
    if (c.failed()) return Fail(at, "IMGO is too short");
    model_.image = image;
    return true;
  }

  // References between chunks, once all are read.
  bool Finish() {
    // Reached only when the chunk count is zero, as Chunk refuses any other first tag.
    if (!sawHead_) return Fail(kScxHeaderSize, "no HEAD chunk");
    const size_t materialCount = model_.materials.size();
    for (const ModelMesh& mesh : model_.meshes) {
      // With two materials, 0 and 1 are valid. A file with none may still use 0, the one index
      // accepted without an entry.
      if (mesh.material >= materialCount && !(materialCount == 0 && mesh.material == 0))
        return Fail(0, "mesh \"" + mesh.name + "\" names a material that is not in the file");
    }
    // Without a NODE chunk, one root takes in all the meshes, so that each belongs to a node.
    if (!sawNodes_ && !model_.meshes.empty()) {
      ModelNode root;
      root.name = "root";
      for (uint32_t i = 0; i < model_.meshes.size(); ++i) root.meshes.push_back(i);
      model_.nodes.push_back(root);
    }
    for (const ModelNode& node : model_.nodes) {
      for (uint32_t mesh : node.meshes) {
        if (mesh >= model_.meshes.size()) return Fail(0, "node \"" + node.name + "\" names a mesh that is not in the file");
      }
    }
    if (model_.text && ((materialCount && (model_.text->faceMaterial >= materialCount ||
                                           model_.text->sidesMaterial >= materialCount))))
      return Fail(0, "TEXT names a material that is not in the file");
    if (model_.image && model_.image->pictureMesh >= model_.meshes.size())
      return Fail(0, "IMGO names a mesh that is not in the file");
    // Runs after the default root has been added, so that node is counted when the track indices
    // are checked.
    const std::string bad = TrackIndexError(model_);
    if (!bad.empty()) return Fail(0, bad);
    return true;
  }

 private:
  Model& model_;
  std::string& error_;
  bool sawHead_ = false;
  bool sawNodes_ = false;
};

}  // namespace

namespace {

// Walks the chunks named by the header's count; bytes after the last one are ignored. `at` never
// passes `size`, which keeps the `size - at` subtractions from wrapping.
bool ReadChunks(const uint8_t* data, size_t size, Model& model, std::string& error) {
  Reader reader(model, error);
  if (!data || size < kScxHeaderSize || std::memcmp(data, kScxMagic, 4) != 0)
    return reader.Fail(0, "not an LSCX file");
  uint32_t version, chunkCount;
  std::memcpy(&version, data + 4, 4);
  std::memcpy(&chunkCount, data + 8, 4);
  if (version != kScxVersion) return reader.Fail(4, "unsupported version " + std::to_string(version));
  size_t at = kScxHeaderSize;
  for (uint32_t i = 0; i < chunkCount; ++i) {
    if (size - at < 8) return reader.Fail(at, "chunk header beyond the end of the file");
    char tag[4];
    uint32_t chunkSize;
    std::memcpy(tag, data + at, 4);
    std::memcpy(&chunkSize, data + at + 4, 4);
    at += 8;
    // `at` is already past the chunk header, so the message goes back eight bytes to point at it.
    if (chunkSize > size - at) return reader.Fail(at - 8, "chunk size beyond the end of the file");
    Cursor cursor(data + at, chunkSize, at);
    if (!reader.Chunk(tag, cursor)) return false;
    // A size of 10 moves on by 12. Widening first keeps the + 3 from wrapping at 32 bits, and the
    // clamp below accepts a last chunk whose padding is missing.
    const size_t padded = (size_t{chunkSize} + 3) & ~size_t{3};
    at += padded <= size - at ? padded : size - at;
  }
  return reader.Finish();
}

}  // namespace

bool ReadScx(const uint8_t* data, size_t size, Model& model, std::string& error) {
  // Cleared before and after a failure: the caller gets a whole model or an empty one, never parts
  // of an old or broken file.
  model = Model{};
  error.clear();
  if (ReadChunks(data, size, model, error)) return true;
  model = Model{};
  return false;
}

size_t Model::TriangleCount() const {
  size_t count = 0;
  for (const ModelMesh& mesh : meshes) count += mesh.indices.size() / 3;
  return count;
}

}  // namespace engine
