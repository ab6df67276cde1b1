// The text mesh record: glyphmesh's in/out record, also kept inside ImageDesc, the undo
// history and the frame-cache key. One definition for the whole system.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/ptr32.h"
#include "platform/system.h"
#include "records/record_layout.h"

// Growable array header. The element buffer lives on the process heap so that any module
// holding the record may release it; the slot is a Ptr32 handle so the header keeps its
// 16 bytes on 64-bit hosts.
struct GrowArray {
  static constexpr int32_t kDefaultStep = 200;

  Ptr32<void> elements;
  int32_t capacity;
  int32_t length;
  int32_t growStep;

  // The empty state: no buffer, capacity 200, length 0, step 200.
  void MakeEmpty() {
    elements.handle = 0;
    capacity = kDefaultStep;
    length = 0;
    growStep = kDefaultStep;
  }
  // Frees the buffer and returns to the empty state. A byte copy of the header that shares
  // the buffer resolves to nothing afterwards, so a second release frees nothing.
  void Release() {
    if (elements.handle) {
      if (void* block = elements.get()) HeapFree(GetProcessHeap(), HEAP_NO_SERIALIZE, block);
      elements.reset();
    }
    MakeEmpty();
  }
};
RECORD_SIZE(GrowArray, 16);
RECORD_OFFSET(GrowArray, capacity, 4);
RECORD_OFFSET(GrowArray, length, 8);
RECORD_OFFSET(GrowArray, growStep, 12);

// One output slot: the mesh of one character, with its box.
struct MeshSlot {
  GrowArray vertices;  // float x, y, z
  GrowArray normals;   // float x, y, z; empty in welded slots
  GrowArray faces;     // three int32 indices into vertices
  float boxMax[3];
  float boxMin[3];

  void Construct() {
    vertices.MakeEmpty();
    normals.MakeEmpty();
    faces.MakeEmpty();
  }
  // Frees the three element buffers, the last header first.
  void Destroy() {
    faces.Release();
    normals.Release();
    vertices.Release();
  }
};
RECORD_SIZE(MeshSlot, 72);
RECORD_OFFSET(MeshSlot, normals, 16);
RECORD_OFFSET(MeshSlot, faces, 32);
RECORD_OFFSET(MeshSlot, boxMax, 48);
RECORD_OFFSET(MeshSlot, boxMin, 60);

// Request kinds and last-error codes of the text mesh builder.
enum : int32_t {
  TEXTMESH_KIND_NONE = 0,
  TEXTMESH_KIND_WRITE_MODEL = 1,  // the studio's one render that writes the text model file
  TEXTMESH_KIND_MESH = 2,         // the only kind glyphmesh accepts
};
enum : int32_t {
  TEXTMESH_OK = 0,
  TEXTMESH_ERR_EMPTY = 2,
  TEXTMESH_ERR_KIND = 16,
};

// Style bits of `styleFlags`.
enum : int32_t {
  TEXT_STYLE_ITALIC = 1,
  TEXT_STYLE_UNDERLINE = 2,
  TEXT_STYLE_BOLD = 4,
};

struct TextMeshRequest {
  static constexpr int kSlotsPerArray = 60;
  static constexpr int kMaxCharacters = kSlotsPerArray / 2;

  int32_t reserved1;
  int32_t charset;
  int32_t reserved2;
  int32_t kind;
  char text[128];
  int32_t textLength;
  char faceName[128];
  int32_t size;
  int32_t styleFlags;
  int32_t smoothness;
  float depth;
  int32_t profileStyle;
  float bevelWidth;
  int32_t engineFlag;
  float scaleX;
  float scaleY;
  float scaleZ;
  char modelPath[128];
  int32_t charCount;
  MeshSlot shadedSlots[kSlotsPerArray];
  MeshSlot weldedSlots[kSlotsPerArray];

  // Zero-fills the record and constructs every slot empty.
  TextMeshRequest() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    ConstructSlots();
  }
  // Byte copies: the copy shares the slot buffers, which only one of the records releases.
  TextMeshRequest(const TextMeshRequest& other) {
    std::memcpy(static_cast<void*>(this), &other, sizeof(*this));
  }
  TextMeshRequest& operator=(const TextMeshRequest& other) {
    std::memmove(static_cast<void*>(this), &other, sizeof(*this));
    return *this;
  }
  ~TextMeshRequest() { DestroySlots(); }

  void ConstructSlots() {
    for (MeshSlot& slot : shadedSlots) slot.Construct();
    for (MeshSlot& slot : weldedSlots) slot.Construct();
  }
  // The second array first, as the record was built.
  void DestroySlots() {
    for (MeshSlot& slot : weldedSlots) slot.Destroy();
    for (MeshSlot& slot : shadedSlots) slot.Destroy();
  }
};
RECORD_SIZE(TextMeshRequest, 9088);
RECORD_OFFSET(TextMeshRequest, charset, 0x4);
RECORD_OFFSET(TextMeshRequest, kind, 0xc);
RECORD_OFFSET(TextMeshRequest, text, 0x10);
RECORD_OFFSET(TextMeshRequest, textLength, 0x90);
RECORD_OFFSET(TextMeshRequest, faceName, 0x94);
RECORD_OFFSET(TextMeshRequest, size, 0x114);
RECORD_OFFSET(TextMeshRequest, styleFlags, 0x118);
RECORD_OFFSET(TextMeshRequest, smoothness, 0x11c);
RECORD_OFFSET(TextMeshRequest, depth, 0x120);
RECORD_OFFSET(TextMeshRequest, profileStyle, 0x124);
RECORD_OFFSET(TextMeshRequest, bevelWidth, 0x128);
RECORD_OFFSET(TextMeshRequest, engineFlag, 0x12c);
RECORD_OFFSET(TextMeshRequest, scaleX, 0x130);
RECORD_OFFSET(TextMeshRequest, scaleY, 0x134);
RECORD_OFFSET(TextMeshRequest, scaleZ, 0x138);
RECORD_OFFSET(TextMeshRequest, modelPath, 0x13c);
RECORD_OFFSET(TextMeshRequest, charCount, 0x1bc);
RECORD_OFFSET(TextMeshRequest, shadedSlots, 0x1c0);
RECORD_OFFSET(TextMeshRequest, weldedSlots, 0x12a0);
