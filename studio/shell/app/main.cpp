// Q7LStudio: the studio program.
#include <unistd.h>

#include <string>

#include "platform/modules.h"
#include "platform/windowing.h"
#include "shell/studio_main.h"

int main(int argc, char** argv) {
  char cwd[4096];
  std::string start = getcwd(cwd, sizeof cwd) ? cwd : "";
  std::string line = BuildCommandLine(argc, argv, start);
  return StudioMain(GetModuleHandle(nullptr), line.c_str(), SW_SHOWNORMAL);
}
