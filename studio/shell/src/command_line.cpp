/*
 * Joins the arguments after the program name into one line separated by spaces; a relative one
 * that stat finds gets startFolder in front, and one holding a space is then put in quotes.
 */
#include <sys/stat.h>

#include "shell/studio_main.h"

std::string BuildCommandLine(int argc, const char* const* argv, const std::string& startFolder) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    struct stat info;
    bool relative = !name.empty() && name[0] != '/' && name[0] != '\\' && name.find(':') == std::string::npos;
    if (relative && stat(name.c_str(), &info) == 0 && !startFolder.empty()) {
      std::string base = startFolder;
      if (base.back() != '/') base += '/';
      name = base + name;
    }
    if (name.find(' ') != std::string::npos) name = "\"" + name + "\"";
    if (!line.empty()) line += ' ';
    line += name;
  }
  return line;
}
