/*
 * Exercises the selection and display bars in a host frame, from the pipes that connect a bar to
 * its host to creation, docking, layout and button behaviour. A bar added to the host gets its
 * window only when it is first shown, so a test shows the bar before it clicks or measures. Clicks
 * are mouse messages to the toolbar control, and the bar posts the resulting command to the frame,
 * where TakeCommands collects it. Setters change the same buttons but must post nothing, which the
 * tests check by finding that list empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"

namespace {

// Answers a few operations of each pipe with fixed words.
struct AnsweringOptions : IOptionsLink {
  // The answers 31, 77 and 5 differ from each other and from the 0 of an unconnected pipe, so a
  // result shows which end was reached.
  LinkResult Op3() override { return 31; }
};
struct AnsweringImageData : IImageDataLink {
  LinkResult GetChannelColorTable(LinkWord) override { return 77; }
};
struct AnsweringColors : IChannelColorLink {
  LinkResult GetColorCount(LinkWord) override { return 5; }
};

class ImageWindowBarsTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    host = BarHostFrame::Open(RECT{10, 10, 610, 760});
    ASSERT_NE(host, nullptr);
    // The two flags leave the image data and colour pipes of these bars unconnected; only the
    // session pipe leads to the host.
    ASSERT_TRUE(host->AddBar(&select, false, false));
    ASSERT_TRUE(host->AddBar(&display, false, false));
  }
  void TearDown() override {
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  // Presses and releases the mouse on a button of a bar's toolbar control.
  static void Click(CKqvToolbarControl& control, int id) {
    RECT r{};
    ASSERT_TRUE(control.GetButtonRectById(id, &r));
    // The centre of an empty rectangle is just a point in the control and could hit a different
    // button.
    ASSERT_FALSE(IsRectEmpty(&r)) << "button " << id << " has no place";
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    control.SendMessage(WM_LBUTTONUP, 0, at);
  }
  // The child's rectangle comes in screen coordinates and is mapped as two points into the bar's
  // client area, where the layout rectangles can be compared with it.
  static RECT InBar(CWnd& bar, CWnd& child) {
    RECT r{};
    child.GetWindowRect(&r);
    ::MapWindowPoints(nullptr, bar.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  BarHostFrame* host = nullptr;
  CDialogBarSelectDialogBar select;
  CDisplayDialogBar display;
};

}  // namespace

TEST_F(ImageWindowBarsTest, PipesAnswerZeroUntilConnectedThenReachTheirChainsEnd) {
  CDialogBarWithPipes loose;
  EXPECT_EQ(loose.SessionPipe().Op3(), 0);
  EXPECT_EQ(loose.ImageDataPipe().GetChannelColorTable(0), 0);
  EXPECT_EQ(loose.PredefinedColorsPipe().GetColorCount(0), 0);
  // The selection bar has only its session pipe connected, to the host's end.
  AnsweringOptions options;
  AnsweringImageData imageData;
  AnsweringColors colors;
  EXPECT_EQ(select.SessionPipe().Op3(), 0) << "the host's end has no target yet";
  // The targets are set after the selection bar was added, and its pipe still reaches them: a call
  // follows the chain at the time it is made, so nothing has to be connected again.
  host->m_session.m_linkA = &options;
  host->m_imageData.m_linkA = &imageData;
  host->m_colors.m_linkA = &colors;
  EXPECT_EQ(select.SessionPipe().Op3(), 31);
  EXPECT_EQ(select.ImageDataPipe().GetChannelColorTable(0), 0) << "not connected for this bar";
  CDialogBarWithPipes full;
  ASSERT_TRUE(host->AddBar(&full, true, true));
  EXPECT_EQ(full.ImageDataPipe().GetChannelColorTable(0), 77);
  EXPECT_EQ(full.PredefinedColorsPipe().GetColorCount(0), 5);
  // The host outlives this local bar, so its entry, the last one added, has to leave the list
  // before the bar is destroyed.
  host->m_bars.pop_back();
}

TEST_F(ImageWindowBarsTest, BarsAreCreatedHiddenAndDockedAtTheRightEdgeOnly) {
  EXPECT_EQ(select.m_hWnd, nullptr) << "no window before the first show";
  ASSERT_TRUE(host->ShowBar(&select, FALSE));
  EXPECT_EQ(select.m_hWnd, nullptr) << "hiding does not create it";
  ASSERT_TRUE(host->ShowBar(&select, TRUE));
  ASSERT_NE(select.m_hWnd, nullptr);
  // The mask drops the visible flag and the low word, which holds the control's own style bits.
  // What remains must be WS_CHILD alone, so the bar has no border, caption or other window style.
  EXPECT_EQ(select.GetStyle() & ~WS_VISIBLE & 0xFFFF0000, static_cast<DWORD>(WS_CHILD));
  EXPECT_EQ(select.GetDockStyle(), static_cast<DWORD>(CBRS_ALIGN_RIGHT));
  EXPECT_TRUE(select.IsWindowVisible());
  RECT client{}, bar{};
  host->GetClientRect(&client);
  select.GetWindowRect(&bar);
  ::MapWindowPoints(nullptr, host->m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
  // The bar's right edge touches that of the frame, and its left edge lies in the right half, so
  // it is docked and not stretched across the frame.
  EXPECT_EQ(bar.right, client.right);
  EXPECT_GT(bar.left, client.right / 2);
  ASSERT_TRUE(host->ShowBar(&select, FALSE));
  EXPECT_FALSE(select.IsWindowVisible());
}

TEST_F(ImageWindowBarsTest, VisibleBarsShareTheLargestNaturalHeight) {
  ASSERT_TRUE(host->ShowBar(&select, TRUE));
  ASSERT_TRUE(host->ShowBar(&display, TRUE));
  const int selectHeight = select.GetFloatingHeight(), displayHeight = display.GetFloatingHeight();
  ASSERT_GT(displayHeight, selectHeight) << "the display bar holds more buttons";
  // The hint is the largest natural height among the visible bars. With heights of 200 and 600
  // both bars get 600; once the display bar is hidden, the selection bar falls back to its own
  // 200.
  EXPECT_EQ(select.GetDockLengthHint(), displayHeight);
  EXPECT_EQ(display.GetDockLengthHint(), displayHeight);
  ASSERT_TRUE(host->ShowBar(&display, FALSE));
  EXPECT_EQ(select.GetDockLengthHint(), selectHeight);
  EXPECT_EQ(host->EqualizeBarLengths(), selectHeight);
}

TEST_F(ImageWindowBarsTest, TheSelectionBarLaysOutTitleToolsAndFiles) {
  ASSERT_TRUE(host->ShowBar(&select, TRUE));
  const CSize size = select.CalcLayout(0, 1);
  // The widest part sets the width, with a margin of 4 on each side. Parts 40, 52 and 48 wide give
  // 60, and the tools then start at (60 - 52) / 2 = 4.
  const int widest = std::max<int>({select.m_title.GetSize().cx, select.m_toolsSize.cx, select.m_filesSize.cx});
  EXPECT_EQ(size.cx, widest + 8);
  EXPECT_EQ(select.m_title.m_rect.top, 4);
  EXPECT_EQ(select.m_toolsRect.top, select.m_title.m_rect.bottom + 4);
  EXPECT_EQ(select.m_filesRect.top, select.m_toolsRect.bottom + 8);
  EXPECT_EQ(size.cy, select.m_filesRect.bottom + 4);
  EXPECT_EQ(select.m_toolsRect.left, (size.cx - select.m_toolsSize.cx) / 2);
  // The arguments are lower limits, so a value above the natural size is returned unchanged.
  EXPECT_EQ(select.CalcLayout(300, 900).cx, 300) << "the minimum wins";
  EXPECT_EQ(select.CalcLayout(300, 900).cy, 900);
  // Each group stands where the layout put it.
  select.RepeatLayout();
  const RECT tools = InBar(select, select.m_tools);
  EXPECT_EQ(tools.top, select.m_toolsRect.top);
  EXPECT_EQ(tools.bottom - tools.top, select.m_toolsSize.cy);
}

TEST_F(ImageWindowBarsTest, SelectionBarClicksAndSetters) {
  ASSERT_TRUE(host->ShowBar(&select, TRUE));
  host->TakeCommands();
  // One step of a sequence: the action, the command ids it must post in order, and a condition
  // that must hold afterwards.
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<int> posted;
    std::function<bool()> state;
  };
  // The order matters, since each step starts from the state the one before left. Crop is down
  // from its click when the setter releases it. Chan keeps its down state while disabled, which is
  // why enabling it is enough to make it count as down again. A hidden Slice likewise stops
  // counting, although it was set down one step earlier.
  const std::vector<Case> cases = {
      {"Crop toggles and posts once", [&] { Click(select.m_files, kCmdCropScanArea); }, {kCmdCropScanArea},
       [&] { return select.IsCropDown() == TRUE; }},
      {"SetCropDown posts nothing", [&] { select.SetCropDown(FALSE); }, {}, [&] { return !select.IsCropDown(); }},
      {"Chan shows the channels bar", [&] { Click(select.m_tools, kCmdShowChannelsBar); }, {kCmdShowChannelsBar},
       [&] { return select.IsChannelsDown() == TRUE; }},
      {"a disabled Chan is not down", [&] { select.EnableChannels(FALSE); }, {},
       [&] { return !select.IsChannelsDown(); }},
      {"enabled again it is", [&] { select.EnableChannels(TRUE); }, {}, [&] { return select.IsChannelsDown() == TRUE; }},
      {"Contr is a push button", [&] { Click(select.m_tools, kCmdContrastDialog); }, {kCmdContrastDialog},
       [&] { return !select.m_tools.GetDownFlag(kCmdContrastDialog); }},
      {"Save posts", [&] { Click(select.m_files, kCmdSaveToDatabase); }, {kCmdSaveToDatabase}, [] { return true; }},
      {"setters for the other bars", [&] {
         select.SetZoomDown(TRUE);
         select.SetSliceDown(TRUE);
         select.SetOverlayDown(TRUE);
       }, {}, [&] { return select.IsZoomDown() && select.IsSliceDown() && select.IsOverlayDown(); }},
      {"a hidden Slice is not down", [&] { select.ShowSliceButton(FALSE); }, {}, [&] { return !select.IsSliceDown(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    // Taking the commands after each step also empties the list, so a late or extra post is
    // charged to the step that caused it.
    const auto got = host->TakeCommands();
    std::vector<int> ids;
    for (const auto& command : got) {
      ids.push_back(command.id);
      EXPECT_EQ(command.code, 0);
      EXPECT_EQ(command.from, select.m_hWnd) << "posted by the bar to its frame";
    }
    EXPECT_EQ(ids, c.posted);
    EXPECT_TRUE(c.state());
  }
  EXPECT_TRUE(select.EnableSave(FALSE));
  EXPECT_FALSE(select.m_files.IsButtonEnabled(kCmdSaveToDatabase));
  Click(select.m_files, kCmdSaveToDatabase);
  EXPECT_TRUE(host->TakeCommands().empty()) << "a disabled button posts nothing";
}

TEST_F(ImageWindowBarsTest, DisplayModesAreOneRadioGroupAndInfoStandsApart) {
  ASSERT_TRUE(host->ShowBar(&display, TRUE));
  host->TakeCommands();
  Click(display.m_toolbar, kCmdModeXt);
  auto got = host->TakeCommands();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].id, kCmdModeXt);
  // Any member's id names the group: asked through the xy button, the group answers with xt, the
  // one that is down.
  EXPECT_EQ(display.m_toolbar.GetGroupDownId(kCmdModeXy), kCmdModeXt);
  Click(display.m_toolbar, kCmdModePrintPreview);
  // Exactly one command arrives, so the xt button that the group releases posts nothing of its
  // own.
  EXPECT_EQ(host->TakeCommands().size(), 1u);
  EXPECT_FALSE(display.m_toolbar.IsButtonDown(kCmdModeXt));
  Click(display.m_toolbar, kCmdShowInfoBar);
  EXPECT_EQ(host->TakeCommands().size(), 1u);
  EXPECT_TRUE(display.IsInfoDown());
  EXPECT_TRUE(display.m_toolbar.IsButtonDown(kCmdModePrintPreview)) << "Info is no member of the group";
  ASSERT_TRUE(display.SetInfoDown(FALSE));
  EXPECT_FALSE(display.IsInfoDown());
  EXPECT_TRUE(host->TakeCommands().empty());
}

TEST_F(ImageWindowBarsTest, ZSectionCaptionsAndHiddenModes) {
  ASSERT_TRUE(host->ShowBar(&display, TRUE));
  // The three arrays run in parallel: entry i of either caption list belongs to command id i. Only
  // the captions change, while the ids stay the same.
  const int ids[] = {kCmdModeXy, kCmdModeXt, kCmdModeTx, kCmdModeSplitXy, kCmdModeSplitXt, kCmdModeSplitTx};
  const char* xz[] = {"XZ", "z-t", "t-z", "Split xz", "Split zt", "Split tz"};
  const char* xy[] = {"xy", "xt", "tx", "Split xy", "Split xt", "Split tx"};
  // Looks a button up by its command id and returns a text that matches no caption if there is
  // none, so a missing button fails the comparison.
  auto caption = [&](int id) {
    for (int i = 0; i < display.m_toolbar.GetButtonCount(); ++i)
      if (display.m_toolbar.GetButton(i)->m_commandId == id) return display.m_toolbar.GetButton(i)->GetText();
    return std::string("(none)");
  };
  ASSERT_TRUE(display.SetZSectionCaptions(TRUE));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(caption(ids[i]), xz[i]);
  ASSERT_TRUE(display.SetZSectionCaptions(FALSE));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(caption(ids[i]), xy[i]);

  // Hide every display mode: the title and "Info" remain.
  bool anyChanged = false;
  // The Show calls return whether the visibility changed, so hiding a hidden button gives FALSE.
  EXPECT_TRUE(display.ShowXy(FALSE));
  EXPECT_FALSE(display.ShowXy(FALSE)) << "no change the second time";
  const std::vector<std::function<BOOL(BOOL)>> shows = {
      [&](BOOL s) { return display.ShowXt(s); },      [&](BOOL s) { return display.ShowTx(s); },
      [&](BOOL s) { return display.ShowSplitXy(s); }, [&](BOOL s) { return display.ShowSplitXt(s); },
      [&](BOOL s) { return display.ShowSplitTx(s); }, [&](BOOL s) { return display.ShowLambdaCoded(s); },
      [&](BOOL s) { return display.ShowLambdaMax(s); }, [&](BOOL s) { return display.ShowLambdaMean(s); },
      [&](BOOL s) { return display.ShowOrtho(s); },   [&](BOOL s) { return display.ShowCut(s); },
      [&](BOOL s) { return display.ShowGallery(s); }, [&](BOOL s) { return display.ShowPointScan(s); },
      [&](BOOL s) { return display.ShowLineScan(s); }, [&](BOOL s) { return display.ShowLineSelect(s); },
      [&](BOOL s) { return display.ShowIntensityProfile(s); }, [&](BOOL s) { return display.ShowHistogram(s); },
      [&](BOOL s) { return display.ShowProfile(s); }, [&](BOOL s) { return display.ShowMeanOfRoi(s); },
      [&](BOOL s) { return display.ShowMeanOfLine(s); }, [&](BOOL s) { return display.ShowScanMeanOfRoi(s); },
      [&](BOOL s) { return display.ShowPseudo3d(s); }, [&](BOOL s) { return display.ShowRender3d(s); },
      [&](BOOL s) { return display.ShowTopography(s); }, [&](BOOL s) { return display.ShowPrintPreview(s); },
  };
  // The operator |= has no short cut, so every function runs and every mode gets hidden, even
  // after the first change. Some may be hidden already, so only one change in all is required.
  for (const auto& show : shows) anyChanged |= show(FALSE) != FALSE;
  EXPECT_TRUE(anyChanged);
  EXPECT_EQ(display.m_toolbar.GetVisibleCount(), 2) << "the separator and Info";
  // The places of the buttons are asked for only after a new layout, since hiding the modes moves
  // what remains.
  display.RepeatLayout();
  RECT info{};
  ASSERT_TRUE(display.m_toolbar.GetButtonRectById(kCmdShowInfoBar, &info));
  EXPECT_FALSE(IsRectEmpty(&info));
  EXPECT_FALSE(IsRectEmpty(&display.m_title.m_rect));
  EXPECT_LT(display.GetFloatingHeight(), 100);
  // Unlike the Show calls, this result does not report a change, and the call reaches the button
  // even while it is hidden.
  EXPECT_TRUE(display.EnableXy(FALSE)) << "the button exists";
  EXPECT_FALSE(display.m_toolbar.IsButtonEnabled(kCmdModeXy));
}
