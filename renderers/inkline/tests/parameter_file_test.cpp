#include <vector>

#include "inkline_fixture.h"
#include "platform/ptr32.h"

namespace inkline_test {
namespace {

// Builds a parameter file from a style count, a vocabulary count and a common count.
std::string CountsFile(const std::string& styleCount, const std::string& paramCount, const std::string& globalCount) {
  std::string ini = "[STYLE]\n";
  if (!styleCount.empty()) ini += "StyleCount=" + styleCount + "\n";
  ini += "Style0=First\nStyle1=Second\n[First]\nParCount=1\nPar0Name=Wavy\nPar0Type=8\nPar0Default=0.5\n";
  ini += "[PARAMETER]\n";
  if (!paramCount.empty()) ini += "ParamCount=" + paramCount + "\n";
  ini += "Param0=Wavy\n[GLOBAL PARAMETER]\n";
  if (!globalCount.empty()) ini += "ParCount=" + globalCount + "\n";
  return ini;
}

TEST(InklineLoad, BindsTheTenExportsByName) {
  PluginHost host(CountsFile("2", "1", "0").c_str());
  ASSERT_NE(host.module(), nullptr);
  Inkline ri = host.Bind();
  PX_RENDERERDESC desc{};
  desc.size = sizeof desc;
  EXPECT_EQ(ri.riGetRendererDesc(&desc), 1);
}

TEST(InklineLoad, RefusesToLoadWithoutAValidParameterFile) {
  struct Case {
    const char* what;
    std::string ini;
  };
  const Case cases[] = {
      {"style count 0", CountsFile("0", "1", "0")},
      {"style count 20", CountsFile("20", "1", "0")},
      {"style count absent", CountsFile("", "1", "0")},
      {"style count not a number", CountsFile("many", "1", "0")},
      {"style count negative", CountsFile("-2", "1", "0")},
      {"vocabulary 0", CountsFile("2", "0", "0")},
      {"vocabulary absent", CountsFile("2", "", "0")},
      {"vocabulary 36", CountsFile("2", "36", "0")},
      {"14 common parameters", CountsFile("2", "1", "14")},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    PluginHost host(c.ini.c_str());
    EXPECT_EQ(host.module(), nullptr) << c.what;
    EXPECT_EQ(host.error(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED)) << c.what;
  }
  PluginHost missing(nullptr);
  EXPECT_EQ(missing.module(), nullptr);
  EXPECT_EQ(missing.error(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
}

TEST(InklineLoad, LimitsAreAccepted) {
  for (const auto& counts : {CountsFile("19", "35", "13"), CountsFile("1", "1", "")}) {
    PluginHost host(counts.c_str());
    EXPECT_NE(host.module(), nullptr) << counts;
  }
}

TEST(InklineDescriptors, FewerStylesInTheFileStillReportNineteen) {
  PluginHost host(CountsFile("2", "1", "0").c_str());
  ASSERT_NE(host.module(), nullptr);
  Inkline ri = host.Bind();

  PX_RENDERERDESC renderer{};
  renderer.size = 44;
  ASSERT_EQ(ri.riGetRendererDesc(&renderer), 1);
  EXPECT_STREQ(renderer.name, "INKLINE");
  EXPECT_EQ(renderer.version[0], 1);
  EXPECT_EQ(renderer.version[1], 1);
  EXPECT_EQ(renderer.styleCount, 19);

  PX_STYLEDESC style{};
  ASSERT_EQ(ri.riGetStyleDesc(0, &style), 1);
  EXPECT_EQ(style.size, 44u);
  EXPECT_STREQ(style.name, "First");
  EXPECT_EQ(style.parameterCount, 1);
  ASSERT_EQ(ri.riGetStyleDesc(1, &style), 1);
  EXPECT_STREQ(style.name, "Second");
  EXPECT_EQ(style.parameterCount, 0);  // its section is missing

  const PX_STYLEDESC zero{};
  for (int s = 2; s <= 18; ++s) {
    std::memset(&style, 0xAB, sizeof style);
    ASSERT_EQ(ri.riGetStyleDesc(s, &style), 1) << s;
    EXPECT_EQ(std::memcmp(&style, &zero, sizeof style), 0) << s;
  }
  std::memset(&style, 0xAB, sizeof style);
  EXPECT_EQ(ri.riGetStyleDesc(19, &style), 0);
  EXPECT_EQ(ri.riGetStyleDesc(-1, &style), 0);
  EXPECT_EQ(style.size, 0xABABABABu);
}

TEST(InklineDescriptors, RendererDescSizeIsChecked) {
  PluginHost host(CountsFile("2", "1", "0").c_str());
  ASSERT_NE(host.module(), nullptr);
  Inkline ri = host.Bind();
  DebugCapture debug;
  PX_RENDERERDESC desc{};
  desc.size = 0;
  EXPECT_EQ(ri.riGetRendererDesc(&desc), 0);
  EXPECT_TRUE(debug.has("Invalid PX_RENDERERDESC size : 0 (require 44)")) << debug.text();
  EXPECT_EQ(desc.name[0], '\0');
  EXPECT_EQ(desc.styleCount, 0);
}

TEST(InklineDescriptors, ParameterRecordsFromTheFile) {
  const char* ini =
      "[STYLE]\nStyleCount=2\nStyle0=One\nStyle1=Big\n"
      "[One]\nParCount=3\n"
      "Par0Name=Wavy\nPar0Des=How wavy\nPar0Type=8\nPar0Default=0.25\nPar0Min=0\nPar0Max=1\n"
      "Par1Name=LineColor\nPar1Type=7\nPar1Default=1, 0.5\t0\nPar1Max=2 0 0\n"
      "Par2Name=Level\nPar2Type=3\nPar2Default=4\nPar2Min=2\nPar2Max=8\n"
      "[Big]\nParCount=9\n"
      "[PARAMETER]\nParamCount=4\nParam1=LineColor\nParam2=Level\nParam3=Wavy\n"
      "[GLOBAL PARAMETER]\nParCount=2\nPar0Name=ShadowMode\nPar0Type=3\nPar0Default=2\nPar0Min=\n"
      "Par1Name=XOffset\nPar1Des=This description is longer than thirty-one characters\n";
  PluginHost host(ini);
  ASSERT_NE(host.module(), nullptr);
  Inkline ri = host.Bind();

  struct Expected {
    int param;
    const char* name;
    const char* description;
    int type, defaultValue, minValue, maxValue;
  } expected[] = {
      {0, "Wavy", "How wavy", 8, Bits(0.25f), Bits(0.0f), Bits(1.0f)},
      {1, "LineColor", "NULL", 7, 0xFF7F00, 0, 510 << 16},  // a component above 1 spills over
      {2, "Level", "NULL", 3, 0, 0, 0},                      // type 3 stores nothing for a style
  };
  for (const Expected& e : expected) {
    PX_PARAMETERDESC desc{};
    ASSERT_EQ(ri.riGetParameterDesc(0, e.param, &desc), 1) << e.param;
    EXPECT_EQ(desc.size, 116u);
    EXPECT_STREQ(desc.name, e.name);
    EXPECT_STREQ(desc.description, e.description);
    EXPECT_EQ(desc.type, e.type) << e.name;
    EXPECT_EQ(desc.defaultValue, e.defaultValue) << e.name;
    EXPECT_EQ(desc.minValue, e.minValue) << e.name;
    EXPECT_EQ(desc.maxValue, e.maxValue) << e.name;
  }
  PX_PARAMETERDESC desc{};
  EXPECT_EQ(ri.riGetParameterDesc(0, 3, &desc), 0);
  EXPECT_EQ(ri.riGetParameterDesc(0, -1, &desc), 0);
  // A style count above what the table holds is cut to its 7 records.
  PX_STYLEDESC big{};
  ASSERT_EQ(ri.riGetStyleDesc(1, &big), 1);
  EXPECT_EQ(big.parameterCount, 7);
  ASSERT_EQ(ri.riGetParameterDesc(1, 6, &desc), 1);
  EXPECT_STREQ(desc.name, "NULL");
  EXPECT_EQ(desc.type, 5);
  EXPECT_EQ(desc.defaultValue, 1);
  EXPECT_EQ(ri.riGetParameterDesc(1, 7, &desc), 0);

  // Common records: type 3 is read for them; only "Reset" uses them.
  ri.riSetParameter(0, "Reset", 0);
  EXPECT_EQ(ri.riGetParameter(0, "ShadowMode"), 2);
  EXPECT_EQ(ri.riGetParameter(0, "Wavy"), Bits(0.25f));
}

TEST(InklineDescriptors, ShippedFileDescribesEveryStylePanelEntry) {
  PluginHost host(ShippedParameterFile().c_str());
  ASSERT_NE(host.module(), nullptr);
  Inkline ri = host.Bind();

  // Per style the section name and the kind of each entry the effect panels edit, in entry
  // order: W line width 1..8, C colour, P percentage (float range), S switch, R ranged int,
  // F file name, '-' an entry the panel does not show.
  struct StylePanel {
    const char* name;
    const char* entries;
  } panels[] = {
      {"Sketch", "WCP-"},   {"charcoal", "WPC-"},   {"Haze", "PP-PSC"}, {"Stipple", "PSC"},     {"Pointra", "P"},
      {"water", "WC-"},     {"Dry", "PPP"},         {"Ink color", "WCP-C"}, {"Theral", "WCCCP-P"}, {"Pastel", "WCP-"},
      {"Fountain", "WCP-"}, {"CoolCar", "WCR-"},    {"PureCar", "WCP-"}, {"Cute", "WCR-"},      {"glow", ""},
      {"preview", ""},      {"line", "WCP-"},       {"sketch toon", "WCPFFFF"}, {"wire", ""},
  };
  for (int s = 0; s < 19; ++s) {
    const StylePanel& panel = panels[s];
    PX_STYLEDESC style{};
    ASSERT_EQ(ri.riGetStyleDesc(s, &style), 1);
    EXPECT_STREQ(style.name, panel.name);
    ASSERT_EQ(style.parameterCount, static_cast<int>(std::strlen(panel.entries))) << panel.name;
    for (int k = 0; panel.entries[k]; ++k) {
      PX_PARAMETERDESC p{};
      ASSERT_EQ(ri.riGetParameterDesc(s, k, &p), 1);
      const std::string where = std::string(panel.name) + " entry " + std::to_string(k) + " " + p.name;
      switch (panel.entries[k]) {
        case 'W':
          EXPECT_EQ(p.type, 5) << where;
          EXPECT_EQ(p.minValue, 1) << where;
          EXPECT_EQ(p.maxValue, 8) << where;
          break;
        case 'C': EXPECT_EQ(p.type, 7) << where; break;
        case 'P':
          EXPECT_EQ(p.type, 8) << where;
          EXPECT_LT(FloatFromBits(p.minValue), FloatFromBits(p.maxValue)) << where;
          break;
        case 'S':
        case 'R':
          EXPECT_EQ(p.type, 5) << where;
          EXPECT_LT(p.minValue, p.maxValue) << where;
          break;
        case 'F': {
          EXPECT_EQ(p.type, 1) << where;
          const auto* name = static_cast<const char*>(Ptr32Get(static_cast<uint32_t>(p.defaultValue)));
          ASSERT_NE(name, nullptr) << where;
          EXPECT_EQ(std::string(name), ".\\system\\sketchA" + std::to_string(k - 3) + ".bmp");
          break;
        }
        default: break;
      }
      // Every entry reaches a rule of the renderer, and its default goes through the setter.
      EXPECT_EQ(ri.riSetParameter(s, p.name, p.defaultValue), 1) << where;
    }
    PX_PARAMETERDESC beyond{};
    EXPECT_EQ(ri.riGetParameterDesc(s, 7, &beyond), 0);
    EXPECT_EQ(ri.riSetParameter(s, "Reset", 0), 1);
    EXPECT_EQ(ri.riGetParameter(0, "Style"), s);
  }
  EXPECT_EQ(ri.riGetParameter(0, "TextureBlend"), 515);
  EXPECT_NEAR(FloatFromBits(ri.riGetParameter(0, "XOffset")), 0.6f, 1e-6);
}

TEST(InklineDescriptors, ShippedFileInTheProgramFolderMatchesTheSource) {
  std::ifstream copied(std::string(LUMORA_APP_DIR) + "/Inkline_par.ini", std::ios::binary);
  if (!copied) GTEST_SKIP() << "the program folder's assets are not built";
  std::stringstream text;
  text << copied.rdbuf();
  EXPECT_EQ(text.str(), ShippedParameterFile());
}

}  // namespace
}  // namespace inkline_test
