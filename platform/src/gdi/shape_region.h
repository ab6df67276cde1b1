// Scan conversion of shapes into regions (pixel centres inside the shape).
#pragma once

#include "region.h"

namespace platform::gdi {

Region EllipseRegion(const RECT& box);
Region RoundRectRegion(const RECT& box, int cornerWidth, int cornerHeight);
Region PolygonRegion(const POINT* points, int count, int fillMode);

}  // namespace platform::gdi
