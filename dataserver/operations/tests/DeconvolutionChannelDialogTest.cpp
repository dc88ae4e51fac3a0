// The 2D deconvolution dialog of the deconvolution views.
#include "dataserver/operations/tests/OperationDialogSupport.h"

#include <cmath>

#include "dataserver/operations/DeconvolutionChannelDialog.h"

namespace {

using D = CDeconvolutionChannelDialog;

class DeconvolutionChannelDialogTest : public OperationDialogTest {
 protected:
  // The base fixture is set up first. The two channel records differ in every value, so a mix-up
  // of channels shows. Wavelengths are stored in metres: 5.43e-7 appears as 543 in the dialog.
  void SetUp() override {
    OperationDialogTest::SetUp();
    set.method = 0;
    set.maximumIterations = 20;
    set.numberNeighbours = 1;
    set.autoStopRatio = 0.001;
    const struct {
      const char* name;
      double pinhole, excitation, emission;
      int multiphoton;
    } records[] = {{"Ch1", 1.0, 4.88e-7, 5.2e-7, 0}, {"Ch2", 0.8, 5.43e-7, 6.1e-7, 1}};
    for (int i = 0; i < 2; ++i) {
      set.SetChannelName(i, records[i].name), set.SetPinhole(i, records[i].pinhole);
      set.SetExcitation(i, records[i].excitation), set.SetEmission(i, records[i].emission);
      set.SetMultiphoton(i, records[i].multiphoton);
    }
  }
  // Reads the control's own style bit. IsWindowVisible would also need the dialog itself to be
  // visible. A control that does not exist counts as not visible.
  static bool Visible(HWND w, int id) { return (::GetWindowLongPtrA(::GetDlgItem(w, id), GWL_STYLE) & WS_VISIBLE) != 0; }
  CDeconvolutionParameters set;
};

TEST_F(DeconvolutionChannelDialogTest, NearestNeighbourIsNeverOfferedAndTheMethodChoosesTheControls) {
  D dialog;
  std::vector<std::string> methods;
  struct Seen {
    bool iterations, autoStop, autoDetect, neighbours, hiddenCombos;
  };
  std::vector<Seen> seen;
  Respond([&](HWND w) {
    methods = Items(w, D::kMethodCombo);
    auto look = [&] {
      // The values follow the field order of Seen. The last one is true if either of the two combo
      // boxes shows.
      seen.push_back({Visible(w, D::kIterationsSlider), Visible(w, D::kAutoStopCheck), Visible(w, D::kAutoDetectCheck),
                      Visible(w, D::kNeighboursSlider),
                      Visible(w, D::kLikelihoodCombo) || Visible(w, D::kOptimizationCombo)});
    };
    look();            // a stored method 0 shows as "Inverse"
    Select(w, D::kMethodCombo, 1);  // "Iterative"
    look();
    return IDOK;
  });
  ASSERT_EQ(dialog.Run(&set, TRUE), 1);
  EXPECT_EQ(methods, (std::vector<std::string>{"Inverse", "Iterative"}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0].iterations);
  EXPECT_TRUE(seen[0].autoDetect);
  EXPECT_FALSE(seen[0].neighbours);
  EXPECT_TRUE(seen[1].iterations);
  EXPECT_TRUE(seen[1].autoStop);
  EXPECT_TRUE(seen[1].autoDetect);
  EXPECT_FALSE(seen[0].hiddenCombos || seen[1].hiddenCombos);
  // The entry index 1, "Iterative", is stored as method 1.
  EXPECT_EQ(set.method, 1);
}

TEST_F(DeconvolutionChannelDialogTest, TheChannelsValuesAreEditedAndOnlyOkHandsThemBack) {
  for (int button : {IDCANCEL, IDOK}) {
    // Each round works on a fresh copy, so the cancelled one leaves nothing behind for the OK
    // round.
    CDeconvolutionParameters edited = set;
    D dialog;
    bool restorationEnabled = false;
    Respond([&](HWND w) {
      Select(w, D::kChannelCombo, 1);
      EXPECT_TRUE(IsChecked(w, D::kNloCheck));
      EXPECT_EQ(Text(w, D::kExcitationEdit), "543");
      Type(w, D::kEmissionEdit, "650");
      // Auto detect is stored as gcv and takes over from the restoration slider, which is disabled
      // while it is on.
      SetChecked(w, D::kAutoDetectCheck, true);
      restorationEnabled = ::IsWindowEnabled(::GetDlgItem(w, D::kRestorationSlider));
      Shown();
      // The pinhole of 500 is refused with a message, and the stored 0.8 has to survive even when
      // OK follows.
      Type(w, D::kPinholeEdit, "500");
      EXPECT_FALSE(Shown().empty());
      return button;
    });
    EXPECT_EQ(dialog.Run(&edited, TRUE), button == IDOK ? 1 : 0);
    EXPECT_FALSE(restorationEnabled);
    EXPECT_DOUBLE_EQ(edited.GetAt(1).emission, button == IDOK ? 6.5e-7 : 6.1e-7) << button;
    EXPECT_EQ(edited.gcv, button == IDOK ? 1 : 0);
    EXPECT_DOUBLE_EQ(edited.GetAt(1).pinhole, 0.8);
  }
  // Without a channel record the dialog does not run.
  CDeconvolutionParameters empty;
  D dialog;
  // The prepared answer keeps the test from waiting on a dialog, should one open after all.
  Respond([](HWND) { return IDOK; });
  EXPECT_EQ(dialog.Run(&empty, TRUE), 0);
}

TEST_F(DeconvolutionChannelDialogTest, TheAutoStopSliderRunsLogarithmicallyFromAThousandthToOnePercent) {
  // The ratio is 10 to the power of -5 + 3 * position / kRatioPositions. A third of the way gives
  // 1e-4, two thirds 1e-3.
  EXPECT_DOUBLE_EQ(D::RatioAtPosition(0), 1e-5);
  EXPECT_NEAR(D::RatioAtPosition(D::kRatioPositions), 1e-2, 1e-12);
  EXPECT_NEAR(D::RatioAtPosition(D::kRatioPositions / 3.0), 1e-4, 1e-12);
  EXPECT_NEAR(D::PositionOfRatio(1e-3), 2 * D::kRatioPositions / 3.0, 1e-9);
  // Zero has no logarithm, so it is mapped to the start of the slider.
  EXPECT_EQ(D::PositionOfRatio(0), 0);
  set.method = 1;
  D dialog;
  Respond([&](HWND w) {
    HWND slider = ::GetDlgItem(w, D::kRatioSlider);
    EXPECT_EQ(::SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), D::kRatioPositions);
    // The slider holds whole positions, hence the tolerance of 1. The ratio 0.001 comes from
    // SetUp.
    EXPECT_NEAR(static_cast<double>(::SendMessageA(slider, TBM_GETPOS, 0, 0)), 2 * D::kRatioPositions / 3.0, 1);
    ::SendMessageA(slider, TBM_SETPOS, TRUE, D::kRatioPositions);
    ::SendMessageA(w, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, D::kRatioPositions), reinterpret_cast<LPARAM>(slider));
    // TBM_SETPOS does not notify the parent, so the scroll message above was sent by hand to make
    // the dialog take the position over before OK.
    return IDOK;
  });
  ASSERT_EQ(dialog.Run(&set, TRUE), 1);
  EXPECT_NEAR(set.autoStopRatio, 0.01, 1e-9);
}

}  // namespace
