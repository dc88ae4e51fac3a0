#pragma once
// CDiagramAxis: one axis of a diagram or of the pseudo-3D surface: the full
// data range and the visible (zoomed) part of it, up to ten display units of
// which it picks one for the visible range, rounded ticks on a linear or a
// base-10 logarithmic scale, their labels (cached), the caption (title and
// unit) and the fonts the drawing uses. It draws nothing itself.
//
// Ranges are data values (seconds, metres, ...); the scale ends, ticks and
// labels are display units: the data value times the chosen unit's factor,
// or on a logarithmic axis the base-10 logarithm of that product.
//
// Owner: created by a view, configured, then handed to the diagram or
// renderer that owns it and deletes it. Drawing thread only.
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "platform/win/gdi/WinGdi.h"

class CParameterArchive;

class CDiagramAxis {
 public:
  static constexpr int kUnitSlots = 10;
  static constexpr int kMaxLogTicks = 50;

  CDiagramAxis();
  virtual ~CDiagramAxis();
  CDiagramAxis(const CDiagramAxis&) = delete;
  CDiagramAxis& operator=(const CDiagramAxis&) = delete;

  // ---- configuration ----
  // The title from the module's string table.
  BOOL SetTitle(UINT stringId);
  BOOL SetTitleText(const char* text);
  const char* GetTitle() const { return m_title; }
  // Slots outside 0..9 are ignored. A factor of magnitude 1e-20 or more is
  // stored and enables the slot; a smaller one only disables it.
  void SetUnitFactor(int slot, double factor);
  // String ids of a slot's long and short unit text (0: none).
  void SetUnitTextId(int slot, int id);
  void SetAlternateUnitTextId(int slot, int id);
  BOOL SetScreenFaceName(const char* text) { return m_screenFace.Assign(text ? text : ""); }
  // The full range (spread around its middle when it is too narrow); the
  // visible range follows, then UpdateTicks.
  void SetRange(double minimum, double maximum);
  // The number of intervals aimed at; shows the full range.
  void SetTickCount(int count);
  void ShowFullRange();
  // Clears extend-to-ticks and fixed division, shows the full range.
  void ResetZoom();
  // Scale ends moved out to the outer ticks.
  void ShowFullRangeExtended();
  // The visible range cut into exactly tick-count steps.
  void ShowFullRangeFixedDivision();
  // Recomputes unit slot, scale, ticks and decimals from the visible range
  // and the flags; users call it after assigning the visible range.
  void UpdateTicks();
  // Every setting but the text caches; FALSE when a text cannot be copied.
  BOOL CopyFrom(const CDiagramAxis& other);
  // The settings as binary items; a failed read leaves the axis unchanged.
  BOOL Serialize(CParameterArchive& archive);
  void SetFontScale(double scale) { m_fontScale = scale; }
  double GetFontScale() const { return m_fontScale; }
  void SetIntegerTicks(BOOL on) { m_integerTicks = on ? TRUE : FALSE; }

  // ---- what the diagram reads ----
  // Data units; on a logarithmic axis at least 1e-100.
  double GetVisibleMinimum() const;
  double GetVisibleMaximum() const;
  double GetFullMinimum() const { return m_fullMinimum; }
  double GetFullMaximum() const { return m_fullMaximum; }
  // Logarithmic: value + log10(max(factor, 1e-100)) (value is a logarithm);
  // otherwise value × factor.
  static double ToDisplayUnits(double value, double factor, BOOL logarithmic);
  BOOL HasTick(int index) const;
  // Display units; a logarithmic axis's listed positions (-1e100 before
  // them, 1e100 after them).
  double GetTickValue(int index) const;
  // A new heap text (StrFree) or null past the last tick.
  char* GetTickLabel(int index);
  // A new heap text of a value in display units, or null.
  char* FormatTickLabel(double value) const;
  // The largest label width and height in the context's font; *slots (when
  // given) the labels needed if every gap between ticks were the smallest.
  void MeasureTickLabels(HDC dc, int* width, int* height, double* slots);
  // (0, 0) for a null context or a missing label.
  void MeasureTickLabel(HDC dc, int index, int* width, int* height);
  // "title (unit)": a new heap text, or null when a step fails.
  char* GetCaption();
  // The column head of the tables: "title \n(short unit)".
  char* GetStackedCaption() const;
  // The title, a blank behind a non-empty title and, when the current slot
  // has a unit (the short one when alternate), a line feed and the unit in
  // brackets: a new heap text (StrFree), or null when a step fails.
  char* GetTitleText(BOOL alternate) const;
  // A value in display units in the axis's number format (its decimals),
  // without surrounding blanks: into the buffer (FALSE when it does not
  // fit, the buffer then terminated), or as a new heap text (null on failure).
  BOOL FormatValueInto(char* buffer, int size, double value) const;
  char* FormatValue(double value) const;
  // The current slot's unit text (the short one when alternate), or null.
  char* LoadUnitText(BOOL alternate) const;
  // The caller selects and deletes the fonts; null on failure.
  HFONT CreateLabelFont() const;
  HFONT CreateTitleFont() const;

  double GetScaleMinimum() const { return m_scaleMinimum; }
  double GetScaleMaximum() const { return m_scaleMaximum; }
  double GetFirstTick() const { return m_firstTick; }
  double GetLastTick() const { return m_lastTick; }
  double GetTickStep() const { return m_tickStep; }
  double GetCurrentFactor() const { return m_currentFactor; }
  int GetCurrentSlot() const { return m_currentSlot; }
  int GetTickCount() const { return m_tickCount; }
  DWORD GetUnitMask() const { return m_unitMask; }
  double GetUnitFactor(int slot) const { return slot >= 0 && slot < kUnitSlots ? m_unitFactors[slot] : 0.0; }
  int GetUnitTextId(int slot) const { return slot >= 0 && slot < kUnitSlots ? m_unitTextIds[slot] : 0; }
  int GetLogTickMode() const { return m_logTickMode; }
  int GetLogTickCount() const { return m_logTickCount; }
  BOOL IsExtendedToTicks() const { return m_extendToTicks; }
  BOOL IsFixedDivision() const { return m_fixedDivision; }
  const char* GetScreenFaceName() const { return m_screenFace; }

  // Assigned directly by the users; take effect with the next UpdateTicks.
  double m_visibleMaximum = 1.0, m_visibleMinimum = 0.0;
  int m_labelWidth = 1;
  int m_labelDecimals = 0;
  int m_labelFontSize = 10, m_titleFontSize = 10;
  double m_resolution = 1e-20;  // the smallest visible span, data units
  BOOL m_shown = TRUE;
  BOOL m_logarithmic = FALSE;
  // The pen of the axis line and ticks where the diagram draws with its
  // axes' own pens: colour, width (pixels) and width scale (below 0:
  // unscaled; the diagram's line scale sets it).
  COLORREF m_penColour = 0;
  int m_penWidth = 1;
  double m_penWidthScale = -1.0;
  // The degenerate-range tests exact: SetRange widens only equal ends and
  // UpdateTicks only a minimum not below the maximum (besides the
  // resolution), instead of their 1e-20 margins.
  BOOL m_exactRangeTests = FALSE;

  // Stores the flag and updates the ticks at once.
  void SetLogarithmic(BOOL logarithmic);
  // A new solid pen of the axis's colour and scaled width (at least 1);
  // the caller deletes it. Null when none can be made.
  HPEN CreateAxisPen() const;

 protected:
  // The subclasses' unit slot: factor, long and short text ids.
  void SetUnit(int slot, double factor, int textId, int alternateTextId);

 private:
  void ClearTextCaches();
  BOOL SerializeItems(CParameterArchive& archive);

  DWORD m_unitMask = 1;
  double m_unitFactors[kUnitSlots];
  int m_unitTextIds[kUnitSlots] = {};
  int m_alternateUnitTextIds[kUnitSlots] = {};
  double m_fullMaximum = 1.0, m_fullMinimum = 0.0;
  int m_currentSlot = 0;
  int m_tickCount = 12;
  double m_currentFactor = 1.0;
  double m_scaleMinimum = 0.0, m_scaleMaximum = 1.0;
  double m_firstTick = 0.0, m_lastTick = 1.0, m_tickStep = 1.0;
  BOOL m_integerTicks = FALSE;
  BOOL m_extendToTicks = FALSE;
  BOOL m_fixedDivision = FALSE;
  CSafeString m_screenFace, m_scaledFace, m_title;
  double m_fontScale = -1.0;
  std::vector<char*> m_labelCache;
  char* m_caption = nullptr;
  double m_logTicks[kMaxLogTicks] = {};
  int m_logTickCount = 0;
  int m_logTickMode = 0;
};
