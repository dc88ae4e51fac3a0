#include "hardware/light/Laser.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "hardware/core/ErrorReport.h"
#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/interfaces/DioOle.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/StatusOle.h"
#include "hardware/light/CmdLaser.h"
#include "hardware/light/CmdLaserFactory.h"
#include "hardware/light/SwitchOle.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware {

namespace {

constexpr int kWarmUp = 0, kCooling = 1, kMinute = 3;

template <class Pick>
CLaser* FindLaser(Pick pick) {
  for (CLaserOle* device : CLaserOle::Devices().All())
    if (auto* laser = dynamic_cast<CLaser*>(device); laser && pick(*laser)) return laser;
  return nullptr;
}

VARIANT Value(VARTYPE vt, double number) {
  VARIANT value;
  VariantInit(&value);
  value.vt = vt;
  if (vt == VT_R8) value.dblVal = number;
  if (vt == VT_I4) value.lVal = LONG(number);
  if (vt == VT_I2) value.iVal = SHORT(number);
  return value;
}

}  // namespace

CLaser::CLaser() : CLaserOle("CLaser") {}

CLaser::~CLaser() { Release(); }

BOOL CLaser::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control");
  control_ = InterfaceText();
  std::string text;
  ledText_ = record.ReadText("Control LED", text) ? text : std::string();
  statusText_ = record.ReadText("Control Status", text) ? text : std::string();
  bool flag = false;
  offOnExit_ = record.ReadBool("Laser Off On Exit", flag) && flag;
  manual_ = record.ReadBool("Control Manual", flag) && flag;
  SetManualControl(manual_);
  SetBeamPathLink(record.ReadText("Next Optical Device", text) ? text : std::string());
  long value = 0;
  offDelay_ = record.ReadInt("Power off delay sec", value) ? value : 0;
  onDelay_ = record.ReadInt("Power on delay sec", value) ? value : 0;
  version_ = (record.ReadText("Version", text) ? text : std::string());
  double number = 0;
  maxPowermW_ = record.ReadDouble("Maximum Output Power mW", number) ? number : 0.0;
  minPercent_ = record.ReadInt("Minimum stable Power perc", value) ? int(value) : 0;
  if (minPercent_ < 0) {
    minPercent_ = 0;
    ReportError("Minimum stable Power perc: lower then 0");
  } else if (minPercent_ > 100) {
    minPercent_ = 100;
    ReportError("Maximum Power: greater then 100");
  }
  minWavelength_ = record.ReadInt("Minimum Wavelength", value) ? int(value) : 0;
  maxWavelength_ = record.ReadInt("Maximum Wavelength", value) ? int(value) : 0;
  special_ = record.ReadDouble("Special Value", number) ? number : 0.0;
  return TRUE;
}

void CLaser::SetLaserState(int id) {
  if (command_) command_->SetState(id);
  SetState(id);
}

BOOL CLaser::Init() {
  SetLaserState(200);
  command_.reset();
  std::string led = ledText_;
  light2_ = nullptr;
  if (const size_t comma = led.find(','); comma != std::string::npos) {
    light2_ = CDIOOle::Devices().Find(led.substr(comma + 1));
    led = led.substr(0, comma);
  }
  light1_ = CDIOOle::Devices().Find(led);
  if (!light1_) ReportError("No Laser Control LED available");
  command_ = MakeLaserCommand(HardwareKind(), IsSimulated());
  if (!command_) {
    ReportError("No Cmd Interface");
    return FALSE;
  }
  command_->SetExpectedVersion(version_);
  mains_ = nullptr;
  if (CInterfaces* link = InterfaceRegistry::Instance().Find(control_))
    command_->SetInterface(link, 0, nullptr, 0);
  else
    mains_ = CSwitchOle::Devices().Find(control_);
  signals_ = statusText_.size() > 1 ? CStatusOle::Devices().Find(statusText_) : nullptr;
  lines_.clear();
  SetTableName("Available Laser Wavelength");
  const long records = OpenTable();
  for (long i = 0; i < records; ++i) {
    std::string id;
    ReadStringField(id, "ID Available");
    if (id == Name()) {
      long wavelength = 0;
      ReadLongField(wavelength, "Wavelength");
      lines_.push_back((unsigned long)wavelength);
    }
    if (!MoveNextRecord()) break;
  }
  CloseTable();
  SetTableName("Ketra Lasers");
  if (lines_.empty()) {
    ReportError("Init: No. of Laserlines = 0");
    return FALSE;
  }
  command_->SetMainsSwitch(mains_);
  command_->SetStatusSignals(signals_);
  command_->SetLaserName(Name());
  command_->SetSpecialValue(special_);
  if (!command_->IsHwAccessible()) {
    ReportErrorCode(227);
    command_->MarkOff();
    return FALSE;
  }
  if (command_->IsWavelengthChangeable()) command_->SetWavelength(int(lines_.front()));
  int state = 0;
  ReadState(state, true);
  if (state != 0 && HardwareKind() != 529) ++LasersOnCount();
  if (LasersOnCount() > 0) Light(true);
  SetLaserState(201);
  if (manual_) RegisterForPolling();
  if (HoursCounted()) ReadStartHours(state);
  Update();
  if (power_ < minPercent_) SetPowerPerc(minPercent_);
  return TRUE;
}

bool CLaser::HoursCounted() const {
  const CSystemInfo* info = SystemInformation();
  return !IsSimulated() || (info && info->IsKaltorLaserModule() && !IsSystemDummy());
}

void CLaser::ReadStartHours(int state) {
  if (command_->HasHoursCounter()) {
    int hours = 0;
    command_->ReadHours(hours);
    hours_ = hours;
  } else {
    CRegistrySettings registry(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
    if (registry.KeyExists(kHoursKey)) {
      hours_ = registry.ReadDouble(kHoursKey, Name());
    } else {
      registry.CreateKey(kHoursKey);
      hours_ = 0.0;
    }
  }
  if (state == 0) return;
  const std::string exit = CRegistrySettings(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS).ReadString("Ketra", "KqvExitTime");
  int day = 0, month = 0, year = 0, hour = 0, minute = 0;
  if (std::sscanf(exit.c_str(), "%d.%d.%d %d %d", &day, &month, &year, &hour, &minute) != 5 || day == 0) {
    ReportError("KqvExitTime not found!");
    return;
  }
  std::tm then{};
  then.tm_mday = day;
  then.tm_mon = month - 1;
  then.tm_year = year - 1900;
  then.tm_hour = hour;
  then.tm_min = minute;
  then.tm_isdst = -1;
  const std::time_t exitTime = std::mktime(&then);
  const long minutes = long(std::difftime(std::time(nullptr), exitTime) / 60);
  hours_ += double(minutes) / 60;
}

void CLaser::WriteHours() {
  if (!command_ || !HoursCounted()) return;
  CRegistrySettings registry(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  registry.WriteDouble(kHoursKey, Name(), hours_);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y %H %M", &local);
  registry.WriteString("Ketra", "KqvExitTime", text);
}

void CLaser::Release() {
  for (int which : {kWarmUp, kCooling, kMinute}) {
    UINT_PTR& timer = which == kWarmUp ? warmUpTimer_ : which == kCooling ? coolingTimer_ : minuteTimer_;
    if (timer) ::KillTimer(nullptr, timer);
    timer = 0;
  }
  if (manual_) UnregisterFromPolling();
  WriteHours();
  command_.reset();
}

void CLaser::Light(bool on) {
  for (CDIOOle* light : {light1_, light2_})
    if (light) light->WriteValue(on ? 1 : 0);
}

bool CLaser::ReadState(int& state, bool fromDevice) {
  if (!command_) return false;
  if (!fromDevice) {
    state = state_;
    return true;
  }
  std::lock_guard<std::recursive_mutex> guard(LaserLock());
  int read = state_;
  const bool ok = command_->LaserGetState(read);
  if (!ok) ReportError("CLaser::ReadState");
  state_ = read;
  state = state_;
  return ok;
}

int CLaser::SelectMode(int mode) {
  if (!command_) return 0;
  switch (mode) {
    case 0: SwitchOff(); break;
    case 1:
      if (StatusText().find("Heating") != std::string::npos) break;
      if (state_ == 0) SwitchOn();
      if (state_ == 2) Continue();
      break;
    case 2:
      if (state_ == 0) SwitchOn();
      Standby();
      break;
    default: return 0;
  }
  FireChanges(false);
  return 1;
}

void CLaser::SwitchOn() {
  KillTimer(kCooling);
  bool ok = command_->PowerOn();
  if (ok) ok = command_->LaserOn();
  if (!command_->HasHoursCounter() && !minuteTimer_) minuteTimer_ = ::SetTimer(nullptr, 0, 60000, MinuteTick);
  if (onDelay_ > 0) {
    SetLaserState(244);
    FireChanges(true);
    warmUpCount_ = 0;
    warmUpTimer_ = ::SetTimer(nullptr, 0, 1000, WarmUpTick);
  }
  if (light1_) {
    Light(true);
    if (HardwareKind() != 529) ++LasersOnCount();
  }
  if (command_->IsStandbyPossible()) command_->LaserContinue();
  if (!ok) ReportError("LaserOn");
  state_ = command_->GetState();
}

void CLaser::SwitchOff() {
  KillTimer(kWarmUp);
  if (!command_) return;
  bool ok = true;
  if (offDelay_ > 0 && state_ != 0) {
    if (command_->IsStandbyPossible()) ok = command_->LaserStandby();
    if (ok) ok = command_->LaserOff();
    coolingCount_ = 0;
    coolingTimer_ = ::SetTimer(nullptr, 0, 1000, CoolingTick);
    SetLaserState(245);
  } else {
    ok = command_->LaserOff();
    if (ok) ok = command_->PowerOff();
    SetLaserState(command_->Connected() ? 201 : 200);
  }
  if (light1_) {
    --LasersOnCount();
    if (HardwareKind() == 529 || LasersOnCount() <= 0) Light(false);
  }
  if (minuteTimer_) KillTimer(kMinute);
  state_ = command_->GetState();
  if (!ok) ReportError("LaserOff");
}

void CLaser::Standby() {
  if (!command_->IsStandbyPossible()) return;
  if (command_->LaserStandby())
    state_ = command_->GetState();
  else
    ReportError("LaserStandby");
}

void CLaser::Continue() {
  if (!command_->IsStandbyPossible()) return;
  SetPowerPerc(power_);
  if (command_->LaserContinue())
    state_ = command_->GetState();
  else
    ReportError("LaserContinue");
}

bool CLaser::TimerRunning(int which) const {
  return (which == kWarmUp ? warmUpTimer_ : which == kMinute ? minuteTimer_ : coolingTimer_) != 0;
}

bool CLaser::KillTimer(int which) {
  if (which == kMinute) {
    const bool killed = minuteTimer_ && ::KillTimer(nullptr, minuteTimer_);
    minuteTimer_ = 0;
    return killed;
  }
  UINT_PTR& timer = which == kWarmUp ? warmUpTimer_ : coolingTimer_;
  bool killed = false;
  if (timer) killed = ::KillTimer(nullptr, timer);
  timer = 0;
  FireChanges(true);
  return killed;
}

void CALLBACK CLaser::WarmUpTick(HWND, UINT, UINT_PTR id, DWORD) {
  CLaser* laser = FindLaser([id](CLaser& l) { return l.warmUpTimer_ == id; });
  if (!laser) {
    ::KillTimer(nullptr, id);
    return;
  }
  if (laser->inFire_) return;
  if (++laser->warmUpCount_ >= laser->onDelay_) {
    laser->SetLaserState(246);
    laser->KillTimer(kWarmUp);
  }
}

void CALLBACK CLaser::CoolingTick(HWND, UINT, UINT_PTR id, DWORD) {
  CLaser* laser = FindLaser([id](CLaser& l) { return l.coolingTimer_ == id; });
  if (!laser) {
    ::KillTimer(nullptr, id);
    return;
  }
  if (laser->inFire_) return;
  if (++laser->coolingCount_ >= laser->offDelay_) {
    laser->SetLaserState(201);
    laser->KillTimer(kCooling);
    laser->LaserPowerOff();
  }
}

void CALLBACK CLaser::MinuteTick(HWND, UINT, UINT_PTR id, DWORD) {
  CLaser* laser = FindLaser([id](CLaser& l) { return l.minuteTimer_ == id; });
  if (!laser) {
    ::KillTimer(nullptr, id);
    return;
  }
  laser->AddMinute();
}

bool CLaser::LaserPowerOff() { return command_ && command_->PowerOff(); }

bool CLaser::SetPowerPerc(int percent) {
  if (!command_) return false;
  if (!command_->IsPowerPercChangeable()) return true;
  percent = std::max(percent, minPercent_);
  const bool ok = command_->LaserSetPowerPerc(percent);
  if (ok) power_ = percent;
  FireChanges(false);
  return ok;
}

bool CLaser::ReadPowerPerc(int& percent) {
  percent = 0;
  if (!command_ || !command_->IsPowerPercReadable()) return false;
  bool ok = true;
  if (state_ == 1) {
    int read = power_;
    ok = command_->LaserReadPowerPerc(read);
    if (ok) power_ = read;
  }
  power_ = std::max(power_, minPercent_);
  percent = power_;
  return ok;
}

bool CLaser::ReadTubeCurrent(double& amperes) {
  if (!command_ || !command_->IsCurrentReadable()) return false;
  const bool ok = command_->ReadTubeCurrent(current_);
  amperes = current_;
  return ok;
}

bool CLaser::IsBusy() {
  if (command_) return command_->IsBusy() || StateCode() != 7;
  return warmUpTimer_ != 0 || coolingTimer_ != 0;
}

bool CLaser::ReadBandWidth(double& bandwidth) {
  return command_ && command_->IsBandwidthReadable() && command_->ReadBandwidth(bandwidth);
}

bool CLaser::ReadWavelength(int& nanometres) {
  if (!command_) return false;
  if (!command_->CanReadWavelength()) return true;
  return command_->ReadWavelength(nanometres);
}

int CLaser::lWavelength(int index) {
  return index < 0 || size_t(index) >= lines_.size() ? 0 : int(lines_[size_t(index)]);
}

int CLaser::lReadMinWavelength() {
  if (!command_) return 0;
  int base = minWavelength_;
  if (base == 0)
    base = lines_.empty() ? 10000 : int(*std::min_element(lines_.begin(), lines_.end()));
  if (IsSimulated() || command_->MinWavelength() == 0) return base;
  return std::max(command_->MinWavelength(), minWavelength_);
}

int CLaser::lReadMaxWavelength() {
  if (!command_) return 0;
  int base = maxWavelength_;
  if (base == 0) base = lines_.empty() ? 0 : int(*std::max_element(lines_.begin(), lines_.end()));
  if (IsSimulated() || command_->MaxWavelength() == 0) return base;
  return maxWavelength_ == 0 ? command_->MaxWavelength() : std::min(command_->MaxWavelength(), maxWavelength_);
}

bool CLaser::ChangeWavelength(int nanometres) {
  if (!command_ || !command_->IsWavelengthChangeable()) return false;
  nanometres = std::max(nanometres, lReadMinWavelength());
  nanometres = std::min(nanometres, lReadMaxWavelength());
  const bool ok = command_->SetWavelength(nanometres);
  if (ok) {
    if (lines_.empty())
      lines_.push_back((unsigned long)nanometres);
    else
      lines_.front() = (unsigned long)nanometres;
  }
  return ok;
}

void CLaser::StoreWavelengthToDatabase(bool store) {
  const bool changed = !lines_.empty() && ChangeWavelength(int(lines_.front()));
  if (IsSimulated() || !store) return;
  if (!changed) {
    ReportError("Can't change Wavelength");
    return;
  }
  if (!command_->IsWavelengthChangeable()) {
    ReportError("StoreWavelength not allowed");
    return;
  }
  SetTableName("Available Laser Wavelength");
  const long records = OpenTable();
  for (long i = 0; i < records; ++i) {
    std::string id;
    ReadStringField(id, "ID Available");
    if (id == Name()) {
      WriteLongField("Wavelength", long(lines_.front()));
      break;
    }
    if (!MoveNextRecord()) break;
  }
  CloseTable();
  SetTableName("Ketra Lasers");
}

bool CLaser::ReadTotalPowermWatt(double& milliwatts) {
  if (!command_) return false;
  if (!command_->IsPowerReadable()) {
    milliwatts = 0.0;
    return true;
  }
  const bool ok = command_->ReadPowermW(powermW_);
  milliwatts = powermW_;
  return ok;
}

bool CLaser::SetTotalPowermWatt(double milliwatts) {
  return command_ && command_->IsPowerChangeablemW() && command_->SetPowermW(milliwatts);
}

bool CLaser::ReadPumpPowermWatt(double& milliwatts) {
  if (!command_) return false;
  if (!command_->IsPumpPowerReadable()) {
    milliwatts = 0.0;
    return true;
  }
  double watts = 0;
  const bool ok = command_->ReadPumpPowerW(watts);
  pumpmW_ = watts * 1000;
  milliwatts = pumpmW_;
  return ok;
}

bool CLaser::SetPumpPowermWatt(double milliwatts) {
  if (!command_ || !command_->IsPumpPowerChangeable()) return false;
  milliwatts = std::min(milliwatts, dMaxPumpPowermWatt());
  return command_->SetPumpPowerW(milliwatts * 0.001, true);
}

double CLaser::ReadHours() {
  if (!command_) return 0.0;
  if (command_->HasHoursCounter()) {
    int hours = 0;
    command_->ReadHours(hours);
    hours_ = hours;
  }
  if (startHours_ < 0) startHours_ = hours_;
  return hours_;
}

short CLaser::GetLaserPossibilities() {
  if (!command_) return 0;
  CCmdLaser& c = *command_;
  int bits = 0;
  if (c.IsPowerReadable()) bits |= 64;
  if (c.IsPowerPercReadable()) bits |= 128;
  if (c.IsPowerChangeablemW()) bits |= 2;
  if (c.IsPowerPercChangeable()) bits |= 1;
  if (c.IsPumpPowerReadable()) bits |= 4;
  if (c.IsPumpPowerChangeable()) bits |= 8;
  if (c.IsWavelengthChangeable()) bits |= 1024;
  if (c.IsCurrentReadable()) bits |= 256;
  if (c.IsCurrentChangeable()) bits |= 512;
  if (!c.IsStandbyPossible()) bits |= 32;
  if (c.IsBandwidthReadable()) bits |= 16;
  if (c.IsMaxPowerReadable()) bits |= 2048;
  if (c.IsOnlyStandbyStart()) bits |= 4096;
  return short(bits);
}

bool CLaser::Recovery() { return command_ && command_->Recovery(); }

short CLaser::IsIgnitionState() {
  if (command_ && command_->HasIgnitionState())
    ignition_ = command_->ReadIgnitionState() ? 1 : 0;
  else
    ignition_ = -1;
  return ignition_;
}

bool CLaser::RebootDevice() {
  if (manual_) UnregisterFromPolling();
  if (SelectByAvailableId(Name()) > 0 && CurrentRecord()) ReadFieldsData(*CurrentRecord());
  CloseTable();
  return Init();
}

void CLaser::Update() {
  if (!command_ || !RegisteredForPolling() || !CHardwareSystem::Current()) return;
  const std::string status = StatusText();
  const unsigned long now = GetTickCount();
  if (!refreshed_ || now - lastRefreshMs_ >= 1000) {
    refreshed_ = true;
    lastRefreshMs_ = now;
    const double hours = ReadHours();
    char text[64];
    std::snprintf(text, sizeof text, " %d / %.1f h", int(hours), hours - startHours_);
    hoursText_ = text;
    std::string commandText;
    long code = 0;
    command_->GetStatusText(commandText, code);
    SetStatusText(commandText);
    SetStateCode(code);
    state_ = command_->GetState();
  }
  double value = 0;
  ReadPumpPowermWatt(value);
  ReadTotalPowermWatt(value);
  ReadTubeCurrent(current_);
  int percent = 0;
  ReadPowerPerc(percent);
  IsIgnitionState();
  FireChanges(StatusText() != status);
}

void CLaser::FireChanges(bool statusChanged) {
  if (!CHardwareSystem::Current() || inFire_) return;
  inFire_ = true;
  if (std::abs(current_ - lastCurrent_) > 0.1) {
    lastCurrent_ = current_;
    FireHardwareEvent(eEventLaser, Name(), 1, Value(VT_R8, current_));
  }
  if (power_ != lastPower_) {
    lastPower_ = power_;
    FireHardwareEvent(eEventLaser, Name(), 2, Value(VT_I4, power_));
  }
  if (state_ != lastState_) {
    lastState_ = state_;
    FireHardwareEvent(eEventLaser, Name(), 3, Value(VT_I4, state_));
  }
  if (statusChanged) {
    lastState_ = state_;
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = yrel::com::BstrFromUtf8(StatusText());
    FireHardwareEvent(eEventLaser, Name(), 4, text);
    VariantClear(&text);
  }
  if (std::abs(pumpmW_ - lastPumpmW_) > 10) {
    lastPumpmW_ = pumpmW_;
    FireHardwareEvent(eEventLaser, Name(), 5, Value(VT_R8, pumpmW_));
  }
  if (std::abs(powermW_ - lastPowermW_) > 1) {
    lastPowermW_ = powermW_;
    FireHardwareEvent(eEventLaser, Name(), 6, Value(VT_R8, powermW_));
  }
  if (ignition_ != lastIgnition_ && ignition_ != -1) {
    lastIgnition_ = ignition_;
    FireHardwareEvent(eEventLaser, Name(), 7, Value(VT_I2, ignition_));
  }
  inFire_ = false;
}

}  // namespace yrel::hardware
