/*
 * Drives a real CTopoSeriesDialog under a test main frame, partly by calling its methods and
 * partly by sending the messages its controls would send. The fixture prepares the profile, opens
 * the dialog and reads back the command codes it posts to the frame. The dialog takes its starting
 * mode from the profile, so a test that wants another mode writes it before calling Open. The
 * checks follow a view position into the settings of the mode in force, the list box, the slider
 * and spin, the fan and the profile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/volume/TopoSeriesDialog.h"
#include "dataserver/volume/tests/ListColumns.h"
#include "platform/win/Controls.h"

namespace {

// Two looks differ in background and shininess alone; light distance and projection angle are
// fixed here, so a test that needs another light distance sets it afterwards.
CRender3dPropertiesEx Look(COLORREF background, double shininess) {
  CRender3dPropertiesEx p;
  p.backgroundColor = background, p.materialShininess = shininess, p.lightDistance = 2.5, p.projectionAngle = 0.4;
  return p;
}

class TopoSeriesWindow : public ReportingTest {
 protected:
  // The mode is reset to 0 for each test because SetMode writes its choice to the profile, where
  // the next dialog would find it.
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "TopoSeriesWindowTest";
    WriteProfileLong("TopoSeries", "Mode", 0);
    MakeMainFrame();
  }
  void TearDown() override {
    // The window goes while its C++ object still exists, and both go before the base fixture is
    // torn down. The dialog pointer is null when a test ended before Open.
    if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
    dialog.reset();
    ReportingTest::TearDown();
  }
  void Open() {
    dialog = std::make_unique<CTopoSeriesDialog>();
    ASSERT_TRUE(dialog->Create(CWnd::FromHandle(frame)));
    // Drops whatever creation posted, so that a later Codes() returns just what the test itself
    // caused.
    Codes();
  }
  // Takes the WM_COMMAND messages waiting for the frame off the queue, oldest first, and keeps the
  // low word of each. PeekMessage does not wait, so an empty queue gives an empty vector, and a
  // second call does not see the same codes again.
  std::vector<int> Codes() {
    std::vector<int> codes;
    MSG msg{};
    while (PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) codes.push_back(LOWORD(msg.wParam));
    return codes;
  }
  // Entry 0 is the start and entry 1 the end. The mode is named explicitly, so this works
  // whichever mode the dialog is in.
  const CRender3dPropertiesEx& Ends(int i) {
    return dialog->GetSetup().GetModeSettings(CTopoSeriesSetup::kStartAndEnd)->ElementAt(i);
  }
  std::unique_ptr<CTopoSeriesDialog> dialog;
};

TEST_F(TopoSeriesWindow, StartAndEndFollowTheViewUntilTheModeIsChosen) {
  Open();
  // The arguments run tilt, rotation, height: 20, 30 and 40 here.
  dialog->SetCurrentPosition(20, 30, 40, Look(1, 0.1));
  EXPECT_DOUBLE_EQ(Ends(0).tilt, 20);
  EXPECT_DOUBLE_EQ(Ends(1).rotation, 30) << "both ends follow";
  EXPECT_DOUBLE_EQ(dialog->GetModeSettings()->ElementAt(0).height, 40) << "the turn's position";
  dialog->SetMode(CTopoSeriesSetup::kStartAndEnd);
  EXPECT_FALSE(dialog->GetSetup().follow);
  // SetUp wrote 0, so the 2 shows that SetMode stores its choice at once.
  EXPECT_EQ(GetProfileLong("TopoSeries", "Mode", -1, -1, 9), 2);
  // True picks the end, entry 1; false picks the start, entry 0.
  dialog->ShowStartOrEnd(true);
  dialog->SetCurrentPosition(50, 60, 70, Look(2, 0.9));
  EXPECT_DOUBLE_EQ(Ends(1).tilt, 50);
  EXPECT_DOUBLE_EQ(Ends(0).tilt, 20) << "only the chosen end moves now";
  EXPECT_EQ(Ends(0).backgroundColor, 2u) << "both ends take the last render properties";
  EXPECT_DOUBLE_EQ(Ends(0).materialShininess, 0.9);
  EXPECT_DOUBLE_EQ(dialog->m_rotation, 60);
  EXPECT_DOUBLE_EQ(dialog->m_tilt, 50);
  // Going back to the start loads its stored 20 and 30 as the current position, in place of the 50
  // and 60 just set.
  dialog->ShowStartOrEnd(false);
  double tilt = 0, rotation = 0, height = 0;
  ASSERT_TRUE(dialog->GetCurrentPosition(&tilt, &rotation, &height, nullptr));
  EXPECT_DOUBLE_EQ(tilt, 20);
  EXPECT_DOUBLE_EQ(rotation, 30);
}

TEST_F(TopoSeriesWindow, AWindowOpenedInStartAndEndStopsFollowing) {
  // Has to stand between SetUp, which writes 0, and Open, which reads the value.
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
  // With no selection InsertPosition puts the new entry at index 0, so the position added first
  // moves down to index 1.
  dialog->m_selected = -1;
  dialog->InsertPosition();  // at the top
  // A line gives rotation before tilt, the reverse of SetCurrentPosition's arguments: 40, -50, 60
  // reads as Rot -50°, Tilt 40°.
  EXPECT_EQ(dialog->PositionLines(),
            (std::vector<std::string>{"Rot -50°\tTilt 40°\tHeight 60.00", "Rot 20°\tTilt 10°\tHeight 30.00"}));
  dialog->DeletePosition();  // nothing selected: nothing happens
  EXPECT_EQ(dialog->GetModeSettings()->GetSize(), 2);
  dialog->SelectEntry(1);
  EXPECT_DOUBLE_EQ(dialog->m_rotation, 20);
  // The queue was last emptied in Open, so this also shows that adding, inserting and the delete
  // without a selection posted no codes.
  EXPECT_EQ(Codes(), (std::vector<int>{CTopoSeriesDialog::kCodeEntryLoaded, CTopoSeriesDialog::kCodePositionChanged}));
  // What the list's flags hand to the view.
  dialog->SetFlags(false, true, false);
  // Each value differs from the entry's (background 3, shininess 0.3, light distance 2.5), so
  // every field shows whether it was overwritten.
  CRender3dPropertiesEx view = Look(9, 0.05);
  view.lightDistance = 7;
  ASSERT_TRUE(dialog->GetCurrentPosition(nullptr, nullptr, nullptr, &view));
  EXPECT_DOUBLE_EQ(view.materialShininess, 0.3) << "material taken";
  EXPECT_DOUBLE_EQ(view.lightDistance, 7) << "light not taken";
  EXPECT_EQ(view.backgroundColor, 3u) << "the background always";
  // Entry 1 is still selected from SelectEntry, so this time an entry goes.
  dialog->DeletePosition();
  EXPECT_EQ(dialog->GetModeSettings()->GetSize(), 1);
  dialog->ClearList();
  EXPECT_EQ(dialog->GetModeSettings()->GetSize(), 0);
}

// A position added with "Add Position" shows its rotation, tilt and height
// in columns at 100 and 200 dialog units, each text whole inside the list.
TEST_F(TopoSeriesWindow, TheListShowsItsLinesInColumnsAtTheirTabStops) {
  Open();
  const HWND w = dialog->m_hWnd;
  ::ShowWindow(w, SW_SHOWNOACTIVATE);  // as the image window shows it
  ::SendDlgItemMessageA(w, 2280, BM_CLICK, 0, 0);  // "&Position List"
  dialog->SetCurrentPosition(45, -120, 12.5, Look(3, 0.3));
  ::SendDlgItemMessageA(w, 1337, BM_CLICK, 0, 0);  // "Add\nPosition"
  const HWND list = ::GetDlgItem(w, 2513);
  ASSERT_EQ(::SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
  const std::vector<int> columns = series_testing::ColumnStarts(list);
  ASSERT_EQ(columns.size(), 3u) << "Rot, Tilt and Height";
  // Starts are compared with the first column's, which cancels the list's left margin. The two
  // pixels allow for rounding from dialog units.
  for (size_t k = 1; k < columns.size(); ++k)
    EXPECT_NEAR(columns[k] - columns[0], series_testing::DialogUnitsX(w, static_cast<int>(100 * k)), 2) << k;
  // The widest text, the height's, ends inside the list's client area.
  HDC dc = ::GetDC(list);
  // The text has to be measured in the list's own font; a fresh DC would use the system font.
  const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(list, WM_GETFONT, 0, 0)));
  SIZE height{};
  ::GetTextExtentPoint32A(dc, "Height 12.50", 12, &height);
  ::SelectObject(dc, old);
  ::ReleaseDC(list, dc);
  RECT client{};
  ::GetClientRect(list, &client);
  EXPECT_LE(columns[2] + height.cx, client.right) << "the height's text whole";
  // The list's buttons lie clear of it.
  RECT box{}, button{};
  ::GetWindowRect(list, &box);
  for (int id : {1337, 1338, 1354, 1475}) {
    ::GetWindowRect(::GetDlgItem(w, id), &button);
    // Both rectangles are in screen coordinates, and IntersectRect returns zero when they have no
    // area in common.
    RECT overlap{};
    EXPECT_FALSE(::IntersectRect(&overlap, &box, &button)) << "button " << id;
  }
}

TEST_F(TopoSeriesWindow, QuickButtonsAndModesLayTheWindowOut) {
  Open();
  dialog->OnQuickViews(12);
  dialog->OnPanorama();
  // Twelve views spread over the full circle: 360 / 12 = 30 degrees.
  EXPECT_DOUBLE_EQ(dialog->m_fan.difference, 30);
  EXPECT_NEAR(GetProfileDouble("TopoSeries", "DifferenceAngle", 0, -360, 360), 30, 1e-9);
  // Controls 1702 and 2513 trade places: the first shows in mode 0, the second, the list, in list
  // mode.
  EXPECT_TRUE(dialog->IsControlVisible(1702));
  EXPECT_FALSE(dialog->IsControlVisible(2513));
  dialog->SetMode(CTopoSeriesSetup::kPositionList);
  EXPECT_TRUE(dialog->IsControlVisible(2513));
  EXPECT_FALSE(dialog->IsControlVisible(1702));
  dialog->OnQuickViews(1);
  EXPECT_FALSE(dialog->IsControlEnabled(3)) << "Apply needs more than one view in list mode";
}

// The height row's slider and spin step ten positions a decade: the slider
// follows a height typed or reported, and dragging it sets the height of the
// chosen end, as the render series window's distance row does.
TEST_F(TopoSeriesWindow, TheHeightSliderRunsOnALogarithmicScale) {
  Open();
  const HWND w = dialog->m_hWnd;
  const HWND slider = ::GetDlgItem(w, CPositionSeriesDialog::kLogRowSlider), spin = ::GetDlgItem(w, CPositionSeriesDialog::kLogRowSpin);
  // A position is 10 log10(10 * height): height 10 gives 20 and height 100 gives 30.
  EXPECT_EQ(::SendMessageA(slider, TBM_GETRANGEMIN, 0, 0), 20) << "a height of 10";
  EXPECT_EQ(::SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), 30) << "a height of 100";
  dialog->SetMode(CTopoSeriesSetup::kStartAndEnd);
  dialog->SetCurrentPosition(20, 30, 50, Look(1, 0.1));
  EXPECT_EQ(::SendMessageA(slider, TBM_GETPOS, 0, 0), 26) << "10 log10(500) = 26.99, cut";
  EXPECT_EQ(static_cast<int>(::SendMessageA(spin, UDM_GETPOS32, 0, 0)), 26);
  ::SendMessageA(slider, TBM_SETPOS, TRUE, 25);
  ::SendMessageA(w, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 25), reinterpret_cast<LPARAM>(slider));
  // The way back from position 25: (316.228 + 0.001) * 0.1 = 31.623. The added 0.001 lifts the
  // height just above the exact step, so that converting it again and cutting gives 25, not 24.
  const double expected = (std::pow(10.0, 2.5) + 0.001) * 0.1;
  EXPECT_NEAR(dialog->m_height, expected, 1e-9);
  EXPECT_NEAR(Ends(0).height, expected, 1e-9) << "the start entry takes it";
  char text[32] = {};
  ::GetDlgItemTextA(w, kTopoHeightEdit, text, sizeof text);
  EXPECT_STREQ(text, "31.6");
  EXPECT_EQ(static_cast<int>(::SendMessageA(spin, UDM_GETPOS32, 0, 0)), 25) << "the spin follows";
  // One step of the spin up is a tenth of a decade.
  ::SendMessageA(spin, UDM_SETPOS32, 0, 26);
  ::SendMessageA(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 26), reinterpret_cast<LPARAM>(spin));
  // Position 26 gives about 39.81. The spin reports through WM_VSCROLL and the slider through
  // WM_HSCROLL, and each has to move the other.
  EXPECT_NEAR(dialog->m_height, (std::pow(10.0, 2.6) + 0.001) * 0.1, 1e-9);
  EXPECT_EQ(::SendMessageA(slider, TBM_GETPOS, 0, 0), 26);
}

}  // namespace

namespace {

// A point of the preview on the fan's line `line`, or {-1, -1}.
POINT OnLine(const CAngleFan& fan, const RECT& preview, int line) {
  // Scans row by row, so the topmost hit wins, and the leftmost within its row.
  for (LONG y = preview.top; y < preview.bottom; ++y)
    for (LONG x = preview.left; x < preview.right; ++x) {
      double radius = 0;
      CAngleFan::PointToAngle(POINT{x, y}, preview, &radius);
      // Near the centre the lines run together and a pixel cannot be assigned to one of them, so
      // points within radius 4 are passed over.
      if (radius > 4 && fan.HitTestAngle(POINT{x, y}, preview) == line) return POINT{x, y};
    }
  return POINT{-1, -1};
}

}  // namespace

// The window's own road: its buttons, its list and a drag of the fan, as
// the user drives them through the window's messages.
TEST_F(TopoSeriesWindow, ButtonsTheListAndTheFanAnswerTheirMessages) {
  Open();
  const HWND w = dialog->m_hWnd;
  // Sends what a clicked button sends its parent. SendMessage returns after the handler has run,
  // so the results can be checked on the next line.
  auto click = [&](int id) { ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(w, id))); };
  click(kTopoTurnZ);
  click(1767);  // "8"
  EXPECT_EQ(dialog->m_fan.views, 8);
  click(CPositionSeriesDialog::kQuick45);
  EXPECT_DOUBLE_EQ(dialog->m_fan.difference, 45);
  EXPECT_DOUBLE_EQ(dialog->GetSetup().differenceAngle, 45) << "copied into the series";
  // A right-button drag of line 0 turns the whole fan (in a preview of a
  // size to aim at: the laid-out one is a strip in this window).
  dialog->m_previewRect = RECT{20, 20, 220, 220};
  const double first = dialog->m_fan.first;
  const POINT at = OnLine(dialog->m_fan, dialog->m_previewRect, 0);
  const RECT& p = dialog->m_previewRect;
  ASSERT_GE(at.x, 0) << "line 0 lies in the preview " << p.left << "," << p.top << " " << p.right << "," << p.bottom;
  // Turns the grabbed point a quarter circle about the centre by mapping the offset (dx, dy) to
  // (-dy, dx). With the centre at (120, 120), the point (120, 60) goes to (180, 120).
  const POINT away{(p.left + p.right) / 2 - (at.y - (p.top + p.bottom) / 2), (p.top + p.bottom) / 2 + (at.x - (p.left + p.right) / 2)};
  ::SendMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  ::SendMessageA(w, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(away.x, away.y));
  ::SendMessageA(w, WM_RBUTTONUP, 0, MAKELPARAM(away.x, away.y));
  // The bound is loose because the grabbed pixel need not lie exactly on the line, and because a
  // quarter turn may show as a difference of 90 or of 270 degrees.
  EXPECT_GT(std::fabs(dialog->m_fan.first - first), 45) << "a quarter turn";
  EXPECT_DOUBLE_EQ(dialog->GetSetup().firstAngle, dialog->m_fan.first);
  // The list through its buttons and its selection.
  click(kTopoPositionList);
  dialog->SetCurrentPosition(10, 20, 30, Look(3, 0.3));
  click(CPositionSeriesDialog::kAdd);
  dialog->SetCurrentPosition(40, 50, 60, Look(4, 0.4));
  click(CPositionSeriesDialog::kAdd);
  ASSERT_EQ(dialog->GetModeSettings()->GetSize(), 2);
  EXPECT_EQ(::SendDlgItemMessageA(w, CPositionSeriesDialog::kList, LB_GETCOUNT, 0, 0), 2) << "one line each";
  ::SendDlgItemMessageA(w, CPositionSeriesDialog::kList, LB_SETCURSEL, 0, 0);
  // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand after the
  // queue is emptied.
  Codes();
  ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(CPositionSeriesDialog::kList, LBN_SELCHANGE),
                 LPARAM(::GetDlgItem(w, CPositionSeriesDialog::kList)));
  EXPECT_DOUBLE_EQ(dialog->m_rotation, 20) << "the first entry";
  // Removes the selected first entry; the 40, 50, 60 one remains for the clear button below.
  click(CPositionSeriesDialog::kDelete);
  EXPECT_EQ(dialog->GetModeSettings()->GetSize(), 1);
  click(kApplyCommand);
  const auto codes = Codes();
  // The selection change may have left codes in the queue too, so the apply code is searched for
  // rather than expected alone.
  EXPECT_NE(std::find(codes.begin(), codes.end(), CTopoSeriesDialog::kCodeApply), codes.end());
  click(CPositionSeriesDialog::kClear);
  EXPECT_EQ(dialog->GetModeSettings()->GetSize(), 0);
}
