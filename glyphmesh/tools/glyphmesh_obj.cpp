// glyphmesh_obj: writes the mesh of one line of text as an OBJ file and, optionally, a
// shaded preview (binary PPM) drawn with a small z-buffer.
//
//   glyphmesh_obj [--face NAME] [--size N] [--style N] [--smooth N] [--depth F]
//                 [--bevel F] [--flags N] [--charset N] [--codepage N] TEXT OUT.obj [OUT.ppm]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "glyphmesh/glyphmesh.h"
#include "platform/codepage.h"
#include "records/text_mesh_request.h"

namespace {

struct V3 {
  float x, y, z;
};

struct Options {
  std::string text, obj, picture;
};

int Usage() {
  std::fprintf(stderr,
               "usage: glyphmesh_obj [--face NAME] [--size N] [--style N] [--smooth N] [--depth F] [--bevel F]\n"
               "                     [--flags N] [--charset N] [--codepage N] TEXT OUT.obj [OUT.ppm]\n");
  return 2;
}

bool ParseArguments(int argc, char** argv, TextMeshRequest& request, Options& options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) {
      positional.push_back(arg);
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--face") {
      std::snprintf(request.faceName, sizeof request.faceName, "%s", value);
    } else if (arg == "--size") {
      request.size = std::atoi(value);
    } else if (arg == "--style") {
      request.profileStyle = std::atoi(value);
    } else if (arg == "--smooth") {
      request.smoothness = std::atoi(value);
    } else if (arg == "--depth") {
      request.depth = std::strtof(value, nullptr);
    } else if (arg == "--bevel") {
      request.bevelWidth = std::strtof(value, nullptr);
    } else if (arg == "--flags") {
      request.styleFlags = std::atoi(value);
    } else if (arg == "--charset") {
      request.charset = std::atoi(value);
    } else if (arg == "--codepage") {
      if (!PlatformSetActiveCodePage(static_cast<UINT>(std::atoi(value)))) return false;
    } else {
      return false;
    }
  }
  if (positional.size() < 2 || positional.size() > 3) return false;
  if (positional[0].size() >= sizeof request.text) return false;
  std::snprintf(request.text, sizeof request.text, "%s", positional[0].c_str());
  options.obj = positional[1];
  if (positional.size() == 3) options.picture = positional[2];
  return true;
}

bool WriteObj(const TextMeshRequest& request, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  int base = 1;
  for (int c = 0; c < request.charCount; ++c) {
    const MeshSlot& slot = request.weldedSlots[2 * c + 1];
    const auto* v = static_cast<const V3*>(slot.vertices.elements.get());
    const auto* f = static_cast<const int32_t*>(slot.faces.elements.get());
    std::fprintf(file, "o char%d\n", c);
    for (int i = 0; v && i < slot.vertices.length; ++i) std::fprintf(file, "v %g %g %g\n", v[i].x, v[i].y, v[i].z);
    for (int i = 0; f && i < slot.faces.length; ++i) {
      std::fprintf(file, "f %d %d %d\n", f[3 * i] + base, f[3 * i + 1] + base, f[3 * i + 2] + base);
    }
    base += slot.vertices.length;
  }
  return std::fclose(file) == 0;
}

// Turns the model a little so the bevels show: screen x right, screen y up, depth away.
V3 View(const V3& p) {
  const float yaw = 0.45f, pitch = 0.35f;
  const float x1 = p.x * std::cos(yaw) - p.y * std::sin(yaw);
  const float y1 = p.x * std::sin(yaw) + p.y * std::cos(yaw);
  const float z2 = p.z * std::cos(pitch) - y1 * std::sin(pitch);
  const float y2 = p.z * std::sin(pitch) + y1 * std::cos(pitch);
  return {x1, z2, y2};
}

bool WritePicture(const TextMeshRequest& request, const std::string& path) {
  constexpr int kWidth = 960, kHeight = 360;
  struct Tri {
    V3 p[3], n[3];
  };
  std::vector<Tri> tris;
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (int c = 0; c < request.charCount; ++c) {
    const MeshSlot& slot = request.shadedSlots[2 * c + 1];
    const auto* v = static_cast<const V3*>(slot.vertices.elements.get());
    const auto* n = static_cast<const V3*>(slot.normals.elements.get());
    const auto* f = static_cast<const int32_t*>(slot.faces.elements.get());
    for (int i = 0; v && n && f && i < slot.faces.length; ++i) {
      Tri t;
      for (int k = 0; k < 3; ++k) {
        t.p[k] = View(v[f[3 * i + k]]);
        t.n[k] = View(n[f[3 * i + k]]);
        minX = std::min(minX, t.p[k].x);
        maxX = std::max(maxX, t.p[k].x);
        minY = std::min(minY, t.p[k].y);
        maxY = std::max(maxY, t.p[k].y);
      }
      tris.push_back(t);
    }
  }
  std::vector<float> depth(kWidth * kHeight, 1e30f);
  std::vector<unsigned char> rgb(kWidth * kHeight * 3, 40);
  const float scale = std::min((kWidth - 40) / std::max(maxX - minX, 1e-3f), (kHeight - 40) / std::max(maxY - minY, 1e-3f));
  const V3 light{-0.4f, 0.6f, -0.7f};
  const float ll = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
  for (const Tri& t : tris) {
    float sx[3], sy[3];
    for (int k = 0; k < 3; ++k) {
      sx[k] = 20 + (t.p[k].x - minX) * scale;
      sy[k] = kHeight - 20 - (t.p[k].y - minY) * scale;
    }
    const float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (area == 0) continue;
    const int x0 = std::max(0, int(std::floor(std::min({sx[0], sx[1], sx[2]}))));
    const int x1 = std::min(kWidth - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
    const int y0 = std::max(0, int(std::floor(std::min({sy[0], sy[1], sy[2]}))));
    const int y1 = std::min(kHeight - 1, int(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        const float w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
        const float w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * t.p[0].z + w1 * t.p[1].z + w2 * t.p[2].z;
        if (z >= depth[y * kWidth + x]) continue;
        depth[y * kWidth + x] = z;
        V3 n{w0 * t.n[0].x + w1 * t.n[1].x + w2 * t.n[2].x, w0 * t.n[0].y + w1 * t.n[1].y + w2 * t.n[2].y,
             w0 * t.n[0].z + w1 * t.n[1].z + w2 * t.n[2].z};
        const float nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const float lambert = nl > 0 ? std::max(0.0f, (n.x * light.x + n.y * light.y + n.z * light.z) / (nl * ll)) : 0;
        // Normals facing away from the viewer show red: a wrong winding or normal.
        const bool away = nl > 0 && n.z > 0.05f * nl;
        unsigned char* out = &rgb[(y * kWidth + x) * 3];
        out[0] = static_cast<unsigned char>(away ? 200 : 30 + 200 * lambert);
        out[1] = static_cast<unsigned char>(away ? 30 : 40 + 190 * lambert);
        out[2] = static_cast<unsigned char>(away ? 30 : 60 + 160 * lambert);
      }
    }
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
  std::fwrite(rgb.data(), 1, rgb.size(), file);
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto request = std::make_unique<TextMeshRequest>();
  request->kind = TEXTMESH_KIND_MESH;
  request->charset = 1;
  std::snprintf(request->faceName, sizeof request->faceName, "Arial");
  request->size = 5;
  request->smoothness = 2;
  request->depth = 0.7f;
  request->bevelWidth = 0.05f;
  Options options;
  if (!ParseArguments(argc, argv, *request, options)) return Usage();
  if (GlyphmeshGenerate(request.get()) != 1) {
    std::fprintf(stderr, "glyphmesh_obj: the request was refused (error %d)\n", GlyphmeshGetLastError());
    return 1;
  }
  if (!WriteObj(*request, options.obj)) {
    std::fprintf(stderr, "glyphmesh_obj: cannot write %s\n", options.obj.c_str());
    return 1;
  }
  if (!options.picture.empty() && !WritePicture(*request, options.picture)) {
    std::fprintf(stderr, "glyphmesh_obj: cannot write %s\n", options.picture.c_str());
    return 1;
  }
  int faces = 0;
  for (int c = 0; c < request->charCount; ++c) faces += request->weldedSlots[2 * c + 1].faces.length;
  std::printf("%d characters, %d triangles\n", request->charCount, faces);
  return 0;
}
