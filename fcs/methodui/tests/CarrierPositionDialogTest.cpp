// "Carrier Position" over the FCS display server's method database, with
// the stage and focus drives answered by a stand-in of the server's root:
// opening and closing (506, 507, camera mirror, stage key and step), the
// carrier taken over by Close, chamber clicks and arrow steps with a failed
// move, orientation with and without a chosen chamber, the filled chamber
// within 0.005 mm, focus steps and the stored focus, the step slider, and
// the camera view with its failure and the camera window.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fcs/methodui/dialogs/CameraZoomDialog.h"
#include "fcs/methodui/dialogs/CarrierPositionDialog.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "platform/afx/OleControlSite.h"
#include "platform/afx/WinApp.h"
#include "platform/instrument/camera/SensorModel.h"
#include "platform/win/Controls.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/UiService.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowMessages.h"

namespace carrier_position_test {

using namespace fluxpanel::testing;
using yrel::platform::UiCall;
using yrel::platform::UiKind;

constexpr int kCombo = 1004;

// The measure parameters with the stage key in use kept here (the server
// keeps it in the instrument's controller) and every other member passed on.
class StageKeyStandIn final : public yrel::com::testing::CountedDispatch {
 public:
  ~StageKeyStandIn() override {
    if (inner) inner->Release();
  }
  STDMETHOD(Invoke)(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* error, UINT* argError) override {
    if (id == 84 && params && params->cArgs == 1 && params->rgvarg[0].vt == VT_BSTR) {
      key = yrel::com::BstrToUtf8(params->rgvarg[0].bstrVal);
      return S_OK;
    }
    if (id == 86) {
      if (result) result->vt = VT_BSTR, result->bstrVal = yrel::com::BstrFromUtf8(key.c_str());
      return S_OK;
    }
    return inner->Invoke(id, iid, lcid, flags, params, result, error, argError);
  }
  IDispatch* inner = nullptr;
  std::string key = "Stage";
};

// The server's root with its stage and focus members answered here (metres)
// and every other member passed on.
class DrivesStandIn final : public yrel::com::testing::CountedDispatch {
 public:
  explicit DrivesStandIn(IDispatch* inner) : inner_(inner) {}
  STDMETHOD(Invoke)(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* error, UINT* argError) override {
    auto number = [&](UINT i) {
      VARIANT v;
      VariantInit(&v);
      VariantChangeType(&v, &params->rgvarg[i], 0, VT_R8);
      return v.dblVal;
    };
    auto answer = [&](bool ok) {
      if (result) result->vt = VT_I2, result->iVal = ok ? -1 : 0;
      return S_OK;
    };
    switch (id) {
      case 7:  // MeasureParameters
        if (!parameters.inner) {
          VARIANT real;
          VariantInit(&real);
          if (HRESULT hr = inner_->Invoke(id, iid, lcid, flags, params, &real, error, argError); FAILED(hr)) return hr;
          if (real.vt != VT_DISPATCH || !real.pdispVal) return E_FAIL;
          parameters.inner = real.pdispVal;
        }
        if (result) result->vt = VT_DISPATCH, result->pdispVal = &parameters, parameters.AddRef();
        return S_OK;
      case 1:  // StageSpeedIndex
        if (flags & DISPATCH_PROPERTYPUT) {
          speed = static_cast<LONG>(number(0));
          return S_OK;
        }
        if (result) result->vt = VT_I4, result->lVal = speed;
        return S_OK;
      case 31:  // MoveStageToPosition (arguments arrive last first)
        moves.emplace_back(number(1), number(0));
        if (moveOk) x = number(1), y = number(0);
        return answer(moveOk);
      case 32:
        focusMoves.push_back(number(0));
        if (focusOk) z = number(0);
        return answer(focusOk);
      case 33: ++loadPosition; return answer(true);
      case 34: ++workPosition; return answer(true);
      case 35:
        if (!positionOk) return answer(false);
        *params->rgvarg[1].pdblVal = x;
        *params->rgvarg[0].pdblVal = y;
        return answer(true);
      case 36:
        *params->rgvarg[0].pdblVal = z;
        return answer(true);
      case 37: unlocks.push_back(number(0) != 0); return answer(unlockOk);
      case 40: return answer(stageBusy);
      case 41: return answer(false);
      case 42: mirror.push_back(static_cast<LONG>(number(0))); return answer(true);
      case 49:
        *params->rgvarg[2].pdblVal = 1e-6;
        *params->rgvarg[1].pdblVal = 1e-3;
        *params->rgvarg[0].pdblVal = 1e-6;
        return S_OK;
      case 50:
        if (result) result->vt = VT_R8, result->dblVal = step;
        return S_OK;
      case 51: steps.push_back(number(0)); return S_OK;
      default: return inner_->Invoke(id, iid, lcid, flags, params, result, error, argError);
    }
  }
  IDispatch* inner_;
  StageKeyStandIn parameters;
  double x = 0.01, y = -0.02, z = 0.0015, step = 1e-4;
  LONG speed = 1;
  bool moveOk = true, focusOk = true, positionOk = true, unlockOk = true, stageBusy = false;
  int loadPosition = 0, workPosition = 0;
  std::vector<std::pair<double, double>> moves;
  std::vector<double> focusMoves, steps;
  std::vector<bool> unlocks;
  std::vector<LONG> mirror;
};

class Listener final : public CFcsLinkWindow {
 public:
  HWND GetLinkHwnd() const override { return window; }
  void OnThrowEvent(long code, VARIANT*) override { told.push_back(code); }
  void OnThrowPropertyEvent(long, const char*, long, VARIANT*) override {}
  HWND window = nullptr;
  std::vector<long> told;
};

class CarrierPositionDialogTest : public CorvistoFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    CorvistoFixture::SetUp();
    yrel::platform::AnswerEveryCall(IDOK);
    AfxEnableControlContainer();
    app = std::make_unique<CWinApp>("Fluxpanel");
    app->SetRegistryKey("Gorm Kvist Pelm GmbH");
    SetFluxpanelApp(app.get());
    drives = std::make_unique<DrivesStandIn>(corvisto.p);
    link = std::make_unique<CFcsServerLink>();
    darvo.AddRef();
    link->darvo.AttachDispatch(&darvo);
    drives->AddRef();
    link->corvisto.AttachDispatch(drives.get());
    listener.window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    link->RegisterWindow(&listener);
  }
  void TearDown() override {
    dialog.reset();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    link->UnregisterWindow(&listener);
    DestroyWindow(listener.window);
    link.reset();
    SetFluxpanelApp(nullptr);
    app.reset();
    CorvistoFixture::TearDown();
  }
  void Open() {
    dialog = std::make_unique<CCarrierPositionDlg>();
    dialog->AttachLink(link.get());
    ASSERT_TRUE(dialog->CreateModeless());
    yrel::platform::TakeUiCalls();
  }
  void Choose(const char* name) {
    const LRESULT index = SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(name));
    ASSERT_NE(index, CB_ERR) << name;
    SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_SETCURSEL, index, 0);
    SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(kCombo, CBN_SELCHANGE), 0);
  }
  void Command(int id) { SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // A left click of an outside control at a point of its own.
  void Click(int id, POINT at = {3, 3}) {
    HWND control = GetDlgItem(dialog->m_hWnd, id);
    ASSERT_TRUE(control) << id;
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
  // A click on a chamber of the grid, through the mouse frame.
  void ClickChamber(int index) {
    POINT at = dialog->Grid().CellCentre(index);
    ClientToScreen(dialog->m_hWnd, &at);
    ScreenToClient(GetDlgItem(dialog->m_hWnd, 1210), &at);
    Click(1210, at);
  }
  void StageMoved() {
    VARIANT empty;
    VariantInit(&empty);
    link->BroadcastPropertyEvent(0, "STAGE", 1, &empty);
  }
  std::string Text(int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog->m_hWnd, id, text, sizeof text);
    return text;
  }
  bool Visible(int id) { return (GetWindowLongPtrA(GetDlgItem(dialog->m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0; }
  bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(dialog->m_hWnd, id)) != 0; }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const UiCall& call : yrel::platform::TakeUiCalls())
      if (call.kind == UiKind::Box) texts.push_back(call.text);
    return texts;
  }
  // Orients the shown carrier with chamber `index` centred at the stage.
  void Orient(int index) {
    Command(1236);
    ClickChamber(index);
    Command(1236);
  }

  std::unique_ptr<CWinApp> app;
  std::unique_ptr<DrivesStandIn> drives;
  std::unique_ptr<CFcsServerLink> link;
  Listener listener;
  std::unique_ptr<CCarrierPositionDlg> dialog;
};

TEST_F(CarrierPositionDialogTest, OpeningTakesTheStageAndClosingGivesItBackWithTheCarrierForTheNextMeasurement) {
  drives->parameters.key = "StageP";
  Open();
  EXPECT_EQ(listener.told, std::vector<long>{506});
  EXPECT_EQ(drives->mirror, std::vector<LONG>{1});
  EXPECT_EQ(drives->unlocks, std::vector<bool>{false});
  EXPECT_TRUE(dialog->AreDrivesLocked());
  EXPECT_EQ(dialog->SavedStageKey().str(), "StageP");
  EXPECT_EQ(link->parameters.driver.GetCurrentStage().str(), "Stage");
  EXPECT_DOUBLE_EQ(dialog->StageX(), 10.0);
  EXPECT_DOUBLE_EQ(dialog->StageY(), -20.0);
  EXPECT_EQ(Text(1173), "1500.0") << "micrometres";
  EXPECT_EQ(Text(1241), "+ 200 \xC2\xB5m");
  EXPECT_EQ(Text(1242), "- 200 \xC2\xB5m");
  EXPECT_EQ(SendDlgItemMessageA(dialog->m_hWnd, 1301, CB_GETCURSEL, 0, 0), 1);
  EXPECT_DOUBLE_EQ(dialog->StepSlider().GetValue(), 100.0);
  EXPECT_FALSE(Visible(1250)) << "the camera window stays hidden";

  Choose("96 well MTP");
  ASSERT_TRUE(dialog->IsCarrierValid());
  EXPECT_EQ(dialog->Grid().CellCount(), 96);
  EXPECT_TRUE(Visible(1159));
  EXPECT_TRUE(Visible(1236));
  SendDlgItemMessageA(dialog->m_hWnd, 1301, CB_SETCURSEL, 2, 0);
  SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(1301, CBN_SELCHANGE), 0);
  EXPECT_EQ(drives->speed, 2);

  drives->mirror.clear();
  Command(IDOK);
  EXPECT_FALSE(IsWindow(dialog->m_hWnd));
  EXPECT_EQ(link->parameters.sampleCarrier.driver.get_Name().str(), "96 well MTP");
  EXPECT_EQ(listener.told, (std::vector<long>{506, 507}));
  EXPECT_EQ(drives->mirror, std::vector<LONG>{0});
  ASSERT_EQ(drives->steps.size(), 1u);
  EXPECT_NEAR(drives->steps[0], 1e-4, 1e-12);
  EXPECT_EQ(drives->parameters.key, "StageP") << "the key in use before";
}

TEST_F(CarrierPositionDialogTest, ACarrierTheDatabaseLacksShowsNoGridAndCloseKeepsTheMeasurementsCarrier) {
  const CString before =
      FcsCallOr([&] { return link->parameters.sampleCarrier.driver.get_Name(); }, CString("no carrier"));
  Open();
  SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(kCombo, CBN_SELCHANGE), 0);
  EXPECT_FALSE(dialog->IsCarrierValid());
  EXPECT_FALSE(Visible(1159));
  EXPECT_FALSE(Visible(1236));
  EXPECT_FALSE(Visible(1167));
  EXPECT_EQ(dialog->Grid().CellCount(), 0);
  dialog->ChooseChamber(10, 10);
  EXPECT_TRUE(drives->moves.empty());
  Command(IDOK);
  EXPECT_EQ(FcsCallOr([&] { return link->parameters.sampleCarrier.driver.get_Name(); }, CString("no carrier")).str(),
            before.str());
}

TEST_F(CarrierPositionDialogTest, ChambersAndArrowsMoveTheStageAndAFailedMoveIsReported) {
  Open();
  Choose("96 well MTP");
  ClickChamber(13);
  ASSERT_EQ(drives->moves.size(), 1u);
  double x = 0, y = 0;
  dialog->Grid().StagePosition(13, x, y);
  EXPECT_NEAR(drives->moves[0].first, x / 1000, 1e-12);
  EXPECT_NEAR(drives->moves[0].second, y / 1000, 1e-12);
  EXPECT_EQ(Text(1167), dialog->Grid().IndexName(13).str());
  EXPECT_EQ(dialog->Grid().Current(), 13);

  drives->moveOk = false;
  ClickChamber(14);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error during stage movement."});
  EXPECT_EQ(Text(1167), dialog->Grid().IndexName(13).str()) << "a failed move leaves the name";
  drives->moveOk = true;

  // Arrows step by the slider's micrometres from where the stage is.
  const struct {
    int button;
    double dx, dy;  // mm
  } arrows[] = {{1305, 0, 0.1}, {1303, 0, -0.1}, {1304, 0.1, 0}, {1306, -0.1, 0}};
  for (const auto& a : arrows) {
    drives->x = 0.03, drives->y = -0.04;
    drives->moves.clear();
    Click(a.button);
    ASSERT_EQ(drives->moves.size(), 1u) << a.button;
    EXPECT_NEAR(drives->moves[0].first, 0.03 + a.dx / 1000, 1e-12) << a.button;
    EXPECT_NEAR(drives->moves[0].second, -0.04 + a.dy / 1000, 1e-12) << a.button;
  }
  drives->positionOk = false;
  drives->moves.clear();
  Click(1305);
  EXPECT_TRUE(drives->moves.empty()) << "no position, no step";
}

TEST_F(CarrierPositionDialogTest, OrientationTakesTheReferenceFromTheCentredChamber) {
  Open();
  Choose("96 well MTP");
  drives->unlocks.clear();
  Command(1236);
  EXPECT_TRUE(dialog->IsOrienting());
  EXPECT_EQ(drives->unlocks, std::vector<bool>{true});
  EXPECT_FALSE(dialog->AreDrivesLocked());
  EXPECT_TRUE(Visible(1235));
  EXPECT_FALSE(Visible(1167));
  EXPECT_FALSE(Enabled(kCombo));
  ClickChamber(26);
  EXPECT_TRUE(drives->moves.empty()) << "during orientation a click only marks";
  EXPECT_EQ(dialog->Grid().IsSelected(26), 2);
  double x0 = 0, y0 = 0, xs = 0, ys = 0;
  dialog->Grid().StagePosition(0, x0, y0);
  dialog->Grid().StagePosition(26, xs, ys);
  drives->x = 0.05, drives->y = -0.03;
  Command(1236);
  EXPECT_FALSE(dialog->IsOrienting());
  EXPECT_EQ(drives->unlocks, (std::vector<bool>{true, false}));
  EXPECT_TRUE(dialog->AreDrivesLocked());
  EXPECT_FALSE(Visible(1235));
  EXPECT_TRUE(Enabled(kCombo));
  ASSERT_TRUE(link->methodDatabase.driver.SampleCarrierMoveSilent("96 well MTP"));
  EXPECT_NEAR(link->methodDatabase.sampleCarrier.driver.get_ReferencePositionX(), 0.05 + (x0 - xs) / 1000, 1e-12);
  EXPECT_NEAR(link->methodDatabase.sampleCarrier.driver.get_ReferencePositionY(), -0.03 + (y0 - ys) / 1000, 1e-12);
  ASSERT_TRUE(CCarrierGrid::IsModuleOriented());
  EXPECT_EQ(dialog->Grid().Current(), 26) << "the centred chamber is the current one";
  EXPECT_EQ(dialog->Grid().IsSelected(26), 2);

  // The chamber under the stage is filled within 0.005 mm of its centre.
  double cx = 0, cy = 0;
  dialog->Grid().StagePosition(40, cx, cy);
  const struct {
    double offset;  // mm
    BYTE state;
  } cases[] = {{0.0, 2}, {0.004, 2}, {0.005, 0}, {1.0, 0}};
  for (const auto& c : cases) {
    drives->x = (cx + c.offset) / 1000, drives->y = cy / 1000;
    StageMoved();
    EXPECT_EQ(dialog->Grid().Current(), 40) << c.offset;
    EXPECT_EQ(dialog->Grid().IsSelected(40), c.state) << c.offset;
  }
  EXPECT_NEAR(dialog->StageX(), cx + 1.0, 1e-9);
}

TEST_F(CarrierPositionDialogTest, OrientationWithoutAChamberIsRefusedAndStillLocksTheDrives) {
  Open();
  Choose("96 well MTP");
  dialog->Grid().SetCurrent(-1, FALSE);
  const double reference = link->methodDatabase.sampleCarrier.driver.get_ReferencePositionX();
  Command(1236);
  drives->unlocks.clear();
  Command(1236);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"No chamber selected !"});
  EXPECT_EQ(drives->unlocks, std::vector<bool>{false});
  EXPECT_TRUE(dialog->AreDrivesLocked());
  EXPECT_EQ(link->methodDatabase.sampleCarrier.driver.get_ReferencePositionX(), reference) << "nothing written";

  // A failed move while orienting hands the drives back to the hand.
  Command(1236);
  drives->unlocks.clear();
  drives->moveOk = false;
  EXPECT_FALSE(dialog->MoveStage(1.0, 2.0));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error during stage movement."});
  EXPECT_EQ(drives->unlocks, (std::vector<bool>{false, true})) << "locked for the move, unlocked after";
  EXPECT_FALSE(dialog->AreDrivesLocked());
  // A refused unlock leaves the flag as it was.
  drives->unlockOk = false;
  drives->moveOk = true;
  EXPECT_TRUE(dialog->MoveStage(1.0, 2.0));
  EXPECT_FALSE(dialog->AreDrivesLocked());
  // The window going ends the orientation with the drives locked.
  drives->unlockOk = true;
  drives->unlocks.clear();
  dialog->DestroyWindow();
  EXPECT_EQ(drives->unlocks, std::vector<bool>{false});
}

TEST_F(CarrierPositionDialogTest, TheFocusMovesInStepsToTheStoredPositionAndToWorkAndLoad) {
  CCarrierPositionDlg::SetStoredFocus(-2000.0);
  Open();
  EXPECT_EQ(Text(1240), "Reuse ");
  EXPECT_FALSE(Enabled(1240)) << "none stored";
  Command(1241);
  Command(1242);
  ASSERT_EQ(drives->focusMoves.size(), 2u);
  EXPECT_NEAR(drives->focusMoves[0], 0.0017, 1e-12);
  EXPECT_NEAR(drives->focusMoves[1], 0.0015, 1e-12);
  EXPECT_EQ(Text(1173), "1500.0");

  Command(1239);  // "Store"
  EXPECT_DOUBLE_EQ(CCarrierPositionDlg::StoredFocus(), 1.5);
  EXPECT_EQ(Text(1240), "Reuse 1500.0");
  EXPECT_TRUE(Enabled(1240));
  drives->focusMoves.clear();
  SetDlgItemTextA(dialog->m_hWnd, 1173, "stale");
  Command(1240);
  EXPECT_TRUE(drives->focusMoves.empty()) << "already there";
  EXPECT_EQ(Text(1173), "stale") << "not even the label";

  drives->focusOk = false;
  Command(1241);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error during focus drive movement."});
  EXPECT_DOUBLE_EQ(dialog->FocusZ(), 1.5) << "the failed move keeps the position";
  EXPECT_EQ(Text(1173), "1700.0") << "the label shows the target all the same";

  Command(1244);
  Command(1246);
  EXPECT_EQ(drives->workPosition, 1);
  EXPECT_EQ(drives->loadPosition, 1);

  // A stored focus of -999 mm counts as stored and is kept for later runs.
  CCarrierPositionDlg::SetStoredFocus(-999.0);
  dialog.reset();
  Open();
  EXPECT_EQ(Text(1240), "Reuse -999000.0");
  EXPECT_TRUE(Enabled(1240));
}

TEST_F(CarrierPositionDialogTest, TheSliderWritesTheStepAtOnceOnlyWhenTheStageWasInUseBefore) {
  for (const char* key : {"Stage", "StageP"}) {
    drives->parameters.key = key;
    Open();
    drives->steps.clear();
    SendMessageA(GetDlgItem(dialog->m_hWnd, 1233), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(drives->steps.size(), std::string(key) == "Stage" ? 1u : 0u) << key;
    dialog->DestroyWindow();
    ASSERT_FALSE(drives->steps.empty()) << key;
    EXPECT_NEAR(drives->steps.back(), 101e-6, 1e-12) << "written when the window goes: " << key;
    EXPECT_EQ(drives->parameters.key, key);
  }
}

TEST_F(CarrierPositionDialogTest, TheCameraViewRunsWithTheDialogAndItsFailureIsTold) {
  Open();
  CCamera& camera = dialog->Camera();
  ASSERT_TRUE(camera.m_hWnd);
  // Started once with the dialog: the camera's first picture is shown.
  ShowWindow(dialog->m_hWnd, SW_SHOWNA);
  UpdateWindow(camera.m_hWnd);
  HBITMAP grab = yrel::platform::win::CaptureWindow(camera.m_hWnd);
  BITMAP picture{};
  GetObjectA(grab, sizeof picture, &picture);
  const auto* bits = static_cast<const DWORD*>(picture.bmBits);
  ASSERT_TRUE(bits && picture.bmWidth > 10 && picture.bmHeight > 7);
  EXPECT_EQ(static_cast<int>(bits[7 * picture.bmWidth + 10] & 0xFF), yrel::instrument::SensorSample(10, 7, 1, 0, 8));
  DeleteObject(grab);
  const struct {
    bool release;  // the view lets the camera go before it starts again
    std::vector<std::string> boxes;
  } cases[] = {{false, {}}, {true, {"The camera is in use by another view."}}};
  for (const auto& c : cases) {
    if (c.release) camera.ReleaseCamera();
    camera.StartAcquisition(3);
    EXPECT_EQ(Boxes(), c.boxes) << c.release;
    camera.TakeCamera();
  }
}

TEST_F(CarrierPositionDialogTest, ZoomLetsTheCameraGoToTheCameraWindowSizedToItsPicture) {
  Open();
  const int frame = GetSystemMetrics(SM_CYDLGFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  RECT window{}, view{}, asked{};
  bool whileZoomed = false, ended = false;
  std::vector<std::string> zoomBoxes;
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != UiKind::Dialog) return answer;
    GetWindowRect(call.window, &window);
    HWND zoomView = GetDlgItem(call.window, CCameraZoomDlg::kView);
    GetWindowRect(zoomView, &view);
    MapWindowPoints(nullptr, call.window, reinterpret_cast<POINT*>(&view), 2);
    // The carrier's own view has let the camera go meanwhile.
    dialog->Camera().StartAcquisition(3);
    whileZoomed = !Boxes().empty();
    // A failure of the window's own view is told by the window.
    CCamera own;
    own.Attach(zoomView);
    own.ReleaseCamera();
    own.StartAcquisition(3);
    own.Detach();
    for (const UiCall& box : yrel::platform::TakeUiCalls())
      if (box.kind == UiKind::Box && box.owner == call.window) zoomBoxes.push_back(box.text);
    // The view asks for a client rectangle, then to be closed.
    auto* zoom = dynamic_cast<CCameraZoomDlg*>(CWnd::FromHandlePermanent(call.window));
    if (!zoom) return answer;
    zoom->OnViewResize(0, 0, 300, 200);
    GetWindowRect(call.window, &asked);
    zoom->OnViewClose();
    ended = true;
    return answer;
  });
  Command(1250);
  yrel::platform::ClearUiScript();
  EXPECT_EQ(window.right - window.left, 256 + 2 * frame);
  EXPECT_EQ(window.bottom - window.top, 192 + caption + 2 * frame);
  EXPECT_EQ(view.left, 0);
  EXPECT_EQ(view.top, 0);
  EXPECT_EQ(view.right, 256);
  EXPECT_EQ(view.bottom, 192);
  EXPECT_TRUE(whileZoomed) << "the camera was the window's";
  EXPECT_EQ(zoomBoxes, std::vector<std::string>{"The camera is in use by another view."});
  ASSERT_TRUE(ended);
  EXPECT_EQ(asked.left, window.left);
  EXPECT_EQ(asked.top, window.top);
  // The client's corner in the screen plus the right border: the client
  // becomes 300 x 200.
  EXPECT_EQ(asked.right - asked.left, 300 + 2 * frame);
  EXPECT_EQ(asked.bottom - asked.top, 200 + caption + 2 * frame);
  // Back: the carrier's view holds the camera again and has started.
  EXPECT_TRUE(Boxes().empty());
  dialog->Camera().StartAcquisition(3);
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace carrier_position_test
