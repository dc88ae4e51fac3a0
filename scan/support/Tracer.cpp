/*
 * Builds one capped UTF-8 text in memory from formatted and plain writes. The public writers check
 * collecting_, and the level mask where they take a level, before they lock, so a filtered call
 * costs no locking and reports 1. They then end in AppendLocked, which makes space under the cap
 * and grows text_. The Locked helpers expect lock_ to be held already. An allocation failure while
 * text is built comes back as 0, not as an exception.
 */
#include "scan/support/Tracer.h"

#include <cstring>
#include <new>

#include "platform/base/Clock.h"
#include "platform/base/SectionLock.h"

namespace {

using yrel::platform::SectionLock;

// Bytes of the first count characters of UTF-8 text (at most its length).
int Utf8Prefix(const char* text, int length, int count) {
  int bytes = 0;
  for (int seen = 0; bytes < length; ++bytes) {
    // A byte of the form 10xxxxxx continues a character. The loop stops at the lead byte of
    // character count + 1, so no character is split: 5 characters of "1.0 \xC2\xB5m" give 6 bytes.
    if ((static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80) {
      if (seen == count) break;
      ++seen;
    }
  }
  return bytes;
}

int Utf8Characters(const char* text, int length) {
  int count = 0;
  for (int i = 0; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

CTracer::CTracer() { InitializeCriticalSection(&lock_); }

CTracer::~CTracer() { DeleteCriticalSection(&lock_); }

void CTracer::SetLevelMask(int mask) {
  SectionLock lock(lock_);
  levelMask_.store(mask, std::memory_order_relaxed);
}

int CTracer::SetPrefix(const char* text) {
  SectionLock lock(lock_);
  try {
    return prefix_.Assign(text ? text : "");
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

void CTracer::SetCapacity(int bytes) {
  SectionLock lock(lock_);
  // Text already over a smaller cap stays until the next append.
  capacity_ = bytes > 0 ? bytes : 1;
}

int CTracer::AppendLocked(const char* text, int length) {
  if (length <= 0) return 1;
  try {
    const int current = text_.GetLength();
    // With a cap of 1000, 990 bytes held and 24 to add, cut is 264 and the text is kept from the
    // first line break at or after it. With no such break all old text goes. A single write longer
    // than the cap is still stored whole.
    if (current > 0 && current + length > capacity_) {
      // Drop whole lines from the front, a quarter of the cap more than
      // needed, so that a full tracer does not copy its text on every line.
      int cut = current + length - capacity_ + capacity_ / 4;
      if (cut > current) cut = current;
      const char* start = text_;
      const char* lineBreak = static_cast<const char*>(std::memchr(start + cut, '\n', size_t(current - cut)));
      const int keepFrom = lineBreak ? int(lineBreak - start) : current;
      CSafeString kept;
      if (!kept.Assign(start + keepFrom, current - keepFrom)) return 0;
      text_ = kept;
      // The room of the newly assigned record is not known, so the next append has to reserve
      // again.
      room_ = 0;
    }
    // Room grows by doubling, so a long trace does not copy itself per line.
    const int kept = text_.GetLength();
    if (kept == 0) {
      room_ = 0;
    } else if (kept + length > room_) {
      // 100 characters held and 20 to add give room for 200; with 150 to add it is 250.
      int room = kept * 2;
      if (room < kept + length) room = kept + length;
      if (!text_.GetBuffer(room) || !text_.ReleaseBuffer(kept)) return 0;
      room_ = room;
    }
    return text_.Append(text, length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CTracer::FormatAppendLocked(const char* format, va_list args) {
  try {
    CSafeString formatted;
    if (!formatted.FormatV(format, args)) return 0;
    return AppendLocked(formatted, formatted.GetLength());
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CTracer::ColumnLocked(int width, const char* text) {
  if (width < 0) width = 0;
  const int length = int(std::strlen(text));
  const int bytes = Utf8Prefix(text, length, width);
  if (!AppendLocked(text, bytes)) return 0;
  // Blanks are counted in characters: "5 \xC2\xB0" in width 7 is 4 bytes but 3 characters, so 4
  // blanks follow.
  const int blanks = width - Utf8Characters(text, bytes);
  if (blanks <= 0) return 1;
  try {
    CSafeString fill;
    if (!fill.AppendFill(' ', blanks)) return 0;
    return AppendLocked(fill, blanks);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CTracer::TraceLine(int level, const char* format, ...) {
  if (!IsEnabled(level)) return 1;
  SectionLock lock(lock_);
  CSafeString head;
  try {
    // The unsigned cast keeps tick counts from 2^31 up positive.
    const double seconds = static_cast<double>(static_cast<unsigned>(GetTickCount())) * 0.001;
    if (!head.Format("\n%.2lf s : ", seconds)) return 0;
    if (!prefix_.IsEmpty() && (!head.Append(prefix_) || !head.Append(" : "))) return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Head and text go in under one lock, so no other thread's write comes between them.
  if (!AppendLocked(head, head.GetLength())) return 0;
  va_list args;
  va_start(args, format);
  const int result = FormatAppendLocked(format, args);
  va_end(args);
  return result;
}

int CTracer::TraceAppend(int level, const char* format, ...) {
  if (!IsEnabled(level)) return 1;
  SectionLock lock(lock_);
  va_list args;
  va_start(args, format);
  const int result = FormatAppendLocked(format, args);
  va_end(args);
  return result;
}

int CTracer::Print(const char* format, ...) {
  if (collecting_.load(std::memory_order_relaxed) == 0) return 1;
  SectionLock lock(lock_);
  va_list args;
  va_start(args, format);
  const int result = FormatAppendLocked(format, args);
  va_end(args);
  return result;
}

int CTracer::PrintColumn(int width, const char* format, ...) {
  if (collecting_.load(std::memory_order_relaxed) == 0) return 1;
  SectionLock lock(lock_);
  CSafeString formatted;
  va_list args;
  va_start(args, format);
  int ok = 0;
  try {
    ok = formatted.FormatV(format, args);
  } catch (const std::bad_alloc&) {
    // No return here, so that va_end runs on this path too.
    ok = 0;
  }
  va_end(args);
  return ok ? ColumnLocked(width, formatted) : 0;
}

int CTracer::PrintText(const char* text) {
  if (collecting_.load(std::memory_order_relaxed) == 0) return 1;
  SectionLock lock(lock_);
  return text ? AppendLocked(text, int(std::strlen(text))) : 1;
}

int CTracer::PrintTextColumn(int width, const char* text) {
  if (collecting_.load(std::memory_order_relaxed) == 0) return 1;
  SectionLock lock(lock_);
  return ColumnLocked(width, text ? text : "");
}

int CTracer::TakeText(CSafeString& out) {
  SectionLock lock(lock_);
  try {
    out = text_;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Emptied only after the copy succeeded, so a failed take loses nothing.
  text_.Empty();
  room_ = 0;
  return 1;
}

int CTracer::GetText(CSafeString& out) {
  SectionLock lock(lock_);
  try {
    out = text_;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  room_ = 0;  // the next append copies the shared text
  return 1;
}
