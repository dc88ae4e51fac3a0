#pragma once
// CViewGeometry: the shear-warp geometry of one frame. Setup factors a view
// into the sample-to-intermediate matrix (the slices of the principal axis
// map onto the intermediate image, one sample step along the slices' first
// axis one column, along their second axis one row), the intermediate image
// size and the matrices that place it and the volume's box in a window.
// SetupDirection does the same for a direction given by two angles (its
// azimuth within the image plane, its elevation above it; the
// light of mode 2) at twice the resolution; its image is the walls image.
//
// Coordinates: V, the view matrix handed in, maps sample positions scaled by
// the voxel size ratios to view coordinates with x to the right and y and z
// as the DIB surface's rows run (the caller negates rows 1 and 2 of the
// settings' transformation). Window matrices map surface pixels measured
// from the surface centre to intermediate (or walls) image coordinates.
//
// A plain value: one thread uses an object; the passes copy it (CopyFrom)
// under their own lock. Failures are recorded for the calling thread.
#include "dataserver/render3d/core/Matrix4.h"
#include "platform/com/HResult.h"

class CViewGeometry {
 public:
  // sizes: the sampled volume; ratioY, ratioZ: voxel sizes relative to x;
  // margins: samples added on both sides of every axis (bricks may reach past
  // the volume). E_INVALIDARG for a singular view or a size below 1.
  HRESULT Setup(const CMatrix4& view, int nx, int ny, int nz, double ratioY, double ratioZ, int mx, int my, int mz);
  // The direction (degrees) in view coordinates: (cos e cos a, cos e sin a,
  // sin e).
  HRESULT SetupDirection(const CMatrix4& view, int nx, int ny, int nz, double ratioY, double ratioZ, double azimuth,
                         double elevation);

  void GetViewMatrix(CMatrix4& out) const { out.Assign(m_sampleToImage); }
  void GetDirectionMatrix(CMatrix4& out) const { out.Assign(m_direction); }
  // 0: slices of constant z, 1: constant y, 2: constant x.
  int GetPrincipalAxis() const { return m_axis; }
  int GetDirectionPrincipalAxis() const { return m_directionAxis; }
  int GetIntermediateWidth() const { return m_width; }
  int GetIntermediateHeight() const { return m_height; }
  int GetDirectionWidth() const { return m_directionWidth; }
  int GetDirectionHeight() const { return m_directionHeight; }
  // Ray length between two slices in sampled x spacings: the opacity
  // exponent of the view and of the light.
  double GetSliceDistance() const { return m_sliceDistance; }
  double GetDirectionSliceDistance() const { return m_directionSliceDistance; }

  // Window pixel (from the centre) -> intermediate image; E_INVALIDARG when
  // zoom x the smaller side is below 1e-40.
  HRESULT GetPresentationMatrix(CMatrix4& out, int width, int height, double zoom) const;
  // Window pixel -> walls image, the walls placed depth x half the diagonal
  // behind the volume's centre.
  HRESULT GetDirectionPresentationMatrix(CMatrix4& out, int width, int height, double zoom, double depth) const;
  // The cube -1..1 -> window pixels from the centre, for the transformation t.
  HRESULT GetOverlayMatrix(CMatrix4& out, const CMatrix4& t, int width, int height, double zoom) const;
  // Image offsets (the rendered picture's displacement in the current view)
  // and overlay offsets (the current translation), in window pixels.
  HRESULT GetOffsets(long* imageX, long* imageY, long* overlayX, long* overlayY, int width, int height, double zoom,
                     const CMatrix4& current, const CMatrix4& rendered) const;
  // The surface that holds the picture (and with overlay the box), of the
  // window's parity and at most its size.
  HRESULT GetPictureSize(int* w, int* h, int width, int height, double zoom, bool withOverlay,
                         const CMatrix4& current, const CMatrix4& rendered) const;

  void CopyFrom(const CViewGeometry* other);

 private:
  CMatrix4 m_sampleToImage;   // M0
  CMatrix4 m_presentation;    // M1
  CMatrix4 m_halfExtent;      // M2
  CMatrix4 m_overlay;         // M3
  CMatrix4 m_direction;       // M4
  CMatrix4 m_directionBase;   // M5
  int m_axis = 0, m_directionAxis = 0;
  int m_width = 0, m_height = 0, m_directionWidth = 0, m_directionHeight = 0;
  double m_directionDiagonal = 0.0;
  double m_sliceDistance = 1.0, m_directionSliceDistance = 1.0;
};

// The ray through a sample-to-image matrix m along principal axis k, per
// step of that axis: d[k] = 1 and rows 0 and 1 of m map d to nothing.
// False when the 2 x 2 system is singular.
bool SolveSliceRay(const CMatrix4& m, int axis, double d[3]);
