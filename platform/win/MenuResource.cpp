// Menus from a module's MENU resources: the script text the resource
// compiler keeps ("POPUP", "MENUITEM" with a text and a numeric command,
// "MENUITEM SEPARATOR", the flags GRAYED, INACTIVE and CHECKED).
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/Resources.h"
#include "platform/win/Menus.h"
#include "platform/win/ScriptTokens.h"

namespace {

using Token = yrel::platform::ScriptToken;

class MenuParser {
 public:
  explicit MenuParser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  // Fills `menu` from the items between BEGIN (or "{") and END ("}").
  bool Items(HMENU menu) {
    if (!Begin()) return false;
    while (at_ < tokens_.size() && !IsEnd(tokens_[at_])) {
      const Token word = tokens_[at_++];
      if (word.value == "MENUITEM") {
        if (at_ < tokens_.size() && !tokens_[at_].text && tokens_[at_].value == "SEPARATOR") {
          ++at_;
          AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
          continue;
        }
        std::string text;
        if (!Text(text) || at_ >= tokens_.size()) return false;
        char* end = nullptr;
        const unsigned long id = std::strtoul(tokens_[at_].value.c_str(), &end, 0);
        if (tokens_[at_].text || tokens_[at_].value.empty() || *end) return false;  // numeric commands only
        ++at_;
        AppendMenuA(menu, MF_STRING | Flags(), id, text.c_str());
      } else if (word.value == "POPUP") {
        std::string text;
        if (!Text(text)) return false;
        const UINT flags = Flags();
        HMENU popup = CreatePopupMenu();
        if (!Items(popup)) {
          DestroyMenu(popup);
          return false;
        }
        AppendMenuA(menu, MF_POPUP | flags, reinterpret_cast<UINT_PTR>(popup), text.c_str());
      } else {
        return false;
      }
    }
    if (at_ >= tokens_.size()) return false;
    ++at_;  // END
    return true;
  }

 private:
  static bool IsEnd(const Token& t) { return !t.text && (t.value == "END" || t.value == "}"); }
  bool Begin() {
    while (at_ < tokens_.size() && (tokens_[at_].text || (tokens_[at_].value != "BEGIN" && tokens_[at_].value != "{")))
      ++at_;  // the header: name, MENU and load options
    if (at_ >= tokens_.size()) return false;
    ++at_;
    return true;
  }
  bool Text(std::string& text) {
    if (at_ >= tokens_.size() || !tokens_[at_].text) return false;
    text = tokens_[at_++].value;
    return true;
  }
  UINT Flags() {
    UINT flags = 0;
    for (; at_ < tokens_.size() && !tokens_[at_].text; ++at_) {
      const std::string& v = tokens_[at_].value;
      if (v == "GRAYED") flags |= MF_GRAYED;
      else if (v == "INACTIVE") flags |= MF_DISABLED;
      else if (v == "CHECKED") flags |= MF_CHECKED;
      else if (v != "MENUBARBREAK" && v != "MENUBREAK" && v != "HELP") break;
    }
    return flags;
  }

  std::vector<Token> tokens_;
  size_t at_ = 0;
};

}  // namespace

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  std::vector<Token> tokens;
  if (!yrel::platform::ResourceScriptTokens(instance, name, RT_MENU, tokens)) return nullptr;
  HMENU menu = CreateMenu();
  if (!MenuParser(std::move(tokens)).Items(menu)) {
    DestroyMenu(menu);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return menu;
}
