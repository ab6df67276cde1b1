// The crafted inputs of the hostile-input bench, each generated in memory or in a temporary
// folder and handed to the public interface that once mishandled it.
#pragma once

#include <string>
#include <vector>

namespace hostile {

// Started by a reproducer once its input is ready, so that only the reader is timed.
class Watch {
 public:
  void Start();
  double WallSeconds() const;
  double CpuSeconds() const;

 private:
  double wall_ = 0, cpu_ = 0;
};

struct Reproducer {
  const char* name;
  const char* input;  // what is fed in, for the report
  void (*run)(const std::string& folder, Watch& watch);
};

const std::vector<Reproducer>& Reproducers();

}  // namespace hostile
