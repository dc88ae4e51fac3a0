#pragma once
// CCmdStatus: the command object of a status signal object; the CAN
// variant (CCmdStatusCan) asks its node for the status byte ("Cz<sub>"),
// straight through the node without pacing. Simulated, every query answers
// the byte 0.
#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdStatus : public CCmdObject {
 public:
  explicit CCmdStatus(std::string className = "CCmdStatus") : CCmdObject(std::move(className)) {}
  // The status byte (low 8 bits of the answer); no output: a probe.
  virtual bool ReadStatusSignals(int subAddress, BYTE* byte);
};

class CCmdStatusCan : public CCmdStatus {
 public:
  explicit CCmdStatusCan(bool simulated) : CCmdStatus("CCmdStatusCan"), simulated_(simulated) {}
  bool IsHwAccessible() override;
  bool ReadStatusSignals(int subAddress, BYTE* byte) override;
  bool Accessible() const { return accessible_; }

 private:
  bool simulated_;
  bool accessible_ = false;
};

}  // namespace yrel::hardware
