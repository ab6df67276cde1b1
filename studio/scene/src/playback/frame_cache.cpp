// The frame cache: one zero-filled block of frames on the process heap with a table of
// which frames are stored, and the copy of the scene members it was rendered from.
#include "scene/frame_cache.h"

#include <strings.h>

#include <cstring>

#include "panels/frame_player_bar.h"
#include "panels/page_objects.h"
#include "platform/ptr32.h"
#include "platform/system.h"
#include "scene/export_choices.h"
#include "scene/playback.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"

namespace {

struct CacheKey {
  SceneDesc scene;
  AnmDesc animation;
  ImageProcDesc imageProcessing;
  MaterialRecord material;
  float glowStrength;
  char sketchTexture[kSketchTexturePathSize];
  int transparencyMode;
  int transparencySwitch;
};

struct FrameCache {
  uint8_t* pixels = nullptr;
  int32_t* rendered = nullptr;
  uint32_t handle = 0;
  int frames = 0;     // frames the block holds
  int madeFor = -1;   // the player's frame count when it was (re)made, -1 before the first
  size_t frameBytes = 0;
  bool keyStored = false;
  CacheKey key;
};

FrameCache g_cache;

// Bits the engine may change or that leave the pixels alone.
constexpr int32_t kFlagsOutsideKey = RENDER_PREVIEW_QUALITY;

bool SameScene(const SceneDesc& a, const SceneDesc& b) {
  // The engine writes the projected axes back at every render.
  constexpr size_t kCompared = offsetof(SceneDesc, aiAxisPoints);
  static_assert(offsetof(SceneDesc, aiAxisPoints) + sizeof(a.aiAxisPoints) == sizeof(SceneDesc));
  if ((a.iRenderFlags & ~kFlagsOutsideKey) != (b.iRenderFlags & ~kFlagsOutsideKey)) return false;
  constexpr size_t kAfterFlags = offsetof(SceneDesc, iRenderFlags) + sizeof(int32_t);
  return !std::memcmp(&a, &b, offsetof(SceneDesc, iRenderFlags)) &&
         !std::memcmp(reinterpret_cast<const char*>(&a) + kAfterFlags, reinterpret_cast<const char*>(&b) + kAfterFlags,
                      kCompared - kAfterFlags);
}

bool SameBits(const float (&a)[3], const float (&b)[3]) { return !std::memcmp(a, b, sizeof a); }

bool SameAnimation(const AnmDesc& a, const AnmDesc& b) {
  return !strcasecmp(a.szAnimPath, b.szAnimPath) && a.fStartFactor == b.fStartFactor && a.iAnimType == b.iAnimType &&
         a.iFrameRate == b.iFrameRate && SameBits(a.fPosition, b.fPosition) && SameBits(a.fRotation, b.fRotation) &&
         SameBits(a.fScale, b.fScale);
}

}  // namespace

bool FitsFrameCache(int width, int height) {
  return width > 0 && height > 0 && width <= kCacheMaxSide && height <= kCacheMaxSide;
}

int FrameCacheKeyChanged() {
  if (!g_cache.keyStored) return 1;
  const ImageDesc& d = m_oImageDesc;
  const CacheKey& k = g_cache.key;
  bool same = SameScene(k.scene, d.oSceneDesc) && SameAnimation(k.animation, d.oAnmDesc) &&
              !std::memcmp(&g_frameCacheKey, &d.oTextMesh, sizeof(TextMeshRequest)) &&
              !std::memcmp(&k.imageProcessing, &d.oImageProcDesc, sizeof(ImageProcDesc)) &&
              !std::memcmp(&k.material, &d.oMaterial, sizeof(MaterialRecord)) && k.glowStrength == d.fGlowStrength &&
              !strcasecmp(k.sketchTexture, g_sketchTexturePaths[0]) &&
              k.transparencyMode == d.oOutputDesc.iTransparencyMode && k.transparencySwitch == g_transparencySwitch;
  return same ? 0 : 1;
}

void StoreFrameCacheKey() {
  const ImageDesc& d = m_oImageDesc;
  CacheKey& k = g_cache.key;
  k.scene = d.oSceneDesc;
  k.animation = d.oAnmDesc;
  // A byte copy: the key shares no buffers with the scene, it only remembers its bytes.
  std::memcpy(static_cast<void*>(&g_frameCacheKey), &d.oTextMesh, sizeof(TextMeshRequest));
  k.imageProcessing = d.oImageProcDesc;
  k.material = d.oMaterial;
  k.glowStrength = d.fGlowStrength;
  std::memcpy(k.sketchTexture, g_sketchTexturePaths[0], sizeof k.sketchTexture);
  k.transparencyMode = d.oOutputDesc.iTransparencyMode;
  k.transparencySwitch = g_transparencySwitch;
  g_cache.keyStored = true;
}

void FreeFrameCache() {
  if (g_cache.handle) Ptr32Release(g_cache.handle);
  if (g_cache.pixels) HeapFree(GetProcessHeap(), 0, g_cache.pixels);
  if (g_cache.rendered) HeapFree(GetProcessHeap(), 0, g_cache.rendered);
  g_cache.pixels = nullptr;
  g_cache.rendered = nullptr;
  g_cache.handle = 0;
  g_cache.frames = 0;
  g_cache.frameBytes = 0;
  g_cache.madeFor = -1;  // the next shown frame allocates anew
}

void PrepareFrameCache() {
  if (!FrameCacheKeyChanged() && g_cache.madeFor == g_playerFrameCount) return;
  FreeFrameCache();
  StoreFrameCacheKey();
  g_cache.madeFor = g_playerFrameCount;
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (g_playerFrameCount > 0 && FitsFrameCache(scene.iWidth, scene.iHeight)) {
    const size_t frameBytes = static_cast<size_t>(scene.iWidth) * scene.iHeight * 4;
    const size_t bytes = frameBytes * g_playerFrameCount;
    auto* pixels = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes));
    auto* rendered = static_cast<int32_t*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, g_playerFrameCount * 4));
    uint32_t handle = pixels ? Ptr32Register(pixels, bytes) : 0;
    if (pixels && rendered && handle) {
      g_cache = {pixels, rendered, handle, g_playerFrameCount, g_playerFrameCount, frameBytes, true, g_cache.key};
    } else {
      // Without the block every frame is rendered and nothing is stored.
      if (handle) Ptr32Release(handle);
      if (pixels) HeapFree(GetProcessHeap(), 0, pixels);
      if (rendered) HeapFree(GetProcessHeap(), 0, rendered);
    }
  }
  if (g_pPlayerBar) g_pPlayerBar->StartRenderIndicator(1);
}

void RenewFrameCacheKey() {
  StoreFrameCacheKey();
  if (g_cache.rendered) std::memset(g_cache.rendered, 0, static_cast<size_t>(g_cache.frames) * 4);
}

int CachedFrameCount() { return g_cache.pixels ? g_cache.frames : 0; }
size_t CachedFrameBytes() { return g_cache.frameBytes; }

bool IsFrameCached(int frame) {
  return g_cache.rendered && frame >= 0 && frame < g_cache.frames && g_cache.rendered[frame];
}

uint8_t* CachedFramePixels(int frame) {
  if (!g_cache.pixels || frame < 0 || frame >= g_cache.frames) return nullptr;
  return g_cache.pixels + g_cache.frameBytes * frame;
}

void MarkFrameCached(int frame) {
  if (g_cache.rendered && frame >= 0 && frame < g_cache.frames) g_cache.rendered[frame] = 1;
}

uint32_t FrameCacheHandle() { return g_cache.handle; }

uint8_t* WorkingBuffer(const ImageDesc& d) {
  const SceneDesc& scene = d.oSceneDesc;
  bool outputVersion = (scene.iRenderFlags & RENDER_OUTPUT_PREVIEW) && d.oOutputDesc.iTransparencyMode != 0;
  return outputVersion ? scene.pOutBuffer2.get() : scene.pOutBuffer.get();
}
