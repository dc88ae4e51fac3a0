/*
 * Turns a device kind and a database name into a usable device object by going from the document's
 * root through one collection to one item. FirstDevice drives the whole walk and Device is its
 * single-name form; both go through Collection, which in turn needs Hardware. TableOf and
 * GetCollection must agree for each kind, because the collection fetched by one is queried for the
 * interface chosen by the other. Hardware, Collection and FirstDevice clear their outputs before
 * the first call that can fail, so a failed walk leaves no earlier device in them.
 */
#include "stand/elements/HardwareLookup.h"

#include "interfaces/hardware/IFiltersets.h"
#include "interfaces/hardware/IInterfaces.h"
#include "interfaces/hardware/ILamp.h"
#include "interfaces/hardware/IObjRev.h"
#include "interfaces/hardware/IPotentialObjOle.h"
#include "interfaces/hardware/IServo.h"
#include "interfaces/hardware/IShutter.h"

namespace stativo {
namespace {

// One table serves a collection and its items: Collection queries with its Iid, and Item types the
// delivered device with it. A new kind needs a case here and in GetCollection, else both fall
// through to the filter sets.
const yrel::com::DispatchInterface& TableOf(DeviceCollection kind) {
  switch (kind) {
    case DeviceCollection::Lamps: return yrel::com::DispatchTableOf<ILamp>::Get();
    case DeviceCollection::Servos: return yrel::com::DispatchTableOf<IServo>::Get();
    case DeviceCollection::Shutters: return yrel::com::DispatchTableOf<IShutter>::Get();
    case DeviceCollection::ObjectiveRevolvers: return yrel::com::DispatchTableOf<IObjRev>::Get();
    case DeviceCollection::PotentialObjectives: return yrel::com::DispatchTableOf<IPotentialObjOle>::Get();
    case DeviceCollection::Interfaces: return yrel::com::DispatchTableOf<IInterfaces>::Get();
    case DeviceCollection::FilterSets: break;
  }
  return yrel::com::DispatchTableOf<IFiltersets>::Get();
}

HRESULT GetCollection(IHardware* hardware, DeviceCollection kind, IDispatch** out) {
  switch (kind) {
    case DeviceCollection::Lamps: return hardware->get_pLamps(out);
    case DeviceCollection::Servos: return hardware->get_pServos(out);
    case DeviceCollection::Shutters: return hardware->get_pShutters(out);
    case DeviceCollection::ObjectiveRevolvers: return hardware->get_pObjectiveRevolvers(out);
    case DeviceCollection::PotentialObjectives: return hardware->get_pPotentialObjectives(out);
    case DeviceCollection::Interfaces: return hardware->get_pInterfaces(out);
    case DeviceCollection::FilterSets: break;
  }
  return hardware->get_pFilterSets(out);
}

}  // namespace

HRESULT CHardwareLookup::Hardware(IHardware** hardware) const {
  *hardware = nullptr;
  if (!document_) return E_UNEXPECTED;
  CComVariant root;
  HRESULT hr = CDeviceDispatch::Of<IKetra>(document_).Call("pHardwareObjects", {}, &root);
  if (FAILED(hr)) return hr;
  // The call can succeed and still deliver an empty variant or a null object, so type and pointer
  // are both checked before use.
  if (root.vt != VT_DISPATCH || !root.pdispVal) return E_UNEXPECTED;
  // QueryInterface adds the reference that the caller releases; root gives up its own on return.
  if (FAILED(root.pdispVal->QueryInterface(__uuidof(IHardware), reinterpret_cast<void**>(hardware))) || !*hardware)
    return E_UNEXPECTED;
  return S_OK;
}

HRESULT CHardwareLookup::Collection(DeviceCollection kind, CDeviceDispatch* collection) const {
  *collection = CDeviceDispatch();
  CComPtr<IHardware> hardware;
  HRESULT hr = Hardware(&hardware);
  if (FAILED(hr)) return hr;
  CComPtr<IDispatch> items;
  hr = GetCollection(hardware, kind, &items);
  if (FAILED(hr)) return hr;
  if (!items) return E_UNEXPECTED;
  const yrel::com::DispatchInterface& table = TableOf(kind);
  CComPtr<IDispatch> typed;
  if (FAILED(items->QueryInterface(table.Iid(), reinterpret_cast<void**>(&typed))) || !typed) return E_UNEXPECTED;
  *collection = CDeviceDispatch(typed, table);
  return S_OK;
}

HRESULT CHardwareLookup::Exists(const CDeviceDispatch& collection, const char* name, bool* exists) {
  *exists = false;
  return collection.GetBool("bExists", {CComVariant(name)}, exists);
}

HRESULT CHardwareLookup::Item(const CDeviceDispatch& collection, DeviceCollection kind, const char* name,
                              CDeviceDispatch* device) {
  HRESULT hr = collection.GetObject("pItem", {CComVariant(name)}, TableOf(kind), device);
  if (FAILED(hr)) return hr;
  return *device ? S_OK : E_UNEXPECTED;
}

HRESULT CHardwareLookup::Device(DeviceCollection kind, const char* name, CDeviceDispatch* device) const {
  const char* found = nullptr;
  HRESULT hr = FirstDevice(kind, &name, 1, device, &found);
  if (FAILED(hr)) return hr;
  // FirstDevice reports an absent device as S_OK with found null; it becomes an error only here.
  return found ? S_OK : E_UNEXPECTED;
}

// The order of names is the order of preference: with "HAL" and "HAL Refl" where only the second
// exists, i = 0 is skipped and i = 1 is delivered. A failing bExists ends the search instead of
// trying the next name. Check the result before found, which is already set when Item fails.
HRESULT CHardwareLookup::FirstDevice(DeviceCollection kind, const char* const* names, int count,
                                     CDeviceDispatch* device, const char** found) const {
  *device = CDeviceDispatch();
  *found = nullptr;
  CDeviceDispatch collection;
  HRESULT hr = Collection(kind, &collection);
  if (FAILED(hr)) return hr;
  for (int i = 0; i < count; ++i) {
    bool exists = false;
    hr = Exists(collection, names[i], &exists);
    if (FAILED(hr)) return hr;
    if (!exists) continue;
    *found = names[i];
    return Item(collection, kind, names[i], device);
  }
  return S_OK;
}

}  // namespace stativo
