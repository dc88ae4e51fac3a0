#pragma once
// CDarvoLaser: the wrapper of one laser entry of a recording: the laser's
// name in the hardware configuration, its power setting (no range) and its
// acquisition flag. A changed flag raises the own property event
// "LaserAcquire" 3 before the write.
//
// Owner: its automation object or the recording wrapper's stack frame.
// Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoLaser : public CDarvoObject<IOleLaser> {
 public:
  CDarvoLaser() : CDarvoObject("CDarvoLaser", "DarvoLaser") {}

  CString GetName();
  void SetName(LPCSTR name);
  double GetPower();
  void SetPower(double power);
  SHORT GetAcquire();
  void SetAcquire(SHORT acquire);

  // Acquire and power from the hardware laser of this name (on: acquired;
  // power DefaultPower of its maximum and flags). 0 when not connected; 1
  // otherwise, also when the hardware has no such laser.
  BOOL ApplyHardwareDefaults();

  // A new laser's power: three quarters of the maximum when the laser's
  // power-changeability flags say percent (1) or milliwatts (2), else the
  // maximum; the other flags (pump power and the like) do not count.
  static double DefaultPower(double maximum, LONG changeableFlags);
};
