#pragma once
// CDarvoIlluminationChannel: the wrapper of one illumination channel of a
// track: a laser line's attenuator power in percent (kept within 0 to 100
// both ways), its wavelength (whole nanometres here, a double on the
// server), its acquisition flag and the detection channel it is linked to.
// A changed power raises the own property event "AotfPower" 1 and a changed
// flag "AotfAcquire" 1, after the write.
//
// Owner: its automation object, the track wrapper or a rule's stack frame.
// Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoIlluminationChannel : public CDarvoObject<IOleIlluminationChannel> {
 public:
  CDarvoIlluminationChannel() : CDarvoObject("CDarvoIlluminationChannel", "IlluminationChannel") {}

  CString GetName();
  void SetName(LPCSTR name);
  // Truncated toward zero; written always.
  LONG GetWavelength();
  void SetWavelength(LONG nanometres);
  double GetPower();
  void SetPower(double percent);
  SHORT GetAcquire();
  void SetAcquire(SHORT acquire);
  // Written always.
  CString GetDetectionChannelName();
  void SetDetectionChannelName(LPCSTR name);
  double GetPowerABC1();
  void SetPowerABC1(double value);
  double GetPowerABC2();
  void SetPowerABC2(double value);

  // Everything emptied or zeroed through the setters; 0 when not connected.
  BOOL ResetToDefaults();
};
