/*
 * Reads the filters of the selected wheel one at a time and derives wavelengths, name lookups and
 * the current index from those readings. The per-index getters go through ReadFilter, which binds
 * a filter, runs one reader on it and detaches it. The by-name getters turn the name into an index
 * with FindFilter, then call the matching per-index getter. Nothing is cached here, so each lookup
 * asks the server again.
 */
#include "automation/hardware/KetraFilterSets.h"

#include <cstring>
#include <cstdint>
#include <limits>

template <class T, class Read>
T CKetraFilterSets::ReadFilter(LONG index, T neutral, Read&& read) {
  // The largest LONG is refused because index + 1 would overflow. The index is not compared with
  // the filter count: past the end, a failed attach gives the neutral value.
  if (!Selected() || index < 0 || index == std::numeric_limits<LONG>::max()) return neutral;
  CKqvProxy<IFilter> filter;
  IDispatch* found = item_.pFilterByPosition(index + 1);
  if (!AttachItem(&filter, &item_, found, "Filter")) {
    if (found) found->Release();
    return neutral;
  }
  T value = read(filter);
  DetachObject(&filter, "Filter");
  return value;
}

CString CKetraFilterSets::GetFilterName(LONG index) {
  return ReadFilter(index, CString(), [](CKqvProxy<IFilter>& f) { return f.strName(); });
}
LONG CKetraFilterSets::GetFilterPosition(LONG index) {
  return ReadFilter(index, LONG(0), [](CKqvProxy<IFilter>& f) { return f.lPosition(); });
}
double CKetraFilterSets::GetFilterTransmission(LONG index) {
  return ReadFilter(index, 0.0, [](CKqvProxy<IFilter>& f) { return f.dTransmission(); });
}
CString CKetraFilterSets::GetFilterSummary(LONG index) {
  return ReadFilter(index, CString(), [](CKqvProxy<IFilter>& f) { return f.strSummary(); });
}
LONG CKetraFilterSets::GetFilterLowerWavelength(LONG index) {
  return ReadFilter(index, LONG(0), [](CKqvProxy<IFilter>& f) { return f.lLowerWavelength(); });
}
LONG CKetraFilterSets::GetFilterUpperWavelength(LONG index) {
  return ReadFilter(index, LONG(0), [](CKqvProxy<IFilter>& f) { return f.lUpperWavelength(); });
}

LONG CKetraFilterSets::GetFilterWaveLength(LONG index) {
  return ReadFilter(index, LONG(0), [](CKqvProxy<IFilter>& f) -> LONG {
    const CString kind = f.strKind();
    if (std::strcmp(kind, "LP") == 0) return f.lLowerWavelength() + 20;
    if (std::strcmp(kind, "KP") == 0) return f.lUpperWavelength() - 20;
    if (std::strcmp(kind, "BP") != 0) return 0;
    const LONG centre = f.lCenterWavelength();
    if (centre != 0) return centre;
    const LONG lower = f.lLowerWavelength();
    const LONG upper = f.lUpperWavelength();
    // The 64-bit difference cannot overflow; edges 500 and 551 give 500 + 51 / 2 = 525.
    return static_cast<LONG>(lower + (static_cast<long long>(upper) - lower) / 2);
  });
}

LONG CKetraFilterSets::FindFilter(LPCSTR name) {
  // Asking the wheel first spares binding filter after filter for a name it does not know.
  if (!FilterExist(name)) return -1;
  const LONG count = GetFilterCount();
  for (LONG i = 0; i < count; ++i)
    if (std::strcmp(GetFilterName(i), name ? name : "") == 0) return i;
  return -1;
}

LONG CKetraFilterSets::GetFilterWaveLengthFromName(LPCSTR name) {
  const LONG index = FindFilter(name);
  return index < 0 ? 0 : GetFilterWaveLength(index);
}
double CKetraFilterSets::GetFilterTransmissionFromName(LPCSTR name) {
  const LONG index = FindFilter(name);
  return index < 0 ? 0.0 : GetFilterTransmission(index);
}
LONG CKetraFilterSets::GetFilterLowerWavelengthFromName(LPCSTR name) {
  const LONG index = FindFilter(name);
  return index < 0 ? 0 : GetFilterLowerWavelength(index);
}
LONG CKetraFilterSets::GetFilterUpperWavelengthFromName(LPCSTR name) {
  const LONG index = FindFilter(name);
  return index < 0 ? 0 : GetFilterUpperWavelength(index);
}

LONG CKetraFilterSets::GetFilterSetIndex() {
  if (!Selected()) return 0;
  const LONG count = GetFilterCount();
  const LONG position = item_.lGetPosition();
  // A miss also ends in 0, the first filter's index, so the result alone does not tell the two
  // apart.
  for (LONG i = 0; i < count; ++i)
    if (GetFilterPosition(i) == position) return i;
  return 0;
}

BOOL CKetraFilterSets::AdjustSelection(VARIANT& which) {
  if (which.vt != VT_I4) return TRUE;
  // The range check must precede the cast: 40000 would wrap to -25536 and name a different wheel.
  if (which.lVal < std::numeric_limits<SHORT>::min() || which.lVal > std::numeric_limits<SHORT>::max()) return FALSE;
  // The number is copied out first because lVal and iVal share storage in the VARIANT.
  const SHORT number = static_cast<SHORT>(which.lVal);
  which.vt = VT_I2;
  which.iVal = number;
  return TRUE;
}
