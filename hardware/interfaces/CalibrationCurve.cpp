/*
 * Loads, reduces, saves and interpolates a curve of x/y points. Two point lists are kept apart:
 * AddPoint fills the measured one, and ReduceAndSave turns it into the curve that GetY and GetX
 * read. A calibration run therefore starts with a Load of positive capacity, which makes room for
 * measured points and remembers the path to write to. Until a reduction succeeds, the loaded curve
 * goes on answering.
 */
#include "hardware/interfaces/CalibrationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include <sys/stat.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/PathLayer.h"
#include "platform/base/WinPrintf.h"

namespace yrel::hardware {
namespace {

// Drops the carriage return of files with Windows line ends; otherwise "linear" would not compare
// equal in Load.
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

long CCalibrationCurve::Load(const std::string& path, long capacity) {
  measured_.clear();
  curve_.clear();
  haveMeasured_ = haveCurve_ = valid_ = false;
  if (capacity > 0) {
    haveMeasured_ = haveCurve_ = true;
    capacity_ = capacity;
  }
  // Kept even when no such file exists yet, so that ReduceAndSave can create it.
  path_ = path;
  std::string posix;
  if (path.empty() || !platform::ToPosixPath(path.c_str(), posix)) return 0;
  struct stat info {};
  if (::stat(posix.c_str(), &info) != 0) return 0;
  std::ifstream in(posix);
  // A directory can be opened as a stream on POSIX systems, so it is turned away by its mode.
  if (!in || S_ISDIR(info.st_mode)) return -1;
  std::string line;
  // The first line is the title with the date and is skipped.
  ReadLine(in, line);
  linear_ = ReadLine(in, line) && line == "linear";
  const long count = ReadLine(in, line) ? std::strtol(line.c_str(), nullptr, 10) : 0;
  if (capacity <= 0) {
    capacity_ = count;
    haveCurve_ = true;
  }
  // Can only happen with a capacity given by the caller; otherwise the capacity has just been set
  // to the count.
  if (count > capacity_) return count;
  // A file with fewer lines than its count gives the points it has. The empty line that WriteFile
  // adds at the end lies beyond the count and is not read as a point.
  while (long(curve_.size()) < count && ReadLine(in, line)) {
    Point point;
    // strtod stops at the comma, so the whole line can be passed: "12.5, 300" gives x 12.5 here
    // and y 300 below. Without a comma y is 0.
    point.x = std::strtod(line.c_str(), nullptr);
    const size_t comma = line.find(',');
    point.y = comma == std::string::npos ? 0.0 : std::strtod(line.c_str() + comma + 1, nullptr);
    curve_.push_back(point);
  }
  valid_ = true;
  return 0;
}

bool CCalibrationCurve::AddPoint(double x, double y) {
  if (!haveMeasured_ || long(measured_.size()) >= capacity_) return false;
  measured_.push_back({x, y});
  return true;
}

// Greedy search: from the last corner `a`, the end `i` moves on while all points between lie
// within t percent of the straight line. When one does not, the point before `i` becomes the next
// corner. With y = 10, 20, 30, 60 at x = 0 to 3 and t = 1, the line to x = 3 misses 20 by 33
// percent, so 30 is kept and the result is 10, 30, 60.
int CCalibrationCurve::Reduce(const std::vector<Point>& p, double t, long room, std::vector<Point>& out) {
  out.clear();
  const long n = long(p.size());
  if (n == 0) return 1;
  out.push_back(p[0]);
  if (room < 2) return 2;
  if (n < 2) return 1;
  int result = 0;
  // Starts at 2 even for two points, as the last step takes p[i - 1] as the end of the curve.
  long i = 2;
  if (n > 2) {
    long a = 0;
    // Values up to 0.01 percent of the last y count as small; a relative deviation there would
    // make corners out of noise.
    const double s = 0.0001 * p[size_t(n - 1)].y;
    while (i < n) {
      bool exceeded = false, small = false;
      for (long k = a + 1; k < i; ++k) {
        const Point& q = p[size_t(k)];
        // A zero y cannot give a relative deviation, even above a negative
        // threshold: it counts as small.
        if (q.y <= s || q.y == 0) {
          small = true;
          continue;
        }
        const Point& from = p[size_t(a)];
        const Point& to = p[size_t(i)];
        const double line =
            to.x == from.x ? to.y : from.y + (to.y - from.y) / (to.x - from.x) * (q.x - from.x);
        if (100.0 * std::fabs(q.y - line) / q.y > t) {
          exceeded = true;
          break;
        }
      }
      // A run of small values ends where y rises above the threshold. The corner set there keeps
      // the line from cutting across the flat foot of the curve.
      if (exceeded || (small && p[size_t(i)].y > s)) {
        out.push_back(p[size_t(i - 1)]);
        a = i - 1;
        if (long(out.size()) >= room) {
          result = 2;
          break;
        }
        // The nearest end that has a point in between to check.
        i = a + 2;
      } else {
        ++i;
      }
    }
  }
  // After a full pass `i` equals n, so this adds the last point. When the room ran out, p[i - 1]
  // is the corner just stored and is written over itself.
  if (long(out.size()) < room)
    out.push_back(p[size_t(i - 1)]);
  else
    out.back() = p[size_t(i - 1)];
  return result;
}

long CCalibrationCurve::ReduceAndSave(double tolerancePercent) {
  if (!haveMeasured_ || !haveCurve_) return 3;
  // The reduction's room is the measured count, so it would call too few
  // points a lack of room.
  if (measured_.size() < 2) return 1;
  std::vector<Point> reduced;
  const int result = Reduce(measured_, tolerancePercent, long(measured_.size()), reduced);
  if (result != 0) return result;
  // Replaced only after the reduction succeeded. If the file then cannot be written, the new curve
  // is still in use in memory.
  curve_ = std::move(reduced);
  valid_ = linear_ = true;
  if (!path_.empty() && !WriteFile()) return -1;
  return 0;
}

bool CCalibrationCurve::WriteFile() const {
  std::string posix;
  if (!platform::ToPosixPath(path_.c_str(), posix)) return false;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[64];
  std::strftime(date, sizeof date, "%d.%m.%Y %H:%M:%S", &local);
  std::string text = std::string("Calibration Data from: ") + date + " \n";
  text += "linear\n";
  text += platform::WinFormat("%d\n", int(curve_.size()));
  // %f keeps six decimals, so a curve loaded again can differ slightly from the one in memory:
  // 0.12345678 comes back as 0.123457.
  for (const Point& point : curve_) text += platform::WinFormat("%f, %f\n", point.x, point.y);
  text += "\n";
  return platform::WriteFileAtomically(posix, text);
}

// Outside the curve the end values hold; there is no extrapolation. Between (0, 10) and (2, 30), x
// = 1 gives 20. The x values must ascend, as the first point not below x ends the search.
bool CCalibrationCurve::GetY(double x, double& y) const {
  if (!valid_ || !linear_ || curve_.empty()) return false;
  if (x <= curve_.front().x) {
    y = curve_.front().y;
    return true;
  }
  for (size_t i = 1; i < curve_.size(); ++i) {
    const Point& low = curve_[i - 1];
    const Point& high = curve_[i];
    if (high.x < x) continue;
    // Two points on one x: the later one wins.
    y = high.x == low.x ? high.y : low.y + (high.y - low.y) * (x - low.x) / (high.x - low.x);
    return true;
  }
  y = curve_.back().y;
  return true;
}

// Searches from the low end, so on a curve that rises and falls again the first rise reaching y
// answers.
bool CCalibrationCurve::GetX(double y, double& x) const {
  if (!valid_ || !linear_ || curve_.empty()) return false;
  if (y <= curve_.front().y) {
    x = curve_.front().x;
    return true;
  }
  for (size_t i = 1; i < curve_.size(); ++i) {
    const Point& low = curve_[i - 1];
    const Point& high = curve_[i];
    if (high.y < y) continue;
    x = high.y == low.y ? high.x : low.x + (high.x - low.x) * (y - low.y) / (high.y - low.y);
    return true;
  }
  // y lies above every point. The answer is the largest x on the curve, wherever it stands in the
  // list.
  double largest = 0;
  for (const Point& point : curve_) largest = std::max(largest, point.x);
  x = largest;
  return true;
}

}  // namespace yrel::hardware
