#pragma once
// A render progress record for tests: the real CRenderProgress that also
// counts the steps it was advanced by and asks to abort once a given number
// of steps has been reported. Header-only; any thread.
#include <atomic>

#include "dataserver/render3d/com/RenderProgress.h"
#include "platform/atl/CComObject.h"

namespace yrel::testing {

class CRecordingProgress : public CRenderProgress {
 public:
  STDMETHODIMP Advance(double delta) override {
    steps.fetch_add(1);
    return CRenderProgress::Advance(delta);
  }
  STDMETHODIMP get_Abort(VARIANT_BOOL* value) override {
    const int limit = abortAfter.load();
    if (limit >= 0 && steps.load() >= limit) {
      *value = VARIANT_TRUE;
      return S_OK;
    }
    return CRenderProgress::get_Abort(value);
  }
  std::atomic<int> steps{0};
  std::atomic<int> abortAfter{-1};  // abort once this many steps were reported
};

// A new record with one reference, held by the caller.
inline CComObject<CRecordingProgress>* MakeRecordingProgress() {
  CComObject<CRecordingProgress>* object = nullptr;
  if (FAILED(CComObject<CRecordingProgress>::CreateInstance(&object))) return nullptr;
  object->AddRef();
  return object;
}

}  // namespace yrel::testing
