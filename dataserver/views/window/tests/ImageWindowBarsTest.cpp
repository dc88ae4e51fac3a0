// The image window's bars: each mode shows its bars, a click on a bar reaches
// the view, the view's changes reach the bars, and showing a bar keeps the
// image area where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/bars/GalleryDialogBar.h"
#include "dataserver/toolbars/bars/PrintDialogBar.h"
#include "dataserver/views/status/RecordingViewStatusDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/controls/ToolTipText.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "platform/base/Module.h"
#include "platform/win/WindowCapture.h"
#include "dataserver/toolbars/measure/HistogramDialogBar.h"
#include "dataserver/toolbars/measure/IntensityProfileDialogBar.h"
#include "dataserver/toolbars/window/AnimateDialog.h"
#include "dataserver/toolbars/window/BrightnessContrastDialog.h"
#include "dataserver/toolbars/window/ColorPaletteDialog.h"
#include "dataserver/overlay/PaletteFile.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include <filesystem>
#include "dataserver/views/window/AnimationClock.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/ImageWindowManager.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "platform/afx/Afx.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// Dispatches messages until the thread's queue is empty, including those that handlers post
// meanwhile; PeekMessage returns at once when nothing waits, so this cannot block. A click reaches
// the frame as a posted command, so its effect can be checked only after a Pump.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The session's options: every switchable bar starts with its toggle down.
struct AllBarsOptions : IOptionsLink {
  LinkResult Op6() override { return 1; }
  LinkResult Op10() override { return rememberPalette; }  // "Remember color palette"
  // Read at each Op10 call, so a test can change it between two windows without linking the
  // options to the document again. The value applies to whatever asks next, not to a window that
  // has already read it.
  int rememberPalette = 1;
  LinkResult Op7() override { return 1; }
  LinkResult Op8() override { return 1; }
  LinkResult Op9() override { return 1; }
  LinkResult Op13() override { return 1; }
  LinkResult Op11() override { return 0xFFFFFF; }  // the image background
  LinkResult Op31() override { return 1; }         // a palette switches to mono
  LinkResult Op32() override { return 1; }         // and back to colour
  LinkResult Op73() override { return reuse; }     // reuse of scan parameters allowed
  LinkResult Op74() override { return crop; }      // cropping allowed
  // Both start allowed. A test that changes them has to have the view refresh its buttons before
  // it looks at them.
  int reuse = 1, crop = 1;
};

// The session's predefined colours: red, green and blue.
struct ThreeColors : IChannelColorLink {
  // The out argument is an address carried in an integer-sized link word, so the answer is written
  // through a cast. The return value 1 reports success; the count itself travels only through the
  // address.
  LinkResult GetColorCount(LinkWord out) override {
    *reinterpret_cast<INT32*>(out) = 3;
    return 1;
  }
  // A COLORREF holds red in its lowest byte, then green, then blue. RGB(255, 0, 0) is 0x0000FF:
  // shifted by 8 for index 1 it becomes 0x00FF00, green, and by 16 for index 2 it becomes
  // 0xFF0000, blue.
  LinkResult GetColor(LinkWord index, LinkWord out) override {
    // An index outside 0 to 2 answers 0 and leaves the caller's variable untouched. Without the
    // test a negative index would also give a negative shift count, which C++ leaves undefined.
    if (index < 0 || index > 2) return 0;
    *reinterpret_cast<INT32*>(out) = static_cast<INT32>(RGB(255, 0, 0) << (8 * index));
    return 1;
  }
};

// Gives each test a document linked to the doubles held in the fixture. No image window is open
// after SetUp: a test first fills the document, then calls CreateImageWindow, and only then uses
// Bars, ViewOf or PaneOnScreen. A test may destroy the frame and open another on the same
// document, since the fixture and not the window decides when the document goes.
class ImageWindowBarsTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    app_->SetRegistryKey("Yrel");
    app_->m_pszProfileName = "ImageWindowBarsTest";
    // The stored window centre lies far outside the single 1600 x 1200 monitor set below, so the
    // tests also open their windows from a remembered place that is not on any display.
    WriteProfileLong("FirstRecordingDocument", "WindowCenterX", -30000);
    WriteProfileLong("FirstRecordingDocument", "WindowCenterY", -30000);
    // One monitor of fixed size, with the same rectangle given twice. Window placement and the
    // room to grow around a bar then do not depend on the machine that runs the tests.
    yrel::platform::SetDisplayMonitors({{{0, 0, 1600, 1200}, {0, 0, 1600, 1200}}});
    // Has to come before the first CreateImageWindow, which needs the registered views. TearDown
    // sets the window part's factory back to null, so the registration does not outlast the test.
    RegisterImageWindowViews();
    document_ = new CRecordingDocument;
    // By MFC's rule a document with auto-delete on deletes itself when its last view goes. Here
    // the fixture deletes it, and several tests destroy the frame and then go on with the same
    // document.
    document_->SetAutoDelete(FALSE);
    document_->SetSession(&session_);
    // The links hold plain pointers to members of the fixture. They stay valid because TearDown
    // deletes the document before the fixture's own members are destroyed.
    document_->m_xOptionsLink.m_linkA = &options_;
    document_->m_xChannelColorLink.m_linkA = &colors_;
  }
  // The order matters: the frame goes first while its document still exists, Pump then delivers
  // what the destruction left in the queue, and only after that is the document deleted. The base
  // class is torn down last because it was set up first.
  void TearDown() override {
    // Set again in case a test turned it on. With auto-delete on, destroying the frame below could
    // delete the document, and the delete further down would then free it a second time.
    document_->SetAutoDelete(FALSE);
    if (CFrameWnd* frame = Frame()) frame->DestroyWindow();
    Pump();
    delete document_;
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  CRecordingViewManager& manager() { return document_->ViewManager(); }
  // Null while no window is attached, which lets TearDown run after a test that destroyed its
  // frame itself and lets a test ask whether it still has to open one.
  CFrameWnd* Frame() { return manager().IsAttached() ? manager().GetFrameWindow() : nullptr; }
  // Dereferences the window part without a test, so a window must have been created before. It may
  // still be used after the frame has been destroyed: the tool window test asks it for the
  // contrast window at that point.
  CImageWindowBars& Bars() { return *manager().GetWindowPart()->GetBars(); }
  // The manager's entry for a mode is not the recording view itself but a handle that leads to it,
  // hence the cast and the second step. The result is null when the entry is of another type or
  // absent, so callers check it before use.
  CRecordingView* ViewOf(int mode) {
    auto* handle = dynamic_cast<CWindowModeView*>(manager().GetView(mode));
    return handle ? handle->GetView() : nullptr;
  }
  // Counts a bar only if the bars' own record and the real window agree. IsWindowVisible also
  // looks at the parents, so a bar marked as shown inside a hidden parent is left out. The set
  // lets a test compare exactly: a bar too many fails like a bar too few.
  std::set<int> ShownBars() {
    std::set<int> shown;
    for (int bar = 0; bar < kBarCount; ++bar) {
      CDialogBarWithPipes* b = Bars().GetBar(bar);
      if (Bars().IsBarShown(bar) && b->m_hWnd && ::IsWindowVisible(b->m_hWnd)) shown.insert(bar);
    }
    return shown;
  }
  // A real click: the control posts the command to the frame, which routes it.
  static void Click(CKqvToolbarControl& control, int id) {
    RECT r{};
    // A fatal assertion in a helper leaves only the helper. If the button is not on this toolbar,
    // the calling test continues and its next expectation fails as well; the id in the message
    // names the real cause.
    ASSERT_TRUE(control.GetButtonRectById(id, &r)) << id;
    // The middle of the button in the control's client coordinates, as mouse messages carry them.
    // A button from 24 to 48 across is hit at 36.
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // SendMessage returns after the control has handled the message, so press and release arrive
    // in order. The command that results is posted, and the Pump below carries it out before Click
    // returns.
    control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    control.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
  }
  // AFX_IDW_PANE_FIRST is the id MFC gives the window filling what the control bars leave of the
  // frame. Its rectangle is in screen coordinates, so a shift of the frame itself shows up as well
  // as a shift inside it.
  RECT PaneOnScreen() {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(Frame()->m_hWnd, AFX_IDW_PANE_FIRST), &r);
    return r;
  }

  AllBarsOptions options_;
  ThreeColors colors_;
  SessionDouble session_;
  CRecordingDocument* document_ = nullptr;
};

// Walks one window through the modes, so each step checks two things: the new mode's bars appear
// and those of the mode before are gone. XY comes at both ends to show that the slice bar, absent
// in the sections and the gallery, returns.
TEST_F(ImageWindowBarsTest, EachModeShowsItsBarsAndLeavingItHidesItsOwn) {
  // Two channels, one time point, four planes: a z stack.
  Fill(*document_, 2, 1, 4, 32, 32);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  const std::set<int> common = {kBarStatus, kBarSelect, kBarDisplay, kBarChannels, kBarZoom};
  struct Case {
    int mode;
    std::set<int> extra;
    int button;
  } cases[] = {
      {kViewModeXY, {kBarOverlay, kBarSlice}, kCmdModeXy},
      {kViewModeHistogram, {kBarSlice, kBarHistogram}, kCmdModeHistogram},
      // One time point: the sections hide the slice bar, the gallery leaves it so.
      {kViewModeOrthoSections, {kBarOrtho}, kCmdModeOrtho},
      {kViewModeGallery, {kBarOverlay, kBarGallery}, kCmdModeGallery},
      {kViewModeXY, {kBarOverlay, kBarSlice}, kCmdModeXy},
  };
  for (const Case& c : cases) {
    // The mode is switched through the manager here and not by a click; the check of the pressed
    // button below thus shows that the display bar follows a switch it did not start.
    ASSERT_TRUE(manager().SwitchMode(c.mode, TRUE, FALSE)) << c.mode;
    std::set<int> expected = common;
    expected.insert(c.extra.begin(), c.extra.end());
    EXPECT_EQ(ShownBars(), expected) << "mode " << c.mode;
    EXPECT_TRUE(Bars().Display()->m_toolbar.IsButtonDown(c.button)) << c.mode;
    // Bars docked in one row share a length. Each shown bar's hint must equal the common length,
    // which follows the tallest bar, or the row would have uneven ends.
    for (int bar : expected)
      EXPECT_EQ(Bars().GetBar(bar)->GetDockLengthHint(), Bars().GetCommonLength()) << "one length, bar " << bar;
  }
  RECT pane = PaneOnScreen(), select{};
  ::GetWindowRect(Bars().Select()->m_hWnd, &select);
  EXPECT_GE(select.left, pane.right) << "the bars stand right of the image";
}

// Compares the complete set of visible mode buttons, so a button offered by mistake fails as
// surely as one left out. The second case keeps the window of the first and changes the data
// beneath it.
TEST_F(ImageWindowBarsTest, ALineScanOffersItsModesAndTopographyOnlyThree) {
  struct Case {
    int kind, dataType;
    std::set<int> visible;
  } cases[] = {
      {kImageKindLineScan, kDataKindOriginal,
       {kCmdModeXt, kCmdModeTx, kCmdModeSplitXt, kCmdModeSplitTx, kCmdModeMeanOfLine, kCmdModeLineScan,
        kCmdModeLineSelect, kCmdModeIntensityProfile, kCmdModeHistogram, kCmdModeTopography,
        kCmdModePrintPreview, kCmdShowInfoBar}},
      {kImageKindFrame, kDataKindTopography, {kCmdModeTopography, kCmdModePrintPreview, kCmdShowInfoBar}},
  };
  for (const Case& c : cases) {
    CImageDataStore* store = Fill(*document_, 2, 3, 1, 8, 32);
    store->SetImageKind(c.kind);
    store->SetDataKind(c.dataType);
    // Only the first round opens a window. In the second the frame exists already, and the new
    // store has to take effect in the open window.
    if (!Frame()) ASSERT_TRUE(manager().CreateImageWindow(kViewModeHistogram, TRUE, TRUE));
    // The buttons are worked out when asked for, not when the store changes. Without this call the
    // second round would still read the buttons left by the line scan.
    ViewOf(kViewModeHistogram)->UpdateDisplayModeButtons();
    std::set<int> visible;
    CKqvToolbarControl& modes = Bars().Display()->m_toolbar;
    // Command ids of zero and below belong to separators, which have no mode to offer and would
    // otherwise enter the set.
    for (int i = 0; i < modes.GetButtonCount(); ++i)
      if (modes.GetButton(i)->m_commandId > 0 && !modes.GetButton(i)->IsHidden())
        visible.insert(modes.GetButton(i)->m_commandId);
    EXPECT_EQ(visible, c.visible) << "kind " << c.kind << " data " << c.dataType;
  }
}

// Follows both directions of the traffic. A click or a control message goes to the bar, from there
// as a command to the frame and on to the view; a change made on the view goes back to the bar
// without any click.
TEST_F(ImageWindowBarsTest, ClicksOnTheBarsReachTheViewAndTheViewUpdatesTheBars) {
  Fill(*document_, 2, 1, 4, 32, 32);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  CRecordingView* xy = ViewOf(kViewModeXY);
  ASSERT_NE(xy, nullptr);
  // The opening zoom depends on image and window size, so the test compares with the index found
  // here instead of a fixed number.
  const int start = xy->GetZoomIndex();
  Click(Bars().Zoom()->m_toolbar, kCmdZoomIn);
  EXPECT_EQ(xy->GetZoomIndex(), start + 1);
  EXPECT_EQ(Bars().Zoom()->GetZoomIndex(), start + 1);
  // Set on the view directly, with no message to the bar from the test. Index 3 has to appear on
  // the bar as the factor text 8.
  xy->SetZoomIndex(3);
  EXPECT_EQ(Bars().Zoom()->GetZoomIndex(), 3) << "the view's change reaches the bar";
  EXPECT_EQ(Bars().Zoom()->GetFactorText(), "8");

  // The button starts pressed because the options answer 1 for the switchable bars, so the first
  // click releases it and hides the bar and the second brings it back.
  Click(Bars().Select()->m_tools, kCmdShowChannelsBar);
  EXPECT_FALSE(Bars().Select()->IsChannelsDown());
  EXPECT_FALSE(::IsWindowVisible(Bars().Channels()->m_hWnd)) << "toggle up hides the channels bar";
  Click(Bars().Select()->m_tools, kCmdShowChannelsBar);
  EXPECT_TRUE(::IsWindowVisible(Bars().Channels()->m_hWnd));

  // A colour chosen for channel 2 reaches the display the views paint with.
  CChannelsDialogBar& channels = *Bars().Channels();
  // Channel indices count from 0, so 1 is the second channel. This changes the selector alone; the
  // display has to keep its colour until the command below arrives, which the next expectation
  // pins down.
  ASSERT_TRUE(channels.m_selector.SetChannelColor(1, RGB(255, 0, 0)));
  EXPECT_NE(manager().GetImageDisplay()->GetChannelColor(1), RGB(255, 0, 0)) << "not before the bar's command";
  // Stands in for the notification a control sends its parent: the control's id in wParam and its
  // window handle in lParam.
  channels.SendMessage(WM_COMMAND, kChannelColorSelectId, reinterpret_cast<LPARAM>(channels.m_selector.m_hWnd));
  Pump();
  EXPECT_EQ(manager().GetImageDisplay()->GetChannelColor(1), RGB(255, 0, 0));

  // The plane slider: the view shows the chosen plane.
  CSliceDialogBar& slice = *Bars().Slice();
  ASSERT_TRUE(::IsWindowVisible(slice.m_hWnd));
  // Setting a slider's position by code sends no scroll message, so the message that a user's drag
  // would cause is sent by hand after it.
  slice.m_columns[0].slider.SetPos(3);
  slice.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3),
                    reinterpret_cast<LPARAM>(slice.m_columns[0].slider.m_hWnd));
  Pump();
  // Position 3 on the slider is plane 2 for the view, since the slider counts from 1 and the view
  // from 0. The slice range below uses the view's count too.
  EXPECT_EQ(static_cast<CRecordingViewXY*>(xy)->GetPlanePosition(), 2) << "slider positions count from 1";
  // Both start at -1, a value the range does not expect, so a call that returned success without
  // writing them would fail the checks that follow.
  int first = -1, second = -1;
  ASSERT_TRUE(Bars().GetSliceRange(&first, &second));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);

  // The info button up hides the scan information bar; the view's hide wins over a down button.
  ASSERT_TRUE(::IsWindowVisible(Bars().StatusBar()->m_hWnd));
  Click(Bars().Display()->m_toolbar, kCmdShowInfoBar);
  EXPECT_FALSE(::IsWindowVisible(Bars().StatusBar()->m_hWnd));
  Click(Bars().Display()->m_toolbar, kCmdShowInfoBar);
  EXPECT_TRUE(::IsWindowVisible(Bars().StatusBar()->m_hWnd));
  // The info button is down again at this point, so the bar's disappearance can only come from the
  // view's own request and not from the button.
  xy->ShowStatusWindow(FALSE);
  EXPECT_FALSE(::IsWindowVisible(Bars().StatusBar()->m_hWnd));

  // The last part goes to the gallery and back by mouse, so the view changes while the bars that
  // caused it stay in use.
  Click(Bars().Display()->m_toolbar, kCmdModeGallery);
  EXPECT_EQ(manager().GetMode(), kViewModeGallery);
  EXPECT_TRUE(::IsWindowVisible(Bars().Gallery()->m_hWnd));
  Click(Bars().Display()->m_toolbar, kCmdModeXy);
  EXPECT_EQ(manager().GetMode(), kViewModeXY);
}

// Alternates between modes with several images and the mode with one. A round with several images
// leaves the button pressed, and the round after it therefore checks that the button is both
// disabled and released on the way back to one image.
TEST_F(ImageWindowBarsTest, ZoomAllIsOfferedWhileTheViewShowsSeveralImages) {
  // Two channels and four planes: the split view shows three cells, the
  // gallery four, the x-y view one.
  Fill(*document_, 2, 1, 4, 32, 32);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  CKqvToolbarControl& zoom = Bars().Zoom()->m_toolbar;
  EXPECT_FALSE(zoom.IsButtonEnabled(kCmdZoomAll)) << "one image";
  struct Case {
    int button;
    bool offered;
  } cases[] = {{kCmdModeSplitXy, true}, {kCmdModeXy, false}, {kCmdModeGallery, true}, {kCmdModeXy, false}};
  for (const Case& c : cases) {
    Click(Bars().Display()->m_toolbar, c.button);
    EXPECT_EQ(zoom.IsButtonEnabled(kCmdZoomAll) != FALSE, c.offered) << c.button;
    if (!c.offered) {
      // Disabled is not enough: a button can be disabled while it still looks and counts as
      // pressed, so the pressed state is checked separately.
      EXPECT_FALSE(zoom.IsButtonDown(kCmdZoomAll)) << "left down it would magnify the single image";
      continue;
    }
    // Chooses the mouse zoom first, so that zoom all is pressed from a known different choice and
    // the check below sees the effect of the second click.
    Click(zoom, kCmdZoomMouse);
    Click(zoom, kCmdZoomAll);
    EXPECT_TRUE(Bars().Zoom()->IsZoomAll()) << "a click presses it, " << c.button;
  }
}

// Covers the layout rules of the bars: the image area's top left corner stays fixed on the screen
// while the window grows, a repeated show changes nothing, the common length follows the tallest
// shown bar, and a general switch overrides requests for single bars.
TEST_F(ImageWindowBarsTest, ShowingABarKeepsTheImageInPlaceAndTheLengthFollowsTheTallest) {
  Fill(*document_, 2, 1, 4, 32, 32);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  RECT window{};
  ::GetWindowRect(Frame()->m_hWnd, &window);
  // Dragged to the desktop's corner, the window has room to grow around a bar.
  ::MoveWindow(Frame()->m_hWnd, 0, 0, window.right - window.left, window.bottom - window.top, TRUE);
  ::GetWindowRect(Frame()->m_hWnd, &window);
  // Taken after the move to the corner, because the later comparison is in screen coordinates. A
  // position read before the move would differ for that reason alone.
  const RECT pane = PaneOnScreen();
  const int length = Bars().GetCommonLength();
  // The print bar is not among the bars XY shows, so this adds a bar and forces a new layout.
  ASSERT_TRUE(Bars().ShowControlBar(kBarPrint, TRUE));
  EXPECT_EQ(PaneOnScreen().left, pane.left);
  EXPECT_EQ(PaneOnScreen().top, pane.top);
  RECT wider{};
  ::GetWindowRect(Frame()->m_hWnd, &wider);
  EXPECT_GT(wider.right - wider.left, window.right - window.left) << "the window grows around the new bar";
  RECT again{};
  // Asking for a bar that is already shown succeeds. If the growth were added on each request, the
  // window would get wider with every repeated call.
  ASSERT_TRUE(Bars().ShowControlBar(kBarPrint, TRUE));
  ::GetWindowRect(Frame()->m_hWnd, &again);
  EXPECT_TRUE(::EqualRect(&again, &wider)) << "a shown bar shown again moves nothing";
  ASSERT_TRUE(Bars().ShowControlBar(kBarPrint, FALSE));
  // With the print bar gone the length is what it was before, so the bar leaves no trace in the
  // common length.
  EXPECT_EQ(Bars().GetCommonLength(), length);

  // Hiding the tallest bar shrinks every bar's length.
  int tallest = -1, height = 0;
  // The search uses >=, so of two equally tall bars the later one is taken. The shrinking checked
  // below needs one bar that is taller than the rest: with a second one of the same height, hiding
  // the first would leave the length as it is.
  for (int bar = 0; bar < kBarCount; ++bar)
    if (Bars().IsBarShown(bar) && Bars().GetBar(bar)->GetFloatingHeight() >= height)
      tallest = bar, height = Bars().GetBar(bar)->GetFloatingHeight();
  ASSERT_GE(tallest, 0);
  // Ties the two measures together: the common length is the floating height of the tallest shown
  // bar, not a fixed size.
  ASSERT_EQ(height, length);
  ASSERT_TRUE(Bars().ShowControlBar(tallest, FALSE));
  EXPECT_LT(Bars().GetCommonLength(), length);
  EXPECT_EQ(Bars().Select()->GetDockLengthHint(), Bars().GetCommonLength());

  // Turns off the bars as a whole. Individual requests made meanwhile do not show a bar, yet after
  // the bars are turned on again both the zoom bar and the select bar are back.
  manager().ShowToolbars(FALSE);
  EXPECT_EQ(ShownBars(), std::set<int>{}) << "the mode shown again without bars";
  // The call answers TRUE although the bar stays hidden, so its result does not tell whether a bar
  // is on the screen. IsBarShown does.
  ASSERT_TRUE(Bars().ShowControlBar(kBarZoom, TRUE));
  EXPECT_FALSE(Bars().IsBarShown(kBarZoom)) << "while disabled a show hides";
  manager().ShowToolbars(TRUE);
  EXPECT_TRUE(Bars().IsBarShown(kBarZoom) && Bars().IsBarShown(kBarSelect));

  ::ShowWindow(Frame()->m_hWnd, SW_MAXIMIZE);
  ::GetWindowRect(Frame()->m_hWnd, &window);
  // A maximised window has no room to grow into, so here the space for the bar has to come out of
  // the image area. The window rectangle before and after must be the same.
  ASSERT_TRUE(Bars().ShowControlBar(kBarPrint, TRUE));
  ::GetWindowRect(Frame()->m_hWnd, &again);
  EXPECT_TRUE(::EqualRect(&again, &window)) << "a maximised window keeps its size";
}

// Checks the conditions that hide or show the contrast window one after the other: where the focus
// is, which window is active, and whether the current mode allows the tool. It ends with the life
// of the object, which survives the frame while its window does not.
TEST_F(ImageWindowBarsTest, ToolWindowsShowWhileAskedEnabledAndTheirWindowActive) {
  Fill(*document_, 2, 1, 4, 32, 32);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  ::SetFocus(ViewOf(kViewModeXY)->m_hWnd);
  Click(Bars().Select()->m_tools, kCmdContrastDialog);
  CImageToolDialog* contrast = Bars().GetToolWindow(kToolContrast);
  ASSERT_TRUE(contrast && contrast->m_hWnd);
  char caption[64] = {};
  ::GetWindowTextA(contrast->m_hWnd, caption, sizeof caption);
  EXPECT_STREQ(caption, "Brightness and Contrast All Channels") << "two channels, neither chosen";
  EXPECT_TRUE(::IsWindowVisible(contrast->m_hWnd)) << "shown at the click";

  // The focus in another top-level window hides it at the frame's
  // activation command; back in the frame it returns.
  CFrameWnd other;
  // A second top-level window that does not belong to the image window. Focus and activation are
  // moved to it to make the image window lose them.
  ASSERT_TRUE(other.Create(nullptr, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 200}));
  // This frame stands on the stack. Frame objects normally delete themselves once their window is
  // destroyed, which would free memory that was never allocated on the heap, so the flag is
  // cleared before DestroyWindow is called below.
  other.m_bAutoDelete = FALSE;
  // The command is posted and handled inside the Pump here. The caller therefore moves the focus
  // first and then calls this; the other way round the handler would meet the old focus.
  const auto activation = [&] {
    ::PostMessageA(Frame()->m_hWnd, WM_COMMAND, 1003, 0);
    Pump();
  };
  ::SetFocus(other.m_hWnd);
  activation();
  EXPECT_FALSE(::IsWindowVisible(contrast->m_hWnd));
  ::SetFocus(ViewOf(kViewModeXY)->m_hWnd);
  activation();
  EXPECT_TRUE(::IsWindowVisible(contrast->m_hWnd));
  // The channels bar's colour pop-up counts as the image window.
  CChannelsDialogBar& channels = *Bars().Channels();
  // Item 0 is the first channel. The press lands 5 pixels inside its top left corner and is enough
  // to open the pop-up, so no release is sent.
  const RECT item = channels.m_selector.GetItemRect(0);
  channels.m_selector.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + 5, item.top + 5));
  HWND popup = channels.m_selector.GetPopupWindow();
  ASSERT_NE(popup, nullptr);
  ::SetFocus(popup);
  // Makes sure the focus really moved into the pop-up. Otherwise the contrast window could stay
  // visible simply because the focus had never left the view.
  ASSERT_EQ(::GetFocus(), popup);
  activation();
  EXPECT_TRUE(::IsWindowVisible(contrast->m_hWnd)) << "focus in the colour pop-up";
  // The tool window tells the frame of its own activation: leaving it for
  // another window hides it with no post of the frame's own.
  ::SetActiveWindow(contrast->m_hWnd);
  Pump();
  // Confirms that the activation took place before its effect is judged, for the same reason as
  // the focus check above.
  ASSERT_EQ(::GetActiveWindow(), contrast->m_hWnd);
  EXPECT_TRUE(::IsWindowVisible(contrast->m_hWnd)) << "the tool window counts as the image window";
  ::SetActiveWindow(other.m_hWnd);
  Pump();
  EXPECT_FALSE(::IsWindowVisible(contrast->m_hWnd)) << "left for another window";
  ::SetActiveWindow(Frame()->m_hWnd);
  ::SetFocus(ViewOf(kViewModeXY)->m_hWnd);
  Pump();
  EXPECT_TRUE(::IsWindowVisible(contrast->m_hWnd));
  // The frame is active and has the focus here, so the window can be hidden only by the tool being
  // disabled.
  Bars().EnableToolWindow(kToolContrast, FALSE);
  EXPECT_FALSE(::IsWindowVisible(contrast->m_hWnd)) << "a mode that cannot use it";
  // Destroyed explicitly while the object is still alive, before the test goes on to destroy the
  // image window's frame.
  other.DestroyWindow();

  // The window goes with its frame; the object stays for the next window.
  Frame()->DestroyWindow();
  Pump();
  // The same pointer as before: destroying the frame takes the window handle with it but keeps the
  // tool object, so code that holds the object must test m_hWnd before using it.
  EXPECT_EQ(Bars().GetToolWindow(kToolContrast), contrast);
  EXPECT_EQ(contrast->m_hWnd, nullptr);
  // The document lives on without its window, so a second window can be opened on it. The bars
  // have to get new window handles in the new frame, which the next check reads from the select
  // bar.
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  EXPECT_TRUE(Bars().IsBarShown(kBarSelect) && Bars().Select()->m_hWnd) << "bars made again in the new frame";
}

// The brightness and contrast window of a two-channel image: its buttons,
// its bindings into the image's tables, the commands it posts to the frame,
// the shape editing and its knot drags on the curve area.
TEST_F(ImageWindowBarsTest, BrightnessAndContrastEditTheImagesTablesAndTellTheFrame) {
  CImageDataStore* store = Fill(*document_, 2, 1, 1, 32, 32, kImageType12Bit);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  CRecordingView* view = ViewOf(kViewModeXY);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->ShowToolWindow(kToolContrast, TRUE));
  auto* dialog = dynamic_cast<CBrightnessContrastDialog*>(Bars().GetToolWindow(kToolContrast));
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  // GetLookupTables hands out the tables with a use that the receiver gives back; the DropUse at
  // the end of the test matches this call.
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(store->GetLookupTables(&tables) && tables);
  const HWND frame = Frame()->m_hWnd;
  // The posted commands that reached the frame since the last call.
  auto posted = [&] {
    std::vector<std::pair<UINT, LPARAM>> commands;
    MSG msg;
    while (PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back({LOWORD(msg.wParam), msg.lParam});
    Pump();
    return commands;
  };
  // Throws away the commands that opening the windows has posted, so the later lists hold only
  // what the tested steps cause.
  posted();
  // Reads the control's own style bit. IsWindowVisible would also depend on whether the dialog
  // itself is on the screen at that moment.
  auto shown = [&](int id) { return (GetWindowLong(::GetDlgItem(dialog->m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0; };
  EXPECT_TRUE(shown(1396) && shown(1397) && shown(CBrightnessContrastDialog::kAllButton)) << "two channels, two buttons and All";
  EXPECT_FALSE(shown(1398));
  // With -1 no single channel is chosen and an edit applies to all of them, which is what the
  // brightness step below relies on.
  EXPECT_EQ(dialog->GetSelectedChannel(), -1);
  EXPECT_FALSE(shown(CBrightnessContrastDialog::kRampButton)) << "shapes only after More";

  // The brightness edit in percent sets every channel.
  const HWND edit = ::GetDlgItem(dialog->m_hWnd, CBrightnessContrastDialog::kBrightnessEdit);
  ::SetWindowTextA(edit, "70");
  ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);  // as typed
  // The text is taken over when the edit loses the focus. Setting the text by code clears the
  // control's modified flag, so the flag is set by hand before this message, as typing would have
  // done. The text is in percent: 70 becomes 0.7 in both channels.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CBrightnessContrastDialog::kBrightnessEdit, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
  EXPECT_DOUBLE_EQ(tables->GetBrightness(0), 0.7);
  EXPECT_DOUBLE_EQ(tables->GetBrightness(1), 0.7);
  auto commands = posted();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back().first, 3038u);
  EXPECT_EQ(commands.back().second, reinterpret_cast<LPARAM>(dialog->m_hWnd)) << "with the window's handle";

  // The second channel's button: its contrast alone.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1397, BN_CLICKED), 0);
  EXPECT_EQ(dialog->GetSelectedChannel(), 1);
  EXPECT_EQ(tables->GetUserValue(0), 2);
  const HWND contrast = ::GetDlgItem(dialog->m_hWnd, CBrightnessContrastDialog::kContrastEdit);
  ::SetWindowTextA(contrast, "75");
  ::SendMessageA(contrast, EM_SETMODIFY, TRUE, 0);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CBrightnessContrastDialog::kContrastEdit, EN_KILLFOCUS), reinterpret_cast<LPARAM>(contrast));
  EXPECT_DOUBLE_EQ(tables->GetContrast(1), 0.75);
  EXPECT_DOUBLE_EQ(tables->GetContrast(0), 0.5);
  posted();

  // More: the ramp, its curve area and a drag of its end point.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CBrightnessContrastDialog::kMoreButton, BN_CLICKED), 0);
  EXPECT_EQ(tables->GetShapeFlag(), 1);
  EXPECT_EQ(tables->GetTableMode(), CChannelLookupTables::kRamp);
  EXPECT_TRUE(shown(CBrightnessContrastDialog::kRampButton));
  const RECT area = dialog->GetCurveRect();
  ASSERT_NE(dialog->GetCurveBitmap(), nullptr);
  // The area is 256 columns by 128 rows, so two table values share a row. The ramp's end at input
  // 255 and value 255 stands in column 255, and 255 / 2 + 1 = 128 rows above the bottom, which is
  // the top row.
  const POINT end{area.left + 255, area.bottom - 255 / 2 - 1};
  dialog->MouseDown(end);
  // Drags the end to column 200, 50 rows above the bottom. The column becomes the input 200, and
  // the height becomes 50 x 2 - 2 = 98.
  dialog->MouseMove(POINT{area.left + 200, area.bottom - 50});
  dialog->MouseUp();
  int knot[2];
  ASSERT_TRUE(tables->GetKnot(1, 1, knot));
  EXPECT_EQ(knot[0], 200);
  EXPECT_EQ(knot[1], 98) << "(bottom - y) x 2 - 2";
  // Same knot, other channel. It stays at 255 because channel 1 was chosen before the drag.
  ASSERT_TRUE(tables->GetKnot(0, 1, knot));
  EXPECT_EQ(knot[0], 255) << "the other channel keeps its ramp";
  commands = posted();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back().first, 3038u);
  // The curve area shows the raw ramp: entry 250 stands at the flat top of the dragged ramp.
  BYTE raw[256];
  ASSERT_TRUE(tables->GetTable8(1, raw, 1));
  // Input 250 lies to the right of the knot at 200, so the ramp has already reached its end value
  // there and the entry is 98.
  EXPECT_EQ(raw[250], 98);
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, dialog->GetCurveBitmap());
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  // Value 98 is drawn in row 128 - 49 - 1 = 78. The pixel is compared with the button face colour,
  // the background, so the test does not depend on the colour of the curve.
  EXPECT_NE(::GetPixel(dc, 250, 128 - raw[250] / 2 - 1), face) << "a curve is drawn there";
  EXPECT_EQ(::GetPixel(dc, 250, 10), face) << "and nothing above it";
  EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "the black frame";
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  // Reset of the shape puts the ramp back, Close hides the window.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CBrightnessContrastDialog::kResetShapeButton, BN_CLICKED), 0);
  ASSERT_TRUE(tables->GetKnot(1, 1, knot));
  EXPECT_EQ(knot[0], 255);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  // Closing detaches the window and hides it, but both the object and its window handle remain.
  // That is why IsWindowVisible can still be asked below.
  EXPECT_EQ(dialog->m_attachment1, nullptr);
  EXPECT_FALSE(::IsWindowVisible(dialog->m_hWnd));
  // Returns the use obtained at the start. The tables belong to the image's store, so they are not
  // deleted here.
  tables->DropUse();
}

// Whether the dialog as drawn shows the picture `id` somewhere inside its
// control `control`; its key colour is transparent, whatever shows there.
bool ShowsPicture(HWND dialog, int control, UINT id) {
  HWND child = ::GetDlgItem(dialog, control);
  HBITMAP picture = DrawnButtonPicture(id);
  HBITMAP drawn = yrel::platform::win::CaptureWindow(dialog);
  bool found = false;
  DIBSECTION d{};
  // GetObject fills a whole DIBSECTION only for a bitmap whose pixels lie in memory the program
  // can read. The size test therefore guards the pixel access below and skips the search for other
  // bitmaps.
  if (child && ::IsWindowVisible(child) && picture && drawn && GetObjectA(drawn, sizeof d, &d) == sizeof d) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    std::vector<COLORREF> want;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, picture);
    // Read row by row, so entry i belongs to column i % 16 and row i / 16: entry 35 is column 3 of
    // row 2. The comparison below relies on the same order.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) want.push_back(::GetPixel(dc, x, y));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    const auto* bits = static_cast<const DWORD*>(d.dsBm.bmBits);
    // A captured pixel holds blue in its lowest byte and red in the third, the reverse of a
    // COLORREF. The parts are taken out and put together again so that both sides can be compared
    // as one number.
    auto at = [&](LONG x, LONG y) {
      const DWORD p = bits[y * d.dsBm.bmWidth + x];
      return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    };
    // The picture has to fit completely inside both the control and the capture, which keeps the
    // pixel access within the bitmap. Since `found` stands in both loop conditions, the first
    // match ends the whole search.
    for (LONG top = r.top; !found && top + 16 <= r.bottom && top + 16 <= std::abs(d.dsBm.bmHeight); ++top)
      for (LONG left = r.left; !found && left + 16 <= r.right && left + 16 <= d.dsBm.bmWidth; ++left) {
        bool same = true;
        // A pixel of the key colour matches anything, because the background shows through there.
        // The first real difference ends this position, which keeps the search quick over large
        // buttons.
        for (int i = 0; same && i < 256; ++i)
          same = want[static_cast<size_t>(i)] == kPictureKeyColor ||
                 at(left + i % 16, top + i / 16) == want[static_cast<size_t>(i)];
        found = same;
      }
  }
  // Both bitmaps belong to this function. They are released here on every path, including the one
  // where only one of them could be made.
  if (picture) DeleteObject(picture);
  if (drawn) DeleteObject(drawn);
  return found;
}

// The player buttons of the animation window, the shape buttons of the
// brightness and contrast and the colour palette windows and the symbols
// before the brightness and contrast sliders show their pictures.
TEST_F(ImageWindowBarsTest, TheToolWindowsButtonsShowTheirPictures) {
  // Adds the pictures for as long as this object lives. It stands before the windows are opened,
  // since the buttons get their pictures when the dialogs are made, and it lasts until the test
  // ends.
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  Fill(*document_, 2, 1, 4, 16, 16, kImageType12Bit);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  CRecordingView* view = ViewOf(kViewModeXY);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->OnBarCommand(kCmdAnimationDialog));
  auto* animate = dynamic_cast<CAnimateDialog*>(Bars().GetToolWindow(kToolAnimation));
  ASSERT_TRUE(animate && animate->m_hWnd);
  Pump();
  const struct {
    int button;
    UINT picture;
  } player[] = {{1356, 3140}, {1358, 3142}, {1360, 3144}, {1370, 3147},
                {1359, 3143}, {1362, 3145}, {1363, 3146}, {1357, 3141}};
  for (const auto& p : player) EXPECT_TRUE(ShowsPicture(animate->m_hWnd, p.button, p.picture)) << p.button;
  // The counter-check: the forward button must not match the backward picture. Without it a search
  // that answered yes to everything would pass the loop above.
  EXPECT_FALSE(ShowsPicture(animate->m_hWnd, 1358, 3140)) << "forward does not show backward";

  ASSERT_TRUE(view->ShowToolWindow(kToolContrast, TRUE));
  auto* contrast = dynamic_cast<CBrightnessContrastDialog*>(Bars().GetToolWindow(kToolContrast));
  ASSERT_TRUE(contrast && contrast->m_hWnd);
  // The shape buttons are hidden until More is pressed, and a hidden control counts as showing no
  // picture.
  contrast->SendMessage(WM_COMMAND, MAKEWPARAM(CBrightnessContrastDialog::kMoreButton, BN_CLICKED), 0);
  Pump();
  const struct {
    int control;
    UINT picture;
  } shapes[] = {{3148, 3148}, {3149, 3149}, {2556, 1103}, {2509, 1102}, {2761, 1105}, {1878, 1101}, {2685, 1104}};
  for (const auto& s : shapes) EXPECT_TRUE(ShowsPicture(contrast->m_hWnd, s.control, s.picture)) << s.control;
  for (const int symbol : {3148, 3149})
    EXPECT_EQ(GetWindowLong(::GetDlgItem(contrast->m_hWnd, symbol), GWL_STYLE) & SS_TYPEMASK, SS_ICON) << symbol;

  ASSERT_TRUE(view->ShowToolWindow(kToolPalette, TRUE));
  auto* palette = dynamic_cast<CColorPaletteDialog*>(Bars().GetToolWindow(kToolPalette));
  ASSERT_TRUE(palette && palette->m_hWnd);
  Pump();
  // These three shape buttons have the same control ids and pictures in both windows, so their
  // rows of the table are used again. The reset button has another id here but the same picture,
  // and is checked on its own.
  for (const auto& s : {shapes[2], shapes[3], shapes[4]}) EXPECT_TRUE(ShowsPicture(palette->m_hWnd, s.control, s.picture)) << s.control;
  EXPECT_TRUE(ShowsPicture(palette->m_hWnd, 2594, 1104)) << "Reset";
}

// The cases agree with at most eight buttons in a row and an even spread. Eight still fit one row;
// nine need two, and 9 / 2 rounded up is 5; 17 need three, which gives 6; 32 fill four rows of 8.
TEST(BrightnessContrastLayoutTest, ChannelButtonsFillTheFewestRows) {
  const struct {
    int count, perRow;
  } cases[] = {{1, 1}, {3, 3}, {8, 8}, {9, 5}, {10, 5}, {17, 6}, {32, 8}};
  for (const auto& c : cases) EXPECT_EQ(CBrightnessContrastDialog::ButtonsPerRow(c.count), c.perRow) << c.count;
}

// The animation window takes the stack's ranges when it is asked for, and
// the window's clock runs exactly while it plays.
TEST_F(ImageWindowBarsTest, TheAnimationWindowDrivesTheWindowsClock) {
  Fill(*document_, 1, 1, 4, 16, 16);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  CRecordingView* view = ViewOf(kViewModeXY);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->OnBarCommand(kCmdAnimationDialog));
  auto* animate = dynamic_cast<CAnimateDialog*>(Bars().GetToolWindow(kToolAnimation));
  ASSERT_NE(animate, nullptr);
  // Entry 0 holds the planes and entry 1 the time points. For four planes the range ends at 4,
  // since it counts from 1, and the single time point leaves entry 1 with a count of 1.
  EXPECT_EQ(animate->m_dims[0].count, 4) << "the stack's planes";
  EXPECT_EQ(animate->m_dims[0].end, 4);
  EXPECT_EQ(animate->m_dims[1].count, 1);
  ASSERT_TRUE(animate->m_hWnd);
  auto style = [&](int id) { return GetWindowLong(::GetDlgItem(animate->m_hWnd, id), GWL_STYLE); };
  EXPECT_TRUE(style(1352) & WS_VISIBLE) << "the Z group of a stack";
  EXPECT_FALSE(style(1372) & WS_VISIBLE) << "no time group for one time point";
  EXPECT_FALSE(style(10073) & WS_VISIBLE) << "nor its labels";
  EXPECT_FALSE(style(2010) & WS_VISIBLE) << "nor its group box";
  EXPECT_FALSE(style(10055) & WS_VISIBLE) << "no check boxes for a single group";
  // Asked first because the style of a control that does not exist reads as 0, which would let the
  // check for hidden below pass.
  ASSERT_NE(::GetDlgItem(animate->m_hWnd, CAnimateDialog::kRefreshEdits), nullptr) << "the template's hidden control";
  EXPECT_FALSE(style(CAnimateDialog::kRefreshEdits) & WS_VISIBLE);
  char text[16] = {};
  ::GetDlgItemTextA(animate->m_hWnd, 1354, text, sizeof text);
  EXPECT_STREQ(text, "4") << "the end of the Z range";
  auto* part = dynamic_cast<CImageWindowManager*>(manager().GetWindowPart());
  ASSERT_NE(part, nullptr);
  animate->SetAttachment2(animate);
  MSG msg;
  // Empties the frame's commands without carrying them out, so the next command found is the one
  // the forward button posts.
  while (PeekMessageA(&msg, Frame()->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
  }
  animate->SendMessage(WM_COMMAND, MAKEWPARAM(CAnimateDialog::kForward, BN_CLICKED), 0);
  ASSERT_TRUE(PeekMessageA(&msg, Frame()->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), 3033u) << "the player tells the frame";
  // The command was removed from the queue by the line above, so the frame will not see it.
  // Handing it to the view here takes the place of the frame's routing.
  ASSERT_TRUE(view->OnBarCommand(3033));
  ASSERT_NE(part->GetAnimationClock(), nullptr);
  // Compares the clock with the player's own state instead of assuming that it runs: the rule is
  // that both agree.
  EXPECT_EQ(part->GetAnimationClock()->IsRunning() != FALSE, animate->IsAnimating() != FALSE);
  animate->Press(CAnimateDialog::kStop);
  // Press changes the player only. The clock learns of it through this command, so without the
  // call it would keep the state it had.
  ASSERT_TRUE(view->OnBarCommand(3033));
  EXPECT_FALSE(part->GetAnimationClock()->IsRunning()) << "a stopped player stops the clock";
  // A value different from the fallback 0 used in the read below, so finding 3 in the profile
  // proves that closing the window wrote it.
  animate->m_increment = 3;
  animate->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_EQ(animate->m_attachment1, nullptr);
  EXPECT_EQ(GetProfileLong("Animate", "Increment", 0, 0, 1000), 3) << "closing keeps the profile values";
  // Clears the queue again, so that the command read after reopening can only come from showing
  // the window.
  while (PeekMessageA(&msg, Frame()->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
  }
  ASSERT_TRUE(view->OnBarCommand(kCmdAnimationDialog));
  // The pointer from the first opening is still good, because closing hides the window and keeps
  // the object.
  ASSERT_TRUE(::IsWindowVisible(animate->m_hWnd));
  ASSERT_TRUE(PeekMessageA(&msg, Frame()->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), 3033u) << "showing the window tells the frame";
}

// The gallery shows the planes side by side: it offers no animation, and an
// open animation window hides while it is shown and comes back with the
// x-y images.
TEST_F(ImageWindowBarsTest, TheGalleryOffersNoAnimation) {
  Fill(*document_, 1, 1, 4, 16, 16);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  // The select bar has two strips and the button may stand on either, so the command counts as
  // offered when one of them has it enabled.
  auto offered = [&] {
    return Bars().Select()->m_tools.IsButtonEnabled(kCmdAnimationDialog) ||
           Bars().Select()->m_files.IsButtonEnabled(kCmdAnimationDialog);
  };
  ASSERT_TRUE(offered()) << "a stack of four planes";
  Click(Bars().Select()->m_tools, kCmdAnimationDialog);
  auto* animate = dynamic_cast<CAnimateDialog*>(Bars().GetToolWindow(kToolAnimation));
  ASSERT_TRUE(animate && animate->m_hWnd);
  // A playing window would go on moving through the planes while the modes are switched. With the
  // player stopped only the clicks change what is shown.
  animate->Press(CAnimateDialog::kStop);
  Pump();
  ASSERT_TRUE(::IsWindowVisible(animate->m_hWnd));
  const struct {
    int button, mode;
    bool animation;
  } steps[] = {{kCmdModeGallery, kViewModeGallery, false}, {kCmdModeXy, kViewModeXY, true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.button);
    Click(Bars().Display()->m_toolbar, s.button);
    ASSERT_EQ(manager().GetMode(), s.mode);
    EXPECT_EQ(offered() != FALSE, s.animation);
    // Asks for the window's own decision and, in the next check, for what is on the screen. A
    // decision that nobody acted on would pass here and fail there.
    EXPECT_EQ(animate->ShouldBeVisible() != FALSE, s.animation);
    EXPECT_EQ(::IsWindowVisible(animate->m_hWnd) != FALSE, s.animation);
  }
}

// The gallery does not offer the overlay button; an overlay bar the user
// opened stays, and the x-y images offer the button again.
TEST_F(ImageWindowBarsTest, TheGalleryOffersNoOverlayButtonButKeepsTheOpenOverlayBar) {
  Fill(*document_, 1, 1, 4, 16, 16);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  auto offered = [&] {
    return Bars().Select()->m_tools.IsButtonEnabled(kCmdShowOverlayBar) ||
           Bars().Select()->m_files.IsButtonEnabled(kCmdShowOverlayBar);
  };
  ASSERT_TRUE(offered()) << "the x-y images";
  // The overlay toggle starts pressed through the session's options, so the bar is open before the
  // first switch and the gallery has something to keep.
  ASSERT_TRUE(Bars().Select()->IsOverlayDown());
  const struct {
    int button, mode;
    bool offered;
  } steps[] = {{kCmdModeGallery, kViewModeGallery, false}, {kCmdModeXy, kViewModeXY, true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.button);
    Click(Bars().Display()->m_toolbar, s.button);
    ASSERT_EQ(manager().GetMode(), s.mode);
    EXPECT_EQ(offered() != FALSE, s.offered);
    // Checked in both steps: the gallery disables the button but leaves the bar, so a disabled
    // button does not mean a hidden bar.
    EXPECT_TRUE(ShownBars().count(kBarOverlay)) << "the overlay bar stays open";
  }
}

// The colour palette window of an image: its list, the commands it posts
// when the palette goes on and off, shapes with a knot drag that switches
// the colour, and palettes added, removed and imported through the folder.
TEST_F(ImageWindowBarsTest, TheColourPaletteWindowChoosesShapesAndKeepsPalettes) {
  const std::string folder = yrel::testing::TestHome() + "/PALETTE";
  // Starts from an empty folder. The list also shows palette files, so one left by an earlier run
  // would change the count and the line numbers used below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  CImageDataStore* store = Fill(*document_, 1, 1, 1, 16, 16, kImageType12Bit);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  CRecordingView* view = ViewOf(kViewModeXY);
  ASSERT_TRUE(view && view->ShowToolWindow(kToolPalette, TRUE));
  auto* dialog = dynamic_cast<CColorPaletteDialog*>(Bars().GetToolWindow(kToolPalette));
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  CChannelLookupTables* palette = nullptr;
  ASSERT_TRUE(store->GetPaletteTables(&palette) && palette);
  const HWND frame = Frame()->m_hWnd;
  auto posted = [&] {
    std::vector<UINT> commands;
    MSG msg;
    while (PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back(LOWORD(msg.wParam));
    Pump();
    return commands;
  };
  posted();
  EXPECT_EQ(::SendDlgItemMessageA(dialog->m_hWnd, CColorPaletteDialog::kList, LB_GETCOUNT, 0, 0), 4) << "no palette curves, no files";
  dialog->SelectLine(3);  // Rainbow
  // The order counts as well as the numbers: the command that turns the palette on or off comes
  // first, then 3044. Turning it on posts 2449 and turning it off posts 2448.
  EXPECT_EQ(posted(), (std::vector<UINT>{2449, 3044}));
  BYTE red[256], green[256], blue[256];
  ASSERT_TRUE(palette->GetRgbPalette(red, green, blue));
  EXPECT_EQ(std::vector<int>({red[0], green[0], blue[0]}), std::vector<int>({0, 0, 175}));
  dialog->SelectLine(0);  // No Palette
  EXPECT_EQ(posted(), (std::vector<UINT>{2448, 3044}));
  EXPECT_FALSE(dialog->IsControlEnabled(CColorPaletteDialog::kRemoveButton)) << "a fixed line";

  // A polyline with red selected: a drag on the green curve's knot switches to green.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CColorPaletteDialog::kPolyLineButton, BN_CLICKED), 0);
  EXPECT_EQ(palette->GetTableMode(), CChannelLookupTables::kPolyline);
  // Editing a shape leaves the list with no line chosen, since the curves no longer match an
  // entry. The same state makes Add available, because there is now something to store.
  EXPECT_EQ(dialog->GetListPosition(), -1);
  EXPECT_TRUE(dialog->IsControlEnabled(CColorPaletteDialog::kAddButton));
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CColorPaletteDialog::kRedRadio, BN_CLICKED), 0);
  ASSERT_EQ(dialog->GetColour(), 0);
  // The knots have to exist before one can be moved, so this comes ahead of SetKnot.
  palette->EnsureKnots();
  // Lifts green's knot 2 at input 127 to 200, away from the others, so that the press below can
  // tell the green curve from the red one.
  ASSERT_TRUE(palette->SetKnot(1, 2, 127, 200));
  const RECT area = dialog->GetCurveRect();
  // Value 200 is drawn 101 rows above the bottom, and the press lands at 100. It is one row off,
  // so the hit test has to accept a small distance, and it has to look at the curves of all
  // colours although red is chosen.
  dialog->MouseDown(POINT{area.left + 127, area.bottom - 100});
  EXPECT_EQ(dialog->GetColour(), 1) << "the green curve's knot was hit";
  dialog->MouseMove(POINT{area.left + 150, area.bottom - 40});
  dialog->MouseUp();
  int knot[2];
  ASSERT_TRUE(palette->GetKnot(1, 2, knot));
  EXPECT_EQ(knot[0], 150);
  // Here 40 rows above the bottom give 80, exactly twice the distance. The brightness and contrast
  // test expects two less for the same kind of drag, 98 for 50 rows, so the two windows'
  // conversions are not interchangeable.
  EXPECT_EQ(knot[1], 80);
  ASSERT_TRUE(palette->GetKnot(0, 2, knot));
  EXPECT_EQ(knot[0], 127) << "red keeps its knot";
  posted();
  // The curve picture: each colour's table in its colour, blue drawn over red
  // where they agree, green through its dragged knot, in a black frame.
  BYTE curves[3][256];
  for (int c = 0; c < 3; ++c) ASSERT_TRUE(palette->GetTable8(c, curves[c], 1));
  // The two pixel checks at column 150 are meaningful only if green and blue differ there; with
  // equal values one curve would hide the other.
  ASSERT_NE(curves[1][150], curves[2][150]);
  // A column away from the squares of green's knots, which are drawn last.
  int x = 8;
  // GetKnot answers 0 past the last knot, which ends the loop. Within 4 columns counts as near, so
  // a column 5 away from each knot qualifies.
  auto nearKnot = [&](int column) {
    int k[2];
    for (int i = 0; palette->GetKnot(1, i, k); ++i)
      if (std::abs(k[0] - column) <= 4) return true;
    return false;
  };
  while (x < 250 && (nearKnot(x) || curves[0][x] != curves[2][x] || curves[1][x] == curves[2][x])) ++x;
  // Stops the test if the search ran to its limit, since the pixels read below would then say
  // nothing about the drawing order.
  ASSERT_LT(x, 250);
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, dialog->GetCurveBitmap());
  // Two values share a row and larger values stand higher: 255 gives row 0, 200 gives row 27 and 0
  // gives row 127.
  auto row = [](BYTE value) { return 128 - value / 2 - 1; };
  EXPECT_EQ(::GetPixel(dc, 150, row(curves[1][150])), RGB(0, 255, 0)) << "green";
  EXPECT_EQ(::GetPixel(dc, 150, row(curves[2][150])), RGB(0, 0, 255)) << "blue";
  EXPECT_EQ(::GetPixel(dc, x, row(curves[2][x])), RGB(0, 0, 255)) << "blue over red at " << x;
  EXPECT_EQ(::GetPixel(dc, x, row(curves[1][x])), RGB(0, 255, 0)) << "green at " << x;
  EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "the black frame";
  EXPECT_EQ(::GetPixel(dc, 255, 127), RGB(0, 0, 0));
  ::SelectObject(dc, old);
  ::DeleteDC(dc);

  // Add to List with a name that tries to leave the folder; then remove it.
  auto name = [](const char* text) {
    yrel::platform::SetUiResponder([text](const yrel::platform::UiCall& call) {
      if (call.kind == yrel::platform::UiKind::Dialog) ::SetDlgItemTextA(call.window, 2445, text);
      yrel::platform::UiAnswer a;
      a.result = IDOK;
      return a;
    });
  };
  name("..\\My Fire");
  dialog->OnAddToList();
  // The dots, the backslash and the blank are dropped for the file name, so it cannot name another
  // folder. The list entry keeps the name as it was typed, which the check of GetName shows.
  EXPECT_TRUE(std::filesystem::exists(folder + "/MyFire.lut")) << "the name stays in the palette folder";
  ASSERT_EQ(dialog->GetEntries().size(), 1u);
  EXPECT_STREQ(dialog->GetEntries()[0].GetName(), "..\\My Fire");
  // The added 10 is the number of characters in the name as typed, backslash and blank included,
  // so the file's size depends on the palette's name.
  EXPECT_EQ(std::filesystem::file_size(folder + "/MyFire.lut"), 24622u + 10);
  name("..");
  // Takes away the calls recorded so far, so the record holds only those of the next attempt.
  yrel::platform::TakeUiCalls();
  dialog->OnAddToList();
  EXPECT_EQ(dialog->GetEntries().size(), 1u) << "a name of nothing but separators is refused";
  dialog->SelectLine(4);
  EXPECT_TRUE(dialog->IsControlEnabled(CColorPaletteDialog::kRemoveButton));
  // Removing deletes the file as well as the list entry. If only the entry went, the palette would
  // be back the next time the folder is read.
  dialog->OnRemove();
  EXPECT_FALSE(std::filesystem::exists(folder + "/MyFire.lut"));
  EXPECT_TRUE(dialog->GetEntries().empty());

  // Import: the chosen file is loaded and kept under a new name.
  const std::string outside = yrel::testing::TestHome() + "/older.lut";
  {
    // Three tables of 256 bytes, 768 in all, with no header and no name. Each runs from 255 down
    // to 0, so entry 0 of red tells this palette from an ordinary ramp, which starts at 0.
    std::vector<char> older(768);
    for (int i = 0; i < 768; ++i) older[i] = static_cast<char>(255 - i % 256);
    std::ofstream(outside, std::ios::binary).write(older.data(), 768);
  }
  // One import brings up two dialogs in turn, the file choice and then the name. The responder
  // tells them apart by kind and answers each with its own text.
  yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer a;
    if (call.kind == yrel::platform::UiKind::OpenFile) a.text = "C:\\older.lut";
    if (call.kind == yrel::platform::UiKind::Dialog) ::SetDlgItemTextA(call.window, 2445, "Inverse");
    a.result = IDOK;
    return a;
  });
  dialog->OnImport();
  EXPECT_TRUE(std::filesystem::exists(folder + "/Inverse.lut"));
  ASSERT_TRUE(palette->GetRgbPalette(red, green, blue));
  // The import stores the palette and also shows it at once: the image's tables already hold the
  // reversed ramp, in levels mode and not as an editable shape.
  EXPECT_EQ(red[0], 255) << "the imported palette is shown";
  EXPECT_EQ(palette->GetTableMode(), CChannelLookupTables::kLevels);
  palette->DropUse();
  std::filesystem::remove_all(folder);
}

// The window's title ends with the palette's caption: the one remembered at
// opening, then each choice in the colour palette window, in both frames.
TEST_F(ImageWindowBarsTest, TheTitleEndsWithThePalettesCaption) {
  // Runs the same steps for both kinds of frame, because their titles differ: a top-level window
  // adds the program's name and one inside the main frame does not.
  for (const BOOL topLevel : {TRUE, FALSE}) {
    SCOPED_TRACE(topLevel ? "top-level window" : "window in the program's frame");
    CMDIFrameWnd* main = nullptr;
    if (!topLevel) {
      main = new CMDIFrameWnd;
      ASSERT_TRUE(main->LoadFrame(0));
      // The image window looks for the program's main frame as its parent, so the pointer has to
      // be set before the window is created.
      app_->m_pMainWnd = main;
    }
    // Written at the start of each round, so both rounds open with the same palette whatever was
    // chosen in the round before.
    WriteProfileStringValue("RecordingDocumentFlags", "RememberedPalette", "Glow Scale");
    Fill(*document_, 1, 1, 1, 16, 16);
    document_->SetTitle("Cells");
    ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, topLevel, TRUE));
    const HWND frame = Frame()->m_hWnd;
    // Pumps first, because the palette window reports a choice by a posted command and the title
    // changes only when the frame has handled it.
    auto title = [&] {
      Pump();
      char text[256] = {};
      ::GetWindowTextA(frame, text, sizeof text);
      return std::string(text);
    };
    const std::string start = topLevel ? "Cells - Recording document test" : "Cells";
    EXPECT_EQ(title(), start + ", Palette : Glow Scale ") << "the remembered palette, with no palette window yet";
    CRecordingView* view = ViewOf(kViewModeXY);
    ASSERT_TRUE(view && view->ShowToolWindow(kToolPalette, TRUE));
    auto* dialog = dynamic_cast<CColorPaletteDialog*>(Bars().GetToolWindow(kToolPalette));
    ASSERT_TRUE(dialog && dialog->m_hWnd);
    const struct {
      int line;
      const char* ends;
    } choices[] = {{3, ", Palette : Rainbow "}, {1, ", Palette : Range Indicator "}, {0, ", Palette : No Palette "}};
    for (const auto& c : choices) {
      dialog->SelectLine(c.line);
      EXPECT_EQ(title(), start + c.ends) << c.line;
    }
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CColorPaletteDialog::kRampButton, BN_CLICKED), 0);
    EXPECT_EQ(title(), start + ", Palette : Interactive Palette ") << "a shape being edited";
    Frame()->DestroyWindow();
    Pump();
    if (main) {
      // Cleared before the main frame is destroyed, so the application does not keep a pointer to
      // a window that is gone. There is no delete: a frame object made on the heap deletes itself
      // with its window.
      app_->m_pMainWnd = nullptr;
      main->DestroyWindow();
      Pump();
    }
  }
}

// The colour palette window opens on the palette the image was opened with:
// its list shows that line and the palette stays as it was restored.
TEST_F(ImageWindowBarsTest, TheColourPaletteWindowOpensOnTheRememberedPalette) {
  const struct {
    const char* remembered;
    // Each case carries the function that builds its palette, so the expected tables come from the
    // same source as the window's own and no colour values are copied into the test.
    int (*preset)(CChannelLookupTables*);
    int line;
  } cases[] = {{"Range Indicator", SetRangeIndicatorPalette, 1},
               {"Glow Scale", SetGlowScalePalette, 2},
               {"Rainbow", SetRainbowPalette, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remembered);
    auto* known = new CChannelLookupTables;
    known->SetChannelCount(3);
    c.preset(known);
    BYTE red[256], green[256], blue[256];
    const int made = known->GetRgbPalette(red, green, blue);
    // The use is given back before the assertion below, since a failed assertion leaves the test
    // at once and would skip it.
    known->DropUse();
    ASSERT_TRUE(made);
    WriteProfileStringValue("RecordingDocumentFlags", "RememberedPalette", c.remembered);
    CImageDataStore* store = Fill(*document_, 1, 1, 1, 16, 16);
    document_->SetTitle("Cells");
    ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    CRecordingView* view = ViewOf(kViewModeXY);
    ASSERT_TRUE(view && view->ShowToolWindow(kToolPalette, TRUE));
    auto* dialog = dynamic_cast<CColorPaletteDialog*>(Bars().GetToolWindow(kToolPalette));
    ASSERT_TRUE(dialog && dialog->m_hWnd);
    Pump();
    EXPECT_EQ(::SendDlgItemMessageA(dialog->m_hWnd, CColorPaletteDialog::kList, LB_GETCURSEL, 0, 0), c.line);
    // The list box's own selection is checked above and the dialog's record of it here. They are
    // separate values and have to agree, or the next choice would start from the wrong line.
    EXPECT_EQ(dialog->GetListPosition(), c.line);
    CChannelLookupTables* palette = nullptr;
    ASSERT_TRUE(store->GetPaletteTables(&palette) && palette);
    BYTE r[256], g[256], b[256];
    // All 256 entries of the three colours are compared. Opening the palette window must not write
    // its own starting palette over the restored one, and a check of a few entries could miss
    // that.
    const bool shown = palette->GetRgbPalette(r, g, b) && std::equal(r, r + 256, red) &&
                       std::equal(g, g + 256, green) && std::equal(b, b + 256, blue);
    palette->DropUse();
    EXPECT_TRUE(shown) << "the restored palette is kept";
    char title[256] = {};
    ::GetWindowTextA(Frame()->m_hWnd, title, sizeof title);
    EXPECT_EQ(std::string(title), std::string("Cells - Recording document test, Palette : ") + c.remembered + " ");
    Frame()->DestroyWindow();
    Pump();
  }
  // Clears the remembered palette, so a test that runs after this one does not open its windows
  // with it.
  WriteProfileStringValue("RecordingDocumentFlags", "RememberedPalette", "");
}

// A click on the channel selector's "Mono" draws the image in one colour,
// a second click in the channel colours again.
TEST_F(ImageWindowBarsTest, TheChannelSelectorsMonoSwitchesTheDisplay) {
  Fill(*document_, 2, 1, 1, 16, 16);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  CChannelColorSelectCtrl& selector = Bars().Channels()->m_selector;
  ASSERT_TRUE(selector.m_hWnd && ::IsWindowVisible(selector.m_hWnd));
  // A reference to the live parameters and not a copy, so the checks after each click read the
  // current mode without asking for it again.
  const CDisplayParameters& p = manager().GetImageDisplay()->Parameters();
  Pump();
  // Bit 0x800 of the display mode is the one that marks drawing in one colour. It has to be clear
  // at the start for the first click to turn it on.
  ASSERT_EQ(p.m_displayMode & 0x800, 0u);
  // The "Mono" item comes after the channels. Items count from 0, so with two channels the
  // channels are 0 and 1 and "Mono" is 2.
  const RECT mono = selector.GetItemRect(selector.GetChannelCount());
  const LPARAM at = MAKELPARAM((mono.left + mono.right) / 2, (mono.top + mono.bottom) / 2);
  for (const bool on : {true, false}) {
    selector.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    selector.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
    EXPECT_EQ(selector.IsMonochrome() != FALSE, on);
    EXPECT_EQ((p.m_displayMode & 0x800) != 0, on) << "the display after the click";
  }
  // The brightness and contrast window shows the tables as they are after a
  // change on the channels bar.
  CRecordingView* view = ViewOf(kViewModeXY);
  ASSERT_TRUE(view && view->ShowToolWindow(kToolContrast, TRUE));
  auto* contrast = dynamic_cast<CBrightnessContrastDialog*>(Bars().GetToolWindow(kToolContrast));
  ASSERT_TRUE(contrast && contrast->m_hWnd);
  contrast->SelectChannel(0);
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(document_->PeekMainStore()->GetLookupTables(&tables) && tables);
  // Changes the table behind the window's back, so the edit still shows the old number. That old
  // text is kept in `before` to prove that the later click makes the window read the tables again.
  tables->SetBrightness(0, 0.25);
  // Read back from the table, so the comparison uses the value the table really holds and does not
  // presume that it is exactly 0.25.
  const double brightness = tables->GetBrightness(0);
  tables->DropUse();
  char shown[32] = {};
  ::GetDlgItemTextA(contrast->m_hWnd, CBrightnessContrastDialog::kBrightnessEdit, shown, sizeof shown);
  const std::string before = shown;
  selector.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  selector.SendMessage(WM_LBUTTONUP, 0, at);
  Pump();
  ::GetDlgItemTextA(contrast->m_hWnd, CBrightnessContrastDialog::kBrightnessEdit, shown, sizeof shown);
  EXPECT_NE(std::string(shown), before);
  // The edit shows per cent, 0.25 as about 25. The tolerance of 0.5 leaves room for a display
  // rounded to whole numbers.
  EXPECT_NEAR(std::atof(shown), brightness * 100, 0.5) << "in per cent";
}

// A palette switches the display to mono and the channel selector with it,
// so that the next channel update keeps it; no palette brings the colours back.
// "Reuse scan parameters" and "Crop scan area" are offered for a recording
// that allows them only while the user options allow them too.
TEST_F(ImageWindowBarsTest, ReuseAndCropFollowTheUserOptions) {
  CImageDataStore* store = Fill(*document_, 1, 1, 1, 16, 16);
  // The recording itself allows both commands throughout, so the changes in the loop can come only
  // from the user options.
  store->SetReuseEnabled(1);
  store->SetCropEnabled(1);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  CRecordingView* view = ViewOf(kViewModeXY);
  ASSERT_NE(view, nullptr);
  auto enabled = [&](int id) {
    return Bars().Select()->m_tools.IsButtonEnabled(id) || Bars().Select()->m_files.IsButtonEnabled(id);
  };
  constexpr int kReuse = 2203, kCrop = 2199;
  struct Case {
    int reuse, crop;
  } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reuse) + " " + std::to_string(c.crop));
    options_.reuse = c.reuse;
    options_.crop = c.crop;
    // The options are read when the buttons are refreshed. Changing them above has no effect on
    // the screen until this call.
    view->UpdateControlBarButtons();
    EXPECT_EQ(enabled(kReuse) != FALSE, c.reuse != 0);
    EXPECT_EQ(enabled(kCrop) != FALSE, c.crop != 0);
  }
}

// A camera recording has no scan area to crop, whatever the options allow.
TEST_F(ImageWindowBarsTest, ACameraRecordingOffersNoCrop) {
  CImageDataStore* store = Fill(*document_, 1, 1, 1, 16, 16);
  store->SetReuseEnabled(1);
  store->SetCropEnabled(1);
  COleRecording* recording = nullptr;
  // The recording comes with a reference that the Release at the end of the test gives back. The
  // test keeps it to change the scan mode while the window is open.
  ASSERT_TRUE(store->GetRecording(&recording));
  ASSERT_NE(recording, nullptr);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  CRecordingView* view = ViewOf(kViewModeXY);
  ASSERT_NE(view, nullptr);
  constexpr int kReuse = 2203, kCrop = 2199;
  struct Case {
    const char* mode;
    bool crop;
  } cases[] = {{"Plane", true}, {"TV", false}, {"Stack", true}};
  // The camera mode stands between two scanning modes, so the loop shows the crop button going off
  // and coming back. Reuse stays offered in all three, which shows that the camera limits cropping
  // alone.
  for (const Case& c : cases) {
    recording->SetScanMode(c.mode);
    view->UpdateControlBarButtons();
    EXPECT_EQ(Bars().Select()->m_files.IsButtonEnabled(kCrop) != FALSE ||
                  Bars().Select()->m_tools.IsButtonEnabled(kCrop) != FALSE,
              c.crop)
        << c.mode;
    EXPECT_TRUE(Bars().Select()->m_files.IsButtonEnabled(kReuse) || Bars().Select()->m_tools.IsButtonEnabled(kReuse))
        << c.mode;
  }
  recording->Release();
}

TEST_F(ImageWindowBarsTest, APaletteMakesTheDisplayAndTheChannelSelectorMono) {
  Fill(*document_, 2, 1, 1, 16, 16);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  CRecordingView* view = ViewOf(kViewModeXY);
  ASSERT_TRUE(view && view->ShowToolWindow(kToolPalette, TRUE));
  auto* dialog = dynamic_cast<CColorPaletteDialog*>(Bars().GetToolWindow(kToolPalette));
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  CChannelsDialogBar* channels = Bars().Channels();
  ASSERT_TRUE(channels && channels->m_hWnd && ::IsWindowVisible(channels->m_hWnd));
  const CDisplayParameters& p = manager().GetImageDisplay()->Parameters();
  Pump();
  ASSERT_EQ(p.m_displayMode & 0x800, 0u) << "two channels in colour";
  const struct {
    int line;
    bool mono;
  } choices[] = {{3, true}, {0, false}};  // Rainbow, No Palette
  for (const auto& c : choices) {
    SCOPED_TRACE(c.line);
    dialog->SelectLine(c.line);
    // The choice posts its commands to the frame, and the display changes only when they are
    // handled.
    Pump();
    EXPECT_EQ((p.m_displayMode & 0x800) != 0, c.mono);
    EXPECT_EQ(channels->m_selector.IsMonochrome() != FALSE, c.mono) << "the selector's \"Mono\"";
    // A channel update sets the display from the channel selector. If the palette had switched
    // only the display and not the selector, this call would bring the colours back, and the next
    // check would fail.
    ASSERT_TRUE(view->UpdateChannelControls());
    EXPECT_EQ((p.m_displayMode & 0x800) != 0, c.mono) << "after a channel update";
  }
}

// The last palette chosen opens with the next window only while the user
// options say "Remember color palette", and never with a result document.
TEST_F(ImageWindowBarsTest, TheRememberedPaletteOpensOnlyWhenTheOptionsAskForIt) {
  // Builds the expected tables once, outside the loop, and copies them out before the use is given
  // back, so no pointer to the helper object is needed later.
  auto* glow = new CChannelLookupTables;
  glow->SetChannelCount(3);
  SetGlowScalePalette(glow);
  BYTE glowRed[256], glowGreen[256], glowBlue[256];
  const int known = glow->GetRgbPalette(glowRed, glowGreen, glowBlue);
  glow->DropUse();
  ASSERT_TRUE(known);
  const struct {
    const char* name;
    int option;
    BOOL result;
    bool restored;
  } cases[] = {{"the option off", 0, FALSE, false}, {"a result document", 1, TRUE, false}, {"remembered", 1, FALSE, true}};
  // Two cases each block the palette for one reason, the option off or a result document, and the
  // last has neither. The same remembered name is written in each round, so the difference comes
  // from these two settings.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    options_.rememberPalette = c.option;
    // Has to be set before the window is created, because the remembered palette is applied at
    // opening. The flag belongs to the manager and would stay on, hence the reset after the loop.
    manager().SetResultDocument(c.result);
    WriteProfileStringValue("RecordingDocumentFlags", "RememberedPalette", "Glow Scale");
    CImageDataStore* store = Fill(*document_, 1, 1, 1, 16, 16);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    Pump();
    CChannelLookupTables* palette = nullptr;
    ASSERT_TRUE(store->GetPaletteTables(&palette) && palette);
    BYTE red[256], green[256], blue[256];
    const bool shown = palette->GetRgbPalette(red, green, blue) && std::equal(red, red + 256, glowRed) &&
                       std::equal(green, green + 256, glowGreen) && std::equal(blue, blue + 256, glowBlue);
    palette->DropUse();
    // Compares with the expected answer in both directions: where nothing is to be restored, the
    // image's tables must not hold the glow scale, and the title must not name it either.
    EXPECT_EQ(shown, c.restored) << "the glow scale in the image's palette";
    char title[256] = {};
    ::GetWindowTextA(Frame()->m_hWnd, title, sizeof title);
    EXPECT_EQ(std::string(title).find("Glow Scale") != std::string::npos, c.restored) << title;
    Frame()->DestroyWindow();
    Pump();
  }
  manager().SetResultDocument(FALSE);
}

}  // namespace


namespace {
// The tooltip a hover over button `index` of `strip` shows, empty when none;
// a button of a hidden bar has no place to hover, so its string is read.
std::string TipOf(CKqvToolbarControl& strip, int index) {
  RECT r{};
  char* tip = nullptr;
  if (strip.GetButtonRect(index, &r) && !::IsRectEmpty(&r)) {
    TOOLINFOA info{};
    info.cbSize = sizeof(info);
    if (strip.OnToolHitTest(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, &info) > 0) tip = info.lpszText;
  } else {
    tip = CopyToolTipText(static_cast<UINT>(strip.GetButton(index)->m_commandId));
  }
  std::string text = tip ? tip : "";
  // On either path the text is a heap copy handed to the caller. It is freed after the copy into
  // the string; freeing a null pointer does nothing, so a button without a tooltip needs no
  // special case.
  free(tip);
  return text;
}

// Called for each child window, nested ones included. FromHandlePermanent answers null for a
// window without an object of its own, and the cast drops objects of other types. Returning TRUE
// keeps the enumeration going.
BOOL CALLBACK CollectStrip(HWND hwnd, LPARAM out) {
  if (auto* strip = dynamic_cast<CKqvToolbarControl*>(CWnd::FromHandlePermanent(hwnd)))
    reinterpret_cast<std::vector<CKqvToolbarControl*>*>(out)->push_back(strip);
  return TRUE;
}
}  // namespace

// Hovering any button of any bar of the window shows a tooltip title: the
// string numbered like its command, after the line break.
TEST_F(ImageWindowBarsTest, EveryButtonOfEveryBarShowsItsTooltip) {
  Fill(*document_, 2, 2, 4, 32, 32);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  // Every mode once, so that each bar has made its buttons.
  for (int mode = kViewModeXY + 1; mode < kViewModeCount; ++mode) manager().SwitchMode(mode, TRUE, FALSE);
  ASSERT_TRUE(manager().SwitchMode(kViewModeXY, TRUE, FALSE));
  // The texts are compared exactly, so the trailing blanks and the spelling belong to the expected
  // values.
  const std::map<int, std::string> titles = {
      {kCmdModeXy, "\"xy\" display mode "},   {kCmdModeGallery, "Gallery display mode "},
      {kCmdShowChannelsBar, "Channels toolbar"}, {kCmdShowZoomBar, "Zoom toolbar"},
      {kCmdCopyToClipboard, "Copy to clipboard"}, {kCmdZoomOneToOne, "Scale image 1 : 1"},
      {kCmdZoomAuto, "Fit image to window size"}, {kCmdPrintArrange, "Auto-arange image(s) on the sheet"},
  };
  std::set<int> missing;
  int checked = 0;
  // The measurement bars have their own tests.
  const std::set<int> measurementBars = {kBarScanMeanOfRoi, kBarSpectralRoi,   kBarPointScan, kBarTopography,
                                         kBarLinscanDiagram, kBarLinscanXy,   kBarProfile,   kBarHistogram,
                                         kBarIntensityProfile, kBarMeanOfRoi, kBarMeanOfLine};
  for (int bar = 0; bar < kBarCount; ++bar) {
    CDialogBarWithPipes* b = Bars().GetBar(bar);
    // A bar that has not been made or has no window has no strips to visit. The final count of the
    // listed titles keeps the test from passing with no bars visited.
    if (!b || !b->m_hWnd || measurementBars.count(bar)) continue;
    std::vector<CKqvToolbarControl*> strips;
    ::EnumChildWindows(b->m_hWnd, CollectStrip, reinterpret_cast<LPARAM>(&strips));
    for (CKqvToolbarControl* strip : strips) {
      for (int i = 0; i < strip->GetButtonCount(); ++i) {
        const int id = strip->GetButton(i)->m_commandId;
        if (id <= 0) continue;  // a separator
        const std::string tip = TipOf(*strip, i);
        // The line-scan diagram and point-scan modes' strings are one blank.
        if (tip.empty() && id != kCmdModeLineScan && id != kCmdModePointScan) missing.insert(id);
        auto title = titles.find(id);
        if (title != titles.end()) {
          EXPECT_EQ(tip, title->second) << id;
          ++checked;
        }
      }
    }
  }
  // Collects the buttons first and reports them in one message, so a single run names each command
  // that lacks a tooltip.
  std::string listed;
  for (int id : missing) listed += " " + std::to_string(id);
  EXPECT_TRUE(missing.empty()) << "buttons without a tooltip:" << listed;
  // Counts matches, not distinct commands: with eight titles the sum has to be eight. A listed
  // button standing on two visited bars would raise it, so the titles are chosen among buttons
  // that appear once.
  EXPECT_EQ(checked, static_cast<int>(titles.size())) << "every listed button was found on a bar";
}

namespace {
// The tooltip a hover over the middle of control `id` of `bar` shows: a
// toolbar button's title, or the whole string of an edit, slider or list.
std::string TipOfControl(CDialogBarWithPipes& bar, int id) {
  std::vector<CKqvToolbarControl*> strips;
  ::EnumChildWindows(bar.m_hWnd, CollectStrip, reinterpret_cast<LPARAM>(&strips));
  for (CKqvToolbarControl* strip : strips)
    for (int i = 0; i < strip->GetButtonCount(); ++i)
      if (strip->GetButton(i)->m_commandId == id) return TipOf(*strip, i);
  HWND control = ::GetDlgItem(bar.m_hWnd, id);
  if (!control) return "no control " + std::to_string(id);
  RECT r{};
  ::GetWindowRect(control, &r);
  ::ScreenToClient(bar.m_hWnd, reinterpret_cast<POINT*>(&r.left));
  ::ScreenToClient(bar.m_hWnd, reinterpret_cast<POINT*>(&r.right));
  TOOLINFOA info{};
  info.cbSize = sizeof(info);
  // The hit test answers with the id of the control under the point. Another id means that
  // something covers the control or that the bar does not know it, and that id is put into the
  // returned text.
  const INT_PTR hit = bar.OnToolHitTest(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, &info);
  if (hit != id) return "hover finds " + std::to_string(hit);
  // Plays the tooltip's request for its text, which the tooltip control sends when it is about to
  // appear. The hit test's uId is passed on as the sender's id, so the bar can find the control
  // again.
  NMTTDISPINFOA need{};
  need.hdr.code = TTN_NEEDTEXT;
  need.hdr.idFrom = info.uId;
  LRESULT result = 0;
  if (!bar.OnNotify(0, reinterpret_cast<LPARAM>(&need), &result) || !need.lpszText) return "";
  // Returned as a string, which copies the characters. The bar may have written them into the
  // buffer inside `need`, and that ends with this function.
  return need.lpszText;
}
}  // namespace

// The channel box, enlargement slider, fill level, slice and line tools of the
// pseudo-3D, print, intensity-profile and line-select bars show their own
// tooltips when hovered (the mean-of-ROIs bar's controls have their own test).
TEST_F(ImageWindowBarsTest, TheMeasurementBarsControlsShowTheirTooltips) {
  struct Case {
    int kind, mode, bar, id;
    const char* tip;
    int press = 0;  // a button of the bar clicked first, 0 for none
  } cases[] = {
      {kImageKindFrame, kViewModePseudo3d, kBarPseudo3d, 2555, "Select the source channel"},
      {kImageKindFrame, kViewModeHistogram, kBarHistogram, 1476, "Selects the color for the first source channel",
       kCmdHistColocalisation},
      {kImageKindFrame, kViewModeHistogram, kBarHistogram, 1477, "Selects the color for the second source channel"},
      {kImageKindFrame, kViewModePrintPreview, kBarPrint, 1773, "Enlarge image on the paper"},
      {kImageKindLineScan, kViewModeIntensityProfile, kBarIntensityProfile, 2079, "Fill level for intensity"},
      {kImageKindLineScan, kViewModeIntensityProfile, kBarIntensityProfile, 2090, "Slice for 2D diagram"},
      {kImageKindLineScan, kViewModeLineSelect, kBarLinscanXy, 2544, "Set spline mouse mode"},
      {kImageKindLineScan, kViewModeLineSelect, kBarLinscanXy, 2541, "Seclect line width"},
      {kImageKindLineScan, kViewModeLineSelect, kBarLinscanXy, 2538, "Select colors"},
  };
  int kind = -1;
  // The window is made anew only where the image kind changes, so the cases are grouped by kind.
  // Sorting them differently would still work but would reopen the window more often, and it could
  // separate a case from the button press it depends on.
  for (const Case& c : cases) {
    if (c.kind != kind) {
      if (Frame()) {
        Frame()->DestroyWindow();
        Pump();
      }
      CImageDataStore* store = Fill(*document_, 2, 3, 4, 32, 32);
      store->SetImageKind(c.kind);
      kind = c.kind;
      ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    }
    ASSERT_TRUE(manager().SwitchMode(c.mode, TRUE, FALSE)) << c.mode;
    Pump();
    CDialogBarWithPipes* bar = Bars().GetBar(c.bar);
    ASSERT_TRUE(bar && bar->m_hWnd) << c.bar;
    // The press lasts beyond its case: the second colour list, 1477, has no press of its own and
    // relies on the co-localisation button clicked for 1476 just before. The two cases therefore
    // have to stay together and in this order.
    if (c.press) {
      std::vector<CKqvToolbarControl*> strips;
      ::EnumChildWindows(bar->m_hWnd, CollectStrip, reinterpret_cast<LPARAM>(&strips));
      // Only the strip that holds the button is clicked, since Click fails on a toolbar without
      // it.
      for (CKqvToolbarControl* strip : strips)
        if (RECT r{}; strip->GetButtonRectById(c.press, &r)) Click(*strip, c.press);
    }
    EXPECT_EQ(TipOfControl(*bar, c.id), c.tip) << c.id;
  }
}

namespace {
struct GroupBox {
  std::string caption;
  RECT rect;
};
// Keeps the child windows that are group boxes. Group boxes, check boxes and push buttons share
// the class "Button" and differ in the low four bits of the style, hence the mask before the
// comparison.
BOOL CALLBACK CollectGroup(HWND hwnd, LPARAM out) {
  char name[32] = {};
  ::GetClassNameA(hwnd, name, sizeof name);
  if (std::string(name) == "Button" && (::GetWindowLongPtrA(hwnd, GWL_STYLE) & 0x0F) == BS_GROUPBOX) {
    GroupBox box{};
    char text[64] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    box.caption = text;
    ::GetWindowRect(hwnd, &box.rect);
    reinterpret_cast<std::vector<GroupBox>*>(out)->push_back(box);
  }
  return TRUE;
}
// Edges may touch: a control that ends exactly on the border of its group still counts as inside.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
}  // namespace

// The palette list stands in its group " Color Palette List" and the curve
// area with its shape buttons and colour choice in the group " Edit".
TEST_F(ImageWindowBarsTest, TheColourPaletteWindowGroupsItsListAndItsEditor) {
  Fill(*document_, 1, 1, 1, 16, 16, kImageType12Bit);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  CRecordingView* view = ViewOf(kViewModeXY);
  ASSERT_TRUE(view && view->ShowToolWindow(kToolPalette, TRUE));
  auto* dialog = dynamic_cast<CColorPaletteDialog*>(Bars().GetToolWindow(kToolPalette));
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  std::vector<GroupBox> groups;
  ::EnumChildWindows(dialog->m_hWnd, CollectGroup, reinterpret_cast<LPARAM>(&groups));
  // Exactly two, and in the order in which the enumeration meets them: the list's group first,
  // then the editor's. The checks below use these positions.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].caption, " Color Palette List");
  EXPECT_EQ(groups[1].caption, " Edit");
  // Screen coordinates, the same as those stored for the group boxes, so the rectangles can be
  // compared without conversion.
  auto rectOf = [&](int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(dialog->m_hWnd, id), &r);
    return r;
  };
  EXPECT_TRUE(Inside(rectOf(2194), groups[0].rect)) << "the palette list";
  for (int id : {1698, 2556, 2509, 2761, 2594, 2161, 2582, 1339})
    EXPECT_TRUE(Inside(rectOf(id), groups[1].rect)) << id;
  EXPECT_FALSE(Inside(rectOf(2), groups[1].rect)) << "Close stands below the groups";
  // The 256 x 128 pixel curve area from its anchor, above the shape buttons.
  const RECT anchor = rectOf(1698);
  // The curve is drawn by the dialog and is not a control of that size, so its rectangle is worked
  // out from the anchor's corner. The anchor's own rectangle would not show whether the drawing
  // fits the group.
  const RECT curve{anchor.left, anchor.top, anchor.left + 256, anchor.top + 128};
  EXPECT_TRUE(Inside(curve, groups[1].rect));
  EXPECT_LE(curve.bottom, rectOf(2556).top);
}

// The intensity profile offers neither palette nor animation; the point
// scan keeps the palette. Both set the slice bar up but keep it and its
// button off.
class ModeToolsTest : public ImageWindowBarsTest {
 protected:
  // Opens the window in XY, switches to the mode under test and back again. The return matters: a
  // button the mode disabled has to be offered again in XY, so the limit belongs to the mode and
  // not to the window.
  void Check(int kind, int mode, bool palette) {
    CImageDataStore* store = Fill(*document_, 2, 3, 1, 1, 32);
    store->SetImageKind(kind);
    ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    ASSERT_TRUE(manager().SwitchMode(mode, TRUE, FALSE));
    Pump();
    CDialogBarSelectDialogBar* select = Bars().Select();
    ASSERT_TRUE(select && select->m_hWnd);
    auto offered = [&](int id) { return select->m_tools.IsButtonEnabled(id) || select->m_files.IsButtonEnabled(id); };
    EXPECT_EQ(offered(kCmdPaletteDialog), palette);
    EXPECT_FALSE(offered(kCmdAnimationDialog));
    EXPECT_FALSE(offered(kCmdShowSliceBar));
    const CSliceDialogBar* slice = Bars().Slice();
    // Setting up the slider and showing the bar are separate matters: with three time points the
    // time column is ready, yet neither the bar nor its button is available in this mode.
    EXPECT_TRUE(slice->m_columns[1].shown && slice->m_columns[1].enabled) << "the time slider is set up";
    EXPECT_FALSE(slice->m_hWnd && ::IsWindowVisible(slice->m_hWnd)) << "the bar itself stays hidden";
    ASSERT_TRUE(manager().SwitchMode(kViewModeXY, TRUE, FALSE));
    EXPECT_TRUE(offered(kCmdPaletteDialog)) << "the XY view offers the palette";
  }
};

TEST_F(ModeToolsTest, TheIntensityProfileOffersNeitherPaletteNorAnimation) {
  Check(kImageKindLineScan, kViewModeIntensityProfile, false);
}

TEST_F(ModeToolsTest, ThePointScanKeepsThePaletteButNoAnimation) {
  Check(kImageKindPointScan, kViewModePointScan, true);
}

// Taking the mouse for the zoom lets the intensity profile's selection tool
// go; choosing the tool again takes it back.
TEST_F(ImageWindowBarsTest, TheMouseZoomReleasesTheIntensityProfilesSelectionTool) {
  CImageDataStore* store = Fill(*document_, 2, 3, 1, 32, 32);
  store->SetImageKind(kImageKindLineScan);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  ASSERT_TRUE(manager().SwitchMode(kViewModeIntensityProfile, TRUE, FALSE));
  Pump();
  auto* bar = dynamic_cast<CIntensityProfileDialogBar*>(Bars().GetBar(kBarIntensityProfile));
  ASSERT_TRUE(bar && bar->m_hWnd);
  // Turns on the image in the profile view first, since the selection tool works on the image.
  Click(bar->m_options, kCmdProfileShowImage);
  Click(bar->m_tools, kCmdProfileToolSelection);
  // Establishes that the tool had the mouse. Without this the later no-edit state could simply be
  // the one the bar started in.
  ASSERT_TRUE(bar->IsSelectionMode());
  ASSERT_TRUE(Bars().Zoom() && Bars().Zoom()->m_hWnd);
  Click(Bars().Zoom()->m_toolbar, kCmdZoomMouse);
  EXPECT_TRUE(bar->IsNoEditMode()) << "the zoom took the mouse";
  Click(bar->m_tools, kCmdProfileToolSelection);
  EXPECT_TRUE(bar->IsSelectionMode());
}
