#include "hardware/testing/StandInRevolver.h"

#include <atomic>
#include <functional>
#include <map>

#include "interfaces/hardware/IObjRev.h"
#include "interfaces/hardware/IObjective.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware::testing {

// An automation object made of members: a name table of the interface's
// DISPIDs and an answer per DISPID.
class StandInRevolver::Object final : public IDispatch {
 public:
  using Answer = std::function<HRESULT(DISPPARAMS*, VARIANT*)>;

  explicit Object(const yrel::com::DispatchInterface& table) : table_(table) {}
  void On(const char16_t* name, Answer answer) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    // A name the interface table lacks registers nothing and reports nothing.
    if (SUCCEEDED(table_.GetIDsOfNames(names, 1, &id))) answers_[id] = std::move(answer);
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != table_.Iid()) return E_NOINTERFACE;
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
    if (count) *count = 0;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return table_.GetIDsOfNames(names, count, ids);
  }
  // The flags are ignored, so a DISPID has one answer however it is invoked.
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    auto it = answers_.find(id);
    if (it == answers_.end()) return DISP_E_MEMBERNOTFOUND;
    // Emptied first because an answer may return without setting a type.
    if (result) VariantInit(result);
    return it->second(params, result);
  }

 private:
  const yrel::com::DispatchInterface& table_;
  std::map<DISPID, Answer> answers_;
  std::atomic<ULONG> references_{1};
};

namespace {

using Object = StandInRevolver::Object;

HRESULT Number(VARIANT* result, double value) {
  if (!result) return S_OK;
  result->vt = VT_R8;
  result->dblVal = value;
  return S_OK;
}

HRESULT PutDispatch(VARIANT* result, IDispatch* object) {
  if (!result) return S_OK;
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
  // The VARIANT owns a reference of its own, which its receiver releases by clearing it.
  if (object) object->AddRef();
  return S_OK;
}

Object* MakeObjective(const StandInRevolver::Objective& o) {
  auto* objective = new Object(yrel::com::DispatchTableOf<IObjective>::Get());
  objective->On(u"dMagnification", [o](DISPPARAMS*, VARIANT* r) { return Number(r, o.magnification); });
  objective->On(u"dAperture", [o](DISPPARAMS*, VARIANT* r) { return Number(r, o.aperture); });
  objective->On(u"dImmersionRefraction", [o](DISPPARAMS*, VARIANT* r) { return Number(r, o.refraction); });
  objective->On(u"strIDPotential", [o](DISPPARAMS*, VARIANT* r) {
    if (r) {
      r->vt = VT_BSTR;
      r->bstrVal = yrel::com::BstrFromUtf8(o.idPotential);
    }
    return S_OK;
  });
  return objective;
}

}  // namespace

StandInRevolver::StandInRevolver(std::vector<Objective> objectives, long current)
    : objectives_(std::move(objectives)), current_(current) {
  revolver_ = new Object(yrel::com::DispatchTableOf<IObjRev>::Get());
  // A plain pointer on purpose: a counted one held by the object's own answers would keep it alive
  // for ever.
  Object* self = revolver_;
  auto objectiveAt = [this](long position, VARIANT* r) {
    // Positions count from 1: with two objectives, 1 and 2 reach indices 0 and 1, while 0 and 3
    // give a null dispatch with S_OK.
    if (position < 1 || size_t(position) > objectives_.size()) return PutDispatch(r, nullptr);
    Object* objective = MakeObjective(objectives_[size_t(position - 1)]);
    PutDispatch(r, objective);
    // PutDispatch took a reference for the receiver, so this drops the creator's. With no result
    // to fill, it deletes the objective at once.
    objective->Release();
    return S_OK;
  };
  revolver_->On(u"pItem", [self](DISPPARAMS* p, VARIANT* r) {
    const bool ours = p && p->cArgs == 1 && p->rgvarg[0].vt == VT_BSTR &&
                      yrel::com::BstrToUtf8(p->rgvarg[0].bstrVal) == "OBJREV";
    // Collection and item are the same object, so pItem("OBJREV") hands the revolver itself back.
    return PutDispatch(r, ours ? self : nullptr);
  });
  revolver_->On(u"lPositionCount", [this](DISPPARAMS*, VARIANT* r) {
    if (r) {
      r->vt = VT_I4;
      r->lVal = LONG(objectives_.size());
    }
    return S_OK;
  });
  revolver_->On(u"pCurrentObjective", [this, objectiveAt](DISPPARAMS*, VARIANT* r) { return objectiveAt(current_, r); });
  revolver_->On(u"pObjectiveByPosition", [objectiveAt](DISPPARAMS* p, VARIANT* r) {
    VARIANT position;
    VariantInit(&position);
    // Whatever converts to a long is accepted, so the text "2" works like the number 2.
    if (!p || p->cArgs != 1 || FAILED(VariantChangeType(&position, &p->rgvarg[0], 0, VT_I4))) return E_INVALIDARG;
    return objectiveAt(position.lVal, r);
  });
}

StandInRevolver::~StandInRevolver() { revolver_->Release(); }

// The pointer is lent without an AddRef; a caller that keeps it must add its own reference.
IDispatch* StandInRevolver::Dispatch() { return revolver_; }

}  // namespace yrel::hardware::testing
