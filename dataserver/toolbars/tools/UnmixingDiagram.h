#pragma once
// The spectra diagram of the linear unmixing dialog: one curve per enabled
// reference channel with a spectrum, its intensities normalised to a peak of
// 1 (when the peak exceeds 0.001), in the channel colour at half brightness,
// over the emission wavelength from the smallest first to the largest last
// wavelength of those channels. With the spline style a curve of three or
// more points is the interpolating cubic spline through them.
#include <memory>
#include <vector>

#include "dataserver/topography/Diagram.h"

class CSpectralDcvParameters;

struct UnmixingCurve {
  std::vector<double> x;  // metres
  std::vector<double> y;  // relative
  COLORREF color = 0;
};

// The curves as drawn, in channel order (the spline style samples them).
std::vector<UnmixingCurve> UnmixingCurves(const CSpectralDcvParameters& set, BOOL spline);
// Null when no channel qualifies.
std::unique_ptr<CDiagram> BuildUnmixingDiagram(const CSpectralDcvParameters& set, BOOL spline);
// Two sunken one-pixel frames around the diagram, or around the button face without one.
void DrawUnmixingArea(HDC dc, const RECT& rect, CDiagram* diagram);
