// The rasteriser kit VQ: one include for the renderers.
#pragma once

#include "vq/hal.h"
#include "vq/vq_context.h"
#include "vq/vq_debug.h"
#include "vq/vq_fixed.h"
#include "vq/vq_math.h"
#include "vq/vq_primitive.h"
#include "vq/vq_records.h"
#include "vq/vq_scene.h"
#include "vq/vq_states.h"
#include "vq/vq_texture.h"
