// The files a panel view program and its Xvfb test share: the log of every WM_COMMAND the
// panels send to the stand-in main window ("wParam lParam" in hex, a line each), and a text
// the view publishes whole (written aside, then renamed) whenever it changes.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

struct LoggedCommand {
  unsigned long wParam, lParam;
};

inline void WriteLoggedCommand(FILE* log, unsigned long wParam, unsigned long lParam) {
  std::fprintf(log, "%lx %lx\n", wParam, lParam);
  std::fflush(log);
}

inline std::vector<LoggedCommand> ReadCommandLog(const std::string& path) {
  std::vector<LoggedCommand> out;
  std::ifstream in(path);
  for (unsigned long w, l; in >> std::hex >> w >> l;) out.push_back({w, l});
  return out;
}

inline void PublishText(const std::string& path, const std::string& text) {
  std::ofstream(path + ".part") << text << "\n";
  std::rename((path + ".part").c_str(), path.c_str());
}

// The first word of the published text; empty before the view published it.
inline std::string ReadPublishedText(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  in >> text;
  return text;
}
