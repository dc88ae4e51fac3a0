#pragma once
// CFocusSpeedTable: the fixed speeds of the FS and Tolmarin focus drives,
// which run continuously at one of their table's rows. Speeds are
// micrometres per second: step size * row value / divisor.
#include <array>
#include <cstddef>

namespace yrel::hardware {

class CFocusSpeedTable {
 public:
  static constexpr int kRows = 71;

  struct Row {
    unsigned long speed = 0;
    unsigned long acceleration = 0;  // speed / 10 + speed / 4
    long accelerationTime = 0;
  };

  // The Tolmarin table (rows 0-20 in use, 21-70 kept without derived columns).
  void FillTolmarin();
  // The FS table over the Tolmarin one (rows 0-32).
  void FillFs();

  int Count() const { return count_; }
  double StepSize() const { return stepSize_; }
  void SetStepSize(double micrometres) { stepSize_ = micrometres; }
  double Divisor() const { return divisor_; }
  void SetDivisor(double divisor) { divisor_ = divisor; }
  const Row& RowAt(int index) const { return rows_[size_t(index)]; }

  double RowSpeed(int index) const { return stepSize_ * double(rows_[size_t(index)].speed) / divisor_; }
  // Row min(|index|, count) with the index's sign; false beyond the count.
  bool SpeedForIndex(int index, double& speed) const;
  // The signed row nearest to a speed (a slower row when it is clearly
  // nearer); false at or above the top row, which it then gives.
  bool NearestIndex(double speed, int& index) const;
  double AccelerationDistance(double speed) const;
  long AccelerationTime(double speed) const;

 private:
  std::array<Row, kRows> rows_{};
  int count_ = 0;
  double stepSize_ = 1.0, divisor_ = 1.0;
};

}  // namespace yrel::hardware
