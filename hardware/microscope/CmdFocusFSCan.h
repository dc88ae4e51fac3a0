#pragma once
#include "hardware/microscope/CmdFocusTable.h"

namespace yrel::hardware {

// "Focus FS" on a CAN node: registers 0, 1, 5 and 8 only, a position that
// can only be zeroed, speeds up to 100.
class CCmdFocusFSCan : public CCmdFocusTable {
 public:
  explicit CCmdFocusFSCan(bool simulated) : CCmdFocusTable(simulated, "CCmdFocusFSCan") {}

  // Zeroes the drive ("ZZ") before the stand's checks.
  BOOL Init() override;
  bool GetMode(short& value, int reg) override;
  bool SetMode(int value, int reg) override;
  bool SetFoc(double steps) override;
  bool SetFocSpeed(short speed) override;
  // Bit 0 of register 1.
  bool ReadTrapezFlag(unsigned char& flag) override;

 protected:
  bool Locked() const override { return false; }

 private:
  static bool ValidRegister(int reg) { return reg == 0 || reg == 1 || reg == 5 || reg == 8; }
};

}  // namespace yrel::hardware
