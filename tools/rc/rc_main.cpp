// lumora_rc [-I FOLDER]... SCRIPT OUTPUT.cpp [DEPFILE]: compiles a resource script into the C++ source of a
// resource library; the depfile lists the files the script reads, for the build.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "script_error.h"
#include "script_parser.h"
#include "table_writer.h"

namespace {

// Writes through a temporary file so a failed run leaves no half-written output behind.
bool WriteAtomically(const std::string& path, const std::string& content) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!(out << content) || !out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string DepfileEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> searchPath;
  while (argc >= 3 && std::string(argv[1]) == "-I") {
    searchPath.push_back(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: lumora_rc [-I FOLDER]... SCRIPT OUTPUT.cpp [DEPFILE]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read the script\n";
    return 1;
  }
  std::stringstream source;
  source << in.rdbuf();
  try {
    rc::ResourceScript script = rc::ParseScript(source.str(), argv[1], searchPath);
    std::ostringstream table;
    rc::WriteTable(script, table);
    if (!WriteAtomically(argv[2], table.str())) {
      std::cerr << argv[2] << ": cannot write the output\n";
      return 1;
    }
    if (argc == 4) {
      std::string deps = DepfileEscape(argv[2]) + ":";
      for (const std::string& file : script.dependencies) deps += " " + DepfileEscape(file);
      if (!WriteAtomically(argv[3], deps + "\n")) {
        std::cerr << argv[3] << ": cannot write the depfile\n";
        return 1;
      }
    }
  } catch (const rc::ScriptError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
