#include "hardware/light/CmdLaserVitesse.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"
#include "platform/base/Clock.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware {

namespace {

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

int LocalHour() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour;
}

}  // namespace

CCmdLaserVitesse::CCmdLaserVitesse(bool simulated) : CCmdLaser(simulated, "CCmdLaserVitesse") {
  SetBusyTimeout(5000);
  SetLaserState(kNone);
}

CCmdLaserVitesse::~CCmdLaserVitesse() {
  if (Simulated() || !Connected()) return;
  for (const char* command : {"S=0\r\n", "L=0\r\n", "LFP=0\r\n", ">=1\r\n"}) SetConnected(Query(command));
  PurgeInterface();
  if (Connected()) {
    Query("E=1\r\n");
    PurgeInterface();
  }
  pending_.clear();
}

bool CCmdLaserVitesse::Query(const std::string& command, std::string& answer) {
  answer.clear();
  if (Simulated()) return true;
  return QueryCarriageReturn(command, answer);
}

bool CCmdLaserVitesse::ReadNumber(const std::string& command, double& value) {
  value = 0;
  if (!Connected()) return true;
  std::string answer;
  if (!Query(command, answer)) return false;
  value = std::atof(answer.c_str());
  return true;
}

bool CCmdLaserVitesse::IsHwAccessible() {
  SetConnected(false);
  if (Simulated()) {
    SetConnected(true);
    return true;
  }
  if (!Query("E=0\r\n")) {
    PurgeInterface();
    ReportError("No Answer from Vitesse");
    return false;
  }
  PurgeInterface();
  const auto step = [this](int number, const char* command, std::string* answer = nullptr) {
    std::string text;
    if (Query(command, answer ? *answer : text)) return true;
    ReportError("Vitesse Init " + std::to_string(number));
    return false;
  };
  if (!step(2, ">=0\r\n")) return false;
  PurgeInterface();
  std::string answer;
  if (!step(4, "?K\r\n", &answer)) return false;
  if (answer == "0") MessageBoxA(nullptr, "Laser Vitesse: Switch Key to ON!", "Ketra", MB_OK | MB_SYSTEMMODAL);
  if (!step(6, "S=1\r\n") || !step(7, "VLL=0\r\n") || !step(8, "AMDLK=1\r\n") || !step(9, "PZTM=0\r\n")) return false;
  if (!step(10, "?SV\r\n", &answer)) return false;
  if (answer + "\r" != ExpectedVersion()) ReportError("Ver.: " + answer + "\r should be " + ExpectedVersion());
  if (!step(11, "STEPPER=AE+\r\n")) return false;
  if (!step(13, "?STPRSTAT\r\n", &answer)) return false;
  if ((AnswerToLong(answer) & 0x20) == 0) {
    ReportError("Vitesse Stepper Error");
    return false;
  }
  if (!step(14, "HM=1\r\n")) return false;
  SetConnected(true);
  return true;
}

bool CCmdLaserVitesse::LaserOn() {
  const bool on = !Connected() || (Query("S=1\r\n") && Query("L=1\r\n"));
  if (on && Connected()) SetLaserState(kOn);
  const bool pumped = SetPumpPowerW(remembered_, true);
  return on && pumped;
}

bool CCmdLaserVitesse::LaserOff() {
  const bool off = !Connected() || Query("L=0\r\n");
  if (off && Connected()) SetLaserState(kOff);
  const bool pumped = SetPumpPowerW(0.0, false);
  return off && pumped;
}

bool CCmdLaserVitesse::LaserGetState(int& state) {
  state = GetState();
  if (!Connected() || Simulated()) return true;
  std::string answer;
  if (!Query("?L\r\n", answer)) return false;
  switch (AnswerToLong(answer)) {
    case 1:
      state = kOn;
      if (!Query("?MDLK\r\n", answer)) break;
      if (AnswerToLong(answer) == 0) {
        state = kOff;
      } else if (AnswerToLong(answer) == 2) {
        ReportError("Laser is CW");
        state = kOff;
        ReadAllErrorCodes();
      }
      break;
    case 0: state = kOff; break;
    case 2:
      state = kOff;
      ReadAllErrorCodes();
      break;
    default: break;
  }
  SetLaserState(state);
  return true;
}

bool CCmdLaserVitesse::ReadPowermW(double& milliwatts) { return ReadNumber("?UF\r\n", milliwatts); }
bool CCmdLaserVitesse::ReadBandwidth(double& bandwidth) { return ReadNumber("?BW\r\n", bandwidth); }
bool CCmdLaserVitesse::ReadPumpPowerW(double& watts) { return ReadNumber("?P\r\n", watts); }

bool CCmdLaserVitesse::SetPowermW(double milliwatts) {
  if (!Connected()) return true;
  return Query(Format("UF=%.2f\r\n", milliwatts));
}

bool CCmdLaserVitesse::ReadWavelength(int& nanometres) {
  nanometres = 0;
  if (!Connected()) return true;
  std::string answer;
  if (!Query("?VW\r\n", answer)) return false;
  nanometres = int(AnswerToLong(answer));
  return true;
}

bool CCmdLaserVitesse::SetWavelength(int nanometres) {
  if (!Connected()) return true;
  return Query("VW=" + std::to_string(nanometres) + "\r\n");
}

bool CCmdLaserVitesse::ReadHours(int& hours) {
  hours = 0;
  if (Simulated()) {
    hours = LocalHour();
    return true;
  }
  double value = 0;
  if (!ReadNumber("?HH\r\n", value)) return false;
  hours = int(value);
  return true;
}

bool CCmdLaserVitesse::ReadErrorCodes(int& codes) {
  if (Simulated()) {
    codes = 0;
    return true;
  }
  return NextErrorCode(pending_, codes);
}

void CCmdLaserVitesse::ReadAllErrorCodes() {
  int code = 0, previous = 0;
  if (!ReadErrorCodes(code)) return;
  while (code != 0) {
    ReportError("Error: " + std::to_string(code));
    previous = code;
    if (!ReadErrorCodes(code) || code == previous) break;
  }
}

bool CCmdLaserVitesse::SetPumpPowerW(double watts, bool remember) {
  if (Connected()) {
    if (!SwitchVitesseLigthLoop(0)) return false;
    if (!Query(Format("P=%f\r\n", watts))) return false;
  }
  if (remember) remembered_ = watts;
  target_ = watts;
  return true;
}

bool CCmdLaserVitesse::IsBusy() {
  if (!Connected()) return false;
  double watts = 0;
  if (!ReadPumpPowerW(watts)) {
    ReportError("Busy");
    return false;
  }
  return std::fabs(watts - target_) > 0.01;
}

bool CCmdLaserVitesse::SwitchVitesseLigthLoop(int on) {
  if (!Connected() || on == lightLoop_) return true;
  if (!Query("VLL=" + std::to_string(on) + "\r\n")) return false;
  lightLoop_ = on;
  return true;
}

bool CCmdLaserVitesse::StepperHome() {
  if (!Connected() || IsDummyCommand()) return true;
  const bool ok = Query("HM=1\r\n");
  Sleep(100);
  return ok;
}

std::string CCmdLaserVitesse::GetStatusText(std::string& text, long& code) {
  if (IsBusy()) {
    text = "Busy";
    code = 5;
  } else {
    text = MessageText(246);
    code = 7;
  }
  if (!Connected() || IsDummyCommand()) return text;
  std::string answer;
  bool failing = false;
  if (Query("?K\r\n", answer) && answer == "0") {
    text = "Key switch is off";
    failing = true;
  } else {
    ReadAllErrorCodes();
    if (Query("?MDLK\r\n", answer) && answer == "2") {
      text = MessageText(251);
      failing = true;
    }
  }
  if (failing) code = 1;
  return text;
}

}  // namespace yrel::hardware
