#pragma once
// The framework's string: UTF-8 text with the framework's operations, for
// the places that name it (dialog data exchange, document titles, paths).
// A value type; copies are independent.
#include <string>

#include "platform/base/WinTypes.h"
#include "platform/win/Resources.h"  // LoadString names the same call as the resource function

class CString {
 public:
  CString() = default;
  CString(LPCSTR text) : s_(text ? text : "") {}
  CString(LPCSTR text, int length) : s_(text ? std::string(text, static_cast<size_t>(length)) : std::string()) {}
  CString(const std::string& text) : s_(text) {}
  CString(char c, int repeat = 1) : s_(static_cast<size_t>(repeat), c) {}

  operator LPCSTR() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  int GetLength() const { return static_cast<int>(s_.size()); }
  BOOL IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  char GetAt(int i) const { return s_[static_cast<size_t>(i)]; }
  void SetAt(int i, char c) { s_[static_cast<size_t>(i)] = c; }
  char operator[](int i) const { return GetAt(i); }

  CString& operator=(LPCSTR text) { s_ = text ? text : ""; return *this; }
  CString& operator+=(const CString& other) { s_ += other.s_; return *this; }
  CString& operator+=(LPCSTR text) { s_ += text ? text : ""; return *this; }
  CString& operator+=(char c) { s_ += c; return *this; }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, LPCSTR b) { return CString(a.s_ + (b ? b : "")); }
  friend CString operator+(LPCSTR a, const CString& b) { return CString((a ? a : "") + b.s_); }
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, LPCSTR b) { return a.s_ == (b ? b : ""); }
  friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
  friend bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

  int Compare(LPCSTR other) const;
  int CompareNoCase(LPCSTR other) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first, int count = -1) const;
  int Find(char c, int start = 0) const;
  int Find(LPCSTR text, int start = 0) const;
  int ReverseFind(char c) const;
  CString& MakeUpper();
  CString& MakeLower();
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim() { return TrimLeft().TrimRight(); }
  int Replace(LPCSTR from, LPCSTR to);
  void Format(LPCSTR format, ...);
  // The string resource of an id (from the framework's resource module); FALSE when there is none.
  BOOL LoadString(UINT id);
  // A writable buffer of at least `minLength` characters; ReleaseBuffer
  // takes the text up to its terminator (or `length` characters).
  LPSTR GetBuffer(int minLength = 0);
  void ReleaseBuffer(int length = -1);

 private:
  std::string s_;
};
