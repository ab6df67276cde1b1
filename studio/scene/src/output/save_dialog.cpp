// Whether the save dialog of an output asks before replacing the chosen file.
#include "../files/dialog_support.h"
#include "scene/export_choices.h"
#include "scene/save_output.h"
#include "scene/output.h"
#include "scene/scene_globals.h"

bool SaveDialogAsksOverwrite(int saveKind, const char* filter) {
  if (saveKind != SAVE_FRAMES) return true;
  // Only a numbered series leaves the question to the series check; a single frame or an
  // animated GIF is written at the chosen name.
  const int range = m_oImageDesc.oOutputDesc.iFrameRange;
  bool series = g_exportFrameChoice != FRAMES_CURRENT && (range & 0xffff) != ((range >> 16) & 0xffff) &&
                !FilterContains(filter, "*.gif");
  return !series;
}
