/*
 * Opens a file of a given kind into the live scene and refreshes the display. OpenFileByKind finds
 * the kind's routine in a table. Projects, materials and lights are first read into a scratch
 * copy, which replaces the live record only once it has passed its checks. Models, texts,
 * animations and backgrounds have their path tested and then written straight into the live
 * record. A routine returns 0 when the file was refused, and then the display is left alone.
 */
#include <cstdio>
#include <cstring>

#include "engine/pictor2.h"
#include "gallery/gallery.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "scene/playback.h"
#include "scene/material_routines.h"
#include "records/live_slots.h"
#include "records/project_check.h"
#include "records/record_copy.h"
#include "scene/busy_cursor.h"
#include "scene/file_checks.h"
#include "scene/model_updates.h"
#include "scene/open_file.h"
#include "scene/page_setters.h"
#include "scene/page_state.h"
#include "scene/page_sync.h"
#include "scene/path_format.h"
#include "scene/project_file.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "scene/undo_history.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/text_ids.h"

namespace {

using Path = char[kPathSize];

// A null folder or file counts as empty, so a full path may be passed as the folder with "" as the
// file.
bool Join(Path& out, const char* folder, const char* file) {
  return FormatPath(out, "%s%s", folder ? folder : "", file ? file : "");
}

// The live record takes `loaded` whole but for its own pointer slots.
void TakeOver(ImageDesc& loaded) {
  // Must precede the copy: the memcpy covers the whole record, and without this step the scratch
  // copy's pointers would land in the live one.
  KeepLiveSlots(&loaded, &m_oImageDesc);
  std::memcpy(static_cast<void*>(&m_oImageDesc), &loaded, sizeof(ImageDesc));
}

// Frames come either from an animation file or from the model itself.
bool HasAnimation() { return m_oImageDesc.oAnmDesc.szAnimPath[0] || g_colourAnimation; }

// Does nothing while the player runs, as it draws the frames itself, or when there are no frames
// to show.
void ShowCurrentFrame() {
  if (HasAnimation() && !g_playing && g_playerFrameCount) ShowFrame(m_oImageDesc.oAnmDesc.iCurrentFrame, 0);
}

// Reads the project into a scratch record, checks the record and then the files it names, and only
// then takes it over. A refusal before TakeOver leaves the live scene record as it was.
int OpenProject(int kind, const char* folder, const char* file) {
  RecordCopy scratch(m_oImageDesc);
  SceneDesc& s = scratch->oSceneDesc;
  // With RENDER_LOAD set, GenerateImage2 reads the file named by szModelPath into the record, and
  // szModelPath afterwards names the project's model. Only the low byte of its result tells
  // success.
  s.iRenderFlags |= RENDER_LOAD;
  if (!Join(s.szModelPath, folder, file) || !(GenerateImage2(&scratch.get()) & 0xff))
    return ShowSceneMessage(resources::IDS_PROJECT_NOT_LOADED);
  KeepLiveSlots(&scratch.get(), &m_oImageDesc);
  if (const char* reason = CheckProjectRecord(scratch.get())) {
    DebugTrace("project refused: %s", reason);
    return ShowSceneMessage(resources::IDS_PROJECT_NOT_LOADED);
  }
  // A packed project's paths must point into its unpacking folder before the file checks below
  // look for them.
  if (kind == OPEN_PACKED_PROJECT && !RewritePathsToFolder(&scratch.get(), folder))
    return ShowSceneMessage(resources::IDS_PROJECT_NOT_LOADED);
  // The tests stop at the first failure, so the user sees one message. Empty picture paths pass,
  // but an empty model path is refused.
  if (!IsModelFileUsable(s.szModelPath) || !IsMapImageReadable(s.szTexturePath) ||
      !IsMapImageReadable(s.szOpacityMapPath) || !IsMapImageReadable(s.szImagePath) || !IsMapImageReadable(s.szMaskPath))
    return 0;
  if (g_applyProjectBackground == 1) {
    if (s.szBgImagePath[0] && !RequireBackgroundFile(s.szBgImagePath)) return 0;
  } else {
    // The project's background is replaced by the present one before the takeover, so its own
    // picture needn't exist.
    std::memcpy(s.fBgColor, m_oImageDesc.oSceneDesc.fBgColor, sizeof s.fBgColor);
    std::memcpy(s.szBgImagePath, m_oImageDesc.oSceneDesc.szBgImagePath, sizeof s.szBgImagePath);
  }
  if (g_pMainFrame) g_pMainFrame->UpdateLightTab(scratch->oAnmDesc.szAnimPath);
  if (scratch->oAnmDesc.szAnimPath[0] && !RequireFile(scratch->oAnmDesc.szAnimPath)) return 0;
  TakeOver(scratch.get());
  g_prevEffectCode = m_oImageDesc.oSceneDesc.oStyle.effectCode;
  ApplyDescToPages(1);
  // The project's light is kept so that RestoreSavedLight can return to it later.
  GetSceneLight(&g_savedLight, &m_oImageDesc);
  const SceneDesc& n = m_oImageDesc.oSceneDesc;
  // The drag record holds its own camera, placement and light angles. They are set to the loaded
  // values here so that it agrees with the new scene.
  SceneDesc& drag = g_dragDesc.oSceneDesc;
  drag.fCamDistance = n.fCamDistance;
  drag.fCamAzimuth = n.fCamAzimuth;
  drag.fCamElevation = n.fCamElevation;
  drag.fCamPanX = n.fCamPanX;
  drag.fCamPanY = n.fCamPanY;
  drag.fCamRoll = n.fCamRoll;
  AnmDesc& dragAnm = g_dragDesc.oAnmDesc;
  const AnmDesc& a = m_oImageDesc.oAnmDesc;
  std::memcpy(dragAnm.fPosition, a.fPosition, sizeof a.fPosition);
  std::memcpy(dragAnm.fRotation, a.fRotation, sizeof a.fRotation);
  std::memcpy(dragAnm.fScale, a.fScale, sizeof a.fScale);
  std::memcpy(drag.fLightAngle1, n.fLightAngle1, sizeof n.fLightAngle1);
  std::memcpy(drag.fLightAngle2, n.fLightAngle2, sizeof n.fLightAngle2);
  return 1;
}

// Opens an object or a flat image. Both follow the same path, except that an object drops the
// image and mask while a flat image keeps them.
int OpenModel(int kind, const char* folder, const char* file) {
  Path path;
  if (!Join(path, folder, file)) return ShowSceneMessage(resources::IDS_MODEL_NOT_VALID);
  if (!IsModelFileUsable(path)) return 0;
  // Comes after the usability test, so the 3DS options are asked for only when the file will be
  // opened.
  PrepareModelImport(path);
  std::memcpy(m_oImageDesc.oSceneDesc.szModelPath, path, sizeof path);
  UpdateMaterialTab();
  if (g_pMainFrame) g_pMainFrame->UpdateLightTab(path);
  int wasPlaying = 0;
  // g_colourAnimation still describes the previous model here, as ShowOpenedModel updates it
  // later. The old model's frames are stopped before the new one is shown, and the playing state
  // is read before the Stop click can change it.
  if (g_colourAnimation && g_framesFromModel) {
    wasPlaying = g_playing;
    ClickPlayerButton("Stop");
    g_framesFromModel = 0;
    if (g_pMainFrame) g_pMainFrame->ShowPlayerBar(0);
  }
  if (kind == OPEN_MODEL) {
    ClearImageAndMaskPaths();
    g_modelKind = MODEL_OBJECT;
  } else {
    g_modelKind = MODEL_FLAT_IMAGE;
  }
  ShowOpenedModel(g_modelKind, 1, wasPlaying);
  ShowCurrentFrame();
  g_renderValid = 0;
  return 1;
}

// The text gallery's selected item file ("%s\%s" of the program folder and its file).
bool SelectedTextItem(char* out, size_t size) {
  CMainFrame* frame = g_pMainFrame;
  CGallery* gallery = g_pGalleries[PAGE_TEXT];
  if (!frame || !gallery) return false;
  // The group of the last choice is kept 1-based.
  const int group = g_pageLastGroup[PAGE_TEXT] > 0 ? g_pageLastGroup[PAGE_TEXT] : 1;
  char file[256] = "";
  // Fails when the gallery has no such entry; the caller then counts 0 frames.
  if (!gallery->GetEntry(group, frame->selectedEntry[kTextSelectionSlot], nullptr, file, nullptr, nullptr)) return false;
  const int written = std::snprintf(out, size, "%s\\%s", g_appFolder, file);
  return written > 0 && static_cast<size_t>(written) < size;
}

// Copies the text panel's settings into the mesh request. Scale and style flags come from the kept
// globals, not from the panel. Without a panel the earlier request stays in force.
void FillTextRequest() {
  TextPageSetters* page = g_pageSetters.text;
  if (!page) return;
  const TextPanelSettings settings = page->GetTextSettings();
  const TextLayout layout = page->GetLayout();
  TextMeshRequest& t = m_oImageDesc.oTextMesh;
  t.smoothness = layout.smoothness;
  t.profileStyle = layout.profile;
  // Panel steps become mesh units: a bevel of 4 gives 0.2, and a depth of 10 gives 1.0.
  t.bevelWidth = layout.bevel * 0.05f;
  t.depth = layout.depth * 0.1f;
  // The length is held between 0 and one less than the buffer, so the memset below always leaves a
  // closing NUL after the copied text.
  int length = settings.textLength;
  if (length < 0) length = 0;
  if (length > static_cast<int>(sizeof t.text) - 1) length = sizeof t.text - 1;
  t.textLength = length;
  std::memset(t.text, 0, sizeof t.text);
  std::memcpy(t.text, settings.text, static_cast<size_t>(length));
  std::snprintf(t.faceName, sizeof t.faceName, "%s", settings.faceName);
  t.scaleX = g_keptTextScale[0];
  t.scaleY = g_keptTextScale[1];
  t.scaleZ = g_keptTextScale[2];
  t.styleFlags = g_keptTextStyle;
  t.charset = settings.charset & 0xff;
}

// Opens a text model: sets the path, fills the mesh request, works out the animation and lets
// ApplyTextAnimation build and show the text.
int OpenTextScene(const char* folder, const char* file) {
  Path path;
  if (!Join(path, folder, file)) return ShowSceneMessage(resources::IDS_MODEL_NOT_VALID);
  if (!IsModelFileUsable(path)) return 0;
  if (g_pMainFrame) g_pMainFrame->UpdateLightTab(path);
  ClearImageAndMaskPaths();
  std::memcpy(m_oImageDesc.oSceneDesc.szModelPath, path, sizeof path);
  FillTextRequest();
  // Read before UpdateColourAnimToggle, which overwrites g_colourAnimation. It says whether the
  // previous model was feeding the player, which must then be stopped if the new one has no
  // frames.
  const int stop = g_colourAnimation && g_framesFromModel && g_playerActive;
  UpdateColourAnimToggle();
  if (g_colourAnimation) {
    char item[512];
    // The frames are counted in the gallery's selected item, not in the path being opened. A count
    // of 60 gives an iFrameCount of 20, and no selection gives 0.
    const int n = SelectedTextItem(item, sizeof item) ? GetFrameCount2(item) : 0;
    g_animItemFrames = g_playerFrameCount = n;
    m_oImageDesc.oAnmDesc.iFrameCount = n / 3;
    DebugTrace("%d m_oImageDesc.oAnmDesc.iFrameCount = %d", 3481, n / 3);
  }
  UpdateMaterialTab();
  ApplyTextAnimation(g_colourAnimation, 1, stop);
  if (!g_playing && g_playerFrameCount > 0) ShowFrame(m_oImageDesc.oAnmDesc.iCurrentFrame, 0);
  return 1;
}

// With a file, the scene is first taken from it while model and bump map stay. With null names,
// g_currentMaterial is simply applied to the scene as it stands.
int OpenMaterial(const char* folder, const char* file) {
  if (folder && file) {
    RecordCopy scratch(m_oImageDesc);
    scratch->oSceneDesc.iRenderFlags |= RENDER_LOAD;
    if (!Join(scratch->oSceneDesc.szModelPath, folder, file) || !(GenerateImage2(&scratch.get()) & 0xff))
      return ShowSceneMessage(resources::IDS_MATERIAL_NOT_LOADED);
    SceneDesc& s = scratch->oSceneDesc;
    s.iRenderFlags &= ~RENDER_LOAD;
    // szModelPath was borrowed to name the material file, so the live model's path has to go back
    // in before the takeover.
    std::memcpy(s.szModelPath, m_oImageDesc.oSceneDesc.szModelPath, sizeof s.szModelPath);
    std::memcpy(s.szBumpPath, m_oImageDesc.oSceneDesc.szBumpPath, sizeof s.szBumpPath);
    TakeOver(scratch.get());
  }
  MaterialRecord before{};
  GetSceneMaterial(&before, &m_oImageDesc.oSceneDesc);
  SetSceneMaterial(&m_oImageDesc, &g_currentMaterial, 0);
  // ApplyMaterial gives 0 only when the user cancels the choice of part. The material read
  // beforehand is then put back, and the routine still returns 1, so the display is refreshed.
  if (!ApplyMaterial(1, 1, 1)) {
    g_materialApplied = 0;
    SetSceneMaterial(&m_oImageDesc, &before, 1);
  }
  ShowCurrentFrame();
  return 1;
}

// Both names are ignored: the style comes from g_currentStyle, which SyncEffectPage fills. The
// material tab follows afterwards because the new effect code may rule a material out.
int OpenStyle(const char*, const char*) {
  SetSceneStyle(&m_oImageDesc, &g_currentStyle);
  RenderAndShow(1);
  UpdateMaterialTab();
  ShowCurrentFrame();
  return 1;
}

// Shows the player bar, then either restarts a running player or renders once and shows the
// current frame.
void StartPlayerAgain(CMainFrame* frame) {
  frame->ShowPlayerBar(1);
  UpdatePlayerAvailability();
  if (g_playing) {
    RestartPlayerBar();
    return;
  }
  UpdatePlayerFrames();
  AnmDesc& a = m_oImageDesc.oAnmDesc;
  // The new animation may be shorter than the old one: frame 40 of 30 becomes 29, and with no
  // frames it becomes 0.
  if (a.iCurrentFrame >= a.iFrameCount) a.iCurrentFrame = a.iFrameCount > 0 ? a.iFrameCount - 1 : 0;
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  const int flags = s.iRenderFlags;
  // The material bit is added for this render only; the saved flags go back right after it.
  if (g_materialApplied && g_materialAllowed) s.iRenderFlags |= RENDER_MATERIAL;
  RenderAndShow(1);
  s.iRenderFlags = flags;
  ShowFrame(a.iCurrentFrame, 0);
  g_playerActive = 1;
}

// A running player is paused for the change and resumed at the end. What happens between depends
// on where the frames come from: the model itself or the chosen file.
int OpenAnimation(const char* folder, const char* file) {
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return 0;
  int wasPlaying = 0;
  if (g_playing) {
    ClickPlayerButton("Pause");
    wasPlaying = 1;
  }
  AnmDesc& a = m_oImageDesc.oAnmDesc;
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  // A model that plays its own frames, other than a colour text, goes on doing so: the animation
  // path is emptied and the given file is not used.
  if (g_colourAnimation && g_framesFromModel && g_modelKind != MODEL_COLOR_TEXT_ANIMATION) {
    a.szAnimPath[0] = '\0';
    UpdateMaterialTab();
    if (g_modelKind & MODEL_TEXT_BIT) RebuildTextModel(g_colourAnimation, 1);
    g_playerFrameCount = g_animItemFrames;
    StartPlayerAgain(frame);
  } else {
    Path path;
    const bool usable = Join(path, folder, file) ? RequireFile(path) : ShowSceneMessage(resources::IDS_MODEL_FILE_MISSING);
    if (!usable) {
      // A refusal leaves the player as it found it.
      if (wasPlaying) ClickPlayerButton("Play");
      return 0;
    }
    std::snprintf(a.szAnimPath, sizeof a.szAnimPath, "%s", path);
    g_playerFrameCount = g_animItemFrames;
    // The gallery item's frame count is divided by three, as for models: 90 gives 30.
    a.iFrameCount = g_animItemFrames / 3;
    DebugTrace("%d m_oImageDesc.oAnmDesc.iFrameCount = %d", 3602, a.iFrameCount);
    if (g_modelKind == MODEL_COLOR_TEXT_ANIMATION) {
      // A colour text whose frames don't come from the model is moved onto the custom text model,
      // which is rebuilt without colour frames. Otherwise the text model last applied is opened
      // again with its own frame count.
      if (!g_framesFromModel) {
        if (!FormatPath(s.szModelPath, "%s\\system\\textW_Custom.SCX", g_appFolder)) return 0;
        UpdateMaterialTab();
        RebuildTextModel(g_colourAnimation, 0);
        g_framesFromModel = 0;
      } else {
        FormatPath(s.szModelPath, "%s", g_textAnimModelPath);
        UpdateMaterialTab();
        g_animItemFrames = GetFrameCount2(g_textAnimModelPath);
        a.iFrameCount = g_animItemFrames / 3;
        char model[kPathSize];
        // Opening the text writes g_textAnimModelPath again through ApplyTextAnimation, so the
        // path is passed as a copy that stays unchanged during the call.
        std::memcpy(model, g_textAnimModelPath, sizeof model);
        OpenFileByKind(OPEN_TEXT_SCENE, model, "");
      }
    }
    StartPlayerAgain(frame);
  }
  if (g_pageSetters.animation) g_pageSetters.animation->SetToggle("%NAni", 1, 0);
  if (wasPlaying) ClickPlayerButton("Play");
  return 1;
}

// The file is tested for presence and then for readability, so a missing picture and a broken one
// give different messages. Only after both is the path stored.
int OpenBackground(const char* folder, const char* file) {
  Path path;
  if (!Join(path, folder, file)) return ShowSceneMessage(resources::IDS_BACKGROUND_MISSING);
  if (!RequireBackgroundFile(path) || !IsImageReadable(path)) return 0;
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  std::memcpy(s.szBgImagePath, path, sizeof path);
  std::memcpy(g_bgImageCopy, path, sizeof path);
  CMainFrame* frame = g_pMainFrame;
  float zoom = 1.0f;
  // Without a frame the sizing functions still need somewhere to write the zoom, and the local
  // value serves for that.
  float* zoomOut = frame ? &frame->zoom : &zoom;
  // The picture sets the size when its own size or its aspect is to be kept. The preview is then
  // fitted, unless the picture's size or a custom size is in force.
  if (s.iBgPictureSize || s.iBgKeepAspect) SizeToBackgroundPicture(s.iBgPictureSize, &g_bgAspect, zoomOut);
  if (!s.iBgPictureSize && !g_customSizeMode) FitPreviewSize(zoomOut);
  RenderOrShowBackground(1);
  ShowCurrentFrame();
  return 1;
}

// With a file, its light becomes g_currentLight and the record is taken over; with null names the
// current light is applied again.
int OpenLight(const char* folder, const char* file) {
  if (folder && file) {
    RecordCopy scratch(m_oImageDesc);
    scratch->oSceneDesc.iRenderFlags |= RENDER_LOAD;
    if (!Join(scratch->oSceneDesc.szModelPath, folder, file) || !(GenerateImage2(&scratch.get()) & 0xff))
      return ShowSceneMessage(resources::IDS_LIGHT_NOT_LOADED);
    SceneDesc& s = scratch->oSceneDesc;
    s.iRenderFlags &= ~RENDER_LOAD;
    // The light is read from the scratch record, so a file that failed to load leaves
    // g_currentLight unchanged.
    GetSceneLight(&g_currentLight, &scratch.get());
    std::memcpy(s.szModelPath, m_oImageDesc.oSceneDesc.szModelPath, sizeof s.szModelPath);
    TakeOver(scratch.get());
  }
  ApplyLight(1);
  return 1;
}

// One signature serves all kinds. Routines that handle a single kind don't need it as an argument,
// so small lambdas in the table drop it.
struct KindRow {
  int kind;
  int (*open)(int kind, const char* folder, const char* file);
};

const KindRow kKinds[] = {
    {OPEN_PROJECT, OpenProject},
    {OPEN_PACKED_PROJECT, OpenProject},
    {OPEN_MODEL, OpenModel},
    {OPEN_FLAT_IMAGE, OpenModel},
    {OPEN_TEXT_SCENE, [](int, const char* f, const char* n) { return OpenTextScene(f, n); }},
    {OPEN_MATERIAL, [](int, const char* f, const char* n) { return OpenMaterial(f, n); }},
    {OPEN_STYLE, [](int, const char* f, const char* n) { return OpenStyle(f, n); }},
    {OPEN_ANIMATION, [](int, const char* f, const char* n) { return OpenAnimation(f, n); }},
    {OPEN_BACKGROUND_IMAGE, [](int, const char* f, const char* n) { return OpenBackground(f, n); }},
    {OPEN_LIGHT, [](int, const char* f, const char* n) { return OpenLight(f, n); }},
};

}  // namespace

// Returns 1 when the file was opened and 0 when it was refused or the kind has no row.
// OpenAnimation also calls this from within an opening, so the display may be invalidated twice
// for one choice.
int OpenFileByKind(int kind, const char* folder, const char* file) {
  DebugTrace("OpenFileByKind(%d, \"%s\", \"%s\")", kind, folder ? folder : "(null)", file ? file : "(null)");
  for (const KindRow& row : kKinds) {
    if (row.kind != kind) continue;
    // The busy cursor lasts until this scope ends, which includes any message the routine shows.
    BusyCursor busy;
    if (!row.open(kind, folder, file)) return 0;
    InvalidateDisplay();
    if (g_pMainFrame) g_pMainFrame->RepaintChild(FC_FRAMEN);
    return 1;
  }
  return 0;
}

// The name is taken relative to the current directory: "Scenes\\a.scx" is opened as
// ".\\Scenes\\a.scx".
int OpenModelFromGallery(const char* name) { return OpenFileByKind(OPEN_FLAT_IMAGE, ".\\", name); }
