#pragma once

#include "panels/number_edit.h"

// Removes a destroyed box's node.
void ForgetNumberEdit(NumberEditNode* node);
