// One mouse, one tool: when a tool of one bar takes the image window's mouse,
// the pressed tools of the other bars are let go, and a crop in progress ends.
#include <gtest/gtest.h>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/OverlayDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/measure/IntensityProfileDialogBar.h"
#include "dataserver/toolbars/measure/LinscanXyDialogBar.h"
#include "dataserver/toolbars/measure/MeanOfLineDialogBar.h"
#include "dataserver/toolbars/measure/MeanOfRoiDialogBar.h"
#include "dataserver/toolbars/measure/ProfileDialogBar.h"
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"
#include "dataserver/toolbars/volume/OrthoDialogBar.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/views/window/tests/ImageWindowViewTest.h"

namespace {

// A bar's tool: the bar, the button's command and the mouse mode it belongs to.
struct Tool {
  const char* name;
  // The bar is needed beside the command because commands repeat: kCmdRoiRectangle and
  // kCmdLineSetMode each stand in two rows with different bars.
  int bar, command, mode;
};
// The rows cover mouse modes 1, 3 and 4. Modes 0, 2 and 5 have no tool here, so under those the
// test expects the buttons to be up.
constexpr Tool kTools[] = {
    {"overlay rectangle", kBarOverlay, kCmdOverlayRectangle, 1},
    {"mean-of-regions rectangle", kBarMeanOfRoi, kCmdRoiRectangle, 1},
    {"spectral-region rectangle", kBarSpectralRoi, kCmdRoiRectangle, 1},
    {"mean-of-line rectangle", kBarMeanOfLine, kCmdLineRectangle, 1},
    {"intensity-profile rectangle", kBarIntensityProfile, kCmdProfileToolRectangle, 1},
    {"profile set line", kBarProfile, kCmdLineSetMode, 4},
    {"topography set line", kBarTopography, kCmdTopoSetLine, 4},
    {"line-scan set line", kBarLinscanXy, kCmdLineSetMode, 4},
    {"section point", kBarOrtho, kCmdOrthoSelect, 3},
};

// What the child window search is looking for and what it found, handed to the callback as its
// LPARAM.
struct FindToolbar {
  int command;
  CKqvToolbarControl* found;
};

// Stops the enumeration at the first tool bar that has the button, by returning FALSE. Children
// that are no such tool bar give a null cast and are passed over, and found stays null when none
// matches.
BOOL CALLBACK TestChild(HWND child, LPARAM param) {
  auto* find = reinterpret_cast<FindToolbar*>(param);
  auto* toolbar = dynamic_cast<CKqvToolbarControl*>(CWnd::FromHandlePermanent(child));
  RECT r{};
  // The rectangle itself is not used; the call succeeding is what tells that the tool bar holds
  // the button.
  if (toolbar && toolbar->GetButtonRectById(find->command, &r)) {
    find->found = toolbar;
    return FALSE;
  }
  return TRUE;
}

class ControlBarToolsTest : public ImageWindowViewTest {
 protected:
  void SetUp() override {
    ImageWindowViewTest::SetUp();
    // The store is filled before the view is opened, so the view opens on a recording that has an
    // image.
    store_ = Fill(document_, 1, 1, 1, 20, 24);
    ASSERT_NE(OpenXY(), nullptr);
  }
  // The tool bar of a shown bar that holds the button.
  CKqvToolbarControl* ToolbarOf(int bar, int command) {
    // The bar is shown before it is searched, since the search runs over the children of its
    // window. A bar without a window gives null.
    xy_->ShowBar(bar, TRUE);
    CWnd* window = xy_->GetBar<CWnd>(bar);
    if (!window || !window->m_hWnd) return nullptr;
    FindToolbar find{command, nullptr};
    ::EnumChildWindows(window->m_hWnd, TestChild, reinterpret_cast<LPARAM>(&find));
    return find.found;
  }
  void Click(CKqvToolbarControl* toolbar, int command) { ClickToolbarButton(*toolbar, command); }
  CImageDataStore* store_ = nullptr;
};

}  // namespace

TEST_F(ControlBarToolsTest, EachMouseModeKeepsOnlyItsOwnBarsToolsDown) {
  // Runs through each pairing of a pressed tool with a mouse mode, 9 times 6, and looks at the
  // nine buttons after each.
  for (const Tool& taken : kTools) {
    for (int mode : {0, 1, 2, 3, 4, 5}) {
      for (const Tool& t : kTools) {
        CKqvToolbarControl* toolbar = ToolbarOf(t.bar, t.command);
        ASSERT_NE(toolbar, nullptr) << t.name;
        // Sets each button afresh, so no state is left from the round before. Rows are compared by
        // address, because a command alone would match the tools of two bars.
        toolbar->PressButton(t.command, &t == &taken);
      }
      xy_->ResetControlBars(mode);
      EXPECT_EQ(xy_->GetMouseMode(), mode);
      // A button may stay down just when it was the pressed one and its mode is the new one. The
      // topography line, of mode 4, stays down under mode 4 and comes up under mode 1.
      for (const Tool& t : kTools)
        EXPECT_EQ(ToolbarOf(t.bar, t.command)->GetDownFlag(t.command) != 0, &t == &taken && t.mode == mode)
            << t.name << " pressed as " << taken.name << ", mouse mode " << mode;
    }
  }
}

TEST_F(ControlBarToolsTest, ADrawingToolEndsTheCropAndTheCropReleasesTheDrawingTool) {
  CKqvToolbarControl* crop = ToolbarOf(kBarSelect, kCmdCropScanArea);
  CKqvToolbarControl* tools = ToolbarOf(kBarOverlay, kCmdOverlayRectangle);
  ASSERT_NE(crop, nullptr);
  ASSERT_NE(tools, nullptr);
  auto* overlay = xy_->GetBar<COverlayDialogBar>(kBarOverlay);
  auto* select = xy_->GetBar<CDialogBarSelectDialogBar>(kBarSelect);
  ASSERT_TRUE(select->SetOverlayDown(TRUE));

  Click(tools, kCmdOverlayRectangle);
  ASSERT_TRUE(overlay->IsRectangleDown());
  ASSERT_EQ(xy_->GetMouseMode(), 1);

  // Takes the mouse while the rectangle tool still has it: mode 1 gives way to 5 and the overlay
  // bar must release its button.
  Click(crop, kCmdCropScanArea);
  EXPECT_TRUE(xy_->Frame().IsCropOn());
  EXPECT_EQ(xy_->GetMouseMode(), 5) << "the frame has the mouse";
  EXPECT_FALSE(overlay->IsRectangleDown()) << "the drawing tool let go";
  // Such a drag would draw a rectangle if the tool were still active, so the empty overlay below
  // shows that the crop frame got the mouse.
  Drag(OverSample(3, 3), OverSample(9, 9));
  DisplayOverlayRef drawn = document_.ViewManager().GetImageDisplay()->GetImageOverlay(store_, TRUE);
  EXPECT_EQ(drawn->GetElementCount(), 0) << "nothing drawn while cropping";

  // The opposite direction: the mouse goes back to mode 1, and both the crop button and the frame
  // must be off.
  Click(tools, kCmdOverlayRectangle);
  EXPECT_EQ(xy_->GetMouseMode(), 1);
  EXPECT_FALSE(select->IsCropDown());
  EXPECT_FALSE(xy_->Frame().IsCropOn()) << "the released crop button switched the frame off";

  // Two clicks on the same button: the first switches the frame on again, the second switches it
  // off without another tool taking over.
  Click(crop, kCmdCropScanArea);
  ASSERT_TRUE(xy_->Frame().IsCropOn());
  Click(crop, kCmdCropScanArea);
  EXPECT_FALSE(xy_->Frame().IsCropOn()) << "the button switches it off again";
}

TEST_F(ControlBarToolsTest, AnotherDisplayModeEndsTheLineToolsAndKeepsZoomAndRegionEditing) {
  CRecordingViewManager& manager = document_.ViewManager();
  auto* profile = xy_->GetBar<CProfileDialogBar>(kBarProfile);
  // Entering the profile mode gives its line tool the mouse. Leaving it again must free the mouse
  // and also release the button on the bar, which are checked separately.
  ASSERT_TRUE(manager.SwitchMode(kViewModeProfile, FALSE, TRUE));
  ASSERT_EQ(manager.GetMouseMode(), 4) << "the profile's line has the mouse";
  ASSERT_TRUE(profile->m_modes.GetDownFlag(kCmdLineSetMode));
  ASSERT_TRUE(manager.SwitchMode(kViewModeXY, FALSE, TRUE));
  EXPECT_EQ(manager.GetMouseMode(), 0);
  EXPECT_FALSE(profile->m_modes.GetDownFlag(kCmdLineSetMode)) << "the profile bar let go of its line tool";

  // Mode 2 comes before mode 1 on purpose of the last check: region editing, set last, must have
  // taken the mouse from the zoom bar.
  const struct {
    int mode;
  } kept[] = {{2}, {1}};
  for (const auto& k : kept) {
    xy_->ResetControlBars(k.mode);
    // Goes to the gallery and back, so the mouse mode is checked after leaving the x-y view and
    // after returning to it.
    for (int view : {kViewModeGallery, kViewModeXY}) {
      ASSERT_TRUE(manager.SwitchMode(view, FALSE, TRUE));
      EXPECT_EQ(manager.GetMouseMode(), k.mode) << "view mode " << view;
    }
  }
  EXPECT_FALSE(xy_->GetBar<CZoomDialogBar>(kBarZoom)->IsMouseZoom()) << "region editing took the mouse from zoom";
}

TEST_F(ControlBarToolsTest, TheZoomBarsButtonGivesTheMouseToTheZoomAndTakesItBack) {
  CRecordingViewManager& manager = document_.ViewManager();
  const struct {
    const char* name;
    // The mouse mode before the click. The next two fields are the state of the zoom bar's own
    // mouse button and whether the bar is expected to be shown after the click; the last is the
    // mouse mode expected then.
    int before;
    BOOL mouseZoom, shown;
    int after;
  } cases[] = {
      {"shown with its mouse zoom down: zoom has the mouse", 0, TRUE, TRUE, 2},
      {"shown with its mouse zoom up: the mouse stays free", 0, FALSE, TRUE, 0},
      {"shown while regions are edited: the regions keep it", 1, TRUE, TRUE, 1},
      {"hidden while zoom has the mouse: the mouse is free again", 2, TRUE, FALSE, 0},
      {"hidden while a line is set: the line keeps it", 4, FALSE, FALSE, 4},
  };
  CKqvToolbarControl* select = ToolbarOf(kBarSelect, kCmdShowZoomBar);
  ASSERT_NE(select, nullptr);
  auto* zoom = xy_->GetBar<CZoomDialogBar>(kBarZoom);
  ASSERT_NE(zoom, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The click toggles the button, so it is first put into the opposite of the state wanted: for
    // a case that shows the bar it starts up, and the click presses it.
    select->PressButton(kCmdShowZoomBar, !c.shown);
    manager.SetMouseMode(c.before);
    zoom->SetMouseZoom(c.mouseZoom);
    Click(select, kCmdShowZoomBar);
    // Confirms that the click did toggle the button before the bar and the mouse mode are judged.
    ASSERT_EQ(select->GetDownFlag(kCmdShowZoomBar) != 0, c.shown != FALSE);
    EXPECT_EQ(xy_->GetBars()->IsBarShown(kBarZoom), c.shown);
    EXPECT_EQ(manager.GetMouseMode(), c.after);
  }
}
