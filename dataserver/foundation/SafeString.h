#pragma once
// CSafeString: the data server's byte string, one pointer wide.
//
// The object points at the characters of a text record; the record's header
// (reference count, length, capacity, each a signed 32-bit word) lies in front
// of them, so the object can be used wherever a NUL-terminated text is wanted.
// Copies share the record; a shared record is copied before it is changed. All
// empty strings share one static record that is never counted or written.
//
// Owner: whoever holds the object. The record is freed by its last holder.
// Threads: records may be shared, copied and released on any thread (the count
// changes atomically). One object must not be changed by two threads at once,
// nor read while another thread assigns it; members read by other threads are
// assigned with AssignLocked under their owner's critical section.
// Failures: operations return 1 on success and 0 on failure and never throw of
// their own; an exhausted heap raises std::bad_alloc out of the operation, and
// the string keeps its previous text.
#include <cstdarg>

#include "platform/base/CriticalSection.h"
#include "platform/base/Environment.h"  // the Win32 names of GetEnvironmentVariable and LoadString below
#include "platform/base/Resources.h"
#include "platform/base/WinTypes.h"

class CSafeString {
 public:
  CSafeString();
  CSafeString(const CSafeString& other);
  ~CSafeString();

  // Lifetime and sharing.
  CSafeString& operator=(const CSafeString& other);
  void Empty();
  int AssignOrEmpty(const CSafeString* other);
  void TakeFrom(CSafeString* other);
  int MakeUnique();

  // Reading.
  int GetLength() const;
  bool IsEmpty() const;
  int GetBufferSize() const;
  operator const char*() const { return m_text; }
  char GetAt(int index) const;
  char GetAtFromEnd(int index) const;
  int CopyTo(char* buffer, int size) const;
  // A copy of the text in a block from malloc (the caller frees it); null
  // when the heap is exhausted.
  char* Duplicate() const;
  int Mid(CSafeString& out, int start, int count) const;
  int Mid(CSafeString& out, int start) const;
  int Left(CSafeString& out, int count) const;
  int Right(CSafeString& out, int count) const;

  // Searching and comparing (aware of multibyte characters).
  int Find(const char* sub) const;
  int FindOneOf(const char* set) const;
  int FindOneOf(int start, const char* set) const;
  int FindChar(char ch) const;
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;

  // Assigning.
  int Assign(const char* text, int count);
  int Assign(const char* text);
  // Assign inside the critical section (none when lock is null), for members
  // that other threads read under the same section.
  int AssignLocked(const char* text, CRITICAL_SECTION* lock);

  // printf-style formatting into the string (the Windows C runtime's rules).
  int Format(const char* format, ...);
  int FormatV(const char* format, va_list args);

  // Appending.
  int AppendFormat(const char* format, ...);
  int AppendFill(char ch, int count);
  int Append(const char* text, int count);
  int Append(const char* text);
  int Append(const CSafeString& other);

  // Changing in place.
  int SetAt(int index, char ch);
  int SetAtFromEnd(int index, char ch);
  int ReplaceChar(char oldChar, char newChar);
  int Replace(const char* oldText, const char* newText);
  int TrimRight();
  int TrimLeft();
  int MakeValidFileName();
  // Replaces count characters from start by text (null: none), padding with
  // blanks when start lies beyond the end.
  int ReplaceRange(int start, int count, const char* text);

  // Parsing text files.
  // Moves the next token (after leading delimiters) into out and keeps the
  // rest from the delimiter that ended it.
  int SplitToken(CSafeString& out, const char* delimiters);
  // Turns a quoted value of a text file into its characters: escapes,
  // doubled quotes and joined pieces. 0 with syntaxError set for bad syntax.
  int Unquote(int* syntaxError);
  int FindFrom(int start, const char* text) const;
  int CountLeading(const char* set) const;
  // The index behind the first line break at or after position (CR LF, LF CR,
  // CR or LF count as one), or the length.
  int SkipLineBreak(int position) const;

  // The module's string resources; a missing one gives an empty text and 1.
  int LoadString(UINT id);
  int FormatResource(UINT id, ...);
  int FormatResourceV(UINT id, va_list args);
  int AppendResourceString(UINT id);
  int AppendFormatResource(UINT id, ...);

  // File paths (the runtime's splitter and composer); any part may be null.
  int SplitPath(CSafeString* drive, CSafeString* dir, CSafeString* name, CSafeString* ext) const;
  int MakePath(const char* drive, const char* dir, const char* name, const char* ext);

  // Wide (UTF-16) text and automation strings; the ANSI code page is UTF-8.
  int AssignWide(const char16_t* wideText, int count);
  int AssignWide(const char16_t* wideText);
  int GetWideLength() const;  // wide characters plus 1
  int CopyToWide(char16_t* buffer, int count) const;
  // A new BSTR the caller frees; null when it cannot be made.
  char16_t* AllocSysString() const;

  // Texts by number from the string table (the module's strings behind it),
  // with the inserts "%1", "%2", ... replaced by the arguments as formatted
  // by the specifiers ("%s %ld").
  int LoadTableString(LONG id);
  int FormatTableString(LONG id, const char* specifiers, ...);
  int AppendTableString(LONG id);
  int AppendFormatTableString(LONG id, const char* specifiers, ...);
  int FormatInserts(const char* templateText, const char* specifiers, int* shortage, va_list args);
  // The system's text for an error code; 0 when it has none.
  int FormatSystemError(DWORD error);
  // A missing variable gives an empty string and 1.
  int GetEnvironmentVariable(const char* name);

  // Direct buffer access: write at most the requested count of characters,
  // then call ReleaseBuffer with the length written (-1: up to the NUL).
  char* GetBuffer(int count);
  int ReleaseBuffer(int length = -1);

 private:
  struct Header;
  Header* GetHeader() const;
  bool IsShared() const;
  // Points at a new record of the given length (capacity length + 30) that
  // holds count characters of text, releasing the old record afterwards.
  void ReplaceWith(const char* first, int firstCount, const char* second, int secondCount);
  void Release();

  char* m_text;
};

static_assert(sizeof(CSafeString) == sizeof(void*), "a string is one pointer wide");
