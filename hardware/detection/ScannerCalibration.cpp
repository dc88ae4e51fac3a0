// The scanner's harmonic correction: the calibration log, the per-speed and
// older calibration files, the frequency-response tables, the builds of the
// coefficient records and their sending.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "hardware/detection/Scanner.h"
#include "hardware/interfaces/DspInterface.h"
#include "platform/base/ConfinedPath.h"
#include "platform/base/ProgramFolder.h"

namespace yrel::hardware {
namespace {

// Upper bound on the triples read from a frequency-response table, at Init as well as for a
// client's request.
constexpr size_t kResponseCapacity = 100;
// Number of odd orders tried, so the highest one BuildFromResponse can reach is 2 * 12 + 1 = 25.
constexpr int kOddHarmonicLimit = 13;

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsNone(const std::string& name) { return Upper(name) == "NONE"; }

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// One log entry takes four lines: speed index, frequency, file of the X axis, file of the Y axis.
struct LogEntry {
  int speed = 0;
  double frequency = 0;
  std::string x = "NONE", y = "NONE";
};

// The log's entries with a speed index 0 to 12.
std::vector<LogEntry> ParseLog(const std::vector<std::string>& lines) {
  std::vector<LogEntry> entries;
  const int count = int(LineValue(lines, 0));
  for (int i = 0; i < count; ++i) {
    // Two header lines come first, then four lines per entry, so the third entry (i = 2) starts at
    // index 10.
    const size_t at = 2 + size_t(i) * 4;
    // The count may promise more than the file holds; an incomplete last entry is dropped.
    if (at + 3 >= lines.size()) break;
    LogEntry e;
    e.speed = int(LineValue(lines, at));
    e.frequency = LineValue(lines, at + 1);
    e.x = lines[at + 2];
    e.y = lines[at + 3];
    // The speed index addresses rows_ later, so entries outside the range must not get through.
    if (e.speed >= 0 && e.speed < CScanner::kSpeeds) entries.push_back(e);
  }
  return entries;
}

}  // namespace

std::string CScanner::CalibrationPath(const std::string& name) const {
  // Names come from the log, which anybody may edit: they stay inside "bin";
  // a name that would leave it is kept as it is and opens nothing.
  std::string posix;
  return yrel::platform::ConfinePath(yrel::platform::ProgramFolder().c_str(), "bin\\" + name, posix) ? posix
                                                                                                     : "bin\\" + name;
}

std::string CScanner::ResponseFileName(bool optimised) const {
  // Axis X gives "FRGAX.BIN", or "FRGAX.OPT" for the optimised table.
  return std::string("FRGA") + axis_ + (optimised ? ".OPT" : ".BIN");
}

// Fills the slots of this axis from the log; rows without an entry keep their default frequency
// and "NONE". A missing log returns false, which makes Init fall back to the default frequency
// limit and the older files.
bool CScanner::ReadCalibrationLog() {
  maxFrequency_ = 0;
  std::vector<std::string> lines;
  if (!ReadCalibrationLines(CalibrationPath("KF_LOG.bin"), lines)) return false;
  for (const LogEntry& e : ParseLog(lines)) {
    if (axis_ != 'X' && axis_ != 'Y') continue;
    const std::string name = Upper(axis_ == 'X' ? e.x : e.y);
    if (name == "NONE") continue;
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0) continue;
    // The character before the dot selects the slot by its low four bits: 'A' is 0x41, gives 1 and
    // so slot 0, and 'D' gives slot 3. 'E' gives 5 and is skipped.
    const int code = name[dot - 1] & 0x0F;
    if (code > 4) continue;
    Slot& slot = rows_[size_t(e.speed)][size_t(code == 0 ? 0 : code - 1)];
    slot.frequency = e.frequency;
    slot.file = name;
    maxFrequency_ = std::max(maxFrequency_, e.frequency);
  }
  // The limit is the frequency of the highest permitted speed, whichever rows the log has filled.
  maxFrequency_ = rows_[size_t(maxSpeed_ - 1)][0].frequency;
  return true;
}

// The log is shared by both axes, so the old contents are read first and the other axis's column
// is carried over. Speeds for which neither axis has a file are left out.
bool CScanner::RewriteCalibrationLog() {
  const std::string path = CalibrationPath("KF_LOG.bin");
  std::vector<std::string> old;
  std::vector<LogEntry> previous;
  if (ReadCalibrationLines(path, old)) previous = ParseLog(old);
  auto oldEntry = [&](int speed) -> const LogEntry* {
    for (const LogEntry& e : previous)
      if (e.speed == speed) return &e;
    return nullptr;
  };
  // Placeholders for the two count lines, replaced once the number of written entries is known.
  std::vector<std::string> lines = {"13", "13"};
  int written = 0;
  for (int i = 0; i < kSpeeds; ++i) {
    const Slot& own = rows_[size_t(i)][0];
    const LogEntry* before = oldEntry(i);
    if (!IsNone(own.file)) {
      const std::string other = before ? (axis_ == 'X' ? before->y : before->x) : std::string("NONE");
      lines.push_back(Format("%01.0f", i));
      lines.push_back(Format("%.2f", own.frequency));
      lines.push_back(axis_ == 'X' ? own.file : other);
      lines.push_back(axis_ == 'X' ? other : own.file);
      ++written;
    } else if (before && (axis_ == 'X' || axis_ == 'Y') && !IsNone(axis_ == 'X' ? before->y : before->x)) {
      // The other axis keeps its file; this axis's column says "NONE", so
      // that the next Init does not bring back the file just given up.
      lines.push_back(Format("%01.0f", i));
      lines.push_back(Format("%.2f", before->frequency));
      lines.push_back(axis_ == 'X' ? std::string("NONE") : before->x);
      lines.push_back(axis_ == 'X' ? before->y : std::string("NONE"));
      ++written;
    }
  }
  lines[0] = lines[1] = Format("%02.0f", written);
  if (!WriteCalibrationLines(path, lines)) {
    ReportError(path + " unable to open");
    return false;
  }
  return true;
}

void CScanner::ReadResponseFile() {
  // Cleared before reading, so that after a failed read BuildFromResponse finds an empty table and
  // declines.
  response_.clear();
  const std::string path = CalibrationPath(ResponseFileName(false));
  std::vector<std::string> lines;
  if (!ReadCalibrationLines(path, lines)) {
    ReportError(path + " unable to open");
    return;
  }
  response_ = ReadCoefficientTriples(lines, 1, kResponseCapacity);
}

// Fills records_ from explicit coefficients, each holding frequency, amplitude and phase. Reset
// comes first, then the fundamental, then the harmonics. A return of false can leave records_ half
// filled, so callers send only after true.
bool CScanner::BuildFromCoefficients(int row, const std::vector<Coefficient>& coefficients,
                                     const std::string& source) {
  if (IsSimulated()) return true;
  if (coefficients.empty()) return false;
  records_.Reset(axis_, row);
  const double fundamental = coefficients[0][0];
  records_.SetFundamental(fundamental);
  for (const Coefficient& c : coefficients) {
    if (c[1] == 0) {
      ReportError(source.empty() ? std::string("coefficient has a wrong value\n") : source + " has a wrong value\n");
      return false;
    }
    // Rounds to the nearest multiple: with a fundamental of 500, a coefficient at 1510 gives
    // floor(3.02 + 0.5) = 3.
    const int order = fundamental != 0 ? int(std::floor(c[0] / fundamental + 0.5)) : 0;
    if (order < 1) continue;  // below the fundamental: no harmonic of it
    if (records_.Place(order, c[1], c[2])) break;
  }
  return true;
}

bool CScanner::BuildFromSpeedFile(int row) {
  if (IsSimulated()) return true;
  const std::string path = CalibrationPath(rows_[size_t(row)][0].file);
  std::vector<std::string> lines;
  if (!ReadCalibrationLines(path, lines)) {
    ReportError(path + " unable to open");
    return false;
  }
  const double count = LineValue(lines, 2);
  // A count that is negative or not a number becomes 0, and the cap keeps the conversion to size_t
  // in range.
  const size_t limit = count > 0 ? size_t(std::min(count, 1e6)) : 0;
  return BuildFromCoefficients(row, ReadCoefficientTriples(lines, 3, limit), path);
}

bool CScanner::BuildFromOldFile(int row) {
  if (IsSimulated()) return true;
  const double f = rows_[size_t(row)][0].frequency;
  int code = 10;
  for (int r = 0; r <= 9; ++r)
    if (std::fabs(rows_[size_t(r)][0].frequency - f) < 0.1 * f) code = 10 - r;
  char name[32];
  std::snprintf(name, sizeof name, "KF%c%02d.BIN", axis_, code);
  const std::string path = CalibrationPath(name);
  std::vector<std::string> lines;
  if (!ReadCalibrationLines(path, lines)) return false;  // the response table serves instead
  const double count = LineValue(lines, 2);
  const std::vector<Coefficient> triples =
      ReadCoefficientTriples(lines, 3, count > 0 ? size_t(std::min(count, 1e6)) : 0);
  if (triples.empty()) return false;
  records_.Reset(axis_, row);
  records_.SetFundamental(triples[0][0]);
  // The older files are placed by position, not by frequency: the first triple is order 1, the
  // second order 3, the third order 5.
  int order = 1;
  for (const Coefficient& c : triples) {
    if (c[1] == 0) {
      ReportError(path + " has a wrong value\n");
      return false;
    }
    if (records_.Place(order, c[1], c[2])) break;
    order += 2;
  }
  return true;
}

// Derives the correction from the response table by reading amplitude and phase at each odd
// multiple of the row's frequency. The table must rise in frequency and reach beyond the
// fundamental, otherwise nothing is built.
bool CScanner::BuildFromResponse(int row) {
  if (IsSimulated()) return true;
  const double f = rows_[size_t(row)][0].frequency;
  if (response_.empty() || !(f < response_.back()[0])) return false;
  records_.Reset(axis_, row);
  records_.SetFundamental(f);
  for (int k = 0; k < kOddHarmonicLimit; ++k) {
    const int n = 2 * k + 1;
    const double h = n * f;
    // Harmonics at or past the last table entry are left out; this also guarantees that the search
    // below stops on a valid index.
    if (!(h < response_.back()[0])) break;
    double amplitude = response_[0][1], phase = response_[0][2];
    if (h > response_[0][0]) {
      size_t i = 1;
      while (i < response_.size() && response_[i][0] < h) ++i;
      const Coefficient& a = response_[i - 1];
      const Coefficient& b = response_[i];
      // Linear interpolation: between entries at 100 and 200 Hz, a harmonic at 150 Hz has t = 0.5,
      // so amplitudes 1.0 and 0.8 give 0.9. Below the first entry its values are used unchanged.
      const double t = b[0] != a[0] ? (h - a[0]) / (b[0] - a[0]) : 0.0;
      amplitude = a[1] + t * (b[1] - a[1]);
      phase = a[2] + t * (b[2] - a[2]);
    }
    if (amplitude == 0) {
      ReportError("Calibration table has a wrong value\n");
      return false;
    }
    if (records_.Place(n, amplitude, phase)) break;
  }
  return true;
}

bool CScanner::SendRecords() {
  // Without a signal processor link, or in simulation, there is nothing to send and the call
  // counts as success.
  if (!unit_ || IsSimulated()) return true;
  bool sent = true;
  for (const auto& record : records_.Records()) {
    CInterfaces::DspBlock block{};
    std::copy(record.begin(), record.end(), block.begin());
    // The command stands before && so that the remaining records still go out after one has
    // failed.
    sent = unit_->SendDspCommand(block) && sent;
  }
  return sent;
}

// All speeds share records_, so each build has to be sent before the next one overwrites it. With
// a log, the speed's own file is tried first; without one, the older file. The response table is
// the fallback in both cases.
void CScanner::SendAllCalibrations() {
  for (int r = 0; r < kSpeeds; ++r) {
    if (!(rows_[size_t(r)][0].frequency > 0.001)) continue;
    bool built;
    if (calibrationLog_) {
      // Testing for "NONE" first keeps a speed without a file from being reported as a file that
      // cannot be opened.
      built = !IsNone(rows_[size_t(r)][0].file) && BuildFromSpeedFile(r);
      if (!built) built = BuildFromResponse(r);
    } else {
      built = BuildFromOldFile(r) || BuildFromResponse(r);
    }
    if (built) SendRecords();
  }
}

int CScanner::GetSpecialCalibrationCoeffCount(int speedIndex) {
  if (IsSimulated() || speedIndex < 0 || speedIndex >= kSpeeds) return 0;
  const std::string path = CalibrationPath(rows_[size_t(speedIndex)][0].file);
  std::vector<std::string> lines;
  if (!ReadCalibrationLines(path, lines)) {
    ReportError(path + " unable to open");
    return 0;
  }
  return int(LineValue(lines, 2));
}

bool CScanner::GetSpecialCalibrationCoeff(int speedIndex, int* pixelClock, int* count, std::vector<Coefficient>& out) {
  // The capacity must be saved before the outputs are zeroed. A null count means capacity 0.
  const int capacity = count ? *count : 0;
  if (pixelClock) *pixelClock = 0;
  if (count) *count = 0;
  out.clear();
  if (IsSimulated()) return true;
  if (speedIndex < 0 || speedIndex >= kSpeeds || IsNone(rows_[size_t(speedIndex)][0].file)) return false;
  const std::string path = CalibrationPath(rows_[size_t(speedIndex)][0].file);
  std::vector<std::string> lines;
  if (!ReadCalibrationLines(path, lines)) {
    ReportError(path + " unable to open");
    return false;
  }
  const int n = int(LineValue(lines, 2));
  // A buffer that is too small fails with count 0; GetSpecialCalibrationCoeffCount tells the size
  // needed.
  if (n > capacity) return false;
  std::vector<Coefficient> triples = ReadCoefficientTriples(lines, 3, n > 0 ? size_t(n) : 0);
  for (const Coefficient& c : triples)
    if (c[1] == 0) {
      ReportError(path + " has a wrong value\n");
      return false;
    }
  // Outputs are filled only after every check has passed, so a failed call leaves zeros and an
  // empty vector.
  if (pixelClock) *pixelClock = int(LineValue(lines, 1));
  if (count) *count = int(triples.size());
  out = std::move(triples);
  return true;
}

// Stores a client's coefficients as the speed's file and enters it in the log; nothing is sent to
// the signal processor here. An empty array gives up the entry but leaves the old file on disk.
bool CScanner::SetSpecialCalibrationCoeff(int speedIndex, int pixelClock, const std::vector<Coefficient>& in) {
  if (IsSimulated()) return true;
  if (speedIndex < 0 || speedIndex >= kSpeeds) return false;
  Slot& slot = rows_[size_t(speedIndex)][0];
  if (in.empty()) {
    slot.file = "NONE";
    RewriteCalibrationLog();
    return true;
  }
  char name[32];
  // Index 4 on axis X gives "KFTX05A.BIN". The 'A' makes ReadCalibrationLog put the name back into
  // slot 0.
  std::snprintf(name, sizeof name, "KFT%c%.2d%c.BIN", axis_, speedIndex + 1, 'A');
  slot.file = name;
  RewriteCalibrationLog();
  const std::string path = CalibrationPath(name);
  char title[16];
  std::snprintf(title, sizeof title, "%c%c%.2d%c", '"', axis_, speedIndex + 1, '"');
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d", pixelClock);
  char count[16];
  std::snprintf(count, sizeof count, "%01d", int(in.size()));
  std::vector<std::string> lines = {title, clock, count};
  for (const Coefficient& c : in)
    for (double v : c) lines.push_back(Format("%f", v));
  if (!WriteCalibrationLines(path, lines)) {
    ReportError(path + " unable to open");
    return false;
  }
  return true;
}

// Sends a client's coefficients straight to the signal processor; neither the speed's file nor the
// log changes, and the pixel clock is not used.
bool CScanner::SetSpecialCalibrationCoeff2DSP(int speedIndex, int, const std::vector<Coefficient>& in) {
  if (IsSimulated()) return true;
  if (speedIndex < 0 || speedIndex >= kSpeeds) return false;
  if (!BuildFromCoefficients(speedIndex, in, std::string())) return false;
  return SendRecords();
}

bool CScanner::ReadResponseTable(bool optimised, std::vector<Coefficient>& out) {
  out.clear();
  if (IsSimulated()) return true;
  const std::string path = CalibrationPath(ResponseFileName(optimised));
  std::vector<std::string> lines;
  if (!ReadCalibrationLines(path, lines)) {
    ReportError(path + " unable to open");
    return false;
  }
  std::vector<Coefficient> triples = ReadCoefficientTriples(lines, 1, kResponseCapacity);
  // One zero amplitude rejects the whole table, and out stays empty.
  for (const Coefficient& c : triples)
    if (c[1] == 0) {
      ReportError(path + " has a wrong value\n");
      return false;
    }
  out = std::move(triples);
  return true;
}

bool CScanner::WriteResponseTable(bool optimised, const std::vector<Coefficient>& in) {
  std::vector<std::string> lines = {std::to_string(in.size())};
  for (const Coefficient& c : in)
    for (double v : c) lines.push_back(Format("%f", v));
  return WriteCalibrationLines(CalibrationPath(ResponseFileName(optimised)), lines);
}

}  // namespace yrel::hardware
