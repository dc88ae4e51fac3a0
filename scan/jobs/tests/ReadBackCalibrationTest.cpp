// Read-back calibration and path resampling: raw values to positions, the
// four values through the registry, and lines resampled along the measured
// path against a plain double-precision interpolation.
#include "scan/jobs/ReadBackCalibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dataserver/foundation/RegistryPath.h"

namespace {

// Opens the same settings the calibration uses, so tests can plant values before construction and
// inspect what the setters wrote.
CRegistryPath Settings() {
  CRegistryPath settings;
  settings.SetBasePath(CReadBackCalibration::kSettingsPath);
  return settings;
}

// A calibration whose path is set from positions directly, through raw
// values of a unit calibration (offset 0, factor 1, scale 1).
class PathCalibration : public CReadBackCalibration {
 public:
  // Builds raw pairs in the order ConvertSamples expects, Y before X, centred on 2048. Positions
  // are rounded to whole units and come back unchanged only from -2048 to 2047, because the
  // conversion keeps twelve bits: 2048 becomes raw 4096, whose low bits are 0, and reads as -2048.
  // It also relies on the neutral offsets and factors that the fixture stores before the object is
  // constructed.
  BOOL SetPath(const std::vector<CReadBackPosition>& positions) {
    std::vector<uint16_t> raw;
    for (const CReadBackPosition& p : positions) {
      raw.push_back(uint16_t(std::lround(p.y) + 2048));
      raw.push_back(uint16_t(std::lround(p.x) + 2048));
    }
    // An empty vector may hand out a null pointer, so an empty path passes this dummy array with a
    // count of 0 instead.
    uint16_t none[2] = {};
    return ConvertSamples(raw.empty() ? none : raw.data(), int(positions.size()), 1.0, 1.0);
  }
};

class ReadBackCalibrationTest : public ::testing::Test {
 protected:
  // Stores offset 0 and factor 1 for both axes before each test, since a calibration takes its
  // values from the registry when constructed and other tests leave different ones behind.
  void SetUp() override {
    for (const char* name : {"ReadBackOffsetX", "ReadBackOffsetY"}) Settings().WriteString(nullptr, name, "0");
    for (const char* name : {"ReadBackFactorX", "ReadBackFactorY"}) Settings().WriteString(nullptr, name, "1");
  }
};

// Positions k*k along X: the scanner speeds up along the line.
std::vector<CReadBackPosition> Accelerating(int n) {
  std::vector<CReadBackPosition> path;
  // Dividing by n keeps the end of the path below n: for 64 samples the last position is 3969/64,
  // about 62. After SetPath rounds them, the first few positions coincide.
  for (int k = 0; k < n; ++k) path.push_back({float(k * k) / float(n), 0.0f});
  return path;
}

// The input sample at the arc position of output j, interpolated in double.
double Reference(const std::vector<CReadBackPosition>& path, const std::vector<double>& line, int j) {
  // Needs a line as long as the path, at least two samples, and j above 0. When the first two
  // positions coincide, j = 0 would divide zero by zero, so the caller compares the end samples
  // separately.
  const int count = int(line.size());
  double total = 0.0;
  // Holds the distance travelled along the path up to each sample, not the straight distance from
  // the start.
  std::vector<double> at(path.size(), 0.0);
  for (size_t s = 1; s < path.size(); ++s) {
    total += std::hypot(double(path[s].x) - path[s - 1].x, double(path[s].y) - path[s - 1].y);
    at[s] = total;
  }
  // Outputs split the total length into count - 1 equal steps, so the last one falls exactly on
  // the path's end.
  const double target = total * j / (count - 1);
  size_t s = 1;
  while (s + 1 < path.size() && at[s] < target) ++s;
  // The search stops at the first sample at or beyond the target, so past the first segment the
  // previous sample lies strictly before it and the divisor is above zero, even where positions
  // repeat.
  const double share = (target - at[s - 1]) / (at[s] - at[s - 1]);
  return line[s - 1] * (1.0 - share) + line[s] * share;
}

TEST_F(ReadBackCalibrationTest, RawPairsBecomePositionsFromTheirLowTwelveBits) {
  CReadBackCalibration calibration;
  calibration.SetOffsetX(10.0);
  calibration.SetOffsetY(-5.0);
  calibration.SetFactorX(2.0);
  calibration.SetFactorY(0.5);
  struct Row {
    // Y comes first here as it does in the raw stream, but the expected values are listed X first.
    uint16_t y, x;
    float expectX, expectY;  // scale X 3, scale Y 2
  } const rows[] = {
      {2048, 2048, 30.0f, -10.0f},            // centred: the offsets alone
      {0xF800, 0xF800, 30.0f, -10.0f},        // high bits ignored
      {2048 + 100, 2048 - 100, 3.0f * (10 - 200), 2.0f * (-5 + 50)},
      {0, 4095, 3.0f * (10 + 2 * 2047), 2.0f * (-5 - 1024)},
  };
  std::vector<uint16_t> raw;
  for (const Row& row : rows) {
    raw.push_back(row.y);
    raw.push_back(row.x);
  }
  // The scale for Y is passed before the one for X. Each result is scale * (offset + factor * (low
  // twelve bits - 2048)); in the third row X is 3 * (10 + 2 * -100) = -570 and Y is 2 * (-5 + 0.5
  // * 100) = 90.
  ASSERT_TRUE(calibration.ConvertSamples(raw.data(), 4, 2.0, 3.0));
  std::vector<CReadBackPosition> out(4);
  ASSERT_TRUE(calibration.CopyPositions(out.data(), 4));
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(out[k].x, rows[k].expectX) << k;
    EXPECT_FLOAT_EQ(out[k].y, rows[k].expectY) << k;
  }
  // A negative count and a null source are both refused, and neither may disturb the four
  // positions already held.
  EXPECT_FALSE(calibration.ConvertSamples(raw.data(), -1, 1, 1));
  EXPECT_FALSE(calibration.ConvertSamples(nullptr, 1, 1, 1));
  EXPECT_EQ(calibration.GetPositionCount(), 4) << "a refused conversion keeps the path";
}

TEST_F(ReadBackCalibrationTest, RegistryValuesAreReadWithinTheirRanges) {
  // Values out of range are clamped to the nearest limit (250 to 100, 0.001 to 0.01), whereas text
  // that is no number and a missing value fall back to the default.
  struct Row {
    const char* name;
    const char* text;  // null: missing
    double expected;
  } const rows[] = {
      {"ReadBackFactorX", "250", 100.0}, {"ReadBackFactorX", "abc", 1.0},  {"ReadBackFactorY", "0.001", 0.01},
      {"ReadBackFactorY", "2.5", 2.5},   {"ReadBackOffsetX", "-20000", -10000.0},
      {"ReadBackOffsetX", "12.5", 12.5}, {"ReadBackOffsetY", nullptr, 0.0},
  };
  for (const Row& row : rows) {
    // The key is opened even for rows that only write, because the last row needs the handle to
    // delete its value; the test closes it each time.
    HKEY key = Settings().OpenKey(nullptr);
    ASSERT_NE(key, nullptr);
    if (row.text)
      Settings().WriteString(nullptr, row.name, row.text);
    else
      RegDeleteValueA(key, row.name);
    RegCloseKey(key);
    // Constructed after the row's value is in place, because construction is when the registry is
    // read.
    CReadBackCalibration calibration;
    const std::string name = row.name;
    const double value = name == "ReadBackFactorX"   ? calibration.GetFactorX()
                         : name == "ReadBackFactorY" ? calibration.GetFactorY()
                         : name == "ReadBackOffsetX" ? calibration.GetOffsetX()
                                                     : calibration.GetOffsetY();
    EXPECT_DOUBLE_EQ(value, row.expected) << row.name << " = " << (row.text ? row.text : "(missing)");
  }
}

TEST_F(ReadBackCalibrationTest, AMissingKeyIsMadeAndItsValuesReadAsTheirDefaults) {
  // HKEY_CURRENT_USER's "Software\Gorm Kvist Pelm GmbH\Ketra", as the settings path names it.
  HKEY company = nullptr;
  // The parent is opened because the key is deleted by its name relative to it. RegDeleteKeyA
  // removes a key only when it has no subkeys.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH", 0, KEY_ALL_ACCESS, &company),
            ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyA(company, "Ketra"), ERROR_SUCCESS);
  RegCloseKey(company);
  const char* const path = "Software\\Gorm Kvist Pelm GmbH\\Ketra";
  HKEY key = nullptr;
  // Proves the deletion worked; otherwise the final open would succeed without the constructor
  // having made anything.
  ASSERT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS) << "the key is gone";
  CReadBackCalibration calibration;
  EXPECT_EQ(calibration.GetOffsetX(), 0.0);
  EXPECT_EQ(calibration.GetOffsetY(), 0.0);
  EXPECT_EQ(calibration.GetFactorX(), 1.0);
  EXPECT_EQ(calibration.GetFactorY(), 1.0);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS) << "the construction made it";
  RegCloseKey(key);
}

TEST_F(ReadBackCalibrationTest, SettersStoreTheValueAndWriteItRounded) {
  {
    CReadBackCalibration calibration;
    // The object keeps full precision while the registry gets two decimals for a factor and one
    // for an offset: 0.005 is written as 0.01 and 12.345 as 12.3. A later object therefore starts
    // from slightly different values, as the end of this test shows.
    calibration.SetFactorX(0.005);
    calibration.SetOffsetY(12.345);
    EXPECT_DOUBLE_EQ(calibration.GetFactorX(), 0.005) << "stored as given";
    EXPECT_DOUBLE_EQ(calibration.GetOffsetY(), 12.345);
  }
  CSafeString text;
  ASSERT_TRUE(Settings().ReadString(text, nullptr, "ReadBackFactorX", ""));
  EXPECT_STREQ(text, "0.01");
  ASSERT_TRUE(Settings().ReadString(text, nullptr, "ReadBackOffsetY", ""));
  EXPECT_STREQ(text, "12.3");
  CReadBackCalibration again;
  EXPECT_DOUBLE_EQ(again.GetFactorX(), 0.01);
  EXPECT_DOUBLE_EQ(again.GetOffsetY(), 12.3);
}

TEST_F(ReadBackCalibrationTest, CopyPositionsZeroesWhatThePathDoesNotFill) {
  PathCalibration calibration;
  ASSERT_TRUE(calibration.SetPath({{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
  // The nonzero fill makes an untouched byte visible; a buffer of zeros would pass even if the
  // tail were never cleared.
  std::vector<unsigned char> buffer(10 * sizeof(CReadBackPosition), 0xAB);
  ASSERT_TRUE(calibration.CopyPositions(reinterpret_cast<CReadBackPosition*>(buffer.data()), 10));
  const CReadBackPosition* out = reinterpret_cast<const CReadBackPosition*>(buffer.data());
  EXPECT_EQ(out[3].x, 7.0f);
  EXPECT_EQ(out[3].y, 8.0f);
  // Four positions of two floats take 32 bytes, so the six unfilled positions start there.
  for (size_t b = 32; b < buffer.size(); ++b) EXPECT_EQ(buffer[b], 0) << "byte " << b;
  EXPECT_FALSE(calibration.CopyPositions(nullptr, 1));
  EXPECT_FALSE(calibration.CopyPositions(reinterpret_cast<CReadBackPosition*>(buffer.data()), -1));
}

TEST_F(ReadBackCalibrationTest, PathsWithoutLengthAndEvenPathsGiveTheIdentity) {
  std::vector<CReadBackPosition> even;
  for (int k = 0; k < 16; ++k) even.push_back({float(3 * k), float(4 * k)});
  // An empty path, a single point and sixteen equal points have no length to divide, so the table
  // must fall back to copying each sample. The last path has length but equal steps, which gives
  // the same result.
  const std::vector<std::vector<CReadBackPosition>> paths = {
      {}, {{5, 5}}, std::vector<CReadBackPosition>(16, {7, -3}), even};
  for (size_t p = 0; p < paths.size(); ++p) {
    PathCalibration calibration;
    ASSERT_TRUE(calibration.SetPath(paths[p]));
    ASSERT_TRUE(calibration.BuildTable(16));
    for (int k = 0; k < 16; ++k) {
      const CResampleEntry& e = calibration.Table()[k];
      // An output that falls exactly on a sample may be stored as full weight on either neighbour,
      // so the check follows the entry's weights rather than fixing which index is used.
      const int source = e.firstWeight == CReadBackResampler::kOne ? e.first : e.second;
      EXPECT_EQ(source, k) << "path " << p << " output " << k;
      EXPECT_EQ(e.firstWeight + e.secondWeight, CReadBackResampler::kOne);
    }
  }
  PathCalibration calibration;
  ASSERT_TRUE(calibration.SetPath(even));
  ASSERT_TRUE(calibration.BuildTable(16));
  // Each of the 15 segments is a 3-4-5 triangle, so the length is 75.
  EXPECT_DOUBLE_EQ(calibration.GetPathLength(), 15 * 5.0);
  EXPECT_FALSE(calibration.BuildTable(0));
}

TEST_F(ReadBackCalibrationTest, ALineIsResampledAtEqualDistancesAlongThePath) {
  const int count = 64;
  PathCalibration calibration;
  const std::vector<CReadBackPosition> path = Accelerating(count);
  // Whole-unit positions, as the raw values carry them.
  std::vector<CReadBackPosition> rounded;
  // SetPath rounds as well, so the reference has to see the same rounded path or it would
  // interpolate along a different one.
  for (const CReadBackPosition& p : path) rounded.push_back({std::round(p.x), std::round(p.y)});
  ASSERT_TRUE(calibration.SetPath(rounded));
  std::vector<uint16_t> in(count), out(count, 0);
  std::vector<double> line(count);
  // The largest value is 40 * 63 = 2520, within the twelve bits passed to Resample.
  for (int k = 0; k < count; ++k) line[k] = in[k] = uint16_t(40 * k);
  ASSERT_TRUE(calibration.Resample(out.data(), in.data(), FALSE, count, 12));
  EXPECT_EQ(out[0], in[0]);
  EXPECT_EQ(out[count - 1], in[count - 1]);
  // One unit of tolerance covers the integer output against the double reference; the ends are
  // excluded because they must match exactly above.
  for (int j = 1; j + 1 < count; ++j) EXPECT_NEAR(out[j], Reference(rounded, line, j), 1.0) << "output " << j;
}

TEST_F(ReadBackCalibrationTest, IndicesStayInsideTheLineWhenThePathIsLongerThanIt) {
  for (int n : {1000, 513, 4000}) {
    PathCalibration calibration;
    std::vector<CReadBackPosition> path;
    // Steps are uneven and some have no length: samples 6 and 7 are both (7, 2). The table must
    // cope with repeated points as well as with more path samples than outputs.
    for (int k = 0; k < n; ++k) path.push_back({float(k % 7 == 0 ? k : k + 1), float(k / 3)});
    ASSERT_TRUE(calibration.SetPath(path));
    ASSERT_TRUE(calibration.BuildTable(512));
    for (int k = 0; k < 512; ++k) {
      const CResampleEntry& e = calibration.Table()[k];
      ASSERT_GE(e.first, 0) << n << " " << k;
      ASSERT_LT(e.first, 512) << n << " " << k;
      ASSERT_GE(e.second, 0) << n << " " << k;
      ASSERT_LT(e.second, 512) << n << " " << k;
      ASSERT_EQ(e.firstWeight + e.secondWeight, CReadBackResampler::kOne);
    }
    // Whatever the path's sample count, the last output takes the last line sample at full weight.
    EXPECT_EQ(calibration.Table()[511].second, 511);
    EXPECT_EQ(calibration.Table()[511].secondWeight, CReadBackResampler::kOne);
  }
}

TEST_F(ReadBackCalibrationTest, ANewPathRebuildsTheTableAtTheSameCount) {
  const int count = 32;
  std::vector<CReadBackPosition> even;
  for (int k = 0; k < count; ++k) even.push_back({float(10 * k), 0});
  std::vector<uint8_t> in(count), first(count), second(count), fresh(count);
  for (int k = 0; k < count; ++k) in[k] = uint8_t(7 * k);
  PathCalibration calibration;
  ASSERT_TRUE(calibration.SetPath(even));
  // No BuildTable call comes first here; Resample has to prepare its own table for this count.
  ASSERT_TRUE(calibration.Resample(first.data(), in.data(), FALSE, count, 8));
  EXPECT_EQ(first, in) << "even path: unchanged";
  // The count stays at 32, so a table kept by count alone would be stale after this call.
  ASSERT_TRUE(calibration.SetPath(Accelerating(count)));
  ASSERT_TRUE(calibration.Resample(second.data(), in.data(), FALSE, count, 8));
  PathCalibration other;
  ASSERT_TRUE(other.SetPath(Accelerating(count)));
  ASSERT_TRUE(other.Resample(fresh.data(), in.data(), FALSE, count, 8));
  // Shows that the two paths really give different lines; without it, the comparison with the
  // fresh object could pass while proving nothing.
  EXPECT_NE(second, first) << "the measured path changed";
  EXPECT_EQ(second, fresh);
}

TEST_F(ReadBackCalibrationTest, SampleWidthsAndChannelPairs) {
  PathCalibration calibration;
  ASSERT_TRUE(calibration.SetPath(Accelerating(8)));
  ASSERT_TRUE(calibration.BuildTable(8));
  // 16-bit samples are halved before the product: 65535 and 65535 half-and-half give 65534.
  PathCalibration halves;
  // The segments are 2, 4 and 2 long, so three outputs sit at 0, 4 and 8. The middle one is
  // halfway between the samples at 2 and 6, hence weight 32768 out of 65536.
  ASSERT_TRUE(halves.SetPath({{0, 0}, {2, 0}, {6, 0}, {8, 0}}));
  ASSERT_TRUE(halves.BuildTable(3));
  ASSERT_EQ(halves.Table()[1].firstWeight, 32768);
  std::vector<uint16_t> full(8, 65535), out16(3, 0);
  // By hand, 65535 halves to 32767, the weighted sum keeps 32767, and doubling gives 65534.
  ASSERT_TRUE(halves.Resample(out16.data(), full.data(), FALSE, 3, 16));
  // Halving drops the lowest bit of every 16-bit sample, mixed or not.
  EXPECT_EQ(out16, (std::vector<uint16_t>{65534, 65534, 65534}));
  std::vector<uint16_t> out10(8, 77);
  EXPECT_FALSE(calibration.Resample(out10.data(), full.data(), FALSE, 8, 10));
  EXPECT_EQ(out10, std::vector<uint16_t>(8, 77)) << "nothing written";
  // Pairs: each member follows the same entry.
  std::vector<uint8_t> pairs(16), outPairs(16), single(8), outSingle(8);
  for (int k = 0; k < 8; ++k) {
    // The two members run in opposite directions, one rising to 210 and the other falling to 45,
    // so mixing them up would change the result.
    pairs[2 * k] = single[k] = uint8_t(30 * k);
    pairs[2 * k + 1] = uint8_t(255 - 30 * k);
  }
  ASSERT_TRUE(calibration.Resample(outPairs.data(), pairs.data(), TRUE, 8, 8));
  ASSERT_TRUE(calibration.Resample(outSingle.data(), single.data(), FALSE, 8, 8));
  for (int k = 0; k < 8; ++k) EXPECT_EQ(outPairs[2 * k], outSingle[k]) << k;
  EXPECT_EQ(outPairs[15], 255 - 210);
}

}  // namespace
