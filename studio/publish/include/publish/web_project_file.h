// The web project file (.vpa): for a companion program, where a library project, its gallery
// picture and its exported GIF lie, and with which GIF options the GIF was written.
#pragma once

#include <cstdint>
#include <vector>

#include "records/record_layout.h"

// Tags and magic are four characters read as one integer, the first character most
// significant; stored little-endian, a file therefore begins with the bytes 20 41 50 56.
constexpr int32_t VpaTag(const char (&text)[5]) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
                              static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
                              static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
                              static_cast<uint32_t>(static_cast<unsigned char>(text[3])));
}
inline constexpr int32_t kVpaMagic = VpaTag("VPA ");
inline constexpr int32_t kGifChunkTag = VpaTag("GCH ");
inline constexpr int32_t kOptionChunkTag = VpaTag("ECH ");
inline constexpr int32_t kImageChunkTag = VpaTag("ICH ");
static_assert(kVpaMagic == 0x56504120 && kGifChunkTag == 0x47434820 && kOptionChunkTag == 0x45434820);

struct VpaHeader {
  int32_t magic;
  int32_t totalSize;  // 12 plus the size fields of all chunks
  int32_t chunkCount;
};
RECORD_SIZE(VpaHeader, 12);

struct VpaChunkHead {
  int32_t tag;
  int32_t size;
};
RECORD_SIZE(VpaChunkHead, 8);

// The file names of one exported GIF. Its size field (916) counts two bytes more than the
// 8 + 906 bytes that stand in the file.
struct VpaGifChunk {
  static constexpr int32_t kSizeField = 916;
  static constexpr int32_t kPayload = 906;
  VpaChunkHead head;
  char kind[10];          // "gif"
  char itemName[128];     // the library item's name
  char projectPath[256];  // relative to the program folder
  char picturePath[256];  // the gallery picture
  char gifPath[256];      // the exported GIF, empty until the GIF output page exports
};
RECORD_SIZE(VpaGifChunk, 916);
RECORD_OFFSET(VpaGifChunk, kind, 8);
RECORD_OFFSET(VpaGifChunk, itemName, 18);
RECORD_OFFSET(VpaGifChunk, projectPath, 146);
RECORD_OFFSET(VpaGifChunk, picturePath, 402);
RECORD_OFFSET(VpaGifChunk, gifPath, 658);

// The GIF options the GIF was written with.
struct VpaOptionChunk {
  static constexpr int32_t kSizeField = 24;
  static constexpr int32_t kPayload = 16;
  VpaChunkHead head;
  int32_t optimise;    // 0 or 1
  int32_t loop;        // 0 or 0x10
  int32_t sizeBytes;   // the estimated size
  int32_t colorCount;  // the GIF colour count
};
RECORD_SIZE(VpaOptionChunk, 24);

// Payload bytes that a chunk of a tag carries in a file; 0 for a tag the studio does not know.
int VpaPayloadBytes(int32_t tag);

class CWebProjectFile {
 public:
  static constexpr int kPathSize = 256;

  CWebProjectFile();
  virtual ~CWebProjectFile();
  CWebProjectFile(const CWebProjectFile&) = delete;
  CWebProjectFile& operator=(const CWebProjectFile&) = delete;

  // Starts a new web project: no chunks, header zero, no name.
  void Clear();
  static VpaGifChunk* InitGifChunk(VpaGifChunk* record);
  static VpaOptionChunk* InitOptionChunk(VpaOptionChunk* record);
  // Appends a copy of a GCH or ECH record (read by its head); others are ignored.
  void AddChunk(const void* record);
  void UpdateHeader();
  // Copies the payload of the first chunk with the record's tag into / out of the record.
  int GetChunk(void* record) const;
  int SetChunk(const void* record);
  // Writes the file (named by `path` with its extension replaced by ".vpa", else by the
  // stored name) through a temporary file renamed over it, so a failed write keeps the old
  // file; then copies the gallery picture. 1 written, 0 failed.
  int WriteWebProject(const char* path = nullptr);
  // Deletes a web project file with the GIFs it names. Only plain relative names in the
  // program folder's WebProject folder are deleted.
  static void DeleteWithFiles(const char* path);
  // Copies (at most kPathSize - 1 characters of) the project path of the file's GCH chunk.
  static void ReadProjectPath(const char* path, char* out);

  void SetName(const char* name);
  const char* Name() const { return name_; }
  void SetCopyPaths(const char* source, const char* destination);
  void SetMode(bool on) { mode_ = on ? 1 : 0; }
  bool Mode() const { return mode_ != 0; }
  const VpaHeader& Header() const { return header_; }
  int ChunkCount() const { return static_cast<int>(chunks_.size()); }

 private:
  char name_[kPathSize];
  int mode_;
  VpaHeader header_;
  std::vector<std::vector<unsigned char>> chunks_;  // head and payload, as the heap records
  char copySource_[kPathSize];
  char copyDestination_[kPathSize];
};

// The studio's one web project (web-project mode off at start).
extern CWebProjectFile g_webProject;
