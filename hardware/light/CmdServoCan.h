#pragma once
// CCmdServoCan: a servo drive on a CAN node. "CS<sub>,<v>" moves it,
// "Cs<sub>,<w>" reads status (0), value (1) or the number of positions (2).
// Busy and changed come from the node's bit registers: the stand's servos
// (type 1, "ServoF") from "Sb2" and "Sb4", the others (types 2 "ServoKQV"
// and 3 "ServoTolmarin") from "Cc<sub / 8>,1" and ",2". Nothing is sent
// while simulated or not accessible. Owned by its servo; the servo's worker
// and the update thread call it.
#include <mutex>

#include "hardware/light/CmdServo.h"

namespace yrel::hardware {

class CCmdServoCan : public CCmdServo {
 public:
  enum Type { kUnknown = 0, kStand = 1, kKqv = 2, kTolmarin = 3 };

  explicit CCmdServoCan(bool simulated) : CCmdServo("CCmdServoCan"), simulated_(simulated) {}

  void SetServoType(int type) { type_ = type; }
  int ServoType() const { return type_; }
  bool Accessible() const { return accessible_; }

  bool IsHwAccessible() override;
  bool SetServo(int value) override;
  bool ReadServo(int what, int& value) override;
  bool IsBusy() override;
  bool IsChanged() override;
  bool Reset() override;

 private:
  bool BitQuery(const std::string& command, int bit, bool& set);

  bool simulated_;
  bool accessible_ = false;
  int type_ = kUnknown;
  int lastRead_ = 0, lastCommanded_ = 0;
  std::mutex busyLock_;
};

}  // namespace yrel::hardware
