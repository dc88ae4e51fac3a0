#pragma once
// CPotentialObjective: one entry of the objective catalogue, named by its
// catalogue number ("ID Potential"). Each write goes to its record at once.
#include "hardware/microscope/PotentialObjOle.h"

namespace yrel::hardware {

class CPotentialObjective : public CPotentialObjOle {
 public:
  CPotentialObjective() : CPotentialObjOle("CPotentialObjective") {}

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  bool Reload(const DeviceRecord& record) { return ReadFieldsData(record) && Init(); }

  std::string ReadSummary() override { return Summary(); }
  double ReadMagnification() override { return magnification_; }
  double ReadAperture() override { return aperture_; }
  double ReadImmersionRefraction() override { return immersion_; }
  double ReadMaximumFreeWorkingDistance() override { return freeWorkingDistance_; }
  long ReadUVFitness() override { return uvFitness_; }
  long ReadScanFitness() override { return scanFitness_; }
  bool ReadCustomerAdded() override { return customerAdded_; }
  std::string ReadProducer() override { return producer_; }
  bool WriteMagnification(double value) override;
  bool WriteAperture(double value) override;
  bool WriteImmersionRefraction(double value) override;
  bool WriteMaximumFreeWorkingDistance(double value) override;
  bool WriteUVFitness(long value) override;
  bool WriteScanFitness(long value) override;
  bool WriteCustomerAdded(bool value) override;
  bool WriteSummary(const std::string& value) override;
  bool WriteProducer(const std::string& value) override;

 private:
  // Finds the entry's record and writes one column there; false when the
  // record is missing.
  bool WriteColumn(const std::string& column, const VARIANT& value);

  double magnification_ = 0, aperture_ = 0, immersion_ = 0, freeWorkingDistance_ = 0;
  long uvFitness_ = 0, scanFitness_ = 0;
  bool customerAdded_ = false;
  std::string producer_;
};

}  // namespace yrel::hardware
