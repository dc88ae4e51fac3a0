// A page made from its own template in place of a placeholder of its owner,
// with the template's outside controls, its members shown and its InitPage
// run once.
#include <gtest/gtest.h>

#include <string>

#include "fcs/methodui/dialogs/DevelopPage.h"
#include "fcs/methodui/dialogs/OutsideControlWrappers.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/DataExchange.h"
#include "platform/afx/OleControlSite.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

namespace {

// 2000 is used twice: as the identifier of the placeholder control in the owner and as the number
// of the page's own template. One value therefore tells PlacePage both where to put the page and
// what to make.
constexpr UINT kOwner = 970, kPage = 2000;
// The order of the controls matters: 2000 comes first and 2001 right after it, which the tests use
// to check the page's place. The edit 2002 is a tab stop outside the page.
const char* const kPageScript = R"(
970 DIALOGEX 0, 0, 300, 200
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Method Optimization"
FONT 8, "MS Sans Serif"
BEGIN
  LTEXT "", 2000, 20, 30, 100, 50
  LTEXT "", 2001, 20, 150, 100, 20
  EDITTEXT 2002, 150, 150, 60, 14
END
)";
// Two edits followed by an outside control named by its class identifier. The edits are the page's
// tab stops; the table is given only WS_VISIBLE. The page is larger than its placeholder, 200 x
// 120 against 100 x 50 dialog units.
const char* const kPageTemplate = R"(
2000 DIALOGEX 0, 0, 200, 120
STYLE WS_CHILD | WS_VISIBLE
FONT 8, "MS Sans Serif"
BEGIN
  EDITTEXT 1005, 7, 7, 60, 14
  EDITTEXT 1006, 80, 7, 60, 14
  CONTROL "", 1300, "{3484B1AC-CD77-11D2-8BB9-00C04FA9E953}", WS_VISIBLE, 7, 30, 180, 70
END
)";

class Page final : public CDevelopControlParent {
 public:
  // Counts its calls so that a test can tell a single run from none or several, and sets the base
  // class's flag, which is checked again once the window has gone.
  BOOL InitPage() override {
    ++initialised;
    m_initialised = TRUE;
    return TRUE;
  }
  // The 17 reaches edit 1005 only if a data exchange has run, so the edit's text shows whether one
  // did.
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1005, count); }
  int initialised = 0;
  int count = 17;
};

class DevelopPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    // Static, because SetUp runs for each test while the scripts are to be added once per process;
    // the stored result is still checked each time.
    static bool added =
        yrel::platform::AddDialogScript(nullptr, kPageScript) && yrel::platform::AddDialogScript(nullptr, kPageTemplate);
    ASSERT_TRUE(added);
    // Control hosting is switched on, and the controls' library registered, before a template with
    // an outside control is made into a window.
    AfxEnableControlContainer();
    ASSERT_TRUE(owner.CreateIndirect(yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(kOwner)), nullptr));
  }
  void TearDown() override {
    // The window goes before COM does, since the page's outside control lives in it. The handle is
    // already null where the test destroyed the owner itself.
    if (owner.m_hWnd) owner.DestroyWindow();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  // Walks the owner's direct children only, so the controls inside a page do not add to the count.
  int Children() {
    int count = 0;
    for (HWND w = GetWindow(owner.m_hWnd, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++count;
    return count;
  }
  CDialog owner;
};

TEST_F(DevelopPageTest, APageTakesThePlaceholdersPlaceAndIdentifierWithItsOutsideControls) {
  RECT placeholder{};
  GetWindowRect(GetDlgItem(owner.m_hWnd, kPage), &placeholder);
  // Turns the screen rectangle into the owner's client coordinates, its two corners taken as two
  // points. It has to be read before the page is placed, because the placeholder no longer exists
  // afterwards.
  MapWindowPoints(nullptr, owner.m_hWnd, reinterpret_cast<POINT*>(&placeholder), 2);
  const int before = Children();
  Page page;
  ASSERT_TRUE(PlacePage(page, owner, kPage));
  EXPECT_EQ(page.PlacingTemplate(), 0u);
  EXPECT_EQ(GetParent(page.m_hWnd), owner.m_hWnd);
  EXPECT_EQ(GetDlgItem(owner.m_hWnd, kPage), page.m_hWnd) << "the page has the placeholder's identifier";
  EXPECT_EQ(Children(), before) << "the placeholder is gone, the page is there";
  RECT r{};
  GetWindowRect(page.m_hWnd, &r);
  MapWindowPoints(nullptr, owner.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, placeholder.left);
  EXPECT_EQ(r.top, placeholder.top);
  // Position comes from the placeholder, size from the page's template.
  EXPECT_NE(r.right - r.left, placeholder.right - placeholder.left) << "the page keeps its own size";
  EXPECT_EQ(page.initialised, 1);
  char text[16] = {};
  GetDlgItemTextA(page.m_hWnd, 1005, text, sizeof(text));
  EXPECT_EQ(std::string(text), "17") << "the members are shown before InitPage";
  EXPECT_EQ(SendMessageA(page.m_hWnd, WM_GETDLGCODE, 0, 0), DLGC_WANTTAB | DLGC_WANTALLKEYS);

  CTable table;
  ASSERT_TRUE(table.Attach(GetDlgItem(page.m_hWnd, 1300))) << "the template's outside table was made";
  // The number of columns is set before a row with two cells is inserted.
  table.SetProperty(outside::kTableColumns, VT_I4, 2L);
  table.InsertRow(0, {CString("a"), CString("b")});
  EXPECT_EQ(table.RowCount(), 1);
  // Lets go of the control before the owner destroys it together with the page.
  table.Detach();
  owner.DestroyWindow();
  EXPECT_FALSE(page.m_initialised) << "a page's window ends with its owner's";
}

TEST_F(DevelopPageTest, TabMovesThroughThePagesOwnControls) {
  Page page;
  ASSERT_TRUE(PlacePage(page, owner, kPage));
  ShowWindow(owner.m_hWnd, SW_SHOW);
  HWND first = GetDlgItem(page.m_hWnd, 1005), second = GetDlgItem(page.m_hWnd, 1006);
  SetFocus(first);
  ASSERT_EQ(GetFocus(), first);
  // Tab as the owner's dialog manager meets it.
  auto tab = [&] {
    // The message is passed to the owner, not to the page, because the owner's message loop is
    // where a Tab key first arrives.
    MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 0};
    const BOOL taken = IsDialogMessageA(owner.m_hWnd, &msg);
    msg.message = WM_KEYUP;
    IsDialogMessageA(owner.m_hWnd, &msg);
    return taken;
  };
  // From 1005 the focus stays among the page's tab stops, never reaching the owner's 2002.
  const HWND expected[] = {second, first, second};
  for (HWND next : expected) {
    EXPECT_TRUE(tab());
    EXPECT_EQ(GetFocus(), next);
  }
}

TEST_F(DevelopPageTest, PlacingAPageLeavesTheFocusInTheOwnerAndThePageInThePlaceholdersTabPlace) {
  ShowWindow(owner.m_hWnd, SW_SHOW);
  HWND ownerEdit = GetDlgItem(owner.m_hWnd, 2002);
  SetFocus(ownerEdit);
  ASSERT_EQ(GetFocus(), ownerEdit);
  Page page;
  ASSERT_TRUE(PlacePage(page, owner, kPage));
  EXPECT_EQ(GetFocus(), ownerEdit) << "the page's first control does not take the focus";
  // Sibling order is tab order in a dialog. The placeholder was the owner's first control, so the
  // page must be first too, with 2001 directly behind it.
  EXPECT_EQ(GetWindow(owner.m_hWnd, GW_CHILD), page.m_hWnd) << "the page stands where the placeholder stood";
  EXPECT_EQ(GetWindow(page.m_hWnd, GW_HWNDNEXT), GetDlgItem(owner.m_hWnd, 2001));
}

TEST_F(DevelopPageTest, WithoutThePlaceholderNothingIsMade) {
  const int before = Children();
  Page page;
  // No control of the owner has this identifier, so the call fails before a window is made or
  // InitPage is run.
  EXPECT_FALSE(PlacePage(page, owner, 2099));
  EXPECT_EQ(page.m_hWnd, nullptr);
  EXPECT_EQ(page.initialised, 0);
  EXPECT_EQ(Children(), before);
  // The base class alone, without a window, agrees to being applied and activated; a page
  // overrides these only if it has something to check.
  CDevelopControlParent plain;
  EXPECT_TRUE(plain.ApplyPage(CDevelopControlParent::kApplyBeforeMeasure));
  EXPECT_TRUE(plain.ActivatePage());
}

}  // namespace
