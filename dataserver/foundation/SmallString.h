#pragma once
// CSmallString: the main program's and the user-interface root's byte string,
// one pointer wide, on the same text record as CSafeString (TextRecord.h).
//
// Copies share the record; a shared record is copied before it is changed.
// A new record has exactly the room its text needs; spare room exists only
// after GetBuffer, AllocBuffer or shortening in place.
//
// Owner: whoever holds the object; the record is freed by its last holder.
// Threads: records may be shared and released on any thread (the count
// changes atomically); one object is used by one thread at a time.
// Failures: nothing throws. Operations that can run out of memory answer 0
// (or null) and leave the previous text in place; reads outside the text give
// 0. Texts are in the ANSI code page (UTF-8); searches are multibyte-aware.
#include <cstdarg>

#include "platform/base/Resources.h"  // the Win32 name of LoadString below
#include "platform/base/WinTypes.h"
#include "platform/win/Dialogs.h"  // the Win32 name of GetDlgItemText below

class CSmallString {
 public:
  CSmallString();
  CSmallString(const CSmallString& other);
  ~CSmallString();
  CSmallString& operator=(const CSmallString& other) { return Assign(other); }

  void Empty();
  int GetLength() const;
  int GetCapacity() const;
  operator const char*() const { return m_text; }
  const char* GetText() const { return m_text; }
  char GetAt(int index) const;
  char GetAtFromEnd(int index) const;
  int SetAt(int index, char ch);
  int SetAtFromEnd(int index, char ch);
  int CopyBeforeWrite();

  // Assigning.
  int Assign(const char* text, int count);
  int Assign(const char* text);
  CSmallString& Assign(const CSmallString& other);
  // Bytes written (1 for an empty result), 0 on failure.
  int AssignWide(const char16_t* wideText, int count);
  int AssignWide(const char16_t* wideText);
  int GetDlgItemText(HWND dialog, int itemId);

  // Substrings, search and comparison.
  int Left(CSmallString& out, int count) const;
  int Right(CSmallString& out, int count) const;
  int Mid(CSmallString& out, int start, int count) const;
  int Mid(CSmallString& out, int start) const;
  int SpanLength(const char* set) const;
  int FindOneOf(const char* set) const;
  int Find(const char* sub) const;
  int FindNoCase(const char* sub) const;
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;

  // Appending and editing.
  int AppendRaw(int count, const char* bytes);
  int Append(const char* text);
  int Append(const char* text, int count);
  int Append(const CSmallString& other);
  int AppendResourceString(UINT id);
  int Replace(const char* oldText, const char* newText);
  int MakeValidFileName();
  static int IsValidFileNameChar(signed char ch);
  int SplitPath(CSmallString* drive, CSmallString* dir, CSmallString* name, CSmallString* ext) const;
  int MakePath(const char* drive, const char* dir, const char* name, const char* ext);

  // printf-style formatting (the Windows C runtime's rules) and resources
  // of the module whose code runs.
  int Format(const char* format, ...);
  int FormatV(const char* format, va_list args);
  int AppendFormat(const char* format, ...);
  int FormatResource(UINT id, ...);
  int FormatResourceV(UINT id, va_list args);
  int AppendFormatResource(UINT id, ...);
  int LoadString(UINT id);
  // A new BSTR the caller frees; null when it cannot be made.
  char16_t* AllocSysString() const;

  // Direct buffer access.
  char* GetBuffer(int minimumCapacity);
  int ReleaseBuffer(int length = -1);
  int AllocBuffer(int count);

  // A record of the given size (0: the empty record), or null.
  static char* AllocData(int size);

  // Test seam: the next allocations fail while the countdown runs out
  // (-1: never); count of allocations after which the next ones fail.
  static void FailAllocationsAfter(int count);

 private:
  bool IsShared() const;
  void Take(char* text);  // releases the old record, keeps the new one

  char* m_text;
};

static_assert(sizeof(CSmallString) == sizeof(void*), "a string is one pointer wide");
