#include "reader_frame.h"

#include <climits>
#include <cmath>

#include "platform/files.h"

namespace rasterin {

namespace {
constexpr size_t kStreamBuffer = 0x8000;
constexpr uint32_t kProgressFloor = 90000;
}  // namespace

uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

InputFile::InputFile(const char* path, bool buffered) {
  if (!path) return;
  m_file = FOpenPath(path, "rb");
  if (!m_file) return;
  if (buffered) {
    m_buffer.reset(new char[kStreamBuffer]);
    std::setvbuf(m_file, m_buffer.get(), _IOFBF, kStreamBuffer);
  }
  if (std::fseek(m_file, 0, SEEK_END) == 0) {
    long end = std::ftell(m_file);
    m_length = end > 0 ? static_cast<uint64_t>(end) : 0;
  }
  std::fseek(m_file, 0, SEEK_SET);
}

InputFile::~InputFile() {
  if (m_file) std::fclose(m_file);
}

bool InputFile::Read(void* buffer, size_t n) { return std::fread(buffer, 1, n, m_file) == n; }
size_t InputFile::ReadSome(void* buffer, size_t n) { return std::fread(buffer, 1, n, m_file); }

bool InputFile::Seek(uint64_t offset) {
  if (offset > static_cast<uint64_t>(LONG_MAX)) return false;
  return std::fseek(m_file, static_cast<long>(offset), SEEK_SET) == 0;
}

uint64_t InputFile::Tell() const {
  long at = std::ftell(m_file);
  return at > 0 ? static_cast<uint64_t>(at) : 0;
}

uint64_t InputFile::Remaining() const {
  uint64_t at = Tell();
  return at < m_length ? m_length - at : 0;
}

PageTarget::PageTarget(glib::ImageDataExchange* x, uint32_t width, uint32_t height)
    : m_x(x), m_width(width), m_height(height) {}

PageTarget::~PageTarget() {
  // A block that never became a page goes back.
  glib::FreePixels(m_pixels);
}

bool PageTarget::Allocate() {
  uint64_t count = static_cast<uint64_t>(m_width) * m_height;
  if (count == 0 || count > platform::kMaxImagePixels || !m_x->m_allocPixels) return false;
  m_pixels = m_x->m_allocPixels(static_cast<int>(count));
  return m_pixels != nullptr;
}

void PageTarget::BeginRows() {
  m_rowsPerStep = 0;
  if (!m_x->m_progress) return;
  uint64_t n = static_cast<uint64_t>(m_width) * m_height;
  if (n < kProgressFloor) return;
  auto steps = static_cast<uint64_t>(std::sqrt(static_cast<double>(n - kProgressFloor)) * 0.009);
  if (steps < 2 || m_width == 0) return;
  m_rowsPerStep = n / steps / m_width;
  // Very wide images would otherwise step by zero rows.
  if (m_rowsPerStep == 0) m_rowsPerStep = 1;
  Report(-1);
}

bool PageTarget::Report(int row) {
  FilterProgress progress;
  progress.totalRows = static_cast<int>(m_height);
  progress.currentRow = row;
  progress.context = m_x->m_progressContext;
  progress.one = 1;
  progress.text.Assign("loading...");
  return m_x->m_progress(&progress);
}

bool PageTarget::BeforeRow(uint32_t index, int reported) {
  if (m_rowsPerStep == 0 || index % m_rowsPerStep != 0) return true;
  return Report(reported);
}

bool PageTarget::Finish(bool cancelled) {
  if (m_rowsPerStep) Report(-2);
  glib::ImageDataExchange::Page page;
  page.pixels = m_pixels;
  page.width = static_cast<int>(m_width);
  page.height = static_cast<int>(m_height);
  m_x->m_pages.Add(std::move(page));
  m_pixels = nullptr;
  return !cancelled;
}

glib::IMGInfo* BeginInfo(glib::IMGInfo** out) {
  auto* info = new glib::IMGInfo(kGemImg);
  if (out) *out = info;
  return info;
}

bool FillInfo(glib::IMGInfo* info, unsigned formatId, uint32_t width, uint32_t height, int bits, uint64_t length) {
  info->m_formatId = formatId;
  info->m_width = static_cast<int>(width > INT_MAX ? INT_MAX : width);
  info->m_height = static_cast<int>(height > INT_MAX ? INT_MAX : height);
  info->m_bitsPerPixel = bits;
  info->m_fileLength = static_cast<int>(length > INT_MAX ? INT_MAX : length);
  return true;
}

}  // namespace rasterin
