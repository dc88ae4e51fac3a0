/*
 * Implements the list as a vector whose public operations each hold the lock from start to end.
 * Near takes no lock, because its callers already hold this non-recursive mutex and locking again
 * would deadlock.
 */
#include "hardware/microscope/MarkAndFind.h"

namespace yrel::hardware {

// Compares squares and so needs no root. With minDistance 5 and a mark 3 and 4 away, 25 > 25 is
// false and the mark is not near. With minDistance 0 nothing is near, so even an identical place
// can be added.
bool CMarkList::Near(const CMarkAndFind& a, double x, double y, double minDistance) {
  // Strict: a mark exactly minDistance away is not near. Z takes no part.
  return minDistance * minDistance > (y - a.y) * (y - a.y) + (x - a.x) * (x - a.x);
}

// The search and the append share one lock, so two threads cannot both add the same place. A
// successful add answers at least 1, and the new mark's index is that count minus 1.
long CMarkList::Add(const CMarkAndFind& mark, double minDistance) {
  std::lock_guard<std::mutex> guard(lock_);
  for (const CMarkAndFind& m : marks_)
    if (Near(m, mark.x, mark.y, minDistance)) return 0;
  marks_.push_back(mark);
  return long(marks_.size());
}

long CMarkList::IndexNear(double x, double y, double minDistance) const {
  std::lock_guard<std::mutex> guard(lock_);
  for (size_t i = 0; i < marks_.size(); ++i)
    if (Near(marks_[i], x, y, minDistance)) return long(i);
  return -1;
}

// Hands out a copy, which stays valid when another thread removes the mark.
std::optional<CMarkAndFind> CMarkList::Get(long index) const {
  std::lock_guard<std::mutex> guard(lock_);
  if (index < 0 || size_t(index) >= marks_.size()) return std::nullopt;
  return marks_[size_t(index)];
}

// Later marks move down by one: after removing index 1 of three, the former index 2 is 1.
bool CMarkList::Remove(long index) {
  std::lock_guard<std::mutex> guard(lock_);
  if (index < 0 || size_t(index) >= marks_.size()) return false;
  marks_.erase(marks_.begin() + index);
  return true;
}

void CMarkList::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  marks_.clear();
}

long CMarkList::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return long(marks_.size());
}

void CMarkList::ShiftZ(double delta) {
  std::lock_guard<std::mutex> guard(lock_);
  // Marks without Z are shifted too but stay below the threshold: -1e10 + 500 is still far under
  // -1e9.
  for (CMarkAndFind& m : marks_) m.z += delta;
}

}  // namespace yrel::hardware
