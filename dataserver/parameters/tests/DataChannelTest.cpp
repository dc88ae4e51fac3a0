/*
 * Drives data channels and beam splitters against a fake scan controller and a DAO test database,
 * and compares the bytes and rows they produce with the values set on them. A setter changes the
 * object and sends its binary record to the fake's track 0, where the tests read fields at fixed
 * byte offsets. The database tests write a collection under a parent id and a format version, then
 * read it into a second, free-standing collection, so that what comes back can only come from the
 * rows. Both collections of the fixture share one tree top, which names the controller and the
 * track.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleBeamSplitter.h"
#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/RecordLayout.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "dataserver/parameters/tests/ParameterTreeSupport.h"
#include "platform/dao/testing/DaoFixture.h"

using namespace yrel::dao::testing;
using yrel::scan::testing::FakeOldRastrion;

namespace {

// Spectrum is a MEMO because its text can pass the 255 characters a TEXT column holds. IDTrack and
// IDRecording both exist because the version decides which of them selects a channel's rows.
const char* const kTables =
    "CREATE TABLE [DataChannels] ([IDDataChannel] COUNTER PRIMARY KEY, [IDTrack] LONG, [IDRecording] LONG,"
    " [Name] TEXT(50), [MMF Index] LONG, [ColorRef] LONG, [SampleType] LONG, [BitsPerSample] LONG,"
    " [Acquire] YESNO, [RatioType] LONG, [RatioTrack1] LONG, [RatioTrack2] LONG, [RatioChannel1] TEXT(50),"
    " [RatioChannel2] TEXT(50), [RatioConstant1] DOUBLE, [RatioConstant2] DOUBLE, [RatioConstant3] DOUBLE,"
    " [RatioConstant4] DOUBLE, [RatioConstant5] DOUBLE, [RatioConstant6] DOUBLE, [FirstImages1] LONG,"
    " [FirstImages2] LONG, [DyeName] TEXT(255), [DyeFolder] TEXT(255), [Spectrum] MEMO);"
    "CREATE TABLE [BeamSplitters] ([IDBeamSplitter] COUNTER PRIMARY KEY, [IDTrack] LONG,"
    " [IDAvailableFilterSet] TEXT(50), [IDPotentialFilter] TEXT(50), [Name] TEXT(50))";

// The declaration order matters: the controller and the tree top come before the collections, so
// they are built first and destroyed last.
class DataChannel : public ::testing::Test {
 protected:
  // The track has to exist in the controller before any item is added, because the items' records
  // are stored under its index.
  DataChannel() : channels(&top), splitters(&top) {
    LONG track = -1;
    controller.TrackAdd(&track);
    top.rastrion = &controller;
    top.trackIndex = track;
  }
  // The items go while the controller and the tree top are still alive, since a destructor's body
  // runs before the members are destroyed.
  ~DataChannel() override {
    channels.RemoveAll();
    splitters.RemoveAll();
  }
  COleDataChannel* Add() { return static_cast<COleDataChannel*>(channels.AddNewItem()); }
  // Points into the fake's own storage, so it is fetched afresh for each check rather than kept
  // across a setter. An index without a record throws from at().
  const BYTE* Record(size_t i = 0) { return controller.tracks[0].data.at(i).data(); }
  void MakeDatabase() {
    BuildDatabase(path = NewTestDatabasePath("datachannels"), kTables);
    ASSERT_TRUE(access.Open(path.c_str(), TRUE));
  }

  FakeOldRastrion controller;
  TreeTop top;
  COleDataChannels channels;
  COleBeamSplitters splitters;
  CDaoDatabaseAccess access;
  std::string path;
};

// Both kinds of channel use the same area from offset 54: six constants for a ratio, 32 spectrum
// values for unmixing. The gain follows the spectrum at 54 + 32 * 8 = 310, and the last LONG at
// 454 ends the record at 458 bytes.
TEST_F(DataChannel, UnmixingSendsItsSpectrumWhereOthersSendTheirConstants) {
  COleDataChannel* ratio = Add();
  COleDataChannel* unmix = Add();
  ratio->SetRatioConstant(6, 0.75);
  ratio->SetRatioType(eRatioRatio);
  const double spectrum[] = {0.1, 0.9, 0.4};
  unmix->SetSpectrum(spectrum, 3);
  unmix->SetRatioType(eRatioUnmix);
  ASSERT_EQ(controller.tracks[0].data[0].size(), 458u);
  EXPECT_EQ(LongAt(Record(0), 50), eRatioRatio);
  // Constant n lies at 54 + (n - 1) * 8: the third, never set, shows its default 1.0 at 70, and
  // the sixth shows 0.75 at 94.
  EXPECT_EQ(DoubleAt(Record(0), 54 + 2 * 8), 1.0);
  EXPECT_EQ(DoubleAt(Record(0), 54 + 5 * 8), 0.75);
  EXPECT_EQ(LongAt(Record(1), 50), eRatioUnmix);
  EXPECT_EQ(DoubleAt(Record(1), 54 + 8), 0.9);
  // Three values were given, so the last of the 32 places holds the filler -1.0.
  EXPECT_EQ(DoubleAt(Record(1), 54 + 31 * 8), -1.0);
  EXPECT_EQ(DoubleAt(Record(1), 310), 1.0) << "unmixing gain";
  EXPECT_EQ(LongAt(Record(1), 446), 8);
  EXPECT_EQ(LongAt(Record(1), 454), 1);
}

TEST_F(DataChannel, OnlyUnmixingChannelsReadTheirRecordBack) {
  COleDataChannel* plain = Add();
  // Forgets the calls made while adding the channel, so the counts below belong to the setters
  // alone.
  controller.calls.clear();
  plain->SetUnmixGain(2.0);
  EXPECT_EQ(controller.CountCalls("DataChannelGet"), 0);
  plain->SetRatioType(eRatioUnmix);
  EXPECT_EQ(controller.CountCalls("DataChannelGet"), 1);
  EXPECT_TRUE(plain->DyeOrUnmixingChanged());
}

// The switch and the count are separate for the caller but travel as one signed number. Turning
// the switch off must not lose the count, and changing the count must not turn the switch on.
TEST_F(DataChannel, FirstImagesKeepTheirCountWhileSwitchedOff) {
  COleDataChannel* ch = Add();
  struct Step {
    const char* what;
    std::function<void()> act;
    short use;
    long number;
  };
  std::vector<Step> steps = {
      {"initial", [] {}, 0, 1},
      {"count 4 while off", [&] { ch->SetRatioNumberFirstImages(1, 4); }, 0, 4},
      {"switched on", [&] { ch->SetRatioUseFirstImages(1, -1); }, -1, 4},
      {"switched on again", [&] { ch->SetRatioUseFirstImages(1, 1); }, -1, 4},
      {"count 6 while on", [&] { ch->SetRatioNumberFirstImages(1, 6); }, -1, 6},
      {"switched off", [&] { ch->SetRatioUseFirstImages(1, 0); }, 0, 6},
  };
  // The steps build on each other, so their order is part of the test: the 4 set while off is the
  // 4 seen once switched on.
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(ch->GetRatioUseFirstImages(1), s.use) << s.what;
    EXPECT_EQ(ch->GetRatioNumberFirstImages(1), s.number) << s.what;
  }
  // The count is 6 and the switch is off, which gives 1 - 6 = -5. A positive number would mean
  // switched on.
  EXPECT_EQ(LongAt(Record(), 434), -5) << "sent as the signed count";
  EXPECT_EQ(ch->GetRatioNumberFirstImages(2), 1) << "the other source is untouched";
}

TEST_F(DataChannel, SpectrumTextAndLimits) {
  COleDataChannel ch;
  ch.SetUnmixGain(3.0);
  ch.ParseSpectrum("1 2 3");
  EXPECT_EQ(ch.SpectrumAt(2), 3.0);
  EXPECT_EQ(ch.SpectrumAt(3), -1.0);
  EXPECT_EQ(ch.GetUnmixGain(), 3.0) << "a short text leaves the unmixing values";
  // Forty values exceed the 32 places; the surplus is dropped and index 31 is the last one kept.
  std::vector<double> many(40);
  for (int i = 0; i < 40; ++i) many[i] = i;
  ch.SetSpectrum(many.data(), 40);
  EXPECT_EQ(ch.SpectrumAt(31), 31.0);
  CSafeString text;
  ASSERT_TRUE(ch.FormatSpectrum(text));
  // Four decimals and a blank make seven characters for a one-digit value, so three values fill
  // 21.
  EXPECT_EQ(std::string(text).substr(0, 21), "0.0000 1.0000 2.0000 ");
  EXPECT_GT(text.GetLength(), 255) << "the whole text, not a 255-character cut";
  // This channel never had a gain set, so the 3.0 it reports below came out of the text, behind
  // the 32 spectrum values.
  COleDataChannel back;
  back.ParseSpectrum(text);
  EXPECT_EQ(back.SpectrumAt(31), 31.0);
  EXPECT_EQ(back.GetUnmixGain(), 3.0);
  // A negative count clears the spectrum instead of reading from the array.
  ch.SetSpectrum(many.data(), -5);
  EXPECT_FALSE(ch.HasSpectrum());
}

TEST_F(DataChannel, RowsComeBackWithTheirCalculationAndDye) {
  MakeDatabase();
  COleDataChannel* plain = Add();
  plain->SetName("Ch1");
  plain->SetDyeName("Alexa 488");
  plain->SetColorRef(0x0000FF00);
  COleDataChannel* unmix = Add();
  unmix->SetName("Unmixed");
  unmix->SetRatioType(eRatioUnmix);
  // The table has no gain column; the gain returns through the stored spectrum text.
  unmix->SetUnmixGain(2.5);
  unmix->SetRatioNumberFirstImages(2, 3);
  std::vector<double> spectrum(32);
  // Eighths need at most three decimals, so four-decimal text returns them exactly. At ten
  // characters a value, 32 values take about 320 characters, more than a TEXT column could hold.
  for (int i = 0; i < 32; ++i) spectrum[i] = 1000.0 + i / 8.0;
  unmix->SetSpectrum(spectrum.data(), 32);
  ASSERT_TRUE(channels.WriteRecords(&access, MakeDatabaseVersion(3, 3), 21));

  COleDataChannels back;
  ASSERT_TRUE(back.ReadRecords(&access, MakeDatabaseVersion(3, 3), 21));
  ASSERT_EQ(back.GetCount(), 2);
  auto* p = static_cast<COleDataChannel*>(back.GetItemAt(0));
  auto* u = static_cast<COleDataChannel*>(back.GetItemAt(1));
  EXPECT_STREQ(p->GetDyeName(), "Alexa 488") << "an ordinary channel keeps its dye";
  EXPECT_EQ(p->GetColorRef(), 0x0000FF00);
  EXPECT_EQ(u->GetRatioType(), eRatioUnmix);
  EXPECT_EQ(u->GetUnmixGain(), 2.5);
  EXPECT_EQ(u->GetRatioNumberFirstImages(2), 3);
  EXPECT_EQ(u->SpectrumAt(31), spectrum[31]) << "the whole spectrum text was stored";
  EXPECT_FALSE(u->DyeOrUnmixingChanged());
}

// One row is read under four versions. Version 1.3 finds it by its recording, 9, the later ones by
// its track, 5. A column that a version does not know is ignored even though the row has a value
// there.
TEST_F(DataChannel, OlderRowsGetTheDefaultsOfTheirVersion) {
  MakeDatabase();
  access.Database()->Execute(
      "INSERT INTO [DataChannels] ([IDTrack], [IDRecording], [Name], [MMF Index], [ColorRef], [SampleType],"
      " [BitsPerSample], [Acquire], [RatioType], [RatioConstant5], [RatioConstant6], [FirstImages1], [DyeName])"
      " VALUES (5, 9, 'R', 2, 255, 2, 12, 0, 2, 7, 8, 4, 'D')");
  struct Case {
    long version, parent;
    long ratioType, bits;
    double constant5;
    short use;
    long number;
    const char* dye;
  };
  // Bits per sample count from 1.6, the ratio type from 3.0, and the fifth constant, first images
  // and dye from 3.1. The default count of first images is 2 here, while a newly added channel
  // starts with 1.
  for (const Case& c : {Case{MakeDatabaseVersion(1, 3), 9, 0, 8, 1.0, 0, 2, ""},
                        Case{MakeDatabaseVersion(1, 6), 5, 0, 12, 1.0, 0, 2, ""},
                        Case{MakeDatabaseVersion(3, 0), 5, 2, 12, 1.0, 0, 2, ""},
                        Case{MakeDatabaseVersion(3, 1), 5, 2, 12, 7.0, -1, 4, "D"}}) {
    COleDataChannels rows;
    rows.ReadRecords(&access, c.version, c.parent);
    ASSERT_EQ(rows.GetCount(), 1) << std::hex << c.version;
    auto* ch = static_cast<COleDataChannel*>(rows.GetItemAt(0));
    EXPECT_EQ(ch->GetRatioType(), c.ratioType) << std::hex << c.version;
    EXPECT_EQ(ch->GetBitsPerSample(), c.bits) << std::hex << c.version;
    EXPECT_EQ(ch->GetRatioConstant(5), c.constant5) << std::hex << c.version;
    EXPECT_EQ(ch->GetRatioUseFirstImages(1), c.use) << std::hex << c.version;
    EXPECT_EQ(ch->GetRatioNumberFirstImages(1), c.number) << std::hex << c.version;
    EXPECT_STREQ(ch->GetDyeName(), c.dye) << std::hex << c.version;
    EXPECT_EQ(ch->GetMMFIndex(), 2);
  }
}

TEST_F(DataChannel, BeamSplitterRecordNeverCarriesItsName) {
  auto* splitter = static_cast<COleBeamSplitter*>(splitters.AddNewItem());
  splitter->SetIDAvailableFilterSet("HFT 488");
  splitter->SetIDPotentialFilter("Pos2");
  // A copy, not a reference, since the next setter writes to the same record.
  std::vector<BYTE> before = controller.tracks[0].splitters[0];
  controller.calls.clear();
  splitter->SetName("Main dichroic");
  // Setting the name still causes a send and a read back, although the record has no place for it:
  // its 100 bytes are two texts of 50.
  EXPECT_EQ(controller.calls, (std::vector<std::string>{"BeamSplitterSet(0,0)", "BeamSplitterGet(0,0)"}));
  EXPECT_EQ(controller.tracks[0].splitters[0], before);
  ASSERT_EQ(before.size(), 100u);
  char text[51];
  EXPECT_STREQ(TextAt(before.data(), 50, text), "Pos2");

  MakeDatabase();
  ASSERT_TRUE(splitters.WriteRecords(&access, MakeDatabaseVersion(3, 3), 8));
  COleBeamSplitters back;
  ASSERT_TRUE(back.ReadRecords(&access, MakeDatabaseVersion(3, 3), 8));
  auto* b = static_cast<COleBeamSplitter*>(back.GetItemAt(0));
  EXPECT_STREQ(b->GetName(), "Main dichroic");
  EXPECT_STREQ(b->GetIDAvailableFilterSet(), "HFT 488");
  // Writing leaves the row's id in the item, so the item read back carries the same one.
  EXPECT_EQ(b->m_id, splitter->m_id);
}

}  // namespace
