// A connection point fired on one thread while another advises, unadvises
// and releases sinks: an event in progress holds each sink it calls, so no
// sink is called after its last reference went, and every reference the
// point took is given back.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/com/Com.h"
#include "platform/com/ConnectionPoint.h"

namespace ConnectionPointTests {
namespace {

DEFINE_GUID(kEvents, 0x6A1C3E20, 0x51B7, 0x4F0D, 0x9E, 0x21, 0x3B, 0x8C, 0x47, 0x0A, 0xD2, 0x15);

// Calls a sink took after its last Release.
std::atomic<int> lateCalls{0};

// A sink whose last Release marks it ended; the object itself stays until
// the test ends, so a late call is counted rather than reading freed memory.
class CountedSink final : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    Touch();
    *out = (iid == IID_IUnknown || iid == IID_IDispatch || iid == kEvents) ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override {
    Touch();
    return ++references;
  }
  STDMETHODIMP_(ULONG) Release() override {
    Touch();
    const ULONG left = --references;
    if (left == 0) ended = true;
    return left;
  }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    Touch();
    if (params && params->cArgs == 1 && params->rgvarg[0].vt == VT_I4) ++events;
    return S_OK;
  }

  std::atomic<ULONG> references{1};
  std::atomic<bool> ended{false};
  std::atomic<int> events{0};

 private:
  void Touch() {
    if (ended) ++lateCalls;
  }
};

// An event source with one point; its own count is not the test's concern.
class Source final : public IConnectionPointContainer {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = (iid == IID_IUnknown || iid == IID_IConnectionPointContainer) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    *point = iid == kEvents ? &this->point : nullptr;
    return *point ? S_OK : CONNECT_E_NOCONNECTION;
  }
  yrel::com::ConnectionPoint point{this, kEvents};
};

TEST(ConnectionPoint, SinksUnadvisedAndReleasedWhileAnotherThreadFiresAreNeverCalledAfterTheirLastRelease) {
  lateCalls = 0;
  Source source;
  CountedSink steady;
  DWORD steadyCookie = 0;
  ASSERT_EQ(source.point.Advise(&steady, &steadyCookie), S_OK);

  constexpr int kFires = 20000;
  constexpr size_t kMostSinks = 50000;
  std::atomic<bool> firing{true};
  std::thread worker([&] {
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    for (int i = 0; i < kFires; ++i) {
      number.lVal = i;
      source.point.Fire(1, &number, 1);
    }
    firing = false;
  });
  std::vector<std::unique_ptr<CountedSink>> churned;
  int refused = 0;
  while (firing && churned.size() < kMostSinks) {
    churned.push_back(std::make_unique<CountedSink>());
    CountedSink* sink = churned.back().get();
    DWORD cookie = 0;
    if (source.point.Advise(sink, &cookie) != S_OK) ++refused;
    if (source.point.Unadvise(cookie) != S_OK) ++refused;
    sink->Release();
  }
  worker.join();

  EXPECT_EQ(refused, 0);
  EXPECT_EQ(lateCalls.load(), 0) << "a sink was called after its last Release";
  EXPECT_EQ(steady.events.load(), kFires) << "the sink advised throughout misses no event";
  int held = 0;
  for (const auto& sink : churned) held += sink->references != 0;
  EXPECT_EQ(held, 0) << "the point keeps references it took while firing";
  EXPECT_EQ(source.point.Unadvise(steadyCookie), S_OK);
  EXPECT_EQ(steady.references.load(), 1u);
}

}  // namespace
}  // namespace ConnectionPointTests
