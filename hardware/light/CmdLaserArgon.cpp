/*
 * Runs a gas laser through a mains switch, a run relay and an analogue output that sets the power.
 * IsHwAccessible establishes the connection, without which nearly every operation fails. LaserOn
 * starts the tube at the low standby voltage, and LaserContinue then raises the output to the
 * remembered power. When NotCarriedOut() holds, the switching operations only update the stored
 * state. LaserGetState otherwise works the state out afresh from relay, mains and output voltage.
 */
#include "hardware/light/CmdLaserArgon.h"

#include "hardware/detection/DacOle.h"
#include "hardware/interfaces/StatusOle.h"
#include "hardware/light/SwitchOle.h"

namespace yrel::hardware {

CCmdLaserArgon::CCmdLaserArgon(bool simulated, std::string className, int polarity, double limitVolts)
    : CCmdLaser(simulated, std::move(className)), polarity_(polarity), limit_(limitVolts) {
  SetPowerOutput(CDACOle::Devices().Find("DAC411"));
  SetCurrentInput(CDACOle::Devices().Find("ADCLaser"));
  SetRunRelay(CSwitchOle::Devices().Find("REL9"));
}

bool CCmdLaserArgon::IsHwAccessible() {
  SetConnected(ReadsConnected(MainsSwitch()));
  if (Simulated()) return Connected();
  // With status signals present, the one named like this laser decides. A missing or unreadable
  // signal means not connected without a message, while a signal that reads false also reports an
  // error.
  if (CStatusOle* signals = StatusSignals()) {
    std::string name;
    bool found = false;
    long count = 0;
    signals->StatusCount(count);
    for (long index = 0; index < count && !found; ++index)
      found = signals->AvailableStatus(name, index) && name == Name();
    if (!found) {
      SetConnected(false);
      return false;
    }
    bool value = false;
    const bool read = signals->ReadSignals(value, name);
    if (read && !value) {
      SetConnected(false);
      ReportError("No correct Laser available; should be " + Name());
    } else {
      SetConnected(read);
    }
  }
  return Connected();
}

bool CCmdLaserArgon::PowerOn() {
  if (!Connected()) return false;
  if (NotCarriedOut()) return true;
  return MainsSwitch() && MainsSwitch()->SelectPosition(1);
}

bool CCmdLaserArgon::PowerOff() {
  if (!Connected()) return false;
  if (NotCarriedOut()) {
    SetLaserState(kOff);
    return true;
  }
  if (!MainsSwitch() || !MainsSwitch()->SelectPosition(0)) return false;
  SetLaserState(kOff);
  return true;
}

bool CCmdLaserArgon::LaserOn() {
  if (!Connected()) return false;
  if (NotCarriedOut()) {
    SetLaserState(kOn);
    return true;
  }
  // A remembered power of 0 would make LaserContinue output nothing, so 60 % is taken instead.
  if (LastPower() == 0) SetLastPower(60);
  // The output drops to 0.1 V before the relay switches, so the tube does not start at an earlier,
  // higher setting. The state read back afterwards is then normally standby, as 0.1 V lies below
  // the 0.3 V threshold.
  if (!LaserStandby()) return false;
  // With polarity 1 the laser runs at relay position 0, otherwise at position 1; LaserOff selects
  // the opposite.
  if (RunRelay() && !RunRelay()->SelectPosition(polarity_ == 1 ? 0 : 1)) return false;
  int state = kOff;
  return LaserGetState(state);
}

bool CCmdLaserArgon::LaserOff() {
  if (!Connected()) return false;
  if (NotCarriedOut()) {
    SetLaserState(kOff);
    return true;
  }
  if (!RunRelay()) return false;
  SetLaserState(kOff);
  return RunRelay()->SelectPosition(polarity_ == 1 ? 1 : 0);
}

bool CCmdLaserArgon::LaserStandby() {
  if (!Connected()) return false;
  if (NotCarriedOut()) {
    SetLaserState(kStandby);
    return true;
  }
  if (!PowerOutput()) return false;
  SetLaserState(kStandby);
  return PowerOutput()->WriteVoltage(0.1);
}

bool CCmdLaserArgon::LaserContinue() {
  if (!Connected()) return false;
  if (NotCarriedOut()) {
    SetLaserState(kOn);
    return true;
  }
  if (!PowerOutput()) return false;
  if (!PowerOutput()->ValueOut(PowerValue(LastPower()))) return false;
  int state = kOff;
  return LaserGetState(state);
}

int CCmdLaserArgon::FullValue() {
  // A nonzero special value replaces the limit given at construction and stays in force
  // afterwards.
  if (SpecialValue() != 0) limit_ = SpecialValue();
  const double maxVolts = PowerOutput()->ReadMaxVoltage();
  if (maxVolts == 0) return 0;
  // Output value that corresponds to the voltage limit, rounded. A 3.0 V limit on a 10 V output
  // with maximum value 4000 gives 1200. Callers must have checked PowerOutput() for null.
  return int(limit_ / maxVolts * PowerOutput()->ReadMaxValue() + 0.5);
}

int CCmdLaserArgon::PowerValue(int percent) {
  if (!PowerOutput()) return 0;
  // Percent refers to the limited range, not the full output: with a full value of 1200 and a
  // minimum of 0, 50 % gives 600. PercentOfValue turns 600 back into 50; both cut off fractions.
  return percent * (FullValue() - PowerOutput()->ReadMinValue()) / 100;
}

int CCmdLaserArgon::PercentOfValue(int value) {
  if (!PowerOutput()) return 0;
  const int span = FullValue() - PowerOutput()->ReadMinValue();
  return span == 0 ? 0 : value * 100 / span;
}

bool CCmdLaserArgon::LaserSetPowerPerc(int percent) {
  if (!Connected()) return false;
  if (NotCarriedOut()) {
    SetLastPower(percent);
    return true;
  }
  if (!PowerOutput()) return true;
  if (GetState() == kOff) return false;
  // In standby the new power is only remembered, so the output stays low until LaserContinue
  // applies it.
  if (GetState() == kStandby) {
    SetLastPower(percent);
    return true;
  }
  if (!PowerOutput()->ValueOut(PowerValue(percent))) return false;
  SetLastPower(percent);
  return true;
}

bool CCmdLaserArgon::LaserReadPowerPerc(int& percent) {
  if (!Connected()) return false;
  if (!PowerOutput()) return true;
  percent = PercentOfValue(PowerOutput()->ReadValue());
  SetLastPower(percent);
  return true;
}

bool CCmdLaserArgon::LaserGetState(int& state) {
  state = kOff;
  if (!Connected()) return false;
  if (NotCarriedOut()) {
    state = GetState();
    return true;
  }
  if (!RunRelay()) {
    SetLaserState(kOff);
    return false;
  }
  short position = 0;
  const bool ok = RunRelay()->ReadPosition(position);
  // Turns the inverted relay round, so that 1 means running for either polarity below.
  if (polarity_ == 1) position = short(position != 1);
  bool running = position == 1;
  // A closed relay counts as running only while the mains switch is also on.
  if (running && MainsSwitch()) {
    short mains = 0;
    MainsSwitch()->ReadPosition(mains);
    running = mains == 1;
  }
  state = running ? kOn : kOff;
  if (state == kOn && PowerOutput() && PowerOutput()->ReadVoltage() < 0.3) {
    state = kStandby;
    SetLaserState(state);
    return true;
  }
  SetLaserState(state);
  return ok;
}

bool CCmdLaserArgon::ReadTubeCurrent(double& amperes) {
  if (Simulated()) {
    // Simulated current follows the stored state: 60 % power gives 4.8 A when on, standby gives
    // 2.0 A, and off gives 0.
    amperes = GetState() == kOn ? LastPower() * 0.08 : GetState() == kStandby ? 2.0 : 0.0;
    return true;
  }
  if (!Connected()) return false;
  if (GetState() == kOff) {
    amperes = 0.0;
    return true;
  }
  if (!CurrentInput()) return false;
  // One volt at the input stands for 10 A.
  amperes = CurrentInput()->ReadVoltage() * 10;
  return true;
}

bool CCmdLaserArgon::ReadIgnitionState() {
  double amperes = 0;
  // More than 1 A of tube current counts as ignited; a failed reading counts as not ignited.
  return ReadTubeCurrent(amperes) && amperes > 1.0;
}

}  // namespace yrel::hardware
