// The surface pane's right-button menu as a user meets it: its items for
// each 3D choice, the axis scaling kept in the profile, the metric equal
// ratio from the map's extent, the surface values and parameters on the
// clipboard, and the angles exchanged with the render-series window.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/render3d/OpenGlSurface.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/views/TopographyParameterTable.h"
#include "dataserver/topography/views/tests/TopographyViewTest.h"
#include "dataserver/volume/RenderPropertyDialog.h"
#include "dataserver/volume/TopoSeriesDialog.h"
#include "platform/win/VirtualKeys.h"

namespace TopographySurfaceMenuTests {
namespace {

// Opens the surface pane's menu with a right click, lets a scripted answer choose an item, and
// checks what that choice changed in the renderer, the profile, the clipboard or the series
// window. OpenSurface comes first in a test because it makes the tool windows, runs the evaluation
// and fills pane_. Show then switches the 3D choice and Tables the parameter table, both through
// the dialog bar, whose state the menu listing follows. RightClick joins these parts: it returns
// the listing that was offered and passes the chosen command on.
class TopographySurfaceMenuTest : public TopographyViewTest {
 protected:
  void OpenSurface(UINT item) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
    Show(item);
    Command(kCmdTopoMaximum);
    // The pane is fetched after the run has ended, and the assertion below makes sure that it then
    // has a window and a renderer.
    ASSERT_TRUE(WaitForRun());
    pane_ = view_->GetPseudo3dPane();
    ASSERT_TRUE(pane_ && pane_->m_hWnd && pane_->GetRenderer());
  }
  // Button and popup item are set before the command is sent, so the command finds the new choice
  // in the bar.
  void Show(UINT item) {
    CTopographyDialogBar* bar = view_->Bar();
    bar->m_display.PressButton(kCmdTopo3d, TRUE);
    bar->m_display.SelectPopupItemById(kCmdTopo3d, item);
    bar->UpdateControls();
    Command(kCmdTopo3d);
  }
  void Tables(bool on) {
    CTopographyDialogBar* bar = view_->Bar();
    bar->m_measure.PressButton(kCmdTopoRoughness, on);
    // Volume, processing and valid ratio are turned off, leaving the roughness button alone to
    // decide whether there are parameters to copy.
    bar->m_measure.PressButton(kCmdTopoVolume, FALSE);
    bar->m_showProcessing = bar->m_showValidRatio = FALSE;
  }
  // The menu's listing at a right click; `choice` is picked from it.
  std::string RightClick(UINT choice) {
    std::vector<yrel::platform::UiCall> asked;
    // Installed before the click, because the menu is answered while SendMessage is still running.
    // Requests other than a menu get 0, and so does a menu when `choice` is 0, which picks
    // nothing.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      asked.push_back(call);
      yrel::platform::UiAnswer answer;
      answer.result = call.kind == yrel::platform::UiKind::Menu ? static_cast<int>(choice) : 0;
      return answer;
    });
    ::SendMessage(pane_->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    Pump();
    // The responder refers to the local `asked`, so it has to be removed before this function
    // returns.
    yrel::platform::ClearUiScript();
    return !asked.empty() && asked[0].kind == yrel::platform::UiKind::Menu ? asked[0].text : "<no menu>";
  }
  CTopographyPseudo3dView* pane_ = nullptr;
};

TEST_F(TopographySurfaceMenuTest, TheMenuOffersTheExportsOfTheShownSurfaceAndTheRenderWindowsOfItsChoice) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface(kCmdTopoFilled));
  // The listing joins the items with "|", writes each as label=command id, and shows a separator
  // as "-".
  const std::string head = "Metric equal ratio=1775|X-, Y- and Z-scaling=2665|X- and  Y-scaling=2667|No scaling=2666";
  const std::string triples = "|Export x,y,z - triples=1785|Copy x,y,z - triples to clipboard=1554";
  const std::string switches =
      "Show processing parameters=1720|Ratio of Valid Data Points=4422|-|Load Calculation Parameters=4420|"
      "Save Calculation Parameters=4421";
  struct Case {
    UINT item;
    bool table;
    std::string listing;
  } cases[] = {
      {kCmdTopoFilled, false, head + "|-|" + switches + "|-|Render Series=4419"},
      {kCmdTopoFilled, true, head + "|-|Copy parameters to clipboard=1552|" + switches + "|-|Render Series=4419"},
      {kCmdTopoGrid, false,
       head + "|-|Export grid=1778|Copy grid to clipboard=1551" + triples + "|-|" + switches + "|-|Render Series=4419"},
      {kCmdTopoProfiles, false,
       head + "|-|Export profiles=1780|Copy profiles to clipboard=1553" + triples + "|-|" + switches +
           "|-|Render Series=4419"},
      {kCmdTopoShaded, false,
       head + "|-|" + switches + "|-|Render properties=2588|Render Series=4419|Renderer=2587"},
  };
  for (const Case& c : cases) {
    // The last digit is the table flag, which tells the two kCmdTopoFilled cases apart in a
    // failure message.
    SCOPED_TRACE(c.item * 10 + c.table);
    Show(c.item);
    Tables(c.table);
    EXPECT_EQ(RightClick(0), c.listing);
  }
}

TEST_F(TopographySurfaceMenuTest, TheScalingChoiceSetsTheAxesAndFrameAndIsKeptInTheProfile) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface(kCmdTopoFilled));
  struct Case {
    UINT choice;
    BOOL xy, z, frame;
  } cases[] = {{CTopographyPseudo3dView::kScalingXY, TRUE, FALSE, TRUE},
               {CTopographyPseudo3dView::kScalingNone, FALSE, FALSE, FALSE},
               {CTopographyPseudo3dView::kScalingXYZ, TRUE, TRUE, TRUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    RightClick(c.choice);
    EXPECT_EQ(pane_->GetScaling(), c.choice);
    CPseudo3dRenderer* renderer = pane_->GetRenderer();
    EXPECT_EQ(renderer->m_showXYAxes, c.xy);
    EXPECT_EQ(renderer->m_showZAxis, c.z);
    EXPECT_EQ(renderer->m_showFrame, c.frame);
    // The stored number is the menu's command id itself, so a change to these ids would change the
    // meaning of values already kept.
    EXPECT_EQ(GetProfileLong("TopographyFlags", "Scaling", 0, 0, 2147483647), static_cast<long>(c.choice));
    // A pane made afterwards starts with the kept choice and gives it to its renderer.
    CTopographyPseudo3dView fresh;
    EXPECT_EQ(fresh.GetScaling(), c.choice);
  }
  RightClick(CTopographyPseudo3dView::kScalingNone);
  // The mode made again: the new surface pane's renderer has no axes.
  Show(kCmdTopoGrid);
  // The pane is asked for again from the view instead of through pane_, and refreshed so that
  // there is a renderer to look at.
  view_->GetPseudo3dPane()->RefreshSurface();
  ASSERT_TRUE(view_->GetPseudo3dPane()->GetRenderer());
  EXPECT_FALSE(view_->GetPseudo3dPane()->GetRenderer()->m_showXYAxes);
  // Puts all axes back, since the choice is kept in the profile and outlasts this pane.
  RightClick(CTopographyPseudo3dView::kScalingXYZ);
}

TEST_F(TopographySurfaceMenuTest, MetricEqualRatioDrawsTheHeightsAtTheScaleOfTheMapsExtent) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface(kCmdTopoFilled));
  CImageDataStore* map = view_->GetHeightMap();
  CZThresholdDialog* thresholds = view_->HeightThresholds();
  ASSERT_TRUE(map && thresholds);
  double dx = 0, dy = 0, dz = 0;
  map->GetVoxelSize(dx, dy, dz);
  // A zero plane distance would make the expected height 0 and the comparison below empty.
  ASSERT_GT(dz, 0);
  // The stack's planes over the diagonal of its extent, a third larger,
  // times the share of the levels between the thresholds.
  const double depth = kPlanes * dz, diagonal = std::hypot(kSamples * dx, kLines * dy);
  // With a depth of 10, a diagonal of 100 and thresholds 0 and 255 this gives 10 * 4 / 3, or 13.33
  // percent. The product starts from a double, so none of the divisions is cut to whole numbers.
  const double expected = depth * 100 / diagonal * 4 / 3 * (thresholds->m_upper - thresholds->m_lower) / 255;
  RightClick(CTopographyPseudo3dView::kCmdMetricEqualRatio);
  EXPECT_NEAR(pane_->GetRenderer()->GetHeightPercent(), expected, 1e-9);
  CScrollBar* height = pane_->GetBar(CPseudo3dView::kHeightBar);
  ASSERT_NE(height, nullptr);
  // The bar runs the other way from the height and holds whole numbers: 13.33 percent puts it at
  // 86.
  EXPECT_EQ(height->GetScrollPos(), static_cast<int>(100 - expected));
}

TEST_F(TopographySurfaceMenuTest, TheCopyItemsPutTheSurfaceValuesAndTheParametersOnTheClipboard) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface(kCmdTopoGrid));
  Tables(true);
  struct Case {
    UINT item, choice;
    BOOL list;
  } cases[] = {{kCmdTopoGrid, CTopographyPseudo3dView::kCmdCopyGrid, FALSE},
               {kCmdTopoGrid, CTopographyPseudo3dView::kCmdCopyTriples, TRUE},
               {kCmdTopoProfiles, CTopographyPseudo3dView::kCmdCopyProfiles, FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    Show(c.item);
    RightClick(c.choice);
    // Read now, because the direct call below writes to the same clipboard.
    const std::string copied = ClipboardText();
    ASSERT_TRUE(pane_->CopySurfaceValuesToClipboard(c.list));
    EXPECT_EQ(copied, ClipboardText()) << "the surface's values in the item's form";
    // Two empty texts would also be equal, so the copy must hold at least one line break.
    EXPECT_NE(copied.find('\n'), std::string::npos);
  }
  RightClick(CTopographyPseudo3dView::kCmdCopyParameters);
  CTextTable table;
  ASSERT_TRUE(BuildAreaTable(view_, pane_->GetValidFraction(), &pane_->GetParameters(), table));
  EXPECT_EQ(ClipboardText(), ParameterTableText(table));
  // Taken before the click, as the menu item flips the flag instead of setting it.
  const BOOL processing = view_->Bar()->m_showProcessing;
  RightClick(CTopographyPseudo3dView::kCmdShowProcessing);
  EXPECT_EQ(view_->Bar()->m_showProcessing, !processing);
}

// "Profile Dist." typed into the bar spaces the surface's grid and profiles:
// the copied values stand that many samples apart.
TEST_F(TopographySurfaceMenuTest, TheProfileDistanceTypedIntoTheBarSpacesTheSurfacesValues) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface(kCmdTopoGrid));
  CTopographyDialogBar* bar = view_->Bar();
  CImageDataStore* map = view_->GetHeightMap();
  ASSERT_TRUE(map && map->HasData());
  double dx = 0, dy = 0, dz = 0;
  map->GetVoxelSize(dx, dy, dz);
  for (int distance : {3, 7}) {
    SCOPED_TRACE(distance);
    CEdit& edit = bar->m_rows[0].editControl;
    edit.SetWindowText(std::to_string(distance).c_str());
    // Setting the text from code does not count as typing, so the field is marked as modified
    // before Enter hands the value over.
    edit.SendMessage(EM_SETMODIFY, TRUE);
    edit.SendMessage(WM_CHAR, VK_RETURN);
    Pump();
    ASSERT_EQ(bar->GetProfileDistance(), distance);
    RightClick(CTopographyPseudo3dView::kCmdCopyGrid);
    const std::string copied = ClipboardText();
    // The header's columns: "\tX: x0\tX: x1...".
    std::vector<double> xs;
    // Looks no further than the first carriage return, so just the header line is read. The 4
    // skips the tab, "X", colon and space, and stod stops at the next tab.
    for (size_t at = copied.find("\tX: "); at != std::string::npos && at < copied.find('\r');
         at = copied.find("\tX: ", at + 1))
      xs.push_back(std::stod(copied.substr(at + 4)));
    // Rounds up, because the column at sample 0 counts too. With 50 samples and a distance of 7
    // that is 56 / 7 = 8 columns, at samples 0 to 49.
    ASSERT_EQ(xs.size(), static_cast<size_t>((kSamples + distance - 1) / distance)) << copied.substr(0, 200);
    // The voxel size is in metres and the header in micrometres. The tolerance leaves room for two
    // values each rounded to two decimals, up to 0.005 apiece.
    EXPECT_NEAR(xs[1] - xs[0], distance * dx * 1e6, 0.011) << copied.substr(0, 200);
  }
}

// New render properties (2336 from the render-properties window) light the
// surface and become those of the series window's current position, so a
// series started next renders with them.
TEST_F(TopographySurfaceMenuTest, NewRenderPropertiesReachTheSurfaceAndTheSeriesWindowsCurrentPosition) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface(kCmdTopoFilled));
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  bars->ShowToolWindow(kToolTopoSeries, FALSE);
  bars->ShowToolWindow(kToolTopoRender, FALSE);
  auto* series = dynamic_cast<CTopoSeriesDialog*>(bars->GetToolWindow(kToolTopoSeries));
  auto* render = dynamic_cast<CRenderPropertyDialog*>(bars->GetToolWindow(kToolTopoRender));
  // The casts give null when a window is absent or of another type, so both are checked before
  // use.
  ASSERT_TRUE(series && render);
  // Gives the series window the surface's angles first, so the tilt compared at the end has a
  // known source.
  ASSERT_TRUE(pane_->StoreAnglesInSeries());
  render->m_record.materialShininess = 0.75;
  render->m_record.backgroundColor = 0x123456;
  // Writing to the record alone does not tell the view; this command makes it take the properties
  // over.
  Command(CRenderPropertyDialog::kNotifyCommand);
  EXPECT_DOUBLE_EQ(pane_->GetRenderProperties().materialShininess, 0.75);
  const CRender3dPropertiesEx& current = series->GetSetup().GetCurrentSettings()->ElementAt(0);
  EXPECT_DOUBLE_EQ(current.materialShininess, 0.75);
  EXPECT_EQ(current.backgroundColor, 0x123456u);
  EXPECT_NEAR(current.tilt, pane_->GetRenderer()->GetTipAngle(), 1e-9) << "the angles stay the surface's";
}

TEST_F(TopographySurfaceMenuTest, TheSeriesWindowGetsTheSurfacesAnglesAndGivesItsOwnBack) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface(kCmdTopoFilled));
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  bars->ShowToolWindow(kToolTopoSeries, FALSE);
  bars->ShowToolWindow(kToolTopoRender, FALSE);
  auto* series = dynamic_cast<CTopoSeriesDialog*>(bars->GetToolWindow(kToolTopoSeries));
  ASSERT_NE(series, nullptr);
  CPseudo3dRenderer* renderer = pane_->GetRenderer();
  // These are bar positions, two of them reversed: tip is 90 - 55 = 35 and height is 100 - 35 =
  // 65.
  pane_->SetAnglePositions(40, 55, 35);  // turn 40, tip 35, height 65 percent
  ASSERT_TRUE(pane_->StoreAnglesInSeries());
  double tilt = 0, rotation = 0, height = 0;
  ASSERT_TRUE(series->GetCurrentPosition(&tilt, &rotation, &height, nullptr));
  EXPECT_NEAR(tilt, renderer->GetTipAngle(), 1e-9);
  EXPECT_NEAR(rotation, renderer->GetTurnAngle(), 1e-9);
  EXPECT_NEAR(height, 65, 1e-9);

  CRender3dPropertiesEx properties;
  properties.CopyFrom(pane_->GetRenderProperties());
  // The order here is tilt, rotation, height. The properties are a copy of the pane's own, so the
  // position is what changes.
  ASSERT_TRUE(series->SetCurrentPosition(30, 45, 70, properties));
  Command(CTopoSeriesDialog::kCodePositionChanged);
  double turning = 0, tipping = 0, heightBar = 0;
  pane_->GetAnglePositions(&turning, &tipping, &heightBar);
  EXPECT_EQ(turning, 45);
  EXPECT_EQ(tipping, 60) << "90 - tip";
  EXPECT_EQ(heightBar, 30) << "100 - height";
  EXPECT_NEAR(renderer->GetHeightPercent(), 70, 1e-9);
}

// The shaded surface keeps its last picture until it is rendered again: new
// data and moved profile cursors render it anew.
TEST_F(TopographySurfaceMenuTest, NewDataAndTheProfileCursorsRenderTheShadedSurfaceAnew) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface(kCmdTopoShaded));
  COpenGlSurface* surface = pane_->GetOpenGlWindow();
  ASSERT_TRUE(surface && surface->m_hWnd);
  // A local copy that the lambdas can capture by value, which a member can't be.
  CTopographyPseudo3dView* pane = pane_;
  const struct {
    const char* what;
    std::function<void()> action;
  } cases[] = {{"new data", [pane] { pane->RefreshSurface(); }},
               {"the profile cursors", [pane] { pane->ShowProfilePositions(); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pump();
    ::ValidateRect(surface->m_hWnd, nullptr);
    // Pending painting was delivered and the window validated, so an update region found later
    // comes from the action.
    ASSERT_FALSE(::GetUpdateRect(surface->m_hWnd, nullptr, FALSE));
    c.action();
    // Asked before messages are pumped again, because painting would clear the region and hide the
    // request.
    EXPECT_TRUE(::GetUpdateRect(surface->m_hWnd, nullptr, FALSE)) << "the surface is to be rendered";
  }
}

}  // namespace
}  // namespace TopographySurfaceMenuTests
