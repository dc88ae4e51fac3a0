// The automation host as its clients meet it: the built library, registered
// in the test's registry and loaded by the COM runtime; "Kqv7Vba.Application"
// created by ProgID and answering a late-binding client by dispatch id.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "automation/VobrinResource.h"
#include "interfaces/automation/IKqvApplication.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "interfaces/automation/Kqv7VbaEvents.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/KeptLibraries.h"
#include "platform/base/Module.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/testing/CountedDispatch.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestChild.h"
#include "platform/testing/TestHome.h"
#include "platform/registry/Registry.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

std::string ClassesText(const std::string& key, const char* value = nullptr) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<none>";
  char text[1024] = {};
  // One byte less than the buffer, so the zero at its end always closes the text, even if the
  // value was stored without one.
  DWORD size = sizeof(text) - 1, type = 0;
  const LSTATUS status = RegQueryValueExA(handle, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS ? std::string(text) : "<no value>";
}

// One IDispatch::Invoke as a late-binding client makes it; arguments last first.
HRESULT Call(IDispatch* object, DISPID dispid, WORD flags, const std::vector<CComVariant>& args, VARIANT* result,
             EXCEPINFO* error = nullptr) {
  std::vector<VARIANT> values(args.begin(), args.end());  // shallow: the list keeps them
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{values.empty() ? nullptr : values.data(), nullptr, static_cast<UINT>(values.size()), 0};
  // A property put has to name its new value with DISPID_PROPERTYPUT; the other kinds of call go
  // without named arguments.
  if (flags == DISPATCH_PROPERTYPUT) params.rgdispidNamedArgs = &named, params.cNamedArgs = 1;
  EXCEPINFO ignored{};
  const HRESULT hr = object->Invoke(dispid, IID_NULL, 0, flags, &params, result, error ? error : &ignored, nullptr);
  // The strings of a failed call belong to the caller. They are freed here only when no EXCEPINFO
  // was passed in; otherwise whoever passed it frees them.
  if (!error) {
    SysFreeString(ignored.bstrSource);
    SysFreeString(ignored.bstrDescription);
    SysFreeString(ignored.bstrHelpFile);
  }
  return hr;
}

// An out argument: the callee writes through the pointer, and copying the VARIANT copies the
// pointer, not the number. The variable must therefore outlive the call.
CComVariant Ref(SHORT* value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | VT_I2;
  v.piVal = value;
  return CComVariant(v);
}

// Reads the host's settings of the current user straight from the registry, so a test sees what
// was really stored and not what the host remembers. The failure texts are those of ClassesText.
std::string UserSetting(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Vobrin\\Settings", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return "<none>";
  char text[512] = {};
  DWORD size = sizeof(text) - 1, type = 0;
  const LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? std::string(text) : "<no value>";
}

// Handles what is queued, including messages posted meanwhile, and returns once the queue is
// empty; it does not wait for more. Macro runs and event delivery happen only in here, so the
// tests can check the state before and after it.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A client's sink: each event noted in one log shared by all sinks, with the sink's tag.
class Sink final : public yrel::com::testing::CountedDispatch {
 public:
  // The log is held by reference and must outlive the sink.
  Sink(std::string tag, std::vector<std::string>& log)
      : CountedDispatch(IID__IKqvApplicationEvents), tag_(std::move(tag)), log_(log) {}
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    // Arguments stand last first.
    std::string entry = tag_ + ":" + std::to_string(id) + ":" + std::to_string(p->rgvarg[p->cArgs - 1].lVal);
    // With four arguments, index 3 is the first and 0 the last. The name at index 2 goes into its
    // own list, which keeps the entries short: 21, a name, 3 and 2.5 give "A:2:21:3:2.500000", as
    // to_string writes six decimals.
    if (id == 2 && p->cArgs == 4) {
      names.push_back(p->rgvarg[2].vt == VT_BSTR ? yrel::com::BstrToUtf8(p->rgvarg[2].bstrVal) : "<none>");
      entry += ":" + std::to_string(p->rgvarg[1].lVal) + ":" + std::to_string(p->rgvarg[0].dblVal);
    } else if (id == 1 && p->cArgs == 2) {
      entry += ":" + std::to_string(p->rgvarg[0].lVal);
    }
    log_.push_back(entry);
    return S_OK;
  }
  std::vector<std::string> names;

 private:
  std::string tag_;
  std::vector<std::string>& log_;
};

class VobrinServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // The script of user interface answers is set up before each test and cleared after it, so
    // nothing carries over from one test to the next.
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    // Done for every test, because one of them unregisters the library.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(VOBRIN_SERVER_PATH), S_OK);
  }
  void TearDown() override {
    // The library is freed while the apartment still stands, so the next test loads it afresh. An
    // object a test left alive would keep it loaded.
    CoFreeUnusedLibraries();
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
};

TEST_F(VobrinServer, RegistrationWritesTheClassKeysAndTheTypeLibraryAndUnregistrationRemovesThem) {
  const std::string clsid = "{B5B73D92-A8BB-11D3-A658-00104B4C7EAF}";
  const std::string key = "CLSID\\" + clsid;
  EXPECT_EQ(ClassesText("Kqv7Vba.Application.1"), "KqvApplication");
  EXPECT_EQ(ClassesText("Kqv7Vba.Application.1\\CLSID"), clsid);
  EXPECT_EQ(ClassesText("Kqv7Vba.Application"), "KqvApplication");
  EXPECT_EQ(ClassesText("Kqv7Vba.Application\\CLSID"), clsid);
  // A client that asks without a version is led to the current one, and both names give the same
  // class id.
  EXPECT_EQ(ClassesText("Kqv7Vba.Application\\CurVer"), "Kqv7Vba.Application.1");
  EXPECT_EQ(ClassesText(key), "KqvApplication");
  EXPECT_EQ(ClassesText(key + "\\ProgID"), "Kqv7Vba.Application.1");
  EXPECT_EQ(ClassesText(key + "\\VersionIndependentProgID"), "Kqv7Vba.Application");
  // This key only has to exist. It needs no default value, so "<no value>" passes here as well.
  EXPECT_NE(ClassesText(key + "\\Programmable"), "<none>");
  // The full path depends on the build, so only the library's name is looked for.
  EXPECT_NE(ClassesText(key + "\\InprocServer32").find("libvobrin"), std::string::npos);
  EXPECT_EQ(ClassesText(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(ClassesText(key + "\\TypeLib"), "{FDC2AFEE-8DD2-11D3-A63C-00104B4C7EAF}");
  EXPECT_NE(ClassesText("TypeLib\\{FDC2AFEE-8DD2-11D3-A63C-00104B4C7EAF}\\1.0\\0\\win32"), "<none>");
  // This class is still served by DllGetClassObject, as the next test shows; it just cannot be
  // found through the registry.
  EXPECT_EQ(ClassesText("CLSID\\{4423B253-911F-11D3-A63E-00104B4C7EAF}"), "<none>")
      << "the event handler has no keys of its own";

  ASSERT_EQ(yrel::com::testing::UnregisterServerLibrary(VOBRIN_SERVER_PATH), S_OK);
  EXPECT_EQ(ClassesText(key), "<none>") << "the class key goes whole";
  EXPECT_EQ(ClassesText("Kqv7Vba.Application.1"), "<none>");
  EXPECT_EQ(ClassesText("Kqv7Vba.Application"), "<none>");
  EXPECT_EQ(ClassesText("TypeLib\\{FDC2AFEE-8DD2-11D3-A63C-00104B4C7EAF}\\1.0\\0\\win32"), "<none>");
}

TEST_F(VobrinServer, TheLibraryServesItsTwoClassesAndNoOtherAndUnloadsWhenTheLastObjectGoes) {
  // Loaded directly and not through COM, so that DllGetClassObject can be asked for classes the
  // registry does not list.
  HMODULE library = LoadLibraryA(VOBRIN_SERVER_PATH);
  ASSERT_TRUE(library);
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
  auto get = reinterpret_cast<GetClassObject>(GetProcAddress(library, "DllGetClassObject"));
  ASSERT_TRUE(get);
  EXPECT_EQ(get(CLSID_Kqv7Application, IID_IClassFactory, nullptr), E_POINTER);
  IClassFactory* factory = nullptr;
  // Starts as something other than null, so the check below proves that the failing call cleared
  // it.
  void* none = reinterpret_cast<void*>(1);
  // The root object's class cannot be created from outside: a client gets the root from the entry
  // object's get_Kqv7.
  EXPECT_EQ(get(CLSID_Kqv7, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(none, nullptr);
  ASSERT_EQ(get(CLSID_EventInterface, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IClassFactory* again = nullptr;
  ASSERT_EQ(get(CLSID_EventInterface, IID_IClassFactory, reinterpret_cast<void**>(&again)), S_OK);
  EXPECT_EQ(again, factory) << "one class factory per class";
  // Each request added a reference to the one shared factory, so both pointers have to be
  // released.
  again->Release();
  factory->Release();
  // Comes after the factory's last release, since the factory's code lives in the library.
  FreeLibrary(library);

  CComPtr<IKqvApplication> application;
  ASSERT_EQ(application.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
  CComPtr<IKqvApplication> byVersion;
  ASSERT_EQ(byVersion.CoCreateInstance(u"Kqv7Vba.Application.1"), S_OK);
  CComPtr<IVobrinMassageFilter> filter;
  EXPECT_EQ(application->QueryInterface(IID_IVobrinMassageFilter, reinterpret_cast<void**>(&filter)), S_OK);
  CComPtr<IProvideClassInfo2> classInfo;
  // Through this interface a scripting client learns which event interface to implement, without
  // knowing it beforehand.
  ASSERT_EQ(application->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&classInfo)), S_OK);
  GUID source{};
  EXPECT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
  EXPECT_EQ(source, IID__IKqvApplicationEvents);
  CComPtr<IKqv> root;
  EXPECT_EQ(application->get_Kqv7(&root), S_OK);
  ASSERT_TRUE(root) << "the root automation object";
  CComPtr<IDispatch> dispatchOnly;
  EXPECT_EQ(root->QueryInterface(IID_DKqv, reinterpret_cast<void**>(&dispatchOnly)), S_OK) << "DKqv";
  CComPtr<ISupportErrorInfo> errors;
  ASSERT_EQ(root->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errors)), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IKqv), S_OK);
  // S_FALSE is the plain "no" here: the root reports error details for its own interface, not for
  // that of the entry object.
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IKqvApplication), S_FALSE);
  CComPtr<IProvideClassInfo2> rootClass;
  ASSERT_EQ(root->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&rootClass)), S_OK);
  CComPtr<ITypeInfo> rootInfo;
  EXPECT_EQ(rootClass->GetClassInfo(&rootInfo), S_OK);
  TYPEATTR* attributes = nullptr;
  // The attributes belong to the type information and must be handed back to it. Without type
  // information the block is skipped, as the check above has then failed already.
  if (rootInfo && SUCCEEDED(rootInfo->GetTypeAttr(&attributes))) {
    EXPECT_EQ(attributes->guid, CLSID_Kqv7);
    rootInfo->ReleaseTypeAttr(attributes);
  }
  // The object's own methods refuse a null out pointer with E_INVALIDARG, unlike
  // DllGetClassObject, which answers E_POINTER.
  EXPECT_EQ(application->get_Kqv7(nullptr), E_INVALIDARG);
  CComVariant path;
  CComDispatchDriver(application.p).GetProperty(1, &path);
  EXPECT_EQ(path.vt, VT_BSTR) << "the project path through IDispatch";

  CoFreeUnusedLibraries();
  EXPECT_TRUE(yrel::com::IsServerLibraryLoaded(VOBRIN_SERVER_PATH)) << "objects live: the library stays";
  // Everything is released by hand because the smart pointers would let go only at the end of the
  // test, after the check. One more pointer taken above needs its release here too, or the library
  // counts as loaded.
  filter.Release();
  classInfo.Release();
  rootInfo.Release();
  rootClass.Release();
  errors.Release();
  dispatchOnly.Release();
  root.Release();
  byVersion.Release();
  application.Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(yrel::com::IsServerLibraryLoaded(VOBRIN_SERVER_PATH));
  // COM letting the library go and the module leaving the process are two things. In a build that
  // keeps libraries mapped the module is still found; in any other it must be gone.
  EXPECT_EQ(GetModuleHandleA(VOBRIN_SERVER_PATH) != nullptr, yrel::platform::kLibrariesStayMapped);
}

// Each load of the library starts afresh: the window classes one load
// registered go with it, and the next load runs a macro and opens the
// editor as the first did.
TEST_F(VobrinServer, EveryLoadRunsAMacroAndShowsTheEditorAndLeavesNoWindowClassBehind) {
  const char* const classes[] = {"MacroRunWindow", "YrelMacroEditor"};
  // The later rounds are the point: each meets whatever the round before left behind, such as a
  // window class whose name is still taken.
  for (int load = 1; load <= 3; ++load) {
    SCOPED_TRACE("load " + std::to_string(load));
    {
      // The pointers live in a block of their own, so they are released before the libraries are
      // freed below.
      CComPtr<IKqvApplication> application;
      ASSERT_EQ(application.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
      ASSERT_TRUE(yrel::com::IsServerLibraryLoaded(VOBRIN_SERVER_PATH));
      SHORT success = 0;
      CComPtr<IVobrinProject> project;
      ASSERT_EQ(application->ProjectNew(&success, &project), S_OK);
      // S_OK alone proves nothing, since a failed project command answers it too; the flag and the
      // pointer tell.
      ASSERT_TRUE(success && project);
      VARIANT_BOOL started = VARIANT_FALSE;
      ASSERT_EQ(project->MacroRecordStart(CComBSTR(std::string_view("Once")), CComBSTR(std::string_view("")), &started),
                S_OK);
      ASSERT_EQ(started, VARIANT_TRUE);
      ASSERT_EQ(project->MacroRecordEnd(0), S_OK);
      CComBSTR name;
      ASSERT_EQ(project->get_MacroName(0, &name), S_OK);
      const std::string macro = yrel::com::BstrToUtf8(name);
      // Finding the text at position 0 makes this a test of the beginning only; the full name may
      // go on after "NewMacros.Once".
      ASSERT_EQ(macro.rfind("NewMacros.Once", 0), 0u) << macro;

      // The run waits for the message loop in a window of its own, which goes when it has run.
      ASSERT_EQ(project->MacroRun(name), S_OK);
      // The window's title is the macro's full name, which ties it to this very run. MacroRun has
      // only scheduled the macro and returned.
      EXPECT_NE(FindWindowA("MacroRunWindow", macro.c_str()), nullptr) << "the run is scheduled";
      Pump();
      // Without a title any window of the class would be found, so no run at all may be left over.
      EXPECT_EQ(FindWindowA("MacroRunWindow", nullptr), nullptr) << "the run is done";

      VARIANT_BOOL shown = VARIANT_FALSE;
      ASSERT_EQ(application->ShowVBAEditor(1, &shown), S_OK);
      EXPECT_EQ(shown, VARIANT_TRUE);
      EXPECT_NE(FindWindowA("YrelMacroEditor", nullptr), nullptr) << "the editor is open";
      ASSERT_EQ(application->ShowVBAEditor(0, &shown), S_OK);

      VARIANT_BOOL closed = VARIANT_FALSE;
      EXPECT_EQ(application->ProjectCloseAll(&closed), S_OK);
    }
    // Messages still queued are handled while the library's window code is loaded; after the next
    // call it may be gone.
    Pump();
    CoFreeUnusedLibraries();
    ASSERT_FALSE(yrel::com::IsServerLibraryLoaded(VOBRIN_SERVER_PATH));
    // A build that keeps libraries mapped keeps their window classes too.
    if (yrel::platform::kLibrariesStayMapped) continue;
    for (const char* name : classes) {
      WNDCLASSA left{};
      EXPECT_FALSE(GetClassInfoA(nullptr, name, &left)) << name << " outlived the library";
    }
  }
}

TEST_F(VobrinServer, TheEntryObjectAnswersALateBindingClientByDispatchId) {
  CComPtr<IDispatch> application;
  ASSERT_EQ(application.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);

  // The project path goes to the program options, which keep it in the settings.
  CComVariant none;
  ASSERT_EQ(Call(application, 1, DISPATCH_PROPERTYPUT, {CComVariant(u"C:\\Macros\\Daily")}, nullptr), S_OK);
  // The put must reach the registry at once, not just a member of the object that the get below
  // would read back.
  EXPECT_EQ(UserSetting("ProjectFilePath"), "C:\\Macros\\Daily");
  CComVariant path;
  ASSERT_EQ(Call(application, 1, DISPATCH_PROPERTYGET, {}, &path), S_OK);
  ASSERT_EQ(path.vt, VT_BSTR);
  EXPECT_EQ(yrel::com::BstrToUtf8(path.bstrVal), "C:\\Macros\\Daily");

  struct Answer {
    // The rows run in order on one object, and the later ones count on the earlier: the editor is
    // shown before it is hidden. The value is kept as a LONG, so VARIANT_TRUE stands as -1.
    const char* what;
    DISPID dispid;
    WORD flags;
    std::vector<CComVariant> args;
    VARTYPE vt;
    LONG value;
  } answers[] = {
      {"no project is open", 8, DISPATCH_METHOD, {}, VT_I4, 0},
      {"the editor is shown", 5, DISPATCH_METHOD, {CComVariant(SHORT(1))}, VT_BOOL, VARIANT_TRUE},
      {"and hidden again", 5, DISPATCH_METHOD, {CComVariant(SHORT(0))}, VT_BOOL, VARIANT_TRUE},
      {"no macro runs", 26, DISPATCH_PROPERTYGET, {}, VT_BOOL, VARIANT_FALSE},
      {"closing no project", 17, DISPATCH_METHOD, {}, VT_BOOL, VARIANT_TRUE},
  };
  for (Answer& a : answers) {
    CComVariant result;
    ASSERT_EQ(Call(application, a.dispid, a.flags, a.args, &result), S_OK) << a.what;
    EXPECT_EQ(result.vt, a.vt) << a.what;
    // A VT_BOOL fills only two bytes of the union, so it is read as boolVal and then widened; lVal
    // could take in bytes that were never set.
    EXPECT_EQ(a.vt == VT_BOOL ? LONG(result.boolVal) : result.lVal, a.value) << a.what;
  }

  // A project command that fails answers S_OK with Success FALSE and no project.
  SHORT success = 1;
  CComVariant project;
  // The last parameter goes first: Success is the second parameter of the command and the path the
  // first.
  EXPECT_EQ(Call(application, 6, DISPATCH_METHOD, {Ref(&success), CComVariant(u"/nowhere/Missing.qvb")}, &project), S_OK);
  EXPECT_EQ(success, VARIANT_FALSE);
  // Both forms of "no project" are accepted, an empty VARIANT or an object pointer that is null.
  EXPECT_TRUE(project.vt == VT_EMPTY || (project.vt == VT_DISPATCH && !project.pdispVal)) << project.vt;

  // The root and the FCS bridge, before any initialisation: the root is
  // not initialised, and the bridge, not connected, opens no page.
  CComVariant root;
  ASSERT_EQ(Call(application, 3, DISPATCH_PROPERTYGET, {}, &root), S_OK);
  ASSERT_EQ(root.vt, VT_DISPATCH);
  CComVariant initDone;
  ASSERT_EQ(Call(root.pdispVal, 87, DISPATCH_METHOD, {}, &initDone), S_OK);
  EXPECT_EQ(initDone.vt, VT_BOOL);
  EXPECT_EQ(initDone.boolVal, VARIANT_FALSE);
  CComVariant fcs;
  ASSERT_EQ(Call(application, 4, DISPATCH_PROPERTYGET, {}, &fcs), S_OK);
  ASSERT_EQ(fcs.vt, VT_DISPATCH);
  CComVariant page;
  ASSERT_EQ(Call(fcs.pdispVal, 2, DISPATCH_METHOD, {}, &page), S_OK);
  EXPECT_EQ(page.boolVal, VARIANT_FALSE);
  // An unknown id must be refused, so that a client can tell it from a member that returns
  // nothing.
  EXPECT_EQ(Call(application, 99, DISPATCH_METHOD, {}, &none), DISP_E_MEMBERNOTFOUND);

  // The macro engine's share of the client's loop.
  CComPtr<IVobrinMassageFilter> filter;
  ASSERT_EQ(application->QueryInterface(IID_IVobrinMassageFilter, reinterpret_cast<void**>(&filter)), S_OK);
  // The filter's three members each refuse a null out pointer, before the calls below use them
  // properly.
  EXPECT_EQ(filter->MessageFilter(nullptr, WM_KEYDOWN, 9, 0, nullptr), E_INVALIDARG);
  EXPECT_EQ(filter->DoIdle(nullptr), E_INVALIDARG);
  EXPECT_EQ(filter->GetIApc(nullptr), E_INVALIDARG);
  // Both start as true; for the key message, the FALSE checked below therefore comes from the
  // filter. The idle answer is not compared.
  VARIANT_BOOL handled = VARIANT_TRUE, more = VARIANT_TRUE;
  EXPECT_EQ(filter->MessageFilter(nullptr, WM_KEYDOWN, 9, 0, &handled), S_OK);
  EXPECT_EQ(handled, VARIANT_FALSE) << "the engine has no window that wants the key";
  EXPECT_EQ(filter->DoIdle(&more), S_OK);
  CComPtr<IUnknown> engine;
  EXPECT_EQ(filter->GetIApc(&engine), S_OK);
  EXPECT_NE(engine.p, nullptr) << "the engine made for the host's frame";
}

TEST_F(VobrinServer, EventsRaisedAtItsHandlerReachEverySinkOfEveryEntryObjectAfterTheServersCallInPostingOrder) {
  // The instrument and the servers have to be in place before the root is initialised below, as
  // that is when it connects to them.
  ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
  for (const char* path : {KETRA_SERVER_PATH, RASTRION_SERVER_PATH, DARVO_SERVER_PATH, STATIVO_SERVER_PATH})
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(path), S_OK) << path;
  // The log and the sinks stand outside the block, so they outlive the entry objects that hold
  // them.
  std::vector<std::string> log;
  Sink a("A", log), b("B", log), c("C", log);
  {
    CComPtr<IKqvApplication> first, second;
    ASSERT_EQ(first.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
    ASSERT_EQ(second.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
    DWORD cookies[3] = {};
    // Two sinks on one entry object and one on the other let the expected log show both orders,
    // that of the clients and that of the sinks within a client.
    ASSERT_EQ(AtlAdvise(first, static_cast<IDispatch*>(&a), IID__IKqvApplicationEvents, &cookies[0]), S_OK);
    ASSERT_EQ(AtlAdvise(first, static_cast<IDispatch*>(&b), IID__IKqvApplicationEvents, &cookies[1]), S_OK);
    ASSERT_EQ(AtlAdvise(second, static_cast<IDispatch*>(&c), IID__IKqvApplicationEvents, &cookies[2]), S_OK);

    // The root connects the data server: from then on events are delivered.
    CComPtr<IKqv> root;
    ASSERT_EQ(first->get_Kqv7(&root), S_OK);
    CComVariant done;
    ASSERT_EQ(Call(root, 88, DISPATCH_METHOD, {CComVariant("")}, &done), S_OK);
    ASSERT_EQ(done.boolVal, VARIANT_TRUE);
    Pump();
    // Drops what the initialisation itself may have delivered. The loop is run first, because
    // events arrive only through it.
    log.clear();

    // The handler a server gets, made by the library's own class object.
    HMODULE library = LoadLibraryA(VOBRIN_SERVER_PATH);
    ASSERT_TRUE(library);
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
    auto get = reinterpret_cast<GetClassObject>(GetProcAddress(library, "DllGetClassObject"));
    CComPtr<IClassFactory> factory;
    // The handler has no registry keys, so CoCreateInstance could not find it; its factory has to
    // come from the library itself.
    ASSERT_EQ(get(CLSID_EventInterface, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    CComPtr<IDispatch> handler;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&handler)), S_OK);
    // Longer than the 512 characters an event carries, to show where the name is cut.
    const std::string longName(600, 'n');
    // Last first: 1002 is the first argument and 7 the second, which the sinks note as "1:1002:7".
    ASSERT_EQ(Call(handler, 1, DISPATCH_METHOD, {CComVariant(LONG(7)), CComVariant(LONG(1002))}, nullptr), S_OK);
    ASSERT_EQ(Call(handler, 2, DISPATCH_METHOD,
                   {CComVariant(2.5), CComVariant(LONG(3)), CComVariant(longName.c_str()), CComVariant(LONG(21))},
                   nullptr),
              S_OK);
    EXPECT_TRUE(log.empty()) << "nothing is delivered inside the server's call";
    Pump();
    // Each event in turn; the clients from the last made to the first, each one's sinks in advising order.
    EXPECT_EQ(log, (std::vector<std::string>{"C:1:1002:7", "A:1:1002:7", "B:1:1002:7", "C:2:21:3:2.500000",
                                             "A:2:21:3:2.500000", "B:2:21:3:2.500000"}));
    // Of the two events only the second carries a name, so the sink has kept exactly one.
    ASSERT_EQ(a.names.size(), 1u);
    EXPECT_EQ(a.names[0], longName.substr(0, 512)) << "the name arrives cut to 512 characters";

    // One entry object going leaves the other's delivery on.
    AtlUnadvise(second, IID__IKqvApplicationEvents, cookies[2]);
    // Released at once and not at the end of the block, so that the next event is raised with a
    // single client left.
    second.Release();
    log.clear();
    ASSERT_EQ(Call(handler, 1, DISPATCH_METHOD, {CComVariant(LONG(8)), CComVariant(LONG(1002))}, nullptr), S_OK);
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"A:1:1002:8", "B:1:1002:8"}));

    // The root is shut down first, while the sinks are still advised and the handler still lives.
    ASSERT_EQ(Call(root, 89, DISPATCH_METHOD, {}, &done), S_OK);
    AtlUnadvise(first, IID__IKqvApplicationEvents, cookies[0]);
    AtlUnadvise(first, IID__IKqvApplicationEvents, cookies[1]);
    // These pointers are released before FreeLibrary because their code lives in the library. The
    // first entry object goes at the end of the block, with COM's own load still in place.
    handler.Release();
    factory.Release();
    root.Release();
    FreeLibrary(library);
  }
  // What the shutdown left in the queue is handled before the library may be unloaded.
  Pump();
  CoFreeUnusedLibraries();
}

}  // namespace

// The host's hidden main frame takes its menu and keys from the library's own
// resources, not from the program that loaded it.
TEST_F(VobrinServer, TheHostsFrameCarriesItsMenuFromTheLibrarysOwnResources) {
  CComPtr<IDispatch> application;
  ASSERT_EQ(application.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
  // Searched by title alone, whatever the window class is called. Creating the entry object must
  // already have made the frame.
  HWND frame = FindWindowA(nullptr, "Vobrin");
  ASSERT_NE(frame, nullptr);
  HMENU menu = GetMenu(frame);
  ASSERT_NE(menu, nullptr) << "menu 128 found in the library";
  ASSERT_GT(GetMenuItemCount(menu), 0);
  char first[64] = {};
  // Position 0 is the leftmost entry; without MF_BYPOSITION the 0 would be taken for a command id.
  // The text comes with its "&", which marks the access key.
  GetMenuStringA(menu, 0, first, sizeof first, MF_BYPOSITION);
  EXPECT_STREQ(first, "&File");
}

// A macro client as clients are written: it creates the host, takes the root
// object, lets both go and ends its apartment, but never frees unused
// libraries itself; the process then ends. The child is that client. The
// host's end at exit frees the libraries it used, its own among them.
TEST(VobrinClientChild, CreatesTheHostAndEndsItsApartment) {
  // Meant for the child process that the test below starts; the way this process ends is what is
  // being tested.
  YREL_TEST_CHILD_ONLY();
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  yrel::platform::AnswerEveryCall(IDOK);
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(VOBRIN_SERVER_PATH), S_OK);
  {
    // The block releases both objects before CoUninitialize, as a well-behaved client does.
    CComPtr<IKqvApplication> application;
    ASSERT_EQ(application.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
    CComPtr<IKqv> root;
    ASSERT_EQ(application->get_Kqv7(&root), S_OK);
    ASSERT_TRUE(root);
  }
  CoUninitialize();
  // The process ends here, the host library still loaded: its end runs at exit.
}

TEST_F(VobrinServer, AClientThatEndsItsApartmentWithoutFreeingLibrariesExitsCleanly) {
  // The exit code covers the child's own checks and also what runs after them, when the process
  // ends with the library still loaded.
  EXPECT_EQ(yrel::testing::RunTestChild("VobrinClientChild.CreatesTheHostAndEndsItsApartment"), 0)
      << "the client's process did not end cleanly";
}

// A macro client that initialises the root object on the simulated instrument
// (its FCS unit brings in the FCS servers) and ends without UnInitialize: the
// servers' ends at exit find each other's objects gone and must not call them.
TEST(VobrinClientChild, InitialisesTheRootAndEndsWithoutUnInitialize) {
  YREL_TEST_CHILD_ONLY();
  // This test has no fixture, so the child starts COM, scripts the answers and registers the
  // servers itself.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  yrel::platform::AnswerEveryCall(IDOK);
  for (const char* path : {VOBRIN_SERVER_PATH, KETRA_SERVER_PATH, RASTRION_SERVER_PATH, DARVO_SERVER_PATH,
                           STATIVO_SERVER_PATH, CORVISTO_SERVER_PATH, FLUXPANEL_SERVER_PATH})
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(path), S_OK) << path;
  CComPtr<IKqvApplication> application;
  ASSERT_EQ(application.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
  CComPtr<IKqv> root;
  ASSERT_EQ(application->get_Kqv7(&root), S_OK);
  CComVariant done;
  ASSERT_EQ(Call(root, 88, DISPATCH_METHOD, {CComVariant("")}, &done), S_OK);  // Initialize
  ASSERT_EQ(done.boolVal, VARIANT_TRUE);
  // Lets the work that the initialisation posted run, so the process ends from a settled state and
  // not halfway through.
  Pump();
  // No UnInitialize: the process ends with the root and the host still held.
  root.Detach();
  // Detach gives up the pointer without a Release, so the references are still counted when the
  // process ends. A plain smart pointer would release them on leaving the test and hide the case.
  application.Detach();
}

TEST_F(VobrinServer, AClientThatEndsWithoutUnInitializeExitsCleanly) {
  // Installed here, before the child starts, because the child sets up no instrument of its own
  // although its initialisation needs one.
  ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
  EXPECT_EQ(yrel::testing::RunTestChild("VobrinClientChild.InitialisesTheRootAndEndsWithoutUnInitialize"), 0)
      << "the client's process did not end cleanly";
}
