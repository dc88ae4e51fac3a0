/*
 * Turns a value range into the ticks, labels and captions of one diagram axis. The setters for
 * range, tick count and scale type end in UpdateTicks, which picks unit, step, decimals and outer
 * ticks together; the label and caption functions only read its results. On a linear axis ticks
 * and scale limits are held in display units, on a logarithmic one as log10, while the full and
 * visible ranges stay plain values in both cases. Labels and caption are cached until a setter or
 * UpdateTicks drops them, and callers get copies that they must free.
 */
#include "dataserver/topography/DiagramAxis.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/TextBuffer.h"

namespace {

// Must hold the text before it is trimmed; the exponent form alone is padded to 120 characters.
constexpr int kLabelBuffer = 256;
// No axis has more ticks; a step that a damaged archive set to 0 ends here.
constexpr int kMaxTickIndex = 10000;

// The largest multiple of step not above a.
double TickAtOrBelow(double a, double step) {
  // fmod takes the sign of a, so below zero the first result lies too high: a = -7 and step 5 give
  // -5, and one step down gives -10. For a = 7 the result is 5 at once.
  double first = a - std::fmod(a, step);
  if (first > a) first -= step;
  return first;
}

// Leading, then trailing blanks removed in place.
void Trim(char* text) {
  char* from = text;
  while (*from == ' ') ++from;
  // The + 1 moves the terminating zero along; the two areas overlap, which memmove allows.
  if (from != text) std::memmove(text, from, std::strlen(from) + 1);
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
}

}  // namespace

CDiagramAxis::CDiagramAxis() {
  // Factor 1 in each slot keeps UpdateTicks neutral when no unit is enabled, since it then ends up
  // with slot 0.
  std::fill(std::begin(m_unitFactors), std::end(m_unitFactors), 1.0);
  m_screenFace.Assign("MS Sans Serif");
  m_scaledFace.Assign("Arial");
}

CDiagramAxis::~CDiagramAxis() { ClearTextCaches(); }

void CDiagramAxis::SetUnit(int slot, double factor, int textId, int alternateTextId) {
  SetUnitFactor(slot, factor);
  SetUnitTextId(slot, textId);
  SetAlternateUnitTextId(slot, alternateTextId);
}

// Frees the raw strings of both caches. m_caption has to be null afterwards, because GetCaption
// builds a new one only then.
void CDiagramAxis::ClearTextCaches() {
  for (char*& label : m_labelCache) StrFree(&label);
  m_labelCache.clear();
  m_labelCache.shrink_to_fit();
  StrFree(&m_caption);
}

BOOL CDiagramAxis::SetTitle(UINT stringId) {
  ClearTextCaches();
  return m_title.LoadString(stringId);
}

BOOL CDiagramAxis::SetTitleText(const char* text) {
  ClearTextCaches();
  return m_title.Assign(text ? text : "");
}

// A factor below 1e-20 in magnitude switches the slot off and leaves its old factor in place. The
// unit in use is not chosen again here; that happens at the next UpdateTicks.
void CDiagramAxis::SetUnitFactor(int slot, double factor) {
  if (slot < 0 || slot >= kUnitSlots) return;
  ClearTextCaches();
  if (std::fabs(factor) >= 1e-20) {
    m_unitFactors[slot] = factor;
    m_unitMask |= 1u << slot;
  } else {
    m_unitMask &= ~(1u << slot);
  }
}

void CDiagramAxis::SetUnitTextId(int slot, int id) {
  if (slot < 0 || slot >= kUnitSlots || m_unitTextIds[slot] == id) return;
  m_unitTextIds[slot] = id;
  ClearTextCaches();
}

void CDiagramAxis::SetAlternateUnitTextId(int slot, int id) {
  if (slot < 0 || slot >= kUnitSlots || m_alternateUnitTextIds[slot] == id) return;
  m_alternateUnitTextIds[slot] = id;
  ClearTextCaches();
}

void CDiagramAxis::SetRange(double minimum, double maximum) {
  m_fullMinimum = minimum, m_fullMaximum = maximum;
  // An empty or reversed range becomes a narrow one about its middle and is not swapped: 5 to 5
  // gives 5 ± 1e-9, and so does 10 to 0.
  const double s = std::fabs(minimum + maximum) * 1e-10;
  if (maximum < minimum + s) {
    const double mid = (minimum + maximum) / 2;
    m_fullMinimum = mid - s, m_fullMaximum = mid + s;
  }
  // Around zero the margin s vanishes as well, so 0 to 0 arrives here unchanged and is opened to
  // ±1e-10.
  const bool degenerate =
      m_exactRangeTests ? m_fullMinimum == m_fullMaximum : std::fabs(m_fullMinimum - m_fullMaximum) < 1e-20;
  if (degenerate) m_fullMinimum = -1e-10, m_fullMaximum = 1e-10;
  ShowFullRange();
}

// Unlike SetRange and SetTickCount this keeps the visible part of the range and only works out its
// ticks anew.
void CDiagramAxis::SetLogarithmic(BOOL logarithmic) {
  m_logarithmic = logarithmic ? TRUE : FALSE;
  UpdateTicks();
}

HPEN CDiagramAxis::CreateAxisPen() const {
  // A negative m_penWidthScale means the plain width. Otherwise the product is cut to a whole
  // number of at least 1: width 1 at scale 0.4 would be 0 and becomes 1. The caller deletes the
  // pen.
  int width = m_penWidth;
  if (m_penWidthScale >= 0) width = std::max(1, static_cast<int>(m_penWidth * m_penWidthScale));
  return CreatePen(PS_SOLID, width, m_penColour);
}

void CDiagramAxis::SetTickCount(int count) {
  m_tickCount = count;
  ShowFullRange();
}

void CDiagramAxis::ShowFullRange() {
  m_visibleMinimum = m_fullMinimum, m_visibleMaximum = m_fullMaximum;
  UpdateTicks();
}

// This and the next two functions set both division flags before ShowFullRange, because
// UpdateTicks reads them; at most one of the two is ever set here.
void CDiagramAxis::ResetZoom() {
  m_extendToTicks = FALSE, m_fixedDivision = FALSE;
  ShowFullRange();
}

void CDiagramAxis::ShowFullRangeExtended() {
  m_extendToTicks = TRUE, m_fixedDivision = FALSE;
  ShowFullRange();
}

void CDiagramAxis::ShowFullRangeFixedDivision() {
  m_extendToTicks = FALSE, m_fixedDivision = TRUE;
  ShowFullRange();
}

// The limit keeps log10 finite, at -100 or above, for zero and negative ends; the negated
// comparison catches NaN too.
double CDiagramAxis::GetVisibleMinimum() const {
  return m_logarithmic && !(m_visibleMinimum >= 1e-100) ? 1e-100 : m_visibleMinimum;
}

double CDiagramAxis::GetVisibleMaximum() const {
  return m_logarithmic && !(m_visibleMaximum >= 1e-100) ? 1e-100 : m_visibleMaximum;
}

// On a logarithmic axis value is already a log10, so scaling turns into an addition: 3, which
// stands for 1000, with factor 0.001 gives 0, which stands for 1.
double CDiagramAxis::ToDisplayUnits(double value, double factor, BOOL logarithmic) {
  if (logarithmic) return value + std::log10(std::max(factor, 1e-100));
  return value * factor;
}

// Works from the visible range to everything the labels need, in numbered steps whose order
// matters: the unit decides the display span, the span the step, the step the outer ticks and
// decimals. L is true only while lo and hi hold log10 values; a logarithmic axis under one decade
// keeps L false and is converted at the end.
void CDiagramAxis::UpdateTicks() {
  double r = m_resolution < 1e-10 ? 1e-10 : m_resolution;
  double lo = GetVisibleMinimum(), hi = GetVisibleMaximum();
  BOOL L = FALSE;
  m_logTickMode = 0;
  // 1. A logarithmic axis under one decade keeps linear ticks (mode 3);
  // wider ones work in decades.
  if (m_logarithmic) {
    const double d = std::log10(hi) - std::log10(lo);
    if (d < 1) {
      m_logTickMode = 3;
      const double m = (std::log10(lo) + std::log10(hi)) / 2;
      // On a logarithmic axis the resolution is a distance in decades; here it becomes the
      // matching linear width about the middle of the range.
      r = std::pow(10.0, m + r) - std::pow(10.0, m - r);
      if (r < 1e-20) r = 1e-20;
    } else {
      lo = std::log10(lo), hi = std::log10(hi);
      L = TRUE;
      // Over three decades only whole decades get ticks (mode 0), over two up to three also 2 and
      // 5 (mode 1), from one to two also 3 (mode 2).
      m_logTickMode = d > 3 ? 0 : d > 2 ? 1 : 2;
    }
  }
  // 2. At least the resolution; on a linear axis also a span that the
  // doubles can still step through.
  if (!L) r = std::max(r, std::max(std::fabs(lo), std::fabs(hi)) * 1e-12);
  if (std::fabs(hi - lo) < r || (m_exactRangeTests ? lo >= hi : hi - 1e-20 <= lo)) {
    const double centre = (lo + hi) / 2;
    lo = centre - r / 2, hi = centre + r / 2;
  }
  // 3, 4. The largest unit in which the largest magnitude reaches 1, else the smallest unit.
  const double M = std::max(hi, -lo);
  int slot = 0;
  bool found = false;
  double best = 0;
  for (int s = 0; s < kUnitSlots; ++s) {
    if (!(m_unitMask & (1u << s)) || std::fabs(ToDisplayUnits(M, m_unitFactors[s], L)) < 1) continue;
    const double unit = ToDisplayUnits(1.0, m_unitFactors[s], L);
    // A small factor belongs to a large unit. With factors 1, 1e6 and 1e12 and M = 0.002 the
    // display values are 0.002, 2000 and 2e9; the last two reach 1 and the smaller factor, 1e6,
    // wins.
    if (!found || unit < best) slot = s, best = unit, found = true;
  }
  // The chosen slot's value itself, not its magnitude: a decade below 0 on a
  // logarithmic axis falls back to the smallest unit too.
  if (ToDisplayUnits(M, m_unitFactors[slot], L) < 1) {
    // Nothing reached 1, so the search runs the other way and the largest factor wins: with the
    // same three factors M = 1e-14 is shown with 1e12.
    found = false;
    for (int s = 0; s < kUnitSlots; ++s) {
      if (!(m_unitMask & (1u << s))) continue;
      const double unit = std::fabs(ToDisplayUnits(1.0, m_unitFactors[s], L));
      if (!found || unit > best) slot = s, best = unit, found = true;
    }
  }
  m_currentSlot = slot;
  const double f = m_unitFactors[slot];
  // 5. Integer digits.
  int b = 1;
  // Counts the digits before the decimal point: 250 gives 25, 2.5 and 0.25, so b ends at 3. The
  // bound of 400 ends the loop for an infinite value.
  for (double x = ToDisplayUnits(M, f, L) * 0.1; x >= 1 && b < 400; x *= 0.1) ++b;
  // 6. The power of ten of span / tick count and its leading digit h.
  const int count = m_tickCount < 1 ? 1 : m_tickCount;
  const double lowDisplay = ToDisplayUnits(lo, f, L), highDisplay = ToDisplayUnits(hi, f, L);
  const double span = highDisplay - lowDisplay;
  // Span 10 and count 4 give x = 25, then 2.5 and 0.25, hence step 10, decimals -1 and h = 2.5.
  // The next part halves the step to 5 and raises decimals to 0, which makes ticks at 0, 5 and 10.
  double x = span * 10 / count;
  double step = 1.0;
  int decimals = 0;
  double h;
  if (x > 1) {
    x *= 0.1;
    for (int guard = 0; x >= 1 && guard < 400; ++guard) {
      x *= 0.1;
      if (!m_fixedDivision) step *= 10;
      --decimals;
    }
    h = x * 10;
  } else {
    x *= 10;
    for (int guard = 0; x < 10 && guard < 400; ++guard) {
      if (!m_fixedDivision) step *= 0.1;
      ++decimals;
      x *= 10;
    }
    h = x * 0.1;
  }
  // 7. Nice steps: 1, 2 or 5 times a power of ten (decades on a logarithmic axis).
  if (L) {
    if (h < 5) ++decimals;
  } else if (h < 2) {
    // The step so far is the power of ten above span / count; it is cut to the smallest of 2, 5
    // and 10 parts that still exceeds it. A span of 12 for 10 ticks is 1.2 each, so 10 becomes 2.
    ++decimals, step *= 0.2;
  } else if (h < 5) {
    ++decimals, step *= 0.5;
  }
  // 8. The outer ticks.
  if (m_fixedDivision) {
    // Equal parts are seldom round numbers, so they get one more decimal: 0 to 10 in 4 parts has
    // the step 2.5. The step found above is replaced, only its decimals are used.
    ++decimals;
    m_scaleMinimum = m_firstTick = lowDisplay;
    m_scaleMaximum = m_lastTick = highDisplay;
    step = (m_lastTick - m_firstTick) / count;
  } else {
    const double A = lowDisplay, B = highDisplay;
    m_scaleMinimum = A, m_scaleMaximum = B;
    m_firstTick = TickAtOrBelow(A, step);
    m_lastTick = m_firstTick;
    for (int guard = 0; m_lastTick < B && guard < 100000; ++guard) {
      const double next = m_lastTick + step;
      // A step too small to change the sum would never reach B.
      if (next == m_lastTick) break;
      m_lastTick = next;
    }
    // For 3 to 17 with step 5 the outer ticks are 0 and 20. Extended, the scale itself becomes 0
    // to 20; otherwise it stays 3 to 17 and the ticks move inwards to 5 and 15. In decades they
    // stay outside, and the tick list below leaves out what does not fit.
    if (m_extendToTicks) {
      m_scaleMinimum = m_firstTick, m_scaleMaximum = m_lastTick;
    } else if (!L) {
      if (m_lastTick > B) m_lastTick -= step;
      if (m_firstTick < A) m_firstTick += step;
    }
  }
  m_tickStep = step;
  // 9. Label width and decimals.
  m_labelWidth = decimals > 0 ? b + decimals + 3 : b + 2;
  // A logarithmic axis keeps negative decimals, because FormatTickLabel still combines them with
  // the exponent of the value.
  if (!m_logarithmic && decimals < 0) decimals = 0;
  m_labelDecimals = decimals;
  // 10.
  m_currentFactor = f;
  m_logTickCount = 0;
  if (m_logarithmic && m_logTickMode == 3) {
    // 11. Linear positions, listed as logarithms.
    // Bounded like the tick walk above: a step too small to move the position ends it.
    for (int k = 0; m_logTickCount < kMaxLogTicks && k < 100000; ++k) {
      // Multiplying from the first tick avoids the rounding error that repeated adding would pile
      // up. The list must be filled before m_firstTick and m_lastTick are turned into logarithms
      // below.
      const double position = k * m_tickStep + m_firstTick;
      if (position > m_lastTick + 1e-20) break;
      if (position >= 1e-50) m_logTicks[m_logTickCount++] = std::log10(position) + 1e-50;
    }
    auto log = [](double v) { return v < 1e-50 ? 0.0 : std::log10(v); };
    m_firstTick = log(m_firstTick), m_scaleMinimum = log(m_scaleMinimum);
    m_lastTick = log(m_lastTick), m_scaleMaximum = log(m_scaleMaximum);
  } else if (m_logarithmic) {
    // 12. Decades, with 2 and 5 (mode 1) and 3 (mode 2) of each.
    if (m_tickStep < 1) m_tickStep = 1;
    const double low = m_scaleMinimum - 1e-20, high = m_scaleMaximum + 1e-20;
    bool done = false;
    for (int k = 0; !done && m_logTickCount < kMaxLogTicks && k < 100000; ++k) {
      const double v = m_firstTick + k * m_tickStep;
      if (v > high) break;
      if (v >= low) m_logTicks[m_logTickCount++] = v;
      double within[3];
      int n = 0;
      // For the decade v = 2, which is 100, mode 2 adds 2.301, 2.477 and 2.699, which are 200, 300
      // and 500. The values rise, so the first one above the scale can end the whole walk.
      if (m_logTickMode == 1 || m_logTickMode == 2) within[n++] = std::log10(2.0) + v + 1e-20;
      if (m_logTickMode == 2) within[n++] = std::log10(3.0) + v + 1e-20;
      if (m_logTickMode == 1 || m_logTickMode == 2) within[n++] = std::log10(5.0) + v + 1e-20;
      for (int j = 0; j < n && m_logTickCount < kMaxLogTicks; ++j) {
        if (within[j] > high) {
          done = true;
          break;
        }
        if (within[j] >= low) m_logTicks[m_logTickCount++] = within[j];
      }
    }
    if (m_logTickCount > 0) m_firstTick = m_logTicks[0];
    m_lastTick = m_logTickCount > 0 ? m_logTicks[m_logTickCount - 1] : DBL_MIN;
  } else if (m_integerTicks) {
    // 13.
    if (m_tickStep < 1) m_tickStep = 1;
    m_firstTick = std::floor(m_firstTick);
    // A first tick of 2.5 on a scale from 2.4 is floored to 2, falls below the scale and moves up
    // to 3.
    if (m_firstTick < m_scaleMinimum) m_firstTick += 1;
    m_labelDecimals = 0;
    // With scale 2 to 9 and step 10 the first tick would be 10, past the end; the axis then starts
    // at 2 and has one tick.
    if (m_firstTick > m_scaleMaximum) m_firstTick = std::ceil(m_scaleMinimum);
  }
  // The labels depend on the ticks and the caption on the chosen unit, so both are stale after
  // each run.
  ClearTextCaches();
}

// On a logarithmic axis an index outside the list yields ±1e100, which lies beyond the scale. On a
// linear one the formula goes on without end, and HasTick tells where the ticks stop.
double CDiagramAxis::GetTickValue(int index) const {
  if (m_logarithmic) {
    if (index < 0) return -1e100;
    if (index >= m_logTickCount) return 1e100;
    return m_logTicks[index];
  }
  return m_firstTick + index * m_tickStep;
}

BOOL CDiagramAxis::HasTick(int index) const {
  if (m_logarithmic) return index >= 0 && index < m_logTickCount;
  // The small margin keeps a last tick that rounding has pushed over the end: 3 * 0.1 comes out
  // slightly above 0.3.
  return index < kMaxTickIndex && GetTickValue(index) <= m_scaleMaximum + 0.0001 * (m_scaleMaximum - m_scaleMinimum);
}

// Takes a value as the ticks hold it, so log10 on a logarithmic axis, and returns a string the
// caller frees, or null when memory or buffer space fails.
char* CDiagramAxis::FormatTickLabel(double value) const {
  char* text = nullptr;
  if (!StrAllocate(&text, kLabelBuffer)) return nullptr;
  BOOL fitted;
  if (!m_logarithmic) {
    fitted = FormatToBuffer(text, kLabelBuffer, "%*.*lf", m_labelWidth, m_labelDecimals, value);
  } else {
    double w = std::pow(10.0, value);
    // A number outside the range, or NaN, gets a blank and not null, since null would end the loop
    // in MeasureTickLabels.
    if (!(w >= 1e-100) || w > 1e100) {
      std::strcpy(text, " ");
      return text;
    }
    const bool exponent = w < 1e-5 || w > 1e5;
    int p;
    // Converts decimals between the plain and the exponent form. In mode 3, 2.3e7 with decimals -6
    // has value 7.36, and floor(1.36) leaves one decimal for the mantissa. In decades, 0.01 has
    // value -2, so decimals 0 become 2 in plain form.
    if (exponent)
      p = m_logTickMode == 3 ? static_cast<int>(std::floor(m_labelDecimals + value + 0.0001)) : m_labelDecimals;
    else
      p = m_logTickMode == 3 ? m_labelDecimals : static_cast<int>(std::floor(m_labelDecimals - value + 0.0001));
    // Negative decimals mean rounding left of the point: p = -2 turns 1234 into 1200.
    if (p < 0) {
      const double unit = std::pow(10.0, -p);
      w = std::floor(w / unit + 0.5) * unit;
      p = 0;
    }
    fitted = exponent ? FormatToBuffer(text, kLabelBuffer, "%*.*le", 120, p, w)
                      : FormatToBuffer(text, kLabelBuffer, "%*.*lf", 20, p, w);
  }
  if (!fitted) {
    StrFree(&text);
    return nullptr;
  }
  Trim(text);
  return text;
}

// Null means past the last tick, or a failed allocation, so callers can count upwards until they
// get it. The string is the caller's own.
char* CDiagramAxis::GetTickLabel(int index) {
  const double value = GetTickValue(index);
  if (!(value <= m_scaleMaximum + 0.0001 * (m_scaleMaximum - m_scaleMinimum)) || index >= kMaxTickIndex)
    return nullptr;
  if (index < 0) return FormatTickLabel(value);
  try {
    if (static_cast<size_t>(index) >= m_labelCache.size()) m_labelCache.resize(static_cast<size_t>(index) + 10, nullptr);
  } catch (const std::bad_alloc&) {
    // Without room in the cache the label is still made, just not kept.
    return FormatTickLabel(value);
  }
  char*& cached = m_labelCache[static_cast<size_t>(index)];
  if (!cached) cached = FormatTickLabel(value);
  if (!cached) return nullptr;
  // The caller frees what it gets, so it must never receive the cached string itself.
  char* copy = StrDuplicate(cached);
  return copy ? copy : FormatTickLabel(value);
}

void CDiagramAxis::MeasureTickLabels(HDC dc, int* width, int* height, double* slots) {
  int w = 0, h = 0, labels = 0;
  double gaps = 0, smallest = 1e100;
  for (int i = 0;; ++i) {
    char* label = GetTickLabel(i);
    if (!label) break;
    SIZE size{};
    if (GetTextExtentSafe(dc, label, static_cast<int>(std::strlen(label)), &size))
      w = std::max<int>(w, size.cx), h = std::max<int>(h, size.cy);
    StrFree(&label);
    if (i > 0) {
      const double gap = GetTickValue(i) - GetTickValue(i - 1);
      gaps += gap;
      smallest = std::min(smallest, gap);
    }
    ++labels;
  }
  if (width) *width = w;
  if (height) *height = h;
  // How many labels would fit side by side if each had only the smallest gap. Five even ticks give
  // 5; ticks at 0, 0.301, 0.699 and 1 give 1.301 / 0.301, about 4.3, although there are four.
  if (slots) *slots = labels <= 1 || !(smallest > 0) ? labels : (gaps + smallest) / smallest;
}

// A null context or a missing label gives 0 for both sizes.
void CDiagramAxis::MeasureTickLabel(HDC dc, int index, int* width, int* height) {
  int w = 0, h = 0;
  if (dc) {
    if (char* label = GetTickLabel(index)) {
      SIZE size{};
      if (GetTextExtentSafe(dc, label, static_cast<int>(std::strlen(label)), &size)) w = size.cx, h = size.cy;
      StrFree(&label);
    }
  }
  if (width) *width = w;
  if (height) *height = h;
}

char* CDiagramAxis::LoadUnitText(BOOL alternate) const {
  const int id = alternate ? m_alternateUnitTextIds[m_currentSlot] : m_unitTextIds[m_currentSlot];
  if (!id) return nullptr;
  if (char* text = LoadResourceString(static_cast<UINT>(id))) return text;
  // A server's axes may name units of its own string table.
  CSafeString own;
  return LoadModuleString(static_cast<UINT>(id), own) ? StrDuplicate(own) : nullptr;
}

// Title "Length" and unit "mm" give "Length (mm)"; without a title it is "(mm)". A failed attempt
// is not cached, so the next call tries again.
char* CDiagramAxis::GetCaption() {
  if (!m_caption) {
    char* text = nullptr;
    bool ok = StrAssign(&text, m_title) && (m_title.IsEmpty() || StrAppend(&text, " "));
    if (ok && m_unitTextIds[m_currentSlot]) {
      char* unit = LoadUnitText(FALSE);
      ok = unit && StrAppend(&text, "(") && StrAppend(&text, unit) && StrAppend(&text, ")");
      StrFree(&unit);
    }
    if (!ok) {
      StrFree(&text);
      return nullptr;
    }
    m_caption = text;
  }
  return StrDuplicate(m_caption);
}

// Like the caption, but built anew on each call, with the unit on a second line when there is a
// title.
char* CDiagramAxis::GetTitleText(BOOL alternate) const {
  char* text = nullptr;
  const int unitId = alternate ? m_alternateUnitTextIds[m_currentSlot] : m_unitTextIds[m_currentSlot];
  bool ok = StrAssign(&text, m_title) && (m_title.IsEmpty() || StrAppend(&text, " "));
  if (ok && unitId) {
    char* unit = LoadUnitText(alternate);
    ok = unit && (!*text || StrAppend(&text, "\n")) && StrAppend(&text, "(") && StrAppend(&text, unit) &&
         StrAppend(&text, ")");
    StrFree(&unit);
  }
  if (!ok) StrFree(&text);
  return text;
}

// The value must be in the axis's own terms, display units or log10. When no text can be made, a
// logarithmic axis leaves an empty string in the buffer.
BOOL CDiagramAxis::FormatValueInto(char* buffer, int size, double value) const {
  if (!buffer || size <= 0) return FALSE;
  if (m_logarithmic) {
    char* text = FormatTickLabel(value);
    const BOOL fitted = text && FormatToBuffer(buffer, size, "%s", text);
    if (!text) buffer[0] = 0;
    StrFree(&text);
    return fitted;
  }
  return FormatToBuffer(buffer, size, "%.*lf", std::max(0, m_labelDecimals), value);
}

char* CDiagramAxis::FormatValue(double value) const {
  char buffer[kLabelBuffer];
  if (!FormatValueInto(buffer, sizeof buffer, value)) return nullptr;
  return StrDuplicate(buffer);
}

char* CDiagramAxis::GetStackedCaption() const { return GetTitleText(TRUE); }

// A negative m_fontScale selects the screen face at its plain size, any other the scaled face. The
// caller deletes the font.
HFONT CDiagramAxis::CreateLabelFont() const {
  if (m_fontScale >= 0)
    return CreateFontByName(m_scaledFace, ScaledSize(m_fontScale, m_labelFontSize));
  return CreateFontByName(m_screenFace, m_labelFontSize);
}

HFONT CDiagramAxis::CreateTitleFont() const {
  if (m_fontScale >= 0)
    return CreateFontByName(m_scaledFace, ScaledSize(m_fontScale, m_titleFontSize));
  return CreateFontByName(m_screenFace, m_titleFontSize);
}

// Copies settings and computed ticks, so no UpdateTicks is needed; the caches are dropped, not
// copied. On FALSE a string failed, but the numbers have already been taken over.
BOOL CDiagramAxis::CopyFrom(const CDiagramAxis& other) {
  if (&other == this) return TRUE;
  ClearTextCaches();
  m_unitMask = other.m_unitMask;
  std::copy(std::begin(other.m_unitFactors), std::end(other.m_unitFactors), m_unitFactors);
  std::copy(std::begin(other.m_unitTextIds), std::end(other.m_unitTextIds), m_unitTextIds);
  std::copy(std::begin(other.m_alternateUnitTextIds), std::end(other.m_alternateUnitTextIds),
            m_alternateUnitTextIds);
  std::copy(std::begin(other.m_logTicks), std::end(other.m_logTicks), m_logTicks);
  m_fullMaximum = other.m_fullMaximum, m_fullMinimum = other.m_fullMinimum;
  m_visibleMaximum = other.m_visibleMaximum, m_visibleMinimum = other.m_visibleMinimum;
  m_labelWidth = other.m_labelWidth, m_labelDecimals = other.m_labelDecimals;
  m_currentSlot = other.m_currentSlot, m_tickCount = other.m_tickCount;
  m_currentFactor = other.m_currentFactor;
  m_scaleMinimum = other.m_scaleMinimum, m_scaleMaximum = other.m_scaleMaximum;
  m_firstTick = other.m_firstTick, m_lastTick = other.m_lastTick, m_tickStep = other.m_tickStep;
  m_integerTicks = other.m_integerTicks, m_extendToTicks = other.m_extendToTicks;
  m_fixedDivision = other.m_fixedDivision;
  m_labelFontSize = other.m_labelFontSize, m_titleFontSize = other.m_titleFontSize;
  m_fontScale = other.m_fontScale, m_resolution = other.m_resolution;
  m_shown = other.m_shown, m_logarithmic = other.m_logarithmic;
  m_penColour = other.m_penColour, m_penWidth = other.m_penWidth, m_penWidthScale = other.m_penWidthScale;
  m_exactRangeTests = other.m_exactRangeTests;
  m_logTickCount = other.m_logTickCount, m_logTickMode = other.m_logTickMode;
  // Each result is stored first, so one failed string does not keep the others from being copied.
  const int faces = m_screenFace.Assign(other.m_screenFace);
  const int scaled = m_scaledFace.Assign(other.m_scaledFace);
  const int title = m_title.Assign(other.m_title);
  return faces && scaled && title;
}

// One sequence both reads and writes, so the order and width of the items are the stored format.
// The logarithmic tick list, the pen settings and m_exactRangeTests are not in it; a read leaves
// them as they were.
BOOL CDiagramAxis::SerializeItems(CParameterArchive& a) {
  LONG mask = static_cast<LONG>(m_unitMask);
  if (!a.ExchangeBinaryLong(mask)) return FALSE;
  m_unitMask = static_cast<DWORD>(mask);
  for (int s = 0; s < kUnitSlots; ++s) {
    LONG text = m_unitTextIds[s], alternate = m_alternateUnitTextIds[s];
    if (!a.ExchangeBinaryDouble(m_unitFactors[s]) || !a.ExchangeBinaryLong(text) || !a.ExchangeBinaryLong(alternate))
      return FALSE;
    m_unitTextIds[s] = static_cast<int>(text), m_alternateUnitTextIds[s] = static_cast<int>(alternate);
  }
  LONG width = m_labelWidth, decimals = m_labelDecimals;
  LONG integer = m_integerTicks, extend = m_extendToTicks, fixed = m_fixedDivision;
  LONG shown = m_shown, logarithmic = m_logarithmic;
  const BOOL ok =
      a.ExchangeBinaryDouble(m_fullMaximum) && a.ExchangeBinaryDouble(m_fullMinimum) &&
      a.ExchangeBinaryDouble(m_visibleMaximum) && a.ExchangeBinaryDouble(m_visibleMinimum) &&
      a.ExchangeBinaryLong(width) && a.ExchangeBinaryLong(decimals) && a.ExchangeBinaryInt(m_currentSlot) &&
      a.ExchangeBinaryInt(m_tickCount) && a.ExchangeBinaryDouble(m_currentFactor) &&
      a.ExchangeBinaryDouble(m_scaleMinimum) && a.ExchangeBinaryDouble(m_scaleMaximum) &&
      a.ExchangeBinaryDouble(m_firstTick) && a.ExchangeBinaryDouble(m_lastTick) &&
      a.ExchangeBinaryDouble(m_tickStep) && a.ExchangeBinaryLong(integer) && a.ExchangeBinaryLong(extend) &&
      a.ExchangeBinaryLong(fixed) && a.ExchangeBinaryInt(m_labelFontSize) && a.ExchangeBinaryInt(m_titleFontSize) &&
      a.ExchangeBinaryString(m_screenFace) && a.ExchangeBinaryString(m_scaledFace) &&
      a.ExchangeBinaryString(m_title) && a.ExchangeBinaryDouble(m_fontScale) &&
      a.ExchangeBinaryDouble(m_resolution) && a.ExchangeBinaryLong(shown) && a.ExchangeBinaryLong(logarithmic);
  if (!ok) return FALSE;
  m_labelWidth = static_cast<int>(width), m_labelDecimals = static_cast<int>(decimals);
  m_integerTicks = integer ? TRUE : FALSE, m_extendToTicks = extend ? TRUE : FALSE;
  m_fixedDivision = fixed ? TRUE : FALSE;
  m_shown = shown ? TRUE : FALSE, m_logarithmic = logarithmic ? TRUE : FALSE;
  // A slot outside the table would read past the unit tables.
  return m_currentSlot >= 0 && m_currentSlot < kUnitSlots;
}

BOOL CDiagramAxis::Serialize(CParameterArchive& archive) {
  if (archive.IsWriting()) return SerializeItems(archive);
  // Read into a scratch axis and take it over only when it is whole.
  CDiagramAxis read;
  // The scratch axis starts as a copy so that the items the archive does not hold keep their
  // present values. If reading fails, this axis has not been touched.
  if (!read.CopyFrom(*this) || !read.SerializeItems(archive)) return FALSE;
  return CopyFrom(read);
}
