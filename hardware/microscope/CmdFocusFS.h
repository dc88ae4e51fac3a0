#pragma once
// CCmdFocusFS: the FS stand's focus on an LN link ("Focus" over
// "LNControl"). Its texts carry no carriage return; positions travel as
// "<whole>.<fraction>" in units of 50 steps, with the opposite sign.
#include "hardware/microscope/CmdFocus.h"

namespace yrel::hardware {

class CCmdFocusFS : public CCmdFocus {
 public:
  explicit CCmdFocusFS(bool simulated) : CCmdFocus(simulated, "CCmdFocusFS") {}

  // Accessible when the drive answers its state query.
  BOOL Init() override;
  bool GetMode(short& value, int reg) override;
  bool GetFoc(double& steps) override;
  // Only zeroing is possible.
  bool SetFoc(double steps) override;
  bool MoveFoc(double steps) override;
  bool SetFocWorkPos(bool) override { return true; }
  bool GetFocWorkPos(short& value) override;
  bool ReadTrapezFlag(unsigned char& flag) override;
  bool GetValue(long& value) override;
  bool SetValue(long value) override;

  // The move text of a step target.
  static std::string MoveText(double steps);
  // The steps of a position answer; false when it holds no position.
  static bool ParsePosition(const std::string& answer, double& steps);

 private:
  bool AskLink(const std::string& command, std::string& answer, const char* operation);
};

}  // namespace yrel::hardware
