/*
 * Drives three measuring toolbars, the profile bar, the line-scan diagram bar and the line-scan
 * image bar, inside a real host frame window and checks what they show, remember and post. A test
 * opens its bars through the fixture, acts on them by calling their methods or by sending mouse
 * messages to their toolbars, and then reads the bar's state. The host frame records the commands
 * that reach it; reading them also empties the record, so an expected list covers what happened
 * since the previous reading. Line width and colour pass from one bar to the next through stored
 * profile settings, which the fixture resets before each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/measure/LinscanDiagramDialogBar.h"
#include "dataserver/toolbars/measure/LinscanXyDialogBar.h"
#include "dataserver/toolbars/controls/ColorPalette.h"
#include "dataserver/toolbars/measure/ProfileDialogBar.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonTooltips.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/foundation/testing/WordedString.h"

namespace {

// Owns the opened bars and the frame they sit in. Bars must be opened after SetUp has created the
// frame, and the raw pointers that Open returns stay valid until TearDown clears the list.
class ProfileAndLinscanBarsTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "ProfileAndLinscanBarsTest";
    // The tests choose widths and colours, and a bar opened later starts with the stored choice.
    // Resetting both entries keeps one test's choice from becoming the next test's default.
    WriteProfileStringValue("LinescanXY", "ProfileLineWidth", nullptr);
    WriteProfileStringValue("LinescanXY", "ProfileColor", nullptr);
    host = BarHostFrame::Open(RECT{10, 10, 610, 760});
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    // The bars are destroyed while their frame still exists. The frame window goes next, if a test
    // has not closed it already, and Pump lets the messages left over from that run out before the
    // base fixture finishes.
    bars.clear();
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  // Creates a bar, hands its ownership to the fixture and shows it in the frame. It returns null
  // when adding or showing fails, so callers check the pointer before use. A test may open several
  // bars, also of the same type.
  template <class Bar>
  Bar* Open() {
    auto made = std::make_unique<Bar>();
    Bar* bar = made.get();
    bars.push_back(std::move(made));
    if (!host->AddBar(bar, false, false) || !host->ShowBar(bar, TRUE)) return nullptr;
    // Opening may leave commands in the frame's record. Dropping them here means Posted reports
    // just what the test itself causes, but it also drops unread commands from earlier steps, so
    // read those before opening another bar.
    host->TakeCommands();
    return bar;
  }
  // Presses and releases the left button at the middle of the button with the given command id, in
  // the toolbar's own coordinates. A failed ASSERT in this helper leaves the helper but not the
  // calling test, which then goes on without the click.
  static void Click(CKqvToolbarControl& toolbar, int id) {
    RECT r{};
    ASSERT_TRUE(toolbar.GetButtonRectById(id, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    toolbar.SendMessage(WM_LBUTTONUP, 0, at);
    // SendMessage returns once the toolbar has handled the click; whatever was posted meanwhile
    // still waits in the queue, so it is pumped before the caller looks at results.
    Pump();
  }
  // Opens the button's popup and chooses item `index` in it.
  static void Choose(CKqvToolbarControl& toolbar, int id, int index) {
    // The index counts from zero, so in the width popup item 4 is width 5. There is no release on
    // the toolbar: the press opens the popup, and the release goes to the popup, as when the user
    // drags from the button to an item.
    RECT r{};
    ASSERT_TRUE(toolbar.GetButtonRectById(id, &r));
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 2));
    CKqvToolbarPopup* popup = toolbar.GetPopup(id);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsWindowVisible());
    const RECT item = popup->GetItem(index)->m_rect;
    // The item rectangle is in the popup's coordinates, so both messages go to the popup window
    // and not to the toolbar. The pointer is moved onto the item first, then released at the same
    // spot.
    popup->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(item.left + 2, item.top + 2));
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.left + 2, item.top + 2));
    Pump();
  }
  // Returns the ids of the plain commands since the last reading, in the order they came. Entries
  // with a notification code other than 0 are dropped, and the record is empty afterwards, so a
  // second call in a row returns nothing old.
  std::vector<int> Posted() {
    std::vector<int> ids;
    for (const auto& c : host->TakeCommands())
      if (c.code == 0) ids.push_back(c.id);
    return ids;
  }
  BarHostFrame* host = nullptr;
  // Held by the common base class so that one list can own bars of the three types in these tests.
  std::vector<std::unique_ptr<CDialogBarWithPipes>> bars;
};

// The mouse-mode, marker, table and diagram-in-image buttons of the three
// bars show their pictures, raised, sunken and disabled as the toolbar
// control composes them; the widths and the line-scan bar's width and
// colour buttons keep what the bars draw.
TEST_F(ProfileAndLinscanBarsTest, TheButtonsShowTheirPicturesInEachLook) {
  // The pictures are added before the bars open, so that they are there when the bars set up their
  // buttons, and they stay for the length of the test.
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  auto* profile = Open<CProfileDialogBar>();
  auto* diagram = Open<CLinscanDiagramDialogBar>();
  auto* xy = Open<CLinscanXyDialogBar>();
  ASSERT_TRUE(profile && diagram && xy);
  const struct {
    const char* name;
    CDialogBarWithPipes* bar;
    std::vector<CKqvToolbarControl*> toolbars;
    // Command ids whose faces the bar draws itself; both checks below receive them so as to treat
    // these buttons apart from those with module pictures.
    std::set<int> own;
  } bars[] = {
      {"Profile",
       profile,
       {&profile->m_modes, &profile->m_markers, &profile->m_table, &profile->m_diagramInImage},
       {}},
      {"Line-scan diagram", diagram, {&diagram->m_markers, &diagram->m_table}, {}},
      {"Line-scan image", xy, {&xy->m_toolbar}, {kCmdLineWidth, kCmdLineColor}},
  };
  for (const auto& b : bars) {
    // Hides the three bars first and then shows the one under check, so that the bars do not
    // compete for room in the frame while the faces are examined.
    for (const auto& other : bars) host->ShowBar(other.bar, FALSE);
    ASSERT_TRUE(host->ShowBar(b.bar, TRUE)) << b.name;
    Pump();
    ExpectPicturesOnEveryButton(b.name, b.toolbars, true, b.own);
    ExpectFacesComposeThePictures(b.name, b.toolbars, b.own);
  }
}

// Hovering any button of the three bars shows its tooltip title, the text
// after the line break of the string numbered like its command.
// The width choices show the module's line pictures, bitmaps 1159 to 1164
// for widths 1 to 6: the profile bar's width buttons and the line-scan
// bar's width popup; the popup's button shows the chosen width's picture.
TEST_F(ProfileAndLinscanBarsTest, TheWidthChoicesShowTheModulesLinePictures) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  auto* profile = Open<CProfileDialogBar>();
  auto* xy = Open<CLinscanXyDialogBar>();
  ASSERT_TRUE(profile && xy);
  // Compares pixels rather than bitmap handles, because the button's bitmap and the freshly drawn
  // one are different objects. The bitmap number is 1158 plus the width, so width 1 gives 1159 and
  // width 6 gives 1164. A missing button, image or picture counts as unequal instead of being
  // dereferenced.
  auto same = [](CToolbarButton* shown, int width) {
    HBITMAP picture = DrawnButtonPicture(static_cast<UINT>(1158 + width));
    const bool equal = shown && shown->GetImage() && picture &&
                       PicturePixels(shown->GetImage(), shown->GetImageSize()) ==
                           PicturePixels(picture, shown->GetImageSize());
    // The bitmap drawn for the comparison belongs to this lambda and is deleted on both outcomes.
    if (picture) ::DeleteObject(picture);
    return equal;
  };
  // The count is asserted first because the loop then reads the buttons by index. Buttons count
  // from 0 and widths from 1, hence w - 1.
  ASSERT_EQ(profile->m_widths.GetButtonCount(), 6);
  for (int w = 1; w <= 6; ++w) EXPECT_TRUE(same(profile->m_widths.GetButton(w - 1), w)) << "profile width " << w;
  // The popup's items can be examined without opening it by a click.
  CKqvToolbarPopup* popup = xy->m_toolbar.GetPopup(kCmdLineWidth);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetItemCount(), 6);
  for (int w = 1; w <= 6; ++w) EXPECT_TRUE(same(popup->GetItem(w - 1), w)) << "line-scan width " << w;
}

// With the module's pictures the buttons show their pictures alone; only
// "Diagr. in Image" carries a caption.
TEST_F(ProfileAndLinscanBarsTest, ButtonsWithPicturesCarryNoCaptionButDiagramInImage) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  auto* profile = Open<CProfileDialogBar>();
  auto* diagram = Open<CLinscanDiagramDialogBar>();
  auto* xy = Open<CLinscanXyDialogBar>();
  ASSERT_TRUE(profile && diagram && xy);
  // One row per toolbar: the command ids it must hold and the caption each of them must carry, an
  // empty one for buttons that show a picture alone.
  const struct {
    const char* bar;
    CKqvToolbarControl* toolbar;
    std::vector<int> ids;
    const char* caption;
  } cases[] = {
      {"profile", &profile->m_modes, {2548, 2535, 2546, 2545}, ""},
      {"profile", &profile->m_markers, {2542, 2550, 2543, 2536}, ""},
      {"profile", &profile->m_table, {2549, 2539, 2547}, ""},
      {"profile", &profile->m_diagramInImage, {2540}, "Diagr. in Image"},
      {"line-scan diagram", &diagram->m_markers, {2172, 2176, 2173, 2170}, ""},
      {"line-scan diagram", &diagram->m_table, {2175, 2171, 2174}, ""},
      {"line-scan image", &xy->m_toolbar, {2548, 2535, 2544, 2541, 2538}, ""},
  };
  for (const auto& c : cases) {
    // The line-scan image toolbar has one button more than its row lists: five ids stand for six
    // buttons. The other toolbars must match their lists exactly, so a button added to one of them
    // fails here until it is listed.
    ASSERT_EQ(c.toolbar->GetButtonCount() - (c.toolbar == &xy->m_toolbar ? 1 : 0), static_cast<int>(c.ids.size()))
        << c.bar;
    for (int id : c.ids) {
      CToolbarButton* button = nullptr;
      // Looks the button up by its command id, so the order of the buttons within the toolbar does
      // not matter to this test.
      for (int i = 0; i < c.toolbar->GetButtonCount(); ++i)
        if (c.toolbar->GetButton(i)->m_commandId == id) button = c.toolbar->GetButton(i);
      ASSERT_NE(button, nullptr) << c.bar << " " << id;
      EXPECT_EQ(button->GetText(), c.caption) << c.bar << " " << id;
      EXPECT_NE(button->GetImage(), nullptr) << c.bar << " " << id;
    }
  }
}

TEST_F(ProfileAndLinscanBarsTest, EveryButtonShowsItsTooltip) {
  auto* profile = Open<CProfileDialogBar>();
  auto* diagram = Open<CLinscanDiagramDialogBar>();
  auto* xy = Open<CLinscanXyDialogBar>();
  ASSERT_TRUE(profile && diagram && xy);
  // Exact titles for the marker and zoom buttons of the two diagram toolbars. Other buttons need
  // only show some text.
  const std::map<int, std::string> titles = {
      {2542, "Marker 1"}, {2543, "Marker 2"}, {2550, "Diagram Zoom"}, {2536, "Diagram autozoom"},
      {2172, "Marker 1"}, {2173, "Marker 2"}, {2176, "Diagram Zoom"}, {2170, "Diagram Autozoom"}};
  // Counts the listed titles that were really compared. Without it, a button that is hidden or has
  // lost its id would be skipped silently and the test would still pass.
  int checked = 0;
  const std::vector<std::pair<CDialogBarWithPipes*, std::vector<CKqvToolbarControl*>>> shown = {
      {profile, {&profile->m_modes, &profile->m_markers, &profile->m_table, &profile->m_diagramInImage}},
      {diagram, {&diagram->m_markers, &diagram->m_table}},
      {xy, {&xy->m_toolbar}}};
  for (const auto& [bar, toolbars] : shown) {
    // A tooltip needs a button that is on screen, so the bars take turns: the three are hidden and
    // the one to hover is shown again.
    for (const auto& other : shown) host->ShowBar(other.first, FALSE);
    ASSERT_TRUE(host->ShowBar(bar, TRUE));
    Pump();
    for (CKqvToolbarControl* toolbar : toolbars)
      for (int i = 0; i < toolbar->GetButtonCount(); ++i) {
        const int id = toolbar->GetButton(i)->m_commandId;
        // Entries without a positive command id and hidden buttons have nothing to hover, so they
        // are passed over.
        if (id <= 0 || toolbar->GetButton(i)->IsHidden()) continue;
        const std::string text = HoverTooltip(*toolbar, i);
        EXPECT_FALSE(text.empty()) << "no tooltip for " << id;
        if (const auto title = titles.find(id); title != titles.end()) {
          EXPECT_EQ(text, title->second) << id;
          ++checked;
        }
      }
  }
  EXPECT_EQ(checked, static_cast<int>(titles.size())) << "every listed button was found on a bar";
}

}  // namespace

// Copy and Save need two things at once: the table is shown and a table is available. The test
// walks through the combinations: not shown, shown but unavailable, shown and available, then
// hidden again while still available.
TEST_F(ProfileAndLinscanBarsTest, TheDiagramBarsTableButtonsNeedAShownAndAvailableTable) {
  auto* bar = Open<CLinscanDiagramDialogBar>();
  ASSERT_NE(bar, nullptr);
  auto copyOn = [&] { return bar->m_table.IsButtonEnabled(kCmdLinscanCopyTable) != FALSE; };
  auto saveOn = [&] { return bar->m_table.IsButtonEnabled(kCmdLinscanSaveTable) != FALSE; };
  EXPECT_FALSE(copyOn()) << "Show Table is up";
  // Availability is withdrawn before the click, so that the click alone cannot enable the buttons.
  bar->SetTableAvailable(FALSE);
  Click(bar->m_table, kCmdLinscanShowTable);
  EXPECT_TRUE(bar->IsTableShown());
  EXPECT_FALSE(copyOn()) << "no table yet";
  EXPECT_FALSE(saveOn());
  // Takes effect at once on a table that is already shown; no further click is needed.
  bar->SetTableAvailable(TRUE);
  EXPECT_TRUE(copyOn());
  EXPECT_TRUE(saveOn());
  Click(bar->m_table, kCmdLinscanShowTable);
  EXPECT_FALSE(copyOn());
  // Show Table is a toggle and posts the same command for both directions. SetTableAvailable adds
  // nothing to the list.
  EXPECT_EQ(Posted(), (std::vector<int>{kCmdLinscanShowTable, kCmdLinscanShowTable}));
}

// Zoom is down at the start and gives way to a marker, and the other way round, so marker mode
// simply tells which part of the group is active. The final list holds the three clicks and
// nothing for SelectMarker2: a choice made by code is not posted.
TEST_F(ProfileAndLinscanBarsTest, TheDiagramBarsMarkersAndZoomAreOneGroup) {
  auto* bar = Open<CLinscanDiagramDialogBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->m_markers.IsButtonDown(kCmdLinscanZoom));
  EXPECT_FALSE(bar->IsMarkerMode());
  bar->SelectMarker2();
  EXPECT_TRUE(bar->IsMarkerMode());
  EXPECT_FALSE(bar->m_markers.IsButtonDown(kCmdLinscanZoom));
  Click(bar->m_markers, kCmdLinscanZoom);
  EXPECT_FALSE(bar->IsMarkerMode());
  Click(bar->m_markers, kCmdLinscanMarker1);
  EXPECT_TRUE(bar->IsMarkerMode());
  Click(bar->m_markers, kCmdLinscanAutozoom);
  EXPECT_EQ(Posted(), (std::vector<int>{kCmdLinscanZoom, kCmdLinscanMarker1, kCmdLinscanAutozoom}));
  // Spare height puts the table toolbar at the bottom.
  const CSize natural = bar->CalcLayout(0, 0);
  // Layout with 0, 0 gives the natural size; larger values stretch the bar and move its
  // rectangles. If the natural height were 200, the table toolbar would end at 200 + 60 - 4 = 256,
  // leaving a margin of 4 below it.
  const CSize tall = bar->CalcLayout(natural.cx + 20, natural.cy + 60);
  EXPECT_EQ(tall.cx, natural.cx + 20);
  EXPECT_EQ(bar->m_tableRect.bottom, natural.cy + 60 - 4);
}

// Widths run from 1 to 6 while the stored setting is the popup's item number, from 0 to 5. The
// default item 3 is therefore width 4, and choosing item 4 gives width 5 and stores 4.
TEST_F(ProfileAndLinscanBarsTest, TheLineBarsWidthIsClampedAndWidthAndColourAreKept) {
  auto* bar = Open<CLinscanXyDialogBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetLineWidth(), 4) << "default item 3";
  EXPECT_EQ(bar->GetLineColor(), RGB(255, 0, 0));
  // Values outside the range go to the nearer end: 0 and -3 become 1, 9 becomes 6. Values inside
  // it, the ends included, are kept.
  struct Case {
    int set, got;
  } cases[] = {{0, 1}, {1, 1}, {6, 6}, {9, 6}, {-3, 1}, {2, 2}};
  for (const Case& c : cases) {
    bar->SetLineWidth(c.set);
    EXPECT_EQ(bar->GetLineWidth(), c.got) << c.set;
  }
  Choose(bar->m_toolbar, kCmdLineWidth, 4);
  EXPECT_EQ(bar->GetLineWidth(), 5);
  EXPECT_EQ(GetProfileLong("LinescanXY", "ProfileLineWidth", -1, -1, 99), 4);
  Choose(bar->m_toolbar, kCmdLineColor, 12);
  EXPECT_EQ(bar->GetLineColor(), CColorPalette::kColors[12]);
  // The colour is stored as the colour value itself, not as its place in the palette, unlike the
  // width.
  EXPECT_EQ(GetProfileLong("LinescanXY", "ProfileColor", -1, -1, 0xFFFFFF),
            static_cast<long>(CColorPalette::kColors[12]));
  // Read before the second bar opens, because Open empties the frame's record. The SetLineWidth
  // calls above have left no entry in it.
  EXPECT_EQ(Posted(), (std::vector<int>{kCmdLineWidth, kCmdLineColor}));
  auto* next = Open<CLinscanXyDialogBar>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetLineWidth(), 5) << "the next image window starts with the choice";
  EXPECT_EQ(next->GetLineColor(), CColorPalette::kColors[12]);
}

TEST_F(ProfileAndLinscanBarsTest, StoredLineSettingsOutsideTheirRangeAreClamped) {
  // Stored before the bar opens, since the bar takes its starting width from the setting. Item 9
  // would be width 10, which comes out as the largest width, 6.
  WriteProfileLong("LinescanXY", "ProfileLineWidth", 9);
  auto* bar = Open<CLinscanXyDialogBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetLineWidth(), 6);
}

// No mode is active at first, and choosing one releases the previous one, whether by click or by
// method. Just the click on the spline button appears among the posted commands; the two Select
// calls stay silent.
TEST_F(ProfileAndLinscanBarsTest, TheLineBarsMouseModesAreOneGroup) {
  auto* bar = Open<CLinscanXyDialogBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsMoveLineMode() || bar->IsSetLineMode() || bar->IsSplineMode());
  bar->SelectSetLineMode();
  EXPECT_TRUE(bar->IsSetLineMode());
  Click(bar->m_toolbar, kCmdLineSplineMode);
  EXPECT_TRUE(bar->IsSplineMode());
  EXPECT_FALSE(bar->IsSetLineMode());
  bar->SelectMoveLineMode();
  EXPECT_TRUE(bar->IsMoveLineMode());
  EXPECT_FALSE(bar->IsSplineMode());
  EXPECT_EQ(Posted(), std::vector<int>{kCmdLineSplineMode});
  const CSize natural = bar->CalcLayout(0, 0);
  // Spare width is refused and spare height is taken, so the bar can fill a taller column without
  // growing wider.
  EXPECT_EQ(bar->CalcLayout(natural.cx + 50, 0).cx, natural.cx) << "keeps its content width";
  EXPECT_EQ(bar->CalcLayout(0, natural.cy + 30).cy, natural.cy + 30);
}

// Unlike the line-scan image bar, this bar does not clamp its width: 0 and 7 are kept as they are,
// and no width button is down for them. Widths 1 to 6 have buttons with consecutive command ids,
// so width w belongs to kCmdProfileWidth1 + w - 1.
TEST_F(ProfileAndLinscanBarsTest, TheProfileBarsWidthButtonsFollowTheWidth) {
  auto* bar = Open<CProfileDialogBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetLineWidth(), 1);
  EXPECT_TRUE(bar->m_widths.IsButtonDown(kCmdProfileWidth1));
  bar->SetLineWidth(0);
  EXPECT_EQ(bar->GetLineWidth(), 0);
  for (int id = kCmdProfileWidth1; id <= kCmdProfileWidth6; ++id) EXPECT_FALSE(bar->m_widths.IsButtonDown(id)) << id;
  bar->SetLineWidth(4);
  EXPECT_TRUE(bar->m_widths.IsButtonDown(kCmdProfileWidth1 + 3));
  bar->SetLineWidth(7);
  EXPECT_EQ(bar->GetLineWidth(), 7);
  // The button of the former width 4 must come up, although width 7 has no button that could
  // replace it.
  EXPECT_FALSE(bar->m_widths.IsButtonDown(kCmdProfileWidth1 + 3));
  Click(bar->m_widths, kCmdProfileWidth6);
  EXPECT_EQ(bar->GetLineWidth(), 6);
  Click(bar->m_widths, kCmdProfileWidth1 + 1);
  EXPECT_EQ(bar->GetLineWidth(), 2);
  EXPECT_EQ(Posted(), (std::vector<int>{kCmdProfileWidth6, kCmdProfileWidth1 + 1}));
}

// Walks through the bar's toolbars in turn. A mouse mode leaves marker mode off, and Copy and Save
// become available once the table is shown, here without a separate call that announces a table.
// The posted list again holds the three clicks but not the two Select calls.
TEST_F(ProfileAndLinscanBarsTest, TheProfileBarsModesMarkersAndTable) {
  auto* bar = Open<CProfileDialogBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsMoveLineMode() || bar->IsSetLineMode() || bar->IsPolyLineMode() || bar->IsFreeShapeMode());
  bar->SelectSetLineMode();
  EXPECT_TRUE(bar->IsSetLineMode());
  Click(bar->m_modes, kCmdProfileFreeShapeMode);
  EXPECT_TRUE(bar->IsFreeShapeMode());
  EXPECT_FALSE(bar->IsSetLineMode());
  EXPECT_FALSE(bar->IsMarkerMode());
  bar->SelectMarker1();
  EXPECT_TRUE(bar->IsMarkerMode());
  Click(bar->m_diagramInImage, kCmdProfileDiagramInImage);
  EXPECT_TRUE(bar->IsDiagramInImage());
  EXPECT_FALSE(bar->m_table.IsButtonEnabled(kCmdProfileCopyTable));
  Click(bar->m_table, kCmdProfileShowTable);
  EXPECT_TRUE(bar->IsTableShown());
  EXPECT_TRUE(bar->m_table.IsButtonEnabled(kCmdProfileCopyTable));
  EXPECT_TRUE(bar->m_table.IsButtonEnabled(kCmdProfileSaveTable));
  EXPECT_EQ(Posted(), (std::vector<int>{kCmdProfileFreeShapeMode, kCmdProfileDiagramInImage, kCmdProfileShowTable}));
}

// Paints the colour window into a memory canvas and reads the colours back from there, so what
// other windows cover on the screen does not matter.
TEST_F(ProfileAndLinscanBarsTest, TheProfileBarsColourWindowShowsTwentyColoursAndPostsAChoice) {
  auto* bar = Open<CProfileDialogBar>();
  ASSERT_NE(bar, nullptr);
  RECT size{};
  bar->m_colors.CalcSize(&size);
  EXPECT_EQ(size.right, 36);
  EXPECT_EQ(size.bottom, 91);
  EXPECT_EQ(bar->GetDrawingColor(), RGB(255, 0, 0));
  RECT client{};
  bar->m_colors.GetClientRect(&client);
  DibCanvas canvas(client.right, client.bottom);
  bar->m_colors.PaintInto(canvas.Dc());
  for (int i = 0; i < CProfileColorSelectWindow::kColorCount; ++i) {
    const RECT r = bar->m_colors.GetCellRect(i);
    // Samples the middle of the cell, away from its border.
    EXPECT_EQ(canvas.At((r.left + r.right) / 2, (r.top + r.bottom) / 2), CProfileColorSelectWindow::kColors[i]) << i;
  }
  const RECT preview = bar->m_colors.GetPreviewRect();
  EXPECT_EQ(canvas.At((preview.left + preview.right) / 2, (preview.top + preview.bottom) / 2), RGB(255, 0, 0));
  const RECT green = bar->m_colors.GetCellRect(2);
  // The press alone makes the choice; no release is sent. Cell 2 is pure green, which differs from
  // the red the bar starts with, so a press without effect would be noticed.
  bar->m_colors.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(green.left + 2, green.top + 2));
  Pump();
  EXPECT_EQ(bar->GetDrawingColor(), RGB(0, 255, 0));
  EXPECT_EQ(Posted(), std::vector<int>{kProfileColorWindowId}) << "posted once, by the bar";
}

TEST_F(ProfileAndLinscanBarsTest, TheProfileBarKeepsItsWidthAndGivesSpareHeightToTheColourWindow) {
  auto* bar = Open<CProfileDialogBar>();
  ASSERT_NE(bar, nullptr);
  const CSize natural = bar->CalcLayout(0, 0);
  // Copies are taken because the next CalcLayout overwrites the bar's rectangles.
  const RECT colors = bar->m_colorsRect, markers = bar->m_markersRect;
  EXPECT_EQ(bar->m_title.m_rect.top, 4);
  EXPECT_EQ(bar->m_modesRect.left, 4);
  // Eight is itself even, so an even total proves that the content width is even too.
  EXPECT_EQ(natural.cx % 2, 0) << "content width rounded to even, plus 8";
  EXPECT_EQ(bar->CalcLayout(natural.cx + 100, 0).cx, natural.cx);
  // With 50 to spare, the markers below move down by the full 50 while the colour window keeps its
  // top. Its bottom stays 4 above the diagram-in-image button, so the gain goes into its height.
  const CSize tall = bar->CalcLayout(0, natural.cy + 50);
  EXPECT_EQ(tall.cy, natural.cy + 50);
  EXPECT_EQ(bar->m_tableRect.bottom, natural.cy + 50 - 4);
  EXPECT_EQ(bar->m_markersRect.top, markers.top + 50);
  EXPECT_EQ(bar->m_colorsRect.top, colors.top);
  EXPECT_EQ(bar->m_colorsRect.bottom, bar->m_diagramInImageRect.top - 4);
}

// The line bar's title is the module's string 3875, "Line"; a string table
// that words it otherwise titles the bar so, and the bar is laid out for it.
TEST_F(ProfileAndLinscanBarsTest, TheLineBarsTitleIsTheModulesString) {
  CSafeString line;
  // Checks the module's own wording first, as the comparison below rests on the bar starting with
  // the short title.
  ASSERT_TRUE(LoadModuleString(kLineBarTitle, line));
  EXPECT_STREQ(line, "Line");
  auto* bar = Open<CLinscanXyDialogBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_title.GetText(), "Line");
  const LONG shortWidth = bar->m_title.GetSize().cx;
  // The replacement wording must be in place before the second bar opens, and its object must live
  // on while that bar is created. The first bar was measured before, giving the short width to
  // compare with.
  const WordedString longer(kLineBarTitle, "Scan line of the next scan");
  auto* worded = Open<CLinscanXyDialogBar>();
  ASSERT_NE(worded, nullptr);
  EXPECT_EQ(worded->m_title.GetText(), "Scan line of the next scan");
  EXPECT_GT(worded->m_title.GetSize().cx, shortWidth);
  // The title's rectangle must hold the whole text, which shows that the layout used the new
  // wording and not a fixed width.
  EXPECT_GE(worded->m_title.m_rect.right - worded->m_title.m_rect.left, worded->m_title.GetSize().cx);
}
