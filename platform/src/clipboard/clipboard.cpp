// The clipboard: global-memory handles per format, owned by the clipboard once set. CF_TEXT
// also goes to (and comes from) the display's clipboard when the SDL display is on.
#include "platform/clipboard.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/sync.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace {

struct Clipboard {
  std::mutex lock;
  DWORD openThread = 0;  // 0: closed
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  std::map<UINT, HGLOBAL> data;
  std::map<std::string, UINT> names;
  UINT nextFormat = 0xC000;
};

Clipboard& Board() {
  static auto* board = new Clipboard;  // outlives other modules' static destructors
  return *board;
}

bool DisplayClipboard() {
  const char* name = PlatformDisplayName();
  return name && std::strcmp(name, "sdl") == 0 && SDL_WasInit(SDL_INIT_VIDEO);
}

bool OpenedHere(const Clipboard& board) { return board.openThread == GetCurrentThreadId(); }

HGLOBAL CopyText(const char* text) {
  size_t size = std::strlen(text) + 1;
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, size);
  if (mem) {
    std::memcpy(GlobalLock(mem), text, size);
    GlobalUnlock(mem);
  }
  return mem;
}

void Store(Clipboard& board, UINT format, HGLOBAL mem) {
  auto found = board.data.find(format);
  if (found != board.data.end() && found->second != mem) GlobalFree(found->second);
  board.data[format] = mem;
}

// Text another program put on the display's clipboard replaces ours.
void PullDisplayText(Clipboard& board) {
  if (!DisplayClipboard() || !SDL_HasClipboardText()) return;
  char* text = SDL_GetClipboardText();
  if (!text) return;
  auto found = board.data.find(CF_TEXT);
  bool same = false;
  if (found != board.data.end()) {
    const char* ours = static_cast<const char*>(GlobalLock(found->second));
    same = ours && std::strcmp(ours, text) == 0;
    GlobalUnlock(found->second);
  }
  if (!same)
    if (HGLOBAL mem = CopyText(text)) Store(board, CF_TEXT, mem);
  SDL_free(text);
}

}  // namespace

extern "C" {

BOOL OpenClipboard(HWND owner) {
  Clipboard& board = Board();
  std::lock_guard guard(board.lock);
  if (board.openThread && !OpenedHere(board)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  board.openThread = GetCurrentThreadId();
  board.openWindow = owner;
  return TRUE;
}

BOOL CloseClipboard(void) {
  Clipboard& board = Board();
  std::lock_guard guard(board.lock);
  if (!OpenedHere(board)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  board.openThread = 0;
  board.openWindow = nullptr;
  return TRUE;
}

BOOL EmptyClipboard(void) {
  Clipboard& board = Board();
  std::lock_guard guard(board.lock);
  if (!OpenedHere(board)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  for (auto& [format, mem] : board.data) GlobalFree(mem);
  board.data.clear();
  board.owner = board.openWindow;
  return TRUE;
}

// Delayed rendering (data NULL) is not offered: the call fails.
HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& board = Board();
  std::lock_guard guard(board.lock);
  if (!OpenedHere(board)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (!data || GlobalSize(data) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Store(board, format, data);
  if (format == CF_TEXT && DisplayClipboard()) {
    std::string text(static_cast<const char*>(GlobalLock(data)), GlobalSize(data));
    GlobalUnlock(data);
    text.resize(std::strlen(text.c_str()));
    SDL_SetClipboardText(text.c_str());
  }
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& board = Board();
  std::lock_guard guard(board.lock);
  if (!OpenedHere(board)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (format == CF_TEXT) PullDisplayText(board);
  auto found = board.data.find(format);
  return found == board.data.end() ? nullptr : found->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& board = Board();
  std::lock_guard guard(board.lock);
  if (format == CF_TEXT && DisplayClipboard() && SDL_HasClipboardText()) return TRUE;
  return board.data.count(format) != 0;
}

HWND GetClipboardOwner(void) {
  Clipboard& board = Board();
  std::lock_guard guard(board.lock);
  return board.owner;
}

UINT RegisterClipboardFormat(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Clipboard& board = Board();
  std::lock_guard guard(board.lock);
  std::string key(name);
  for (char& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  auto [it, added] = board.names.emplace(key, board.nextFormat);
  if (added) ++board.nextFormat;
  return it->second;
}

}  // extern "C"
