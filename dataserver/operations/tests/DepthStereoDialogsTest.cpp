// The depth coding and stereo image dialogs on the transparency base.
#include "dataserver/operations/tests/OperationDialogSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/operations/DepthCodingDialog.h"
#include "dataserver/operations/StereoImageDialog.h"

namespace {

// Fixture with both dialogs' profile sections emptied and one stack of 2 channels and 4 planes to
// open them on.
class DepthStereoDialogsTest : public OperationDialogTest {
 protected:
  void SetUp() override {
    OperationDialogTest::SetUp();
    for (const char* section : {"DepthCoding", "StereoImage"}) AfxGetApp()->WriteProfileString(section, nullptr, nullptr);
    stack = ops->AddRecording("Stack", 2, 4, 1, 4, 4, kImageType8Bit);
  }
  // TCM_SETCURSEL moves the tab without sending TCN_SELCHANGE, so the page change is made by
  // calling the dialog directly. Page 0 is the dialog's own page, page 1 the transparency page.
  static void ShowPage(CTransparencyDialog* dialog, int page) {
    ::SendDlgItemMessageA(dialog->m_hWnd, CTransparencyDialog::kTab, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    dialog->ShowTabPage(CTransparencyDialog::kTab);
  }
  CRecordingDocument* stack = nullptr;
};

TEST_F(DepthStereoDialogsTest, DepthCodingOffersStacksAndNeverShowsTheTransparencyBrightness) {
  // One plane is no stack, so this title must be absent from the source list.
  ops->AddRecording("Plane", 1, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<CDepthCodingDialog>(stack, nullptr, nullptr);
  HWND w = dialog->m_hWnd;
  EXPECT_EQ(Items(w, kSource1Combo), std::vector<std::string>{"Stack"});
  ShowPage(dialog, 1);
  SetChecked(w, CTransparencyDialog::kKeepMaximumRadio, true);
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, CTransparencyDialog::kThresholdEdit)));
  // The threshold edit is visible at this moment, so the page is up and the brightness is hidden
  // on its own account.
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, CTransparencyDialog::kBrightnessEdit)));
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, CTransparencyDialog::kBrightnessLabel)));
  ShowPage(dialog, 0);
  // The field is in percent and the parameter is a factor: 100 stands for 1 and 1000 for 10.
  EXPECT_EQ(Text(w, CDepthCodingDialog::kContrastField), "100");
  Type(w, CDepthCodingDialog::kContrastField, "1000");
  EXPECT_DOUBLE_EQ(dialog->Parameters().m_contrast, 10);
  Shown();
  // 1002 is over the limit: a message appears and the last accepted value stays.
  Type(w, CDepthCodingDialog::kContrastField, "1002");
  EXPECT_FALSE(Shown().empty());
  EXPECT_DOUBLE_EQ(dialog->Parameters().m_contrast, 10);
}

TEST_F(DepthStereoDialogsTest, DepthCodingApplyNeedsAStackWithPixels) {
  auto* dialog = OpenModeless<CDepthCodingDialog>(stack, nullptr, nullptr);
  HWND w = dialog->m_hWnd;
  SetChecked(w, CDepthCodingDialog::kRearView, true);
  SetChecked(w, CDepthCodingDialog::kGreyLevel, true);
  Select(w, kSource1ChannelCombo, 1);
  Click(w, kApplyCommand);
  ASSERT_FALSE(ops->launches.empty());
  const auto run = ops->launches.front();
  EXPECT_EQ(run.code, FakeCalculationOperations::kDepthCoding);
  EXPECT_EQ(run.values[0], 1);  // rear view
  EXPECT_EQ(run.values[5], 1);  // channel
  EXPECT_EQ(run.values[7], 1);  // grey level
  // The stack closed: no pixel data, nothing calculated.
  ops->CloseRecording(stack);
  // The first run is still in the list, so the check is for no growth and not for an empty list.
  const size_t before = ops->launches.size();
  Shown();
  Click(w, kApplyCommand);
  EXPECT_EQ(ops->launches.size(), before);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Source operand has no Pixel data."});
}

TEST_F(DepthStereoDialogsTest, DepthCodingKeepsItsTwoBrightnessesApartAndNoGreyLevel) {
  {
    CDepthCodingParameters p;
    p.m_brightness = 0.25;
    p.m_transparency.m_brightness = 3;
    p.m_greyLevel = 1;
    // The grey level is set here but reads back as 0. The two brightnesses return as 0.25 and 3,
    // so they are stored separately.
    ASSERT_TRUE(p.SaveToProfile());
  }
  CDepthCodingParameters read;
  EXPECT_DOUBLE_EQ(read.m_brightness, 0.25);
  EXPECT_DOUBLE_EQ(read.m_transparency.m_brightness, 3);
  EXPECT_EQ(read.m_greyLevel, 0);
  // A profile with only the shared key: both read from it, each in its range.
  AfxGetApp()->WriteProfileString("DepthCoding", nullptr, nullptr);
  WriteProfileStringValue("DepthCoding", "Brightness", "0.8");
  CDepthCodingParameters old;
  EXPECT_DOUBLE_EQ(old.m_brightness, 0.8);
  EXPECT_DOUBLE_EQ(old.m_transparency.m_brightness, 0.8);
  // The same text gives 1 for the coding brightness, whose range ends there, and 4 for the
  // transparency one, whose range goes further.
  WriteProfileStringValue("DepthCoding", "Brightness", "4");
  CDepthCodingParameters clamped;
  EXPECT_DOUBLE_EQ(clamped.m_brightness, 1);
  EXPECT_DOUBLE_EQ(clamped.m_transparency.m_brightness, 4);
}

TEST_F(DepthStereoDialogsTest, StereoModesShowOrHideTheChannelBoxAndPreviewOnePair) {
  auto* dialog = OpenModeless<CStereoImageDialog>(stack, nullptr, nullptr);
  HWND w = dialog->m_hWnd;
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, kSource1ChannelCombo)));
  // The split mode takes the channel choice away together with its label; red-green brings it
  // back.
  SetChecked(w, CStereoImageDialog::kSplit, true);
  EXPECT_EQ(dialog->Parameters().m_split, 1);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, kSource1ChannelCombo)));
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, CStereoImageDialog::kChannelLabel)));
  SetChecked(w, CStereoImageDialog::kRedGreen, true);
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, kSource1ChannelCombo)));
  Click(w, CTransparencyDialog::kNumberButtons[1]);  // 4 pairs
  EXPECT_EQ(dialog->GetPreviewPlaneCount(), 4);
  SetChecked(w, kPreviewCheck, true);
  // The preview's planes are the pairs and count from 1, so 2 is the second of the 4.
  Type(w, kPreviewPlaneEdit, "2");
  ASSERT_FALSE(ops->launches.empty());
  const auto preview = ops->launches.back();
  EXPECT_EQ(preview.code, FakeCalculationOperations::kStereoImage);
  EXPECT_DOUBLE_EQ(preview.values[1], 10);  // (2 - 1) x 10 + 0
  EXPECT_EQ(preview.values[4], 1);
  Click(w, kCloseButton);
  // Constructing the parameters reads what Close has saved; split is 0 again because red-green was
  // chosen after it.
  CStereoImageParameters read;
  EXPECT_EQ(read.m_numberAngles, 4);
  EXPECT_EQ(read.m_split, 0);
}

// The three angle fields of the stereo page carry a degree sign right of
// their spin buttons, shown with the page only.
TEST_F(DepthStereoDialogsTest, TheStereoAnglesShowTheirDegreeSigns) {
  auto* dialog = OpenModeless<CStereoImageDialog>(stack, nullptr, nullptr);
  HWND w = dialog->m_hWnd;
  // The two bytes are the degree sign in UTF-8.
  const std::vector<HWND> signs = ChildrenShowing(w, "\xC2\xB0");
  ASSERT_EQ(signs.size(), 3u);
  for (int spin : {CStereoImageDialog::kBasicSpin, CStereoImageDialog::kRightLeftSpin, CStereoImageDialog::kDifferenceSpin})
    EXPECT_TRUE(LabelBeside(w, spin, signs)) << "a degree sign right of spin " << spin;
  ShowPage(dialog, 1);
  for (HWND sign : signs) EXPECT_FALSE(::IsWindowVisible(sign)) << "the transparency page shows none";
}

TEST_F(DepthStereoDialogsTest, TheStereoFanShowsARedAndAGreenLinePerPair) {
  auto* dialog = OpenModeless<CStereoImageDialog>(stack, nullptr, nullptr);
  CStereoImageParameters& p = dialog->Parameters();
  p.m_numberAngles = 4;
  // Four pairs 90 degrees apart fill the circle. The lines of a pair lie half of the 20 degrees to
  // either side of its direction, so pair 1 has them at 100 and 80.
  p.m_differenceAngle = 90;
  p.m_basicAngle = 0;
  p.m_rightLeftAngle = 20;
  DibCanvas canvas(81, 81);
  dialog->DrawAngles(canvas.Dc(), RECT{0, 0, 81, 81});
  canvas.FreeDc();
  // Point on a circle about the centre pixel 40, 40. Angle 0 points straight down and 90 to the
  // right, as sine goes to x and cosine to y, which grows downwards: 10 degrees at radius 30 is
  // pixel 45, 70.
  auto at = [&](double degrees, double radius) {
    const double t = degrees * 3.14159265358979323846 / 180;
    return canvas.At(40 + static_cast<int>(std::lround(radius * std::sin(t))),
                     40 + static_cast<int>(std::lround(radius * std::cos(t))));
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(at(i * 90 + 10, 30), CStereoImageDialog::kRightColour) << i;
    EXPECT_EQ(at(i * 90 - 10, 30), CStereoImageDialog::kLeftColour) << i;
    // 45 degrees is midway between two pairs, 35 away from the nearest line, so nothing of the fan
    // should be there.
    EXPECT_NE(at(i * 90 + 45, 30), CStereoImageDialog::kRightColour) << i;
  }
}

}  // namespace
