#pragma once
// COnTheFlyFocusDrive: the focus drive moving continuously at one plane
// step per line time through a Z scan. Start needs the line time; it keeps
// the time the drive asks to wait before it moves, which Go waits out
// (less one line time) after starting the move.
#include "scan/engine/ZDrive.h"

class COnTheFlyFocusDrive : public CZDrive {
 public:
  // The shortest line time the drive accepts, seconds.
  static constexpr double kMinimumLineTime = 1e-12;

  BOOL Start(BOOL firstVolume) override;
  BOOL Go() override;
  BOOL Step() override { return IsAttached(); }
  BOOL Halt() override;
  BOOL Finish() override;
  // Seconds asked for by the last start; -1 before one.
  double GetWaitTime() const { return m_waitTime; }

 private:
  double Speed() const { return StepSize() / m_lineTime; }

  double m_waitTime = -1.0;
};
