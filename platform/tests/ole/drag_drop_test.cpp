#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/ole.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace {

const bool kHeadless = [] {
  setenv("LUMORA_DISPLAY", "headless", 1);
  return true;
}();

// Reference counting every test object shares; counts are checked at the end of a test.
template <class Interface>
class Counted : public Interface {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }
  ULONG refs() const { return refs_; }

 private:
  ULONG refs_ = 1;
};

class TextData : public Counted<IDataObject> {
 public:
  explicit TextData(std::string text) : text_(std::move(text)) {}
  HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, text_.size() + 1);
    std::memcpy(GlobalLock(medium->hGlobal), text_.c_str(), text_.size() + 1);
    GlobalUnlock(medium->hGlobal);
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT QueryGetData(const FORMATETC* format) override {
    return format && format->cfFormat == CF_TEXT && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(const FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT DAdvise(const FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::string text_;
};

// Drops while the left button is up; each query plays the next step of the script.
class ScriptedSource : public Counted<IDropSource> {
 public:
  std::vector<std::function<void()>> steps;
  std::vector<DWORD> feedback;
  HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    if (!(keys & MK_LBUTTON)) return DRAGDROP_S_DROP;
    if (next < steps.size()) steps[next++]();
    return S_OK;
  }
  HRESULT GiveFeedback(DWORD effect) override {
    feedback.push_back(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  size_t next = 0;
};

class TextTarget : public Counted<IDropTarget> {
 public:
  std::vector<std::string> calls;
  std::string dropped;
  HRESULT DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    calls.push_back("enter");
    FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    accept_ = data->QueryGetData(&text) == S_OK;
    *effect = accept_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
    calls.push_back("over");
    *effect = accept_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragLeave() override {
    calls.push_back("leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    calls.push_back("drop");
    FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (data->GetData(&text, &medium) != S_OK) return E_FAIL;
    dropped = static_cast<const char*>(GlobalLock(medium.hGlobal));
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }

 private:
  bool accept_ = false;
};

class DragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)kHeadless;
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DragWindow";
    RegisterClass(&wc);
    from_ = CreateWindowEx(0, "DragWindow", "from", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr, nullptr,
                           nullptr, nullptr);
    to_ = CreateWindowEx(0, "DragWindow", "to", WS_POPUP | WS_VISIBLE, 300, 10, 100, 100, nullptr, nullptr, nullptr,
                         nullptr);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  void TearDown() override {
    DestroyWindow(from_);
    DestroyWindow(to_);
    OleUninitialize();
  }
  // Press in the source window, as the drag starts from there.
  static void Press() {
    PlatformInjectMouseMove(50, 50);
    PlatformInjectMouseButton(1, TRUE);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  HWND from_ = nullptr, to_ = nullptr;
};

TEST_F(DragDropTest, TextIsDroppedOnTheTargetWindow) {
  TextTarget target;
  ASSERT_EQ(RegisterDragDrop(to_, &target), S_OK);
  EXPECT_EQ(RegisterDragDrop(to_, &target), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(target.refs(), 2u);
  TextData data("dragged text");
  ScriptedSource source;
  source.steps = {
      [] { PlatformInjectMouseMove(80, 50); },   // still over the source: no target
      [] { PlatformInjectMouseMove(350, 50); },  // enter the target
      [] { PlatformInjectMouseMove(360, 60); },
      [] { PlatformInjectMouseButton(1, FALSE); },
  };
  Press();
  DWORD effect = 99;
  EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(target.dropped, "dragged text");
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "over", "drop"}));
  EXPECT_EQ(source.feedback.front(), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(source.feedback.back(), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(data.refs(), 1u);
  EXPECT_EQ(RevokeDragDrop(to_), S_OK);
  EXPECT_EQ(target.refs(), 1u);
  EXPECT_EQ(RevokeDragDrop(to_), DRAGDROP_E_NOTREGISTERED);
}

TEST_F(DragDropTest, EscapeOrReleaseOutsideCancels) {
  TextTarget target;
  ASSERT_EQ(RegisterDragDrop(to_, &target), S_OK);
  TextData data("x");
  struct Case {
    std::vector<std::function<void()>> steps;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {{[] { PlatformInjectMouseMove(350, 50); },
        [] {
          PlatformInjectKey(VK_ESCAPE, TRUE);
          PlatformInjectKey(VK_ESCAPE, FALSE);
        }},
       {"enter", "leave"}},
      {{[] { PlatformInjectMouseMove(350, 50); }, [] { PlatformInjectMouseMove(600, 400); },
        [] { PlatformInjectMouseButton(1, FALSE); }},
       {"enter", "leave"}},
  };
  for (const Case& c : cases) {
    target.calls.clear();
    ScriptedSource source;
    source.steps = c.steps;
    Press();
    DWORD effect = 99;
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(target.calls, c.calls);
    PlatformInjectMouseButton(1, FALSE);
  }
  RevokeDragDrop(to_);
}

TEST_F(DragDropTest, RegistrationNeedsOleAndAWindow) {
  TextTarget target;
  EXPECT_EQ(RegisterDragDrop(nullptr, &target), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RegisterDragDrop(to_, nullptr), E_INVALIDARG);
  OleUninitialize();
  EXPECT_EQ(RegisterDragDrop(to_, &target), CO_E_NOTINITIALIZED);
  OleInitialize(nullptr);
  UINT locks = PlatformExternalLockCount();
  EXPECT_EQ(CoLockObjectExternal(&target, TRUE, TRUE), S_OK);
  EXPECT_EQ(target.refs(), 2u);
  EXPECT_EQ(PlatformExternalLockCount(), locks + 1);
  EXPECT_EQ(CoLockObjectExternal(&target, FALSE, TRUE), S_OK);
  EXPECT_EQ(target.refs(), 1u);
  EXPECT_EQ(PlatformExternalLockCount(), locks);
}

// What a shutdown is checked by: registrations held now, given back by RevokeDragDrop.
TEST_F(DragDropTest, TheRegistrationsHeldAreCounted) {
  TextTarget target;
  UINT before = PlatformDropTargetCount();
  ASSERT_EQ(RegisterDragDrop(to_, &target), S_OK);
  EXPECT_EQ(PlatformDropTargetCount(), before + 1);
  EXPECT_EQ(RegisterDragDrop(to_, &target), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(PlatformDropTargetCount(), before + 1);
  EXPECT_EQ(RevokeDragDrop(to_), S_OK);
  EXPECT_EQ(PlatformDropTargetCount(), before);
  EXPECT_EQ(target.refs(), 1u);
}

}  // namespace
