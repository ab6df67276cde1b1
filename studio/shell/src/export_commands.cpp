// The export step's commands: the format tab, the GIF, BMP, JPG, project and scene options,
// estimates, the output preview, transparency and the frame range, and the exports.
#include <cstring>

#include "panels/page_objects.h"
#include "scene/export_choices.h"
#include "scene/open_file.h"
#include "scene/output.h"
#include "scene/page_sync.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/save_output.h"
#include "scene/scene_globals.h"
#include "shell/command_families.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

OutputDesc& Output() { return m_oImageDesc.oOutputDesc; }
int& RenderFlags() { return m_oImageDesc.oSceneDesc.iRenderFlags; }
bool OutputPreviewOn() { return (RenderFlags() & RENDER_OUTPUT_PREVIEW) != 0; }

using Handler = void (*)(CMainFrame*, int id, int value);

// The tab's value serves both as the sub-panel to show and as the page to synchronise.
void FormatTab(CMainFrame*, int, int value) {
  if (g_pAdExport) g_pAdExport->ShowSubPanel(value);
  SyncExportPage(value);
}

// Exports through the save dialog, by id: filter (name and pattern, double-NUL ended) and title text.
struct ExportKind {
  int id;
  int saveKind;
  FileFilter filter;
  int title;
};
// The ids repeat those of the ExportFile rows in kCommands; an id listed there but not here would
// export nothing. In each filter the literal's own ending NUL supplies the second of the two.
const ExportKind kExports[] = {
    {0x10000556, SAVE_FRAMES, "GIF(*.gif)\0*.gif\0", 5338},
    {0x10000560, SAVE_FRAMES, "BMP(*.bmp)\0*.bmp\0", 5339},
    {0x10000567, SAVE_FRAMES, "JPG(*.jpg)\0*.jpg;*.jpeg\0", 5340},
    {0x1000056d, SAVE_FRAMES, "PNG(*.png)\0*.png\0", 5341},
    {0x1000057f, SAVE_MODEL, "Model(*.scx)\0*.scx\0", 5353},
};

void ExportFile(CMainFrame* frame, int id, int) {
  for (const ExportKind& kind : kExports) {
    if (kind.id != id) continue;
    SaveOutputAs(kind.saveKind, frame->GetHWND(), "", kind.filter, GetResString(kind.title));
    if (kind.saveKind == SAVE_MODEL) InvalidateDisplay();
  }
}

// The resources switch decides both the kind of project saved and the filter offered, so the two
// must be changed together.
void ExportProject(CMainFrame* frame, int, int) {
  const char* title = GetResString(5336);
  if (g_withResources)
    SaveOutputAs(SAVE_PACKED_PROJECT, frame->GetHWND(), "", kPackedProjectFilter, title);
  else
    SaveOutputAs(SAVE_PROJECT, frame->GetHWND(), "", kProjectFileFilter, title);
  InvalidateDisplay();
}

void Estimate(CMainFrame*, int id, int) {
  SetCursor(g_hWaitCursor);
  // The GIF twin that no panel sends estimates as the GIF panel.
  RenderEstimate(id == 0x1000056b ? ESTIMATE_GIF : id);
}

void EstimateProject(CMainFrame*, int, int) { EstimateProjectSize(ESTIMATE_PROJECT_TEXT, g_withResources); }

// The flag stays in the live scene, where the transparency handlers read it to decide whether a
// change must be rendered at once.
void OutputPreview(CMainFrame*, int, int value) {
  if (value) RenderFlags() |= RENDER_OUTPUT_PREVIEW;
  else RenderFlags() &= ~RENDER_OUTPUT_PREVIEW;
  RenderAndShow(0);
}

// On selects mode 1. Off selects mode 0 and, if the switch had been on, also ends the output
// preview.
void TransparencySwitch(CMainFrame*, int, int value) {
  if (value) {
    Output().iTransparencyMode = 1;
    g_transparencySwitch = 1;
    if (OutputPreviewOn()) RenderAndShow(0);
    return;
  }
  Output().iTransparencyMode = 0;
  // After this branch the preview flag is clear, which normally keeps the last test from rendering
  // a second time. If the switch was already off, the preview stays on and that last test draws it
  // with mode 0.
  if (g_transparencySwitch && OutputPreviewOn()) {
    RenderFlags() &= ~RENDER_OUTPUT_PREVIEW;
    RenderAndShow(0);
  }
  g_transparencySwitch = 0;
  if (OutputPreviewOn()) RenderAndShow(0);
}

// Transparency modes 1, 2, 3 by the GIF radios and their twins.
void TransparencyMode(CMainFrame* frame, int id, int) {
  // The two id groups are told apart by their first id: 0x10000552 - 0x10000550 + 1 and 0x10000571
  // - 0x1000056f + 1 both give mode 3.
  const int first = id >= 0x1000056f ? 0x1000056f : 0x10000550;
  const int mode = id - first + 1;
  Output().iTransparencyMode = mode;
  if (OutputPreviewOn()) RenderAndShow(1);
  // Mouse mode 9 is what PickAction sets; choosing mode 1 ends it and returns to view mode 1 with
  // its button pressed.
  if (mode == 1 && frame->mouseMode == 9) {
    frame->mouseMode = 1;
    frame->Press(FC_SUR, 1);
  }
}

// The picking action is stored only in transparency mode 2. The mouse mode is set last, so 9
// stands whatever ResetViewModes does to it.
void PickAction(CMainFrame* frame, int, int value) {
  if (Output().iTransparencyMode == 2) {
    frame->ResetViewModes();
    g_colorPickAction = value;
  }
  frame->mouseMode = 9;
}

void TransparencyImage(CMainFrame*, int id, int) {
  const char* file = ChooseImageFile(GetResString(5337), 1);
  // A cancelled choice leaves the stored path as it was.
  if (!file || !*file) return;
  OutputDesc& out = Output();
  std::strncpy(out.szTransImagePath, file, sizeof out.szTransImagePath - 1);
  // strncpy writes no ending NUL when the path fills the space, so the last byte is set here.
  out.szTransImagePath[sizeof out.szTransImagePath - 1] = '\0';
  // The twin stores the path only.
  if (id == 0x1000056e) return;
  if (g_pAdExport) g_pAdExport->SetTransparencyImage(out.szTransImagePath);
  RenderAndShow(1);
  InvalidateDisplay();
}

void SetBit(int* word, int bit, int on) { *word = on ? (*word | bit) : (*word & ~bit); }
void Optimise(CMainFrame*, int, int value) { SetBit(&Output().iGifOptions, 0x1, value != 0); }
void Loop(CMainFrame*, int, int value) { SetBit(&Output().iGifOptions, 0x10, value != 0); }

// The value is a position in the list, 0 for 256 colours up to 8 for 2; other values leave the
// setting unchanged.
void GifColours(CMainFrame*, int, int value) {
  static const int kColours[9] = {256, 196, 128, 64, 32, 16, 8, 4, 2};
  if (value >= 0 && value < 9) Output().iGifColors = kColours[value];
}

// Positions 0 to 2 come from the table and everything else, including position 3, gives 30.
void JpgQuality(CMainFrame*, int, int value) {
  static const int kQualities[3] = {128, 75, 50};
  Output().iJpgQuality = value >= 0 && value < 3 ? kQualities[value] : 30;
}

void Progressive(CMainFrame*, int, int value) { Output().iJpgProgressive = value != 0; }
void WithResources(CMainFrame*, int, int value) { g_withResources = value != 0; }

// Frame choices: 1 all frames, 2 the current frame, 3 the typed range.
void ChooseFrames(int choice) {
  // iFrameRange holds two frame numbers counted from 0, the first in the low 16 bits and the last
  // in the high ones. All of 10 frames is 9 << 16, frames 0 to 9; current frame 4 is 4 in both
  // halves. A typed range keeps the stored numbers and only records the choice, and an unknown
  // choice changes nothing.
  OutputDesc& out = Output();
  if (choice == FRAMES_ALL) out.iFrameRange = (OutputFrameCount() - 1) << 16;
  else if (choice == FRAMES_CURRENT) out.iFrameRange = (g_playerFrame & 0xffff) | (g_playerFrame << 16);
  else if (choice != FRAMES_TYPED_RANGE) return;
  g_exportFrameChoice = choice;
}

void AllFrames(CMainFrame*, int, int) { ChooseFrames(FRAMES_ALL); }
void CurrentFrame(CMainFrame*, int, int) { ChooseFrames(FRAMES_CURRENT); }
void TypedRange(CMainFrame*, int, int) { ChooseFrames(FRAMES_TYPED_RANGE); }
void FrameChoice(CMainFrame*, int, int value) { ChooseFrames(value); }

// The typed number counts from 1, so 5 is stored as 4. The mask keeps the value inside the low
// half: a typed 0 becomes -1, which would otherwise overwrite the range's end as well.
void RangeStart(CMainFrame*, int, int value) {
  int& range = Output().iFrameRange;
  range = (range & ~0xffff) | ((value - 1) & 0xffff);
}

// Replaces the high half and keeps the start: a typed 12 is stored as 11 << 16.
void RangeEnd(CMainFrame*, int, int value) {
  int& range = Output().iFrameRange;
  range = (range & 0xffff) | ((value - 1) << 16);
}

struct Command {
  int id;
  Handler handler;
};
// Several ids share one handler because the format panels repeat the same controls. Handlers that
// depend on the control get the id too; TransparencyMode calculates with it, so its two groups of
// three must stay consecutive.
const Command kCommands[] = {
    {0x1000054e, FormatTab},       {0x1000054f, TransparencyImage}, {0x10000550, TransparencyMode},
    {0x10000551, TransparencyMode}, {0x10000552, TransparencyMode}, {0x10000553, Optimise},
    {0x10000554, Estimate},        {0x10000555, OutputPreview},     {0x10000556, ExportFile},
    {0x10000557, GifColours},      {0x10000558, AllFrames},         {0x10000559, CurrentFrame},
    {0x1000055a, TypedRange},      {0x1000055b, RangeStart},        {0x1000055c, RangeEnd},
    {0x1000055d, PickAction},      {0x1000055e, Estimate},          {0x1000055f, OutputPreview},
    {0x10000560, ExportFile},      {0x10000561, FrameChoice},       {0x10000562, RangeStart},
    {0x10000563, RangeEnd},        {0x10000564, FrameChoice},       {0x10000565, Estimate},
    {0x10000566, OutputPreview},   {0x10000567, ExportFile},        {0x10000568, RangeStart},
    {0x10000569, RangeEnd},        {0x1000056a, PickAction},        {0x1000056b, Estimate},
    {0x1000056c, OutputPreview},   {0x1000056d, ExportFile},        {0x1000056e, TransparencyImage},
    {0x1000056f, TransparencyMode}, {0x10000570, TransparencyMode}, {0x10000571, TransparencyMode},
    {0x10000572, AllFrames},       {0x10000573, CurrentFrame},      {0x10000576, RangeStart},
    {0x10000577, RangeEnd},        {0x10000578, JpgQuality},        {0x10000579, TransparencySwitch},
    {0x1000057a, Progressive},     {0x1000057b, Loop},              {0x1000057c, EstimateProject},
    {0x1000057d, ExportProject},   {0x1000057e, WithResources},     {0x1000057f, ExportFile},
};

}  // namespace

// Returns 1 for an id without a row as well, so the result does not tell whether a handler ran.
int ExportCommand(CMainFrame* frame, int id, LPARAM value) {
  for (const Command& command : kCommands)
    if (command.id == id) command.handler(frame, id, static_cast<int>(value));
  return 1;
}
