// The spectral-region mode's buttons on its bars: copy and save of the table
// only while the table holds measured values, and the slice bar following
// the selector's slice toggle.
#include "dataserver/views/analysis/tests/SpectralRoiViewTest.h"

#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"

// Only the commands that need measured values go grey when no region is enabled. The show button
// stays usable in each case, or the user could not get out of the table again.
TEST_F(SpectralRoiViewTest, CopyAndSaveOfTheTableNeedMeasuredColumns) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  Choose(Bar()->m_table, kCmdRoiShowTable);
  ASSERT_TRUE(Bar()->IsShowTable());
  CVectorOverlay* overlay = view_->Overlay();
  ASSERT_EQ(overlay->GetElementCount(), kStackRegions);
  // The expected column count is one for the wavelengths plus one per enabled region: two regions
  // give 3, none gives 1. Copy and save need at least 2.
  const struct {
    const char* name;
    bool enabled[kStackRegions];
    int columns;
    bool copy;
  } cases[] = {
      {"both regions measured", {true, true}, 3, true},
      {"every region switched off: the wavelengths alone", {false, false}, 1, false},
      {"one region again", {false, true}, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < kStackRegions; ++i) overlay->SetElementEnabled(i, c.enabled[i]);
    // The overlay is changed directly above, so the view is told by command before the table is
    // read.
    Command(CSpectralRoiView::kCmdElementsChanged);
    ASSERT_NE(view_->GetTablePane()->GetPainter(), nullptr);
    EXPECT_EQ(view_->GetTablePane()->GetPainter()->GetColumnCount(), c.columns);
    EXPECT_TRUE(Bar()->m_table.IsButtonEnabled(kCmdRoiShowTable));
    EXPECT_EQ(Bar()->m_table.IsButtonEnabled(kCmdRoiCopyTable) != FALSE, c.copy);
    EXPECT_EQ(Bar()->m_table.IsButtonEnabled(kCmdRoiSaveTable) != FALSE, c.copy);
  }
}

TEST_F(SpectralRoiViewTest, TheSliceBarFollowsTheSliceToggle) {
  ASSERT_NO_FATAL_FAILURE(Open(6));
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  CDialogBarSelectDialogBar& select = *bars->Select();
  select.EnableSlice(TRUE);
  const struct {
    const char* name;
    bool down, enabled, shownBefore, shown;
  } cases[] = {
      {"down, the bar hidden", true, true, false, true},
      {"up, the bar shown", false, true, true, false},
      {"down but disabled", true, false, true, false},
  };
  // Each case starts the bar in the opposite state to the one expected, so a sync that did nothing
  // would fail. The toggle is set while the selector is enabled and only then takes the case's
  // enabled state, which gives "down but disabled" a toggle that is really down.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    select.EnableSlice(TRUE);
    select.SetSliceDown(c.down);
    select.EnableSlice(c.enabled);
    bars->ShowControlBar(kBarSlice, c.shownBefore);
    view_->SyncSliceBarVisibility();
    EXPECT_EQ(bars->IsBarShown(kBarSlice) != FALSE, c.shown);
  }
}
