#pragma once
// CCmdFocusStativF: the stand's focus drive on a CAN node ("Focus"): "Z"
// commands with hex24 step positions, a free continuous speed ("ZIV") and
// jog speeds ("ZJV") for slow moves. The base of the ZM and Quorix drives.
#include "hardware/microscope/CmdFocus.h"

namespace yrel::hardware {

class CCmdFocusStativF : public CCmdFocus {
 public:
  explicit CCmdFocusStativF(bool simulated, std::string className = "CCmdFocusStativF")
      : CCmdFocus(simulated, std::move(className)) {}

  // Reads the error byte twice, then register 0 must read 1.
  BOOL Init() override;

  bool GetMode(short& value, int reg) override;
  bool SetMode(int value, int reg) override;
  bool GetFoc(double& steps) override;
  bool SetFoc(double steps) override;
  bool SetFocSpeed(short speed) override;
  bool MoveFoc(double steps) override;
  bool GoFoc(double speed) override;
  bool StopFoc() override;
  bool GetFocSpeed(double& speed) override;
  bool GetLowerLimit(long& steps) override;
  bool GetUpperLimit(long& steps) override;
  bool SetLowerLimit(long steps) override;
  bool SetUpperLimit(long steps) override;
  bool SetFocMotorParam(int a, int b, int c) override;
  bool SetFocAcceleration(short value) override;
  bool GetFocSampleTimer(short& value) override;
  bool SetFocSampleTimer(short value) override;
  bool SetFocWorkPos(bool work) override;
  bool GetFocWorkPos(short& value) override;
  bool ReadTrapezFlag(unsigned char& flag) override;
  double CalcNearestSpeed(double speed) override;
  bool GetValue(long& value) override;
  bool SetValue(long value) override;
  virtual bool GetFocAcceleration(short& value);
  // Measures where the lower end switch releases, averaged over three
  // approaches (steps); only the lower end, and not on an FS stand. A
  // failure stops the drive, restores its settings and sends it back to
  // where the search began.
  bool FindEndPos(double& position, bool lower) override;
  // Register 1: bit 0 moving, bit 2 the end switch.
  bool GetStatus(long& status);

 protected:
  // A setting that needs the drive accessible.
  bool SendIfAccessible(const std::string& command, bool locked = false);
  // A decimal query that needs the drive accessible.
  bool AskNumber(const std::string& command, long& value, bool locked = false);
  bool AskHex24(const std::string& command, long& value, bool locked = false);
  // The jog commands: the jog value, then the direction.
  bool SendJog(const std::string& jogValue, double speed);
  static constexpr DWORD kLeaveSwitchMs = 1000, kFindSwitchMs = 10000, kLimitLoopMs = 5000;
  // The steps of the search; the failure's name, or empty.
  struct EndSearch;
  std::string SearchLowerEnd(EndSearch& search);
  // Polls the status until bit 2 is `pressed`; the failure's name, or empty.
  std::string PollSwitch(bool pressed, DWORD timeoutMs, const char* timeoutText);
  bool WaitTrapezClear();
  // The speed clamped to +-maximum speed.
  double ClampSpeed(double speed) const;
};

}  // namespace yrel::hardware
