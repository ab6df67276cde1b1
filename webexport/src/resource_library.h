// CResourceLibrary: texts from the resource library first, then from a fallback module.
#pragma once

#include "platform/modules.h"

namespace webexport {

class CResourceLibrary {
 public:
  CResourceLibrary() = default;
  virtual ~CResourceLibrary();
  CResourceLibrary(const CResourceLibrary&) = delete;
  CResourceLibrary& operator=(const CResourceLibrary&) = delete;

  // Remembers the fallback module; a null instance is ignored (0).
  int SetModule(HINSTANCE instance);
  // Loads the resource library by name; 1 when it is loaded.
  int Load(const char* libraryName);
  // 1 when a usable text was found (one beginning with "*" counts as missing); the buffer
  // then holds it, else it holds an empty text.
  int LoadString(int id, char* buffer, int size);
  HMODULE GetModule() const { return resModule ? resModule : ownModule; }
  bool IsLoaded() const { return resModule != nullptr; }

 private:
  HMODULE resModule = nullptr;
  HINSTANCE ownModule = nullptr;
};

// The exporter's own instance: its module as the fallback, Q7LStudioRes loaded on first use.
CResourceLibrary& ExporterResources();

}  // namespace webexport
