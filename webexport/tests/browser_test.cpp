// Every page, with three small PNG images, loads in headless Chromium with its images shown.
// A harness page frames the exported page and reports, for each img element, whether it
// loaded and has a size on screen. Script errors the browser reports are listed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "solid_png.h"
#include "web_page_record.h"
#include "webexport/export_javascript.h"

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";

const char* kHarness = R"(<html><body><iframe id=f src="%PAGE%" width=800 height=600></iframe>
<script>
document.getElementById('f').onload=function() { setTimeout(function() {
  var page=document.getElementById('f').contentDocument, found=[];
  var images=page.getElementsByTagName('img');
  for (var i=0; i<images.length; i++) {
    var box=images[i].getBoundingClientRect();
    found.push(images[i].getAttribute('src')+':'+(images[i].complete && images[i].naturalWidth>0 ? 'loaded' : 'missing')+
               ':'+(box.width>0 && box.height>0 ? 'shown' : 'hidden'));
  }
  var result=document.createElement('pre');
  result.textContent='RESULT['+found.join('|')+']';
  document.body.appendChild(result);
}, 500); };
</script></body></html>)";

struct BrowserRun {
  bool finished = false;
  std::string dom;
  std::string log;
};

// Runs Chromium on a file; a browser that hangs is stopped after the bound (the test fails).
BrowserRun RunChromium(const testsupport::TempDir& dir, const std::string& file, const std::string& tag) {
  std::string domPath = (dir / (tag + ".dom")).string();
  std::string logPath = (dir / (tag + ".log")).string();
  std::string profile = "--user-data-dir=" + (dir / ("profile-" + tag)).string();
  std::string url = "file://" + (dir / file).string();
  std::vector<std::string> args = {kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                                   "--no-first-run", "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync", profile, "--allow-file-access-from-files",
                                   "--virtual-time-budget=3000", "--enable-logging=stderr", "--v=0", "--dump-dom", url};
  testsupport::ChildOptions output;
  output.out = domPath;
  output.err = logPath;
  testsupport::ChildProcess browser(args, output);
  BrowserRun run;
  if (!browser.started()) return run;
  run.finished = testsupport::WaitUntil([&] { return browser.Ended(); }, std::chrono::seconds(120),
                                       "Chromium to render " + file);
  browser.Stop();
  run.dom = dir.read(tag + ".dom");
  run.log = dir.read(tag + ".log");
  return run;
}

std::vector<std::string> ScriptErrors(const std::string& log) {
  std::vector<std::string> errors;
  std::regex uncaught(R"re("(Uncaught [^"]*)")re");
  for (std::sregex_iterator it(log.begin(), log.end(), uncaught), end; it != end; ++it) errors.push_back((*it)[1]);
  return errors;
}

TEST(BrowserTest, EveryPageShowsItsImages) {
  if (access(kChromium, X_OK) != 0) GTEST_SKIP() << kChromium << " is missing: install Debian's chromium package";
  testsupport::TempDir dir;
  dir.write("a.png", webtest::SolidPng(255, 0, 0));
  dir.write("b.png", webtest::SolidPng(0, 255, 0));
  dir.write("c.png", webtest::SolidPng(0, 0, 255));
  struct Case {
    int32_t kind;
    const char* shown;  // the page's img elements, in order (a regular expression)
  };
  const char* kAllThree = "a.png:loaded:shown\\|b.png:loaded:shown\\|c.png:loaded:shown";
  const Case cases[] = {
      {1, "a.png:loaded:shown"},
      {2, kAllThree},
      {3, kAllThree},
      {4, kAllThree},
      {5, kAllThree},
      {6, kAllThree},
      {0x10, "a.png:loaded:shown"},
      {0x20, ".*[abc]\\.png:loaded:shown"},  // the timer may have moved on
      {0x100, "a.png:loaded:shown"},
      {0x200, "a.png:loaded:shown"},
      {0x1000, "a.png:loaded:shown"},
      {0x2000, "a.png:loaded:shown"},
      {0x3000, kAllThree},
  };
  for (const Case& c : cases) {
    std::string tag = "kind" + std::to_string(c.kind);
    WebPageRecord record(c.kind, {"a.png", "b.png", "c.png"}, (dir / (tag + ".htm")).string());
    record.desc.fDelay = 0.5f;
    ASSERT_EQ(ExportJavascript(record.desc), 1);
    std::string harness = kHarness;
    harness.replace(harness.find("%PAGE%"), 6, tag + ".htm");
    dir.write("harness-" + tag + ".htm", harness);

    BrowserRun run = RunChromium(dir, "harness-" + tag + ".htm", tag);
    ASSERT_TRUE(run.finished) << tag << ": the browser did not finish";
    std::smatch result;
    ASSERT_TRUE(std::regex_search(run.dom, result, std::regex(R"(<pre>RESULT\[([^\]]*)\])"))) << tag << "\n" << run.log;
    EXPECT_TRUE(std::regex_match(result[1].str(), std::regex(c.shown))) << tag << ": " << result[1];
    for (const std::string& error : ScriptErrors(run.log)) std::cout << "[ " << tag << " ] " << error << "\n";
  }
}

// Runs the page's own effect on one element from a harness and reports what the browser
// computes for it afterwards.
const char* kEffectHarness = R"(<html><body><iframe id=f src="%PAGE%" width=800 height=600></iframe>
<script>
document.getElementById('f').onload=function() {
  var w=document.getElementById('f').contentWindow, d=w.document;
  var img=d.getElementsByTagName('img')[0], glowbox=d.getElementById('image0');
  var before=w.getComputedStyle(img).opacity;
  %ACTION%
  setTimeout(function() {
    var t=%TARGET%, cs=w.getComputedStyle(t);
    var result=document.createElement('pre');
    result.textContent='RESULT['+[before, cs.opacity, cs.filter, cs.transform, cs.position, cs.left, cs.top, cs.cursor,
      t.style.transition||'', (t.getAttribute('src')||'')].join('|')+']';
    document.body.appendChild(result);
  }, %WAIT%);
};
</script></body></html>)";

TEST(BrowserTest, EachEffectChangesWhatTheBrowserShows) {
  if (access(kChromium, X_OK) != 0) GTEST_SKIP() << kChromium << " is missing: install Debian's chromium package";
  testsupport::TempDir dir;
  dir.write("a.png", webtest::SolidPng(255, 0, 0));
  dir.write("b.png", webtest::SolidPng(0, 255, 0));
  dir.write("c.png", webtest::SolidPng(0, 0, 255));
  struct Case {
    int32_t kind;
    int options;
    const char* action;
    const char* target;
    int wait;
    // before|opacity|filter|transform|position|left|top|cursor|transition|src
    const char* expected;
  };
  const Case cases[] = {
      {2, 0, "w.transition(img,1);", "img", 800, "0.3\\|1\\|.*"},
      {3, 0, "w.transition(img,1);", "img", 800, "[^|]*\\|[^|]*\\|blur\\(0px\\)\\|.*"},
      {4, 0, "w.transition(glowbox,1);", "glowbox", 800, "[^|]*\\|[^|]*\\|drop-shadow\\(rgb\\(0, 136, 255\\) 0px 0px 5px\\)\\|.*"},
      {5, 0, "w.startshake(img);", "img", 300, "[^|]*\\|[^|]*\\|[^|]*\\|[^|]*\\|relative\\|(?!0px\\|0px).*"},
      {6, 0, "w.transition(img,1);", "img", 300, "[^|]*\\|[^|]*\\|[^|]*\\|matrix\\(.*"},
      {0x3000, 0, "", "img", 100, "([^|]*\\|){7}pointer\\|.*"},
      {0x10, 2, "w.slideshow(1);", "img", 100, "([^|]*\\|){8}opacity 1s, clip-path 1s\\|.*/b.png"},
  };
  for (const Case& c : cases) {
    std::string tag = "effect" + std::to_string(c.kind);
    WebPageRecord record(c.kind, {"a.png", "b.png", "c.png"}, (dir / (tag + ".htm")).string());
    record.desc.iOptions = c.options;
    ASSERT_EQ(ExportJavascript(record.desc), 1);
    std::string harness = kEffectHarness;
    for (auto [key, value] : {std::pair<std::string, std::string>{"%PAGE%", tag + ".htm"}, {"%ACTION%", c.action},
                              {"%TARGET%", c.target}, {"%WAIT%", std::to_string(c.wait)}})
      harness.replace(harness.find(key), key.size(), value);
    dir.write("harness-" + tag + ".htm", harness);
    BrowserRun run = RunChromium(dir, "harness-" + tag + ".htm", tag);
    ASSERT_TRUE(run.finished) << tag;
    std::smatch result;
    ASSERT_TRUE(std::regex_search(run.dom, result, std::regex(R"(<pre>RESULT\[([^\]]*)\])"))) << tag << "\n" << run.log;
    EXPECT_TRUE(std::regex_match(result[1].str(), std::regex(c.expected))) << tag << ": " << result[1];
    EXPECT_TRUE(ScriptErrors(run.log).empty()) << tag << ": " << ScriptErrors(run.log).front();
  }
}

}  // namespace
