#pragma once
// CDiagramSeries: the x or y values of one curve of a diagram and how it is
// drawn. A series is computed (value i = start + step × i), stored (a
// buffer of bytes, 32-bit integers or doubles that it owns) or sourced
// (values from a CDiagramDataSource it does not own). The window
// [m_first, m_last] is what is drawn and searched; every fill sets it to
// the whole series, users may narrow it. Series may hold one stored buffer
// of doubles together (ShareDoubleValues).
//
// Owner: the diagram it is added to. Drawing thread only.
#include <memory>
#include <vector>

#include "dataserver/topography/DiagramBand.h"
#include "dataserver/topography/DiagramDataSource.h"
#include "platform/win/gdi/WinGdi.h"

class CDiagramSeries {
 public:
  enum DataType { kBytes = 0, kIntegers = 1, kDoubles = 2 };
  // Symbols 0 to 9 (pixel, cross, plus, square, bar, star, triangle up,
  // triangle down, I, H); any other value draws none.
  enum Symbol { kPixel = 0, kCross, kPlus, kSquare, kBar, kStar, kTriangleUp, kTriangleDown, kIShape, kHShape,
                kNoSymbol };

  CDiagramSeries() = default;
  ~CDiagramSeries() { FreeData(); }
  CDiagramSeries(const CDiagramSeries&) = delete;
  CDiagramSeries& operator=(const CDiagramSeries&) = delete;

  BOOL SetComputed(double start, double step, int count);
  // Copies; "System is low on memory." (silent when asked) and FALSE when
  // memory runs out, the series then unchanged but without its old buffer.
  BOOL SetByteValues(const BYTE* values, int count, BOOL silent);
  BOOL SetIntValues(const int* values, int count, BOOL silent);
  // Reuses an owned double buffer that is large enough; else count + 100.
  BOOL SetDoubleValues(const double* values, int count, BOOL silent);
  // Takes the buffer over instead of copying it (values empty afterwards):
  // a caller that has just filled a buffer of its own spares a pass.
  void SetDoubleValues(std::unique_ptr<double[]>&& values, int count);
  // Shows the other's stored doubles without a copy: both hold the buffer
  // until the last of them lets it go, and neither fills it again in
  // place. FALSE, this series unchanged, when the other stores no doubles
  // or memory runs out.
  BOOL ShareDoubleValues(CDiagramSeries& other);
  BOOL SetDataSource(CDiagramDataSource* source, int count);

  void SetVisible(BOOL visible) { m_visible = visible ? TRUE : FALSE; }
  void SetStyle(int symbol, COLORREF colour, COLORREF fillColour, int penWidth, int penStyle, BOOL lineShown);
  void SetSimpleStyle(COLORREF colour, int penWidth = 1, int penStyle = PS_SOLID);
  void SetPlusStyle(COLORREF colour, int penWidth, BOOL lineShown);
  void SetBarStyle(COLORREF colour, COLORREF fillColour, int penWidth, BOOL lineShown);
  void SetLineScale(double scale) { m_lineScale = scale; }
  double GetLineScale() const { return m_lineScale; }

  // No bounds check: callers stay inside the window.
  double GetValue(int index) const;
  double GetMinimum() const;
  double GetMaximum() const;
  int FindNearestIndex(double x) const;
  // The first index whose value is at least x; 0 when there is none.
  int FindIndexAtOrAbove(double x) const;
  BOOL IsComputed() const { return !m_values && !m_source; }
  int GetScaledPenWidth() const;

  BOOL IsVisible() const { return m_visible; }
  BOOL OwnsData() const { return m_ownsData; }
  int GetSymbol() const { return m_symbol; }
  int GetDataType() const { return m_dataType; }
  int GetPenStyle() const { return m_penStyle; }
  int GetPenWidth() const { return m_penWidth; }
  COLORREF GetColor() const { return m_colour; }
  COLORREF GetFillColor() const { return m_fillColour; }
  BOOL IsLineShown() const { return m_lineShown; }
  int GetCount() const { return m_count; }
  int GetCapacity() const { return m_capacity; }
  double GetStart() const { return m_start; }
  double GetStep() const { return m_step; }
  CDiagramDataSource* GetDataSource() const { return m_source; }
  const void* GetData() const { return m_values; }

  // Takes the band (the caller's pointer is kept); FALSE after "System is
  // low on memory." (silent when asked) when the list cannot grow.
  BOOL AddBand(CDiagramBand* band, BOOL silent);
  void ClearBands() { m_bands.clear(); }
  // Moves the bands to the end of spare and empties the list, for a caller
  // that adds bands again soon (freed instead when spare cannot grow).
  void MoveBandsTo(std::vector<std::unique_ptr<CDiagramBand>>& spare);
  int GetBandCount() const { return static_cast<int>(m_bands.size()); }
  const CDiagramBand* GetBand(int index) const {
    return index >= 0 && index < GetBandCount() ? m_bands[static_cast<size_t>(index)].get() : nullptr;
  }
  // Becomes a copy of the other's values (its own buffer; the source is
  // shared), style, window, start, step and line scale; the bands stay.
  // FALSE, nothing copied, for a null other or when memory runs out.
  BOOL CopyFrom(const CDiagramSeries* other);

  // Set by the users directly.
  BOOL m_smooth = FALSE;
  int m_first = 0, m_last = -1;

 private:
  void FreeData();
  void SetWindow(int count) { m_count = count, m_first = 0, m_last = count - 1; }
  template <class T>
  BOOL Store(const T* values, int count, int type, BOOL silent);

  BOOL m_visible = FALSE;
  BOOL m_ownsData = FALSE;
  bool m_arrayBlock = false;  // an owned buffer taken over: new[]'s, freed with delete[]
  // Set while the owned buffer is held together with other series.
  std::shared_ptr<void> m_shared;
  int m_symbol = kNoSymbol;
  int m_dataType = kIntegers;
  int m_penStyle = PS_SOLID;
  int m_penWidth = 1;
  COLORREF m_colour = 0, m_fillColour = 0;
  BOOL m_lineShown = FALSE;
  int m_count = 0;
  int m_capacity = 0;
  double m_start = 0, m_step = 0;
  void* m_values = nullptr;
  CDiagramDataSource* m_source = nullptr;
  double m_lineScale = -1.0;
  std::vector<std::unique_ptr<CDiagramBand>> m_bands;
};
