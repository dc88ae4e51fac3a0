#include "dataserver/toolbars/measure/HistogramDialogBar.h"

#include <gtest/gtest.h>

#include "dataserver/toolbars/measure/BarMeasures.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/controls/ColorPalette.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonTooltips.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "platform/win/VirtualKeys.h"

namespace {

// The recording: its image data store and colour table.
struct RecordingServer : IImageDataLink {
  CImageDataStore* store = nullptr;
  LinkResult GetChannelColorTable(LinkWord out) override {
    return store ? store->GetChannelColorTable(reinterpret_cast<CChannelColorTable**>(out)) : 0;
  }
  LinkResult GetMainImageStore(LinkWord out) override {
    *reinterpret_cast<CImageDataStore**>(out) = store;
    return store != nullptr;
  }
};

// A store of small images with the channels' data types, names and colours.
CImageDataStore* MakeStore(std::vector<int> types, std::vector<COLORREF> colors) {
  auto* store = new CImageDataStore;
  if (store->Allocate(static_cast<int>(types.size()), 1, 1, 2, 2, types.data(), 0, nullptr) != 1) return store;
  CChannelColorTable* table = nullptr;
  store->GetChannelColorTable(&table);
  for (size_t i = 0; i < types.size(); ++i) {
    table->SetChannelColor(static_cast<int>(i), static_cast<int>(colors[i]));
    table->SetChannelName(static_cast<int>(i), ("Ch" + std::to_string(i + 1)).c_str());
  }
  table->DropUse();
  return store;
}

// The histogram view stand-in: what it reads of the bar at each command.
struct HistogramTestView {
  struct Seen {
    int id, low, high, areaChannel;
  };
  std::vector<Seen> Handle(BarHostFrame& host, const CHistogramDialogBar& bar) {
    std::vector<Seen> seen;
    for (const auto& c : host.TakeCommands())
      if (c.code == 0) seen.push_back({c.id, bar.GetLowThreshold(), bar.GetHighThreshold(), bar.m_areaChannel});
    return seen;
  }
  static std::vector<int> Ids(const std::vector<Seen>& seen) {
    std::vector<int> ids;
    for (const Seen& s : seen) ids.push_back(s.id);
    return ids;
  }
};

class HistogramBarTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "HistogramBarTest";
    for (const char* key : {"LineWidth", "Color", "ThresholdLowColor", "ThresholdHighColor", "MaskMode", "OverlayMode",
                            "AreaModeMode", "Colocalisation", "OverlayColor1", "OverlayColor2", "OverlayColor3"})
      WriteProfileStringValue("HistogramFlags", key, nullptr);
    server.store = MakeStore({kImageType12Bit, kImageType8Bit, kImageType8Bit},
                             {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
    host = BarHostFrame::Open(RECT{10, 10, 610, 900});
    ASSERT_NE(host, nullptr);
    host->m_imageData.m_linkA = &server;
    bar = std::make_unique<CHistogramDialogBar>();
    ASSERT_TRUE(host->AddBar(bar.get(), true, true));
    ASSERT_TRUE(host->ShowBar(bar.get(), TRUE));
    host->TakeCommands();
  }
  void TearDown() override {
    bar.reset();
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    for (CImageDataStore* s : stores) s->Release();
    server.store->Release();
    ReportingTest::TearDown();
  }
  static void Click(CKqvToolbarControl& toolbar, int id, int nth = 0) {
    RECT r{};
    int index = -1;
    for (int i = 0, seen = 0; i < toolbar.GetButtonCount(); ++i)
      if (toolbar.GetButton(i)->m_commandId == id && seen++ == nth) index = i;
    ASSERT_GE(index, 0);
    ASSERT_TRUE(toolbar.GetButtonRect(index, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    toolbar.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
  }
  static void Type(CEdit& edit, const char* text) {
    edit.SetWindowText(text);
    edit.SendMessage(EM_SETMODIFY, TRUE);
    edit.SendMessage(WM_CHAR, VK_RETURN);
    Pump();
  }
  static std::string Text(CWnd& w) {
    char buffer[64] = {};
    ::GetWindowTextA(w.m_hWnd, buffer, sizeof buffer);
    return buffer;
  }
  // Replaces the recording's store (keeping the old one alive to the end).
  void UseStore(CImageDataStore* store) {
    stores.push_back(server.store);
    server.store = store;
  }

  RecordingServer server;
  std::vector<CImageDataStore*> stores;
  BarHostFrame* host = nullptr;
  std::unique_ptr<CHistogramDialogBar> bar;
  HistogramTestView view;
};

// The bar made after the program carries the button pictures.
class HistogramBarPictures : public HistogramBarTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pictures_.Added());
    HistogramBarTest::SetUp();
  }
  const ScopedButtonPictures pictures_;
  static std::vector<COLORREF> Shown(CKqvToolbarControl& toolbar, int id) {
    for (int i = 0; i < toolbar.GetButtonCount(); ++i)
      if (CToolbarButton* b = toolbar.GetButton(i); b->m_commandId == id && b->GetImage())
        return PicturePixels(b->GetImage(), b->GetImageSize());
    return {};
  }
  static std::vector<COLORREF> Picture(int id) {
    HBITMAP bitmap = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(id));
    std::vector<COLORREF> pixels = bitmap ? PicturePixels(bitmap, SIZE{kBarPictureSize, kBarPictureSize}) : std::vector<COLORREF>{};
    if (bitmap) ::DeleteObject(bitmap);
    return pixels;
  }
};

}  // namespace

// Every button of the main and drawing toolbars shows its own picture in
// each look, in histogram and in scatter mode; the width and colour
// buttons take their popup's image.
TEST_F(HistogramBarPictures, EveryButtonShowsItsPictureInEachLook) {
  const std::set<int> own = {kCmdHistLineWidth, kCmdHistColor};
  const std::vector<CKqvToolbarControl*> toolbars = {&bar->m_main, &bar->m_drawing};
  ExpectPicturesOnEveryButton("Histogram", toolbars, true, own);
  ExpectFacesComposeThePictures("Histogram", toolbars, own);
  std::set<int> tools;
  for (int i = 0; i < bar->m_drawing.GetButtonCount(); ++i) tools.insert(bar->m_drawing.GetButton(i)->m_commandId);
  ExpectPicturesAlone("Histogram drawing", {&bar->m_drawing}, tools);
  Click(bar->m_main, kCmdHistColocalisation);
  ExpectFacesComposeThePictures("Histogram in scatter mode", toolbars, own);
}

// The channel toggle shows both channels, the first, the second and both
// again; a new source colour brings back both.
TEST_F(HistogramBarPictures, TheChannelToggleShowsThePictureOfItsState) {
  Click(bar->m_main, kCmdHistColocalisation);
  ASSERT_FALSE(Picture(5227).empty());
  EXPECT_EQ(Shown(bar->m_main, kCmdHistChannelToggle), Picture(5227));
  for (int picture : {5228, 5229, 5227, 5228}) {
    Click(bar->m_main, kCmdHistChannelToggle);
    EXPECT_EQ(Shown(bar->m_main, kCmdHistChannelToggle), Picture(picture)) << picture;
  }
  bar->m_selectors[1].m_color = RGB(9, 8, 7);
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(kHistSourceColor2, 0), reinterpret_cast<LPARAM>(bar->m_selectors[1].m_hWnd));
  EXPECT_EQ(Shown(bar->m_main, kCmdHistChannelToggle), Picture(5227));
}

TEST_F(HistogramBarTest, ChannelsBecomeButtonsAndSourcesWithTheirColours) {
  EXPECT_EQ(bar->m_channelCount, 3) << "counted from the colour table at creation";
  EXPECT_EQ(bar->m_channels.GetButtonCount(), 3);
  EXPECT_TRUE(bar->m_main.IsButtonEnabled(kCmdHistColocalisation));
  EXPECT_EQ(bar->m_sourceChannel1, 0);
  EXPECT_EQ(bar->m_sourceChannel2, 1) << "a second channel differs from the first";
  EXPECT_EQ(bar->m_sourceColor1, RGB(255, 0, 0));
  EXPECT_EQ(bar->m_sourceColor2, RGB(0, 255, 0));
  EXPECT_EQ(bar->m_selectors[1].m_color, RGB(0, 255, 0));
  EXPECT_EQ(bar->m_levels, 4096) << "channel 0 is 12-bit";

  UseStore(MakeStore({kImageType8Bit, kImageType8Bit, kImageType8Bit}, {0, RGB(0, 0, 255), RGB(255, 255, 0)}));
  ASSERT_EQ(bar->SetChannelCount(3), 1);
  EXPECT_EQ(bar->m_sourceChannel1, 1) << "a black first channel gives way to the first coloured one";
  EXPECT_EQ(bar->m_sourceChannel2, 2);
  EXPECT_EQ(bar->m_sourceColor1, RGB(0, 0, 255));

  ASSERT_EQ(bar->SetChannelCount(1), 1);
  EXPECT_FALSE(bar->m_main.IsButtonEnabled(kCmdHistColocalisation));
  EXPECT_FALSE(bar->IsScatterMode());
  EXPECT_EQ(bar->m_channels.GetButtonCount(), 0) << "one channel: no channel buttons";
  host->m_imageData.m_linkA = nullptr;
  EXPECT_EQ(bar->SetChannelCount(2), 0) << "no colour table";
}

TEST_F(HistogramBarTest, ThresholdsDragEachOtherAlong) {
  Click(bar->m_main, kCmdHistArea);
  view.Handle(*host, *bar);
  EXPECT_EQ(bar->GetHighThreshold(), 4095) << "4096 clamped when bound";
  Type(bar->m_highEdit, "1000");
  Type(bar->m_lowEdit, "1500");
  EXPECT_EQ(bar->GetLowThreshold(), 1500);
  EXPECT_EQ(bar->GetHighThreshold(), 1500) << "the high one follows the low one up";
  EXPECT_EQ(Text(bar->m_highEdit), "1500");
  Type(bar->m_highEdit, "700");
  EXPECT_EQ(bar->GetLowThreshold(), 700) << "the low one follows the high one down";
  EXPECT_EQ(bar->GetHighThreshold(), 700);
  const auto seen = view.Handle(*host, *bar);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().id, kHistHighEdit);
  EXPECT_EQ(seen.back().low, 700) << "the view sees both after the change";
  Type(bar->m_lowEdit, "5000");
  EXPECT_EQ(bar->GetLowThreshold(), 700) << "beyond the levels: refused";
}

TEST_F(HistogramBarTest, LevelsFollowTheAreaChannelAndItsDataType) {
  Click(bar->m_main, kCmdHistArea);
  Type(bar->m_lowEdit, "2048");
  Type(bar->m_highEdit, "4095");
  view.Handle(*host, *bar);
  // Another channel, 8-bit: clamped, not rescaled.
  Click(bar->m_channels, kCmdHistChannel, 1);
  auto seen = view.Handle(*host, *bar);
  EXPECT_EQ(bar->m_areaChannel, 1);
  EXPECT_EQ(bar->m_levels, 256);
  EXPECT_EQ(bar->GetHighThreshold(), 255);
  EXPECT_EQ(bar->GetLowThreshold(), 255);
  const std::vector<int> switched = HistogramTestView::Ids(seen);
  EXPECT_EQ(std::count(switched.begin(), switched.end(), kCmdHistChannel), 1);
  // Back on channel 0, then its data type changes from 12 to 8 bits: rescaled.
  Click(bar->m_channels, kCmdHistChannel, 0);
  Type(bar->m_lowEdit, "2048");
  Type(bar->m_highEdit, "4095");
  view.Handle(*host, *bar);
  UseStore(MakeStore({kImageType8Bit, kImageType8Bit, kImageType8Bit},
                     {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}));
  ASSERT_EQ(bar->SetChannelCount(3), 1);
  EXPECT_EQ(bar->GetHighThreshold(), 255);
  EXPECT_EQ(bar->GetLowThreshold(), 127);
  EXPECT_EQ(Text(bar->m_lowEdit), "127");
  seen = view.Handle(*host, *bar);
  const std::vector<int> ids = HistogramTestView::Ids(seen);
  EXPECT_EQ(ids, (std::vector<int>{kHistLowEdit, kHistHighEdit}));
  EXPECT_EQ(seen[0].low, 127);
}

TEST_F(HistogramBarTest, StatisticsTextShowsAreasInTheirUnitAndScatterShares) {
  struct AreaCase {
    double area;
    const char* line;
  } areas[] = {{1e-8, "Area = 10000.00 \xC2\xB5m x \xC2\xB5m"},
               {1.0001e-8, "Area = 0.0100 mm x mm"},
               {2.5e-11, "Area = 25.00 \xC2\xB5m x \xC2\xB5m"}};
  for (const AreaCase& c : areas) {
    const auto lines = ChannelStatisticsLines({c.area, 12.9, 100.7});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Mean = 100");
    EXPECT_EQ(lines[1], "Standard deviation = 12");
    EXPECT_EQ(lines[2], c.line);
  }
  struct ShareCase {
    int match, differ;
    const char* first;
    const char* second;
  } shares[] = {{0, 0, "0 Pixels match (0 %)", "0 Pixels differ (0 %)"},
                {1, 2, "1 Pixels match (33 %)", "2 Pixels differ (67 %)"},
                {5, 0, "5 Pixels match (100 %)", "0 Pixels differ (0 %)"}};
  for (const ShareCase& c : shares) {
    HistogramScatterStatistics s;
    s.matching = c.match;
    s.differing = c.differ;
    const auto lines = ScatterStatisticsLines(s, "Ch1", "Ch2");
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], c.first);
    EXPECT_EQ(lines[1], c.second);
  }
  // The bar shows what the views stored, in area mode only.
  EXPECT_TRUE(bar->StatisticsLines().empty());
  Click(bar->m_main, kCmdHistArea);
  bar->SetStatistics(2.5e-11, 3.5, 41.2);
  EXPECT_EQ(bar->StatisticsLines(), ChannelStatisticsLines({2.5e-11, 3.5, 41.2}));
  Click(bar->m_main, kCmdHistColocalisation);
  bar->SetScatterStatistics(1e-6, 1.5, 2.5, 30.9, 40.1, 30, 10);
  const HistogramScatterStatistics stored = bar->GetScatterStatistics();
  EXPECT_EQ(stored.matching, 30);
  EXPECT_DOUBLE_EQ(stored.mean2, 40.1);
  const auto lines = bar->StatisticsLines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "30 Pixels match (75 %)");
  EXPECT_EQ(lines[2], "Area : 1.0000 mm x mm");
  EXPECT_EQ(lines[4], "       Ch1 :    30");
  EXPECT_EQ(lines[5], "       Ch2 :    40");
  EXPECT_EQ(lines[8], "       Ch2 :    2");
}

TEST_F(HistogramBarTest, SwitchesAreKeptInTheProfileAndShapeTheBar) {
  struct Case {
    int id;
    const char* key;
  } cases[] = {{kCmdHistColocalisation, "Colocalisation"}, {kCmdHistArea, "AreaModeMode"},
               {kCmdHistCrosshair, "OverlayMode"}};
  for (const Case& c : cases) {
    Click(bar->m_main, c.id);
    EXPECT_EQ(GetProfileLong("HistogramFlags", c.key, -1, -1, 1), 1) << c.key;
  }
  Click(bar->m_drawing, kCmdHistMask);
  EXPECT_EQ(GetProfileLong("HistogramFlags", "MaskMode", -1, -1, 1), 0) << "on by default, now off";
  EXPECT_TRUE(bar->IsScatterMode());
  EXPECT_TRUE(bar->IsQuadrantMode());
  EXPECT_FALSE(bar->IsInverseMask());
  EXPECT_TRUE(::IsWindowVisible(bar->m_source1.m_hWnd));
  EXPECT_TRUE(::IsWindowVisible(bar->m_selectors[2].m_hWnd)) << "quadrant mode shows all mask colours";
  EXPECT_FALSE(::IsWindowVisible(bar->m_lowEdit.m_hWnd)) << "no thresholds in scatter mode";
  CHistogramDialogBar next;
  next.ConnectImageDataPipe(&host->m_imageData);
  ASSERT_TRUE(next.CreateToolButtons());
  EXPECT_TRUE(next.IsScatterMode());
  EXPECT_TRUE(next.IsAreaMode());
  EXPECT_TRUE(next.IsQuadrantMode());
  EXPECT_FALSE(next.GetMaskModeFlag());
}

TEST_F(HistogramBarTest, DrawingToolsExcludeFloodFillAndViceVersa) {
  Click(bar->m_main, kCmdHistArea);
  EXPECT_TRUE(bar->IsNoDrawingTool());
  bar->SelectFloodFill();
  EXPECT_TRUE(bar->IsFloodFillTool());
  EXPECT_FALSE(bar->IsNoDrawingTool());
  Click(bar->m_drawing, kCmdHistEllipse);
  EXPECT_TRUE(bar->IsEllipseTool());
  EXPECT_FALSE(bar->IsFloodFillTool()) << "a drawing tool releases flood fill";
  Click(bar->m_drawing, kCmdHistFloodFill);
  EXPECT_TRUE(bar->IsFloodFillTool());
  EXPECT_FALSE(bar->IsEllipseTool()) << "flood fill releases the drawing tools";
  host->TakeCommands();
  bar->SelectSelectionTool();
  EXPECT_TRUE(bar->IsSelectionTool());
  EXPECT_FALSE(bar->IsFloodFillTool());
  EXPECT_EQ(HistogramTestView::Ids(view.Handle(*host, *bar)), std::vector<int>{kCmdHistSelection});
  bar->ReleaseDrawingTools();
  EXPECT_TRUE(bar->IsNoDrawingTool());
  EXPECT_EQ(bar->GetLineWidth(), 4);
  EXPECT_EQ(bar->GetDrawingColor(), RGB(0, 255, 0));
  EXPECT_EQ(bar->GetLowThresholdColor(), RGB(0, 0, 255));
  EXPECT_EQ(bar->GetHighThresholdColor(), RGB(255, 0, 0));
}

TEST_F(HistogramBarTest, ChannelToggleCyclesAndANewSourceColourResetsIt) {
  Click(bar->m_main, kCmdHistColocalisation);
  for (int expected : {1, 2, 0, 1}) {
    Click(bar->m_main, kCmdHistChannelToggle);
    EXPECT_EQ(bar->m_channelToggle, expected);
  }
  host->TakeCommands();
  bar->m_selectors[0].m_color = RGB(1, 2, 3);
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(kHistSourceColor1, 0), reinterpret_cast<LPARAM>(bar->m_selectors[0].m_hWnd));
  EXPECT_EQ(bar->m_sourceColor1, RGB(1, 2, 3));
  EXPECT_EQ(bar->m_channelToggle, 0);
  for (int i = 2; i < 5; ++i) {
    bar->m_selectors[i].m_color = RGB(10 * i, 0, 0);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(bar->m_selectors[i].GetDlgCtrlID(), 0),
                     reinterpret_cast<LPARAM>(bar->m_selectors[i].m_hWnd));
    EXPECT_EQ(bar->m_maskColors[i - 2], RGB(10 * i, 0, 0));
  }
  EXPECT_EQ(GetProfileLong("HistogramFlags", "OverlayColor3", -1, -1, 0xFFFFFF), static_cast<long>(RGB(40, 0, 0)));
  const std::vector<int> ids = HistogramTestView::Ids(view.Handle(*host, *bar));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kHistMaskColor2), 3) << "any mask colour posts 4258";
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kHistSourceColor1), 1);
}

TEST_F(HistogramBarTest, StoredValuesOutsideTheirRangeAreClamped) {
  struct Case {
    const char* key;
    const char* stored;
  } cases[] = {{"LineWidth", "9"}, {"MaskMode", "5"}, {"Colocalisation", "-3"}, {"Color", "-7"},
               {"ThresholdLowColor", "junk"}};
  for (const Case& c : cases) WriteProfileStringValue("HistogramFlags", c.key, c.stored);
  CHistogramDialogBar next;
  next.ConnectImageDataPipe(&host->m_imageData);
  ASSERT_TRUE(next.CreateToolButtons());
  EXPECT_EQ(next.GetLineWidth(), 6) << "item 5 at most";
  EXPECT_TRUE(next.GetMaskModeFlag()) << "clamped to 1";
  EXPECT_FALSE(next.IsScatterMode()) << "clamped to 0";
  EXPECT_EQ(next.GetDrawingColor(), RGB(0, 0, 0)) << "clamped to 0, black";
  EXPECT_EQ(next.GetLowThresholdColor(), RGB(0, 0, 255)) << "unreadable: the default";
}

TEST_F(HistogramBarTest, ThresholdColumnsStayApartOnAWideDockAndShareSpareHeight) {
  Click(bar->m_main, kCmdHistArea);
  const CSize natural = bar->CalcLayout(0, 0);
  for (int width : {0, static_cast<int>(natural.cx) + 300}) {
    SCOPED_TRACE(width);
    const CSize size = bar->CalcLayout(width, 0);
    EXPECT_EQ(size.cx, std::max<int>(width, natural.cx));
    EXPECT_LE(bar->m_stepSliderRect.right, bar->m_lowSliderRect.left);
    EXPECT_LE(bar->m_lowSliderRect.right, bar->m_highSliderRect.left);
    EXPECT_LE(bar->m_lowEditRect.right, bar->m_highEditRect.left);
    const int middle = (bar->m_lowSliderRect.left + bar->m_lowSliderRect.right) / 2;
    EXPECT_NEAR(middle, size.cx / 2, 2) << "the low column in the middle";
    EXPECT_GE(bar->m_stepSliderRect.left, 0);
    EXPECT_LE(bar->m_highEditRect.right, size.cx);
  }
  bar->CalcLayout(0, 0);
  const RECT low = bar->m_lowLabelRect, slider = bar->m_lowSliderRect, edit = bar->m_lowEditRect,
             drawing = bar->m_drawingRect;
  const CSize tall = bar->CalcLayout(0, natural.cy + 100);
  EXPECT_EQ(tall.cy, natural.cy + 100);
  EXPECT_EQ(bar->m_lowLabelRect.top, low.top + 20);
  EXPECT_EQ(bar->m_lowSliderRect.bottom - bar->m_lowSliderRect.top, slider.bottom - slider.top + 40);
  EXPECT_EQ(bar->m_lowEditRect.top, edit.top + 60);
  EXPECT_EQ(bar->m_drawingRect.top, drawing.top + 100);
}

TEST_F(HistogramBarTest, TheScatterRowsShowTheirLabelsWholeAndNoStepSlider) {
  Click(bar->m_main, kCmdHistColocalisation);
  ASSERT_TRUE(bar->IsScatterMode());
  RECT client{};
  ::GetClientRect(bar->m_hWnd, &client);
  const char* texts[3] = {"Source 1", "Source 2", "Mask"};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(texts[row]);
    const RECT& r = bar->m_sourceLabelRects[row];
    // The width of the text as it is painted.
    EXPECT_GE(r.right - r.left, bar_measures::MeasureCell(bar.get(), texts[row]).cx);
    EXPECT_GE(r.left, client.left);
    EXPECT_LE(r.right, bar->m_sourceBarRects[row].left) << "the label ends before its row's list";
  }
  EXPECT_FALSE(::IsWindowVisible(bar->m_stepSlider.m_hWnd)) << "the histograms' step is not over the rows";
  EXPECT_FALSE(::IsWindowVisible(bar->m_stepEdit.m_hWnd));
  Click(bar->m_main, kCmdHistColocalisation);
  EXPECT_TRUE(::IsWindowVisible(bar->m_stepSlider.m_hWnd)) << "back in the histograms the step shows";
}

// Hovering a button shows its tooltip title, the string numbered like its
// command after the line break, in histogram and in scatter mode (each
// shows buttons of its own); the skip, table and mask buttons say what
// they do in this bar.
TEST_F(HistogramBarTest, EveryButtonShowsItsTooltip) {
  const std::map<int, std::string> titles = {
      {2016, "Displays the two dimensional histogram (scatter diagram)"},
      {2024, "Ignore frequency for black in the diagram"},
      {2025, "Ignore highest intensity in the diagram"},
      {2023, "Ignore lower 4% of the intensities in the diagram"},
      {3642, "Toggles the image display channels: Ch1, Ch2 and Ch1 + Ch2"},
      {2022, "Show table with values displayed in the diagram"},
      {2017, "Copy the table to the clipboard"},
      {2020, "Save table in a file"},
      {2107, "Inverse mask"},
      {2430, "Enables the \"Mask\" mode where the region can be defined with ink"},
      {2421, "Flood fill drawing mode"},
      {2412, "Clear Mask"},
      {4275, "Loads ROIs and threshold settings form a file"},
      {4276, "Stores ROIs and threshold settings to a file"},
  };
  std::set<int> checked;
  for (int scatter = 0; scatter < 2; ++scatter) {
    if (scatter) Click(bar->m_main, kCmdHistColocalisation);
    for (CKqvToolbarControl* toolbar : {&bar->m_main, &bar->m_drawing}) {
      for (int i = 0; i < toolbar->GetButtonCount(); ++i) {
        const CToolbarButton* button = toolbar->GetButton(i);
        const int id = button->m_commandId;
        if (id <= 0 || button->IsHidden()) continue;  // a separator, or not in this mode
        const std::string text = HoverTooltip(*toolbar, i);
        EXPECT_FALSE(text.empty()) << "no tooltip for " << id;
        if (auto title = titles.find(id); title != titles.end()) {
          EXPECT_EQ(text, title->second) << id;
          checked.insert(id);
        }
      }
    }
  }
  EXPECT_EQ(checked.size(), titles.size()) << "every listed button was found on the bar";
}

// Pressing "Area" repaints the threshold labels with the statistics text:
// the part of the bar waiting to be painted holds all four.
TEST_F(HistogramBarTest, TheAreaModeRepaintsTheThresholdLabelsWithTheStatistics) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    Pump();
    ::ValidateRect(bar->m_hWnd, nullptr);
    RECT r{};
    ASSERT_TRUE(bar->m_main.GetButtonRectById(kCmdHistArea, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    bar->m_main.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    bar->m_main.SendMessage(WM_LBUTTONUP, 0, at);
    // The posted press, and nothing painted yet.
    for (MSG msg; ::PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE);) ::DispatchMessageA(&msg);
    ASSERT_EQ(bar->IsAreaMode() != FALSE, on);
    RECT dirty{};
    ASSERT_TRUE(::GetUpdateRect(bar->m_hWnd, &dirty, FALSE));
    for (const RECT* label : {&bar->m_thresholdLabelRect, &bar->m_lowLabelRect, &bar->m_highLabelRect,
                              &bar->m_statisticsRect}) {
      ASSERT_FALSE(::IsRectEmpty(label));
      RECT both{};
      ::UnionRect(&both, &dirty, label);
      EXPECT_TRUE(::EqualRect(&both, &dirty)) << label->left << "," << label->top << " not repainted";
    }
  }
}

// In scatter mode the source lists start after the label column, which
// takes half the width the rows leave over.
TEST_F(HistogramBarTest, TheScatterLabelColumnTakesHalfTheSpareWidth) {
  Click(bar->m_main, kCmdHistColocalisation);
  ASSERT_TRUE(bar->IsScatterMode());
  using bar_measures::MeasureCell;
  using bar_measures::ToolbarSize;
  const int labels = std::max<int>({MeasureCell(bar.get(), "Source 1").cx, MeasureCell(bar.get(), "Source 2").cx,
                                    MeasureCell(bar.get(), "Mask").cx});
  const int lists = std::max<int>({ToolbarSize(bar->m_source1).cx, ToolbarSize(bar->m_source2).cx,
                                   ToolbarSize(bar->m_maskDisplayBar).cx});
  const int rows = labels + MeasureCell(bar.get(), "Mask").cx + 2 * lists + 8;
  for (int width : {0, 900}) {
    SCOPED_TRACE(width);
    bar->CalcLayout(width, 0);
    const int x0 = bar->m_mainRect.left, c = bar->m_mainRect.right - bar->m_mainRect.left;
    ASSERT_GE(c - rows, 2) << "the rows leave width over";
    for (int row = 0; row < 3; ++row) EXPECT_EQ(bar->m_sourceBarRects[row].left, x0 + 4 + labels + (c - rows) / 2);
  }
}
