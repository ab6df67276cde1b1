// The page objects the studio makes at start (their windows come later, CreateAllPages).
#include "panels/page_objects.h"

#include "panels/animation_background_setters.h"

// Creates every page object and stores it in its global pointer, calling each Register function
// after the objects created just above it. It does not look for existing objects, so it must run
// only once; a second call would replace the pointers and lose the first set.
void ConstructPageObjects() {
  g_pOpProject = new COpProject;
  g_pOpObject = new COpObject;
  g_pOpText = new COpText;
  g_pOpMaterial = new COpMaterial;
  g_pOpEffect = new COpEffect;
  g_pOpAnimation = new COpAnimation;
  g_pOpBackground = new COpBackground;
  g_pOpLight = new COpLight;
  g_pOpImageProc = new COpImageProc;
  g_pOpExport = new COpExport;
  g_pAd1 = new CAd1;
  g_pAdObject = new CAdObject;
  RegisterObjectSetters();
  g_pAdText = new CAdText;
  g_pAdMaterial = new CAdMaterial;
  RegisterTextMaterialSetters();
  g_pAdExport = new CAdExport;
  g_pAdAnimation = new CAdAnimation;
  g_pAdBackground = new CAdBackground;
  RegisterAnimationBackgroundSetters();
  g_pAdLight = new CAdLight;
  g_pAdImageProc = new CAdImageProc;
  RegisterLightImageSetters();
}
