// SGI images: rows stored from the bottom, one plane per channel, verbatim or run-length
// encoded through per-row offset tables.
#include <algorithm>
#include <cstring>
#include <vector>

#include "reader_frame.h"
#include "readers.h"

namespace rasterin {
namespace {

constexpr uint16_t kSgiMagic = 474;
constexpr uint32_t kHeaderSize = 512;

struct SgiHeader {
  uint16_t magic;
  uint8_t storage, bytesPerChannel;
  uint16_t dimension, xSize, ySize, zSize;
};

bool ReadHeader(InputFile& file, SgiHeader& h) {
  uint8_t raw[kHeaderSize];
  if (!file.Read(raw, sizeof raw)) return false;
  h.magic = BigEndian16(raw);
  h.storage = raw[2];
  h.bytesPerChannel = raw[3];
  h.dimension = BigEndian16(raw + 4);
  h.xSize = BigEndian16(raw + 6);
  h.ySize = BigEndian16(raw + 8);
  h.zSize = BigEndian16(raw + 10);
  return h.magic == kSgiMagic;
}

// Reads channel rows; 16-bit samples are cut to their high byte.
class ChannelReader {
 public:
  ChannelReader(InputFile& file, const SgiHeader& h)
      : m_file(file), m_h(h), m_rowBytes(size_t(h.bytesPerChannel) * h.xSize), m_run(4 * m_rowBytes) {}

  bool ReadTables() {
    if (!m_h.storage) return true;
    size_t entries = size_t(m_h.ySize) * m_h.zSize;
    if (entries * 8 > m_file.Remaining()) return false;
    std::vector<uint8_t> raw(entries * 8);
    if (!m_file.Read(raw.data(), raw.size())) return false;
    m_runs.resize(entries);
    for (size_t i = 0; i < entries; ++i) {
      m_runs[i].start = BigEndian32(&raw[4 * i]);
      m_runs[i].length = BigEndian32(&raw[4 * (entries + i)]);
    }
    return true;
  }

  // The x size samples of channel c of file row r; rows the file does not hold stay 0
  // without a seek or read each, so a short file claiming many rows costs no more than its
  // page.
  void Read(uint32_t r, uint32_t c, std::vector<uint8_t>& samples) {
    std::vector<uint8_t> row(m_rowBytes, 0);
    if (!m_h.storage) {
      uint64_t offset = kHeaderSize + (uint64_t(r) + uint64_t(c) * m_h.ySize) * m_rowBytes;
      if (Held(offset) && m_file.Seek(offset)) m_file.ReadSome(row.data(), row.size());
    } else {
      const glib::StrRLE& run = m_runs[r + size_t(c) * m_h.ySize];
      size_t length = std::min<size_t>(run.length, m_run.size());
      size_t got = Held(run.start) && m_file.Seek(run.start) ? m_file.ReadSome(m_run.data(), length) : 0;
      Expand(got, row);
    }
    for (uint32_t x = 0; x < m_h.xSize; ++x) samples[x] = row[size_t(x) * m_h.bytesPerChannel];
  }

 private:
  bool Held(uint64_t offset) const { return offset < m_file.Length(); }

  // Control element n = b & 0x7F (0 ends the row): with 0x80 copy n elements, else repeat
  // the next element n times. Elements are bytes or 16-bit words; output is cut at the row.
  void Expand(size_t got, std::vector<uint8_t>& row) {
    const size_t bpc = m_h.bytesPerChannel;
    size_t in = 0, out = 0;
    auto element = [&](size_t at) { return bpc == 2 ? m_run[at + 1] | m_run[at] << 8 : m_run[at]; };
    while (in + bpc <= got && out < row.size()) {
      unsigned b = element(in);
      in += bpc;
      unsigned n = b & 0x7F;
      if (n == 0) break;
      for (unsigned i = 0; i < n && out + bpc <= row.size(); ++i) {
        size_t from = b & 0x80 ? in + i * bpc : in;
        if (from + bpc > got) return;
        std::memcpy(&row[out], &m_run[from], bpc);
        out += bpc;
      }
      in += b & 0x80 ? n * bpc : bpc;
    }
  }

  InputFile& m_file;
  const SgiHeader& m_h;
  size_t m_rowBytes;
  std::vector<uint8_t> m_run;
  std::vector<glib::StrRLE> m_runs;
};

// Channel counts with a pixel mapping and sample sizes the reader decodes.
bool Supported(const SgiHeader& h) {
  return h.zSize >= 1 && h.zSize <= 4 && (h.bytesPerChannel == 1 || h.bytesPerChannel == 2);
}

}  // namespace

bool LoadSgi(const char* path, glib::ImageDataExchange* x) {
  InputFile file(path);
  SgiHeader h;
  if (!file || !ReadHeader(file, h) || !Supported(h)) return false;
  ChannelReader reader(file, h);
  if (!reader.ReadTables()) return false;
  PageTarget target(x, h.xSize, h.ySize);
  if (!target.Allocate()) return false;
  const uint32_t channels = h.zSize >= 3 ? 3 : 1;
  std::vector<std::vector<uint8_t>> samples(channels, std::vector<uint8_t>(h.xSize));
  target.BeginRows();
  bool cancelled = false;
  for (uint32_t r = h.ySize; r-- > 0;) {
    if (!target.BeforeRow(r, static_cast<int>(h.ySize - r))) {
      cancelled = true;
      break;
    }
    for (uint32_t c = 0; c < channels; ++c) reader.Read(r, c, samples[c]);
    glib::RGB32* row = target.Row(h.ySize - 1 - r);
    for (uint32_t px = 0; px < h.xSize; ++px) {
      uint8_t red = samples[0][px];
      row[px] = channels == 3 ? glib::RGB32{samples[2][px], samples[1][px], red, 0} : glib::RGB32{red, red, red, 0};
    }
  }
  return target.Finish(cancelled);
}

bool InfoSgi(const char* path, glib::IMGInfo* info) {
  InputFile file(path);
  SgiHeader h;
  if (!file || !ReadHeader(file, h)) return false;
  return FillInfo(info, kSgi, h.xSize, h.ySize, h.bytesPerChannel * h.zSize * 8, file.Length());
}

}  // namespace rasterin
