/*
 * Drives an aspect ratio bar inside a host frame by sending its child controls the messages that
 * typing, dragging and clicking would cause. The checks compare the bar's ratio with the slider
 * position, the layout rectangles and the commands the host recorded. Those commands pile up until
 * TakeCommands empties the list, so it is called before a test looks for a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "platform/win/VirtualKeys.h"

namespace {

class AspectRatioBarTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "AspectRatioBarTest";
    // The deconvolution test leaves 0 stored here, so the value is cleared before each test;
    // otherwise a later run would not start from the default.
    WriteProfileStringValue("DCV", "Fast", nullptr);
    host = BarHostFrame::Open(RECT{10, 10, 610, 760});
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->AddBar(&bar, false, false));
    ASSERT_TRUE(host->ShowBar(&bar, TRUE));
    host->TakeCommands();
  }
  void TearDown() override {
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  // Text set by program does not count as a user's change, so the modify flag is set by hand, and
  // only after the text, because replacing the text clears it.
  void Type(const char* text) {
    bar.m_edit.SetWindowText(text);
    bar.m_edit.SendMessage(EM_SETMODIFY, TRUE);
    bar.m_edit.SendMessage(WM_CHAR, VK_RETURN);
    host->TakeCommands();  // Enter in a modified field commits it
  }
  // SetPos moves the thumb without telling the parent, so the scroll message of a real drag is
  // sent by hand, with the position in the high word.
  void Drag(int position) {
    bar.m_slider.SetPos(position);
    bar.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(bar.m_slider.m_hWnd));
  }
  // Throws away what the click posted, so a test that checks a post cannot use this helper for it.
  void Click(CKqvToolbarControl& control, int id) {
    RECT r{};
    ASSERT_TRUE(control.GetButtonRectById(id, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    control.SendMessage(WM_LBUTTONUP, 0, at);
    host->TakeCommands();
  }
  BarHostFrame* host = nullptr;
  CAspectRatioDialogBarXZ bar;
};

}  // namespace

TEST_F(AspectRatioBarTest, TheSliderStandsOnTheNearestListedRatio) {
  struct Typed {
    const char* text;
    double ratio;
    int position;
  };
  // A ratio beyond 10 is refused by the bound field (with its range message), the last one kept.
  for (const Typed& t : {Typed{"0.25", 0.25, 6}, Typed{"0.26", 0.26, 7}, Typed{"20", 0.26, 7}, Typed{"10", 10.0, 40},
                         Typed{"1", 1.0, 14}}) {
    // The cases build on each other: "20" expects the 0.26 and position 7 that the case before it
    // left.
    Type(t.text);
    EXPECT_DOUBLE_EQ(bar.m_ratio, t.ratio) << t.text;
    EXPECT_EQ(bar.m_slider.GetPos(), t.position) << t.text;
  }
  struct Dragged {
    int position;
    double ratio;
  };
  for (const Dragged& d : {Dragged{14, 1.0}, Dragged{40, 10.0}, Dragged{0, 0.01}, Dragged{25, 2.5}}) {
    Drag(d.position);
    EXPECT_DOUBLE_EQ(bar.m_ratio, d.ratio) << d.position;
  }
}

TEST_F(AspectRatioBarTest, OneToOneResetsAndAlwaysPosts) {
  bar.SetRatio(3.0);
  Click(bar.m_reset, kCmdAspectReset);
  EXPECT_DOUBLE_EQ(bar.m_ratio, 1.0);
  EXPECT_EQ(bar.m_slider.GetPos(), 14);
  host->TakeCommands();
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(kCmdAspectReset, 0), 0);
  bool posted = false;
  // The reset is announced under the edit field's id with code 0, not under the id of the reset
  // button.
  for (const auto& c : host->TakeCommands()) posted |= c.id == kAspectRatioEditId && c.code == 0;
  EXPECT_TRUE(posted) << "posted although the ratio was 1 already";
}

TEST_F(AspectRatioBarTest, DeconvolutionButtonsAppearOnRequestAndFastIsKept) {
  const int hidden = bar.GetFloatingHeight();
  bar.ShowDeconvolutionButtons(TRUE);
  EXPECT_GT(bar.GetFloatingHeight(), hidden);
  EXPECT_FALSE(bar.m_deconvolution.IsButtonEnabled(kCmdFastDeconvolution)) << "until 2D DCV is on";
  EXPECT_TRUE(bar.IsFastDeconvolution()) << "the profile's default";
  Click(bar.m_deconvolution, kCmdDeconvolution);
  EXPECT_TRUE(bar.IsDeconvolutionEnabled());
  EXPECT_TRUE(bar.m_deconvolution.IsButtonEnabled(kCmdFastDeconvolution));
  EXPECT_TRUE(bar.m_deconvolution.IsButtonEnabled(kCmdDeconvolutionSettings));
  EXPECT_EQ(GetProfileLong("DCV", "DCV", -1, 0, 1), 1);
  Click(bar.m_deconvolution, kCmdFastDeconvolution);
  EXPECT_FALSE(bar.IsFastDeconvolution());
  EXPECT_EQ(GetProfileLong("DCV", "Fast", -1, 0, 1), 0);
  // A bar of another class reads the same stored value, and creating its buttons is enough for
  // that; it is never added to the host.
  CAspectRatioDialogBarXT next;
  ASSERT_TRUE(next.CreateToolButtons());
  EXPECT_FALSE(next.IsFastDeconvolution()) << "read back from the profile";
  bar.SetDeconvolutionEnabled(FALSE);
  EXPECT_FALSE(bar.m_deconvolution.IsButtonEnabled(kCmdFastDeconvolution));
  EXPECT_FALSE(bar.m_deconvolution.IsButtonEnabled(kCmdDeconvolutionSettings));
}

TEST_F(AspectRatioBarTest, TheEditIsAsLargeAsItsSampleText) {
  RECT sample{};
  ASSERT_TRUE(MeasureTextInWindow("10000", &bar, &sample, nullptr, 0));
  const int width = sample.right - sample.left, height = sample.bottom - sample.top;
  bar.CalcLayout(0, 0);
  EXPECT_EQ(bar.m_editRect.bottom - bar.m_editRect.top, height);
  RECT need{};
  bar.m_reset.CalcSize(&need);
  // Slider, reset button and edit share the widest width: a text of 35 and a button of 30 pixels
  // give 35, and two narrower ones give 27.
  const int column = std::max<int>({27, width, static_cast<int>(need.right)});
  EXPECT_EQ(bar.m_editRect.right - bar.m_editRect.left, column) << "the column of slider, reset and edit";
  EXPECT_EQ(bar.m_editRect.top, bar.m_resetRect.bottom + 4);
}
