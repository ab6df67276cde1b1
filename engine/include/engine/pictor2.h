// The image engine Pictor2: the functions the studio calls, with what the studio relies on.
//
// All calls come from the studio's UI thread. Results are int; 0 is failure where a caller
// tests it. The engine never owns an ImageDesc or the buffers its slots name, and keeps no
// pointer into them across calls. Paths are Windows-style, relative to the program folder
// (the current directory).
#pragma once

#include "platform/types.h"
#include "records/image_desc.h"

PLATFORM_BEGIN_C

// Once, from the main frame's constructor: reads the engine settings and loads the renderer
// plug-ins and the text mesh builder. 0 when any of them fails; the studio reports it and
// goes on, and the engine renders what it can.
int Pictor2Initialize(void);

// Once at exit, after the settings are written: closes the plug-ins and frees the caches.
int Pictor2Shutdown(void);

// Renders the record into pOutBuffer (iWidth x iHeight BGRA, the content at iOffsetX,
// iOffsetY sized iRenderWidth x iRenderHeight); with RENDER_OUTPUT_PREVIEW also the output
// version into pOutBuffer2. Writes the output file, frame range or scene that oOutputDesc
// asks for; with oTextMesh.kind 1 rebuilds the text model into oTextMesh.modelPath. Writes
// back aiAxisPoints, iEngineFrame and oOutputDesc.iOutputBytes.
// With RENDER_LOAD it instead loads the file named in szModelPath (project, scene,
// material, light) into the record, keeping the record's live pointer slots; the result
// is then tested: 0 = load failed, the record unchanged.
int GenerateImage2(ImageDesc* desc);

// Fills desc->oSceneDesc.oStyle with the style of `code`: count, descriptors, defaults,
// ranges. mode is 0 or 1. 0 when the renderer or style is unknown.
int GetStyleInfo2(EffectCode code, ImageDesc* desc, int mode);

// Engine frames of an animated scene file; 0 for none or an unreadable file. The studio
// counts templates as frames / 3 and enables animation for a result above 0.
int GetFrameCount2(const char* path);

// Non-zero when the file carries animation type `type`: 1 the start value applies,
// 2 it animates the lights, 3 colour text that takes no material.
int HasAnimationTypeCntFile(const char* path, int type);

// After a text-animation change: non-zero when the live model has a deformation lattice;
// the studio takes it as its start-frame flag.
int HasFFDRoot(void);

// Non-zero when the model file can be used.
int IsValidModel(const char* path);

// Makes `path` the live model's name before the studio stores it in the user library.
// The result is not read.
int SetCurrentModel(const char* path);

// When a text object is stored: 1 when the live text model carries a studio material,
// which the studio passes on as the apply flag of its material apply.
int FontivaSetMaterial(void);

// Fills the material of the live model's first primitive into the record (colour,
// specular, gloss, opacity, texture, bump and opacity-map paths); 0 without a live model.
int GetFirstPrimitiveMaterial(MaterialRecord* material);

// Drops the loaded model data (new project, exit).
int CleanOriginalData(void);

// Renders the record (the studio's drag copy) for the preview window during a drag.
// Returns the bits per pixel of the buffer it filled.
int PT2Drag(ImageDesc* desc, HWND window);

// At the end of a drag, before the normal render: frees the drag renderer's state.
int ReleaseDirectXRender(void);

PLATFORM_END_C
