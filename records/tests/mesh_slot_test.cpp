#include <gtest/gtest.h>

#include <memory>

#include "records/image_desc.h"

namespace {

void ExpectEmpty(const GrowArray& array) {
  EXPECT_EQ(array.elements.handle, 0u);
  EXPECT_EQ(array.capacity, 200);
  EXPECT_EQ(array.length, 0);
  EXPECT_EQ(array.growStep, 200);
}

void* HeapBlock(size_t bytes) { return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes); }

TEST(MeshSlot, ConstructedSlotsAreEmpty) {
  auto request = std::make_unique<TextMeshRequest>();
  for (const MeshSlot& slot : request->shadedSlots) {
    ExpectEmpty(slot.vertices);
    ExpectEmpty(slot.normals);
    ExpectEmpty(slot.faces);
  }
  ExpectEmpty(request->weldedSlots[59].faces);
  EXPECT_EQ(request->charCount, 0);
}

TEST(MeshSlot, DestroyFreesBuffersAndEmptiesHeaders) {
  MeshSlot slot;
  slot.Construct();
  slot.vertices.elements.set(HeapBlock(12 * 200), 12 * 200);
  slot.faces.elements.set(HeapBlock(12 * 200), 12 * 200);
  slot.vertices.length = 5;
  const uint32_t handle = slot.vertices.elements.handle;
  slot.Destroy();
  ExpectEmpty(slot.vertices);
  ExpectEmpty(slot.faces);
  EXPECT_EQ(Ptr32Get(handle), nullptr);
}

TEST(MeshSlot, ByteCopySharesBuffersAndReleasesThemOnce) {
  auto live = std::make_unique<ImageDesc>();
  live->oTextMesh.shadedSlots[3].normals.elements.set(HeapBlock(240), 240);
  {
    auto copy = std::make_unique<ImageDesc>(*live);
    EXPECT_EQ(copy->oTextMesh.shadedSlots[3].normals.elements.get(),
              live->oTextMesh.shadedSlots[3].normals.elements.get());
  }  // the copy's destruction frees the shared buffer
  EXPECT_EQ(live->oTextMesh.shadedSlots[3].normals.elements.get(), nullptr);
  // Destroying the live record afterwards must not free it a second time.
  live.reset();
}

TEST(StyleFileReferences, ListsThePathEntriesByCode) {
  struct Case {
    EffectCode code;
    int entry;
    bool reference;
  } const cases[] = {
      {EFFECT_BUMP, 6, true},        {EFFECT_BUMP, 5, false},         {EFFECT_SKETCH_TOON, 3, true},
      {EFFECT_SKETCH_TOON, 6, true}, {EFFECT_SKETCH_TOON, 7, false},  {EFFECT_GOLD, 7, true},
      {EFFECT_COPPER, 7, true},      {EFFECT_PHONG, 7, false},        {0x10000, 6, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsStyleFileReference(c.code, c.entry), c.reference) << std::hex << c.code << " " << c.entry;
  }
}

}  // namespace
