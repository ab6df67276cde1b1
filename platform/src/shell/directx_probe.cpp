// The DirectX level the display back-end stands in for.
#include "display/display_backend.h"
#include "platform/gdi.h"
#include "platform/shell.h"

namespace {

constexpr DWORD kDirectX7 = 0x700;
constexpr DWORD kPlatformNt = 2;
constexpr int kMinimumSurfaceBits = 16;

// Every back-end presents window surfaces and delivers keyboard and mouse input (DirectDraw
// and DirectInput); the surfaces' depth is the screen's.
bool BackendOffersSurfaces() {
  platform::windowing::Display();
  HDC screen = GetDC(nullptr);
  int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return bits >= kMinimumSurfaceBits;
}

}  // namespace

extern "C" void PlatformDirectXVersion(DWORD* version, DWORD* platformId) {
  if (platformId) *platformId = kPlatformNt;
  if (version) *version = BackendOffersSurfaces() ? kDirectX7 : 0;
}
