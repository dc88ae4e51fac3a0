#pragma once
// The hardware server as the main program's jobs reach it: "Ketra.Document"
// created by ProgID and booted from the program folder's configuration
// database on the simulated instrument, shut down again when the job ends
// however it ends.
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"

namespace yrel::job {

// Hands the hardware server's main window what its threads posted (hardware
// events, device reports for the error log).
void PumpMessages();

class BootedInstrument {
 public:
  BootedInstrument() = default;
  ~BootedInstrument();
  BootedInstrument(const BootedInstrument&) = delete;
  BootedInstrument& operator=(const BootedInstrument&) = delete;

  // Creates and boots the document; false, logged, on any failure.
  bool Boot();
  IKetra* Document() const { return document_; }
  // The hardware objects of the booted system, or null (logged).
  CComPtr<IHardware> Hardware() const;

 private:
  CComPtr<IKetra> document_;
  bool booted_ = false;
};

}  // namespace yrel::job
