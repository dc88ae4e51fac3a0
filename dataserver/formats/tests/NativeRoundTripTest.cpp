/*
 * Writes image stores to files, reads them back and compares samples and attributes. MakeStore
 * fills a store from a shape, the writer saves it, and a fresh reader loads it into an empty
 * store, so what matches has travelled through the file. Where a read is reduced or converted, the
 * expected samples come from Pattern at the matching source position. Further tests cover
 * companion images, overlays, progress and cancelling, an older block layout and the mapping
 * between image kinds and stored scan types. Reader settings such as steps and 8-bit mode are made
 * before the reading calls they affect.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "NativeFileSupport.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/ImageInfoBlock.h"
#include "dataserver/formats/NativeAttributeBlocks.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/formats/NativeImageWriter.h"

using namespace native_test;

namespace {

// Attributes and samples are read by separate calls into the same store, so both are needed for a
// full comparison. EXPECT is used because a gtest ASSERT cannot stand in a function that returns a
// value.
StorePtr Load(const std::string& path, int image = 0) {
  StorePtr loaded(new CImageDataStore);
  CNativeImageReader reader;
  EXPECT_TRUE(reader.ReadAttributes(loaded.get(), path.c_str(), image, TRUE));
  EXPECT_EQ(reader.ReadImageData(path.c_str(), loaded.get(), nullptr, image, TRUE), 1);
  return loaded;
}

// Gives a store one value of every attribute the file carries.
void Decorate(CImageDataStore& s, int channels) {
  // The three sizes differ from each other, as do the four factors below, so that two fields
  // swapped in the file would be noticed.
  s.SetVoxelSize(0.2e-6, 0.3e-6, 1.5e-6);
  s.SetAspectFactors(1.0, 2.0, 0.5, 3.0);
  s.SetObjectiveSphere(-0.00375);
  s.SetSpectral(TRUE);
  s.SetDataKind(3);
  s.SetCropEnabled(0);
  s.SetTimeInterval(0.75);
  s.SetByteArrayElement(0, 9);
  s.SetByteArrayElement(4, 200);
  // Values depend on the channel, so a mix-up of channels shows. Channel 1 gets factor 2.5, double
  // -2.0, long 41 and a range of 510 to 530 nm.
  for (int c = 0; c < channels; ++c) {
    s.SetIntensityFactor(c, 1.5 + c);
    s.SetChannelDouble(c, -2.0 * c);
    s.SetChannelLong(c, 40 + c);
    s.SetDetectionRange(c, 500e-9 + c * 1e-8, 520e-9 + c * 1e-8);
  }
  CChannelLookupTables* tables = nullptr;
  s.GetLookupTables(&tables);
  tables->SetChannelCount(channels);
  BYTE inverse[256];
  for (int v = 0; v < 256; ++v) inverse[v] = static_cast<BYTE>(255 - v);
  // Only the last channel gets the inverted curve, which is why the channel count has to be set
  // first.
  tables->SetCurveFromTable8(channels - 1, inverse);
  tables->DropUse();
  CChannelLookupTables* palette = nullptr;
  s.GetPaletteTables(&palette);
  BYTE red[256], green[256], blue[256];
  // The three columns differ in form, a ramp, a half ramp and a constant, so exchanged colours
  // cannot compare equal.
  for (int v = 0; v < 256; ++v) red[v] = static_cast<BYTE>(v), green[v] = static_cast<BYTE>(v / 2), blue[v] = 7;
  palette->SetRgbPalette(red, green, blue);
  palette->DropUse();
  CChannelColorTable* colours = nullptr;
  s.GetChannelColorTable(&colours);
  colours->SetChannelColor(0, 0x00FFFF);
  colours->SetChannelName(0, "Ch1-T1 \xC2\xB5m");  // µ crosses as one byte
  colours->DropUse();
  CRecordingTimeLine* line = s.GetTimeLine();
  // Room for the stamps is made before they are set. Both events fall between the first and the
  // last stamp, and the second has an empty text.
  line->AllocateTimeStamps(3);
  const double stamps[] = {10.0, 10.5, 11.25};
  line->SetStamps(0, 3, stamps);
  line->AddEvent(10.2, kEventMarker, "start");
  line->AddEvent(11.0, kEventBleachStart, "");
  CVectorOverlay* overlay = nullptr;
  s.GetOverlay(3, &overlay);
  const OverlayPoint knots[] = {{1, 2}, {5, 2}, {5, 7}};
  overlay->SetColor(0x123456, FALSE);
  overlay->AddElement(kOverlayClosedPolyLine, knots, 3);
  // A disabled element must come back disabled, so the enabled state takes part in the overlay
  // comparison.
  overlay->SetElementEnabled(0, FALSE);
  overlay->DropUse();
}

// Plain values are compared through their getters, and tables, time line and overlays through the
// bytes their save functions produce. A failing ASSERT ends only this function, and the calling
// test goes on.
void ExpectSameAttributes(CImageDataStore& a, CImageDataStore& b) {
  double ax, ay, az, bx, by, bz;
  a.GetVoxelSize(ax, ay, az);
  b.GetVoxelSize(bx, by, bz);
  EXPECT_DOUBLE_EQ(ax, bx);
  EXPECT_DOUBLE_EQ(ay, by);
  EXPECT_DOUBLE_EQ(az, bz);
  double fa[4], fb[4];
  a.GetAspectFactors(fa[0], fa[1], fa[2], fa[3]);
  b.GetAspectFactors(fb[0], fb[1], fb[2], fb[3]);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(fa[i], fb[i]);
  EXPECT_DOUBLE_EQ(a.GetObjectiveSphere(), b.GetObjectiveSphere());
  EXPECT_EQ(a.GetImageKind(), b.GetImageKind());
  EXPECT_EQ(a.IsSpectral(), b.IsSpectral());
  EXPECT_EQ(a.GetDataKind(), b.GetDataKind());
  EXPECT_EQ(a.GetCropEnabled(), b.GetCropEnabled());
  EXPECT_EQ(a.GetReuseEnabled(), b.GetReuseEnabled());
  EXPECT_DOUBLE_EQ(a.GetTimeInterval(), b.GetTimeInterval());
  // The channel count comes from the first store, so the caller should have checked that both
  // geometries agree.
  const int C = static_cast<int>(a.GetGeometry().m_nChannels);
  for (int c = 0; c < C; ++c) {
    EXPECT_DOUBLE_EQ(a.GetIntensityFactor(c), b.GetIntensityFactor(c));
    EXPECT_DOUBLE_EQ(a.GetChannelDouble(c), b.GetChannelDouble(c));
    EXPECT_EQ(a.GetChannelLong(c), b.GetChannelLong(c));
    // Detection ranges are compared only for spectral images. Decorate switches that on, so here
    // they are included.
    if (a.IsSpectral()) {
      double s1, e1, s2, e2;
      a.GetDetectionRange(c, s1, e1);
      b.GetDetectionRange(c, s2, e2);
      EXPECT_DOUBLE_EQ(s1, s2);
      EXPECT_DOUBLE_EQ(e1, e2);
    }
  }
  CDynArray<BYTE> xa, xb;
  a.CopyByteArray(xa);
  b.CopyByteArray(xb);
  ASSERT_EQ(xa.GetSize(), xb.GetSize());
  for (int i = 0; i < xa.GetSize(); ++i) EXPECT_EQ(xa.GetAt(i), xb.GetAt(i));
  EXPECT_EQ(SaveLookupTables(*[&] { CChannelLookupTables* t; a.GetLookupTables(&t); t->DropUse(); return t; }()),
            SaveLookupTables(*[&] { CChannelLookupTables* t; b.GetLookupTables(&t); t->DropUse(); return t; }()));
  // The palette comes back as shown, and with its curves from the colour map.
  CChannelLookupTables *pa = nullptr, *pb = nullptr;
  ASSERT_TRUE(a.GetPaletteTables(&pa) && b.GetPaletteTables(&pb));
  BYTE shownA[3][256], shownB[3][256];
  ASSERT_TRUE(pa->GetRgbPalette(shownA[0], shownA[1], shownA[2]) && pb->GetRgbPalette(shownB[0], shownB[1], shownB[2]));
  EXPECT_EQ(std::memcmp(shownA, shownB, sizeof shownA), 0);
  EXPECT_EQ(pa->HasPaletteCurves(), pb->HasPaletteCurves());
  pa->DropUse();
  pb->DropUse();
  CChannelColorTable *ca, *cb;
  a.GetChannelColorTable(&ca);
  b.GetChannelColorTable(&cb);
  for (int c = 0; c < C; ++c) {
    EXPECT_EQ(ca->GetChannelColor(c), cb->GetChannelColor(c));
    CSafeString na, nb;
    ca->GetChannelName(na, c);
    cb->GetChannelName(nb, c);
    EXPECT_STREQ(na, nb);
  }
  ca->DropUse();
  cb->DropUse();
  EXPECT_EQ(SaveTimeStamps(*a.GetTimeLine()), SaveTimeStamps(*b.GetTimeLine()));
  EXPECT_EQ(SaveEvents(*a.GetTimeLine()), SaveEvents(*b.GetTimeLine()));
  // Decorate fills overlay 3 alone. Visiting 1 to 5 also shows that its elements did not end up
  // under another number and that the rest match.
  for (int n = 1; n <= 5; ++n) {
    CVectorOverlay *oa, *ob;
    a.GetOverlay(n, &oa);
    b.GetOverlay(n, &ob);
    EXPECT_EQ(SaveOverlay(*oa), SaveOverlay(*ob)) << "overlay " << n;
    oa->DropUse();
    ob->DropUse();
  }
}

// The name becomes part of the gtest name, so it must be unique and made of letters, digits or
// underscores. Kind and shape belong together, since some kinds only survive the file with certain
// plane and time counts.
struct RoundTripCase {
  const char* name;
  Shape shape;
  int kind;
  BOOL compress;
};

class NativeRoundTrip : public QuietStoreTest, public ::testing::WithParamInterface<RoundTripCase> {};

}  // namespace

TEST_P(NativeRoundTrip, ReopensEqualSampleForSampleAndAttributeForAttribute) {
  const RoundTripCase& c = GetParam();
  TempFolder folder;
  const std::string path = folder.File("a.kqv");
  StorePtr saved(MakeStore(c.shape, c.kind));
  Decorate(*saved, static_cast<int>(c.shape.types.size()));
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), saved.get(), nullptr, nullptr, nullptr, c.compress), 1);
  // The target must be the sole file in the folder, so a helper file left behind by the writer
  // fails the test.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.kqv"});

  CNativeImageReader reader;
  CImageGeometry info;
  double voxel[3];
  ASSERT_TRUE(reader.ReadImageInfo(&info, voxel, path.c_str(), 0, TRUE));
  // Geometry is checked from the information call alone, before any samples are loaded.
  EXPECT_TRUE(info.SameAs(saved->GetGeometry()));
  StorePtr loaded = Load(path);
  EXPECT_EQ(DifferingLines(*saved, *loaded), 0);
  ExpectSameAttributes(*saved, *loaded);
}

// A shape lists the channel types, then samples, lines, planes and time points: {{2, 2}, 40, 30,
// 4, 1} is two 12-bit channels of 40 x 30 with 4 planes at one time. Kind and packing follow.
// ThirtyTwo can use kind 4 because it has one plane and several times.
INSTANTIATE_TEST_SUITE_P(
    Shapes, NativeRoundTrip,
    ::testing::Values(
        RoundTripCase{"Grey8", {{1}, 33, 20, 1, 1}, 0, FALSE},
        RoundTripCase{"Grey8Packed", {{1}, 64, 40, 3, 1}, 0, TRUE},
        RoundTripCase{"TwoChannels12BitStack", {{2, 2}, 40, 30, 4, 1}, 0, FALSE},
        RoundTripCase{"TwoChannels12BitStackPacked", {{2, 2}, 40, 30, 4, 1}, 0, TRUE},
        RoundTripCase{"Sixteen", {{3}, 17, 9, 2, 2}, 6, TRUE},
        RoundTripCase{"ThirtyTwo", {{4}, 12, 8, 1, 3}, 4, FALSE},
        RoundTripCase{"Float", {{5}, 12, 8, 2, 1}, 0, TRUE},
        RoundTripCase{"SixtyFour", {{6}, 10, 6, 1, 1}, 0, TRUE},
        RoundTripCase{"MixedTypes", {{1, 2, 3, 5}, 16, 12, 2, 2}, 6, TRUE},
        RoundTripCase{"ThreeChannels", {{1, 1, 1}, 25, 25, 1, 1}, 0, FALSE},
        RoundTripCase{"LineOverTime", {{1, 2}, 50, 1, 1, 7}, 2, TRUE},
        RoundTripCase{"LineStackOverTime", {{2}, 50, 1, 6, 3}, 5, FALSE},
        RoundTripCase{"MeanOfRegions", {{5, 5}, 8, 1, 6, 5}, 7, FALSE},
        RoundTripCase{"OnePixel", {{1}, 1, 1, 1, 1}, 3, TRUE}),
    [](const auto& info) { return std::string(info.param.name); });

// Every element kind travels in the file with its own fields: the file's
// overlay block equals the one written, and each element comes back as the
// kind it was (a region frame as the rectangle it is stored as).
TEST_F(QuietStoreTest, EveryOverlayKindTravelsInTheFile) {
  TempFolder folder;
  const std::string path = folder.File("kinds.kqv");
  StorePtr saved(MakeStore({{1}, 64, 48, 1, 1}));
  CVectorOverlay* overlay = nullptr;
  ASSERT_TRUE(saved->GetOverlay(1, &overlay));
  const OverlayPoint knots[] = {{1, 2}, {30, 4}, {25, 40}, {3, 35}};
  std::vector<int> types;
  // Runs over the whole enumeration, so a kind added before kOverlayTypeCount is tested without
  // further work, given two knots unless it is named below. Text is added separately through
  // AddText, and flood fill is left out.
  for (int type = kOverlayClosedPolyLine; type < kOverlayTypeCount; ++type) {
    if (type == kOverlayText || type == kOverlayFloodFill) continue;
    // The first comparison relies on the order of the enumeration: the values up to
    // kOverlayOpenBezier must be chains.
    const bool chain = type <= kOverlayOpenBezier || type == kOverlayArrowPolyLine || type == kOverlayArrowBezier;
    const bool three = type == kOverlayEllipse || type == kOverlayAngle || type == kOverlayThreePointCircle;
    // Knot counts per kind: 1 for a cross hair, 3 for the three-point kinds, 4 for chains and 2
    // for the rest.
    const int count = type == kOverlayCrossHair ? 1 : three ? 3 : chain ? 4 : 2;
    ASSERT_GE(overlay->AddElement(type, knots, count), 0) << type;
    types.push_back(type);
  }
  const OverlayPoint at{5, 6};
  ASSERT_TRUE(overlay->AddText(&at, 12, "r\xC3\xA9gion"));
  types.push_back(kOverlayText);
  overlay->SetSpotSize(3.5, TRUE);
  overlay->SetElementParameters(2.5, 3, 4);
  // Taken before the overlay is released and the file written, as the reference for what comes
  // back.
  const std::vector<BYTE> block = SaveOverlay(*overlay);
  overlay->DropUse();
  ASSERT_FALSE(block.empty());
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), saved.get(), nullptr, nullptr, nullptr, TRUE), 1);
  StorePtr loaded = Load(path);
  CVectorOverlay* back = nullptr;
  ASSERT_TRUE(loaded->GetOverlay(1, &back));
  EXPECT_EQ(SaveOverlay(*back), block);
  ASSERT_EQ(back->GetElementCount(), static_cast<int>(types.size()));
  for (size_t i = 0; i < types.size(); ++i)
    EXPECT_EQ(back->GetElementType(static_cast<int>(i)), types[i] == kOverlayRegionFrame ? kOverlayRectangle : types[i])
        << "element " << i;
  CSafeString text;
  // GetText works on the current element, so the text element, which was added last, has to be
  // selected first.
  back->SetCurrentElement(static_cast<int>(types.size()) - 1);
  ASSERT_TRUE(back->GetText(text));
  EXPECT_STREQ(text, "r\xC3\xA9gion");
  EXPECT_EQ(back->GetElementParameters().second, 4);
  back->DropUse();
}

TEST_F(QuietStoreTest, CompanionImagesChainThroughTheInformationBlock) {
  TempFolder folder;
  const std::string path = folder.File("chain.kqv");
  StorePtr main(MakeStore({{1}, 30, 20, 2, 1})), second(MakeStore({{2, 3}, 8, 8, 1, 2}));
  CNativeImageWriter writer;
  // The second store becomes image 1 of the same file. It differs from the first in channels,
  // types and size, so each image must be read with its own geometry.
  ASSERT_EQ(writer.WriteImages(path.c_str(), main.get(), second.get(), nullptr, nullptr, TRUE), 1);
  StorePtr back0 = Load(path, 0), back1 = Load(path, 1);
  EXPECT_EQ(DifferingLines(*main, *back0), 0);
  EXPECT_EQ(DifferingLines(*second, *back1), 0);
  CNativeImageReader reader;
  CImageGeometry g;
  // Index 2 is one past the last image. That is the normal way to find the end, so the call fails
  // without leaving a message.
  EXPECT_FALSE(reader.ReadImageInfo(&g, nullptr, path.c_str(), 2, TRUE));
  EXPECT_EQ(reader.GetLastMessage(), 0u);  // the chain simply ends
}

// A reduced count is the full count divided by the step and rounded up, because the first sample
// is always kept. With step 3, 10 samples leave 0, 3, 6 and 9, thus 4. With step 4, 10 times leave
// 0, 4 and 8, thus 3.
struct StepCase {
  int xy, z, t;
  int x, y, planes, times;  // of the reduced image
};

class NativeReducedReading : public QuietStoreTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(NativeReducedReading, KeepsEveryStepthSampleFromTheFirst) {
  const StepCase& c = GetParam();
  TempFolder folder;
  const std::string path = folder.File("r.kqv");
  StorePtr saved(MakeStore({{2}, 10, 10, 5, 10}, 6));
  CRecordingTimeLine* line = saved->GetTimeLine();
  line->AllocateTimeStamps(10);
  // Each stamp is set by its own call. The temporary vector lives until the end of the full
  // expression, so its pointer is valid during the call.
  for (int i = 0; i < 10; ++i) line->SetStamps(i, 1, std::vector<double>{i * 1.5}.data());
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), saved.get(), nullptr, nullptr, nullptr, TRUE), 1);
  CNativeImageReader reader;
  // The steps must be set before both reads, because the time stamps and the voxel size are
  // reduced along with the samples.
  reader.SetSteps(c.xy, c.z, c.t);
  StorePtr loaded(new CImageDataStore);
  ASSERT_TRUE(reader.ReadAttributes(loaded.get(), path.c_str(), 0, TRUE));
  ASSERT_EQ(reader.ReadImageData(path.c_str(), loaded.get(), nullptr, 0, TRUE), 1);
  const CImageGeometry g = loaded->GetGeometry();
  EXPECT_EQ(g.m_nSamples, static_cast<DWORD>(c.x));
  EXPECT_EQ(g.m_nLines, static_cast<DWORD>(c.y));
  EXPECT_EQ(g.m_nPlanes, static_cast<DWORD>(c.planes));
  EXPECT_EQ(g.m_nTimePoints, static_cast<DWORD>(c.times));
  // Skipping samples widens the distance between those kept, so with step 3 the voxel is three
  // times as large.
  EXPECT_DOUBLE_EQ(loaded->GetVoxelSizeX(), c.xy * saved->GetVoxelSizeX());
  std::vector<uint16_t> row(static_cast<size_t>(c.x));
  for (int t = 0; t < c.times; ++t)
    for (int z = 0; z < c.planes; ++z)
      for (int y = 0; y < c.y; ++y) {
        ASSERT_TRUE(loaded->ReadLine(0, t, z, y, c.x, kImageType12Bit, row.data()));
        // The sample at a reduced position must equal the one at position times step, so x = 2
        // with step 3 is source sample 6.
        for (int x = 0; x < c.x; ++x)
          ASSERT_EQ(row[x], Pattern(kImageType12Bit, 0, t * c.t, z * c.z, y * c.xy, x * c.xy));
      }
  EXPECT_EQ(loaded->GetTimeLine()->GetStampCount(), c.times);
  double stamp = 0;
  loaded->GetTimeLine()->GetTimeStampRaw(c.times - 1, &stamp);
  // With time step 4 three stamps remain, and the last is source stamp 8, that is 2 * 4 * 1.5 =
  // 12.
  EXPECT_DOUBLE_EQ(stamp, (c.times - 1) * c.t * 1.5);
}

INSTANTIATE_TEST_SUITE_P(Steps, NativeReducedReading,
                         ::testing::Values(StepCase{1, 1, 1, 10, 10, 5, 10}, StepCase{3, 1, 1, 4, 4, 5, 10},
                                           StepCase{1, 2, 4, 10, 10, 3, 3}, StepCase{10, 10, 10, 1, 1, 1, 1}));

// A progress object that notes, at every poll, the plane and time point it
// was told and the samples counted so far; it asks to stop at poll `stopAt`.
class PollRecorder : public CProgressThread {
 public:
  // At scale 1 the progress value is directly a number of samples, which the test below relies on.
  // The default of -1 matches no poll count, so the recorder then lets the read run through.
  explicit PollRecorder(int stopAt = -1) : m_stopAt(stopAt) { SetScale(1.0, TRUE); }
  BOOL WaitForStopRequest(DWORD) override {
    polls.push_back({GetCurrentPlane(), GetCurrentTimePoint(), GetProgress()});
    // The poll is noted before the comparison, so stopAt counts from 1 and the stopping poll is
    // itself in the list.
    return static_cast<int>(polls.size()) == m_stopAt;
  }
  struct Poll {
    LONG plane, time;
    double samples;
  };
  std::vector<Poll> polls;

 private:
  int m_stopAt;
};

struct ProgressCase {
  const char* name;
  int xy;
  BOOL compress;
  int x, y;  // of the reduced planes
};

// Two channels, 3 planes and 2 time points: the read is polled after every
// stored row, counts the row's samples and names the plane and time point
// being read; a stop request ends it with -1.
TEST_F(QuietStoreTest, ReadingPollsAfterEveryRowAndCountsItsSamples) {
  const ProgressCase cases[] = {{"plain planes, whole", 1, FALSE, 10, 10}, {"packed planes, every third", 3, TRUE, 4, 4}};
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.File("p.kqv");
    StorePtr saved(MakeStore({{kImageType8Bit, kImageType12Bit}, 10, 10, 3, 2}, 6));
    CNativeImageWriter writer;
    ASSERT_EQ(writer.WriteImages(path.c_str(), saved.get(), nullptr, nullptr, nullptr, c.compress), 1);
    CNativeImageReader reader;
    reader.SetSteps(c.xy, 1, 1);
    StorePtr loaded(new CImageDataStore);
    PollRecorder progress;
    ASSERT_EQ(reader.ReadImageData(path.c_str(), loaded.get(), &progress, 0, TRUE), 1);
    // Channels * times * planes * rows of the reduced plane: 120 polls for the whole planes and 48
    // for every third row. Skipped rows are not polled.
    const int rows = 2 * 2 * 3 * c.y;
    ASSERT_EQ(static_cast<int>(progress.polls.size()), rows);
    for (int i = 0; i < rows; ++i) {
      // Time is the outer loop, then plane, channel and row. With 10 rows, poll 47 gives visit 2,
      // which is plane 2 at time 0, and poll 60 gives visit 3, which is plane 0 at time 1.
      const int visit = i / (2 * c.y);  // channels, then their rows, of each (time, plane)
      EXPECT_EQ(progress.polls[i].plane, visit % 3) << "poll " << i;
      EXPECT_EQ(progress.polls[i].time, visit / 3) << "poll " << i;
      // The first poll reports 0 samples, so a row is counted only after its poll has let the read
      // go on.
      EXPECT_DOUBLE_EQ(progress.polls[i].samples, i * c.x) << "poll " << i;
    }
    EXPECT_DOUBLE_EQ(progress.GetProgress(), rows * c.x);

    PollRecorder stopping(7);
    StorePtr cancelled(new CImageDataStore);
    EXPECT_EQ(reader.ReadImageData(path.c_str(), cancelled.get(), &stopping, 0, TRUE), -1);
    EXPECT_EQ(stopping.polls.size(), 7u);
    // The row of the seventh poll is not counted, since the stop comes first. Six rows remain, 60
    // samples whole or 24 reduced.
    EXPECT_DOUBLE_EQ(stopping.GetProgress(), 6 * c.x);
  }
}

TEST_F(QuietStoreTest, EightBitReadingShiftsTwelveBitChannels) {
  TempFolder folder;
  const std::string path = folder.File("e.kqv");
  StorePtr saved(MakeStore({{2, 3}, 9, 4, 1, 1}));
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), saved.get(), nullptr, nullptr, nullptr, FALSE), 1);
  CNativeImageReader reader;
  reader.SetEightBit(TRUE);
  CImageGeometry g;
  ASSERT_TRUE(reader.ReadImageInfo(&g, nullptr, path.c_str(), 0, TRUE));
  // The information call already reports the types as they will be loaded, not as they are stored,
  // so a caller can allocate from it.
  EXPECT_EQ(g.GetChannelDataType(0), kImageType8Bit);
  EXPECT_EQ(g.GetChannelDataType(1), kImageType16Bit);  // the store has no 16-to-8 conversion
  StorePtr loaded(new CImageDataStore);
  ASSERT_EQ(reader.ReadImageData(path.c_str(), loaded.get(), nullptr, 0, TRUE), 1);
  uint8_t row[9];
  loaded->ReadLine(0, 0, 0, 2, 9, kImageType8Bit, row);
  // A 12-bit value loses its lowest four bits, so 4095 becomes 255 and 15 becomes 0.
  for (int x = 0; x < 9; ++x) EXPECT_EQ(row[x], Pattern(kImageType12Bit, 0, 0, 0, 2, x) >> 4);
}

TEST_F(QuietStoreTest, AnOlderBlockOfAZScanReadsAsPlanesOfOneLine) {
  TempFolder folder;
  const std::string path = folder.File("old.kqv");
  StorePtr saved(MakeStore({{1}, 12, 50, 1, 1}, 1));
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), saved.get(), nullptr, nullptr, nullptr, FALSE), 1);
  Bytes f = ReadBytes(path);
  const uint32_t info = GetLe<uint32_t>(IfdEntry(f, 8, 34412) + 8);
  // Confirms that the file carries scan type 1 before the block is aged, since the rearrangement
  // checked here concerns that type.
  ASSERT_EQ(GetLe<uint32_t>(f.data() + info + 88), 1u);
  // Only the magic number changes, and the directory still describes planes of 12 x 50. The reader
  // has to turn the 50 lines into 50 planes of one line by itself.
  PutLe<uint32_t>(f.data() + info, 0x0300494C);
  WriteBytes(path, f);
  StorePtr loaded = Load(path);
  const CImageGeometry g = loaded->GetGeometry();
  EXPECT_EQ(g.m_nLines, 1u);
  EXPECT_EQ(g.m_nPlanes, 50u);
  uint8_t row[12];
  for (int z = 0; z < 50; ++z) {
    ASSERT_TRUE(loaded->ReadLine(0, 0, z, 0, 12, kImageType8Bit, row));
    for (int x = 0; x < 12; ++x) ASSERT_EQ(row[x], Pattern(kImageType8Bit, 0, 0, 0, z, x));
  }
}

TEST(NativeScanType, KindsMapToStoredTypesAndBack) {
  struct Case {
    int kind;
    uint32_t type;
    int planes, times, back;
  };
  // Kind 4 does not always come back: its type 3 reads as kind 4 with one plane and several times,
  // as 6 with several of both, and as 0 with several planes at one time. The other kinds listed
  // return unchanged for the counts given.
  const Case cases[] = {{0, 0, 1, 1, 0},  {1, 1, 1, 1, 1}, {2, 2, 1, 1, 2},  {4, 3, 1, 5, 4},  {4, 3, 3, 5, 6},
                        {4, 3, 3, 1, 0},  {5, 4, 1, 1, 5}, {7, 5, 1, 1, 7},  {6, 6, 3, 3, 6},  {8, 7, 1, 1, 8},
                        {9, 8, 1, 1, 9},  {10, 9, 1, 1, 10}, {3, 10, 1, 1, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(ScanTypeOfKind(c.kind), c.type) << c.kind;
    // The added bit lies above the low 16 bits and must not affect the result.
    EXPECT_EQ(KindOfScanType(c.type | 0x10000u, c.planes, c.times), c.back) << c.kind;
  }
  // A type beyond those in the table falls back to kind 0.
  EXPECT_EQ(KindOfScanType(11, 1, 1), 0);
}
