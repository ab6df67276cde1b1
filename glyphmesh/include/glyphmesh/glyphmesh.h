// glyphmesh: bevelled 3D meshes for one line of TrueType text.
#pragma once

#include "platform/types.h"

struct TextMeshRequest;

#define GLYPHMESH_EXPORT __attribute__((visibility("default")))

PLATFORM_BEGIN_C
// Fills the output slots of a request of kind TEXTMESH_KIND_MESH. Returns 16 (and touches
// nothing) for another kind, else 1, also for an empty text.
GLYPHMESH_EXPORT int GlyphmeshGenerate(TextMeshRequest* request);
// The most recent failure since the library was loaded; a success does not reset it.
GLYPHMESH_EXPORT int GlyphmeshGetLastError(void);
PLATFORM_END_C

// Last-error code for a character whose cap could not be triangulated (an internal
// inconsistency); the character is left out of the result.
#define TEXTMESH_ERR_TRIANGULATION 32
// Last-error code for a request whose depth or bevel width is not a finite number; no
// character is built.
#define TEXTMESH_ERR_SETTINGS 64
