// Angles turned by a drag: the record holds whole degrees 0..359 after every step, while
// the drag keeps the fractions, so that slow motion still adds up.
#pragma once

struct DragAngle {
  float exact = 0;
  float stored = 0;
  bool valid = false;

  // The new whole-degree value after `delta` degrees on `current`. A current value other
  // than the one stored last (a new drag, an undo) restarts from it.
  float Turn(float current, float delta);
};

// Forgets the fractions of every angle: the next drag starts from whole degrees.
void ResetDragAngles();
DragAngle& ObjectRotationAngle(int axis);
DragAngle& LightAngle(int light, int which);
