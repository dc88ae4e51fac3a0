/*
 * Drives the objective revolver through calls by member name and turns its answers into cached
 * lists and kinds. Initialize fetches the revolver collection once and runs three loaders in turn;
 * the plain getters call EnsureInitialized and then copy from the members, while the focus step
 * and parfocal value calls fetch the device anew. GetCurrentObjective and SelectObjective do not
 * touch the cache, so the event handler can ask for the current name without starting a load. A
 * failed HRESULT from a call is kept apart from a false or null answer to a call that went
 * through.
 */
#include "stand/elements/ObjectiveRevolverElement.h"

#include <new>
#include <utility>

#include "interfaces/hardware/IObjRev.h"
#include "interfaces/hardware/IPotentialObjOle.h"
#include "stand/elements/RevolverCalls.h"

namespace stativo {

HRESULT CObjectiveRevolverElement::Revolver(CDeviceDispatch* revolver) const {
  return Lookup().Device(DeviceCollection::ObjectiveRevolvers, kDeviceName, revolver);
}

HRESULT CObjectiveRevolverElement::Catalogue(CDeviceDispatch* catalogue) const {
  return Lookup().Collection(DeviceCollection::PotentialObjectives, catalogue);
}

// Selection sort in place. For "B", "empty position", "A" the first pass swaps the placeholder to
// the front, leaving "B", "A" behind it, and the second pass swaps those two. Entries that compare
// equal may change their relative order.
void CObjectiveRevolverElement::Sort(std::vector<CatalogueEntry>* list) {
  auto less = [](const CatalogueEntry& a, const CatalogueEntry& b) {
    const bool aEmpty = a.name.CompareNoCase(kEmptyPosition) == 0;
    const bool bEmpty = b.name.CompareNoCase(kEmptyPosition) == 0;
    // Two placeholders must count as equal even when their letter case differs, so they never
    // reach the byte-wise Compare below.
    if (aEmpty || bEmpty) return aEmpty && !bEmpty;
    return a.name.Compare(b.name) < 0;
  };
  std::vector<CatalogueEntry>& entries = *list;
  // Writing i + 1 < size() keeps an empty list out of the loop; size() - 1 would wrap to a huge
  // unsigned value.
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    size_t smallest = i;
    for (size_t j = i + 1; j < entries.size(); ++j)
      if (less(entries[j], entries[smallest])) smallest = j;
    if (smallest != i) std::swap(entries[i], entries[smallest]);
  }
}

// Rebuilds positions_ from nothing, so a reload cannot append to old entries. A failure partway
// leaves the entries read so far.
HRESULT CObjectiveRevolverElement::LoadPositions(const CDeviceDispatch& collection) {
  positions_.clear();
  bool exists = false;
  HRESULT hr = CHardwareLookup::Exists(collection, kDeviceName, &exists);
  if (FAILED(hr)) return hr;
  // A stand without a revolver is a normal case and loads successfully with no positions. The
  // kinds and limits are reset here because an earlier load may have filled them.
  if (!exists) {
    revolverKind_ = focusStepKind_ = parfocalKind_ = eMicroKindNotAvailable;
    focusStepMin_ = focusStepMax_ = 0;
    return S_OK;
  }
  CDeviceDispatch revolver;
  if (FAILED(CHardwareLookup::Item(collection, DeviceCollection::ObjectiveRevolvers, kDeviceName, &revolver)))
    return E_UNEXPECTED;
  hr = revolver.GetLong("lKind", &revolverKind_);
  if (FAILED(hr)) return hr;
  LONG step = 0;
  bool answered = false;
  // Position 1 serves as a probe: only whether the revolver answers matters, and the step it
  // reports is dropped. A false answer marks focus steps as not available and is no error.
  hr = revolver.GetBool("bGetFocusStepsByPosition", {CComVariant(static_cast<LONG>(1)), RefTo(&step)}, &answered);
  if (FAILED(hr)) return hr;
  focusStepMin_ = focusStepMax_ = 0;
  focusStepKind_ = answered ? eMicroKindControllable : eMicroKindNotAvailable;
  if (answered) {
    CComVariant ignored;
    hr = revolver.Call("GetFocusStepRange", {RefTo(&focusStepMin_), RefTo(&focusStepMax_)}, &ignored);
    if (FAILED(hr)) return hr;
  }
  SHORT enabled = 0;
  // The same kind of probe for parfocal correction; the flag is not kept, since
  // GetParfocalCorrection reads it at each call.
  hr = revolver.GetBool("bGetParfocalActivation", {RefTo(&enabled)}, &answered);
  if (FAILED(hr)) return hr;
  parfocalKind_ = answered ? eMicroKindControllable : eMicroKindNotAvailable;
  LONG count = 0;
  hr = revolver.GetLong("lPositionCount", &count);
  if (FAILED(hr)) return hr;
  // Entries are appended in position order, so position 3 lands in positions_[2].
  for (LONG p = 1; p <= count; ++p) {
    CDeviceDispatch objective;
    hr = revolver.GetObject("pObjectiveByPosition", {CComVariant(p)}, ObjectiveTable(), &objective);
    if (FAILED(hr)) return hr;
    // The call can succeed and still deliver no object, hence a check of its own.
    if (!objective) return E_UNEXPECTED;
    PositionEntry entry;
    LONG color = 0;
    bool known = false;
    hr = objective.GetBool("ColorCode", {RefTo(&color)}, &known);
    if (FAILED(hr)) return hr;
    // A missing colour code does not fail the load; the default has three equal bytes and so shows
    // as light grey.
    entry.color = known ? color : kDefaultColor;
    hr = objective.GetText("strName", &entry.name);
    if (FAILED(hr)) return hr;
    if (!Append(&positions_, entry)) return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CObjectiveRevolverElement::LoadFavourites(const CDeviceDispatch& collection) {
  favourites_.clear();
  bool exists = false;
  HRESULT hr = CHardwareLookup::Exists(collection, kDeviceName, &exists);
  // Without a revolver hr is a success code here, and the list just stays empty.
  if (FAILED(hr) || !exists) return hr;
  CDeviceDispatch revolver;
  if (FAILED(CHardwareLookup::Item(collection, DeviceCollection::ObjectiveRevolvers, kDeviceName, &revolver)))
    return E_UNEXPECTED;
  LONG count = 0;
  hr = revolver.GetLong("lGetSoldObjectivesCount", &count);
  if (FAILED(hr)) return hr;
  // Sold objectives count from 0, unlike positions, so i is passed unchanged.
  for (LONG i = 0; i < count; ++i) {
    CDeviceDispatch sold;
    hr = revolver.GetObject("pSoldObjectiveByIndex", {CComVariant(i)}, SoldTable(), &sold);
    if (FAILED(hr)) return hr;
    if (!sold) return E_UNEXPECTED;
    CatalogueEntry entry;
    // Assigning hr inside the condition keeps the code of the first read that fails and skips the
    // second.
    if (FAILED(hr = sold.GetText("strName", &entry.name)) || FAILED(hr = sold.GetText("strIDPotential", &entry.id)))
      return hr;
    if (!Append(&favourites_, entry)) return E_OUTOFMEMORY;
  }
  Sort(&favourites_);
  return S_OK;
}

HRESULT CObjectiveRevolverElement::LoadCatalogue() {
  potentials_.clear();
  customs_.clear();
  CDeviceDispatch catalogue;
  HRESULT hr = Catalogue(&catalogue);
  if (FAILED(hr)) return hr;
  LONG count = 0;
  hr = catalogue.GetLong("lCount", &count);
  if (FAILED(hr)) return hr;
  for (LONG i = 0; i < count; ++i) {
    CDeviceDispatch item;
    hr = catalogue.GetObject("pItem", {CComVariant(i)}, CatalogueTable(), &item);
    if (FAILED(hr)) return hr;
    if (!item) return E_UNEXPECTED;
    CatalogueEntry entry;
    bool custom = false;
    // The display name is strSummary here and strName becomes the id, whereas LoadFavourites takes
    // the display name from strName.
    if (FAILED(hr = item.GetText("strSummary", &entry.name)) || FAILED(hr = item.GetText("strName", &entry.id)) ||
        FAILED(hr = item.GetBool("bCustomerAdded", {}, &custom)))
      return hr;
    if (!Append(&potentials_, entry)) return E_OUTOFMEMORY;
    // A customer's entry goes into both lists, so customs_ is a subset of potentials_.
    if (custom && !Append(&customs_, entry)) return E_OUTOFMEMORY;
  }
  Sort(&potentials_);
  Sort(&customs_);
  return S_OK;
}

HRESULT CObjectiveRevolverElement::Initialize() {
  CDeviceDispatch collection;
  HRESULT hr = Lookup().Collection(DeviceCollection::ObjectiveRevolvers, &collection);
  if (FAILED(hr)) return hr;
  // The first failure ends the chain, and lists whose loader was not reached keep their former
  // content.
  if (FAILED(hr = LoadPositions(collection)) || FAILED(hr = LoadFavourites(collection))) return hr;
  return LoadCatalogue();
}

HRESULT CObjectiveRevolverElement::GetKind(LONG* kind) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *kind = revolverKind_;
  return hr;
}

HRESULT CObjectiveRevolverElement::GetCount(LONG* count) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *count = static_cast<LONG>(positions_.size());
  return hr;
}

HRESULT CObjectiveRevolverElement::GetName(LONG index, CSafeString* name) {
  HRESULT hr = EnsureInitialized();
  if (FAILED(hr)) return hr;
  // The size is cast to LONG so that the comparison stays signed. With 6 positions, 0 to 5 pass,
  // while -1 and 6 give E_INVALIDARG.
  if (index < 0 || index >= static_cast<LONG>(positions_.size())) return E_INVALIDARG;
  *name = positions_[index].name;
  return S_OK;
}

HRESULT CObjectiveRevolverElement::GetColor(LONG index, LONG* color) {
  HRESULT hr = EnsureInitialized();
  if (FAILED(hr)) return hr;
  if (index < 0 || index >= static_cast<LONG>(positions_.size())) return E_INVALIDARG;
  *color = positions_[index].color;
  return S_OK;
}

HRESULT CObjectiveRevolverElement::GetCurrentObjective(CSafeString* name) {
  CDeviceDispatch revolver;
  HRESULT hr = Revolver(&revolver);
  if (FAILED(hr)) return hr;
  CDeviceDispatch objective;
  hr = revolver.GetObject("pCurrentObjective", {}, ObjectiveTable(), &objective);
  if (FAILED(hr)) return hr;
  if (!objective) return E_UNEXPECTED;
  return objective.GetText("strName", name);
}

HRESULT CObjectiveRevolverElement::SelectObjective(const char* name) {
  // A locked revolver reports success without moving, and this comes before the null check, so
  // S_OK alone does not prove a move.
  if (IsLocked(MicroSetting::ObjectiveRevolver)) return S_OK;
  if (!name) return E_UNEXPECTED;
  CDeviceDispatch revolver;
  HRESULT hr = Revolver(&revolver);
  if (FAILED(hr)) return hr;
  LONG count = 0;
  hr = revolver.GetLong("lCount", &count);
  if (FAILED(hr)) return hr;
  for (LONG p = 1; p <= count; ++p) {
    CDeviceDispatch objective;
    hr = revolver.GetObject("pObjectiveByPosition", {CComVariant(p)}, ObjectiveTable(), &objective);
    if (FAILED(hr)) return hr;
    if (!objective) return E_UNEXPECTED;
    CSafeString objectiveName;
    hr = objective.GetText("strName", &objectiveName);
    if (FAILED(hr)) return hr;
    // The match is exact, and the lowest position wins when two carry the same name.
    if (objectiveName.Compare(name) != 0) continue;
    bool moved = false;
    hr = revolver.GetBool("bSetByPosition", {CComVariant(p)}, &moved);
    if (FAILED(hr)) return hr;
    return moved ? S_OK : E_FAIL;
  }
  return E_UNEXPECTED;
}

HRESULT CObjectiveRevolverElement::FocusStepKind(LONG* kind) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *kind = focusStepKind_;
  return hr;
}

HRESULT CObjectiveRevolverElement::FocusStepMin(LONG* value) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *value = focusStepMin_;
  return hr;
}

HRESULT CObjectiveRevolverElement::FocusStepMax(LONG* value) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *value = focusStepMax_;
  return hr;
}

HRESULT CObjectiveRevolverElement::ParfocalCorrectionKind(LONG* kind) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *kind = parfocalKind_;
  return hr;
}

HRESULT CObjectiveRevolverElement::GetFocusStep(LONG index, LONG* value) {
  CDeviceDispatch revolver;
  // Failures in the preparation all become E_UNEXPECTED; the original code is passed on only from
  // the read below.
  if (FAILED(EnsureInitialized()) || FAILED(Revolver(&revolver))) return E_UNEXPECTED;
  LONG step = 0;
  bool answered = false;
  HRESULT hr = revolver.GetBool("bGetFocusStepsByPosition", {CComVariant(index + 1), RefTo(&step)}, &answered);
  if (FAILED(hr)) return hr;
  if (!answered) return E_UNEXPECTED;
  *value = step;
  return S_OK;
}

HRESULT CObjectiveRevolverElement::SetFocusStep(LONG index, LONG value) {
  CDeviceDispatch interfaces, revolver;
  if (FAILED(EnsureInitialized()) || FAILED(Lookup().Collection(DeviceCollection::Interfaces, &interfaces)) ||
      FAILED(Revolver(&revolver)))
    return E_UNEXPECTED;
  CComVariant ignored;
  // Nothing is written unless updates could be suspended first.
  if (FAILED(interfaces.Call("SuspendUpdate", {}, &ignored))) return E_UNEXPECTED;
  bool written = false;
  HRESULT hr = revolver.GetBool("bSetFocusStepsByPosition", {CComVariant(index + 1), CComVariant(value)}, &written);
  // Runs whether or not the write succeeded; returning early on hr would leave updates suspended.
  const HRESULT resumed = interfaces.Call("ResumeUpdate", {}, &ignored);
  // A failed resume is reported as E_UNEXPECTED even if the step was written.
  return SUCCEEDED(hr) && written && SUCCEEDED(resumed) ? S_OK : E_UNEXPECTED;
}

HRESULT CObjectiveRevolverElement::GetParfocalCorrection(LONG* enabled) {
  CDeviceDispatch revolver;
  if (FAILED(EnsureInitialized()) || FAILED(Revolver(&revolver))) return E_UNEXPECTED;
  SHORT flag = 0;
  bool answered = false;
  HRESULT hr = revolver.GetBool("bGetParfocalActivation", {RefTo(&flag)}, &answered);
  if (FAILED(hr)) return hr;
  if (!answered) return E_UNEXPECTED;
  *enabled = flag != 0 ? 1 : 0;
  return S_OK;
}

HRESULT CObjectiveRevolverElement::SetParfocalCorrection(LONG enabled) {
  CDeviceDispatch revolver;
  if (FAILED(EnsureInitialized()) || FAILED(Revolver(&revolver))) return E_UNEXPECTED;
  bool written = false;
  // Any nonzero input is sent as -1, the value of VARIANT_TRUE, so 1 and 5 both arrive as -1.
  // GetParfocalCorrection turns nonzero back into 1.
  HRESULT hr =
      revolver.GetBool("bSetParfocalActivation", {CComVariant(static_cast<SHORT>(enabled ? -1 : 0))}, &written);
  if (FAILED(hr)) return hr;
  return written ? S_OK : E_UNEXPECTED;
}

HRESULT CObjectiveRevolverElement::SetParfocalCorrectionOffset(LONG index, LONG value) {
  CDeviceDispatch revolver;
  if (FAILED(EnsureInitialized()) || FAILED(Revolver(&revolver))) return E_UNEXPECTED;
  bool written = false;
  HRESULT hr = revolver.GetBool("bSetParfocalCorrByPosition", {CComVariant(index + 1), CComVariant(value)}, &written);
  if (FAILED(hr)) return hr;
  return written ? S_OK : E_UNEXPECTED;
}

void CObjectiveRevolverElement::OnHardwarePropertyEvent(LONG, const char* objectName, LONG, const VARIANT&) {
  // Events for other devices are dropped. The event's value is ignored too, because the name is
  // read back from the revolver.
  if (!IsEventFor(objectName, kDeviceName)) return;
  CSafeString name;
  // Listeners still get the event when the read fails, with an empty name in place of a partial
  // one.
  if (FAILED(GetCurrentObjective(&name))) name.Empty();
  Raise(eMicroEventObjective, CComVariant(static_cast<const char*>(name)));
}

}  // namespace stativo
