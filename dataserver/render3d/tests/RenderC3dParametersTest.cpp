/*
 * Checks the multi-channel render parameters through their property file, their per-channel
 * access, their profile section and a concurrent writer. The round-trip tests fill one set, store
 * it, read it into another and compare the two. Broken and unusual files are made by editing one
 * complete default text, so a case differs from a readable file only in the edited spot. Failure
 * messages are gathered by the fixture, and asking for them empties the list, so a check covers
 * what has happened since the previous one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/render3d/RenderC3dParameters.h"
#include "dataserver/render3d/tests/RenderFileTest.h"

namespace {

// NumberChannels closes the main block and says how many Channel blocks follow. Both channel
// blocks are alike, and Replace changes the first match only, so an edit to a channel key hits
// Channel0 and leaves Channel1 at its default.
const char kDefaultTwoChannels[] =
    "Gorm Kvist KQV 770 - Render property file for multiple channels Version = 1.000\r\n"
    "BEGIN Render properties 10000\r\n"
    "\tName = Default\r\n"
    "\tLigthAmbient = 1.000\r\n"
    "\tLigthAmbientColor = 16777215\r\n"
    "\tLigthDirectional = 1.000\r\n"
    "\tLigthDiffuseColor = 16777215\r\n"
    "\tBackgroundColor = 16777215\r\n"
    "\tLigthDistance = 1.000\r\n"
    "\tLigthAzimut = 1.571\r\n"
    "\tLigthElongation = 0.000\r\n"
    "\tShadowLigthAzimut = 1.047\r\n"
    "\tShadowLigthElongation = 0.000\r\n"
    "\tProjectionAngle = 0.785\r\n"
    "\tBrightness = 1.000\r\n"
    "\tBackgroundDistance = 1.000\r\n"
    "\tRoughness = 0.500\r\n"
    "\tUseChannelColors = 1\r\n"
    "\tDrawCanvas = 1\r\n"
    "\tNumberChannels = 2\r\n"
    "END\r\n"
    "BEGIN Channel0 10000\r\n"
    "\tMaterialAmbient = 0.000\r\n"
    "\tMaterialSpecular = 1.000\r\n"
    "\tMaterialShininess = 0.300\r\n"
    "\tTransparencyAscent = 2.000\r\n"
    "\tTransparencyOffset = -0.250\r\n"
    "\tTransparencyMaximum = 1.000\r\n"
    "\tThreshold = 0.200\r\n"
    "\tMaterialAmbientColor = 16777215\r\n"
    "\tMaterialSpecularColor = 16777215\r\n"
    "END\r\n"
    "BEGIN Channel1 10000\r\n"
    "\tMaterialAmbient = 0.000\r\n"
    "\tMaterialSpecular = 1.000\r\n"
    "\tMaterialShininess = 0.300\r\n"
    "\tTransparencyAscent = 2.000\r\n"
    "\tTransparencyOffset = -0.250\r\n"
    "\tTransparencyMaximum = 1.000\r\n"
    "\tThreshold = 0.200\r\n"
    "\tMaterialAmbientColor = 16777215\r\n"
    "\tMaterialSpecularColor = 16777215\r\n"
    "END\r\n";

// The file ends with a zero byte, which a string built from a char pointer loses, so it is added
// back here.
std::string WithNul(const std::string& text) { return text + std::string(1, '\0'); }

// A set whose every value differs from the defaults.
void FillDistinct(CRenderC3dParameters& set) {
  RenderC3dGlobals g;
  g.lightAmbient = 0.25, g.lightAmbientColor = 0x102030, g.lightDirectional = 0.75, g.lightDiffuseColor = 0x405060;
  g.backgroundColor = 0x708090, g.lightDistance = 2.5, g.lightAzimut = 0.5, g.lightElongation = -1.25;
  g.shadowLightAzimut = 0.75, g.shadowLightElongation = 2.0, g.projectionAngle = 0.625, g.brightness = 1.5;
  // Only the single-channel flag is changed; the multi-channel one keeps its default.
  g.backgroundDistance = 2.25, g.roughness = 0.125, g.drawCanvas = 0, g.useChannelColorsSingle = 0;
  set.SetGlobals(g);
  // The micro sign lies outside ASCII and so shows which encoding the file is written in.
  set.SetName("Bright µ");
  for (LONG c = 0; c < 3; ++c) {
    RenderC3dChannel ch;
    // Some values grow with the index, so swapped channels would show: shininess is 0.25, 0.375
    // and 0.5, the ascent below 4, 5 and 6.
    ch.materialAmbient = 0.1 * (c + 1), ch.materialSpecular = 0.5, ch.materialShininess = 0.25 + c * 0.125;
    ch.materialAmbientColor = 0x010203u * static_cast<COLORREF>(c + 1), ch.materialSpecularColor = 0x0000FFu;
    ch.transparencyAscent = 4.0 + c, ch.transparencyOffset = -0.5, ch.transparencyMaximum = 0.875;
    ch.threshold = 0.375;
    // Storing at an index beyond the records makes them, so an empty set ends up with three.
    set.SetChannel(c, ch);
  }
}

// Numbers written with three decimals can be off by half of the last one, hence the 5e-4. Values
// compared without that tolerance must be exact in three decimals, as 0.25 and 0.75 are. The
// projection distance is left out, since the file has no key for it.
void ExpectSameValues(const CRenderC3dParameters& a, const CRenderC3dParameters& b) {
  const RenderC3dGlobals x = a.GetGlobals(), y = b.GetGlobals();
  EXPECT_DOUBLE_EQ(x.lightAmbient, y.lightAmbient);
  EXPECT_EQ(x.lightAmbientColor, y.lightAmbientColor);
  EXPECT_DOUBLE_EQ(x.lightDirectional, y.lightDirectional);
  EXPECT_EQ(x.lightDiffuseColor, y.lightDiffuseColor);
  EXPECT_EQ(x.backgroundColor, y.backgroundColor);
  EXPECT_NEAR(x.lightDistance, y.lightDistance, 5e-4);
  EXPECT_NEAR(x.lightAzimut, y.lightAzimut, 5e-4);
  EXPECT_NEAR(x.lightElongation, y.lightElongation, 5e-4);
  EXPECT_NEAR(x.shadowLightAzimut, y.shadowLightAzimut, 5e-4);
  EXPECT_NEAR(x.shadowLightElongation, y.shadowLightElongation, 5e-4);
  EXPECT_NEAR(x.projectionAngle, y.projectionAngle, 5e-4);
  EXPECT_NEAR(x.brightness, y.brightness, 5e-4);
  EXPECT_NEAR(x.backgroundDistance, y.backgroundDistance, 5e-4);
  EXPECT_NEAR(x.roughness, y.roughness, 5e-4);
  EXPECT_EQ(x.drawCanvas, y.drawCanvas);
  // Compares the flag that is active in each set's mode, not the single and multi flags one by
  // one.
  EXPECT_EQ(a.GetUseChannelColors(), b.GetUseChannelColors());
  EXPECT_STREQ(a.GetName(), b.GetName());
  // Has to come before the loop, because GetChannel makes missing records and would hide a
  // difference in count. A failure leaves only this helper; the calling test goes on.
  ASSERT_EQ(a.GetChannelRecordCount(), b.GetChannelRecordCount());
  for (LONG c = 0; c < a.GetChannelRecordCount(); ++c) {
    const RenderC3dChannel p = a.GetChannel(c), q = b.GetChannel(c);
    EXPECT_NEAR(p.materialAmbient, q.materialAmbient, 5e-4) << c;
    EXPECT_NEAR(p.materialSpecular, q.materialSpecular, 5e-4) << c;
    EXPECT_NEAR(p.materialShininess, q.materialShininess, 5e-4) << c;
    EXPECT_EQ(p.materialAmbientColor, q.materialAmbientColor) << c;
    EXPECT_EQ(p.materialSpecularColor, q.materialSpecularColor) << c;
    EXPECT_NEAR(p.transparencyAscent, q.transparencyAscent, 5e-4) << c;
    EXPECT_NEAR(p.transparencyOffset, q.transparencyOffset, 5e-4) << c;
    EXPECT_NEAR(p.transparencyMaximum, q.transparencyMaximum, 5e-4) << c;
    EXPECT_NEAR(p.threshold, q.threshold, 5e-4) << c;
  }
}

using RenderPropertyFile = RenderFileTest;

TEST_F(RenderPropertyFile, TheDefaultSetWithTwoChannelsIsWrittenByteForByte) {
  CRenderC3dParameters set;
  // Asking for index 1 makes records 0 and 1.
  ASSERT_TRUE(set.EnsureChannel(1));
  ASSERT_TRUE(set.SaveToFile(ProgramPath("two.rnd").c_str(), FALSE));
  EXPECT_EQ(Bytes("two.rnd"), WithNul(kDefaultTwoChannels));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RenderPropertyFile, EveryValueReadsBackAndTheFilePathIsKept) {
  CRenderC3dParameters set, back;
  FillDistinct(set);
  const std::string path = ProgramPath("all.rnd");
  ASSERT_TRUE(set.SaveToFile(path.c_str(), FALSE));
  // The file is in the ANSI code page: the micro sign is one byte.
  EXPECT_NE(Bytes("all.rnd").find("\tName = Bright \xB5\r\n"), std::string::npos);
  ASSERT_TRUE(back.LoadFromFile(path.c_str(), FALSE));
  // The tolerance is needed here: 0.1 * 3 is not exactly the 0.300 that is read back.
  ExpectSameValues(set, back);
  EXPECT_STREQ(back.GetFilePath(), path.c_str());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RenderPropertyFile, KeyOrderUnknownKeysAndTheVersionLineDoNotMatter) {
  std::string moved = Replace(kDefaultTwoChannels, "\tRoughness = 0.500\r\n", "");
  // Roughness moves ahead of Name and changes from its default 0.5 to 0.75, so a reader that
  // missed it would be noticed. Colour is a key the reader does not know.
  moved = Replace(moved, "\tName = Default\r\n", "\tRoughness = 0.750\r\n\tName = Default\r\n\tColour = 7\r\n");
  moved = Replace(moved, "\tThreshold = 0.200\r\n", "\tExtra = x\r\n\tThreshold = 0.400\r\n");
  // The same text with its version line, with another version number, and with everything before
  // the first BEGIN cut off.
  const std::string cases[] = {moved, Replace(moved, "Version = 1.000\r\n", "Version = 9.500\r\n"),
                               moved.substr(moved.find("BEGIN"))};
  for (const std::string& text : cases) {
    Write("moved.rnd", text);
    CRenderC3dParameters set;
    ASSERT_TRUE(set.LoadFromFile(ProgramPath("moved.rnd").c_str(), FALSE)) << text;
    EXPECT_DOUBLE_EQ(set.GetGlobals().roughness, 0.75);
    EXPECT_DOUBLE_EQ(set.GetChannel(0).threshold, 0.4);
    // Only the first Threshold line was edited, so channel 1 still has 0.2.
    EXPECT_DOUBLE_EQ(set.GetChannel(1).threshold, 0.2);
    EXPECT_EQ(set.GetChannelRecordCount(), 2);
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RenderPropertyFile, ABadFileFailsWithItsMessageAndChangesNothing) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::string base = kDefaultTwoChannels;
  // Each text has one defect. A count of 3 with two blocks lacks Channel2, and counts of -1 and
  // 4097 are refused as such. Some defects sit behind many good lines, so a reader that stored
  // values as it went would leave the set half changed.
  const Case cases[] = {
      {"missing double", Replace(base, "\tBrightness = 1.000\r\n", "")},
      {"missing colour", Replace(base, "\tBackgroundColor = 16777215\r\n", "")},
      {"missing channel key", Replace(base, "\tMaterialShininess = 0.300\r\n", "")},
      {"missing channel block", Replace(base, "NumberChannels = 2", "NumberChannels = 3")},
      {"missing main block", base.substr(base.find("BEGIN Channel0"))},
      {"negative count", Replace(base, "NumberChannels = 2", "NumberChannels = -1")},
      {"count too large", Replace(base, "NumberChannels = 2", "NumberChannels = 4097")},
      {"colour no number", Replace(base, "BackgroundColor = 16777215", "BackgroundColor = white")},
      {"negative colour", Replace(base, "BackgroundColor = 16777215", "BackgroundColor = -5")},
      {"double no number", Replace(base, "Brightness = 1.000", "Brightness = bright")},
      {"double not finite", Replace(base, "Brightness = 1.000", "Brightness = nan")},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    CRenderC3dParameters set;
    // Starting from values unlike the defaults makes both a partial load and a reset to defaults
    // visible.
    FillDistinct(set);
    // A failed load must not replace the path either, or the set would name a file it did not come
    // from.
    set.SetFilePath("C:\\before.rnd");
    CRenderC3dParameters before;
    // The copy is taken before the load and serves as the reference afterwards.
    before.CopyFrom(set);
    Write("bad.rnd", c.text);
    const std::string path = ProgramPath("bad.rnd");
    EXPECT_FALSE(set.LoadFromFile(path.c_str(), FALSE)) << c.what;
    // Comparing the whole list also proves that there was exactly one message. It empties the
    // list, so the silent attempt below starts from nothing.
    EXPECT_EQ(Messages(), std::vector<std::string>{"\"" + path + "\"\nUnable to read from render-property-file."})
        << c.what;
    ExpectSameValues(set, before);
    EXPECT_STREQ(set.GetFilePath(), "C:\\before.rnd") << c.what;
    EXPECT_FALSE(set.LoadFromFile(path.c_str(), TRUE)) << c.what;
    EXPECT_TRUE(Messages().empty()) << c.what;
  }
}

TEST_F(RenderPropertyFile, ValuesOutsideTheirRangesAreReadAsTheyStand) {
  // The file reader does not clamp, unlike LoadFromProfile, which turns a brightness of 50 into
  // 10. Code that uses a loaded set cannot assume that its values are within range.
  std::string text = Replace(kDefaultTwoChannels, "Roughness = 0.500", "Roughness = 5.000");
  text = Replace(text, "LigthDistance = 1.000", "LigthDistance = 0.001");
  text = Replace(text, "BackgroundColor = 16777215", "BackgroundColor = 4294967295");
  text = Replace(text, "LigthElongation = 0.000", "LigthElongation = 9.000");
  text = Replace(text, "UseChannelColors = 1", "UseChannelColors = 7");
  text = Replace(text, "TransparencyOffset = -0.250", "TransparencyOffset = 3.000");
  text = Replace(text, "TransparencyAscent = 2.000", "TransparencyAscent = -2.000");
  Write("range.rnd", text);
  CRenderC3dParameters set;
  ASSERT_TRUE(set.LoadFromFile(ProgramPath("range.rnd").c_str(), FALSE));
  const RenderC3dGlobals g = set.GetGlobals();
  EXPECT_DOUBLE_EQ(g.roughness, 5.0);
  EXPECT_DOUBLE_EQ(g.lightDistance, 0.001);
  // 4294967295 is the largest 32-bit number, so a colour has to be read as unsigned; the high byte
  // is kept too.
  EXPECT_EQ(g.backgroundColor, 0xFFFFFFFFu);
  EXPECT_DOUBLE_EQ(g.lightElongation, 9.0);
  EXPECT_EQ(set.GetUseChannelColors(), 7);
  EXPECT_DOUBLE_EQ(set.GetChannel(0).transparencyOffset, 3.0);
  EXPECT_DOUBLE_EQ(set.GetChannel(0).transparencyAscent, -2.0);
  EXPECT_DOUBLE_EQ(set.GetChannel(1).transparencyOffset, -0.25) << "the other channel as written";
  // Written again, the values come out as they were read.
  ASSERT_TRUE(set.SaveToFile(ProgramPath("again.rnd").c_str(), FALSE));
  const std::string again = Bytes("again.rnd");
  EXPECT_NE(again.find("\tRoughness = 5.000\r\n"), std::string::npos);
  EXPECT_NE(again.find("\tBackgroundColor = 4294967295\r\n"), std::string::npos);
  EXPECT_NE(again.find("\tTransparencyAscent = -2.000\r\n"), std::string::npos);
}

TEST_F(RenderPropertyFile, NamesKeepLineBreaksAndLoseOuterBlanks) {
  CRenderC3dParameters set, back;
  set.SetName("two\r\nlines");
  ASSERT_TRUE(set.SaveToFile(ProgramPath("name.rnd").c_str(), FALSE));
  // In the file the break is written as the visible characters \r\n, so the name stays on its one
  // line. Reading turns them back into a real break.
  EXPECT_NE(Bytes("name.rnd").find("\tName = two\\r\\nlines\r\n"), std::string::npos);
  ASSERT_TRUE(back.LoadFromFile(ProgramPath("name.rnd").c_str(), FALSE));
  EXPECT_STREQ(back.GetName(), "two\r\nlines");
  Write("blanks.rnd", Replace(kDefaultTwoChannels, "Name = Default", "Name =   padded  "));
  // The set still holds the name of the previous load, so this also shows that the new name
  // replaces it.
  ASSERT_TRUE(back.LoadFromFile(ProgramPath("blanks.rnd").c_str(), FALSE));
  EXPECT_STREQ(back.GetName(), "padded");
}

TEST_F(RenderPropertyFile, AMultiChannelModelLandsInTheSingleChannelFlagOfANewSet) {
  CRenderC3dParameters multi;
  // Has to come before SetUseChannelColors, which writes to the flag of the current mode.
  multi.SetMultiChannel(TRUE);
  multi.SetUseChannelColors(0);
  // Makes sure that the single-channel flag is still 1; otherwise the 0 found in the file could
  // have come from either flag.
  ASSERT_EQ(multi.GetGlobals().useChannelColorsSingle, 1);
  ASSERT_TRUE(multi.SaveToFile(ProgramPath("multi.rnd").c_str(), FALSE));
  EXPECT_NE(Bytes("multi.rnd").find("\tUseChannelColors = 0\r\n"), std::string::npos);
  CRenderC3dParameters fresh;
  ASSERT_TRUE(fresh.LoadFromFile(ProgramPath("multi.rnd").c_str(), FALSE));
  // The file has one UseChannelColors key and does not say which mode wrote it. A new set is in
  // single-channel mode, so the 0 lands there and its multi flag keeps the default 1.
  EXPECT_EQ(fresh.GetGlobals().useChannelColorsSingle, 0);
  EXPECT_EQ(fresh.GetGlobals().useChannelColorsMulti, 1);
}

TEST_F(RenderPropertyFile, ASetWithoutChannelsWritesNoBlocksAndReadingKeepsTheRecords) {
  CRenderC3dParameters empty, set;
  ASSERT_TRUE(empty.SaveToFile(ProgramPath("none.rnd").c_str(), FALSE));
  const std::string bytes = Bytes("none.rnd");
  // END directly after the count shows that NumberChannels is the last key of the block.
  EXPECT_NE(bytes.find("\tNumberChannels = 0\r\nEND\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("Channel0"), std::string::npos);
  FillDistinct(set);
  ASSERT_TRUE(set.LoadFromFile(ProgramPath("none.rnd").c_str(), FALSE));
  // A count of 0 does not remove records: the three made by FillDistinct stay, and channel 2 keeps
  // its ascent of 4 + 2 = 6.
  EXPECT_EQ(set.GetChannelRecordCount(), 3);
  EXPECT_DOUBLE_EQ(set.GetChannel(2).transparencyAscent, 6.0);
}

TEST_F(RenderPropertyFile, FileFailuresAreReportedUnlessSilent) {
  CRenderC3dParameters set;
  const std::string missing = ProgramPath("nothing.rnd");
  EXPECT_FALSE(set.LoadFromFile(missing.c_str(), TRUE));
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(set.LoadFromFile(missing.c_str(), FALSE));
  auto texts = Messages();
  ASSERT_EQ(texts.size(), 1u);
  // rfind with position 0 tests whether the text begins with this, because more may follow it.
  EXPECT_EQ(texts[0].rfind(missing + "\nCan not open file.", 0), 0u) << texts[0];
  // A folder in the way of the file: nothing is written, the folder stays.
  std::filesystem::create_directories(PosixPath("taken.rnd"));
  // The folder bears the name of the target file, so it cannot be opened for writing.
  EXPECT_FALSE(set.SaveToFile(ProgramPath("taken.rnd").c_str(), FALSE));
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(PosixPath("taken.rnd")));
}

TEST(RenderC3dChannels, MaterialsAverageEveryRecordTheRestTheChannelsInUse) {
  CRenderC3dParameters set;
  // The materialAmbient values average to (0.1 + 0.2 + 0.6) / 3 = 0.3. The thresholds differ, so
  // their mean tells how many channels went into it.
  const double ambient[] = {0.1, 0.2, 0.6}, threshold[] = {0.5, 0.1, 0.1};
  const COLORREF colour[] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < 3; ++i) {
    RenderC3dChannel c;
    c.materialAmbient = ambient[i], c.threshold = threshold[i], c.materialAmbientColor = colour[i];
    ASSERT_TRUE(set.SetChannel(i, c));
  }
  // With 2 in use the threshold is (0.5 + 0.1) / 2 = 0.3 and the colour 255 / 2 = 127, 0x7F, in
  // red and green. 9 is limited to the three records: 0.7 / 3, and 255 / 3 = 85, 0x55. With 0 the
  // threshold and colour are the defaults. The material colour follows the channels in use, while
  // materialAmbient always averages the three records.
  struct Case {
    LONG inUse;
    double ambient, threshold;
    COLORREF colour;
  } cases[] = {{0, 0.3, 0.2, 0xFFFFFF}, {1, 0.3, 0.5, 0x0000FF}, {2, 0.3, 0.3, 0x007F7F}, {9, 0.3, 0.7 / 3, 0x555555}};
  for (const Case& c : cases) {
    set.SetRecordingChannelCount(c.inUse);
    // Index -1 stands for all channels together.
    const RenderC3dChannel mean = set.GetChannel(-1);
    EXPECT_DOUBLE_EQ(mean.materialAmbient, c.ambient) << c.inUse;
    EXPECT_DOUBLE_EQ(mean.threshold, c.threshold) << c.inUse;
    EXPECT_EQ(mean.materialAmbientColor, c.colour) << c.inUse;
  }
}

TEST(RenderC3dChannels, AllChannelsGiveMeansAndStoreIntoEveryChannel) {
  CRenderC3dParameters set;
  EXPECT_DOUBLE_EQ(set.GetChannel(-1).threshold, 0.2);  // the default without channels
  RenderC3dChannel a, b;
  a.threshold = 0.2, b.threshold = 0.6;
  // The mean is taken per colour byte: red (0x10 + 0x30) / 2 = 0x20, green 0, blue (0 + 0x20) / 2
  // = 0x10, together 0x100020.
  a.materialAmbientColor = 0x000010, b.materialAmbientColor = 0x200030;
  set.SetChannel(0, a);
  set.SetChannel(1, b);
  // Without a count of channels in use, the threshold and colour would be the defaults instead of
  // means.
  set.SetRecordingChannelCount(2);
  const RenderC3dChannel mean = set.GetChannel(-1);
  EXPECT_DOUBLE_EQ(mean.threshold, 0.4);
  EXPECT_EQ(mean.materialAmbientColor, 0x100020u);
  RenderC3dChannel all;
  all.materialShininess = 0.9;
  ASSERT_TRUE(set.SetChannel(-1, all));
  EXPECT_DOUBLE_EQ(set.GetChannel(0).materialShininess, 0.9);
  EXPECT_DOUBLE_EQ(set.GetChannel(1).materialShininess, 0.9);
  // Reading a channel beyond the records makes them.
  EXPECT_DOUBLE_EQ(set.GetChannel(4).transparencyAscent, 2.0);
  // Index 4 needs records 0 to 4. Even a read can therefore lengthen the list, and with it the
  // number of blocks that a later save writes.
  EXPECT_EQ(set.GetChannelRecordCount(), 5);
}

TEST(RenderC3dChannels, EachChannelValueHasItsOwnSetterAndGetter) {
  using S = CRenderC3dParameters;
  // Ties a setter and getter to the record field they must reach. Checking through both the getter
  // and the field catches a pair that agrees with itself but uses the wrong field.
  struct Real {
    const char* name;
    BOOL (S::*set)(LONG, double);
    double (S::*get)(LONG) const;
    double RenderC3dChannel::*field;
    double value;
  } reals[] = {{"ambient", &S::SetMaterialAmbient, &S::GetMaterialAmbient, &RenderC3dChannel::materialAmbient, 0.7},
               {"specular", &S::SetMaterialSpecular, &S::GetMaterialSpecular, &RenderC3dChannel::materialSpecular, 0.4},
               {"shininess", &S::SetMaterialShininess, &S::GetMaterialShininess, &RenderC3dChannel::materialShininess, 0.9},
               {"ascent", &S::SetTransparencyAscent, &S::GetTransparencyAscent, &RenderC3dChannel::transparencyAscent, 7},
               {"offset", &S::SetTransparencyOffset, &S::GetTransparencyOffset, &RenderC3dChannel::transparencyOffset, -3},
               {"maximum", &S::SetTransparencyMaximum, &S::GetTransparencyMaximum, &RenderC3dChannel::transparencyMaximum, 0.5},
               {"threshold", &S::SetThreshold, &S::GetThreshold, &RenderC3dChannel::threshold, 0.6}};
  for (const Real& r : reals) {
    SCOPED_TRACE(r.name);
    // The field's default, expected in records that were made only to fill the gap.
    const double fresh = RenderC3dChannel{}.*r.field;
    CRenderC3dParameters set;
    // Setting channel 5 of an empty list makes six records.
    ASSERT_TRUE((set.*r.set)(5, r.value));
    EXPECT_EQ(set.GetChannelRecordCount(), 6);
    EXPECT_DOUBLE_EQ((set.*r.get)(5), r.value);
    EXPECT_DOUBLE_EQ(set.GetChannel(5).*r.field, r.value);
    // Channel 2 was made on the way to 5 and must not take over its value.
    EXPECT_DOUBLE_EQ((set.*r.get)(2), fresh);
    // Index -1 sets every record and makes none.
    ASSERT_TRUE((set.*r.set)(-1, r.value));
    EXPECT_EQ(set.GetChannelRecordCount(), 6);
    // The indices stay below the count, so these reads add no records.
    for (LONG i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(set.GetChannel(i).*r.field, r.value) << i;
    // Some means cover only the channels in use, so the count is set to all six before the value
    // for -1 is read.
    set.SetRecordingChannelCount(6);
    EXPECT_DOUBLE_EQ((set.*r.get)(-1), r.value);
    // Reading a channel past the records makes them.
    EXPECT_DOUBLE_EQ((set.*r.get)(7), fresh);
    // Reading index 7 extends the six records to eight.
    EXPECT_EQ(set.GetChannelRecordCount(), 8);
  }
  struct Colour {
    const char* name;
    BOOL (S::*set)(LONG, COLORREF);
    COLORREF (S::*get)(LONG) const;
    COLORREF RenderC3dChannel::*field;
  } colours[] = {{"ambient colour", &S::SetMaterialAmbientColor, &S::GetMaterialAmbientColor,
                  &RenderC3dChannel::materialAmbientColor},
                 {"specular colour", &S::SetMaterialSpecularColor, &S::GetMaterialSpecularColor,
                  &RenderC3dChannel::materialSpecularColor}};
  for (const Colour& c : colours) {
    SCOPED_TRACE(c.name);
    CRenderC3dParameters set;
    ASSERT_TRUE((set.*c.set)(0, 0x0000FF));
    ASSERT_TRUE((set.*c.set)(1, 0x00FF00));
    EXPECT_EQ(set.GetChannel(1).*c.field, 0x00FF00u);
    set.SetRecordingChannelCount(2);
    // Half of 0xFF, rounded down, in red and in green: 0x7F each.
    EXPECT_EQ((set.*c.get)(-1), 0x007F7Fu);
    ASSERT_TRUE((set.*c.set)(-1, 0x123456));
    EXPECT_EQ((set.*c.get)(0), 0x123456u);
    EXPECT_EQ((set.*c.get)(1), 0x123456u);
  }
  CRenderC3dParameters empty;
  // The getter is const and still makes records 0 to 3 in an empty set.
  EXPECT_DOUBLE_EQ(empty.GetThreshold(3), 0.2);
  EXPECT_EQ(empty.GetChannelRecordCount(), 4);
  // A negative index makes nothing; removing all leaves an empty list.
  EXPECT_FALSE(empty.EnsureChannel(-1));
  EXPECT_TRUE(empty.EnsureChannel(3));
  // The records were already there, so EnsureChannel succeeds and adds nothing.
  EXPECT_EQ(empty.GetChannelRecordCount(), 4);
  empty.RemoveAllChannels();
  EXPECT_EQ(empty.GetChannelRecordCount(), 0);
  // With nothing to average, -1 gives the default record and divides by no count of zero.
  EXPECT_DOUBLE_EQ(empty.GetChannel(-1).materialAmbient, 0.0);
}

}  // namespace

namespace {

using RenderProfile = RenderFileTest;

TEST_F(RenderProfile, CopiesAndSavedSectionsAreNeverTornByAConcurrentChange) {
  // The writer sets every channel to one value at a time; a copy or a saved
  // section must never show two of them.
  constexpr LONG kChannels = 6;
  CRenderC3dParameters set;
  // The records are made before the writer starts, so the count is fixed and a copy with fewer
  // channels would be an error.
  ASSERT_TRUE(set.EnsureChannel(kChannels - 1));
  set.SetRecordingChannelCount(kChannels);
  // One SetChannel call for -1 changes all channels and has to appear as a single step. Four
  // fields get the same number, so a mix of two steps shows inside a channel as well as between
  // channels.
  auto setAll = [&](int i) {
    RenderC3dChannel c;
    c.materialAmbient = c.materialSpecular = c.threshold = c.transparencyMaximum = i / 1000.0;
    set.SetChannel(-1, c);
  };
  setAll(0);
  std::atomic<bool> done{false};
  // Until the join below the checks must be EXPECT, not ASSERT: an early return would destroy a
  // running std::thread and end the program, and the thread refers to locals of this test.
  std::thread writer([&] {
    // After 999 the index goes back to 0, so the values stay between 0 and 0.999.
    for (int i = 1; !done.load(); i = (i + 1) % 1000) setAll(i);
  });
  // Compares exactly, even after the profile: equal numbers are written as equal text and read
  // back equal. The set passed in is private to the main thread, so reading it channel by channel
  // is no race.
  auto consistent = [](const CRenderC3dParameters& copy) {
    const double first = copy.GetChannel(0).materialAmbient;
    for (LONG k = 0; k < kChannels; ++k) {
      const RenderC3dChannel c = copy.GetChannel(k);
      if (c.materialAmbient != first || c.materialSpecular != first || c.threshold != first ||
          c.transparencyMaximum != first)
        return false;
    }
    return true;
  };
  // Torn copies are counted and judged once after the join, which gives one failure with a number
  // instead of up to 200.
  int torn = 0;
  for (int round = 0; round < 200; ++round) {
    CRenderC3dParameters copy;
    EXPECT_TRUE(copy.CopyFrom(set));
    EXPECT_EQ(copy.GetChannelRecordCount(), kChannels);
    if (!consistent(copy)) ++torn;
  }
  int tornSections = 0;
  for (int round = 0; round < 5; ++round) {
    // Saves while the writer is running. The section is then read into a separate set, so a mix
    // could only come from the save.
    set.SaveToProfile();
    CRenderC3dParameters read;
    read.LoadFromProfile();
    EXPECT_EQ(read.GetChannelRecordCount(), kChannels);
    if (!consistent(read)) ++tornSections;
  }
  done = true;
  writer.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(tornSections, 0);
}

TEST_F(RenderProfile, TheWorkingSetIsKeptInRenderC3D) {
  CRenderC3dParameters set;
  FillDistinct(set);
  set.SaveToProfile();
  EXPECT_EQ(GetProfileLong("RenderC3D", "NumberChannels", -1, -1, 99), 3);
  // In the profile this key is dRoughness, while the property file calls it Roughness; the two
  // sets of names are not interchangeable.
  EXPECT_NEAR(GetProfileDouble("RenderC3D", "dRoughness", -1, -1, 9), 0.125, 1e-3);
  CRenderC3dParameters back;
  back.LoadFromProfile();
  const RenderC3dGlobals a = set.GetGlobals(), b = back.GetGlobals();
  EXPECT_NEAR(b.roughness, a.roughness, 1e-3);
  EXPECT_NEAR(b.lightElongation, a.lightElongation, 1e-3);
  EXPECT_EQ(b.backgroundColor, a.backgroundColor);
  EXPECT_EQ(b.drawCanvas, 0);
  ASSERT_EQ(back.GetChannelRecordCount(), 3);
  EXPECT_NEAR(back.GetChannel(2).transparencyAscent, 6.0, 1e-3);
  // Channel 1 was filled with 0x010203 * 2 = 0x020406.
  EXPECT_EQ(back.GetChannel(1).materialAmbientColor, 0x020406u);
  // Out-of-range values come back clamped; missing keys keep the set's values.
  WriteProfileDouble("RenderC3D", "Brightness", 50, 3);
  // Writing a null string removes the key from the section.
  WriteProfileStringValue("RenderC3D", "LigthDistance", nullptr);
  CRenderC3dParameters kept;
  RenderC3dGlobals g = kept.GetGlobals();
  // Neither the default 1.0 nor the 2.5 saved before, so 7.5 after loading proves that the set's
  // own value was kept.
  g.lightDistance = 7.5;
  kept.SetGlobals(g);
  kept.LoadFromProfile();
  EXPECT_DOUBLE_EQ(kept.GetGlobals().brightness, 10.0);
  EXPECT_DOUBLE_EQ(kept.GetGlobals().lightDistance, 7.5);
  // The range is 0.1 to 100: 500 becomes 100 and 0.05 becomes 0.1. NaN compares false with both
  // limits, so it needs handling of its own, and it ends up at 0.1.
  struct Distance {
    double given, kept;
  } distances[] = {{500, 100.0}, {0.05, 0.1}, {std::nan(""), 0.1}, {2.5, 2.5}};
  for (const Distance& d : distances) {
    kept.SetProjectionDistance(d.given);
    EXPECT_DOUBLE_EQ(kept.GetGlobals().projectionDistance, d.kept) << d.given;
    // There is no SaveToProfile in this loop: the setter itself writes the limited value to the
    // profile.
    EXPECT_DOUBLE_EQ(GetProfileDouble("RenderC3D", "ProjectionDistance", 0, 0, 1000), d.kept) << d.given;
  }
}

}  // namespace
