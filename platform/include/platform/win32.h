// Everything the platform layer offers, for code that wants the whole Win32-shaped API.
#pragma once

#include "platform/types.h"
#include "platform/kernel.h"
#include "platform/ptr32.h"
#include "platform/codepage.h"
#include "platform/system.h"
#include "platform/sync.h"
#include "platform/modules.h"
#include "platform/dialogs.h"
#if __has_include("platform/files.h")
#include "platform/files.h"
#endif
#if __has_include("platform/profile.h")
#include "platform/profile.h"
#endif
#if __has_include("platform/registry.h")
#include "platform/registry.h"
#endif
#if __has_include("platform/gdi.h")
#include "platform/gdi.h"
#endif
#if __has_include("platform/gdi_text.h")
#include "platform/gdi_text.h"
#endif
#if __has_include("platform/windowing.h")
#include "platform/windowing.h"
#endif
#if __has_include("platform/shell.h")
#include "platform/shell.h"
#endif
#if __has_include("platform/resources.h")
#include "platform/resources.h"
#endif
#include "platform/controls.h"
#include "platform/menus.h"
#include "platform/clipboard.h"
#include "platform/ole.h"
