// CResourceLibrary: every resource from the resource library when it is loaded and has it,
// else from the module the holder was given (the program's own).
#pragma once

#include "platform/dialogs.h"
#include "platform/modules.h"
#include "platform/resources.h"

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
  // 1 when a usable text was found (a text beginning with "*" counts as missing); the buffer
  // then holds it. A text found nowhere leaves the buffer empty.
  int LoadString(int id, char* buffer, int size);
  // Only the low 16 bits of the id count.
  HICON LoadIcon(int id);
  HBITMAP LoadBitmap(int id);
  HACCEL LoadAccelerators(int id);
  // A modal dialog from the template; 0 without a module to take it from.
  INT_PTR DialogBoxParam(int templateId, HWND parent, DLGPROC procedure);
  HMODULE GetModule() const { return resModule ? resModule : ownModule; }
  bool IsLoaded() const { return resModule != nullptr; }

 private:
  HMODULE resModule = nullptr;
  HINSTANCE ownModule = nullptr;
};
