// The profile mode in its image window on a two-channel image whose rows
// hold constant values: the line it starts with, diagram and table
// following a changed line, the table row, the markers handed to the image
// pane; and the display modes' rows of the two region and profile views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dataserver/document/ImageWindowBars.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/drawing/testing/MetafilePicture.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/afx/Dc.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/measure/ProfileDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/MarkerTable.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/ProfileDiagramView.h"
#include "dataserver/views/analysis/ProfileImageView.h"
#include "dataserver/views/analysis/ProfileTableView.h"
#include "dataserver/views/analysis/ProfileView.h"
#include "dataserver/views/analysis/ScanMeanOfRoiView.h"
#include "dataserver/views/analysis/tests/PaneHostTest.h"
#include "dataserver/views/analysis/tests/PrintItemChecks.h"
#include "dataserver/views/base/DisplayMode.h"
#include "dataserver/views/base/RecordingViewWithOverlay.h"
#include "dataserver/views/print/PrintProperties.h"
#include "platform/win/UiService.h"
#include "dataserver/views/window/ImageWindowViewClasses.h"

namespace profile_view_test {
namespace {

// Width and height differ, so a swapped x and y shows up, and half the height is a whole row, 15.
constexpr int kChannels = 2, kSamples = 40, kLines = 30;

// Every sample of row y of channel c.
int RowValue(int c, int y) { return 10 + 3 * y + 50 * c; }

// Each test calls Open first, wrapped in ASSERT_NO_FATAL_FAILURE: a failed ASSERT inside a helper
// only returns from the helper, and the test would go on with a null view_.
class ProfileViewTest : public PaneHostTest {
 protected:
  // Fills the store before any window exists, opens the plain image window, then switches that
  // window to the profile mode, so the view starts out on real data.
  void Open() {
    const int types[kChannels] = {kImageType8Bit, kImageType8Bit};
    ASSERT_TRUE(store_->Allocate(kChannels, 1, 1, kLines, kSamples, types, 0, nullptr));
    std::vector<BYTE> row(kSamples);
    for (int c = 0; c < kChannels; ++c)
      for (int y = 0; y < kLines; ++y) {
        // The cast loses nothing: the largest value is 10 + 3 * 29 + 50 * 1 = 147, which fits in a
        // byte.
        std::fill(row.begin(), row.end(), static_cast<BYTE>(RowValue(c, y)));
        ASSERT_TRUE(store_->WriteLine(c, 0, 0, y, kSamples, kImageType8Bit, row.data()));
      }
    // Pure red and pure green let the tests tell channel 0 and channel 1 apart in the curves, the
    // legend and painted pixels.
    ASSERT_NO_FATAL_FAILURE(ColourChannels({RGB(255, 0, 0), RGB(0, 255, 0)}));
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeProfile, FALSE, TRUE));
    // The manager's current view is a wrapper for the mode; the profile view is the one it holds.
    // Either cast gives null for another type, which the check on view_ below catches.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CRecordingViewProfile*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    // The bar and the three panes are checked once here, so the tests use their pointers without
    // checking again.
    ASSERT_NE(view_->Bar(), nullptr);
    ASSERT_NE(view_->GetImagePane(), nullptr);
    ASSERT_NE(view_->GetDiagramPane(), nullptr);
    ASSERT_NE(view_->GetTablePane(), nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 800, 700, TRUE);
    // Lets the messages posted by opening and resizing run, so that a test starts from a settled
    // layout.
    Pump();
  }
  // Dispatches whatever is queued for this thread and never blocks, as PeekMessage returns at once
  // on an empty queue. Changes that the view posts to itself take effect only here.
  static void Pump() {
    MSG msg;
    for (int i = 0; i < 3; ++i)
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  }
  // The view has handled the command when SendMessage returns; the pump then runs what the handler
  // posted. After this call both can be checked.
  void Command(UINT id) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, id, 0);
    Pump();
  }
  // IsWindowVisible also asks for visible parents, so a pane in a hidden image window counts as
  // not shown. A null pane or one without a window is simply not shown.
  static bool IsShown(CWnd* pane) { return pane && pane->m_hWnd && ::IsWindowVisible(pane->m_hWnd); }
  // The line replaced by one from (x0, y0) to (x1, y1), reported as the image pane does.
  void DrawLine(double x0, double y0, double x1, double y1) {
    CVectorOverlay* overlay = view_->GetImagePane()->Overlay();
    ASSERT_NE(overlay, nullptr);
    // The old line goes first, so the overlay holds one element and it is clear which line the
    // view takes.
    overlay->RemoveAllElements();
    const OverlayPoint knots[2] = {{x0, y0}, {x1, y1}};
    ASSERT_TRUE(overlay->AddElement(kProfileOpenArrow, 2, knots));
    // The element was put in without the mouse, so the report that the line changed is sent by
    // hand.
    Command(CProfileImageView::kCmdLineChanged);
  }

  // Null until Open has run to its checks.
  CRecordingViewProfile* view_ = nullptr;
};

TEST_F(ProfileViewTest, ItStartsWithAHorizontalArrowAcrossTheImageAtHalfHeightAndItsProfile) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ProfileLine line;
  ASSERT_TRUE(view_->GetImagePane()->GetLineKnots(&line));
  EXPECT_EQ(line.type, kProfileOpenArrow);
  ASSERT_EQ(line.knots.size(), 2u);
  EXPECT_EQ(line.knots[0].x, 0);
  EXPECT_EQ(line.knots[0].y, kLines / 2);
  // The line ends at x = 40, the image's right edge, one past the last sample index 39.
  EXPECT_EQ(line.knots[1].x, kSamples);
  EXPECT_EQ(line.knots[1].y, kLines / 2);
  EXPECT_EQ(view_->GetImagePane()->Overlay()->GetElementCount(), 1);
  EXPECT_TRUE(view_->Bar()->IsSetLineMode());
  CDiagram* diagram = view_->GetDiagramPane()->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // One curve for each channel, all read against the x series 0.
  ASSERT_EQ(diagram->GetYSeriesCount(), kChannels);
  const CDiagramSeries* x = diagram->GetXSeries(0);
  // Without a lower bound the loop below would pass on an empty profile.
  ASSERT_GT(x->GetCount(), kSamples / 2);
  // Row 15 holds one value per channel, 10 + 45 = 55 and 105, so each sample along the line must
  // be exactly that, whatever the spacing. ASSERT stops at the first wrong sample instead of
  // listing them all.
  for (int c = 0; c < kChannels; ++c)
    for (int i = 0; i < x->GetCount(); ++i)
      ASSERT_EQ(diagram->GetYSeries(c)->GetValue(i), RowValue(c, kLines / 2)) << "channel " << c << " sample " << i;
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->GetFullMaximum(), x->GetCount() * x->GetStep())
      << "the axis ends one spacing after the last sample";
  // The axis ends one above the largest 8-bit value, 255.
  EXPECT_DOUBLE_EQ(diagram->GetYAxis()->GetFullMaximum(), 256) << "8-bit data";
  EXPECT_TRUE(IsShown(view_->GetImagePane()));
  EXPECT_TRUE(IsShown(view_->GetDiagramPane()));
  EXPECT_FALSE(IsShown(view_->GetTablePane())) << "the table waits for its button";
}

TEST_F(ProfileViewTest, DiagramAndTableFollowTheLineAndTheTableRowItsButton) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // First the button's state, then its command, in the order a click gives them.
  view_->Bar()->m_table.PressButton(kCmdProfileShowTable, TRUE);
  Command(kCmdProfileShowTable);
  EXPECT_TRUE(IsShown(view_->GetTablePane()));
  // A vertical line down column 5: the values rise with the row.
  ASSERT_NO_FATAL_FAILURE(DrawLine(5, 0, 5, kLines - 1));
  CDiagram* diagram = view_->GetDiagramPane()->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  const int n = diagram->GetXSeries(0)->GetCount();
  // At least three samples, so that first, last and the comparison of neighbours each mean
  // something.
  ASSERT_GT(n, 2);
  for (int c = 0; c < kChannels; ++c) {
    const CDiagramSeries* y = diagram->GetYSeries(c);
    // Row 0 gives 10 and 60, row 29 gives 97 and 147. Exact values at both ends show that the
    // profile covers the line from knot to knot.
    EXPECT_EQ(y->GetValue(0), RowValue(c, 0)) << c;
    EXPECT_EQ(y->GetValue(n - 1), RowValue(c, kLines - 1)) << c;
    // Equal neighbours are allowed, since two samples may fall into the same row.
    for (int i = 1; i < n; ++i) ASSERT_GE(y->GetValue(i), y->GetValue(i - 1)) << "channel " << c << " sample " << i;
  }
  EXPECT_EQ(view_->GetTablePane()->GetLine().knots.size(), 2u);
  EXPECT_EQ(view_->GetTablePane()->GetLine().knots[1].y, kLines - 1) << "the table has the new line";
  const CMeasurementTablePainter* painter = view_->GetTablePane()->GetPainter();
  ASSERT_NE(painter, nullptr);
  // The end row is one past the last, so the difference is the number of data rows, without the
  // rows above the first.
  EXPECT_EQ(painter->GetEndRow() - painter->GetFirstRow(), n) << "a row per sample";
  // A line of one point: no profile, the pane is empty.
  CVectorOverlay* overlay = view_->GetImagePane()->Overlay();
  // Put in without DrawLine, which always makes an arrow of two knots.
  overlay->RemoveAllElements();
  const OverlayPoint one[1] = {{3, 3}};
  overlay->AddElement(kProfilePolyLine, 1, one);
  Command(CProfileImageView::kCmdLineChanged);
  EXPECT_NE(view_->GetDiagramPane()->GetDiagram(), nullptr) << "fewer than two knots leave the panes as they were";
  // Releasing the button hides the table again, through the same pair of steps as showing it.
  view_->Bar()->m_table.PressButton(kCmdProfileShowTable, FALSE);
  Command(kCmdProfileShowTable);
  EXPECT_FALSE(IsShown(view_->GetTablePane()));
}

TEST_F(ProfileViewTest, TheMarkersReachTheImagePaneAsDistancesAlongTheLine) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(view_->GetImagePane()->IsMarker1Shown());
  // Selecting the marker in the bar changes only the bar's side here; the command that follows
  // makes the diagram pane take the mouse mode.
  view_->Bar()->SelectMarker1();
  Command(kCmdProfileMarker1);
  CProfileDiagramView* pane = view_->GetDiagramPane();
  EXPECT_EQ(pane->GetMouseMode(), CProfileDiagramView::kMarker1);
  CDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // The cursors are sample indices, not distances. They are set on the diagram directly, so the
  // report that they moved follows as a command, as it would after a drag.
  diagram->SetCursor1(4);
  diagram->SetCursor2(10);
  Command(CProfileDiagramView::kCmdMarkersMoved);
  EXPECT_TRUE(view_->GetImagePane()->IsMarker1Shown());
  EXPECT_TRUE(view_->GetImagePane()->IsMarker2Shown());
  // The image pane knows no sample indices; it gets index times spacing, so index 4 arrives as 4 *
  // step.
  const double step = diagram->GetXSeries(0)->GetStep();
  // With a step of 0 both distances would be 0 and the comparisons below would prove nothing.
  ASSERT_GT(step, 0);
  EXPECT_DOUBLE_EQ(view_->GetImagePane()->GetMarker1Distance(), 4 * step);
  EXPECT_DOUBLE_EQ(view_->GetImagePane()->GetMarker2Distance(), 10 * step);
  // A new line keeps the markers' indices.
  ASSERT_NO_FATAL_FAILURE(DrawLine(0, 2, kSamples, 2));
  // The diagram is asked for anew after the line changed; the pointer from before is not used
  // again.
  ASSERT_NE(pane->GetDiagram(), nullptr);
  // Indices are kept, not distances: on a line with another spacing the same indices lie at other
  // distances.
  EXPECT_EQ(pane->GetDiagram()->GetCursor1(), 4);
  EXPECT_EQ(pane->GetDiagram()->GetCursor2(), 10);
  // The zoom button sits in the same toolbar as the marker buttons; pressing it ends the marker
  // mode.
  view_->Bar()->m_markers.PressButton(kCmdProfileZoom, TRUE);
  Command(kCmdProfileZoom);
  EXPECT_EQ(pane->GetMouseMode(), CProfileDiagramView::kZoom);
  EXPECT_FALSE(view_->GetImagePane()->IsMarker1Shown()) << "zoom mode hides the markers";
}

TEST_F(ProfileViewTest, ALineDrawnWithTheMouseReplacesTheOldOneAndIsFollowedWhileDragged) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CProfileImageView* image = view_->GetImagePane();
  ::MoveWindow(image->m_hWnd, 0, 0, 400, 300, TRUE);
  // With the fit off and zoom index 0 a sample takes one screen pixel. The helper below relies on
  // it, adding image coordinates to the placed corner without scaling.
  image->SetFitToWindow(FALSE);
  image->SetZoomIndex(0);
  ASSERT_EQ(view_->GetMouseMode(), CRecordingViewWithOverlay::kProfileMouseMode)
      << "entering the profile mode gives the line the mouse";
  RECT placed{};
  // Where the image lies within the pane's client area, which is larger than the 40 by 30 image.
  ASSERT_TRUE(image->CalcImageRect(&placed));
  // Mouse messages carry client coordinates, x in the low word and y in the high word.
  auto at = [&](int x, int y) { return MAKELPARAM(placed.left + x, placed.top + y); };
  ::SendMessage(image->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at(8, 2));
  ::SendMessage(image->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, at(8, 12));
  EXPECT_EQ(::GetCapture(), image->m_hWnd) << "the line being drawn holds the mouse";
  // Before the button is let go the panes already sample the line so far.
  const ProfileLine& dragged = view_->GetDiagramPane()->GetLine();
  ASSERT_EQ(dragged.knots.size(), 2u);
  // Mouse positions may come out up to a pixel off in image coordinates, so the knots are compared
  // with a tolerance of one.
  EXPECT_NEAR(dragged.knots[1].y, 12, 1.0);
  ASSERT_NE(view_->GetDiagramPane()->GetDiagram(), nullptr);
  const CDiagramSeries* ch0 = view_->GetDiagramPane()->GetDiagram()->GetYSeries(0);
  // Row 2 holds 16 in channel 0. The tolerance of 3 is the step from one row to the next, so a
  // start one row off still passes.
  EXPECT_NEAR(ch0->GetValue(0), RowValue(0, 2), 3) << "the drag's start row";
  ::SendMessage(image->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, at(8, 20));
  ::SendMessage(image->m_hWnd, WM_LBUTTONUP, 0, at(8, 20));
  Pump();  // the posted change
  EXPECT_NE(::GetCapture(), image->m_hWnd) << "the finished line lets the mouse go";
  EXPECT_EQ(image->Overlay()->GetElementCount(), 1) << "the new line replaced the first";
  ProfileLine line;
  ASSERT_TRUE(image->GetLineKnots(&line));
  ASSERT_EQ(line.knots.size(), 2u);
  EXPECT_NEAR(line.knots[0].x, 8, 1.0);
  EXPECT_NEAR(line.knots[1].y, 20, 1.0);
  // Exact equality here, unlike the checks against mouse positions: the panes must hold the very
  // knots the overlay ended with, not the last ones seen during the drag.
  EXPECT_EQ(view_->GetTablePane()->GetLine().knots[1].y, line.knots[1].y) << "the table has it";
  EXPECT_EQ(view_->GetDiagramPane()->GetLine().knots[1].y, line.knots[1].y);
  EXPECT_EQ(image->GetDrawingKind(), kProfileOpenArrow) << "the bar's mode stays after the line";
}

TEST_F(ProfileViewTest, ALambdaStackShowsOnlyItsCurrentChannelAndNoLegend) {
  // Set before Open, so the view already finds a lambda stack when it is created.
  store_->SetSpectral(TRUE);
  ASSERT_NO_FATAL_FAILURE(Open());
  CProfileDiagramView* pane = view_->GetDiagramPane();
  ASSERT_NE(pane->GetDiagram(), nullptr);
  ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), 1) << "one channel of the stack at a time";
  // The curve shown is channel 0's: 55 in row 15, where channel 1 would give 105.
  EXPECT_EQ(pane->GetDiagram()->GetYSeries(0)->GetValue(0), RowValue(0, kLines / 2));
  EXPECT_TRUE(pane->LegendEntries().empty()) << "a single curve needs no legend";
}

TEST_F(ProfileViewTest, TheMarkerTableReadsOffDistancesAndIntensitiesAndTheLegendNamesTheChannels) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // A vertical line: the intensities differ between the markers.
  ASSERT_NO_FATAL_FAILURE(DrawLine(5, 0, 5, kLines - 1));
  CProfileDiagramView* pane = view_->GetDiagramPane();
  CDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // Marker 1 is put to the right of marker 2, so that the sign of the differences is tested too.
  diagram->SetCursor1(8);
  diagram->SetCursor2(2);
  CStringMatrix cells;
  ASSERT_TRUE(pane->FillMarkerCells(&cells));
  // A heading row, the distance row and one row for each channel: 4 rows for two channels. Column
  // 0 names the row, column 1 is marker 1 and column 3 the difference.
  ASSERT_EQ(cells.Rows(), kChannels + 2);
  const CDiagramSeries* x = diagram->GetXSeries(0);
  // The series holds metres; the table shows micrometres.
  const double d1 = x->GetValue(8) * 1e6, d2 = x->GetValue(2) * 1e6;
  char text[64];
  // The expected text is built with the cell's own format, two decimals and a blank before the
  // unit, and compared byte for byte, so the µ must be encoded alike on both sides.
  std::snprintf(text, sizeof text, "%0.2lf µm", d2 - d1);
  EXPECT_EQ(cells.At(0, 1), "Marker 1");
  EXPECT_EQ(cells.At(0, 3), "Difference");
  EXPECT_EQ(cells.At(1, 0), "Distance");
  EXPECT_EQ(cells.At(1, 3), text) << "marker 2 left of marker 1: a negative difference";
  EXPECT_LT(d2 - d1, 0);
  for (int c = 0; c < kChannels; ++c) {
    const CDiagramSeries* y = diagram->GetYSeries(c);
    EXPECT_EQ(cells.At(2 + c, 0), "Intensity Ch" + std::to_string(c + 1));
    // Marker 2 minus marker 1, as for the distance. No decimals, and the trailing blank belongs to
    // the cell's text.
    std::snprintf(text, sizeof text, "%0.0lf ", y->GetValue(2) - y->GetValue(8));
    EXPECT_EQ(cells.At(2 + c, 3), text) << c;
  }
  const auto legend = pane->LegendEntries();
  ASSERT_EQ(legend.size(), static_cast<size_t>(kChannels));
  EXPECT_EQ(legend[0].first, "Ch1");
  EXPECT_EQ(legend[1].second, ScaleColor(0.5, RGB(0, 255, 0))) << "half brightness on white";
  // Painted with the markers on: the table lies above the plot.
  view_->Bar()->SelectMarker1();
  Command(kCmdProfileMarker1);
  ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The redraw above has painted the pane before it returned, so the diagram's plot rectangle read
  // below is the one laid out with the markers on.
  RECT table{};
  RECT client{};
  ::GetClientRect(pane->m_hWnd, &client);
  // No device context is passed: only the table's rectangle for this client area is wanted, to
  // compare with the plot.
  ASSERT_TRUE(DrawMarkerCells(nullptr, cells, client, RGB(255, 255, 255), TRUE, -1.0, &table));
  EXPECT_GE(diagram->GetPlotRect().top, table.bottom) << "the plot starts below the marker table";
}

TEST_F(ProfileViewTest, OverAMarkerTheDiagramShowsTheSizingCursorElseTheArrow) {
  ASSERT_NO_FATAL_FAILURE(Open());
  view_->Bar()->SelectMarker1();
  Command(kCmdProfileMarker1);
  CProfileDiagramView* pane = view_->GetDiagramPane();
  ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const CDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // Valid only after the forced redraw above, as the plot is placed while painting.
  const RECT plot = diagram->GetPlotRect();
  const int y = (plot.top + plot.bottom) / 2;
  // A column on a marker and one clear of both, as the diagram tells them.
  int on = -1, off = -1;
  // Walks the plot's columns at mid height until one of each sort is found; -1 stands for not
  // found yet, so a plot without markers fails the checks below instead of testing column -1.
  for (int x = plot.left; x < plot.right && (on < 0 || off < 0); ++x) {
    // A true answer means that the point is close enough to a marker to grab it.
    if (on < 0 && diagram->SetCursorShape(x, y)) on = x;
    if (off < 0 && !diagram->SetCursorShape(x, y)) off = x;
  }
  ASSERT_GE(on, 0);
  ASSERT_GE(off, 0);
  const struct {
    int x;
    LPCSTR cursor;
  } cases[] = {{on, IDC_SIZEWE}, {off, IDC_ARROW}};
  for (const auto& c : cases) {
    // SetCursorPos takes screen coordinates. The real cursor has to be moved because WM_SETCURSOR
    // carries no position and a handler can only ask where the cursor is.
    POINT at{c.x, y};
    ::ClientToScreen(pane->m_hWnd, &at);
    ::SetCursorPos(at.x, at.y);
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    // The low word is the hit test, the high word the mouse message behind it. TRUE tells Windows
    // that the cursor has been set, so no default handling replaces it.
    EXPECT_TRUE(::SendMessage(pane->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(pane->m_hWnd),
                              MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    // System cursors are shared, so loading one again gives the same handle and handles can be
    // compared. The wait cursor set before each case makes sure that the arrow, too, was really
    // set by the pane.
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, c.cursor)) << "column " << c.x;
  }
}

TEST_F(ProfileViewTest, TheBarsLineWidthAndColourReachTheLine) {
  ASSERT_NO_FATAL_FAILURE(Open());
  struct Case {
    // The width buttons' ids follow one another from width 1, so the id plus 2 is width 3.
    UINT command;
    int width;
  } const cases[] = {{kCmdProfileWidth1 + 2, 3}, {kCmdProfileWidth6, 6}, {kCmdProfileWidth1, 1}};
  for (const Case& c : cases) {
    // The bar gets the command before the view does: the bar takes the new width first and the
    // view hands it on to the overlay.
    view_->Bar()->m_widths.PressButton(static_cast<int>(c.command), TRUE);
    ::SendMessage(view_->Bar()->m_hWnd, WM_COMMAND, c.command, 0);
    Command(c.command);
    EXPECT_EQ(view_->GetImagePane()->Overlay()->GetLineWidth(), c.width) << c.command;
  }
  // A width the line got elsewhere shows in the bar after the next change.
  view_->GetImagePane()->Overlay()->SetLineWidth(4, TRUE);
  // The way back: the change of the line makes the view copy the overlay's width into the bar,
  // both the value and the pressed button.
  Command(CProfileImageView::kCmdLineChanged);
  EXPECT_EQ(view_->Bar()->GetLineWidth(), 4);
  EXPECT_TRUE(view_->Bar()->m_widths.IsButtonDown(kCmdProfileWidth1 + 3));
  // Another colour chosen in the bar's colour window.
  CProfileColorSelectWindow& colours = view_->Bar()->m_colors;
  // The click below needs a real window; without one it would go nowhere.
  ASSERT_TRUE(colours.m_hWnd);
  // Asks the window for the cell, so the click at its centre hits it however the cells are laid
  // out.
  const RECT cell = colours.GetCellRect(10);
  ::SendMessage(colours.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON,
                MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
  ASSERT_EQ(colours.GetSelectedIndex(), 10);
  // Guards the check at the end: were these two entries the same colour, a choice that changed
  // nothing could pass.
  ASSERT_NE(CProfileColorSelectWindow::kColors[10], CProfileColorSelectWindow::kColors[3]);
  // The colour window reports a choice to the view under its own window id.
  Command(kProfileColorWindowId);
  EXPECT_EQ(static_cast<COLORREF>(view_->GetImagePane()->Overlay()->GetColor()), CProfileColorSelectWindow::kColors[10]);
}

TEST_F(ProfileViewTest, TheMarkersLieOnTheLineInTheImage) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CProfileImageView* image = view_->GetImagePane();
  // Markers are given as physical distances, so multiples of the voxel size land on known pixels.
  const double vx = store_->GetVoxelSizeX();
  // A voxel size of zero would put both markers at distance 0 and make the pixel checks
  // meaningless.
  ASSERT_GT(vx, 1e-10);
  POINT p1{}, p2{};
  // The horizontal line it starts with: physical distances along x.
  image->SetMarkers(TRUE, TRUE, 5 * vx, 12.5 * vx);
  // The line starts at x = 0, so 5 voxels give pixel 5, and 12.5 voxels are cut down to 12, not
  // rounded to 13.
  ASSERT_TRUE(image->GetMarkerPoints(&p1, &p2));
  EXPECT_EQ(p1.x, 5);
  EXPECT_EQ(p1.y, kLines / 2);
  EXPECT_EQ(p2.x, 12) << "whole pixels";
  // A line without length puts the markers off the image.
  ASSERT_NO_FATAL_FAILURE(DrawLine(7, 7, 7.0005, 7));
  // The line is only 0.0005 pixels long, too short to give a direction. The call still succeeds,
  // with points far off the image, so nothing of them is seen.
  ASSERT_TRUE(image->GetMarkerPoints(&p1, &p2));
  EXPECT_EQ(p1.x, -1000);
  EXPECT_EQ(p2.y, -1000);
  // A poly-line: the first sample and, far beyond its end, the last one.
  CVectorOverlay* overlay = image->Overlay();
  overlay->RemoveAllElements();
  // Two legs of 20 and 10 pixels, 30 in all, with a corner at (20, 3).
  const OverlayPoint knots[3] = {{0, 3}, {20, 3}, {20, 13}};
  ASSERT_TRUE(overlay->AddElement(kProfilePolyLine, 3, knots));
  Command(CProfileImageView::kCmdLineChanged);
  // Distance 0 is the first sample. The other, a whole metre, lies far past the end and must be
  // held at the last sample instead of running off the data.
  image->SetMarkers(TRUE, TRUE, 0, 1.0);
  ASSERT_TRUE(image->GetMarkerPoints(&p1, &p2));
  EXPECT_EQ(p1.x, 0);
  EXPECT_EQ(p1.y, 3);
  // The last sample may stop short of the last knot by less than a spacing, hence the tolerance of
  // one pixel.
  EXPECT_NEAR(p2.x, 20, 1);
  EXPECT_NEAR(p2.y, 13, 1);
  // Painted: a red stroke right of marker 1, a blue one at marker 2.
  ::MoveWindow(image->m_hWnd, 0, 0, 400, 300, TRUE);
  image->SetFitToWindow(FALSE);
  image->SetZoomIndex(0);
  RECT placed{};
  ASSERT_TRUE(image->CalcImageRect(&placed));
  // Image pixels to screen pixels, taken from the rectangle the image really got instead of
  // assuming a scale of 1.
  const double sx = double(placed.right - placed.left) / kSamples, sy = double(placed.bottom - placed.top) / kLines;
  RECT client{};
  ::GetClientRect(image->m_hWnd, &client);
  // 24 bits a pixel keep the colours exact, so pixels can be counted by comparing with the full
  // colour.
  DibCanvas canvas(client.right, client.bottom, 24);
  {
    // The wrapper lives only inside the braces, so drawing is over before the pixels are read.
    CDC dc(canvas.Dc());
    image->OnDraw(&dc);
  }
  // The marker points are in image pixels; for the canvas they are scaled and moved to where the
  // image lies in the pane.
  const int x1 = placed.left + static_cast<int>(p1.x * sx), y1 = placed.top + static_cast<int>(p1.y * sy);
  const int x2 = placed.left + static_cast<int>(p2.x * sx), y2 = placed.top + static_cast<int>(p2.y * sy);
  // Six pixels, one row high, starting at the marker: five must have the colour, which leaves one
  // for the stroke's end.
  EXPECT_GE(canvas.Count(x1, y1, x1 + 6, y1 + 1, RGB(255, 0, 0)), 5) << "marker 1";
  EXPECT_GE(canvas.Count(x2, y2, x2 + 6, y2 + 1, RGB(0, 0, 255)), 5) << "marker 2";
  // The distances stay as they were and only the two flags change, so the blue missing below is
  // due to the flags alone.
  image->SetMarkers(FALSE, FALSE, 0, 1.0);
  DibCanvas hidden(client.right, client.bottom, 24);
  {
    CDC dc(hidden.Dc());
    image->OnDraw(&dc);
  }
  EXPECT_EQ(hidden.Count(x2, y2, x2 + 6, y2 + 1, RGB(0, 0, 255)), 0) << "hidden markers are not drawn";
  // A wider line in the bar widens the markers too: five rows of blue, not one.
  view_->Bar()->m_widths.PressButton(static_cast<int>(kCmdProfileWidth1 + 4), TRUE);
  ::SendMessage(view_->Bar()->m_hWnd, WM_COMMAND, kCmdProfileWidth1 + 4, 0);
  // The command went to the bar alone this time; the markers take their width from the bar when
  // they are painted.
  ASSERT_EQ(view_->Bar()->GetLineWidth(), 5);
  image->SetMarkers(FALSE, TRUE, 0, 1.0);
  DibCanvas wide(client.right, client.bottom, 24);
  {
    CDC dc(wide.Dc());
    image->OnDraw(&dc);
  }
  // The window counted is 10 by 7 pixels around the marker. A stroke one row high fills at most 10
  // of them, so 24 is reached only by a stroke several rows thick.
  EXPECT_GE(wide.Count(x2 - 3, y2 - 3, x2 + 7, y2 + 4, RGB(0, 0, 255)), 4 * 6) << "a five pixel wide marker";
}

TEST_F(ProfileViewTest, TheDiagramInTheImageLiesInABoxAlongTheLineCentredOnTheImage) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CProfileImageView* image = view_->GetImagePane();
  // S: half the smaller extent; the box is centred on the image centre across the line.
  const double S = std::min(kSamples, kLines) / 2;
  struct Case {
    double x0, y0, x1, y1;
    // Image y grows downwards, so ny = -1 means that higher values lie further up the image.
    double nx, ny;  // the direction the values rise in
  } const cases[] = {
      {0, 15, kSamples, 15, 0, -1},        // the line it starts with: up
      {30, 10, 2, 10, 0, -1},              // leftwards: still up
      {20, 0, 20, kLines - 1, -1, 0},      // down: to its left
      {20, kLines - 1, 20, 0, 1, 0},       // up: to its right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    ASSERT_NO_FATAL_FAILURE(DrawLine(c.x0, c.y0, c.x1, c.y1));
    const auto drawings = image->DiagramInImage();
    // The curves come first in channel order and the box is last, which the back() and the index
    // below rely on.
    ASSERT_EQ(drawings.size(), static_cast<size_t>(kChannels) + 1) << "a curve per channel and the box";
    const auto& box = drawings.back().points;
    // Four corners and the first one again. From corner 0, at the baseline's start, to corner 3 is
    // the side across the line, in the direction the values rise.
    ASSERT_EQ(box.size(), 5u);
    EXPECT_EQ(drawings.back().colour, view_->Bar()->GetDrawingColor());
    // The box's middle line through the image centre.
    const double midX = (box[0].x + box[3].x) / 2, midY = (box[0].y + box[3].y) / 2;
    // Only the direction across the line is centred on the image, so one coordinate is checked for
    // each case.
    if (c.ny != 0) EXPECT_NEAR(midY, kLines / 2.0, 1e-9);
    else EXPECT_NEAR(midX, kSamples / 2.0, 1e-9);
    EXPECT_NEAR(box[3].x - box[0].x, c.nx * S, 1e-9);
    EXPECT_NEAR(box[3].y - box[0].y, c.ny * S, 1e-9);
    EXPECT_NEAR(box[4].x, box[0].x, 1e-12) << "closed";
    for (int ch = 0; ch < kChannels; ++ch) {
      const auto& curve = drawings[static_cast<size_t>(ch)];
      ASSERT_GT(curve.points.size(), 2u);
      EXPECT_EQ(curve.colour, ch == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0));
      // The first sample: its value above the baseline's start.
      const ProfileLine& line = view_->GetDiagramPane()->GetLine();
      // The value in the row where the line starts: 55 in channel 0 for row 15, 97 for the upward
      // line that starts in row 29.
      const double first = RowValue(ch, static_cast<int>(line.knots[0].y));
      // The offset from the baseline's start, measured along the direction of rising values, so
      // one check serves all four directions.
      const double up = (curve.points[0].x - box[0].x) * c.nx + (curve.points[0].y - box[0].y) * c.ny;
      // The full range of 256 spans the box's height S = 15, so a value of 55 lies 55 * 15 / 256 =
      // 3.22 pixels above the baseline.
      EXPECT_NEAR(up, first * S / 256, 1e-9) << "channel " << ch;
    }
  }
  // A line outside the image draws nothing.
  ASSERT_NO_FATAL_FAILURE(DrawLine(-10, -5, -2, -5));
  // An empty list, not even the box: both ends lie left of and above the image.
  EXPECT_TRUE(image->DiagramInImage().empty());
  // Painted only with the bar's button down.
  ASSERT_NO_FATAL_FAILURE(DrawLine(0, 15, kSamples, 15));
  ::MoveWindow(image->m_hWnd, 0, 0, 400, 300, TRUE);
  image->SetFitToWindow(FALSE);
  image->SetZoomIndex(0);
  RECT client{};
  ::GetClientRect(image->m_hWnd, &client);
  const COLORREF red = RGB(255, 0, 0);
  // Paints the pane on a fresh canvas and counts all red pixels, so two calls can be compared
  // before and after the button.
  auto painted = [&] {
    DibCanvas canvas(client.right, client.bottom, 24);
    {
      CDC dc(canvas.Dc());
      image->OnDraw(&dc);
    }
    return canvas.Count(0, 0, client.right, client.bottom, red);
  };
  // Red may be in the pane already, so the count without the diagram is the base for the later
  // one.
  const int without = painted();
  view_->Bar()->m_diagramInImage.PressButton(kCmdProfileDiagramInImage, TRUE);
  Command(kCmdProfileDiagramInImage);
  // The curve runs across all 40 samples; more than 20 additional red pixels cannot come from a
  // stray dot.
  EXPECT_GT(painted(), without + kSamples / 2) << "the first channel's curve in red";
}

// What the image pane repaints while a line is dragged.
WNDPROC g_paneProc = nullptr;
// The union of the areas painted since it was last cleared. It is global because a window
// procedure gets nothing but its message's arguments.
RECT g_repainted{};
// Stands in front of the pane's own window procedure, notes the area to be painted and passes each
// message on unchanged.
LRESULT CALLBACK RecordRepaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  RECT update{};
  // Read before the message is passed on, because painting validates the area and it would be
  // empty afterwards. FALSE leaves the background unerased.
  if (message == WM_PAINT && ::GetUpdateRect(hwnd, &update, FALSE)) ::UnionRect(&g_repainted, &g_repainted, &update);
  // Everything goes on to the replaced procedure, through CallWindowProc as Windows requires for a
  // procedure got from SetWindowLongPtr.
  return ::CallWindowProc(g_paneProc, hwnd, message, wParam, lParam);
}

TEST_F(ProfileViewTest, WhileALineIsDraggedTheDiagramInTheImageIsRepaintedWhole) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CProfileImageView* image = view_->GetImagePane();
  ::MoveWindow(image->m_hWnd, 0, 0, 400, 300, TRUE);
  image->SetFitToWindow(FALSE);
  image->SetZoomIndex(0);
  RECT placed{}, client{};
  ASSERT_TRUE(image->CalcImageRect(&placed));
  ::GetClientRect(image->m_hWnd, &client);
  auto at = [&](int x, int y) { return MAKELPARAM(placed.left + x, placed.top + y); };
  // Dragging a short new line on: the curves and box of where it was a
  // moment ago go at once, so the whole pane is painted anew, not just
  // around the line.
  auto drag = [&] {
    // Repaints still pending from before would otherwise mix with those of the drag.
    Pump();
    ::SendMessage(image->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at(4, 2));
    ::SendMessage(image->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, at(4, 8));
    Pump();
    // Cleared after the first stretch of the line has been painted, so only the next move is
    // recorded.
    g_repainted = RECT{};
    // SetWindowLongPtr returns the former procedure, which must be stored for the messages to be
    // passed on and to be put back afterwards.
    g_paneProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(image->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordRepaint)));
    ::SendMessage(image->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, at(4, 14));
    // Copied before any messages are pumped: only what the pane paints during the move itself
    // counts, not a repaint that comes later.
    const RECT repainted = g_repainted;
    ::SendMessage(image->m_hWnd, WM_LBUTTONUP, 0, at(4, 14));
    ::SetWindowLongPtr(image->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_paneProc));
    Pump();
    return repainted;
  };
  // The run without the diagram comes first and shows that a partial repaint is recorded as one;
  // otherwise the full rectangle below would prove little.
  const RECT plain = drag();
  EXPECT_FALSE(::EqualRect(&plain, &client)) << "without the diagram only the line's area is painted";
  view_->Bar()->m_diagramInImage.PressButton(kCmdProfileDiagramInImage, TRUE);
  Command(kCmdProfileDiagramInImage);
  const RECT withDiagram = drag();
  EXPECT_TRUE(::EqualRect(&withDiagram, &client)) << withDiagram.left << "," << withDiagram.top << " "
                                                   << withDiagram.right << "," << withDiagram.bottom;
}

TEST_F(ProfileViewTest, TheDiagramInAZImageTakesTheBoxFromTheStretchedHeight) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // A z-scan of 11 planes, planes twice as far apart as samples: shown
  // 22 pixels high, stretched further by the x-z bar's factor.
  constexpr int kPlanes = 11;
  const int types[kChannels] = {kImageType8Bit, kImageType8Bit};
  // The same document gets new data under the open view: 40 samples by 11 planes with a single
  // line each.
  ASSERT_TRUE(store_->Allocate(kChannels, 1, kPlanes, 1, kSamples, types, 0, nullptr));
  store_->SetImageKind(kImageKindZScan);
  // The plane distance over the sample distance is 2e-6 / 1e-6 = 2, so 11 planes become 22 rows.
  store_->SetVoxelSize(1e-6, 1e-6, 2e-6);
  ASSERT_NO_FATAL_FAILURE(DrawLine(0, 4, kSamples, 4));
  CAspectRatioDialogBar* bar = view_->GetBars()->AspectXZ();
  ASSERT_NE(bar, nullptr);
  const struct {
    double stretch;
    // Worked through: 1.5 gives 33, halved to 16; 0.5 gives 11, halved to 5; 3.0 gives 66, but the
    // width of 40 is smaller, so 20.
    double side;  // floor(min(40, 22 x stretch)) halved in whole pixels
  } cases[] = {{1.0, 11}, {1.5, 16}, {0.5, 5}, {3.0, 20}, {0.0, 11} /* no factor: 1 */};
  for (const auto& c : cases) {
    // Set in the bar without any command: the box is computed on each call from the bar's present
    // factor.
    bar->m_ratio = c.stretch;
    const auto drawings = view_->GetImagePane()->DiagramInImage();
    ASSERT_FALSE(drawings.empty()) << c.stretch;
    const auto& box = drawings.back().points;
    ASSERT_EQ(box.size(), 5u);
    // The distance from corner 0 to corner 3 is the box's side across the line, whatever its
    // direction.
    EXPECT_NEAR(std::hypot(box[3].x - box[0].x, box[3].y - box[0].y), c.side, 1e-9) << c.stretch;
  }
}

// In a z image the knots' y runs over the scaled planes: a marker on a line
// at y = 5 of 11 planes (twice as far apart as samples, 22 pixels high) is
// painted five of those 22 rows down.
TEST_F(ProfileViewTest, TheMarkersOfAZImageArePaintedOverTheScaledPlanes) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The real engine gives the shown section its size.
  IDisplayRenderingEngine* before = InstallDisplayEngine();
  constexpr int kPlanes = 11;
  const int types[kChannels] = {kImageType8Bit, kImageType8Bit};
  ASSERT_TRUE(store_->Allocate(kChannels, 1, kPlanes, 1, kSamples, types, 0, nullptr));
  store_->SetImageKind(kImageKindZScan);
  store_->SetVoxelSize(1e-6, 1e-6, 2e-6);
  CProfileImageView* image = view_->GetImagePane();
  // The data changed under an open view, so its mode and display are set up again before anything
  // is measured.
  view_->ResetModeAndDisplay();
  ASSERT_NO_FATAL_FAILURE(DrawLine(0, 5, kSamples, 5));
  ::MoveWindow(image->m_hWnd, 0, 0, 400, 300, TRUE);
  image->SetFitToWindow(FALSE);
  image->SetZoomIndex(0);
  RECT placed{};
  ASSERT_TRUE(image->CalcImageRect(&placed));
  const double rows = 2.0 * kPlanes;
  ASSERT_NEAR(placed.bottom - placed.top, rows, 1) << "the planes shown at twice their count";
  // 10e-6 metres at 1e-6 a sample is pixel 10 on a line that starts at x = 0. Marker 2 stays off.
  image->SetMarkers(TRUE, FALSE, 10e-6, 0);
  POINT p1{}, p2{};
  ASSERT_TRUE(image->GetMarkerPoints(&p1, &p2));
  ASSERT_EQ(p1.x, 10);
  ASSERT_EQ(p1.y, 5);
  RECT client{};
  ::GetClientRect(image->m_hWnd, &client);
  DibCanvas canvas(client.right, client.bottom, 24);
  {
    CDC dc(canvas.Dc());
    image->OnDraw(&dc);
  }
  // The height is divided by the 22 scaled rows. The store has one line per plane, and scaling by
  // that line count would put the marker far below the image.
  const double sx = double(placed.right - placed.left) / kSamples, sy = double(placed.bottom - placed.top) / rows;
  const int x = placed.left + static_cast<int>(10 * sx), y = placed.top + static_cast<int>(5 * sy);
  EXPECT_GE(canvas.Count(x, y, x + 6, y + 1, RGB(255, 0, 0)), 5) << "marker 1 at (" << x << ", " << y << ")";
  // On the line the overlay draws, not five image heights below it.
  const COLORREF line = view_->Bar()->GetDrawingColor();
  // The first row with more than 20 pixels of the line's colour, over half of the 40 samples,
  // which a marker's short stroke cannot reach.
  int lineRow = -1;
  for (int r = placed.top; r < placed.bottom && lineRow < 0; ++r)
    if (canvas.Count(placed.left, r, placed.right, r + 1, line) > 20) lineRow = r;
  EXPECT_NEAR(y, lineRow, 1);
  // The tests after this one get the engine they expect.
  SetDisplayRenderingEngine(before);
}

TEST_F(ProfileViewTest, TheContentSizeStacksImageEnlargedDiagramAndTable) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The table must be shown for its height to count in the content size.
  view_->Bar()->m_table.PressButton(kCmdProfileShowTable, TRUE);
  Command(kCmdProfileShowTable);
  RECT content{};
  ASSERT_TRUE(view_->GetContentSize(&content));
  SIZE image{};
  RECT diagram{}, table{};
  ASSERT_TRUE(view_->GetImagePane()->GetContentExtent(&image));
  ASSERT_TRUE(view_->GetDiagramPane()->GetPreferredSize(&diagram));
  ASSERT_TRUE(view_->GetTablePane()->GetTableExtent(&table));
  // The diagram gets one and a half times its preferred size, cut to whole pixels; its width is at
  // least 400.
  const LONG diagramHeight = static_cast<LONG>((diagram.bottom - diagram.top) * 1.5);
  const LONG diagramWidth = std::max<LONG>(static_cast<LONG>((diagram.right - diagram.left) * 1.5), 400);
  // The panes lie one above the other, so the widest of them sets the width, while the heights add
  // up together with the gap.
  EXPECT_EQ(content.right, std::max<LONG>({image.cx, diagramWidth, table.right - table.left}));
  EXPECT_EQ(content.bottom,
            image.cy + diagramHeight + (table.bottom - table.top) + view_->GetPaneLayout()->m_verticalGap);
  // Laid out into it, the diagram row gets its enlarged height.
  view_->GetPaneLayout()->MoveWindows(content, TRUE);
  RECT shown{};
  ::GetWindowRect(view_->GetDiagramPane()->m_hWnd, &shown);
  // Frames and the layout's own spacing may take a few pixels, hence the tolerance of 12.
  EXPECT_NEAR(shown.bottom - shown.top, diagramHeight, 12);
}

TEST_F(ProfileViewTest, NewDataUnderTheSameLineIsSampledAnew) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(DrawLine(0, 4, kSamples, 4));
  // Row 4 of channel 1 holds 10 + 12 + 50 = 72.
  ASSERT_EQ(view_->GetDiagramPane()->GetDiagram()->GetYSeries(1)->GetValue(3), RowValue(1, 4));
  // The recording reloaded with other values.
  std::vector<BYTE> row(kSamples, 200);
  // Only channel 1 is rewritten, and 200 lies above the largest row value of 147, so an old sample
  // cannot be taken for a new one.
  for (int y = 0; y < kLines; ++y) ASSERT_TRUE(store_->WriteLine(1, 0, 0, y, kSamples, kImageType8Bit, row.data()));
  // Writing to the store tells the view nothing; the reset makes it sample the unchanged line
  // again.
  view_->ResetModeAndDisplay();
  Pump();
  ProfileLine line;
  ASSERT_TRUE(view_->GetImagePane()->GetLineKnots(&line));
  EXPECT_EQ(line.knots[0].y, 4) << "the line stays";
  CDiagram* diagram = view_->GetDiagramPane()->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  EXPECT_EQ(diagram->GetYSeries(1)->GetValue(3), 200);
  // The other channel is sampled again as well and gives its old value, 22.
  EXPECT_EQ(diagram->GetYSeries(0)->GetValue(3), RowValue(0, 4));
}

TEST_F(ProfileViewTest, ItPrintsTheImageInTheUpperHalfAndTheDiagramInTheLowerOne) {
  ASSERT_NO_FATAL_FAILURE(Open());
  view_->Bar()->m_table.PressButton(kCmdProfileShowTable, TRUE);
  Command(kCmdProfileShowTable);
  // The page is 3000 units high, so the halves meet at 1500.
  const RECT page{0, 0, 2000, 3000};
  struct Case {
    // Item 0 is the image, 1 the diagram and 2 the table, which has no place on the page.
    int item;
    BOOL laid;
    LONG top, bottom;  // the half the item must lie in
  } const cases[] = {{0, TRUE, 0, 1500}, {1, TRUE, 1500, 3000}, {2, FALSE, 0, 0}};
  for (const Case& c : cases) {
    RECT rect{};
    double sx = 0, sy = 0;
    int keep = 0, scaled = 0;
    ASSERT_EQ(view_->CalcPrintLayout(c.item, &page, &rect, &sx, &sy, &keep, &scaled), c.laid) << c.item;
    if (!c.laid) continue;
    EXPECT_GE(rect.top, c.top) << c.item;
    EXPECT_LE(rect.bottom, c.bottom) << c.item;
    EXPECT_GT(rect.bottom - rect.top, 0) << c.item;
  }
  EXPECT_FALSE(view_->DrawToMetafile(nullptr, 2, &page, 1, 1)) << "the table is not printed";
  // The diagram's item offers its print properties' menu.
  yrel::platform::TakeUiCalls();
  // Item 1 does not belong to the diagram pane, so it opens no menu. Within this pane the diagram
  // is item 0, though it is item 1 of the whole view.
  EXPECT_FALSE(view_->GetDiagramPane()->DrawPageItem(1, view_, 5, 5));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  // FALSE does not mean that nothing happened: the menu did open, as the recorded call shows, but
  // nothing was picked that would change the item.
  EXPECT_FALSE(view_->GetDiagramPane()->DrawPageItem(0, view_, 5, 5)) << "the menu was left without a choice";
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Menu);
  ASSERT_NE(view_->GetDiagramPane()->GetPrintProperties(), nullptr);
  EXPECT_STREQ(view_->GetDiagramPane()->GetPrintProperties()->Section(), "ProfileDiagramPrintProperties");
}

// The stored enlargement holds for the next print, also when it was
// stored after this pane first read its properties (by another view's menu).
TEST_F(ProfileViewTest, APrintedDiagramsAxesFollowTheEnlargementStoredLast) {
  app_->SetRegistryKey("Yrel");
  // Together with the registry key this gives the test its own place for stored settings, apart
  // from the program's.
  app_->m_pszProfileName = "ProfileViewTest";
  ASSERT_NO_FATAL_FAILURE(Open());
  CProfileDiagramView* pane = view_->GetDiagramPane();
  // Reads the properties before anything is stored below, so a pane that held on to its first
  // values would fail.
  ASSERT_NE(pane->GetPrintProperties(), nullptr);
  const CSafeString section = pane->GetPrintProperties()->Section();
  auto printedAxisScale = [&](double enlargement) {
    // The name must match the one the properties read letter for letter, spelling included;
    // otherwise the value is stored but never found.
    WriteProfileDouble(section, "Scaling font enlargment", enlargement, 5);
    DibCanvas canvas(600, 400, 24);
    CDC dc;
    dc.Attach(canvas.Dc());
    RECT target{0, 0, 600, 400};
    EXPECT_TRUE(pane->DrawToMetafile(&dc, 0, &target, 1.0, 1.0));
    // The canvas owns its device context. Without the detach the wrapper would delete it on
    // leaving the function.
    dc.Detach();
    return pane->GetDiagram()->GetXAxis()->GetFontScale();
  };
  // The font scale is the enlargement times 0.5 for this target: 1.0 gives 0.5 and 3.0 gives 1.5.
  EXPECT_DOUBLE_EQ(printedAxisScale(1.0), 0.5) << "page scale 1, half size";
  EXPECT_DOUBLE_EQ(printedAxisScale(3.0), 1.5) << "three times as large";
  // The value outlives the test in the stored settings, so it is set back to 1.0.
  WriteProfileDouble(section, "Scaling font enlargment", 1.0, 5);
}

// Printed, the diagram and its legend reach the bottom of the item's
// rectangle: the legend's row is painted in the view's background down to
// the last pixel row.
TEST_F(ProfileViewTest, APrintedDiagramsLegendEndsAtTheBottomOfItsRectangle) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CProfileDiagramView* pane = view_->GetDiagramPane();
  ASSERT_EQ(pane->LegendEntries().size(), static_cast<size_t>(kChannels)) << "two channels: a legend";
  // A background unlike both the page's red and plain white, so each pixel tells who painted it.
  const COLORREF background = RGB(0, 0, 96);
  pane->SetBackgroundColor(background);
  DibCanvas canvas(600, 400, 24);
  canvas.Fill(RGB(255, 0, 0));
  CDC dc;
  dc.Attach(canvas.Dc());
  const RECT target{0, 0, 600, 400};
  EXPECT_TRUE(pane->DrawToMetafile(&dc, 0, &target, 1.0, 1.0));
  dc.Detach();
  // White again before the pixels are read; the canvas already holds the finished picture.
  pane->SetBackgroundColor(RGB(255, 255, 255));
  // The right end of the legend's row holds no name.
  for (int y : {397, 398, 399}) EXPECT_EQ(canvas.At(599, y), background) << "row " << y;
  // Checks the whole width of the last two rows, where the loop above looks at the right edge
  // only.
  EXPECT_EQ(canvas.Count(0, 398, 600, 400, RGB(255, 0, 0)), 0) << "nothing of the page shows through";
}

// The legend's names stand on the view's background on screen; in a
// picture for another program nothing is painted behind them, so played
// over the page the page shows between the letters and in the blanks after
// each name.
TEST_F(ProfileViewTest, APicturesLegendPaintsNoBackgroundBehindTheChannelNames) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CProfileDiagramView* pane = view_->GetDiagramPane();
  const auto entries = pane->LegendEntries();
  ASSERT_EQ(entries.size(), static_cast<size_t>(kChannels));
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.first);
  RECT first{}, legend{};
  // Measured alone, the first name ends after its own blanks, which gives a spot that surely lies
  // behind no letter.
  ASSERT_TRUE(MeasureChannelLegend(pane, {names[0]}, -1.0, &first));
  ASSERT_TRUE(MeasureChannelLegend(pane, names, -1.0, &legend));
  ASSERT_GT(first.right, 40) << "a name and ten blanks";
  const COLORREF background = RGB(0, 0, 96), page = RGB(255, 0, 0);
  // The row is wider than the legend, so there is also a stretch to the right of the last entry to
  // look at.
  const RECT row{0, 0, 500, legend.bottom};
  // Inside the blanks after the first name, and right of the last entry.
  const int blank = first.right - 3, middle = legend.bottom / 2;
  struct Case {
    bool metafile;
    COLORREF inTheBlanks;
  } const cases[] = {{false, background}, {true, page}};
  for (const Case& c : cases) {
    DibCanvas canvas(500, 40, 24);
    canvas.Fill(page);
    if (c.metafile) {
      // No file name, so the picture is recorded in memory.
      HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE(recording, nullptr);
      DrawChannelLegend(recording, row, entries, background, -1.0);
      // Closing ends the recording, makes its device context invalid and gives the picture's
      // handle, which must be deleted after playing.
      HENHMETAFILE picture = CloseEnhMetaFile(recording);
      ASSERT_NE(picture, nullptr);
      const RECT whole{0, 0, 500, 40};
      EXPECT_TRUE(PlayEnhMetaFile(canvas.Dc(), picture, &whole));
      DeleteEnhMetaFile(picture);
    } else {
      DrawChannelLegend(canvas.Dc(), row, entries, background, -1.0);
    }
    EXPECT_EQ(canvas.At(blank, middle), c.inTheBlanks) << (c.metafile ? "picture" : "screen");
    // The same in both cases: only the names go without a background, while the rest of the row is
    // filled in the picture too.
    EXPECT_EQ(canvas.At(legend.right + 5, middle), background) << "the rest of the row is the background's";
  }
}

TEST_F(ProfileViewTest, TheCopyPicturesTheViewWithTheImageAtTheTopAndTheDiagramEndingAtTheBottom) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // Lives to the end of the test, so that the copied image is really rendered.
  RealDisplayEngine engine;
  // With the table shown the diagram's pane does not reach the bottom.
  view_->Bar()->m_table.PressButton(kCmdProfileShowTable, TRUE);
  Command(kCmdProfileShowTable);
  CProfileImageView* image = view_->GetImagePane();
  image->SetFitToWindow(FALSE);
  image->SetZoomIndex(0);
  Pump();
  ASSERT_TRUE(view_->CopyToClipboard());
  // Pasted on the print sheet: the image and the diagram, not the table.
  ExpectOwnFormatPicturesAreThePrintItems(*view_, 2);
  const METAFILEPICT picture = ClipboardMetafilePicture();
  RECT client{};
  ::GetClientRect(view_->m_hWnd, &client);
  EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
  // The picture's extent is ten times the client area, so a canvas of exactly the client's size
  // shows it one to one.
  EXPECT_EQ(picture.xExt, 10 * client.right) << "the view's client area in tenths of a pixel";
  EXPECT_EQ(picture.yExt, 10 * client.bottom);
  DibCanvas canvas(client.right, client.bottom, 24);
  canvas.Fill(RGB(255, 255, 255));
  ASSERT_TRUE(PlayMetafilePicture(canvas, picture));
  // The image pane's picture: the image as large as the pane's share holds
  // it with its aspect, centred, white beside it.
  const RECT pane = CMultiPaneRecordingView::PaneRectIn(image, view_->m_hWnd);
  // A quarter of the way down, so the line's colour does not disturb the search for the image's
  // edges.
  const int row = pane.top + (pane.bottom - pane.top) / 4;  // clear of the line at half height
  int first = -1, last = -1;
  // The first and last columns that are not white bound the image, as the space beside it stays
  // white.
  for (int x = pane.left; x < pane.right; ++x)
    if (canvas.At(x, row) != RGB(255, 255, 255)) {
      if (first < 0) first = x;
      last = x;
    }
  ASSERT_GE(first, 0) << "the image";
  // The pane's height limits the image here, so its width follows as height * 40 / 30.
  const double fitted = double(pane.bottom - pane.top) * kSamples / kLines;
  EXPECT_NEAR(last + 1 - first, fitted, 3) << "the image's aspect kept";
  EXPECT_NEAR((first + last + 1) / 2.0, (pane.left + pane.right) / 2.0, 2) << "centred";
  // The picture is the pane's rendering: the line drawn over the image is in it.
  const COLORREF line = static_cast<COLORREF>(image->Overlay()->GetColor());
  int onLine = 0;
  // Looks for the line only in the middle fifth of the pane, as it lies at half height, and takes
  // the best single row so that its exact position does not matter.
  for (int y = pane.top + (pane.bottom - pane.top) * 2 / 5; y < pane.top + (pane.bottom - pane.top) * 3 / 5; ++y)
    onLine = std::max(onLine, canvas.Count(first, y, last + 1, y + 1, line));
  EXPECT_GT(onLine, (last - first) / 2) << "the line across the image";
  // The diagram is drawn down to the bottom of the picture, over where the table lies on screen.
  const RECT table = CMultiPaneRecordingView::PaneRectIn(view_->GetTablePane(), view_->m_hWnd);
  // The table must have some height on screen, or reaching into its area would prove nothing about
  // the diagram.
  ASSERT_GT(table.bottom - table.top, 20);
  int lowest = -1;
  // Rows are visited from top to bottom, so the last one stored is the lowest with a painted
  // pixel; -1 means a blank picture.
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (canvas.At(x, y) != RGB(255, 255, 255)) lowest = y;
  EXPECT_GT(lowest, table.top + (table.bottom - table.top) / 2);
  EXPECT_LT(lowest, client.bottom - 1) << "20 units (2 pixels) off the edge";
}

TEST_F(ProfileViewTest, InTheZoomMouseModeClicksInTheImageZoomInAndOut) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CProfileImageView* image = view_->GetImagePane();
  ::MoveWindow(image->m_hWnd, 0, 0, 400, 300, TRUE);
  image->SetFitToWindow(FALSE);
  image->SetZoomIndex(0);
  // Mode 2 gives the mouse to zooming, the same number that is later passed to ResetControlBars.
  document_.ViewManager().SetMouseMode(2);
  RECT placed{};
  ASSERT_TRUE(image->CalcImageRect(&placed));
  // The centre of the image lies on the starting line, so a click that still edited the line would
  // be noticed.
  const LPARAM at = MAKELPARAM((placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2);
  const int before = image->GetZoomIndex();
  ::SendMessage(image->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessage(image->m_hWnd, WM_LBUTTONUP, 0, at);
  // The left button zooms in by one step and the right button, on being pressed, takes that step
  // back.
  EXPECT_EQ(image->GetZoomIndex(), before + 1);
  ::SendMessage(image->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, at);
  EXPECT_EQ(image->GetZoomIndex(), before);
  EXPECT_EQ(image->Overlay()->GetElementCount(), 1) << "zooming leaves the line alone";
  EXPECT_FALSE(image->IsPressed()) << "no line edit under way";

  // A click on the bar's Set Line gives the mouse back to the line.
  CKqvToolbarControl& modes = view_->Bar()->m_modes;
  // The bars are told of the zoom mode too, which releases the Set Line button, so the click below
  // has something to change.
  view_->ResetControlBars(2);
  EXPECT_FALSE(view_->Bar()->IsSetLineMode()) << "zoom took the mouse from the line";
  ClickToolbarButton(modes, kCmdLineSetMode);
  EXPECT_TRUE(view_->Bar()->IsSetLineMode());
  EXPECT_EQ(view_->GetMouseMode(), CRecordingViewWithOverlay::kProfileMouseMode);
  ::SendMessage(image->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  // The same click that zoomed before now presses on the line, so IsPressed is true until the
  // button is let go.
  EXPECT_EQ(image->GetZoomIndex(), before) << "the click edits the line, it does not zoom";
  EXPECT_TRUE(image->IsPressed());
  ::SendMessage(image->m_hWnd, WM_LBUTTONUP, 0, at);
}

// Needs no window or fixture. The mapping is checked both ways, as a mode without its way back
// could not be recognised from its view.
TEST(AnalysisModeRowsTest, TheProfileAndScanMeanOfRegionsModesHaveTheirViews) {
  struct Case {
    int mode;
    CRuntimeClass* view;
  } const cases[] = {{kViewModeProfile, RUNTIME_CLASS(CRecordingViewProfile)},
                     {kViewModeScanMeanOfRoi, RUNTIME_CLASS(CScanMeanOfRoiView)}};
  for (const Case& c : cases) {
    EXPECT_EQ(ViewClassOfMode(c.mode), c.view) << c.mode;
    EXPECT_EQ(ModeOfViewClass(c.view), c.mode) << c.mode;
  }
}

// A reset fits the image pane as the zoom bar says, or gives it the bar's zoom.
TEST_F(ProfileViewTest, AResetGivesTheImagePaneTheZoomBarsFitAndZoom) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CProfileImageView* image = view_->GetImagePane();
  CZoomDialogBar* zoom = view_->GetBars()->Zoom();
  ASSERT_NE(zoom, nullptr);
  const struct {
    BOOL fit;
    int index;
  } kCases[] = {{TRUE, 0}, {FALSE, 2}, {FALSE, -1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.index);
    // The pane and its display mode both start with the opposite of what the bar says, so a reset
    // that changed nothing fails.
    image->SetFitToWindow(!c.fit);
    image->DisplayMode().SetFitToWindow(!c.fit);
    // One above the wanted index, for the same reason; -1 is among the cases, so a negative index
    // must come through unchanged.
    image->SetZoomIndex(c.index + 1);
    image->DisplayMode().SetZoomIndex(c.index + 1);
    zoom->SetFitToWindow(c.fit);
    zoom->SetZoomIndex(c.index);
    view_->ResetModeAndDisplay();
    EXPECT_EQ(image->IsFitToWindow(), c.fit);
    // With the fit on, the zoom index does not decide the size and is left unchecked.
    if (!c.fit) EXPECT_EQ(image->GetZoomIndex(), c.index);
  }
}

TEST_F(ProfileViewTest, AResetTakesTheRecordingsSliceRangesAndSectionMode) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NE(view_->GetBars(), nullptr);
  // The bars are handed out as their common base, so the cast checks that this one really is the
  // slice bar.
  auto* slice = dynamic_cast<CSliceDialogBar*>(view_->GetBars()->GetBar(kBarSlice));
  ASSERT_NE(slice, nullptr);
  // A stack of 3 planes and 4 time points in place of the single image.
  const int types[kChannels] = {kImageType8Bit, kImageType8Bit};
  // Four time points and three planes, two different numbers, so that mixed up sliders are
  // noticed.
  ASSERT_TRUE(store_->Allocate(kChannels, 4, 3, kLines, kSamples, types, 0, nullptr));
  // A z-scan takes its plane from y: one plane for the slider.
  const struct {
    int kind;
    DWORD mode;  // the display's section mode, without the mono bit
    int lastPlane;
  } kCases[] = {{kImageKindZScan, 0x2001, 0}, {0, 0, 2}};
  for (const auto& c : kCases) {
    store_->SetImageKind(c.kind);
    // A stale range and a position of 7, beyond both stacks: the reset must narrow the range and
    // pull the position in, to 2 for the three planes and to 0 for the z-scan.
    slice->SetFirstSliderRange(0, 9);
    slice->SetFirstSliderPos(7);
    view_->ResetModeAndDisplay();
    // The mono bit is masked out because it does not depend on the kind of image tested here.
    EXPECT_EQ(view_->DisplayMode().GetModeWord() & ~IDisplayMode::kMonoBit, c.mode) << c.kind;
    EXPECT_EQ(slice->m_columns[0].maximum, c.lastPlane) << c.kind;
    EXPECT_EQ(slice->GetFirstSliderPos(), c.lastPlane) << "the plane is kept within the stack";
    // Column 1 is time: four points counted from 0, so the last is 3 whatever the image kind.
    EXPECT_EQ(slice->m_columns[1].maximum, 3) << c.kind;
    EXPECT_EQ(slice->m_columns[2].maximum, 0) << "no lambda stack";
  }
  // A change of channels resets the display as well.
  slice->SetSecondSliderRange(0, 9);
  ASSERT_TRUE(view_->UpdateChannelControls());
  EXPECT_EQ(slice->m_columns[1].maximum, 3);
}

}  // namespace
}  // namespace profile_view_test
