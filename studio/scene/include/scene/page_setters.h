// What the scene code hands the step panels: one interface per page, which the page's panels
// implement and register in g_pageSetters when they are made. A page whose panels are not
// registered is skipped: the scene stays right, the panel just shows nothing new.
#pragma once

#include "records/style_record.h"

// Text shape of the text Advance panel: profile, bevel size in 1/20, smoothness, depth in 1/10.
struct TextLayout {
  int profile;
  int bevel;
  int smoothness;
  int depth;
};

// The text Operation panel's settings that build a text model.
struct TextPanelSettings {
  int styleBits;
  char faceName[128];
  char text[128];
  int textLength;
  int charset;
};

// Every setter takes (ParameterId, value, max, min, step).
struct ObjectPageSetters {
  virtual ~ObjectPageSetters() = default;
  virtual void SetParameter(int id, int value, int max, int min, int step) = 0;
};

struct TextPageSetters {
  virtual ~TextPageSetters() = default;
  virtual void SetLayout(const TextLayout& layout) = 0;
  virtual TextLayout GetLayout() = 0;
  virtual void SetParameter(int id, int value, int max, int min, int step) = 0;
  virtual TextPanelSettings GetTextSettings() = 0;
  // Writes the new project's text, face and character set into the three and shows them.
  virtual void ResetTextSettings(char* text, char* face, int* charset) = 0;
  virtual void SetTextAndFont(const char* text, const char* face, int charset) = 0;
};

struct MaterialPageSetters {
  virtual ~MaterialPageSetters() = default;
  virtual void SetParameter(int id, int value, int max, int min, int step) = 0;
  virtual void SetColorAndOpacity(int color, int coordinateItem, int opacityMode) = 0;
  // which 1: the texture picture, 2: the opacity map; null path: none.
  virtual void SetTexturePicture(const char* path, int which) = 0;
  virtual void SetTextureOn(int on) = 0;
  // The material thumbnail just rendered (BGRA rows, top row first).
  virtual void SetThumbnail(const void* bgra, int width, int height) { (void)bgra, (void)width, (void)height; }
};

// The effect page's panel and the style services of its part of the studio.
struct EffectPageSetters {
  virtual ~EffectPageSetters() = default;
  virtual void SetStyleValue(int id, int value, int max, int min, int step) = 0;
  virtual void SetStyleColor(int id, int color, int lineWidthItem) = 0;
  virtual void SetStyleToggle(int id, int state) = 0;
  virtual void SetBumpImage(const char* path) = 0;
  virtual void SetSketchPreview(const char* path) = 0;
  // 0 in the low byte when the file is refused (the loader reports it).
  virtual int LoadStyleRecord(const char* path, StyleRecord* out) = 0;
  virtual void SetSketchTextureSet(int set) = 0;
  virtual void ShowSelectedGalleryStyle() = 0;
  // Clears the per-entry style-modified flags.
  virtual void ClearStyleModifiedFlags() = 0;
};

struct AnimationPageSetters {
  virtual ~AnimationPageSetters() = default;
  virtual void EnableStartFrame(int on) = 0;
  virtual void SetValues(int start, int frames, int frameRate, int type, int itemFrames) = 0;
  // The Operation panel's toggles "%CAni" (colour animation) and "%NAni" (preview); on -1
  // keeps the state.
  virtual void SetToggle(const char* name, int enabled, int on) = 0;
  virtual void EnableAnimButtons(int playerShown, int colourAnimation) = 0;
};

struct BackgroundPageSetters {
  virtual ~BackgroundPageSetters() = default;
  virtual void SetBackground(int id, int color, int tileItem, int repeatX, int repeatY) = 0;
  virtual void SetColor(int color) = 0;
  virtual void SetParameter(int id, int value, int max, int min, int step) = 0;
  virtual void SetSizeToggle(int which, int on) = 0;
  virtual void EnableItemButtons(int enable, int which) = 0;
};

struct LightPageSetters {
  virtual ~LightPageSetters() = default;
  virtual void SetParameter(int id, int value, int max, int min, int step) = 0;
  virtual void SetExtraColor(int color) = 0;
  virtual void SetLight(int castsShadow, int shadowsOn, int on, int light, int color) = 0;
  // The light thumbnail just rendered, width x height BGRA pixels.
  virtual void SetThumbnail(const void* /*bgra*/, int /*width*/, int /*height*/) {}
};

struct ImageProcPageSetters {
  virtual ~ImageProcPageSetters() = default;
  virtual void SetParameter(int id, int value, int max, int min, int step) = 0;
  virtual void SetEffectColor(int which, int color, int id) = 0;
  virtual void SetEffectOn(int id, int which, int on) = 0;
};

struct ExportPageSetters {
  virtual ~ExportPageSetters() = default;
  virtual void SetParameter(int id, int value, int max, int min, int step) = 0;
  virtual void SetTransparencyImage(const char* path) = 0;
  virtual void SetGifSettings(int colorItem, int transparency, int transparencyKind, const char* imagePath,
                              int optimize, int loop) = 0;
  virtual void ShowEstimate(int on) = 0;
};

// The frame player bar.
struct PlayerBarSetters {
  virtual ~PlayerBarSetters() = default;
  virtual void EnablePlay(int on) = 0;
};

struct PageSetters {
  ObjectPageSetters* object = nullptr;
  TextPageSetters* text = nullptr;
  MaterialPageSetters* material = nullptr;
  EffectPageSetters* effect = nullptr;
  AnimationPageSetters* animation = nullptr;
  BackgroundPageSetters* background = nullptr;
  LightPageSetters* light = nullptr;
  ImageProcPageSetters* imageProc = nullptr;
  ExportPageSetters* exportPage = nullptr;
  PlayerBarSetters* playerBar = nullptr;
};
extern PageSetters g_pageSetters;
