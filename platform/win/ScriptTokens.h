#pragma once
// The words and quoted texts of a resource's script text (menus,
// accelerator tables), commas dropped, words in upper case, "\t" in texts
// turned into a tab. Internal.
#include <string>
#include <vector>

namespace yrel::platform {

struct ScriptToken {
  bool text = false;  // a quoted text
  std::string value;
};

std::vector<ScriptToken> ScriptTokens(const std::string& script);

}  // namespace yrel::platform
