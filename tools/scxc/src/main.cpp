// scxc: compiles a .scx text source into a .scx scene file.
//   scxc <source> <output.scx>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "scx_format.h"
#include "scx_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: scxc <source> <output.scx>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  engine::Model model;
  std::string error;
  if (!scxc::CompileScxSource(text.str(), argv[1], model, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = engine::WriteScx(model);
  const std::string temporary = std::string(argv[2]) + ".writing";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out || std::rename(temporary.c_str(), argv[2]) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
