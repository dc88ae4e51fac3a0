// A client's view of the FCS display server: it registers the library in
// the test's own registry, creates "Corvisto.Document" by ProgID through the
// COM runtime, reaches every member of ICorvisto by DISPID and binds the
// root to a hardware server (its double, or the server itself on the
// simulated instrument) while the test's host pumps messages.
#include "fcs/display/tests/CorvistoClientFixture.h"
#include "platform/afx/AppSlot.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace yrel::fcs::testing::client;
using yrel::fcs::testing::TestHost;

TEST_F(CorvistoServerTest, RegistrationWritesTheClassAndLibraryKeysAndUnregistrationRemovesThem) {
  EXPECT_EQ(ClassesText("Corvisto.Document"), "Corvisto Document");
  EXPECT_EQ(ClassesText("Corvisto.Document\\CLSID"), "{55D3400E-DF07-4FA1-AEF3-F9BBB5BF8F91}");
  EXPECT_EQ(ClassesText(kClsidKey + "\\ProgID"), "Corvisto.Document");
  EXPECT_NE(ClassesText(kClsidKey + "\\InprocServer32").find("libcorvisto"), std::string::npos);
  EXPECT_NE(ClassesText(kTypeLibKey + "\\0\\win32"), "<none>");

  ASSERT_EQ(yrel::com::testing::UnregisterServerLibrary(CORVISTO_SERVER_PATH), S_OK);
  EXPECT_EQ(ClassesText("Corvisto.Document\\CLSID"), "<none>");
  EXPECT_EQ(ClassesText(kClsidKey), "<none>");
  EXPECT_EQ(ClassesText(kTypeLibKey + "\\0\\win32"), "<none>");
  // The registry text is one view, the COM runtime another: once the keys are gone, the lookup a
  // client would use has to fail as well.
  CLSID clsid{};
  EXPECT_NE(CLSIDFromProgID(u"Corvisto.Document", &clsid), S_OK);
}

TEST_F(CorvistoServerTest, EachInstanceIsARootOfItsOwnAndTheLibraryUnloadsAfterTheLast) {
  Create();
  CComPtr<IDispatch> other;
  ASSERT_EQ(CoCreateInstance(CLSID_Corvisto, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&other)),
            S_OK);
  EXPECT_NE(other.p, root.p);
  CComPtr<ICorvisto> typed;
  EXPECT_EQ(root->QueryInterface(IID_ICorvisto, reinterpret_cast<void**>(&typed)), S_OK);
  // The move flag is the root's own option.
  Put(2, Short(-1));
  // Automation's true is -1 in a 16-bit value, not 1, so the short put as -1 comes back as -1.
  EXPECT_EQ(CallI2(2, {}, DISPATCH_PROPERTYGET), -1);
  Put(2, Short(0));  // the option lives on in the profile
  // Typed is a second reference to root's object and other is a second object. Dropping both
  // leaves root as the one reference that keeps the library loaded at the next check.
  typed.Release();
  other.Release();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(yrel::com::IsServerLibraryLoaded(CORVISTO_SERVER_PATH)) << "a root is still held";
  root.Release();
  TestHost::Drain();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(yrel::com::IsServerLibraryLoaded(CORVISTO_SERVER_PATH)) << "no root left: the library unloads";
}

TEST_F(CorvistoServerTest, StopMeasureAndWaitBeforeAnyOtherCallIsTrueAndAsksNothing) {
  Create();
  // StopMeasureAndWait is the first member called on the fresh root. Other tests see a question
  // box from an unbound root; here the record of UI calls has to stay empty.
  EXPECT_EQ(CallI2(16), -1);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

// The arguments of a member: zeros of each declared type, outputs by reference.
std::vector<VARIANT> ZeroArguments(const yrel::com::DispatchMember& member, std::vector<double>& outs) {
  std::vector<VARIANT> args;
  // The slots are sized before their addresses are taken, because growing the vector later would
  // move them and leave the variants pointing at freed storage. Eight by-reference parameters is
  // therefore the limit for one member, and the caller must keep outs alive until its call has
  // returned.
  outs.assign(8, 0.0);
  size_t out = 0;
  for (UINT i = 0; i < member.ArgumentCount(); ++i) {
    const auto& param = member.params[i];
    VARIANT arg;
    VariantInit(&arg);
    if (param.byRef) {
      arg.vt = VT_BYREF | VT_R8;
      arg.pdblVal = &outs[out++];
    } else {
      arg.vt = param.vt;
      // VARIANT is a plain struct with no destructor, so push_back copies only the pointer. The
      // string belongs to the element in the returned vector, and the caller has to clear it once.
      if (param.vt == VT_BSTR) arg.bstrVal = yrel::com::BstrFromUtf8("absent.fcs");
      if (param.vt == VT_DISPATCH) arg.pdispVal = nullptr;
    }
    args.push_back(arg);
  }
  return args;
}

TEST_F(CorvistoServerTest, EveryMemberAnswersByDispidWithItsDeclaredTypeWhileUnbound) {
  Create();
  // Unbound: the hardware members say false; these answer otherwise or
  // without asking the hardware.
  const std::map<std::string, SHORT> expected = {
      {"CloseAllImageWindows", -1}, {"IsStageOrFocusBusy", 0},
      {"AddCurrentKqvImagePosToList", 0}, {"IsValidKqvImagePositionSelected", 0}, {"DeleteKqvImagePos", 0},
      {"SetEventHandler", 0}, {"MoveDuringMeasure", 0}, {"UsePiezo", -1}, {"IsMeasureRunning", 0}};
  // Of the members that return an object, these three hand one out even without hardware; the
  // others must answer with a null pointer.
  const std::vector<std::string> objects = {"MeasureParameters", "MethodDatabase", "Device"};
  std::vector<DISPID> reached;
  // The loop runs over the dispatch table itself, so a new member is called without being listed
  // here. It must answer 0 or null unless it is entered in expected or objects, and the count of
  // DISPIDs below has to follow.
  for (const yrel::com::DispatchMember& member : yrel::com::DispatchTableOf<ICorvisto>::Get().Members()) {
    if (member.kind == DISPATCH_PROPERTYPUT) continue;  // the puts below
    std::vector<double> outs;
    std::vector<VARIANT> args = ZeroArguments(member, outs);
    VARIANT result;
    const HRESULT hr = Call(member.dispid, member.kind, args, &result);
    // The strings are cleared before the assertion, which would leave the test on failure and leak
    // them. By-reference arguments point into outs and own nothing.
    for (VARIANT& arg : args)
      if (!(arg.vt & VT_BYREF)) VariantClear(&arg);
    ASSERT_EQ(hr, S_OK) << member.name;
    reached.push_back(member.dispid);
    if (!member.HasRetval()) {
      EXPECT_EQ(result.vt, VT_EMPTY) << member.name;
      for (double out : outs) EXPECT_EQ(out, 0.0) << member.name << ": outputs stay untouched";
      continue;
    }
    // The last entry of params describes the return value, so its type is the one the result must
    // carry.
    ASSERT_EQ(result.vt, member.params.back().vt) << member.name;
    if (result.vt == VT_I2) {
      EXPECT_TRUE(result.iVal == 0 || result.iVal == -1) << member.name << " " << result.iVal;
      // Expected lists exceptions and members worth naming; a short-valued member not found there
      // has to answer 0, the false of an unbound root.
      auto it = expected.find(member.name);
      EXPECT_EQ(result.iVal, it != expected.end() ? it->second : 0) << member.name;
    }
    if (result.vt == VT_DISPATCH) {
      const bool isObject = std::find(objects.begin(), objects.end(), member.name) != objects.end();
      EXPECT_EQ(result.pdispVal != nullptr, isObject) << member.name;
    }
    if (result.vt == VT_R8 || result.vt == VT_I4) EXPECT_EQ(result.vt == VT_R8 ? result.dblVal : result.lVal, 0)
        << member.name;
    // A returned object comes with a reference of its own. Clearing the result releases it, so it
    // does not keep the library's objects alive past the loop.
    VariantClear(&result);
  }
  // Sorting and removing repeats makes the three checks below prove there is no gap: 54 different
  // whole numbers, the smallest 1 and the largest 54, can only be 1, 2, 3 and so on up to 54.
  std::sort(reached.begin(), reached.end());
  reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
  EXPECT_EQ(reached.size(), 54u);
  EXPECT_EQ(reached.front(), 1);
  EXPECT_EQ(reached.back(), 54);
  // The property with DISPID 1 takes a long, the other two a short. The put to 54 also matters for
  // the next check: UsePiezo answered -1 in the loop above and must now read back 0.
  for (DISPID put : {1, 2, 54}) {
    VARIANT none;
    EXPECT_EQ(Call(put, DISPATCH_PROPERTYPUT, {put == 1 ? Long(0) : Short(0)}, &none), S_OK) << put;
  }
  EXPECT_EQ(CallI2(54, {}, DISPATCH_PROPERTYGET), 0);
  // Nothing has taken the recorded UI calls since the loop began, so the boxes of the whole run
  // are counted here.
  EXPECT_GT(CountBoxes(yrel::platform::TakeUiCalls(), kNoConnection), 0)
      << "the hardware members said why they answered false";
}

TEST_F(CorvistoServerTest, WrongArgumentsAreRefusedByTheDispatchTable) {
  Create();
  VARIANT result;
  EXPECT_EQ(Call(31, DISPATCH_METHOD, {}, &result), DISP_E_BADPARAMCOUNT);  // MoveStageToPosition without a position
  // The table's DISPIDs end at 54, so 99 names no member and is refused before any argument
  // matters.
  EXPECT_EQ(Call(99, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);
}

// ---- bound to the hardware server's double ----


TEST_F(CorvistoOnDoubleTest, BindingAdvisesTheHardwareEventsAndUnbindingLetsThemGo) {
  Create();
  SetControlProgram(server.Document());
  EXPECT_EQ(server.AdvisedSinks(), 1u);
  EXPECT_GT(server.CountCalls("bIsKQV"), 0) << "the instrument's KQV part is read when binding";
  // Taking the calls empties the record, so the count after the next call covers that call alone
  // and not what the binding may have shown.
  yrel::platform::TakeUiCalls();
  EXPECT_EQ(CallI2(13), 0);  // IsMeasureRunning
  EXPECT_EQ(CountBoxes(yrel::platform::TakeUiCalls(), kNoConnection), 0);
  SetControlProgram(nullptr);
  EXPECT_EQ(server.AdvisedSinks(), 0u);
  // The answer is 0 both bound and unbound, so the value cannot tell the two states apart; the box
  // counts after this call and after the stage question do.
  EXPECT_EQ(CallI2(13), 0);
  EXPECT_EQ(CountBoxes(yrel::platform::TakeUiCalls(), kNoConnection), 0) << "a measurement question is silent";
  EXPECT_EQ(CallI2(40), 0);  // IsStageBusy: a stage question says why
  EXPECT_EQ(CountBoxes(yrel::platform::TakeUiCalls(), kNoConnection), 1);
}

TEST_F(CorvistoOnDoubleTest, EachFailingBindingStepLeavesTheRootUnbound) {
  struct Case {
    const char* what;
    std::function<void(yrel::hardware::testing::FakeHardwareServer&)> breakIt;
    // With null, the case checks only that the root stays unbound and makes no claim about a box.
    const char* message;  // what the binding says, or null
  };
  const std::vector<Case> cases = {
      {"no FCS controller", [](auto& s) { s.hasFcsController = false; }, nullptr},
      {"no hardware objects", [](auto& s) { s.hasHardwareObjects = false; }, nullptr},
      {"no system information", [](auto& s) { s.hasSystemInfo = false; }, nullptr},
      {"a refused event advise", [](auto& s) { s.failing.insert("FindConnectionPoint"); },
       "User interface program unable to connect to hardware control program. "},
  };
  for (const Case& c : cases) {
    // A fresh double for each case keeps one case's broken part out of the next. It is declared
    // before documentClass, so it outlives the class registration that refers to it, and the root
    // is released at the end of the pass while both still exist.
    yrel::hardware::testing::FakeHardwareServer broken;
    broken.fcsController = standIn;
    c.breakIt(broken);
    // The device reads the hardware through "Ketra.Document": the same double.
    yrel::hardware::testing::FakeDocumentClass documentClass(broken);
    Create();
    yrel::platform::TakeUiCalls();
    SetControlProgram(broken.Document());
    if (c.message) EXPECT_EQ(CountBoxes(yrel::platform::TakeUiCalls(), c.message), 1) << c.what;
    EXPECT_EQ(broken.AdvisedSinks(), 0u) << c.what;
    yrel::platform::TakeUiCalls();
    // A failed binding must look exactly like none: the stage question answers 0 and shows the
    // no-connection box once.
    EXPECT_EQ(CallI2(40), 0) << c.what;  // IsStageBusy
    EXPECT_EQ(CountBoxes(yrel::platform::TakeUiCalls(), kNoConnection), 1) << c.what;
    root.Release();
    TestHost::Drain();
  }
}

TEST_F(CorvistoOnDoubleTest, HardwareEventsFromAForeignThreadNeverReachTheHost) {
  Create();
  SHORT set = 0;
  {
    VARIANT result;
    ASSERT_EQ(Call(5, DISPATCH_METHOD, {Object(&host)}, &result), S_OK);
    set = result.iVal;
  }
  EXPECT_EQ(set, -1);
  SetControlProgram(server.Document());
  ASSERT_EQ(server.AdvisedSinks(), 1u);
  std::thread worker([&] {
    server.FirePropertyEvent(22, u"LaserLine", 1);
    server.FirePropertyEvent(5, u"Dsp1", 2);
    server.FireEvent(3, 7);
  });
  // The main thread keeps pumping while the worker fires.
  while (!host.PumpUntil([] { return false; }, 1)) {
    if (worker.joinable()) {
      worker.join();
      break;
    }
  }
  // The worker has been joined, so its three events are fired. Draining then handles whatever they
  // left queued for this thread, and a call forwarded to the host that way would be recorded
  // before the check.
  TestHost::Drain();
  EXPECT_TRUE(host.Calls().empty()) << "hardware events are the root's alone";
}

TEST_F(CorvistoOnDoubleTest, SettingTheEventHandlerToNullReleasesTheOldOne) {
  Create();
  VARIANT result;
  ASSERT_EQ(Call(5, DISPATCH_METHOD, {Object(&host)}, &result), S_OK);
  EXPECT_EQ(result.iVal, -1);
  // One reference is the test's own; anything above it is held on behalf of the root.
  EXPECT_GT(host.References(), 1u);
  ASSERT_EQ(Call(5, DISPATCH_METHOD, {Object(nullptr)}, &result), S_OK);
  // The call itself succeeds, but 0 says that no handler is set now. The count falling back to 1
  // shows the old handler was let go at once, not when the root dies.
  EXPECT_EQ(result.iVal, 0);
  EXPECT_EQ(host.References(), 1u);
}

TEST_F(CorvistoOnDoubleTest, UsePiezoAfterBindingIsStoredAndReachesTheControllerAtTheNextBinding) {
  Create();
  SetControlProgram(server.Document());
  // The first binding may already have passed the piezo setting on, so its calls are dropped
  // before the put is watched.
  standIn->ClearCalls();
  Put(54, Short(0));
  EXPECT_EQ(CallI2(54, {}, DISPATCH_PROPERTYGET), 0);
  const auto calls = standIn->Calls();
  // With position 0, rfind can match only at the start of the string, so this counts calls that
  // begin with SetUsePiezo, whatever the argument.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("SetUsePiezo", 0) == 0; }),
            0);
  // Calls was copied and held no SetUsePiezo, so a SetUsePiezo(0) found after this line can only
  // come from this second binding.
  SetControlProgram(server.Document());
  const auto again = standIn->Calls();
  EXPECT_NE(std::find(again.begin(), again.end(), "SetUsePiezo(0)"), again.end());
}

// OptionsFcs (43): the FCS options dialog offers its KQV page only on an
// instrument with the KQV part, as the binding read it.
TEST_F(CorvistoOnDoubleTest, TheOptionsDialogOffersItsKqvPageOnlyOnAnInstrumentWithThatPart) {
  const std::vector<std::string> common = {"Open / Save", "Raw Data", "Measure"};
  std::vector<std::string> withKqv = common;
  // The lists are compared as whole vectors, so order counts: the KQV page has to be the last tab.
  withKqv.push_back("KQV + Cirvexon");
  const struct Case {
    const char* what;
    SHORT isKqv;
    bool bind;
    std::vector<std::string> pages;
  } cases[] = {
      {"unbound", -1, false, common},
      {"bound, with the KQV part", -1, true, withKqv},
      {"bound, without it", 0, true, common},
  };
  for (const Case& c : cases) {
    yrel::hardware::testing::FakeHardwareServer instrument;
    instrument.fcsController = standIn;
    instrument.isKqv = c.isKqv;
    yrel::hardware::testing::FakeDocumentClass documentClass(instrument);
    Create();
    if (c.bind) SetControlProgram(instrument.Document());
    std::vector<std::vector<std::string>> dialogs;
    // The responder holds a reference to dialogs, which lives for one pass of the loop. It is
    // taken out again straight after the call, before the assertion that could leave the test
    // early.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      // The settings dialog itself (its pages are dialogs too): the one with the tab strip.
      HWND tab = call.kind == yrel::platform::UiKind::Dialog ? GetDlgItem(call.window, 1100) : nullptr;
      if (!tab) return answer;
      std::vector<std::string> pages;
      const int count = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char name[64] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = name;
        item.cchTextMax = sizeof name;
        SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        pages.push_back(name);
      }
      dialogs.push_back(pages);
      answer.result = IDCANCEL;
      return answer;
    });
    VARIANT none;
    EXPECT_EQ(Call(43, DISPATCH_METHOD, {}, &none), S_OK) << c.what;
    yrel::platform::SetUiResponder(nullptr);
    ASSERT_EQ(dialogs.size(), 1u) << c.what;
    EXPECT_EQ(dialogs[0], c.pages) << c.what;
    root.Release();
    TestHost::Drain();
  }
}

TEST_F(CorvistoOnDoubleTest, TheParentWindowOwnsTheLibrarysBoxes) {
  Create();
  VARIANT none;
  ASSERT_EQ(Call(4, DISPATCH_METHOD, {Long(host.WindowHandle())}, &none), S_OK);
  yrel::platform::TakeUiCalls();
  EXPECT_EQ(CallI2(40), 0);  // IsStageBusy, unbound: "No connection to hardware !"
  int told = 0;
  for (const auto& shown : ServerMessages()->Take()) {
    // Other messages may have been recorded too; only the no-connection one is judged, and told
    // makes sure it came exactly once, since a loop over nothing would pass.
    if (shown.text.find(kNoConnection) == std::string::npos) continue;
    ++told;
    EXPECT_TRUE(shown.dialog) << "the library's message dialog";
    EXPECT_EQ(shown.owner, host.Window());
  }
  EXPECT_EQ(told, 1);
}

TEST_F(CorvistoOnDoubleTest, TheParentWindowStaysWhileARootLivesAndGoesWithTheLast) {
  // The owners of the "No connection" box IsStageBusy shows on a root.
  auto owners = [this] {
    std::vector<HWND> seen;
    ServerMessages()->Take();
    EXPECT_EQ(CallI2(40), 0);
    for (const auto& shown : ServerMessages()->Take())
      if (shown.text.find(kNoConnection) != std::string::npos) seen.push_back(shown.owner);
    return seen;
  };
  Create();
  // First keeps the object alive while root is emptied and filled with a second instance.
  CComPtr<IDispatch> first = root;
  root.Release();
  Create();
  CComPtr<IDispatch> second = root;
  VARIANT none;
  root = first;
  ASSERT_EQ(Call(4, DISPATCH_METHOD, {Long(host.WindowHandle())}, &none), S_OK);
  root = second;
  // Root already points at the second object, so this drops the last reference to the first, the
  // very root through which the window was set.
  first.Release();
  EXPECT_EQ(owners(), std::vector<HWND>{host.Window()}) << "a root lives: the window set through another stays";
  second.Release();
  root.Release();
  // The library must still be in memory here. Had it been unloaded and loaded again, a lost window
  // would prove nothing about what the last root does when it goes.
  ASSERT_TRUE(yrel::com::IsServerLibraryLoaded(CORVISTO_SERVER_PATH)) << "no unloading in between";
  Create();
  const std::vector<HWND> later = owners();
  // Asserted, not just expected, because the next line reads element 0.
  ASSERT_EQ(later.size(), 1u);
  EXPECT_NE(later[0], host.Window()) << "the last root took the host window with it";
}

TEST_F(CorvistoOnDoubleTest, TheLibrarysReportsReachItsOwnApplicationWhileTheProgramHasAnother) {
  // The host program's application holds the process's place first.
  CWinApp* const before = AfxGetApp();
  CWinApp program("Host program");
  AfxRestoreApp(&program);
  Create();
  ASSERT_EQ(AfxGetApp(), &program) << "the library keeps the program's application current";
  ServerMessages()->Take();
  EXPECT_EQ(CallI2(40), 0);  // IsStageBusy, unbound: "No connection to hardware !"
  int told = 0;
  for (const auto& shown : ServerMessages()->Take()) {
    if (shown.text.find(kNoConnection) == std::string::npos) continue;
    ++told;
    EXPECT_TRUE(shown.dialog) << "shown by the library's application, not by the program's box";
  }
  EXPECT_EQ(told, 1);
  root.Release();
  TestHost::Drain();
  // Program is a local object, so the former application has to be current again before the test
  // returns and program is destroyed.
  AfxRestoreApp(before);
}

// ---- bound to the hardware server on the simulated instrument ----


TEST_F(CorvistoOnInstrumentTest, TheRootBindsToTheServersControllerAndReachesTheStageAndFocus) {
  Create();
  SetControlProgram(ketra);
  // Taking empties the record, so the list is kept in order to be searched for two different
  // messages.
  const auto binding = yrel::platform::TakeUiCalls();
  EXPECT_EQ(CountBoxes(binding, kNoConnection), 0);
  EXPECT_EQ(CountBoxes(binding, "unable to connect"), 0);
  EXPECT_EQ(CallI2(13), 0);  // IsMeasureRunning: bound, nothing runs
  double x = -1, y = -1;
  EXPECT_TRUE(GetStagePosition(x, y));
  VARIANT z;
  VariantInit(&z);
  double focus = -1;
  z.vt = VT_BYREF | VT_R8, z.pdblVal = &focus;
  EXPECT_EQ(CallI2(36, {z}), -1);  // GetCurrentFocusPosition
  EXPECT_EQ(CountBoxes(yrel::platform::TakeUiCalls(), kNoConnection), 0);
  // Unbound again, the same members say why they cannot answer.
  SetControlProgram(nullptr);
  // The position call must now fail and explain itself with a single box, where the bound call
  // above was silent.
  EXPECT_FALSE(GetStagePosition(x, y));
  EXPECT_EQ(CountBoxes(yrel::platform::TakeUiCalls(), kNoConnection), 1);
}

TEST_F(CorvistoOnInstrumentTest, TheCountRateWindowShowsTheInstrumentsLiveRateAndClosesWithItsChannel) {
  Create();
  SetControlProgram(ketra);
  yrel::platform::TakeUiCalls();
  EXPECT_EQ(CallI2(22, {Long(0), Short(-1), Short(-1)}), -1);  // __CountRateDisplay(0, show, activate)
  EXPECT_EQ(CallI2(23, {Long(0)}), -1);                         // IsCountRateDisplayChannel(0)
  EXPECT_EQ(CallI2(23, {Long(1)}), 0);
  HWND window = FindWindowA(nullptr, "Count rate");
  ASSERT_NE(window, nullptr);
  // The simulated specimen's photons reach the window: its value text
  // (dark red) and the level bar's first segment (green) are painted.
  int text = 0, bar = 0;
  host.PumpUntil(
      [&] {
        ::InvalidateRect(window, nullptr, TRUE);
        // The invalidated window is repainted only when its messages are handled, so draining
        // comes before the capture.
        TestHost::Drain();
        HBITMAP picture = yrel::platform::win::CaptureWindow(window);
        // No picture yet means another try until the time limit, not a failure.
        if (!picture) return false;
        DIBSECTION dib{};
        ::GetObjectA(picture, sizeof dib, &dib);
        // The counts start again for each picture, so both thresholds must be met by one and the
        // same frame. After a timeout they keep the last values, which the expectations below then
        // report.
        text = bar = 0;
        for (int y = 0; y < dib.dsBm.bmHeight; ++y)
          for (int x = 0; x < dib.dsBm.bmWidth; ++x) {
            // Pixels are four bytes each, stored blue, green, red, and a row takes bmWidthBytes.
            // With rows of 800 bytes, the pixel at x = 10, y = 2 starts at 2 * 800 + 10 * 4 =
            // 1640.
            const BYTE* p = static_cast<const BYTE*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes + x * 4;
            const COLORREF c = RGB(p[2], p[1], p[0]);
            // The comparison adds 1 for an exact match and 0 otherwise, so blended edge pixels of
            // the text do not count.
            text += c == RGB(127, 0, 0);
            bar += c == RGB(47, 239, 0);
          }
        ::DeleteObject(picture);
        return text > 50 && bar > 0;
      },
      1000);
  EXPECT_GT(text, 50);
  EXPECT_GT(bar, 0) << "a live rate above 1 Hz fills the first decade";
  // Channel 0 is the only one shown, so hiding it leaves the window with none, and the search by
  // title must then find nothing.
  EXPECT_EQ(CallI2(22, {Long(0), Short(0), Short(0)}), -1) << "hiding the last channel closes the window";
  EXPECT_EQ(CallI2(23, {Long(0)}), 0);
  EXPECT_EQ(FindWindowA(nullptr, "Count rate"), nullptr);
}

}  // namespace
