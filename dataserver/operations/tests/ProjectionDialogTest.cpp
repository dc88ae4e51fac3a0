// The projection dialog and its transparency page: presets, the angle fan
// and the opacity curve dragged with the mouse, their pixels, the preview
// of one angle and the settings.
#include "dataserver/operations/tests/OperationDialogSupport.h"

#include <cmath>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/operations/ProjectionDialog.h"

namespace {

// Drives a modeless projection dialog with window messages and checks the parameter object it
// hands out by reference, so a check sees a drag or click as soon as the message returns. The
// fixture clears the stored projection settings and adds a one-channel, five-plane recording
// before a test opens the dialog. Mouse tests turn angles into dialog points from the angle
// control's rectangle, and the drawing test paints straight into bitmaps. Calculations are not
// inspected by their images: the preview test reads the launches recorded in ops, with their code,
// values and descriptor.
constexpr double kPi = 3.14159265358979323846;

class ProjectionDialogTest : public OperationDialogTest {
 protected:
  void SetUp() override {
    OperationDialogTest::SetUp();
    // A null key removes the whole section. The parameter object reads this section when it is
    // constructed, so values left by another test would replace the defaults (8 angles, 10 degrees
    // apart, starting at 0) that the tests count on.
    AfxGetApp()->WriteProfileString("Projection", nullptr, nullptr);
    stack = ops->AddRecording("Stack", 1, 5, 1, 4, 4, kImageType8Bit);
  }
  CProjectionDialog* Open() { return OpenModeless<CProjectionDialog>(stack, nullptr, nullptr); }
  static RECT Rect(CProjectionDialog* dialog, int id) {
    RECT r{};
    dialog->GetControlRect(id, &r);
    return r;
  }
  // The dialog point at an angle (degrees) and radius from the angle control's centre.
  static POINT AtAngle(CProjectionDialog* dialog, double degrees, double radius) {
    // Zero degrees points down and 90 degrees points right: x takes the sine, y the cosine, and y
    // grows downwards. With the centre at (100, 100) and radius 40, 0 gives (100, 140) and 90
    // gives (140, 100). Rounding to whole pixels shifts the real angle a little, which is why the
    // drag checks allow a tolerance.
    const RECT r = Rect(dialog, CProjectionDialog::kAngles);
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    return POINT{static_cast<LONG>(std::lround(cx + radius * std::sin(degrees * kPi / 180))),
                 static_cast<LONG>(std::lround(cy + radius * std::cos(degrees * kPi / 180)))};
  }
  // The radius is 0.4 of the control's shorter side, so a 100 x 80 control gives 32. A point at
  // this distance lies where the dialog accepts a grab on a line.
  static double Radius(CProjectionDialog* dialog) {
    const RECT r = Rect(dialog, CProjectionDialog::kAngles);
    return 0.4 * std::min(r.right - r.left, r.bottom - r.top);
  }
  // SendMessage returns after the dialog has handled the message, so parameters can be checked on
  // the next line. The point is in the dialog's client coordinates, the same ones GetControlRect
  // supplies.
  static void Mouse(HWND w, UINT message, POINT p) { ::SendMessageA(w, message, 0, MAKELPARAM(p.x, p.y)); }
  static void ShowPage(CProjectionDialog* dialog, int page) {
    ::SendDlgItemMessageA(dialog->m_hWnd, CTransparencyDialog::kTab, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    // TCM_SETCURSEL moves the selected tab without sending a TCN_SELCHANGE notification, so the
    // page switch has to be asked for explicitly.
    dialog->ShowTabPage(CTransparencyDialog::kTab);
  }

  CRecordingDocument* stack = nullptr;
};

TEST_F(ProjectionDialogTest, PresetsSetTheAnglesAndForceTheSingleTimeIndex) {
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  CProjectionParameters& p = dialog->Parameters();
  EXPECT_EQ(p.m_numberAngles, 8);
  Click(w, CProjectionDialog::kNumberButtons[5]);  // 64
  EXPECT_EQ(p.m_numberAngles, 64);
  // 64 angles at the default 10 degrees would span 640 degrees. The difference comes out as 360 /
  // 64 = 5.625, one full turn.
  EXPECT_DOUBLE_EQ(p.m_differenceAngle, 5.625);
  EXPECT_EQ(Text(w, CProjectionDialog::kNumberEdit), "64");
  Click(w, CProjectionDialog::kNumberButtons[2]);  // 8
  Click(w, CProjectionDialog::kPanorama);
  // Panorama spreads the current count over a full turn: 360 / 8 = 45.
  EXPECT_DOUBLE_EQ(p.m_differenceAngle, 45);
  Click(w, CProjectionDialog::kDifferenceButtons[2]);
  EXPECT_DOUBLE_EQ(p.m_differenceAngle, 9);
  // The field is cleared behind the dialog's back, so the 1 expected below can come only from the
  // click on the next preset.
  p.m_singleTimeIndex = 0;
  Click(w, CProjectionDialog::kNumberButtons[1]);  // 4
  EXPECT_EQ(p.m_singleTimeIndex, 1);
  EXPECT_TRUE(IsChecked(w, CProjectionDialog::kSingleTimeCheck));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(w, CProjectionDialog::kSingleTimeCheck)));
  SetChecked(w, CProjectionDialog::kAxisZ, true);
  EXPECT_EQ(p.m_axis, 'Z');
  // The preview's plane slider counts the angles.
  EXPECT_EQ(dialog->GetPreviewPlaneCount(), 4);
  EXPECT_EQ(Text(w, kPreviewPlaneLabel), "Angle Number :");
}

// The first and the difference angle carry a degree sign right of their
// spin buttons, shown with the projection page only.
TEST_F(ProjectionDialogTest, TheAnglesShowTheirDegreeSigns) {
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  const std::vector<HWND> signs = ChildrenShowing(w, "\xC2\xB0");
  // Stops the test if the labels are missing; with an empty list the visibility loop at the end
  // would pass without checking anything.
  ASSERT_EQ(signs.size(), 2u);
  for (int spin : {1848, 1703}) EXPECT_TRUE(LabelBeside(w, spin, signs)) << "a degree sign right of spin " << spin;
  ShowPage(dialog, 1);
  for (HWND sign : signs) EXPECT_FALSE(::IsWindowVisible(sign)) << "the transparency page shows none";
}

TEST_F(ProjectionDialogTest, DraggingTheFanSpreadsTurnsOrRotatesTheAngles) {
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  CProjectionParameters& p = dialog->Parameters();
  const double r = Radius(dialog);
  // The last line: spreading.
  Mouse(w, WM_LBUTTONDOWN, AtAngle(dialog, 70, r));
  // The default fan has 8 lines at 0, 10, ... 70 degrees. Moving the last one to 105 while the
  // first stays leaves 7 gaps of 105 / 7 = 15.
  Mouse(w, WM_MOUSEMOVE, AtAngle(dialog, 105, r));
  Mouse(w, WM_LBUTTONUP, AtAngle(dialog, 105, r));
  EXPECT_NEAR(p.m_firstAngle, 0, 1e-9);
  EXPECT_NEAR(p.m_differenceAngle, 15, 0.5);
  // Line 0: the first line follows, the last stays.
  const double last = p.m_firstAngle + 7 * p.m_differenceAngle;
  Mouse(w, WM_LBUTTONDOWN, AtAngle(dialog, 0, r));
  // With the last line held near 105, a first line at -20 makes the difference about 125 / 7 =
  // 17.9.
  Mouse(w, WM_MOUSEMOVE, AtAngle(dialog, -20, r));
  Mouse(w, WM_LBUTTONUP, AtAngle(dialog, -20, r));
  EXPECT_NEAR(p.m_firstAngle, -20, 1.5);
  // The tolerance is far tighter than the one for the dragged line, because the fixed end must not
  // pick up the pixel rounding of the mouse point.
  EXPECT_NEAR(p.m_firstAngle + 7 * p.m_differenceAngle, last, 1e-9);
  // The right button turns them all together.
  const double spread = p.m_differenceAngle;
  // p refers to the live parameters, which change during the drag, so the starting angle is copied
  // first.
  const double first = p.m_firstAngle;
  Mouse(w, WM_RBUTTONDOWN, AtAngle(dialog, first, r));
  Mouse(w, WM_MOUSEMOVE, AtAngle(dialog, first + 30, r));
  Mouse(w, WM_RBUTTONUP, AtAngle(dialog, first + 30, r));
  EXPECT_NEAR(p.m_firstAngle, first + 30, 1.5);
  EXPECT_DOUBLE_EQ(p.m_differenceAngle, spread);
  EXPECT_FALSE(ops->launches.empty() && dialog->IsPreviewOn());
  // Near the centre or outside the circle no line is taken.
  EXPECT_EQ(dialog->FindNearestAngleLine(AtAngle(dialog, 0, 1)), -1);
  // r / 0.4 gives back the shorter side. For a side of 100 the point lies 0.45 x 100 + 5 = 50
  // pixels from the centre, beyond the line ends at 40.
  EXPECT_EQ(dialog->FindNearestAngleLine(AtAngle(dialog, 0, r / 0.4 * 0.45 + 5)), -1);
  EXPECT_GE(dialog->FindNearestAngleLine(AtAngle(dialog, p.m_firstAngle, r)), 0);
}

TEST_F(ProjectionDialogTest, TheFanAndTheCurveArePainted) {
  auto* dialog = Open();
  CProjectionParameters& p = dialog->Parameters();
  // A single line at 0 degrees leaves the other directions empty, so the pixels above and to the
  // right of the centre can be tested for absence.
  p.m_numberAngles = 1;
  p.m_firstAngle = 0;
  // An odd size puts the centre on a whole pixel, (20, 20). The three checks look 10 pixels below,
  // above and to the right of it.
  DibCanvas canvas(41, 41);
  dialog->DrawAngles(canvas.Dc(), RECT{0, 0, 41, 41});
  // The canvas gives up its device context before its pixels are read; the other canvases keep the
  // same order.
  canvas.FreeDc();
  EXPECT_EQ(canvas.At(20, 30), RGB(0, 0, 0));  // 0 points down
  EXPECT_NE(canvas.At(20, 10), RGB(0, 0, 0));
  EXPECT_NE(canvas.At(30, 20), RGB(0, 0, 0));
  // The opacity curve: flat at the bottom up to the threshold, then rising.
  CTransparencyParameters& t = p.m_transparency;
  t.m_transparent = 0;
  DibCanvas none(52, 42);
  dialog->DrawOpacityCurve(none.Dc(), RECT{0, 0, 52, 42});
  none.FreeDc();
  EXPECT_FALSE(none.Holds(0, 0, 52, 42, RGB(0, 0, 0)));  // mode Maximum draws nothing
  t.m_transparent = 1;
  // The plot is 50 pixels wide from x = 1, so a threshold of 0.5 ends the flat part at 1 + 25 =
  // 26. Hence x = 10 is black on the bottom row, x = 40 is not, and x = 48 is at full height.
  t.m_threshold = 0.5;
  t.m_ramp = 0.25;
  t.m_maximumLevel = 1;
  DibCanvas curve(52, 42);
  dialog->DrawOpacityCurve(curve.Dc(), RECT{0, 0, 52, 42});
  curve.FreeDc();
  EXPECT_EQ(curve.At(10, 40), RGB(0, 0, 0));  // inside: 50 x 40 from (1, 1)
  EXPECT_NE(curve.At(40, 40), RGB(0, 0, 0));
  EXPECT_EQ(curve.At(48, 1), RGB(0, 0, 0));  // the top after the ramp
}

TEST_F(ProjectionDialogTest, TheCurveIsDraggedOnTheTransparencyPage) {
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  CTransparencyParameters& t = dialog->Parameters().m_transparency;
  // Mode Maximum shows only the mode buttons.
  ShowPage(dialog, 1);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, CTransparencyDialog::kThresholdEdit)));
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, CTransparencyDialog::kMaximumRadio)));
  SetChecked(w, CTransparencyDialog::kTransparentRadio, true);
  EXPECT_EQ(t.m_transparent, 1);
  EXPECT_EQ(t.m_keepMaximum, 0);
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, CTransparencyDialog::kThresholdEdit)));
  RECT curve{};
  dialog->GetControlRect(CTransparencyDialog::kCurve, &curve);
  // Drag targets are fractions of the control, so they map straight to parameters: width / 4 means
  // a threshold of about 0.25. The 0.05 tolerance covers integer division and the edge of the
  // plot.
  const int width = curve.right - curve.left, height = curve.bottom - curve.top;
  // Near the flat part left of the threshold: a threshold drag.
  Mouse(w, WM_LBUTTONDOWN, POINT{curve.left + 2, curve.bottom - 2});
  EXPECT_TRUE(dialog->IsDraggingCurve());
  Mouse(w, WM_MOUSEMOVE, POINT{curve.left + width / 4, curve.bottom - 2});
  Mouse(w, WM_LBUTTONUP, POINT{curve.left + width / 4, curve.bottom - 2});
  EXPECT_NEAR(t.m_threshold, 0.25, 0.05);
  // The edit shows whole per cent, so a threshold near 0.25 reads about 25.
  EXPECT_EQ(Text(w, CTransparencyDialog::kThresholdEdit), std::to_string(std::lround(t.m_threshold * 100)));
  // The top dragged left of the threshold point: the threshold follows, the ramp is 0.
  const double threshold = t.m_threshold;
  Mouse(w, WM_LBUTTONDOWN, POINT{curve.right - 2, curve.top + height / 2});
  // The target is at a tenth of the width, left of the threshold near 0.25, so the threshold has
  // to give way and the ramp stops at 0 instead of turning negative. A fifth of the height below
  // the top means a level of 1 - 0.2 = 0.8.
  Mouse(w, WM_MOUSEMOVE, POINT{curve.left + width / 10, curve.top + height / 5});
  Mouse(w, WM_LBUTTONUP, POINT{curve.left + width / 10, curve.top + height / 5});
  EXPECT_DOUBLE_EQ(t.m_ramp, 0);
  EXPECT_LT(t.m_threshold, threshold);
  EXPECT_NEAR(t.m_maximumLevel, 0.8, 0.05);
  // On the other page the curve takes no drag.
  ShowPage(dialog, 0);
  // This is the pixel that started the threshold drag earlier, so the page is what makes the
  // difference.
  Mouse(w, WM_LBUTTONDOWN, POINT{curve.left + 2, curve.bottom - 2});
  EXPECT_FALSE(dialog->IsDraggingCurve());
}

TEST_F(ProjectionDialogTest, ThePreviewShowsOneAngleAndApplyAllOfThem) {
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  SetChecked(w, kPreviewCheck, true);
  Type(w, kPreviewPlaneEdit, "3");
  ASSERT_FALSE(ops->launches.empty());
  // The last launch is taken because switching the preview on may already have started one before
  // the angle number was typed.
  const auto preview = ops->launches.back();
  EXPECT_EQ(preview.code, FakeCalculationOperations::kProjection);
  EXPECT_EQ(preview.values[3], 1);             // one angle
  EXPECT_DOUBLE_EQ(preview.values[1], 2 * 10);  // (3 - 1) x difference + first
  EXPECT_EQ(preview.descriptor.IsPreview, 1);
  const size_t before = ops->launches.size();
  Click(w, kApplyCommand);
  ASSERT_GT(ops->launches.size(), before);
  // Apply may add more than one launch, so the run is the first entry after the remembered count.
  // It has all 8 angles from 0, which shows that previewing angle 3 left the settings alone.
  const auto run = ops->launches[before];
  EXPECT_EQ(run.descriptor.IsPreview, 0);
  EXPECT_EQ(run.values[3], 8);
  EXPECT_DOUBLE_EQ(run.values[1], 0);
}

TEST_F(ProjectionDialogTest, SettingsRoundTripAndTheTimeIndexReadsOne) {
  {
    CProjectionParameters p;
    p.m_axis = 'X';
    p.m_firstAngle = 12.34;
    p.m_numberAngles = 16;
    // A time index other than 1 is saved on purpose, so the 1 read back below cannot be the saved
    // value.
    p.m_timeIndex = 5;
    p.m_transparency.m_threshold = 0.1234;
    p.m_transparency.m_keepMaximum = 1;
    ASSERT_TRUE(p.SaveToProfile());
  }
  // The axis is a letter in memory and a number in the profile, with X as 0. The default of -1
  // keeps a missing entry from passing as X.
  EXPECT_EQ(GetProfileLong("Projection", "TurningAxis", -1, -9, 9), 0);
  CSafeString text;
  GetProfileStringValue(text, "Projection", "FirstAngle", "");
  EXPECT_STREQ(text, "12.3");
  // The key is spelled this way in the profile and has to match it exactly. The value keeps three
  // decimals, 0.1234 becoming 0.123, while the angle above keeps one.
  GetProfileStringValue(text, "Projection", "Treshold", "");
  EXPECT_STREQ(text, "0.123");
  CProjectionParameters read;
  EXPECT_EQ(read.m_axis, 'X');
  EXPECT_EQ(read.m_numberAngles, 16);
  EXPECT_EQ(read.m_timeIndex, 1);
  EXPECT_EQ(read.m_transparency.m_keepMaximum, 1);
}

TEST_F(ProjectionDialogTest, OnlyPlainRecordingsAreOffered) {
  // These recordings share the same size and differ from a plain one in a single property each, so
  // a failure points at the filter for that property. They are marked before the dialog opens and
  // fills its list.
  ops->AddRecording("Spectral", 1, 2, 1, 4, 4, kImageType8Bit)->PeekMainStore()->SetSpectral(TRUE);
  ops->AddRecording("Means", 1, 2, 1, 4, 4, kImageType8Bit)->PeekMainStore()->SetImageKind(kImageKindMeanOfRoi);
  ops->AddRecording("Movie", 1, 2, 1, 4, 4, kImageType8Bit)->PeekMainStore()->SetDataKind(kDataKindAnimation);
  auto* dialog = Open();
  EXPECT_EQ(Items(dialog->m_hWnd, kSource1Combo), std::vector<std::string>{"Stack"});
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog->m_hWnd, kSource1ChannelCombo)));
}

}  // namespace
