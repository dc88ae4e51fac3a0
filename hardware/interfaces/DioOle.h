#pragma once
// CDIOOle: the digital port kind's base and, as an object of its own, the
// collection "Ketra DIOs", with the automation face IDIO. The collection's
// operations report the missing override and answer 0. The ports live in
// Devices(); other kinds find them there by name.
#include <string>

#include "hardware/core/KqvObject.h"
#include "hardware/interfaces/NamedDevices.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class DioDispatch;

class CDIOOle : public CKqvObject {
 public:
  explicit CDIOOle(std::string className = "CDIOsColl");
  ~CDIOOle() override;
  CDIOOle(const CDIOOle&) = delete;
  CDIOOle& operator=(const CDIOOle&) = delete;

  virtual long ReadMaxValue();
  virtual long ReadMinValue();
  virtual bool WriteValue(long value);
  virtual bool WriteBits(long value, long mask);
  virtual bool ReadValue(long& value);
  virtual long GetDioValue();
  virtual bool RebootDevice();
  virtual std::string KindText() const { return {}; }

  IDispatch* GetDispatch() const;
  static NamedDevices<CDIOOle>& Devices();

 private:
  DioDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
