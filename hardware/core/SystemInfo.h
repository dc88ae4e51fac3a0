#pragma once
// CSystemInfo: what kind of system is installed, from the first record of
// table "Ketra System": its identity, stand, scan unit, laser module, FCS
// unit, optics constants and the database version. Every part of the server
// asks its tests. Created by the boot once; read-only afterwards, so any
// thread may ask.
#include <string>
#include <utility>

#include "hardware/core/DeviceRecord.h"

namespace yrel::hardware {

class CSystemInfo {
 public:
  // Reads the record; missing texts read empty, missing numbers 0.
  void Read(const DeviceRecord& record);

  const std::string& SystemIdentity() const { return system_; }
  const std::string& VersionName() const { return version_; }
  const std::string& Stand() const { return stand_; }
  const std::string& ScanUnit() const { return scanUnit_; }
  const std::string& LaserModule() const { return laserModule_; }
  const std::string& FcsUnit() const { return fcsUnit_; }
  double PinholeLens() const { return pinholeLens_; }
  double ScanLens() const { return scanLens_; }
  long Channels() const { return channels_; }

  bool IsKQV() const;
  bool IsFCS() const;
  bool IsCombi() const { return IsKQV() && IsFCS(); }
  bool IsSidePort() const;
  bool IsBasePort() const;
  bool IsUlvi() const;
  bool IsFS() const;
  bool IsKaltor() const;
  bool IsTolmarin() const;
  bool IsDravinel() const;
  bool IsZOV() const;
  bool IsFiberOut() const;
  bool IsExtFocus() const;
  bool IsNDD() const { return ndd_; }

  // The version name as (major, minor): "2.81" is 2 and 81, "3" is 3 and 0;
  // (-1, 0) when it is not a number.
  std::pair<int, int> DatabaseVersion() const;
  // Versions compare as numbers, part by part.
  bool DatabaseVersionAbove(int major, int minor) const;

 private:
  std::string system_, laserModule_, stand_, scanUnit_, version_, configuration_, fcsUnit_;
  double pinholeLens_ = 0, scanLens_ = 0;
  long channels_ = 0;
  bool ndd_ = false;
};

}  // namespace yrel::hardware
