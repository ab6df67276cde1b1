// libFuzzer: profile (.ini) text of any bytes parses, writes back byte for byte, and takes
// edits of the sections and keys it holds; the edited text parses to what was set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "profile/profile_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::ProfileDocument document = platform::ProfileDocument::Parse(text);
  if (document.Serialize() != text) __builtin_trap();
  for (const std::string& section : document.SectionNames()) {
    if (!document.HasSection(section)) __builtin_trap();
    for (const std::string& key : document.Keys(section)) document.FindEntry(section, key);
    document.SectionLines(section);
  }
  const std::vector<std::string> sections = document.SectionNames();
  if (!sections.empty()) {
    const std::string& first = sections.front();
    const std::vector<std::string> keys = document.Keys(first);
    if (!keys.empty()) {
      document.SetValue(first, keys.front(), "changed");
      document.DeleteKey(first, keys.back());
    }
    document.ReplaceSection(first, {"a=1", "b"});
    if (sections.size() > 1) document.DeleteSection(sections.back());
  }
  // Set last, so that no other edit touches it, whatever the input's sections are called.
  document.SetValue("Fuzz Section", "Key", "value=1");
  platform::ProfileDocument again = platform::ProfileDocument::Parse(document.Serialize());
  const platform::ProfileLine* entry = again.FindEntry("Fuzz Section", "Key");
  if (!entry || entry->value != "value=1") __builtin_trap();
  return 0;
}
