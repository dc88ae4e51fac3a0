// A raw photon file correlated again through the real correlator: the data
// sets it makes whether they are reached through a document's link or the
// container itself, a file that fails while it is correlated, and a file of
// no photons.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "fcs/display/data/FcsData.h"
#include "fcs/display/evaluation/FcsRawRecorrelation.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/testing/RawPhotonFile.h"
#include "fcs/display/data/FcsDataForwarder.h"
#include "interfaces/correlator/Correlix.h"
#include "interfaces/hardware/FcsRawDataFormat.h"
#include "platform/com/testing/ServerLibraries.h"

namespace FcsRawRecorrelationTests {
namespace {

namespace fs = std::filesystem;

// The correlator as created by its class, its photon blocks refused from
// the given one on (never when negative); it counts the blocks it is given.
class RefusingCorrelator : public IDEZArezadirid {
 public:
  // The wrapper takes over the caller's reference to the inner correlator: it does not add one of
  // its own, and its last Release gives that reference back.
  explicit RefusingCorrelator(IDEZArezadirid* inner, int refuseFrom) : inner_(inner), refuseFrom_(refuseFrom) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDEZArezadirid) {
      *out = static_cast<IDEZArezadirid*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  // The count left is held in a local because the members are gone after the delete. The inner
  // correlator is released first, while its pointer can still be read.
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      inner_->Release();
      delete this;
    }
    return left;
  }
  STDMETHODIMP SetNumberOfCorrelationModules(INT n) override { return inner_->SetNumberOfCorrelationModules(n); }
  STDMETHODIMP MeasurementStart() override { return inner_->MeasurementStart(); }
  // Only accepted blocks are counted, and the count itself decides the refusal. With refuseFrom 1
  // the first block passes (0 >= 1 is false) and makes the count 1; the second finds 1 >= 1 and
  // fails, so the count stays at 1.
  STDMETHODIMP Append2RawData(BYTE* buffer, INT bytes) override {
    if (refuseFrom_ >= 0 && blocks >= refuseFrom_) return E_FAIL;
    ++blocks;
    return inner_->Append2RawData(buffer, bytes);
  }
  // Counts the call before passing it on, so a test sees that the file was ended whatever the
  // inner correlator answers.
  STDMETHODIMP MeasurementOver() override {
    ++overs;
    return inner_->MeasurementOver();
  }
  STDMETHODIMP MeasurementUserAbort() override { return inner_->MeasurementUserAbort(); }
  // Hands out the inner correlator's own modules, so results are read from the real correlation
  // and not through this wrapper.
  STDMETHODIMP GetCorrelationModule(INT index, ICorrModule** module) override {
    return inner_->GetCorrelationModule(index, module);
  }
  STDMETHODIMP GetICorrFit(ICorrFit** fit) override { return inner_->GetICorrFit(fit); }

  int blocks = 0, overs = 0;

 private:
  // Private, so that the object can only go through Release and not by a delete or a local
  // variable in a test.
  virtual ~RefusingCorrelator() = default;
  IDEZArezadirid* inner_;
  int refuseFrom_;
  // Starts at the creator's reference. The tests hold it until they have read the counters, then
  // drop it with Release.
  std::atomic<ULONG> references_{1};
};

// A document's link: every operation passed on to the container.
class Link : public CFcsDataForwarder {
 public:
  explicit Link(IFcsData* container) : container_(container) {}
  IFcsData* GetDataTarget() override { return container_; }

 private:
  // Held without a reference, so the container has to outlive the link.
  IFcsData* container_;
};

// Everything a re-correlation stores in one channel of a data set.
struct Stored {
  // The defaulted comparison is exact, value for value and without a tolerance: both ways into a
  // container have to give identical numbers.
  std::vector<double> correlation, lags, rates, times, marks, histogram, histogramAxis, density, densityAxis;
  bool operator==(const Stored&) const = default;
};

// Collects the curves of one data set into vectors and frees the arrays that the getters hand out.
// The correlation is read without a channel, so two channels of one set share it and differ only
// in count rates and histograms.
Stored Read(CFcsData& data, int g, int channel) {
  Stored out;
  // Copies a pair of arrays and frees both. A negative count is taken as no values.
  auto take = [](std::vector<double>& values, std::vector<double>& axis, int n, double* v, double* a) {
    values.assign(v, v + std::max(n, 0));
    axis.assign(a, a + std::max(n, 0));
    delete[] v;
    delete[] a;
  };
  double *v = nullptr, *a = nullptr, *m = nullptr;
  int n = data.GetCorrelation(g, 0, &v, &a);
  take(out.correlation, out.lags, n, v, a);
  n = data.GetCountRate(g, 0, channel, &v, &a, &m);
  take(out.rates, out.times, n, v, a);
  // The marks are a third array beside the pair, so they are copied and freed here and not by the
  // helper.
  out.marks.assign(m, m + std::max(n, 0));
  delete[] m;
  n = data.GetCountRateHistogram(g, 0, channel, &v, &a);
  take(out.histogram, out.histogramAxis, n, v, a);
  n = data.GetPulseDensityHistogram(g, 0, channel, &v, &a);
  take(out.density, out.densityAxis, n, v, a);
  return out;
}

class FcsRawRecorrelation : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    // The correlator is created through COM, so its server library has to be registered before
    // CoCreateInstance is asked for the class.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("recorrelation_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    raw = folder / "run.001";
    yrel::fcs::testing::WriteRawPhotonFile(raw);
    current.PrepareForImport(0);
  }
  void TearDown() override {
    fs::remove_all(folder);
    FcsSessionFixture::TearDown();
  }
  // Both channels, through the given correlator or one of its own.
  bool SetUpBoth(CFcsRawRecorrelation& recorrelation, IDEZArezadirid* correlator = nullptr) {
    FcsRawDataOptions options;
    options.channel1 = options.channel2 = TRUE;
    return recorrelation.SetUp(options, current, correlator) != FALSE;
  }
  // The caller owns the reference returned; the tests pass it straight to RefusingCorrelator,
  // which gives it back at the end.
  static IDEZArezadirid* NewCorrelator() {
    IDEZArezadirid* correlator = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_DEZArezadirid, nullptr, CLSCTX_INPROC_SERVER, IID_IDEZArezadirid,
                               reinterpret_cast<void**>(&correlator)),
              S_OK);
    return correlator;
  }

  CFcsMeasureParameters current;
  fs::path folder, raw;
};

TEST_F(FcsRawRecorrelation, ThroughALinkOrIntoTheContainerAFileGivesTheSameCompleteDataSets) {
  CFcsRawRecorrelation recorrelation;
  ASSERT_TRUE(SetUpBoth(recorrelation));
  auto* direct = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  auto* linked = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  Link link(linked);
  std::vector<int> made;
  ASSERT_TRUE(recorrelation.Recorrelate(*direct, raw.string().c_str(), made));
  EXPECT_EQ(made, (std::vector<int>{0, 1, 2}));
  // Twice through the link: the second file's sets follow the first's.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(recorrelation.Recorrelate(link, raw.string().c_str(), made));
    // The list holds the sets of the latest call only, though it is not cleared here: round 0
    // gives 0, 1, 2 and round 1 gives 3, 4, 5.
    EXPECT_EQ(made, (std::vector<int>{3 * round, 3 * round + 1, 3 * round + 2}));
  }
  ASSERT_EQ(direct->GetNumberDataSets(), 3);
  ASSERT_EQ(linked->GetNumberDataSets(), 6);
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    // The third set of a file is read for two channels, the first two sets for one.
    for (int channel = 0; channel < (g == 2 ? 2 : 1); ++channel) {
      const Stored expected = Read(*direct, g, channel);
      // Without these lower bounds, two empty results would compare equal and the test would pass
      // on nothing.
      EXPECT_GT(expected.correlation.size(), 10u);
      EXPECT_GT(expected.rates.size(), 100u);
      EXPECT_FALSE(expected.histogram.empty());
      EXPECT_EQ(Read(*linked, g, channel), expected);
      // The second round has to repeat the first exactly, so nothing left over from one file may
      // reach the next through the same object.
      EXPECT_EQ(Read(*linked, g + 3, channel), expected);
    }
    EXPECT_TRUE(direct->IsComplete(g, 0));
    EXPECT_TRUE(linked->IsComplete(g + 3, 0));
    EXPECT_EQ(linked->GetCorrelationChannelB(g + 3), g == 2 ? 2 : 0);
  }
  direct->Release();
  linked->Release();
}

// A file whose second block the correlator refuses, and one whose first
// block cannot be read (the process's own memory at an address that holds
// nothing): neither is ended as a file, and neither adds a data set.
TEST_F(FcsRawRecorrelation, AFileRefusedOrUnreadableWhileCorrelatedAddsNoDataSet) {
  // The refused file gets one block in before the second fails. The unreadable one has no refusal
  // set (-1) and fails in reading, before the correlator is given anything, hence 0 blocks.
  const struct Case {
    const char* what;
    std::string path;
    int refuseFrom, blocks;
  } cases[] = {
      {"refused", raw.string(), 1, 1},
      {"unreadable", "/proc/self/mem", -1, 0},
  };
  for (const Case& c : cases) {
    auto* correlator = new RefusingCorrelator(NewCorrelator(), c.refuseFrom);
    CFcsRawRecorrelation recorrelation;
    ASSERT_TRUE(SetUpBoth(recorrelation, correlator)) << c.what;
    auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
    std::vector<int> made;
    EXPECT_FALSE(recorrelation.Recorrelate(*data, c.path.c_str(), made)) << c.what;
    EXPECT_TRUE(made.empty()) << c.what;
    EXPECT_EQ(data->GetNumberDataSets(), 0) << c.what;
    EXPECT_EQ(correlator->blocks, c.blocks) << c.what;
    EXPECT_EQ(correlator->overs, 0) << c.what;
    data->Release();
    correlator->Release();
  }
}

TEST_F(FcsRawRecorrelation, AFileOfNoPhotonsIsStartedAndEndedWithoutABlock) {
  const fs::path empty = folder / "empty.001";
  {
    std::ofstream out(empty, std::ios::binary);
    // The identification alone makes a raw file that is accepted but holds no photon records.
    out.write(kFcsRawDataIdentification, kFcsRawDataIdentificationBytes);
  }
  auto* correlator = new RefusingCorrelator(NewCorrelator(), -1);
  CFcsRawRecorrelation recorrelation;
  ASSERT_TRUE(SetUpBoth(recorrelation, correlator));
  auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  std::vector<int> made;
  EXPECT_TRUE(recorrelation.Recorrelate(*data, empty.string().c_str(), made));
  EXPECT_EQ(correlator->blocks, 0);
  EXPECT_EQ(correlator->overs, 1);
  // No photons is a valid result and not a failure: the three sets are still made, and each is
  // marked complete.
  EXPECT_EQ(made.size(), 3u);
  for (int g = 0; g < 3; ++g) EXPECT_TRUE(data->IsComplete(g, 0)) << g;
  data->Release();
  correlator->Release();
}

}  // namespace
}  // namespace FcsRawRecorrelationTests
