#include "output_crop.h"

#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

void SetOutputCrop(ImageDesc* d) {
  RECT crop = {};
  if (g_pMainFrame) {
    // A fitted custom size shows the image scaled: its band maps back by the custom scale.
    if (g_pMainFrame->zoom == 1.0f && g_customSizeMode) GetScaledCropRect(&crop, &g_pMainFrame->cropBand, g_customZoom);
    else g_pMainFrame->GetCropRect(&crop);
  }
  int32_t* out = d->oOutputDesc.aiCrop;
  out[0] = crop.left;
  out[1] = crop.top;
  out[2] = crop.right;
  out[3] = crop.bottom;
}
