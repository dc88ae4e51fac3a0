/*
 * Positions a fine z drive in DAC counts and reports in micrometres. A step is the product of a
 * DAC step and a zoom value out of 4095, so setting a step or planning a section means searching
 * for the pair that comes closest. A section runs as start, repeated steps and finish; between
 * start and finish the coarse focus is held and polling is suspended. The calibration factor
 * scales position, step and limits together. Changes reach listeners through one event method that
 * compares them with the values last reported.
 */
#include "hardware/microscope/HighResFoc.h"

#include <algorithm>
#include <cmath>

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/microscope/Focus.h"
#include "hardware/microscope/FocusOle.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/CComVariant.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {
namespace {

constexpr double kFull = 4095.0;

VARIANT Real(double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}

}  // namespace

CHighResFoc::CHighResFoc(long kind, std::string className) : CHighResFocOle(std::move(className)) {
  SetHardwareKind(kind);
}

CHighResFoc::~CHighResFoc() { Release(); }

// A missing numeric column reads as 0. The calibration columns are read only when the kind text
// contains ZFIN; for other kinds the stage base stays 0, which makes SetCalibrateFromStage return
// at once and leaves the factor at 1.
BOOL CHighResFoc::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control");
  ParseDummyMode();
  std::string kind;
  kindText_ = record.ReadText("Kind", kind) ? kind : std::string();
  double value = 0;
  auto real = [&](const char* column, double fallback = 0.0) {
    return record.ReadDouble(column, value) ? value : fallback;
  };
  linearUpper_ = real("Linear Upper Limit");
  linearLower_ = real("Linear Lower Limit");
  upper_ = real("Upper Limit");
  lower_ = real("Lower Limit");
  if (kindText_.find("ZFIN") != std::string::npos) {
    maxCalibration_ = real("Max Calibration Value");
    minCalibration_ = real("Min Calibration Value");
    stageNull_ = real("Stage-Null");
    stageBase_ = real("Stage-Base");
    if (stageBase_ == 0) stageBase_ = 161.0;
    nullPosition_ = real("Null-Position");
    // Zero is replaced here and for the geometry because both are used as divisors later.
    if (nullPosition_ == 0) nullPosition_ = 61.0;
    geometry_ = real("Correction Geometry");
    if (geometry_ == 0) geometry_ = 1.0;
    calibration_ = stageNull_;
  }
  leveling_ = real("Leveling");
  acceleration_ = real("Acceleration");
  retardation_ = real("Retardation");
  bool manual = false;
  SetManualControl(record.ReadBool("Control Manual", manual) && manual);
  SetTableName(kTable);
  return TRUE;
}

// Limits 409.5 um apart, with factor, geometry and z scale all 1, give 0.1 um per count.
double CHighResFoc::DacUnitLength() const { return (upper_ - lower_) * factor_ / kFull / geometry_ * zScale_; }

double CHighResFoc::LinearRange() const { return (linearUpper_ - linearLower_) * factor_ / geometry_ * zScale_; }

bool CHighResFoc::IsAccessible() const { return command_ && (IsSimulated() || command_->IsAccessible()); }

double CHighResFoc::ReadStep(bool zoom) { return command_ ? command_->GetZfinStep(zoom) * DacUnitLength() : 0.0; }

BOOL CHighResFoc::Init() {
  SetState(200);
  sectionEnabled_ = true;
  sectioning_ = false;
  command_ = std::make_unique<CCmdZfin200>(IsSimulated());
  command_->SetQuiet(Quiet());
  const double span = upper_ - lower_;
  const double k = span != 0 ? kFull / span : 0.0;
  // The linear limits become DAC counts, rounded inwards so that the allowed range never grows: at
  // 10 counts per um, -20.03 and 20.07 become -200 and 200.
  if (!command_->Init(long(std::ceil(k * linearLower_)), long(std::floor(k * linearUpper_)))) {
    ReportErrorCode(227);
    return FALSE;
  }
  // The span is passed in metres, hence the 1e-6.
  command_->SetConfigration(span * 1e-6, acceleration_, retardation_);
  SetPiezoMode(kindText_ == "Piezo Stage" ? 1 : 0);
  step_ = ReadStep(true);
  // This also applies the step just read, since calibrating ends in SetStep.
  SetCalibrateFromStage(calibration_);
  SetState(201);
  if (ManualControl()) polled_ = RegisterForPolling();
  pollingBeforeSection_ = polled_;
  PriorityPosition(0);
  return TRUE;
}

// Can run twice, as it does when the collection is deleted and the destructor follows: the first
// call clears both the polling flag and the command object.
void CHighResFoc::Release() {
  if (ManualControl() && polled_) UnregisterFromPolling();
  polled_ = false;
  command_.reset();
}

bool CHighResFoc::MoveToPosition(double position) {
  if (!command_ || (!IsSimulated() && !command_->IsAccessible())) return false;
  const double s = ReadStep(true);
  // The step is the divisor for every count below.
  if (s == 0) return false;
  double target = position;
  bool outOfRange = false;
  const long n = long(std::floor(position / s + 0.5));
  const long nMin = long(std::floor(MinPosition() / s * zScale_ + 0.5));
  const long nMax = long(std::floor(MaxPosition() / s * zScale_ + 0.5));
  // A target beyond a limit still moves the drive, to the limit itself, and the call returns
  // false. With a step of 0.1 and a maximum of 50, position 60 is count 600 against 500, so the
  // drive goes to 50.
  if (n > nMax) {
    target = MaxPosition();
    outOfRange = true;
  } else if (n < nMin) {
    target = MinPosition();
    outOfRange = true;
  }
  const long count = long(std::floor(target / s + 0.5));
  if (!command_->MoveZfin(count)) outOfRange = true;
  // The position comes from the count the command object reports, not from the request, so it
  // shows a move that fell short.
  position_ = double(command_->GetZfinPosition()) * s;
  FireZfinEvents(outOfRange);
  return !outOfRange;
}

bool CHighResFoc::PriorityPosition(long index) {
  if (!command_) return false;
  if (index != 0) {
    zoom_ = long(kFull);
    command_->SetZoomValue(zoom_);
  }
  return MoveToPosition(index == -1 ? MinPosition() : index == 1 ? MaxPosition() : 0.0);
}

double CHighResFoc::ReadPosition() {
  if (!command_) return 0.0;
  position_ = double(command_->GetZfinPosition()) * ReadStep(true);
  return position_;
}

bool CHighResFoc::SetStep(double d) {
  if (!command_) return false;
  // The fine offset is handed to the coarse focus before the step changes.
  RealizeFocusZfinLeveling();
  FireZfinEvents(false);
  const double unit = DacUnitLength();
  const double u = unit != 0 ? d / unit : 0.0;
  long zoom = zoom_, dacStep = 1;
  if (d < factor_) {
    // Tries DAC steps k with the zoom z that brings k * z / 4095 nearest to the wanted number of
    // units. At 0.1 um per unit, a step of 0.2 wants 2 units: k = 1 reaches only 1, k = 2 with
    // zoom 4095 is exact. The square root ends the search where k would outgrow z, and the strict
    // comparison keeps the smaller k on a tie.
    const long kmax = std::min(2047L, long(std::floor(std::sqrt(std::fabs(u) * kFull))));
    double best = 1e300;
    for (long k = 1; k <= kmax; ++k) {
      const long z = std::min(4095L, long(std::floor(u * kFull / double(k) + 0.5)));
      const double error = std::fabs(double(k) * double(z) / kFull - u);
      if (error < best) {
        best = error;
        dacStep = k;
        zoom = z;
      }
    }
  } else {
    // Large steps use full zoom and whole counts: 3 um at 0.1 um per unit is 30.
    zoom = long(kFull);
    dacStep = std::min(2047L, long(std::floor(u + 0.5)));
  }
  dacStep_ = dacStep;
  step_ = unit * double(dacStep) * double(zoom) / kFull;
  FireZfinEvents(false);
  zoom_ = zoom;
  return command_->SetZoomValue(zoom);
}

// Finds the pair for a whole stack without touching the drive. A single section needs no step and
// keeps the current zoom. On false, the outputs may hold only fallback values and must not be
// used.
bool CHighResFoc::CalcStepsizeForSectioning(double step, long sections, long& dacStep, long& zoom) {
  if (sections <= 0) return false;
  if (sections == 1) {
    dacStep = 0;
    zoom = zoom_;
    return true;
  }
  const double unit = DacUnitLength();
  const double total = double(sections - 1) * step;
  dacStep = 1;
  zoom = unit != 0 ? std::min(4095L, long(std::floor(step / unit + 0.5))) : zoom_;
  if (LinearRange() < total) return false;
  const double u = unit != 0 ? step / unit : 0.0;
  const long kmax = std::min(2048L, long(std::floor(std::sqrt(std::fabs(u) * kFull))));
  if (kmax == 0) {
    dacStep = 0;
    zoom = zoom_;
    return false;
  }
  double best = 1e300;
  bool taken = false;
  const double planes = double(sections - 1);
  for (long k = 1; k <= kmax; ++k) {
    const long z = std::min(4095L, long(std::floor(u * kFull / double(k) + 0.5)));
    const double error = std::fabs(double(k) * double(z) / kFull * planes - u * planes);
    // The whole stack must also fit the DAC's counts: with 101 sections k may be 40 (4000 counts)
    // but not 41 (4100).
    if (error < best && k * (sections - 1) < 4096) {
      best = error;
      dacStep = k;
      zoom = z;
      taken = true;
    }
  }
  return taken;
}

CFocusColl* CHighResFoc::Focus() { return CFocusOle::Devices().Find("Focus"); }

bool CHighResFoc::ZSectStart(double position, double step, double height) {
  if (sectioning_ || !command_ || step == 0) return false;
  // Counts planes, not gaps: height 10 with step 0.5 gives 21.
  const long sections = long(std::floor(height / step + 0.5)) + 1;
  long dacStep = 0, zoom = 0;
  if (!CalcStepsizeForSectioning(step, sections, dacStep, zoom)) {
    FireZfinEvents(true);
    return false;
  }
  // Set before the focus is held; each failure from here on must go through abandon, which resumes
  // polling and releases the focus.
  sectioning_ = true;
  pollingBeforeSection_ = polled_;
  polled_ = false;
  if (auto* focus = dynamic_cast<CFocus*>(Focus())) focus->HoldForZfinSection(position);
  const double unit = DacUnitLength();
  const double total = unit * double(dacStep) * double(zoom) * double(sections - 1) / kFull;
  auto abandon = [&] {
    sectioning_ = false;
    polled_ = pollingBeforeSection_;
    if (auto* focus = dynamic_cast<CFocus*>(Focus())) focus->ReleaseFromZfinSection();
  };
  // The pair found is rounded, so its real travel is checked again, with 0.5 percent tolerance.
  if (LinearRange() * 1.005 < total) {
    FireZfinEvents(true);
    abandon();
    return false;
  }
  dacStep_ = dacStep;
  zoom_ = zoom;
  step_ = unit * double(dacStep) * double(zoom) / kFull;
  // The stack is centred on zero: a travel of 10 um starts at -5.
  if (!command_->SetZoomValue(zoom) || !MoveToPosition(-total / 2)) {
    abandon();
    return false;
  }
  Sleep(50);
  FireZfinEvents(false);
  return true;
}

bool CHighResFoc::ZSectStep() {
  if (!sectioning_ || !command_) return false;
  // Running past the upper limit returns false but leaves the section active and the focus held
  // until ZSectFinish is called. A failed move, by contrast, finishes the section here.
  if (zScale_ * step_ + position_ > linearUpper_) {
    FireZfinEvents(true);
    return false;
  }
  const bool moved = command_->MoveZfinRel(dacStep_);
  if (moved)
    ReadPosition();
  else
    ZSectFinish();
  FireZfinEvents(false);
  return moved;
}

bool CHighResFoc::ZSectFinish() {
  if (!sectioning_ || !command_) return false;
  if (auto* focus = dynamic_cast<CFocus*>(Focus())) focus->ReleaseFromZfinSection();
  polled_ = pollingBeforeSection_;
  // Cleared before the return to zero, so the events of that move are no longer treated as part of
  // a section.
  sectioning_ = false;
  return MoveToPosition(0.0);
}

bool CHighResFoc::RealizeFocusZfinLeveling() {
  auto* focus = dynamic_cast<CFocus*>(Focus());
  if (!focus || focus->IsBusy()) return false;
  // The offset has to be read before the drive is sent to zero, because that move overwrites it. A
  // busy or absent focus leaves the drive where it is.
  double p = ReadPosition();
  const CSystemInfo* info = SystemInformation();
  if (info && info->IsUlvi()) p = -p;
  MoveToPosition(0.0);
  return focus->MoveRelativeOrAbsolute(p, false);
}

bool CHighResFoc::SetCalibrateFromStage(double x) {
  if (stageBase_ == 0) return false;
  bool outOfRange = false;
  // An out-of-range value is clamped and still applied; only the result and the error report show
  // it.
  if (x < minCalibration_) {
    x = minCalibration_;
    outOfRange = true;
  }
  if (x > maxCalibration_) {
    x = maxCalibration_;
    outOfRange = true;
  }
  calibration_ = x;
  // Position and step are freed from the old factor and scaled by the new one. With null position
  // 61 and stage null 0, a value of 6.1 gives factor 1.1, so a position of 10 under factor 1
  // becomes 11.
  position_ /= factor_;
  step_ /= factor_;
  factor_ = (x + nullPosition_ - stageNull_) / nullPosition_;
  position_ *= factor_;
  step_ *= factor_;
  SetStep(step_);
  FireZfinEvents(false);
  if (outOfRange) ReportError("Calibration Value out of Range");
  return !outOfRange;
}

bool CHighResFoc::IsManuellCalibratable() {
  CHardwareSystem* system = CHardwareSystem::Current();
  return !system || !system->FindObjectByIndex("Ketra Stage", 0);
}

bool CHighResFoc::SetZoomValue(long zoom) {
  zoom_ = zoom;
  return command_ && command_->SetZoomValue(zoom);
}

bool CHighResFoc::GetZfinBorders(double& minimum, double& maximum) {
  minimum = minCalibration_;
  maximum = maxCalibration_;
  return true;
}

void CHighResFoc::SetZScaleFactor(double f) {
  // The step follows the scale: 0.5 at scale 1 becomes 1.0 at scale 2.
  if (zScale_ != 0) step_ = step_ / zScale_ * f;
  zScale_ = f;
  SetStep(step_);
}

// Position, calibration and step are sent only when they differ from the last report; their
// starting value of 1e200 makes the first one go out. The range and leveling events repeat on each
// call while their condition holds.
void CHighResFoc::FireZfinEvents(bool outOfRange) {
  if (!CHardwareSystem::Current()) return;
  CHardwareSystem::Lock();
  bool moved = false;
  if (position_ != reportedPosition_) {
    reportedPosition_ = position_;
    FireHardwareEvent(eEventZfin, Name(), 1, Real(position_));
    moved = true;
  }
  if (calibration_ != reportedCalibration_) {
    reportedCalibration_ = calibration_;
    FireHardwareEvent(eEventZfin, Name(), 2, Real(calibration_));
  }
  if (outOfRange) {
    CComVariant text(MessageText(248).c_str());
    FireHardwareEvent(eEventZfin, Name(), 3, text);
  }
  // The threshold applies to the position without calibration: 21 at factor 1.1 is about 19.1,
  // which does not exceed 20.
  if (factor_ != 0 && std::fabs(position_ / factor_) > leveling_ && !sectioning_)
    FireHardwareEvent(eEventZfin, Name(), 4, Real(0.0));
  if (step_ != reportedStep_) {
    reportedStep_ = step_;
    FireHardwareEvent(eEventZfin, Name(), 5, Real(step_));
  }
  CHardwareSystem::Unlock();
  // The focus is told after the unlock, so its own handling does not run under this lock.
  if (moved)
    if (auto* focus = dynamic_cast<CFocus*>(Focus())) focus->FirePositionChanged(false);
}

void CHighResFoc::Update() {
  // ZSectStart clears the polling flag, which keeps this from reading the drive during a section.
  if (command_ && polled_ && !IsSimulated() && !IsBusy()) {
    ReadPosition();
    FireZfinEvents(false);
  }
}

}  // namespace yrel::hardware
