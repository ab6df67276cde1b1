// Rendering the scene through the engine and showing it in the preview; the thumbnails, the
// object-animation preview, fitting large images into the 256 x 256 preview and the
// bookkeeping that tells the output code whether the last render can be reused.
#pragma once

#include "platform/gdi.h"
#include "records/image_desc.h"

extern int g_renderValid;  // pOutBuffer holds a render of the live scene
extern int g_customWidth, g_customHeight;   // real size of the content while fitted
extern int g_customCanvas;                  // side of the square canvas while fitted
extern int g_customOffsetX, g_customOffsetY;
extern float g_customZoom;                  // 256 / the larger side
extern float g_bgAspect;
extern int g_colourAnimation;  // the text model animates its colours
extern int g_framesFromModel;  // the player's frames come from the model

void RenderAndShow(int pushUndo);
void RefreshView(int pushUndo);
int RenderPreview(int quick);
void RenderDesc(const ImageDesc* d);
void QuickPreview();
void SetFullRender(int on);
void RenderOrShowBackground(int pushUndo);
void ShowBackgroundOnly(ImageDesc* d);
int LoadBackgroundImage(ImageDesc* d);
void RenderPageThumbnail(int page);
int PreviewObjectAnimation(int item);
void RerenderCurrentFrame();
void MakeFrameBackground();
void SetCoordinateAxes(ImageDesc* d);

void SetOutputSize(int item);
void FitPreviewSize(float* zoom);
int ApplySizeListChoice();
void SetCustomSize(int width, int height, float zoom);
void ApplyCustomSize(ImageDesc* d, int endMode);
void PutCustomSizeInScene(SceneDesc* s);
void GetPreviewZoom(float* zoom);
int SizeToBackgroundPicture(int pictureSize, float* aspect, float* zoom);
void GetScaledCropRect(RECT* out, const RECT* src, float zoom);

int OutputPreviewChanged();
void MarkOutputChange(ImageDesc* d);
void GetOverlayTextGrey(BYTE* r, BYTE* g, BYTE* b);
void RebuildTextModel(int colourAnim, int clearAnimPath);

// The thumbnails the last RenderPageThumbnail made: 52 x 52 (material) and 42 x 42 (light)
// BGRA pixels, handed to the material and light panels when they exist.
const uint8_t* MaterialThumbnailPixels();
const uint8_t* LightThumbnailPixels();
