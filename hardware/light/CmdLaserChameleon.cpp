#include "hardware/light/CmdLaserChameleon.h"

#include <cstdlib>
#include <ctime>

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"

namespace yrel::hardware {

namespace {

int LocalHour() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour;
}

}  // namespace

CCmdLaserChameleon::CCmdLaserChameleon(bool simulated) : CCmdLaser(simulated, "CCmdLaserChameleon") {
  SetBusyTimeout(30000);
  SetLaserState(kNone);
}

CCmdLaserChameleon::~CCmdLaserChameleon() {
  if (Simulated() || !Connected()) return;
  Shutter(false);
  PurgeInterface();
}

bool CCmdLaserChameleon::Query(const std::string& command, std::string& answer) {
  answer.clear();
  if (Simulated()) return true;
  return QueryCarriageReturn(command, answer);
}

bool CCmdLaserChameleon::IsHwAccessible() {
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
  for (const char* command : {"\r\n", "ECHO=0\r\n", "PROMPT=0\r\n"}) Query(command);
  PurgeInterface();
  std::string answer;
  if (!Query("?SV\r\n", answer) && !Query("?SV\r\n", answer)) {
    ReportError("Can't read version");
    return false;
  }
  const std::string expected = ExpectedVersion().substr(0, ExpectedVersion().size() - 1);
  // Another version leaves the laser unconnected; its range is read all the same.
  SetConnected(answer == expected);
  if (!Connected()) ReportError("Ver.: " + answer + " should be " + expected);
  int minimum = MinWavelength(), maximum = MaxWavelength();
  if (Query("?TMIN\r\n", answer)) minimum = int(AnswerToLong(answer));
  if (Query("?TMAX\r\n", answer)) maximum = int(AnswerToLong(answer));
  SetWavelengthRange(minimum, maximum);
  int nanometres = 0;
  if (ReadWavelength(nanometres)) {
    SetCurrentWavelength(nanometres);
    saved_ = nanometres;
  }
  return Connected();
}

bool CCmdLaserChameleon::Shutter(bool open) {
  shutter_ = open;
  if (!Connected()) return true;
  return Query(open ? "S=1\r\n" : "S=0\r\n");
}

bool CCmdLaserChameleon::IsBusy() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!Connected() || Simulated()) return false;
  std::string answer;
  if (!Query("?TS\r\n", answer)) return false;
  return AnswerToLong(answer) != 0;
}

bool CCmdLaserChameleon::NotBusyAfterWait() {
  if (!IsBusy()) return true;
  WaitWhileBusy();
  return false;
}

bool CCmdLaserChameleon::LaserOn() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!Connected()) return true;
  if (!NotBusyAfterWait()) return false;
  if (!Shutter(true) || !Query("L=1\r\n")) return false;
  SetLaserState(kOn);
  return true;
}

bool CCmdLaserChameleon::LaserOff() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!Connected()) return true;
  if (!NotBusyAfterWait()) return false;
  // Closing the shutter alone would leave the laser lasing behind it.
  if (!Shutter(false) || !Query("L=0\r\n")) return false;
  SetLaserState(kOff);
  return true;
}

bool CCmdLaserChameleon::LaserContinue() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!Connected()) return true;
  const bool ok = Shutter(true);
  if (ok && GetState() == kStandby) SetLaserState(kOn);
  return ok;
}

bool CCmdLaserChameleon::LaserGetState(int& state) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  state = GetState();
  if (Simulated() || !Connected()) return true;
  if (IsBusy()) {
    state = kBusy;
    return true;
  }
  std::string answer;
  bool open = false, ok = false;
  if (Query("?L\r\n", answer)) {
    state = AnswerToLong(answer) == 1 ? kOn : kOff;
    ok = Query("?S\r\n", answer);
    open = ok && AnswerToLong(answer) != 0;
  }
  if (!open) state = kOff;
  SetLaserState(state);
  return ok;
}

bool CCmdLaserChameleon::ReadMode(int& mode) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (Simulated()) {
    mode = GetState();
    return true;
  }
  mode = kModeOff;
  if (!Connected()) return true;
  if (IsBusy()) {
    mode = kModeBusy;
    return true;
  }
  std::string answer;
  if (!Query("?L\r\n", answer)) return false;
  if (AnswerToLong(answer) != 1) return true;
  mode = kModeLocked;
  if (Query("?MDLK\r\n", answer)) {
    const long value = AnswerToLong(answer);
    if (value == 0 || value == 1 || value == 2) mode = int(value);
  }
  return true;
}

bool CCmdLaserChameleon::ReadKey(bool& locked) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  locked = false;
  if (!Connected()) return true;
  std::string answer;
  if (!Query("?K\r\n", answer)) return false;
  locked = !Simulated() && AnswerToLong(answer) == 0;
  return true;
}

bool CCmdLaserChameleon::ReadLock(bool& locked) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  locked = true;
  if (!Connected()) return true;
  std::string answer;
  if (!Query("?PHLDC\r\n", answer)) return false;
  if (!Simulated()) locked = AnswerToLong(answer) != 0;
  return true;
}

bool CCmdLaserChameleon::ReadPowermW(double& milliwatts) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  milliwatts = 0.0;
  if (!Connected()) return true;
  if (IsBusy()) {
    milliwatts = lastPower_;
    return true;
  }
  std::string answer;
  if (!Query("?UF\r\n", answer)) return false;
  milliwatts = lastPower_ = std::atof(answer.c_str());
  return true;
}

bool CCmdLaserChameleon::ReadWavelength(int& nanometres) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  nanometres = 0;
  if (!Connected()) return true;
  if (Simulated()) {
    nanometres = CurrentWavelength();
    return true;
  }
  std::string answer;
  if (!Query("?VW\r\n", answer)) return false;
  nanometres = int(AnswerToLong(answer));
  return true;
}

bool CCmdLaserChameleon::SetWavelength(int nanometres) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (nanometres == lastSent_ || !Connected()) return true;
  if (!NotBusyAfterWait()) return false;
  if (!Query("VW=" + std::to_string(nanometres) + "\r\n")) return false;
  lastSent_ = nanometres;
  SetCurrentWavelength(nanometres);
  return true;
}

bool CCmdLaserChameleon::ReadHours(int& hours) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  hours = 0;
  if (Simulated()) {
    hours = LocalHour();
    return true;
  }
  if (!Connected()) return true;
  if (IsBusy()) {
    hours = lastHours_;
    return true;
  }
  std::string answer;
  if (!Query("?HH\r\n", answer)) return false;
  hours = lastHours_ = int(std::atof(answer.c_str()));
  return true;
}

bool CCmdLaserChameleon::ReadErrorCodes(int& codes) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (Simulated()) {
    codes = 0;
    return true;
  }
  return NextErrorCode(pending_, codes);
}

bool CCmdLaserChameleon::Recovery() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!Connected()) return true;
  return Query("REQ=1\r\n");
}

std::string CCmdLaserChameleon::GetStatusText(std::string& text, long& code) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (IsBusy()) {
    text = MessageText(257);
    code = 5;
    return text;
  }
  int mode = kModeOff;
  ReadMode(mode);
  std::string suffix;
  if (mode == kModeContinuous) {
    text = MessageText(251);
    code = 5;
  } else if (mode == kModeLocked) {
    text = MessageText(252);
    code = 7;
    suffix = " M";
    text += suffix;
    bool locked = true;
    ReadLock(locked);
    if (!locked) text = MessageText(256) + suffix;
  } else {
    bool key = false;
    ReadKey(key);
    text = MessageText(key ? 259 : 246);
    code = 7;
  }
  int state = kOff;
  LaserGetState(state);
  if (state == kOn && text == MessageText(246)) text = "Heating";
  return text;
}

}  // namespace yrel::hardware
