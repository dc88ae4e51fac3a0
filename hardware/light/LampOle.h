#pragma once
// CLampOle: the lamp kind with its automation face ILamp and what every
// lamp keeps: the record's columns (ranges, manual control, reflected
// light, busy time), the arc lamp's level and hours, and the reflected-light
// flag written back to "Available Lamps". As an object of its own, the
// collection's. The lamps live in Devices(), the process-wide map.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/light/LampColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class LampDispatch;

class CLampOle : public CLampColl {
 public:
  explicit CLampOle(std::string className = "CLampColl");
  ~CLampOle() override;
  CLampOle(const CLampOle&) = delete;
  CLampOle& operator=(const CLampOle&) = delete;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  long StoredActiveLevel() const { return activeLevel_; }
  long StoredLampHours() const { return lampHours_; }
  bool IsReflectedLight() const { return reflected_; }
  void SetReflectedLight(bool on);

  IDispatch* GetDispatch() const;
  static NamedDevices<CLampOle>& Devices();

 protected:
  long activeLevel_ = 0, lampHours_ = 0;
  bool reflected_ = false;
  double minimumIn_ = 0, maximumIn_ = 0, minimumOut_ = 0, maximumOut_ = 0;
  long busyMs_ = 1000;

 private:
  LampDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
