/*
 * Projects a point to texture coordinates by the rule's mapping kind, then applies repeat, scale
 * and offset to each axis. Kinds it does not know are mapped planar.
 */
#include "uv_mapping.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kMaxScale = 8;
constexpr int kMaxOffset = 100;

// Unsigned, so a set top bit does not make the high half negative. 0x20001 unpacks to 1 and 2.
int Low(int packed) { return static_cast<int>(static_cast<uint32_t>(packed) & 0xFFFF); }
int High(int packed) { return static_cast<int>(static_cast<uint32_t>(packed) >> 16); }

void Planar(const Vec3& p, double& u, double& v) {
  // Moves -0.5..0.5 to 0..1, with v running down from the top.
  u = p.x + 0.5;
  v = 0.5 - p.z;
}

}  // namespace

void MapUv(const UvRule& rule, const Vec3& p, const Vec3& n, const float* own, float& u, float& v) {
  double s = 0, t = 0;
  switch (rule.mapCoord) {
    case 2:
      s = (std::atan2(p.y, p.x) + kPi) / (2 * kPi);
      t = 0.5 - p.z;
      break;
    case 3: {
      const double r = p.Length();
      s = (std::atan2(p.y, p.x) + kPi) / (2 * kPi);
      // The centre has no direction and gets the middle; the clamp keeps rounding from pushing
      // acos out of its domain.
      t = r > 1e-12 ? std::acos(std::clamp(p.z / r, -1.0, 1.0)) / kPi : 0.5;
      break;
    }
    case 4: {
      const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
      // Projects along the normal's largest axis; ties go to z, then x.
      if (az >= ax && az >= ay) {
        s = p.x + 0.5;
        t = 0.5 - p.y;
      } else if (ax >= ay) {
        s = p.y + 0.5;
        t = 0.5 - p.z;
      } else {
        Planar(p, s, t);
      }
      break;
    }
    case 0:
      if (own) {
        s = own[0];
        t = own[1];
        break;
      }
      [[fallthrough]];
    default: Planar(p, s, t); break;
  }
  // A zero half becomes 1, which keeps the divisions below valid.
  const int scaleX = std::clamp(Low(rule.scale), 1, kMaxScale), scaleY = std::clamp(High(rule.scale), 1, kMaxScale);
  const int repeatX = std::max(1, Low(rule.repeat)), repeatY = std::max(1, High(rule.repeat));
  const int offsetX = std::clamp(Low(rule.offset), 0, kMaxOffset), offsetY = std::clamp(High(rule.offset), 0, kMaxOffset);
  // With s = 0.5, repeat 4, scale 2 and offset 25, u is 1.25.
  u = static_cast<float>(s * repeatX / scaleX + offsetX / 100.0);
  v = static_cast<float>(t * repeatY / scaleY + offsetY / 100.0);
}

}  // namespace engine
