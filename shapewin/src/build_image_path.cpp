// Joins an image folder and a name into the path of a bitmap file.
#include <cstdlib>
#include <cstring>

#include "shapewin/shapewin.h"

namespace {

char* LastChar(char* text, char c) {
  return reinterpret_cast<char*>(_mbsrchr(reinterpret_cast<unsigned char*>(text), static_cast<unsigned char>(c)));
}

void Append(char* buffer, const char* text) {
  size_t used = strlen(buffer);
  size_t room = SHAPEWIN_PATH_SIZE - 1 - used;
  strncat(buffer, text, room);
}

// The folder the program was started from, as its command line names it. Host command lines
// use '/', so both separators end the folder; an opening quotation mark is dropped.
void ProgramFolder(char* buffer) {
  const char* line = GetCommandLine();
  if (!line) return;
  if (*line == '"') ++line;
  Append(buffer, line);
  char* back = LastChar(buffer, '\\');
  char* slash = LastChar(buffer, '/');
  char* cut = back > slash ? back : slash;
  if (cut) cut[1] = '\0';
  else buffer[0] = '\0';
  if (cut && *cut == '/') *cut = '\\';
}

// A name with blanks before its extension loses them; a name without one gets ".bmp".
void FixExtension(char* buffer) {
  char* dot = LastChar(buffer, '.');
  if (!dot) {
    size_t length = strlen(buffer);
    while (length > 0 && buffer[length - 1] == ' ') buffer[--length] = '\0';
    Append(buffer, ".bmp");
    return;
  }
  char* start = dot;
  while (start > buffer && start[-1] == ' ') --start;
  if (start != dot) memmove(start, dot, strlen(dot) + 1);
}

}  // namespace

char* BuildImagePath(const char* dir, const char* name) {
  char* buffer = static_cast<char*>(calloc(SHAPEWIN_PATH_SIZE, 1));
  if (!buffer) return nullptr;
  if (!name) name = "";
  if (dir && *dir) {
    Append(buffer, dir);
    // The last character, not the last byte: a trail byte may equal '\\'.
    if (*CharPrev(buffer, buffer + strlen(buffer)) != '\\') Append(buffer, "\\");
    Append(buffer, name);
  } else if (strchr(name, '\\')) {
    Append(buffer, name);
  } else if (DWORD found = SearchPath(nullptr, name, nullptr, 256, buffer, nullptr); found == 0 || found >= 256) {
    memset(buffer, 0, SHAPEWIN_PATH_SIZE);
    ProgramFolder(buffer);
    Append(buffer, name);
  }
  FixExtension(buffer);
  return buffer;
}
