#pragma once
// CPlotDimensions: the axes of a measurement plot, one scale axis and one
// axis range per data dimension, with the plot's per-dimension tables (the
// resolution that picks a unit, the chosen unit and decimals, the label) and
// its own texts for samples. Setting a range updates the dimension's axis.
//
// Owned by its plot; the plot's thread only. Failures are recorded in the
// error registry and returned.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "dataserver/drawing/AxisRange.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/drawing/ScaleAxis.h"

class CPlotDimensions {
 public:
  CPlotDimensions() = default;
  CPlotDimensions(const CPlotDimensions&) = delete;
  CPlotDimensions& operator=(const CPlotDimensions&) = delete;

  HRESULT EnsureDimensionCount(int count);
  int GetDimensionCount() const { return static_cast<int>(m_dimensions.size()); }
  int GetSampleCount() const { return m_sampleCount; }
  CScaleAxis* Axis(int d);
  CAxisRange* Range(int d);

  HRESULT SetDimensionPositions(int d, const double* values, int count);
  HRESULT SetDimensionPositionsFromIntegers(int d, const int* values, int count);
  HRESULT SetDimensionLinear(int d, double origin, double step, int count);
  HRESULT UpdateDimensionAxis(int d);
  HRESULT ChooseDimensionUnit(int d);

  HRESULT SetDimensionFactor(int d, int i, double factor);
  HRESULT SetDimensionUnitName(int d, int list, int i, const char* text);
  HRESULT SetDimensionResolution(int d, double resolution);
  HRESULT SetDimensionLabel(int d, const char* text);
  // The plot's own text of a sample, shown instead of its position.
  HRESULT SetSampleText(int sample, int d, const char* text);

  int GetDimensionUnit(int d) const;  // -1 while none is chosen
  int GetDimensionDecimals(int d) const;
  HRESULT FormatSampleValue(int sample, int d, CSafeString* out);
  HRESULT FormatDimensionLabel(int d, CSafeString* out);

 private:
  struct Dimension {
    CScaleAxis axis;
    CAxisRange range;
    double resolution = 1.0;
    int unit = -1;
    int decimals = 0;
    CSafeString label;
  };
  HRESULT Grow(int d);
  bool Valid(int d) const { return d >= 0 && d < GetDimensionCount(); }

  std::vector<std::unique_ptr<Dimension>> m_dimensions;
  std::map<std::pair<int, int>, CSafeString> m_sampleTexts;  // (sample, dimension)
  int m_sampleCount = 0;
};
