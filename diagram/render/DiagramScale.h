#pragma once
// CDiagramScale: one axis of a diagram (and the unit holder of a data-table
// column). From a data or view range it computes the axis range, chooses
// the display unit, places the ticks and the number of tick-label decimals,
// linear or logarithmic, under the fixed, automatic and exceeding modes;
// it formats and measures tick labels and the axis title.
//
// Values it stores (range, ticks) are data units; display values are data
// values times the chosen unit's factor. Results are 0 or an HRESULT
// recorded for the calling thread. Owner: the diagram (or table column);
// used on the owner's thread under its lock.
#include <cstddef>
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/DynObjectArray.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/com/HResult.h"

class CDiagramScale {
 public:
  CDiagramScale();
  CDiagramScale(const CDiagramScale&) = delete;
  CDiagramScale& operator=(const CDiagramScale&) = delete;

  void Reset();
  // A null source resets; false when a list cannot be copied.
  bool CopyFrom(const CDiagramScale* other);

  HRESULT SetDataMinimum(double x);
  HRESULT SetDataMaximum(double x);
  double GetDataMinimum() const { return m_dataMinimum; }
  double GetDataMaximum() const { return m_dataMaximum; }
  HRESULT SetViewStart(double x);
  HRESULT SetViewEnd(double x);
  double GetStart() const { return m_start; }
  double GetEnd() const { return m_end; }
  HRESULT SetLogarithmic(bool logarithmic);
  bool IsLogarithmic() const { return m_logarithmic != 0; }
  int GetLogMode() const { return m_logarithmic; }
  HRESULT SetIntegerScaling(bool integer);
  bool GetIntegerScaling() const { return m_integerScaling; }
  // 1..1000, else E_INVALIDARG (the callers recompute afterwards).
  HRESULT SetMaximumNumberTicks(int count);
  int GetMaximumNumberTicks() const { return m_maximumTicks; }
  HRESULT SetAutoScaleMode(int mode);
  int GetAutoScaleMode() const { return m_autoScaleMode; }
  HRESULT SetResolution(double resolution);
  double GetResolution() const { return m_resolution; }

  HRESULT SetUnitFactor(int index, double factor);
  HRESULT GetUnitFactor(int index, double* factor) const;
  HRESULT SetUnitName(int index, const char* name);
  HRESULT GetUnitName(int index, CSafeString* name) const;
  int GetUnitCount() const;
  int GetUnitIndex() const { return m_unitIndex; }
  const char* GetSelectedUnitName() const;
  double GetSelectedUnitFactor() const;

  HRESULT SetAxisName(const char* name);
  const CSafeString& GetAxisName() const { return m_axisName; }
  HRESULT GetAxisTitle(CSafeString* title) const;
  void SetAxisColour(LONG colour) { m_axisColour = colour; }
  LONG GetAxisColour() const { return m_axisColour; }
  void SetLineWidth(int width) { m_lineWidth = width; }
  int GetLineWidth() const { return m_lineWidth; }
  void SetAxisNameTextSize(int size) { m_axisNameTextSize = size; }
  int GetAxisNameTextSize() const { return m_axisNameTextSize; }
  void SetTickTextSize(int size) { m_tickTextSize = size; }
  int GetTickTextSize() const { return m_tickTextSize; }
  void SetFontKind(int kind) { m_fontKind = kind; }
  int GetFontKind() const { return m_fontKind; }
  int GetDecimals() const { return m_decimals; }

  int GetTickCount() const { return m_ticks.GetSize(); }
  // -1e100 below the first and +1e100 past the last tick.
  double GetTick(int index) const;
  HRESULT FormatTick(int index, CSafeString* text) const { return FormatValue(GetTick(index), text); }
  HRESULT FormatValue(double x, CSafeString* text) const;
  HRESULT FormatValueAtResolution(double x, CSafeString* text) const;

  HRESULT MeasureTickLabels(HANDLE target, double scale, int* width, int* height) const;
  HRESULT MeasureTickLabel(int index, HANDLE target, double scale, int* width, int* height) const;
  HRESULT MeasureAxisTitle(HANDLE target, double scale, int* width, int* height) const;

  HRESULT Recompute(bool fromData);

 private:
  double Apply(double v, double factor) const;
  int ChooseUnit(double m) const;
  HRESULT Measure(const char* text, int size, HANDLE target, double scale, int* width, int* height) const;

  CDynArray<double> m_unitFactors;
  CDynObjectArray<CSafeString> m_unitNames;
  CDynArray<double> m_ticks;
  int m_fontKind = 0;
  CSafeString m_axisName;
  LONG m_axisColour = 0;
  int m_unitIndex = 0;
  int m_lineWidth = 1;
  int m_axisNameTextSize = 16;
  int m_tickTextSize = 16;
  double m_dataMaximum = 0.0, m_dataMinimum = 0.0;
  double m_start = 0.0, m_end = 0.0;
  double m_viewStart = 0.0, m_viewEnd = 0.0;
  double m_minimumResolution = 1e-10;
  double m_resolution = 0.0;
  int m_maximumTicks = 12;
  bool m_integerScaling = false;
  int m_decimals = 0;
  int m_autoScaleMode = 2;
  int m_logarithmic = 0;  // 0 linear; 1..5 the log mode of the last recompute
};
