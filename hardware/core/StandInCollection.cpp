#include "hardware/core/StandInCollection.h"

#include <atomic>
#include <memory>

#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/ICollim.h"
#include "interfaces/hardware/IDAC.h"
#include "interfaces/hardware/IFiltersets.h"
#include "interfaces/hardware/IFocus.h"
#include "interfaces/hardware/IHighResFoc.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/ILamp.h"
#include "interfaces/hardware/ILaser.h"
#include "interfaces/hardware/ILaserLines.h"
#include "interfaces/hardware/IObjRev.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IPinhole.h"
#include "interfaces/hardware/IScanner.h"
#include "interfaces/hardware/IServo.h"
#include "interfaces/hardware/IShutter.h"
#include "interfaces/hardware/ISwitch.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {

// The collection's automation object; lives as long as its last reference.
class CStandInCollection::Object final : public IDispatch {
 public:
  Object(std::string table, const yrel::com::DispatchInterface& dispatch)
      : table_(std::move(table)), dispatch_(dispatch) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != dispatch_.Iid()) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* dispids) override {
    return dispatch_.GetIDsOfNames(names, count, dispids);
  }
  STDMETHOD(Invoke)(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                    UINT*) override {
    const yrel::com::DispatchMember* member = dispatch_.Find(dispid, flags);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    if (!result || !member->HasRetval()) return S_OK;
    VariantInit(result);
    const VARTYPE vt = member->params.back().vt;
    if (member->name == "strName") {
      result->vt = VT_BSTR;
      result->bstrVal = yrel::com::BstrFromUtf8(table_);
    } else if (vt == VT_BSTR) {
      result->vt = VT_BSTR;
      result->bstrVal = yrel::com::BstrFromUtf8("");
    } else if (vt == VT_DISPATCH) {
      result->vt = VT_DISPATCH;
      result->pdispVal = nullptr;
    } else if (vt == VT_R8) {
      result->vt = VT_R8;
      result->dblVal = 0;
    } else if (vt == VT_I2 || vt == VT_BOOL) {
      result->vt = vt;
      result->iVal = 0;
    } else {
      result->vt = VT_I4;
      result->lVal = 0;
    }
    return S_OK;
  }

 private:
  std::string table_;
  const yrel::com::DispatchInterface& dispatch_;
  std::atomic<ULONG> references_{1};
};

CStandInCollection::CStandInCollection(std::string table, const yrel::com::DispatchInterface& dispatch)
    : table_(table), object_(new Object(std::move(table), dispatch)) {}

CStandInCollection::~CStandInCollection() { object_->Release(); }

IDispatch* CStandInCollection::Dispatch() { return object_; }

namespace {

template <class I>
void StandIn(const char* table) {
  if (FindCollectionFactory(table)) return;
  RegisterCollectionFactory(table, [table] {
    return std::make_unique<CStandInCollection>(table, yrel::com::DispatchTableOf<I>::Get());
  });
}

}  // namespace

void RegisterStandInCollections() {
  StandIn<IFiltersets>("Ketra Filtersets");
  StandIn<IObjRev>("Ketra ObjectivRevolvers");
  StandIn<ICollim>("Ketra Collimators");
  StandIn<IPinhole>("Ketra Pinholes");
  StandIn<IServo>("Ketra Servos");
  StandIn<IFocus>("Ketra Focus");
  StandIn<IPhotoDetector>("Ketra Point Detectors");
  StandIn<IShutter>("Ketra Shutters");
  StandIn<ILaser>("Ketra Lasers");
  StandIn<ILaserLines>("Laserlines");
  StandIn<IDAC>("Ketra DACs");
  StandIn<ISwitch>("Ketra Switches");
  StandIn<IIntegrator>("Ketra Integrators");
  StandIn<IScanner>("Ketra Scanners");
  StandIn<IAmplifier>("Ketra Amplifier");
  StandIn<ILamp>("Ketra Lamps");
  StandIn<IHighResFoc>("Ketra ZFIN");
}

}  // namespace yrel::hardware
