#pragma once
// CDataSet: one numeric series of a diagram or a table column: a stored copy
// of double, long or byte values, an equidistant rule (first value and
// distance) or a client's data callback. Index i sits at position Start + i
// of the common position axis. It also carries the graph attributes used
// when it is drawn as a Y data set, a name, a resolution and an optional
// range that widens its minimum and maximum.
//
// The kind follows from the state: a callback set has a callback; a stored
// set has values; any other is equidistant (a new set is an empty one).
// Results are HRESULTs recorded for the calling thread; a failing callback
// records the client object's own error. Owner: the diagram's or table's
// array; one reference on the callback is held. Threads: the owner's lock.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/SafeString.h"
#include "interfaces/plotwerk/PlotwerkDataCallback.h"

class CDataSet {
 public:
  CDataSet() = default;
  ~CDataSet();
  CDataSet(const CDataSet&) = delete;
  CDataSet& operator=(const CDataSet&) = delete;
  // Deep copy (values, name, one more callback reference); 0 without memory.
  int CopyFrom(const CDataSet& other);
  void Reset();

  HRESULT SetDoubleValues(const double* values, int count);
  HRESULT SetLongValues(const LONG* values, int count);
  HRESULT SetByteValues(const BYTE* values, int count);
  void SetEquidistant(double first, double distance, int size);
  HRESULT SetCallback(IUnknown* object, int size);
  void SetStart(int start) { m_start = start < 0 ? 0 : start; }
  int GetStart() const { return m_start; }
  int GetSize() const { return m_values.GetSize() > 0 ? m_values.GetSize() : m_size; }
  double GetFirstValue() const { return m_firstValue; }
  double GetDistance() const { return m_distance; }
  IPlotwerkDataCallback* GetCallback() const { return m_callback; }
  bool HasNoStoredValues() const { return m_values.GetSize() == 0; }
  // The stored values, null when there are none (equidistant or a callback).
  const double* StoredValues() const { return m_values.GetSize() > 0 ? m_values.GetData() : nullptr; }
  bool IsEquidistant() const { return !m_callback && m_values.GetSize() == 0; }
  void SetResolution(double resolution);
  double GetResolution() const { return m_resolution; }
  void ExtendMinMax(double minimum, double maximum);

  HRESULT GetValue(int index, double* value) const;
  HRESULT GetValues(int first, int count, double* values) const;
  HRESULT GetMaximum(double* value) const;
  HRESULT GetMinimum(double* value) const;
  HRESULT FindNearestIndex(double value, LONG* position) const;

  HRESULT GetName(CSafeString* name) const;
  HRESULT SetName(const CSafeString& name);
  const CSafeString& Name() const { return m_name; }

  int GetStyle() const { return m_style; }
  void SetStyle(int style) { m_style = style; }
  int GetLineWidth() const { return m_lineWidth; }
  void SetLineWidth(int width) { m_lineWidth = width; }
  LONG GetLineColor() const { return m_lineColor; }
  void SetLineColor(LONG colour) { m_lineColor = colour; }
  LONG GetFillColor() const { return m_fillColor; }
  void SetFillColor(LONG colour) { m_fillColor = colour; }
  BOOL GetConnect() const { return m_connect; }
  void SetConnect(BOOL connect) { m_connect = connect ? TRUE : FALSE; }
  BOOL GetSplineX() const { return m_splineX; }
  void SetSplineX(BOOL spline) { m_splineX = spline ? TRUE : FALSE; }
  BOOL GetSplineY() const { return m_splineY; }
  void SetSplineY(BOOL spline) { m_splineY = spline ? TRUE : FALSE; }

 private:
  void DropCallback();
  HRESULT CallbackFailed() const;
  template <class T>
  HRESULT StoreConverted(const T* values, int count, double lowest, double highest);

  int m_style = 1;
  int m_lineWidth = 1;
  LONG m_lineColor = 0;
  LONG m_fillColor = 0xFFFFFF;
  BOOL m_connect = TRUE;
  BOOL m_splineX = FALSE;
  BOOL m_splineY = FALSE;
  BOOL m_minMaxValid = FALSE;
  double m_firstValue = 0.0;
  double m_distance = 1.0;
  double m_minimum = 0.0;
  double m_maximum = 0.0;
  int m_size = 0;
  int m_start = 0;
  double m_resolution = 1.0;
  CDynArray<double> m_values;
  IPlotwerkDataCallback* m_callback = nullptr;
  CSafeString m_name;
};

// The positions both data sets of a pair cover: [first, end), computed in
// 64 bits; empty when end <= first.
struct PairRange {
  long long first;
  long long end;
  long long Count() const { return end > first ? end - first : 0; }
};
PairRange CommonPositions(const CDataSet& x, const CDataSet& y);
