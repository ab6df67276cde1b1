// Loading and atomically saving profile files, with a cache of parsed documents.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/types.h"
#include "profile/profile_document.h"

namespace platform {

// The document of `fileName` (a Windows-style path; a bare name is taken from the current
// folder). A missing or unreadable file reads as empty.
std::shared_ptr<const ProfileDocument> LoadProfile(const char* fileName);

// Loads, applies `edit` and, when it reports a change, writes the file through a temporary
// file and a rename. FALSE with the last error set when the file exists but cannot be read
// (it is then left alone) or cannot be written.
BOOL EditProfile(const char* fileName, const std::function<bool(ProfileDocument&)>& edit);

}  // namespace platform
