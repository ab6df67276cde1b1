// riSetParameter / riGetParameter: the common names first, then the style's own parameters.
#pragma once

int SetParameter(int style, const char* name, int value);
int GetParameter(int style, const char* name);
