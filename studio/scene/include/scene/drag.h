// Dragging in the preview: mouse steps turned into object and light values on the drag copy
// g_dragDesc, which the view renders after every step and commits at the release.
#pragma once

#include "records/image_desc.h"

// The object panel's transform flags byte: bit 0 move, bit 1 rotate, bit 2 scale; bits 4,
// 5 and 6 select axis 0, 1 and 2.
extern int g_objectDragMode;

enum : int {
  DRAG_MOVE = 0x1,
  DRAG_ROTATE = 0x2,
  DRAG_SCALE = 0x4,
  DRAG_AXIS_0 = 0x10,
};

// g_dragDesc := m_oImageDesc at the first move of a drag; a new drag starts its angles
// from whole degrees.
void CopyDescForDrag();
// One mouse step on the object of g_dragDesc (dx, dy already scaled for moving).
void DragObject(int flags, int dx, int dy);
// One mouse step on light `light` (0..3) of g_currentLight and of d.
void RotateLightByDrag(int light, ImageDesc* d, int dx, int dy);

// The screen angle (radians) of an axis whose end lies (u, v) from the origin, v upwards.
float AxisAngle(float u, float v);
