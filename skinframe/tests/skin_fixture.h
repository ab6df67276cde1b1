// Builds small skins for tests: the .cnt bytes from a list of child records, and the face and
// sheet bitmaps beside them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "testsupport/pixel_model.h"
#include "skinframe/cnt_format.h"
#include "testsupport/temp_dir.h"

namespace skin_test {

struct Child {
  std::string name;
  short hit[4];
  short img[4];
  short srcX = 0, srcY = 0, frames = 0;
};

inline CNT_HEADER ValidHeader() {
  CNT_HEADER header{};
  memcpy(header.magic, CNT_MAGIC, 4);
  header.checksum = static_cast<WORD>(CntHeaderSum(header));
  return header;
}

inline std::string ImageName(const std::string& name) {
  std::string padded = name;
  padded.resize(CNT_IMAGE_NAME_SIZE, ' ');
  return padded;
}

inline std::string CntBytes(const std::vector<Child>& children, const std::string& faceName = "FACE",
                            const std::string& sheetName = "SHEET") {
  CNT_HEADER header = ValidHeader();
  CNT_CHUNK chunk{};
  chunk.size = static_cast<DWORD>(CNT_CHUNK_FIXED + sizeof(CNT_CHILD) * children.size());
  memcpy(chunk.tag, CNT_CHUNK_TAG, 4);
  std::string out(reinterpret_cast<const char*>(&header), sizeof(header));
  out.append(reinterpret_cast<const char*>(&chunk), sizeof(chunk));
  out += ImageName(faceName) + ImageName(sheetName);
  for (const Child& c : children) {
    CNT_CHILD record{};
    memset(record.name, ' ', sizeof(record.name));
    memcpy(record.name, c.name.data(), std::min(c.name.size(), sizeof(record.name)));
    record.hitX = c.hit[0], record.hitY = c.hit[1], record.hitW = c.hit[2], record.hitH = c.hit[3];
    record.imgX = c.img[0], record.imgY = c.img[1], record.imgW = c.img[2], record.imgH = c.img[3];
    record.srcX = c.srcX, record.srcY = c.srcY, record.frames = c.frames;
    out.append(reinterpret_cast<const char*>(&record), sizeof(record));
  }
  return out;
}

// A face of 64 x 40 pixels: a magenta frame (the region key) around a blue panel.
inline testsupport::PixelModel FaceModel() {
  std::vector<std::string> rows(40, std::string(64, 'b'));
  for (int x = 0; x < 64; ++x) rows[0][x] = rows[39][x] = 'm';
  for (auto& row : rows) row[0] = row[63] = 'm';
  return {rows, {{'m', RGB(255, 0, 255)}, {'b', RGB(20, 40, 200)}}};
}

inline testsupport::PixelModel SheetModel() {
  return {std::vector<std::string>(32, std::string(32, 'g')), {{'g', RGB(0, 160, 60)}}};
}

// The skin "Test.cnt" with its bitmaps in one folder.
inline void WriteSkin(const testsupport::TempDir& dir, const std::string& cnt, const std::string& file = "Test.cnt") {
  dir.write(file, cnt);
  testsupport::WriteBmp((dir / "FACE.bmp").string(), FaceModel());
  testsupport::WriteBmp((dir / "SHEET.bmp").string(), SheetModel());
}

// A skin with one of every windowed kind, radio rings and linked pictures.
inline std::vector<Child> SampleChildren() {
  return {
      {"#Title", {2, 2, 60, 8}, {2, 2, 60, 8}, -1, 0, 0},
      {"@1a", {2, 12, 8, 8}, {2, 12, 8, 8}, 0, 0, 0},
      {"_03", {0, 0, 0, 0}, {12, 12, 8, 8}, 8, 0, 0},
      {"@1b", {12, 12, 8, 8}, {12, 12, 8, 8}, 0, 0, 0},
      {"@2c", {22, 12, 8, 8}, {22, 12, 8, 8}, 0, 0, 0},
      {"@1c", {32, 12, 8, 8}, {32, 12, 8, 8}, 0, 0, 0},
      {"_03", {0, 0, 0, 0}, {12, 12, 8, 8}, 8, 8, 0},
      {"|Scroll", {20, 24, 100, 10}, {50, 24, 8, 10}, 16, 0, 0},
      {"!data", {1, 1, 1, 1}, {1, 1, 1, 1}, 0, 0, 0},
      {"OK", {40, 24, 20, 12}, {40, 24, 20, 12}, 0, 8, 0},
  };
}

}  // namespace skin_test
