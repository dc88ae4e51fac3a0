/*
 * Splits resource-script text into words and quoted texts for callers that read such scripts token
 * by token. White space and commas only separate and leave no token, so an omitted argument
 * between two commas cannot be seen in the result.
 */
#include "platform/win/ScriptTokens.h"

#include <cctype>

#include "platform/base/Resources.h"

namespace yrel::platform {

std::vector<ScriptToken> ScriptTokens(const std::string& script) {
  std::vector<ScriptToken> tokens;
  for (size_t i = 0; i < script.size();) {
    const char c = script[i];
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      ++i;
    } else if (c == '"') {
      ScriptToken token;
      // Tells the quoted text "OK" from the bare word OK. Quoted text keeps its case, while words
      // become upper case. Only \t is translated; \n stays as two characters.
      token.text = true;
      for (++i; i < script.size(); ++i) {
        if (script[i] == '"' && i + 1 < script.size() && script[i + 1] == '"') token.value += '"', ++i;
        else if (script[i] == '"') break;
        else if (script[i] == '\\' && i + 1 < script.size() && script[i + 1] == 't') token.value += '\t', ++i;
        else token.value += script[i];
      }
      // Steps over the closing quote. A text without one runs to the end of the script and is
      // still kept.
      ++i;
      tokens.push_back(token);
    } else {
      ScriptToken token;
      while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i])) && script[i] != ',' &&
             script[i] != '"')
        token.value += static_cast<char>(std::toupper(static_cast<unsigned char>(script[i++])));
      tokens.push_back(token);
    }
  }
  return tokens;
}

bool ResourceScriptTokens(HINSTANCE instance, LPCSTR name, LPCSTR type, std::vector<ScriptToken>& tokens) {
  HRSRC found = FindResourceA(instance, name, type);
  if (!found) return false;
  // The length comes from the resource's size, as resource data need not end in a zero.
  const std::string script(static_cast<const char*>(LockResource(LoadResource(instance, found))),
                           SizeofResource(instance, found));
  tokens = ScriptTokens(script);
  return true;
}

}  // namespace yrel::platform
