/*
 * Turns device names and positions into counted COM references on the hardware server. Attach or
 * Set has to supply the IHardware first. Dispatch devices go through ByName or ByIndex, which
 * fetch the collection through Collection, ask it for pItem and narrow the answer with AsDispatch;
 * failing server calls on that path raise an exception. The DSP, video switch and camera go
 * through Dual instead, which uses typed interfaces and turns each failure into an empty
 * reference.
 */
#include "scan/hardware/HardwareRef.h"

#include <cstring>

#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/ICollim.h"
#include "interfaces/hardware/IDAC.h"
#include "interfaces/hardware/IFiltersets.h"
#include "interfaces/hardware/IFocus.h"
#include "interfaces/hardware/IHighResFoc.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/ILamp.h"
#include "interfaces/hardware/ILaser.h"
#include "interfaces/hardware/IObjRev.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IPinhole.h"
#include "interfaces/hardware/IScanner.h"
#include "interfaces/hardware/IServo.h"
#include "interfaces/hardware/IShutter.h"
#include "interfaces/hardware/ISwitch.h"
#include "platform/com/Bstr.h"
#include "scan/hardware/DeviceCall.h"

using yrel::scan::Call;

namespace {

// Null, empty and one-character names all count as no device, so the blank entries of the name
// tables can be passed straight to a named lookup.
bool ShortName(const char* name) { return !name || std::strlen(name) < 2; }

// The object's IDispatch, empty when it has none.
CComPtr<IDispatch> AsDispatch(const VARIANT& item) {
  CComPtr<IDispatch> result;
  // A variant of another type, VT_EMPTY included, gives a null object and so an empty result.
  IUnknown* object = item.vt == VT_DISPATCH ? item.pdispVal : item.vt == VT_UNKNOWN ? item.punkVal : nullptr;
  if (object) {
    const HRESULT hr = object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&result));
    // Only E_NOINTERFACE means that the object has no dispatch side; another failure, such as a
    // lost server connection, must not pass for a missing device.
    if (FAILED(hr) && hr != E_NOINTERFACE) throw CHardwareComError(hr, "QueryInterface(IDispatch)");
  }
  return result;
}

}  // namespace

// Replaces the held server once pHardwareObjects has been asked. A null program, or one without
// IDispatch, returns 0 before that and leaves the current server in place.
int CHardwareRef::Attach(IDispatch* controlProgram) {
  if (!controlProgram) return 0;
  CComPtr<IDispatch> program;
  if (FAILED(controlProgram->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&program))) || !program) return 0;
  CComVariant objects;
  // A program without hardware objects leaves the holder empty, not on the old server.
  if (FAILED(yrel::scan::TryCall<IKetra>(program, "pHardwareObjects", {}, &objects))) {
    hardware_.Release();
    return 0;
  }
  // If the answer has no IHardware, this pointer stays null and the holder is emptied, yet the
  // result is still 1. IsBound, not the return value, tells whether a server is held.
  CComPtr<IHardware> hardware;
  IUnknown* object = objects.vt == VT_DISPATCH ? objects.pdispVal : objects.vt == VT_UNKNOWN ? objects.punkVal : nullptr;
  if (object) object->QueryInterface(__uuidof(IHardware), reinterpret_cast<void**>(&hardware));
  hardware_ = hardware;
  return 1;
}

// Needs a non-null hardware_, which each caller checks first. A getter that succeeds with a null
// collection gives an empty Device. The member text only labels the exception, so keep it in step
// with the getter.
CHardwareRef::Device CHardwareRef::Collection(Getter getter, const char* member) const {
  CComPtr<IDispatch> collection;
  const HRESULT hr = (hardware_.p->*getter)(&collection);
  if (FAILED(hr)) throw CHardwareComError(hr, std::string("IHardware::") + member);
  return collection;
}

// The collection is fetched before the name is examined, so a failing getter raises even for a
// blank name.
template <class I>
CHardwareRef::Device CHardwareRef::ByName(Getter getter, const char* member, const char* name) const {
  if (!hardware_) return {};
  Device collection = Collection(getter, member);
  if (!collection || ShortName(name)) return {};
  return AsDispatch(Call<I>(collection, "pItem", {CComVariant(name)}));
}

// The index reaches pItem unchanged and without a range check; LONG gives the variant a 32-bit
// integer type.
template <class I>
CHardwareRef::Device CHardwareRef::ByIndex(Getter getter, const char* member, long index) const {
  if (!hardware_) return {};
  Device collection = Collection(getter, member);
  if (!collection) return {};
  return AsDispatch(Call<I>(collection, "pItem", {CComVariant(LONG(index))}));
}

template <class CollectionInterface, class Item>
CComPtr<Item> CHardwareRef::Dual(Getter getter, const char* name) const {
  if (!hardware_) return {};
  CComPtr<IDispatch> collection;
  if (FAILED((hardware_.p->*getter)(&collection)) || !collection) return {};
  CComPtr<CollectionInterface> items;
  if (FAILED(collection->QueryInterface(__uuidof(CollectionInterface), reinterpret_cast<void**>(&items))) || !items)
    return {};
  // Names are not filtered by length here: a null name goes out as an empty string and the
  // collection decides.
  BSTR text = yrel::com::BstrFromUtf8(name ? name : "");
  CComPtr<Item> item;
  const HRESULT hr = items->ItemFromName(text, &item);
  // Freed before hr is tested, so a failed lookup releases the string too.
  SysFreeString(text);
  if (FAILED(hr)) return {};
  return item;
}

CHardwareRef::Device CHardwareRef::GetFilterSet(const char* name) const {
  return ByName<IFiltersets>(&IHardware::get_pFilterSets, "pFilterSets", name);
}
CHardwareRef::Device CHardwareRef::GetPhotoDetector(const char* name) const {
  return ByName<IPhotoDetector>(&IHardware::get_pPhotoDetectors, "pPhotoDetectors", name);
}
CHardwareRef::Device CHardwareRef::GetAmplifier(const char* name) const {
  return ByName<IAmplifier>(&IHardware::get_pAmplifiers, "pAmplifiers", name);
}
CHardwareRef::Device CHardwareRef::GetPinhole(const char* name) const {
  return ByName<IPinhole>(&IHardware::get_pPinholes, "pPinholes", name);
}
CHardwareRef::Device CHardwareRef::GetIntegrator(const char* name) const {
  return ByName<IIntegrator>(&IHardware::get_pIntegrators, "pIntegrators", name);
}
CHardwareRef::Device CHardwareRef::GetServo(const char* name) const {
  return ByName<IServo>(&IHardware::get_pServos, "pServos", name);
}
CHardwareRef::Device CHardwareRef::GetDac(const char* name) const {
  return ByName<IDAC>(&IHardware::get_pDACs, "pDACs", name);
}
CHardwareRef::Device CHardwareRef::GetSwitch(const char* name) const {
  return ByName<ISwitch>(&IHardware::get_pSwitches, "pSwitches", name);
}
CHardwareRef::Device CHardwareRef::GetShutter(const char* name) const {
  return ByName<IShutter>(&IHardware::get_pShutters, "pShutters", name);
}
// Singular members such as pScanner, pFocus and pHighResFoc are still treated as collections and
// searched through pItem.
CHardwareRef::Device CHardwareRef::GetScanner(const char* name) const {
  return ByName<IScanner>(&IHardware::get_pScanner, "pScanner", name);
}
CHardwareRef::Device CHardwareRef::GetCollimator(const char* name) const {
  return ByName<ICollim>(&IHardware::get_pCollimators, "pCollimators", name);
}
CHardwareRef::Device CHardwareRef::GetObjectiveRevolver(const char* name) const {
  return ByName<IObjRev>(&IHardware::get_pObjectiveRevolvers, "pObjectiveRevolvers", name);
}
CHardwareRef::Device CHardwareRef::GetFocus(const char* name) const {
  return ByName<IFocus>(&IHardware::get_pFocus, "pFocus", name);
}
CHardwareRef::Device CHardwareRef::GetHighResFocus(const char* name) const {
  return ByName<IHighResFoc>(&IHardware::get_pHighResFoc, "pHighResFoc", name);
}
CHardwareRef::Device CHardwareRef::GetLamp(const char* name) const {
  return ByName<ILamp>(&IHardware::get_pLamps, "pLamps", name);
}
CHardwareRef::Device CHardwareRef::GetLampByIndex(long index) const {
  return ByIndex<ILamp>(&IHardware::get_pLamps, "pLamps", index);
}
CHardwareRef::Device CHardwareRef::GetLaser(long index) const {
  return ByIndex<ILaser>(&IHardware::get_pLasers, "pLasers", index);
}
// Finds the revolver by name, then the objective by its id within that revolver. The id is not
// held to the two-character minimum, and a null id is sent as an empty string.
CHardwareRef::Device CHardwareRef::GetObjective(const char* revolverName, const char* objectiveId) const {
  Device revolver = GetObjectiveRevolver(revolverName);
  if (!revolver) return {};
  return AsDispatch(Call<IObjRev>(revolver, "pObjectiveByID", {CComVariant(objectiveId ? objectiveId : "")}));
}
// pLaserLines is itself the wanted object, so no pItem follows. The variant takes its own
// reference, and both temporaries live until AsDispatch has made the caller's.
CHardwareRef::Device CHardwareRef::GetLaserLines() const {
  if (!hardware_) return {};
  return AsDispatch(CComVariant(Collection(&IHardware::get_pLaserLines, "pLaserLines").p));
}
CHardwareRef::Device CHardwareRef::GetSystemInfo() const {
  if (!hardware_) return {};
  return AsDispatch(CComVariant(Collection(&IHardware::get_pSystemInfo, "pSystemInfo").p));
}
CComPtr<IYrelDsp> CHardwareRef::GetDsp(const char* name) const {
  return Dual<IYrelDsps, IYrelDsp>(&IHardware::get_pDsps, name);
}
CComPtr<IVideoSwitch> CHardwareRef::GetVideoSwitch(const char* name) const {
  return Dual<IVideoSwitches, IVideoSwitch>(&IHardware::get_pVideoSwitches, name);
}
// Unlike the DSP and video switch lookups, a short name ends here before the server is asked.
CComPtr<ICamera> CHardwareRef::GetCamera(const char* name) const {
  if (ShortName(name)) return {};
  return Dual<ICameras, ICamera>(&IHardware::get_pCameras, name);
}
