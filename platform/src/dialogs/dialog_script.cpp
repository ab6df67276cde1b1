// The scripted answers for modal dialogs and the log of dialogs shown.
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace {

struct Answer {
  int kind;
  std::optional<std::string> expectedCaption;
  int result;
  std::string text;
  DWORD value;
};

struct Script {
  std::mutex lock;
  std::deque<Answer> answers;
  std::vector<PlatformDialogRecord> log;
};

Script& TheScript() {
  static auto* script = new Script;
  return *script;
}

constexpr const char* kKindNames[] = {"dialog", "message box", "open file", "save file", "colour", "font", "dialog"};

const char* KindName(int kind) {
  return kind > 0 && kind < static_cast<int>(std::size(kKindNames)) ? kKindNames[kind] : kKindNames[0];
}

// Copies `text` into a fixed field, cutting it to fit.
void CopyCut(char* field, size_t size, const char* text) {
  if (size == 0) return;
  const size_t length = text ? std::strlen(text) : 0;
  const size_t copied = length < size ? length : size - 1;
  if (copied) std::memcpy(field, text, copied);
  field[copied] = '\0';
}

}  // namespace

extern "C" void PlatformPushDialogAnswerEx(const PlatformDialogAnswer* answer) {
  if (!answer) return;
  Answer stored{answer->kind, std::nullopt, answer->result, answer->text ? answer->text : "", answer->value};
  if (answer->expectedCaption) stored.expectedCaption = answer->expectedCaption;
  Script& script = TheScript();
  std::lock_guard guard(script.lock);
  script.answers.push_back(std::move(stored));
}

extern "C" void PlatformPushDialogAnswer(const char* expectedCaption, int answer) {
  const PlatformDialogAnswer scripted{PLATFORM_DIALOG_MESSAGEBOX, expectedCaption, answer, nullptr, 0};
  PlatformPushDialogAnswerEx(&scripted);
}

extern "C" void PlatformClearDialogAnswers(void) {
  Script& script = TheScript();
  std::lock_guard guard(script.lock);
  script.answers.clear();
}

extern "C" UINT PlatformPendingDialogAnswerCount(void) {
  Script& script = TheScript();
  std::lock_guard guard(script.lock);
  return static_cast<UINT>(script.answers.size());
}

extern "C" BOOL PlatformTakeDialogAnswer(int kind, const char* caption, int* result, char* text, DWORD textSize,
                                         DWORD* value, BOOL* mismatch) {
  if (mismatch) *mismatch = FALSE;
  Script& script = TheScript();
  std::lock_guard guard(script.lock);
  for (auto answer = script.answers.begin(); answer != script.answers.end(); ++answer) {
    if (answer->kind != kind) continue;
    if (answer->expectedCaption && *answer->expectedCaption != (caption ? caption : "")) {
      if (mismatch) *mismatch = TRUE;
      return FALSE;
    }
    if (result) *result = answer->result;
    if (text) CopyCut(text, textSize, answer->text.c_str());
    if (value) *value = answer->value;
    script.answers.erase(answer);
    return TRUE;
  }
  return FALSE;
}

extern "C" void PlatformLogDialog(const PlatformDialogRecord* record) {
  if (!record) return;
  std::fprintf(stderr, "[%s%s] %s: %s -> %d%s\n", KindName(record->kind), record->scripted ? "" : ", unanswered",
               record->caption, record->text, record->result,
               record->captionMismatch ? " (a queued answer expected another caption)" : "");
  Script& script = TheScript();
  std::lock_guard guard(script.lock);
  script.log.push_back(*record);
}

extern "C" UINT PlatformGetDialogLogCount(void) {
  Script& script = TheScript();
  std::lock_guard guard(script.lock);
  return static_cast<UINT>(script.log.size());
}

extern "C" BOOL PlatformGetDialogLogEntry(UINT index, PlatformDialogRecord* record) {
  Script& script = TheScript();
  std::lock_guard guard(script.lock);
  if (!record || index >= script.log.size()) return FALSE;
  *record = script.log[index];
  return TRUE;
}

extern "C" void PlatformClearDialogLog(void) {
  Script& script = TheScript();
  std::lock_guard guard(script.lock);
  script.log.clear();
}

namespace platform {

// Fills a log record's text fields (shared with the message box).
void SetDialogRecordTexts(PlatformDialogRecord& record, const char* caption, const char* text) {
  CopyCut(record.caption, sizeof(record.caption), caption);
  CopyCut(record.text, sizeof(record.text), text);
}

}  // namespace platform
