/*
 * Implements the searching, cutting, case, formatting and resource operations over one
 * std::string, s_. Positions and counts are bytes, not characters. Left, Right and Mid return new
 * strings, while the Make and Trim calls, Replace, Format, LoadString and the buffer calls work on
 * s_ itself. A search that finds nothing gives -1.
 */
#include "platform/afx/String.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/base/WinPrintf.h"
#include "platform/win/Resources.h"

HINSTANCE AfxGetResourceHandle();

#include "platform/base/WinPrintf.h"
#include "platform/win/Resources.h"

HINSTANCE AfxGetResourceHandle();

int CString::Compare(LPCSTR other) const { return std::strcmp(s_.c_str(), other ? other : ""); }

int CString::CompareNoCase(LPCSTR other) const { return strcasecmp(s_.c_str(), other ? other : ""); }

CString CString::Left(int count) const { return CString(s_.substr(0, static_cast<size_t>(std::max(0, count)))); }

CString CString::Right(int count) const {
  // Capped at the length, since the subtraction below would otherwise wrap: Right(10) of "abc" is
  // "abc".
  size_t n = std::min(s_.size(), static_cast<size_t>(std::max(0, count)));
  return CString(s_.substr(s_.size() - n));
}

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  // substr throws when it starts past the end, so this is tested first.
  if (static_cast<size_t>(first) >= s_.size()) return CString();
  return CString(s_.substr(static_cast<size_t>(first), count < 0 ? std::string::npos : static_cast<size_t>(count)));
}

int CString::Find(char c, int start) const {
  size_t at = s_.find(c, static_cast<size_t>(std::max(0, start)));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR text, int start) const {
  size_t at = s_.find(text ? text : "", static_cast<size_t>(std::max(0, start)));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char c) const {
  size_t at = s_.rfind(c);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString& CString::MakeUpper() {
  // toupper is undefined for most negative values, which bytes above 127 can be as plain char,
  // hence the cast.
  for (char& c : s_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : s_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < s_.size() && std::isspace(static_cast<unsigned char>(s_[n]))) ++n;
  s_.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  while (!s_.empty() && std::isspace(static_cast<unsigned char>(s_.back()))) s_.pop_back();
  return *this;
}

int CString::Replace(LPCSTR from, LPCSTR to) {
  if (!from || !*from) return 0;
  std::string f = from, t = to ? to : "";
  int count = 0;
  // The search resumes after the inserted text, so replacing "a" by "aa" ends: "aba" becomes
  // "aabaa" with a count of 2.
  for (size_t at = s_.find(f); at != std::string::npos; at = s_.find(f, at + t.size())) {
    s_.replace(at, f.size(), t);
    ++count;
  }
  return count;
}

void CString::Format(LPCSTR format, ...) {
  // The Windows runtime's rules (three exponent digits, 32-bit "l").
  va_list args;
  va_start(args, format);
  s_ = yrel::platform::WinFormatV(format, args);
  va_end(args);
}

LPSTR CString::GetBuffer(int minLength) {
  // Grows the text with zero bytes and never shrinks it; until ReleaseBuffer runs, the length
  // includes that padding.
  if (static_cast<int>(s_.size()) < minLength) s_.resize(static_cast<size_t>(minLength));
  return s_.data();
}

void CString::ReleaseBuffer(int length) {
  if (length < 0) s_.resize(std::strlen(s_.c_str()));
  else s_.resize(static_cast<size_t>(length));
}

BOOL CString::LoadString(UINT id) {
  char buffer[4096];
  int n = ::LoadStringA(AfxGetResourceHandle(), id, buffer, sizeof(buffer));
  // A missing string gives n = 0 and so empties the text; one longer than 4095 bytes is cut to fit
  // the buffer.
  s_.assign(buffer, static_cast<size_t>(n));
  return n > 0;
}
