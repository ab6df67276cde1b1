// The export Advance panel: hosts the five option panels at "#Pos" and forwards to them.
#include "panels/ad_export.h"

namespace {

// Owns five option panels, numbered 1 to 5 as GIF, BMP, JPG, project and scene, and forwards
// outside settings to those concerned. The constructor creates them and registers link_, through
// which the page setters reach this object. CreatePanel must run before SetData, which hosts the
// sub-panels from the folder kept there. current_ holds the number last asked for, and
// ShowEstimate and Repaint go by it.
ChildEntry g_adExportTable[] = {{"#Pos", 0, -1}};

constexpr int kAllFrames = 0x10000558;
constexpr int kCurrentFrame = 0x10000559;

struct SubSkin {
  const char* skin;
};
const SubSkin kSubSkins[5] = {{"output-gif.cnt"}, {"output-bmp.cnt"}, {"output-jpg.cnt"}, {"output-prj.cnt"},
                              {"output-SCX.cnt"}};

// Estimate texts by ParameterId: 0x1000054a GIF .. 0x1000054d project.
constexpr int kFirstEstimateText = 0x1000054a;

}  // namespace

CAdExport::CAdExport()
    : gif_(new CExportGif), bmp_(new CExportBmp), jpg_(new CExportJpg), project_(new CExportProject),
      scene_(new CExportScene) {
  Describe(g_adExportTable, 1);
  link_.host = this;
  g_pageSetters.exportPage = &link_;
}

CAdExport::~CAdExport() {
  // Cleared only while it still points to this link, so that a panel registered later keeps its
  // entry. Left in place, it would lead to a destroyed host.
  if (g_pageSetters.exportPage == &link_) g_pageSetters.exportPage = nullptr;
  for (int which = 1; which <= 5; ++which) {
    CPagePanel* sub = SubPanel(which);
    sub->Close();
    delete sub;
  }
}

// A number outside 1 to 5 gives null, which ShowSubPanel and Repaint take as no panel.
CPagePanel* CAdExport::SubPanel(int which) const {
  CPagePanel* const subs[5] = {gif_, bmp_, jpg_, project_, scene_};
  return which >= 1 && which <= 5 ? subs[which - 1] : nullptr;
}

HWND CAdExport::CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) {
  // Kept because SetData needs the folder again for the sub-panels; null becomes an empty string.
  folder_ = folder ? folder : "";
  return CPagePanel::CreatePanel(parent, x, y, folder, skin);
}

int CAdExport::SetData() {
  SetColumn(0);
  BindChildTable();
  for (int which = 1; which <= 5; ++which) HostSubPanel(SubPanel(which), 0, folder_.c_str(), kSubSkins[which - 1].skin);
  gif_->ShowContent(SW_SHOW);
  return 1;
}

int CAdExport::ShowSubPanel(int which) {
  int previous = current_;
  // Stored before the number is checked: an unknown one hides the old panel, shows none, and is
  // what the next call returns as previous.
  current_ = which;
  if (CPagePanel* old = SubPanel(previous)) old->ShowContent(SW_HIDE);
  CPagePanel* shown = SubPanel(which);
  if (!shown) return previous;
  shown->ShowContent(SW_SHOW);
  // GIF turns its loop on and sends kAllFrames, BMP and JPG send kCurrentFrame, and the project
  // and scene panels send neither.
  if (which == 1) {
    gif_->SetLoop(1);
    SendParameter(kAllFrames, 0);
  } else if (which == 2 || which == 3) {
    SendParameter(kCurrentFrame, 1);
  }
  return previous;
}

int CAdExport::SetParameter(int id, int value, int max, int min, int step) {
  gif_->SetParameter(id, value, max, min, step);
  bmp_->SetParameter(id, value, max, min, step);
  jpg_->SetParameter(id, value, max, min, step);
  return 1;
}

int CAdExport::SetTransparencyImage(const char* path) { return gif_->SetTransparencyImage(path); }

int CAdExport::SetEstimateText(int id, const char* text) {
  CExportOptions* const targets[4] = {gif_, bmp_, jpg_, project_};
  // The ids follow the order of the targets: 0x1000054c less 0x1000054a is 2, the JPG panel. Ids
  // outside the four are ignored.
  int which = id - kFirstEstimateText;
  if (which >= 0 && which < 4) targets[which]->SetEstimateText(text);
  return 1;
}

int CAdExport::ShowEstimate(int on) {
  CExportOptions* const targets[4] = {gif_, bmp_, jpg_, project_};
  // The scene panel, number 5, is not among the targets, so nothing happens while it is current.
  if (current_ >= 1 && current_ <= 4) targets[current_ - 1]->ShowEstimate(on);
  return 1;
}

int CAdExport::ClearGifPalette() { return gif_->ClearPalette(); }

int CAdExport::SetGifSettings(int colourItem, int transparent, int kind, const char* imagePath, int optimise,
                              int loop) {
  return gif_->SetSettings(colourItem, transparent, kind, imagePath, optimise, loop);
}

int CAdExport::ResetOptions() {
  gif_->ResetOptions();
  bmp_->ResetOptions();
  jpg_->ResetOptions();
  project_->ResetOptions();
  return 1;
}

int CAdExport::CloseDropLists() {
  gif_->CloseDropList();
  jpg_->CloseDropList();
  return 1;
}

int CAdExport::Repaint() {
  if (CPagePanel* sub = SubPanel(current_)) SendMessage(sub->GetHWND(), WM_PAINT, 0, 0);
  return 1;
}

void ExportSetterLink::SetParameter(int id, int value, int max, int min, int step) {
  host->SetParameter(id, value, max, min, step);
}
void ExportSetterLink::SetTransparencyImage(const char* path) { host->SetTransparencyImage(path); }
void ExportSetterLink::SetGifSettings(int colorItem, int transparency, int transparencyKind, const char* imagePath,
                                      int optimize, int loop) {
  host->SetGifSettings(colorItem, transparency, transparencyKind, imagePath, optimize, loop);
}
void ExportSetterLink::ShowEstimate(int on) { host->ShowEstimate(on); }
