// Strokes: screen-space walks along edge segments, hidden where the saved depth lies clearly in
// front, emitted as squares of points into one shared point batch that the kit draws as a list.
#pragma once

#include <cstdint>

#include "vq/vq_records.h"

inline constexpr int kStrokeBatchSize = 2000;

// The shared batch and its point primitive (a screen-position point list over the batch).
extern VQ_VERTEX StrokePointBatch[kStrokeBatchSize];
extern int StrokePointCount;
void ResetStrokePointPrimitive();
// Draws the batched points and empties the batch.
void FlushStrokeBatch();

// One stroke's inputs: the saved depth frame and its size.
struct StrokeTarget {
  const uint32_t* depth;
  int width, height;
};

void DrawStraightStroke(const StrokeTarget& t, const VQ_VERTEX& a, const VQ_VERTEX& b, int width, int style,
                        uint32_t colour);
// `samples` positions at t = 0, 1/n, 2/n ... displaced by the stroke noise.
void DrawWavyStroke(const StrokeTarget& t, const VQ_VERTEX& a, const VQ_VERTEX& b, int width, float samples,
                    int style, uint32_t colour);

// The integer line walk: the first position is valid after LineWalkBegin, LineWalkStep moves
// to the next one and answers 0 when the walk is over.
struct LineWalkState {
  int x, y;
  uint32_t z;
};
void LineWalkBegin(float ax, float ay, float az, float bx, float by, float bz);
int LineWalkStep();
const LineWalkState& LineWalkPosition();

// 1 above ymax, else 2 below ymin; plus 4 right of xmax, else 8 left of xmin.
int ClipOutcode(float x, float y, float xmin, float xmax, float ymin, float ymax);

// Smooth value noise on the integer lattice, about -1 to 1.
double StrokeNoise(float x, float y);

// Visible unless the centre depth is more than 4096 in front of z and every neighbour more
// than 2048 in front.
bool StrokePointVisible(uint32_t z, uint32_t centre, uint32_t right, uint32_t left, uint32_t up, uint32_t down);
