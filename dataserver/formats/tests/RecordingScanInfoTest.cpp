/*
 * Checks that a recording's parameters survive the trip through an image file. Trees of tagged
 * values are applied to a recording, saved beside a small image store, read back into another
 * recording, and compared as trees or through its getters. The fixture saves the file and finds
 * the scan information block in its bytes, so that tests can put a hand-built older block there or
 * damage it before reading. Parameterised suites repeat the trip for single recording values,
 * frame counts by scan mode, damaged blocks, and settings kept as one signed number.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "NativeFileSupport.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleLasers.h"
#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/ImageInfoBlock.h"
#include "dataserver/formats/NativeImageMessages.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/formats/NativeImageWriter.h"
#include "dataserver/formats/RecordingScanInfo.h"
#include "dataserver/formats/ScanInfoBlock.h"
#include "dataserver/formats/ScanInfoTags.h"
#include "platform/com/Bstr.h"

using namespace native_test;
using namespace scan_info;

namespace {

// Release, not delete, ends the test's hold on a recording, because its lifetime is counted.
// RecordingPtr takes over the reference that comes with new COleRecording, so the tests release
// nothing by hand.
struct RecordingRelease {
  void operator()(COleRecording* r) const { r->Release(); }
};
using RecordingPtr = std::unique_ptr<COleRecording, RecordingRelease>;

// Every tag of an item kind gets a value of its own; detection channel
// values that share one field under two tags get the same one.
CScanInfoItem Distinct(uint32_t kind, int& serial) {
  CScanInfoItem item(kind);
  size_t count = 0;
  const ScanInfoTag* tags = ScanInfoTagsOf(kind, count);
  for (size_t i = 0; i < count; ++i) {
    const ScanInfoTag& t = tags[i];
    // Tags with flags are passed over and use up no serial number, so generated values go just to
    // the plain tags.
    if (t.flags) continue;
    const int n = ++serial;
    switch (t.kind) {
      case kScanInfoText: item.SetText(t.tag, "v" + std::to_string(n)); break;
      // The result lies between 2 and 1001, so a carried integer cannot be mistaken for a 0 or 1
      // that came from elsewhere.
      case kScanInfoInteger: item.SetInteger(t.tag, 2 + n % 1000); break;
      case kScanInfoBoolean: item.SetBoolean(t.tag, true); break;
      default: item.SetDouble(t.tag, n + 0.25); break;
    }
  }
  // Replaces the generated text with Stack, a name the tests below also give to SetScanMode. The
  // frame counts a file gets depend on the mode, as FrameCounts shows.
  if (kind == kRecording) item.SetText(0x10000008, "Stack");
  // The two tags of a pair feed one field, so the second repeats the first's value: 0x70000016
  // gets that of 0x70000004. With two different values the read-back could return just one of them
  // and the comparison would fail.
  if (kind == kDetectionChannel)
    for (auto [a, b] : {std::pair{0x70000004u, 0x70000016u}, {0x70000006u, 0x70000018u}, {0x70000008u, 0x70000020u}})
      item.SetDouble(b, item.Double(a));
  if (kind == kDataChannel) {
    // Five used spectrum positions, gain 1.5, offset -0.25, in the channel's own format.
    std::string text;
    char number[32];
    for (int i = 0; i < 34; ++i) {
      // Positions 0 to 4 get multiples of 0.125, 5 to 31 the mark -1 for unused, 32 the gain and
      // 33 the offset. With serial at 8 the used ones are 1, 1.125, 1.25, 1.375 and 1.5. Such
      // steps need three decimals at most, so printing four loses nothing.
      const double v = i < 5 ? 0.125 * (serial + i) : i < 32 ? -1.0 : i == 32 ? 1.5 : -0.25;
      // The first number goes without a leading space. The whole text is later compared as a
      // string with what the reopened recording gives, so separators and decimals have to match
      // the channel's own output.
      std::snprintf(number, sizeof number, i ? " %.4lf" : "%.4lf", v);
      text += number;
    }
    item.SetText(0xD0000016, text);
    item.SetInteger(0xD0000007, 0);  // an ordinary channel, needed for itself alone
  }
  return item;
}

// The returned reference points into the owner's collection and may not outlive another push to
// that same collection. Sample holds a track reference while it fills the track's own collections,
// and takes a new one for the next track.
CScanInfoItem& Add(CScanInfoItem& owner, uint32_t level, uint32_t kind, int& serial) {
  owner.Collection(level).push_back(Distinct(kind, serial));
  return owner.Collection(level).back();
}

// Two lasers; two tracks with two detection, one splitter, two illumination
// and three data channels each; a timer and two markers.
CScanInfoItem Sample() {
  // One counter serves the whole tree, so the two tracks or the two markers carry different texts
  // and numbers, and a swap between them is noticed.
  int serial = 0;
  CScanInfoItem info = Distinct(kRecording, serial);
  Add(info, kLasers, kLaser, serial);
  Add(info, kLasers, kLaser, serial);
  for (int t = 0; t < 2; ++t) {
    CScanInfoItem& track = Add(info, kTracks, kTrack, serial);
    for (int i = 0; i < 2; ++i) Add(track, kDetectionChannels, kDetectionChannel, serial);
    Add(track, kBeamSplitters, kBeamSplitter, serial);
    for (int i = 0; i < 2; ++i) Add(track, kIlluminationChannels, kIlluminationChannel, serial);
    for (int i = 0; i < 3; ++i) Add(track, kDataChannels, kDataChannel, serial);
  }
  Add(info, kTimers, kTimer, serial);
  Add(info, kMarkers, kMarker, serial);
  Add(info, kMarkers, kMarker, serial);
  return info;
}

// The values of `got` that differ from `want`, by tag, through the whole tree.
void ExpectCarried(const CScanInfoItem& want, const CScanInfoItem& got, const std::string& where) {
  for (const auto& [tag, v] : want.Values()) {
    const ScanInfoValue* g = got.Has(tag) ? &got.Values().at(tag) : nullptr;
    char name[16];
    std::snprintf(name, sizeof name, "%08X", tag);
    ASSERT_NE(g, nullptr) << where << " " << name;
    // Integer, number and text are compared whatever the value's type, so the members a type does
    // not use have to agree too.
    EXPECT_EQ(g->integer, v.integer) << where << " " << name;
    EXPECT_EQ(g->number, v.number) << where << " " << name;
    EXPECT_EQ(g->text, v.text) << where << " " << name;
  }
  for (uint32_t level : {kLasers, kTracks, kTimers, kMarkers, kDetectionChannels, kBeamSplitters,
                         kIlluminationChannels, kDataChannels}) {
    const auto* a = want.FindCollection(level);
    const auto* b = got.FindCollection(level);
    // A collection missing from `want` is not checked, while one that is there but empty must
    // exist in `got` and be empty as well.
    if (!a) continue;
    ASSERT_NE(b, nullptr) << where << " level " << std::hex << level;
    ASSERT_EQ(a->size(), b->size()) << where << " level " << std::hex << level;
    // The path grows by the level tag's top byte and the item's index, so a failure deep in the
    // tree names the exact item.
    for (size_t i = 0; i < a->size(); ++i)
      ExpectCarried((*a)[i], (*b)[i], where + "/" + std::to_string(level >> 24) + "." + std::to_string(i));
  }
}

// Uses EXPECT because ASSERT cannot return from a function that has a result. After a failure the
// caller still gets a recording and goes on.
RecordingPtr RecordingOf(const CScanInfoItem& info) {
  RecordingPtr r(new COleRecording);
  EXPECT_TRUE(ApplyScanInfo(info, *r));
  return r;
}

class RecordingFile : public QuietStoreTest {
 protected:
  // A null recording is allowed and gives a file whose scan information offset is 0. The counter
  // in the name keeps several saves of one test apart: r0.kqv, then r1.kqv.
  std::string Save(COleRecording* recording) {
    StorePtr store(MakeStore({{1, 1}, 16, 8, 2, 1}));
    CNativeImageWriter writer;
    writer.SetRecording(recording);
    const std::string path = m_folder.File("r" + std::to_string(m_files++) + ".kqv");
    EXPECT_EQ(writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, TRUE), 1);
    return path;
  }
  // File position of the scan-information offset field and the block's start.
  static std::pair<uint32_t, uint32_t> BlockOf(Bytes& f) {
    // The value of a TIFF directory entry sits 8 bytes into it, behind tag, type and count. Here
    // it is the file position of the image info block.
    const uint32_t info = GetLe<uint32_t>(IfdEntry(f, 8, ImageInfoBlock::kTag) + 8);
    ImageInfoBlock b;
    b.Decode(f.data() + info);
    ImageInfoBlock probe;
    // Finds the field without fixing the block's layout in the test: a probe block is encoded with
    // a marker pattern in the field, and the pattern is searched for in the bytes. The loop ends
    // at the match alone, so Encode has to write the field low byte first. With the info block at
    // 400 and the marker 100 bytes in, the field is at 500 in the file.
    probe.offsetScanInformation = 0xA5A5A5A5u;
    uint8_t bytes[ImageInfoBlock::kSize];
    probe.Encode(bytes);
    uint32_t field = 0;
    while (GetLe<uint32_t>(bytes + field) != 0xA5A5A5A5u) ++field;
    return {info + field, b.offsetScanInformation};
  }

  TempFolder m_folder;
  int m_files = 0;
};

TEST_F(RecordingFile, ARecordingReopensWithItsParameters) {
  const CScanInfoItem sample = Sample();
  RecordingPtr original = RecordingOf(sample);
  // One data channel that no scan needs stays out of the file.
  auto* dropped = dynamic_cast<COleDataChannel*>(
      dynamic_cast<COleTrack*>(original->GetTrackList()->GetItemAt(1))->DataChannels()->GetItemAt(2));
  ASSERT_NE(dropped, nullptr);
  // Sample put 0 under 0xD0000007, which makes this a channel needed for itself alone; with
  // acquire cleared, nothing needs it any more.
  dropped->SetAcquire(0);

  const std::string path = Save(original.get());
  RecordingPtr reopened(new COleRecording);
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadRecording(reopened.get(), path.c_str(), 0, TRUE));

  CScanInfoItem want = sample;
  auto& channels = want.Collection(kTracks)[1].Collection(kDataChannels);
  // The dropped channel was index 2 of three, hence the last one in the expected tree.
  channels.pop_back();
  ExpectCarried(want, ScanInfoOfRecording(*reopened), "recording");
  // The original still holds the dropped channel, so equal trees show that ScanInfoOfRecording
  // itself leaves it out. This also catches extra values, which ExpectCarried does not.
  EXPECT_EQ(ScanInfoOfRecording(*reopened), ScanInfoOfRecording(*original));
  EXPECT_EQ(reopened->GetTrackList()->GetCount(), 2);
  EXPECT_EQ(dynamic_cast<COleTrack*>(reopened->GetTrackList()->GetItemAt(1))->DataChannels()->GetCount(), 2);
}

// What a file gives counts as unchanged: a recording read back keeps the
// unmixing spectrum of the file and does not sample the dye again, until a
// setting changes after the reading.
TEST_F(RecordingFile, AReadBackRecordingKeepsTheUnmixingSpectrumOfItsFile) {
  RecordingPtr original = RecordingOf(Sample());
  auto* track = dynamic_cast<COleTrack*>(original->GetTrackList()->GetItemAt(0));
  auto* detector = dynamic_cast<COleDetectionChannel*>(track->DetectionChannels()->GetItemAt(0));
  auto* unmixed = dynamic_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(0));
  ASSERT_TRUE(detector && unmixed);
  track->SetMultiplexOrder(1);
  dynamic_cast<COleTrack*>(original->GetTrackList()->GetItemAt(1))->SetMultiplexOrder(2);
  // From here the first data channel is set up as unmixed from the first track's first detector,
  // which it refers to by track index 0 and the detector's name.
  detector->SetZovSpectralScanChannels(8);
  unmixed->SetRatioType(eRatioUnmix);
  unmixed->SetRatioTrack1(0);
  unmixed->SetRatioChannel1(detector->GetName());
  unmixed->SetDyeName("Green");
  // These fractions are exact in binary and have two decimals at most, so the four-decimal text
  // form of a spectrum carries them unchanged.
  const double spectrum[] = {0.25, 0.5, 1.0, 0.75};
  unmixed->SetSpectrum(spectrum, 4);
  // Both changes have to be pending before the save. Otherwise the EXPECT_FALSE checks on the
  // reopened recording would prove nothing.
  ASSERT_TRUE(unmixed->DyeOrUnmixingChanged() && detector->SpectralSettingsChanged());
  const std::string path = Save(original.get());

  RecordingPtr reopened(new COleRecording);
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadRecording(reopened.get(), path.c_str(), 0, TRUE));
  COleTracks* tracks = reopened->GetTrackList();
  ASSERT_EQ(tracks->GetCount(), 2);
  // Changes are reported separately by tracks, detection channels and data channels, so the loops
  // ask at all three levels.
  for (long t = 0; t < tracks->GetCount(); ++t) {
    auto* readTrack = dynamic_cast<COleTrack*>(tracks->GetItemAt(t));
    EXPECT_FALSE(readTrack->SpectralSettingsChanged()) << "track " << t;
    for (long d = 0; d < readTrack->DetectionChannels()->GetCount(); ++d)
      EXPECT_FALSE(dynamic_cast<COleDetectionChannel*>(readTrack->DetectionChannels()->GetItemAt(d))
                       ->SpectralSettingsChanged())
          << "track " << t << " detector " << d;
    for (long c = 0; c < readTrack->DataChannels()->GetCount(); ++c)
      EXPECT_FALSE(dynamic_cast<COleDataChannel*>(readTrack->DataChannels()->GetItemAt(c))->DyeOrUnmixingChanged())
          << "track " << t << " data channel " << c;
  }
  auto* readChannel = dynamic_cast<COleDataChannel*>(
      dynamic_cast<COleTrack*>(tracks->GetItemAt(0))->DataChannels()->GetItemAt(0));
  // Without a dye database a recomputation would fail: the file's spectrum is kept.
  EXPECT_TRUE(reopened->PrepareUnmixing());
  // SetSpectrum was given four values; the remaining positions up to kSpectrumLength have to read
  // as -1, the mark for unused.
  for (int i = 0; i < COleDataChannel::kSpectrumLength; ++i)
    EXPECT_DOUBLE_EQ(readChannel->SpectrumAt(i), i < 4 ? spectrum[i] : -1.0) << i;
  // A dye chosen after the reading is sampled again.
  readChannel->SetDyeName("Red");
  EXPECT_TRUE(readChannel->DyeOrUnmixingChanged());
  // The same call succeeded before the dye was changed. Its failure now shows that the stored
  // spectrum is no longer accepted and a new sampling is tried.
  EXPECT_FALSE(reopened->PrepareUnmixing());
}

// A recording read from its database before its file (as an opened
// recording is) ends with the file's tracks and lasers once, not twice.
TEST_F(RecordingFile, ARecordingThatHoldsItsTracksAlreadyTakesTheFilesInstead) {
  RecordingPtr original = RecordingOf(Sample());
  const std::string path = Save(original.get());
  // Starts with two tracks and two lasers of its own. If the reader appended to them, the counts
  // below would be 4 instead of 2.
  RecordingPtr loaded = RecordingOf(Sample());
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadRecording(loaded.get(), path.c_str(), 0, TRUE));
  EXPECT_EQ(loaded->GetTrackList()->GetCount(), original->GetTrackList()->GetCount());
  EXPECT_EQ(loaded->GetLaserList()->GetCount(), original->GetLaserList()->GetCount());
  EXPECT_EQ(ScanInfoOfRecording(*loaded), ScanInfoOfRecording(*original));
}

TEST_F(RecordingFile, AFileWithoutRecordingLeavesTheRecordingAsItWas) {
  const std::string path = Save(nullptr);
  Bytes f = ReadBytes(path);
  // An offset of 0 means that the file has no scan information block. Reading such a file still
  // succeeds, which is a different outcome from a block that is there but damaged.
  EXPECT_EQ(BlockOf(f).second, 0u);
  RecordingPtr r(new COleRecording);
  r->SetName("kept");
  CNativeImageReader reader;
  EXPECT_TRUE(reader.ReadRecording(r.get(), path.c_str(), 0, TRUE));
  EXPECT_STREQ(r->GetName(), "kept");
  EXPECT_EQ(r->GetTrackList()->GetCount(), 0);
}

// An earlier version's block: pixel time in the old unit under 0x40000007,
// markers written with timer tags and without per-item ends.
TEST_F(RecordingFile, AnOlderBlockIsReadInItsOwnUnits) {
  RecordingPtr placeholder(new COleRecording);
  placeholder->SetName("a name long enough to leave room for the older block");
  const std::string path = Save(placeholder.get());
  Bytes f = ReadBytes(path);
  const uint32_t at = BlockOf(f).second;
  ASSERT_NE(at, 0u);

  Bytes old;
  // Appends a 12-byte entry header: tag, type and size, low byte first. A level start or end has
  // type 0 and size 0, so the header is the whole entry.
  auto head = [&](uint32_t tag, uint32_t type, uint32_t size) {
    for (uint32_t v : {tag, type, size})
      for (int i = 0; i < 4; ++i) old.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto text = [&](uint32_t tag, const std::string& s) {
    // The size counts the two closing zero bytes: "in" has size 4 and takes 16 bytes with its
    // header.
    head(tag, kScanEntryText, static_cast<uint32_t>(s.size() + 2));
    old.insert(old.end(), s.begin(), s.end());
    old.push_back(0), old.push_back(0);
  };
  head(kRecording, 0, 0);
  text(0x10000001, "old");
  head(kTracks, 0, 0);
  head(kTrack, 0, 0);
  head(0x40000007, kScanEntryDouble, 8);
  const double seven = 7.0;
  // Copies the double in memory order, which is the block's order on a little-endian host.
  for (int i = 0; i < 8; ++i) old.push_back(reinterpret_cast<const uint8_t*>(&seven)[i]);
  // The first end closes the track, the second the list of tracks.
  head(kEnd, 0, 0);
  head(kEnd, 0, 0);
  head(kMarkers, 0, 0);
  head(kMarker, 0, 0);
  text(0x12000001, "first");
  // No end stands before this start, so the reader has to close the first marker by itself. The
  // single end after the second marker closes the marker list, and the notes that follow must
  // reach the recording.
  head(kMarker, 0, 0);
  text(0x12000004, "in");
  head(kEnd, 0, 0);
  text(0x10000003, "after the markers");
  head(kEnd, 0, 0);
  // The written block is padded to a multiple of 256 bytes, so up to 256 can be replaced without
  // touching what lies behind it. The block built here takes 223.
  ASSERT_LE(old.size(), 256u);
  std::copy(old.begin(), old.end(), f.begin() + at);
  WriteBytes(path, f);

  RecordingPtr r(new COleRecording);
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadRecording(r.get(), path.c_str(), 0, TRUE));
  EXPECT_STREQ(r->GetName(), "old");
  EXPECT_STREQ(r->GetNotes(), "after the markers");
  ASSERT_EQ(r->GetTrackList()->GetCount(), 1);
  // 7 in the old unit has to come out as 0.00001. The tolerance allows for rounding in the
  // conversion and is far below the value itself.
  EXPECT_NEAR(dynamic_cast<COleTrack*>(r->GetTrackList()->GetItemAt(0))->GetSampleObservationTime(), 0.00001, 1e-15);
  ASSERT_EQ(r->GetMarkerList()->GetCount(), 2);
  auto* first = dynamic_cast<COleMarker*>(r->GetMarkerList()->GetItemAt(0));
  auto* second = dynamic_cast<COleMarker*>(r->GetMarkerList()->GetItemAt(1));
  EXPECT_STREQ(first->GetName(), "first");
  EXPECT_STREQ(second->GetTriggerIn(), "in");
}

// The recording values of the dictionary that the automation face only
// reads: each set on a recording, saved, and read back into a fresh one.
struct RecordingValue {
  const char* name;
  uint32_t tag;
  std::function<void(COleRecording&)> set;
  std::function<void(COleRecording&)> expect;
};

class RecordingValueTag : public RecordingFile, public ::testing::WithParamInterface<RecordingValue> {};

TEST_P(RecordingValueTag, IsWrittenAndReadBack) {
  RecordingPtr original(new COleRecording);
  original->SetScanMode("Stack");
  GetParam().set(*original);
  const std::string path = Save(original.get());

  // The tag is in the file's block.
  Bytes f = ReadBytes(path);
  const uint32_t block = BlockOf(f).second;
  CScanInfoItem info(kRecording);
  // The length passed runs to the end of the file, because the block's own length is not known
  // here; the reader stops at the recording's end entry.
  ASSERT_TRUE(ReadScanInformation(f.data() + block, f.size() - block, info));
  EXPECT_TRUE(info.Has(GetParam().tag));

  RecordingPtr reopened(new COleRecording);
  // The file holds Stack, so the values are checked on a recording whose own mode differed before
  // the reading.
  reopened->SetScanMode("Plane");
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadRecording(reopened.get(), path.c_str(), 0, TRUE));
  GetParam().expect(*reopened);
}

// Takes over the string: it is converted first and then freed, so the caller must not use it
// afterwards. Null gives an empty text, and SysFreeString accepts null.
std::string Text(BSTR b) {
  std::string s = b ? yrel::com::BstrToUtf8(b) : std::string();
  SysFreeString(b);
  return s;
}

// The doubles used, such as 0.375 and 0.4375, are exact in binary, so EXPECT_EQ can compare them
// without a tolerance. The names become part of the test names and so have to be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Tags, RecordingValueTag,
    ::testing::Values(
        RecordingValue{"ProcessingSummary", 0x10000005, [](COleRecording& r) { r.SetProcessingSummaryText("Ratio->Copy"); },
                       [](COleRecording& r) {
                         BSTR b = nullptr;
                         ASSERT_EQ(r.GetProcessingSummary(&b), S_OK);
                         EXPECT_EQ(Text(b), "Ratio->Copy");
                       }},
        RecordingValue{"OriginalScanData", 0x10000015, [](COleRecording& r) { r.SetOriginalScanDataFlag(1); },
                       [](COleRecording& r) {
                         // Starts as false, so the true has to come from the getter. The flag is
                         // set as 1 but comes back as VARIANT_TRUE, which is -1.
                         VARIANT_BOOL v = 0;
                         ASSERT_EQ(r.IsOriginalScanData(&v), S_OK);
                         EXPECT_EQ(v, VARIANT_TRUE);
                       }},
        RecordingValue{"Nutation", 0x10000023, [](COleRecording& r) { r.SetNutation(12.5); },
                       [](COleRecording& r) { EXPECT_EQ(r.GetNutation(), 12.5); }},
        RecordingValue{"Precession", 0x10000035, [](COleRecording& r) { r.SetPrecession(-3.25); },
                       [](COleRecording& r) { EXPECT_EQ(r.GetPrecession(), -3.25); }},
        RecordingValue{"Sample0Time", 0x10000036, [](COleRecording& r) { r.SetSample0Date(45123.625); },
                       [](COleRecording& r) {
                         // Starts at 0, so a getter that succeeds without filling it in is
                         // noticed. The fraction .625 of a day is 15:00 and exact in binary.
                         DATE d = 0;
                         ASSERT_EQ(r.GetSample0Time(&d), S_OK);
                         EXPECT_EQ(d, 45123.625);
                       }},
        // Stored integers, not automation booleans: 2 stays 2.
        RecordingValue{"FitFramesizeToROIs", 0x10000046, [](COleRecording& r) { r.SetStoredFitFramesizeToRois(2); },
                       [](COleRecording& r) { EXPECT_EQ(r.GetStoredFitFramesizeToRois(), 2); }},
        RecordingValue{"LimitedZRangeForROIs", 0x10000058, [](COleRecording& r) { r.SetStoredLimitedZRangeForRois(3); },
                       [](COleRecording& r) { EXPECT_EQ(r.GetStoredLimitedZRangeForRois(), 3); }},
        RecordingValue{"User", 0x10000047, [](COleRecording& r) { r.SetUser("operator"); },
                       [](COleRecording& r) { EXPECT_STREQ(r.GetUser(), "operator"); }},
        RecordingValue{"LineSpacing", 0x1000001D, [](COleRecording& r) { r.SetStoredLineSpacing(0.375); },
                       [](COleRecording& r) { EXPECT_EQ(r.GetLineSpacing(), 0.375); }},
        RecordingValue{"SampleSpacing", 0x1000001C, [](COleRecording& r) { r.SetStoredSampleSpacing(0.4375); },
                       [](COleRecording& r) { EXPECT_EQ(r.GetSampleSpacing(), 0.4375); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines and samples: the stored counts in the mean-of-regions modes, what
// the mode scans otherwise.
struct FrameCase {
  const char* mode;
  long lines, samples;  // as written
};

class FrameCounts : public RecordingFile, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameCounts, AreWrittenAsTheModeHasThem) {
  RecordingPtr original(new COleRecording);
  original->SetScanMode(GetParam().mode);
  // Two different counts, so that lines and samples written the wrong way round would be noticed.
  original->SetLinesPerPlane(37);
  original->SetSamplesPerLine(41);
  const std::string path = Save(original.get());
  Bytes f = ReadBytes(path);
  const uint32_t block = BlockOf(f).second;
  CScanInfoItem info(kRecording);
  ASSERT_TRUE(ReadScanInformation(f.data() + block, f.size() - block, info));
  EXPECT_EQ(info.Integer(0x1000000A), GetParam().lines);
  EXPECT_EQ(info.Integer(0x1000000B), GetParam().samples);

  RecordingPtr reopened(new COleRecording);
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadRecording(reopened.get(), path.c_str(), 0, TRUE));
  // The counts come from the file and not from the original's setters: a Point recording set to 37
  // and 41 reopens with 1 and 1.
  EXPECT_EQ(reopened->GetStoredLinesPerPlane(), GetParam().lines);
  EXPECT_EQ(reopened->GetStoredSamplesPerLine(), GetParam().samples);
}

// Plane and the two mean-of-regions modes keep 37 and 41, while Point is written as a single
// sample on a single line.
INSTANTIATE_TEST_SUITE_P(Modes, FrameCounts,
                         ::testing::Values(FrameCase{"MeanOfRoi", 37, 41}, FrameCase{"StackMeanOfRoi", 37, 41},
                                           FrameCase{"Point", 1, 1}, FrameCase{"Plane", 37, 41}),
                         [](const auto& info) { return std::string(info.param.mode); });

// A block of an earlier version without the added tags leaves their values as they were.
TEST_F(RecordingFile, AnOlderBlockWithoutTheAddedTagsKeepsTheirValues) {
  RecordingPtr placeholder(new COleRecording);
  const std::string path = Save(placeholder.get());
  Bytes f = ReadBytes(path);
  const uint32_t at = BlockOf(f).second;
  // Only a name, as a block written before the added tags existed.
  Bytes block;
  auto head = [&](uint32_t tag, uint32_t type, uint32_t size) {
    for (uint32_t v : {tag, type, size})
      for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const std::string name = "older";
  head(kRecording, 0, 0);
  // The size counts one closing zero here, 6 for "older", where the block of the other
  // older-version test has two. The reader has to accept both.
  head(0x10000001, kScanEntryText, static_cast<uint32_t>(name.size() + 1));
  block.insert(block.end(), name.begin(), name.end());
  block.push_back(0);
  head(kEnd, 0, 0);
  ASSERT_LE(at + block.size(), f.size());
  // The new block takes 42 bytes and leaves the rest of the written one behind it. That rest has
  // no effect, because reading stops at the recording's end.
  std::copy(block.begin(), block.end(), f.begin() + at);
  WriteBytes(path, f);

  RecordingPtr r(new COleRecording);
  // Set before the reading, on the recording that receives it: a tag the block lacks must not
  // reset its value to a default.
  r->SetUser("kept");
  r->SetNutation(4.0);
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadRecording(r.get(), path.c_str(), 0, TRUE));
  EXPECT_STREQ(r->GetName(), "older");
  EXPECT_STREQ(r->GetUser(), "kept");
  EXPECT_EQ(r->GetNutation(), 4.0);
}

struct Damage {
  const char* name;
  std::function<void(Bytes&, uint32_t field, uint32_t block)> apply;
};

class DamagedBlock : public RecordingFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedBlock, IsRefusedAndTheRecordingKeptAsItWas) {
  // The temporary recording lives until the end of this statement, long enough for Save to write
  // it.
  const std::string path = Save(RecordingOf(Sample()).get());
  Bytes f = ReadBytes(path);
  const auto [field, block] = BlockOf(f);
  ASSERT_NE(block, 0u);
  GetParam().apply(f, field, block);
  WriteBytes(path, f);

  RecordingPtr r(new COleRecording);
  r->SetName("kept");
  CNativeImageReader reader;
  EXPECT_FALSE(reader.ReadRecording(r.get(), path.c_str(), 0, TRUE));
  // The message is compared whole, so the silent flag has to be set along with the error.
  EXPECT_EQ(reader.GetLastMessage(), native_messages::kNotValidFile | native_messages::kSilent);
  // ReadScanInformation keeps the entries it read before a failure, so these checks show that
  // ReadRecording does not pass such a partial result on to the recording.
  EXPECT_STREQ(r->GetName(), "kept");
  EXPECT_EQ(r->GetTrackList()->GetCount(), 0);
  EXPECT_EQ(r->GetLaserList()->GetCount(), 0);
}

// In the first case, 20 is the 12 bytes of the recording's start entry plus the 8 bytes of tag and
// type that come before the next entry's size.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBlock,
    ::testing::Values(
        // The first entry after the recording start claims more bytes than the file has.
        Damage{"EntryRunsPastTheFile", [](Bytes& f, uint32_t, uint32_t b) { PutLe<uint32_t>(f.data() + b + 20, 0x7FFFFFF0u); }},
        Damage{"OffsetBehindTheFile",
               [](Bytes& f, uint32_t field, uint32_t) { PutLe<uint32_t>(f.data() + field, static_cast<uint32_t>(f.size() + 64)); }},
        // The block's ends are gone: the reader reaches the file's end inside the recording.
        Damage{"EndsCutOff", [](Bytes& f, uint32_t, uint32_t b) {
                 // Goes byte by byte, because texts of odd length leave the entries unaligned. The
                 // condition i + 4 keeps the four-byte read within the file.
                 for (size_t i = b; i + 4 <= f.size(); ++i)
                   if (GetLe<uint32_t>(f.data() + i) == kEnd) PutLe<uint32_t>(f.data() + i, 0x10000099u);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The bleach repeat and a ratio source's first images are one signed value
// each: a file carries it as it stands, so a setting switched off comes back
// off with the count it remembered.
struct SignedSetting {
  const char* name;
  bool on;
  long count;
  long stored;
};

class SignedSettings : public RecordingFile, public ::testing::WithParamInterface<SignedSetting> {};

TEST_P(SignedSettings, ComeBackWithTheirStateAndCount) {
  const SignedSetting p = GetParam();
  RecordingPtr original = RecordingOf(Sample());
  auto* track = dynamic_cast<COleTrack*>(original->GetTrackList()->GetItemAt(0));
  auto* channel = dynamic_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(0));
  ASSERT_TRUE(track && channel);
  track->SetEnableBleachRepeat(p.on ? -1 : 0);
  track->SetBleachRepeat(p.count);
  channel->SetRatioUseFirstImages(1, p.on ? -1 : 0);
  channel->SetRatioNumberFirstImages(1, p.count);

  // Looks at the exported tree first, so a wrong encoding is told apart from a fault in writing or
  // reading the file.
  const CScanInfoItem written = ScanInfoOfRecording(*original);
  const CScanInfoItem& trackItem = written.FindCollection(kTracks)->at(0);
  EXPECT_EQ(trackItem.Integer(0x40000032), p.stored);
  EXPECT_EQ(trackItem.FindCollection(kDataChannels)->at(0).Integer(0xD0000012), p.stored);

  const std::string path = Save(original.get());
  RecordingPtr reopened(new COleRecording);
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadRecording(reopened.get(), path.c_str(), 0, TRUE));
  auto* read = dynamic_cast<COleTrack*>(reopened->GetTrackList()->GetItemAt(0));
  ASSERT_NE(read, nullptr);
  // Just the bleach repeat is checked after the reading: 0xD0000012, which holds the first images,
  // is written to a file but skipped when a block is read.
  EXPECT_EQ(read->GetEnableBleachRepeat(), p.on ? -1 : 0);
  EXPECT_EQ(read->GetBleachRepeat(), p.count);
}

INSTANTIATE_TEST_SUITE_P(BleachRepeatAndFirstImages, SignedSettings,
                         ::testing::Values(SignedSetting{"OnFive", true, 5, 5}, SignedSetting{"OffThree", false, 3, -2},
                                           SignedSetting{"OffOne", false, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
