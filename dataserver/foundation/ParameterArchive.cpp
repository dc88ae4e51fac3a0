/*
 * Stores named values, strings, tables and nested blocks in one byte buffer and reads them back,
 * either as tagged binary items or as indented text lines. The Exchange calls serve both
 * directions: m_writing picks writing or reading and m_textForm the form, so one sequence of calls
 * describes a layout. Binary items are found by order alone, with m_position moving past an
 * accepted one; text items are looked up by name in the current block, whose first line m_position
 * marks. While writing, m_size is the capacity and m_position the data's length; StartReading
 * turns that length into m_size. BeginBlock and EndBlock must pair, because m_blocks holds what
 * the closing call needs.
 */
#include "dataserver/foundation/ParameterArchive.h"

#include "platform/win/GlobalMemory.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/FileMapping.h"
#include "platform/base/VirtualMemory.h"
#include "platform/base/WinPrintf.h"
#include "platform/com/OleDate.h"

namespace {

// Stands in a binary block header as the length until EndBlock fills in the real one, so reading
// refuses a block that was never closed. SetBlockDepth pushes the same value for levels that have
// no header.
constexpr DWORD kOpenBlock = 0xFFFFFFFFu;
// Factors are divided by on reading. Tables refuse a smaller one, while ExchangeDouble then takes
// the number undivided.
constexpr double kSmallestFactor = 1e-50;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
// A keyword must be followed by one of these, so that "Gain" matches "Gain=3" and "Gain = 3" but
// not "GainOffset = 3".
bool EndsKeyword(char c) { return c == '\0' || IsBlank(c) || IsLineBreak(c) || c == '='; }
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// Values are written on one line: CR and LF become backslash letters, and
// a backslash that stands before "r", "n" or another backslash is doubled,
// so every text reads back as it was written. Other backslashes stay single
// (texts written without such pairs read the same as before).
bool EscapeLineBreaks(const CSafeString& value, CSafeString& escaped) {
  const char* text = value;
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r') {
      out += "\\r";
    } else if (*p == '\n') {
      out += "\\n";
    } else if (*p == '\\' && (p[1] == 'r' || p[1] == 'n' || p[1] == '\\')) {
      out += "\\\\";
    } else {
      out += *p;
    }
  }
  return escaped.Assign(out.c_str(), static_cast<int>(out.size())) == 1;
}

// A pair is consumed whole, from left to right: of two backslashes and an "n" the backslashes give
// one backslash, and the "n" stays a letter instead of becoming a line break.
bool UnescapeLineBreaks(CSafeString& value) {
  const char* text = value;
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\\' && (p[1] == 'r' || p[1] == 'n' || p[1] == '\\')) {
      out += p[1] == 'r' ? '\r' : p[1] == 'n' ? '\n' : '\\';
      ++p;
    } else {
      out += *p;
    }
  }
  return value.Assign(out.c_str(), static_cast<int>(out.size())) == 1;
}

// A number as strtod reads it at p (blanks skipped), std::from_chars where
// that reads the same text: a digit first, or "-" and a digit, and no
// hexadecimal "x" behind; strtod for the rest ("+", "inf", hexadecimal) and
// for what is out of range. The text ends at last or at a NUL before it.
bool StartsDecimal(const char* p, const char* last) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return p < last && (digit(*p) || (*p == '-' && p + 1 < last && digit(p[1])));
}

// std::from_chars reads "0x10" as 0 and stops at the "x", where strtod reads 16; this test sends
// such text on to strtod.
bool EndsHexadecimal(const char* p, const char* last) { return p < last && (*p == 'x' || *p == 'X'); }

// Sets *end behind the number, or to p when there is none; the table reader recognizes a missing
// number by that.
double ReadDouble(const char* p, const char* last, const char** end) {
  if (StartsDecimal(p, last)) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(p, last, value);
    if (ec == std::errc() && !EndsHexadecimal(ptr, last)) {
      *end = ptr;
      return value;
    }
  }
  char* stop = nullptr;
  const double value = std::strtod(p, &stop);
  *end = stop;
  return value;
}

// Needs no hexadecimal test: strtol with base 10 also stops at the "x" of "0x10" and gives 0. A
// number out of range goes to strtol, which answers the nearest limit of long.
long ReadLong(const char* p, const char* last, const char** end) {
  if (StartsDecimal(p, last)) {
    long value = 0;
    const auto [ptr, ec] = std::from_chars(p, last, value);
    if (ec == std::errc()) {
      *end = ptr;
      return value;
    }
  }
  char* stop = nullptr;
  const long value = std::strtol(p, &stop, 10);
  *end = stop;
  return value;
}

}  // namespace

CParameterArchive::CParameterArchive() = default;

CParameterArchive::~CParameterArchive() { ReleaseBuffer(); }

// Frees the block the way it was obtained and leaves an in-place buffer to its caller. The members
// still describe the old block afterwards, so the caller must set m_buffer and the flags at once.
void CParameterArchive::FreeBlock() {
  if (m_large) {
    // MEM_RELEASE takes size 0 and gives back the whole reservation.
    VirtualFree(m_buffer, 0, MEM_RELEASE);
  } else if (!m_inPlace) {
    std::free(m_buffer);
  }
}

void CParameterArchive::ReleaseBuffer() {
  FreeBlock();
  m_buffer = nullptr;
  m_inPlace = false;
  m_large = false;
  // The index keys are views into the buffer just freed, so they must go with it.
  m_index.clear();
  m_indexStart = -1;
}

// Starts reading at the top, with no block open. It also turns an archive just written into one to
// be read, without copying it.
void CParameterArchive::StartReading() {
  if (m_writing) {
    // What was written becomes what is read.
    m_size = m_position;
    // A failed item may only have moved the position back, leaving its bytes behind the data; this
    // puts the NUL at the real end again.
    if (m_buffer) m_buffer[m_size] = 0;
  }
  m_writing = FALSE;
  m_position = 0;
  m_blockStart = 0;
  m_blocks.Free();
  // The index is recognized by its start position alone. Position 0 may have been indexed with
  // other contents, so the old index must be marked stale.
  m_indexStart = -1;
}

// Begins an empty archive. Releasing first also detaches an in-place buffer, so the caller's bytes
// are never written to. The form, text or binary, stays as set.
void CParameterArchive::StartWriting() {
  ReleaseBuffer();
  m_size = 0;
  m_allocated = 0;
  m_writing = TRUE;
  m_position = 0;
  m_blockStart = 0;
  m_blocks.Free();
}

// Takes a private copy to read from. After writing, call StartReading before this, not after: it
// would take the position, now 0, for the length written and leave the archive empty. Null bytes
// are accepted with length 0 only.
BOOL CParameterArchive::SetBuffer(const void* bytes, DWORD length) {
  if (!bytes && length > 0) return FALSE;
  // The copy is made before the old buffer is released, so a failure keeps the old contents and
  // bytes may even point into them. The extra byte holds a NUL that stops the text parsing
  // functions.
  auto* copy = static_cast<BYTE*>(std::malloc(static_cast<size_t>(length) + 1));
  if (!copy) return FALSE;
  if (length > 0) std::memcpy(copy, bytes, length);
  copy[length] = 0;
  ReleaseBuffer();
  m_buffer = copy;
  m_size = length;
  m_allocated = length;
  m_position = 0;
  m_blockStart = 0;
  m_indexStart = -1;
  return TRUE;
}

// Reads the caller's bytes without copying them: they stay the caller's and must outlive their use
// here. They must not lie in the buffer now held, which is released first. Null is refused even
// for length 0.
BOOL CParameterArchive::SetBufferInPlace(const void* bytes, DWORD length) {
  if (!bytes) return FALSE;
  ReleaseBuffer();
  // Reading never writes to the buffer; only writing (which starts afresh)
  // does.
  m_buffer = static_cast<BYTE*>(const_cast<void*>(bytes));
  m_inPlace = true;
  m_size = length;
  m_allocated = length;
  m_position = 0;
  m_blockStart = 0;
  return TRUE;
}

// The position is the written length only until StartReading sets it to 0, so ask before that. The
// pointer stays the archive's, and the next write may move the block. Null when nothing was
// written; *length is then left alone.
const BYTE* CParameterArchive::GetWrittenBytes(DWORD* length) const {
  if (m_position == 0 || !m_buffer) return nullptr;
  // Every write leaves a NUL behind the data: the text form's end.
  if (length) *length = m_position + (m_textForm ? 1 : 0);
  return m_buffer;
}

// Like GetWrittenBytes, but the caller owns the result and releases it with free.
BYTE* CParameterArchive::CopyBuffer(DWORD* length) const {
  if (m_position == 0 || !m_buffer) return nullptr;
  const DWORD bytes = m_position + (m_textForm ? 1 : 0);
  auto* copy = static_cast<BYTE*>(std::malloc(bytes));
  if (!copy) return nullptr;
  std::memcpy(copy, m_buffer, m_position);
  if (m_textForm) copy[m_position] = 0;
  if (length) *length = bytes;
  return copy;
}

BOOL CParameterArchive::SetBufferFromGlobal(HGLOBAL block) {
  if (!block) return FALSE;
  // GlobalSize may answer more than was asked for when the block was allocated, so the archive can
  // end in bytes that are no items.
  SIZE_T size = GlobalSize(block);
  const void* bytes = GlobalLock(block);
  if (!bytes && size) return FALSE;
  BOOL set = SetBuffer(bytes, static_cast<DWORD>(size));
  GlobalUnlock(block);
  return set;
}

// The caller owns the block returned. Null when nothing was written or memory runs out.
HGLOBAL CParameterArchive::CopyBufferToGlobal() const {
  if (m_position == 0 || !m_buffer) return nullptr;
  const DWORD bytes = m_position + (m_textForm ? 1 : 0);
  HGLOBAL block = GlobalAlloc(GHND, bytes);
  if (!block) return nullptr;
  auto* target = static_cast<BYTE*>(GlobalLock(block));
  if (!target) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(target, m_buffer, m_position);  // the text form's NUL is the zero fill
  GlobalUnlock(block);
  return block;
}

// Counts the text form's NUL: 10 bytes of text give 11. While writing, m_size is the capacity, so
// the answer is the data's size only once StartReading has run.
DWORD CParameterArchive::GetSize() const { return m_size + (m_textForm ? 1 : 0); }

// Call it with a null destination to learn the size, then with room for that many bytes. *length
// is only an output; it does not limit the copy.
BOOL CParameterArchive::GetData(void* destination, DWORD* length) const {
  const DWORD bytes = GetSize();
  if (length) *length = bytes;
  if (!destination) return TRUE;
  if (!m_buffer) return bytes == 0;
  std::memcpy(destination, m_buffer, bytes);
  return TRUE;
}

// ---- binary form ---------------------------------------------------------

// From this size on a block is taken in large pages where the system grants
// them: every fresh page of a big archive costs a fault, a large page one
// fault for 512 of them, which leaves the copy at each doubling the cheaper.
constexpr size_t kLargeBlockBytes = size_t{4} << 20;

// Moves the data to a block of at least allocate bytes plus one for the NUL; capacity is how much
// of the old block is in use. On failure the old block and its contents stay valid.
bool CParameterArchive::GrowBlock(DWORD allocate, DWORD capacity) {
  const size_t bytes = static_cast<size_t>(allocate) + 1;
  // 0 where the system has no large pages; the heap is used then.
  const size_t largePage = GetLargePageMinimum();
  if (largePage && bytes >= kLargeBlockBytes) {
    // VirtualAlloc takes large pages only in whole multiples. With pages of 2 MiB, allocate =
    // 5000000 needs 5000001 bytes, which rounds up to 6291456.
    const size_t rounded = (bytes + largePage - 1) / largePage * largePage;
    if (auto* block = static_cast<BYTE*>(VirtualAlloc(nullptr, rounded, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES,
                                                       PAGE_READWRITE))) {
      if (m_buffer) std::memcpy(block, m_buffer, static_cast<size_t>(capacity) + 1);
      FreeBlock();
      m_buffer = block;
      m_large = true;
      // The rounding gain becomes usable capacity, less the byte for the NUL: 6291455 in the
      // example above. The cap keeps the value within the limit Reserve works with.
      m_allocated = static_cast<DWORD>(std::min<size_t>(rounded - 1, 0xFFFFFF00u));
      return true;
    }
  }
  if (!m_large) {
    // With no buffer yet realloc acts as malloc. On failure it leaves the old block alone, so
    // m_buffer must not be overwritten before the test.
    auto* block = static_cast<BYTE*>(std::realloc(m_buffer, bytes));
    if (!block) return false;
    m_buffer = block;
  } else {
    // Large pages refused after they were granted: back to the heap.
    auto* block = static_cast<BYTE*>(std::malloc(bytes));
    if (!block) return false;
    std::memcpy(block, m_buffer, static_cast<size_t>(capacity) + 1);
    FreeBlock();
    m_buffer = block;
    m_large = false;
  }
  m_allocated = allocate;
  return true;
}

// Makes room for extra bytes behind the position without moving it. Any pointer into the buffer
// may be invalid afterwards.
BOOL CParameterArchive::Reserve(DWORD extra) {
  // Summed in 64 bits: in a DWORD a position near 4 GiB plus extra would wrap to a small number
  // and pass the test.
  const unsigned long long needed = static_cast<unsigned long long>(m_position) + extra;
  if (needed > 0xFFFFFF00ull) return FALSE;
  // Without a buffer even a request for 0 bytes goes on, because Write stores its NUL in any case.
  if (needed <= m_size && m_buffer) return TRUE;
  const DWORD grown = static_cast<DWORD>((needed + kGrowthStep - 1) / kGrowthStep * kGrowthStep);
  // The capacity grows in steps; the block under it at least doubles, so that
  // writing a large archive copies it a few times, not once per step. One
  // byte more keeps room for the text form's NUL.
  const DWORD capacity = m_buffer ? m_size : 0;
  if (!m_buffer || grown > m_allocated) {
    const unsigned long long doubled = 2ull * m_allocated;
    // With 8 MiB allocated and a capacity just above that needed, 16 MiB are asked for. Near the
    // upper limit the doubling is cut off there.
    const DWORD allocate = static_cast<DWORD>(std::min<unsigned long long>(std::max<unsigned long long>(grown, doubled), 0xFFFFFF00ull));
    if (!GrowBlock(allocate, capacity)) return FALSE;
  }
  // Bytes of the capacity past the data (and the one behind it) read as 0;
  // the block's rest is left untouched until the capacity reaches it.
  std::memset(m_buffer + capacity, 0, static_cast<size_t>(grown - capacity) + 1);
  m_size = grown;
  return TRUE;
}

// Appends raw bytes. The NUL behind them is not counted in the position, so the next write
// replaces it. On failure the position stays where it was.
BOOL CParameterArchive::Write(const void* bytes, DWORD count) {
  if (!Reserve(count)) return FALSE;
  if (count > 0) std::memcpy(m_buffer + m_position, bytes, count);
  m_position += count;
  m_buffer[m_position] = 0;
  return TRUE;
}

// Copies words without moving the position. memcpy is needed because items are not aligned: a
// string of odd size shifts whatever follows it.
BOOL CParameterArchive::ReadWords(DWORD offset, DWORD* words, int count) const {
  const unsigned long long end = static_cast<unsigned long long>(offset) + 4ull * static_cast<unsigned>(count);
  if (!m_buffer || end > m_size) return FALSE;
  std::memcpy(words, m_buffer + offset, 4u * static_cast<unsigned>(count));
  return TRUE;
}

// Checks the two words in front of an item, tag and payload size, and reports where the payload
// starts. The position stays, so a refused item can still be read as another kind.
BOOL CParameterArchive::ReadItemHeader(DWORD tag, DWORD* size, DWORD* payload) const {
  DWORD header[2];
  if (!ReadWords(m_position, header, 2) || header[0] != tag) return FALSE;
  const DWORD start = m_position + 8;
  // ReadWords has shown that start is within m_size, so the subtraction cannot wrap; adding a
  // damaged size to start could.
  if (header[1] > m_size - start) return FALSE;
  *size = header[1];
  *payload = start;
  return TRUE;
}

// A binary item is tag, size and payload: a LONG takes 4 + 4 + 4 = 12 bytes, a double 16. Reading
// demands the same tag and exactly the same size, and otherwise leaves value and position alone.
BOOL CParameterArchive::ExchangeBinaryItem(DWORD tag, void* bytes, DWORD size) {
  if (m_writing) {
    // Header and payload in one step: most items are one number.
    if (size > 0xFFFFFF00u - 8 || !Reserve(8 + size)) return FALSE;
    const DWORD header[2] = {tag, size};
    std::memcpy(m_buffer + m_position, header, 8);
    if (size) std::memcpy(m_buffer + m_position + 8, bytes, size);
    m_position += 8 + size;
    m_buffer[m_position] = 0;
    return TRUE;
  }
  DWORD found = 0, payload = 0;
  if (!ReadItemHeader(tag, &found, &payload) || found != size) return FALSE;
  if (size) std::memcpy(bytes, m_buffer + payload, size);
  m_position = payload + size;
  return TRUE;
}

// The calls without a name work in the binary form only, since a text line could not be found
// again without one.
BOOL CParameterArchive::ExchangeBinaryLong(LONG& value) {
  if (m_textForm) return FALSE;
  return ExchangeBinaryItem(kTagLong, &value, 4);
}

// Uses the tag of a LONG, so a value written by either call can be read by the other.
BOOL CParameterArchive::ExchangeBinaryInt(int& value) {
  if (m_textForm) return FALSE;
  return ExchangeBinaryItem(kTagLong, &value, 4);
}

BOOL CParameterArchive::ExchangeBinaryDouble(double& value) {
  if (m_textForm) return FALSE;
  return ExchangeBinaryItem(kTagDouble, &value, 8);
}

// The stored size includes the terminating NUL: "abc" has size 4 and takes 12 bytes with its
// header. An empty string thus has size 1, and size 0 is refused.
BOOL CParameterArchive::ExchangeBinaryString(CSafeString& value) {
  if (m_textForm) return FALSE;
  if (m_writing) {
    const DWORD mark = m_position;
    const DWORD size = static_cast<DWORD>(value.GetLength()) + 1;
    if (WriteWord(kTagString) && WriteWord(size) && Write(static_cast<const char*>(value), size)) return TRUE;
    // Drops the words already written, so that a failure leaves no half item in front of the next
    // one.
    m_position = mark;
    return FALSE;
  }
  DWORD size = 0, payload = 0;
  if (!ReadItemHeader(kTagString, &size, &payload) || size < 1) return FALSE;
  // Read into a temporary first, so that value keeps its old text when memory runs out.
  CSafeString read;
  if (!read.Assign(reinterpret_cast<const char*>(m_buffer + payload), static_cast<int>(size - 1))) return FALSE;
  value = read;
  m_position = payload + size;
  return TRUE;
}

// The reader must know the count beforehand; an item of another size is refused.
// ExchangeBinaryBlob reads the same items with a size taken from the archive.
BOOL CParameterArchive::ExchangeBinaryBytes(void* bytes, DWORD count) {
  if (m_textForm || (!bytes && count > 0)) return FALSE;
  return ExchangeBinaryItem(kTagBytes, bytes, count);
}

// Reading replaces *block, which must be null or come from malloc, and the caller later releases
// the new one with free. The old block is freed only once the new one is filled, so a failure
// changes nothing.
BOOL CParameterArchive::ExchangeBinaryBlob(void** block, DWORD* count) {
  if (m_textForm || !block || !count) return FALSE;
  if (m_writing) {
    if (!*block && *count > 0) return FALSE;
    return ExchangeBinaryItem(kTagBytes, *block, *count);
  }
  DWORD size = 0, payload = 0;
  if (!ReadItemHeader(kTagBytes, &size, &payload) || size > kMaxBlob) return FALSE;
  // At least one byte, so that an empty item still gives a non-null block.
  void* read = std::malloc(size > 0 ? size : 1);
  if (!read) return FALSE;
  std::memcpy(read, m_buffer + payload, size);
  std::free(*block);
  *block = read;
  *count = size;
  m_position = payload + size;
  return TRUE;
}

// ---- text form -----------------------------------------------------------

bool CParameterArchive::IsReserved(const char* name) { return name && std::strcmp(name, "Reserved") == 0; }

// The line is complete before Write sees it, so a failure leaves no part of it in the archive.
BOOL CParameterArchive::WriteLine(const char* format, ...) {
  CSafeString line;
  va_list args;
  va_start(args, format);
  const int formatted = line.FormatV(format, args);
  va_end(args);
  if (!formatted) return FALSE;
  CSafeString indented;
  // One tab for each open block. BeginBlock pushes after its line and EndBlock pops before its
  // own, so BEGIN and END line up and the items between them stand one tab deeper.
  if (!indented.AppendFill('\t', m_blocks.GetSize()) || !indented.Append(line)) return FALSE;
  return Write(static_cast<const char*>(indented), static_cast<DWORD>(indented.GetLength()));
}

// The start of the line after the one at offset, or m_size when there is none. CR LF and LF CR
// count as one break, two equal characters as two: in "A", CR LF, CR LF, "B" the lines start at 0,
// 3 and 5.
DWORD CParameterArchive::NextLine(DWORD offset) const {
  if (!m_buffer || offset >= m_size) return m_size;
  const char* text = reinterpret_cast<const char*>(m_buffer);
  const char* end = text + m_size;
  // Library searches for CR and LF in short windows (the long tables' rows
  // make this the text reader's inner loop; a window keeps files with one
  // kind of line break from being searched to their end for the other).
  constexpr size_t kWindow = 128;
  for (const char* from = text + offset; from < end; from += kWindow) {
    const size_t span = std::min(kWindow, static_cast<size_t>(end - from));
    const char* stop = static_cast<const char*>(std::memchr(from, '\r', span));
    // Looks for LF only in front of a CR already found, so whichever comes first ends the line.
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', stop ? static_cast<size_t>(stop - from) : span));
    if (lf) stop = lf;
    if (!stop) continue;
    const DWORD i = static_cast<DWORD>(stop - text);
    const char other = *stop == '\r' ? '\n' : '\r';
    return (i + 1 < m_size && text[i + 1] == other) ? i + 2 : i + 1;
  }
  return m_size;
}

// Skips the indentation and compares with case. *after becomes the offset just behind the keyword
// and is left alone when the line does not match.
bool CParameterArchive::LineStartsWith(DWORD line, const char* keyword, DWORD* after) const {
  const char* text = reinterpret_cast<const char*>(m_buffer);
  DWORD i = line;
  while (i < m_size && IsBlank(text[i])) ++i;
  const size_t length = std::strlen(keyword);
  if (length == 0 || i + length > m_size || std::memcmp(text + i, keyword, length) != 0) return false;
  if (!EndsKeyword(text[i + length])) return false;
  if (after) *after = static_cast<DWORD>(i + length);
  return true;
}

// Searches the lines of one block, from the given offset to the block's END. With nested set,
// inner blocks are stepped over by counting depth; otherwise a BEGIN that is not the keyword ends
// the search.
long CParameterArchive::FindLine(DWORD from, const char* keyword, bool nested) const {
  int depth = 0;
  for (DWORD line = from; line < m_size; line = NextLine(line)) {
    // Tested before BEGIN and END are counted, so that these can be searched for themselves.
    // Looking for END past an inner block, the inner END is met at depth 1 and only lowers the
    // depth; the next one, at depth 0, is the answer.
    if (depth == 0 && LineStartsWith(line, keyword, nullptr)) return static_cast<long>(line);
    if (LineStartsWith(line, "BEGIN", nullptr)) {
      if (!nested) return -1;
      ++depth;
    } else if (LineStartsWith(line, "END", nullptr)) {
      if (depth == 0) return -1;
      --depth;
    }
  }
  return -1;
}

// Answers the offset of the first line of the current block that starts with name, or -1. Although
// const, it fills the shared index, so two threads must not look up at the same time.
long CParameterArchive::FindItemLine(const char* name) const {
  // Names that hold a word end, or that start with no letter (as the
  // numbers of table rows do, which the index leaves out), are looked up by
  // a scan.
  if (!IsNameStart(*name)) return FindLine(m_position, name, true);
  for (const char* p = name; *p; ++p) {
    if (EndsKeyword(*p)) return FindLine(m_position, name, true);
  }
  // Reading text items does not move the position, but entering or leaving a block does. A
  // different position therefore means another block, and the index starts over.
  if (m_indexStart != static_cast<long>(m_position)) {
    m_index.clear();
    m_indexStart = static_cast<long>(m_position);
    m_indexNext = m_position;
    m_indexDepth = 0;
    m_indexDone = false;
  }
  const std::string_view wanted(name);
  if (const auto found = m_index.find(wanted); found != m_index.end()) return static_cast<long>(found->second);
  // The index grows as far as the lookups need: items are mostly asked for
  // in written order, so the block is scanned once, and only up to its last
  // item asked for.
  const char* text = reinterpret_cast<const char*>(m_buffer);
  while (!m_indexDone && m_indexNext < m_size) {
    const DWORD line = m_indexNext;
    m_indexNext = NextLine(line);
    DWORD start = line;
    while (start < m_size && IsBlank(text[start])) ++start;
    const char first = start < m_size ? text[start] : '\0';
    if (first == 'B' && LineStartsWith(line, "BEGIN", nullptr)) {
      ++m_indexDepth;
      continue;
    }
    if (first == 'E' && LineStartsWith(line, "END", nullptr)) {
      // An END at depth 0 closes the block being indexed; names behind it belong to the enclosing
      // block and must not be found.
      if (m_indexDepth-- == 0) m_indexDone = true;
      continue;
    }
    if (m_indexDepth != 0 || !IsNameStart(first)) continue;
    DWORD end = start;
    while (end < m_size && !EndsKeyword(text[end])) ++end;
    // emplace keeps the first line of a repeated name, the same one a scan with FindLine would
    // find.
    const auto added = m_index.emplace(std::string_view(text + start, end - start), line);
    if (added.second && added.first->first == wanted) return static_cast<long>(line);
  }
  return -1;
}

// Gives the rest of the item's line behind the "=", which may be missing. "Gain = 2.5 V" gives "
// 2.5 V": the leading blank stays, and the callers skip or trim it.
bool CParameterArchive::FindValue(const char* name, CSafeString& value) const {
  if (!m_buffer || !name || !*name) return false;
  const long line = FindItemLine(name);
  if (line < 0) return false;
  DWORD at = 0;
  LineStartsWith(static_cast<DWORD>(line), name, &at);
  const char* text = reinterpret_cast<const char*>(m_buffer);
  while (at < m_size && IsBlank(text[at])) ++at;
  if (at < m_size && text[at] == '=') ++at;
  DWORD end = at;
  while (end < m_size && !IsLineBreak(text[end]) && text[end] != '\0') ++end;
  return value.Assign(text + at, static_cast<int>(end - at)) == 1;
}

// Opens a block and pushes what EndBlock will need. That differs by mode: the header's offset when
// writing binary, the block's end when reading binary, and the enclosing block's position when
// reading text. When writing text only the number of entries matters.
BOOL CParameterArchive::BeginBlock(const char* name, LONG& version) {
  if (m_writing) {
    if (m_textForm) {
      // The version is written in hexadecimal, so 31 becomes "1f". With a null name the reader
      // finds the block but leaves version as it was.
      const BOOL ok = name ? WriteLine("BEGIN %s %x\r\n", name, static_cast<unsigned>(version))
                           : WriteLine("BEGIN %x\r\n", static_cast<unsigned>(version));
      return ok && m_blocks.Add(m_position);
    }
    const DWORD header = m_position;
    // The header has 16 bytes: tag, the size 8 of the two words that follow, version and length.
    // The length is not known yet, so kOpenBlock holds its place. The name is not stored in this
    // form.
    if (!WriteWord(kTagBlock) || !WriteWord(8) || !WriteWord(static_cast<DWORD>(version)) || !WriteWord(kOpenBlock) ||
        !m_blocks.Add(header)) {
      m_position = header;
      return FALSE;
    }
    return TRUE;
  }
  if (m_textForm) {
    if (!m_buffer) return FALSE;
    // Unread sibling items may stand between the last block and this one;
    // a block that ends first means there is no further block here.
    const long line = FindLine(m_blockStart, "BEGIN", false);
    if (line < 0) return FALSE;
    DWORD after = 0;
    LineStartsWith(static_cast<DWORD>(line), "BEGIN", &after);
    const DWORD lineEnd = NextLine(static_cast<DWORD>(line));
    if (name) {
      CSafeString rest;
      rest.Assign(reinterpret_cast<const char*>(m_buffer) + after, static_cast<int>(lineEnd - after));
      const int at = rest.Find(name);
      // Nothing has changed so far, so after a refused name the caller can ask for the same block
      // under another one.
      if (at < 0) return FALSE;
      unsigned read = 0;
      if (std::sscanf(static_cast<const char*>(rest) + at + std::strlen(name), "%x", &read) != 1) return FALSE;
      version = static_cast<LONG>(read);
    }
    // EndBlock goes back to this position, so items of the enclosing block can be read after the
    // inner block even when they stand in front of it.
    if (!m_blocks.Add(m_position)) return FALSE;
    m_position = lineEnd;
    m_blockStart = lineEnd;
    return TRUE;
  }
  DWORD header[4];
  if (!ReadWords(m_position, header, 4) || header[0] != kTagBlock || header[1] != 8 || header[3] == kOpenBlock) {
    return FALSE;
  }
  const unsigned long long end = static_cast<unsigned long long>(m_position) + header[3];
  // The length counts the 16 header bytes, so a smaller one is damaged. An empty block at offset
  // 100 has length 16 and ends at 116. Whether the end lies within the data is tested in EndBlock.
  if (header[3] < 16 || end > 0xFFFFFFFFull || !m_blocks.Add(static_cast<DWORD>(end))) return FALSE;
  version = static_cast<LONG>(header[2]);
  m_position += 16;
  return TRUE;
}

BOOL CParameterArchive::EndBlock() {
  if (m_blocks.GetSize() == 0) return FALSE;
  if (m_writing) {
    // Popped before the END line is written, so that WriteLine indents it like its BEGIN; when
    // that fails the entry goes back and the block stays open.
    const DWORD header = m_blocks.Pop();
    if (m_textForm) {
      if (WriteLine("END\r\n")) return TRUE;
      m_blocks.Add(header);
      return FALSE;
    }
    // An entry pushed by SetBlockDepth has no start item to complete.
    if (header == kOpenBlock || header + 16 > m_position) return FALSE;
    // Measured from the header's tag and stored in its fourth word: a block with a single LONG has
    // 16 + 12 = 28 bytes.
    const DWORD length = m_position - header;
    std::memcpy(m_buffer + header + 12, &length, 4);
    return TRUE;
  }
  if (m_textForm) {
    // Starts behind the last inner block read, or behind the block's own BEGIN, and steps over
    // inner blocks that were never opened.
    const long line = FindLine(m_blockStart, "END", true);
    if (line < 0) return FALSE;
    const DWORD next = NextLine(static_cast<DWORD>(line));
    // Behind the last line of the text the search for blocks starts at the top again.
    m_blockStart = next >= m_size ? 0 : next;
    m_position = m_blocks.Pop();
    return TRUE;
  }
  const DWORD end = m_blocks.Pop();
  if (end > m_size) return FALSE;
  // Jumps to the stored end, so items at the end of the block that the caller did not read are
  // skipped.
  m_position = end;
  return TRUE;
}

// ---- items of both forms -------------------------------------------------

BOOL CParameterArchive::ExchangeLong(const char* name, LONG& value) {
  // The binary form ignores the name: items must be read in the order they were written.
  if (!m_textForm) return ExchangeBinaryItem(kTagLong, &value, 4);
  // A name of "Reserved" takes no line in the text form and leaves the value alone, while the
  // binary form keeps the item, so its layout does not change.
  if (IsReserved(name)) return TRUE;
  if (m_writing) return WriteLine("%s = %d\r\n", name, static_cast<int>(value));
  CSafeString text;
  int read = 0;
  if (!FindValue(name, text) || std::sscanf(text, "%d", &read) != 1) return FALSE;
  value = read;
  return TRUE;
}

BOOL CParameterArchive::ExchangeULong(const char* name, ULONG& value) {
  if (!m_textForm) return ExchangeBinaryItem(kTagLong, &value, 4);
  if (IsReserved(name)) return TRUE;
  if (m_writing) return WriteLine("%s = %u\r\n", name, static_cast<unsigned>(value));
  CSafeString text;
  unsigned read = 0;
  // Unlike ExchangeLong, a missing or unreadable number is no failure here: value keeps what the
  // caller put in, which serves as the default.
  if (FindValue(name, text) && std::sscanf(text, "%u", &read) == 1) value = read;
  return TRUE;
}

BOOL CParameterArchive::ExchangeDouble(const char* name, double& value, int decimals, double factor,
                                       const char* unit) {
  // The binary form keeps the full value; decimals, factor and unit shape the text only.
  if (!m_textForm) return ExchangeBinaryItem(kTagDouble, &value, 8);
  if (IsReserved(name)) return TRUE;
  if (m_writing) {
    // The text holds the scaled value: 6.33e-7 with factor 1e9, one decimal and unit "nm" is
    // written as "633.0 nm". Digits beyond decimals are lost.
    return unit ? WriteLine("%s = %.*f %s\r\n", name, decimals, value * factor, unit)
                : WriteLine("%s = %.*f\r\n", name, decimals, value * factor);
  }
  CSafeString text;
  double read = 0.0;
  // Stops behind the number, so the unit is neither needed nor checked: "633.0 nm" gives 633.0,
  // which the factor then turns back into 6.33e-7.
  if (!FindValue(name, text) || std::sscanf(text, "%lf", &read) != 1) return FALSE;
  value = std::fabs(factor) > kSmallestFactor ? read / factor : read;
  return TRUE;
}

BOOL CParameterArchive::ExchangeString(const char* name, CSafeString& value) {
  if (!m_textForm) return ExchangeBinaryString(value);
  if (IsReserved(name)) return TRUE;
  if (m_writing) {
    CSafeString escaped;
    return EscapeLineBreaks(value, escaped) && WriteLine("%s = %s\r\n", name, static_cast<const char*>(escaped));
  }
  CSafeString text;
  // A missing string reads as empty and counts as success, where a missing LONG or double fails.
  if (!FindValue(name, text)) {
    value.Empty();
    return TRUE;
  }
  // Trimming must come before unescaping: line breaks at the ends are still backslash letters then
  // and cannot be trimmed away.
  if (!text.TrimRight() || !text.TrimLeft() || !UnescapeLineBreaks(text)) return FALSE;
  value = text;
  return TRUE;
}

// Each column is passed as a double*, an int precision and a double factor, in that order. The
// compiler does not convert variable arguments, so the factor must be written 1.0, not 1.
BOOL CParameterArchive::ExchangeTable(const char* name, int columns, int rows, ...) {
  // Tested before the conversion to size_t, which would turn a negative count into a huge one.
  if (columns < 0 || rows < 0) return FALSE;
  std::vector<Column> table(static_cast<size_t>(columns));
  va_list args;
  va_start(args, rows);
  for (auto& column : table) {
    column.values = va_arg(args, double*);
    column.precision = va_arg(args, int);
    column.factor = va_arg(args, double);
  }
  va_end(args);
  return ExchangeColumns(name, columns, rows, table.data(), false);
}

BOOL CParameterArchive::ExchangeLongTable(const char* name, int columns, int rows, ...) {
  if (columns < 0 || rows < 0) return FALSE;
  std::vector<Column> table(static_cast<size_t>(columns));
  va_list args;
  va_start(args, rows);
  for (auto& column : table) {
    // The pointer only travels as a double*; the flag passed to ExchangeColumns makes it treat the
    // column as LONG values again.
    column.values = reinterpret_cast<double*>(va_arg(args, LONG*));
    column.precision = 0;
    column.factor = 1.0;
  }
  va_end(args);
  return ExchangeColumns(name, columns, rows, table.data(), true);
}

// The binary form stores whole columns one after another, unscaled; the text form writes a line
// per row with scaled numbers. Reading takes a table only when its rows and columns are exactly
// those asked for.
BOOL CParameterArchive::ExchangeColumns(const char* name, int columns, int rows, Column* table, bool longs) {
  const DWORD width = longs ? 4 : 8;
  for (int c = 0; c < columns; ++c) {
    const Column& column = table[c];
    if (rows > 0 && !column.values) return FALSE;
    if (!longs && std::fabs(column.factor) < kSmallestFactor) return FALSE;
  }
  if (m_textForm && IsReserved(name)) return TRUE;

  if (!m_textForm) {
    // A 12-byte header of tag, rows and columns, then the values: 3 rows of 2 double columns take
    // 12 + 8 * 3 * 2 = 60 bytes. There is no size word as in other items.
    const unsigned long long bytes =
        12ull + static_cast<unsigned long long>(width) * static_cast<unsigned>(rows) * static_cast<unsigned>(columns);
    if (bytes > 0xFFFFFF00ull) return FALSE;
    const DWORD tag = longs ? kTagLongTable : kTagTable;
    if (m_writing) {
      const DWORD mark = m_position;
      bool ok = WriteWord(tag) && WriteWord(static_cast<DWORD>(rows)) && WriteWord(static_cast<DWORD>(columns));
      for (int c = 0; ok && c < columns; ++c) {
        ok = Write(table[c].values, width * static_cast<DWORD>(rows));
      }
      if (!ok) m_position = mark;
      return ok ? TRUE : FALSE;
    }
    DWORD header[3];
    if (!ReadWords(m_position, header, 3) || header[0] != tag || header[1] != static_cast<DWORD>(rows) ||
        header[2] != static_cast<DWORD>(columns) || m_position + bytes > m_size) {
      return FALSE;
    }
    const BYTE* values = m_buffer + m_position + 12;
    for (int c = 0; c < columns; ++c) {
      if (rows > 0) std::memcpy(table[c].values, values, static_cast<size_t>(width) * static_cast<size_t>(rows));
      values += static_cast<size_t>(width) * static_cast<size_t>(rows);
    }
    m_position += static_cast<DWORD>(bytes);
    return TRUE;
  }

  if (m_writing) {
    const DWORD mark = m_position;
    bool ok = WriteLine("%s = %d %d\r\n", name, rows, columns);
    // Rows are built in one buffer. The numbers come from std::to_chars,
    // whose fixed-point and general texts are printf's (C locale) without
    // its big-number arithmetic (a cut mark of -1e150 has 151 digits);
    // general texts then take the Windows rules' three-digit exponent.
    std::string line, general;
    char number[512];
    // A number and its " \t" fit in 512 characters, as before.
    char* const numberEnd = number + sizeof number - 3;
    for (int r = 0; ok && r < rows; ++r) {
      line.assign(static_cast<size_t>(m_blocks.GetSize()), '\t');
      for (int c = 0; ok && c < columns; ++c) {
        const Column& column = table[c];
        std::to_chars_result printed{};
        if (longs) {
          printed = std::to_chars(number, numberEnd, static_cast<long>(reinterpret_cast<const LONG*>(column.values)[r]));
        } else if (column.precision >= 0) {
          printed = std::to_chars(number, numberEnd, column.values[r] * column.factor, std::chars_format::fixed,
                                  column.precision);
        } else {
          // A negative precision asks for significant digits instead of decimals: 0.0000125 with
          // -3 gives "1.25e-05", which is then widened to "1.25e-005".
          const double value = column.values[r] * column.factor;
          printed = std::to_chars(number, number + sizeof number, value, std::chars_format::general, -column.precision);
          if (printed.ec == std::errc()) {
            general.assign(number, printed.ptr);
            yrel::platform::WidenExponent(general);
          } else {
            CSafeString formatted;
            ok = formatted.Format("%.*g", -column.precision, value) != 0;
            general.assign(static_cast<const char*>(formatted), static_cast<size_t>(formatted.GetLength()));
          }
          line += general;
          line += " \t";
          continue;
        }
        // A number too long for the buffer fails the whole table instead of being cut short.
        if (printed.ec != std::errc()) {
          ok = false;
          break;
        }
        line.append(number, printed.ptr);
        line += " \t";
      }
      line += "\r\n";
      ok = ok && Write(line.data(), static_cast<DWORD>(line.size()));
    }
    if (!ok) {
      // Takes back the header line and the rows already written, and ends the text there again.
      m_position = mark;
      if (m_buffer) m_buffer[m_position] = 0;
    }
    return ok ? TRUE : FALSE;
  }
  CSafeString header;
  int readRows = -1, readColumns = -1;
  if (!FindValue(name, header) || std::sscanf(header, "%d %d", &readRows, &readColumns) != 2 || readRows != rows ||
      readColumns != columns) {
    return FALSE;
  }
  // The row lines follow the header line.
  const long headerLine = FindItemLine(name);
  // Values are collected here first, so a damaged row leaves the caller's columns untouched.
  std::vector<double> read(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  DWORD line = NextLine(static_cast<DWORD>(headerLine));
  const char* text = reinterpret_cast<const char*>(m_buffer);
  const char* last = text + m_size;
  for (int r = 0; r < rows; ++r) {
    if (line >= m_size) return FALSE;
    const char* p = text + line;
    for (int c = 0; c < columns; ++c) {
      while (IsBlank(*p)) ++p;
      // The number functions would skip a line break as white space, and a short row would
      // silently take its missing numbers from the next one.
      if (IsLineBreak(*p) || *p == '\0') return FALSE;
      const char* end = nullptr;
      // LONG values pass through a double, which holds any 32-bit integer exactly.
      const double v = longs ? static_cast<double>(ReadLong(p, last, &end)) : ReadDouble(p, last, &end) / table[c].factor;
      if (end == p) return FALSE;
      // Stored column by column, so each can be copied in one piece below: row 1 of column 2 in a
      // table of 3 rows goes to 2 * 3 + 1 = 7.
      read[static_cast<size_t>(c) * static_cast<size_t>(rows) + static_cast<size_t>(r)] = v;
      p = end;
    }
    line = NextLine(line);
  }
  for (int c = 0; c < columns; ++c) {
    const double* column = read.data() + static_cast<size_t>(c) * static_cast<size_t>(rows);
    if (longs) {
      LONG* values = reinterpret_cast<LONG*>(table[c].values);
      for (int r = 0; r < rows; ++r) values[r] = static_cast<LONG>(column[r]);
    } else if (rows > 0) {
      std::memcpy(table[c].values, column, sizeof(double) * static_cast<size_t>(rows));
    }
  }
  return TRUE;
}

BOOL CParameterArchive::ExchangeDateTime(const char* name, double& date) {
  if (!m_textForm) return ExchangeBinaryItem(kTagDouble, &date, 8);
  if (IsReserved(name)) return TRUE;
  if (m_writing) {
    SYSTEMTIME time{};
    // A date that cannot be converted is written as all zeros. Its month 0 fails the range test on
    // reading, so it comes back as 0.
    if (!VariantTimeToSystemTime(date, &time)) time = SYSTEMTIME{};
    return WriteLine("%s = %ld:%ld:%ld %ld/%ld/%ld\r\n", name, long(time.wHour), long(time.wMinute),
                     long(time.wSecond), long(time.wMonth), long(time.wDay), long(time.wYear));
  }
  CSafeString text;
  long hour = 0, minute = 0, second = 0, month = 0, day = 0, year = 0;
  // Only a missing or malformed line fails; six numbers that make no date give date 0 and TRUE.
  if (!FindValue(name, text) ||
      std::sscanf(text, "%ld:%ld:%ld %ld/%ld/%ld", &hour, &minute, &second, &month, &day, &year) != 6) {
    return FALSE;
  }
  double read = 0;
  // Ranges are checked on the long values, because the WORD fields below would wrap: hour 65537
  // would pass as 1.
  const bool plausible = hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
                         month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 100 && year <= 9999;
  SYSTEMTIME time{};
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wYear = static_cast<WORD>(year);
  if (!plausible || !SystemTimeToVariantTime(&time, &read)) read = 0;
  date = read;
  return TRUE;
}

// Adds n levels to the blocks already open, so text lines are indented as if inside them. These
// levels have no header, and EndBlock answers FALSE for them when writing binary.
BOOL CParameterArchive::SetBlockDepth(int n) {
  if (n < 0) return FALSE;
  for (int i = 0; i < n; ++i) {
    if (!m_blocks.Add(kOpenBlock)) return FALSE;
  }
  return TRUE;
}
