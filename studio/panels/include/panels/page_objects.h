// The step pages the main frame holds: one Operation and one Advance panel per step and the
// frame player bar, each in its global page pointer for the whole run. Only the operations
// the main frame calls are declared here; the panels' own Parts complete the classes.
#pragma once

#include "effects/ad_effect.h"
#include "panels/ad1.h"
#include "panels/ad_material.h"
#include "panels/ad_export.h"
#include "panels/ad_image_proc.h"
#include "panels/ad_light.h"
#include "panels/ad_object.h"
#include "panels/ad_text.h"
#include "panels/operation_panels.h"
#include "panels/page_panel.h"

#include "panels/ad_animation.h"
#include "panels/ad_background.h"
class CFramePlayerBar;

extern COpProject* g_pOpProject;
extern COpObject* g_pOpObject;
extern COpText* g_pOpText;
extern COpMaterial* g_pOpMaterial;
extern COpEffect* g_pOpEffect;
extern COpAnimation* g_pOpAnimation;
extern COpBackground* g_pOpBackground;
extern COpLight* g_pOpLight;
extern COpImageProc* g_pOpImageProc;
extern COpExport* g_pOpExport;
extern CAd1* g_pAd1;
extern CAdObject* g_pAdObject;
extern CAdText* g_pAdText;
extern CAdMaterial* g_pAdMaterial;
extern CAdEffect* g_pAdEffect;
extern CAdAnimation* g_pAdAnimation;
extern CAdBackground* g_pAdBackground;
extern CAdLight* g_pAdLight;
extern CAdImageProc* g_pAdImageProc;
extern CAdExport* g_pAdExport;
extern CFramePlayerBar* g_pPlayerBar;

// The Operation and Advance panel of page 1..10 as content windows; null for others.
CContent* OperationPanel(int page);
CContent* AdvancePanel(int page);
// Mirrors the step's Advance state on its Operation panel: the panel's flag and the face of
// its "PopAdv" child (1 open, -1 closed).
void SetOperationAdvance(int page, int open);
// Makes the page objects (WinMain step 12); a page not built yet stays null.
void ConstructPageObjects();
// Hands the object panel to the scene code's page setters.
void RegisterObjectSetters();
// Hands the text and material panels to the scene code's page setters.
void RegisterTextMaterialSetters();
// Registers the light and image-processing panels as the page sync's setters of pages 8 and 9.
void RegisterLightImageSetters();

// The player bar's class needs CPagePanel above.
#include "panels/frame_player_bar.h"
