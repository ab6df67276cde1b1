// Project files (.vpj): the scene record on disk, and packed projects (.vpp), cabinets of a
// project file with every file it names.
#pragma once

#include "records/image_desc.h"

// Writes m_oImageDesc as a project file through a checked temporary file; 0 after message
// 5191, with the old file and g_savedDesc kept. Library mode names the model and background
// picture by the numbers under which the caller stored them.
int WriteProjectFile(const char* path, int libraryMode, int modelNumber, int backgroundNumber);
// 1 when a save would write other bytes than the last one did (pointer slots and what the
// engine writes left out).
int IsProjectModified();
// A frame background (which lives in a folder emptied at every start) is copied into
// ".\Project\Usr" and named there; 1 when it was.
int MoveFrameBackgroundToProject(ImageDesc* d);
// Every file path of d names the file in `folder` (ending with a backslash); 0 when one
// would not fit its field, with d unchanged.
int RewritePathsToFolder(ImageDesc* d, const char* folder);

// 1 when the cabinet reached the target folder, else 0 after a message; nothing is left
// at the target then.
int PackProject(const char* targetPath);
// Unpacks into ".\Project\Custom\<base>\" (base: the packed file's base name) with the
// project as <base>.vpj; 1 when it was found, else 0 after a message.
int UnpackProject(const char* packedPath);
