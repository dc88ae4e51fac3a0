#pragma once
// CDiagramAxis: one axis of a diagram or of the pseudo-3D renderer: a title,
// the full range and the visible (zoomed) range, the resolution (the
// smallest step worth showing, in axis units) and the labels of its values.
// The derived axes differ in how a value reads. Owned by the diagram or
// renderer it is given to; used on the drawing thread.
#include "dataserver/foundation/SafeString.h"

class CDiagramAxis {
 public:
  CDiagramAxis() = default;
  virtual ~CDiagramAxis() = default;
  CDiagramAxis(const CDiagramAxis&) = delete;
  CDiagramAxis& operator=(const CDiagramAxis&) = delete;

  // The title from the string table (4096 "x", 4097 "y", 4098 "z", ...).
  BOOL SetTitle(UINT stringId);
  BOOL SetTitle(const char* text) { return m_title.Assign(text ? text : ""); }
  const char* GetTitle() const { return m_title; }
  // A maximum below the minimum is swapped; sets the visible range too.
  void SetRange(double minimum, double maximum);
  double GetMinimum() const { return m_minimum; }
  double GetMaximum() const { return m_maximum; }
  void Zoom(double minimum, double maximum);
  // The visible range back to the full range.
  void ResetZoom();
  double GetVisibleMinimum() const { return m_visibleMinimum; }
  double GetVisibleMaximum() const { return m_visibleMaximum; }
  // The label of a value in the axis's unit.
  virtual void FormatValue(double value, CSafeString& text) const;
  // Tick i of the visible range: the first whole multiple of a round step
  // (1, 2 or 5 times a power of ten, at most ten intervals) plus i steps.
  double GetTickValue(int i) const;
  // A new text (free with StrFree) with the label of tick i; null once the
  // tick lies above the visible maximum by more than 0.0001 of the visible
  // range, which ends the caller's loop.
  char* GetTickLabel(int i) const;

  double m_resolution = 1e-20;

 protected:
  // Displayed values are axis values times this factor.
  virtual double UnitFactor() const { return 1.0; }
  virtual const char* UnitSuffix() const { return ""; }

 private:
  CSafeString m_title;
  double m_minimum = 0, m_maximum = 1;
  double m_visibleMinimum = 0, m_visibleMaximum = 1;
};
