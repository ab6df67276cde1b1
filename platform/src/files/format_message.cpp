// FormatMessage: system message texts and %n inserts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "files/system_messages.h"
#include "platform/files.h"
#include "platform/system.h"

using namespace platform;

namespace {

constexpr int kMaxInserts = 99;

// The insert number at text[*at] ("%12" -> 12), advancing past it; 0 when there is none.
int ParseInsertNumber(const char* text, size_t* at) {
  int number = 0;
  if (text[*at] == '0') return 0;  // %0 is an escape, not an insert
  for (int digits = 0; digits < 2 && text[*at] >= '0' && text[*at] <= '9'; ++digits) {
    number = number * 10 + (text[(*at)++] - '0');
  }
  return number;
}

int HighestInsert(const char* text) {
  int highest = 0;
  for (size_t at = 0; text[at];) {
    if (text[at++] != '%') continue;
    int number = ParseInsertNumber(text, &at);
    if (number > highest) highest = number;
    if (!number && text[at]) ++at;  // an escape such as %% or %n
  }
  return highest;
}

std::vector<DWORD_PTR> CollectArguments(const char* text, DWORD flags, va_list* arguments) {
  std::vector<DWORD_PTR> values(kMaxInserts + 1, 0);
  if (!arguments) return values;
  int count = HighestInsert(text);
  if (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) {
    const DWORD_PTR* array = reinterpret_cast<const DWORD_PTR*>(arguments);
    for (int i = 1; i <= count; ++i) values[i] = array[i - 1];
  } else {
    for (int i = 1; i <= count; ++i) values[i] = va_arg(*arguments, DWORD_PTR);
  }
  return values;
}

// An insert's printf format: flags, width and precision as digits, an optional size (h, l,
// ll, I64; integers only) and one conversion of d i u c x X o s. Anything else (a second
// conversion, %n, '*', a stray '%') gives nullopt. The result is the format to hand to printf,
// with Windows sizes mapped to the host's ("l" is 32 bits, "I64" is "ll").
struct InsertFormat {
  std::string printf;
  bool wide = false;  // a 64-bit integer
};

std::optional<InsertFormat> ParseInsertFormat(std::string_view directive) {
  if (directive.empty()) directive = "s";
  size_t at = 0;
  auto skip = [&](std::string_view allowed) {
    while (at < directive.size() && allowed.find(directive[at]) != std::string_view::npos) ++at;
  };
  skip("-+ #0");
  skip("0123456789");
  if (at < directive.size() && directive[at] == '.') {
    ++at;
    skip("0123456789");
  }
  InsertFormat format{"%" + std::string(directive.substr(0, at))};
  std::string_view size = directive.substr(at, directive.size() - at - 1);
  char conversion = directive.back();
  if (at >= directive.size() || !std::strchr("diucxXos", conversion)) return std::nullopt;
  bool integer = conversion != 's' && conversion != 'c';
  if (size == "ll" || size == "I64") format.wide = true;
  else if (!size.empty() && !(integer && (size == "h" || size == "l"))) return std::nullopt;
  if (!integer && !size.empty()) return std::nullopt;
  if (size == "h") format.printf += 'h';
  if (format.wide) {
    if (!integer) return std::nullopt;
    format.printf += "ll";
  }
  format.printf += conversion;
  return format;
}

// One insert with its format ("s" when none is given); nullopt for a format not to be handed
// to printf.
std::optional<std::string> FormatInsert(const std::string& directive, DWORD_PTR value) {
  auto format = ParseInsertFormat(directive);
  if (!format) return std::nullopt;
  char buffer[512];
  const char* printfFormat = format->printf.c_str();
  if (format->printf.back() == 's') {
    const char* text = reinterpret_cast<const char*>(value);
    std::snprintf(buffer, sizeof buffer, printfFormat, text ? text : "(null)");
  } else if (format->wide) {
    std::snprintf(buffer, sizeof buffer, printfFormat, static_cast<long long>(value));
  } else {
    std::snprintf(buffer, sizeof buffer, printfFormat, static_cast<unsigned int>(value));
  }
  return buffer;
}

std::string Expand(const char* text, DWORD flags, const std::vector<DWORD_PTR>& values) {
  const bool ignoreInserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
  const bool oneLine = (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) == FORMAT_MESSAGE_MAX_WIDTH_MASK;
  std::string out;
  for (size_t at = 0; text[at];) {
    char c = text[at++];
    if (oneLine && (c == '\r' || c == '\n')) {
      if (c == '\r' && text[at] == '\n') ++at;
      out += ' ';
      continue;
    }
    if (c != '%') {
      out += c;
      continue;
    }
    size_t start = at - 1;
    int number = ParseInsertNumber(text, &at);
    if (number) {
      std::string format;
      if (text[at] == '!') {
        const char* close = std::strchr(text + at + 1, '!');
        if (close) {
          format.assign(text + at + 1, close);
          at = static_cast<size_t>(close - text) + 1;
        }
      }
      std::optional<std::string> inserted;
      if (!ignoreInserts) inserted = FormatInsert(format, values[number]);
      out += inserted ? *inserted : std::string(text + start, text + at);  // else as written
      continue;
    }
    char escape = text[at];
    if (!escape) break;
    ++at;
    if (ignoreInserts) {
      out += '%';
      out += escape;
    } else if (escape == '0') {
      return out;  // ends the message without a line break
    } else if (escape == 'n') {
      out += "\r\n";
    } else if (escape == 'r') {
      out += '\r';
    } else if (escape == 't') {
      out += '\t';
    } else {
      out += escape;  // %% %. %! and "% "
    }
  }
  return out;
}

DWORD Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

extern "C" DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD, LPSTR buffer, DWORD size,
                               va_list* arguments) {
  if (!buffer) return Fail(ERROR_INVALID_PARAMETER);
  const char* text = nullptr;
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    text = static_cast<const char*>(source);
    if (!text) return Fail(ERROR_INVALID_PARAMETER);
  } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
    text = SystemMessageText(messageId);
  }
  if (!text) return Fail(ERROR_MR_MID_NOT_FOUND);
  std::string message = Expand(text, flags, CollectArguments(text, flags, arguments));
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    size_t bytes = std::max<size_t>(message.size() + 1, size);
    char* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, bytes));
    if (!block) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    std::memcpy(block, message.c_str(), message.size() + 1);
    *reinterpret_cast<char**>(buffer) = block;
    return static_cast<DWORD>(message.size());
  }
  if (message.size() + 1 > size) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buffer, message.c_str(), message.size() + 1);
  return static_cast<DWORD>(message.size());
}
