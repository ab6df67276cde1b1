// The descriptor tables built from Inkline_par.ini when the plug-in is loaded.
#pragma once

#include "platform/types.h"
#include "renderer_common/px_records.h"

inline constexpr int kInklineStyleCount = 19;
inline constexpr int kParametersPerStyle = 7;
inline constexpr int kVocabularySize = 35;
inline constexpr int kCommonRecordCount = 13;
inline constexpr int kFirstTextureId = 31;  // ids 31..34 name the sketch texture files
inline constexpr int kTextureNameCount = 4;

struct VocabularyEntry {
  char name[32];
  int id;
};

struct InklineTables {
  PX_STYLEDESC styles[kInklineStyleCount];
  char sectionNames[kInklineStyleCount][32];
  PX_PARAMETERDESC parameters[kInklineStyleCount][kParametersPerStyle];
  VocabularyEntry ParameterVocabulary[kVocabularySize];
  PX_PARAMETERDESC commonParameters[kCommonRecordCount];
  // File names of style parameter ids 31..34; each handed out as a Ptr32 handle.
  char textureNames[kTextureNameCount][MAX_PATH];
};

extern InklineTables g_tables;
extern uint32_t g_textureNameHandles[kTextureNameCount];

// Empties the tables and reads the parameter file; false when the file is missing or invalid.
bool LoadParameterFile(const char* path);
// Registers the handles of the texture name buffers and of AxisCoordinates / releases them.
void RegisterParameterHandles();
void ReleaseParameterHandles();
uint32_t AxisCoordinatesHandle();

// The id of a vocabulary name (exact, case-sensitive, first match), or -1.
int VocabularyId(const char* name);
// The style's parameter record of that name, or nullptr.
const PX_PARAMETERDESC* FindStyleParameter(int style, const char* name);
