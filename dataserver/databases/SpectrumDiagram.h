#pragma once
// CSpectrumDiagram: the small line diagram of one emission spectrum that the
// spectra database dialog and the dye selection popup show: intensity over
// emission wavelength, two titled axes with ticks, the curve as straight
// segments or as a smooth curve through the points (cubic Bézier segments).
// Owned by its window, rebuilt whenever the record or the curve style
// changes. Used on the window thread.
#include <memory>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/databases/DyeSpectrumRecord.h"
#include "platform/win/gdi/WinGdi.h"

struct SpectrumDiagramAxis {
  CSafeString title;
  CSafeString unit;     // shown in parentheses after the title when not empty
  double factor = 1.0;  // values are multiplied by it for display
  double resolution = 1e-20;
  double minimum = 0.0, maximum = 1.0;
  int ticks = 12;
  int titleFontSize = 10, labelFontSize = 10;

  // A maximum not above the minimum is widened around the centre.
  void SetRange(double low, double high);
};

class CSpectrumDiagram {
 public:
  SpectrumDiagramAxis xAxis, yAxis;
  std::vector<double> x;  // metres
  std::vector<double> y;
  BOOL spline = FALSE;
  COLORREF curveColor = RGB(255, 0, 0);
  COLORREF background = RGB(255, 255, 255), frame = RGB(207, 207, 207), text = RGB(0, 0, 0);

  // The largest value of the curve as drawn: with the spline style and at
  // least 3 points, the smoothed curve sampled at 100 steps per segment.
  double GetCurveMaximum() const;
  // The plot area inside `rect` (room left for the labels and titles).
  RECT PlotArea(const RECT& rect) const;
  void Draw(HDC dc, const RECT& rect) const;
  // Draws through an off-screen bitmap, directly when none can be made.
  void DrawBuffered(HDC dc, const RECT& rect) const;
  // The points of the curve in the plot area, in drawing order.
  std::vector<POINT> CurvePoints(const RECT& plot) const;
};

// Profile section and key of the curve style shared by both windows (1: spline).
inline constexpr char kSpectralScanSection[] = "SpectralScan";
inline constexpr char kSplineDiagramKey[] = "SplineDiagram";
long GetSplineDiagramSetting();
BOOL WriteSplineDiagramSetting(long spline);

// The diagram of a record: null without intensities or wavelengths (that is
// no failure). The intensities are normalised to a peak of 1 when their
// maximum exceeds 0.001. With `fitSpline` (the dialog) a spline curve's
// overshoot fits under the y axis. FALSE when memory runs out.
BOOL BuildSpectrumDiagram(std::unique_ptr<CSpectrumDiagram>& out, const CDyeSpectrumRecord& record, BOOL spline,
                          BOOL fitSpline);
// The spectrum area: two sunken one-pixel frames, inside them the diagram or
// the button-face colour when there is none.
void DrawSpectrumArea(HDC dc, const RECT& rect, const CSpectrumDiagram* diagram);
