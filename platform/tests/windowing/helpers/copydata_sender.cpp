// Second process of the WM_COPYDATA test: finds the first process's window by class and
// title and hands it the text given on the command line. Exit code: 0 delivered, 2 not found,
// 3 not answered.
#include <cstring>

#include "platform/windowing.h"

int main(int argc, char** argv) {
  if (argc != 4) return 1;
  HWND target = FindWindow(argv[1], argv[2]);
  if (!target) return 2;
  char buffer[256] = {};
  std::strncpy(buffer, argv[3], sizeof(buffer) - 1);
  COPYDATASTRUCT cds{0, sizeof(buffer), buffer};
  if (SendMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)) != 1) return 3;
  SetForegroundWindow(target);
  ShowWindow(target, SW_RESTORE);
  return 0;
}
