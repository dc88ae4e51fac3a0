#include "hardware/light/Servo.h"

#include <algorithm>
#include <cmath>

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/interfaces/FirmwareParameterOle.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/StatusCodes.h"
#include "platform/base/Clock.h"
#include "platform/base/WinPrintf.h"

namespace yrel::hardware {

CServo::CServo() : CServoOle("CServo") {}

CServo::~CServo() {
  UnregisterFromPolling();
  if (!IsOnlyForAdjust()) SaveCurrentPositionToDB(true);
  StopWorker();
  command_.reset();
}

BOOL CServo::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control");
  auto integer = [&record](const char* column) {
    long value = 0;
    return record.ReadInt(column, value) ? value : 0L;
  };
  auto number = [&record](const char* column) {
    double value = 0;
    return record.ReadDouble(column, value) ? value : 0.0;
  };
  std::string text;
  SetFirmwareAutomationKind(record.ReadText("Kind of FW Automation", text) ? text : std::string());
  SetSubAddress(record.ReadText("Control Subaddress", text) ? std::strtol(text.c_str(), nullptr, 10) : 0);
  maximum_ = int(integer("Maximum Input"));
  minimum_ = int(integer("Minimum Input"));
  defaultValue_ = integer("Default Value");
  current_ = int(defaultValue_);
  maxTimeMs_ = integer("Max Positioning Time");
  bool manual = false;
  SetManualControl(record.ReadBool("Control Manual", manual) && manual);
  type_ = record.ReadText("ID Potential", text) ? text : std::string();
  upper_ = number("UpperLimit");
  lower_ = number("LowerLimit");
  a0_ = number("a0");
  a1_ = number("a1");
  increment_ = std::fabs(a1_);
  if (a1_ == 0) ReportError("A1 == 0");
  backlash_ = int(integer("Loose"));
  SetNodeInterval(number("SubBus Delay") * 1000.0);
  offsetName_.clear();
  const CSystemInfo* system = SystemInformation();
  if (system && system->IsKaltorLaserModule() && record.ReadText("Control FirmwareOffset", text)) offsetName_ = text;
  return TRUE;
}

BOOL CServo::Init() {
  SetState(200);
  CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
  if (!link) {
    ReportError(InterfaceText() + ": Interface not found");
    SetLastErrorCode(eErrorCodeNoInterface);
    return FALSE;
  }
  command_.reset();
  if (link->Kind() != 501) {
    ReportErrorCode(211);
    return FALSE;
  }
  command_ = std::make_unique<CCmdServoCan>(IsSimulated());
  command_->SetInterface(link, int(SubAddressOnNode()), nullptr, NodeInterval());
  command_->SetQuiet(Quiet());
  command_->SetServoType(type_ == "ServoKQV" ? CCmdServoCan::kKqv
                         : type_ == "ServoF" ? CCmdServoCan::kStand
                         : type_ == "ServoTolmarin" ? CCmdServoCan::kTolmarin
                                                    : CCmdServoCan::kUnknown);
  offsetParameter_ = offsetName_.empty() ? nullptr : CFirmwareParameterOle::Devices().Find(offsetName_);
  if (!command_->IsHwAccessible()) {
    ReportErrorCode(227);
    return FALSE;
  }
  SetState(201);
  bool result = true;
  if (!IsSimulated()) {
    int positions = 0;
    command_->ReadServo(2, positions);
    if (positions != maximum_) {
      SetStateCode(kWrongPositions);
      const std::string text = platform::WinFormat("Has %lu Positions, should be %lu", (unsigned long)positions,
                                                   (unsigned long)maximum_);
      SetStatusText(text);
      ReportError(text);
      SetLastErrorCode(eErrorCodeWrongPositions);
      result = false;
    }
  }
  WriteValue(int(defaultValue_));
  if (ManualControl()) RegisterForPolling();
  return result;
}

int CServo::lPositionToValue(double position) {
  if (std::fabs(a1_) <= 1e-20) return 0;
  return int(std::lround((position - a0_) / a1_));
}

double CServo::ReadMaxPosition() { return dValueToPosition(a1_ > 0 ? maximum_ : minimum_); }
double CServo::ReadMinPosition() { return dValueToPosition(a1_ > 0 ? minimum_ : maximum_); }

int CServo::ReadStatus() {
  if (!command_) return -1;
  int status = 0;
  command_->ReadServo(0, status);
  return status;
}

bool CServo::ReadPosition(double& position) {
  position = position_;
  return true;
}

bool CServo::ReadTargetValue(int& value) {
  value = lastTarget_;
  return true;
}

bool CServo::WriteValue(int value) { return WritePosition(dValueToPosition(value)); }

bool CServo::WritePosition(double x) {
  if (x > upper_)
    x = upper_;
  else if (x < lower_)
    x = lower_;
  if (inPosition_ && std::fabs(position_ - x) < 1e-6) return true;
  const int v = lPositionToValue(x);
  lastHanded_ = v;
  inPosition_ = false;
  pending_.exchange(v);
  lastTarget_ = v;
  readPending_ = true;
  if (!workerStarted_) StartWorker();
  if (!RegisteredForPolling()) position_ = dValueToPosition(v);
  return true;
}

bool CServo::ReadValue(int& value) {
  if (readPending_) {
    int read = 0;
    if (!command_ || !command_->ReadServo(1, read)) {
      value = current_;
      return false;
    }
    current_ = read;
    if (!ManualControl() && inPosition_) readPending_ = false;
  }
  value = current_;
  return true;
}

bool CServo::IsBusy() {
  if (IsSimulated()) return !inPosition_;
  if (!command_) {
    ReportErrorCode(211);
    return false;
  }
  if (timedOut_) {
    if (command_->IsBusy()) return true;
    // The drive came to rest after all: where it stands now is where it is.
    timedOut_ = false;
    if (pending_ == -1) inPosition_ = true;
  }
  if (pending_ != -1) return true;
  return !inPosition_;
}

void CServo::StartWorker() {
  if (worker_.joinable()) worker_.join();
  running_ = true;
  workerStarted_ = true;
  worker_ = std::thread([this] { WorkerLoop(); });
}

void CServo::StopWorker() {
  {
    std::lock_guard<std::mutex> guard(workerMutex_);
    running_ = false;
  }
  wake_.NotifyAll();
  // The worker wakes from every wait when told to stop, so it ends within
  // one command.
  if (worker_.joinable()) worker_.join();
  workerStarted_ = false;
}

bool CServo::Pause(uint32_t ms) {
  std::unique_lock<std::mutex> lock(workerMutex_);
  wake_.WaitUntil(lock, platform::NowMs() + ms, [this] { return !running_; });
  return running_;
}

void CServo::WorkerLoop() {
  while (running_) {
    if (pending_ != -1) MoveToTarget(pending_.exchange(-1));
    Pause(50);
  }
  workerStarted_ = false;
}

CServo::WaitEnd CServo::WaitWhileBusy(uint64_t startMs, uint32_t pollMs) {
  while (command_->IsBusy()) {
    if (platform::NowMs() - startMs > uint64_t(maxTimeMs_)) return WaitEnd::TimedOut;
    if (!Pause(pollMs)) return WaitEnd::Stopped;
  }
  return WaitEnd::Idle;
}

bool CServo::MoveToTarget(int v) {
  if (v == -1) return false;
  int c = 0;
  ReadValue(c);
  if (c == v) {
    inPosition_ = true;
    FirePositionEvents(false);
    return true;
  }
  inPosition_ = false;
  if (!command_) return false;
  uint64_t waitStart = platform::NowMs();
  WaitEnd end = WaitWhileBusy(waitStart, 100);
  if (end == WaitEnd::Stopped) return false;
  if (end == WaitEnd::TimedOut) {
    ReportErrorCode(203);
    timedOut_ = true;
    std::string text;
    command_->CheckNodeError(&text, true, true);
    position_ = dValueToPosition(v);
    return false;
  }
  timedOut_ = false;
  const int sign = backlash_ > 0 ? 1 : -1;
  if (backlash_ != 0 && sign * (c - v) <= 0) {
    if (!MoveTo(v + backlash_)) ReportErrorCode(240);
    waitStart = platform::NowMs();
    end = WaitWhileBusy(waitStart, 100);
    if (end == WaitEnd::Stopped) return false;
    if (end == WaitEnd::TimedOut) {
      ReportErrorCode(203);
      timedOut_ = true;
      return false;
    }
    if (MoveTo(v))
      position_ = dValueToPosition(v);
    else
      ReportErrorCode(240);
  } else if (!MoveTo(v)) {
    ReportErrorCode(240);
  }
  // The limit counts from the start of the wait before the last command.
  end = WaitWhileBusy(waitStart, 50);
  if (end == WaitEnd::Stopped) return false;
  if (end == WaitEnd::TimedOut) {
    ReportErrorCode(203);
    timedOut_ = true;
    return false;
  }
  timedOut_ = false;
  // A move that ended is in position (else IsBusy would answer true for
  // good after the first move).
  if (pending_ == -1) inPosition_ = true;
  FirePositionEvents(false);
  return true;
}

bool CServo::MoveTo(int n) {
  const double p = std::min(std::max(dValueToPosition(n), lower_), upper_);
  int value = std::max(lPositionToValue(p), 0);
  value = std::max(std::min(value, maximum_), minimum_);
  readPending_ = true;
  if (!command_) return true;
  const bool ok = command_->SetServo(value);
  if (ok) current_ = value;
  position_ = dValueToPosition(current_);
  return ok;
}

void CServo::FirePositionEvents(bool polled) {
  CHardwareSystem::Lock();
  VARIANT position;
  VariantInit(&position);
  position.vt = VT_R8;
  position.dblVal = position_;
  FireHardwareEvent(eEventServo, Name(), polled ? 2 : 102, position);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = current_;
  FireHardwareEvent(eEventServo, Name(), polled ? 1 : 101, value);
  CHardwareSystem::Unlock();
}

bool CServo::WaitForPosition(double& position) {
  const uint64_t start = platform::NowMs();
  while (command_ && command_->IsBusy()) {
    if (platform::NowMs() - start > uint64_t(maxTimeMs_)) {
      ReportErrorCode(203);
      timedOut_ = true;
      position = position_;
      return false;
    }
    Sleep(50);
  }
  readPending_ = true;
  int value = 0;
  if (!ReadValue(value)) {
    position = position_;
    return false;
  }
  position_ = dValueToPosition(value);
  position = position_;
  return true;
}

void CServo::Update() {
  if (!command_ || IsBusy()) return;
  if (!command_->IsChanged()) return;
  double position = 0;
  if (!WaitForPosition(position)) ReportErrorCode(232);
  FirePositionEvents(true);
}

double CServo::TargetPosition() {
  if (IsBusy()) return dValueToPosition(lastTarget_);
  int value = 0;
  ReadValue(value);
  return dValueToPosition(value);
}

bool CServo::SaveCurrentPositionToDB(bool report) {
  SetTableName("Available Servos");
  const bool found = SelectByAvailableId(Name()) > 0;
  if (found)
    WriteLongField("Default Value", current_);
  else if (report)
    ReportError("DB Error Available Servos");
  CloseTable();
  SetTableName("Ketra Servos");
  return found;
}

void CServo::SetCalibrationConstants(double a0, double a1) {
  SetTableName("Calibration Servos");
  if (SelectByAvailableId(Name()) == 1) {
    WriteDoubleField("a0", a0);
    WriteDoubleField("a1", a1);
  } else {
    ReportError("Can't find Servo in Calibration Servos");
  }
  CloseTable();
  SetTableName("Ketra Servos");
  a0_ = a0;
  a1_ = a1;
  increment_ = std::fabs(a1);
  position_ = dValueToPosition(current_);
}

void CServo::GetCalibrationConstants(double& a0, double& a1) {
  a0 = a0_;
  a1 = a1_;
}

bool CServo::WriteFirmwareOffset(int offset) {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!offsetParameter_ || !system || !command_) return false;
  system->UpdateThread().Suspend();
  bool ok = offsetParameter_->WriteValue(offset);
  if (ok) ok = command_->Reset() && WriteValue(current_);
  system->UpdateThread().Resume();
  return ok;
}

bool CServo::ReadFirmwareOffset(int& offset) {
  offset = 0;
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!offsetParameter_ || !system || !command_) return false;
  system->UpdateThread().Suspend();
  long value = 0;
  const bool ok = offsetParameter_->ReadValue(value);
  offset = int(value);
  system->UpdateThread().Resume();
  return ok;
}

void CServo::ResetMotion() {
  running_ = true;
  workerStarted_ = false;
  pending_ = -1;
  timedOut_ = false;
  position_ = kUnknownPosition;
  lastHanded_ = -20;
}

bool CServo::RebootDevice() {
  UnregisterFromPolling();
  StopWorker();
  command_.reset();
  ResetMotion();
  return Reboot();
}

}  // namespace yrel::hardware
