#pragma once
// CFilterRevolver (kinds "Filterwheel", 507, and "Coupled Filterwheel",
// 566): a filter wheel, slider or fixed holder with its filters. The
// physical position (1 to the position count) is the truth; the logical
// position is that of the filter there (0 for none) and each change of it
// fires eEventFilterwheel once. Hand-operated sets are polled. A coupled
// wheel follows the wheel its "Next Optical Device" names. Owns its filters
// and its command object; the booting thread creates it, clients and the
// update thread call it.
#include <memory>
#include <vector>

#include "hardware/core/DbThreadClient.h"
#include "hardware/light/CmdRevolverStativF.h"
#include "hardware/light/FilterOle.h"
#include "hardware/light/FiltersetsOle.h"

namespace yrel::hardware {

class CFilterRevolver : public CFiltersetsOle {
 public:
  static constexpr long kWheel = 507, kCoupledWheel = 566;
  enum Motorization { kManual = 0, kCoded = 1, kMotorized = 2, kFixed = 3 };

  explicit CFilterRevolver(long kind);
  ~CFilterRevolver() override;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  // The set's filters from "Ketra Filters" (and the check against
  // "Available FilterPlacement"), then Init.
  BOOL CreateFilters(CDbThreadClient& db);
  // A filter made from a record; refused (and reported) beyond the
  // position count.
  bool AddFilter(const DeviceRecord& record);
  void DeleteFilters();

  bool ReturnCurrentFilter(CFilterOle*& filter) override;
  int ReturnPhysicalPositions() override { return positions_; }
  int ReturnLogicalPositions() override { return int(filters_.size()); }
  bool IsBusy() override;
  int lMotorization() override { return motorization_; }
  bool SetPhysicalPosition(int position) override;
  bool ReadPhysPosition(int& position) override;
  bool SetLogicalPosition(int position) override;
  bool ReadLogPosition(int& position) override;
  bool SelectFilterfromName(const std::string& name) override;
  bool SelectFilterfromTransmission(double transmission) override;
  bool SelectFilterfromWavelength(int nm) override;
  bool ReturnFilter(CFilterOle*& filter, const std::string& name) override;
  bool ReturnFilterByPosition(CFilterOle*& filter, int logical) override;
  bool RebootDevice() override;
  bool SelectBlockPosition() override;
  void ChangeCoupledFilter(int logical, const std::string& source) override;
  void GetErrorStatistic(long& accesses, long& errors) override;
  std::string GetErrorInfoFromNo(long number, long& count) override;
  std::string KindText() const override { return motorizationText_; }
  void Update() override;

  double ReflectionFactorForFilter(double wavelength, const std::string& filter) override;
  double TransmissionFactorForFilter(double wavelength, const std::string& filter, long range) override;
  double ReflectionFactor(double wavelength) override;
  double TransmissionFactor(double wavelength) override;

  const std::vector<std::unique_ptr<CFilterOle>>& Filters() const { return filters_; }
  CCmdRevolverStativF* GetCommandObject() const { return command_.get(); }
  const std::string& NextOpticalDevice() const { return next_; }

 private:
  void DeriveLogicalPosition();
  void FireFilterwheelEvent();
  int Distance(int a, int b) const;

  std::vector<std::unique_ptr<CFilterOle>> filters_;
  std::unique_ptr<CCmdRevolverStativF> command_;
  int positions_ = 0;
  int logical_ = 1, physical_ = 1;
  int lastCommanded_ = 100000;
  int lastReported_ = 0;
  int motorization_ = kMotorized;
  int busyQuestion_ = 1;
  bool moving_ = false;
  // The polled update failed last round: a wheel that stays silent (or
  // has lost its command object) is reported once, not every round.
  bool updateFailing_ = false;
  std::string motorizationText_, next_;
  double subBusDelay_ = 0;  // seconds
};

}  // namespace yrel::hardware
