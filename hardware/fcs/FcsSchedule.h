#pragma once
// The timetable of an FCS run: the chamber of each run position, where each
// position lies, the stage's travel between positions, the pauses between
// kinetics steps and the scheduled length of the whole run, all from one
// parameter block and one carrier. Durations are ticks of the 20 MHz
// oscillator (seconds times the frequency, truncated), travel in seconds.
// A value object over its copies; any thread.
#include <cstdint>
#include <optional>

#include "hardware/fcs/FcsParameters.h"

namespace yrel::hardware {

class FcsSchedule {
 public:
  static constexpr double kFrequency = 2e7;
  static int64_t Ticks(double seconds) { return int64_t(seconds * kFrequency); }

  // stageSpeed: the current stage's speed in metres per second, or none
  // without a current stage.
  FcsSchedule(const FcsMeasureParameters& parameters, const FcsCarrier& carrier, std::optional<double> stageSpeed);

  // The index-th chamber in use (from 0) in the order of the working
  // direction; false for another direction or past the chambers in use.
  bool ChamberOf(long index, long* row, long* column) const;
  // The stage position of run position i: the position arrays' X and Y (no
  // calibration offsets), or the chamber's place on the carrier.
  bool PositionOf(long i, double* x, double* y) const;
  // Seconds to reach position i from the one before (position n - 1 for the
  // first), plus 1 s; 0 without a stage, a usable speed or positions.
  double TravelTime(long i, long positionCount) const;
  // Ticks of the pause after kinetics step `step`.
  int64_t KineticsPause(long step, bool onePosition) const;
  // Ticks of a whole run.
  int64_t ScheduledDuration(bool onePosition) const;
  // Kinetics steps of a run: KineticsCount with kinetics on, else 1.
  long Steps() const;
  long Positions(bool onePosition) const { return onePosition ? 1 : carrier_.PositionCount(); }

 private:
  FcsMeasureParameters p_;
  FcsCarrier carrier_;
  std::optional<double> speed_;
};

}  // namespace yrel::hardware
