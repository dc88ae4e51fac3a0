#pragma once
// CMarkAndFind: one marked place on the specimen, and CMarkList, the
// stage class's ordered list of them (insertion order; the index is the
// mark's number from 0). Positions in stage coordinates (without the
// stage's zero offset), Z in focus device coordinates (without the focus's
// user offset); a Z at or below kNoZThreshold means the mark has none.
//
// The list is class-wide and owned by the stage class; automation calls and
// the focus (shifting Z after a new zero) reach it from different threads,
// so every operation takes its lock.
#include <mutex>
#include <optional>
#include <vector>

namespace yrel::hardware {

struct CMarkAndFind {
  static constexpr double kNoZ = -1e10;
  static constexpr double kNoZThreshold = -1e9;

  double x = 0, y = 0;
  double z = kNoZ;
  bool HasZ() const { return z > kNoZThreshold; }
};

class CMarkList {
 public:
  // The mark is appended unless one lies nearer than minDistance; answers
  // the new count, or 0 when a mark is near.
  long Add(const CMarkAndFind& mark, double minDistance);
  // The index of the first mark nearer than minDistance, or -1.
  long IndexNear(double x, double y, double minDistance) const;
  std::optional<CMarkAndFind> Get(long index) const;
  bool Remove(long index);
  void Clear();
  long Count() const;
  // Adds delta to every Z (marks without Z stay without).
  void ShiftZ(double delta);

 private:
  static bool Near(const CMarkAndFind& a, double x, double y, double minDistance);

  mutable std::mutex lock_;
  std::vector<CMarkAndFind> marks_;
};

}  // namespace yrel::hardware
