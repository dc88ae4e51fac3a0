/*
 * Tests a zoom bar and a slice bar in one frame window, plus the functions that turn distances,
 * times and wavelengths into short texts with a unit. The tests set positions through the bars'
 * setters or imitate the user with window messages, then compare slider, field text and getter,
 * which must agree. Slice values are read from an image data store that the frame reaches through
 * a small link object. A user's action posts a command to the frame, and taking the commands
 * empties the list, so tests drop older ones first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/bars/SliceValueText.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/foundation/ModuleStrings.h"

namespace {

// The recording's image data as the document hands it out.
struct StoreServer : IImageDataLink {
  // Null stands for a document without a recording; the link then reports 0.
  CImageDataStore* store = nullptr;
  LinkResult GetMainImageStore(LinkWord out) override {
    *reinterpret_cast<CImageDataStore**>(out) = store;
    return store ? 1 : 0;
  }
};

class ZoomAndSliceBarsTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    host = BarHostFrame::Open(RECT{10, 10, 610, 760});
    ASSERT_NE(host, nullptr);
    // The link is set before the bars are added. Its store is still null, so tests run without a
    // recording unless they supply one.
    host->m_imageData.m_linkA = &server;
    ASSERT_TRUE(host->AddBar(&zoom, false, false));
    ASSERT_TRUE(host->AddBar(&slice, true, false));
  }
  void TearDown() override {
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    // The fixture gives up the reference a test left in the server. A test that releases the store
    // itself must set the pointer to null, or it would be released twice.
    if (server.store) server.store->Release();
    ReportingTest::TearDown();
  }
  // Clicks the centre of the button with sent messages, so the control has handled them on return.
  // If the button is missing, only this helper ends early.
  static void Click(CKqvToolbarControl& control, int id) {
    RECT r{};
    ASSERT_TRUE(control.GetButtonRectById(id, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    control.SendMessage(WM_LBUTTONUP, 0, at);
  }
  // The commands the bars post (code 0); the fields' own change notices
  // reach the frame too and are left out.
  std::vector<int> Posted() {
    // Taking the commands empties the frame's list, so each result covers the time since the last
    // call.
    std::vector<int> ids;
    for (const auto& c : host->TakeCommands())
      if (c.code == 0) ids.push_back(c.id);
    return ids;
  }

  BarHostFrame* host = nullptr;
  StoreServer server;
  CZoomDialogBar zoom;
  CSliceDialogBar slice;
};

}  // namespace

TEST(SliceValueText, PrintsDistancesTimesAndWavelengths) {
  struct Case {
    SliceValueText got;
    const char* value;
    const char* unit;
  };
  // Larger values get fewer decimals: 0.5 µm times 3 prints 1.50, times 400 prints 200.0. A second
  // argument to FormatTimeStamp is the span of the series and picks unit and decimals, so 0.3 s in
  // a span of 12.5 s reads "0.3" s and not 300 ms. A wavelength range prints its middle, (500 +
  // 530) / 2 = 515.
  const std::vector<Case> cases = {
      {FormatPlaneDistance(2e-6, 1000), "2000", "µm"},  // 2 mm: more than 0.001 m
      {FormatPlaneDistance(0.5e-6, 400), "200.0", "µm"},
      {FormatPlaneDistance(0.5e-6, 3), "1.50", "µm"},
      {FormatPlaneDistance(1e-6, 0), "0.00", "µm"},
      {FormatTimeStamp(12.34), "12.3", "s"},
      {FormatTimeStamp(2.5), "2.50", "s"},
      {FormatTimeStamp(0.25), "250", "ms"},
      {FormatTimeStamp(0.025), "25.0", "ms"},
      {FormatTimeStamp(0.005), "5.000", "ms"},
      {FormatTimeStamp(0.0004), "400", "µs"},
      // In a series of 1 s steps the first time point reads in seconds too.
      {FormatTimeStamp(0, 1.0), "0.00", "s"},
      {FormatTimeStamp(1.0, 1.0), "1.00", "s"},
      {FormatTimeStamp(0.3, 12.5), "0.3", "s"},
      {FormatTimeStamp(0, 0.02), "0.0", "ms"},
      {FormatWavelength(500e-9, 530e-9), "515", "nm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.value, c.value);
    EXPECT_EQ(c.got.unit, c.unit);
  }
  // Both arguments count from 0 and the text counts from 1, so position 4 with maximum 9 reads
  // 5/10.
  EXPECT_EQ(FormatSlicePosition(4, 9), "5/10");
  EXPECT_EQ(FormatSlicePosition(7, 1499), "8\r\n1500") << "a maximum of 1000 or more on two lines";
}

TEST_F(ZoomAndSliceBarsTest, ZoomIndexSliderAndFactorText) {
  ASSERT_TRUE(host->ShowBar(&zoom, TRUE));
  struct Case {
    int index, sliderPos;
    const char* text;
  };
  // The slider stands at index + 4 and the factor is 2 to the power of the index: -3 gives
  // position 1 and 1/8, 6 gives position 10 and 64.
  for (const Case& c : {Case{-3, 1, "1/8"}, Case{6, 10, "64"}, Case{0, 4, "1"}, Case{-4, 0, "1/16"}}) {
    zoom.SetZoomIndex(c.index);
    EXPECT_EQ(zoom.m_slider.GetPos(), c.sliderPos);
    EXPECT_EQ(zoom.GetFactorText(), c.text);
    EXPECT_EQ(zoom.GetZoomIndex(), c.index);
  }
  // The slider moved by the user: the command 3020 is posted once, the text follows.
  host->TakeCommands();
  // Position 7 is index 3, factor 8. Moving the slider from code notifies nobody, so the scroll
  // message follows by hand.
  zoom.m_slider.SetPos(7);
  zoom.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), reinterpret_cast<LPARAM>(zoom.m_slider.m_hWnd));
  EXPECT_EQ(Posted(), std::vector<int>{kZoomSliderId});
  EXPECT_EQ(zoom.GetFactorText(), "8");
  zoom.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(zoom.m_slider.m_hWnd));
  EXPECT_TRUE(Posted().empty()) << "the end of a scroll posts nothing";
}

TEST_F(ZoomAndSliceBarsTest, AutoDisablesTheManualControlsAndMasksMouseAndAll) {
  zoom.SetZoomIndex(2);  // before the window exists: applied at creation
  ASSERT_TRUE(host->ShowBar(&zoom, TRUE));
  EXPECT_EQ(zoom.m_slider.GetPos(), 6);
  EXPECT_EQ(zoom.GetFactorText(), "4");
  EXPECT_FALSE(zoom.m_toolbar.IsButtonEnabled(kCmdZoomAll)) << "All starts disabled";
  zoom.EnableZoomAll(TRUE);
  // All and mouse zoom are both switched on first; otherwise the later checks that Auto hides them
  // would prove nothing.
  zoom.m_toolbar.PressButton(kCmdZoomAll, TRUE);
  zoom.SetMouseZoom(TRUE);
  EXPECT_TRUE(zoom.IsMouseZoom());
  EXPECT_TRUE(zoom.IsZoomAll());
  host->TakeCommands();
  Click(zoom.m_toolbar, kCmdZoomAuto);
  EXPECT_EQ(Posted(), std::vector<int>{kCmdZoomAuto});
  EXPECT_TRUE(zoom.IsFitToWindow());
  EXPECT_FALSE(zoom.IsMouseZoom()) << "Auto masks mouse zoom";
  EXPECT_FALSE(zoom.IsZoomAll());
  EXPECT_FALSE(zoom.m_slider.IsWindowEnabled());
  EXPECT_FALSE(zoom.m_edit.IsWindowEnabled());
  for (int id : {kCmdZoomIn, kCmdZoomOut, kCmdZoomOneToOne}) EXPECT_FALSE(zoom.m_toolbar.IsButtonEnabled(id));
  EXPECT_TRUE(zoom.m_toolbar.IsButtonEnabled(kCmdZoomResize)) << "Resize is not touched";
  // Leaving Auto brings mouse zoom back without setting it again: Auto changes what the getter
  // answers, not the choice kept behind it.
  zoom.SetFitToWindow(FALSE);
  EXPECT_TRUE(Posted().empty()) << "the setter posts nothing";
  EXPECT_TRUE(zoom.m_slider.IsWindowEnabled());
  EXPECT_TRUE(zoom.m_toolbar.IsButtonEnabled(kCmdZoomIn));
  EXPECT_TRUE(zoom.IsMouseZoom());
  Click(zoom.m_toolbar, kCmdZoomIn);
  EXPECT_EQ(Posted(), std::vector<int>{kCmdZoomIn});
}

TEST_F(ZoomAndSliceBarsTest, TheMouseZoomButtonsPromptSaysWhatEachMouseButtonDoes) {
  // The command's string: the status line's prompt, then after the line break the tooltip title.
  const char* full = FindModuleString(kCmdZoomMouse);
  // Fatal, because a std::string must not be built from a null pointer.
  ASSERT_NE(full, nullptr);
  const std::string text = full;
  EXPECT_EQ(text.substr(0, text.find('\n')), "Enable \"Mouse Zoom\" ( left button: zoom in , right button: zoom out )");
  EXPECT_EQ(text.substr(text.find('\n') + 1), "Enable \"Mouse Zoom\" ");
}

TEST_F(ZoomAndSliceBarsTest, ZoomLayoutStacksTitleToolbarSliderAndField) {
  ASSERT_TRUE(host->ShowBar(&zoom, TRUE));
  // A height of 1 is too small, so the bar answers with its natural height, in which the slider is
  // 100 high.
  const CSize natural = zoom.CalcLayout(0, 1);
  EXPECT_EQ(zoom.m_toolbarRect.top, zoom.m_title.m_rect.bottom + 4);
  EXPECT_EQ(zoom.m_sliderRect.top, zoom.m_toolbarRect.bottom + 4);
  EXPECT_EQ(zoom.m_sliderRect.bottom - zoom.m_sliderRect.top, 100);
  EXPECT_EQ(zoom.m_editRect.top, zoom.m_sliderRect.bottom + 4);
  EXPECT_EQ(natural.cy, zoom.m_editRect.bottom + 4);
  const CSize tall = zoom.CalcLayout(0, natural.cy + 60);
  EXPECT_EQ(tall.cy, natural.cy + 60);
  EXPECT_EQ(zoom.m_editRect.bottom, tall.cy - 4) << "the field moves to the bottom";
  EXPECT_EQ(zoom.m_sliderRect.bottom, zoom.m_editRect.top - 4) << "the slider takes the height";
}

TEST_F(ZoomAndSliceBarsTest, SlicePositionsAreKeptInsideTheirRange) {
  ASSERT_TRUE(host->ShowBar(&slice, TRUE));
  slice.SetFirstSliderRange(0, 9);
  // Positions count from 0, while the slider control and the field count from 1. So 50 is held at
  // 9, the slider stands at 10 and the field reads 10/10.
  slice.SetFirstSliderPos(50);
  EXPECT_EQ(slice.GetFirstSliderPos(), 9);
  EXPECT_EQ(slice.GetEditText(0), "10/10") << "the field shows what the getter answers";
  EXPECT_EQ(slice.m_columns[0].slider.GetPos(), 10);
  slice.SetFirstSliderPos(-3);
  EXPECT_EQ(slice.GetFirstSliderPos(), 0);
  EXPECT_EQ(slice.GetEditText(0), "1/10");
  slice.SetFirstSliderPos(6);
  // The position is 6 when the maximum drops to 3, so it has to be pulled back to 3, shown as 4/4.
  slice.SetFirstSliderRange(0, 3);
  EXPECT_EQ(slice.GetFirstSliderPos(), 3) << "a narrower range takes the position along";
  EXPECT_EQ(slice.GetEditText(0), "4/4");
  slice.SetSecondSliderRange(0, 1499);
  slice.SetSecondSliderPos(7);
  EXPECT_EQ(slice.GetEditText(1), "8\r\n1500");
}

TEST_F(ZoomAndSliceBarsTest, SliceColumnsShowWhenTheyHaveARangeAndAreShown) {
  ASSERT_TRUE(host->ShowBar(&slice, TRUE));
  EXPECT_EQ(slice.CalcLayout(0, 1).cx, 0) << "no column with a range: no width";
  slice.SetFirstSliderRange(0, 4);
  slice.SetThirdSliderRange(0, 7);
  // Kept as a copy for the comparison after the third column is hidden. The second column has no
  // range yet, so two of the three are laid out.
  const CSize two = slice.CalcLayout(0, 1);
  EXPECT_GT(two.cx, 0);
  EXPECT_TRUE(IsRectEmpty(&slice.m_columns[1].sliderRect)) << "minimum equal to maximum";
  const int columnWidth = slice.m_columns[0].labelRect.right - slice.m_columns[0].labelRect.left;
  // A margin of 4, then for each column its width and another 4. The empty second column takes no
  // space, so the third moves up beside the first.
  EXPECT_EQ(two.cx, 2 * (columnWidth + 4) + 4);
  EXPECT_EQ(slice.m_columns[2].labelRect.left, 4 + columnWidth + 4) << "the third stands second";
  EXPECT_EQ(slice.m_columns[0].sliderRect.top, slice.m_columns[0].unitRect.bottom + 4);
  EXPECT_EQ(slice.m_columns[0].editRect.top, slice.m_columns[0].sliderRect.bottom + 4);
  slice.ShowThirdSlider(FALSE);
  const CSize one = slice.CalcLayout(0, 1);
  EXPECT_LT(one.cx, two.cx);
  slice.ShowFirstSlider(FALSE);
  // With no column to show, the width falls to 0 but the height asked for is still returned.
  EXPECT_EQ(slice.CalcLayout(0, 200).cx, 0);
  EXPECT_EQ(slice.CalcLayout(0, 200).cy, 200);
  slice.ShowFirstSlider(TRUE);
  const CSize wide = slice.CalcLayout(300, 500);
  EXPECT_EQ(wide.cx, 300);
  EXPECT_EQ(slice.m_columns[0].editRect.bottom, 496);
  EXPECT_EQ(slice.m_columns[0].sliderRect.bottom, slice.m_columns[0].editRect.top - 4);
  // The controls follow the layout; a disabled column's controls are disabled.
  slice.EnableFirstSlider(FALSE);
  // Enabling and showing only set the column's state here; laying out again passes it on to the
  // controls. The third column, hidden above, is still hidden.
  slice.RepeatLayout();
  EXPECT_FALSE(slice.m_columns[0].slider.IsWindowEnabled());
  EXPECT_TRUE(slice.m_columns[0].slider.IsWindowVisible());
  EXPECT_FALSE(slice.m_columns[2].slider.IsWindowVisible());
}

TEST_F(ZoomAndSliceBarsTest, SliceValuesComeFromTheRecording) {
  server.store = new CImageDataStore;
  server.store->SetVoxelSize(1e-7, 1e-7, 0.5e-6);
  ASSERT_TRUE(server.store->ResetTimeStamps(3));
  // Times count from the first stamp, so these read 0, 0.005 and 12.34 s. Alone, 0.005 s would
  // print as 5.000 ms; within a span of 12.34 s it prints as 0.0 s.
  const double stamps[] = {100.0, 100.005, 112.34};
  ASSERT_TRUE(server.store->GetTimeLine()->SetStamps(0, 3, stamps));
  ASSERT_TRUE(server.store->SetDetectionRange(2, 600e-9, 620e-9));
  ASSERT_TRUE(host->ShowBar(&slice, TRUE));
  slice.SetFirstSliderRange(0, 9);
  slice.SetSecondSliderRange(0, 2);
  slice.SetThirdSliderRange(0, 3);
  slice.SetFirstSliderPos(3);
  slice.SetSecondSliderPos(1);
  slice.SetThirdSliderPos(2);
  struct Case {
    int column;
    const char* value;
    const char* unit;
  };
  // The time reads in the unit of the series' span (12.34 s): seconds.
  for (const Case& c : {Case{0, "1.50", "µm"}, Case{1, "0.0", "s"}, Case{2, "610", "nm"}}) {
    const SliceValueText text = slice.GetValueText(c.column);
    EXPECT_EQ(text.value, c.value) << "column " << c.column;
    EXPECT_EQ(text.unit, c.unit);
  }
  slice.SetSecondSliderPos(2);
  EXPECT_EQ(slice.GetValueText(1).value, "12.3");
  EXPECT_EQ(slice.GetValueText(1).unit, "s");
  // The pointer is cleared together with the release: TearDown then leaves the store alone, and
  // the bar finds no recording at its next request.
  server.store->Release();
  server.store = nullptr;
  EXPECT_EQ(slice.GetValueText(0).value, "") << "no recording, no value";
}

TEST_F(ZoomAndSliceBarsTest, MovingASliceSliderPostsItsIdAndUpdatesThePosition) {
  ASSERT_TRUE(host->ShowBar(&slice, TRUE));
  slice.SetFirstSliderRange(0, 9);
  slice.SetSecondSliderRange(0, 4);
  host->TakeCommands();
  CSliderCtrl& second = slice.m_columns[1].slider;
  second.SetPos(4);  // 1-based: time point 3
  // The message carries 0 as its position, yet the bar must arrive at 3, so it has to ask the
  // slider itself where it stands.
  slice.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(second.m_hWnd));
  EXPECT_EQ(Posted(), std::vector<int>{2730});
  EXPECT_EQ(slice.GetSecondSliderPos(), 3);
  EXPECT_EQ(slice.GetEditText(1), "4/5");
  slice.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(second.m_hWnd));
  EXPECT_TRUE(Posted().empty());
}

// A position typed into a column's field moves there once Enter ends it,
// clamped to the range, and is reported as the slider's move; a field left
// without a number shows the position again.
TEST_F(ZoomAndSliceBarsTest, APositionTypedIntoTheFieldMovesThere) {
  ASSERT_TRUE(host->ShowBar(&slice, TRUE));
  slice.SetFirstSliderRange(0, 9);
  host->TakeCommands();
  CEdit& field = slice.m_columns[0].edit;
  // Selects the whole field first, so the keys replace the text shown, such as "1/10", instead of
  // being inserted into it.
  auto type = [&](const char* keys) {
    field.SetFocus();
    field.SendMessage(EM_SETSEL, 0, -1);
    for (const char* k = keys; *k; ++k) field.SendMessage(WM_CHAR, static_cast<WPARAM>(*k), 0);
  };
  type("7");
  EXPECT_EQ(slice.GetFirstSliderPos(), 0) << "the position moved before Enter";
  // The carriage return is the Enter key. The number typed counts from 1, so 7 becomes position 6.
  type("7\r");
  EXPECT_EQ(slice.GetFirstSliderPos(), 6);
  EXPECT_EQ(slice.GetEditText(0), "7/10");
  EXPECT_EQ(slice.m_columns[0].slider.GetPos(), 7);
  EXPECT_EQ(Posted(), std::vector<int>{2731});
  type("25\r");
  EXPECT_EQ(slice.GetFirstSliderPos(), 9) << "a position past the end is the last";
  EXPECT_EQ(slice.GetEditText(0), "10/10");
  // Drops the command from the move to the last position, so that the final check covers only the
  // entry without a number.
  host->TakeCommands();
  type("ab");
  // Moving the focus away ends the entry without Enter. The position stays as it was, so nothing
  // is posted.
  host->SetFocus();
  EXPECT_EQ(slice.GetFirstSliderPos(), 9);
  EXPECT_EQ(slice.GetEditText(0), "10/10") << "the field left without a number shows the position";
  EXPECT_TRUE(Posted().empty());
}
