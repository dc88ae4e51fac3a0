/*
 * Drives a pseudo 3D dialog bar inside a host frame and checks its channel list, controls, layout
 * and posted commands. SetUp gives the host a data link onto a small in-memory store before it
 * adds the bar, so channel names can be read through that link. The tests act by setter calls,
 * clicks and window messages, then look at the bar's members or at Posted(). Posted() empties the
 * host's command list, so a check covers what was posted since the list was last taken.
 */
#include <gtest/gtest.h>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/volume/Pseudo3dDialogBar.h"
#include "dataserver/toolbars/volume/tests/VolumeBarFixture.h"

namespace {

// Stands in for the image side of the link. The out word carries the address of a pointer to fill,
// and the result is 0 as long as no store is set.
struct Recording : IImageDataLink {
  CImageDataStore* store = nullptr;
  LinkResult GetMainImageStore(LinkWord out) override {
    *reinterpret_cast<CImageDataStore**>(out) = store;
    return store ? 1 : 0;
  }
  LinkResult GetChannelColorTable(LinkWord out) override {
    return store ? store->GetChannelColorTable(reinterpret_cast<CChannelColorTable**>(out)) : 0;
  }
};

class Pseudo3dBar : public VolumeBarTest {
 protected:
  void SetUp() override {
    VolumeBarTest::SetUp();
    recording.store = new CImageDataStore;
    std::vector<int> types(4, 1);
    ASSERT_TRUE(recording.store->Allocate(4, 1, 1, 4, 4, types.data(), kStorageMemory, 0));
    CChannelColorTable* table = nullptr;
    ASSERT_TRUE(recording.store->GetChannelColorTable(&table));
    // Channels count from 0, so this names the second line of the list; its unnamed neighbours
    // appear as "Ch1" and "Ch3".
    table->SetChannelName(1, "FITC");
    table->DropUse();
    app->SetRegistryKey("Yrel");
    host = BarHostFrame::Open(RECT{10, 10, 610, 860});
    ASSERT_NE(host, nullptr);
    host->m_imageData.m_linkA = &recording;
    ASSERT_TRUE(host->AddBar(&bar, true, false));
    ASSERT_TRUE(host->ShowBar(&bar, TRUE));
    // Drops whatever was posted while the bar was set up, so that a test starts with an empty
    // list.
    host->TakeCommands();
  }
  // The base closes the host window first, while the store behind its link still exists; the store
  // is released after that.
  void TearDown() override {
    VolumeBarTest::TearDown();
    if (recording.store) recording.store->Release();
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int i = 0; i < bar.m_channels.GetCount(); ++i) {
      CString text;
      bar.m_channels.GetLBText(i, text);
      lines.emplace_back(static_cast<const char*>(text));
    }
    return lines;
  }
  Recording recording;
  CPseudo3dDialogBar bar;
};

TEST_F(Pseudo3dBar, TheChannelListShowsTheNamesAndKeepsTheSelection) {
  EXPECT_EQ(bar.SetChannelCount(3), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Ch1", "FITC", "Ch3"}));
  EXPECT_EQ(bar.m_channels.GetCurSel(), 0);
  bar.m_selectedChannel = 5;
  // 5 lies past the three lines: the list is filled all the same, but no line is selected and the
  // result is 0.
  EXPECT_EQ(bar.SetChannelCount(3), 0) << "the selection lies beyond the list";
  EXPECT_EQ(bar.m_channels.GetCount(), 3);
  EXPECT_EQ(bar.m_channels.GetCurSel(), -1);
  bar.m_selectedChannel = 1;
  EXPECT_EQ(bar.SetChannelCount(3), 1);
  EXPECT_EQ(bar.m_channels.GetCurSel(), 1);
  // The user picks a line: the bar keeps it and posts 2555 once.
  host->TakeCommands();
  // SetCurSel sends no CBN_SELCHANGE to the parent, so the notification has to be sent by hand.
  bar.m_channels.SetCurSel(2);
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(kPseudo3dChannelComboId, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(bar.m_channels.m_hWnd));
  EXPECT_EQ(bar.GetChannelSelection(), 2);
  EXPECT_EQ(Posted(), std::vector<int>{kPseudo3dChannelComboId});
}

TEST_F(Pseudo3dBar, TheModeDecidesWhichControlsAreShown) {
  struct Case {
    int mode;
    bool palette, grid, profile, distance;
  };
  const Case cases[] = {{kCmdPseudo3dFilled, true, false, false, false},
                        {kCmdPseudo3dGrid, false, true, false, true},
                        {kCmdPseudo3dProfile, false, false, true, true}};
  for (const Case& c : cases) {
    Click(bar.m_mode, c.mode);
    EXPECT_EQ(Posted(), std::vector<int>{c.mode});
    EXPECT_EQ(bar.GetDisplayMode(), c.mode);
    // The layout is run again before the rectangles are read; a control that the mode hides gets
    // an empty one.
    bar.CalcLayout(0, 1);
    EXPECT_EQ(!IsRectEmpty(&bar.m_paletteRect), c.palette) << c.mode;
    EXPECT_EQ(!IsRectEmpty(&bar.m_paletteLabelRect), c.palette) << c.mode;
    EXPECT_EQ(!IsRectEmpty(&bar.m_gridLabelRect), c.grid) << c.mode;
    EXPECT_EQ(!IsRectEmpty(&bar.m_profileLabelRect), c.profile) << c.mode;
    EXPECT_EQ(!IsRectEmpty(&bar.m_sliderRect), c.distance) << c.mode;
    EXPECT_EQ(!IsRectEmpty(&bar.m_editRect), c.distance) << c.mode;
    EXPECT_EQ(bar.m_palette.IsWindowVisible() != FALSE, c.palette) << c.mode;
    EXPECT_EQ(bar.m_slider.IsWindowVisible() != FALSE, c.distance) << c.mode;
  }
  const CSize natural = bar.CalcLayout(0, 1);
  EXPECT_EQ(natural.cy, bar.m_panelRect.bottom + 4);
  // A height above the natural one is taken as given: asking for 30 more returns exactly 30 more.
  EXPECT_EQ(bar.CalcLayout(0, natural.cy + 30).cy, natural.cy + 30) << "the panel takes the height";
}

TEST_F(Pseudo3dBar, DistanceAndPaletteReachTheView) {
  bar.SetLineDistance(7);
  EXPECT_EQ(Text(bar.m_edit), "7");
  EXPECT_EQ(bar.m_slider.GetPos(), 7);
  bar.SetLineDistance(40);
  // 40 is cut to the upper limit of 20.
  EXPECT_EQ(bar.GetLineDistance(), 20);
  Drag(bar, bar.m_slider, 4);
  EXPECT_EQ(bar.GetLineDistance(), 4);
  // This covers everything since SetUp: the drag posted once, and the two SetLineDistance calls
  // posted nothing.
  EXPECT_EQ(Posted(), std::vector<int>{kPseudo3dDistanceEditId});
  EXPECT_EQ(bar.GetPalette(), kCmdPaletteMono);
  Click(bar.m_mode, kCmdPseudo3dFilled);  // the palette shows with the filled surface
  Posted();
  Click(bar.m_palette, kCmdPaletteSixStep);
  EXPECT_EQ(bar.GetPalette(), kCmdPaletteSixStep);
  bar.SetPalette(kCmdPaletteRainbow);
  EXPECT_EQ(bar.GetPalette(), kCmdPaletteRainbow);
  // The click is reported, while SetPalette changes the value without posting.
  EXPECT_EQ(Posted(), std::vector<int>{kCmdPaletteSixStep});
}

// The mode and palette buttons show their pictures, raised, sunken and
// disabled as the toolbar control composes them.
TEST_F(Pseudo3dBar, TheModeAndPaletteButtonsShowTheirPicturesInEachLook) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  // The fixture's own bar was added in SetUp, before the pictures were there, so a second bar is
  // built now.
  CPseudo3dDialogBar shown;
  ASSERT_TRUE(host->AddBar(&shown, true, false));
  ASSERT_TRUE(host->ShowBar(&bar, FALSE));
  ASSERT_TRUE(host->ShowBar(&shown, TRUE));
  Click(shown.m_mode, kCmdPseudo3dFilled);  // the palette shows with the filled surface
  Pump();
  const std::vector<CKqvToolbarControl*> toolbars = {&shown.m_mode, &shown.m_palette};
  ExpectPicturesOnEveryButton("Pseudo 3D", toolbars, true);
  ExpectFacesComposeThePictures("Pseudo 3D", toolbars);
  // The bar is a local and dies before TearDown closes the host, so its window must go first.
  shown.DestroyWindow();
}

}  // namespace
