/*
 * Drives a pinhole through servos for diameter, X, Y and optionally Z, and computes optical
 * figures from its size and the current objective. ReadFieldsData keeps device names and Init
 * resolves them to servos and filter sets, so Init must follow it. Alignment depends on the
 * splitter filters in place: CombinationKey packs their positions into one number, under which
 * StoreCurrentPosition saves and MoveToStoredPosition finds the servo values in the position file.
 * SetAiryUnits inverts AiryUnits and ends in SetDiameter. Init, the file methods and
 * ShiftScanField share the position in stored_.
 */
#include "hardware/light/Pinhole.h"

#include <algorithm>
#include <cmath>

#include "hardware/core/ErrorReport.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/light/FilterOle.h"
#include "hardware/light/FiltersetsOle.h"
#include "hardware/light/LaserLines.h"
#include "hardware/light/ObjectiveData.h"
#include "hardware/light/ServoOle.h"
#include "hardware/light/TrimBlanks.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ConfinedPath.h"
#include "platform/base/ProgramFolder.h"

namespace yrel::hardware {

namespace {

std::string Column(const DeviceRecord& record, const char* column) {
  std::string text;
  return record.ReadText(column, text) ? text : std::string();
}

double Real(const DeviceRecord& record, const char* column) {
  double value = 0;
  return record.ReadDouble(column, value) ? value : 0.0;
}

}  // namespace

CPinhole::CPinhole(long kind) : CPinholeOle("CPinhole") {
  SetTableName("Ketra Pinholes");
  SetHardwareKind(kind);
  const CSystemInfo* info = SystemInformation();
  kaltor_ = info && info->IsKaltor();
}

BOOL CPinhole::ReadFieldsData(const DeviceRecord& record) {
  const std::string name = TrimBlanks(Column(record, "ID Available"));
  noRecord_ = name.empty();
  if (noRecord_) return FALSE;
  ReadCommonFields(record);
  SetIdentity(name, Column(record, "Summary"));
  sizeName_ = Column(record, "Control Size");
  xName_ = Column(record, "Control X");
  yName_ = Column(record, "Control Y");
  zName_ = Column(record, "Control Z");
  htName_ = Column(record, "Control HT");
  nt1Name_ = Column(record, "Control NT1");
  nt2Name_ = Column(record, "Control NT2");
  efName_ = Column(record, "Control EF");
  long number = 0;
  channel_ = record.ReadInt("Control Chan", number) ? number : 0;
  fPH_ = Real(record, "f PH");
  fSC_ = Real(record, "f SC");
  next_ = Column(record, "Next Optical Device");
  SetBeamPathLink(next_);
  const std::string description = Column(record, "Size Table Description");
  int highest = 255;
  if (!description.empty()) {
    // The size servo is looked up here already, before Init, because the table must not go beyond
    // the servo's range or its own last entry. The servos must therefore be loaded before a
    // pinhole with a size table.
    if (CServoColl* servo = CServoOle::Devices().Find(sizeName_))
      highest = std::min(servo->ReadMaxValue(), PinholeSizeTable::kEntries - 1);
    else
      ReportError("Servo " + sizeName_ + " for diameter not available");
  }
  for (const std::string& item :
       sizes_.Build(description, Real(record, "Minimum Size"), Real(record, "Minimum Size Short"), highest))
    ReportError("Syntax?: " + item);
  // The name comes from the database: it stays inside the program's "bin".
  std::string path;
  // On a Kaltor, pinholes of whatever name share the file PH1.pos. A path that cannot be confined
  // becomes an empty one.
  const std::string file = "bin\\" + (kaltor_ ? std::string("PH1") : name) + ".pos";
  file_ = PinholePositionFile(
      yrel::platform::ConfinePath(yrel::platform::ProgramFolder().c_str(), file, path) ? path : std::string());
  return TRUE;
}

std::string CPinhole::ShownName() const { return kaltor_ ? "PH1" : Name(); }

CServoColl* CPinhole::ServoOf(char role) {
  switch (role) {
    case 'D': return size_;
    case 'X': return x_;
    case 'Y': return y_;
    case 'Z': return z_;
    default: return nullptr;
  }
}

long CPinhole::TargetValue(char role) {
  CServoColl* servo = ServoOf(role);
  int value = 0;
  if (!servo || !servo->ReadTargetValue(value)) return kNoServo;
  return value;
}

CFiltersetsColl* CPinhole::FilterSet(const std::string& name) const {
  return name.empty() ? nullptr : CFiltersetsOle::Devices().Find(name);
}

BOOL CPinhole::Init() {
  SetState(200);
  if (Name().empty()) return FALSE;
  auto servo = [](const std::string& name) -> CServoColl* {
    return name.empty() ? nullptr : CServoOle::Devices().Find(name);
  };
  x_ = servo(xName_);
  y_ = servo(yName_);
  size_ = servo(sizeName_);
  z_ = servo(zName_);
  ht_ = FilterSet(htName_);
  nt1_ = FilterSet(nt1Name_);
  nt2_ = FilterSet(nt2Name_);
  ef_ = FilterSet(efName_);
  splittersComplete_ = ht_ && nt1_ && nt2_;
  if (!ObjectiveData::RevolverExists()) ReportError("No Objective data: Can't calculate neither ZResolution nor Airy Units");
  int value = 0;
  auto check = [&](CServoColl* s, const char* role, long* into) {
    if (!s) {
      ReportError(std::string("Servo for ") + role + " not available");
    } else if (!s->ReadTargetValue(value)) {
      ReportError(std::string("Servo for ") + role + " not responds");
    } else if (into) {
      *into = value;
    }
  };
  check(size_, "diameter", nullptr);
  check(x_, "x position", &stored_.x);
  check(y_, "y position", &stored_.y);
  // Z is optional: its absence is reported only for channel 1 and does not make Init fail.
  if (z_) {
    if (!z_->ReadTargetValue(value))
      ReportError("Servo for z position not responds");
    else
      stored_.z = value;
  } else if (channel_ == 1) {
    ReportError("Servo for z position not available");
  }
  // The first Init skips this move; a later one, such as after RebootDevice, makes it when the
  // three splitter sets were found.
  if (splittersComplete_ && !firstInit_) MoveToStoredPosition();
  const CSystemInfo* info = SystemInformation();
  if (!(Name() == "PH4" && info && info->IsFiberOut())) {
    if (size_) size_->WriteValue(size_->ReadMaxValue());
    if (x_) x_->WriteValue((x_->ReadMaxValue() - x_->ReadMinValue()) / 2 + 1);
    if (y_) y_->WriteValue((y_->ReadMaxValue() - y_->ReadMinValue()) / 2 + 1);
    if (z_ && z_->ReadValue(value)) z_->WriteValue(value);
  }
  firstInit_ = false;
  if (size_ && x_ && y_) {
    SetState(201);
    return TRUE;
  }
  ReportError(StatusText());
  return FALSE;
}

bool CPinhole::RoleBusy(char role) {
  CServoColl* servo = ServoOf(role);
  return !IsSimulated() && servo && servo->IsBusy();
}

bool CPinhole::Busy() {
  if (IsSimulated()) return false;
  // A servo with an error code is passed over, so it cannot keep the pinhole busy.
  for (char role : {'D', 'X', 'Y', 'Z'})
    if (CServoColl* s = ServoOf(role); s && s->LastErrorCode() == 0 && s->IsBusy()) return true;
  return false;
}

bool CPinhole::RebootDevice() {
  if (IsSimulated()) return true;
  bool all = true;
  // The reboot call stands left of the &&, so a failure does not keep the remaining servos from
  // being rebooted; Init runs only if none failed.
  for (char role : {'D', 'X', 'Y', 'Z'})
    if (CServoColl* s = ServoOf(role)) all = s->RebootDevice() && all;
  return all && Init();
}

bool CPinhole::GetDiameter(double& micrometres) {
  micrometres = 0.0;
  if (!size_) return false;
  if (!sizes_.Present()) {
    micrometres = size_->TargetPosition();
    return true;
  }
  int value = 0;
  if (!size_->ReadValue(value)) return false;
  micrometres = sizes_.Size(value);
  return true;
}

double CPinhole::CurrentDiameter() {
  if (!size_) return 0.0;
  int value = 0;
  size_->ReadTargetValue(value);
  return sizes_.Size(value);
}

bool CPinhole::SetDiameter(double d) {
  if (!size_) return false;
  if (!sizes_.Present()) return size_->WritePosition(d);
  const int value = sizes_.ValueFor(d, size_->ReadMaxValue());
  if (value < 0) {
    ReportError("Diameter not possible!");
    return false;
  }
  return size_->WriteValue(value);
}

double CPinhole::MinDiameter() { return size_ ? sizes_.Size(size_->ReadMinValue()) : 0.0; }
double CPinhole::MaxDiameter() { return size_ ? sizes_.Size(size_->ReadMaxValue()) : 0.0; }

// HT gives the units, NT1 the tens and NT2 the hundreds: positions 3, 2 and 1 make 123. The digits
// stay distinct only for positions 0 to 9. A Kaltor repeats the HT position, so 2 makes 222, which
// matches what IsPinholeAdjusted builds when one set fills the three roles.
long CPinhole::CombinationKey() {
  int ht = -1, nt1 = 0, nt2 = 0;
  if (ht_) ht_->ReadLogPosition(ht);
  if (kaltor_) return 111L * ht;
  long key = ht;
  if (nt1_ && nt1_->ReadLogPosition(nt1)) key += 10L * nt1;
  if (nt2_ && nt2_->ReadLogPosition(nt2)) key += 100L * nt2;
  return key;
}

int CPinhole::LaserLineMean() const {
  CLaserLines* lines = CLaserLines::Current();
  if (!lines) return 0;
  long sum = 0, count = 0;
  for (long i = 0; i < lines->Count(); ++i) {
    long nm = 0;
    double percent = 0;
    bool on = false;
    std::string laser;
    lines->LineInfo(i, nm, percent, on, laser);
    if (on && percent >= 0.01 && lines->IsLaserOn(nm)) {
      sum += nm;
      ++count;
    }
  }
  // Lines on at 488 and 561 have the mean 524.5, which rounds to 525; with no line that qualifies
  // the result is 0.
  return count ? int(std::lround(double(sum) / double(count))) : 0;
}

int CPinhole::EmissionWavelength() {
  CFilterOle* filter = nullptr;
  if (!ef_ || !ef_->ReturnCurrentFilter(filter) || !filter) return LaserLineMean();
  const std::string name = filter->Name();
  if (name.empty()) {
    ReportError("Unknown Filter Kind (" + name + ") : can't calculate airy units");
    return 0;
  }
  // The first two letters of the filter name pick the rule: an LP filter with lower wavelength 505
  // gives 525, a KP filter with upper wavelength 505 gives 485. Names of another kind fall back to
  // the laser lines.
  const std::string kind = name.substr(0, 2);
  if (kind == "LP") return int(filter->LowerWavelength() + 20);
  if (kind == "BP") return int(filter->CenterWavelength());
  if (kind == "KP") return int(filter->UpperWavelength() - 20);
  return LaserLineMean();
}

double CPinhole::AiryUnits(int nm, double diameter) {
  const std::optional<ObjectiveData> objective = ObjectiveData::Current();
  if (!objective) {
    ReportError("No pointer to objective data : Can't calculate airy units");
    return 0.0;
  }
  int wavelength = nm;
  if (wavelength < 1) wavelength = EmissionWavelength();
  if (wavelength < 1) wavelength = EmissionWavelength();
  if (wavelength < 1) return 0.0;
  const double d = diameter > -1e-6 && diameter < 1e-6 ? CurrentDiameter() : diameter;
  const double m = objective->magnification, na = objective->aperture, lambda = wavelength * 0.001;
  if (d <= 0.01 || m <= 0.01 || lambda <= 0.01 || fPH_ <= 0.01 || fSC_ <= 0.01) return 0.0;
  // With d 48.8, magnification 40, equal fPH_ and fSC_, aperture 1 and 500 nm this is 48.8 / 40 /
  // (1.22 * 0.5) = 2 units.
  return d / (m * fPH_ / fSC_) * na / (1.22 * lambda);
}

double CPinhole::ZResolution(int excitation, int emission, double diameter) {
  const std::optional<ObjectiveData> objective = ObjectiveData::Current();
  if (!objective) {
    ReportError("No Objective Pointer : Can't calculate ZResolution");
    return 0.0;
  }
  // One missing wavelength is replaced by the other; with both missing the result is 0.
  if (excitation < 1) excitation = emission;
  if (emission < 1) emission = excitation;
  if (excitation < 1 && emission < 1) return 0.0;
  const double ex = excitation * 0.001, em = emission * 0.001;
  const double d = diameter > -1e-6 && diameter < 1e-6 ? CurrentDiameter() : diameter;
  const double m = objective->magnification, na = objective->aperture, n = objective->refraction;
  // The last test keeps the square root below real: an aperture above the refraction gives 0.
  if (d <= 0.01 || m <= 0.01 || ex <= 0.01 || em <= 0.01 || na <= 0.01 || n * n - na * na < 0) return 0.0;
  const double w = n - std::sqrt(n * n - na * na);
  if (w == 0 || fPH_ == 0) return 0.0;
  const double mean = std::sqrt(2.0) * ex * em / std::sqrt(ex * ex + em * em);
  const double u = d / (m * fPH_ / fSC_) * n * std::sqrt(2.0) / na;
  const double tEm = 0.88 * em / w, tEx = 0.88 * ex / w, tMean = 0.88 * mean / w;
  // v joins the pinhole term and the emission term as a root of squares, so a small pinhole leaves
  // nearly the emission term alone.
  const double v = std::sqrt(u * u + tEm * tEm);
  const double r = std::sqrt(v * v + tEx * tEx);
  if (r == 0) return 0.0;
  return v * (tEx * v / r) / tMean;
}

bool CPinhole::SetAiryUnits(int nm, double units) {
  const std::optional<ObjectiveData> objective = ObjectiveData::Current();
  if (!objective) {
    ReportError("No pointer to objective data : Can't calculate airy units");
    return false;
  }
  const double m = objective->magnification, na = objective->aperture, lambda = nm * 0.001;
  if (nm < 1 || m <= 0.01 || lambda <= 0.01 || fPH_ <= 0.01 || fSC_ <= 0.01 || na == 0) return false;
  // The formula of AiryUnits solved for the diameter: 2 units under the numbers given there come
  // back to 48.8. Unlike there, a wavelength below 1 is refused.
  const double d = units / na * 1.22 * lambda * m * fPH_ / fSC_;
  if (d >= MinDiameter() && d <= MaxDiameter()) return SetDiameter(d);
  ReportError("Can't adjust airy units");
  return false;
}

bool CPinhole::FindStoredPosition() {
  const auto found = file_.Find(CombinationKey(), &stored_);
  if (found) stored_ = *found;
  return found.has_value();
}

void CPinhole::ShiftScanField() {
  const CRegistrySettings settings(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  auto real = [&](const char* name) {
    if (settings.EnumValues("Ketra", name)) return settings.ReadDouble("Ketra", name);
    // A factor not yet in the registry is written with -70, so later runs find it.
    settings.WriteDouble("Ketra", name, -70.0);
    return -70.0;
  };
  const double factorX = real("ShiftCorrectionFactorX"), factorY = real("ShiftCorrectionFactorY");
  const CSystemInfo* info = SystemInformation();
  long switchAxis = info && info->IsUlvi() ? 0 : 1;
  if (settings.EnumValues("Ketra", "SwitchCorrectionAxis"))
    switchAxis = settings.ReadLong("Ketra", "SwitchCorrectionAxis");
  else
    settings.WriteLong("Ketra", "SwitchCorrectionAxis", switchAxis);
  CComPtr<IYrelDsp> dsp;
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system || FAILED(system->GetObjectInterface("Ketra Dsps", "Dsp1", IID_IYrelDsp, reinterpret_cast<void**>(&dsp))) ||
      !dsp || fPH_ == 0)
    return;
  // The offset grows with the distance from mid-range. For a range of 0 to 255, stored x 100,
  // factor -70 and fPH_ 70 it is (127 - 100) * -70 / 70 = -27. A nonzero switchAxis sends x to
  // axis 1 and y to axis 0.
  if (x_)
    dsp->SetScanOffsetCorrection(switchAxis ? 1 : 0,
                                 LONG(((x_->ReadMaxValue() - x_->ReadMinValue()) / 2 - stored_.x) * factorX / fPH_));
  if (y_)
    dsp->SetScanOffsetCorrection(switchAxis ? 0 : 1,
                                 LONG(((y_->ReadMaxValue() - y_->ReadMinValue()) / 2 - stored_.y) * factorY / fPH_));
}

bool CPinhole::MoveToStoredPosition() {
  if (!FindStoredPosition()) return false;
  // The chain stops at the first refusal, so y waits for x, and the scan field and z wait for
  // both.
  bool result = x_ && x_->WriteValue(int(stored_.x)) && y_ && y_->WriteValue(int(stored_.y));
  if (kaltor_ && result) ShiftScanField();
  if (result && z_) result = z_->WriteValue(int(stored_.z));
  return result;
}

bool CPinhole::StoreCurrentPosition() {
  const PinholePositionFile::Position now{CombinationKey(), TargetValue('X'), TargetValue('Y'), TargetValue('Z')};
  if (!file_.Store(now)) {
    ReportError("Can't open pinhole file");
    return false;
  }
  // stored_ changes only once the file has taken the position.
  stored_ = now;
  return true;
}

// The pairs alternate between set name and filter name, so the key of a combination is built
// without moving a filter. HT at 3, NT1 at 2 and NT2 at 1 add 3 + 20 + 100 = 123, as in
// CombinationKey.
bool CPinhole::IsPinholeAdjusted(const std::string (&pairs)[8]) {
  if (IsSimulated()) return true;
  if (kaltor_ && Name() != "PH1") return true;
  if (!ht_ || !nt1_ || !nt2_) return false;
  auto position = [](CFiltersetsColl* set, const std::string& filter, long& p) {
    CFilterOle* found = nullptr;
    if (!set->ReturnFilter(found, filter) || !found) return false;
    p = found->LogicalPosition();
    return true;
  };
  const CSystemInfo* info = SystemInformation();
  long key = 0;
  for (int i = 0; i < 4; ++i) {
    const std::string& set = pairs[2 * i];
    const std::string& filter = pairs[2 * i + 1];
    long p = 0;
    if (set == htName_) {
      if (!position(ht_, filter, p)) return false;
      // A set that fills several roles is matched here by its HT name and not reached again below,
      // so its position must count in each of its digits: 11 * p for HT and NT1, 111 * p for the
      // three roles together.
      key += ht_ == nt1_ ? 11 * p : p;
      if (ht_ == nt2_) {
        key += 100 * p;
        if (ht_ == nt1_) break;
      }
    } else if (set == nt1Name_) {
      if (!position(nt1_, filter, p)) return false;
      // On a two-channel system one set can serve as NT1 and NT2, and its position then fills the
      // tens and the hundreds.
      if (info && info->Channels() == 2 && nt1_ == nt2_) {
        key += 110 * p;
        break;
      }
      key += 10 * p;
    } else if (set == nt2Name_) {
      if (!position(nt2_, filter, p)) return false;
      key += 100 * p;
    }
  }
  // A key of 0 counts as not adjusted, even if the file holds it.
  return key != 0 && file_.HasKey(key);
}

void CPinhole::Update() {
  if (IsSimulated()) return;
  for (char role : {'D', 'X', 'Y', 'Z'})
    if (CServoColl* s = ServoOf(role)) s->Update();
  // The splitters may have changed since the last move, so the position is looked up again by the
  // present key.
  if (!MoveToStoredPosition()) ReportError("Pinhole is not adjusted!");
}

}  // namespace yrel::hardware
