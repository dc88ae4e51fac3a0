/*
 * Checks the ortho bar's three position fields, its distance measurement and its deconvolution
 * switches, both as the user works them and as the program sets them. Positions pass through a
 * field and a slider that count from one, while GetIndex gives the view an index from zero. The
 * deconvolution switches also live in the profile section "DCV", so the fixture clears them before
 * it opens the bar. Posted() hands over the commands since its last call.
 */
#include <gtest/gtest.h>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/volume/OrthoDialogBar.h"
#include "dataserver/toolbars/volume/tests/VolumeBarFixture.h"

namespace {

class OrthoBar : public VolumeBarTest {
 protected:
  void SetUp() override {
    VolumeBarTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "VolumeBarTest";
    // A null value removes the entry. This must come before Open, since a bar takes the state of
    // Fast from the profile when it makes its buttons; a value left by an earlier test would
    // otherwise decide the result.
    WriteProfileStringValue("DCV", "Fast", nullptr);
    WriteProfileStringValue("DCV", "DCV", nullptr);
    Open(&bar);
  }
  COrthoDialogBar bar;
};

TEST_F(OrthoBar, PositionsAreShownOneBasedAndReadBackZeroBased) {
  struct Case {
    int axis, minimum, maximum, index, editId;
    const char* shown;
  };
  // The cases take a middle index, the first and the last, where being off by one would show: 255
  // is shown as "256", 0 as "1" and 39 as "40".
  const Case cases[] = {{0, 0, 511, 255, kOrthoXEditId, "256"}, {1, 0, 99, 0, kOrthoYEditId, "1"},
                        {2, 0, 39, 39, kOrthoZEditId, "40"}};
  for (const Case& c : cases) {
    if (c.axis == 0) bar.SetXRange(c.minimum, c.maximum), bar.SetXPos(c.index);
    if (c.axis == 1) bar.SetYRange(c.minimum, c.maximum), bar.SetYPos(c.index);
    if (c.axis == 2) bar.SetZRange(c.minimum, c.maximum), bar.SetZPos(c.index);
    EXPECT_EQ(Text(bar.m_axes[c.axis].edit), c.shown) << c.axis;
    // Here the slider stands at the one-based number, unlike the cut bar's position sliders, which
    // stand at the index.
    EXPECT_EQ(bar.m_axes[c.axis].slider.GetPos(), c.index + 1) << c.axis;
    EXPECT_EQ(bar.GetIndex(c.axis), c.index) << c.axis;
  }
  // A typed value reaches the view as its index with the field's command.
  Type(bar.m_axes[0].edit, "300");
  EXPECT_EQ(bar.GetIndex(0), 299);
  EXPECT_EQ(Posted(), std::vector<int>{kOrthoXEditId});
  Drag(bar, bar.m_axes[2].slider, 7);
  // Slider place 7 is index 6, while the field shows the 7 itself.
  EXPECT_EQ(bar.GetIndex(2), 6);
  EXPECT_EQ(Text(bar.m_axes[2].edit), "7");
}

TEST_F(OrthoBar, MarkIsEnabledExactlyWhileDistanceIsDown) {
  // Mark depends on the state of Distance, so it has to be right before the first click as well as
  // after each one.
  EXPECT_FALSE(bar.m_toolbarA.IsButtonEnabled(kCmdOrthoMark));
  Click(bar.m_toolbarA, kCmdOrthoDistance);
  EXPECT_TRUE(bar.IsDistanceDown());
  EXPECT_TRUE(bar.m_toolbarA.IsButtonEnabled(kCmdOrthoMark));
  EXPECT_EQ(Posted(), std::vector<int>{kCmdOrthoDistance});
  Click(bar.m_toolbarA, kCmdOrthoDistance);
  EXPECT_FALSE(bar.IsDistanceDown());
  EXPECT_FALSE(bar.m_toolbarA.IsButtonEnabled(kCmdOrthoMark));
  bar.SetSelectDown(TRUE);
  EXPECT_TRUE(bar.m_toolbarA.IsButtonDown(kCmdOrthoSelect));
}

TEST_F(OrthoBar, TheDistanceRepaintsOnlyWhenItChanges) {
  Click(bar.m_toolbarA, kCmdOrthoDistance);
  bar.SetDistance(12.345);
  // The count is taken after the first distance has been set, so only later repaints matter: the
  // same value adds none, a new one adds exactly one.
  const int painted = bar.GetDistancePaints();
  EXPECT_EQ(bar.GetDistanceText(), "3D Distance: 12.35 µm");
  bar.SetDistance(12.345);
  EXPECT_EQ(bar.GetDistancePaints(), painted);
  bar.SetDistance(0.5);
  EXPECT_EQ(bar.GetDistancePaints(), painted + 1);
  EXPECT_EQ(bar.GetDistanceText(), "3D Distance: 0.50 µm");
}

TEST_F(OrthoBar, TheDeconvolutionSwitchesAreKeptInTheProfile) {
  EXPECT_FALSE(bar.IsDeconvolutionOn());
  EXPECT_TRUE(bar.IsFastDown()) << "Fast defaults to on";
  // Fast is pressed but disabled while deconvolution is off; being down and being enabled are
  // separate states.
  EXPECT_FALSE(bar.m_toolbarB.IsButtonEnabled(kCmdOrthoFast));
  EXPECT_FALSE(bar.m_toolbarB.IsButtonEnabled(kCmdOrthoSettings));
  Click(bar.m_toolbarB, kCmdOrthoDeconvolution);
  EXPECT_TRUE(bar.IsDeconvolutionOn());
  EXPECT_EQ(GetProfileLong("DCV", "DCV", -1, -1, 9), 1);
  EXPECT_TRUE(bar.m_toolbarB.IsButtonEnabled(kCmdOrthoFast));
  EXPECT_TRUE(bar.m_toolbarB.IsButtonEnabled(kCmdOrthoSettings));
  Click(bar.m_toolbarB, kCmdOrthoFast);
  EXPECT_FALSE(bar.IsFastDown());
  EXPECT_EQ(GetProfileLong("DCV", "Fast", -1, -1, 9), 0);
  EXPECT_EQ(Posted(), (std::vector<int>{kCmdOrthoDeconvolution, kCmdOrthoFast}));
  bar.SetFastDown(TRUE);
  // The setter stores the switch just as a click does, so the profile goes from 0 back to 1.
  EXPECT_EQ(GetProfileLong("DCV", "Fast", -1, -1, 9), 1);
  bar.SetDeconvolutionOn(FALSE);
  EXPECT_FALSE(bar.m_toolbarB.IsButtonEnabled(kCmdOrthoFast));
  EXPECT_TRUE(bar.IsFastDown()) << "pressed while disabled";
  // A new bar presses Fast from the profile.
  WriteProfileLong("DCV", "Fast", 0);
  // The entry is changed behind the open bar, and a second bar is made to read it. Creating its
  // buttons is enough; it is never added to the host.
  COrthoDialogBar other;
  ASSERT_TRUE(other.CreateToolButtons());
  EXPECT_FALSE(other.IsFastDown());
}

TEST_F(OrthoBar, HidingTheDeconvolutionButtonsShortensTheBar) {
  const CSize with = bar.CalcLayout(0, 1);
  bar.ShowDeconvolution(FALSE);
  // ShowDeconvolution is followed by a new layout, as the rectangles compared below are those of
  // the last CalcLayout.
  const CSize without = bar.CalcLayout(0, 1);
  EXPECT_LT(without.cy, with.cy);
  // The hidden toolbar keeps its place directly under the first one but no longer adds to the
  // height.
  EXPECT_EQ(bar.m_toolbarBRect.top, bar.m_toolbarARect.bottom);
  EXPECT_EQ(without.cy, bar.m_distanceRect.bottom + 4);
  const CSize tall = bar.CalcLayout(0, with.cy + 50);
  // A requested height above the natural one is taken exactly; the distance text moves down with
  // the bottom edge and the sliders take up the room.
  EXPECT_EQ(tall.cy, with.cy + 50);
  EXPECT_EQ(bar.m_distanceRect.bottom, tall.cy - 4) << "the text ends 4 above the bottom";
  EXPECT_EQ(bar.m_axes[0].sliderRect.bottom, bar.m_axes[0].editRect.top - 4) << "the sliders grow";
}

// Every button shows its own picture, raised, sunken and disabled as the
// toolbar control composes it.
TEST_F(OrthoBar, EveryButtonShowsItsPictureInEachLook) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  COrthoDialogBar shown;
  ASSERT_TRUE(host->AddBar(&shown, false, false));
  // The fixture's bar is hidden first, so that the bar created after the pictures were added is
  // the one on show.
  ASSERT_TRUE(host->ShowBar(&bar, FALSE));
  ASSERT_TRUE(host->ShowBar(&shown, TRUE));
  Pump();
  const std::vector<CKqvToolbarControl*> toolbars = {&shown.m_toolbarA, &shown.m_toolbarB};
  ExpectPicturesOnEveryButton("Ortho", toolbars, true);
  ExpectFacesComposeThePictures("Ortho", toolbars);
  shown.DestroyWindow();
}

}  // namespace
