#pragma once
// CDiagramAxis: one axis of a diagram or of the pseudo-3D renderer: a title,
// the full range and the visible (zoomed) range, the resolution (the
// smallest step worth showing, in axis units) and the labels of its values.
// The derived axes differ in how a value reads. An axis may show its values
// in one of a few units (slots, each a factor and the string ids of its unit
// text and alternate text), and is labelled at evenly spaced ticks. Owned by
// the diagram or renderer it is given to; used on the drawing thread.
#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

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
  // A new[] copy of the label of value x scale (free with delete[]); null
  // when memory runs out.
  char* FormatValueCopy(double value, double scale) const;
  // A new[] copy of the title (free with delete[]); null when memory runs out.
  char* CopyTitle() const;

  // Unit slots: the slot in use gives the display factor and unit texts.
  static constexpr int kUnitSlots = 4;
  void SetUnitFactor(int slot, double factor);
  void SetUnitTextId(int slot, UINT stringId);
  void SetAlternateUnitTextId(int slot, UINT stringId);
  void SelectUnit(int slot);
  int GetUnit() const { return m_unit; }
  UINT GetUnitTextId(int slot) const { return InSlot(slot) ? m_unitText[slot] : 0; }
  UINT GetAlternateUnitTextId(int slot) const { return InSlot(slot) ? m_alternateText[slot] : 0; }

  // Ticks: count evenly spaced values over the visible range (first and
  // last included); their values and labels.
  void SetTickCount(int count) { m_ticks = count < 0 ? 0 : count; }
  int GetTickCount() const { return m_ticks; }
  double GetTickValue(int tick) const;
  BOOL GetTickLabel(int tick, CSafeString& text) const;

  // Font sizes in points (10 at first), and the fonts for a device context
  // (scaled by its vertical resolution; the caller deletes them).
  void SetTitleFontSize(int points) { m_titlePoints = points; }
  void SetLabelFontSize(int points) { m_labelPoints = points; }
  int GetTitleFontSize() const { return m_titlePoints; }
  int GetLabelFontSize() const { return m_labelPoints; }
  HFONT CreateTitleFont(HDC dc) const;
  HFONT CreateLabelFont(HDC dc) const;

  double m_resolution = 1e-20;

 protected:
  // Displayed values are axis values times this factor (the unit slot's
  // factor when one is set).
  virtual double UnitFactor() const { return m_unitFactor[m_unit] != 0 ? m_unitFactor[m_unit] : 1.0; }
  virtual const char* UnitSuffix() const { return ""; }

 private:
  static bool InSlot(int slot) { return slot >= 0 && slot < kUnitSlots; }

  CSafeString m_title;
  double m_unitFactor[kUnitSlots] = {};
  UINT m_unitText[kUnitSlots] = {}, m_alternateText[kUnitSlots] = {};
  int m_unit = 0, m_ticks = 0, m_titlePoints = 10, m_labelPoints = 10;
  double m_minimum = 0, m_maximum = 1;
  double m_visibleMinimum = 0, m_visibleMaximum = 1;
};
