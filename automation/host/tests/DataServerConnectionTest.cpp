// The host's connection to the data server on the simulated instrument:
// the log-in with its boot, every way a log-in fails (refusals and raised
// errors of the real "Darvo.Document" through an interposer), the log-out
// and its refusal, and the scan starts a client makes through the root
// object by DISPID.
#include <algorithm>
#include <cstring>

#include "automation/VobrinResource.h"
#include "automation/core/EventHandler.h"
#include "automation/host/KqvVbaDoc.h"
#include "automation/host/tests/SessionFixture.h"
#include "automation/tools/InitDialog.h"
#include "interfaces/automation/Kqv7VbaEvents.h"
#include "platform/com/RunningObjects.h"
#include "platform/com/testing/DispatchInterposer.h"

namespace data_server_connection {

using namespace kqv::testing;
using yrel::com::testing::DispatchInterposer;

// The failed log-in test compares this with the shown messages in full, so the line break and the
// full stop count.
const char* const kBootFailed = "Error during hardware boot.\nCheck your database settings.";

// The data server's document members the connection calls.
enum : DISPID {
  // The interposer finds the call to answer, fail or count by these numbers alone. A wrong one can
  // go unnoticed where a test expects a count of 0.
  kLogin = 3,
  kLogout = 4,
  kBootHardwareReady = 9,
  kShutDownHardware = 10,
  kStartScan = 26,
  kStartContinuousScan = 27,
  kStartFastScan = 28,
  kStartInvisibleScan = 29,
  kStartInvisibleContinuousScan = 30,
  kStartScanMeanOfRois = 33,
  kScanPlaneAndSelectPoint = 34,
  kStartBootHardware = 8,
  kStartBootHardwareExt = 128,
  kRastrion = 24,
  kSetEventHandler = 12,
  kReleaseEventHandler = 13,
  kRecordingDocuments = 16,
  kIsScanning = 45,
};

// Type and value are set by hand so that the answer is a 16-bit VT_I2. The tests use 0 as a
// refusal and -1 as a yes.
CComVariant Short(SHORT value) {
  CComVariant v;
  v.vt = VT_I2;
  v.iVal = value;
  return v;
}

// The host's own scan-start events as they reach its listeners.
class ScanStartWatcher : public CEventHandler {
 public:
  // Events of another kind, without a property number or with another property are passed over.
  // The event number is read before anything else, so it must not be null.
  void OnPropertyEvent(const LONG* eventNumber, const char* objectName, const LONG* propertyNumber,
                       const VARIANT* parameter) override {
    if (*eventNumber != kqv7vba::ePropertyEventKqv7Vba || !propertyNumber ||
        *propertyNumber != kqv7vba::eEventScanStart)
      return;
    // A VT_I2 of 1 from "ScanControl" is kept as "ScanControl=1". A missing parameter or one of
    // another type gives "ScanControl=?", which fails the comparison instead of reading the wrong
    // union member.
    values.push_back(std::string(objectName ? objectName : "") + "=" +
                     (parameter && parameter->vt == VT_I2 ? std::to_string(parameter->iVal) : "?"));
  }
  // Repeats are kept, so an event raised twice for one start shows up as two entries.
  std::vector<std::string> values;
};

// Puts an interposer between the connection and its real document, so that a test can script
// single calls and read back which ones were made. What is not scripted runs against the simulated
// instrument.
class DataServerConnection : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    // A fatal failure in the base set-up returns only from that function, so it has to be asked
    // for here before kqv is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(kqv->Initialize(DatabasePath().c_str()));
    // The connection's document goes through the interposer from here on.
    CKqvProxy<IDarvo>& document = kqv->GetDarvo().Document();
    // Detaching hands the proxy's reference to this function. It is given back only after the
    // interposer has been created around the object, which must be alive until then.
    IDispatch* real = document.DetachDispatch();
    ASSERT_NE(real, nullptr);
    spy.Attach(DispatchInterposer::Create(real));
    real->Release();
    // This second reference is for the proxy, attached with TRUE below. The fixture keeps its own
    // in spy, so the log stays readable after the connection has let its document go.
    spy.p->AddRef();
    document.AttachDispatch(spy.p, TRUE);
  }
  void TearDown() override {
    // Scripted answers and errors are dropped first, so that the base tear-down does not run into
    // them. The pointer is still null if SetUp stopped early.
    if (spy) spy->Clear();
    spy.Release();
    Session::TearDown();
  }
  // The DISPIDs the connection called, in order, of those asked about.
  std::vector<DISPID> CallsAmong(std::initializer_list<DISPID> wanted) const {
    // Order and repeats of the log are kept; the order of the wanted list does not matter. Calls
    // 45, 10, 4 asked for {4, 10} give {10, 4}.
    std::vector<DISPID> calls;
    for (const auto& call : spy->Log())
      if (std::find(wanted.begin(), wanted.end(), call.dispid) != wanted.end()) calls.push_back(call.dispid);
    return calls;
  }
  // Checks the host's log-in state and the connection's separately, since they are two calls that
  // could disagree. The checks are not fatal, so one failing case still reports each of them and
  // lets the loop go on.
  void ExpectLoggedOutAndIdle(const std::string& what) {
    EXPECT_FALSE(kqv->IsLoggedIn()) << what;
    EXPECT_FALSE(kqv->GetDarvo().IsLoggedIn()) << what;
    EXPECT_FALSE(kqv->GetDarvo().IsBusy()) << what;
    EXPECT_EQ(kqv->GetTools().GetInitDialog(), nullptr) << what;
    EXPECT_FALSE(kqv->GetHardware().HasHardwareObjects()) << what;
  }
  CComPtr<DispatchInterposer> spy;
};

// The rows follow the log-in's own sequence: log-in, start of the boot, confirmation. Only the
// refused log-in ends silently and without a log-out; a raised one shows the boot message and logs
// out, just like a failure later in the boot.
TEST_F(DataServerConnection, EveryFailedLogInEndsLoggedOutNotBusyAndWithItsMessage) {
  struct Case {
    const char* what;
    DISPID member;
    bool raise;          // a dispatch exception, else the answer 0
    bool message;        // the boot message is shown
    bool reachesLogout;  // the data server is logged out again
  } cases[] = {
      {"the data server refuses the log-in", kLogin, false, false, false},
      {"the log-in raises", kLogin, true, true, true},
      {"the boot's start is refused", kStartBootHardwareExt, false, true, true},
      {"the boot's start raises", kStartBootHardwareExt, true, true, true},
      {"the boot is not confirmed", kBootHardwareReady, false, true, true},
      {"the boot's confirmation raises", kBootHardwareReady, true, true, true},
  };
  for (const Case& c : cases) {
    spy->Clear();
    spy->ClearLog();
    // Called for its effect, not its result: the comparison below expects this row's message
    // alone, without those of the row before.
    Shown();
    if (c.raise)
      spy->ThrowAt(c.member, "refused by the test");
    else
      spy->AnswerAt(c.member, Short(0));
    EXPECT_FALSE(kqv->LoginEx(0, DatabasePath().c_str())) << c.what;
    EXPECT_EQ(Shown(), c.message ? std::vector<std::string>{kBootFailed} : std::vector<std::string>{}) << c.what;
    EXPECT_EQ(spy->CountCalls(kLogout), c.reachesLogout ? 1 : 0) << c.what;
    EXPECT_EQ(spy->CountCalls(kStartBootHardware), 0) << "a database path boots through the extended start";
    ExpectLoggedOutAndIdle(c.what);
  }
  // Nothing is left in the way of the next log-in.
  spy->Clear();
  // Run after six failures on the same connection, so a busy flag or an initialisation window left
  // behind by one of them would show here.
  ASSERT_TRUE(kqv->LoginEx(0, DatabasePath().c_str())) << (Shown().empty() ? "" : Shown().front());
  EXPECT_TRUE(kqv->GetDarvo().IsLoggedIn());
}

// What a timer does while the host waits for the boot: the calls a client
// makes meanwhile, then the initialisation window's Cancel.
struct DuringTheBoot {
  // The members are static because a timer callback gets no pointer of the caller's. The test
  // therefore has to set them before it starts the timer.
  static inline CKqv* kqv = nullptr;
  static inline bool done = false;
  // Both start as TRUE, so only a call that was really made and refused can turn them to FALSE.
  static inline BOOL secondLogin = TRUE, logout = TRUE;
  static inline bool windowSeen = false;
  // Runs from the message loop that turns while the log-in waits. Ticks before the window exists
  // do nothing, and done is set before the calls so that a tick arriving during one of them does
  // not start the step again.
  static void CALLBACK Step(HWND, UINT, UINT_PTR, DWORD) {
    CInitDialog* dialog = kqv ? kqv->GetTools().GetInitDialog() : nullptr;
    if (done || !dialog) return;
    done = true;
    windowSeen = IsWindowVisible(dialog->m_hWnd) != 0;
    secondLogin = kqv->GetDarvo().LoginAndBoot(1, nullptr, kqv->GetHardware());
    logout = kqv->GetDarvo().Logout();
    // Cancel comes last because it ends the wait: both refusals have to be collected while the
    // boot is still running.
    SendMessageA(dialog->m_hWnd, WM_COMMAND, IDC_INIT_CANCEL, 0);
  }
};

TEST_F(DataServerConnection, CallsDuringTheBootAreRefusedAndCancelEndsItLoggedOutWithoutAMessage) {
  // Anew each run of the test: a repeated run finds the last run's step done.
  DuringTheBoot::done = false;
  DuringTheBoot::secondLogin = DuringTheBoot::logout = TRUE;
  DuringTheBoot::windowSeen = false;
  DuringTheBoot::kqv = kqv;
  // Without a window the system chooses the timer's id, and the returned value is the one
  // KillTimer needs. The timer repeats, so the step may be called many times before and after it
  // has done its work.
  const UINT_PTR timer = SetTimer(nullptr, 0, 1, &DuringTheBoot::Step);
  const BOOL loggedIn = kqv->LoginEx(0, DatabasePath().c_str());
  KillTimer(nullptr, timer);
  // Cleared after the timer is stopped. A timer message already in the queue can still be
  // delivered after KillTimer, and Step then finds null and returns.
  DuringTheBoot::kqv = nullptr;
  ASSERT_TRUE(DuringTheBoot::done) << "the timer ran while the boot was awaited";
  EXPECT_TRUE(DuringTheBoot::windowSeen);
  EXPECT_FALSE(DuringTheBoot::secondLogin) << "a second log-in is refused";
  EXPECT_FALSE(DuringTheBoot::logout) << "and so is a log-out";
  EXPECT_FALSE(loggedIn);
  EXPECT_TRUE(Shown().empty()) << "a cancelled boot shows no message";
  EXPECT_EQ(spy->CountCalls(kLogin), 1) << "the refused log-in reached nothing";
  EXPECT_EQ(spy->CountCalls(kLogout), 1) << "the cancelled boot logs the data server out";
  ExpectLoggedOutAndIdle("cancelled");
}

TEST_F(DataServerConnection, ALogInWithoutDatabaseUsesThePlainBootStartAndTheSameModeIsNotBootedTwice) {
  ASSERT_TRUE(kqv->GetDarvo().LoginAndBoot(1, "", kqv->GetHardware())) << (Shown().empty() ? "" : Shown().front());
  EXPECT_EQ(spy->CountCalls(kStartBootHardware), 1);
  EXPECT_EQ(spy->CountCalls(kStartBootHardwareExt), 0);
  // The first entry of the whole log is the log-in, so no boot call went ahead of it.
  ASSERT_EQ(spy->Log()[0].dispid, kLogin);
  EXPECT_EQ(kqv->GetDarvo().GetBootMode(), 1);

  // The log is emptied after the successful boot, so that an empty log below shows the second
  // request was turned down within the host. The refusal returns FALSE but leaves the existing
  // log-in as it was.
  spy->ClearLog();
  EXPECT_FALSE(kqv->GetDarvo().LoginAndBoot(1, nullptr, kqv->GetHardware())) << "the same mode again";
  EXPECT_TRUE(spy->Log().empty()) << "and no call reaches the data server";
  EXPECT_TRUE(kqv->GetDarvo().IsLoggedIn());
  EXPECT_FALSE(kqv->GetDarvo().IsBusy());
}

TEST_F(DataServerConnection, LogOutShutsTheHardwareDownAndARefusalKeepsTheLogIn) {
  EXPECT_TRUE(kqv->GetDarvo().Logout()) << "not logged in: nothing to do";
  EXPECT_TRUE(spy->Log().empty());

  ASSERT_TRUE(kqv->LoginEx(1, DatabasePath().c_str())) << (Shown().empty() ? "" : Shown().front());
  spy->ClearLog();
  // The shut-down call comes before the log-out call, so by the time the log-out is refused the
  // hardware has already been told to shut down. The connection still counts as logged in and can
  // try again, as the next step does.
  spy->AnswerAt(kLogout, Short(0));
  EXPECT_FALSE(kqv->GetDarvo().Logout());
  EXPECT_EQ(CallsAmong({kShutDownHardware, kLogout}), (std::vector<DISPID>{kShutDownHardware, kLogout}));
  EXPECT_TRUE(kqv->GetDarvo().IsLoggedIn()) << "the data server is still logged in";

  spy->Clear();
  // Clear has removed the refusal, so the log-out itself succeeds this time and only the shut-down
  // raises. The result follows the log-out.
  spy->ThrowAt(kShutDownHardware, "the hardware is gone");
  EXPECT_TRUE(kqv->GetDarvo().Logout()) << "a failed shut-down does not stop the log-out";
  EXPECT_FALSE(kqv->GetDarvo().IsLoggedIn());
  EXPECT_FALSE(app->IsEventDeliveryEnabled());
}

TEST_F(DataServerConnection, ALogOutEndsTheMacroSessionARecordingLeavesNoMacroAndTheEditorIsHidden) {
  ASSERT_TRUE(kqv->LoginEx(1, DatabasePath().c_str())) << (Shown().empty() ? "" : Shown().front());
  SHORT made = 0;
  IVobrinProject* project = app->ProjectNew(&made);
  ASSERT_TRUE(project);
  // Only the returned reference is given up here. The project stays in the application's list,
  // from which it is fetched next.
  project->Release();
  ASSERT_FALSE(app->Projects().empty());
  // This pointer is used again after the log-out, so the test relies on the project outliving the
  // session. ProjectCloseAll ends it at the very end.
  CKqvVbaDoc* doc = app->Projects().back();
  ASSERT_TRUE(app->MacroRecordStart(doc->GetTitle(), "", ""));
  ASSERT_TRUE(app->IsMacroRecording());
  IApc* engine = app->GetEngine();
  ASSERT_TRUE(engine);
  ASSERT_EQ(engine->put_EditorVisible(VARIANT_TRUE), S_OK);

  ASSERT_TRUE(kqv->GetDarvo().Logout());
  EXPECT_FALSE(app->IsMacroRecording()) << "the recording ended with the session";
  EXPECT_FALSE(app->MacroRecordEnd()) << "and its recorder is gone";
  EXPECT_FALSE(doc->MacroExists("NewMacros.Macro1")) << "nothing of it was kept";
  // Starts as true so that the check below passes only if the engine writes false.
  VARIANT_BOOL visible = VARIANT_TRUE;
  ASSERT_EQ(engine->get_EditorVisible(&visible), S_OK);
  EXPECT_EQ(visible, VARIANT_FALSE);
  // A log-out with nothing to end ends nothing.
  ASSERT_TRUE(kqv->LoginEx(1, DatabasePath().c_str()));
  EXPECT_TRUE(kqv->GetDarvo().Logout());
  app->ProjectCloseAll();
}

TEST_F(DataServerConnection, ARaisingLogOutLeavesTheConnectionLoggedOut) {
  ASSERT_TRUE(kqv->LoginEx(1, DatabasePath().c_str())) << (Shown().empty() ? "" : Shown().front());
  // A raised error and an answer of 0 both make Logout return FALSE, but they leave different
  // states: after 0 the connection stays logged in, after an error it is logged out.
  spy->ThrowAt(kLogout, "the data server fails");
  EXPECT_FALSE(kqv->GetDarvo().Logout());
  EXPECT_FALSE(kqv->GetDarvo().IsLoggedIn());
}

TEST_F(DataServerConnection, TheScanStartsCheckTheTracksSwitchTheBeamPathRaiseTheirEventAndStartOnce) {
  struct Case {
    // These numbers belong to the root object, not to the enum above: 16 is a scan start here,
    // while among the data server's members it is kRecordingDocuments.
    DISPID rootMember;  // the root object's member
    DISPID darvoMember;  // the data server's
    const char* event;   // the scan-start event, or null
  } cases[] = {
      {16, kStartScan, "ScanControl=0"},
      {17, kStartContinuousScan, "ScanControl=1"},
      {74, kStartFastScan, "ScanControl=1"},
      {53, kStartInvisibleScan, "ScanControl=4"},
      {66, kStartScanMeanOfRois, nullptr},
  };
  // The watcher lives on the stack, while the event route holds its address. It has to be removed
  // from the route before the test returns.
  ScanStartWatcher watcher;
  app->GetEventRoute().AddEventHandler(&watcher);
  CComPtr<IDispatch> root;
  root.Attach(kqv->GetRootDispatch());
  ASSERT_TRUE(root);

  // Before the log-in no start reaches the data server.
  for (const Case& c : cases) {
    CComVariant document;
    EXPECT_EQ(Call(root, c.rootMember, DISPATCH_METHOD, {}, &document), S_FALSE) << c.rootMember;
    EXPECT_TRUE(document.vt == VT_EMPTY || (document.vt == VT_DISPATCH && !document.pdispVal)) << c.rootMember;
  }
  EXPECT_EQ(spy->CountCalls(kStartScan) + spy->CountCalls(kStartContinuousScan), 0);

  ASSERT_TRUE(kqv->LoginEx(1, DatabasePath().c_str())) << (Shown().empty() ? "" : Shown().front());
  Pump();
  // The data server's starts answer without scanning: the scans themselves
  // run in the root object's own tests.
  CComVariant none;
  // A null object pointer typed as VT_DISPATCH, which stands for "no document" and is not the same
  // as an empty variant.
  none.vt = VT_DISPATCH;
  none.pdispVal = nullptr;
  // The track check fails on a recording without tracks, with its message.
  // The tools hear no hardware events meanwhile: the arc lamp's polling
  // sends its intensity on every pass, and a lamp event on a recording
  // without tracks resets the recording, whenever it comes.
  CDarvoRecording& recording = kqv->GetCurrentRecording();
  ASSERT_TRUE(app->GetEventRoute().RemoveEventHandler(&kqv->GetTools()));
  const struct {
    // The first flag says whether the track check passes, the second whether the light path can be
    // switched. The steps are the tool calls expected: with TRUE, FALSE the sequence stops after
    // ApplyBeampathState, so no scan messages and no start follow.
    BOOL check, beampath;
    std::vector<std::string> steps;
  } states[] = {
      {FALSE, TRUE, {"CheckActiveTracks"}},
      {TRUE, FALSE, {"CheckActiveTracks", "ApplyBeampathState(1,0)"}},
      {TRUE, TRUE, {"CheckActiveTracks", "ApplyBeampathState(1,0)", "ShowScanMessages"}},
  };
  for (const Case& c : cases) {
    spy->Clear();
    spy->AnswerAt(c.darvoMember, none);
    for (const auto& state : states) {
      const bool starts = state.check && state.beampath;
      if (!state.check) {
        while (recording.GetTrackCount() > 0) recording.Tracks().Remove(0L);
      } else if (recording.GetActiveTrackCount() == 0) {
        // A track is added only when none is active, so the third state can go on with the second
        // state's track. The next row's first state removes the tracks again.
        LONG order = -1;
        ASSERT_TRUE(recording.AddTrack("Track1", &order)) << (Shown().empty() ? "" : Shown().front());
      }
      Shown();
      // Without the data server's scan controller the light path is not switched.
      spy->Clear();
      // Clear has dropped the answer set before this loop, so the start is scripted anew for each
      // state. Otherwise the real data server would begin to scan.
      spy->AnswerAt(c.darvoMember, none);
      if (!state.beampath) spy->AnswerAt(kRastrion, none);
      kqv->GetTools().ClearCalls();
      spy->ClearLog();
      watcher.values.clear();
      CComVariant document;
      // The result is S_FALSE in each state, even when the scan starts, because the scripted start
      // hands out a null document. Whether it started shows only in the call count, the tool calls
      // and the event below.
      ASSERT_EQ(Call(root, c.rootMember, DISPATCH_METHOD, {}, &document), S_FALSE) << c.rootMember << ": no document";
      Pump();
      EXPECT_EQ(kqv->GetTools().Calls(), state.steps) << c.rootMember;
      // Only the failed track check shows a message; a light path that cannot be switched stops
      // the start silently.
      EXPECT_EQ(Shown(), state.check ? std::vector<std::string>{} : std::vector<std::string>{"No tracks exists.\n"})
          << c.rootMember;
      EXPECT_EQ(spy->CountCalls(c.darvoMember), starts ? 1 : 0) << c.rootMember << " starts " << starts;
      EXPECT_EQ(watcher.values, c.event && starts ? std::vector<std::string>{c.event} : std::vector<std::string>{})
          << c.rootMember << ": the event is raised once, and only for a start";
    }
  }
  spy->Clear();
  // The tools were taken off the route for the loop and go back on before the tear-down.
  app->GetEventRoute().AddEventHandler(&kqv->GetTools());
  app->GetEventRoute().RemoveEventHandler(&watcher);
}

TEST_F(DataServerConnection, AScanStartTheDataServerRefusesAnswersTheFailureAndTheNextStartRuns) {
  ASSERT_TRUE(kqv->LoginEx(1, DatabasePath().c_str())) << (Shown().empty() ? "" : Shown().front());
  CComPtr<IDispatch> root;
  root.Attach(kqv->GetRootDispatch());
  CComVariant none;
  none.vt = VT_DISPATCH;
  none.pdispVal = nullptr;
  LONG order = -1;
  ASSERT_TRUE(kqv->GetCurrentRecording().AddTrack("Track1", &order)) << "a track for the check to pass";
  // The last argument picks the call by its number: the first start raises, the second gets the
  // null document. The count of 2 at the end confirms that both reached the data server.
  spy->ThrowAt(kStartScan, "no scan", 1);
  spy->AnswerAt(kStartScan, none, 2);
  kqv->GetTools().ClearCalls();
  CComVariant document;
  EXPECT_NE(Call(root, 16, DISPATCH_METHOD, {}, &document), S_OK) << "the client hears the failure";
  EXPECT_EQ(kqv->GetTools().Calls(), (std::vector<std::string>{"CheckActiveTracks", "ApplyBeampathState(1,0)"}))
      << "no scan messages after a start that failed";
  EXPECT_TRUE(kqv->GetDarvo().IsLoggedIn());
  // The variant is reused as an out parameter, so whatever the failed call left in it is released
  // first.
  document.Clear();
  EXPECT_EQ(Call(root, 16, DISPATCH_METHOD, {}, &document), S_FALSE) << "the root goes on serving: no document";
  EXPECT_EQ(spy->CountCalls(kStartScan), 2);
}

TEST_F(DataServerConnection, AConnectionIsMadeOnceOnlyWithItsCollectionAndHandsItsHandlerBackAtTheEnd) {
  // The root's connection is made: a second Connect hands the data server nothing.
  spy->ClearLog();
  EXPECT_FALSE(kqv->GetDarvo().Connect());
  EXPECT_TRUE(spy->Log().empty());
  // The pointer comparison shows that the refused second Connect did not replace the attached
  // document.
  EXPECT_EQ(kqv->GetDarvo().Document().m_lpDispatch, static_cast<IDispatch*>(spy.p));

  // New connections find the data server's document as the running one.
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"DARVO.DOCUMENT", &clsid), S_OK);
  CComVariant none;
  none.vt = VT_DISPATCH;
  none.pdispVal = nullptr;
  const struct {
    const char* what;
    bool collection;  // the data server hands out its recording documents
    BOOL connected;
  } cases[] = {
      {"the data server answers 0 to the handler", true, TRUE},
      {"the recording documents are not handed out", false, FALSE},
  };
  for (const auto& c : cases) {
    CComPtr<DispatchInterposer> running;
    // Wraps the inner document, not spy, so that each row has its own log and its own scripted
    // answers.
    running.Attach(DispatchInterposer::Create(spy->Inner()));
    running->AnswerAt(kSetEventHandler, Short(0));
    running->AnswerAt(kReleaseEventHandler, Short(-1));
    if (!c.collection) running->AnswerAt(kRecordingDocuments, none);
    DWORD cookie = 0;
    // A strong registration keeps the object alive until it is revoked with this cookie. Each row
    // revokes its own, so the next connection cannot pick up the previous row's document.
    ASSERT_EQ(RegisterActiveObject(running.p, clsid, ACTIVEOBJECT_STRONG, &cookie), S_OK);
    {
      // The inner block destroys the connection before the registration is revoked. This matters
      // because the last Connect in the block may leave it connected again.
      CKqvDarvo connection;
      EXPECT_EQ(connection.Connect(), c.connected) << c.what;
      // The handler is handed over in the failing row too, so Disconnect has to take it back even
      // though Connect returned FALSE.
      EXPECT_EQ(running->CountCalls(kSetEventHandler), 1) << c.what;
      EXPECT_EQ(connection.RecordingDocuments().m_lpDispatch != nullptr, c.collection) << c.what;
      connection.Disconnect();
      EXPECT_EQ(running->CountCalls(kReleaseEventHandler), 1) << c.what << ": whatever the data server answered";
      EXPECT_EQ(connection.Document().m_lpDispatch, nullptr) << c.what;
      EXPECT_EQ(connection.Connect(), c.connected) << c.what << ": a connection ended may be made again";
    }
    RevokeActiveObject(cookie, nullptr);
  }
  app->SetEventDeliveryEnabled(TRUE);
}

TEST_F(DataServerConnection, ALogInAnswersTheDataServersBootConfirmationAsItsState) {
  // Compared with -1, not merely tested for truth: the data server's own value is passed on, and a
  // plain TRUE, which is 1, would fail here.
  EXPECT_EQ(kqv->GetDarvo().LoginAndBoot(1, "", kqv->GetHardware()), -1) << (Shown().empty() ? "" : Shown().front());
  EXPECT_TRUE(kqv->GetDarvo().IsLoggedIn());
}

TEST_F(DataServerConnection, TheDataServerIsAskedWhetherItScansOnlyWhileLoggedIn) {
  // The scripted answer is a yes, so the FALSE below can only come from the connection's own
  // log-in state, as the count of 0 confirms.
  spy->AnswerAt(kIsScanning, Short(-1));
  EXPECT_FALSE(kqv->GetDarvo().IsScanning()) << "connected, not logged in";
  EXPECT_EQ(spy->CountCalls(kIsScanning), 0);
  spy->Clear();
  ASSERT_TRUE(kqv->LoginEx(1, DatabasePath().c_str())) << (Shown().empty() ? "" : Shown().front());
  spy->AnswerAt(kIsScanning, Short(-1));
  spy->ClearLog();
  EXPECT_TRUE(kqv->GetDarvo().IsScanning());
  EXPECT_EQ(spy->CountCalls(kIsScanning), 1);
  spy->Clear();
}

}  // namespace data_server_connection
