/*
 * Opens databases in real windows and checks what a user would see: which view is shown, the state
 * of the buttons and menus, the record bar, the window's position and the painted status bar.
 * Input is imitated by sending the messages that the controls or the system would send, followed
 * by a pump, and the results are read from the document, its bars, the profile settings or
 * captured pixels. The last two tests use child windows inside an MDI main window and their own
 * template, so they have to close those windows themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/DataBaseFormView.h"
#include "dataserver/databases/imagedb/DataBaseGalleryView.h"
#include "dataserver/databases/imagedb/DataBaseListView.h"
#include "dataserver/databases/imagedb/DatabaseDialogBar.h"
#include "dataserver/databases/imagedb/DatabaseFrameLink.h"
#include "dataserver/databases/imagedb/DatabaseRecordsetDialogBar.h"
#include "dataserver/databases/imagedb/DatabaseViewStatusBar.h"
#include "dataserver/databases/imagedb/FilterQuery.h"
#include "dataserver/databases/imagedb/tests/DatabaseWindowFixture.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "platform/afx/CmdUI.h"
#include "platform/win/Controls.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using Bar = CDatabaseRecordsetDialogBar;

class DatabaseFrames : public DatabaseWindowTest {
 protected:
  std::string WithRows(int count) {
    std::string path = MakeDatabase();
    // The names count from 0, which lets a filter on "Recording 2" match exactly one row.
    for (int i = 0; i < count; ++i) AddDescribedRow(path, "Recording " + std::to_string(i), {64, 64, 1, 1});
    return path;
  }
  // IsWindowVisible is also false when a parent window is hidden, so this tells what really shows
  // and not merely the view's own style.
  static bool Shown(CWnd* w) { return w && ::IsWindowVisible(w->m_hWnd); }
  static bool Empty(const RECT& r) { return ::IsRectEmpty(&r) != 0; }
};

// A new value repaints the status bar without erasing it first: its picture
// is that of a bar that shows the new value alone, not the new text over the old.
TEST_F(DatabaseFrames, TheStatusBarShowsANewValueInPlaceOfTheOld) {
  CDatabaseDocument* doc = OpenWindow(WithRows(2));
  ASSERT_NE(doc, nullptr);
  CDatabaseViewStatusBar* status = doc->GetStatusBar();
  ASSERT_NE(status, nullptr);
  // Paints whatever is pending at once, captures the bar and returns a copy of its pixels. The
  // copy is needed because the bits belong to the bitmap, which is deleted before returning.
  const auto picture = [&] {
    ::UpdateWindow(status->m_hWnd);
    HBITMAP bitmap = yrel::platform::win::CaptureWindow(status->m_hWnd);
    DIBSECTION dib{};
    GetObjectA(bitmap, sizeof dib, &dib);
    const auto* bits = static_cast<const DWORD*>(dib.dsBm.bmBits);
    std::vector<DWORD> pixels(bits, bits + dib.dsBm.bmWidth * dib.dsBm.bmHeight);
    DeleteObject(bitmap);
    return pixels;
  };
  // The long text comes first, so that anything left of it would stick out beyond the short one.
  status->SetPaneValue(CDatabaseViewStatusBar::kTotal, 1048575);  // "1023.999 kByte"
  ::InvalidateRect(status->m_hWnd, nullptr, TRUE);
  // Only the painting matters here, as it puts the old text on the window; the pixels are dropped.
  picture();
  status->SetPaneValue(CDatabaseViewStatusBar::kTotal, 7);  // "7 Bytes"
  ::InvalidateRect(status->m_hWnd, nullptr, FALSE);  // as the document does
  // This picture is painted over the old text without an erase. The next one is painted after an
  // erase, so the two are equal only if nothing of the old text remains.
  const std::vector<DWORD> after = picture();
  ::InvalidateRect(status->m_hWnd, nullptr, TRUE);
  EXPECT_EQ(picture(), after) << "the old text still shows under the new one";
}

// The panes are written in the bar's template font, not the device's bold
// system font: the text drawn spans what the template font measures.
TEST_F(DatabaseFrames, TheStatusBarWritesItsPanesInItsTemplateFont) {
  CDatabaseDocument* doc = OpenWindow(WithRows(2));
  ASSERT_NE(doc, nullptr);
  CDatabaseViewStatusBar* status = doc->GetStatusBar();
  ASSERT_NE(status, nullptr);
  ASSERT_NE(status->GetFont(), nullptr);
  RECT client{};
  ::GetClientRect(status->m_hWnd, &client);
  // A narrow pane could cut the text off and falsify its measured span. Above 600 pixels each pane
  // gets more than 140.
  ASSERT_GT(client.right, 600);
  status->SetPaneValue(CDatabaseViewStatusBar::kTotal, 7);
  ::InvalidateRect(status->m_hWnd, nullptr, TRUE);
  ::UpdateWindow(status->m_hWnd);
  HBITMAP bitmap = yrel::platform::win::CaptureWindow(status->m_hWnd);
  DIBSECTION dib{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof dib, &dib), static_cast<int>(sizeof dib));
  const auto* bits = static_cast<const DWORD*>(dib.dsBm.bmBits);
  const RECT pane = status->GetPaneRect(CDatabaseViewStatusBar::kTotal);
  // Leftmost and rightmost columns with a black pixel; -1 means that none has been found.
  int first = -1, last = -1;
  // The scan stays inside the pane's edges, so a border line isn't taken for text. The mask drops
  // the top byte of each pixel, which holds no colour.
  for (int y = pane.top + 1; y < pane.bottom - 1; ++y)
    for (int x = pane.left + 5; x < pane.right - 5; ++x)
      if ((bits[static_cast<size_t>(y) * dib.dsBm.bmWidth + x] & 0xFFFFFF) == 0) {
        first = first < 0 ? x : std::min(first, x);
        last = std::max(last, x);
      }
  DeleteObject(bitmap);
  ASSERT_GE(first, 0) << "the pane shows its text";
  const std::string text = status->GetPaneText(CDatabaseViewStatusBar::kTotal);
  // Measures the text in the window's own device context and puts the previous font back before
  // releasing it.
  auto width = [&](HGDIOBJ font) {
    HDC dc = ::GetDC(status->m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(status->m_hWnd, dc);
    return static_cast<int>(size.cx);
  };
  const int expected = width(status->GetFont()), system = width(::GetStockObject(SYSTEM_FONT));
  // If both fonts measured nearly the same, the check below would pass with either one, so their
  // difference must be well above its tolerance of 3.
  ASSERT_GT(system - expected, 8) << "the two fonts must tell apart";
  // Both end columns count, hence the + 1. The tolerance is there because a text extent includes
  // the blank margins of the outer letters, while the pixels show only ink.
  EXPECT_NEAR(last - first + 1, expected, 3) << text;
}

TEST_F(DatabaseFrames, AWindowShowsTheFormWithItsBarsAndTheButtonsFollowTheDatabase) {
  CDatabaseDocument* doc = OpenWindow(WithRows(3));
  ASSERT_NE(doc, nullptr);
  CFrameWnd* frame = doc->GetFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(doc->GetViewMode(), CDatabaseDocument::kFormView);
  // The frame's client pane is the child with this id, so the view that carries it is the one laid
  // out between the bars.
  EXPECT_EQ(::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST), doc->GetFormView()->m_hWnd);
  EXPECT_TRUE(Shown(doc->GetFormView()));
  EXPECT_FALSE(Shown(doc->GetGalleryView()));
  EXPECT_FALSE(Shown(doc->GetListView()));
  EXPECT_EQ(frame->GetActiveView(), doc->GetFormView());
  RECT pane{};
  ::GetClientRect(doc->GetFormView()->m_hWnd, &pane);
  EXPECT_EQ(pane.right, CDataBaseFormView::GetFormSize().cx) << "the window fits the form";
  EXPECT_EQ(pane.bottom, CDataBaseFormView::GetFormSize().cy);

  CDatabaseViewStatusBar* status = doc->GetStatusBar();
  ASSERT_NE(status, nullptr);
  // GetWindowRect answers in screen coordinates. Only the lower right corner is converted to the
  // frame's client area, by passing right and bottom as a POINT.
  RECT client{}, strip{};
  ::GetClientRect(frame->m_hWnd, &client);
  ::GetWindowRect(status->m_hWnd, &strip);
  ::ScreenToClient(frame->m_hWnd, reinterpret_cast<POINT*>(&strip.right));
  EXPECT_EQ(strip.right, client.right) << "the status bar spans the bottom edge";
  EXPECT_EQ(strip.bottom, client.bottom);
  EXPECT_GT(status->GetPaneValue(CDatabaseViewStatusBar::kTotal), 0u) << "the database file counts";

  CDatabaseDialogBar* commands = doc->GetCommandBar();
  struct Case {
    UINT id;
    BOOL enabled;
  };
  // Paste is off because nothing has been copied yet, and the filter toggle because no filter has
  // been set.
  const Case cases[] = {{kCmdDatabaseForm, TRUE},   {kCmdDatabaseLoad, TRUE},   {kCmdDatabaseSubset, TRUE},
                        {kCmdDatabaseReuse, TRUE},  {kCmdDatabaseRefresh, TRUE}, {kCmdDatabaseCopy, TRUE},
                        {kCmdDatabasePaste, FALSE}, {kCmdDatabaseFilter, TRUE}, {kCmdDatabaseFilterToggle, FALSE},
                        {kCmdDatabaseDelete, TRUE}};
  for (const Case& c : cases) EXPECT_EQ(commands->IsButtonEnabled(c.id), c.enabled) << c.id;
  EXPECT_EQ(commands->GetPressedViewButton(), static_cast<int>(kCmdDatabaseForm));

  Bar* records = doc->GetRecordBar();
  EXPECT_EQ(records->GetRecordCount(), 3);
  EXPECT_EQ(records->GetRecordNumber(), 1);
  EXPECT_TRUE(records->IsFormLayout());
  EXPECT_FALSE(Empty(records->GetItemRect(Bar::kSlider))) << "form mode with three records navigates";

  // Copying fills the session's list: every window's Paste button follows.
  Command(doc, kCmdDatabaseCopy);
  EXPECT_TRUE(commands->IsButtonEnabled(kCmdDatabasePaste));

  // An empty database leaves only Refresh.
  CDatabaseDocument* empty = OpenWindow(MakeDatabase());
  ASSERT_NE(empty, nullptr);
  for (UINT id : {kCmdDatabaseLoad, kCmdDatabaseCopy, kCmdDatabaseFilter, kCmdDatabaseDelete, kCmdDatabaseReuse})
    EXPECT_FALSE(empty->GetCommandBar()->IsButtonEnabled(id)) << id;
  EXPECT_TRUE(empty->GetCommandBar()->IsButtonEnabled(kCmdDatabaseRefresh));
  // Record numbers shown to the user start at 1, so 0 stands for no record.
  EXPECT_EQ(empty->GetRecordBar()->GetRecordNumber(), 0);
}

TEST_F(DatabaseFrames, ViewButtonsSwitchTheShownViewAndTheRecordBarNavigatesInFormModeOnly) {
  struct Case {
    int records;
    UINT command;
    CDatabaseDocument::ViewMode mode;
    bool navigation;
  };
  // The navigation items need form view and more than one record, which is why the single-record
  // case expects none.
  const Case cases[] = {
      {3, kCmdDatabaseGallery, CDatabaseDocument::kGalleryView, false},
      {3, kCmdDatabaseTable, CDatabaseDocument::kTableView, false},
      {3, kCmdMenuForm, CDatabaseDocument::kFormView, true},
      {1, kCmdDatabaseForm, CDatabaseDocument::kFormView, false},
  };
  for (const Case& c : cases) {
    CDatabaseDocument* doc = OpenWindow(WithRows(c.records));
    ASSERT_NE(doc, nullptr);
    // A window opens in form view, so it is switched away first; otherwise the form command would
    // have nothing to change.
    if (c.mode == CDatabaseDocument::kFormView) Command(doc, kCmdDatabaseTable);
    Command(doc, c.command);
    EXPECT_EQ(doc->GetViewMode(), c.mode) << c.command;
    CView* shown = c.mode == CDatabaseDocument::kFormView      ? static_cast<CView*>(doc->GetFormView())
                   : c.mode == CDatabaseDocument::kGalleryView ? static_cast<CView*>(doc->GetGalleryView())
                                                               : static_cast<CView*>(doc->GetListView());
    EXPECT_TRUE(Shown(shown)) << c.command;
    EXPECT_EQ(doc->GetFrame()->GetActiveView(), shown);
    EXPECT_EQ(::GetDlgItem(doc->GetFrame()->m_hWnd, AFX_IDW_PANE_FIRST), shown->m_hWnd) << "one pane at a time";
    // Each call counts as 0 or 1, so the sum is the number of views visible at the same time.
    int others = Shown(doc->GetFormView()) + Shown(doc->GetGalleryView()) + Shown(doc->GetListView());
    EXPECT_EQ(others, 1);
    Bar* bar = doc->GetRecordBar();
    // An item that isn't shown has an empty rectangle, and the three navigation items come and go
    // together.
    for (Bar::Item item : {Bar::kFirstToolbar, Bar::kSlider, Bar::kSecondToolbar})
      EXPECT_EQ(!Empty(bar->GetItemRect(item)), c.navigation) << c.command << " item " << item;
    for (Bar::Item item : {Bar::kLabel, Bar::kNumber, Bar::kCount})
      EXPECT_FALSE(Empty(bar->GetItemRect(item))) << "always shown";
    // Each case closes its window, so the next one starts with a fresh document in form view.
    doc->GetFrame()->DestroyWindow();
    Pump();
  }
}

// The state a menu item is given through the command route.
class MenuItemState : public CCmdUI {
 public:
  // The id is what the command route uses to find the handler for the item.
  explicit MenuItemState(UINT id) { m_nID = id; }
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int check) override { checked = check; }
  // -1 is neither TRUE nor FALSE, so an item that no handler touched can be told from a disabled
  // or unchecked one.
  BOOL enabled = -1;
  int checked = -1;
};

TEST_F(DatabaseFrames, TheMenusViewModesRunThroughTheFrameAndTheShownOneIsChecked) {
  CDatabaseDocument* doc = OpenWindow(WithRows(3));
  ASSERT_NE(doc, nullptr);
  // The table comes first because the window already opens as a form; this way each command
  // changes the view.
  const struct {
    UINT command;
    CDatabaseDocument::ViewMode mode;
  } cases[] = {{kCmdMenuTable, CDatabaseDocument::kTableView},
               {kCmdMenuGallery, CDatabaseDocument::kGalleryView},
               {kCmdMenuForm, CDatabaseDocument::kFormView}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Command(doc, c.command);
    EXPECT_EQ(doc->GetViewMode(), c.mode);
    for (UINT item : {UINT{kCmdMenuForm}, UINT{kCmdMenuGallery}, UINT{kCmdMenuTable}}) {
      // A fresh state for each item keeps one update's result from passing for the next one's.
      MenuItemState ui(item);
      EXPECT_TRUE(ui.DoUpdate(doc->GetFrame(), TRUE)) << item;
      EXPECT_EQ(ui.enabled, TRUE) << item;
      // Exactly one of the three items is checked, the one whose command was just sent.
      EXPECT_EQ(ui.checked, item == c.command ? 1 : 0) << item;
    }
  }
  doc->GetFrame()->DestroyWindow();
  Pump();
}

TEST_F(DatabaseFrames, NavigationButtonsStopAtTheEndsAndSelectTheRecord) {
  CDatabaseDocument* doc = OpenWindow(WithRows(4));
  ASSERT_NE(doc, nullptr);
  Bar* bar = doc->GetRecordBar();
  struct Case {
    int from;
    UINT command;
    int to;
  };
  // `from` and `to` are record indexes from 0, while the bar's number is one higher. At the ends
  // nothing wraps: Next on 3 stays on 3, and Previous on 0 stays on 0.
  const Case cases[] = {{0, kCmdRecordPrevious, 0}, {0, kCmdRecordNext, 1}, {3, kCmdRecordNext, 3},
                        {2, kCmdRecordFirst, 0},    {1, kCmdRecordLast, 3}, {3, kCmdRecordPrevious, 2}};
  for (const Case& c : cases) {
    doc->SelectRecord(c.from);
    // As the bar's toolbar sends a click to its owner.
    ::SendMessageA(bar->m_hWnd, WM_COMMAND, c.command, 0);
    Pump();
    EXPECT_EQ(bar->GetRecordNumber(), c.to + 1) << c.from << " " << c.command;
    EXPECT_EQ(doc->GetShownRecord(), c.to) << c.from << " " << c.command;
  }
  // A number typed into the box, and the slider, select their record too.
  HWND box = ::GetDlgItem(bar->m_hWnd, kCmdRecordNumber), slider = ::GetDlgItem(bar->m_hWnd, kCmdRecordSlider);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(slider, nullptr);
  // The idle update normally runs when the message queue is empty; here it is called directly so
  // the controls' state can be checked.
  doc->GetFrame()->OnIdleUpdateCmdUI();
  EXPECT_TRUE(::IsWindowEnabled(box)) << "the idle update finds the document's handler";
  EXPECT_TRUE(::IsWindowEnabled(slider));
  ::SetWindowTextA(box, "2");
  ::SendMessageA(box, EM_SETMODIFY, TRUE, 0);
  ::SendMessageA(bar->m_hWnd, WM_COMMAND, MAKEWPARAM(kCmdRecordNumber, EN_KILLFOCUS), reinterpret_cast<LPARAM>(box));
  // Text set from code doesn't mark an edit control as changed, so the flag is set by hand, and
  // the notification of the lost focus then stands for the user leaving the box.
  Pump();
  EXPECT_EQ(doc->GetShownRecord(), 1);
  // The end of the range is asked of the slider instead of being assumed. Setting a position by
  // message doesn't notify the parent, so the scroll message is sent separately.
  const LRESULT end = ::SendMessageA(slider, TBM_GETRANGEMAX, 0, 0);
  ::SendMessageA(slider, TBM_SETPOS, TRUE, end);
  ::SendMessageA(bar->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, end), reinterpret_cast<LPARAM>(slider));
  Pump();
  EXPECT_EQ(doc->GetShownRecord(), 3) << "the slider's end is the last record";
}

TEST_F(DatabaseFrames, MovingAWindowRecordsItsCentreAndNewWindowsCascadeFromTheLastOne) {
  CDatabaseDocument* first = OpenWindow(WithRows(1));
  ASSERT_NE(first, nullptr);
  // The centre is (100 + 501) / 2 = 300 and (60 + 361) / 2 = 210; both sums are odd and the half
  // is dropped.
  RECT moving{100, 60, 501, 361};
  ::SendMessageA(first->GetFrame()->m_hWnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving));
  EXPECT_EQ(GetProfileLong(kFirstDatabaseSection, "WindowCenterX", 0, -100000, 100000), 300);
  EXPECT_EQ(GetProfileLong(kFirstDatabaseSection, "WindowCenterY", 0, -100000, 100000), 210);

  // The last centre is written by hand, so the expected place doesn't depend on where the first
  // window came up. Moving a window and opening one are recorded in different sections.
  WriteProfileLong(kOpenedDatabaseSection, "WindowCenterX", 400);
  WriteProfileLong(kOpenedDatabaseSection, "WindowCenterY", 300);
  CDatabaseDocument* second = OpenWindow(WithRows(1));
  ASSERT_NE(second, nullptr);
  RECT r{};
  ::GetWindowRect(second->GetFrame()->m_hWnd, &r);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  RECT desktop{};
  ::GetClientRect(::GetDesktopWindow(), &desktop);
  // One caption lower and to the right of the last centre, pushed inside the desktop.
  const long width = r.right - r.left, height = r.bottom - r.top;
  // With a caption of 20 and a window 300 wide the left edge would be 400 + 20 - 150 = 270. The
  // lower limit is applied last, so a window larger than the desktop keeps its left and top edges
  // visible.
  const long left = std::max<long>(desktop.left, std::min<long>(400 + caption - width / 2, desktop.right - width));
  const long top = std::max<long>(desktop.top, std::min<long>(300 + caption - height / 2, desktop.bottom - height));
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  // The stored value is the centre after pushing the window inside the desktop, not the one first
  // aimed at.
  const long x = (r.left + r.right) / 2;
  EXPECT_EQ(GetProfileLong(kOpenedDatabaseSection, "WindowCenterX", 0, -100000, 100000), x)
      << "the placed window is where the next one cascades from";
}

TEST_F(DatabaseFrames, TheFilterToggleSwitchesBetweenTheSubsetAndTheWholeTable) {
  std::string path = WithRows(4);
  CDatabaseDocument* doc = OpenWindow(path);
  ASSERT_NE(doc, nullptr);
  // One condition in row 0: field, operator and value are cells of the same row.
  CTextTable conditions;
  ASSERT_TRUE(conditions.SetAt(0, kConditionField, "Name"));
  conditions.SetAt(0, kConditionOperator, "=");
  conditions.SetAt(0, kConditionValue, "Recording 2");
  ASSERT_TRUE(doc->SetFilterConditions(conditions));
  EXPECT_TRUE(doc->GetCommandBar()->IsFilterOn());
  EXPECT_EQ(doc->GetRecordCount(), 1);
  EXPECT_EQ(doc->GetRecordBar()->GetRecordCount(), 1);
  // The user releases the toggle: the toolbar flips it, then the command arrives.
  doc->GetCommandBar()->PressFilterToggle(FALSE);
  Command(doc, kCmdDatabaseFilterToggle);
  EXPECT_EQ(doc->GetRecordCount(), 4);
  // The conditions survive switching the filter off: pressing the toggle again brings the subset
  // back without setting them anew.
  doc->GetCommandBar()->PressFilterToggle(TRUE);
  Command(doc, kCmdDatabaseFilterToggle);
  EXPECT_EQ(doc->GetRecordCount(), 1);
}

TEST_F(DatabaseFrames, AFrameWithoutADatabaseDocumentFailsItsClientCreation) {
  CFrameWnd frame;
  // The link is tried with no context, with a context without a document and with a document of
  // another class. Each must be refused, and none may be kept as the link's document.
  CDatabaseFrameLink link(frame);
  CCreateContext none;
  CDocument other;
  CCreateContext foreign;
  foreign.m_pCurrentDoc = &other;
  EXPECT_FALSE(link.OnCreateClient(nullptr));
  EXPECT_FALSE(link.OnCreateClient(&none));
  EXPECT_FALSE(link.OnCreateClient(&foreign));
  EXPECT_EQ(link.GetDocument(), nullptr);
}

TEST_F(DatabaseFrames, TheStartViewOptionOpensTheWindowInThatView) {
  // The option has to be set before OpenWindow, because that is where the session is attached to
  // the document.
  host.startView = 2;
  CDatabaseDocument* doc = OpenWindow(WithRows(2));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetViewMode(), CDatabaseDocument::kGalleryView);
  EXPECT_TRUE(Shown(doc->GetGalleryView()));
  EXPECT_EQ(doc->GetCommandBar()->GetPressedViewButton(), static_cast<int>(kCmdDatabaseGallery));
}

}  // namespace

#include "dataserver/databases/imagedb/DatabaseMdiChildWindow.h"
#include "platform/afx/MdiFrameWnd.h"

namespace {

// The database window the user activates in the main window is the one the
// session saves into and copies from, whichever of its views shows.
TEST_F(DatabaseFrames, ActivatingADatabaseChildWindowMakesItsDatabaseTheCurrentOne) {
  // MFC frame windows delete themselves once their window is destroyed, so the frame is made with
  // new and never deleted here.
  auto* main = new CMDIFrameWnd;
  ASSERT_TRUE(main->LoadFrame(0));
  // MDI child frames find their parent through the application's main window, so it must be set
  // before the template opens any.
  app->m_pMainWnd = main;
  CMultiDocTemplate childTemplate(0, RUNTIME_CLASS(CDatabaseDocument), RUNTIME_CLASS(CDatabaseMdiChildWindow), nullptr);
  CDatabaseDocument* docs[2] = {};
  // The loop variable is a reference to the pointer, so the array itself is filled.
  for (CDatabaseDocument*& doc : docs) {
    doc = static_cast<CDatabaseDocument*>(childTemplate.OpenDocumentFile(WithRows(2).c_str(), TRUE));
    ASSERT_NE(doc, nullptr);
    doc->AttachSession(&host);
  }
  // The first window shows its table and the second its form, so the activation is checked on a
  // window that isn't in its opening view.
  Command(docs[0], kCmdDatabaseTable);
  Pump();
  ::SetFocus(nullptr);
  // The other database is made current first; otherwise the check could pass without the
  // activation doing anything.
  host.current = docs[1];
  auto* first = dynamic_cast<CMDIChildWnd*>(docs[0]->GetFrame());
  ASSERT_NE(first, nullptr);
  first->MDIActivate();
  Pump();
  EXPECT_EQ(host.current, docs[0]) << "the activated window's database";
  // The fixture's TearDown knows only its own template, so these windows are closed here, the
  // children before the main window that contains them.
  for (CDatabaseDocument* doc : docs) doc->GetFrame()->DestroyWindow();
  Pump();
  // Cleared before the main window is destroyed, so the application never holds a pointer to a
  // deleted frame.
  app->m_pMainWnd = nullptr;
  main->DestroyWindow();
  Pump();
}

TEST_F(DatabaseFrames, TheChildFrameOfTheOwnMainWindowBehavesAsTheTopLevelOne) {
  auto* main = new CMDIFrameWnd;
  ASSERT_TRUE(main->LoadFrame(0));
  app->m_pMainWnd = main;
  CMultiDocTemplate childTemplate(0, RUNTIME_CLASS(CDatabaseDocument), RUNTIME_CLASS(CDatabaseMdiChildWindow), nullptr);
  auto* doc = static_cast<CDatabaseDocument*>(childTemplate.OpenDocumentFile(WithRows(3).c_str(), TRUE));
  ASSERT_NE(doc, nullptr);
  doc->AttachSession(&host);
  Pump();
  CFrameWnd* frame = doc->GetFrame();
  // Makes sure the template really built the child frame; the checks that follow would also hold
  // for a top-level one.
  ASSERT_NE(dynamic_cast<CDatabaseMdiChildWindow*>(frame), nullptr);
  EXPECT_EQ(::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST), doc->GetFormView()->m_hWnd);
  Command(doc, kCmdDatabaseTable);
  EXPECT_EQ(doc->GetViewMode(), CDatabaseDocument::kTableView);
  // The centre is (10 + 211) / 2 = 110 and (20 + 121) / 2 = 70, with the halves dropped as for a
  // top-level frame.
  RECT moving{10, 20, 211, 121};
  ::SendMessageA(frame->m_hWnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving));
  EXPECT_EQ(GetProfileLong(kFirstDatabaseSection, "WindowCenterX", 0, -100000, 100000), 110);
  EXPECT_EQ(GetProfileLong(kFirstDatabaseSection, "WindowCenterY", 0, -100000, 100000), 70);
  frame->DestroyWindow();
  Pump();
  // The list is read after the pump, when the closed window has taken its document out of the
  // template.
  EXPECT_TRUE(childTemplate.Documents().empty()) << "the document goes with its window";
  app->m_pMainWnd = nullptr;
  main->DestroyWindow();
  Pump();
}

}  // namespace
