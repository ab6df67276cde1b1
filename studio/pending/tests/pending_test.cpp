// What later parts still have to build: each pending body logs its name and arguments once
// and answers its neutral value. The test prints the list that is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <string>

#include "effects/ad_effect.h"
#include "pending/pending.h"
#include "support/debug_capture.h"

namespace {

// "pending <name>(" lines seen while `call` runs.
template <typename Call>
std::vector<std::string> Traces(Call call) {
  DebugCapture debug;
  call();
  return debug.LinesStarting("pending ");
}

TEST(Pending, EachCallLogsItsNameAndArgumentsAndFails) {
  int result = -1;
  auto lines = Traces([&] { result = IsBackgroundImageFound(); });
  EXPECT_EQ(lines, std::vector<std::string>{"pending IsBackgroundImageFound()"});
  EXPECT_EQ(result, 0);
}

TEST(Pending, PrintsWhatIsLeft) {
  std::set<std::string> left;
  std::regex body(R"(^(?:[\w:*&<> ]+?[ *&])?([A-Z]\w*(?:::\w+)?)\([^;]*\)\s*(?:const\s*)?\{)");
  std::regex family(R"(^PENDING_\w+\((\w+)(?:, (\w+))?\))");
  for (const auto& file : std::filesystem::directory_iterator(std::string(LUMORA_SOURCE_DIR) + "/studio/pending/src")) {
    std::ifstream in(file.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, family)) left.insert(m[2].matched ? m[1].str() + "::" + m[2].str() : m[1].str());
      else if (std::regex_search(line, m, body)) left.insert(m[1].str());
    }
  }
  EXPECT_FALSE(left.empty());
  std::cout << left.size() << " functions still pending:\n";
  for (const std::string& name : left) std::cout << "  " << name << "\n";
}

}  // namespace
