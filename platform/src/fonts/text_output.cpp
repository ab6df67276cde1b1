// TextOut, ExtTextOut and the text alignment of a DC.
#include <mutex>

#include "fonts/font_object.h"
#include "fonts/text_painter.h"
#include "platform/kernel.h"

namespace {

using platform::fonts::FontInstance;
using platform::gdi::DeviceContext;

struct Placement {
  int x;         // pen start
  int baseline;
};

// Where the pen starts for a run of `width` drawn at reference point (x, y).
Placement Place(UINT align, int x, int y, int width, const TEXTMETRICA& tm) {
  Placement at{x, y};
  if ((align & TA_CENTER) == TA_CENTER) {
    at.x = x - width / 2;
  } else if (align & TA_RIGHT) {
    at.x = x - width;
  }
  if ((align & TA_BASELINE) == TA_BASELINE) {
    at.baseline = y;
  } else if (align & TA_BOTTOM) {
    at.baseline = y - tm.tmDescent;
  } else {
    at.baseline = y + tm.tmAscent;
  }
  return at;
}

}  // namespace

extern "C" {

UINT SetTextAlign(HDC dc, UINT align) {
  auto context = platform::gdi::LookupDC(dc);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return GDI_ERROR;
  }
  UINT previous = context->state().textAlign;
  context->state().textAlign = align;
  return previous;
}

UINT GetTextAlign(HDC dc) {
  auto context = platform::gdi::LookupDC(dc);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return GDI_ERROR;
  }
  return context->state().textAlign;
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx) {
  auto context = platform::gdi::LookupDC(dc);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if ((length > 0 && !text) || length > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(platform::fonts::FontLock());
  DeviceContext& target = *context;
  auto& state = target.state();
  FontInstance* found = platform::fonts::FontOfDC(target);
  if (!found) return FALSE;
  FontInstance& font = *found;
  const RECT* clip = (options & ETO_CLIPPED) && rect ? rect : nullptr;
  platform::fonts::TextCanvas canvas(target);
  if ((options & ETO_OPAQUE) && rect) canvas.fill(*rect, state.bkColor, nullptr);

  const auto run = platform::fonts::ShapeText(font, std::string_view(text ? text : "", length), dx);
  const bool updateCP = (state.textAlign & TA_UPDATECP) != 0;
  const POINT reference = updateCP ? state.position : POINT{x, y};
  const TEXTMETRICA& tm = font.metrics();
  const Placement at = Place(state.textAlign, reference.x, reference.y, run.width, tm);
  if (state.bkMode == OPAQUE && run.width > 0) {
    const int top = at.baseline - tm.tmAscent;
    canvas.fill({at.x, top, at.x + run.width, top + tm.tmHeight}, state.bkColor, clip);
  }
  platform::fonts::PaintRun(canvas, font, run, at.x, at.baseline, clip);
  if (updateCP) {
    if ((state.textAlign & TA_CENTER) == TA_CENTER) {
      // The current position stays where the text is centred.
    } else if (state.textAlign & TA_RIGHT) {
      state.position.x = at.x;
    } else {
      state.position.x = at.x + run.width;
    }
  }
  return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length) {
  if (length < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

}  // extern "C"
