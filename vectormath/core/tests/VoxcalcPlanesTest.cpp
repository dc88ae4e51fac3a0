// Planes and region masks of a recording through the vector mathematics
// object, against the recording document and overlay doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "automation/testing/FakeRecordingDocument.h"
#include "automation/testing/FakeVectorOverlay.h"
#include "vectormath/core/tests/VoxcalcTestSupport.h"

namespace {

// An object that is no recording.
class CPlainUnknownForTest final : public IUnknown {
 public:
  // Only IID_IUnknown is answered. Other ids get a null pointer and E_NOINTERFACE, so a method
  // asking this object for a recording interface is turned away without gaining a reference.
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    *object = riid == IID_IUnknown ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  // Release only counts and never deletes, because the test keeps the object on its stack. The
  // count starts at 1 for that owner and must be back at 1 when the calls are done.
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  ULONG refs = 1;
};

// Channels: 0 8-bit, 1 12-bit, 2 16-bit, 3 32-bit.
class VoxcalcPlanes : public ::testing::Test {
 protected:
  VoxcalcPlanes() : doc(512, 4, 3, 2, {1, 2, 3, 4}) {
    doc.Fill(0, [](LONG t, LONG z, LONG line, LONG x) { return (t * 7 + z * 5 + line * 3 + x) % 256; });
    doc.Fill(1, [](LONG t, LONG z, LONG line, LONG x) { return (t * 700 + z * 50 + line * 30 + x) % 4096; });
  }
  // Runs while voxcalc is still alive, so the object may not hold on to a document or overlay
  // between calls. It also covers the tests that provoke errors, where early returns must release
  // as well.
  void TearDown() override {
    EXPECT_EQ(doc.ExtraReferences(), 0u);  // every interface obtained was released
    EXPECT_EQ(overlay.ExtraReferences(), 0u);
  }
  FakeRecordingDocument doc;
  FakeVectorOverlay overlay;
  // Declared last and so destroyed first: the object is released while both doubles still exist.
  VoxcalcObject voxcalc;
};

TEST_F(VoxcalcPlanes, PlaneSizesComeFromTheDimensions) {
  FakeRecordingDocument large(512, 256, 30, 1, {1});
  LONG size = 0;
  // XY multiplies width by lines, 512 * 256 = 131072. XZ below multiplies width by planes, 512 *
  // 30 = 15360.
  ASSERT_EQ(voxcalc->ImagePlaneSizeXY(&large, &size), S_OK);
  EXPECT_EQ(size, 131072);
  ASSERT_EQ(voxcalc->ImagePlaneSizeXZ(&large, &size), S_OK);
  EXPECT_EQ(size, 15360);
  EXPECT_EQ(large.ExtraReferences(), 0u);
  // Makes a dimension query of the double fail. The error must surface as E_UNEXPECTED, and the
  // references taken before it must still be given back.
  large.failDimension = 1;
  EXPECT_EQ(voxcalc->ImagePlaneSizeXY(&large, &size), E_UNEXPECTED);
  EXPECT_EQ(large.ExtraReferences(), 0u);
}

TEST_F(VoxcalcPlanes, ReadingAPlaneConvertsEightAndTwelveBitSamplesAndStopsAtTheDestinationSize) {
  for (LONG channel : {0, 1}) {
    for (bool byReference : {false, true}) {
      // Results and the number of reads must be the same for both ways in which the double
      // delivers its samples.
      doc.deliverByReference = byReference;
      doc.reads = 0;
      // No sample is negative, so -1 marks elements that were never written.
      std::vector<float> plane(800, -1.0f);
      ASSERT_EQ(voxcalc->ReadImagePlaneXY(&doc, channel, 1, 2, 700, plane.data()), S_OK);
      EXPECT_EQ(doc.reads, 2);  // lines 0 and 1
      for (LONG i = 0; i < 700; ++i)
        ASSERT_EQ(plane[i], static_cast<float>(doc.Sample(channel, 1, 2, i / 512, i % 512))) << channel << " " << i;
      EXPECT_EQ(plane[700], -1.0f);
    }
  }
  // XZ: line 0 of each plane.
  std::vector<float> xz(512 * 3);
  ASSERT_EQ(voxcalc->ReadImagePlaneXZ(&doc, 0, 1, static_cast<LONG>(xz.size()), xz.data()), S_OK);
  // Each plane contributes one row of 512, so plane z starts at z * 512. For z = 2 the expected
  // sample is 7 + 10 + 0 + 9 = 26.
  for (LONG z = 0; z < 3; ++z) EXPECT_EQ(xz[z * 512 + 9], static_cast<float>(doc.Sample(0, 1, z, 0, 9)));
}

TEST_F(VoxcalcPlanes, ChannelsOfOtherDataTypesAreReadWithoutStoringAndCannotBeWritten) {
  std::vector<float> plane(512 * 4, -1.0f);
  // The 32-bit channel is read line by line and nothing is converted; the
  // 16-bit channel's line of words is too short for its code of 3 bytes.
  doc.reads = 0;
  EXPECT_EQ(voxcalc->ReadImagePlaneXY(&doc, 3, 0, 0, 2048, plane.data()), S_OK);
  EXPECT_EQ(doc.reads, 4);
  EXPECT_EQ(voxcalc->ReadImagePlaneXZ(&doc, 3, 1, 512 * 3, plane.data()), S_OK);
  // Unlike the 32-bit channel, which reports success without storing, this one fails the call.
  EXPECT_EQ(voxcalc->ReadImagePlaneXY(&doc, 2, 0, 0, 2048, plane.data()), E_UNEXPECTED);
  for (LONG channel : {2, 3}) {
    // Writing to either channel is refused with E_OUTOFMEMORY before anything is stored, as the
    // empty store list below confirms.
    EXPECT_EQ(voxcalc->WriteImagePlaneXY(&doc, channel, 0, 0, 2048, plane.data()), E_OUTOFMEMORY) << channel;
    EXPECT_EQ(voxcalc->WriteImagePlaneXZ(&doc, channel, 0, 512 * 3, plane.data()), E_OUTOFMEMORY) << channel;
  }
  // Checked after all reads above, so neither the successful nor the failed ones may have touched
  // the destination.
  for (float value : plane) ASSERT_EQ(value, -1.0f);
  EXPECT_TRUE(doc.stored.empty());
  LONG code = 0;
  // The result is the data type code given to the fixture for channel 3, which is 4.
  ASSERT_EQ(voxcalc->BytesPerPixel(&doc, 3, &code), S_OK);
  EXPECT_EQ(code, 4);
}

TEST_F(VoxcalcPlanes, WritingSaturatesTruncatesAndKeepsTheRestOfAPartialLastLine) {
  std::vector<float> values(600, 7.0f);
  values[0] = -3.7f;
  values[1] = 12.9f;
  values[2] = 300.0f;
  values[3] = std::nanf("");
  // Taken before the write. The fill gives 5 + 3 + 100 = 108 here, which differs from the 7 being
  // written, so an overwritten remainder would be noticed.
  const LONG before = doc.Sample(0, 0, 1, 1, 100);
  ASSERT_EQ(voxcalc->WriteImagePlaneXY(&doc, 0, 0, 1, 600, values.data()), S_OK);
  EXPECT_EQ(doc.Sample(0, 0, 1, 0, 0), 0);
  EXPECT_EQ(doc.Sample(0, 0, 1, 0, 1), 12);
  EXPECT_EQ(doc.Sample(0, 0, 1, 0, 2), 255);
  EXPECT_EQ(doc.Sample(0, 0, 1, 0, 3), 0);
  EXPECT_EQ(doc.Sample(0, 0, 1, 0, 511), 7);
  EXPECT_EQ(doc.Sample(0, 0, 1, 1, 87), 7);        // 88 samples of line 1
  EXPECT_EQ(doc.Sample(0, 0, 1, 1, 100), before);  // the rest keeps its value
  EXPECT_EQ(doc.stored.size(), 2u);                // lines 2 and 3 untouched

  // The upper limit follows the channel: with 12 bits, 5000 is held at 4095. Fractions are
  // dropped, not rounded, so 4095.5 gives 4095 and 1.99 gives 1.
  std::vector<float> twelve = {5000.0f, 4095.5f, 1.99f};
  ASSERT_EQ(voxcalc->WriteImagePlaneXZ(&doc, 1, 1, 3, twelve.data()), S_OK);
  EXPECT_EQ(doc.Sample(1, 1, 0, 0, 0), 4095);
  EXPECT_EQ(doc.Sample(1, 1, 0, 0, 1), 4095);
  EXPECT_EQ(doc.Sample(1, 1, 0, 0, 2), 1);
}

TEST_F(VoxcalcPlanes, IndicesAtTheirCountAndNullArgumentsAreInvalid) {
  // Each case below has one bad argument and otherwise valid ones, so the result can be traced to
  // that argument. Valid indices end one below the count: channel 3, time 1, plane 2.
  std::vector<float> plane(2048);
  CPlainUnknownForTest plain;
  struct Case {
    const char* name;
    std::function<HRESULT()> call;
  } cases[] = {
      {"channel = count", [&] { return voxcalc->ReadImagePlaneXY(&doc, 4, 0, 0, 10, plane.data()); }},
      {"time = count", [&] { return voxcalc->ReadImagePlaneXY(&doc, 0, 2, 0, 10, plane.data()); }},
      {"plane = count", [&] { return voxcalc->WriteImagePlaneXY(&doc, 0, 0, 3, 10, plane.data()); }},
      {"negative channel", [&] { return voxcalc->ReadImagePlaneXZ(&doc, -1, 0, 10, plane.data()); }},
      {"null image", [&] { return voxcalc->ReadImagePlaneXY(nullptr, 0, 0, 0, 10, plane.data()); }},
      {"null destination", [&] { return voxcalc->ReadImagePlaneXY(&doc, 0, 0, 0, 10, nullptr); }},
      {"not a recording", [&] { return voxcalc->ReadImagePlaneXY(&plain, 0, 0, 0, 10, plane.data()); }},
      {"null size", [&] { return voxcalc->ImagePlaneSizeXY(&doc, nullptr); }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), E_INVALIDARG) << c.name;
  // The rejected object must come back with only its owner's reference.
  EXPECT_EQ(plain.refs, 1u);
}

TEST_F(VoxcalcPlanes, FailedReadsAndStoresAreUnexpectedAndKeepWhatWasDone) {
  std::vector<float> plane(2048, -1.0f);
  doc.failReadPlane = 0;
  doc.failReadLine = 2;
  EXPECT_EQ(voxcalc->ReadImagePlaneXY(&doc, 0, 0, 0, 2048, plane.data()), E_UNEXPECTED);
  EXPECT_EQ(plane[1023], static_cast<float>(doc.Sample(0, 0, 0, 1, 511)));  // lines 0 and 1 came
  EXPECT_EQ(plane[1024], -1.0f);
  doc.failReadPlane = -1;
  doc.failWritePlane = 0;
  doc.failWriteLine = 1;
  EXPECT_EQ(voxcalc->WriteImagePlaneXY(&doc, 0, 0, 0, 2048, plane.data()), E_UNEXPECTED);
  EXPECT_EQ(doc.stored.size(), 1u);
  doc.failDimension = 4;
  EXPECT_EQ(voxcalc->WriteImagePlaneXY(&doc, 0, 0, 0, 2048, plane.data()), E_UNEXPECTED);
  doc.failDimension = -1;
  // Nothing asked: line 0 is still read, and its failure reported.
  doc.failReadPlane = 1;
  doc.failReadLine = 0;
  EXPECT_EQ(voxcalc->ReadImagePlaneXY(&doc, 0, 0, 1, 0, plane.data()), E_UNEXPECTED);
}

TEST_F(VoxcalcPlanes, MasksArePlacedInTheirRectangleAndZeroElsewhere) {
  overlay.elements.push_back({10, 1, 13, 3, {1, 0, 1, 0, 1, 1}});
  overlay.elements.push_back({500, 0, 502, 1, {}});
  // The 9 would spoil the sum if a byte outside the rectangle were left unwritten instead of
  // zeroed.
  std::vector<BYTE> mask(512 * 4, 9);
  ASSERT_EQ(voxcalc->ReadRoiMaskXY(&doc, &overlay, 0, 2048, mask.data()), S_OK);
  EXPECT_EQ(overlay.lastIndex, 0);
  EXPECT_EQ(overlay.lastBoundary.right, 512);
  EXPECT_EQ(overlay.lastBoundary.bottom, 4);
  EXPECT_EQ(overlay.lastIncludeOutline, VARIANT_TRUE);
  EXPECT_EQ(mask[512 + 10], 1);
  EXPECT_EQ(mask[512 + 11], 0);
  EXPECT_EQ(mask[512 + 12], 1);
  EXPECT_EQ(mask[1024 + 11], 1);
  int set = 0;
  for (BYTE b : mask) set += b;
  EXPECT_EQ(set, 4);

  // Index -1 is handed to the overlay unchanged, and pixels of the second element now appear.
  ASSERT_EQ(voxcalc->ReadRoiMaskXY(&doc, &overlay, -1, 2048, mask.data()), S_OK);
  EXPECT_EQ(overlay.lastIndex, -1);
  EXPECT_EQ(mask[500], 1);
  EXPECT_EQ(mask[501], 1);

  ASSERT_EQ(voxcalc->ReadRoiMaskXZ(&doc, &overlay, 1, 2048, mask.data()), S_OK);
  EXPECT_EQ(overlay.lastBoundary.bottom, 3);  // the plane count

  // An overlay without elements is no error. The mask is cleared, including what the previous call
  // left in it.
  FakeVectorOverlay empty;
  ASSERT_EQ(voxcalc->ReadRoiMaskXY(&doc, &empty, -1, 2048, mask.data()), S_OK);
  EXPECT_EQ(mask, std::vector<BYTE>(2048, 0));
  overlay.fail = true;
  EXPECT_EQ(voxcalc->ReadRoiMaskXY(&doc, &overlay, -1, 2048, mask.data()), E_INVALIDARG);
  // TearDown checks only the fixture's overlay, so this local one is checked here.
  EXPECT_EQ(empty.ExtraReferences(), 0u);
}

TEST_F(VoxcalcPlanes, AFaultyMaskRectangleCannotWriteOutsideThePlaneOrTheDestination) {
  // Reaches past the right edge, above the top and below the bottom.
  overlay.elements.push_back({508, -2, 516, 7, {}});
  std::vector<BYTE> guarded(512 * 4 + 64, 0xEE);
  ASSERT_EQ(voxcalc->ReadRoiMaskXY(&doc, &overlay, 0, 512 * 4, guarded.data()), S_OK);
  for (LONG row = 0; row < 4; ++row) {
    EXPECT_EQ(guarded[row * 512 + 507], 0) << row;
    EXPECT_EQ(guarded[row * 512 + 508], 1) << row;
    EXPECT_EQ(guarded[row * 512 + 511], 1) << row;
  }
  for (size_t i = 512 * 4; i < guarded.size(); ++i) ASSERT_EQ(guarded[i], 0xEE) << i;
  // A smaller destination is not written beyond its size.
  std::vector<BYTE> small(600, 0xEE);
  ASSERT_EQ(voxcalc->ReadRoiMaskXY(&doc, &overlay, 0, 520, small.data()), S_OK);
  EXPECT_EQ(small[511], 1);
  EXPECT_EQ(small[519], 0);  // row 1, column 7 lies outside the mask
  for (size_t i = 520; i < small.size(); ++i) ASSERT_EQ(small[i], 0xEE) << i;
}

}  // namespace
