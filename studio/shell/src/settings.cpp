/*
 * Keeps the studio's settings between runs in two stores: a private-profile ini file for file
 * types, GIF colours, background layout and save folders, and the registry under
 * HKEY_LOCAL_MACHINE for product values. Numbers read from the ini file are checked before they
 * reach the globals or m_oImageDesc, so a hand-edited value cannot put them out of range. The
 * registry functions all open g_productKey, so BuildProductKeys must run first, and it in turn
 * needs the company, product and version texts loaded. SaveSettings belongs to shutdown, since it
 * also frees render buffers and stops the engine.
 */
#include "shell/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "effects/style_commands.h"
#include "engine/pictor2.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "scene/frame_cache.h"
#include "scene/output.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "shell/messages.h"
#include "shell/text_ids.h"

char g_imageFolder[kFolderSize];
char g_modelFolder[kFolderSize];
char g_projectFolder[kFolderSize];
int g_imageFileType = 1;
int g_projectFileType = 1;
int g_modelFileType = 1;
char g_productKey[256];
char g_sharedKey[256];

namespace {

// GIF colour counts the engine writes.
bool IsGifColorCount(int n) { return n >= 2 && n <= 256 && (n & (n - 1)) == 0; }

// An out-of-range value becomes the fallback and is not clamped: Image=7 with the range 1 to 4
// gives 1, not 4.
int ReadRanged(const char* section, const char* key, int fallback, int low, int high, const char* path) {
  int value = static_cast<int>(GetPrivateProfileInt(section, key, fallback, path));
  return value < low || value > high ? fallback : value;
}

void WriteInt(const char* section, const char* key, int value, const char* path) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WritePrivateProfileString(section, key, text, path);
}

// The stored folder, or `fallback` when it is empty or does not fit.
void ReadFolder(const char* key, const char* fallback, char* out, const char* path) {
  // Far larger than kFolderSize, so an overlong entry is seen as too long and replaced, instead of
  // arriving already cut to a different folder that seems to fit.
  char value[1024];
  GetPrivateProfileString("SavePath", key, "", value, sizeof value, path);
  const char* chosen = value[0] && std::strlen(value) < kFolderSize ? value : fallback;
  std::snprintf(out, kFolderSize, "%s", chosen);
}

}  // namespace

void LoadSettings(const char* iniPath) {
  OutputDesc& output = m_oImageDesc.oOutputDesc;
  int colors = static_cast<int>(GetPrivateProfileInt("Parameter", "GIFColor", 256, iniPath));
  // Only powers of two pass: 64 & 63 is 0 and is kept, while 100 & 99 is 96, so 100 turns into
  // 256.
  output.iGifColors = IsGifColorCount(colors) ? colors : 256;
  g_imageFileType = ReadRanged("Settings", "Image", 1, 1, 4, iniPath);
  g_projectFileType = ReadRanged("Settings", "Project", 1, 1, 2, iniPath);
  g_modelFileType = ReadRanged("Settings", "Model", 1, 1, 3, iniPath);
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  int placement = static_cast<int>(GetPrivateProfileInt("Settings", "BackgroundPlace", 1, iniPath));
  // The low three bits must not all be zero. If they are, the low word becomes 1 and the high word
  // is kept: 0x50008 becomes 0x50001.
  if ((placement & 7) == 0) placement = (placement & ~0xFFFF) | 1;
  scene.iBgPlacement = placement;
  int across = ReadRanged("Settings", "BkTileM", 2, 1, 20, iniPath);
  int down = ReadRanged("Settings", "BkTileN", 2, 1, 20, iniPath);
  // Both counts share one int, columns in the low word and rows in the high word: 3 across and 2
  // down give 0x20003. The limit of 20 keeps each within its half.
  scene.iBgTiles = across | down << 16;
}

// The buffers are released before the engine is shut down, whose result is returned. Save folders
// are not written here; CMainFrame::Shutdown does that.
int SaveSettings(const char* iniPath) {
  FreeOutputBuffers();
  FreeFrameCache();
  FreeOutputScratch();
  FreeStyleModifiedFlags();
  WriteInt("Parameter", "GIFColor", m_oImageDesc.oOutputDesc.iGifColors, iniPath);
  WriteInt("Settings", "Image", g_imageFileType, iniPath);
  WriteInt("Settings", "Project", g_projectFileType, iniPath);
  WriteInt("Settings", "Model", g_modelFileType, iniPath);
  return Pictor2Shutdown();
}

void ReadSavedFolders(const char* iniPath, const char* appFolder) {
  char project[kFolderSize * 2];
  std::snprintf(project, sizeof project, "%s\\Project", appFolder);
  ReadFolder("Path", appFolder, g_imageFolder, iniPath);
  ReadFolder("Model", appFolder, g_modelFolder, iniPath);
  // A program folder too long for "\Project" was refused at start, so this fits.
  ReadFolder("Project", project, g_projectFolder, iniPath);
}

// snprintf returns the length the full text would need, so comparing it with the buffer size
// detects a cut key. The result is 1 only when both keys fit.
int BuildProductKeys() {
  int product = std::snprintf(g_productKey, sizeof g_productKey, "Software\\%s\\%s\\%s", g_companyText,
                              g_productText, g_versionText);
  int shared = std::snprintf(g_sharedKey, sizeof g_sharedKey, "Software\\%s\\shared\\%s\\PackageID",
                             g_companyText, g_productText);
  return product < static_cast<int>(sizeof g_productKey) && shared < static_cast<int>(sizeof g_sharedKey);
}

// Leaves an empty string when the key cannot be opened or the value cannot be read, so callers
// need only test the first character. Opening uses RegCreateKeyEx, which creates the key if it is
// absent.
void ReadProductRegValue(const char* name, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  buffer[0] = '\0';
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, g_productKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                     &key, &disposition) != ERROR_SUCCESS)
    return;
  DWORD bytes = static_cast<DWORD>(size);
  if (RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes) != ERROR_SUCCESS)
    buffer[0] = '\0';
  // Registry strings may be stored without a terminator, so the last byte is forced to zero.
  buffer[size - 1] = '\0';
  RegCloseKey(key);
}

void WriteProductRegValue(const char* name, const char* text) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, g_productKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                     &key, &disposition) != ERROR_SUCCESS)
    return;
  RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(key);
}

// An absent, empty or unreadable value counts as on, and "1" is written back as the default.
// Otherwise only 1 is on: "2" gives 0.
int ReadOnOffFlag(const char* name) {
  char value[64];
  ReadProductRegValue(name, value, sizeof value);
  if (!value[0]) {
    WriteProductRegValue(name, "1");
    return 1;
  }
  return std::atoi(value) == 1;
}

// Unlike ReadOnOffFlag, this accepts any positive number as on and stores no default.
int IsUpdateCheckOn() {
  char value[256];
  ReadProductRegValue("Check Update", value, sizeof value);
  return !value[0] || std::atoi(value) > 0;
}
