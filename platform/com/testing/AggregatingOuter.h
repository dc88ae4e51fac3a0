#pragma once
// An outer object for tests of aggregation that holds one inner object:
// it answers IUnknown itself, sends every other interface to the inner
// object's own IUnknown and releases that at its end. It lives on the
// test's stack (starts with one reference, never deletes itself).
#include <atomic>

#include "platform/com/Unknown.h"

namespace yrel::com::testing {

class AggregatingOuter final : public IUnknown {
 public:
  AggregatingOuter() = default;
  AggregatingOuter(const AggregatingOuter&) = delete;
  AggregatingOuter& operator=(const AggregatingOuter&) = delete;
  ~AggregatingOuter() {
    if (inner) inner->Release();
  }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return inner ? inner->QueryInterface(iid, out) : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }

  std::atomic<ULONG> refs{1};
  IUnknown* inner = nullptr;  // the inner object's own IUnknown, released at the end
};

}  // namespace yrel::com::testing
