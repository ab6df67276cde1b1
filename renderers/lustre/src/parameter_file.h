// LUSTRE_Par.ini: the styles' parameter descriptors and start values, the map names and the
// defaults of the common shadow, glow, anti-aliasing and background parameters.
#pragma once

#include <cstdint>

inline constexpr const char* kLustreParameterFile = ".\\LUSTRE_Par.ini";

// Reads and checks the whole file; only a valid file replaces the current tables and
// defaults. False (with a message naming the fault) when it is missing or invalid.
bool LoadParameterFile(const char* path);

// Handles of the buffers handed out through parameter values: the map names, the text
// defaults of the file slots and AxisCoordinates.
void RegisterLustreHandles();
void ReleaseLustreHandles();
uint32_t MapNameHandle(int style);
uint32_t AxisCoordinatesHandle();
