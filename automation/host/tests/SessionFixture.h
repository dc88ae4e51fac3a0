#pragma once
// The root object's session in a test process: the real servers
// ("Darvo.Document", "Ketra.Document", "Rastrion.YrelRastrion",
// "STATIVO.Microscope") registered for the COM runtime to load, the
// simulated instrument installed and reset, the host started with a user
// interface window as its parent.
#include "automation/host/tests/HostFixture.h"

#include <string>

#include "fcs/display/testing/FakeCorvisto.h"
#include "platform/afx/Wnd.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/Clipboard.h"
#include "platform/win/gdi/WinGdi.h"

namespace kqv::testing {

inline std::string DatabasePath() { return yrel::testing::TestHome() + "/Database/KetraHardware.mdb"; }

class Session : public HostTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome())); }
  void SetUp() override {
    HostTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* path : {KETRA_SERVER_PATH, RASTRION_SERVER_PATH, DARVO_SERVER_PATH, STATIVO_SERVER_PATH})
      ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(path), S_OK) << path;
    // The simulated instrument has an FCS unit: the data server's boot asks for its display server.
    ASSERT_EQ(yrel::fcs::testing::FakeCorvisto::RegisterFactory(&fcsDisplayCookie), S_OK);
    // The simulated instrument as a fresh process finds it: the board and the CAN bus's drives.
    yrel::instrument::SimulatedBoard::Instance().Reset();
    yrel::instrument::CanGateway::Instance().Reset();
    Start();
    if (HasFatalFailure()) return;
    kqv = &app->GetKqv();
    ui = CreateWindowExA(0, "Static", "user interface", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                         nullptr);
    app->SetParentWindowHandle(ui);
  }
  void TearDown() override {
    if (kqv) kqv->UnInitialize();
    if (app && app->IsStarted()) app->ExitInstance();
    app.reset();
    DestroyWindow(ui);
    if (fcsDisplayCookie) yrel::fcs::testing::FakeCorvisto::RevokeFactory(fcsDisplayCookie);
    HostTest::TearDown();
  }
  // A recording the user made and has not saved: a picture pasted from the
  // clipboard through the data server's main frame. Answers the number of
  // recording documents afterwards.
  long MakeUnsavedRecording() {
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, 32, 24);
    ReleaseDC(nullptr, screen);
    if (!OpenClipboard(nullptr)) return -1;
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, picture);
    CloseClipboard();
    CWnd* dataServerFrame = AfxGetMainWnd();  // the data server's application replaced the framework's
    if (!dataServerFrame || dataServerFrame == app->m_pMainWnd) return -1;
    constexpr UINT kPasteBitmap = 4436;  // the data server's "Paste bitmap" command
    SendMessageA(dataServerFrame->m_hWnd, WM_COMMAND, kPasteBitmap, 0);
    Pump();
    return RecordingDocumentCount();
  }
  long RecordingDocumentCount() {
    CComVariant count;
    CComDispatchDriver(kqv->GetDarvo().RecordingDocuments().m_lpDispatch).InvokeN(1, {}, &count);
    return count.vt == VT_I4 ? count.lVal : -1;
  }
  DWORD fcsDisplayCookie = 0;
  CKqv* kqv = nullptr;
  HWND ui = nullptr;
};

}  // namespace kqv::testing
