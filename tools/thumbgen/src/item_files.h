// The item files of the record pages, made from manifest recipes: materials (.mtl), lights
// (.lit), effect styles (through the engine's GetStyleInfo2) and projects (.vpj).
#pragma once

#include <string>

#include "manifest.h"
#include "records/image_desc.h"

namespace thumbgen {

// Throw std::runtime_error (naming the manifest line) on a bad recipe or a failed write.
void WriteMaterialItem(const Item& item);
void WriteLightItem(const Item& item);
void WriteStyleItem(const Item& item);
// Needs the engine; the files the project names must exist already.
void WriteProjectItem(const Item& item);

// The whole file; throws when it cannot be written. `path` is relative to the program folder.
void WriteFileBytes(const std::string& path, const void* bytes, size_t size);
bool FileExists(const std::string& path);

// The live scene record reset for a new render: studio defaults, no output request.
ImageDesc& FreshScene();
// The scene's style set to `code` with every entry at its default; false for an unknown code.
bool SetStyle(ImageDesc& d, EffectCode code);

}  // namespace thumbgen
