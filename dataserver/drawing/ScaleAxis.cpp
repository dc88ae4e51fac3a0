/*
 * Turns a requested value range into a unit, readable ticks, label texts and their measured sizes.
 * Changing a limit or a factor runs ComputeTicks, which works out the ticks, the unit index, the
 * scaled limits, the decimals and the label width together; label and title building then read
 * those results. On a logarithmic axis, ticks and scaled limits are exponents of ten, and labels
 * raise them back to values. Settings such as the range mode or tick count wait for the next
 * computation, so set them before the range.
 */
#include "dataserver/drawing/ScaleAxis.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/base/AllocationFaults.h"
#include "platform/base/LastError.h"
#include "platform/com/HResult.h"
#include "platform/win/WinUser.h"

namespace {

constexpr double kHuge = 1e100;
constexpr double kTiny = 1e-100;

int IntegerDigits(double value) {
  int digits = 1;
  // The cap ends the loop for an infinite value, which dividing by 10 never reduces.
  for (double v = std::fabs(value); v >= 10 && digits < 400; v /= 10) ++digits;
  return digits;
}

// Runs an operation that builds texts: memory running out records
// E_OUTOFMEMORY, anything else unforeseen E_UNEXPECTED.
template <class Operation>
HRESULT Guarded(Operation operation) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  } catch (...) {
    return RecordError(E_UNEXPECTED);
  }
}

// Deletes the font it holds on every path.
struct FontHolder {
  HFONT font;
  ~FontHolder() {
    if (font) DeleteObject(font);
  }
};

}  // namespace

CScaleAxis::CScaleAxis() { Reset(); }

void CScaleAxis::Reset() {
  Free();
  // An axis without factors reads this default as its only factor, which is why GetFactorCount
  // reports 1 for an empty list.
  DefaultElement() = 1.0;
  m_unitNames[0].SetSize(0);
  m_unitNames[1].SetSize(0);
  m_ticks.Free();
  m_fontName.Assign("MS Sans Serif");
  m_title.Empty();
  m_ownerSetting = 0;
  m_unitIndex = 0;
  m_keptSetting = 1;
  m_labelFontSize = -10;
  m_titleFontSize = -10;
  m_requestedMaximum = 0;
  m_requestedMinimum = 0;
  m_scaledMinimum = 0;
  m_scaledMaximum = 0;
  m_minimumSpan = 0;
  m_targetTickCount = 12;
  m_wholeNumbers = 0;
  m_labelWidth = 0;
  m_decimals = 0;
  m_rangeMode = kTicksInside;
  m_logType = kLinear;
}

HRESULT CScaleAxis::SetRequestedMinimum(double value) {
  m_requestedMinimum = value;
  return ComputeTicks();
}

HRESULT CScaleAxis::SetRequestedMaximum(double value) {
  m_requestedMaximum = value;
  return ComputeTicks();
}

HRESULT CScaleAxis::SetFactor(int i, double factor) {
  if (i < 0 || factor < 1e-20) return RecordError(E_INVALIDARG);
  if (!SetAtGrow(i, factor)) return RecordOutOfMemory();
  return ComputeTicks();
}

HRESULT CScaleAxis::GetFactor(int i, double* out) const {
  if (i < 0 || (i > 0 && i >= GetSize())) return RecordError(E_INVALIDARG);
  *out = GetAt(i);
  return S_OK;
}

HRESULT CScaleAxis::SetUnitName(int list, int i, const char* text) {
  if (i < 0 || list < 0 || list > 1) return RecordError(E_INVALIDARG);
  // GetUnitName accepts an index above 0 only within the factor list, so naming a unit extends
  // that list as well.
  if (i >= GetSize() && !SetSize(i + 1)) return RecordOutOfMemory();
  CSafeString name;
  if (!name.Assign(text ? text : "") || !m_unitNames[list].SetAtGrow(i, name)) return RecordOutOfMemory();
  return S_OK;
}

HRESULT CScaleAxis::SetUnitNameFromResource(int list, int i, UINT id) {
  CSafeString text;
  text.LoadString(id);
  return SetUnitName(list, i, text);
}

HRESULT CScaleAxis::GetUnitName(int i, CSafeString* out) const {
  if (i < 0 || (i > 0 && i >= GetSize())) return RecordError(E_INVALIDARG);
  *out = m_unitNames[1].GetAt(i);
  return S_OK;
}

HRESULT CScaleAxis::SetTitle(const char* text) {
  if (!m_title.Assign(text ? text : "")) return RecordOutOfMemory();
  return S_OK;
}

HRESULT CScaleAxis::SetTitleFromResource(UINT id) {
  m_title.LoadString(id);
  return S_OK;
}

HRESULT CScaleAxis::SetFontName(const char* text) {
  if (!m_fontName.Assign(text ? text : "")) return RecordOutOfMemory();
  return S_OK;
}

HRESULT CScaleAxis::GetFontName(CSafeString* out) const {
  *out = m_fontName;
  return S_OK;
}

HRESULT CScaleAxis::SetLabelFontSize(int size) {
  m_labelFontSize = size;
  return S_OK;
}

HRESULT CScaleAxis::SetTitleFontSize(int size) {
  m_titleFontSize = size;
  return S_OK;
}

HRESULT CScaleAxis::SetOwnerSetting(int value) {
  m_ownerSetting = value;
  return S_OK;
}

double CScaleAxis::GetTickValue(int i) const {
  // An index before or after the ticks gives an extreme value on that side; on a logarithmic axis
  // its label comes out empty, since ten to that power leaves the printable range.
  if (i < 0) return -kHuge;
  if (i >= m_ticks.GetSize()) return kHuge;
  return m_ticks.GetAt(i);
}

double CScaleAxis::ScaleValue(double value, double factor, bool decades) const {
  // In exponents, multiplying by the factor is adding its logarithm: 10^3 scaled by 1000 is 3 + 3
  // = 6.
  return decades ? value + std::log10(std::max(factor, kTiny)) : value * factor;
}

HRESULT CScaleAxis::ComputeTicks() {
  m_ticks.Free();
  double span = std::max(m_minimumSpan, 1e-10);
  double lo = std::clamp(m_requestedMinimum, -kHuge, kHuge);
  double hi = std::clamp(m_requestedMaximum, -kHuge, kHuge);
  if (IsLogarithmic()) {
    lo = std::max(lo, kTiny);
    hi = std::max(hi, kTiny);
  }
  double gap = std::fabs(lo + hi) * 1e-10;
  // A reversed or nearly empty range becomes a narrow one around its middle: 5 to 5 has a gap of
  // 1e-9 and becomes 5 - 1e-9 to 5 + 1e-9. A width in proportion to the values also keeps later
  // additions of the step from vanishing in rounding.
  if (hi < lo + gap) {
    lo = (lo + hi) / 2 - gap;
    hi = lo + 2 * gap;
  }
  // Reached when both ends are 0 or cancel out, as with minimum 5 and maximum -5: the gap is then
  // 0 and gives no width.
  if (lo == hi) {
    lo = -1e-10;
    hi = 1e-10;
  }
  bool decades = false;
  if (IsLogarithmic()) {
    if (lo < kTiny) {
      hi = hi - lo + kTiny;
      lo = kTiny;
    }
    double L = std::log10(hi), l = std::log10(lo);
    // From one full decade on, lo and hi become exponents and the sub-ticks thin out as the range
    // grows: 1 to 100 spans 2 and gets 1, 2, 3, 5; 1 to 1000 spans 3 and gets 1, 2, 5; a wider
    // range gets whole decades only.
    if (L - l >= 1) {
      lo = l;
      hi = L;
      decades = true;
      m_logType = L - l > 3 ? kDecades : L - l > 2 ? kDecades125 : kDecades1235;
    } else {
      m_logType = kWithinDecade;
      double m = (L + l) / 2;
      // Within a decade lo and hi stay plain values, so the minimum span, counted in decades, is
      // turned into a difference of values around the middle.
      span = std::max(std::pow(10.0, m + span) - std::pow(10.0, m - span), 1e-20);
    }
  }
  if (std::fabs(lo - hi) < span) {
    lo = (lo + hi - span) / 2;
    hi = lo + span;
  }
  double magnitude = std::max(-lo, hi);

  // The unit that brings the magnitude to at least 1 with the smallest unit.
  int factors = GetFactorCount();
  int chosen = -1;
  for (int i = 0; i < factors; ++i) {
    double f = GetAt(i);
    if (std::fabs(ScaleValue(magnitude, f, decades)) < 1) continue;
    // With factors 1 and 1000, a magnitude of 0.05 qualifies only as 50 and takes index 1, while
    // 20 qualifies with both and takes the smaller factor.
    if (chosen < 0 || ScaleValue(1.0, f, decades) < ScaleValue(1.0, GetAt(chosen), decades)) chosen = i;
  }
  if (chosen < 0) {
    chosen = 0;
    for (int i = 1; i < factors; ++i)
      if (std::fabs(ScaleValue(1.0, GetAt(i), decades)) > std::fabs(ScaleValue(1.0, GetAt(chosen), decades)))
        chosen = i;
  }
  m_unitIndex = chosen;
  double factor = GetAt(chosen);
  m_scaledMinimum = ScaleValue(lo, factor, decades);
  m_scaledMaximum = ScaleValue(hi, factor, decades);
  int digits = IntegerDigits(ScaleValue(magnitude, factor, decades));

  int target = m_targetTickCount > 0 ? m_targetTickCount : 12;
  // c is ten times the raw step, brought into 1 to 10 while step and decimals follow. With a
  // target of 12, 0 to 50 gives 41.67, then 4.167 with step 10, halved to 5; 0 to 20 gives 1.667
  // and step 2. On a linear axis the raw step is thus rounded up to 1, 2 or 5 times a power of
  // ten.
  double c = (m_scaledMaximum - m_scaledMinimum) * 10 / target;
  double step = 1;
  int decimals = 0;
  while (c > 10) {
    c /= 10;
    step *= 10;
    --decimals;
  }
  while (c < 1) {
    c *= 10;
    step /= 10;
    ++decimals;
  }
  if (!decades) {
    if (c < 2) {
      step *= 0.2;
      ++decimals;
    } else if (c < 5) {
      step *= 0.5;
      ++decimals;
    }
  } else if (c < 5) {
    ++decimals;
  }

  double first, last;
  if (m_rangeMode == kDivideRange) {
    first = m_scaledMinimum;
    step = (m_scaledMaximum - m_scaledMinimum) / target;
    ++decimals;
    last = m_scaledMaximum;
  } else {
    // fmod keeps the sign of the minimum: with step 5, 7 leaves 2 and first is 5, while -7 leaves
    // -2 and first is -5, one step too high, hence the extra step to -10.
    double remainder = std::fmod(m_scaledMinimum, step);
    first = m_scaledMinimum - remainder;
    if (remainder < 0) first -= step;
    last = first;
    while (last < m_scaledMaximum) last += step;
    if (m_wholeNumbers && !decades) {
      step = step < 1 ? 1 : std::ceil(step);
      first = std::floor(m_scaledMinimum);
      last = std::ceil(m_scaledMaximum);
      decimals = 0;
    }
    if (m_rangeMode == kWidenToTicks) {
      m_scaledMinimum = first;
      m_scaledMaximum = last;
    } else {
      if (last > m_scaledMaximum) last -= step;
      if (first < m_scaledMinimum) first += step;
    }
  }
  m_decimals = decimals;
  m_labelWidth = decimals > 0 ? digits + decimals + 3 : digits + 2;

  auto append = [&](double value) { return m_ticks.Add(value) != 0; };
  if (!IsLogarithmic()) {
    if (m_decimals < 0) m_decimals = 0;
    // The slack of a ten-thousandth of the range keeps rounding from dropping a tick at the upper
    // limit; each tick is computed from its index so that errors do not add up.
    double limit = m_scaledMaximum + (m_scaledMaximum - m_scaledMinimum) * 0.0001;
    for (int i = 0; first + i * step <= limit; ++i)
      if (!append(first + i * step)) return RecordOutOfMemory();
  } else if (m_logType == kWithinDecade) {
    first = std::max(first, 1e-50);
    for (int i = 0; first + i * step <= last + 1e-20; ++i)
      if (!append(std::log10(first + i * step) + 1e-50)) return RecordOutOfMemory();
    // The limits become exponents only now, after step and ticks were worked out in plain values,
    // so that they match the stored ticks.
    m_scaledMinimum = m_scaledMinimum < 1e-50 ? 0 : std::log10(m_scaledMinimum);
    m_scaledMaximum = m_scaledMaximum < 1e-50 ? 0 : std::log10(m_scaledMaximum);
  } else {
    // Whole decades from the first one inside the range, lower decades included.
    step = std::max(step, 1.0);
    // The small tolerance keeps a first exponent of 2.0000000001 from being raised to 3.
    first = std::ceil(first - 1e-9);
    double limit = m_scaledMaximum + 1e-20;
    for (int k = 0; first + k * step <= limit; ++k) {
      double e = first + k * step;
      if (!append(e)) return RecordOutOfMemory();
      double subTicks[3];
      int subCount = 0;
      if (m_logType != kDecades) subTicks[subCount++] = std::log10(2.0);
      if (m_logType == kDecades1235) subTicks[subCount++] = std::log10(3.0);
      if (m_logType != kDecades) subTicks[subCount++] = std::log10(5.0);
      for (int s = 0; s < subCount; ++s) {
        // The sub-ticks ascend, so after the first one past the limit nothing further can fit.
        if (e + subTicks[s] > limit) return S_OK;
        if (!append(e + subTicks[s])) return RecordOutOfMemory();
      }
    }
  }
  return S_OK;
}

HRESULT CScaleAxis::FormatTickLabel(CSafeString* out, double value) const {
  return Guarded([&] { return BuildTickLabel(out, value); });
}

HRESULT CScaleAxis::BuildTickLabel(CSafeString* out, double value) const {
  yrel::platform::CheckAllocation(kScaleAxisTextAllocation);
  if (!IsLogarithmic()) {
    if (!out->Format("%*.*lf", m_labelWidth, m_decimals, value)) return RecordOutOfMemory();
  } else {
    double x = std::pow(10.0, value);
    if (x < kTiny || x > kHuge) {
      out->Empty();
      return S_OK;
    }
    bool plain = x >= 1e-5 && x <= 1e5;
    int precision;
    // On a decade axis each decade up needs one decimal less: with m_decimals 1, the value 1
    // prints as 1.0, 10 as 10, and 100 gets precision -1.
    if (plain)
      precision = m_logType == kWithinDecade ? m_decimals : static_cast<int>(std::floor(m_decimals - value + 0.0001));
    else
      precision = m_logType == kWithinDecade ? static_cast<int>(std::floor(value + m_decimals + 0.0001)) : m_decimals;
    // A negative precision rounds to tens, hundreds and so on, which a printf format cannot do: -1
    // turns 248 into trunc(24.8 + 0.5) * 10 = 250.
    if (precision < 0) {
      double unit = std::pow(10.0, -precision);
      x = std::trunc(x / unit + 0.5) * unit;
      precision = 0;
    }
    if (!(plain ? out->Format("%*.*lf", 20, precision, x) : out->Format("%*.*le", 120, precision, x)))
      return RecordOutOfMemory();
  }
  out->TrimLeft();
  out->TrimRight();
  return S_OK;
}

HRESULT CScaleAxis::FormatTickLabelAt(CSafeString* out, int i) const { return FormatTickLabel(out, GetTickValue(i)); }

HRESULT CScaleAxis::GetTitleWithUnit(CSafeString* out, int list) const {
  return Guarded([&]() -> HRESULT {
    yrel::platform::CheckAllocation(kScaleAxisTextAllocation);
    if (!out->Assign(static_cast<const char*>(m_title))) return RecordOutOfMemory();
    if (!m_title.IsEmpty() && !out->Append(" ")) return RecordOutOfMemory();
    const CSafeString& unit = m_unitNames[list == 0 ? 0 : 1].GetAt(m_unitIndex);
    if (!unit.IsEmpty() && (!out->Append("(") || !out->Append(unit) || !out->Append(")"))) return RecordOutOfMemory();
    return S_OK;
  });
}

HFONT CScaleAxis::CreateAxisFont(int size, double scale) const {
  int height = static_cast<int>(size * scale);
  // A small scale would truncate the height to 0, which makes CreateFontA choose a default size:
  // -10 at 0.05 becomes -1 instead. The sign is kept because it selects character or cell height.
  if (size > 0) height = std::max(height, 1);
  if (size < 0) height = std::min(height, -1);
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                     CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, m_fontName);
}

HFONT CScaleAxis::CreateLabelFont(double scale) const { return CreateAxisFont(m_labelFontSize, scale); }
HFONT CScaleAxis::CreateTitleFont(double scale) const { return CreateAxisFont(m_titleFontSize, scale); }

HRESULT CScaleAxis::MeasureTickLabel(int* cx, int* cy, int i, HDC hdc, double scale) const {
  return Guarded([&]() -> HRESULT {
    FontHolder font{CreateLabelFont(scale)};
    if (!font.font) return RecordOsError(E_FAIL);
    CSafeString text;
    HRESULT hr = FormatTickLabelAt(&text, i);
    if (FAILED(hr)) return hr;
    return MeasureText(cx, cy, text, font.font, hdc);
  });
}

HRESULT CScaleAxis::MeasureTitle(int* cx, int* cy, HDC hdc, double scale) const {
  return Guarded([&]() -> HRESULT {
    FontHolder font{CreateTitleFont(scale)};
    if (!font.font) return RecordOsError(E_FAIL);
    CSafeString text;
    HRESULT hr = GetTitleWithUnit(&text, 1);
    if (FAILED(hr)) return hr;
    return MeasureText(cx, cy, text, font.font, hdc);
  });
}

HRESULT CScaleAxis::MeasureText(int* cx, int* cy, const char* text, HFONT font, HDC hdc) {
  *cx = 0;
  *cy = 0;
  if (!text || !*text) return S_OK;
  HDC screen = nullptr;
  HDC measured = hdc;
  HGDIOBJ metafileFont = nullptr;
  if (!hdc || GetObjectType(hdc) == OBJ_ENHMETADC) {
    screen = GetDC(nullptr);
    if (!screen) return RecordOsError(HRESULT_FROM_WIN32(GetLastError()));
    // With no font given, selecting a stock font serves to get the handle of the current one,
    // which is put back after measuring.
    if (hdc && !font) {
      // The metafile's current font, handed to the screen context.
      metafileFont = SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
      font = static_cast<HFONT>(metafileFont);
    }
    measured = screen;
  }
  HGDIOBJ previous = font ? SelectObject(measured, font) : nullptr;
  SIZE size{0, 0};
  BOOL ok = GetTextExtentPoint32A(measured, text, static_cast<int>(std::char_traits<char>::length(text)), &size);
  // Saved at once, because the clean-up calls below may change the last error; it is restored
  // before RecordOsError runs.
  DWORD error = ok ? 0 : GetLastError();
  if (previous) SelectObject(measured, previous);
  if (metafileFont) SelectObject(hdc, metafileFont);
  if (screen) ReleaseDC(nullptr, screen);
  if (!ok) {
    SetLastError(error);
    return RecordOsError(HRESULT_FROM_WIN32(error));
  }
  *cx = size.cx;
  *cy = size.cy;
  return S_OK;
}

HRESULT CScaleAxis::CopyFrom(const CScaleAxis* other) {
  if (!other) {
    Reset();
    return S_OK;
  }
  if (other == this) return S_OK;
  // The base call is qualified because this class's CopyFrom hides it. Ticks and results are
  // copied rather than computed again, so changed settings not yet applied stay pending in the
  // copy.
  if (!CDynArray<double>::CopyFrom(*other) || !m_ticks.CopyFrom(other->m_ticks)) return RecordOutOfMemory();
  DefaultElement() = other->DefaultElement();
  for (int list = 0; list < 2; ++list) {
    const auto& names = other->m_unitNames[list];
    if (!m_unitNames[list].SetSize(names.GetSize())) return RecordOutOfMemory();
    for (int i = 0; i < names.GetSize(); ++i) m_unitNames[list].GetAt(i) = names.GetAt(i);
  }
  m_fontName = other->m_fontName;
  m_title = other->m_title;
  m_ownerSetting = other->m_ownerSetting;
  m_unitIndex = other->m_unitIndex;
  m_keptSetting = other->m_keptSetting;
  m_labelFontSize = other->m_labelFontSize;
  m_titleFontSize = other->m_titleFontSize;
  m_requestedMaximum = other->m_requestedMaximum;
  m_requestedMinimum = other->m_requestedMinimum;
  m_scaledMinimum = other->m_scaledMinimum;
  m_scaledMaximum = other->m_scaledMaximum;
  m_minimumSpan = other->m_minimumSpan;
  m_targetTickCount = other->m_targetTickCount;
  m_wholeNumbers = other->m_wholeNumbers;
  m_labelWidth = other->m_labelWidth;
  m_decimals = other->m_decimals;
  m_rangeMode = other->m_rangeMode;
  m_logType = other->m_logType;
  return S_OK;
}

HRESULT CScaleAxis::TakeOver(CScaleAxis* other) {
  HRESULT hr = CopyFrom(other);
  // The source is emptied only after a successful copy; a null source resets this axis, and taking
  // over itself changes nothing.
  if (SUCCEEDED(hr) && other && other != this) other->Reset();
  return hr;
}
