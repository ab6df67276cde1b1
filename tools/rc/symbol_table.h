// Names a script may use in numeric fields: window styles and virtual keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rc {

std::optional<uint32_t> SymbolValue(const std::string& name);

}  // namespace rc
