// libFuzzer: .scx files of any bytes are refused with a reason or read whole; what is read
// writes back to bytes that read the same, and its tracks and lattice evaluate at any frame.
#include <cstddef>
#include <cstdint>

#include "ffd.h"
#include "scx_format.h"
#include "track_channels.h"
#include "track_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Model model;
  std::string error;
  if (!engine::ReadScx(data, size, model, error)) {
    if (error.empty() || !model.meshes.empty()) __builtin_trap();
    return 0;
  }
  const std::vector<uint8_t> bytes = engine::WriteScx(model);
  engine::Model again;
  if (!engine::ReadScx(bytes.data(), bytes.size(), again, error)) __builtin_trap();
  if (engine::WriteScx(again) != bytes) __builtin_trap();
  for (const engine::ModelTrack& track : model.tracks) {
    for (double frame : {-1.0, 0.0, 0.5, 7.25, 1e6}) {
      double v[4];
      engine::EvaluateTrack(track, frame, v);
      if (track.channel == engine::CHANNEL_ROTATION) engine::EvaluateRotation(track, frame);
    }
  }
  if (model.lattice) {
    engine::Box box;
    box.Add({-0.5, -0.5, -0.5});
    box.Add({0.5, 0.5, 0.5});
    engine::Lattice lattice(*model.lattice, box);
    lattice.SetOffset(lattice.PointCount() - 1, {1, 1, 1});
    lattice.Deform({0.1, 0.2, 0.3});
  }
  return 0;
}
