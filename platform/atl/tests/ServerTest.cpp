/*
 * Exercises the COM runtime as a client would, against the calculator server library and one class
 * served by the test program. The tests resolve names and CLSIDs through the registry, create
 * objects, call them, and check the exact HRESULT when creation must fail. Several follow the
 * library's lifetime: it counts as loaded while an object or a server lock remains, and goes at
 * CoFreeUnusedLibraries or when the apartment that loaded it ends. Those checks depend on order,
 * because one reference still held keeps the library in place.
 */
#include <thread>

#include "platform/atl/tests/CalculatorFixture.h"
#include "platform/base/KeptLibraries.h"
#include "platform/base/Module.h"
#include "platform/registry/Registry.h"

namespace {

using ServerTest = CalculatorFixture;

// Not registered by any test, so creation must report an unknown class. CLSID_Broken does get
// registered, with a path that cannot load, to bring out a different error.
DEFINE_GUID(CLSID_Nothing, 0x5D1E4A1F, 0x7C21, 0x4E0B, 0x9A, 0x41, 0x11, 0x2B, 0x60, 0x3C, 0x7D, 0x0F);
DEFINE_GUID(CLSID_Broken, 0x5D1E4A1E, 0x7C21, 0x4E0B, 0x9A, 0x41, 0x11, 0x2B, 0x60, 0x3C, 0x7D, 0x0E);

TEST_F(ServerTest, CreatedByProgIdAndCalledBySlot) {
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(u"YrelTest.Calculator.1", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Calculator);
  ASSERT_EQ(CLSIDFromProgID(u"yreltest.calculator", &clsid), S_OK);  // registry names fold case
  EXPECT_EQ(clsid, CLSID_Calculator);

  CComPtr<ICalculator> calculator = Create();
  ASSERT_TRUE(calculator);
  LONG sum = 0;
  EXPECT_EQ(calculator->Add(40, 2, &sum), S_OK);
  EXPECT_EQ(sum, 42);
  // Two different values, so that a swap that did nothing would show.
  LONG a = 1, b = 2;
  EXPECT_EQ(calculator->Swap(&a, &b), S_OK);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST_F(ServerTest, ProgIdAndClsidTextsResolve) {
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_Calculator, &progId), S_OK);
  EXPECT_EQ(std::u16string(progId), u"YrelTest.Calculator.1");
  // The text was allocated for the caller, who must free it with the COM task allocator.
  CoTaskMemFree(progId);

  CLSID clsid;
  // Text in braces is read as a CLSID itself, without a ProgID key. When it is cut short it gives
  // the same error as an unknown name.
  EXPECT_EQ(CLSIDFromProgID(u"{5D1E4A12-7C21-4E0B-9A41-112B603C7D03}", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Calculator);
  EXPECT_EQ(CLSIDFromProgID(u"{5D1E4A12-7C21}", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(u"YrelTest.Unknown", &clsid), CO_E_CLASSSTRING);
  // A name with only its current version.
  ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "YrelTest.Newest\\CurVer", REG_SZ, "YrelTest.Calculator.1", 0),
            ERROR_SUCCESS);
  // The name has no CLSID key of its own, so the lookup must go on through CurVer: YrelTest.Newest
  // leads to YrelTest.Calculator.1, and that to the CLSID.
  EXPECT_EQ(CLSIDFromProgID(u"YrelTest.Newest", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Calculator);
  // A name that would address another key is no ProgID.
  EXPECT_EQ(CLSIDFromProgID(u"YrelTest.Calculator\\CLSID", &clsid), CO_E_CLASSSTRING);
}

TEST_F(ServerTest, LastReleaseEndsTheObjectAndTheLibraryUnloads) {
  CComPtr<ICalculator> calculator = Create();
  ASSERT_TRUE(calculator);
  EXPECT_TRUE(yrel::com::IsServerLibraryLoaded(YREL_TEST_SERVER_PATH));
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(calculator->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  // Both interfaces share one count: 1 from Create, 2 after QueryInterface, and 1 again here.
  EXPECT_EQ(dispatch->Release(), 1u);

  CoFreeUnusedLibraries();  // an object lives: the library stays
  EXPECT_TRUE(yrel::com::IsServerLibraryLoaded(YREL_TEST_SERVER_PATH));

  // Detach gives up the pointer without releasing it, so the test can make the last Release itself
  // and see the count reach 0.
  EXPECT_EQ(calculator.Detach()->Release(), 0u);
  CoFreeUnusedLibraries();
  EXPECT_FALSE(yrel::com::IsServerLibraryLoaded(YREL_TEST_SERVER_PATH));
  // IsServerLibraryLoaded gives the COM runtime's view, while GetModuleHandleA asks whether the
  // module is still mapped. The two may differ, and kLibrariesStayMapped says which result to
  // expect here.
  EXPECT_EQ(GetModuleHandleA(YREL_TEST_SERVER_PATH) != nullptr, yrel::platform::kLibrariesStayMapped);
}

TEST_F(ServerTest, LockServerKeepsTheLibraryLoaded) {
  CComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_Calculator, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  // The lock belongs to the server as a whole and outlives the factory it was set through. That is
  // why the library stays after the factory's release, and why a second factory can take the lock
  // off again.
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory.Release();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(yrel::com::IsServerLibraryLoaded(YREL_TEST_SERVER_PATH));

  ASSERT_EQ(CoGetClassObject(CLSID_Calculator, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  factory.Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(yrel::com::IsServerLibraryLoaded(YREL_TEST_SERVER_PATH));
}

TEST_F(ServerTest, EveryLocalContextReachesTheInProcessLibrary) {
  // The casts give the list one element type; single enumerators and their combination with |
  // would otherwise differ, and the loop could not deduce it.
  for (DWORD context : {DWORD(CLSCTX_INPROC_SERVER), DWORD(CLSCTX_INPROC_HANDLER), DWORD(CLSCTX_LOCAL_SERVER),
                        DWORD(CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)}) {
    CComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(CLSID_Calculator, nullptr, context, IID_IUnknown, reinterpret_cast<void**>(&object)),
              S_OK)
        << context;
    // An object from an in-process library is already running, so OleRun has nothing to start and
    // succeeds.
    EXPECT_EQ(OleRun(object), S_OK);
  }
  CComPtr<IUnknown> object;
  // Remote alone matches none of the local contexts, so even a registered class is reported as not
  // registered.
  EXPECT_EQ(CoCreateInstance(CLSID_Calculator, nullptr, CLSCTX_REMOTE_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
}

TEST_F(ServerTest, CreationFailuresSayWhy) {
  CComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstance(CLSID_Nothing, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  // Here the class is found, but its objects do not offer IClassFactory; the error must name the
  // interface and not the class.
  EXPECT_EQ(CoCreateInstance(CLSID_Calculator, nullptr, CLSCTX_ALL, IID_IClassFactory,
                             reinterpret_cast<void**>(&object)),
            E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // The temporary smart pointer lives until the end of this statement, by which time outer has
  // taken its own reference from the raw pointer.
  CComPtr<IUnknown> outer = Create().p;
  // A non-null outer object asks for aggregation, which this class refuses.
  EXPECT_EQ(CoCreateInstance(CLSID_Calculator, outer, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            CLASS_E_NOAGGREGATION);

  // A library path that does not load.
  yrel::com::ClassRegistration broken{CLSID_Broken, "broken", nullptr, nullptr, nullptr, nullptr};
  // Registration succeeds although the file does not exist; the path is first tried when an object
  // is created.
  ASSERT_EQ(yrel::com::RegisterServerClass(broken, "/nonexistent/libbroken.so"), S_OK);
  EXPECT_EQ(CoCreateInstance(CLSID_Broken, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            CO_E_DLLNOTFOUND);
}

// A class a program serves itself, as the main program does for its
// automation objects.
DEFINE_GUID(CLSID_ProgramObject, 0x5D1E4A1D, 0x7C21, 0x4E0B, 0x9A, 0x41, 0x11, 0x2B, 0x60, 0x3C, 0x7D, 0x0D);
// Offers just ISupportErrorInfo and has no registry entries, so a client can reach it through
// CoRegisterClassObject alone.
class CProgramObject : public CComObjectRootEx<CComSingleThreadModel>,
                       public CComCoClass<CProgramObject, &CLSID_ProgramObject>,
                       public ISupportErrorInfoImpl<&IID_IDispatch> {
 public:
  BEGIN_COM_MAP(CProgramObject)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  END_COM_MAP()
};

TEST_F(ServerTest, AProgramsOwnClassIsFoundWithoutTheRegistry) {
  CComPtr<IUnknown> factory;
  ASSERT_EQ(CProgramObject::GetClassObject(IID_IUnknown, reinterpret_cast<void**>(&factory)), S_OK);
  DWORD cookie = 0;
  // The class is registered as a local server, and CLSCTX_SERVER below includes that context, so
  // the request matches. Multiple use lets one registration serve any number of creations.
  ASSERT_EQ(CoRegisterClassObject(CLSID_ProgramObject, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  CComPtr<ISupportErrorInfo> object;
  EXPECT_EQ(CoCreateInstance(CLSID_ProgramObject, nullptr, CLSCTX_SERVER, IID_ISupportErrorInfo,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  EXPECT_TRUE(object);
  object.Release();
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  // The cookie is spent. With no registry entry to fall back on, the creation after it fails as
  // well.
  EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
  EXPECT_EQ(CoCreateInstance(CLSID_ProgramObject, nullptr, CLSCTX_SERVER, IID_ISupportErrorInfo,
                             reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
}

TEST_F(ServerTest, AThreadWithoutComIsRefused) {
  HRESULT hr = S_OK;
  // COM is initialized per thread, so the test's own initialization does not carry over to this
  // one. The join comes before hr is read, and its starting value of S_OK would fail the check if
  // the call left no result.
  std::thread([&] {
    IUnknown* object = nullptr;
    hr = CoCreateInstance(CLSID_Calculator, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object));
  }).join();
  EXPECT_EQ(hr, CO_E_NOTINITIALIZED);
}

TEST_F(ServerTest, ApartmentKindIsFixedByTheFirstCall) {
  // S_FALSE means this thread was already initialized with the same apartment kind. It still
  // counts and needs a CoUninitialize; the refused call after it does not. One CoUninitialize
  // therefore restores the balance, and COM is still up afterwards.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  CoUninitialize();
  EXPECT_TRUE(yrel::com::IsComInitialized());
}

// As in COM, the end of a thread's apartment unloads the libraries it loaded
// that can go; one whose objects still live stays until they go.
TEST_F(ServerTest, TheLastCoUninitializeOfAThreadUnloadsItsLibrariesThatCanGo) {
  // The results are carried out in flags and checked after the join. An early return in the thread
  // leaves them false, so a failed setup fails the test.
  bool loadedInside = false, loadedAfterNested = false;
  std::thread([&] {
    if (CoInitialize(nullptr) != S_OK) return;
    CoInitialize(nullptr);  // nested
    IUnknown* object = nullptr;
    if (FAILED(CoCreateInstance(CLSID_Calculator, nullptr, CLSCTX_ALL, IID_IUnknown,
                                reinterpret_cast<void**>(&object))))
      return;
    loadedInside = yrel::com::IsServerLibraryLoaded(YREL_TEST_SERVER_PATH);
    object->Release();
    // Balances the nested CoInitialize, so the apartment lives on and the library stays although
    // its last object is gone. The next call is the one that ends the apartment.
    CoUninitialize();
    loadedAfterNested = yrel::com::IsServerLibraryLoaded(YREL_TEST_SERVER_PATH);
    CoUninitialize();
  }).join();
  EXPECT_TRUE(loadedInside);
  EXPECT_TRUE(loadedAfterNested) << "a nested CoUninitialize ends nothing";
  EXPECT_FALSE(yrel::com::IsServerLibraryLoaded(YREL_TEST_SERVER_PATH)) << "the apartment's end unloaded it";

  // A raw pointer, because the object must outlive the thread and its apartment and then be
  // released by hand.
  IUnknown* kept = nullptr;
  std::thread([&] {
    if (CoInitialize(nullptr) != S_OK) return;
    CoCreateInstance(CLSID_Calculator, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&kept));
    CoUninitialize();
  }).join();
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(yrel::com::IsServerLibraryLoaded(YREL_TEST_SERVER_PATH)) << "its object lives: the library stays";
  EXPECT_EQ(kept->Release(), 0u);
  // The thread that loaded the library is over, so an explicit sweep is needed to let it go.
  CoFreeUnusedLibraries();
  EXPECT_FALSE(yrel::com::IsServerLibraryLoaded(YREL_TEST_SERVER_PATH));
}

TEST_F(ServerTest, UnregisteringRemovesTheClassKeys) {
  ASSERT_EQ(yrel::com::testing::UnregisterServerLibrary(YREL_TEST_SERVER_PATH), S_OK);
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(u"YrelTest.Calculator", &clsid), CO_E_CLASSSTRING);
  LPOLESTR progId = nullptr;
  // The two directions fail differently: an unknown name is a bad class string, an unknown CLSID
  // an unregistered class.
  EXPECT_EQ(ProgIDFromCLSID(CLSID_Calculator, &progId), REGDB_E_CLASSNOTREG);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "TypeLib\\{5D1E4A13-7C21-4E0B-9A41-112B603C7D04}", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(ServerTest, RegistrationWritesTheKeysClientsRead) {
  char path[1024];
  LONG size = sizeof path;
  ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "CLSID\\{5D1E4A12-7C21-4E0B-9A41-112B603C7D03}\\InprocServer32", path,
                           &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(path, YREL_TEST_SERVER_PATH);
  // The query takes the buffer's capacity in size and writes the text's length back, so it must be
  // reset before each call.
  size = sizeof path;
  ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "YrelTest.Calculator\\CurVer", path, &size), ERROR_SUCCESS);
  EXPECT_STREQ(path, "YrelTest.Calculator.1");
  size = sizeof path;
  ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "CLSID\\{5D1E4A12-7C21-4E0B-9A41-112B603C7D03}\\TypeLib", path, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(path, "{5D1E4A13-7C21-4E0B-9A41-112B603C7D04}");
  size = sizeof path;
  // The path under the library's GUID is its version, here 1.0 from kCalculatorLibrary, then the
  // language 0 and the platform.
  ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "TypeLib\\{5D1E4A13-7C21-4E0B-9A41-112B603C7D04}\\1.0\\0\\win32", path,
                           &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(path, YREL_TEST_SERVER_PATH);
}

}  // namespace
