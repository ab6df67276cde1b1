/*
 * Owns the pointers to the operation and advance panels of pages 1 to 10, creates their windows at
 * start and destroys them at the end. Creation takes its positions from two areas of the main
 * frame and stacks each advance panel under its operation panel. The page objects and g_pMainFrame
 * must exist before CreateAllPages runs; an object that is missing simply gets no window.
 * DestroyAllPages frees the objects and clears the pointers, so the lookups return null
 * afterwards.
 */
#include "panels/page_objects.h"
#include "platform/gdi.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

COpProject* g_pOpProject;
COpObject* g_pOpObject;
COpText* g_pOpText;
COpMaterial* g_pOpMaterial;
COpEffect* g_pOpEffect;
COpAnimation* g_pOpAnimation;
COpBackground* g_pOpBackground;
COpLight* g_pOpLight;
COpImageProc* g_pOpImageProc;
COpExport* g_pOpExport;
CAd1* g_pAd1;
CAdObject* g_pAdObject;
CAdText* g_pAdText;
CAdMaterial* g_pAdMaterial;
CAdEffect* g_pAdEffect;
CAdAnimation* g_pAdAnimation;
CAdBackground* g_pAdBackground;
CAdLight* g_pAdLight;
CAdImageProc* g_pAdImageProc;
CAdExport* g_pAdExport;
CFramePlayerBar* g_pPlayerBar;

namespace {

struct PageSkins {
  const char* operation;
  const char* advance;
};

// By page 1..10.
const PageSkins kPageSkins[10] = {
    {"Operation1.cnt", "Advance1.cnt"}, {"Operation2.cnt", "Advance2.cnt"}, {"Operation3.cnt", "Advance3.cnt"},
    {"Operation4.cnt", "Advance4.cnt"}, {"Operation5.cnt", "Advance5.cnt"}, {"Operation6.cnt", "Advance6.cnt"},
    {"Operation7.cnt", "Advance7.cnt"}, {"Operation8.cnt", "Advance8.cnt"}, {"Operation9.cnt", "Advance9.cnt"},
    {"Op10.cnt", "Advance10.cnt"},
};

// The array is filled anew on each call, so it sees the current pointers. Making it static would
// keep whatever they were at the first call.
CPagePanel* OperationObject(int page) {
  CPagePanel* const pages[10] = {g_pOpProject,    g_pOpObject, g_pOpText,     g_pOpMaterial, g_pOpEffect,
                                 g_pOpAnimation,  g_pOpBackground, g_pOpLight, g_pOpImageProc, g_pOpExport};
  return page >= 1 && page <= 10 ? pages[page - 1] : nullptr;
}

// Pages 4 and 5 are null here on purpose: CreateAdvance and AdvancePanel handle the material and
// effect panels themselves, before they ask this function.
CPagePanel* AdvanceObject(int page) {
  CPagePanel* const pages[10] = {g_pAd1,          g_pAdObject, g_pAdText,  nullptr,        nullptr,
                                 g_pAdAnimation,  g_pAdBackground, g_pAdLight, g_pAdImageProc, g_pAdExport};
  return page >= 1 && page <= 10 ? pages[page - 1] : nullptr;
}

HWND CreateAdvance(int page, HWND parent, int x, int y, const char* skin) {
  if (page == 4 && g_pAdMaterial) return g_pAdMaterial->CreatePanel(parent, x, y, "CntData", skin);
  if (page == 5 && g_pAdEffect) return g_pAdEffect->CreatePanel(parent, x, y, "CntData", skin);
  CPagePanel* panel = AdvanceObject(page);
  return panel ? panel->CreatePanel(parent, x, y, "CntData", skin) : nullptr;
}

// The rectangle starts zeroed, so a failed call gives height 0.
int WindowHeight(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}

}  // namespace

CContent* OperationPanel(int page) { return OperationObject(page); }

CContent* AdvancePanel(int page) {
  if (page == 4) return g_pAdMaterial;
  if (page == 5) return g_pAdEffect;
  return AdvanceObject(page);
}

int CreateAllPages() {
  CMainFrame* frame = g_pMainFrame;
  HWND parent = frame->GetHWND();
  RECT oper = {};
  RECT gallery = {};
  frame->EnableChild(frame->Child(FC_OPER), 0);
  frame->GetChildRect(frame->Child(FC_OPER), &oper);
  frame->GetChildRect(frame->Child(FC_GALLERY), &gallery);
  for (int page = 1; page <= 10; ++page) {
    // Pages 1 to 8 sit in the operation area, 9 and 10 in the gallery area. Page 3 is moved up by
    // one pixel.
    const RECT& place = page <= 8 ? oper : gallery;
    int x = place.left;
    int y = place.top - (page == 3 ? 1 : 0);
    CPagePanel* operation = OperationObject(page);
    HWND window = operation ? operation->CreatePanel(parent, x, y, "CntData", kPageSkins[page - 1].operation) : nullptr;
    // With y 100 and an operation window 200 high, the advance panel starts at 300. Without an
    // operation window it takes that window's place at y.
    int below = y + (window ? WindowHeight(window) : 0);
    frame->advanceWindow[page] = CreateAdvance(page, parent, x, below, kPageSkins[page - 1].advance);
  }
  return 1;
}

int DestroyAllPages() {
  // Takes the pointer by reference and nulls it after the delete, so a second call does nothing.
  auto drop = [](auto*& page) {
    if (page) {
      page->Close();
      delete page;
      page = nullptr;
    }
  };
  drop(g_pOpProject), drop(g_pOpObject), drop(g_pOpText), drop(g_pOpMaterial), drop(g_pOpEffect);
  drop(g_pOpAnimation), drop(g_pOpBackground), drop(g_pOpLight), drop(g_pOpImageProc), drop(g_pOpExport);
  drop(g_pAd1), drop(g_pAdObject), drop(g_pAdText);
  // The sub-panels are destroyed while their owner still exists; the style panels of the effect
  // page follow the same order.
  if (g_pAdMaterial) g_pAdMaterial->DestroySubPanels();
  drop(g_pAdMaterial);
  if (g_pAdEffect) g_pAdEffect->DestroyStylePanels();
  drop(g_pAdEffect);
  drop(g_pAdAnimation), drop(g_pAdBackground), drop(g_pAdLight), drop(g_pAdImageProc), drop(g_pAdExport);
  drop(g_pPlayerBar);
  // The font goes last, when the panels that may draw with it are gone.
  if (g_hPanelFont) DeleteObject(g_hPanelFont);
  g_hPanelFont = nullptr;
  return 1;
}
