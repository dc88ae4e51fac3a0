#include "main/program/ProgramCommandLine.h"

#include <cstring>

#include "platform/base/CommandLine.h"

bool ParseCommandLine(CSmallStringArray& tokens, const char* line) {
  tokens.RemoveAll();
  if (!line) line = GetCommandLine();
  const char* p = line ? line : "";
  while (*p) {
    while (*p == ' ') ++p;
    if (!*p) break;
    const char* start;
    const char* end;
    if (*p == '"') {
      start = ++p;
      const char* quote = std::strchr(p, '"');
      end = quote ? quote : p + std::strlen(p);
      p = quote ? quote + 1 : end;
    } else {
      start = p;
      while (*p && *p != ' ') ++p;
      end = p;
    }
    if (end > start) {
      CSmallString* token = tokens.InsertNewAt(tokens.GetCount());
      if (!token || !token->Assign(start, static_cast<int>(end - start))) return false;
    }
  }
  tokens.RemoveAt(0);
  return true;
}

bool FindAndRemoveSwitch(CSmallStringArray& tokens, const char* text) {
  for (int i = 0; i < tokens.GetCount(); ++i) {
    const CSmallString* token = tokens.GetAt(i);
    if (token && token->CompareNoCase(text) == 0) return tokens.RemoveAt(i) != 0;
  }
  return false;
}

bool TakeFirstPlainArgument(CSmallString& out, CSmallStringArray& tokens) {
  for (int i = 0; i < tokens.GetCount(); ++i) {
    const CSmallString* token = tokens.GetAt(i);
    if (!token || token->GetAt(0) == '-' || token->GetAt(0) == '/') continue;
    out = *token;
    tokens.RemoveAt(i);
    return true;
  }
  return false;
}

bool JoinArguments(CSmallString& out, const CSmallStringArray& tokens) {
  out.Empty();
  for (int i = 0; i < tokens.GetCount(); ++i) {
    const CSmallString* token = tokens.GetAt(i);
    if (!token) continue;
    if (i > 0 && !out.Append(" ")) return false;
    if (!out.Append(*token)) return false;
  }
  return true;
}
