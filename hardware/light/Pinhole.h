#pragma once
// CPinhole: one pinhole of "Ketra Pinholes": an aperture set by its size
// servo (micrometres through the size table), placed by its X, Y and Z
// servos at the adjusted position of the current beam-splitter combination
// (the position file), with Airy units and axial resolution of the current
// objective. It owns no servo, filter set or revolver. Made on the booting
// thread, called by clients and polled by the update thread.
#include <string>

#include "hardware/light/PinholeOle.h"
#include "hardware/light/PinholePositionFile.h"
#include "hardware/light/PinholeSizeTable.h"

namespace yrel::hardware {

class CFiltersetsColl;

class CPinhole : public CPinholeOle {
 public:
  explicit CPinhole(long kind);

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  void Update() override;

  bool Busy() override;
  bool DiameterBusy() override { return RoleBusy('D'); }
  bool RoleBusy(char role);
  bool RebootDevice() override;
  bool MoveToStoredPosition() override;
  bool StoreCurrentPosition() override;
  double AiryUnits(int nanometres, double diameter) override;
  double ZResolution(int excitation, int emission, double diameter) override;
  double MinDiameter() override;
  double MaxDiameter() override;
  bool SetDiameter(double micrometres) override;
  bool GetDiameter(double& micrometres) override;
  bool IsPinholeAdjusted(const std::string (&pairs)[8]) override;
  CServoColl* ServoOf(char role) override;
  bool SetAiryUnits(int nanometres, double units) override;
  double CurrentDiameter() override;
  long ChannelNumber() override { return channel_; }
  std::string EmissionFilterName() override { return efName_; }
  double FocalLengthPinhole() override { return fPH_; }
  std::string ShownName() const override;

  // The key of the current beam-splitter combination.
  long CombinationKey();
  // The emission wavelength (nm) the Airy units use when given none.
  int EmissionWavelength();
  // A servo value of a role, kNoServo without the servo.
  long TargetValue(char role);
  bool KaltorSystem() const { return kaltor_; }
  const PinholeSizeTable& SizeTable() const { return sizes_; }
  const PinholePositionFile& PositionFile() const { return file_; }
  const PinholePositionFile::Position& StoredPosition() const { return stored_; }

 private:
  CFiltersetsColl* FilterSet(const std::string& name) const;
  int LaserLineMean() const;
  bool FindStoredPosition();
  void ShiftScanField();

  bool kaltor_ = false;
  std::string next_;
  std::string sizeName_, xName_, yName_, zName_;
  CServoColl *size_ = nullptr, *x_ = nullptr, *y_ = nullptr, *z_ = nullptr;
  std::string htName_, nt1Name_, nt2Name_, efName_;
  CFiltersetsColl *ht_ = nullptr, *nt1_ = nullptr, *nt2_ = nullptr, *ef_ = nullptr;
  bool splittersComplete_ = false;
  long channel_ = 0;
  double fPH_ = 0, fSC_ = 0;  // millimetres
  PinholeSizeTable sizes_;
  PinholePositionFile file_;
  PinholePositionFile::Position stored_;
  bool firstInit_ = true;
  bool noRecord_ = false;
};

}  // namespace yrel::hardware
