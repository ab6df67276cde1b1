// The realistic style's frame panel and the layouts of its two tabs.
#include "effects/effect_real.h"

#include "effects/style_panel_folder.h"

namespace {

// Runs the realistic style's panel, whose radio buttons switch between two CStylePanel tabs laid
// over the same "#Page" child. SetData makes both tabs, and they live until DestroyTabs; switching
// only shows one and hides the other, so setters and GetValues reach both whichever is visible.
// What a tab contains and sends comes from its static layout, while the frame itself sends the
// reset command.
constexpr int kRealReset = 0x10000487;
constexpr int kChooseBump = 0x100004ab;
// The specular value's edit place.
constexpr char kSpecularEdit[] = "#Sp" "ec";

// Each edit row joins a place, its two buttons and its slider to the command it sends and the
// setter id that fills it: "#Diff" sends 0x10000484 and is set through 0x10000447.
StylePanelLayout MakeSurface() {
  StylePanelLayout l{1, "CEffectRealSurface", "01-REAL_A.CNT",
                     {"DiffMin", "DiffAdd", "|DiffScr", "#Diff", "SpecMin", "SpecAdd", "|SpecScr", kSpecularEdit, "GloMin",
                      "GloAdd", "|GloScr", "#Glo", "%Abs"},
                     0,
                     {{"#Diff", "DiffMin", "DiffAdd", "|DiffScr", 127, 3, 0x10000484, 0x10000447},
                      {kSpecularEdit, "SpecMin", "SpecAdd", "|SpecScr", 128, 3, 0x10000485, 0x10000448},
                      {"#Glo", "GloMin", "GloAdd", "|GloScr", 129, 3, 0x10000486, 0x10000449}},
                     {}};
  l.toggle = "%Abs", l.toggleCommand = 0x10000488, l.toggleSetter = 0x1000044a;
  l.tab = true;
  // With no tip child the row look-up gives -1 and the tab installs no tooltip.
  l.tipChild = nullptr;
  return l;
}

StylePanelLayout MakeBump() {
  StylePanelLayout l{1, "CEffectRealBump", "01-REAL_B.CNT",
                     {"DenMin", "DenAdd", "|DenScr", "#Den", "HeiMin", "HeiAdd", "|HeiScr", "#Hei", "ImageCom",
                      "#Image", "%bump"},
                     0,
                     {{"#Den", "DenMin", "DenAdd", "|DenScr", 138, 3, 0x100004a9, 0x10000456},
                      {"#Hei", "HeiMin", "HeiAdd", "|HeiScr", 139, 3, 0x100004aa, 0x10000457}},
                     {}};
  l.toggle = "%bump", l.toggleCommand = 0x100004ac, l.toggleSetter = 0x1000044b;
  // The picture is enabled and disabled together with the switch, both on a click and through
  // SetToggle.
  l.toggleEnables = "#Image";
  l.texture = "#Image", l.textureButton = "ImageCom", l.textureCommand = kChooseBump;
  // Scaled and shown sizes are equal, so the thumbnail is painted one to one.
  l.previewSide = 23, l.previewShown = 23;
  l.bumpPicture = true;
  l.tab = true;
  l.tipChild = "ImageCom", l.tipText = 5366, l.tipBuffer = 256;
  return l;
}

}  // namespace

const StylePanelLayout& RealSurfaceLayout() {
  // Panels keep a reference to their layout, so it must outlive them; a function static is built
  // on first use and stays.
  static const StylePanelLayout layout = MakeSurface();
  return layout;
}

const StylePanelLayout& RealBumpLayout() {
  static const StylePanelLayout layout = MakeBump();
  return layout;
}

CEffectReal::CEffectReal() {
  subPanel_ = true;
  Describe(rows_, 4);
}

// When the host has already called DestroyTabs, both pointers are empty and this does nothing.
CEffectReal::~CEffectReal() { DestroyTabs(); }

int CEffectReal::SetData() {
  SetColumn(0);
  BindChildTable();
  surface_ = std::make_unique<CStylePanel>(RealSurfaceLayout());
  bump_ = std::make_unique<CStylePanel>(RealBumpLayout());
  // Row 3 is "#Page", the place of both tabs, which is why one of them has to be hidden straight
  // away.
  HostSubPanel(surface_.get(), 3, kStylePanelFolder, RealSurfaceLayout().skin);
  HostSubPanel(bump_.get(), 3, kStylePanelFolder, RealBumpLayout().skin);
  ShowTab(true);
  // Row 1 is the Surface radio button, set to agree with the tab just shown.
  SetChildButtonState(Id(1), 1);
  const ToolTipEntry tip[] = {{0, 5105}};
  SetToolTipTexts(tip, 1);
  return 1;
}

void CEffectReal::DestroyTabs() {
  for (std::unique_ptr<CStylePanel>* tab : {&surface_, &bump_}) {
    if (!*tab) continue;
    (*tab)->Close();
    tab->reset();
  }
}

void CEffectReal::ShowTab(bool surface) {
  if (surface_) surface_->ShowContent(surface ? SW_SHOW : SW_HIDE);
  if (bump_) bump_->ShowContent(surface ? SW_HIDE : SW_SHOW);
}

int CEffectReal::OnCommand(int row) {
  // Reset is sent from here because the tab layouts have neither a "reset" child nor a reset
  // command.
  if (row == 0) SendParameter(kRealReset, 0);
  else if (row == 1) ShowTab(true);
  else if (row == 2) ShowTab(false);
  return 1;
}

unsigned long CEffectReal::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The choose command of the Bump tab's button is handed on to owner_ and kept from the base
  // class.
  if (msg == WM_COMMAND && wParam == static_cast<WPARAM>(kChooseBump)) {
    SendMessage(owner_, WM_COMMAND, static_cast<WPARAM>(kChooseBump), 0);
    return 0;
  }
  CPagePanel::BeforeProc(hwnd, msg, wParam, lParam);
  return 0;
}

int CEffectReal::SetParameter(int id, int value, int max, int min, int step) {
  // Both tabs get every value, and each ignores ids missing from its layout: 0x10000456 changes
  // only "#Den" on the Bump tab.
  if (surface_) surface_->SetParameter(id, value, max, min, step);
  if (bump_) bump_->SetParameter(id, value, max, min, step);
  return 1;
}

int CEffectReal::SetToggle(int id, BOOL state) {
  // A tab's SetToggle takes no id, so the tab is picked here: 0x1000044b reaches Bump only.
  for (CStylePanel* tab : {surface_.get(), bump_.get()})
    if (tab && tab->layout().toggleSetter == id) tab->SetToggle(state);
  return 1;
}

int CEffectReal::SetBumpImage(const char* path) {
  if (bump_) bump_->SetPreviewPicture(path);
  return 1;
}

int CEffectReal::GetValues() {
  if (surface_) surface_->GetValues();
  if (bump_) bump_->GetValues();
  return 1;
}

int CEffectReal::Repaint() {
  SendMessage(panelWindow_, WM_PAINT, 0, 0);
  if (bump_) SendMessage(bump_->GetHWND(), WM_PAINT, 0, 0);
  return 1;
}
