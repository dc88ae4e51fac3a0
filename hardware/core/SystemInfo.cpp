/*
 * Copies one device record into plain fields, then answers questions about the system by searching
 * those texts afresh at each call, so Read has to come first. The version name serves two ends: a
 * letter S in it tells the port, and its numbers are split for comparison. The FCS offsets take
 * another path: they are read and written in the database row whose identity equals the one Read
 * stored, and the last known values are kept in memory beside it.
 */
#include "hardware/core/SystemInfo.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "hardware/core/DbThreadClient.h"
#include "platform/dao/OleVariant.h"

namespace yrel::hardware {
namespace {

// The unsigned char parameter matters: toupper is undefined for negative values, which a plain
// char above 127 can be.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// "None" and "none" count as absent just like an empty text; the whole text must match, so "None
// 2" is present.
bool Present(const std::string& identity) { return !identity.empty() && Upper(identity) != "NONE"; }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The order is tied to AxisIndex and offsets_: X is 0, Y is 1, Z is 2.
const char* const kOffsetColumns[3] = {"FCS Calibration Offset X", "FCS Calibration Offset Y",
                                       "FCS Calibration Offset Z"};

// A run of decimal digits as a number; false for anything else.
bool Number(const std::string& text, int& value) {
  // The empty test is needed because all_of is true for an empty range. Nine digits at most keep
  // atoi in range: 999999999 still fits a 32-bit int. On false, value is left untouched.
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
  value = std::atoi(text.c_str());
  return true;
}

}  // namespace

void CSystemInfo::Read(const DeviceRecord& record) {
  // Clearing on failure keeps a second Read from leaving a text of the previous record behind.
  auto text = [&](const char* column, std::string& value) {
    if (!record.ReadText(column, value)) value.clear();
  };
  text("ID Available", system_);
  text("ID Laser Module", laserModule_);
  text("ID Stand", stand_);
  text("ID Scan Unit", scanUnit_);
  text("Version Name", version_);
  text("ID Configuration", configuration_);
  text("ID FCS Unit", fcsUnit_);
  if (!record.ReadDouble("f PH", pinholeLens_)) pinholeLens_ = 0;
  if (!record.ReadDouble("f SC", scanLens_)) scanLens_ = 0;
  if (!record.ReadInt("Channels", channels_)) channels_ = 0;
  if (!record.ReadBool("NDD", ndd_)) ndd_ = false;
}

bool CSystemInfo::IsKQV() const { return Present(scanUnit_); }
bool CSystemInfo::IsStandDescribed() const { return Present(stand_); }
bool CSystemInfo::IsFCS() const { return Present(fcsUnit_); }
// Side and base port exclude each other, and without a scan unit both are false. With one, version
// "2.8.S" means side port and "2.8.1" base port.
bool CSystemInfo::IsSidePort() const { return IsKQV() && VersionHasS(); }
bool CSystemInfo::IsBasePort() const { return IsKQV() && !VersionHasS(); }
bool CSystemInfo::IsUlvi() const { return Contains(Upper(stand_), "ULVI"); }
// Searches the stand text as stored, so unlike its neighbours it depends on case: "fs" does not
// match.
bool CSystemInfo::IsFS() const { return Contains(stand_, "FS"); }
bool CSystemInfo::IsKaltor() const { return Contains(Upper(scanUnit_), "KALTOR"); }
bool CSystemInfo::IsTolmarin() const { return Contains(Upper(stand_), "TOLMARIN"); }
bool CSystemInfo::IsDravinel() const { return Contains(Upper(stand_), "DRAV"); }
bool CSystemInfo::IsZOV() const { return !scanUnit_.empty() && Contains(Upper(scanUnit_), "ZOV"); }
bool CSystemInfo::IsFiberOut() const { return !scanUnit_.empty() && Contains(Upper(scanUnit_), "FIBER"); }
bool CSystemInfo::IsExtFocus() const { return Contains(Upper(stand_), "EXT"); }
bool CSystemInfo::IsKaltorLaserModule() const { return Contains(Upper(laserModule_), "KALTOR"); }
// A stand that passes here passes IsTolmarin too, since the longer mark contains the shorter; test
// for this one first when the two must differ.
bool CSystemInfo::IsTolmarinVexa() const { return Contains(Upper(stand_), "TOLMARINVEXA"); }
bool CSystemInfo::IsVelmoral() const { return Contains(Upper(stand_), "VELMORAL"); }
bool CSystemInfo::IsDravinelZarn() const { return Contains(Upper(stand_), "DRAVINELZARN"); }
bool CSystemInfo::IsUlviktonKasp() const { return Contains(Upper(stand_), "ULVIKTONKASP"); }
bool CSystemInfo::IsSorvane() const { return Contains(system_, "Sorvane"); }
bool CSystemInfo::VersionHasS() const { return Contains(version_, "S") || Contains(version_, "s"); }

// The fallback text stands until a source answers true, so an empty function, a failed query and
// an unknown unit name all end in the same result.
std::string CSystemInfo::FirmwareVersion(const std::string& unit, const FirmwareSources& sources) const {
  std::string result = "Not implemented";
  auto node = [&](const char* name) {
    std::string text;
    if (sources.canNode && sources.canNode(name, text)) result = text;
  };
  if (SameText(unit, "Dsp")) {
    std::string text;
    if (sources.dsp && sources.dsp(text)) result = text;
  }
  // Both board queries must succeed; one text alone is dropped rather than returned as half a
  // version.
  if (SameText(unit, "C44")) {
    std::string first, second;
    if (sources.boardInfo && sources.boardInfo(0, first) && sources.boardInfo(5, second)) result = first + second;
  }
  // An FS stand gets a fixed text and its node is not asked.
  if (SameText(unit, "Stand")) {
    if (IsFS())
      result = "Tolmarin FS without firmware";
    else
      node("CANH");
  }
  if (SameText(unit, "Focus")) node(IsFS() ? "CANO" : "CANF");
  // Units may share a node: "Dl" and "NDD1" both ask CANK, and "FCS" asks the node that "Focus"
  // uses on an FS stand.
  static const struct {
    const char* unit;
    const char* node;
  } kNodes[] = {{"ScanUnit", "CANI"}, {"Lasermodul", "CANJ"}, {"Dl", "CANK"},   {"Stage", "CANN"},
                {"FCS", "CANO"},      {"NDD1", "CANK"},       {"NDD2", "CANL"}, {"NDD3", "CANM"},
                {"NDD4", "CANB"},     {"Brivolt", "CANA"}};
  for (const auto& entry : kNodes)
    if (SameText(unit, entry.unit)) node(entry.node);
  return result;
}

// Only the first four characters of the firmware count, while the stand must match as a whole:
// "PHSF" with stand "ULVI" is reported, with "Ulvikton" it is not. A firmware text shorter than
// four characters matches neither head.
std::string CSystemInfo::StandMismatch(const std::string& standFirmware) const {
  const std::string head = standFirmware.substr(0, 4);
  if (head == "PHSF" && SameText(stand_, "Ulvi")) return "Database is for Ulvikton!";
  if (head == "PHLV" && SameText(stand_, "Drav")) return "Database is for Dravinel!";
  return {};
}

// The result is within 0 to 2 for any text, so callers index the arrays without a check.
int CSystemInfo::AxisIndex(const std::string& axis) {
  if (SameText(axis, "Y")) return 1;
  if (SameText(axis, "Z")) return 2;
  return 0;
}

// A column that cannot be read sets its offset to 0 here, whereas GetFcsCalibrationOffset keeps
// the previous value.
void CSystemInfo::ReadFcsOffsets(const DeviceRecord& record) {
  for (int i = 0; i < 3; ++i) {
    double value = 0;
    offsets_[i] = record.ReadDouble(kOffsetColumns[i], value) ? value : 0.0;
  }
}

// Two rows with the same identity count as a failure, so an offset is not taken from or written to
// an ambiguous row.
bool CSystemInfo::SelectSystemRow(CDbThreadClient& database) const {
  long matches = 0;
  return database.FindRecord("Available Systems", "ID Available", COleVariant(system_), &matches) &&
         matches == 1;
}

double CSystemInfo::GetFcsCalibrationOffset(CDbThreadClient& database, const std::string& axis) {
  const int index = AxisIndex(axis);
  if (!SelectSystemRow(database)) return 0.0;
  double value = 0;
  // When the row is found but the column cannot be read, the kept offset is returned; only a
  // failed row selection gives 0.
  if (database.ReadDouble(kOffsetColumns[index], value)) offsets_[index] = value;
  database.CloseRecordset();
  return offsets_[index];
}

bool CSystemInfo::SetFcsCalibrationOffset(CDbThreadClient& database, const std::string& axis, double value) {
  const int index = AxisIndex(axis);
  if (!SelectSystemRow(database)) return false;
  const bool written = database.SetFieldValue(kOffsetColumns[index], COleVariant(value));
  // The kept value follows the database only after a successful write, so KeptFcsOffset does not
  // report a value that was refused.
  if (written) offsets_[index] = value;
  database.CloseRecordset();
  return written;
}

// Splits at the first two dots. "2.8.5" has dots at 1 and 3, so the minor text is 3 - 1 - 1 = 1
// character, "8", and the result is 2, 8, 5. A major or minor part that is not a number makes the
// whole version kNoVersion.
std::array<int, 3> CSystemInfo::VersionParts() const {
  const size_t dot = version_.find('.');
  int major = 0, minor = 0, patch = 0;
  if (dot == std::string::npos) return Number(version_, major) ? std::array<int, 3>{major, 0, 0} : kNoVersion;
  const size_t second = version_.find('.', dot + 1);
  const std::string minorText = version_.substr(dot + 1, second == std::string::npos ? std::string::npos : second - dot - 1);
  if (!Number(version_.substr(0, dot), major) || !Number(minorText, minor)) return kNoVersion;
  // The rest after a second "." is one more part; anything but a number there counts as 0.
  if (second != std::string::npos && !Number(version_.substr(second + 1), patch)) patch = 0;
  return {major, minor, patch};
}

std::pair<int, int> CSystemInfo::DatabaseVersion() const {
  const std::array<int, 3> parts = VersionParts();
  return {parts[0], parts[1]};
}

// Arrays compare from the first part on: "2.81" is above 2.9 because 81 > 9, "2.8.5" is above 2.8,
// and "2.8" is not. An unreadable version starts with -1 and so is above no version with a major
// of 0 or more.
bool CSystemInfo::DatabaseVersionAbove(int major, int minor) const {
  return VersionParts() > std::array<int, 3>{major, minor, 0};
}

}  // namespace yrel::hardware
