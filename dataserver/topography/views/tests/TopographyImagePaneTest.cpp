// The topography image pane's legend and parameter table right of its
// image, drawn into a bitmap of the pane, and the parameter clipboard text.
#include "dataserver/topography/views/tests/TopographyViewTest.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "platform/win/VirtualKeys.h"
#include "dataserver/topography/views/TopographyParameterTable.h"

namespace TopographyImagePaneTests {
namespace {

// Drives the topography view's image pane through bar controls, window messages and direct calls,
// then checks the rectangles it reports and the pixels it paints. A test opens the view with
// OpenAndRun, sets switches on the bar, drops the pane's kept parameter table and calls Show2d.
// Draw then paints the pane into a bitmap in which the pane's own rectangles can be used as pixel
// positions. View, bar and pane share state, so cases inside one test can build on what the case
// before left behind.
class TopographyImagePaneTest : public TopographyViewTest {
 protected:
  // The command carries nothing but the button's id, so the chosen item has to be selected on the
  // bar before the command is sent. With the order turned round the view would run the command
  // against the item selected earlier.
  void Show2d(int item) {
    CTopographyDialogBar* bar = view_->Bar();
    bar->m_display.PressButton(kCmdTopo2d, TRUE);
    bar->m_display.SelectPopupItemById(kCmdTopo2d, item);
    bar->UpdateControls();
    Command(kCmdTopo2d);
  }
  // Calls OnDraw directly, so neither a visible window nor a pending update region is needed. For
  // a client area of 500 x 300 the bitmap is 1300 x 600. The caller owns the returned surface.
  std::unique_ptr<Surface> Draw(CTopographyIsoLinesView* pane) {
    RECT client{};
    ::GetClientRect(pane->m_hWnd, &client);
    // Room for the legend and the table beside an image that fills the pane.
    auto picture = std::make_unique<Surface>(client.right + 800, std::max<LONG>(client.bottom, 600));
    CDC dc(picture->dc());
    pane->OnDraw(&dc);
    return picture;
  }
};

// The two switches are crossed: the height item alone decides about the legend, the roughness
// button alone about the table. Each of the four combinations is checked, so a part that depended
// on the other switch would show.
TEST_F(TopographyImagePaneTest, TheHeightDisplaysShowTheLegendAndTheSwitchesTheTableRightOfTheImage) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  struct Case {
    int item;
    bool roughness, legend, table;
  } cases[] = {{kCmdTopo2dIntensity, false, false, false},
               {kCmdTopo2dHeight, false, true, false},
               {kCmdTopo2dHeight, true, true, true},
               {kCmdTopo2dIntensity, true, false, true}};
  for (const Case& c : cases) {
    // Packs both parameters into one number for the failure text: the last digit is the roughness
    // switch, the digits before it are the item.
    SCOPED_TRACE(c.item * 10 + c.roughness);
    view_->Bar()->m_measure.PressButton(kCmdTopoRoughness, c.roughness);
    // No command is sent here for the pressed button, so the table kept from the case before is
    // dropped by hand. The next use then builds it from the new switch.
    pane->DiscardParameterTable();
    Show2d(c.item);
    const std::unique_ptr<Surface> picture = Draw(pane);
    const RECT image = pane->GetImageRect(), legend = pane->GetLegendRect(), table = pane->GetTableRect();
    // A hidden part is recognised by a rectangle without width, so the two comparisons cover both
    // presence and absence.
    EXPECT_EQ(legend.right > legend.left, c.legend);
    EXPECT_EQ(table.right > table.left, c.table);
    if (c.legend) {
      EXPECT_EQ(legend.left, image.right);
      // Not an equality, because a legend with many rows can be higher than a small image.
      EXPECT_GE(legend.bottom - legend.top, image.bottom - image.top) << "at least as high as the image";
      // The top box holds the highest colour of the height palette (red), the bottom one the lowest (blue).
      LegendSource source;
      COLORREF palette[256];
      ASSERT_TRUE(pane->GetLegendSource(&source, palette));
      RECT size{};
      // Measured apart from the painting, so the row positions below come from the legend's own
      // size and not from the rectangle the pane may have stretched to the image's height.
      ASSERT_TRUE(MeasureLegend(source, -1, &size));
      LegendSteps steps;
      ASSERT_TRUE(ChooseLegendStep(LegendRange(source), &steps));
      // Whole-number row height. With a measured height of 165 and 11 rows it is 15, so the top
      // row is sampled 7 pixels down and the bottom row at 10 * 15 + 7 = 157.
      const int row = size.bottom / steps.count;
      // These two checks stop the test before the pixel reads below could leave the bitmap.
      ASSERT_LT(legend.left + 17, picture->cx_);
      ASSERT_LT(legend.top + steps.count * row, picture->cy_);
      const DWORD top = picture->Pixel(legend.left + 17, legend.top + row / 2);
      const DWORD bottom = picture->Pixel(legend.left + 17, legend.top + (steps.count - 1) * row + row / 2);
      // Surface pixels hold red in bits 16 to 23 and blue in the low byte, the reverse of a
      // COLORREF. A pure red 0xFF0000 gives 255 here, a pure blue 0x0000FF gives 255 in the check
      // below.
      EXPECT_GT(static_cast<int>(top >> 16), 200) << std::hex << top;
      EXPECT_GT(static_cast<int>(bottom & 0xFF), 200) << std::hex << bottom;
    }
    if (c.table) {
      // The parts abut without a gap, so the table starts at the legend's right edge or, with no
      // legend, directly at the image's.
      EXPECT_EQ(table.left, c.legend ? legend.right : image.right);
      int ink = 0;
      // Both loops end at the bitmap's edge as well as the table's, since a table may reach beyond
      // the bitmap. Only pixels of exact black count as text.
      for (int y = table.top; y < std::min<LONG>(table.bottom, picture->cy_); ++y)
        for (int x = table.left; x < std::min<LONG>(table.right, picture->cx_); ++x) ink += picture->Pixel(x, y) == 0;
      EXPECT_GT(ink, 100) << "the parameters' texts";
    }
  }
}

// Rebuilds the table through BuildParameterTable and compares it row by row with the clipboard
// text, so both must come from the same switches. Column 0 is the one left out; the first
// clipboard field is column 1.
TEST_F(TopographyImagePaneTest, TheParametersGoToTheClipboardWithoutTheirFirstColumn) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  view_->Bar()->m_measure.PressButton(kCmdTopoRoughness, TRUE);
  // Turns on further rows beside the roughness ones, so the copy is checked on a table of several
  // lines.
  view_->Bar()->m_showValidRatio = TRUE;
  CTextTable table;
  ASSERT_TRUE(pane->BuildParameterTable(table));
  ASSERT_GT(table.GetLineCount(), 3);
  ASSERT_TRUE(pane->CopyParametersToClipboard());
  const std::string text = ClipboardText();
  ASSERT_FALSE(text.empty());
  // One line per row: fields 1 to 4, three tabs, CR LF.
  size_t start = 0;
  int lines = 0;
  // Each round takes the text up to the next CR LF and moves past it. For "a\tb\tc\td\r\n" the end
  // is 7, the next start is 9 and one line is counted; 9 is also the text's size, which is what
  // the last check asks for.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2, ++lines) {
    const std::string line = text.substr(start, end - start);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    // A field without text can come back as null, and a std::string must not be built from a null
    // pointer, so it is taken as an empty field.
    const std::string first = table.GetAt(lines, 1) ? table.GetAt(lines, 1) : "";
    EXPECT_EQ(line.substr(0, line.find('\t')), first);
  }
  EXPECT_EQ(lines, table.GetLineCount());
  // Text after the last CR LF is never visited by the loop; it would leave the start position
  // short of the size and be caught here.
  EXPECT_EQ(start, text.size()) << "nothing after the last CR LF";
}

}  // namespace
}  // namespace TopographyImagePaneTests

namespace TopographyImagePaneTests {
namespace {

// Scripts the answer to the popup menu and checks both the menu's contents and the effect of the
// choice. The cases depend on their order. The first turns the table on, so the second and third
// menus offer the copy entry; the third turns the table off, so the fourth lacks it again.
TEST_F(TopographyImagePaneTest, TheRightButtonMenuCopiesTogglesTheTableSwitchesAndAsksTheViewForParameterFiles) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  CTopographyDialogBar* bar = view_->Bar();
  // The entries common to all four menus, as the UI recorder lists them: text, equals sign,
  // command id, with a bar between entries and a lone dash for the separator.
  const std::string tail =
      "Show processing parameters=1720|Ratio of Valid Data Points=4422|-|Load Calculation Parameters=4420|"
      "Save Calculation Parameters=4421";
  struct Case {
    UINT choice;
    std::string listing;
  } cases[] = {{CTopographyIsoLinesView::kCmdShowProcessing, tail},
               {CTopographyIsoLinesView::kCmdCopyParameters, "Copy parameters to clipboard=1552|" + tail},
               {CTopographyIsoLinesView::kCmdShowProcessing, "Copy parameters to clipboard=1552|" + tail},
               {CTopographyView::kCmdSaveParameters, tail}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // Remembered before the click, because the check afterwards is that the switch was inverted,
    // whatever it was before.
    const BOOL processing = bar->m_showProcessing;
    std::vector<yrel::platform::UiCall> asked;
    // Records every UI call and answers a menu with this case's command, anything else with 0. The
    // responder refers to the local list and the case, so it must not outlive this round of the
    // loop.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      asked.push_back(call);
      yrel::platform::UiAnswer answer;
      answer.result = call.kind == yrel::platform::UiKind::Menu ? static_cast<int>(c.choice) : 0;
      return answer;
    });
    ::SendMessage(pane->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    // Handles what the click and the menu choice left in the message queue, so that the effects
    // are complete before the responder is removed.
    Pump();
    // Removed ahead of the assertions: a failing ASSERT leaves the test at once, and a responder
    // still in place would then refer to variables that are gone.
    yrel::platform::ClearUiScript();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].kind, yrel::platform::UiKind::Menu);
    EXPECT_EQ(asked[0].text, c.listing);
    if (c.choice == CTopographyIsoLinesView::kCmdShowProcessing) {
      EXPECT_EQ(bar->m_showProcessing, !processing);
      // The processing rows are the only ones switched on in this test, so the table's visibility
      // has to follow that one switch.
      EXPECT_EQ(pane->IsParameterTableShown(), bar->m_showProcessing);
    } else if (c.choice == CTopographyIsoLinesView::kCmdCopyParameters) {
      CTextTable table;
      ASSERT_TRUE(pane->BuildParameterTable(table));
      EXPECT_EQ(ClipboardText(), ParameterTableText(table));
    } else {
      // Exactly two calls: the menu itself, then the file dialog that the view opens for the
      // command.
      ASSERT_EQ(asked.size(), 2u) << "the view asked for a file";
      EXPECT_EQ(asked[1].kind, yrel::platform::UiKind::SaveFile);
    }
  }
}

}  // namespace
}  // namespace TopographyImagePaneTests

namespace TopographyImagePaneTests {
namespace {

// Checks that fitting reserves the side width before it scales the image. Were the image fitted to
// the whole pane first, the legend and the table would lie beyond the right edge.
TEST_F(TopographyImagePaneTest, FittedToTheWindowTheImageLeavesRoomForTheLegendAndTheTable) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  view_->Bar()->m_measure.PressButton(kCmdTopoRoughness, TRUE);
  pane->DiscardParameterTable();
  Show2d(kCmdTopo2dHeight);
  pane->SetFitToWindow(TRUE);
  // Lays the image out here and now, without waiting for a paint, so that the image rectangle and
  // the side width read below belong to the fitted state.
  ASSERT_TRUE(static_cast<CRecordingView*>(pane)->CalcImageLayout(TRUE, nullptr));
  RECT client{};
  pane->GetImageArea(&client);
  const int side = pane->GetSideWidth();
  ASSERT_GT(side, 0);
  const RECT image = pane->GetImageRect();
  // One pixel is allowed for rounding. In a pane 1000 wide with a side width of 300 the image may
  // end at 701 at the latest.
  EXPECT_LE(image.right + side, client.right + 1);
  EXPECT_GT(image.right, image.left);
  const std::unique_ptr<Surface> picture = Draw(pane);
  EXPECT_LE(pane->GetTableRect().right, client.right + 1) << "legend and table inside the pane";
  // Fitted: it meets the area's height or the room's width.
  EXPECT_TRUE(image.bottom - image.top >= client.bottom - client.top - 1 || image.right + side >= client.right - 1)
      << image.right << " + " << side << " of " << client.right;
}

// The zoom bar's "Fit image to window size" fits the image pane of the
// topography view, and released it leaves the pane at the bar's zoom step.
TEST_F(TopographyImagePaneTest, TheZoomBarsFitButtonFitsTheImagePane) {
  // Goes through the bar as a user would: the button state is set on the zoom bar, and the command
  // makes the pane take it over. Fitting, releasing and fitting again shows that the pane follows
  // in both directions.
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  Show2d(kCmdTopo2dHeight);
  // The bar manager hands out bars by id under a common type. The cast gives null if the id
  // belongs to another kind of bar, which the next check reports.
  auto* zoom = dynamic_cast<CZoomDialogBar*>(view_->GetBars()->GetBar(kBarZoom));
  ASSERT_NE(zoom, nullptr);
  for (BOOL fit : {TRUE, FALSE, TRUE}) {
    SCOPED_TRACE(fit);
    zoom->SetFitToWindow(fit);
    Command(kCmdZoomAuto);
    EXPECT_EQ(pane->IsFitToWindow(), fit);
    // The layout is renewed before its rectangle is read; otherwise the rectangle could still be
    // the one of the round before.
    ASSERT_TRUE(static_cast<CRecordingView*>(pane)->CalcImageLayout(TRUE, nullptr));
    RECT area{};
    pane->GetImageArea(&area);
    const RECT image = pane->GetImageRect();
    if (fit) {
      // Fitted: it meets the area's height or width.
      EXPECT_TRUE(image.bottom - image.top >= area.bottom - area.top - 1 ||
                  image.right - image.left >= area.right - area.left - 1)
          << image.right - image.left << " x " << image.bottom - image.top;
    } else {
      // At the bar's zoom step: whole samples, not stretched to the area.
      EXPECT_EQ((image.right - image.left) % kSamples, 0) << image.right - image.left;
      // Equal aspect without a division: at a zoom of 2 the width is 2 * kSamples and the height 2
      // * kLines, and both products are 2 * kSamples * kLines. An image stretched in one direction
      // would break the equality.
      EXPECT_EQ((image.right - image.left) * kLines, (image.bottom - image.top) * kSamples);
    }
  }
}

// A new brightness (posted by the display-settings windows) repaints the
// image pane and has the analysis panes built again under it.
TEST_F(TopographyImagePaneTest, ANewBrightnessRepaintsTheImagePaneAndRebuildsTheAnalysisPanes) {
  // Brings both panes into a settled state first, a built diagram and no pending paint, so that
  // the changes seen after the message can come from nothing else.
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  CTopographyGradientHistoView* gradient = view_->GetGradientHistoPane();
  ASSERT_TRUE(pane && pane->m_hWnd && gradient);
  Show2d(kCmdTopo2dHeight);
  // Builds the diagram at once. Without it the pointer might be null from the start and the last
  // check would prove nothing.
  gradient->Refresh();
  ASSERT_NE(gradient->GetDiagram(), nullptr);
  ::UpdateWindow(pane->m_hWnd);
  RECT dirty{};
  // GetUpdateRect returns zero when nothing waits to be painted. This confirms that the paint
  // forced just before has emptied the update region.
  ASSERT_FALSE(::GetUpdateRect(pane->m_hWnd, &dirty, FALSE));
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingView::kRefreshAfterBrightness, 0);
  // SendMessage returns after the handler has run, so the region can be read directly. Pumping
  // messages in between would let the pane paint and empty the region again.
  EXPECT_TRUE(::GetUpdateRect(pane->m_hWnd, &dirty, FALSE)) << "the image pane is painted again";
  EXPECT_EQ(gradient->GetDiagram(), nullptr) << "rebuilt at its next paint";
}

// "Fill Level" set on the bar is the cut height of the volume rows: the
// image pane's table shows them for the new level at once.
TEST_F(TopographyImagePaneTest, TheFillLevelSetOnTheBarRenewsTheImagePanesVolumeRows) {
  // Compares three pictures of the pane: before the change, after it, and after the table has been
  // built anew. The second must equal the third, which shows that the change itself renewed the
  // table.
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  CTopographyDialogBar* bar = view_->Bar();
  bar->m_measure.PressButton(kCmdTopoVolume, TRUE);
  pane->DiscardParameterTable();
  Show2d(kCmdTopo2dHeight);
  // Flattens a surface row by row into one list, so two whole pictures can be compared with a
  // single operator. Pictures of different size give lists of different length and count as
  // different.
  auto pixels = [](const Surface& s) {
    std::vector<DWORD> all;
    for (int y = 0; y < s.cy_; ++y)
      for (int x = 0; x < s.cx_; ++x) all.push_back(s.Pixel(x, y));
    return all;
  };
  // The temporary surface lives until the end of this statement, long enough for the lambda to
  // copy its pixels.
  const std::vector<DWORD> before = pixels(*Draw(pane));
  // The level is set where the bar offers it: with the surface shown.
  bar->m_display.PressButton(kCmdTopo3d, TRUE);
  bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
  bar->UpdateControls();
  Command(kCmdTopo3d);
  CSliderCtrl& slider = bar->m_rows[1].sliderControl;
  slider.SetPos(200);
  // Setting a trackbar's position from code sends no notification, so the scroll message that a
  // finished drag would produce is sent to the bar by hand.
  bar->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 200), reinterpret_cast<LPARAM>(slider.m_hWnd));
  Pump();
  // The slider counts in 256ths: position 200 is a level of 0.78125.
  ASSERT_DOUBLE_EQ(bar->GetFillFraction(), 200 / 256.0);
  Show2d(kCmdTopo2dHeight);
  // Taken before the table is discarded. The other way round, an outdated table would be thrown
  // away unseen and the comparison would always hold.
  const std::vector<DWORD> shown = pixels(*Draw(pane));
  pane->DiscardParameterTable();
  const std::vector<DWORD> fresh = pixels(*Draw(pane));
  // Guards the next check: if the level had no effect on the picture, an outdated table would
  // equal the fresh one too.
  EXPECT_TRUE(fresh != before) << "the cut height moved";
  EXPECT_TRUE(shown == fresh) << "the table shown is the one of the new level";
}

// Covers the unfitted layout, where the canvas grows by the side width and the image keeps its
// zoomed size. It is the counterpart of the fitted case, in which the image gives way to the
// legend and the table.
TEST_F(TopographyImagePaneTest, UnfittedTheLegendAndTheTableWidenTheCanvasBesideTheUnstretchedImage) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  view_->Bar()->m_measure.PressButton(kCmdTopoRoughness, TRUE);
  pane->DiscardParameterTable();
  Show2d(kCmdTopo2dHeight);
  pane->SetFitToWindow(FALSE);  // lays the canvas out again
  SIZE image{}, content{};
  // Two different sizes are read: the image extent is the zoomed image by itself, the content
  // extent the whole canvas with legend and table. An image 128 wide beside 300 pixels of side
  // width needs a canvas of 428.
  ASSERT_TRUE(static_cast<const CRecordingView*>(pane)->GetImageExtent(&image));
  ASSERT_TRUE(pane->GetContentExtent(&content));
  const int side = pane->GetSideWidth();
  ASSERT_GT(side, 0);
  EXPECT_EQ(content.cx, image.cx + side);
  EXPECT_GE(content.cy, image.cy);
  EXPECT_EQ(pane->GetVirtualSize().cx, content.cx) << "the zoom view scrolls the whole canvas";
  const RECT placed = pane->GetImageRect();
  EXPECT_EQ(placed.right - placed.left, image.cx) << "the image keeps its zoomed size";
  EXPECT_EQ(placed.bottom - placed.top, image.cy);
  const std::unique_ptr<Surface> picture = Draw(pane);
  const RECT legend = pane->GetLegendRect(), table = pane->GetTableRect();
  EXPECT_EQ(legend.left, placed.right);
  EXPECT_EQ(table.left, legend.right);
  // Closes the chain from left to right: image, legend and table together end exactly where the
  // canvas does, leaving neither a gap nor an overlap.
  EXPECT_EQ(table.right, placed.left + content.cx);
  EXPECT_EQ(legend.bottom - legend.top, content.cy) << "all three share the largest height";
  EXPECT_EQ(table.bottom - table.top, content.cy);
  // Fitted again, the canvas is the image alone.
  pane->SetFitToWindow(TRUE);
  ASSERT_TRUE(pane->GetContentExtent(&content));
  // Compared with the extent read while unfitted, so fitting must take the side width off the
  // content and leave the image's zoomed extent as it was.
  EXPECT_EQ(content.cx, image.cx);
}

// Collects the print items by index until the pane refuses one, then checks their kinds, scales
// and positions on the page, and finally draws the legend and the table to see that they have
// content.
TEST_F(TopographyImagePaneTest, ThePrintItemsAreTheImageThenTheShownLegendAndTableSideBySideOnThePage) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  struct Case {
    int item;
    bool roughness;
    std::vector<int> kinds;  // 0 image, 1 legend, 2 table
  } cases[] = {{kCmdTopo2dIntensity, false, {0}},
               {kCmdTopo2dHeight, false, {0, 1}},
               {kCmdTopo2dHeight, true, {0, 1, 2}},
               {kCmdTopo2dIntensity, true, {0, 2}}};
  // A page of 2000 x 1500 whose origin is not 0,0, so an item placed without the page's offset
  // lands visibly wrong.
  const RECT page{100, 50, 2100, 1550};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item * 10 + c.roughness);
    view_->Bar()->m_measure.PressButton(kCmdTopoRoughness, c.roughness);
    pane->DiscardParameterTable();
    Show2d(c.item);
    SIZE image{};
    ASSERT_TRUE(pane->GetImageSize(&image));
    const int contentWidth = image.cx + pane->GetSideWidth();
    std::vector<RECT> rects;
    std::vector<double> scales;
    for (int i = 0;; ++i) {
      RECT rect{};
      double sx = 0, sy = 0;
      int keep = -1, scaled = -1;
      if (!pane->CalcPrintLayout(i, &page, &rect, &sx, &sy, &keep, &scaled)) break;
      // The loop has no limit of its own; this stops it if the pane never refuses an index.
      ASSERT_LT(i, 3);
      EXPECT_EQ(pane->GetPrintItemKind(i), c.kinds[i]);
      EXPECT_EQ(sx, sy);
      EXPECT_EQ(scaled, 1) << "every item scalable";
      // The keep flag is 0 for the image and 1 for the legend and the table.
      EXPECT_EQ(keep, i == 0 ? 0 : 1);
      rects.push_back(rect);
      scales.push_back(sx);
    }
    // Must hold before the list is indexed below, as an empty list has no first rectangle.
    ASSERT_EQ(rects.size(), c.kinds.size());
    // The image at the page-to-content scale, the content centred in the page.
    EXPECT_EQ(rects[0].right - rects[0].left, image.cx);
    const double contentOnPage = contentWidth * scales[0];
    EXPECT_LE(contentOnPage, page.right - page.left + 1);
    EXPECT_LE(image.cy * scales[0], page.bottom - page.top + 1);
    // The space left beside the content is shared equally. Content 1500 wide on a page 2000 wide
    // starts 250 from the page's left edge. The tolerance covers rounding to whole pixels.
    EXPECT_NEAR(rects[0].left - page.left, (page.right - page.left - contentOnPage) / 2, 1.5);
    // Carries the right edge of the item before along the page. A rectangle's size is in unscaled
    // units, so its width has to be multiplied by the item's scale to give its width on the page.
    int right = rects[0].left + static_cast<int>(image.cx * scales[0]);
    for (size_t i = 1; i < rects.size(); ++i) {
      // The tenth makes up for rectangles ten times the parts' screen size. With content 500 wide
      // on a page 2000 wide the scale is 2000 / 500 * 0.1 = 0.4, and a legend 80 wide, held as
      // 800, takes 320 pixels, four times its screen width.
      EXPECT_NEAR(scales[i], (page.right - page.left) / static_cast<double>(contentWidth) * 0.1, 1e-9);
      EXPECT_NEAR(rects[i].left, right, 1.5) << "right of the item before";
      right = rects[i].left + static_cast<int>((rects[i].right - rects[i].left) * scales[i]);
    }
    EXPECT_NEAR(right, rects[0].left + contentOnPage, 2.5) << "the last item ends the content";
    // Without a device context the item is refused with a return value of false.
    EXPECT_FALSE(pane->DrawToMetafile(nullptr, 0, &page, 1, 1));
    // The legend and the table draw at eight times their scale.
    for (size_t i = 1; i < rects.size(); ++i) {
      Surface picture(1200, 1200);
      ::PatBlt(picture.dc(), 0, 0, 1200, 1200, WHITENESS);
      CDC dc(picture.dc());
      const RECT target{0, 0, 1200, 1200};
      ASSERT_TRUE(pane->DrawToMetafile(&dc, static_cast<int>(i), &target, scales[i], scales[i]));
      int red = 0, blue = 0, ink = 0, lowest = 1200;
      for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1200; ++x) {
          const DWORD p = picture.Pixel(x, y);
          // The second condition keeps white out of the count: white has a red byte of 255 but
          // also a blue one of 255. The blue count below works the same way.
          red += (p >> 16) > 200 && (p & 0xFF) < 80;
          blue += (p & 0xFF) > 200 && (p >> 16) < 80;
          // Keeps the smallest distance of black text from the bitmap's bottom. If the lowest
          // black pixel is in row 900 the value is 300, and 1200 - 300 below gives the row back.
          // Without any text it stays 1200 and the row comes out as 0.
          if (p == 0) ++ink, lowest = std::min(lowest, 1200 - y);
        }
      if (c.kinds[i] == 1) {
        EXPECT_GT(red, 100) << "the highest row's box";
        EXPECT_GT(blue, 100) << "the lowest row's box";
      } else {
        EXPECT_GT(ink, 100) << "the parameters' texts";
      }
      RECT screen{};
      if (c.kinds[i] == 2) {
        CTextTable table;
        ASSERT_TRUE(pane->BuildParameterTable(table));
        // Called without a device context, for the table's screen size alone, which the printed
        // height is compared with.
        ASSERT_TRUE(DrawParameterTable(table, pane->m_hWnd, nullptr, &screen, TRUE, -1, 0xFFFFFF));
        EXPECT_GT(1200 - lowest, screen.bottom * 1.5) << "printed larger than on screen";
      }
    }
  }
}

// Clicks through the pane's real mouse handlers and reads the resulting overlay elements back.
// Element 0 is the pattern; each Ctrl click must append one line with the same direction and
// length through the clicked point.
TEST_F(TopographyImagePaneTest, CtrlClicksWithTheLineToolAddParallelLinesThroughThePointInTurningColours) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  Show2d(kCmdTopo2dIntensity);
  CVectorOverlay* overlay = nullptr;
  ASSERT_TRUE(view_->GetStack()->GetOverlay(1, &overlay) && overlay);
  // Removes the first element until none is left, and also ends when a removal fails, so it cannot
  // run for ever.
  while (overlay->GetElementCount() > 0 && overlay->RemoveElement(0)) {
  }
  TopographyProfileLine first{};
  EXPECT_FALSE(pane->AddParallelLine(POINT{10, 10})) << "no first line";
  // Slanted, 36 along x and 20 along y, so that exchanged axes or a line drawn merely horizontal
  // would not pass.
  const OverlayPoint slanted[2] = {{4, 10}, {40, 30}};
  ASSERT_TRUE(overlay->AddElement(kOverlayLine, 2, slanted));
  ASSERT_TRUE(pane->GetOverlayLine(0, &first));
  const RECT image = pane->GetImageRect();
  // Turns fractions of the image rectangle into a client point, which keeps the clicks inside the
  // image at whatever zoom the pane has.
  auto at = [&](double u, double v) {
    return POINT{static_cast<LONG>(image.left + u * (image.right - image.left)),
                 static_cast<LONG>(image.top + v * (image.bottom - image.top))};
  };
  // Without the line tool, or without Ctrl in "Move line" mode off the
  // line, a click adds nothing.
  pane->GetViewManager()->SetMouseMode(0);
  const POINT off = at(0.3, 0.2);
  ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(off.x, off.y));
  view_->Bar()->m_profile.PressButton(kCmdTopoMoveLine, TRUE);
  pane->GetViewManager()->SetMouseMode(CTopographyIsoLinesView::kLineToolMode);
  ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(off.x, off.y));
  ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(off.x, off.y));
  TopographyProfileLine line{};
  // Element 1 would be the first added line, so its absence shows that neither of the clicks above
  // created one.
  EXPECT_FALSE(pane->GetOverlayLine(1, &line));
  // COLORREF values, with red in the low byte: 0x0000FF is red, 0xFF0000 blue. Entry n - 1 belongs
  // to the nth added line.
  const COLORREF colours[] = {0x007F00, 0xFF0000, 0x007F7F, 0x7F7F00, 0x7F007F, 0x0000FF};
  const double length = std::hypot(first.endX - first.startX, first.endY - first.startY);
  // The direction below is divided by this length, so a line shrunk to a point has to stop the
  // test here.
  ASSERT_GT(length, 1);
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    // Spreads the clicks over the image: n = 1 gives 0.22, 0.15, n = 2 gives 0.34, 0.7 and n = 6
    // gives 0.82, 0.3. Odd and even clicks change height by different rules, so the lines do not
    // coincide.
    const POINT click = at(0.1 + 0.12 * n, n % 2 ? 0.15 * n : 0.9 - 0.1 * n);
    int x = 0, y = 0;
    // The click is converted to the image point it hits, because the overlay line is checked in
    // image coordinates and not in client pixels.
    ASSERT_TRUE(pane->HitTestInside(click, &x, &y));
    ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(click.x, click.y));
    ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(click.x, click.y));
    ASSERT_TRUE(pane->GetOverlayLine(n, &line));
    // Parallel, as long, and through the clicked image point.
    const double ux = (first.endX - first.startX) / length, uy = (first.endY - first.startY) / length;
    EXPECT_NEAR(line.endX - line.startX, first.endX - first.startX, 1e-6);
    EXPECT_NEAR(line.endY - line.startY, first.endY - first.startY, 1e-6);
    // The cross product of the offset from the line's start with the line's unit direction is the
    // point's distance from the line. For the direction 0.8, 0.6 and an offset of 8, 6 it is 8 *
    // 0.6 - 6 * 0.8 = 0, a point on the line.
    EXPECT_NEAR((x - line.startX) * uy - (y - line.startY) * ux, 0, 1e-6);
    EXPECT_EQ(overlay->GetElementColor(overlay->GetElementCount() - 1), colours[n - 1]);
    // The overlay's drawing colour must be red again after each added line; otherwise the next
    // line drawn by hand would take over the colour of the last parallel one.
    EXPECT_EQ(static_cast<COLORREF>(overlay->GetColor()), 0x0000FFu) << "drawing in red again";
  }
  EXPECT_EQ(CTopographyIsoLinesView::ParallelLineColour(12), 0x0000FFu);
  EXPECT_EQ(CTopographyIsoLinesView::ParallelLineColour(7), 0x007F00u);
  // Pairs with the GetOverlay call above, and comes after the last access to the overlay.
  overlay->DropUse();
  pane->GetViewManager()->SetMouseMode(0);
}

}  // namespace
}  // namespace TopographyImagePaneTests

namespace TopographyImagePaneTests {
namespace {

// Sets a tilt on the bar, enters the mode by its command and then scrolls both bars by messages.
// Bar position, stored slope, tip text and tip window must agree after every step.
TEST_F(TopographyImagePaneTest, TheTiltBarsShowInManualTiltModeAndScrollThePitchAndYaw) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  CTopographyDialogBar* bar = view_->Bar();
  const double kDegree = 3.14159265358979323846 / 180;
  Show2d(kCmdTopo2dIntensity);
  ASSERT_TRUE(::IsWindowVisible(pane->m_hWnd));
  bar->m_tiltActive = TRUE;
  // The bar stores tilts as slopes, not angles. A slope of tan 5 degrees puts the pitch bar at 800
  // + 50 = 850, and a slope of 0 leaves the yaw bar in its middle at 800.
  bar->m_tiltX = std::tan(5 * kDegree);
  bar->m_tiltY = 0;
  Command(kCmdTopoManualTilt);
  CScrollBar* pitch = pane->GetTiltBar(CTopographyIsoLinesView::kPitchBar);
  CScrollBar* yaw = pane->GetTiltBar(CTopographyIsoLinesView::kYawBar);
  ASSERT_NE(pitch, nullptr);
  ASSERT_NE(yaw, nullptr);
  EXPECT_TRUE(::IsWindowVisible(pitch->m_hWnd));
  EXPECT_TRUE(::IsWindowVisible(yaw->m_hWnd));
  EXPECT_EQ(pitch->GetScrollPos(), 850);
  EXPECT_EQ(yaw->GetScrollPos(), 800);
  // The yaw bar along the right edge, the pitch bar along the bottom left of it.
  RECT client{}, yawRect{}, pitchRect{};
  ::GetClientRect(pane->m_hWnd, &client);
  ::GetWindowRect(yaw->m_hWnd, &yawRect);
  ::GetWindowRect(pitch->m_hWnd, &pitchRect);
  ::MapWindowPoints(nullptr, pane->m_hWnd, reinterpret_cast<POINT*>(&yawRect), 2);
  ::MapWindowPoints(nullptr, pane->m_hWnd, reinterpret_cast<POINT*>(&pitchRect), 2);
  EXPECT_EQ(yawRect.right, client.right);
  EXPECT_EQ(pitchRect.bottom, client.bottom);
  EXPECT_EQ(pitchRect.right, yawRect.left);
  EXPECT_EQ(yawRect.bottom, pitchRect.top);
  // The cases run in order, each from the position the one before left. Pitch goes from 850 by a
  // line to 860, by a page to 760, by the thumb to 0, and stays there on a further line up. Yaw
  // starts at 800; the thumb value 5000 is cut to 1600, a page down changes nothing, and a line up
  // gives 1590.
  struct Case {
    HWND bar;
    UINT code;
    int thumb, position;
    const char* tip;
  } cases[] = {{pitch->m_hWnd, SB_LINEDOWN, 0, 860, "  6.0  "},   {pitch->m_hWnd, SB_PAGEUP, 0, 760, "  -4.0  "},
               {pitch->m_hWnd, SB_THUMBTRACK, 0, 0, "  -80.0  "}, {pitch->m_hWnd, SB_LINEUP, 0, 0, "  -80.0  "},
               {yaw->m_hWnd, SB_THUMBTRACK, 5000, 1600, "  80.0  "}, {yaw->m_hWnd, SB_PAGEDOWN, 0, 1600, "  80.0  "},
               {yaw->m_hWnd, SB_LINEUP, 0, 1590, "  79.0  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const bool isPitch = c.bar == pitch->m_hWnd;
    ::SendMessage(pane->m_hWnd, isPitch ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(c.code, c.thumb),
                  reinterpret_cast<LPARAM>(c.bar));
    CScrollBar* scrolled = isPitch ? pitch : yaw;
    EXPECT_EQ(scrolled->GetScrollPos(), c.position);
    EXPECT_EQ(pane->GetTiltTip(), c.tip);
    // Position back to slope: 860 is (860 - 800) * 0.1 = 6 degrees, stored as its tangent. The
    // scrolled bar selects which of the two slopes has to change.
    EXPECT_NEAR(isPitch ? bar->m_tiltX : bar->m_tiltY, std::tan((c.position - 800) * 0.1 * kDegree), 1e-12);
    // The tip is a window of its own: centred 40 pixels above the pitch bar,
    // ending 40 pixels right of the yaw bar at its middle.
    CAnnotationWindow* tip = pane->GetTiltTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(::IsWindowVisible(tip->m_hWnd));
    EXPECT_EQ(tip->GetText(), c.tip);
    RECT tipRect{}, barRect{};
    ::GetWindowRect(tip->m_hWnd, &tipRect);
    ::GetWindowRect(c.bar, &barRect);
    if (isPitch) {
      EXPECT_EQ(tipRect.bottom, barRect.top - 40);
      // Halves of odd widths may differ, so the middles may be one pixel apart.
      EXPECT_NEAR((tipRect.left + tipRect.right) / 2.0, (barRect.left + barRect.right) / 2.0, 1);
    } else {
      EXPECT_EQ(tipRect.right, barRect.right + 40);
      EXPECT_NEAR((tipRect.top + tipRect.bottom) / 2.0, (barRect.top + barRect.bottom) / 2.0, 1);
    }
  }
  // The handle is kept before scrolling ends. Afterwards the pane has no tip window to ask, and
  // the handle is the one means left to show that the window was destroyed and not just hidden.
  const HWND tipWindow = pane->GetTiltTipWindow()->m_hWnd;
  ::SendMessage(pane->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(yaw->m_hWnd));
  EXPECT_TRUE(pane->GetTiltTip().empty());
  EXPECT_EQ(pane->GetTiltTipWindow(), nullptr);
  EXPECT_FALSE(::IsWindow(tipWindow)) << "the tip window goes at the end of scrolling";
  bar->m_tiltActive = FALSE;
  Command(kCmdTopoManualTilt);
  EXPECT_FALSE(::IsWindowVisible(pitch->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(yaw->m_hWnd));
}

// Position is the slope's angle in tenths of a degree plus 800. Slope 1 is 45 degrees, 800 + 450 =
// 1250; slope 1e9 is almost 90 degrees, about 1700, and is cut to 1600.
TEST(TopographyTiltPositionTest, PositionsAreTenthsOfADegreeAroundEightHundredAndReadBackUnchanged) {
  EXPECT_EQ(CTopographyTiltBars::TiltPosition(0), 800);
  EXPECT_EQ(CTopographyTiltBars::TiltPosition(1), 1250);
  EXPECT_EQ(CTopographyTiltBars::TiltPosition(-1), 350);
  EXPECT_EQ(CTopographyTiltBars::TiltPosition(1e9), 1600) << "kept in the bar's range";
  // Runs over the whole range, since a slope converted back may come out a hair below a whole
  // position, such as 849.9999, and still has to give 850. Otherwise a bar would creep when its
  // own tilt is read back.
  for (int position = 0; position <= 1600; ++position)
    ASSERT_EQ(CTopographyTiltBars::TiltPosition(CTopographyTiltBars::TiltSlope(position)), position);
}

}  // namespace
}  // namespace TopographyImagePaneTests

namespace TopographyImagePaneTests {
namespace {

// A drag changes the slopes in proportion to the mouse movement and leaves the mode when the
// button goes up. Hiding the bars comes later, by a posted message, which is why the messages are
// pumped before the last check.
TEST_F(TopographyImagePaneTest, ADragInManualTiltModeTiltsByTheMovedPixelsAndEndsTheMode) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  Show2d(kCmdTopo2dIntensity);
  CTopographyDialogBar* bar = view_->Bar();
  bar->m_tiltX = bar->m_tiltY = 0;
  bar->SetTiltActive(TRUE);
  Command(kCmdTopoManualTilt);
  ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 40));
  // The mouse moved 20 right and 10 up, and each pixel counts 0.005: 20 * 0.005 = 0.1 for the
  // pitch and -10 * 0.005 = -0.05 for the yaw.
  EXPECT_NEAR(bar->m_tiltX, 0.1, 1e-12);
  EXPECT_NEAR(bar->m_tiltY, -0.05, 1e-12);
  // The scroll bar follows the drag: a slope of 0.1 is about 5.7 degrees, position 857.
  EXPECT_EQ(pane->GetTiltBar(CTopographyIsoLinesView::kPitchBar)->GetScrollPos(),
            CTopographyTiltBars::TiltPosition(0.1));
  ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(90, 90));
  EXPECT_NEAR(bar->m_tiltX, 0.1, 1e-12) << "without the button nothing tilts";
  ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(70, 40));
  EXPECT_FALSE(bar->IsTiltActive());
  Pump();  // the posted end of the drag hides the bars
  EXPECT_FALSE(::IsWindowVisible(pane->GetTiltBar(CTopographyIsoLinesView::kPitchBar)->m_hWnd));
}

// Works the plane through the three points out again from the height map and compares it with the
// tilt the pane stored. The second case has all points in one row, which defines no plane, so the
// stored tilt has to stay.
TEST_F(TopographyImagePaneTest, ThreePickedPointsGiveTheTiltPlaneAndCollinearOnesLeaveTheTilt) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  Show2d(kCmdTopo2dHeight);
  CTopographyDialogBar* bar = view_->Bar();
  CImageDataStore* map = view_->GetHeightMap();
  const RECT image = pane->GetImageRect();
  ASSERT_GT(image.right - image.left, 20);
  auto at = [&](double u, double v) {
    return POINT{static_cast<LONG>(image.left + u * (image.right - image.left)),
                 static_cast<LONG>(image.top + v * (image.bottom - image.top))};
  };
  struct Case {
    POINT points[3];
    bool plane;
  } cases[] = {{{at(0.02, 0.03), at(0.5, 0.5), at(0.3, 0.97)}, true},
               {{at(0.2, 0.5), at(0.4, 0.5), at(0.6, 0.5)}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    // Starting values other than zero show that the plane's tilt is combined with the present one
    // and does not replace it.
    bar->m_tiltX = 0.01, bar->m_tiltY = -0.02;
    bar->m_geometry.SelectPopupItemById(kCmdTopoFit, kCmdTopoThreePointTilt);
    Command(kCmdTopoThreePointTilt);
    // A count of 1 right after the command means that the pane waits for the first point; no point
    // has been picked yet. It is 0 again once the third point is in.
    ASSERT_EQ(pane->GetPickedCount(), 1);
    double x[3], y[3], z[3];
    for (int i = 0; i < 3; ++i) {
      int sx = 0, sy = 0, value = 0;
      ASSERT_TRUE(pane->HitTestInside(c.points[i], &sx, &sy));
      // Row before column in this call. The height is read ahead of the click, so the third
      // point's value is taken before that click completes the plane.
      ASSERT_TRUE(map->GetPixelValue(value, 0, 0, 0, sy, sx));
      x[i] = sx, y[i] = sy, z[i] = value;
      ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.points[i].x, c.points[i].y));
    }
    EXPECT_EQ(pane->GetPickedCount(), 0);
    EXPECT_FALSE(bar->IsThreePointTilt()) << "the fit selection is back to no fit";
    double dx, dy, dz;
    map->GetVoxelSize(dx, dy, dz);
    // Turns a stored value into a height: the full value 4095 stands for the whole intensity
    // factor.
    const double h = map->GetIntensityFactor(0) / 4095.0;
    // The cross product of the two edges from the first point, in voxel units of length. It is
    // zero exactly when the points lie on one line, and the divisions below need it to be
    // non-zero.
    const double d = ((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0])) * dx * dy;
    double pitch = 0, yaw = 0;
    if (c.plane) {
      ASSERT_GT(std::fabs(d), 1e-30);
      // Cramer's rule for the plane, with the sign turned: the pitch is minus the slope along x.
      // With unit voxels and h = 1, the points 0,0 and 10,0 and 0,10 at heights 0, 5 and 0 give d
      // = 100, a pitch of -50 / 100 = -0.5 and a yaw of 0, so the x tilt goes from 0.01 to 0.51.
      pitch = h * dy * ((z[2] - z[0]) * (y[1] - y[0]) - (z[1] - z[0]) * (y[2] - y[0])) / d;
      yaw = dx * ((x[2] - x[0]) * (z[1] - z[0]) - (x[1] - x[0]) * (z[2] - z[0])) * h / d;
      EXPECT_TRUE(pitch != 0 || yaw != 0) << z[0] << " " << z[1] << " " << z[2];
    } else {
      EXPECT_EQ(d, 0) << "collinear";
    }
    // For collinear points pitch and yaw are still 0 here, so the same two checks then ask for an
    // unchanged tilt.
    EXPECT_NEAR(bar->m_tiltX, 0.01 - pitch, 1e-12);
    EXPECT_NEAR(bar->m_tiltY, -0.02 - yaw, 1e-12);
  }
}

// While points are being picked the right button means cancel. Both halves matter: the picking has
// ended, and the menu that a right click normally opens has not appeared.
TEST_F(TopographyImagePaneTest, ARightClickWhilePickingOnlyEndsThePicking) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  Show2d(kCmdTopo2dHeight);
  view_->Bar()->m_geometry.SelectPopupItemById(kCmdTopoFit, kCmdTopoThreePointTilt);
  Command(kCmdTopoThreePointTilt);
  ASSERT_EQ(pane->GetPickedCount(), 1);
  // Empties the record of UI calls, so the check at the end sees nothing but what the right click
  // caused.
  yrel::platform::TakeUiCalls();
  ::SendMessage(pane->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
  EXPECT_EQ(pane->GetPickedCount(), 0);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "no menu";
}

}  // namespace
}  // namespace TopographyImagePaneTests

namespace TopographyImagePaneTests {
namespace {

// Replaces the overlay's contents by one horizontal line, so a distance along the line is simply a
// distance in x, and looks for the markers' colours where that puts them.
TEST_F(TopographyImagePaneTest, TheMarkersSitAtTheirDistancesAlongTheFirstProfileLine) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  Show2d(kCmdTopo2dIntensity);
  CVectorOverlay* overlay = nullptr;
  ASSERT_TRUE(view_->GetStack()->GetOverlay(1, &overlay));
  ASSERT_NE(overlay, nullptr);
  while (overlay->GetElementCount() > 0 && overlay->RemoveElement(0)) {
  }
  // 40 samples long, from x = 4 to x = 44 in row 10. Distances along it are counted from x = 4.
  const OverlayPoint line[2] = {{4, 10}, {44, 10}};
  ASSERT_TRUE(overlay->AddElement(kOverlayLine, 2, line));
  overlay->DropUse();
  ASSERT_TRUE(static_cast<CRecordingView*>(pane)->CalcImageLayout(TRUE, nullptr));
  double vx, vy, vz;
  view_->GetHeightMap()->GetVoxelSize(vx, vy, vz);
  const RECT image = pane->GetImageRect(), source = pane->GetSourceRect();
  ASSERT_GT(source.right, source.left);
  // Client pixels per source sample. At a scale of 2 and an image starting at 0, sample 14 lies at
  // client position 28.
  const double scale = double(image.right - image.left) / (source.right - source.left);
  auto client = [&](double x) { return static_cast<int>(image.left + x * scale); };
  const int row = static_cast<int>(image.top + 10 * (image.bottom - image.top) / double(source.bottom - source.top));
  struct Case {
    BOOL first, second;
  } cases[] = {{TRUE, TRUE}, {TRUE, FALSE}, {FALSE, TRUE}, {FALSE, FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first * 10 + c.second);
    // Distances are passed in physical units, hence the voxel width. Ten samples along the line
    // from x = 4 is sample 14 for marker 1, thirty is sample 34 for marker 2.
    pane->SetMarkers(c.first, c.second, 10 * vx, 30 * vx);
    RECT area{};
    ::GetClientRect(pane->m_hWnd, &area);
    Surface picture(area.right, area.bottom);
    ::PatBlt(picture.dc(), 0, 0, area.right, area.bottom, WHITENESS);
    // The return value tells whether a marker was drawn, so it has to be false in the case with
    // both switched off.
    EXPECT_EQ(pane->DrawMarkers(picture.dc()) != FALSE, c.first || c.second);
    // Counts a colour in five pixel rows around the line, over six samples from the given one. The
    // band allows for line width and rounding, and pixels beyond the bitmap are skipped.
    auto count = [&](double from, DWORD colour) {
      int n = 0;
      for (int y = row - 2; y <= row + 2; ++y)
        for (int x = client(from); x < client(from + 6); ++x)
          if (x >= 0 && y >= 0 && x < area.right && y < area.bottom) n += picture.Pixel(x, y) == colour;
      return n;
    };
    // Marker 1 red 10 pixels along, marker 2 blue 30 pixels along, each 6 pixels long.
    EXPECT_EQ(count(14, 0xFF0000) > 0, c.first != FALSE);
    EXPECT_EQ(count(34, 0x0000FF) > 0, c.second != FALSE);
    // Marker 1 covers samples 14 to 20, so red at 34 would mean that it was placed at the other
    // marker's distance.
    EXPECT_EQ(count(34, 0xFF0000), 0);
  }
}

}  // namespace
}  // namespace TopographyImagePaneTests

namespace TopographyImagePaneTests {
namespace {

// Records the image item into a metafile, checks its size, then replays it and samples the result
// on a grid. The last part compares the reported extents of the items with the image's and the
// legend's own sizes.
TEST_F(TopographyImagePaneTest, OnAMetafileTheImageIsKeptAtItsZoomAndStretchedIntoTheItemWithItsAspect) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  Show2d(kCmdTopo2dHeight);
  // An item far larger than the image and two and a half times as wide as high.
  const RECT item{0, 0, 3000, 1200};
  // Without a file name the metafile is kept in memory; without a reference device it is recorded
  // for the screen.
  HDC recording = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(recording, nullptr);
  BOOL drawn = FALSE;
  {
    // The inner block ends this object's life before the recording is closed below.
    CDC dc(recording);
    drawn = pane->DrawToMetafile(&dc, 0, &item, 1.0, 1.0);
  }
  HENHMETAFILE picture = ::CloseEnhMetaFile(recording);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(drawn);
  // With no buffer given, the call returns the number of bytes needed.
  const UINT bytes = ::GetEnhMetaFileBits(picture, 0, nullptr);
  // Four bytes a pixel plus 4096 for the other records. The item's own 3000 x 1200 pixels would
  // take 14.4 million bytes, far beyond this limit.
  EXPECT_LT(bytes, 4u * kSamples * kLines + 4096) << "the image's own pixels, not the item's";
  // Replayed where it was drawn, the image keeps its aspect: it fills the
  // item's height, 1440 of its 3000 pixels wide in the middle, in the height
  // colours, and leaves the sides white.
  Surface replay(3000, 1200);
  const RECT all{0, 0, 3000, 1200};
  ::FillRect(replay.dc(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ASSERT_TRUE(::PlayEnhMetaFile(replay.dc(), picture, nullptr));
  // The image is 1440 wide at a height of 1200, so its edges lie at (3000 - 1440) / 2 = 780 and
  // 3000 - 780 = 2220.
  const int left = (3000 - 1200 * kSamples / kLines) / 2, right = 3000 - left;
  int whiteInside = 0, drawnOutside = 0;
  for (int y = 0; y < 1200; y += 40)
    for (int x = 0; x < 3000; x += 20) {
      const bool white = replay.Pixel(x, y) == 0xFFFFFFu;
      // A strip of 20 pixels on either side of both edges belongs to neither count, so rounding at
      // the edges does not matter.
      if (x >= left + 20 && x < right - 20) whiteInside += white;
      else if (x < left - 20 || x >= right + 20) drawnOutside += !white;
    }
  EXPECT_LT(whiteInside, 10);
  EXPECT_EQ(drawnOutside, 0) << "the image is centred, not stretched over the item";
  ::DeleteEnhMetaFile(picture);
  // The items' extents: the image at its zoom, the legend ten times its size.
  RECT extent{};
  double unit = 0;
  // Preset to a value other than the expected one, so a call that left it untouched would be
  // noticed.
  DWORD flags = 7;
  ASSERT_TRUE(pane->CalcMetafileExtent(0, &extent, &unit, &flags));
  EXPECT_EQ(extent.right, kSamples);
  EXPECT_EQ(flags, 1u);
  LegendSource source;
  COLORREF palette[256];
  RECT legend{};
  ASSERT_TRUE(pane->GetLegendSource(&source, palette) && MeasureLegend(source, -1, &legend));
  ASSERT_TRUE(pane->CalcMetafileExtent(1, &extent, &unit, &flags));
  EXPECT_EQ(extent.right, legend.right * 10);
  EXPECT_EQ(extent.bottom, legend.bottom * 10);
  EXPECT_DOUBLE_EQ(unit, 1.0);
  EXPECT_FALSE(pane->CalcMetafileExtent(2, &extent, &unit, &flags)) << "no table shown";
}

}  // namespace
}  // namespace TopographyImagePaneTests

namespace TopographyImagePaneTests {
namespace {

// The image as the pane alone draws it, fitted into a bitmap of its own.
std::unique_ptr<Surface> ImageAlone(CTopographyIsoLinesView* pane, int cx, int cy) {
  // The reference for pixel comparisons, in whichever 2D display the pane has at the moment. A
  // null result means that the pane could not draw.
  auto alone = std::make_unique<Surface>(cx, cy);
  CDC dc(alone->dc());
  const RECT all{0, 0, cx, cy};
  if (!pane->DrawImageInHeightColours(&dc, all)) return nullptr;
  return alone;
}

// Draws the whole pane into a rectangle away from the bitmap's origin and compares it pixel by
// pixel with the image drawn alone. A second round with marker 1 switched on must change nothing
// but pixels that turn red.
TEST_F(TopographyImagePaneTest, CopiedAsOnePictureThePaneDrawsImageLegendTableAndMarkersIntoTheRectangle) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  view_->Bar()->m_measure.PressButton(kCmdTopoRoughness, TRUE);
  pane->DiscardParameterTable();
  Show2d(kCmdTopo2dHeight);
  SIZE size{};
  ASSERT_TRUE(pane->GetImageSize(&size));
  const int side = pane->GetSideWidth();
  ASSERT_GT(side, 0);
  // Room for the image at twice its size beside legend and table, and higher.
  const int cx = 2 * size.cx, cy = 2 * size.cy;
  // The width leaves exactly twice the image's width after the side parts, and the height leaves
  // 400 more than needed. So the width sets the scale, and there is background below the image to
  // look at.
  const RECT rect{30, 20, 30 + cx + side, 20 + cy + 400};
  constexpr DWORD kSentinel = 0x030201;  // RGB(3, 2, 1) as the bitmap holds it
  const std::unique_ptr<Surface> alone = ImageAlone(pane, cx, cy);
  ASSERT_NE(alone, nullptr);
  for (BOOL markers : {FALSE, TRUE}) {
    SCOPED_TRACE(markers);
    pane->SetMarkers(markers, FALSE, 0, 0);
    Surface picture(rect.right + 30, rect.bottom + 30);
    // Fills the bitmap with a colour that the drawing is not expected to contain, so any pixel
    // touched outside the rectangle stands out.
    FillRectFast(picture.dc(), RECT{0, 0, picture.cx_, picture.cy_}, RGB(3, 2, 1));
    CDC dc(picture.dc());
    ASSERT_TRUE(pane->DrawImageFitted(&dc, &rect)) << "the window copy's road";
    int differ = 0, notRed = 0;
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) {
        const DWORD got = picture.Pixel(rect.left + x, rect.top + y);
        if (got == alone->Pixel(x, y)) continue;
        ++differ;
        // Pixels that differ from the plain image must be pure red, marker 1's colour. A shifted
        // or rescaled image would leave differences of other colours.
        notRed += got != 0xFF0000;
      }
    if (!markers) EXPECT_EQ(differ, 0) << "the image at the rectangle's top-left";
    else EXPECT_GT(differ, 0) << "marker 1 over the image";
    EXPECT_EQ(notRed, 0) << "only the red marker differs";
    // Nothing outside the rectangle; the background below the image.
    for (int x = 0; x < picture.cx_; ++x) {
      // The lines of pixels directly around the rectangle are enough to notice a drawing that runs
      // over one of its edges.
      EXPECT_EQ(picture.Pixel(x, rect.top - 1), kSentinel) << x;
      EXPECT_EQ(picture.Pixel(x, rect.bottom), kSentinel) << x;
    }
    for (int y = 0; y < picture.cy_; ++y) {
      EXPECT_EQ(picture.Pixel(rect.left - 1, y), kSentinel) << y;
      EXPECT_EQ(picture.Pixel(rect.right, y), kSentinel) << y;
    }
    EXPECT_EQ(picture.Pixel(rect.left + cx / 2, rect.bottom - 2), 0xFFFFFFu);
    // The legend right of the image: highest colour (red) on top, lowest (blue) at the bottom.
    LegendSource source;
    COLORREF palette[256];
    ASSERT_TRUE(pane->GetLegendSource(&source, palette));
    RECT legend{};
    ASSERT_TRUE(MeasureLegend(source, -1, &legend));
    LegendSteps steps;
    ASSERT_TRUE(ChooseLegendStep(LegendRange(source), &steps));
    // The legend begins where the doubled image ends. It keeps its measured size, so its rows are
    // not scaled along with the image.
    const int row = legend.bottom / steps.count, at = rect.left + cx + 17;
    EXPECT_GT(static_cast<int>(picture.Pixel(at, rect.top + row / 2) >> 16), 200);
    EXPECT_GT(static_cast<int>(picture.Pixel(at, rect.top + (steps.count - 1) * row + row / 2) & 0xFF), 200);
    // The table right of the legend.
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left + cx + legend.right; x < rect.right; ++x) ink += picture.Pixel(x, y) == 0;
    EXPECT_GT(ink, 100) << "the parameters' texts";
  }
  pane->SetMarkers(FALSE, FALSE, 0, 0);
  // Without an image to show nothing is drawn.
  Surface empty(10, 10);
  CDC dc(empty.dc());
  const RECT none{0, 0, 0, 0};
  EXPECT_FALSE(pane->DrawImageFitted(&dc, &none));
}

}  // namespace
}  // namespace TopographyImagePaneTests

namespace TopographyImagePaneTests {
namespace {

// Switches the table through the menu on an unfitted canvas and checks the canvas width after each
// choice. The second part looks at the message that a failed layout shows, and at its absence when
// silence is asked for.
TEST_F(TopographyImagePaneTest, ATableSwitchOfTheMenuLaysTheCanvasOutAgainAndLayoutFailuresAreReportedUnlessSilent) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  CTopographyDialogBar* bar = view_->Bar();
  Show2d(kCmdTopo2dIntensity);
  pane->SetFitToWindow(FALSE);
  ASSERT_FALSE(pane->IsParameterTableShown());
  SIZE image{};
  ASSERT_TRUE(static_cast<const CRecordingView*>(pane)->GetImageExtent(&image));
  // The starting point of the widths below: with neither legend nor table the canvas is the image
  // alone.
  ASSERT_EQ(pane->GetVirtualSize().cx, image.cx);
  // Each switch is chosen twice in a row, on and then off, so both end as they started and the
  // table's way in and out is covered for each.
  for (UINT choice : {CTopographyIsoLinesView::kCmdShowValidRatio, CTopographyIsoLinesView::kCmdShowValidRatio,
                      CTopographyIsoLinesView::kCmdShowProcessing, CTopographyIsoLinesView::kCmdShowProcessing}) {
    int asked = 0;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      ++asked;
      yrel::platform::UiAnswer answer;
      answer.result = call.kind == yrel::platform::UiKind::Menu ? static_cast<int>(choice) : 0;
      return answer;
    });
    ::SendMessage(pane->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    Pump();
    yrel::platform::ClearUiScript();
    // A layout that failed during the switch would add a message box, a second call.
    EXPECT_EQ(asked, 1) << "the menu and no message";
    SCOPED_TRACE(std::to_string(choice) + (pane->IsParameterTableShown() ? " on" : " off"));
    const int side = pane->GetSideWidth();
    EXPECT_EQ(side > 0, pane->IsParameterTableShown() != FALSE);
    EXPECT_EQ(pane->GetVirtualSize().cx, image.cx + side) << "the table widens the canvas at once";
  }
  EXPECT_FALSE(bar->m_showProcessing);
  EXPECT_FALSE(bar->m_showValidRatio);
  // Shown hands out the recorded texts and empties the record. Every text must be one of the
  // menus, and the check after the silent-free layout then starts with an empty list.
  for (const std::string& text : Shown()) EXPECT_NE(text.find("Show processing parameters"), std::string::npos);
  EXPECT_TRUE(pane->UpdateLayout(FALSE));
  EXPECT_TRUE(Shown().empty());
  // A pane with nothing to show cannot be laid out.
  CTopographyIsoLinesView loose;
  struct Case {
    BOOL silent;
    std::vector<std::string> shown;
  } cases[] = {{FALSE, {"Can not calculate the screen size.\n No access to image data."}}, {TRUE, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.silent);
    EXPECT_FALSE(loose.UpdateLayout(c.silent));
    EXPECT_EQ(Shown(), c.shown);
  }
}

}  // namespace
}  // namespace TopographyImagePaneTests

namespace TopographyImagePaneTests {
namespace {

// Compares the drawn item with the image at one pixel a sample, in both 2D displays and both zoom
// modes, since neither the window's zoom nor the fit may influence what is printed.
TEST_F(TopographyImagePaneTest, OnAPrinterOrBitmapTheImageItemIsDrawnUnzoomedAtTheItemsPosition) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  SIZE size{};
  for (int item : {kCmdTopo2dHeight, kCmdTopo2dIntensity}) {
    for (BOOL fitted : {TRUE, FALSE}) {
      SCOPED_TRACE(item * 10 + fitted);
      Show2d(item);
      pane->SetFitToWindow(fitted);
      ASSERT_TRUE(pane->GetImageSize(&size));
      const std::unique_ptr<Surface> alone = ImageAlone(pane, size.cx, size.cy);
      ASSERT_NE(alone, nullptr);
      // Has to be a copy. GetImageRect gives access to the pane's own rectangle, and a reference
      // kept here would later be compared with itself.
      const RECT before = pane->GetImageRect();
      const int zoom = pane->GetZoomIndex();
      // An item four times the image's size: the image keeps its pixels.
      const RECT rect{25, 15, 25 + 4 * size.cx, 15 + 4 * size.cy};
      Surface picture(rect.right + 10, rect.bottom + 10);
      FillRectFast(picture.dc(), RECT{0, 0, picture.cx_, picture.cy_}, RGB(3, 2, 1));
      CDC dc(picture.dc());
      ASSERT_TRUE(pane->DrawToMetafile(&dc, 0, &rect, 4.0, 4.0));
      int differ = 0, outside = 0;
      for (int y = 0; y < picture.cy_; ++y)
        for (int x = 0; x < picture.cx_; ++x) {
          // The item covers four times the image's width and height, but only its top-left part of
          // the image's own size may be drawn. All remaining pixels, inside the item or out, must
          // keep the fill colour.
          const bool inImage = x >= rect.left && x < rect.left + size.cx && y >= rect.top && y < rect.top + size.cy;
          if (inImage) differ += picture.Pixel(x, y) != alone->Pixel(x - rect.left, y - rect.top);
          else outside += picture.Pixel(x, y) != 0x030201;
        }
      EXPECT_EQ(differ, 0) << "one pixel a sample at the item's top-left";
      EXPECT_EQ(outside, 0) << "nothing else of the item";
      // Drawing the item unzoomed must not leave a changed zoom or layout behind, or the window
      // would show a different picture after a print.
      EXPECT_EQ(pane->GetZoomIndex(), zoom) << "the view's zoom and layout stay";
      EXPECT_TRUE(::EqualRect(&before, &pane->GetImageRect()));
    }
  }
}

}  // namespace
}  // namespace TopographyImagePaneTests
