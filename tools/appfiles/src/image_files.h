// Pictures written through the imaging adapter; the format follows the extension.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace appfiles {

// One picture without alpha (BMP, GIF, PNG ...). Throws std::runtime_error on failure.
void WritePicture(const Canvas& canvas, const std::string& path);
// An animated GIF: one frame per canvas, `delay` hundredths of a second each.
void WriteAnimation(const std::vector<const Canvas*>& frames, int delay, const std::string& path);

}  // namespace appfiles
