/*
 * Presents one or two filter wheels as a single attenuator set in percent. Initialize collects the
 * reachable transmissions into table_, which SetFilterPercent searches for the entry to move to
 * and which also yields minimum, maximum and count. Reads do not use the table: ReadPercent
 * multiplies what the wheels report now, and GetFilterPercent decides between that value, the
 * pending target_ and lastPercent_. The virtual wheel takes precedence in building the table,
 * reading and moving alike, so the three must keep choosing their wheels by the same test.
 */
#include "stand/elements/TransLightFilterElement.h"

#include <cmath>

#include "interfaces/hardware/IFilter.h"
#include "interfaces/hardware/IFiltersets.h"

namespace stativo {
namespace {

constexpr const char* kVirtual = "FWVirtual";
constexpr const char* kFirst = "FW4";
constexpr const char* kSecond = "FW3";
constexpr double kArrived = 0.00001;  // percent

const yrel::com::DispatchInterface& FilterTable() { return yrel::com::DispatchTableOf<IFilter>::Get(); }

// The transmission of the filter at a position (from 1); none ends a wheel.
HRESULT FilterTransmission(const CDeviceDispatch& wheel, LONG position, bool* found, double* transmission) {
  *found = false;
  CDeviceDispatch filter;
  HRESULT hr = wheel.GetObject("pFilterByPosition", {CComVariant(position)}, FilterTable(), &filter);
  if (FAILED(hr) || !filter) return hr;
  hr = filter.GetDouble("dTransmission", transmission);
  if (SUCCEEDED(hr)) *found = true;
  return hr;
}

// The wheel of that name, with whether the collection lists it.
HRESULT Wheel(const CDeviceDispatch& collection, const char* name, bool* exists, CDeviceDispatch* wheel) {
  *wheel = CDeviceDispatch();
  HRESULT hr = CHardwareLookup::Exists(collection, name, exists);
  if (FAILED(hr) || !*exists) return hr;
  return CHardwareLookup::Item(collection, DeviceCollection::FilterSets, name, wheel);
}

}  // namespace

int CTransLightFilterElement::Insert(const Entry& entry) {
  for (int i = 0; i < table_.GetSize(); ++i) {
    const double c = table_.GetAt(i).combined;
    if (c == entry.combined) return 1;
    if (c > entry.combined) return table_.InsertAt(i, entry);
  }
  return table_.Add(entry);
}

// Every filter of wheel, each combined with every filter of inner when given.
HRESULT CTransLightFilterElement::AddWheel(const CDeviceDispatch& wheel, const CDeviceDispatch* inner, bool first) {
  LONG count = 0;
  HRESULT hr = S_OK;
  // The count is read again in each round; a failed read ends the loop and leaves its code in hr
  // for the return.
  for (LONG a = 1; SUCCEEDED(hr = wheel.GetLong("lCount", &count)) && a <= count; ++a) {
    bool found = false;
    double ta = 0.0;
    hr = FilterTransmission(wheel, a, &found, &ta);
    if (FAILED(hr)) return hr;
    if (!found) break;
    // A wheel on its own: the share of the other wheel keeps its default of 1.0.
    if (!inner) {
      Entry entry;
      (first ? entry.first : entry.second) = ta;
      entry.combined = ta;
      if (!Insert(entry)) return E_OUTOFMEMORY;
      continue;
    }
    LONG innerCount = 0;
    for (LONG b = 1; SUCCEEDED(hr = inner->GetLong("lCount", &innerCount)) && b <= innerCount; ++b) {
      double tb = 0.0;
      hr = FilterTransmission(*inner, b, &found, &tb);
      if (FAILED(hr)) return hr;
      if (!found) break;
      // FW4 with 1.0 and 0.5 and FW3 with 1.0 and 0.1 give 0.05, 0.1, 0.5 and 1.0. Were both
      // wheels 1.0 and 0.5, the pair (1.0, 0.5) would come first and (0.5, 1.0) be dropped, so FW3
      // would do the attenuating.
      if (!Insert(Entry{ta, tb, ta * tb})) return E_OUTOFMEMORY;
    }
    // Catches a failed count read of the inner wheel, which the next outer round would overwrite.
    if (FAILED(hr)) return hr;
  }
  return hr;
}

HRESULT CTransLightFilterElement::Initialize() {
  CDeviceDispatch collection;
  HRESULT hr = Lookup().Collection(DeviceCollection::FilterSets, &collection);
  if (FAILED(hr)) return hr;
  // Emptied first, since Insert only adds and entries of an earlier run would otherwise remain.
  table_.RemoveAll();
  bool exists = false;
  CDeviceDispatch wheel;
  hr = Wheel(collection, kVirtual, &exists, &wheel);
  if (FAILED(hr)) return hr;
  if (exists) {
    LONG kind = 0;
    hr = wheel.GetLong("lKind", &kind);
    if (FAILED(hr)) return hr;
    kind_ = kind;
    LONG count = 0;
    for (LONG p = 1; SUCCEEDED(hr = wheel.GetLong("lCount", &count)) && p <= count; ++p) {
      bool found = false;
      double t = 0.0;
      hr = FilterTransmission(wheel, p, &found, &t);
      if (FAILED(hr)) return hr;
      if (!found) break;
      // Only combined matters here: with a virtual wheel a put sends that value and ignores the
      // two shares.
      if (!Insert(Entry{1.0, 1.0, t})) return E_OUTOFMEMORY;
    }
    return hr;
  }
  bool has4 = false, has3 = false;
  CDeviceDispatch fw4, fw3;
  hr = Wheel(collection, kFirst, &has4, &fw4);
  if (FAILED(hr)) return hr;
  hr = Wheel(collection, kSecond, &has3, &fw3);
  if (FAILED(hr)) return hr;
  LONG k4 = eMicroKindNotAvailable, k3 = eMicroKindNotAvailable;
  if (has4 && FAILED(hr = fw4.GetLong("lKind", &k4))) return hr;
  if (has3 && FAILED(hr = fw3.GetLong("lKind", &k3))) return hr;
  const LONG absent = eMicroKindNotAvailable;
  if (k4 != absent && k3 != absent) {
    // Two wheels of different kinds cannot act as one attenuator: the kind becomes not available
    // and the table stays empty, so minimum, maximum and count answer 0.
    kind_ = k4 == k3 ? k4 : absent;
    if (k4 == k3) hr = AddWheel(fw4, &fw3, true);
  } else if (k4 != absent) {
    kind_ = k4;
    hr = AddWheel(fw4, nullptr, true);
  } else if (k3 != absent) {
    kind_ = k3;
    hr = AddWheel(fw3, nullptr, false);
  } else {
    kind_ = absent;
  }
  return hr;
}

HRESULT CTransLightFilterElement::GetKind(LONG* kind) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *kind = kind_;
  return hr;
}

HRESULT CTransLightFilterElement::GetMinimum(double* percent) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *percent = table_.GetSize() ? table_.GetAt(0).combined * 100.0 : 0.0;
  return hr;
}

HRESULT CTransLightFilterElement::GetMaximum(double* percent) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *percent = table_.GetSize() ? table_.GetAt(table_.GetSize() - 1).combined * 100.0 : 0.0;
  return hr;
}

HRESULT CTransLightFilterElement::GetCount(LONG* count) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *count = table_.GetSize();
  return hr;
}

HRESULT CTransLightFilterElement::GetTransmission(LONG index, double* fraction) {
  HRESULT hr = EnsureInitialized();
  if (FAILED(hr)) return hr;
  if (index < 0 || index >= table_.GetSize()) return E_INVALIDARG;
  *fraction = table_.GetAt(index).combined;
  return S_OK;
}

// The wheels' present transmission in percent; busy when a wheel moves or
// has no filter in the path (the value is then not read).
HRESULT CTransLightFilterElement::ReadPercent(double* percent, bool* busy) {
  *busy = false;
  CDeviceDispatch collection;
  HRESULT hr = Lookup().Collection(DeviceCollection::FilterSets, &collection);
  if (FAILED(hr)) return hr;
  bool exists = false;
  CDeviceDispatch wheel;
  hr = Wheel(collection, kVirtual, &exists, &wheel);
  if (FAILED(hr)) return hr;
  const char* const wheels[] = {kFirst, kSecond};
  // The virtual wheel is already fetched and stands for both, so one round is enough and its name
  // in wheels is not used.
  const int count = exists ? 1 : 2;
  double value = 1.0;
  for (int i = 0; i < count; ++i) {
    if (!exists) {
      bool listed = false;
      hr = Wheel(collection, wheels[i], &listed, &wheel);
      if (FAILED(hr)) return hr;
      // A wheel that is not listed counts as a factor of 1; with neither listed the answer is 100
      // %.
      if (!listed) continue;
    }
    bool moving = false;
    hr = wheel.GetBool("bIsBusy", {}, &moving);
    if (FAILED(hr)) return hr;
    if (!moving) {
      CDeviceDispatch filter;
      hr = wheel.GetObject("pCurrentFilter", {}, FilterTable(), &filter);
      if (FAILED(hr)) return hr;
      double t = 0.0;
      // An empty filter position counts as moving. The product then lacks this wheel: with FW4 at
      // 0.5 and FW3 moving it comes to 50, which is why callers must look at busy first.
      if (!filter) moving = true;
      else if (FAILED(hr = filter.GetDouble("dTransmission", &t))) return hr;
      else value *= t;
    }
    *busy = *busy || moving;
  }
  *percent = value * 100.0;
  return S_OK;
}

HRESULT CTransLightFilterElement::GetFilterPercent(double* percent) {
  double value = 0.0;
  bool busy = false;
  HRESULT hr = ReadPercent(&value, &busy);
  if (FAILED(hr)) return hr;
  if (target_ != -1.0) {
    // The tolerance is in percent, like both values. Idle wheels that stand elsewhere keep
    // answering the target.
    if (busy || std::fabs(value - target_) > kArrived) {
      *percent = lastPercent_ = target_;
      return S_OK;
    }
    target_ = -1.0;
  } else if (busy) {
    // Not read while moving: the last value answered.
    *percent = lastPercent_;
    return S_OK;
  }
  *percent = lastPercent_ = value;
  return S_OK;
}

HRESULT CTransLightFilterElement::SetFilterPercent(double percent) {
  if (IsLocked(MicroSetting::TransLightFilter)) return S_OK;
  // The table is built by the initialisation; a put needs it.
  HRESULT hr = EnsureInitialized();
  if (FAILED(hr)) return hr;
  CDeviceDispatch collection;
  hr = Lookup().Collection(DeviceCollection::FilterSets, &collection);
  if (FAILED(hr)) return hr;
  double current = 0.0;
  // While a target is pending this is the target, so a new put chooses its direction from there
  // and not from where the wheels are.
  hr = GetFilterPercent(&current);
  if (FAILED(hr)) return hr;
  if (percent == current) return S_OK;
  const double t = percent * 0.01, now = current * 0.01;
  int chosen = -1;
  if (percent < current) {
    // Darker: the smallest entry not below the request. With 0.05, 0.1, 0.5 and 1.0, going from
    // 100 % to 30 % skips 0.05 and 0.1 and takes 0.5.
    for (int i = 0; i < table_.GetSize() && chosen < 0; ++i) {
      const double c = table_.GetAt(i).combined;
      if (t <= c && c < now) chosen = i;
    }
  } else {
    // Brighter: the largest entry not above the request. In the same table, going from 5 % to 30 %
    // takes 0.1.
    for (int i = table_.GetSize() - 1; i >= 0 && chosen < 0; --i) {
      const double c = table_.GetAt(i).combined;
      if (now < c && c <= t) chosen = i;
    }
  }
  if (chosen < 0) return S_OK;  // no table value lies that way: the wheels stay
  const Entry entry = table_.GetAt(chosen);
  // Set before the wheels move, so a get during the moves already answers the new value.
  target_ = entry.combined * 100.0;

  // A wheel that cannot be fetched or refuses the move drops the target.
  struct Move {
    const char* wheel;
    double transmission;
  };
  bool exists = false;
  CDeviceDispatch wheel;
  hr = Wheel(collection, kVirtual, &exists, &wheel);
  const Move virtualMove[] = {{kVirtual, entry.combined}};
  const Move realMoves[] = {{kFirst, entry.first}, {kSecond, entry.second}};
  const Move* moves = exists ? virtualMove : realMoves;
  const int count = exists ? 1 : 2;
  for (int i = 0; SUCCEEDED(hr) && i < count; ++i) {
    if (!exists) {
      bool listed = false;
      hr = Wheel(collection, moves[i].wheel, &listed, &wheel);
      // A failure ends the loop through its condition; an unlisted wheel is just passed over.
      if (FAILED(hr) || !listed) continue;
    }
    bool moved = false;
    hr = wheel.GetBool("bSetByTransmission", {CComVariant(moves[i].transmission)}, &moved);
    if (SUCCEEDED(hr) && !moved) hr = E_FAIL;
  }
  if (FAILED(hr)) {
    // Without this, gets would go on answering a value the wheels were never fully sent to.
    // Whatever failed, the caller sees E_FAIL.
    target_ = -1.0;
    return E_FAIL;
  }
  return S_OK;
}

void CTransLightFilterElement::OnHardwarePropertyEvent(LONG, const char* objectName, LONG, const VARIANT&) {
  if (!IsEventFor(objectName, kVirtual) && !IsEventFor(objectName, kFirst) && !IsEventFor(objectName, kSecond))
    return;
  double percent = 0.0;
  // When the wheels cannot be read, listeners get the last value answered.
  if (FAILED(GetFilterPercent(&percent))) percent = lastPercent_;
  Raise(eMicroEventTransLightFilter, CComVariant(percent));
}

}  // namespace stativo
