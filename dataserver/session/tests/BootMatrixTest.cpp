// The boot calls a session makes for each boot mode the hardware server
// reports, against the hardware server double and the scan controller double.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/tests/FakeHardwareSession.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/com/ClassObjects.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "scan/testing/FakeYrelRastrion.h"

namespace {

using yrel::scan::testing::FakeYrelRastrion;

// Matches by prefix, so `bBootAllNew(2)` and `bBootAllWithDatabase(...)` are kept along with
// `bBootAll(n)`, in the order they were made. Other calls, such as the reading of `lBootMode`,
// drop out, so the expected lists hold boots alone.
std::vector<std::string> BootCalls(const std::vector<std::string>& calls) {
  std::vector<std::string> boots;
  for (const std::string& call : calls)
    if (call.rfind("bBootAll", 0) == 0) boots.push_back(call);
  return boots;
}

using BootMatrixTest = FakeHardwareSessionTest;

// In the kBootAndFinish rows a dummy boot wants mode 2 and a real one mode 1. A server already in
// the wanted mode gets no call, one at 0 gets the wanted boot, and one in another mode is taken to
// 0 first: dummy with server mode 3 gives `bBootAll(0)`, then `bBootAll(2)`. The kBootStart rows
// use other calls, chosen by whether a database is named.
TEST_F(BootMatrixTest, EachBootModeGetsItsBootCalls) {
  struct Case {
    BOOL dummy;
    CDarvoSessionRoot::BootStep step;
    LONG serverMode;
    const char* database;
    std::vector<std::string> boots;
    LONG modeAfter;
  } cases[] = {
      {TRUE, CDarvoSessionRoot::kBootAndFinish, 2, "", {}, 2},
      {TRUE, CDarvoSessionRoot::kBootAndFinish, 1, "", {"bBootAll(0)", "bBootAll(2)"}, 2},
      {TRUE, CDarvoSessionRoot::kBootAndFinish, 0, "", {"bBootAll(2)"}, 2},
      {TRUE, CDarvoSessionRoot::kBootAndFinish, 3, "", {"bBootAll(0)", "bBootAll(2)"}, 2},
      {FALSE, CDarvoSessionRoot::kBootAndFinish, 0, "", {"bBootAll(1)"}, 1},
      {FALSE, CDarvoSessionRoot::kBootAndFinish, 2, "", {"bBootAll(0)", "bBootAll(1)"}, 1},
      {FALSE, CDarvoSessionRoot::kBootAndFinish, 1, "", {}, 1},
      {TRUE, CDarvoSessionRoot::kBootStart, 0, "", {"bBootAllNew(2)"}, 2},
      {TRUE, CDarvoSessionRoot::kBootStart, 0, "C:\\db.mdb", {"bBootAllWithDatabase(2,C:\\db.mdb)"}, 2},
  };
  for (const Case& c : cases) {
    server.bootMode = c.serverMode;
    // The rows share one server double, so the log must be emptied here; otherwise the calls of
    // the previous row's boot and release would count for this row.
    server.ClearCalls();
    EXPECT_TRUE(root->ConnectAndBoot(c.dummy, c.step, c.database)) << c.serverMode;
    EXPECT_EQ(BootCalls(server.CallsNow()), c.boots) << "dummy " << c.dummy << ", server mode " << c.serverMode;
    EXPECT_EQ(server.bootMode, c.modeAfter);
    // After kBootStart the server already reports mode 2, yet the session does not count as ready;
    // only the boot that also finishes makes it so.
    EXPECT_EQ(root->IsScanHardwareReady(), c.step != CDarvoSessionRoot::kBootStart);
    // Each row has to leave the session disconnected, as the next one connects again from a server
    // mode of its own.
    root->ReleaseHardware();
    EXPECT_EQ(server.bootMode, 0) << "releasing deletes the hardware objects";
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(BootMatrixTest, TheSignalProcessorIsRebootedThroughTheScanControllerOnlyWhenConnected) {
  SHORT ok = -1;
  darvo->Reboot(&ok);
  EXPECT_EQ(ok, 0) << "no session recording, no scan controller";
  ASSERT_TRUE(root->ConnectAndBoot(TRUE, CDarvoSessionRoot::kBootAndFinish, ""));
  FakeYrelRastrion* rastrion = FakeYrelRastrion::Last();
  ASSERT_NE(rastrion, nullptr);
  // Connecting may already have left calls in the log; emptied here, the count of one below
  // belongs to the second Reboot alone.
  rastrion->old.calls.clear();
  darvo->Reboot(&ok);
  EXPECT_EQ(ok, -1);
  EXPECT_EQ(std::count(rastrion->old.calls.begin(), rastrion->old.calls.end(), "RebootDsp"), 1);
  root->ReleaseHardware();
}

// The outcome travels in `ok`, while the method itself returns S_OK. Starting `ok` at -1 shows
// that the 0 was really written. The list must hold the attempted boot and nothing after it: a
// `bBootAll(0)` behind it would mean the failure path tried to delete hardware that never came up.
TEST_F(BootMatrixTest, AFailedBootAnswersFalseWithoutAMessage) {
  server.bootSucceeds = false;
  SHORT ok = -1;
  ASSERT_EQ(darvo->BootHardware(-1, &ok), S_OK);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  EXPECT_EQ(BootCalls(server.CallsNow()), std::vector<std::string>{"bBootAll(2)"}) << "nothing left to delete";
}

TEST_F(BootMatrixTest, AConnectThatFailsReadingTheBootModeDeletesNothing) {
  server.bootMode = 2;  // booted by another client
  // The named call fails before the session knows the server's mode. Mode 2 is what this dummy
  // boot wants, so even a successful reading would lead to no boot call; what the checks below
  // hold fast is that the failure path does not send `bBootAll(0)` and take the hardware from the
  // other client.
  server.failing.insert("lBootMode");
  SHORT ok = -1;
  ASSERT_EQ(darvo->BootHardware(-1, &ok), S_OK);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(BootCalls(server.CallsNow()).empty());
  EXPECT_EQ(server.bootMode, 2);
}

TEST_F(BootMatrixTest, TheHardwareServersEventsReachTheClient) {
  ASSERT_TRUE(root->ConnectAndBoot(TRUE, CDarvoSessionRoot::kBootAndFinish, ""));
  struct Recorder : IDispatch {
    // Answers every interface id with itself and adds no reference. That works only because the
    // recorder lives on the test's stack and its counts are constants, so no Release can delete
    // it.
    STDMETHODIMP QueryInterface(REFIID, void** out) override {
      *out = this;
      return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
      std::lock_guard<std::mutex> guard(lock);
      // COM passes arguments last to first, so the first one sits at index cArgs - 1. For
      // `FireEvent(21, 0)` this records 21, not 0.
      events.emplace_back(id, p->rgvarg[p->cArgs - 1].lVal);
      return S_OK;
    }
    std::mutex lock;
    std::vector<std::pair<DISPID, LONG>> events;
  } recorder;
  SHORT ok = 0;
  darvo->SetEventHandler(&recorder, &ok);
  // The events are fired from a second thread, as a server outside the session's thread would do.
  // The join does not dispatch messages, so firing must not wait for this thread; the loop after
  // it then delivers what was queued, and both events are in the queue by then.
  std::thread([&] {
    server.FireEvent(21, 0);
    server.FirePropertyEvent(12, u"Dsp1", 0);
  }).join();
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  ASSERT_EQ(recorder.events.size(), 2u);
  // The client sees DISPID 1 for a plain event and 2 for a property event, each with the server's
  // event number as first argument, in the order fired.
  EXPECT_EQ(recorder.events[0], std::make_pair(DISPID(1), LONG(21)));
  EXPECT_EQ(recorder.events[1], std::make_pair(DISPID(2), LONG(12)));
  // The session must drop the handler before the recorder goes out of scope, as the constant
  // reference count cannot keep it alive.
  darvo->ReleaseEventHandler();
  root->ReleaseHardware();
}

}  // namespace

namespace {

TEST_F(BootMatrixTest, AFailingHardwareCallOfTheRecordingEndsTheBootWithFalseNotAnException) {
  // Unlike a refused boot, which stays silent, a failing call while the recording is set up shows
  // one message. The client still gets S_OK with `ok` at 0, and the server is taken back to mode
  // 0.
  server.failing.insert("GetImageAxisState");
  SHORT ok = -1;
  EXPECT_EQ(darvo->BootHardware(-1, &ok), S_OK);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u) << "the failure is reported once";
  EXPECT_FALSE(root->IsScanHardwareReady());
  EXPECT_EQ(server.bootMode, 0) << "the hardware was released";
}

}  // namespace

#include "fcs/display/testing/FakeCorvisto.h"

namespace {

using yrel::fcs::testing::FakeCorvisto;

TEST_F(BootMatrixTest, WithFcsHardwareTheFcsDisplayServerJoinsTheSession) {
  server.isFcs = -1;
  DWORD corvistoCookie = 0;
  // Without the FCS display server the boot fails with its message.
  SHORT ok = -1;
  ASSERT_EQ(darvo->BootHardware(-1, &ok), S_OK);
  EXPECT_EQ(ok, 0);
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "User interface program unable to connect to Cirvexon display module. ");

  ASSERT_EQ(FakeCorvisto::RegisterFactory(&corvistoCookie), S_OK);
  // However the test ends, the tests after it find no display server.
  struct Revoke {
    DWORD& cookie;
    ~Revoke() { FakeCorvisto::RevokeFactory(cookie); }
  } revoke{corvistoCookie};
  // Events are accepted and ignored; the test needs only the object's address, to compare it with
  // the handler that reaches the display server.
  struct Sink : IDispatch {
    STDMETHODIMP QueryInterface(REFIID, void** out) override {
      *out = this;
      return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return S_OK; }
  } handler;
  // Set before the boot, so that the display server can receive the handler while it joins.
  darvo->SetEventHandler(&handler, &ok);
  // A stand whose image is mirrored in Y.
  server.exchangeXY = FALSE, server.mirrorX = FALSE, server.mirrorY = TRUE;
  ASSERT_EQ(darvo->BootHardware(-1, &ok), S_OK);
  ASSERT_EQ(ok, -1);
  long axes[3] = {-1, -1, -1};
  ASSERT_NE(root->GetFcsMarkers(), nullptr) << "the positions list is there once the hardware runs";
  root->GetFcsMarkers()->GetImageAxisState(&axes[0], &axes[1], &axes[2]);
  EXPECT_EQ(std::vector<long>(axes, axes + 3), (std::vector<long>{0, 0, 1})) << "exchange, mirror X, mirror Y";
  FakeCorvisto* corvisto = FakeCorvisto::Last();
  ASSERT_NE(corvisto, nullptr);
  EXPECT_EQ(corvisto->controlProgram, server.Document());
  EXPECT_EQ(corvisto->eventHandler, &handler) << "the client's handler is handed on";
  // The call log is not cleared between the two boots, so the one call covers the failed attempt
  // as well.
  EXPECT_EQ(server.CountCalls("pFcsController"), 1);
  SHORT answer = 0;
  darvo->IsFcsKqv(&answer);
  EXPECT_EQ(answer, -1);
  // `answer` is -1 from the call before, so the 0 can only come from the display server. The two
  // closes below likewise try both answers, 0 and then -1, to show that neither is made up by the
  // session.
  corvisto->stopAnswer = 0;
  darvo->FcsStopMeasureAndWait(&answer);
  EXPECT_EQ(answer, 0) << "the display server's answer";
  // Closing the image windows asks the FCS display server first.
  corvisto->closeAnswer = 0;
  darvo->CloseAllImageWindows(-1, &answer);
  EXPECT_EQ(answer, 0);
  corvisto->closeAnswer = -1;
  darvo->CloseAllImageWindows(-1, &answer);
  EXPECT_EQ(answer, -1);
  darvo->ReleaseEventHandler();
  EXPECT_EQ(corvisto->eventHandler, nullptr);
  root->ReleaseHardware();
  EXPECT_EQ(corvisto->controlProgram, nullptr) << "released hardware: the display server keeps no control program";
  const auto log = corvisto->Calls();
  EXPECT_NE(std::find(log.begin(), log.end(), "CloseAllImageWindows(ask)"), log.end());
}

}  // namespace

#include "fcs/display/testing/FcsControllerStandIn.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/testing/ServerLibraries.h"

namespace {

// The same road with the FCS display server itself, registered in the
// test's program folder and created by the session through COM.
TEST_F(BootMatrixTest, WithFcsHardwareTheRealFcsDisplayServerJoinsTheSessionAndLetsGoWithIt) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORVISTO_SERVER_PATH), S_OK);
  // Left registered, it would join the sessions of the tests after this one
  // that boot without a display server.
  struct Unregister {
    ~Unregister() { yrel::com::testing::UnregisterServerLibrary(CORVISTO_SERVER_PATH); }
  } unregister;
  // The test owns this reference and gives it up last: first the session lets the hardware go,
  // then the server double forgets the pointer, then Release.
  auto* standIn = new yrel::fcs::testing::FcsControllerStandIn;
  server.fcsController = standIn;
  server.isFcs = -1;
  // Other sinks may be advised on the server too, so the test compares counts instead of expecting
  // fixed ones: more after the boot than before it, and fewer after the release than while bound.
  const size_t sinksBefore = server.AdvisedSinks();
  SHORT ok = 0;
  ASSERT_EQ(darvo->BootHardware(-1, &ok), S_OK);
  ASSERT_EQ(ok, -1);
  EXPECT_TRUE(yrel::com::IsServerLibraryLoaded(CORVISTO_SERVER_PATH));
  EXPECT_GT(server.AdvisedSinks(), sinksBefore) << "the display server bound itself and advised its sink";
  EXPECT_GT(server.CountCalls("bIsKQV"), 0);
  SHORT answer = 0;
  darvo->FcsStopMeasureAndWait(&answer);
  EXPECT_EQ(answer, -1) << "nothing runs: the display server's answer";
  darvo->CloseAllImageWindows(-1, &answer);
  EXPECT_EQ(answer, -1);
  const size_t sinksBound = server.AdvisedSinks();
  root->ReleaseHardware();
  EXPECT_LT(server.AdvisedSinks(), sinksBound) << "released hardware: the display server let its sink go";
  server.fcsController = nullptr;
  standIn->Release();
}

}  // namespace
