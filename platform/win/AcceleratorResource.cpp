// Accelerator tables from a module's ACCELERATORS resources: the script text
// the resource compiler keeps, one entry a line: the key (a quoted letter,
// "^X" for a control character, or a number), the command, and the words
// VIRTKEY or ASCII, CONTROL, SHIFT, ALT and NOINVERT.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/Resources.h"
#include "platform/win/Accelerators.h"
#include "platform/win/ScriptTokens.h"

namespace {

using yrel::platform::ScriptToken;

bool Number(const ScriptToken& token, unsigned long& value) {
  if (token.text || token.value.empty() || !std::isdigit(static_cast<unsigned char>(token.value[0]))) return false;
  char* end = nullptr;
  value = std::strtoul(token.value.c_str(), &end, 0);
  return !*end && value <= 0xFFFF;
}

bool Flag(const std::string& word, BYTE& flags) {
  if (word == "VIRTKEY") flags |= FVIRTKEY;
  else if (word == "CONTROL") flags |= FCONTROL;
  else if (word == "SHIFT") flags |= FSHIFT;
  else if (word == "ALT") flags |= FALT;
  else if (word != "ASCII" && word != "NOINVERT") return false;
  return true;
}

// The entries between BEGIN (or "{") and END ("}"); false when the script cannot be read.
bool Entries(const std::vector<ScriptToken>& tokens, std::vector<ACCEL>& entries) {
  size_t at = 0;
  while (at < tokens.size() && (tokens[at].text || (tokens[at].value != "BEGIN" && tokens[at].value != "{"))) ++at;
  if (at++ >= tokens.size()) return false;
  while (at < tokens.size() && (tokens[at].text || (tokens[at].value != "END" && tokens[at].value != "}"))) {
    const ScriptToken& key = tokens[at++];
    unsigned long code = 0;
    if (key.text) {
      if (key.value.size() == 2 && key.value[0] == '^') code = std::toupper(static_cast<unsigned char>(key.value[1])) & 0x1F;
      else if (key.value.size() == 1) code = static_cast<unsigned char>(key.value[0]);
      else return false;
    } else if (!Number(key, code)) {
      return false;
    }
    unsigned long command = 0;
    if (at >= tokens.size() || !Number(tokens[at++], command)) return false;
    BYTE flags = 0;
    while (at < tokens.size() && !tokens[at].text && Flag(tokens[at].value, flags)) ++at;
    // A virtual key named by its letter is the upper-case letter's code.
    if ((flags & FVIRTKEY) && key.text && key.value.size() == 1)
      code = static_cast<unsigned long>(std::toupper(static_cast<unsigned char>(key.value[0])));
    entries.push_back(ACCEL{flags, static_cast<WORD>(code), static_cast<WORD>(command)});
  }
  return at < tokens.size();
}

}  // namespace

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  std::vector<ScriptToken> tokens;
  if (!yrel::platform::ResourceScriptTokens(instance, name, RT_ACCELERATOR, tokens)) return nullptr;
  std::vector<ACCEL> entries;
  if (!Entries(tokens, entries) || entries.empty()) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}
