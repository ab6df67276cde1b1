/*
 * Copies a WM_COPYDATA payload into a zeroed buffer one byte longer than the largest accepted
 * payload, so the text stays terminated.
 */
#include "shell/hand_over.h"

#include <cstring>

bool HandOverText(const COPYDATASTRUCT* data, char (&line)[kHandOverSize + 1]) {
  if (!data || data->dwData != 0 || data->cbData > kHandOverSize || !data->lpData) return false;
  std::memset(line, 0, sizeof line);
  std::memcpy(line, data->lpData, data->cbData);
  return true;
}
