/*
 * Binds each sensor to its automation object for its lifetime and keeps the reading history. A
 * mutex covers both history methods, so a reader gets a copy from between two insertions and never
 * a half-shifted array.
 */
#include "hardware/microscope/TemperatureSensorOle.h"

#include <algorithm>

#include "hardware/microscope/TemperatureSensorDispatch.h"

namespace yrel::hardware {

CTemperatureSensorOle::CTemperatureSensorOle(std::string className) : CTemperatureSensorColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<TemperatureSensorDispatch>(this);
}

CTemperatureSensorOle::~CTemperatureSensorOle() { DropBoundDispatch(dispatch_); }

IDispatch* CTemperatureSensorOle::GetDispatch() const { return dispatch_; }

NamedDevices<CTemperatureSensorOle>& CTemperatureSensorOle::Devices() {
  static NamedDevices<CTemperatureSensorOle>* devices = new NamedDevices<CTemperatureSensorOle>();
  return *devices;
}

std::array<double, CTemperatureSensorOle::kHistory> CTemperatureSensorOle::History() const {
  std::lock_guard<std::mutex> guard(lock_);
  return history_;
}

void CTemperatureSensorOle::AddToHistory(double temperature) {
  std::lock_guard<std::mutex> guard(lock_);
  // Source and target overlap, so the copy runs from the back: entry 38 goes to 39 first, and
  // entry 0 to 1 last.
  std::move_backward(history_.begin(), history_.end() - 1, history_.end());
  history_[0] = temperature;
}

}  // namespace yrel::hardware
