// Lumora_Javascript: writes an HTML page with a JavaScript image effect.
#pragma once

#include "records/web_page_desc.h"

// Writes the page of desc.iEffectKind at desc.szOutputPath. 0 for a record whose version
// is not 0x20000 or, then, whose size is not 664, for an unknown kind, and when the page
// cannot be written; else 1.
extern "C" int ExportJavascript(_WEBPAGEDESC desc);
