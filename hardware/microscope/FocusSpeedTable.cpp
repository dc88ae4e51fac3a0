/*
 * Holds the discrete speeds of two focus drives and converts between a signed row index and a
 * speed. A fill method must run first, because it sets the row count, step size and divisor that
 * the lookups rely on. The sign carries the direction, while the rows themselves hold magnitudes.
 * Both acceleration lookups go through the nearest-row search.
 */
#include "hardware/microscope/FocusSpeedTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace yrel::hardware {
namespace {

constexpr unsigned long kTolmarin[] = {
    0,    20,   30,   60,   120,  250,   500,   1000,  1280,  1700,  2200,  3000,  3122,  3284,  3436,
    3594, 3673, 3745, 3831, 3910, 3980,  4065,  4141,  4219,  4300,  4372,  4459,  4535,  4614,  4695,
    4762, 4848, 4920, 5000, 5312, 5626,  5940,  6244,  6568,  6872,  7188,  7490,  7820,  8130,  8438,
    8744, 9070, 9390, 9696, 10000, 11252, 12488, 14980, 16260, 17488, 18780, 20000, 22504, 24976, 26272,
    27488, 28752, 29960, 31280, 32520, 33752, 34976, 36280, 37560, 38784, 40000};
constexpr int kTolmarinCount = 20;

constexpr unsigned long kFs[] = {0,     200,   400,   600,   800,   1000,  1200,  1500,  1700,  1900,  2100,
                                 2300,  2500,  2700,  2900,  3100,  3400,  4000,  5000,  7000,  10000, 13850,
                                 18750, 24650, 34400, 43800, 55550, 66900, 81050, 94500, 112500, 129250, 146500};
constexpr int kFsCount = 32;

}  // namespace

void CFocusSpeedTable::FillTolmarin() {
  static_assert(sizeof kTolmarin / sizeof kTolmarin[0] == kRows);
  for (int i = 0; i < kRows; ++i) {
    rows_[size_t(i)].speed = kTolmarin[i];
    // Integer division truncates each term separately: speed 250 gives 25 + 62 = 87.
    if (i <= kTolmarinCount) {
      rows_[size_t(i)].acceleration = kTolmarin[i] / 10 + kTolmarin[i] / 4;
      rows_[size_t(i)].accelerationTime = 0;
    }
  }
  count_ = kTolmarinCount;
  stepSize_ = 0.08;
  divisor_ = 1.0;
}

// Overwrites rows 0 to 32 only; later rows keep what they held, but the count stops the lookups
// short of them.
void CFocusSpeedTable::FillFs() {
  static_assert(sizeof kFs / sizeof kFs[0] == kFsCount + 1);
  for (int i = 0; i <= kFsCount; ++i) rows_[size_t(i)] = Row{kFs[i], kFs[i] / 10 + kFs[i] / 4, 0};
  count_ = kFsCount;
  stepSize_ = 1.0 / 292;
  divisor_ = 1.0;
}

bool CFocusSpeedTable::SpeedForIndex(int index, double& speed) const {
  if (index == 0) {
    speed = 0.0;
    return true;
  }
  const int row = std::min(std::abs(index), count_);
  speed = index < 0 ? -RowSpeed(row) : RowSpeed(row);
  return std::abs(index) <= count_;
}

bool CFocusSpeedTable::NearestIndex(double speed, int& index) const {
  const double s = std::abs(speed);
  const int sign = speed < 0 ? -1 : 1;
  if (s < 1e-10) {
    index = 0;
    return true;
  }
  // Reaching the top speed exactly also returns false, though the index is valid.
  if (RowSpeed(count_) <= s) {
    index = sign * count_;
    return false;
  }
  int g = 0;
  while (g < count_ && RowSpeed(g) < s) ++g;
  // The slower row wins only if the faster one is more than twice as far away. With Tolmarin
  // speeds 2.4 and 4.8, a request of 3.0 takes 2.4 (1.8 > 1.2), while 3.4 takes 4.8 (1.4 < 2.0).
  if (RowSpeed(g) > s && g > 0 && RowSpeed(g) - s > 2 * (s - RowSpeed(g - 1))) --g;
  // Row 0 means standstill, so a small nonzero speed is raised to row 1.
  if (g == 0) g = 1;
  index = sign * g;
  return true;
}

double CFocusSpeedTable::AccelerationDistance(double speed) const {
  // The search's false result is ignored: a speed beyond the table uses the top row's value.
  int index = 0;
  NearestIndex(speed, index);
  return double(rows_[size_t(std::abs(index))].acceleration) * stepSize_;
}

long CFocusSpeedTable::AccelerationTime(double speed) const {
  int index = 0;
  NearestIndex(speed, index);
  return rows_[size_t(std::abs(index))].accelerationTime;
}

}  // namespace yrel::hardware
