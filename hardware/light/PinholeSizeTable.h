#pragma once
// The aperture sizes (micrometres) of a pinhole's size-servo values 0 to
// 1499, built from the record's "Size Table Description": items split by
// '/', "<a>to<b>step<s>" adds s per value from a to b, "<i>=<v>" sets one
// value. Without a description the size is the servo value plus the base.
#include <array>
#include <string>
#include <vector>

namespace yrel::hardware {

class PinholeSizeTable {
 public:
  static constexpr int kEntries = 1500;

  // minimumSize and minimumShort are the record's "Minimum Size" and
  // "Minimum Size Short"; highest the size servo's largest value. The
  // items the description cannot hold are returned for reporting.
  std::vector<std::string> Build(const std::string& description, double minimumSize, double minimumShort,
                                 int highest);
  bool Present() const { return present_; }
  double Base() const { return base_; }
  // The size of a servo value; values outside the table take its ends.
  double Size(int value) const;
  // The first value from 0 to highest whose size is not below `size`; -1
  // when none is.
  int ValueFor(double size, int highest) const;

 private:
  static int Clamp(int index);
  std::array<double, kEntries> entries_{};
  double base_ = 0;
  bool present_ = false;
};

}  // namespace yrel::hardware
