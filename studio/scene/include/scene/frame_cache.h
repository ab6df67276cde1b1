// The rendered frames of the current animation as BGRA pixels, valid while a copy of the
// scene members that change the picture equals the live scene.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kCacheMaxSide = 256;

// 1 when any key member differs from m_oImageDesc.
int FrameCacheKeyChanged();
void StoreFrameCacheKey();
// Reallocates for the live scene when the key changed or the player's frame count is not
// the one the cache was made for.
void PrepareFrameCache();
void FreeFrameCache();
// The stale cache forgets its frames and takes the live key; the block stays.
void RenewFrameCacheKey();

// Frames the block holds (0 when there is none), and one frame's bytes.
int CachedFrameCount();
size_t CachedFrameBytes();
bool IsFrameCached(int frame);
// Frame `frame`'s place in the block, null outside it.
uint8_t* CachedFramePixels(int frame);
void MarkFrameCached(int frame);
// The block's Ptr32 handle (registered with its size), 0 when there is none.
uint32_t FrameCacheHandle();

struct ImageDesc;
// Where d's shown frame lies: pOutBuffer2 while the output preview shows transparency,
// else pOutBuffer.
uint8_t* WorkingBuffer(const ImageDesc& d);
// The picture fits the cache's limit.
bool FitsFrameCache(int width, int height);
