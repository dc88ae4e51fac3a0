#pragma once
// CCollim: one collimator of "Ketra Collimators": a lens on a servo whose
// position compensates the focus shift of the current objective for one
// spectral range, with the base data's positions for any wavelength, and
// the first pinhole's Z position beside it. It owns no servo, pinhole,
// detector or revolver. Made on the booting thread, called by clients and
// polled by the update thread.
#include <array>
#include <optional>
#include <string>

#include "hardware/light/CollimOle.h"

namespace yrel::hardware {

class CServoColl;
class CPinholeColl;
class CKqvObject;

class CCollim : public CCollimOle {
 public:
  static constexpr long kVisKind = 510, kUvKind = 543, kNirKind = 544, kIrKind = 545;

  explicit CCollim(long kind);

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  void Update() override;

  bool RebootDevice() override;
  bool Busy() override;
  bool WriteValue(long value) override;
  bool ReadValue(long& value) override;
  bool ReadPosition(double& position) override;
  bool WritePosition(double position) override;
  long ValueMax() override;
  long ValueMin() override;
  double PositionMin() override;
  double PositionMax() override;
  long DefaultValue() override { return default_; }
  void SetDefaultValue(long value) override { default_ = value; }
  void SetValue(long value) override { WriteValue(value); }
  long Value() override;
  double Position() override;
  void SetPosition(double position) override { WritePosition(position); }
  bool GoToDefaultPos() override;
  long PH1ZDefault() override { return ph1ZDefault_; }
  std::string ServoName() override;
  bool StoreValueAsDefault() override;
  // Keeps value as the default position, in the collimator's table entry too.
  bool StoreDefault(long value);
  double MaxZPosition() override;
  double MinZPosition() override;
  double FocalLengthPinhole() override;
  double FocalLengthCollimator() override { return fColl_; }
  double PH1ZPosition() override;
  bool SetPH1ZPosition(double position) override;
  long PH1ZValue() override;
  bool SetPH1ZValue(long value) override;

  const std::string& KindText() const { return kindText_; }
  int Type() const { return type_; }
  int LowestWavelength() const { return lowest_; }
  int HighestWavelength() const { return highest_; }
  const std::string& FileName() const { return fileName_; }

  // Loads the base data of the revolver's objectives; false on a file or
  // section fault (what loaded before stays).
  static bool LoadBaseData();
  // The interpolated positions of the current objective; none without data.
  static std::optional<double> FromWavelength(long nm, bool pinholeZ);

 private:
  CServoColl* Ph1Z() const;

  std::string kindText_, servoName_;
  CServoColl* servo_ = nullptr;
  double fColl_ = 0;  // millimetres
  long default_ = 0;
  bool fcs_ = false;
  int type_ = 0, lowest_ = 0, highest_ = 0;  // nanometres
  std::array<CPinholeColl*, 4> pinholes_{};
  std::array<CKqvObject*, 4> detectors_{};
  long ph1ZDefault_ = 1;
  bool firstInit_ = true;
  std::string fileName_;
};

}  // namespace yrel::hardware
