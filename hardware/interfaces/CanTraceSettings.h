#pragma once
// The CAN bus trace settings the interfaces automation reads and writes:
// the trace mode, the trace flag word, the traced node ("All": every node)
// and the gathered trace text, one set per process. The CAN nodes write
// into it; the automation takes the text. Any thread.
#include <string>

namespace yrel::hardware {

class CanTraceSettings {
 public:
  static CanTraceSettings& Instance();

  void SetMode(long mode);
  long Mode() const;
  // Setting the flags also switches the trace log on.
  void SetFlags(long flags);
  long Flags() const;
  // Sets and clears bits of the flag word; the log stays as it is.
  void ChangeFlags(long set, long clear);
  void SwitchLogOn();
  bool LogOn() const;
  void SetNode(const std::string& node);
  std::string Node() const;
  void Append(const std::string& text);
  // The whole gathered text; the log is empty afterwards.
  std::string Take();

 private:
  CanTraceSettings() = default;
  struct State;
  State& state() const;
};

}  // namespace yrel::hardware
