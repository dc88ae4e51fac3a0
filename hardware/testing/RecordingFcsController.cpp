/*
 * Registers a service whose controllers do little more than count themselves. The service's
 * callbacks, the controllers and the test share one record through shared_ptr, so it lasts until
 * the last of them lets go. Creations, shutdowns and live controllers are atomic counts, while
 * state notices are appended under the record's lock.
 */
#include "hardware/testing/RecordingFcsController.h"

#include "hardware/core/FcsControllerService.h"
#include "hardware/testing/FcsControllerStubs.h"

namespace yrel::hardware::testing {
namespace {

class RecordingController final : public FcsControllerStubs {
 public:
  explicit RecordingController(std::shared_ptr<FcsControllerRecord> record) : record_(std::move(record)) {
    ++record_->created;
    ++record_->live;
  }
  // Runs with the last Release, so a live count above zero after shutdown shows that somebody
  // still holds a reference.
  ~RecordingController() { --record_->live; }

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // refuseDispatch is read at each query, so it also affects controllers made before it was set.
    if (iid == IID_IUnknown || iid == __uuidof(IFcsController) || (iid == IID_IDispatch && !record_->refuseDispatch))
      *out = static_cast<IFcsController*>(this);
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
  // Positions are not known: nothing is read.
  STDMETHOD(GetCurrentFocusPosition)(double* z, VARIANT_BOOL* success) override {
    if (!z || !success) return E_INVALIDARG;
    *z = 0;
    *success = VARIANT_FALSE;
    // The call itself succeeds; the caller learns from the success flag that there is no position.
    return S_OK;
  }
  STDMETHOD(GetCurrentStagePosition)(double* x, double* y, VARIANT_BOOL* success) override {
    if (!x || !y || !success) return E_INVALIDARG;
    *x = *y = 0;
    *success = VARIANT_FALSE;
    return S_OK;
  }

 protected:
  HRESULT Unplayed(const char*) override { return E_NOTIMPL; }

 private:
  std::shared_ptr<FcsControllerRecord> record_;
  // The first reference belongs to whoever called create, so no AddRef follows the new.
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
