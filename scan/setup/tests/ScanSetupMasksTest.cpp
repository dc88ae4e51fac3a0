// Scan and bleach region masks of the scan set-up as entries of the
// electronics unit's mask tables.
#include <cstdio>
#include <cstring>

#include "interfaces/dataserver/RegionMask.h"
#include "scan/setup/tests/ApplyFixture.h"

namespace {

// Bits of a width x height mask with the given pixels of every row set.
struct MaskBits {
  // Both are in pixels, while bits holds whole bytes: row after row, each
  // RegionMaskRowBytes(width) long and zero at the start.
  int width, height;
  std::vector<uint8_t> bits;
  MaskBits(int w, int h) : width(w), height(h), bits(RegionMaskBytes(w, h), 0) {}
  MaskBits& Set(int x, int y) {
    // Pixel x is bit x % 8 of byte x / 8 in its row, lowest bit first, so x = 10 sets 0x04 in byte
    // 1. There is no range check; x and y must lie inside the mask.
    bits[size_t(y) * RegionMaskRowBytes(width) + size_t(x / 8)] |= uint8_t(1u << (x % 8));
    return *this;
  }
  // Adds pixels to those already set, so calls can be chained to draw several runs. The far edges
  // are exclusive: Rect(10, 4, 20, 4) sets columns 10 to 29 of rows 4 to 7.
  MaskBits& Rect(int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) Set(x, y);
    return *this;
  }
};

// Builds the trace line expected for one mask table entry. The counts alternate between pixels
// left out and pixels taken, starting with a gap, and Repeat is the number of scan lines the entry
// covers. {10, 20, 482, 0} skips 10 pixels, takes 20 and skips the remaining 482 of 512.
std::string Entry(const char* op, long number, long repeat, std::vector<long> counts) {
  // Pads with zeros to the twelve counts of an entry, so tests list only the leading ones. A
  // longer list would be cut here.
  counts.resize(12, 0);
  std::string text = std::string(op) + " -> Number " + std::to_string(number) + " Repeat " + std::to_string(repeat) + ",";
  for (long c : counts) text += " " + std::to_string(c);
  return text;
}

class ScanSetupMasksTest : public ApplyFixture {
 protected:
  void SetUp() override {
    ApplyFixture::SetUp();
    // With 16 lines a 512 x 16 mask spans all rows of the frame, and the Repeat values of a full
    // mask add up to 16.
    setup.EditSet().SetScanDimensionY(16);
    ASSERT_TRUE(setup.ApplyAll());
    // Reading the trace uses it up. This drops what the first apply sent, so each test sees only
    // the operations it causes itself.
    Trace();
  }
  // Keeps the trace lines that start with op. The call uses up the whole trace, not just the lines
  // it returns; to look at two operations of one apply, take Trace() once and filter the copy.
  std::vector<std::string> MaskLines(const char* op) {
    std::vector<std::string> lines;
    for (const std::string& line : Trace())
      if (line.rfind(op, 0) == 0) lines.push_back(line);
    return lines;
  }
  // Appends one region to the edited set and leaves earlier ones in place, so a test that wants a
  // single region must reset the count first. The mask may be smaller than the frame; left and top
  // place it. first and last are the stack planes it applies to, both inclusive, and the default
  // covers every plane used here.
  void Region(const MaskBits& mask, int left = 0, int top = 0, int first = 0, int last = 100) {
    CScanParameterSet& set = setup.EditSet();
    const int n = set.GetScanRoiCount();
    ASSERT_TRUE(set.SetScanRoiCount(n + 1));
    ASSERT_TRUE(set.SetScanRoiMask(n, mask.bits.data(), mask.bits.size(), left, top, mask.width, mask.height, first,
                                   last));
  }
};

TEST_F(ScanSetupMasksTest, ARegionBecomesLineGroupsOfGapsAndRunsEndedByAnEmptyEntry) {
  Region(MaskBits(512, 16).Rect(10, 4, 20, 4));
  ASSERT_TRUE(setup.ApplyScanRegions());
  // Equal neighbouring lines share one entry: 4 empty lines, 4 with the run, 8 empty ones,
  // together the 16 lines of the frame. The closing entry has Repeat 0 and no counts.
  EXPECT_EQ(MaskLines("DspSetRoiMask"),
            (std::vector<std::string>{Entry("DspSetRoiMask", 0, 4, {512, 0}), Entry("DspSetRoiMask", 1, 4, {10, 20, 482, 0}),
                                      Entry("DspSetRoiMask", 2, 8, {512, 0}), Entry("DspSetRoiMask", 3, 0, {})}));
  EXPECT_EQ(setup.RunningSet().GetScanRoiCount(), 1) << "the current set holds the regions";
  EXPECT_TRUE(setup.ApplyAll());
  EXPECT_TRUE(MaskLines("DspSetRoiMask").empty()) << "equal regions are not sent again";
}

TEST_F(ScanSetupMasksTest, OffsetsOversamplingAndInterpolationShapeTheEntries) {
  Region(MaskBits(512, 16).Rect(10, 4, 20, 4));
  struct Case {
    // Each case changes one part of the geometry. Oversampling 2 doubles the pixel counts (10, 20,
    // 482 become 20, 40, 964) but not the lines. Offsets 5 and 2 move the region towards the
    // origin: the gap shrinks from 10 to 5, the empty lines above from 4 to 2, and those below
    // grow from 8 to 10.
    long offsetX, offsetY, interpolation, oversampling;
    std::vector<std::string> lines;
  } cases[] = {
      {0, 0, 1, 2,
       {Entry("DspSetRoiMask", 0, 4, {1024, 0}), Entry("DspSetRoiMask", 1, 4, {20, 40, 964, 0}),
        Entry("DspSetRoiMask", 2, 8, {1024, 0}), Entry("DspSetRoiMask", 3, 0, {})}},
      {5, 2, 1, 1,
       {Entry("DspSetRoiMask", 0, 2, {512, 0}), Entry("DspSetRoiMask", 1, 4, {5, 20, 487, 0}),
        Entry("DspSetRoiMask", 2, 10, {512, 0}), Entry("DspSetRoiMask", 3, 0, {})}},
      // Image rows 4 to 7 of 16 sit at scanned positions 1.75 to 3.25.
      {0, 0, 2, 1,
       {Entry("DspSetRoiMask", 0, 1, {512, 0}), Entry("DspSetRoiMask", 1, 4, {10, 20, 482, 0}),
        Entry("DspSetRoiMask", 2, 3, {512, 0}), Entry("DspSetRoiMask", 3, 0, {})}},
  };
  for (const Case& c : cases) {
    // Calls the mask step directly with the case's geometry. It sends entries every time, although
    // the regions in the set stay the same from case to case.
    ASSERT_EQ(setup.ApplyScanRegionMask(c.offsetX, c.offsetY, 512, 16, c.interpolation, c.oversampling, -1), 1);
    EXPECT_EQ(MaskLines("DspSetRoiMask"), c.lines) << c.offsetX << " " << c.interpolation << " " << c.oversampling;
  }
}

TEST_F(ScanSetupMasksTest, WithYInterpolationTheFieldAndTheMaskTakeTheLinesTheImageRowsAreBlendedFrom) {
  // Image row y of L rows with factor n sits at scanned position
  // (y - (L - 1) / 2) / n + (m - 1) / 2 of m = L / n scanned lines and is
  // blended from the two scanned lines around it (clamped to the frame).
  struct Case {
    long lines, n;
    int top, height;             // the region's image rows
    long scanned, first, end;    // scanned lines in all, and the region's
  } cases[] = {
      {16, 2, 5, 4, 8, 2, 5},    // rows 5..8 at 2.25..3.75
      {16, 2, 4, 4, 8, 1, 5},    // rows 4..7 at 1.75..3.25
      {16, 4, 0, 4, 4, 0, 2},    // rows 0..3 at -0.375..0.375
      {16, 2, 0, 16, 8, 0, 8},   // the whole frame
      {7, 2, 6, 1, 3, 2, 3},     // row 6 at 2.5 of three scanned lines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " rows, factor " << c.n << ", rows " << c.top << "+" << c.height);
    CScanParameterSet& set = setup.EditSet();
    set.SetScanDimensionY(c.lines);
    set.SetScanInterpolationY(c.n);
    // Region() appends, so the previous case's region has to go first or both would shape the
    // mask.
    ASSERT_TRUE(set.SetScanRoiCount(0));
    Region(MaskBits(20, c.height).Rect(0, 0, 20, c.height), 10, c.top);
    set.SetScanUseScanRois(1);
    ASSERT_TRUE(setup.ApplyAll());
    const std::vector<std::string> trace = Trace();
    long fieldLines = -1, first = -1, end = -1;
    std::vector<bool> masked;  // per scanned line: inside the mask
    for (const std::string& line : trace) {
      long pixels = 0, number = 0, repeat = 0, gap = 0, run = 0;
      // The whole field, or its angles and regions when only those change.
      for (const char* field : {"DspSetScanField", "DSPSetScanAngle"}) {
        if (line.rfind(field, 0) != 0) continue;
        const char* rest = line.c_str() + std::strlen(field);
        // The two formats fit different trace lines. A sscanf that fails on the literal text
        // stores nothing, so a value read from an earlier line survives the lines that do not
        // carry it.
        std::sscanf(rest, " -> Pixels X %ld, Y %ld", &pixels, &fieldLines);
        std::sscanf(rest, " -> Scan Roi Y Start %ld, End %ld", &first, &end);
      }
      // Only the first gap and run are needed: with a single region a line is masked exactly when
      // its first run is not empty. The closing entry has Repeat 0 and therefore adds no line.
      if (std::sscanf(line.c_str(), "DspSetRoiMask -> Number %ld Repeat %ld, %ld %ld", &number, &repeat, &gap, &run) == 4)
        masked.insert(masked.end(), size_t(repeat), run > 0);
    }
    EXPECT_EQ(fieldLines, c.scanned) << "the field's lines";
    EXPECT_EQ(first, c.first) << "the field's first region line";
    EXPECT_EQ(end, c.end) << "the field's region end";
    std::vector<bool> wanted(size_t(c.scanned), false);
    for (long y = c.first; y < c.end; ++y) wanted[size_t(y)] = true;
    // Comparing the vectors also checks their length, so the mask must cover the scanned lines,
    // not the image rows.
    EXPECT_EQ(masked, wanted) << "the mask takes the lines the field scans, over the scanned frame";
  }
}

TEST_F(ScanSetupMasksTest, ALineOfMoreThanSixSegmentsTakesSeveralEntriesOfOneLineEach) {
  MaskBits mask(512, 16);
  // Eight single pixels at columns 0, 2 to 14, the same in rows 0 and 1.
  for (int run = 0; run < 8; ++run) mask.Rect(2 * run, 0, 1, 2);
  Region(mask);
  ASSERT_EQ(setup.ApplyScanRegionMask(0, 0, 512, 16, 1, 1, -1), 1);
  // Twelve counts hold six pairs of gap and run. The first entry takes six runs, beginning with an
  // empty gap, and covers 11 pixels; the second takes the other two runs and the closing gap: 4 +
  // 497 = 501, which completes 512. As a line now spans two entries, the equal second line cannot
  // be folded into a Repeat of 2 and is written out again.
  const std::vector<long> first = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, second = {1, 1, 1, 1, 497, 0};
  EXPECT_EQ(MaskLines("DspSetRoiMask"),
            (std::vector<std::string>{Entry("DspSetRoiMask", 0, 1, first), Entry("DspSetRoiMask", 1, 1, second),
                                      Entry("DspSetRoiMask", 2, 1, first), Entry("DspSetRoiMask", 3, 1, second),
                                      Entry("DspSetRoiMask", 4, 14, {512, 0}), Entry("DspSetRoiMask", 5, 0, {})}));
}

TEST_F(ScanSetupMasksTest, ABleachMaskThatWouldNeedMergingIsRefusedAndNothingIsSent) {
  // 101 single-pixel runs in a row: more segments than the unit takes.
  MaskBits comb(512, 2);
  for (int run = 0; run < 101; ++run) comb.Set(2 * run, 0).Set(2 * run, 1);
  ASSERT_TRUE(setup.EditSet().SetBleachRoiMask(0, comb.bits.data(), comb.bits.size(), 0, 0, 512, 2));
  EXPECT_EQ(setup.ApplyBleachRegionMask(0, 0, 512, 16, 1, 1), 0);
  EXPECT_TRUE(MaskLines("DspSetBleachRoiMask").empty()) << "the laser never bleaches outside the region";
  // The refused mask must not be recorded as applied, otherwise a later comparison would take it
  // for present on the unit.
  EXPECT_FALSE(setup.RunningSet().GetBleachRoiMask(0)->Equals(*setup.EditSet().GetBleachRoiMask(0)));
  // The whole apply fails too and forgets the hardware.
  EXPECT_FALSE(setup.ApplyAll());
  EXPECT_TRUE(MaskLines("DspSetBleachRoiMask").empty());
  // No tracks means that the running set was emptied rather than left at its last applied state.
  EXPECT_EQ(setup.RunningSet().GetTrackCount(), 0);
  // The same comb as a scan region is merged within the limits and sent.
  Region(comb);
  EXPECT_EQ(setup.ApplyScanRegionMask(0, 0, 512, 16, 1, 1, -1), 1);
  EXPECT_FALSE(MaskLines("DspSetRoiMask").empty());
}

TEST_F(ScanSetupMasksTest, ABleachRegionReachesTheUnitThroughTheApplyStep) {
  MaskBits box(512, 16);
  box.Rect(100, 0, 50, 16);
  ASSERT_TRUE(setup.EditSet().SetBleachRoiMask(0, box.bits.data(), box.bits.size(), 0, 0, 512, 16));
  ASSERT_TRUE(setup.ApplyBleach());
  const std::vector<std::string> trace = Trace();
  // Derived from the saved trace, because the entry is searched in the same trace below.
  std::vector<std::string> ops = Operations(trace);
  EXPECT_EQ(Count(ops, "DspSetScanField"), 1) << "the bleach region lines go with the field: " << Joined(ops);
  // All 16 rows are alike, so one entry with Repeat 16 is enough: 100 + 50 + 362 = 512.
  EXPECT_NE(std::find(trace.begin(), trace.end(), Entry("DspSetBleachRoiMask", 0, 16, {100, 50, 362, 0})),
            trace.end());
  EXPECT_TRUE(setup.RunningSet().GetBleachRoiMask(0)->Equals(*setup.EditSet().GetBleachRoiMask(0)));
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ScanSetupMasksTest, PointModeSendsFiveHundredSampleMasksOnlyWhenItIsEntered) {
  // Changes the scan mode while staying with frames, so a mode change alone is shown not to resend
  // the masks.
  setup.EditSet().SetScanScanMode(eScanModeStackFocus);
  ASSERT_TRUE(setup.ApplyScanParameters());
  EXPECT_TRUE(MaskLines("DspSetRoiMask").empty()) << "frame to frame with the same regions";
  setup.EditSet().SetScanScanMode(eScanModePoint);
  ASSERT_TRUE(setup.ApplyScanParameters());
  const std::vector<std::string> trace = Trace();
  // Both operations are looked up in one saved trace; a MaskLines call for the first would leave
  // nothing for the second.
  for (const char* op : {"DspSetRoiMask", "DspSetBleachRoiMask"}) {
    std::vector<std::string> lines;
    for (const std::string& line : trace)
      if (line.rfind(std::string(op) + " ", 0) == 0) lines.push_back(line);
    // An empty gap and a run of 500 on one line, then the closing entry.
    EXPECT_EQ(lines, (std::vector<std::string>{Entry(op, 0, 1, {0, 500}), Entry(op, 1, 0, {})})) << op;
  }
  setup.EditSet().SetScanDimensionX(256);
  ASSERT_TRUE(setup.ApplyScanParameters());
  EXPECT_TRUE(MaskLines("DspSetRoiMask").empty()) << "staying in point mode";
}

TEST_F(ScanSetupMasksTest, AStackPlaneWithOtherRegionsGetsItsOwnScanMask) {
  setup.EditSet().SetScanScanMode(eScanModeStackFocus);
  setup.EditSet().SetScanDimensionZ(4);
  // The plane ranges split the four planes in two: 0 and 1 use the first region, 2 and 3 the
  // second. Only the step from plane 1 to 2 changes the mask.
  Region(MaskBits(512, 16).Rect(0, 0, 8, 16), 0, 0, 0, 1);
  Region(MaskBits(512, 16).Rect(100, 0, 8, 16), 0, 0, 2, 3);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_EQ(MaskLines("DspSetRoiMask"),
            (std::vector<std::string>{Entry("DspSetRoiMask", 0, 16, {0, 8, 504, 0}), Entry("DspSetRoiMask", 1, 0, {})}))
      << "plane 0 scans the first region";
  ASSERT_EQ(setup.SetStackPlane(1), 1);
  EXPECT_TRUE(MaskLines("DspSetRoiMask").empty()) << "plane 1 has the same regions";
  ASSERT_EQ(setup.SetStackPlane(2), 1);
  EXPECT_EQ(MaskLines("DspSetRoiMask"),
            (std::vector<std::string>{Entry("DspSetRoiMask", 0, 16, {100, 8, 404, 0}), Entry("DspSetRoiMask", 1, 0, {})}));
  EXPECT_EQ(setup.CurrentStackPlane(), 2);
}

TEST_F(ScanSetupMasksTest, RegionsOutsideFramesAreKeptWithoutMasksAndSentNoMoreThanOnce) {
  MaskBits box(512, 16);
  box.Rect(100, 0, 50, 16);
  ASSERT_TRUE(setup.EditSet().SetBleachRoiMask(0, box.bits.data(), box.bits.size(), 0, 0, 512, 16));
  Region(box);
  setup.EditSet().SetScanScanMode(eScanModeLine);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_TRUE(MaskLines("DspSetRoiMask").empty()) << "a line scan sends no region mask";
  // Although no mask went out, the running set must take over the regions; the second apply below
  // compares against them.
  EXPECT_TRUE(setup.RunningSet().GetBleachRoiMask(0)->Equals(*setup.EditSet().GetBleachRoiMask(0)));
  EXPECT_EQ(setup.RunningSet().GetScanRoiCount(), 1);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_TRUE(Sent().empty()) << "regions kept in the current set are not applied again";
  // A set without bleaches has no bleach mask to send.
  ASSERT_TRUE(setup.EditSet().SetBleachCount(0, false));
  // Back to frames, where region masks are sent, so the missing bleach mask comes from the empty
  // bleach list and not from the mode.
  setup.EditSet().SetScanScanMode(eScanModeFrame);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_TRUE(MaskLines("DspSetBleachRoiMask").empty());
}

}  // namespace

TEST_F(ScanSetupMasksTest, SwitchingTheRegionsOnOrOffSendsTheMaskAgain) {
  // The entries for rows 4 to 7, columns 10 to 29, used to tell the region's mask from that of the
  // whole frame.
  const std::vector<std::string> region = {Entry("DspSetRoiMask", 0, 4, {512, 0}),
                                           Entry("DspSetRoiMask", 1, 4, {10, 20, 482, 0}),
                                           Entry("DspSetRoiMask", 2, 8, {512, 0}), Entry("DspSetRoiMask", 3, 0, {})};
  setup.EditSet().SetScanUseScanRois(0);
  Region(MaskBits(512, 16).Rect(10, 4, 20, 4));
  ASSERT_TRUE(setup.ApplyAll());
  const std::vector<std::string> whole = MaskLines("DspSetRoiMask");
  EXPECT_NE(whole, region) << "regions off: the whole frame";
  setup.EditSet().SetScanUseScanRois(1);
  // Only the switch differs from the last apply, not the regions, so comparing the regions alone
  // would miss that a new mask is due.
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_EQ(MaskLines("DspSetRoiMask"), region) << "switched on after the mask was applied";
  EXPECT_EQ(setup.RunningSet().GetScanUseScanRois(), 1);
  setup.EditSet().SetScanUseScanRois(0);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_EQ(MaskLines("DspSetRoiMask"), whole) << "switched off after a region was sent";
  EXPECT_EQ(setup.RunningSet().GetScanUseScanRois(), 0);
}
