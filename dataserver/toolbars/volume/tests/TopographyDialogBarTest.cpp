/*
 * Checks a topography bar: what it restores from the profile, which controls each display choice
 * offers, how channels, positions and fits react, and how labels, edits and button pictures look
 * on the screen. SetUp clears the bar's profile entries and builds a store with three channels but
 * opens no window, so a test can write stored values first and then call Show, or work on a bar
 * without a host. List choices go through Choose, which sets the item and sends the button's
 * command as the popup would. Commands collect in the host until Posted() takes them, and several
 * tests call it just to empty the list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/toolbars/volume/tests/VolumeBarFixture.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "platform/win/WindowCapture.h"

namespace {

// Hands the fixture's store and its colour table to the host's link; without a store both calls
// answer 0.
struct Recording : IImageDataLink {
  CImageDataStore* store = nullptr;
  LinkResult GetMainImageStore(LinkWord out) override {
    *reinterpret_cast<CImageDataStore**>(out) = store;
    return store ? 1 : 0;
  }
  LinkResult GetChannelColorTable(LinkWord out) override {
    return store ? store->GetChannelColorTable(reinterpret_cast<CChannelColorTable**>(out)) : 0;
  }
};

class TopographyBar : public VolumeBarTest {
 protected:
  void SetUp() override {
    VolumeBarTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "TopographyBarTest";
    for (const char* key : {"Filter", "GaussFilter", "ProfileWidth", "Display", "Display3D", "Display2D",
                            "DisplayIso", "Inverse", "FillHoles", "GenerateMode", "Fit", "ProfileLineWidth",
                            "ProfileColor"})
      WriteProfileStringValue("TopographyFlags", key, nullptr);
    // Three channels of 4 by 4 pixels are enough to give the bar channel buttons.
    recording.store = new CImageDataStore;
    std::vector<int> types(3, 1);
    ASSERT_TRUE(recording.store->Allocate(3, 1, 1, 4, 4, types.data(), kStorageMemory, 0));
  }
  // The window goes before the store it reaches through the link. A test that never called Show
  // has no host, which the base allows for.
  void TearDown() override {
    VolumeBarTest::TearDown();
    if (recording.store) recording.store->Release();
  }
  // The link is set before the bar is added, because the bar takes its channel count from the
  // recording while it is being created. The commands of the start are dropped.
  void Show() {
    host = BarHostFrame::Open(RECT{10, 10, 610, 960});
    ASSERT_NE(host, nullptr);
    host->m_imageData.m_linkA = &recording;
    ASSERT_TRUE(host->AddBar(bar.get(), true, false));
    ASSERT_TRUE(host->ShowBar(bar.get(), TRUE));
    host->TakeCommands();
  }
  // A list choice as the popup makes it: the item, then the button's command.
  void Choose(CKqvToolbarControl& toolbar, int button, int item) {
    // The message is sent, not posted, so the bar has handled the choice when this returns.
    toolbar.SelectPopupItemById(button, item);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(button, 0), 0);
  }
  Recording recording;
  std::unique_ptr<CTopographyDialogBar> bar = std::make_unique<CTopographyDialogBar>();
};

// The generate mode is stored as one number that stands for a button and, with the threshold
// methods, for an item of its list. Each value is written, read by a fresh bar and must come back
// from GetGenerateMode unchanged.
TEST_F(TopographyBar, StoredChoicesComeBackAsTheyWereLeft) {
  struct Case {
    long generate;
    int downButton, item;
  };
  for (const Case& c : {Case{3, kCmdTopoThresholdMethod, kCmdTopoLastThreshold},
                        Case{5, kCmdTopoThresholdMethod, kCmdTopoLastMaximum}, Case{1, kCmdTopoCenter, 0}}) {
    WriteProfileLong("TopographyFlags", "GenerateMode", c.generate);
    CTopographyDialogBar fresh;
    // The buttons can be created without a window or host, which is enough to see what was
    // restored.
    ASSERT_TRUE(fresh.CreateToolButtons());
    EXPECT_TRUE(fresh.m_generate.IsButtonDown(c.downButton)) << c.generate;
    // Item 0 marks a mode that is a plain button, so there is no list choice to check.
    if (c.item) {
      EXPECT_TRUE(fresh.IsGenerateMethod(c.item)) << c.generate;
    }
    EXPECT_EQ(fresh.GetGenerateMode(), c.generate);
  }
  WriteProfileLong("TopographyFlags", "Fit", kCmdTopoManualTilt);
  WriteProfileLong("TopographyFlags", "FillHoles", 1);
  WriteProfileLong("TopographyFlags", "Inverse", 1);
  // The stored number is the place in the list of sizes, not the size itself: 9 is the 45 x 45
  // filter.
  WriteProfileLong("TopographyFlags", "GaussFilter", 9);
  CTopographyDialogBar fresh;
  ASSERT_TRUE(fresh.CreateToolButtons());
  EXPECT_EQ(fresh.m_geometry.GetPopupSelectedId(kCmdTopoFit), kCmdTopoNoFit) << "a tilt fit is not restored";
  EXPECT_TRUE(fresh.IsFillHoles()) << "hole filling comes back like the inverse surface";
  EXPECT_TRUE(fresh.IsInverse());
  EXPECT_EQ(fresh.m_filterSize, 9) << "45 x 45 is kept";
  EXPECT_EQ(fresh.m_filter.GetPopupSelectedId(kCmdTopoFilterGauss), 2938);
}

TEST_F(TopographyBar, TheFilterButtonNamesItsSizeAndGuardsRoughness) {
  struct Case {
    int index;
    const char* text;
    bool roughness;
  };
  // Index 0 is the median. Up to index 5 the side is twice the index plus 1, so 3 gives 7 and 5
  // gives 11, but index 9 is 45, so the size cannot be computed from the index throughout.
  // Roughness is offered up to index 4 and refused at 5 and 9.
  const Case cases[] = {{0, "Median", true}, {1, "Gauss3", true}, {3, "Gauss7", true},
                        {4, "Aver.9", true}, {5, "Aver.11", false}, {9, "Aver.45", false}};
  Show();
  for (const Case& c : cases) {
    EXPECT_EQ(CTopographyDialogBar::FilterText(c.index), c.text);
    // The button is pressed and the list item set before the command is sent, since the bar looks
    // up both when it handles the command.
    bar->m_filter.PressButton(kCmdTopoFilterGauss, TRUE);
    bar->m_filter.SelectPopupItemByIndex(kCmdTopoFilterGauss, c.index);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdTopoFilterGauss, 0), 0);
    EXPECT_EQ(bar->m_filterSize, c.index);
    EXPECT_EQ(bar->m_measure.IsButtonEnabled(kCmdTopoRoughness) != FALSE, c.roughness) << c.index;
    // The default of -1 tells a missing entry from a stored index 0.
    EXPECT_EQ(GetProfileLong("TopographyFlags", "GaussFilter", -1, -1, 99), c.index);
  }
  bar->SetFilter(kCmdTopoFilterMedian);
  // The median has an id of its own, yet no button of its own: asking for the filter gives the
  // median while the Gauss button is the one that is down.
  EXPECT_EQ(bar->GetFilter(), kCmdTopoFilterMedian);
  EXPECT_TRUE(bar->m_filter.IsButtonDown(kCmdTopoFilterGauss)) << "the median lives on the Gauss button";
}

// The slider's places are not evenly spaced in value. 1 sits at place 0 and 10 at 9; 11 still
// rests at 9, while 11.5 and 13.5 both go to 10. 20 has place 12, and a value past the end, such
// as 99, stops at 16.
TEST_F(TopographyBar, TheProfileDistanceSliderStandsOnItsTable) {
  struct Case {
    double value;
    int position;
  };
  for (const Case& c : {Case{1, 0}, Case{10, 9}, Case{11, 9}, Case{11.5, 10}, Case{13.5, 10}, Case{20, 12},
                        Case{99, 16}})
    EXPECT_EQ(CTopographyDialogBar::ProfileDistancePosition(c.value), c.position) << c.value;
  // Places outside the table are held at its ends, 1 and 50.
  EXPECT_DOUBLE_EQ(CTopographyDialogBar::ProfileDistanceAt(-3), 1);
  EXPECT_DOUBLE_EQ(CTopographyDialogBar::ProfileDistanceAt(40), 50);
  Show();
  bar->SetProfileDistance(11);
  EXPECT_EQ(bar->m_rows[0].sliderControl.GetPos(), 9) << "11 shows at the place of 10";
  // The exact value is kept although the slider cannot show it: 11 is stored while the slider
  // stands at the place of 10.
  EXPECT_EQ(GetProfileLong("TopographyFlags", "ProfileWidth", 0, 0, 50), 11);
  EXPECT_EQ(bar->m_rows[0].sliderControl.GetRangeMax(), 12) << "13 positions for the maximum 20";
}

// Rows 0 and 1 belong to the 3D display and row 2 to the iso lines; 2D shows none of these three.
// The edit windows must follow the rows' shown flags.
TEST_F(TopographyBar, TheDisplayChoosesTheValueRows) {
  Show();
  struct Case {
    int display;
    bool distance, iso;
  };
  for (const Case& c : {Case{kCmdTopo3d, true, false}, Case{kCmdTopoIsoLines, false, true}, Case{kCmdTopo2d, false, false}}) {
    Click(bar->m_display, c.display);
    EXPECT_EQ(bar->m_rows[0].shown, c.distance) << c.display;
    EXPECT_EQ(bar->m_rows[1].shown, c.distance);
    EXPECT_EQ(bar->m_rows[2].shown, c.iso);
    EXPECT_EQ(bar->m_rows[0].editControl.IsWindowVisible() != FALSE, c.distance);
    EXPECT_EQ(bar->m_rows[2].editControl.IsWindowVisible() != FALSE, c.iso);
    EXPECT_EQ(GetProfileLong("TopographyFlags", "Display", 0, 0, 99999), c.display);
  }
  // The loop ended in 2D, so 3D is made active again before an item is taken from its list.
  Click(bar->m_display, kCmdTopo3d);
  Choose(bar->m_display, kCmdTopo3d, kCmdTopoFilled);
  EXPECT_EQ(bar->GetDisplayItem(), kCmdTopoFilled);
  EXPECT_FALSE(bar->m_rows[0].editControl.IsWindowEnabled()) << "no profile distance for a filled surface";
  // The fill level stays usable with a filled surface; only the profile distance has lost its
  // meaning.
  EXPECT_TRUE(bar->m_rows[1].editControl.IsWindowEnabled());
  Choose(bar->m_measure, kCmdTopoDiagram, kCmdTopoProfileDiagram);
  EXPECT_TRUE(bar->IsProfileDiagram());
  EXPECT_TRUE(bar->m_rows[4].shown) << "the position with 3D and the profile diagram";
  EXPECT_TRUE(bar->m_table.IsButtonEnabled(kCmdTopoShowTable));
  EXPECT_FALSE(bar->m_table.IsButtonEnabled(kCmdTopoCopyTable));
}

TEST_F(TopographyBar, ChannelsAreNamedAndANewSetStartsAtTheFirst) {
  Show();
  ASSERT_EQ(bar->m_channelCount, 3) << "the recording's channels at creation";
  ASSERT_EQ(bar->m_channels.GetButtonCount(), 3);
  // The channel buttons share one command id, so the command alone does not say which was meant.
  // The bar takes the channel from the place of the pressed button.
  bar->m_channels.PressButtonAt(2, TRUE);
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdTopoChannel, 0), 0);
  EXPECT_EQ(bar->m_channel, 2);
  Posted();
  // The count is the same as before, yet the call still goes back to channel 0 and reports that
  // with one command.
  EXPECT_EQ(bar->SetChannels(3), 1);
  EXPECT_EQ(bar->m_channel, 0);
  EXPECT_EQ(Posted(), std::vector<int>{kCmdTopoChannel});
  EXPECT_EQ(bar->SetChannels(1), 1);
  EXPECT_EQ(bar->m_channels.GetButtonCount(), 0) << "one channel needs no buttons";
}

// A new limit puts an unset position at half the limit, so 512 gives 256. The shared m_position
// follows because the horizontal direction is the active one.
TEST_F(TopographyBar, ProfileLimitsPlaceThePositionInTheMiddle) {
  Show();
  Choose(bar->m_measure, kCmdTopoDiagram, kCmdTopoProfileDiagram);
  bar->m_profile.PressButton(kCmdTopoHorizontal, TRUE);
  // The checks below hold only with this direction active, so the test stops here if the press had
  // no effect.
  ASSERT_TRUE(bar->m_profile.IsButtonDown(kCmdTopoHorizontal));
  Posted();
  bar->SetHorizontalProfileLimit(512);
  EXPECT_EQ(bar->m_horizontalPosition, 256);
  EXPECT_EQ(bar->m_position, 256);
  EXPECT_EQ(Posted(), std::vector<int>{kTopoPositionEdit});
  // The vertical position already holds 1, so a limit of 100 does not move it to 50.
  bar->SetVerticalProfileLimit(100);  // not the active direction: nothing posted
  EXPECT_EQ(bar->m_verticalPosition, 1) << "set before, when the profile diagram was chosen";
  EXPECT_TRUE(Posted().empty());
}

TEST_F(TopographyBar, ASingleLineLimitsDisplaysAndFits) {
  Show();
  // Grid and sphere are chosen first because a single line allows neither, which gives the switch
  // something to replace.
  Choose(bar->m_display, kCmdTopo3d, kCmdTopoGrid);
  Choose(bar->m_geometry, kCmdTopoFit, kCmdTopoSphere);
  bar->SetSingleLineMode(TRUE);
  EXPECT_FALSE(bar->m_display.IsButtonEnabled(kCmdTopo2d));
  EXPECT_FALSE(bar->m_display.IsButtonEnabled(kCmdTopoIsoLines));
  EXPECT_EQ(bar->m_display.GetPopupSelectedId(kCmdTopo3d), kCmdTopoProfiles) << "grid becomes profiles";
  EXPECT_EQ(bar->m_geometry.GetPopupSelectedId(kCmdTopoFit), kCmdTopoNoFit) << "sphere is gone";
  // Selecting an item that is not in the list leaves the button with no selection, which reads
  // back as 0.
  bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
  EXPECT_EQ(bar->m_display.GetPopupSelectedId(kCmdTopo3d), 0) << "no filled surface offered";
  // The tilt is refused too while single line mode is on, so the fit must not change to it.
  Choose(bar->m_geometry, kCmdTopoFit, kCmdTopoManualTilt);
  EXPECT_NE(bar->m_geometry.GetPopupSelectedId(kCmdTopoFit), kCmdTopoManualTilt);
  bar->SetSingleLineMode(FALSE);
  // Empties the list, so that the check below sees the tilt alone.
  Posted();
  Choose(bar->m_geometry, kCmdTopoFit, kCmdTopoManualTilt);
  EXPECT_TRUE(bar->IsTiltActive());
  // Choosing the tilt posts two commands in this order: the fit button's, then the tilt's own.
  EXPECT_EQ(Posted(), (std::vector<int>{kCmdTopoFit, kCmdTopoManualTilt}));
}

// Every button shows its picture in each look; the line width and colour
// buttons take the image of their list's choice.
TEST_F(TopographyBar, EveryButtonShowsItsPictureInEachLook) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  Show();
  const std::vector<CKqvToolbarControl*> toolbars = {&bar->m_generate, &bar->m_threshold, &bar->m_filter,
                                                     &bar->m_geometry,  &bar->m_display,   &bar->m_measure,
                                                     &bar->m_table,     &bar->m_profile};
  // These two buttons draw the chosen width or colour, so they are named separately to the picture
  // checks.
  const std::set<int> own = {kCmdTopoLineWidth, kCmdTopoColor};
  // The profile and table toolbars are shown with the profile diagram.
  bar->m_measure.PressButton(kCmdTopoDiagram, TRUE);
  Choose(bar->m_measure, kCmdTopoDiagram, kCmdTopoProfileDiagram);
  // Lets waiting messages run, so that the bar has settled before its buttons are compared.
  Pump();
  ExpectPicturesOnEveryButton("Topography", toolbars, false, own);
  ExpectFacesComposeThePictures("Topography", toolbars, own);
  ExpectPicturesAlone("Topography", {&bar->m_profile},
                      {kCmdTopoHorizontal, kCmdTopoVertical, kCmdTopoMoveLine, kCmdTopoSetLine, kCmdTopoLineWidth,
                       kCmdTopoMeasure, kCmdTopoEqualScaling, kCmdTopoColor});
  // In 2D the line tools replace the profile directions.
  bar->m_display.PressButton(kCmdTopo2d, TRUE);
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdTopo2d, 0), 0);
  Pump();
  // Place 3 on the profile toolbar is the Move button. Were it still hidden, the check below would
  // not cover the line tools.
  ASSERT_FALSE(bar->m_profile.GetButton(3)->IsHidden()) << "Move is shown in 2D";
  // The profile toolbar is compared a second time because other buttons of it are visible now.
  ExpectFacesComposeThePictures("Topography in 2D", {&bar->m_profile}, own);
}

// A list's choice puts that item's picture on its button: each fit, the
// display kinds, the diagrams and the threshold methods; the Gauss button
// shows the median's picture only for the median.
TEST_F(TopographyBar, AChoiceFromAListShowsItsPictureOnTheButton) {
  // The pictures have to be registered before Show creates the buttons, and they stay as long as
  // this object lives.
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  Show();
  auto picture = [](int id) {
    // Loads its own copy of the picture and deletes it after reading the pixels. A missing picture
    // gives an empty list.
    HBITMAP bitmap = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(id));
    std::vector<COLORREF> pixels = bitmap ? PicturePixels(bitmap, SIZE{kBarPictureSize, kBarPictureSize}) : std::vector<COLORREF>{};
    if (bitmap) ::DeleteObject(bitmap);
    return pixels;
  };
  // Finds the button by its command id and reads the image it holds at the moment. The image stays
  // with the button and is not deleted here; with no button or no image the result is empty.
  auto shown = [](CKqvToolbarControl& toolbar, int id) {
    CToolbarButton* button = nullptr;
    for (int i = 0; i < toolbar.GetButtonCount(); ++i)
      if (toolbar.GetButton(i)->m_commandId == id) button = toolbar.GetButton(i);
    return button && button->GetImage() ? PicturePixels(button->GetImage(), button->GetImageSize()) : std::vector<COLORREF>{};
  };
  struct Case {
    CKqvToolbarControl CTopographyDialogBar::*toolbar;
    int button, item, picture;
  };
  const Case cases[] = {
      {&CTopographyDialogBar::m_geometry, kCmdTopoFit, kCmdTopoSphere, 1236},
      {&CTopographyDialogBar::m_geometry, kCmdTopoFit, kCmdTopoPlane, 1235},
      {&CTopographyDialogBar::m_display, kCmdTopo3d, kCmdTopoShaded, 1010},
      {&CTopographyDialogBar::m_display, kCmdTopo3d, kCmdTopoGrid, 1008},
      {&CTopographyDialogBar::m_display, kCmdTopo2d, kCmdTopo2dGradient, 1237},
      {&CTopographyDialogBar::m_display, kCmdTopoIsoLines, kCmdTopoIsoBlack, 1241},
      {&CTopographyDialogBar::m_measure, kCmdTopoDiagram, kCmdTopoCurveOfTp, 1227},
      {&CTopographyDialogBar::m_generate, kCmdTopoThresholdMethod, kCmdTopoLastMaximum, 1294},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::vector<COLORREF> expected = picture(c.picture);
    // Both lambdas return an empty list on failure, and two empty lists would compare equal, so a
    // missing picture has to stop the test here.
    ASSERT_FALSE(expected.empty());
    Choose(bar.get()->*c.toolbar, c.button, c.item);
    EXPECT_EQ(shown(bar.get()->*c.toolbar, c.button), expected);
  }
  bar->SetFilter(kCmdTopoFilterMedian);
  bar->SetFilterSize(-1);
  EXPECT_EQ(shown(bar->m_filter, kCmdTopoFilterGauss), picture(1230)) << "the median";
  // Index 2 is the second Gauss size, 2 * 2 + 1 = 5 pixels wide.
  bar->SetFilterSize(2);
  EXPECT_EQ(shown(bar->m_filter, kCmdTopoFilterGauss), picture(1229)) << "Gauss 5 x 5";
  // The line widths are lines of their width: the chosen one's ink grows.
  auto ink = [](const std::vector<COLORREF>& pixels) { return std::count(pixels.begin(), pixels.end(), RGB(0, 0, 0)); };
  bar->m_profile.SelectPopupItemByIndex(kCmdTopoLineWidth, 0);
  const auto thin = ink(shown(bar->m_profile, kCmdTopoLineWidth));
  bar->m_profile.SelectPopupItemByIndex(kCmdTopoLineWidth, 5);
  EXPECT_GT(ink(shown(bar->m_profile, kCmdTopoLineWidth)), thin);
  // An image that could not be read counts as 0 ink and would make the comparison above
  // meaningless.
  EXPECT_GT(thin, 0);
}

// The bar as the screen shows it: how many black text pixels lie in a rectangle.
int InkIn(HWND window, const RECT& r) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HBITMAP shot = yrel::platform::win::CaptureWindow(window);
  DIBSECTION section{};
  // GetObject fills a whole DIBSECTION only for a DIB section, which is the kind whose pixels can
  // be read directly. The result -1 fails the caller's check for a minimum of ink.
  if (!shot || ::GetObject(shot, sizeof section, &section) != static_cast<int>(sizeof section)) return -1;
  // One DWORD is read per pixel and rows follow each other without padding. The mask below leaves
  // out the top byte, which carries no colour.
  const auto* bits = static_cast<const DWORD*>(section.dsBm.bmBits);
  int ink = 0;
  // The rectangle is clipped to the bitmap, so a label that reaches past the window does not read
  // outside the pixels.
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, section.dsBm.bmHeight); ++y)
    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, section.dsBm.bmWidth); ++x)
      ink += (bits[static_cast<size_t>(y) * section.dsBm.bmWidth + x] & 0xFFFFFF) == 0;
  ::DeleteObject(shot);
  return ink;
}

// Measures a text in the given window, so that expected widths need not be fixed numbers.
SIZE TextSize(CWnd* window, const char* text) {
  RECT r{};
  MeasureTextInWindow(text, window, &r, nullptr, 0);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

TEST_F(TopographyBar, EveryToolbarStandsRightOfItsPaintedLabel) {
  Show();
  // The profile diagram brings up the table and profile toolbars, without which two of the nine
  // labels would be missing.
  Choose(bar->m_measure, kCmdTopoDiagram, kCmdTopoProfileDiagram);
  Pump();
  ASSERT_TRUE(bar->IsProfileDiagram());
  const char* labels[9] = {"Channels", "Generate", "Threshold", "Filter", "Geometry",
                           "Display",  "Measure",  "Table",     "Profile"};
  // labels, m_labelRects and m_toolbarRects run in the same order, so one index addresses a row in
  // all three.
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(labels[i]);
    const RECT& label = bar->m_labelRects[i];
    const RECT& toolbar = bar->m_toolbarRects[i];
    ASSERT_FALSE(::IsRectEmpty(&label));
    EXPECT_EQ(label.right + 4, toolbar.left) << "the toolbar 4 pixels right of the label column";
    EXPECT_EQ(label.top, toolbar.top);
    // "Generate" serves as the reference, so all nine labels must begin at the same x.
    EXPECT_EQ(label.left, bar->m_labelRects[1].left) << "one label column";
    EXPECT_GE(label.right - label.left, TextSize(bar.get(), labels[i]).cx);
    EXPECT_GT(InkIn(bar->m_hWnd, label), 10) << "the label painted";
  }
  // Without the profile diagram neither "Table" nor "Profile" stands in the bar.
  Choose(bar->m_measure, kCmdTopoDiagram, kCmdTopoZHistogram);
  Pump();
  // 7 and 8 are "Table" and "Profile"; an empty rectangle means that the label is gone.
  for (int i : {7, 8}) EXPECT_TRUE(::IsRectEmpty(&bar->m_labelRects[i])) << labels[i];
  // One channel: no channel buttons and no "Channels" where they stood.
  const RECT channels = bar->m_labelRects[0];
  ASSERT_EQ(bar->SetChannels(1), 1);
  Pump();
  EXPECT_TRUE(::IsRectEmpty(&bar->m_labelRects[0]));
  EXPECT_EQ(bar->m_labelRects[1].top, channels.top) << "\"Generate\" moves up into its place";
}

// An edit is as wide as a sample text plus 6 pixels. The profile distance uses a whole number as
// its sample and the other rows a decimal one, so the two widths differ although the right edges
// line up.
TEST_F(TopographyBar, TheValueEditsAreSizedForTheirValues) {
  Show();
  Click(bar->m_display, kCmdTopo3d);
  const SIZE distance = TextSize(bar.get(), "10000"), value = TextSize(bar.get(), "1.0000");
  ASSERT_NE(distance.cx, value.cx) << "the two samples must differ in width";
  auto width = [](const RECT& r) { return static_cast<int>(r.right - r.left); };
  EXPECT_EQ(width(bar->m_rows[0].editRect), distance.cx + 6) << "the profile distance, a whole number";
  EXPECT_EQ(width(bar->m_rows[1].editRect), value.cx + 6) << "the fill level in micrometres";
  EXPECT_EQ(bar->m_rows[0].editRect.right, bar->m_rows[1].editRect.right) << "right-aligned";
  Click(bar->m_display, kCmdTopoIsoLines);
  // Rows 2 and 3 are checked with the iso lines, where they are laid out; both take the decimal
  // sample.
  for (int i : {2, 3}) EXPECT_EQ(width(bar->m_rows[i].editRect), value.cx + 6) << bar->m_rows[i].label;
}

}  // namespace
