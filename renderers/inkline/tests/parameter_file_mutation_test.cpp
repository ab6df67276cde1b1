#include <random>

#include "inkline_fixture.h"

namespace inkline_test {
namespace {

// Damaged parameter files either refuse the load or give tables that every export reads
// safely, Reset included.
TEST(InklineParameterFileMutation, DamagedFilesLoadSafelyOrNotAtAll) {
  const std::string shipped = ShippedParameterFile();
  ASSERT_FALSE(shipped.empty());
  std::mt19937 random(20240611);
  const char noise[] = "=[]\n\r 0123456789-.,;\x01\xFF";
  for (int round = 0; round < 120; ++round) {
    std::string ini = shipped;
    const int edits = 1 + static_cast<int>(random() % 24);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % ini.size();
      switch (random() % 3) {
        case 0: ini[at] = noise[random() % (sizeof noise - 1)]; break;
        case 1: ini.erase(at, 1 + random() % 40); break;
        default: ini.insert(at, std::string(1 + random() % 60, noise[random() % (sizeof noise - 1)])); break;
      }
      if (ini.empty()) ini = "x";
    }
    PluginHost host(ini.c_str());
    if (!host.module()) {
      EXPECT_EQ(host.error(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED)) << "round " << round;
      continue;
    }
    Inkline ri = host.Bind();
    for (int s = 0; s < 19; ++s) {
      PX_STYLEDESC style{};
      ASSERT_EQ(ri.riGetStyleDesc(s, &style), 1);
      ASSERT_GE(style.parameterCount, 0);
      ASSERT_LE(style.parameterCount, 7);
      for (int k = 0; k < style.parameterCount; ++k) {
        PX_PARAMETERDESC p{};
        ASSERT_EQ(ri.riGetParameterDesc(s, k, &p), 1);
        ASSERT_EQ(p.name[31], '\0');
        ASSERT_EQ(p.description[63], '\0');
        ri.riGetParameter(s, p.name);
      }
      EXPECT_EQ(ri.riSetParameter(s, "Reset", 0), 1);
    }
  }
}

}  // namespace
}  // namespace inkline_test
