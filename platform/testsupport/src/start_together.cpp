#include "testsupport/start_together.h"

#include <unistd.h>

#include <fstream>

#include "testsupport/wait_until.h"

namespace testsupport {

namespace {

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

bool StartTogether::Arrive(const std::string& name) const {
  std::ofstream(base_ + ".ready." + name).flush();
  const std::string go = base_ + ".go";
  return WaitUntil([&] { return Exists(go); }, kWaitBound, "the go to start together");
}

bool StartTogether::Release(const std::vector<std::string>& names) const {
  for (const std::string& name : names) {
    const std::string ready = base_ + ".ready." + name;
    if (!WaitUntil([&] { return Exists(ready); }, kWaitBound, name + " to be ready")) return false;
  }
  std::ofstream(base_ + ".go").flush();
  return true;
}

}  // namespace testsupport
