#pragma once
// IScanAreaTarget: the document side that turns the XY view's crop frame
// into the next scan's zoom, offset and rotation. Lengths in metres, angles
// in degrees; the first argument of each call is the scan's index (0).
#include "platform/base/WinTypes.h"

class IScanAreaTarget {
 public:
  virtual ~IScanAreaTarget() = default;
  virtual void SetScanArea(int scan, double rotation, double centreX, double centreY, double width, double height,
                           BOOL start, BOOL final) = 0;
  virtual void SetScanWidth(int scan, double width) = 0;
  virtual void SetScanHeight(int scan, double height) = 0;
  virtual void BeginScanArea(int scan) = 0;
};
