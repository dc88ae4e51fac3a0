// The session's region editor and FCS position markers reach the current
// image window's view through the document and its view manager: what the
// user draws there comes back to the editor and its region events, the
// markers are drawn over the window, and a window left behind lets go.
#include <gtest/gtest.h>

#include <algorithm>


#include "dataserver/display/ImageDisplay.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/tests/ClientEventNumbers.h"
#include "dataserver/session/tests/SessionWindowTest.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "dataserver/toolbars/tools/RoiEditorDialog.h"
#include "dataserver/views/modes/RecordingViewXY.h"

namespace {

// Puts the region editor and the FCS markers to work on image windows and checks both ends: the
// overlay and mouse mode the window has, and the events the client hears. The region editor's
// overlay sits in the display's tool A place and the marker overlay in its tool B place, while the
// view has a single mouse mode, so the tool opened last has the mouse. Both overlays move along
// when another window becomes current. Drag turns image points into client points and sends a
// press, a move and a release, which is how a region gets drawn.
class SessionRegionToolsTest : public SessionWindowTest {
 protected:
  void Drag(CRecordingView* view, POINT from, POINT to) {
    RECT image{};
    view->CalcImageRect(&image);
    auto at = [&](POINT p) { return MAKELPARAM(image.left + p.x, image.top + p.y); };
    ::SendMessage(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at(from));
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, at(to));
    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, at(to));
  }
};

}  // namespace

TEST_F(SessionRegionToolsTest, TheRegionEditorDrawsInTheCurrentWindowAndHearsOfEveryRegionDrawn) {
  EventNumbers log;
  SHORT ok = 0;
  darvo->SetEventHandler(&log, &ok);
  CRecordingDocument* first = Window(1, kViewModeXY);
  ASSERT_NE(first, nullptr);
  CRecordingView* view = ViewOf(first);
  ASSERT_NE(view, nullptr);
  SHORT shown = 0;
  ASSERT_EQ(darvo->DefineRoisModlessDialog(&shown), S_OK);
  CRoiEditorDialog* editor = root->RoiEditor();
  ASSERT_NE(editor, nullptr);
  // The overlay belongs to the session recording, not to the window, which is why it can pass from
  // one window to the next.
  CVectorOverlay* regions = root->GetSessionRecording()->GetRoiOverlay();
  ASSERT_EQ(editor->GetOverlay(), regions);
  CImageDisplay* display = first->ViewManager().GetImageDisplay();
  EXPECT_EQ(display->GetToolAOverlay(), regions) << "the editor's regions are edited in the window";
  EXPECT_EQ(view->GetMouseMode(), CRecordingViewManager::kRegionEditorMouseMode);

  // Starts from no regions, so the single drag below takes the list from unusable to usable, and
  // that change is what makes the event.
  regions->RemoveAllElements();
  regions->SetDrawingMode(kOverlayRectangle, TRUE);
  // Both lists are cleared together, since values[i] belongs to events[i].
  log.events.clear(), log.values.clear();
  Drag(view, POINT{3, 3}, POINT{12, 10});
  ASSERT_EQ(regions->GetElementCount(), 1);
  EXPECT_TRUE(editor->IsModified()) << "the editor heard of the drawn region";
  // Counts the event together with its value 1, so that a repeated notice during the drag would
  // show as 2.
  int usable = 0;
  for (size_t i = 0; i < log.events.size(); ++i)
    usable += log.events[i] == eRootRoisListValidStateChanged && log.values[i] == 1;
  EXPECT_EQ(usable, 1) << "the scan regions became usable, once";

  int scanTime = 0;
  for (size_t i = 0; i < log.events.size(); ++i)
    scanTime += log.events[i] == eRootScanTimeChanged && log.values[i] == 1;
  EXPECT_EQ(scanTime, 1) << "the ended drag told the client its scan time may have changed, once";

  // Another window becomes current: the first lets go of the regions.
  CRecordingDocument* second = Window(1, kViewModeXY);
  ASSERT_NE(second, nullptr);
  // Opening the second window makes it current without further calls; the overlay has to leave the
  // first display and appear in the second.
  ASSERT_EQ(root->GetCurrentDocument(), second);
  EXPECT_EQ(display->GetToolAOverlay(), nullptr);
  EXPECT_EQ(second->ViewManager().GetImageDisplay()->GetToolAOverlay(), regions);
  ::SendMessageA(editor->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCLOSE, BN_CLICKED), 0);
  darvo->ReleaseEventHandler();
}

TEST_F(SessionRegionToolsTest, TheFcsCrosshairIsDrawnOverTheCurrentWindowAndFollowsAPress) {
  CRecordingDocument* document = Window(1, kViewModeXY);
  ASSERT_NE(document, nullptr);
  CRecordingView* view = ViewOf(document);
  ASSERT_NE(view, nullptr);
  CImageDataStore* store = nullptr;
  ASSERT_EQ(document->GetMainStore(&store), 1);
  // One micrometre per sample, so the coordinates expected below are sample distances times 1e-6.
  store->SetVoxelSize(1e-6, 1e-6, 1e-6);
  ASSERT_EQ(darvo->put_FcsSelectKqvCorsshair(VARIANT_TRUE), S_OK);
  EXPECT_EQ(view->GetMouseMode(), CRecordingViewManager::kFcsMarkerMouseMode);
  IDisplayOverlay* marks = document->ViewManager().GetImageDisplay()->GetToolBOverlay();
  ASSERT_NE(marks, nullptr);
  ASSERT_EQ(marks->GetElementCount(), 2) << "one crosshair of two lines";

  RECT image{};
  view->CalcImageRect(&image);
  // The middle of sample 4, line 5, at whatever zoom the window shows.
  const LPARAM at = MAKELPARAM(image.left + (image.right - image.left) * 9 / 40,
                               image.top + (image.bottom - image.top) * 11 / 48);
  ::SendMessage(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, at);
  DOUBLE x = 0, y = 0, z = 0;
  SHORT answered = 0;
  ASSERT_EQ(darvo->FcsGetKqvCoordinates(&x, &y, &z, &answered), S_OK);
  EXPECT_TRUE(answered);
  // Sample 4 of 20 and line 5 of 24, from the image centre.
  EXPECT_NEAR(x, (4 - 9.5) * 1e-6, 1e-12);
  EXPECT_NEAR(y, (11.5 - 5) * 1e-6, 1e-12);
  // Switching the mode off also takes the marks out of the window's tool B place.
  ASSERT_EQ(darvo->put_FcsSelectKqvCorsshair(VARIANT_FALSE), S_OK);
  EXPECT_EQ(document->ViewManager().GetImageDisplay()->GetToolBOverlay(), nullptr);
}

TEST_F(SessionRegionToolsTest, TheFcsMarkersFollowTheCurrentWindowAndAnotherToolTellsTheClient) {
  EventNumbers log;
  SHORT ok = 0;
  darvo->SetEventHandler(&log, &ok);
  CRecordingDocument* first = Window(1, kViewModeXY);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(darvo->put_FcsSelectKqvCorsshair(VARIANT_TRUE), S_OK);
  CImageDisplay* firstDisplay = first->ViewManager().GetImageDisplay();
  // Kept to compare with the second window: the same overlay object moves, no new one is made.
  IDisplayOverlay* marks = firstDisplay->GetToolBOverlay();
  ASSERT_NE(marks, nullptr);

  // The crosshair goes with the window the user works in.
  CRecordingDocument* second = Window(1, kViewModeXY);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(root->GetCurrentDocument(), second);
  EXPECT_EQ(firstDisplay->GetToolBOverlay(), nullptr) << "the window left behind no longer shows the crosshair";
  EXPECT_EQ(second->ViewManager().GetImageDisplay()->GetToolBOverlay(), marks);
  CRecordingView* view = ViewOf(second);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetMouseMode(), CRecordingViewManager::kFcsMarkerMouseMode);

  // The region editor takes the window's mouse: the client hears that the
  // marker cursor is gone, once.
  log.events.clear(), log.values.clear();
  SHORT shown = 0;
  ASSERT_EQ(darvo->DefineRoisModlessDialog(&shown), S_OK);
  EXPECT_EQ(view->GetMouseMode(), CRecordingViewManager::kRegionEditorMouseMode);
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), eFcsMouseCursorModeChanged), 1);
  ::SendMessageA(root->RoiEditor()->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCLOSE, BN_CLICKED), 0);

  // Without a marker mode on, another tool tells nothing.
  ASSERT_EQ(darvo->put_FcsSelectKqvCorsshair(VARIANT_FALSE), S_OK);
  // On and off again: the view first gets the marker mouse mode back from the closed editor and
  // then gives it up, so the editor opens with no marker mode on.
  ASSERT_EQ(darvo->put_FcsSelectKqvCorsshair(VARIANT_TRUE), S_OK);
  ASSERT_EQ(view->GetMouseMode(), CRecordingViewManager::kFcsMarkerMouseMode);
  ASSERT_EQ(darvo->put_FcsSelectKqvCorsshair(VARIANT_FALSE), S_OK);
  log.events.clear(), log.values.clear();
  ASSERT_EQ(darvo->DefineRoisModlessDialog(&shown), S_OK);
  // The same request as before now finds no marker cursor to take away, so there is nothing to
  // tell.
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), eFcsMouseCursorModeChanged), 0);
  ::SendMessageA(root->RoiEditor()->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCLOSE, BN_CLICKED), 0);
  darvo->ReleaseEventHandler();
}

TEST_F(SessionRegionToolsTest, RegionsAClientSetsThroughTheListAreAnnouncedWhenItAsksForTheRegionUpdate) {
  using namespace yrel::session::testing;
  // The dispatch id of the member through which the client asks for the region update.
  constexpr DISPID kUpdateRoiDialog = 99;
  EventNumbers log;
  SHORT ok = 0;
  darvo->SetEventHandler(&log, &ok);
  // Returns the values of the validity events since the last call and empties the log, so each
  // check sees only what happened after the one before.
  auto validity = [&] {
    std::vector<LONG> states;
    for (size_t i = 0; i < log.events.size(); ++i)
      if (log.events[i] == eRootRoisListValidStateChanged) states.push_back(log.values[i]);
    log.events.clear(), log.values.clear();
    return states;
  };
  CComPtr<IDispatch> regions = CallObject(darvo, darvo::kRoiList);
  ASSERT_TRUE(regions);
  Call(regions, overlay::kRemoveAllDrawingElements);
  // Called for its clearing alone: what emptying the list may have told is not part of the test.
  validity();
  // Adding a region through the list object is not checked for an event here; the announcement is
  // looked for after the update call that follows.
  ASSERT_EQ(CallLong(regions, overlay::kAddSimpleDrawingElement, {overlay::kRectangle, LONG(2), LONG(3), LONG(9), LONG(8)}),
            -1);
  ASSERT_EQ(Invoke(darvo, kUpdateRoiDialog, {}, nullptr), S_OK);
  EXPECT_EQ(validity(), std::vector<LONG>{1}) << "the scan regions became usable";
  // The update compares with the state last announced. Asked again without a change it tells
  // nothing; after the list is emptied it tells 0.
  ASSERT_EQ(Invoke(darvo, kUpdateRoiDialog, {}, nullptr), S_OK);
  EXPECT_EQ(validity(), std::vector<LONG>{}) << "nothing changed since";
  Call(regions, overlay::kRemoveAllDrawingElements);
  ASSERT_EQ(Invoke(darvo, kUpdateRoiDialog, {}, nullptr), S_OK);
  EXPECT_EQ(validity(), std::vector<LONG>{0}) << "no scan region is left";
  darvo->ReleaseEventHandler();
}
