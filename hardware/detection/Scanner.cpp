/*
 * Loads one scan axis, prepares its speed table and answers questions about speed, frequency, zoom
 * and angle from it. The constructor fills the first slot of each speed row with defaults, the
 * calibration log may replace the frequencies, and the zoom table then replaces zoom limits by
 * matching those frequencies. The lookups scan the rows upwards and rely on rising frequencies.
 * Speeds count from 1 but rows from 0, so speed s is row s - 1.
 */
#include "hardware/detection/Scanner.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "hardware/core/SystemInfo.h"
#include "hardware/detection/DacOle.h"
#include "hardware/interfaces/DspInterface.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "interfaces/hardware/StatusCodes.h"

namespace yrel::hardware {
namespace {

struct SpeedDefault {
  double frequency, zoom;
};
constexpr SpeedDefault kDefaults[CScanner::kSpeeds] = {
    {4.069010415625, 0.7}, {8.13802083125, 0.7}, {16.2760416625, 0.7}, {32.552083325, 0.7}, {65.10416665, 0.7},
    {130.2083333, 0.7},    {260.4166667, 0.7},   {325.5208333, 0.7},   {520.8333333, 1.0},  {651.04166666, 1.4},
    {868.05555555, 2.5},   {1041.6666666, 3.6},  {1302.08333333, 5.6},
};

}  // namespace

CScanner::CScanner() : CScannerOle("CScanner") {
  // The extra row after the last speed keeps frequency 0, which dGetMaxFrequency uses as its end
  // mark.
  for (int r = 0; r < kSpeeds; ++r) {
    rows_[size_t(r)][0].frequency = kDefaults[r].frequency;
    rows_[size_t(r)][0].zoom = kDefaults[r].zoom;
  }
}

bool CScanner::DatabaseFrom28() const {
  const CSystemInfo* system = SystemInformation();
  // Without system information the newer database layout is assumed.
  return !system || system->DatabaseVersion() >= std::pair<int, int>{2, 8};
}

BOOL CScanner::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control");
  controlName_ = InterfaceText();
  dacName_.clear();
  record.ReadText("Control DAC", dacName_);
  auto real = [&record](const char* column) {
    double value = 0;
    return record.ReadDouble(column, value) ? value : 0.0;
  };
  maxInput_ = real("Maximum Input");
  minInput_ = real("Minimum Input");
  maxAngle_ = real("Maximum Angle");
  usableAngle_ = real("Usable Angle");
  std::string axis;
  axis_ = record.ReadText("Axis", axis) && !axis.empty() ? char(std::toupper(static_cast<unsigned char>(axis[0]))) : 'X';
  long number = 0;
  deadPositions_ = record.ReadInt("Dead Positions", number) && number > 0 ? int(number) : 44;
  const double deadLine = real("Dead Line Time");
  deadLineTime_ = deadLine > 0.01 ? deadLine : 15.0;
  if (DatabaseFrom28()) {
    // The tables hold 13 speeds.
    maxSpeed_ = record.ReadInt("Maximum Speed", number) ? std::clamp(int(number), 1, kSpeeds) : kSpeeds;
    const char* columns[8] = {"K2", "K3", "K4", "K5", "Phi2", "Phi3", "Phi4", "Phi5"};
    for (size_t i = 0; i < 8; ++i) calibration_[i] = real(columns[i]);
  } else {
    maxSpeed_ = kSpeeds;
  }
  return TRUE;
}

// The order matters: the log sets the frequencies that the zoom table is matched against, and the
// response table must be loaded before SendAllCalibrations can interpolate in it. A simulated
// scanner stops after the zoom table and succeeds even without a DAC, though its state is then
// 200.
BOOL CScanner::Init() {
  dac_ = CDACOle::Devices().Find(dacName_);
  SetState(dac_ ? 201 : 200);
  CInterfaces* link = InterfaceRegistry::Instance().Find(controlName_);
  if (!link) {
    ReportError(controlName_ + ": Interface not found");
    SetLastErrorCode(eErrorCodeNoInterface);
    SetState(200);
    return FALSE;
  }
  unit_ = dynamic_cast<CiDsp*>(link);
  if (!unit_) ReportError("DB Error Scanner Control");
  if (IsSimulated()) {
    maxFrequency_ = rows_[size_t(maxSpeed_ - 1)][0].frequency;
    calibrationLog_ = false;
    ReadZoomTable();
    return TRUE;
  }
  calibrationLog_ = ReadCalibrationLog();
  if (!calibrationLog_) {
    ReportError("Old Scanner Calibration");
    maxFrequency_ = rows_[size_t(maxSpeed_ - 1)][0].frequency;
  }
  ReadResponseFile();
  ReadZoomTable();
  SendAllCalibrations();
  return dac_ != nullptr;
}

void CScanner::ReadZoomTable() {
  if (!DatabaseFrom28()) return;
  SetTableName("Available Scanner Zooms");
  std::vector<std::pair<double, double>> zooms;
  const long count = OpenTable();
  for (long i = 0; i < count; ++i) {
    double frequency = 0, zoom = 0;
    ReadDoubleField(frequency, "Frequency");
    ReadDoubleField(zoom, "Maximum Zoom");
    zooms.push_back({frequency, zoom});
    if (!MoveNextRecord()) break;
  }
  CloseTable();
  // The table name belongs to the object, so it is put back once the zoom rows are read.
  SetTableName("Ketra Scanners");
  ApplyZoomTable(zooms);
}

void CScanner::ApplyZoomTable(const std::vector<std::pair<double, double>>& zooms) {
  for (const auto& [f, z] : zooms) {
    for (int i = 1; i < kSpeeds; ++i) {
      Slot& lower = rows_[size_t(i - 1)][0];
      Slot& upper = rows_[size_t(i)][0];
      if (!(lower.frequency < f && f <= upper.frequency)) continue;
      // The zoom goes to the nearer row: with the default frequencies, 600 Hz lies 79 Hz above
      // 520.83 in a gap of 130 Hz, more than half, so the 651.04 Hz row takes it.
      if (f - lower.frequency < (upper.frequency - lower.frequency) / 2)
        lower.zoom = z;
      else
        upper.zoom = z;
    }
  }
  FindBaseZoomFrequency();
}

// Searches from the fastest speed down for the first two neighbours with equal zoom and takes the
// faster one's frequency. With the defaults these are rows 6 and 7, both 0.7, giving 325.52 Hz;
// without such a pair the result stays 0.
void CScanner::FindBaseZoomFrequency() {
  baseZoomFrequency_ = 0;
  for (int r = kSpeeds - 1; r >= 1; --r) {
    const double above = r == kSpeeds - 1 ? 0.0 : rows_[size_t(r + 1)][0].zoom;
    if (rows_[size_t(r)][0].zoom == above) {
      baseZoomFrequency_ = r == kSpeeds - 1 ? rows_[size_t(r)][0].frequency : rows_[size_t(r + 1)][0].frequency;
      return;
    }
  }
}

bool CScanner::ArcToVoltage(double angle, double* voltage) {
  // Beyond the limit the voltage saturates with the sign of the angle and the call returns false.
  // Inside, it is linear: limits of 20 for the angle and 10 V turn 5 into 2.5 V. A null voltage
  // just tests the angle.
  if (std::fabs(angle) > maxAngle_) {
    if (voltage) *voltage = angle < 0 ? -maxInput_ : maxInput_;
    return false;
  }
  if (voltage) *voltage = maxAngle_ != 0 ? angle * maxInput_ / maxAngle_ : 0.0;
  return true;
}

double CScanner::GetScannerFrequencyFromSpeed(int speed) {
  speed = std::clamp(speed, 1, maxSpeed_);
  return rows_[size_t(speed - 1)][0].frequency;
}

// Picks the nearest speed: 600 Hz is above the midpoint 585.9 between 520.83 and 651.04, so the
// default rows give speed 10.
int CScanner::GetSpeedFromFrequency(double f) {
  if (f < rows_[0][0].frequency) return 1;
  for (int i = 1; i < maxSpeed_; ++i) {
    const double lower = rows_[size_t(i - 1)][0].frequency, upper = rows_[size_t(i)][0].frequency;
    if (f < (lower + upper) / 2) return i;
    if (f < upper) return i + 1;
  }
  return maxSpeed_;
}

// Takes the first row at or above the frequency, so 600 Hz uses the 651.04 Hz row and its default
// zoom 1.4.
double CScanner::dGetMaxZoom(double f) {
  int taken = kSpeeds - 1;  // above every row: the fastest speed's limit
  for (int r = 0; r < kSpeeds; ++r) {
    if (rows_[size_t(r)][0].frequency < 0.0001) {
      taken = std::max(r - 1, 0);
      break;
    }
    if (rows_[size_t(r)][0].frequency >= f) {
      taken = r;
      break;
    }
  }
  const double zoom = rows_[size_t(taken)][0].zoom;
  return zoom <= 0.001 ? 0.7 : zoom;
}

double CScanner::dGetMaxFrequency(double z) {
  for (int r = 0; r <= kSpeeds; ++r) {
    const Slot& row = rows_[size_t(r)][0];
    if (r < kSpeeds && row.zoom < 0.001) continue;
    if (row.zoom > z || row.frequency < 0.0001) {
      // The row before the first one whose zoom exceeds z sets the limit. For z = 1.0 the defaults
      // stop at row 9 (1.4), so row 8 gives 520.83 Hz, capped by maxFrequency_.
      if (r >= 1) return std::min(rows_[size_t(r - 1)][0].frequency, maxFrequency_);
      return z >= 0.7 ? maxFrequency_ : baseZoomFrequency_;
    }
  }
  return maxFrequency_;
}

void CScanner::ReadCalibrationParameters(double* (&values)[8]) {
  // A null pointer skips that value; the order is K2 to K5, then Phi2 to Phi5.
  for (size_t i = 0; i < 8; ++i)
    if (values[i]) *values[i] = calibration_[i];
}


}  // namespace yrel::hardware
