// Camera, transforms, lights, material and per-vertex lighting of the current context.
#pragma once

#include "vq/vq_records.h"

enum : int {
  VQ_WORLD = 1,
  VQ_VIEW = 2,
  VQ_PROJECTION = 4,
};

// Starts a frame: takes the camera (NULL keeps the previous one), builds view and projection,
// and clears colour (or puts the background picture) and depth.
int vqBeginScene(VQ_CAMERA* camera);
int vqSetTransform(int which, const float matrix[16]);
int vqGetTransform(int which, float matrix[16]);

int vqSetLight(int slot, const VQ_LIGHT* light);
int vqEnableLight(int slot);
int vqDisableLight(int slot);
int vqSetMaterial(const VQ_MATERIAL* material);
void vqSetAmbient(float red, float green, float blue);

// Projection with w = view z and depth 0 at near, 1 at far. near = far is refused with a
// message and leaves the identity.
void BuildProjectionMatrix(float nearZ, float farZ, float fov, float aspect, float out[16]);
// Left-handed view matrix; `direction` is normalised in place. On failure the output stays
// the identity and a message is written.
void BuildViewMatrix(const float eye[3], float direction[3], const float up[3], float out[16]);

// The identity with x negated.
void vqMirrorMatrix(float out[16]);

// Lighting of a lit primitive's work vertices (already transformed).
int vqLightVertices(const VQ_PRIMITIVE* primitive, VQ_WORKVERTEX* work);
void vqLightOneSource(const VQ_PRIMITIVE* primitive, VQ_WORKVERTEX* work, const VQ_LIGHT* light,
                      const VQ_MATERIAL* material);
