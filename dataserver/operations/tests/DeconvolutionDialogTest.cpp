// The 3D deconvolution dialog over recordings built in the test.
#include "dataserver/operations/tests/OperationDialogSupport.h"

#include "dataserver/operations/DeconvolutionDialog.h"

namespace {

using D = CDeconvolutionDialog;

// Fixture that opens the dialog from an emptied profile section, so each test starts from the
// default settings, such as method 2.
class DeconvolutionDialogTest : public OperationDialogTest {
 protected:
  void SetUp() override {
    OperationDialogTest::SetUp();
    // A null entry deletes the whole section. Without this, the method 1 saved by a test that
    // closes the dialog would be the starting method of the next one.
    AfxGetApp()->WriteProfileString(CDeconvolutionParameters::kSection, nullptr, nullptr);
  }
  // Reads the control's own style bit instead of calling IsWindowVisible, which also needs every
  // parent to be visible. An id the dialog does not have reads as hidden.
  static bool Visible(HWND w, int id) { return (::GetWindowLongPtrA(::GetDlgItem(w, id), GWL_STYLE) & WS_VISIBLE) != 0; }
  D* Open(CRecordingDocument* source) { return OpenModeless<D>(source, nullptr, nullptr); }
};

// An image needs more than 2 samples and more than 2 lines or planes: "xz" with 1 line passes on
// its 3 planes, "small" with 2 of both does not, and "narrow" fails on its 2 samples despite 8
// lines and 8 planes.
TEST_F(DeconvolutionDialogTest, OnlyImagesWithMoreThanTwoSamplesAndMoreThanTwoLinesOrPlanesAreOffered) {
  struct Case {
    const char* title;
    int samples, lines, planes;
    bool offered;
  } cases[] = {
      {"plane", 3, 3, 1, true}, {"xz", 3, 1, 3, true},  {"small", 3, 2, 2, false},
      {"narrow", 2, 8, 8, false}, {"stack", 4, 2, 3, true},
  };
  std::vector<std::string> expected;
  CRecordingDocument* first = nullptr;
  for (const Case& c : cases) {
    // AddRecording takes the planes before the lines and samples, the reverse of the order in
    // Case.
    CRecordingDocument* recording = ops->AddRecording(c.title, 2, c.planes, 1, c.lines, c.samples, kImageType8Bit);
    if (!first) first = recording;
    if (c.offered) expected.push_back(c.title);
  }
  D* dialog = Open(first);
  EXPECT_EQ(Items(dialog->m_hWnd, kSource1Combo), expected);
  // "All" is offered, but the dialog starts on the first channel.
  EXPECT_EQ(Items(dialog->m_hWnd, kSource1ChannelCombo).back(), "All");
  EXPECT_EQ(dialog->Descriptor().Source1Channel, 0);
}

TEST_F(DeconvolutionDialogTest, TheSourceShapeChoosesTheMethodsAndTheMethodChoosesTheControls) {
  CRecordingDocument* xz = ops->AddRecording("xz", 1, 5, 1, 1, 8, kImageType8Bit);
  CRecordingDocument* stack = ops->AddRecording("stack", 1, 5, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(xz);
  const HWND w = dialog->m_hWnd;
  // A stored nearest neighbour shows and runs as "Inverse" on an x-z image.
  EXPECT_EQ(Items(w, D::kMethodCombo), (std::vector<std::string>{"Inverse", "Iterative"}));
  EXPECT_EQ(dialog->Parameters().method, 2);
  EXPECT_EQ(Selected(w, D::kMethodCombo), "Inverse");
  dialog->SetSource1(stack);
  Select(w, kSource1Combo, 1);
  EXPECT_EQ(Items(w, D::kMethodCombo), (std::vector<std::string>{"Nearest Neighbour", "Inverse", "Iterative"}));
  struct Case {
    // The combo position is not the method number: with three entries, item 1 is "Inverse" with
    // method 2 and item 2 is "Iterative" with method 1.
    int item, method;
    bool iterations, autoStop, neighbours, autoDetect;
  } cases[] = {{0, 0, false, false, true, false}, {2, 1, true, true, false, true}, {1, 2, false, false, false, true}};
  // The dialog stays open between cases, so each one also checks that the previous method's
  // controls are hidden again, such as the iterations slider when going from item 2 to item 1.
  for (const Case& c : cases) {
    Select(w, D::kMethodCombo, c.item);
    EXPECT_EQ(dialog->Parameters().method, c.method);
    EXPECT_EQ(Visible(w, D::kIterationsSlider), c.iterations) << c.method;
    EXPECT_EQ(Visible(w, D::kAutoStopCheck), c.autoStop) << c.method;
    EXPECT_EQ(Visible(w, D::kNeighboursSlider), c.neighbours) << c.method;
    EXPECT_EQ(Visible(w, D::kSharpnessSlider), c.neighbours) << c.method;
    EXPECT_EQ(Visible(w, D::kAutoDetectCheck), c.autoDetect) << c.method;
    EXPECT_FALSE(Visible(w, D::kLikelihoodCombo) || Visible(w, D::kOptimizationCombo)) << c.method;
  }
}

TEST_F(DeconvolutionDialogTest, ThePsfChannelAndASingleSourceChannelFollowEachOther) {
  CRecordingDocument* source = ops->AddRecording("A", 3, 4, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(source);
  const HWND w = dialog->m_hWnd;
  EXPECT_EQ(Items(w, D::kChannelCombo), (std::vector<std::string>{"Ch1", "Ch2", "Ch3"}));
  Select(w, kSource1ChannelCombo, 1);
  EXPECT_EQ(CDialogControlHelper::GetComboSel(w, D::kChannelCombo), 1);
  Select(w, D::kChannelCombo, 2);
  EXPECT_EQ(dialog->Descriptor().Source1Channel, 2);
  EXPECT_EQ(CDialogControlHelper::GetComboSel(w, kSource1ChannelCombo), 2);
  // With "All" the source stays on all channels.
  Select(w, kSource1ChannelCombo, 3);
  // After three channels, entry 3 is "All". The next step means nothing unless it was taken, so
  // the test stops here otherwise.
  ASSERT_EQ(dialog->Descriptor().Source1Channel, kAllChannels);
  Select(w, D::kChannelCombo, 0);
  EXPECT_EQ(dialog->Descriptor().Source1Channel, kAllChannels);
  // Each channel keeps its own PSF values.
  Select(w, D::kChannelCombo, 1);
  // The field is in nanometres and the parameters are in metres: 610 is stored as 6.1e-7.
  Type(w, D::kEmissionEdit, "610");
  SetChecked(w, D::kNloCheck, true);
  Select(w, D::kChannelCombo, 0);
  EXPECT_EQ(Text(w, D::kEmissionEdit), "633");
  EXPECT_FALSE(IsChecked(w, D::kNloCheck));
  EXPECT_DOUBLE_EQ(dialog->Parameters().GetAt(1).emission, 6.1e-7);
  EXPECT_EQ(dialog->Parameters().GetAt(1).multiphoton, 1);
}

TEST_F(DeconvolutionDialogTest, ApplyStartsTheDeconvolutionIntoANewImageOfTheSourcesDepth) {
  struct Case {
    int type, kind;
  } cases[] = {{kImageType8Bit, kDestinationNew8Bit}, {kImageType12Bit, kDestinationNew12Bit}};
  for (const Case& c : cases) {
    // New operations for each case, so the counts of launches and made recordings start at zero
    // again.
    ops = std::make_unique<FakeCalculationOperations>();
    CRecordingDocument* source = ops->AddRecording("A", 2, 4, 1, 8, 8, c.type);
    D* dialog = Open(source);
    const HWND w = dialog->m_hWnd;
    Select(w, D::kMethodCombo, 2);  // "Iterative"
    Type(w, D::kExcitationEdit, "488");
    Click(w, kApplyCommand);
    ASSERT_EQ(ops->launches.size(), 1u) << c.type;
    const FakeCalculationOperations::Launch& launch = ops->launches[0];
    EXPECT_EQ(launch.code, FakeCalculationOperations::kDeconvolution);
    EXPECT_EQ(launch.descriptor.DestinationKind, c.kind);
    EXPECT_EQ(launch.descriptor.Destination, 0u);
    EXPECT_EQ(launch.descriptor.Source1, source->GetHandleId());
    EXPECT_EQ(launch.values[0], 1);  // method
    // The values are 15 settings followed by 4 per channel, so two channels give 23. Channel 0
    // takes 15 to 18, and its excitation is the second of them.
    ASSERT_EQ(launch.values.size(), 15u + 2 * 4);
    EXPECT_DOUBLE_EQ(launch.values[16], 4.88e-7);  // channel 0's excitation
    EXPECT_EQ(ops->recordingsMade, 1);
  }
}

TEST_F(DeconvolutionDialogTest, ApplyWithoutSourceImageReportsTheInvalidSource) {
  CRecordingDocument* source = ops->AddRecording("A", 1, 4, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(source);
  // Drops the messages gathered so far, so the last check sees only what Apply reports.
  Shown();
  ops->CloseRecording(source);
  Click(dialog->m_hWnd, kApplyCommand);
  EXPECT_TRUE(ops->launches.empty());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid source operand!"});
}

TEST_F(DeconvolutionDialogTest, CloseSavesTheMethodSettingsToTheProfile) {
  CRecordingDocument* source = ops->AddRecording("A", 1, 4, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(source);
  Select(dialog->m_hWnd, D::kMethodCombo, 2);
  SetChecked(dialog->m_hWnd, D::kAutoStopCheck, true);
  Click(dialog->m_hWnd, kCloseButton);
  EXPECT_EQ(ops->DialogCount(), 0);
  CDeconvolutionParameters stored;
  stored.LoadFromProfile();
  // Method 1 is not the default 2, so this value can only have come from the save on close.
  EXPECT_EQ(stored.method, 1);
  EXPECT_EQ(stored.autoStop, 1);
}

}  // namespace
