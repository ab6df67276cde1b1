// The Open dialog's image preview: its sizes, its texts and what it keeps on bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "shell/image_preview.h"
#include "support/studio_window.h"
#include "testsupport/temp_dir.h"

namespace {

// The source size w x h and the preview size pw x ph expected for it.
struct SizeCase {
  int w, h, pw, ph;
};

class PreviewSizes : public testing::TestWithParam<SizeCase> {};

// A picture is scaled down to fit 128 but not enlarged, then each side is cut to a multiple of
// four with 4 as the least. So 100 x 300 gives 42.7 x 128 and ends as 40 x 128, 66 x 66 becomes 64
// x 64, and 5000 x 10 would be 0.26 high but gets 4.
TEST_P(PreviewSizes, LongerSideIs128AndSidesAreMultiplesOfFour) {
  const SizeCase& c = GetParam();
  int w = 0, h = 0;
  PreviewSize(c.w, c.h, &w, &h);
  EXPECT_EQ(w, c.pw) << c.w << "x" << c.h;
  EXPECT_EQ(h, c.ph) << c.w << "x" << c.h;
}

INSTANTIATE_TEST_SUITE_P(Table, PreviewSizes,
                         testing::Values(SizeCase{640, 480, 128, 96}, SizeCase{100, 300, 40, 128},
                                         SizeCase{130, 2, 128, 4}, SizeCase{66, 66, 64, 64},
                                         SizeCase{300, 300, 128, 128}, SizeCase{128, 128, 128, 128},
                                         SizeCase{2, 3, 4, 4}, SizeCase{128, 129, 124, 128},
                                         SizeCase{5000, 10, 128, 4}));

// A stand-in for the Open dialog: its file list and type label, and the path it answers.
std::string g_selected;

// Answers CDM_GETFILEPATH as the common dialog does: wParam is the buffer's size, lParam the
// buffer, and the result is the length with the closing zero. A dialog procedure returns only
// whether it handled the message, so the length goes through DWLP_MSGRESULT. A path that doesn't
// fit leaves the buffer untouched.
INT_PTR CALLBACK ParentProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CDM_GETFILEPATH) {
    if (g_selected.size() + 1 > wParam) return 0;
    std::memcpy(reinterpret_cast<char*>(lParam), g_selected.c_str(), g_selected.size() + 1);
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(g_selected.size() + 1));
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

const DIALOG_TEMPLATE_CONTROL kParentControls[] = {
    {WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 0, 7, 20, 266, 88, lst1, "LISTBOX", ""},
    {WS_VISIBLE | SS_LEFT, 0, 7, 134, 50, 8, stc2, "STATIC", "Files of &type:"},
};

class ImagePreview : public StudioWindow {
 protected:
  void SetUp() override {
    StudioWindow::SetUp();
    ASSERT_NE(frame, nullptr);
    // The 2 is the number of entries in kParentControls and has to change with that array.
    DIALOG_TEMPLATE parent{WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 280, 160, "Open", nullptr, 0, 2,
                           kParentControls};
    open_ = CreateDialogIndirectParam(nullptr, &parent, frame->GetHWND(), ParentProc, 0);
    ASSERT_NE(open_, nullptr);
    DIALOG_TEMPLATE child{WS_CHILD | WS_VISIBLE | DS_CONTROL, 0, 0, 150, 280, 60, "", nullptr, 0, 0, nullptr};
    // The hook's dialog is a child of open_, as in a real Open dialog with a custom template, so
    // destroying open_ in TearDown destroys it too.
    hook_ = CreateDialogIndirectParam(nullptr, &child, open_, reinterpret_cast<DLGPROC>(ImagePreviewHookProc), 0);
    ASSERT_NE(hook_, nullptr);
  }
  void TearDown() override {
    // The dialog is owned by the frame, so it goes before the base class takes the frame down.
    if (open_) DestroyWindow(open_);
    StudioWindow::TearDown();
  }
  // A w x h picture, padded with bytes after its data to `bytes` when given.
  std::string Picture(const char* name, int w, int h, size_t bytes = 0) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
    imaging::Image* image = imaging::CreateImage(w, h, "BGR", pixels.data());
    std::string path = (dir_.path() / name).string();
    EXPECT_TRUE(imaging::WriteImage(image, path.c_str()));
    imaging::DestroyImages(image);
    // Growing the file appends zero bytes and leaves the picture's own data alone, so a test can
    // choose the file size shown in KB.
    if (bytes) std::filesystem::resize_file(path, bytes);
    return path;
  }
  // Sets the path first, because the notification makes the hook ask the parent for it.
  // SendMessage returns only after the hook has handled the change, so the controls can be read
  // straight away.
  void Select(const std::string& path) {
    g_selected = path;
    NMHDR note{open_, 0, CDN_SELCHANGE};
    SendMessage(hook_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note));
  }
  static std::string Text(HWND window) {
    char text[256] = "";
    GetWindowText(window, text, sizeof text);
    return text;
  }
  // The size of the bitmap the picture control holds now, or 0 x 0 when it has none, so that a
  // missing preview fails the comparison.
  SIZE Shown() {
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(SendMessage(GetImagePreviewWindows().picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
  }

  testsupport::TempDir dir_;
  HWND open_ = nullptr;
  HWND hook_ = nullptr;
};

TEST_F(ImagePreview, ShowsThePictureItsSizeAndItsDimensions) {
  ImagePreviewWindows windows = GetImagePreviewWindows();
  ASSERT_NE(windows.picture, nullptr);
  EXPECT_EQ(Text(windows.size), "KB");
  Select(Picture("wide.bmp", 640, 480));
  EXPECT_EQ(Shown().cx, 128);
  EXPECT_EQ(Shown().cy, 96);
  EXPECT_EQ(Text(windows.dimensions), "640 X 480 pixels");
  // The dimension value stands on its label's line.
  RECT value{}, picture{};
  GetWindowRect(windows.dimensions, &value);
  GetWindowRect(windows.picture, &picture);
  // The window rectangle is in screen coordinates; the expected 80 is measured from the top of the
  // hook's client area.
  POINT at{value.left, value.top};
  ScreenToClient(hook_, &at);
  EXPECT_EQ(at.y, 80);
  EXPECT_EQ(picture.right - picture.left, 128);
  Select(Picture("small.gif", 8, 8, 2048));  // bytes after the GIF trailer are ignored
  EXPECT_EQ(Text(windows.size), "2.0 KB");
  EXPECT_EQ(Text(windows.dimensions), "8 X 8 pixels");
  // At 8 x 8 the picture is below 128 and already a multiple of four, so it is shown unscaled.
  EXPECT_EQ(Shown().cx, 8);
}

TEST_F(ImagePreview, BadFilesLeaveThePreviewAsItWas) {
  ImagePreviewWindows windows = GetImagePreviewWindows();
  Select(Picture("tall.bmp", 100, 300));
  // This must hold before the loop: the 40 x 128 preview of a 100 x 300 picture is what each bad
  // file has to leave in place.
  ASSERT_EQ(Shown().cx, 40);
  std::ofstream(dir_.path() / "note.bmp") << "not a picture";
  // A header claiming 40000 x 40000 pixels: beyond the image limits, never decoded.
  std::vector<unsigned char> bmp(54, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  // Writes a 32-bit value low byte first, as BMP headers store it. The calls below fill the file
  // size at 2, the start of the pixels at 10, the info header's size at 14, the width at 18 and
  // the height at 22.
  auto put = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put(2, 54 + 16);
  put(10, 54);
  put(14, 40);
  put(18, 40000);
  put(22, 40000);
  bmp[26] = 1;
  bmp[28] = 24;
  // 54 header bytes and 16 pixel bytes, matching the file size in the header but far short of what
  // the claimed dimensions need.
  bmp.resize(70, 0x55);
  std::ofstream(dir_.path() / "huge.bmp", std::ios::binary).write(reinterpret_cast<char*>(bmp.data()), bmp.size());
  for (const char* name : {"note.bmp", "huge.bmp", "missing.bmp", ""}) {
    // The empty name selects an empty path; joined to the folder it would name the folder itself.
    Select(name[0] ? (dir_.path() / name).string() : std::string());
    EXPECT_EQ(Shown().cx, 40) << name;
    EXPECT_EQ(Shown().cy, 128) << name;
    EXPECT_EQ(Text(windows.dimensions), "100 X 300 pixels") << name;
  }
}

TEST_F(ImagePreview, ReadsTheFullPathNotTheShortName) {
  // A path longer than the 128-character name buffer still previews its own file.
  std::filesystem::path deep = dir_.path() / std::string(90, 'd') / std::string(60, 'e');
  std::filesystem::create_directories(deep);
  Picture("x.bmp", 66, 66);
  std::filesystem::copy_file(dir_.path() / "x.bmp", deep / "x.bmp");
  Select((deep / "x.bmp").string());
  EXPECT_EQ(Shown().cx, 64);
  EXPECT_EQ(Text(GetImagePreviewWindows().dimensions), "66 X 66 pixels");
}

// Four pixels of three bytes make a 12-byte row, already a multiple of four, so no padding comes
// between rows and bits[12] is the first byte of the second row. The negative height marks a
// top-down bitmap. A width of zero gives a null handle.
TEST(CreateBgrDib, CopiesTheRowsTopDown) {
  const unsigned char bgr[4 * 2 * 3] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  HBITMAP dib = CreateBgrDib(nullptr, 4, 2, bgr);
  ASSERT_NE(dib, nullptr);
  DIBSECTION section{};
  ASSERT_TRUE(GetObject(dib, sizeof section, &section));
  EXPECT_EQ(section.dsBm.bmWidth, 4);
  EXPECT_EQ(section.dsBmih.biHeight, -2);
  const auto* bits = static_cast<const unsigned char*>(section.dsBm.bmBits);
  EXPECT_EQ(bits[0], 1);
  EXPECT_EQ(bits[12], 9);
  // The bits belong to the bitmap, so it is deleted only after they have been read.
  DeleteObject(dib);
  EXPECT_EQ(CreateBgrDib(nullptr, 0, 2, bgr), nullptr);
}

}  // namespace
