// What every view of the image window does through its base: automation
// mouse events only when switched on, the hot spot within the counts, the
// status line's items and the intensity under the mouse, the display-mode
// buttons, region pixels moved all or nothing, the channel update from the
// channels bar and the view manager's broadcasts of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/window/BrightnessContrastDialog.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/toolbars/window/ColorPaletteDialog.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/base/tests/FailingRegionEngine.h"
#include "dataserver/views/modes/AnnotationWindow.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/status/RecordingViewStatusBar.h"
#include "dataserver/views/window/ImageWindowManager.h"
#include "dataserver/views/window/tests/ImageWindowViewTest.h"

namespace {

// Records the event numbers in the order they arrive and drops the second argument, so a test can
// compare a whole sequence. Nothing clears the list by itself: a test empties it before the step
// it wants to observe.
class EventRecorder : public IImageWindowEventClient {
 public:
  void OnImageWindowEvent(LONG event, LONG) override { events.push_back(event); }
  std::vector<LONG> events;
};

class RecordingViewBaseTest : public ImageWindowViewTest {
 protected:
  // The recorder is registered last, so events fired while the window opens do not reach it. The
  // function returns void because ASSERT_NE leaves it with a plain return.
  void Open(int channels, int times, int planes, int lines, int samples, int type = kImageType16Bit) {
    Fill(document_, channels, times, planes, lines, samples, type);
    view_ = OpenXY();
    ASSERT_NE(view_, nullptr);
    document_.ViewManager().SetEventClient(&events_);
  }
  // A window part of another type, or one without a status bar, gives an empty text, so a
  // comparison fails with a readable message instead of going through a null pointer.
  std::string StatusText() {
    auto* part = dynamic_cast<CImageWindowManager*>(document_.ViewManager().GetWindowPart());
    return part && part->GetStatusBar() ? part->GetStatusBar()->GetText() : "";
  }

  EventRecorder events_;
  CRecordingViewXY* view_ = nullptr;
};

}  // namespace

TEST_F(RecordingViewBaseTest, MouseEventsReachAutomationOnlyWhileSwitchedOn) {
  Open(1, 1, 1, 20, 24);
  const POINT at = OverSample(3, 4);
  // Plays one complete click: a move, a press, a move with the button held and a release. The list
  // is emptied first, so the result holds this gesture's events and none of an earlier case.
  auto gesture = [&] {
    events_.events.clear();
    Mouse(WM_MOUSEMOVE, 0, at);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, at);
    Mouse(WM_LBUTTONUP, 0, at);
    return events_.events;
  };
  // The fired list is in order of arrival, not of switching on: with 201 and 203 enabled, 203
  // comes first. Event 202 is expected once although the gesture moves the mouse twice.
  struct Case {
    std::vector<LONG> enabled, fired;
  } cases[] = {{{}, {}}, {{202}, {202}}, {{201, 203}, {203, 201}}, {{201, 202, 203, 204}, {202, 203, 201, 204}}};
  CRecordingViewManager& manager = document_.ViewManager();
  for (const Case& c : cases) {
    // The switches outlast a case, so all four are turned off first. Without this, 202 from the
    // second case would still fire in the third, which expects only 203 and 201.
    for (LONG e = 201; e <= 204; ++e) manager.EnableImageWindowEvent(e, FALSE);
    for (LONG e : c.enabled) manager.EnableImageWindowEvent(e, TRUE);
    EXPECT_EQ(gesture(), c.fired) << "with " << c.enabled.size() << " events on";
  }
  // The last case left all four events on. Taking 204 away leaves 203 enabled for the press below,
  // which has no matching release; the capture is therefore given back by hand.
  manager.EnableImageWindowEvent(204, FALSE);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, at);
  EXPECT_EQ(::GetCapture(), view_->m_hWnd) << "203 captures the mouse";
  ::ReleaseCapture();
}

// Automation's mouse position is the hit test where the cursor is now, not
// where the view last saw the mouse.
TEST_F(RecordingViewBaseTest, TheMousePositionIsTheVoxelUnderTheCursorNow) {
  Open(1, 3, 2, 20, 24);
  CRecordingViewManager& manager = document_.ViewManager();
  // The cursor supplies only a line and a sample; time point and plane must come from the position
  // shown. Setting time 2 and plane 1 makes both differ from zero, so the result below shows where
  // they came from.
  ASSERT_EQ(view_->SetHotSpot(0, 2, 1, 0, 0), 1);
  POINT at = OverSample(3, 4);
  Mouse(WM_MOUSEMOVE, 0, OverSample(10, 12));
  ::ClientToScreen(view_->m_hWnd, &at);
  ASSERT_TRUE(::SetCursorPos(at.x, at.y));
  LONG c = -1, t = -1, z = -1, y = -1, x = -1;
  EXPECT_TRUE(manager.GetCurrentMousePosition(&c, &t, &z, &y, &x));
  EXPECT_EQ((std::vector<LONG>{c, t, z, y, x}), (std::vector<LONG>{-1, 2, 1, 4, 3})) << "the XY view shows every channel";
  RECT window{};
  ::GetWindowRect(view_->m_hWnd, &window);
  // A point 200 pixels beyond the window's lower right corner is outside the view whatever its
  // size.
  ASSERT_TRUE(::SetCursorPos(window.right + 200, window.bottom + 200));
  EXPECT_FALSE(manager.GetCurrentMousePosition(&c, &t, &z, &y, &x)) << "the cursor is off the image";
  // A failed query also writes its outputs: the values 2, 1, 4 and 3 of the earlier success are
  // replaced by zeros, so a caller cannot read the old position by mistake.
  EXPECT_EQ((std::vector<LONG>{c, t, z, y, x}), (std::vector<LONG>{0, 0, 0, 0, 0}));
  ASSERT_TRUE(::SetCursorPos(at.x, at.y));
  EXPECT_TRUE(manager.GetCurrentMousePosition(nullptr, nullptr, nullptr, &y, nullptr)) << "each out may be null";
  EXPECT_EQ(y, 4);
}

TEST_F(RecordingViewBaseTest, TheHotSpotStaysWithinTheCounts) {
  Open(2, 3, 4, 20, 24);
  // Each argument is limited on its own to 0 up to its count less one. With 2 channels, 3 time
  // points, 4 planes, 20 lines and 24 samples, {2, 5, 4, 20, 99} becomes {1, 2, 3, 19, 23}, and
  // negative values become 0.
  struct Case {
    int in[5];   // channel, time, z, y, x
    int out[5];
  } cases[] = {
      {{-1, -5, -2, -3, -4}, {0, 0, 0, 0, 0}},
      {{1, 2, 3, 19, 23}, {1, 2, 3, 19, 23}},
      {{2, 5, 4, 20, 99}, {1, 2, 3, 19, 23}},
  };
  for (const Case& c : cases) {
    // The result is 1 for positions out of range as well: they are moved to the nearest valid one,
    // not refused.
    EXPECT_EQ(view_->SetHotSpot(c.in[0], c.in[1], c.in[2], c.in[3], c.in[4]), 1);
    const int got[5] = {view_->GetChannelPosition(), view_->GetTimePositionOfHotSpot(),
                        view_->GetPlanePositionOfHotSpot(), view_->GetPositionY(), view_->GetPositionX()};
    LONG kept[5] = {};
    ASSERT_TRUE(document_.ViewManager().GetHotSpot(&kept[0], &kept[1], &kept[2], &kept[3], &kept[4]));
    const CDisplayParameters& p = document_.ViewManager().GetImageDisplay()->Parameters();
    // The display parameters are compared for time, plane, line and sample only. The first slot
    // repeats the expected channel, so that one loop can run over all three arrays with the same
    // index.
    const int shown[5] = {c.out[0], p.m_timeIndex, p.m_sectionZ, p.m_sectionY, p.m_sectionX};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(got[i], c.out[i]) << "argument " << i << " from " << c.in[i];
      EXPECT_EQ(kept[i], i == 0 ? 0 : c.out[i]) << "argument " << i << " (the channel is never reported)";
      EXPECT_EQ(shown[i], c.out[i]) << "argument " << i;
    }
  }
  // Automation's hot spot moves the current view, within its data.
  document_.ViewManager().SetHotSpot(0, 1, 2, 100, 7);
  // The arguments are channel, time, plane, line and sample, so the 100 is a line and ends at 19,
  // the last of 20, while sample 7 and plane 2 are in range and stay.
  EXPECT_EQ(view_->GetPositionY(), 19);
  EXPECT_EQ(view_->GetPositionX(), 7);
  EXPECT_EQ(view_->GetPlanePositionOfHotSpot(), 2);
  // Wherever a view moves the display, that is the hot spot reported.
  view_->DisplayPosition().SetSectionX(11);
  view_->DisplayPosition().SetSectionY(5);
  view_->DisplayPosition().SetTimeIndex(0);
  LONG spot[5] = {-1, -1, -1, -1, -1};
  ASSERT_TRUE(document_.ViewManager().GetHotSpot(&spot[0], &spot[1], &spot[2], &spot[3], &spot[4]));
  // Only sample, line and time point were moved through the display position. Plane 2 is still the
  // one from the hot spot set before, which shows that the four are kept independently.
  EXPECT_EQ(std::vector<LONG>(spot, spot + 5), (std::vector<LONG>{0, 0, 2, 5, 11}));
}

// A save's job that did not write its file tells the window's view from its
// own thread; the window shows itself modified again without being asked.
// A failure of an earlier save than the latest one no longer counts.
TEST_F(RecordingViewBaseTest, ASaveNotWrittenMarksTheWindowModifiedThroughItsView) {
  Open(1, 1, 1, 20, 24);
  POSITION position = document_.GetFirstViewPosition();
  CView* first = position ? document_.GetNextView(position) : nullptr;
  ASSERT_TRUE(first && first->m_hWnd);
  // The handle is fetched on the test's thread, and the job gets just this value, so it never
  // touches the view object itself.
  const HWND view = first->m_hWnd;
  // Acts as the save's job: it stores the result before posting, so the handler finds it there.
  // The message must be posted, not sent: a send would wait for this thread, which is itself
  // waiting in join. Once the job has ended, the message is in the queue and the loop delivers it.
  auto fail = [view](const std::shared_ptr<std::atomic<int>>& save) {
    std::thread job([&] {
      save->store(CRecordingDocument::kSaveNotWritten);
      ::PostMessage(view, WM_COMMAND, CRecordingDocument::kCmdSaveNotWritten, 0);
    });
    job.join();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  };
  document_.SetTitle("Cells");
  // Each call hands out its own state, shared between the document and the job. The second call
  // makes the first one outdated, which is what the two failures below tell apart.
  const auto earlier = document_.BeginSave();
  const auto latest = document_.BeginSave();
  // Cleared after both saves have begun, so that a star in the title or a set flag can only come
  // from the failure message.
  document_.SetModifiedFlag(FALSE);
  fail(earlier);
  EXPECT_EQ(std::string(document_.GetTitle()), "Cells") << "a later save was started";
  fail(latest);
  EXPECT_EQ(std::string(document_.GetTitle()), "Cells *");
  EXPECT_TRUE(document_.IsModified());
}

TEST_F(RecordingViewBaseTest, ARecordingThatChangedItsSizeIsShownFromTheMiddleOfItsNewCounts) {
  Open(1, 2, 2, 20, 24);
  view_->SetHotSpot(0, 1, 1, 5, 6);
  // The scan into the recording ended with more time points and planes than it began with.
  Fill(document_, 1, 7, 5, 20, 24);
  // Refilling the document may fire events too; emptying the list here leaves only what the
  // command below and its follow-up messages cause.
  events_.events.clear();
  POSITION position = document_.GetFirstViewPosition();
  CView* first = position ? document_.GetNextView(position) : nullptr;
  ASSERT_TRUE(first && first->m_hWnd);
  ::PostMessage(first->m_hWnd, WM_COMMAND, 1771, 0);
  MSG msg;
  for (int i = 0; i < 3; ++i)
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  // The middle is the count divided by two, rounded down: 7 time points give index 3 and 5 planes
  // give index 2. The earlier position, 1 and 1, would still be valid but is not kept.
  EXPECT_EQ(view_->GetTimePositionOfHotSpot(), 3);
  EXPECT_EQ(view_->GetPlanePositionOfHotSpot(), 2);
  const CDisplayParameters& p = document_.ViewManager().GetImageDisplay()->Parameters();
  EXPECT_EQ(p.m_timeIndex, 3);
  EXPECT_EQ(p.m_sectionZ, 2);
  // Line and sample are not centred: they go back to 0 from the 5 and 6 set before, although the
  // image kept its size.
  EXPECT_EQ(p.m_sectionX, 0);
  EXPECT_EQ(p.m_sectionY, 0);
  CSliceDialogBar* slice = view_->GetBars()->Slice();
  ASSERT_NE(slice, nullptr);
  // A slider's maximum is the last index, not the count: 5 planes give 4 and 7 time points give 6.
  // The first column and slider are the plane, the second the time point.
  EXPECT_EQ(slice->m_columns[0].maximum, 4) << "planes";
  EXPECT_EQ(slice->m_columns[1].maximum, 6) << "time points";
  EXPECT_EQ(slice->GetFirstSliderPos(), 2);
  EXPECT_EQ(slice->GetSecondSliderPos(), 3);
  // The event is searched for instead of comparing the whole list, since other events may arrive
  // while the messages are delivered.
  EXPECT_NE(std::find(events_.events.begin(), events_.events.end(), 205), events_.events.end())
      << "automation hears that the display was switched";
}

TEST_F(RecordingViewBaseTest, TheStatusLineShowsTheIntensityUnderTheMouseAndTheItemsSwitchedOn) {
  Open(2, 1, 1, 20, 24);
  // The values are the samples through the channels' lookup mapping, which
  // the display's tables (once painted) give.
  auto value = [&](int c, int y, int x) {
    int v = -1;
    document_.PeekMainStore()->GetPixelValue(v, c, 0, 0, y, x);
    return std::to_string(v);
  };
  Mouse(WM_MOUSEMOVE, 0, OverSample(5, 7));
  EXPECT_EQ(StatusText(), "Ready, 24 x 20 , 2 channels , Display Zoom : 1 , Intensity (6,8) Ch1: " + value(0, 7, 5) +
                              " Ch2: " + value(1, 7, 5));
  CRecordingViewOptions options;
  options.m_items[kStatusItemDimensions] = FALSE;
  options.m_items[kStatusItemDataKind] = TRUE;
  options.m_items[kStatusItemZoom] = FALSE;
  // The manager goes on reading this object: the items changed further down take effect without
  // another call. It must therefore be detached before the local variable goes out of scope, as
  // the last line of the test does.
  document_.ViewManager().SetViewOptions(&options);
  Mouse(WM_MOUSEMOVE, 0, OverSample(0, 1));
  EXPECT_EQ(StatusText(),
            "Ready, 2 channels , Raw image data , Intensity (1,2) Ch1: " + value(0, 1, 0) + " Ch2: " + value(1, 1, 0));
  // Switching this item off removes the intensity part as well. The tick rebuilds the text with
  // the changed options, so no mouse message is needed from here on.
  options.m_items[kStatusItemModeText] = FALSE;
  view_->OnTick();
  EXPECT_EQ(StatusText(), "Ready, 2 channels , Raw image data ");
  // The palette item names the palette the palette window shows.
  auto* palette = dynamic_cast<CColorPaletteDialog*>(view_->GetBars()->GetToolWindow(kToolPalette));
  ASSERT_NE(palette, nullptr);
  // The palette is chosen while its item is still off, so the unchanged text shows that the item
  // decides. Switching the item on and then taking the palette away tests the two conditions
  // separately.
  palette->SetCurrentPalette("Rainbow ");
  view_->OnTick();
  EXPECT_EQ(StatusText(), "Ready, 2 channels , Raw image data ") << "the palette item is off";
  options.m_items[kStatusItemPalette] = TRUE;
  view_->OnTick();
  EXPECT_EQ(StatusText(), "Ready, 2 channels , Raw image data Rainbow ");
  palette->SetCurrentPalette(nullptr);
  view_->OnTick();
  EXPECT_EQ(StatusText(), "Ready, 2 channels , Raw image data ") << "no palette shown";
  document_.ViewManager().SetViewOptions(nullptr);
}

TEST_F(RecordingViewBaseTest, TheDisplayModeButtonsSwitchTheWindow) {
  Open(1, 4, 1, 20, 24);
  // The order makes each command a real change: the window opens in XY, so XT comes first, then
  // back to XY, then TX. A command for the mode already shown would prove nothing.
  struct Case {
    UINT command;
    int mode;
  } cases[] = {{1746, kViewModeXT}, {1747, kViewModeXY}, {1745, kViewModeTX}};
  for (const Case& c : cases) {
    // An earlier case may have put another view in place of the one Open found, so the target is
    // asked from the manager each time; view_ serves only if the current view is no mode handle.
    CRecordingView* current = view_;
    if (auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView()))
      current = handle->GetView();
    ::SendMessage(current->m_hWnd, WM_COMMAND, c.command, 0);
    EXPECT_EQ(document_.ViewManager().GetMode(), c.mode) << c.command;
  }
  EXPECT_EQ(CRecordingViewDocInterface::ModeOfCommand(1730), 19) << "blank text, still a mode";
  EXPECT_EQ(CRecordingViewDocInterface::ModeOfCommand(1735), 25);
  // Zero is the answer for a command that selects no mode, so a caller can use the result to tell
  // mode buttons from others.
  EXPECT_EQ(CRecordingViewDocInterface::ModeOfCommand(1725), 0) << "the scan information button";
}

TEST_F(RecordingViewBaseTest, ARegionPasteChangesPixelsAndMarksTheDocumentOnlyWhenItWorks) {
  Open(2, 1, 1, 20, 24, kImageType12Bit);
  CImageDisplay* display = document_.ViewManager().GetImageDisplay();
  CImageDataStore* store = document_.PeekMainStore();
  // The rectangle lies away from the top-left corner, where the paste will land, so source and
  // target are different pixels.
  const DisplayOverlayPoint corners[2] = {{12, 10}, {18, 16}};
  ASSERT_GE(display->AddElement(store, 10 /* rectangle */, corners, 2), 0);
  // Reads the stored line of 24 samples and picks one, so the comparison is made on the store's
  // own 12-bit data and not on what the window shows.
  auto sample = [&](int c, int y, int x) {
    std::vector<WORD> line(24);
    store->ReadLine(c, 0, 0, y, 24, kImageType12Bit, line.data());
    return static_cast<int>(line[static_cast<size_t>(x)]);
  };
  // The paste lands at the top-left of the visible image: (0, 0) unscrolled.
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewWithOverlay::kCopyRegion, 0);
  ASSERT_TRUE(document_.ViewManager().RegionClipboard().HasContent());
  const RECT region = document_.ViewManager().RegionClipboard().GetMask().rect;
  // The region's corner lands on (0, 0), so the sample two lines down and two to the right in the
  // region ends up at (2, 2). The two values must differ, or a paste could not be told from no
  // paste.
  const int there = sample(1, 2, 2), pasted = sample(1, region.top + 2, region.left + 2);
  ASSERT_NE(there, pasted);
  EXPECT_FALSE(document_.IsModified()) << "a copy changes nothing";
  {
    // The failure lasts only as long as this object; the braces end it before the second paste,
    // which has to succeed.
    FailingRegionEngine failing(2);  // the paste's own write
    ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewWithOverlay::kPasteRegion, 0);
  }
  EXPECT_EQ(sample(1, 2, 2), there) << "the failed paste left the pixels";
  EXPECT_FALSE(document_.IsModified());
  // A failed paste must not leave an undo entry either: undoing it would write pixels back for a
  // change that never happened.
  EXPECT_FALSE(document_.ViewManager().RegionUndoStore().HasPaste());
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewWithOverlay::kPasteRegion, 0);
  const RECT at = document_.ViewManager().RegionUndoStore().GetRect();
  EXPECT_EQ(at.left, 0);
  EXPECT_EQ(at.top, 0);
  EXPECT_EQ(sample(1, 2, 2), pasted);
  EXPECT_TRUE(document_.IsModified());
  // The paste has set the flag; it is cleared so that the check after the undo sees the undo's own
  // mark.
  document_.SetModifiedFlag(FALSE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewWithOverlay::kUndoPaste, 0);
  EXPECT_EQ(sample(1, 2, 2), there);
  EXPECT_TRUE(document_.IsModified()) << "an undo changes pixels too";
}

TEST_F(RecordingViewBaseTest, ATimeSeriesShowsTheEventsOfItsShownTimePointInAStripLeftOfTheImage) {
  Open(1, 3, 1, 20, 24);
  CImageDataStore* store = document_.PeekMainStore();
  // With one second between time points, the event at 0.2 s falls to time point 0 and the one at
  // 1.5 s to time point 1. Time point 2 has none, so the last case expects white.
  store->SetTimeInterval(1.0);
  store->GetTimeLine()->AddEvent(0.2, kEventMarker, "stimulus");
  store->GetTimeLine()->AddEvent(1.5, kEventBleachStart, "bleach");
  RECT strip{}, image{};
  ASSERT_TRUE(view_->GetStripRect(&strip));
  ASSERT_TRUE(view_->CalcImageRect(&image));
  EXPECT_EQ(strip.right, image.left);
  EXPECT_EQ(strip.right - strip.left, 7);
  struct Case {
    int time;
    DWORD square;
  } cases[] = {{0, 0xFF0000}, {1, 0x008000}, {2, 0xFFFFFF}};
  for (const Case& c : cases) {
    view_->SetPositions(0, c.time);
    view_->Invalidate();
    view_->UpdateWindow();
    const WindowPicture picture = CaptureClient(view_->m_hWnd);
    // The strip is 7 pixels wide, so an offset of 3 is its middle column. The second probe, 10
    // pixels down, lies below the square and must stay white.
    EXPECT_EQ(picture.At(strip.left + 3, strip.top + 3), c.square) << "time point " << c.time;
    EXPECT_EQ(picture.At(strip.left + 3, strip.top + 10), 0xFFFFFFu) << "one event a time point";
  }
  // The loop ended on time point 2, which has no event. The tip describes the event of the time
  // point shown, so the view goes back to 0 first.
  view_->SetPositions(0, 0);
  Mouse(WM_MOUSEMOVE, 0, POINT{strip.left + 2, strip.top + 2});
  CAnnotationWindow* tip = view_->MarkerTip().GetTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetText(), "     0.200 s : stimulus");
  Mouse(WM_MOUSEMOVE, 0, OverSample(5, 5));
  EXPECT_EQ(view_->MarkerTip().GetTip(), nullptr) << "off the strip the tip closes";
}

TEST_F(RecordingViewBaseTest, TheTickClosesTheStripsTipOnceTheCursorHasLeftTheWindow) {
  Open(1, 3, 1, 20, 24);
  CImageDataStore* store = document_.PeekMainStore();
  store->SetTimeInterval(1.0);
  store->GetTimeLine()->AddEvent(0.2, kEventMarker, "stimulus");
  RECT strip{};
  ASSERT_TRUE(view_->GetStripRect(&strip));
  // The same point is used twice: in client coordinates for the mouse message, then converted to
  // screen coordinates for the cursor, which the tick looks at.
  POINT on{strip.left + 2, strip.top + 2};
  Mouse(WM_MOUSEMOVE, 0, on);
  ASSERT_NE(view_->MarkerTip().GetTip(), nullptr);
  ::ClientToScreen(view_->m_hWnd, &on);
  ::SetCursorPos(on.x, on.y);
  view_->OnTick();
  EXPECT_NE(view_->MarkerTip().GetTip(), nullptr) << "kept while the cursor stays on the strip";
  // The mouse leaves the window: no move message comes, the tick sees it.
  ::SetCursorPos(on.x + 1000, on.y + 1000);
  // The cursor is now 1000 pixels away in both directions, and no mouse message was sent, so only
  // the tick's own look at the cursor can close the tip.
  view_->OnTick();
  EXPECT_EQ(view_->MarkerTip().GetTip(), nullptr);
}

TEST_F(RecordingViewBaseTest, ASliceSliderMovedToTheShownPositionRedrawsNothing) {
  Open(1, 3, 4, 20, 24);
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  CSliceDialogBar& slice = *bars->Slice();
  // Brings the view to plane 2 and time point 1 before the cases start. Just the time slider's
  // command is sent, yet the plane follows too: one command takes over both sliders.
  slice.SetFirstSliderPos(2);
  slice.SetSecondSliderPos(1);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewXY::kSliceTimeSlider, 0);
  ASSERT_EQ(view_->GetPlanePosition(), 2);
  ASSERT_EQ(view_->GetTimePosition(), 1);
  // Carries out the repaint still pending from the set-up. Left waiting, it would paint over the
  // marker colour in the first case and look like an unwanted redraw.
  view_->UpdateWindow();
  RECT image{};
  ASSERT_TRUE(view_->CalcImageRect(&image));
  struct Case {
    const char* name;
    UINT slider;
    int plane;
    bool redrawn;
  } cases[] = {{"the time slider where it was", CRecordingViewXY::kSliceTimeSlider, 2, false},
               {"the plane slider where it was", CRecordingViewXY::kSlicePlaneSlider, 2, false},
               {"the plane slider moved", CRecordingViewXY::kSlicePlaneSlider, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The client area is filled with a marker colour behind the view's back. If the probed image
    // pixel still has it after UpdateWindow, no paint has reached that place.
    FillClientWithSentinel(view_->m_hWnd);
    slice.SetFirstSliderPos(c.plane);
    ::SendMessage(view_->m_hWnd, WM_COMMAND, c.slider, 0);
    view_->UpdateWindow();
    const WindowPicture picture = CaptureClient(view_->m_hWnd);
    EXPECT_EQ(picture.At(image.left + 5, image.top + 5) != 0xFF00FFu, c.redrawn);
    EXPECT_EQ(view_->GetPlanePosition(), c.plane);
  }
}

TEST_F(RecordingViewBaseTest, AChannelUpdateGivesTheSliceBarTheShownPositionsAgain) {
  Open(1, 3, 4, 20, 24);
  ASSERT_TRUE(view_->GetBars()->ShowControlBar(kBarSlice, TRUE));
  CSliceDialogBar& slice = *view_->GetBars()->Slice();
  view_->SetPositions(2, 1);
  // The sliders are moved without sending the view a command, so bar and view disagree: 3 and 0
  // against 2 and 1. The update must settle this in favour of the view, and the last check makes
  // sure that the plane did not follow the slider.
  slice.SetFirstSliderPos(3);
  slice.SetSecondSliderPos(0);
  ASSERT_TRUE(view_->UpdateChannelControls());
  EXPECT_EQ(slice.GetFirstSliderPos(), 2);
  EXPECT_EQ(slice.GetSecondSliderPos(), 1);
  EXPECT_EQ(view_->GetPlanePosition(), 2);
}

TEST_F(RecordingViewBaseTest, TheBackgroundIsNotErasedBeforeThePaint) {
  Open(1, 1, 1, 20, 24);
  FillClientWithSentinel(view_->m_hWnd);
  HDC hdc = ::GetDC(view_->m_hWnd);
  // A result other than zero tells Windows that the background is dealt with, so it is not erased
  // again. The marker colour must survive the message, since erasing before the paint would show
  // as flicker.
  EXPECT_NE(::SendMessage(view_->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0), 0);
  ::ReleaseDC(view_->m_hWnd, hdc);
  EXPECT_EQ(CaptureClient(view_->m_hWnd).At(2, 2), kSentinelColour) << "the paint draws every pixel";
}

TEST_F(RecordingViewBaseTest, ADiagramsTipDescribesTheMarkerUnderTheMouseInItsBand) {
  Open(1, 1, 1, 20, 24);
  CDiagram diagram;
  auto* x = new CTimeAxis;
  x->SetRange(0, 10);
  diagram.SetXAxis(x);
  diagram.SetYAxis(new CValueAxis);
  auto* xs = new CDiagramSeries;
  xs->SetComputed(0, 1, 11);
  xs->SetVisible(TRUE);
  diagram.AddXSeries(xs, TRUE);
  auto* ys = new CDiagramSeries;
  ys->SetComputed(0, 0, 11);
  ys->SetVisible(TRUE);
  diagram.AddYSeries(ys, TRUE);
  diagram.AddMarker(1.3, 0x0000FF, "stimulus");
  diagram.AddMarker(6.3, 0xFF0000, "faster");
  DibCanvas canvas(200, 140);
  RECT area{0, 0, 200, 140};
  // The diagram is drawn before its plot rectangle and axis scale are read, since the positions
  // computed below must match the drawn picture.
  ASSERT_TRUE(diagram.Draw(canvas.Dc(), &area, TRUE));
  const RECT plot = diagram.GetPlotRect();
  const CDiagramAxis& axis = *diagram.GetXAxis();
  // Turns a time into a pixel column by proportion, rounded down. On a scale from 0 to 10 over a
  // plot 100 pixels wide, 1.3 s would be 13 pixels from the left edge. The axis' scale is used, as
  // it need not equal the range that was set.
  auto column = [&](double t) {
    return static_cast<int>(plot.left + (t - axis.GetScaleMinimum()) * (plot.right - plot.left) /
                                            (axis.GetScaleMaximum() - axis.GetScaleMinimum()));
  };
  const int at1 = column(1.3), at6 = column(6.3), band = plot.bottom - 2;
  CEventMarkerTip tip;
  // Stands in for a missing tip with a text, so that a failed check prints "(none)" instead of
  // going through a null pointer.
  auto text = [&] { return tip.GetTip() ? tip.GetTip()->GetText() : std::string("(none)"); };
  ASSERT_TRUE(tip.UpdateDiagramTip(view_, &diagram, 0, at1, band));
  EXPECT_EQ(text(), "     1.300 s : stimulus");
  ASSERT_TRUE(tip.UpdateDiagramTip(view_, &diagram, MK_LBUTTON, at6, band));
  EXPECT_EQ(text(), "     1.300 s : stimulus") << "no change while the button is down";
  // One pixel beside the computed column still finds the marker, so the mouse does not have to hit
  // it exactly.
  ASSERT_TRUE(tip.UpdateDiagramTip(view_, &diagram, 0, at6 + 1, band));
  EXPECT_EQ(text(), "     6.300 s : faster");
  // The result says that there was a diagram to look at, not that a tip is open: it is true here
  // although the tip closes, and false only in the call without a diagram.
  ASSERT_TRUE(tip.UpdateDiagramTip(view_, &diagram, 0, at6, plot.top + 20));
  EXPECT_EQ(tip.GetTip(), nullptr) << "above the marker band the tip closes";
  EXPECT_FALSE(tip.UpdateDiagramTip(view_, nullptr, 0, at1, band));
}

TEST_F(RecordingViewBaseTest, ASingleTimePointHasNoStrip) {
  Open(1, 1, 1, 20, 24);
  RECT strip{};
  // With one time point there is nothing to tell apart, so no strip is reserved: the rectangle is
  // refused and the width is 0, against 7 pixels in the series of three.
  EXPECT_FALSE(view_->GetStripRect(&strip));
  EXPECT_EQ(view_->GetStripWidth(), 0);
}

TEST_F(RecordingViewBaseTest, ARegionDrawnWithTheMouseIsCutFromTheImage) {
  Open(1, 1, 1, 20, 24, kImageType12Bit);
  CImageDataStore* store = document_.PeekMainStore();
  CImageDisplay* display = document_.ViewManager().GetImageDisplay();
  // An overlay that does not exist counts as zero elements, so the helper can be called before
  // anything has been drawn.
  auto elements = [&] {
    DisplayOverlayRef overlay = display->GetImageOverlay(store, FALSE);
    return overlay ? overlay->GetElementCount() : 0;
  };
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, OverSample(4, 4));
  Mouse(WM_LBUTTONUP, 0, OverSample(10, 10));
  EXPECT_EQ(elements(), 0) << "no drawing tool chosen";
  ::SendMessage(view_->m_hWnd, WM_COMMAND, 2437 /* rectangle */, 0);
  // The command sets two things: the mouse mode, which makes the next press start a drawing, and
  // the kind of element, 10 for a rectangle.
  EXPECT_EQ(view_->GetMouseMode(), CRecordingViewWithOverlay::kDrawingMouseMode);
  EXPECT_EQ(view_->GetDrawingKind(), 10);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, OverSample(4, 4));
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, OverSample(8, 8));
  Mouse(WM_LBUTTONUP, 0, OverSample(10, 10));
  ASSERT_EQ(elements(), 1);
  EXPECT_TRUE(document_.IsModified()) << "the overlay is part of the document";
  document_.SetModifiedFlag(FALSE);
  auto sample = [&](int y, int x) {
    int value = -1;
    store->GetPixelValue(value, 0, 0, 0, y, x);
    return value;
  };
  // The rectangle runs from (4, 4) to (10, 10), so (7, 7) lies inside and (15, 15) outside. The
  // inner sample must not be 0 already, because 0 is what the cut leaves behind.
  const int inside = sample(7, 7), outside = sample(15, 15);
  ASSERT_NE(inside, 0);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewWithOverlay::kCutRegion, 0);
  EXPECT_EQ(sample(7, 7), 0) << "the cut cleared the region";
  EXPECT_EQ(sample(15, 15), outside);
  EXPECT_TRUE(document_.IsModified());
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewWithOverlay::kDeleteElements, 0);
  EXPECT_EQ(elements(), 0);
}

TEST_F(RecordingViewBaseTest, ThePaletteSwitchesMonoOnlyWhenTheOptionsAllowIt) {
  Open(1, 1, 1, 20, 24);
  // A reference to the display's own parameters, so each check in the loop reads the state after
  // the command just sent.
  const CDisplayParameters& p = document_.ViewManager().GetImageDisplay()->Parameters();
  CRecordingViewOptions options;
  document_.ViewManager().SetViewOptions(&options);
  // A refused command has to keep the state before it, so the order matters: the third case is
  // refused in colour and stays in colour; the fourth switches to mono, so that the refused fifth
  // can show that mono stays too.
  struct Case {
    BOOL allowed;
    UINT command;
    bool mono;
  } cases[] = {{TRUE, 2449, true}, {TRUE, 2448, false}, {FALSE, 2449, false}, {TRUE, 2449, true}, {FALSE, 2448, true}};
  for (const Case& c : cases) {
    options.m_monoAllowed = options.m_colourAllowed = c.allowed;
    ::SendMessage(view_->m_hWnd, WM_COMMAND, c.command, 0);
    EXPECT_EQ((p.m_displayMode & 0x800) != 0, c.mono) << c.command << (c.allowed ? " allowed" : " refused");
  }
  document_.ViewManager().SetViewOptions(nullptr);
}

TEST_F(RecordingViewBaseTest, TheChannelUpdateTakesTheSelectorsColoursAndMonoIntoTheDisplay) {
  Open(2, 1, 1, 20, 24);
  CImageWindowBars& bars = *document_.ViewManager().GetWindowPart()->GetBars();
  CChannelColorSelectCtrl& selector = bars.Channels()->m_selector;
  CImageDisplay& display = *document_.ViewManager().GetImageDisplay();
  // Without the bar's window the selector reaches no colours: the display
  // takes the recording's, those the bar would show.
  ASSERT_FALSE(::IsWindow(bars.Channels()->m_hWnd));
  CChannelColorTable* table = nullptr;
  // The table comes with a use that the caller has to give back; DropUse does so after the last
  // access, and the pointer is not used after it.
  ASSERT_TRUE(document_.PeekMainStore()->GetChannelColorTable(&table) && table);
  table->SetChannelColor(0, static_cast<int>(RGB(10, 200, 30)));
  table->SetChannelColor(1, static_cast<int>(RGB(40, 50, 220)));
  table->DropUse();
  // Makes the display differ from the recording's table. If they agreed already, the update could
  // do nothing and the checks would still pass.
  display.SetChannelColor(0, RGB(1, 2, 3));
  ASSERT_TRUE(view_->UpdateChannelControls());
  EXPECT_EQ(display.GetChannelColor(0), RGB(10, 200, 30));
  EXPECT_EQ(display.GetChannelColor(1), RGB(40, 50, 220));
  // From here the bar has a window, so the selector's colours count instead of the recording's
  // table.
  ASSERT_TRUE(bars.ShowControlBar(kBarChannels, TRUE));
  struct Case {
    COLORREF first, second;
    BOOL mono;
  } cases[] = {{RGB(255, 0, 0), RGB(0, 0, 255), TRUE}, {RGB(0, 255, 0), RGB(255, 255, 0), FALSE},
               {RGB(0, 0, 255), RGB(255, 0, 255), TRUE}};
  for (const Case& c : cases) {
    ASSERT_TRUE(selector.SetChannelColor(0, c.first));
    ASSERT_TRUE(selector.SetChannelColor(1, c.second));
    selector.SetMonochrome(c.mono);
    // Holds because each case has another first colour than the case before: the display still
    // shows the old one until the update is called.
    EXPECT_NE(display.GetChannelColor(0), c.first) << "not before the update";
    ASSERT_TRUE(view_->UpdateChannelControls());
    EXPECT_EQ(display.GetChannelColor(0), c.first);
    EXPECT_EQ(display.GetChannelColor(1), c.second);
    EXPECT_EQ((display.Parameters().m_displayMode & IDisplayMode::kMonoBit) != 0, c.mono != FALSE);
  }
}

TEST_F(RecordingViewBaseTest, TheChannelUpdateCountsTheChannelsWhileTheSecondDataSetIsNotTheRecording) {
  Open(3, 1, 1, 20, 24);
  CImageWindowBars& bars = *document_.ViewManager().GetWindowPart()->GetBars();
  ASSERT_TRUE(bars.ShowControlBar(kBarChannels, TRUE));
  CChannelsDialogBar& channels = *bars.Channels();
  ASSERT_EQ(channels.m_selector.GetChannelCount(), 3);
  // A wrong count on purpose: the update has to bring it back to 3, which it could not prove if
  // the selector had been right from the start.
  channels.m_selector.SetChannelCount(5);
  EXPECT_EQ(view_->QueryRecordingData(), nullptr) << "no second data set";
  ASSERT_FALSE(view_->IsShowingRecording());
  ASSERT_TRUE(view_->UpdateChannelControls());
  EXPECT_EQ(channels.m_selector.GetChannelCount(), 3) << "the recording's count";
  // The recording becomes the second data set; a new empty one is shown.
  CImageDataStore* retired = document_.PeekMainStore();
  ASSERT_TRUE(document_.RetireMainStore());
  EXPECT_EQ(view_->QueryRecordingData(), retired);
  ASSERT_FALSE(view_->IsShowingRecording());
  ASSERT_TRUE(view_->UpdateChannelControls());
  EXPECT_EQ(channels.m_selector.GetChannelCount(), 1) << "the geometry's count without a shown recording";
}

TEST_F(RecordingViewBaseTest, TheSplitButtonIsEnabledForMoreThanOneChannel) {
  struct Case {
    int channels;
    BOOL enabled;
  } cases[] = {{1, FALSE}, {2, TRUE}, {4, TRUE}, {1, FALSE}};
  // Opened with two channels, so the first case already changes the count. The last case goes from
  // 4 back to 1 and checks that the button is also switched off again.
  Open(2, 1, 1, 20, 24);
  for (const Case& c : cases) {
    // The recording's channels change under the open window.
    Fill(document_, c.channels, 1, 1, 20, 24);
    CDisplayDialogBar& bar = *document_.ViewManager().GetWindowPart()->GetBars()->Display();
    // Puts the button into the opposite of the expected state, so the check passes only if the
    // update really sets it.
    bar.EnableSplitXy(!c.enabled);
    ASSERT_TRUE(view_->UpdateChannelControls());
    EXPECT_EQ(bar.m_toolbar.IsButtonEnabled(kCmdModeSplitXy), c.enabled) << c.channels << " channels";
  }
}

TEST_F(RecordingViewBaseTest, AViewWithoutWindowUpdatesNoChannels) {
  // This view is never created as a window, and the test opens none in the document either, so
  // both the view's own calls and the manager's broadcasts have to report that nothing was
  // updated.
  CRecordingViewXY unshown;
  EXPECT_FALSE(unshown.UpdateChannelControls());
  EXPECT_FALSE(unshown.RefitIfMainPane());
  EXPECT_FALSE(document_.ViewManager().UpdateChannels()) << "no view has a window";
  EXPECT_FALSE(document_.ViewManager().UpdateChannelsAndFit());
}

TEST_F(RecordingViewBaseTest, TheManagersChannelBroadcastsReachTheViewsAndFitTheFrameOnlyWhenAsked) {
  Open(2, 1, 1, 40, 48);
  CRecordingViewManager& manager = document_.ViewManager();
  CFrameWnd* frame = manager.GetFrameWindow();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(manager.GetWindowPart()->GetBars()->ShowControlBar(kBarChannels, TRUE));
  CChannelColorSelectCtrl& selector = manager.GetWindowPart()->GetBars()->Channels()->m_selector;
  auto frameRect = [&] {
    RECT r{};
    ::GetWindowRect(frame->m_hWnd, &r);
    return r;
  };
  // Makes the frame much smaller than a fitted one while keeping its stacking order and
  // activation, so that any later fit shows as a change of size.
  auto shrink = [&] { ::SetWindowPos(frame->m_hWnd, nullptr, 10, 10, 90, 70, SWP_NOZORDER | SWP_NOACTIVATE); };
  // Compares width and height only; a fit may move the frame without failing the check.
  auto same = [](const RECT& a, const RECT& b) {
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
  };
  ASSERT_TRUE(selector.SetChannelColor(1, RGB(255, 0, 0)));
  shrink();
  const RECT small = frameRect();
  EXPECT_TRUE(manager.UpdateChannels());
  EXPECT_EQ(manager.GetImageDisplay()->GetChannelColor(1), RGB(255, 0, 0));
  EXPECT_TRUE(same(frameRect(), small)) << "the plain broadcast leaves the frame";

  // Another colour than in the first broadcast, so its arrival in the display belongs to this call
  // and not to the one before.
  ASSERT_TRUE(selector.SetChannelColor(1, RGB(0, 255, 0)));
  EXPECT_TRUE(manager.UpdateChannelsAndFit());
  EXPECT_EQ(manager.GetImageDisplay()->GetChannelColor(1), RGB(0, 255, 0));
  const RECT fitted = frameRect();
  EXPECT_FALSE(same(fitted, small)) << "the first pane fits its frame";
  // The frame is made small again so that the view's own fit has work to do; reaching the same
  // size shows that the broadcast fits the frame in the same way.
  shrink();
  ASSERT_TRUE(view_->FitFrameToImage(TRUE, CRecordingView::kAutomaticZoom, CRecordingView::kAutomaticZoom));
  EXPECT_TRUE(same(frameRect(), fitted)) << "as the view's own fit";
}

TEST_F(RecordingViewBaseTest, TheChannelBroadcastReloadsTheBrightnessAndContrastWindow) {
  Open(2, 1, 1, 20, 24);
  CImageWindowBars& bars = *document_.ViewManager().GetWindowPart()->GetBars();
  ASSERT_TRUE(view_->ShowToolWindow(kToolContrast, TRUE));
  auto* dialog = dynamic_cast<CBrightnessContrastDialog*>(bars.GetToolWindow(kToolContrast));
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(document_.PeekMainStore()->GetLookupTables(&tables) && tables);
  // Two different values, so the second round starts from a brightness that the window has already
  // loaded and must replace. The window keeps its own copy, which stays old until the broadcast.
  for (double brightness : {0.8, 0.25}) {
    tables->SetBrightness(dialog->GetSelectedChannel(), brightness);
    EXPECT_NE(dialog->m_brightness, brightness) << "not before the broadcast";
    EXPECT_TRUE(document_.ViewManager().UpdateChannels());
    EXPECT_DOUBLE_EQ(dialog->m_brightness, brightness);
  }
  // The use is given back only after the loop, since each round writes through this pointer.
  tables->DropUse();
}

// The window's caption names what its sliders act on: every channel until a
// channel's button is clicked, then that channel, by the colour table's name.
TEST_F(RecordingViewBaseTest, TheBrightnessAndContrastWindowNamesItsChannel) {
  Open(2, 1, 1, 20, 24);
  CImageWindowBars& bars = *document_.ViewManager().GetWindowPart()->GetBars();
  ASSERT_TRUE(view_->ShowToolWindow(kToolContrast, TRUE));
  auto* dialog = dynamic_cast<CBrightnessContrastDialog*>(bars.GetToolWindow(kToolContrast));
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(document_.PeekMainStore()->GetChannelColorTable(&colours) && colours);
  CSafeString second;
  ASSERT_TRUE(colours->GetChannelName(second, 1));
  colours->DropUse();
  // With an empty name the expected caption would end after the fixed words, and the check could
  // not show that the channel is named.
  ASSERT_GT(std::strlen(second), 0u);
  auto caption = [&] {
    char text[128] = {};
    ::GetWindowTextA(dialog->m_hWnd, text, sizeof text);
    return std::string(text);
  };
  // BM_CLICK makes the button act as if pressed, so the dialog gets its usual notification and the
  // test passes through the same handler as a user's click.
  auto click = [&](int id) {
    ::SendMessageA(::GetDlgItem(dialog->m_hWnd, id), BM_CLICK, 0, 0);
  };
  click(CBrightnessContrastDialog::kAllButton);
  EXPECT_EQ(caption(), "Brightness and Contrast All Channels");
  // The channel buttons have consecutive numbers from the first one on, so adding 1 reaches the
  // second channel, index 1, whose name was read above.
  click(CBrightnessContrastDialog::kFirstChannelButton + 1);
  ASSERT_EQ(dialog->GetSelectedChannel(), 1);
  EXPECT_EQ(caption(), std::string("Brightness and Contrast ") + static_cast<const char*>(second));
  click(CBrightnessContrastDialog::kAllButton);
  EXPECT_EQ(caption(), "Brightness and Contrast All Channels");
}
