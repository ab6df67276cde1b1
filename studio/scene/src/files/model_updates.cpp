/*
 * Brings the player, the material tab and the render into line after the scene's model changes.
 * UpdateMaterialTab and UpdateColourAnimToggle derive switches from the model path, which must
 * therefore be set first. ShowOpenedModel and ApplyTextAnimation then choose between rendering at
 * once and leaving a running player to show the model. The 3DS options are settled earlier, before
 * the model is rendered.
 */
#include "scene/model_updates.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialog_support.h"
#include "engine/pictor2.h"
#include "platform/dialogs.h"
#include "scene/busy_cursor.h"
#include "scene/file_routines.h"
#include "scene/page_setters.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "scene/undo_history.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

int g_startFrameFlag;
// Counts the frames as the file gives them; the scene's iFrameCount is a third of this.
int g_animItemFrames;
// 1 lets an opened project bring its own background; with another value OpenProject keeps the
// present one.
int g_applyProjectBackground = 1;

namespace {

constexpr int kThreeDsTemplate = 105;
constexpr int kCentreBox = 1021;
constexpr int kOwnMaterialsBox = 1022;

// Styles that colour the model themselves.
constexpr EffectCode kNoMaterialStyles[] = {0x10000, 0x10007, 0x10008, 0x10009, 0x1000a, 0x10010,
                                            0x10011, 0x20001, 0x20002, 0x20003, 0x20004, 0x20005};
// Text animations that animate their colours.
const char* const kNoMaterialModels[] = {"textc_fade_in.scx", "textc_fade_in_out.scx", "textc_color.scx",
                                         "textc_color2.scx",  "textc_color3.scx",      "textc_opacity.scx",
                                         "textw_magiclamp.scx", "textw_neon.scx",      "textw_stamp.scx"};

std::string Lower(const char* text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

void SetAnimationToggle(const char* name, int enabled, int on) {
  if (g_pageSetters.animation) g_pageSetters.animation->SetToggle(name, enabled, on);
}

void ShowFrameNumber() {
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return;
  std::snprintf(frame->frameNumberText, sizeof frame->frameNumberText, "%d", m_oImageDesc.oAnmDesc.iEngineFrame);
  frame->RepaintChild(FC_FRAMEN);
}

HFONT g_threeDsFont;

}  // namespace

// The tab is refused when the style, the model's name or the model's animation type rules a
// material out. Names are looked for anywhere in the lowered path, so folder and letter case don't
// matter. g_materialAllowed keeps the answer for later renders, even without a frame.
void UpdateMaterialTab() {
  const EffectCode code = m_oImageDesc.oSceneDesc.oStyle.effectCode;
  bool refused = false;
  for (EffectCode style : kNoMaterialStyles) refused = refused || style == code;
  const std::string model = Lower(m_oImageDesc.oSceneDesc.szModelPath);
  for (const char* name : kNoMaterialModels) refused = refused || model.find(name) != std::string::npos;
  refused = refused || HasAnimationTypeCntFile(m_oImageDesc.oSceneDesc.szModelPath, 3) != 0;
  if (g_pMainFrame) g_pMainFrame->SetChildOn(FC_TAB_MATERIAL, refused ? 0 : 1);
  g_materialAllowed = refused ? 0 : 1;
}

// Colour animation is on only for an .scx model with at least one frame. In that case the %NAni
// toggle is switched off, since the frames now come from the model.
void UpdateColourAnimToggle() {
  g_colourAnimation = 0;
  const char* model = m_oImageDesc.oSceneDesc.szModelPath;
  if (IsScxFile(model) && GetFrameCount2(model) > 0) {
    SetAnimationToggle("%CAni", 1, 1);
    SetAnimationToggle("%NAni", 1, 0);
    g_colourAnimation = 1;
  } else {
    SetAnimationToggle("%CAni", 0, 0);
  }
}

// A 3DS file asks the user for its import options; other models get both option bits without a
// question. Call it before the render, which then works with the chosen options.
void PrepareModelImport(const char* path) {
  const size_t length = std::strlen(path);
  if (length >= 3 && Lower(path + length - 3) == "3ds") {
    ShowResDialog(kThreeDsTemplate, g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr, ThreeDsOptionsDialogProc);
  } else {
    m_oImageDesc.oAnmDesc.i3dsOptions = 3;
  }
}

// Bit 1 of the options follows the centre box and bit 2 the own-materials box. The scene record is
// changed directly, so there is no result to copy out afterwards.
INT_PTR ThreeDsOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  int& options = m_oImageDesc.oAnmDesc.i3dsOptions;
  int& flags = m_oImageDesc.oSceneDesc.iRenderFlags;
  switch (message) {
    case WM_INITDIALOG: {
      // The font stays in use by the controls while the dialog is open, so it is deleted only in
      // WM_DESTROY.
      g_threeDsFont = ApplyLocaleDialogFont(dialog);
      HWND parent = GetParent(dialog);
      if (parent) CenterWindowOver(&parent, &dialog, &dialog);
      // Each opening starts from 3, both bits set, whatever was chosen for the previous model.
      options = 3;
      CheckDlgButton(dialog, kCentreBox, BST_CHECKED);
      CheckDlgButton(dialog, kOwnMaterialsBox, (options & 2) ? BST_CHECKED : BST_UNCHECKED);
      return 1;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        // The centre choice also steers the next render: checked raises RENDER_LIGHTS_CHANGED and
        // drops RENDER_CLEAR, unchecked drops both.
        if (IsDlgButtonChecked(dialog, kCentreBox) == BST_CHECKED) {
          options |= 1;
          flags = (flags & ~RENDER_CLEAR) | RENDER_LIGHTS_CHANGED;
        } else {
          options &= ~1;
          flags &= ~(RENDER_LIGHTS_CHANGED | RENDER_CLEAR);
        }
        if (IsDlgButtonChecked(dialog, kOwnMaterialsBox) == BST_CHECKED) options |= 2;
        else options &= ~2;
        EndDialog(dialog, IDOK);
        return 1;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        // Cancel turns both options off but leaves the render flags alone. The import itself still
        // goes on, as the caller doesn't look at the dialog's result.
        options &= ~3;
        EndDialog(dialog, IDCANCEL);
        return 1;
      }
      return 0;
    case WM_DESTROY:
      if (g_threeDsFont) DeleteObject(g_threeDsFont);
      g_threeDsFont = nullptr;
      return 1;
    default:
      return 0;
  }
}

// The model path must already be in the scene. A model with colour animation hands its frames to
// the player; another model is just rendered. `wasPlaying` restarts a player that the caller
// stopped for the change.
int ShowOpenedModel(int kind, int withUndo, int wasPlaying) {
  CMainFrame* frame = g_pMainFrame;
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  AnmDesc& a = m_oImageDesc.oAnmDesc;
  UpdateColourAnimToggle();
  // The material target is changed for this render only and put back below, so the part chosen by
  // the user survives.
  const int savedTarget = s.iMatTarget;
  const bool material = g_materialApplied && g_materialAllowed;
  if (material) {
    s.iRenderFlags |= RENDER_MATERIAL;
    if (kind == MODEL_FLAT_IMAGE) s.iMatTarget = 2;
    else if (kind == MODEL_COLOR_TEXT_ANIMATION || kind == MODEL_STILL_TEXT) s.iMatTarget = 1;
  }
  if (g_colourAnimation) {
    // The model brings its own frames, so a separate animation file no longer applies.
    a.szAnimPath[0] = '\0';
    if (IsScxFile(s.szModelPath)) {
      const int n = GetFrameCount2(s.szModelPath);
      g_animItemFrames = g_playerFrameCount = n;
      // A model with 90 file frames gives an iFrameCount of 30.
      a.iFrameCount = n / 3;
      DebugTrace("%d m_oImageDesc.oAnmDesc.iFrameCount = %d", 2621, a.iFrameCount);
    }
    g_playerActive = 1;
    g_framesFromModel = 1;
    // While the player is running nothing is rendered here; the branch below only updates the
    // frames and records the undo state that RenderAndShow would otherwise be given.
    if (!g_playing) {
      UpdatePlayerFrames();
      if (frame) frame->ShowPlayerBar(1);
      UpdatePlayerAvailability();
      RenderAndShow(withUndo);
      if (wasPlaying) RestartPlayerBar();
    } else {
      UpdatePlayerFrames();
      if (withUndo) PushUndoState(&m_oImageDesc);
    }
  } else {
    RenderAndShow(withUndo);
  }
  if (material) s.iRenderFlags &= ~RENDER_MATERIAL;
  s.iMatTarget = savedTarget;
  g_startFrameFlag = HasFFDRoot();
  ShowFrameNumber();
  g_modelKind = kind;
  return 1;
}

// Works out the model kind from the path, rebuilds the text mesh, then renders or leaves the
// picture to the player. `stopPlayer` matters only without colour animation.
void ApplyTextAnimation(int colourAnim, int withUndo, int stopPlayer) {
  BusyCursor busy;
  const std::string model = Lower(m_oImageDesc.oSceneDesc.szModelPath);
  // "textc_" is tested first, and a name with neither mark is a plain text animation:
  // "textw_neon.scx" gives MODEL_TEXT_ANIMATION.
  g_modelKind = model.find("textc_") != std::string::npos        ? MODEL_COLOR_TEXT_ANIMATION
                : model.find("textw_still") != std::string::npos ? MODEL_STILL_TEXT
                                                                 : MODEL_TEXT_ANIMATION;
  CMainFrame* frame = g_pMainFrame;
  if (colourAnim) {
    RebuildTextModel(colourAnim, 1);
    if (frame) frame->ShowPlayerBar(1);
    UpdatePlayerAvailability();
    // A running player is restarted on the rebuilt text instead of a single picture being
    // rendered, so the undo state has to be pushed separately.
    if (g_playing) {
      if (withUndo) PushUndoState(&m_oImageDesc);
      RestartPlayerBar();
    } else {
      UpdatePlayerFrames();
      RenderAndShow(withUndo);
    }
  } else {
    RebuildTextModel(0, 0);
    // Stopping the player takes the place of the render on this path, and the undo state is again
    // pushed by hand.
    if (g_playerActive && stopPlayer) {
      ClickPlayerButton("Stop");
      g_framesFromModel = 0;
      if (frame) frame->ShowPlayerBar(0);
      if (withUndo) PushUndoState(&m_oImageDesc);
    } else {
      RenderAndShow(withUndo);
    }
  }
  // OpenAnimation returns to this model when a colour text goes back to its own frames.
  std::snprintf(g_textAnimModelPath, sizeof g_textAnimModelPath, "%s", m_oImageDesc.oSceneDesc.szModelPath);
  g_startFrameFlag = HasFFDRoot();
  ShowFrameNumber();
  if (g_pageSetters.animation) g_pageSetters.animation->SetToggle("%CAni", colourAnim ? 1 : 0, -1);
}

// Does nothing for models that aren't text. The player is left running if it is; otherwise the
// current frame is shown again, because the rebuild above has replaced the model it was drawn
// from.
void ReapplyTextAnimation(int colourAnim, int withUndo) {
  if (!(g_modelKind & MODEL_TEXT_BIT)) return;
  ApplyTextAnimation(colourAnim, withUndo, 0);
  if (!g_playing && g_playerFrameCount > 0) ShowFrame(m_oImageDesc.oAnmDesc.iCurrentFrame, 0);
}
