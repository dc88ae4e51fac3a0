#pragma once
// CTemperatureSensorOle: the temperature sensor kind with its automation
// face ITemperatureSensor and the history of the last 40 periodic readings
// (newest first, zeros until read). The sensors live in Devices(), the
// process-wide map by name.
#include <array>
#include <mutex>

#include "hardware/interfaces/NamedDevices.h"
#include "hardware/microscope/TemperatureSensorColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class TemperatureSensorDispatch;

class CTemperatureSensorOle : public CTemperatureSensorColl {
 public:
  static constexpr size_t kHistory = 40;

  explicit CTemperatureSensorOle(std::string className = "CTemperatureSensorColl");
  ~CTemperatureSensorOle() override;
  CTemperatureSensorOle(const CTemperatureSensorOle&) = delete;
  CTemperatureSensorOle& operator=(const CTemperatureSensorOle&) = delete;

  IDispatch* GetDispatch() const;
  static NamedDevices<CTemperatureSensorOle>& Devices();

  std::array<double, kHistory> History() const;
  // The reading becomes the newest entry; the oldest drops out.
  void AddToHistory(double temperature);

 private:
  mutable std::mutex lock_;
  std::array<double, kHistory> history_{};
  TemperatureSensorDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
