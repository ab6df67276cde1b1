#include "script_parser.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/resources.h"
#include "script_error.h"
#include "symbol_table.h"
#include "tokenizer.h"

namespace rc {

namespace {

constexpr size_t kMaxResourceFile = size_t{64} << 20;

class Parser {
 public:
  Parser(std::vector<Token> tokens, std::string fileName, std::vector<std::string> searchPath)
      : tokens_(std::move(tokens)), fileName_(std::move(fileName)), searchPath_(std::move(searchPath)) {}

  ResourceScript Run() {
    static const std::map<std::string, void (Parser::*)()> statements = {
        {"STRINGTABLE", &Parser::StringTable}, {"BITMAP", &Parser::Bitmap},
        {"ICON", &Parser::Icon},               {"CURSOR", &Parser::Cursor},
        {"ACCELERATORS", &Parser::Accelerators}, {"MENU", &Parser::MenuStatement},
        {"DIALOG", &Parser::DialogStatement},
    };
    while (!AtEnd()) {
      const Token& keyword = Next();
      auto found = statements.find(keyword.value);
      if (keyword.kind != Token::kWord || found == statements.end())
        Fail(keyword.line, "expected a resource statement, found '" + keyword.value + "'");
      (this->*found->second)();
    }
    return std::move(script_);
  }

 private:
  bool AtEnd() const { return pos_ >= tokens_.size(); }
  int Line() const { return AtEnd() ? (tokens_.empty() ? 1 : tokens_.back().line) : tokens_[pos_].line; }
  [[noreturn]] void Fail(int line, const std::string& message) const { throw ScriptError(fileName_, line, message); }
  const Token& Next() {
    if (AtEnd()) Fail(Line(), "unexpected end of the script");
    return tokens_[pos_++];
  }
  bool PeekWord(const char* word) const {
    return !AtEnd() && tokens_[pos_].kind == Token::kWord && tokens_[pos_].value == word;
  }
  bool TakeWord(const char* word) {
    if (!PeekWord(word)) return false;
    ++pos_;
    return true;
  }
  std::string Text() {
    const Token& token = Next();
    if (token.kind != Token::kText) Fail(token.line, "expected a quoted text, found '" + token.value + "'");
    return token.value;
  }

  uint32_t Term() {
    const Token& token = Next();
    if (token.kind != Token::kWord) Fail(token.line, "expected a number, found '" + token.value + "'");
    const std::string& word = token.value;
    if (auto symbol = SymbolValue(word)) return *symbol;
    bool negative = !word.empty() && word[0] == '-';
    std::string digits = negative ? word.substr(1) : word;
    int base = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') ? 16 : 10;
    const char* first = digits.data() + (base == 16 ? 2 : 0);
    const char* last = digits.data() + digits.size();
    uint32_t value = 0;
    auto [rest, error] = std::from_chars(first, last, value, base);
    if (error != std::errc() || rest != last || first == last) Fail(token.line, "not a number: '" + word + "'");
    return negative ? 0u - value : value;
  }
  // A number, or several joined by "|".
  uint32_t Number() {
    uint32_t value = Term();
    while (!AtEnd() && tokens_[pos_].kind == Token::kBar) {
      ++pos_;
      value |= Term();
    }
    return value;
  }
  uint16_t Id() {
    int line = Line();
    uint32_t value = Number();
    if (value > 0xFFFF) Fail(line, "an id must lie between 0 and 65535");
    return static_cast<uint16_t>(value);
  }
  int16_t Coordinate() {
    int line = Line();
    auto value = static_cast<int32_t>(Number());
    if (value < -32768 || value > 32767) Fail(line, "a position or size must fit 16 bits");
    return static_cast<int16_t>(value);
  }
  void End(const char* what) {
    if (!TakeWord("END")) Fail(Line(), std::string("expected END to close ") + what);
  }

  // Beside the script first, then in the search folders (where the build puts generated files).
  std::filesystem::path Locate(const std::string& name) const {
    std::filesystem::path beside = std::filesystem::path(fileName_).parent_path() / name;
    if (std::filesystem::exists(beside)) return beside;
    for (const std::string& folder : searchPath_) {
      std::filesystem::path candidate = std::filesystem::path(folder) / name;
      if (std::filesystem::exists(candidate)) return candidate;
    }
    return beside;
  }

  std::vector<uint8_t> ReadFile(int line, const std::string& name) {
    std::filesystem::path path = Locate(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(line, "cannot read '" + path.string() + "'");
    std::vector<uint8_t> bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
      bytes.insert(bytes.end(), chunk, chunk + in.gcount());
      if (bytes.size() > kMaxResourceFile) Fail(line, "'" + path.string() + "' is too large");
    }
    script_.dependencies.push_back(path.string());
    return bytes;
  }

  void FileStatement(uint16_t type, const char* what, const std::function<bool(std::vector<uint8_t>&)>& accept) {
    uint16_t id = Id();
    int line = Line();
    std::string name = Text();
    std::vector<uint8_t> bytes = ReadFile(line, name);
    if (!accept(bytes)) Fail(line, "'" + name + "' is not " + what);
    script_.files.push_back({type, id, std::move(bytes)});
  }

  void StringTable() {
    while (!TakeWord("END")) {
      uint16_t id = Id();
      script_.strings.push_back({id, Text()});
    }
  }

  // Bitmaps are kept as packed DIBs: the file without its 14-byte header.
  void Bitmap() {
    FileStatement(kBitmap, "a BMP file", [](std::vector<uint8_t>& bytes) {
      if (bytes.size() < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M') return false;
      bytes.erase(bytes.begin(), bytes.begin() + 14);
      return true;
    });
  }
  void Icon() {
    FileStatement(kIcon, "an icon file", [](std::vector<uint8_t>& bytes) {
      return bytes.size() >= 6 && std::memcmp(bytes.data(), "\0\0\1\0", 4) == 0;
    });
  }
  void Cursor() {
    FileStatement(kCursor, "a cursor file", [](std::vector<uint8_t>& bytes) {
      return bytes.size() >= 6 &&
             (std::memcmp(bytes.data(), "\0\0\2\0", 4) == 0 || std::memcmp(bytes.data(), "RIFF", 4) == 0);
    });
  }

  // key, command, flags: a key is a quoted character ("a", "^A" for Ctrl+A) or a number.
  void Accelerators() {
    AcceleratorTable table{Id(), {}};
    while (!TakeWord("END")) {
      int line = Line();
      Accelerator accel{0, 0, 0};
      std::string keyText;
      bool quoted = !AtEnd() && tokens_[pos_].kind == Token::kText;
      if (quoted) {
        keyText = Text();
        bool control = keyText.size() == 2 && keyText[0] == '^';
        if (keyText.size() != 1 && !control) Fail(line, "an accelerator key is one character or ^ and a letter");
        accel.key = control ? static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(keyText[1])) - '@')
                            : static_cast<unsigned char>(keyText[0]);
      } else {
        accel.key = Id();
      }
      accel.command = Id();
      static const std::map<std::string, uint8_t> flags = {
          {"VIRTKEY", FVIRTKEY}, {"NOINVERT", FNOINVERT}, {"SHIFT", FSHIFT},
          {"CONTROL", FCONTROL}, {"ALT", FALT},           {"ASCII", 0}};
      while (!AtEnd() && tokens_[pos_].kind == Token::kWord && flags.count(tokens_[pos_].value))
        accel.flags |= flags.at(Next().value);
      if (quoted && (accel.flags & FVIRTKEY) && keyText.size() == 1)
        accel.key = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(keyText[0])));
      table.entries.push_back(accel);
    }
    if (table.entries.empty()) Fail(Line(), "an accelerator table needs at least one entry");
    script_.accelerators.push_back(std::move(table));
  }

  uint16_t ItemFlags() {
    static const std::map<std::string, uint16_t> names = {
        {"GRAYED", MF_GRAYED}, {"INACTIVE", MF_DISABLED}, {"CHECKED", MF_CHECKED}};
    uint16_t flags = 0;
    while (!AtEnd() && tokens_[pos_].kind == Token::kWord && names.count(tokens_[pos_].value))
      flags |= names.at(Next().value);
    return flags;
  }

  // Items up to the END of one level; the last gets MF_END.
  void MenuItems(std::vector<MenuItem>& items) {
    size_t last = SIZE_MAX;
    while (!TakeWord("END")) {
      last = items.size();
      if (TakeWord("POPUP")) {
        std::string text = Text();
        items.push_back({static_cast<uint16_t>(MF_POPUP | ItemFlags()), 0, std::move(text)});
        size_t before = items.size();
        MenuItems(items);
        if (items.size() == before) Fail(Line(), "a POPUP needs at least one item");
      } else if (TakeWord("MENUITEM")) {
        if (TakeWord("SEPARATOR")) {
          items.push_back({MF_SEPARATOR, 0, ""});
        } else {
          std::string text = Text();
          uint16_t id = Id();
          items.push_back({ItemFlags(), id, std::move(text)});
        }
      } else {
        Fail(Line(), "expected MENUITEM, POPUP or END in a menu");
      }
    }
    if (last != SIZE_MAX) items[last].flags |= MF_END;
  }

  void MenuStatement() {
    Menu menu{Id(), {}};
    MenuItems(menu.items);
    if (menu.items.empty()) Fail(Line(), "a menu needs at least one item");
    script_.menus.push_back(std::move(menu));
  }

  // DIALOG id x y cx cy, then STYLE, EXSTYLE, CAPTION, FONT lines and CONTROL lines up to END.
  void DialogStatement() {
    Dialog dialog;
    dialog.id = Id();
    dialog.x = Coordinate();
    dialog.y = Coordinate();
    dialog.cx = Coordinate();
    dialog.cy = Coordinate();
    while (!TakeWord("END")) {
      if (TakeWord("STYLE")) {
        dialog.style = Number();
      } else if (TakeWord("EXSTYLE")) {
        dialog.exStyle = Number();
      } else if (TakeWord("CAPTION")) {
        dialog.caption = Text();
      } else if (TakeWord("FONT")) {
        dialog.hasFont = true;
        dialog.pointSize = Id();
        dialog.fontName = Text();
      } else if (TakeWord("CONTROL")) {
        DialogControl control;
        control.text = Text();
        control.id = Id();
        control.className = Text();
        control.style = Number();
        control.x = Coordinate();
        control.y = Coordinate();
        control.cx = Coordinate();
        control.cy = Coordinate();
        if (TakeWord("EXSTYLE")) control.exStyle = Number();
        dialog.controls.push_back(std::move(control));
      } else {
        Fail(Line(), "expected STYLE, EXSTYLE, CAPTION, FONT, CONTROL or END in a dialog");
      }
    }
    script_.dialogs.push_back(std::move(dialog));
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  std::string fileName_;
  std::vector<std::string> searchPath_;
  ResourceScript script_;
};

}  // namespace

ResourceScript ParseScript(const std::string& source, const std::string& fileName,
                           const std::vector<std::string>& searchPath) {
  return Parser(Tokenize(source, fileName), fileName, searchPath).Run();
}

}  // namespace rc
