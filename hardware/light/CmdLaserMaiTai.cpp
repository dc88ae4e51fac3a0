#include "hardware/light/CmdLaserMaiTai.h"

#include <cstdio>
#include <cstdlib>

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"

namespace yrel::hardware {

namespace {

std::string UpToReturn(const std::string& command) { return command.substr(0, command.find('\r')); }

}  // namespace

CCmdLaserMaiTai::CCmdLaserMaiTai(bool simulated) : CCmdLaser(simulated, "CCmdLaserMaiTai") { SetBusyTimeout(5000); }

bool CCmdLaserMaiTai::Query(const std::string& command, std::string& answer) {
  answer.clear();
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  if (!Interface()->Send(command)) {
    Interface()->FreeLine();
    ReportError(UpToReturn(command));
    return false;
  }
  answer = Interface()->ReadAnswer('\n', 8000);
  return answer != "Error";
}

bool CCmdLaserMaiTai::Command(const std::string& command) {
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  const bool sent = Interface()->Send(command);
  Interface()->FreeLine();
  if (!sent) ReportError(UpToReturn(command));
  return sent;
}

long CCmdLaserMaiTai::WholeNumber(const std::string& answer) { return AnswerToLong(answer.substr(0, answer.find('.'))); }

bool CCmdLaserMaiTai::IsHwAccessible() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  SetConnected(false);
  if (Simulated()) {
    SetConnected(true);
    return true;
  }
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  Interface()->FreeLine();
  PurgeInterface();
  Command("\r\n");
  PurgeInterface();
  std::string answer;
  if (!Query("*IDN?\r\n", answer) && !Query("*IDN?\r\n", answer)) {
    ReportError("Can't read version");
    return false;
  }
  const std::string expected = ExpectedVersion().substr(0, ExpectedVersion().size() - 1);
  // Another version leaves the laser unconnected, but its watchdog is still
  // switched off and its shutter closed.
  SetConnected(answer == expected);
  if (!Connected()) ReportError("Ver.: " + answer + " should be " + expected);
  Command("TIM:WATC 0\r\n");
  std::string minimum, maximum;
  const bool range = Query("WAV:MIN?\r\n", minimum) && Query("WAV:MAX?\r\n", maximum);
  if (range) SetWavelengthRange(int(WholeNumber(minimum)), int(WholeNumber(maximum)));
  int nanometres = 0;
  if (ReadWavelength(nanometres)) {
    saved_ = CurrentWavelength();
    Command("SHUT 0\r\n");
    shutterOpened_ = false;
  }
  return Connected();
}

bool CCmdLaserMaiTai::ReadWarmedup(std::string& text) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  text.clear();
  if (Stored()) {
    text = "100%";
    return true;
  }
  std::string answer;
  if (!Query("READ:PCTW?\r\n", answer)) {
    ReportError("ReadWarmedup");
    return false;
  }
  text = answer.substr(0, answer.find('.')) + "%";
  return true;
}

bool CCmdLaserMaiTai::IsBusy() {
  if (Stored()) return false;
  std::string text;
  ReadWarmedup(text);
  return text.find("100") == std::string::npos;
}

bool CCmdLaserMaiTai::LaserOn() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (Simulated()) {
    SetLaserState(kOn);
    return Connected();
  }
  if (!Connected()) return true;
  std::string warm;
  ReadWarmedup(warm);
  if (warm == "0%") {
    switchOnPending_ = true;
    return Command("ON\r\n");
  }
  if (!WaitWhileBusy()) return true;
  Command("ON\r\n");
  Command("CONT:MLEN 1\r\n");
  const bool mode = Command("MODE PPOW\r\n");
  const bool shutter = mode && Command("SHUT 0\r\n");
  bool ok = mode && shutter;
  shutterOpened_ = false;
  if (CurrentWavelength() != 800) {
    ok = Command("WAV 800\r\n") && ok;
    saved_ = CurrentWavelength();
    SetCurrentWavelength(800);
    restorePending_ = true;
  }
  if (ok)
    SetLaserState(kOn);
  else
    ReportError("LaserOn");
  return ok;
}

bool CCmdLaserMaiTai::LaserOff() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (Stored()) {
    SetLaserState(kOff);
    return true;
  }
  const bool off = Command("OFF\r\n");
  if (off && Command("SHUT 0\r\n")) {
    SetLaserState(kOff);
    shutterOpened_ = false;
    return true;
  }
  ReportError("LaserOff");
  return false;
}

bool CCmdLaserMaiTai::LaserGetState(int& state) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (Stored()) {
    state = GetState();
    return true;
  }
  std::string answer;
  bool ok = Query("*STB?\r\n", answer);
  if (ok) {
    const long bits = AnswerToLong(answer);
    SetLaserState((bits & 2) ? kOn : (bits & 1) ? kStandby : kOff);
  } else {
    ReportError("LaserGetState");
  }
  state = GetState();
  if (ok && state == kOn && !shutterOpened_) {
    ok = Command("SHUT 1\r\n");
    shutterOpened_ = true;
  }
  return ok;
}

bool CCmdLaserMaiTai::ReadPowermW(double& milliwatts) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (Stored()) {
    milliwatts = GetState() != kOff ? 700.0 : 0.0;
    return true;
  }
  std::string answer;
  if (!Query("READ:POW?\r\n", answer)) {
    ReportError("ReadPowermW");
    return false;
  }
  milliwatts = std::atof(answer.c_str()) * 1000;
  return true;
}

bool CCmdLaserMaiTai::ReadPumpPowerW(double& watts) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (Stored()) {
    watts = GetState() != kOff && pump_ > 0 ? pump_ : 0.0;
    return true;
  }
  std::string answer;
  if (!Query("READ:PLAS:POW?\r\n", answer)) {
    ReportError("ReadPumpPowerW");
    return false;
  }
  watts = std::atof(answer.c_str());
  return true;
}

bool CCmdLaserMaiTai::ReadWavelength(int& nanometres) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (Stored()) {
    nanometres = CurrentWavelength();
    return true;
  }
  std::string answer;
  if (!Query("READ:WAV?\r\n", answer)) {
    ReportError("ReadWavelength");
    return false;
  }
  nanometres = int(WholeNumber(answer));
  SetCurrentWavelength(nanometres);
  return true;
}

bool CCmdLaserMaiTai::SetWavelength(int nanometres) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (Stored()) {
    SetCurrentWavelength(nanometres);
    return true;
  }
  if (!Command("WAV " + std::to_string(nanometres) + "\r\n")) {
    ReportError("SetWavelength");
    return false;
  }
  SetCurrentWavelength(nanometres);
  return true;
}

bool CCmdLaserMaiTai::ReadErrorCodes(int& codes) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  codes = 0;
  if (Stored()) return true;
  std::string answer;
  if (!Query("PLAS:ERRC?\r\n", answer)) {
    ReportError("ReadErrorCode");
    return false;
  }
  codes = int(AnswerToLong(answer));
  return true;
}

bool CCmdLaserMaiTai::SetPumpPowerW(double watts, bool) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (GetState() == kOff) return true;
  if (Simulated()) {
    pump_ = watts;
    return true;
  }
  if (!(watts >= 0)) watts = 0;
  if (watts > 5.5) watts = 5.5;
  if (watts == pump_) return true;
  pump_ = watts;
  if (!Connected()) return true;
  char command[48];
  std::snprintf(command, sizeof command, "PLAS:POW %.2f\r\n", watts);
  if (!Command(command)) {
    ReportError("SetPumpPowerW");
    return false;
  }
  return true;
}

void CCmdLaserMaiTai::RestoreWavelength() {
  if (!restorePending_) return;
  SetWavelength(saved_);
  restorePending_ = false;
}

std::string CCmdLaserMaiTai::GetStatusText(std::string& text, long& code) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  std::string warm;
  ReadWarmedup(warm);
  if (warm == "0%") {
    text = "Sleep ";
    code = 1;
    return text;
  }
  if (IsBusy()) {
    text = "Heating " + warm;
    code = 5;
    return text;
  }
  int state = kOff;
  LaserGetState(state);
  if (state == kStandby) {
    text = MessageText(251);
    code = 5;
  } else if (state == kOn) {
    RestoreWavelength();
    text = MessageText(252);
    code = 7;
  } else {
    text = MessageText(246);
    code = 7;
    if (switchOnPending_) {
      switchOnPending_ = false;
      LaserOn();
    }
  }
  return text;
}

}  // namespace yrel::hardware
