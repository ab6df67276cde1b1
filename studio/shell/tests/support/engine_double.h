// A stand-in engine for the shell's tests that do not look at pictures: it records what it
// was asked and answers as configured. Tests of the preview link the real engine.
#pragma once

#include <string>
#include <vector>

namespace engine_double {

// The result Pictor2Initialize gives (1 unless a test changes it).
extern int g_initializeResult;
// Names of the engine calls, in order.
std::vector<std::string>& Calls();
// The render flags and text request kind of each GenerateImage2, as the engine saw them.
struct Render {
  int flags;
  int textKind;
  int materialTarget;
};
std::vector<Render>& Renders();

}  // namespace engine_double
