#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "platform/base/PathLayer.h"

namespace {

namespace fs = std::filesystem;

// Tests write and read files directly under root/UMX and name the same files to the parameter set
// as C:\UMX\name.
class UnmixingFileTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\", root));
    fs::create_directories(fs::path(root) / "UMX");
  }
  std::string Posix(const std::string& name) const { return (fs::path(root) / "UMX" / name).string(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(Posix(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Writes through the POSIX path and returns the Windows path of the same file, ready for
  // LoadFromFile. The stream is a temporary, closed at the end of its statement, so the file is
  // complete when the path is returned. Binary mode keeps the \r\n pairs as they are.
  std::string Put(const std::string& name, const std::string& text) const {
    std::ofstream(Posix(name), std::ios::binary) << text;
    return "C:\\UMX\\" + name;
  }
  // Sets the enabled flag, the dye and the three lists; colour, beam splitter and objective keep
  // what they had.
  static void Fill(SpectralDcvChannel& c, const char* dye, std::vector<double> intensities,
                   std::vector<double> wavelengths, std::vector<double> excitation) {
    c.enabled = TRUE;
    c.dye.Assign(dye);
    c.intensities = std::move(intensities);
    c.wavelengths = std::move(wavelengths);
    c.excitation = std::move(excitation);
  }
  // Two of eight channels enabled: 1 (cut to 2 rows) and 3.
  static void Example(CSpectralDcvParameters& set) {
    set.SetAutoscale(TRUE);
    set.SetIgnoreNeg(TRUE);
    set.SetBackground(-1);
    set.SetAceNumberChannels(3);
    set.SetMaskUnderexposured(FALSE);
    SpectralDcvChannel* first = set.Channel(1);
    // Three intensities against two wavelengths on purpose: saving to a file has to cut the pair
    // to a common length, and copying has to leave it alone. Wavelengths are in metres here.
    Fill(*first, "FITC", {0.5, 1.0, 0.25}, {5.12e-7, 5.2e-7}, {4.88e-7});
    first->color = RGB(0, 255, 0);
    first->beamSplitter.Assign("HFT 488");
    first->objective.Assign("Plan 40x");
    SpectralDcvChannel* second = set.Channel(3);
    Fill(*second, "Cy5", {1.0}, {6.7e-7}, {});
    second->color = RGB(255, 0, 255);
  }
  std::string root;
};

// The exact text expected for the example set. Slots 1 and 3 appear as Channel1 and Channel2,
// wavelengths are in nanometres (5.12e-7 becomes 512.00), and colours are decimal COLORREF values:
// RGB(0, 255, 0) is 0x00FF00 = 65280 and RGB(255, 0, 255) is 0xFF00FF = 16711935. The key
// spellings are part of the format, so changing a letter here or in the writer breaks the
// comparison.
const char kExampleFile[] =
    "Gorm Kvist KQV 770 - Linear unmixing parameter file = 1.000\r\n"
    "BEGIN Flags 10000\r\n"
    "\tAutoscale = 1\r\n"
    "\tResiduals = 0\r\n"
    "\tIgnoreNegative = 1\r\n"
    "\tAskForBackground = 0\r\n"
    "\tBackground = -1\r\n"
    "\tAce = 0\r\n"
    "\tAceNumberChannels = 3\r\n"
    "\tMaskOverexposured = 1\r\n"
    "\tMaskUnderexposured = 0\r\n"
    "END\r\n"
    "BEGIN Channels 10000\r\n"
    "\tNumberChannels = 2\r\n"
    "\tBEGIN Channel1 10000\r\n"
    "\t\tColor = 65280\r\n"
    "\t\tDye = FITC\r\n"
    "\t\tMainBeamSplitter = HFT 488\r\n"
    "\t\tObjective = Plan 40x\r\n"
    "\t\tArraySize = 2\r\n"
    "\t\tIntensityWavelengtArray = 2 2\r\n"
    "\t\t0.50000 \t512.00 \t\r\n"
    "\t\t1.00000 \t520.00 \t\r\n"
    "\t\tExcitaionArraySize = 1\r\n"
    "\t\tExcitaionArray = 1 1\r\n"
    "\t\t488.00 \t\r\n"
    "\tEND\r\n"
    "\tBEGIN Channel2 10000\r\n"
    "\t\tColor = 16711935\r\n"
    "\t\tDye = Cy5\r\n"
    "\t\tMainBeamSplitter = \r\n"
    "\t\tObjective = \r\n"
    "\t\tArraySize = 1\r\n"
    "\t\tIntensityWavelengtArray = 1 2\r\n"
    "\t\t1.00000 \t670.00 \t\r\n"
    "\t\tExcitaionArraySize = 0\r\n"
    "\t\tExcitaionArray = 0 1\r\n"
    "\tEND\r\n"
    "END\r\n";

TEST_F(UnmixingFileTest, AFileIsWrittenByteForByteWithEnabledChannelsRenumbered) {
  CSpectralDcvParameters set;
  Example(set);
  ASSERT_TRUE(set.SaveToFile("C:\\UMX\\example.umx"));
  // sizeof counts the terminator of the literal, so the expected string ends in the zero byte that
  // the saved file also carries.
  EXPECT_EQ(Read("example.umx"), std::string(kExampleFile, sizeof kExampleFile))
      << "the text and one closing zero byte";
  // Saving changes the set itself: the third intensity has no wavelength and is gone from memory
  // as well as from the file.
  EXPECT_EQ(set.Channel(1)->intensities.size(), 2u) << "cut to the shorter spectrum";
}

TEST_F(UnmixingFileTest, LoadingPutsTheChannelsFirstAndDisablesTheRest) {
  CSpectralDcvParameters set;
  // All eight slots start enabled, so the count of 2 below can only come from the load switching
  // off the six the file does not name.
  for (int i = 0; i < 8; ++i) set.Channel(i)->enabled = TRUE;
  ASSERT_TRUE(set.LoadFromFile(Put("example.umx", kExampleFile).c_str()));
  EXPECT_TRUE(set.GetAutoscale());
  EXPECT_TRUE(set.GetIgnoreNeg());
  EXPECT_FALSE(set.GetMaskUnderexposured());
  EXPECT_EQ(set.GetAceNumberChannels(), 3);
  EXPECT_EQ(set.GetBackground(), -1);
  EXPECT_EQ(set.GetEnabledCount(), 2);
  const SpectralDcvChannel* first = set.Channel(0);
  EXPECT_TRUE(first->enabled);
  EXPECT_STREQ(first->dye, "FITC");
  EXPECT_STREQ(first->beamSplitter, "HFT 488");
  EXPECT_EQ(first->color, RGB(0, 255, 0));
  ASSERT_EQ(first->wavelengths.size(), 2u);
  // The file holds 512.00 nanometres; the conversion back to metres may differ in the last digits,
  // hence a tolerance in place of equality.
  EXPECT_NEAR(first->wavelengths[0], 5.12e-7, 1e-15);
  EXPECT_DOUBLE_EQ(first->intensities[1], 1.0);
  ASSERT_EQ(first->excitation.size(), 1u);
  EXPECT_NEAR(first->excitation[0], 4.88e-7, 1e-15);
  EXPECT_STREQ(set.Channel(1)->dye, "Cy5");
  EXPECT_TRUE(set.Channel(1)->excitation.empty());
  for (int i = 2; i < 8; ++i) EXPECT_FALSE(set.Channel(i)->enabled) << i;

  CSpectralDcvParameters ended;
  // Given a length, the string keeps the closing zero byte. The load above passed the bare array,
  // which ends at the terminator, so both kinds of file are covered.
  ASSERT_TRUE(ended.LoadFromFile(Put("ended.umx", std::string(kExampleFile, sizeof kExampleFile)).c_str()))
      << "a file with its closing zero byte";
  EXPECT_EQ(ended.GetEnabledCount(), 2);
  EXPECT_STREQ(ended.Channel(1)->dye, "Cy5");

  CSpectralDcvParameters again;
  // Everything before the first BEGIN is cut away, which is just the title line.
  ASSERT_TRUE(again.LoadFromFile(Put("noheader.umx", std::string(kExampleFile).substr(std::string(kExampleFile).find("BEGIN"))).c_str()))
      << "the header line is not required";
  EXPECT_EQ(again.GetEnabledCount(), 2);
}

TEST_F(UnmixingFileTest, TheBinaryFormRoundTrips) {
  CSpectralDcvParameters set;
  Example(set);
  CParameterArchive out;
  // Serialize works in both directions; whether it stores or reads depends on StartWriting or
  // StartReading having been called on the archive.
  out.StartWriting();
  ASSERT_TRUE(set.Serialize(out));
  DWORD length = 0;
  BYTE* bytes = out.CopyBuffer(&length);
  ASSERT_NE(bytes, nullptr);
  CParameterArchive in;
  in.StartReading();
  ASSERT_TRUE(in.SetBuffer(bytes, length));
  // The buffer belongs to the caller and is released with free. This happens before the archive is
  // read, so the test relies on SetBuffer having taken its own copy.
  std::free(bytes);
  CSpectralDcvParameters back;
  ASSERT_TRUE(back.Serialize(in));
  EXPECT_EQ(back.GetEnabledCount(), 2);
  EXPECT_STREQ(back.Channel(1)->dye, "Cy5");
  // The enabled channels move to the front as in the text file, slot 1 to 0 and slot 3 to 1. The
  // doubles are stored in binary, so the wavelengths must come back exactly equal.
  EXPECT_EQ(back.Channel(0)->wavelengths, set.Channel(1)->wavelengths);
  EXPECT_EQ(back.GetAceNumberChannels(), 3);
}

// Replaces the first occurrence of `from` in the example.
std::string Spoil(const std::string& from, const std::string& to) {
  std::string text = kExampleFile;
  const size_t at = text.find(from);
  // If the pattern were missing, the caller would get the example unspoiled and a refusal test
  // would be trying a valid file.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(UnmixingFileTest, MalformedFilesAreRefusedAndLeaveTheSetAsItWas) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The cases cover missing blocks and keys, counts outside their range, sizes larger than the
  // data that follows, and text that ends too early. An array size of 3 is refused because the
  // table line declares only 2 rows.
  const std::vector<Case> cases = {
      {"no flags block", Spoil("BEGIN Flags 10000", "BEGIN Other 10000")},
      {"no Autoscale", Spoil("\tAutoscale = 1\r\n", "")},
      {"no IgnoreNegative", Spoil("\tIgnoreNegative = 1\r\n", "")},
      {"nine channels", Spoil("NumberChannels = 2", "NumberChannels = 9")},
      {"negative channels", Spoil("NumberChannels = 2", "NumberChannels = -1")},
      {"negative array size", Spoil("ArraySize = 2", "ArraySize = -2")},
      {"array size beyond the rows", Spoil("ArraySize = 2", "ArraySize = 2000000000")},
      {"array size beyond the table", Spoil("ArraySize = 2", "ArraySize = 3")},
      {"excitation size beyond the file", Spoil("ExcitaionArraySize = 1", "ExcitaionArraySize = 1500000000")},
      {"negative excitation size", Spoil("ExcitaionArraySize = 1", "ExcitaionArraySize = -5")},
      {"a missing channel block", Spoil("BEGIN Channel2 10000", "BEGIN Channel7 10000")},
      {"a row cut short", Spoil("\t\t1.00000 \t520.00 \t\r\n", "\t\t1.00000\r\n")},
      {"cut in the middle", std::string(kExampleFile).substr(0, 400)},
      {"not text", std::string("\x01\x02\x03 binary", 10)},
  };
  for (const Case& c : cases) {
    CSpectralDcvParameters set;
    // The set starts with values that differ from the file's: 5 components against 3, and a dye in
    // slot 4, which the file would disable. A load that wrote into the set while still reading
    // would leave traces in them.
    set.SetAceNumberChannels(5);
    Fill(*set.Channel(4), "Kept", {1.0}, {5e-7}, {});
    // Drops earlier calls, so that the single report counted below belongs to this load.
    yrel::platform::TakeUiCalls();
    EXPECT_FALSE(set.LoadFromFile(Put("bad.umx", c.text).c_str())) << c.what;
    EXPECT_EQ(set.GetAceNumberChannels(), 5) << c.what;
    EXPECT_FALSE(set.GetAutoscale()) << c.what;
    EXPECT_TRUE(set.Channel(4)->enabled) << c.what;
    EXPECT_STREQ(set.Channel(4)->dye, "Kept") << c.what;
    // Slot 0 is the first one a load fills. In the case of the missing second channel block the
    // first channel is well formed, and it still must not appear.
    EXPECT_FALSE(set.Channel(0)->enabled) << c.what;
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u) << c.what;
    EXPECT_NE(calls[0].text.find("\"C:\\UMX\\bad.umx\"\nUnable to read from property file."), std::string::npos)
        << c.what << ": " << calls[0].text;
  }
  CSpectralDcvParameters set;
  // A file that cannot be opened gets a different message from one that opens but cannot be read.
  EXPECT_FALSE(set.LoadFromFile("C:\\UMX\\missing.umx"));
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("Can not open file."), std::string::npos) << calls[0].text;
}

TEST_F(UnmixingFileTest, AFailedSaveKeepsThePreviousFile) {
  Put("kept.umx", kExampleFile);
  // A save goes first to a file with .part added to its name. A directory of that name keeps it
  // from being opened, so the save fails before the existing file is touched.
  fs::create_directories(Posix("kept.umx.part"));
  CSpectralDcvParameters set;
  EXPECT_FALSE(set.SaveToFile("C:\\UMX\\kept.umx"));
  EXPECT_EQ(Read("kept.umx"), kExampleFile);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  // Comparing with 0 rather than npos requires the report to start with this text, naming the file
  // asked for and not the .part name.
  EXPECT_EQ(calls[0].text.find("C:\\UMX\\kept.umx\nCan not open file.\n"), 0u)
      << "the file's own report, not the archive's: " << calls[0].text;
  // Left in place, the directory would make later saves to this name fail as well.
  fs::remove(Posix("kept.umx.part"));
}

TEST_F(UnmixingFileTest, BlocksReadFromImagesAreCheckedBeforeAllocating) {
  CSpectralDcvParameters set;
  Example(set);
  CParameterArchive out;
  out.StartWriting();
  ASSERT_TRUE(set.Serialize(out));
  DWORD length = 0;
  BYTE* bytes = out.CopyBuffer(&length);
  ASSERT_NE(bytes, nullptr);
  // The binary long item after the dye strings that holds ArraySize = 2: find
  // the tagged long 2 that is followed by a table item.
  std::vector<BYTE> block(bytes, bytes + length);
  std::free(bytes);
  bool spoiled = false;
  // The search moves on byte by byte, since nothing here promises that items are aligned, and
  // memcpy reads the words from any offset. Stopping 24 bytes before the end keeps the 16 bytes
  // copied inside the block.
  for (size_t at = 0; at + 24 <= block.size() && !spoiled; ++at) {
    DWORD words[4];
    std::memcpy(words, &block[at], sizeof words);
    // An item's tag is word 0 and its value word 2, so word 3 is the tag of the next item. Asking
    // for a table there tells the array size from other longs that are also 2, such as the number
    // of channels.
    if (words[0] == CParameterArchive::kTagLong && words[2] == 2 && words[3] == CParameterArchive::kTagTable) {
      // 0x7FFFFFFF rows of doubles would need about 17 GB for a single column, so the size has to
      // be checked against the data before memory is asked for.
      const DWORD huge = 0x7FFFFFFF;
      std::memcpy(&block[at + 8], &huge, 4);
      spoiled = true;
    }
  }
  ASSERT_TRUE(spoiled) << "the ArraySize item";
  CParameterArchive in;
  in.StartReading();
  ASSERT_TRUE(in.SetBuffer(block.data(), static_cast<DWORD>(block.size())));
  CSpectralDcvParameters back;
  EXPECT_FALSE(back.Serialize(in));
  // The refused read leaves no channel enabled, not even those that could have been read before
  // the spoiled item.
  EXPECT_EQ(back.GetEnabledCount(), 0);
}

TEST_F(UnmixingFileTest, TheCrossedExposureKeysMeanWhatTheDialogShowsAndSlotsCountAsComponents) {
  // Points the profile at a key of the tests' own; the section is then deleted, since
  // WriteProfileString with a null entry removes the whole section.
  app->SetRegistryKey("Yrel");
  app->m_pszProfileName = "UnmixingProfileTest";
  AfxGetApp()->WriteProfileString(CSpectralDcvParameters::kSection, nullptr, nullptr);
  CSpectralDcvParameters set;
  set.LoadFromProfile();
  EXPECT_EQ(set.GetBackgroundIndex(), -1) << "an empty profile asks for no background";
  EXPECT_EQ(set.GetAceNumberChannels(), 2);
  // "MaskUnderexposured" holds the over-exposure flag, "MaskOverexposured" the under-exposure flag.
  struct Case {
    BOOL underKey, overKey, ignoreOver, ignoreUnder;
  } cases[] = {{1, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    // With underKey 1 and overKey 0 it is the over-exposed pixels that are ignored. The two
    // unequal cases show the crossing; the equal ones would pass with the keys uncrossed as well.
    AfxGetApp()->WriteProfileString(CSpectralDcvParameters::kSection, "MaskUnderexposured", c.underKey ? "1" : "0");
    AfxGetApp()->WriteProfileString(CSpectralDcvParameters::kSection, "MaskOverexposured", c.overKey ? "1" : "0");
    CSpectralDcvParameters read;
    read.LoadFromProfile();
    EXPECT_EQ(read.GetExposureMasks().ignoreOverexposed, c.ignoreOver);
    EXPECT_EQ(read.GetExposureMasks().ignoreUnderexposed, c.ignoreUnder);
  }
  // Slots 0, 1 and 3 with spectra, slot 2 empty, dye 1 the background.
  for (int slot : {0, 1, 3}) Fill(*set.Channel(slot), "Dye", {0.5, 1.0}, {500e-9, 510e-9}, {});
  // Enabled but without intensities or wavelengths: such a slot must not count as a component.
  set.Channel(2)->enabled = TRUE;
  set.SetBackground(1);
  set.SetAskForBackground(TRUE);
  EXPECT_EQ(set.GetBackgroundIndex(), 1);
  // Slots 0, 1 and 3 have spectra and slot 1 is the background, which leaves 2. When no background
  // is asked for, slot 1 counts again and the result is 3.
  EXPECT_EQ(set.GetComponentCount(), 2);
  set.SetAskForBackground(FALSE);
  EXPECT_EQ(set.GetComponentCount(), 3);
  EXPECT_FALSE(set.HasSpectrum(2)) << "enabled without a spectrum";
  // With extraction on, the count is the number set for it, whatever the slots hold.
  set.SetAce(TRUE);
  set.SetAceNumberChannels(5);
  EXPECT_EQ(set.GetComponentCount(), 5) << "extraction takes its own number";
  // Index 9 is past the eight slots and gives white, a negative index gives black; neither may
  // reach into the slot array.
  EXPECT_EQ(set.GetColor(9), RGB(255, 255, 255));
  EXPECT_EQ(set.GetColor(-1), 0u);
}

TEST_F(UnmixingFileTest, CopyFromTakesOptionsAndSlotsButKeepsThePreviewPosition) {
  CSpectralDcvParameters source;
  Example(source);
  source.SetResiduals(TRUE);
  source.SetAce(TRUE);
  source.SetAskForBackground(TRUE);
  source.SetMaskOverexposured(FALSE);
  // Source and target get different preview positions, so a copy that took them over would be
  // noticed.
  source.m_previewPlane = 1, source.m_previewTime = 2;
  CSpectralDcvParameters target;
  target.m_previewPlane = 4, target.m_previewTime = 5;
  // Slot 0 is filled in the target only, to show that copying replaces a slot by an empty one and
  // does not merge the two sets.
  Fill(*target.Channel(0), "DAPI", {1.0, 2.0}, {4.6e-7, 4.7e-7}, {4.05e-7});
  target.Channel(0)->objective.Assign("Old");
  ASSERT_TRUE(target.CopyFrom(source));
  EXPECT_EQ(target.m_previewPlane, 4);
  EXPECT_EQ(target.m_previewTime, 5);
  EXPECT_EQ(target.GetAutoscale(), TRUE);
  EXPECT_EQ(target.GetResiduals(), TRUE);
  EXPECT_EQ(target.GetIgnoreNeg(), TRUE);
  EXPECT_EQ(target.GetAce(), TRUE);
  EXPECT_EQ(target.GetAskForBackground(), TRUE);
  EXPECT_EQ(target.GetBackground(), -1);
  EXPECT_EQ(target.GetAceNumberChannels(), 3);
  EXPECT_EQ(target.GetMaskOverexposured(), FALSE);
  EXPECT_EQ(target.GetMaskUnderexposured(), FALSE);
  // Slot 0 had no counterpart: it is empty again.
  EXPECT_EQ(target.Channel(0)->enabled, FALSE);
  EXPECT_STREQ(target.Channel(0)->dye, "");
  EXPECT_STREQ(target.Channel(0)->objective, "");
  EXPECT_TRUE(target.Channel(0)->intensities.empty());
  EXPECT_TRUE(target.Channel(0)->excitation.empty());
  const SpectralDcvChannel* first = target.Channel(1);
  EXPECT_EQ(first->enabled, TRUE);
  EXPECT_STREQ(first->dye, "FITC");
  EXPECT_STREQ(first->beamSplitter, "HFT 488");
  EXPECT_STREQ(first->objective, "Plan 40x");
  EXPECT_EQ(first->color, RGB(0, 255, 0));
  // All three intensities arrive beside two wavelengths: unlike saving to a file, CopyFrom does
  // not cut the lists to a common length.
  EXPECT_EQ(first->intensities, (std::vector<double>{0.5, 1.0, 0.25}));
  EXPECT_EQ(first->wavelengths, (std::vector<double>{5.12e-7, 5.2e-7}));
  EXPECT_EQ(first->excitation, (std::vector<double>{4.88e-7}));
  EXPECT_STREQ(target.Channel(3)->dye, "Cy5");
  EXPECT_EQ(target.Channel(3)->color, RGB(255, 0, 255));
  EXPECT_EQ(target.GetComponentCount(), 3);
  // A file read into a set keeps the set's preview position too.
  ASSERT_TRUE(source.SaveToFile(Put("copy.umx", "").c_str()));
  CSpectralDcvParameters loaded;
  loaded.m_previewPlane = 7;
  ASSERT_TRUE(loaded.LoadFromFile("C:\\UMX\\copy.umx"));
  EXPECT_EQ(loaded.m_previewPlane, 7);
  // The file numbers the enabled channels from the front, so the dye of source slot 1 loads into
  // slot 0, whereas CopyFrom kept it in slot 1.
  EXPECT_STREQ(loaded.Channel(0)->dye, "FITC");
}

}  // namespace

TEST_F(UnmixingFileTest, ChannelsRoundTripThroughTheProfileAndListsEndAtTheFirstBadNumber) {
  app->SetRegistryKey("Yrel");
  app->m_pszProfileName = "UnmixingProfileTest";
  AfxGetApp()->WriteProfileString(CSpectralDcvParameters::kSection, nullptr, nullptr);
  CSpectralDcvParameters set;
  Fill(*set.Channel(1), "EGFP", {0.25, 1.0}, {507e-9, 520e-9}, {488e-9});
  set.Channel(1)->color = RGB(1, 2, 3);
  set.SaveToProfile();
  CSafeString line;
  // Keys carry the slot number plus one. A list is written with nine decimals and a blank after
  // each value, the last included.
  ASSERT_TRUE(GetProfileStringValue(line, CSpectralDcvParameters::kSection, "Intensity2", ""));
  EXPECT_EQ(std::string(line), "0.250000000 1.000000000 ") << "slot 1's keys carry the number 2";
  ASSERT_TRUE(GetProfileStringValue(line, CSpectralDcvParameters::kSection, "Dye2", ""));
  EXPECT_EQ(std::string(line), "EGFP");
  EXPECT_EQ(GetProfileLong(CSpectralDcvParameters::kSection, "Color2", -1, 0, 0xFFFFFF), long{RGB(1, 2, 3)});
  EXPECT_EQ(GetProfileLong(CSpectralDcvParameters::kSection, "Enabled2", -1, 0, 1), 1);
  EXPECT_EQ(GetProfileLong(CSpectralDcvParameters::kSection, "Enabled1", -1, 0, 1), 0);
  // The default of -1 lies outside the range 0 to 1, so getting it back means that the key does
  // not exist. Keys 0 and 9 would point to numbering that starts or ends at the wrong place.
  EXPECT_EQ(GetProfileLong(CSpectralDcvParameters::kSection, "Enabled0", -1, 0, 1), -1) << "no key numbered 0";
  EXPECT_EQ(GetProfileLong(CSpectralDcvParameters::kSection, "Enabled9", -1, 0, 1), -1);
  struct Case {
    // Null lists leave the keys as SaveToProfile wrote them. Blanks, commas and semicolons all
    // separate values, and reading ends at the first word that is not a number: "0.1 x 0.3" keeps
    // 1 value and "x 1 2" none. Each list is judged alone, so 3 intensities may stand beside 1
    // wavelength.
    const char *intensities, *wavelengths;
    size_t kept, wavelengthsKept;  // values channel 1 reads back
  } cases[] = {{nullptr, nullptr, 2, 2},
               {"0.1;0.5, 0.9", "5e-7,5.1e-7;5.2e-7", 3, 3},
               {"0.1 x 0.3", "0.0000005", 1, 1},
               {"x 1 2", "5e-7 6e-7", 0, 2},
               {"1 2 3", "0.0000005", 3, 1},
               {"", "", 0, 0}};
  for (const Case& c : cases) {
    // The row with null lists has to come first, because later rows overwrite the saved keys and
    // nothing restores them.
    if (c.intensities) {
      WriteProfileStringValue(CSpectralDcvParameters::kSection, "Intensity2", c.intensities);
      WriteProfileStringValue(CSpectralDcvParameters::kSection, "Wavelength2", c.wavelengths);
    }
    CSpectralDcvParameters read;
    read.LoadFromProfile();
    const SpectralDcvChannel& c1 = *read.Channel(1);
    EXPECT_EQ(c1.intensities.size(), c.kept) << (c.intensities ? c.intensities : "saved");
    EXPECT_EQ(c1.wavelengths.size(), c.wavelengthsKept) << (c.intensities ? c.wavelengths : "saved");
    // A list that ends early affects that list only; dye, enabled flag and colour still load.
    EXPECT_EQ(std::string(c1.dye), "EGFP");
    EXPECT_TRUE(c1.enabled);
    EXPECT_EQ(c1.color, RGB(1, 2, 3));
    EXPECT_EQ(read.Channel(0)->color, RGB(255, 0, 0)) << "the defaults of channels never set";
    if (!c.intensities) EXPECT_DOUBLE_EQ(c1.wavelengths[1], 520e-9);
    // Two rows keep three intensities, and the wavelength count tells them apart: with 3
    // wavelengths the last intensity is 0.9, with 1 it is 3.0.
    if (c.kept == 3) EXPECT_DOUBLE_EQ(c1.intensities[2], c.wavelengthsKept == 3 ? 0.9 : 3.0);
  }
}

TEST_F(UnmixingFileTest, ANewSetReadsTheNineOptionsFromTheProfileButNotTheDyeSlots) {
  app->SetRegistryKey("Yrel");
  app->m_pszProfileName = "UnmixingProfileTest";
  const char* section = CSpectralDcvParameters::kSection;
  AfxGetApp()->WriteProfileString(section, nullptr, nullptr);
  {
    // Construction alone reads the options; LoadFromProfile is not called in this test.
    CSpectralDcvParameters empty;
    EXPECT_EQ(empty.GetBackground(), 0);
    // The stored number is 0, but no background is asked for, so the index is -1 and slot 0 is not
    // taken for one.
    EXPECT_EQ(empty.GetBackgroundIndex(), -1);
    EXPECT_FALSE(empty.GetAutoscale());
    EXPECT_FALSE(empty.GetResiduals());
    EXPECT_FALSE(empty.GetIgnoreNeg());
    EXPECT_FALSE(empty.GetAce());
    EXPECT_EQ(empty.GetAceNumberChannels(), 2);
    EXPECT_TRUE(empty.GetMaskOverexposured());
    EXPECT_TRUE(empty.GetMaskUnderexposured());
  }
  // Each value differs from its default above, so an option that the constructor failed to read
  // would keep the default and be caught.
  WriteProfileLong(section, "Background", 3);
  WriteProfileLong(section, "AskForBackground", 1);
  WriteProfileLong(section, "Autoscale", 1);
  WriteProfileLong(section, "Residuals", 1);
  WriteProfileLong(section, "IgnoreNeg", 1);
  WriteProfileLong(section, "ACE", 1);
  WriteProfileLong(section, "ACENumberChannels", 12);  // past its range 2..8
  WriteProfileLong(section, "MaskOverexposured", 0);
  WriteProfileLong(section, "MaskUnderexposured", 0);
  WriteProfileLong(section, "Enabled1", 1);
  WriteProfileStringValue(section, "Dye1", "DAPI");
  WriteProfileStringValue(section, "Intensity1", "1.0 0.5 ");
  WriteProfileStringValue(section, "Wavelength1", "4.6e-7 4.7e-7 ");
  CSpectralDcvParameters set;
  EXPECT_EQ(set.GetBackground(), 3);
  // The index follows the stored number once a background is asked for, even though slot 3 is
  // empty.
  EXPECT_EQ(set.GetBackgroundIndex(), 3);
  EXPECT_TRUE(set.GetAutoscale());
  EXPECT_TRUE(set.GetResiduals());
  EXPECT_TRUE(set.GetIgnoreNeg());
  EXPECT_TRUE(set.GetAce());
  EXPECT_EQ(set.GetAceNumberChannels(), 8) << "held to its range";
  EXPECT_FALSE(set.GetMaskOverexposured());
  EXPECT_FALSE(set.GetMaskUnderexposured());
  EXPECT_FALSE(set.GetEnabled(0)) << "the dye slots wait for LoadDyes";
  EXPECT_STREQ(set.Channel(0)->dye, "");
  // Fills the slots from the keys that were there all along, which shows that the empty slot
  // before it was not due to missing data.
  set.LoadDyes();
  EXPECT_TRUE(set.HasSpectrum(0));
  EXPECT_STREQ(set.Channel(0)->dye, "DAPI");
}

TEST_F(UnmixingFileTest, AProfileNumberingItsSlotsFromOneLoadsEachDyeIntoItsSlot) {
  app->SetRegistryKey("Yrel");
  app->m_pszProfileName = "UnmixingProfileTest";
  AfxGetApp()->WriteProfileString(CSpectralDcvParameters::kSection, nullptr, nullptr);
  const char* section = CSpectralDcvParameters::kSection;
  WriteProfileLong(section, "Color1", RGB(0, 0, 200));
  WriteProfileLong(section, "Enabled1", 1);
  WriteProfileStringValue(section, "Dye1", "DAPI");
  WriteProfileStringValue(section, "Intensity1", "1.0 0.5 ");
  // Plain decimals in metres, the form in which the profile is written, so 0.000000461 reads as
  // 461e-9.
  WriteProfileStringValue(section, "Wavelength1", "0.000000461 0.000000470 ");
  // Key number 8 is the highest in use and belongs to slot 7. Reading slot numbers as key numbers
  // would miss this dye and put DAPI into slot 1.
  WriteProfileStringValue(section, "Dye8", "Cy7");
  WriteProfileLong(section, "Enabled8", 1);
  CSpectralDcvParameters read;
  read.LoadFromProfile();
  EXPECT_STREQ(read.Channel(0)->dye, "DAPI");
  EXPECT_TRUE(read.Channel(0)->enabled);
  EXPECT_EQ(read.Channel(0)->color, RGB(0, 0, 200));
  ASSERT_EQ(read.Channel(0)->wavelengths.size(), 2u);
  EXPECT_DOUBLE_EQ(read.Channel(0)->wavelengths[0], 461e-9);
  // Slots without keys in the section stay empty and disabled and keep their default colour.
  EXPECT_STREQ(read.Channel(1)->dye, "");
  EXPECT_FALSE(read.Channel(1)->enabled);
  EXPECT_EQ(read.Channel(1)->color, RGB(0, 255, 0)) << "the default of slot 1";
  EXPECT_STREQ(read.Channel(7)->dye, "Cy7") << "the last slot reads the keys numbered 8";
  EXPECT_TRUE(read.Channel(7)->enabled);
}
