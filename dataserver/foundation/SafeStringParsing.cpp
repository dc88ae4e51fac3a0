#include <cstring>

#include "dataserver/foundation/MultibyteText.h"
#include "dataserver/foundation/SafeString.h"

namespace {

// The escape letters of quoted values and the characters they stand for.
char Unescape(char letter, bool* known) {
  *known = true;
  switch (letter) {
    case '\\': return '\\';
    case '"': return '"';
    case '\'': return '\'';
    case '?': return '?';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: *known = false; return 0;
  }
}

bool IsJoinFiller(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\\'; }

}  // namespace

int CSafeString::AppendFill(char ch, int count) {
  if (count <= 0) return 1;
  CSafeString fill;
  char* buffer = fill.GetBuffer(count);
  if (!buffer) return 0;
  std::memset(buffer, ch, static_cast<size_t>(count));
  if (!fill.ReleaseBuffer(ch == '\0' ? 0 : count)) return 0;
  return Append(fill);
}

int CSafeString::ReplaceRange(int start, int count, const char* text) {
  if (start < 0) return 0;
  const int length = GetLength();
  CSafeString result;
  if (start > length) {
    if (!result.Assign(m_text) || !result.AppendFill(' ', start - length)) return 0;
  } else {
    if (!result.Assign(m_text, start)) return 0;
  }
  if (!result.Append(text)) return 0;
  if (count < 0) count = 0;
  if (start < length && count < length - start && !result.Append(m_text + start + count)) return 0;
  *this = result;
  return 1;
}

int CSafeString::SplitToken(CSafeString& out, const char* delimiters) {
  if (!delimiters) return 0;
  const int skip = CountLeading(delimiters);
  int end = skip;
  const char* limit = m_text + GetLength();
  while (end < GetLength()) {
    const size_t n = darvo::mbcs::CharSize(m_text + end, limit);
    if (darvo::mbcs::IsOneOf(m_text + end, n, delimiters)) break;
    end += static_cast<int>(n);
  }
  CSafeString token, rest;
  if (!Mid(token, skip, end - skip) || !Mid(rest, end)) return 0;
  out = token;
  *this = rest;
  return 1;
}

int CSafeString::Unquote(int* syntaxError) {
  if (syntaxError) *syntaxError = 0;
  CSafeString trimmed = *this;
  if (!trimmed.TrimRight() || !trimmed.TrimLeft()) return 0;
  const char* t = trimmed;
  const int n = trimmed.GetLength();
  const auto fail = [syntaxError] {
    if (syntaxError) *syntaxError = 1;
    return 0;
  };
  if (n < 2 || t[0] != '"' || t[n - 1] != '"') return fail();
  CSafeString result;
  int i = 1;
  for (;;) {
    if (i >= n) return fail();
    const char c = t[i];
    if (c == '\\') {
      bool known = false;
      const char ch = i + 1 < n ? Unescape(t[i + 1], &known) : 0;
      if (!known || i + 1 == n - 1) return fail();
      if (!result.Append(&ch, 1) && ch != '\0') return 0;
      i += 2;
      continue;
    }
    if (c == '"') {
      if (i == n - 1) break;
      if (t[i + 1] == '"') {
        if (!result.Append("\"")) return 0;
        i += 2;
        continue;
      }
      int j = i + 1;
      while (j < n && IsJoinFiller(t[j])) ++j;
      if (j >= n - 1 || t[j] != '"') return fail();
      i = j + 1;
      continue;
    }
    const int start = i;
    while (i < n && t[i] != '\\' && t[i] != '"') ++i;
    if (!result.Append(t + start, i - start)) return 0;
  }
  *this = result;
  return 1;
}

int CSafeString::FindFrom(int start, const char* text) const {
  if (!text || start < 0 || start >= GetLength()) return -1;
  const long found =
      darvo::mbcs::FindText(m_text + start, static_cast<size_t>(GetLength() - start), text, std::strlen(text));
  return found < 0 ? -1 : start + static_cast<int>(found);
}

int CSafeString::CountLeading(const char* set) const {
  if (!set) return 0;
  const char* end = m_text + GetLength();
  const char* p = m_text;
  while (p < end) {
    const size_t n = darvo::mbcs::CharSize(p, end);
    if (!darvo::mbcs::IsOneOf(p, n, set)) break;
    p += n;
  }
  return static_cast<int>(p - m_text);
}

int CSafeString::SkipLineBreak(int position) const {
  const int length = GetLength();
  if (position < 0) position = 0;
  for (int i = position; i < length; ++i) {
    const char c = m_text[i];
    if (c == '\r' || c == '\n') {
      const char other = c == '\r' ? '\n' : '\r';
      return (i + 1 < length && m_text[i + 1] == other) ? i + 2 : i + 1;
    }
  }
  return length;
}
