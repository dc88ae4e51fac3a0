// The root automation object Kqv7 as its clients drive it: "Kqv7Vba.Application"
// created by ProgID, Kqv7 taken from it, every member called by dispatch id on
// the real data server, hardware server and scan controller on the
// simulated instrument, with the message pump running: the log-in and
// shutdown rules, the scans with their events and their recorded lines, the
// scan control and hardware root objects, and the FCS bridge.
#include "automation/host/tests/SessionFixture.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <optional>
#include <cmath>

#include "automation/core/KqvMember.h"
#include "automation/core/SettingsRegistry.h"
#include "automation/data/CoDarvoRecordingDoc.h"
#include "automation/data/DarvoItemProxies.h"
#include "automation/data/DarvoTrack.h"
#include "automation/testing/FakeFluxpanelDocument.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "interfaces/automation/IKetraAmplifiers.h"
#include "interfaces/automation/IKetraAomDrv.h"
#include "interfaces/automation/IKetraCameras.h"
#include "interfaces/automation/IKetraCollimators.h"
#include "interfaces/automation/IKetraFilterSets.h"
#include "interfaces/automation/IKetraFocus.h"
#include "interfaces/automation/IKetraIntegrators.h"
#include "interfaces/automation/IKetraLamps.h"
#include "interfaces/automation/IKetraLaserLines.h"
#include "interfaces/automation/IKetraLasers.h"
#include "interfaces/automation/IKetraObjectiveRevolver.h"
#include "interfaces/automation/IKetraPinholes.h"
#include "interfaces/automation/IKetraPmts.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/automation/IKetraServos.h"
#include "interfaces/automation/IKetraShutters.h"
#include "interfaces/automation/IKetraStages.h"
#include "interfaces/automation/IKetraTriggers.h"
#include "interfaces/automation/IKetraZfin.h"
#include "interfaces/automation/IKqv.h"
#include "interfaces/automation/Kqv7VbaEvents.h"
#include "automation/tools/ProgramOptions.h"
#include "platform/win/InputState.h"
#include "interfaces/scan/ScanCalibration.h"
#include "interfaces/scan/ScanHardwareInfo.h"
#include "interfaces/scan/YrelRastrion.h"
#include "interfaces/stand/Stativo.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "automation/tools/Tools.h"
#include "automation/VobrinResource.h"
#include "automation/hardware/KetraStages.h"
#include "automation/tools/InitDialog.h"
#include "automation/tools/StageControlDialog.h"
#include "automation/tools/TilescanCldDlg.h"
#include "platform/com/RunningObjects.h"
#include "platform/com/SafeArray.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/vba/testing/CollectingRecorder.h"

namespace {

using namespace kqv::testing;
namespace road = yrel::session::testing;
using yrel::vba::testing::CCollectingRecorder;

// IKqv's dispatch ids used below.
enum : DISPID {
  // The position ids serve both directions: DISPATCH_PROPERTYGET reads the value and
  // DISPATCH_PROPERTYPUT writes it. The other ids below are called as methods, except
  // kAutoBCForAllTracks, which is read and written in the same two ways. The numbers are the
  // contract with late-binding clients, so a changed number here would test a different member
  // without any compile error.
  kSelectedUpperPosition = 1,
  kSelectedLowerPosition = 2,
  kConstants = 7,
  kTools = 8,
  kLogin = 9,
  kIsLoggedIn = 10,
  kExternalDarvoObject = 11,
  kHardware = 12,
  kExternalKetraObject = 13,
  kInfo = 15,
  kStartScan = 16,
  kStartContinuousScan = 17,
  kStartAutoBC = 18,
  kNewScanWindow = 19,
  kLogout = 25,
  kStopScan = 28,
  kOptions = 29,
  kReboot = 31,
  kScanFrameAndSelectHorizontal = 36,
  kScanVerticalFrameAndSelectRange = 37,
  kHorizontalSelectLine = 51,
  kStartInvisibleScan = 53,
  kStartInvisibleContinuousScan = 54,
  kGetIsDummyBooted = 59,
  kSetMarker = 62,
  kBleach = 63,
  kStartScanMeanOfRois = 66,
  kGetIsTimeSeriesPause = 68,
  kPauseTimeSeries = 69,
  kResumeTimeSeries = 70,
  kStartFastScan = 74,
  kInitDone = 87,
  kInitialize = 88,
  kUnInitialize = 89,
  kCalibration = 119,
  kScanFrameAndSelectPoint = 123,
  kGetIMicroscopeController = 126,
  kAutoBCForAllTracks = 127,
  kLoginEx = 128,
};

// The sink keeps an event as one line of text, and the tests compare that text literally. In the
// scan control's events 1200 is the start and 1201 the stop. The last number of a start tells the
// kind of scan: the tests below expect 0 for StartScan, 1 for the continuous and the fast scan, 2
// for a frame selection or a search, and 4 for the invisible scans.
constexpr const char* kScanStart1 = "ThrowPropertyEvent(33,ScanControl,1200,1)";
constexpr const char* kScanStop = "ThrowPropertyEvent(33,ScanControl,1201,0)";

// Holds the client's side of the connection on top of the session's host: the entry object, the
// root taken from it, the data server's document after a log-in, and the event sink. The helpers
// build on each other in a fixed order: LogIn fills session, SetUpFrame needs session and leaves a
// manual clock running the show, and Record may come before or after them. Tests that take the
// host down themselves must first clear what TearDown would otherwise use.
class RootObject : public Session {
 protected:
  // A failed ASSERT returns only from the function it stands in. The base SetUp can therefore fail
  // and still come back here, and without the check for a fatal failure the lines below would go
  // on with a host that was never set up.
  void SetUp() override {
    Session::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(entry.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
    // The sink is a plain member and not an object made by COM, so the connection must be cut
    // again before the fixture goes. The cookie is the handle for that; zero stands for "not
    // connected" and makes TearDown leave the connection alone.
    ASSERT_EQ(AtlAdvise(entry, static_cast<IDispatch*>(&sink), IID__IKqvApplicationEvents, &cookie), S_OK);
    CComVariant root;
    ASSERT_EQ(Call(entry, 3, DISPATCH_PROPERTYGET, {}, &root), S_OK);
    ASSERT_EQ(root.vt, VT_DISPATCH);
    // The assignment takes a reference of its own for kqv7. The one in the local variant goes when
    // SetUp returns, so without the smart pointer's reference the root could be gone before the
    // test body starts.
    kqv7 = root.pdispVal;
  }
  // The manual clock goes first, so that the rest of the shutdown runs without it. Then the
  // connection is cut while entry still exists, and only after that are the client's references
  // dropped. The base TearDown takes the host away last, because the recorder has to be detached
  // from app before that.
  void TearDown() override {
    clock.reset();
    if (cookie) AtlUnadvise(entry, IID__IKqvApplicationEvents, cookie);
    kqv7.Release();
    entry.Release();
    if (recorder) {
      // The application gives up the recorder before the fixture drops its reference from Create.
      // In the other order the application could be left with a pointer to an object that has
      // already been destroyed. The tests that destroy app themselves do not record, so recorder
      // is null there and app is not touched.
      app->SetEngineRecorder(nullptr);
      recorder->Release();
    }
    Session::TearDown();
  }

  // A member by dispatch id; its answer.
  CComVariant Member(DISPID dispid, std::vector<CComVariant> args = {}, HRESULT expected = S_OK,
                     WORD flags = DISPATCH_METHOD) {
    // The arguments go in the order of DISPPARAMS, the last parameter first:
    // ScanVerticalFrameAndSelectRange called with {3.0, 2.0, 1.0} is recorded as (1.000000,
    // 2.000000, 3.000000). The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value, so after a mismatch the caller still receives whatever came back and has to
    // look at its type before using it.
    CComVariant result;
    EXPECT_EQ(Call(kqv7, dispid, flags, args, &result), expected) << "member " << dispid;
    return result;
  }
  // A member that starts a scan, called while the test clock moves on: the
  // start waits on it for the track's devices to be ready.
  CComVariant StartMember(DISPID dispid) {
    // Once SetUpFrame has put the manual clock in place, a start called on its own would wait for
    // devices that become ready at a time that never comes. WhileTicking moves the clock for just
    // as long as the call lasts, and the clock stands again when the answer is back.
    return road::WhileTicking(clock.get(), [&] { return Member(dispid); });
  }
  // A member that answers through a Boolean gives VT_BOOL, where true is -1 and not 1; the
  // comparison with VARIANT_TRUE holds the server to exactly that value. An answer of any other
  // type is reported as a failure first, since boolVal means nothing in it.
  bool Yes(DISPID dispid, std::vector<CComVariant> args = {}) {
    CComVariant answer = Member(dispid, std::move(args));
    EXPECT_EQ(answer.vt, VT_BOOL) << "member " << dispid;
    return answer.boolVal == VARIANT_TRUE;
  }
  void LogIn() {
    // The boot mode is the first parameter and the database path the last, hence the path in front
    // here. Mode 0 boots the simulated hardware and mode 1 is the dummy boot. Since an ASSERT in
    // this helper ends the helper alone, callers wrap it in ASSERT_NO_FATAL_FAILURE; otherwise a
    // test would run on with a null session.
    ASSERT_TRUE(Yes(kLoginEx, {CComVariant(DatabasePath().c_str()), CComVariant(SHORT(0))})) << Shown().size();
    CComVariant darvo = Member(kExternalDarvoObject);
    ASSERT_EQ(darvo.vt, VT_DISPATCH);
    session = darvo.pdispVal;
  }
  // The data server's recording as a scan wants it (one track of one 8-bit
  // channel, 128 x 128), then the manual clock for the scans.
  void SetUpFrame() {
    using namespace road;
    // The log-in's default recording gives way to the one track.
    while (kqv->GetCurrentRecording().Tracks().get_Count() > 0) kqv->GetCurrentRecording().Tracks().Remove(0L);
    CComPtr<IDispatch> recording = CallObject(session, darvo::kRecording);
    ASSERT_TRUE(recording);
    // Everything is written through the data server's own dispatch objects and not through the
    // host's wrappers. The host is the subject of these tests, and this way the check on
    // GetTrackCount at the end shows that it looks at the same recording as its server.
    CComPtr<IDispatch> track = CallObject(CallObject(recording, recording::kTracks), collection::kAddNew);
    ASSERT_TRUE(track);
    ASSERT_EQ(Put(track, track::kName, "Track1"), S_OK);
    ASSERT_EQ(Put(track, track::kMultiplexOrder, LONG(1)), S_OK);
    ASSERT_EQ(Put(track, track::kAcquire, SHORT(-1)), S_OK);
    CComPtr<IDispatch> detector = CallObject(CallObject(track, track::kDetectionChannels), collection::kAddNew);
    ASSERT_EQ(Put(detector, detection::kName, "Ch1"), S_OK);
    ASSERT_EQ(Put(detector, detection::kAcquire, true), S_OK);
    CComPtr<IDispatch> laser = CallObject(CallObject(track, track::kIlluminationChannels), collection::kAddNew);
    ASSERT_EQ(Put(laser, illumination::kName, "488"), S_OK);
    ASSERT_EQ(Put(laser, illumination::kWavelength, 488.0), S_OK);
    ASSERT_EQ(Put(laser, illumination::kPower, 10.0), S_OK);
    // The laser line is tied to the detector by name, not by index, so this text has to match the
    // detection channel's name set above. Renaming one of them alone would break the link.
    ASSERT_EQ(Put(laser, illumination::kDetectionChannelName, "Ch1"), S_OK);
    ASSERT_EQ(Put(laser, illumination::kAcquire, true), S_OK);
    CComPtr<IDispatch> channel = CallObject(CallObject(track, track::kDataChannels), collection::kAddNew);
    ASSERT_EQ(Put(channel, data::kName, "Ch1"), S_OK);
    ASSERT_EQ(Put(channel, data::kMMFIndex, LONG(0)), S_OK);
    ASSERT_EQ(Put(channel, data::kBitsPerSample, LONG(8)), S_OK);
    ASSERT_EQ(Put(channel, data::kAcquire, true), S_OK);
    ASSERT_EQ(Put(recording, recording::kScanMode, "Plane"), S_OK);
    ASSERT_EQ(Put(recording, recording::kSamplesPerLine, LONG(128)), S_OK);
    ASSERT_EQ(Put(recording, recording::kLinesPerPlane, LONG(128)), S_OK);
    ASSERT_EQ(Put(recording, recording::kPlanesPerVolume, LONG(1)), S_OK);
    ASSERT_EQ(Put(recording, recording::kStacksPerRecord, LONG(1)), S_OK);
    ASSERT_EQ(Put(recording, recording::kTimeSeries, false), S_OK);
    ASSERT_EQ(Put(recording, recording::kZoomX, 1.0), S_OK);
    ASSERT_EQ(Put(recording, recording::kZoomY, 1.0), S_OK);
    // The host's current-recording wrapper sees the track.
    ASSERT_EQ(kqv->GetCurrentRecording().GetTrackCount(), 1);
    // Comes last on purpose: the set-up above needs no moving time, while everything after it
    // does. From here on time passes only when a ClientPump, a ClockTicker or WhileTicking moves
    // it, so a call that waits on the clock must be made under one of them. Tests that start no
    // scan drop the clock again with clock.reset().
    clock = std::make_unique<yrel::platform::ManualClock>();
  }
  // The collecting recorder as the macro commands start it, with the header written.
  void Record() {
    // Create hands over a reference that the fixture keeps until TearDown, so the recorded lines
    // can still be read after the macro has ended. The set of declared variables is emptied before
    // the recorder is attached, so that the new macro does not take a variable as declared
    // already.
    recorder = CCollectingRecorder::Create();
    ASSERT_EQ(recorder->Start(recorder, u"Macro1"), S_OK);
    app->DeclaredVariables().clear();
    app->SetEngineRecorder(recorder);
    ASSERT_TRUE(app->GetLineWriter().BeginMacro(nullptr));
  }
  // The recorded calls: the lines between the header and the footer.
  std::vector<std::string> Recorded() {
    // The footer has to be written before the lines are searched, as the body is what stands
    // between two separator lines holding a tab and a blank. For the lines header, "\t ",
    // "\tKqv7.Bleach 1", "\t ", footer the answer is the single entry "Kqv7.Bleach 1". Because
    // this ends the macro, a test calls it once, after everything it wants recorded.
    app->GetLineWriter().EndMacro();
    const std::vector<std::string>& all = recorder->Lines();
    auto from = std::find(all.begin(), all.end(), "\t ");
    // The search for the second separator starts one past the first, or it would find the same
    // line again. When there is no first separator, both iterators stay at the end, which also
    // keeps them from being moved beyond it, and the answer is an empty list. Without a second
    // separator everything up to the last line counts as body.
    auto to = std::find(from == all.end() ? all.end() : from + 1, all.end(), "\t ");
    std::vector<std::string> body;
    for (auto line = from == all.end() ? all.end() : from + 1; line < to; ++line)
      body.push_back(line->substr(1));  // without the header's indentation
    // A line that held nothing but its indentation is an empty string once the tab is cut off;
    // such lines are layout and are left out, so the expected lists in the tests contain calls
    // only. The cut needs at least one character in every body line, as substr(1) throws on an
    // empty string.
    body.erase(std::remove(body.begin(), body.end(), ""), body.end());
    return body;
  }
  // Taking the events empties the sink, including those of other senders that are not returned
  // here. Two calls in a row therefore see separate stretches of time, which the tests use to
  // check a start and a stop apart. A test that also wants other events has to call sink.Take()
  // itself and search the list.
  std::vector<std::string> ScanControlEvents() {
    std::vector<std::string> seen;
    for (const std::string& e : sink.Take())
      if (e.find(",ScanControl,") != std::string::npos) seen.push_back(e);
    return seen;
  }
  // The data server answers a Boolean as a number, -1 for true. This is its own view of the scan
  // and can lag behind the hardware: StopScan returns when the scan controller is done, but the
  // data server learns of the end through messages. That is why the tests pump until this turns
  // false before they go on.
  bool DataServerScans() { return road::CallLong(session, road::darvo::kIsScanning) == -1; }
  // The current recording's first track.
  CKqvProxy<IOleTrack> FirstTrack() { return CKqvProxy<IOleTrack>(kqv->GetCurrentRecording().GetTrackByIndex(0)); }
  // The name is compared with the start of the logged text, so a call logged with its arguments is
  // found as well. A tool whose name begins with the same letters would be counted too. The log is
  // not emptied here; tests call ClearCalls before the step they want to watch.
  std::vector<std::string> ToolCalls(const char* name) {
    std::vector<std::string> found;
    for (const std::string& c : kqv->GetTools().Calls())
      if (c.rfind(name, 0) == 0) found.push_back(c);
    return found;
  }

  CComPtr<IKqvApplication> entry;
  CComPtr<IDispatch> kqv7;
  CComPtr<IDispatch> session;
  EventSink sink;
  DWORD cookie = 0;
  CCollectingRecorder* recorder = nullptr;
  std::unique_ptr<yrel::platform::ManualClock> clock;
};

// Walks the root through its whole life: before initialisation, logged in, logged out, in the
// other boot mode, shut down and finally without a host. The steps build on one another, since the
// answer of a log-in depends on the mode booted before it, so a step cannot be moved or dropped
// without looking at those after it.
TEST_F(RootObject, TheLogInAndShutdownMembersFollowTheRootObjectsRules) {
  EXPECT_FALSE(Yes(kInitDone)) << "before the first initialisation";
  EXPECT_FALSE(Yes(kIsLoggedIn));
  EXPECT_TRUE(Yes(kInitialize, {CComVariant("")}));
  EXPECT_TRUE(Yes(kInitDone));
  EXPECT_TRUE(Yes(kInitialize, {CComVariant("C:\\Elsewhere.mdb")})) << "a second initialisation does nothing";

  // The log-in boots the instrument; the same boot mode again changes nothing.
  ASSERT_NO_FATAL_FAILURE(LogIn());
  EXPECT_TRUE(Yes(kIsLoggedIn));
  EXPECT_FALSE(Yes(kGetIsDummyBooted));
  // A log-in in the mode already booted answers FALSE although the session is there. FALSE
  // therefore does not mean "not logged in"; a client has to ask IsLoggedIn, as the next line
  // does.
  EXPECT_FALSE(Yes(kLoginEx, {CComVariant(DatabasePath().c_str()), CComVariant(SHORT(0))}));
  EXPECT_TRUE(Yes(kIsLoggedIn)) << "still logged in";

  // The data server's document and the hardware server's document it drives.
  CComPtr<IUnknown> ours, theirs;
  // Two COM pointers belong to the same object exactly when their IUnknown pointers are equal. The
  // dispatch pointers themselves may differ for one object, so all identity checks in these tests
  // ask for IUnknown first.
  session->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ours));
  kqv->GetDarvo().Document().m_lpDispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&theirs));
  EXPECT_EQ(ours.p, theirs.p);
  CComVariant ketra = Member(kExternalKetraObject);
  ASSERT_EQ(ketra.vt, VT_DISPATCH);
  ASSERT_NE(ketra.pdispVal, nullptr);
  CComPtr<IUnknown> ketraSeen, ketraHeld;
  ketra.pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ketraSeen));
  kqv->GetHardware().Document().m_lpDispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ketraHeld));
  EXPECT_EQ(ketraSeen.p, ketraHeld.p) << "one hardware-server document for host and data server";

  // Every accessor makes a new object.
  for (DISPID accessor : {kInfo, kHardware, kConstants, kOptions, kTools, kCalibration}) {
    // Both answers are held while they are compared. If the first were released before the second
    // call, a new object could be placed at the same address, and two different objects would look
    // like one.
    CComVariant first = Member(accessor), second = Member(accessor);
    ASSERT_EQ(first.vt, VT_DISPATCH) << accessor;
    ASSERT_NE(first.pdispVal, nullptr) << accessor;
    EXPECT_NE(first.pdispVal, second.pdispVal) << accessor;
  }

  // The stand controller: a reference for the caller, the root keeps its own.
  CComPtr<IKqv> root;
  ASSERT_EQ(kqv7->QueryInterface(IID_IKqv, reinterpret_cast<void**>(&root)), S_OK);
  IUnknown* controller = nullptr;
  ASSERT_EQ(root->GetIMicroscopeController(&controller), S_OK);
  ASSERT_NE(controller, nullptr);
  // Counts references by the values AddRef returns. Say the count is 3 with the caller's reference
  // in it: AddRef gives 4, the two releases bring it to 2, and the AddRef on the root's own
  // pointer then gives 3, which is held - 1. The extra AddRef is there only to read the count and
  // is paired with a Release straight away.
  const ULONG held = controller->AddRef();
  controller->Release();
  controller->Release();
  EXPECT_EQ(kqv->GetMicroscopeController()->AddRef(), held - 1) << "the caller's reference went, the root's stayed";
  kqv->GetMicroscopeController()->Release();

  // Null out-pointers.
  EXPECT_EQ(root->GetIMicroscopeController(nullptr), E_POINTER);
  EXPECT_EQ(root->IsLoggedIn(nullptr), kNullOutPointer);
  EXPECT_EQ(root->Info(nullptr), E_INVALIDARG);
  EXPECT_EQ(root->Hardware(nullptr), E_INVALIDARG);
  EXPECT_EQ(root->ExternalDarvoObject(nullptr), E_INVALIDARG);

  // Log-out, twice; the boot mode of the last log-in stays known.
  EXPECT_TRUE(Yes(kLogout));
  EXPECT_FALSE(Yes(kIsLoggedIn));
  EXPECT_TRUE(Yes(kLogout)) << "logged out already";
  CComVariant noKetra = Member(kExternalKetraObject);
  EXPECT_TRUE(noKetra.vt == VT_EMPTY || !noKetra.pdispVal) << "not logged in: no hardware-server document";
  ASSERT_TRUE(Yes(kLogin, {CComVariant(SHORT(1))})) << "a dummy boot";
  EXPECT_TRUE(Yes(kGetIsDummyBooted));
  EXPECT_FALSE(Yes(kLoginEx, {CComVariant(DatabasePath().c_str()), CComVariant(SHORT(1))})) << "that mode again";
  EXPECT_TRUE(Yes(kIsLoggedIn));
  EXPECT_TRUE(Yes(kGetIsDummyBooted));
  // From a running session in another mode a log-in is a change of instrument: it answers TRUE and
  // no separate Logout is needed before it. Compare the two refused calls above, which named the
  // mode that was already booted.
  ASSERT_TRUE(Yes(kLoginEx, {CComVariant(DatabasePath().c_str()), CComVariant(SHORT(0))}))
      << "another mode logs out and boots again";
  EXPECT_TRUE(Yes(kIsLoggedIn));
  EXPECT_FALSE(Yes(kGetIsDummyBooted));
  ASSERT_TRUE(Yes(kLogin, {CComVariant(SHORT(1))})) << "and back to the dummy";
  EXPECT_TRUE(Yes(kUnInitialize));
  EXPECT_FALSE(Yes(kIsLoggedIn));
  EXPECT_TRUE(Yes(kInitDone)) << "the flag is never cleared";
  EXPECT_TRUE(Yes(kGetIsDummyBooted) == false) << "cleared with the data server's connection";

  // Detached from its site: E_UNEXPECTED, except the constants.
  session.Release();
  kqv = nullptr;
  if (cookie) AtlUnadvise(entry, IID__IKqvApplicationEvents, cookie);
  cookie = 0;
  entry.Release();
  app->ExitInstance();
  app.reset();
  VARIANT_BOOL answer = VARIANT_TRUE;
  EXPECT_EQ(root->IsLoggedIn(&answer), E_UNEXPECTED);
  // Detached comes first, also before a null out-pointer.
  EXPECT_EQ(root->IsLoggedIn(nullptr), E_UNEXPECTED);
  EXPECT_EQ(root->Tools(nullptr), E_UNEXPECTED);
  EXPECT_EQ(root->Options(nullptr), E_UNEXPECTED);
  EXPECT_EQ(root->Calibration(nullptr), E_UNEXPECTED);
  EXPECT_EQ(root->Hardware(nullptr), E_UNEXPECTED);
  EXPECT_EQ(root->StartContinuousScan(nullptr), E_UNEXPECTED);
  EXPECT_EQ(root->GetIMicroscopeController(nullptr), E_UNEXPECTED);
  EXPECT_EQ(root->StopScan(), E_UNEXPECTED);
  EXPECT_EQ(root->put_SelectedUpperPosition(1.0), E_UNEXPECTED);
  // Every member but the constants, as a late-binding client calls it.
  for (DISPID member = 1; member <= 128; ++member) {
    // The loop passes over the constants and the ids 110, 111, 112 and 114; 113 is called like the
    // rest. No arguments are given, although members such as LoginEx take some, so the expected
    // E_UNEXPECTED also shows that the missing host is reported ahead of a wrong number of
    // arguments.
    if (member == kConstants || (member >= 110 && member <= 114 && member != 113)) continue;
    CComVariant ignored;
    EXPECT_EQ(Call(kqv7, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &ignored), E_UNEXPECTED) << member;
  }
  CComVariant result;
  EXPECT_EQ(Call(kqv7, kInitDone, DISPATCH_METHOD, {}, &result), E_UNEXPECTED);
  CComPtr<IKqvConstants> constants;
  EXPECT_EQ(root->Constants(&constants), S_OK) << "the constants need no site";
  EXPECT_TRUE(constants);
  CComVariant byDispatch;
  EXPECT_EQ(Call(kqv7, kConstants, DISPATCH_METHOD, {}, &byDispatch), S_OK);
}

// A stand controller class that cannot make its object.
class RefusingStandFactory final : public IClassFactory {
 public:
  // Lives on the test's stack and is not reference counted: AddRef and Release return fixed
  // numbers and never destroy it. COM may hold a pointer to it for as long as the class is
  // registered, so the registration has to be revoked before the object goes out of scope. The
  // counter asked tells how often a creation was really tried.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(CreateInstance)(IUnknown*, REFIID, void** out) override {
    *out = nullptr;
    ++asked;
    return E_OUTOFMEMORY;
  }
  STDMETHOD(LockServer)(BOOL) override { return S_OK; }
  int asked = 0;
};

TEST_F(RootObject, WithoutAStandControllerTheInitialisationFailsAndALaterOneTriesAgain) {
  RefusingStandFactory refusing;
  DWORD registration = 0;
  // While this registration stands, a request for the stand controller's class in this process
  // ends at the refusing factory. It is revoked in the middle of the test, and the last check on
  // refusing.asked still finds 2, which shows that the successful third attempt got its object
  // from elsewhere.
  ASSERT_EQ(CoRegisterClassObject(CLSID_MicroscopeController, &refusing, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                  &registration),
            S_OK);
  EXPECT_FALSE(Yes(kInitialize, {CComVariant("")}));
  EXPECT_EQ(refusing.asked, 1);
  EXPECT_FALSE(Yes(kInitDone)) << "the flag stays clear";
  EXPECT_FALSE(Yes(kIsLoggedIn));
  // The log-in finds the root uninitialised and runs the initialisation itself, so the factory is
  // asked a second time. A failed first attempt is thus not remembered as final, and no dialog is
  // shown for either of them.
  EXPECT_FALSE(Yes(kLogin, {CComVariant(SHORT(1))})) << "the log-in initialises first, and fails with it";
  EXPECT_EQ(refusing.asked, 2);
  EXPECT_EQ(kqv->GetMicroscopeController(), nullptr);
  EXPECT_TRUE(Shown().empty()) << "nothing is shown";
  ASSERT_EQ(CoRevokeClassObject(registration), S_OK);

  EXPECT_TRUE(Yes(kInitialize, {CComVariant("")})) << "a later initialisation tries again";
  EXPECT_TRUE(Yes(kInitDone));
  EXPECT_NE(kqv->GetMicroscopeController(), nullptr);
  EXPECT_EQ(refusing.asked, 2);
}

// A test's stand-in in front of a server object (not reference counted):
// everything goes to inner; a derived class changes what Invoke does.
class ForwardingDispatch : public IDispatch {
 public:
  explicit ForwardingDispatch(IDispatch* inner) : inner_(inner) {}
  virtual ~ForwardingDispatch() = default;
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override { return inner_->QueryInterface(iid, out); }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  STDMETHOD(GetTypeInfo)(UINT i, LCID l, ITypeInfo** t) override { return inner_->GetTypeInfo(i, l, t); }
  STDMETHOD(GetIDsOfNames)(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override {
    return inner_->GetIDsOfNames(r, n, c, l, d);
  }

 protected:
  IDispatch* inner_;
};

// The data server's document, handing out its current recording behind an
// interposer that refuses the recording's hardware lock.
class RefusedLockDocument final : public ForwardingDispatch {
 public:
  static constexpr DISPID kRecordingOfTheServer = 15, kLockHardwareOfTheRecording = 63;
  using ForwardingDispatch::ForwardingDispatch;
  STDMETHOD(Invoke)(DISPID id, REFIID r, LCID l, WORD flags, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                    UINT* a) override {
    // The server answers first and the answer is changed afterwards, so failures and all other
    // members pass through untouched. Only a current recording that really came back as an object
    // is wrapped.
    const HRESULT hr = inner_->Invoke(id, r, l, flags, p, v, e, a);
    if (id == kRecordingOfTheServer && hr == S_OK && v && v->vt == VT_DISPATCH && v->pdispVal) {
      // Each reading of the current recording gets a new interposer, and refusing holds just the
      // latest, so its call log covers the recording handed out last. Attach takes over the
      // reference that comes with Create without adding one.
      refusing.Release();
      refusing.Attach(yrel::com::testing::DispatchInterposer::Create(v->pdispVal));
      refusing->ThrowAt(kLockHardwareOfTheRecording, "locked");
      // The variant belongs to the caller, who will release what is in it. The reference to the
      // real recording that came in it is therefore given back here, and the interposer put in its
      // place gets one of its own; the reference in refusing is separate and keeps the log
      // readable after the caller is done.
      v->pdispVal->Release();
      v->pdispVal = refusing;
      v->pdispVal->AddRef();
    }
    return hr;
  }
  CComPtr<yrel::com::testing::DispatchInterposer> refusing;
};

TEST_F(RootObject, ALogInWhoseRecordingResetFailsAnswersFalseWithTheHardwareBooted) {
  ASSERT_TRUE(Yes(kInitialize, {CComVariant("")}));
  CKqvProxy<IDarvo>& document = kqv->GetDarvo().Document();
  IDispatch* server = document.m_lpDispatch;
  RefusedLockDocument seen(server);
  document.m_lpDispatch = &seen;
  kqv->GetTools().ClearCalls();

  EXPECT_FALSE(Yes(kLoginEx, {CComVariant(DatabasePath().c_str()), CComVariant(SHORT(0))}));
  ASSERT_TRUE(seen.refusing) << "the log-in attached the current recording";
  EXPECT_GE(seen.refusing->CountCalls(RefusedLockDocument::kLockHardwareOfTheRecording), 1);
  EXPECT_EQ(ToolCalls("ResetRecordData").size(), 1u);
  EXPECT_TRUE(ToolCalls("ApplyStartupConfiguration").empty()) << "no configuration after a failed reset";
  // The log-in boots the hardware first and resets the recording afterwards, and a failure in the
  // second step does not undo the first. So LoginEx can answer FALSE and leave a session behind,
  // which the client still has to end with Logout.
  EXPECT_TRUE(Yes(kIsLoggedIn)) << "the hardware is booted";
  EXPECT_TRUE(kqv->GetHardware().Scancontrol().IsConnected());
  EXPECT_TRUE(Yes(kLogout));
  document.m_lpDispatch = server;
}

TEST_F(RootObject, TheRootAnswersItsDispatchFormItsErrorInfoAndItsClassInformation) {
  CComPtr<IUnknown> dual, dispatchOnly;
  ASSERT_EQ(kqv7->QueryInterface(IID_IKqv, reinterpret_cast<void**>(&dual)), S_OK);
  ASSERT_EQ(kqv7->QueryInterface(IID_DKqv, reinterpret_cast<void**>(&dispatchOnly)), S_OK);
  // The same pointer for both interface ids means that one table of functions serves both. A
  // member added to only one of the two interfaces would break this.
  EXPECT_EQ(dual.p, dispatchOnly.p) << "DKqv adds no members";

  CComPtr<ISupportErrorInfo> errors;
  ASSERT_EQ(kqv7->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errors)), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IKqv), S_OK);
  // S_FALSE tells a client that error information left behind by a call is not meant for that
  // interface. The root vouches for its own interface alone, not for plain IDispatch and not for
  // the hardware object it hands out.
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IKqvHardware), S_FALSE);

  CComPtr<IProvideClassInfo2> classInfo;
  ASSERT_EQ(kqv7->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&classInfo)), S_OK);
  CComPtr<ITypeInfo> coclass;
  ASSERT_EQ(classInfo->GetClassInfo(&coclass), S_OK);
  ASSERT_TRUE(coclass);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, CLSID_Kqv7);
  EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
  coclass->ReleaseTypeAttr(attributes);

  // The names a late-binding client asks for, served from the type library.
  const struct {
    const char16_t* name;
    DISPID dispid;
  } names[] = {{u"LoginEx", kLoginEx},       {u"StopScan", kStopScan},   {u"Constants", kConstants},
               {u"DyeDatabase", 116},        {u"DyeDatabaseDialog", 115}, {u"AutoBCForAllTracks", kAutoBCForAllTracks},
               {u"SelectedUpperPosition", 1}, {u"InitDone", kInitDone}};
  for (const auto& n : names) {
    // GetIDsOfNames takes an array of pointers to writable text although it only reads the names,
    // hence the const_cast. The second cast is needed because char16_t and OLECHAR are different
    // types to the compiler even though both hold 16-bit characters.
    LPOLESTR name = const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(n.name));
    DISPID dispid = DISPID_UNKNOWN;
    EXPECT_EQ(kqv7->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &dispid), S_OK);
    EXPECT_EQ(dispid, n.dispid);
  }
}

TEST_F(RootObject, AFailingLogOutAnswersTheFrameworksResultWithFalseAndStaysLoggedIn) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  Pump();
  CKqvProxy<IDarvo>& document = kqv->GetDarvo().Document();
  IDispatch* server = document.m_lpDispatch;
  CComPtr<yrel::com::testing::DispatchInterposer> interposer;
  interposer.Attach(yrel::com::testing::DispatchInterposer::Create(server));
  // The host now sees its data server through the interposer, which can make a single member fail
  // in two ways: with a plain error code, or with a dispatch exception that carries a text. Both
  // must come out of Logout as a failed result instead of escaping to the client as a C++
  // exception.
  document.m_lpDispatch = interposer;
  constexpr DISPID kCloseAllImageWindowsOfTheServer = 103;
  CComPtr<IKqv> root;
  ASSERT_EQ(kqv7->QueryInterface(IID_IKqv, reinterpret_cast<void**>(&root)), S_OK);
  const struct {
    const char* what;
    std::function<void()> rule;
    HRESULT hr;
  } cases[] = {
      {"a failed call", [&] { interposer->FailAt(kCloseAllImageWindowsOfTheServer, E_ACCESSDENIED); }, E_ACCESSDENIED},
      {"a dispatch exception", [&] { interposer->ThrowAt(kCloseAllImageWindowsOfTheServer, "refused"); },
       DISP_E_EXCEPTION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the rule of the previous case before the next one is set, so that each case runs with
    // exactly one way of failing.
    interposer->Clear();
    c.rule();
    // The variables start with the opposite of the expected answer. If Logout returned early
    // without writing to its out-pointer, the leftover VARIANT_TRUE would give it away; loggedIn
    // further down starts as VARIANT_FALSE for the same reason.
    VARIANT_BOOL answer = VARIANT_TRUE;
    EXPECT_EQ(root->Logout(&answer), c.hr);
    EXPECT_EQ(answer, VARIANT_FALSE);
    EXPECT_EQ(interposer->CountCalls(kCloseAllImageWindowsOfTheServer), 1);
    interposer->ClearLog();
    VARIANT_BOOL loggedIn = VARIANT_FALSE;
    EXPECT_EQ(root->IsLoggedIn(&loggedIn), S_OK);
    EXPECT_EQ(loggedIn, VARIANT_TRUE) << "the log-out did not get through";
  }
  interposer->Clear();
  document.m_lpDispatch = server;
  EXPECT_TRUE(Yes(kLogout)) << "the object stays usable";
  EXPECT_FALSE(Yes(kIsLoggedIn));
}

TEST_F(RootObject, UnInitializeRefusedAtTheSaveQuestionKeepsTheSessionAndTheRecording) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  Pump();
  ASSERT_EQ(MakeUnsavedRecording(), 1) << "a recording window";
  // Throws away the messages shown so far. Shown() empties its list, so the text looked at after
  // the refused shutdown can only come from the question asked during it.
  Shown();
  // The script answers the next message box in place of a user. IDCANCEL must stop the shutdown
  // before anything is torn down, which is why the log-in, the open recording and the connection
  // to the data server are all checked afterwards. With IDNO the same call goes through and the
  // connection pointer becomes null.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDCANCEL}});
  EXPECT_FALSE(Yes(kUnInitialize)) << "the user kept the recording";
  const auto asked = Shown();
  ASSERT_FALSE(asked.empty()) << "the user was asked";
  EXPECT_NE(asked.front().find("Save"), std::string::npos) << asked.front();
  EXPECT_TRUE(Yes(kIsLoggedIn));
  EXPECT_EQ(RecordingDocumentCount(), 1) << "the recording is still open";
  EXPECT_NE(kqv->GetDarvo().Document().m_lpDispatch, nullptr) << "the data server stays connected";

  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDNO}});
  EXPECT_TRUE(Yes(kUnInitialize)) << "dropped on purpose: the shutdown goes through";
  EXPECT_FALSE(Yes(kIsLoggedIn));
  EXPECT_EQ(kqv->GetDarvo().Document().m_lpDispatch, nullptr);
}

TEST_F(RootObject, AContinuousScanStartsReachesTheSinkAndStopScanWaitsForItsRealEnd) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  // Delivers the messages the log-in left in the queue, and the next line throws the resulting
  // events away. Without this pair they would mix with the events of the scan.
  Pump();
  sink.Take();
  ASSERT_NO_FATAL_FAILURE(Record());

  CComVariant document = StartMember(kStartContinuousScan);
  ASSERT_EQ(document.vt, VT_DISPATCH) << (Shown().empty() ? "" : Shown().front());
  ASSERT_NE(document.pdispVal, nullptr);
  // The call has returned and no message has been handled since, so the sink must still be empty.
  // A client can thus store the document it was given before its event handler runs.
  EXPECT_TRUE(ScanControlEvents().empty()) << "the start event is posted, not sent";
  road::ClientPump pump(clock.get());
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  const uint64_t lines = board.LinesProduced();
  // Waits for 256 more lines, that is two frames of 128. A single frame scan would come to an end
  // after the first, so the second one is what proves that the scan goes on by itself.
  ASSERT_TRUE(pump.Until([&] { return board.LinesProduced() >= lines + 2 * 128; })) << "frame after frame";
  Pump();
  std::vector<std::string> events = sink.Take();
  EXPECT_NE(std::find(events.begin(), events.end(), kScanStart1), events.end()) << "the start reached the sink";
  EXPECT_TRUE(DataServerScans());

  // The document handed out wraps the data server's scan destination, where the frames arrive.
  CComPtr<IDarvoRecordingDoc> wrapped;
  ASSERT_EQ(document.pdispVal->QueryInterface(IID_IDarvoRecordingDoc, reinterpret_cast<void**>(&wrapped)), S_OK);
  // The cast reaches past the interface to the class that implements it. That works because host
  // and test run in one process and the object comes from this host; a pointer from another
  // process would be a proxy and must not be cast like this.
  IDispatch* destination = static_cast<CoDarvoRecordingDoc*>(wrapped.p)->GetDocument();
  ASSERT_NE(destination, nullptr);
  CComPtr<IDispatch> last = road::CallObject(session, road::darvo::kGetLastScanDestination);
  CComPtr<IUnknown> a, b;
  destination->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
  last->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
  EXPECT_EQ(a.p, b.p);
  EXPECT_EQ(road::CallLong(destination, road::document::kGetDimensionX), 128);
  // The document object's own members read the scanned document.
  LONG width = 0, height = 0;
  EXPECT_EQ(wrapped->GetDimensionX(&width), S_OK);
  EXPECT_EQ(wrapped->GetDimensionY(&height), S_OK);
  EXPECT_EQ(width, 128);
  EXPECT_EQ(height, 128);
  CComPtr<IDarvoRecording> scanned;
  EXPECT_EQ(wrapped->Recording(&scanned), S_OK) << "the scanned document's recording";
  LONG bytes = 1;
  const std::vector<BYTE> frame = road::GetSubregion(destination, 0, 128, 128, 1, 1, bytes);
  // 128 by 128 pixels at one byte each for the 8-bit channel make 16384 bytes. The size is
  // asserted before the search for the largest value, since max_element on an empty range gives
  // the end iterator, which must not be dereferenced.
  ASSERT_EQ(frame.size(), 128u * 128u);
  EXPECT_GT(*std::max_element(frame.begin(), frame.end()), 40) << "the specimen's beads";

  // While it scans, a change of the active recording only sounds the error beep.
  CProgramOptions& options = *app->GetProgramOptions();
  // The options belong to the application and not to this test, so the old value is kept and
  // written back at the end. The switch is turned on for the check because the event would have
  // more to do with it on, and the check is that nothing of it is done and the switch stays as it
  // is.
  const BOOL fastTrackSwitch = options.GetFastTrackSwitch();
  options.SetFastTrackSwitch(TRUE);
  kqv->GetTools().ClearCalls();
  const unsigned beeps = yrel::platform::BeepCount();
  app->PostEvent(kqv7vba::eEventDarvoActiveRecChanged, CComVariant(LONG(0)));
  Pump();
  EXPECT_EQ(yrel::platform::BeepCount(), beeps + 1);
  EXPECT_TRUE(kqv->GetTools().Calls().empty()) << "no track walk, no recording check";
  EXPECT_TRUE(options.GetFastTrackSwitch());
  options.SetFastTrackSwitch(fastTrackSwitch);

  // StopScan on a helper thread's clock: it waits for the real end.
  std::optional<road::ClockTicker> ticking(std::in_place, clock.get());
  // StopScan blocks this thread until the scan is over, so nobody here could move the manual clock
  // meanwhile; the ticker does it from its own thread. It sits in an optional so that it can be
  // stopped at a chosen point, right after the call, before the pump moves the clock again from
  // this thread.
  ASSERT_EQ(Call(kqv7, kStopScan, DISPATCH_METHOD, {}, nullptr), S_OK);
  ticking.reset();
  EXPECT_FALSE(kqv->GetHardware().Scancontrol().IsScanning()) << "no scan when StopScan returns";
  EXPECT_FALSE(board.Scanning());
  ASSERT_TRUE(pump.Until([&] { return !DataServerScans(); }));
  Pump();
  events = sink.Take();
  EXPECT_NE(std::find(events.begin(), events.end(), kScanStop), events.end());
  const bool scanStopped = std::any_of(events.begin(), events.end(), [](const std::string& e) {
    return e.rfind("ThrowEvent(" + std::to_string(kqv7vba::eEventDarvoScanStopped) + ",", 0) == 0;
  });
  EXPECT_TRUE(scanStopped) << "the data server's scan-stopped event reached the sink";
  // The line for the start stands in the macro although the recorder compares nothing with the
  // later events, and the internal steps of the scan, such as the tool calls and the posted
  // active-recording event, leave no line. Only members called from outside are recorded.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"Set RecordingDoc = Kqv7.StartContinuousScan()", "Kqv7.StopScan"}));
}

TEST_F(RootObject, WhileTheSimulatorScansNoTrackChannelSwitches) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  Pump();
  CDarvoRecording& recording = kqv->GetCurrentRecording();
  LONG order = -1;
  // FindLastScanTrack below needs an active track. The set-up normally provides one; if none
  // counts as active, it is added here, and a failure to do so ends the test.
  if (recording.GetActiveTrackCount() == 0) ASSERT_TRUE(recording.AddTrack("Track1", &order));
  CDarvoTrack track;
  ASSERT_TRUE(track.Attach(kqv, recording.FindLastScanTrack()));
  // The track's check against the hardware gives it every channel of the instrument.
  CString findings;
  ASSERT_TRUE(track.CheckTrack(findings)) << findings.str();
  CComVariant document = StartMember(kStartContinuousScan);
  ASSERT_EQ(document.vt, VT_DISPATCH) << (Shown().empty() ? "" : Shown().front());
  road::ClientPump pump(clock.get());
  ASSERT_TRUE(pump.Until([&] { return DataServerScans(); }));
  Shown();
  // Takes down the state of every detection channel as its name followed by plus or minus, such as
  // "Ch1+". The comparison after the refused switches uses the same form, so it would notice a
  // channel that changed its state as well as one that changed its place in the list.
  const std::vector<std::string> before = [&] {
    std::vector<std::string> on;
    for (LONG i = 0; i < track.GetDetectionChannelCount(); ++i) {
      CKqvProxy<IOleDetectionChannel> c(track.GetDetectionChannelByIndex(i));
      on.push_back(c.get_Name().str() + (c.get_Acquire() ? "+" : "-"));
    }
    return on;
  }();
  for (LONG channel : {10L, 11L, 19L}) {
    for (SHORT state : {SHORT(-1), SHORT(0)}) {
      EXPECT_FALSE(track.SwitchDetectionChannel(channel, state, 0, 0)) << channel << " " << state;
      // The comparison asks for exactly one message each time. As Shown() empties its list, the
      // six refusals, three channels each asked on and off, are checked one by one, and a second
      // message in any round would fail it.
      EXPECT_EQ(Shown(), std::vector<std::string>{"Switching channels not allowed during scan."});
    }
  }
  for (LONG i = 0; i < track.GetDetectionChannelCount(); ++i) {
    CKqvProxy<IOleDetectionChannel> c(track.GetDetectionChannelByIndex(i));
    EXPECT_EQ(c.get_Name().str() + (c.get_Acquire() ? "+" : "-"), before.at(static_cast<size_t>(i)));
  }
  std::optional<road::ClockTicker> ticking(std::in_place, clock.get());
  Call(kqv7, kStopScan, DISPATCH_METHOD, {}, nullptr);
  ticking.reset();
  ASSERT_TRUE(pump.Until([&] { return !DataServerScans(); }));
  Pump();
  // The same kind of call on channel 11 succeeds as soon as the scan is over. This shows that the
  // refusals came from the running scan and not from a channel the track does not know.
  EXPECT_TRUE(track.SwitchDetectionChannel(11, -1, 0, 0)) << (Shown().empty() ? "" : Shown().front());
}

TEST_F(RootObject, TheToolFunctionsWaitForAScanAtLeastEightSecondsOrStopIt) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  Pump();
  CTools& tools = kqv->GetTools();
  // With no scan running the wait answers 1 without letting time pass. It has to, because the
  // manual clock is standing here and nothing would move it.
  EXPECT_EQ(tools.WaitForScanEnd(TRUE, 1), 1) << "no scan: at once";
  CComVariant document = StartMember(kStartContinuousScan);
  ASSERT_EQ(document.vt, VT_DISPATCH) << (Shown().empty() ? "" : Shown().front());
  road::ClientPump pump(clock.get());
  ASSERT_TRUE(pump.Until([&] { return DataServerScans(); }));
  // The test clock goes no faster than the real one: the scan's stop on the
  // simulated instrument takes real time, however loaded the machine.
  std::optional<road::ClockTicker> ticking(std::in_place, clock.get(), 25, road::ClockTicker::kRealPace);
  // A continuous scan does not end by itself: a time-out of 2 s counts as 8 s.
  const uint64_t start = clock->Now();
  const LONG timedOut = tools.WaitForScanEnd(FALSE, 2);
  // The times are taken while the ticker runs and checked only after it has stopped. With a start
  // at 1000, an end of the first wait at 9100 and of the second at 10600, waited is 8100 and
  // stopTook 1500. The limits of 8000 and 9000 enclose the eight-second minimum with one second to
  // spare for the steps of the clock.
  const uint64_t waited = clock->Now() - start;
  const bool stillScanning = kqv->GetHardware().Scancontrol().IsScanning() != FALSE;
  // With the stop the wait ends with the scan.
  const LONG ended = tools.WaitForScanEnd(TRUE, 20);
  const uint64_t stopTook = clock->Now() - start - waited;
  ticking.reset();
  EXPECT_EQ(timedOut, 0);
  EXPECT_GE(waited, 8000u);
  EXPECT_LT(waited, 9000u);
  EXPECT_TRUE(stillScanning);
  EXPECT_EQ(ended, 1);
  EXPECT_LT(stopTook, 20000u);
  EXPECT_FALSE(kqv->GetHardware().Scancontrol().IsScanning());
  ASSERT_TRUE(pump.Until([&] { return !DataServerScans(); }));
  Pump();
}

// The stage window's tile scan on the simulated instrument: its button runs
// a frame scan on every tile and brings the stage back; the scan-end wait
// with its stop ends a running one.
TEST_F(RootObject, TheStageWindowsTileScanRunsItsTilesAndTheWaitWithTheStopEndsIt) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  Pump();
  CTools& tools = kqv->GetTools();
  // The answer tells whether the window was visible before the call, not whether the call worked.
  // It is FALSE for this first showing and TRUE at the end of the test, where the same function
  // closes the open window.
  EXPECT_EQ(tools.ShowStageWindow(TRUE), FALSE);
  CStageControlDialog* window = tools.GetStageDialog();
  ASSERT_TRUE(window);
  CTilescanCldDlg* tiles = window->GetTilescanPanel();
  ASSERT_TRUE(tiles);
  CKetraStages& stages = kqv->GetHardware().Stages();
  double x0 = 0, y0 = 0;
  stages.ReadPosition(&x0, &y0);
  HWND button = GetDlgItem(tiles->m_hWnd, IDC_TILE_START);
  ASSERT_TRUE(button);
  auto caption = [&] {
    char text[16] = {};
    GetWindowTextA(button, text, sizeof text);
    return std::string(text);
  };
  EXPECT_EQ(caption(), "Start");
  road::ClientPump pump(clock.get());
  // The dialog's timer starts each tile's scan, and the start waits on the
  // test clock for the devices: the clock moves on by itself meanwhile.
  std::optional<road::ClockTicker> starts(std::in_place, clock.get());

  // Two tiles side by side, to the end.
  tiles->SetTiles(2, 1);
  // Sends the message a click on the button would cause. SendMessage returns only when the dialog
  // has handled it, so the state and the caption can be checked at once without pumping.
  SendMessageA(tiles->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_TILE_START, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  ASSERT_TRUE(window->IsTileScanRunning());
  EXPECT_EQ(caption(), "Stop");
  ASSERT_TRUE(pump.Until([&] { return !window->IsTileScanRunning(); }));
  EXPECT_EQ(window->GetTileScan().GetTilesScanned(), 2);
  EXPECT_EQ(caption(), "Start");
  // The count of tiles can be complete while the data server is still closing its last scan and
  // the stage is on its way back. Reading the position before both are quiet would catch the stage
  // somewhere between the tiles and its starting point.
  ASSERT_TRUE(pump.Until([&] { return !DataServerScans() && !stages.IsBusy(); }));
  double x = -1, y = -1;
  stages.ReadPosition(&x, &y);
  EXPECT_NEAR(x, x0, 0.5);
  EXPECT_NEAR(y, y0, 0.5);

  // Nine tiles, stopped by the wait while the first ones scan.
  tiles->SetTiles(3, 3);
  ASSERT_TRUE(window->StartTileScan());
  // A second start during a running tile scan is refused and must leave the first one going, which
  // the wait for a scan on the next line shows.
  EXPECT_FALSE(window->StartTileScan()) << "one runs";
  ASSERT_TRUE(pump.Until([&] { return DataServerScans(); }));
  // One ticker is stopped before the other begins, so that only one helper thread moves the clock
  // at a time. The second runs no faster than real time, because the wait below has a time-out and
  // the simulated instrument needs real time to stop.
  starts.reset();
  std::optional<road::ClockTicker> ticking(std::in_place, clock.get(), 25, road::ClockTicker::kRealPace);
  const LONG ended = tools.WaitForScanEnd(TRUE, 20);
  ticking.reset();
  starts.emplace(clock.get());
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(window->IsTileScanRunning());
  EXPECT_LT(window->GetTileScan().GetTilesScanned(), 9);
  EXPECT_FALSE(kqv->GetHardware().Scancontrol().IsScanning());
  ASSERT_TRUE(pump.Until([&] { return !DataServerScans() && !stages.IsBusy(); }));
  const LONG scanned = window->GetTileScan().GetTilesScanned();
  // Gives the dialog's timer plenty of chances to start another tile. Only after these steps does
  // an unchanged count mean that the tile scan has really ended and is not just between two tiles.
  for (int i = 0; i < 200; ++i) pump.Step();
  EXPECT_EQ(window->GetTileScan().GetTilesScanned(), scanned) << "no further tile";
  EXPECT_FALSE(DataServerScans());
  stages.ReadPosition(&x, &y);
  EXPECT_NEAR(x, x0, 0.5);
  EXPECT_NEAR(y, y0, 0.5);
  // Without the stop the wait leaves the tile scan alone; closing the window ends it.
  ASSERT_TRUE(window->StartTileScan());
  // The tile scan has been started but its first scan has not, as that takes the dialog's timer
  // and no message has been handled yet. The wait finds no scan and answers 1 at once, without
  // ending the tile scan, since it was not asked to stop anything.
  EXPECT_EQ(tools.WaitForScanEnd(FALSE, 1), 1) << "no scan yet";
  EXPECT_TRUE(window->IsTileScanRunning());
  EXPECT_EQ(tools.ShowStageWindow(FALSE), TRUE);
  EXPECT_EQ(tools.GetStageDialog(), nullptr);
  ASSERT_TRUE(pump.Until([&] { return !DataServerScans(); }));
  Pump();
}

TEST_F(RootObject, SingleFastAndInvisibleScansRaiseTheirStartEventAndHandOutTheirDocument) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  Pump();
  sink.Take();
  road::ClientPump pump(clock.get());
  const struct {
    DISPID member;
    const char* event;
  } cases[] = {{kStartScan, "ThrowPropertyEvent(33,ScanControl,1200,0)"},
               {kStartFastScan, kScanStart1},
               {kStartInvisibleScan, "ThrowPropertyEvent(33,ScanControl,1200,4)"},
               {kStartInvisibleContinuousScan, "ThrowPropertyEvent(33,ScanControl,1200,4)"}};
  for (const auto& c : cases) {
    // Each document is held through its own round and released at the end of it. The exact
    // comparisons below leave room for one start event before StopScan and one stop event after
    // it, so the rounds cannot hide a leftover from each other.
    CComVariant document = StartMember(c.member);
    ASSERT_EQ(document.vt, VT_DISPATCH) << c.member;
    ASSERT_NE(document.pdispVal, nullptr) << c.member;
    CComPtr<IDarvoRecordingDoc> wrapped;
    EXPECT_EQ(document.pdispVal->QueryInterface(IID_IDarvoRecordingDoc, reinterpret_cast<void**>(&wrapped)), S_OK);
    Pump();
    EXPECT_EQ(ScanControlEvents(), std::vector<std::string>{c.event}) << c.member;
    std::optional<road::ClockTicker> ticking(std::in_place, clock.get());
    Call(kqv7, kStopScan, DISPATCH_METHOD, {}, nullptr);
    ticking.reset();
    // The next start would be refused or disturbed while the data server is still busy with the
    // last scan. Waiting for it first also ensures that the stop event has been posted before the
    // events are read.
    ASSERT_TRUE(pump.Until([&] { return !DataServerScans(); })) << c.member;
    Pump();
    EXPECT_EQ(ScanControlEvents(), std::vector<std::string>{kScanStop}) << c.member;
  }
}

TEST_F(RootObject, StartsThatAreRefusedGiveNoDocumentAndRecordAsTheirMemberSays) {
  ASSERT_TRUE(Yes(kInitialize, {CComVariant("")}));
  ASSERT_NO_FATAL_FAILURE(Record());
  // Not logged in.
  for (DISPID start : {kStartScan, kStartContinuousScan, kStartFastScan, kNewScanWindow}) {
    CComVariant none = Member(start, {}, S_FALSE);
    EXPECT_TRUE(none.vt == VT_EMPTY || !none.pdispVal) << start;
  }
  EXPECT_FALSE(Yes(kBleach, {CComVariant(LONG(1))}));
  EXPECT_FALSE(Yes(kSetMarker, {CComVariant(LONG(3))}));
  CComVariant position = Member(kSelectedUpperPosition, {}, S_OK, DISPATCH_PROPERTYGET);
  EXPECT_EQ(position.dblVal, 0.0);
  // Follows the merging of lines that set the same variable. StartScan writes nothing,
  // StartContinuousScan writes its line, StartFastScan replaces that line and NewScanWindow
  // replaces it again, so one of three remains. Bleach and SetMarker are calls of their own and
  // are kept even though both answered FALSE, and reading the position leaves no trace.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"Set RecordingDoc = Kqv7.NewScanWindow()", "Kqv7.Bleach 1",
                                                  "Kqv7.SetMarker 3"}))
      << "StartScan records only a start that came; the other starts record first";

  // Logged in, the pre-scan check or the beam path refuses.
  ASSERT_NO_FATAL_FAILURE(LogIn());
  Pump();
  sink.Take();
  CDarvoRecording& recording = kqv->GetCurrentRecording();
  // Two refusals at two different points of the start. In the first round the recording has no
  // tracks and fails the track check. In the second a track is added so that this check passes,
  // and the start then has to fail at the beam path, because the data server seems to have no scan
  // controller.
  for (bool check : {false, true}) {
    // The track check refuses a recording without tracks; the beam path is refused apart.
    if (!check) {
      while (recording.GetTrackCount() > 0) recording.Tracks().Remove(0L);
    } else {
      LONG order = -1;
      ASSERT_TRUE(recording.AddTrack("Track1", &order)) << (Shown().empty() ? "" : Shown().front());
    }
    // Without the data server's scan controller the light path is not switched.
    CKqvProxy<IDarvo>& document = kqv->GetDarvo().Document();
    IDispatch* real = document.m_lpDispatch;
    CComPtr<yrel::com::testing::DispatchInterposer> noScanController;
    noScanController.Attach(yrel::com::testing::DispatchInterposer::Create(real));
    CComVariant nothing;
    // An answer of type VT_DISPATCH with a null pointer is what a client gets from a server that
    // has no such object. It is a successful call without a result, so the host has to check the
    // pointer and cannot rely on the HRESULT.
    nothing.vt = VT_DISPATCH;
    nothing.pdispVal = nullptr;
    noScanController->AnswerAt(24, nothing);  // IDarvo::Rastrion
    if (check) document.m_lpDispatch = noScanController;
    CComVariant none = Member(kStartContinuousScan, {}, S_FALSE);
    // The real pointer goes back straight after the one call, before any messages are handled and
    // before the interposer is released at the end of the round. The pump and the query below thus
    // already work with the real data server.
    document.m_lpDispatch = real;
    EXPECT_TRUE(none.vt == VT_EMPTY || !none.pdispVal);
    Pump();
    EXPECT_TRUE(ScanControlEvents().empty()) << "no start event for a refused start";
    EXPECT_FALSE(DataServerScans());
  }
}

TEST_F(RootObject, ANullDocumentPointerIsRefusedBeforeAnyScanStarts) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  Pump();
  sink.Take();
  kqv->GetTools().ClearCalls();
  CComPtr<IKqv> root;
  ASSERT_EQ(kqv7->QueryInterface(IID_IKqv, reinterpret_cast<void**>(&root)), S_OK);
  // Goes through the interface's function table because the rule concerns its out-pointer. A
  // late-binding call without a result variant is a different matter: StartAutoBC called that way
  // further down is not answered with E_INVALIDARG.
  EXPECT_EQ(root->StartContinuousScan(nullptr), E_INVALIDARG);
  EXPECT_EQ(root->StartScan(nullptr), E_INVALIDARG);
  EXPECT_EQ(root->ScanFrameAndSelectPoint(nullptr), E_INVALIDARG);
  EXPECT_EQ(root->StartAutoBC(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(root->CreateBackupRecording(nullptr), E_INVALIDARG);
  Pump();
  // The check of the active tracks belongs to every scan start, so its absence from the log shows
  // that the pointer was refused first. Otherwise a scan could run whose document nobody received.
  EXPECT_TRUE(ToolCalls("CheckActiveTracks").empty()) << "no start was tried";
  EXPECT_TRUE(ScanControlEvents().empty());
  EXPECT_FALSE(DataServerScans());
}

TEST_F(RootObject, EveryRecordingMemberRecordsItsLineInTheFormOfItsKind) {
  // Initialised but not logged in, so the starts in the table are refused with S_FALSE and no
  // instrument has to run. What is under test is the text alone, and the table shows that the
  // lines appear all the same, apart from StartScan's.
  ASSERT_TRUE(Yes(kInitialize, {CComVariant("")}));
  ASSERT_NO_FATAL_FAILURE(Record());
  const struct {
    DISPID member;
    WORD flags;
    std::vector<CComVariant> args;  // last first
    HRESULT answer;
  } calls[] = {
      {kReboot, DISPATCH_METHOD, {}, S_OK},
      {kStartContinuousScan, DISPATCH_METHOD, {}, S_FALSE},
      {kStartFastScan, DISPATCH_METHOD, {}, S_FALSE},  // one path: only the second stays
      {kBleach, DISPATCH_METHOD, {CComVariant(LONG(1))}, S_OK},
      {kScanVerticalFrameAndSelectRange, DISPATCH_METHOD, {CComVariant(3.0), CComVariant(2.0), CComVariant(1.0)},
       S_FALSE},
      {kSetMarker, DISPATCH_METHOD, {CComVariant(LONG(1))}, S_OK},
      {kScanFrameAndSelectHorizontal, DISPATCH_METHOD, {CComVariant(2.0), CComVariant(1.0)}, S_FALSE},
      {kBleach, DISPATCH_METHOD, {CComVariant(LONG(2))}, S_OK},
      {kScanFrameAndSelectPoint, DISPATCH_METHOD, {}, S_FALSE},  // no document: no wait line
      {kSetMarker, DISPATCH_METHOD, {CComVariant(LONG(-2))}, S_OK},
      {kHorizontalSelectLine, DISPATCH_METHOD, {CComVariant(1e-7), CComVariant(0.5)}, S_FALSE},
      {kBleach, DISPATCH_METHOD, {CComVariant(LONG(3))}, S_OK},
      {kStartAutoBC, DISPATCH_METHOD, {CComVariant(LONG(2))}, S_FALSE},
      {kSetMarker, DISPATCH_METHOD, {CComVariant(LONG(3))}, S_OK},
      {kStartScanMeanOfRois, DISPATCH_METHOD, {}, S_FALSE},
      {kSelectedUpperPosition, DISPATCH_PROPERTYGET, {}, S_OK},  // a getter records nothing
      {kSelectedUpperPosition, DISPATCH_PROPERTYPUT, {CComVariant(1.0)}, S_OK},
      {kSelectedUpperPosition, DISPATCH_PROPERTYPUT, {CComVariant(2.0)}, S_OK},
      {kSelectedUpperPosition, DISPATCH_PROPERTYPUT, {CComVariant(0.1234567)}, S_OK},
      {kSelectedLowerPosition, DISPATCH_PROPERTYPUT, {CComVariant(-2.5)}, S_OK},
      {kStopScan, DISPATCH_METHOD, {}, S_OK},
      {kStopScan, DISPATCH_METHOD, {}, S_OK},
      {kStartScan, DISPATCH_METHOD, {}, S_FALSE},  // refused: nothing
  };
  for (const auto& c : calls) {
    CComVariant result;
    EXPECT_EQ(Call(kqv7, c.member, c.flags, c.args, &result), c.answer) << c.member;
  }
  // Calls of the same form in direct succession leave only the last line: the positions 1.0, 2.0
  // and 0.1234567 give one assignment, and two StopScan calls one line. The Bleach and SetMarker
  // calls stand between the starts to keep their lines apart. Numbers have six decimals where
  // these suffice, as in 1.000000, and more digits where they do not, as for 0.1234567 and 1e-7.
  // The texts are compared with their blanks after the commas.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{
                            "Kqv7.Reboot",
                            "Set RecordingDoc = Kqv7.StartFastScan()",
                            "Kqv7.Bleach 1",
                            "Set RecordingDoc = Kqv7.ScanVerticalFrameAndSelectRange(1.000000, 2.000000, 3.000000)",
                            "Kqv7.SetMarker 1",
                            "Set RecordingDoc = Kqv7.ScanFrameAndSelectHorizontal(1.000000,2.000000)",
                            "Kqv7.Bleach 2",
                            "Set RecordingDoc = Kqv7.ScanFrameAndSelectPoint()",
                            "Kqv7.SetMarker -2",
                            "Set RecordingDoc = Kqv7.HorizontalSelectLine(0.500000,9.9999999999999995e-08)",
                            "Kqv7.Bleach 3",
                            "Set RecordingDoc = Kqv7.StartAutoBC(2)",
                            "Kqv7.SetMarker 3",
                            "Set RecordingDoc = Kqv7.StartScanMeanOfRois()",
                            "Kqv7.SelectedUpperPosition = 0.1234567",
                            "Kqv7.SelectedLowerPosition = -2.500000",
                            "Kqv7.StopScan",
                        }));
}

TEST_F(RootObject, AFrameSelectionThatStartsRecordsItsLineAndThenTheWaitForItsEnd) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  // Not recording: nothing of it reaches a macro recorded later.
  CComVariant unrecorded = StartMember(kScanFrameAndSelectPoint);
  ASSERT_EQ(unrecorded.vt, VT_DISPATCH);
  road::ClientPump pump(clock.get());
  std::optional<road::ClockTicker> ticking(std::in_place, clock.get());
  // Stops through the hardware wrapper and not through the root's StopScan, so the scan ends
  // without another automation call being made. The ticker is needed for the same reason as with
  // the root's member: the stop waits on the clock.
  kqv->GetHardware().Scancontrol().StopScan();
  ticking.reset();
  ASSERT_TRUE(pump.Until([&] { return !DataServerScans(); }));
  Pump();
  sink.Take();
  ASSERT_NO_FATAL_FAILURE(Record());
  CComVariant document = StartMember(kScanFrameAndSelectPoint);
  ASSERT_EQ(document.vt, VT_DISPATCH);
  ASSERT_NE(document.pdispVal, nullptr);
  Pump();
  EXPECT_EQ(ScanControlEvents(), std::vector<std::string>{"ThrowPropertyEvent(33,ScanControl,1200,2)"});
  // The second line makes a replayed macro wait until the frame is finished, since the selection
  // needs its image. It is written only after a start that came about; the same member refused in
  // the test before left its own line alone.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"Set RecordingDoc = Kqv7.ScanFrameAndSelectPoint()",
                                                  "kqv7.Tools.WaitForScanEnd FALSE,20"}));
  kqv->GetHardware().Scancontrol().Halt();
}

TEST_F(RootObject, TheForwardersAnswerWhatTheDataServerAnswersAndNothingWhileLoggedOut) {
  ASSERT_TRUE(Yes(kInitialize, {CComVariant("")}));
  enum : DISPID { kIsValidRoi = 72, kIsValidBleachRoi = 73, kSelectedLineX = 85, kGetLastScanDestination = 99,
                  kAutoDdsCorrection = 105, kDyeDatabase = 116 };
  // Logged out: neutral answers, the property puts do nothing.
  Member(kSelectedUpperPosition, {CComVariant(4.25)}, S_OK, DISPATCH_PROPERTYPUT);
  // The write of 4.25 was accepted with S_OK but went nowhere, so the reading gives 0 and not the
  // value just written. A client cannot tell from the result code that no data server was there to
  // take it.
  EXPECT_EQ(Member(kSelectedUpperPosition, {}, S_OK, DISPATCH_PROPERTYGET).dblVal, 0.0);
  EXPECT_FALSE(Yes(kIsValidRoi));
  EXPECT_FALSE(Yes(kIsValidBleachRoi));
  EXPECT_EQ(Member(kSelectedLineX).dblVal, 0.0);

  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  clock.reset();
  // The range selections go to the data server and come back from it.
  const struct {
    DISPID member, get;
    // All three values can be held exactly in a double, so the comparisons may demand equality.
    // Each value is read twice, from the data server under its own id and through the root, which
    // shows that the root keeps no copy of its own that could differ.
    double value;
  } selections[] = {{kSelectedUpperPosition, 49, 4.25}, {kSelectedLowerPosition, 51, -1.5}, {3, 53, 0.75}};
  for (const auto& c : selections) {
    Member(c.member, {CComVariant(c.value)}, S_OK, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(road::Call(session, c.get).dblVal, c.value) << c.member;
    EXPECT_EQ(Member(c.member, {}, S_OK, DISPATCH_PROPERTYGET).dblVal, c.value) << c.member;
  }
  const struct {
    DISPID member, direct;
  } answers[] = {{kIsValidRoi, 111}, {kIsValidBleachRoi, 112}};
  for (const auto& c : answers)
    EXPECT_EQ(Yes(c.member), road::CallLong(session, c.direct) != 0) << c.member;
  EXPECT_EQ(Member(kSelectedLineX).dblVal, road::Call(session, 47).dblVal);
  CComVariant dyes = Member(kDyeDatabase);
  // Only the presence of the object is compared: both sides must have one or both must have none.
  // Whether the database exists depends on the data server, and the root has to pass on either
  // answer.
  EXPECT_EQ(dyes.vt == VT_DISPATCH && dyes.pdispVal, road::CallObject(session, 21) != nullptr)
      << "the dye database as the data server hands it out";
  CComVariant none = Member(kGetLastScanDestination, {}, S_FALSE);
  EXPECT_TRUE(none.vt == VT_EMPTY || !none.pdispVal) << "no scan yet";
  CComVariant dds = Member(kAutoDdsCorrection, {CComVariant(LONG(1))});
  EXPECT_EQ(dds.vt, VT_BOOL);
}

TEST_F(RootObject, TheTimeSeriesPauseIsSetOnlyWhenTheFirstTrackTookIt) {
  ASSERT_TRUE(Yes(kInitialize, {CComVariant("")}));
  EXPECT_EQ(Call(kqv7, kPauseTimeSeries, DISPATCH_METHOD, {}, nullptr), S_OK);
  // The member answers S_OK whether or not a track took the pause. The flag is the only way to
  // find out, so it must not be set in advance.
  EXPECT_FALSE(Yes(kGetIsTimeSeriesPause)) << "no recording's track took the pause";

  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  CComPtr<IDispatch> track = road::CallObject(
      road::CallObject(road::CallObject(session, road::darvo::kRecording), road::recording::kTracks),
      road::collection::kItem, {CComVariant(LONG(0))});
  ASSERT_TRUE(track);
  constexpr DISPID kTimeBetweenStacks = 2;
  EXPECT_EQ(Call(kqv7, kPauseTimeSeries, DISPATCH_METHOD, {}, nullptr), S_OK);
  EXPECT_TRUE(Yes(kGetIsTimeSeriesPause));
  // A paused series is marked in the track itself, by a time between stacks of -2. The mark
  // replaces the interval that was there, so the resume has to be given the interval to go on
  // with; here it writes 5.0 and clears the flag.
  EXPECT_EQ(road::Call(track, kTimeBetweenStacks).dblVal, -2.0);
  EXPECT_EQ(Call(kqv7, kResumeTimeSeries, DISPATCH_METHOD, {CComVariant(5.0)}, nullptr), S_OK);
  EXPECT_FALSE(Yes(kGetIsTimeSeriesPause));
  EXPECT_EQ(road::Call(track, kTimeBetweenStacks).dblVal, 5.0);
}

TEST_F(RootObject, ThePauseAndTheResumeGoToTheFirstTrackInMultiplexOrderOrToEveryTrackWithTrackDataForAll) {
  using namespace road;
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  CComPtr<IDispatch> tracks = CallObject(CallObject(session, darvo::kRecording), recording::kTracks);
  CComPtr<IDispatch> second = CallObject(tracks, collection::kAddNew);
  ASSERT_TRUE(second);
  ASSERT_EQ(Put(second, track::kName, "Track2"), S_OK);
  ASSERT_EQ(Put(second, track::kAcquire, SHORT(-1)), S_OK);
  CComPtr<IDispatch> first = CallObject(tracks, collection::kItem, {CComVariant(LONG(0))});
  ASSERT_TRUE(first);
  // The track added second is scanned first.
  ASSERT_EQ(Put(second, track::kMultiplexOrder, LONG(1)), S_OK);
  // Puts the order of scanning against the order in the collection: the track at index 0 gets
  // place 2 and the one added later place 1. Code that simply took the first item of the
  // collection would pause the wrong track, and the values below would show it.
  ASSERT_EQ(Put(first, track::kMultiplexOrder, LONG(2)), S_OK);
  CProgramOptions& options = *app->GetProgramOptions();
  const BOOL before = options.GetTrackDataForAll();
  const struct {
    BOOL forAll;
    // What the track at index 0 holds after the pause and after the resume. Without the option it
    // is left alone and stays at 1.0 both times; with it, it goes to -2.0 and then to 5.0 like the
    // other track.
    double indexZeroPaused, indexZeroResumed;
  } cases[] = {{FALSE, 1.0, 1.0}, {TRUE, -2.0, 5.0}};
  for (const auto& c : cases) {
    options.SetTrackDataForAll(c.forAll);
    // Both tracks are set back to 1.0 in each round. The 5.0 left by the resume of the round
    // before could otherwise be taken for a result of this one.
    ASSERT_EQ(Put(first, track::kTimeBetweenStacks, 1.0), S_OK);
    ASSERT_EQ(Put(second, track::kTimeBetweenStacks, 1.0), S_OK);
    EXPECT_EQ(Call(kqv7, kPauseTimeSeries, DISPATCH_METHOD, {}, nullptr), S_OK);
    EXPECT_TRUE(Yes(kGetIsTimeSeriesPause));
    EXPECT_EQ(road::Call(second, track::kTimeBetweenStacks).dblVal, -2.0) << "multiplex order 0, all " << c.forAll;
    EXPECT_EQ(road::Call(first, track::kTimeBetweenStacks).dblVal, c.indexZeroPaused) << "all " << c.forAll;
    EXPECT_EQ(Call(kqv7, kResumeTimeSeries, DISPATCH_METHOD, {CComVariant(5.0)}, nullptr), S_OK);
    EXPECT_FALSE(Yes(kGetIsTimeSeriesPause));
    EXPECT_EQ(road::Call(second, track::kTimeBetweenStacks).dblVal, 5.0) << "all " << c.forAll;
    EXPECT_EQ(road::Call(first, track::kTimeBetweenStacks).dblVal, c.indexZeroResumed) << "all " << c.forAll;
  }
  options.SetTrackDataForAll(before);
}

TEST_F(RootObject, TheSearchForAllTracksFollowsTheRegistryAndRaisesNoEvent) {
  // The setting lives beside the last boot mode, in the user-interface
  // section; another section's value of the same name is not the root's.
  KqvSetRegistryDword("UI", "AutoBcForAllTracks", 1);
  KqvSetRegistryDword("Vobrin\\Settings", "AutoBcForAllTracks", 0);
  EXPECT_EQ(Member(kAutoBCForAllTracks, {}, S_OK, DISPATCH_PROPERTYGET).boolVal, VARIANT_TRUE);
  Member(kAutoBCForAllTracks, {CComVariant(false)}, S_OK, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(KqvGetRegistryDword("UI", "AutoBcForAllTracks"), 0u);
  EXPECT_EQ(Member(kAutoBCForAllTracks, {}, S_OK, DISPATCH_PROPERTYGET).boolVal, VARIANT_FALSE);
  Member(kAutoBCForAllTracks, {CComVariant(true)}, S_OK, DISPATCH_PROPERTYPUT);
  // The property is stored as the number it was given: VARIANT_TRUE is -1, which fills all 32 bits
  // of the registry value, and the cast to LONG turns it back into -1. The reading takes every
  // value other than zero seen here as true, as the 1 written directly at the start of the test
  // shows.
  EXPECT_EQ(static_cast<LONG>(KqvGetRegistryDword("UI", "AutoBcForAllTracks")), LONG(VARIANT_TRUE)) << "as given";
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  Pump();
  sink.Take();
  road::ClientPump pump(clock.get());
  for (bool allTracks : {false, true}) {
    Member(kAutoBCForAllTracks, {CComVariant(allTracks)}, S_OK, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(Member(kAutoBCForAllTracks, {}, S_OK, DISPATCH_PROPERTYGET).boolVal,
              allTracks ? VARIANT_TRUE : VARIANT_FALSE);
    CComVariant document;
    const HRESULT hr = road::WhileTicking(
        clock.get(), [&] { return Call(kqv7, kStartAutoBC, DISPATCH_METHOD, {CComVariant(LONG(0))}, &document); });
    // Both results count as success here, because the search passes on what the data server
    // answered. What separates the two rounds is the event: a search in one track raises its start
    // event, a search for all tracks none.
    EXPECT_TRUE(hr == S_OK || hr == S_FALSE) << hr;
    Pump();
    EXPECT_EQ(ScanControlEvents(), allTracks ? std::vector<std::string>{}
                                             : std::vector<std::string>{"ThrowPropertyEvent(33,ScanControl,1200,2)"});
    ASSERT_TRUE(pump.Until([&] { return !DataServerScans(); }));
  }
  // A track the recording does not have: no start, no event.
  Member(kAutoBCForAllTracks, {CComVariant(false)}, S_OK, DISPATCH_PROPERTYPUT);
  // The recording has a single track, so index 5 does not exist. The option is switched off
  // before, since only the search in one track uses the index to choose.
  Member(kStartAutoBC, {CComVariant(LONG(5))}, S_FALSE);
  Pump();
  EXPECT_TRUE(ScanControlEvents().empty());
}

// The data server's session seen through a dispatch that lets a test look
// at, or fail, its StartAutoBC (DISPID 32); every other call goes through.
class AutoBcWatch final : public ForwardingDispatch {
 public:
  using ForwardingDispatch::ForwardingDispatch;
  STDMETHOD(Invoke)(DISPID id, REFIID r, LCID l, WORD flags, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                    UINT* a) override {
    if (id == kStartAutoBCOfTheServer) {
      // The callback runs before the call is passed on, so it sees the recording exactly as the
      // search will find it. With fail set the server is not called at all; the host then gets a
      // failed call at the point where the set-up has already been changed.
      if (onStart) onStart();
      if (fail) return E_FAIL;
    }
    return inner_->Invoke(id, r, l, flags, p, v, e, a);
  }
  static constexpr DISPID kStartAutoBCOfTheServer = 32;
  std::function<void()> onStart;
  bool fail = false;
};

TEST_F(RootObject, TheSearchRunsInAOneFrameSetUpAndTheUsersSetUpComesBackOnEveryPath) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  Member(kAutoBCForAllTracks, {CComVariant(false)}, S_OK, DISPATCH_PROPERTYPUT);
  CDarvoRecording& current = kqv->GetCurrentRecording();
  CKqvProxy<IOleRecording>& recording = current.Recording();
  // The user's set-up: a time series of stacks, scanned both ways, sampled four times.
  auto usersSetUp = [&] {
    recording.put_ScanMode("Stack");
    recording.put_SpecialScanMode("ZScanner");
    recording.put_TimeSeries(VARIANT_TRUE);
    recording.put_ScanDirection(1L);
    recording.put_PlanesPerVolume(5L);
    recording.put_PlaneSpacing(0.5);
    FirstTrack().put_SamplingNumber(4L);
  };
  usersSetUp();
  using SetUp = std::tuple<std::string, std::string, SHORT, LONG, LONG, double, LONG>;
  auto now = [&] {
    return SetUp{recording.get_ScanMode().str(), recording.get_SpecialScanMode().str(), recording.get_TimeSeries(),
                 recording.get_ScanDirection(), recording.get_PlanesPerVolume(), recording.get_PlaneSpacing(),
                 FirstTrack().get_SamplingNumber()};
  };
  // Read back from the recording and not written down from the values set above, so the later
  // comparison holds even where the recording keeps a value in a form of its own.
  const SetUp users = now();
  Pump();
  sink.Take();
  road::ClientPump pump(clock.get());

  CKqvProxy<IDarvo>& document = kqv->GetDarvo().Document();
  IDispatch* server = document.m_lpDispatch;
  AutoBcWatch watch(server);
  document.m_lpDispatch = &watch;
  const struct {
    const char* path;
    bool messagesFail, serverFails;
    HRESULT hr;
  } paths[] = {{"started", false, false, S_OK}, {"the data server raises", false, true, DISP_E_EXCEPTION}};
  for (const auto& path : paths) {
    SCOPED_TRACE(path.path);
    usersSetUp();  // the data server's search ends its scan with a time series flag of its own
    watch.fail = path.serverFails;
    // Made anew in every round and filled only by the callback. If the search never reached the
    // data server, it would keep its empty values and fail the comparison below, so a set-up from
    // the round before cannot be mistaken for this one.
    SetUp during;
    watch.onStart = [&] { during = now(); };
    CComVariant answer;
    const HRESULT hr = road::WhileTicking(
        clock.get(), [&] { return Call(kqv7, kStartAutoBC, DISPATCH_METHOD, {CComVariant(LONG(0))}, &answer); });
    if (path.hr == S_OK) EXPECT_TRUE(hr == S_OK || hr == S_FALSE) << "as the data server answers: " << hr;
    else EXPECT_EQ(hr, path.hr);
    // The search ran in one plane of the track, scanned one way, sampled once, without a time series.
    EXPECT_EQ(during, (SetUp{"Plane", "NoSpecialMode", 0, 1, 1, 0.5, 1}));
    EXPECT_EQ(now(), users) << "the user's set-up is back";
    // The saved set-up must be gone after use, on the failing path as well. If it stayed marked as
    // saved, a later restore could write old values over changes the user has made since.
    EXPECT_FALSE(kqv->GetAutoBcSetup().IsSaved());
    answer.Clear();
    std::optional<road::ClockTicker> ticking(std::in_place, clock.get());
    Call(kqv7, kStopScan, DISPATCH_METHOD, {}, nullptr);
    ticking.reset();
    ASSERT_TRUE(pump.Until([&] { return !DataServerScans() && !kqv->GetHardware().Scancontrol().IsScanning(); }));
  }
  watch.fail = false;

  // A bleach track is not searched: no start, nothing changed.
  bool started = false;
  // Replaces the callback of the loop, which refers to a variable that no longer exists after the
  // last round. From here it only notes whether the search got as far as the data server.
  watch.onStart = [&] { started = true; };
  usersSetUp();
  FirstTrack().put_IsBleachTrack(SHORT(-1));
  EXPECT_EQ(Call(kqv7, kStartAutoBC, DISPATCH_METHOD, {CComVariant(LONG(0))}, nullptr), S_FALSE);
  EXPECT_FALSE(started);
  EXPECT_EQ(now(), users);
  document.m_lpDispatch = server;
}

// The search starts as every scan does: the scan start's track check (not
// the recording repair), and its event only while events are delivered.
TEST_F(RootObject, TheSearchPassesTheScanStartsTrackCheckAndEventRule) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  Member(kAutoBCForAllTracks, {CComVariant(false)}, S_OK, DISPATCH_PROPERTYPUT);
  CKqvProxy<IDarvo>& document = kqv->GetDarvo().Document();
  IDispatch* server = document.m_lpDispatch;
  AutoBcWatch watch(server);
  document.m_lpDispatch = &watch;
  bool started = false;
  watch.onStart = [&] { started = true; };
  road::ClientPump pump(clock.get());
  const struct {
    const char* name;
    bool acquire, delivery, starts;
    // The expected messages and events of each case. Without an active track there is a message
    // and no start; with the delivery switched off the search starts and only the event is
    // missing. The event rule thus has no say in whether a scan starts.
    std::vector<std::string> shown, events;
  } cases[] = {
      {"no active track", false, true, false, {"No active tracks exists.\n"}, {}},
      {"events not delivered", true, false, true, {}, {}},
      {"events delivered", true, true, true, {}, {"ThrowPropertyEvent(33,ScanControl,1200,2)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FirstTrack().put_Acquire(SHORT(c.acquire ? -1 : 0));
    app->SetEventDeliveryEnabled(c.delivery);
    // Handles what earlier steps have posted before the sink, the messages and the tool log are
    // emptied. A late event of the round before would otherwise be counted in this one.
    Pump();
    sink.Take();
    Shown();
    kqv->GetTools().ClearCalls();
    started = false;
    CComVariant answer;
    const HRESULT hr = road::WhileTicking(
        clock.get(), [&] { return Call(kqv7, kStartAutoBC, DISPATCH_METHOD, {CComVariant(LONG(0))}, &answer); });
    if (!c.starts) EXPECT_EQ(hr, S_FALSE);
    EXPECT_EQ(started, c.starts);
    // One check of the active tracks and no check of the recording data: the search uses the test
    // that looks at the recording, not the one that may change it. The count holds in all three
    // cases, also when the check refuses.
    EXPECT_EQ(ToolCalls("CheckActiveTracks").size(), 1u);
    EXPECT_TRUE(ToolCalls("CheckRecordData").empty());
    EXPECT_EQ(Shown(), c.shown);
    Pump();
    EXPECT_EQ(ScanControlEvents(), c.events);
    EXPECT_FALSE(kqv->GetAutoBcSetup().IsSaved());
    answer.Clear();
    ASSERT_TRUE(pump.Until([&] { return !DataServerScans(); }));
  }
  // The delivery switch belongs to the application, so it is turned on again for the shutdown that
  // follows.
  app->SetEventDeliveryEnabled(TRUE);
  document.m_lpDispatch = server;
}

TEST_F(RootObject, TheHardwareRootHandsOutTheDeviceObjectsOfTheBootedInstrument) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CComVariant hardware = Member(kHardware);
  ASSERT_EQ(hardware.vt, VT_DISPATCH);
  // The hardware server's own hardware object, below the data server's document.
  CComPtr<IDispatch> objects = road::CallObject(road::CallObject(session, 14), 3);
  ASSERT_TRUE(objects);
  // Every member with the hardware server's collection behind it (0: none)
  // and its count on the object and on the server's collection.
  const struct {
    DISPID member;
    const IID* iid;
    // Reads across like this: member 1 of the root's hardware object gives the filter sets, the
    // server keeps them under id 1 of its hardware object, and their number is id 6 on the host's
    // object but id 1 on the server's collection. A zero for the collection means that there is
    // nothing to compare with on this path.
    DISPID collection, count, serverCount;
  } cases[] = {
      {1, &IID_IKetraFilterSets, 1, 6, 1},          {2, &IID_IKetraObjectiveRevolver, 2, 4, 2},
      {3, &IID_IKetraAmplifiers, 19, 3, 4},         {4, &IID_IKetraPinholes, 5, 3, 6},
      {5, &IID_IKetraScancontrol, 0, 0, 0},         {6, &IID_IKetraFocus, 7, 11, 9},
      {7, &IID_IKetraCollimators, 3, 3, 4},         {8, &IID_IKetraLamps, 20, 7, 6},
      {9, &IID_IKetraLasers, 12, 3, 7},             {10, &IID_IKetraPmts, 9, 5, 4},
      {11, &IID_IKetraServos, 6, 4, 5},             {12, &IID_IKetraShutters, 10, 2, 2},
      {13, &IID_IKetraStages, 8, 6, 3},             {14, &IID_IKetraIntegrators, 17, 1, 4},
      {15, &IID_IKetraLaserLines, 13, 1, 1},        {16, &IID_IKetraTriggers, 0, 0, 0},
      {17, &IID_IKetraZfin, 24, 7, 4},              {18, &IID_IKetraAomDrv, 25, 4, 9},
      {19, &IID_IKetraCameras, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    CComPtr<IDispatch> collection = c.collection ? road::CallObject(objects, c.collection) : CComPtr<IDispatch>();
    CComVariant object;
    const HRESULT hr = Call(hardware.pdispVal, c.member, DISPATCH_METHOD, {}, &object);
    // Whether the simulated instrument has a kind of device is asked of the server and not written
    // into the table. Where it has none, the host must answer S_FALSE instead of an empty device
    // object.
    if (c.collection && !collection) {
      EXPECT_EQ(hr, S_FALSE) << "the instrument has none of the kind";
      continue;
    }
    EXPECT_EQ(hr, S_OK);
    ASSERT_EQ(object.vt, VT_DISPATCH);
    ASSERT_TRUE(object.pdispVal);
    CComPtr<IUnknown> typed;
    EXPECT_EQ(object.pdispVal->QueryInterface(*c.iid, reinterpret_cast<void**>(&typed)), S_OK);
    if (c.collection)
      EXPECT_EQ(road::CallLong(object.pdispVal, c.count), road::CallLong(collection, c.serverCount)) << "its devices";
  }

  // Driven through the root's objects, shown by the hardware server.
  CComVariant servos;
  ASSERT_EQ(Call(hardware.pdispVal, 11, DISPATCH_METHOD, {}, &servos), S_OK);
  CComPtr<IDispatch> servo = road::CallObject(road::CallObject(objects, 6), 7, {CComVariant(SHORT(0))});
  ASSERT_TRUE(servo);
  const LONG low = road::CallLong(servo, 16), high = road::CallLong(servo, 17);
  ASSERT_LT(low, high);
  // A target a third of the way up keeps well inside the range. With limits of 0 and 300 it is
  // 100; the host is given 100.75 and the servo must stand at 100, where rounding would have sent
  // it to 101.
  const LONG target = low + (high - low) / 3;
  EXPECT_EQ(road::Put(servos.pdispVal, 2, CComVariant(double(target) + 0.75)), S_OK);
  // The movement takes real time, as no manual clock is in use in this test. The loop looks about
  // once a millisecond and gives up after 5000 rounds, so a drive that hangs fails the next check
  // instead of blocking the run.
  for (int i = 0; i < 5000 && road::CallLong(servo, 22) != 0; ++i) {
    Sleep(1);
    Pump();
  }
  EXPECT_EQ(road::CallLong(servo, 1), target) << "the raw value, cut toward zero";
  CComVariant collimators;
  ASSERT_EQ(Call(hardware.pdispVal, 7, DISPATCH_METHOD, {}, &collimators), S_OK);
  CComPtr<IDispatch> collimator = road::CallObject(road::CallObject(objects, 3), 6, {CComVariant(SHORT(0))});
  ASSERT_TRUE(collimator);
  const LONG lowest = road::CallLong(collimator, 18), highest = road::CallLong(collimator, 17);
  ASSERT_LT(lowest, highest);
  const LONG value = lowest + (highest - lowest) / 4;
  EXPECT_EQ(road::Put(collimators.pdispVal, 1, CComVariant(value)), S_OK);
  for (int i = 0; i < 5000 && road::CallLong(collimator, 15) != 0; ++i) {
    Sleep(1);
    Pump();
  }
  EXPECT_EQ(road::CallLong(collimator, 1), value) << "the collimator moved";
  CComVariant zfin;
  ASSERT_EQ(Call(hardware.pdispVal, 17, DISPATCH_METHOD, {}, &zfin), S_OK);
  CComPtr<IDispatch> drive = road::CallObject(road::CallObject(objects, 24), 6, {CComVariant(SHORT(0))});
  ASSERT_TRUE(drive);
  const double step = road::Call(drive, 2).dblVal;
  // The drive moves in steps, so the goal is set three whole steps from where it stands and the
  // reading may be off by half a step. Smaller distances could be lost in the step size.
  const double depth = road::Call(drive, 3).dblVal + 3 * step;
  EXPECT_EQ(road::Put(zfin.pdispVal, 1, CComVariant(depth)), S_OK);
  EXPECT_NEAR(road::Call(drive, 3).dblVal, depth, step / 2) << "the fine focus moved";
  CComVariant triggers;
  ASSERT_EQ(Call(hardware.pdispVal, 16, DISPATCH_METHOD, {}, &triggers), S_OK);
  EXPECT_EQ(road::CallLong(triggers.pdispVal, 1), 4);
  // A modulator driver's store: the tool functions follow only a store the server took.
  CComVariant drivers;
  ASSERT_EQ(Call(hardware.pdispVal, 18, DISPATCH_METHOD, {}, &drivers), S_OK);
  kqv->GetTools().ClearCalls();
  // The store may or may not be taken by the instrument, and both are valid here. What is fixed is
  // the connection: the tracks and then the laser dialog are refreshed after a success, and
  // nothing is called after a refusal.
  const bool stored = road::CallLong(drivers.pdispVal, 11) == -1;
  const std::vector<std::string> refreshed = {"UpdateTracksFromHardware", "RefreshLaserDialog"};
  EXPECT_EQ(kqv->GetTools().Calls(), stored ? refreshed : std::vector<std::string>{});
  // The cameras are the scan controller's, as its hardware information tells them.
  CComPtr<IDispatch> rastrion = road::CallObject(session, road::darvo::kRastrion);
  CComQIPtr<IYrelScanHardwareInfo> info(rastrion.p);
  ASSERT_TRUE(info);
  LONG cameras = -1;
  ASSERT_EQ(info->GetNumberCameras(&cameras), S_OK);
  CComVariant cameraObject;
  ASSERT_EQ(Call(hardware.pdispVal, 19, DISPATCH_METHOD, {}, &cameraObject), S_OK);
  EXPECT_EQ(road::CallLong(cameraObject.pdispVal, 2), cameras);
  for (LONG camera = 0; camera < cameras; ++camera) {
    // Member 1 chooses the camera, and the members read after it take a mode at most. Their
    // answers depend on this choice, so the call has to come first in each round of the loop.
    EXPECT_EQ(road::CallLong(cameraObject.pdispVal, 1, {CComVariant(camera)}), -1) << camera;
    LONG modes = -1;
    ASSERT_EQ(info->GetCameraNumberModes(camera, &modes), S_OK);
    EXPECT_EQ(road::CallLong(cameraObject.pdispVal, 3), modes);
    for (LONG mode = 0; mode < modes; ++mode) {
      LONG binning = 0, sampling = 0, width = 0, height = 0;
      BOOL rgb = FALSE;
      info->GetCameraModeBinning(camera, mode, &binning);
      info->GetCameraModeSuperSampling(camera, mode, &sampling);
      info->GetCameraModeFrameWidth(camera, mode, &width);
      info->GetCameraModeFrameHeight(camera, mode, &height);
      info->GetCameraModeRGB(camera, mode, &rgb);
      EXPECT_EQ(road::CallLong(cameraObject.pdispVal, 4, {CComVariant(mode)}), binning);
      EXPECT_EQ(road::CallLong(cameraObject.pdispVal, 5, {CComVariant(mode)}), sampling);
      EXPECT_EQ(road::CallLong(cameraObject.pdispVal, 7, {CComVariant(mode)}), width);
      EXPECT_EQ(road::CallLong(cameraObject.pdispVal, 8, {CComVariant(mode)}), height);
      EXPECT_EQ(road::CallLong(cameraObject.pdispVal, 6, {CComVariant(mode)}), rgb ? -1 : 0);
    }
  }

  // Logged out, the hardware server's objects are gone: a root made before and one made after
  // hand out no device object of the hardware server.
  Pump();
  ASSERT_TRUE(Yes(kLogout));
  CComVariant after = Member(kHardware);
  ASSERT_EQ(after.vt, VT_DISPATCH);
  for (IDispatch* root : {hardware.pdispVal, after.pdispVal})
    for (const auto& c : cases) {
      if (c.member == 5 || c.member == 19) continue;  // bound through the data server's document
      SCOPED_TRACE(c.member);
      CComVariant object;
      // An object that outlived its instrument must not hand out devices. The hardware object made
      // before the log-out is asked as well as the new one, which shows that the members look up
      // the server when they are called and do not rely on what was there at their creation.
      EXPECT_EQ(Call(root, c.member, DISPATCH_METHOD, {}, &object), S_FALSE);
      EXPECT_TRUE(object.vt == VT_EMPTY || (object.vt == VT_DISPATCH && !object.pdispVal));
    }
}

TEST_F(RootObject, TheScanControlAnswersWhatTheScanControllerSays) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  clock.reset();
  CComVariant hardware = Member(kHardware);
  ASSERT_EQ(hardware.vt, VT_DISPATCH);
  CComVariant object;
  ASSERT_EQ(Call(hardware.pdispVal, 5, DISPATCH_METHOD, {}, &object), S_OK);
  ASSERT_EQ(object.vt, VT_DISPATCH);
  IDispatch* scan = object.pdispVal;
  CComPtr<IDispatch> rastrion = road::CallObject(session, road::darvo::kRastrion);
  ASSERT_TRUE(rastrion);
  auto number = [&](IDispatch* on, DISPID id, std::vector<CComVariant> args) {
    CComVariant value;
    EXPECT_EQ(Call(on, id, DISPATCH_METHOD, args, &value), S_OK) << id;
    // The members answer in different number types, some as integers and some as doubles. All are
    // brought to a double so that the host's and the controller's answer can be compared whatever
    // type each of them uses.
    value.ChangeType(VT_R8);
    return value.dblVal;
  };
  // Each member against the controller's own answer (the compatibility ids).
  const struct {
    const char* what;
    DISPID member;
    std::vector<CComVariant> args;
    DISPID direct;
    std::vector<CComVariant> directArgs;
  } cases[] = {
      {"frame time", 6, {}, 46, {}},
      {"largest height", 7, {CComVariant(LONG(0))}, 40, {}},
      {"zoom 1 height", 7, {CComVariant(LONG(1))}, 38, {}},
      {"largest width", 8, {CComVariant(LONG(0))}, 41, {}},
      {"zoom 1 width", 8, {CComVariant(LONG(3))}, 39, {}},
      {"pixel time", 4, {CComVariant(LONG(0)), CComVariant(LONG(5))}, 42, {CComVariant(LONG(0)), CComVariant(LONG(5))}},
      {"scan state", 16, {}, 71, {}},
  };
  // The expected values come from the controller during the test, so they follow the simulated
  // instrument. Since two zeros would also be equal, the checks after the loop ask for a frame
  // time, a height and a pixel time that are not zero.
  for (const auto& c : cases)
    EXPECT_EQ(number(scan, c.member, c.args), number(rastrion, c.direct, c.directArgs)) << c.what;
  EXPECT_GT(number(scan, 6, {}), 0.0);
  EXPECT_NE(number(scan, 7, {CComVariant(LONG(0))}), 0.0);
  const double pixelTime = number(scan, 4, {CComVariant(LONG(0)), CComVariant(LONG(5))});
  EXPECT_GT(pixelTime, 0.0);
  // Goes the way back: the pixel time found for the speed 5 is given in, and the speed for it must
  // be the one the controller names. The result is compared with the controller and not with 5, as
  // several speeds could share one time.
  EXPECT_EQ(number(scan, 5, {CComVariant(LONG(0)), CComVariant(pixelTime)}),
            number(rastrion, 43, {CComVariant(LONG(0)), CComVariant(pixelTime)}))
      << "the speed for that time";
  EXPECT_EQ(number(scan, 4, {CComVariant(LONG(1)), CComVariant(LONG(5))}), 0.0) << "track 1 of one: not asked";

  // The phase shift in degrees, radians at the controller.
  CComPtr<IYrelScanCalibration> calibration;
  CComPtr<IYrelRastrion> controller;
  ASSERT_EQ(rastrion->QueryInterface(IID_IYrelRastrion, reinterpret_cast<void**>(&controller)), S_OK);
  CComPtr<IDispatch> calibrationObject;
  ASSERT_EQ(controller->get_ScanCalibration(&calibrationObject), S_OK);
  ASSERT_TRUE(calibrationObject);
  ASSERT_EQ(calibrationObject->QueryInterface(IID_IYrelScanCalibration, reinterpret_cast<void**>(&calibration)), S_OK);
  ASSERT_EQ(Call(scan, 17, DISPATCH_PROPERTYPUT, {CComVariant(0.5)}, nullptr), S_OK);
  // The value is read back from the controller before it is compared, because the controller may
  // store a value near the 0.5 degrees that were written. The narrow limit of 1e-12 therefore
  // tests the conversion alone.
  double radians = 0;
  calibration->get_BiDirectionalShiftCorrectionX(&radians);
  CComVariant degrees;
  ASSERT_EQ(Call(scan, 17, DISPATCH_PROPERTYGET, {}, &degrees), S_OK);
  EXPECT_NEAR(degrees.dblVal, radians * 180.0 / M_PI, 1e-12);
  ASSERT_EQ(calibration->put_BiDirectionalShiftCorrectionY(M_PI / 4 / 100), S_OK);
  double stored = 0;
  calibration->get_BiDirectionalShiftCorrectionY(&stored);
  CComVariant y;
  ASSERT_EQ(Call(scan, 18, DISPATCH_PROPERTYGET, {}, &y), S_OK);
  EXPECT_NEAR(y.dblVal, stored * 180.0 / M_PI, 1e-12);
  // The value put in is a hundredth of 45 degrees in radians, so about 0.45 is expected. The wide
  // limit allows for the controller's own step, while the check above with the value it really
  // stored stays narrow.
  EXPECT_NEAR(y.dblVal, 45.0 / 100, 1e-3) << "the controller keeps its own step";

  // Points per line of a point scan, the pinholes, triggers, the error queue, a read-back.
  CComPtr<IYrelScanHardwareInfo> info;
  ASSERT_EQ(rastrion->QueryInterface(IID_IYrelScanHardwareInfo, reinterpret_cast<void**>(&info)), S_OK);
  LONG pixels = 0;
  ASSERT_EQ(info->GetPixelsXForPointScan(&pixels), S_OK);
  EXPECT_EQ(number(scan, 19, {}), pixels);
  // Starts with a number that is neither VARIANT_TRUE nor VARIANT_FALSE. Only its truth is
  // compared with the controller's answer further down, as the two may write true in different
  // ways.
  VARIANT_BOOL adjusted = 7;
  CComVariant text;
  ASSERT_EQ(Call(scan, 11, DISPATCH_METHOD, {RefBool(&adjusted)}, &text), S_OK);
  ASSERT_EQ(text.vt, VT_BSTR);
  SHORT direct = 0;
  CComBSTR directText;
  CComVariant ignored;
  ASSERT_EQ(Call(rastrion, 69, DISPATCH_METHOD, {RefVariant(VT_BSTR, &directText.m_str), RefBool(&direct)}, &ignored),
            S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(text.bstrVal), yrel::com::BstrToUtf8(directText));
  EXPECT_EQ(adjusted != 0, direct != 0);
  EXPECT_EQ(Call(scan, 14, DISPATCH_METHOD, {CComVariant(LONG(0))}, nullptr), S_OK);
  EXPECT_EQ(Call(scan, 15, DISPATCH_METHOD, {CComVariant(SHORT(1)), CComVariant(LONG(0))}, nullptr), S_OK);
  LONG error = 5, any = 5;
  // Reading the messages also empties the queue, which is why the text is kept in a variable and
  // the second call must find nothing. The two out-values start at 5, so a zero in them was really
  // written.
  const std::string queued = kqv->GetHardware().Scancontrol().GetErrorMessages(&error, &any).str();
  EXPECT_EQ(any, queued.empty() ? 0 : 1) << queued;
  EXPECT_TRUE(error == 0 || any == 1) << "an error is also a message";
  LONG none = 0, anyAgain = 5;
  EXPECT_EQ(kqv->GetHardware().Scancontrol().GetErrorMessages(&none, &anyAgain).str(), "") << "drained";
  EXPECT_EQ(anyAgain, 0);
  EXPECT_EQ(number(scan, 3, {}), 0.0) << "no scan runs";
  CKetraScancontrol& wrapper = kqv->GetHardware().Scancontrol();
  // The read-back grab is a scan as far as the controller is concerned, so the test ends it with
  // StopScan. It comes last because the scan-state checks above need an idle controller.
  ASSERT_NE(wrapper.StartReadBack(1, 0), 0) << "the read-back grab starts";
  LONG positions = -1;
  VARIANT vector = wrapper.GetReadBackVector(&positions);
  EXPECT_GT(positions, 0);
  EXPECT_TRUE(vector.vt & VT_ARRAY);
  if (vector.vt & VT_ARRAY) {
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(vector.parray, 1, &lower);
    SafeArrayGetUBound(vector.parray, 1, &upper);
    // The vector holds its positions as pairs in a single row. Three positions would give the
    // bounds 0 and 5, and 5 - 0 + 1 makes 6 values, twice the count. The bounds are asked for,
    // since a safe array need not begin at zero.
    EXPECT_EQ(upper - lower + 1, 2 * positions) << "an X and a Y for each position";
  }
  // The wrapper returns a bare VARIANT and not a CComVariant, so the array in it belongs to the
  // caller and is not freed by itself.
  VariantClear(&vector);
  EXPECT_TRUE(wrapper.StopScan());
}

TEST_F(RootObject, TheFcsBridgeHandsTheDocumentTheRootForwardsEventsOpensPagesAndLetsGo) {
  DWORD fcsClass = 0;
  // The class has to be registered before the initialisation, because that is when the bridge
  // looks for the document. It is revoked as the very last step, after the test has dropped its
  // own reference.
  ASSERT_EQ(FakeFluxpanelDocument::RegisterDocumentClass(&fcsClass), S_OK);
  ASSERT_TRUE(Yes(kInitialize, {CComVariant("")}));
  FakeFluxpanelDocument* document = FakeFluxpanelDocument::Last();
  ASSERT_NE(document, nullptr) << "an FCS system connects the bridge";
  // A reference for the test itself. The bridge lets go of the document at the shutdown, and the
  // checks after that still read its log and its pointers.
  document->AddRef();
  EXPECT_EQ(document->Calls(), (std::vector<std::string>{"SetKqvObject(root)", "SetEventHandler(handler)"}));
  CComPtr<IUnknown> rootSeen, rootHeld;
  document->Root()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&rootSeen));
  kqv7->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&rootHeld));
  EXPECT_EQ(rootSeen.p, rootHeld.p);
  EXPECT_NE(document->Darvo(), nullptr) << "it took the data server's document from the root";
  // The second request answers TRUE because the connection exists. The log is compared before this
  // line and emptied after it, and the unchanged Last() shows that no other document was made.
  EXPECT_TRUE(kqv->GetFcs().Connect(kqv)) << "a second request";
  EXPECT_EQ(FakeFluxpanelDocument::Last(), document) << "no second document";
  document->ClearCalls();

  CComVariant fcs;
  ASSERT_EQ(Call(entry, 4, DISPATCH_PROPERTYGET, {}, &fcs), S_OK);
  ASSERT_EQ(fcs.vt, VT_DISPATCH);
  const struct {
    DISPID member;
    const char* call;
  } pages[] = {{1, "MethodAdministration"}, {2, "Measure"},   {3, "MethodDevelopment"}, {4, "Evaluate"},
               {5, "Laser"},                {6, "Pinhole"},   {7, "Adjust"},            {8, "Micro"},
               {9, "BeamPath"},             {10, "SampleCarrier"}, {11, "Options"},     {13, "HardwareSettings"}};
  for (const auto& p : pages) {
    CComVariant answer;
    ASSERT_EQ(Call(fcs.pdispVal, p.member, DISPATCH_METHOD, {}, &answer), S_OK) << p.call;
    EXPECT_EQ(answer.vt, VT_BOOL);
    EXPECT_EQ(answer.boolVal, VARIANT_TRUE) << p.call;
    // Each page member of the bridge is one call on the document, and the last entry of the log
    // names it. Id 12 is missing from the table because it answers a text and not a Boolean; it is
    // tested on its own below.
    EXPECT_EQ(document->Calls().back(), p.call);
  }
  CComVariant version;
  ASSERT_EQ(Call(fcs.pdispVal, 12, DISPATCH_METHOD, {}, &version), S_OK);
  EXPECT_EQ(document->Calls().back(), "GetVersion");
  CComPtr<IFcs> bridge;
  ASSERT_EQ(fcs.pdispVal->QueryInterface(IID_IFcs, reinterpret_cast<void**>(&bridge)), S_OK);
  EXPECT_EQ(bridge->GetVersion(nullptr), kNullOutPointer);

  // The host's events reach the document after the member returned; a
  // document that fails an event does not stop the others hearing it.
  document->ClearCalls();
  document->failEvents = true;
  // No scan runs in this test, and StopScan raises its stop event all the same. That makes it a
  // simple way to send one event through the host without booting the instrument.
  ASSERT_EQ(Call(kqv7, kStopScan, DISPATCH_METHOD, {}, nullptr), S_OK);
  Pump();
  EXPECT_EQ(ScanControlEvents(), std::vector<std::string>{kScanStop});
  document->failEvents = false;
  Call(kqv7, kStopScan, DISPATCH_METHOD, {}, nullptr);
  // Looks at the log before any message has been handled. The document must not be called from
  // inside the member, or it could call back into the root while that is still at work.
  for (const std::string& call : document->Calls())
    EXPECT_EQ(call.find("ScanControl"), std::string::npos) << "posted, not sent";
  Pump();
  std::vector<std::string> forwarded;
  for (const std::string& call : document->Calls())
    if (call.find("ScanControl") != std::string::npos) forwarded.push_back(call);
  EXPECT_EQ(forwarded, std::vector<std::string>{"ThrowPropertyEvent(33,ScanControl,1201,0)"});

  // The shutdown: the document lets go of the handler and the root.
  document->ClearCalls();
  EXPECT_TRUE(Yes(kUnInitialize));
  // The order matters: the document gives up the handler first, so no event can reach it any more,
  // and loses the root afterwards.
  EXPECT_EQ(document->Calls(), (std::vector<std::string>{"ReleaseEventHandler", "SetKqvObject(null)"}));
  EXPECT_EQ(document->Root(), nullptr);
  EXPECT_EQ(document->Handler(), nullptr);
  document->ClearCalls();
  CComVariant closed;
  // The client still holds the bridge's automation object from before the shutdown. It keeps
  // working and answers S_OK with FALSE; an error would come only once the host itself has gone,
  // as a later test shows.
  ASSERT_EQ(Call(fcs.pdispVal, 1, DISPATCH_METHOD, {}, &closed), S_OK);
  EXPECT_EQ(closed.boolVal, VARIANT_FALSE) << "disconnected: FALSE without a call";
  EXPECT_TRUE(document->Calls().empty());
  document->Release();
  FakeFluxpanelDocument::RevokeDocumentClass(fcsClass);
}

TEST_F(RootObject, TheBridgeTakesARunningMethodDevelopmentDocumentFirst) {
  DWORD fcsClass = 0, running = 0;
  ASSERT_EQ(FakeFluxpanelDocument::RegisterDocumentClass(&fcsClass), S_OK);
  FakeFluxpanelDocument* document = nullptr;
  // Places a document in the table of running objects before the host starts. The bridge has to
  // find and use this one although the class is registered too and a new document could be made.
  ASSERT_EQ(FakeFluxpanelDocument::RegisterRunning(&document, &running), S_OK);
  ASSERT_TRUE(Yes(kInitialize, {CComVariant("")}));
  EXPECT_EQ(FakeFluxpanelDocument::Last(), document) << "no new document was made";
  EXPECT_EQ(document->Calls(), (std::vector<std::string>{"SetKqvObject(root)", "SetEventHandler(handler)"}));
  CComVariant fcs;
  ASSERT_EQ(Call(entry, 4, DISPATCH_PROPERTYGET, {}, &fcs), S_OK);
  CComPtr<ISupportErrorInfo> errors;
  ASSERT_EQ(fcs.pdispVal->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errors)), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IFcs), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IKqv), S_FALSE);
  EXPECT_TRUE(Yes(kUnInitialize));
  // Taken out of the running objects only after the bridge has let go of it. The entry is removed
  // before the test's own reference, and the class goes last.
  RevokeActiveObject(running, nullptr);
  document->Release();
  FakeFluxpanelDocument::RevokeDocumentClass(fcsClass);
}

TEST_F(RootObject, WithoutTheMethodDevelopmentDocumentTheBridgeAnswersFalseAndAnEmptyVersion) {
  ASSERT_TRUE(Yes(kInitialize, {CComVariant("")}));
  EXPECT_FALSE(kqv->GetFcs().IsConnected());
  CComVariant fcs;
  ASSERT_EQ(Call(entry, 4, DISPATCH_PROPERTYGET, {}, &fcs), S_OK);
  for (DISPID page = 1; page <= 13; ++page) {
    CComVariant answer;
    ASSERT_EQ(Call(fcs.pdispVal, page, DISPATCH_METHOD, {}, &answer), S_OK) << page;
    // The version is the only one of the thirteen members with a text as its answer. Without a
    // document it is an empty string of type VT_BSTR, not an empty variant, so a macro can assign
    // it to a string variable.
    if (page == 12) {
      ASSERT_EQ(answer.vt, VT_BSTR);
      EXPECT_EQ(yrel::com::BstrToUtf8(answer.bstrVal), "");
    } else {
      EXPECT_EQ(answer.boolVal, VARIANT_FALSE) << page;
    }
  }
  // Once the host has gone the bridge's face answers E_UNEXPECTED.
  CComPtr<IFcs> bridge;
  ASSERT_EQ(fcs.pdispVal->QueryInterface(IID_IFcs, reinterpret_cast<void**>(&bridge)), S_OK);
  // Only the typed bridge pointer is kept over the end of the host. The remaining lines take the
  // host down in the same order as the log-in test does, including the cookie set to zero for
  // TearDown.
  fcs.Clear();
  kqv = nullptr;
  AtlUnadvise(entry, IID__IKqvApplicationEvents, cookie);
  cookie = 0;
  entry.Release();
  app->ExitInstance();
  app.reset();
  VARIANT_BOOL opened = VARIANT_TRUE;
  // This is a different answer from that of a bridge whose document is missing, which gives S_OK
  // and FALSE. A client can tell from it that the host is gone and not merely the method
  // development.
  EXPECT_EQ(bridge->Measure(&opened), E_UNEXPECTED);
  BSTR version = nullptr;
  EXPECT_EQ(bridge->GetVersion(&version), E_UNEXPECTED);
}

}  // namespace

namespace {

// The boot window is one window: a second showing raises the open one with
// the mode it was made with, and closing it lets the next showing make a new one.
TEST_F(RootObject, TheBootWindowIsMadeOnceAndKeepsItsModeUntilItIsClosed) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  Pump();
  CTools& tools = kqv->GetTools();
  ASSERT_EQ(tools.GetInitDialog(), nullptr) << "the login's boot window is gone";
  // Reads the title from the window itself, as that is where the boot mode becomes visible.
  // Without a window the text stays empty, so a comparison fails instead of reading from a null
  // pointer.
  auto title = [&] {
    char text[64] = {};
    if (tools.GetInitDialog()) GetWindowTextA(tools.GetInitDialog()->m_hWnd, text, sizeof text);
    return std::string(text);
  };
  // As with the stage window, the answer is the visibility before the call. The second argument
  // chooses the title when the window is made: 1 gives the off-line title and 0 the one for the
  // hardware.
  EXPECT_EQ(tools.ShowInitDialog(TRUE, 1), FALSE) << "this showing made it visible";
  CInitDialog* first = tools.GetInitDialog();
  ASSERT_TRUE(first);
  EXPECT_TRUE(IsWindowVisible(first->m_hWnd));
  EXPECT_EQ(title(), "OFF LINE Initialization");
  EXPECT_EQ(tools.ShowInitDialog(TRUE, 0), TRUE) << "it was visible already";
  EXPECT_EQ(tools.GetInitDialog(), first);
  EXPECT_EQ(title(), "OFF LINE Initialization") << "the second mode is ignored";
  // Hiding the window this way also destroys it, as the null pointer on the next line shows. That
  // is what lets the following call bring up the other title; the mode given together with FALSE
  // has no influence on it.
  EXPECT_EQ(tools.ShowInitDialog(FALSE, 0), TRUE);
  EXPECT_EQ(tools.GetInitDialog(), nullptr);
  EXPECT_EQ(tools.ShowInitDialog(TRUE, 0), FALSE);
  EXPECT_EQ(title(), "Hardware Initialization");
  tools.HideInitDialog();
  EXPECT_EQ(tools.GetInitDialog(), nullptr);
}

}  // namespace
