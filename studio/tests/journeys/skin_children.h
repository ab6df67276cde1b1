// Where a compiled skin puts its children: the hit rectangle of each named child, read from
// the .cnt file the studio itself loads, so journeys click where the user would.
#pragma once

#include <map>
#include <string>

namespace journeys {

struct HitRect {
  int x = 0, y = 0, width = 0, height = 0;
  int centreX() const { return x + width / 2; }
  int centreY() const { return y + height / 2; }
};

// The children of the skin file by name; empty when the file is missing or not a skin.
std::map<std::string, HitRect> SkinChildren(const std::string& cntPath);

}  // namespace journeys
