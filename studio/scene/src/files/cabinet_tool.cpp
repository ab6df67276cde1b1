#include "cabinet_tool.h"

#include <vector>

#include "platform/process.h"

namespace {
constexpr int kLooks = 10;
constexpr DWORD kLookInterval = 500;
constexpr char kTool[] = ".\\cabarc.exe";
}  // namespace

bool RunCabinetTool(std::initializer_list<const char*> arguments) {
  std::vector<const char*> argv{"cabarc.exe"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  argv.push_back(nullptr);
  DWORD id = PlatformStartProcess(kTool, argv.data());
  if (!id) return false;
  for (int look = 0; look < kLooks; ++look) {
    DWORD code = PlatformWaitProcess(id, kLookInterval);
    if (code != STILL_ACTIVE) return code == 0;
  }
  PlatformEndProcess(id);
  return false;
}
