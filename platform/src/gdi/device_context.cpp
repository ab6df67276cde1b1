#include "device_context.h"

#include <algorithm>

#include "stock_objects.h"

namespace platform::gdi {
namespace {

void Hold(const std::shared_ptr<GdiObject>& object, int delta) {
  if (object) object->selections += delta;
}

void HoldState(const DcState& state, int delta) {
  Hold(state.brush, delta);
  Hold(state.pen, delta);
  Hold(state.font, delta);
  Hold(state.bitmap, delta);
}

}  // namespace

DeviceContext::DeviceContext(DcTarget target, bool memory) : target_(std::move(target)), memory_(memory) {
  state_.brush = StockObject(WHITE_BRUSH);
  state_.pen = StockObject(BLACK_PEN);
  state_.font = StockObject(SYSTEM_FONT);
  if (memory_) state_.bitmap = StockBitmap();
  HoldState(state_, +1);
}

DeviceContext::~DeviceContext() {
  HoldState(state_, -1);
  for (const DcState& saved : saved_) HoldState(saved, -1);
}

int DeviceContext::save() {
  saved_.push_back(state_);
  HoldState(state_, +1);
  return static_cast<int>(saved_.size());
}

bool DeviceContext::restore(int level) {
  int count = static_cast<int>(saved_.size());
  if (level < 0) level += count + 1;  // -1: the most recent
  if (level <= 0 || level > count) return false;
  HoldState(state_, -1);
  state_ = std::move(saved_[level - 1]);
  for (int i = level; i < count; ++i) HoldState(saved_[i], -1);
  saved_.resize(level - 1);
  clipChanged();
  return true;
}

Bitmap* DeviceContext::bitmap() const { return memory_ ? state_.bitmap.get() : target_.bitmap.get(); }

const Surface* DeviceContext::surface() {
  Bitmap* b = bitmap();
  if (!b) return nullptr;
  if (!dirty_) b->pull();  // while dirty, the 32-bit copy holds the newest pixels
  return &b->surface();
}

void DeviceContext::markDirty() { dirty_ = true; }

void DeviceContext::flush() {
  if (!dirty_) return;
  dirty_ = false;
  if (Bitmap* b = bitmap()) b->push();
}

POINT DeviceContext::toDevice(POINT p) const {
  return {p.x - state_.windowOrg.x + state_.viewportOrg.x, p.y - state_.windowOrg.y + state_.viewportOrg.y};
}

POINT DeviceContext::toLogical(POINT p) const {
  return {p.x - state_.viewportOrg.x + state_.windowOrg.x, p.y - state_.viewportOrg.y + state_.windowOrg.y};
}

POINT DeviceContext::surfaceOrigin() const {
  POINT origin = memory_ ? POINT{0, 0} : target_.origin;
  return {origin.x - state_.windowOrg.x + state_.viewportOrg.x, origin.y - state_.windowOrg.y + state_.viewportOrg.y};
}

POINT DeviceContext::toSurface(POINT p) const {
  POINT o = surfaceOrigin();
  return {p.x + o.x, p.y + o.y};
}

RECT DeviceContext::toSurface(const RECT& r) const {
  POINT o = surfaceOrigin();
  return {r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

const Region& DeviceContext::clip() {
  if (clipValid_) return clipCache_;
  Bitmap* b = bitmap();
  clipCache_ = b ? Region(RECT{0, 0, b->width(), b->height()}) : Region();
  POINT origin = memory_ ? POINT{0, 0} : target_.origin;
  auto combineDevice = [&](const Region& deviceRegion) {
    Region placed = deviceRegion;
    placed.offset(origin.x, origin.y);
    clipCache_ = Region::combine(clipCache_, placed, RGN_AND);
  };
  if (!memory_ && target_.visible) combineDevice(*target_.visible);
  if (state_.clip) combineDevice(*state_.clip);
  clipValid_ = true;
  return clipCache_;
}

void DeviceContext::holdSelection(std::shared_ptr<GdiObject>& slot, const std::shared_ptr<GdiObject>& object) {
  Hold(object, +1);
  Hold(slot, -1);
  slot = object;
}

HGDIOBJ DeviceContext::select(const std::shared_ptr<GdiObject>& object) {
  if (!object) return nullptr;
  HGDIOBJ previous = nullptr;
  switch (object->objectType()) {
    case OBJ_BITMAP: {
      auto bitmap = std::static_pointer_cast<Bitmap>(object);
      // A bitmap lives in one memory DC at a time (the stock bitmap in any number).
      if (!memory_ || (bitmap->selections > 0 && !bitmap->stock && bitmap != state_.bitmap)) return nullptr;
      flush();
      previous = state_.bitmap ? state_.bitmap->handle : nullptr;
      Hold(bitmap, +1);
      Hold(state_.bitmap, -1);
      state_.bitmap = std::move(bitmap);
      clipChanged();
      return previous;
    }
    case OBJ_BRUSH:
      previous = state_.brush ? state_.brush->handle : nullptr;
      holdSelection(state_.brush, object);
      return previous;
    case OBJ_PEN:
    case OBJ_EXTPEN:
      previous = state_.pen ? state_.pen->handle : nullptr;
      holdSelection(state_.pen, object);
      return previous;
    case OBJ_FONT:
      previous = state_.font ? state_.font->handle : nullptr;
      holdSelection(state_.font, object);
      return previous;
    default:
      return nullptr;
  }
}

void DeviceContext::retarget(DcTarget target) {
  target_ = std::move(target);
  clipChanged();
}

std::shared_ptr<DeviceContext> LookupDC(HDC hdc) { return LookupGdiObjectAs<DeviceContext>(hdc); }

HDC CreateTargetDC(DcTarget target) {
  return static_cast<HDC>(RegisterGdiObject(std::make_shared<DeviceContext>(std::move(target), false)));
}

}  // namespace platform::gdi
