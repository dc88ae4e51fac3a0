// The calibration picks of the ion concentration dialog: a click into a
// recording's window measures, captures or takes its regions.
#include "dataserver/operations/tests/OperationDialogSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dataserver/dialogs/TopmostDocument.h"
#include "dataserver/operations/CalibrationOptionsDialog.h"
#include "dataserver/operations/IonConcentrationDialog.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "platform/afx/FrameWnd.h"

namespace {

using D = CIonConcentrationDialog;
using O = CCalibrationOptionsDialog;
using P = CIonConcentrationParameters;

// A pick is a press on a dialog button and a mouse release over another recording's window. Open
// places the two windows so that the release point lies over the recording, and Pick depends on
// that placement.
class IonCalibrationPickTest : public OperationDialogTest {
 protected:
  void SetUp() override {
    OperationDialogTest::SetUp();
    // A null entry name deletes the whole section, so values stored by an earlier test cannot
    // become this dialog's starting values. The base class must run first, since it sets the
    // registry key and the profile name the section belongs to.
    AfxGetApp()->WriteProfileString(P::kSection, nullptr, nullptr);
  }
  // Opens the dialog over source, shows the clicked recording in a window.
  D* Open(CRecordingDocument* source, CRecordingDocument* clicked) {
    // Pick releases at screen point (500, 400), which has to stay inside this rectangle.
    frame = ops->ShowInWindow(clicked, RECT{400, 300, 600, 450});
    // The dialog then moves to the screen's corner and the recording's window comes to the top, so
    // that the dialog does not cover the release point.
    D* dialog = OpenModeless<D>(source, nullptr, nullptr);
    ::SetWindowPos(dialog->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::BringWindowToTop(frame->m_hWnd);
    return dialog;
  }
  // Presses the pick button and releases over the clicked window; the
  // options dialog takes the channels given (-1 keeps its choice).
  void Pick(D* dialog, int button, int channel = -1, int numerator = -1, int denominator = -1) {
    // The answer has to be in place before the first message, because a sent message is handled
    // before the call returns. The capture copies the arguments, so the responder may outlive this
    // call.
    Respond([=](HWND w) {
      if (channel >= 0) Select(w, O::kChannelCombo, channel);
      if (numerator >= 0) Select(w, O::kNumeratorCombo, numerator);
      if (denominator >= 0) Select(w, O::kDenominatorCombo, denominator);
      return IDOK;
    });
    Click(dialog->m_hWnd, button);
    // The release is sent to the dialog although the point lies over another window, as a captured
    // mouse would deliver it. Mouse messages carry client coordinates of the receiving window,
    // hence the conversion.
    POINT screen{500, 400};
    ::ScreenToClient(dialog->m_hWnd, &screen);
    ::SendMessageA(dialog->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(screen.x, screen.y));
  }
  // Null until Open has run.
  CFrameWnd* frame = nullptr;
};

TEST_F(IonCalibrationPickTest, InVitroPicksMeasureTheMeanIntoTheConstantsAndTheTable) {
  // Samples hold x + y + c: over 4 x 4 the mean of channel c is 3 + c.
  CRecordingDocument* source = ops->AddRecording("A", 2, 1, 1, 4, 4, kImageType8Bit);
  CRecordingDocument* clicked = ops->AddRecording("B", 2, 1, 1, 4, 4, kImageType8Bit);
  D* dialog = Open(source, clicked);
  const HWND w = dialog->m_hWnd;
  // Columns and rows 0 to 3 each average 1.5, which gives 3 for channel 0 and 4 for channel 1.
  // Different channels for the two buttons show that each pick uses its own choice.
  Pick(dialog, D::kClickMinButton, 0);
  EXPECT_DOUBLE_EQ(dialog->Parameters().Get(P::kSingleFmin), 3);
  Pick(dialog, D::kClickMaxButton, 1);
  EXPECT_DOUBLE_EQ(dialog->Parameters().Get(P::kSingleFmax), 4);
  // The pick mode is back at 0 after the release, so a further click into a window is not taken as
  // another pick.
  EXPECT_EQ(dialog->GetPickMode(), 0);
  // A ratiometric titration row takes numerator over denominator.
  Click(w, D::kRatioDyeRadio);
  Click(w, D::kTitrationRadio);
  // Channel 1 over channel 0 is 4 / 3. The second row is used, so a value written to the first row
  // by mistake would be noticed.
  Pick(dialog, D::kRowClick + 1, -1, 1, 0);
  EXPECT_NEAR(dialog->Parameters().Table(TRUE)[1].value, 4.0 / 3.0, 1e-12);
  // The edit shows two decimals, while the table keeps the full quotient checked above.
  EXPECT_EQ(Text(w, D::kRowValue + 1), "1.33");
  // The ratio constants: F2 at the minimum and Rmin from the first button.
  Click(w, D::kEquationRadio);
  // The same button that filled one constant for the single dye now fills two: the denominator's
  // mean, 3, and the quotient, 4 / 3.
  Pick(dialog, D::kClickMinButton, -1, 1, 0);
  EXPECT_DOUBLE_EQ(dialog->Parameters().Get(P::kRatioFmin2), 3);
  EXPECT_NEAR(dialog->Parameters().Get(P::kRatioRmin), 4.0 / 3.0, 1e-12);
}

TEST_F(IonCalibrationPickTest, AZeroDenominatorIsReportedAndStoresNoRatio) {
  // One pixel: channel 0 holds 0, channel 1 holds 1.
  CRecordingDocument* source = ops->AddRecording("A", 2, 1, 1, 4, 4, kImageType8Bit);
  // The clicked image has one pixel and the source sixteen. Measuring the source by mistake would
  // give a denominator of 3 and no message.
  CRecordingDocument* clicked = ops->AddRecording("B", 2, 1, 1, 1, 1, kImageType8Bit);
  D* dialog = Open(source, clicked);
  const HWND w = dialog->m_hWnd;
  Click(w, D::kRatioDyeRadio);
  Click(w, D::kTitrationRadio);
  // The row's value is read first, so the test holds whatever the table starts with.
  const double before = dialog->Parameters().Table(TRUE)[0].value;
  // Discards the boxes recorded so far; the check at the end then sees the text of this pick
  // alone.
  Shown();
  Pick(dialog, D::kRowClick, -1, 1, 0);
  EXPECT_DOUBLE_EQ(dialog->Parameters().Table(TRUE)[0].value, before) << "no 1e6";
  EXPECT_EQ(Shown(), std::vector<std::string>{"The mean intensity of the denominator channel is 0.\nNo ratio was stored."});
}

TEST_F(IonCalibrationPickTest, InSituPicksCaptureImagesThatShowInTheirOwnWindow) {
  CRecordingDocument* source = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  // Rows and samples differ, 3 against 5, so that an exchange of the two would show.
  CRecordingDocument* clicked = ops->AddRecording("B", 1, 1, 1, 3, 5, kImageType12Bit);
  D* dialog = Open(source, clicked);
  const HWND w = dialog->m_hWnd;
  Click(w, D::kInSituRadio);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(w, D::kShowMaxButton))) << "nothing stored yet";
  Pick(dialog, D::kClickMaxButton, 0);
  // Index 1 is the image of the maximum button. The reference points into the dialog's parameters
  // and must not be used once the dialog is gone.
  const IonCalibrationImage& image = dialog->Parameters().m_limitImages[P::kSingle][1];
  ASSERT_EQ(image.rows, 3);
  ASSERT_EQ(image.samples, 5);
  EXPECT_TRUE(image.is12Bit);
  // Values lie row by row: row 2, sample 4 is index 2 * 5 + 4 = 14, the last of 15, and holds 4 +
  // 2 = 6.
  EXPECT_EQ(image.values[2 * 5 + 4], 6) << "x + y at (4, 2)";
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(w, D::kShowMaxButton)));
  // Base for the counts below: one more for the calibration image, two more with C, and one more
  // again after the dialog has closed.
  const int recordings = ops->RecordingCount();
  Click(w, D::kShowMaxButton);
  CRecordingDocument* shown = dialog->GetCalibrationImageRecording();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(ops->RecordingCount(), recordings + 1);
  EXPECT_STREQ(shown->GetTitle(), "Calibration Image Maximum Concentration");
  EXPECT_EQ(Sample(shown, 0, 0, 0), 0);
  EXPECT_EQ(LargestType(shown), kImageType12Bit);
  // A second show reuses the window and brings it in front of the window
  // put over it; the dialog's end closes it.
  CFrameWnd* over = ops->ShowInWindow(ops->AddRecording("C", 1, 1, 1, 2, 2, kImageType8Bit), RECT{10, 10, 300, 300});
  ASSERT_NE(over, nullptr);
  ::BringWindowToTop(over->m_hWnd);
  Click(w, D::kShowMaxButton);
  EXPECT_EQ(ops->RecordingCount(), recordings + 2);
  EXPECT_EQ(dialog->GetCalibrationImageRecording(), shown);
  // Counts the sibling windows in front of the given one, so 0 means topmost and a smaller number
  // is further in front.
  auto place = [](HWND window) {
    int n = 0;
    for (HWND h = ::GetWindow(window, GW_HWNDFIRST); h && h != window; h = ::GetWindow(h, GW_HWNDNEXT)) ++n;
    return n;
  };
  CFrameWnd* calibration = FirstFrameOf(shown);
  ASSERT_NE(calibration, nullptr);
  EXPECT_LT(place(calibration->m_hWnd), place(over->m_hWnd)) << "the calibration image is in front";
  // From here on the dialog and the recording it showed must not be touched; the last check asks
  // the double only.
  dialog->DestroyWindow();
  EXPECT_EQ(ops->RecordingCount(), recordings + 1) << "the calibration image is closed, C stays";
}

TEST_F(IonCalibrationPickTest, TheRegionsLabelCountsTheEnabledRegionsPlusOne) {
  CRecordingDocument* source = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  D* dialog = OpenModeless<D>(source, nullptr, nullptr);
  struct Case {
    int regions;
    const char* label;
  } cases[] = {{0, "1 Region"}, {3, "4 Regions"}};
  for (const Case& c : cases) {
    CVectorOverlay* overlay = new CVectorOverlay;
    for (int i = 0; i < c.regions; ++i) {
      // Two opposite corners make a rectangle. Each one is shifted by a unit, so that no two are
      // identical.
      const OverlayPoint knots[2] = {{double(i), 0}, {double(i) + 2, 2}};
      overlay->AddElement(kOverlayRectangle, knots, 2);
    }
    int size = 0;
    // The buffer comes from the C heap and belongs to the caller, which must release it with free.
    // Without bytes the stored overlay is cleared, and free accepts the null pointer.
    BYTE* bytes = overlay->SaveToBuffer(size);
    if (bytes && size > 0) dialog->Parameters().m_overlay.assign(bytes, bytes + size);
    else dialog->Parameters().m_overlay.clear();
    std::free(bytes);
    // The overlay is given up through DropUse and not deleted; the saved bytes no longer depend on
    // it.
    overlay->DropUse();
    // The overlay was written straight into the parameters, so the dialog has to be told to count
    // again.
    dialog->UpdateRegionsLabel();
    EXPECT_EQ(Text(dialog->m_hWnd, D::kRegionsLabel), c.label);
  }
}

// A calibration file brings its regions back, and the label counts them.
TEST_F(IonCalibrationPickTest, ALoadedCalibrationShowsTheRegionsItBrings) {
  // The process id keeps test runs that go on at the same time from sharing one file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("ion_regions_" + std::to_string(::getpid()) + ".cal")).string();
  CRecordingDocument* source = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  D* dialog = OpenModeless<D>(source, nullptr, nullptr);
  CVectorOverlay* overlay = new CVectorOverlay;
  for (int i = 0; i < 3; ++i) {
    const OverlayPoint knots[2] = {{double(i), 0}, {double(i) + 2, 2}};
    overlay->AddElement(kOverlayRectangle, knots, 2);
  }
  int size = 0;
  BYTE* bytes = overlay->SaveToBuffer(size);
  ASSERT_TRUE(bytes && size > 0);
  dialog->Parameters().m_overlay.assign(bytes, bytes + size);
  std::free(bytes);
  overlay->DropUse();
  // Save and load get the same path, so the load reads what the save wrote.
  yrel::platform::SetUiResponder([path](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind == yrel::platform::UiKind::OpenFile || call.kind == yrel::platform::UiKind::SaveFile)
      answer.text = path;
    return answer;
  });
  Click(dialog->m_hWnd, D::kSaveButton);
  ASSERT_TRUE(std::filesystem::exists(path));
  // With the regions removed and the label checked at "1 Region", the later "4 Regions" can only
  // come from the file.
  dialog->Parameters().m_overlay.clear();
  dialog->UpdateRegionsLabel();
  ASSERT_EQ(Text(dialog->m_hWnd, D::kRegionsLabel), "1 Region");
  Click(dialog->m_hWnd, D::kLoadButton);
  EXPECT_EQ(Text(dialog->m_hWnd, D::kRegionsLabel), "4 Regions");
  yrel::platform::ClearUiScript();
  std::filesystem::remove(path);
}

}  // namespace
