/*
 * Turns an integration time into a range code for a DIO, a gain correction and, for the spectral
 * kind, a DigiPot table setting. ReadFieldsData stores names and coefficients, and Init resolves
 * the names, so the DACs and the DIO have to be registered first. time_ and levels_ are in
 * microseconds, while the methods take and return mostly seconds. The underscore methods only
 * calculate or read: they work out observation percents, gain corrections and the longest pixel
 * time without touching the hardware.
 */
#include "hardware/detection/Integrator.h"

#include <algorithm>
#include <cmath>

#include "hardware/detection/DacOle.h"
#include "hardware/interfaces/DioOle.h"
#include "platform/base/ConfinedPath.h"
#include "platform/base/ProgramFolder.h"

namespace yrel::hardware {
namespace {

constexpr double kMaxTimeUs = 140.0;
constexpr double kShortestUs = 0.3996;
constexpr long kIntegrator = 526, kIntegratorM = 553, kIntegratorZov = 554;

// Range codes by the number of time switch levels below the time.
int RangeCode(long kind, int levels) {
  static const int integrator[] = {9, 10, 11, 12}, integratorM[] = {8, 9, 10, 11}, zov[] = {14, 13, 11, 7};
  const int f = std::clamp(levels, 0, 3);
  // With two levels below the time, kind 553 gives 10, and 554 and the default both give 11.
  return kind == kIntegratorM ? integratorM[f] : kind == kIntegratorZov ? zov[f] : integrator[f];
}

}  // namespace

CIntegrator::CIntegrator() : CIntegratorOle("CIntegrator") {
  // A negative time marks an unused slot, at which ObservationPercent stops.
  pixelTimes_.fill(-1.0);
  percents_.fill(-1.0);
}

BOOL CIntegrator::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control DIO");
  dioName_ = InterfaceText();
  // A column that can't be read leaves the coefficient as it was, since the current value is
  // passed as the fallback.
  auto real = [&record](const char* column, double fallback) {
    double value = 0;
    return record.ReadDouble(column, value) ? value : fallback;
  };
  std::string kind;
  record.ReadText("Kind", kind);
  dacName_.clear();
  record.ReadText("Control DAC", dacName_);
  if (kind != "IntegratorZOV") trigger_ = real("Trigger Value", trigger_);
  long number = 0;
  mode_ = record.ReadInt("Default Mode", number) ? number : 0;
  const char* as[] = {"a0", "a1", "a2", "a3"};
  const char* bs[] = {"b0", "b1", "b2", "b3"};
  for (size_t i = 0; i < 4; ++i) {
    a_[i] = real(as[i], a_[i]);
    b_[i] = real(bs[i], b_[i]);
  }
  s0_ = real("s0", s0_);
  // The column is scaled by a million: 40 becomes 4e7. Without a value the clock is 0 and
  // _dMaxPixelTime answers 0.
  clock_ = real("Clock", 0) * 1e6;
  inputChannel_ = record.ReadInt("Input Channel No", number) ? int(number) : 0;
  return TRUE;
}

std::string CIntegrator::DigiPotPath() const {
  // For the spectral kind the "Control DAC" column names the table file, not a DAC. If ConfinePath
  // refuses the name the path is empty, which Load answers with Missing.
  const std::string name = dacName_.empty() ? "bin\\DigiPotTable.bin" : dacName_;
  std::string path;
  return yrel::platform::ConfinePath(yrel::platform::ProgramFolder().c_str(), name, path) ? path : std::string();
}

void CIntegrator::LoadDigiPot() {
  switch (digiPot_.Load(DigiPotPath())) {
    case DigiPotTable::Result::Missing:
      // A simulated device may run without the file, so only real ones report it.
      if (!IsSimulated()) ReportError("Can't open DigiPotFile");
      break;
    case DigiPotTable::Result::Corrupt: ReportError("DigiPotFile corrupt"); break;
    default: break;
  }
}

// Fills the tables through the correction DACs: DACOffsetCorr1 selects table r + 1 for writing,
// then each of the 36 DACs sends its setting for that row. The selection has to come before the
// values. Rows that were never filled have time 0 and end the loop, and table 1 is activated last.
// A missing DAC is reported and the others still get their values.
void CIntegrator::WriteDigiPotRows() {
  masterDac_ = CDACOle::Devices().Find("DACOffsetCorr1");
  if (!masterDac_) {
    ReportError("DACOffsetCorr1 not found");
    return;
  }
  for (int r = 0; r < DigiPotTable::kRows && digiPot_.Time(r) > 0.1; ++r) {
    masterDac_->SetTable(r + 1, false);
    for (int i = 1; i <= DigiPotTable::kDacs; ++i) {
      const std::string name = "DACOffsetCorr" + std::to_string(i);
      CDACOle* dac = CDACOle::Devices().Find(name);
      if (!dac)
        ReportError(name + " not found");
      else if (!dac->ValueOut(digiPot_.Value(r, i - 1)))
        ReportError("Can't write DigiPot Value");
    }
  }
  masterDac_->SetTable(1, true);
}

BOOL CIntegrator::Init() {
  SetState(200);
  ReadPixelObservationTable();
  if (IsSpectral()) {
    // dacName_ is a file name for this kind, so there is no trigger DAC to look up.
    triggerDac_ = nullptr;
    LoadDigiPot();
    WriteDigiPotRows();
  } else {
    triggerDac_ = CDACOle::Devices().Find(dacName_);
  }
  // The range code worked out here is kept in mode_ and written once the DIO is found below, so
  // this step has to come before that write. For the spectral kind it also needs masterDac_, which
  // WriteDigiPotRows has just set.
  WriteIntegrationTime(time_ * 1e-6);
  dio_ = CDIOOle::Devices().Find(dioName_);
  if (!dio_) {
    ReportErrorCode(227);
    return FALSE;
  }
  SetState(201);
  if (triggerDac_) triggerDac_->WriteVoltage(trigger_);
  dio_->WriteValue(mode_);
  return TRUE;
}

// A time equal to a level does not count as above it: with levels 1, 10 and 50, a time of 10 gives
// 1.
int CIntegrator::LevelsBelow(double microseconds) const {
  int count = 0;
  for (int i = 0; i < levelCount_; ++i)
    if (levels_[size_t(i)] < microseconds) ++count;
  return count;
}

bool CIntegrator::WriteIntegrationTime(double seconds) {
  // While the freeze bit is set the call succeeds without effect: time, mode and hardware stay as
  // they are and the correction is 1.
  if (mode_ & kFreezeGainBit) {
    gainCorrection_ = 1.0;
    return true;
  }
  const double t = seconds * 1e6;
  if (t > kMaxTimeUs) {
    ReportError("Integration Time too long");
    time_ = kMaxTimeUs;
  } else {
    time_ = t;
  }
  long mode = 0;
  if (t >= kShortestUs) {
    // There are four coefficient pairs, so further levels share the last one.
    const int f = std::min(LevelsBelow(time_), 3);
    mode = RangeCode(kind_, f);
    if (IsSpectral() && masterDac_) {
      // Calibration works on a whole stored row, the nearest one; otherwise the setting is
      // interpolated between two rows.
      if (calibrationMode_ != 0) {
        masterDac_->SetTable(digiPot_.FindNearestRow(seconds), true);
      } else {
        const auto [row, percent] = digiPot_.InterpolateRow(seconds);
        masterDac_->SetTableInterpolate(row, percent);
      }
    }
    // No coefficient gives no correction, as for a pixel time's correction.
    const double a = a_[size_t(f)];
    // With a 20, b 0.3 and a time of 10 microseconds the sum is 0.8 and the correction 1.25.
    gainCorrection_ = std::fabs(a) > 1e-20 ? 1.0 / (t / a + b_[size_t(f)]) : 1.0;
  } else {
    // Below the shortest time the code is fixed per kind, s0 takes the place of the coefficients
    // and the DigiPot tables are left alone.
    mode = kind_ == kIntegratorM ? 3 : 4;
    gainCorrection_ = s0_ > 0 ? s0_ : 1.0;
  }
  return WriteMode(mode);
}

bool CIntegrator::ReadIntegrationTime(double& seconds) {
  seconds = time_ * 1e-6;
  return true;
}

bool CIntegrator::WriteCountingTrigger(double trigger) {
  // Stored even without a trigger DAC, so ReadCountingTrigger returns it although the call answers
  // false.
  trigger_ = trigger;
  return triggerDac_ && triggerDac_->WriteVoltage(trigger);
}

bool CIntegrator::ReadCountingTrigger(double& trigger) {
  trigger = trigger_;
  return true;
}

bool CIntegrator::ReadGainCorrection(double& correction) {
  correction = gainCorrection_;
  return true;
}

bool CIntegrator::ReadMode(long& bits) {
  bits = mode_;
  return true;
}

bool CIntegrator::WriteMode(long bits) {
  // The whole word is kept, as the freeze test looks at it later, but only its low four bits reach
  // the DIO: 26 is stored and 10 is sent.
  mode_ = bits;
  return dio_ && dio_->WriteValue(bits & 15);
}

// The values alternate a and b for the four ranges and end with s0, so values[4] is a2 and
// values[5] is b2. _ReadCalibrationData uses the same order.
void CIntegrator::WriteCalibrationData(const double (&values)[9]) {
  for (size_t i = 0; i < 4; ++i) {
    a_[i] = values[2 * i];
    b_[i] = values[2 * i + 1];
  }
  s0_ = values[8];
  if (SelectByAvailableId(Name()) > 0) {
    const char* as[] = {"a0", "a1", "a2", "a3"};
    const char* bs[] = {"b0", "b1", "b2", "b3"};
    for (size_t i = 0; i < 4; ++i) {
      WriteDoubleField(as[i], a_[i]);
      WriteDoubleField(bs[i], b_[i]);
    }
  }
  CloseTable();
}

void CIntegrator::_ReadCalibrationData(double* (&values)[9]) {
  const double all[9] = {a_[0], b_[0], a_[1], b_[1], a_[2], b_[2], a_[3], b_[3], s0_};
  // A null pointer means the caller does not want that value.
  for (size_t i = 0; i < 9; ++i)
    if (values[i]) *values[i] = all[i];
}

double CIntegrator::_dTimeSwitchLevel(int index) {
  return index >= 0 && index < levelCount_ ? levels_[size_t(index)] : 0.0;
}

void CIntegrator::SetObservationTable(const std::vector<std::pair<double, double>>& entries) {
  pixelTimes_.fill(-1.0);
  percents_.fill(-1.0);
  // Entries beyond the capacity are dropped before sorting, in the order given. Sorting by time is
  // what lets ObservationPercent walk the slots upwards.
  std::vector<std::pair<double, double>> sorted(entries.begin(),
                                                entries.begin() + long(std::min(entries.size(), size_t(kObservationEntries))));
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < sorted.size(); ++i) {
    pixelTimes_[i] = sorted[i].first;
    percents_[i] = sorted[i].second;
  }
}

void CIntegrator::ReadPixelObservationTable() {
  SetTableName("Pixel Observation Percents");
  const long count = OpenTable();
  // Too many records are refused as a whole and the former entries stay. This exit has to restore
  // the table name just as the normal one does.
  if (count >= 21) {
    ReportError("Too many Entries in Pixel Time Table");
    CloseTable();
    SetTableName("Ketra Integrators");
    return;
  }
  std::vector<std::pair<double, double>> entries;
  for (long i = 0; i < count; ++i) {
    double time = 0, percent = 0;
    ReadDoubleField(time, "Pixel Time");
    ReadDoubleField(percent, "Pixel Observation Percent");
    // Stored in microseconds, kept in seconds: 100 becomes 1e-4.
    entries.push_back({time * 1e-6, percent});
    if (!MoveNextRecord()) break;
  }
  CloseTable();
  SetTableName("Ketra Integrators");
  if (!entries.empty()) SetObservationTable(entries);
}

// Interpolates between neighbouring entries and holds the first and last percent beyond the ends.
// With 60 percent at 1e-5 s and 80 at 3e-5 s, 2e-5 s gives 70. An empty table gives 0.
double CIntegrator::ObservationPercent(double p) const {
  if (pixelTimes_[0] < 0) return 0;
  if (p <= pixelTimes_[0]) return percents_[0];
  size_t last = 0;
  for (size_t k = 1; k < pixelTimes_.size() && pixelTimes_[k] >= 0; ++k) {
    last = k;
    if (pixelTimes_[k] < p) continue;
    const double span = pixelTimes_[k] - pixelTimes_[k - 1];
    if (span <= 0) return percents_[k];
    return percents_[k - 1] + (percents_[k] - percents_[k - 1]) * (p - pixelTimes_[k - 1]) / span;
  }
  return percents_[last];
}

// Fits the table's percent to n whole steps of a quarter of the clock. For n 100 the cap is 97
// percent; a table value of 70 gives 68 + 2 steps, or 70 percent, while 30 is raised to 50 + 2, or
// 52 percent.
double CIntegrator::_CalcOptimalPixelObservationPerc(double p) {
  const double n = std::floor(p * clock_ * 0.25 * 1.0005500316619873);
  if (n <= 0) return 0;
  const double r = (n - 3) * 100 / n;
  const double c = ObservationPercent(p);
  if (c > r) return r;
  const double k = std::max(std::trunc(n * c / 100) - 2, double((long long)(n + 1) / 2)) + 2;
  return k * 100 / n;
}

double CIntegrator::_CalcGainCorrection(double p, double percent) {
  if (mode_ & kFreezeGainBit) return 1.0;
  // d is the observed part of the pixel time in seconds: 2e-5 s at 80 percent gives 1.6e-5 s. It
  // has to lie between the shortest and longest integration time; -1 tells the caller that a check
  // failed.
  const double d = p * percent * 0.01;
  if (d > 0.00014) return ReportError("Integration Time too long"), -1.0;
  if (d < 3.996e-7) return ReportError("Integration Time too short"), -1.0;
  if (percent < 51) return ReportError("Observation percent too low"), -1.0;
  if (percent >= 100) return ReportError("Observation percent too high"), -1.0;
  int f = 0;
  for (int i = 0; i < levelCount_; ++i)
    if (d > levels_[size_t(i)] * 1e-6) ++f;
  // The same range choice as in WriteIntegrationTime, so both pick the same coefficients for a
  // time.
  f = std::min(f, 3);
  const double a = a_[size_t(f)];
  return std::fabs(a) > 1e-20 ? 1.0 / (d * 1e6 / a + b_[size_t(f)]) : 1.0;
}

// Starts from the longest pixel time the clock allows, about 205 microseconds at 4e7, and keeps it
// if the observed part stays under 140 microseconds. Otherwise the time is cut to fit: at 80
// percent, to 175. A percent of 0 passes the first test, so the division never meets it.
double CIntegrator::_dMaxPixelTime() {
  if (clock_ <= 0) return 0.0;
  const double p = 2047.8736572265625 / (clock_ * 0.25);
  const double q = _CalcOptimalPixelObservationPerc(p);
  if (q * p * 0.01 < 0.00014) return p;
  return 0.00014 / q * 100;
}

}  // namespace yrel::hardware
