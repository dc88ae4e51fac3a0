/*
 * Drives an overlay drawing bar inside a real frame window, by sending it mouse, command and
 * character messages, and checks the bar's own answers together with the commands that arrive at
 * the frame. The fixture builds a fresh frame and bar for each test and drops the commands caused
 * by setting up. The text and font dialogs are modal, so a test hands in a responder that acts
 * while the dialog is open, and looks at the end state once the call has returned. Taking the
 * frame's commands also empties its list, so the point at which a test takes them decides what it
 * counts. The side-of-the-frame placement is tested as plain arithmetic on rectangles, without a
 * window.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/bars/OverlayDialogBar.h"
#include "dataserver/toolbars/controls/LineWidthBitmap.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/SystemMetrics.h"

namespace {

using yrel::platform::UiAnswer;
using yrel::platform::UiCall;
using yrel::platform::UiKind;

class OverlayBarTest : public ReportingTest {
 protected:
  // The stored MultiDraw value is written as null before the bar is built, because a new bar reads
  // that setting back when it makes its buttons. Without this, a choice left by an earlier run
  // could start a test with the button down.
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "OverlayBarTest";
    WriteProfileStringValue("Overlay", "MultiDraw", nullptr);
    host = BarHostFrame::Open(RECT{10, 10, 610, 760});
    ASSERT_NE(host, nullptr);
    bar = std::make_unique<COverlayDialogBar>();
    ASSERT_TRUE(host->AddBar(bar.get(), false, false));
    ASSERT_TRUE(host->ShowBar(bar.get(), TRUE));
    // Discards whatever showing the bar sent to the frame, so that a test which compares the whole
    // command list sees just its own commands.
    host->TakeCommands();
  }
  // The bar goes before its frame. The frame is destroyed only if its window still exists, and the
  // pump then handles messages still queued before the base fixture finishes.
  void TearDown() override {
    bar.reset();
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  // Presses and releases the left mouse button at the centre of the button: a rectangle from 10 to
  // 34 is hit at 22. The messages are sent, not posted, so the toolbar has handled both on return.
  // A missing button fails the test but only leaves this helper; the calling test goes on.
  static void Click(CKqvToolbarControl& toolbar, int id) {
    RECT r{};
    ASSERT_TRUE(toolbar.GetButtonRectById(id, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    toolbar.SendMessage(WM_LBUTTONUP, 0, at);
  }
  // The commands that reached the frame, as (id, code).
  std::vector<std::pair<int, int>> Reached() {
    // The result covers the time since the previous call, so a call whose result is ignored serves
    // to drop earlier commands.
    std::vector<std::pair<int, int>> out;
    for (const auto& c : host->TakeCommands()) out.emplace_back(c.id, c.code);
    return out;
  }
  // The text dialog is answered by `respond` while it runs; the font dialog by `font`.
  void RunTextTool(std::function<int(HWND)> respond, UiAnswer font = {}) {
    // The responder takes `respond` and `font` by copy because it stays installed after this
    // helper returns. A call that is neither a font dialog nor a dialog is answered with IDOK.
    yrel::platform::SetUiResponder([respond, font](const UiCall& call) {
      // Tested first because the font dialog opens from inside the text dialog: the responder is
      // then entered a second time while `respond` is still on the stack.
      if (call.kind == UiKind::ChooseFont) return font;
      UiAnswer a;
      a.result = call.kind == UiKind::Dialog ? respond(call.window) : IDOK;
      return a;
    });
    // Sent rather than posted, so this line returns only when the text dialog has ended. Tests
    // rely on that when they check the state straight after RunTextTool.
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdOverlayText, 0), 0);
  }
  // Each character goes directly to the edit control as WM_CHAR, so the field needs no keyboard
  // focus and the test does not depend on which window is active.
  static void Type(HWND dialog, const char* keys) {
    for (const char* k = keys; *k; ++k) ::SendDlgItemMessageA(dialog, kOverlayTextEditId, WM_CHAR, *k, 0);
  }
  // Reads what the edit field displays, in contrast to BarText, which reads what the bar has
  // stored. Text beyond 255 characters would be cut.
  static std::string EditText(HWND dialog) {
    char text[256] = {};
    ::GetDlgItemTextA(dialog, kOverlayTextEditId, text, sizeof text);
    return text;
  }
  // Uses EXPECT because the fatal ASSERT form can't be used in a function that returns a value.
  std::string BarText() const {
    CSafeString text;
    EXPECT_TRUE(bar->GetText(text));
    return static_cast<const char*>(text);
  }
  // Counts one exact pair of id and code and ignores everything else, for tests where other
  // commands may arrive in between.
  static int Count(const std::vector<std::pair<int, int>>& commands, int id, int code) {
    int n = 0;
    for (const auto& c : commands) n += c.first == id && c.second == code;
    return n;
  }

  BarHostFrame* host = nullptr;
  // Held by pointer so that a test can destroy the fixture's bar and build another under different
  // conditions.
  std::unique_ptr<COverlayDialogBar> bar;
};

// The tools that must go grey while the overlay is hidden and come back when it is shown. Delete
// and Measure are not in the list and are checked by themselves.
const int kDrawingTools[] = {kCmdOverlayLine,       kCmdOverlayRectangle,       kCmdOverlayClosedPolyline,
                             kCmdOverlayOpenPolyline, kCmdOverlayEllipse,        kCmdOverlayClosedFreeShape,
                             kCmdOverlayOpenFreeShape, kCmdOverlayCircle,        kCmdOverlayOpenArrow,
                             kCmdOverlayClosedArrow, kCmdOverlayScaleBar,        kCmdOverlayPalette};

// The tool buttons show their pictures and no caption, raised, sunken and
// disabled as the toolbar control composes them; the width buttons show
// their widths and no caption; the region buttons keep their captions.
TEST_F(OverlayBarTest, TheToolButtonsShowTheirPicturesInEachLook) {
  // Must exist before the bar under test is created and must outlive it in use, since the
  // fixture's bar was built without these pictures and is therefore replaced below.
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  // The frame was given a raw pointer to the bar, so the bar is taken out of the frame before it
  // is destroyed.
  host->RemoveBar(bar.get());
  bar.reset();
  bar = std::make_unique<COverlayDialogBar>();
  ASSERT_TRUE(host->AddBar(bar.get(), false, false));
  ASSERT_TRUE(host->ShowBar(bar.get(), TRUE));
  Pump();
  ExpectPicturesOnEveryButton("Overlay", {&bar->m_tools}, true);
  ExpectFacesComposeThePictures("Overlay", {&bar->m_tools});
  for (int i = 0; i < bar->m_tools.GetButtonCount(); ++i)
    EXPECT_TRUE(bar->m_tools.GetButton(i)->GetText().empty()) << bar->m_tools.GetButton(i)->m_commandId;
  // Fatal on purpose: the loop dereferences buttons 0 to 5.
  ASSERT_EQ(bar->m_widths.GetButtonCount(), 6);
  for (int i = 0; i < 6; ++i) {
    CToolbarButton* button = bar->m_widths.GetButton(i);
    EXPECT_TRUE(button->GetText().empty()) << i;
    ASSERT_NE(button->GetImage(), nullptr) << i;
    // The module's picture of the width: bitmaps 1159 to 1164.
    HBITMAP width = DrawnButtonPicture(1159 + i);
    // The drawn bitmap belongs to the test, which deletes it at the end of each round. Button 0 is
    // compared with picture 1159 and button 5 with 1164, both read at the button's own image size
    // so that the pixel lists can be equal.
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(PicturePixels(button->GetImage(), button->GetImageSize()), PicturePixels(width, button->GetImageSize()))
        << i;
    ::DeleteObject(width);
  }
  for (int i = 0; i < bar->m_regions.GetButtonCount(); ++i) {
    EXPECT_EQ(bar->m_regions.GetButton(i)->GetImage(), nullptr);
    EXPECT_FALSE(bar->m_regions.GetButton(i)->GetText().empty());
  }
}

}  // namespace

// Without the module's pictures a width button reads its width.
TEST_F(OverlayBarTest, AWidthButtonWithoutItsPictureReadsItsWidth) {
  // The fixture adds no pictures, so its bar is already in the state wanted here. Button 0 must
  // read "1" and button 5 "6".
  ASSERT_EQ(bar->m_widths.GetButtonCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(bar->m_widths.GetButton(i)->GetImage(), nullptr) << i;
    EXPECT_EQ(bar->m_widths.GetButton(i)->GetText(), std::to_string(i + 1));
  }
}

TEST_F(OverlayBarTest, EachToolButtonAnswersItsOwnQuestionAndReleaseClearsThem) {
  using Query = BOOL (COverlayDialogBar::*)() const;
  // Pairs each command with the query that should answer for it. Member function pointers let a
  // single loop ask every query about every click.
  const std::pair<int, Query> tools[] = {
      {kCmdOverlayLine, &COverlayDialogBar::IsLineDown},
      {kCmdOverlayClosedPolyline, &COverlayDialogBar::IsClosedPolylineDown},
      {kCmdOverlayOpenPolyline, &COverlayDialogBar::IsOpenPolylineDown},
      {kCmdOverlayClosedFreeShape, &COverlayDialogBar::IsClosedFreeShapeDown},
      {kCmdOverlayOpenFreeShape, &COverlayDialogBar::IsOpenFreeShapeDown},
      {kCmdOverlayClosedArrow, &COverlayDialogBar::IsClosedArrowDown},
      {kCmdOverlayOpenArrow, &COverlayDialogBar::IsOpenArrowDown},
      {kCmdOverlayEllipse, &COverlayDialogBar::IsEllipseDown},
      {kCmdOverlayCircle, &COverlayDialogBar::IsCircleDown},
      {kCmdOverlayScaleBar, &COverlayDialogBar::IsScaleBarDown},
      {kCmdOverlayPalette, &COverlayDialogBar::IsPaletteDown},
  };
  for (const auto& [id, query] : tools) {
    Click(bar->m_tools, id);
    EXPECT_EQ(Reached(), (std::vector<std::pair<int, int>>{{id, 0}})) << id;
    // After each click all eleven queries are asked, 121 checks in total. This proves both that
    // the clicked tool is down and that the click released the tool chosen before it. BOOL is
    // compared with FALSE since any nonzero value counts as true.
    for (const auto& [other, otherQuery] : tools) EXPECT_EQ((bar.get()->*otherQuery)() != FALSE, other == id) << id;
  }
  // The last tool clicked, the palette, is still down here, so there is something to release.
  bar->ReleaseDrawingTools();
  for (const auto& tool : tools) EXPECT_FALSE((bar.get()->*tool.second)()) << tool.first;
  // A down tool that is disabled does not count as chosen.
  bar->m_tools.PressButton(kCmdOverlayLine, TRUE);
  bar->m_tools.EnableButton(kCmdOverlayLine, FALSE);
  EXPECT_FALSE(bar->IsLineDown());
}

// Width n belongs to the button kCmdOverlayWidth1 + n - 1, so 4 presses the one at + 3. A width
// without a button, such as 0, 7 or -1, is still stored and returned as given; it just leaves no
// button down.
TEST_F(OverlayBarTest, LineWidthPressesItsButtonAndOtherValuesReleaseAll) {
  EXPECT_EQ(bar->GetLineWidth(), 1);
  EXPECT_EQ(bar->m_widths.GetGroupDownId(kCmdOverlayWidth1), kCmdOverlayWidth1);
  struct Case {
    int width, downId;  // 0: none down
  } cases[] = {{4, kCmdOverlayWidth1 + 3}, {0, 0}, {6, kCmdOverlayWidth6}, {7, 0}, {-1, 0}, {1, kCmdOverlayWidth1}};
  // The order matters: 0 comes after 4 and 7 after 6, so in both cases a button is down that has
  // to be released.
  for (const Case& c : cases) {
    bar->SetLineWidth(c.width);
    EXPECT_EQ(bar->GetLineWidth(), c.width);
    for (int id = kCmdOverlayWidth1; id <= kCmdOverlayWidth6; ++id)
      EXPECT_EQ(bar->m_widths.IsButtonDown(id) != FALSE, id == c.downId) << c.width << " " << id;
  }
  // The click takes the other direction: the button goes down first and the width follows, + 2
  // giving 3, with no call of SetLineWidth.
  Click(bar->m_widths, kCmdOverlayWidth1 + 2);
  EXPECT_EQ(Reached(), (std::vector<std::pair<int, int>>{{kCmdOverlayWidth1 + 2, 0}}));
  EXPECT_EQ(bar->GetLineWidth(), 3);
}

TEST_F(OverlayBarTest, HidingTheOverlayDisablesTheToolsAndHidesTheColours) {
  ASSERT_TRUE(bar->IsOverlayShown());
  ASSERT_TRUE(::IsWindowVisible(bar->m_colors.m_hWnd));
  // The user's route: the click must both send the command and change the bar, without any help
  // from the frame.
  Click(bar->m_tools, kCmdOverlayHide);
  EXPECT_EQ(Reached(), (std::vector<std::pair<int, int>>{{kCmdOverlayHide, 0}}));
  EXPECT_FALSE(bar->IsOverlayShown());
  EXPECT_TRUE(bar->m_tools.GetDownFlag(kCmdOverlayHide));
  for (int id : kDrawingTools) EXPECT_FALSE(bar->m_tools.IsButtonEnabled(id)) << id;
  EXPECT_FALSE(bar->m_tools.IsButtonEnabled(kCmdOverlayDelete));
  EXPECT_FALSE(bar->m_tools.IsButtonEnabled(kCmdOverlayMeasure));
  for (int id = kCmdOverlayWidth1; id <= kCmdOverlayWidth6; ++id) EXPECT_FALSE(bar->m_widths.IsButtonEnabled(id));
  EXPECT_TRUE(bar->m_tools.IsButtonEnabled(kCmdOverlayHide)) << "the overlay can be shown again";
  EXPECT_TRUE(bar->m_tools.IsButtonEnabled(kCmdOverlayMultiDraw));
  // The colour cells are a window of their own and not toolbar buttons, so they are hidden where
  // the tools are greyed.
  EXPECT_FALSE(::IsWindowVisible(bar->m_colors.m_hWnd));

  // The program's route back. The setter has to undo everything the click did, including raising
  // the hide button, which the user has not touched.
  bar->SetOverlayShown(TRUE);
  EXPECT_TRUE(bar->IsOverlayShown());
  EXPECT_FALSE(bar->m_tools.GetDownFlag(kCmdOverlayHide));
  for (int id : kDrawingTools) EXPECT_TRUE(bar->m_tools.IsButtonEnabled(id)) << id;
  for (int id = kCmdOverlayWidth1; id <= kCmdOverlayWidth6; ++id) EXPECT_TRUE(bar->m_widths.IsButtonEnabled(id));
  EXPECT_TRUE(::IsWindowVisible(bar->m_colors.m_hWnd));
}

TEST_F(OverlayBarTest, MultiDrawIsKeptInTheProfileAndReadBackByANewBar) {
  EXPECT_FALSE(bar->IsMultiDrawDown());
  Click(bar->m_tools, kCmdOverlayMultiDraw);
  // Lets messages queued by the click run before the profile is read.
  Pump();
  EXPECT_EQ(GetProfileLong("Overlay", "MultiDraw", -1, -1, 1), 1);
  EXPECT_TRUE(bar->IsMultiDrawDown());
  // This second bar has no frame. Creating its tool buttons is enough to read the stored choice,
  // and it happens while the profile holds 1, before the second click below writes 0.
  COverlayDialogBar again;
  ASSERT_TRUE(again.CreateToolButtons());
  EXPECT_TRUE(again.m_tools.GetDownFlag(kCmdOverlayMultiDraw));
  Click(bar->m_tools, kCmdOverlayMultiDraw);
  Pump();
  EXPECT_EQ(GetProfileLong("Overlay", "MultiDraw", -1, -1, 1), 0);
  EXPECT_FALSE(bar->IsMultiDrawDown());
}

TEST_F(OverlayBarTest, MeasureRegionAndExtractButtonsFollowTheirSetters) {
  bar->SetMeasureDown(TRUE);
  EXPECT_TRUE(bar->IsMeasureDown());
  bar->SetMeasureDown(FALSE);
  EXPECT_FALSE(bar->IsMeasureDown());
  using Enable = void (COverlayDialogBar::*)(BOOL);
  // Each row names a setter, the toolbar that holds the button, and the button's id. The toolbar
  // is a pointer to a data member because the extract button sits in a toolbar separate from the
  // four region buttons.
  struct Case {
    Enable enable;
    CKqvToolbarControl COverlayDialogBar::*toolbar;
    int id;
  } cases[] = {{&COverlayDialogBar::EnableCutRoi, &COverlayDialogBar::m_regions, kCmdOverlayCutRoi},
               {&COverlayDialogBar::EnableCopyRoi, &COverlayDialogBar::m_regions, kCmdOverlayCopyRoi},
               {&COverlayDialogBar::EnablePasteRoi, &COverlayDialogBar::m_regions, kCmdOverlayPasteRoi},
               {&COverlayDialogBar::EnableUndoPaste, &COverlayDialogBar::m_regions, kCmdOverlayUndoPaste},
               {&COverlayDialogBar::EnableExtractRegion, &COverlayDialogBar::m_extract, kCmdOverlayExtractRegion}};
  for (const Case& c : cases) {
    CKqvToolbarControl& toolbar = bar.get()->*c.toolbar;
    EXPECT_TRUE(toolbar.IsButtonEnabled(c.id)) << "enabled at creation " << c.id;
    (bar.get()->*c.enable)(FALSE);
    EXPECT_FALSE(toolbar.IsButtonEnabled(c.id)) << c.id;
    (bar.get()->*c.enable)(TRUE);
    // The click comes after the button was disabled and enabled again, so it also shows that the
    // button is still usable after the round trip.
    Click(toolbar, c.id);
    EXPECT_EQ(Reached(), (std::vector<std::pair<int, int>>{{c.id, 0}})) << c.id;
  }
}

TEST_F(OverlayBarTest, AChosenColourIsReadByTheViewsAndPostedToTheFrame) {
  bar->SetOverlayColor(RGB(0, 255, 0));
  EXPECT_EQ(bar->GetOverlayColor(), RGB(0, 255, 0));
  bar->SetOverlayColor(RGB(1, 2, 3));  // not offered: no change
  EXPECT_EQ(bar->GetOverlayColor(), RGB(0, 255, 0));
  // One pixel inside the corner of cell 0 lies within the cell, so the click must choose the first
  // entry of the colour table. The colour before it was set to green, and it is changed here by
  // the mouse alone.
  const RECT cell = bar->m_colors.GetCellRect(0);
  bar->m_colors.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 1, cell.top + 1));
  EXPECT_EQ(bar->GetOverlayColor(), CColorSelectWindow::kColors[0]);
  EXPECT_EQ(Count(Reached(), kOverlayColorWindowId, 0), 1);
}

TEST_F(OverlayBarTest, ElementsStackAtTheLeftAndSpareHeightGoesIntoThreeGaps) {
  // Zero for width and height asks for the natural size. Each call of CalcLayout also rewrites the
  // element rectangles, and those are what the checks below read.
  const CSize natural = bar->CalcLayout(0, 0);
  const int width = bar->m_toolsRect.right - bar->m_toolsRect.left;
  for (const RECT* r : {&bar->m_title.m_rect, &bar->m_toolsRect, &bar->m_widthsRect, &bar->m_regionsRect,
                        &bar->m_extractRect, &bar->m_colorsRect}) {
    EXPECT_EQ(r->left, 4);
    EXPECT_EQ(r->right - r->left, width);
  }
  // A margin of 4 on either side of the shared element width.
  EXPECT_EQ(natural.cx, width + 8);
  EXPECT_EQ(bar->m_title.m_rect.top, 4);
  EXPECT_EQ(bar->m_toolsRect.top, bar->m_title.m_rect.bottom + 4);
  EXPECT_EQ(bar->m_widthsRect.top, bar->m_toolsRect.bottom + 4);
  EXPECT_EQ(bar->m_regionsRect.top, bar->m_widthsRect.bottom + 4);
  // No gap here, unlike between the other elements: the extract button is joined to the region
  // buttons.
  EXPECT_EQ(bar->m_extractRect.top, bar->m_regionsRect.bottom);
  EXPECT_EQ(bar->m_colorsRect.top, bar->m_extractRect.bottom + 4);
  EXPECT_EQ(natural.cy, bar->m_colorsRect.bottom + 4);
  // Copied because the next CalcLayout overwrites the bar's rectangles; these are the natural
  // positions that later ones are measured against.
  const RECT widths = bar->m_widthsRect, regions = bar->m_regionsRect, colors = bar->m_colorsRect;
  const int colorHeight = colors.bottom - colors.top;

  // A little more height only stretches the colour window.
  CSize size = bar->CalcLayout(0, natural.cy + colorHeight / 2);
  // With a colour window 100 high, 50 spare pixels make it 150. Its top stays put and its bottom
  // keeps the margin of 4.
  EXPECT_EQ(bar->m_colorsRect.bottom, size.cy - 4);
  EXPECT_EQ(bar->m_colorsRect.top, colors.top);
  EXPECT_EQ(bar->m_widthsRect.top, widths.top);

  // Beyond twice its height, the rest is shared by three gaps.
  const int extra = colorHeight + 90;
  // The colour window first takes its own height again, which leaves 90 to share, 30 for each gap.
  // The shifts add up going down: widths by 30, regions by 60, colours by 90. The extract button
  // gets no gap and moves with the regions.
  size = bar->CalcLayout(natural.cx + 20, natural.cy + extra);
  EXPECT_EQ(size.cx, natural.cx + 20);
  EXPECT_EQ(bar->m_colorsRect.bottom, size.cy - 4);
  EXPECT_EQ(bar->m_widthsRect.top - widths.top, 30);
  EXPECT_EQ(bar->m_regionsRect.top - regions.top, 60);
  EXPECT_EQ(bar->m_extractRect.top - bar->m_regionsRect.bottom, 0);
  EXPECT_EQ(bar->m_colorsRect.top - colors.top, 90);
  EXPECT_EQ(bar->m_colorsRect.bottom - bar->m_colorsRect.top, 2 * colorHeight);
}

TEST_F(OverlayBarTest, TypingPostsOneChangePerKeyAndOkEmptiesTheStoredText) {
  std::string seenDuring;
  int changesDuring = 0;
  RunTextTool([&](HWND dialog) {
    Type(dialog, "Hi!");
    // The change notices are posted, so the queue has to run before they can be counted. Counting
    // here, inside the responder, separates the three keys from anything OK might add.
    Pump();
    changesDuring = Count(Reached(), kOverlayTextDialogId, EN_CHANGE);
    // Read while the dialog is still open, because OK empties the stored text; a reader that waits
    // for the end finds nothing, as the check after the run shows.
    seenDuring = BarText();
    return IDOK;
  });
  EXPECT_EQ(changesDuring, 3);
  EXPECT_EQ(seenDuring, "Hi!");
  EXPECT_EQ(bar->GetTextDialog(), nullptr);
  EXPECT_EQ(BarText(), "");
  const auto after = Reached();
  EXPECT_EQ(Count(after, kOverlayTextDialogId, EN_CHANGE), 0) << "OK posts nothing more";
  EXPECT_TRUE(bar->m_tools.IsButtonDown(kCmdOverlaySelect)) << "the text tool starts in selection mode";
}

TEST_F(OverlayBarTest, TheTextToolStartsSelectionModeAndPostsIt) {
  std::vector<std::pair<int, int>> atStart;
  RunTextTool([&](HWND) {
    // Nothing has been typed at this point, so what arrives comes from the start of the tool
    // alone: one selection command, and no change notice for the empty field.
    Pump();
    atStart = Reached();
    return IDOK;
  });
  EXPECT_EQ(Count(atStart, kCmdOverlaySelect, 0), 1);
  EXPECT_EQ(Count(atStart, kOverlayTextDialogId, EN_CHANGE), 0);
}

TEST_F(OverlayBarTest, CancelAfterTheViewStoredTheElementTextPostsOneChangeAndKeepsIt) {
  std::string shown;
  RunTextTool([&](HWND dialog) {
    Pump();
    // Drops the commands from starting the tool, so that the count at the end begins with SetText.
    Reached();
    // Plays the view's part: it hands the bar the text of an existing element. That text becomes
    // what Cancel returns to, and storing it posts no change, since the total below is two.
    bar->SetText("old label");
    shown = EditText(dialog);
    Type(dialog, "x");
    return IDCANCEL;
  });
  EXPECT_EQ(shown, "old label") << "shown in the edit field at once";
  const auto after = Reached();
  EXPECT_EQ(Count(after, kOverlayTextDialogId, EN_CHANGE), 2) << "the typed key, then the cancel";
  EXPECT_EQ(BarText(), "old label");
}

// Text is accepted only while the dialog runs; outside it, the call neither stores the text nor
// tells the frame.
TEST_F(OverlayBarTest, SetTextWithoutARunningDialogDoesNothing) {
  bar->SetText("ignored");
  EXPECT_EQ(BarText(), "");
  EXPECT_TRUE(Reached().empty());
}

TEST_F(OverlayBarTest, TheFontDialogPostsItsCloseAndOnlyOkChangesTheFont) {
  LOGFONTA font{};
  std::strcpy(font.lfFaceName, "Arial");
  font.lfHeight = -12;
  bar->SetTextFont(font);
  struct Case {
    int result;
    const char* face;
    int height;
  } cases[] = {{0, "Arial", -12}, {1, "Courier New", -20}};
  for (const Case& c : cases) {
    UiAnswer answer;
    answer.result = c.result;
    answer.text = "Courier New";
    answer.number = -20;
    std::string before;
    std::vector<std::pair<int, int>> reached;
    RunTextTool(
        [&](HWND dialog) {
          // Empties the queue and the list first, so that the count of one covers the font button
          // only.
          Pump();
          Reached();
          ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kOverlayTextFontButtonId, BN_CLICKED),
                         reinterpret_cast<LPARAM>(::GetDlgItem(dialog, kOverlayTextFontButtonId)));
          Pump();
          reached = Reached();
          return IDOK;
        },
        answer);
    // Code 0 under the text dialog's id reports that the font dialog has closed. It comes once for
    // Cancel and once for OK, so the frame can't tell from it whether the font changed.
    EXPECT_EQ(Count(reached, kOverlayTextDialogId, 0), 1) << c.result;
    EXPECT_STREQ(bar->GetTextFont().lfFaceName, c.face);
    EXPECT_EQ(bar->GetTextFont().lfHeight, c.height);
  }
}

TEST_F(OverlayBarTest, TheFontDialogOpensWithItsTemplateAndFlags) {
  LOGFONTA font{};
  std::strcpy(font.lfFaceName, "Times New Roman");
  font.lfHeight = -16;
  bar->SetTextFont(font);
  // Filled by the responder while the font dialog is open and checked after it has closed, when
  // its controls no longer exist.
  struct Seen {
    DWORD flags = 0;
    std::string selectedFace, sizeText;
    std::map<int, bool> visible;
  };
  // The second round depends on the first: after OK the text's font is Courier New, so that is
  // what the dialog must start from and what must remain when Arial is picked and cancelled.
  const struct {
    int result;          // the font dialog's answer
    const char* choose;  // the face picked in its list
    const char* face;
  } cases[] = {{IDOK, "Courier New", "Courier New"}, {0, "Arial", "Courier New"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result ? "OK" : "Cancel");
    Seen seen;
    // RunTextTool is not used here because it returns a ready answer for the font dialog, while
    // this test has to look into the open window.
    yrel::platform::SetUiResponder([&](const UiCall& call) {
      UiAnswer a;
      if (call.kind == UiKind::ChooseFont) {
        seen.flags = call.style;
        // A control that does not exist is recorded as not visible, the same as one without the
        // visible style. The style bit is read because IsWindowVisible would also depend on the
        // parents.
        for (int id : {1088, 1136, 1089, 1137, 1090, 1138, IDOK, IDCANCEL, 1073, 1092})
          seen.visible[id] = ::GetDlgItem(call.window, id) &&
                             (::GetWindowLongPtrA(::GetDlgItem(call.window, id), GWL_STYLE) & WS_VISIBLE);
        char text[64] = {};
        // The current selection is read before another face is selected, or the test would see its
        // own choice instead of the dialog's starting face.
        HWND faces = ::GetDlgItem(call.window, 1136);
        ::SendMessageA(faces, CB_GETLBTEXT, ::SendMessageA(faces, CB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
        seen.selectedFace = text;
        ::SendMessageA(faces, CB_SETCURSEL,
                       ::SendMessageA(faces, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(c.choose)), 0);
        a.result = c.result;
        return a;
      }
      // Clicking the font button from here opens the font dialog and enters this same responder
      // again through the branch above, before this call goes on.
      if (call.kind == UiKind::Dialog) {
        ::SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(kOverlayTextFontButtonId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(call.window, kOverlayTextFontButtonId)));
        Pump();  // the bar reads the font while the text dialog runs
      }
      a.result = IDOK;
      return a;
    });
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdOverlayText, 0), 0);
    Pump();
    // Lists flags that must be set and flags that must be absent, so a change that adds printer
    // fonts or restricts the list to TrueType fails too.
    const struct {
      DWORD flag;
      bool set;
    } flags[] = {{CF_SCREENFONTS, true},  {CF_NOVECTORFONTS, true}, {CF_NOSIMULATIONS, true},
                 {CF_NOSCRIPTSEL, true},  {CF_NOVERTFONTS, true},   {CF_ENABLETEMPLATE, true},
                 {CF_PRINTERFONTS, false}, {CF_TTONLY, false}};
    for (const auto& f : flags) EXPECT_EQ((seen.flags & f.flag) != 0, f.set) << std::hex << f.flag;
    EXPECT_EQ(seen.selectedFace, c.result ? "Times New Roman" : "Courier New") << "starts from the text's font";
    for (int id : {1088, 1136, 1089, 1137, 1090, 1138, IDOK, IDCANCEL, 1073})
      EXPECT_TRUE(seen.visible[id]) << id << " of template 3058";
    EXPECT_FALSE(seen.visible[1092]) << "the sample is hidden";
    EXPECT_STREQ(bar->GetTextFont().lfFaceName, c.face);
    // Neither round touches the size, so the height must come through OK and Cancel unchanged.
    EXPECT_EQ(bar->GetTextFont().lfHeight, -16);
  }
}

TEST(OverlayTextPlacement, TheDialogGoesOnTheRoomierSideOfTheFrameAndStaysOnTheScreen) {
  const RECT screen{0, 0, 1280, 1024};
  const RECT dialog{0, 0, 350, 210};
  // Room is the space between the frame and the screen's edge. Row one has 100 left and 580 right,
  // so the dialog starts at the frame's right edge, 700, and at 50 + 180 = 230. Row two has 700
  // against 80, so it starts at 700 - 350 = 350, level with the frame.
  struct Case {
    const char* what;
    RECT frame;
    POINT expected;  // top left
  } cases[] = {
      {"more room right: right of it, 180 lower", {100, 50, 700, 650}, {700, 230}},
      {"more room left: left of it, tops level", {700, 50, 1200, 650}, {350, 50}},
      {"equal room: right, pushed back on the screen", {340, 50, 940, 650}, {930, 230}},
      {"right side too narrow: pushed left", {0, 50, 1100, 650}, {930, 230}},
      {"left side too narrow: pushed right", {200, 50, 1280, 650}, {0, 50}},
      {"near the bottom: moved up", {100, 700, 700, 1000}, {700, 814}},
      {"above the top: moved down", {800, -100, 1200, 300}, {450, 0}},
  };
  // The other rows are limited by the screen. Going right, the largest left is 1280 - 350 = 930;
  // going left, 200 - 350 = -150 becomes 0. Downwards, 700 + 180 = 880 is cut to 1024 - 210 = 814,
  // and a top of -100 becomes 0. Equal room, 340 on both sides, goes right.
  for (const Case& c : cases) {
    const RECT d = COverlayTextDialog::PlaceBeside(c.frame, dialog, screen);
    EXPECT_EQ(d.left, c.expected.x) << c.what;
    EXPECT_EQ(d.top, c.expected.y) << c.what;
    // The dialog may only be moved; being pushed back on the screen must not shrink it.
    EXPECT_EQ(d.right - d.left, 350) << c.what;
    EXPECT_EQ(d.bottom - d.top, 210) << c.what;
  }
}

TEST_F(OverlayBarTest, TheRunningDialogSitsBesideTheImageWindow) {
  RECT frame{}, placed{};
  host->GetWindowRect(&frame);
  RunTextTool([&](HWND dialog) {
    ::GetWindowRect(dialog, &placed);
    return IDCANCEL;
  });
  const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  // The expected corner is computed from the real frame and the size the dialog really had, so the
  // test holds for any screen size and dialog font.
  const RECT expected = COverlayTextDialog::PlaceBeside(frame, placed, screen);
  EXPECT_EQ(placed.left, expected.left);
  EXPECT_EQ(placed.top, expected.top);
  EXPECT_NE(placed.left, 0) << "moved from where the base centred it";
}
