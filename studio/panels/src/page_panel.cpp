// Set-up, child table and values of every panel.
#include "panels/page_panel.h"

#include <cstdlib>

#include "panels/clip_below.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

// A derived panel first calls Describe with its tables, and CreatePanel later makes the window and
// calls SetData, which binds the names to child ids and places the number edits. From then on each
// edit slot shares one index across its spec, its window and its ranged value. Values set from
// outside go through SetParameter to the edit and slider, while typed values are clamped and sent
// to the owner.
CPagePanel::CPagePanel() = default;

CPagePanel::~CPagePanel() {
  if (brush_) DeleteObject(brush_);
}

// Keeps pointers to the tables, not copies, so they must outlive the panel; BindChildTable writes
// into them. The edit and range lists get their final size here, with empty windows until SetData.
void CPagePanel::Describe(ChildEntry* table, int rows, const NumberEditSpec* edits, int editCount) {
  table_ = table;
  rows_ = rows;
  editSpecs_ = edits;
  edits_.assign(static_cast<size_t>(editCount), nullptr);
  ranges_.assign(static_cast<size_t>(editCount), RangedValue{});
}

HWND CPagePanel::CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) {
  // Commands go to the owner. A sub-panel uses the window above its host, so its commands bypass
  // the host panel.
  owner_ = subPanel_ ? GetParent(parent) : parent;
  instance_ = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(parent, GWLP_HINSTANCE));
  panelWindow_ = Create(parent, x, y, WS_CHILD, folder, skin, folder, ".bmp", CNT_REGION_NONE);
  // Needs panelWindow_, which becomes the parent of the number edits.
  SetData();
  return panelWindow_;
}

int CPagePanel::SetData() {
  SetColumn(0);
  // Must run before the edits are created, since they find their places by child id.
  BindChildTable();
  CreateNumberEdits();
  return 1;
}

void CPagePanel::BindChildTable(const char* warning) {
  for (int row = 0; row < rows_; ++row) {
    table_[row].childId = GetChildByName(table_[row].name);
    if (warning) DebugTrace("%s", warning);
  }
}

int CPagePanel::ChildIndex(int childId) const {
  for (int row = 0; row < rows_; ++row)
    if (table_[row].childId == childId) return table_[row].commandIndex;
  return -1;
}

// The range check lets callers pass -1 for a row that does not exist, such as a missing slider,
// and test the result for a negative id.
int CPagePanel::Id(int row) const { return row >= 0 && row < rows_ ? table_[row].childId : -1; }

const char* CPagePanel::RowName(int row) const { return row >= 0 && row < rows_ ? table_[row].name : ""; }

void CPagePanel::CreateNumberEdits() {
  for (size_t slot = 0; slot < edits_.size(); ++slot) {
    const NumberEditSpec& edit = editSpecs_[slot];
    int place = Id(edit.placeRow);
    RECT r{};
    EnableChild(place, 0);
    GetChildRect(place, &r);
    edits_[slot] = CreateNumberEdit(r.left, r.top, r.right - r.left, r.bottom - r.top, panelWindow_, instance_,
                                    edit.signedValues);
    if (edits_[slot]) SubclassNumberEdit(&edits_[slot], edit.commandId, edit.maxChars);
    // The place's picture lies under the box and must not cover the number when it repaints.
    ClipSiblingsBelow(edits_[slot]);
  }
}

void CPagePanel::SetToolTipTexts(const ToolTipEntry* tips, int count, int bufferSize) {
  std::vector<char> text(static_cast<size_t>(bufferSize));
  for (int i = 0; i < count; ++i) {
    // Cleared on each turn so that a string that fails to load does not show the previous tip's
    // text.
    text[0] = '\0';
    LoadResString(tips[i].textId, text.data(), bufferSize);
    SetChildToolTips(Id(tips[i].row), text.data());
  }
}

HWND CPagePanel::HostSubPanel(CPagePanel* sub, int placeRow, const char* folder, const char* skin) {
  RECT r{};
  EnableChild(Id(placeRow), 0);
  GetChildRect(Id(placeRow), &r);
  // Must be set before CreatePanel, which reads it to choose the owner.
  sub->subPanel_ = true;
  return sub->CreatePanel(panelWindow_, r.left, r.top, folder, skin);
}

int CPagePanel::EditSlotOfCommand(int commandId) const {
  for (size_t slot = 0; slot < edits_.size(); ++slot)
    if (editSpecs_[slot].commandId == commandId) return static_cast<int>(slot);
  return -1;
}

void CPagePanel::SendParameter(int parameterId, int value) const {
  // The cast through unsigned keeps an id with its top bit set from being sign-extended into a
  // 64-bit WPARAM. SendMessage returns only after the owner has handled the command.
  SendMessage(owner_, WM_COMMAND, static_cast<WPARAM>(static_cast<unsigned>(parameterId)), value);
}

void CPagePanel::MoveSlider(int slot) {
  int slider = Id(editSpecs_[slot].sliderRow);
  if (slider >= 0) SetChildScrollValue(slider, ranges_[static_cast<size_t>(slot)].value);
}

// Empty or non-numeric text reads as 0 before clamping. The box is rewritten with the stored
// value, and nothing is sent to the owner; ReportEditValue does that.
int CPagePanel::CommitEdit(int slot) {
  HWND edit = edits_[static_cast<size_t>(slot)];
  RangedValue& rv = ranges_[static_cast<size_t>(slot)];
  char text[kNumberEditReadChars + 1] = {};
  GetWindowText(edit, text, sizeof text);
  int value = std::atoi(text);
  ClampEditValue(&value, &rv, edit);
  ShowEditValue(edit, rv.value);
  MoveSlider(slot);
  return rv.value;
}

int CPagePanel::SetParameter(int id, int value, int max, int min, int step) {
  for (size_t slot = 0; slot < edits_.size(); ++slot) {
    // An id of 0 marks an edit without a parameter and never matches. The loop does not stop at a
    // match, so several edits can show the same parameter.
    if (editSpecs_[slot].parameterId != id || !id) continue;
    RangedValue& rv = ranges_[slot];
    SetRangedValue(&rv, step, max, min, value);
    ShowEditValue(edits_[slot], rv.value);
    int slider = Id(editSpecs_[slot].sliderRow);
    if (slider >= 0) {
      // The range goes first so that the new value is set against the new limits.
      SetChildScrollRange(slider, min, max, step);
      SetChildScrollValue(slider, rv.value);
    }
  }
  return 1;
}

int CPagePanel::OnCommand(int) { return 1; }

int CPagePanel::OnEditCommand(int slot, int typed) {
  RangedValue& rv = ranges_[static_cast<size_t>(slot)];
  // An unchanged number sends nothing, which spares the owner repeated commands.
  if (typed != rv.value) {
    ClampEditValue(&typed, &rv, edits_[static_cast<size_t>(slot)]);
    MoveSlider(slot);
    if (editSpecs_[slot].parameterId) SendParameter(editSpecs_[slot].parameterId, rv.value);
  }
  return rv.value;
}

void CPagePanel::ReportEditValue(int slot) {
  const NumberEditSpec& edit = editSpecs_[slot];
  int value = ranges_[static_cast<size_t>(slot)].value;
  // An edit without a parameter reports to the panel's own window under its command id.
  if (edit.parameterId) SendParameter(edit.parameterId, value);
  else SendMessage(panelWindow_, WM_COMMAND, static_cast<WPARAM>(edit.commandId), value);
}

int CPagePanel::Click() { return DefaultPanelClick(); }

// A click on a panel closes the main frame's open drop-downs; before the frame exists there is
// nothing to close.
int DefaultPanelClick() {
  if (g_pMainFrame) g_pMainFrame->CloseDropDowns();
  return 1;
}
