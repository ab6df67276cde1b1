// Doubles of the engine, the page sync and the main window's side of the style functions.
#pragma once

#include <string>
#include <vector>

#include "records/style_record.h"

namespace fx {

struct Host {
  int selectedEntry = 0;
  int galleryItems = 6;
  std::string chosenFile;  // empty: the dialog is cancelled
  std::vector<std::string> previews;
  std::vector<std::string> bumpImages;
  int refusedMessages = 0;
  std::vector<std::pair<int, int>> pageSyncs;
  std::vector<int> styleInfoCodes;
};
Host& host();
void ResetHost();

// The fake engine: entry k ranges over [Low(k), High(k)] as floats, default Default(k).
constexpr int kEntries = 8;
float Low(int k);
float High(int k);
int32_t Default(int k);
// Codes the fake engine refuses.
constexpr EffectCode kRefusedCode = 0x30000;

}  // namespace fx
