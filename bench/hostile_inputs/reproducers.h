// The crafted inputs of the hostile-input bench, each generated in memory or in a temporary
// folder and handed to the public interface that once mishandled it.
#pragma once

#include <string>
#include <vector>

namespace hostile {

struct Reproducer {
  const char* name;
  const char* input;  // what is fed in, for the report
  void (*run)(const std::string& folder);
};

const std::vector<Reproducer>& Reproducers();

}  // namespace hostile
