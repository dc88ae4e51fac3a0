// The remembered palette of the next image and the palette caption of the
// owner's title, with palette files in the test's palette folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/PaletteFile.h"
#include "dataserver/toolbars/window/ColorPaletteDialog.h"
#include "platform/testing/TestHome.h"

namespace {

// Gives each test its own palette folder and profile section, and a fresh three-channel table to
// restore into.
class RememberedPaletteTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "PaletteTest";
    folder = yrel::testing::TestHome() + "/PALETTE";
    // Files left by an earlier run would add list entries and shift the positions the tests
    // expect.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    palette = new CChannelLookupTables;
    palette->SetChannelCount(3);
  }
  void TearDown() override {
    palette->DropUse();
    std::filesystem::remove_all(folder);
    ReportingTest::TearDown();
  }
  // A saved palette whose red is inverted.
  void SavePalette(const char* file, const char* name) {
    auto* source = new CChannelLookupTables;
    source->SetChannelCount(3);
    BYTE inverse[256];
    // Index 0 becomes 255 and index 255 becomes 0, so red at 0 alone tells a loaded file from an
    // untouched ramp.
    for (int i = 0; i < 256; ++i) inverse[i] = static_cast<BYTE>(255 - i);
    source->SetCurveFromTable8(0, inverse);
    CPaletteFile f;
    // The tests rely on this Windows path reaching the folder made in SetUp.
    f.SetPath((std::string("C:\\PALETTE\\") + file).c_str());
    f.SetName(name);
    ASSERT_TRUE(f.Save(source));
    source->DropUse();
  }
  int Red(int i) {
    BYTE t[256];
    palette->GetTable8(0, t, 0);
    return t[i];
  }
  std::string folder;
  CChannelLookupTables* palette = nullptr;
};

TEST_F(RememberedPaletteTest, EachRememberedTextRestoresItsPalette) {
  SavePalette("a.lut", "Amber");
  SavePalette("b.lut", "Inverse Red");
  // Positions 0 to 3 belong to the built-in entries, and files follow from 4. Both files hold the
  // same inverted red, so only position and caption show which one was picked. A remembered name
  // without an entry, such as Gone, falls back to position 0 and result 0.
  const struct {
    const char* remembered;
    int result, position, red0;
    const char* caption;
  } cases[] = {
      {"Rainbow", 1, 3, 0, ", Palette : Rainbow "},
      {"Glow Scale", 1, 2, 0, ", Palette : Glow Scale "},
      {"Range Indicator", 1, 1, 0, ", Palette : Range Indicator "},
      {"Inverse Red", 1, 5, 255, ", Palette : Inverse Red "},
      {"No Palette", 0, 0, 0, ", Palette : No Palette "},
      {"Gone", 0, 0, 0, ", Palette : No Palette "},
      {"", 0, 0, 0, ", Palette : No Palette "},
  };
  for (const auto& c : cases) {
    // Restoring No Palette leaves the levels as they are, so without this the inverted red of the
    // previous case would still be there and Red(0) would be 255 instead of 0.
    palette->ResetLevels();
    CColorPaletteDialog dialog;
    CColorPaletteDialog::RememberPalette(c.remembered);
    EXPECT_EQ(dialog.RestoreRememberedPalette(palette), c.result) << c.remembered;
    EXPECT_EQ(dialog.GetRememberedPosition(), c.position) << c.remembered;
    EXPECT_EQ(Red(0), c.red0) << c.remembered;
    // A palette found by name is loaded as levels; only the one from the image file switches the
    // mode to kPalette.
    EXPECT_EQ(palette->GetTableMode(), CChannelLookupTables::kLevels) << c.remembered;
    CSafeString caption;
    ASSERT_TRUE(dialog.GetPaletteCaption(caption, palette));
    EXPECT_STREQ(caption, c.caption) << c.remembered;
  }
  // No case may bring up a message, not even one whose palette is missing.
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(RememberedPaletteTest, PaletteFromTheImageFileAndNoPaletteLeavesTheLevels) {
  BYTE r[256], g[256], b[256];
  BuildPresetPalette(2, r, g, b);
  ASSERT_TRUE(palette->SetRgbPalette(r, g, b));
  // Back to levels while the RGB palette stays stored, so that kPalette further down can only come
  // from the restore.
  palette->SetTableMode(CChannelLookupTables::kLevels);
  palette->ResetLevels();
  // 0.7 marks the levels: it would be gone if restoring No Palette reset them.
  palette->SetBrightness(-1, 0.7);
  CColorPaletteDialog dialog;
  CColorPaletteDialog::RememberPalette("No Palette");
  EXPECT_EQ(dialog.RestoreRememberedPalette(palette), 0);
  EXPECT_EQ(palette->GetBrightness(0), 0.7) << "levels untouched";
  palette->SetBrightness(-1, 0.5);
  CColorPaletteDialog::RememberPalette("Palette from Image File");
  EXPECT_EQ(dialog.RestoreRememberedPalette(palette), 1);
  EXPECT_EQ(palette->GetTableMode(), CChannelLookupTables::kPalette);
  EXPECT_EQ(Red(255), r[255]);
  CSafeString caption;
  dialog.GetPaletteCaption(caption, palette);
  EXPECT_STREQ(caption, ", Palette : Palette from Image File ");
  EXPECT_EQ(dialog.RestoreRememberedPalette(nullptr), 0);
}

TEST_F(RememberedPaletteTest, TheDialogLeavesItsListPositionInTheProfileWhenItEnds) {
  SavePalette("a.lut", "Amber");
  const struct {
    const char* remembered;
    long position;
  } cases[] = {{"Range Indicator", 1}, {"Rainbow", 3}, {"Amber", 4}, {"No Palette", 0}};
  for (const auto& c : cases) {
    // -7 is no list position and differs from the reading default -99, so a value that was never
    // written, or was lost, cannot pass for a result.
    WriteProfileLong("LutEditor", "Selection", -7);
    {
      // The inner scope ends the dialog before the profile is read, because the position is
      // written when the dialog goes away.
      CColorPaletteDialog dialog;
      CColorPaletteDialog::RememberPalette(c.remembered);
      dialog.RestoreRememberedPalette(palette);
    }
    EXPECT_EQ(GetProfileLong("LutEditor", "Selection", -99, -1000, 1000), c.position) << c.remembered;
  }
}

TEST_F(RememberedPaletteTest, UnreadableFilesAreLeftOutOfTheListSilently) {
  SavePalette("good.lut", "Good");
  std::filesystem::path bad = folder + "/bad.lut";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // folder is scanned.
  std::ofstream(bad) << "too short";
  CColorPaletteDialog dialog;
  dialog.ScanPaletteFolder();
  // Has to stop the test on failure, since the next line reads entry 0.
  ASSERT_EQ(dialog.GetEntries().size(), 1u);
  EXPECT_STREQ(dialog.GetEntries()[0].GetName(), "Good");
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

}  // namespace
