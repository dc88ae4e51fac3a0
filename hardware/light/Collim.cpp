/*
 * Runs a collimator as a thin layer over a servo found by name, and loads the base data that gives
 * positions per wavelength. ReadFieldsData takes the servo name, default and file name from the
 * table record; Init then looks up the servo, pinholes and detectors and moves to the default.
 * After that the value and position calls forward to the servo, or answer false or zero when there
 * is none. The base data is shared by all collimators: LoadBaseData fills it for the revolver's
 * objectives and FromWavelength queries it for the current one.
 */
#include "hardware/light/Collim.h"

#include <fstream>
#include <functional>
#include <new>

#include "hardware/core/ErrorReport.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/detection/PhotoDetectorOle.h"
#include "hardware/light/CollimBaseData.h"
#include "hardware/light/ObjectiveData.h"
#include "hardware/light/PinholeOle.h"
#include "hardware/light/ServoOle.h"
#include "hardware/light/TrimBlanks.h"
#include "platform/base/ConfinedPath.h"
#include "platform/base/ProgramFolder.h"

namespace yrel::hardware {

namespace {

// Gives an empty string when ConfinePath refuses the name. Stored as the base data path, that
// makes LoadBaseData fall back to its default file.
std::string InProgramFolder(const std::string& name) {
  std::string path;
  return yrel::platform::ConfinePath(yrel::platform::ProgramFolder().c_str(), name, path) ? path : std::string();
}

}  // namespace

CCollim::CCollim(long kind) : CCollimOle("CCollim") {
  SetTableName("Ketra Collimators");
  SetHardwareKind(kind);
}

BOOL CCollim::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record);
  std::string text;
  const std::string name = TrimBlanks(record.ReadText("ID Available", text) ? text : std::string());
  SetIdentity(name, record.ReadText("Summary", text) ? text : std::string());
  // "FCS" anywhere in the name makes Init skip the pinholes and detectors, so the Z calls of such
  // a collimator answer zero or false.
  fcs_ = name.find("FCS") != std::string::npos;
  // The hardware kind doubles as the message number of its text, so a new kind needs a message
  // under the same number.
  kindText_ = MessageText(int(HardwareKind())) + (fcs_ ? " FCS" : "");
  servoName_ = record.ReadText("Control", text) ? text : std::string();
  if (!record.ReadDouble("f Coll", fColl_)) fColl_ = 0;
  long value = 0;
  default_ = record.ReadInt("Default", value) ? value : 0;
  fileName_ = record.ReadText("FileName", text) ? text : std::string();
  // The last record that names a file chooses it for all.
  if (!fileName_.empty()) CollimBaseData::SetPath(InProgramFolder(fileName_));
  return TRUE;
}

namespace {

// The sections of the revolver's objectives, read from the open file.
bool ReadBaseData(std::istream& in, const std::function<void(const std::string&)>& report) {
  // The new list is built aside and replaces the old one whole, also when a
  // fault ends the loading (the sections read before it stay).
  std::vector<CollimBaseData::Section> loaded;
  // The destructor stores the list on every way out, including an exception. It has to be declared
  // after loaded, so that it runs while the vector it refers to still exists. If reading the lines
  // already throws, the list stored is empty.
  struct Publish {
    std::vector<CollimBaseData::Section>& sections;
    ~Publish() { CollimBaseData::Store(std::move(sections)); }
  } publish{loaded};
  // The whole text is kept because each objective searches it from the top, so the sections may
  // stand in any order.
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (long position = 1; position <= ObjectiveData::PositionCount(); ++position) {
    const std::optional<ObjectiveData> objective = ObjectiveData::AtPosition(position);
    if (!objective) {
      report("No pointer to objective data");
      continue;
    }
    // An ID of five characters or fewer is passed over without a report; from six on its section
    // is looked up.
    if (objective->idPotential.size() <= 5) continue;
    CollimBaseData::Section section;
    // An objective without a section is skipped silently. A short or corrupt section ends the
    // loop, so objectives at later positions get no data from this load either.
    switch (CollimBaseData::ReadSection(lines, objective->idPotential, section)) {
      case CollimBaseData::Read::Missing: continue;
      case CollimBaseData::Read::TooShort: report("No base data for collimator optimization"); return false;
      case CollimBaseData::Read::Corrupt: report("Base data for collimator optimization corrupt"); return false;
      case CollimBaseData::Read::Found: loaded.push_back(std::move(section)); break;
    }
  }
  return true;
}

}  // namespace

// Returns false without a report when the system is not a KQV, and true when there are no
// collimators, as nothing needs loading then. Faults are reported through the first collimator,
// since this method has no object of its own.
bool CCollim::LoadBaseData() {
  const CSystemInfo* info = SystemInformation();
  if (!info || !info->IsKQV()) return false;
  if (CCollimOle::Devices().Count() == 0) return true;
  std::string path = CollimBaseData::Path();
  if (path.empty()) {
    path = InProgramFolder("bin\\collim.bin");
    CollimBaseData::SetPath(path);
  }
  std::ifstream in(path);
  auto report = [](const std::string& text) {
    if (CCollimOle* first = CCollimOle::Devices().ByIndex(0)) first->ReportError(text);
  };
  if (path.empty() || !in) {
    report("File '" + path + "' not found");
    return false;
  }
  // A stream swallows what its reads throw; let it pass a lack of memory on
  // instead of ending the file early as if that were all of it.
  in.exceptions(std::ios::badbit);
  try {
    // The end of the file sets only eofbit and failbit, so with the mask at badbit the reading
    // loop still ends normally.
    return ReadBaseData(in, report);
  } catch (const std::bad_alloc&) {
    report("No memory");
  } catch (const std::ios_base::failure&) {
    report("File '" + path + "' not found");
  }
  return false;
}

// Empty when there is no current objective, no loaded section for it, or nm lies outside that
// section. Find hands out a copy, so a reload during the interpolation does no harm.
std::optional<double> CCollim::FromWavelength(long nm, bool pinholeZ) {
  const std::optional<ObjectiveData> objective = ObjectiveData::Current();
  const std::optional<CollimBaseData::Section> section =
      objective ? CollimBaseData::Find(objective->idPotential) : std::nullopt;
  if (!section) return std::nullopt;
  return CollimBaseData::Interpolate(*section, nm, pinholeZ);
}

BOOL CCollim::Init() {
  servo_ = servoName_.empty() ? nullptr : CServoOle::Devices().Find(servoName_);
  SetState(200);
  double position = 0;
  if (!servo_ || !servo_->ReadPosition(position)) {
    ReportError("Servo " + servoName_ + " for collimator not available");
    return FALSE;
  }
  // Only the first Init that gets a position from the servo checks for busy; later ones set state
  // 201 even while it moves. A busy servo is reported and keeps state 200, but the set-up goes on.
  if (firstInit_ && servo_->IsBusy())
    ReportError("Servo for collimator " + Name() + " in abnormal state (probably not available)");
  else
    SetState(201);
  firstInit_ = false;
  if (!ObjectiveData::RevolverExists()) {
    ReportError("no pointer to objective revolver data");
    return FALSE;
  }
  const long uv = CHardwareSystem::UvThreshold(), ir = CHardwareSystem::IrThreshold();
  // The thresholds split the spectrum without gap or overlap: with 400 and 700, UV covers 300 to
  // 400, visible 401 to 699 and both infrared kinds 700 to 1500. An unlisted kind keeps its former
  // type and range.
  switch (HardwareKind()) {
    case kUvKind: type_ = 1, lowest_ = 300, highest_ = int(uv); break;
    case kVisKind: type_ = 2, lowest_ = int(uv + 1), highest_ = int(ir - 1); break;
    case kIrKind: type_ = 3, lowest_ = int(ir), highest_ = 1500; break;
    case kNirKind: type_ = 4, lowest_ = int(ir), highest_ = 1500; break;
    default: break;
  }
  // Clearing first keeps a repeated Init from holding on to objects found by an earlier one.
  pinholes_.fill(nullptr);
  detectors_.fill(nullptr);
  if (!fcs_) {
    CHardwareSystem* system = CHardwareSystem::Current();
    const CSystemInfo* info = SystemInformation();
    for (int i = 0; i < 4; ++i) {
      pinholes_[size_t(i)] = CPinholeOle::Devices().Find("PH" + std::to_string(i + 1));
      const std::string detector = i == 0 && info && info->IsZOV() ? "PmtZOV1" : "Pmt" + std::to_string(i + 1);
      detectors_[size_t(i)] = system ? system->FindObjectByName("Ketra Point Detectors", detector) : nullptr;
    }
    // The Z default is the servo value that belongs to position 0.0; without a Z servo it keeps
    // its former value, initially 1.
    if (CServoColl* z = Ph1Z()) ph1ZDefault_ = z->lPositionToValue(0.0);
  }
  return servo_->WriteValue(int(default_)) ? TRUE : FALSE;
}

// Null without a first pinhole or when that has no Z servo, so every caller has to test the
// result.
CServoColl* CCollim::Ph1Z() const { return pinholes_[0] ? pinholes_[0]->ServoOf('Z') : nullptr; }

// The default is written only after a successful reboot. A simulated servo is set to its minimum
// before that, whether the reboot worked or not.
bool CCollim::RebootDevice() {
  if (!servo_) return false;
  const bool rebooted = servo_->RebootDevice();
  if (IsSimulated()) servo_->WriteValue(servo_->ReadMinValue());
  return rebooted && servo_->WriteValue(int(default_));
}

// A servo with an error code set counts as not busy and is not asked.
bool CCollim::Busy() { return servo_ && servo_->LastErrorCode() == 0 && servo_->IsBusy(); }
bool CCollim::WriteValue(long value) { return servo_ && servo_->WriteValue(int(value)); }
// Reads the servo's target value. On failure value is still overwritten, with 0 if there is no
// servo, whereas ReadPosition then leaves its argument alone.
bool CCollim::ReadValue(long& value) {
  int v = 0;
  const bool ok = servo_ && servo_->ReadTargetValue(v);
  value = v;
  return ok;
}
bool CCollim::ReadPosition(double& position) { return servo_ && servo_->ReadPosition(position); }
bool CCollim::WritePosition(double position) { return servo_ && servo_->WritePosition(position); }
long CCollim::ValueMax() { return servo_ ? servo_->ReadMaxValue() : 0; }
long CCollim::ValueMin() { return servo_ ? servo_->ReadMinValue() : 0; }
double CCollim::PositionMin() { return servo_ ? servo_->ReadMinPosition() : 0.0; }
double CCollim::PositionMax() { return servo_ ? servo_->ReadMaxPosition() : 0.0; }
long CCollim::Value() {
  long value = 0;
  return ReadValue(value) ? value : 0;
}
double CCollim::Position() {
  double position = 0;
  return ReadPosition(position) ? position : 0.0;
}
std::string CCollim::ServoName() { return servo_ ? servo_->Name() : std::string(); }

bool CCollim::GoToDefaultPos() {
  if (!servo_) {
    ReportError("Servo " + servoName_ + " not available");
    return false;
  }
  const bool moved = servo_->WriteValue(int(default_));
  CServoColl* z = Ph1Z();
  // The Z write stands before moved so that it runs even when the collimator's own move failed;
  // the result is true only if both succeeded.
  if (detectors_[0] && z) return z->WriteValue(int(ph1ZDefault_)) && moved;
  return moved;
}

bool CCollim::StoreValueAsDefault() {
  int value = 0;
  if (servo_) servo_->ReadTargetValue(value);
  return StoreDefault(value);
}

// Switches to another table for the write and has to set the usual name again on every path. The
// default changes, in the table and in memory, only if exactly one entry carries the name; with
// none or several it returns false.
bool CCollim::StoreDefault(long value) {
  SetTableName("Available Collimators");
  const bool one = SelectByAvailableId(Name()) == 1;
  if (one) {
    WriteLongField("Default", value);
    default_ = value;
  }
  CloseTable();
  SetTableName("Ketra Collimators");
  return one;
}

double CCollim::MaxZPosition() {
  CServoColl* z = Ph1Z();
  return z ? z->ReadMaxPosition() : 0.0;
}
double CCollim::MinZPosition() {
  CServoColl* z = Ph1Z();
  return z ? z->ReadMinPosition() : 0.0;
}
double CCollim::FocalLengthPinhole() {
  const double f = pinholes_[0] ? pinholes_[0]->FocalLengthPinhole() : 0.0;
  // Anything below 0.01, including the 0.0 of a missing pinhole, is replaced by 160: 0.005 gives
  // 160, while 150 stays 150.
  return f >= 0.01 ? f : 160.0;
}
double CCollim::PH1ZPosition() {
  CServoColl* z = Ph1Z();
  double position = 0;
  return z && z->ReadPosition(position) ? position : 0.0;
}
bool CCollim::SetPH1ZPosition(double position) {
  CServoColl* z = Ph1Z();
  return z && z->WritePosition(position);
}
long CCollim::PH1ZValue() {
  CServoColl* z = Ph1Z();
  int value = 0;
  return z && z->ReadTargetValue(value) ? value : 0;
}
bool CCollim::SetPH1ZValue(long value) {
  CServoColl* z = Ph1Z();
  return z && z->WriteValue(int(value));
}

void CCollim::Update() {
  if (IsSimulated() || !servo_) return;
  servo_->Update();
  auto* detector = dynamic_cast<CPhotoDetectorOle*>(detectors_[0]);
  // The Z servo is updated only while the first detector is on. The cast gives null for a missing
  // detector or one of another type, which skips the update too.
  if (CServoColl* z = Ph1Z(); z && detector && detector->IsOn()) z->Update();
}

}  // namespace yrel::hardware
