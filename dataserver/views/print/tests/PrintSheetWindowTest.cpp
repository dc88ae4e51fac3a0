// Print sheet windows opened through their template: where they open, the
// frame fitted to the paper, and the centre a moved frame leaves behind.
#include <gtest/gtest.h>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/views/print/PrintDocument.h"
#include "dataserver/views/print/PrintSheetGeometry.h"
#include "dataserver/views/print/PrintSheetPlacement.h"
#include "dataserver/views/print/PrintVbFrameWindow.h"
#include "dataserver/views/print/PrintView.h"
#include "platform/afx/Afx.h"
#include "platform/afx/DocTemplate.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemMetrics.h"

namespace {

using namespace print_placement;

// Opens sheets through a real document template, so each test gets the document, its frame and its
// view wired together as in the application. The stored centres are cleared first, because they
// decide where a frame opens.
class SheetWindowTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "PrintSheetWindowTest";
    for (const char* section : {kFirstSection, kLastSection})
      for (const char* key : {kCenterX, kCenterY}) WriteProfileStringValue(section, key, nullptr);
    sheets = std::make_unique<CMultiDocTemplate>(3216, RUNTIME_CLASS(CPrintDocument), RUNTIME_CLASS(CPrintVbFrameWindow),
                                                 RUNTIME_CLASS(CPrintView));
  }
  void TearDown() override {
    // Walks over a copy of the list, since closing a document takes it out of the template's own
    // list during the loop.
    for (CDocument* doc : std::vector<CDocument*>(sheets->Documents())) doc->OnCloseDocument();
    // Lets the messages left by the closing windows be handled while the template and the
    // application are still there; only then may the template go.
    Pump();
    sheets.reset();
    ReportingTest::TearDown();
  }
  // Accepts null, so the result of OpenDocumentFile can be passed straight in and a failed opening
  // shows up as a null view in the caller's ASSERT.
  static CPrintView* ViewOf(CDocument* doc) {
    for (POSITION at = doc ? doc->GetFirstViewPosition() : nullptr; at;)
      if (auto* sheet = dynamic_cast<CPrintView*>(doc->GetNextView(at))) return sheet;
    return nullptr;
  }
  static RECT WindowOf(CPrintView* view) {
    RECT r{};
    ::GetWindowRect(view->GetParentFrame()->m_hWnd, &r);
    return r;
  }
  std::unique_ptr<CMultiDocTemplate> sheets;
};

// Two stored places work together: the first sheet takes its centre from kFirstSection, and
// opening it writes the centre to kLastSection, from which the next one is shifted by a caption
// height to the right and down.
TEST_F(SheetWindowTest, TheFirstSheetOpensWhereTheLastMovedOneWasAndFurtherOnesCascade) {
  WriteProfileLong(kFirstSection, kCenterX, 500);
  WriteProfileLong(kFirstSection, kCenterY, 450);
  CDocument* first = sheets->OpenDocumentFile(nullptr);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetTitle(), CString("Print"));
  CPrintView* view = ViewOf(first);
  ASSERT_TRUE(view);
  const RECT r = WindowOf(view);
  // Halving an odd width or height drops half a pixel, so a difference of 1 is allowed.
  EXPECT_NEAR((r.left + r.right) / 2, 500, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, 450, 1);
  EXPECT_EQ(::GetMenu(view->GetParentFrame()->m_hWnd), nullptr);
  EXPECT_EQ(GetProfileLong(kLastSection, kCenterX, 0, -100000, 100000), (r.left + r.right) / 2);
  CPrintView* second = ViewOf(sheets->OpenDocumentFile(nullptr));
  ASSERT_TRUE(second);
  const RECT s = WindowOf(second);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  EXPECT_NEAR((s.left + s.right) / 2, (r.left + r.right) / 2 + caption, 1);
  EXPECT_NEAR((s.top + s.bottom) / 2, (r.top + r.bottom) / 2 + caption, 1);
}

TEST_F(SheetWindowTest, TheFramesMenuIsDestroyedAndNoLongerItsDefault) {
  CPrintView* view = ViewOf(sheets->OpenDocumentFile(nullptr));
  ASSERT_TRUE(view);
  CFrameWnd* frame = view->GetParentFrame();
  HMENU menu = ::CreateMenu();
  ASSERT_TRUE(::AppendMenuA(menu, MF_STRING, 100, "&File"));
  ASSERT_TRUE(::SetMenu(frame->m_hWnd, menu));
  frame->m_hMenuDefault = menu;  // as a frame loaded with its menu keeps it
  // Called through CView, where the method is public; being virtual, it still runs the view's own
  // version. The call repeats what opening did, this time with a menu in place.
  static_cast<CView*>(view)->OnInitialUpdate();
  EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);
  // Taking a menu off a window does not free it, so the handle must be destroyed as well. The
  // frame's default has to be cleared with it, or the frame could later put a dead handle back.
  EXPECT_FALSE(::IsMenu(menu));
  EXPECT_EQ(frame->m_hMenuDefault, nullptr);
}

TEST_F(SheetWindowTest, MovingTheFrameRemembersItsCentre) {
  CPrintView* view = ViewOf(sheets->OpenDocumentFile(nullptr));
  ASSERT_TRUE(view);
  // The odd sides show the rounding: (100 + 301) / 2 = 200 and (200 + 601) / 2 = 400. The centre
  // comes from the rectangle proposed in WM_MOVING and not from where the window stands.
  RECT proposed{100, 200, 301, 601};
  ::SendMessageA(view->GetParentFrame()->m_hWnd, WM_MOVING, 1, reinterpret_cast<LPARAM>(&proposed));
  EXPECT_EQ(GetProfileLong(kFirstSection, kCenterX, 0, -100000, 100000), 200);
  EXPECT_EQ(GetProfileLong(kFirstSection, kCenterY, 0, -100000, 100000), 400);
}

TEST_F(SheetWindowTest, TurningThePaperKeepsTheSheetsAreaAndTheTopRightCorner) {
  WriteProfileLong(kFirstSection, kCenterX, 800);
  WriteProfileLong(kFirstSection, kCenterY, 420);
  CPrintView* view = ViewOf(sheets->OpenDocumentFile(nullptr));
  ASSERT_TRUE(view);
  CFrameWnd* frame = view->GetParentFrame();
  ::MoveWindow(frame->m_hWnd, 700, 100, 420, 560, TRUE);
  // The window was just moved and resized, so the page rectangle is worked out again before it
  // serves as the measure for what follows.
  view->CalcPageLayout();
  const RECT before = WindowOf(view), page = view->PageRect();
  const double area = double(page.right - page.left) * (page.bottom - page.top);
  ::SendMessageA(view->m_hWnd, WM_COMMAND, kCmdSheetLandscape, 0);
  ASSERT_TRUE(view->GetPrintBar());
  const RECT after = WindowOf(view), turned = view->PageRect();
  EXPECT_GT(turned.right - turned.left, turned.bottom - turned.top) << "a landscape page";
  // The sheet keeps its area, unless its bars need a higher window: then the
  // window is as high as they need and the sheet grows with it.
  RECT client{};
  ::GetClientRect(frame->m_hWnd, &client);
  LONG bars = 0;
  for (CExtendedDialogBar* bar : {static_cast<CExtendedDialogBar*>(view->GetPrintBar()),
                                  static_cast<CExtendedDialogBar*>(view->GetOverlayBar())}) {
    RECT placed{};
    ::GetWindowRect(bar->m_hWnd, &placed);
    ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_LE(placed.bottom, client.bottom) << "a bar is cut off";
    // The controls are checked one by one, as a control can reach below the client area even where
    // its bar seems to fit. Hidden ones do not count.
    for (HWND child = ::GetWindow(bar->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      RECT c{};
      ::GetWindowRect(child, &c);
      ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&c), 2);
      if (::IsWindowVisible(child)) EXPECT_LE(c.bottom, client.bottom) << "a bar's control is cut off";
    }
    bars = std::max<LONG>(bars, placed.bottom - placed.top);
  }
  const double grown = double(turned.right - turned.left) * (turned.bottom - turned.top) / area;
  // If the client area is clearly higher than the tallest bar, the bars did not set the height and
  // the sheet's area must be kept within 8 percent. Otherwise the sheet may have grown, so only
  // shrinking is ruled out.
  if (client.bottom > bars + 8) EXPECT_NEAR(grown, 1.0, 0.08);
  else EXPECT_GT(grown, 0.92);
  // The right and top edges are the anchor when the paper is turned; the left and bottom edges
  // take up the change.
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.top, before.top);
  // No slack is left: the margins beside the sheet are nearly equal.
  EXPECT_LE(std::abs(turned.left - turned.top), 6);
}

// The frame is 400 x 250 and needs 150 more in height, which at 300 : 200 adds 225 to the width.
// Anchored, all of it goes to the left and the bottom, even past the desktop's edge: 100 - 225 =
// -125. About the centre it is split into 112 and 113, so no pixel of the 225 is lost.
TEST(PrintSheetGeometry, AFrameLowerThanItsBarsGrowsInThePagesProportions) {
  const SIZE landscape{300, 200};
  struct Case {
    const char* what;
    RECT frame;
    LONG height;
    bool anchored;
    RECT grown;
  } cases[] = {
      {"anchored at its top-right corner", {100, 50, 500, 300}, 400, true, {-125, 50, 500, 450}},
      {"about its centre", {100, 50, 500, 300}, 400, false, {-12, -25, 613, 375}},
      {"high enough already", {100, 50, 500, 300}, 250, true, {100, 50, 500, 300}},
  };
  for (const Case& c : cases) {
    const RECT r = print_sheet::GrowToHeight(c.frame, c.height, landscape, c.anchored);
    EXPECT_TRUE(EqualRect(&r, &c.grown)) << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

// The desktop is halved only when the screen size equals the whole desktop resolution and the
// desktop is wide. In the last case the resolution is three screens high, so one screen is a true
// cell and stays whole.
TEST(PrintSheetGeometry, AWideDesktopIsCutIntoTwoHalvesForTheFrame) {
  const RECT desktop{0, 0, 2560, 1024};
  struct Case {
    const char* what;
    SIZE screen, desktopRes;
    RECT frame, cell;
  } cases[] = {
      {"two monitors reported as one", {2560, 1024}, {2560, 1024}, {1500, 100, 2000, 600}, {1280, 0, 2560, 1024}},
      {"mostly on the left half", {2560, 1024}, {2560, 1024}, {1000, 100, 1400, 600}, {0, 0, 1280, 1024}},
      {"one monitor cell of the device", {1280, 1024}, {2560, 1024}, {1500, 100, 2000, 600}, {1280, 0, 2560, 1024}},
      {"a desktop of one cell", {2560, 1024}, {2560, 1024 * 3}, {1500, 100, 2000, 600}, {0, 0, 2560, 1024}},
  };
  for (const Case& c : cases) {
    const RECT cell = print_sheet::LargestCell(desktop, c.screen, c.desktopRes, c.frame);
    EXPECT_TRUE(EqualRect(&cell, &c.cell)) << c.what << ": " << cell.left << "," << cell.right;
  }
}

}  // namespace
