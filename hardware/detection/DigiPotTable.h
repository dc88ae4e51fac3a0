#pragma once
// The DigiPot table file: up to 24 rows, each an integration time in
// microseconds (a ',' may stand for the decimal point) followed by the 36
// settings of the DigiPot DACs "DACOffsetCorr1".."36", one per line; empty
// lines do not count. A row time outside 0.4-140 or a file that ends inside
// a row's values makes it corrupt; rows read before stay, but the table is
// not loaded. Owned by its integrator.
#include <array>
#include <istream>
#include <string>

namespace yrel::hardware {

class DigiPotTable {
 public:
  static constexpr int kRows = 24;
  static constexpr int kDacs = 36;
  enum class Result { Loaded, Empty, Corrupt, Missing };

  Result Load(const std::string& posixPath);
  Result Parse(std::istream& in);

  bool Loaded() const { return loaded_; }
  int Rows() const { return rows_; }
  double Time(int row) const { return times_[size_t(row)]; }  // microseconds
  int Value(int row, int dac) const { return values_[size_t(row)][size_t(dac)]; }

  // Rows are numbered from 1. The nearest row to a time (seconds), ties
  // to the upper row.
  int FindNearestRow(double seconds) const;
  // The lower row and the percent of the way to the next.
  std::pair<int, int> InterpolateRow(double seconds) const;

 private:
  std::array<double, kRows> times_{};
  std::array<std::array<int, kDacs>, kRows> values_{};
  int rows_ = 0;
  bool loaded_ = false;
};

}  // namespace yrel::hardware
