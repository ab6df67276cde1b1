// Invalidation, WM_PAINT and window device contexts. Each top-level window owns one backing
// bitmap; its children draw into it at their place, clipped by what covers them.
#include "painting.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "display/display_backend.h"
#include "gdi/device_context.h"
#include "message_queue.h"

namespace platform::windowing {

using gdi::Region;

namespace {

RECT SizeRect(const RECT& r) { return {0, 0, r.right - r.left, r.bottom - r.top}; }

Region And(const Region& a, const Region& b) { return Region::combine(a, b, RGN_AND); }
Region Minus(const Region& a, const Region& b) { return Region::combine(a, b, RGN_DIFF); }

// A window's shape in its parent's client coordinates.
Region ShapeInParent(const Window* w) {
  Region shape(w->rect);
  if (w->windowRegion) {
    Region r = *w->windowRegion;
    r.offset(w->rect.left, w->rect.top);
    shape = And(shape, r);
  }
  return shape;
}

bool Covers(const Window* w) { return (w->style & WS_VISIBLE) && !(w->exStyle & WS_EX_TRANSPARENT); }

// Subtracts the siblings above `w` (in the parent's client coordinates shifted by -offset).
void SubtractSiblingsAbove(const Window* w, POINT offset, Region& vis) {
  for (const Window* s : Siblings(const_cast<Window*>(w))) {
    if (s == w) break;
    if (!Covers(s)) continue;
    Region shape = ShapeInParent(s);
    shape.offset(-offset.x, -offset.y);
    vis = Minus(vis, shape);
  }
}

bool NeedsPaint(const Window* w) {
  return (!w->update.empty() || w->internalPaint || w->framePending) && ReallyVisible(w) &&
         !TopLevelOf(const_cast<Window*>(w))->minimized;
}

void InvalidateTree(Window* w, const Region& area, UINT flags);

// Passes an invalidation of an area of c's parent (its client coordinates) on to c if it touches it.
void InvalidateChild(Window* c, const Region& parentArea, UINT flags) {
  Region inChildWindow = parentArea;
  inChildWindow.offset(-c->rect.left, -c->rect.top);
  if (And(inChildWindow, Region(SizeRect(c->rect))).empty()) return;
  Region inChild = parentArea;
  inChild.offset(-(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
  InvalidateTree(c, inChild, flags);
}

// Passes an invalidation of w's client area on to the visible children it touches.
void InvalidateChildren(Window* w, const Region& clientArea, UINT flags) {
  for (Window* c : w->children)
    if (c->style & WS_VISIBLE) InvalidateChild(c, clientArea, flags);
}

// A paint not clipped by the siblings draws over those above it: an open list over the cells
// below it must paint again, or it vanishes under them.
void InvalidateSiblingsAbove(Window* w, const Region& clientArea, UINT flags) {
  if (!w->parent || (w->style & WS_CLIPSIBLINGS)) return;
  Region inParent = clientArea;
  inParent.offset(w->rect.left + w->client.left, w->rect.top + w->client.top);
  for (Window* s : w->parent->children) {
    if (s == w) break;
    if (Covers(s)) InvalidateChild(s, inParent, flags);
  }
}

// The next window of a tree that needs WM_PAINT: parents before children, lower siblings before
// those above them, so that what lies above is painted last.
Window* NextToPaint(Window* w, DWORD thread, HWND filter) {
  if (w->thread == thread && NeedsPaint(w) && MatchesWindowFilter(filter, w->handle)) return w;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (Window* found = NextToPaint(*it, thread, filter)) return found;
  return nullptr;
}

void InvalidateTree(Window* w, const Region& area, UINT flags) {
  Region clientArea = And(area, Region(SizeRect(w->client)));
  if (flags & RDW_INVALIDATE) {
    w->update = Region::combine(w->update, clientArea, RGN_OR);
    if (flags & RDW_ERASE) w->erasePending = true;
    if (flags & RDW_FRAME) w->framePending = true;
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  }
  if (flags & RDW_VALIDATE) {
    w->update = Minus(w->update, clientArea);
    if (w->update.empty() && (flags & RDW_NOERASE)) w->erasePending = false;
    if (w->update.empty()) w->erasePending = false;
    if (flags & RDW_NOFRAME) w->framePending = false;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  }
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (children) InvalidateChildren(w, clientArea, flags);
}

void PaintTree(HWND hwnd) {
  bool paint = false;
  std::vector<HWND> children;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return;
    paint = NeedsPaint(w);
    for (Window* c : w->children) children.push_back(c->handle);
  }
  if (paint) SendMessage(hwnd, WM_PAINT, 0, 0);
  for (auto it = children.rbegin(); it != children.rend(); ++it) PaintTree(*it);
}

HDC MakeWindowDC(HWND hwnd, bool whole, const Region* extraClip) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  Window* top = TopLevelOf(w);
  EnsureBacking(top);
  Region vis = VisibleRegion(w, !whole);
  if (extraClip) vis = And(vis, *extraClip);
  gdi::DcTarget target;
  target.bitmap = top->backing;
  target.origin = OffsetInTopLevel(w, !whole);
  target.visible = std::move(vis);
  target.hwnd = hwnd;
  return gdi::CreateTargetDC(std::move(target));
}

HDC ClippedClientDC(HWND hwnd, const Region& clip) { return MakeWindowDC(hwnd, false, &clip); }

HDC HookGetDC(HWND hwnd, bool whole) { return MakeWindowDC(hwnd, whole, nullptr); }

void HookReleased(HWND hwnd, HDC) {
  auto lock = Lock();
  if (Window* w = Find(hwnd)) MarkDirty(w);
}

}  // namespace

Region VisibleRegion(Window* w, bool client) {
  POINT own{client ? w->client.left : 0, client ? w->client.top : 0};
  Region vis(client ? SizeRect(w->client) : SizeRect(w->rect));
  if (w->windowRegion) {
    Region r = *w->windowRegion;
    r.offset(-own.x, -own.y);
    vis = And(vis, r);
  }
  // offset: where the window's own (0, 0) lies in the current ancestor's client coordinates.
  POINT offset{w->rect.left + own.x, w->rect.top + own.y};
  if ((w->style & WS_CLIPSIBLINGS) && w->parent) SubtractSiblingsAbove(w, offset, vis);
  for (Window* p = w->parent; p; p = p->parent) {
    Region parentClient(SizeRect(p->client));
    parentClient.offset(-offset.x, -offset.y);
    vis = And(vis, parentClient);
    if (p->windowRegion) {
      Region r = *p->windowRegion;
      r.offset(-p->client.left - offset.x, -p->client.top - offset.y);
      vis = And(vis, r);
    }
    offset.x += p->rect.left + p->client.left;
    offset.y += p->rect.top + p->client.top;
    if ((p->style & WS_CLIPSIBLINGS) && p->parent) SubtractSiblingsAbove(p, offset, vis);
  }
  if (client && (w->style & WS_CLIPCHILDREN))
    for (Window* c : w->children)
      if (Covers(c)) vis = Minus(vis, ShapeInParent(c));
  return vis;
}

void EnsureBacking(Window* top) {
  int width = std::max<int>(1, top->rect.right - top->rect.left);
  int height = std::max<int>(1, top->rect.bottom - top->rect.top);
  if (top->backing && top->backing->width() == width && top->backing->height() == height) return;
  auto fresh = gdi::Bitmap::createDevice(width, height, 32);
  if (!fresh) return;
  if (top->backing) {
    const gdi::Surface& from = top->backing->surface();
    const gdi::Surface& to = fresh->surface();
    int w = std::min(from.width, to.width), h = std::min(from.height, to.height);
    for (int y = 0; y < h; ++y) std::memcpy(to.row(y), from.row(y), static_cast<size_t>(w) * 4);
  }
  top->backing = fresh;
  top->backingDirty = true;
}

void MarkDirty(Window* w) {
  if (Window* top = TopLevelOf(w)) top->backingDirty = true;
}

void Redraw(HWND hwnd, const Region* area, UINT flags) {
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return;
    Region whole(SizeRect(w->client));
    InvalidateTree(w, area ? *area : whole, flags);
  }
  if (flags & (RDW_INVALIDATE | RDW_INTERNALPAINT)) {
    DWORD thread = 0;
    {
      auto lock = Lock();
      if (Window* w = Find(hwnd)) thread = w->thread;
    }
    if (auto q = QueueOf(thread)) WakeQueue(*q);
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintTree(hwnd);
}

void ExposeInParent(Window* w) {
  if (!w->parent) return;
  Region area = ShapeInParent(w);
  InvalidateTree(w->parent, area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  if (auto q = QueueOf(w->parent->thread)) WakeQueue(*q);
}

bool TakePaintMessage(DWORD thread, HWND filter, MSG& out) {
  auto lock = Lock();
  for (Window* top : Manager().topLevels)
    if (Window* w = NextToPaint(top, thread, filter)) {
      out = MSG{w->handle, WM_PAINT, 0, 0, 0, {0, 0}};
      return true;
    }
  return false;
}

void InstallDcHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    gdi::WindowDcHooks hooks;
    hooks.getDC = HookGetDC;
    hooks.released = HookReleased;
    gdi::SetWindowDcHooks(hooks);
  });
}

}  // namespace platform::windowing

using namespace platform::windowing;
using platform::gdi::Region;


extern "C" {

BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN region, UINT flags) {
  if (!hwnd) return FALSE;
  std::optional<Region> area;
  if (region) {
    auto object = platform::gdi::LookupRegion(region);
    if (!object) return FALSE;
    area = object->region;
  } else if (update) {
    area = Region(*update);
  }
  if (!IsWindow(hwnd)) return FALSE;
  Redraw(hwnd, area ? &*area : nullptr, flags);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) return FALSE;  // the whole screen: nothing of ours to repaint there
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  if (!hwnd) return FALSE;
  return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  if (!hwnd) return FALSE;
  return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
  if (!hwnd) return FALSE;
  return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  PaintTree(hwnd);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  Region update;
  bool pendingErase;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    update = w->update;
    pendingErase = w->erasePending;
    if (erase) w->erasePending = false;
  }
  if (rect) *rect = update.empty() ? RECT{0, 0, 0, 0} : update.bounds();
  if (erase && pendingErase && !update.empty()) {
    HDC hdc = ClippedClientDC(hwnd, update);
    if (hdc) {
      SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
      ReleaseDC(hwnd, hdc);
    }
  }
  return !update.empty();
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL) {
  auto target = platform::gdi::LookupRegion(region);
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w || !target) return ERROR;
  target->region = w->update;
  return target->region.complexity();
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint) return nullptr;
  bool frame;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    frame = w->framePending;
    w->framePending = false;
  }
  if (frame) SendMessage(hwnd, WM_NCPAINT, 1, 0);
  Region area;
  bool erase;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    area = And(w->update, Region(SizeRect(w->client)));
    erase = w->erasePending;
    w->update = Region();
    w->erasePending = false;
    w->internalPaint = false;
    // A paint not clipped by the children draws over them, frames included; those that painted
    // since the area was invalidated (a child hiding itself mid-paint invalidates its parent)
    // must paint again.
    const UINT again = RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0);
    if (!(w->style & WS_CLIPCHILDREN) && !area.empty()) InvalidateChildren(w, area, again);
    if (!area.empty()) InvalidateSiblingsAbove(w, area, again);
  }
  *paint = PAINTSTRUCT{};
  paint->hdc = ClippedClientDC(hwnd, area);
  if (!paint->hdc) return nullptr;
  paint->rcPaint = area.empty() ? RECT{0, 0, 0, 0} : area.bounds();
  if (erase) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  ReleaseDC(hwnd, paint->hdc);
  return TRUE;
}

HWND WindowFromDC(HDC hdc) {
  auto dc = platform::gdi::LookupDC(hdc);
  return dc ? dc->hwnd() : nullptr;
}

}  // extern "C"
