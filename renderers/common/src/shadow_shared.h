// Pieces of the shadow passes shared by the source and composite files.
#pragma once

#include <cstdint>

#include "renderer_common/shadow_passes.h"

// The background of the shadow frames: the picture, or the flat colour (alpha 0 in variants
// that zero it).
void FillShadowBackground(const ShadowJob& job, uint32_t* frame);

// target = source faded towards the shadow colour by the share t.
void BlendShadowChannels(const ShadowJob& job, const uint32_t* source, uint32_t* target, size_t p, float t);
