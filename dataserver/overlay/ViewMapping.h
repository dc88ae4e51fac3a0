#pragma once
// CViewMapping: the affine mapping between image coordinates (doubles,
// image pixels, y down) and window coordinates (integers, client pixels)
// that a vector overlay owns and hands to every drawing, hit test and label
// of its elements. Owned by its overlay, used under the overlay's lock; a
// new mapping is the identity. Conversions to integers truncate towards 0.
#include "dataserver/overlay/OverlayMath.h"

class CViewMapping {
 public:
  CViewMapping() = default;
  virtual ~CViewMapping() = default;

  // The window rectangle shows the image from image.left/top at the zooms
  // (window pixels per image pixel; below 1e-6 counts as 1). FALSE, the
  // mapping unchanged, for an empty window or a degenerate image range.
  virtual BOOL SetMapping(const RECT& window, const RECT& image, double zoomX, double zoomY);

  // TRUE when the (truncated) result lies in the window rectangle.
  BOOL ImageToWindow(const OverlayPoint& in, OverlayPoint* out) const;
  BOOL ImageToWindow(const POINT& in, POINT* out) const;
  // TRUE when the (truncated) result lies in the visible image rectangle.
  BOOL WindowToImage(const OverlayPoint& in, OverlayPoint* out) const;
  BOOL WindowToImage(const POINT& in, OverlayPoint* out) const;
  BOOL WindowToImage(const POINT& in, POINT* out) const;
  // Both corners mapped and normalised; TRUE when the result meets the
  // window rectangle (it is not clipped).
  BOOL ImageRectToWindow(RECT* rect) const;
  // Both corners mapped, normalised and clipped to the visible image; TRUE
  // when anything is left.
  BOOL WindowRectToImage(RECT* rect) const;
  // Window pixels per image pixel along x.
  double GetZoom() const;

  const RECT& GetWindowRect() const { return m_window; }
  const RECT& GetVisibleImageRect() const { return m_visible; }

 private:
  double m_a11 = 1, m_a12 = 0, m_a21 = 0, m_a22 = 1;  // image to window
  double m_b11 = 1, m_b12 = 0, m_b21 = 0, m_b22 = 1;  // window to image
  double m_tx = 0, m_ty = 0, m_ux = 0, m_uy = 0;
  RECT m_visible{0, 0, 1, 1};
  RECT m_window{0, 0, 1, 1};
};

// The mapping's conversions, with a missing mapping meaning the identity.
OverlayPoint MapToWindow(const CViewMapping* mapping, const OverlayPoint& image);
OverlayPoint MapToImage(const CViewMapping* mapping, const OverlayPoint& window);
