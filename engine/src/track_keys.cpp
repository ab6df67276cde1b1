/*
 * Evaluates keyframe tracks at a frame. Keys lie in one flat array, each a frame number followed
 * by the track's component values, in ascending frame order. Locate finds the key pair around the
 * frame, and the two evaluators blend that pair by the track's interpolation.
 */
#include "track_keys.h"

#include <algorithm>

#include "quaternion.h"
#include "track_channels.h"

namespace engine {
namespace {

// Where `frame` falls: key `k` and the share u of the way to key k + 1 (u = 0 when held).
struct Segment {
  size_t k = 0;
  double u = 0;
  bool between = false;
};

Segment Locate(const ModelTrack& track, double frame) {
  const size_t stride = 1u + track.components;
  const size_t count = track.keys.size() / stride;
  Segment s;
  // Written as a negation so that a NaN frame also holds the first key.
  if (count == 0 || !(frame > track.keys[0])) return s;
  if (frame >= track.keys[(count - 1) * stride]) {
    s.k = count - 1;
    return s;
  }
  // The last key at or before the frame.
  size_t lo = 0, hi = count - 1;
  // Throughout, key lo is at or before the frame and key hi after it.
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (track.keys[mid * stride] <= frame) lo = mid;
    else hi = mid;
  }
  const double f0 = track.keys[lo * stride], f1 = track.keys[hi * stride];
  s.k = lo;
  s.u = f1 > f0 ? (frame - f0) / (f1 - f0) : 1.0;
  s.between = true;
  return s;
}

// Keys past the end read as the last one, so callers may ask for k + 1 or k + 2 freely. At least
// one whole key must exist, or count - 1 wraps around.
double Value(const ModelTrack& track, size_t key, int c) {
  const size_t stride = 1u + track.components;
  const size_t count = track.keys.size() / stride;
  return track.keys[std::min(key, count - 1) * stride + 1 + static_cast<size_t>(c)];
}

// Gives p1 at u = 0 and p2 at u = 1; the outer two only shape the slope.
double CatmullRom(double p0, double p1, double p2, double p3, double u) {
  return 0.5 * (2 * p1 + (p2 - p0) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u * u + (3 * p1 - p0 - 3 * p2 + p3) * u * u * u);
}

bool Stepped(const ModelTrack& track) {
  // On/off channels step whatever interpolation the track names.
  return track.interpolation == INTERP_STEP ||
         (track.channel < kTrackChannelCount && kChannels[track.channel].stepped);
}

}  // namespace

void EvaluateTrack(const ModelTrack& track, double frame, double out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = 0;
  if (track.keys.size() < 1u + track.components) return;
  const Segment s = Locate(track, frame);
  for (int c = 0; c < track.components && c < 4; ++c) {
    const double a = Value(track, s.k, c);
    if (!s.between || Stepped(track)) {
      out[c] = s.between && s.u >= 1.0 ? Value(track, s.k + 1, c) : a;
      continue;
    }
    const double b = Value(track, s.k + 1, c);
    if (track.interpolation == INTERP_CATMULL_ROM) {
      // At either end of the track the missing neighbour is replaced by the end key itself.
      const double before = s.k > 0 ? Value(track, s.k - 1, c) : a;
      out[c] = CatmullRom(before, a, b, Value(track, s.k + 2, c), s.u);
    } else {
      out[c] = a + (b - a) * s.u;
    }
  }
}

Mat4 EvaluateRotation(const ModelTrack& track, double frame) {
  double degrees[4];
  if (track.interpolation != INTERP_LINEAR || track.components != 3) {
    EvaluateTrack(track, frame, degrees);
    return Mat4::RotationXYZ(degrees);
  }
  if (track.keys.size() < 4) return Mat4{};
  const Segment s = Locate(track, frame);
  double a[3], b[3];
  for (int c = 0; c < 3; ++c) {
    a[c] = Value(track, s.k, c);
    b[c] = Value(track, s.k + 1, c);
  }
  if (!s.between) return Mat4::RotationXYZ(a);
  // From 350 to 10 degrees about one axis this turns 20 degrees through 0, where blending the
  // angles would go back through 180.
  return Slerp(Quaternion::FromEuler(a), Quaternion::FromEuler(b), s.u).ToMatrix();
}

}  // namespace engine
