#include "scene/export_choices.h"

int g_transparencySwitch;
int g_colorPickAction;
int g_withResources;
