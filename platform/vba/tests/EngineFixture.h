#pragma once
// The engine as its host drives it in a test process: created for a window
// with a host application whose calls are recorded (their DISPIDs and
// flags), the test server's calculator registered for CreateObject, every
// box answered from the UI script, the macro log fresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/atl/AtlBase.h"
#include "platform/atl/tests/server/CalculatorInterfaces.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/vba/Apc.h"
#include "platform/vba/ApcControl.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

// The host application of the tests: a default member with an index, a
// method, a property, an object property by reference, a property holding
// the object whose members are global, and a member that hands out no object.
#define ITESTAPP_MEMBERS(M)                                       \
  M(PROPGET, 0, Item, (LONG index, RETVAL LONG* value))           \
  M(METHOD, 1, Act, ())                                           \
  M(PROPGET, 2, Level, (RETVAL LONG* value))                      \
  M(PROPPUT, 2, Level, (LONG value))                              \
  M(PROPPUTREF, 3, Target, (IDispatch * value))                   \
  M(PROPGET, 4, Root, (RETVAL IDispatch** value))                 \
  M(METHOD, 5, NoObject, (RETVAL IDispatch** value))              \
  M(METHOD, 6, Scale, (FLOAT* value))
YREL_DUAL_INTERFACE(ITestApp, IDispatch, ITESTAPP_MEMBERS, 0x6B2E7CF4, 0x4F1A, 0x4D6E, 0x9B, 0x30, 0x52, 0x1C, 0x7E,
                    0x08, 0x3D, 0x44);

namespace vba_testing {

class CTestApp : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<ITestApp> {
 public:
  BEGIN_COM_MAP(CTestApp)
  COM_INTERFACE_ENTRY(ITestApp)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* info, UINT* argErr) override {
    std::string call = std::to_string(id) + ":" + std::to_string(flags);
    if (params && params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT) call += ":named";
    calls.push_back(call);
    return IDispatchImpl<ITestApp>::Invoke(id, riid, lcid, flags, params, result, info, argErr);
  }
  STDMETHODIMP get_Item(LONG index, LONG* value) override {
    *value = index * 10;
    return S_OK;
  }
  STDMETHODIMP Act() override { return S_OK; }
  STDMETHODIMP get_Level(LONG* value) override {
    *value = level;
    return S_OK;
  }
  STDMETHODIMP put_Level(LONG value) override {
    level = value;
    return S_OK;
  }
  STDMETHODIMP putref_Target(IDispatch* value) override {
    target = value;
    return S_OK;
  }
  STDMETHODIMP get_Root(IDispatch** value) override {
    *value = root;
    if (root) root->AddRef();
    return S_OK;
  }
  STDMETHODIMP NoObject(IDispatch** value) override {
    *value = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP Scale(FLOAT* value) override {
    *value *= 2;
    return S_OK;
  }
  std::vector<std::string> calls;
  LONG level = 7;
  IDispatch* target = nullptr;  // borrowed
  IDispatch* root = nullptr;    // borrowed
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(YREL_TEST_SERVER_PATH), S_OK);
    yrel::vba::ResetEngine();
    yrel::vba::TakeMacroLog();
    yrel::platform::TakeUiCalls();
    ASSERT_EQ(CComObject<CTestApp>::CreateInstance(&app), S_OK);
    app->AddRef();
    ASSERT_EQ(ApcCreateEngine(nullptr, u"Vobrin", app, &engine), S_OK);
    ASSERT_EQ(engine->CreateProject(&project), S_OK);
    ASSERT_EQ(project->AddItem(u"KqvVbaDocFile", APC_ITEM_DOCUMENT, nullptr), S_OK);
    ASSERT_EQ(project->AddItem(u"Module1", APC_ITEM_MODULE, nullptr), S_OK);
  }
  void TearDown() override {
    if (project) project->Release();
    if (engine) {
      engine->Close();
      engine->Release();
    }
    app->Release();
    yrel::platform::ClearUiScript();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  // Runs Main of Module1 with this source; the HRESULT of the run.
  HRESULT Run(const std::string& source, const char16_t* procedure = u"Main") {
    const std::u16string text(source.begin(), source.end());
    EXPECT_EQ(project->PutSource(u"Module1", text.c_str()), S_OK);
    return project->RunProcedure(u"Module1", procedure);
  }
  std::vector<std::string> Log() { return yrel::vba::TakeMacroLog(); }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  LONG LastError() {
    LONG number = 0, line = 0;
    BSTR text = nullptr, module = nullptr;
    project->GetLastError(&number, &text, &module, &line);
    SysFreeString(text);
    SysFreeString(module);
    return number;
  }

  CComObject<CTestApp>* app = nullptr;
  IApc* engine = nullptr;
  IApcProject* project = nullptr;
};

}  // namespace vba_testing
