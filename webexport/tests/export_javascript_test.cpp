// The pages ExportJavascript writes: their literal lines, names, delays and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/modules.h"
#include "testsupport/temp_dir.h"
#include "web_page_record.h"
#include "webexport/export_javascript.h"

namespace {

std::vector<std::string> SplitLines(const std::string& page) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(page.substr(start, end - start));
  lines.push_back(page.substr(start));
  return lines;
}

class ExportJavascriptTest : public ::testing::Test {
 protected:
  // The exporter finds the studio's resource library by its bare name once it is loaded.
  static void SetUpTestSuite() { resources_ = LoadLibrary(LUMORA_APP_DIR "/Q7LStudioRes.so"); }
  static void TearDownTestSuite() { FreeLibrary(resources_); }

  std::string PagePath() const { return (dir_ / "script.htm").string(); }

  // Exports and returns the page's lines; every line break must be CR LF.
  std::vector<std::string> Export(WebPageRecord& record) {
    EXPECT_EQ(ExportJavascript(record.desc), 1);
    std::string page = dir_.read("script.htm");
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), static_cast<long>(SplitLines(page).size() - 1));
    return SplitLines(page);
  }
  std::vector<std::string> Export(int32_t kind, const std::vector<std::string>& images) {
    WebPageRecord record(kind, images, PagePath());
    return Export(record);
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  testsupport::TempDir dir_;
  static HMODULE resources_;
};
HMODULE ExportJavascriptTest::resources_ = nullptr;

TEST_F(ExportJavascriptTest, RefusesWrongRecordsAndWritesNothing) {
  struct Case {
    int32_t size;
    int32_t version;
    int32_t kind;
  };
  const Case cases[] = {
      {664, 0x10000, 1}, {660, 0x20000, 1}, {660, 0x10000, 1}, {664, 0x20000, 7},
      {664, 0x20000, 0}, {664, 0x20000, 0x400}, {664, 0x20000, -1},
  };
  for (const Case& c : cases) {
    WebPageRecord record(c.kind, {"a.gif", "b.gif"}, PagePath());
    record.desc.iSize = c.size;
    record.desc.iVersion = c.version;
    EXPECT_EQ(ExportJavascript(record.desc), 0) << c.size << " " << c.version << " " << c.kind;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "script.htm"));
  }
}

TEST_F(ExportJavascriptTest, EachKindWritesItsOwnLines) {
  struct Case {
    int32_t kind;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1,
       {"<body onLoad=\"PreLoadImage('a.gif','b.gif');\">",
        "<a href=\"#\" onMouseOver=\"SetImage(document.image1,1)\" onMouseOut=\"SetImage(document.image1,0)\">",
        "<img src=\"a.gif\" name=\"image1\" border=0></a>", "var  images=new Array();", "var  load=false;",
        "function SetImage(obj,index)\t{"}},
      {2,
       {"<style>", ".effect {FILTER: alpha(opacity=30, Style=0); opacity:0.3}",
        "\tif (theobj.filters && theobj.filters.alpha)\t{", "\t\tif (theobj.filters.alpha.opacity<100)",
        "\t\t\ttheobj.style.opacity=fadelevel/100;", "</style>",
        "<a href=\"#\" onmouseover=\"transition(image1,1)\" onmouseout=\"transition(image1,0)\">",
        "<img class=effect name=\"image2\"  src=\"c.gif\"  border=0></a>", "\t\tfadein=setInterval(\"fade_in()\",50);"}},
      {3,
       {".effect {FILTER: blur(add=0, Strength=100, Direction=45); filter: blur(10px)}",
        "\t\t\ttheobj.filters.blur.strength=100;", "\t\t\ttheobj.style.filter=\"blur(10px)\";",
        "<img class=effect name=\"image0\"  src=\"a.gif\"  border=0></a>", "\t\tblurin=setInterval(\"blur_in()\",30);"}},
      {4,
       {".effect {position:relative;FILTER: glow(Color=#0088ff, Strength=0)}", "<body onload=\"init()\">",
        "<div class=effect id=\"image1\"><img name=\"img1\"  src=\"b.gif\"  border=0></div></a>",
        "var strength=5;", "\t\timage2.style.width=(document.img2.width+strength*2)+\"px\";",
        "\t\timage2.style.height=(document.img2.height+strength*2)+\"px\";",
        "\t\t\tobj.filters.glow.strength+=1;", "\t\tobj.style.filter=\"drop-shadow(0 0 \"+glowlevel+\"px #0088ff)\";"}},
      {5,
       {"var cnt=1;", "var shk;", "var level=3,shakespeed=20;", "\t\tshaking.style.top=-rector+\"px\";",
        "\tobj.style.position=\"relative\";",
        "\t<a href=\"#\"><img src=\"b.gif\" style={position:relative} onMouseover=\"startshake(this);\" "
        "onMouseout=\"stopshake(this)\" border=0></a>"}},
      {6,
       {".effect {FILTER: wave( Add=0,Freq=0, lightstrength=0,phase=0, Strength=0 )}",
        "\t\t\ttheobj.filters.wave.freq=3;", "\t\t\ttheobj.filters.wave.lightstrength=40;", "\t\t\ttheobj.style.transform=\"none\";",
        "\t\twaving=setInterval(\"waveeff()\",10);"}},
      {0x10,
       {"var images=new Array();\t\t\t\t\t\t\t\t", "var cur=0;", "<body onLoad=\"PreLoadImage('a.gif','b.gif','c.gif');\">",
        "<img name=\"image\" src=\"a.gif\" border=0 style=\"filter:revealtrans(duration=1)\">", "<form name=\"control\">",
        "<input type=\"button\" name=prebtn onclick=\"slideshow(-1);\" value=\"Previous\" disabled "
        ">&nbsp;&nbsp;&nbsp;&nbsp;",
        "<input type=\"button\" name=nextbtn onclick=\"slideshow(1);\" value=\"Next\">", "</form>",
        "\t\tdocument.image.src=images[cur].src;"}},
      {0x20,
       {"var delay=1500;", "var loop=true;", "play=setInterval(\"autoplay()\",delay);",
        "<body onLoad=\"PreLoadImage('a.gif','b.gif','c.gif');\">"}},
      {0x100, {"<form name=fly>", "var inc=2,delay=10;", "var x=0,y=0,dx=inc,dy=inc;",
               "<div id=\"div1\" style=\"position:absolute;\"><a href='#'><img src=\"a.gif\" name=image1 border=0></a></div>",
               "setInterval(\"setLocation('div1')\",delay);", "\t\tobj=document.getElementById(divObj).style;"}},
      {0x200, {"var x=0,y=0,dx=inc,dy=0;", "\t\tdx=0; dy=inc; x=curX+inc;", "\t\tdx=-inc; dy=0; y=curY+inc;"}},
      {0x1000,
       {"<a href=\"#\" onmousedown=\"SetImage(document.image1,1);\" onmouseup=\"SetImage(document.image1,0);\">",
        "<body onLoad=\"PreLoadImage('a.gif','b.gif');\">"}},
      {0x2000,
       {"var flag;", "\tdocument.captureEvents(Event.MOUSEMOVE);", "document.onmousemove=doMouseMove;",
        "\tsetLocation(\"div1\",getMouseX(e),getMouseY(e));",
        "<div id=\"div1\" style=\"position:absolute;\"><img src=\"a.gif\" name=image1></div>"}},
      {0x3000,
       {"\t.s1 {position:relative;cursor:hand;cursor:pointer}", "var ie=document.all", "var ns6=document.getElementById&&!document.all",
        "var drag=false;", "var downX,downY;", "var objX,objY;", "var dragobj;", "\tobjX=parseInt(dragobj.style.left+0);",
        "\t<img class=\"s1\" src=\"c.gif\"  name=\"image2\">"}},
  };
  for (const Case& c : cases) {
    WebPageRecord record(c.kind, {"a.gif", "b.gif", "c.gif"}, PagePath());
    record.desc.fDelay = 1.5f;
    std::vector<std::string> lines = Export(record);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "<html>");
    EXPECT_EQ(lines.back(), "</html>") << c.kind;
    for (const std::string& line : c.lines) EXPECT_TRUE(Has(lines, line)) << "kind " << c.kind << ": " << line;
  }
}

TEST_F(ExportJavascriptTest, TheTwoFlyPagesDifferOnlyInDirectionAndEdges) {
  std::vector<std::string> bounce = Export(0x100, {"a.gif"});
  std::vector<std::string> edges = Export(0x200, {"a.gif"});
  std::vector<std::string> onlyBounce;
  for (const std::string& line : bounce)
    if (!Has(edges, line)) onlyBounce.push_back(line);
  EXPECT_TRUE(Has(onlyBounce, "var x=0,y=0,dx=inc,dy=inc;"));
  EXPECT_TRUE(Has(onlyBounce, "\t\tdx=-dx;"));
  for (const std::string& line : onlyBounce)
    EXPECT_TRUE(line.find("dx") != std::string::npos || line.find("dy") != std::string::npos ||
                line.find("if (") != std::string::npos || line == "\t}")
        << line;
}

TEST_F(ExportJavascriptTest, AutoplayDelayInMilliseconds) {
  struct Case {
    float seconds;
    const char* line;
  };
  const Case cases[] = {
      {1.5f, "var delay=1500;"}, {0.0015f, "var delay=1;"}, {2.0f, "var delay=2000;"}, {0.0f, "var delay=0;"},
      {-3.0f, "var delay=0;"},   {NAN, "var delay=0;"},     {1e12f, "var delay=2147483647;"},
  };
  for (const Case& c : cases) {
    WebPageRecord record(0x20, {"a.gif"}, PagePath());
    record.desc.fDelay = c.seconds;
    EXPECT_TRUE(Has(Export(record), c.line)) << c.seconds;
  }
}

TEST_F(ExportJavascriptTest, PreloadListNamesEveryImage) {
  struct Case {
    std::vector<std::string> images;
    const char* body;
  };
  const Case cases[] = {
      {{"only.gif"}, "<body onLoad=\"PreLoadImage('only.gif');\">"},
      {{"1.gif", "2.gif", "3.gif", "4.gif"}, "<body onLoad=\"PreLoadImage('1.gif','2.gif','3.gif','4.gif');\">"},
      {{}, "<body onLoad=\"PreLoadImage();\">"},
  };
  for (int32_t kind : {0x10, 0x20})
    for (const Case& c : cases) EXPECT_TRUE(Has(Export(kind, c.images), c.body)) << kind << " " << c.body;
}

TEST_F(ExportJavascriptTest, ShortImageListsStillMakeWholePages) {
  for (int32_t kind : {1, 0x1000, 0x10, 0x20, 0x100, 0x2000, 2, 0x3000}) {
    std::vector<std::string> lines = Export(kind, {});
    EXPECT_EQ(lines.back(), "</html>") << kind;
  }
  EXPECT_TRUE(Has(Export(1, {"one.gif"}), "<body onLoad=\"PreLoadImage('one.gif','');\">"));
}

TEST_F(ExportJavascriptTest, NamesCannotBreakThePage) {
  const std::string name = "it's \"<b>\" & more\\.gif";
  std::vector<std::string> swap = Export(1, {name, "plain name-1_(2).gif"});
  EXPECT_TRUE(Has(swap, "<body onLoad=\"PreLoadImage('it\\x27s &quot;&lt;b&gt;&quot; &amp; more\\x5c.gif',"
                        "'plain name-1_(2).gif');\">"));
  EXPECT_TRUE(Has(swap, "<img src=\"it's &quot;&lt;b&gt;&quot; &amp; more\\.gif\" name=\"image1\" border=0></a>"));
  std::vector<std::string> drag = Export(0x3000, {name});
  EXPECT_TRUE(Has(drag, "\t<img class=\"s1\" src=\"it's &quot;&lt;b&gt;&quot; &amp; more\\.gif\"  name=\"image0\">"));
}

TEST_F(ExportJavascriptTest, SlotsAndCountsOutsideTheRecordAreNotRead) {
  WebPageRecord record(2, {"a.gif", "b.gif"}, PagePath());
  record.desc.iImageCount = 100000;
  std::vector<std::string> lines = Export(record);
  EXPECT_TRUE(Has(lines, "<img class=effect name=\"image127\"  src=\"\"  border=0></a>"));
  EXPECT_FALSE(Has(lines, "<img class=effect name=\"image128\"  src=\"\"  border=0></a>"));
  record.desc.iImageCount = -5;
  EXPECT_FALSE(Has(Export(record), "<img class=effect name=\"image0\"  src=\"a.gif\"  border=0></a>"));
  // A name without its terminating zero is read only within its block.
  char unterminated[4] = {'a', 'b', 'c', 'd'};
  record.desc.iImageCount = 1;
  record.desc.pszImageName[0].set(unterminated, sizeof unterminated);
  EXPECT_TRUE(Has(Export(record), "<img class=effect name=\"image0\"  src=\"abcd\"  border=0></a>"));
}

TEST_F(ExportJavascriptTest, PageIsWrittenUnderTheNameItHasWhateverTheCase) {
  dir_.write("System/WebTemp/Script.htm", "old page");
  std::string path = dir_.str() + "\\system\\WEBTEMP\\script.htm";
  WebPageRecord record(1, {"a.gif", "b.gif"}, path);
  EXPECT_EQ(ExportJavascript(record.desc), 1);
  std::vector<std::string> files;
  for (auto& entry : std::filesystem::directory_iterator(dir_ / "System/WebTemp"))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"Script.htm"});
  EXPECT_EQ(dir_.read("System/WebTemp/Script.htm").rfind("<html>", 0), 0u);
}

TEST_F(ExportJavascriptTest, UnwritablePageGivesZero) {
  WebPageRecord record(1, {"a.gif", "b.gif"}, dir_.str() + "/missing/folder/script.htm");
  EXPECT_EQ(ExportJavascript(record.desc), 0);
}

}  // namespace

TEST_F(ExportJavascriptTest, RandomTransitionsTestForTheFilterAndOtherwiseUseACssTransition) {
  for (int32_t kind : {0x10, 0x20}) {
    WebPageRecord record(kind, {"a.gif", "b.gif"}, PagePath());
    record.desc.iOptions = kind == 0x20 ? 3 : 2;
    record.desc.fDelay = 1.0f;
    std::vector<std::string> lines = Export(record);
    EXPECT_FALSE(Has(lines, "\t\tif (navigator.appName!=\"Netscape\")\t{")) << kind;
    for (const char* line : {"function csstransition(src)\t{", "\timg.style.transition=\"opacity 1s, clip-path 1s\";"})
      EXPECT_TRUE(Has(lines, line)) << kind << ": " << line;
    const std::string indent = kind == 0x10 ? "\t\t" : "\t";
    EXPECT_TRUE(Has(lines, indent + "if (image.filters && image.filters.length)\t{")) << kind;
    EXPECT_TRUE(Has(lines, indent + "\tcsstransition(images[cur].src);")) << kind;
    EXPECT_TRUE(Has(lines, indent + "\timage.filters[0].play();")) << "the old lines stay";
  }
}
