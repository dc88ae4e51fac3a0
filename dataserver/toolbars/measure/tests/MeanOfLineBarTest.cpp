#include "dataserver/toolbars/measure/MeanOfLineDialogBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonTooltips.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Gives the frame the store's colour table through the address packed into the out word, or
// returns 0 when no store is set.
struct RecordingServer : IImageDataLink {
  CImageDataStore* store = nullptr;
  LinkResult GetChannelColorTable(LinkWord out) override {
    return store ? store->GetChannelColorTable(reinterpret_cast<CChannelColorTable**>(out)) : 0;
  }
};

// Builds a store with one channel per type, named Ch1, Ch2 and so on. The caller ends it with
// Release.
CImageDataStore* MakeStore(std::vector<int> types) {
  auto* store = new CImageDataStore;
  store->Allocate(static_cast<int>(types.size()), 1, 1, 2, 2, types.data(), 0, nullptr);
  CChannelColorTable* table = nullptr;
  // The table is borrowed here: DropUse gives back the use this call took, and the store keeps the
  // names set in between.
  store->GetChannelColorTable(&table);
  for (size_t i = 0; i < types.size(); ++i) table->SetChannelName(static_cast<int>(i), ("Ch" + std::to_string(i + 1)).c_str());
  table->DropUse();
  return store;
}

// The mean-of-line view stand-in: the bar's state as the view reads it at
// each command.
struct MeanOfLineTestView {
  struct Seen {
    int id, lineStart, lineEnd, timeStart, timeEnd, channel, low, high;
  };
  // Lists the recorded commands of code 0 and empties the record. The ranges and thresholds are
  // those the bar holds when this runs, so the entries of one call agree; the thresholds belong to
  // the channel current at that moment.
  std::vector<Seen> Handle(BarHostFrame& host, const CMeanOfLineDialogBar& bar) {
    std::vector<Seen> seen;
    for (const auto& c : host.TakeCommands())
      if (c.code == 0)
        seen.push_back({c.id, bar.m_lineStart, bar.m_lineEnd, bar.m_timeStart, bar.m_timeEnd, bar.m_currentChannel,
                        bar.GetLowThreshold(bar.m_currentChannel), bar.GetHighThreshold(bar.m_currentChannel)});
    return seen;
  }
  static std::vector<int> Ids(const std::vector<Seen>& seen) {
    std::vector<int> ids;
    for (const Seen& s : seen) ids.push_back(s.id);
    return ids;
  }
};

class MeanOfLineBarTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "MeanOfLineBarTest";
    // A null value deletes the entry, so the bars of each test start from the default width and
    // colours unless the test stores its own.
    for (const char* key : {"LineWidth", "Color", "ThresholdLowColor", "ThresholdHighColor"})
      WriteProfileStringValue("MeanOfLineFlags", key, nullptr);
    store = MakeStore({kImageType12Bit, kImageType8Bit, kImageType8Bit});
    server.store = store;
    host = BarHostFrame::Open(RECT{10, 10, 610, 900});
    ASSERT_NE(host, nullptr);
    host->m_imageData.m_linkA = &server;
    bar = Open();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->SetChannels(3, store), 1);
    bar->SetLineLength(100);
    bar->SetTimeCount(20);
    // Setting the channels, length and count may have sent commands; the tests compare exact
    // lists, so the record has to start empty.
    host->TakeCommands();
  }
  void TearDown() override {
    // Destroys the fixture's bar and those a test opened itself, while the host window still
    // exists.
    bars.clear();
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    store->Release();
    ReportingTest::TearDown();
  }
  // Makes a bar, adds it to the host and shows it, or returns null if either step fails. The bars
  // vector owns it in both cases. The returned pointer stays valid when more bars are opened,
  // because only the unique_ptrs move as the vector grows.
  CMeanOfLineDialogBar* Open() {
    bars.push_back(std::make_unique<CMeanOfLineDialogBar>());
    CMeanOfLineDialogBar* made = bars.back().get();
    if (!host->AddBar(made, true, false) || !host->ShowBar(made, TRUE)) return nullptr;
    host->TakeCommands();
    return made;
  }
  // Clicks the nth button, counted from 0, that carries the command. The channel buttons share one
  // command, so the id alone cannot tell them apart.
  static void Click(CKqvToolbarControl& toolbar, int id, int nth = 0) {
    int index = -1;
    // The counter advances only on a matching id, because && stops before seen++ otherwise. With
    // nth 1 the second match is taken; without one the index stays -1 and the assertion below
    // fails.
    for (int i = 0, seen = 0; i < toolbar.GetButtonCount(); ++i)
      if (toolbar.GetButton(i)->m_commandId == id && seen++ == nth) index = i;
    ASSERT_GE(index, 0);
    RECT r{};
    ASSERT_TRUE(toolbar.GetButtonRect(index, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    toolbar.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
  }
  // Stands in for typing a value and pressing Enter. The modified flag is set by hand, since
  // setting the text from code does not mark the edit as changed.
  static void Type(CEdit& edit, const char* text) {
    edit.SetWindowText(text);
    edit.SendMessage(EM_SETMODIFY, TRUE);
    edit.SendMessage(WM_CHAR, VK_RETURN);
    Pump();
  }
  static std::string Text(CWnd& w) {
    // Holds 63 characters and the terminator; a longer text would be cut. The zero fill yields an
    // empty string if nothing is read.
    char buffer[64] = {};
    ::GetWindowTextA(w.m_hWnd, buffer, sizeof buffer);
    return buffer;
  }
  // Presses the button (its popup opens at the press) and picks a cell.
  static void Pick(CKqvToolbarControl& toolbar, int id, CPopupPalette* (*popup)(CMeanOfLineDialogBar&),
                   CMeanOfLineDialogBar& bar, int cell) {
    RECT r{};
    ASSERT_TRUE(toolbar.GetButtonRectById(id, &r));
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 2));
    Pump();
    // The popup is fetched through a callback, and only now, because it opens in answer to the
    // press. One helper can thus serve the width popup and the colour popups.
    CPopupPalette* open = popup(bar);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(open->m_hWnd, nullptr);
    RECT item{};
    ASSERT_TRUE(open->GetItemRect(cell, &item));
    open->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.left + 3, item.top + 3));
    // The toolbar gets its release last, after the popup has taken the choice.
    toolbar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.left + 2, r.top + 2));
    Pump();
  }

  RecordingServer server;
  CImageDataStore* store = nullptr;
  BarHostFrame* host = nullptr;
  std::vector<std::unique_ptr<CMeanOfLineDialogBar>> bars;
  CMeanOfLineDialogBar* bar = nullptr;
  MeanOfLineTestView view;
};

// The tool, diagram, table, image and whole-image buttons show their
// pictures ("Chan" shares the diagram bars' one), raised, sunken and
// disabled as the toolbar control composes them; the colour and width
// buttons keep the swatches and widths the bar draws.
TEST_F(MeanOfLineBarTest, TheButtonsShowTheirPicturesInEachLook) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  // Opened after the pictures were added; the fixture's bar was built without them.
  CMeanOfLineDialogBar* shown = Open();
  ASSERT_NE(shown, nullptr);
  const std::vector<CKqvToolbarControl*> toolbars = {&shown->m_tools, &shown->m_diagram, &shown->m_table,
                                                     &shown->m_image, &shown->m_whole};
  // These two buttons draw their own faces, so they are passed to the checks as the exceptions.
  const std::set<int> own = {kCmdLineColorButton, kCmdLineWidthButton};
  ExpectPicturesOnEveryButton("Mean of line", toolbars, true, own);
  ExpectFacesComposeThePictures("Mean of line", toolbars, own);
  ExpectPicturesAlone("Mean of line", toolbars, {kCmdLineSelection, kCmdLineRectangle});
}

}  // namespace

// Hovering a button shows its tooltip title, the string numbered like its
// command after the line break; every button of the bar has one.
TEST_F(MeanOfLineBarTest, EveryButtonShowsItsTooltip) {
  CMeanOfLineDialogBar* shown = Open();
  ASSERT_NE(shown, nullptr);
  // Expected titles by command id, compared letter for letter. A button that is not listed still
  // has to show some tooltip.
  const std::map<int, std::string> titles = {
      {2439, "Selection mode"},         {2437, "Rectangle drawing mode"},
      {2231, "Select colors"},          {2238, "Seclect line width"},
      {2250, "Select color for lower threshold"},
      {2240, "All in one diagram"},     {2230, "One diagram per channel"},
      {2260, "Uses symbols for the graphs"},
      {2233, "Length over threshold"},  {2239, "Mean of ROI"},
      {2244, "Show table with values displayed in the diagram"},
      {2232, "Copy the table to the clipboard"},
      {2241, "Save table in a file"},   {2243, "Show image beneath diagram"},
      {2228, "Generate the diagram(s) for the whole image"},
  };
  int checked = 0;
  // Inside this loop bar names a toolbar and hides the fixture's bar.
  for (CKqvToolbarControl* bar : {&shown->m_tools, &shown->m_diagram, &shown->m_lowColor, &shown->m_highColor,
                                  &shown->m_table, &shown->m_image, &shown->m_whole}) {
    for (int i = 0; i < bar->GetButtonCount(); ++i) {
      const int id = bar->GetButton(i)->m_commandId;
      if (id <= 0) continue;  // a separator
      const std::string text = HoverTooltip(*bar, i);
      EXPECT_FALSE(text.empty()) << "no tooltip for " << id;
      auto title = titles.find(id);
      if (title != titles.end()) {
        EXPECT_EQ(text, title->second) << id;
        ++checked;
      }
    }
  }
  // Without this count, a listed button that had vanished from the bar would go unnoticed.
  EXPECT_EQ(checked, static_cast<int>(titles.size())) << "every listed button was found on the bar";
}

// The width is kept within 1 to 6: a stored 9 gives 6 and 0 gives 1. A missing entry or text that
// is no number gives the default of 3.
TEST_F(MeanOfLineBarTest, StoredSettingsAreReadWithDefaultsAndClamps) {
  struct Case {
    const char* stored;
    int width;
  } cases[] = {{nullptr, 3}, {"9", 6}, {"0", 1}, {"abc", 3}, {"5", 5}};
  for (const Case& c : cases) {
    WriteProfileStringValue("MeanOfLineFlags", "LineWidth", c.stored);
    // The setting is read on construction, so each case needs a new bar; it needs no window for
    // this.
    CMeanOfLineDialogBar fresh;
    EXPECT_EQ(fresh.m_lineWidth, c.width) << (c.stored ? c.stored : "none");
  }
  // SetUp removed the colour entries, so these are the defaults.
  CMeanOfLineDialogBar fresh;
  EXPECT_EQ(fresh.m_lineColor, RGB(255, 0, 0));
  EXPECT_EQ(fresh.m_lowColorValue, RGB(255, 0, 0));
  EXPECT_EQ(fresh.m_highColorValue, RGB(0, 0, 255));
}

// A threshold runs from 0 to the top of its channel's depth, 4095 for 12 bits and 255 for 8.
// Indexes outside the channels, here 3 and -1, answer with the widest int range instead of
// failing.
TEST_F(MeanOfLineBarTest, EveryChannelsThresholdsLieOnItsOwnScale) {
  EXPECT_EQ(bar->m_channels.GetButtonCount(), 3);
  struct Case {
    int channel, low, high;
  } cases[] = {{0, 0, 4095}, {1, 0, 255}, {2, 0, 255}, {3, 0, 2147483647}, {-1, 0, 2147483647}};
  for (const Case& c : cases) {
    EXPECT_EQ(bar->GetLowThreshold(c.channel), c.low) << c.channel;
    EXPECT_EQ(bar->GetHighThreshold(c.channel), c.high) << c.channel << ": what the controls show";
  }
  EXPECT_EQ(Text(bar->m_highEdit), "4095");
  // The first channel's data becomes 8-bit: its stored thresholds follow.
  Type(bar->m_lowEdit, "3000");
  EXPECT_EQ(bar->GetLowThreshold(0), 3000);
  CImageDataStore* eight = MakeStore({kImageType8Bit, kImageType8Bit, kImageType8Bit});
  // Channel 0 shrinks from 4096 levels to 256, so its low threshold of 3000 and its high one of
  // 4095 are both cut to 255, and the edit shows the new value.
  ASSERT_EQ(bar->SetChannels(3, eight), 1);
  EXPECT_EQ(bar->GetLowThreshold(0), 255);
  EXPECT_EQ(bar->GetHighThreshold(0), 255);
  EXPECT_EQ(Text(bar->m_lowEdit), "255");
  // One more channel without a store keeps the known ones and starts the new one whole.
  ASSERT_EQ(bar->SetChannels(4, nullptr), 1);
  EXPECT_EQ(bar->GetHighThreshold(3), 4095);
  EXPECT_EQ(bar->GetHighThreshold(1), 255);
  ASSERT_EQ(bar->SetChannels(1, nullptr), 1);
  EXPECT_EQ(bar->m_channels.GetButtonCount(), 0) << "one channel: no buttons";
  // Without the link no colour table can be had. SetChannels then returns 0 and leaves the count
  // at 1 from the call before.
  host->m_imageData.m_linkA = nullptr;
  EXPECT_EQ(bar->SetChannels(2, nullptr), 0) << "no colour table: nothing changes";
  EXPECT_EQ(bar->m_channelCount, 1);
  eight->Release();
}

// Each channel keeps its own pair of thresholds, and the two edits show the pair of the current
// channel. Raising the low one above the high one lifts the high one to it.
TEST_F(MeanOfLineBarTest, ChoosingAChannelLoadsItsThresholdsBeforeTheViewHears) {
  Type(bar->m_highEdit, "2000");
  Type(bar->m_lowEdit, "2500");
  EXPECT_EQ(bar->GetHighThreshold(0), 2500) << "the upper one follows the lower one";
  Click(bar->m_channels, kCmdLineChannel, 1);
  EXPECT_EQ(bar->m_currentChannel, 1);
  EXPECT_EQ(Text(bar->m_highEdit), "255");
  Type(bar->m_highEdit, "100");
  Type(bar->m_lowEdit, "150");
  Click(bar->m_channels, kCmdLineChannel, 0);
  const auto seen = view.Handle(*host, *bar);
  ASSERT_FALSE(seen.empty());
  // The last command is the click that returned to channel 0. By then the low threshold has to be
  // that channel's 2500, not the 150 just typed for channel 1.
  EXPECT_EQ(seen.back().id, kCmdLineChannel);
  EXPECT_EQ(seen.back().channel, 0);
  EXPECT_EQ(seen.back().low, 2500);
  EXPECT_EQ(bar->GetLowThreshold(1), 150);
  EXPECT_EQ(bar->GetHighThreshold(1), 150);
  Type(bar->m_lowEdit, "5000");
  EXPECT_EQ(bar->GetLowThreshold(0), 2500) << "beyond the scale: refused";
}

// The start setters take a zero-based position, so 9 is kept as 10 and 0 as 1, while the end
// setters keep their number.
TEST_F(MeanOfLineBarTest, RangesStayOrderedAndAnnounceTheirChange) {
  bar->SetLineStart(9);
  bar->SetLineEnd(50);
  bar->SetTimeStart(0);
  bar->SetTimeEnd(20);
  EXPECT_EQ(bar->m_lineStart, 10);
  EXPECT_EQ(bar->m_lineEnd, 50);
  EXPECT_EQ(bar->m_timeStart, 1);
  EXPECT_EQ(bar->m_timeEnd, 20);
  host->TakeCommands();
  Type(bar->m_lineEndEdit, "5");
  auto seen = view.Handle(*host, *bar);
  // When a typed end moves the start too, the range change comes first and the edit's own command
  // second.
  EXPECT_EQ(MeanOfLineTestView::Ids(seen), (std::vector<int>{kCmdLineRangeChanged, kLineEndEdit}));
  EXPECT_EQ(seen[0].lineStart, 5) << "the start follows the end down";
  Type(bar->m_timeStartEdit, "15");
  Type(bar->m_timeEndEdit, "12");
  // A time end of 12 below the start of 15 pulls the start down to 12.
  EXPECT_EQ(bar->m_timeStart, 12);
  Type(bar->m_lineEndEdit, "500");
  EXPECT_EQ(bar->m_lineEnd, 5) << "beyond the line: refused";
  view.Handle(*host, *bar);
  Click(bar->m_whole, kCmdLineAll);
  seen = view.Handle(*host, *bar);
  // Here the button's own command comes first and the range change follows, the reverse of a typed
  // limit.
  ASSERT_EQ(MeanOfLineTestView::Ids(seen), (std::vector<int>{kCmdLineAll, kCmdLineRangeChanged}));
  EXPECT_EQ(seen[1].lineStart, 1);
  EXPECT_EQ(seen[1].lineEnd, 100);
  EXPECT_EQ(seen[1].timeStart, 1);
  EXPECT_EQ(seen[1].timeEnd, 20);
  // The end stood at 100 after the whole-image click, so the shorter line of 40 has to cut it.
  bar->SetLineLength(40);
  EXPECT_EQ(bar->m_lineEnd, 40) << "clamped into the shorter line";
}

TEST_F(MeanOfLineBarTest, PopupsSetWidthAndColoursAndTellTheView) {
  Click(bar->m_image, kCmdLineShowImage);  // the tools need the image
  host->TakeCommands();
  Pick(bar->m_tools, kCmdLineWidthButton, [](CMeanOfLineDialogBar& b) -> CPopupPalette* { return b.GetWidthPopup(); },
       *bar, 4);
  // Widths start at 1 and cells at 0, so cell 4 gives width 5. For the colours the cell number is
  // the index into kColors.
  EXPECT_EQ(bar->m_lineWidth, 5);
  EXPECT_EQ(GetProfileLong("MeanOfLineFlags", "LineWidth", -1, -1, 9), 5);
  Pick(bar->m_tools, kCmdLineColorButton, [](CMeanOfLineDialogBar& b) -> CPopupPalette* { return b.GetColorPopup(); },
       *bar, 12);
  EXPECT_EQ(bar->m_lineColor, CColorPalette::kColors[12]);
  Pick(bar->m_lowColor, kCmdLineLowColorButton,
       [](CMeanOfLineDialogBar& b) -> CPopupPalette* { return b.GetLowColorPopup(); }, *bar, 2);
  EXPECT_EQ(bar->m_lowColorValue, CColorPalette::kColors[2]);
  EXPECT_EQ(GetProfileLong("MeanOfLineFlags", "ThresholdLowColor", -1, -1, 0xFFFFFF),
            static_cast<long>(CColorPalette::kColors[2]));
  const std::vector<int> ids = MeanOfLineTestView::Ids(view.Handle(*host, *bar));
  // Width and line colour each send one style change. The threshold colour has a command of its
  // own and must not add a third.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kCmdLineStyleChanged), 2);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kCmdLineThresholdColorChanged), 1);
  EXPECT_FALSE(bar->m_tools.GetButton(3)->IsPushed()) << "the width button looks released again";
}

// The image switch decides whether the drawing tools are usable, and the table switch does the
// same for copying and saving the table.
TEST_F(MeanOfLineBarTest, ImageAndTableSwitchesGateTheirButtons) {
  EXPECT_FALSE(bar->IsShowImage());
  EXPECT_FALSE(bar->m_tools.IsButtonEnabled(kCmdLineRectangle)) << "no image, no drawing";
  EXPECT_TRUE(bar->IsNoEditMode()) << "a disabled tool is no mode";
  Click(bar->m_image, kCmdLineShowImage);
  // No tool was clicked: the rectangle tool was already chosen and counts as a mode as soon as the
  // image enables it.
  EXPECT_TRUE(bar->IsRectangleMode());
  EXPECT_TRUE(bar->m_tools.IsButtonEnabled(kCmdLineWidthButton));
  bar->SelectSelectionMode();
  EXPECT_TRUE(bar->IsSelectionMode());
  EXPECT_FALSE(bar->IsNoEditMode());
  EXPECT_FALSE(bar->m_table.IsButtonEnabled(kCmdLineCopyTable));
  Click(bar->m_table, kCmdLineShowTable);
  EXPECT_TRUE(bar->m_table.IsButtonEnabled(kCmdLineCopyTable));
  // Turning the table off by call has to disable its buttons just as they were enabled by the
  // click.
  bar->EnableShowTable(FALSE);
  EXPECT_FALSE(bar->m_table.IsButtonEnabled(kCmdLineSaveTable));
  EXPECT_TRUE(bar->IsDiagramPerChannel());
  EXPECT_FALSE(bar->IsThresholdLengthMeasure());
  Click(bar->m_diagram, kCmdLineLength);
  EXPECT_TRUE(bar->IsThresholdLengthMeasure());
  EXPECT_TRUE(bar->IsDiagramPerChannel()) << "the separator keeps the two groups apart";
}

TEST_F(MeanOfLineBarTest, ThresholdColourButtonsShowTheirColours) {
  bar->SetThresholdLowColor(RGB(10, 200, 30));
  bar->SetThresholdHighColor(RGB(250, 0, 120));
  struct Case {
    CKqvToolbarControl* toolbar;
    int id;
    COLORREF color;
  } cases[] = {{&bar->m_lowColor, kCmdLineLowColorButton, RGB(10, 200, 30)},
               {&bar->m_highColor, kCmdLineHighColorButton, RGB(250, 0, 120)}};
  for (const Case& c : cases) {
    RECT client{}, button{};
    c.toolbar->GetClientRect(&client);
    ASSERT_TRUE(c.toolbar->GetButtonRectById(c.id, &button));
    DibCanvas canvas(client.right, client.bottom);
    // The toolbar paints into a bitmap of its client size, so the pixels read below do not depend
    // on what the screen shows.
    c.toolbar->PaintInto(canvas.Dc());
    const int mx = (button.left + button.right) / 2, my = (button.top + button.bottom) / 2;
    EXPECT_EQ(canvas.At(mx, my), c.color) << "the swatch in the middle of the button";
    int framed = 0;  // the swatch's black frame, 10 pixels high, above and below the middle
    // The 13 pixels of this column reach past a swatch 10 high on both sides, so they cross its
    // top and bottom frame lines once each, which makes 2. Each comparison adds 0 or 1.
    for (int y = my - 6; y <= my + 6; ++y) framed += canvas.At(mx, y) == RGB(0, 0, 0);
    EXPECT_EQ(framed, 2);
  }
}

TEST_F(MeanOfLineBarTest, AtItsNarrowestEverySliderKeepsTheDefaultLength) {
  // Without buttons the slider rows are the widest rows of the bar.
  for (CKqvToolbarControl* t : {&bar->m_tools, &bar->m_diagram, &bar->m_channels, &bar->m_lowColor, &bar->m_highColor,
                                &bar->m_table, &bar->m_image, &bar->m_whole})
    t->RemoveAllButtons();
  // Asks for no room at all, so the bar falls back to the width its own rows need.
  bar->CalcLayout(0, 0);
  // Larger than a slider can be here, so the first row replaces it.
  int narrowest = 1 << 30;
  for (int i = 0; i < 6; ++i) {
    const RECT& r = bar->m_rows[i].slider;
    narrowest = std::min<int>(narrowest, r.right - r.left);
    EXPECT_EQ(r.bottom - r.top, 27) << "row " << i;
  }
  // The smallest of the six has to be exactly 100, so at least one row sits at the default length
  // and none falls below it; the other rows may be longer.
  EXPECT_EQ(narrowest, 100) << "the widest slider row decides the bar's width";
}
