// scxc: compiles a .scx text source into a .scx scene file, or into a .3ds file.
//   scxc <source> <output.scx>
//   scxc --3ds <source> <output.3ds>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "export_3ds.h"
#include "scx_format.h"
#include "scx_source.h"

namespace {

bool WriteScxFile(const engine::Model& model, const std::string& temporary) {
  const std::vector<uint8_t> bytes = engine::WriteScx(model);
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const bool as3ds = argc == 4 && std::string(argv[1]) == "--3ds";
  if (argc != 3 && !as3ds) {
    std::fprintf(stderr, "usage: scxc [--3ds] <source> <output>\n");
    return 2;
  }
  const char* source = argv[as3ds ? 2 : 1];
  const std::string output = argv[as3ds ? 3 : 2];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", source);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  engine::Model model;
  std::string error;
  if (!scxc::CompileScxSource(text.str(), source, model, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Written beside the target and renamed, so that a failed run leaves no half file.
  const std::string temporary = output + ".writing";
  const bool written = as3ds ? scxc::Export3ds(model, temporary, error) : WriteScxFile(model, temporary);
  if (!written || std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "%s: cannot be written%s%s\n", output.c_str(), error.empty() ? "" : ": ", error.c_str());
    return 1;
  }
  return 0;
}
