// Image names as they enter a page. Plain names (letters, digits, blanks and the usual file
// name punctuation) come out unchanged; characters that would end the surrounding attribute
// or script string are escaped.
#pragma once

#include <string>
#include <string_view>

namespace webexport {

// The text that names an image in the page: the name itself.
std::string_view ImageUrl(std::string_view name);

// For a double-quoted HTML attribute: & " < > become character references.
std::string AttributeText(std::string_view text);

// For a single-quoted JavaScript string inside a double-quoted HTML attribute.
std::string ScriptStringInAttribute(std::string_view text);

}  // namespace webexport
