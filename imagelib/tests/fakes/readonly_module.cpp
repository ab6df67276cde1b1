// A read-only filter module: no SaveImageData.
#include "imagelib/glib_records.h"

extern "C" bool LoadImageData(char*, glib::ImageDataExchange*, int) { return false; }
extern "C" bool GetFileInfo(const char*, unsigned, glib::IMGInfo**) { return false; }
extern "C" int GetFilterInfo(FilterRegisterProc reg, gen::array_ptr<glib::FilterFormatDesc>* list) {
  list->Add(reg(102, 4, -1, "RDON", "rdo", "|Read only|*.rdo"));
  return static_cast<int>(list->GetCount());
}
