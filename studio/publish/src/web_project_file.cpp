/*
 * Builds, writes and scans web project files, which are a header followed by tagged chunks. In
 * memory the chunks are kept as raw byte blocks that start with their tag and size. To write a
 * file, records are initialised, added and counted into the header by UpdateHeader before
 * WriteWebProject runs. The path lookup and the deletion read a file from disk directly and do not
 * touch the chunks held in memory.
 */
#include "publish/web_project_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "shell/messages.h"

CWebProjectFile g_webProject;

namespace {

// Cuts text that does not fit, always terminates it, and treats null as empty.
template <size_t N>
void CopyText(char (&to)[N], const char* from) {
  std::snprintf(to, N, "%s", from ? from : "");
}

// The bytes AddChunk copies for a record. Image chunks have no entry here, so they can be skipped
// in a file but not added.
int32_t SizeFieldOf(int32_t tag) {
  if (tag == kGifChunkTag) return VpaGifChunk::kSizeField;
  if (tag == kOptionChunkTag) return VpaOptionChunk::kSizeField;
  return 0;
}

// Reads exactly `bytes` bytes.
bool ReadAll(HANDLE file, void* buffer, DWORD bytes) {
  DWORD got = 0;
  // At the end of a file ReadFile succeeds with fewer bytes, so the count has to be compared as
  // well.
  return ReadFile(file, buffer, bytes, &got, nullptr) && got == bytes;
}

bool WriteAll(HANDLE file, const void* buffer, DWORD bytes) {
  DWORD put = 0;
  return WriteFile(file, buffer, bytes, &put, nullptr) && put == bytes;
}

// Walks the chunks of a web project file, handing each GCH chunk to `onGif`. Returns true
// when the header and every chunk were read; a foreign magic or a short file gives false.
template <typename OnGif>
bool WalkChunks(HANDLE file, OnGif onGif) {
  VpaHeader header = {};
  if (!ReadAll(file, &header, sizeof header) || header.magic != kVpaMagic) return false;
  for (int32_t i = 0; i < header.chunkCount; ++i) {
    VpaChunkHead head = {};
    if (!ReadAll(file, &head, sizeof head)) return false;
    const int payload = VpaPayloadBytes(head.tag);
    if (payload == 0) return false;  // an unknown chunk: its length cannot be trusted
    if (head.tag == kGifChunkTag) {
      VpaGifChunk chunk = {};
      chunk.head = head;
      // Reads straight into the record from its kind field on, which relies on the payload fields
      // lying in file order right behind the head.
      if (!ReadAll(file, &chunk.kind, VpaGifChunk::kPayload)) return false;
      // Called as the walk goes, so a file that breaks off later has already handed over its
      // earlier chunks.
      onGif(chunk);
    } else {
      // Exactly an image chunk's payload; a tag with a longer one would need a larger buffer.
      unsigned char skipped[320];  // read, not sought past, so a cut file is noticed
      if (!ReadAll(file, skipped, payload)) return false;
    }
  }
  return true;
}

HANDLE OpenForReading(const char* path) {
  return CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A name from a file may be deleted only when it is a plain relative name inside the
// WebProject folder: the file is outside input and must not reach anything else.
bool IsWebProjectName(const std::string& name) {
  static const char kFolder[] = "webproject";
  // sizeof counts the terminator, so 11 here: the ten letters, a separator and at least one more
  // character are required.
  if (name.size() <= sizeof kFolder) return false;
  for (size_t i = 0; i + 1 < sizeof kFolder; ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != kFolder[i]) return false;
  if (name[sizeof kFolder - 1] != '\\' && name[sizeof kFolder - 1] != '/') return false;
  // A colon would allow a drive letter or a named stream.
  if (name.find(':') != std::string::npos) return false;
  size_t start = 0;
  // The <= lets a trailing separator yield an empty last part, which is refused. "WebProject\..\x"
  // fails on its second part.
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

void DeleteNamed(const char (&field)[CWebProjectFile::kPathSize]) {
  // A field read from a file may lack its terminator, so the length is bounded by the field.
  const std::string name(field, strnlen(field, sizeof field));
  if (name.empty()) return;
  if (!IsWebProjectName(name)) {
    DebugTrace("web project: kept \"%.200s\", not a WebProject file", name.c_str());
    return;
  }
  DeleteFile(name.c_str());
}

}  // namespace

// Bytes that follow the chunk head in the file; 0 marks an unknown tag.
int VpaPayloadBytes(int32_t tag) {
  if (tag == kGifChunkTag) return VpaGifChunk::kPayload;
  if (tag == kOptionChunkTag) return VpaOptionChunk::kPayload;
  if (tag == kImageChunkTag) return 320;
  return 0;
}

CWebProjectFile::CWebProjectFile() : name_{}, mode_(0), header_{}, copySource_{}, copyDestination_{} {}

CWebProjectFile::~CWebProjectFile() = default;

// The copy paths stay set, so a later write still performs that copy.
void CWebProjectFile::Clear() {
  chunks_.clear();
  header_ = {};
  name_[0] = '\0';
}

VpaGifChunk* CWebProjectFile::InitGifChunk(VpaGifChunk* record) {
  record->head = {kGifChunkTag, VpaGifChunk::kSizeField};
  return record;
}

VpaOptionChunk* CWebProjectFile::InitOptionChunk(VpaOptionChunk* record) {
  record->head = {kOptionChunkTag, VpaOptionChunk::kSizeField};
  return record;
}

// Copies the record, so the caller keeps its own. The tag decides how many bytes are read, so the
// head must be set by the matching Init call first; a record with another tag is ignored.
void CWebProjectFile::AddChunk(const void* record) {
  if (!record) return;
  VpaChunkHead head;
  std::memcpy(&head, record, sizeof head);
  const int32_t bytes = SizeFieldOf(head.tag);
  if (bytes == 0) return;
  const auto* begin = static_cast<const unsigned char*>(record);
  chunks_.emplace_back(begin, begin + bytes);
}

// Must follow the last AddChunk, since chunks added later would be missing from the size and the
// count.
void CWebProjectFile::UpdateHeader() {
  header_.magic = kVpaMagic;
  header_.totalSize = static_cast<int32_t>(sizeof(VpaHeader));
  for (const auto& chunk : chunks_) {
    VpaChunkHead head;
    std::memcpy(&head, chunk.data(), sizeof head);
    header_.totalSize += head.size;
  }
  header_.chunkCount = static_cast<int32_t>(chunks_.size());
}

// The caller sets the tag in the record's head; the payload of the first chunk with that tag is
// copied in behind it. Returns 0 and leaves the record as it was when there is none.
int CWebProjectFile::GetChunk(void* record) const {
  if (!record) return 0;
  VpaChunkHead head;
  std::memcpy(&head, record, sizeof head);
  const int payload = VpaPayloadBytes(head.tag);
  for (const auto& chunk : chunks_) {
    VpaChunkHead own;
    std::memcpy(&own, chunk.data(), sizeof own);
    if (own.tag != head.tag || payload == 0) continue;
    std::memcpy(static_cast<unsigned char*>(record) + sizeof head, chunk.data() + sizeof head, payload);
    return 1;
  }
  return 0;
}

// The reverse of GetChunk: overwrites the payload of the first chunk with the same tag and keeps
// that chunk's head. It does not add a chunk that is absent.
int CWebProjectFile::SetChunk(const void* record) {
  if (!record) return 0;
  VpaChunkHead head;
  std::memcpy(&head, record, sizeof head);
  const int payload = VpaPayloadBytes(head.tag);
  for (auto& chunk : chunks_) {
    VpaChunkHead own;
    std::memcpy(&own, chunk.data(), sizeof own);
    if (own.tag != head.tag || payload == 0) continue;
    std::memcpy(chunk.data() + sizeof head, static_cast<const unsigned char*>(record) + sizeof head, payload);
    return 1;
  }
  return 0;
}

// Swaps the path's extension for .vpa, so "demo.htm" is written as "demo.vpa". A null or empty
// path uses the name set earlier.
int CWebProjectFile::WriteWebProject(const char* path) {
  if (path && *path) {
    std::string name = path;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    CopyText(name_, (name + ".vpa").c_str());
  }
  // The magic is missing until UpdateHeader has run, and Clear removes it again.
  if (header_.magic != kVpaMagic || name_[0] == '\0') return 0;

  // The data goes to a neighbour file such as "demo.vpa~" and is moved over the old one when
  // complete, so a failed write leaves the old project intact.
  const std::string temporary = std::string(name_) + "~";
  HANDLE file = CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  bool written = WriteAll(file, &header_, sizeof header_);
  for (const auto& chunk : chunks_) {
    if (!written) break;
    VpaChunkHead head;
    std::memcpy(&head, chunk.data(), sizeof head);
    written = WriteAll(file, chunk.data(), sizeof head + VpaPayloadBytes(head.tag));
  }
  // CloseHandle stands first so that it runs even after a failed write.
  written = CloseHandle(file) && written;
  if (!written || !MoveFileEx(temporary.c_str(), name_, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFile(temporary.c_str());
    return 0;
  }
  // Done only once the project file is in place and both paths are set.
  if (copySource_[0] && copyDestination_[0]) CopyFile(copySource_, copyDestination_, FALSE);
  return 1;
}

// Deletes the files named in the GCH chunks, then the project itself, provided the walk reached
// the end.
void CWebProjectFile::DeleteWithFiles(const char* path) {
  if (!path || !*path) return;
  HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE) return;
  const bool whole = WalkChunks(file, [](const VpaGifChunk& chunk) {
    DeleteNamed(chunk.gifPath);
    DeleteNamed(chunk.picturePath);
  });
  // The file was opened without delete sharing, so it must be closed before DeleteFile can remove
  // it.
  CloseHandle(file);
  if (whole) DeleteFile(path);
}

// The buffer must hold kPathSize bytes. With several GCH chunks the last one's path remains; with
// none the buffer is untouched.
void CWebProjectFile::ReadProjectPath(const char* path, char* out) {
  if (!path || !*path || !out) return;
  HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE) return;
  WalkChunks(file, [out](const VpaGifChunk& chunk) {
    const size_t length = strnlen(chunk.projectPath, kPathSize - 1);
    std::memcpy(out, chunk.projectPath, length);
    out[length] = '\0';
  });
  CloseHandle(file);
}

void CWebProjectFile::SetName(const char* name) { CopyText(name_, name); }

void CWebProjectFile::SetCopyPaths(const char* source, const char* destination) {
  CopyText(copySource_, source);
  CopyText(copyDestination_, destination);
}
