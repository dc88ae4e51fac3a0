#pragma once
// CiDsp: the interface through which devices command the electronics unit
// "Dsp1" (its user port and its command queue). It binds to the unit's
// IYrelDsp on first use, through the system's directory, and holds that
// reference until it goes; before the unit exists every use reports "no
// Interface" and fails, and a later use binds.
//
// Owned by the interface registry; used from the main, boot and update
// threads (binding is locked).
#include <mutex>

#include "hardware/interfaces/InterfacesOle.h"
#include "interfaces/hardware/IYrelDsp.h"

namespace yrel::hardware {

class CiDsp : public CInterfacesOle {
 public:
  CiDsp();
  ~CiDsp() override;

  BOOL Init() override { return TRUE; }
  bool SendDspCommand(const DspBlock& block) override;
  bool GetUserPortIn(long* value);
  bool WriteUserPortMasked(long value, long mask);
  bool WriteUserPort(long value);
  // The electronics unit with a reference added, or null (reported).
  IYrelDsp* BoundUnit() { return Bind(); }

 protected:
  bool ReadsOwnColumns() const override { return false; }

 private:
  // The bound unit (a reference added), or null after reporting 211.
  IYrelDsp* Bind();
  // The same without the report.
  IYrelDsp* TryBind();

  std::mutex lock_;
  IYrelDsp* dsp_ = nullptr;
};

}  // namespace yrel::hardware
