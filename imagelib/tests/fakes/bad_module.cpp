// A filter module without GetFilterInfo.
#include "imagelib/glib_records.h"

extern "C" bool LoadImageData(char*, glib::ImageDataExchange*, int) { return false; }
extern "C" bool GetFileInfo(const char*, unsigned, glib::IMGInfo**) { return false; }
