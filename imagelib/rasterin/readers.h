// rasterin's readers. Each loads one page into the exchange or fills the information record.
#pragma once

#include "imagelib/glib_records.h"

namespace rasterin {

using LoadProc = bool (*)(const char* path, glib::ImageDataExchange* x);
using InfoProc = bool (*)(const char* path, glib::IMGInfo* info);

bool LoadGemImg(const char* path, glib::ImageDataExchange* x);
bool InfoGemImg(const char* path, glib::IMGInfo* info);
bool LoadIff(const char* path, glib::ImageDataExchange* x);
bool InfoIff(const char* path, glib::IMGInfo* info);
bool LoadSunRaster(const char* path, glib::ImageDataExchange* x);
bool InfoSunRaster(const char* path, glib::IMGInfo* info);
bool LoadSgi(const char* path, glib::ImageDataExchange* x);
bool InfoSgi(const char* path, glib::IMGInfo* info);
bool LoadXbm(const char* path, glib::ImageDataExchange* x);
bool InfoXbm(const char* path, glib::IMGInfo* info);
bool LoadXpm(const char* path, glib::ImageDataExchange* x);
bool InfoXpm(const char* path, glib::IMGInfo* info);

// One registered format with its reader.
struct FormatEntry {
  unsigned id;
  int headerBytes;
  int patternLength;
  const char* pattern;
  const char* extensions;
  const char* dialogFilter;
  bool decideByExtension;
  LoadProc load;
  InfoProc info;
};

extern const FormatEntry kFormats[6];
const FormatEntry* FindFormat(unsigned id);

}  // namespace rasterin
