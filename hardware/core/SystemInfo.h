#pragma once
// CSystemInfo: what kind of system is installed, from the first record of
// table "Ketra System": its identity, stand, scan unit, laser module, FCS
// unit, optics constants and the database version. Every part of the server
// asks its tests. Created by the boot once; its identity is read-only
// afterwards, so any thread may ask; the FCS offsets are kept atomically.
#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <utility>

#include "hardware/core/DeviceRecord.h"

namespace yrel::hardware {

class CDbThreadClient;

// Where the firmware versions of the units come from. An empty function, or
// one answering false, means the unit does not exist.
struct FirmwareSources {
  std::function<bool(std::string&)> dsp;                         // electronics unit "Dsp1"
  std::function<bool(int type, std::string&)> boardInfo;         // SCSI interface "HCS1"
  std::function<bool(const std::string& node, std::string&)> canNode;  // CAN node by name
};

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
  bool IsPCondition() const { return IsUlvi() && (VersionHasS() || IsCombi()); }
  bool IsKaltorLaserModule() const;
  bool IsTolmarinVexa() const;
  bool IsVelmoral() const;
  bool IsDravinelZarn() const;
  bool IsDravinelQuil() const { return IsDravinel() && !IsDravinelZarn(); }
  bool IsUlviktonKasp() const;
  bool IsUlviktonFosk() const { return IsUlvi() && !IsUlviktonKasp(); }
  bool IsSorvane() const;
  const std::string& Configuration() const { return configuration_; }
  // The stand type is set: not empty and not "none" (without case).
  bool IsStandDescribed() const;

  // The firmware version text of a unit by name (without case); "Not
  // implemented" for a unit it does not know or cannot reach.
  std::string FirmwareVersion(const std::string& unit, const FirmwareSources& sources) const;
  // The report of a database written for another stand, given the stand
  // node's firmware version; empty when they agree.
  std::string StandMismatch(const std::string& standFirmware) const;

  // The FCS offsets of this system's row of "Available Systems"; axis "Y",
  // "Z" or anything else for X (without case). 0 (and false) unless exactly
  // one row matches.
  double GetFcsCalibrationOffset(CDbThreadClient& database, const std::string& axis);
  bool SetFcsCalibrationOffset(CDbThreadClient& database, const std::string& axis, double value);
  double KeptFcsOffset(const std::string& axis) const { return offsets_[AxisIndex(axis)]; }
  // Reads the three offsets from the current record (a combined system whose
  // objects are not simulated).
  void ReadFcsOffsets(const DeviceRecord& record);

  // The version name as (major, minor): "2.81" is 2 and 81, "3" is 3 and 0;
  // (-1, 0) when it is not a number.
  std::pair<int, int> DatabaseVersion() const;
  // Versions compare as numbers, part by part, a third part ("2.8.5")
  // included.
  bool DatabaseVersionAbove(int major, int minor) const;

 private:
  bool VersionHasS() const;
  static constexpr std::array<int, 3> kNoVersion{-1, 0, 0};
  std::array<int, 3> VersionParts() const;
  static int AxisIndex(const std::string& axis);
  bool SelectSystemRow(CDbThreadClient& database) const;

  std::string system_, laserModule_, stand_, scanUnit_, version_, configuration_, fcsUnit_;
  double pinholeLens_ = 0, scanLens_ = 0;
  long channels_ = 0;
  bool ndd_ = false;
  std::atomic<double> offsets_[3] = {0.0, 0.0, 0.0};
};

}  // namespace yrel::hardware
