#pragma once
// The crop frame's way to the session and back.
//
// IScanAreaTarget: the document side that turns the XY view's crop frame
// into the next scan's zoom, offset and rotation. Lengths in metres, angles
// in degrees; the first argument of each call is the scan's index (0).
// IScanAreaFrameView: what the XY view lets the target do to its frame.
// IScanFieldAccess: the session's settings of the next scan, fed from the
// frame of a source recording (the one the document shows).
//
// Threads: the main thread.
#include "platform/base/WinTypes.h"

class COleRecording;

class IScanAreaTarget {
 public:
  virtual ~IScanAreaTarget() = default;
  virtual void SetScanArea(int scan, double rotation, double centreX, double centreY, double width, double height,
                           BOOL start, BOOL final) = 0;
  virtual void SetScanWidth(int scan, double width) = 0;
  virtual void SetScanHeight(int scan, double height) = 0;
  virtual void BeginScanArea(int scan) = 0;
};

class IScanAreaFrameView {
 public:
  // FALSE (nothing changes) with crop off or a size below 1e-10.
  virtual BOOL SetFrameFromScan(double rotation, double ox, double oy, double width, double height) = 0;
  virtual BOOL ResetFrame() = 0;

 protected:
  ~IScanAreaFrameView() = default;
};

class IScanFieldAccess {
 public:
  // FALSE (and reported) without a source or a session recording, or with
  // a field too small to scale.
  virtual BOOL SetScanFieldFromArea(COleRecording* source, double rotation, double centreX, double centreY,
                                    double width, double height, BOOL reuse, BOOL keepFrameSize) = 0;
  virtual BOOL SetFrameWidthFromLength(COleRecording* source, double length) = 0;
  virtual BOOL SetLinesFromLength(COleRecording* source, double length) = 0;

 protected:
  ~IScanFieldAccess() = default;
};
