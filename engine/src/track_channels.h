// What a track animates: its target, its channel and how wide its values are. One table
// serves the .scx reader, the scene source compiler and the evaluation.
#pragma once

#include <cstdint>

namespace engine {

enum TrackTarget : uint8_t {
  TARGET_NODE = 0,       // index: node
  TARGET_PART = 1,       // index: 0 both parts, 1 face, 2 sides
  TARGET_LIGHT = 2,      // index: light 0..3
  TARGET_LATTICE = 3,    // index: control point i + l (j + m k)
  TARGET_CHARACTER = 4,  // index: 0 both parts, 1 face, 2 sides (colour and opacity only)
  TARGET_ROOT = 5,       // the whole object about its centre
};
inline constexpr int kTrackTargetCount = 6;

enum TrackChannel : uint8_t {
  CHANNEL_POSITION = 0,      // x, y, z
  CHANNEL_ROTATION = 1,      // degrees about x, then y, then z
  CHANNEL_SCALE = 2,         // x, y, z factors
  CHANNEL_COLOR = 3,         // r, g, b in 0..1
  CHANNEL_OPACITY = 4,       // 0..100 as in materials
  CHANNEL_LIGHT_ANGLES = 5,  // the two light angles in degrees
  CHANNEL_LIGHT_COLOR = 6,   // r, g, b in 0..1
  CHANNEL_LIGHT_ON = 7,      // 0 off, else on
  CHANNEL_LATTICE_OFFSET = 8,  // control point offset in lattice box units
  CHANNEL_VISIBILITY = 9,    // 0 hidden, else shown
};
inline constexpr int kTrackChannelCount = 10;

enum TrackInterpolation : uint8_t { INTERP_STEP = 0, INTERP_LINEAR = 1, INTERP_CATMULL_ROM = 2 };

struct ChannelInfo {
  const char* name;
  uint8_t width;
  bool stepped;  // on/off values never blend
};
inline constexpr ChannelInfo kChannels[kTrackChannelCount] = {
    {"pos", 3, false},    {"rot", 3, false},        {"scale", 3, false},     {"color", 3, false},
    {"opacity", 1, false}, {"angles", 2, false},    {"lightcolor", 3, false}, {"on", 1, true},
    {"offset", 3, false}, {"visible", 1, true},
};

constexpr uint16_t Bit(TrackChannel c) { return static_cast<uint16_t>(1u << c); }
struct TargetInfo {
  const char* name;
  uint16_t channels;  // channels this target takes
};
inline constexpr TargetInfo kTargets[kTrackTargetCount] = {
    {"node", Bit(CHANNEL_POSITION) | Bit(CHANNEL_ROTATION) | Bit(CHANNEL_SCALE) | Bit(CHANNEL_VISIBILITY)},
    {"part", Bit(CHANNEL_COLOR) | Bit(CHANNEL_OPACITY) | Bit(CHANNEL_VISIBILITY)},
    {"light", Bit(CHANNEL_LIGHT_ANGLES) | Bit(CHANNEL_LIGHT_COLOR) | Bit(CHANNEL_LIGHT_ON)},
    {"lattice", Bit(CHANNEL_LATTICE_OFFSET)},
    {"char", Bit(CHANNEL_POSITION) | Bit(CHANNEL_ROTATION) | Bit(CHANNEL_SCALE) | Bit(CHANNEL_COLOR) |
                 Bit(CHANNEL_OPACITY) | Bit(CHANNEL_VISIBILITY)},
    {"root", Bit(CHANNEL_POSITION) | Bit(CHANNEL_ROTATION) | Bit(CHANNEL_SCALE) | Bit(CHANNEL_VISIBILITY)},
};
inline constexpr const char* kInterpolationNames[3] = {"step", "linear", "catmull"};

// The target takes the channel and the track carries exactly the channel's values.
constexpr bool TrackShapeValid(unsigned target, unsigned channel, unsigned components) {
  return target < kTrackTargetCount && channel < kTrackChannelCount && (kTargets[target].channels >> channel) & 1u &&
         components == kChannels[channel].width;
}

}  // namespace engine

#include <string>

namespace engine {

struct Model;
// "" when every track's index names something the model has, else what is wrong.
std::string TrackIndexError(const Model& model);

}  // namespace engine
