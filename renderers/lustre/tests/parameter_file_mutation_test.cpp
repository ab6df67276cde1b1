#include <random>

#include "lustre_fixture.h"
#include "testsupport/text_mutation.h"

namespace lustre_test {
namespace {

// Damaged parameter files, read again by riInitRenderer, either are refused (the last good
// tables stay) or give tables that every export reads safely.
TEST(LustreParameterFileMutation, DamagedFilesLoadSafelyOrAreRefused) {
  PluginHost host(ShippedParameterFile().c_str());
  ASSERT_NE(host.module(), nullptr);
  Lustre ri = host.Bind();
  std::mt19937 random(20261217);
  int refused = 0, taken = 0;
  for (int round = 0; round < 300; ++round) {
    const std::string ini =
        testsupport::MutateText(ShippedParameterFile(), random, "=[]\n\r 0123456789-.,;\\PaNmeDfx\x01\xFF", 12, 60);
    host.dir().write("Lustre_par.ini", ini);
    (ri.riInitRenderer(0, 16, 32) ? taken : refused)++;
    for (int s = 0; s < 8; ++s) {
      PX_STYLEDESC style{};
      ASSERT_EQ(ri.riGetStyleDesc(s, &style), 1);
      for (int k = 0; k < style.parameterCount; ++k) {
        PX_PARAMETERDESC p{};
        ASSERT_EQ(ri.riGetParameterDesc(s, k, &p), 1);
        ASSERT_EQ(p.name[31], '\0');
        ASSERT_EQ(p.description[63], '\0');
        ASSERT_NE(p.name[0], '\0') << "round " << round;
        ri.riGetParameter(s, p.name);
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(taken, 0);
  ri.riCloseRenderer();
}

}  // namespace
}  // namespace lustre_test
