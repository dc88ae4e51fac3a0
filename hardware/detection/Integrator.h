#pragma once
// CIntegrator (kinds "Integrator", "IntegratorM", "IntegratorZOV"): the
// integration stage behind a detector channel. The integration time picks
// the range code written to its digital port and a gain correction from
// the calibration coefficients; the spectral kind also selects the DigiPot
// table row (or interpolates between rows) on its DigiPot master DAC.
// Apartment thread.
#include <array>
#include <utility>
#include <vector>

#include "hardware/detection/DigiPotTable.h"
#include "hardware/detection/IntegratorOle.h"

namespace yrel::hardware {

class CDACOle;
class CDIOOle;

class CIntegrator : public CIntegratorOle {
 public:
  static constexpr long kFreezeGainBit = 1L << 28;
  static constexpr int kObservationEntries = 20;

  CIntegrator();

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  void SetKind(long code, std::string text) {
    kind_ = code;
    kindText_ = std::move(text);
  }
  std::string KindText() const override { return kindText_; }

  bool WriteIntegrationTime(double seconds) override;
  bool ReadIntegrationTime(double& seconds) override;
  bool WriteCountingTrigger(double trigger) override;
  bool ReadCountingTrigger(double& trigger) override;
  bool ReadGainCorrection(double& correction) override;
  bool ReadMode(long& bits) override;
  bool WriteMode(long bits) override;
  void WriteCalibrationData(const double (&values)[9]) override;
  bool RebootDevice() override { return Reboot(); }
  int ReadInputChannelNo() override { return inputChannel_; }
  double _CalcOptimalPixelObservationPerc(double pixelTime) override;
  double _CalcGainCorrection(double pixelTime, double percent) override;
  void _ReadCalibrationData(double* (&values)[9]) override;
  double _dMaxPixelTime() override;
  double _dMinPixelTime() override { return 6.4e-7; }
  int _lTimeSwitchLevels() override { return levelCount_; }
  double _dTimeSwitchLevel(int index) override;
  long CalibrationMode() const override { return calibrationMode_; }
  void SetCalibrationMode(long mode) override { calibrationMode_ = mode; }

  // The observation table, pixel times in seconds (a negative one ends it).
  void SetObservationTable(const std::vector<std::pair<double, double>>& entries);
  double ObservationPercent(double pixelTime) const;
  const DigiPotTable& DigiPot() const { return digiPot_; }
  // Where the DigiPot file is looked for: "bin\DigiPotTable.bin" of the
  // program folder, or the "Control DAC" name there.
  std::string DigiPotPath() const;
  bool IsSpectral() const { return kind_ == 554; }

 private:
  // The number of time switch levels below a time (microseconds).
  int LevelsBelow(double microseconds) const;
  void ReadPixelObservationTable();
  void LoadDigiPot();
  void WriteDigiPotRows();

  long calibrationMode_ = 0;
  std::string dioName_, dacName_;
  CDACOle* triggerDac_ = nullptr;
  CDACOle* masterDac_ = nullptr;
  CDIOOle* dio_ = nullptr;
  double trigger_ = 5.0;  // volts
  long mode_ = 0;
  double time_ = 10.0;  // microseconds
  double gainCorrection_ = 1.0;
  std::array<double, 4> a_{3.6, 9.92, 32.6, 97.68}, b_{0, 0, 0, 0};
  double s0_ = 1.0;
  int inputChannel_ = 0;
  double clock_ = 0;  // hertz
  std::array<double, kObservationEntries> pixelTimes_{}, percents_{};
  DigiPotTable digiPot_;
  int levelCount_ = 3;
  std::array<double, 3> levels_{3.3, 9.0, 32.0};  // microseconds
  long kind_ = 0;
  std::string kindText_;
};

}  // namespace yrel::hardware
