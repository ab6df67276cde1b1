// The ParameterId families the main frame's dispatch table routes WM_COMMAND ids to; each
// returns 0 when it ended the handling early.
#pragma once

#include "platform/types.h"

class CMainFrame;

int ProjectCommand(CMainFrame* frame, int id, LPARAM value);
int ObjectTextCommand(CMainFrame* frame, int id, LPARAM value);
int MaterialEffectCommand(CMainFrame* frame, int id, LPARAM value);
int AnimationBackgroundCommand(CMainFrame* frame, int id, LPARAM value);
int LightImageCommand(CMainFrame* frame, int id, LPARAM value);
int ExportCommand(CMainFrame* frame, int id, LPARAM value);
int PlayerSizeModeCommand(CMainFrame* frame, int id, LPARAM value);
int EffectParameterCommand(CMainFrame* frame, int id, LPARAM value);

using ParameterFamily = int (*)(CMainFrame* frame, int id, LPARAM value);
// The family that handles ParameterId 0x10000000 + number; null for numbers that do nothing.
ParameterFamily ParameterFamilyOf(int number);
