/*
 * Tests detection and illumination channels on two paths: the binary record that a setter sends to
 * the scan controller, and the database row that WriteRecords and ReadRecords exchange. The
 * fixture hangs both collections below one tree top with a fake controller, whose stored records
 * and call list the tests inspect. Database tests first call MakeDatabase, and then read rows into
 * fresh objects so that no value can come from the object that wrote them. The version tests read
 * one and the same row under several database versions.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/RecordLayout.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "dataserver/parameters/tests/ParameterTreeSupport.h"
#include "platform/dao/testing/DaoFixture.h"

using namespace yrel::dao::testing;
using yrel::scan::testing::FakeOldRastrion;

namespace {

// Holds the columns of all the versions under test, so one row can be read as any of them. That is
// why both [Acquire] and [Aquire] exist. The string carries two statements, one for each table.
const char* const kDetectionTable =
    "CREATE TABLE [DetectionChannels] ([IDDetectionChannel] COUNTER PRIMARY KEY, [IDTrack] LONG,"
    " [Name] TEXT(50), [IDAvailablePointDetector] TEXT(50), [IDAvailableAmplifier] TEXT(50),"
    " [IDAvailablePinhole] TEXT(50), [IDAvailableFilterSet] TEXT(50), [IDPotentialFilter] TEXT(50),"
    " [IDAvailableFilterSet1] TEXT(50), [IDPotentialFilter1] TEXT(50), [IDAvailableIntegrator] TEXT(50),"
    " [DetectorGain] DOUBLE, [DetectorGainFirstImage] DOUBLE, [DetectorGainLastImage] DOUBLE,"
    " [AmplifierGain] DOUBLE, [AmplifierGainFirstImage] DOUBLE, [AmplifierGainLastImage] DOUBLE,"
    " [AmplifierOffset] DOUBLE, [AmplifierOffsetFirstImage] DOUBLE, [AmplifierOffsetLastImage] DOUBLE,"
    " [PinholeDiameter] DOUBLE, [CountingTrigger] DOUBLE, [IntegratorMode] LONG, [SpecialMode] LONG,"
    " [Acquire] YESNO, [Aquire] YESNO, [ZovSpectralScanChannels] LONG, [ZovWavelengthStart1] DOUBLE,"
    " [ZovWavelengthEnd1] DOUBLE, [ZovWavelengthStart2] DOUBLE, [ZovWavelengthEnd2] DOUBLE,"
    " [DyeName] TEXT(255), [DyeFolder] TEXT(255));"
    "CREATE TABLE [IlluminationChannels] ([IDIlluminationChannel] COUNTER PRIMARY KEY, [IDTrack] LONG,"
    " [Name] TEXT(50), [DetectionChannelName] TEXT(50), [Power] DOUBLE, [PowerFirstImage] DOUBLE,"
    " [PowerLastImage] DOUBLE, [Wavelength] DOUBLE, [Acquire] YESNO)";

// Every test starts with one track in the fake controller and two empty collections that belong to
// it; the database stays closed until MakeDatabase is called.
class Channel : public ::testing::Test {
 protected:
  Channel() : detection(&top), illumination(&top) {
    // The track has to exist before a channel is added, because the channels' records are kept
    // under its index. DetectionRecord relies on this first track having index 0.
    LONG track = -1;
    controller.TrackAdd(&track);
    top.rastrion = &controller;
    top.trackIndex = track;
  }
  // The body runs before any member is destroyed, so the items are removed while the controller
  // and the tree top still exist.
  ~Channel() override {
    detection.RemoveAll();
    illumination.RemoveAll();
  }
  COleDetectionChannel* AddDetection() { return static_cast<COleDetectionChannel*>(detection.AddNewItem()); }
  COleIlluminationChannel* AddIllumination() {
    return static_cast<COleIlluminationChannel*>(illumination.AddNewItem());
  }
  // A failed ASSERT_TRUE leaves only this helper, not the test that called it.
  void MakeDatabase() {
    BuildDatabase(path = NewTestDatabasePath("channels"), kDetectionTable);
    ASSERT_TRUE(access.Open(path.c_str(), TRUE));
  }
  // Points into the fake's own storage, so the tests ask for it after their last setter. An index
  // without a record throws instead of reading past the end.
  const BYTE* DetectionRecord(size_t i) { return controller.tracks[0].detection.at(i).data(); }

  // The members are built in this order and destroyed in reverse: the controller and the tree top
  // come first because the collections work through them.
  FakeOldRastrion controller;
  TreeTop top;
  COleDetectionChannels detection;
  COleIlluminationChannels illumination;
  CDaoDatabaseAccess access;
  std::string path;
};

TEST_F(Channel, LastImageAndSecondEndPointAreOneValue) {
  COleDetectionChannel* channel = AddDetection();
  channel->SetDetectorGainABC2(310.0);
  EXPECT_EQ(channel->GetDetectorGainLastImage(), 310.0);
  channel->SetAmplifierOffsetLastImage(-0.2);
  EXPECT_EQ(channel->GetAmplifierOffsetABC2(), -0.2);
  channel->SetDetectorGainFirstImage(200.0);
  // The getter named ABC1 reads another value than the setter named FirstImage, so 200.0 does not
  // show up here. For the last image both names share one value.
  EXPECT_EQ(channel->GetDetectorGainABC1(), 0.0) << "the plain gain is not the first-image gain";
}

TEST_F(Channel, DetectionRecordHasItsFieldsAtTheirOffsets) {
  // The comma expression adds two channels and keeps the second, so its record is number 1 of
  // track 0. Clearing the calls makes the front entry the one caused by SetName.
  COleDetectionChannel* second = (AddDetection(), AddDetection());
  controller.calls.clear();
  second->SetName("Ch2");
  second->SetIDAvailableIntegrator("Integrator 3");
  second->SetPinholeDiameter(92.5);
  second->SetCountingTrigger(7.5);
  second->SetIntegratorMode(2);
  second->SetZovWavelengthEnd2(690.0);
  // The last field is a double at 574, and 574 + 8 = 582. The record is packed: the double at 530
  // is not on an eight-byte boundary.
  ASSERT_EQ(controller.tracks[0].detection[1].size(), 582u);
  EXPECT_EQ(controller.calls.front(), "DetectionChannelSet(0,1)");
  const BYTE* r = DetectionRecord(1);
  char text[51];
  EXPECT_STREQ(TextAt(r, 0, text), "Ch2");
  EXPECT_STREQ(TextAt(r, 400, text), "Integrator 3");
  // The text part ends at 450 and ten doubles follow it up to 530; the pinhole is the tenth, at
  // 450 + 72 = 522.
  EXPECT_EQ(DoubleAt(r, 450 + 9 * 8), 92.5);
  EXPECT_EQ(DoubleAt(r, 530), 7.5);
  EXPECT_EQ(LongAt(r, 538), 2);
  // Offsets 542, 546 and 550 belong to fields this test never set, so they show what a new channel
  // starts with.
  EXPECT_EQ(LongAt(r, 542), 1);
  EXPECT_EQ(LongAt(r, 546), 32);
  EXPECT_EQ(DoubleAt(r, 550), 415.0);
  EXPECT_EQ(DoubleAt(r, 574), 690.0);
  EXPECT_TRUE(second->SpectralSettingsChanged());
}

TEST_F(Channel, LongTextsAreCutInsideTheirField) {
  COleDetectionChannel* channel = AddDetection();
  std::string longName(80, 'n');
  channel->SetName(longName.c_str());
  char text[51];
  // Of 80 characters 49 remain, and the closing zero takes the last of the field's 50 bytes.
  // Offset 50 is already the next field.
  EXPECT_EQ(std::string(TextAt(DetectionRecord(0), 0, text)), std::string(49, 'n'));
  EXPECT_EQ(DetectionRecord(0)[50], 0) << "the next field starts clean";
}

TEST_F(Channel, ChangingOnlyTheDyeSendsTheRecordAgain) {
  COleDetectionChannel* channel = AddDetection();
  // Cleared after the channel was added, so the one call counted below comes from SetDyeName.
  controller.calls.clear();
  channel->SetDyeName("FITC");
  EXPECT_EQ(controller.CountCalls("DetectionChannelSet"), 1);
}

TEST_F(Channel, IlluminationRecordAndItsReadBack) {
  COleIlluminationChannel* laser = AddIllumination();
  // Plays a controller that limits the power, the double at offset 58, to 100. It has to be in
  // place before SetPower: the 150 sent there comes back as 100, and the object takes over the
  // changed record.
  controller.corrector = [](const std::string& method, std::vector<BYTE>& record) {
    if (method == "IlluminationChannelSet" && DoubleAt(record.data(), 58) > 100.0) PutDouble(record.data(), 58, 100.0);
  };
  laser->SetName("488 nm");
  laser->SetWavelength(488e-9);
  laser->SetPower(150.0);
  const BYTE* r = controller.tracks[0].illumination[0].data();
  char text[51];
  EXPECT_STREQ(TextAt(r, 0, text), "488 nm");
  EXPECT_EQ(DoubleAt(r, 50), 488e-9);
  EXPECT_EQ(LongAt(r, 82), 1);
  EXPECT_EQ(laser->GetPower(), 100.0) << "the corrected power came back";
}

TEST_F(Channel, DetectionRowsOfEachVersionLoadTheirGainsAndRanges) {
  MakeDatabase();
  // Nearly every column gets its own value, so a wrong source column shows up. [Acquire] is 0 and
  // [Aquire] is -1 to tell which of the two was read.
  access.Database()->Execute(
      "INSERT INTO [DetectionChannels] ([IDTrack], [Name], [DetectorGain], [DetectorGainFirstImage],"
      " [DetectorGainLastImage], [AmplifierGain], [AmplifierGainFirstImage], [AmplifierGainLastImage],"
      " [AmplifierOffset], [AmplifierOffsetFirstImage], [AmplifierOffsetLastImage], [PinholeDiameter],"
      " [CountingTrigger], [IntegratorMode], [Acquire], [Aquire], [ZovSpectralScanChannels],"
      " [ZovWavelengthStart1], [ZovWavelengthEnd1], [ZovWavelengthStart2], [ZovWavelengthEnd2], [DyeName],"
      " [IDAvailableIntegrator]) VALUES (3, 'Ch1', 500, 400, 600, 2, 1.5, 2.5, 0.1, 0.2, 0.3, 80.5, 9, 1, 0, -1,"
      " 8, 500, 600, 610, 620, 'Cy5', 'I1')");
  // What one row must yield under each version. plainGain is compared with
  // GetDetectorGainFirstImage and firstGain with GetDetectorGainABC1: under 2.8 they give 500 from
  // [DetectorGain] and 400 from [DetectorGainFirstImage], while under 2.5 both give 400.
  struct Case {
    long version;
    double plainGain, firstGain, lastGain, start1;
    long channels;
    short acquire;
    const char* dye;
    const char* integrator;
  };
  // Under the versions before 3.3 the range columns are not taken over: 415 and 32 are the values
  // a new channel has, although the row says 500 and 8.
  for (const Case& c : {Case{MakeDatabaseVersion(1, 3), 500, 500, 500, 415, 32, -1, "", ""},
                        Case{MakeDatabaseVersion(2, 5), 400, 400, 600, 415, 32, 0, "", "I1"},
                        Case{MakeDatabaseVersion(2, 8), 500, 400, 600, 415, 32, 0, "", "I1"},
                        Case{MakeDatabaseVersion(3, 3), 500, 400, 600, 500, 8, 0, "Cy5", "I1"}}) {
    COleDetectionChannels rows;
    rows.ReadRecords(&access, c.version, 3);
    ASSERT_EQ(rows.GetCount(), c.version >= MakeDatabaseVersion(1, 6) ? 1 : 0) << std::hex << c.version;
    // The 1.3 case ends here, so its other expected values are not compared; the direct read after
    // the loop covers that version.
    if (rows.GetCount() == 0) continue;
    auto* ch = static_cast<COleDetectionChannel*>(rows.GetItemAt(0));
    EXPECT_EQ(ch->GetDetectorGainFirstImage(), c.plainGain) << std::hex << c.version;
    EXPECT_EQ(ch->GetDetectorGainABC1(), c.firstGain) << std::hex << c.version;
    EXPECT_EQ(ch->GetDetectorGainLastImage(), c.lastGain) << std::hex << c.version;
    EXPECT_EQ(ch->GetZovWavelengthStart1(), c.start1) << std::hex << c.version;
    EXPECT_EQ(ch->GetZovSpectralScanChannels(), c.channels) << std::hex << c.version;
    EXPECT_EQ(ch->GetAcquire(), c.acquire) << std::hex << c.version;
    EXPECT_STREQ(ch->GetDyeName(), c.dye) << std::hex << c.version;
    EXPECT_STREQ(ch->GetIDAvailableIntegrator(), c.integrator) << std::hex << c.version;
    EXPECT_EQ(ch->GetPinholeDiameter(), 80.5);
  }
  // A version before 1.6 has no detection channel rows at all; a 1.3 row read directly:
  COleDetectionChannel old;
  // ReadRecord works on the recordset that is already open, which gets round the version check
  // that left the collection empty.
  access.OpenRecordset("SELECT * FROM [DetectionChannels];");
  BOOL ok = FALSE;
  ASSERT_TRUE(old.ReadRecord(ok, &access, MakeDatabaseVersion(1, 3), 3));
  EXPECT_EQ(old.GetDetectorGainFirstImage(), 500);
  EXPECT_EQ(old.GetDetectorGainABC1(), 500);
  EXPECT_EQ(old.GetDetectorGainABC2(), 500);
  EXPECT_EQ(old.GetAcquire(), -1) << "version 1.3 takes the flag from its misspelt column";
}

TEST_F(Channel, ChannelsGoToTheirRowsAndComeBackWhole) {
  MakeDatabase();
  COleDetectionChannel* ch = AddDetection();
  ch->SetName("Ch3");
  // 93.75 is exact in binary, so the comparison after the round trip can ask for equality.
  ch->SetPinholeDiameter(93.75);
  ch->SetSpecialMode(4);
  ch->SetDyeFolder("User");
  ch->SetZovWavelengthStart2(505.0);
  COleIlluminationChannel* line = AddIllumination();
  line->SetName("543");
  line->SetPowerABC2(33.0);
  line->SetDetectionChannelName("Ch3");
  const long version = MakeDatabaseVersion(3, 3);
  // Writing also stores the new row's identifier in m_id, which the object read back must share.
  ASSERT_TRUE(detection.WriteRecords(&access, version, 11));
  ASSERT_TRUE(illumination.WriteRecords(&access, version, 11));
  EXPECT_GT(ch->m_id, 0) << "the row identifier the database gave";

  COleDetectionChannels detectionBack;
  COleIlluminationChannels illuminationBack;
  ASSERT_TRUE(detectionBack.ReadRecords(&access, version, 11));
  ASSERT_TRUE(illuminationBack.ReadRecords(&access, version, 11));
  auto* d = static_cast<COleDetectionChannel*>(detectionBack.GetItemAt(0));
  EXPECT_STREQ(d->GetName(), "Ch3");
  EXPECT_EQ(d->GetPinholeDiameter(), 93.75) << "the fraction is kept";
  EXPECT_EQ(d->GetSpecialMode(), 0) << "the special mode is held in the object only";
  EXPECT_STREQ(d->GetDyeFolder(), "User");
  EXPECT_EQ(d->GetZovWavelengthStart2(), 505.0);
  EXPECT_EQ(d->m_id, ch->m_id);
  // Loading a channel does not count as a change, whereas a setter does raise this flag.
  EXPECT_FALSE(d->SpectralSettingsChanged());
  auto* i = static_cast<COleIlluminationChannel*>(illuminationBack.GetItemAt(0));
  EXPECT_EQ(i->GetPowerABC2(), 33.0);
  EXPECT_STREQ(i->GetDetectionChannelName(), "Ch3");
}

TEST_F(Channel, TheSpecialModeColumnIsNeitherWrittenNorRead) {
  MakeDatabase();
  COleDetectionChannel* ch = AddDetection();
  ch->SetSpecialMode(4);
  const long version = MakeDatabaseVersion(3, 3);
  ASSERT_TRUE(detection.WriteRecords(&access, version, 11));
  // Only a row with an empty column matches, so finding the channel's own identifier proves that
  // the 4 was not written.
  access.OpenRecordset("SELECT * FROM [DetectionChannels] WHERE [SpecialMode] IS NULL;");
  long id = -1;
  ASSERT_TRUE(access.GetFieldLong(id, "IDDetectionChannel", -1, LONG_MIN, LONG_MAX));
  EXPECT_EQ(id, ch->m_id) << "the written row leaves the column empty";

  // Puts a value in the column behind the object's back; getting 0 and not 7 shows that reading
  // ignores it.
  access.Database()->Execute("UPDATE [DetectionChannels] SET [SpecialMode] = 7;");
  COleDetectionChannels back;
  ASSERT_TRUE(back.ReadRecords(&access, version, 11));
  ASSERT_EQ(back.GetCount(), 1);
  EXPECT_EQ(static_cast<COleDetectionChannel*>(back.GetItemAt(0))->GetSpecialMode(), 0);
}

TEST_F(Channel, CopiedSettingsLeaveTheSpecialModeBehind) {
  COleDetectionChannel* from = AddDetection();
  COleDetectionChannel* to = AddDetection();
  from->SetSpecialMode(4);
  from->SetDetectorGainFirstImage(640.0);
  from->SetIdPotentialFilter("LP 505");
  // Differs from the source's 4 and from the initial 0, so a copied and a reset mode would both be
  // noticed.
  to->SetSpecialMode(2);
  ASSERT_TRUE(to->CopySettings(from));
  EXPECT_EQ(to->GetSpecialMode(), 2);
  EXPECT_EQ(to->GetDetectorGainFirstImage(), 640.0);
  EXPECT_STREQ(to->GetIdPotentialFilter(), "LP 505");
  EXPECT_EQ(to->Assign(from), to);
  EXPECT_EQ(to->GetSpecialMode(), 2) << "Assign copies what CopySettings copies";
}

TEST_F(Channel, OldIlluminationRowsTakeThePlainPowerForBothEnds) {
  MakeDatabase();
  access.Database()->Execute(
      "INSERT INTO [IlluminationChannels] ([IDTrack], [Name], [Power], [PowerFirstImage], [PowerLastImage],"
      " [Wavelength], [Acquire], [DetectionChannelName]) VALUES (2, 'L', 12.5, 1, 2, 5e-7, 0, 'Ch1')");
  struct Case {
    long version;
    double first;
    short acquire;
    const char* detection;
  };
  // Each step adds one column: 1.6 reads [Acquire], where 1.3 gives -1 whatever the row holds; 2.5
  // adds the detection channel name; and 2.6 takes the first power from [PowerFirstImage], 1
  // instead of 12.5.
  for (const Case& c : {Case{MakeDatabaseVersion(1, 3), 12.5, -1, ""}, Case{MakeDatabaseVersion(1, 6), 12.5, 0, ""},
                        Case{MakeDatabaseVersion(2, 5), 12.5, 0, "Ch1"}, Case{MakeDatabaseVersion(2, 6), 1, 0, "Ch1"}}) {
    COleIlluminationChannels rows;
    ASSERT_TRUE(rows.ReadRecords(&access, c.version, 2));
    auto* ch = static_cast<COleIlluminationChannel*>(rows.GetItemAt(0));
    EXPECT_EQ(ch->GetPowerABC1(), c.first) << std::hex << c.version;
    EXPECT_EQ(ch->GetAcquire(), c.acquire) << std::hex << c.version;
    EXPECT_STREQ(ch->GetDetectionChannelName(), c.detection) << std::hex << c.version;
  }
}

}  // namespace
