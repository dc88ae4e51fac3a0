#include "hardware/light/CmdLaserYAG.h"

#include <cstdlib>

#include "hardware/core/AnswerNumbers.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {

bool CCmdLaserYAG::Command(const std::string& command) {
  if (!Interface()) {
    ReportError("no Interface");
    return false;
  }
  Sleep(100);
  const bool sent = Interface()->Send(command);
  Interface()->FreeLine();
  return sent;
}

bool CCmdLaserYAG::Query(const std::string& command, std::string& answer) {
  answer.clear();
  if (!Interface()) {
    ReportError("no Interface");
    return false;
  }
  if (!Interface()->Send(command)) {
    Interface()->FreeLine();
    return false;
  }
  answer = Interface()->ReadAnswer('\r', 0);
  return true;
}

bool CCmdLaserYAG::IsHwAccessible() {
  SetConnected(false);
  ReportError("Laser not tested!");
  if (Simulated()) {
    SetConnected(true);
    return true;
  }
  std::string answer;
  SetConnected(Query("B?\r", answer));
  if (answer == "Error") SetConnected(false);
  return Connected();
}

bool CCmdLaserYAG::Switch(const std::string& command, int state) {
  if (!Connected()) return false;
  if (Simulated()) {
    SetLaserState(state);
    return true;
  }
  if (!Command(command)) return false;
  SetLaserState(state);
  return true;
}

bool CCmdLaserYAG::LaserOn() { return Switch("D1\r", kOn); }
bool CCmdLaserYAG::LaserOff() { return Switch("D0\r", kOff); }
bool CCmdLaserYAG::LaserStandby() { return Switch("M3\r", kStandby); }
bool CCmdLaserYAG::LaserContinue() { return LaserSetPowerPerc(LastPower()); }

bool CCmdLaserYAG::LaserSetPowerPerc(int percent) {
  if (!Connected()) return false;
  if (Simulated()) {
    SetLastPower(percent);
    SetLaserState(kOn);
    return true;
  }
  if (!Command("P" + std::to_string(ValueOfPercent(percent)) + "\r")) return false;
  SetLastPower(percent);
  SetLaserState(kOn);
  return true;
}

bool CCmdLaserYAG::ReadThousandths(const std::string& command, double& value) {
  std::string answer;
  if (!Query(command, answer) || answer == "Error") {
    ReportError("no correct answer for dac value");
    return false;
  }
  value = std::atof(answer.c_str()) * 1000;
  return true;
}

bool CCmdLaserYAG::LaserReadPowerPerc(int& percent) {
  percent = 0;
  if (!Connected()) return false;
  if (Simulated()) {
    percent = LastPower();
    return true;
  }
  double w1 = 0, w2 = 0;
  const bool first = ReadThousandths("W1?\r", w1);
  const bool second = ReadThousandths("W2?\r", w2);
  if (!first || !second) return false;
  percent = int(w1 + w2 + 0.5) * 100 / 2000;
  SetLastPower(percent);
  return true;
}

bool CCmdLaserYAG::LaserGetState(int& state) {
  if (Simulated() || GetState() == kStandby) {
    state = GetState();
    return true;
  }
  state = kOff;
  if (!Connected()) return false;
  const std::string command = "B?\r";
  std::string answer;
  if (!Query(command, answer) || answer == "Error") {
    ReportError("No correct answer from: " + command);
    return false;
  }
  state = (AnswerToLong(answer) & 2) ? kOn : kOff;
  SetLaserState(state);
  return true;
}

bool CCmdLaserYAG::ReadTubeCurrent(double& amperes) {
  amperes = 0.0;
  if (!Connected()) return false;
  if (Simulated()) {
    amperes = LastPower() * 0.05;
    return true;
  }
  double i1 = 0, i2 = 0;
  const bool first = ReadThousandths("I1?\r", i1);
  const bool second = ReadThousandths("I2?\r", i2);
  if (!first || !second) return false;
  amperes = int(i1 + i2 + 0.5);
  return true;
}

}  // namespace yrel::hardware
