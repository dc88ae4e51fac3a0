// The topography and registration macros of a recording document, reached
// by DISPID on real documents holding synthetic stacks and height maps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "dataserver/document/OleMruList.h"
#include "dataserver/document/OleRecordingDocument.h"
#include "dataserver/document/tests/DispatchCalls.h"
#include "dataserver/document/OleMruList.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/topography/testing/SyntheticZStack.h"

namespace {

// The numbers by which macros call these members; they must agree with the dispatch map of the
// document's automation object. DISPID as the underlying type lets them go to Call without a cast.
enum : DISPID {
  kTopoSphereFit = 73,
  kTopoSphereShift = 74,
  kCorrelateXZ = 76,
  kCorrelateXY = 77,
  kFindMaximumZ = 78,
  kSetNoiseLevel = 84,
  kWriteFloat = 85,
  kReadFloat = 86,
  kTopoCalculateShift = 87,
  kTopoShift = 88,
  kSetFactorI = 89,
};

// Two documents in one session: the macros run on the first, and the second serves as the other
// operand where one is needed. Files go to a fresh temporary folder that is removed afterwards.
class TopographyMacrosTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    for (int i = 0; i < 2; ++i) {
      documents_[i] = new CRecordingDocument;
      documents_[i]->SetSession(&session_);
      objects_[i] = documents_[i]->GetAutomationObject();
    }
    // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/topo_macros_XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override {
    for (int i = 0; i < 2; ++i) {
      if (objects_[i]) objects_[i]->Release();
      delete documents_[i];
    }
    // Removes the folder with its contents, including the directory that one test creates in it.
    std::string command = "rm -rf '" + folder_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    RecordingDocumentTest::TearDown();
  }
  // The document's main image becomes a copy of `source` (which is released).
  static void Load(CRecordingDocument& document, CImageDataStore* source) {
    CImageDataStore* store = nullptr;
    ASSERT_EQ(document.GetMainStore(&store), 1);
    const CImageGeometry g = source->GetGeometry();
    const int type = g.GetChannelDataType(0);
    // Just the first channel is carried over, in its own sample type, so 8-bit and 12-bit sources
    // keep their level range.
    const int types[] = {type};
    ASSERT_TRUE(store->Allocate(1, static_cast<int>(g.m_nTimePoints), static_cast<int>(g.m_nPlanes),
                                static_cast<int>(g.m_nLines), static_cast<int>(g.m_nSamples), types, 0, nullptr));
    // Four bytes a sample are more than the 8-bit and 12-bit lines need.
    std::vector<BYTE> line(g.m_nSamples * 4);
    for (DWORD t = 0; t < g.m_nTimePoints; ++t)
      for (DWORD z = 0; z < g.m_nPlanes; ++z)
        for (DWORD y = 0; y < g.m_nLines; ++y) {
          source->ReadLine(0, t, z, y, g.m_nSamples, type, line.data());
          store->WriteLine(0, t, z, y, g.m_nSamples, type, line.data());
        }
    double x, y, z;
    // The measuring macros depend on more than pixels: the sphere fit answers in metres through
    // the voxel size, and the sphere shift takes its plane distance from the channel's intensity
    // factor.
    source->GetVoxelSize(x, y, z);
    store->SetVoxelSize(x, y, z);
    store->SetIntensityFactor(0, source->GetIntensityFactor(0));
    // Takes over the caller's reference, which is why a newly made stack can be passed straight
    // in.
    source->Release();
  }
  CImageDataStore* Main(int i) { return documents_[i]->PeekMainStore(); }
  std::string File(const char* name) const { return folder_ + "/" + name; }
  static std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators skip no whitespace, so every byte arrives; a file that cannot be
    // opened gives an empty vector.
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  }

  SessionDouble session_;
  CRecordingDocument* documents_[2] = {};
  IDispatch* objects_[2] = {};
  std::string folder_;
};

// A smooth pattern of blobs.
double Pattern(double x, double y) {
  // Centre x, centre y and width of each blob. Uneven places and widths leave one clear best
  // alignment for the correlation.
  const double blobs[][3] = {{20, 30, 5}, {45, 18, 4}, {60, 55, 6}, {30, 62, 3.5}, {70, 25, 5}, {50, 40, 4}};
  double v = 100;
  for (const auto& b : blobs) v += 3000 * std::exp(-((x - b[0]) * (x - b[0]) + (y - b[1]) * (y - b[1])) / (2 * b[2] * b[2]));
  // Overlapping blobs can add up to more than the 12-bit maximum.
  return std::min(v, 4095.0);
}

TEST_F(TopographyMacrosTest, CorrelateXYFindsASubPixelShift) {
  // Pixel x of the first image shows the pattern at x + 2.3, so the same detail lies 2.3 pixels
  // further right in the second image.
  const double sx = 2.3, sy = -1.6;
  Load(*documents_[0], MakeHeightMap(96, 96, [&](int x, int y) { return Pattern(x + sx, y + sy); }));
  Load(*documents_[1], MakeHeightMap(96, 96, [](int x, int y) { return Pattern(x, y); }));
  double X = -1, Y = -1;
  // The regions are given as start and size in x, then in y, then the plane. The 40-pixel region
  // can slide by 0 to 20 inside the 60-pixel one.
  VARIANT result = Call(objects_[0], kCorrelateXY,
                        {Disp(objects_[1]), I4(24), I4(40), I4(24), I4(40), I4(0), I4(14), I4(60), I4(14), I4(60),
                         I4(0), RefR8(&X), RefR8(&Y)});
  EXPECT_EQ(Text(result), "BOOL -1");
  // The answer is the place of region 1 inside region 2: pixel 24 shows pattern position 26.3,
  // which is 12.3 from the start at 14. In y it is 24 - 1.6 - 14 = 8.4. A whole-pixel answer would
  // miss the tolerance.
  EXPECT_NEAR(X, 24 - 14 + sx, 0.2);
  EXPECT_NEAR(Y, 24 - 14 + sy, 0.2);
  // identical regions of equal size: a 1 x 1 array
  EXPECT_EQ(Text(Call(objects_[0], kCorrelateXY,
                      {Disp(objects_[0]), I4(0), I4(30), I4(0), I4(30), I4(0), I4(0), I4(30), I4(0), I4(30), I4(0),
                       RefR8(&X), RefR8(&Y)})),
            "BOOL -1");
  // There is one possible placement, so the earlier 12.3 and 8.4 must be overwritten by exact
  // zeros.
  EXPECT_EQ(X, 0);
  EXPECT_EQ(Y, 0);
  // region 1 larger than region 2
  EXPECT_EQ(Text(Call(objects_[0], kCorrelateXY,
                      {Disp(objects_[1]), I4(0), I4(40), I4(0), I4(40), I4(0), I4(0), I4(30), I4(0), I4(30), I4(0),
                       RefR8(&X), RefR8(&Y)})),
            "BOOL 0");
}

TEST_F(TopographyMacrosTest, ASecondOperandThatIsNoDocumentOrHasNoDataIsReported) {
  Load(*documents_[0], MakeHeightMap(32, 32, [](int x, int y) { return Pattern(x, y); }));
  double X = -1, Y = -1;
  // Valid regions throughout; just the second operand changes between the calls.
  auto correlate = [&](IDispatch* with) {
    return Text(Call(objects_[0], kCorrelateXY, {Disp(with), I4(0), I4(20), I4(0), I4(20), I4(0), I4(0), I4(20),
                                                 I4(0), I4(20), I4(0), RefR8(&X), RefR8(&Y)}));
  };
  auto* foreign = new COleMruList;
  EXPECT_EQ(correlate(foreign->GetIDispatch(FALSE)), "BOOL 0");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid source operand!"});
  foreign->ExternalRelease();
  // The second document's object outlives its document.
  delete documents_[1];
  // TearDown still releases the object but must not delete the document again.
  documents_[1] = nullptr;
  EXPECT_EQ(correlate(objects_[1]), "BOOL 0");
  // The object is recognised as a recording document this time, so the message differs from the
  // one for a foreign object.
  EXPECT_EQ(Shown(), std::vector<std::string>{"No access to image data!"});
}

TEST_F(TopographyMacrosTest, ANoiseLevelOfOneZeroesAnEightBitImage) {
  SyntheticStackOptions o;
  o.type = kImageType8Bit, o.planes = 2, o.samples = 40, o.lines = 40;
  Load(*documents_[0], MakeSyntheticZStack(o, TiltedPlane(0, 0.02, 0.01)));
  Call(objects_[0], kSetNoiseLevel, {R8(1.0)});
  double X = -1, Y = -1;
  EXPECT_EQ(Text(Call(objects_[0], kCorrelateXY,
                      {Disp(objects_[0]), I4(5), I4(10), I4(5), I4(10), I4(0), I4(0), I4(30), I4(0), I4(30), I4(0),
                       RefR8(&X), RefR8(&Y)})),
            "BOOL -1");
  EXPECT_EQ(X, 0);
  EXPECT_EQ(Y, 0);
}

TEST_F(TopographyMacrosTest, CorrelateXZFindsTheShiftAlongXAndThePlanes) {
  // line 0 of each plane: a blob at (x, plane) = (30 + 3, 8 + 2) in this image and (30, 8) in the other
  auto stack = [](double cx, double cz) {
    SyntheticStackOptions o;
    o.samples = 64, o.lines = 2, o.planes = 20;
    CImageDataStore* store = MakeSyntheticZStack(o, FlatSurface(-100));
    for (int z = 0; z < 20; ++z) {
      std::vector<WORD> line(64);
      for (int x = 0; x < 64; ++x)
        line[x] = static_cast<WORD>(3000 * std::exp(-((x - cx) * (x - cx) + (z - cz) * (z - cz)) / 8.0));
      store->WriteLine(0, 0, z, 0, 64, kImageType12Bit, line.data());
    }
    return store;
  };
  Load(*documents_[0], stack(33, 10));
  Load(*documents_[1], stack(30, 8));
  double X = -1, Z = -1;
  EXPECT_EQ(Text(Call(objects_[0], kCorrelateXZ,
                      {Disp(objects_[1]), I4(25), I4(16), I4(6), I4(8), I4(15), I4(30), I4(2), I4(16), RefR8(&X),
                       RefR8(&Z)})),
            "BOOL -1");
  // The blob is 33 - 25 = 8 samples into region 1 and 30 - 15 = 15 into region 2, so region 1 fits
  // at 7. For the planes it is 10 - 6 = 4 against 8 - 2 = 6, which gives 2.
  EXPECT_NEAR(X, 25 - 15 - 3, 0.25);
  EXPECT_NEAR(Z, 6 - 2 - 2, 0.25);
}

TEST_F(TopographyMacrosTest, FindMaximumZGivesThePlaneOfBestFocus) {
  SyntheticStackOptions o;
  o.samples = 16, o.lines = 16, o.planes = 21;
  Load(*documents_[0], MakeSyntheticZStack(o, FlatSurface(13)));  // height 13: plane 20 - 13
  LONG z = -1;
  // The rectangle is x, width, y, height. It begins above the image and ends below it, and is cut
  // to the 16 lines instead of being refused.
  EXPECT_EQ(Text(Call(objects_[0], kFindMaximumZ, {I4(2), I4(10), I4(-3), I4(30), Ref(&z)})), "BOOL -1");
  EXPECT_EQ(z, 7);
  // A rectangle starting at column 20 has no pixel in common with the 16-column image; z then gets
  // the middle plane, 21 / 2 = 10.
  EXPECT_EQ(Text(Call(objects_[0], kFindMaximumZ, {I4(20), I4(5), I4(0), I4(5), Ref(&z)})), "BOOL 0");
  EXPECT_EQ(z, 10);  // planes / 2
}

TEST_F(TopographyMacrosTest, ASyntheticBallIsFittedAndShiftedFlat) {
  SyntheticStackOptions o;
  o.samples = 64, o.lines = 64, o.planes = 41, o.photonsAtFullScale = 2000;
  const double radius = 40;  // pixels of 1 um; planes of 1 um
  // The apex is at pixel (33, 30) and height 34. The fit counts from the image centre (32, 32),
  // hence 1 um in x and -2 um in y below.
  Load(*documents_[0], MakeSyntheticZStack(o, SphereCap(33, 30, 34, radius, 1.0)));
  double X = 0, Y = 0, Z = 0, k = 0;
  EXPECT_EQ(Text(Call(objects_[0], kTopoSphereFit, {RefR8(&X), RefR8(&Y), RefR8(&Z), RefR8(&k)})), "BOOL -1");
  // The curvature is one over the radius in metres, about -25000 here; the fit may miss the radius
  // by 4 percent, or 1.6 um.
  EXPECT_NEAR(-1 / k, radius * 1e-6, 0.04 * radius * 1e-6);  // a ball: negative curvature
  EXPECT_NEAR(X, 1e-6, 0.3e-6);
  EXPECT_NEAR(Y, -2e-6, 0.3e-6);

  // the planes' distance for the shift is the channel scale / 4095
  Call(objects_[0], kSetFactorI, {I4(0), R8(4095 * 1e-6)});
  EXPECT_EQ(Text(Call(objects_[0], kTopoSphereShift, {R8(X), R8(Y), R8(0.0), R8(k)})), "BOOL -1");
  // every pixel of the cap now peaks on the apex plane (height 34: plane 6)
  LONG centre = -1, edge = -1;
  Call(objects_[0], kFindMaximumZ, {I4(31), I4(4), I4(28), I4(4), Ref(&centre)});
  // This window lies 17 to 20 pixels right of the apex, where a ball of radius 40 has dropped by
  // about 4 to 5 planes. The tolerance of one plane therefore fails unless the shift has flattened
  // the cap.
  Call(objects_[0], kFindMaximumZ, {I4(50), I4(4), I4(28), I4(4), Ref(&edge)});
  EXPECT_NEAR(centre, 6, 1);
  EXPECT_NEAR(edge, centre, 1);
}

TEST_F(TopographyMacrosTest, NumbersThatAreNotFiniteAndEmptyImagesAreRefused) {
  double X = 0, Y = 0;
  LONG z = 0;
  // an empty document
  EXPECT_EQ(Text(Call(objects_[0], kWriteFloat, {Str(File("empty.raw").c_str())})), "BOOL 0");
  // With no image loaded, the members answer FALSE instead of reaching for pixels.
  EXPECT_EQ(Text(Call(objects_[0], kFindMaximumZ, {I4(0), I4(4), I4(0), I4(4), Ref(&z)})), "BOOL 0");
  EXPECT_EQ(Text(Call(objects_[0], kTopoSphereShift, {R8(0), R8(0), R8(0), R8(1e5)})), "BOOL 0");

  SyntheticStackOptions o;
  o.samples = 16, o.lines = 16, o.planes = 9;
  Load(*documents_[0], MakeSyntheticZStack(o, FlatSurface(4)));
  // With a valid plane distance set, the refusals below come down to the arguments.
  Call(objects_[0], kSetFactorI, {I4(0), R8(4095 * 1e-6)});
  // A copy of each plane, to prove that no refused call has moved a pixel.
  std::vector<std::vector<int>> before;
  for (int p = 0; p < 9; ++p) before.push_back(ReadPlane(Main(0), p));
  const double nan = std::nan("");
  EXPECT_EQ(Text(Call(objects_[0], kTopoSphereShift, {R8(0), R8(nan), R8(0), R8(1e5)})), "BOOL 0");
  EXPECT_EQ(Text(Call(objects_[0], kTopoSphereShift, {R8(0), R8(0), R8(0), R8(HUGE_VAL)})), "BOOL 0");
  EXPECT_EQ(Text(Call(objects_[0], kTopoShift, {I4(0), I4(16), I4(0), I4(16), I4(4), I4(0), R8(nan)})), "BOOL 0");
  // Setting the level gives no result to check, so the bad number shows at the next correlation,
  // which must answer FALSE.
  Call(objects_[0], kSetNoiseLevel, {R8(nan)});
  EXPECT_EQ(Text(Call(objects_[0], kCorrelateXY,
                      {Disp(objects_[0]), I4(0), I4(8), I4(0), I4(8), I4(0), I4(0), I4(16), I4(0), I4(16), I4(0),
                       RefR8(&X), RefR8(&Y)})),
            "BOOL 0");
  for (int p = 0; p < 9; ++p) EXPECT_EQ(ReadPlane(Main(0), p), before[p]) << p;
}

TEST_F(TopographyMacrosTest, AFlatStackHasNoSphere) {
  SyntheticStackOptions o;
  o.samples = 32, o.lines = 32, o.planes = 9;
  Load(*documents_[0], MakeSyntheticZStack(o, FlatSurface(4)));
  // Starting from 1 shows that a failed fit still writes its outputs: the caller gets zeros, not
  // leftovers.
  double X = 1, Y = 1, Z = 1, k = 1;
  EXPECT_EQ(Text(Call(objects_[0], kTopoSphereFit, {RefR8(&X), RefR8(&Y), RefR8(&Z), RefR8(&k)})), "BOOL 0");
  EXPECT_EQ(X, 0);
  EXPECT_EQ(k, 0);
}

TEST_F(TopographyMacrosTest, HeightOffsetsAreMeasuredAndShiftedAway) {
  Load(*documents_[0], MakeHeightMap(20, 10, TiltedPlane(1000, 10, 3)));
  Load(*documents_[1], MakeHeightMap(20, 10, TiltedPlane(963, 10, 3)));
  double shift = 0;
  // The arguments are x, y, plane and time of region 1, the same for region 2, then the common
  // width and height.
  EXPECT_EQ(Text(Call(objects_[0], kTopoCalculateShift,
                      {Disp(objects_[1]), I4(0), I4(0), I4(0), I4(0), I4(0), I4(0), I4(0), I4(0), I4(20), I4(10),
                       RefR8(&shift)})),
            "BOOL -1");
  // Both planes have the same tilt, so the difference is 1000 - 963 = 37 at each pixel.
  EXPECT_DOUBLE_EQ(shift, 37);
  // negative starts move both regions together
  EXPECT_EQ(Text(Call(objects_[0], kTopoCalculateShift,
                      {Disp(objects_[1]), I4(-2), I4(0), I4(0), I4(0), I4(-2), I4(0), I4(0), I4(0), I4(30), I4(30),
                       RefR8(&shift)})),
            "BOOL -1");
  // The starts of -2 and the size of 30 are cut to the image. If one region moved without the
  // other, pixels two columns apart would be compared, and the tilt of 10 per column would put the
  // result off by 20.
  EXPECT_DOUBLE_EQ(shift, 37);
  // The fraction is dropped towards zero, so -37.9 shifts by -37 and the two maps then agree
  // exactly. Rounding to -38 would leave a difference of -1.
  EXPECT_EQ(Text(Call(objects_[0], kTopoShift, {I4(0), I4(20), I4(0), I4(10), I4(0), I4(0), R8(-37.9)})), "BOOL -1");
  Call(objects_[0], kTopoCalculateShift,
       {Disp(objects_[1]), I4(0), I4(0), I4(0), I4(0), I4(0), I4(0), I4(0), I4(0), I4(20), I4(10), RefR8(&shift)});
  EXPECT_DOUBLE_EQ(shift, 0);
  // nothing to compare (a plane or time point out of range, a negative size): TRUE and shift 0
  struct Case {
    int z1, t1, z2, t2, w, h;
  } cases[] = {{1, 0, 0, 0, 20, 10}, {0, 0, -1, 0, 20, 10}, {0, 1, 0, 0, 20, 10}, {0, 0, 0, 2, 20, 10},
               {0, 0, 0, 0, -1, 10}, {0, 0, 0, 0, 20, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z1 << " " << c.t1 << " " << c.z2 << " " << c.t2 << " " << c.w << " " << c.h);
    // A value other than 0, so that the zero expected below must have been written by the call.
    shift = 5;
    EXPECT_EQ(Text(Call(objects_[0], kTopoCalculateShift,
                        {Disp(objects_[1]), I4(0), I4(0), I4(c.z1), I4(c.t1), I4(0), I4(0), I4(c.z2), I4(c.t2),
                         I4(c.w), I4(c.h), RefR8(&shift)})),
              "BOOL -1");
    EXPECT_EQ(shift, 0);
  }
}

TEST_F(TopographyMacrosTest, TopoShiftKeepsLevelsInsideTheirRange) {
  // A level pushed past the top becomes 0 and is not held at the maximum: 4090 + 10 = 4100 gives
  // 0, while 4085 + 10 = 4095 is kept. For 8-bit data the same step lies between 250 + 5 and 251 +
  // 5. A level of 0 stays 0 whatever the shift.
  struct Case {
    int type;
    double level, shift;
    int expected;
  } cases[] = {{kImageType12Bit, 4090, 10, 0}, {kImageType12Bit, 4085, 10, 4095}, {kImageType12Bit, 0, 10, 0},
               {kImageType12Bit, 5, -5, 0},    {kImageType8Bit, 250, 5, 255},     {kImageType8Bit, 251, 5, 0}};
  for (const Case& c : cases) {
    SyntheticStackOptions o;
    // With no peak the image is its background alone, given as a fraction of full scale: 4090 /
    // 4095 comes out as level 4090.
    o.type = c.type, o.samples = 4, o.lines = 2, o.planes = 1, o.peakFraction = 0, o.background = c.level / (c.type == kImageType8Bit ? 255 : 4095);
    Load(*documents_[0], MakeSyntheticZStack(o, FlatSurface(0)));
    EXPECT_EQ(Text(Call(objects_[0], kTopoShift, {I4(0), I4(4), I4(0), I4(2), I4(0), I4(0), R8(c.shift)})), "BOOL -1");
    EXPECT_EQ(ReadPlane(Main(0))[3], c.expected) << c.level << " + " << c.shift;
  }
}

TEST_F(TopographyMacrosTest, RawFloatFilesRoundTripByteExact) {
  for (int type : {kImageType12Bit, kImageType8Bit}) {
    SyntheticStackOptions o;
    // Few photons make the levels uneven, so a swapped line or plane would show.
    o.type = type, o.samples = 7, o.lines = 5, o.planes = 3, o.photonsAtFullScale = 50;
    Load(*documents_[0], MakeSyntheticZStack(o, TiltedPlane(0.5, 0.2, 0.3)));
    const std::vector<int> before = ReadPlane(Main(0), 1);
    const std::string path = File(type == kImageType8Bit ? "eight.raw" : "twelve.raw");
    EXPECT_EQ(Text(Call(objects_[0], kWriteFloat, {Str(path.c_str())})), "BOOL -1");
    // the file: planes x lines records of samples floats, value / full scale
    std::vector<char> expected;
    const double full = type == kImageType8Bit ? 255 : 4095;
    for (int z = 0; z < 3; ++z)
      for (int v : ReadPlane(Main(0), z)) {
        // Multiplies by the reciprocal in double and narrows to float last. A plain division could
        // differ in the last bit, which the byte comparison would notice.
        const float f = static_cast<float>(v * (1.0 / full));
        const char* b = reinterpret_cast<const char*>(&f);
        expected.insert(expected.end(), b, b + 4);
      }
    EXPECT_EQ(Bytes(path), expected);
    // Changes plane 1 after writing, so that reading the file has something to restore; the
    // ASSERT_NE confirms the change.
    Call(objects_[0], kTopoShift, {I4(0), I4(7), I4(0), I4(5), I4(1), I4(0), R8(3)});
    ASSERT_NE(ReadPlane(Main(0), 1), before);
    EXPECT_EQ(Text(Call(objects_[0], kReadFloat, {Str(path.c_str())})), "BOOL -1");
    EXPECT_EQ(ReadPlane(Main(0), 1), before);
  }
}

// The file as od, a reader of its own, sees it: little-endian 32-bit floats.
TEST_F(TopographyMacrosTest, AnotherReaderSeesTheNormalisedLevels) {
  // Levels run from 1 to 1301 without repeating, so a wrong order of samples or lines would show.
  Load(*documents_[0], MakeHeightMap(5, 2, [](int x, int y) { return 100.0 * x + 900 * y + 1; }));
  const std::string path = File("od.raw");
  ASSERT_EQ(Text(Call(objects_[0], kWriteFloat, {Str(path.c_str())})), "BOOL -1");
  std::string out;
  // The -v option matters: without it od folds repeated lines into an asterisk, which would end
  // the number parsing below. No offsets are printed, since they would be read as values.
  FILE* pipe = popen(("od --endian=little -A n -v -t f4 '" + path + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  // pclose returns the exit status, so a missing od or an unknown option fails here and not as a
  // puzzling mismatch.
  ASSERT_EQ(pclose(pipe), 0);
  std::istringstream values(out);
  std::vector<double> read;
  for (double v; values >> v;) read.push_back(v);
  const std::vector<int> levels = ReadPlane(Main(0));
  ASSERT_EQ(read.size(), levels.size());
  // od prints a limited number of digits, hence a tolerance and no exact comparison.
  for (size_t i = 0; i < read.size(); ++i) EXPECT_NEAR(read[i], levels[i] / 4095.0, 1e-6) << i;
}

TEST_F(TopographyMacrosTest, BadFloatFilesAreRefusedAndChangeNothing) {
  Load(*documents_[0], MakeHeightMap(4, 3, TiltedPlane(100, 1, 1)));
  const std::vector<int> before = ReadPlane(Main(0));
  const std::string wrong = File("wrong.raw");
  {
    std::ofstream out(wrong, std::ios::binary);
    // The image has 4 x 3 = 12 samples, so a file of 13 floats does not fit and must be refused as
    // a whole.
    const float values[13] = {0.5f};
    out.write(reinterpret_cast<const char*>(values), sizeof values);
  }
  EXPECT_EQ(Text(Call(objects_[0], kReadFloat, {Str(wrong.c_str())})), "BOOL 0");
  EXPECT_EQ(Text(Call(objects_[0], kReadFloat, {Str(File("missing.raw").c_str())})), "BOOL 0");
  // A folder can be neither read nor written as a float file, and a device such as /dev/null is no
  // valid target either.
  EXPECT_EQ(Text(Call(objects_[0], kReadFloat, {Str(folder_.c_str())})), "BOOL 0");
  EXPECT_EQ(Text(Call(objects_[0], kWriteFloat, {Str(folder_.c_str())})), "BOOL 0");
  EXPECT_EQ(Text(Call(objects_[0], kWriteFloat, {Str("/dev/null")})), "BOOL 0");
  EXPECT_EQ(ReadPlane(Main(0)), before);

  // 16-bit data have no raw float form
  CRecordingDocument sixteen;
  sixteen.SetSession(&session_);
  Fill(sixteen, 1, 1, 1, 2, 2);
  IDispatch* object = sixteen.GetAutomationObject();
  EXPECT_EQ(Text(Call(object, kWriteFloat, {Str(File("sixteen.raw").c_str())})), "BOOL 0");
  object->Release();
  struct stat info {};
  // The refused write must not leave a file behind, not even an empty one.
  EXPECT_NE(stat(File("sixteen.raw").c_str(), &info), 0);

  // values beyond 0..1 are limited
  const std::string clipped = File("clipped.raw");
  {
    std::ofstream out(clipped, std::ios::binary);
    std::vector<float> values(12, 0.25f);
    // Out of range on both sides: 1.5 is held at full scale, 4095, and -0.1 at 0.
    values[0] = 1.5f, values[1] = -0.1f;
    out.write(reinterpret_cast<const char*>(values.data()), values.size() * 4);
  }
  EXPECT_EQ(Text(Call(objects_[0], kReadFloat, {Str(clipped.c_str())})), "BOOL -1");
  const std::vector<int> read = ReadPlane(Main(0));
  EXPECT_EQ(read[0], 4095);
  EXPECT_EQ(read[1], 0);
  // 0.25 * 4095 = 1023.75; the fraction is cut off, not rounded.
  EXPECT_EQ(read[2], 1023);

  // a failed write keeps the old file
  const std::string kept = File("kept.raw");
  EXPECT_EQ(Text(Call(objects_[0], kWriteFloat, {Str(kept.c_str())})), "BOOL -1");
  const std::vector<char> old = Bytes(kept);
  // The new file is first built under the name with ".part" added. A directory of that name blocks
  // this step.
  ASSERT_EQ(mkdir((kept + ".part").c_str(), 0700), 0);  // the replacement cannot be made
  // Alters the image so that its file would now differ; otherwise an overwritten file could pass
  // for the kept one.
  Call(objects_[0], kTopoShift, {I4(0), I4(4), I4(0), I4(3), I4(0), I4(0), R8(9)});
  EXPECT_EQ(Text(Call(objects_[0], kWriteFloat, {Str(kept.c_str())})), "BOOL 0");
  EXPECT_EQ(Bytes(kept), old);
}

}  // namespace
