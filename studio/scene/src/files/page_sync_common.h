// Shared pieces of the page sync.
#pragma once

#include <cstdint>

namespace page_sync {

inline int Trunc(float x) { return static_cast<int>(x); }
inline int Low16(int32_t v) { return v & 0xffff; }
inline int High16(int32_t v) { return (v >> 16) & 0xffff; }

// "%s\%s" of the program folder and the file of the page's selected gallery item; false
// when the page has no gallery, browser or selected item.
bool SelectedItemFile(int page, char* out, int size);

// Per-page state of the effect page sync (pages 5 and its part of ApplyDescToPages).
void SyncEffectPage(int detail);
void SyncTextPage();

}  // namespace page_sync
