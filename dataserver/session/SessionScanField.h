#pragma once
// CSessionScanFieldPart: the session root's scan-field settings. A frame,
// a width or a height measured on a source recording becomes the session
// recording's frame size, zoom, offset and rotation for the next scan (or
// camera frame and offsets for a camera recording); each change is
// announced to the client and published to the current document.
//
// Member of the root; the main thread only.
#include "dataserver/document/ScanAreaTarget.h"

class CDarvoSessionRoot;

class CSessionScanFieldPart final : public IScanFieldAccess {
 public:
  explicit CSessionScanFieldPart(CDarvoSessionRoot& root) : m_root(root) {}

  BOOL SetScanFieldFromArea(COleRecording* source, double rotation, double centreX, double centreY, double width,
                            double height, BOOL reuse, BOOL keepFrameSize) override;
  BOOL SetFrameWidthFromLength(COleRecording* source, double length) override;
  BOOL SetLinesFromLength(COleRecording* source, double length) override;

 private:
  // The session recording, reported as missing parameters when it or the source is absent.
  COleRecording* Target(COleRecording* source) const;
  // A field too small to scale: reported, FALSE.
  static BOOL Refuse();
  // A plain scan mode after the source's one while not scanning.
  void FollowScanMode(COleRecording* session, COleRecording* source, BOOL special) const;
  BOOL Announce(COleRecording* session, LONG event) const;
  // Applies a new frame width (true) or line count on the session's zooms.
  BOOL SetSide(COleRecording* source, double length, bool width);

  CDarvoSessionRoot& m_root;
};
