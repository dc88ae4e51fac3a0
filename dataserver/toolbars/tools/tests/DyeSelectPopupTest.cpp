/*
 * Drives the dye selection popup through window messages and checks what its owner and the dye
 * database see of it. Each test starts with a new database holding one dye, FITC in the folder
 * Green, and a recording window as the owner. A choice reaches that owner as a WM_COMMAND with the
 * id given to Show, 77 here, and Choices counts these in the recorder's log. Questions and menus
 * are answered by the test itself, and their texts are collected for checking.
 */
#include "dataserver/toolbars/tools/DyeSelectPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseObject.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseSchema.h"
#include "dataserver/dialogs/ActiveModelessWindow.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/testing/MessageRecorder.h"

namespace {

using yrel::dyedb::CDyeDatabase;
using yrel::testing::MessageRecorder;

class DyeSelectPopupTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    const std::string path = yrel::dao::testing::NewTestDatabasePath("popup");
    yrel::dyedb::CreateDyeDatabase(path);
    CComObject<CDyeDatabase>* object = nullptr;
    ASSERT_EQ(CComObject<CDyeDatabase>::CreateInstance(&object), S_OK);
    // A newly created CComObject has no references yet; this assignment takes the first one, and
    // the smart pointer then keeps the object alive.
    server = object;
    ASSERT_EQ(server->Open(CComBSTR(path.c_str())), S_OK);
    // Both arrays hold pairs, and the counts passed below are pairs, not numbers. The points are a
    // wavelength in nanometres with its intensity, and the excitation entries are the lower and
    // upper end of a range.
    double points[] = {500, 0.5, 519, 2.0};
    double excitation[] = {488, 488, 470, 495};
    ASSERT_EQ(server->WriteDye(CComBSTR(u"FITC"), CComBSTR(u"Green"), points, 2, excitation, 2, nullptr), S_OK);
    ASSERT_EQ(server->SetMbs(CComBSTR(u"Green"), CComBSTR(u"FITC"), CComBSTR(u"HFT 488")), S_OK);
    ASSERT_EQ(server->SetObjective(CComBSTR(u"Green"), CComBSTR(u"FITC"), CComBSTR(u"Plan 40x")), S_OK);
    ownerWindow = MessageRecorder::Create(nullptr, WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200});
    owner = CWnd::FromHandle(ownerWindow);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &desktop, 0);
  }
  // The popup goes before the window that owns it. The recorder is shared by all tests, so its log
  // is emptied or the next test would count old messages.
  void TearDown() override {
    popup.reset();
    DestroyWindow(ownerWindow);
    Pump();
    MessageRecorder::Instance().Clear();
    ReportingTest::TearDown();
  }
  // Green\FITC current, as the user would reach it.
  void ToFitc() {
    CKqvDyeTreeControl* tree = popup->Tree();
    CDyeTreeNode* fitc = tree->FindNode("Green\\FITC");
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_NE(fitc, nullptr);
    // The folder is opened before the row is looked up, as the user too would open it before
    // picking the dye.
    fitc->parent->expanded = TRUE;
    tree->SelectRow(tree->GetRowOfNode(fitc));
    Pump();
  }
  // Pumps first, so that a command still in the queue is counted as well. The count runs from the
  // last time the log was cleared, not from the last call.
  int Choices() {
    Pump();
    int count = 0;
    for (const auto& m : MessageRecorder::Instance().Log())
      if (m.hwnd == ownerWindow && m.message == WM_COMMAND && m.wParam == 77) ++count;
    return count;
  }

  CComPtr<IDyeDatabase> server;
  HWND ownerWindow = nullptr;
  CWnd* owner = nullptr;
  RECT desktop{};
  // Created with the fixture, so each test gets its own popup, which has no window contents to
  // show until Show is called.
  std::unique_ptr<CDyeSelectPopup> popup = std::make_unique<CDyeSelectPopup>();
};

TEST_F(DyeSelectPopupTest, ItOpensBesideTheButtonOrBelowItNearTheRightEdge) {
  // Without a database there is nothing to show, and Show reports failure.
  EXPECT_FALSE(popup->Show(nullptr, owner, 77, RECT{0, 0, 10, 10}));
  struct Case {
    RECT anchor;
    // The second anchor ends 10 pixels before the right edge of the work area, far too little for
    // a client area 500 wide, so the popup has to go below the button.
    bool beside;
  } cases[] = {{RECT{100, 100, 180, 120}, true}, {RECT{desktop.right - 90, 100, desktop.right - 10, 120}, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(popup->Show(server.p, owner, 77, c.anchor));
    RECT window{};
    popup->GetWindowRect(&window);
    RECT client{};
    popup->GetClientRect(&client);
    EXPECT_EQ(client.right, 500);
    EXPECT_EQ(client.bottom, 270);
    if (c.beside) {
      EXPECT_EQ(window.left, c.anchor.right);
      EXPECT_EQ(window.top, c.anchor.top);
    } else {
      EXPECT_EQ(window.top, c.anchor.bottom);
      // Only the upper limit is checked here, as the exact left position is left to the popup.
      EXPECT_LE(window.right, desktop.right);
    }
  }
}

TEST_F(DyeSelectPopupTest, ADyeIsChosenWithSelectAndFetchedByTheOwner) {
  ASSERT_TRUE(popup->Show(server.p, owner, 77, RECT{100, 100, 180, 120}));
  // A folder or the root is no dye, so there is nothing to select yet.
  EXPECT_FALSE(popup->SelectEnabled()) << "the root is current";
  ToFitc();
  EXPECT_TRUE(popup->SelectEnabled());
  // A range whose two ends are equal is shown as one number, so 488 to 488 reads "488 nm", while
  // 470 to 495 keeps both ends.
  EXPECT_STREQ(popup->InfoText(), "HFT 488 ,  488 nm ,  470-495 nm\nPlan 40x");
  popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Choices(), 1);
  EXPECT_FALSE(popup->IsWindowVisible());
  CSafeString name, mbs, objective;
  CDynArray<double> intensities, wavelengths, excitation;
  // The result is fetched after the popup has closed, so it has to outlive the visible window.
  ASSERT_TRUE(popup->GetResult(name, mbs, objective, intensities, wavelengths, excitation));
  EXPECT_STREQ(name, "FITC");
  EXPECT_STREQ(objective, "Plan 40x");
  ASSERT_EQ(wavelengths.GetSize(), 2);
  // Wavelengths are written in nanometres and come back in metres: 519 becomes 519e-9.
  EXPECT_NEAR(wavelengths.GetAt(1), 519e-9, 1e-15);
  ASSERT_EQ(excitation.GetSize(), 2);
  // Two ranges give two values, and the second equals the lower end of its range, 470.
  EXPECT_NEAR(excitation.GetAt(1), 470e-9, 1e-15);
}

// Select and Delete are toolbar buttons of their own at the popup's right
// edge; a click (down and up on the button, through the message queue)
// chooses or deletes, and a disabled button does nothing.
TEST_F(DyeSelectPopupTest, SelectAndDeleteAreToolbarButtonsClickedAsTheUserClicks) {
  ASSERT_TRUE(popup->Show(server.p, owner, 77, RECT{100, 100, 180, 120}));
  struct Bar {
    CKqvToolbarControl* control;
    int command;
    // In client coordinates of the popup: two squares of 45 pixels, one 10 pixels below the other,
    // ending 10 pixels before the client width of 500.
    RECT place;
    const char* text;
  } bars[] = {{popup->SelectBar(), 1, RECT{445, 10, 490, 55}, "Select"},
              {popup->DeleteBar(), 2646, RECT{445, 65, 490, 110}, "Delete"}};
  for (const Bar& bar : bars) {
    ASSERT_NE(bar.control, nullptr) << bar.text;
    EXPECT_EQ(::GetParent(bar.control->m_hWnd), popup->m_hWnd);
    // GetWindowRect answers in screen coordinates, so both corners are mapped into the popup
    // before the comparison.
    RECT place{};
    ::GetWindowRect(bar.control->m_hWnd, &place);
    ::MapWindowPoints(nullptr, popup->m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_TRUE(::EqualRect(&place, &bar.place)) << bar.text << " at " << place.left << "," << place.top;
    ASSERT_EQ(bar.control->GetButtonCount(), 1);
    EXPECT_EQ(bar.control->GetButton(0)->m_commandId, bar.command);
    EXPECT_EQ(bar.control->GetButton(0)->GetText(), bar.text);
  }
  auto click = [&](CKqvToolbarControl* bar, int command) {
    RECT button{};
    ASSERT_TRUE(bar->GetButtonRectById(command, &button));
    // The middle of the button, in the bar's own client coordinates, which is what mouse messages
    // carry.
    const LPARAM at = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    PostMessageA(bar->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(bar->m_hWnd, WM_LBUTTONUP, 0, at);
    Pump();
  };
  // The root: Select disabled, Delete enabled.
  EXPECT_FALSE(popup->SelectBar()->IsButtonEnabled(1));
  EXPECT_TRUE(popup->DeleteBar()->IsButtonEnabled(2646));
  // The click arrives at the button all the same; it is the disabled state that has to stop the
  // command.
  click(popup->SelectBar(), 1);
  EXPECT_EQ(Choices(), 0) << "a disabled Select chooses nothing";
  EXPECT_TRUE(popup->IsWindowVisible()) << "a click on its own button keeps it open";
  ToFitc();
  EXPECT_TRUE(popup->SelectBar()->IsButtonEnabled(1));
  // Delete asks first; No keeps the dye.
  answer = IDNO;
  click(popup->DeleteBar(), 2646);
  const auto calls = yrel::platform::TakeUiCalls();
  // One delete click asks exactly one question.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("Dye \"FITC\" in folder \"Green\" will be deleted!"), std::string::npos);
  EXPECT_NE(popup->Tree()->FindNode("Green\\FITC"), nullptr);
  // After the No the dye is still current, so Select works without picking it again.
  click(popup->SelectBar(), 1);
  EXPECT_EQ(Choices(), 1);
  EXPECT_FALSE(popup->IsWindowVisible());
}

TEST_F(DyeSelectPopupTest, OtherKeysOutsideClicksAndLeavingTheApplicationCloseWithoutAChoice) {
  // In the third case -5 is stored as the word 65531, so the popup must read the coordinate as
  // signed to see a click left of its client area. In the last one FALSE says that the application
  // is being deactivated.
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool onDye;
  } cases[] = {
      {WM_KEYDOWN, VK_RETURN, 0, false},  // Enter on a folder
      {WM_KEYDOWN, 'A', 0, true},
      {WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(-5), 10), true},
      {WM_ACTIVATEAPP, FALSE, 0, true},
  };
  for (const Case& c : cases) {
    // The case before has closed the popup, so each one opens it again.
    ASSERT_TRUE(popup->Show(server.p, owner, 77, RECT{100, 100, 180, 120}));
    if (c.onDye) ToFitc();
    popup->SendMessage(c.message, c.wParam, c.lParam);
    EXPECT_FALSE(popup->IsWindowVisible()) << c.message;
    EXPECT_EQ(Choices(), 0) << c.message;
  }
  ASSERT_TRUE(popup->Show(server.p, owner, 77, RECT{100, 100, 180, 120}));
  // The point 250,100 lies within the client area of 500 x 270.
  popup->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(250, 100));
  EXPECT_TRUE(popup->IsWindowVisible()) << "a click inside keeps it open";
}

TEST_F(DyeSelectPopupTest, WhileActiveItIsTheWindowTheModulesMessageHookGivesTheKeys) {
  ASSERT_TRUE(popup->Show(server.p, owner, 77, RECT{100, 100, 180, 120}));
  // The message is sent directly, so the test does not depend on the desktop really activating the
  // window.
  popup->SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0);
  EXPECT_EQ(GetActiveModelessWindow(), popup->m_hWnd);
  popup->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  // On deactivation the entry has to be cleared, or keys would still go to a popup that is no
  // longer active.
  EXPECT_EQ(GetActiveModelessWindow(), nullptr);
}

// Clicks taken from the queue for any window of the thread reach the open
// popups, which close on those outside them; the click still goes on.
TEST_F(DyeSelectPopupTest, ClicksOnOtherWindowsOfTheProgramCloseIt) {
  HWND ownerButton = MessageRecorder::Create(ownerWindow, WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 30}, 5);
  auto second = std::make_unique<CDyeSelectPopup>();
  auto click = [&](HWND target) {
    // Clearing the log first makes the counts below belong to this one click.
    MessageRecorder::Instance().Clear();
    PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Pump();
  };
  struct Case {
    const char* where;
    // The target is a function because it is looked up only after Show, for each case anew.
    HWND (*target)(CDyeSelectPopup& first, HWND ownerButton);
    bool firstOpen, secondOpen;
  } cases[] = {
      {"a control of the owner", [](CDyeSelectPopup&, HWND button) { return button; }, false, false},
      {"the first popup's tree", [](CDyeSelectPopup& first, HWND) { return first.Tree()->m_hWnd; }, true, false},
      {"the first popup", [](CDyeSelectPopup& first, HWND) { return first.m_hWnd; }, true, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(popup->Show(server.p, owner, 77, RECT{100, 100, 180, 120}));
    // The second popup uses the id 78, which Choices does not count.
    ASSERT_TRUE(second->Show(server.p, owner, 78, RECT{100, 400, 180, 420}));
    HWND target = c.target(*popup, ownerButton);
    click(target);
    // Comparing with FALSE turns the BOOL into a real bool, so any nonzero value matches true.
    EXPECT_EQ(popup->IsWindowVisible() != FALSE, c.firstOpen) << c.where;
    EXPECT_EQ(second->IsWindowVisible() != FALSE, c.secondOpen) << c.where;
    EXPECT_EQ(Choices(), 0) << c.where;
    if (target == ownerButton)
      EXPECT_EQ(MessageRecorder::Instance().Messages(ownerButton, {WM_LBUTTONDOWN}).size(), 1u) << "the click goes on";
  }
  // With every popup gone, a new one watches the clicks again.
  popup.reset();
  // With both popups gone, the next one has to set up the watching of clicks from nothing.
  second.reset();
  popup = std::make_unique<CDyeSelectPopup>();
  ASSERT_TRUE(popup->Show(server.p, owner, 77, RECT{100, 100, 180, 120}));
  click(ownerButton);
  EXPECT_FALSE(popup->IsWindowVisible());
  DestroyWindow(ownerButton);
}

TEST_F(DyeSelectPopupTest, DeletingAlwaysAsksFirst) {
  ASSERT_TRUE(popup->Show(server.p, owner, 77, RECT{100, 100, 180, 120}));
  ToFitc();
  answer = IDNO;
  popup->OnDelete();
  LONG count = 0;
  // The count itself is not looked at: success shows that the dye is still stored, and after the
  // Yes below a failure shows that it is gone from the database and not just from the tree.
  EXPECT_EQ(server->GetEmissionCount(CComBSTR(u"Green"), CComBSTR(u"FITC"), &count), S_OK);
  answer = IDYES;
  popup->OnDelete();
  EXPECT_NE(server->GetEmissionCount(CComBSTR(u"Green"), CComBSTR(u"FITC"), &count), S_OK);
  EXPECT_EQ(popup->Tree()->FindNode("Green\\FITC"), nullptr);
  const auto calls = yrel::platform::TakeUiCalls();
  // Both questions are in the list, the one answered No and the one answered Yes.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[0].text.find("Dye \"FITC\" in folder \"Green\" will be deleted!"), std::string::npos);
}

TEST_F(DyeSelectPopupTest, TheSpectrumMenuSwitchesTheCurveStyleForEveryWindow) {
  // The registry key and the profile name decide where the program keeps its settings, so both are
  // set before the first one is written.
  app->SetRegistryKey("Yrel");
  app->m_pszProfileName = "DyeSelectPopupTest";
  // Starts with the spline switched on, so that the menu command has a visible effect when it
  // turns it off.
  ASSERT_TRUE(WriteSplineDiagramSetting(1));
  ASSERT_TRUE(popup->Show(server.p, owner, 77, RECT{100, 100, 180, 120}));
  ToFitc();
  ASSERT_NE(popup->Diagram(), nullptr);
  EXPECT_TRUE(popup->Diagram()->spline);
  std::string listing;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer reply;
    if (call.kind == yrel::platform::UiKind::Menu) listing = call.text;
    // A menu is answered with the command 1766, as if the user had picked that entry; anything
    // else gets OK.
    reply.result = call.kind == yrel::platform::UiKind::Menu ? 1766 : IDOK;
    return reply;
  });
  const RECT diagram = popup->DiagramRect();
  popup->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(diagram.left + 5, diagram.top + 5));
  EXPECT_NE(listing.find("Spline"), std::string::npos) << listing;
  EXPECT_EQ(popup->SplineStyle(), 0);
  EXPECT_FALSE(popup->Diagram()->spline);
  EXPECT_EQ(GetSplineDiagramSetting(), 0) << "kept for the other windows";
  // Emptied so that a text found afterwards could only come from the second click.
  listing.clear();
  popup->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));  // over the tree's place
  EXPECT_TRUE(listing.empty());
  EXPECT_EQ(GetSplineDiagramSetting(), 0);
}

}  // namespace
