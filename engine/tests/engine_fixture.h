// The engine under test as the studio runs it: the program folder as current folder,
// Pictor2Initialize once, the studio's default record. Before the engine starts, each
// renderer plug-in is asked directly which styles it draws, so tests expect exactly what
// the plug-ins can do.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/pictor2.h"
#include "scene/scene_globals.h"
#include "renderer_common/px_records.h"
#include "testsupport/temp_dir.h"

namespace engine_test {

struct PluginFacts {
  bool loaded = false;
  int styleCount = 0;
  std::vector<std::string> styleNames;
  std::vector<std::vector<PX_PARAMETERDESC>> parameters;
  std::vector<bool> draws;  // per style: a one-triangle scene renders
};

// Facts of renderer id 1 (inkline) and 2 (lustre), gathered once.
const PluginFacts& Facts(int renderer);
// 1 when the plug-in of `code` draws its style.
int Draws(EffectCode code);

// The live record reset to the studio's defaults, with a canvas of side `canvas` and the
// content `content` x `content` centred in it.
ImageDesc& DefaultRecord(int canvas = 128, int content = 128);
// Text "Effect" in Arial on the still text template, effect `code` with its defaults.
void SetText(ImageDesc& desc, const char* text, EffectCode code);

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
  const uint8_t* at(int x, int y) const { return &bgra[(static_cast<size_t>(y) * width + x) * 4]; }
};
// The canvas the last render left in pOutBuffer.
Picture Canvas(const ImageDesc& desc);
// The content rectangle of the canvas.
Picture Content(const ImageDesc& desc);
// Pixels of `p` whose colour differs from `background` by more than 2 in a channel.
std::vector<bool> Coverage(const Picture& p, const Picture& background);
size_t Count(const std::vector<bool>& mask);

// Collects the engine's debug lines.
class DebugLines {
 public:
  DebugLines();
  ~DebugLines();
  const std::string& text() const { return text_; }
  bool has(const std::string& piece) const { return text_.find(piece) != std::string::npos; }

 private:
  std::string text_;
};

testsupport::TempDir& Scratch();

}  // namespace engine_test
