// The writers of SaveOutputAs for what the engine, the composer and the web page write.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "composer/tessel.h"
#include "engine/pictor2.h"
#include "output_crop.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "scene/busy_cursor.h"
#include "scene/export_choices.h"
#include "scene/save_output.h"
#include "scene/output.h"
#include "scene/path_format.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/web_image_names.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kComposerWriteError = 5178;
constexpr int kSceneCaption = 5157;
constexpr char kWebScript[] = ".\\System\\WebTemp\\script.htm";

HWND MainWindow() { return g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr; }

int Done() {
  InvalidateDisplay();
  return 1;
}

// The bytes of a file; false when it cannot be read.
bool ReadAll(const std::string& path, std::vector<char>& bytes) {
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD size = GetFileSize(file, nullptr);
  bytes.resize(size);
  DWORD read = 0;
  bool ok = size == 0 || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size);
  CloseHandle(file);
  return ok;
}

// A copy of `from` onto `to` would change an existing file.
bool WouldReplace(const std::string& from, const std::string& to) {
  if (GetFileAttributes(to.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  std::vector<char> a, b;
  return !ReadAll(from, a) || !ReadAll(to, b) || a != b;
}

}  // namespace

int SaveSceneModel(const char* path, DWORD) {
  OutputDesc& out = m_oImageDesc.oOutputDesc;
  if (!FormatPath(out.szOutputPath, "%s", path)) return Done();
  out.iOutputFlags |= OUTPUT_SCENE_FILE;
  SetCurrentDirectory(g_appFolder);
  GenerateImage2(&m_oImageDesc);
  out.iOutputFlags &= ~OUTPUT_SCENE_FILE;
  return Done();
}

int SaveStillImage(const char* path, DWORD) {
  auto copy = std::make_unique<ImageDesc>(m_oImageDesc);
  if (!FormatPath(copy->oOutputDesc.szOutputPath, "%s", path)) return Done();
  MarkOutputChange(copy.get());
  copy->oSceneDesc.iRenderFlags = 0;
  OutputKindFromPath(path, copy.get());
  SetCurrentDirectory(g_appFolder);
  ApplyCustomSize(copy.get(), 0);
  SetOutputCrop(copy.get());
  GenerateImage2(copy.get());
  return Done();
}

int SaveComposedAnimation(const char* path, DWORD) {
  ComposerDesc& composer = m_oImageDesc.oComposerDesc;
  if (!FormatPath(composer.szOutPath, "%s", path)) return Done();
  composer.iFlags |= COMPOSER_WRITE;
  IPComposerBreak(0);
  IPComposer(&composer);
  composer.iFlags &= ~COMPOSER_WRITE;
  if (IPComposerGetLastError() & 0xff) ShowResMessage(MainWindow(), kComposerWriteError, kSceneCaption, MB_OK);
  SetCurrentDirectory(g_appFolder);
  return Done();
}

int SaveFrames(const char* path, DWORD) {
  OutputKindFromPath(path, &m_oImageDesc);
  SetCurrentDirectory(g_appFolder);
  int& range = m_oImageDesc.oOutputDesc.iFrameRange;
  if (g_exportFrameChoice == FRAMES_CURRENT) {
    range = (g_playerFrame & 0xffff) | (g_playerFrame & 0xffff) << 16;
  } else if ((range & 0xffff) != ((range >> 16) & 0xffff)) {
    // One frame is written at the chosen path itself, which the save dialog asked about.
    if (!ConfirmOverwriteFrames(MainWindow(), path, range)) return Done();
  }
  {
    BusyCursor busy;
    RenderOutputFrames(path);
  }
  return Done();
}

int SaveWebPage(const char* path, DWORD) {
  // The pictures go beside the page.
  std::string folder(path);
  const size_t slash = folder.find_last_of("\\/");
  if (slash == std::string::npos) {
    char current[MAX_PATH] = {};
    GetCurrentDirectory(sizeof current, current);
    folder = current;
  } else {
    folder.erase(slash);
  }
  SetCurrentDirectory(g_appFolder);
  const _WEBPAGEDESC& page = m_oImageDesc.oWebPage;
  const int count = std::min<int>(page.iImageCount, _WEBPAGEDESC::kMaxImages);
  std::vector<std::string> sources;
  for (int i = 0; i < count; ++i) {
    const char* name = page.pszImageName[i].get();
    if (name && name[0]) sources.emplace_back(name);
  }
  // The names the page was written with: the same helper named the images in WebTemp.
  const std::vector<std::string> targets = WebImageFileNames(sources);
  std::vector<std::pair<std::string, std::string>> copies;
  FileList replaced;
  for (size_t i = 0; i < sources.size(); ++i) {
    const char* name = sources[i].c_str();
    const std::string& target = targets[i];
    copies.emplace_back(name, folder + "\\" + target);
    if (WouldReplace(copies.back().first, copies.back().second)) {
      if (replaced.empty()) replaced.emplace_back(folder);
      replaced.push_back(target);
    }
  }
  // Pictures of other content under the same names are only replaced when the user agrees.
  if (!replaced.empty() && !AskOverwrite(MainWindow(), replaced)) return Done();
  CopyFile(kWebScript, path, FALSE);
  for (const auto& [from, to] : copies) CopyFile(from.c_str(), to.c_str(), FALSE);
  return Done();
}
