#include "dataserver/toolbars/measure/IntensityProfileDialogBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/volume/PaletteRamps.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Answers the frame's request for the colour table from the store it points to. The out word
// carries the address of a table pointer, hence the cast; without a store it returns 0 and leaves
// that pointer untouched.
struct RecordingServer : IImageDataLink {
  CImageDataStore* store = nullptr;
  LinkResult GetChannelColorTable(LinkWord out) override {
    return store ? store->GetChannelColorTable(reinterpret_cast<CChannelColorTable**>(out)) : 0;
  }
};

// Builds a store with one channel per entry of types. The caller has to end it with Release, not
// delete.
CImageDataStore* MakeStore(std::vector<int> types) {
  auto* store = new CImageDataStore;
  store->Allocate(static_cast<int>(types.size()), 1, 1, 2, 2, types.data(), 0, nullptr);
  return store;
}

// The intensity-profile view stand-in: the slice it would draw at each command.
struct IntensityProfileTestView {
  struct Seen {
    int id, timeSlice, spot, lineStart, lineEnd;
  };
  // Pairs each command with the bar's slice and line values. The bar is read while this runs,
  // after the commands have been taken, so the entries of one call share the same values; call it
  // right after the action under test.
  std::vector<Seen> Handle(BarHostFrame& host, const CIntensityProfileDialogBar& bar) {
    std::vector<Seen> seen;
    // Commands with a non-zero code are taken from the record too, but not reported.
    for (const auto& c : host.TakeCommands())
      if (c.code == 0)
        seen.push_back({c.id, bar.m_timeSlicePosition, bar.m_spotPosition, bar.m_lineStart, bar.m_lineEnd});
    return seen;
  }
  static std::vector<int> Ids(const std::vector<Seen>& seen) {
    std::vector<int> ids;
    for (const Seen& s : seen) ids.push_back(s.id);
    return ids;
  }
};

class IntensityProfileBarTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "IntensityProfileBarTest";
    // A null value deletes the entry, so the bar constructed below does not start with a width or
    // colour saved by an earlier test.
    WriteProfileStringValue("MeanOfLineFlags", "LineWidth", nullptr);
    WriteProfileStringValue("MeanOfLineFlags", "Color", nullptr);
    store = MakeStore({kImageType8Bit, kImageType8Bit});
    server.store = store;
    host = BarHostFrame::Open(RECT{10, 10, 610, 900});
    ASSERT_NE(host, nullptr);
    host->m_imageData.m_linkA = &server;
    bar = std::make_unique<CIntensityProfileDialogBar>();
    ASSERT_TRUE(host->AddBar(bar.get(), true, false));
    ASSERT_TRUE(host->ShowBar(bar.get(), TRUE));
    ASSERT_EQ(bar->SetChannels(2, store), 1);
    // Length and count go in before the ranges that have to lie within them.
    bar->SetLineLength(100);
    bar->SetTimeCount(40);
    // The start setters take a zero-based position and the bar keeps it one-based, so 19 becomes
    // 20; the end setters keep the number as given.
    bar->SetLineStart(19);  // 20
    bar->SetLineEnd(60);
    bar->SetTimeStart(9);  // 10
    bar->SetTimeEnd(30);
    // Drops what the set-up itself sent, so that a test counts only its own commands.
    host->TakeCommands();
  }
  // The bar goes before the window that hosts it, and the store is released only after both are
  // gone and the pending messages have been pumped.
  void TearDown() override {
    bar.reset();
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    store->Release();
    ReportingTest::TearDown();
  }
  // Sends a press and a release to the middle of the button, so the toolbar's own mouse handling
  // runs. A failed ASSERT leaves only this helper; the calling test carries on.
  static void Click(CKqvToolbarControl& toolbar, int id) {
    RECT r{};
    ASSERT_TRUE(toolbar.GetButtonRectById(id, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    toolbar.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
  }
  // Text set by code does not count as a user's change, so the modified flag is raised by hand
  // before Enter commits the value.
  static void Type(CEdit& edit, const char* text) {
    edit.SetWindowText(text);
    edit.SendMessage(EM_SETMODIFY, TRUE);
    edit.SendMessage(WM_CHAR, VK_RETURN);
    Pump();
  }
  CEdit& Edit(int row) { return bar->m_edits[row]; }
  bool Enabled(CWnd& w) { return ::IsWindowEnabled(w.m_hWnd) != FALSE; }

  RecordingServer server;
  CImageDataStore* store = nullptr;
  BarHostFrame* host = nullptr;
  std::unique_ptr<CIntensityProfileDialogBar> bar;
  IntensityProfileTestView view;
};

// Indexes into m_edits, which the sliders share. The tests also use row 0, the profile distance,
// and row 1, the fill level, by number.
constexpr int kSliceRow = 2, kLineEndRow = 4, kTimeEndRow = 6;

// The display, tool and option buttons show their pictures, raised, sunken
// and disabled as the toolbar control composes them (the colour and width
// buttons keep what the bar draws), and each palette button its 50 x 10 ramp.
TEST_F(IntensityProfileBarTest, TheButtonsShowTheirPicturesAndThePalettesTheirRamps) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  // The fixture's bar was built before the pictures were added, so this test needs a second one
  // and hides the first.
  auto shown = std::make_unique<CIntensityProfileDialogBar>();
  ASSERT_TRUE(host->AddBar(shown.get(), true, false));
  ASSERT_TRUE(host->ShowBar(bar.get(), FALSE));
  ASSERT_TRUE(host->ShowBar(shown.get(), TRUE));
  Pump();
  const std::vector<CKqvToolbarControl*> toolbars = {&shown->m_display, &shown->m_tools, &shown->m_options};
  const std::set<int> own = {kCmdProfileToolColor, kCmdProfileToolWidth};
  ExpectPicturesOnEveryButton("Intensity profile", toolbars, true, own);
  ExpectFacesComposeThePictures("Intensity profile", toolbars, own);
  ExpectPicturesAlone("Intensity profile", toolbars,
                      {kCmdProfileToolSelection, kCmdProfileToolRectangle, kCmdProfileToolAll});
  for (int palette : {kCmdProfileMono, kCmdProfileRainbow, kCmdProfileSixStep}) {
    CToolbarButton* button = nullptr;
    for (int i = 0; i < shown->m_palette.GetButtonCount(); ++i)
      if (shown->m_palette.GetButton(i)->m_commandId == palette) button = shown->m_palette.GetButton(i);
    ASSERT_NE(button, nullptr) << palette;
    ASSERT_NE(button->GetImage(), nullptr) << palette;
    const SIZE size = button->GetImageSize();
    EXPECT_EQ(size.cx, 50) << palette;
    EXPECT_EQ(size.cy, 10) << palette;
    // The expected ramp is a bitmap of its own, so the two are compared by pixels, not by handle,
    // and it has to be deleted here.
    HBITMAP ramp = CreatePaletteBitmap(RECT{0, 0, 50, 10}, palette);
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(PicturePixels(button->GetImage(), size), PicturePixels(ramp, SIZE{50, 10})) << palette;
    ::DeleteObject(ramp);
  }
  // The window is destroyed while its object still exists; the unique_ptr deletes the object
  // afterwards.
  shown->DestroyWindow();
}

}  // namespace

// Each slice mode starts in the middle of its range the first time and later returns to its last
// position. The single slice edit shows the value of the active mode.
TEST_F(IntensityProfileBarTest, TheTwoSliceModesExcludeEachOtherAndRememberTheirPlace) {
  EXPECT_FALSE(Enabled(bar->m_edits[kSliceRow])) << "no slice mode: no slice value";
  EXPECT_FALSE(bar->m_options.IsButtonEnabled(kCmdProfileTable));
  Click(bar->m_options, kCmdProfileTimeSlice);
  EXPECT_EQ(bar->m_timeSlicePosition, 20) << "the middle of 10 to 30";
  EXPECT_EQ(bar->m_sliceValue, 20);
  EXPECT_TRUE(Enabled(bar->m_edits[kSliceRow]));
  EXPECT_TRUE(bar->m_options.IsButtonEnabled(kCmdProfileTable));
  Type(bar->m_edits[kSliceRow], "25");
  EXPECT_EQ(bar->m_timeSlicePosition, 25);
  Click(bar->m_options, kCmdProfileSpotSlice);
  EXPECT_FALSE(bar->IsTimeSlice());
  EXPECT_TRUE(bar->IsSpotSlice());
  EXPECT_EQ(bar->m_spotPosition, 40) << "the middle of 20 to 60";
  // The midpoint would give 20 again; 25 shows that the typed value outlived the switch to the
  // spot slice.
  Click(bar->m_options, kCmdProfileTimeSlice);
  EXPECT_EQ(bar->m_sliceValue, 25) << "the last time slice comes back";
  EXPECT_FALSE(bar->IsSpotSlice());
  const auto ids = IntensityProfileTestView::Ids(view.Handle(*host, *bar));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kProfileSliceEdit), 4) << "three toggles and one typed value";
  // Clicking the pushed button switches its mode off, which leaves no slice and so disables the
  // slice edit and both table buttons.
  Click(bar->m_options, kCmdProfileTimeSlice);  // released
  EXPECT_FALSE(Enabled(bar->m_edits[kSliceRow]));
  EXPECT_FALSE(bar->m_options.IsButtonEnabled(kCmdProfileTable));
  EXPECT_FALSE(bar->m_options.IsButtonEnabled(kCmdProfileTableCopy));
}

// A typed limit drags along what it would leave outside: an end of 22 pulls the slice down from 28
// to 22.
TEST_F(IntensityProfileBarTest, NarrowingTheTimeRangePullsTheSliceIn) {
  Click(bar->m_options, kCmdProfileTimeSlice);
  Type(bar->m_edits[kSliceRow], "28");
  Type(Edit(kTimeEndRow), "22");
  EXPECT_EQ(bar->m_sliceValue, 22);
  EXPECT_EQ(bar->m_timeSlicePosition, 22);
  bar->SetTimeStart(24);  // 25 > end 22: the end is not dragged by the view's call
  EXPECT_EQ(bar->m_timeStart, 25);
  host->TakeCommands();
  Type(Edit(kLineEndRow), "10");
  const auto seen = view.Handle(*host, *bar);
  // The line start was 20, so an end of 10 moves both limits. The range change is announced before
  // the edit's own command.
  EXPECT_EQ(IntensityProfileTestView::Ids(seen), (std::vector<int>{kCmdProfileRangeChanged, kProfileLineEndEdit}));
  EXPECT_EQ(seen[0].lineStart, 10) << "the start follows the end down";
  Click(bar->m_tools, kCmdProfileToolAll);
  EXPECT_EQ(bar->m_lineStart, 1);
  EXPECT_EQ(bar->m_lineEnd, 100);
  EXPECT_EQ(bar->m_timeEnd, 40);
}

// The expectations per mode are whether the fill level and palettes are usable, and whether the
// distance edit is.
TEST_F(IntensityProfileBarTest, DisplayModeGatesFillLevelPalettesAndDistance) {
  struct Case {
    int mode;
    bool fill, distance;
  } cases[] = {{kCmdProfileGrid, false, true}, {kCmdProfileFilled, true, false}, {kCmdProfileProfile, true, true}};
  for (const Case& c : cases) {
    bar->SetDisplayMode(c.mode);
    EXPECT_EQ(Enabled(bar->m_edits[1]), c.fill) << c.mode;
    EXPECT_EQ(Enabled(bar->m_sliders[1]), c.fill);
    EXPECT_EQ(bar->m_palette.IsButtonEnabled(kCmdProfileRainbow) != FALSE, c.fill);
    EXPECT_EQ(Enabled(bar->m_edits[0]), c.distance);
  }
  // The loop ends in a mode that enables the palettes. With the grid mode last, the click below
  // would meet a disabled button.
  EXPECT_EQ(bar->GetPalette(), kCmdProfileMono);
  Click(bar->m_palette, kCmdProfileSixStep);
  EXPECT_EQ(bar->GetPalette(), kCmdProfileSixStep);
}

TEST_F(IntensityProfileBarTest, FillFractionAndLevelsFollowTheChannels) {
  EXPECT_EQ(bar->m_levels, 256);
  EXPECT_DOUBLE_EQ(bar->GetFillFraction(), 1.0);
  Type(Edit(1), "64");
  // The fraction is the share of levels from the fill level up: (256 - 64) / 256 = 0.75.
  EXPECT_DOUBLE_EQ(bar->GetFillFraction(), 0.75);
  Type(Edit(1), "300");
  EXPECT_EQ(bar->m_fillLevel, 64) << "beyond 255: refused";
  CImageDataStore* twelve = MakeStore({kImageType8Bit, kImageType12Bit});
  ASSERT_EQ(bar->SetChannels(2, twelve), 1);
  // The channel with the most levels sets the scale: 256 and 4096 give 4096. The fill level stays
  // at 64, so the fraction rises to about 0.984.
  EXPECT_EQ(bar->m_levels, 4096);
  EXPECT_DOUBLE_EQ(bar->GetFillFraction(), (4096.0 - 64) / 4096);
  ASSERT_EQ(bar->SetChannels(1, nullptr), 1);
  EXPECT_EQ(bar->m_channels.GetButtonCount(), 0);
  twelve->Release();
  bar->SetProfileDistanceMax(5);
  // Unlike a typed fill level beyond the scale, which is refused, a distance of 9 is cut to the
  // maximum of 5.
  bar->SetProfileDistance(9);
  EXPECT_EQ(bar->m_profileDistance, 5);
}

TEST_F(IntensityProfileBarTest, WidthAndColourAreSharedWithTheMeanOfLineBar) {
  Click(bar->m_options, kCmdProfileShowImage);
  host->TakeCommands();
  RECT r{};
  ASSERT_TRUE(bar->m_tools.GetButtonRectById(kCmdProfileToolWidth, &r));
  // The popup opens on the press alone, so the release is sent to the popup, where it picks the
  // cell.
  bar->m_tools.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 2));
  Pump();
  ASSERT_NE(bar->GetWidthPopup(), nullptr);
  RECT item{};
  ASSERT_TRUE(bar->GetWidthPopup()->GetItemRect(1, &item));
  bar->GetWidthPopup()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.left + 3, item.top + 3));
  Pump();
  // Cells count from 0 and widths from 1, so cell 1 means width 2.
  EXPECT_EQ(bar->m_lineWidth, 2);
  EXPECT_EQ(GetProfileLong("MeanOfLineFlags", "LineWidth", -1, -1, 9), 2);
  const auto ids = IntensityProfileTestView::Ids(view.Handle(*host, *bar));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kCmdProfileStyleChanged), 1);
  // This bar never gets a window: its constructor alone has to pick up the width that the other
  // bar saved.
  CIntensityProfileDialogBar next;
  EXPECT_EQ(next.m_lineWidth, 2);
  bar->ReleaseToolButtons();
  EXPECT_TRUE(bar->IsNoEditMode());
}
