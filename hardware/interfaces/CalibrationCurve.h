#pragma once
// CCalibrationCurve: a measured curve that turns a setting into a physical
// value and back (attenuators, lamps). It loads the curve from its text
// file, collects measured points during a calibration run, reduces them to
// the corners a piecewise-linear curve needs within a relative tolerance,
// writes the file and interpolates both ways. Owned by its device; one
// thread at a time.
#include <string>
#include <vector>

namespace yrel::hardware {

class CCalibrationCurve {
 public:
  struct Point {
    double x = 0, y = 0;
  };

  // 0: loaded, or no path or no such file (the curve stays empty); -1: the
  // file cannot be opened; else the file's point count when it exceeds the
  // capacity (nothing is read). Capacity 0 takes the file's count and
  // leaves no room for measured points.
  long Load(const std::string& path, long capacity);
  // Appends a measured point; false without room.
  bool AddPoint(double x, double y);
  // Reduces the measured points (ascending x) into the curve and, with a
  // path, writes the file. 0 done, 1 fewer than two points, 2 the reduction
  // reached the capacity, 3 no room for points, -1 the file cannot be
  // written.
  long ReduceAndSave(double tolerancePercent);
  // False unless the curve is valid and linear.
  bool GetY(double x, double& y) const;
  // Forgets the measured points and the curve (the file stays).
  void Clear() {
    measured_.clear();
    curve_.clear();
    valid_ = false;
  }
  bool GetX(double y, double& x) const;

  bool IsValid() const { return valid_; }
  bool IsLinear() const { return linear_; }
  const std::vector<Point>& CurvePoints() const { return curve_; }
  long MeasuredCount() const { return long(measured_.size()); }
  long Capacity() const { return capacity_; }
  const std::string& Path() const { return path_; }

  // The reduction on its own: the corners of `points` into `out` (room for
  // `room` points); the codes of ReduceAndSave without 3 and -1.
  static int Reduce(const std::vector<Point>& points, double tolerancePercent, long room, std::vector<Point>& out);

 private:
  bool WriteFile() const;

  std::string path_;
  std::vector<Point> measured_, curve_;
  bool haveMeasured_ = false, haveCurve_ = false;  // the arrays exist
  bool valid_ = false;
  long capacity_ = 0;
  bool linear_ = false;
};

}  // namespace yrel::hardware
