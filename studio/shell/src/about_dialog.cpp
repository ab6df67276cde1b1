/*
 * Builds the about box from six resource texts, each a line layout that OnInit turns into a text
 * line. Placeholders for the product build are filled from the registry before painting.
 * OnKeyOrMouse ends the dialog, but its object stays in g_aboutDialog afterwards.
 */
#include "platform/dialogs.h"
#include "shell/bitmap_dialogs.h"
#include "shell/messages.h"
#include "shell/settings.h"

namespace {

constexpr int kAboutTemplate = 150;
constexpr int kAboutBitmap = 149;
constexpr int kLineTexts[] = {5281, 5282, 5283, 5284, 5285, 5286};

char g_productBuild[256];

}  // namespace

void CAboutDialog::OnInit(HWND dialog) {
  ReadProductRegValue("Product Build", g_productBuild, sizeof g_productBuild);
  for (int id : kLineTexts) {
    char layout[256] = "";
    LoadResString(id, layout, sizeof layout);
    AddTextLine(this, dialog, layout);
  }
  // Runs after AddTextLine has filled the list; an earlier pass would find no lines.
  for (CTextLine* line : lines)
    ReplaceKeyword(line->text, sizeof line->text, line->text, "%ProductBuild", g_productBuild);
}

void CAboutDialog::OnPaint(HDC dc) { DrawTextLines(this, dc); }

void CAboutDialog::OnKeyOrMouse(HWND dialog) { EndDialog(dialog, 0); }

void ShowAboutBox(HWND owner) {
  delete g_aboutDialog;
  g_aboutDialog = new CAboutDialog;
  ShowBitmapDialog(g_aboutDialog, owner, kAboutTemplate, kAboutBitmap);
}
