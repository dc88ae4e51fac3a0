#include "hardware/light/AOMDriver.h"

#include <algorithm>
#include <cmath>

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/light/AttenuatorChannels.h"
#include "hardware/light/CmdAAMODnC.h"
#include "hardware/light/LaserColl.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/StatusCodes.h"
#include "platform/base/Clock.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware {

namespace {
constexpr long kSerialPortKind = 502;
}

CAOMDriver::CAOMDriver() : CAOMDriverOle("CAOMDriver") {
  SetTableName("Ketra AOM Drivers");
  settings_.fill(-1);
}

CAOMDriver::~CAOMDriver() = default;

BOOL CAOMDriver::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record);
  record.ReadDouble("Minimum Frequency", minFrequency_);
  record.ReadDouble("Maximum Frequency", maxFrequency_);
  long value = 0;
  minPower_ = record.ReadInt("Minimum Power", value) ? int(value) : 0;
  maxPower_ = record.ReadInt("Maximum Power", value) ? int(value) : 0;
  resetMs_ = record.ReadInt("Reset Time", value) ? value : 0;
  upperWavelength_ = record.ReadInt("Upper Wavelength", value) ? int(value) : 0;
  lowerWavelength_ = record.ReadInt("Lower Wavelength", value) ? int(value) : 0;
  return TRUE;
}

void CAOMDriver::LoadChannels() {
  SetTableName("Ketra Attenuator Channels");
  channels_.fill(Channel{});
  loaded_ = 0;
  channelCount_ = OpenSelection({{"Available AOM Driver", Name()}, {"Line", 0L, false}});
  if (channelCount_ == 0) {
    ReportError("No AOTF Lines found");
  } else {
    loaded_ = int(channelCount_);
    ReadStringField(wavelengthChange_, "Kind of Wavelength Change");
    if (channelCount_ == 1 && wavelengthChange_ == "tunable") {
      ReadStringField(laserName_, "Ketra Wavelength.ID Available");
      ReadStringField(channelName_, "Available Attenuator Channels.ID Available");
    }
    for (long i = 0; i < channelCount_; ++i) {
      long number = 0, line = 0;
      double frequency = 0, power = 0;
      ReadLongField(number, "Channel No");
      ReadLongField(line, "Line");
      ReadDoubleField(frequency, "Frequency");
      ReadDoubleField(power, "Power");
      if (number >= 1 && number <= kChannels)
        channels_[size_t(number - 1)] = {line, frequency, power};
      else
        ReportError("Wrong channel number in AOMDriver");
      MoveNextRecord();
    }
  }
  CloseTable();
  SetTableName("Ketra AOM Drivers");
}

void CAOMDriver::LoadPowerTable() {
  SetTableName("AOM Drivers Power Calibration");
  levels_.fill(0.0);
  settings_.fill(-1);
  const long records = OpenSelection({{"ID Available", Name()}});
  if (records > kCalibrationPoints) {
    ReportError("Too many Entries in Power Table");
  } else {
    for (long i = 0; i < records; ++i) {
      long setting = 0;
      ReadDoubleField(levels_[size_t(i)], "dBm");
      ReadLongField(setting, "Power");
      settings_[size_t(i)] = int(setting);
      MoveNextRecord();
    }
  }
  CloseTable();
  SetTableName("Ketra AOM Drivers");
}

void CAOMDriver::SetCalibrationPoint(int index, double dBm, int power) {
  if (index < 0 || index >= kCalibrationPoints) return;
  levels_[size_t(index)] = dBm;
  settings_[size_t(index)] = power;
}

int CAOMDriver::PowerFromDbm(double x) const {
  if (x <= levels_[0]) return settings_[0];
  for (int i = 1; i < kCalibrationPoints && settings_[size_t(i)] != -1; ++i)
    if (x <= levels_[size_t(i)])
      return int((settings_[size_t(i)] - settings_[size_t(i - 1)]) * (x - levels_[size_t(i - 1)]) /
                     (levels_[size_t(i)] - levels_[size_t(i - 1)]) +
                 settings_[size_t(i - 1)]);
  return -1;
}

double CAOMDriver::DbmFromPower(int p) const {
  if (p <= settings_[0]) return levels_[0];
  for (int i = 1; i < kCalibrationPoints && settings_[size_t(i)] != -1; ++i)
    if (settings_[size_t(i)] >= p)
      return levels_[size_t(i - 1)] + (levels_[size_t(i)] - levels_[size_t(i - 1)]) * (p - settings_[size_t(i - 1)]) /
                                          double(settings_[size_t(i)] - settings_[size_t(i - 1)]);
  return -1.0;
}

BOOL CAOMDriver::Init() {
  SetState(200);
  laserWavelength_ = 0;
  LoadChannels();
  LoadPowerTable();
  CHardwareSystem* system = CHardwareSystem::Current();
  laser_ = system ? dynamic_cast<CLaserColl*>(system->FindObjectByName("Ketra Lasers", laserName_)) : nullptr;
  channel_ = system ? dynamic_cast<CAttenuatorChannels*>(system->FindObjectByName("Ketra Attenuator Channels",
                                                                                   channelName_))
                    : nullptr;
  if (laser_) {
    if (laser_->lLineCount() == 1)
      laserWavelength_ = laser_->lWavelength(0);
    else
      ReportError("NLO Laser must have only 1 Wavelength");
  }
  CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
  if (!link) {
    ReportError(InterfaceText() + ": Interface not found");
    SetLastErrorCode(eErrorCodeNoInterface);
    return FALSE;
  }
  command_.reset();
  if (link->Kind() != kSerialPortKind) {
    ReportErrorCode(211);
    return FALSE;
  }
  if (channelCount_ == 1)
    command_ = std::make_unique<CCmdAAMOD1C>(IsSimulated());
  else
    command_ = std::make_unique<CCmdAAMODnC>(IsSimulated());
  command_->SetInterface(link, 0, nullptr, 0);
  const bool simulated = IsSimulated();
  if (!simulated) Sleep(DWORD(resetMs_));
  if (!command_->IsHwAccessible()) {
    ReportErrorCode(227);
    return FALSE;
  }
  if (!simulated)
    frequency_ = command_->Frequency();
  else if (laser_)
    frequency_ = CalculateFrqFromWavelength(laserWavelength_);
  pll_ = command_->PllState();
  if (!simulated) {
    bool differs = false;
    std::array<bool, kChannels + 1> changed{};
    for (int line = 1; line <= channelCount_ && line <= kChannels; ++line) {
      for (const Channel& c : channels_) {
        if (c.line != line || c.frequency <= 0) continue;
        if (std::fabs(command_->ReadLineFrequency(line) - c.frequency) > 0.1) changed[size_t(line)] = differs = true;
      }
    }
    if (differs) {
      MessageBoxA(nullptr,
                  "The database has not the same wavelengths as the AOTF driver!\nThe wavelengths are now switched.\n",
                  "Ketra", MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
      for (int line = 1; line <= kChannels; ++line) {
        if (!changed[size_t(line)]) continue;
        for (const Channel& c : channels_) {
          if (c.line != line) continue;
          command_->SelectLine(line);
          dWriteFrequency(c.frequency);
          lWritePower(PowerFromDbm(c.power));
        }
      }
      bStoreAOMData(false);
    }
  }
  if (channel_ && channel_->IsTunable()) lWritePower(PowerFromDbm(channel_->Power()));
  // A driver that answered is told as connected, not left inaccessible.
  SetState(201);
  return TRUE;
}

double CAOMDriver::dIncFrequency(int direction) {
  modified_ = true;
  if (command_) frequency_ = command_->IncFrequency(direction == 1);
  return frequency_;
}

int CAOMDriver::lIncPower(int direction) {
  modified_ = true;
  if (!command_) return power_;
  power_ = command_->IncPower(direction == 1);
  return power_;
}

double CAOMDriver::dWriteFrequency(double megahertz) {
  modified_ = true;
  if (command_) frequency_ = command_->WriteFrequency(megahertz);
  return frequency_;
}

int CAOMDriver::lWritePower(int power) {
  modified_ = true;
  if (command_) power_ = command_->WritePower(power);
  return power_;
}

short CAOMDriver::iWritePLLState(short state) { return command_ ? command_->WritePLLState(state) : pll_; }

bool CAOMDriver::bStoreAOMData(bool fireEvent) {
  if (!modified_) return true;
  if (!command_) {
    ReportError("Error Store AOM Data");
    return false;
  }
  modified_ = false;
  const bool result = command_->StoreData();
  if (fireEvent) FireAomEvent();
  return result;
}

void CAOMDriver::FireAomEvent() {
  if (!CHardwareSystem::Current()) return;
  VARIANT empty;
  VariantInit(&empty);
  FireHardwareEvent(eEventAOM, Name(), 0, empty);
}

void CAOMDriver::StoreLaserWavelength() {
  modified_ = true;
  if (laser_) {
    laser_->ChangeWavelength(laserWavelength_);
    laser_->StoreWavelengthToDatabase(true);
  }
  if (channel_) channel_->SetWavelength(laserWavelength_, true);
}

bool CAOMDriver::Synchronize() {
  StoreLaserWavelength();
  FireAomEvent();
  return true;
}

bool CAOMDriver::WriteCalibration(int lower, int upper, double minimum, double maximum, bool wavelengths) {
  SetTableName("Calibration AOM Drivers");
  const bool one = SelectByAvailableId(Name()) == 1;
  if (one) {
    if (wavelengths) {
      WriteLongField("Lower Wavelength", lower);
      WriteDoubleField("Maximum Frequency", maximum);
      WriteLongField("Upper Wavelength", upper);
      WriteDoubleField("Minimum Frequency", minimum);
    } else {
      WriteDoubleField("Minimum Frequency", minimum);
      WriteDoubleField("Maximum Frequency", maximum);
    }
  } else {
    ReportError("DB Error AOMDriver");
  }
  CloseTable();
  SetTableName("Ketra AOM Drivers");
  return one;
}

bool CAOMDriver::StoreFreqInDB(int nm1, double mhz1, int, double) {
  const double k = nm1 * mhz1;
  const double maximum = lowerWavelength_ ? k / lowerWavelength_ : 0.0;
  const double minimum = upperWavelength_ ? k / upperWavelength_ : 0.0;
  if (!WriteCalibration(0, 0, minimum, maximum, false)) return false;
  maxFrequency_ = maximum;
  minFrequency_ = minimum;
  return true;
}

bool CAOMDriver::RestoreDB(int nm1, double mhz1, int nm2, double mhz2) {
  if (!WriteCalibration(nm1, nm2, mhz2, mhz1, true)) return false;
  lowerWavelength_ = nm1;
  maxFrequency_ = mhz1;
  upperWavelength_ = nm2;
  minFrequency_ = mhz2;
  return true;
}

bool CAOMDriver::StorePowerInDB(int power) {
  const double x = DbmFromPower(power);
  if (!channel_) return false;
  channel_->SetPower(x);
  return channel_->StorePowerInDB(x);
}

bool CAOMDriver::SwitchWavelength(int channel, double megahertz, double dBm) {
  // A driver that never connected has nothing to switch.
  if (!command_) return false;
  const long line = channel >= 1 && channel <= kChannels ? channels_[size_t(channel - 1)].line : -1;
  const bool result = command_->SelectLine(int(line));
  dWriteFrequency(megahertz);
  lWritePower(PowerFromDbm(dBm));
  return result;
}

int CAOMDriver::lReadMinWavelengthWithLaser() {
  if (!laser_ || laser_->lReadMinWavelength() == 0 || lowerWavelength_ == 0) return 0;
  return std::max(laser_->lReadMinWavelength(), lowerWavelength_);
}

int CAOMDriver::lReadMaxWavelengthWithLaser() {
  if (!laser_ || laser_->lReadMaxWavelength() == 0 || upperWavelength_ == 0) return 0;
  return std::min(laser_->lReadMaxWavelength(), upperWavelength_);
}

bool CAOMDriver::Reboot() {
  command_.reset();
  if (SelectByAvailableId(Name()) > 0)
    if (const DeviceRecord* record = CurrentRecord()) ReadFieldsData(*record);
  CloseTable();
  return Init() != FALSE;
}

}  // namespace yrel::hardware
