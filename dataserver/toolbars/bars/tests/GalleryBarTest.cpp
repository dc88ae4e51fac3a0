/*
 * Checks the gallery bar's buttons, its data colour and its gallery type through mouse messages
 * sent to the toolbar and to the palette it opens. The colour is kept in the profile, so a bar
 * built later starts with it. The gallery type decides which picture the "Data" button shows, and
 * the dimensions of the recording decide which types can be chosen. Commands posted to the host
 * are collected and must be taken before each new check.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/bars/GalleryDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"

namespace {

// The bar is held by pointer because the picture test has to replace it with one built later.
class GalleryBarTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "GalleryBarTest";
    // Clears the colour an earlier test stored, so that each bar starts with the default white.
    WriteProfileStringValue("GalleyFlags", "Color", nullptr);
    host = BarHostFrame::Open(RECT{10, 10, 610, 760});
    ASSERT_NE(host, nullptr);
    bar = std::make_unique<CGalleryDialogBar>();
    ASSERT_TRUE(host->AddBar(bar.get(), false, false));
    ASSERT_TRUE(host->ShowBar(bar.get(), TRUE));
  }
  void TearDown() override {
    bar.reset();
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  // Leaves the posted commands in the host's list, so the caller either checks them with Posted or
  // discards them.
  void Click(int id) {
    RECT r{};
    ASSERT_TRUE(bar->m_toolbar.GetButtonRectById(id, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    bar->m_toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    bar->m_toolbar.SendMessage(WM_LBUTTONUP, 0, at);
  }
  std::vector<int> Posted() {
    std::vector<int> ids;
    for (const auto& c : host->TakeCommands())
      if (c.code == 0) ids.push_back(c.id);
    return ids;
  }
  BarHostFrame* host = nullptr;
  std::unique_ptr<CGalleryDialogBar> bar;
};

// Every button but the colour swatch shows its own picture, raised, sunken
// and disabled as the toolbar control composes it, and the picture of
// "Data" follows the gallery type: one for the planes and spectral
// channels, a second for time, a third for time with planes or channels.
TEST_F(GalleryBarTest, TheButtonsShowTheirPicturesAndDataFollowsTheGalleryType) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  // The bar from SetUp was built before the pictures were added, so a new one is made while they
  // are present. It leaves the host first, because the host was given only a plain pointer to it.
  host->RemoveBar(bar.get());
  bar.reset();
  bar = std::make_unique<CGalleryDialogBar>();
  ASSERT_TRUE(host->AddBar(bar.get(), false, false));
  ASSERT_TRUE(host->ShowBar(bar.get(), TRUE));
  Pump();
  const std::vector<CKqvToolbarControl*> toolbars = {&bar->m_toolbar};
  ExpectPicturesOnEveryButton("Gallery", toolbars, true, {kCmdGalleryColor});
  ExpectFacesComposeThePictures("Gallery", toolbars, {kCmdGalleryColor});
  bar->EnableGalleryTypes(TRUE, TRUE, TRUE);
  // Reads the pixels of the first button anew at each call, so it follows a change of the picture.
  auto data = [&] {
    CToolbarButton* button = bar->m_toolbar.GetButton(0);
    return PicturePixels(button->GetImage(), button->GetImageSize());
  };
  std::vector<std::vector<COLORREF>> kinds(3);
  const struct {
    int type, kind;
  } cases[] = {{kCmdGalleryZ, 0},      {kCmdGalleryTime, 1},    {kCmdGalleryTimeZ, 2},
               {kCmdGalleryLambda, 0}, {kCmdGalleryLambdaZ, 0}, {kCmdGalleryTimeLambda, 2}};
  for (const auto& c : cases) {
    bar->SetGalleryType(c.type);
    ASSERT_EQ(bar->GetDataImageKind(), c.kind) << c.type;
    // The first type of a kind stores the reference picture and later ones are compared with it: Z
    // fills kind 0, which the two lambda types must then match, and time with Z fills kind 2 for
    // time with lambda.
    if (kinds[c.kind].empty()) kinds[c.kind] = data();
    EXPECT_EQ(data(), kinds[c.kind]) << c.type << " shows the picture of its kind";
  }
  EXPECT_NE(kinds[0], kinds[1]);
  EXPECT_NE(kinds[1], kinds[2]);
  EXPECT_NE(kinds[0], kinds[2]);
}

}  // namespace

TEST_F(GalleryBarTest, AFirstStartShowsWhiteAndAChosenColourIsKeptAndPosted) {
  EXPECT_EQ(bar->GetDataColor(), RGB(255, 255, 255));
  EXPECT_FALSE(bar->m_toolbar.IsButtonEnabled(kCmdGalleryColor)) << "Data is up";
  Click(kCmdGalleryData);
  host->TakeCommands();
  EXPECT_TRUE(bar->m_toolbar.IsButtonEnabled(kCmdGalleryColor));
  // The colour button posts at the press and opens the palette.
  RECT r{};
  bar->m_toolbar.GetButtonRectById(kCmdGalleryColor, &r);
  // Only the press is sent, as neither the command nor the palette waits for the release.
  bar->m_toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 3, r.top + 3));
  EXPECT_EQ(Posted(), std::vector<int>{kCmdGalleryColor});
  CColorPalette* palette = bar->GetColorPopup();
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(palette->m_hWnd, nullptr);
  RECT red{};
  ASSERT_TRUE(palette->GetItemRect(5, &red));
  palette->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(red.left + 4, red.top + 4));
  EXPECT_EQ(bar->GetDataColor(), RGB(255, 0, 0));
  // A COLORREF holds red in its lowest byte, so pure red is stored as the number 255.
  EXPECT_EQ(GetProfileLong("GalleyFlags", "Color", -1, 0, 0xFFFFFF), 255);
  // The choice posts a different command from the press, so a receiver can tell an opened palette
  // from a changed colour.
  EXPECT_EQ(Posted(), std::vector<int>{kCmdGalleryColorChanged});
  EXPECT_FALSE(bar->m_toolbar.GetButton(1)->IsPushed());
  // A new bar reads the colour back.
  CGalleryDialogBar again;
  EXPECT_EQ(again.GetDataColor(), RGB(255, 0, 0));
}

TEST_F(GalleryBarTest, ClosingThePaletteWithoutAChoiceKeepsTheColour) {
  // Blue differs from the default white, so a fall back to the default would show as well.
  bar->SetDataColor(RGB(0, 0, 255));
  Click(kCmdGalleryData);
  host->TakeCommands();
  RECT r{};
  bar->m_toolbar.GetButtonRectById(kCmdGalleryColor, &r);
  bar->m_toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 3, r.top + 3));
  host->TakeCommands();
  ASSERT_NE(bar->GetColorPopup(), nullptr);
  // Key 27 is Escape.
  bar->GetColorPopup()->SendMessage(WM_KEYDOWN, 27, 0);
  EXPECT_EQ(bar->GetDataColor(), RGB(0, 0, 255));
  EXPECT_EQ(bar->GetColorPopup()->m_hWnd, nullptr) << "the palette's window is gone, its object stays";
}

TEST_F(GalleryBarTest, GalleryTypesFollowWhatTheRecordingHas) {
  struct Case {
    BOOL z, time, lambda;
    std::vector<int> enabled;
  };
  const int all[] = {kCmdGalleryZ, kCmdGalleryTime, kCmdGalleryLambda, kCmdGalleryTimeZ, kCmdGalleryLambdaZ,
                     kCmdGalleryTimeLambda};
  // A combined type needs both of its dimensions: with Z and lambda but no time, the two single
  // types and lambda with Z are enabled, and both time combinations stay off.
  for (const Case& c : {Case{TRUE, FALSE, TRUE, {kCmdGalleryZ, kCmdGalleryLambda, kCmdGalleryLambdaZ}},
                        Case{TRUE, TRUE, FALSE, {kCmdGalleryZ, kCmdGalleryTime, kCmdGalleryTimeZ}},
                        Case{FALSE, FALSE, FALSE, {}}}) {
    bar->EnableGalleryTypes(c.z, c.time, c.lambda);
    for (int id : all) {
      const bool wanted = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
      EXPECT_EQ(bar->m_toolbar.IsButtonEnabled(id) != FALSE, wanted) << id;
    }
  }
  // The last case disabled every type, yet the current one is still Z; disabling does not clear
  // the choice.
  EXPECT_EQ(bar->GetGalleryType(), kCmdGalleryZ);
  // The setter works although the button is disabled at this moment. The click further down does
  // need an enabled button, hence the call that enables all types before it.
  bar->SetGalleryType(kCmdGalleryTime);
  EXPECT_EQ(bar->GetGalleryType(), kCmdGalleryTime);
  EXPECT_EQ(bar->GetDataImageKind(), 1);
  bar->EnableGalleryTypes(TRUE, TRUE, TRUE);
  host->TakeCommands();
  Click(kCmdGalleryTimeLambda);
  EXPECT_EQ(Posted(), std::vector<int>{kCmdGalleryTimeLambda});
  EXPECT_EQ(bar->GetGalleryType(), kCmdGalleryTimeLambda);
  EXPECT_EQ(bar->GetDataImageKind(), 2);
  EXPECT_FALSE(bar->m_toolbar.IsButtonEnabled(kCmdGallerySubset));
  bar->EnableSubset(TRUE);
  EXPECT_TRUE(bar->m_toolbar.IsButtonEnabled(kCmdGallerySubset));
}
