#pragma once
// CScanAreaFrame: the rotatable crop rectangle of the XY view, i.e. the area
// the next scan will cover. It keeps two opposite corners in image metres
// (pixel index times voxel size) and the frame rotation, finds the handle
// under a point, follows handle drags and hands finished frames to the
// scan-area target.
//
// Frame system: image points are taken about the image centre, turned by the
// recording's scan rotation onto the stage (plus the recording's origin), then
// turned by the frame rotation; in it the frame is an upright rectangle.
//
// Plain value owned by its view; the user-interface thread only.
#include <array>

#include "platform/base/WinTypes.h"

class IScanAreaTarget;

struct FramePoint {
  double x = 0, y = 0;
};

// What the frame needs to know of the recording shown.
struct FrameImage {
  int samples = 0, lines = 0;
  double voxelX = 0, voxelY = 0;
  double originX = 0, originY = 0;
  double scanRotation = 0;  // degrees
};

// One line of the frame's drawing, in image pixels.
struct FrameLine {
  FramePoint from, to;
  COLORREF colour = 0;
  int width = 1;
};

enum FrameHandle : int {
  kFrameNone = -1,
  kFrameCornerA = 0,
  kFrameCornerB = 1,
  kFrameCornerC = 2,
  kFrameCornerD = 3,
  kFrameCentre = 4,
  kFrameArmTop = 5,
  kFrameArmBottom = 6,
  kFrameArmLeft = 7,
  kFrameArmRight = 8,
  kFrameEdgeLeft = 9,
  kFrameEdgeRight = 10,
  kFrameEdgeTop = 11,
  kFrameEdgeBottom = 12,
};

// The cursor a handle shows.
enum FrameCursor : int {
  kFrameCursorArrow = 0,
  kFrameCursorCorner = 1563,
  kFrameCursorMove = 1559,
  kFrameCursorRotate = 1564,
  kFrameCursorWestEast = 1,
  kFrameCursorNorthSouth = 2,
  kFrameCursorNorthwestSoutheast = 3,
  kFrameCursorNortheastSouthwest = 4,
};

class CScanAreaFrame {
 public:
  void SetImage(const FrameImage& image) { m_image = image; }
  const FrameImage& Image() const { return m_image; }
  void SetTarget(IScanAreaTarget* target) { m_target = target; }
  IScanAreaTarget* Target() const { return m_target; }

  // ---- coordinates ----
  FramePoint ToFrame(FramePoint p, double angle, double ox, double oy) const;
  FramePoint FromFrame(FramePoint f, double angle, double ox, double oy) const;

  // ---- state ----
  BOOL IsCropOn() const { return m_cropOn; }
  BOOL HasFrame() const { return m_hasFrame; }
  FramePoint Corner1() const { return m_corner1; }
  FramePoint Corner2() const { return m_corner2; }
  double Rotation() const { return m_rotation; }
  int ActiveHandle() const { return m_active; }
  // The frame's corners in the frame system (rotation, no offset).
  void FrameCorners(FramePoint* low, FramePoint* high) const;
  // Width and height in the frame system.
  double Width() const;
  double Height() const;

  // Crop switched on or off (the crop button went down or up). On: a first
  // frame is the central half of the image, turned like the scan; the target
  // is told. Off: the target gets the whole image; the frame is kept.
  void SetCropOn(BOOL on);
  // The target sets the frame from the scan's settings; FALSE (nothing
  // changes) below 1e-10 or with crop off.
  BOOL SetFrameFromScan(double rotation, double ox, double oy, double width, double height);
  // Crop off and no frame; TRUE when crop was on (a redraw is due).
  BOOL ResetFrame();
  // SetScanArea with the frame's rotation, centre and size.
  void ApplyFrame(BOOL start, BOOL final);

  // ---- mouse ----
  // The handle at image point p (metres) with tolerance t (metres);
  // kFrameNone with crop off or without an image.
  int HitTest(FramePoint p, double tolerance, BOOL edgeSizing) const;
  // Starts a drag of the handle at p; FALSE when none is there.
  BOOL Press(FramePoint p, double tolerance, BOOL edgeSizing);
  // Follows the active handle to p; TRUE when the frame changed.
  BOOL Drag(FramePoint p);
  // Ends the drag and tells the target; TRUE when one was running.
  BOOL Release();
  // The cursor the handle shows (arrow for none).
  FrameCursor CursorFor(int handle) const;

  // ---- drawing ----
  // The four sides (a-b first) and the two centre lines, in image pixels.
  std::array<FrameLine, 6> Lines() const;

  static constexpr COLORREF kTopSideColour = 0xFF0000;
  static constexpr COLORREF kSideColour = 0x0000FF;

 private:
  // The handle points in image metres: a, b, c, d, the centre, the outer
  // points top, bottom, left, right and the edge midpoints left, right, top,
  // bottom.
  struct Handles {
    FramePoint corner[4], centre, outer[4], edge[4];
  };
  Handles HandlePoints() const;
  void SetFrameCorners(FramePoint low, FramePoint high);
  double MinX() const;
  double MinY() const;

  FrameImage m_image;
  IScanAreaTarget* m_target = nullptr;
  FramePoint m_last;
  FramePoint m_corner1{0, 0}, m_corner2{-1.0, -1.0};
  double m_rotation = 0;
  double m_offsetX = 0, m_offsetY = 0;
  double m_refWidth = 1.0, m_refHeight = 1.0;
  int m_active = kFrameNone;
  BOOL m_cropOn = FALSE;
  BOOL m_hasFrame = FALSE;
};
