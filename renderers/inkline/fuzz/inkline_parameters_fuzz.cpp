// libFuzzer: an Inkline parameter file of any bytes is refused or gives tables whose counts
// stay within their arrays and whose texts end within their fields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzzsupport/scratch_folder.h"
#include "fuzzsupport/text_checks.h"
#include "parameter_file.h"

using fuzzsupport::TrapUnlessEnded;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::WriteScratchFile("Inkline_par.ini", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string path = (fuzzsupport::ScratchFolder() / "Inkline_par.ini").string();
  if (!LoadParameterFile(path.c_str())) return 0;
  for (int s = 0; s < kInklineStyleCount; ++s) {
    const PX_STYLEDESC& style = g_tables.styles[s];
    if (style.parameterCount < 0 || style.parameterCount > kParametersPerStyle) __builtin_trap();
    TrapUnlessEnded(style.name);
    TrapUnlessEnded(g_tables.sectionNames[s]);
    for (int p = 0; p < style.parameterCount; ++p) {
      TrapUnlessEnded(g_tables.parameters[s][p].name);
      TrapUnlessEnded(g_tables.parameters[s][p].description);
    }
  }
  for (const PX_PARAMETERDESC& common : g_tables.commonParameters) {
    TrapUnlessEnded(common.name);
    TrapUnlessEnded(common.description);
  }
  for (const VocabularyEntry& entry : g_tables.ParameterVocabulary) TrapUnlessEnded(entry.name);
  for (const auto& name : g_tables.textureNames) TrapUnlessEnded(name);
  return 0;
}
