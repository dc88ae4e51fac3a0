// Dialog templates kept as resources, and the resource-script form they are
// written in.
#include <cctype>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/base/QuotedText.h"
#include "platform/base/Resources.h"
#include "platform/win/Dialogs.h"
#include "platform/win/ResourceKey.h"

namespace yrel::platform {

namespace {

// Templates by module and name, under one lock. A map leaves its entries in place as others are
// added, so the pointers FindDialogResource gives out stay valid.
struct Resources {
  std::mutex lock;
  std::map<std::pair<HINSTANCE, std::string>, DialogTemplate> dialogs;
};

// Never deleted, so template pointers still hold while other static objects are destroyed at exit.
Resources& Table() {
  static auto* table = new Resources;
  return *table;
}

// The names a resource script may use for numbers.
const std::map<std::string, long>& Names() {
  // A name found neither here nor among the caller's symbols makes the whole script fail to parse,
  // so a script that uses a further style needs an entry here.
  static const std::map<std::string, long> names = {
      {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", static_cast<long>(WS_POPUP)}, {"WS_CHILD", WS_CHILD},
      {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED}, {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
      {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER},
      {"WS_DLGFRAME", WS_DLGFRAME}, {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL},
      {"WS_SYSMENU", WS_SYSMENU}, {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP},
      {"WS_TABSTOP", WS_TABSTOP}, {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
      {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE}, {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
      {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_SETFONT", DS_SETFONT}, {"DS_CENTER", DS_CENTER}, {"DS_SETFOREGROUND", DS_SETFOREGROUND},
      {"DS_3DLOOK", DS_3DLOOK}, {"DS_FIXEDSYS", DS_FIXEDSYS}, {"DS_CONTROL", DS_CONTROL},
      {"DS_SHELLFONT", DS_SHELLFONT}, {"DS_CONTEXTHELP", DS_CONTEXTHELP},
      {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
      {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
      {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
      {"BS_OWNERDRAW", BS_OWNERDRAW}, {"BS_LEFTTEXT", BS_LEFTTEXT}, {"BS_NOTIFY", BS_NOTIFY}, {"BS_PUSHLIKE", BS_PUSHLIKE},
      {"BS_MULTILINE", BS_MULTILINE},
      {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE},
      {"ES_UPPERCASE", ES_UPPERCASE}, {"ES_PASSWORD", ES_PASSWORD}, {"ES_AUTOVSCROLL", ES_AUTOVSCROLL},
      {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"ES_READONLY", ES_READONLY}, {"ES_WANTRETURN", ES_WANTRETURN},
      {"ES_NUMBER", ES_NUMBER}, {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT},
      {"SS_NOTIFY", SS_NOTIFY}, {"SS_SUNKEN", SS_SUNKEN}, {"SS_ETCHEDHORZ", SS_ETCHEDHORZ}, {"SS_ICON", SS_ICON}, {"SS_OWNERDRAW", SS_OWNERDRAW},
      {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_BITMAP", SS_BITMAP}, {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_SORT", LBS_SORT},
      {"LBS_MULTIPLESEL", LBS_MULTIPLESEL}, {"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL}, {"LBS_HASSTRINGS", LBS_HASSTRINGS},
      {"LBS_USETABSTOPS", LBS_USETABSTOPS},
      {"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED},
      {"LBS_STANDARD", LBS_STANDARD}, {"CBS_SIMPLE", CBS_SIMPLE}, {"CBS_DROPDOWN", CBS_DROPDOWN},
      {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST}, {"CBS_SORT", CBS_SORT}, {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
      {"CBS_HASSTRINGS", CBS_HASSTRINGS}, {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED}, {"SBS_HORZ", SBS_HORZ}, {"SBS_VERT", SBS_VERT},
      {"TBS_HORZ", TBS_HORZ}, {"TBS_VERT", TBS_VERT}, {"TBS_AUTOTICKS", TBS_AUTOTICKS}, {"TBS_NOTICKS", TBS_NOTICKS},
      {"UDS_WRAP", UDS_WRAP}, {"UDS_SETBUDDYINT", UDS_SETBUDDYINT}, {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
      {"UDS_AUTOBUDDY", UDS_AUTOBUDDY}, {"UDS_ARROWKEYS", UDS_ARROWKEYS}, {"UDS_HORZ", UDS_HORZ},
      {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS}, {"LVS_REPORT", LVS_REPORT}, {"LVS_SINGLESEL", LVS_SINGLESEL},
      {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS}, {"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDYES", IDYES},
      {"IDNO", IDNO}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY}, {"IDIGNORE", IDIGNORE}, {"IDHELP", IDHELP},
      {"IDC_STATIC", IDC_STATIC},
  };
  return names;
}

// The text is kept for each kind, as the parser quotes it in its errors; `number` has a meaning
// only for Number.
struct Token {
  enum Kind { Word, Number, Text, Comma, Bar, End } kind;
  std::string text;
  long number = 0;
};

// Splits a script without ever refusing it: a character it has no rule for becomes a word of its
// own, for the parser to judge. The list always closes with End, which the parser relies on to
// stop.
std::vector<Token> Tokens(const std::string& source) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < source.size()) {
    char c = source[i];
    if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      continue;
    }
    if (c == ',') { out.push_back({Token::Comma, ","}); ++i; continue; }
    if (c == '|') { out.push_back({Token::Bar, "|"}); ++i; continue; }
    if (c == '"') {
      // "" inside a text is one quote; a backslash starts an escape.
      std::string text;
      ++i;
      while (i < source.size()) {
        if (source[i] == '"') {
          // "say ""hi""" is read as say "hi".
          if (i + 1 < source.size() && source[i + 1] == '"') { text += '"'; i += 2; continue; }
          break;
        }
        // Adds the escape's meaning to the text and gives the position to read on from.
        if (source[i] == '\\') { i = yrel::platform::ReadTextEscape(source, i + 1, text); continue; }
        text += source[i++];
      }
      ++i;
      out.push_back({Token::Text, text});
      continue;
    }
    size_t start = i;
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      ++i;
      while (i < source.size() && std::isalnum(static_cast<unsigned char>(source[i]))) ++i;
      Token t{Token::Number, source.substr(start, i - start)};
      // Base 0 reads the prefix: 0x50 is 80 and 010 is octal, 8. Letters were taken into the token
      // for the sake of hex digits, and a suffix as in 100L ends the number at 100.
      t.number = std::strtol(t.text.c_str(), nullptr, 0);
      out.push_back(t);
      continue;
    }
    while (i < source.size() && (std::isalnum(static_cast<unsigned char>(source[i])) || source[i] == '_' || source[i] == '#')) ++i;
    // A sign such as '{' matched nothing above; stepping over it makes it a one-character word and
    // keeps the loop from standing still.
    if (i == start) ++i;
    out.push_back({Token::Word, source.substr(start, i - start)});
  }
  out.push_back({Token::End, ""});
  return out;
}

// Reads the tokens once from front to back, with one method for each piece of the grammar. The
// methods report errors by throwing a std::string, which Parse turns into its false result;
// another exception type would get past it.
class Parser {
 public:
  Parser(std::vector<Token> tokens, const std::vector<std::pair<std::string, int>>& symbols) : t_(std::move(tokens)) {
    // Of two symbols with the same name the last one counts.
    for (const auto& [name, value] : symbols) symbols_[name] = value;
  }

  // Expects an id, DIALOG or DIALOGEX, four numbers, statements in any order, then the controls
  // between BEGIN and END or braces. On failure `id` and `d` may already be partly filled, so
  // callers must not use them.
  bool Parse(int& id, DialogTemplate& d, std::string& error) {
    try {
      id = static_cast<int>(Value());
      std::string kind = Word();
      if (kind != "DIALOG" && kind != "DIALOGEX") throw std::string("not a dialog resource: " + kind);
      d = DialogTemplate{};
      // The comma operator runs its parts from left to right, so the tokens are taken in the order
      // they are written.
      d.x = static_cast<int>(Value()), Comma(), d.y = static_cast<int>(Value()), Comma();
      d.cx = static_cast<int>(Value()), Comma(), d.cy = static_cast<int>(Value());
      while (Peek().kind == Token::Word && Peek().text != "BEGIN" && Peek().text != "{") {
        std::string key = Word();
        // Starts from no bits, so a STYLE statement replaces the template's default style instead
        // of adding to it.
        if (key == "STYLE") d.style = static_cast<DWORD>(Expression());
        else if (key == "EXSTYLE") d.exStyle = static_cast<DWORD>(Expression());
        else if (key == "CAPTION") d.caption = Text();
        else if (key == "FONT") {
          // Only the size and face are kept; further numbers, such as a weight, are read and
          // dropped below.
          d.pointSize = static_cast<int>(Value()), Comma(), d.fontFace = Text();
          while (Peek().kind == Token::Comma) Comma(), Value();
        } else throw std::string("unknown statement " + key);
      }
      // The loop above also stops at a token that is no word, and this call then reports it.
      Word();  // BEGIN
      while (Peek().kind == Token::Word && Peek().text != "END" && Peek().text != "}") d.items.push_back(Control());
      Word();  // END
      return true;
    } catch (const std::string& message) {
      error = message;
      return false;
    }
  }

 private:
  const Token& Peek() const { return t_[at_]; }
  // Never moves past End, so reading on at the end of a broken script keeps giving End and leads
  // to an error, not out of the list.
  Token Next() { return at_ + 1 < t_.size() ? t_[at_++] : t_[at_]; }
  std::string Word() {
    Token t = Next();
    if (t.kind != Token::Word) throw std::string("expected a word at \"" + t.text + "\"");
    return t.text;
  }
  std::string Text() {
    Token t = Next();
    if (t.kind != Token::Text) throw std::string("expected a text at \"" + t.text + "\"");
    return t.text;
  }
  void Comma() {
    if (Next().kind != Token::Comma) throw std::string("expected a comma");
  }
  // The caller's symbols are tried before the built-in names and so can override them.
  long Value() {
    Token t = Next();
    if (t.kind == Token::Number) return t.number;
    if (t.kind == Token::Word) {
      if (t.text == "NOT") return ~Value();
      if (auto it = symbols_.find(t.text); it != symbols_.end()) return it->second;
      if (auto it = Names().find(t.text); it != Names().end()) return it->second;
      throw std::string("unknown name " + t.text);
    }
    throw std::string("expected a value at \"" + t.text + "\"");
  }
  // a | b | NOT c, on the bits already given (NOT takes them away)
  long Expression(long start = 0) {
    long value = start;
    bool first = true;
    do {
      // Takes the bar that the loop condition has only looked at.
      if (!first) Next();
      // Handled here because Value would turn NOT into a complement, and adding that with | would
      // set nearly all bits rather than clear a few.
      bool negate = Peek().kind == Token::Word && Peek().text == "NOT";
      if (negate) Next();
      long v = Value();
      value = negate ? (value & ~v) : (value | v);
      first = false;
    } while (Peek().kind == Token::Bar);
    return value;
  }

  // Reads one control in either of two forms. The generic CONTROL names its class and style before
  // the position; the other kinds imply both and may add a style after the size.
  DialogItemTemplate Control() {
    static const std::map<std::string, std::pair<const char*, DWORD>> kinds = {
        {"DEFPUSHBUTTON", {WC_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP}}, {"PUSHBUTTON", {WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP}},
        {"CHECKBOX", {WC_BUTTON, BS_CHECKBOX | WS_TABSTOP}}, {"AUTOCHECKBOX", {WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP}},
        {"RADIOBUTTON", {WC_BUTTON, BS_RADIOBUTTON}}, {"AUTORADIOBUTTON", {WC_BUTTON, BS_AUTORADIOBUTTON}},
        {"GROUPBOX", {WC_BUTTON, BS_GROUPBOX}}, {"LTEXT", {WC_STATIC, SS_LEFT | WS_GROUP}},
        {"CTEXT", {WC_STATIC, SS_CENTER | WS_GROUP}}, {"RTEXT", {WC_STATIC, SS_RIGHT | WS_GROUP}},
        {"EDITTEXT", {WC_EDIT, ES_LEFT | WS_BORDER | WS_TABSTOP}}, {"LISTBOX", {WC_LISTBOX, LBS_NOTIFY | WS_BORDER}},
        {"COMBOBOX", {WC_COMBOBOX, 0}}, {"SCROLLBAR", {WC_SCROLLBAR, SBS_HORZ}},
    };
    std::string kind = Word();
    DialogItemTemplate item;
    // Controls are visible unless their style says NOT WS_VISIBLE.
    item.style = WS_VISIBLE;
    bool generic = kind == "CONTROL";
    auto it = kinds.find(kind);
    if (!generic && it == kinds.end()) throw std::string("unknown control " + kind);
    // These four kinds have no text in the script, and their id comes first.
    bool hasText = generic || !(kind == "EDITTEXT" || kind == "LISTBOX" || kind == "COMBOBOX" || kind == "SCROLLBAR");
    if (hasText) item.text = Text(), Comma();
    item.id = static_cast<int>(Value()), Comma();
    if (generic) {
      item.className = Text(), Comma();
      item.style = static_cast<DWORD>(Expression(item.style)), Comma();
    } else {
      item.className = it->second.first;
      item.style |= it->second.second;
    }
    item.x = static_cast<int>(Value()), Comma(), item.y = static_cast<int>(Value()), Comma();
    item.cx = static_cast<int>(Value()), Comma(), item.cy = static_cast<int>(Value());
    if (!generic && Peek().kind == Token::Comma) {
      Comma();
      // A style given here adds to the kind's, or takes bits away with NOT
      // wherever it stands ("CBS_SIMPLE | NOT WS_VISIBLE").
      item.style = static_cast<DWORD>(Expression(item.style));
    }
    // The extended style comes last in both forms: right after the size for CONTROL, after the
    // optional style for the rest.
    if (Peek().kind == Token::Comma) Comma(), item.exStyle = static_cast<DWORD>(Expression());
    return item;
  }

  std::vector<Token> t_;
  size_t at_ = 0;
  std::map<std::string, int> symbols_;
};

}  // namespace

// Adding the same module and name again overwrites the stored template.
void AddDialogResource(HINSTANCE module, LPCSTR name, DialogTemplate dialog) {
  Resources& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  table.dialogs[{module, ResourceKey(name)}] = std::move(dialog);
}

// Looks in the module's own templates, then in those added for no module, then in the scripts
// compiled into the module. The pointer belongs to the table.
const DialogTemplate* FindDialogResource(HINSTANCE module, LPCSTR name) {
  Resources& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  std::string key = ResourceKey(name);
  auto it = table.dialogs.find({module, key});
  if (it == table.dialogs.end()) it = table.dialogs.find({nullptr, key});
  if (it != table.dialogs.end()) return &it->second;  // entries are never removed
  // A dialog script compiled into the module (yrel_resources), parsed on first use.
  HRSRC found = FindResourceA(module, name, RT_DIALOG);
  if (!found) return nullptr;
  // The length is given because resource data need not end in a zero.
  std::string text(static_cast<const char*>(LockResource(LoadResource(module, found))), SizeofResource(module, found));
  int id = 0;
  DialogTemplate dialog;
  std::string error;
  // Parsed with no extra symbols, so such a script can use only numbers and the built-in names. A
  // script that fails is not remembered and is parsed again on the next request.
  if (!ParseDialogResource(text, {}, id, dialog, error)) return nullptr;
  // Stored directly, since AddDialogResource would take the lock already held here. The entry goes
  // under the name asked for, not the id in the script, so the next lookup finds it.
  DialogTemplate& kept = table.dialogs[{module, key}];
  kept = std::move(dialog);
  return &kept;
}

// The script's own id becomes the resource name. A script that doesn't parse leaves the table
// unchanged.
bool AddDialogScript(HINSTANCE module, const std::string& script) {
  int id = 0;
  DialogTemplate dialog;
  std::string error;
  if (!ParseDialogResource(script, {}, id, dialog, error)) return false;
  AddDialogResource(module, MAKEINTRESOURCEA(id), std::move(dialog));
  return true;
}

bool ParseDialogResource(const std::string& text, const std::vector<std::pair<std::string, int>>& symbols, int& id,
                         DialogTemplate& dialog, std::string& error) {
  return Parser(Tokens(text), symbols).Parse(id, dialog, error);
}

}  // namespace yrel::platform
