#include "testsupport/program_output.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

std::string ProgramOutput(const std::vector<std::string>& args, ChildOptions options, int* code,
                          std::chrono::milliseconds bound) {
  std::string file = (std::filesystem::temp_directory_path() / "lumora-output-XXXXXX").string();
  int fd = mkstemp(file.data());
  if (fd < 0) {
    if (code) *code = -1;
    return "";
  }
  close(fd);
  options.out = file;
  int result = RunProgram(args, options, bound);
  if (code) *code = result;
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(file);
  return text;
}

}  // namespace testsupport
