#pragma once
// CLaserOle: the laser kind with its automation face ILaser and the laser
// lock; as an object of its own, the collection's. The lasers live in
// Devices(), the process-wide laser map (by name, in name order).
#include <mutex>

#include "hardware/interfaces/NamedDevices.h"
#include "hardware/light/LaserColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class LaserDispatch;

class CLaserOle : public CLaserColl {
 public:
  explicit CLaserOle(std::string className = "CLaserColl");
  ~CLaserOle() override;
  CLaserOle(const CLaserOle&) = delete;
  CLaserOle& operator=(const CLaserOle&) = delete;

  IDispatch* GetDispatch() const;
  static NamedDevices<CLaserOle>& Devices();
  std::recursive_mutex& LaserLock() { return lock_; }

 private:
  std::recursive_mutex lock_;
  LaserDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
