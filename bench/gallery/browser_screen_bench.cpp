// One browser screen of 18 thumbnails: reading the icons, making the slot bitmaps and painting
// them, headless. Target: 20 ms a screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "imaging/image.h"
#include "platform/files.h"
#include "platform/windowing.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

namespace fs = std::filesystem;

// Empties the message queue and returns as soon as it is empty, never blocking, so work still
// queued is done by the time the caller goes on.
void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// A program folder of its own: the skins linked, 36 thumbnails of 50 x 50 and their gallery.
std::string MakeFolder() {
  // The process id keeps the folders of benchmarks running at the same time apart.
  fs::path folder = fs::temp_directory_path() / ("lumora-browser-bench-" + std::to_string(getpid()));
  fs::create_directories(folder / "System" / "Object");
  fs::create_directory_symlink(fs::path(LUMORA_APP_DIR) / "CntData", folder / "CntData");
  fs::copy_file(fs::path(LUMORA_APP_DIR) / "System" / "ThumbObjBk.bmp", folder / "System" / "ThumbObjBk.bmp");
  CGallery gallery;
  gallery.AddGroup("Bench", "", 0);
  std::vector<unsigned char> pixels(50 * 50 * 4);
  for (int k = 1; k <= 36; ++k) {
    // The cast keeps the product modulo 256, so the factor k gives the thumbnails different
    // pixels: byte 100 is 200 for k = 2 and 44 (300 - 256) for k = 3.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * k);
    imaging::Image* image = imaging::CreateImage(50, 50, "BGRA", pixels.data());
    std::string icon = "System\\Object\\t" + std::to_string(k) + ".gif";
    imaging::WriteImage(image, (folder / ("System/Object/t" + std::to_string(k) + ".gif")).c_str());
    imaging::DestroyImages(image);
    gallery.AddEntry(1, "item", "Scenes\\x.scx", icon.c_str(), "");
  }
  gallery.Write((folder / "System" / "Object.cfg").c_str());
  return folder.string();
}

// Setup and teardown stay outside the state loop and are not timed. The library may call this
// function several times while it settles the iteration count, so each call builds its folder and
// removes it again.
void BM_BrowserScreen(benchmark::State& state) {
  setenv("LUMORA_DISPLAY", "headless", 1);
  std::string folder = MakeFolder();
  // The relative "CntData" given to Create below is meant from this folder.
  SetCurrentDirectory(folder.c_str());
  std::snprintf(g_appFolder, sizeof g_appFolder, "%s", folder.c_str());
  g_resLibrary.Load((std::string(LUMORA_APP_DIR) + "/Q7LStudioRes.so").c_str());
  g_pGalleries[2] = new CGallery;
  g_pGalleries[2]->Read((folder + "\\System\\Object.cfg").c_str());
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "BenchHost";
  RegisterClass(&wc);
  HWND host = CreateWindowEx(0, "BenchHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 232, nullptr, nullptr, nullptr,
                             nullptr);
  auto* browser = new CGalleryBrowser;
  browser->Create(host, 0, 0, "CntData", "Gallery.cnt");
  browser->Init(0);
  browser->LoadGallery(2, "Bench", 0, 1, 1);
  browser->ShowContent(SW_SHOW);
  Pump();
  int entry = 1;
  for (auto _ : state) {
    // Entries 1 to 18 fill one screen and 19 to 36 the other. Starting from 1, the first pass
    // selects 19, the next 1, so no pass selects the entry already shown.
    entry = entry == 1 ? 19 : 1;  // the other screen: 18 new thumbnails
    browser->SelectEntry(entry);
    // Inside the loop so that the painting counts towards the time.
    Pump();
  }
  browser->Close();
  delete browser;
  DestroyWindow(host);
  delete g_pGalleries[2];
  g_pGalleries[2] = nullptr;
  // Removes the CntData link itself, not the skins it points to. A folder left behind would make
  // the next call's create_directory_symlink throw.
  fs::remove_all(folder);
}
BENCHMARK(BM_BrowserScreen)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
