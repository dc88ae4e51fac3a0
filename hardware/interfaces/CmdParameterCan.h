#pragma once
// CCmdParameterCan: a firmware parameter on a CAN node. The node's register
// protocol selects the sub-bus module ("AX6,<sub>", "AX6,255" for none),
// sets the block ("AX0,<block>") and the parameter number ("AX1,<n>"), then
// reads ("Ax") or writes ("AX<value>", decimal or hexadecimal) the value
// register; "AX3,3" confirms a write, "AX4, 4" restores the default.
//
// The selected module is one value for the whole process (the node keeps
// one selection), so a selection and the register sequence that follows it
// run under one process-wide lock. Nothing is sent while simulated or not
// accessible (the commands answer true). Owned by its parameter; any thread.
#include <mutex>

#include "hardware/interfaces/CmdParameter.h"

namespace yrel::hardware {

class CCmdParameterCan : public CCmdParameter {
 public:
  explicit CCmdParameterCan(bool simulated) : CCmdParameter("CCmdParameterCan"), simulated_(simulated) {}
  ~CCmdParameterCan() override;

  // Copied from the parameter when it starts.
  void SetLimits(long block, long numberBase, long maximum, long minimum, long number, long digits) {
    block_ = block;
    base_ = numberBase;
    maximum_ = maximum;
    minimum_ = minimum;
    number_ = number;
    digits_ = digits;
  }

  // Reads the value once, unless simulated; the value read is ProbeValue().
  bool IsHwAccessible() override;
  long ProbeValue() const { return probe_; }

  bool ReadValue(long& value) override;
  bool WriteValue(long value) override;
  bool SetDefaultValue() override;
  // Number base 16 only: the value's hexadecimal digits go out in two
  // halves and come back as high and low part (low + high * 256).
  bool WriteDoubleHexValue(long value) override;
  bool ReadDoubleHexValue(long& value) override;

  // "AX" and the value's last `digits` hexadecimal digits, zero-padded.
  static std::string HexValueCommand(long value, long digits);
  // The module selected on the bus (0: none), for every parameter.
  static int SelectedSubAddress();

 private:
  bool Skipped() const { return simulated_ || !accessible_; }
  bool Select();
  bool Address();  // the block and number commands
  bool Send(const std::string& command);
  bool Query(std::string& answer);
  long ReadNumber(const std::string& answer) const;
  // Reads the high and low parts of a double-hexadecimal value.
  bool ReadParts(long& value);
  void ReportNoAnswer();
  static std::recursive_mutex& BusLock();

  bool simulated_;
  bool accessible_ = false;
  long block_ = 0, base_ = 10, maximum_ = 0, minimum_ = 0, number_ = 0, digits_ = 0;
  long probe_ = 0;
  std::string lastCommand_;
};

}  // namespace yrel::hardware
