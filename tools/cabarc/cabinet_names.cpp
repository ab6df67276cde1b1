/*
 * Accepts a name like "a..b", since only whole dot names and separators fail.
 */
#include "cabinet_names.h"

namespace cabarc {

bool IsFlatMemberName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:") == std::string::npos;
}

}  // namespace cabarc
