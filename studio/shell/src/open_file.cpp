/*
 * Opens the file named on a command line. CollectFileName joins the words of the line into one
 * lower-case name, and OpenFileByName chooses the kind from its extension and passes it to
 * OpenFileByKind. Packed projects are unpacked first and then opened as ordinary project files
 * from their own folder. Controls are enabled only after a model or project has opened.
 */
#include "shell/open_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "panels/page_objects.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "publish/web_project_mode.h"
#include "scene/file_routines.h"
#include "scene/open_file.h"
#include "scene/project_file.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/text_ids.h"

namespace {

// Longest name kept, without the terminator; the buffer in OpenFileByName is one byte larger for
// it.
constexpr size_t kNameLimit = 287;
const char* const kKnownExtensions[] = {".scx", ".3ds", ".vpj", ".vpp", ".bmp", ".gif", ".jpg", ".vpa"};

// Looks anywhere in the text, so a closing quote after the extension does not hide it. The text
// has to be in lower case already.
bool HasKnownExtension(const std::string& text) {
  for (const char* extension : kKnownExtensions)
    if (text.find(extension) != std::string::npos) return true;
  return false;
}

// Lower case, leaving the trail bytes of double-byte characters alone.
void LowerCase(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // A trail byte can have the same value as a letter from A to Z, and changing it would make
    // another character. A lead byte at the very end has no trail byte and falls through, where
    // the letter test leaves it alone.
    if (IsDBCSLeadByte(c) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (c >= 'A' && c <= 'Z') text[i] = static_cast<char>(c - 'A' + 'a');
  }
}

// The extension of the file name: from its last "." after the last backslash, or empty.
std::string ExtensionOf(const std::string& name) {
  // A forward slash ends the folder part as well. For "c:\v1.2\readme" the last dot lies before
  // the slash, so the result is empty.
  size_t slash = name.find_last_of("\\/");
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = name.substr(dot);
  while (!extension.empty() && extension.back() == ' ') extension.pop_back();
  return extension;
}

}  // namespace

// Puts a name with spaces back together. From "c:\my files\a.scx" in quotes, the first word has no
// dot and is kept with a space; the second completes the name and ends the loop, and the quotes
// are then removed. Several spaces in a row become one.
void CollectFileName(const char* commandLine, char* name, int size) {
  std::string text;
  std::string line(commandLine);
  size_t at = 0;
  while (at < line.size()) {
    size_t start = line.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(start, end - start);
    at = end;
    if (word.find('.') == std::string::npos) {
      text += word + " ";
    } else {
      text = text.empty() ? word : text + word;
      size_t dot = text.rfind('.');
      size_t slash = text.rfind('\\');
      // The dot belongs to a folder, so the name goes on in the next word: "c:\v1.2\my" gets its
      // space back before "file.scx" is added.
      if (slash != std::string::npos && dot < slash) text += " ";
    }
    if (text.size() > kNameLimit) text.resize(kNameLimit);
    LowerCase(text);
    if (HasKnownExtension(text)) break;
    size_t firstDot = text.find('.');
    size_t lastSlash = text.rfind('\\');
    // A finished name of an unknown kind is dropped and collection starts anew: in "prog.exe
    // a.scx" the first word is cleared and "a.scx" remains.
    if (firstDot != std::string::npos && (lastSlash == std::string::npos || firstDot > lastSlash)) text.clear();
  }
  if (text.find('"') != std::string::npos && text.size() >= 2) text = text.substr(1, text.size() - 2);
  LowerCase(text);
  std::snprintf(name, size, "%s", text.c_str());
}

int OpenPackedProject(const char* path) {
  // A packed project that does not unpack is not opened: an older unpacked project of the
  // same name would be taken for it.
  if (!UnpackProject(path)) return 0;
  char base[256];
  GetBaseName(base, path);
  char folder[300];
  char file[300];
  // For the base name "demo" this gives the folder ".\Project\Custom\demo\" and the file
  // "demo.vpj".
  std::snprintf(folder, sizeof folder, ".\\Project\\Custom\\%s\\", base);
  std::snprintf(file, sizeof file, "%s.vpj", base);
  return OpenFileByKind(OPEN_PACKED_PROJECT, folder, file);
}

int OpenFileByName(CMainFrame* frame, const char* commandLine) {
  const char* line = commandLine ? commandLine : "";
  if (line[0]) {
    char collected[kNameLimit + 1];
    CollectFileName(line, collected, sizeof collected);
    DebugTrace("OpenFileByName \"%s\"", collected);
    // The kind is the collected name's own extension, not a dotted folder on its way.
    std::string extension = ExtensionOf(collected);
    // Stays -1 for a background image, which must not count as an opened scene.
    int opened = -1;
    if (extension == ".scx" || extension == ".3ds") {
      opened = OpenFileByKind(OPEN_MODEL, collected, "");
    } else if (extension == ".vpj") {
      opened = OpenFileByKind(OPEN_PROJECT, collected, "");
    } else if (extension == ".vpp") {
      // The name is already in lower case here, so the folder and file names built from it are
      // too.
      opened = OpenPackedProject(collected);
    } else if (char project[256]; extension == ".vpa" && WebProjectTarget(collected, project, sizeof project)) {
      opened = OpenFileByKind(OPEN_PROJECT, project, "");
    } else if (extension == ".bmp" || extension == ".gif" || extension == ".jpg") {
      if (g_pOpBackground) g_pOpBackground->EnableItemButtons(1, 1);
      OpenFileByKind(OPEN_BACKGROUND_IMAGE, collected, "");
    } else {
      ShowResMessage(nullptr, resources::IDS_UNKNOWN_FILE_KIND, resources::IDS_CAPTION_SHELL, MB_OK);
      return 0;
    }
    // The sign has to be tested as well, since -1 & 0xFF is 255 and would pass as success.
    if (opened > 0 && (opened & 0xFF)) {
      frame->SyncViewCombos();
      frame->EnableEditButtons(1);
      if (g_pOpProject) g_pOpProject->EnableItemButtons(1, 1);
      if (g_pOpObject) g_pOpObject->EnableItemButtons(1, 1);
      if (g_pAd1) g_pAd1->EnableExport(1);
      if (g_pAdObject) g_pAdObject->EnableModes(1);
      frame->Press(FC_SUR, 1);
      frame->ChildClick(frame->Child(FC_SUR), nullptr);
    }
  }
  // Reached with an empty command line and after a failed open too; only an unknown file kind
  // returns before it.
  frame->SetChildFace(frame->Child(FC_PY), -1);
  frame->SetChildSecondState(frame->Child(FC_PY), 0);
  return 1;
}
