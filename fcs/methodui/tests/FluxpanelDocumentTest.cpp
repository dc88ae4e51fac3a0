// "Fluxpanel.Document" as the automation host drives it: registered from its
// library, created by ProgID, every member called by DISPID and by name,
// connected to the FCS display server's own library through a host root
// and a data server document.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fcs/methodui/link/FcsProxies.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "interfaces/fcsmethodui/IFluxpanelDocument.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/VirtualKeys.h"

namespace {

using namespace fluxpanel::testing;

// Has no trailing backslash, so the tests can use it for the class key itself or append a subkey.
const std::string kClsidKey = "CLSID\\{7A91AE04-8926-11D2-81CB-00C04FA91430}";

std::string ClassesText(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<none>";
  char text[1024] = {};
  // One byte less than the zeroed buffer, so the text stays terminated even if the registry value
  // was stored without its final null.
  DWORD size = sizeof(text) - 1, type = 0;
  const LSTATUS status = RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS ? std::string(text) : "<none>";
}

std::string LastSetting(const char* entry) {
  HKEY handle = nullptr;
  const std::string key = "Software\\Gorm Kvist Pelm GmbH\\Fluxpanel\\Last Settings";
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<none>";
  char text[512] = {};
  DWORD size = sizeof(text) - 1, type = 0;
  const LSTATUS status = RegQueryValueExA(handle, entry, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS ? std::string(text) : "<none>";
}

// Returns void because ASSERT_EQ needs it; a failed assertion leaves this helper but not the
// calling test. Creates the key if it is missing, and the stored length includes the final null,
// as REG_SZ expects.
void WriteLastSetting(const char* entry, const char* value) {
  HKEY handle = nullptr;
  const std::string key = "Software\\Gorm Kvist Pelm GmbH\\Fluxpanel\\Last Settings";
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(handle, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
  RegCloseKey(handle);
}

class FluxpanelDocumentTest : public CorvistoFixture {
 protected:
  void SetUp() override {
    CorvistoFixture::SetUp();
    // Registration has to precede Create, which finds the class through its ProgID in the
    // registry.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(FLUXPANEL_SERVER_PATH), S_OK);
    Create();
  }
  void TearDown() override {
    // The document can hold references to the fixture's servers, so it is let go of before the
    // base takes those down. Release also nulls the pointer, which makes this harmless after a
    // test that has released the document itself.
    document.Release();
    CorvistoFixture::TearDown();
  }
  void Create() {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Fluxpanel.Document", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&document)),
              S_OK);
  }
  // Arguments are given in reading order and reversed here, because DISPPARAMS wants the last one
  // first: {7, name, 3, none} arrives with none at index 0 and 7 at index 3. The variants are
  // copied flat and not cleared, so a string in them still belongs to the caller.
  HRESULT Call(DISPID id, std::vector<VARIANT> args, VARIANT* result) {
    std::reverse(args.begin(), args.end());
    DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    VariantInit(result);
    return document->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
  }
  // For members that answer yes or no: -1 is true and 0 false, delivered as VT_I2. A failed call
  // or another type is reported together with the member's number.
  SHORT Flag(DISPID id, std::vector<VARIANT> args = {}) {
    VARIANT result;
    EXPECT_EQ(Call(id, std::move(args), &result), S_OK) << id;
    EXPECT_EQ(result.vt, VT_I2) << id;
    return result.iVal;
  }
  void Void(DISPID id, std::vector<VARIANT> args = {}) {
    VARIANT result;
    EXPECT_EQ(Call(id, std::move(args), &result), S_OK) << id;
  }
  // Member 12 is SetKqvObject; it takes the host's root, and -1 means both servers were found
  // behind it.
  SHORT Connect() { return Flag(12, {Object(&kqv)}); }
  CComPtr<IDispatch> document;
};

TEST_F(FluxpanelDocumentTest, RegistrationWritesTheClassKeysAndUnregistrationRemovesThem) {
  EXPECT_EQ(ClassesText("Fluxpanel.Document\\CLSID"), "{7A91AE04-8926-11D2-81CB-00C04FA91430}");
  EXPECT_EQ(ClassesText(kClsidKey + "\\ProgID"), "Fluxpanel.Document");
  EXPECT_NE(ClassesText(kClsidKey + "\\InprocServer32").find("fluxpanel"), std::string::npos);
  // The object lives in the library that is about to be unregistered, so it is released first.
  document.Release();
  ASSERT_EQ(yrel::com::testing::UnregisterServerLibrary(FLUXPANEL_SERVER_PATH), S_OK);
  EXPECT_EQ(ClassesText("Fluxpanel.Document\\CLSID"), "<none>");
  EXPECT_EQ(ClassesText(kClsidKey), "<none>");
  CLSID clsid{};
  EXPECT_NE(CLSIDFromProgID(u"Fluxpanel.Document", &clsid), S_OK);
}

TEST_F(FluxpanelDocumentTest, MembersAnswerByNameAtTheirNumbersAndTheVersionIsTheModules) {
  const std::vector<std::string> names = {
      "MethodAdministration", "Measure",       "MethodDevelopment", "Evaluate",    "Laser",
      "Pinhole",              "Adjust",        "Micro",             "BeamPath",    "SampleCarrier",
      "Options",              "SetKqvObject",  "SetEventHandler",   "ReleaseEventHandler",
      "ThrowEvent",           "ThrowPropertyEvent", "GetVersion",   "HardwareSettings"};
  // The position in the list is the contract: index 0 must answer as DISPID 1, "HardwareSettings"
  // at index 17 as 18. A new member therefore belongs at the end, as inserting one would shift the
  // numbers that existing hosts call.
  for (size_t i = 0; i < names.size(); ++i) {
    // Widening character by character is enough because the member names are plain ASCII.
    std::u16string wide(names[i].begin(), names[i].end());
    DISPID id = 0;
    EXPECT_EQ(yrel::com::DispatchIdOfName(document, wide.c_str(), &id), S_OK) << names[i];
    EXPECT_EQ(id, static_cast<DISPID>(i + 1)) << names[i];
  }
  VARIANT version;
  ASSERT_EQ(Call(17, {}, &version), S_OK);
  ASSERT_EQ(version.vt, VT_BSTR);
  EXPECT_EQ(yrel::com::BstrToUtf8(version.bstrVal), "3,2,0,104");
  // The returned string belongs to the caller.
  VariantClear(&version);
}

TEST_F(FluxpanelDocumentTest, WithoutAConnectionEveryServerMemberAnswersFalse) {
  // Members 5 and 8 are left out because they depend on the event handler and not on a connection;
  // they have a test of their own below.
  for (DISPID id : {1, 2, 3, 4, 6, 7, 9, 10, 11, 18}) EXPECT_EQ(Flag(id), 0) << id;
  KqvStandIn withoutDarvo;
  EXPECT_EQ(Flag(12, {Object(&withoutDarvo)}), 0) << "a root without the data server's document";
  DarvoStandIn withoutCorvisto;
  KqvStandIn root;
  // This root does lead to a data server document, so the connection gets one step further than
  // the case above before it fails. The reference counts of 1 below show that a half-made
  // connection is undone.
  root.darvo = &withoutCorvisto;
  EXPECT_EQ(Flag(12, {Object(&root)}), 0) << "a data server without the FCS display server";
  EXPECT_EQ(withoutCorvisto.refs, 1u) << "the data server's document is let go of";
  EXPECT_EQ(root.refs, 1u);
  EXPECT_EQ(Flag(4), 0);
}

TEST_F(FluxpanelDocumentTest, ConnectingHoldsBothServersAndTheHostUntilNull) {
  // The display server's root has other holders, so its count is compared with this baseline,
  // while the two local objects can be checked against fixed numbers.
  const ULONG before = RootReferences();
  ASSERT_EQ(Connect(), -1);
  EXPECT_EQ(kqv.refs, 2u) << "the host's root is kept";
  EXPECT_EQ(darvo.refs, 2u) << "and the data server's document";
  EXPECT_EQ(RootReferences(), before + 1) << "and the FCS display server's root";
  EXPECT_EQ(Flag(18), -1) << "the hardware settings open while connected";
  // The same root is passed again without disconnecting. Counts of 3 below would mean that the
  // earlier references were kept when the new ones were taken.
  ASSERT_EQ(Connect(), -1) << "a second root";
  EXPECT_EQ(kqv.refs, 2u) << "the first connection was let go of before the second";
  EXPECT_EQ(darvo.refs, 2u);
  EXPECT_EQ(RootReferences(), before + 1);
  // Null is the way to disconnect, and it is answered with -1 like a successful connection.
  EXPECT_EQ(Flag(12, {Object(nullptr)}), -1);
  EXPECT_EQ(kqv.refs, 1u);
  EXPECT_EQ(darvo.refs, 1u);
  EXPECT_EQ(RootReferences(), before);
  EXPECT_EQ(Flag(18), 0);
}

TEST_F(FluxpanelDocumentTest, TheModalMembersRunTheirDialogsAndMeasureNeedsAMethod) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
  ASSERT_EQ(Connect(), -1);
  std::vector<std::string> dialogs;
  // Answers each dialog and box with OK at once, so the modal calls return without a user, and
  // collects the captions. It captures the local list by reference, so no dialog may reach it
  // after the test has returned.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    // The display server's message dialogs are its boxes.
    if (call.kind == yrel::platform::UiKind::Dialog && !yrel::fcs::testing::NoteMessageDialog(call)) {
      char caption[128] = {};
      GetWindowTextA(call.window, caption, sizeof caption);
      dialogs.push_back(caption);
    }
    return answer;
  });
  // The order of these calls is the order of captions expected below. Member 7 comes last and
  // accounts for two of them, the server's message and then "Carrier Position".
  EXPECT_EQ(Flag(1), -1);
  EXPECT_EQ(Flag(6), -1);
  EXPECT_EQ(Flag(10), -1);
  EXPECT_EQ(Flag(9), -1);
  EXPECT_EQ(Flag(7), -1);
  // While the carrier position opens, the FCS display server without an
  // instrument shows a message of its own.
  EXPECT_EQ(dialogs, (std::vector<std::string>{"Method Selection", "Pinhole Adjustment", "Carrier Definition", "Beam Path Definition",
                                               "Info message ...", "Carrier Position"}))
      << "run modally through the UI service";
  // Without a method there is nothing to measure.
  yrel::platform::TakeUiCalls();
  // The calls recorded so far were thrown away just before, so the single one found next must come
  // from this attempt to measure.
  EXPECT_EQ(Flag(2), 0);
  const std::vector<yrel::platform::UiCall> calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Please select a method!");
  // The server's message dialogs were noted as boxes; taken here so that
  // no later test reads them as its own.
  const std::vector<std::string> noted = yrel::fcs::testing::BoxAndNotedTexts({});
  EXPECT_NE(std::find(noted.begin(), noted.end(), "No connection to hardware !"), noted.end());
  yrel::platform::ClearUiScript();
}

TEST_F(FluxpanelDocumentTest, LaserAndMicroAskTheHostThroughItsEventHandler) {
  EventRecorder host;
  // Asked before a handler is set, and without a connection throughout: these two members need
  // nothing but the handler.
  EXPECT_EQ(Flag(5), 0) << "no event handler yet";
  EXPECT_EQ(Flag(8), 0);
  Void(13, {Object(&host)});
  EXPECT_EQ(host.refs, 2u);
  EXPECT_EQ(Flag(5), -1);
  EXPECT_EQ(Flag(8), -1);
  ASSERT_EQ(host.events.size(), 2u);
  // Laser arrives at the host as event 1010 and Micro as 1011, in the order of the calls and with
  // an empty parameter.
  EXPECT_EQ(host.events[0].number, 1010);
  EXPECT_EQ(host.events[1].number, 1011);
  EXPECT_EQ(host.events[0].vt, VT_EMPTY);
  EXPECT_EQ(host.events[1].vt, VT_EMPTY);
  EventRecorder second;
  Void(13, {Object(&second)});
  EXPECT_EQ(host.refs, 1u) << "the one held before is released";
  // Member 14 drops the handler, after which Laser is back to answering false.
  Void(14);
  EXPECT_EQ(second.refs, 1u);
  EXPECT_EQ(Flag(5), 0);
}

TEST_F(FluxpanelDocumentTest, LastSettingsAreWrittenOnlyAfterAPropertyEventAndSkipEmptyNames) {
  // A known earlier value, so that "nothing written" can be told from "written again" once the
  // document disconnects.
  WriteLastSetting("Method", "remembered");
  ASSERT_EQ(Connect(), -1);
  CKqvProxy<ICorvisto> root(corvisto.p, FALSE);
  // Here the proxy owns the reference returned by MeasureParameters, whereas the root proxy above
  // borrows the fixture's and is told not to release it.
  CKqvProxy<IFcsMeasureParameters> parameters(root.MeasureParameters());
  // Changes the method directly on the server. The document hears of no property event, so this
  // alone must not cause the settings to be saved.
  parameters.put_MethodName("Autocorr Cy5");
  EXPECT_EQ(Flag(12, {Object(nullptr)}), -1);
  EXPECT_EQ(LastSetting("Method"), "remembered") << "no property event: nothing written";

  ASSERT_EQ(Connect(), -1);
  VARIANT none;
  VariantInit(&none);
  VARIANT name = Text("Recording");
  // The same method name is now saved on disconnecting, since a property event came in while
  // connected. The string in the arguments is still the test's and is cleared right after the
  // call.
  Void(16, {Long(7), name, Long(3), none});
  VariantClear(&name);
  EXPECT_EQ(Flag(12, {Object(nullptr)}), -1);
  EXPECT_EQ(LastSetting("Method"), "Autocorr Cy5");
  CKqvProxy<IFcsBeamPath> beamPath(parameters.BeamPath());
  const CString beamPathName = beamPath.get_Name();
  // An empty beam path name is not stored, so the entry is expected to be absent, not present with
  // empty text.
  EXPECT_EQ(LastSetting("Beampath"), beamPathName.IsEmpty() ? "<none>" : beamPathName.str());
}

TEST_F(FluxpanelDocumentTest, APropertyEventWhileNotConnectedSetsNothing) {
  WriteLastSetting("Method", "kept");
  VARIANT none;
  VariantInit(&none);
  VARIANT name = Text("Recording");
  // Sent before connecting. The disconnect further down must then save nothing, so an event from
  // this time may not be remembered for the next connection.
  Void(16, {Long(7), name, Long(3), none});
  VariantClear(&name);
  ASSERT_EQ(Connect(), -1);
  CKqvProxy<ICorvisto> root(corvisto.p, FALSE);
  CKqvProxy<IFcsMeasureParameters> parameters(root.MeasureParameters());
  parameters.put_MethodName("Autocorr Cy5");
  EXPECT_EQ(Flag(12, {Object(nullptr)}), -1);
  EXPECT_EQ(LastSetting("Method"), "kept");
}

TEST_F(FluxpanelDocumentTest, MethodDevelopmentOpensTheOptimizationWindowOnceAndShowsItAgain) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
  EXPECT_EQ(Flag(3), 0) << "not connected";
  ASSERT_EQ(Connect(), -1);
  // Matches the whole caption and finds hidden windows too, which is why visibility is checked
  // separately.
  auto optimization = [] { return FindWindowA(nullptr, "Method Optimization"); };
  ASSERT_EQ(optimization(), nullptr);
  EXPECT_EQ(Flag(3), -1);
  HWND window = optimization();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  // Sends what a click on the button would send. The handle stays usable afterwards: Close merely
  // hides this window.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(1145, BN_CLICKED), 0);  // "Close"
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(Flag(3), -1);
  EXPECT_EQ(optimization(), window) << "the same window shown again";
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Flag(12, {Object(nullptr)}), -1);
  // Disconnecting is what really ends the window, hidden or not; its handle must not be used after
  // this.
  EXPECT_FALSE(IsWindow(window)) << "destroyed with the link";
  yrel::platform::ClearUiScript();
}

// The measurement dialog and the optimization window exclude each other,
// each after its question: a measurement dialog opened after "Method
// Development" is a new one, which loads its method again (the times the
// optimization window left unsaved do not reach the run).
TEST_F(FluxpanelDocumentTest, MeasureAndMethodDevelopmentCloseTheOtherWindowOnceTheUserAgrees) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
  ASSERT_EQ(Connect(), -1);
  CKqvProxy<ICorvisto> root(corvisto.p, FALSE);
  CKqvProxy<IFcsMeasureParameters> parameters(root.MeasureParameters());
  parameters.put_MethodName("Autocorr Cy5");
  // Walks the top-level windows from the front and returns the first visible one whose caption
  // begins with the prefix. The rfind call with position 0 is a "starts with" check, so text after
  // the prefix does not matter.
  const auto top = [](const char* prefix) {
    HWND found = nullptr;
    for (HWND w = GetTopWindow(nullptr); w && !found; w = GetWindow(w, GW_HWNDNEXT)) {
      char caption[128] = {};
      GetWindowTextA(w, caption, sizeof caption);
      if (IsWindowVisible(w) && std::string(caption).rfind(prefix, 0) == 0) found = w;
    }
    return found;
  };
  // Captured by reference in the responder below, so assigning to it changes how the next question
  // is answered without setting a new responder.
  int answer = IDCANCEL;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer reply;
    reply.result = call.kind == yrel::platform::UiKind::Box ? answer : IDOK;
    return reply;
  });
  // Empties the record of UI calls and returns the texts of the boxes in it. Called without using
  // the result, it discards what earlier steps left, so that the next comparison sees the
  // questions of one step.
  const auto questions = [] {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (call.kind == yrel::platform::UiKind::Box) texts.push_back(call.text);
    return texts;
  };
  ASSERT_EQ(Flag(3), -1);  // Method Development
  HWND optimization = top("Method Optimization");
  ASSERT_NE(optimization, nullptr);
  questions();
  // Measure: Cancel keeps the optimization window and opens nothing.
  EXPECT_EQ(Flag(2), 0);
  EXPECT_EQ(questions(), std::vector<std::string>{"Do you want to close the Optimization Dialog now (without saving)?"});
  EXPECT_TRUE(IsWindowVisible(optimization));
  EXPECT_EQ(top("Method Measurement"), nullptr);
  // The same request again, now agreed to: the optimization window is hidden, its handle remains
  // valid, and the measurement dialog opens.
  answer = IDOK;
  EXPECT_EQ(Flag(2), -1);
  EXPECT_FALSE(IsWindowVisible(optimization)) << "closed as by its Close";
  HWND measurement = top("Method Measurement");
  ASSERT_NE(measurement, nullptr);
  questions();
  // Method Development: the measurement dialog ends after its question.
  answer = IDCANCEL;
  // Refusing leaves the measurement dialog in place and the member answers 0, as in the opposite
  // direction above.
  EXPECT_EQ(Flag(3), 0);
  EXPECT_EQ(questions(), std::vector<std::string>{"Do you want to close the Measurement Dialog now?"});
  EXPECT_TRUE(IsWindow(measurement));
  answer = IDOK;
  EXPECT_EQ(Flag(3), -1);
  EXPECT_FALSE(IsWindow(measurement)) << "ended as by its Close";
  // The handle from the start of the test is visible again, so the optimization window was reused;
  // the measurement dialog, in contrast, was destroyed.
  EXPECT_TRUE(IsWindowVisible(optimization));
  EXPECT_EQ(Flag(12, {Object(nullptr)}), -1);
  yrel::platform::ClearUiScript();
}

// The measurement dialog, modeless in the host's plain loop (which knows
// nothing of it): the library's hook gives it its dialog keys, each key once.
TEST_F(FluxpanelDocumentTest, TheHostsLoopHandsTabEnterAndEscapeOfTheMeasurementDialogToItOnce) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
  ASSERT_EQ(Connect(), -1);
  CKqvProxy<ICorvisto> root(corvisto.p, FALSE);
  CKqvProxy<IFcsMeasureParameters> parameters(root.MeasureParameters());
  parameters.put_MethodName("Autocorr Cy5");
  constexpr int kTaskName = 1201, kComment = 1108;
  const struct {
    const char* what;
    WPARAM key;
    int focusedAfter;  // 0: the dialog is closed
  } cases[] = {
      {"Tab moves from Task Name to Comment only", VK_TAB, kComment},
      {"Enter closes it", VK_RETURN, 0},
      {"Escape closes it", VK_ESCAPE, 0},
  };
  // Each round opens a dialog of its own and has to end with it destroyed, or the search by
  // caption in the next round could find the old one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Flag(2), -1);  // Measure
    HWND dialog = nullptr;
    for (HWND w = GetTopWindow(nullptr); w && !dialog; w = GetWindow(w, GW_HWNDNEXT)) {
      char caption[128] = {};
      GetWindowTextA(w, caption, sizeof caption);
      if (IsWindowVisible(w) && std::string(caption).rfind("Method Measurement", 0) == 0) dialog = w;
    }
    ASSERT_NE(dialog, nullptr);
    SetActiveWindow(dialog);
    // Focus is set explicitly and pending messages are run, so each key starts from Task Name
    // whatever control the dialog chose on opening.
    SetFocus(GetDlgItem(dialog, kTaskName));
    Drain();
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kTaskName));
    // Posted, not sent: a sent message goes straight to the window procedure, past the message
    // loop in which the library's hook works. The last argument is a repeat count of 1; on the
    // key-up below the two top bits also mark the key as previously down and now released.
    ASSERT_TRUE(PostMessageA(GetFocus(), WM_KEYDOWN, c.key, 1));
    ASSERT_TRUE(PostMessageA(GetFocus(), WM_KEYUP, c.key, 0xC0000001));
    Drain();
    if (c.focusedAfter) {
      EXPECT_TRUE(IsWindowVisible(dialog));
      // A Tab handled twice would move the focus beyond Comment, so landing exactly there shows
      // that the key was used once.
      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.focusedAfter)) << "focused: " << GetDlgCtrlID(GetFocus());
      // Tab leaves the dialog open, so it is closed here by its cancel command; Enter and Escape
      // must have done so themselves.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    } else {
      EXPECT_FALSE(IsWindow(dialog)) << "the dialog is still open";
    }
    Drain();
    ASSERT_FALSE(IsWindow(dialog));
  }
  EXPECT_EQ(Flag(12, {Object(nullptr)}), -1);
  yrel::platform::ClearUiScript();
}

}  // namespace
