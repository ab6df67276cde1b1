// The busy cursor for the life of the object.
#pragma once

#include "platform/windowing.h"
#include "shell/shell_globals.h"

class BusyCursor {
 public:
  BusyCursor() : previous_(SetCursor(g_hWaitCursor)) {}
  ~BusyCursor() { SetCursor(previous_); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  HCURSOR previous_;
};
