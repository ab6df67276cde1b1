// The SDL2 display: one borderless SDL window per visible top-level window (the layer draws
// frames and captions itself), shaped through the X11 shape extension by the window region.
//
// Any thread may report changes; SDL itself is only touched by the thread that opened the
// display, in pump(), which applies what was reported and turns SDL events into input.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "display_backend.h"
#include "gdi/icon.h"
#include "platform/codepage.h"
#include "platform/shell.h"
#include "platform/sync.h"
#include "platform/testing.h"
#include "windowing/input.h"
#include "windowing/message_queue.h"

namespace platform::display {
namespace {

struct KeyMap {
  SDL_Keycode key;
  UINT vk;
};

const KeyMap kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},   {SDLK_TAB, VK_TAB},         {SDLK_RETURN, VK_RETURN},   {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},      {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},        {SDLK_LEFT, VK_LEFT},       {SDLK_UP, VK_UP},           {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},        {SDLK_INSERT, VK_INSERT},   {SDLK_DELETE, VK_DELETE},   {SDLK_LSHIFT, VK_LSHIFT},
    {SDLK_RSHIFT, VK_RSHIFT},    {SDLK_LCTRL, VK_LCONTROL},  {SDLK_RCTRL, VK_RCONTROL},  {SDLK_LALT, VK_LMENU},
    {SDLK_RALT, VK_RMENU},       {SDLK_CAPSLOCK, VK_CAPITAL}, {SDLK_PAUSE, VK_PAUSE},    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},  {SDLK_COMMA, VK_OEM_COMMA}, {SDLK_MINUS, VK_OEM_MINUS}, {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},      {SDLK_BACKQUOTE, VK_OEM_3}, {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7},   {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT}, {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE}, {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_SCROLLLOCK, VK_SCROLL}, {SDLK_APPLICATION, VK_APPS},
};

UINT VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + 1 + (key - SDLK_KP_1));
  if (key == SDLK_KP_0) return VK_NUMPAD0;
  for (const KeyMap& k : kKeys)
    if (k.key == key) return k.vk;
  return 0;
}

int ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

// The X shape extension, loaded when first needed (SDL loads Xlib itself).
struct ShapeApi {
  using CombineRectangles = void (*)(Display*, ::Window, int, int, int, XRectangle*, int, int, int);
  using CombineMask = void (*)(Display*, ::Window, int, int, int, Pixmap, int);
  using Flush = int (*)(Display*);
  CombineRectangles combineRectangles = nullptr;
  CombineMask combineMask = nullptr;
  Flush flush = nullptr;
  bool ok() const { return combineRectangles && combineMask; }
};

const ShapeApi& Shape() {
  static ShapeApi api = [] {
    ShapeApi a;
    if (void* xext = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL)) {
      a.combineRectangles = reinterpret_cast<ShapeApi::CombineRectangles>(dlsym(xext, "XShapeCombineRectangles"));
      a.combineMask = reinterpret_cast<ShapeApi::CombineMask>(dlsym(xext, "XShapeCombineMask"));
    }
    if (void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL))
      a.flush = reinterpret_cast<ShapeApi::Flush>(dlsym(x11, "XFlush"));
    return a;
  }();
  return api;
}

struct Shown {
  SDL_Window* window = nullptr;
  WindowState state;
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  bool pixelsNew = false;
  bool stateNew = true;
  bool raise = false;
};

class SdlBackend : public DisplayBackend {
 public:
  SdlBackend() : owner_(GetCurrentThreadId()) {}
  ~SdlBackend() override = default;

  bool open() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      mode_ = mode;
      PlatformSetDisplayMetrics(mode.w, mode.h, 0, 0);
    }
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    // For the X server's time of each button event (see buttonTime_).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
  }

  const char* name() const override { return "sdl"; }

  void update(const WindowState& state) override {
    std::lock_guard guard(lock_);
    Shown& s = shown_[state.hwnd];
    s.state = state;
    s.stateNew = true;
  }

  void destroyed(HWND hwnd) override {
    std::lock_guard guard(lock_);
    auto it = shown_.find(hwnd);
    if (it == shown_.end()) return;
    if (it->second.window) doomed_.push_back(it->second.window);
    shown_.erase(it);
  }

  void raise(HWND hwnd) override {
    std::lock_guard guard(lock_);
    auto it = shown_.find(hwnd);
    if (it != shown_.end()) it->second.raise = true;
  }

  void present(HWND hwnd, const uint32_t* pixels, int width, int height, ptrdiff_t stride) override {
    std::lock_guard guard(lock_);
    auto it = shown_.find(hwnd);
    if (it == shown_.end()) return;
    Shown& s = it->second;
    s.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      std::memcpy(&s.pixels[static_cast<size_t>(y) * width], reinterpret_cast<const uint8_t*>(pixels) + y * stride,
                  static_cast<size_t>(width) * 4);
    s.width = width;
    s.height = height;
    s.pixelsNew = true;
  }

  void pump() override {
    if (GetCurrentThreadId() != owner_) return;
    applyChanges();
    applyCursor();
    SDL_Event e;
    // The next event waits until the messages of a key or button before it were taken: the
    // focus a click gives and the modifiers held are read when an event becomes messages, so
    // keys typed right after a click go to the clicked control and a quick ctrl+a stays one.
    while (!windowing::InputWaiting() && SDL_PollEvent(&e)) handle(e);
  }

  DWORD pollInterval() const override { return 10; }

  void setCursorImage(HCURSOR) override {}

  void warpCursor(POINT screen) override {
    std::lock_guard guard(lock_);
    warp_ = screen;
    warpPending_ = true;
  }

 private:
  void applyChanges() {
    // Asked before taking lock_: the window manager takes its lock before ours.
    const HWND active = GetActiveWindow();
    const bool ownKeyboard = SDL_GetKeyboardFocus() != nullptr;
    bool mappedOrUnmapped = false;
    std::vector<SDL_Window*> doomed;
    std::vector<std::pair<SDL_Window*, Shown*>> toPaint;
    std::lock_guard guard(lock_);
    doomed.swap(doomed_);
    for (SDL_Window* w : doomed) {
      windows_.erase(SDL_GetWindowID(w));
      SDL_DestroyWindow(w);
      mappedOrUnmapped = true;
    }
    for (auto& [hwnd, s] : shown_) {
      if (s.stateNew) mappedOrUnmapped |= applyState(hwnd, s);
      if (s.window && s.raise) SDL_RaiseWindow(s.window);
      s.raise = false;
      if (s.window && s.pixelsNew && s.state.visible) paint(s);
    }
    if (mappedOrUnmapped && ownKeyboard) keepKeyboardWith(active);
    if (warpPending_) {
      SDL_WarpMouseGlobal(warp_.x, warp_.y);
      warpPending_ = false;
    }
  }

  // Without a window manager SDL gives the X focus to every window it shows (a tooltip, a
  // list), and when the focused window goes the focus goes nowhere: keys typed next would be
  // lost. The keyboard stays with the active window, as a window manager would keep it.
  void keepKeyboardWith(HWND active) {
    auto it = shown_.find(active);
    if (it == shown_.end() || !it->second.window || !it->second.state.visible) return;
    SDL_SetWindowInputFocus(it->second.window);
  }

  // Whether the window was mapped or unmapped.
  bool applyState(HWND hwnd, Shown& s) {
    s.stateNew = false;
    const WindowState& st = s.state;
    int w = std::max<int>(1, st.rect.right - st.rect.left), h = std::max<int>(1, st.rect.bottom - st.rect.top);
    if (!s.window) {
      if (!st.visible) return false;
      Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
      if (st.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
      s.window = SDL_CreateWindow(st.title.c_str(), st.rect.left, st.rect.top, w, h, flags);
      if (!s.window) return false;
      windows_[SDL_GetWindowID(s.window)] = hwnd;
      s.pixelsNew = true;
    }
    SDL_SetWindowTitle(s.window, st.title.c_str());
    int cw, ch, cx, cy;
    SDL_GetWindowSize(s.window, &cw, &ch);
    if (cw != w || ch != h) SDL_SetWindowSize(s.window, w, h);
    SDL_GetWindowPosition(s.window, &cx, &cy);
    if (cx != st.rect.left || cy != st.rect.top) SDL_SetWindowPosition(s.window, st.rect.left, st.rect.top);
    applyShape(s);
    const bool wasShown = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_SHOWN) != 0;
    if (st.visible) {
      SDL_ShowWindow(s.window);
      s.pixelsNew = true;
    } else {
      SDL_HideWindow(s.window);
    }
    return wasShown != st.visible;
  }

  void applyShape(Shown& s) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!Shape().ok() || !SDL_GetWindowWMInfo(s.window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    ::Window xwindow = info.info.x11.window;
    if (!s.state.shaped) {
      Shape().combineMask(display, xwindow, ShapeBounding, 0, 0, None, ShapeSet);
    } else {
      std::vector<XRectangle> rects;
      for (const RECT& r : s.state.shape)
        rects.push_back({static_cast<short>(r.left), static_cast<short>(r.top), static_cast<unsigned short>(r.right - r.left),
                         static_cast<unsigned short>(r.bottom - r.top)});
      Shape().combineRectangles(display, xwindow, ShapeBounding, 0, 0, rects.data(), static_cast<int>(rects.size()),
                                ShapeSet, YXBanded);
    }
    if (Shape().flush) Shape().flush(display);
  }

  void paint(Shown& s) {
    s.pixelsNew = false;
    SDL_Surface* surface = SDL_GetWindowSurface(s.window);
    if (!surface) return;
    SDL_LockSurface(surface);
    int w = std::min(surface->w, s.width), h = std::min(surface->h, s.height);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, s.pixels.data(), s.width * 4, surface->format->format,
                      surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(s.window);
  }

  void applyCursor() {
    HCURSOR cursor = GetCursor();
    if (cursor == cursorShown_) return;
    cursorShown_ = cursor;
    gdi::CursorImage image;
    if (!gdi::CursorImageAt(cursor, 0, image)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_Cursor* made = SDL_CreateColorCursor(surface, image.hotspot.x, image.hotspot.y);
    SDL_FreeSurface(surface);
    if (!made) return;
    SDL_SetCursor(made);
    if (sdlCursor_) SDL_FreeCursor(sdlCursor_);
    sdlCursor_ = made;
  }

  // Screen position of a point given in an SDL window's coordinates.
  POINT ToScreen(Uint32 windowId, int x, int y) {
    std::lock_guard guard(lock_);
    auto it = windows_.find(windowId);
    if (it != windows_.end()) {
      auto s = shown_.find(it->second);
      if (s != shown_.end()) return {s->second.state.rect.left + x, s->second.state.rect.top + y};
    }
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    return {gx, gy};
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEMOTION: windowing::InputMouseMove(ToScreen(e.motion.windowID, e.motion.x, e.motion.y)); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        windowing::InputMouseMove(ToScreen(e.button.windowID, e.button.x, e.button.y));
        if (int b = ButtonOf(e.button.button)) {
          if (buttonTimeKnown_) windowing::InputMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, buttonTime_);
          else windowing::InputMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        }
        buttonTimeKnown_ = false;
        break;
      case SDL_SYSWMEVENT: serverTime(*e.syswm.msg); break;
      case SDL_MOUSEWHEEL: windowing::InputMouseWheel(e.wheel.y * WHEEL_DELTA); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (UINT vk = VirtualKey(e.key.keysym.sym)) windowing::InputKey(vk, e.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT: text(e.text.text); break;
      case SDL_DROPFILE:
        if (e.drop.file) {
          drops_.emplace_back(e.drop.file);
          SDL_free(e.drop.file);
        }
        break;
      case SDL_DROPCOMPLETE: drop(); break;
      case SDL_WINDOWEVENT: windowEvent(e.window); break;
      default: break;
    }
    checkDisplayMode();
  }

  // SDL hands over each X event just before the event it makes of it.
  void serverTime(const SDL_SysWMmsg& msg) {
    if (msg.subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = msg.msg.x11.event;
    if (x.type != ButtonPress && x.type != ButtonRelease) return;
    buttonTime_ = static_cast<DWORD>(x.xbutton.time);
    buttonTimeKnown_ = true;
  }

  // Characters outside ASCII: keys already give ASCII through TranslateMessage.
  void text(const char* utf8) {
    bool ascii = true;
    for (const char* p = utf8; *p; ++p) ascii = ascii && static_cast<unsigned char>(*p) < 0x80;
    if (ascii) return;
    WCHAR wide[64];
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 64);
    char local[256];
    if (n > 0 && WideCharToMultiByte(CP_ACP, 0, wide, -1, local, sizeof(local), nullptr, nullptr) > 0)
      windowing::InputChars(local);
  }

  void drop() {
    std::vector<LPCSTR> paths;
    for (const std::string& p : drops_) paths.push_back(p.c_str());
    POINT at;
    GetCursorPos(&at);
    PlatformInjectDropFiles(at.x, at.y, paths.data(), static_cast<UINT>(paths.size()));
    drops_.clear();
  }

  void windowEvent(const SDL_WindowEvent& e) {
    HWND hwnd = nullptr;
    {
      std::lock_guard guard(lock_);
      auto it = windows_.find(e.windowID);
      if (it == windows_.end()) return;
      hwnd = it->second;
      if (e.event == SDL_WINDOWEVENT_EXPOSED) {
        auto s = shown_.find(hwnd);
        if (s != shown_.end() && s->second.window) paint(s->second);
      }
    }
    if (e.event == SDL_WINDOWEVENT_CLOSE) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }

  void checkDisplayMode() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return;
    if (mode.w == mode_.w && mode.h == mode_.h && mode.format == mode_.format) return;
    mode_ = mode;
    PlatformChangeDisplayMode(mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)));
  }

  DWORD owner_;
  std::mutex lock_;
  std::map<HWND, Shown> shown_;
  std::map<Uint32, HWND> windows_;
  std::vector<SDL_Window*> doomed_;
  std::vector<std::string> drops_;
  POINT warp_{0, 0};
  bool warpPending_ = false;
  // The X server's time of the button event SDL is about to hand over: presses keep their true
  // gap though the program was too busy to read the second one in time.
  DWORD buttonTime_ = 0;
  bool buttonTimeKnown_ = false;
  HCURSOR cursorShown_ = nullptr;
  SDL_Cursor* sdlCursor_ = nullptr;
  SDL_DisplayMode mode_{};
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeSdlBackend() {
  auto backend = std::make_unique<SdlBackend>();
  if (!backend->open()) return nullptr;
  return backend;
}

}  // namespace platform::display
