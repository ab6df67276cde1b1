// The ranged number behind every numeric edit, spin pair and slider of the panels.
#pragma once

#include "platform/windowing.h"

struct RangedValue {
  int step;
  int max;
  int min;
  int value;
};
static_assert(sizeof(RangedValue) == 16, "four signed 32-bit ints: step, max, min, value");

// Stores the limits and the value clamped into [min, max]. Returns 1.
int SetRangedValue(RangedValue* rv, int step, int max, int min, int value);
// Clamps *value into rv's range, showing the bound in `edit` when it had to; rv.value = *value.
void ClampEditValue(int* value, RangedValue* rv, HWND edit);
// Direction 1 adds a step (capped at max), 2 subtracts one (floored at min), other directions
// change nothing; the edit then shows the value. Returns 1.
int StepEditValue(HWND* edit, RangedValue* rv, int direction);
// Writes `value` into the edit in decimal.
void ShowEditValue(HWND edit, int value);
