// The two ways a hardware event leaves the system object: the post to the
// main window and the advised sinks. Without a main window the event goes
// nowhere.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/KetraApp.h"
#include "hardware/core/LightPathService.h"
#include "hardware/testing/ErrorRecorder.h"
#include "platform/com/Bstr.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware {
namespace {

class Sink : public CComObjectRootEx<CComMultiThreadModel>, public IDispatch {
 public:
  BEGIN_COM_MAP(Sink)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY_IID(IID__IHardwareEvent, IDispatch)
  END_COM_MAP()
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id != 2 || !params || params->cArgs != 4) return DISP_E_BADPARAMCOUNT;
    std::lock_guard<std::mutex> guard(lock);
    events.push_back(params->rgvarg[3].lVal);
    if (params->rgvarg[2].vt == VT_BSTR) objects.push_back(yrel::com::BstrToUtf8(params->rgvarg[2].bstrVal));
    values.push_back(params->rgvarg[0].vt == VT_I4 ? params->rgvarg[0].lVal : -99);
    kinds.push_back({params->rgvarg[3].vt, params->rgvarg[2].vt, params->rgvarg[1].vt});
    return S_OK;
  }
  std::vector<long> Events() {
    std::lock_guard<std::mutex> guard(lock);
    return events;
  }
  std::vector<std::vector<VARTYPE>> Kinds() {
    std::lock_guard<std::mutex> guard(lock);
    return kinds;
  }
  std::vector<std::string> Objects() {
    std::lock_guard<std::mutex> guard(lock);
    return objects;
  }
  std::vector<long> Values() {
    std::lock_guard<std::mutex> guard(lock);
    return values;
  }
  std::mutex lock;
  std::vector<long> events, values;
  std::vector<std::string> objects;
  std::vector<std::vector<VARTYPE>> kinds;
};

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

class HardwareEventPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
    system->AddRef();
    system->Init(0);
    ASSERT_EQ(CComObject<Sink>::CreateInstance(&sink), S_OK);
    sink->AddRef();
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(static_cast<IConnectionPointContainer*>(system)->FindConnectionPoint(IID__IHardwareEvent, &point), S_OK);
    ASSERT_EQ(point->Advise(static_cast<IDispatch*>(sink), &cookie), S_OK);
  }
  void TearDown() override {
    Pump();
    KetraApplication::End();
    system->Release();
    static_cast<IDispatch*>(sink)->Release();
  }
  void Fire(long event) {
    VARIANT empty;
    VariantInit(&empty);
    system->FireHardwareEvent(event, "Argon", 1, empty);
  }
  testing::ErrorRecorder errors;
  CComObject<CHardwareSystem>* system = nullptr;
  CComObject<Sink>* sink = nullptr;
  DWORD cookie = 0;
};

TEST_F(HardwareEventPathTest, WithoutAMainWindowAnEventReachesNoSink) {
  KetraApplication::End();
  Fire(eEventLaser);
  EXPECT_TRUE(sink->Events().empty());
  ASSERT_TRUE(KetraApplication::Start());
  Fire(eEventLaser);
  EXPECT_EQ(sink->Events(), std::vector<long>{eEventLaser});
}

// Clients (the data server first) take the event and property numbers only
// as 32-bit integers.
TEST_F(HardwareEventPathTest, AnEventCarriesItsNumbersAs32BitIntegers) {
  ASSERT_TRUE(KetraApplication::Start());
  Fire(eEventLaser);
  const std::vector<std::vector<VARTYPE>> expected{{VT_I4, VT_BSTR, VT_I4}};
  EXPECT_EQ(sink->Kinds(), expected);
}

// The light path state is told to the sinks also when no main window takes
// its record.
TEST_F(HardwareEventPathTest, TheLightPathStateReachesTheSinksWithOrWithoutAMainWindow) {
  long state = 3;
  LightPathService service;
  service.getState = [&state](long& s, long& k) {
    s = state;
    k = 2;
    return true;
  };
  service.setState = [&state](long s) {
    state = s;
    return true;
  };
  RegisterLightPathService(std::move(service));
  const struct {
    bool window;
    long state;
  } cases[] = {{false, 3}, {true, 4}, {false, 1}};
  std::vector<long> values;
  for (const auto& c : cases) {
    if (c.window) {
      ASSERT_TRUE(KetraApplication::Start());
    } else {
      KetraApplication::End();
    }
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(system->bSetSystemState(LONG(c.state), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    values.push_back(c.state);
    EXPECT_EQ(sink->Values(), values) << "window " << c.window;
  }
  // The same state again is no change.
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(system->bSetSystemState(1, &ok), S_OK);
  EXPECT_EQ(sink->Events(), std::vector<long>(3, eEventState));
  EXPECT_EQ(sink->Objects(), std::vector<std::string>(3, "SystemState"));
  RegisterLightPathService(LightPathService{});
}

}  // namespace
}  // namespace yrel::hardware
