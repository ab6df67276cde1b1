#include "panels/scroll_place.h"

void PlaceScrollValue(CContent& panel, int child, int min, int max, int step, int value) {
  int current = 0;
  panel.SetChildScrollRange(child, min, max, step);
  panel.GetChildScrollValue(child, &current);
  // An unchanged value would leave the thumb at its old place; pass through another one.
  if (current == value && min != max) panel.SetChildScrollValue(child, value == min ? max : min);
  panel.SetChildScrollValue(child, value);
}
