// The FCS display server's application object with roots of its template:
// workers' boxes, texts, notifications and property events reach the main
// thread through the hidden frame while the host pumps; what arrives for a
// root that is gone does nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <atomic>
#include <chrono>
#include <thread>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/ServerMainFrame.h"
#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"
#include "fcs/display/app/CorvistoApp.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsDevice.h"
#include "platform/base/ManualClock.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "platform/com/Bstr.h"
#include "fcs/display/testing/TestHost.h"
#include "platform/afx/AppSlot.h"
#include "interfaces/fcsdisplay/IFcsDocument.h"
#include "platform/afx/DocTemplate.h"
#include "platform/dao/Dao.h"
#include "platform/dao/DaoEngine.h"
#include "platform/base/FileApi.h"
#include "platform/win/Menus.h"

namespace {

using yrel::fcs::testing::TestHost;

// Gives each test a freshly started application object on top of the session fixture, and a host
// that plays the client's side.
class CorvistoAppTest : public FcsSessionFixture {
 protected:
  // The base fixture comes first, as the application starts on what it prepares. The last check
  // matters because code under test finds the application through CCorvistoApp::Get.
  void SetUp() override {
    FcsSessionFixture::SetUp();
    corvisto = std::make_unique<CCorvistoApp>(RUNTIME_CLASS(CFcsSessionRoot));
    ASSERT_TRUE(corvisto->InitInstance());
    ASSERT_EQ(CCorvistoApp::Get(), corvisto.get());
  }
  // Runs in the reverse order of SetUp: the client's root goes while the application still lives,
  // then the application, then the base fixture. A test that released the client itself has to set
  // it to null.
  void TearDown() override {
    if (client) client->Release();
    client = nullptr;
    corvisto->ExitInstance();
    corvisto.reset();
    FcsSessionFixture::TearDown();
  }
  // A root as a client gets it from the class factory.
  CFcsSessionRoot* NewRoot() {
    // The client holds the one reference made here; the returned root is borrowed and ends with
    // it. The newest root is the last in the template's list. Call this once in a test, since a
    // second call would overwrite the client that TearDown releases.
    IClassFactory* factory = nullptr;
    EXPECT_EQ(corvisto->GetTemplateServer()->GetClassObject(CLSID_Corvisto, IID_IClassFactory,
                                                            reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&client)), S_OK);
    factory->Release();
    const auto& roots = corvisto->GetRootTemplate()->Documents();
    return roots.empty() ? nullptr : dynamic_cast<CFcsSessionRoot*>(roots.back());
  }
  // The test frees nothing and keeps no pointer: the copy is given away with the call that takes
  // it. The extra byte is for the terminator, so "Measurement aborted." takes 21 bytes.
  static char* HeapText(const char* text) {
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
  }

  std::unique_ptr<CCorvistoApp> corvisto;
  IDispatch* client = nullptr;
  // Outlives the application, which TearDown destroys before the fixture's members go, so a root
  // that still holds this handler can release it.
  TestHost host;
};

// The toolbars' switched-off colour swatch shows this library's own text.
TEST_F(CorvistoAppTest, TheSwitchedOffSwatchShowsTheLibrarysOwnOffText) {
  EXPECT_EQ(SwatchOffString(), 434u);
  CSafeString text;
  // Loading the text shows that the number is found among the strings CSafeString reads, not just
  // that the constant has its value.
  ASSERT_TRUE(text.LoadString(SwatchOffString()));
  EXPECT_STREQ(text, "OFF");
}

TEST_F(CorvistoAppTest, AWorkersQuestionIsAnsweredOnTheMainThreadAndTheWorkerGetsTheButton) {
  // The answer is scripted and the buttons are what the box has to offer for the type, in this
  // order.
  struct Case {
    UINT type;
    int answer;
    std::vector<int> buttons;
  };
  for (const Case& c : {Case{MB_YESNO, IDNO, {IDYES, IDNO}}, Case{MB_YESNOCANCEL, IDCANCEL, {IDYES, IDNO, IDCANCEL}},
                        Case{MB_OKCANCEL, IDOK, {IDOK, IDCANCEL}},
                        Case{MB_ABORTRETRYIGNORE, IDRETRY, {IDABORT, IDRETRY, IDIGNORE}}}) {
    yrel::fcs::testing::FcsMessageRecorder recorder({c.answer});
    // -1 stands for "no answer yet"; button ids are positive, so none can be mistaken for it.
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = corvisto->DoMessageBox("Continue the scan?", c.type, 0); });
    // The worker blocks in DoMessageBox until the main thread has shown the box. The main thread
    // therefore has to pump here, and joining first would leave both waiting for each other.
    ASSERT_TRUE(host.PumpUntil([&] { return answer.load() != -1; })) << c.type;
    worker.join();
    EXPECT_EQ(answer.load(), c.answer) << c.type;
    const auto shown = recorder.Take();
    ASSERT_EQ(shown.size(), 1u) << c.type;
    EXPECT_TRUE(shown[0].dialog) << "the library's message dialog shows it";
    EXPECT_TRUE(shown[0].fromMainThread);
    EXPECT_EQ(shown[0].buttons, c.buttons) << c.type;
    EXPECT_EQ(shown[0].text, "Continue the scan?");
  }
}

TEST_F(CorvistoAppTest, AReportOfAWorkerWaitsForItsBoxEvenWithOkOnly) {
  // The highest hex digit of the code picks the buttons and the low word 0x7005 the text.
  // 0x03007005 and 0x63007005 thus show the same sentence, once with OK and once with Yes and No.
  struct Case {
    DWORD code;
    int answer;
  };
  // Box kinds: 0 OK, 6 Yes/No.
  for (const Case& c : {Case{0x03007005, IDOK}, Case{0x63007005, IDNO}}) {
    yrel::fcs::testing::FcsMessageRecorder recorder({c.answer});
    std::atomic<int> answer{-1};
    std::atomic<size_t> shownBeforeTheAnswer{0};
    std::thread worker([&] {
      const int pressed = ReportMessage(c.code);
      // Counted on the worker between the return of the report and the store of the answer. A
      // report that returned without waiting could give 0 here.
      shownBeforeTheAnswer = recorder.Count();
      answer = pressed;
    });
    ASSERT_TRUE(host.PumpUntil([&] { return answer.load() != -1; })) << std::hex << c.code;
    worker.join();
    EXPECT_EQ(answer.load(), c.answer);
    EXPECT_EQ(shownBeforeTheAnswer.load(), 1u) << "the worker waited for the box";
    const auto shown = recorder.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].dialog);
    EXPECT_TRUE(shown[0].fromMainThread);
    EXPECT_EQ(shown[0].text, "System is low on memory.");
  }
}

TEST_F(CorvistoAppTest, AReportFromThisModuleReachesTheLibraryWhileTheProcessHasAnotherApplication) {
  // The host program's application holds the framework's place.
  CWinApp hostApplication("Host");
  // Takes the place that AfxGetApp reads, as in a process whose main program is a framework
  // application too. CDarvoApp::Current must not follow it.
  AfxRestoreApp(&hostApplication);
  ASSERT_EQ(AfxGetApp(), &hostApplication);
  EXPECT_EQ(CDarvoApp::Current(), corvisto.get());
  yrel::fcs::testing::FcsMessageRecorder recorder({IDYES});
  EXPECT_EQ(ReportMessage(0x63007005), IDYES);
  const auto shown = recorder.Take();
  // Put back before the first ASSERT below, which could leave the test early while the framework
  // still pointed to the local hostApplication.
  AfxRestoreApp(corvisto.get());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].dialog) << "the library's dialog, not the host's box";
  EXPECT_EQ(shown[0].buttons, (std::vector<int>{IDYES, IDNO}));
}

// The library's low memory is its own string 28677 in the system-resources
// category, for the report and for the exception alike.
TEST_F(CorvistoAppTest, LowMemoryIsReportedAndThrownUnderTheLibrarysOwnCode) {
  // The low word 0x7005 is 28677, the number of the string; the leading 0 asks for a box with OK
  // only.
  EXPECT_EQ(LowOnMemoryCode(), 0x03007005u);
  CLowOnMemoryError error;
  EXPECT_EQ(error.GetCode(), 0x03007005u);
  EXPECT_STREQ(error.GetText(), "System is low on memory.");
  yrel::fcs::testing::FcsMessageRecorder recorder({IDOK});
  // Gives 0 and not the button, although the box is answered with IDOK.
  EXPECT_EQ(ReportOutOfMemory(), 0);
  const auto shown = recorder.Take();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].dialog);
  EXPECT_EQ(shown[0].text, "System is low on memory.");
  EXPECT_EQ(shown[0].buttons, (std::vector<int>{IDOK}));
}

TEST_F(CorvistoAppTest, ABoxIsOwnedByTheHostWindowAndAWorkersToo) {
  corvisto->SetParentWindowHandle(host.Window());
  // No answers are scripted; both reports below then come back with IDOK.
  yrel::fcs::testing::FcsMessageRecorder recorder;
  EXPECT_EQ(ReportMessage(0x03007005), IDOK);
  std::atomic<int> answer{-1};
  // The second report takes the worker's way through the hidden frame, so the owner is checked on
  // both paths.
  std::thread worker([&] { answer = ReportMessage(0x03007005); });
  ASSERT_TRUE(host.PumpUntil([&] { return answer.load() != -1; }));
  worker.join();
  const auto shown = recorder.Take();
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& box : shown) EXPECT_EQ(box.owner, host.Window());
  // The application forgets the window before the host that owns it goes.
  corvisto->SetParentWindowHandle(nullptr);
}

TEST_F(CorvistoAppTest, AWorkersQuestionDuringAStopAndWaitIsAnsweredBeforeTheWaitEnds) {
  // A session of the test's own, without a root, so the wait can be called directly on the main
  // thread.
  CFcsControllerSession session;
  IDispatch* program = ControlProgram();
  ASSERT_TRUE(session.Connect(program));
  program->Release();
  // Not running and never ready: the stop waits its whole time-out.
  standIn->Answer(yrel::fcs::kDispGetMeasureState, CComVariant(LONG(3)));
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDYES, {}}});
  // Time stands still unless the advancer moves it: the 2000 ms of the wait pass in 20 steps of
  // 100 ms, however fast the machine is.
  yrel::platform::ManualClock clock;
  std::atomic<bool> waitEnded{false};
  std::atomic<int> answer{-1};
  std::atomic<bool> answeredDuringTheWait{false};
  std::thread worker([&] {
    answer = corvisto->DoMessageBox("Keep the raw data?", MB_YESNO, 0);
    // Read right after the answer arrives: if the box had been held back until the wait was over,
    // waitEnded could already be true.
    answeredDuringTheWait = !waitEnded;
  });
  // The clock moves on each pause of the wait, after giving the worker's
  // question a moment to arrive.
  std::thread advancer([&] {
    while (!waitEnded) {
      // Looks for a waiter for at most 20 ms at a time, so the loop sees waitEnded soon after the
      // wait is over and the thread can be joined.
      if (!clock.WaitForTimedWaiters(1, std::chrono::milliseconds(20))) continue;
      // Gives the question up to 20 times 10 ms before each step; once it is answered, the clock
      // moves without delay.
      for (int i = 0; i < 20 && answer.load() == -1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      clock.Advance(100);
    }
  });
  // Nothing else pumps on the main thread here, so the worker's box can be shown only if the wait
  // itself handles messages. It ends with FALSE because the state never becomes ready.
  EXPECT_FALSE(session.StopMeasureAndWait(2000));
  waitEnded = true;
  advancer.join();
  worker.join();
  EXPECT_EQ(answer.load(), IDYES);
  EXPECT_TRUE(answeredDuringTheWait) << "the worker's box did not wait for the end of the wait";
}

TEST_F(CorvistoAppTest, AWorkersTextIsShownOnceLaterWithOkOnly) {
  yrel::fcs::testing::FcsMessageRecorder recorder;
  // The join comes back before the main thread has pumped, so posting a text doesn't wait for its
  // box, unlike DoMessageBox.
  std::thread([&] { corvisto->PostTextMessageBox(HeapText("Measurement aborted.")); }).join();
  EXPECT_TRUE(recorder.Take().empty()) << "nothing is shown before the main thread pumps";
  TestHost::Drain();
  const auto shown = recorder.Take();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].dialog);
  EXPECT_EQ(shown[0].text, "Measurement aborted.");
  EXPECT_EQ(shown[0].buttons, std::vector<int>{IDOK});
  EXPECT_TRUE(shown[0].fromMainThread);
}

TEST_F(CorvistoAppTest, TheEndOfAMeasurementReachesTheHostOnlyOnTheMainThread) {
  CFcsSessionRoot* root = NewRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->SetEventHandler(&host));
  std::thread([&] { root->PostNotification(kFcsNotifyMeasureEnded); }).join();
  // The notification is counted as soon as it is posted and counts as pending until the main
  // thread has dealt with it.
  EXPECT_EQ(root->GetPendingNotifications(), 1);
  EXPECT_TRUE(host.Calls().empty());
  // One notification makes two calls on the handler: member 1 with the stop event, then member 2
  // with the notification itself, the object name "Dsp1" and property 0.
  ASSERT_TRUE(host.PumpUntil([&] { return host.Calls().size() >= 2; }));
  const auto calls = host.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].dispid, 1);
  EXPECT_EQ(calls[0].event, eCorvistoMeasureStopped);
  EXPECT_EQ(calls[1].dispid, 2);
  EXPECT_EQ(calls[1].event, kFcsNotifyMeasureEnded);
  EXPECT_EQ(calls[1].objectName, "Dsp1");
  EXPECT_EQ(calls[1].property, 0);
  for (const auto& call : calls) EXPECT_TRUE(call.onMainThread);
  EXPECT_EQ(root->GetPendingNotifications(), 0);
  root->DropEventHandler();
}

// A client's event handler whose every call fails with its own exception.
class FailingHandler : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch)) ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  // Only counts and doesn't delete, since the handler is a local of the test.
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  // The type information members aren't needed: the calls arrive with their member number.
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO* error, UINT*) override {
    members.push_back(member);
    // COM lets a caller pass null here. The description string passes to the caller, which has to
    // free it.
    if (error) {
      *error = EXCEPINFO{};
      error->scode = E_FAIL;
      error->bstrDescription = yrel::com::BstrFromUtf8("The host is busy.");
    }
    // The code that tells the caller to look into the EXCEPINFO for the text; another failure code
    // would not point to it.
    return DISP_E_EXCEPTION;
  }
  // Starts at 1 for the test's own reference.
  std::atomic<ULONG> references{1};
  std::vector<DISPID> members;
};

// The host's handler fails the end of a measurement: the hidden frame's
// message handling reports the failure, once, on the main thread.
TEST_F(CorvistoAppTest, AHandlerThatFailsTheEndOfAMeasurementIsReportedByTheHiddenFrame) {
  CFcsSessionRoot* root = NewRoot();
  ASSERT_NE(root, nullptr);
  FailingHandler failing;
  ASSERT_TRUE(root->SetEventHandler(&failing));
  // Called for its effect: it takes out the texts of earlier boxes, so that the comparison below
  // sees only those of this notification.
  BoxTexts();
  std::thread([&] { root->PostNotification(kFcsNotifyMeasureEnded); }).join();
  // The count has to come down to 0 although the handler fails; a failed notification doesn't stay
  // pending.
  ASSERT_TRUE(host.PumpUntil([&] { return root->GetPendingNotifications() == 0; }));
  TestHost::Drain();
  // Member 1 was called and failed, so member 2, the second call of a successful end, is left out.
  EXPECT_EQ(failing.members, std::vector<DISPID>{1}) << "nothing is sent after the failed call";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The host is busy."});
  // The handler is a local and ends with this function, before TearDown releases the root, so the
  // root has to let it go here.
  root->DropEventHandler();
}

TEST_F(CorvistoAppTest, ALaserLineEventFromAWorkerMakesTheDeviceReadTheHardwareAgainOnTheMainThread) {
  CFcsSessionRoot* root = NewRoot();
  ASSERT_NE(root, nullptr);
  IDispatch* program = ControlProgram();
  ASSERT_TRUE(root->Bind(program));
  program->Release();
  CFcsDevice* device = root->GetControllerSession()->GetDevice();
  ASSERT_NE(device, nullptr);
  // Loaded first, so that the loss of the loaded state can be seen below.
  ASSERT_TRUE(device->EnsureLoaded());
  ASSERT_TRUE(root->SetEventHandler(&host));
  VARIANT empty;
  VariantInit(&empty);
  std::thread([&] {
    // Both events have the same name and index and differ in the number: 21 leaves the device as
    // it is, 22 makes it read again.
    server.FirePropertyEvent(21, "LaserLine", 1, empty);  // another event: kept
    server.FirePropertyEvent(22, "LaserLine", 1, empty);
  }).join();
  EXPECT_TRUE(device->IsLoaded()) << "the worker changes nothing itself";
  TestHost::Drain();
  EXPECT_FALSE(device->IsLoaded());
  EXPECT_TRUE(host.Calls().empty()) << "nothing is passed to the host";
  root->DropEventHandler();
}

TEST_F(CorvistoAppTest, NotificationsAndEventsForAReleasedRootAreDroppedAndFreed) {
  CFcsSessionRoot* root = NewRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->SetEventHandler(&host));
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = yrel::com::BstrFromUtf8("a parameter the record copies");
  std::thread([&] {
    // Passed as the CDocument base, the type in which the template lists its roots.
    EXPECT_TRUE(corvisto->PostRootNotification(static_cast<CDocument*>(root), kFcsNotifyMeasureEnded));
    EXPECT_TRUE(corvisto->PostPropertyEvent(static_cast<CDocument*>(root), 22, "LaserLine", 1, &text));
  }).join();
  // Cleared while the event still waits in the queue, so the queued record can't rely on the
  // caller's string.
  VariantClear(&text);
  client->Release();  // the last reference: the root goes
  client = nullptr;
  EXPECT_TRUE(corvisto->GetRootTemplate()->Documents().empty());
  // Both records reach the main thread only now, with their root gone; handling them must neither
  // touch the root nor call the host.
  TestHost::Drain();
  EXPECT_TRUE(host.Calls().empty());
  // The one left is the host's own reference.
  EXPECT_EQ(host.References(), 1u) << "the root let its handler go";
}

TEST_F(CorvistoAppTest, TheHiddenFrameFollowsTheHostWindowsEnabledState) {
  corvisto->SetParentWindowHandle(host.Window());
  EXPECT_EQ(corvisto->GetParentWindowHandle(), host.Window());
  HWND frame = corvisto->GetMainFrameObject()->GetSafeHwnd();
  ASSERT_TRUE(IsWindow(frame));
  EnableWindow(host.Window(), FALSE);
  // Enabling the host's window sends the frame nothing by itself; the frame takes over the state
  // when its position changes. SetWindowPos sends its messages directly, so no pumping is needed,
  // and the width goes from 100 to 120 to make the second call a real change.
  SetWindowPos(frame, nullptr, 0, 0, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_FALSE(IsWindowEnabled(frame));
  EnableWindow(host.Window(), TRUE);
  SetWindowPos(frame, nullptr, 0, 0, 120, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(IsWindowEnabled(frame));
  // The host's window set before isn't kept either: after a bad handle there is no parent.
  corvisto->SetParentWindowHandle(reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x7777)));
  EXPECT_EQ(corvisto->GetParentWindowHandle(), nullptr) << "a handle that is no window is not kept";
}

}  // namespace

namespace {

// Walks a new snapshot and counts, since a DAO record count covers just the records visited so
// far. Within an open transaction the count includes its own rows.
long Rows(CDaoDatabase& database) {
  CDaoRecordset rows(&database);
  rows.Open(dbOpenSnapshot, "SELECT * FROM [Runs]");
  long count = 0;
  for (; !rows.IsEOF(); rows.MoveNext()) ++count;
  return count;
}

}  // namespace

// The library's end ends the database engine once: a transaction the main
// thread left open is rolled back, and the engine's end is not kept.
TEST_F(CorvistoAppTest, TheLibrarysEndEndsTheDatabaseEngineAndRollsBackWhatWasLeftOpen) {
  const char path[] = "C:\\CorvistoEngineEnd.mdb";
  // Removes what an earlier run may have left, as Create needs a free name.
  DeleteFileA(path);
  CDaoDatabase database;
  database.Create(path);
  database.Execute("CREATE TABLE [Runs] ([Number] LONG)");
  database.Execute("INSERT INTO [Runs] VALUES (1)");
  // Using DAO has set the hook through which the library's end reaches the engine.
  EXPECT_EQ(AfxDaoTermHook().load(), &AfxDaoTerm);
  // Row 1 is stored before the transaction starts and has to survive; rows 2 and 3 are inside it
  // and never committed.
  database.m_pWorkspace->BeginTrans();
  database.Execute("INSERT INTO [Runs] VALUES (2)");
  database.Execute("INSERT INTO [Runs] VALUES (3)");
  EXPECT_EQ(Rows(database), 3);

  // Called here to see its effect; TearDown calls it again, so a second end has to be harmless.
  corvisto->ExitInstance();
  EXPECT_EQ(Rows(database), 1);
  // Checked after the count above, which used the database again without bringing the hook back.
  EXPECT_EQ(AfxDaoTermHook().load(), nullptr);
  database.Close();
}

// The hidden frame carries its resource's menu: "&Window" and "&Help".
TEST_F(CorvistoAppTest, TheHiddenFrameHasTheWindowAndHelpMenu) {
  HWND frame = corvisto->GetMainFrameObject()->GetSafeHwnd();
  ASSERT_TRUE(IsWindow(frame));
  HMENU menu = GetMenu(frame);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  char text[64] = {};
  // Read by position, because the entries of a menu bar that open a popup have no command id of
  // their own to ask for.
  GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Window");
  GetMenuStringA(menu, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Help");
}
