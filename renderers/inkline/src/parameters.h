// riSetParameter and riGetParameter: common parameters by fixed name, style parameters by
// their vocabulary id.
#pragma once

int SetParameter(int style, const char* name, int value);
int GetParameter(int style, const char* name);

// Style parameters only (also reached by "ClipSize").
int SetStyleParameter(int style, const char* name, int value);
int GetStyleParameter(int style, const char* name);

// "Reset": style s becomes current and takes the file's common and style defaults.
int ResetStyle(int style);

// The clip size of a render (also into the style's "ClipSize" parameter when it has one).
void StoreClipSize(int style, int width, int height);
