#pragma once
// The diagnostics trace of the electronics unit link: time-stamped text lines
// of the commands sent, the answers received and the block traffic, gathered
// while the trace flags (registry value "Trace" of "YrelDsp") are not 0 and
// taken by the client. One lock; any thread.
#include <cstdint>
#include <string>

#include "hardware/link/DspCommand.h"
#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

class DspTrace {
 public:
  DspTrace();
  ~DspTrace();
  DspTrace(const DspTrace&) = delete;
  DspTrace& operator=(const DspTrace&) = delete;

  void SetPrefix(const std::string& prefix);
  void SetFlags(int32_t flags);
  int32_t ActiveFlags() const;
  bool Enabled(int32_t level) const;
  std::string Take();

  // A line "\n%.2lf s : " [prefix " : "] text, when the level is active.
  void Line(int32_t level, const std::string& text);
  // Text appended to the current line, when the level is active.
  void Continue(int32_t level, const std::string& text);
  void Command(const DspCommand& command);
  void Answer(const uint8_t* record);

  // The readable text of a command (level 2 of the trace).
  static std::string Describe(const DspCommand& command);

 private:
  mutable CRITICAL_SECTION lock_;
  std::string text_;
  std::string prefix_;
  bool enabled_ = false;
  int32_t mask_ = -1;
};

}  // namespace yrel::hardware
