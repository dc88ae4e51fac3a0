#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/volume/TopoSeriesDialog.h"

namespace {

CRender3dPropertiesEx Look(COLORREF background, double shininess) {
  CRender3dPropertiesEx p;
  p.backgroundColor = background, p.materialShininess = shininess, p.lightDistance = 2.5, p.projectionAngle = 0.4;
  return p;
}

class TopoSeriesWindow : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "TopoSeriesWindowTest";
    WriteProfileLong("TopoSeries", "Mode", 0);
    MakeMainFrame();
  }
  void TearDown() override {
    if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
    dialog.reset();
    ReportingTest::TearDown();
  }
  void Open() {
    dialog = std::make_unique<CTopoSeriesDialog>();
    ASSERT_TRUE(dialog->Create(CWnd::FromHandle(frame)));
    Codes();
  }
  std::vector<int> Codes() {
    std::vector<int> codes;
    MSG msg{};
    while (PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) codes.push_back(LOWORD(msg.wParam));
    return codes;
  }
  const CRender3dPropertiesEx& Ends(int i) {
    return dialog->GetSetup().GetModeSettings(CTopoSeriesSetup::kStartAndEnd)->ElementAt(i);
  }
  std::unique_ptr<CTopoSeriesDialog> dialog;
};

TEST_F(TopoSeriesWindow, StartAndEndFollowTheViewUntilTheModeIsChosen) {
  Open();
  dialog->SetCurrentPosition(20, 30, 40, Look(1, 0.1));
  EXPECT_DOUBLE_EQ(Ends(0).tilt, 20);
  EXPECT_DOUBLE_EQ(Ends(1).rotation, 30) << "both ends follow";
  EXPECT_DOUBLE_EQ(dialog->GetModeSettings()->ElementAt(0).height, 40) << "the turn's position";
  dialog->SetMode(CTopoSeriesSetup::kStartAndEnd);
  EXPECT_FALSE(dialog->GetSetup().follow);
  EXPECT_EQ(GetProfileLong("TopoSeries", "Mode", -1, -1, 9), 2);
  dialog->ShowStartOrEnd(true);
  dialog->SetCurrentPosition(50, 60, 70, Look(2, 0.9));
  EXPECT_DOUBLE_EQ(Ends(1).tilt, 50);
  EXPECT_DOUBLE_EQ(Ends(0).tilt, 20) << "only the chosen end moves now";
  EXPECT_EQ(Ends(0).backgroundColor, 2u) << "both ends take the last render properties";
  EXPECT_DOUBLE_EQ(Ends(0).materialShininess, 0.9);
  EXPECT_DOUBLE_EQ(dialog->m_rotation, 60);
  EXPECT_DOUBLE_EQ(dialog->m_tilt, 50);
  dialog->ShowStartOrEnd(false);
  double tilt = 0, rotation = 0, height = 0;
  ASSERT_TRUE(dialog->GetCurrentPosition(&tilt, &rotation, &height, nullptr));
  EXPECT_DOUBLE_EQ(tilt, 20);
  EXPECT_DOUBLE_EQ(rotation, 30);
}

TEST_F(TopoSeriesWindow, AWindowOpenedInStartAndEndStopsFollowing) {
  WriteProfileLong("TopoSeries", "Mode", 2);
  Open();
  EXPECT_EQ(dialog->GetSetup().mode, CTopoSeriesSetup::kStartAndEnd);
  EXPECT_FALSE(dialog->GetSetup().follow);
}

TEST_F(TopoSeriesWindow, ThePositionListCopiesTheCurrentPosition) {
  Open();
  dialog->SetMode(CTopoSeriesSetup::kPositionList);
  dialog->SetCurrentPosition(10, 20, 30, Look(3, 0.3));
  dialog->AddPosition();
  dialog->SetCurrentPosition(40, -50, 60, Look(4, 0.4));
  dialog->m_selected = -1;
  dialog->InsertPosition();  // at the top
  EXPECT_EQ(dialog->PositionLines(),
            (std::vector<std::string>{"Rot -50°\tTilt 40°\tHeight 60.00", "Rot 20°\tTilt 10°\tHeight 30.00"}));
  dialog->DeletePosition();  // nothing selected: nothing happens
  EXPECT_EQ(dialog->GetModeSettings()->GetSize(), 2);
  dialog->SelectEntry(1);
  EXPECT_DOUBLE_EQ(dialog->m_rotation, 20);
  EXPECT_EQ(Codes(), (std::vector<int>{CTopoSeriesDialog::kCodeEntryLoaded, CTopoSeriesDialog::kCodePositionChanged}));
  // What the list's flags hand to the view.
  dialog->SetFlags(false, true, false);
  CRender3dPropertiesEx view = Look(9, 0.05);
  view.lightDistance = 7;
  ASSERT_TRUE(dialog->GetCurrentPosition(nullptr, nullptr, nullptr, &view));
  EXPECT_DOUBLE_EQ(view.materialShininess, 0.3) << "material taken";
  EXPECT_DOUBLE_EQ(view.lightDistance, 7) << "light not taken";
  EXPECT_EQ(view.backgroundColor, 3u) << "the background always";
  dialog->DeletePosition();
  EXPECT_EQ(dialog->GetModeSettings()->GetSize(), 1);
  dialog->ClearList();
  EXPECT_EQ(dialog->GetModeSettings()->GetSize(), 0);
}

TEST_F(TopoSeriesWindow, QuickButtonsAndModesLayTheWindowOut) {
  Open();
  dialog->OnQuickViews(12);
  dialog->OnPanorama();
  EXPECT_DOUBLE_EQ(dialog->m_fan.difference, 30);
  EXPECT_NEAR(GetProfileDouble("TopoSeries", "DifferenceAngle", 0, -360, 360), 30, 1e-9);
  EXPECT_TRUE(dialog->IsControlVisible(1702));
  EXPECT_FALSE(dialog->IsControlVisible(2513));
  dialog->SetMode(CTopoSeriesSetup::kPositionList);
  EXPECT_TRUE(dialog->IsControlVisible(2513));
  EXPECT_FALSE(dialog->IsControlVisible(1702));
  dialog->OnQuickViews(1);
  EXPECT_FALSE(dialog->IsControlEnabled(3)) << "Apply needs more than one view in list mode";
}

}  // namespace
