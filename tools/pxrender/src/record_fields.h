// Scene-record fields by their member names, for command-line overrides.
#pragma once

#include <string>

#include "records/image_desc.h"

namespace pxrender {

// Sets the field `name` of `desc` from `value`: numbers (ints also 0x...), comma-separated
// lists for arrays, text for paths. false with `error` for an unknown name or a bad value.
bool SetField(ImageDesc& desc, const std::string& name, const std::string& value, std::string& error);
// The names known, one per line.
std::string FieldNames();

}  // namespace pxrender
