// The diagram panes of the topography mode: the level bins, the height
// histogram of a computed map drawn as bars, the base's size, profile line
// list, cursor notice, zoom reset and print items.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/TextBuffer.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"

#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/overlay/ViewMapping.h"
#include "dataserver/toolbars/controls/KqvToolbarPopup.h"
#include "dataserver/toolbars/controls/ToolbarButton.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/views/TopographyHistogramBins.h"
#include "dataserver/topography/views/TopographyMeasureToolWindow.h"
#include "dataserver/topography/views/TopographyParameterTable.h"
#include "dataserver/topography/views/tests/TopographyViewTest.h"
#include "dataserver/views/print/PrintProperties.h"
#include "platform/base/MulDiv.h"

// Checks the topography view's diagram, table, surface and image panes against numbers worked out
// again here from the height map, the profile lines or the settings. Apart from one direct check
// of the level grouping, the tests open a view through their fixture and mostly run the
// measurement first, as the panes take their data from the map a run leaves behind. Toolbar
// buttons and popups are then set and the matching command is sent, since the two are separate
// steps. Results are read back through the panes' getters, from pixels of an off-screen surface,
// or from the clipboard. Stored settings and pressed buttons outlive a single check, so several
// tests put them back at their end.
TEST(TopographyHistogramBins, LevelsAreGroupedByThePlaneStep) {
  const std::vector<DWORD> counts = {9, 1, 2, 3, 4, 5, 6, 7};
  struct Case {
    // The step is a 16.16 fixed-point number of levels per plane, so 0x10000 is one level and
    // 0x18000 is one and a half. Bin 0 keeps the holes of level 0 apart, and the grouping starts
    // at level 1. For 0x18000 the upper edges 2.5, 4, 5.5, 7 and 8.5 are cut to 2, 4, 5, 7 and 8
    // and are exclusive, which gives level 1, levels 2 and 3, level 4, levels 5 and 6, and level
    // 7.
    LONG step;
    std::vector<DWORD> bins;
  } cases[] = {
      {0, {9, 1, 2, 3, 4, 5, 6, 7}},            // below one level: level by level
      {0x8000, {9, 1, 2, 3, 4, 5, 6, 7}},       // half a level: the same
      {0x10000, {9, 1, 2, 3, 4, 5, 6, 7}},      // one level per plane
      {0x20000, {9, 1 + 2, 3 + 4, 5 + 6, 7}},   // two
      {0x30000, {9, 1 + 2 + 3, 4 + 5 + 6, 7}},  // three
      {0x18000, {9, 1, 2 + 3, 4, 5 + 6, 7}},    // one and a half: L = 2.5, 4, 5.5, 7, 8.5
      {0x100000, {9, 28}},                      // more than all levels
  };
  // The grouping neither loses nor repeats a count: whatever the step, bin 0 stays 9 and the other
  // bins add up to 28, the sum of 1 to 7. The last bin may be narrower than the step, as with
  // three levels per plane, where level 7 is left alone.
  for (const Case& c : cases) EXPECT_EQ(RebinLevels(counts.data(), 8, c.step), c.bins) << c.step;
  // Without counts the result is an empty list, not a list with an empty hole bin. With a single
  // level there is nothing but the holes, so the list ends after bin 0.
  EXPECT_TRUE(RebinLevels(nullptr, 8, 0).empty());
  EXPECT_EQ(RebinLevels(counts.data(), 1, 0), std::vector<DWORD>{9});
}

// The expected bars come from the map itself: its levels are counted, grouped by the map's plane
// step with the same function the first test pins down, and compared with the series bar by bar.
TEST_F(TopographyViewTest, TheHeightHistogramHoldsTheBinnedLevelsOfTheMapAsBars) {
  // An ASSERT that fails inside a helper leaves just that helper. This wrapper makes the test stop
  // as well, so the lines below do not go on with a view that was not opened or has no results.
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CImageDataStore* map = view_->GetHeightMap();
  ASSERT_TRUE(map && map->HasData());
  CTopographyZHistoView* pane = view_->GetZHistoPane();
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->GetDiagram(), nullptr) << "rebuilt when the run ended";
  // One counter for each 12-bit level, 0 to 4095. The levels are used as indices without a check,
  // so the list has to cover the whole range of the map.
  std::vector<DWORD> counts(4096, 0);
  for (int level : ReadPlane(map)) ++counts[static_cast<size_t>(level)];
  const std::vector<DWORD> bins = RebinLevels(counts.data(), 4096, map->GetPlaneStep());
  // Three bins mean the holes and at least two bars, which the read of the X series at index 1
  // further down depends on.
  ASSERT_GE(bins.size(), 3u);
  CDiagram* d = pane->GetDiagram();
  CDiagramSeries* y = d->GetYSeries(0);
  ASSERT_NE(y, nullptr);
  ASSERT_EQ(y->GetCount(), static_cast<int>(bins.size()) - 1) << "bin 0 (holes) is no bar";
  DWORD largest = 0;
  for (size_t j = 1; j < bins.size(); ++j) {
    // Bars are shifted by one against the bins, because the hole bin is left out: bar 0 shows bin
    // 1, bar 1 shows bin 2, and so on.
    EXPECT_EQ(y->GetValue(static_cast<int>(j) - 1), bins[j]) << j;
    largest = std::max(largest, bins[j]);
  }
  // The intensity factor is the height span of the full 12-bit range, so a 4095th of it is the
  // height of one level. The X axis therefore ends at the whole span, and neighbouring bars lie
  // that span divided by the number of bars apart.
  const double zstep = map->GetIntensityFactor(0) / 4095.0;
  EXPECT_DOUBLE_EQ(d->GetXAxis()->m_visibleMaximum, zstep * 4095);
  EXPECT_DOUBLE_EQ(d->GetXSeries(0)->GetValue(1), zstep * 4095 / (bins.size() - 1));
  // The largest bar is a lower bound only, which leaves the axis free to end at a rounder value
  // above it.
  EXPECT_GE(d->GetYAxis()->m_visibleMaximum, largest);
  // Drawn: red bars with black outlines on white.
  RECT size{};
  ASSERT_TRUE(pane->GetPreferredSize(&size));
  Surface surface(size.right, size.bottom);
  ASSERT_TRUE(pane->DrawIntoRect(surface.dc(), size));
  int red = 0, white = 0;
  for (int yy = 0; yy < size.bottom; ++yy)
    for (int xx = 0; xx < size.right; ++xx) {
      const DWORD p = surface.Pixel(xx, yy);
      // The surface gives its pixels as 0xRRGGBB, so red is 0xFF0000 here, while the same red as a
      // COLORREF is 0x0000FF. The comparison adds 1 or 0 to the counter.
      red += p == 0xFF0000;
      white += p == 0xFFFFFF;
    }
  EXPECT_GT(red, 20) << "the bars' red fill";
  EXPECT_GT(white, size.right * size.bottom / 4) << "the background";
}

// Both panes share the behaviour of their common base when they have no diagram: a fixed preferred
// size, a white background, and a refusal from the calls that need a diagram.
TEST_F(TopographyViewTest, APaneWithoutADiagramIsItsBackgroundAtThreeHundredByOneHundredEighty) {
  ASSERT_NO_FATAL_FAILURE(Open(1));
  CTopographyProfileView* profile = view_->GetProfilePane();
  CTopographyZHistoView* heights = view_->GetZHistoPane();
  ASSERT_TRUE(profile && heights);
  ASSERT_TRUE(WaitForRun());
  // The two panes have different types, and a braced list in a range loop needs one element type,
  // so both pointers are cast to the base class.
  for (CTopographyDiagramView* pane : {static_cast<CTopographyDiagramView*>(profile),
                                       static_cast<CTopographyDiagramView*>(heights)}) {
    SCOPED_TRACE(pane->GetRuntimeClass()->m_lpszClassName);
    RECT r{};
    ASSERT_TRUE(pane->GetPreferredSize(&r));
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 180);
    EXPECT_EQ(pane->GetDiagram(), nullptr);
    Surface surface(50, 40);
    ::PatBlt(surface.dc(), 0, 0, 50, 40, BLACKNESS);
    // The surface was blackened first, so the white corners prove that the pane painted its
    // background although it answers FALSE. The answer tells that no diagram was drawn, not that
    // nothing was touched. The points (0, 0) and (49, 39) are the first and the last pixel of the
    // 50 by 40 area.
    EXPECT_FALSE(pane->DrawIntoRect(surface.dc(), RECT{0, 0, 50, 40}));
    EXPECT_EQ(surface.Pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(surface.Pixel(49, 39), 0xFFFFFFu);
    BOOL shown1 = TRUE;
    // The flag starts as TRUE and the other three results are passed as null, so the call has to
    // cope with callers that want a part of the values, even when there is no diagram to read
    // from.
    EXPECT_FALSE(pane->GetCursorValues(&shown1, nullptr, nullptr, nullptr)) << "no diagram, no cursors";
    RECT item{};
    double sx = 1, sy = 1;
    EXPECT_FALSE(pane->CalcPrintLayout(0, &r, &item, &sx, &sy, nullptr, nullptr));
  }
}

// The list's length after a call is the larger of the count and the index plus one. Here (0, 1)
// gives one line, (1, 2) two, (3, 2) four and (0, 0) one, so the line being set always has a place
// in the list.
TEST_F(TopographyViewTest, ProfileLinesGrowAndShrinkWithTheirCount) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CTopographyProfileView* pane = view_->GetProfilePane();
  ASSERT_NE(pane, nullptr);
  // The four numbers are start x, start y, end x and end y, which is why the checks below find 4
  // as the end y of the first line and 5 as the start x of the second.
  const TopographyProfileLine a{1, 2, 3, 4}, b{5, 6, 7, 8};
  pane->SetProfileLine(0, 1, a);
  pane->SetProfileLine(1, 2, b);
  ASSERT_EQ(pane->GetProfileLines().size(), 2u);
  EXPECT_DOUBLE_EQ(pane->GetProfileLines()[0].endY, 4);
  EXPECT_DOUBLE_EQ(pane->GetProfileLines()[1].startX, 5);
  // Index 3 is set while the count says 2. The list grows to four, and index 2, which no call has
  // filled, holds zeros. A caller may thus set lines out of order but has to expect empty ones in
  // between.
  pane->SetProfileLine(3, 2, a);
  EXPECT_EQ(pane->GetProfileLines().size(), 4u) << "an index beyond the count grows the list";
  EXPECT_DOUBLE_EQ(pane->GetProfileLines()[2].startX, 0) << "new lines are empty";
  pane->SetProfileLine(0, 0, b);
  ASSERT_EQ(pane->GetProfileLines().size(), 1u) << "count 0 and index 0 leave one line";
  EXPECT_DOUBLE_EQ(pane->GetProfileLines()[0].endX, 7);
}

// Two contracts of the base pane are checked on the height histogram: the notice to the view is
// posted, not sent, and a right click resets the zoom in zoom mode but leaves it alone in a cursor
// mode.
TEST_F(TopographyViewTest, CursorMovesAreToldToTheParentAndTheRightButtonResetsTheZoom) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyZHistoView* pane = view_->GetZHistoPane();
  ASSERT_TRUE(pane && pane->GetDiagram());
  // The notice: WM_COMMAND 2211 posted to the view with the pane as lParam.
  MSG msg;
  // The run may have left commands in the view's queue. They are taken out first, so that the
  // message found after the call below can only be the new notice.
  while (::PeekMessage(&msg, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
  }
  pane->PostCursorsChanged();
  // PeekMessage finds posted messages in the queue, so this passes because the notice is posted. A
  // notice handed over with SendMessage would have gone straight to the window procedure and left
  // nothing to find.
  ASSERT_TRUE(::PeekMessage(&msg, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), CTopographyDiagramView::kCmdCursorsChanged);
  EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(pane->m_hWnd));
  // Mouse modes of the pane and of its diagram.
  const int modes[3][2] = {{0, CDiagramBase::kMouseZoom}, {1, CDiagramBase::kMouseCursor1X},
                           {2, CDiagramBase::kMouseCursor2X}};
  for (const auto& m : modes) {
    // The pane's own mode numbers 0, 1 and 2 are translated into the diagram's constants and
    // passed on to the diagram that exists at that moment.
    pane->SetMouseMode(m[0]);
    EXPECT_EQ(pane->GetDiagram()->m_mouseMode, m[1]);
  }
  pane->SetMouseMode(0);
  CDiagramAxis* x = pane->GetDiagram()->GetXAxis();
  // The full range is remembered before the zoom is faked by halving the axis maximum, so that
  // keeping and resetting can be told apart by one number: half of it or the whole.
  const double full = x->m_visibleMaximum;
  // Refresh keeps a zoom, the right button resets it.
  x->m_visibleMaximum = full / 2;
  pane->Refresh();
  // The axis is fetched again through the pane after the refresh instead of using the earlier
  // pointer, because a refresh may leave the pane with another diagram object.
  EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetXAxis()->m_visibleMaximum, full / 2);
  ::SendMessage(pane->m_hWnd, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
  EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetXAxis()->m_visibleMaximum, full);
  // The same zoom is set up once more, and this time the pane is in the mode of cursor 1. The
  // identical click must then leave the range at half.
  pane->GetDiagram()->GetXAxis()->m_visibleMaximum = full / 2;
  pane->SetMouseMode(1);
  ::SendMessage(pane->m_hWnd, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
  EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetXAxis()->m_visibleMaximum, full / 2) << "no reset in cursor mode";
}

// Layout of print item 0: one scale for both directions, the smaller of the two page-to-picture
// ratios, and the picture centred across the page. A picture of 300 by 180 on a 3000 by 2000 page
// would get min(10, 11.1) = 10.
TEST_F(TopographyViewTest, TheDiagramPrintItemFillsThePageAtItsProportions) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyZHistoView* pane = view_->GetZHistoPane();
  ASSERT_TRUE(pane && pane->GetDiagram());
  RECT preferred{};
  ASSERT_TRUE(pane->GetPreferredSize(&preferred));
  struct Case {
    // The three pages cover a wide sheet, a tall one whose origin is not zero, and a square. The
    // second shows that the page's left edge enters the position and that the width alone limits
    // the scale there.
    RECT page;
  } cases[] = {{{0, 0, 3000, 2000}}, {{100, 50, 1100, 4050}}, {{0, 0, 600, 600}}};
  for (const Case& c : cases) {
    RECT item{};
    double sx = 1, sy = 1;
    // Both flags start at the opposite of the value expected below, so the checks fail if the call
    // leaves them unwritten.
    int keep = 0, scaled = 1;
    ASSERT_TRUE(pane->CalcPrintLayout(0, &c.page, &item, &sx, &sy, &keep, &scaled));
    const double expected = std::min(double(c.page.right - c.page.left) / preferred.right,
                                     double(c.page.bottom - c.page.top) / preferred.bottom);
    EXPECT_DOUBLE_EQ(sx, expected);
    EXPECT_DOUBLE_EQ(sy, expected);
    EXPECT_EQ(keep, 1);
    EXPECT_EQ(scaled, 0);
    // The item's rectangle keeps the picture's unscaled width, and the scale is handed out
    // separately. Its left edge is already a page position, though: half of what the scaled width
    // leaves free, counted from the page's left. Multiplying the rectangle's size by the scale
    // once more is the caller's part.
    EXPECT_EQ(item.right - item.left, preferred.right);
    EXPECT_EQ(item.left, static_cast<int>((c.page.left + c.page.right - preferred.right * expected) / 2));
    // The height histogram has a single print item, so the indices 1 and 2 are refused. A caller
    // can therefore count the items by asking until the answer is FALSE.
    EXPECT_FALSE(pane->CalcPrintLayout(1, &c.page, &item, &sx, &sy, &keep, &scaled)) << "no read-out";
    EXPECT_FALSE(pane->CalcPrintLayout(2, &c.page, &item, &sx, &sy, &keep, &scaled));
  }
  // Item 0 drawn into a DIB has the bars.
  Surface surface(600, 400);
  ::PatBlt(surface.dc(), 0, 0, 600, 400, WHITENESS);
  CDC dc;
  dc.Attach(surface.dc());
  RECT target{0, 0, 600, 400};
  EXPECT_TRUE(pane->DrawToMetafile(&dc, 0, &target, 1.0, 1.0));
  // The wrapper lets go of the surface's device context before the pixels are read, as the context
  // belongs to the surface.
  dc.Detach();
  int red = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) red += surface.Pixel(x, y) == 0xFF0000;
  EXPECT_GT(red, 20);
}

// A copy of the view gives each diagram pane's picture at ten units a pixel
// of the pane (at least its preferred size) and the gradient pane's read-out
// as a picture of its own, as many pictures as the pane has print items.
TEST_F(TopographyViewTest, TheCopiedDiagramPicturesAreTenTimesThePaneAndTheReadOutIsOneOfThem) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  struct Case {
    CTopographyDiagramView* pane;
    bool readout;
  } cases[] = {{view_->GetZHistoPane(), false}, {view_->GetGradientHistoPane(), true}};
  for (const Case& c : cases) {
    ASSERT_NE(c.pane, nullptr);
    // The pictures are made from the pane's current diagram, so it is brought up to date before
    // its sizes and colours are read.
    c.pane->Refresh();
    ASSERT_NE(c.pane->GetDiagram(), nullptr);
    RECT area{}, preferred{};
    c.pane->GetImageArea(&area);
    ASSERT_TRUE(c.pane->GetPreferredSize(&preferred));
    int cx = 0, cy = 0, more = 0;
    // The flags start at 7, an arbitrary value other than the expected 0, so that the check below
    // proves the call writes them.
    DWORD flags = 7;
    HENHMETAFILE diagram = c.pane->CreateEnhancedMetafile(0, &cx, &cy, &flags, &more);
    ASSERT_NE(diagram, nullptr);
    // The larger of the pane's image area and its preferred size decides, in each direction on its
    // own. With an area from 0 to 400 and a preferred width of 300 the picture is 4000 units wide.
    // The left edge is subtracted after the multiplication by ten, so an area that does not start
    // at 0 shifts the result by its plain offset.
    EXPECT_EQ(cx, 10 * std::max(area.right, preferred.right) - area.left);
    EXPECT_EQ(cy, 10 * std::max(area.bottom, preferred.bottom) - area.top);
    EXPECT_EQ(flags, 0u);
    // Replayed at a tenth of its size the picture has the bars in their fill colour.
    ASSERT_NE(c.pane->GetDiagram()->GetYSeries(0), nullptr);
    const COLORREF fill = c.pane->GetDiagram()->GetYSeries(0)->GetFillColor();
    // A COLORREF keeps red in its lowest byte, the surface's pixels keep it in bits 16 to 23. Red
    // and blue change places here, so the COLORREF 0x0000FF becomes 0xFF0000, while pure green
    // stays 0x00FF00.
    const DWORD bar = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    // Ten units make one pixel, so playing the picture into a tenth of its size brings the bars
    // back to about their size on screen, where their plain fill colour can be counted.
    Surface played(cx / 10, cy / 10);
    ::PatBlt(played.dc(), 0, 0, cx / 10, cy / 10, WHITENESS);
    RECT at{0, 0, cx / 10, cy / 10};
    ASSERT_TRUE(PlayEnhMetaFile(played.dc(), diagram, &at));
    ::DeleteEnhMetaFile(diagram);
    int bars = 0;
    for (int y = 0; y < cy / 10; ++y)
      for (int x = 0; x < cx / 10; ++x) bars += played.Pixel(x, y) == bar;
    EXPECT_GT(bars, 20) << c.readout;
    // Index 1 is the read-out. The pane that has none answers with a null picture and leaves the
    // count of further pictures at 0, the other one reports 1.
    HENHMETAFILE second = c.pane->CreateEnhancedMetafile(1, &cx, &cy, &flags, &more);
    EXPECT_EQ(second != nullptr, c.readout);
    EXPECT_EQ(more, c.readout ? 1 : 0);
    if (second) {
      RECT box{};
      // Without a device context and with the measuring flag set, the call draws nothing and fills
      // the box with the size of the read-out, from which the expected picture size is worked out.
      ASSERT_TRUE(c.pane->DrawReadout(&box, nullptr, TRUE, -1.0));
      // The read-out's picture is made a fifth wider than ten units a pixel, but not taller. A box
      // of 100 by 30 pixels at the origin gives 1200 by 300 units.
      EXPECT_EQ(cx, 12 * box.right - box.left);
      EXPECT_EQ(cy, 10 * box.bottom - box.top);
      ::DeleteEnhMetaFile(second);
    }
    EXPECT_EQ(c.pane->CreateEnhancedMetafile(2, &cx, &cy, &flags, &more), nullptr);
    // The pictures count as the print items do.
    RECT page{0, 0, 2000, 2000}, item{};
    double sx = 1, sy = 1;
    // The BOOL is compared with FALSE to get a real bool, since a TRUE-like answer other than 1
    // would not compare equal to the flag of the case.
    EXPECT_EQ(c.pane->CalcPrintLayout(1, &page, &item, &sx, &sy, nullptr, nullptr) != FALSE, c.readout);
  }
}

// The printed diagrams' texts grow with the font enlargement stored for them
// (the diagrams' "Font enlargment", the profile's "Scaling font enlargment",
// one section for both), which their print item's menu offers.
TEST_F(TopographyViewTest, ThePrintedDiagramsTextsFollowTheirStoredFontEnlargement) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* profile = view_->GetProfilePane();
  ASSERT_NE(profile, nullptr);
  // The profile pane draws curves along its lines, so it gets one along row 20 before its printed
  // texts are compared. The height histogram needs no such step.
  profile->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  struct Case {
    CTopographyDiagramView* pane;
    // The two panes keep their enlargement under different keys of the same section. The keys'
    // spelling is part of the stored setting: a corrected spelling here would write a value that
    // the panes do not read.
    const char* key;
  } cases[] = {{view_->GetZHistoPane(), "Font enlargment"}, {profile, "Scaling font enlargment"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_NE(c.pane, nullptr);
    // The axes' font scale after item 0 was drawn at the page scale 1.
    auto axisFont = [&](double enlargement) {
      // The setting is written before the drawing and nothing else tells the pane about it, so the
      // pane has to read the stored value while it draws.
      WriteProfileDouble("TopoDiagramPrintProperties", c.key, enlargement, 5);
      Surface surface(600, 400);
      CDC dc;
      dc.Attach(surface.dc());
      RECT target{0, 0, 600, 400};
      EXPECT_TRUE(c.pane->DrawToMetafile(&dc, 0, &target, 1.0, 1.0));
      dc.Detach();
      // Without a diagram the result is 0, which the check for a value above zero below turns into
      // a failure instead of a crash on a null pointer.
      return c.pane->GetDiagram() ? c.pane->GetDiagram()->GetXAxis()->GetFontScale() : 0.0;
    };
    // The order of the two calls counts. They run from left to right, so 3.0 is the value left in
    // the settings when the print properties are asked for it below.
    const double plain = axisFont(1.0), enlarged = axisFont(3.0);
    EXPECT_GT(plain, 0.0);
    EXPECT_DOUBLE_EQ(enlarged, 3 * plain) << "the texts three times as large";
    CPrintProperties* properties = c.pane->GetPrintProperties();
    ASSERT_NE(properties, nullptr);
    EXPECT_DOUBLE_EQ(properties->GetFontEnlargement(0), 3.0);
    // Back to the plain size, because the stored value would otherwise enlarge the texts of later
    // drawings that read the same key.
    WriteProfileDouble("TopoDiagramPrintProperties", c.key, 1.0, 5);
  }
}

// The printed diagram's lines grow with its texts: both at the font
// enlargement times half the page scale.
TEST_F(TopographyViewTest, ThePrintedDiagramsLinesFollowTheFontEnlargementAsItsTextsDo) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyZHistoView* pane = view_->GetZHistoPane();
  ASSERT_NE(pane, nullptr);
  struct Case {
    // The expected scale is the enlargement times half of the smaller page scale. The last case
    // shows which one counts: 2 x 3 / 2 = 3, while the scale of 4 would give 4. With both scales 1
    // the plain value is 0.5 and not 1.
    double enlargement, scaleX, scaleY, expected;
  } cases[] = {{1.0, 1.0, 1.0, 0.5}, {3.0, 1.0, 1.0, 1.5}, {2.0, 4.0, 3.0, 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enlargement);
    WriteProfileDouble("TopoDiagramPrintProperties", "Font enlargment", c.enlargement, 5);
    Surface surface(600, 400);
    CDC dc;
    dc.Attach(surface.dc());
    RECT target{0, 0, 600, 400};
    EXPECT_TRUE(pane->DrawToMetafile(&dc, 0, &target, c.scaleX, c.scaleY));
    dc.Detach();
    ASSERT_NE(pane->GetDiagram(), nullptr);
    ASSERT_NE(pane->GetDiagram()->GetYSeries(0), nullptr);
    // Lines and texts are compared with the same number, so a change to one of the two scales
    // alone shows up here.
    EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetYSeries(0)->GetLineScale(), c.expected);
    EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetXAxis()->GetFontScale(), c.expected);
  }
  WriteProfileDouble("TopoDiagramPrintProperties", "Font enlargment", 1.0, 5);
}

// The mouse over a diagram pane shows the arrow, over a cursor line in
// cursor mode the diagram's sizing cursor; the pane answers that it chose.
TEST_F(TopographyViewTest, TheDiagramPaneShowsTheArrowAndOverACursorLineTheSizingCursor) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyDialogBar* bar = view_->Bar();
  // Choosing the popup item changes just the bar's state. The command after it makes the view act
  // on that choice and show the profile pane, which has to be visible for the mouse to be over it.
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoProfileDiagram);
  Command(kCmdTopoDiagram);
  CTopographyProfileView* pane = view_->GetProfilePane();
  ASSERT_TRUE(pane && ::IsWindowVisible(pane->m_hWnd));
  pane->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW), sizing = ::LoadCursor(nullptr, IDC_SIZEWE);
  RECT client{};
  ::GetClientRect(pane->m_hWnd, &client);
  ::UpdateWindow(pane->m_hWnd);
  // The middle of the client area lies inside the diagram, and its height is used for the later
  // points too, so that they differ from one another in x alone.
  const POINT middle{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  // The mouse at a client point: the cursor the pane sets on WM_SETCURSOR.
  auto cursorAt = [&](POINT at) {
    ::ClientToScreen(pane->m_hWnd, &at);
    ::SetCursorPos(at.x, at.y);
    ::SetCursor(nullptr);
    // The message carries the hit-test code in the low word and the mouse message in the high word
    // of lParam, as Windows sends it while the mouse moves over a client area. The cursor was
    // cleared before, so a shape left over from an earlier call cannot pass for an answer.
    const LRESULT answer = ::SendMessage(pane->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(pane->m_hWnd),
                                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // The answer 1 tells Windows that the cursor has been chosen. With 0 the default handling
    // would go on and could replace it by the window class's cursor.
    EXPECT_EQ(answer, 1);
    return ::GetCursor();
  };
  EXPECT_EQ(cursorAt(middle), arrow) << "zoom mode";
  // The marker tool works in measurement mode alone, so the button is pressed and its command run
  // before the marker command is sent to the pane.
  bar->m_profile.PressButton(kCmdTopoMeasure, TRUE);
  Command(kCmdTopoMeasure);
  ::SendMessage(pane->m_hWnd, WM_COMMAND, CTopographyProfileView::kCmdMarker, 0);
  // The marker tool also posts a notice to the view. The queue is emptied here so that the state
  // is settled before the diagram is taken and its cursors are placed.
  Pump();
  ASSERT_TRUE(pane->IsCursorModeOn());
  CDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // Marker 1 goes to the middle of the profile and marker 2 to its last sample, so the point 40
  // pixels left of marker 1 is near neither of them.
  diagram->SetCursor1(diagram->GetXSeries(0)->GetCount() / 2);
  diagram->SetCursor2(diagram->GetXSeries(0)->GetCount() - 1);
  ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  POINT line{};
  // The sample index of the marker is turned into its column on the pane, which depends on the
  // layout of the last painting. That is why the pane was redrawn just before.
  ASSERT_TRUE(diagram->GetCursorColumn(&line, diagram->GetCursor1()));
  const POINT onLine{line.x, middle.y};
  EXPECT_EQ(cursorAt(onLine), sizing) << "on marker 1";
  const POINT beside{line.x - 40, middle.y};
  EXPECT_EQ(cursorAt(beside), arrow) << "away from both markers";
  bar->m_profile.PressButton(kCmdTopoMeasure, FALSE);
  Command(kCmdTopoMeasure);
}

// Follows one profile line through its uses: the curve and its axis, a second line's colour, the
// roughness table as text, on the clipboard and on screen, and finally the table as a print item
// beside the diagram.
TEST_F(TopographyViewTest, TheProfileOfALineHoldsTheHeightsAlongItAndTheirParameters) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  CTopographyDialogBar* bar = view_->Bar();
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoProfileDiagram);
  // The profile diagram is chosen before the run is started, so that the pane is among those that
  // receive the run's map and settings when it ends.
  Command(kCmdTopoMaximum);
  ASSERT_TRUE(WaitForRun());
  CImageDataStore* map = view_->GetHeightMap();
  CTopographyProfileView* pane = view_->GetProfilePane();
  ASSERT_TRUE(map && map->HasData() && pane);
  ASSERT_NE(pane->GetProfileParameters(), nullptr) << "the run's settings reach the pane";
  EXPECT_DOUBLE_EQ(pane->GetProfileParameters()->intensityScale, 4095.0);
  // A line along row 20 through the cap's apex at x = 24.
  view_->HeightThresholds()->m_lower = 0, view_->HeightThresholds()->m_upper = 255;
  pane->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  CDiagram* d = pane->GetDiagram();
  ASSERT_NE(d, nullptr);
  // The thresholds were opened to their full range of 0 to 255 before the line was set, so none of
  // the map's heights is left out of the curve or its axis.
  ASSERT_EQ(d->GetYSeriesCount(), 1);
  CDiagramSeries* y = d->GetYSeries(0);
  ASSERT_GE(y->GetCount(), 999) << "at least a thousand samples";
  const double zstep = map->GetIntensityFactor(0) / 4095.0;
  const std::vector<int> levels = ReadPlane(map);
  // A sample at a pixel's start is that pixel's height: (v - 1) zstep.
  const int n = y->GetCount();
  for (int x : {4, 24, 40}) {
    // The line covers kSamples - 1 pixels with n samples, so pixel x belongs to the sample nearest
    // to x * n / (kSamples - 1). Pixel 0 is sample 0.
    const int k = static_cast<int>(std::lround(x * (n) / double(kSamples - 1)));
    const int v = levels[static_cast<size_t>(20 * kSamples + x)];
    // Level 0 marks a hole, so level 1 is the height zero and v stands for v - 1 steps. The
    // tolerance of 40 levels allows for the rounding to the nearest sample, which may lie a little
    // beside the pixel on the cap's slope.
    EXPECT_NEAR(y->GetValue(k), (v - 1) * zstep, std::abs(zstep) * 40) << "x " << x;
  }
  int peak = 0;
  // The strict comparison keeps the first of several equal maxima. On a flat top the peak is
  // therefore found at its left end, one reason for the tolerance of three pixels below.
  for (int k = 1; k < n; ++k)
    if (y->GetValue(k) > y->GetValue(peak)) peak = k;
  EXPECT_NEAR(peak * (kSamples - 1.0) / n, 24, 3) << "the apex";
  // The upper threshold of 255 is converted from the 0 to 255 scale into 12-bit levels and then
  // into a height: 255 x 4095 / 255 = 4095 levels, the whole span.
  EXPECT_DOUBLE_EQ(d->GetYAxis()->m_visibleMaximum, 255 * zstep * 4095.0 / 255.0);
  // Two lines: the second in the colour cycle's green.
  pane->SetProfileLine(1, 2, TopographyProfileLine{24, 0, 24, kLines - 1});
  d = pane->GetDiagram();
  // The diagram is fetched again after the second line was set, since setting a line rebuilds the
  // pane's content and the earlier pointer must not be relied on.
  ASSERT_EQ(d->GetYSeriesCount(), 2);
  EXPECT_EQ(d->GetYSeries(1)->GetColor(), 0x007F00u);
  // The roughness table as clipboard text: name, tab, value, tab, unit, tab, line end.
  ASSERT_NE(pane->GetParameterTable(), nullptr);
  std::string text;
  ASSERT_TRUE(pane->GetParameterText(&text));
  const int rows = pane->GetParameterTable()->GetLineCount();
  EXPECT_GT(rows, 3);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), rows);
  // Each row ends with a tab after its unit as well, so there are three tabs for three fields.
  // Programs that read the text have to expect an empty fourth field.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 3 * rows);
  ASSERT_TRUE(pane->CopyParametersToClipboard());
  EXPECT_EQ(ClipboardText(), text);
  // The table stands at the top right only when roughness is shown.
  RECT box{};
  bar->m_measure.PressButton(kCmdTopoRoughness, FALSE);
  // With roughness switched off, the call still answers TRUE but gives an empty rectangle. A
  // caller that lays the table out has to look at the size and not just at the answer.
  ASSERT_TRUE(pane->DrawParameterTable(&box, nullptr, TRUE, -1.0));
  EXPECT_TRUE(::IsRectEmpty(&box));
  bar->m_measure.PressButton(kCmdTopoRoughness, TRUE);
  ASSERT_TRUE(pane->DrawParameterTable(&box, nullptr, TRUE, -1.0));
  EXPECT_GT(box.right, 20);
  EXPECT_GT(box.bottom, rows * 5);

  // Printed, the table is an item of its own at the page's right edge, its
  // screen share of the width; the diagram keeps the rest of the page.
  const RECT page{100, 50, 4100, 3050};
  RECT image{};
  pane->GetImageArea(&image);
  // The table gets the same share of the page's width that it has on screen. A table 200 pixels
  // wide in an image area of 800 takes 1000 units of this 4000-unit page and starts at 4100 - 1000
  // = 3100.
  const LONG w = MulDiv(box.right - box.left, page.right - page.left, image.right - image.left);
  RECT tableItem{}, diagramItem{};
  double sx = 0, sy = 0;
  int keep = 0, scaled = 0;
  ASSERT_TRUE(pane->CalcPrintLayout(1, &page, &tableItem, &sx, &sy, &keep, &scaled));
  EXPECT_EQ(tableItem.left, page.right - w);
  EXPECT_EQ(tableItem.top, page.top);
  // The item is described at ten units a pixel, hence the factor 0.1. For the table of 200 pixels
  // on 1000 page units the scale is 1000 / 200 x 0.1 = 0.5, and the item's 2000 units times 0.5
  // are the 1000 again.
  EXPECT_DOUBLE_EQ(sx, double(w) / (box.right - box.left) * 0.1);
  EXPECT_NEAR((tableItem.right - tableItem.left) * sx, w, 1.0);
  EXPECT_EQ(keep, 1);
  ASSERT_TRUE(pane->CalcPrintLayout(0, &page, &diagramItem, &sx, &sy, &keep, &scaled));
  // The diagram must end where the table begins, with one unit left for rounding. Both items take
  // their layout from the same roughness switch, so they cannot be laid out with different ideas
  // of the table's width.
  EXPECT_LE(diagramItem.left + (diagramItem.right - diagramItem.left) * sx, page.right - w + 1.0) << "left of the table";
  RECT extent{};
  double unit = 0;
  DWORD flags = 0;
  ASSERT_TRUE(pane->CalcMetafileExtent(1, &extent, &unit, &flags));
  // The table's metafile has a fifth more width than ten units a pixel, as the read-out's picture
  // of the gradient pane has, while its height is exactly ten units a pixel.
  EXPECT_EQ(extent.right, 12 * (box.right - box.left));
  EXPECT_EQ(extent.bottom, 10 * (box.bottom - box.top));
  // The item draws the parameters' texts.
  Surface printed(box.right * 2, box.bottom * 2);
  ::PatBlt(printed.dc(), 0, 0, box.right * 2, box.bottom * 2, WHITENESS);
  {
    CDC dc(printed.dc());
    const RECT at{0, 0, box.right * 2, box.bottom * 2};
    ASSERT_TRUE(pane->DrawToMetafile(&dc, 1, &at, 0.25, 0.25));
    dc.Detach();
  }
  // The surface was whitened before, so black pixels can only come from the table. The high byte
  // is masked off because it is no part of the colour.
  int ink = 0;
  for (int y = 0; y < box.bottom * 2; ++y)
    for (int x = 0; x < box.right * 2; ++x) ink += (printed.Pixel(x, y) & 0xFFFFFF) == 0;
  EXPECT_GT(ink, 100) << "the parameters' texts";
  // Without roughness the page has the diagram only.
  bar->m_measure.PressButton(kCmdTopoRoughness, FALSE);
  EXPECT_FALSE(pane->CalcPrintLayout(1, &page, &tableItem, &sx, &sy, &keep, &scaled));
  // The item is refused without a device context being needed, so the roughness switch is looked
  // at before anything is drawn.
  EXPECT_FALSE(pane->DrawToMetafile(nullptr, 1, &page, 1.0, 1.0));
  bar->m_measure.PressButton(kCmdTopoRoughness, TRUE);
}

// A position typed into the bar becomes one vertical line across the whole map, handed alike to
// the profile and the table pane, while the 3D surface shows it as a cursor.
TEST_F(TopographyViewTest, TheHorizontalProfileModeHandsOneLineAtThePosition) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CTopographyDialogBar* bar = view_->Bar();
  bar->m_display.PressButton(kCmdTopo3d, TRUE);
  bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoProfileDiagram);
  bar->UpdateControls();
  bar->m_profile.PressButton(kCmdTopoHorizontal, TRUE);
  ASSERT_TRUE(bar->IsHorizontalProfile());
  // Positions count from 1 and pixels from 0, so position 7 is column 6. That is the number
  // expected from the surface's cursor and from both ends of the line.
  bar->m_position = 7;
  Command(kCmdTopoHorizontal);
  CPseudo3dRenderer* renderer = view_->GetPseudo3dPane()->GetRenderer();
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->IsCursorShown(0)) << "the surface shows the profile position";
  EXPECT_EQ(renderer->GetCursorPosition(0), 6);
  EXPECT_FALSE(renderer->IsCursorShown(1));
  // The lists are visited by pointer, so the panes' own lists are checked and not copies. The line
  // runs from kLines to 0, one line beyond the last index, and so covers the full height of the
  // map.
  for (const std::vector<TopographyProfileLine>* lines :
       {&view_->GetProfilePane()->GetProfileLines(), &view_->GetTablePane()->GetProfileLines()}) {
    ASSERT_EQ(lines->size(), 1u);
    const TopographyProfileLine& l = (*lines)[0];
    EXPECT_DOUBLE_EQ(l.startX, 6);
    EXPECT_DOUBLE_EQ(l.startY, kLines);
    EXPECT_DOUBLE_EQ(l.endX, 6);
    EXPECT_DOUBLE_EQ(l.endY, 0);
  }
}

// The profile positions reach across the map: the horizontal one over its
// columns, the vertical one over its lines, so the last of each is a line
// on the map's last column or first line.
TEST_F(TopographyViewTest, TheProfilePositionsSpanTheColumnsAndTheLinesOfTheMap) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyDialogBar* bar = view_->Bar();
  EXPECT_EQ(bar->m_horizontalLimit, kSamples);
  EXPECT_EQ(bar->m_verticalLimit, kLines);
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoProfileDiagram);
  bar->UpdateControls();
  struct Case {
    UINT button;
    TopographyProfileLine line;
  } cases[] = {{kCmdTopoHorizontal, {kSamples - 1, kLines, kSamples - 1, 0}},
               {kCmdTopoVertical, {0, 0, kSamples, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Both buttons are set in each round, one down and one up, so the choice of the previous case
    // does not stay active beside the new one.
    bar->m_profile.PressButton(kCmdTopoHorizontal, c.button == kCmdTopoHorizontal);
    bar->m_profile.PressButton(kCmdTopoVertical, c.button == kCmdTopoVertical);
    // 1000 lies beyond either limit of this map. The bar's update cuts it down to the limit, so
    // the command below works with the last valid position and no line is placed outside the map.
    if (c.button == kCmdTopoHorizontal) bar->m_horizontalPosition = 1000;
    else bar->m_verticalPosition = 1000;
    bar->UpdateControls();  // the position is capped at its limit
    Command(c.button);
    const std::vector<TopographyProfileLine>& lines = view_->GetProfilePane()->GetProfileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].startX, c.line.startX);
    EXPECT_DOUBLE_EQ(lines[0].startY, c.line.startY);
    EXPECT_DOUBLE_EQ(lines[0].endX, c.line.endX);
    EXPECT_DOUBLE_EQ(lines[0].endY, c.line.endY);
  }
  bar->m_profile.PressButton(kCmdTopoVertical, FALSE);
}

// The measured map is overwritten with a ramp of known slope, so that the gradient levels can be
// worked out by hand. Histogram, roughness figure, clipboard text and read-out are then derived
// from that image.
TEST_F(TopographyViewTest, TheGradientImageHoldsTheSteepestNeighbourDifferenceAndRdq) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CImageDataStore* map = view_->GetHeightMap();
  CTopographyGradientHistoView* pane = view_->GetGradientHistoPane();
  ASSERT_TRUE(map && map->HasData() && pane);
  // A known map: slope 20 levels per pixel on the left, 80 on the right,
  // levels 1 and 4095 above and below (5, 29), a hole at (10, 10).
  std::vector<WORD> row(kSamples);
  for (int y = 0; y < kLines; ++y) {
    for (int x = 0; x < kSamples; ++x)
      row[static_cast<size_t>(x)] = static_cast<WORD>(x < 24 ? 100 + 20 * x : 580 + 80 * (x - 24));
    if (y == 28) row[5] = 1;
    if (y == 30) row[5] = 4095;
    if (y == 10) row[10] = 0;
    ASSERT_TRUE(map->WriteLine(0, 0, 0, y, kSamples, kImageType12Bit, row.data()));
  }
  // Sixteen levels per plane. The step enters the gradient's divisor, 10 x 16 = 160, and its
  // intensity factor, so it has to be set before the image is computed.
  map->SetPlaneStep(16 << 16);
  // The pane keeps its gradient image between calls. Without this the next call would return the
  // one made from the measured map before the ramp was written.
  pane->DiscardGradient();
  CImageDataStore* gradient = pane->GetGradientImage(FALSE);
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->GetGeometry().GetChannelDataType(0), kImageType8Bit);
  EXPECT_EQ(gradient->GetPlaneStep(), 1 << 16);
  EXPECT_DOUBLE_EQ(gradient->GetIntensityFactor(0), map->GetIntensityFactor(0) * 16);
  const std::vector<int> g = ReadPlane(gradient);
  auto at = [&](int x, int y) { return g[static_cast<size_t>(y * kSamples + x)]; };
  // The difference is taken between the two neighbours of a pixel, so it spans two pixels: 2 x 20
  // = 40 on the left and 2 x 80 = 160 on the right. Ten times that over 160, cut to a whole
  // number, gives the levels 2 and 10.
  EXPECT_EQ(at(5, 5), 400 / 160) << "10 x 40 over 160";
  EXPECT_EQ(at(30, 5), 1600 / 160) << "10 x 160 over 160";
  // At the knee the neighbours come from both slopes: column 23 holds 560 and column 25 holds 660.
  // 10 x 100 / 160 = 6.25 becomes 6.
  EXPECT_EQ(at(24, 5), (10 * (660 - 560)) / 160) << "the knee";
  EXPECT_EQ(at(10, 10), 0) << "a hole has no slope";
  // The hole itself stays 0, but it is not left out as a neighbour: column 10 counts as 0 against
  // 340 in column 12. 3400 / 160 = 21.25 gives 21, so the rim of a hole looks steeper than the
  // surface around it.
  EXPECT_EQ(at(11, 10), 10 * 340 / 160) << "the hole counts as level 0 beside it";
  // The neighbours above and below are 1 and 4095, and 10 x 4094 / 160 would be 255. The result is
  // capped at 254, which leaves 255 unused by the slopes.
  EXPECT_EQ(at(5, 29), 254) << "10 x 4094 is beyond 40639";
  for (int x = 0; x < kSamples; ++x) {
    EXPECT_EQ(at(x, 0), 0);
    EXPECT_EQ(at(x, kLines - 1), 0) << "the last line is written, not left undefined";
  }
  // The histogram: bars of the gradient levels, holes and borders not counted.
  ASSERT_TRUE(pane->BuildDiagram(TRUE, TRUE));
  CDiagramSeries* y = pane->GetDiagram()->GetYSeries(0);
  ASSERT_NE(y, nullptr);
  std::vector<DWORD> counts(256, 0);
  for (int v : g) ++counts[static_cast<size_t>(v)];
  // Level 0 has no bar, so bar 1 is level 2 and bar 9 is level 10, the two slopes that fill most
  // of the ramp.
  EXPECT_EQ(y->GetValue(1), counts[2]);
  EXPECT_EQ(y->GetValue(9), counts[10]);
  EXPECT_EQ(pane->GetDiagram()->GetYSeries(0)->GetFillColor(), 0x00FF00u);
  // Rdq: the slopes' deviation in metres over the pixel diagonal, 3 decimals.
  double n = 0, sum = 0, sum2 = 0;
  for (int v : g)
    if (v) n += 1, sum += v, sum2 += double(v) * v;
  const double lh = gradient->GetIntensityFactor(0) / 4095.0;
  const double sq = std::sqrt(sum2 / n - (sum / n) * (sum / n)) * lh;
  double dx, dy, dz;
  gradient->GetVoxelSize(dx, dy, dz);
  char expected[64];
  // The text must match character for character, so the number is formatted here the same way:
  // three decimals, a blank unit between tabs, and a Windows line end.
  std::snprintf(expected, sizeof expected, "Rdq\t %.3lf \t \r\n", sq / std::sqrt(dx * dx + dy * dy));
  std::string text;
  ASSERT_TRUE(pane->GetGradientText(&text));
  EXPECT_EQ(text, expected);
  ASSERT_TRUE(pane->CopyGradientParameters());
  EXPECT_EQ(ClipboardText(), text);
  // The read-out stands below the diagram and counts in the print items.
  RECT box{};
  ASSERT_TRUE(pane->DrawReadout(&box, nullptr, TRUE, -1.0));
  EXPECT_GT(box.right, 30);
  EXPECT_GT(box.bottom, 5);
  RECT page{0, 0, 2000, 2000}, item{};
  double sx = 1, sy = 1;
  EXPECT_TRUE(pane->CalcPrintLayout(1, &page, &item, &sx, &sy, nullptr, nullptr));
  // New thresholds rebuild from the kept image; new results recompute it.
  pane->Refresh();
  // The same pointer proves that a refresh reuses the kept image. Whoever writes into the map
  // directly, as this test does, has to discard the gradient to see the change.
  EXPECT_EQ(pane->GetGradientImage(FALSE), gradient);
}

// For each height the curve gives the percentage of valid pixels that are at least that high. The
// test counts these shares itself and then checks the read-out of two cursors and the green line
// of the cut level.
TEST_F(TopographyViewTest, TheBearingRatioCurveGivesTheShareAtOrAboveEachHeight) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  CTopographyDialogBar* bar = view_->Bar();
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoCurveOfTp);
  Command(kCmdTopoMaximum);
  ASSERT_TRUE(WaitForRun());
  CImageDataStore* map = view_->GetHeightMap();
  CTopographyCurveOfTpView* pane = view_->GetCurveOfTpPane();
  ASSERT_TRUE(map && map->HasData() && pane);
  ASSERT_TRUE(pane->BuildDiagram(TRUE, TRUE));
  const std::vector<int> levels = ReadPlane(map);
  // The start values lie outside or at the far end of the level range, so the first valid pixel
  // replaces both. Holes are skipped, otherwise the first level would be 0 and the shares would be
  // too small.
  int first = 4096, last = 0;
  double valid = 0;
  for (int v : levels)
    if (v) first = std::min(first, v), last = std::max(last, v), valid += 1;
  ASSERT_GT(valid, 0);
  EXPECT_EQ(pane->GetFirstLevel(), first);
  EXPECT_EQ(pane->GetLastLevel(), last);
  EXPECT_EQ(pane->GetMouseMode(), 1) << "always the cursor mode";
  EXPECT_EQ(pane->GetDiagram()->m_mouseMode, CDiagramBase::kMouseCursor1X);
  CDiagramSeries* ratio = pane->GetDiagram()->GetXSeries(0);
  CDiagramSeries* height = pane->GetDiagram()->GetYSeries(0);
  ASSERT_TRUE(ratio && height);
  // One entry for each level from 1 to 4095, so level k + 1 stands at index k. The accesses below
  // subtract one from the level for this reason.
  ASSERT_EQ(ratio->GetCount(), 4095);
  const double zstep = map->GetIntensityFactor(0) / 4095.0;
  // The lowest level has to give 100 percent, as no valid pixel lies below it, and the highest
  // gives the smallest share. The middle one checks the curve in between. Holes never reach a
  // level of 1 or more and so do not enter the sum.
  for (int level : {first, (first + last) / 2, last}) {
    double above = 0;
    for (int v : levels) above += v >= level;
    EXPECT_NEAR(ratio->GetValue(level - 1), above / valid * 100, 1e-9) << level;
    EXPECT_NEAR(height->GetValue(level - 1), level * zstep, std::abs(zstep) * 1e-9) << "level k + 1 at index k";
  }
  EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetYAxis()->m_visibleMinimum, first * zstep);
  // The read-out: the cursors' height difference and ratios, the smaller first.
  pane->GetDiagram()->SetCursor1(last - 1);
  pane->GetDiagram()->SetCursor2(first - 1);
  const int c1 = pane->GetDiagram()->GetCursor1(), c2 = pane->GetDiagram()->GetCursor2();
  CTextTable table;
  ASSERT_TRUE(pane->GetCurveTexts(&table));
  char rdc[64], low[64], high[64];
  // The heights are in metres, so the factor 1e6 gives micrometres. The absolute value makes the
  // result independent of which cursor is higher.
  std::snprintf(rdc, sizeof rdc, " %.3lf ", std::fabs(height->GetValue(c2) - height->GetValue(c1)) * 1e6);
  const double p1 = ratio->GetValue(c1), p2 = ratio->GetValue(c2);
  std::snprintf(low, sizeof low, " %.1lf ", std::min(p1, p2));
  std::snprintf(high, sizeof high, " %.1lf ", std::max(p1, p2));
  // Three rows of four cells with an empty first cell each. The two bytes before the m are the
  // micro sign in UTF-8, written as escapes so that the source file's encoding does not matter.
  const std::vector<std::string> expected = {"", "Rdc", rdc, "\xC2\xB5m", "", "Rmr1  ", low, "%", "", "Rmr2  ", high, "%"};
  // An empty cell may come back as a null pointer, which a std::string must not be built from. It
  // is treated as an empty text.
  for (int c = 0; c < 12; ++c) EXPECT_EQ(std::string(table.GetAt(0, c) ? table.GetAt(0, c) : ""), expected[static_cast<size_t>(c)]) << c;
  // The cut level's green line, only inside the occupied levels.
  auto greenRows = [&](int fill) {
    bar->m_fillLevel = fill;
    Surface surface(500, 300);
    pane->DrawIntoRect(surface.dc(), RECT{0, 0, 500, 300});
    int rows = 0;
    for (int y = 0; y < 300; ++y) {
      int green = 0;
      for (int x = 0; x < 500; ++x) green += surface.Pixel(x, y) == 0x00FF00;
      // A row counts as the cut line when more than 200 of its 500 pixels are pure green, so
      // single green pixels of other parts are not taken for it.
      rows += green > 200;
    }
    return rows;
  };
  view_->HeightThresholds()->m_lower = 0;
  // The fill level runs over 256 steps and the map over 4095 levels, so the middle of the occupied
  // levels is scaled down. A middle level of 2048 gives 128.
  const int inside = static_cast<int>((first + last) / 2 * 256.0 / 4095.0);
  EXPECT_EQ(greenRows(inside), 1);
  EXPECT_EQ(greenRows(0), 0) << "level 0 lies below the first level";
}

// The titles are compared in two forms: on one line as drawn at the axis, and with a line break
// before the unit as used for a column heading.
TEST_F(TopographyViewTest, TheHistogramAndBearingRatioAxesCarryTheirTitlesAndUnits) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyZHistoView* heights = view_->GetZHistoPane();
  CTopographyGradientHistoView* gradients = view_->GetGradientHistoPane();
  CTopographyCurveOfTpView* bearing = view_->GetCurveOfTpPane();
  ASSERT_TRUE(heights && gradients && bearing);
  ASSERT_TRUE(heights->BuildDiagram(TRUE, TRUE));
  ASSERT_TRUE(gradients->BuildDiagram(TRUE, TRUE));
  ASSERT_TRUE(bearing->BuildDiagram(TRUE, TRUE));
  struct Case {
    const char* what;
    CDiagramAxis* axis;
    // Without a unit, as for the counts, both forms are the same and keep a blank at their end.
    // The gradient has a blank as its unit and so shows empty brackets.
    std::string caption, stacked;  // as drawn, and as a table's heading
  };
  const Case cases[] = {
      {"height histogram counts", heights->GetDiagram()->GetYAxis(), "Absolute Frequency ", "Absolute Frequency "},
      {"gradient histogram slopes", gradients->GetDiagram()->GetXAxis(), "Gradient ( )", "Gradient \n( )"},
      {"bearing ratio shares", bearing->GetDiagram()->GetXAxis(), "tp (%)", "tp \n(%)"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.axis, nullptr) << c.what;
    // Both getters hand out strings that the caller has to free, which is done at the end of the
    // round. A null result is shown as a text of its own, so it fails the comparison with a
    // readable message.
    char* caption = c.axis->GetCaption();
    char* stacked = c.axis->GetStackedCaption();
    EXPECT_EQ(std::string(caption ? caption : "<none>"), c.caption) << c.what;
    EXPECT_EQ(std::string(stacked ? stacked : "<none>"), c.stacked) << c.what;
    StrFree(&caption);
    StrFree(&stacked);
  }
}

// The table is fed with two lines of different length, so that the shorter column runs out first.
// Its series, its text form, the saved file and the clipboard copy are then compared with the map
// and with one another.
TEST_F(TopographyViewTest, TheTableListsDistanceAndOneHeightColumnPerLine) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CImageDataStore* map = view_->GetHeightMap();
  CTopographyTableView* pane = view_->GetTablePane();
  ASSERT_TRUE(map && map->HasData() && pane);
  RECT none{};
  // An empty line with count 1 brings the list back to a single entry, so lines left from the
  // opening cannot add columns.
  pane->SetProfileLine(0, 1, TopographyProfileLine{});
  pane->SetProfileLine(0, 1, TopographyProfileLine{0, 20, 40, 20});
  pane->SetProfileLine(1, 2, TopographyProfileLine{24, 0, 24, 10});
  CMeasurementTablePainter* painter = pane->GetPainter();
  ASSERT_NE(painter, nullptr);
  ASSERT_EQ(painter->GetColumnCount(), 3) << "distance, z 1, z 2";
  CDiagramSeries* distance = painter->GetColumnSeries(0);
  CDiagramSeries* z1 = painter->GetColumnSeries(1);
  CDiagramSeries* z2 = painter->GetColumnSeries(2);
  ASSERT_TRUE(distance && z1 && z2);
  // The first line is 40 pixels long and the second 10, and the sample counts follow the lengths.
  // The distance column has to be as long as the longest line, or its later heights would stand
  // without a distance.
  EXPECT_GT(z1->GetCount(), z2->GetCount()) << "a shorter second line";
  EXPECT_EQ(distance->GetCount(), z1->GetCount());
  double vx, vy, vz;
  map->GetVoxelSize(vx, vy, vz);
  // The 40 pixels of the first line are divided evenly among its samples, so entry 1 is one such
  // part, in metres.
  EXPECT_NEAR(distance->GetValue(1), 40 * vx / z1->GetCount(), 1e-15);
  const double zstep = map->GetIntensityFactor(0) / 4095.0;
  const std::vector<int> levels = ReadPlane(map);
  EXPECT_NEAR(z1->GetValue(0), (levels[20 * kSamples] - 1) * zstep, 1e-15) << "a sample at a pixel is its height";
  EXPECT_NEAR(z2->GetValue(0), (levels[24] - 1) * zstep, 1e-15);
  EXPECT_EQ(painter->GetColumnAxis(1)->m_labelDecimals, 2) << "a 1 um pixel is not above 1e-6 m";
  // The text: the shorter column leaves its later fields empty; the file ends with a zero byte.
  char* text = nullptr;
  ASSERT_TRUE(painter->FormatAsText(&text));
  // The text is copied and the buffer freed at once, so the checks below may fail and leave the
  // test without leaking it.
  const std::string table = text;
  StrFree(&text);
  // The search starts three characters before the end, which skips the line end that closes the
  // text and finds the one before it. What follows that one is the last row.
  const size_t lastLine = table.rfind("\r\n", table.size() - 3);
  ASSERT_NE(lastLine, std::string::npos);
  const std::string last = table.substr(lastLine + 2);
  EXPECT_EQ(last.substr(last.size() - 3), "\t\r\n") << "no value of the second line: " << last;
  const std::string header = table.substr(0, table.find("\r\n"));
  EXPECT_NE(header.find("Distance"), std::string::npos) << header;
  EXPECT_NE(header.find("z 1"), std::string::npos) << header;
  EXPECT_NE(header.find("z 2"), std::string::npos) << header;
  const std::string path = Path("table.txt");
  ASSERT_TRUE(pane->SaveTableTo(path.c_str()));
  // The file holds the same text plus one zero byte, which the clipboard text below does not show.
  // A reader of the file has to expect that extra byte.
  EXPECT_EQ(Slurp(path), table + std::string(1, '\0'));
  // 2993 copies it.
  Command(kCmdTopoCopyTable);
  EXPECT_EQ(ClipboardText(), table);
  // Without a line the pane has no columns and its default size.
  pane->SetProfileLine(0, 0, TopographyProfileLine{0, 0, 0, 0});
  ASSERT_TRUE(pane->GetPreferredSize(&none));
}

// With a table switch on, the surface pane gives the parameter table the
// right part of its image area (the surface keeps at least 200 pixels) and
// draws there exactly the table of the map's parameters.
TEST_F(TopographyViewTest, TheSurfacePaneShowsTheParameterTableAtItsRightSide) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  CTopographyDialogBar* bar = view_->Bar();
  bar->m_display.PressButton(kCmdTopo3d, TRUE);
  bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
  Command(kCmdTopoDiagram);
  Command(kCmdTopoMaximum);
  ASSERT_TRUE(WaitForRun());
  CTopographyPseudo3dView* pane = view_->GetPseudo3dPane();
  ASSERT_TRUE(pane && pane->m_hWnd);
  // After the window has its new size, the surface is refreshed explicitly and the queue emptied,
  // so the rectangles read afterwards belong to the new layout.
  auto layOut = [&](int width, int height) {
    ::MoveWindow(pane->m_hWnd, 0, 0, width, height, TRUE);
    pane->RefreshSurface();
    Pump();
  };
  // No switch on: no table, the surface has the whole image area.
  bar->m_measure.PressButton(kCmdTopoRoughness, FALSE);
  bar->m_measure.PressButton(kCmdTopoVolume, FALSE);
  bar->m_showProcessing = bar->m_showValidRatio = FALSE;
  layOut(900, 400);
  // No table means an area without width, not an unset rectangle, so left and right can be
  // compared without asking whether there is a table.
  EXPECT_EQ(pane->GetTableArea().right, pane->GetTableArea().left);
  EXPECT_EQ(pane->GetParameterTable(), nullptr);
  RECT client{};
  ::GetClientRect(pane->m_hWnd, &client);
  const LONG imageRight = pane->GetImageRect().right;
  // What the client width has beyond the image area stays the same for each window width, so
  // adding it to a wanted image width gives the window width to ask for. The later layouts of
  // exactly 200 pixels rest on this.
  const int margin = client.right - (imageRight - pane->GetImageRect().left);  // the base's bars

  bar->m_measure.PressButton(kCmdTopoRoughness, TRUE);
  bar->m_showValidRatio = TRUE;
  layOut(900, 400);
  const CTextTable* table = pane->GetParameterTable();
  ASSERT_NE(table, nullptr);
  // The table is the one of the map's parameters the other panes show.
  CTextTable truth;
  // The expected table is built from the pane's own fraction and parameters by the function the
  // panes share, so the comparison shows whether the pane kept a table that is up to date.
  ASSERT_TRUE(BuildAreaTable(view_, pane->GetValidFraction(), &pane->GetParameters(), truth));
  ASSERT_GT(truth.GetLineCount(), 3);
  EXPECT_EQ(ParameterTableText(*table), ParameterTableText(truth));
  RECT size{};
  ASSERT_TRUE(DrawParameterTable(truth, pane->m_hWnd, nullptr, &size, TRUE, -1, pane->GetBackgroundColour()));
  const RECT area = pane->GetTableArea(), image = pane->GetImageRect();
  EXPECT_EQ(area.right, imageRight);
  // The table takes exactly the width it measures for its texts, at the right edge of the former
  // image area, and the surface ends where the table starts. Together they fill the area without a
  // gap or an overlap.
  EXPECT_EQ(area.right - area.left, size.right);
  EXPECT_EQ(image.right, area.left) << "the surface keeps the rest";
  EXPECT_EQ(area.top, image.top);
  EXPECT_EQ(area.bottom, image.bottom);
  // Drawn: the table area holds the table as drawn on its own, pixel for pixel.
  Surface picture(client.right, client.bottom), reference(client.right, client.bottom);
  {
    CDC dc(picture.dc());
    pane->OnDraw(&dc);
  }
  RECT at = area;
  // The reference is drawn by itself into the same place of an equally large surface and with the
  // pane's background colour, so any difference comes from what the pane draws there.
  ASSERT_TRUE(DrawParameterTable(truth, pane->m_hWnd, reference.dc(), &at, FALSE, -1, pane->GetBackgroundColour()));
  int differing = 0, ink = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      differing += (picture.Pixel(x, y) & 0xFFFFFF) != (reference.Pixel(x, y) & 0xFFFFFF);
      // Two blank areas would also agree pixel for pixel. Counting the black pixels makes sure
      // that there is a text to compare.
      ink += (picture.Pixel(x, y) & 0xFFFFFF) == 0;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(ink, 100) << "the parameters' texts";
  // A narrower pane keeps 200 pixels of surface; at 200 pixels there is no table.
  const int narrow = margin + 200 + size.right / 2;
  layOut(narrow, 400);
  EXPECT_EQ(pane->GetImageRect().right - pane->GetImageRect().left, 200);
  EXPECT_EQ(pane->GetTableArea().left, pane->GetImageRect().right);
  // With 200 pixels in total the surface takes them all and nothing is left for the table,
  // although its switches are still on.
  layOut(margin + 200, 400);
  EXPECT_EQ(pane->GetTableArea().right, pane->GetTableArea().left);
  EXPECT_EQ(pane->GetImageRect().right - pane->GetImageRect().left, 200);
  bar->m_measure.PressButton(kCmdTopoRoughness, FALSE);
  bar->m_showValidRatio = FALSE;
}

// Switching the volume rows on or off reaches the tables of the surface
// and of the image pane at once.
TEST_F(TopographyViewTest, TheRoughnessAndVolumeSwitchesRebuildTheShownParameterTables) {
  // The expected table is built anew after each switch, so a pane that still shows its old rows
  // fails by line count and by text.
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyDialogBar* bar = view_->Bar();
  bar->m_measure.PressButton(kCmdTopoRoughness, TRUE);
  bar->m_measure.PressButton(kCmdTopoVolume, FALSE);
  // Roughness is on throughout, so both panes have a table before the volume rows are added and
  // taken away again.
  Command(kCmdTopoRoughness);
  struct Case {
    BOOL volume;
    UINT command;
  } cases[] = {{TRUE, kCmdTopoVolume}, {FALSE, kCmdTopoVolume}};
  // The surface pane (3D).
  bar->m_display.PressButton(kCmdTopo3d, TRUE);
  bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
  Command(kCmdTopo3d);
  CTopographyPseudo3dView* surface = view_->GetPseudo3dPane();
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(surface->GetParameterTable(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    // Pressing the button changes what the bar asks for, and the command tells the view to
    // rebuild. Both are needed, as the table is kept between paintings.
    bar->m_measure.PressButton(kCmdTopoVolume, c.volume);
    Command(c.command);
    CTextTable truth;
    ASSERT_TRUE(BuildAreaTable(view_, surface->GetValidFraction(), &surface->GetParameters(), truth));
    const CTextTable* shown = surface->GetParameterTable();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetLineCount(), truth.GetLineCount());
    EXPECT_EQ(ParameterTableText(*shown), ParameterTableText(truth));
  }
  // The image pane (2D): its table as drawn has the new rows.
  bar->m_display.PressButton(kCmdTopo2d, TRUE);
  Command(kCmdTopo2d);
  CTopographyIsoLinesView* image = view_->GetIsoLinesPane();
  ASSERT_TRUE(image && ::IsWindowVisible(image->m_hWnd));
  ::RedrawWindow(image->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    bar->m_measure.PressButton(kCmdTopoVolume, c.volume);
    Command(c.command);
    ::UpdateWindow(image->m_hWnd);
    CTextTable truth;
    ASSERT_TRUE(image->BuildParameterTable(truth));
    RECT size{};
    ASSERT_TRUE(DrawParameterTable(truth, image->m_hWnd, nullptr, &size, TRUE, -1, image->GetBackgroundColour()));
    // The image pane is checked by the height of the table it last drew, since added rows make it
    // taller. Only the height is compared, because the place of the table depends on the window.
    EXPECT_EQ(image->GetTableRect().bottom - image->GetTableRect().top, size.bottom - size.top);
  }
  bar->m_measure.PressButton(kCmdTopoRoughness, FALSE);
}

// The refresh the display-settings windows post (3038) builds the image
// pane's parameter table anew, with the rows the bar now asks for.
TEST_F(TopographyViewTest, TheImageRefreshRebuildsTheImagePanesParameterTable) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyDialogBar* bar = view_->Bar();
  bar->m_display.PressButton(kCmdTopo2d, TRUE);
  bar->m_measure.PressButton(kCmdTopoRoughness, TRUE);
  bar->m_measure.PressButton(kCmdTopoVolume, FALSE);
  Command(kCmdTopoRoughness);
  CTopographyIsoLinesView* image = view_->GetIsoLinesPane();
  ASSERT_TRUE(image && ::IsWindowVisible(image->m_hWnd));
  ::RedrawWindow(image->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The height before the change is kept, so that the test can show that the new rows really made
  // the table taller and did not merely match a table built from the old state.
  const LONG before = image->GetTableRect().bottom - image->GetTableRect().top;
  // The volume rows switched on without their command: only the refresh tells the view.
  bar->m_measure.PressButton(kCmdTopoVolume, TRUE);
  Command(CTopographyView::kRefreshAfterBrightness);
  ::UpdateWindow(image->m_hWnd);
  CTextTable truth;
  ASSERT_TRUE(image->BuildParameterTable(truth));
  RECT size{};
  ASSERT_TRUE(DrawParameterTable(truth, image->m_hWnd, nullptr, &size, TRUE, -1, image->GetBackgroundColour()));
  // Equal heights alone would also hold if the volume rows were missing from both tables. The
  // comparison with the earlier height rules that out.
  EXPECT_GT(size.bottom - size.top, before);
  EXPECT_EQ(image->GetTableRect().bottom - image->GetTableRect().top, size.bottom - size.top);
  bar->m_measure.PressButton(kCmdTopoRoughness, FALSE);
  bar->m_measure.PressButton(kCmdTopoVolume, FALSE);
}

// Leaving the profile diagram puts its measurement toolbar away, with the
// zoom tool chosen again.
TEST_F(TopographyViewTest, AnotherDiagramHidesTheProfilesMeasurementToolbar) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyDialogBar* bar = view_->Bar();
  CTopographyProfileView* pane = view_->GetProfilePane();
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoProfileDiagram);
  Command(kCmdTopoDiagram);
  // The toolbar is shown by the button's state together with its command, which needs the profile
  // diagram to be the chosen one.
  bar->m_profile.PressButton(kCmdTopoMeasure, TRUE);
  Command(kCmdTopoMeasure);
  ASSERT_TRUE(pane->IsMeasureToolbarShown());
  ::SendMessage(pane->GetMeasureToolbarWindow(), WM_COMMAND, 2437, 0);
  // A tool other than zoom has to be active before the diagram is changed, otherwise the return to
  // zoom below would prove nothing.
  ASSERT_TRUE(pane->IsToolButtonDown(2437));
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoZHistogram);
  Command(kCmdTopoDiagram);
  EXPECT_FALSE(pane->IsMeasureToolbarShown());
  EXPECT_TRUE(pane->IsToolButtonDown(CTopographyProfileView::kCmdDiagramZoom));
  EXPECT_FALSE(pane->IsToolButtonDown(2437));
  bar->m_profile.PressButton(kCmdTopoMeasure, FALSE);
}

// Starts with the heights handed to the renderer, goes on with the colour table in its three
// forms, plain, rotated and cut, and ends with a drawn surface.
TEST_F(TopographyViewTest, TheSurfacePaneDrawsTheThresholdedHeightsInTheHeightColours) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  CTopographyDialogBar* bar = view_->Bar();
  bar->m_display.PressButton(kCmdTopo3d, TRUE);
  bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
  Command(kCmdTopoDiagram);
  Command(kCmdTopoMaximum);
  ASSERT_TRUE(WaitForRun());
  CImageDataStore* map = view_->GetHeightMap();
  CTopographyPseudo3dView* pane = view_->GetPseudo3dPane();
  ASSERT_TRUE(map && map->HasData() && pane);
  EXPECT_TRUE(view_->IsRowVisible(CTopographyView::kRowPseudo3d));
  EXPECT_DOUBLE_EQ(pane->GetValidFraction(), view_->GetValidFraction());
  // Heights between the thresholds spread over 0..255, holes 0.
  const std::vector<int> levels = ReadPlane(map);
  // Two lower thresholds, so that the formula is checked with and without an offset. The upper one
  // stays at 255, the top of the scale.
  for (int lower : {0, 100}) {
    view_->HeightThresholds()->m_lower = lower, view_->HeightThresholds()->m_upper = 255;
    BYTE* data = nullptr;
    int w = 0, h = 0;
    ASSERT_TRUE(pane->GetSurfaceData(&data, &w, &h));
    ASSERT_EQ(w, kSamples);
    ASSERT_EQ(h, kLines);
    // The threshold is converted into 12-bit levels. For 100 it is about 1605.9, so level 2850
    // becomes (2850 - 1605.9) x 255 / 2489.1, rounded to 127, and level 1000 is clamped to 0.
    const double low = lower * 4095.0 / 255.0;
    // Steps of 37 pixels keep the number of checks small and still reach different columns from
    // row to row.
    for (size_t i = 0; i < levels.size(); i += 37) {
      const double v = levels[i];
      const int expected = v == 0 ? 0 : static_cast<int>(std::lround(std::clamp((v - low) * 255.0 / (4095.0 - low), 0.0, 255.0)));
      EXPECT_EQ(data[i], expected) << "pixel " << i << " level " << v << " lower " << lower;
    }
    // The pane hands out a newly allocated array for each call, and the caller has to release it
    // with the array form of delete.
    delete[] data;
  }
  view_->HeightThresholds()->m_lower = 0;
  // The palette: the height colours, rotated by the fill level or cut to blue below it.
  bar->m_fillLevel = 0;
  ASSERT_TRUE(pane->RebuildColourTable());
  // The palette is three planes of 256 bytes, blue first, then green from 256 and red from 512. It
  // is copied, because the renderer's own table is rewritten by the next rebuild and serves as the
  // reference for the shifted ones.
  const std::vector<BYTE> plain(pane->GetRenderer()->GetPalette(), pane->GetRenderer()->GetPalette() + 768);
  EXPECT_EQ(plain[512 + 255], 255) << "red at the top";
  EXPECT_EQ(plain[0 + 1], 255) << "blue just above the holes";
  EXPECT_EQ(plain[512 + 0] + plain[256 + 0] + plain[0], 0) << "black holes";
  bar->m_fillLevel = 128;
  // The fill level is scaled from 256 steps to 255 palette entries and cut: 127.5 becomes 127. The
  // same number has to be used for the rotation and for the cut.
  const int p = static_cast<int>(128 / 256.0 * 255);
  ASSERT_TRUE(pane->RebuildColourTable());
  const BYTE* rotated = pane->GetRenderer()->GetPalette();
  for (int plane = 0; plane < 3; ++plane)
    for (int i = 0; i < 256; i += 17)
      EXPECT_EQ(rotated[plane * 256 + i], plain[static_cast<size_t>(plane * 256 + (i - p + 256) % 256)]) << plane << "," << i;
  bar->m_measure.PressButton(kCmdTopoVolume, TRUE);
  ASSERT_TRUE(pane->RebuildColourTable());
  const BYTE* cut = pane->GetRenderer()->GetPalette();
  // With the volume switch on, entries below the fill level are pure blue instead of the wrapped
  // colours. Entry 10 lies far below 127, so its blue is 255 and its green and red are 0.
  EXPECT_EQ(cut[10], 255);
  EXPECT_EQ(cut[256 + 10], 0);
  EXPECT_EQ(cut[512 + 10], 0);
  // Above the cut the colours are moved up without wrapping, so the top entry shows the plain
  // entry 255 - 127 = 128.
  EXPECT_EQ(cut[512 + 255], plain[512 + 255 - p]) << "shifted, not wrapped";
  bar->m_measure.PressButton(kCmdTopoVolume, FALSE);
  bar->m_fillLevel = 0;
  ASSERT_TRUE(pane->RebuildColourTable());
  // Drawn: the surface's colours come from the height palette.
  ASSERT_TRUE(pane->SetupRenderer(TRUE));
  Surface surface(500, 250);
  ::PatBlt(surface.dc(), 0, 0, 500, 250, WHITENESS);
  ASSERT_TRUE(pane->RenderToDC(surface.dc(), 0, 0, 500, 250));
  int coloured = 0;
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 500; ++x) {
      const DWORD c = surface.Pixel(x, y);
      const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      // Grey, black and white have three equal parts and are not counted, so the white background
      // and any neutral lines do not pass for the surface.
      coloured += (r != g || g != b);
    }
  EXPECT_GT(coloured, 500) << "a filled surface in height colours";
  RECT preferred{};
  ASSERT_TRUE(pane->GetPreferredSize(&preferred));
  EXPECT_EQ(preferred.right, 500);
  EXPECT_EQ(preferred.bottom, 250);
}

// The markers are set as sample indices, but the image pane gets them as distances along the line,
// so it does not depend on the number of samples of the profile.
TEST_F(TopographyViewTest, TheProfileCursorsReachTheImagePaneAsDistances) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* profile = view_->GetProfilePane();
  CTopographyIsoLinesView* image = view_->GetIsoLinesPane();
  ASSERT_TRUE(profile && image);
  profile->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  ASSERT_NE(profile->GetDiagram(), nullptr);
  profile->GetDiagram()->SetCursor1(100);
  profile->GetDiagram()->SetCursor2(700);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CTopographyDiagramView::kCmdCursorsChanged,
                reinterpret_cast<LPARAM>(profile->m_hWnd));
  // The notice was sent and not posted, so the view has dealt with it by now. Its lParam names the
  // pane, from which the view takes the cursors.
  CDiagramSeries* x = profile->GetDiagram()->GetXSeries(0);
  EXPECT_DOUBLE_EQ(image->GetMarkerDistance(0), x->GetValue(profile->GetDiagram()->GetCursor1()));
  EXPECT_DOUBLE_EQ(image->GetMarkerDistance(1), x->GetValue(profile->GetDiagram()->GetCursor2()));
  // Markers 1 and 2 stand at 100 and 700, so their distances have to come out in the same order.
  // Equal values would mean that one marker had been used for both.
  EXPECT_GT(image->GetMarkerDistance(1), image->GetMarkerDistance(0));
  // The distances are passed on although the markers stay hidden. Showing them depends on the
  // cursor mode, not on the arrival of a distance.
  EXPECT_FALSE(image->IsMarkerShown(0)) << "no measurement toolbar, no cursor mode";
  EXPECT_FALSE(image->IsMarkerShown(1));
}

TEST_F(TopographyViewTest, TheImagePaneShowsTheMapOfThe2dChoice) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyDialogBar* bar = view_->Bar();
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_DOUBLE_EQ(pane->GetValidFraction(), view_->GetValidFraction());
  EXPECT_DOUBLE_EQ(pane->GetParameters().intensityScale, 4095.0);
  struct Case {
    int group, item;
    // A null entry stands for the gradient. That image belongs to the pane itself and not to the
    // view, so it is asked for in the loop, after the choice has been made.
    CImageDataStore* expected;
  } cases[] = {
      {kCmdTopo2d, kCmdTopo2dHeight, view_->GetHeightMap()},
      {kCmdTopoIsoLines, kCmdTopoIsoHeight, view_->GetHeightMap()},
      {kCmdTopo2d, kCmdTopo2dIntensity, view_->GetIntensityMap()},
      {kCmdTopoIsoLines, kCmdTopoIsoIntensity, view_->GetIntensityMap()},
      {kCmdTopo2d, kCmdTopo2dGradient, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    bar->m_display.PressButton(c.group, TRUE);
    bar->m_display.SelectPopupItemById(c.group, c.item);
    // The bar's answer is checked before the command is sent, so a failure here points at the
    // choice on the bar and not at the pane.
    ASSERT_EQ(bar->GetDisplayItem(), c.item);
    Command(c.item);
    CImageDataStore* shown = pane->QueryRecording();
    if (c.expected) {
      EXPECT_EQ(shown, c.expected);
    } else {
      ASSERT_EQ(shown, pane->GetGradientImage());
      EXPECT_EQ(shown->GetGeometry().GetChannelDataType(0), kImageType8Bit);
    }
    RECT size{};
    ASSERT_TRUE(pane->GetPreferredSize(&size));
    EXPECT_EQ(size.right, kSamples);
    EXPECT_EQ(size.bottom, kLines);
    // The renderer is told to forget its picture, so the drawing below has to use the image just
    // chosen and not the one of the previous case.
    pane->Renderer().Invalidate();
    Surface surface(kSamples * 4, kLines * 4);
    ::PatBlt(surface.dc(), 0, 0, kSamples * 4, kLines * 4, WHITENESS);
    CDC dc;
    dc.Attach(surface.dc());
    RECT target{0, 0, kSamples * 4, kLines * 4};
    EXPECT_TRUE(pane->DrawImageFitted(&dc, &target));
    dc.Detach();
    // Each image is drawn, not left blank.
    int drawn = 0;
    for (int y = 0; y < kLines * 4; ++y)
      for (int x = 0; x < kSamples * 4; ++x) drawn += surface.Pixel(x, y) != 0xFFFFFFu;
    // The surface is four times the map in each direction, 16 pixels for one of the map. A
    // sixteenth of it in another colour than white is enough, as bright images may contain white
    // themselves.
    EXPECT_GT(drawn, kSamples * kLines) << "the image is drawn";
  }
}

// The lines drawn on the image are turned into profile lines in the order of the overlay's
// elements, and other kinds of elements are passed over.
TEST_F(TopographyViewTest, TheOverlaysLinesBecomeTheProfileLinesInOrder) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CVectorOverlay* overlay = nullptr;
  ASSERT_TRUE(view_->GetStack()->GetOverlay(1, &overlay));
  ASSERT_NE(overlay, nullptr);
  // Without the line across the middle the pane starts with.
  while (overlay->GetElementCount() > 0 && overlay->RemoveElement(0)) {
  }
  const OverlayPoint a[2] = {{2, 3}, {40, 30}}, b[2] = {{24, 1}, {24, 38}};
  // The rectangle comes first and has the same points as the first line. If it were taken for a
  // line, the list would have three entries.
  ASSERT_TRUE(overlay->AddElement(kOverlayRectangle, 2, a));  // not a line
  ASSERT_TRUE(overlay->AddElement(kOverlayLine, 2, a));
  ASSERT_TRUE(overlay->AddElement(kOverlayLine, 2, b));
  // The overlay was handed out with a use of its own, which is given back here, before the view
  // works on it. Later checks read the panes and no longer this pointer.
  overlay->DropUse();
  Command(CTopographyView::kCmdProfileLineMoved);
  const std::vector<TopographyProfileLine>& lines = view_->GetProfilePane()->GetProfileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0].startX, 2);
  EXPECT_DOUBLE_EQ(lines[0].endY, 30);
  EXPECT_DOUBLE_EQ(lines[1].startX, 24);
  EXPECT_DOUBLE_EQ(lines[1].endY, 38);
  EXPECT_EQ(view_->GetTablePane()->GetProfileLines().size(), 2u);
  ASSERT_NE(view_->GetTablePane()->GetPainter(), nullptr);
  EXPECT_EQ(view_->GetTablePane()->GetPainter()->GetColumnCount(), 3) << "distance, z 1, z 2";
}

// The table is checked as texts and then as a drawing, where the pane first measures it and then
// spreads it over a wider rectangle.
TEST_F(TopographyViewTest, TheCursorTableGivesBothMarkersAndTheirDifferenceInMicrometres) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  pane->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  ASSERT_NE(pane->GetDiagram(), nullptr);
  // Marker 1 is placed behind marker 2, so the distance in the difference column comes out
  // negative. The table gives marker 2 minus marker 1 with its sign, not an absolute value.
  pane->GetDiagram()->SetCursor1(600);
  pane->GetDiagram()->SetCursor2(200);
  const int c1 = pane->GetDiagram()->GetCursor1(), c2 = pane->GetDiagram()->GetCursor2();
  CDiagramSeries* x = pane->GetDiagram()->GetXSeries(0);
  CDiagramSeries* y = pane->GetDiagram()->GetYSeries(0);
  auto um = [](double metres) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.2lf \xC2\xB5m", metres * 1e6);
    return std::string(text);
  };
  std::vector<std::string> cells;
  ASSERT_TRUE(pane->GetCursorTableTexts(&cells));
  // The cells run row by row, four to a row: the heading, the distances and the heights.
  const std::vector<std::string> expected = {
      "", "Marker 1", "Marker 2", "Difference",
      "Distance", um(x->GetValue(c1)), um(x->GetValue(c2)), um(x->GetValue(c2) - x->GetValue(c1)),
      "z", um(y->GetValue(c1)), um(y->GetValue(c2)), um(y->GetValue(c2) - y->GetValue(c1))};
  EXPECT_EQ(cells, expected);
  // Measured: the four widths and 5, three rows and 4; drawn wider, it fills the rectangle.
  RECT measured{10, 20, 10, 20};
  Surface surface(700, 100);
  ::PatBlt(surface.dc(), 0, 0, 700, 100, WHITENESS);
  ASSERT_TRUE(pane->DrawCursorTable(surface.dc(), &measured, TRUE, -1.0, TRUE));
  EXPECT_EQ(measured.left, 10);
  // The measuring call widens the empty rectangle to the right and down from its left top corner.
  // Four columns of more than 20 pixels and the 5 extra ones give the lower limit.
  EXPECT_GT(measured.right - measured.left, 4 * 20 + 5);
  // Apart from 4 extra pixels the height is three rows of the same height, so the rest must divide
  // by three.
  const int rows = measured.bottom - measured.top - 4;
  EXPECT_EQ(rows % 3, 0);
  RECT drawn{0, 0, 690, 100};
  ASSERT_TRUE(pane->DrawCursorTable(surface.dc(), &drawn, FALSE, -1.0, TRUE));
  // The given height of 100 is not filled. The drawing sets the bottom to the height the rows
  // need, so the caller learns where the space below the table begins.
  EXPECT_EQ(drawn.bottom, rows + 4);
  int rightmost = 0;
  for (int xx = 0; xx < 700; ++xx)
    if (surface.Pixel(xx, 1) != 0xFFFFFFu) rightmost = xx;
  EXPECT_GE(rightmost, 690 - 6) << "the columns share the surplus";
  EXPECT_LE(rightmost, 690 + 4);
}

// A profile line that lies wholly outside the map gives the diagram no
// curve: the cursor table has nothing to read and says so, unless silent.
TEST_F(TopographyViewTest, ACursorTableWithoutACurveReportsThatTheDiagramDataCannotBeReached) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  pane->SetProfileLine(0, 1, TopographyProfileLine{5000, 5000, 6000, 6000});
  ASSERT_NE(pane->GetDiagram(), nullptr);
  // The diagram exists, but it has no curve. Code that reads the series has to check for null even
  // when the pane has a diagram.
  ASSERT_EQ(pane->GetDiagram()->GetYSeries(0), nullptr);
  // Takes away the messages recorded so far, so the two checks below see just what the drawing of
  // the table reports.
  yrel::platform::TakeUiCalls();
  Surface surface(300, 100);
  RECT rect{0, 0, 300, 100};
  // The last argument makes the call silent. Both calls answer TRUE, so a caller cannot tell from
  // the answer that there were no values to show.
  EXPECT_TRUE(pane->DrawCursorTable(surface.dc(), &rect, FALSE, -1.0, TRUE));
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(pane->DrawCursorTable(surface.dc(), &rect, FALSE, -1.0, FALSE));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Internal program error ! \nNo access to diagram data !"});
}

// In measurement mode the printed diagram carries the cursor table at the
// marker font enlargement and the overlay, its labels at the overlay's.
TEST_F(TopographyViewTest, ThePrintedProfileCarriesTheCursorTableAndTheOverlayAtTheirEnlargements) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  pane->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  view_->Bar()->m_profile.PressButton(kCmdTopoMeasure, TRUE);
  ::SendMessage(pane->m_hWnd, WM_COMMAND, CTopographyProfileView::kCmdMarker, 0);
  Pump();
  ASSERT_TRUE(pane->IsCursorModeOn());
  CVectorOverlay* overlay = pane->GetRecordingOverlay();
  ASSERT_NE(overlay, nullptr);
  // The elements are removed from the front until none is left or a removal fails, so the loop
  // ends in either case. Labels or lines left over would disturb the counting of pixels.
  while (overlay->GetElementCount() > 0 && overlay->RemoveElement(0)) {
  }
  // A magenta line across the middle of the diagram, in the overlay's nanometres.
  CDiagramAxis* x = pane->GetDiagram()->GetXAxis();
  CDiagramAxis* y = pane->GetDiagram()->GetYAxis();
  // The axes hold values in their display unit. Dividing by the current factor gives metres, and
  // 1e9 turns them into the overlay's nanometres: 5 on an axis with the factor 1e6 is 5000.
  auto nm = [](double value, double factor) { return value / factor * 1e9; };
  const double mid = nm((y->GetScaleMinimum() + y->GetScaleMaximum()) / 2, y->GetCurrentFactor());
  const OverlayPoint knots[2] = {{nm(x->GetScaleMinimum(), x->GetCurrentFactor()), mid},
                                 {nm(x->GetScaleMaximum(), x->GetCurrentFactor()), mid}};
  // Magenta is used by no other part checked here, and with red and blue both at 255 its value is
  // the same in a COLORREF and in the surface's pixels.
  overlay->SetColor(RGB(255, 0, 255), TRUE);
  ASSERT_TRUE(overlay->AddElement(kOverlayLine, 2, knots));
  // Item 0 at page scale 1; the top of the plot lies below the cursor table.
  struct Print {
    int plotTop = 0, magenta = 0, labelSize = 0;
  };
  auto print = [&](double marker, double labels) {
    // Both enlargements are stored before the drawing, which reads them. They are separate keys,
    // so the table and the overlay's labels can be enlarged independently.
    WriteProfileDouble("TopoDiagramPrintProperties", "Marker font enlargment", marker, 5);
    WriteProfileDouble("TopoDiagramPrintProperties", "Overlay font enlargment", labels, 5);
    Surface surface(600, 400);
    ::PatBlt(surface.dc(), 0, 0, 600, 400, WHITENESS);
    CDC dc;
    dc.Attach(surface.dc());
    RECT target{0, 0, 600, 400};
    Print out;
    EXPECT_TRUE(pane->DrawToMetafile(&dc, 0, &target, 1.0, 1.0));
    dc.Detach();
    // The diagram keeps the plot rectangle of its last drawing, so it is read right after the
    // print and before the pane can be painted again.
    out.plotTop = pane->GetDiagram()->GetPlotRect().top;
    for (int yy = 0; yy < 400; ++yy)
      for (int xx = 0; xx < 600; ++xx) out.magenta += surface.Pixel(xx, yy) == 0xFF00FFu;
    out.labelSize = overlay->GetLabelFontSize();
    return out;
  };
  // The plain print comes first and the enlarged one second, each with its own surface. The
  // settings are then put back, before the checks, which do not stop the test when they fail.
  const Print plain = print(1.0, 1.0), enlarged = print(3.0, 4.0);
  WriteProfileDouble("TopoDiagramPrintProperties", "Marker font enlargment", 1.0, 5);
  WriteProfileDouble("TopoDiagramPrintProperties", "Overlay font enlargment", 1.0, 5);
  EXPECT_GT(enlarged.plotTop, plain.plotTop) << "a taller cursor table above the diagram";
  EXPECT_GT(plain.magenta, 300) << "the overlay's line across the printed diagram";
  EXPECT_EQ(plain.labelSize, 5) << "labels at 1 x 1 x 5";
  EXPECT_EQ(enlarged.labelSize, 20) << "labels at 4 x 1 x 5";
}

// A marker that lies outside the zoomed range could be neither seen nor dragged. Choosing the
// marker tool therefore moves it into the range and leaves the zoom as it is.
TEST_F(TopographyViewTest, TheMarkerToolBringsMarkerOneIntoTheZoomedRange) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  pane->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  view_->Bar()->m_profile.PressButton(kCmdTopoMeasure, TRUE);
  ASSERT_TRUE(pane->IsMeasureModeOn());
  // The diagram is rebuilt after the measurement mode was switched on, so that the zoom set below
  // is applied to the diagram the marker tool will find.
  ASSERT_TRUE(pane->BuildDiagram(TRUE, TRUE));
  CDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  CDiagramSeries* x = diagram->GetXSeries(0);
  ASSERT_NE(x, nullptr);
  diagram->SetCursor1(0);
  // The right half of the profile zoomed in: marker 1 at the start lies outside it.
  const double length = x->GetValue(x->GetCount() - 1);
  diagram->GetXAxis()->m_visibleMinimum = length / 2;
  diagram->GetXAxis()->m_visibleMaximum = length;
  ::SendMessage(pane->m_hWnd, WM_COMMAND, CTopographyProfileView::kCmdMarker, 0);
  Pump();
  ASSERT_TRUE(pane->IsCursorModeOn());
  // The tool may have rebuilt the diagram, so the pointer is fetched again before the marker and
  // the range are read.
  diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // The marker is an index into the samples. It is converted into its distance, the unit in which
  // the zoomed range from half to the full length is given.
  const double at = diagram->GetXSeries(0)->GetValue(diagram->GetCursor1());
  EXPECT_GT(at, length / 2) << "marker 1 inside the shown range";
  EXPECT_LT(at, length);
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->m_visibleMinimum, length / 2) << "the zoom is kept";
}

// Follows the change between the zoom and the marker tool through its effects on the buttons, the
// diagram's mouse mode, the image pane and the printed picture.
TEST_F(TopographyViewTest, TheMarkerToolTurnsTheCursorsOnForTheDiagramTheImageAndThePrint) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  CTopographyIsoLinesView* image = view_->GetIsoLinesPane();
  pane->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  ASSERT_EQ(pane->Toolbar().GetButtonCount(), 16);
  EXPECT_TRUE(pane->IsToolButtonDown(CTopographyProfileView::kCmdDiagramZoom)) << "zoom at creation";
  EXPECT_FALSE(pane->IsCursorModeOn());
  ::SendMessage(pane->m_hWnd, WM_COMMAND, CTopographyProfileView::kCmdMarker, 0);
  // Without the measurement mode the command has no effect, which is the reason the button is
  // pressed before the command is sent again.
  EXPECT_FALSE(pane->IsCursorModeOn()) << "only in measurement mode";
  view_->Bar()->m_profile.PressButton(kCmdTopoMeasure, TRUE);
  ASSERT_TRUE(pane->IsMeasureModeOn());
  ::SendMessage(pane->m_hWnd, WM_COMMAND, CTopographyProfileView::kCmdMarker, 0);
  Pump();
  EXPECT_TRUE(pane->IsCursorModeOn());
  EXPECT_FALSE(pane->IsToolButtonDown(CTopographyProfileView::kCmdDiagramZoom)) << "one radio group";
  ASSERT_NE(pane->GetDiagram(), nullptr);
  EXPECT_TRUE(pane->GetDiagram()->m_cursor1XLine);
  EXPECT_EQ(pane->GetDiagram()->m_mouseMode, CDiagramBase::kMouseCursor1X);
  // The image pane learns of the markers through the posted notice, so this holds only after the
  // queue has been emptied above.
  EXPECT_TRUE(image->IsMarkerShown(0)) << "2211 reached the view and the image pane";
  EXPECT_TRUE(image->IsMarkerShown(1));
  // The print item starts with the cursor table: its frame at the top.
  Surface surface(600, 400);
  ::PatBlt(surface.dc(), 0, 0, 600, 400, WHITENESS);
  CDC dc;
  dc.Attach(surface.dc());
  RECT target{0, 0, 600, 400};
  ASSERT_TRUE(pane->DrawToMetafile(&dc, 0, &target, 1.0, 1.0));
  dc.Detach();
  int dark = 0;
  // The top row of the print is examined. More than half of its 600 pixels being black means a
  // frame line and not letters, and so the cursor table starts at the very top.
  for (int x = 0; x < 600; ++x) dark += surface.Pixel(x, 0) == 0;
  EXPECT_GT(dark, 300) << "the table's top frame line";
  // Zoom again: the cursors go.
  pane->GetDiagram()->GetXAxis()->m_visibleMaximum /= 2;
  const double zoomed = pane->GetDiagram()->GetXAxis()->m_visibleMaximum;
  ::SendMessage(pane->m_hWnd, WM_COMMAND, CTopographyProfileView::kCmdDiagramZoom, 0);
  Pump();
  EXPECT_FALSE(pane->IsCursorModeOn());
  EXPECT_FALSE(image->IsMarkerShown(0));
  EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetXAxis()->m_visibleMaximum, zoomed) << "the zoom is kept";
  ::SendMessage(pane->m_hWnd, WM_COMMAND, CTopographyProfileView::kCmdAutoZoom, 0);
  EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetXAxis()->m_visibleMaximum, zoomed * 2) << "autozoom: full ranges";
}

// First the table of commands and drawing modes, then the mapping that lets the overlay keep its
// points in nanometres of the diagram's axes instead of pixels.
TEST_F(TopographyViewTest, TheOverlayToolsSetTheDrawingModeAndTheOverlayIsMappedInNanometres) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  pane->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  CVectorOverlay* overlay = pane->GetRecordingOverlay();
  ASSERT_NE(overlay, nullptr);
  struct Case {
    UINT command;
    int mode;
  } cases[] = {{2422, 11}, {2410, 19}, {2437, 10}, {2435, 3}, {2415, 2}, {2434, 5},
               {2414, 4},  {2419, 8},  {2411, 20}, {2439, 1}};
  ::SendMessage(pane->m_hWnd, WM_COMMAND, 2422, 0);
  EXPECT_EQ(overlay->GetDrawingMode(), 0) << "outside measurement mode every drawing mode is 0";
  view_->Bar()->m_profile.PressButton(kCmdTopoMeasure, TRUE);
  for (const Case& c : cases) {
    ::SendMessage(pane->m_hWnd, WM_COMMAND, c.command, 0);
    EXPECT_EQ(overlay->GetDrawingMode(), c.mode) << c.command;
    // While a tool draws, the mouse belongs to the overlay. If the diagram kept its zoom mode, the
    // same drag would also change the shown range.
    EXPECT_EQ(pane->GetDiagram()->m_mouseMode, 0) << "the diagram's mouse rests while a tool draws";
  }
  // The plot area in nanometres of both axes.
  ASSERT_TRUE(pane->MapOverlayToDiagram(nullptr, nullptr));
  const CViewMapping* mapping = overlay->GetViewMapping();
  ASSERT_NE(mapping, nullptr);
  CDiagramAxis* x = pane->GetDiagram()->GetXAxis();
  CDiagramAxis* y = pane->GetDiagram()->GetYAxis();
  RECT area{}, plot{};
  pane->GetImageArea(&area);
  HDC screen = ::GetDC(pane->m_hWnd);
  // The plot rectangle is computed here for the same image area as the pane uses, so it can serve
  // as the expected place of the mapped points. The device context is needed for measuring the
  // axes' texts and is given back right after.
  ASSERT_TRUE(pane->GetDiagram()->LayoutPlotArea(screen, &area, &plot, TRUE));
  ::ReleaseDC(pane->m_hWnd, screen);
  ASSERT_GT(plot.right, plot.left);
  OverlayPoint corner{}, far{};
  // The ends of the scale are cut to whole nanometres before they are mapped, and the result may
  // differ from the plot's edges by one pixel of rounding.
  mapping->ImageToWindow(OverlayPoint{std::trunc(x->GetScaleMinimum() / x->GetCurrentFactor() * 1e9),
                                      std::trunc(y->GetScaleMinimum() / y->GetCurrentFactor() * 1e9)},
                         &corner);
  mapping->ImageToWindow(OverlayPoint{std::trunc(x->GetScaleMaximum() / x->GetCurrentFactor() * 1e9),
                                      std::trunc(y->GetScaleMaximum() / y->GetCurrentFactor() * 1e9)},
                         &far);
  // The minimum of both axes belongs to the left and top of the plot rectangle, and the maximum to
  // its right and bottom.
  EXPECT_NEAR(corner.x, plot.left, 1);
  EXPECT_NEAR(corner.y, plot.top, 1);
  EXPECT_NEAR(far.x, plot.right, 1);
  EXPECT_NEAR(far.y, plot.bottom, 1);
}

// A line is drawn with real mouse messages, read back from the overlay in nanometres, measured,
// painted and deleted again.
TEST_F(TopographyViewTest, ALineDrawnOverTheProfileLandsInTheOverlayInDiagramUnits) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  pane->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  CVectorOverlay* overlay = pane->GetRecordingOverlay();
  ASSERT_NE(overlay, nullptr);
  const int before = overlay->GetElementCount();
  RECT area{}, plot{};
  pane->GetImageArea(&area);
  HDC screen = ::GetDC(pane->m_hWnd);
  ASSERT_TRUE(pane->GetDiagram()->LayoutPlotArea(screen, &area, &plot, TRUE));
  ::ReleaseDC(pane->m_hWnd, screen);
  // Both points are chosen relative to the plot, so the drag stays inside the diagram whatever
  // room the axes need. The line is 120 pixels wide and 40 high.
  const POINT a{plot.left + 30, plot.top + 20}, b{plot.left + 150, plot.top + 60};
  auto drag = [&] {
    ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((a.x + b.x) / 2, (a.y + b.y) / 2));
    ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    // The drag ends with the button going up, and messages the pane has posted meanwhile are
    // handled before the overlay is looked at.
    Pump();
  };
  // Outside measurement mode the tools draw nothing.
  ::SendMessage(pane->m_hWnd, WM_COMMAND, 2422, 0);
  // The first drag happens while the pane is still outside the measurement mode, where the tool
  // command leaves the drawing mode at 0. The count of elements must not change.
  drag();
  EXPECT_EQ(overlay->GetElementCount(), before);
  view_->Bar()->m_profile.PressButton(kCmdTopoMeasure, TRUE);
  ::SendMessage(pane->m_hWnd, WM_COMMAND, 2422, 0);
  ASSERT_EQ(overlay->GetDrawingMode(), 11);
  drag();
  ASSERT_EQ(overlay->GetElementCount(), before + 1);
  OverlayElementInfo line;
  // New elements are added at the end, so the index of the new one is the count from before the
  // drag.
  ASSERT_TRUE(overlay->GetElement(before, line));
  EXPECT_EQ(line.type, kOverlayLine);
  ASSERT_GE(line.knots.size(), 2u);
  // The knots are nanometres of the diagram's axes: back on screen at the drag's ends.
  const CViewMapping* mapping = overlay->GetViewMapping();
  ASSERT_NE(mapping, nullptr);
  OverlayPoint p0{}, p1{};
  // The stored points are mapped back into the window and compared with the ends of the drag. Two
  // pixels are allowed, as a point passes through whole pixels and nanometres on its way.
  mapping->ImageToWindow(line.knots[0], &p0);
  mapping->ImageToWindow(line.knots[1], &p1);
  EXPECT_NEAR(p0.x, a.x, 2);
  EXPECT_NEAR(p0.y, a.y, 2);
  EXPECT_NEAR(p1.x, b.x, 2);
  EXPECT_NEAR(p1.y, b.y, 2);
  CDiagramAxis* x = pane->GetDiagram()->GetXAxis();
  // The expected length is the 120 pixels of the drag times the nanometres per pixel, which is the
  // axis range over the plot's width. The tolerance is three such pixels, so it follows the scale
  // of the diagram.
  EXPECT_NEAR(line.knots[1].x - line.knots[0].x,
              (b.x - a.x) * (x->GetScaleMaximum() - x->GetScaleMinimum()) / x->GetCurrentFactor() * 1e9 /
                  (plot.right - plot.left),
              (x->GetScaleMaximum() - x->GetScaleMinimum()) / x->GetCurrentFactor() * 1e9 / (plot.right - plot.left) * 3)
      << "nanometres along the distance axis";
  // Measured, its length is that of the profile, a nanometre a unit.
  overlay->SetMeasureMode(TRUE);
  ASSERT_TRUE(pane->MapOverlayToDiagram(nullptr, nullptr));
  ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_TRUE(overlay->GetElement(before, line));
  // Both directions are in nanometres, so the length is a plain hypotenuse, and 1e-3 turns it into
  // the micrometres of the label.
  const double micrometres =
      std::hypot(line.knots[1].x - line.knots[0].x, line.knots[1].y - line.knots[0].y) * 1e-3;
  double shown = 0;
  ASSERT_EQ(std::sscanf(line.label.c_str(), "l = %lf", &shown), 1) << line.label;
  EXPECT_NEAR(shown, micrometres, 0.006) << line.label;
  // Painted over the curve in the overlay's colour, only in measurement mode.
  RECT client{};
  ::GetClientRect(pane->m_hWnd, &client);
  auto overlayPixels = [&] {
    Surface surface(client.right, client.bottom);
    CDC dc;
    dc.Attach(surface.dc());
    pane->OnDraw(&dc);
    dc.Detach();
    int n = 0;
    // Only the rectangle between the ends of the drag is searched, so red pixels elsewhere in the
    // pane do not count.
    for (int yy = std::min(a.y, b.y); yy <= std::max(a.y, b.y); ++yy)
      for (int xx = a.x; xx <= b.x; ++xx) n += surface.Pixel(xx, yy) == 0xFF0000u;
    return n;
  };
  EXPECT_GT(overlayPixels(), 60) << "the red line";
  view_->Bar()->m_profile.PressButton(kCmdTopoMeasure, FALSE);
  // The element is still in the overlay, but it is not painted outside the measurement mode.
  // Hiding it and deleting it are separate steps, as the delete command below shows.
  EXPECT_EQ(overlayPixels(), 0);
  // 2418 deletes the current element.
  ::SendMessage(pane->m_hWnd, WM_COMMAND, CTopographyProfileView::kCmdDeleteElements, 0);
  EXPECT_EQ(overlay->GetElementCount(), before);
}

// A right click on the profile: a drawing tool finishes its element, the
// measurement mode resets the zoom, and on the roughness table right of the
// diagram the copy menu follows either; inside the diagram it never opens.
TEST_F(TopographyViewTest, ARightClickOnTheRoughnessTableOffersItsCopyAfterTheClicksOwnStep) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  pane->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  CTopographyDialogBar* bar = view_->Bar();
  bar->m_measure.PressButton(kCmdTopoRoughness, TRUE);
  // The table is part of the pane only while roughness is on, so the click position on it makes
  // sense only after the button is pressed.
  ASSERT_TRUE(pane->ShowsRoughness());
  RECT area{}, table{};
  pane->GetImageArea(&area);
  ASSERT_TRUE(pane->DrawParameterTable(&table, nullptr, TRUE, -1.0));
  ASSERT_GT(table.right - table.left, 10);
  // The table stands at the top right of the image area, hence 4 pixels from the right edge and 10
  // from the top. The other point is well inside the diagram.
  const POINT onTable{area.right - 4, area.top + 10}, inDiagram{area.left + 40, (area.top + area.bottom) / 2};
  std::string parameters;
  ASSERT_TRUE(pane->GetParameterText(&parameters));
  // Two independent rules make the six cases: the menu depends on the place of the click alone,
  // and the zoom is reset only in measurement mode without a drawing tool.
  struct Case {
    bool measure, tool;
    POINT at;
    bool menu, zoomReset;
  } cases[] = {{true, false, onTable, true, true},   {true, false, inDiagram, false, true},
               {true, true, onTable, true, false},   {true, true, inDiagram, false, false},
               {false, false, onTable, true, false}, {false, false, inDiagram, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "measure " << c.measure << " tool " << c.tool << " at " << c.at.x);
    // The tools are chosen in measurement mode.
    bar->m_profile.PressButton(kCmdTopoMeasure, TRUE);
    ::SendMessage(pane->m_hWnd, WM_COMMAND, c.tool ? 2422 : CTopographyProfileView::kCmdDiagramZoom, 0);
    bar->m_profile.PressButton(kCmdTopoMeasure, c.measure ? TRUE : FALSE);
    // The tool was chosen while the measurement mode was on and must outlast the button's release
    // where the case asks for it, so this is verified before the click.
    ASSERT_EQ(pane->IsOverlayToolActive(), c.tool ? TRUE : FALSE);
    CDiagramAxis* x = pane->GetDiagram()->GetXAxis();
    const double full = x->m_visibleMaximum;
    x->m_visibleMaximum = full / 2;
    // The clipboard is emptied for each case, otherwise the text copied in an earlier one would
    // pass for a copy made now.
    ASSERT_TRUE(::OpenClipboard(nullptr) && ::EmptyClipboard() && ::CloseClipboard());
    std::vector<std::string> menus;
    // The responder answers a menu by choosing the copy command, as a user would, and records the
    // menu's text. It refers to the list of this round, so it has to be cleared before the round
    // ends.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::Menu) {
        menus.push_back(call.text);
        answer.result = static_cast<int>(CTopographyProfileView::kCmdCopyParameters);
      }
      return answer;
    });
    ::SendMessage(pane->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(c.at.x, c.at.y));
    Pump();
    yrel::platform::ClearUiScript();
    if (c.menu) {
      EXPECT_EQ(menus, std::vector<std::string>{"Copy parameters to clipboard=1552"});
      EXPECT_EQ(ClipboardText(), parameters);
    } else {
      // The message after the check is evaluated only when the check fails, so the first entry is
      // not read from an empty list.
      EXPECT_TRUE(menus.empty()) << menus[0];
      EXPECT_EQ(ClipboardText(), "<none>");
    }
    EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetXAxis()->m_visibleMaximum, c.zoomReset ? full : full / 2);
    // The full range is set again, as the next round takes the current maximum for the full one.
    pane->GetDiagram()->GetXAxis()->m_visibleMaximum = full;
  }
  ::SendMessage(pane->m_hWnd, WM_COMMAND, CTopographyProfileView::kCmdDiagramZoom, 0);
}

// Showing the toolbar takes the button's state and its command. The same command hides it when the
// button is up, and the zoom tool and drawing mode 0 are then in force again.
TEST_F(TopographyViewTest, TheMeasureButtonShowsTheToolbarWindowBesideTheProfile) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyDialogBar* bar = view_->Bar();
  CTopographyProfileView* pane = view_->GetProfilePane();
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoProfileDiagram);
  Command(kCmdTopoDiagram);
  Command(kCmdTopoMeasure);
  EXPECT_FALSE(pane->IsMeasureToolbarShown()) << "the button is up";
  bar->m_profile.PressButton(kCmdTopoMeasure, TRUE);
  Command(kCmdTopoMeasure);
  ASSERT_TRUE(pane->IsMeasureToolbarShown());
  RECT area{}, window{};
  pane->GetImageArea(&area);
  // The window belongs at the top right corner of the image area. Its rectangle is in screen
  // coordinates, so the corner is converted before the two are compared.
  POINT corner{area.right, area.top};
  ::ClientToScreen(pane->m_hWnd, &corner);
  ::GetWindowRect(pane->GetMeasureToolbarWindow(), &window);
  EXPECT_EQ(window.left, corner.x);
  EXPECT_EQ(window.top, corner.y);
  // Its caption is the module's string, which reads "Profile".
  char caption[64] = {};
  ::GetWindowTextA(pane->GetMeasureToolbarWindow(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Profile");
  EXPECT_STREQ(FindModuleString(CTopographyMeasureToolWindow::kCaptionString), "Profile");
  EXPECT_TRUE(pane->IsToolButtonDown(CTopographyProfileView::kCmdDiagramZoom));
  // A tool chosen on the toolbar reaches the pane and the overlay.
  ::SendMessage(pane->GetMeasureToolbarWindow(), WM_COMMAND, 2437, 0);
  // The command was sent to the toolbar window and not to the pane, so the button and the
  // overlay's mode show that the window passes it on.
  EXPECT_TRUE(pane->IsToolButtonDown(2437));
  EXPECT_EQ(pane->GetRecordingOverlay()->GetDrawingMode(), 10);
  bar->m_profile.PressButton(kCmdTopoMeasure, FALSE);
  Command(kCmdTopoMeasure);
  EXPECT_FALSE(pane->IsMeasureToolbarShown());
  EXPECT_TRUE(pane->IsToolButtonDown(CTopographyProfileView::kCmdDiagramZoom));
  EXPECT_EQ(pane->GetRecordingOverlay()->GetDrawingMode(), 0);
}

TEST_F(TopographyViewTest, TheLineWidthChooserShowsTheModulesPicturesOfTheWidths) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  // The pictures are present as long as this object lives, so it stands before the toolbar is
  // filled and stays until the end of the test.
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  // The toolbar was first filled when the view was opened, before the pictures were there. It is
  // filled again, so that its items can find them.
  ASSERT_TRUE(pane->FillMeasureToolbar());
  CKqvToolbarPopup* widths = pane->Toolbar().GetPopup(CTopographyProfileView::kCmdLineWidth);
  ASSERT_NE(widths, nullptr);
  ASSERT_EQ(widths->GetItemCount(), 6);
  for (int i = 0; i < 6; ++i) {
    CToolbarButton* item = widths->GetItem(i);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->GetImage(), nullptr) << "the picture of width " << i + 1;
    EXPECT_EQ(item->GetImageSize().cx, 16);
    // The picture replaces the text. An item with a number as well would be wider than its picture
    // of 16 pixels.
    EXPECT_TRUE(item->GetText().empty()) << "no number beside it";
  }
}

// Each button of the measurement toolbar shows the module's picture its
// table names; the two choosers show their chosen item instead.
TEST_F(TopographyViewTest, TheMeasurementToolbarButtonsShowTheirPictures) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  ASSERT_TRUE(pane->FillMeasureToolbar());
  CKqvToolbarControl& toolbar = pane->Toolbar();
  // Pairs of a button's command and the number of its picture. The chooser of the width and the
  // one of the colour are not in the list, since they show their current item.
  const int kPictures[][2] = {{2989, 1183}, {2963, 1178}, {2439, 1157}, {2422, 1146}, {2410, 1136},
                              {2437, 1155}, {2435, 1152}, {2415, 1141}, {2434, 1151}, {2414, 1140},
                              {2419, 1143}, {2411, 1137}, {2418, 1142}, {2904, 1176}};
  for (const auto& p : kPictures) {
    CToolbarButton* button = nullptr;
    for (int i = 0; i < toolbar.GetButtonCount(); ++i)
      if (toolbar.GetButton(i)->m_commandId == p[0]) button = toolbar.GetButton(i);
    ASSERT_NE(button, nullptr) << p[0];
    ASSERT_NE(button->GetImage(), nullptr) << p[0];
    HBITMAP drawn = DrawnButtonPicture(static_cast<UINT>(p[1]));
    ASSERT_NE(drawn, nullptr) << p[1];
    const SIZE size{kBarPictureSize, kBarPictureSize};
    // The pixels are compared and not the bitmap handles, as the button has a bitmap of its own.
    // The reference is drawn for this check and deleted afterwards.
    EXPECT_EQ(PicturePixels(button->GetImage(), button->GetImageSize()), PicturePixels(drawn, size))
        << "button " << p[0] << " shows picture " << p[1];
    ::DeleteObject(drawn);
  }
  ExpectPicturesOnEveryButton("Profile", {&toolbar}, true,
                              {CTopographyProfileView::kCmdLineWidth, CTopographyProfileView::kCmdColour});
}

// A chosen tool runs the update after an overlay change: the width chooser
// shows the overlay's line width.
TEST_F(TopographyViewTest, AChosenToolShowsTheOverlaysLineWidthOnTheChooser) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  pane->SetProfileLine(0, 1, TopographyProfileLine{0, 20, kSamples - 1, 20});
  CVectorOverlay* overlay = pane->GetRecordingOverlay();
  ASSERT_NE(overlay, nullptr);
  CKqvToolbarControl& toolbar = pane->Toolbar();
  // The chooser is set to the first item, so the change to item 5 below can only come from the
  // update that follows the choice of a tool.
  ASSERT_TRUE(toolbar.SelectPopupItemByIndex(CTopographyProfileView::kCmdLineWidth, 0));
  view_->Bar()->m_profile.PressButton(kCmdTopoMeasure, TRUE);
  // The width is changed on the overlay behind the chooser's back. The tool command that follows
  // has to bring the two together.
  overlay->SetLineWidth(6, FALSE);
  ::SendMessage(pane->m_hWnd, WM_COMMAND, 2422, 0);
  ASSERT_EQ(overlay->GetDrawingMode(), 11);
  EXPECT_EQ(toolbar.GetPopupSelectedIndex(CTopographyProfileView::kCmdLineWidth), 5) << "width 6 is item 5";
  overlay->SetLineWidth(2, FALSE);
  ::SendMessage(pane->m_hWnd, WM_COMMAND, 2419, 0);
  // A second width with another tool shows that the update runs for each choice and not just for
  // the first. Items count from 0 and widths from 1, so width 2 is item 1.
  EXPECT_EQ(toolbar.GetPopupSelectedIndex(CTopographyProfileView::kCmdLineWidth), 1);
}

// The choices go two ways, to the overlay at once and to the stored settings, from which a newly
// filled toolbar takes them again.
TEST_F(TopographyViewTest, TheLineWidthAndColourPopupsSetTheOverlayAndAreKept) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyProfileView* pane = view_->GetProfilePane();
  CKqvToolbarControl& toolbar = pane->Toolbar();
  EXPECT_EQ(toolbar.GetPopupSelectedIndex(CTopographyProfileView::kCmdLineWidth), 3) << "the default item";
  // The colour is a COLORREF, which has red in its lowest byte, so 255 is pure red.
  EXPECT_EQ(toolbar.GetPopupSelectedValue(CTopographyProfileView::kCmdColour), 255) << "red by default";
  CVectorOverlay* overlay = pane->GetRecordingOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(toolbar.SelectPopupItemByIndex(CTopographyProfileView::kCmdLineWidth, 0));
  ::SendMessage(pane->m_hWnd, WM_COMMAND, CTopographyProfileView::kCmdLineWidth, 0);
  EXPECT_EQ(overlay->GetLineWidth(), 1) << "item 0 is width 1";
  // The setting keeps the index of the item, 0, and not the width 1 that the overlay received.
  // Code that reads it has to add one.
  EXPECT_EQ(GetProfileLong("TopographyFlags", "ProfileMeasureLineWidth", -1, -1, 5), 0);
  ASSERT_TRUE(toolbar.SelectPopupItemByValue(CTopographyProfileView::kCmdColour, 0x00C000));
  ::SendMessage(pane->m_hWnd, WM_COMMAND, CTopographyProfileView::kCmdColour, 0);
  EXPECT_EQ(overlay->GetColor(), 0x00C000);
  // The colour is stored as its value and not as an index, unlike the width, so it does not depend
  // on the order of the colours in the popup.
  EXPECT_EQ(GetProfileLong("TopographyFlags", "ProfileMeasureColor", -1, -1, 0xFFFFFF), 0x00C000);
  // A new toolbar takes both from the settings.
  ASSERT_TRUE(pane->FillMeasureToolbar());
  // Filling the toolbar creates its popups anew, so item 0 and the chosen green can only come from
  // the settings. Without them the defaults, item 3 and red, would be back.
  EXPECT_EQ(toolbar.GetPopupSelectedIndex(CTopographyProfileView::kCmdLineWidth), 0);
  EXPECT_EQ(toolbar.GetPopupSelectedValue(CTopographyProfileView::kCmdColour), 0x00C000);
}
