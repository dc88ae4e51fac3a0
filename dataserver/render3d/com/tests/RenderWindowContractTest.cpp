// What the 3D view relies on of the render window it makes by class id,
// against the stand-in and the library's own class alike: operations that
// need a window refuse before Create, a child of the given parent that its
// placing moves, properties that keep what they are given, a progress
// record that takes the cancel request, events delivered to advised sinks
// only, and the members called through IDispatch by DISPID.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dataserver/image/tests/StoreTestSupport.h"
#include "dataserver/render3d/com/LibraryClassMap.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/testing/FakeRenderLibrary.h"
#include "dataserver/render3d/testing/RecordingEventSink.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "dataserver/render3d/windows/tests/WindowTestSupport.h"
#include "interfaces/render3d/RenderProgress.h"
#include "interfaces/render3d/RenderProperties.h"
#include "interfaces/render3d/RenderWindow.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Apartment.h"
#include "platform/com/Bstr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/Variant.h"
#include "platform/registry/Registry.h"
#include "platform/win/WinUser.h"

namespace RenderWindowContractTests {
namespace {

using yrel::testing::PumpUntil;
using EventSink = yrel::testing::RecordingEventSink;

// The test parameter: which implementation the class id leads to.
enum class Kind { Fake, Library };

// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// Kind. Without it, failures would show the parameter as a bare value.
void PrintTo(Kind kind, std::ostream* out) { *out << (kind == Kind::Fake ? "Fake" : "Library"); }

// Deleted with its subkeys before and after each test, so that settings kept by one run cannot
// change what the next one starts with.
const char* const kSettingsKey = "Software\\Gorm Kvist Pelm GmbH\\Yrel3D";

class RenderWindowContract : public StoreTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    StoreTest::SetUp();
    yrel::testing::StartRenderWindows();
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    // Either branch makes CLSID_RenderWindow creatable, so the CoCreateInstance at the end of
    // SetUp is the same for both kinds. It must therefore come after this.
    if (GetParam() == Kind::Fake)
      library = std::make_unique<yrel::testing::FakeRenderLibrary>();
    else
      ASSERT_EQ(RegisterLibraryClassObjects(), S_OK);
    // Visible because IsWindowVisible is true for a child only if its parents are visible as well;
    // the placing test depends on that.
    parent = ::CreateWindowExA(0, "Static", "parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    yrel::testing::PhantomChannel ball;
    ball.bits = 8;
    ASSERT_TRUE(phantom->Build(24, 20, 16, {ball}));
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_RenderWindow, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&window))));
  }
  // The window goes first, while its parent, its image and its library still exist, and COM goes
  // last. The null checks matter because TearDown also runs after a SetUp that stopped halfway.
  void TearDown() override {
    if (window) window->Release();
    if (parent) ::DestroyWindow(parent);
    // The condition is true from the start, so this does not wait for anything in particular.
    PumpUntil([] { return true; });
    phantom.reset();
    library.reset();
    if (GetParam() == Kind::Library) RevokeLibraryClassObjects();
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    StoreTest::TearDown();
    CoUninitialize();
  }
  // GW_CHILD gives the topmost child. The parent has no other children than the render window's,
  // so null means that there is none.
  HWND Child() const { return ::GetWindow(parent, GW_CHILD); }
  // Takes the getter as a member pointer, so one helper serves both get_Properties and
  // get_Progress. A failure is reported here and leaves the result null, which callers check or
  // dereference.
  template <class I>
  CComPtr<I> Inner(HRESULT (IRenderWindow::*get)(IDispatch**)) {
    CComPtr<IDispatch> dispatch;
    EXPECT_EQ((window->*get)(&dispatch), S_OK);
    CComPtr<I> inner;
    if (dispatch) EXPECT_EQ(dispatch->QueryInterface(IID_PPV_ARGS(&inner)), S_OK);
    return inner;
  }
  // Invoke with the arguments in call order (DISPPARAMS holds them last first).
  HRESULT Call(DISPID id, WORD flags, std::vector<VARIANT> arguments, VARIANT* result, EXCEPINFO* error = nullptr) {
    // For {width, height} the array becomes {height, width}, with height at index 0. The variants
    // are copied bit by bit, so strings or objects in them still belong to the caller and nothing
    // is cleared here.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    // Only a property put names its argument; methods and property reads pass none.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &put : nullptr,
                      static_cast<UINT>(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    UINT argErr = 0;
    return window->Invoke(id, IID_NULL, 0, flags, &params, result, error, &argErr);
  }

  std::unique_ptr<yrel::testing::FakeRenderLibrary> library;
  std::unique_ptr<yrel::testing::VolumePhantom> phantom = std::make_unique<yrel::testing::VolumePhantom>();
  HWND parent = nullptr;
  // A raw pointer with one reference, which TearDown gives back before the library goes.
  IRenderWindow* window = nullptr;
};

TEST_P(RenderWindowContract, BeforeCreateTheWindowOperationsRefuse) {
  // Starts as a non-null value, so the null expected below shows that the getter clears its result
  // even when it fails.
  HWND handle = reinterpret_cast<HWND>(1);
  EXPECT_EQ(window->get_Window(&handle), kErrNoRenderWindow);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(window->Move(0, 0, 10, 10, VARIANT_TRUE), kErrNoRenderWindow);
  EXPECT_EQ(window->Update(VARIANT_TRUE), kErrNoRenderWindow);
  LONG width = 0, height = 0;
  EXPECT_EQ(window->GetViewSize(&width, &height), kErrNoRenderWindow);
  // Unlike the calls above, this one has an answer without a window. It starts as true, so the
  // false has to come from the call.
  VARIANT_BOOL rendering = VARIANT_TRUE;
  ASSERT_EQ(window->get_Rendering(&rendering), S_OK);
  EXPECT_EQ(rendering, VARIANT_FALSE);
  EXPECT_EQ(window->SetImage(phantom->Image()), S_OK) << "the image waits for the window";
}

TEST_P(RenderWindowContract, ItIsAChildOfTheParentThatItsPlacingMoves) {
  // A value that should belong to no window. It is used twice: before there is a window, and once
  // there is one.
  const HWND notAWindow = reinterpret_cast<HWND>(0x7FFF1234);
  // The refusal must leave the object usable, since the next Create on it has to succeed.
  EXPECT_EQ(window->Create(notAWindow), E_INVALIDARG);
  ASSERT_EQ(window->Create(parent), S_OK);
  HWND child = nullptr;
  ASSERT_EQ(window->get_Window(&child), S_OK);
  EXPECT_EQ(child, Child());
  EXPECT_EQ(::GetParent(child), parent);
  ASSERT_EQ(window->Move(10, 20, 120, 80, VARIANT_TRUE), S_OK);
  RECT placed{};
  ::GetWindowRect(child, &placed);
  // GetWindowRect answers in screen coordinates, while Move takes them relative to the parent's
  // client area, so the corner is converted before it is compared.
  POINT origin{placed.left, placed.top};
  ::ScreenToClient(parent, &origin);
  EXPECT_EQ(origin.x, 10);
  EXPECT_EQ(origin.y, 20);
  EXPECT_EQ(placed.right - placed.left, 120);
  EXPECT_EQ(placed.bottom - placed.top, 80);
  EXPECT_TRUE(::IsWindowVisible(child));
  // The drawing area may be smaller than the window, so the checks allow 1 to 120 by 1 to 80 and
  // no exact size.
  LONG width = 0, height = 0;
  ASSERT_EQ(window->GetViewSize(&width, &height), S_OK);
  EXPECT_GT(width, 0);
  EXPECT_LE(width, 120);
  EXPECT_GT(height, 0);
  EXPECT_LE(height, 80);
  // The last argument decides visibility: the same call that placed and showed the window now
  // hides it.
  ASSERT_EQ(window->Move(0, 0, 50, 50, VARIANT_FALSE), S_OK);
  EXPECT_FALSE(::IsWindowVisible(child));
  // The handle has to be checked before the present window is given up, or a bad call would cost
  // the caller the working one.
  EXPECT_EQ(window->Create(notAWindow), E_INVALIDARG);
  EXPECT_TRUE(::IsWindow(child)) << "a refused Create leaves the window in place";
}

TEST_P(RenderWindowContract, PropertiesKeepWhatTheyAreGivenAndProgressTakesTheCancel) {
  CComPtr<IRenderProperties> properties = Inner<IRenderProperties>(&IRenderWindow::get_Properties);
  ASSERT_TRUE(properties);
  // Pairs of setter and getter with a value for each, so a further LONG property needs just one
  // more row.
  const struct {
    HRESULT (IRenderProperties::*put)(LONG);
    HRESULT (IRenderProperties::*get)(LONG*);
    LONG value;
  } longs[] = {{&IRenderProperties::put_RenderMode, &IRenderProperties::get_RenderMode, 8},
               {&IRenderProperties::put_TimeIndex, &IRenderProperties::get_TimeIndex, 3},
               {&IRenderProperties::put_StepX, &IRenderProperties::get_StepX, 4},
               {&IRenderProperties::put_StepZ, &IRenderProperties::get_StepZ, 3},
               {&IRenderProperties::put_SurfaceDetailLimit, &IRenderProperties::get_SurfaceDetailLimit, 5000},
               {&IRenderProperties::put_RendererType, &IRenderProperties::get_RendererType, 4}};
  for (const auto& c : longs) {
    // Any success code will do here, not only S_OK; what counts is the value read back.
    ASSERT_TRUE(SUCCEEDED((properties.p->*c.put)(c.value)));
    // No row uses -1, so a getter that succeeds without writing fails the comparison.
    LONG back = -1;
    ASSERT_TRUE(SUCCEEDED((properties.p->*c.get)(&back)));
    EXPECT_EQ(back, c.value);
  }
  // The three material colours are kept apart.
  properties->put_ChannelColor(1, 0x010203);
  // All three are written before the first is read. If they shared one place, each would read back
  // as the last one, 0x070809.
  properties->put_AmbientLightColor(1, 0x040506);
  properties->put_DirectionalLightColor(1, 0x070809);
  ULONG colours[3] = {};
  properties->get_ChannelColor(1, &colours[0]);
  properties->get_AmbientLightColor(1, &colours[1]);
  properties->get_DirectionalLightColor(1, &colours[2]);
  EXPECT_EQ(colours[0], 0x010203u);
  EXPECT_EQ(colours[1], 0x040506u);
  EXPECT_EQ(colours[2], 0x070809u);
  // They are the window's: a second window made later keeps them.
  ASSERT_EQ(window->Create(parent), S_OK);
  LONG mode = -1;
  // Asked for anew after Create, so the 8 written by the first row of the table must have been
  // kept by the window object and not just by the earlier pointer.
  ASSERT_EQ(Inner<IRenderProperties>(&IRenderWindow::get_Properties)->get_RenderMode(&mode), S_OK);
  EXPECT_EQ(mode, 8);

  CComPtr<IRenderProgress> progress = Inner<IRenderProgress>(&IRenderWindow::get_Progress);
  ASSERT_TRUE(progress);
  // Asked for while no rendering was started by the test; the request must be accepted all the
  // same and must not leave the record looking busy.
  ASSERT_TRUE(SUCCEEDED(progress->put_Abort(VARIANT_TRUE)));
  VARIANT_BOOL idle = VARIANT_FALSE;
  ASSERT_TRUE(SUCCEEDED(progress->get_Finished(&idle)));
  EXPECT_TRUE(idle) << "a cancelled window is idle";
  BSTR text = nullptr;
  // Only success is checked, not the wording. The string belongs to the caller, and SysFreeString
  // also takes a null one.
  EXPECT_TRUE(SUCCEEDED(progress->get_Text(&text)));
  SysFreeString(text);
}

TEST_P(RenderWindowContract, EventsReachAdvisedSinksOnly) {
  ASSERT_EQ(window->SetImage(phantom->Image()), S_OK);
  ASSERT_EQ(window->Create(parent), S_OK);
  ASSERT_EQ(window->Move(0, 0, 300, 200, VARIANT_TRUE), S_OK);
  // Lives on the stack with a count of 1. The window adds its own references on Advise, and the
  // last check of the test wants them gone.
  EventSink sink;
  DWORD cookie = 0;
  ASSERT_TRUE(SUCCEEDED(yrel::com::Advise(window, &sink, DIID_RenderWindowEvents, &cookie)));
  // Called after Advise, so that the sink is connected before this rendering begins.
  ASSERT_EQ(window->Update(VARIANT_TRUE), S_OK);
  // Either event is enough, so the test does not depend on how far the rendering has got when the
  // condition is tried.
  EXPECT_TRUE(PumpUntil([&sink] { return sink.Count(kDispidRenderStarted) + sink.Count(kDispidRenderFinished) > 0; }))
      << "a rendering reaches the sink";
  VARIANT_BOOL rendering = VARIANT_TRUE;
  // The first rendering is waited out while the sink is still advised, so it does not run on into
  // the second part.
  EXPECT_TRUE(PumpUntil([&] { return SUCCEEDED(window->get_Rendering(&rendering)) && !rendering; }));
  ASSERT_TRUE(SUCCEEDED(yrel::com::Unadvise(window, DIID_RenderWindowEvents, cookie)));
  // Emptied after Unadvise and before the next Update, so whatever is in the list at the end was
  // delivered to a sink no longer advised.
  sink.ids.clear();
  ASSERT_EQ(window->Update(VARIANT_TRUE), S_OK);
  PumpUntil([&] { return SUCCEEDED(window->get_Rendering(&rendering)) && !rendering; });
  EXPECT_TRUE(sink.ids.empty());
  EXPECT_EQ(sink.refs, 1u) << "the window let go of the sink";
}

TEST_P(RenderWindowContract, MembersAnswerThroughIDispatchByDispid) {
  // Names give the declared DISPIDs.
  const struct {
    // A selection of methods and properties. Clients that call by number depend on these ids, so
    // they must not shift when members are added.
    const char* name;
    DISPID id;
  } names[] = {{"Create", 1},           {"GetViewSize", 4},      {"Update", 7},
               {"Properties", 8},       {"GetRendererName", 11}, {"BenchmarkDisplay", 15},
               {"HwVideoMemoryUsageRatio", 23}, {"GetRendererValue", 25}};
  for (const auto& n : names) {
    // Widens byte by byte, which is right for these names because they are plain ASCII.
    std::u16string wide(n.name, n.name + std::char_traits<char>::length(n.name));
    LPOLESTR name = const_cast<LPOLESTR>(wide.c_str());
    // This is DISPID_UNKNOWN, so an id left unwritten cannot pass for a real one.
    DISPID id = -1;
    ASSERT_EQ(window->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK) << n.name;
    EXPECT_EQ(id, n.id) << n.name;
  }

  VARIANT result;
  VariantInit(&result);
  // Renderer 0's name as the slot gives it.
  BSTR direct = nullptr;
  // The same text is fetched twice, here through the interface and then by DISPID. Both strings
  // belong to the test, so one is freed directly and the other through VariantClear.
  ASSERT_EQ(window->GetRendererName(0, &direct), S_OK);
  VARIANT kind;
  VariantInit(&kind);
  kind.vt = VT_I4;
  kind.lVal = 0;
  ASSERT_EQ(Call(11, DISPATCH_METHOD, {kind}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(yrel::com::BstrToUtf8(result.bstrVal), yrel::com::BstrToUtf8(direct));
  // Two empty strings would be equal as well, so the name must also have some text.
  EXPECT_FALSE(yrel::com::BstrToUtf8(direct).empty());
  SysFreeString(direct);
  VariantClear(&result);

  // A flag and the ratio are put and read back.
  VARIANT on;
  VariantInit(&on);
  on.vt = VT_BOOL;
  // VARIANT_TRUE is -1 and not 1, and the checks below compare for exactly that value.
  on.boolVal = VARIANT_TRUE;
  ASSERT_EQ(Call(15, DISPATCH_PROPERTYPUT, {on}, nullptr), S_OK);
  ASSERT_EQ(Call(15, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  // Put and read by DISPID, then read once more through the interface, to show that both ways
  // reach the same flag.
  VARIANT_BOOL flag = VARIANT_FALSE;
  ASSERT_EQ(window->get_BenchmarkDisplay(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  VARIANT ratio;
  VariantInit(&ratio);
  ratio.vt = VT_R8;
  ratio.dblVal = 0.25;
  ASSERT_EQ(Call(23, DISPATCH_PROPERTYPUT, {ratio}, nullptr), S_OK);
  // The result is used again without clearing, which works because a VT_BOOL or VT_R8 owns no
  // memory. The object read further down does, and is cleared.
  ASSERT_EQ(Call(23, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_R8);
  EXPECT_DOUBLE_EQ(result.dblVal, 0.25);

  ASSERT_EQ(Call(10, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_FALSE);

  // The properties come as an object that answers IRenderProperties.
  ASSERT_EQ(Call(8, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  CComPtr<IRenderProperties> properties;
  EXPECT_EQ(result.pdispVal->QueryInterface(IID_PPV_ARGS(&properties)), S_OK);
  VariantClear(&result);

  // A refusal comes back as the member's code.
  EXCEPINFO error{};
  VARIANT width, height;
  VariantInit(&width);
  VariantInit(&height);
  // The results come back through VT_BYREF variants that point to these two, so they must outlive
  // the call.
  LONG w = 0, h = 0;
  width.vt = height.vt = VT_I4 | VT_BYREF;
  width.plVal = &w;
  height.plVal = &h;
  // This test never calls Create, so GetViewSize refuses. Invoke itself answers DISP_E_EXCEPTION,
  // and the member's own code has to be looked up in scode.
  EXPECT_EQ(Call(4, DISPATCH_METHOD, {width, height}, nullptr, &error), DISP_E_EXCEPTION);
  EXPECT_EQ(error.scode, kErrNoRenderWindow);
  // The caller owns the strings of an EXCEPINFO. Those that were not filled in are null from the
  // initialisation and may be freed too.
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
  // Window handles are for slot callers only.
  VARIANT handle;
  VariantInit(&handle);
  handle.vt = VT_I4;
  handle.lVal = 0;
  EXPECT_EQ(Call(1, DISPATCH_METHOD, {handle}, nullptr), DISP_E_BADVARTYPE);
  EXPECT_EQ(Call(2, DISPATCH_PROPERTYGET, {}, &result), DISP_E_BADVARTYPE);
}

INSTANTIATE_TEST_SUITE_P(Both, RenderWindowContract, ::testing::Values(Kind::Fake, Kind::Library));

// The data server's road: the class by its ProgID, the calls by DISPID.
class RenderWindowByProgId : public StoreTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    StoreTest::SetUp();
    yrel::testing::StartRenderWindows();
    ASSERT_EQ(RegisterLibraryClassObjects(), S_OK);
    // The table ends at an entry whose clsid is null.
    for (const LibraryClass* each = GetLibraryClasses(); each->clsid; ++each)
      if (*each->clsid == CLSID_RenderWindow) entry = each;
    ASSERT_NE(entry, nullptr);
    // Kept as a member because TearDown unregisters with the same record.
    registration = {*entry->clsid, "RenderWindow", entry->versionedProgId, entry->progId, entry->threadingModel,
                    nullptr};
    // The path leads to no real file. Creating the window still works because the class objects
    // registered above are already in the process.
    ASSERT_EQ(yrel::com::RegisterServerClass(registration, "/nonexistent/librender3d.so"), S_OK);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, with COM shut down last.
    yrel::com::UnregisterServerClass(registration);
    RevokeLibraryClassObjects();
    StoreTest::TearDown();
    CoUninitialize();
  }
  const LibraryClass* entry = nullptr;
  yrel::com::ClassRegistration registration{};
};

TEST_F(RenderWindowByProgId, TheProgIdMakesTheLibrarysWindowThatAnswersByDispid) {
  EXPECT_STREQ(entry->progId, "Yrel3D.RenderWindow");
  EXPECT_STREQ(entry->versionedProgId, "Yrel3D.RenderWindow.2");
  EXPECT_STREQ(entry->threadingModel, "Both");
  CLSID clsid{};
  // The name without a version must lead to the class; the class id found here is then used for
  // the creation.
  ASSERT_EQ(CLSIDFromProgID(u"Yrel3D.RenderWindow", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_RenderWindow);
  CComPtr<IDispatch> window;
  // Asks for IDispatch first, as a caller would that knows only names and numbers; the typed
  // interface is queried from it afterwards.
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&window)),
            S_OK);
  // Its identity answers IRenderWindow, and the error source of the library.
  CComPtr<IRenderWindow> typed;
  ASSERT_EQ(window->QueryInterface(IID_PPV_ARGS(&typed)), S_OK);
  CComPtr<IUnknown> identity, again;
  window->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  typed->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again));
  EXPECT_EQ(identity.p, again.p);
  UINT count = 0;
  ASSERT_EQ(window->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);

  // Each renderer kind answers a text by DISPID 11; an unknown one "Not supported".
  for (LONG kind : {0, 1, 2, 3, 4, 9}) {
    VARIANT argument, result;
    VariantInit(&argument);
    VariantInit(&result);
    argument.vt = VT_I4;
    argument.lVal = kind;
    DISPPARAMS params{&argument, nullptr, 1, 0};
    ASSERT_EQ(window->Invoke(11, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK) << kind;
    ASSERT_EQ(result.vt, VT_BSTR);
    // Copied out before VariantClear frees the string.
    const std::string text = yrel::com::BstrToUtf8(result.bstrVal);
    EXPECT_FALSE(text.empty()) << kind;
    if (kind == 9) EXPECT_EQ(text, "Not supported");
    VariantClear(&result);
  }
  // The renderer value comes as VT_I4 (0 without a window).
  VARIANT index, value;
  VariantInit(&index);
  VariantInit(&value);
  index.vt = VT_I4;
  index.lVal = 2;
  DISPPARAMS params{&index, nullptr, 1, 0};
  // Create was not called on this window, so the answer is 0, and the call succeeds where
  // GetViewSize in the contract tests refuses.
  ASSERT_EQ(window->Invoke(25, IID_NULL, 0, DISPATCH_METHOD, &params, &value, nullptr, nullptr), S_OK);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 0);
}

}  // namespace
}  // namespace RenderWindowContractTests
