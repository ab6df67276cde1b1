// Top-level windows seen across processes of one user: every top-level window listens on a
// local socket in a private folder; FindWindow asks the sockets for class and title; the
// requests a remote window answers are WM_COPYDATA, showing and bringing forward.
#pragma once

#include <string>

#include "window_manager.h"

namespace platform::windowing {

// Starts listening for a new top-level window; returns the socket path ("" on failure).
std::string PublishWindow(HWND hwnd);
void UnpublishWindow(const std::string& path);
// A proxy handle for a matching window of another process, or NULL.
HWND FindRemoteWindow(LPCSTR className, LPCSTR title);
LRESULT SendToRemote(const RemoteWindow& target, UINT msg, WPARAM wParam, LPARAM lParam);
// ShowWindow, SetForegroundWindow and SetWindowPos on a remote window.
BOOL RemoteShow(const RemoteWindow& target, int cmd);
BOOL RemoteForeground(const RemoteWindow& target);
BOOL RemoteSetPos(const RemoteWindow& target, UINT flags);

// The largest payload a request may carry.
constexpr size_t kMaxRemotePayload = 64 * 1024;

}  // namespace platform::windowing
