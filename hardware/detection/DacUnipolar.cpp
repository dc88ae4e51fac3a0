/*
 * Reads a DAC's calibration and limits from its record, picks the command object that fits its
 * interface, and turns voltages into clamped whole values to send. ReadFieldsData has to come
 * before Init, which hands the fields to the command object. WriteVoltage converts through
 * CalcValueFromVoltage and ends in ValueOut, which fails until Init has made the command object.
 * The two table methods share one process-wide cache to leave out repeated commands.
 */
#include "hardware/detection/DacUnipolar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hardware/detection/CmdDacCan.h"
#include "hardware/detection/CmdDacDsp.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/SubAddressText.h"
#include "interfaces/hardware/StatusCodes.h"

namespace yrel::hardware {
namespace {

// Last table activated, last table selected for writing, last percent
// (-1: none); one set for the process, used from the apartment thread.
struct DigiPotCache {
  // The table methods set one of activated and selected and put the other back to -1, so at most
  // one holds a table.
  int activated = -1, selected = -1, percent = -1;
};
DigiPotCache& Cache() {
  static DigiPotCache cache;
  return cache;
}

std::string Text(const DeviceRecord& record, const char* column) {
  std::string text;
  // A column that can't be read counts as empty text whatever the call left behind; the two
  // numeric helpers below answer 0 likewise.
  if (!record.ReadText(column, text)) text.clear();
  return text;
}
long Int(const DeviceRecord& record, const char* column) {
  long value = 0;
  return record.ReadInt(column, value) ? value : 0;
}
double Real(const DeviceRecord& record, const char* column) {
  double value = 0;
  return record.ReadDouble(column, value) ? value : 0;
}

int ToInt(double value) {
  // Converting a double outside the int range is undefined, hence the clamp: 3e9 becomes
  // 2147483647. NaN passes through a clamp, so it is caught first, with the infinities, and gives
  // 0.
  if (!std::isfinite(value)) return 0;
  return int(std::clamp(value, -2147483648.0, 2147483647.0));
}

}  // namespace

CDACUnipolar::CDACUnipolar(std::string className) : CDACOle(std::move(className)) {}
CDACUnipolar::~CDACUnipolar() = default;

void CDACUnipolar::ForgetDigiPotTables() { Cache() = DigiPotCache(); }

int CDACUnipolar::ParseSubAddress(const std::string& text) { return ParseSubAddressText(text); }

BOOL CDACUnipolar::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Voltage");
  SetSubAddress(ParseSubAddress(Text(record, "Control Voltage Subaddress")));
  voltage_ = Real(record, "Voltage");
  commandCode_ = int(Int(record, "Command Code"));
  channel_ = commandCode_ != 0 ? int(Int(record, "Channel")) : 0;
  resolution_ = int(Int(record, "Resolution"));
  a0_ = Real(record, "a0");
  a1_ = Real(record, "a1");
  lower_ = Real(record, "Lower Limit");
  upper_ = Real(record, "Upper Limit");
  // The reference is a text column of which atof takes the leading number: "10 V" gives 10. Text
  // without a number gives 0, and with it a step of 0 volts.
  reference_ = std::atof(Text(record, "Control Reference").c_str());
  maxVoltage_ = Real(record, "Maximum Voltage");
  minVoltage_ = Real(record, "Minimum Voltage");
  maxInput_ = int(Int(record, "Maximum Input"));
  minInput_ = int(Int(record, "Minimum Input"));
  // Read as hexadecimal with or without a prefix: "1F" and "0x1F" both give 31.
  group_ = int(std::strtol(Text(record, "Control Voltage Groupaddress").c_str(), nullptr, 16));
  correction_ = Name().find("Corr") != std::string::npos;
  // Equal limits, such as two missing columns that both read 0, count as not set, and the full
  // voltage range applies.
  if (lower_ == upper_) {
    lower_ = minVoltage_;
    upper_ = maxVoltage_;
  }
  // The steps are those of the first reading; a reboot keeps them.
  if (!constructed_) {
    // 12 bits give 4095 steps; with a reference of 10 V a step is about 0.00244 V. Resolutions
    // outside 1 to 30 give 0, which keeps the shift within int and makes CalcValueFromVoltage
    // answer 0.
    fullScale_ = resolution_ > 0 && resolution_ < 31 ? (1 << resolution_) - 1 : 0;
    voltsPerStep_ = fullScale_ ? reference_ / fullScale_ : 0;
    lastSent_ = kNothingSent;
    current_ = 0;
    constructed_ = true;
  }
  return TRUE;
}

BOOL CDACUnipolar::Init() {
  SetState(200);
  CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
  if (!link) {
    ReportError(InterfaceText() + ": Interface not found");
    SetLastErrorCode(eErrorCodeNoInterface);
    return FALSE;
  }
  // The old command object goes first, so a failed Init leaves none behind and ValueOut refuses to
  // send.
  command_.reset();
  switch (link->Kind()) {
    case 501: command_ = std::make_unique<CCmdDACCan>(); break;
    // Fails like an unknown kind, but without reporting an error code.
    case 503: break;
    case 509: command_ = std::make_unique<CCmdDACDsp>(); break;
    default: ReportErrorCode(211); break;
  }
  if (!command_) return FALSE;
  command_->SetSimulated(IsSimulated());
  command_->SetDevice(Name(), resolution_, fullScale_, commandCode_, channel_);
  command_->SetInterface(link, int(SubAddressOnNode()), nullptr, 0);
  command_->SetGroupAddress(group_);
  command_->SetQuiet(Quiet());
  bool result = true;
  if (command_->IsHwAccessible()) {
    SetState(201);
  } else {
    ReportErrorCode(227);
    result = false;
  }
  // For this kind Init ends here: the stored voltage is not sent.
  if (link->Kind() == 509) return result;
  command_->SetSpecialCmdEnable(correction_);
  // Table 1 has to be selected for writing before the first value goes out in the next step.
  if (correction_) SetTable(1, false);
  WriteVoltage(voltage_);
  return result;
}

bool CDACUnipolar::RebootDevice() {
  command_.reset();
  return Reboot();
}

// Undoes the calibration, then rounds to the nearest step. With a0 0, a1 1 and 10 V over 4095
// steps, 2.5 V is 1023.75 steps and gives 1024. The result is not clamped here; the callers do
// that.
int CDACUnipolar::CalcValueFromVoltage(double volts) {
  const double calibrated = a1_ == 0 ? 0 : (volts - a0_) / a1_;
  if (voltsPerStep_ == 0) return 0;
  return ToInt(std::trunc(calibrated / voltsPerStep_ + 0.5));
}

double CDACUnipolar::CalcVoltageFromValue(int value) {
  const int clamped = std::max(std::min(value, maxInput_), minInput_);
  return clamped * voltsPerStep_ * a1_ + a0_;
}

bool CDACUnipolar::WriteVoltage(double volts) {
  // The limits are compared in steps, after the same rounding as the value. The upper limit is
  // applied last and wins if the two cross; ValueOut then adds the input range.
  int value = CalcValueFromVoltage(volts);
  value = std::max(value, CalcValueFromVoltage(lower_));
  value = std::min(value, CalcValueFromVoltage(upper_));
  return ValueOut(value);
}

bool CDACUnipolar::ValueOut(int value) {
  const int clamped = std::max(std::min(value, maxInput_), minInput_);
  if (!command_) return false;
  // kNothingSent in lastSent_ lets the first value through. A repeat sends nothing but works out
  // voltage_ anew, since the calibration may have been read again in between.
  if (clamped == lastSent_ && !correction_) {
    current_ = clamped;
    voltage_ = CalcVoltageFromValue(clamped);
    return true;
  }
  // Forgets the interpolation percent, so the next SetTableInterpolate with a percent from 0 up is
  // sent even for the table already active.
  if (correction_) Cache().percent = -1;
  const bool ok = command_->SetValue(clamped);
  lastSent_ = clamped;
  // After a failed send, ReadValue and ReadVoltage keep their former answers.
  if (ok) {
    current_ = clamped;
    voltage_ = CalcVoltageFromValue(clamped);
  }
  return ok;
}

// Sends only on a change: SetTable(3, false) sends "CV201,3" and a repeat sends nothing, but after
// SetTable(1, true) it is sent again. A percent other than -1 means an interpolation is in force,
// so the plain table has to be sent even if its number matches. Without a command object there is
// nothing to do, which counts as success.
bool CDACUnipolar::SetTable(int table, bool activate) {
  if (!command_) return true;
  DigiPotCache& cache = Cache();
  bool ok = true;
  if (activate) {
    if (!(table == cache.activated && cache.percent == -1)) {
      ok = command_->SendSpecialCmd("CV200," + std::to_string(table) + "\r");
      cache.activated = table;
      cache.selected = -1;
    }
  } else if (!(table == cache.selected && cache.percent == -1)) {
    ok = command_->SendSpecialCmd("CV201," + std::to_string(table) + "\r");
    cache.selected = table;
    cache.activated = -1;
  }
  cache.percent = -1;
  return ok;
}

bool CDACUnipolar::SetTableInterpolate(int table, int percent) {
  DigiPotCache& cache = Cache();
  if (!command_ || (table == cache.activated && percent == cache.percent)) return true;
  const bool ok = command_->SendSpecialCmd("PC" + std::to_string(table) + "," + std::to_string(percent) + "\r");
  cache.activated = table;
  cache.percent = percent;
  cache.selected = -1;
  return ok;
}

bool CDACUnipolar::WriteCurrentVoltageToDb() {
  // The object works on another table only for this lookup. Each path has to close it and restore
  // "Ketra DACs", or later field access would go to the wrong table.
  SetTableName("Available DACs");
  const bool one = SelectByAvailableId(Name()) == 1;
  if (one) WriteDoubleField("Voltage", voltage_);
  CloseTable();
  SetTableName("Ketra DACs");
  return one;
}

}  // namespace yrel::hardware
