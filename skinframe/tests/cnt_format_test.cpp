#include <gtest/gtest.h>

#include <cstring>

#include "skinframe/cnt_format.h"

namespace {

CNT_HEADER HeaderWith(const std::vector<std::pair<int, int>>& bytes, WORD checksum) {
  CNT_HEADER header{};
  memcpy(header.magic, CNT_MAGIC, 4);
  for (auto [offset, value] : bytes) reinterpret_cast<BYTE*>(&header)[offset] = static_cast<BYTE>(value);
  header.checksum = checksum;
  return header;
}

TEST(CntHeader, ChecksumIsTheSignedSumOfTheFirst22Bytes) {
  const int magicSum = 'B' + 'T' + 'N' + '2';  // 278
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> bytes;
    WORD checksum;
    bool valid;
  } cases[] = {
      {"sum 300", {{4, 22}}, 300, true},
      {"sum 300, checksum 301", {{4, 22}}, 301, false},
      {"bytes 22 to 29 count for nothing", {{4, 22}, {22, 0x7F}, {29, 0x55}}, 300, true},
      {"byte 21 counts", {{21, 1}}, static_cast<WORD>(magicSum + 1), true},
      {"high bytes are negative", {{5, 0xFF}}, static_cast<WORD>(magicSum - 1), true},
      {"a negative sum never passes", {{4, 0x80}, {5, 0x80}, {6, 0x80}}, static_cast<WORD>(magicSum - 384), false},
  };
  for (const Case& c : cases) EXPECT_EQ(CntHeaderValid(HeaderWith(c.bytes, c.checksum)), c.valid) << c.what;
  CNT_HEADER wrongMagic = HeaderWith({}, magicSum);
  wrongMagic.magic[3] = 'X';
  wrongMagic.checksum = static_cast<WORD>(CntHeaderSum(wrongMagic));
  EXPECT_FALSE(CntHeaderValid(wrongMagic));
  CNT_HEADER lowerCase = HeaderWith({}, 0);
  memcpy(lowerCase.magic, "btn2", 4);
  lowerCase.checksum = static_cast<WORD>(CntHeaderSum(lowerCase));
  EXPECT_FALSE(CntHeaderValid(lowerCase));
}

TEST(CntChunk, SizeAndTag) {
  struct Case {
    DWORD size;
    const char* tag;
    bool valid;
    DWORD count;
  } cases[] = {
      {24, "BTTN", true, 0}, {24 + 32 * 3, "BTTN", true, 3}, {24 + 32 * 3 + 31, "BTTN", true, 3},
      {23, "BTTN", false, 0}, {0, "BTTN", false, 0},         {56, "bttn", false, 1},
  };
  for (const Case& c : cases) {
    CNT_CHUNK chunk{};
    chunk.size = c.size;
    memcpy(chunk.tag, c.tag, 4);
    EXPECT_EQ(CntChunkValid(chunk), c.valid) << c.size << " " << c.tag;
    if (c.valid) {
      EXPECT_EQ(CntChildCount(chunk), c.count) << c.size;
    }
  }
}

TEST(CntChildName, BlankPaddingAndTenthByte) {
  struct Case {
    const char raw[10];
    const char* clean;
  } cases[] = {
      {{'O', 'K', 'B', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, "OKB"},
      {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}, "ABCDEFGHI"},
      {{'A', ' ', 'B', 0, 'x', 'x', 'x', 'x', 'x', ' '}, "A B"},
      {{'N', 'a', 'm', 'e', ' ', ' ', ' ', ' ', ' ', 'Z'}, "Name     "},
  };
  for (const Case& c : cases) {
    char name[10];
    memcpy(name, c.raw, 10);
    CntCleanChildName(name);
    EXPECT_STREQ(name, c.clean);
    EXPECT_EQ(name[9], '\0');
  }
}

TEST(CntChildName, LinkedOwnerNumber) {
  struct Case {
    const char* name;
    int owner;
  } cases[] = {
      {"_03", 3}, {"_$05", 5}, {"_%12", 12}, {"_)07", 7}, {"_*99", 99}, {"_@10", 10},
      {"_~05", 0}, {"_7", 7}, {"_", 0}, {"_123", 12}, {"_4x", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(CntLinkedOwner(c.name), c.owner) << c.name;
}

}  // namespace
