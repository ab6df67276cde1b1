// The scene record: everything the engine draws, handed to it whole by address. Its bytes
// are an interface (engine offsets, project files), so every part is asserted below.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/ptr32.h"
#include "records/light_record.h"
#include "records/material_record.h"
#include "records/record_layout.h"
#include "records/style_record.h"
#include "records/text_mesh_request.h"
#include "records/web_page_desc.h"

// Version word of the versioned records.
constexpr int32_t kRecordVersion = 0x20000;

// Bits of SceneDesc::iRenderFlags.
enum RenderFlags : int32_t {
  RENDER_NORMAL = 0x1,
  RENDER_MATERIAL_THUMBNAIL = 0x2,
  RENDER_LIGHT_THUMBNAIL = 0x4,
  RENDER_QUICK_MODEL = 0x8,
  RENDER_LOAD = 0x10,
  RENDER_MATERIAL = 0x20,
  RENDER_LIGHTS_CHANGED = 0x40,
  RENDER_CLEAR = 0x80,
  RENDER_OUTPUT_PREVIEW = 0x100,
  RENDER_THUMBNAIL = 0x200,
  RENDER_PREVIEW_QUALITY = 0x800,
  RENDER_APPLYING_LOADED = 0x2000,
  RENDER_LIBRARY_THUMBNAIL = 0x4000,
  RENDER_QUICK_TEXT = 0x8000,
};

// OutputDesc::iOutputKind.
enum OutputKind : int32_t {
  OUTPUT_BMP = 1,
  OUTPUT_JPG = 2,
  OUTPUT_GIF = 3,
  OUTPUT_PNG = 4,
};

// The kind of a model path; bit 0x10 marks the text kinds.
enum ModelKind : int32_t {
  MODEL_OBJECT = 1,
  MODEL_TEXT_ANIMATION = 16,
  MODEL_COLOR_TEXT_ANIMATION = 17,
  MODEL_STILL_TEXT = 18,
  MODEL_FLAT_IMAGE = 256,
  MODEL_TEXT_BIT = 0x10,
};

// SceneDesc::iBgPlacement: placement in the low 16 bits, plus the fitted-preview bit.
enum : int32_t {
  BG_STRETCH = 1,
  BG_TILE = 2,
  BG_CENTER = 4,
  BG_PREVIEW_FITTED = 0x10000000,
};

struct SceneDesc {
  static constexpr int32_t kSize = 3148;

  int32_t iSize;
  int32_t iVersion;
  int32_t iRenderFlags;
  StyleRecord oStyle;
  int32_t iWidth;
  int32_t iHeight;
  char szModelPath[128];
  char szImagePath[128];
  char szMaskPath[128];
  float fCamDistance;
  float fCamAzimuth;
  float fCamElevation;
  float fCamPanX;
  float fCamPanY;
  int32_t iCamReserved;
  float fCamRoll;
  float fFieldOfView;
  float fMatColor[3];
  float fSpecular;
  float fGloss;
  int32_t iMapCoord;
  int32_t iMapRepeat;  // X in the low 16 bits, Y in the high 16 bits
  int32_t iMapScale;
  int32_t iMapOffset;
  char szTexturePath[128];
  char szBumpPath[128];
  int32_t iMatReserved;
  int32_t iOpacityMode;
  float fOpacity;
  char szOpacityMapPath[128];
  int32_t iMatReserved2;  // four bytes between the opacity map path and iMatTarget, carried as is
  int32_t iMatTarget;
  int32_t iBgPictureSize;
  int32_t iBgKeepAspect;
  float fBgColor[3];
  char szBgImagePath[128];
  int32_t iBgPlacement;
  int32_t iBgTiles;  // across in the low 16 bits, down in the high 16 bits
  int32_t iLightFlags;
  float fLightColor[4][3];
  float fLightParam[4];
  float fLightAngle1[4];
  float fLightAngle2[4];
  int32_t iShadowLights;
  float fShadowBlur;
  float fShadowOpacity;
  float fShadowColor[3];
  int32_t iAntiAlias;
  int32_t iShadowMode;
  float fShadowOffsetX;  // 0.5 + offset / 50
  float fShadowOffsetY;
  int32_t iGlowOn;
  float fGlowColor[3];
  int32_t iGlowSize;
  Ptr32<uint8_t> pOutBuffer;   // BGRA, the engine's render target
  Ptr32<uint8_t> pOutBuffer2;  // BGRA, the output preview
  int32_t iOffsetX;
  int32_t iOffsetY;
  int32_t iRenderWidth;
  int32_t iRenderHeight;
  int32_t iShowAxes;
  int32_t aiAxisPoints[8];
};
RECORD_SIZE(SceneDesc, 3148);

struct AnmDesc {
  static constexpr int32_t kSize = 332;

  int32_t iSize;
  int32_t iVersion;
  int32_t iAnmFlags;
  char szAnimPath[256];
  int32_t iEngineFrame;
  int32_t iCurrentFrame;
  int32_t iFrameCount;
  int32_t iFrameRate;
  float fStartFactor;
  int32_t iAnimType;
  int32_t i3dsOptions;
  float fPosition[3];
  float fRotation[3];
  float fScale[3];
};
RECORD_SIZE(AnmDesc, 332);

struct OutputDesc {
  static constexpr int kMaxTransparentColors = 12;

  int32_t aiUnused0[2];
  int32_t iOutputFlags;
  int32_t iOutputKind;  // an OutputKind
  char szOutputPath[128];
  int32_t iOutputBytes;  // left by the engine after an output
  int32_t iTransparencyMode;
  int32_t iGifColors;
  int32_t iExportPageFlag;
  int32_t iTransColorCount;
  float afTransColor[kMaxTransparentColors][3];
  char szTransImagePath[128];
  int32_t iJpgProgressive;
  int32_t iJpgQuality;
  int32_t iFrameRange;  // first frame in the low 16 bits, last in the high 16 bits, 0-based
  int32_t iGifOptions;
  int32_t iCacheFrameCount;
  Ptr32<int32_t> pInRange;  // one int per player frame: 1 when it belongs to the output
  int32_t aiCrop[4];
  Ptr32<uint8_t> pCachedFrames;  // the frame cache's pixel block
};
RECORD_SIZE(OutputDesc, 480);

// Bits of OutputDesc::iOutputFlags.
enum : int32_t {
  OUTPUT_RENDER = 0x1,
  OUTPUT_CACHED_GIF = 0x4,
  OUTPUT_CACHED_SERIES = 0x8,
  OUTPUT_ESTIMATE = 0x10,
  OUTPUT_RENDERED_GIF = 0x20,
  OUTPUT_RENDERED_SERIES = 0x40,
  OUTPUT_SCENE_FILE = 0x80,
  OUTPUT_UNCHANGED = 0x100,
};

// Bits of OutputDesc::iGifOptions.
enum : int32_t {
  GIF_OPTIMIZE = 0x1,
  GIF_LOOP = 0x10,
};

// One colour column of the image processing.
struct ColorColumn {
  float fBrightness;
  int32_t iContrast;
  float fHue;
  float fSaturation;
};

struct ImageProcDesc {
  int32_t aiUnused[2];
  int32_t iFlags;
  float fReserved;
  ColorColumn oColumn1;
  ColorColumn oColumn2;
};
RECORD_SIZE(ImageProcDesc, 48);

struct ComposerDesc {
  static constexpr int kMaxClips = 256;

  int32_t aiUnused[2];
  int32_t iFlags;
  int32_t iClipCount;
  Ptr32<char> pszClipFile[kMaxClips];  // the studio's path slot of each clip position
  int32_t iClipFrames[kMaxClips];
  int32_t iClipRange[kMaxClips];  // first frame | last frame << 16, 1-based
  int32_t iTransKind[kMaxClips];
  int32_t iDissolveLen[kMaxClips];
  char szOutPath[128];
  int32_t iClipDelay[kMaxClips];
  int32_t iTransDelay[kMaxClips];
  int32_t iFrame;
};
RECORD_SIZE(ComposerDesc, 7316);

struct ImageDesc {
  static constexpr int32_t kSize = 21532;
  static constexpr size_t kOutBufferBytes = 2560000;

  int32_t iSize;
  int32_t iVersion;
  SceneDesc oSceneDesc;
  AnmDesc oAnmDesc;
  TextMeshRequest oTextMesh;
  OutputDesc oOutputDesc;
  ImageProcDesc oImageProcDesc;
  ComposerDesc oComposerDesc;
  _WEBPAGEDESC oWebPage;
  MaterialRecord oMaterial;  // the material of a text model's other part
  float fGlowStrength;

  // Zero-filled, with every mesh slot constructed empty; the values come from the resets.
  ImageDesc() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    oTextMesh.ConstructSlots();
  }
  // Copies are byte copies of all 21532 bytes; pointer slots keep naming the same blocks.
  ImageDesc(const ImageDesc& other) : oTextMesh(other.oTextMesh) {
    std::memcpy(static_cast<void*>(this), &other, sizeof(*this));
  }
  ImageDesc& operator=(const ImageDesc& other) {
    std::memmove(static_cast<void*>(this), &other, sizeof(*this));
    return *this;
  }
};
RECORD_SIZE(ImageDesc, 21532);
RECORD_OFFSET(ImageDesc, oSceneDesc, 0x8);
RECORD_OFFSET(ImageDesc, oAnmDesc, 0xc54);
RECORD_OFFSET(ImageDesc, oTextMesh, 0xda0);
RECORD_OFFSET(ImageDesc, oOutputDesc, 0x3120);
RECORD_OFFSET(ImageDesc, oImageProcDesc, 0x3300);
RECORD_OFFSET(ImageDesc, oComposerDesc, 0x3330);
RECORD_OFFSET(ImageDesc, oWebPage, 0x4fc4);
RECORD_OFFSET(ImageDesc, oMaterial, 0x525c);
RECORD_OFFSET(ImageDesc, fGlowStrength, 0x5418);

#define SCENE_OFFSET(member, offset) RECORD_PART_OFFSET(ImageDesc, oSceneDesc, SceneDesc, member, offset)
SCENE_OFFSET(iRenderFlags, 0x10);
SCENE_OFFSET(oStyle, 0x14);
SCENE_OFFSET(iWidth, 0x77c);
SCENE_OFFSET(iHeight, 0x780);
SCENE_OFFSET(szModelPath, 0x784);
SCENE_OFFSET(szImagePath, 0x804);
SCENE_OFFSET(szMaskPath, 0x884);
SCENE_OFFSET(fCamDistance, 0x904);
SCENE_OFFSET(fCamAzimuth, 0x908);
SCENE_OFFSET(fCamElevation, 0x90c);
SCENE_OFFSET(fCamPanX, 0x910);
SCENE_OFFSET(fCamPanY, 0x914);
SCENE_OFFSET(iCamReserved, 0x918);
SCENE_OFFSET(fCamRoll, 0x91c);
SCENE_OFFSET(fFieldOfView, 0x920);
SCENE_OFFSET(fMatColor, 0x924);
SCENE_OFFSET(fSpecular, 0x930);
SCENE_OFFSET(fGloss, 0x934);
SCENE_OFFSET(iMapCoord, 0x938);
SCENE_OFFSET(iMapRepeat, 0x93c);
SCENE_OFFSET(iMapScale, 0x940);
SCENE_OFFSET(iMapOffset, 0x944);
SCENE_OFFSET(szTexturePath, 0x948);
SCENE_OFFSET(szBumpPath, 0x9c8);
SCENE_OFFSET(iMatReserved, 0xa48);
SCENE_OFFSET(iOpacityMode, 0xa4c);
SCENE_OFFSET(fOpacity, 0xa50);
SCENE_OFFSET(szOpacityMapPath, 0xa54);
SCENE_OFFSET(iMatReserved2, 0xad4);
SCENE_OFFSET(iMatTarget, 0xad8);
SCENE_OFFSET(iBgPictureSize, 0xadc);
SCENE_OFFSET(iBgKeepAspect, 0xae0);
SCENE_OFFSET(fBgColor, 0xae4);
SCENE_OFFSET(szBgImagePath, 0xaf0);
SCENE_OFFSET(iBgPlacement, 0xb70);
SCENE_OFFSET(iBgTiles, 0xb74);
SCENE_OFFSET(iLightFlags, 0xb78);
SCENE_OFFSET(fLightColor, 0xb7c);
SCENE_OFFSET(fLightParam, 0xbac);
SCENE_OFFSET(fLightAngle1, 0xbbc);
SCENE_OFFSET(fLightAngle2, 0xbcc);
SCENE_OFFSET(iShadowLights, 0xbdc);
SCENE_OFFSET(fShadowBlur, 0xbe0);
SCENE_OFFSET(fShadowOpacity, 0xbe4);
SCENE_OFFSET(fShadowColor, 0xbe8);
SCENE_OFFSET(iAntiAlias, 0xbf4);
SCENE_OFFSET(iShadowMode, 0xbf8);
SCENE_OFFSET(fShadowOffsetX, 0xbfc);
SCENE_OFFSET(fShadowOffsetY, 0xc00);
SCENE_OFFSET(iGlowOn, 0xc04);
SCENE_OFFSET(fGlowColor, 0xc08);
SCENE_OFFSET(iGlowSize, 0xc14);
SCENE_OFFSET(pOutBuffer, 0xc18);
SCENE_OFFSET(pOutBuffer2, 0xc1c);
SCENE_OFFSET(iOffsetX, 0xc20);
SCENE_OFFSET(iOffsetY, 0xc24);
SCENE_OFFSET(iRenderWidth, 0xc28);
SCENE_OFFSET(iRenderHeight, 0xc2c);
SCENE_OFFSET(iShowAxes, 0xc30);
SCENE_OFFSET(aiAxisPoints, 0xc34);
#undef SCENE_OFFSET

#define ANM_OFFSET(member, offset) RECORD_PART_OFFSET(ImageDesc, oAnmDesc, AnmDesc, member, offset)
ANM_OFFSET(iAnmFlags, 0xc5c);
ANM_OFFSET(szAnimPath, 0xc60);
ANM_OFFSET(iEngineFrame, 0xd60);
ANM_OFFSET(iCurrentFrame, 0xd64);
ANM_OFFSET(iFrameCount, 0xd68);
ANM_OFFSET(iFrameRate, 0xd6c);
ANM_OFFSET(fStartFactor, 0xd70);
ANM_OFFSET(iAnimType, 0xd74);
ANM_OFFSET(i3dsOptions, 0xd78);
ANM_OFFSET(fPosition, 0xd7c);
ANM_OFFSET(fRotation, 0xd88);
ANM_OFFSET(fScale, 0xd94);
#undef ANM_OFFSET

#define OUT_OFFSET(member, offset) RECORD_PART_OFFSET(ImageDesc, oOutputDesc, OutputDesc, member, offset)
OUT_OFFSET(iOutputFlags, 0x3128);
OUT_OFFSET(iOutputKind, 0x312c);
OUT_OFFSET(szOutputPath, 0x3130);
OUT_OFFSET(iOutputBytes, 0x31b0);
OUT_OFFSET(iTransparencyMode, 0x31b4);
OUT_OFFSET(iGifColors, 0x31b8);
OUT_OFFSET(iExportPageFlag, 0x31bc);
OUT_OFFSET(iTransColorCount, 0x31c0);
OUT_OFFSET(afTransColor, 0x31c4);
OUT_OFFSET(szTransImagePath, 0x3254);
OUT_OFFSET(iJpgProgressive, 0x32d4);
OUT_OFFSET(iJpgQuality, 0x32d8);
OUT_OFFSET(iFrameRange, 0x32dc);
OUT_OFFSET(iGifOptions, 0x32e0);
OUT_OFFSET(iCacheFrameCount, 0x32e4);
OUT_OFFSET(pInRange, 0x32e8);
OUT_OFFSET(aiCrop, 0x32ec);
OUT_OFFSET(pCachedFrames, 0x32fc);
#undef OUT_OFFSET

#define PROC_OFFSET(member, offset) \
  RECORD_PART_OFFSET(ImageDesc, oImageProcDesc, ImageProcDesc, member, offset)
PROC_OFFSET(iFlags, 0x3308);
PROC_OFFSET(fReserved, 0x330c);
PROC_OFFSET(oColumn1, 0x3310);
PROC_OFFSET(oColumn2, 0x3320);
#undef PROC_OFFSET

#define COMPOSER_OFFSET(member, offset) \
  RECORD_PART_OFFSET(ImageDesc, oComposerDesc, ComposerDesc, member, offset)
COMPOSER_OFFSET(iFlags, 0x3338);
COMPOSER_OFFSET(iClipCount, 0x333c);
COMPOSER_OFFSET(pszClipFile, 0x3340);
COMPOSER_OFFSET(iClipFrames, 0x3740);
COMPOSER_OFFSET(iClipRange, 0x3b40);
COMPOSER_OFFSET(iTransKind, 0x3f40);
COMPOSER_OFFSET(iDissolveLen, 0x4340);
COMPOSER_OFFSET(szOutPath, 0x4740);
COMPOSER_OFFSET(iClipDelay, 0x47c0);
COMPOSER_OFFSET(iTransDelay, 0x4bc0);
COMPOSER_OFFSET(iFrame, 0x4fc0);
#undef COMPOSER_OFFSET

RECORD_PART_OFFSET(ImageDesc, oTextMesh, TextMeshRequest, weldedSlots, 0x2040);
RECORD_PART_OFFSET(ImageDesc, oWebPage, _WEBPAGEDESC, pszImageName, 0x4fd4);
RECORD_PART_OFFSET(ImageDesc, oWebPage, _WEBPAGEDESC, szOutputPath, 0x51d4);
RECORD_PART_OFFSET(ImageDesc, oWebPage, _WEBPAGEDESC, fDelay, 0x5258);

// The project file (.vpj) is the record without the last 58 slots of the second mesh-slot
// array: bytes from kProjectGapEnd on stand kProjectGapEnd - kProjectGapBegin earlier.
constexpr int32_t kProjectFileSize = 17356;
constexpr size_t kProjectGapBegin = 0x20d0;
constexpr size_t kProjectGapEnd = 0x3120;
static_assert(ImageDesc::kSize - (kProjectGapEnd - kProjectGapBegin) == kProjectFileSize);
static_assert(kProjectGapEnd - kProjectGapBegin == 58 * sizeof(MeshSlot));
RECORD_PART_OFFSET(ImageDesc, oTextMesh, TextMeshRequest, weldedSlots[2], kProjectGapBegin);
