// The light and image-processing ParameterId family: ids up to 0x51e are the light page's.
#include "shell/command_families.h"
#include "shell/light_commands.h"

int LightImageCommand(CMainFrame* frame, int id, LPARAM value) {
  if (!frame) return 1;
  return id <= 0x1000051e ? LightCommand(frame, id, value) : ImageProcCommand(frame, id, value);
}
