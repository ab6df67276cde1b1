// One gallery item: its name, its file, its thumbnail and a free text.
#pragma once

#include <string>

class CGalleryEntry {
 public:
  CGalleryEntry() = default;
  CGalleryEntry(std::string desc, std::string file, std::string icon, std::string userData);
  virtual ~CGalleryEntry() = default;

  std::string desc;       // name shown in the browser
  std::string file;       // item file, relative to the program folder
  std::string icon;       // thumbnail image, relative to the program folder
  std::string user_data;  // free text kept with the item
};
