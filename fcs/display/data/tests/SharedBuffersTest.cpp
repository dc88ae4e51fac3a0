// The shared result buffers: named mappings on private temporary files that
// the controller opens by name and fills in place, read back through the
// data set's copy-out getters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "dataserver/foundation/TempFileMapping.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/data/MappedMultiDimArray.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsControllerStandIn.h"
#include "interfaces/hardware/FcsResultLayout.h"
#include "platform/base/FileApi.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/base/PathLayer.h"

namespace {

using yrel::fcs::testing::FcsControllerStandIn;
namespace dispid = yrel::fcs;

// A failed conversion is recorded but does not stop the test; the caller then goes on with
// whatever the string holds.
std::string PosixOf(const char* path) {
  std::string posix;
  EXPECT_TRUE(yrel::platform::ToPosixPath(path, posix)) << path;
  return posix;
}

TEST(SharedBuffers, ABufferIsNamedByItsPrivateFileAndGoesWithIt) {
  CMappedMultiDimArray array;
  // The kind of storage is chosen before Create; the name exists only once the mapping has been
  // made.
  array.SetMapped(TRUE);
  CSafeString name;
  EXPECT_FALSE(array.GetMappingName(name)) << "no mapping yet";
  EXPECT_STREQ(name, "");
  // The arguments are the element size, the number of dimensions and then each dimension: here one
  // dimension of 1000000 single bytes.
  ASSERT_TRUE(array.Create(1, 1, 1000000));
  ASSERT_TRUE(array.GetMappingName(name));
  const std::string path = static_cast<const char*>(array.GetFilePath());
  // Windows object names reserve the backslash as a namespace separator, so the mapping is named
  // by its file path with forward slashes.
  std::string expected = path;
  for (char& c : expected)
    if (c == '\\') c = '/';
  EXPECT_EQ(std::string(name), expected);
  EXPECT_NE(path.find("kqv"), std::string::npos);
  struct stat info {};
  const std::string posix = PosixOf(path.c_str());
  ASSERT_EQ(stat(posix.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "only its user reads and writes a buffer file";
  // The file may be larger than asked for, so only the lower bound is checked.
  EXPECT_GE(info.st_size, 1000000);
  // Another process opens it by that name and sees the same bytes.
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // The last byte is used because it shows that both views reach the full length, not just the
  // first page.
  view[999999] = 42;
  EXPECT_EQ(static_cast<unsigned char*>(array.GetData())[999999], 42);
  // The second view and its handle are closed before Free, so nothing in the test still holds the
  // mapping when the file is expected to be gone.
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  array.Free();
  EXPECT_NE(stat(posix.c_str(), &info), 0) << "the file goes with the array";
  EXPECT_FALSE(array.GetMappingName(name));
}

TEST(SharedBuffers, NewBuffersOfBothKindsReadAsZerosAfterFilledOnesWentBefore) {
  for (BOOL mapped : {TRUE, FALSE}) {
    CMappedMultiDimArray array;
    array.SetMapped(mapped);
    // Each round dirties its buffer and frees it, so later rounds may be handed the same memory or
    // disk space again and must still read zeros.
    for (int round = 0; round < 3; ++round) {
      // Three dimensions of 4 x 50 x 1000 make 200000 doubles.
      ASSERT_TRUE(array.Create(sizeof(double), 3, 4, 50, 1000)) << mapped;
      const auto* values = static_cast<const double*>(array.GetData());
      size_t nonZero = 0;
      // Mismatches are counted and checked once, so a failure gives one line instead of thousands.
      for (size_t i = 0; i < array.GetElementCount(); ++i) nonZero += values[i] != 0.0;
      EXPECT_EQ(nonZero, 0u) << (mapped ? "mapped" : "committed") << " round " << round;
      std::fill_n(static_cast<double*>(array.GetData()), array.GetElementCount(), -1e150);
      array.Free();
    }
  }
}

TEST(SharedBuffers, AClosedBlockHasAnEmptyMappingName) {
  CTempFileMapping block;
  CSafeString name;
  // Unlike the array above, which returns FALSE without a mapping, a closed block succeeds and
  // gives an empty name.
  ASSERT_TRUE(block.GetMappingName(name));
  EXPECT_STREQ(name, "");
  ASSERT_NE(block.Open(nullptr, TRUE, TRUE, TRUE, FALSE, 0, 4096, TRUE), nullptr);
  ASSERT_TRUE(block.GetMappingName(name));
  EXPECT_NE(std::string(name).find('/'), std::string::npos);
  EXPECT_EQ(std::string(name).find('\\'), std::string::npos);
  block.Close();
  ASSERT_TRUE(block.GetMappingName(name));
  EXPECT_STREQ(name, "");
}

// A run of 2 positions x 2 kinetics steps x 2 repeats with two detectors
// and three correlations, its buffers handed to the controller by name.
class SharedRun : public ::testing::Test {
 protected:
  // A full run has 2 x 2 x 2 = 8 elements; kSize is the room for points in each trace, not the
  // number that must be used.
  static constexpr int P = 2, K = 2, R = 2, kSize = 16;

  void SetUp() override {
    // The cast relies on the data set having been built with CreateForRun, as the member below
    // does.
    auto* parameters = static_cast<CFcsMeasureParameters*>(set.GetMeasureParameters());
    parameters->m_correlations.SetCount(3);
    // Detector channels count from 1 in these records but from 0 in the getters. Records 0 and 1
    // stand for one detector each, and record 2 crosses both.
    parameters->m_correlations.GetRecord(0)->CorrelationChannelA = 1;
    parameters->m_correlations.GetRecord(1)->CorrelationChannelA = 2;
    parameters->m_correlations.GetRecord(2)->CorrelationChannelA = 1;
    parameters->m_correlations.GetRecord(2)->CorrelationChannelB = 2;
    ASSERT_TRUE(set.Create(P, K, R, 3, 2));
    ASSERT_TRUE(set.SetArraySizes(kSize, kSize, kSize, kSize));
    // The buffers must exist before their names can be handed over, so this comes last. A fatal
    // failure in here keeps the test body from running.
    HandOver();
  }
  // The controller is reference counted, so the fixture gives up its reference instead of deleting
  // it. The data set, a member, is destroyed later and its buffers outlast this call.
  void TearDown() override { controller->Release(); }

  void HandOver() {
    yrel::fcs::CFcsControllerDriver c(controller);
    CSafeString usage, values, axis, marks, sections;
    BOOL done = FALSE;
    // The names come back as usage, values, axis, marks, sections, but the controller takes axis
    // first and usage near the end. All are strings, so a swap would still compile.
    ASSERT_TRUE(set.GetCountRateBufferNames(usage, values, axis, marks, sections));
    // The controller takes kinetics steps before positions, the reverse of the data set's own
    // calls. S_OK says only that the call went through; done carries the controller's answer.
    ASSERT_EQ(S_OK, c.CallBool(dispid::kDispSetCountRateBuffer,
                                        {CComVariant(LONG(2)), CComVariant(LONG(K)), CComVariant(LONG(P)),
                                         CComVariant(LONG(R)), CComVariant(LONG(kSize)), CComVariant(axis),
                                         CComVariant(values), CComVariant(marks), CComVariant(usage),
                                         CComVariant(sections)},
                                        done));
    ASSERT_TRUE(done);
    // The same strings are filled again for each kind of buffer, so each set must be handed over
    // before the next names are fetched.
    ASSERT_TRUE(set.GetCountRateHistogramBufferNames(usage, values, axis, sections));
    ASSERT_EQ(S_OK, c.CallBool(dispid::kDispSetCountRateHistogramBuffer,
                                        {CComVariant(LONG(2)), CComVariant(LONG(K)), CComVariant(LONG(P)),
                                         CComVariant(LONG(R)), CComVariant(LONG(kSize)), CComVariant(axis),
                                         CComVariant(values), CComVariant(usage), CComVariant(sections)},
                                        done));
    ASSERT_TRUE(done);
    ASSERT_TRUE(set.GetCorrelationBufferNames(usage, values, axis, sections));
    // The correlation set counts its correlations as channels: the shared
    // cut-section cells must hold that many records.
    ASSERT_EQ(S_OK, c.CallBool(dispid::kDispSetCorrelationBuffer,
                                        {CComVariant(LONG(3)), CComVariant(LONG(K)), CComVariant(LONG(P)),
                                         CComVariant(LONG(R)), CComVariant(LONG(kSize)), CComVariant(axis),
                                         CComVariant(values), CComVariant(usage), CComVariant(sections)},
                                        done));
    ASSERT_TRUE(done);
  }

  // Each ActualizeBuffers call writes one element, with repeats running fastest, then positions,
  // then kinetics steps. Run(3) therefore fills (p 0, r 0), (p 0, r 1) and (p 1, r 0) of step 0.
  void Run(int elements) {
    yrel::fcs::CFcsControllerDriver c(controller);
    BOOL started = FALSE;
    ASSERT_EQ(S_OK, c.CallBool(dispid::kDispStartMeasure, {}, started));
    for (int i = 0; i < elements; ++i) {
      // The flag is reset for every element, so an earlier TRUE cannot hide a later refusal.
      BOOL actualized = FALSE;
      ASSERT_EQ(S_OK, c.CallBool(dispid::kDispActualizeBuffers, {}, actualized));
      ASSERT_TRUE(actualized);
    }
  }

  CFcsDataSet set{TRUE, &CFcsMeasureParameters::CreateForRun};
  FcsControllerStandIn* controller = new FcsControllerStandIn;
};

TEST_F(SharedRun, TheControllerWritesEveryElementInPlaceAndTheGettersReadPrivateCopies) {
  controller->cuts = {{3, 5}};
  // Only 12 of the 16 places are filled, so the getters have to report the points written and not
  // the buffer size. Like the cuts, this is set before the run.
  controller->pointsPerTrace = 12;
  Run(P * K * R);
  for (int k = 0; k < K; ++k) {
    for (int p = 0; p < P; ++p) {
      for (int r = 0; r < R; ++r) {
        SCOPED_TRACE(testing::Message() << "k " << k << " p " << p << " r " << r);
        for (int channel = 0; channel < 2; ++channel) {
          double *values = nullptr, *times = nullptr, *marks = nullptr;
          // The getter takes position before kinetics step, while the expected values take
          // kinetics step first; r and channel follow in both.
          ASSERT_EQ(set.GetCountRate(p, k, r, channel, &values, &times, &marks), 12);
          EXPECT_EQ(values[7], FcsControllerStandIn::ExpectedCountRate(k, p, r, channel, 7));
          EXPECT_EQ(times[7], FcsControllerStandIn::ExpectedTime(7));
          EXPECT_EQ(marks[2], kFcsPointNotCut);
          // The cut covers points 3 to 5, so point 2 lies just before it and point 4 inside.
          EXPECT_EQ(marks[4], kFcsPointCut);
          values[7] = -1;  // a private copy
          // Each returned array belongs to the caller and needs its own delete[].
          delete[] values;
          delete[] times;
          delete[] marks;
          double *histogram = nullptr, *axis = nullptr;
          EXPECT_EQ(set.GetCountRateHistogram(p, k, r, channel, &histogram, &axis), 12);
          delete[] histogram;
          delete[] axis;
          EXPECT_EQ(set.GetPulseDensityHistogram(p, k, r, channel, &histogram, &axis), 0) << "not handed over";
        }
        for (int correlation = 0; correlation < 3; ++correlation) {
          double *g = nullptr, *lag = nullptr;
          // Correlations fill all 16 places; the shorter count rate trace does not shorten them.
          ASSERT_EQ(set.GetCorrelation(p, k, r, correlation, &g, &lag), kSize);
          EXPECT_EQ(g[kSize - 1], FcsControllerStandIn::ExpectedCorrelation(correlation, kSize - 1));
          EXPECT_EQ(lag[0], FcsControllerStandIn::ExpectedLagTime(0));
          delete[] g;
          delete[] lag;
        }
      }
    }
  }
  double *values = nullptr, *times = nullptr, *marks = nullptr;
  ASSERT_EQ(set.GetCountRate(1, 1, 1, 0, &values, &times, &marks), 12);
  // The loop wrote -1 into its copy of this same point, which must not have reached the shared
  // buffer.
  EXPECT_EQ(values[7], FcsControllerStandIn::ExpectedCountRate(1, 1, 1, 0, 7)) << "the buffer kept its value";
  delete[] values;
  delete[] times;
  delete[] marks;
  // The controller's cut sections reach the mean count rate's records.
  for (int c = 0; c < 3; ++c) set.SetMeasureFlags(1, 1, 1, c, kCellComplete);
  // Points 3, 4 and 5 are cut, so the expected mean is taken over the 9 points 0 to 2 and 6 to 11.
  double sum = 0;
  int counted = 0;
  for (int i = 0; i < 12; ++i)
    if (i < 3 || i > 5) {
      sum += FcsControllerStandIn::ExpectedCountRate(1, 1, 1, 1, i);
      ++counted;
    }
  // Correlation 1 uses detector channel 2, which is channel index 1 in the expected values.
  EXPECT_DOUBLE_EQ(set.GetMeanCountRate(1, 1, 1, 1), sum / counted);
  EXPECT_EQ(set.GetNumberCutSections(1, 1, 1, 1), 1);
  EXPECT_EQ(set.GetNumberCutSections(1, 1, 1, 2), 0) << "the cross-correlation sums correlations 0 and 1";
  // These calls are made for their side effect, since the cut counts appear only once the means
  // have been computed. Correlation 0 must come before 2, whose count is then 1 + 1 = 2; it read 0
  // above.
  set.GetMeanCountRate(1, 1, 1, 0);
  set.GetMeanCountRate(1, 1, 1, 2);
  EXPECT_EQ(set.GetNumberCutSections(1, 1, 1, 2), 2);
}

TEST_F(SharedRun, ACellNotWrittenYetHasNoPoints) {
  Run(3);  // the first three elements of kinetics step 0
  double *values = nullptr, *times = nullptr, *marks = nullptr;
  // The arguments are position 1, step 0, repeat 1. That is element 3, while the run has written
  // elements 0 to 2.
  EXPECT_EQ(set.GetCountRate(1, 0, 1, 0, &values, &times, &marks), 0) << "element 3 is still to come";
  EXPECT_EQ(set.GetCountRate(1, 0, 0, 0, &values, &times, &marks), kSize);
  delete[] values;
  delete[] times;
  delete[] marks;
  // The average over repeats of position 1 so far is repeat 0 alone.
  ASSERT_EQ(set.GetCountRate(1, 0, -1, 1, &values, &times, &marks), kSize);
  // Repeat -1 asks for the average. Taking the unwritten repeat 1 as zeros would halve this value,
  // so the check shows that it is left out.
  EXPECT_EQ(values[0], FcsControllerStandIn::ExpectedCountRate(0, 1, 0, 1, 0));
  delete[] values;
  delete[] times;
  delete[] marks;
}

}  // namespace

namespace SharedBuffersLarge {
namespace {

// A buffer of many megabytes, brought in whole when made, is still one
// block that the controller maps by name and shares byte for byte.
TEST(SharedBuffers, ABufferOfManyMegabytesIsSharedWholeByName) {
  CMappedMultiDimArray array;
  array.SetMapped(TRUE);
  // Four dimensions of 3 x 4 x 50 x 2000 make 1200000 doubles, or 9.6 million bytes.
  ASSERT_TRUE(array.Create(sizeof(double), 4, 3, 4, 50, 2000));
  const size_t count = array.GetElementCount();
  ASSERT_EQ(count, size_t{3} * 4 * 50 * 2000);
  auto* values = static_cast<double*>(array.GetData());
  // Halves of whole numbers this small are exact in a double, so the comparisons below can use
  // plain equality.
  for (size_t i = 0; i < count; ++i) values[i] = 0.5 * static_cast<double>(i);
  CSafeString name;
  ASSERT_TRUE(array.GetMappingName(name));
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
  ASSERT_NE(mapping, nullptr);
  auto* theirs = static_cast<double*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, count * sizeof(double)));
  ASSERT_NE(theirs, nullptr);
  size_t same = 0;
  for (size_t i = 0; i < count; ++i) same += theirs[i] == 0.5 * static_cast<double>(i);
  EXPECT_EQ(same, count);
  // A step of 509 doubles is 4072 bytes, just under a 4096-byte page, so writing through the
  // second view touches every such page of the buffer.
  for (size_t i = 0; i < count; i += 509) theirs[i] = -1.0;
  size_t seen = 0;
  for (size_t i = 0; i < count; i += 509) seen += values[i] == -1.0;
  // The division rounds up because index 0 counts too: (1200000 + 508) / 509 gives 2358 marked
  // values.
  EXPECT_EQ(seen, (count + 508) / 509);
  // Index 1 is not a multiple of 509, so it must still hold its first value, 0.5 x 1.
  EXPECT_EQ(values[1], 0.5);
  UnmapViewOfFile(theirs);
  CloseHandle(mapping);
}

}  // namespace
}  // namespace SharedBuffersLarge
