// Descriptor hand-out and scene take-over shared by both plug-ins.
#pragma once

#include "renderer_common/px_records.h"

// Copies `own` over `desc` when the caller's size field is sizeof(PX_RENDERERDESC); otherwise
// reports "Invalid PX_RENDERERDESC size : %d (require %d)" and leaves `desc` alone. 1 or 0.
int CopyRendererDesc(PX_RENDERERDESC* desc, const PX_RENDERERDESC& own);

// Per-primitive affine transforms of the last scene taken over: the first 15 floats of each.
extern float PrimitiveMatrixTable[kPxMaxPrimitives][16];

// Takes over the scene's primitive matrices. A scene of more primitives than the table holds
// is refused with a message, as is a missing matrix array; 1 taken over, 0 refused.
int TakeOverPrimitiveMatrices(const PX_SCENE* scene);
