// A session boots the simulated instrument through the hardware server
// ("Ketra.Document", loaded by the COM runtime) with the scan controller
// double, and forwards the scan controller's events to its client.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "dataserver/camera/PhotometricsCamera.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/CComDispatchDriver.h"
#include "platform/base/Module.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "scan/testing/FakeYrelRastrion.h"

namespace {

using yrel::scan::testing::FakeYrelRastrion;

// The object lives on the test's stack and its reference counts are constants, so no Release ever
// deletes it. The session must therefore let it go before the test returns, which is why the boot
// test ends with ReleaseEventHandler.
class Handler : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** out) override {
    *out = this;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // IDispatch passes arguments last to first, so rgvarg[cArgs - 1] is the event's first argument.
  // FirePropertyEvent(8, u"Rastrion", 0) is therefore kept as 8. An event must carry at least one
  // argument, and the first must be a LONG.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    std::lock_guard<std::mutex> guard(lock);
    events.emplace_back(id, p->rgvarg[p->cArgs - 1].lVal);
    return S_OK;
  }
  // The test fires its events from a second thread, so the list is appended to under this lock.
  std::mutex lock;
  std::vector<std::pair<DISPID, LONG>> events;
};

// Reads the hardware server's boot mode through dispatch id 5. The tests expect 2 after a boot and
// 0 once the hardware has been shut down.
LONG BootModeOf(IDispatch* ketra) {
  CComDispatchDriver driver(ketra);
  CComVariant mode;
  EXPECT_EQ(driver.InvokeN(5, {}, &mode), S_OK);
  return mode.lVal;
}

class HardwareBootTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
  }
  void SetUp() override {
    // CoInitialize answers S_FALSE on a thread that is already initialised, so asking for S_OK
    // also checks that the test before balanced its call with CoUninitialize.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Taking the recorded calls here drops those left by earlier tests, so that Shown() reports
    // this test's messages alone.
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    yrel::instrument::SimulatedBoard::Instance().Reset();
    // Both doubles must be registered before a session boots, since the boot looks for them. The
    // cookies are kept so that TearDown can revoke them.
    ASSERT_EQ(FakeYrelRastrion::RegisterFactory(&cookie), S_OK);
    // The default instrument has an FCS unit: the data server asks for its display server.
    ASSERT_EQ(yrel::fcs::testing::FakeCorvisto::RegisterFactory(&corvistoCookie), S_OK);
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    darvo = NewSession();
    root = static_cast<CDarvoSessionRoot*>(darvo);
  }
  void TearDown() override {
    if (darvo) darvo->Release();
    // A cookie of 0 means there is nothing to revoke: a test that takes the scan controller away
    // itself sets it to 0.
    if (cookie) FakeYrelRastrion::RevokeFactory(cookie);
    if (corvistoCookie) yrel::fcs::testing::FakeCorvisto::RevokeFactory(corvistoCookie);
    // Messages still queued after the session's release are delivered while the application
    // exists; only then is it ended, the libraries freed and COM closed last.
    Pump();
    app->ExitInstance();
    app.reset();
    CoFreeUnusedLibraries();
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
  // The caller owns the reference it gets: TearDown releases the fixture's session, and a test
  // that makes a second one must release that itself.
  IDarvo* NewSession() {
    IDarvo* session = nullptr;
    EXPECT_EQ(app->GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&session)), S_OK);
    return session;
  }
  // Delivers what is already queued on this thread and returns without waiting, so a caller that
  // expects later work has to call it in a loop.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Reading empties the record, so each call returns the texts shown since the one before. A call
  // whose result is ignored serves to discard them.
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }

  DWORD cookie = 0, corvistoCookie = 0;
  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  // The same object as darvo under its class, without a reference of its own; it is valid only as
  // long as darvo is held.
  CDarvoSessionRoot* root = nullptr;
};

TEST_F(HardwareBootTest, ADummyBootReachesTheSimulatedInstrumentAndTheScanController) {
  SHORT ok = 0;
  ASSERT_EQ(darvo->Login(&ok), S_OK);
  Handler handler;
  darvo->SetEventHandler(&handler, &ok);
  ASSERT_EQ(darvo->BootHardware(-1, &ok), S_OK);
  // The messages are taken before the check so that a failed boot reports the text the session
  // showed. The flag is a VARIANT_BOOL, where -1 is true; the HRESULT alone doesn't tell success.
  const auto texts = Shown();
  ASSERT_EQ(ok, -1) << (texts.empty() ? std::string("no message") : texts.front());
  FakeYrelRastrion* rastrion = FakeYrelRastrion::Last();
  ASSERT_NE(rastrion, nullptr);
  const auto calls = rastrion->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Initialize"), calls.end());
  EXPECT_NE(rastrion->initializedWith, nullptr) << "initialised with the hardware server's document";
  EXPECT_TRUE(root->IsScanHardwareReady());
  BSTR version = nullptr;
  darvo->get_KetraVersion(&version);
  EXPECT_FALSE(yrel::com::BstrToUtf8(version).empty());
  SysFreeString(version);
  IDispatch* old = nullptr;
  darvo->Rastrion(&old);
  ASSERT_NE(old, nullptr);
  old->Release();

  // The scan controller's events reach the client.
  std::thread([&] {
    // The join below blocks this thread without pumping messages, so firing must not wait for it.
    // Events queued for this thread are delivered by the Pump that follows.
    rastrion->FireEvent(33, 0);
    rastrion->FirePropertyEvent(8, u"Rastrion", 0);
  }).join();
  Pump();
  ASSERT_EQ(handler.events.size(), 2u);
  // A plain event reaches the client as dispatch id 1 with its number, a property event as id 2
  // with the property's number.
  EXPECT_EQ(handler.events[0], std::make_pair(DISPID(1), LONG(33)));
  EXPECT_EQ(handler.events[1], std::make_pair(DISPID(2), LONG(8)));

  // Shutting down deletes the hardware objects.
  CComPtr<IDispatch> ketra;
  // This reference keeps the hardware server's object alive past the shutdown, so that its boot
  // mode can still be read afterwards.
  ASSERT_EQ(darvo->Ketra(&ketra), S_OK);
  ASSERT_TRUE(ketra);
  EXPECT_EQ(BootModeOf(ketra), 2);
  darvo->ShutDownHardware();
  EXPECT_EQ(BootModeOf(ketra), 0);
  EXPECT_FALSE(root->IsScanHardwareReady());
  darvo->ReleaseEventHandler();
}

TEST_F(HardwareBootTest, ACameraGrabTakesItsSpacingFromTheObjectiveInTheBeamPath) {
  SHORT ok = 0;
  ASSERT_EQ(darvo->Login(&ok), S_OK);
  ASSERT_EQ(darvo->BootHardware(-1, &ok), S_OK);
  ASSERT_EQ(ok, -1);
  HMODULE camera = LoadLibraryA(CPhotometricsCamera::kLibraryName);
  ASSERT_NE(camera, nullptr);
  CSessionOperations* operations = root->EnsureOperations();
  ASSERT_EQ(operations->CameraControl(), 1);
  IDispatch* revolvers = nullptr;
  ASSERT_EQ(root->Hardware()->get_pObjectiveRevolvers(&revolvers), S_OK);
  CComDispatchDriver collection(revolvers);
  // The dispatch driver holds its own reference, so the one returned by the getter is given back
  // at once.
  revolvers->Release();
  CComVariant revolver;
  ASSERT_EQ(collection.InvokeN(3, {CComVariant("OBJREV")}, &revolver), S_OK);
  ASSERT_EQ(revolver.vt, VT_DISPATCH);
  CComDispatchDriver nosepiece(revolver.pdispVal);

  struct Case {
    LONG position;
    double magnification;
  } cases[] = {{1, 10.0}, {2, 20.0}, {4, 63.0}};
  for (const Case& c : cases) {
    CComVariant moved;
    ASSERT_EQ(nosepiece.InvokeN(13, {CComVariant(c.position)}, &moved), S_OK);  // bSetByPosition
    EXPECT_DOUBLE_EQ(root->ReadObjectiveMagnification(), c.magnification);
    DezirevSettings settings;
    settings.sizeX = 64;
    settings.sizeY = 20;
    settings.binning = 2;
    settings.adaptorMagnification = 1.0;
    settings.exposureTime = 10;
    CRecordingDocument* window = operations->GrabCamera(settings, FALSE, TRUE);
    ASSERT_NE(window, nullptr) << c.position;
    COleRecording* own = nullptr;
    ASSERT_TRUE(window->PeekMainStore()->GetRecording(&own));
    // The binning of 2 doubles the spacing and the objective divides it: 6.8 / 10 * 2 = 1.36 at
    // position 1, and 0.68 at position 2. The recording holds this number in micrometres and the
    // store in metres, hence the factor 1e-6 below.
    const double spacing = 6.8 / c.magnification * 2;
    EXPECT_NEAR(own->GetSampleSpacing(), spacing, 1e-9) << c.position;
    EXPECT_NEAR(own->GetLineSpacing(), spacing, 1e-9) << c.position;
    own->Release();
    EXPECT_NEAR(window->PeekMainStore()->GetVoxelSizeX(), spacing * 1e-6, 1e-15);
    IBackgroundJob* job = window->GetCurrentScanJob();
    ASSERT_NE(job, nullptr);
    job->AddRef();  // the window's job list lets it go once it has ended
    window->RequestStopFirstJob();
    // Pumping while waiting lets the job's messages through, and the limit turns a job that never
    // ends into a failure instead of a hang.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!job->IsFinished() && std::chrono::steady_clock::now() < limit) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The state is read before the reference goes, as the job may not outlive it. The assertion
    // comes last so that a failure doesn't skip the Release.
    const bool finished = job->IsFinished();
    job->Release();
    ASSERT_TRUE(finished);
  }
  darvo->ShutDownHardware();
  EXPECT_EQ(root->ReadObjectiveMagnification(), 0.0) << "no hardware, no objective";
  Pump();
  FreeLibrary(camera);
}

TEST_F(HardwareBootTest, AConnectThatFailsBeforeItsBootLeavesAnotherClientsHardwareBooted) {
  SHORT ok = 0;
  ASSERT_EQ(darvo->BootHardware(-1, &ok), S_OK);
  ASSERT_EQ(ok, -1);
  CComPtr<IDispatch> ketra;
  darvo->Login(&ok);
  darvo->Ketra(&ketra);
  ASSERT_TRUE(ketra);
  EXPECT_EQ(BootModeOf(ketra), 2);

  FakeYrelRastrion::RevokeFactory(cookie);  // no scan controller to be had
  // TearDown would otherwise revoke the same registration a second time.
  cookie = 0;
  IDarvo* second = NewSession();
  // Discards what the first boot may have shown, so that the count below covers only the second
  // session's attempt.
  Shown();
  // The call itself succeeds even though the connection fails; only the flag, 0 here, tells the
  // client.
  ASSERT_EQ(second->StartBootHardware(-1, &ok), S_OK);
  EXPECT_EQ(ok, 0);
  const auto texts = Shown();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "User interface program unable to connect to hardware control program. ");
  EXPECT_EQ(BootModeOf(ketra), 2) << "the first session's hardware stays";
  second->Release();
}

TEST_F(HardwareBootTest, AStartedBootIsFinishedByBootHardwareReady) {
  SHORT ok = 0;
  darvo->Login(&ok);
  ASSERT_EQ(darvo->StartBootHardware(-1, &ok), S_OK);
  ASSERT_EQ(ok, -1);
  CComPtr<IDispatch> ketra;
  darvo->Ketra(&ketra);
  ASSERT_TRUE(ketra);
  // The client polls the hardware server until the boot is complete.
  CComDispatchDriver driver(ketra);
  bool complete = false;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!complete && std::chrono::steady_clock::now() < limit) {
    CComVariant answer;
    driver.InvokeN(8, {}, &answer);
    // Only a VT_BOOL answer with a nonzero value ends the polling; an answer of another type
    // counts as not yet complete.
    complete = answer.vt == VT_BOOL && answer.boolVal;
    if (!complete) {
      Pump();
      std::this_thread::yield();
    }
  }
  ASSERT_TRUE(complete);
  ASSERT_EQ(darvo->BootHardwareReady(&ok), S_OK);
  EXPECT_EQ(ok, -1);
  EXPECT_TRUE(root->IsScanHardwareReady());
  SHORT loggedOut = 0;
  darvo->Logout(&loggedOut);
  EXPECT_EQ(loggedOut, -1);
  EXPECT_EQ(BootModeOf(ketra), 0) << "logout releases the hardware";
}

}  // namespace
