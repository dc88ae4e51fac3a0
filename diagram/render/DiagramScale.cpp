/*
 * Turns a data or view range into an axis: limits, display unit, tick positions and label
 * decimals. Most setters store one input and run Recompute, which rebuilds all of these results;
 * the formatting and measuring methods then read them. The tick limit, the auto scale mode and
 * unit names are stored without a recompute, so they affect the ticks at the next one. Inside
 * Recompute the work is done in display units, or in their base 10 logarithms for ranges of a
 * decade or more, and is converted back to data units before storing.
 */
#include "diagram/render/DiagramScale.h"

#include <algorithm>
#include <cmath>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/render/DrawContext.h"

namespace {

// Bound for the magnitude of range limits, and the answer of GetTick outside the list.
constexpr double kHuge = 1e100;

// True for the modes in which Recompute works on exponents. Mode 5, a logarithmic axis shorter
// than one decade, places its ticks at even steps of the value itself and so counts as false here.
bool DecadesMode(int logMode) { return logMode >= 1 && logMode <= 4; }

// Rounds v to a multiple of 10^-p for a negative precision p (then 0).
void RoundForPrecision(double* v, int* p) {
  // Example: 12345 with precision -2 gives q = 100 and becomes 12300, to be printed without
  // decimals.
  if (*p >= 0) return;
  double q = std::pow(10.0, -*p);
  *v = static_cast<double>(static_cast<int32_t>(*v / q + 0.5)) * q;
  *p = 0;
}

}  // namespace

CDiagramScale::CDiagramScale() { Reset(); }

// Does not recompute: after a reset the range is 0 to 0 until a setter runs Recompute.
void CDiagramScale::Reset() {
  m_unitFactors.Free();
  m_unitFactors.DefaultElement() = 1.0;
  m_unitNames.SetSize(0);
  m_ticks.Free();
  m_fontKind = 0;
  m_axisName.Empty();
  m_axisColour = 0;
  m_unitIndex = 0;
  m_lineWidth = 1;
  m_axisNameTextSize = 16;
  m_tickTextSize = 16;
  m_dataMaximum = m_dataMinimum = 0.0;
  m_start = m_end = 0.0;
  m_viewStart = m_viewEnd = 0.0;
  m_minimumResolution = 1e-10;
  m_resolution = 0.0;
  m_maximumTicks = 12;
  m_integerScaling = false;
  m_decimals = 0;
  m_autoScaleMode = 2;
  m_logarithmic = 0;
}

// Takes over the computed range, ticks and decimals together with the inputs, so no recompute is
// needed. When it returns false, the lists may already have changed while the plain fields still
// hold their old values.
bool CDiagramScale::CopyFrom(const CDiagramScale* other) {
  if (!other) {
    Reset();
    return true;
  }
  if (other == this) return true;
  if (!m_unitFactors.CopyFrom(other->m_unitFactors) || !m_ticks.CopyFrom(other->m_ticks)) return false;
  if (!m_unitNames.SetSize(other->m_unitNames.GetSize())) return false;
  for (int i = 0; i < other->m_unitNames.GetSize(); ++i) m_unitNames.GetAt(i) = other->m_unitNames.GetAt(i);
  m_unitFactors.DefaultElement() = 1.0;
  m_fontKind = other->m_fontKind;
  m_axisName = other->m_axisName;
  m_axisColour = other->m_axisColour;
  m_unitIndex = other->m_unitIndex;
  m_lineWidth = other->m_lineWidth;
  m_axisNameTextSize = other->m_axisNameTextSize;
  m_tickTextSize = other->m_tickTextSize;
  m_dataMaximum = other->m_dataMaximum;
  m_dataMinimum = other->m_dataMinimum;
  m_start = other->m_start;
  m_end = other->m_end;
  m_viewStart = other->m_viewStart;
  m_viewEnd = other->m_viewEnd;
  m_minimumResolution = other->m_minimumResolution;
  m_resolution = other->m_resolution;
  m_maximumTicks = other->m_maximumTicks;
  m_integerScaling = other->m_integerScaling;
  m_decimals = other->m_decimals;
  m_autoScaleMode = other->m_autoScaleMode;
  m_logarithmic = other->m_logarithmic;
  return true;
}

// A new data limit also sets the view back to the full data range, so an earlier view start or end
// is lost.
HRESULT CDiagramScale::SetDataMinimum(double x) {
  m_dataMinimum = x;
  m_viewStart = x;
  m_viewEnd = m_dataMaximum;
  return Recompute(true);
}

HRESULT CDiagramScale::SetDataMaximum(double x) {
  m_dataMaximum = x;
  m_viewStart = m_dataMinimum;
  m_viewEnd = x;
  return Recompute(true);
}

// Computes from the view limits, which leaves the data limits as they are; the axis is then not
// widened to round values, even in mode 2.
HRESULT CDiagramScale::SetViewStart(double x) {
  m_viewStart = x;
  return Recompute(false);
}

HRESULT CDiagramScale::SetViewEnd(double x) {
  m_viewEnd = x;
  return Recompute(false);
}

// The 1 is just a request: Recompute replaces it by the mode 1 to 5 that suits the range, and each
// later recompute reads any non-zero value as logarithmic.
HRESULT CDiagramScale::SetLogarithmic(bool logarithmic) {
  m_logarithmic = logarithmic ? 1 : 0;
  return Recompute(true);
}

HRESULT CDiagramScale::SetIntegerScaling(bool integer) {
  m_integerScaling = integer;
  return Recompute(true);
}

HRESULT CDiagramScale::SetMaximumNumberTicks(int count) {
  if (count < 1 || count > 1000) return RecordError(E_INVALIDARG);
  m_maximumTicks = count;
  return S_OK;
}

// Mode 0 splits the exact range into equal steps, 1 puts round ticks inside the range, 2 also
// widens a data range to round limits. The present ticks stay until the next recompute.
HRESULT CDiagramScale::SetAutoScaleMode(int mode) {
  if (mode < 0 || mode > 2) return RecordError(E_INVALIDARG);
  m_autoScaleMode = mode;
  return S_OK;
}

// The value is stored in any case, but differences up to the tiny tolerance do not cause a
// recompute.
HRESULT CDiagramScale::SetResolution(double resolution) {
  bool changed = std::fabs(resolution - m_resolution) > m_minimumResolution * 1e-10;
  m_resolution = resolution;
  return changed ? Recompute(true) : S_OK;
}

HRESULT CDiagramScale::SetUnitFactor(int index, double factor) {
  // Recompute divides by the factor to get back to data units, so zero, negative and extremely
  // small factors are refused.
  if (index < 0 || factor < 1e-20) return RecordError(E_INVALIDARG);
  if (!m_unitFactors.SetAtGrow(index, factor)) return RecordOutOfMemory();
  return Recompute(true);
}

HRESULT CDiagramScale::GetUnitFactor(int index, double* factor) const {
  // Index 0 is accepted even with an empty list, because a scale counts as having at least one
  // unit.
  if (index < 0 || (index > 0 && index >= m_unitFactors.GetSize())) return RecordError(E_INVALIDARG);
  *factor = m_unitFactors.GetAt(index);
  return S_OK;
}

HRESULT CDiagramScale::SetUnitName(int index, const char* name) {
  if (index < 0) return RecordError(E_INVALIDARG);
  // The factor list determines the unit count, so it is grown to include a unit that has just a
  // name so far.
  if (m_unitFactors.GetSize() < index + 1 && !m_unitFactors.SetSize(index + 1)) return RecordOutOfMemory();
  CSafeString text;
  // A failed Assign counts as out of memory only for a non-empty name; a null or empty name stores
  // an empty text.
  if (name && !text.Assign(name) && *name) return RecordOutOfMemory();
  if (!m_unitNames.SetAtGrow(index, text)) return RecordOutOfMemory();
  return S_OK;
}

HRESULT CDiagramScale::GetUnitName(int index, CSafeString* name) const {
  if (index < 0 || (index > 0 && index >= m_unitFactors.GetSize())) return RecordError(E_INVALIDARG);
  *name = m_unitNames.GetAt(index);
  return S_OK;
}

int CDiagramScale::GetUnitCount() const { return std::max(1, m_unitFactors.GetSize()); }

const char* CDiagramScale::GetSelectedUnitName() const { return m_unitNames.GetAt(m_unitIndex); }

double CDiagramScale::GetSelectedUnitFactor() const { return m_unitFactors.GetAt(m_unitIndex); }

HRESULT CDiagramScale::SetAxisName(const char* name) {
  if (!name || !*name) {
    m_axisName.Empty();
    return S_OK;
  }
  return m_axisName.Assign(name) ? S_OK : RecordOutOfMemory();
}

// Name "Time" with unit "s" gives "Time (s)". Without a unit the space after the name remains and
// is measured with the title.
HRESULT CDiagramScale::GetAxisTitle(CSafeString* title) const {
  const char* unit = GetSelectedUnitName();
  title->Empty();
  bool ok = true;
  if (!m_axisName.IsEmpty()) ok = title->Append(m_axisName) && title->Append(" ");
  if (ok && unit && *unit) ok = title->Append("(") && title->Append(unit) && title->Append(")");
  return ok ? S_OK : RecordOutOfMemory();
}

double CDiagramScale::GetTick(int index) const {
  if (index < 0) return -kHuge;
  if (index >= m_ticks.GetSize()) return kHuge;
  return m_ticks.GetAt(index);
}

// In the decade modes v is an exponent, so the factor is added as a logarithm: 3 (for 1000) with
// factor 0.001 gives 0 (for 1). It reads m_logarithmic, which must therefore be up to date before
// the call.
double CDiagramScale::Apply(double v, double factor) const {
  if (DecadesMode(m_logarithmic)) return v + std::log10(std::max(factor, 1e-100));
  return v * factor;
}

int CDiagramScale::ChooseUnit(double m) const {
  const int units = GetUnitCount();
  int chosen = -1;
  for (int i = 0; i < units; ++i) {
    double f = m_unitFactors.GetAt(i);
    if (std::fabs(Apply(m, f)) < 1) continue;
    if (chosen < 0 || Apply(1, f) < Apply(1, m_unitFactors.GetAt(chosen))) chosen = i;
  }
  if (chosen >= 0) return chosen;
  chosen = 0;
  for (int i = 1; i < units; ++i)
    if (std::fabs(Apply(1, m_unitFactors.GetAt(i))) > std::fabs(Apply(1, m_unitFactors.GetAt(chosen)))) chosen = i;
  return chosen;
}

// Normalises the limits, picks the logarithmic mode and the unit, derives step and decimals, then
// stores ticks and range. The old ticks are freed first, so a failure leaves an empty or partial
// list, not the previous one.
HRESULT CDiagramScale::Recompute(bool fromData) {
  m_ticks.Free();
  if (m_maximumTicks < 1) return RecordError(E_INVALIDARG);
  double spanMin = std::max(m_resolution, m_minimumResolution);
  double lo = fromData ? m_dataMinimum : m_viewStart;
  double hi = fromData ? m_dataMaximum : m_viewEnd;
  lo = std::clamp(lo, -kHuge, kHuge);
  hi = std::clamp(hi, -kHuge, kHuge);
  const bool logarithmic = m_logarithmic != 0;
  if (logarithmic) {
    lo = std::max(lo, 1e-100);
    hi = std::max(hi, 1e-100);
  }
  double s = std::fabs(lo + hi);
  // Reversed or practically equal limits become a tiny range around their middle: 5 and 5, like 8
  // and 2, give 5 plus and minus 1e-9.
  if (lo + 1e-10 * s > hi) {
    lo = (lo + hi) / 2 - 1e-10 * s;
    hi = lo + 2e-10 * s;
  }
  // Two zero limits have s = 0 and pass the test above unchanged, so they are spread here.
  if (lo == hi) lo = -1e-10, hi = 1e-10;
  int logMode = 0;
  if (logarithmic) {
    // The widening above can push lo below the floor again; the range is shifted up so that the
    // logarithms stay defined.
    if (lo < 1e-100) {
      hi = hi - lo + 1e-100;
      lo = 1e-100;
    }
    double d = std::log10(hi) - std::log10(lo);
    if (d < 1) {
      logMode = 5;
      double g = (std::log10(hi) + std::log10(lo)) / 2;
      // Below one decade the ticks are placed by value, so the minimum span, read as a distance in
      // decades around the geometric middle g, is converted into a difference of values.
      spanMin = std::max(std::pow(10.0, g + spanMin) - std::pow(10.0, g - spanMin), 1e-20);
    } else {
      lo = std::log10(lo);
      hi = std::log10(hi);
      int n = m_maximumTicks - 1;
      // The mode is also the number of ticks per decade, chosen to use up the tick limit. With 12
      // ticks, n = 11; for 3 decades 6 and 9 do not exceed 11 but 12 does, so mode 3 is taken.
      logMode = 2 * d > n ? 1 : 3 * d > n ? 2 : 4 * d > n ? 3 : 4;
    }
  }
  // Must be set before ChooseUnit and Apply, which read the mode from the member.
  m_logarithmic = logMode;
  if (std::fabs(hi - lo) < spanMin) {
    lo = (hi + lo - spanMin) / 2;
    hi = lo + spanMin;
  }
  m_unitIndex = ChooseUnit(std::max(hi, -lo));
  const double f = m_unitFactors.GetAt(m_unitIndex);
  double L = Apply(lo, f), H = Apply(hi, f);
  const int N = m_maximumTicks;
  int decimals = 0;
  // Splits the raw step into a power of ten and a k from 1 to 10. For a span of 100 and N = 12, k
  // = 83.3 becomes 8.33 with step 10. Below, a k under 2 or 5 refines the step to a fifth or a
  // half: a span of 50 gives k = 4.17 and step 5. The span thus covers no more than N steps. The
  // decades branch keeps the power of ten.
  double step = 1, k = 10 * (H - L) / N;
  while (k > 10) step *= 10, --decimals, k *= 0.1;
  while (k < 1) step *= 0.1, ++decimals, k *= 10;
  const bool decades = DecadesMode(logMode);
  if (!decades) {
    if (k < 2) step *= 0.2, ++decimals;
    else if (k < 5) step *= 0.5, ++decimals;
  } else if (k < 5) {
    ++decimals;
  }
  double t, e;
  if (m_autoScaleMode == 0) {
    ++decimals;
    t = L;
    step = (H - L) / N;
    e = H;
  } else {
    t = L - std::fmod(L, step);
    // fmod keeps the sign of its first argument, so a negative L first lands above itself: -7 with
    // step 5 gives -5, corrected to -10.
    if (t > L) t -= step;
    e = t;
    // Multiplying by i instead of adding step repeatedly avoids a growing rounding error.
    for (int i = 1; e < H; ++i) e = t + i * step;
    if (m_integerScaling && !decades) {
      step = step < 1 ? 1 : std::ceil(step);
      t = std::floor(L);
      e = std::ceil(H);
      decimals = 0;
    }
    // For data from 3 to 97 and step 10, t is 0 and e is 100. Mode 2 makes these the axis limits;
    // otherwise the axis stays 3 to 97 and the outer ticks move inside, to 10 and 90.
    if (m_autoScaleMode == 2 && fromData) {
      L = t;
      H = e;
    } else {
      if (e > H) e -= step;
      if (t < L) t += step;
    }
  }
  m_decimals = decimals;
  auto store = [&](double value) { return m_ticks.Add(value) != 0; };
  if (!logarithmic) {
    if (m_decimals < 0) m_decimals = 0;
    for (int i = 0;; ++i) {
      double x = t + i * step;
      // The tolerance keeps a last tick that rounding has put slightly above H.
      if (x > H + 0.0001 * (H - L)) break;
      if (!store(x / f)) return RecordOutOfMemory();
    }
    m_start = L / f;
    m_end = H / f;
  } else if (logMode == 5) {
    // Ticks and limits must stay positive on a logarithmic axis, even where the rounded start is 0
    // or less.
    t = std::max(t, 1e-50);
    for (int i = 0;; ++i) {
      double x = t + i * step;
      if (x > e + 1e-20) break;
      if (!store((x + 1e-50) / f)) return RecordOutOfMemory();
    }
    L = std::max(L, 1e-50);
    H = std::max(H, 1e-50);
    m_start = L / f;
    m_end = H / f;
  } else {
    t = std::max(t, -50.0);
    // In these modes the step counts decades, and less than one would break the pattern of
    // subdivisions below.
    step = std::max(step, 1.0);
    // Indexed by mode: the extra ticks in each decade besides the power of ten itself, with 0
    // ending a row. Mode 3 gives 1, 2, 5, 10, 20, 50 and so on.
    static const double kMultipliers[5][3] = {{0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {2, 5, 0}, {2, 3, 5}};
    bool ended = false;
    for (int i = 0; !ended; ++i) {
      double x = t + i * step;
      if (x > H + 1e-20) break;
      if (!store(std::pow(10.0, x) / f)) return RecordOutOfMemory();
      for (double multiplier : kMultipliers[logMode]) {
        if (multiplier == 0) break;
        double y = x + std::log10(multiplier) + 1e-20;
        // The multipliers ascend, so the first one beyond H ends the outer loop too.
        if (y > H + 1e-20) {
          ended = true;
          break;
        }
        if (!store(std::pow(10.0, y) / f)) return RecordOutOfMemory();
      }
    }
    m_start = std::pow(10.0, L) / f;
    m_end = std::pow(10.0, H) / f;
  }
  return S_OK;
}

HRESULT CDiagramScale::FormatValue(double x, CSafeString* text) const {
  const double f = m_unitFactors.GetAt(m_unitIndex);
  double v = x * f;
  bool ok = true;
  if (!m_logarithmic) {
    ok = text->Format("%*.*lf", 1, std::max(m_decimals, 0), v);
  } else if (v < 1e-100 || v > 1e100) {
    text->Empty();
  } else {
    double l = std::log10(v);
    if (v >= 1e-5 && v <= 1e5) {
      // In the decade modes the decimals follow the size of the value: with m_decimals = 1, 0.02
      // has l = -1.7 and gets 2 decimals. The 0.0001 keeps floor from dropping one when the
      // logarithm falls just short of a whole number.
      int p = m_logarithmic == 5 ? m_decimals : static_cast<int>(std::floor(m_decimals - l + 0.0001));
      RoundForPrecision(&v, &p);
      ok = text->Format("%*.*lf", 1, p, v);
    } else {
      // The mantissa has l more decimals than the plain number. In mode 5, 2500000 with m_decimals
      // = -5 gives -5 + 6.4, so 1, and prints as 2.5e+06.
      int p = m_logarithmic == 5 ? static_cast<int>(std::floor(m_decimals + l + 0.0001)) : m_decimals;
      RoundForPrecision(&v, &p);
      ok = text->Format("%*.*le", 1, p, v);
    }
  }
  if (!ok) return RecordOutOfMemory();
  text->TrimLeft();
  text->TrimRight();
  return S_OK;
}

HRESULT CDiagramScale::FormatValueAtResolution(double x, CSafeString* text) const {
  const double f = m_unitFactors.GetAt(m_unitIndex);
  const double resolution = std::max(m_resolution, m_minimumResolution);
  double v = x * f;
  // Counts the decimals needed to show one resolution step in the display unit: 0.05 with factor 1
  // needs 2. The limit of 400 bounds the loop.
  double r = f * resolution;
  int digits = 0;
  while (r < 1 && digits < 400) r *= 10, ++digits;
  bool ok = true;
  if (!m_logarithmic) {
    ok = text->Format("%.*lf", digits, v);
  } else if (v < -1e100 || v > 1e100) {
    text->Empty();
  } else if (std::fabs(v) < 1e-100) {
    ok = text->Assign("0");
  } else if (v >= 1e-5 && v <= 1e5) {
    ok = text->Format("%*.*lf", 1, digits, v);
  } else {
    int p = static_cast<int>(std::ceil(std::log10(std::fabs(v / resolution))));
    ok = text->Format("%*.*le", 1, std::clamp(p, 0, 20), v);
  }
  if (!ok) return RecordOutOfMemory();
  text->TrimLeft();
  text->TrimRight();
  return S_OK;
}

HRESULT CDiagramScale::Measure(const char* text, int size, HANDLE target, double scale, int* width,
                               int* height) const {
  CDrawContext context(target);
  int h = static_cast<int>(size * scale);
  // A small scale would truncate the height to 0; it is held at 1 or -1 so that the size keeps its
  // sign.
  if (size > 0) h = std::max(h, 1);
  if (size < 0) h = std::min(h, -1);
  context.SetFontKind(m_fontKind);
  context.SetFontHeight(h);
  context.SetWordWrap(false);
  *width = 0;
  return context.MeasureTextBlock(width, height, text);
}

// Width and height are separate maxima and may come from different labels; without ticks both are
// 0.
HRESULT CDiagramScale::MeasureTickLabels(HANDLE target, double scale, int* width, int* height) const {
  *width = *height = 0;
  for (int i = 0; i < m_ticks.GetSize(); ++i) {
    int w = 0, h = 0;
    if (HRESULT failed = MeasureTickLabel(i, target, scale, &w, &h)) return failed;
    *width = std::max(*width, w);
    *height = std::max(*height, h);
  }
  return S_OK;
}

HRESULT CDiagramScale::MeasureTickLabel(int index, HANDLE target, double scale, int* width, int* height) const {
  CSafeString label;
  if (HRESULT failed = FormatTick(index, &label)) return failed;
  return Measure(label, m_tickTextSize, target, scale, width, height);
}

HRESULT CDiagramScale::MeasureAxisTitle(HANDLE target, double scale, int* width, int* height) const {
  CSafeString title;
  if (HRESULT failed = GetAxisTitle(&title)) return failed;
  return Measure(title, m_axisNameTextSize, target, scale, width, height);
}
