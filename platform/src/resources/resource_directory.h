// Finding resources in the directory a module exports.
#pragma once

#include "platform/resources.h"

namespace platform::resources {

// The numeric id a resource name stands for: MAKEINTRESOURCE(id) or "#id"; false otherwise.
bool ResourceNumber(LPCSTR name, WORD& id);

// The entry of `type` and `id` in the module's directory, or NULL with the last error set
// (ERROR_RESOURCE_DATA_NOT_FOUND: no directory; _TYPE_NOT_FOUND; _NAME_NOT_FOUND).
const LUMORA_RESOURCE_ENTRY* FindEntry(HMODULE module, WORD type, WORD id);
const LUMORA_RESOURCE_ENTRY* FindEntry(HMODULE module, WORD type, LPCSTR name);

}  // namespace platform::resources
