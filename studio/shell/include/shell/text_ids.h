// Numbers of the resource texts the shell uses by role.
#pragma once

enum : int {
  TXT_PAGE_TAB_TIP_FIRST = 5000,  // tooltips of the twelve page tabs follow in table order
  TXT_PROJECT_GALLERY_TITLE = 5066,
  TXT_SCENE_CAPTION = 5157,
  TXT_SHELL_CAPTION = 5158,
  TXT_NO_KNOWN_FILE = 5195,
  TXT_COMPANY = 5209,
  TXT_PRODUCT = 5210,
  TXT_WEB_CAPTION_DEFAULT = 5211,
  TXT_MISSING_FILE = 5224,
  TXT_DROP_TARGET_FAILED = 5241,
  TXT_NEEDS_SCENE = 5242,
  TXT_SCREEN_TOO_SMALL = 5246,
  TXT_ENGINE_FAILED = 5248,
  TXT_VIEW_CAPTION = 5362,
  TXT_UI_FACE = 5394,
  TXT_VERSION = 5409,
  TXT_UPDATE_DIRECTX = 5417,
};

// The accelerator table and the program icon.
enum : int {
  ACCEL_MAIN = 118,
  ICON_PROGRAM = 109,
};
