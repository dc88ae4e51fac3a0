#pragma once
// CFocusStepDrive: the focus drive moved plane by plane (Z scans and stacks
// on the focus, stacks "on the fly" and Z spline scans on the focus).
#include "scan/engine/ZDrive.h"

class CFocusStepDrive : public CZDrive {
 public:
  BOOL Start(BOOL firstVolume) override;
  BOOL Go() override { return IsAttached(); }
  BOOL Step() override;
  BOOL Halt() override { return IsAttached(); }
  BOOL Finish() override;
};
