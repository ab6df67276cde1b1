// The filter module host: loads the modules of the filter folder, registers their formats,
// detects a file's format and dispatches load, thumbnail, information and save calls.
#pragma once

#include "imagelib/gen.h"
#include "imagelib/glib_records.h"

namespace glib {

class FilterManager {
 public:
  // One extension of the extension table.
  struct ExtItem {
    gen::basic_string<char> extension;
    FilterFormatDesc* format = nullptr;
  };

  // Loads every module of the module list from the folder (a trailing backslash is dropped).
  explicit FilterManager(const char* folder);
  ~FilterManager();
  FilterManager(const FilterManager&) = delete;
  FilterManager& operator=(const FilterManager&) = delete;

  bool LoadFilter(const char* name);
  static FilterFormatDesc* AddFormat(unsigned formatId, int headerBytes, int patternLength, const char* pattern,
                                     const char* extensions, const char* dialogFilter);

  FilterFormatDesc* DetectFormat(const char* path);
  FilterFormatDesc* FormatByExtension(const char* path);

  bool LoadImage(const char* path, ImageDataExchange* x, int flag);
  bool LoadThumbnail(const char* path, ImageDataExchange* x);
  bool GetFileInfo(const char* path, IMGInfo** out);
  bool SaveImage(const char* path, ImageDataExchange* x, BaseFormatDesc* options);

  unsigned GetFormatCount() const { return m_formats.GetCount(); }
  const FilterFormatDesc* GetFormat(unsigned index) const { return m_formats[index]; }
  const char* GetFolder() const { return m_folder.c_str(); }

 private:
  void BuildExtensionTable();

  gen::array_ptr<ExtItem> m_extensions;
  gen::array_ptr<FilterFormatDesc> m_formats;
  gen::basic_string<char> m_folder;
};

// Base names of the filter modules, in load order.
extern const char* const kFilterModuleNames[15];

}  // namespace glib
