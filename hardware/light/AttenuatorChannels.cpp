/*
 * Holds what the attenuator channel kinds share: the record fields, the polynomials and the
 * database work on lines and calibrations. One object has one current table, so methods that visit
 * another table close it and go back to the channels table before they return. Channel number 0
 * marks a line that no channel uses, and switching a wavelength moves the channel number from one
 * line to another. Operations that depend on the kind only report a base class call here.
 */
#include "hardware/light/AttenuatorChannels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "hardware/core/HardwareSystem.h"
#include "hardware/light/AOMDriverColl.h"
#include "hardware/light/AttenuatorChannelOle.h"

namespace yrel::hardware {

namespace {

constexpr const char* kChannelsTable = "Ketra Attenuator Channels";
constexpr const char* kLinesTable = "Available Attenuator Channels";
constexpr const char* kCalibrationTable = "Calibration Attenuator Channels";

std::string Upper(std::string text) {
  // The unsigned char parameter matters: toupper is undefined for negative char values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

}  // namespace

CAttenuatorChannels::CAttenuatorChannels(std::string className) : CKqvObject(std::move(className)) {
  SetTableName(kChannelsTable);
}

// Closes the open table too, so a caller must have read or written its record before this call.
void CAttenuatorChannels::BackToChannels() {
  CloseTable();
  SetTableName(kChannelsTable);
}

// Looks the driver up by name on first use and keeps the pointer. A driver that is not found, or
// an object of another type, leaves null, and the next call tries again.
CAOMDriverColl* CAttenuatorChannels::Driver() {
  if (!driver_)
    if (CHardwareSystem* system = CHardwareSystem::Current())
      driver_ = dynamic_cast<CAOMDriverColl*>(system->FindObjectByName("Ketra AOM Drivers", driverName_));
  return driver_;
}

// Absent fields get defaults: 0 to 100 percent for the limits, 0 for channel, wavelength and
// coefficients. With coefficients false, a_ and b_ keep their values.
void CAttenuatorChannels::ReadSharedFields(const DeviceRecord& record, bool coefficients) {
  long number = 0;
  channel_ = record.ReadInt("Channel No", number) ? number : 0;
  wavelength_ = record.ReadInt("Wavelength", number) ? int(number) : 0;
  std::string text;
  attenuationControl_ = record.ReadText("Control Attenuation", text) ? text : std::string();
  if (!record.ReadDouble("Maximum Attenuation", maxAttenuation_)) maxAttenuation_ = 100.0;
  if (!record.ReadDouble("Minimum Attenuation", minAttenuation_)) minAttenuation_ = 0.0;
  if (coefficients)
    for (int k = 0; k < kCoefficients; ++k) {
      const std::string a = "a" + std::to_string(k), b = "b" + std::to_string(k);
      if (!record.ReadDouble(a.c_str(), a_[size_t(k)])) a_[size_t(k)] = 0.0;
      if (!record.ReadDouble(b.c_str(), b_[size_t(k)])) b_[size_t(k)] = 0.0;
    }
  const CSystemInfo* info = SystemInformation();
  bool fcs = true;
  // The field is read only on an FCS system; elsewhere fcs_ stays unchanged.
  if (info && info->IsFCS() && record.ReadBool("FCS", fcs)) fcs_ = fcs;
}

// The minimum is applied last, so it wins if the limits are ever crossed.
double CAttenuatorChannels::Clamp(double percent) const {
  if (percent > maxAttenuation_) percent = maxAttenuation_;
  if (percent < minAttenuation_) percent = minAttenuation_;
  return percent;
}

// Percent enters as a fraction. With b1 = 2, b2 = 4 and the others 0, 50 percent gives 2 * 0.5 + 4
// * 0.25 = 2 V.
double CAttenuatorChannels::ControlFromPolynomial(double percent) const {
  double sum = 0, power = 1;
  for (int k = 0; k < kCoefficients; ++k, power *= percent / 100.0) sum += b_[size_t(k)] * power;
  return sum;
}

// Takes volts directly and turns the resulting fraction into percent. With a1 = 0.1 and the others
// 0, 5 V gives 100 * 0.5 = 50.
double CAttenuatorChannels::AttenuationFromPolynomial(double control) const {
  double sum = 0, power = 1;
  for (int k = 0; k < kCoefficients; ++k, power *= control) sum += a_[size_t(k)] * power;
  return 100.0 * sum;
}

// Set 1 holds the coefficients from volts to attenuation, set 2 those from attenuation to volts.
// Wrong arguments are reported and give 0, which is also a possible coefficient.
double CAttenuatorChannels::GetCoefficient(int set, int index) {
  if (index < 0 || index >= kCoefficients) {
    ReportError("Wrong Index of Coefficient");
    return 0.0;
  }
  if (set == 1) return a_[size_t(index)];
  if (set == 2) return b_[size_t(index)];
  ReportError("Wrong Set of Coefficients");
  return 0.0;
}

// Works in two steps: the line's record gives the calibration wavelength, and that selects the
// record holding the coefficients. Lines with the same calibration wavelength therefore share the
// stored values.
bool CAttenuatorChannels::SetCoefficient(int set, int index, double value) {
  // Tested before a table is touched, as the index also forms the field name and the array
  // position.
  if (index < 0 || index >= kCoefficients) {
    ReportError("Wrong Index of Coefficient");
    return false;
  }
  SetTableName(kLinesTable);
  long calibration = 0;
  if (SelectByAvailableId(Name()) == 1)
    ReadLongField(calibration, "Calibration Wavelength");
  else
    ReportError("Wavelength for Coefficients not found");
  CloseTable();
  SetTableName(kCalibrationTable);
  bool result = false;
  if (OpenSelection({{"Wavelength", calibration}}) > 0) {
    if (set == 1 || set == 2) {
      (set == 1 ? a_ : b_)[size_t(index)] = value;
      WriteDoubleField((set == 1 ? "a" : "b") + std::to_string(index), value);
      AfterCalibration();
      result = true;
    } else {
      ReportError("Wrong Set of Coefficients");
    }
  } else {
    ReportError("Wavelength for Coefficients not found");
  }
  BackToChannels();
  return result;
}

// Answers only if exactly one record of the channel is usable. Two usable records give an empty
// text, just as none does, so callers treat the channel as neither switchable nor tunable. A table
// the object had open is closed by the call.
std::string CAttenuatorChannels::GetChannelKind(int channel) {
  SetTableName(kChannelsTable);
  const long records = OpenSelection({{"Channel No", channel}});
  std::string kind;
  long usable = 0;
  for (long i = 0; i < records; ++i, MoveNextRecord()) {
    std::string status;
    ReadStringField(status, "Status");
    // Compared in upper case, so the spelling of the status in the database may vary.
    if (Upper(status) == "DO NOT USE") continue;
    if (++usable == 1) ReadStringField(kind, "Kind of Wavelength Change");
  }
  BackToChannels();
  return usable == 1 ? kind : std::string();
}

namespace {

// A copy of the fields needed from one line, so that the lists can be searched after the table is
// closed.
struct LineRecord {
  std::string id, aom;
  long channel = 0, wavelength = 0;
  bool notInclude = false;
};

}  // namespace

// The records of the laser lines, in table order.
static std::vector<LineRecord> ReadLines(CAttenuatorChannels& self) {
  std::vector<LineRecord> lines;
  self.SetTableName(kLinesTable);
  const long records = self.OpenTable();
  for (long i = 0; i < records; ++i) {
    LineRecord line;
    long flag = 0;
    self.ReadStringField(line.id, "ID Available");
    self.ReadStringField(line.aom, "ID Available AOM");
    self.ReadLongField(line.channel, "Channel No");
    self.ReadLongField(line.wavelength, "Wavelength");
    self.ReadBoolField(flag, "Not Include");
    line.notInclude = flag != 0;
    lines.push_back(line);
    // Without this, a table that ends early would add its last record again.
    if (!self.MoveNextRecord()) break;
  }
  self.CloseTable();
  self.SetTableName(kChannelsTable);
  return lines;
}

// For a switchable channel, counts its own line plus the free lines on the same AOM. With its own
// line on one AOM and two free lines there, the answer is 3. Other kinds always have 1.
int CAttenuatorChannels::WavelengthsPerChannel(int channel) {
  if (GetChannelKind(channel) != "switchable") return 1;
  const std::vector<LineRecord> lines = ReadLines(*this);
  std::string aom;
  int own = 0;
  for (const LineRecord& l : lines)
    if (l.channel == channel && !l.notInclude) {
      aom = l.aom;
      ++own;
    }
  // Without exactly one own line there is no AOM to go by, so only free lines with an empty AOM
  // name count.
  if (own != 1) aom.clear();
  int free = 0;
  for (const LineRecord& l : lines)
    if (l.channel == 0 && !l.notInclude && l.aom == aom) ++free;
  return free + 1;
}

// Lists the channel's own lines, plus the free ones if it is switchable; 0 means there are none. A
// simulated tunable channel answers its dummy wavelength instead.
int CAttenuatorChannels::WavelengthFromChannelIndex(int channel, int index) {
  const std::string kind = GetChannelKind(channel);
  if (IsSimulated() && kind == "tunable") return FindDummyWavelength(channel);
  const bool switchable = kind == "switchable";
  std::vector<long> wavelengths;
  for (const LineRecord& l : ReadLines(*this))
    if (!l.notInclude && (l.channel == channel || (switchable && l.channel == 0))) wavelengths.push_back(l.wavelength);
  const long n = long(wavelengths.size());
  if (n == 0) return 0;
  // Counted from the end: index 0 and any index beyond give the last line.
  if (index < 0 || index >= n) return int(wavelengths.back());
  // With 488, 514 and 543 in the list, index 0 gives 543, index 1 gives 514 and index 2 gives 488.
  return int(wavelengths[size_t(n - 1 - index)]);
}

// Must ask the registered channels, since the call may come through the collection object, which
// has no dummy wavelength of its own.
int CAttenuatorChannels::FindDummyWavelength(int channel) {
  for (CAttenuatorChannelOle* c : CAttenuatorChannelOle::Devices().All())
    if (c->ChannelNumber() == channel) return c->GetDummyWavelength();
  return 0;
}

// Moves the channel to another line: the old line is set free, the new one gets the channel
// number, and the object takes over its name and data.
bool CAttenuatorChannels::SwitchWavelength(int newWavelength) {
  if (newWavelength == wavelength_) return true;
  SetTableName(kLinesTable);
  if (SelectByAvailableId(Name()) > 0) WriteLongField("Channel No", 0);
  CloseTable();
  bool found = false;
  std::string newName;
  const long records = OpenTable();
  for (long i = 0; i < records && !found; ++i) {
    long wavelength = 0, flag = 0;
    ReadLongField(wavelength, "Wavelength");
    ReadBoolField(flag, "Not Include");
    if (wavelength == newWavelength && flag == 0) {
      found = true;
      // The search doesn't move on after a match, so this write and the read below act on the
      // record just found.
      WriteLongField("Channel No", channel_);
      ReadStringField(newName, "ID Available");
    } else if (!MoveNextRecord()) {
      break;
    }
  }
  BackToChannels();
  if (!found) {
    ReportError("New Laserline not in DB found");
    return false;
  }
  // Must come before Reboot, which selects the record to load by the object's name.
  SetIdentity(newName, Summary());
  Reboot();
  // Asked for only after Reboot, when the driver name, frequency and power are those of the new
  // line.
  if (CAOMDriverColl* driver = Driver())
    driver->SwitchWavelength(int(channel_), frequency_, power_);
  else
    ReportError("No programable AOTF available");
  return true;
}

// On a simulated device, or without store, only the object changes, and the database keeps the old
// wavelength.
void CAttenuatorChannels::SetWavelength(int nanometres, bool store) {
  wavelength_ = nanometres;
  if (IsSimulated() || !store) {
    SetDummyWavelength(nanometres);
    return;
  }
  SetTableName(kLinesTable);
  if (SelectByAvailableId(Name()) > 0) WriteLongField("Wavelength", nanometres);
  BackToChannels();
}

bool CAttenuatorChannels::StoreAllAOMData() {
  bool result = true;
  for (CAttenuatorChannelOle* c : CAttenuatorChannelOle::Devices().All()) result = c->_StoreAOMData();
  return result;
}

// Moves the calibration record to the line's present wavelength. Going from 488 to 490, a record
// already at 490 is first set to 1, then the one at 488 becomes 490. In the other order two
// records would carry 490 and the selection could no longer tell them apart.
void CAttenuatorChannels::UpdateCalibrationWavelength() {
  // A line without a wavelength can't name a calibration record.
  if (wavelength_ == 0) return;
  SetTableName(kLinesTable);
  long previous = 0;
  if (SelectByAvailableId(Name()) == 1) {
    ReadLongField(previous, "Calibration Wavelength");
    if (previous != wavelength_) WriteLongField("Calibration Wavelength", wavelength_);
  } else {
    ReportError("Line not in Available Attenuator Channels found");
  }
  CloseTable();
  if (previous != wavelength_) {
    SetTableName(kCalibrationTable);
    if (OpenSelection({{"Wavelength", wavelength_}}) > 0) {
      ReportError("Line already in Calibration Attenuator Channels");
      WriteLongField("Wavelength", 1);
    }
    // The second selection needs the first one closed; the table name stays set.
    CloseTable();
    if (OpenSelection({{"Wavelength", previous}}) > 0)
      WriteLongField("Wavelength", wavelength_);
    else
      ReportError("Line not in Calibration Attenuator Channels found");
  }
  BackToChannels();
}

// The bodies the kinds supply.
#define YREL_BASE_BODY(name, result)                          \
  ReportBaseClassCall("CAttenuatorChannels", name);           \
  return result

// This and the bodies below report the call and give a neutral result, so a kind that lacks an
// override shows up in the reports instead of passing unnoticed.
bool CAttenuatorChannels::WriteAttenuation(int, double, double, int) { YREL_BASE_BODY("WriteAttenuation()", false); }
bool CAttenuatorChannels::SetOnOff(int, bool) { YREL_BASE_BODY("SetOnOff()", false); }
bool CAttenuatorChannels::IsOn(int) { YREL_BASE_BODY("IsOn()", false); }
bool CAttenuatorChannels::IsOn() { YREL_BASE_BODY("IsOn()", false); }
bool CAttenuatorChannels::IsOnTrack(int) { YREL_BASE_BODY("IsOnTrack()", false); }
double CAttenuatorChannels::ReadVoltage() { YREL_BASE_BODY("ReadVoltage()", 0.0); }
bool CAttenuatorChannels::WriteVoltage(int, double, double) { YREL_BASE_BODY("WriteVoltage()", false); }
bool CAttenuatorChannels::SetAOTFMode(int) { YREL_BASE_BODY("SetAOTFMode()", false); }
// -1 is also what an AOTF channel gives before a mode has been accepted.
int CAttenuatorChannels::GetAOTFMode() { YREL_BASE_BODY("GetAOTFMode()", -1); }
bool CAttenuatorChannels::SetAOTFBlanking(bool) { YREL_BASE_BODY("SetAOTFBlanking()", false); }
std::string CAttenuatorChannels::ReadWaveLengthColor() { YREL_BASE_BODY("ReadWaveLengthColor()", std::string()); }
double CAttenuatorChannels::ReadPosition() { YREL_BASE_BODY("ReadPosition()", 0.0); }
bool CAttenuatorChannels::WritePosition(int, double) { YREL_BASE_BODY("WritePosition()", false); }
double CAttenuatorChannels::MaxValue() { YREL_BASE_BODY("MaxValue()", 0.0); }
double CAttenuatorChannels::UpdateAttenuation() { YREL_BASE_BODY("UpdateAttenuation()", 0.0); }
bool CAttenuatorChannels::IsBusy() { YREL_BASE_BODY("IsBusy()", false); }
bool CAttenuatorChannels::Reboot() { YREL_BASE_BODY("Reboot()", false); }
bool CAttenuatorChannels::_StoreAOMData() { YREL_BASE_BODY("_StoreAOMData()", false); }
bool CAttenuatorChannels::_TuneWavelength(int) { YREL_BASE_BODY("_TuneWavelength()", false); }
bool CAttenuatorChannels::StorePowerInDB(double) { YREL_BASE_BODY("StorePowerInDB()", false); }
bool CAttenuatorChannels::WriteAttenuationWithIncr(int, double, double, double) {
  YREL_BASE_BODY("WriteAttenuationWithIncr()", false);
}
int CAttenuatorChannels::lGetAOMNo() { YREL_BASE_BODY("lGetAOMNo()", 0); }
int CAttenuatorChannels::GetDummyWavelength() { YREL_BASE_BODY("GetDummyWavelength", 0); }
// Written out because the macro ends in returning a value, which a void method can't do.
void CAttenuatorChannels::SetDummyWavelength(int) { ReportBaseClassCall("CAttenuatorChannels", "SetDummyWavelength"); }
bool CAttenuatorChannels::IsLineCalibrated() { YREL_BASE_BODY("IsLineCalibrated", false); }

#undef YREL_BASE_BODY

}  // namespace yrel::hardware
