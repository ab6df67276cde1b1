// A resource script as the compiler reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// Numeric resource types, as FindResource names them.
enum ResourceType : uint16_t {
  kCursor = 1,
  kBitmap = 2,
  kIcon = 3,
  kMenu = 4,
  kDialog = 5,
  kString = 6,
  kAccelerator = 9,
};

struct StringResource {
  uint16_t id;
  std::string text;
};

// BITMAP, ICON and CURSOR: file contents as they go into the table.
struct FileResource {
  uint16_t type;
  uint16_t id;
  std::vector<uint8_t> bytes;
};

struct Accelerator {
  uint8_t flags;
  uint16_t key;
  uint16_t command;
};

struct AcceleratorTable {
  uint16_t id;
  std::vector<Accelerator> entries;
};

struct MenuItem {
  uint16_t flags;
  uint16_t id;
  std::string text;
};

struct Menu {
  uint16_t id;
  std::vector<MenuItem> items;  // pre-order, MF_END on the last item of each level
};

struct DialogControl {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
  std::string className;
  std::string text;
};

struct Dialog {
  uint16_t id = 0;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  bool hasFont = false;
  uint16_t pointSize = 0;
  std::string fontName;
  std::vector<DialogControl> controls;
};

struct ResourceScript {
  std::vector<StringResource> strings;
  std::vector<FileResource> files;
  std::vector<AcceleratorTable> accelerators;
  std::vector<Menu> menus;
  std::vector<Dialog> dialogs;
  std::vector<std::string> dependencies;  // files the script reads
};

}  // namespace rc
