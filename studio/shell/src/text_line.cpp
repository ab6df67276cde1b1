/*
 * Builds and draws the text lines of bitmap dialogs, and prepares their strings. AddTextLine
 * splits a comma-separated layout in place, fills a CTextLine from the fields and appends it to
 * the dialog, whose lines DrawTextLines later paints. The string helpers fill in keywords and turn
 * written newline marks into real ones.
 */
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/gdi_text.h"
#include "shell/bitmap_dialogs.h"

void CTextLine::SetRect(int x, int y, int width, int height) { rect = {x, y, x + width, y + height}; }

void CTextLine::SetFont(HWND dialog, const char* face, long height, int underline) {
  LOGFONT logFont{};
  HFONT dialogFont = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
  // Starts from the dialog's own font, or the stock GUI font if it has none, so attributes not set
  // below are inherited.
  if (!dialogFont || !GetObject(dialogFont, sizeof logFont, &logFont))
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
  std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", face);
  // Width 0 lets GDI choose a width that suits the new height.
  logFont.lfWidth = 0;
  logFont.lfHeight = height;
  logFont.lfUnderline = underline > 0;
  if (font) DeleteObject(font);
  font = CreateFontIndirect(&logFont);
}

void CTextLine::SetColor(int r, int g, int b) {
  colour = RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
}

void CTextLine::SetText(const char* value) { std::snprintf(text, sizeof text, "%s", value); }

void CTextLine::Draw(HDC dc) const {
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, colour);
  // DrawText takes a writable rectangle, so this const method passes a copy.
  RECT box = rect;
  DrawText(dc, text, -1, &box, 0);
  SelectObject(dc, old);
}

// Commas are overwritten with terminators, so the fields point into the layout, which must outlive
// them. Splitting stops at the eleventh field, which keeps any further commas.
int SplitLineLayout(char* layout, char* fields[11]) {
  int count = 0;
  fields[count++] = layout;
  for (char* at = layout; *at && count < 11;) {
    if (*at == ',') {
      *at = '\0';
      fields[count++] = ++at;
    } else {
      at = CharNext(at);
    }
  }
  return count;
}

void AddTextLine(CBitmapDialog* dialog, HWND window, char* layout) {
  char* f[11];
  // A layout with too few fields adds nothing. For example,
  // "10,20,200,16,Arial,-12,0,0,0,255,Hello, world" gives the rectangle 10,20,210,36, blue text
  // and "Hello, world".
  if (SplitLineLayout(layout, f) < 11) return;
  auto* line = new CTextLine;
  line->SetRect(std::atoi(f[0]), std::atoi(f[1]), std::atoi(f[2]), std::atoi(f[3]));
  line->SetFont(window, f[4], std::atol(f[5]), std::atoi(f[6]));
  line->SetColor(std::atoi(f[7]), std::atoi(f[8]), std::atoi(f[9]));
  line->SetText(f[10]);
  dialog->lines.push_back(line);
}

void DrawTextLines(const CBitmapDialog* dialog, HDC dc) {
  for (const CTextLine* line : dialog->lines) line->Draw(dc);
}

void ReplaceKeyword(char* target, int size, const char* source, const char* keyword, const char* value) {
  if (size <= 0) return;
  size_t keyLength = std::strlen(keyword), valueLength = std::strlen(value);
  size_t room = static_cast<size_t>(size) - 1, used = 0;
  auto append = [&](const char* from, size_t n) {
    // Clamping to the room left cuts an overlong result and reserves the last byte for the
    // terminator.
    n = std::min(n, room - used);
    std::memmove(target + used, from, n);
    used += n;
  };
  // A copy, so that target and source may be the same buffer.
  std::string rest(source);
  const char* at = rest.c_str();
  while (*at) {
    const char* hit = keyLength ? std::strstr(at, keyword) : nullptr;
    if (!hit) {
      append(at, std::strlen(at));
      break;
    }
    append(at, static_cast<size_t>(hit - at));
    append(value, valueLength);
    // The search resumes behind the keyword in the source, so a value containing the keyword is
    // not expanded again.
    at = hit + keyLength;
  }
  target[used] = '\0';
}

void ExpandNewlines(char* text) {
  for (char* at = text; *at;) {
    if (at[0] == '\\' && at[1] == 'n') {
      at[0] = '\r';
      at[1] = '\n';
      at += 2;
    } else {
      // In some double-byte code pages a backslash can be a character's second byte; CharNext
      // steps over it whole.
      at = CharNext(at);
    }
  }
}
