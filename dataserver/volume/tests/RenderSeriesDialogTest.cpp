/*
 * Runs a real render series dialog against a fake render library and checks its settings, its
 * controls, the stored profile values and the commands it posts to the main frame. SetUp makes the
 * library, the frame and a properties object that plays the current view; Open hands that object
 * to the dialog and creates the window. Tests then call the dialog's methods or send it window
 * messages, and read the outcome from the view's globals or from the entries of the two series.
 * Codes() consumes the waiting commands, so it has to run just before a step whose notices are
 * compared. Teardown goes backwards, from the window to COM.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/render3d/testing/FakeRenderLibrary.h"
#include "dataserver/volume/RenderSeriesDialog.h"
#include "dataserver/volume/tests/ListColumns.h"
#include "platform/com/Apartment.h"
#include "platform/testing/TestHome.h"
#include "platform/win/Dialogs.h"

namespace {

using yrel::testing::FakeRenderProperties;

// Fixture with its own reference to the properties object in current. Tests change
// current->globals to move the view, and see there what the dialog loads into it.
class RenderSeriesWindow : public ReportingTest {
 protected:
  // COM and the fake library come first, so that they stand before anything that may create a
  // render object.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    library = std::make_unique<yrel::testing::FakeRenderLibrary>();
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "RenderSeriesWindowTest";
    // The dialog stores settings as soon as they change and starts from the stored ones. Without
    // this reset, the mode or step left by one test would be the start of the next.
    for (const char* key : {"Mode", "NumberProjections", "FirstAngle", "DifferenceAngle", "InterpolateLight",
                            "InterpolateTransparency", "InterpolateThreshold", "InterpolateBackground",
                            "InterpolateChannelColor", "InterpolateViewAngle"})
      WriteProfileStringValue("RenderSeries", key, nullptr);
    MakeMainFrame();
    // Starts with one reference, which TearDown gives back.
    current = new FakeRenderProperties;
  }
  // The order matters: the dialog lets go of its render objects first, then the test drops its own
  // reference, and only then do the library and COM go.
  void TearDown() override {
    if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
    dialog.reset();
    current->Release();
    ReportingTest::TearDown();
    library.reset();
    CoUninitialize();
  }
  // Time series and properties are set before Create, so the window is built with them. Passing
  // TRUE makes the time series mode selectable from the start.
  void Open(BOOL timeSeries = FALSE) {
    dialog = std::make_unique<CRenderSeriesDialog>();
    dialog->SetTimeSeriesAvailable(timeSeries);
    ASSERT_TRUE(dialog->SetCurrentProperties(current));
    ASSERT_TRUE(dialog->Create(CWnd::FromHandle(frame)));
    Codes();
  }
  // Takes only commands posted to the frame. Nothing is dispatched, and paint messages stay where
  // they are, so draining does not disturb a test of the update area.
  std::vector<int> Codes() {
    std::vector<int> codes;
    MSG msg{};
    while (PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) codes.push_back(LOWORD(msg.wParam));
    return codes;
  }
  // Returns a borrowed pointer: the reference from get_Frame is dropped at once, and the entry
  // lives on only while the series holds it. The casts go down from the interface to the fake
  // class and hold because the fake library makes the entries. A failed call gives null.
  static FakeRenderProperties* Entry(IRenderSeries* series, LONG i) {
    IDispatch* frame = nullptr;
    if (FAILED(series->get_Frame(i, &frame))) return nullptr;
    frame->Release();
    return static_cast<FakeRenderProperties*>(static_cast<IRenderProperties*>(frame));
  }
  // Starts at -1, so that a failed call cannot pass for an empty series.
  static LONG Count(IRenderSeries* series) {
    LONG n = -1;
    series->get_Count(&n);
    return n;
  }
  // Turns the view to the given angles in degrees, the place that the next AddPosition or
  // InsertPosition records.
  void Place(double x, double y, double z) {
    current->globals.rotationX = x, current->globals.rotationY = y, current->globals.rotationZ = z;
  }

  std::unique_ptr<yrel::testing::FakeRenderLibrary> library;
  std::unique_ptr<CRenderSeriesDialog> dialog;
  FakeRenderProperties* current = nullptr;
};

TEST_F(RenderSeriesWindow, QuickButtonsSetViewsAndAnglesAndAreStored) {
  Open();
  // 8 views of 50 degrees would make 400, more than a full turn, so the step becomes 360 / 8 = 45.
  dialog->OnQuickDifference(50);
  dialog->OnQuickViews(8);
  EXPECT_DOUBLE_EQ(dialog->GetSettings().differenceAngle, 45) << "8 x 50 passes one turn";
  EXPECT_EQ(GetProfileLong("RenderSeries", "NumberProjections", 0, 0, 9999), 8);
  dialog->OnQuickViews(16);
  // Panorama spreads the views over one full turn: 360 / 16 = 22.5 degrees.
  dialog->OnPanorama();
  EXPECT_DOUBLE_EQ(dialog->GetSettings().differenceAngle, 22.5);
  EXPECT_NEAR(GetProfileDouble("RenderSeries", "DifferenceAngle", 0, -360, 360), 22.5, 1e-9);
  char text[32] = {};
  ::GetDlgItemTextA(dialog->m_hWnd, kSeriesViewsEdit, text, sizeof text);
  EXPECT_STREQ(text, "16");
}

TEST_F(RenderSeriesWindow, ModesShowTheirControls) {
  // Stored before Open, because the dialog takes its first mode from the profile. Without time
  // points the stored 4 falls back to mode 0.
  WriteProfileLong("RenderSeries", "Mode", 4);
  Open(FALSE);
  EXPECT_EQ(dialog->GetSettings().mode, 0) << "no time points: no time series";
  EXPECT_FALSE(dialog->IsControlEnabled(kSeriesTimeSeries));
  struct Case {
    LONG mode;
    std::vector<int> shown, hidden;
  };
  const Case cases[] = {
      {CRenderSeriesSettings::kTurnAroundY, {kSeriesDifferenceEdit, kSeriesFirstAngleEdit, kSeriesViewsEdit},
       {kSeriesList, kSeriesStart, kSeriesAngleXEdit}},
      {CRenderSeriesSettings::kStartAndEnd, {kSeriesStart, kSeriesEnd, kSeriesAngleXEdit, kSeriesDistanceEdit},
       {kSeriesList, kSeriesDifferenceEdit}},
      {CRenderSeriesSettings::kPositionList, {kSeriesList, kSeriesAdd, 2102, 2106}, {kSeriesStart, kSeriesFirstAngleEdit}},
  };
  for (const Case& c : cases) {
    dialog->SetMode(c.mode);
    // The default of -1 is no mode, so an entry that was not written fails the check.
    EXPECT_EQ(GetProfileLong("RenderSeries", "Mode", -1, -1, 9), c.mode);
    for (int id : c.shown) EXPECT_TRUE(dialog->IsControlVisible(id)) << c.mode << " " << id;
    for (int id : c.hidden) EXPECT_FALSE(dialog->IsControlVisible(id)) << c.mode << " " << id;
  }
  // The loop has ended in the position list mode, and the checks of Apply below depend on that.
  dialog->OnQuickViews(1);
  EXPECT_FALSE(dialog->IsControlEnabled(kApplyCommand)) << "a list of one view cannot be applied";
  dialog->OnQuickViews(4);
  EXPECT_TRUE(dialog->IsControlEnabled(kApplyCommand));
  // Refused while no time series is available: the mode stays at the position list. The same call
  // takes effect once the series has been made available.
  dialog->SetMode(CRenderSeriesSettings::kTimeSeries);
  EXPECT_EQ(dialog->GetSettings().mode, CRenderSeriesSettings::kPositionList);
  dialog->SetTimeSeriesAvailable(TRUE);
  dialog->SetMode(CRenderSeriesSettings::kTimeSeries);
  EXPECT_EQ(dialog->GetSettings().mode, CRenderSeriesSettings::kTimeSeries);
  EXPECT_FALSE(dialog->IsControlVisible(kSeriesViewsEdit));
}

TEST_F(RenderSeriesWindow, TheFlagWordFollowsTheInterpolationChecks) {
  Open();
  struct Case {
    std::vector<CRenderSeriesSettings::Flag> flags;
    LONG word;
  };
  // The base is 0xE000. Light adds 0x3B8, the view angle 0x1000, transparency and threshold
  // together 0xC00, background and channel colour together 0x46. So light with view angle gives
  // 0xE000 + 0x3B8 + 0x1000 = 0xF3B8.
  const Case cases[] = {{{}, 0xE000},
                        {{CRenderSeriesSettings::kLight}, 0xE3B8},
                        {{CRenderSeriesSettings::kTransparency, CRenderSeriesSettings::kThreshold}, 0xEC00},
                        {{CRenderSeriesSettings::kBackground, CRenderSeriesSettings::kChannelColor}, 0xE046},
                        {{CRenderSeriesSettings::kLight, CRenderSeriesSettings::kViewAngle}, 0xF3B8}};
  dialog->SetMode(CRenderSeriesSettings::kPositionList);
  for (const Case& c : cases) {
    // The flags persist in the settings, so each case starts from none; otherwise the words would
    // pile up.
    for (LONG& f : dialog->GetSettings().interpolate) f = 0;
    for (auto f : c.flags) dialog->GetSettings().interpolate[f] = 1;
    EXPECT_EQ(dialog->GetFlagWord(), c.word);
  }
  // Light and view angle are still set from the last case, yet the word drops to the base.
  dialog->SetMode(CRenderSeriesSettings::kTurnAroundX);
  EXPECT_EQ(dialog->GetFlagWord(), 0xE000) << "outside the list the flags do not count";
}

TEST_F(RenderSeriesWindow, ThePositionListKeepsItsOrder) {
  Open();
  dialog->SetMode(CRenderSeriesSettings::kPositionList);
  IRenderSeries* list = dialog->GetSettings().GetPositionSeries();
  Place(10, 20, 30);
  dialog->AddPosition();
  Place(40, 50, 60);
  dialog->AddPosition();
  Place(-5, 0, 5);
  // With -1 the new entry goes to index 0 and the other two move down, which gives the X angles
  // -5, 10, 40.
  dialog->m_selected = -1;
  dialog->InsertPosition();  // no selection: at the top
  ASSERT_EQ(Count(list), 3);
  EXPECT_EQ(dialog->PositionLines(),
            (std::vector<std::string>{"X: -5°\tY: 0°\tZ: 5°\tD: 1.00", "X: 10°\tY: 20°\tZ: 30°\tD: 1.00",
                                      "X: 40°\tY: 50°\tZ: 60°\tD: 1.00"}));
  // Index 1 is now the entry with X at 10. Once it is gone, the entry with X at 40 moves up into
  // its place.
  dialog->m_selected = 1;
  dialog->DeletePosition();
  ASSERT_EQ(Count(list), 2);
  EXPECT_DOUBLE_EQ(Entry(list, 1)->globals.rotationX, 40);
  // Selecting an entry loads it with the list's flag word.
  dialog->GetSettings().interpolate[CRenderSeriesSettings::kLight] = 1;
  // Changed in the entry alone, so finding 0.7 in the view afterwards proves that the light came
  // along with the position.
  Entry(list, 1)->globals.lightAzimut = 0.7;
  dialog->SelectEntry(1);
  EXPECT_DOUBLE_EQ(current->globals.rotationZ, 60);
  EXPECT_DOUBLE_EQ(current->globals.lightAzimut, 0.7);
  EXPECT_EQ(static_cast<yrel::testing::FakeRenderSeries*>(list)->lastPositionFlags, 0xE3B8);
  EXPECT_DOUBLE_EQ(dialog->m_angleZ, 60);
  // The queue was last drained in Open(), so adding, inserting and deleting have left no command
  // behind; both codes belong to the selection.
  EXPECT_EQ(Codes(), (std::vector<int>{kCodeEntryLoaded, kCodePositionChanged}));
  dialog->ClearList();
  EXPECT_EQ(Count(list), 0);
}

// The same through the window's messages: its buttons and its list.
TEST_F(RenderSeriesWindow, ButtonsAndTheListAnswerTheirMessages) {
  Open();
  const HWND w = dialog->m_hWnd;
  // Sends the parent what a button would report. It is handled before the call returns, and the
  // button's own check mark is not touched by it.
  auto click = [&](int id) { ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(w, id))); };
  click(kSeriesTurnY);
  EXPECT_EQ(dialog->GetSettings().mode, CRenderSeriesSettings::kTurnAroundY);
  click(2712);  // "16"
  EXPECT_EQ(dialog->GetSettings().numberProjections, 16);
  // 16 views of 9 degrees make 144, less than a turn, so the step stays as chosen.
  click(CPositionSeriesDialog::kQuick9);
  EXPECT_DOUBLE_EQ(dialog->GetSettings().differenceAngle, 9);
  click(kSeriesPositionList);
  IRenderSeries* list = dialog->GetSettings().GetPositionSeries();
  Place(10, 20, 30);
  click(kSeriesAdd);
  Place(40, 50, 60);
  click(kSeriesAdd);
  ASSERT_EQ(Count(list), 2);
  EXPECT_EQ(::SendDlgItemMessageA(w, kSeriesList, LB_GETCOUNT, 0, 0), 2) << "one line each";
  ::SendDlgItemMessageA(w, kSeriesList, LB_SETCURSEL, 1, 0);
  // LB_SETCURSEL changes the selection without an LBN_SELCHANGE, so the notice follows by hand.
  // The older commands are drained first.
  Codes();
  ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(kSeriesList, LBN_SELCHANGE), LPARAM(::GetDlgItem(w, kSeriesList)));
  EXPECT_EQ(dialog->m_selected, 1);
  EXPECT_DOUBLE_EQ(current->globals.rotationZ, 60) << "the second entry loaded";
  // Loading the entry has posted its own codes. They are removed, so that Apply is seen alone.
  Codes();
  click(kApplyCommand);
  EXPECT_EQ(Codes(), (std::vector<int>{kCodeApplySeries}));
  click(kSeriesClear);
  EXPECT_EQ(Count(list), 0);
}

// The list's lines stand in columns at 40, 80 and 120 dialog units; the
// fan's two angles carry a degree sign beside their fields.
TEST_F(RenderSeriesWindow, TheListShowsItsLinesInColumnsAndTheAnglesTheirDegrees) {
  Open();
  const HWND w = dialog->m_hWnd;
  ::ShowWindow(w, SW_SHOWNOACTIVATE);  // as the image window shows it
  dialog->SetMode(CRenderSeriesSettings::kPositionList);
  Place(10, 20, 30);
  dialog->AddPosition();
  const std::vector<int> columns = series_testing::ColumnStarts(::GetDlgItem(w, kSeriesList));
  // Stops the test if a column is missing, since the loop below reads the first start and compares
  // the others with it.
  ASSERT_EQ(columns.size(), 4u) << "X, Y, Z and D";
  // For k = 1 to 3 the stops are 40, 80 and 120 units, converted to pixels. Distances from the
  // first column cancel the list's border, and 2 pixels are left for rounding.
  for (size_t k = 1; k < columns.size(); ++k)
    EXPECT_NEAR(columns[k] - columns[0], series_testing::DialogUnitsX(w, static_cast<int>(40 * k)), 2) << k;

  dialog->SetMode(CRenderSeriesSettings::kTurnAroundX);
  std::vector<HWND> degrees;
  // The signs are found by their text, the two bytes of the degree sign in UTF-8, among the direct
  // children of the window.
  for (HWND child = ::GetWindow(w, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char text[8] = {};
    ::GetWindowTextA(child, text, sizeof text);
    if (std::string(text) == "\xC2\xB0") degrees.push_back(child);
  }
  ASSERT_EQ(degrees.size(), 2u);
  for (int spin : {1848, 1703}) {
    RECT field{};
    ::GetWindowRect(::GetDlgItem(w, spin), &field);
    const bool beside = std::any_of(degrees.begin(), degrees.end(), [&](HWND sign) {
      RECT r{};
      ::GetWindowRect(sign, &r);
      // Beside means starting at or right of the spin's right edge and overlapping it in height,
      // so a sign on another row does not count.
      return r.left >= field.right && r.top < field.bottom && r.bottom > field.top && ::IsWindowVisible(sign);
    });
    EXPECT_TRUE(beside) << "a degree sign right of the field of spin " << spin;
  }
  dialog->SetMode(CRenderSeriesSettings::kStartAndEnd);
  for (HWND sign : degrees) EXPECT_FALSE(::IsWindowVisible(sign)) << "hidden with the fan's rows";
}

TEST_F(RenderSeriesWindow, StartAndEndKeepTheirOwnPositions) {
  Open();
  dialog->SetMode(CRenderSeriesSettings::kStartAndEnd);
  IRenderSeries* ends = dialog->GetSettings().GetRenderSeries();
  ASSERT_EQ(Count(ends), 2);
  // A distance of 2 is stored as its reciprocal, a zoom of 0.5.
  dialog->m_angleX = 15, dialog->m_distance = 2;
  dialog->ApplyPosition();  // "Start" is checked
  EXPECT_DOUBLE_EQ(Entry(ends, 0)->globals.rotationX, 15);
  EXPECT_DOUBLE_EQ(Entry(ends, 0)->globals.projectionZoom, 0.5);
  // True chooses the end, entry 1, for the fields and for ApplyPosition; false goes back to the
  // start, entry 0.
  dialog->ShowStartOrEnd(true);
  dialog->m_angleX = 75;
  dialog->ApplyPosition();
  EXPECT_DOUBLE_EQ(Entry(ends, 1)->globals.rotationX, 75);
  EXPECT_DOUBLE_EQ(Entry(ends, 0)->globals.rotationX, 15);
  // Switching back loads the start into the fields and also into the view, so both show 15 again
  // after the 75 of the end.
  dialog->ShowStartOrEnd(false);
  EXPECT_DOUBLE_EQ(dialog->m_angleX, 15) << "the start is shown again";
  EXPECT_DOUBLE_EQ(current->globals.rotationX, 15);
  EXPECT_EQ(static_cast<yrel::testing::FakeRenderSeries*>(ends)->lastPositionFlags, 0xE000);
}

// The distance row's slider steps ten positions a decade; moving it moves
// the chosen end's projection.
TEST_F(RenderSeriesWindow, TheDistanceSliderMovesTheChosenEnd) {
  Open();
  dialog->SetMode(CRenderSeriesSettings::kStartAndEnd);
  IRenderSeries* ends = dialog->GetSettings().GetRenderSeries();
  const HWND w = dialog->m_hWnd, slider = ::GetDlgItem(w, CPositionSeriesDialog::kLogRowSlider);
  ::SendMessageA(slider, TBM_SETPOS, TRUE, 20);
  ::SendMessageA(w, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), reinterpret_cast<LPARAM>(slider));
  // Ten positions make a decade: position 20 is 10^2 = 100, and with the offset and the scale of
  // 0.1 the distance is 10.0001. The field rounds this to 10.0.
  const double distance = (100 + 0.001) * 0.1;
  EXPECT_NEAR(dialog->m_distance, distance, 1e-9);
  EXPECT_NEAR(Entry(ends, 0)->globals.projectionDistance, distance, 1e-9) << "the start entry";
  char text[32] = {};
  ::GetDlgItemTextA(w, kSeriesDistanceEdit, text, sizeof text);
  EXPECT_STREQ(text, "10.0");
}

// Destruction lets go of the view's properties and of the series while the
// window still stands, and then closes it.
TEST_F(RenderSeriesWindow, DestructionReleasesPropertiesAndSeriesBeforeTheWindow) {
  Open();
  const HWND w = dialog->m_hWnd;
  std::vector<std::pair<std::string, bool>> gone;
  auto* mine = new FakeRenderProperties;
  ASSERT_TRUE(dialog->SetCurrentProperties(mine));
  // The dialog now holds the only reference left, so the object dies exactly when the dialog lets
  // go. The callback below can still be set, because that reference keeps it alive.
  mine->Release();
  mine->onDestroy = [&gone, w] { gone.emplace_back("properties", ::IsWindow(w) != FALSE); };
  const struct {
    IRenderSeries* series;
    const char* name;
  } made[] = {{dialog->GetSettings().GetRenderSeries(), "start and end"},
              {dialog->GetSettings().GetPositionSeries(), "positions"}};
  for (const auto& m : made) {
    ASSERT_NE(m.series, nullptr) << m.name;
    // Each callback notes its name and whether the window still existed, so the list shows both
    // the order of release and its place before the closing of the window.
    static_cast<yrel::testing::FakeRenderSeries*>(m.series)->onDestroy = [&gone, w, name = m.name] {
      gone.emplace_back(name, ::IsWindow(w) != FALSE);
    };
  }
  dialog.reset();
  const std::vector<std::pair<std::string, bool>> expected = {
      {"properties", true}, {"positions", true}, {"start and end", true}};
  EXPECT_EQ(gone, expected);
  EXPECT_FALSE(::IsWindow(w));
}

// The view's distance puts the slider at the position below it: ten a decade, cut.
TEST_F(RenderSeriesWindow, TheViewsDistancePlacesTheSliderAtItsCutPosition) {
  Open();
  const HWND slider = ::GetDlgItem(dialog->m_hWnd, CPositionSeriesDialog::kLogRowSlider);
  // The position is ten times the logarithm of distance / 0.1, cut to a whole number: 0.5 gives
  // 6.99 and so 6, 3.0 gives 14.77 and so 14. Rounding to the nearest would give 7 and 15.
  const struct {
    double distance;
    LRESULT position;
  } cases[] = {{0.1, 0}, {0.5, 6}, {1.0, 10}, {3.0, 14}, {10.0, 20}, {100.0, 30}};
  for (const auto& c : cases) {
    current->globals.projectionDistance = c.distance;
    // Takes over the distance just written to the view; the slider follows from this call.
    dialog->ReadPosition();
    EXPECT_EQ(::SendMessageA(slider, TBM_GETPOS, 0, 0), c.position) << c.distance;
  }
}

// Leaving the turn modes clears the angle preview: its area is repainted.
TEST_F(RenderSeriesWindow, LeavingTheTurnModesClearsTheAnglePreview) {
  Open();
  const HWND w = dialog->m_hWnd;
  ::ShowWindow(w, SW_SHOW);
  // Each target mode is entered from a turn mode again, because only there is a preview to clear.
  for (LONG mode : {CRenderSeriesSettings::kStartAndEnd, CRenderSeriesSettings::kPositionList}) {
    dialog->SetMode(CRenderSeriesSettings::kTurnAroundY);
    // A copy, since leaving the turn mode empties the dialog's own rectangle.
    const RECT fan = dialog->m_previewRect;
    ASSERT_FALSE(::IsRectEmpty(&fan));
    ::UpdateWindow(w);
    RECT update{};
    // All painting was finished just before, so the update area has to be empty here. What it
    // holds after SetMode then comes from the change of mode alone.
    ASSERT_FALSE(::GetUpdateRect(w, &update, FALSE));
    dialog->SetMode(mode);
    ASSERT_TRUE(::GetUpdateRect(w, &update, FALSE)) << mode;
    // The intersection equals the fan's rectangle only if the update area covers it completely; a
    // partial repaint would leave lines of the old preview.
    RECT covered{};
    ::IntersectRect(&covered, &update, &fan);
    EXPECT_TRUE(::EqualRect(&covered, &fan)) << "mode " << mode << ": the fan's area is painted again";
    EXPECT_TRUE(::IsRectEmpty(&dialog->m_previewRect)) << mode;
  }
}

TEST_F(RenderSeriesWindow, AFileKeepsTheWholeSetUp) {
  Open();
  dialog->SetChannelCount(1);
  dialog->SetMode(CRenderSeriesSettings::kPositionList);
  dialog->OnQuickViews(32);
  Place(1, 2, 3);
  dialog->AddPosition();
  // The same place twice: equal positions are kept as separate entries, and the count of 2 must
  // survive the file.
  dialog->AddPosition();
  const std::string path = "C:\\series.r3d";
  ASSERT_TRUE(dialog->SaveFile(path.c_str()));
  // List, views and mode are all changed after saving, so that the checks below can pass only with
  // values from the file.
  dialog->ClearList();
  dialog->OnQuickViews(4);
  dialog->SetMode(CRenderSeriesSettings::kTurnAroundX);
  Codes();
  ASSERT_TRUE(dialog->LoadFile(path.c_str()));
  EXPECT_EQ(dialog->GetSettings().mode, CRenderSeriesSettings::kPositionList);
  EXPECT_EQ(dialog->m_fan.views, 32);
  EXPECT_EQ(Count(dialog->GetSettings().GetPositionSeries()), 2);
  // Loading a file sends the same two codes as selecting an entry of the list.
  EXPECT_EQ(Codes(), (std::vector<int>{kCodeEntryLoaded, kCodePositionChanged}));
  // Drive C: of the test lies in the test home folder, so the file is removed there.
  std::filesystem::remove(yrel::testing::TestHome() + "/series.r3d");
}

}  // namespace

namespace {

TEST_F(RenderSeriesWindow, ShownRowsCloseUpBelowTheNumberOfViewsPlace) {
  // With time series available, because SetMode would otherwise keep the old mode and the case
  // without rows would fail.
  Open(TRUE);
  const auto& rows = CRenderSeriesDialog::Rows();
  auto visible = [&](int id) { return (::GetWindowLongPtrA(::GetDlgItem(dialog->m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0; };
  // The height a row takes up, from its highest top to its lowest bottom, in client coordinates.
  // Left and right keep their start values, so only top and bottom of the result may be used.
  auto band = [&](const std::vector<int>& row) {
    RECT b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int id : row) {
      RECT r{};
      ::GetWindowRect(::GetDlgItem(dialog->m_hWnd, id), &r);
      ::ScreenToClient(dialog->m_hWnd, reinterpret_cast<POINT*>(&r.left));
      ::ScreenToClient(dialog->m_hWnd, reinterpret_cast<POINT*>(&r.right));
      b.top = std::min(b.top, r.top), b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
  };
  // One call converts both measures from dialog units to pixels: top becomes the first row's place
  // and bottom the gap between rows.
  RECT units{0, 74, 0, CRenderSeriesDialog::kRowGapUnits};  // the number-of-views row's top in the template
  ::MapDialogRect(dialog->m_hWnd, &units);
  // Start and end comes a second time after the time series, which hides all rows. Its rows must
  // return to the same places, whatever mode came before.
  const struct {
    LONG mode;
    std::vector<size_t> rows;  // indices into Rows(), top to bottom
  } cases[] = {{CRenderSeriesSettings::kTurnAroundX, {0, 1, 2}},
               {CRenderSeriesSettings::kTurnAroundY, {0, 1, 2}},
               {CRenderSeriesSettings::kStartAndEnd, {0, 3, 4, 5, 6, 7}},
               {CRenderSeriesSettings::kPositionList, {0, 8, 9}},
               {CRenderSeriesSettings::kTimeSeries, {}},
               {CRenderSeriesSettings::kStartAndEnd, {0, 3, 4, 5, 6, 7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    dialog->SetMode(c.mode);
    std::vector<size_t> shown;
    // The first control of a row speaks for the whole row.
    for (size_t i = 0; i < rows.size(); ++i)
      if (visible(rows[i].front())) shown.push_back(i);
    EXPECT_EQ(shown, c.rows);
    // Starts at the place of the number-of-views row. Each shown row then has to begin one gap
    // below the bottom of the row before, with no space left for the hidden rows between them.
    LONG expectedTop = units.top;
    for (size_t i : shown) {
      const RECT b = band(rows[i]);
      EXPECT_EQ(b.top, expectedTop) << "row " << i;
      expectedTop = b.bottom + units.bottom;
    }
    if (c.mode == CRenderSeriesSettings::kTurnAroundX) {
      RECT group{};
      dialog->GetControlRect(2009, &group);
      EXPECT_LT(band(rows[2]).bottom, group.bottom) << "the angle preview has room below the difference row";
    }
  }
}

}  // namespace
