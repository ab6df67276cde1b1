#include "scx_source.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "matrix.h"
#include "shapes.h"
#include "source_line.h"
#include "track_channels.h"

namespace scxc {
namespace {

using engine::Model;
using engine::ModelMesh;
using engine::Vec3;

using SourceError = sourceline::LineError;

// The key=value pairs of one line after its directive.
class Arguments {
 public:
  explicit Arguments(const std::map<std::string, std::string>& values) : values_(values) {}

  bool Has(const char* key) const { return values_.count(key) != 0; }
  std::string Text(const char* key, const std::string& fallback = "") {
    used_.insert(key);
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  std::vector<double> Numbers(const char* key, size_t count, std::vector<double> fallback) {
    if (!Has(key)) {
      used_.insert(key);
      return fallback;
    }
    std::vector<double> numbers = List(Text(key), key);
    if (numbers.size() != count) throw SourceError(std::string(key) + " needs " + std::to_string(count) + " numbers");
    return numbers;
  }
  std::vector<double> List(const std::string& text, const char* key) {
    std::vector<double> numbers;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
      char* end = nullptr;
      const double value = std::strtod(part.c_str(), &end);
      if (part.empty() || *end != '\0' || !std::isfinite(value))
        throw SourceError(std::string(key) + ": \"" + part + "\" is not a number");
      numbers.push_back(value);
    }
    return numbers;
  }
  double Number(const char* key, double fallback) { return Numbers(key, 1, {fallback})[0]; }
  long Integer(const char* key, long fallback, long low, long high) {
    const double value = Number(key, static_cast<double>(fallback));
    if (value != std::floor(value) || value < low || value > high)
      throw SourceError(std::string(key) + " must be a whole number in " + std::to_string(low) + ".." + std::to_string(high));
    return static_cast<long>(value);
  }
  // Every key given must have been read.
  void CheckAllUsed() const {
    for (const auto& [key, value] : values_) {
      if (!used_.count(key)) throw SourceError("unknown key \"" + key + "\"");
    }
  }

 private:
  const std::map<std::string, std::string>& values_;
  std::set<std::string> used_;
};

void PutFloats(float* to, const std::vector<double>& from) {
  for (size_t i = 0; i < from.size(); ++i) to[i] = static_cast<float>(from[i]);
}

void CopyPath(char (&to)[128], const std::string& from, const char* key) {
  if (from.size() >= sizeof to) throw SourceError(std::string(key) + " is longer than 127 characters");
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from.data(), from.size());
}

int32_t Pack(const std::vector<double>& xy) { return static_cast<int32_t>(xy[0]) | (static_cast<int32_t>(xy[1]) << 16); }

void AddVertex(ModelMesh& mesh, const Vec3& p, const Vec3& n, double u, double v) {
  mesh.positions.insert(mesh.positions.end(), {float(p.x), float(p.y), float(p.z)});
  mesh.normals.insert(mesh.normals.end(), {float(n.x), float(n.y), float(n.z)});
  mesh.uvs.insert(mesh.uvs.end(), {float(u), float(v)});
}

// A quad from centre c spanning +-a along u and +-b along v; counter-clockwise about u x v.
void AddQuad(ModelMesh& mesh, const Vec3& c, const Vec3& u, const Vec3& v, double a, double b) {
  const auto base = static_cast<uint32_t>(mesh.VertexCount());
  const Vec3 n = u.Cross(v);
  AddVertex(mesh, c - u * a - v * b, n, 0, 1);
  AddVertex(mesh, c + u * a - v * b, n, 1, 1);
  AddVertex(mesh, c + u * a + v * b, n, 1, 0);
  AddVertex(mesh, c - u * a + v * b, n, 0, 0);
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Box(ModelMesh& mesh, const std::vector<double>& size) {
  const double hx = size[0] / 2, hy = size[1] / 2, hz = size[2] / 2;
  const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  AddQuad(mesh, x * hx, y, z, hy, hz);
  AddQuad(mesh, x * -hx, z, y, hz, hy);
  AddQuad(mesh, y * hy, z, x, hz, hx);
  AddQuad(mesh, y * -hy, x, z, hx, hz);
  AddQuad(mesh, z * hz, x, y, hx, hy);
  AddQuad(mesh, z * -hz, y, x, hy, hx);
}

void Sphere(ModelMesh& mesh, double radius, int rings, int segments) {
  const auto base = static_cast<uint32_t>(mesh.VertexCount());
  for (int i = 0; i <= rings; ++i) {
    const double theta = engine::kPi * i / rings;
    for (int j = 0; j <= segments; ++j) {
      const double phi = 2 * engine::kPi * j / segments;
      const Vec3 n{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
      AddVertex(mesh, n * radius, n, double(j) / segments, double(i) / rings);
    }
  }
  const auto at = [&](int i, int j) { return base + static_cast<uint32_t>(i * (segments + 1) + j); };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      if (i != rings - 1) mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      if (i != 0) mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
}

class Compiler {
 public:
  explicit Compiler(Model& model) : model_(model) {}

  void Line(const std::vector<std::string>& tokens) {
    const std::string& directive = tokens[0];
    std::vector<std::string> bare;
    const std::map<std::string, std::string> values = sourceline::KeyValues(tokens, &bare);
    Arguments args(values);
    static const std::map<std::string, void (Compiler::*)(Arguments&, const std::vector<std::string>&)> kDirectives = {
        {"head", &Compiler::Head},     {"material", &Compiler::Material}, {"mesh", &Compiler::Mesh},
        {"v", &Compiler::Vertex},      {"vn", &Compiler::Normal},         {"vt", &Compiler::Uv},
        {"f", &Compiler::Face},        {"box", &Compiler::BoxLine},       {"sphere", &Compiler::SphereLine},
        {"plane", &Compiler::PlaneLine}, {"node", &Compiler::Node},       {"track", &Compiler::Track},
        {"key", &Compiler::Key},       {"light", &Compiler::Light},       {"ffd", &Compiler::Lattice},
        {"text", &Compiler::Text},     {"image", &Compiler::Image},       {"torus", &Compiler::TorusLine},
        {"roundbox", &Compiler::RoundBoxLine}, {"extrude", &Compiler::ExtrudeLine}, {"frame", &Compiler::FrameLine},
        {"panel", &Compiler::PanelLine},
    };
    auto it = kDirectives.find(directive);
    if (it == kDirectives.end()) throw SourceError("unknown directive \"" + directive + "\"");
    const bool takesBare = directive == "v" || directive == "vn" || directive == "vt" || directive == "f";
    if (!takesBare && !bare.empty()) throw SourceError("\"" + bare[0] + "\" is not key=value");
    (this->*(it->second))(args, bare);
    args.CheckAllUsed();
  }

  void Finish() {
    for (const ModelMesh& mesh : model_.meshes) {
      if (!mesh.normals.empty() && mesh.normals.size() != mesh.positions.size())
        throw SourceError("mesh \"" + mesh.name + "\" has normals for some vertices only");
      if (!mesh.uvs.empty() && mesh.uvs.size() / 2 != mesh.positions.size() / 3)
        throw SourceError("mesh \"" + mesh.name + "\" has UVs for some vertices only");
      for (uint32_t index : mesh.indices) {
        if (index >= mesh.VertexCount()) throw SourceError("mesh \"" + mesh.name + "\" names a vertex it does not have");
      }
      if (mesh.material >= model_.materials.size() && !(model_.materials.empty() && mesh.material == 0))
        throw SourceError("mesh \"" + mesh.name + "\" names a material that is not defined");
    }
    if (model_.nodes.empty() && !model_.meshes.empty()) {
      engine::ModelNode root;
      root.name = "root";
      for (uint32_t i = 0; i < model_.meshes.size(); ++i) root.meshes.push_back(i);
      model_.nodes.push_back(root);
    }
    for (const engine::ModelNode& node : model_.nodes) {
      for (uint32_t mesh : node.meshes) {
        if (mesh >= model_.meshes.size()) throw SourceError("node \"" + node.name + "\" names a mesh that is not defined");
      }
    }
    if (model_.image && model_.image->pictureMesh >= model_.meshes.size()) throw SourceError("image names a mesh that is not defined");
    // A lattice plays from the start value.
    if (model_.lattice) model_.animTypes |= 1;
    const std::string badTrack = engine::TrackIndexError(model_);
    if (!badTrack.empty()) throw SourceError(badTrack);
    if (model_.text && !model_.materials.empty() &&
        (model_.text->faceMaterial >= model_.materials.size() || model_.text->sidesMaterial >= model_.materials.size()))
      throw SourceError("text names a material that is not defined");
  }

 private:
  ModelMesh& CurrentMesh() {
    if (model_.meshes.empty()) throw SourceError("geometry before any mesh line");
    return model_.meshes.back();
  }
  std::vector<double> BareNumbers(const std::vector<std::string>& bare, size_t count, Arguments& args) {
    std::vector<double> numbers;
    for (const std::string& token : bare) {
      for (double v : args.List(token, "value")) numbers.push_back(v);
    }
    if (numbers.size() != count) throw SourceError("needs " + std::to_string(count) + " numbers");
    return numbers;
  }

  void Head(Arguments& a, const std::vector<std::string>&) {
    if (sawHead_) throw SourceError("a second head line");
    sawHead_ = true;
    model_.frameCount = static_cast<uint32_t>(a.Integer("frames", 0, 0, 1 << 20));
    model_.animTypes = static_cast<uint32_t>(a.Integer("anim", 0, 0, 7));
    model_.kind = static_cast<uint32_t>(a.Integer("kind", 0, 0, 3));
  }
  void Material(Arguments& a, const std::vector<std::string>&) {
    engine::ModelMaterial m;
    MaterialRecord& r = m.record;
    r.iSize = MaterialRecord::kSize;
    r.iVersion = 0x20000;
    m.name = a.Text("name");
    if (m.name.size() >= 32) throw SourceError("name is longer than 31 characters");
    PutFloats(r.fColor, a.Numbers("color", 3, {1, 1, 1}));
    r.fSpecular = static_cast<float>(a.Number("specular", 80));
    r.fGloss = static_cast<float>(a.Number("gloss", 30));
    r.fOpacity = static_cast<float>(a.Number("opacity", 100));
    r.iOpacityMode = static_cast<int32_t>(a.Integer("opacitymode", 1, 1, 2));
    r.iTarget = static_cast<int32_t>(a.Integer("part", 2, 1, 3));
    r.iMapCoord = static_cast<int32_t>(a.Integer("mapcoord", 0, 0, 4));
    r.iMapRepeat = Pack(a.Numbers("repeat", 2, {1, 1}));
    r.iMapScale = Pack(a.Numbers("scale", 2, {1, 1}));
    r.iMapOffset = Pack(a.Numbers("offset", 2, {0, 0}));
    CopyPath(r.szTexturePath, a.Text("texture"), "texture");
    CopyPath(r.szBumpPath, a.Text("bump"), "bump");
    CopyPath(r.szOpacityMapPath, a.Text("opacitymap"), "opacitymap");
    model_.materials.push_back(m);
  }
  void Mesh(Arguments& a, const std::vector<std::string>&) {
    ModelMesh mesh;
    mesh.name = a.Text("name");
    if (mesh.name.size() >= 32) throw SourceError("name is longer than 31 characters");
    mesh.material = static_cast<uint32_t>(a.Integer("material", 0, 0, 1 << 20));
    mesh.part = static_cast<uint32_t>(a.Integer("part", 2, 1, 2));
    model_.meshes.push_back(mesh);
  }
  void Vertex(Arguments& a, const std::vector<std::string>& bare) {
    const auto p = BareNumbers(bare, 3, a);
    ModelMesh& mesh = CurrentMesh();
    mesh.positions.insert(mesh.positions.end(), {float(p[0]), float(p[1]), float(p[2])});
  }
  void Normal(Arguments& a, const std::vector<std::string>& bare) {
    const auto n = BareNumbers(bare, 3, a);
    ModelMesh& mesh = CurrentMesh();
    mesh.normals.insert(mesh.normals.end(), {float(n[0]), float(n[1]), float(n[2])});
  }
  void Uv(Arguments& a, const std::vector<std::string>& bare) {
    const auto t = BareNumbers(bare, 2, a);
    ModelMesh& mesh = CurrentMesh();
    mesh.uvs.insert(mesh.uvs.end(), {float(t[0]), float(t[1])});
  }
  void Face(Arguments& a, const std::vector<std::string>& bare) {
    const auto f = BareNumbers(bare, 3, a);
    ModelMesh& mesh = CurrentMesh();
    for (double index : f) {
      if (index < 0 || index != std::floor(index) || index > 4.0e9) throw SourceError("a face index is not a vertex number");
      mesh.indices.push_back(static_cast<uint32_t>(index));
    }
  }
  void BoxLine(Arguments& a, const std::vector<std::string>&) { Box(CurrentMesh(), a.Numbers("size", 3, {1, 1, 1})); }
  void SphereLine(Arguments& a, const std::vector<std::string>&) {
    const double radius = a.Number("radius", 0.5);
    const int rings = static_cast<int>(a.Integer("rings", 16, 2, 512));
    const int segments = static_cast<int>(a.Integer("segments", 32, 3, 1024));
    Sphere(CurrentMesh(), radius, rings, segments);
  }
  void PlaneLine(Arguments& a, const std::vector<std::string>&) {
    const auto size = a.Numbers("size", 2, {1, 1});
    AddQuad(CurrentMesh(), Vec3{}, Vec3{1, 0, 0}, Vec3{0, 0, 1}, size[0] / 2, size[1] / 2);
  }
  void TorusLine(Arguments& a, const std::vector<std::string>&) {
    const double major = a.Number("major", 0.35), minor = a.Number("minor", 0.15);
    if (!(minor > 0 && major > minor)) throw SourceError("torus needs major > minor > 0");
    Torus(CurrentMesh(), major, minor, static_cast<int>(a.Integer("rings", 32, 3, 512)),
          static_cast<int>(a.Integer("segments", 16, 3, 512)));
  }
  void RoundBoxLine(Arguments& a, const std::vector<std::string>&) {
    const auto size = a.Numbers("size", 3, {1, 1, 1});
    const double sides[3] = {size[0], size[1], size[2]};
    const double radius = a.Number("radius", 0.1);
    if (!(radius > 0) || size[0] <= 0 || size[1] <= 0 || size[2] <= 0) throw SourceError("roundbox needs positive sides and radius");
    RoundedBox(CurrentMesh(), sides, radius, static_cast<int>(a.Integer("steps", 4, 1, 64)));
  }
  // The outline of a shape=/size= pair or of a points= list.
  std::vector<Point2> Outline(Arguments& a) {
    if (a.Has("points")) {
      const std::vector<double> xz = a.List(a.Text("points"), "points");
      if (xz.size() % 2 || xz.size() < 6) throw SourceError("points needs three x,z pairs or more");
      std::vector<Point2> outline;
      for (size_t i = 0; i < xz.size(); i += 2) outline.push_back({xz[i], xz[i + 1]});
      return outline;
    }
    const auto size = a.Numbers("size", 2, {1, 1});
    if (size[0] <= 0 || size[1] <= 0) throw SourceError("size must be positive");
    std::vector<Point2> outline = NamedOutline(a.Text("shape", "rect"), size[0], size[1]);
    if (outline.empty()) throw SourceError("unknown shape \"" + a.Text("shape") + "\"");
    return outline;
  }
  void ExtrudeLine(Arguments& a, const std::vector<std::string>&) {
    const std::vector<Point2> outline = Outline(a);
    const double depth = a.Number("depth", 0.2);
    if (!(depth > 0)) throw SourceError("depth must be positive");
    if (!Extrude(CurrentMesh(), outline, depth)) throw SourceError("the outline is not a simple polygon");
  }
  void FrameLine(Arguments& a, const std::vector<std::string>&) {
    const std::vector<Point2> outline = Outline(a);
    const double width = a.Number("width", 0.08), depth = a.Number("depth", 0.06);
    if (!(width > 0 && depth > 0)) throw SourceError("width and depth must be positive");
    FrameBorder(CurrentMesh(), outline, width, depth);
  }
  void PanelLine(Arguments& a, const std::vector<std::string>&) {
    std::vector<Point2> outline = Outline(a);
    const double inset = a.Number("inset", 0);
    if (inset > 0) outline = InsetOutline(outline, inset);
    if (!Panel(CurrentMesh(), outline)) throw SourceError("the outline is not a simple polygon");
  }
  void Node(Arguments& a, const std::vector<std::string>&) {
    engine::ModelNode node;
    node.name = a.Text("name");
    if (node.name.size() >= 32) throw SourceError("name is longer than 31 characters");
    node.parent = static_cast<int32_t>(a.Integer("parent", -1, -1, static_cast<long>(model_.nodes.size()) - 1));
    if (a.Has("meshes")) {
      for (double m : a.List(a.Text("meshes"), "meshes")) {
        if (m < 0 || m != std::floor(m)) throw SourceError("meshes: not a mesh number");
        node.meshes.push_back(static_cast<uint32_t>(m));
      }
    }
    PutFloats(node.pivot, a.Numbers("pivot", 3, {0, 0, 0}));
    PutFloats(node.position, a.Numbers("pos", 3, {0, 0, 0}));
    PutFloats(node.rotationDeg, a.Numbers("rot", 3, {0, 0, 0}));
    PutFloats(node.scale, a.Numbers("scale", 3, {1, 1, 1}));
    model_.nodes.push_back(node);
  }
  // A name of `names` or its number.
  static long Named(Arguments& a, const char* key, const char* const* names, long count, long fallback) {
    if (!a.Has(key)) return a.Integer(key, fallback, 0, count - 1);
    const std::string text = a.Text(key);
    for (long i = 0; i < count; ++i) {
      if (text == names[i]) return i;
    }
    return a.Integer(key, fallback, 0, count - 1);
  }
  void Track(Arguments& a, const std::vector<std::string>&) {
    const char* targets[engine::kTrackTargetCount];
    for (int i = 0; i < engine::kTrackTargetCount; ++i) targets[i] = engine::kTargets[i].name;
    const char* channels[engine::kTrackChannelCount];
    for (int i = 0; i < engine::kTrackChannelCount; ++i) channels[i] = engine::kChannels[i].name;
    engine::ModelTrack track;
    track.target = static_cast<uint8_t>(Named(a, "target", targets, engine::kTrackTargetCount, 0));
    track.channel = static_cast<uint8_t>(Named(a, "channel", channels, engine::kTrackChannelCount, 0));
    track.interpolation = static_cast<uint8_t>(Named(a, "interp", engine::kInterpolationNames, 3, 1));
    track.components = static_cast<uint8_t>(a.Integer("comps", engine::kChannels[track.channel].width, 1, 4));
    if (!engine::TrackShapeValid(track.target, track.channel, track.components))
      throw SourceError(std::string("a ") + engine::kTargets[track.target].name + " track takes no " +
                        engine::kChannels[track.channel].name + " channel of " + std::to_string(track.components) +
                        " values");
    if (a.Has("point")) {
      if (track.target != engine::TARGET_LATTICE) throw SourceError("point is for lattice tracks");
      if (!model_.lattice) throw SourceError("point before the ffd line");
      const auto ijk = a.Numbers("point", 3, {0, 0, 0});
      const engine::ModelLattice& l = *model_.lattice;
      const int sides[3] = {l.l, l.m, l.n};
      for (int k = 0; k < 3; ++k) {
        if (ijk[k] < 0 || ijk[k] >= sides[k] || ijk[k] != std::floor(ijk[k])) throw SourceError("point outside the lattice");
      }
      track.index = static_cast<uint16_t>(ijk[0] + l.l * (ijk[1] + l.m * ijk[2]));
    } else {
      track.index = static_cast<uint16_t>(a.Integer("index", 0, 0, 0xFFFF));
    }
    model_.tracks.push_back(track);
  }
  void Key(Arguments& a, const std::vector<std::string>&) {
    if (model_.tracks.empty()) throw SourceError("a key before any track line");
    engine::ModelTrack& track = model_.tracks.back();
    const double frame = a.Number("frame", 0);
    const size_t stride = 1 + track.components;
    if (!track.keys.empty() && frame < track.keys[track.keys.size() - stride]) throw SourceError("keys must be in frame order");
    if (track.keys.size() / stride >= 0xFFFF) throw SourceError("too many keys");
    track.keys.push_back(static_cast<float>(frame));
    for (double v : a.Numbers("value", track.components, std::vector<double>(track.components, 0.0)))
      track.keys.push_back(static_cast<float>(v));
  }
  void Light(Arguments& a, const std::vector<std::string>&) {
    if (model_.lights.size() >= Model::kMaxLights) throw SourceError("more than four lights");
    engine::ModelLight light;
    light.on = static_cast<uint32_t>(a.Integer("on", 1, 0, 1));
    PutFloats(light.color, a.Numbers("color", 3, {1, 1, 1}));
    light.angle1 = static_cast<float>(a.Number("a1", 0));
    light.angle2 = static_cast<float>(a.Number("a2", 45));
    light.distance = static_cast<float>(a.Number("dist", 0));
    model_.lights.push_back(light);
  }
  void Lattice(Arguments& a, const std::vector<std::string>&) {
    engine::ModelLattice lattice;
    const auto size = a.Numbers("size", 3, {2, 2, 2});
    for (double side : size) {
      if (side < 2 || side > 4 || side != std::floor(side)) throw SourceError("size: lattice sides are 2..4");
    }
    lattice.l = static_cast<uint8_t>(size[0]);
    lattice.m = static_cast<uint8_t>(size[1]);
    lattice.n = static_cast<uint8_t>(size[2]);
    PutFloats(lattice.boxMin, a.Numbers("min", 3, {0, 0, 0}));
    PutFloats(lattice.boxMax, a.Numbers("max", 3, {0, 0, 0}));
    model_.lattice = lattice;
  }
  void Text(Arguments& a, const std::vector<std::string>&) {
    engine::ModelTextInfo text;
    text.spread = static_cast<float>(a.Number("spread", 0));
    if (!(text.spread >= 0 && text.spread <= 0.95f)) throw SourceError("spread must be in 0..0.95");
    static const char* const kOrders[] = {"ltr", "rtl", "centre", "random"};
    text.order = static_cast<uint8_t>(Named(a, "order", kOrders, 4, 0));
    text.seed = static_cast<uint32_t>(a.Integer("seed", 0, 0, 0x7FFFFFFF));
    text.faceMaterial = static_cast<uint32_t>(a.Integer("face", 0, 0, 1 << 20));
    text.sidesMaterial = static_cast<uint32_t>(a.Integer("sides", 0, 0, 1 << 20));
    model_.text = text;
  }
  void Image(Arguments& a, const std::vector<std::string>&) {
    engine::ModelImageObject image;
    image.pictureMesh = static_cast<uint32_t>(a.Integer("mesh", 0, 0, 1 << 20));
    image.keepAspect = static_cast<uint8_t>(a.Integer("keepaspect", 0, 0, 1));
    model_.image = image;
  }

  Model& model_;
  bool sawHead_ = false;
};

}  // namespace

bool CompileScxSource(const std::string& text, const std::string& file, Model& model, std::string& error) {
  model = Model{};
  Compiler compiler(model);
  std::stringstream lines(text);
  std::string line;
  int number = 0;
  try {
    while (std::getline(lines, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::vector<std::string> tokens = sourceline::Words(line);
      if (!tokens.empty()) compiler.Line(tokens);
    }
    number = 0;
    compiler.Finish();
  } catch (const SourceError& e) {
    error = file + ":" + std::to_string(number) + ": " + e.what();
    model = Model{};
    return false;
  }
  return true;
}

}  // namespace scxc
