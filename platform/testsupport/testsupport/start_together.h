// Child processes of one test that must begin their work at the same moment, so that what they
// do interleaves: each announces itself and waits for the go; the test gives the go once every
// child has announced. Files below `base` carry the signals.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

class StartTogether {
 public:
  explicit StartTogether(std::string base) : base_(std::move(base)) {}

  // In a child: announces `name` and waits for the go (the child's test fails past the bound).
  bool Arrive(const std::string& name) const;
  // In the test: waits until every child named has announced itself, then gives the go.
  bool Release(const std::vector<std::string>& names) const;

 private:
  std::string base_;
};

}  // namespace testsupport
