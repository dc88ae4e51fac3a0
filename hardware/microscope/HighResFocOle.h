#pragma once
// CHighResFocOle: the high-resolution focus kind with its automation face
// IHighResFoc; as an object of its own, the collection's. The drives live
// in Devices(), the process-wide map by name.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/microscope/HighResFocColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class HighResFocDispatch;

class CHighResFocOle : public CHighResFocColl {
 public:
  explicit CHighResFocOle(std::string className = "CHighResFocColl");
  ~CHighResFocOle() override;
  CHighResFocOle(const CHighResFocOle&) = delete;
  CHighResFocOle& operator=(const CHighResFocOle&) = delete;

  IDispatch* GetDispatch() const;
  static NamedDevices<CHighResFocOle>& Devices();

 private:
  HighResFocDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
