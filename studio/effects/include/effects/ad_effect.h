// The effect step's Advance panel with its style panels, and the style helpers the rest of
// the studio calls.
#pragma once

#include "effects/style_commands.h"
#include "effects/style_files.h"
#include "effects/style_host.h"
#include "records/style_record.h"
#include "skinframe/content.h"

class CAdEffect : public CContent {
 public:
  CAdEffect();
  ~CAdEffect() override;
  HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin);
  int DestroyStylePanels();
  int CloseDropLists();
  int Repaint();
  int ShowStylePanel(int effectCode);
  int GetStyleValues();
  int SetStyleValue(int id, int value, int max, int min, int step);
  int SetStyleColor(int id, int color, int lineWidthItem);
  int SetStyleToggle(int id, BOOL state);
  int SetBumpImage(const char* path);
  int SetSketchPreview(const char* path);
};

// The Effect gallery item's style code (group and entry 1-based), or -1.
int GetGalleryStyleCode(int group, int entry);
int ShowSelectedGalleryStyle();
int IsBackgroundImageFound();
