#include "hardware/detection/ScannerCoefficients.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace yrel::hardware {

LONG CCoefficientRecords::AxisCode(char axis) {
  switch (axis) {
    case 'Y': case 'y': return 1;
    case 'Z': case 'z': return 2;
    default: return 0;
  }
}

void CCoefficientRecords::Reset(char axis, int speedIndex) {
  for (int r = 0; r < kRecords; ++r) records_[size_t(r)] = Record{kCommand, LONG(r), AxisCode(axis), LONG(speedIndex)};
  oddPairs_ = evenPairs_ = 0;
}

void CCoefficientRecords::SetFloat(int record, int word, double value) {
  const float f = static_cast<float>(value);
  std::memcpy(&records_[size_t(record)][size_t(word)], &f, sizeof f);
}

float CCoefficientRecords::Value(int record, int word) const {
  float f = 0;
  std::memcpy(&f, &records_[size_t(record)][size_t(word)], sizeof f);
  return f;
}

void CCoefficientRecords::SetFundamental(double frequency) {
  SetFloat(0, 4, frequency);
  SetFloat(0, 5, 1.0);
}

bool CCoefficientRecords::Place(int order, double amplitude, double phaseDegrees) {
  const bool odd = order % 2 != 0;
  int& pairs = odd ? oddPairs_ : evenPairs_;
  if (pairs >= 10) return true;
  const int record = (odd ? 1 : 6) + pairs / 2, word = pairs % 2 == 0 ? 4 : 6;
  SetFloat(record, word, 1.0 / amplitude);
  SetFloat(record, word + 1, phaseDegrees * 0.017453292519944444 / order);
  ++pairs;
  return pairs >= 10;
}

bool ReadCalibrationLines(const std::string& posixPath, std::vector<std::string>& lines) {
  lines.clear();
  if (posixPath.empty() || posixPath[0] != '/') return false;
  std::ifstream in(posixPath, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

bool WriteCalibrationLines(const std::string& posixPath, const std::vector<std::string>& lines) {
  if (posixPath.empty() || posixPath[0] != '/') return false;
  std::ofstream out(posixPath, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const std::string& line : lines) out << line << "\n";
  out.close();
  return !out.fail();
}

double LineValue(const std::vector<std::string>& lines, size_t index) {
  return index < lines.size() ? std::strtod(lines[index].c_str(), nullptr) : 0.0;
}

std::vector<Coefficient> ReadCoefficientTriples(const std::vector<std::string>& lines, size_t first, size_t limit) {
  std::vector<Coefficient> triples;
  for (size_t at = first; triples.size() < limit && at + 2 < lines.size(); at += 3) {
    if (lines[at].empty() || lines[at + 1].empty() || lines[at + 2].empty()) break;
    triples.push_back({LineValue(lines, at), LineValue(lines, at + 1), LineValue(lines, at + 2)});
  }
  return triples;
}

}  // namespace yrel::hardware
