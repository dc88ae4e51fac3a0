/*
 * Provides the default laser operations and the serial helpers that concrete lasers share. Most
 * operations only report a base-class call and fail, so a laser kind overrides those it supports.
 * The remaining code waits for a busy laser, exchanges commands that end in a carriage return, and
 * hands out error codes one at a time.
 */
#include "hardware/light/CmdLaser.h"

#include <cstdlib>

#include "hardware/core/ErrorReport.h"
#include "hardware/core/SystemInfo.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {

bool CCmdLaser::Base(const char* operation) const {
  ReportBaseClassCall("CCmdLaser", operation);
  return false;
}

bool CCmdLaser::LaserOn() { return Base("LaserOn"); }
bool CCmdLaser::LaserOff() { return Base("LaserOff"); }
bool CCmdLaser::LaserStandby() { return Base("LaserStandby"); }
bool CCmdLaser::LaserContinue() { return Base("LaserContinue"); }
bool CCmdLaser::LaserReadPowerPerc(int&) {
  // Unlike the neighbouring defaults this answers true after the report, with the percentage left
  // untouched.
  Base("LaserReadPowerPerc");
  return true;
}
bool CCmdLaser::LaserSetPowerPerc(int) { return Base("LaserSetPowerPerc"); }
bool CCmdLaser::LaserGetState(int&) { return Base("LaserGetState"); }
bool CCmdLaser::ReadTubeCurrent(double&) { return Base("ReadTubeCurrent"); }
bool CCmdLaser::ReadPowermW(double&) { return Base("ReadPowermW"); }
bool CCmdLaser::SetPowermW(double) { return Base("SetPowermW"); }
bool CCmdLaser::ReadBandwidth(double&) { return Base("ReadBandwidth"); }
bool CCmdLaser::ReadWavelength(int&) { return Base("ReadWavelength"); }
bool CCmdLaser::SetWavelength(int) { return Base("SetWavelength"); }
bool CCmdLaser::ReadHours(int&) { return Base("ReadHours"); }
bool CCmdLaser::ReadErrorCodes(int&) { return Base("ReadErrorCodes"); }
bool CCmdLaser::ReadPumpPowerW(double&) { return Base("ReadPumpPowerW"); }
bool CCmdLaser::SetPumpPowerW(double, bool) { return Base("SetPumpPowerW"); }
bool CCmdLaser::SwitchVitesseLigthLoop(int) { return Base("SwitchVitesseLigthLoop"); }
bool CCmdLaser::StepperHome() { return Base("StepperHome"); }
bool CCmdLaser::ReadWarmedup(std::string&) { return Base("ReadWarmedup"); }
bool CCmdLaser::Recovery() { return Base("Recovery"); }

void CCmdLaser::PurgeInterface() {
  if (!Interface()) {
    ReportErrorCode(211);
    return;
  }
  Interface()->PurgeReceiveQueue();
}

bool CCmdLaser::WaitWhileBusy() {
  if (!IsBusy()) return true;
  const DWORD start = GetTickCount();
  while (IsBusy()) {
    // The unsigned subtraction stays right when the tick counter wraps to zero. The limit is
    // tested before each 200 ms sleep, so the wait can overrun it by about one sleep.
    if (long(GetTickCount() - start) > busyTimeoutMs_) {
      ReportErrorCode(203);
      return false;
    }
    Sleep(200);
  }
  return true;
}

std::string CCmdLaser::GetStatusText(std::string& text, long& code) {
  text = StatusText();
  code = StateCode();
  return text;
}

bool CCmdLaser::QueryCarriageReturn(const std::string& command, std::string& answer) {
  answer.clear();
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  if (!Interface()->Send(command)) {
    Interface()->FreeLine();
    return false;
  }
  answer = Interface()->ReadAnswer('\r', 8000);
  // Drops whatever follows the carriage return, such as a line feed, so that it is not taken for
  // the start of the next answer.
  PurgeInterface();
  return answer != "Error";
}

bool CCmdLaser::NextErrorCode(std::vector<int>& pending, int& code) {
  code = 0;
  if (!Connected()) return true;
  // Pending codes are used up before the laser is asked again. The caller owns the list and must
  // pass the same one each time, or the remaining codes are lost.
  if (!pending.empty()) {
    code = pending.front();
    pending.erase(pending.begin());
    return true;
  }
  std::string answer;
  if (!QueryCarriageReturn("?F\r\n", answer)) return false;
  size_t start = 0;
  bool first = true;
  // An answer "3&7&12" returns 3 and queues 7 and 12 for the next two calls. The test includes the
  // end position, so an empty answer still makes one pass and yields code 0.
  while (start <= answer.size()) {
    const size_t end = answer.find('&', start);
    const int value = std::atoi(answer.substr(start, end - start).c_str());
    if (first)
      code = value;
    else
      pending.push_back(value);
    first = false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

bool CCmdLaser::IsKaltorLaserModule() {
  const CSystemInfo* info = SystemInformation();
  return info && info->IsKaltorLaserModule();
}

bool CCmdLaser::ReadsConnected(const CKqvObject* device) {
  // Compares displayed text, so the device counts as connected only while its status text equals
  // message 201 exactly; a null device reads as not connected.
  return device && device->StatusText() == MessageText(201);
}

}  // namespace yrel::hardware
