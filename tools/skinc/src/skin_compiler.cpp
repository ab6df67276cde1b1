/*
 * Turns a parsed skin into a list of records, a face bitmap and a sheet bitmap that holds the
 * state pictures. Entries fixes the record order, which SkinRecords reports for checking and
 * CompileSkin writes, so both see the same indices. LayOut must run before DrawSheet and CntBytes,
 * because both read the sheet positions it stores in the entries. The face is drawn before the
 * sheet, since sheet cells copy their backdrop from it.
 */
#include "skin_compiler.h"

#include <algorithm>
#include <cstring>

#include "bmp_writer.h"
#include "skin_painter.h"
#include "skinframe/cnt_format.h"

namespace skinc {
namespace {

// One record of the skin with the looks of its sheet cells.
struct Entry {
  // Points into the SkinSpec, which must outlive the entry. A child and its linked picture are two
  // entries that share this pointer.
  const ChildSpec* child;
  std::string name;
  std::vector<Look> cells;
  // Stays -1 until LayOut places the block, and for entries without cells.
  int srcX = -1, srcY = -1;
  int owner = -1;
};

// Own cells of buttons, radios and toggles: 0 hover, 1 disabled, 2 hover while disabled; the
// pressed or on look lives in the linked picture, which shows its own cell 0.
std::vector<Look> OwnCells(const ChildSpec& child) {
  if (!child.picture) return {};
  switch (child.kind) {
    case Kind::Button:
    case Kind::Radio:
    case Kind::Toggle:
      // With greyFirst the order differs from the one above: cell 0 disabled, 1 normal, 2 hover.
      if (child.greyFirst) return {Look::Disabled, Look::Normal, Look::Hover};
      return {Look::Hover, Look::Disabled, Look::Disabled};
    // A face child with one look still gets a greyed cell 1: the code greys captions with face 1.
    // An icon face shows its icon in cell 0 and greyed in every later cell (a link: face -1
    // linked, face 1 free); other faces with more looks are filling bars.
    case Kind::Face: {
      if (child.cells == 1) return {Look::Normal, Look::Disabled};
      std::vector<Look> looks(static_cast<size_t>(child.cells), child.icon.empty() ? Look::Normal : Look::Disabled);
      looks[0] = Look::Normal;
      return looks;
    }
    case Kind::Scroll:
    case Kind::Slider: return {Look::Normal};
    // The looks are all the same here; DrawSheet tells the frames apart by cell number.
    case Kind::Sequence: return std::vector<Look>(static_cast<size_t>(child.frames), Look::Normal);
    case Kind::Data: return {};
  }
  return {};
}

// Radios and toggles need the second picture whenever they have pictures at all; a button needs it
// only with its pressed look enabled.
bool NeedsLinkedPicture(const ChildSpec& child) {
  return child.picture && (child.kind == Kind::Radio || child.kind == Kind::Toggle ||
                           (child.kind == Kind::Button && child.pressed));
}

Entry LinkedEntry(const SkinSpec& skin, const ChildSpec& child, int owner) {
  // A link of 0 ends a chain and the name holds two digits: only owners 1 to 99 can have one.
  if (owner < 1 || owner > 99)
    throw SourceError(skin.origin + ":" + std::to_string(child.line) + ": '" + child.name + "' is child " +
                      std::to_string(owner) +
                      "; its pressed or on look needs a child number from 1 to 99 (move it, or add 'nopressed')");
  char name[8];
  snprintf(name, sizeof(name), "_%02d", owner);
  return {&child, name, {child.kind == Kind::Button ? Look::Pressed : Look::On}, -1, -1, owner};
}

// An index is a position in this list, not in skin.children. If child 1 has linkHere, its picture
// "_01" becomes record 2 and the next child is record 3. The other linked pictures wait in `later`
// and go behind all children, so they shift no child's index.
std::vector<Entry> Entries(const SkinSpec& skin) {
  std::vector<Entry> entries;
  std::vector<std::pair<const ChildSpec*, int>> later;
  for (const ChildSpec& child : skin.children) {
    int index = static_cast<int>(entries.size());
    entries.push_back({&child, child.name, OwnCells(child)});
    if (!NeedsLinkedPicture(child)) continue;
    if (child.linkHere) entries.push_back(LinkedEntry(skin, child, index));
    else later.emplace_back(&child, index);
  }
  for (auto [child, owner] : later) entries.push_back(LinkedEntry(skin, *child, owner));
  return entries;
}

// Edges are half-open, so rectangles that merely touch do not overlap.
bool Overlaps(int x, int y, int w, int h, const Rect& r) {
  return x < r.x + r.w && r.x < x + w && y < r.y + r.h && r.y < y + h;
}

// Shelf packing: blocks of cells left to right, a new shelf when the row is full; the source's
// fixed sheet pictures are kept clear.
SIZE LayOut(std::vector<Entry>& entries, int columns, const std::vector<SheetPicture>& fixed) {
  const int rowWidth = 512;
  // The size starts at 1 x 1 because CreateCompatibleBitmap turns a zero size into a monochrome
  // bitmap, and a skin may have no cells at all.
  int x = 0, y = 0, shelf = 0, width = 1, height = 1;
  for (const SheetPicture& f : fixed) {
    width = std::max(width, f.rect.x + f.rect.w);
    height = std::max(height, f.rect.y + f.rect.h);
  }
  for (Entry& e : entries) {
    if (e.cells.empty()) continue;
    int n = static_cast<int>(e.cells.size());
    // The block is a grid: 3 cells in 2 columns are 2 cells wide and (3 + 2 - 1) / 2 = 2 rows
    // high. DrawSheet must step through the cells the same way.
    int w = std::min(n, columns) * e.child->img.w;
    int h = (n + columns - 1) / columns * e.child->img.h;
    for (;;) {
      // A block wider than 512 raises the limit to its own width, so it still fits at x = 0
      // instead of wrapping forever.
      if (x > 0 && x + w > std::max(rowWidth, w)) {
        x = 0;
        y += shelf;
        shelf = 0;
      }
      const SheetPicture* hit = nullptr;
      for (const SheetPicture& f : fixed)
        if (Overlaps(x, y, w, h, f.rect)) hit = &f;
      if (!hit) break;
      x = hit->rect.x + hit->rect.w;
      if (x + w > std::max(rowWidth, w)) {
        x = 0;
        y = std::max(y + 1, hit->rect.y + hit->rect.h);
        shelf = 0;
      }
    }
    e.srcX = x;
    e.srcY = y;
    x += w;
    shelf = std::max(shelf, h);
    width = std::max(width, x);
    height = std::max(height, y + shelf);
  }
  return {width, height};
}

CNT_CHILD Record(const Entry& e) {
  CNT_CHILD r{};
  memset(r.name, ' ', sizeof(r.name));
  memcpy(r.name, e.name.data(), std::min(e.name.size(), sizeof(r.name) - 1));
  // The terminator follows the text directly and the spaces fill the rest. A name that is too long
  // is cut to leave the last byte for the terminator.
  r.name[e.name.size() < sizeof(r.name) ? e.name.size() : sizeof(r.name) - 1] = '\0';
  const ChildSpec& c = *e.child;
  r.hitX = c.hit.x, r.hitY = c.hit.y, r.hitW = c.hit.w, r.hitH = c.hit.h;
  r.imgX = c.img.x, r.imgY = c.img.y, r.imgW = c.img.w, r.imgH = c.img.h;
  r.srcX = e.cells.empty() ? -1 : e.srcX;
  r.srcY = e.cells.empty() ? -1 : e.srcY;
  if (c.kind == Kind::Sequence && e.name == c.name) r.frames = static_cast<SHORT>(c.frames);
  return r;
}

// The file is the header, the chunk header, the two image names and then the records in entry
// order. The structs are copied byte for byte, so their memory layout is the file format.
std::string CntBytes(const SkinSpec& skin, const std::vector<Entry>& entries) {
  CNT_HEADER header{};
  memcpy(header.magic, CNT_MAGIC, 4);
  memcpy(header.unused, "skinc", 5);
  // Summed after the magic and the unused bytes are set and while the checksum field is still
  // zero; setting those bytes later could leave the sum stale.
  header.checksum = static_cast<WORD>(CntHeaderSum(header));
  CNT_CHUNK chunk{};
  chunk.size = static_cast<DWORD>(CNT_CHUNK_FIXED + sizeof(CNT_CHILD) * entries.size());
  memcpy(chunk.tag, CNT_CHUNK_TAG, 4);
  std::string out(reinterpret_cast<const char*>(&header), sizeof(header));
  out.append(reinterpret_cast<const char*>(&chunk), sizeof(chunk));
  for (const std::string& image : {skin.faceName, skin.sheetName}) {
    std::string padded = image;
    // Pads with spaces or cuts to the fixed width; no terminator is added.
    padded.resize(CNT_IMAGE_NAME_SIZE, ' ');
    out += padded;
  }
  for (const Entry& e : entries) {
    CNT_CHILD record = Record(e);
    out.append(reinterpret_cast<const char*>(&record), sizeof(record));
  }
  return out;
}

// A memory DC with a bitmap selected into it for its whole life. It owns both, and copying is
// disabled because two owners would delete the same handles.
class Canvas {
 public:
  Canvas(int width, int height) {
    HDC screen = GetDC(nullptr);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
    // with it would be monochrome too.
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    dc_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    // The bitmap has to leave the DC first, as GDI does not delete one that is still selected.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }
  // Takes the bitmap out of the DC so that its bits can be read, which GetDIBits requires. The
  // canvas still owns the handle, so the caller must not delete it.
  HBITMAP Detached() {
    SelectObject(dc_, old_);
    return bitmap_;
  }

 private:
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ old_;
};

// Later parts paint over earlier ones: background, panels, labels, then children in source order.
// Scroll bars and sliders get just their track here; their thumb is in the sheet.
void DrawFace(const SkinSpec& skin, HDC dc) {
  SkinPainter painter(dc, skin.theme);
  painter.Background(skin.width, skin.height);
  for (const PanelSpec& panel : skin.panels) painter.Panel(panel);
  for (const LabelSpec& label : skin.labels) painter.Label(label);
  for (const ChildSpec& child : skin.children) {
    if (child.kind == Kind::Scroll || child.kind == Kind::Slider || child.track) painter.Track(child);
    else if (child.kind == Kind::Sequence) painter.SequenceFrame(child, 0, child.img.x, child.img.y);
    else if (child.kind != Kind::Data) painter.Child(child, Look::Normal, child.img.x, child.img.y);
  }
}

// Each cell starts from the face beneath the child, so rounded corners blend in.
void DrawSheet(const SkinSpec& skin, const std::vector<Entry>& entries, HDC face, HDC sheet) {
  SkinPainter painter(sheet, skin.theme);
  for (const Entry& e : entries) {
    const ChildSpec& c = *e.child;
    for (size_t n = 0; n < e.cells.size(); ++n) {
      int x = e.srcX + static_cast<int>(n % skin.columns) * c.img.w;
      int y = e.srcY + static_cast<int>(n / skin.columns) * c.img.h;
      // A thumb starts from the plain background instead, because the face may show a piece of the
      // track at that spot.
      bool thumb = c.kind == Kind::Scroll || c.kind == Kind::Slider;
      if (!thumb) BitBlt(sheet, x, y, c.img.w, c.img.h, face, c.img.x, c.img.y, SRCCOPY);
      else {
        HBRUSH brush = CreateSolidBrush(skin.theme.background);
        RECT r{x, y, x + c.img.w, y + c.img.h};
        FillRect(sheet, &r, brush);
        DeleteObject(brush);
      }
      // The condition has to match the filling bars of OwnCells, whose cells all carry the same
      // look and differ by number alone.
      if (c.kind == Kind::Sequence)
        painter.SequenceFrame(c, static_cast<int>(n), x, y);
      else if (c.kind == Kind::Face && c.cells > 1 && c.icon.empty())
        painter.FillingCell(c, static_cast<int>(n), x, y);
      else
        painter.Child(c, e.cells[n], x, y);
    }
  }
  for (const SheetPicture& thumb : skin.thumbs) painter.SliderThumb(thumb.rect);
}

// This helper hides the Win32 function of the same name, hence the :: in the call below.
void WriteFile(const std::string& path, const std::string& bytes) {
  HANDLE out = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  bool ok = out != INVALID_HANDLE_VALUE &&
            ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  // CloseHandle comes first in the expression so that the handle is closed even after a failed
  // write.
  if (out != INVALID_HANDLE_VALUE) ok = CloseHandle(out) && ok;
  if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// Needs no layout or drawing, so the records can be checked before a file is written. They point
// into `skin`, which must outlive them.
std::vector<SkinRecord> SkinRecords(const SkinSpec& skin) {
  std::vector<SkinRecord> records;
  for (const Entry& e : Entries(skin)) records.push_back({e.name, e.child, e.owner, !e.cells.empty()});
  return records;
}

// Entries throws before any file is touched, but a failed write leaves the files written before it
// in place.
void CompileSkin(const SkinSpec& skin, const std::string& outDir) {
  std::vector<Entry> entries = Entries(skin);
  SIZE sheetSize = LayOut(entries, skin.columns, skin.thumbs);
  Canvas face(skin.width, skin.height);
  DrawFace(skin, face.dc());
  Canvas sheet(sheetSize.cx, sheetSize.cy);
  DrawSheet(skin, entries, face.dc(), sheet.dc());
  std::string base = outDir.empty() ? "" : outDir + "\\";
  WriteFile(base + skin.name + ".cnt", CntBytes(skin, entries));
  for (auto [canvas, name] : {std::pair{&face, skin.faceName}, std::pair{&sheet, skin.sheetName}}) {
    HBITMAP bitmap = canvas->Detached();
    bool written = WriteBmp(bitmap, base + name + ".bmp");
    // Puts the canvas back as its constructor left it before a failure can throw.
    SelectObject(canvas->dc(), bitmap);
    if (!written) throw std::runtime_error("cannot write " + base + name + ".bmp");
  }
}

}  // namespace skinc
