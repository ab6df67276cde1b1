// Copies between the scene record and its sub-records, and small helpers on the record.
#pragma once

#include "records/image_desc.h"

// Material fields into the scene: the texture path only while the texture switch is on
// (else the scene's texture path is emptied), the bump path only with `withBump`.
void SetSceneMaterial(ImageDesc* d, const MaterialRecord* m, int withBump);
// The scene's material fields, both paths included, with iSize 444.
void GetSceneMaterial(MaterialRecord* m, const SceneDesc* s);
void SetSceneLight(ImageDesc* d, const LightRecord* l);
void GetSceneLight(LightRecord* l, const ImageDesc* d);
// Copies the style into d's scene; returns d.
ImageDesc* SetSceneStyle(ImageDesc* d, const StyleRecord* s);
// Empties the flat image object's picture and mask paths of m_oImageDesc.
void ClearImageAndMaskPaths();
// Exchanges the lowest and the third byte: 0x00RRGGBB <-> 0x00BBGGRR.
int SwapRedBlue(int c);

// ModelKind of a model path (case-insensitive, first match wins).
int GetModelKind(const char* path);
void SetModelKindFromDesc(const ImageDesc* d);
// True when g_modelKind is neither the flat image object nor a text kind.
bool IsObjectModel();
