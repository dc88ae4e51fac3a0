#pragma once
// CPinholeOle: the pinhole kind with its automation face IPinhole; as an
// object of its own, the collection's. The pinholes live in Devices(), the
// process-wide pinhole registry.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/light/PinholeColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class PinholeDispatch;

class CPinholeOle : public CPinholeColl {
 public:
  explicit CPinholeOle(std::string className = "CPinholeColl");
  ~CPinholeOle() override;
  CPinholeOle(const CPinholeOle&) = delete;
  CPinholeOle& operator=(const CPinholeOle&) = delete;

  IDispatch* GetDispatch() const;
  static NamedDevices<CPinholeOle>& Devices();
  // The name clients see: "PH1" on a Kaltor system.
  virtual std::string ShownName() const { return Name(); }

 private:
  PinholeDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
