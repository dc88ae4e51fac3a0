#pragma once
// CCollimOle: the collimator kind with its automation face ICollim; as an
// object of its own, the collection's. The collimators live in Devices(), the
// process-wide collimator registry.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/light/CollimColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class CollimDispatch;

class CCollimOle : public CCollimColl {
 public:
  explicit CCollimOle(std::string className = "CCollimColl");
  ~CCollimOle() override;
  CCollimOle(const CCollimOle&) = delete;
  CCollimOle& operator=(const CCollimOle&) = delete;

  IDispatch* GetDispatch() const;
  static NamedDevices<CCollimOle>& Devices();

 private:
  CollimDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
