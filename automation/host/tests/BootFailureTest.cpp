// The log-in's failures, with the real data server ("Darvo.Document", loaded
// by the COM runtime) over the hardware server's double and the scan
// controller's double: a boot the hardware server refuses, one that never
// completes and is cancelled from the boot window, a failing call while it
// is awaited, a database that is not there, and a boot the data server does
// not confirm. Each ends logged out with a clear message and nothing left
// connected; session calls that arrive while the boot is awaited are refused.
// After a log-in, a member whose server call fails answers the failure to
// its client and the object goes on serving.
#include "automation/host/tests/HostFixture.h"

#include <cstring>

#include "automation/VobrinResource.h"
#include "automation/core/KqvMember.h"
#include "automation/host/CoKqvInfo.h"
#include "automation/tools/InitDialog.h"
#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/registry/Registry.h"
#include "scan/testing/FakeYrelRastrion.h"

namespace {

using namespace kqv::testing;
using yrel::hardware::testing::FakeHardwareServer;
using yrel::scan::testing::FakeYrelRastrion;

const char* const kBootFailed = "Error during hardware boot.\nCheck your database settings.";

// A window whose message runs a step while the log-in pumps its queue.
class Courier {
 public:
  // A message that arrives while the window is being created finds no object behind it yet and
  // goes to the default procedure. The stored pointer also ties the object to its address, so a
  // Courier must not be moved or copied.
  Courier() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Courier::Procedure;
    wc.lpszClassName = "KqvTestCourier";
    // The result is ignored on purpose of reuse: a second Courier in the same process finds the
    // class name registered already, the call fails, and the window is made from the earlier
    // registration.
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, "KqvTestCourier", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  // A step still waiting at this point is dropped with steps_ and does not run.
  ~Courier() { DestroyWindow(window_); }
  // One message is posted for each step and the steps are taken from the front, so they run in the
  // order posted, one for each turn of the message loop.
  void Post(std::function<void()> step) {
    steps_.push_back(std::move(step));
    PostMessageA(window_, WM_APP, 0, 0);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Courier*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == WM_APP && self && !self->steps_.empty()) {
      // The step leaves the queue before it runs. A step may itself start calls that pump messages
      // or post more steps, and it must not be found and run a second time.
      auto step = std::move(self->steps_.front());
      self->steps_.erase(self->steps_.begin());
      step();
      return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  HWND window_ = nullptr;
  std::vector<std::function<void()>> steps_;
};

class BootFailure : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // A fatal assertion in the base class returns only from the base class's SetUp, so it has to
    // be asked for here before going on.
    if (HasFatalFailure()) return;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Ketra.Document\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const char* clsid = "{FDF93F09-3E18-11D1-9D9B-00C04FC34C0D}";
    // The length counts the terminating zero, as a REG_SZ value requires.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), DWORD(std::strlen(clsid) + 1));
    RegCloseKey(key);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(DARVO_SERVER_PATH), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(STATIVO_SERVER_PATH), S_OK);
    ASSERT_EQ(FakeYrelRastrion::RegisterFactory(&rastrionCookie), S_OK);
    // The class double is built on the fixture's server, so what a test sets in server (failures,
    // boot answers) is what the log-in meets. It has to stand before Start and the log-in.
    ketraClass = std::make_unique<yrel::hardware::testing::FakeDocumentClass>(server);
    Start();
    if (HasFatalFailure()) return;
    kqv = &app->GetKqv();
    ASSERT_TRUE(kqv->Initialize(nullptr));
    // Reading the messages also clears them, so a test's first Shown() holds the log-in's messages
    // alone.
    Shown();
  }
  void TearDown() override {
    // SetUp may have stopped early, hence the null check. The application goes first, while the
    // hardware and scan doubles it may still be connected to exist; kqv points into it and is dead
    // after the reset.
    if (app && app->IsStarted()) app->ExitInstance();
    app.reset();
    ketraClass.reset();
    // Zero means the factory was not registered, because SetUp stopped before that step.
    if (rastrionCookie) FakeYrelRastrion::RevokeFactory(rastrionCookie);
    HostTest::TearDown();
  }
  // What must hold after every failed log-in.
  void ExpectNothingLeft(const std::string& what) {
    EXPECT_FALSE(kqv->IsLoggedIn()) << what;
    EXPECT_FALSE(kqv->GetDarvo().IsBusy()) << what;
    EXPECT_EQ(kqv->GetHardware().Document().m_lpDispatch, nullptr) << what;
    EXPECT_FALSE(kqv->GetHardware().HasHardwareObjects()) << what;
    EXPECT_FALSE(kqv->GetHardware().Pmts().IsConnected()) << what;
    EXPECT_FALSE(kqv->IsHardwareAttached()) << what;
    EXPECT_EQ(kqv->GetTools().GetInitDialog(), nullptr) << "the boot window is gone: " << what;
    EXPECT_EQ(server.bootMode, 0) << "the hardware objects are deleted: " << what;
  }
  void CancelFromTheBootWindow() {
    courier.Post([this] {
      CInitDialog* dialog = kqv->GetTools().GetInitDialog();
      ASSERT_NE(dialog, nullptr) << "the boot window shows while the boot is awaited";
      // SendMessage returns after the command is handled, so the next line sees the window as
      // Cancel left it. The log-in closes it later, which ExpectNothingLeft checks by the null
      // dialog.
      SendMessageA(dialog->m_hWnd, WM_COMMAND, IDC_INIT_CANCEL, 0);
      EXPECT_TRUE(IsWindow(dialog->m_hWnd)) << "Cancel leaves the window open";
    });
  }

  // Declared before ketraClass, which is built on it, so that it is also destroyed after it.
  FakeHardwareServer server;
  std::unique_ptr<yrel::hardware::testing::FakeDocumentClass> ketraClass;
  DWORD rastrionCookie = 0;
  CKqv* kqv = nullptr;
  Courier courier;
};

TEST_F(BootFailure, ARefusedBootShowsTheMessageAndLogsOut) {
  server.bootSucceeds = false;
  EXPECT_FALSE(kqv->LoginEx(0, nullptr));
  EXPECT_EQ(Shown(), std::vector<std::string>{kBootFailed});
  ExpectNothingLeft("refused");
}

TEST_F(BootFailure, ABootThatNeverCompletesIsCancelledFromItsWindow) {
  // The boot stays pending, so the log-in keeps pumping messages; the posted Cancel is what ends
  // the wait here.
  server.bootComplete = false;
  CancelFromTheBootWindow();
  EXPECT_FALSE(kqv->LoginEx(1, nullptr));
  EXPECT_EQ(server.bootCancels, 1) << "the hardware server is asked to stop";
  EXPECT_TRUE(Shown().empty()) << "the user cancelled: no error";
  ExpectNothingLeft("cancelled");
  EXPECT_EQ(server.CountCalls("bBootAllNew(0)"), 1);
}

TEST_F(BootFailure, ACallThatFailsWhileTheBootIsAwaitedShowsTheMessage) {
  // The boot command itself is accepted; it is the question whether the boot is complete that
  // fails.
  server.failing.insert("bIsBootComplete");
  EXPECT_FALSE(kqv->LoginEx(0, nullptr));
  EXPECT_EQ(Shown(), std::vector<std::string>{kBootFailed});
  ExpectNothingLeft("failing call");
}

TEST_F(BootFailure, AMissingDatabaseIsReportedByTheHardwareServerAndTheLogInFails) {
  server.databaseMissing = true;
  EXPECT_FALSE(kqv->LoginEx(0, "C:\\Missing\\Hardware.mdb"));
  // The order counts: the hardware server's own message comes first, then the general one of the
  // failed log-in.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Wrong Database Path!", kBootFailed}));
  ExpectNothingLeft("missing database");
}

TEST_F(BootFailure, ABootTheDataServerDoesNotConfirmFails) {
  FakeYrelRastrion* scan = nullptr;
  // The scan controller's double comes into being during the log-in, so it can be reached from a
  // step run inside the wait, not before LoginEx.
  courier.Post([&] {
    scan = FakeYrelRastrion::Last();
    if (scan) scan->failing.insert("Initialize");
  });
  server.bootComplete = false;
  // Runs after the step above, so the boot completes when Initialize is already set to fail. The
  // hardware side then succeeds and the missing confirmation is the cause of the failure.
  courier.Post([&] { server.bootComplete = true; });
  EXPECT_FALSE(kqv->LoginEx(0, nullptr));
  // Shows that the step ran and found the double; without it the log-in could have failed for
  // another reason.
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{kBootFailed});
  ExpectNothingLeft("not confirmed");
}

TEST_F(BootFailure, SessionCallsWhileTheBootIsAwaitedAreRefusedAndTouchNothing) {
  server.bootComplete = false;
  // Starting at TRUE, a FALSE afterwards proves both that the step ran and that the call was
  // refused.
  BOOL logout = TRUE, uninitialize = TRUE, initialize = TRUE, login = TRUE;
  courier.Post([&] {
    logout = kqv->Logout();
    uninitialize = kqv->UnInitialize();
    initialize = kqv->Initialize(nullptr);
    login = kqv->LoginEx(1, nullptr);
    EXPECT_NE(kqv->GetDarvo().Document().m_lpDispatch, nullptr) << "the data server stays connected";
    EXPECT_NE(kqv->GetHardware().Document().m_lpDispatch, nullptr) << "the boot's hardware connection stays";
    EXPECT_TRUE(app->IsEventDeliveryEnabled());
  });
  // Posted after the calls above, so the cancel arrives when they have been answered.
  CancelFromTheBootWindow();
  EXPECT_FALSE(kqv->LoginEx(0, nullptr));
  EXPECT_FALSE(logout);
  EXPECT_FALSE(uninitialize);
  EXPECT_FALSE(initialize);
  EXPECT_FALSE(login);
  ExpectNothingLeft("refused calls");
  EXPECT_TRUE(kqv->UnInitialize()) << "after the log-in the calls are served again";
}

TEST_F(BootFailure, AMemberWhoseServerCallFailsAnswersTheFailureAndTheObjectStaysUsable) {
  server.systemState = 2;
  // Over the doubles the recording's reset, whose answer the log-in gives, does not get through;
  // the hardware is booted all the same.
  kqv->GetTools().ClearCalls();
  EXPECT_FALSE(kqv->LoginEx(0, nullptr));
  ASSERT_TRUE(kqv->IsLoggedIn()) << (Shown().empty() ? "" : Shown().front());
  EXPECT_EQ(kqv->GetTools().Calls().front(), "ResetRecordData");
  CComPtr<IDispatch> info;
  info.Attach(CoKqvInfo::Create(kqv));
  ASSERT_TRUE(info);

  server.failing.insert("bGetSystemState");
  CComVariant state;
  // The caller owns the three strings a failing Invoke puts in here and has to free them, as is
  // done below.
  EXCEPINFO error{};
  EXPECT_EQ(Call(info, 9, DISPATCH_METHOD, {}, &state, &error), DISP_E_EXCEPTION);
  EXPECT_EQ(error.scode, DISP_E_EXCEPTION);
  ASSERT_NE(error.bstrDescription, nullptr);
  // 0x80004005 is E_FAIL: the server call's own code has to reach the client inside the text,
  // while scode carries the general exception code.
  EXPECT_NE(yrel::com::BstrToUtf8(error.bstrDescription).find("0x80004005"), std::string::npos)
      << yrel::com::BstrToUtf8(error.bstrDescription);
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
  // Through the interface the error object tells the same.
  CComPtr<IKqvInfo> typed;
  ASSERT_EQ(info->QueryInterface(IID_IKqvInfo, reinterpret_cast<void**>(&typed)), S_OK);
  // Starts at -1 so that the 0 read afterwards shows the failing member cleared it.
  LONG slider = -1;
  EXPECT_EQ(typed->GetTubusSliderState(&slider), DISP_E_EXCEPTION);
  EXPECT_EQ(slider, 0) << "the out-value stays cleared";
  CComPtr<IErrorInfo> report;
  // GetErrorInfo takes the error object off the thread, so it is read once and right after the
  // failing call.
  ASSERT_EQ(GetErrorInfo(0, &report), S_OK);
  CComBSTR description;
  report->GetDescription(&description);
  EXPECT_FALSE(yrel::com::BstrToUtf8(description).empty());

  server.failing.erase("bGetSystemState");
  state.Clear();
  ASSERT_EQ(Call(info, 9, DISPATCH_METHOD, {}, &state), S_OK) << "the object goes on serving";
  EXPECT_EQ(state.vt, VT_I4);
  EXPECT_EQ(state.lVal, 2);
  EXPECT_TRUE(kqv->IsLoggedIn());
}

}  // namespace
