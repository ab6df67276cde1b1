// The output's crop rectangle, in image pixels, from the main view.
#pragma once

#include "records/image_desc.h"

void SetOutputCrop(ImageDesc* d);
