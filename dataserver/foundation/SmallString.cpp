#include "dataserver/foundation/SmallString.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "dataserver/foundation/MultibyteText.h"
#include "dataserver/foundation/TextFormat.h"
#include "dataserver/foundation/TextRecord.h"
#include "platform/base/CrtPath.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/com/Bstr.h"
#include "platform/com/Utf16.h"
#include "platform/win/WinUser.h"

using darvo::text::EmptyText;
using darvo::text::HeaderOf;

namespace {

// Scratch buffers for formatting and loading grow by this many characters.
constexpr int kScratchStep = 10;
constexpr long long kScratchLimit = 2147483637;

int g_allocationsLeft = -1;  // test seam: -1 never fails

int TextLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }
int Clip(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c; }

// Case-insensitive comparison of n bytes; multibyte characters compare as they are.
int CompareFolded(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const int diff = Fold(static_cast<unsigned char>(a[i])) - Fold(static_cast<unsigned char>(b[i]));
    if (diff != 0 || a[i] == '\0') return diff;
  }
  return 0;
}

using ScratchBuffer = std::unique_ptr<char, decltype(&std::free)>;
ScratchBuffer NewScratch(size_t size) { return ScratchBuffer(static_cast<char*>(std::malloc(size)), &std::free); }

}  // namespace

void CSmallString::FailAllocationsAfter(int count) { g_allocationsLeft = count; }

char* CSmallString::AllocData(int size) {
  if (size <= 0) return EmptyText();
  if (g_allocationsLeft == 0) return nullptr;
  if (g_allocationsLeft > 0) --g_allocationsLeft;
  return darvo::text::AllocateRecord(size, size);
}

CSmallString::CSmallString() : m_text(EmptyText()) {}
CSmallString::CSmallString(const CSmallString& other) : m_text(EmptyText()) { Assign(other); }
CSmallString::~CSmallString() { Empty(); }

void CSmallString::Empty() {
  darvo::text::ReleaseRecord(m_text);
  m_text = EmptyText();
}

void CSmallString::Take(char* text) {
  darvo::text::ReleaseRecord(m_text);
  m_text = text;
}

bool CSmallString::IsShared() const { return HeaderOf(m_text)->refs >= 2; }
int CSmallString::GetLength() const { return HeaderOf(m_text)->length; }
int CSmallString::GetCapacity() const { return HeaderOf(m_text)->capacity; }

char CSmallString::GetAt(int index) const { return index < 0 || index >= GetLength() ? 0 : m_text[index]; }
char CSmallString::GetAtFromEnd(int index) const {
  return index < 0 || index >= GetLength() ? 0 : m_text[GetLength() - 1 - index];
}

int CSmallString::CopyBeforeWrite() {
  if (!IsShared()) return 1;
  char* text = AllocData(GetLength());
  if (!text) return 0;
  std::memcpy(text, m_text, static_cast<size_t>(GetLength()) + 1);
  Take(text);
  return 1;
}

int CSmallString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) return 0;
  if (!CopyBeforeWrite()) return 0;
  m_text[index] = ch;
  if (ch == '\0') HeaderOf(m_text)->length = index;
  return 1;
}

int CSmallString::SetAtFromEnd(int index, char ch) {
  if (index < 0 || index >= GetLength()) return 0;
  return SetAt(GetLength() - 1 - index, ch);
}

int CSmallString::Assign(const char* text, int count) {
  if (!text || !*text || count <= 0) {
    Empty();
    return 1;
  }
  count = static_cast<int>(strnlen(text, static_cast<size_t>(count)));
  char* record = AllocData(count);
  if (!record) return 0;
  std::memcpy(record, text, static_cast<size_t>(count));
  record[count] = '\0';
  Take(record);
  return 1;
}

int CSmallString::Assign(const char* text) { return Assign(text, TextLength(text)); }

CSmallString& CSmallString::Assign(const CSmallString& other) {
  if (other.m_text == m_text) return *this;
  Empty();
  if (other.m_text != EmptyText()) {
    darvo::text::ShareRecord(other.m_text);
    m_text = other.m_text;
  }
  return *this;
}

int CSmallString::AssignWide(const char16_t* wideText, int count) {
  if (!wideText || count <= 0) {
    Empty();
    return 1;
  }
  const std::string text = yrel::com::Utf16ToUtf8(std::u16string_view(wideText, static_cast<size_t>(count)));
  if (text.empty()) {
    Empty();
    return 1;
  }
  if (!AllocBuffer(static_cast<int>(text.size()))) return 0;
  std::memcpy(m_text, text.data(), text.size());
  return static_cast<int>(text.size());
}

int CSmallString::AssignWide(const char16_t* wideText) {
  return AssignWide(wideText, wideText ? static_cast<int>(std::char_traits<char16_t>::length(wideText)) : 0);
}

int CSmallString::GetDlgItemText(HWND dialog, int itemId) {
  Empty();
  HWND item = ::GetDlgItem(dialog, itemId);
  if (!item) return 0;
  const int length = ::GetWindowTextLength(item);
  if (length < 0) return 0;
  char* buffer = GetBuffer(length);
  if (!buffer) return 0;
  ::GetWindowText(item, buffer, length + 1);
  return ReleaseBuffer(length);
}

int CSmallString::Mid(CSmallString& out, int start, int count) const {
  const int length = GetLength();
  if (start < 0) start = 0;
  if (count < 0) count = 0;
  if (start > length) {
    start = length;
    count = 0;
  }
  if (count > length - start) count = length - start;
  return out.Assign(m_text + start, count);
}

int CSmallString::Mid(CSmallString& out, int start) const { return Mid(out, start, GetLength() - start); }
int CSmallString::Left(CSmallString& out, int count) const { return out.Assign(m_text, Clip(count, 0, GetLength())); }
int CSmallString::Right(CSmallString& out, int count) const {
  count = Clip(count, 0, GetLength());
  return out.Assign(m_text + GetLength() - count, count);
}

int CSmallString::SpanLength(const char* set) const {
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

int CSmallString::FindOneOf(const char* set) const {
  if (!set) return 0;
  const char* end = m_text + GetLength();
  for (const char* p = m_text; p < end;) {
    const size_t n = darvo::mbcs::CharSize(p, end);
    if (darvo::mbcs::IsOneOf(p, n, set)) return static_cast<int>(p - m_text);
    p += n;
  }
  return -1;
}

int CSmallString::Find(const char* sub) const {
  if (!sub || !*sub) return 0;  // the empty text is found at the start, in the empty string too
  return static_cast<int>(darvo::mbcs::FindText(m_text, static_cast<size_t>(GetLength()), sub, std::strlen(sub)));
}

int CSmallString::FindNoCase(const char* sub) const {
  if (!sub) return 0;
  const int subLength = TextLength(sub);
  const int length = GetLength();
  if (subLength > length) return -1;
  const char* end = m_text + length;
  for (const char* p = m_text; p - m_text <= length - subLength;) {
    if (CompareFolded(p, sub, static_cast<size_t>(subLength)) == 0) return static_cast<int>(p - m_text);
    p += darvo::mbcs::CharSize(p, end);
  }
  return -1;
}

int CSmallString::Compare(const char* text) const {
  if (!text) return GetLength() ? 1 : 0;
  return std::strcmp(m_text, text);
}

int CSmallString::CompareNoCase(const char* text) const {
  if (!text) return GetLength() ? 1 : 0;
  return CompareFolded(m_text, text, static_cast<size_t>(-1));
}

int CSmallString::AppendRaw(int count, const char* bytes) {
  if (count <= 0 || !bytes) return 1;
  const int length = GetLength();
  if (m_text != EmptyText() && !IsShared() && length + count <= GetCapacity()) {
    std::memmove(m_text + length, bytes, static_cast<size_t>(count));
    HeaderOf(m_text)->length = length + count;
    m_text[length + count] = '\0';
    return 1;
  }
  char* record = AllocData(length + count);
  if (!record) return 0;
  std::memcpy(record, m_text, static_cast<size_t>(length));
  std::memcpy(record + length, bytes, static_cast<size_t>(count));
  Take(record);
  return 1;
}

int CSmallString::Append(const char* text) { return text ? AppendRaw(TextLength(text), text) : 1; }
int CSmallString::Append(const char* text, int count) {
  if (!text || count <= 0) return 1;
  return AppendRaw(static_cast<int>(strnlen(text, static_cast<size_t>(count))), text);
}
int CSmallString::Append(const CSmallString& other) {
  // Appending a string to itself: keep the record alive while it is copied.
  const CSmallString keep(other);
  return AppendRaw(keep.GetLength(), keep.m_text);
}

int CSmallString::AppendResourceString(UINT id) {
  CSmallString text;
  return text.LoadString(id) && Append(text);
}

int CSmallString::Replace(const char* oldText, const char* newText) {
  if (!CopyBeforeWrite()) return 0;
  if (!oldText || !newText || !*oldText) return 0;
  const size_t oldLength = std::strlen(oldText);
  CSmallString result;
  int done = 0;
  for (;;) {
    const long found =
        darvo::mbcs::FindText(m_text + done, static_cast<size_t>(GetLength() - done), oldText, oldLength);
    if (found < 0) break;
    if (!result.Append(m_text + done, static_cast<int>(found)) || !result.Append(newText)) return 0;
    done += static_cast<int>(found) + static_cast<int>(oldLength);
  }
  if (!result.Append(m_text + done, GetLength() - done)) return 0;
  return Assign(result.m_text, result.GetLength());
}

int CSmallString::IsValidFileNameChar(signed char ch) {
  const int c = ch;
  return c == 33 || (c >= 35 && c <= 41) || c == 45 || (c >= 48 && c <= 57) || (c >= 64 && c <= 90) ||
         (c >= 94 && c <= 123) || c == 125 || c == 126;
}

int CSmallString::MakeValidFileName() {
  if (GetLength() == 0) return 1;
  if (!CopyBeforeWrite()) return 0;
  int kept = 0;
  for (int i = 0; i < GetLength(); ++i)
    if (IsValidFileNameChar(static_cast<signed char>(m_text[i]))) m_text[kept++] = m_text[i];
  HeaderOf(m_text)->length = kept;
  m_text[kept] = '\0';
  return 1;
}

int CSmallString::SplitPath(CSmallString* drive, CSmallString* dir, CSmallString* name, CSmallString* ext) const {
  const size_t size = static_cast<size_t>(GetLength()) + 5;
  ScratchBuffer d(nullptr, &std::free), p(nullptr, &std::free), n(nullptr, &std::free), e(nullptr, &std::free);
  if ((drive && !(d = NewScratch(size))) || (dir && !(p = NewScratch(size))) || (name && !(n = NewScratch(size))) ||
      (ext && !(e = NewScratch(size))))
    return 0;
  _splitpath(m_text, d.get(), p.get(), n.get(), e.get());
  const bool ok = (!drive || drive->Assign(d.get())) & (!dir || dir->Assign(p.get())) &
                  (!name || name->Assign(n.get())) & (!ext || ext->Assign(e.get()));
  return ok ? 1 : 0;
}

int CSmallString::MakePath(const char* drive, const char* dir, const char* name, const char* ext) {
  const int room = 5 + TextLength(drive) + TextLength(dir) + TextLength(name) + TextLength(ext);
  ScratchBuffer path = NewScratch(static_cast<size_t>(room) + 1);
  if (!path) return 0;
  char* out = path.get();
  if (drive && *drive) {
    *out++ = *drive;
    *out++ = ':';
  }
  if (dir && *dir) {
    const size_t n = std::strlen(dir);
    std::memcpy(out, dir, n);
    out += n;
    if (dir[n - 1] != '\\' && dir[n - 1] != '/') *out++ = '\\';
  }
  if (name) {
    const size_t n = std::strlen(name);
    std::memcpy(out, name, n);
    out += n;
  }
  if (ext && *ext) {
    if (*ext != '.') *out++ = '.';
    const size_t n = std::strlen(ext);
    std::memcpy(out, ext, n);
    out += n;
  }
  *out = '\0';
  const int length = static_cast<int>(out - path.get());
  // A shared record is copied at its length only, so it takes a record of
  // the full room as well.
  if ((GetCapacity() < room || IsShared()) && !AllocBuffer(room)) return 0;
  if (!CopyBeforeWrite()) return 0;
  std::memcpy(m_text, path.get(), static_cast<size_t>(length) + 1);
  HeaderOf(m_text)->length = length;
  return 1;
}

int CSmallString::FormatV(const char* format, va_list args) {
  if (!format) return 0;
  for (long long trial = kScratchStep; trial < kScratchLimit; trial += kScratchStep) {
    ScratchBuffer buffer = NewScratch(static_cast<size_t>(trial) + 1);
    if (!buffer) return 0;
    va_list copy;
    va_copy(copy, args);
    // The formatter answers -1 when the text and its NUL do not fit in trial + 1.
    const int written = darvo::VFormatBounded(buffer.get(), static_cast<size_t>(trial) + 1, format, copy);
    va_end(copy);
    if (written >= 0 && written < trial) return Assign(buffer.get(), written);
  }
  return 0;
}

int CSmallString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = FormatV(format, args);
  va_end(args);
  return result;
}

int CSmallString::AppendFormat(const char* format, ...) {
  CSmallString text;
  va_list args;
  va_start(args, format);
  const int formatted = text.FormatV(format, args);
  va_end(args);
  return formatted && Append(text);
}

int CSmallString::FormatResourceV(UINT id, va_list args) {
  CSmallString format;
  if (!format.LoadString(id)) return 0;
  return FormatV(format, args);
}

int CSmallString::FormatResource(UINT id, ...) {
  va_list args;
  va_start(args, id);
  const int result = FormatResourceV(id, args);
  va_end(args);
  return result;
}

int CSmallString::AppendFormatResource(UINT id, ...) {
  CSmallString text;
  va_list args;
  va_start(args, id);
  const int formatted = text.FormatResourceV(id, args);
  va_end(args);
  return formatted && Append(text);
}

int CSmallString::LoadString(UINT id) {
  HINSTANCE module = YREL_THIS_MODULE();
  for (long long room = kScratchStep; room < kScratchLimit; room += kScratchStep) {
    ScratchBuffer buffer = NewScratch(static_cast<size_t>(room) + 1);
    if (!buffer) return 0;
    const int loaded = ::LoadStringA(module, id, buffer.get(), static_cast<int>(room) + 1);
    if (loaded < 0) return 0;
    if (loaded < room) return Assign(buffer.get(), loaded);
  }
  return 0;
}

char16_t* CSmallString::AllocSysString() const {
  const std::u16string wide = yrel::com::Utf8ToUtf16(std::string_view(m_text, static_cast<size_t>(GetLength())));
  return ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

char* CSmallString::GetBuffer(int minimumCapacity) {
  if (m_text != EmptyText() && minimumCapacity <= GetCapacity() && !IsShared()) return m_text;
  const int length = GetLength();
  char* record = AllocData(minimumCapacity > length ? minimumCapacity : length);
  if (!record) return nullptr;
  std::memcpy(record, m_text, static_cast<size_t>(length) + 1);
  if (record != EmptyText()) HeaderOf(record)->length = length;
  Take(record);
  return m_text;
}

int CSmallString::ReleaseBuffer(int length) {
  if (!CopyBeforeWrite()) return 0;
  if (m_text == EmptyText()) return length <= 0 ? 1 : 0;
  if (length < 0) length = static_cast<int>(strnlen(m_text, static_cast<size_t>(GetCapacity())));
  if (length > GetCapacity()) length = GetCapacity();
  HeaderOf(m_text)->length = length;
  m_text[length] = '\0';
  return 1;
}

int CSmallString::AllocBuffer(int count) {
  if (!CopyBeforeWrite()) return 0;
  char* record = AllocData(count);
  if (!record) return 0;
  if (count > 0) std::memset(record, 0, static_cast<size_t>(count) + 1);
  Take(record);
  return 1;
}
