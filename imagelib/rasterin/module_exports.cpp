// The filter module interface of rasterin. It only reads: no SaveImageData, no thumbnails.
#include "reader_frame.h"
#include "readers.h"

using rasterin::FindFormat;

extern "C" __attribute__((visibility("default"))) int GetFilterInfo(FilterRegisterProc reg,
                                                                   gen::array_ptr<glib::FilterFormatDesc>* list) {
  for (const rasterin::FormatEntry& f : rasterin::kFormats) {
    glib::FilterFormatDesc* format =
        reg(f.id, f.headerBytes, f.patternLength, f.pattern, f.extensions, f.dialogFilter);
    if (!format) continue;
    if (f.decideByExtension) format->decideByExtension = 1;
    list->Add(format);
  }
  return static_cast<int>(list->GetCount());
}

extern "C" __attribute__((visibility("default"))) bool LoadImageData(char* path, glib::ImageDataExchange* x, int) {
  const rasterin::FormatEntry* format = x ? FindFormat(x->m_formatId) : nullptr;
  return format && format->load(path, x);
}

extern "C" __attribute__((visibility("default"))) bool GetFileInfo(const char* path, unsigned formatId,
                                                                  glib::IMGInfo** out) {
  const rasterin::FormatEntry* format = FindFormat(formatId);
  if (!format || !out) return false;
  return format->info(path, rasterin::BeginInfo(out));
}
