/*
 * Works out the order, places and times of a run from its own copies, computing each answer
 * afresh. ChamberOf turns a run index into a chamber, PositionOf turns that into coordinates, and
 * TravelTime turns two neighbouring positions into seconds. KineticsPause shares out the time that
 * measuring and travel leave over, and ScheduledDuration adds everything up in ticks.
 */
#include "hardware/fcs/FcsSchedule.h"

#include <algorithm>
#include <cmath>

namespace yrel::hardware {

FcsSchedule::FcsSchedule(const FcsMeasureParameters& parameters, const FcsCarrier& carrier,
                         std::optional<double> stageSpeed)
    : p_(parameters), carrier_(carrier), speed_(stageSpeed) {}

long FcsSchedule::Steps() const { return p_.kinetics ? p_.kineticsCount : 1; }

bool FcsSchedule::ChamberOf(long index, long* row, long* column) const {
  const long rows = carrier_.rows, columns = carrier_.columns;
  if (index < 0 || rows <= 0 || columns <= 0) return false;
  long seen = 0;
  // Counts only chambers in use and stops at the one wanted, so index 2 is the third chamber in
  // use along the chosen path.
  auto visit = [&](long r, long c) {
    if (!carrier_.InUse(r, c)) return false;
    if (seen++ != index) return false;
    *row = r;
    *column = c;
    return true;
  };
  switch (p_.workingDirection) {
    case 0:
      for (long r = 0; r < rows; ++r)
        for (long c = 0; c < columns; ++c)
          if (visit(r, c)) return true;
      return false;
    case 1:
      for (long c = 0; c < columns; ++c)
        for (long r = 0; r < rows; ++r)
          if (visit(r, c)) return true;
      return false;
    // Odd rows run backwards: with 4 columns, row 1 is visited as 3, 2, 1, 0. Direction 3 does the
    // same with columns.
    case 2:
      for (long r = 0; r < rows; ++r)
        for (long k = 0; k < columns; ++k)
          if (visit(r, r % 2 == 0 ? k : columns - 1 - k)) return true;
      return false;
    case 3:
      for (long c = 0; c < columns; ++c)
        for (long k = 0; k < rows; ++k)
          if (visit(c % 2 == 0 ? k : rows - 1 - k, c)) return true;
      return false;
    default:
      return false;
  }
}

bool FcsSchedule::PositionOf(long i, double* x, double* y) const {
  if (carrier_.usePositionArrays) {
    if (i < 0 || size_t(i) >= carrier_.x.size() || size_t(i) >= carrier_.y.size()) return false;
    *x = carrier_.x[size_t(i)];
    *y = carrier_.y[size_t(i)];
    return true;
  }
  long row = 0, column = 0;
  // Columns add to X but rows subtract from Y, so row 1 lies one row gap below the reference.
  if (!ChamberOf(i, &row, &column)) return false;
  *x = carrier_.referenceX + carrier_.columnGap * double(column);
  *y = carrier_.referenceY - carrier_.rowGap * double(row);
  return true;
}

double FcsSchedule::TravelTime(long i, long n) const {
  if (!speed_ || (n <= 0 && i == 0) || *speed_ < 1e-10) return 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The first position is reached from the last, as when a kinetics step begins again. A single
  // position is its own predecessor and costs just the fixed second.
  const long from = i == 0 ? n - 1 : i - 1;
  double distance = 0;
  if (PositionOf(from, &x0, &y0) && PositionOf(i, &x1, &y1)) distance = std::hypot(x1 - x0, y1 - y0);
  return distance / *speed_ + 1.0;
}

int64_t FcsSchedule::KineticsPause(long a, bool onePosition) const {
  const long c = p_.kineticsCount;
  // The seconds one kinetics step takes without its pause.
  double d = double(p_.measureRepeatCount) * p_.measureTime + p_.bleachTime;
  if (!onePosition) {
    const long n = carrier_.PositionCount();
    double travel = 0;
    for (long i = 0; i < n; ++i) travel += TravelTime(i, n);
    d = double(n) * d + travel;
  }
  // No pause follows the last step, nor any step when the measuring alone overruns the kinetics
  // duration.
  if (!p_.kinetics || a + 1 == c || c <= 1 || p_.kineticsMeasureDuration < double(c) * d) return 0;
  const double rest = p_.kineticsMeasureDuration - double(c) * d;
  double pause = 0;
  switch (p_.kineticsType) {
    case 0:
      pause = rest / double(c - 1);
      break;
    case 1:
      // The weights 1 to c - 1 add up to c * (c - 1) / 2, so the pauses use up the rest exactly:
      // 50 s over 5 steps gives 5, 10, 15 and 20 s.
      pause = double(a + 1) * 2 * rest / (double(c) * double(c - 1));
      break;
    case 2: {
      if (a < 1) break;
      const double e = p_.kineticsMeasureDuration - d;
      if (c < 3) {
        pause = e - d;
        break;
      }
      // Start times grow by the factor q, the last step ending with the duration. With d = 10 s, 5
      // steps and 280 s, q is 3: steps 2, 3 and 4 start at 30, 90 and 270 s, after pauses of 10,
      // 50 and 170 s.
      const double q = std::pow(e / d, 1.0 / double(c - 2));
      const double here = d * std::pow(q, double(a));
      pause = here - std::max(d * std::pow(q, double(a - 1)), d * double(a)) - d;
      // Early on the curve can ask for a start before the steps so far have been measured; there
      // is no pause then.
      if (!(pause > 0) || here < d * double(a + 1)) pause = 0;
      break;
    }
    default:
      break;
  }
  return pause > 0 ? Ticks(pause) : 0;
}

int64_t FcsSchedule::ScheduledDuration(bool onePosition) const {
  const long steps = Steps(), positions = Positions(onePosition);
  int64_t total = 0;
  for (long i = 0; i < steps; ++i) {
    for (long j = 0; j < positions; ++j) {
      // Each part is truncated to ticks on its own before it is added, so the total can be a few
      // ticks below the truncated sum of the seconds.
      if (!onePosition) total += Ticks(TravelTime(j, positions));
      if (p_.measureRepeatCount > 0)
        total += Ticks(p_.bleachTime) + int64_t(p_.measureRepeatCount) * Ticks(p_.measureTime);
    }
    if (i + 1 < steps) total += KineticsPause(i, onePosition);
  }
  return total;
}

}  // namespace yrel::hardware
