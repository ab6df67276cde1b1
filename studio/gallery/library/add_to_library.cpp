// Storing the current page's work as a user library item: its file, its thumbnail and its entry.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/pictor2.h"
#include "gallery/gallery.h"
#include "gallery/user_library.h"
#include "imaging/image.h"
#include "library_item.h"
#include "platform/files.h"
#include "resources/string_ids.h"
#include "scene/file_routines.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

using library::Full;
using library::NewItem;

constexpr int kThumbnailSide = 50;

// The window that asked: the save-to-gallery dialog while it is open, else the main window, so
// that a message leaves the keys with the window that was using them.
HWND Owner() {
  HWND active = GetActiveWindow();
  if (active && IsWindowEnabled(active)) return active;
  return g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr;
}

bool WriteWhole(const std::string& path, const void* bytes, DWORD size) {
  HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, bytes, size, &written, nullptr) && written == size;
  CloseHandle(file);
  return ok;
}

// Loads a material or light file into the copy the way the engine reads library items.
bool LoadInto(ImageDesc* copy, const std::string& path) {
  SceneDesc& s = copy->oSceneDesc;
  int flags = s.iRenderFlags;
  std::snprintf(s.szModelPath, sizeof s.szModelPath, "%s", path.c_str());
  s.iRenderFlags = RENDER_LOAD;
  int loaded = GenerateImage2(copy);
  s.iRenderFlags = flags;
  return loaded != 0;
}

bool AddMaterial(NewItem* item) {
  library::NameItem(item, "mat", "material\\usr\\%s#%d%s", ".mtl", "system\\material\\usr\\%s#%d%s", ".gif");
  MaterialRecord material = g_currentMaterial;
  if (!g_textureSwitch) std::memset(material.szTexturePath, 0, sizeof material.szTexturePath);
  if (!WriteWhole(Full(item->file), &material, sizeof material)) {
    ShowResMessage(Owner(), resources::IDS_MATERIAL_NOT_CREATED, resources::IDS_CAPTION_SCENE, MB_OK);
    return false;
  }
  auto copy = library::ThumbnailCopy();
  SetSceneMaterial(copy.get(), &g_currentMaterial, 1);
  copy->oMaterial.iTarget = 3;
  ResetCamera(copy.get(), 1);
  LoadInto(copy.get(), Full(item->file));
  copy->oSceneDesc.iBgPlacement = 1;
  library::RenderThumbnail(copy.get(), {"%s\\system\\sphere.scx", "%s\\system\\ThumbMatBk.bmp", 1.6f},
                  RENDER_MATERIAL_THUMBNAIL | RENDER_MATERIAL, item->icon);
  RenderPreview(1);
  return true;
}

bool AddLight(NewItem* item) {
  library::NameItem(item, "light", "light\\usr\\%s#%d%s", ".lit", "system\\light\\usr\\%s#%d%s", ".gif");
  if (!WriteWhole(Full(item->file), &g_currentLight, sizeof g_currentLight)) {
    ShowResMessage(Owner(), resources::IDS_LIGHT_NOT_CREATED, resources::IDS_CAPTION_SCENE, MB_OK);
    return false;
  }
  auto copy = library::ThumbnailCopy();
  ResetCamera(copy.get(), 1);
  LoadInto(copy.get(), Full(item->file));
  int flags = RENDER_LIBRARY_THUMBNAIL | RENDER_LIGHTS_CHANGED;
  if (copy->oSceneDesc.iMatTarget != 3) {
    flags |= RENDER_MATERIAL;
    copy->oSceneDesc.iMatTarget = 3;
  }
  library::RenderThumbnail(copy.get(), {"%s\\system\\light.scx", "%s\\system\\ThumbObjBk.bmp", 1.7f}, flags,
                           item->icon);
  RenderPreview(1);
  return true;
}

bool AddBackground(NewItem* item) {
  const char* picture = m_oImageDesc.oSceneDesc.szBgImagePath;
  if (!picture[0]) {
    ShowResMessage(Owner(), resources::IDS_NO_BACKGROUND_IMAGE, resources::IDS_CAPTION_SHELL, MB_OK);
    return false;
  }
  const char* extension = ExtensionOf(picture);
  library::NameItem(item, library::LibraryBase(picture, "background"), "background\\usr\\%s#%d%s", extension,
                    "system\\background\\usr\\%s#%d%s", extension);
  imaging::Image* image = imaging::ReadImage(picture);
  if (!image) return false;
  int w = imaging::Columns(image);
  int h = imaging::Rows(image);
  int longer = std::max(w, h);
  imaging::Image* small = imaging::ScaleImage(image, std::max(1, w * kThumbnailSide / longer),
                                              std::max(1, h * kThumbnailSide / longer));
  imaging::DestroyImages(image);
  bool written = small && imaging::WriteImage(small, Full(item->icon).c_str());
  imaging::DestroyImages(small);
  if (!written) return false;
  if (!CopyFile(picture, Full(item->file).c_str(), FALSE)) return false;
  SetFileAttributes(Full(item->file).c_str(), FILE_ATTRIBUTE_NORMAL);
  return true;
}

struct PageMaker {
  int page;
  bool (*make)(NewItem*);
};

constexpr PageMaker kMakers[] = {
    {1, library::AddProject},
    {2, library::AddObject},
    {4, AddMaterial},
    {7, AddBackground},
    {8, AddLight},
};

// A failed item leaves nothing: its files go and the scene names what it named before.
void RemoveMade(const NewItem& item) {
  auto remove = [](const std::string& path) {
    SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFile(path.c_str());
  };
  for (const std::string* path : {&item.file, &item.icon})
    if (!path->empty()) remove(Full(*path));
  for (const std::string& path : item.made) remove(path);
  if (item.restore) item.restore();
}

// Where the new entry goes: position -1 appends, 1..count replaces; anything else is refused
// before a file is made.
bool PositionFits(const CGallery* gallery, int group, int position) {
  int count = 0;
  if (!gallery || !gallery->GetEntryCount(group, &count)) return false;
  return position == -1 || (position >= 1 && position <= count);
}

}  // namespace

int AddToLibrary(int group, const char* name, const char*, int position) {
  int page = g_pMainFrame ? g_pMainFrame->currentPage : 0;
  const PageMaker* maker = std::find_if(std::begin(kMakers), std::end(kMakers),
                                        [page](const PageMaker& m) { return m.page == page; });
  if (maker == std::end(kMakers)) return 0;
  CGallery* gallery = g_pGalleries[page];
  if (!PositionFits(gallery, group, position)) return 0;
  NewItem item;
  item.position = position;
  item.name = name ? name : "";
  bool made = maker->make(&item);
  made = made && FileExists(Full(item.file).c_str()) && FileExists(Full(item.icon).c_str());
  if (!made) {
    RemoveMade(item);
    return 0;
  }
  const char* desc = name ? name : "";
  if (position == -1) {
    if (gallery->AddEntry(group, desc, item.file.c_str(), item.icon.c_str(), "test")) return 1;
    RemoveMade(item);
    return 0;
  }
  char oldFile[256];
  char oldIcon[256];
  if (!gallery->GetEntry(group, position, nullptr, oldFile, oldIcon, nullptr) ||
      !gallery->SetEntry(group, position, desc, item.file.c_str(), item.icon.c_str(), "test")) {
    RemoveMade(item);
    return 0;
  }
  // The old entry's files go only now, and only those nothing else names.
  DeleteLibraryItem(page, group, position, oldFile, oldIcon, 0, 0);
  return 1;
}
