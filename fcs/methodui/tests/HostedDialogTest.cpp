// The hosted dialog base on the window system: a dialog of its own template
// made modeless or run modally with the module's resources and profile,
// bound to the FCS display server's library through the link.
#include <memory>
#include <string>
#include <vector>

#include "fcs/methodui/FluxpanelResource.h"
#include "fcs/methodui/dialogs/HostedDialog.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using namespace fluxpanel::testing;

// Drives CHostedDialog through a small recording subclass, using the real display server's method
// database and a window system whose message boxes and modal runs are answered by a script or a
// responder. The fixture brings up the server and the link. A test then attaches the link to a
// dialog and creates its window before it fills combos, sets titles or broadcasts. Window
// positions pass through the application's profile, so the same keys are written by one dialog and
// read by the next. The link also ties dialogs together: a broadcast sent through one of them
// reaches the others registered there.
constexpr UINT kTemplate = 950;
constexpr char kSection[] = "Pinhole Adjustment";

// The resource is added once per process although SetUp calls this for each test; the static flag
// turns later calls into no-ops. The numbers given to the parser, 1004 for the carrier combo and
// 1011 for the beam path combo, are the ones the tests look controls up by.
void AddTemplate() {
  static bool added = false;
  if (added) return;
  added = true;
  const char* script = R"(IDD_HOSTED DIALOGEX 0, 0, 160, 80
     STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE
     CAPTION "Pinhole Adjustment"
     FONT 8, "MS Sans Serif"
     BEGIN
       COMBOBOX IDC_CARRIER, 7, 7, 100, 60, CBS_DROPDOWN
       COMBOBOX IDC_BEAMPATH, 7, 25, 100, 60, CBS_DROPDOWN
       DEFPUSHBUTTON "OK", IDOK, 7, 60, 50, 14
       PUSHBUTTON "Cancel", IDCANCEL, 60, 60, 50, 14
     END)";
  int id = 0;
  DialogTemplate dialog;
  std::string error;
  ASSERT_TRUE(yrel::platform::ParseDialogResource(
      script, {{"IDD_HOSTED", static_cast<int>(kTemplate)}, {"IDC_CARRIER", 1004}, {"IDC_BEAMPATH", 1011}}, id, dialog,
      error))
      << error;
  yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(id), dialog);
}

// Keeps only the event codes, in the order they arrive, so a test can compare the whole history of
// a dialog and not just the last event.
class Recording final : public CHostedDialog {
 public:
  Recording() : CHostedDialog(kTemplate) {}
  void OnThrowEvent(long code, VARIANT*) override { codes.push_back(code); }
  std::vector<long> codes;
};

std::string Caption(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

// Screen coordinates with integer halves: edges at 10 and 171 give 90. The stored profile centre
// is compared with this value exactly.
POINT Centre(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class HostedDialogTest : public CorvistoFixture {
 protected:
  // The base comes first because MakeLink takes a reference on the root object that the base
  // creates.
  void SetUp() override {
    CorvistoFixture::SetUp();
    AddTemplate();
    MakeLink();
  }
  // Runs in the reverse order of SetUp: the link gives up its reference to the root before the
  // base releases its own and uninitializes COM.
  void TearDown() override {
    yrel::platform::ClearUiScript();
    DropLink();
    CorvistoFixture::TearDown();
  }
  std::string SelectedText(Recording& dialog, int control) {
    CString text;
    EXPECT_TRUE(dialog.GetComboText(control, text));
    return text.str();
  }
  // Reads the list as the control holds it, in its order. CB_GETLBTEXT takes no buffer size, so an
  // item must fit into 256 bytes with its terminator. A missing combo yields an empty list.
  std::vector<std::string> Items(Recording& dialog, int control) {
    std::vector<std::string> items;
    HWND combo = GetDlgItem(dialog.m_hWnd, control);
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[256] = {};
      SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      items.push_back(text);
    }
    return items;
  }

};

// No AttachLink here: the modal run reports -1, the modeless one FALSE, and no window handle is
// left behind.
TEST_F(HostedDialogTest, WithoutTheLinkNoWindowIsMade) {
  Recording dialog;
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_FALSE(dialog.CreateModeless());
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(HostedDialogTest, TheStoredCentreIsRestoredClampedToTheDesktopAndStoredAgain) {
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  app->WriteProfileString(kSection, "WindowCenterX", "");  // none stored: the template's place
  POINT placed{};
  {
    // This dialog shows where the template alone puts the window. The block destroys it before the
    // loop, and the loop writes both stored values anew for each case.
    Recording dialog;
    dialog.AttachLink(link.get());
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_EQ(dialog.PositionSection().str(), kSection);
    placed = Centre(dialog.m_hWnd);
  }
  enum Expect { Placed, Exact, LeftEdge, RightBottom };
  // An x of -10000 counts as "nothing stored", and then y is ignored too: 500 is not used. One
  // more, -9999, is a real position far to the left, so the window is pushed to the desktop's left
  // edge while y stays 300. The pair 100000, 100000 ends flush with the right and bottom edges.
  const struct {
    LONG x, y;
    Expect expect;
  } cases[] = {{-10000, 500, Placed}, {-9999, 300, LeftEdge}, {300, 200, Exact}, {100000, 100000, RightBottom}};
  for (const auto& c : cases) {
    ASSERT_TRUE(CHostedDialog::WriteProfileLong(kSection, "WindowCenterX", c.x));
    ASSERT_TRUE(CHostedDialog::WriteProfileLong(kSection, "WindowCenterY", c.y));
    Recording dialog;
    dialog.AttachLink(link.get());
    ASSERT_TRUE(dialog.CreateModeless());
    RECT r{};
    // Both the rectangle and the centre have to be read while the window exists; the checks after
    // DestroyWindow need the centre again.
    GetWindowRect(dialog.m_hWnd, &r);
    const POINT centre = Centre(dialog.m_hWnd);
    switch (c.expect) {
      case Placed: EXPECT_EQ(centre.x, placed.x) << c.x; EXPECT_EQ(centre.y, placed.y) << c.x; break;
      case Exact: EXPECT_EQ(centre.x, c.x); EXPECT_EQ(centre.y, c.y); break;
      case LeftEdge: EXPECT_EQ(r.left, desktop.left); EXPECT_EQ(centre.y, c.y); break;
      case RightBottom: EXPECT_EQ(r.right, desktop.right); EXPECT_EQ(r.bottom, desktop.bottom); break;
    }
    dialog.DestroyWindow();
    // What is stored is the centre after clamping, not the one asked for: after 100000 the profile
    // holds the place the window really had. The wide limits keep this read from clamping anything
    // itself.
    EXPECT_EQ(CHostedDialog::GetProfileLong(kSection, "WindowCenterX", 0, -100000, 100000), centre.x) << c.x;
    EXPECT_EQ(CHostedDialog::GetProfileLong(kSection, "WindowCenterY", 0, -100000, 100000), centre.y) << c.x;
  }
}

TEST_F(HostedDialogTest, ProfileNumbersAreClampedAndUnreadableOnesGiveTheDefault) {
  // The default of -30000 differs from both limits, so a fallback cannot be mistaken for a clamp:
  // "250000" stops at 100000, while "" and "abc" give -30000.
  const struct {
    const char* text;
    LONG expected;
  } cases[] = {{"42", 42}, {"-7", -7}, {"250000", 100000}, {"-250000", -100000}, {"", -30000}, {"abc", -30000}};
  for (const auto& c : cases) {
    app->WriteProfileString("Numbers", "Value", c.text);
    EXPECT_EQ(CHostedDialog::GetProfileLong("Numbers", "Value", -30000, -100000, 100000), c.expected) << c.text;
  }
}

TEST_F(HostedDialogTest, AModalRunLeavesTheWindowsDisabledBeforeItDisabledAfterwards) {
  // Two unowned top-level windows, one enabled and one disabled, show whether the modal run puts
  // back each window's earlier state or simply enables them all.
  HWND enabled = CreateWindowExA(0, "STATIC", "enabled", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND disabled =
      CreateWindowExA(0, "STATIC", "disabled", WS_POPUP | WS_DISABLED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(enabled && disabled);
  std::vector<BOOL> during;
  std::string caption;
  // Called while the dialog is up, so the states taken here are those during the run. The IDOK
  // result ends the run and becomes DoModal's return value.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    during = {IsWindowEnabled(enabled), IsWindowEnabled(disabled)};
    caption = Caption(call.window);
    EnableWindow(disabled, TRUE);  // something enables it while the dialog runs
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    return answer;
  });
  Recording dialog;
  dialog.AttachLink(link.get());
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(during, (std::vector<BOOL>{FALSE, FALSE})) << "the process's windows are disabled while it runs";
  EXPECT_EQ(caption, kSection);
  EXPECT_TRUE(IsWindowEnabled(enabled));
  EXPECT_FALSE(IsWindowEnabled(disabled)) << "disabled before, disabled after";
  DestroyWindow(enabled);
  DestroyWindow(disabled);
}

TEST_F(HostedDialogTest, CombosAreFilledFromTheMethodDatabaseAndSelectByExactName) {
  Recording dialog;
  dialog.AttachLink(link.get());
  ASSERT_TRUE(dialog.CreateModeless());
  // Filling without a new entry and with an empty name gives the plain database lists, 3 carriers
  // and 5 beam paths, which the table below is measured against.
  dialog.FillCarrierCombo(FALSE, "");
  const std::vector<std::string> carriers = Items(dialog, 1004);
  ASSERT_EQ(carriers.size(), 3u);
  dialog.FillBeamPathCombo(FALSE, "");
  const std::vector<std::string> beamPaths = Items(dialog, 1011);
  ASSERT_EQ(beamPaths.size(), 5u);
  // A name selects its item only when the case matches too: "8 NUNC" is found, "8 nunc" is not.
  // Without a match the " (new)" entry is selected if there is one, otherwise the first item.
  const struct {
    bool carrier;
    BOOL newEntry;
    const char* name;
    std::string selected;
  } cases[] = {
      {true, TRUE, "96 well MTP", "96 well MTP"},   {true, TRUE, "absent", " (new)"},
      {true, FALSE, "absent", carriers[0]},         {true, FALSE, "8 NUNC", "8 NUNC"},
      {true, FALSE, "8 nunc", carriers[0]},         {false, TRUE, "488/FITC", " (new)"},
      {false, TRUE, "absent", " (new)"},            {false, FALSE, "633/Cy5", "633/Cy5"},
      {false, FALSE, "absent", beamPaths[0]},       {true, FALSE, "96 WELL MTP", carriers[0]},
      {false, FALSE, "633/cy5", beamPaths[0]},      {true, TRUE, "96 well mtp", " (new)"},
  };
  // The fallback is the first item, so if that were the name under test, a match that ignores case
  // would look the same as no match.
  ASSERT_NE(carriers[0], "96 well MTP") << "a name that differs only in case must not be the first item";
  ASSERT_NE(beamPaths[0], "633/Cy5");
  for (const auto& c : cases) {
    if (c.carrier) dialog.FillCarrierCombo(c.newEntry, c.name);
    else dialog.FillBeamPathCombo(c.newEntry, c.name);
    const int control = c.carrier ? 1004 : 1011;
    EXPECT_EQ(SelectedText(dialog, control), c.selected) << c.carrier << " " << c.newEntry << " " << c.name;
    // The same combo is filled again and again, so the count also shows that old items are
    // removed: carriers stay at 3, or 4 with the new entry.
    EXPECT_EQ(Items(dialog, control).size(), (c.carrier ? carriers.size() : beamPaths.size()) + (c.newEntry ? 1 : 0));
  }
  CString none;
  EXPECT_FALSE(dialog.GetComboText(4242, none));
}

std::vector<HCURSOR> g_cursors;
// The listener that was installed before ours. RecordCursor passes each cursor on to it, so
// recording does not cut it off.
CursorListener g_shownBy = nullptr;

void RecordCursor(HCURSOR cursor) {
  g_cursors.push_back(cursor);
  if (g_shownBy) g_shownBy(cursor);
}

TEST_F(HostedDialogTest, TheWaitCursorShowsWhileTheBeamPathsAreRead) {
  Recording dialog;
  dialog.AttachLink(link.get());
  ASSERT_TRUE(dialog.CreateModeless());
  // Set before the listener is installed, so this arrow is not recorded, yet it is the cursor the
  // fill has to bring back.
  const HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_ARROW));
  g_cursors.clear();
  g_shownBy = SetCursorListener(RecordCursor);
  dialog.FillCarrierCombo(FALSE, "");
  const std::vector<HCURSOR> forCarriers = g_cursors;
  g_cursors.clear();
  dialog.FillBeamPathCombo(FALSE, "");
  const std::vector<HCURSOR> forBeamPaths = g_cursors;
  // The earlier listener goes back first, so restoring the cursor is not recorded either.
  SetCursorListener(g_shownBy);
  SetCursor(before);
  EXPECT_TRUE(forCarriers.empty());
  const std::vector<HCURSOR> expected = {LoadCursor(nullptr, IDC_WAIT), LoadCursor(nullptr, IDC_ARROW)};
  EXPECT_EQ(forBeamPaths, expected) << "the wait cursor, then the one before";
  EXPECT_EQ(Items(dialog, 1011).size(), 5u);
}

TEST_F(HostedDialogTest, TheTitleSuffixReplacesTheOneBefore) {
  Recording dialog;
  dialog.AttachLink(link.get());
  ASSERT_TRUE(dialog.CreateModeless());
  // The suffix is put on the plain caption each time, not on the current one. An empty name also
  // drops the " - ", and a second empty name changes nothing.
  const struct {
    const char* name;
    const char* title;
  } cases[] = {{"Autocorr Cy5", "Pinhole Adjustment - Autocorr Cy5"}, {"488/FITC", "Pinhole Adjustment - 488/FITC"},
               {"", "Pinhole Adjustment"}, {"", "Pinhole Adjustment"}};
  for (const auto& c : cases) {
    dialog.SetTitleSuffix(c.name);
    EXPECT_EQ(Caption(dialog.m_hWnd), c.title) << c.name;
  }
}

TEST_F(HostedDialogTest, AnInvalidFieldGetsTheFocusAndItsMessageAndOnlyYesAnswersTrue) {
  Recording dialog;
  dialog.AttachLink(link.get());
  ASSERT_TRUE(dialog.CreateModeless());
  CWnd* combo = dialog.GetDlgItem(1004);
  ASSERT_TRUE(combo);
  const struct {
    BOOL ask;
    int answer;
    BOOL result;
  } cases[] = {{TRUE, IDYES, TRUE}, {TRUE, IDNO, FALSE}, {FALSE, IDOK, FALSE}};
  for (const auto& c : cases) {
    // Empties the record of earlier calls, so the count of one below belongs to this report alone.
    yrel::platform::TakeUiCalls();
    yrel::platform::UiAnswer answer;
    answer.result = c.answer;
    yrel::platform::SetUiScript({answer});
    EXPECT_EQ(dialog.ReportInvalidField(combo, IDS_FLUX_SELECT_METHOD, c.ask), c.result) << c.answer;
    const std::vector<yrel::platform::UiCall> calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Please select a method!");
    // The low four bits of the style hold the button set: yes and no when a question is asked, a
    // lone OK otherwise. The lone OK still returns FALSE.
    EXPECT_EQ(calls[0].style & 0xFu, c.ask ? static_cast<UINT>(MB_YESNO) : static_cast<UINT>(MB_OK));
    EXPECT_EQ(GetFocus(), combo->m_hWnd) << "the field has the focus";
  }
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(dialog.ReportInvalidField(nullptr, 0, TRUE)) << "no text: nothing asked";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(HostedDialogTest, RegisteredDialogsTakeBroadcastsWhileTheirWindowLives) {
  // Held by pointer so it can be destroyed in the middle of the test, while the other dialog only
  // loses its window.
  auto first = std::make_unique<Recording>();
  Recording second;
  first->AttachLink(link.get());
  second.AttachLink(link.get());
  ASSERT_TRUE(first->CreateModeless());
  ASSERT_TRUE(second.CreateModeless());
  // The sender is among the receivers: its own list gets 511 as well.
  EXPECT_TRUE(second.NotifyAll(511, "Autocorr Cy5"));
  EXPECT_EQ(first->codes, std::vector<long>{511});
  EXPECT_EQ(second.codes, std::vector<long>{511});
  SendMessageA(second.m_hWnd, WM_COMMAND, IDCANCEL, 0);  // a modeless dialog's window closes, the object stays
  EXPECT_EQ(second.m_hWnd, nullptr);
  // A dialog without a window can still broadcast through its link, but no longer receives.
  EXPECT_TRUE(second.NotifyAll(500, "488/FITC"));
  EXPECT_EQ(first->codes, (std::vector<long>{511, 500}));
  EXPECT_EQ(second.codes, std::vector<long>{511}) << "a closed window is skipped";
  first.reset();
  // The one left is the second dialog, which stays counted although its window is closed. Leaving
  // the link goes with the object, not the window.
  EXPECT_EQ(link->WindowCount(), 1) << "a destroyed dialog leaves the link";
  Recording unlinked;
  EXPECT_FALSE(unlinked.NotifyAll(500, "x"));
}

}  // namespace
