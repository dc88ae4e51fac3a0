#pragma once
// CStatusOle: the status signal kind's base and, as an object of its own,
// the collection "Ketra Status", with the automation face IStatus. The
// collection's operations report the missing override and answer 0. The
// status objects live in Devices().
#include <string>

#include "hardware/core/KqvObject.h"
#include "hardware/interfaces/NamedDevices.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class StatusDispatch;

class CStatusOle : public CKqvObject {
 public:
  explicit CStatusOle(std::string className = "CStatusColl");
  ~CStatusOle() override;
  CStatusOle(const CStatusOle&) = delete;
  CStatusOle& operator=(const CStatusOle&) = delete;

  virtual bool StatusCount(long& count);
  virtual bool AvailableStatus(std::string& name, long index);
  virtual bool ReadSignals(bool& state, const std::string& signal);
  virtual bool ReadWholeSignal(BYTE& byte);
  virtual bool RebootDevice();

  IDispatch* GetDispatch() const;
  static NamedDevices<CStatusOle>& Devices();

 private:
  StatusDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
