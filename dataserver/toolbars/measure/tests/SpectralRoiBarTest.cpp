/*
 * Drives the spectral-region bar the way its window would, with button clicks, popup choices and
 * raw WM_COMMAND messages, and then checks where each action ends up. Results are read from four
 * places: the bar's own getters, the regions in the overlay, the command ids the host received,
 * and the profile. Diagram, image and mono choices live in the "SpectralRoi" section, while spot
 * size, line width and colour live in "RoiEditorFlags". Several tests open a second bar, because
 * it shows what a new bar takes from the profile.
 */
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dataserver/toolbars/measure/RoiTypeImage.h"
#include "dataserver/toolbars/measure/tests/RegionBarFixture.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/tools/RoiColors.h"

namespace {

namespace fs = std::filesystem;

using SpectralRoiBarTest = RegionBarTest<CSpectralRoiDialogBar>;

// Picks a popup item as the user does: the popup selects it and the button's command arrives.
void Choose(CSpectralRoiDialogBar& bar, int id, int index) {
  // A failed ASSERT returns from this helper alone, so the calling test runs on without the
  // command having been sent. SendMessage returns after the bar has handled the command, so
  // callers can check the result straight away.
  ASSERT_TRUE(bar.m_region.SelectPopupItemByIndex(id, index));
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

}  // namespace

TEST_F(SpectralRoiBarTest, AddingWithoutAnOverlayDoesNothing) {
  bar->SetOverlay(nullptr);
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(bar->AddRoiList());
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 0u) << "no message and no name asked: there is nothing to save";
}

// The diagram and image values are command ids kept as text. With no stored value, or with "-5"
// and "abc", the bar falls back to the all-in-one diagram and the coded image. Mono is not limited
// to "1": "7" turns the symbols on as well.
TEST_F(SpectralRoiBarTest, StoredChoicesAreRestoredWithDefaults) {
  struct Case {
    const char *diagram, *image, *mono;
    bool allInOne, perRoi, pseudo3d, single, coded, max, symbols;
  } cases[] = {
      {nullptr, nullptr, nullptr, true, false, false, false, true, false, false},
      {"2263", "2265", "1", false, true, false, true, false, false, true},
      {"2262", "2258", "7", false, false, true, false, false, true, true},
      {"-5", "abc", "0", true, false, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    // The keys have to be written before Open(), since the fresh bar is what must pick them up.
    WriteProfileStringValue("SpectralRoi", "Diagram", c.diagram);
    WriteProfileStringValue("SpectralRoi", "Image", c.image);
    WriteProfileStringValue("SpectralRoi", "Mono", c.mono);
    CSpectralRoiDialogBar* fresh = Open();
    ASSERT_NE(fresh, nullptr);
    const char* label = c.diagram ? c.diagram : "none";
    EXPECT_EQ(fresh->IsAllInOneDiagram(), c.allInOne) << label;
    EXPECT_EQ(fresh->IsDiagramPerRoi(), c.perRoi) << label;
    EXPECT_EQ(fresh->IsPseudo3dDiagram(), c.pseudo3d) << label;
    EXPECT_EQ(fresh->IsSingleImage(), c.single) << label;
    EXPECT_EQ(fresh->IsCodedImage(), c.coded) << label;
    EXPECT_EQ(fresh->IsMaxImage(), c.max) << label;
    EXPECT_EQ(fresh->UsesSymbols(), c.symbols) << label;
    host->ShowBar(fresh, FALSE);
  }
}

// Pseudo-3D takes effect but leaves the stored diagram alone, so after per-region and then
// pseudo-3D the key still holds the per-region id.
TEST_F(SpectralRoiBarTest, DiagramAndImageChoicesAreStoredButNeverThePseudo3dOne) {
  Click(bar->m_diagram, kCmdSpectralRoiPerRoi);
  EXPECT_EQ(GetProfileLong("SpectralRoi", "Diagram", 0, 0, 2147483647), kCmdSpectralRoiPerRoi);
  Click(bar->m_diagram, kCmdSpectralRoiPseudo3d);
  Click(bar->m_diagram, kCmdSpectralRoiMono);
  EXPECT_TRUE(bar->IsPseudo3dDiagram());
  EXPECT_EQ(GetProfileLong("SpectralRoi", "Diagram", 0, 0, 2147483647), kCmdSpectralRoiPerRoi);
  EXPECT_EQ(GetProfileLong("SpectralRoi", "Mono", 0, 0, 1), 1);
  Click(bar->m_image, kCmdSpectralRoiMax);
  EXPECT_EQ(GetProfileLong("SpectralRoi", "Image", 0, 0, 2147483647), kCmdSpectralRoiMax);

  Click(bar->m_table, kCmdRoiShowTable);
  EXPECT_TRUE(bar->m_table.IsButtonEnabled(kCmdRoiCopyTable));
  // Asking for the table with TRUE is not enough: while pseudo-3D is the diagram in force, the
  // show and save buttons end up disabled.
  bar->EnableShowTable(TRUE);
  EXPECT_FALSE(bar->m_table.IsButtonEnabled(kCmdRoiShowTable)) << "the pseudo-3D diagram has no table";
  EXPECT_FALSE(bar->m_table.IsButtonEnabled(kCmdRoiSaveTable));

  // Takes out the commands of the earlier clicks, so that the all-in-one id found below comes from
  // the fallback.
  host->TakeCommands();
  // Withdrawing pseudo-3D while it is active switches to all-in-one, not back to the per-region
  // diagram still held in the profile.
  bar->SetPseudo3dAvailable(FALSE);
  EXPECT_TRUE(bar->IsAllInOneDiagram());
  EXPECT_FALSE(bar->m_diagram.IsButtonEnabled(kCmdSpectralRoiPseudo3d));
  const std::vector<int> ids = CommandIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), kCmdSpectralRoiAllInOne), ids.end()) << "the view hears of the layout";
  // The same call that left the show button disabled under pseudo-3D enables it now, because the
  // diagram has changed.
  bar->EnableShowTable(TRUE);
  EXPECT_TRUE(bar->m_table.IsButtonEnabled(kCmdRoiShowTable));
  EXPECT_TRUE(bar->m_table.IsButtonEnabled(kCmdRoiCopyTable));
}

TEST_F(SpectralRoiBarTest, PopupChoicesSetTheRegionsAndTheSharedEditorKeys) {
  Draw(3);
  struct Spot {
    int index, size;
  } spots[] = {{0, 1}, {3, 10}, {5, 50}};
  // The last pass leaves index 5 chosen, which the bar opened at the end of the test must restore.
  for (const Spot& s : spots) {
    Choose(*bar, kCmdSpectralRoiSpotSize, s.index);
    EXPECT_EQ(bar->GetSpotSize(), s.size) << s.index;
    // The key holds the popup position plus one, not the size: size 10 sits at index 3 and is
    // stored as 4.
    EXPECT_EQ(GetProfileLong("RoiEditorFlags", "SpotSize", 0, 0, 9), s.index + 1) << s.index;
  }
  Choose(*bar, kCmdRoiLineWidth, 4);
  EXPECT_EQ(overlay->GetLineWidth(), 5);
  OverlayElementInfo element;
  ASSERT_TRUE(overlay->GetElement(0, element));
  EXPECT_EQ(element.lineWidth, 5) << "existing regions too";
  EXPECT_EQ(GetProfileLong("RoiEditorFlags", "LineWidth", 0, 0, 9), 5);

  // Item 0 is "Auto", so popup index n stands for kColors[n - 1]; index 5 gives kColors[4].
  Choose(*bar, kCmdRoiColor, 5);  // the fifth colour after "Auto"
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(overlay->GetElement(i, element));
    EXPECT_EQ(static_cast<COLORREF>(element.colour), CSpectralRoiDialogBar::kColors[4]) << i;
  }
  EXPECT_EQ(GetProfileLong("RoiEditorFlags", "Color", 0, -1, 0xFFFFFF), static_cast<long>(CSpectralRoiDialogBar::kColors[4]));
  // "Auto" gives each region a colour by its own index, so the one colour set on all three just
  // before is replaced by three separate lookups.
  Choose(*bar, kCmdRoiColor, 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(overlay->GetElement(i, element));
    EXPECT_EQ(static_cast<COLORREF>(element.colour), GetAutoRoiColor(i)) << i;
  }
  // "Auto" is stored as -1, which lies outside the colour range 0 to 0xFFFFFF and so cannot be
  // mistaken for black.
  EXPECT_EQ(GetProfileLong("RoiEditorFlags", "Color", 0, -1, 0xFFFFFF), -1);
  Click(bar->m_region, kCmdRoiCrossHair);
  EXPECT_TRUE(bar->IsCrossHairTool());
  EXPECT_FALSE(bar->IsNoToolDown());
  // Three regions hold the automatic colours 0 to 2, so the overlay's current colour is already
  // the one for index 3.
  EXPECT_EQ(static_cast<COLORREF>(overlay->GetColor()), GetAutoRoiColor(3)) << "the next region's colour";

  CSpectralRoiDialogBar* next = Open();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->m_region.GetPopupSelectedIndex(kCmdRoiLineWidth), 4) << "restored from the shared keys";
  EXPECT_EQ(next->m_region.GetPopupSelectedIndex(kCmdSpectralRoiSpotSize), 5);
  EXPECT_EQ(next->GetRoiColor(), kAutoRoiColor);
}

// A spot size chosen in the popup is the size of the cross hairs drawn
// next; the regions already measured keep theirs.
TEST_F(SpectralRoiBarTest, AChosenSpotSizeGoesToTheNextRegionsOnly) {
  Draw(2);
  // The sizes are noted before the choice, so the test does not depend on the size a new bar
  // starts with.
  const double before[] = {overlay->GetElementSpotSize(0), overlay->GetElementSpotSize(1)};
  Choose(*bar, kCmdSpectralRoiSpotSize, 4);
  EXPECT_EQ(bar->GetSpotSize(), 20);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(overlay->GetElementSpotSize(i), before[i]) << i;
  Draw(1);
  EXPECT_EQ(overlay->GetElementSpotSize(2), 20.0) << "the region drawn after the choice";
  // A second, different choice shows that region 2 keeps its 20 even when the current size has
  // moved on to 2.
  Choose(*bar, kCmdSpectralRoiSpotSize, 1);
  EXPECT_EQ(overlay->GetElementSpotSize(2), 20.0);
  Draw(1);
  EXPECT_EQ(overlay->GetElementSpotSize(3), 2.0);
}

// The table has five rows. With six regions it stands scrolled to the end, so region 1 drops out
// and rows 2 to 6 show; with one region the scroll bar is hidden.
TEST_F(SpectralRoiBarTest, TheTableShowsCrossHairsAndScrollsLikeTheOtherRegionBars) {
  const OverlayPoint hair[] = {{40, 40}, {44, 44}};
  Draw(6);
  EXPECT_EQ(RowNumbers(), (std::vector<std::string>{"2", "3", "4", "5", "6"}));
  EXPECT_TRUE(Shown(bar->m_scroll));
  // The type name is matched without regard to case, and "Line" yields 0.
  EXPECT_EQ(RoiTypeImageOf("cross HAIR"), kRoiImageCrossHair);
  EXPECT_EQ(RoiTypeImageOf("Line"), 0);
  overlay->RemoveAllElements();
  // The points go in as a rectangle, whatever the array's name. From (40,40) to (44,44) the first
  // column gives the centre, (40 + 44) / 2 = 42, and the fourth the extent, 44 - 40 = 4. Both axes
  // are alike, so the test does not tell x from y.
  overlay->AddElement(kOverlayRectangle, hair, 2);
  // The overlay was changed directly, so the bar is told by hand before its rows are read.
  bar->OnOverlayChanged();
  EXPECT_EQ(RowNumbers(), std::vector<std::string>{"1"});
  EXPECT_FALSE(Shown(bar->m_scroll));
  EXPECT_EQ(bar->CellText(0, 0), "42");
  EXPECT_EQ(bar->CellText(0, 3), "4");
  // A row without a region reads as one space, not as an empty string.
  EXPECT_EQ(bar->CellText(1, 0), " ");
}

TEST_F(SpectralRoiBarTest, TheScanListLoadsAndAnotherListIsRemovedAtOnce) {
  CVectorOverlay* three = Regions(3);
  Put("a.rls", FileBytes("three", Block(*three)));
  int size = 0;
  BYTE* scan = three->SaveToBuffer(size);
  // The overlay may be let go here because the file block and the scan buffer have both been made
  // from it already.
  three->DropUse();
  bar->SetScanRoiList(scan, static_cast<size_t>(size));
  ASSERT_EQ(Lines(), 2);
  Select(0);
  EXPECT_EQ(overlay->GetElementCount(), 3);
  EXPECT_FALSE(bar->m_listToolbar.IsButtonEnabled(kCmdRoiRemoveList));
  Select(1);
  EXPECT_TRUE(bar->m_listToolbar.IsButtonEnabled(kCmdRoiRemoveList));
  // Clears the calls recorded so far, so that an empty Boxes() speaks for the removal alone.
  yrel::platform::TakeUiCalls();
  Command(kCmdRoiRemoveList);
  EXPECT_TRUE(Boxes().empty()) << "no confirmation";
  EXPECT_FALSE(fs::exists(folder / "a.rls"));
  EXPECT_EQ(Lines(), 1);
  EXPECT_FALSE(bar->m_listToolbar.IsButtonEnabled(kCmdRoiRemoveList));
}

TEST_F(SpectralRoiBarTest, ButtonsTheBarLeavesAloneStillReachTheView) {
  EXPECT_TRUE(bar->IsNoToolDown());
  // The table is switched on first, as the copy and save buttons clicked below belong to it.
  Click(bar->m_table, kCmdRoiShowTable);
  struct Case {
    // A pointer to member lets one table name buttons on different toolbars; bar->* resolves it at
    // the click.
    CKqvToolbarControl CSpectralRoiDialogBar::*toolbar;
    int id;
  } cases[] = {{&CSpectralRoiDialogBar::m_region, kCmdRoiSelection},
               {&CSpectralRoiDialogBar::m_region, kCmdRoiDelete},
               {&CSpectralRoiDialogBar::m_region, kCmdSpectralRoiAce},
               {&CSpectralRoiDialogBar::m_table, kCmdRoiCopyTable},
               {&CSpectralRoiDialogBar::m_table, kCmdRoiSaveTable}};
  for (const Case& c : cases) {
    host->TakeCommands();
    Click(bar->*c.toolbar, c.id);
    const std::vector<int> ids = CommandIds();
    // The id must be among the commands received; others may arrive with it.
    EXPECT_NE(std::find(ids.begin(), ids.end(), c.id), ids.end()) << c.id;
  }
  // The selection button was clicked in the first case and is still down after the four other
  // clicks.
  EXPECT_FALSE(bar->IsNoToolDown()) << "the selection tool is down";
  Draw(2);
  host->TakeCommands();
  // SetCheck changes the box without sending a click notification, so the BN_CLICKED message is
  // sent by hand, after the new state is in place.
  bar->m_rowChecks[0].SetCheck(BST_UNCHECKED);
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(kRoiFirstRowCheck, BN_CLICKED),
                   reinterpret_cast<LPARAM>(bar->m_rowChecks[0].m_hWnd));
  EXPECT_FALSE(overlay->IsElementEnabled(0));
  const std::vector<int> ids = CommandIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), kCmdRoiShownChangedAfter), ids.end());
}

// Every button but the width, colour and spot popups' shows the module's
// picture in each look ("Chan" and "ROI" share one); the list buttons
// theirs while disabled too.
TEST_F(SpectralRoiBarTest, EveryButtonShowsItsPictureInEachLook) {
  // The pictures must be in place before Open(); the fixture's bar already exists at this point,
  // so a new one is examined.
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  auto* shown = Open();
  ASSERT_NE(shown, nullptr);
  const std::vector<CKqvToolbarControl*> toolbars = {&shown->m_listToolbar, &shown->m_region, &shown->m_image, &shown->m_diagram, &shown->m_table};
  ExpectPicturesOnEveryButton("Spectral regions", toolbars, false, {kCmdRoiLineWidth, kCmdRoiColor, kCmdSpectralRoiSpotSize});
  ExpectFacesComposeThePictures("Spectral regions", toolbars, {kCmdRoiLineWidth, kCmdRoiColor, kCmdSpectralRoiSpotSize});
  ExpectPicturesAlone("Spectral regions", {&shown->m_region},
                      {kCmdRoiSelection, kCmdRoiFreeShape, kCmdRoiCircle, kCmdRoiRectangle, kCmdRoiEllipse,
                       kCmdRoiPolyline, kCmdRoiCrossHair, kCmdRoiDelete, kCmdSpectralRoiAce});
}
