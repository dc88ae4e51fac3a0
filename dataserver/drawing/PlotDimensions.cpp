/*
 * Keeps an axis and a range for each plot dimension and turns sample positions into display texts.
 * Setting positions creates the dimension if needed, fills its range, then passes the range's
 * limits to the axis, which recomputes its ticks. Formatting uses a unit chosen from the axis's
 * factors to suit the dimension's resolution, separate from the unit the axis picks for its own
 * ticks. Factors, names, labels and resolutions can be set only once the dimension exists.
 */
#include "dataserver/drawing/PlotDimensions.h"

#include <algorithm>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/HResult.h"

HRESULT CPlotDimensions::EnsureDimensionCount(int count) {
  try {
    while (GetDimensionCount() < count) m_dimensions.push_back(std::make_unique<Dimension>());
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  return S_OK;
}

// Each dimension is a separate heap object, so this pointer stays valid while later calls add
// dimensions.
CScaleAxis* CPlotDimensions::Axis(int d) { return Valid(d) ? &m_dimensions[d]->axis : nullptr; }

CAxisRange* CPlotDimensions::Range(int d) { return Valid(d) ? &m_dimensions[d]->range : nullptr; }

HRESULT CPlotDimensions::Grow(int d) {
  if (d < 0) return RecordError(E_INVALIDARG);
  // Creates the missing dimensions up to d: on an empty plot, 2 yields three dimensions.
  return EnsureDimensionCount(d + 1);
}

HRESULT CPlotDimensions::SetDimensionPositions(int d, const double* values, int count) {
  HRESULT hr = Grow(d);
  if (FAILED(hr) || FAILED(hr = m_dimensions[d]->range.SetPositions(values, count))) return hr;
  return UpdateDimensionAxis(d);
}

HRESULT CPlotDimensions::SetDimensionPositionsFromIntegers(int d, const int* values, int count) {
  HRESULT hr = Grow(d);
  if (FAILED(hr) || FAILED(hr = m_dimensions[d]->range.SetPositionsFromIntegers(values, count))) return hr;
  return UpdateDimensionAxis(d);
}

HRESULT CPlotDimensions::SetDimensionLinear(int d, double origin, double step, int count) {
  HRESULT hr = Grow(d);
  if (FAILED(hr)) return hr;
  double first = origin, last = origin + step * (count - 1);
  // The axis collapses a reversed range to its middle, so the limits must ascend: origin 10, step
  // -2 and count 5 give last 2, swapped to 2 and 10.
  if (step < 0) std::swap(first, last);
  CScaleAxis& axis = m_dimensions[d]->axis;
  if (FAILED(hr = axis.SetRequestedMinimum(first)) || FAILED(hr = axis.SetRequestedMaximum(last))) return hr;
  m_dimensions[d]->range.SetLinear(origin, step, count);
  return UpdateDimensionAxis(d);
}

HRESULT CPlotDimensions::UpdateDimensionAxis(int d) {
  if (!Valid(d)) return RecordError(E_INVALIDARG);
  Dimension& dim = *m_dimensions[d];
  HRESULT hr = dim.axis.SetRequestedMinimum(dim.range.GetMinimum());
  if (FAILED(hr) || FAILED(hr = dim.axis.SetRequestedMaximum(dim.range.GetMaximum()))) return hr;
  // The plot's count follows the longest range set so far; a shorter one later does not lower it.
  m_sampleCount = std::max(m_sampleCount, dim.range.GetCount());
  return S_OK;
}

HRESULT CPlotDimensions::ChooseDimensionUnit(int d) {
  if (!Valid(d)) return RecordError(E_INVALIDARG);
  Dimension& dim = *m_dimensions[d];
  // The floor gives a zero or negative resolution a positive value to scale.
  const double r = std::max(dim.resolution, 1e-50);
  const int count = dim.axis.GetSize();  // the factors the axis holds
  auto factor = [&](int i) {
    double f = 1.0;
    dim.axis.GetFactor(i, &f);
    return f;
  };
  // The factor that brings the resolution closest below 1, else closest above.
  int best = -1;
  // With resolution 0.0005 and factors 1 and 1000 the products are 0.0005 and 0.5, so index 1 wins
  // and one decimal follows, as 0.5 needs one multiplication by 10 to reach 1.
  for (int i = 0; i < count; ++i)
    if (r * factor(i) < 1 && (best < 0 || 1 - r * factor(i) < 1 - r * factor(best))) best = i;
  if (best < 0) {
    // Also covers an axis without factors: index 0 then reads the default factor 1.
    best = 0;
    for (int i = 1; i < count; ++i)
      if (r * factor(i) - 1 < r * factor(best) - 1) best = i;
  }
  int decimals = 0;
  for (double scaled = r * factor(best); scaled < 1 && decimals < 60; scaled *= 10) ++decimals;
  dim.unit = best;
  dim.decimals = decimals;
  return S_OK;
}

HRESULT CPlotDimensions::SetDimensionFactor(int d, int i, double factor) {
  if (!Valid(d)) return RecordError(E_INVALIDARG);
  return m_dimensions[d]->axis.SetFactor(i, factor);
}

HRESULT CPlotDimensions::SetDimensionUnitName(int d, int list, int i, const char* text) {
  if (!Valid(d)) return RecordError(E_INVALIDARG);
  return m_dimensions[d]->axis.SetUnitName(list, i, text);
}

HRESULT CPlotDimensions::SetDimensionResolution(int d, double resolution) {
  if (!Valid(d)) return RecordError(E_INVALIDARG);
  // A unit already chosen stays until ChooseDimensionUnit runs again, since formatting chooses one
  // only while the unit is -1.
  m_dimensions[d]->resolution = resolution;
  return S_OK;
}

HRESULT CPlotDimensions::SetDimensionLabel(int d, const char* text) {
  if (!Valid(d)) return RecordError(E_INVALIDARG);
  return m_dimensions[d]->label.Assign(text) ? S_OK : RecordError(E_OUTOFMEMORY);
}

HRESULT CPlotDimensions::SetSampleText(int sample, int d, const char* text) {
  if (!Valid(d) || sample < 0) return RecordError(E_INVALIDARG);
  CSafeString& slot = m_sampleTexts[{sample, d}];
  return slot.Assign(text) ? S_OK : RecordError(E_OUTOFMEMORY);
}

int CPlotDimensions::GetDimensionUnit(int d) const { return Valid(d) ? m_dimensions[d]->unit : -1; }

int CPlotDimensions::GetDimensionDecimals(int d) const { return Valid(d) ? m_dimensions[d]->decimals : 0; }

HRESULT CPlotDimensions::FormatSampleValue(int sample, int d, CSafeString* out) {
  if (!Valid(d) || !out) return RecordError(E_INVALIDARG);
  auto own = m_sampleTexts.find({sample, d});
  // The plot's own text is looked up before the range check, so a sample outside the range can
  // have one too.
  if (own != m_sampleTexts.end()) return out->Assign(own->second) ? S_OK : RecordError(E_OUTOFMEMORY);
  Dimension& dim = *m_dimensions[d];
  if (sample < 0 || sample >= dim.range.GetCount()) return out->Empty(), S_OK;
  if (dim.unit < 0) {
    HRESULT hr = ChooseDimensionUnit(d);
    if (FAILED(hr)) return hr;
  }
  double factor = 1.0;
  dim.axis.GetFactor(dim.unit, &factor);
  if (!out->Format("%.*lf", dim.decimals, dim.range.GetPosition(sample) * factor)) return RecordError(E_OUTOFMEMORY);
  out->TrimRight();
  return S_OK;
}

HRESULT CPlotDimensions::FormatDimensionLabel(int d, CSafeString* out) {
  if (!Valid(d) || !out) return RecordError(E_INVALIDARG);
  Dimension& dim = *m_dimensions[d];
  if (!out->Assign(dim.label)) return RecordError(E_OUTOFMEMORY);
  CSafeString unit;
  // Until a unit is chosen the name at index 0 is used. A label Length with unit name mm becomes
  // Length, a line feed, then [ mm].
  if (dim.range.GetCount() > 0 && SUCCEEDED(dim.axis.GetUnitName(std::max(dim.unit, 0), &unit)) &&
      unit.GetLength() > 0) {
    if (!out->Append("\n[ ") || !out->Append(unit) || !out->Append("]")) return RecordError(E_OUTOFMEMORY);
  }
  return S_OK;
}
