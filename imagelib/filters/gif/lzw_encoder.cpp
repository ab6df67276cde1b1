#include "lzw_encoder.h"

#include <algorithm>

namespace vxgif {
namespace {

constexpr int kMaxCodes = 4096;
constexpr int kHashSize = 8192;  // twice the codes: short probes

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void Put(int code, int bits) {
    buffer_ |= uint32_t(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      out_.push_back(char(buffer_ & 0xFF));
      buffer_ >>= 8;
      count_ -= 8;
    }
  }
  void Flush() {
    if (count_ > 0) out_.push_back(char(buffer_ & 0xFF));
    buffer_ = 0;
    count_ = 0;
  }

 private:
  std::string& out_;
  uint32_t buffer_ = 0;
  int count_ = 0;
};

// (prefix code, next index) -> code, cleared by raising the generation.
class CodeTable {
 public:
  CodeTable() : keys_(kHashSize), codes_(kHashSize), stamps_(kHashSize, 0) {}
  void Clear() { ++generation_; }
  int Find(uint32_t key) const {
    for (uint32_t at = Hash(key);; at = (at + 1) & (kHashSize - 1)) {
      if (stamps_[at] != generation_) return -1;
      if (keys_[at] == key) return codes_[at];
    }
  }
  void Add(uint32_t key, int code) {
    uint32_t at = Hash(key);
    while (stamps_[at] == generation_) at = (at + 1) & (kHashSize - 1);
    stamps_[at] = generation_;
    keys_[at] = key;
    codes_[at] = int16_t(code);
  }

 private:
  static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> 19; }
  std::vector<uint32_t> keys_;
  std::vector<int16_t> codes_;
  std::vector<uint32_t> stamps_;
  uint32_t generation_ = 1;
};

}  // namespace

int LeastCodeSize(int limit) {
  int bits = 2;
  while ((1 << bits) < limit && bits < 8) ++bits;
  return bits;
}

LzwCode LzwEncode(const uint8_t* indices, size_t count, int minCodeSize, bool clearWhenFull,
                  const uint8_t* either) {
  LzwCode out;
  out.minCodeSize = std::clamp(minCodeSize, 2, 8);
  const int clear = 1 << out.minCodeSize, end = clear + 1;
  BitWriter bits(out.data);
  CodeTable table;
  int size = out.minCodeSize + 1, next = end + 1;
  bits.Put(clear, size);
  if (count == 0) {
    bits.Put(end, size);
    bits.Flush();
    return out;
  }
  int prefix = indices[0];
  for (size_t i = 1; i < count; ++i) {
    uint32_t key = uint32_t(prefix) << 8 | indices[i];
    int found = table.Find(key);
    if (found < 0 && either && either[i] != indices[i]) found = table.Find(uint32_t(prefix) << 8 | either[i]);
    if (found >= 0) {
      prefix = found;
      continue;
    }
    bits.Put(prefix, size);
    // Decoders widen the codes once the next code no longer fits.
    if (next >= (1 << size) && size < 12) ++size;
    if (next < kMaxCodes - 1) {
      table.Add(key, next++);
    } else if (clearWhenFull) {
      bits.Put(clear, size);
      table.Clear();
      size = out.minCodeSize + 1;
      next = end + 1;
    }
    prefix = indices[i];
  }
  bits.Put(prefix, size);
  if (next >= (1 << size) && size < 12) ++size;
  bits.Put(end, size);
  bits.Flush();
  return out;
}

LzwCode LzwEncodeSmallest(const uint8_t* indices, size_t count, int minCodeSize, const uint8_t* either) {
  // Every code but the first adds a table entry: fewer pixels than entries never fill it.
  if (count < size_t(kMaxCodes - 1 - 258)) return LzwEncode(indices, count, minCodeSize, true, either);
  LzwCode restart = LzwEncode(indices, count, minCodeSize, true, either);
  LzwCode kept = LzwEncode(indices, count, minCodeSize, false, either);
  return kept.data.size() < restart.data.size() ? kept : restart;
}

std::vector<std::string> SubBlocks(const std::string& data) {
  std::vector<std::string> blocks;
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    std::string block;
    block.reserve(n + 1);
    block.push_back(char(n));
    block.append(data, at, n);
    blocks.push_back(std::move(block));
  }
  return blocks;
}

}  // namespace vxgif
