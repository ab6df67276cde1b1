/*
 * Keeps a number inside the bounds of its RangedValue and shows it as decimal text in an edit box.
 */
#include "panels/ranged_value.h"

#include <cstdio>

void ShowEditValue(HWND edit, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetWindowText(edit, text);
}

int SetRangedValue(RangedValue* rv, int step, int max, int min, int value) {
  rv->step = step;
  rv->max = max;
  rv->min = min;
  // The upper bound is tested first, so it wins if min is ever larger than max.
  rv->value = value > max ? max : value < min ? min : value;
  return 1;
}

// The box is rewritten only when the value was out of range; text within range stays as typed.
void ClampEditValue(int* value, RangedValue* rv, HWND edit) {
  if (*value > rv->max) {
    *value = rv->max;
    ShowEditValue(edit, *value);
  } else if (*value < rv->min) {
    *value = rv->min;
    ShowEditValue(edit, *value);
  }
  rv->value = *value;
}

int StepEditValue(HWND* edit, RangedValue* rv, int direction) {
  // In 64 bits so that a step near the int limits cannot wrap past the bound.
  long long value = rv->value;
  if (direction == 1) {
    value += rv->step;
    // A partial step lands on the bound: 98 plus 5 with a maximum of 100 gives 100.
    if (value > rv->max) value = rv->max;
  } else if (direction == 2) {
    value -= rv->step;
    if (value < rv->min) value = rv->min;
  }
  rv->value = static_cast<int>(value);
  ShowEditValue(*edit, rv->value);
  return 1;
}
