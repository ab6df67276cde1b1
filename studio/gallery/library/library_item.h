// What the makers of user library items share: the item's names, the files made on the way,
// and the thumbnail render.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/image_desc.h"

namespace library {

// The longest item file a dragged item's text carries.
inline constexpr size_t kDragTextLength = 51;

struct NewItem {
  int position = -1;  // -1 a new entry, else the entry replaced
  std::string name;   // what the user typed
  std::string file;   // relative to the program folder
  std::string icon;
  int number = 0;
  std::vector<std::string> made;  // other files made for the item, removed again on failure
  std::function<void()> restore;  // puts back what the maker changed in the scene
};

// The program folder's path of a relative one.
std::string Full(const std::string& relative);
// The base name of a path without its folder, extension and last "#" part; `fallback` when
// that leaves nothing.
std::string LibraryBase(const char* path, const char* fallback);
// Names the item "<base>#<n><ext>" by the formats (base, number, extension): n is free for
// both the file and the thumbnail, and the base is cut until the file fits the drag text.
void NameItem(NewItem* item, std::string base, const char* fileFormat, const char* fileExtension,
              const char* iconFormat, const char* iconExtension);
// Copies source to target unless the target exists; the copy counts as made.
bool CopyNew(const char* source, const char* target, NewItem* item);

// The working copy every thumbnail render starts from: 50 x 50, output rendered anew, frame 0.
std::unique_ptr<ImageDesc> ThumbnailCopy();

struct ThumbnailLook {
  const char* model;  // a format taking the program folder; null keeps the scene's model
  const char* background;
  float distance;
};
// Renders the copy with the look as a 256-colour GIF thumbnail at `icon`.
void RenderThumbnail(ImageDesc* copy, const ThumbnailLook& look, int flags, const std::string& icon);

// The makers of the Project and Object pages.
bool AddProject(NewItem* item);
bool AddObject(NewItem* item);

}  // namespace library
