// Default values of the scene record, shared by the whole-record reset and the section
// resets.
#pragma once

namespace scene_defaults {

constexpr float kCamDistance = 2.4f;
constexpr float kCamElevation = 20.0f;
constexpr float kCamAzimuth = 295.0f;
constexpr float kFieldOfView = 40.0f;

constexpr float kBgColor[3] = {82 / 255.0f, 97 / 255.0f, 99 / 255.0f};
constexpr int kBgTiles = 0x20002;
constexpr int kCanvasSide = 256;

constexpr int kMapRepeat = 0x10001;
constexpr int kMapScale = 0x10001;
constexpr float kSpecular = 80.0f;
constexpr float kGloss = 30.0f;
constexpr float kOpacity = 100.0f;
constexpr int kMatTargetWhole = 3;

struct LightDefault {
  float color[3];
  float param;
  float angle1;
  float angle2;
};
constexpr LightDefault kLights[4] = {
    {{1.0f, 1.0f, 1.0f}, 707.98f, 100.0f, 150.0f},
    {{213 / 255.0f, 213 / 255.0f, 213 / 255.0f}, 295.28f, 173.0f, 165.0f},
    {{192 / 255.0f, 192 / 255.0f, 192 / 255.0f}, 301.02f, 360.0f, 157.0f},
    {{156 / 255.0f, 172 / 255.0f, 188 / 255.0f}, 426.8f, 287.0f, 206.0f},
};
constexpr int kLightFlags = 0x10007;  // lights 0, 1, 2 on; light 0 selected

constexpr float kShadowOpacity = 0.4f;
constexpr float kShadowBlur = 0.27f;
constexpr float kShadowOffsetX = 0.54f;  // offset 2
constexpr float kShadowOffsetY = 0.56f;  // offset 3

constexpr float kGlowStrength = 0.27f;
constexpr int kGlowSize = 2;
constexpr float kGlowColor[3] = {0.0f, 1.0f, 0.0f};
constexpr int kImageProcFlags = 0x11110003;
constexpr int kColumn1Changed = 0x10003;
constexpr int kColumn2Changed = 0x10000003;

constexpr int kFrameRate = 10;
constexpr int k3dsOptions = 3;

constexpr int kTextCharset = 1;
constexpr char kTextFace[] = "Arial";
constexpr int kTextSize = 5;
constexpr int kTextSmoothness = 2;
constexpr float kTextDepth = 0.7f;
constexpr float kTextBevelWidth = 0.05f;

constexpr int kGifOptions = 0x10;
constexpr int kGifColors = 256;

}  // namespace scene_defaults
