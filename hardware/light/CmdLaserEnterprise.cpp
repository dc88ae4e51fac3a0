#include "hardware/light/CmdLaserEnterprise.h"

#include <cstdlib>


namespace yrel::hardware {

bool CCmdLaserEnterprise::Query(const std::string& command, std::string& answer) {
  answer.clear();
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  if (!Interface()->Send(command)) {
    Interface()->FreeLine();
    return false;
  }
  answer = Interface()->ReadAnswer('\n', 0);
  return answer != "Error";
}

bool CCmdLaserEnterprise::IsHwAccessible() {
  SetConnected(false);
  if (Simulated()) {
    SetConnected(true);
    return true;
  }
  std::string answer;
  if (!Query("EC=0\r\n", answer)) return false;
  if (!Query("?VERSION\r\n", answer)) return false;
  if (answer == ExpectedVersion()) {
    SetConnected(true);
  } else {
    if (!Query("?VERSION\r\n", answer)) return false;
    if (answer == ExpectedVersion()) {
      SetConnected(true);
    } else {
      ReportError("Ver.: " + answer + " should be " + ExpectedVersion());
      SetConnected(false);
    }
  }
  return Connected();
}

bool CCmdLaserEnterprise::Switch(const std::string& command) {
  if (Simulated()) return true;
  std::string answer;
  return Query(command, answer);
}

bool CCmdLaserEnterprise::LaserOn() {
  if (!Connected()) return false;
  SetLaserState(kOn);
  return Switch("LASER=1\r\n");
}

bool CCmdLaserEnterprise::LaserOff() {
  if (!Connected()) return false;
  SetLaserState(kOff);
  return Switch("LASER=0\r\n");
}

bool CCmdLaserEnterprise::LaserStandby() {
  if (!Connected()) return false;
  if (GetState() == kOff) return Simulated();
  SetLaserState(kStandby);
  return Switch("ST\r\n");
}

bool CCmdLaserEnterprise::LaserContinue() {
  if (!Connected()) return false;
  if (GetState() == kOff) return Simulated();
  SetLaserState(kOn);
  return Switch("CO\r\n");
}

bool CCmdLaserEnterprise::LaserSetPowerPerc(int percent) {
  if (!Connected()) return false;
  SetLastPower(percent);
  if (Simulated()) return true;
  const int value = ValueOfPercent(percent);
  if (value < 0 || value > 4095) {
    ReportError("no correct dac value");
    return false;
  }
  std::string answer;
  return Query("DA=" + std::to_string(value) + "\r\n", answer);
}

bool CCmdLaserEnterprise::LaserReadPowerPerc(int& percent) {
  percent = 0;
  if (!Connected()) return false;
  if (Simulated()) {
    percent = LastPower();
    return true;
  }
  std::string answer;
  const bool ok = Query("?DA\r\n", answer);
  const long value = ok ? std::strtol(answer.c_str(), nullptr, 10) : -1;
  if (!ok || value < 0 || value > 4095) {
    ReportError("no correct answer for dac value");
    return false;
  }
  percent = PercentOfValue(int(value));
  SetLastPower(percent);
  return true;
}

bool CCmdLaserEnterprise::LaserGetState(int& state) {
  state = kNone;
  if (!Connected()) return false;
  if (Simulated()) {
    state = GetState();
    return true;
  }
  std::string answer;
  bool standbyMode = false;
  const std::string mode = "?MO\r\n";
  Query(mode, answer);
  if (!answer.empty()) {
    if (answer[0] < '0' || answer[0] > '4') {
      ReportError("No correct answer from: " + mode);
      state = GetState();
      return false;
    }
    standbyMode = answer[0] == '3';
  }
  const std::string lasing = "?LA\r\n";
  const bool ok = Query(lasing, answer);
  state = GetState();
  if (ok && !answer.empty()) {
    switch (answer[0]) {
      case '0': state = kOff; break;
      case '2': state = kOn; break;
      case '1':
      case '3': state = kBusy; break;
      default:
        ReportError("No correct answer from: " + lasing);
        return false;
    }
  }
  if (standbyMode && state != kOff) state = kStandby;
  if (ok) SetLaserState(state);
  return ok;
}

bool CCmdLaserEnterprise::ReadTubeCurrent(double& amperes) {
  amperes = 0.0;
  if (!Connected()) return false;
  if (Simulated()) {
    amperes = LastPower() * 2.5;
    return true;
  }
  std::string answer;
  if (!Query("?CU\r\n", answer)) {
    ReportError("no correct answer for current value");
    return false;
  }
  const double value = std::atof(answer.c_str());
  if (value < 0 || value > 250) {
    ReportError("no correct answer for current value");
    amperes = 0.0;
    return false;
  }
  amperes = value;
  return true;
}

}  // namespace yrel::hardware
