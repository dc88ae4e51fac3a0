#pragma once
// The harmonic correction of one scan speed as the signal processor takes
// it: eleven nine-word records (command 63) holding the fundamental and up
// to ten odd and ten even harmonics as (1 / amplitude, phase in radians /
// order); and the text files the calibration keeps, one value per line.
#include <array>
#include <string>
#include <vector>

#include "hardware/detection/CoefficientArrays.h"
#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class CCoefficientRecords {
 public:
  static constexpr int kRecords = 11;
  static constexpr LONG kCommand = 63;
  using Record = std::array<LONG, 9>;

  static LONG AxisCode(char axis);
  // All records zeroed but their command, number, axis and speed words.
  void Reset(char axis, int speedIndex);
  void SetFundamental(double frequency);
  // Places one harmonic in the next free pair of its parity; answers true
  // once the odd or the even records are full (the build is complete).
  bool Place(int order, double amplitude, double phaseDegrees);
  const std::array<Record, kRecords>& Records() const { return records_; }
  // Word w (4 to 7) of record r as the float it carries.
  float Value(int record, int word) const;

 private:
  void SetFloat(int record, int word, double value);

  std::array<Record, kRecords> records_{};
  int oddPairs_ = 0, evenPairs_ = 0;
};

// The lines of a text file without their line ends; false when it cannot be
// opened or the path is not absolute (a name refused by the folder check).
bool ReadCalibrationLines(const std::string& posixPath, std::vector<std::string>& lines);
// Writes the lines, each ended by a new line; false when the file cannot be created.
bool WriteCalibrationLines(const std::string& posixPath, const std::vector<std::string>& lines);
// Triples (frequency, amplitude, phase) from line `first` on, stopping at an
// empty line, the end or `limit` triples.
std::vector<Coefficient> ReadCoefficientTriples(const std::vector<std::string>& lines, size_t first, size_t limit);
// The number a line holds (0 for none).
double LineValue(const std::vector<std::string>& lines, size_t index);

}  // namespace yrel::hardware
