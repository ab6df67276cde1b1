// libFuzzer: a Lustre parameter file of any bytes is refused or gives descriptors whose texts
// end within their fields and map names that end within theirs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzzsupport/scratch_folder.h"
#include "fuzzsupport/text_checks.h"
#include "lustre_state.h"
#include "parameter_file.h"

using fuzzsupport::TrapUnlessEnded;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::WriteScratchFile("Lustre_par.ini", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string path = (fuzzsupport::ScratchFolder() / "Lustre_par.ini").string();
  if (!LoadParameterFile(path.c_str())) return 0;
  for (int s = 0; s < kLustreStyleCount; ++s) {
    for (int k = 0; k < kLustreSlotCount; ++k) {
      TrapUnlessEnded(g_parameterDescs[s][k].name);
      TrapUnlessEnded(g_parameterDescs[s][k].description);
    }
  }
  TrapUnlessEnded(g_bumpMapName);
  TrapUnlessEnded(g_chromeMapName);
  return 0;
}
