// The drop target's effect rule and the drag side's data object and format enumerator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gallery/drop_target.h"
#include "gallery/item_drag.h"
#include "platform/clipboard.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

// With all three effects allowed, a case shows what the keys choose by themselves; the narrower
// masks show what is left when the source withholds that choice.
constexpr DWORD kAll = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// A target made by new and given back through Release, as the studio does.
struct Target {
  // The count starts at one for the creator, so the Release in the destructor must return 0. A
  // reference that a test leaks on the target fails that test at the end of the scope.
  CDropTarget* target = new CDropTarget;
  ~Target() { EXPECT_EQ(target->Release(), 0u); }
};

struct EffectCase {
  DWORD keys;
  DWORD allowed;
  DWORD effect;  // after the rule
};

// The same table goes through DragEnter, DragOver and ApplyDropEffect, which must agree. Without
// keys, move is preferred and copy is the fallback: copy and move together give move, copy alone
// gives copy. A held key has no fallback, so Shift with copy alone gives none.
TEST(DropEffect, KeysAndAllowedEffectsGiveTheRuleTable) {
  const EffectCase cases[] = {
      {0, kAll, DROPEFFECT_MOVE},
      {0, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {0, DROPEFFECT_LINK, DROPEFFECT_NONE},
      {0, DROPEFFECT_NONE, DROPEFFECT_NONE},
      {MK_CONTROL, kAll, DROPEFFECT_COPY},
      {MK_CONTROL, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {MK_SHIFT, kAll, DROPEFFECT_MOVE},
      {MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_NONE},  // the browsers allow copying only
      {MK_CONTROL | MK_SHIFT, kAll, DROPEFFECT_NONE},  // link is never granted
      {MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_NONE},
      {MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY, DROPEFFECT_COPY},
  };
  auto* offered = new CTextDataObject("scenes\\a.scx");
  for (const EffectCase& c : cases) {
    Target t;
    // The effect goes in as the mask of allowed effects and comes back as the one chosen, so it
    // has to be filled again before each call. Otherwise the next call would see the previous
    // answer as its mask.
    DWORD effect = c.allowed;
    ASSERT_EQ(t.target->DragEnter(offered, c.keys, POINTL{0, 0}, &effect), S_OK);
    EXPECT_EQ(effect, c.effect) << "keys " << c.keys << " allowed " << c.allowed;
    effect = c.allowed;
    EXPECT_EQ(t.target->DragOver(c.keys, POINTL{0, 0}, &effect), S_OK);
    EXPECT_EQ(effect, c.effect) << "keys " << c.keys << " allowed " << c.allowed;
    // The return value only says whether an effect was granted. The assignment inside the argument
    // restores the mask just before the call.
    EXPECT_EQ(t.target->ApplyDropEffect(c.keys, &(effect = c.allowed)), c.effect != DROPEFFECT_NONE);
  }
  // Every target in the loop is gone by now, so a count of 0 shows that none of them kept a
  // reference to the data.
  EXPECT_EQ(offered->Release(), 0u);
}

// Offers some other format only.
class PictureData : public CTextDataObject {
 public:
  PictureData() : CTextDataObject("x") {}
  // S_FALSE is a success code to SUCCEEDED, so a target has to compare the answer with S_OK to
  // notice that text is not offered.
  HRESULT QueryGetData(const FORMATETC*) override { return S_FALSE; }
};

// Control with copy allowed is granted in the table above, so the first refusal can come only from
// the data offered.
TEST(DropEffect, WithoutTextOrAfterLeavingNothingIsAccepted) {
  Target t;
  auto* picture = new PictureData;
  DWORD effect = DROPEFFECT_COPY;
  t.target->DragEnter(picture, MK_CONTROL, POINTL{0, 0}, &effect);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  auto* text = new CTextDataObject("a");
  effect = DROPEFFECT_COPY;
  t.target->DragEnter(text, 0, POINTL{0, 0}, &effect);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  EXPECT_EQ(t.target->DragLeave(), S_OK);
  effect = DROPEFFECT_COPY;
  // DragOver is given no data object, so the target works from what it learned in DragEnter.
  // DragLeave must forget that: the same keys and mask that gave copy a moment ago now give none.
  t.target->DragOver(0, POINTL{0, 0}, &effect);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  picture->Release();
  text->Release();
}

std::string DragText() {
  if (!g_hDragText) return "<none>";
  std::string text = static_cast<const char*>(GlobalLock(g_hDragText));
  GlobalUnlock(g_hDragText);
  return text;
}

// With no main frame, the outcome of a drop is read from two globals: the stored text block and
// the pending flag. Both outlive a test, so they are set to a known state first.
TEST(DropTarget, DropStoresTheTextAndASecondDropReplacesIt) {
  ASSERT_EQ(g_pMainFrame, nullptr);
  g_hDragText = nullptr;
  g_dropPending = 0;
  Target t;
  auto* first = new CTextDataObject("scenes\\first.scx");
  DWORD effect = DROPEFFECT_COPY;
  t.target->DragEnter(first, 0, POINTL{0, 0}, &effect);
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(t.target->Drop(first, 0, POINTL{0, 0}, &effect), S_OK);
  // Even a drop that was taken reports no effect back to the source; only the globals tell it
  // apart from a refused one.
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  EXPECT_EQ(DragText(), "scenes\\first.scx");
  // The block has the fixed full size whatever the length of the path.
  EXPECT_EQ(GlobalSize(g_hDragText), SIZE_T(CTextDataObject::kTextSize));
  EXPECT_EQ(g_dropPending, 1);
  // Only the handle's value is kept, to ask later whether the block behind it still exists.
  HGLOBAL earlier = g_hDragText;

  auto* second = new CTextDataObject("light\\b.lit");
  effect = DROPEFFECT_COPY;
  t.target->DragEnter(second, 0, POINTL{0, 0}, &effect);
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(t.target->Drop(second, 0, POINTL{0, 0}, &effect), S_OK);
  EXPECT_EQ(DragText(), "light\\b.lit");
  EXPECT_NE(g_hDragText, earlier);
  EXPECT_EQ(GlobalSize(earlier), SIZE_T(0)) << "the earlier block is freed";

  // Shift asks for a move the browsers never allow: refused, nothing stored.
  g_dropPending = 0;
  // The pending flag was cleared just before, so finding it still 0 afterwards proves that this
  // drop did not raise it.
  auto* refused = new CTextDataObject("scenes\\other.scx");
  effect = DROPEFFECT_COPY;
  t.target->DragEnter(refused, MK_SHIFT, POINTL{0, 0}, &effect);
  effect = DROPEFFECT_COPY;
  // A refusal is not an error: Drop still answers S_OK and leaves the text of the second drop in
  // place.
  EXPECT_EQ(t.target->Drop(refused, MK_SHIFT, POINTL{0, 0}, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  EXPECT_EQ(DragText(), "light\\b.lit");
  EXPECT_EQ(g_dropPending, 0);
  // The target is still alive here, so counts of 0 show that it holds none of the three objects
  // after their drops.
  for (auto* data : {first, second, refused}) EXPECT_EQ(data->Release(), 0u);
  // The stored block belongs to whoever reads the global, here the test. The handle is cleared so
  // that no later test meets a freed one.
  GlobalFree(g_hDragText);
  g_hDragText = nullptr;
}

// Each successful QueryInterface adds a reference, so one from new and two from the queries make
// three, and the releases count 2, 1, 0. The refused query must add none.
TEST(ComObjects, AnswerTheirOwnInterfaceAndIUnknownOnly) {
  auto* target = new CDropTarget;
  auto* source = new CDropSource;
  auto* data = new CTextDataObject("a");
  struct Row {
    IUnknown* object;
    const IID* own;
  } rows[] = {{target, &IID_IDropTarget}, {source, &IID_IDropSource}, {data, &IID_IDataObject}};
  for (const Row& row : rows) {
    void* answer = nullptr;
    EXPECT_EQ(row.object->QueryInterface(IID_IUnknown, &answer), S_OK);
    EXPECT_NE(answer, nullptr);
    EXPECT_EQ(row.object->QueryInterface(*row.own, &answer), S_OK);
    // None of the three objects is an enumerator. The pointer still holds the previous answer, so
    // the null afterwards shows that a refusal clears it.
    EXPECT_EQ(row.object->QueryInterface(IID_IEnumFORMATETC, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(row.object->Release(), 2u);
    EXPECT_EQ(row.object->Release(), 1u);
    EXPECT_EQ(row.object->Release(), 0u);
  }
}

// Escape wins even while the left button is held. Without Escape only the left button matters:
// when it is up the drag ends in a drop, and Shift does not disturb a drag that goes on.
TEST(DropSource, EscapeCancelsAndAReleasedButtonDrops) {
  auto* source = new CDropSource;
  EXPECT_EQ(source->QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_EQ(source->QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
  EXPECT_EQ(source->QueryContinueDrag(FALSE, MK_LBUTTON | MK_SHIFT), S_OK);
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
  source->Release();
}

TEST(TextDataObject, GivesTheTextOnlyAsExactlyHglobalText) {
  auto* data = new CTextDataObject("material\\usr\\gold.mtl");
  FORMATETC text = TextFormat();
  STGMEDIUM medium = {};
  ASSERT_EQ(data->GetData(&text, &medium), S_OK);
  EXPECT_EQ(medium.tymed, DWORD(TYMED_HGLOBAL));
  // With no release object, ReleaseStgMedium frees the memory itself, so the caller owns the block
  // it was given.
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  EXPECT_EQ(GlobalSize(medium.hGlobal), SIZE_T(CTextDataObject::kTextSize));
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(medium.hGlobal)), "material\\usr\\gold.mtl");
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);

  FORMATETC mixed = text;
  // The two calls differ on a mask of several media: the query accepts it because global memory is
  // among them, while GetData wants exactly that one and leaves a null handle when it refuses.
  mixed.tymed = TYMED_HGLOBAL | TYMED_FILE;
  EXPECT_EQ(data->QueryGetData(&mixed), S_OK);
  EXPECT_EQ(data->GetData(&mixed, &medium), DV_E_FORMATETC);
  EXPECT_EQ(medium.hGlobal, nullptr);
  // Each refused request differs from the accepted one in a single field, so that field alone
  // causes the refusal.
  FORMATETC other = text;
  other.cfFormat = 2;
  EXPECT_EQ(data->QueryGetData(&other), S_FALSE);
  other = text;
  other.dwAspect = 4;
  EXPECT_EQ(data->QueryGetData(&other), S_FALSE);
  FORMATETC canonical = text;
  // Set to something other than null first, so that the null found after the call proves it was
  // cleared.
  canonical.ptd = reinterpret_cast<DVTARGETDEVICE*>(&canonical);
  EXPECT_EQ(data->GetCanonicalFormatEtc(&text, &canonical), E_NOTIMPL);
  EXPECT_EQ(canonical.ptd, nullptr);
  EXPECT_EQ(data->GetDataHere(&text, &medium), DV_E_FORMATETC);
  EXPECT_EQ(data->SetData(&text, &medium, FALSE), E_NOTIMPL);
  EXPECT_EQ(data->DAdvise(&text, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data->DUnadvise(0), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);
  IEnumFORMATETC* formats = nullptr;
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
  // 3 is neither of the two directions, which is a bad argument rather than an unsupported
  // request.
  EXPECT_EQ(data->EnumFormatEtc(3, &formats), E_INVALIDARG);
  data->Release();
  // The limit lies between these two lengths: 51 characters are the longest path that fits.
  EXPECT_FALSE(CTextDataObject::Fits(std::string(52, 'a').c_str()));
  EXPECT_TRUE(CTextDataObject::Fits(std::string(51, 'a').c_str()));
}

TEST(FormatEnumerator, WalksTheOneFormatAndClonesItsPosition) {
  auto* data = new CTextDataObject("a");
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  FORMATETC got[2] = {};
  // Starts at a value no call here can return, so the 1 below must have been written by Next.
  // Asking for two formats when there is one gives S_FALSE with that one filled in.
  ULONG fetched = 9;
  EXPECT_EQ(formats->Next(2, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(got[0].cfFormat, CLIPFORMAT(CF_TEXT));
  EXPECT_EQ(got[0].tymed, DWORD(TYMED_HGLOBAL));
  EXPECT_EQ(got[0].lindex, -1);
  EXPECT_EQ(formats->Skip(1), S_FALSE);
  // The count may be left out when one format is asked for; the S_FALSE comes from standing at the
  // end, not from the null.
  EXPECT_EQ(formats->Next(1, got, nullptr), S_FALSE);
  EXPECT_EQ(formats->Next(1, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(formats->Reset(), S_OK);
  // Moves the original to the end before cloning. A clone that began at the start would return
  // S_OK from its first Next.
  EXPECT_EQ(formats->Skip(1), S_OK);
  IEnumFORMATETC* copy = nullptr;
  EXPECT_EQ(formats->Clone(nullptr), E_INVALIDARG);
  ASSERT_EQ(formats->Clone(&copy), S_OK);
  EXPECT_EQ(copy->Next(1, got, &fetched), S_FALSE) << "the clone starts where the original stood";
  EXPECT_EQ(copy->Reset(), S_OK);
  EXPECT_EQ(copy->Next(1, got, &fetched), S_OK);
  EXPECT_EQ(copy->Release(), 0u);
  EXPECT_EQ(formats->Release(), 0u);
  data->Release();
}

TEST(FormatEnumerator, CopiesTargetDevicesAndFailsCleanlyWithoutMemory) {
  alignas(DVTARGETDEVICE) unsigned char device[24] = {};
  reinterpret_cast<DVTARGETDEVICE*>(device)->tdSize = sizeof device;
  // This byte lies behind the fixed header of the structure, so a copy that trusted the declared
  // type instead of tdSize would miss it.
  device[20] = 0x5A;
  FORMATETC format = TextFormat();
  format.ptd = reinterpret_cast<DVTARGETDEVICE*>(device);
  CFormatEnumerator* formats = CFormatEnumerator::Create(1, &format);
  ASSERT_NE(formats, nullptr);
  FORMATETC got = {};
  formats->Next(1, &got, nullptr);
  ASSERT_NE(got.ptd, nullptr);
  // The caller must get a block of its own with equal bytes, not the pointer that was passed to
  // Create.
  EXPECT_NE(static_cast<void*>(got.ptd), static_cast<void*>(device));
  EXPECT_EQ(std::memcmp(got.ptd, device, sizeof device), 0);
  // Cloning one format with a device needs more than two allocations, so each limit makes it run
  // out at a different step. Every time the caller gets the error and a null pointer.
  for (int granted : {0, 1, 2}) {
    PlatformLimitTaskAllocations(granted);
    IEnumFORMATETC* copy = nullptr;
    EXPECT_EQ(formats->Clone(&copy), E_OUTOFMEMORY) << granted;
    EXPECT_EQ(copy, nullptr);
  }
  PlatformLimitTaskAllocations(0);
  auto* data = new CTextDataObject("a");
  IEnumFORMATETC* none = nullptr;
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, &none), E_OUTOFMEMORY);
  // Lifts the limit again; it is not tied to an object here and would go on into later tests.
  PlatformLimitTaskAllocations(-1);
  data->Release();
  // The failed clones must not have left a reference on the original.
  EXPECT_EQ(formats->Release(), 0u);
}

TEST(ItemDrag, APathTooLongForTheDataObjectIsNotDragged) {
  // 60 characters exceed the 51 that fit, so the call returns with an error instead of entering a
  // drag, which would wait for the mouse.
  EXPECT_EQ(DragItemPath(std::string(60, 'x').c_str()), E_INVALIDARG);
}

}  // namespace
