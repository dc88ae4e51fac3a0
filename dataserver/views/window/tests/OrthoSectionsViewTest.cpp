// The orthogonal sections: three pictures laid out around the crossing
// point, its lines in the other sections' colours, drags of a line or both,
// a jump on a press away from them, and the distance from a start point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/views/window/ImageWindowManager.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/volume/OrthoDialogBar.h"
#include "dataserver/views/modes/RecordingViewOrthogonalSections.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Module.h"
#include "platform/win/InputState.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

using O = CRecordingViewOrthogonalSections;
// The sizes all differ, so swapped axes show up in the checks. A zoom index n means a factor of
// 2^n, so kZoom holds only while the zoom index is 2 and the view is not fitted to the window.
constexpr int kSamples = 24, kLines = 20, kPlanes = 6, kZoom = 4;  // zoom index 2

LONG W(const RECT& r) { return r.right - r.left; }
LONG H(const RECT& r) { return r.bottom - r.top; }

// Each test starts with an orthogonal sections view in a 400 x 400 window at four times zoom, laid
// out and with a store of 6 planes, 20 lines and 24 samples. The grey value the checks expect of a
// voxel is sample + 10 * line + 100 * plane + 1000 * time, cut to its low byte, so a wrong section
// or axis shows as a wrong grey.
class OrthoSectionsViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // A fixed screen of 1280 x 1024 keeps window placement independent of the machine the test
    // runs on.
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    // The counts are channels, times, planes, lines and samples, in that order.
    store_ = Fill(document_, 1, 1, kPlanes, kLines, kSamples);
    // In metres: 1 µm across and down and 2 µm between planes. The unequal z step lets the
    // distance test tell whether planes are scaled by their own size.
    store_->SetVoxelSize(1e-6, 1e-6, 2e-6);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeOrthoSections, TRUE, TRUE));
    // The manager's current view is a handle around the real one, so the sections view is reached
    // through GetView. A failed cast at either step ends as null and stops the test.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<O*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 400, 400, TRUE);
    // The pictures and their frames need 128 x 112 pixels at this zoom, so the 400 x 400 window
    // leaves a margin around them. The layout comes after the zoom because GetPicture returns what
    // the last layout placed.
    view_->SetZoomIndex(2);
    ASSERT_TRUE(view_->CalcImageLayout());
  }
  void TearDown() override {
    // document_ is a member of the fixture, so closing its last view along with the frame must not
    // delete it.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // The client point at the middle of a voxel of a picture.
  POINT At(int picture, int across, int down) const {
    // Half a voxel is added to reach its middle: in a picture whose left edge is at 140, sample 5
    // gives 140 + 20 + 2 = 162. The result is right only for a current layout at kZoom.
    const RECT r = view_->GetPicture(picture);
    return POINT{r.left + across * kZoom + kZoom / 2, r.top + down * kZoom + kZoom / 2};
  }
  // Members are destroyed in reverse order, so the engine and the session, declared before the
  // document, outlive it.
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  // Replaced by tests that fill the document again; the fixture does not delete it.
  CImageDataStore* store_ = nullptr;
  O* view_ = nullptr;
};

}  // namespace

TEST_F(OrthoSectionsViewTest, ThePicturesAreLaidOutAroundTheCrossingPoint) {
  const RECT xy = view_->GetPicture(O::kXY), xz = view_->GetPicture(O::kXZ), yz = view_->GetPicture(O::kYZ);
  EXPECT_EQ(W(xy), kSamples * kZoom);
  EXPECT_EQ(H(xy), kLines * kZoom);
  EXPECT_EQ(W(xz), W(xy)) << "XZ shares the x axis";
  EXPECT_EQ(H(xz), kPlanes * kZoom);
  EXPECT_EQ(W(yz), kPlanes * kZoom);
  EXPECT_EQ(H(yz), H(xy)) << "YZ shares the y axis";
  // Each picture has a frame two pixels wide, so two neighbours are four pixels apart. XZ stands
  // above XY and YZ to its right.
  EXPECT_EQ(xy.top, xz.bottom + 4);
  EXPECT_EQ(xy.left, xz.left);
  EXPECT_EQ(yz.left, xy.right + 4);
  EXPECT_EQ(yz.top, xy.top);
  int x, y, z;
  view_->GetCrossingPoint(&x, &y, &z);
  // Halves of the counts, zero-based: the sections open at (12, 10, 3).
  EXPECT_EQ(x, kSamples / 2);
  EXPECT_EQ(y, kLines / 2);
  EXPECT_EQ(z, kPlanes / 2);

  view_->SetFitToWindow(TRUE);
  ASSERT_TRUE(view_->CalcImageLayout());
  const RECT fxy = view_->GetPicture(O::kXY), fyz = view_->GetPicture(O::kYZ), fxz = view_->GetPicture(O::kXZ);
  // The expected ratios are 24 / 6 = 4 and 20 / 6 = 3.33; the tolerance allows for sides rounded
  // to whole pixels.
  EXPECT_NEAR(static_cast<double>(W(fxy)) / W(fyz), static_cast<double>(kSamples) / kPlanes, 0.2);
  EXPECT_NEAR(static_cast<double>(H(fxy)) / H(fxz), static_cast<double>(kLines) / kPlanes, 0.2);
  EXPECT_GT(W(fxy), W(xy)) << "fitted into the larger window";
}

TEST_F(OrthoSectionsViewTest, EachPictureShowsItsSectionWithTheOthersLines) {
  // Three different coordinates away from the middle, so a line drawn for the wrong axis misses
  // its expected pixel.
  view_->SetCrossingPoint(5, 7, 2);
  view_->Invalidate();
  // UpdateWindow paints at once, so the capture that follows sees the new crossing point without
  // pumping messages.
  view_->UpdateWindow();
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  // A line has the frame colour of the section it stands for: blue for XY, green for XZ and red
  // for YZ. In XY the vertical line is where YZ cuts, hence red, and the horizontal one is where
  // XZ cuts, hence green.
  struct Case {
    int picture;
    DWORD vertical, horizontal, frame;  // as 0xRRGGBB
  } cases[] = {{O::kXY, 0xFF0000, 0x00FF00, 0x0000FF}, {O::kXZ, 0xFF0000, 0x0000FF, 0x00FF00},
               {O::kYZ, 0x0000FF, 0x00FF00, 0xFF0000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    const RECT r = view_->GetPicture(c.picture);
    // Planes run across in YZ and down in XZ, so there the offset is the z of 2; elsewhere across
    // is x = 5 and down is y = 7.
    const int across = c.picture == O::kYZ ? 2 : 5, down = c.picture == O::kXZ ? 2 : 7;
    const POINT cross{r.left + across * kZoom + kZoom / 2, r.top + down * kZoom + kZoom / 2};
    // Both lines are sampled one pixel inside the picture's edge, far from the crossing where the
    // other line would be hit. The next two checks cover both pixels of the frame's width.
    EXPECT_EQ(picture.At(r.left + 1, cross.y), c.horizontal);
    EXPECT_EQ(picture.At(cross.x, r.top + 1), c.vertical);
    EXPECT_EQ(picture.At(r.left - 1, r.top + 3), c.frame);
    EXPECT_EQ(picture.At(r.left - 2, r.top + 3), c.frame);
  }
  // The sections' own samples, away from the lines.
  const RECT xz = view_->GetPicture(O::kXZ), yz = view_->GetPicture(O::kYZ);
  // The sum is 1 + 70 + 400 = 471, whose low byte is 215; multiplying by 0x010101 copies it into
  // red, green and blue.
  EXPECT_EQ(picture.At(xz.left + 1 * kZoom + 1, xz.top + 4 * kZoom + 1), static_cast<DWORD>((1 + 70 + 400) & 0xFF) * 0x010101u)
      << "x-z: sample 1 of line 7 in plane 4";
  // Here 5 + 120 + 400 = 525 leaves 13, so the two samples cannot be mistaken for each other.
  EXPECT_EQ(picture.At(yz.left + 4 * kZoom + 1, yz.top + 12 * kZoom + 1), static_cast<DWORD>((5 + 120 + 400) & 0xFF) * 0x010101u)
      << "y-z: line 12 of plane 4 at sample 5";
}

TEST_F(OrthoSectionsViewTest, PressesDragTheirLinesOrMoveTheCrossingPoint) {
  // A press up to five pixels from a line takes it, and six pixels is already too far. In the last
  // case the press is 6 pixels beyond the middle of voxel 12: (2 + 6) / 4 = 2 voxels on, so x
  // becomes 14 and y, likewise, 12.
  struct Case {
    const char* name;
    int picture;
    POINT pressOffset;  // from the crossing point's pixel
    int drag;
    POINT moveTo;  // voxel across and down in the picture
    int x, y, z;
  } cases[] = {
      {"both lines in XY", O::kXY, {3, -4}, O::kBothLines, {2, 3}, 2, 3, 3},
      {"the vertical line in YZ moves z", O::kYZ, {2, 20}, O::kVerticalLine, {5, 0}, 12, 10, 5},
      {"the horizontal line in XZ moves z", O::kXZ, {-40, 1}, O::kHorizontalLine, {0, 1}, 12, 10, 1},
      {"six pixels from both: a jump", O::kXY, {6, 6}, O::kNoLine, {0, 0}, 14, 12, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, since every one of them moves the crossing point.
    view_->SetCrossingPoint(12, 10, 3);
    const int across = c.picture == O::kYZ ? 3 : 12, down = c.picture == O::kXZ ? 3 : 10;
    const POINT cross = At(c.picture, across, down);
    view_->PressAt(POINT{cross.x + c.pressOffset.x, cross.y + c.pressOffset.y});
    EXPECT_EQ(view_->GetDragKind(), c.drag);
    if (c.drag != O::kNoLine) view_->MoveTo(At(c.picture, c.moveTo.x, c.moveTo.y));
    view_->Release();
    int x, y, z;
    view_->GetCrossingPoint(&x, &y, &z);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(z, c.z);
  }
}

TEST_F(OrthoSectionsViewTest, TheDistanceFromTheStartPointIsInMicrometres) {
  view_->SetCrossingPoint(12, 10, 3);
  EXPECT_EQ(view_->GetDistanceToStartPoint(), 0.0) << "no start point yet";
  view_->MarkDistanceStart();
  // Three samples and four lines of 1 µm each give the distance 5.
  view_->SetCrossingPoint(15, 14, 3);
  EXPECT_NEAR(view_->GetDistanceToStartPoint(), 5.0, 1e-9);
  // Two planes more add 2 * 2 µm = 4 µm in z, so the distance is the root of 25 + 16, about 6.4.
  view_->SetCrossingPoint(15, 14, 5);
  EXPECT_NEAR(view_->GetDistanceToStartPoint(), std::sqrt(25.0 + 16.0), 1e-9) << "z counts 2 µm a plane";
  int x, y, z, t, channel;
  const POINT inYz = At(O::kYZ, 4, 2);
  // The recording has one time point only; the index set here is returned as it is, which shows
  // that HitTest takes the time from the display parameters.
  document_.ViewManager().GetImageDisplay()->Parameters().SetTimeIndex(3);
  ASSERT_TRUE(view_->HitTest(&inYz, &x, &y, &z, &t, &channel));
  EXPECT_EQ(x, 15) << "across the picture: the crossing point's";
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 4);
  EXPECT_EQ(t, 3) << "the shown time point, not time 0";
}

TEST_F(OrthoSectionsViewTest, TheBarShowsTheStackAndItsFieldsMoveTheCrossingPoint) {
  COrthoDialogBar* bar = view_->GetOrthoBar();
  ASSERT_NE(bar, nullptr);
  // Done before the ranges are read, so that the bar has taken over the stack's sizes.
  view_->ResetDisplay();
  const int counts[3] = {kSamples, kLines, kPlanes};
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    EXPECT_EQ(bar->m_axes[axis].minimum, 1);
    EXPECT_EQ(bar->m_axes[axis].maximum, counts[axis]) << "the range is the stack's, shown 1-based";
  }
  view_->SetCrossingPoint(12, 10, 3);
  // GetIndex is zero-based and equals the crossing point, whereas the axis values in the bar count
  // from 1.
  EXPECT_EQ(bar->GetIndex(0), 12);
  EXPECT_EQ(bar->GetIndex(1), 10);
  EXPECT_EQ(bar->GetIndex(2), 3);
  // A field's or slider's value (as typed or dragged) reaches the view as
  // the bar's command; the other coordinates stay.
  const struct {
    int axis, id, value;  // value as the bar shows it
    int x, y, z;
  } cases[] = {
      {2, kOrthoZEditId, 1, 12, 10, 0},
      {2, kOrthoZSliderId, 6, 12, 10, 5},
      {0, kOrthoXEditId, 3, 2, 10, 5},
      {1, kOrthoYSliderId, 20, 2, 19, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // The value is put into the bar first; the command carries only the control's id, so the view
    // has to read the number from there.
    bar->m_axes[c.axis].value = c.value;
    ::SendMessage(view_->m_hWnd, WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    int x, y, z;
    view_->GetCrossingPoint(&x, &y, &z);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(z, c.z);
  }
  // A press into the XY picture moves the crossing point and the bar follows.
  const POINT press = At(O::kXY, 7, 4);
  ::SendMessage(view_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
  ::SendMessage(view_->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
  // The crossing point stood at (2, 19), which is 20 and 60 pixels from the press at (7, 4), so
  // this was a jump and not a drag. The plane is no part of the XY picture and stays 5.
  EXPECT_EQ(bar->GetIndex(0), 7);
  EXPECT_EQ(bar->GetIndex(1), 4);
  EXPECT_EQ(bar->GetIndex(2), 5);
  EXPECT_NE(::GetCapture(), view_->m_hWnd) << "the release gives the mouse back";
  // A smaller recording keeps the crossing point within it.
  store_ = Fill(document_, 1, 1, 2, kLines, kSamples);
  // Only planes 0 and 1 are left, so the plane of 5 is brought back to 1, the last one.
  view_->ResetDisplay();
  EXPECT_EQ(bar->m_axes[2].maximum, 2);
  EXPECT_EQ(bar->GetIndex(2), 1);
}

namespace {

// Injected mouse input waits in the queue. Without this loop the view would not have seen it when
// the checks run.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The custom cursors are resources of the module, while the arrow comes from the system with a
// null module.
HCURSOR ModuleCursor(WORD id) { return ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(id)); }

}  // namespace

// The mouse as a user moves it: each move over the window lets the view
// choose the cursor for what a press there would do.
TEST_F(OrthoSectionsViewTest, TheCursorTellsWhatAPressWouldDo) {
  ASSERT_EQ(document_.ViewManager().GetMouseMode(), O::kSectionMouseMode) << "taken when the view is shown";
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  const HCURSOR crossing = ModuleCursor(O::kCrossingCursor), jump = ModuleCursor(O::kJumpCursor),
                vertical = ModuleCursor(O::kVerticalLineCursor), horizontal = ModuleCursor(O::kHorizontalLineCursor);
  const HCURSOR all[] = {arrow, crossing, jump, vertical, horizontal};
  // Compared in pairs. Two cursors that could not be loaded would both be null, and so equal, and
  // fail here.
  for (size_t i = 0; i < 5; ++i)
    for (size_t j = i + 1; j < 5; ++j) EXPECT_NE(all[i], all[j]) << i << " and " << j << " are the module's own pictures";
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(crossing, &info));
  EXPECT_EQ(info.xHotspot, 15u);
  EXPECT_EQ(info.yHotspot, 15u);
  // GetIconInfo creates both bitmaps for the caller, who must delete them; the colour one is null
  // for a black and white cursor.
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);

  // Injected mouse input is given in screen coordinates together with the top-level window, hence
  // the root window here and the conversion below.
  const HWND root = ::GetAncestor(view_->m_hWnd, GA_ROOT);
  auto screen = [this](POINT client) {
    ::ClientToScreen(view_->m_hWnd, &client);
    return client;
  };
  // The cursor is cleared before the move, so what comes back was chosen by this very move, and
  // null means that none was chosen.
  auto moveTo = [&](POINT client, WPARAM keys = 0) {
    ::SetCursor(nullptr);
    yrel::platform::InjectMouse(WM_MOUSEMOVE, screen(client), keys, root);
    Pump();
    return ::GetCursor();
  };
  // The pending messages are handled before the layout is made, so nothing left in the queue can
  // shift the pictures the offsets are based on.
  view_->SetCrossingPoint(12, 10, 3);
  Pump();
  ASSERT_TRUE(view_->CalcImageLayout());
  const RECT yz = view_->GetPicture(O::kYZ), xz = view_->GetPicture(O::kXZ);
  // Offsets of 5 pixels still hit a line and 6 miss it, the same limit as for a press. The offsets
  // along a line stay inside the picture: in XZ, 10 pixels up from the middle of plane 3, at 14,
  // is still 4 pixels below the top.
  const struct {
    const char* name;
    int picture;
    POINT offset;  // from the crossing point's pixel
    HCURSOR cursor;
  } cases[] = {
      {"the crossing in XY", O::kXY, {4, -5}, crossing},
      {"the crossing in YZ", O::kYZ, {-2, 1}, crossing},
      {"the vertical line in XZ", O::kXZ, {5, -10}, vertical},
      {"the vertical line in XY", O::kXY, {-3, 30}, vertical},
      {"the horizontal line in YZ", O::kYZ, {9, 0}, horizontal},
      {"the horizontal line in XY", O::kXY, {-30, 5}, horizontal},
      {"six pixels from both lines in XY", O::kXY, {6, 6}, jump},
      {"away from the lines in XZ", O::kXZ, {-40, -9}, jump},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The middle crossing point (12, 10, 3) seen in each picture: z is across in YZ and down in
    // XZ.
    const int across = c.picture == O::kYZ ? 3 : 12, down = c.picture == O::kXZ ? 3 : 10;
    const POINT cross = At(c.picture, across, down);
    EXPECT_EQ(moveTo(POINT{cross.x + c.offset.x, cross.y + c.offset.y}), c.cursor);
  }
  // The point lies in YZ's columns but at XZ's height, where neither picture reaches.
  EXPECT_EQ(moveTo(POINT{yz.left + 3, xz.top + 3}), arrow) << "the empty corner above YZ is in no picture";

  // A press on the vertical line captures the mouse: the cursor stays that
  // of the line while the drag passes where a press would make a jump.
  const POINT line = At(O::kXY, 12, 10);
  // Two pixels beside the vertical line and 20 below the horizontal one, so the press can take
  // only the vertical line.
  yrel::platform::InjectMouse(WM_MOUSEMOVE, screen(POINT{line.x + 2, line.y + 20}), 0, root);
  yrel::platform::InjectMouse(WM_LBUTTONDOWN, screen(POINT{line.x + 2, line.y + 20}), MK_LBUTTON, root);
  Pump();
  EXPECT_EQ(::GetCursor(), vertical);
  // Windows asks for no cursor while the mouse is captured, so the null set by moveTo remains.
  EXPECT_EQ(moveTo(At(O::kXY, 4, 2), MK_LBUTTON), nullptr) << "no cursor is chosen under the capture";
  yrel::platform::InjectMouse(WM_LBUTTONUP, screen(At(O::kXY, 4, 2)), 0, root);
  Pump();
  int x, y, z;
  view_->GetCrossingPoint(&x, &y, &z);
  EXPECT_EQ(x, 4) << "the vertical line was dragged";
  EXPECT_EQ(y, 10);
  EXPECT_EQ(z, 3);
  EXPECT_EQ(moveTo(At(O::kXY, 4, 6)), vertical) << "free again: the moved line's";
}

// Only the section mouse mode moves the crossing point; the bar's "Mouse
// selection" button takes it, and showing the view takes it from the modes
// it does not keep.
TEST_F(OrthoSectionsViewTest, OnlyTheSectionMouseModeMovesTheCrossingPoint) {
  CRecordingViewManager& manager = document_.ViewManager();
  COrthoDialogBar* bar = view_->GetOrthoBar();
  ASSERT_NE(bar, nullptr);
  const HWND root = ::GetAncestor(view_->m_hWnd, GA_ROOT);
  // A whole press as the user makes it: move there, press, move with the button held, release.
  // Equal points make a plain click, different ones a drag. Both points are copies, so they can be
  // converted in place.
  auto click = [&](POINT client, POINT release) {
    ::ClientToScreen(view_->m_hWnd, &client);
    ::ClientToScreen(view_->m_hWnd, &release);
    yrel::platform::InjectMouse(WM_MOUSEMOVE, client, 0, root);
    yrel::platform::InjectMouse(WM_LBUTTONDOWN, client, MK_LBUTTON, root);
    yrel::platform::InjectMouse(WM_MOUSEMOVE, release, MK_LBUTTON, root);
    yrel::platform::InjectMouse(WM_LBUTTONUP, release, 0, root);
    Pump();
  };
  auto crossing = [this] {
    int x, y, z;
    view_->GetCrossingPoint(&x, &y, &z);
    return std::vector<int>{x, y, z};
  };
  view_->SetCrossingPoint(12, 10, 3);
  // In none of these modes may the clicks change the crossing point, start a drag or leave the
  // mouse captured.
  for (int mode : {0, 1, 2, 4, 6}) {
    SCOPED_TRACE(mode);
    manager.SetMouseMode(mode);
    ::SetCursor(nullptr);
    click(At(O::kXY, 3, 2), At(O::kXY, 3, 2));  // away from the lines: a jump in mode 3
    click(At(O::kXY, 12, 4), At(O::kXY, 20, 4));  // on the vertical line: a drag in mode 3
    EXPECT_EQ(crossing(), (std::vector<int>{12, 10, 3}));
    EXPECT_EQ(view_->GetDragKind(), O::kNoLine);
    EXPECT_NE(::GetCapture(), view_->m_hWnd);
    // Mode 2, the mouse zoom, is left out of the arrow check.
    if (mode != 2) EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW)) << "no section cursor";
    // The mouse zoom zoomed in at each press.
    view_->SetZoomIndex(2);
    // The positions from At assume a factor of kZoom, so the zoom and the layout are put back
    // before the next mode.
    ASSERT_TRUE(view_->CalcImageLayout());
  }

  // The FCS markers' tool sets the hot spot where the button is held, and
  // the crossing point shows it.
  manager.SetMouseMode(7);
  click(At(O::kXY, 3, 2), At(O::kXY, 3, 2));
  click(At(O::kXY, 12, 4), At(O::kXY, 20, 4));
  EXPECT_EQ(crossing(), (std::vector<int>{20, 4, 3}));
  EXPECT_EQ(view_->GetDragKind(), O::kNoLine);
  view_->SetCrossingPoint(12, 10, 3);

  // "Mouse selection" takes the section mode; the same clicks now work.
  manager.SetMouseMode(0);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, MAKEWPARAM(kCmdOrthoSelect, 0), 0);
  EXPECT_EQ(manager.GetMouseMode(), O::kSectionMouseMode);
  click(At(O::kXY, 3, 2), At(O::kXY, 3, 2));
  EXPECT_EQ(crossing(), (std::vector<int>{3, 2, 3}));
  click(At(O::kXY, 3, 6), At(O::kXY, 9, 6));
  EXPECT_EQ(crossing(), (std::vector<int>{9, 2, 3})) << "the vertical line dragged";

  // Modes 2, 3, 6 and 7 survive a reset; 0, 1, 4 and 5 give way to the section mode.
  const struct {
    int before, after;
  } modes[] = {{0, 3}, {1, 3}, {4, 3}, {5, 3}, {2, 2}, {3, 3}, {6, 6}, {7, 7}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.before);
    manager.SetMouseMode(m.before);
    view_->ResetModeAndDisplay();
    EXPECT_EQ(manager.GetMouseMode(), m.after);
    EXPECT_EQ(bar->m_toolbarA.IsButtonDown(kCmdOrthoSelect), m.after == O::kSectionMouseMode)
        << "the bar's button shows the section mode";
  }
}

// A hot spot set from outside moves the crossing point, and every change of
// the crossing point is the position the FCS positions read.
TEST_F(OrthoSectionsViewTest, TheHotSpotAndTheCrossingPointAreOne) {
  // The arguments run from the slowest axis to the fastest: channel, time, plane, line, sample. So
  // 4, 3, 9 is the crossing point x = 9, y = 3, z = 4.
  ASSERT_EQ(view_->SetHotSpot(0, 0, 4, 3, 9), 1);
  int x, y, z;
  view_->GetCrossingPoint(&x, &y, &z);
  EXPECT_EQ((std::vector<int>{x, y, z}), (std::vector<int>{9, 3, 4}));
  COrthoDialogBar* bar = view_->GetOrthoBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetIndex(0), 9);
  EXPECT_EQ(bar->GetIndex(2), 4);
  view_->SetCrossingPoint(5, 7, 2);
  EXPECT_EQ(view_->GetPositionX(), 5);
  EXPECT_EQ(view_->GetPositionY(), 7);
  EXPECT_EQ(view_->GetPlanePositionOfHotSpot(), 2);
  LONG c = 0, t = 0, hz = 0, hy = 0, hx = 0;
  // GetHotSpot uses the same order as SetHotSpot, so the values are turned round before they are
  // compared with x, y, z.
  ASSERT_TRUE(document_.ViewManager().GetHotSpot(&c, &t, &hz, &hy, &hx));
  EXPECT_EQ((std::vector<LONG>{hx, hy, hz}), (std::vector<LONG>{5, 7, 2}));
}

// The status line names the voxel under the mouse and its value; the zoom
// is the pictures' scale, also fitted to the window.
TEST_F(OrthoSectionsViewTest, TheStatusTextAndZoomDescribeTheVoxelUnderTheMouse) {
  view_->SetCrossingPoint(5, 7, 2);
  const HWND root = ::GetAncestor(view_->m_hWnd, GA_ROOT);
  // The YZ picture gives the plane and the line only; the sample, 5, comes from the crossing
  // point.
  POINT over = At(O::kYZ, 4, 3);  // plane 4, line 3 at the crossing's sample 5
  ::ClientToScreen(view_->m_hWnd, &over);
  yrel::platform::InjectMouse(WM_MOUSEMOVE, over, 0, root);
  Pump();
  CSafeString text;
  ASSERT_TRUE(view_->AppendStatusText(&text));
  int value = -1;
  // The expected number is read from the store itself with zero-based indices, while the text
  // counts samples, lines and planes from 1, hence (6,4,5).
  ASSERT_TRUE(store_->GetPixelValue(value, 0, 0, 4, 3, 5));
  EXPECT_EQ(std::string(text), ", Intensity (6,4,5) Ch1: " + std::to_string(value)) << "sample 5, line 3, plane 4";
  double zoom = 0;
  ASSERT_TRUE(view_->GetDisplayZoom(&zoom));
  EXPECT_DOUBLE_EQ(zoom, kZoom);
  view_->SetFitToWindow(TRUE);
  ASSERT_TRUE(view_->CalcImageLayout());
  ASSERT_TRUE(view_->GetDisplayZoom(&zoom));
  // Fitted to the window, the zoom need not be a power of two; it is the XY picture's width
  // divided by its 24 samples.
  EXPECT_NEAR(zoom, static_cast<double>(W(view_->GetPicture(O::kXY))) / kSamples, 1e-9);
  view_->SetFitToWindow(FALSE);
}

// The time slider shows the sections of its time point.
TEST_F(OrthoSectionsViewTest, TheTimeSliderShowsItsTimePoint) {
  // Three time points with the same stack size; ResetDisplay makes the view take over the new
  // recording before the position is set.
  store_ = Fill(document_, 1, 3, kPlanes, kLines, kSamples);
  view_->ResetDisplay();
  view_->SetCrossingPoint(5, 7, 2);
  // The second argument is the time position; the crossing point is not moved by it.
  view_->OnSlicePositions(0, 2, 0);
  EXPECT_EQ(view_->GetTimePositionOfHotSpot(), 2);
  view_->Invalidate();
  view_->UpdateWindow();
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  const RECT xz = view_->GetPicture(O::kXZ);
  // At time 2 the sum is 2471, whose low byte is 167. The same voxel at time 0 has 215, so a
  // picture left at the old time would fail.
  EXPECT_EQ(picture.At(xz.left + 1 * kZoom + 1, xz.top + 4 * kZoom + 1),
            static_cast<DWORD>((1 + 70 + 400 + 2000) & 0xFF) * 0x010101u)
      << "x-z: sample 1 of line 7 in plane 4 at time 2";
  int x, y, z, t, channel;
  const POINT inXy = At(O::kXY, 3, 3);
  ASSERT_TRUE(view_->HitTest(&inXy, &x, &y, &z, &t, &channel));
  EXPECT_EQ(t, 2);
}

// The distance line is drawn only while the distance is shown; the full
// screen paints all three pictures.
TEST_F(OrthoSectionsViewTest, TheDistanceLineNeedsTheDistanceModeAndTheFullScreenPaintsEveryPicture) {
  COrthoDialogBar* bar = view_->GetOrthoBar();
  ASSERT_NE(bar, nullptr);
  view_->SetCrossingPoint(4, 4, 1);
  view_->MarkDistanceStart();
  view_->SetCrossingPoint(18, 15, 4);
  // Paints afresh and counts yellow pixels, with and without a filled top byte. The sum is only
  // compared with 0 and 10, so its exact value does not matter.
  auto yellow = [&] {
    view_->Invalidate();
    view_->UpdateWindow();
    const WindowPicture picture = CaptureClient(view_->m_hWnd);
    return std::count(picture.pixels.begin(), picture.pixels.end(), 0xFFFFFF00u) +
           std::count_if(picture.pixels.begin(), picture.pixels.end(),
                         [](DWORD p) { return (p & 0xFFFFFF) == 0xFFFF00; });
  };
  // The button's state alone decides whether the line is drawn; the start point set above stays
  // marked throughout.
  bar->m_toolbarA.PressButton(kCmdOrthoDistance, FALSE);
  EXPECT_EQ(yellow(), 0) << "no distance line outside the distance mode";
  bar->m_toolbarA.PressButton(kCmdOrthoDistance, TRUE);
  EXPECT_GT(yellow(), 10) << "the distance line in the distance mode";
  bar->m_toolbarA.PressButton(kCmdOrthoDistance, FALSE);

  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  // Made to match the screen and not the memory context: a new memory context holds a monochrome
  // bitmap, and a bitmap matching that would have no colours.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 600, 500);
  ::ReleaseDC(nullptr, screen);
  // The former bitmap is kept so that it can be selected again at the end, since a bitmap must not
  // be deleted while it is selected.
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  CDC dc(memory);
  const RECT whole{0, 0, 600, 500};
  EXPECT_TRUE(view_->DrawImageFitted(&dc, &whole));
  // Each picture's frame colour lies just outside it in the fitted layout:
  // XZ green above, XY blue at the left, YZ red at the right.
  auto pixel = [&](int x, int y) {
    const COLORREF c = ::GetPixel(memory, x, y);
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  };
  EXPECT_EQ(pixel(100, 1), 0x00FF00u) << "the x-z frame at the top";
  EXPECT_EQ(pixel(1, 400), 0x0000FFu) << "the x-y frame at the left";
  EXPECT_EQ(pixel(598, 400), 0xFF0000u) << "the y-z frame at the right";
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  // Drawing fitted to 600 x 500 needs another layout for a while. If it were left in place, later
  // hits and drags in the window would use wrong rectangles.
  const RECT xy = view_->GetPicture(O::kXY);
  EXPECT_EQ(W(xy), kSamples * kZoom) << "the window's own layout again";
}

// The clipboard's and the print sheet's picture holds the sections unzoomed,
// whatever the window's zoom, moved to the rectangle it is drawn into.
TEST_F(OrthoSectionsViewTest, TheMetafilePictureIsTheSectionsUnzoomed) {
  // Across, the frames and pictures add up to 2 + 24 + 4 + 6 + 2 = 38, and down to 2 + 6 + 4 + 20
  // + 2 = 34.
  const RECT expected{0, 0, kSamples + kPlanes + 8, kLines + kPlanes + 8};
  // Two zooms must give the same extent, as the window's zoom has no part in it.
  for (int zoom : {2, 0}) {
    view_->SetZoomIndex(zoom);
    RECT extent{};
    double scale = 0;
    DWORD flags = 0;
    ASSERT_TRUE(view_->CalcMetafileExtent(0, &extent, &scale, &flags)) << zoom;
    EXPECT_TRUE(EqualRect(&extent, &expected)) << "zoom index " << zoom << ": " << extent.right << " x " << extent.bottom;
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(flags, 1u);
  }
  EXPECT_FALSE(view_->CalcMetafileExtent(1, nullptr, nullptr, nullptr)) << "one picture only";
  // The loop ends at zoom index 0; the window goes back to index 2 so that the last check can
  // compare with kZoom.
  view_->SetZoomIndex(2);
  ASSERT_TRUE(view_->CalcImageLayout());

  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 60, 60);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  CDC dc(memory);
  // The shift of 5 moves all pictures alike: XZ begins at 5 + 2 = 7, XY is 7 + 6 + 4 = 17 down and
  // YZ 7 + 24 + 4 = 35 across. The lower right corner, (43, 39), still fits the 60 x 60 bitmap.
  const RECT at{5, 5, 5 + expected.right, 5 + expected.bottom};
  EXPECT_TRUE(view_->DrawToMetafile(&dc, 0, &at, 1.0, 1.0));
  auto pixel = [&](int x, int y) {
    const COLORREF c = ::GetPixel(memory, x, y);
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  };
  // Unzoomed, x-z lies at (7, 7), x-y below it at (7, 17) and y-z right of
  // x-y at (35, 17); the crossing point is (12, 10, 3).
  EXPECT_EQ(pixel(7 + 1, 17 + 3), static_cast<DWORD>((1 + 30 + 300) & 0xFF) * 0x010101u) << "x-y: sample 1, line 3";
  EXPECT_EQ(pixel(7 + 1, 7 + 1), static_cast<DWORD>((1 + 100 + 100) & 0xFF) * 0x010101u) << "x-z: sample 1, plane 1";
  EXPECT_EQ(pixel(35 + 1, 17 + 3), static_cast<DWORD>((12 + 30 + 100) & 0xFF) * 0x010101u) << "y-z: plane 1, line 3";
  EXPECT_EQ(pixel(6, 17 + 3), 0x0000FFu) << "the x-y frame";
  EXPECT_EQ(pixel(7 + 1, 17 + 10), 0x00FF00u) << "the x-z section's line across x-y";
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  EXPECT_EQ(W(view_->GetPicture(O::kXY)), kSamples * kZoom) << "the window's own layout again";
}

// The copy to the clipboard is the three pictures as the window shows them,
// from the layout's corner on, without the window's margin around them.
TEST_F(OrthoSectionsViewTest, TheCopiedBitmapIsTheShownPicturesWithoutTheMargin) {
  view_->SetCrossingPoint(5, 7, 2);
  view_->Invalidate();
  view_->UpdateWindow();
  const WindowPicture screen = CaptureClient(view_->m_hWnd);
  RECT layout{};
  // This rectangle includes the frames but not the window's margin, and its corner is the origin
  // of the copied bitmap.
  ASSERT_TRUE(view_->CalcImageRect(&layout));
  ASSERT_GT(layout.left, 0) << "the window is wider than the pictures";
  const auto bitmap = SurfaceOf(view_->RenderToBitmap(TRUE));
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->cx_, W(layout));
  ASSERT_EQ(bitmap->cy_, H(layout));
  // Differences are counted and checked once, so a wrong picture gives one failure and not one for
  // each pixel.
  int differing = 0;
  for (int y = 0; y < H(layout); ++y)
    for (int x = 0; x < W(layout); ++x) differing += bitmap->Pixel(x, y) != screen.At(layout.left + x, layout.top + y);
  EXPECT_EQ(differing, 0) << "pixels of the copy that the window shows otherwise";
  const RECT xy = view_->GetPicture(O::kXY);
  // Window positions become bitmap positions by subtracting the layout's corner. The sum 1 + 30 +
  // 200 = 231 fits in a byte, so nothing is cut off.
  EXPECT_EQ(bitmap->Pixel(xy.left - layout.left + 1 * kZoom + 1, xy.top - layout.top + 3 * kZoom + 1),
            static_cast<DWORD>((1 + 30 + 200) & 0xFF) * 0x010101u)
      << "x-y: sample 1 of line 3 in plane 2";
  EXPECT_EQ(bitmap->Pixel(xy.left - layout.left - 1, xy.top - layout.top + 3), 0x0000FFu) << "the x-y frame";
}

// A section that cannot be painted gives no copy (never one with a blank
// picture) and tells the user why.
TEST_F(OrthoSectionsViewTest, ACopyWhoseSectionCannotBePaintedIsReportedAndNotMade) {
  // Reading the messages also clears them, so this call drops those from the set-up and the next
  // one returns only what the copy reported.
  Shown();
  engine_.failRenders = true;
  EXPECT_EQ(view_->RenderToBitmap(TRUE), nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"No valid image data avaliable for painting."});
  engine_.failRenders = false;
  // The same call works again once the engine paints, and the bitmap it returns belongs to the
  // caller.
  HBITMAP bitmap = view_->RenderToBitmap(TRUE);
  EXPECT_NE(bitmap, nullptr);
  EXPECT_TRUE(Shown().empty());
  if (bitmap) ::DeleteObject(bitmap);
}

// A point is over a picture only where the screen shows the view: a window
// over it hides the voxel beneath; without a point the cursor is asked.
TEST_F(OrthoSectionsViewTest, AHitNeedsTheViewUnderThePoint) {
  view_->SetCrossingPoint(12, 10, 3);
  const POINT inXy = At(O::kXY, 5, 7);
  int x = -1, y = -1, z = -1, t = -1, channel = 0;
  ASSERT_TRUE(view_->HitTest(&inXy, &x, &y, &z, &t, &channel));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 7);
  POINT screen = inXy;
  ::ClientToScreen(view_->m_hWnd, &screen);
  // Put over the same voxel, because HitTest with a null point uses the cursor's position.
  ASSERT_TRUE(::SetCursorPos(screen.x, screen.y));
  // Cleared so that the values of the first hit cannot pass for the result of the second.
  x = y = -1;
  EXPECT_TRUE(view_->HitTest(nullptr, &x, &y, &z, &t, &channel)) << "the cursor over the voxel";
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 7);
  // A window over the point.
  HWND cover = ::CreateWindowExA(WS_EX_TOPMOST, "STATIC", "cover", WS_POPUP | WS_VISIBLE, screen.x - 5, screen.y - 5,
                                 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The cover is 10 x 10 pixels around the point. Voxel 9, tested below, is four voxels or 16
  // pixels to the right and so lies clear of it.
  ASSERT_NE(cover, nullptr);
  EXPECT_FALSE(view_->HitTest(&inXy, &x, &y, &z, &t, &channel));
  EXPECT_FALSE(view_->HitTest(nullptr, &x, &y, &z, &t, &channel));
  const POINT beside = At(O::kXY, 9, 7);
  EXPECT_TRUE(view_->HitTest(&beside, &x, &y, &z, &t, &channel)) << "the rest of the picture is shown";
  EXPECT_EQ(x, 9);
  ::DestroyWindow(cover);
  EXPECT_TRUE(view_->HitTest(&inXy, &x, &y, &z, &t, &channel));
}

// Shown again after the XY view stood on another plane, the sections start
// in the middle: a plane alone is no crossing point anyone chose; an x-y
// position is.
TEST_F(OrthoSectionsViewTest, APlaneAloneLeavesTheCrossingPointInTheMiddle) {
  // The first three numbers are the position stored before the window opens, the others the
  // crossing point expected afterwards. With x and y both 0 the stored plane 1 is ignored and (12,
  // 10, 3) used; with (5, 7) it is kept.
  struct Case {
    int x, y, z;
    int cx, cy, cz;
  } const cases[] = {{0, 0, 1, kSamples / 2, kLines / 2, kPlanes / 2}, {5, 7, 1, 5, 7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    // The display parameters belong to the document's view manager and outlast the destroyed
    // window; the next view reads its starting position from them.
    CDisplayParameters& shared = document_.ViewManager().GetImageDisplay()->Parameters();
    shared.SetSectionX(c.x);
    shared.SetSectionY(c.y);
    shared.SetSectionZ(c.z);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeOrthoSections, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<O*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    int x, y, z;
    view_->GetCrossingPoint(&x, &y, &z);
    EXPECT_EQ((std::vector<int>{x, y, z}), (std::vector<int>{c.cx, c.cy, c.cz}));
  }
}

TEST_F(OrthoSectionsViewTest, TheMouseZoomZoomsInWithTheLeftButtonAndOutWithTheRight) {
  CRecordingViewManager& manager = document_.ViewManager();
  auto* zoom = view_->GetBar<CZoomDialogBar>(kBarZoom);
  ASSERT_NE(zoom, nullptr);
  zoom->SetFitToWindow(FALSE);
  zoom->SetZoomIndex(2);
  // The index carries over from case to case: it starts at 2, goes to 3, back to 2 and then 1, and
  // the last two modes leave it there.
  const struct {
    const char* name;
    int mode;
    UINT message;
    int index;
  } cases[] = {
      {"the left button zooms in", 2, WM_LBUTTONDOWN, 3},
      {"the right button zooms out", 2, WM_RBUTTONDOWN, 2},
      {"twice out", 2, WM_RBUTTONDOWN, 1},
      {"the section mode does not zoom", 3, WM_LBUTTONDOWN, 1},
      {"nor does a free mouse", 0, WM_RBUTTONDOWN, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager.SetMouseMode(c.mode);
    ASSERT_TRUE(view_->CalcImageLayout());
    // At counts with a factor of kZoom, so at another zoom this is a different voxel, but 10
    // pixels from the corner is inside the XY picture at each zoom used here. The release is sent
    // as message + 1, since each button's up message follows its down message.
    const POINT press = At(O::kXY, 2, 2);
    ::SendMessage(view_->m_hWnd, c.message, c.message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON,
                  MAKELPARAM(press.x, press.y));
    ::SendMessage(view_->m_hWnd, c.message + 1, 0, MAKELPARAM(press.x, press.y));
    EXPECT_EQ(view_->GetZoomIndex(), c.index);
    EXPECT_EQ(zoom->GetZoomIndex(), c.index) << "the bar shows the zoom";
  }
}

TEST_F(OrthoSectionsViewTest, ItsBarsOfferNoAnimationAndTheSliceBarOnlyForATimeSeries) {
  const struct {
    const char* name;
    int times;
    bool slice;
  } cases[] = {{"a stack", 1, false}, {"a stack in time", 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The window is destroyed and made anew for each recording, so the bars are set up for the
    // number of time points just filled in.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    Fill(document_, 1, c.times, kPlanes, kLines, kSamples);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeOrthoSections, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<O*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    CImageWindowBars* bars = view_->GetBars();
    ASSERT_NE(bars, nullptr);
    CKqvToolbarControl& tools = bars->Select()->m_tools;
    // Comparing with FALSE turns the BOOL into a bool before it is matched with the expected
    // value.
    EXPECT_EQ(tools.IsButtonEnabled(kCmdShowSliceBar) != FALSE, c.slice);
    EXPECT_FALSE(tools.IsButtonEnabled(kCmdAnimationDialog)) << "the sections are not animated";
    EXPECT_FALSE(tools.IsButtonEnabled(kCmdShowOverlayBar));
    EXPECT_FALSE(tools.IsButtonEnabled(kCmdCropScanArea));
    EXPECT_TRUE(tools.IsButtonEnabled(kCmdShowChannelsBar));
    auto* part = dynamic_cast<CImageWindowManager*>(document_.ViewManager().GetWindowPart());
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->IsToolWindowEnabled(kToolAnimation));
    // The plane slider is shown beside the time slider, but the crossing
    // point alone chooses the plane.
    const CSliceDialogBar::Column& plane = bars->Slice()->m_columns[0];
    const CSliceDialogBar::Column& time = bars->Slice()->m_columns[1];
    EXPECT_EQ(plane.shown != FALSE, c.slice);
    // Disabled in both cases, even when the column is shown.
    EXPECT_FALSE(plane.enabled);
    EXPECT_EQ(time.shown != FALSE, c.slice);
    EXPECT_EQ(time.enabled != FALSE, c.slice);
  }
}

// The window is painted without erasing: the corner above YZ and right of
// XZ, which no section covers, is painted white with the margin around them.
TEST_F(OrthoSectionsViewTest, TheEmptyCornerIsPaintedAndTheBackgroundNeverErased) {
  RECT client{};
  ::GetClientRect(view_->m_hWnd, &client);
  HDC window = ::GetDC(view_->m_hWnd);
  HDC memory = ::CreateCompatibleDC(window);
  HBITMAP bitmap = ::CreateCompatibleBitmap(window, client.right, client.bottom);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::FillRect(memory, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const RECT xz = view_->GetPicture(O::kXZ), yz = view_->GetPicture(O::kYZ);
  const RECT corner = view_->GetEmptyCorner();
  // The corner takes in no frame pixels of its neighbours' pictures: it starts where YZ's
  // two-pixel frame begins and ends where XZ's lower frame does.
  EXPECT_EQ(corner.left, yz.left - 2);
  EXPECT_EQ(corner.bottom, xz.bottom + 2);
  // The handler reports the background as erased without drawing. The bitmap was filled with black
  // beforehand, so any painting would show.
  EXPECT_EQ(::SendMessage(view_->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0), TRUE);
  const POINT inside{(corner.left + corner.right) / 2, (corner.top + corner.bottom) / 2};
  EXPECT_EQ(::GetPixel(memory, inside.x, inside.y), RGB(0, 0, 0)) << "nothing erased";
  {
    CDC dc(memory);
    view_->OnDraw(&dc);
  }
  // The right and bottom edges of a rectangle are outside it, so the last pixel is one less on
  // each side.
  const POINT points[] = {inside, {corner.left, corner.top}, {corner.right - 1, corner.bottom - 1}};
  for (const POINT& p : points) EXPECT_EQ(::GetPixel(memory, p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(view_->m_hWnd, window);
}

// The window's own resizing lays the sections out again; a layout without
// extents tells the user, unless the window updates itself.
TEST_F(OrthoSectionsViewTest, AResizeLaysTheSectionsOutAndAFailedLayoutIsReported) {
  const SIZE sizes[] = {{300, 260}, {500, 420}};
  for (BOOL fit : {FALSE, TRUE}) {
    view_->SetFitToWindow(fit);
    for (const SIZE& s : sizes) {
      SCOPED_TRACE(s.cx);
      ::MoveWindow(view_->m_hWnd, 0, 0, s.cx, s.cy, TRUE);
      // The picture numbers run from 1 to 3, hence p - 1 as the index. The rectangles are saved
      // before the layout is calculated again; both being equal shows that the resize had already
      // done the work.
      RECT placed[3];
      for (int p : {O::kXY, O::kXZ, O::kYZ}) placed[p - 1] = view_->GetPicture(p);
      ASSERT_TRUE(view_->CalcImageLayout());
      for (int p : {O::kXY, O::kXZ, O::kYZ}) {
        const RECT r = view_->GetPicture(p);
        EXPECT_TRUE(r.left == placed[p - 1].left && r.top == placed[p - 1].top && r.right == placed[p - 1].right &&
                    r.bottom == placed[p - 1].bottom)
            << "picture " << p << " as the resize laid it out, fit " << fit;
      }
    }
  }
  // Drops earlier messages, so the two checks below see only what the failed layouts report.
  Shown();
  engine_.failExtents = true;
  // The first argument marks the window's own update: the layout fails either way, but only with
  // FALSE is the user told.
  EXPECT_FALSE(view_->CalcImageLayout(TRUE, nullptr));
  EXPECT_TRUE(Shown().empty()) << "the window's own update stays silent";
  EXPECT_FALSE(view_->CalcImageLayout(FALSE, nullptr));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not calculate the screen size.\n No access to image data."});
  engine_.failExtents = false;
}

// The size the frame is fitted to: the sections at the zoom now set, before
// any layout; none while they are fitted to the window.
TEST_F(OrthoSectionsViewTest, TheImageExtentIsTheSectionsAtTheZoomNowSet) {
  // Index n scales by 2^n and the 8 pixels of frames are not scaled: index 2 gives 30 * 4 + 8 =
  // 128 by 26 * 4 + 8 = 112, index 3 gives 248 by 216 and index 0 gives 38 by 34.
  const struct {
    int index;
    BOOL fit;
    BOOL known;
    LONG cx, cy;
  } cases[] = {{2, FALSE, TRUE, (kSamples + kPlanes) * 4 + 8, (kLines + kPlanes) * 4 + 8},
               {3, FALSE, TRUE, (kSamples + kPlanes) * 8 + 8, (kLines + kPlanes) * 8 + 8},
               {0, FALSE, TRUE, kSamples + kPlanes + 8, kLines + kPlanes + 8},
               {0, TRUE, FALSE, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    view_->SetFitToWindow(c.fit);
    // No layout is calculated after the zoom is set, so an extent taken from the last layout would
    // still show the previous case.
    view_->SetZoomExponent(c.index);
    view_->DisplayMode().SetZoomIndex(c.index);
    RECT extent{};
    EXPECT_EQ(view_->GetImageExtent(&extent), c.known);
    if (!c.known) continue;
    EXPECT_EQ(extent.left, 0);
    EXPECT_EQ(extent.top, 0);
    EXPECT_EQ(extent.right, c.cx);
    EXPECT_EQ(extent.bottom, c.cy);
  }
}

TEST_F(OrthoSectionsViewTest, MarkingTheStartPointRepaintsAtOnce) {
  view_->SetCrossingPoint(12, 10, 3);
  // Paints what is still pending, so the renders counted from here on come from the mark command
  // alone.
  view_->UpdateWindow();
  const int before = engine_.renders;
  ::SendMessage(view_->m_hWnd, WM_COMMAND, MAKEWPARAM(kCmdOrthoMark, 0), 0);
  EXPECT_EQ(engine_.renders, before + 3) << "each section painted once, before any message is pumped";
}

TEST_F(OrthoSectionsViewTest, TheMarkersToolIsActiveWithoutTakingTheMouse) {
  CRecordingViewManager& manager = document_.ViewManager();
  // Whatever mode was set, preparing the marker view succeeds and leaves that mode in place.
  for (int mode : {O::kSectionMouseMode, 0, 2}) {
    SCOPED_TRACE(mode);
    manager.SetMouseMode(mode);
    EXPECT_EQ(view_->GetModeSinkB()->PrepareMarkerView(), 1);
    EXPECT_EQ(manager.GetMouseMode(), mode);
  }
  manager.SetMouseMode(O::kSectionMouseMode);
  EXPECT_EQ(view_->GetModeSinkA()->EnterOverlayMode(), 1);
  EXPECT_EQ(manager.GetMouseMode(), 6) << "the region editor still takes it";
}

TEST_F(OrthoSectionsViewTest, TheWindowOpensOnTheMiddleOfTheSections) {
  document_.SetAutoDelete(FALSE);
  if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
  ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeOrthoSections, TRUE, TRUE));
  auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
  view_ = handle ? dynamic_cast<O*>(handle->GetView()) : nullptr;
  ASSERT_NE(view_, nullptr);
  // Unzoomed: 24 + 6 samples and planes across, 20 + 6 lines and planes
  // down, with 8 pixels of margins.
  const POINT centre = view_->GetViewCentre();
  // Half of the unzoomed 38 x 34 pixels, that is (19, 17).
  EXPECT_EQ(centre.x, (kSamples + kPlanes + 8) / 2);
  EXPECT_EQ(centre.y, (kLines + kPlanes + 8) / 2);
}

// The mouse zoom centres the pressed point, measured in the unzoomed
// sections with their margins (24 + 6 + 8 by 20 + 6 + 8 pixels).
TEST_F(OrthoSectionsViewTest, TheMouseZoomCentresThePressedPointOfTheUnzoomedSections) {
  auto* zoom = view_->GetBar<CZoomDialogBar>(kBarZoom);
  ASSERT_NE(zoom, nullptr);
  zoom->SetFitToWindow(FALSE);
  zoom->SetZoomIndex(2);
  document_.ViewManager().SetMouseMode(2);
  ASSERT_TRUE(view_->CalcImageLayout());
  RECT image{};
  ASSERT_TRUE(view_->CalcImageRect(&image));
  const POINT press = At(O::kXY, 2, 2);
  // The size of the sections with their frames at four times zoom, 128 x 112; it is asserted
  // against the real layout because the expected centre divides by it.
  const LONG wide = (kSamples + kPlanes) * kZoom + 8, high = (kLines + kPlanes) * kZoom + 8;
  ASSERT_EQ(W(image), wide);
  ::SendMessage(view_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
  ::SendMessage(view_->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
  const POINT centre = view_->GetViewCentre();
  // The press is scaled from the zoomed to the unzoomed size with whole-number division. It is 2 +
  // 10 = 12 pixels in from the left, so x is 12 * 38 / 128 = 3; it is 2 + 24 + 4 + 10 = 40 down,
  // so y is 40 * 34 / 112 = 12. The layout's rectangle was read before the press, because the
  // press itself changes the zoom.
  EXPECT_EQ(centre.x, (press.x - image.left) * (kSamples + kPlanes + 8) / wide);
  EXPECT_EQ(centre.y, (press.y - image.top) * (kLines + kPlanes + 8) / high);
}
