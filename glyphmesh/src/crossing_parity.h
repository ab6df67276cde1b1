// Inside test of a point against closed polygons by the crossing parity of four half-lines,
// with the edges sorted into bands of rows and columns so a point meets only the edges
// whose extent spans it.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry.h"

namespace glyphmesh {

class CrossingParity {
 public:
  // Each polygon a closed list of points (last equal to first).
  void Build(const std::vector<std::vector<Vector3>>& polygons);
  // Crossing parity of the four half-lines from g; an edge counts where it passes the line
  // through g, its lower (or left) end included and its upper end not.
  bool Inside(const Vector3& g) const;

 private:
  struct Segment {
    float px, py, qx, qy;
  };
  struct Bands {
    double low = 0, scale = 0;
    int count = 1;
    std::vector<uint32_t> start;  // per band, into `items`
    std::vector<uint32_t> items;
    int Band(float v) const;
  };
  void Fill(Bands& bands, bool rows);

  std::vector<Segment> segments_;
  Bands rows_, columns_;
};

}  // namespace glyphmesh
