#pragma once
// The root over the scripted automation host: the host's class object
// registered for the process, the test clock driven by a helper thread
// whenever the root sleeps (no test sleeps), a test distributor, and test
// command groups that log what reaches them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "automation/testing/FakeAutomationHost.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/root/YrelRoot.h"
#include "uiroot/testing/ClockDriver.h"
#include "uiroot/testing/RequeryClient.h"
#include "uiroot/testing/TestCommandDistributor.h"

namespace frontis::testing {

using kqv::testing::FakeAutomationHost;

// What reaches the test groups, in order, shared by all of them.
inline std::vector<std::string>& GroupLog() {
  static std::vector<std::string> log;
  return log;
}

inline std::string VariantText(const VARIANT& v) {
  if (v.vt == VT_EMPTY) return "empty";
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeType(&text, &v, 0, VT_BSTR))) return "?";
  std::string s = yrel::com::BstrToUtf8(text.bstrVal);
  VariantClear(&text);
  return s;
}

// A command group with one command "<Name>.Command" that logs every hand-over and event.
template <int N>
class CTestGroup : public CComObjectRootEx<CComSingleThreadModel>,
                   public CSharedValueListener,
                   public CAutomationLinks,
                   public CMicroscopeLinks,
                   public CDyeDatabaseLinks,
                   public CCommandGroup<CTestGroup<N>> {
 public:
  BEGIN_COM_MAP(CTestGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  using Base = CCommandGroup<CTestGroup<N>>;

  CTestGroup() { this->Rebuild(); }
  void FinalRelease() { Log("released"); }
  static std::string Name() { return "G" + std::to_string(N); }
  static void Log(const std::string& what) { GroupLog().push_back(Name() + " " + what); }

  bool BuildCommands() {
    int base = 0;
    if (!this->BeginBuild(1, base)) return false;
    auto* record = this->BuildRecord(base, 0, (Name() + ".Command").c_str(), 0);
    if (!record) return false;
    record->IsEnabled = &CTestGroup::Enabled;
    return true;
  }
  int Enabled(LONG) { return 1; }

  HRESULT SetCommandDistributor(IYrelCommandDistributor* distributor) {
    Log(distributor ? "distributor" : "no distributor");
    return Base::SetCommandDistributor(distributor);
  }
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override {
    Log(std::string("automation") + (kqv && info && fcs && tools ? " all" : " some missing"));
    return CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  }
  HRESULT SetMicroscopeController(IMicroscopeController* controller) override {
    Log(controller ? "controller" : "no controller");
    return CMicroscopeLinks::SetMicroscopeController(controller);
  }
  HRESULT SetDyeDatabase(IDyeDatabase* database) override {
    Log(database ? "dye database" : "no dye database");
    return S_OK;
  }
  void OnEvent(LONG number, const VARIANT& value) override {
    Log("event " + std::to_string(number) + " " + VariantText(value));
  }
  void OnObjectPropertyChanged(LONG number, const char* object, LONG property, const VARIANT& value) override {
    Log("property " + std::to_string(number) + " " + (object ? object : "<null>") + " " + std::to_string(property) + " " +
        VariantText(value));
  }
  void OnSharedValueChanged(LONG index, const VARIANT& value) override {
    Log("value " + std::to_string(index) + " " + VariantText(value));
  }
};

inline HRESULT FailingCreation(CGroupInstance&) { return E_OUTOFMEMORY; }

class RootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    FakeAutomationHost::ResetScript();
    GroupLog().clear();
    ASSERT_EQ(FakeAutomationHost::RegisterFactory(&cookie_), S_OK);
    distributor = CTestCommandDistributor::Create();
    CComObject<CYrelRoot>* made = nullptr;
    ASSERT_EQ(CComObject<CYrelRoot>::CreateInstance(&made), S_OK);
    made->AddRef();
    object = made;
    root = made;
  }
  void TearDown() override {
    // The client's exit path: the distributor withdrawn, then the last reference.
    if (root) EXPECT_EQ(root->SetCommandDistributor(nullptr), S_OK);
    if (object) object->Release();
    object = nullptr;
    root = nullptr;
    if (distributor) distributor->Release();
    FakeAutomationHost::RevokeFactory(cookie_);
    EXPECT_EQ(FakeAutomationHost::Alive(), 0) << "the host is released";
    CoUninitialize();
  }

  // The table with test groups in slots 0 (G0), 2 (G2, takes the controller) and 10 (G10, dye database then controller).
  static CGroupFactoryTable TestGroups() {
    CGroupFactoryTable table = DefaultGroupFactories();
    for (auto& row : table) row.create = nullptr;
    table[0].create = &CreateGroup<CTestGroup<0>>;
    table[2].create = &CreateGroup<CTestGroup<2>>;
    table[10].create = &CreateGroup<CTestGroup<10>>;
    return table;
  }

  HRESULT SetLine(const char* line) {
    BSTR text = yrel::com::BstrFromUtf8(line);
    const HRESULT hr = root->SetCommandLine(text);
    SysFreeString(text);
    return hr;
  }
  // Starts the host with the distributor and logs in; the login's continue flag.
  VARIANT_BOOL StartAndLogIn() {
    EXPECT_EQ(root->SetCommandDistributor(distributor), S_OK);
    VARIANT_BOOL go = 5;
    EXPECT_EQ(root->PreConfigurationLoad(&go), S_OK);
    return go;
  }

  CComObject<CYrelRoot>* object = nullptr;
  IYrelRoot* root = nullptr;
  CTestCommandDistributor* distributor = nullptr;
  DWORD cookie_ = 0;
};

}  // namespace frontis::testing
