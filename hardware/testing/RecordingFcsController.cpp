#include "hardware/testing/RecordingFcsController.h"

#include "hardware/core/FcsControllerService.h"

namespace yrel::hardware::testing {
namespace {

class RecordingController final : public IFcsController, public IDispatch {
 public:
  explicit RecordingController(std::shared_ptr<FcsControllerRecord> record) : record_(std::move(record)) {
    ++record_->created;
    ++record_->live;
  }
  ~RecordingController() { --record_->live; }

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == __uuidof(IFcsController)) *out = static_cast<IFcsController*>(this);
    if (iid == IID_IDispatch && !record_->refuseDispatch) *out = static_cast<IDispatch*>(this);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHOD(GetCurrentFocusPosition)(double* z, BOOL* success) override {
    if (!z || !success) return E_POINTER;
    *z = 0;
    *success = FALSE;
    return S_OK;
  }
  STDMETHOD(GetCurrentStagePosition)(double* x, double* y, BOOL* success) override {
    if (!x || !y || !success) return E_POINTER;
    *x = *y = 0;
    *success = FALSE;
    return S_OK;
  }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::shared_ptr<FcsControllerRecord> record_;
  std::atomic<ULONG> references_{1};
};

}  // namespace

std::shared_ptr<FcsControllerRecord> InstallRecordingFcsController() {
  auto record = std::make_shared<FcsControllerRecord>();
  FcsControllerService service;
  service.create = [record]() -> IFcsController* { return new RecordingController(record); };
  service.shutdown = [record](IFcsController*) { ++record->shutdowns; };
  service.stateChanged = [record](IFcsController*, long state) {
    std::lock_guard<std::mutex> guard(record->lock);
    record->states.push_back(state);
  };
  RegisterFcsControllerService(std::move(service));
  return record;
}

void UninstallFcsController() { RegisterFcsControllerService(FcsControllerService{}); }

}  // namespace yrel::hardware::testing
