// What the studio asks of a model file without rendering it: its animation's frame count
// and its animation types.
#pragma once

namespace engine {

// Engine frames N of the file's animation; 0 for a still, missing or unreadable file.
int FileFrameCount(const char* path);
// True when a .scx file carries animation type 1, 2 or 3; false for other files and types.
bool FileHasAnimationType(const char* path, int type);

}  // namespace engine
