#pragma once
// CTracer: collects diagnostic text in memory, one time-stamped line per
// traced call, and serves as the text builder of the reports. The only sink
// is the collected text, which a caller copies or takes out.
//
// Owner: the hardware access layer holds one for its life; reports make a
// local one. Threads: every write, SetLevelMask, SetPrefix, TakeText and
// GetText hold the tracer's own lock for their whole duration;
// SetCollecting and IsEnabled touch one 32-bit value without it.
// The collected text is capped (kDefaultCapacity bytes): when a write would
// pass the cap the oldest whole lines are dropped first.
#include <atomic>
#include <cstdarg>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/CriticalSection.h"

class CTracer {
 public:
  static constexpr int kDefaultCapacity = 4 * 1024 * 1024;

  CTracer();
  ~CTracer();
  CTracer(const CTracer&) = delete;
  CTracer& operator=(const CTracer&) = delete;

  void SetLevelMask(int mask);
  void SetCollecting(int on) { collecting_.store(on, std::memory_order_relaxed); }
  int SetPrefix(const char* text);
  // Bytes the collected text may hold; at least one line is always kept.
  void SetCapacity(int bytes);

  // 0 when not collecting, else the bits of level that the mask lets pass.
  int IsEnabled(int level) const {
    return collecting_.load(std::memory_order_relaxed) == 0 ? 0 : (level & levelMask_.load(std::memory_order_relaxed));
  }

  // A new line: line break, seconds since system start, prefix, text.
  int TraceLine(int level, const char* format, ...);
  // Text added to the current line.
  int TraceAppend(int level, const char* format, ...);
  // Formats and appends whatever the level mask.
  int Print(const char* format, ...);
  // Formats, then cuts or pads with blanks to exactly width characters.
  int PrintColumn(int width, const char* format, ...);
  // Appends text as it stands (no format interpretation).
  int PrintText(const char* text);
  int PrintTextColumn(int width, const char* text);

  int TakeText(CSafeString& out);
  int GetText(CSafeString& out);

 private:
  int AppendLocked(const char* text, int length);
  int FormatAppendLocked(const char* format, va_list args);
  int ColumnLocked(int width, const char* text);

  CSafeString text_;
  CSafeString prefix_;
  std::atomic<int> collecting_{0};
  std::atomic<int> levelMask_{-1};
  int capacity_ = kDefaultCapacity;
  int room_ = 0;  // characters text_'s record holds, when known
  mutable CRITICAL_SECTION lock_;
};
