// Writes every kind of web page, with the three pictures a.png, b.png and c.png, into a folder
// for the DevTools browser check: kind<N>.htm per kind, and kind32r.htm for the slideshow that
// runs random transitions.
#include <cstdio>
#include <fstream>
#include <string>

#include "../solid_png.h"
#include "../web_page_record.h"
#include "webexport/export_javascript.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: export_test_pages FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const struct {
    const char* name;
    uint8_t r, g, b;
  } pictures[] = {{"a.png", 255, 0, 0}, {"b.png", 0, 255, 0}, {"c.png", 0, 0, 255}};
  for (const auto& p : pictures) {
    std::ofstream out(folder + "/" + p.name, std::ios::binary);
    out << webtest::SolidPng(p.r, p.g, p.b);
    if (!out) return 1;
  }
  const struct {
    int kind;
    int options;
    const char* tag;
  } pages[] = {{1, 0, ""},     {2, 0, ""},     {3, 0, ""},      {4, 0, ""},      {5, 0, ""},
               {6, 0, ""},     {0x10, 0, ""},  {0x20, 1, ""},   {0x20, 3, "r"},  {0x100, 0, ""},
               {0x200, 0, ""}, {0x1000, 0, ""}, {0x2000, 0, ""}, {0x3000, 0, ""}};
  for (const auto& page : pages) {
    const std::string path = folder + "/kind" + std::to_string(page.kind) + page.tag + ".htm";
    WebPageRecord record(page.kind, {"a.png", "b.png", "c.png"}, path);
    record.desc.iOptions = page.options;
    record.desc.fDelay = 0.5f;
    if (ExportJavascript(record.desc) != 1) {
      std::fprintf(stderr, "kind %#x was not written\n", page.kind);
      return 1;
    }
  }
  return 0;
}
