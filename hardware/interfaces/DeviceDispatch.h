#pragma once
// DeviceDispatch: the automation object of one device of a detection kind
// or of the kind's collection object, with the members every kind shares
// (count, existence, items and reboot of the whole map; error code, quiet
// flag, name, status, summary and reboot of the bound object). Object
// names the kind's base class, which provides Devices() (its map),
// RebootDevice() and GetDispatch().
//
// Owned by its clients and by the object, which detaches it before it
// goes; a client holding it afterwards gets E_FAIL from the object's
// members. Calls from any thread; the lock keeps the object alive for each.
#include <string>

#include "hardware/core/CollectionItem.h"
#include "hardware/interfaces/BoundDispatch.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {

template <class Interface, class Object>
class DeviceDispatch : public BoundDispatch<Interface, Object> {
  using Base = BoundDispatch<Interface, Object>;

 public:
  using Base::Attach;
  using Base::Detach;

  STDMETHOD(lCount)(LONG* count) {
    if (!count) return E_POINTER;
    *count = LONG(Object::Devices().Count());
    return S_OK;
  }
  STDMETHOD(bExists)(BSTR name, SHORT* exists) {
    if (!exists) return E_POINTER;
    *exists = YesNo(Object::Devices().Find(yrel::com::BstrToUtf8(name)) != nullptr);
    return S_OK;
  }
  STDMETHOD(pItem)(VARIANT which, IDispatch** item) {
    if (!item) return E_POINTER;
    *item = nullptr;
    const CollectionItemKey key = SelectCollectionItem(which);
    Object* device = key.kind == CollectionItemKey::kIndex  ? Object::Devices().ByIndex(key.index)
                     : key.kind == CollectionItemKey::kName ? Object::Devices().Find(key.name)
                                                            : nullptr;
    if (device && device->GetDispatch()) {
      *item = device->GetDispatch();
      (*item)->AddRef();
    }
    return S_OK;
  }
  STDMETHOD(bRebootAll)(SHORT* result) {
    if (!result) return E_POINTER;
    for (Object* device : Object::Devices().All()) device->RebootDevice();
    *result = 1;
    return S_OK;
  }
  STDMETHOD(lGetLastErrorCode)(LONG* code) {
    return Answer(code, [](Object& o) { return LONG(o.LastErrorCode()); });
  }
  STDMETHOD(HideErrorMessages)(SHORT hide) {
    return Do([hide](Object& o) { o.SetQuiet(hide != 0); });
  }
  STDMETHOD(strName)(BSTR* name) {
    return Answer(name, [](Object& o) { return yrel::com::BstrFromUtf8(o.Name()); });
  }
  STDMETHOD(strStatus)(BSTR* status) {
    return Answer(status, [](Object& o) { return yrel::com::BstrFromUtf8(o.StatusText()); });
  }
  STDMETHOD(lStatus)(LONG* status) {
    return Answer(status, [](Object& o) { return LONG(o.StateCode()); });
  }
  STDMETHOD(strSummary)(BSTR* summary) {
    return Answer(summary, [](Object& o) { return yrel::com::BstrFromUtf8(o.Summary()); });
  }
  STDMETHOD(bReboot)(SHORT* result) {
    return Answer(result, [](Object& o) { return YesNo(o.RebootDevice()); });
  }

 protected:
  using Base::Answer;
  using Base::Do;
  using Base::YesNo;
};

}  // namespace yrel::hardware
