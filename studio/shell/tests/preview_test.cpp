// The preview on the real engine: what "#Display" shows is the engine's buffer, placed,
// reduced and scrolled as the view requires; the thumbnails; fitting; crop band; drags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/pictor2.h"
#include "imaging/image.h"
#include "platform/testing.h"
#include "scene/image_routines.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "support/studio_window.h"

namespace {

// Compares what the preview window shows with what the engine wrote to the scene's output buffer,
// pixel by pixel. A test names a model, sets canvas and content size, renders, and then reads the
// view back as 0x00RRGGBB values. Other tests feed mouse presses and moves straight to the frame
// to check the crop band and the camera drag, or check the size arithmetic of fitting. The scene,
// the drag copy and the custom size are globals that carry state from one call to the next.
constexpr COLORREF kViewGrey = 0x707464;  // the view around the picture, as BGR

// Collects the steps that the tests share: naming a model, centring the content on its canvas, and
// reading the view. Its start switches to the quick preview style, so a test renders with that
// unless it changes it.
class Preview : public StudioWindow {
 protected:
  // The view as the window shows it, 0x00RRGGBB.
  std::vector<DWORD> ViewPixels() {
    HWND picture = frame->GetChildImageHWND(frame->Child(FC_DISPLAY));
    // The vector has room for exactly the view's square, so the size checks below guard the
    // indexing in the callers.
    std::vector<DWORD> pixels(kViewSize * kViewSize);
    int w = 0, h = 0;
    EXPECT_TRUE(PlatformGetWindowPixels(picture, FALSE, pixels.data(), pixels.size(), &w, &h));
    EXPECT_EQ(w, kViewSize);
    EXPECT_EQ(h, kViewSize);
    return pixels;
  }
  // Buffer bytes run blue, green, red, alpha, and the alpha is dropped: 20 C0 40 FF in hex becomes
  // 0x40C020.
  static DWORD Rgb(const uint8_t* bgra) { return bgra[2] << 16 | bgra[1] << 8 | bgra[0]; }
  void SetUp() override {
    StudioWindow::SetUp();
    UseStyle(EFFECT_QUICK_PREVIEW);
  }
  void SetModel(const char* relative) {
    std::snprintf(m_oImageDesc.oSceneDesc.szModelPath, sizeof m_oImageDesc.oSceneDesc.szModelPath, "%s\\%s",
                  g_appFolder, relative);
    // The model kind is derived from the description, so it has to follow the new path.
    SetModelKindFromDesc(&m_oImageDesc);
  }
  void SetSize(int width, int height, int contentWidth, int contentHeight) {
    SceneDesc& scene = m_oImageDesc.oSceneDesc;
    scene.iWidth = width;
    scene.iHeight = height;
    scene.iRenderWidth = contentWidth;
    scene.iRenderHeight = contentHeight;
    // Centres the content and rounds down: 220 x 120 on a 256 x 256 canvas is placed at (18, 68).
    scene.iOffsetX = (width - contentWidth) / 2;
    scene.iOffsetY = (height - contentHeight) / 2;
  }
  void Save(const char* name) {
    PlatformWriteWindowPng(frame->GetChildImageHWND(frame->Child(FC_DISPLAY)), FALSE,
                           (std::string(LUMORA_APP_DIR) + "/../tests/" + name).c_str());
  }
  // The view shows the buffer's content at its place, the grey around it.
  void ExpectViewShowsBuffer() {
    // View coordinates index the buffer directly, so this check fits a canvas as wide as the view,
    // shown at zoom one.
    const SceneDesc& scene = m_oImageDesc.oSceneDesc;
    std::vector<DWORD> view = ViewPixels();
    const uint8_t* buffer = scene.pOutBuffer.get();
    int x0 = scene.iOffsetX, y0 = scene.iOffsetY;
    int mismatches = 0;
    for (int y = 0; y < kViewSize; ++y)
      for (int x = 0; x < kViewSize; ++x) {
        bool inside = x >= x0 && x < x0 + scene.iRenderWidth && y >= y0 && y < y0 + scene.iRenderHeight;
        // Rows are iWidth pixels long, because the buffer holds the whole canvas and not just the
        // content.
        DWORD expected = inside ? Rgb(buffer + (static_cast<size_t>(y) * scene.iWidth + x) * 4)
                                : (GetRValue(kViewGrey) << 16 | GetGValue(kViewGrey) << 8 | GetBValue(kViewGrey));
        mismatches += view[y * kViewSize + x] != expected;
      }
    EXPECT_EQ(mismatches, 0);
  }
  // Comparing view and buffer alone would also pass for two blank pictures; counting colours shows
  // that something was drawn.
  int DistinctColours() {
    std::vector<DWORD> view = ViewPixels();
    return static_cast<int>(std::set<DWORD>(view.begin(), view.end()).size());
  }
};

TEST_F(Preview, TextThenSphereShowTheEnginesBufferCentred) {
  SetModel("System\\textW_Custom.SCX");
  std::strcpy(m_oImageDesc.oTextMesh.text, "Effect");
  SetSize(256, 256, 220, 120);
  RenderAndShow(1);
  Save("preview_text.png");
  ExpectViewShowsBuffer();
  EXPECT_GT(DistinctColours(), 8);
  // The first picture shown takes undo step 0, and the sphere below takes step 1.
  EXPECT_EQ(frame->undoIndex, 0);
  // The same 18 and 68 that SetSize worked out as offsets, as the zoom is one.
  EXPECT_EQ(frame->imageRect.left, 18);
  EXPECT_EQ(frame->imageRect.top, 68);

  SetModel("System\\sphere.scx");
  SetSize(256, 256, 256, 256);
  RenderAndShow(1);
  Save("preview_sphere.png");
  ExpectViewShowsBuffer();
  EXPECT_GT(DistinctColours(), 8);
  EXPECT_EQ(frame->undoIndex, 1);
  EXPECT_EQ(g_renderValid, 1);
}

// Drags and clicks find the preview by the window under the pointer: the picture shown once a
// scene is rendered must not cover the hit window, whose drop target takes gallery items.
TEST_F(Preview, TheShownPictureLeavesThePointerToThePreviewsHitWindow) {
  HWND hit = frame->GetChildResponseHWND(frame->Child(FC_DISPLAY));
  RECT view = {};
  GetWindowRect(hit, &view);
  // Both corners and the centre; right and bottom are exclusive, so -2 stays one pixel inside the
  // edge.
  const POINT points[] = {{view.left + 1, view.top + 1}, {(view.left + view.right) / 2, (view.top + view.bottom) / 2},
                          {view.right - 2, view.bottom - 2}};
  SetModel("System\\sphere.scx");
  SetSize(256, 256, 256, 256);
  // The second round renders while the picture window is already visible, which may stack the
  // windows differently from the first showing.
  for (int render = 0; render < 2; ++render) {
    RenderAndShow(1);
    PumpMessages();
    ASSERT_TRUE(IsWindowVisible(frame->GetChildImageHWND(frame->Child(FC_DISPLAY))));
    for (POINT p : points) EXPECT_EQ(WindowFromPoint(p), hit) << "render " << render << " at " << p.x << "," << p.y;
  }
}

TEST_F(Preview, WithoutAModelNothingIsShownAndTheViewStaysGrey) {
  m_oImageDesc.oSceneDesc.szModelPath[0] = '\0';
  EXPECT_EQ(frame->ShowImage(&m_oImageDesc, 1, 32), 0);
  // The index is still -1: a refused picture records no undo step.
  EXPECT_EQ(frame->undoIndex, -1);
  InvalidateRect(frame->GetChildImageHWND(frame->Child(FC_DISPLAY)), nullptr, TRUE);
  PumpMessages();
  std::vector<DWORD> view = ViewPixels();
  // A single colour over the whole view means that nothing was drawn on it.
  EXPECT_EQ(std::set<DWORD>(view.begin(), view.end()).size(), 1u);
}

TEST_F(Preview, SizesBeyondTheBuffersAreRefused) {
  SetModel("System\\sphere.scx");
  // One column more than 800 x 800 is enough for a refusal, and so is a width of zero.
  SetSize(801, 800, 801, 800);
  EXPECT_EQ(frame->ShowImage(&m_oImageDesc, 0, 32), 0);
  SetSize(0, 256, 0, 256);
  EXPECT_EQ(frame->ShowImage(&m_oImageDesc, 0, 32), 0);
}

TEST_F(Preview, ALargeImageAtZoomOneScrollsAndPans) {
  SetModel("System\\sphere.scx");
  // The editing buttons are switched on first, so that the state of the pan button further down
  // comes from the picture's size.
  frame->EnableEditButtons(1);
  // A picture that fits first: the pan button is then off until a larger one needs it.
  GenerateImage2(&m_oImageDesc);
  ASSERT_EQ(frame->ShowImage(&m_oImageDesc, 0, 32), 1);
  EXPECT_EQ(frame->panArmed, 0);
  EXPECT_FALSE(ChildEnabled(FC_DRAG));
  SetSize(512, 512, 512, 512);
  GenerateImage2(&m_oImageDesc);
  ASSERT_EQ(frame->ShowImage(&m_oImageDesc, 0, 32), 1);
  int low = -1, high = -1, page = 0;
  frame->GetChildScrollRange(frame->Child(FC_VSCROLL), &low, &high, &page);
  EXPECT_EQ(low, 0);
  // The range is what does not fit into the view: 512 - 256 = 256.
  EXPECT_EQ(high, 256);
  frame->GetChildScrollRange(frame->Child(FC_HSCROLL), &low, &high, &page);
  EXPECT_EQ(high, 256);
  // A picture larger than the view arms panning by itself, which the pressed button below shows as
  // well.
  EXPECT_EQ(frame->mouseMode, 5);
  EXPECT_TRUE(frame->IsPressed(FC_DRAG));
  EXPECT_TRUE(ChildEnabled(FC_VSCROLL));
  // The view shows the top-left 256 x 256 of the buffer.
  std::vector<DWORD> view = ViewPixels();
  const uint8_t* buffer = m_oImageDesc.oSceneDesc.pOutBuffer.get();
  int mismatches = 0;
  // The view is 256 wide but the buffer's rows are 512, so the two indexes use different strides.
  for (int y = 0; y < kViewSize; ++y)
    for (int x = 0; x < kViewSize; ++x) mismatches += view[y * kViewSize + x] != Rgb(buffer + (y * 512 + x) * 4);
  EXPECT_EQ(mismatches, 0);
}

TEST_F(Preview, HalfZoomOnAWidePictureDrawsItReducedAndCentred) {
  SetModel("System\\sphere.scx");
  SetSize(256, 256, 256, 128);
  GenerateImage2(&m_oImageDesc);
  frame->zoom = 0.5f;
  ASSERT_EQ(frame->ShowImage(&m_oImageDesc, 0, 32), 1);
  // The canvas shrinks to 128 x 128 and is centred at 64. The content is 64 rows high after the
  // reduction and starts at (256 - 64) / 2 = 96.
  EXPECT_EQ(frame->imageRect.left, 64);
  EXPECT_EQ(frame->imageRect.top, 96);
  EXPECT_EQ(frame->imageRect.right, 192);
  EXPECT_EQ(frame->imageRect.bottom, 160);
  std::vector<uint8_t> reduced(128 * 128 * 4);
  // The expected picture is made by reducing the whole canvas, so its offset rows shrink too: the
  // content starts at row 64 / 2 = 32.
  ResampleNearest(reduced.data(), m_oImageDesc.oSceneDesc.pOutBuffer.get(), 128, 128, 256, 256, 4);
  std::vector<DWORD> view = ViewPixels();
  int mismatches = 0;
  // Compares the 128 x 64 content, found at (64, 96) in the view and at (0, 32) in the reduced
  // canvas.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) mismatches += view[(96 + y) * kViewSize + 64 + x] != Rgb(&reduced[((32 + y) * 128 + x) * 4]);
  EXPECT_EQ(mismatches, 0);
  frame->zoom = 1.0f;
}

// Both thumbnails render with lustre's style at anti-alias 1: its super-sampled read-back must fit.
TEST_F(Preview, MaterialAndLightThumbnailsRenderThroughTheEngine) {
  frame->advanceOpen[4] = 1;
  frame->advanceOpen[8] = 1;
  RenderPageThumbnail(4);
  // A thumbnail goes through the same engine, so the main picture no longer counts as valid
  // afterwards.
  EXPECT_EQ(g_renderValid, 0);
  auto distinct = [](const uint8_t* pixels, int side) {
    std::set<DWORD> colours;
    for (int i = 0; i < side * side; ++i) colours.insert(Rgb(pixels + i * 4));
    return colours.size();
  };
  EXPECT_GT(distinct(MaterialThumbnailPixels(), 52), 8u);
  // The images are written out for a person to look at; the test does not read them back.
  imaging::Image* material = imaging::CreateImage(52, 52, "BGRA", MaterialThumbnailPixels());
  imaging::WriteImage(material, (std::string(LUMORA_APP_DIR) + "/../tests/thumb_material.png").c_str());
  imaging::DestroyImage(material);
  RenderPageThumbnail(8);
  EXPECT_GT(distinct(LightThumbnailPixels(), 42), 4u);
  imaging::Image* light = imaging::CreateImage(42, 42, "BGRA", LightThumbnailPixels());
  imaging::WriteImage(light, (std::string(LUMORA_APP_DIR) + "/../tests/thumb_light.png").c_str());
  imaging::DestroyImage(light);
  // The scene's own size is untouched by the scratch records.
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iWidth, 256);
}

TEST_F(Preview, ThumbnailsNeedTheirPanelOpen) {
  frame->advanceOpen[4] = 0;
  g_renderValid = 1;
  RenderPageThumbnail(4);
  // The flag would be 0 after a rendered thumbnail, so an unchanged 1 shows that the call returned
  // without rendering.
  EXPECT_EQ(g_renderValid, 1);
}

TEST_F(Preview, FittingAWideContent) {
  // The canvas shrinks by 256 / 300. The content's height becomes 100 x 256 / 300 = 85.3, cut to
  // 85, and its offset (256 - 85) / 2 = 85.5, also cut to 85.
  SetSize(300, 300, 300, 100);
  float zoom = 1.0f;
  FitPreviewSize(&zoom);
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  EXPECT_EQ(scene.iWidth, 256);
  EXPECT_EQ(scene.iHeight, 256);
  EXPECT_EQ(scene.iRenderWidth, 256);
  EXPECT_EQ(scene.iRenderHeight, 85);
  EXPECT_EQ(scene.iOffsetX, 0);
  EXPECT_EQ(scene.iOffsetY, 85);
  // The real size is kept in the custom globals before the scene is reduced: content 300 x 100 on
  // a canvas of 300, with the offset (300 - 100) / 2 = 100.
  EXPECT_EQ(g_customWidth, 300);
  EXPECT_EQ(g_customHeight, 100);
  EXPECT_EQ(g_customCanvas, 300);
  EXPECT_EQ(g_customOffsetX, 0);
  EXPECT_EQ(g_customOffsetY, 100);
  EXPECT_FLOAT_EQ(zoom, 256.0f / 300);
  EXPECT_EQ(g_customSizeMode, 1);
  EXPECT_TRUE(scene.iBgPlacement & BG_PREVIEW_FITTED);
  // Files get the real size back.
  ImageDesc copy(m_oImageDesc);
  ApplyCustomSize(&copy, 1);
  EXPECT_EQ(copy.oSceneDesc.iWidth, 300);
  EXPECT_EQ(copy.oSceneDesc.iRenderHeight, 100);
  EXPECT_EQ(g_customSizeMode, 0);
}

struct PictureCase {
  int cols, rows;
  int width;          // iWidth before fitting
  int contentHeight;  // before fitting
};

// Gives each PictureCase the Preview fixture, so every row starts from a fresh window.
class BackgroundSize : public Preview, public testing::WithParamInterface<PictureCase> {};

TEST_P(BackgroundSize, LargePicturesAreCappedThenFitted) {
  const PictureCase& c = GetParam();
  std::vector<uint8_t> pixels(static_cast<size_t>(c.cols) * c.rows * 4, 0x80);
  imaging::Image* picture = imaging::CreateImage(c.cols, c.rows, "BGRA", pixels.data());
  std::string path = app->str() + "/picture.bmp";
  ASSERT_TRUE(imaging::WriteImage(picture, path.c_str()));
  imaging::DestroyImage(picture);
  // The picture is found through this global path, which is emptied again at the end so that no
  // later test picks it up.
  std::snprintf(g_bgImageCopy, sizeof g_bgImageCopy, "%s", path.c_str());
  float aspect = 0, zoom = 0;
  ASSERT_EQ(SizeToBackgroundPicture(1, &aspect, &zoom), 1);
  EXPECT_EQ(g_customWidth, c.width);
  EXPECT_EQ(g_customHeight, c.contentHeight);
  // The zoom is measured from the capped width and not from the file's: 256 / 800 = 0.32 for the
  // first row.
  EXPECT_FLOAT_EQ(zoom, 256.0f / c.width);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iWidth, 256);
  g_bgImageCopy[0] = '\0';
}

// The cap keeps the proportions: 1000 x 900 becomes 800 x 720, a factor of 0.8, and 1000 x 500
// becomes 600 x 300, a factor of 0.6. The third picture is under the limits and keeps its size.
INSTANTIATE_TEST_SUITE_P(Pictures, BackgroundSize,
                         testing::Values(PictureCase{1000, 900, 800, 720}, PictureCase{1000, 500, 600, 300},
                                         PictureCase{400, 300, 400, 300}));

TEST_F(Preview, CropBandStaysInsideThePicture) {
  SetModel("System\\sphere.scx");
  // The content is half the canvas high, so the picture covers rows 64 to 192 of the view.
  SetSize(256, 256, 256, 128);
  frame->mouseMode = 10;
  int display = frame->Child(FC_DISPLAY);
  // A press outside the picture starts no band.
  frame->ChildMouseDown(display, "", 1, 10, 10);
  EXPECT_EQ(frame->cropBandShown, 0);
  frame->ChildMouseUp(display, "", 1, 10, 10);
  // Row 100 lies within the picture, unlike the 10 of the first press, so a band begins here.
  frame->ChildMouseDown(display, "", 1, 20, 100);
  ASSERT_EQ(frame->cropBandShown, 1);
  frame->ChildMouseMove(display, "", 1, 300, 300);
  EXPECT_EQ(frame->cropBand.left, 20);
  EXPECT_EQ(frame->cropBand.top, 100);
  // The pointer went to (300, 300); the band stops at the picture's right and lower edges, 256 and
  // 192.
  EXPECT_EQ(frame->cropBand.right, 256);
  EXPECT_EQ(frame->cropBand.bottom, 192);
  frame->ChildMouseUp(display, "", 1, 300, 300);
  RECT crop = {};
  frame->GetCropRect(&crop);
  EXPECT_EQ(crop.left, 20);
  // The crop rectangle is relative to the picture: 100 - 64 = 36 and 192 - 64 = 128.
  EXPECT_EQ(crop.top, 36);
  EXPECT_EQ(crop.right, 256);
  EXPECT_EQ(crop.bottom, 128);
  // Moving the band stops at the picture's edge.
  frame->ChildMouseDown(display, "", 1, 100, 150);
  // The band already touches the right edge, so a move of 40 to the right is refused.
  frame->ChildMouseMove(display, "", 1, 140, 150);
  EXPECT_EQ(frame->cropBand.left, 20);
  // Each move counts from the last pointer position and not from the press: 130 - 140 = -10 takes
  // the left edge from 20 to 10.
  frame->ChildMouseMove(display, "", 1, 130, 150);
  EXPECT_EQ(frame->cropBand.left, 10);
  // A move of -30 would take the left edge to -20. The whole step is dropped and the band does not
  // slide on to 0.
  frame->ChildMouseMove(display, "", 1, 100, 150);
  EXPECT_EQ(frame->cropBand.left, 10);
  frame->ChildMouseUp(display, "", 1, 100, 150);
  frame->mouseMode = 0;
  frame->cropBandShown = 0;
}

TEST_F(Preview, DollyNeverComesNearerThanTheFloor) {
  SetModel("System\\sphere.scx");
  frame->EnableEditButtons(1);
  frame->Press(FC_DOLLY, 1);
  frame->mouseMode = 4;
  // Lens and distance are set by hand, so that the drag starts at a known 1.5, above the floor of
  // 1.0.
  m_oImageDesc.oSceneDesc.fFieldOfView = 40.0f;
  m_oImageDesc.oSceneDesc.fCamDistance = 1.5f;
  int display = frame->Child(FC_DISPLAY);
  frame->ChildMouseDown(display, "", 1, 128, 250);
  frame->ChildMouseMove(display, "", 1, 128, 200);
  // The drag works on g_dragDesc: 50 pixels upwards already reach the floor, and the longer move
  // below gets no nearer.
  EXPECT_FLOAT_EQ(g_dragDesc.oSceneDesc.fCamDistance, 1.0f);
  frame->ChildMouseMove(display, "", 1, 128, 0);
  EXPECT_FLOAT_EQ(g_dragDesc.oSceneDesc.fCamDistance, 1.0f);
  // The scene itself keeps 1.5 until the button is released, and then it takes over the dragged
  // distance.
  EXPECT_FLOAT_EQ(m_oImageDesc.oSceneDesc.fCamDistance, 1.5f);
  frame->ChildMouseUp(display, "", 1, 128, 0);
  EXPECT_FLOAT_EQ(m_oImageDesc.oSceneDesc.fCamDistance, 1.0f);
  // A right press is not a drag, and a move without a press changes nothing.
  EXPECT_EQ(frame->ChildMouseDown(display, "", 2, 10, 10), 1);
  // The pointer moves with no button down after the right press, so the distance has to stay at
  // the floor.
  frame->ChildMouseMove(display, "", 0, 10, 250);
  EXPECT_FLOAT_EQ(g_dragDesc.oSceneDesc.fCamDistance, 1.0f);
}

}  // namespace

namespace {

TEST_F(Preview, ABackgroundAloneShowsWithoutAModel) {
  SetSize(256, 256, 200, 100);
  // An empty model path leaves the background as the one thing to show.
  m_oImageDesc.oSceneDesc.szModelPath[0] = '\0';
  std::vector<uint8_t> pixels(40 * 30 * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 0x20;      // blue
    pixels[i + 1] = 0xC0;  // green
    pixels[i + 2] = 0x40;  // red
    pixels[i + 3] = 0xFF;
  }
  imaging::Image* picture = imaging::CreateImage(40, 30, "BGRA", pixels.data());
  std::string path = app->str() + "/plain.bmp";
  ASSERT_TRUE(imaging::WriteImage(picture, path.c_str()));
  imaging::DestroyImage(picture);
  std::snprintf(g_bgImageCopy, sizeof g_bgImageCopy, "%s", path.c_str());
  // The path goes into the scene as well as into the global copy; the last step changes the copy
  // alone.
  std::snprintf(m_oImageDesc.oSceneDesc.szBgImagePath, sizeof m_oImageDesc.oSceneDesc.szBgImagePath, "%s",
                path.c_str());
  m_oImageDesc.oSceneDesc.iBgPlacement = BG_STRETCH;
  RenderOrShowBackground(1);
  EXPECT_EQ(frame->backgroundOnly, 0);
  EXPECT_EQ(frame->undoIndex, -1);  // the background alone records no undo step
  std::vector<DWORD> view = ViewPixels();
  // The stretched picture has one colour, so the centre of the view shows the bytes set above, put
  // together as red, green, blue.
  EXPECT_EQ(view[128 * kViewSize + 128], 0x40C020u);
  ExpectViewShowsBuffer();
  // An unreadable picture leaves the view as it was.
  std::snprintf(g_bgImageCopy, sizeof g_bgImageCopy, "%s/missing.bmp", app->str().c_str());
  ShowBackgroundOnly(&m_oImageDesc);
  // Compares with the view read before the failed load, so a cleared or half-painted view would
  // fail.
  EXPECT_EQ(ViewPixels(), view);
  g_bgImageCopy[0] = '\0';
}

TEST_F(Preview, TheQuickPreviewRendersTheDragCopyWithoutUndo) {
  SetModel("System\\sphere.scx");
  m_oImageDesc.oSceneDesc.iAntiAlias = 2;
  // Switching full rendering off renders at once, using the drag copy at anti-alias 0, while the
  // scene keeps its own level 2 for the next full render.
  SetFullRender(0);
  EXPECT_EQ(g_fullRender, 0);
  EXPECT_EQ(g_dragDesc.oSceneDesc.iAntiAlias, 0);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iAntiAlias, 2);
  EXPECT_EQ(frame->undoIndex, -1);
  EXPECT_GT(DistinctColours(), 4);
  // Full rendering is switched on again because the flag is global.
  SetFullRender(1);
  EXPECT_EQ(g_fullRender, 1);
}

}  // namespace
