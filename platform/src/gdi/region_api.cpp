// Region functions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/kernel.h"
#include "region.h"
#include "shape_region.h"

using namespace platform::gdi;

namespace {

HRGN NewRegion(Region region) {
  auto object = std::make_shared<RegionObject>();
  object->region = std::move(region);
  return static_cast<HRGN>(RegisterGdiObject(std::move(object)));
}

std::shared_ptr<RegionObject> RegionOrError(HRGN handle) {
  auto found = LookupRegion(handle);
  if (!found) SetLastError(ERROR_INVALID_HANDLE);
  return found;
}

}  // namespace

extern "C" {

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return NewRegion(Region(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  return NewRegion(RoundRectRegion({left, top, right, bottom}, width, height));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return NewRegion(EllipseRegion({left, top, right, bottom}));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewRegion(PolygonRegion(points, count, fillMode));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  auto target = RegionOrError(dest);
  auto a = RegionOrError(src1);
  if (!target || !a) return ERROR;
  if (mode == RGN_COPY) {
    target->region = a->region;
    return target->region.complexity();
  }
  auto b = RegionOrError(src2);
  if (!b || mode < RGN_AND || mode > RGN_DIFF) {
    if (b) SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  // Adding one rectangle keeps the banded fast path (regions built row by row).
  if (mode == RGN_OR && target == a && b->region.rects().size() == 1) {
    target->region.unite(b->region.rects()[0]);
  } else {
    target->region = Region::combine(a->region, b->region, mode);
  }
  return target->region.complexity();
}

int OffsetRgn(HRGN region, int x, int y) {
  auto found = RegionOrError(region);
  if (!found) return ERROR;
  found->region.offset(x, y);
  return found->region.complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
  auto found = RegionOrError(region);
  return found && found->region.contains(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  auto found = RegionOrError(region);
  if (!found || !rect) return FALSE;
  RECT r{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom), std::max(rect->left, rect->right),
         std::max(rect->top, rect->bottom)};
  return found->region.intersects(r);
}

int GetRgnBox(HRGN region, LPRECT rect) {
  auto found = RegionOrError(region);
  if (!found || !rect) return ERROR;
  *rect = found->region.bounds();
  return found->region.complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto first = RegionOrError(a);
  auto second = RegionOrError(b);
  if (!first || !second) return ERROR;
  return first->region == second->region;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  auto found = RegionOrError(region);
  if (!found) return FALSE;
  found->region.setRect({std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  return TRUE;
}

DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data) {
  auto found = RegionOrError(region);
  if (!found) return 0;
  const auto& rects = found->region.rects();
  DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  if (!data) return needed;
  if (size < needed) {
    SetLastError(ERROR_MORE_DATA);
    return 0;
  }
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(rects.size());
  header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  header.rcBound = found->region.bounds();
  std::memcpy(data, &header, sizeof header);
  if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), header.nRgnSize);
  return needed;
}

HRGN ExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data) {
  RGNDATAHEADER header;
  if (!data || size < sizeof header) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::memcpy(&header, data, sizeof header);
  // The count must fit the buffer the caller vouches for; nRgnSize may be 0 (unknown).
  uint64_t rectBytes = static_cast<uint64_t>(header.nCount) * sizeof(RECT);
  if (header.dwSize != sizeof header || header.iType != RDH_RECTANGLES || rectBytes > size - sizeof header ||
      (header.nRgnSize != 0 && header.nRgnSize < rectBytes)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (xform && (xform->eM11 != 1.0f || xform->eM12 != 0.0f || xform->eM21 != 0.0f || xform->eM22 != 1.0f)) {
    SetLastError(ERROR_NOT_SUPPORTED);  // only translations are supported
    return nullptr;
  }
  const double dx = xform ? std::trunc(xform->eDx) : 0, dy = xform ? std::trunc(xform->eDy) : 0;
  const char* bytes = reinterpret_cast<const char*>(data) + sizeof header;
  std::vector<RECT> rects(header.nCount);
  for (DWORD i = 0; i < header.nCount; ++i) {
    RECT r;
    std::memcpy(&r, bytes + i * sizeof(RECT), sizeof r);
    double edges[4] = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    for (double v : edges)
      if (!(std::fabs(v) <= kMaxRegionCoordinate)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
    rects[i] = {static_cast<LONG>(edges[0]), static_cast<LONG>(edges[1]), static_cast<LONG>(edges[2]),
                static_cast<LONG>(edges[3])};
  }
  // Stored data may list the rectangles in any order: one sweep builds the union.
  return NewRegion(Region::fromRects(std::move(rects)));
}

}  // extern "C"
