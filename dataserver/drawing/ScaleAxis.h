#pragma once
// CScaleAxis: turns a value range into a readable scale - a unit from its
// list of unit factors (its own elements, default 1.0), round ticks (1, 2 or
// 5 times a power of ten, or decades with sub-ticks), label texts, fonts and
// label sizes. Owned by its plot, one per dimension; used from the plot's
// thread. Failures are recorded in the error registry and returned.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/DynObjectArray.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/win/gdi/WinGdi.h"

// The place where the axis builds its label and title texts (a test arms it
// to fail).
inline constexpr const char* kScaleAxisTextAllocation = "scale axis texts";

class CScaleAxis : public CDynArray<double> {
 public:
  enum RangeMode { kDivideRange = 0, kTicksInside = 1, kWidenToTicks = 2 };
  // Logarithmic types after ComputeTicks; any non-zero value on input is logarithmic.
  enum LogType { kLinear = 0, kDecades = 1, kDecades125 = 2, kDecades1235 = 3, kWithinDecade = 4 };

  CScaleAxis();
  CScaleAxis(const CScaleAxis&) = delete;
  CScaleAxis& operator=(const CScaleAxis&) = delete;

  void Reset();

  HRESULT SetRequestedMinimum(double value);
  HRESULT SetRequestedMaximum(double value);
  double GetRequestedMinimum() const { return m_requestedMinimum; }
  double GetRequestedMaximum() const { return m_requestedMaximum; }
  HRESULT SetFactor(int i, double factor);
  HRESULT GetFactor(int i, double* out) const;
  int GetFactorCount() const { return GetSize() > 0 ? GetSize() : 1; }
  // list 0: first unit names, list 1: second unit names.
  HRESULT SetUnitName(int list, int i, const char* text);
  HRESULT SetUnitNameFromResource(int list, int i, UINT id);
  HRESULT GetUnitName(int i, CSafeString* out) const;
  HRESULT SetTitle(const char* text);
  HRESULT SetTitleFromResource(UINT id);
  HRESULT SetFontName(const char* text);
  HRESULT GetFontName(CSafeString* out) const;
  HRESULT SetLabelFontSize(int size);
  HRESULT SetTitleFontSize(int size);
  int GetTitleFontSize() const { return m_titleFontSize; }
  int GetLabelFontSize() const { return m_labelFontSize; }
  HRESULT SetOwnerSetting(int value);
  int GetOwnerSetting() const { return m_ownerSetting; }

  // Settings read by ComputeTicks; they take effect with the next range change.
  void SetMinimumSpan(double span) { m_minimumSpan = span; }
  void SetTargetTickCount(int count) { m_targetTickCount = count; }
  void SetWholeNumberTicks(int on) { m_wholeNumbers = on; }
  void SetRangeMode(int mode) { m_rangeMode = mode; }
  void SetLogType(int type) { m_logType = type; }
  int GetLogType() const { return m_logType; }
  int GetUnitIndex() const { return m_unitIndex; }
  int GetDecimals() const { return m_decimals; }
  int GetLabelWidth() const { return m_labelWidth; }

  double GetScaledMinimum() const { return m_scaledMinimum; }
  double GetScaledMaximum() const { return m_scaledMaximum; }
  int GetTickCount() const { return m_ticks.GetSize(); }
  double GetTickValue(int i) const;

  HRESULT ComputeTicks();

  HRESULT FormatTickLabel(CSafeString* out, double value) const;
  HRESULT FormatTickLabelAt(CSafeString* out, int i) const;
  HRESULT GetTitleWithUnit(CSafeString* out, int list) const;

  // The caller deletes the font.
  HFONT CreateLabelFont(double scale) const;
  HFONT CreateTitleFont(double scale) const;
  HRESULT MeasureTickLabel(int* cx, int* cy, int i, HDC hdc, double scale) const;
  HRESULT MeasureTitle(int* cx, int* cy, HDC hdc, double scale) const;
  static HRESULT MeasureText(int* cx, int* cy, const char* text, HFONT font, HDC hdc);

  HRESULT CopyFrom(const CScaleAxis* other);
  HRESULT TakeOver(CScaleAxis* other);

 private:
  double ScaleValue(double value, double factor, bool decades) const;
  HRESULT BuildTickLabel(CSafeString* out, double value) const;
  HFONT CreateAxisFont(int size, double scale) const;
  bool IsLogarithmic() const { return m_logType != kLinear; }

  CDynObjectArray<CSafeString> m_unitNames[2];
  CDynArray<double> m_ticks;  // scaled values; exponents on logarithmic axes
  CSafeString m_fontName;
  CSafeString m_title;
  int m_ownerSetting;
  int m_unitIndex;
  int m_keptSetting;
  int m_labelFontSize;  // negative: character height
  int m_titleFontSize;
  double m_requestedMaximum;
  double m_requestedMinimum;
  double m_scaledMinimum;
  double m_scaledMaximum;
  double m_minimumSpan;
  int m_targetTickCount;
  int m_wholeNumbers;
  int m_labelWidth;
  int m_decimals;
  int m_rangeMode;
  int m_logType;
};
