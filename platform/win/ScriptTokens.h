#pragma once
// The words and quoted texts of a resource's script text (menus,
// accelerator tables), commas dropped, words in upper case, "\t" in texts
// turned into a tab. Internal.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

struct ScriptToken {
  bool text = false;  // a quoted text
  std::string value;
};

std::vector<ScriptToken> ScriptTokens(const std::string& script);

// The tokens of a module's script resource of a type (RT_MENU,
// RT_ACCELERATOR); false when there is none (FindResource's error kept).
bool ResourceScriptTokens(HINSTANCE instance, LPCSTR name, LPCSTR type, std::vector<ScriptToken>& tokens);

}  // namespace yrel::platform
