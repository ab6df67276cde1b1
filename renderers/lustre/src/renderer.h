// The renderer's life: start, close, descriptors and the scene take-over.
#pragma once

#include "renderer_common/px_records.h"

int InitRenderer(int ignored, int width, int imageFormat);
void CloseRenderer();
// vqInitRenderer at the image size; on failure the kit is closed. 1 or 0.
int StartKit();
int GetRendererDesc(PX_RENDERERDESC* desc);
int GetStyleDesc(int style, PX_STYLEDESC* desc);
int GetParameterDesc(int style, int slot, PX_PARAMETERDESC* desc);
int LoadScene(PX_SCENE* scene);
