#include "page_request.h"

#include <algorithm>
#include <cstring>

#include "html_text.h"

namespace webexport {

const std::string& PageRequest::name(size_t i) const {
  static const std::string none;
  return i < names.size() ? names[i] : none;
}

PageRequest ReadPageRequest(const _WEBPAGEDESC& desc) {
  PageRequest request{desc, {}};
  int count = std::clamp(desc.iImageCount, 0, _WEBPAGEDESC::kMaxImages);
  for (int i = 0; i < count; ++i) {
    const Ptr32<char>& slot = desc.pszImageName[i];
    const char* text = slot.get();
    // A name is read only within its registered block, terminated or not.
    size_t length = text ? strnlen(text, slot.size()) : 0;
    request.names.emplace_back(ImageUrl(std::string_view(text ? text : "", length)));
  }
  return request;
}

}  // namespace webexport
