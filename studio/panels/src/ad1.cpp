// The project Advance panel.
#include "panels/ad1.h"

#include <string>

#include "publish/web_project_mode.h"
#include "shell/gallery_commands.h"

namespace {

// Offers import, export and a web publish action on three picture children. CreatePanel picks the
// skin folder by web project mode, SetData then binds the children and leaves export disabled
// until EnableExport is called with a non-zero value, and OnCommand turns a click into a parameter
// or the publish steps.
ChildEntry g_ad1Table[CAd1::kRows] = {{"Import", 0, -1}, {"Export", 1, -1}, {"PY", 2, -1}};

const ToolTipEntry kToolTips[] = {{CAd1::kImport, 5037}, {CAd1::kExport, 5038}, {CAd1::kPY, 5413}};

constexpr int kImportProject = 0x10000411;
constexpr int kExportProject = 0x10000412;

}  // namespace

CAd1::CAd1() { Describe(g_ad1Table, kRows); }

HWND CAd1::CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) {
  if (!IsWebProjectMode()) return CPagePanel::CreatePanel(parent, x, y, folder, skin);
  std::string web = std::string(folder) + "\\Pakvu";
  return CPagePanel::CreatePanel(parent, x, y, web.c_str(), skin);
}

int CAd1::SetData() {
  SetColumn(0);
  BindChildTable("void CAd1::SetData() mapping warning");
  EnableExport(0);
  SetToolTipTexts(kToolTips, static_cast<int>(sizeof kToolTips / sizeof kToolTips[0]));
  return 1;
}

int CAd1::EnableExport(int on) {
  for (int row : {kExport, kPY}) {
    // Outside web project mode the loop ends before kPY, so that child keeps the face and state it
    // had.
    if (row == kPY && !IsWebProjectMode()) break;
    SetChildFace(Id(row), on ? -1 : 1);
    EnableChild(Id(row), on ? 1 : 0);
  }
  return 1;
}

int CAd1::OnCommand(int commandIndex) {
  switch (commandIndex) {
    case kImport: SendParameter(kImportProject, 0); break;
    case kExport: SendParameter(kExportProject, 0); break;
    case kPY:
      // The output options and the project writing depend on the save: a zero result skips both.
      if (SaveToGallery()) {
        ShowGifOutputOptions(owner_);
        WriteWebProject();
      }
      break;
    default: break;
  }
  return 1;
}
