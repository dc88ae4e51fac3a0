// The objective revolver element's catalogue maintenance: the favourite,
// potential and custom lists, the optical data of catalogue entries, adding
// and deleting objectives and mounting them on positions.
#include <cmath>

#include "stand/elements/ObjectiveRevolverElement.h"
#include "stand/elements/RevolverCalls.h"

namespace stativo {
namespace {

// The text of member or E_UNEXPECTED when it cannot be read.
bool TextOf(const CDeviceDispatch& object, const char* member, CSafeString* text) {
  // Reduces the result to yes or no, so the server's own failure code is dropped and the caller
  // chooses what to answer.
  return SUCCEEDED(object.GetText(member, text));
}

// Sold objectives are counted from 0, up to lGetSoldObjectivesCount - 1. A call that succeeds
// without delivering an object is turned into E_UNEXPECTED, so sold can be used whenever this
// succeeds.
HRESULT SoldAt(const CDeviceDispatch& revolver, LONG index, CDeviceDispatch* sold) {
  HRESULT hr = revolver.GetObject("pSoldObjectiveByIndex", {CComVariant(index)}, SoldTable(), sold);
  return FAILED(hr) ? hr : (*sold ? S_OK : E_UNEXPECTED);
}

// Here pItem gets a number and selects by index from 0; AddCustomObjective calls the same member
// with a text to select by id.
HRESULT EntryAt(const CDeviceDispatch& catalogue, LONG index, CDeviceDispatch* entry) {
  HRESULT hr = catalogue.GetObject("pItem", {CComVariant(index)}, CatalogueTable(), entry);
  return FAILED(hr) ? hr : (*entry ? S_OK : E_UNEXPECTED);
}

// A yes/no call that must answer yes.
HRESULT Must(const CDeviceDispatch& object, const char* member, std::initializer_list<CComVariant> args) {
  bool yes = false;
  HRESULT hr = object.GetBool(member, args, &yes);
  if (FAILED(hr)) return hr;
  // A call that worked but answered no is a failure too, so callers need to test only the result.
  return yes ? S_OK : E_UNEXPECTED;
}

// The first sold objective whose name is "Empty Position" in any case.
HRESULT FindSoldPlaceholder(const CDeviceDispatch& revolver, CDeviceDispatch* placeholder) {
  *placeholder = CDeviceDispatch();
  LONG count = 0;
  HRESULT hr = revolver.GetLong("lGetSoldObjectivesCount", &count);
  if (FAILED(hr)) return hr;
  for (LONG i = 0; i < count; ++i) {
    CDeviceDispatch sold;
    // An entry that cannot be fetched ends the search as "not found" with S_OK, while an
    // unreadable name below is an error. Callers therefore have to test the placeholder as well as
    // the result.
    if (FAILED(SoldAt(revolver, i, &sold))) break;
    CSafeString name;
    if (!TextOf(sold, "strName", &name)) return E_UNEXPECTED;
    if (name.CompareNoCase(CObjectiveRevolverElement::kEmptyPosition) != 0) continue;
    *placeholder = sold;
    return S_OK;
  }
  return S_OK;
}

}  // namespace

// Valid indexes run from 0 to size - 1: with three entries, 2 is the last and 3 gives
// E_INVALIDARG. An empty list refuses every index, and name is left alone on refusal.
HRESULT CObjectiveRevolverElement::ListName(const std::vector<CatalogueEntry>& list, LONG index, CSafeString* name) {
  if (index < 0 || index >= static_cast<LONG>(list.size())) return E_INVALIDARG;
  *name = list[index].name;
  return S_OK;
}

// The counts and names of the three lists come from the element's own vectors, not from a fresh
// server call. EnsureInitialized must therefore run first, and count is written only when it
// succeeds.
HRESULT CObjectiveRevolverElement::FavoriteObjectiveCount(LONG* count) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *count = static_cast<LONG>(favourites_.size());
  return hr;
}
HRESULT CObjectiveRevolverElement::FavoriteObjectiveName(LONG index, CSafeString* name) {
  HRESULT hr = EnsureInitialized();
  return FAILED(hr) ? hr : ListName(favourites_, index, name);
}
HRESULT CObjectiveRevolverElement::PotentialObjectiveCount(LONG* count) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *count = static_cast<LONG>(potentials_.size());
  return hr;
}
HRESULT CObjectiveRevolverElement::PotentialObjectiveName(LONG index, CSafeString* name) {
  HRESULT hr = EnsureInitialized();
  return FAILED(hr) ? hr : ListName(potentials_, index, name);
}
HRESULT CObjectiveRevolverElement::CustomObjectiveCount(LONG* count) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *count = static_cast<LONG>(customs_.size());
  return hr;
}
HRESULT CObjectiveRevolverElement::CustomObjectiveName(LONG index, CSafeString* name) {
  HRESULT hr = EnsureInitialized();
  return FAILED(hr) ? hr : ListName(customs_, index, name);
}

// Looks an entry up by its strSummary, compared exactly including case. In a catalogue entry
// strSummary holds the objective's name and strName its id, whereas a sold objective has its name
// in strName and the id in strIDPotential. No match is S_OK with an empty entry, so callers test
// the entry too.
HRESULT CObjectiveRevolverElement::FindEntry(const CDeviceDispatch& catalogue, const char* name,
                                             CDeviceDispatch* entry) {
  *entry = CDeviceDispatch();
  LONG count = 0;
  HRESULT hr = catalogue.GetLong("lCount", &count);
  if (FAILED(hr)) return hr;
  for (LONG i = 0; i < count; ++i) {
    CDeviceDispatch item;
    // An entry that cannot be fetched ends the search with entry still empty, which callers see as
    // not found.
    if (FAILED(EntryAt(catalogue, i, &item))) break;
    CSafeString summary;
    if (!TextOf(item, "strSummary", &summary)) return E_UNEXPECTED;
    if (summary.Compare(name) != 0) continue;
    *entry = item;
    break;
  }
  return S_OK;
}

// Every failure up to finding the entry, a null or unknown name included, becomes E_UNEXPECTED; a
// failing read of one property returns its own code.
HRESULT CObjectiveRevolverElement::GetObjectiveSettings(const char* name, ObjectiveSettings* settings) {
  CDeviceDispatch catalogue, entry;
  if (FAILED(EnsureInitialized()) || !name || FAILED(Catalogue(&catalogue)) ||
      FAILED(FindEntry(catalogue, name, &entry)) || !entry)
    return E_UNEXPECTED;
  bool custom = false;
  HRESULT hr;
  // The fields are written one after another, so after a failure those read before it already hold
  // new values. Use settings only on success.
  if (FAILED(hr = entry.GetText("strName", &settings->id)) ||
      FAILED(hr = entry.GetText("strProducer", &settings->producer)) ||
      FAILED(hr = entry.GetDouble("dMagnification", &settings->magnification)) ||
      FAILED(hr = entry.GetDouble("dAperture", &settings->aperture)) ||
      FAILED(hr = entry.GetDouble("dImmersionRefraction", &settings->immersionRefraction)) ||
      FAILED(hr = entry.GetDouble("dMaximumFreeWorkingDistance", &settings->workingDistance)) ||
      FAILED(hr = entry.GetLong("lUVFitness", &settings->uvFitness)) ||
      FAILED(hr = entry.GetLong("lScanFitness", &settings->scanFitness)) ||
      FAILED(hr = entry.GetBool("bCustomerAdded", {}, &custom)))
    return hr;
  settings->customAdded = custom ? 1 : 0;
  return S_OK;
}

// The common path of the property setters: finds the entry by name and lets put write to it.
// Nothing is written when the entry is not found, and the result of put is returned unchanged.
// Unlike adding and deleting, this does not reload the revolver.
template <class Put>
HRESULT CObjectiveRevolverElement::PutOnEntry(const char* name, Put put) {
  CDeviceDispatch catalogue, entry;
  if (FAILED(EnsureInitialized()) || !name || FAILED(Catalogue(&catalogue)) ||
      FAILED(FindEntry(catalogue, name, &entry)) || !entry)
    return E_UNEXPECTED;
  return put(entry);
}

HRESULT CObjectiveRevolverElement::SetObjectiveMagnification(const char* name, double value) {
  return PutOnEntry(name, [value](const CDeviceDispatch& e) { return e.Put("dMagnification", CComVariant(value)); });
}
HRESULT CObjectiveRevolverElement::SetObjectiveAperture(const char* name, double value) {
  return PutOnEntry(name, [value](const CDeviceDispatch& e) { return e.Put("dAperture", CComVariant(value)); });
}
HRESULT CObjectiveRevolverElement::SetObjectiveImmersionRefraction(const char* name, double value) {
  return PutOnEntry(name,
                    [value](const CDeviceDispatch& e) { return e.Put("dImmersionRefraction", CComVariant(value)); });
}
HRESULT CObjectiveRevolverElement::SetObjectiveMaximumFreeWorkingDistance(const char* name, double value) {
  return PutOnEntry(
      name, [value](const CDeviceDispatch& e) { return e.Put("dMaximumFreeWorkingDistance", CComVariant(value)); });
}
HRESULT CObjectiveRevolverElement::SetObjectiveUVFitness(const char* name, double value) {
  // The server's property is a LONG, so the fraction is cut towards zero: 2.9 becomes 2 and -1.5
  // becomes -1.
  const LONG fitness = static_cast<LONG>(std::trunc(value));
  return PutOnEntry(name, [fitness](const CDeviceDispatch& e) { return e.Put("lUVFitness", CComVariant(fitness)); });
}
HRESULT CObjectiveRevolverElement::SetObjectiveScanFitness(const char* name, double value) {
  const LONG fitness = static_cast<LONG>(std::trunc(value));
  return PutOnEntry(name, [fitness](const CDeviceDispatch& e) { return e.Put("lScanFitness", CComVariant(fitness)); });
}

// Ends every change to the sold or custom objectives: the next EnsureInitialized runs Initialize
// again, and the revolver is told to reboot. The reboot's result is ignored, so the caller's
// answer depends on the change alone.
void CObjectiveRevolverElement::Reload(const CDeviceDispatch& revolver) {
  m_needsInitialization = 1;
  CComVariant ignored;
  revolver.Call("bReboot", {}, &ignored);
}

// Delivers the sold objective that stands for an empty position. If none is sold yet, the
// catalogue entry of that name, in any case, is sold first and the search repeated. Success always
// comes with a placeholder; a catalogue without such an entry gives E_UNEXPECTED.
HRESULT CObjectiveRevolverElement::FindPlaceholder(const CDeviceDispatch& revolver, const CDeviceDispatch& catalogue,
                                                   CDeviceDispatch* placeholder) {
  HRESULT hr = FindSoldPlaceholder(revolver, placeholder);
  // Returns both a failure and a placeholder that is already sold; only S_OK with an empty
  // placeholder goes on to the catalogue.
  if (FAILED(hr) || *placeholder) return hr;
  LONG count = 0;
  hr = catalogue.GetLong("lCount", &count);
  if (FAILED(hr)) return hr;
  for (LONG i = 0; i < count; ++i) {
    CDeviceDispatch entry;
    if (FAILED(EntryAt(catalogue, i, &entry))) break;
    CSafeString summary, id;
    if (!TextOf(entry, "strSummary", &summary)) return E_UNEXPECTED;
    if (summary.CompareNoCase(kEmptyPosition) != 0) continue;
    if (!TextOf(entry, "strName", &id)) return E_UNEXPECTED;
    bool added = false;
    // The answer is not tested, because the search that follows shows whether the placeholder is
    // now among the sold objectives.
    revolver.GetBool("bAddSoldObjectiveByPotentialID", {CComVariant(static_cast<const char*>(id))}, &added);
    hr = FindSoldPlaceholder(revolver, placeholder);
    if (FAILED(hr)) return hr;
    return *placeholder ? S_OK : E_UNEXPECTED;
  }
  return E_UNEXPECTED;
}

// Takes an objective off the revolver in two steps: positions carrying the name get the
// placeholder, then the sold entries of that name are deleted. The placeholder is fetched first,
// so nothing is changed when there is none. A failure midway leaves the earlier steps done, which
// is why callers reload in either case.
HRESULT CObjectiveRevolverElement::RemoveFromRevolver(const CDeviceDispatch& revolver, const CDeviceDispatch& catalogue,
                                                      const char* name) {
  CDeviceDispatch placeholder;
  HRESULT hr = FindPlaceholder(revolver, catalogue, &placeholder);
  if (FAILED(hr)) return hr;
  LONG positions = 0;
  hr = revolver.GetLong("lPositionCount", &positions);
  if (FAILED(hr)) return hr;
  // Revolver positions count from 1 and include the last, unlike the indexes of sold objectives
  // and catalogue entries. The walk goes on after a match, so an objective mounted on positions 2
  // and 5 is replaced on both.
  for (LONG p = 1; p <= positions; ++p) {
    CDeviceDispatch objective;
    hr = revolver.GetObject("pObjectiveByPosition", {CComVariant(p)}, ObjectiveTable(), &objective);
    if (FAILED(hr)) return hr;
    CSafeString objectiveName;
    if (!objective || !TextOf(objective, "strName", &objectiveName)) return E_UNEXPECTED;
    if (objectiveName.Compare(name) != 0) continue;
    if (FAILED(hr = Must(placeholder, "bSetOnPosition", {CComVariant(p)}))) return hr;
  }
  // From the last index down: a deletion shifts only the entries behind it.
  LONG count = 0;
  hr = revolver.GetLong("lGetSoldObjectivesCount", &count);
  if (FAILED(hr)) return hr;
  // With five entries and a match at index 3, the former entry 4 moves to 3 but was already
  // examined, and the walk goes on with 2.
  for (LONG i = count - 1; i >= 0; --i) {
    CDeviceDispatch sold;
    CSafeString soldName, id;
    if (FAILED(SoldAt(revolver, i, &sold)) || !TextOf(sold, "strName", &soldName)) return E_UNEXPECTED;
    // Positions match the name exactly; the sold objectives in any case.
    if (soldName.CompareNoCase(name) != 0) continue;
    // Deletion goes by the catalogue id, not by the name just compared.
    if (!TextOf(sold, "strIDPotential", &id)) return E_UNEXPECTED;
    hr = Must(revolver, "bDelSoldObjectiveByPotentialID", {CComVariant(static_cast<const char*>(id))});
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Removes the objective from the revolver only; its catalogue entry stays, so ChangeObjective can
// sell it again. Any failure is reported as E_UNEXPECTED.
HRESULT CObjectiveRevolverElement::DeleteFavoriteObjective(const char* name) {
  CDeviceDispatch catalogue, revolver;
  const bool ready = SUCCEEDED(EnsureInitialized());
  // Set after EnsureInitialized, which would clear it, and before the first return, so that even a
  // refused call makes the next request initialise again.
  m_needsInitialization = 1;
  if (!ready || !name || FAILED(Catalogue(&catalogue)) || FAILED(Revolver(&revolver))) return E_UNEXPECTED;
  HRESULT hr = RemoveFromRevolver(revolver, catalogue, name);
  // Runs after a failure too, since positions may already have been changed by then.
  Reload(revolver);
  return FAILED(hr) ? E_UNEXPECTED : S_OK;
}

// Goes further than DeleteFavoriteObjective: once the objective is off the revolver, its catalogue
// entries are deleted as well. The catalogue is left alone if the first part failed.
HRESULT CObjectiveRevolverElement::DeleteCustomObjective(const char* name) {
  CDeviceDispatch catalogue, revolver;
  const bool ready = SUCCEEDED(EnsureInitialized());
  m_needsInitialization = 1;
  if (!ready || !name || FAILED(Catalogue(&catalogue)) || FAILED(Revolver(&revolver))) return E_UNEXPECTED;
  HRESULT hr = RemoveFromRevolver(revolver, catalogue, name);
  LONG count = 0;
  if (SUCCEEDED(hr)) hr = catalogue.GetLong("lCount", &count);
  // Runs downwards for the same reason as in RemoveFromRevolver, and removes every entry whose
  // strSummary equals the name exactly. When the removal above failed, hr stops the loop before
  // its first pass.
  for (LONG i = count - 1; SUCCEEDED(hr) && i >= 0; --i) {
    CDeviceDispatch entry;
    CSafeString summary, id;
    if (FAILED(EntryAt(catalogue, i, &entry)) || !TextOf(entry, "strSummary", &summary)) {
      hr = E_UNEXPECTED;
      break;
    }
    if (summary.Compare(name) != 0) continue;
    if (!TextOf(entry, "strName", &id))
      hr = E_UNEXPECTED;
    else
      hr = Must(catalogue, "bDeleteObjective", {CComVariant(static_cast<const char*>(id))});
  }
  Reload(revolver);
  return FAILED(hr) ? E_UNEXPECTED : S_OK;
}

// Creates a catalogue entry under id and then fills in its properties. The id is required; a null
// name or producer is stored as an empty text. It neither sells nor mounts the objective, which is
// left to ChangeObjective.
HRESULT CObjectiveRevolverElement::AddCustomObjective(const char* name, const char* id, const char* producer,
                                                      double magnification, double aperture, double immersionRefraction,
                                                      double workingDistance, LONG uvFitness, LONG scanFitness) {
  CDeviceDispatch catalogue, revolver;
  if (FAILED(EnsureInitialized()) || !id || FAILED(Catalogue(&catalogue)) || FAILED(Revolver(&revolver)))
    return E_UNEXPECTED;
  auto add = [&]() -> HRESULT {
    LONG count = 0;
    HRESULT hr = catalogue.GetLong("lCount", &count);
    if (FAILED(hr)) return hr;
    for (LONG i = 0; i < count; ++i) {
      CDeviceDispatch entry;
      CSafeString summary, number;
      if (FAILED(EntryAt(catalogue, i, &entry)) || !TextOf(entry, "strSummary", &summary) ||
          !TextOf(entry, "strName", &number))
        return E_UNEXPECTED;
      // Both name and id must be new, compared exactly, because later lookups go by one or the
      // other. A null name skips only the name test. The whole catalogue is checked before
      // anything is added.
      if ((name && summary.Compare(name) == 0) || number.Compare(id) == 0) return E_UNEXPECTED;
    }
    if (FAILED(hr = Must(catalogue, "bAddObjective", {CComVariant(id)}))) return hr;
    CDeviceDispatch entry;
    // The new entry is fetched by its id, so its index in the catalogue does not matter.
    hr = catalogue.GetObject("pItem", {CComVariant(id)}, CatalogueTable(), &entry);
    if (FAILED(hr)) return hr;
    if (!entry) return E_UNEXPECTED;
    if (FAILED(hr = entry.Put("strSummary", CComVariant(name ? name : ""))) ||
        FAILED(hr = entry.Put("strProducer", CComVariant(producer ? producer : ""))) ||
        FAILED(hr = entry.Put("dMagnification", CComVariant(magnification))) ||
        FAILED(hr = entry.Put("dAperture", CComVariant(aperture))) ||
        FAILED(hr = entry.Put("dImmersionRefraction", CComVariant(immersionRefraction))) ||
        FAILED(hr = entry.Put("dMaximumFreeWorkingDistance", CComVariant(workingDistance))) ||
        FAILED(hr = entry.Put("lUVFitness", CComVariant(uvFitness))) ||
        FAILED(hr = entry.Put("lScanFitness", CComVariant(scanFitness))) ||
        FAILED(hr = entry.Put("bCustomerAdded", CComVariant(static_cast<SHORT>(-1)))))
      return hr;
    return S_OK;
  };
  HRESULT hr = add();
  // Reached whether or not add succeeded, but not when the checks at the top refused the call.
  Reload(revolver);
  return FAILED(hr) ? E_UNEXPECTED : S_OK;
}

// Mounts a catalogue objective on a revolver position, selling it first if needed. The index
// counts from 0 and the server's positions from 1, so index 0 is mounted on position 1.
HRESULT CObjectiveRevolverElement::ChangeObjective(LONG index, const char* name) {
  CDeviceDispatch catalogue, revolver;
  if (FAILED(EnsureInitialized()) || !name || FAILED(Catalogue(&catalogue)) || FAILED(Revolver(&revolver)))
    return E_UNEXPECTED;
  // The result of this step is returned unchanged after the reload, so a caller can tell an
  // unknown name (E_INVALIDARG) from a failed operation (E_UNEXPECTED).
  auto change = [&]() -> HRESULT {
    LONG entries = 0;
    HRESULT hr = catalogue.GetLong("lCount", &entries);
    if (FAILED(hr)) return E_UNEXPECTED;
    CDeviceDispatch entry;
    if (entries == 0 || FAILED(FindEntry(catalogue, name, &entry)) || !entry) return E_INVALIDARG;
    CSafeString number;
    if (!TextOf(entry, "strName", &number)) return E_UNEXPECTED;
    // Sold already, in any case of the number? Else sell it.
    LONG count = 0;
    if (FAILED(revolver.GetLong("lGetSoldObjectivesCount", &count))) return E_UNEXPECTED;
    bool sold = false;
    // Stops at the first match. An entry that cannot be fetched ends the search with sold still
    // false, which leads to the sale below.
    for (LONG i = 0; i < count && !sold; ++i) {
      CDeviceDispatch favourite;
      CSafeString id;
      if (FAILED(SoldAt(revolver, i, &favourite))) break;
      sold = TextOf(favourite, "strIDPotential", &id) && id.CompareNoCase(number) == 0;
    }
    if (!sold &&
        FAILED(Must(revolver, "bAddSoldObjectiveByPotentialID", {CComVariant(static_cast<const char*>(number))})))
      return E_UNEXPECTED;
    // The count is read again because a sale adds an entry: if it rose from 3 to 4, the old count
    // would leave index 3 unvisited.
    if (FAILED(revolver.GetLong("lGetSoldObjectivesCount", &count))) return E_UNEXPECTED;
    bool mounted = false;
    for (LONG i = 0; i < count; ++i) {
      CDeviceDispatch favourite;
      CSafeString id;
      if (FAILED(SoldAt(revolver, i, &favourite)) || !TextOf(favourite, "strIDPotential", &id)) break;
      if (id.Compare(number) != 0) continue;
      // The sold objective itself is asked to take the position; a failure or a no ends the loop,
      // and mounted then decides the result.
      if (FAILED(Must(favourite, "bSetOnPosition", {CComVariant(index + 1)}))) break;
      mounted = true;
    }
    return mounted ? S_OK : E_UNEXPECTED;
  };
  HRESULT hr = change();
  Reload(revolver);
  return hr;
}

}  // namespace stativo
