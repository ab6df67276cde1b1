// GetStyleInfo2 against the plug-ins' own descriptors.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixture.h"
#include "renderer_common/param_value.h"

namespace engine_test {
namespace {

std::string EntryName(const ParameterEntry& entry) {
  const char* name = reinterpret_cast<const char*>(entry.descriptor) + 4;
  return std::string(name, strnlen(name, 32));
}

bool Ordered(int type, int32_t low, int32_t value, int32_t high) {
  if (type == PX_PARAM_FLOAT) return FloatFromBits(low) <= FloatFromBits(value) && FloatFromBits(value) <= FloatFromBits(high);
  if (type == PX_PARAM_TEXT || type == PX_PARAM_COLOR) return true;  // handles and colours have no order
  return low <= value && value <= high;
}

TEST(StyleInfo, EveryStyleOfEveryLoadedPlugInMatchesItsDescriptors) {
  ImageDesc& desc = DefaultRecord();
  for (int renderer : {1, 2}) {
    const PluginFacts& facts = Facts(renderer);
    for (int s = 0; s < facts.styleCount; ++s) {
      const EffectCode code = (renderer << 16) | s;
      SCOPED_TRACE(code);
      std::memset(&desc.oSceneDesc.oStyle, 0x5A, sizeof desc.oSceneDesc.oStyle);
      for (int mode : {0, 1}) {
        ASSERT_EQ(GetStyleInfo2(code, &desc, mode), 1);
        const StyleRecord& style = desc.oSceneDesc.oStyle;
        EXPECT_EQ(style.effectCode, code);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(style.engine)), facts.styleNames[static_cast<size_t>(s)]);
        const auto& parameters = facts.parameters[static_cast<size_t>(s)];
        ASSERT_EQ(style.parameterCount, static_cast<int32_t>(parameters.size()));
        for (size_t k = 0; k < parameters.size(); ++k) {
          const ParameterEntry& entry = style.entries[k];
          EXPECT_EQ(EntryName(entry), std::string(parameters[k].name)) << k;
          EXPECT_EQ(entry.value, entry.defaultValue) << k;
          // File references are the plug-in's handles, registered anew at each load.
          if (parameters[k].type != PX_PARAM_TEXT) EXPECT_EQ(entry.defaultValue, parameters[k].defaultValue) << k;
          else EXPECT_NE(Ptr32Get(static_cast<uint32_t>(entry.defaultValue)), nullptr) << k;
          EXPECT_EQ(entry.minimum, parameters[k].minValue) << k;
          EXPECT_EQ(entry.maximum, parameters[k].maxValue) << k;
          EXPECT_TRUE(Ordered(parameters[k].type, entry.minimum, entry.defaultValue, entry.maximum)) << k;
        }
        for (size_t k = parameters.size(); k < StyleRecord::kMaxEntries; ++k) {
          const ParameterEntry zero{};
          EXPECT_EQ(std::memcmp(&style.entries[k], &zero, sizeof zero), 0) << "unused entry " << k;
        }
      }
    }
  }
}

TEST(StyleInfo, CodesWithoutAStyleAnswerZeroAndLeaveTheRecord) {
  ImageDesc& desc = DefaultRecord();
  std::vector<EffectCode> codes = {0x10013, 0x30000, 0x0, 0x1ffff};
  if (Facts(2).loaded) codes.push_back(0x20000 | Facts(2).styleCount);
  else codes.insert(codes.end(), {0x20000, 0x20006, 0x20008});
  for (EffectCode code : codes) {
    std::vector<uint8_t> before(sizeof desc.oSceneDesc.oStyle);
    std::memcpy(before.data(), &desc.oSceneDesc.oStyle, before.size());
    EXPECT_EQ(GetStyleInfo2(code, &desc, 0), 0) << std::hex << code;
    EXPECT_EQ(std::memcmp(before.data(), &desc.oSceneDesc.oStyle, before.size()), 0);
  }
  EXPECT_EQ(GetStyleInfo2(EFFECT_QUICK_PREVIEW, nullptr, 0), 0);
}

TEST(StyleInfo, InklineAnswersItsNineteenStyles) {
  ASSERT_TRUE(Facts(1).loaded);
  EXPECT_EQ(Facts(1).styleCount, 19);
}

}  // namespace
}  // namespace engine_test
