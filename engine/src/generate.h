// GenerateImage2: the order of decisions of one call.
#pragma once

#include "records/image_desc.h"

namespace engine {

int Generate(ImageDesc* desc);

}  // namespace engine
