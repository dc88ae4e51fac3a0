#pragma once
// "Fluxpanel.Document" on a client's road: the automation host's
// application made by ProgID and logged in on the simulated instrument, its
// data server booting the real FCS display server on the hardware server;
// the document made by ProgID, connected to the host's root and driven by
// DISPID, its windows reached by their captions and control ids, with the
// host's messages pumped while the instrument measures.
#include "automation/host/tests/HostFixture.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/session/testing/DarvoClient.h"
#include "fcs/methodui/link/FcsProxies.h"
#include "platform/atl/CComDispatchDriver.h"
#include "platform/com/DispatchCall.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace fluxpanel::road {

namespace road = yrel::session::testing;
using kqv::testing::Pump;

// The members used on the road.
enum : DISPID {
  kExternalDarvoObject = 11,  // host root
  kLoginEx = 128,
  kCorvisto = 114,            // data server document
  kHardwareDocument = 14,
  kMeasureParameters = 7,     // FCS display server root
  kMethodDatabase = 8,
  kIsMeasureRunning = 13,
  kEvaluate = 24,
  kSaveMeasureParameters = 27,
  kSetWriteToMethodAllowed = 28,
  kMethodAdministration = 1,  // Fluxpanel.Document
  kMeasure = 2,
  kMethodDevelopment = 3,
  kAdjust = 7,
  kSetKqvObject = 12,
};

class FluxpanelRoad : public kqv::testing::HostTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome())); }
  void SetUp() override {
    std::remove((yrel::testing::TestHome() + "/METHODS/Methods.mdb").c_str());
    HostTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* path : {KETRA_SERVER_PATH, RASTRION_SERVER_PATH, DARVO_SERVER_PATH, STATIVO_SERVER_PATH,
                             CORVISTO_SERVER_PATH, CORRELIX_SERVER_PATH, FLUXPANEL_SERVER_PATH})
      ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(path), S_OK) << path;
    // The simulated instrument as a fresh process finds it: the board and the CAN bus's drives.
    yrel::instrument::SimulatedBoard::Instance().Reset();
    yrel::instrument::CanGateway::Instance().Reset();
    Start();
    if (HasFatalFailure()) return;
    ui = CreateWindowExA(0, "Static", "user interface", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                         nullptr);
    app->SetParentWindowHandle(ui);
    ASSERT_EQ(entry.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
    CComPtr<IKqv> kqvRoot;
    ASSERT_EQ(entry->get_Kqv7(&kqvRoot), S_OK);
    root = kqvRoot.p;
    const std::string database = yrel::testing::TestHome() + "/Database/KetraHardware.mdb";
    ASSERT_EQ(road::CallLong(root, kLoginEx, {CComVariant(SHORT(0)), CComVariant(database.c_str())}), -1);
    session = road::CallObject(root, kExternalDarvoObject);
    ASSERT_TRUE(session);
    corvisto = road::CallObject(session, kCorvisto);
    ASSERT_TRUE(corvisto) << "the data server hands out the FCS display server";
    ASSERT_EQ(document.CoCreateInstance(u"Fluxpanel.Document"), S_OK);
    ASSERT_EQ(road::CallLong(document, kSetKqvObject, {CComVariant(root.p)}), -1);
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    if (document) road::Call(document, kSetKqvObject, {CComVariant(static_cast<IDispatch*>(nullptr))});
    document.Release();
    database.ReleaseDispatch();
    Pump();
    corvisto.Release();
    session.Release();
    root.Release();
    entry.Release();
    if (app) app->GetKqv().UnInitialize();
    if (app && app->IsStarted()) app->ExitInstance();
    app.reset();
    DestroyWindow(ui);
    HostTest::TearDown();
  }

  // Pumps the host's messages until `done` or the time is up.
  static bool PumpUntil(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  bool Measuring() { return road::CallLong(corvisto, kIsMeasureRunning) != 0; }

  // A top-level window by its caption.
  static HWND FindTopWindow(const std::string& caption) { return FindWindowExA(nullptr, nullptr, nullptr, caption.c_str()); }
  // The child window (at any depth) that holds a control of this id.
  static HWND FindControlParent(HWND top, int id) {
    if (GetDlgItem(top, id)) return top;
    struct Search {
      int id;
      HWND found;
    } search{id, nullptr};
    EnumChildWindows(top, [](HWND w, LPARAM p) -> BOOL {
      auto* s = reinterpret_cast<Search*>(p);
      if (GetDlgItem(w, s->id)) return s->found = w, FALSE;
      return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  static void Command(HWND dialog, int id, int code = BN_CLICKED) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  // A left click of a control at a point of its own, as the mouse makes it.
  static void Click(HWND dialog, int id, POINT at = {3, 3}) {
    HWND control = GetDlgItem(dialog, id);
    ASSERT_TRUE(control) << id;
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
  static void Choose(HWND dialog, int combo, const char* text) {
    const LRESULT index =
        SendDlgItemMessageA(dialog, combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_NE(index, CB_ERR) << text;
    SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, index, 0);
    Command(dialog, combo, CBN_SELCHANGE);
  }
  static std::string Text(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  static std::string Boxes() {
    std::string texts;
    for (const auto& call : yrel::platform::TakeUiCalls())
      texts += "[" + call.text + "] ";
    return texts;
  }

  // A stored method made ready to measure, as earlier work would leave it:
  // one short run without kinetics, its beam path adjusted (the pinholes'
  // positions stored), its laser switched on.
  void PrepareStoredMethod(const char* method) {
    database.AttachDispatch(road::CallObject(corvisto, kMethodDatabase).Detach());
    ASSERT_TRUE(database.MethodMoveSilent(method));
    {
      CKqvProxy<IFcsMeasureParameters> stored;
      stored.AttachDispatch(database.MethodMeasureParameters());
      stored.put_MeasureTime(1.0);
      stored.put_MeasureRepeatCount(1);
      stored.put_Kinetics(0);
    }
    const CString beamPath = database.MethodBeamPathName();
    ASSERT_TRUE(database.BeamPathMoveSilent(beamPath));
    CKqvProxy<IFcsBeamPath> stored;
    stored.AttachDispatch(database.BeamPath());
    stored.put_PinholeAdjustment(40000.0);
    for (LONG i = 0; i < stored.get_DetectorCount(); ++i) {
      stored.put_DetectorPinholePositionX(i, 100.0);
      stored.put_DetectorPinholePositionY(i, 100.0);
      stored.put_DetectorPinholePositionZ(i, 50.0);
    }
    ASSERT_TRUE(SwitchOnLaser("Argon"));
  }
  // Yes to a question, OK to everything else.
  static yrel::platform::UiAnswer AnswerAsTheUser(const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    const UINT buttons = call.style & 0xF;
    answer.result = call.kind == yrel::platform::UiKind::Box && (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
                        ? IDYES
                        : IDOK;
    return answer;
  }

  // A laser of the simulated instrument switched on (state 1), through the
  // hardware server's document below the data server's.
  bool SwitchOnLaser(const char* name) {
    CComPtr<IDispatch> objects = road::CallObject(road::CallObject(session, kHardwareDocument), 3);
    if (!objects) return false;
    CComVariant lasers, laser;
    if (FAILED(CComDispatchDriver(objects.p).GetPropertyByName(u"pLasers", &lasers)) || lasers.vt != VT_DISPATCH)
      return false;
    DISPID item = 0;
    CComVariant key(name);
    if (FAILED(CComDispatchDriver(lasers.pdispVal).GetIDOfName(u"pItem", &item)) ||
        FAILED(yrel::com::DispatchInvoke(lasers.pdispVal, item, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &key, 1,
                                         &laser)) ||
        laser.vt != VT_DISPATCH || !laser.pdispVal)
      return false;
    CComVariant on(LONG(1));
    return SUCCEEDED(CComDispatchDriver(laser.pdispVal).PutPropertyByName(u"lState", &on));
  }

  CKqvProxy<IFcsMethodDatabase> database;
  CComPtr<IKqvApplication> entry;
  CComPtr<IDispatch> root, session, corvisto, document;
  HWND ui = nullptr;
};

}  // namespace fluxpanel::road
