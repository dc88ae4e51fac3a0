#pragma once
// CRenderSeriesData: what a render series is made of: base settings, an
// ordered list of key frames, a flag word telling which groups of settings
// vary over the series, and the input and output images (host objects).
// InterpolateFrame computes the settings of one frame: the base settings
// with every flagged group replaced by a smooth interpolation of the keys at
// the frame's place along the series.
//
// Flag groups (settings of CRenderPropertyData):
//   0x8000 the rotation (squad of the keys' quaternions)
//   0x2000 ProjectionDistance, 0x4000 ProjectionZoom (both logarithmic)
//   0x1000 ViewAngle (1..179)
//   0x0800 per channel LowerThreshold, UpperThreshold (0..1)
//   0x0400 per channel TransparencyAscent (>= 0), TransparencyOffset,
//          TransparencyMaximum (0..1)
//   0x0200 per channel Shininess (>= 0)
//   0x0100 per channel DirectionalLightIntensity (0..1) and colour
//   0x0080 per channel AmbientLightIntensity (0..1) and colour
//   0x0040 per channel ChannelColor
//   0x0020 Roughness (0..1)      0x0010 Brightness (0..5)
//   0x0008 LightElongation and LightAzimut (as a direction), LightDistance
//   0x0004 BackgroundColor       0x0002 BackgroundDistance
//   0x0001 SurfaceDetailLimit (at least 100, truncated)
//
// Owner: the RenderSeries object (and a renderer's copy). No lock of its
// own: the owner's CSharedLock guards it. Failures are recorded for the
// calling thread.
#include "dataserver/render3d/com/RenderPropertyList.h"
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/RenderPropertyData.h"

class CRenderSeriesData {
 public:
  CRenderSeriesData() = default;
  CRenderSeriesData(const CRenderSeriesData&) = delete;
  CRenderSeriesData& operator=(const CRenderSeriesData&) = delete;

  CRenderPropertyData& Base() { return m_base; }
  const CRenderPropertyData& Base() const { return m_base; }
  CRenderPropertyList& Keys() { return m_keys; }

  int GetKeyCount() const { return m_keys.GetCount(); }
  // E_INVALIDARG for n < 0; E_OUTOFMEMORY when the list cannot grow (both
  // recorded). New keys are copies of the list's template.
  HRESULT SetKeyCount(int n);
  CRenderPropertyData* GetKey(int i) { return m_keys.GetAt(i); }

  // Null other empties this series. Else the base settings, every key, both
  // images and the flags; an empty source copies too. False when memory runs
  // out (this series is then partly copied: copy into a scratch series and
  // Swap to keep it whole).
  bool Assign(const CRenderSeriesData* other);
  // Exchanges everything with other (no allocation).
  void Swap(CRenderSeriesData& other);

  void SetFlags(LONG flags) { m_flags = flags; }
  LONG GetFlags() const { return m_flags; }
  void SetInputImage(IUnknown* host) { m_input.Attach(host); }
  CImageSource& GetInputImage() { return m_input; }
  void SetOutputImage(IUnknown* host) { m_output.Attach(host); }
  CImageSource& GetOutputImage() { return m_output; }

  // The frame at position p and time index b. 0, or a negative recorded
  // error (the groups stored before the failure stay in the frame).
  HRESULT InterpolateFrame(CRenderPropertyData& frame, int position, int timeIndex);
  // A cubic spline through n evenly spaced values with zero slope at both
  // ends, at t in 0..1. n <= 1: values[0] (the list's value for index 0).
  static HRESULT InterpolateScalar(double& result, const double* values, int n, double t);
  // Squad of the rotations SetEulerAngles(x[i], y[i], z[i]) (degrees).
  static HRESULT InterpolateRotation(double& ax, double& ay, double& az, const double* x, const double* y,
                                     const double* z, int count, double t);

 private:
  CRenderPropertyData m_base;
  CRenderPropertyList m_keys;
  LONG m_flags = 0;
  CImageSource m_input;
  CImageSource m_output;
};
