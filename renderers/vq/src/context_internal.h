// The current context, shared by the kit's source files.
#pragma once

#include "vq/vq_context.h"

namespace vq {

VQ_CONTEXT*& CurrentContext();

}  // namespace vq
