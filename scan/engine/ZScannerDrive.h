#pragma once
// CZScannerDrive: the Z scanner (the hardware model's scanner 2), asked for
// by name before every call; without one every call but a Finish that has
// nothing to finish fails. Finish sends one finish per start.
#include "scan/engine/ZDrive.h"

class CZScannerDrive : public CZDrive {
 public:
  BOOL Start(BOOL firstVolume) override;
  BOOL Go() override { return IsAttached(); }
  BOOL Step() override;
  BOOL Halt() override { return IsAttached(); }
  BOOL Finish() override;
  BOOL IsStarted() const { return m_started; }

 private:
  BOOL m_started = FALSE;
};
