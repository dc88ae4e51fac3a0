/*
 * Turns a resource script into a list of resources, each with a type, a name and its bytes, and
 * collects the files read on the way. The whole script is split into tokens first, and directives
 * take effect during that pass, so the defined names are complete before the first statement is
 * parsed. Statements then walk the token list through one shared position and append their results
 * to the caller's script. Some build binary data, while dialogs, menus and accelerators remain
 * text, cut from the source by token offsets. Errors are thrown from any depth and become a
 * message at the entry point.
 */
#include "platform/resources/ResourceScript.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/QuotedText.h"
#include "platform/resources/VersionBlock.h"
#include "platform/win/gdi/BitmapFile.h"

namespace yrel::resources {
namespace {

enum class Kind { Ident, Number, String, Punct, End };

struct Token {
  Kind kind;
  // A number keeps its suffix here, because inline data looks at a trailing L to choose the width.
  // A string is held without quotes and with its escapes resolved.
  std::string text;   // identifier, punctuation, string contents, number spelling
  long value = 0;     // numbers
  int line = 0;
  // Half-open range; for a string it includes the quotes, so text copied by offset stays valid
  // script.
  size_t begin = 0, end = 0;  // offsets in the source
};

// Thrown for errors in the script and caught in ParseScript, so the parsing methods need no error
// results.
struct Failure {
  std::string what;
};

// Returns false only when the file cannot be opened; an empty file gives empty contents and true.
// Binary mode keeps the bytes of bitmaps and other data as they are.
bool ReadFile(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  contents = buffer.str();
  return true;
}

// "res/app.rc" gives "res" and "app.rc" gives ".". For "/app.rc" the result is empty, which still
// works because callers add "/" before the name.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// One name per file, however a script spells its path.
std::string Identity(const std::string& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  // If the path cannot be resolved, its spelling has to serve as the identity.
  return error ? path : canonical.string();
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values other than EOF, hence the cast for bytes above 0x7F.
  for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

class Parser {
 public:
  Parser(std::string path, Script& script) : path_(std::move(path)), script_(script) {
    // Headers that cannot be read are passed over, so this name is supplied here; scripts commonly
    // use it to name their version resource.
    symbols_["VS_VERSION_INFO"] = 1;
  }

  // Tokenizes everything, then parses. From then on tokens_ must not grow: the parsing methods
  // hold references into it across further calls to Next.
  void Run() {
    std::string source;
    if (!ReadFile(path_, source)) throw Failure{path_ + ": cannot be read"};
    // Token offsets refer to this copy, from which ScriptText later cuts.
    source_ = source;
    including_.push_back(Identity(path_));
    Tokenize(source_, path_, true);
    // The End token is what Peek returns for any position past the end, so tokens_ must never be
    // without it while parsing.
    tokens_.push_back(Token{Kind::End, "", 0, line_, source_.size(), source_.size()});
    while (Peek().kind != Kind::End) Statement();
  }

 private:
  // Splits text into tokens; "#" lines are directives, handled as they come.
  void Tokenize(const std::string& text, const std::string& file, bool keep) {
    int line = 1;
    for (size_t i = 0; i < text.size();) {
      char c = text[i];
      if (c == '\n') {
        ++line;
        ++i;
      } else if (isspace(static_cast<unsigned char>(c))) {
        ++i;
      } else if (text.compare(i, 2, "//") == 0) {
        while (i < text.size() && text[i] != '\n') ++i;
      } else if (text.compare(i, 2, "/*") == 0) {
        size_t close = text.find("*/", i + 2);
        // A comment that is never closed runs to the end of the text: close + 2 is then exactly
        // text.size().
        if (close == std::string::npos) close = text.size() - 2;
        for (size_t k = i; k < close; ++k) line += text[k] == '\n';
        i = close + 2;
      } else if (c == '#') {
        size_t endOfLine = text.find('\n', i);
        if (endOfLine == std::string::npos) endOfLine = text.size();
        // A directive runs to the end of its line. The newline itself is left for the main loop,
        // which counts it.
        Directive(text.substr(i + 1, endOfLine - i - 1), file, line);
        i = endOfLine;
      } else if (c == '"') {
        Token token{Kind::String, "", 0, line, i, 0};
        ++i;
        for (;;) {
          if (i >= text.size()) throw Failure{file + ":" + std::to_string(line) + ": unterminated string"};
          char d = text[i++];
          if (d == '"') {
            // A doubled quote stands for one quote and does not end the string: "a""b" becomes
            // a"b.
            if (i < text.size() && text[i] == '"') {
              token.text += '"';
              ++i;
              continue;
            }
            break;
          }
          // Strings may span lines; the token keeps the line on which it began.
          if (d == '\n') ++line;
          if (d != '\\' || i >= text.size()) {
            token.text += d;
            continue;
          }
          // Appends the decoded character data to the token and gives the position at which to go
          // on.
          i = yrel::platform::ReadTextEscape(text, i, token.text);
        }
        token.end = i;
        if (keep) tokens_.push_back(token);
      } else if (isdigit(static_cast<unsigned char>(c))) {
        // Takes the whole run of letters and digits, so that 0x1F or 10L is one token and 12ab is
        // reported instead of being split in two.
        size_t start = i;
        while (i < text.size() && isalnum(static_cast<unsigned char>(text[i]))) ++i;
        std::string spelling = text.substr(start, i - start);
        std::string digits = spelling;
        while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' || digits.back() == 'u'))
          digits.pop_back();
        char* stop = nullptr;
        // Base 0 follows the C prefixes: 0x10 is 16, 010 is 8 and 10 is ten. The suffix was
        // removed because strtol would stop there and the number would be refused.
        long value = strtol(digits.c_str(), &stop, 0);
        if (digits.empty() || *stop) throw Failure{file + ":" + std::to_string(line) + ": bad number " + spelling};
        if (keep) tokens_.push_back(Token{Kind::Number, spelling, value, line, start, i});
      } else if (isalpha(static_cast<unsigned char>(c)) || c == '_') {
        size_t start = i;
        while (i < text.size() && (isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
        if (keep) tokens_.push_back(Token{Kind::Ident, text.substr(start, i - start), 0, line, start, i});
      } else {
        if (keep) tokens_.push_back(Token{Kind::Punct, std::string(1, c), 0, line, i, i + 1});
        ++i;
      }
    }
    line_ = line;
  }

  // Handles define and include and passes over other directives, so text between #if and #endif is
  // read like the rest. Because this runs while tokenizing, a definition applies to statements
  // above it too, and if a name is defined twice the last value counts for all of them.
  void Directive(const std::string& body, const std::string& file, int line) {
    std::istringstream words(body);
    std::string word;
    words >> word;
    if (word == "define") {
      std::string name;
      words >> name;
      std::string rest;
      std::getline(words, rest);
      size_t comment = rest.find("//");
      if (comment != std::string::npos) rest.erase(comment);
      long value = 0;
      // Macros with parameters and values that are not numeric, such as an empty include guard,
      // are left out without an error. With ID_A = 100, "(ID_A + 1)" is stored as 101.
      if (name.find('(') == std::string::npos && Evaluate(rest, value)) symbols_[name] = value;
    } else if (word == "include") {
      std::string target;
      std::getline(words, target);
      size_t open = target.find_first_of("\"<"), close = target.find_last_of("\">");
      if (open == std::string::npos || close <= open) return;
      std::string name = target.substr(open + 1, close - open - 1);
      // Looked up relative to the file that holds the include, not to the main script.
      std::string full = FolderOf(file) + "/" + name, contents;
      if (!ReadFile(full, contents)) return;  // system headers are not needed for numbers
      const std::string identity = Identity(full);
      // The list holds only the files now open, so a cycle is an error while two separate includes
      // of one header are fine.
      for (const std::string& open : including_)
        if (open == identity) throw Failure{file + ":" + std::to_string(line) + ": " + full + " includes itself"};
      including_.push_back(identity);
      script_.dependencies.push_back(full);
      size_t saved = tokens_.size();
      int savedLine = line_;
      Tokenize(contents, full, false);  // only its directives count
      tokens_.resize(saved);
      line_ = savedLine;
      including_.pop_back();
    }
  }

  // Sums and differences wrap around, as the resource compiler's do.
  static long Combine(char op, long value, long term) {
    // Done in unsigned arithmetic because signed overflow is undefined in C++.
    const auto a = static_cast<unsigned long>(value), b = static_cast<unsigned long>(term);
    return static_cast<long>(op == '|' ? (a | b) : op == '+' ? a + b : a - b);
  }

  // A #define's value: numbers and known names joined by | + - and parentheses.
  bool Evaluate(const std::string& text, long& value) {
    std::string cleaned;
    // Parentheses become spaces, which leaves the terms to be joined from left to right.
    for (char c : text) cleaned += (c == '(' || c == ')') ? ' ' : c;
    std::istringstream in(cleaned);
    value = 0;
    // Starting from 0 with "|" takes over the first term unchanged.
    char op = '|';
    bool any = false;
    std::string part;
    while (in >> part) {
      if (part == "|" || part == "+" || part == "-") {
        op = part[0];
        continue;
      }
      long term = 0;
      if (isdigit(static_cast<unsigned char>(part[0]))) {
        while (!part.empty() && (part.back() == 'L' || part.back() == 'l' || part.back() == 'U' || part.back() == 'u')) part.pop_back();
        char* stop = nullptr;
        term = strtol(part.c_str(), &stop, 0);
        if (*stop) return false;
      } else {
        auto it = symbols_.find(part);
        // One unknown name makes the whole value unusable, and the definition is then dropped.
        // Names must therefore be defined before a #define that uses them.
        if (it == symbols_.end()) return false;
        term = it->second;
      }
      value = Combine(op, value, term);
      any = true;
    }
    // False for an empty value, so a bare "#define NAME" does not become 0.
    return any;
  }

  // Looking past the end gives the End token, so callers may peek without checking bounds.
  const Token& Peek(size_t ahead = 0) const {
    size_t at = position_ + ahead;
    return at < tokens_.size() ? tokens_[at] : tokens_.back();
  }
  const Token& Next() {
    const Token& token = Peek();
    // End is never consumed. Loops that wait for a closing token must test for it or run into a
    // call that fails on it, or they would not finish.
    if (token.kind != Kind::End) ++position_;
    return token;
  }
  // Marked noreturn, which lets Term end in a call to it without returning a value.
  [[noreturn]] void Fail(const Token& at, const std::string& what) const {
    throw Failure{path_ + ":" + std::to_string(at.line) + ": " + what};
  }
  // The word passed in must be in capitals, since only the token is converted. A quoted "BEGIN" is
  // a string token and so never a keyword.
  bool IsWord(const Token& token, const char* word) const {
    return token.kind == Kind::Ident && Upper(token.text) == word;
  }
  bool IsBegin(const Token& token) const { return IsWord(token, "BEGIN") || (token.kind == Kind::Punct && token.text == "{"); }
  bool IsEnd(const Token& token) const { return IsWord(token, "END") || (token.kind == Kind::Punct && token.text == "}"); }
  void ExpectBegin() {
    if (!IsBegin(Next())) Fail(Peek(), "BEGIN expected");
  }
  // Commas are optional, but they matter before a minus sign: "1, -2" is two numbers, while "1 -2"
  // is one expression worth -1.
  void SkipComma() {
    if (Peek().kind == Kind::Punct && Peek().text == ",") Next();
  }

  // A numeric expression: terms joined by | or +, with NOT, parentheses and a minus sign.
  long Number() {
    long value = Term();
    while (Peek().kind == Kind::Punct && (Peek().text == "|" || Peek().text == "+" || Peek().text == "-")) {
      char op = Next().text[0];
      long term = Term();
      value = Combine(op, value, term);
    }
    return value;
  }
  long Term() {
    const Token& token = Next();
    if (token.kind == Kind::Number) return token.value;
    // The minus binds to the next term only, so -2 + 5 is 3. Subtracting from an unsigned zero
    // avoids overflow for the smallest long.
    if (token.kind == Kind::Punct && token.text == "-") return static_cast<long>(0UL - static_cast<unsigned long>(Term()));
    if (token.kind == Kind::Punct && token.text == "(") {
      long value = Number();
      if (!(Next().text == ")")) Fail(token, "\")\" expected");
      return value;
    }
    if (IsWord(token, "NOT")) return ~Term();
    if (token.kind == Kind::Ident) {
      // Defined names are matched with their exact case, unlike keywords.
      auto it = symbols_.find(token.text);
      if (it != symbols_.end()) return it->second;
    }
    Fail(token, "number expected, found \"" + token.text + "\"");
  }

  // A resource name or type: a number (or defined name), else a text kept in capitals.
  void NameOf(const Token& token, uint16_t& id, std::string& name) {
    if (token.kind == Kind::Number) {
      id = static_cast<uint16_t>(token.value);
    } else if (token.kind == Kind::Ident && symbols_.count(token.text)) {
      id = static_cast<uint16_t>(symbols_.at(token.text));
    } else if (token.kind == Kind::Ident || token.kind == Kind::String) {
      name = Upper(token.text);
    } else {
      Fail(token, "resource name expected");
    }
  }

  void Statement() {
    const Token& first = Next();
    if (IsWord(first, "STRINGTABLE")) return StringTable();
    // Both numbers are read only to get past them; the language is not recorded.
    if (IsWord(first, "LANGUAGE")) {
      Number();
      SkipComma();
      Number();
      return;
    }
    const Token& type = Next();
    Resource resource;
    NameOf(first, resource.nameId, resource.name);
    // Empty for a quoted or numeric type, which then falls through to the last branch and is
    // treated as a custom type or an id.
    std::string word = type.kind == Kind::Ident ? Upper(type.text) : "";
    if (word == "VERSIONINFO") {
      resource.typeId = 16;
      resource.data = VersionInfo();
    } else if (word == "TOOLBAR") {
      resource.typeId = 241;
      resource.data = ToolBar();
    } else if (word == "MESSAGETABLE") {
      resource.typeId = 11;
      SkipLoadOptions();
      // With BEGIN the table is built from the script; otherwise FileOrInlineData reads the named
      // file unchanged.
      resource.data = IsBegin(Peek()) ? MessageTable() : FileOrInlineData(false);
    } else if (word == "DIALOG" || word == "DIALOGEX" || word == "MENU" || word == "MENUEX" ||
               word == "ACCELERATORS") {
      resource.typeId = word == "ACCELERATORS" ? 9 : (word == "MENU" || word == "MENUEX") ? 4 : 5;
      resource.data = ScriptText(first);
    } else {
      static const std::map<std::string, uint16_t> kTypes = {
          {"CURSOR", 1}, {"BITMAP", 2}, {"ICON", 3}, {"RCDATA", 10}};
      auto known = kTypes.find(word);
      if (known != kTypes.end()) resource.typeId = known->second;
      else NameOf(type, resource.typeId, resource.typeName);
      // Tested by id, so a type written as the number 2 gets the same bitmap check as the word
      // BITMAP.
      resource.data = FileOrInlineData(resource.typeId == 2);
    }
    script_.resources.push_back(std::move(resource));
  }

  // "TOOLBAR width, height BEGIN BUTTON id ... SEPARATOR ... END": version 1,
  // the button size, the count, the ids (0 for a separator), 16 bits each.
  std::string ToolBar() {
    SkipLoadOptions();
    std::vector<long> words = {1, Number()};
    SkipComma();
    words.push_back(Number());
    ExpectBegin();
    std::vector<long> ids;
    while (!IsEnd(Peek())) {
      const Token& item = Next();
      if (IsWord(item, "BUTTON")) ids.push_back(Number());
      else if (IsWord(item, "SEPARATOR")) ids.push_back(0);
      else Fail(item, "BUTTON or SEPARATOR expected");
    }
    Next();
    words.push_back(static_cast<long>(ids.size()));
    words.insert(words.end(), ids.begin(), ids.end());
    std::string bytes;
    // Only the low 16 bits of each number are kept.
    for (long value : words) {
      bytes += static_cast<char>(value & 0xFF);
      bytes += static_cast<char>((value >> 8) & 0xFF);
    }
    return bytes;
  }

  // "MESSAGETABLE BEGIN id "text" ... END": the table FormatMessage reads,
  // one block per run of consecutive ids, each entry its length (padded to
  // four bytes), flags 0 (8-bit text) and the NUL-ended text. A file name in
  // place of BEGIN takes a table compiled elsewhere as it stands.
  std::string MessageTable() {
    ExpectBegin();
    // Sorted by id, whatever the order in the script; finding the runs below depends on it.
    std::map<uint32_t, std::string> texts;
    while (!IsEnd(Peek())) {
      if (Peek().kind == Kind::End) Fail(Peek(), "END expected");
      const Token& idToken = Peek();
      const uint32_t id = static_cast<uint32_t>(Number());
      SkipComma();
      const Token& text = Next();
      if (text.kind != Kind::String) Fail(text, "string expected");
      // Adjacent strings are joined into one, as in C.
      std::string value = text.text;
      while (Peek().kind == Kind::String) value += Next().text;
      // The entry length has to fit 16 bits: the largest text allowed gives 0xFFF8.
      if (value.size() > 0xFFF0) Fail(idToken, "message too long");
      if (!texts.emplace(id, std::move(value)).second) Fail(idToken, "message id given twice");
    }
    Next();
    std::vector<std::pair<uint32_t, uint32_t>> blocks;  // low, high
    for (const auto& [id, text] : texts) {
      // Extends the last block when the id follows directly. Ids 1, 2 and 5 give the blocks 1-2
      // and 5-5.
      if (!blocks.empty() && blocks.back().second + 1 == id) blocks.back().second = id;
      else blocks.push_back({id, id});
    }
    auto put32 = [](std::string& out, uint32_t value) {
      for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    std::string header, entries;
    put32(header, static_cast<uint32_t>(blocks.size()));
    // Offsets count from the start of the table: 4 bytes for the count and 12 for each block, so
    // two blocks put the first entry at 28.
    const size_t entriesStart = 4 + 12 * blocks.size();
    auto text = texts.begin();
    for (const auto& [low, high] : blocks) {
      put32(header, low);
      put32(header, high);
      put32(header, static_cast<uint32_t>(entriesStart + entries.size()));
      // The text iterator runs on across blocks; it stays in step because the blocks were made
      // from the same sorted map without gaps.
      for (uint32_t id = low; id <= high; ++id, ++text) {
        // Four header bytes, the text and its NUL, rounded up to a multiple of four. "Hi" gives (4
        // + 2 + 1 + 3) & ~3 = 8, and the two bytes left over are zeros, the first of them the NUL.
        const size_t length = (4 + text->second.size() + 1 + 3) & ~size_t(3);
        entries += static_cast<char>(length & 0xFF);
        entries += static_cast<char>((length >> 8) & 0xFF);
        entries += std::string(2, '\0');
        entries += text->second;
        entries += std::string(length - 4 - text->second.size(), '\0');
      }
    }
    return header + entries;
  }

  // These words may come in any number and order and have no effect on the result.
  void SkipLoadOptions() {
    while (Peek().kind == Kind::Ident && !IsBegin(Peek()) &&
           (IsWord(Peek(), "DISCARDABLE") || IsWord(Peek(), "MOVEABLE") || IsWord(Peek(), "PURE") ||
            IsWord(Peek(), "IMPURE") || IsWord(Peek(), "PRELOAD") || IsWord(Peek(), "LOADONCALL") ||
            IsWord(Peek(), "FIXED")))
      Next();
  }

  // Each string becomes a resource of its own, with the string id as its name id and the text
  // without a terminator as its data.
  void StringTable() {
    while (!IsBegin(Peek()) && Peek().kind != Kind::End) Next();  // options
    ExpectBegin();
    while (!IsEnd(Peek())) {
      if (Peek().kind == Kind::End) Fail(Peek(), "END expected");
      Resource resource;
      resource.typeId = 6;
      resource.nameId = static_cast<uint16_t>(Number());
      SkipComma();
      const Token& text = Next();
      if (text.kind != Kind::String) Fail(text, "string expected");
      resource.data = text.text;
      while (Peek().kind == Kind::String) resource.data += Next().text;
      script_.resources.push_back(std::move(resource));
    }
    Next();
  }

  // Takes either a quoted file name, read relative to the script's folder unless it starts with
  // "/", or a BEGIN block of numbers and strings. Files read here are added to the dependencies.
  std::string FileOrInlineData(bool bitmap) {
    SkipLoadOptions();
    const Token& next = Next();
    if (next.kind == Kind::String) {
      std::string full = next.text.size() && next.text[0] == '/' ? next.text : FolderOf(path_) + "/" + next.text;
      for (char& c : full) c = c == '\\' ? '/' : c;
      std::string bytes;
      if (!ReadFile(full, bytes)) Fail(next, "cannot read " + full);
      script_.dependencies.push_back(full);
      if (bitmap) {
        // Kept as a packed DIB: the file header goes, the rest is checked whole.
        yrel::platform::gdi::DibLayout layout;
        std::string why;
        if (!yrel::platform::gdi::CheckBitmapFile(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), layout, &why))
          Fail(next, full + " is not a whole bitmap: " + why);
        // The header may go only after the check, which needs the complete file.
        bytes.erase(0, sizeof(BITMAPFILEHEADER));
      }
      return bytes;
    }
    if (!IsBegin(next)) Fail(next, "file name or BEGIN expected");
    std::string bytes;
    while (!IsEnd(Peek())) {
      const Token& item = Peek();
      if (item.kind == Kind::End) Fail(item, "END expected");
      if (item.kind == Kind::String) {
        bytes += Next().text;
      } else {
        // Decided before Number consumes the token, and from the first token of the expression
        // alone. 258 is written as 02 01, while 1L is written as 01 00 00 00.
        bool dword = item.kind == Kind::Number && (item.text.back() == 'L' || item.text.back() == 'l');
        long value = Number();
        for (int i = 0; i < (dword ? 4 : 2); ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
      }
      SkipComma();
    }
    Next();
    return bytes;
  }

  // The statement's text from its name to its last END, with defined names as numbers.
  std::string ScriptText(const Token& first) {
    while (!IsBegin(Peek())) {
      if (Peek().kind == Kind::End) Fail(Peek(), "BEGIN expected");
      Next();
    }
    int depth = 0;
    size_t endOffset = 0;
    // The loop body runs first because the next token is the opening BEGIN. Counting depth carries
    // it past the inner blocks of nested menus.
    do {
      const Token& token = Next();
      if (token.kind == Kind::End) Fail(token, "END expected");
      if (IsBegin(token)) ++depth;
      if (IsEnd(token)) --depth;
      endOffset = token.end;
    } while (depth > 0);
    std::string text;
    size_t at = first.begin;
    for (const Token& token : tokens_) {
      if (token.begin < first.begin || token.end > endOffset) continue;
      if (token.kind != Kind::Ident || !symbols_.count(token.text)) continue;
      // Copies the text between the last replacement and this name, then the number; at marks how
      // far the source has been copied.
      text += source_.substr(at, token.begin - at) + std::to_string(symbols_.at(token.text));
      at = token.end;
    }
    return text + source_.substr(at, endOffset - at);
  }

  std::string VersionInfo() {
    VersionBlock block;
    // Each number is read in its own statement to fix the order. "1, 2, 3, 4" gives 0x00010002 in
    // the first slot and 0x00030004 in the second.
    auto pair = [&](int ms, int ls) {
      long a = Number(); SkipComma();
      long b = Number(); SkipComma();
      long c = Number(); SkipComma();
      long d = Number();
      block.fixed[ms] = static_cast<uint32_t>((a << 16) | (b & 0xFFFF));
      block.fixed[ls] = static_cast<uint32_t>((c << 16) | (d & 0xFFFF));
    };
    // The header statements may come in any order. If the script ends before BEGIN, the End token
    // matches no name and is reported as unknown.
    while (!IsBegin(Peek())) {
      const Token& word = Next();
      std::string name = Upper(word.text);
      if (name == "FILEVERSION") pair(2, 3);
      else if (name == "PRODUCTVERSION") pair(4, 5);
      else if (name == "FILEFLAGSMASK") block.fixed[6] = static_cast<uint32_t>(Number());
      else if (name == "FILEFLAGS") block.fixed[7] = static_cast<uint32_t>(Number());
      else if (name == "FILEOS") block.fixed[8] = static_cast<uint32_t>(Number());
      else if (name == "FILETYPE") block.fixed[9] = static_cast<uint32_t>(Number());
      else if (name == "FILESUBTYPE") block.fixed[10] = static_cast<uint32_t>(Number());
      else Fail(word, "unknown version statement " + word.text);
    }
    Block("", block);
    return block.Bytes();
  }

  // Flattens nested blocks into paths by calling itself with a longer prefix: a VALUE "Title"
  // inside "StringFileInfo" and "040904B0" is stored under StringFileInfo\040904B0\Title.
  void Block(const std::string& prefix, VersionBlock& block) {
    ExpectBegin();
    while (!IsEnd(Peek())) {
      const Token& word = Next();
      if (IsWord(word, "BLOCK")) {
        const Token& name = Next();
        if (name.kind != Kind::String) Fail(name, "block name expected");
        Block(prefix + name.text + "\\", block);
      } else if (IsWord(word, "VALUE")) {
        const Token& key = Next();
        if (key.kind != Kind::String) Fail(key, "value name expected");
        SkipComma();
        // Translation is the one value made of numbers. Pairs are read until the next keyword, and
        // 0x409, 1200 is packed as 0x04B00409 with the language in the low half.
        if (Upper(prefix) == "VARFILEINFO\\" && Upper(key.text) == "TRANSLATION") {
          while (!IsEnd(Peek()) && !IsWord(Peek(), "VALUE") && !IsWord(Peek(), "BLOCK")) {
            long language = Number();
            SkipComma();
            long codePage = Number();
            SkipComma();
            block.translations.push_back(static_cast<uint32_t>((language & 0xFFFF) | (codePage << 16)));
          }
        } else {
          const Token& value = Next();
          if (value.kind != Kind::String) Fail(value, "value text expected");
          std::string text = value.text;
          while (Peek().kind == Kind::String) text += Next().text;
          block.values.emplace_back(prefix + key.text, text);
        }
      } else {
        Fail(word, "BLOCK or VALUE expected");
      }
    }
    Next();
  }

  std::string path_;
  // Owned by the caller and must outlive the parser.
  Script& script_;
  std::string source_;
  std::vector<Token> tokens_;
  size_t position_ = 0;
  int line_ = 1;
  std::map<std::string, long> symbols_;
  std::vector<std::string> including_;  // the files being read, outermost first
};

}  // namespace

// On false, error holds the message and script may already contain resources and dependencies from
// before the failure, so the caller should not use it. On true, error is left untouched.
// Exceptions of other types pass through.
bool ParseScript(const std::string& path, Script& script, std::string& error) {
  try {
    Parser(path, script).Run();
    return true;
  } catch (const Failure& failure) {
    error = failure.what;
    return false;
  }
}

}  // namespace yrel::resources
