#pragma once
// IStatusHardware: what the status window's polling thread reads of the
// hardware server: the focus position, the stage position and the system
// state. ConnectStatusHardware opens the thread's own connection
// ("Ketra.Document"); the thread has initialised COM. Each read fails alone
// and says so; nothing throws.
//
// Owner: the polling thread that connected it; that thread only.
#include <memory>

#include "platform/base/WinTypes.h"

struct IStatusHardware {
  virtual ~IStatusHardware() = default;
  // µm.
  virtual bool ReadFocus(double* z) = 0;
  virtual bool ReadStage(double* x, double* y) = 0;
  // answered: bGetSystemState's own result.
  virtual bool ReadSystemState(BOOL* answered, LONG* state) = 0;
};

// Null when the server cannot be created or offers no IHardware.
std::unique_ptr<IStatusHardware> ConnectStatusHardware();
