#include "records/live_slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A record as read from a file: every byte junk, the style code given.
std::unique_ptr<ImageDesc> FromFile(EffectCode code) {
  auto loaded = std::make_unique<ImageDesc>();
  std::memset(static_cast<void*>(loaded.get()), 0x5a, sizeof(ImageDesc));
  loaded->oSceneDesc.oStyle.effectCode = code;
  return loaded;
}

class LiveSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = std::make_unique<ImageDesc>();
    live_->oSceneDesc.pOutBuffer.set(buffer_, sizeof(buffer_));
    live_->oSceneDesc.pOutBuffer2.set(buffer_ + 8, 8);
    live_->oOutputDesc.pInRange.handle = 0x1234;
    live_->oOutputDesc.pCachedFrames.handle = 0x5678;
    live_->oTextMesh.weldedSlots[59].faces.length = 3;
    live_->oComposerDesc.pszClipFile[255].set(path_, sizeof(path_));
    live_->oWebPage.pszImageName[127].set(path_, sizeof(path_));
    StyleRecord& style = live_->oSceneDesc.oStyle;
    style.effectCode = EFFECT_BUMP;
    style.entries[6].value = 0x1111;
    style.entries[6].defaultValue = 0x2222;
  }
  void TearDown() override {
    live_->oSceneDesc.pOutBuffer.reset();
    live_->oSceneDesc.pOutBuffer2.reset();
    live_->oComposerDesc.pszClipFile[255].reset();
    live_->oWebPage.pszImageName[127].reset();
  }

  std::unique_ptr<ImageDesc> live_;
  uint8_t buffer_[16] = {};
  char path_[256] = "clip.gif";
};

TEST_F(LiveSlots, PointerSlotsComeFromTheLiveRecord) {
  auto loaded = FromFile(EFFECT_BUMP);
  KeepLiveSlots(loaded.get(), live_.get());
  EXPECT_EQ(loaded->oSceneDesc.pOutBuffer.get(), buffer_);
  EXPECT_EQ(loaded->oSceneDesc.pOutBuffer2.get(), buffer_ + 8);
  EXPECT_EQ(loaded->oOutputDesc.pInRange.handle, 0x1234u);
  EXPECT_EQ(loaded->oOutputDesc.pCachedFrames.handle, 0x5678u);
  EXPECT_EQ(loaded->oComposerDesc.pszClipFile[255].get(), path_);
  EXPECT_EQ(loaded->oWebPage.pszImageName[127].get(), path_);
  for (const MeshSlot& slot : loaded->oTextMesh.shadedSlots) {
    EXPECT_EQ(slot.vertices.elements.handle, 0u);
    EXPECT_EQ(slot.vertices.capacity, 200);
  }
  EXPECT_EQ(loaded->oTextMesh.weldedSlots[59].faces.length, 3);
  // Values around the slots stay as loaded.
  EXPECT_EQ(loaded->oSceneDesc.iRenderWidth, 0x5a5a5a5a);
  EXPECT_EQ(loaded->oComposerDesc.iClipCount, 0x5a5a5a5a);
  EXPECT_EQ(loaded->oWebPage.iImageCount, 0x5a5a5a5a);
  EXPECT_EQ(loaded->oOutputDesc.aiCrop[0], 0x5a5a5a5a);
  // Destroying the loaded record must free nothing of the live one.
  loaded.reset();
  EXPECT_EQ(live_->oSceneDesc.pOutBuffer.get(), buffer_);
}

TEST_F(LiveSlots, StyleFileReferencesByEffectCode) {
  struct Case {
    EffectCode liveCode;
    EffectCode loadedCode;
    int entry;
    int32_t value;  // expected value and default (as the default differs: value, value * 2)
  } const cases[] = {
      {EFFECT_BUMP, EFFECT_BUMP, 6, 0x1111},         // same style: the live references
      {EFFECT_GOLD, EFFECT_BUMP, 6, 0},              // another style: emptied
      {EFFECT_BUMP, EFFECT_SKETCH_TOON, 4, 0},       // the sketch textures
      {EFFECT_BUMP, EFFECT_BUMP, 5, 0x5a5a5a5a},     // not a reference: as loaded
  };
  for (const Case& c : cases) {
    live_->oSceneDesc.oStyle.effectCode = c.liveCode;
    auto loaded = FromFile(c.loadedCode);
    KeepLiveSlots(loaded.get(), live_.get());
    const ParameterEntry& entry = loaded->oSceneDesc.oStyle.entries[c.entry];
    EXPECT_EQ(entry.value, c.value) << std::hex << c.loadedCode << " " << c.entry;
    EXPECT_EQ(entry.defaultValue, c.value == 0x1111 ? 0x2222 : c.value);
    EXPECT_EQ(entry.minimum, 0x5a5a5a5a);  // the sketch set number lives here
  }
}

}  // namespace
