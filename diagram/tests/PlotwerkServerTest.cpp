// The diagram library as its clients meet it: the built server library,
// registered in the test's registry, its exports, and the diagram window
// class created by ProgID.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/StringTable.h"
#include "diagram/testing/TestDib.h"
#include "interfaces/plotwerk/ErrorSource.h"
#include "interfaces/plotwerk/IPlotwerk.h"
#include "interfaces/plotwerk/IYrelTable.h"
#include "interfaces/plotwerk/PlotwerkClasses.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"
#include "platform/base/AllocationFaults.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/OleControl.h"
#include "platform/com/Persist.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/TypeLibraryFile.h"
#include "platform/com/Variant.h"
#include "platform/com/testing/AggregatingOuter.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/registry/Registry.h"
#include "platform/win/WinUser.h"

namespace {

// Relative to HKEY_CLASSES_ROOT, where ReadValue opens its keys.
const std::string kDiagramKey = "CLSID\\{94D7913F-52E4-4EBC-85C5-862EFEEFD7E0}";

// Reads a string value below HKEY_CLASSES_ROOT; without a name it reads the key's default value. A
// missing key and a missing value give different marker texts, so a failed comparison shows which
// of the two was absent. A value too long for the buffer also reads as "<no value>".
std::string ReadValue(const std::string& key, const char* name = nullptr) {
  char text[512] = {};
  DWORD size = sizeof text;
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return "<no key>";
  const LONG result = RegQueryValueExA(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(opened);
  return result == ERROR_SUCCESS ? std::string(text) : "<no value>";
}

// A key without a default value still counts as existing, because ReadValue then returns "<no
// value>" and not "<no key>".
bool KeyExists(const std::string& key) { return ReadValue(key) != "<no key>"; }

// The library opened by the test itself, for its four exports.
class Library {
 public:
  // If COM has already loaded the same file, this adds a reference to that module and does not map
  // a second copy. The exports then report on the objects COM created from it.
  Library() : m_module(LoadLibraryA(PLOTWERK_SERVER_PATH)) {}
  ~Library() {
    if (m_module) FreeLibrary(m_module);
  }
  // F is a plain function type such as HRESULT(), and the result is a pointer to it, or null when
  // the library has no export of that name.
  template <class F>
  F* Export(const char* name) {
    return reinterpret_cast<F*>(GetProcAddress(m_module, name));
  }
  bool Loaded() const { return m_module != nullptr; }

 private:
  HMODULE m_module;
};

class PlotwerkServer : public ::testing::Test {
 protected:
  // S_OK is demanded because S_FALSE would mean that COM was already initialised on this thread,
  // left over from something earlier.
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override {
    // Lets COM drop the library while the apartment still exists. The test that needs the library
    // unmapped at its start relies on the tests before it leaving no objects, locks or module
    // references behind.
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
};

TEST_F(PlotwerkServer, RegistrationWritesTheDiagramKeysTwiceAlikeAndRemovesThemCompletely) {
  Library library;
  ASSERT_TRUE(library.Loaded());
  auto* registerServer = library.Export<HRESULT()>("DllRegisterServer");
  auto* unregisterServer = library.Export<HRESULT()>("DllUnregisterServer");
  ASSERT_TRUE(registerServer && unregisterServer);
  // The second round registers over the keys of the first and must leave the same values.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(registerServer(), S_OK) << round;
    EXPECT_EQ(ReadValue(kDiagramKey), "Plotwerk.Diagram");
    EXPECT_EQ(ReadValue(kDiagramKey + "\\InprocServer32", "ThreadingModel"), "Both");
    EXPECT_NE(ReadValue(kDiagramKey + "\\InprocServer32").find("plotwerk"), std::string::npos);
    EXPECT_EQ(ReadValue(kDiagramKey + "\\TypeLib"), "{0D4197A7-B0DD-4AC8-90D8-1959372984F5}");
    EXPECT_FALSE(KeyExists(kDiagramKey + "\\ProgID"));  // object classes carry none
    EXPECT_FALSE(KeyExists(kDiagramKey + "\\Control"));
    // The versioned and the plain ProgID both lead to the same class id, and CurVer leads from the
    // plain one to the versioned one.
    EXPECT_EQ(ReadValue("Plotwerk.Diagram.3.2"), "Plotwerk.Diagram");
    EXPECT_EQ(ReadValue("Plotwerk.Diagram.3.2\\CLSID"), "{94D7913F-52E4-4EBC-85C5-862EFEEFD7E0}");
    EXPECT_EQ(ReadValue("Plotwerk.Diagram\\CLSID"), "{94D7913F-52E4-4EBC-85C5-862EFEEFD7E0}");
    EXPECT_EQ(ReadValue("Plotwerk.Diagram\\CurVer"), "Plotwerk.Diagram.3.2");
    // This string hides the Library object of the same name until the end of the round.
    const std::string library = "TypeLib\\{0D4197A7-B0DD-4AC8-90D8-1959372984F5}\\3.2";
    const std::string path = ReadValue(library + "\\409\\win32");  // the library's locale
    EXPECT_NE(path.find("plotwerk"), std::string::npos) << path;
    // HELPDIR keeps the trailing slash, while parent_path in the next check has none. For a path
    // of "/a/b/lib" the last slash is at 4, so HELPDIR must be "/a/b/" and the directory "/a/b".
    EXPECT_EQ(ReadValue(library + "\\HELPDIR"), path.substr(0, path.find_last_of('/') + 1));
    EXPECT_EQ(path.substr(0, path.find_last_of('/')),
              std::filesystem::path(PLOTWERK_SERVER_PATH).parent_path().string());
    EXPECT_EQ(ReadValue("CLSID\\{972FA5BF-1D28-42B2-B8AB-F8A6742F61DF}"), "Plotwerk.Table");
    EXPECT_EQ(ReadValue("Plotwerk.Table\\CurVer"), "Plotwerk.Table.3.2");
    const std::string control = "CLSID\\{7C7A503C-7837-4044-AF9D-C12B7595CA30}";
    EXPECT_EQ(ReadValue(control), "Plotwerk.DiagramControl");
    EXPECT_EQ(ReadValue(control + "\\ProgID"), "Plotwerk.DiagramControl.3.2");
    EXPECT_EQ(ReadValue(control + "\\MiscStatus\\1"), "139665");
    EXPECT_EQ(ReadValue(control + "\\Version"), "3.2");
    // The value ends in the resource id of the toolbox picture. A missing key reads as "<no key>",
    // which is long enough for the cut, so the check then fails with a readable text.
    EXPECT_EQ(ReadValue(control + "\\ToolboxBitmap32").substr(ReadValue(control + "\\ToolboxBitmap32").size() - 3),
              ", 1");
    // The key's presence is the whole statement here; whether it has a default value does not
    // matter to KeyExists.
    EXPECT_TRUE(KeyExists("Plotwerk.DiagramControl.3.2\\Insertable"));
    EXPECT_EQ(ReadValue("CLSID\\{B16EA035-D18C-41B6-BC4A-64F1328E85DF}\\ProgID"), "Plotwerk.TableControl.3.2");
  }
  // One call must undo both registrations, since the second round wrote over the same keys and
  // added none.
  ASSERT_EQ(unregisterServer(), S_OK);
  EXPECT_FALSE(KeyExists(kDiagramKey));
  EXPECT_FALSE(KeyExists("Plotwerk.Diagram"));
  EXPECT_FALSE(KeyExists("Plotwerk.Diagram.3.2"));
  // Checks the library's top key, so entries left under any version or locale would show up here
  // too.
  EXPECT_FALSE(KeyExists("TypeLib\\{0D4197A7-B0DD-4AC8-90D8-1959372984F5}"));
  EXPECT_FALSE(KeyExists("Plotwerk.Table"));
  EXPECT_FALSE(KeyExists("CLSID\\{7C7A503C-7837-4044-AF9D-C12B7595CA30}"));
  EXPECT_FALSE(KeyExists("Plotwerk.TableControl.3.2"));
  // Nothing registered: still S_OK.
  EXPECT_EQ(unregisterServer(), S_OK);
}

// The library's start is its first load in this process: a client that
// creates the diagram while the library cannot take its message texts gets
// no library and no object; the next creation loads it.
TEST_F(PlotwerkServer, ALibraryThatCannotTakeItsMessageTextsRefusesToLoad) {
  // If the library were already mapped, the creation below would not start it and the failure
  // could not happen.
  ASSERT_FALSE(yrel::com::testing::LibraryMapped(PLOTWERK_SERVER_PATH));
  const yrel::com::ClassRegistration diagram{CLSID_Plotwerk, "Plotwerk.Diagram", nullptr, nullptr, "Both", nullptr};
  // Writes the class entry from the test's side. Calling DllRegisterServer would load the library
  // and use up the first load that this test is about.
  ASSERT_EQ(yrel::com::RegisterServerClass(diagram, PLOTWERK_SERVER_PATH), S_OK);
  yrel::platform::FailAllocations(kStringTableAllocation, 1);
  IUnknown* object = nullptr;
  // The library's refusal reaches the client as a load error from COM, not as an error of the
  // class.
  EXPECT_EQ(CoCreateInstance(CLSID_Plotwerk, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            CO_E_DLLNOTFOUND);
  // Lifted before the checks that follow, as the second creation has to find the allocation
  // working.
  yrel::platform::FailAllocations(kStringTableAllocation, 0);
  EXPECT_EQ(object, nullptr);
  // The same call with the same registration now succeeds, so the refused load has left nothing
  // behind that blocks a later one.
  ASSERT_EQ(CoCreateInstance(CLSID_Plotwerk, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  object->Release();
}

// Follows DllCanUnloadNow through the things that may hold the library: a factory, a server lock
// and a live object. Before each check the other holders are released, so the answer depends on
// the one under test.
TEST_F(PlotwerkServer, HeldClassFactoriesAndServerLocksKeepTheLibraryLoaded) {
  Library library;
  auto* getClassObject = library.Export<HRESULT(REFCLSID, REFIID, LPVOID*)>("DllGetClassObject");
  auto* canUnloadNow = library.Export<HRESULT()>("DllCanUnloadNow");
  ASSERT_TRUE(getClassObject && canUnloadNow);
  // The test's own LoadLibrary reference does not count here; the export answers for factories,
  // locks and objects.
  EXPECT_EQ(canUnloadNow(), S_OK);
  EXPECT_EQ(getClassObject(CLSID_Plotwerk, IID_IClassFactory, nullptr), E_POINTER);
  // Starts as a non-null value, so the null check below proves that the refused call wrote the
  // pointer.
  void* object = reinterpret_cast<void*>(1);
  // An interface id stands in the place of a class id, so no class can match it.
  EXPECT_EQ(getClassObject(IID_IPlotwerk, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);

  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClassObject(CLSID_Plotwerk, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  IClassFactory* again = nullptr;
  ASSERT_EQ(getClassObject(CLSID_Plotwerk, IID_IClassFactory, reinterpret_cast<void**>(&again)), S_OK);
  EXPECT_EQ(again, factory);  // one cached factory per class
  // Both pointers are the same factory with two references; this gives back one and the other
  // still holds it.
  again->Release();
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  factory->Release();
  // No factory pointer is held now, so S_FALSE can come from the server lock alone.
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  // The earlier pointer was released, so a fresh one is needed to take the lock back. Each
  // LockServer(TRUE) needs its LockServer(FALSE), or the final S_OK is not reached.
  ASSERT_EQ(getClassObject(CLSID_Plotwerk, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);

  // An outer object asking for anything but IUnknown is refused; a live
  // object keeps the library too.
  IUnknown* outer = reinterpret_cast<IUnknown*>(factory);
  void* created = nullptr;
  EXPECT_EQ(factory->CreateInstance(outer, IID_IPlotwerk, &created), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPlotwerkWindow, nullptr), E_POINTER);
  IPlotwerkWindow* diagram = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPlotwerkWindow, reinterpret_cast<void**>(&diagram)), S_OK);
  // From here the diagram is the last thing that keeps the library in use.
  factory->Release();
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  diagram->Release();
  EXPECT_EQ(canUnloadNow(), S_OK);
}

// Runs the rules of COM aggregation over four classes: the inner object hands its own IUnknown to
// the outer one, and its other interfaces pass identity and reference counts on to the outer
// object. The counts checked in the loop therefore belong to the outer object.
TEST_F(PlotwerkServer, EveryClassAggregatedByProgIdAnswersThroughItsOuterObject) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(PLOTWERK_SERVER_PATH), S_OK);
  Library library;  // the library COM loaded, for its unload test
  auto* canUnloadNow = library.Export<HRESULT()>("DllCanUnloadNow");
  ASSERT_NE(canUnloadNow, nullptr);
  // One class under test: its ProgID, its main interface, a property to try and the interfaces it
  // has beyond the common ones.
  struct Case {
    const char16_t* progId;
    const IID* classInterface;
    DISPID textColour;  // a LONG property of the class, set and read late bound
    std::vector<const IID*> further;
  };
  const Case cases[] = {
      {u"Plotwerk.Diagram", &IID_IPlotwerkWindow, 71, {&IID_IPlotwerk, &IID_IErrorSource}},
      {u"Plotwerk.DiagramControl", &IID_IPlotwerkControl, 71, {&IID_IPlotwerk, &IID_IPersistStreamInit, &IID_IOleObject}},
      {u"Plotwerk.Table", &IID_IYrelTableWindow, 32, {&IID_IYrelTable, &IID_IErrorSource}},
      {u"Plotwerk.TableControl", &IID_IYrelTableControl, 32, {&IID_IYrelTable, &IID_IPersistStreamInit, &IID_IOleObject}},
  };
  for (const Case& row : cases) {
    // Narrows the ProgID character by character, which keeps the text intact because these names
    // are plain ASCII.
    SCOPED_TRACE(std::string(row.progId, row.progId + std::char_traits<char16_t>::length(row.progId)));
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(row.progId, &clsid), S_OK);
    {
      // Lives in a block of its own, so its destructor has run before the unload check after the
      // block.
      yrel::com::testing::AggregatingOuter outer;
      void* refused = reinterpret_cast<void*>(1);
      // An aggregated object may be created with IUnknown alone, as the outer object needs the
      // inner one's private IUnknown to control its life. Any other interface must be refused and
      // the pointer set to null.
      EXPECT_EQ(CoCreateInstance(clsid, &outer, CLSCTX_INPROC_SERVER, *row.classInterface, &refused),
                CLASS_E_NOAGGREGATION);
      EXPECT_EQ(refused, nullptr);
      ASSERT_EQ(CoCreateInstance(clsid, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                 reinterpret_cast<void**>(&outer.inner)),
                S_OK);
      ASSERT_NE(outer.inner, nullptr);
      EXPECT_NE(outer.inner, static_cast<IUnknown*>(&outer)) << "the outer object holds the inner one's own IUnknown";
      // A reference from the inner object back to the outer one would form a cycle, and neither
      // could end.
      EXPECT_EQ(outer.refs, 1u) << "creating the inner object counts nothing on the outer one";
      EXPECT_EQ(canUnloadNow(), S_FALSE);

      // Three interfaces are common to the classes and the row adds its own: five in all for
      // Plotwerk.Diagram, six for Plotwerk.DiagramControl.
      std::vector<const IID*> interfaces = {&IID_IDispatch, row.classInterface, &IID_IConnectionPointContainer};
      interfaces.insert(interfaces.end(), row.further.begin(), row.further.end());
      for (const IID* iid : interfaces) {
        // Asked of the outer object, answered by the inner IUnknown.
        IUnknown* part = nullptr;
        // The outer count goes from 1 to 2 with part, to 3 with identity and back to 2, to 3 again
        // with sibling, and to 1 after the last two releases.
        ASSERT_EQ(outer.QueryInterface(*iid, reinterpret_cast<void**>(&part)), S_OK);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(outer.refs, 2u) << "the inner interface counts the outer object";
        IUnknown* identity = nullptr;
        ASSERT_EQ(part->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
        EXPECT_EQ(identity, static_cast<IUnknown*>(&outer)) << "its identity is the outer object";
        identity->Release();
        IUnknown* sibling = nullptr;
        ASSERT_EQ(part->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&sibling)), S_OK);
        EXPECT_EQ(outer.refs, 3u);
        sibling->Release();
        part->Release();
        EXPECT_EQ(outer.refs, 1u);
      }
      void* none = nullptr;
      // An interface that neither object offers must fail; the outer object may not claim it for
      // the inner one.
      EXPECT_EQ(outer.QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);

      // The aggregated object works through the interfaces it hands out.
      IDispatch* automation = nullptr;
      ASSERT_EQ(outer.QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&automation)), S_OK);
      VARIANT value;
      VariantInit(&value);
      value.vt = VT_I4;
      value.lVal = RGB(10, 20, 30);
      // Automation marks the new value of a property put with this named argument; a put without
      // it is not well formed.
      DISPID named = DISPID_PROPERTYPUT;
      DISPPARAMS put{&value, &named, 1, 1};
      ASSERT_EQ(automation->Invoke(row.textColour, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
                S_OK);
      DISPPARAMS noArguments{nullptr, nullptr, 0, 0};
      VARIANT result;
      VariantInit(&result);
      ASSERT_EQ(automation->Invoke(row.textColour, IID_NULL, 0, DISPATCH_PROPERTYGET, &noArguments, &result, nullptr,
                                   nullptr),
                S_OK);
      EXPECT_EQ(result.vt, VT_I4);
      // The colour travels as a plain LONG: 10 + 20 * 256 + 30 * 65536 = 1971210.
      EXPECT_EQ(result.lVal, RGB(10, 20, 30));
      automation->Release();
      EXPECT_EQ(outer.refs, 1u);
      EXPECT_EQ(canUnloadNow(), S_FALSE) << "the inner object lives while the outer one holds it";
    }
    EXPECT_EQ(canUnloadNow(), S_OK) << "the outer object's end ended the inner one";
  }
}

TEST_F(PlotwerkServer, AClientCreatesTheDiagramByProgIdShowsItAndPrintsIt) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(PLOTWERK_SERVER_PATH), S_OK);
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Plotwerk.Diagram", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Plotwerk);
  IPlotwerkWindow* diagram = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPlotwerkWindow,
                             reinterpret_cast<void**>(&diagram)),
            S_OK);
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                nullptr);
  // The interface takes the window handle as a LONG. The cast loses nothing that matters, because
  // Windows handles carry 32 significant bits even in 64-bit processes.
  ASSERT_EQ(diagram->Create(static_cast<LONG>(reinterpret_cast<uintptr_t>(parent))), S_OK);
  ASSERT_EQ(diagram->Move(0, 0, 300, 200), S_OK);
  ASSERT_EQ(diagram->Show(TRUE), S_OK);
  LONG id = 0;
  ASSERT_EQ(diagram->GetWindowHandle(&id), S_OK);
  EXPECT_EQ(GetParent(reinterpret_cast<HWND>(static_cast<uintptr_t>(id))), parent);

  // Data from two threads at once.
  auto fill = [&](LONG index) {
    double values[64];
    for (int round = 0; round < 50; ++round) {
      for (int i = 0; i < 64; ++i) values[i] = round * i;
      EXPECT_EQ(diagram->SetDataDoubleY(index, 0, 64, values), S_OK);
    }
  };
  // No ASSERT may stand between the start and the joins: it would leave the test with a running
  // thread, and destroying a joinable std::thread ends the process.
  std::thread a(fill, 0), b(fill, 1);
  a.join();
  b.join();
  ASSERT_EQ(diagram->SetDataEquidistantX(0, 0, 64, 0.0, 1.0), S_OK);
  ASSERT_EQ(diagram->put_BackgroundColor(RGB(255, 255, 0)), S_OK);

  // Errors are read through the error source of the class.
  EXPECT_EQ(diagram->put_DataSetsArraySizeX(-1), E_INVALIDARG);
  IErrorSource* errors = nullptr;
  ASSERT_EQ(diagram->QueryInterface(IID_IErrorSource, reinterpret_cast<void**>(&errors)), S_OK);
  LONG code = 0;
  ASSERT_EQ(errors->get_ErrorCode(&code), S_OK);
  EXPECT_EQ(code, E_INVALIDARG);
  errors->Release();

  CTestDib page(600, 400);
  // The bitmap handle goes in as a LONG, like the window handle above.
  ASSERT_EQ(diagram->DrawToDevice(static_cast<LONG>(reinterpret_cast<uintptr_t>(page.Bitmap())), 0, 0, 600, 400, 2,
                                  2, 2, TRUE),
            S_OK);
  // The background colour set above must have arrived at this point of the drawing. The bitmap
  // starts white, so yellow proves that something was drawn.
  EXPECT_EQ(page.Pixel(2, 2), RGB(255, 255, 0));
  diagram->Release();
  DestroyWindow(parent);
}

TEST_F(PlotwerkServer, AClientFillsATableWindowCreatedByProgId) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(PLOTWERK_SERVER_PATH), S_OK);
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Plotwerk.Table", &clsid), S_OK);
  IYrelTableWindow* table = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IYrelTableWindow,
                             reinterpret_cast<void**>(&table)),
            S_OK);
  // Create is not called in this test: moving, showing and filling must succeed on a table that
  // was given no parent window.
  ASSERT_EQ(table->Move(0, 0, 200, 120), S_OK);
  ASSERT_EQ(table->Show(VARIANT_TRUE), S_OK);
  // The column count and the data are changed as one group; the matching End call comes before the
  // results are read.
  ASSERT_EQ(table->BeginMultiPropertyModification(), S_OK);
  ASSERT_EQ(table->put_Columns(2), S_OK);
  ASSERT_EQ(table->SetDataEquidistant(1, 0, 50, 0.0, 2.0), S_OK);
  ASSERT_EQ(table->EndMultiPropertyModification(), S_OK);
  LONG rows = 0, height = 0;
  ASSERT_EQ(table->get_Rows(&rows), S_OK);
  // The test does not set the row count itself; the 50 entries written from row 0 must have raised
  // it.
  EXPECT_EQ(rows, 50);
  ASSERT_EQ(table->GetBodyCellHeight(&height), S_OK);
  EXPECT_GT(height, 0);
  ASSERT_EQ(table->put_FirstVisibleRow(10), S_OK);
  LONG first = 0;
  ASSERT_EQ(table->get_FirstVisibleRow(&first), S_OK);
  EXPECT_EQ(first, 10);
  // A refused value must leave its code in the error source, as with the diagram.
  EXPECT_EQ(table->put_Rows(-2), E_INVALIDARG);
  IErrorSource* errors = nullptr;
  ASSERT_EQ(table->QueryInterface(IID_IErrorSource, reinterpret_cast<void**>(&errors)), S_OK);
  LONG code = 0;
  ASSERT_EQ(errors->get_ErrorCode(&code), S_OK);
  EXPECT_EQ(code, E_INVALIDARG);
  errors->Release();
  table->Release();
}

TEST_F(PlotwerkServer, BothControlsSaveAndRestoreTheirPropertiesByProgId) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(PLOTWERK_SERVER_PATH), S_OK);
  IStream* stream = nullptr;
  // TRUE ties the memory to the stream, so the last Release frees both. One stream serves both
  // controls in turn.
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  for (const char16_t* progId : {u"Plotwerk.DiagramControl", u"Plotwerk.TableControl"}) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    IPersistStreamInit* saved = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStreamInit,
                               reinterpret_cast<void**>(&saved)),
              S_OK);
    IDispatch* automation = nullptr;
    ASSERT_EQ(saved->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&automation)), S_OK);
    // Late bound, as a container's script would: the fill or background colour.
    LPOLESTR name = const_cast<LPOLESTR>(progId[9] == 'D' ? u"BackgroundColor" : u"FillColor");
    DISPID dispid = 0;
    // The id found by name is used again for the loaded object below, which is of the same class.
    ASSERT_EQ(automation->GetIDsOfNames(IID_NULL, &name, 1, 0, &dispid), S_OK);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = RGB(7, 8, 9);
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&value, &named, 1, 1};
    ASSERT_EQ(automation->Invoke(dispid, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    ULARGE_INTEGER empty{};
    // Emptied and rewound before each save, so the second control cannot read bytes that the first
    // one left.
    stream->SetSize(empty);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(saved->Save(stream, TRUE), S_OK);
    automation->Release();
    // The saved object is gone before the second one is created, so the colour read later must
    // come through the stream.
    saved->Release();

    IPersistStreamInit* loaded = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStreamInit,
                               reinterpret_cast<void**>(&loaded)),
              S_OK);
    // Save leaves the position behind the last byte written; without the rewind, Load would start
    // at the end.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    // A new object is started either by InitNew or by Load, so there is no InitNew before this
    // call.
    ASSERT_EQ(loaded->Load(stream), S_OK);
    ASSERT_EQ(loaded->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&automation)), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(automation->Invoke(dispid, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    // RGB(7, 8, 9) is 7 + 8 * 256 + 9 * 65536 = 591879, and must come back unchanged.
    EXPECT_EQ(result.lVal, RGB(7, 8, 9));
    automation->Release();
    loaded->Release();
  }
  stream->Release();
}

TEST_F(PlotwerkServer, TheToolboxPicturesTheControlsNameAreInTheLibrary) {
  HMODULE module = LoadLibraryA(PLOTWERK_SERVER_PATH);
  ASSERT_NE(module, nullptr);
  // Id 1 is also the number that the registration test expects at the end of the diagram control's
  // ToolboxBitmap32 value.
  for (int id : {1, 2}) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
    ASSERT_NE(found, nullptr) << id;
    // The resource must hold a whole header before its fields are read through the cast below.
    ASSERT_GE(SizeofResource(module, found), sizeof(BITMAPINFOHEADER)) << id;
    // A bitmap resource starts directly with the info header, without the file header of a .bmp
    // file. The pointer refers to the mapped module and needs no release, but it is valid only
    // until FreeLibrary.
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(header, nullptr) << id;
    EXPECT_EQ(header->biWidth, 16) << id;
    EXPECT_EQ(header->biHeight, 15) << id;
    EXPECT_EQ(header->biBitCount, 4) << id;
  }
  FreeLibrary(module);
}

// Registration reads the library the module carries, not a copy of its own.
TEST_F(PlotwerkServer, TheLibraryCarriesItsTypeLibrary) {
  HMODULE module = LoadLibraryA(PLOTWERK_SERVER_PATH);
  ASSERT_NE(module, nullptr);
  yrel::com::LoadedTypeLibrary library;
  ASSERT_EQ(yrel::com::LoadTypeLibraryFile(PLOTWERK_SERVER_PATH, &library), S_OK);
  EXPECT_EQ(library.name, "PLOTWERKLib");
  // Id and version are compared with the constants of the interface header, so clients compiled
  // against that header match the library they load.
  EXPECT_EQ(library.id.libid, LIBID_PLOTWERKLib);
  EXPECT_EQ(library.id.major, kPlotwerkLibMajor);
  EXPECT_EQ(library.id.minor, kPlotwerkLibMinor);
  // The same locale forms the "409" key in the registration test, where it is written in
  // hexadecimal without a prefix.
  EXPECT_EQ(library.id.locale, 0x409u);
  FreeLibrary(module);
}

}  // namespace
