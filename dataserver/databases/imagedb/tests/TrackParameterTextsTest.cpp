/*
 * Tests how the settings of a recording's tracks become text, both as the tables and summaries of
 * CFastViewInformation and as the multi-line texts of the Format functions. The recordings are
 * trees built in memory by RecordingTreeBuilder, so no database is involved. FillTrackTables has
 * to run before ComposeSummaries, which works on the filled tables, while the Format functions
 * start from the recording itself. A rule running through many cases is that tracks with equal
 * settings are written once, and a single difference lists each track separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/databases/imagedb/TrackParameterTexts.h"
#include "dataserver/parameters/OleBeamSplitter.h"
#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"

namespace {

using yrel::document::testing::RecordingTreeBuilder;

// Appends a splitter to the track; the rows of the table follow the order of these calls.
void Splitter(COleTrack* track, const char* name, const char* filter) {
  auto* b = static_cast<COleBeamSplitter*>(track->BeamSplitters()->AddNewItem());
  b->SetName(name);
  b->SetIDPotentialFilter(filter);
}

// Appends a laser line with its wavelength in nanometres and its power in percent. The acquire
// value -1 is the automation form of true. A line with power 0 is left out of tables and texts.
void Laser(COleTrack* track, double wavelength, double power, const char* name = "") {
  auto* l = static_cast<COleIlluminationChannel*>(track->IlluminationChannels()->AddNewItem());
  l->SetName(name);
  l->SetWavelength(wavelength);
  l->SetPower(power);
  l->SetAcquire(-1);
}

COleDetectionChannel* Detector(COleTrack* track, int index) {
  return static_cast<COleDetectionChannel*>(track->DetectionChannels()->GetItemAt(index));
}

// Joins the rows of one table column with "|" so that a single comparison covers their number,
// order and text. A column without rows gives an empty string.
std::string Column(const CFastViewInformation& r, CFastViewInformation::Table t, int c) {
  std::string s;
  for (int row = 0; row < r.GetRowCount(t, c); ++row) s += std::string(row ? "|" : "") + r.GetCell(t, c, row);
  return s;
}

// Two acquired tracks, each with Ch1 and Ch2, the same beam splitters, lasers, filters and pinholes.
class TwoTracks : public ::testing::Test {
 protected:
  // Also called by the tests themselves after builder.Reset(), to get back to two equal tracks. It
  // renews the pointers in tracks, which must not be used between the two calls.
  void SetUp() override {
    for (long order = 1; order <= 2; ++order) {
      COleTrack* t = builder.Track(order, {{"Ch1", true}, {"Ch2", true}}, {{"Ch1", true}, {"Ch2", true}});
      Splitter(t, "HT488/543", "HFT 488/543");
      Splitter(t, "NT545", "NFT 545");
      Laser(t, 488, 12);
      Laser(t, 543, 50);
      Laser(t, 633, 0);  // off: no line of the tables
      Detector(t, 0)->SetIdPotentialFilter("BP 505-530");
      Detector(t, 1)->SetIdPotentialFilter("LP 560");
      Detector(t, 0)->SetPinholeDiameter(96);
      Detector(t, 1)->SetPinholeDiameter(120);
      // Multiplex orders start at 1 and the array at 0, so tracks[1] is the track shown as Track2.
      tracks[order - 1] = t;
    }
  }
  // Fills the tables and then composes the summaries from them, in the order the two functions
  // need.
  std::unique_ptr<CFastViewInformation> Filled() {
    auto record = std::make_unique<CFastViewInformation>();
    EXPECT_TRUE(FillTrackTables(*record, builder.recording));
    EXPECT_TRUE(ComposeSummaries(*record));
    return record;
  }

 public:
  // These are public because the change functions reach tracks through a TwoTracks reference,
  // which C++ does not allow for protected members from within a derived test class.
  RecordingTreeBuilder builder;
  COleTrack* tracks[2] = {};
};

TEST_F(TwoTracks, AgreeingTracksGiveOneColumnAndSummariesWithoutTrackPrefixes) {
  std::unique_ptr<CFastViewInformation> filled = Filled();
  CFastViewInformation& r = *filled;
  using I = CFastViewInformation;
  EXPECT_EQ(r.GetColumnCount(I::kBeamSplitters), 1);
  // The names set up as HT488/543 and NT545 appear with MBS and DBS in place of their first two
  // letters.
  EXPECT_EQ(Column(r, I::kBeamSplitters, 0), "MBS488/543 : HFT 488/543|DBS545 : NFT 545");
  EXPECT_EQ(Column(r, I::kLaserLines, 0), "488 nm , 12 %|543 nm , 50 %");
  EXPECT_EQ(Column(r, I::kFilters, 0), "Ch1 : BP 505-530|Ch2 : LP 560");
  EXPECT_EQ(Column(r, I::kPinholes, 0), "Ch1 : 96 µm|Ch2 : 120 µm");
  // A summary holds the same rows as the table column, joined by a comma and blanks on one line;
  // the Format functions put a line feed there instead.
  EXPECT_STREQ(r.GetText(I::kBeamSplitterSummary), "MBS488/543 : HFT 488/543 ,      DBS545 : NFT 545");
  EXPECT_STREQ(r.GetText(I::kLaserSummary), "488 nm , 12 % ,      543 nm , 50 %");
  EXPECT_STREQ(r.GetText(I::kFilterSummary), "Ch1 : BP 505-530 ,      Ch2 : LP 560");
  // One string serves all three calls, and each result holds only its own lines, so the Format
  // functions replace earlier content.
  CSafeString text;
  EXPECT_TRUE(FormatBeamSplitterText(text, builder.recording));
  EXPECT_STREQ(text, "MBS488/543 : HFT 488/543\nDBS545 : NFT 545");
  EXPECT_TRUE(FormatPinholeText(text, builder.recording));
  EXPECT_STREQ(text, "Ch1 : 96 µm\nCh2 : 120 µm");
  EXPECT_TRUE(FormatLaserText(text, builder.recording));
  EXPECT_STREQ(text, "488 nm , 12 %\n543 nm , 50 %");
}

TEST_F(TwoTracks, ADifferenceInOneTrackListsEveryTrackWithItsPrefix) {
  using I = CFastViewInformation;
  struct Case {
    const char* what;
    std::function<void(TwoTracks&)> change;
    I::Table table;
    const char* column0;
    const char* column1;
  };
  // Once the tracks differ, filter and pinhole rows carry the track number behind the channel, as
  // in Ch2-1 for Ch2 of track 1. Splitter and laser rows stay unmarked, and only their column
  // tells the track.
  const Case cases[] = {
      {"secondary splitter", [](TwoTracks& f) {
         // Only the second splitter differs, yet both columns list all their rows, including the
         // equal first one.
         static_cast<COleBeamSplitter*>(f.tracks[1]->BeamSplitters()->GetItemAt(1))->SetIDPotentialFilter("Mirror");
       }, I::kBeamSplitters, "MBS488/543 : HFT 488/543|DBS545 : NFT 545", "MBS488/543 : HFT 488/543|DBS545 : Mirror"},
      {"a splitter without name never matches", [](TwoTracks& f) {
         // Both tracks get the same third splitter without a name. It counts as a difference and
         // forces two columns, but it adds no row to either.
         Splitter(f.tracks[0], "", "F");
         Splitter(f.tracks[1], "", "F");
       }, I::kBeamSplitters, "MBS488/543 : HFT 488/543|DBS545 : NFT 545", "MBS488/543 : HFT 488/543|DBS545 : NFT 545"},
      {"laser power", [](TwoTracks& f) {
         static_cast<COleIlluminationChannel*>(f.tracks[1]->IlluminationChannels()->GetItemAt(1))->SetPower(30);
       }, I::kLaserLines, "488 nm , 12 %|543 nm , 50 %", "488 nm , 12 %|543 nm , 30 %"},
      {"filter", [](TwoTracks& f) { Detector(f.tracks[1], 1)->SetIdPotentialFilter("LP 585"); }, I::kFilters,
       "Ch1-1 : BP 505-530|Ch2-1 : LP 560", "Ch1-2 : BP 505-530|Ch2-2 : LP 585"},
      {"pinhole", [](TwoTracks& f) { Detector(f.tracks[1], 0)->SetPinholeDiameter(200); }, I::kPinholes,
       "Ch1-1 : 96 µm|Ch2-1 : 120 µm", "Ch1-2 : 200 µm|Ch2-2 : 120 µm"},
  };
  for (const Case& c : cases) {
    // The previous case changed the tree, so it is built anew; otherwise the differences would add
    // up from case to case.
    builder.Reset();
    SetUp();
    c.change(*this);
    std::unique_ptr<CFastViewInformation> filled = Filled();
  CFastViewInformation& r = *filled;
    EXPECT_EQ(r.GetColumnCount(c.table), 2) << c.what;
    EXPECT_EQ(Column(r, c.table, 0), c.column0) << c.what;
    EXPECT_EQ(Column(r, c.table, 1), c.column1) << c.what;
  }
  // The summaries of the by-track tables carry the prefixes.
  builder.Reset();
  SetUp();
  // Track 2 now has a lit line that track 1 lacks, so a differing number of lines also separates
  // the tracks.
  Laser(tracks[1], 405, 5);
  std::unique_ptr<CFastViewInformation> filled = Filled();
  CFastViewInformation& r = *filled;
  EXPECT_STREQ(r.GetText(I::kLaserSummary),
               "T1 : 488 nm , 12 % ,      543 nm , 50 %   T2 : 488 nm , 12 % ,      543 nm , 50 % ,      405 nm , 5 %");
  CSafeString text;
  EXPECT_TRUE(FormatLaserText(text, builder.recording));
  // This text writes a power of 5 as "5.0 %" where the table and its summary write "5 %"; 12 and
  // 50 look the same in both.
  EXPECT_STREQ(text, "Track1\n488 nm , 12 %\n543 nm , 50 %\nTrack2\n488 nm , 12 %\n543 nm , 50 %\n405 nm , 5.0 %");
}

// A track without beam splitters or lit lasers gets no heading of its own
// in the multi-line texts; the first heading in the text has no line feed.
TEST_F(TwoTracks, ATrackWithoutEntriesHasNoHeadingInTheTexts) {
  struct Case {
    const char* what;
    std::function<void(TwoTracks&)> change;
    BOOL (*format)(CSafeString&, COleRecording*);
    const char* text;
  };
  // Sets the power of each laser line of a track to 0. The lines stay in the track, so what is
  // tested is the skipping of dark lines and not an empty list.
  auto darken = [](COleTrack* t) {
    for (long i = 0; i < t->IlluminationChannels()->GetCount(); ++i)
      static_cast<COleIlluminationChannel*>(t->IlluminationChannels()->GetItemAt(i))->SetPower(0);
  };
  // In the last case the text begins with Track2: a heading carries the track's own number and
  // does not count the headings written.
  const Case cases[] = {
      {"splitters of track 2 gone", [](TwoTracks& f) { f.tracks[1]->BeamSplitters()->RemoveAll(); },
       FormatBeamSplitterText, "Track1\nMBS488/543 : HFT 488/543\nDBS545 : NFT 545"},
      {"lasers of track 2 off", [&](TwoTracks& f) { darken(f.tracks[1]); }, FormatLaserText,
       "Track1\n488 nm , 12 %\n543 nm , 50 %"},
      {"lasers of track 1 off", [&](TwoTracks& f) { darken(f.tracks[0]); }, FormatLaserText,
       "Track2\n488 nm , 12 %\n543 nm , 50 %"},
  };
  for (const Case& c : cases) {
    builder.Reset();
    SetUp();
    c.change(*this);
    CSafeString text;
    EXPECT_TRUE(c.format(text, builder.recording)) << c.what;
    EXPECT_STREQ(text, c.text) << c.what;
  }
}

TEST(BeamSplitterNames, NtAndHtNamesAreShownAsDbsAndMbs) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // NT and HT are replaced only as a complete, upper-case prefix: NT80/20 becomes DBS80/20, while
  // the single letter N and the lower-case nt1 stay as they are.
  const Case cases[] = {{"NT80/20", "DBS80/20 : F"}, {"HT405", "MBS405 : F"}, {"N", "N : F"},
                        {"nt1", "nt1 : F"},         {"Mirror", "Mirror : F"}};
  for (const Case& c : cases) {
    RecordingTreeBuilder builder;
    Splitter(builder.Track(1, {{"Ch1", true}}, {{"Ch1", true}}), c.name, "F");
    CFastViewInformation r;
    ASSERT_TRUE(FillTrackTables(r, builder.recording));
    EXPECT_STREQ(r.GetBeamSplitterCell(0, 0), c.shown);
  }
}

TEST(FilterTexts, SpectralChannelsShowTheirRanges) {
  struct Case {
    const char* name;
    double s1, e1, s2, e2;
    const char* filter;
  };
  // Limits are cut to whole numbers, not rounded: 505.7 becomes 505. A range from 600 to 600 is
  // empty and dropped, leaving 610-650. ChD without a range shows nothing after the colon, whereas
  // Ch3 shows its filter.
  const Case cases[] = {
      {"ChS1", 505.7, 530.2, 0, 0, "ChS1 : 505-530"},
      {"ChS1", 600, 600, 610, 650, "ChS1 : 610-650"},
      {"ChS2", 505, 530, 560, 615, "ChS2 : 505-530,560-615"},
      {"ChD", 0, 0, 0, 0, "ChD : "},
      {"Ch3", 0, 0, 0, 0, "Ch3 : BP 420"},
  };
  for (const Case& c : cases) {
    RecordingTreeBuilder builder;
    COleTrack* t = builder.Track(1, {{c.name, true}}, {{c.name, true}});
    COleDetectionChannel* d = Detector(t, 0);
    // Each case has this filter set, so its absence from the ChS and ChD rows shows that those
    // channels do not fall back on it.
    d->SetIdPotentialFilter("BP 420");
    d->SetZovWavelengthStart1(c.s1);
    d->SetZovWavelengthEnd1(c.e1);
    d->SetZovWavelengthStart2(c.s2);
    d->SetZovWavelengthEnd2(c.e2);
    CFastViewInformation r;
    ASSERT_TRUE(FillTrackTables(r, builder.recording));
    EXPECT_STREQ(r.GetFilterCell(0, 0), c.filter) << c.name;
  }
}

TEST(ChannelValueTexts, TracksAndCorrectionDecideTheValuesShown) {
  RecordingTreeBuilder builder;
  // Ch2 is switched off in the first list and therefore appears in none of the texts below.
  COleTrack* t1 = builder.Track(1, {{"Ch1", true}, {"Ch2", false}}, {{"Ch1", true}, {"Ch2", true}});
  COleTrack* t2 = builder.Track(2, {{"Ch3", true}}, {{"Ch3", true}});
  Detector(t1, 0)->SetDetectorGainFirstImage(650);
  Detector(t1, 0)->SetDetectorGainABC1(600);
  Detector(t1, 0)->SetDetectorGainABC2(600);
  Detector(t2, 0)->SetDetectorGainFirstImage(700);
  Detector(t2, 0)->SetDetectorGainABC1(500);
  Detector(t2, 0)->SetDetectorGainABC2(720);
  // Shown as -0.13 V, rounded to two decimals. The offset of Ch1 is never set and reads as 0.00 V.
  Detector(t2, 0)->SetAmplifierOffsetFirstImage(-0.126);
  CSafeString text;
  ASSERT_TRUE(FormatDetectorGainText(text, builder.recording));
  // The number behind the channel name is the track's, written because two tracks are acquired.
  EXPECT_STREQ(text, "Ch1 - 1 : 650\nCh3 - 2 : 700");
  ASSERT_TRUE(FormatAmplifierOffsetText(text, builder.recording));
  EXPECT_STREQ(text, "Ch1 - 1 : 0.00 V\nCh3 - 2 : -0.13 V");
  // With the correction on, the first and last correction gains replace the first image's gain:
  // 500 and 720 give "500 - 720", and 650 gives way to the equal pair 600.
  builder.recording->SetUseABCCorrection(-1);
  ASSERT_TRUE(FormatDetectorGainText(text, builder.recording));
  EXPECT_STREQ(text, "Ch1 - 1 : 600\nCh3 - 2 : 500 - 720") << "equal first and last values are written once";
  // Without a second imaging track no track numbers are written.
  t2->SetAcquire(0);
  ASSERT_TRUE(FormatDetectorGainText(text, builder.recording));
  EXPECT_STREQ(text, "Ch1 : 600");
  // A multiplex order without a track makes the text fail.
  t2->SetMultiplexOrder(3);
  EXPECT_FALSE(FormatDetectorGainText(text, builder.recording));
  // A null recording is answered with FALSE.
  EXPECT_FALSE(FormatDetectorGainText(text, nullptr));
}

TEST(PixelTimeTexts, EqualTimesAreWrittenOnceDifferentOnesPerTrack) {
  RecordingTreeBuilder builder;
  COleTrack* t1 = builder.Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  COleTrack* t2 = builder.Track(2, {{"Ch2", true}}, {{"Ch2", true}});
  t1->SetSampleObservationTime(2.56e-6);
  t2->SetSampleObservationTime(2.56e-6);
  CSafeString text;
  ASSERT_TRUE(FormatPixelTimeText(text, builder.recording));
  EXPECT_STREQ(text, "2.56 µs");
  // 0.00002 s is 20.0 µs. One differing time is enough for both tracks to be listed, each with its
  // own unit and decimals.
  t2->SetSampleObservationTime(0.00002);
  ASSERT_TRUE(FormatPixelTimeText(text, builder.recording));
  EXPECT_STREQ(text, "Track1: 2.56 µs\nTrack2: 20.0 µs");
}

TEST(TimeRule, EachRangeHasItsUnitAndDecimals) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Apart from whole-number ranges such as 250 ms, values keep about three digits. Exactly 10 s
  // still belongs to the range with two decimals, and 12.34 s gets one. Times that are zero,
  // negative or as small as 1e-10 s add no text, yet the call succeeds.
  const Case cases[] = {{12.34, "12.3 s"},     {10, "10.00 s"},      {1.5, "1.50 s"},      {0.25, "250 ms"},
                        {0.05, "50.0 ms"},     {0.003, "3.00 ms"},   {0.00025, "250 µs"},  {0.00002, "20.0 µs"},
                        {1.6e-6, "1.60 µs"},   {1e-10, ""},          {0, ""},              {-1, ""}};
  for (const Case& c : cases) {
    // The function appends to what the string holds, so each case needs a new one.
    CSafeString text;
    ASSERT_TRUE(AppendTimeText(text, c.seconds));
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
}

}  // namespace
