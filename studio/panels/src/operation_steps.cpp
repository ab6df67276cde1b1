// The Operation panels of the project, object, material, effect, background and light steps:
// one table of rows each, their set-up and their item-button setters.
#include <iterator>

#include "panels/operation_panels.h"

namespace {

// Each step is described by data: child names, a parallel array of actions, tooltips and the rows
// of its item buttons. The constructors hand these to COpAdvancePanel together with a page number,
// and the base class then handles every click without step-specific code. What remains here is the
// starting state that some SetData methods set after the base has bound the children, and thin
// setters that pass the step's button rows to EnableItemButtonsOf.
enum ProjectRow { kProject, kProjectCollect, kProjectRemove, kProjectSelect, kProjectAdvance, kProjectApply };
// The second field is the row number that ChildIndex returns for a click, so it must equal the
// entry's position here and in kProjectRows. The -1 is a placeholder until BindChildTable writes
// the child id.
ChildEntry g_projectTable[] = {{"Project", 0, -1}, {"Collect", 1, -1}, {"Remove", 2, -1},
                               {"Select", 3, -1},  {"PopAdv", 4, -1},  {"%Apply", 5, -1}};
// The last row is a toggle: it sends 1 or 0 under the same command id that SetData uses to
// announce the starting state.
const OpRow kProjectRows[] = {{0x1000040d, OpAction::Send}, {0x1000040e, OpAction::Send},
                              {0x1000040f, OpAction::Send}, {0x10000410, OpAction::Send},
                              {0x10000402, OpAction::Advance}, {0x10000414, OpAction::Toggle}};
// Tips name their row, so their order is free, and the Advance button simply has none.
const ToolTipEntry kProjectTips[] = {
    {kProject, 5052}, {kProjectCollect, 5051}, {kProjectRemove, 5053}, {kProjectSelect, 5050}, {kProjectApply, 5054}};
// The order is collect, select, remove, which differs from the row order above.
constexpr ItemButtons kProjectItems = {kProjectCollect, kProjectSelect, kProjectRemove};
constexpr int kAutoApply = 0x10000414;

enum ObjectRow { kImpObj, kImpImg, kObjectCollect, kObjectRemove, kObjectSelect, kObjectAdvance };
ChildEntry g_objectTable[] = {{"ImpObj", 0, -1}, {"ImpImg", 1, -1}, {"Collect", 2, -1},
                              {"Remove", 3, -1}, {"Select", 4, -1}, {"PopAdv", 5, -1}};
const OpRow kObjectRows[] = {{0x10000416, OpAction::Send}, {0x10000417, OpAction::Send},
                             {0x10000418, OpAction::Send}, {0x10000419, OpAction::Send},
                             {0x1000041a, OpAction::Send}, {0x10000403, OpAction::Advance}};
const ToolTipEntry kObjectTips[] = {
    {kImpObj, 5058}, {kImpImg, 5059}, {kObjectCollect, 5056}, {kObjectRemove, 5057}, {kObjectSelect, 5055}};
constexpr ItemButtons kObjectItems = {kObjectCollect, kObjectSelect, kObjectRemove};

enum MaterialRow { kMaterialApply, kMaterialRemove, kMaterialRestore, kMaterialAdvance, kMaterialCollect };
ChildEntry g_materialTable[] = {
    {"Apply", 0, -1}, {"Remove", 1, -1}, {"restore", 2, -1}, {"PopAdv", 3, -1}, {"collect", 4, -1}};
const OpRow kMaterialRows[] = {{0x10000430, OpAction::Send}, {0x10000431, OpAction::Send},
                               {0x10000441, OpAction::Send}, {0x10000405, OpAction::Advance},
                               {0x10000434, OpAction::Send}};
const ToolTipEntry kMaterialTips[] = {
    {kMaterialApply, 5107}, {kMaterialRemove, 5108}, {kMaterialRestore, 5110}, {kMaterialCollect, 5109}};
// Apply takes the place of select here, so case 2 of EnableItemButtonsOf switches Apply and Remove
// together.
constexpr ItemButtons kMaterialItems = {kMaterialCollect, kMaterialApply, kMaterialRemove};

ChildEntry g_effectTable[] = {{"apply", 0, -1}, {"PopAdv", 1, -1}};
const OpRow kEffectRows[] = {{0x10000482, OpAction::Send}, {0x10000406, OpAction::Advance}};
// This table has no row names; 0 is the apply row.
const ToolTipEntry kEffectTips[] = {{0, 5112}};

enum BackgroundRow { kIPImage, kBackCollect, kBackRemove, kBackSelect, kBackAdvance };
ChildEntry g_backgroundTable[] = {
    {"IPImage", 0, -1}, {"Collect", 1, -1}, {"Remove", 2, -1}, {"Select", 3, -1}, {"PopAdv", 4, -1}};
const OpRow kBackgroundRows[] = {{0x100004f3, OpAction::Send}, {0x100004f4, OpAction::Send},
                                 {0x100004f5, OpAction::Send}, {0x100004f6, OpAction::Send},
                                 {0x10000408, OpAction::Advance}};
const ToolTipEntry kBackgroundTips[] = {{kIPImage, 5124}, {kBackCollect, 5122}, {kBackRemove, 5123}, {kBackSelect, 5121}};
constexpr ItemButtons kBackgroundItems = {kBackCollect, kBackSelect, kBackRemove};

enum LightRow { kLightRemove, kLightApply, kLightRestore, kLightAdvance, kLightCollect };
ChildEntry g_lightTable[] = {
    {"Remove", 0, -1}, {"Apply", 1, -1}, {"restore", 2, -1}, {"PopAdv", 3, -1}, {"Collect", 4, -1}};
// The commands follow the rows and not their own numbers: the last row, Collect, has 0x10000505,
// while Apply in row 1 has 0x10000506. Moving a row in one table alone would send another button's
// command.
const OpRow kLightRows[] = {{0x10000504, OpAction::Send}, {0x10000506, OpAction::Send},
                            {0x10000519, OpAction::Send}, {0x10000409, OpAction::Advance},
                            {0x10000505, OpAction::Send}};
const ToolTipEntry kLightTips[] = {
    {kLightApply, 5128}, {kLightCollect, 5130}, {kLightRemove, 5129}, {kLightRestore, 5131}};
// The light step has no collect button among its item buttons.
constexpr ItemButtons kLightItems = {-1, kLightApply, kLightRemove};

// Taking the array by reference keeps its length, so the counts follow the tables when rows are
// added, and passing a plain pointer does not compile.
template <typename T, size_t N>
constexpr int Count(const T (&)[N]) {
  return static_cast<int>(N);
}

}  // namespace

// Page 1 selects this panel's entry in the main frame's advanceOpen and its slot in
// SetOperationAdvance.
COpProject::COpProject()
    : COpAdvancePanel(g_projectTable, kProjectRows, Count(kProjectRows), kProjectTips, Count(kProjectTips), 1) {}

int COpProject::SetData() {
  COpAdvancePanel::SetData();
  // Needs the child ids bound by the call above. Only collect is disabled; select and remove keep
  // their state.
  EnableItemButtons(0, 1);
  SetChildButtonState(Id(kProjectApply), 1);
  // The owner is told as well, so that it starts with the same setting the pressed button shows.
  SendParameter(kAutoApply, 1);
  return 1;
}

int COpProject::EnableItemButtons(int enable, int which) {
  return EnableItemButtonsOf(*this, kProjectItems, enable, which);
}

COpObject::COpObject()
    : COpAdvancePanel(g_objectTable, kObjectRows, Count(kObjectRows), kObjectTips, Count(kObjectTips), 2) {}

int COpObject::SetData() {
  COpAdvancePanel::SetData();
  // Collect starts disabled until a later call with which 1 enables it.
  EnableItemButtons(0, 1);
  return 1;
}

int COpObject::EnableItemButtons(int enable, int which) {
  return EnableItemButtonsOf(*this, kObjectItems, enable, which);
}

COpMaterial::COpMaterial()
    : COpAdvancePanel(g_materialTable, kMaterialRows, Count(kMaterialRows), kMaterialTips, Count(kMaterialTips), 4) {}

// With which 4 this can leave Apply usable while Remove is always disabled.
int COpMaterial::EnableItemButtons(int enable, int which) {
  return EnableItemButtonsOf(*this, kMaterialItems, enable, which);
}

// The only panel here without item buttons, so the inherited set-up is enough.
COpEffect::COpEffect()
    : COpAdvancePanel(g_effectTable, kEffectRows, Count(kEffectRows), kEffectTips, Count(kEffectTips), 5) {}

COpBackground::COpBackground()
    : COpAdvancePanel(g_backgroundTable, kBackgroundRows, Count(kBackgroundRows), kBackgroundTips,
                      Count(kBackgroundTips), 7) {}

int COpBackground::SetData() {
  COpAdvancePanel::SetData();
  // Runs after the base set-up for the same reason as in COpProject: before it, Id() has no bound
  // child to give.
  EnableItemButtons(0, 1);
  return 1;
}

int COpBackground::EnableItemButtons(int enable, int which) {
  return EnableItemButtonsOf(*this, kBackgroundItems, enable, which);
}

COpLight::COpLight() : COpAdvancePanel(g_lightTable, kLightRows, Count(kLightRows), kLightTips, Count(kLightTips), 8) {}

// A which of 1 does nothing here, because the collect row is -1. The Collect child itself still
// sends its command when clicked.
int COpLight::EnableItemButtons(int enable, int which) {
  return EnableItemButtonsOf(*this, kLightItems, enable, which);
}

// Restore is not part of ItemButtons, so it has its own setter.
int COpLight::EnableRestore(int on) {
  Arm(kLightRestore, on);
  return 1;
}
