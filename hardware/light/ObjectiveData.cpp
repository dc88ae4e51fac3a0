/*
 * Fetches objective data by late-bound automation calls, member by member. Revolver finds the
 * device through the system's collection directory, Objective asks it for one objective, and Read
 * copies the numbers and the identifier. A failed step is not reported from here: the callers get
 * no value, a zero count or fields left at their defaults.
 */
#include "hardware/light/ObjectiveData.h"

#include "hardware/core/HardwareSystem.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"

namespace yrel::hardware {

namespace {

constexpr const char* kRevolvers = "Ketra ObjectivRevolvers";

// Calls a member by name; false when the object has none or it fails.
bool CallByName(IDispatch* object, const char16_t* name, const VARIANT* args, UINT count, VARIANT* result) {
  DISPID id = 0;
  if (!object || FAILED(yrel::com::DispatchIdOfName(object, name, &id))) return false;
  // Both flags are passed so that a name works whether the object exposes it as a method or as a
  // property.
  return SUCCEEDED(yrel::com::DispatchInvoke(object, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, count, result));
}

CComPtr<IDispatch> Revolver() {
  CComPtr<IDispatch> revolver;
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system) return revolver;
  CComPtr<IDispatch> collection;
  // Attach takes over the returned reference without adding one, so the smart pointer releases it
  // on leaving.
  collection.Attach(system->GetCollectionDispatch(kRevolvers));
  CComVariant name(u"OBJREV"), item;
  if (CallByName(collection, u"pItem", &name, 1, &item) && item.vt == VT_DISPATCH && item.pdispVal)
    revolver = item.pdispVal;
  return revolver;
}

std::optional<ObjectiveData> Read(IDispatch* objective) {
  if (!objective) return std::nullopt;
  ObjectiveData data;
  CComVariant value;
  // A number that is missing or cannot be converted keeps its default 0. The variant is cleared
  // first because it is reused for the next member.
  auto number = [&](const char16_t* name, double& out) {
    value.Clear();
    if (CallByName(objective, name, nullptr, 0, &value) && SUCCEEDED(value.ChangeType(VT_R8))) out = value.dblVal;
  };
  number(u"dMagnification", data.magnification);
  number(u"dAperture", data.aperture);
  number(u"dImmersionRefraction", data.refraction);
  value.Clear();
  if (CallByName(objective, u"strIDPotential", nullptr, 0, &value) && value.vt == VT_BSTR)
    data.idPotential = yrel::com::BstrToUtf8(value.bstrVal);
  return data;
}

std::optional<ObjectiveData> Objective(const char16_t* member, const VARIANT* args, UINT count) {
  CComPtr<IDispatch> revolver = Revolver();
  CComVariant objective;
  if (!CallByName(revolver, member, args, count, &objective) || objective.vt != VT_DISPATCH) return std::nullopt;
  // The variant keeps its reference to the objective until Read has finished.
  return Read(objective.pdispVal);
}

}  // namespace

bool ObjectiveData::RevolverExists() { return Revolver() != nullptr; }

std::optional<ObjectiveData> ObjectiveData::Current() { return Objective(u"pCurrentObjective", nullptr, 0); }

long ObjectiveData::PositionCount() {
  CComVariant count;
  if (!CallByName(Revolver(), u"lPositionCount", nullptr, 0, &count) || FAILED(count.ChangeType(VT_I4))) return 0;
  return count.lVal;
}

std::optional<ObjectiveData> ObjectiveData::AtPosition(long position) {
  const CComVariant at{LONG(position)};
  return Objective(u"pObjectiveByPosition", &at, 1);
}

}  // namespace yrel::hardware
