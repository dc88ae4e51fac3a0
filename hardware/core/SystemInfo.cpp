#include "hardware/core/SystemInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace yrel::hardware {
namespace {

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

bool Present(const std::string& identity) { return !identity.empty() && Upper(identity) != "NONE"; }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A run of decimal digits as a number; false for anything else.
bool Number(const std::string& text, int& value) {
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
  value = std::atoi(text.c_str());
  return true;
}

}  // namespace

void CSystemInfo::Read(const DeviceRecord& record) {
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
bool CSystemInfo::IsFCS() const { return Present(fcsUnit_); }
bool CSystemInfo::IsSidePort() const { return IsKQV() && (Contains(version_, "S") || Contains(version_, "s")); }
bool CSystemInfo::IsBasePort() const { return IsKQV() && !Contains(version_, "S") && !Contains(version_, "s"); }
bool CSystemInfo::IsUlvi() const { return Contains(Upper(stand_), "ULVI"); }
bool CSystemInfo::IsFS() const { return Contains(stand_, "FS"); }
bool CSystemInfo::IsKaltor() const { return Contains(Upper(scanUnit_), "KALTOR"); }
bool CSystemInfo::IsTolmarin() const { return Contains(Upper(stand_), "TOLMARIN"); }
bool CSystemInfo::IsDravinel() const { return Contains(Upper(stand_), "DRAV"); }
bool CSystemInfo::IsZOV() const { return !scanUnit_.empty() && Contains(Upper(scanUnit_), "ZOV"); }
bool CSystemInfo::IsFiberOut() const { return !scanUnit_.empty() && Contains(Upper(scanUnit_), "FIBER"); }
bool CSystemInfo::IsExtFocus() const { return Contains(Upper(stand_), "EXT"); }

std::pair<int, int> CSystemInfo::DatabaseVersion() const {
  const size_t dot = version_.find('.');
  int major = 0, minor = 0;
  if (dot == std::string::npos) return Number(version_, major) ? std::make_pair(major, 0) : std::make_pair(-1, 0);
  // Only the first two parts count: "2.81.3" is version 2.81.
  const size_t second = version_.find('.', dot + 1);
  const std::string minorText = version_.substr(dot + 1, second == std::string::npos ? std::string::npos : second - dot - 1);
  if (!Number(version_.substr(0, dot), major) || !Number(minorText, minor)) return {-1, 0};
  return {major, minor};
}

bool CSystemInfo::DatabaseVersionAbove(int major, int minor) const {
  return DatabaseVersion() > std::make_pair(major, minor);
}

}  // namespace yrel::hardware
