#include "imagelib/filter_manager.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imagelib/pattern_string.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "runtime/brisk.h"

namespace glib {

const char* const kFilterModuleNames[15] = {"vxbmp", "vxgif", "vxjpeg", "vxani",    "vxpcx",
                                            "vxppm", "vxtiff", "vxpng", "vxpcd",   "vxpsd",
                                            "vxwmf", "vxwpg", "vxtga", "rasterin", "vxwbmp"};

namespace {

constexpr size_t kHeaderBufferSize = 4096;

template <class Proc>
Proc Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The lower-case extension of the path's last component, without its dot; empty when none.
std::string ExtensionOf(const char* path) {
  const char* dot = std::strrchr(path, '.');
  if (!dot || std::strpbrk(dot, "\\/")) return {};
  std::string ext(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

FilterManager::FilterManager(const char* folder) {
  m_folder.Assign(folder);
  unsigned length = m_folder.Length();
  if (length >= 1 && m_folder[length - 1] == '\\') {
    m_folder.Empty();
    m_folder.Assign(folder, static_cast<int>(length - 1));
  }
  for (const char* name : kFilterModuleNames) LoadFilter(name);
  BuildExtensionTable();
}

FilterManager::~FilterManager() {
  m_folder.Empty();
  std::vector<HMODULE> modules;
  for (unsigned i = 0; i < m_formats.GetCount(); ++i)
    if (m_formats[i] && m_formats[i]->module) modules.push_back(m_formats[i]->module);
  m_formats.RemoveAll();
  for (HMODULE module : modules) FreeLibrary(module);
  m_extensions.RemoveAll();
}

bool FilterManager::LoadFilter(const char* name) {
  std::string path = m_folder.Length() ? std::string(m_folder.c_str()) + "\\" + name : std::string(name);
  HMODULE module = LoadLibraryEx(path.c_str(), nullptr, m_folder.Length() ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
  if (!module) return false;
  auto load = Lookup<LoadImageDataProc>(module, "LoadImageData");
  auto save = Lookup<SaveImageDataProc>(module, "SaveImageData");
  auto info = Lookup<GetFileInfoProc>(module, "GetFileInfo");
  auto filterInfo = Lookup<GetFilterInfoProc>(module, "GetFilterInfo");
  if (!load || !info || !filterInfo) {
    MsgBox(MB_ICONSTOP, nullptr, "Bad format for '%s'", name);
    FreeLibrary(module);
    return false;
  }
  auto thumbnail = Lookup<LoadImageThumbnailProc>(module, "LoadImageThumbnail");
  unsigned first = m_formats.GetCount();
  filterInfo(&FilterManager::AddFormat, &m_formats);
  for (unsigned i = first; i < m_formats.GetCount(); ++i) {
    FilterFormatDesc* format = m_formats[i];
    if (!format) continue;
    format->module = i == first ? module : nullptr;
    format->loadImageThumbnail = thumbnail;
    format->getFileInfo = info;
    format->loadImageData = load;
    format->saveImageData = save;
    format->readOnly = save ? 0 : 1;
  }
  // A module that registered nothing has no record to free it through.
  if (m_formats.GetCount() == first) FreeLibrary(module);
  return true;
}

FilterFormatDesc* FilterManager::AddFormat(unsigned formatId, int headerBytes, int patternLength,
                                           const char* pattern, const char* extensions, const char* dialogFilter) {
  auto* format = new FilterFormatDesc;
  format->formatId = formatId;
  format->headerBytes = headerBytes;
  format->patternLength = patternLength;
  if (pattern) format->pattern.Assign(pattern, patternLength < 0 ? -1 : patternLength);
  format->extensions.Assign(extensions);
  format->dialogFilter.Assign(dialogFilter);
  return format;
}

void FilterManager::BuildExtensionTable() {
  for (unsigned i = 0; i < m_formats.GetCount(); ++i) {
    FilterFormatDesc* format = m_formats[i];
    if (!format || format->extensions.Length() == 0) continue;
    std::string list(format->extensions.c_str(), format->extensions.Length());
    size_t start = list[0] == '\n' ? 1 : 0;
    while (start <= list.size()) {
      size_t end = list.find('\n', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) {
        auto* item = new ExtItem;
        item->extension.Assign(list.data() + start, static_cast<int>(end - start));
        item->format = format;
        m_extensions.Add(item);
      }
      start = end + 1;
    }
  }
}

FilterFormatDesc* FilterManager::DetectFormat(const char* path) {
  if (!path || !*path) return nullptr;
  FILE* file = FOpenPath(path, "rb");
  if (!file) return nullptr;
  unsigned char header[kHeaderBufferSize] = {};
  size_t got = std::fread(header, 1, sizeof header, file);
  (void)got;
  std::fclose(file);
  PatternString pattern;
  for (unsigned i = 0; i < m_formats.GetCount(); ++i) {
    FilterFormatDesc* format = m_formats[i];
    pattern.Set(format->pattern.c_str(), format->patternLength < 0 ? -1 : static_cast<int>(format->pattern.Length()));
    if (!pattern.Match(header, format->headerBytes, sizeof header)) continue;
    return format->decideByExtension ? FormatByExtension(path) : format;
  }
  return nullptr;
}

FilterFormatDesc* FilterManager::FormatByExtension(const char* path) {
  if (!path) return nullptr;
  std::string ext = ExtensionOf(path);
  if (ext.empty()) return nullptr;
  for (unsigned i = 0; i < m_extensions.GetCount(); ++i) {
    const ExtItem* item = m_extensions[i];
    if (item->extension.Length() == ext.size() && std::memcmp(item->extension.c_str(), ext.data(), ext.size()) == 0)
      return item->format;
  }
  return nullptr;
}

bool FilterManager::LoadImage(const char* path, ImageDataExchange* x, int flag) {
  FilterFormatDesc* format = DetectFormat(path);
  if (!format) return false;
  x->m_formatId = format->formatId;
  x->m_allocPixels = &AllocExchangePixels;
  return format->loadImageData(const_cast<char*>(path), x, flag);
}

bool FilterManager::LoadThumbnail(const char* path, ImageDataExchange* x) {
  FilterFormatDesc* format = DetectFormat(path);
  if (!format || !format->loadImageThumbnail) return false;
  x->m_formatId = format->formatId;
  x->m_allocPixels = &AllocExchangePixels;
  return format->loadImageThumbnail(path, x);
}

bool FilterManager::GetFileInfo(const char* path, IMGInfo** out) {
  FilterFormatDesc* format = DetectFormat(path);
  if (!format) return false;
  return format->getFileInfo(path, format->formatId, out);
}

bool FilterManager::SaveImage(const char* path, ImageDataExchange* x, BaseFormatDesc* options) {
  if (static_cast<int>(options->m_formatId) > static_cast<int>(kLastSavableFormatId)) return false;
  for (unsigned i = 0; i < m_formats.GetCount(); ++i) {
    FilterFormatDesc* format = m_formats[i];
    if (format->formatId != options->m_formatId) continue;
    if (format->readOnly || !format->saveImageData) return false;
    x->m_allocPixels = &AllocExchangePixels;
    return format->saveImageData(path, x, options);
  }
  return false;
}

}  // namespace glib
