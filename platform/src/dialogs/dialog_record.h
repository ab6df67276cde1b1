// Helpers for dialogs that answer from the script and log themselves.
#pragma once

#include "platform/dialogs.h"

namespace platform {

// Copies caption and text into the record's fields, cut to fit.
void SetDialogRecordTexts(PlatformDialogRecord& record, const char* caption, const char* text);

}  // namespace platform
