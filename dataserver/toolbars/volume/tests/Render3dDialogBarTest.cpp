/*
 * Checks a 3D rendering bar whose eight mode buttons lie on three toolbars but behave as one
 * choice, and whose speed slider changes with the mode. Mode and speeds are kept in the profile
 * section "3D", which SetUp clears so that a test begins with the defaults for whatever is read
 * afterwards. The bar is built together with the fixture, before SetUp runs, and gets its window
 * when a test calls Open. A test that needs stored values therefore writes them before the step
 * that reads them: construction for the speeds, button creation for the mode.
 */
#include <gtest/gtest.h>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/volume/Render3dDialogBar.h"
#include "dataserver/toolbars/volume/tests/VolumeBarFixture.h"

namespace {

class Render3dBar : public VolumeBarTest {
 protected:
  // A null value deletes the profile entry, so modes and speeds left by an earlier test do not
  // carry over.
  void SetUp() override {
    VolumeBarTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "VolumeBarTest";
    for (const char* key : {"RenderMode", "SpeedSurface", "SpeedTransparency", "SpeedVoxel"})
      WriteProfileStringValue("3D", key, nullptr);
  }
  // SetPos does not notify the parent, so the scroll message is sent separately, with the slider's
  // handle telling the bar which slider moved.
  void Scroll(CSliderCtrl& slider, UINT code, int position) {
    slider.SetPos(position);
    bar->SendMessage(WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(slider.m_hWnd));
  }
  // Which of the eight mode buttons are down.
  std::vector<int> Down() {
    // Each id is asked of all three toolbars, so a button left down on another toolbar shows up as
    // an extra entry.
    std::vector<int> ids;
    for (int id : {kCmdSurfaceBasic, kCmdSurfaceAdvanced, kCmdSurfaceFullResolution, kCmdTransparencyBasic,
                   kCmdTransparencyAdvanced, kCmdShadowFront, kCmdShadowBack, kCmdShadowAnyView})
      if (bar->m_surface.IsButtonDown(id) || bar->m_transparency.IsButtonDown(id) || bar->m_shadow.IsButtonDown(id))
        ids.push_back(id);
    return ids;
  }
  std::unique_ptr<CRender3dDialogBar> bar = std::make_unique<CRender3dDialogBar>();
};

TEST_F(Render3dBar, OneModeOfEightIsDownAndStored) {
  Open(bar.get());
  EXPECT_EQ(Down(), std::vector<int>{kCmdShadowFront}) << "the default mode";
  // Pairs the toolbar to click with the slider expected afterwards, both as member pointers so
  // that the table can be written without a bar.
  struct Case {
    CKqvToolbarControl CRender3dDialogBar::*toolbar;
    int id;
    const CSliderCtrl CRender3dDialogBar::*slider;
  };
  const Case cases[] = {
      {&CRender3dDialogBar::m_surface, kCmdSurfaceAdvanced, &CRender3dDialogBar::m_surfaceSlider},
      {&CRender3dDialogBar::m_shadow, kCmdShadowBack, &CRender3dDialogBar::m_voxelSlider},
      {&CRender3dDialogBar::m_transparency, kCmdTransparencyAdvanced, &CRender3dDialogBar::m_transparencySlider},
      {&CRender3dDialogBar::m_surface, kCmdSurfaceFullResolution, &CRender3dDialogBar::m_voxelSlider},
      {&CRender3dDialogBar::m_transparency, kCmdTransparencyBasic, &CRender3dDialogBar::m_voxelSlider},
      {&CRender3dDialogBar::m_surface, kCmdSurfaceBasic, &CRender3dDialogBar::m_voxelSlider},
  };
  for (const Case& c : cases) {
    Click((*bar).*c.toolbar, c.id);
    EXPECT_EQ(Down(), std::vector<int>{c.id});
    // The wide upper bound keeps the command id from being clamped when it is read back.
    EXPECT_EQ(GetProfileLong("3D", "RenderMode", 0, 0, 0xFFFFFF), c.id);
    EXPECT_EQ(bar->GetVisibleSlider(), &((*bar).*c.slider)) << c.id;
    EXPECT_TRUE(((*bar).*c.slider).IsWindowVisible()) << c.id;
    EXPECT_EQ(Posted(), std::vector<int>{c.id});
  }
  // The last case was the basic surface, which uses the voxel slider, so the other two must be
  // hidden.
  EXPECT_FALSE(bar->m_surfaceSlider.IsWindowVisible());
  EXPECT_FALSE(bar->m_transparencySlider.IsWindowVisible());
  // Appearance and Series are the view's.
  Click(bar->m_appearance, kCmdRenderAppearance);
  Click(bar->m_series, kCmdRenderSeries);
  EXPECT_EQ(Posted(), (std::vector<int>{kCmdRenderAppearance, kCmdRenderSeries}));
  // Neither of the two clicks has touched the mode chosen last.
  EXPECT_EQ(Down(), std::vector<int>{kCmdSurfaceBasic});
}

TEST_F(Render3dBar, TheStoredModeIsPressedAndAnUnknownOneLeavesAllUp) {
  // The bar object already exists here, so finding this mode pressed shows that it is read when
  // the buttons are created.
  WriteProfileLong("3D", "RenderMode", kCmdTransparencyAdvanced);
  Open(bar.get());
  EXPECT_EQ(Down(), std::vector<int>{kCmdTransparencyAdvanced});
  CRender3dDialogBar other;
  // No button has this id; the speed then falls back to the voxel speed.
  WriteProfileLong("3D", "RenderMode", 4711);
  ASSERT_TRUE(other.CreateToolButtons());
  EXPECT_FALSE(other.IsShadowFront() || other.IsSurfaceBasic() || other.IsTransparencyBasic());
  EXPECT_EQ(other.GetSpeed(), other.m_voxelSpeed);
}

TEST_F(Render3dBar, SpeedsAreReadInTheirRangeAndStoredWhenMoved) {
  // The speeds run from 1 to 9: 0 is raised to 1, 12 is cut to 9, and 5 stays.
  WriteProfileLong("3D", "SpeedVoxel", 0);
  WriteProfileLong("3D", "SpeedSurface", 12);
  WriteProfileLong("3D", "SpeedTransparency", 5);
  // The constructor reads the speeds, so the bar is built anew after the values are written.
  bar = std::make_unique<CRender3dDialogBar>();
  EXPECT_EQ(bar->m_voxelSpeed, 1);
  EXPECT_EQ(bar->m_surfaceSpeed, 9);
  Open(bar.get());
  EXPECT_EQ(bar->m_transparencySlider.GetPos(), 5);
  EXPECT_EQ(bar->GetSpeed(), 1) << "shadow front: the voxel speed";
  Click(bar->m_transparency, kCmdTransparencyAdvanced);
  Posted();
  EXPECT_EQ(bar->GetSpeed(), 5);
  // Dragging posts each step; the end of tracking only stores.
  Scroll(bar->m_transparencySlider, SB_THUMBTRACK, 6);
  Scroll(bar->m_transparencySlider, SB_THUMBTRACK, 7);
  Scroll(bar->m_transparencySlider, SB_ENDSCROLL, 8);
  // The steps to 6 and 7 posted once each. The end of tracking at 8 posted nothing, but 8 is the
  // value that is stored and returned.
  EXPECT_EQ(Posted(), (std::vector<int>{kTransparencySpeedSliderId, kTransparencySpeedSliderId}));
  EXPECT_EQ(GetProfileLong("3D", "SpeedTransparency", 0, 0, 99), 8);
  EXPECT_EQ(bar->GetSpeed(), 8);
}

TEST_F(Render3dBar, TheSliderIsNeverNarrowerThanItsLabels) {
  Open(bar.get());
  bar->CalcLayout(0, 1);
  // Both label widths are added because the labels share the line below the slider: widths of 30
  // and 20 would need a slider of at least 54.
  const int labels = (bar->m_preciseRect.right - bar->m_preciseRect.left) + (bar->m_fastRect.right - bar->m_fastRect.left);
  EXPECT_GE(bar->m_sliderRect.right - bar->m_sliderRect.left, labels + 4);
  EXPECT_LE(bar->m_preciseRect.right, bar->m_fastRect.left);
  EXPECT_EQ(bar->m_shadowRect.top, bar->m_shadowLabelRect.bottom + 2);
  EXPECT_EQ(bar->m_transparencyLabelRect.top, bar->m_shadowRect.bottom + 8);
  EXPECT_EQ(bar->m_seriesRect.top, bar->m_appearanceRect.bottom);
  // The bar ends 4 pixels below the "fast" label, the lowest item measured here.
  EXPECT_EQ(bar->CalcLayout(0, 1).cy, bar->m_fastRect.bottom + 4);
}

// Every button of the five toolbars shows its own picture, raised, sunken
// and disabled as the toolbar control composes it.
TEST_F(Render3dBar, EveryButtonShowsItsPictureInEachLook) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  Open(bar.get());
  const std::vector<CKqvToolbarControl*> toolbars = {&bar->m_surface, &bar->m_transparency, &bar->m_shadow,
                                                     &bar->m_appearance, &bar->m_series};
  ExpectPicturesOnEveryButton("Render 3D", toolbars, true);
  ExpectFacesComposeThePictures("Render 3D", toolbars);
}

}  // namespace
