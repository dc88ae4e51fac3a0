// The point-scan sources against a reference on recordings with known
// stamps: sample times, the time lookup (sequential with its hint and in
// random order), the samples before and from a time, range statistics and
// means with a step, odd line counts and a filling recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/PointScanDataSource.h"
#include "dataserver/views/analysis/PointScanTimeSource.h"

namespace point_scan_sources_test {

constexpr int kS = 8;  // samples per line: slopes d / 8 stay exact

int Raw(int type, long long k) {
  return type == kImageType8Bit ? static_cast<int>((k * 37 + 11) % 251) : static_cast<int>((k * 977 + 5) % 4093);
}

// A point scan of n lines (time points); stamps 1000 + T(i), where the two
// lines of pair p last d(p) each and `gap` seconds pass between pairs.
// Only the first `stamped` stamps are written (the rest stay 0).
struct PointScan {
  PointScan(int n, int type, double gap, int stamped = -1) : lines(n), dataType(type) {
    store = new CImageDataStore;
    EXPECT_EQ(store->Allocate(1, n, 1, 1, kS, &type, 0, nullptr), 1);
    for (int t = 0; t < n; ++t) {
      std::vector<BYTE> bytes(kS);
      std::vector<WORD> words(kS);
      for (int x = 0; x < kS; ++x) bytes[x] = static_cast<BYTE>(Raw(type, t * kS + x)), words[x] = static_cast<WORD>(Raw(type, t * kS + x));
      EXPECT_EQ(store->WriteLine(0, t, 0, 0, kS, type, type == kImageType8Bit ? static_cast<void*>(bytes.data()) : words.data()), 1);
    }
    const double d[4] = {0.5, 1.0, 2.0, 0.25};
    double at = 0;
    for (int i = 0; i < n; ++i) {
      relative.push_back(at);
      at += d[(i / 2) % 4];
      if (i % 2 == 1) at += gap;
    }
    double* raw = store->GetTimeLine()->AllocateTimeStamps(n);
    for (int i = 0; i < (stamped < 0 ? n : stamped); ++i) raw[i] = 1000.0 + relative[i];
  }
  ~PointScan() { store->Release(); }
  PointScan(const PointScan&) = delete;
  PointScan& operator=(const PointScan&) = delete;

  // The reference: lines 2p and 2p + 1 on one straight line of the pair's
  // interval; a line without its pair partner at the interval before it.
  double Time(long long k, int counted) const {
    const long long p = k / (2 * kS);
    const double start = relative[2 * p];
    const bool partner = 2 * p + 1 < counted;
    const double interval = partner ? relative[2 * p + 1] - start : start - relative[2 * p - 1];
    return start + static_cast<double>(k - 2 * p * kS) * interval / kS;
  }
  // The last sample whose time is at or before `time` (0 before the start).
  long long Index(double time, int counted) const {
    long long found = 0;
    for (long long k = 0; k < static_cast<long long>(counted) * kS; ++k)
      if (Time(k, counted) <= time) found = k;
    return found;
  }

  CImageDataStore* store = nullptr;
  int lines;
  int dataType;
  std::vector<double> relative;
};

// Sample times and midpoints between them, then times past the end.
std::vector<double> Probes(const PointScan& scan, int counted) {
  std::vector<double> probes;
  const long long n = static_cast<long long>(counted) * kS;
  for (long long k = 0; k < n; ++k) {
    probes.push_back(scan.Time(k, counted));
    probes.push_back(scan.Time(k, counted) + 0.5 * (k + 1 < n ? scan.Time(k + 1, counted) - scan.Time(k, counted) : 0.01));
  }
  probes.push_back(scan.Time(n - 1, counted) + 100.0);
  return probes;
}

TEST(PointScanSourcesTest, SampleTimesLieOnTheStraightLineOfTheirPair) {
  struct Case {
    int lines, first, step;
    double gap;
  } cases[] = {{6, -1, 1, 0.0}, {6, 3, 1, 0.5}, {7, -1, 1, 0.0}, {7, 5, 10, 0.5}, {1, -1, 1, 0.0}};
  for (const Case& c : cases) {
    PointScan scan(c.lines, kImageType8Bit, c.gap);
    scan.store->SetTimeInterval(0.75);
    CPointScanTimeSource times;
    ASSERT_TRUE(times.Bind(scan.store, c.first, -1, c.step));
    const int values = (c.lines * kS - std::max(c.first, 0)) / c.step;
    for (int i = 0; i < values; ++i) {
      const long long k = std::max(c.first, 0) + static_cast<long long>(i) * c.step;
      const double expected = c.lines == 1 ? static_cast<double>(k) * 0.75 / kS : scan.Time(k, c.lines);
      ASSERT_EQ(times.GetValue(i), expected) << c.lines << " lines, value " << i;
    }
    EXPECT_EQ(times.GetMaximum(), scan.relative.back()) << c.lines;
  }
  // Hand-worked: pair 0 lasts 0.5 s per line, so sample 12 (line 1, offset 4) lies at 0.75 s.
  PointScan scan(4, kImageType8Bit, 0.0);
  CPointScanTimeSource times;
  times.Bind(scan.store, -1, -1, 1);
  EXPECT_EQ(times.GetValue(12), 0.75);
  EXPECT_EQ(times.GetValue(16), 1.0) << "pair 1 starts at its own stamp";
  CPointScanTimeSource unbound;
  EXPECT_EQ(unbound.GetValue(3), 0.0);
  EXPECT_EQ(unbound.GetMaximum(), 0.0);
}

TEST(PointScanSourcesTest, IndexAtTimeInvertsTheTimesSequentiallyAndInAnyOrder) {
  for (int lines : {6, 7}) {
    for (double gap : {0.0, 0.5}) {
      PointScan scan(lines, kImageType8Bit, gap);
      CPointScanDataSource sequential, random;
      ASSERT_TRUE(sequential.Bind(scan.store, 0, -1, -1, 1));
      ASSERT_TRUE(random.Bind(scan.store, 0, -1, -1, 1));
      std::vector<double> probes = Probes(scan, lines);
      std::vector<int> expected;
      for (double t : probes) expected.push_back(static_cast<int>(scan.Index(t, lines)));
      for (size_t i = 0; i < probes.size(); ++i)
        ASSERT_EQ(sequential.IndexAtTime(probes[i]), expected[i]) << lines << " lines, time " << probes[i];
      std::vector<size_t> order(probes.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::shuffle(order.begin(), order.end(), std::mt19937(7));
      for (size_t i : order) ASSERT_EQ(random.IndexAtTime(probes[i]), expected[i]) << lines << " time " << probes[i];
      EXPECT_EQ(sequential.IndexAtTime(-3.0), 0);
      EXPECT_EQ(sequential.IndexAtTime(1e9), lines * kS - 1);
    }
  }
  CPointScanDataSource unbound;
  EXPECT_EQ(unbound.IndexAtTime(1.0), -1);
}

TEST(PointScanSourcesTest, SamplesBeforeAndFromATime) {
  PointScan scan(6, kImageType8Bit, 0.5);
  CPointScanDataSource source;
  ASSERT_TRUE(source.Bind(scan.store, 0, -1, -1, 1));
  double t = 0, v = 0;
  for (long long k : {0LL, 5LL, 8LL, 16LL, 47LL}) {
    const double at = scan.Time(k, 6);
    ASSERT_EQ(source.GetSampleFrom(at, &t, &v), 1) << k;
    EXPECT_EQ(t, at) << "exactly on sample " << k;
    EXPECT_EQ(v, Raw(kImageType8Bit, k));
    if (k + 1 < 48) {
      ASSERT_EQ(source.GetSampleFrom(at + 0.001, &t, &v), 1);
      EXPECT_EQ(t, scan.Time(k + 1, 6)) << "between samples: the later one";
      EXPECT_EQ(v, Raw(kImageType8Bit, k + 1));
    }
    if (k > 0) {
      ASSERT_EQ(source.GetSampleBefore(at, &t, &v), 1) << k;
      EXPECT_EQ(t, scan.Time(k - 1, 6));
      EXPECT_EQ(v, Raw(kImageType8Bit, k - 1));
    } else {
      EXPECT_EQ(source.GetSampleBefore(at, &t, &v), 0) << "nothing before the first sample";
    }
  }
  EXPECT_EQ(source.GetSampleFrom(scan.Time(47, 6) + 0.01, &t, &v), 0) << "beyond the recording";
  // The series' names reach the same answers.
  CDiagramDataSource& asSeries = source;
  double x = 0, y = 0;
  ASSERT_EQ(asSeries.GetPointAfter(scan.Time(9, 6), &x, &y), 1);
  EXPECT_EQ(x, scan.Time(9, 6));
  EXPECT_EQ(asSeries.HasColumnQueries(), 1);
}

TEST(PointScanSourcesTest, RangeStatisticsAndMeansReadTheRawSamples) {
  for (int type : {kImageType8Bit, kImageType12Bit}) {
    PointScan scan(7, type, 0.5);
    CPointScanDataSource source;
    ASSERT_TRUE(source.Bind(scan.store, 0, -1, -1, 1));
    EXPECT_EQ(source.GetMaximum(), type == kImageType8Bit ? 256.0 : 4096.0);
    const std::pair<long long, long long> ranges[] = {{1, 6}, {8, 9}, {3, 40}, {0, 55}, {50, 55}};
    for (auto [k1, k2] : ranges) {
      double first = 0, low = 0, high = 0, last = 0;
      ASSERT_EQ(source.GetRangeStatistics(scan.Time(k1, 7), scan.Time(k2, 7), &first, &low, &high, &last), 1);
      double lo = 4096, hi = 0;
      for (long long k = k1; k < k2; ++k) lo = std::min<double>(lo, Raw(type, k)), hi = std::max<double>(hi, Raw(type, k));
      EXPECT_EQ(first, Raw(type, k1)) << k1 << ".." << k2;
      EXPECT_EQ(last, Raw(type, k2 - 1)) << k1 << ".." << k2;
      EXPECT_EQ(low, lo);
      EXPECT_EQ(high, hi);
    }
    double first = 0, low = 0, high = 0, last = 0;
    EXPECT_EQ(source.GetRangeStatistics(scan.Time(9, 7), scan.Time(9, 7), &first, &low, &high, &last), 0)
        << "an empty range";
    // Means with a step: value i is the raw mean of its step samples, the last one cut at the end.
    CPointScanDataSource means;
    ASSERT_TRUE(means.Bind(scan.store, 0, 3, -1, 10));
    for (int i = 0; i < 6; ++i) {
      const long long from = 3 + 10LL * i, to = std::min<long long>(from + 10, 56);
      double sum = 0;
      for (long long k = from; k < to; ++k) sum += Raw(type, k);
      EXPECT_DOUBLE_EQ(means.GetValue(i), sum / static_cast<double>(to - from)) << i;
    }
  }
}

TEST(PointScanSourcesTest, StepOneValuesComeThroughTheDisplayTable) {
  PointScan scan(4, kImageType8Bit, 0.0);
  CChannelLookupTables* lut = nullptr;
  ASSERT_TRUE(scan.store->GetLookupTables(&lut) && lut);
  std::vector<BYTE> ramp(256), table(256);
  for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(255 - i);
  lut->SetCurveFromTable8(0, ramp.data());
  lut->GetTable8(0, table.data(), 0);
  lut->DropUse();
  CPointScanDataSource source, means;
  ASSERT_TRUE(source.Bind(scan.store, 0, -1, -1, 1));
  ASSERT_TRUE(means.Bind(scan.store, 0, -1, -1, 2));
  for (int k = 0; k < 4 * kS; ++k) ASSERT_EQ(source.GetValue(k), table[Raw(kImageType8Bit, k)]) << k;
  EXPECT_EQ(source.GetCachedLine(), 3) << "one line held";
  EXPECT_EQ(means.GetValue(1), (Raw(kImageType8Bit, 2) + Raw(kImageType8Bit, 3)) / 2.0) << "raw, no table";
  // A copy answers alike; a move leaves the other without its buffer.
  CPointScanDataSource copy, moved;
  ASSERT_TRUE(copy.CopyFrom(&source));
  EXPECT_EQ(copy.GetValue(30), source.GetValue(30));
  moved.MoveFrom(&copy);
  EXPECT_EQ(moved.GetValue(5), table[Raw(kImageType8Bit, 5)]);
  EXPECT_EQ(copy.GetCachedLine(), -1);
  ASSERT_TRUE(moved.CopyFrom(nullptr));
  EXPECT_EQ(moved.GetStore(), nullptr);
  EXPECT_EQ(moved.GetValue(0), 0.0);
}

TEST(PointScanSourcesTest, AFillingScanRunsOnAtTheLastIntervalNeverBackwards) {
  // Five of eight lines written: the stamp of line 5, the partner of line 4, is still 0.
  PointScan scan(8, kImageType8Bit, 0.0, 5);
  for (int limit : {5, 4, 3}) {
    CPointScanDataSource source;
    CPointScanTimeSource times;
    ASSERT_TRUE(source.Bind(scan.store, 0, -1, limit, 1));
    ASSERT_TRUE(times.Bind(scan.store, -1, limit, 1));
    double previous = -1;
    for (int k = 0; k < limit * kS; ++k) {
      const double t = times.GetValue(k);
      ASSERT_GT(t, previous) << "limit " << limit << " sample " << k;
      ASSERT_EQ(t, scan.Time(k, limit)) << "limit " << limit << " sample " << k;
      ASSERT_EQ(source.IndexAtTime(t), k) << "limit " << limit;
      previous = t;
    }
    EXPECT_EQ(times.GetMaximum(), scan.relative[limit - 1]);
    EXPECT_EQ(source.IndexAtTime(1e6), limit * kS - 1);
    double t = 0, v = 0;
    EXPECT_EQ(source.GetSampleFrom(previous + 1e-3, &t, &v), 0) << "no sample past the fill level";
  }
  // A series of the received lines has that many values.
  CPointScanDataSource source;
  ASSERT_TRUE(source.Bind(scan.store, 0, -1, 3, 1));
  EXPECT_EQ(source.GetSampleCount(), 3 * kS);
  CDiagramSeries series;
  ASSERT_TRUE(series.SetDataSource(&source, static_cast<int>(source.GetSampleCount())));
  EXPECT_EQ(series.GetCount(), 24);
  EXPECT_EQ(series.GetValue(23), Raw(kImageType8Bit, 23));
}

TEST(PointScanSourcesTest, BindingRefusesWhatCannotBeRead) {
  CPointScanDataSource source;
  EXPECT_FALSE(source.Bind(nullptr, 0, -1, -1, 1));
  auto* empty = new CImageDataStore;
  EXPECT_FALSE(source.Bind(empty, 0, -1, -1, 1)) << "no samples";
  EXPECT_EQ(source.IndexAtTime(0.5), -1);
  double a = 0, b = 0, c = 0, d = 0;
  EXPECT_EQ(source.GetRangeStatistics(0, 1, &a, &b, &c, &d), 0);
  empty->Release();
}

}  // namespace point_scan_sources_test
