// riLoadScene and riRenderScene.
#pragma once

#include "renderer_common/px_records.h"

int LoadScene(PX_SCENE* scene);
int RenderScene(PX_SCENE* scene);
