// "Method Optimization" against the FCS display server on the simulated
// instrument: its pages shown one at a time, a refusing page shown before
// anything starts, the store and its refusal, the scan that waits for a
// running measurement, closing that forgets an unstored method name, and
// the broadcasts handed to the pages.
#include <string>
#include <vector>

#include "fcs/methodui/pages/MethodOptimizationDialog.h"
#include "fcs/methodui/tests/SimulatedInstrumentFixture.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/win/Controls.h"

namespace method_optimization_test {
namespace {

using namespace fluxpanel::testing;
using yrel::com::testing::DispatchInterposer;

// Serves both as an entry of combo box 1011 in Choose and as a stored beam path in AdjustBeamPath,
// so it has to exist in the page's list and in the database.
constexpr const char* kMirror = "488/FITC";
// DISPIDs of the root object, used to plant answers and count calls. They have to match the
// server's ids: with a wrong one, a check for zero calls would pass without testing anything.
constexpr DISPID kStartOne = 11, kIsRunning = 13, kSave = 27, kScan = 21;

class MethodOptimizationDialogTest : public SimulatedInstrumentFixture {
 protected:
  void TearDown() override {
    if (window.m_hWnd) window.DestroyWindow();
    // The window outlives the fixture's link: it lets the link go first.
    window.AttachLink(nullptr);
    SimulatedInstrumentFixture::TearDown();
  }
  void Open() {
    // The link talks to the server through this wrapper, which can replace the answer of a DISPID
    // and count its calls. It is attached before the dialog is created, so calls made while the
    // pages are built already pass through it.
    root = DispatchInterposer::Create(corvisto.p);
    link->corvisto.AttachDispatch(root);
    window.AttachLink(link.get());
    ASSERT_TRUE(window.CreateModeless());
    ShowWindow(window.m_hWnd, SW_SHOW);
    Choose(kMirror);
    // Drops what was recorded while opening, so the first Asked() of a test holds just what the
    // test itself caused.
    yrel::platform::TakeUiCalls();
  }
  HWND Conf() { return window.ConfigurationPage().m_hWnd; }
  void Choose(const char* name) {
    const LRESULT index = SendDlgItemMessageA(Conf(), 1011, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(name));
    ASSERT_NE(index, CB_ERR) << name;
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification follows by hand.
    // Without it the list would show the name and the page would not react.
    SendDlgItemMessageA(Conf(), 1011, CB_SETCURSEL, index, 0);
    SendMessageA(Conf(), WM_COMMAND, MAKEWPARAM(1011, CBN_SELCHANGE), 0);
  }
  void NoCorrelation() {
    for (int id : {1074, 1175, 1073}) {
      // CheckDlgButton changes the mark without a BN_CLICKED, so each box also gets its click
      // message. With the three cleared, the page's check answers "No Correlation!".
      CheckDlgButton(Conf(), id, BST_UNCHECKED);
      SendMessageA(Conf(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
  }
  void Command(int id) { SendMessageA(window.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Reads the window's own style bit. IsWindowVisible would also demand visible parents, and so
  // would call every control hidden in a dialog that was created but not shown, as in the
  // one-channel test.
  bool Visible(HWND w) { return (GetWindowLongPtrA(w, GWL_STYLE) & WS_VISIBLE) != 0; }
  // The stored beam path adjusted, so that a measurement may start.
  void AdjustBeamPath(const char* name) {
    // The puts below name no beam path: they write to the one the database stands on, so the move
    // has to come first.
    ASSERT_TRUE(link->methodDatabase.driver.BeamPathMoveSilent(name));
    CKqvProxy<IFcsBeamPath>& stored = link->methodDatabase.beamPath.driver;
    stored.put_PinholeAdjustment(40000.0);
    for (LONG i = 0; i < stored.get_DetectorCount(); ++i) {
      stored.put_DetectorPinholePositionX(i, 100.0);
      stored.put_DetectorPinholePositionY(i, 100.0);
      stored.put_DetectorPinholePositionZ(i, 50.0);
    }
  }
  // Taking the calls also empties the record, so each use reports what came since the last one.
  // Two boxes read "[first] [second] ", none reads "".
  static std::string Asked() {
    std::string asked;
    for (const yrel::platform::UiCall& call : yrel::platform::TakeUiCalls()) asked += "[" + call.text + "] ";
    return asked;
  }

  CMethodOptimizationDlg window;
  // Not released here: AttachDispatch takes the reference over, and the tests keep the pointer for
  // answers and counts.
  DispatchInterposer* root = nullptr;
};

TEST_F(MethodOptimizationDialogTest, OnePageIsShownAtATimeAndTheModeButtonsFollow) {
  Open();
  // Page 0 comes last, so the configuration page has to stay hidden for two steps and then come
  // back. Page 1 is checked by both other pages being hidden.
  const struct {
    int button, page;
  } cases[] = {{1097, 2}, {1096, 1}, {1095, 0}};
  for (const auto& c : cases) {
    Command(c.button);
    EXPECT_EQ(window.VisiblePage(), c.page);
    EXPECT_EQ(Visible(Conf()), c.page == 0) << c.button;
    EXPECT_EQ(Visible(window.EvaluationPage().m_hWnd), c.page == 2) << c.button;
    EXPECT_EQ(IsDlgButtonChecked(window.m_hWnd, c.button), BST_CHECKED);
  }
}

TEST_F(MethodOptimizationDialogTest, AStartWithAnotherPageRefusingShowsThatPageAndStartsNothing) {
  Open();
  AdjustBeamPath(kMirror);
  ASSERT_TRUE(SwitchOnLaser("Argon"));
  VARIANT none = Object(nullptr);
  root->AnswerAt(kStartOne, none);  // the measurement itself is not run here
  // Leaves page 0 before the start, so that finding page 0 shown afterwards proves that the
  // refusal switched to it.
  Command(1097);
  NoCorrelation();
  yrel::platform::TakeUiCalls();
  window.OnStart();
  EXPECT_EQ(Asked(), "[No Correlation!] ");
  EXPECT_EQ(window.VisiblePage(), 0) << "the refusing page";
  EXPECT_EQ(root->CountCalls(kStartOne), 0);

  Choose(kMirror);  // all usable correlations again
  window.OnStart();
  EXPECT_EQ(Asked(), "[No sample carrier name specified!\nDo you want to select one?] ");
  EXPECT_EQ(window.VisiblePage(), 1) << "the measurement page refused";
  EXPECT_EQ(root->CountCalls(kStartOne), 0);
  // Positions in the image at the crosshair need no carrier and no position.
  HWND measurement = window.MeasurementPage().m_hWnd;
  SendMessageA(measurement, WM_COMMAND, MAKEWPARAM(1237, BN_CLICKED), 0);
  ASSERT_TRUE(window.MeasurementPage().ImagePositionsMode());
  window.OnStart();
  EXPECT_EQ(Asked(), "");
  ASSERT_EQ(root->CountCalls(kStartOne), 1);
  // The log holds other calls too, hence the filter. The count of exactly one was asserted before,
  // so the loop cannot pass by finding no start at all.
  for (const auto& call : root->Log())
    if (call.dispid == kStartOne) EXPECT_EQ(call.arguments, (std::vector<std::string>{"-1", "-1"}));
}

TEST_F(MethodOptimizationDialogTest, SavingStoresTheMethodOrPutsTheNameBackWhenTheServerRefuses) {
  Open();
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  p.put_MethodName("Before");
  SetDlgItemTextA(Conf(), 1149, "Developed here");
  VARIANT refused;
  VariantInit(&refused);
  // The server's flags are shorts, 0 for no and -1 for yes, so this answer is a refused store.
  refused.vt = VT_I2, refused.iVal = 0;
  root->AnswerAt(kSave, refused);
  EXPECT_FALSE(window.OnSave());
  EXPECT_EQ(p.get_MethodName().str(), "Before");
  // Drops the planted refusal, so the second save reaches the real server and can be looked up in
  // its database.
  root->Clear();
  ASSERT_TRUE(window.OnSave()) << Asked();
  EXPECT_TRUE(link->methodDatabase.driver.MethodMoveSilent("Developed here")) << "stored in the database";
  EXPECT_EQ(p.get_MethodName().str(), "Developed here");
}

TEST_F(MethodOptimizationDialogTest, TheScanWaitsForARunningMeasurementWithoutCheckingAnything) {
  Open();
  AdjustBeamPath(kMirror);
  // Leaves the page in a state it would complain about. An empty Asked() during the running
  // measurement then shows that the page was not even checked.
  NoCorrelation();
  VARIANT running;
  VariantInit(&running);
  running.vt = VT_I2, running.iVal = -1;
  root->AnswerAt(kIsRunning, running);
  VARIANT done = running;
  root->AnswerAt(kScan, done);
  yrel::platform::TakeUiCalls();
  Command(1251);
  EXPECT_EQ(Asked(), "") << "no page checked";
  EXPECT_EQ(root->CountCalls(kScan), 0);
  // Clear takes away both planted answers, so the one for the scan is planted again. With no
  // measurement reported as running, the same command now gets as far as the page check and stops
  // there.
  root->Clear();
  root->AnswerAt(kScan, done);
  Command(1251);
  EXPECT_EQ(Asked(), "[No Correlation!] ");
  EXPECT_EQ(root->CountCalls(kScan), 0);
}

TEST_F(MethodOptimizationDialogTest, ClosingHidesTheWindowAndForgetsAMethodNameTheDatabaseDoesNotHold) {
  Open();
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  ASSERT_TRUE(link->methodDatabase.driver.MethodMoveIndex(0L));
  const std::string stored = link->methodDatabase.driver.MethodName().str();
  // An unstored name is emptied on closing, while a stored one has to survive; the second case
  // catches a close that clears every name.
  const struct {
    std::string name, after;
  } cases[] = {{"Nowhere stored", ""}, {stored, stored}};
  for (const auto& c : cases) {
    // The previous round hid the window, so it is shown again to give the close something to hide.
    ShowWindow(window.m_hWnd, SW_SHOW);
    p.put_MethodName(c.name.c_str());
    Command(1145);
    EXPECT_FALSE(Visible(window.m_hWnd));
    EXPECT_TRUE(IsWindow(window.m_hWnd)) << "hidden, not destroyed";
    EXPECT_EQ(p.get_MethodName().str(), c.after);
  }
}

TEST_F(MethodOptimizationDialogTest, BroadcastsReachThePagesAndALoadedMethodIsTakenOver) {
  Open();
  ASSERT_TRUE(link->methodDatabase.driver.MethodMoveIndex(0L));
  const std::string stored = link->methodDatabase.driver.MethodName().str();
  VARIANT name = Text(stored.c_str());
  // Broadcast reaches registered windows, and Open() attaches the link without registering, so the
  // test does it here.
  link->RegisterWindow(&window);
  link->Broadcast(511, &name);
  VariantClear(&name);
  char text[256] = {};
  GetDlgItemTextA(Conf(), 1149, text, sizeof text);
  EXPECT_EQ(std::string(text), stored) << "the page shows the loaded method";
  GetWindowTextA(window.m_hWnd, text, sizeof text);
  EXPECT_EQ(std::string(text), "Method Optimization - " + stored);
}

TEST_F(MethodOptimizationDialogTest, WithOneDetectionChannelThePagesShowTheFirstChannelOnly) {
  IDispatch* real = link->device.GetCurrentObject();
  ASSERT_NE(real, nullptr);
  DispatchInterposer* device = DispatchInterposer::Create(real);
  real->Release();
  // The planted channel count has to be in place before the dialog is created. That is why this
  // test builds its own chain, root to device, and does not use Open().
  device->AnswerAt(1, Long(1));  // GetNumberChannels
  root = DispatchInterposer::Create(corvisto.p);
  root->AnswerAt(9, Object(device));  // Device
  device->Release();
  link->corvisto.AttachDispatch(root);
  window.AttachLink(link.get());
  ASSERT_TRUE(window.CreateModeless());
  ASSERT_EQ(window.ChannelCount(), 1);
  // A path with two laser lines in its name: with one channel the second line's field stays empty
  // and the laser count is 1.
  Choose("488/633 CC  (RhGreen/Cy5)");
  for (int id : {1031, 1034, 1083, 1102, 1087, 1227, 1220, 1175, 1073, 1190, 1122})
    EXPECT_FALSE(Visible(GetDlgItem(Conf(), id))) << id;
  char text[64] = {};
  GetDlgItemTextA(Conf(), 1153, text, sizeof text);
  EXPECT_EQ(std::string(text), "") << "only the first laser line is read";
  GetDlgItemTextA(Conf(), 1036, text, sizeof text);
  EXPECT_EQ(std::string(text), "") << "only the main splitter";
  EXPECT_EQ(window.EvaluationPage().Columns(), 1);
  EXPECT_EQ(link->parameters.driver.get_LaserCount(), 1);
}

}  // namespace
}  // namespace method_optimization_test
