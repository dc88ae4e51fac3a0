#include "dataserver/foundation/SafeString.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dataserver/foundation/MultibyteText.h"
#include "dataserver/foundation/TextRecord.h"

struct CSafeString::Header : darvo::text::RecordHeader {};

namespace {

// Every record an operation creates has room for this many characters more
// than its new length, so short appends stay in place.
constexpr int kSpare = 30;

char* EmptyText() { return darvo::text::EmptyText(); }

// A new record with the given length and capacity and a count of 1; the
// characters are left for the caller, the NUL at the length is stored. A
// length of 0 without extra room yields the empty record.
char* NewRecord(int length, int capacity) {
  char* text = darvo::text::AllocateRecord(length, capacity);
  if (!text) throw std::bad_alloc();
  return text;
}

int Clip(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

int TextLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

bool IsFileNameByte(unsigned char c) {
  return c == 33 || (c >= 35 && c <= 41) || c == 45 || (c >= 48 && c <= 57) || (c >= 64 && c <= 90) ||
         (c >= 94 && c <= 123) || c == 125 || c == 126;
}

}  // namespace

CSafeString::CSafeString() : m_text(EmptyText()) {}

CSafeString::CSafeString(const CSafeString& other) : m_text(EmptyText()) { *this = other; }

CSafeString::~CSafeString() { Release(); }

CSafeString::Header* CSafeString::GetHeader() const { return reinterpret_cast<Header*>(m_text) - 1; }

bool CSafeString::IsShared() const { return GetHeader()->refs > 1; }

void CSafeString::Release() {
  darvo::text::ReleaseRecord(m_text);
  m_text = EmptyText();
}

void CSafeString::ReplaceWith(const char* first, int firstCount, const char* second, int secondCount) {
  const int length = firstCount + secondCount;
  char* text = NewRecord(length, length > 0 ? length + kSpare : 0);
  if (firstCount > 0) std::memcpy(text, first, static_cast<size_t>(firstCount));
  if (secondCount > 0) std::memcpy(text + firstCount, second, static_cast<size_t>(secondCount));
  Release();
  m_text = text;
}

CSafeString& CSafeString::operator=(const CSafeString& other) {
  if (other.m_text == m_text) return *this;
  Release();
  if (other.m_text != EmptyText()) {
    darvo::text::ShareRecord(other.m_text);
    m_text = other.m_text;
  }
  return *this;
}

void CSafeString::Empty() { Release(); }

int CSafeString::AssignOrEmpty(const CSafeString* other) {
  if (other) {
    *this = *other;
  } else {
    Empty();
  }
  return 1;
}

void CSafeString::TakeFrom(CSafeString* other) {
  if (other == this) return;
  if (!other) {
    Empty();
    return;
  }
  *this = *other;
  other->Empty();
}

int CSafeString::MakeUnique() {
  if (!IsShared()) return 1;
  ReplaceWith(m_text, GetLength(), nullptr, 0);
  return 1;
}

int CSafeString::GetLength() const { return GetHeader()->length; }

bool CSafeString::IsEmpty() const { return GetLength() == 0; }

int CSafeString::GetBufferSize() const { return GetLength() + 1; }

char CSafeString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return 0;
  return m_text[index];
}

char CSafeString::GetAtFromEnd(int index) const {
  if (index < 0 || index >= GetLength()) return 0;
  return m_text[GetLength() - 1 - index];
}

int CSafeString::CopyTo(char* buffer, int size) const {
  if (!buffer || size < 0) return 0;
  const int wanted = GetBufferSize();
  std::memcpy(buffer, m_text, static_cast<size_t>(wanted <= size ? wanted : size));
  return 1;
}

char* CSafeString::Duplicate() const {
  auto* copy = static_cast<char*>(std::malloc(static_cast<size_t>(GetBufferSize())));
  if (copy) std::memcpy(copy, m_text, static_cast<size_t>(GetBufferSize()));
  return copy;
}

int CSafeString::Mid(CSafeString& out, int start, int count) const {
  const int length = GetLength();
  start = Clip(start, 0, length);
  count = Clip(count, 0, length - start);
  return out.Assign(m_text + start, count);
}

int CSafeString::Mid(CSafeString& out, int start) const { return Mid(out, start, GetLength()); }

int CSafeString::Left(CSafeString& out, int count) const { return Mid(out, 0, count); }

int CSafeString::Right(CSafeString& out, int count) const {
  count = Clip(count, 0, GetLength());
  return out.Assign(m_text + GetLength() - count, count);
}

int CSafeString::Find(const char* sub) const {
  if (!sub) return 0;
  return static_cast<int>(darvo::mbcs::FindText(m_text, static_cast<size_t>(GetLength()), sub, std::strlen(sub)));
}

int CSafeString::FindOneOf(const char* set) const { return set ? FindOneOf(0, set) : 0; }

int CSafeString::FindOneOf(int start, const char* set) const {
  if (!set || start < 0) return 0;
  if (start >= GetLength()) return -1;
  const char* end = m_text + GetLength();
  for (const char* p = m_text + start; p < end;) {
    const size_t n = darvo::mbcs::CharSize(p, end);
    if (darvo::mbcs::IsOneOf(p, n, set)) return static_cast<int>(p - m_text);
    p += n;
  }
  return -1;
}

int CSafeString::FindChar(char ch) const {
  if (ch == '\0') return GetLength();
  const char* end = m_text + GetLength();
  for (const char* p = m_text; p < end;) {
    const size_t n = darvo::mbcs::CharSize(p, end);
    if (n == 1 && *p == ch) return static_cast<int>(p - m_text);
    p += n;
  }
  return -1;
}

int CSafeString::Compare(const char* text) const {
  if (!text) return IsEmpty() ? 0 : 1;
  return std::strcmp(m_text, text);
}

int CSafeString::CompareNoCase(const char* text) const {
  if (!text) return IsEmpty() ? 0 : 1;
  const auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  const auto* a = reinterpret_cast<const unsigned char*>(m_text);
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  for (;; ++a, ++b) {
    const int diff = fold(*a) - fold(*b);
    if (diff != 0 || *a == 0) return diff;
  }
}

int CSafeString::Assign(const char* text, int count) {
  if (!text || !*text || count <= 0) {
    Empty();
    return 1;
  }
  count = static_cast<int>(strnlen(text, static_cast<size_t>(count)));
  ReplaceWith(text, count, nullptr, 0);
  return 1;
}

int CSafeString::Assign(const char* text) { return Assign(text, TextLength(text)); }

int CSafeString::AssignLocked(const char* text, CRITICAL_SECTION* lock) {
  if (!lock) return Assign(text);
  // An exhausted heap leaves the assignment by an exception: the section is left then too.
  struct Section {
    CRITICAL_SECTION* lock;
    explicit Section(CRITICAL_SECTION* l) : lock(l) { EnterCriticalSection(lock); }
    ~Section() { LeaveCriticalSection(lock); }
  } section(lock);
  return Assign(text);
}

int CSafeString::Append(const char* text, int count) {
  if (!text || count <= 0) return 1;
  count = static_cast<int>(strnlen(text, static_cast<size_t>(count)));
  if (count == 0) return 1;
  const int length = GetLength();
  Header* header = GetHeader();
  if (m_text != EmptyText() && !IsShared() && header->capacity - length >= count) {
    std::memmove(m_text + length, text, static_cast<size_t>(count));
    header->length = length + count;
    m_text[header->length] = '\0';
    return 1;
  }
  ReplaceWith(m_text, length, text, count);
  return 1;
}

int CSafeString::Append(const char* text) { return text ? Append(text, TextLength(text)) : 1; }

int CSafeString::Append(const CSafeString& other) { return Append(other.m_text, other.GetLength()); }

int CSafeString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) return 0;
  if (!MakeUnique()) return 0;
  m_text[index] = ch;
  if (ch == '\0') {
    if (index == 0) {
      Empty();
    } else {
      GetHeader()->length = index;
    }
  }
  return 1;
}

int CSafeString::SetAtFromEnd(int index, char ch) {
  if (index < 0 || index >= GetLength()) return 0;
  return SetAt(GetLength() - 1 - index, ch);
}

int CSafeString::ReplaceChar(char oldChar, char newChar) {
  if (!MakeUnique()) return 0;
  for (int i = 0; i < GetLength(); ++i) {
    if (m_text[i] == oldChar) m_text[i] = newChar;
  }
  if (newChar == '\0') {
    const int length = TextLength(m_text);
    if (length == 0) {
      Empty();
    } else {
      GetHeader()->length = length;
    }
  }
  return 1;
}

int CSafeString::Replace(const char* oldText, const char* newText) {
  if (!oldText || !newText || !*oldText) return 0;
  const size_t oldLength = std::strlen(oldText);
  CSafeString result;
  int done = 0;
  for (;;) {
    const long found = darvo::mbcs::FindText(m_text + done, static_cast<size_t>(GetLength() - done), oldText, oldLength);
    if (found < 0) break;
    if (!result.Append(m_text + done, static_cast<int>(found)) || !result.Append(newText)) return 0;
    done += static_cast<int>(found) + static_cast<int>(oldLength);
  }
  if (!result.Append(m_text + done, GetLength() - done)) return 0;
  *this = result;
  return 1;
}

int CSafeString::TrimRight() {
  const char* end = m_text + GetLength();
  const char* keep = m_text;
  for (const char* p = m_text; p < end;) {
    const size_t n = darvo::mbcs::CharSize(p, end);
    if (!darvo::mbcs::IsSpace(p)) keep = p + n;
    p += n;
  }
  const int length = static_cast<int>(keep - m_text);
  if (length == GetLength()) return 1;
  if (length == 0) {
    Empty();
    return 1;
  }
  if (!MakeUnique()) return 0;
  GetHeader()->length = length;
  m_text[length] = '\0';
  return 1;
}

int CSafeString::TrimLeft() {
  int skip = 0;
  while (skip < GetLength() && darvo::mbcs::IsSpace(m_text + skip)) ++skip;
  if (skip == 0) return 1;
  if (skip == GetLength()) {
    Empty();
    return 1;
  }
  if (!MakeUnique()) return 0;
  const int length = GetLength() - skip;
  std::memmove(m_text, m_text + skip, static_cast<size_t>(length));
  GetHeader()->length = length;
  m_text[length] = '\0';
  return 1;
}

int CSafeString::MakeValidFileName() {
  if (IsEmpty()) return 1;
  if (!MakeUnique()) return 0;
  int kept = 0;
  for (int i = 0; i < GetLength(); ++i) {
    if (IsFileNameByte(static_cast<unsigned char>(m_text[i]))) m_text[kept++] = m_text[i];
  }
  if (kept == 0) {
    Empty();
    return 1;
  }
  GetHeader()->length = kept;
  m_text[kept] = '\0';
  return 1;
}

char* CSafeString::GetBuffer(int count) {
  if (count < 0) count = 0;
  if (m_text != EmptyText() && !IsShared() && GetHeader()->capacity >= count) return m_text;
  const int length = GetLength();
  // Even a request for no characters gets a record of its own: the shared
  // empty record is never handed out for writing.
  char* text = NewRecord(length, (count > length ? count : length) > 0 ? (count > length ? count : length) : 1);
  std::memcpy(text, m_text, static_cast<size_t>(length) + 1);
  Release();
  m_text = text;
  return m_text;
}

int CSafeString::ReleaseBuffer(int length) {
  if (m_text == EmptyText()) return length <= 0 ? 1 : 0;
  if (!MakeUnique()) return 0;
  Header* header = GetHeader();
  if (length < 0) length = static_cast<int>(strnlen(m_text, static_cast<size_t>(header->capacity)));
  if (length > header->capacity) return 0;
  if (length == 0) {
    Empty();
    return 1;
  }
  header->length = length;
  m_text[length] = '\0';
  return 1;
}
