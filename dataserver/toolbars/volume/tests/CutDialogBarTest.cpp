/*
 * Drives the cut bar through its setters, simulated clicks and slider drags, then checks what each
 * leaves in the edit fields, the sliders, the small display and the commands posted to the view.
 * The fixture opens a bar for each test, so ranges and positions start afresh and a test sets a
 * range before the position inside it. Posted() hands over the commands since its last call, which
 * is why the expected lists hold only the latest action. Setters called by the program add nothing
 * to those lists; user actions do.
 */
#include <gtest/gtest.h>

#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/volume/CutDialogBar.h"
#include "dataserver/toolbars/volume/tests/VolumeBarFixture.h"

namespace {

class CutBar : public VolumeBarTest {
 protected:
  void SetUp() override {
    VolumeBarTest::SetUp();
    Open(&bar);
  }
  CCutDialogBar bar;
};

TEST_F(CutBar, PositionsAreOneBasedAndAnglesAreHeldNegated) {
  bar.SetXRange(0, 9);
  bar.SetXPos(3);
  EXPECT_EQ(Text(bar.m_columns[CCutDialogBar::kX].edit), "4");
  EXPECT_EQ(bar.m_columns[CCutDialogBar::kX].slider.GetPos(), 3) << "the slider stands at the index";
  EXPECT_EQ(bar.GetIndex(CCutDialogBar::kX), 3);
  bar.SetPitch(30);
  // Only the held value and the edit text carry the negated sign: a pitch of 30 is held as -30 and
  // shown as "-30", while the slider, the display and GetPitch stay at 30.
  EXPECT_DOUBLE_EQ(bar.m_pitchValue, -30);
  EXPECT_EQ(Text(bar.m_columns[CCutDialogBar::kPitch].edit), "-30");
  EXPECT_EQ(bar.m_columns[CCutDialogBar::kPitch].slider.GetPos(), 30);
  EXPECT_DOUBLE_EQ(bar.m_display.GetPitch(), 30);
  EXPECT_DOUBLE_EQ(bar.GetPitch(), 30);
  // A slider moved by the user: the bound value follows and the display too.
  Drag(bar, bar.m_columns[CCutDialogBar::kYaw].slider, -45);
  EXPECT_DOUBLE_EQ(bar.GetYaw(), -45);
  EXPECT_DOUBLE_EQ(bar.m_display.GetYaw(), -45);
  EXPECT_EQ(Posted(), std::vector<int>{kCutYawEditId});
  Drag(bar, bar.m_columns[CCutDialogBar::kX].slider, 8);
  EXPECT_EQ(bar.GetIndex(CCutDialogBar::kX), 8);
  // The display is given the one-based place, so index 8 arrives as 9.
  EXPECT_DOUBLE_EQ(bar.m_display.GetXPos(), 9.0);
}

TEST_F(CutBar, MidZeroAndResetAllPostTheirFields) {
  struct Case {
    int maximum, middle;
  };
  // The middle is halved downwards: 0 to 9 gives index 4, 0 to 10 gives 5. An odd and an even
  // maximum are both needed to pin the rounding.
  for (const Case& c : {Case{9, 4}, Case{10, 5}}) {
    bar.SetXRange(0, c.maximum);
    bar.SetXPos(0);
    Click(bar.m_columns[CCutDialogBar::kX].button, kCmdCutMidX);
    EXPECT_EQ(bar.GetIndex(CCutDialogBar::kX), c.middle) << c.maximum;
    EXPECT_EQ(Posted(), (std::vector<int>{kCmdCutMidX, kCutXEditId})) << c.maximum;
  }
  bar.SetYRange(0, 20);
  bar.SetZRange(2, 6);
  bar.SetPitch(12);
  bar.SetYaw(-70);
  Click(bar.m_resetAll, kCmdCutResetAll);
  // The button's own command comes first, then one command for each field in column order, so a
  // view that handles a field's command can already read the new value.
  EXPECT_EQ(Posted(), (std::vector<int>{kCmdCutResetAll, kCutXEditId, kCutYEditId, kCutZEditId, kCutPitchEditId,
                                        kCutYawEditId}));
  EXPECT_EQ(bar.GetIndex(CCutDialogBar::kY), 10);
  // The middle counts from the range's minimum: 2 to 6 gives 4, not half of 6.
  EXPECT_EQ(bar.GetIndex(CCutDialogBar::kZ), 4);
  EXPECT_DOUBLE_EQ(bar.GetPitch(), 0);
  EXPECT_DOUBLE_EQ(bar.GetYaw(), 0);
  EXPECT_EQ(Text(bar.m_columns[CCutDialogBar::kYaw].edit), "0");
}

TEST_F(CutBar, TheDisplayGetsScaledExtentsAndZFromTheTop) {
  // The scales go in before the ranges, so the extents checked below are computed with them. An
  // extent is the one-based end times the scale: x runs from 1 * 0.5 to 10 * 0.5, y ends at 5 * 2
  // and z at 10 * 3.
  bar.m_scale[0] = 0.5, bar.m_scale[1] = 2, bar.m_scale[2] = 3;
  bar.SetXRange(0, 9);
  bar.SetYRange(0, 4);
  bar.SetZRange(0, 9);
  EXPECT_FLOAT_EQ(bar.m_display.m_xMin, 0.5f);
  EXPECT_FLOAT_EQ(bar.m_display.m_xMax, 5.0f);
  EXPECT_FLOAT_EQ(bar.m_display.m_yMax, 10.0f);
  EXPECT_FLOAT_EQ(bar.m_display.m_zMin, 3.0f);
  EXPECT_FLOAT_EQ(bar.m_display.m_zMax, 30.0f);
  bar.SetYPos(2);
  EXPECT_DOUBLE_EQ(bar.m_display.GetYPos(), 6.0);
  bar.SetZPos(0);
  // Z is counted from the far end: with ten planes, index 0 lands at 10 * 3 = 30 and index 9 at 1
  // * 3 = 3. X and y keep their direction, as y index 2 gives 3 * 2 = 6.
  EXPECT_DOUBLE_EQ(bar.m_display.GetZPos(), 30.0) << "the first plane at the last one's place";
  bar.SetZPos(9);
  EXPECT_DOUBLE_EQ(bar.m_display.GetZPos(), 3.0);
}

TEST_F(CutBar, TrilinearIsAToggleTheViewReads) {
  EXPECT_FALSE(bar.IsTrilinearDown());
  Click(bar.m_trilinear, kCmdCutTrilinear);
  EXPECT_TRUE(bar.IsTrilinearDown());
  EXPECT_EQ(Posted(), std::vector<int>{kCmdCutTrilinear});
}

TEST_F(CutBar, LayoutStacksButtonsResetTrilinearAndTheDisplay) {
  // A minimum height of 1 asks for nothing extra, so this is the bar's natural height, with the
  // display at its 120.
  const CSize natural = bar.CalcLayout(0, 1);
  EXPECT_EQ(bar.m_resetAllRect.left, bar.m_columns[0].buttonRect.left);
  EXPECT_EQ(bar.m_resetAllRect.right, bar.m_columns[4].buttonRect.right);
  EXPECT_EQ(bar.m_resetAllRect.top, bar.m_columns[0].buttonRect.bottom + 4);
  EXPECT_EQ(bar.m_trilinearRect.top, bar.m_resetAllRect.bottom + 4);
  EXPECT_EQ(bar.m_displayRect.top, bar.m_trilinearRect.bottom + 4);
  EXPECT_EQ(bar.m_displayRect.bottom - bar.m_displayRect.top, 120);
  EXPECT_EQ(natural.cy, bar.m_displayRect.bottom + 4);
  const CSize tall = bar.CalcLayout(0, natural.cy + 40);
  // Extra height stretches the display down to the 4 margin, and the sliders still end 4 above
  // their edit fields.
  EXPECT_EQ(bar.m_displayRect.bottom, tall.cy - 4);
  EXPECT_EQ(bar.m_columns[2].sliderRect.bottom, bar.m_columns[2].editRect.top - 4);
}

// Every button shows its own picture, raised, sunken and disabled as the
// toolbar control composes it.
TEST_F(CutBar, EveryButtonShowsItsPictureInEachLook) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  CCutDialogBar shown;
  // The fixture's bar was opened in SetUp, before the pictures were added, so a second bar is
  // created now and shown in its place.
  ASSERT_TRUE(host->AddBar(&shown, false, false));
  ASSERT_TRUE(host->ShowBar(&bar, FALSE));
  ASSERT_TRUE(host->ShowBar(&shown, TRUE));
  Pump();
  std::vector<CKqvToolbarControl*> toolbars = {&shown.m_resetAll, &shown.m_trilinear};
  for (auto& column : shown.m_columns) toolbars.push_back(&column.button);
  ExpectPicturesOnEveryButton("Cut", toolbars, true);
  ExpectFacesComposeThePictures("Cut", toolbars);
  shown.DestroyWindow();
}

}  // namespace
