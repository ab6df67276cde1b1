// The .cnt skin file: header, chunk header, two image names and the child records.
#pragma once

#include <platform/types.h>

#include <cstddef>

#define CNT_MAGIC "BTN2"
#define CNT_CHUNK_TAG "BTTN"
#define CNT_IMAGE_NAME_SIZE 12
#define CNT_CHILD_NAME_SIZE 10
// Bytes of the chunk size that are not child records: the two image names.
#define CNT_CHUNK_FIXED 24
// Header bytes that count in the checksum.
#define CNT_CHECKED_BYTES 22

struct CNT_HEADER {
  char magic[4];
  BYTE unused[26];
  WORD checksum;
};

struct CNT_CHUNK {
  DWORD size;  // 24 + 32 x N
  char tag[4];
  BYTE unused[8];
};

struct CNT_CHILD {
  char name[CNT_CHILD_NAME_SIZE];
  SHORT hitX, hitY, hitW, hitH;
  SHORT imgX, imgY, imgW, imgH;
  SHORT srcX, srcY;
  SHORT frames;
};

static_assert(sizeof(CNT_HEADER) == 32 && offsetof(CNT_HEADER, checksum) == 30, "CNT_HEADER layout");
static_assert(sizeof(CNT_CHUNK) == 16 && offsetof(CNT_CHUNK, tag) == 4, "CNT_CHUNK layout");
static_assert(sizeof(CNT_CHILD) == 32 && offsetof(CNT_CHILD, hitX) == 10 && offsetof(CNT_CHILD, imgX) == 18 &&
                  offsetof(CNT_CHILD, srcX) == 26 && offsetof(CNT_CHILD, frames) == 30,
              "CNT_CHILD layout");

// Child kinds by the first character of the name.
enum CntChildKind : char {
  CNT_KIND_FACE = '#',
  CNT_KIND_FACE2 = '^',
  CNT_KIND_RADIO = '@',
  CNT_KIND_TOGGLE = '%',
  CNT_KIND_SCROLL = '|',
  CNT_KIND_SLIDER = '>',
  CNT_KIND_LOOP = '$',
  CNT_KIND_HOVER_SEQ = '*',
  CNT_KIND_LEAVE_SEQ = '~',
  CNT_KIND_LINKED = '_',
  CNT_KIND_DATA = '!',
  CNT_KIND_DATA2 = ';',
};

// The signed byte sum of the checked header bytes.
int CntHeaderSum(const CNT_HEADER& header);
// Magic and checksum agree.
bool CntHeaderValid(const CNT_HEADER& header);
// Tag "BTTN" and a size that holds at least the two image names.
bool CntChunkValid(const CNT_CHUNK& chunk);
// N = (size - 24) / 32.
DWORD CntChildCount(const CNT_CHUNK& chunk);
// Trailing blanks of a full name become NULs; the tenth byte is always NUL.
void CntCleanChildName(char* name);
// Owner index of a linked picture "_NN" or "_<mark>NN" (0 when no digits follow).
int CntLinkedOwner(const char* name);
// Kinds that get no hit window.
bool CntKindIsWindowless(char kind);
