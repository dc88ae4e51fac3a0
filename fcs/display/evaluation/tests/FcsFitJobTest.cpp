// The correlation fit driver: what it hands the correlator (bounds, units,
// types, model), the fixed and skip rules, averages, the queue of a
// measurement with its auto-save, and fits through the real correlator that
// give back the diffusion time and particle number of a known curve.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <fstream>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsMessages.h"
#include "platform/base/Clock.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/document/FcsDocumentHost.h"
#include "fcs/display/document/FcsJobList.h"
#include "fcs/display/document/FcsOptions.h"
#include "fcs/display/evaluation/FcsApplyToAllFitJob.h"
#include "fcs/display/evaluation/FcsAverageFitJob.h"
#include "fcs/display/evaluation/FcsFitJob.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/testing/FcsTestApp.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/testing/SameFits.h"
#include "fcs/display/ui/FcsModeViews.h"
#include "fcs/display/ui/FcsReportLink.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/views/FcsReportBuilder.h"
#include "interfaces/correlator/Correlix.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/Apartment.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/win/UiService.h"

namespace fs = std::filesystem;
using yrel::fcs::testing::TakeBoxTexts;

namespace {

// The session root the document asks for its options, job list and permissions. A fit is refused
// when the document has none, so the fixture attaches this one before each test. Its answers let
// everything through without a box or a window.
class FitHost : public IFcsDocumentHost {
 public:
  IFcsOptionQuery* GetOptionQuery() override { return &options; }
  CWnd* GetFrameOwner() override { return nullptr; }
  BOOL IsSaveModifiedBoxOnClose() override { return FALSE; }
  CFcsJobList* GetHostJobList() override { return &jobs; }
  void MakeCurrentDocument(CFcsDocument*) override {}
  BOOL RouteDocumentCommand(FcsRoutedCommand, CFcsDocument*, int, int) override { return TRUE; }
  BOOL IsWriteToMethodAllowed() override { return TRUE; }
  BOOL ReuseParameters(CFcsMeasureParameters&) override { return TRUE; }
  CFcsOptions options;
  CFcsJobList jobs;
};

// A parameter object that records what it is given.
class RecordedParameter : public IParameter {
 public:
  // Answers itself for whatever interface is asked and leaves the count as it was. The count frees
  // nothing here, since the parameter is a plain member of the recorded fit.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE SetMaxValue(DOUBLE v) override { return high = v, S_OK; }
  HRESULT STDMETHODCALLTYPE SetMinValue(DOUBLE v) override { return low = v, S_OK; }
  HRESULT STDMETHODCALLTYPE SetValue(DOUBLE v) override { return value = v, S_OK; }
  // Besides the type, this marks the parameter as handed over. The type alone could not show that,
  // because P_FREE is also what an untouched parameter holds.
  HRESULT STDMETHODCALLTYPE SetType(PARAMETER_TYPE t) override {
    type = t;
    set = true;
    return S_OK;
  }
  // The starting -1 lies below every bound and start value the tests expect, so a setter that was
  // not called shows up as a wrong number.
  double low = -1, high = -1, value = -1;
  PARAMETER_TYPE type = P_FREE;
  bool set = false;
  ULONG references = 1;
};

// A fit that records the hand-over and answers fixed results.
class RecordedFit : public ICorrFit {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  // Each Init puts all ten parameters back to their defaults, so a test sees what the latest fit
  // handed over and nothing older. In the model test, one component with triplet is followed by
  // two without: unless cleared, tripletTime.set would still be true from the fit before.
  HRESULT STDMETHODCALLTYPE Init(USHORT type) override {
    model = type;
    for (auto* p : all()) *p = RecordedParameter{};
    return S_OK;
  }
  // By the COM rule, interfaces handed out through out parameters carry a reference that the
  // caller gives back; hence the AddRef on each.
  HRESULT STDMETHODCALLTYPE GetMainParameterInterface(IParameter** n, IParameter** s, IParameter** tf,
                                                      IParameter** tt) override {
    *n = &particles, *s = &structure, *tf = &tripletFraction, *tt = &tripletTime;
    for (IParameter* p : {*n, *s, *tf, *tt}) p->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetComponentParameterInterface(USHORT k, IParameter** f, IParameter** d) override {
    // Components are counted from 0, and the arrays hold three, so index 2 is the last one
    // answered.
    if (k > 2) return E_INVALIDARG;
    *f = &fraction[k], *d = &time[k];
    (*f)->AddRef();
    (*d)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetChiValue(DOUBLE* chi) override { return *chi = chiResult, S_OK; }
  // The two matrix calls answer E_NOTIMPL, yet the fits through this object end as "Successful
  // fit": the job does not need the matrix for a result.
  HRESULT STDMETHODCALLTYPE GetCorrelationMatrixSize(USHORT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCorrelationMatrix(DOUBLE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMainValueParameter(DOUBLE* n, DOUBLE* s, DOUBLE* tf, DOUBLE* tt) override {
    *n = mainResults[0], *s = mainResults[1], *tf = mainResults[2], *tt = mainResults[3];
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetComponentValueParameter(USHORT k, DOUBLE* f, DOUBLE* d) override {
    *f = fractionResults[k], *d = timeResults[k];
    return S_OK;
  }
  // Copies the three arrays, so that a test can look at them after FitCorrelation has returned,
  // whatever became of the caller's buffers.
  HRESULT STDMETHODCALLTYPE SetCorrelData(DOUBLE* x, DOUBLE* y, DOUBLE* w, ULONG n) override {
    lags.assign(x, x + n);
    values.assign(y, y + n);
    weights.assign(w, w + n);
    return S_OK;
  }
  // The particle start value is kept here because the next Init wipes the parameter;
  // handedParticles thus holds one value per fit, in the order of the fits. A fit is counted even
  // when startResult is a failure, so the tests can tell a failed fit from one that was not
  // started.
  HRESULT STDMETHODCALLTYPE StartFit() override {
    handedParticles.push_back(particles.value);
    return ++fits, startResult;
  }
  HRESULT STDMETHODCALLTYPE StopFit() override { return ++stops, S_OK; }

  // The parameters that Init clears. One added to the fit must be listed here too, or it keeps its
  // values from one fit to the next.
  std::vector<RecordedParameter*> all() {
    return {&particles, &structure, &tripletFraction, &tripletTime, &fraction[0], &time[0],
            &fraction[1], &time[1], &fraction[2], &time[2]};
  }
  RecordedParameter particles, structure, tripletFraction, tripletTime, fraction[3], time[3];
  // The results answered: N, structure, triplet fraction and time [ms]; each
  // component's fraction and time [ms]; chi.
  double mainResults[4] = {4.0, 6.0, 0.2, 0.003};
  double fractionResults[3] = {0.5, 0.6, 0.7}, timeResults[3] = {0.04, 0.08, 0.12};
  double chiResult = 0.002;
  USHORT model = 0;
  std::vector<double> lags, values, weights, handedParticles;
  int fits = 0, stops = 0;
  // What StartFit returns; E_FAIL here makes each following fit a failed one without touching the
  // curve or the records.
  HRESULT startResult = S_OK;
  ULONG references = 1;
};

// The lags grow by a factor of 1.1 per point, so 120 points run from 0.1 us to about 8.4 ms, well
// to both sides of the 50 us diffusion time. The whole decay is therefore in the curve.
constexpr int kRepeats = 3, kPoints = 120;

// G(tau) of one free component: 1 + 1 / (N (1 + tau/td) sqrt(1 + tau/(S^2 td))).
double Model(double n, double td, double s, double tau) {
  // All times are in seconds. At lag 0 the value is 1 + 1/N, for example 1.2 for five particles,
  // so zero lags give finite values too. At tau = td with S = 5 it has fallen to about 1.098.
  return 1 + 1 / (n * (1 + tau / td) * std::sqrt(1 + tau / (s * s * td)));
}

class FcsFitJobTest : public ::testing::Test {
 protected:
  // Runs before each test. CoInitialize must answer S_OK: S_FALSE would mean that COM was still
  // initialised on this thread from before. The correlator's server is registered for the tests
  // that fit through it, and box texts left over are thrown away, so that each test sees its own.
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
    TakeBoxTexts();
    document = new CFcsDocument;
    document->SetAutomationRoot(&host);
  }
  // The document goes first, while its host, a member of the fixture, still exists. Messages still
  // waiting are then handled before COM is closed, and the box texts are emptied for the next
  // test.
  void TearDown() override {
    delete document;
    yrel::fcs::testing::DrainMessages();
    yrel::platform::ClearUiScript();
    TakeBoxTexts();
    CoUninitialize();
  }
  // One position and kinetics step, three repeats, one auto-correlation
  // whose repeats have the given particle numbers (diffusion time 50 us).
  // Without the method kept, the data set has no measure parameters.
  void Measure(std::vector<double> particles = {5.0, 5.0, 5.0}, double leadingZeros = 0, const char* dir = "",
               bool keepMethod = true) {
    IFcsData* data = document->GetData();
    ASSERT_TRUE(data->AddDataSet(1, 1, kRepeats, 1, 1));
    CFcsMeasureParameters method;
    ASSERT_TRUE(method.PrepareForImport(0));  // one auto-correlation with a beam path
    FcsCorrelationRecord* entry = method.m_correlations.GetRecord(0);
    entry->CorrelationChannelA = 1;
    entry->FitNumberComponents = 1;
    // The start values are deliberately not those of the curve: 2 particles instead of 5 and 100
    // us instead of 50 us, so a result near the curve's values must come from a fit. The 2 also
    // marks a record that no fit has written, which the test of the ended queue relies on.
    entry->FitNumberParticles = 2;
    entry->FitDiffusionTime1 = 100e-6;
    entry->FitFraction1 = 1;
    // Type 0 means fixed. With the fraction and the structure parameter fixed, and no triplet, the
    // particle number and the diffusion time are left free.
    entry->FitFraction1Type = 0;
    entry->FitStructureParam = 5;
    entry->FitStructureParamType = 0;
    entry->FitSkipStartChannels = 0;
    method.MeasureTask.Assign("Fitted");
    // Giving a directory is what turns auto-save on. The file is then named after the measure
    // task, so the tests look for "Fitted" with the extension of the kind they expect.
    method.AutoSaveDirectory.Assign(dir);
    method.AutoSave = dir[0] != 0;
    method.AutoPrintMode = autoPrintMode;
    if (keepMethod) {
      ASSERT_TRUE(data->SetMeasureParameters(0, &method));
    }
    // Applied whether or not the method is kept, so the records have their start values even in a
    // data set without measure parameters.
    ASSERT_TRUE(data->ApplyMethodFitParameters(0, &method));
    ASSERT_TRUE(data->SetArraySizes(0, kPoints, 4, 4, 4));
    // Repeat -1 is the average. Its records are set along with those of the repeats, in both the
    // fit and the design record, so all of them start with the same model.
    for (int r = -1; r < kRepeats; ++r) Fit(r).UseTriplet = Design(r).UseTriplet = 0;
    for (int r = 0; r < kRepeats; ++r) {
      std::vector<double> lag(kPoints), g(kPoints);
      for (int i = 0; i < kPoints; ++i) {
        // The first leadingZeros points get lag 0. With 3, the first real lag is point 3, at 1e-7
        // * 1.1^3 s; the later points keep their places.
        lag[i] = i < leadingZeros ? 0.0 : 1e-7 * std::pow(1.1, i);
        g[i] = Model(particles[r], 50e-6, 5, lag[i]);
      }
      ASSERT_EQ(data->SetCorrelation(0, 0, 0, r, 0, g.data(), lag.data(), kPoints), kPoints);
      ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, r, 0, 2));
    }
  }
  // Measure copies this into the method, so a test must set it before calling Measure.
  LONG autoPrintMode = 0;
  // The record itself, not a copy: what a test writes here is what the next fit reads, and results
  // appear here afterwards. Repeat -1 gives the average's record. Design and Fit are separate
  // records of the same entry, and a fit may write one and leave the other alone.
  FcsFitParameters& Design(int repeat) {
    return *document->GetContainer()->GetDataSet(0)->GetDesignRecord(0, 0, repeat, 0);
  }
  FcsFitParameters& Fit(int repeat) {
    return *document->GetContainer()->GetDataSet(0)->GetFitRecord(0, 0, repeat, 0);
  }
  // A job fitting through the recorded fit.
  CFcsFitJob* Recorded() {
    // The caller releases the job. The recorded fit stays the fixture's and can serve several jobs
    // in turn, so its counts run on until a test sets them to 0.
    auto* job = new CFcsFitJob;
    job->UseDocumentForTesting(document);
    job->UseFitForTesting(&fake);
    return job;
  }

  FcsTestApp app;
  FitHost host;
  CFcsDocument* document = nullptr;
  RecordedFit fake;
};

TEST_F(FcsFitJobTest, TheHandOverScalesTimesByAThousandWithTheModelsBoundsAndTypes) {
  Measure();
  FcsFitParameters& d = Design(0);
  d.FitNumberComponents = 2;
  d.UseTriplet = 1;
  d.FitDiffusionTime2 = 2e-3;
  d.FitFraction2 = 0.25;
  d.FitFraction2Type = 7;  // any other value: start value
  d.FitTripletFraction = 0.1;
  d.FitTripletLifetime = 2e-6;
  d.SkipStart = 2;
  d.SkipEnd = 50;
  CFcsFitJob* job = Recorded();
  // TRUE, FALSE, TRUE fits the design record, FALSE, TRUE, FALSE the fit record, as the checks on
  // the two records show. The second and fourth numbers are the repeat, with -1 for the average.
  ASSERT_TRUE(job->FitCorrelation(TRUE, FALSE, TRUE, 0, 0, 0, 0));
  EXPECT_EQ(fake.model, 4) << "two components with triplet";
  struct Case {
    RecordedParameter* parameter;
    double low, high, value;
    PARAMETER_TYPE type;
  } cases[] = {{&fake.particles, 0.001, 2000, 2, P_FREE},        {&fake.structure, 0.1, 1000, 5, P_FIXED},
               {&fake.fraction[0], 0, 1, 1, P_FIXED},            {&fake.time[0], 0.001, 10000, 0.1, P_FREE},
               {&fake.fraction[1], 0, 1, 0.25, P_START},         {&fake.time[1], 0.001, 10000, 2.0, P_FREE},
               {&fake.tripletFraction, 0, 1, 0.1, P_FREE},       {&fake.tripletTime, 0.000001, 0.1, 0.002, P_FREE}};
  // The start values are the records' seconds times 1000: 100e-6 s becomes 0.1 and 2e-6 s becomes
  // 0.002. They are compared with a small tolerance because the product may be rounded; the bounds
  // are handed over as they stand.
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.parameter->low, c.low);
    EXPECT_DOUBLE_EQ(c.parameter->high, c.high);
    EXPECT_NEAR(c.parameter->value, c.value, 1e-12);
    EXPECT_EQ(c.parameter->type, c.type);
  }
  EXPECT_FALSE(fake.fraction[2].set) << "a third component is not handed over";
  // SkipStart and SkipEnd are point indices and both ends take part: 50 - 2 + 1 = 49.
  ASSERT_EQ(fake.lags.size(), 49u) << "points 2 to 50";
  EXPECT_NEAR(fake.lags[0], 1e-7 * std::pow(1.1, 2) * 1000, 1e-15);
  // The correlation values are passed a second time as the weights.
  EXPECT_EQ(fake.values, fake.weights);
  // Results come back in seconds, chi scaled by 1000, into the design only.
  EXPECT_DOUBLE_EQ(d.FitNumberParticles, 4.0);
  EXPECT_DOUBLE_EQ(d.FitDiffusionTime1, 40e-6);
  EXPECT_DOUBLE_EQ(d.FitDiffusionTime2, 80e-6);
  EXPECT_DOUBLE_EQ(d.FitTripletLifetime, 3e-6);
  EXPECT_DOUBLE_EQ(d.Chi, 2.0);
  EXPECT_STREQ(static_cast<const char*>(d.FitStateString), "Successful fit");
  // FitState 0 is a record not yet fitted, 1 a successful fit and 2 a failed one.
  EXPECT_EQ(d.FitState, 1);
  EXPECT_EQ(Fit(0).FitState, 0) << "the fit record is not written";
  job->Release();
}

// The model number is 2 * components - 1, plus 1 with triplet: three components with triplet give
// 6. One job runs all cases in a row, so the test also shows that each fit sets up its parameters
// afresh.
TEST_F(FcsFitJobTest, ModelTypesFollowComponentsAndTriplet) {
  Measure();
  struct Case {
    LONG components, triplet;
    USHORT model;
  } cases[] = {{1, 0, 1}, {1, 1, 2}, {2, 0, 3}, {2, 1, 4}, {3, 0, 5}, {3, 1, 6}};
  CFcsFitJob* job = Recorded();
  for (const Case& c : cases) {
    Design(0).FitNumberComponents = c.components;
    Design(0).UseTriplet = c.triplet;
    ASSERT_TRUE(job->FitCorrelation(TRUE, FALSE, TRUE, 0, 0, 0, 0));
    EXPECT_EQ(fake.model, c.model);
    EXPECT_EQ(fake.tripletTime.set, c.triplet != 0);
    EXPECT_EQ(fake.time[2].set, c.components == 3);
  }
  job->Release();
}

TEST_F(FcsFitJobTest, AllFixedFitsNothingAndChangesNothing) {
  Measure();
  FcsFitParameters& d = Design(0);
  d.UseTriplet = 0;
  // Measure has already fixed the structure parameter and the fraction, so fixing these two leaves
  // no free parameter. That counts as success, but the fit is not started and the record keeps its
  // state and text.
  d.FitNumberParticlesType = d.FitDiffusionTime1Type = 0;
  const CSafeString before = d.FitStateString;
  CFcsFitJob* job = Recorded();
  EXPECT_TRUE(job->FitCorrelation(TRUE, FALSE, TRUE, 0, 0, 0, 0));
  EXPECT_EQ(fake.fits, 0);
  EXPECT_STREQ(static_cast<const char*>(d.FitStateString), static_cast<const char*>(before));
  EXPECT_EQ(d.FitState, 0);
  job->Release();
}

TEST_F(FcsFitJobTest, LeadingZeroLagsAreDroppedAndTheSkipRangeIsClamped) {
  Measure({5, 5, 5}, 3);
  FcsFitParameters& d = Design(0);
  d.SkipStart = 0;
  d.SkipEnd = 100000;
  CFcsFitJob* job = Recorded();
  ASSERT_TRUE(job->FitCorrelation(TRUE, FALSE, TRUE, 0, 0, 0, 0));
  // Of 120 points the three with lag 0 go, which leaves 117. The skip range counts within what is
  // left, so an end of 100000 is cut to the last index, 116, and that number is written back to
  // the records.
  EXPECT_EQ(fake.lags.size(), static_cast<size_t>(kPoints - 3));
  EXPECT_GT(fake.lags[0], 0.0);
  EXPECT_EQ(d.SkipEnd, kPoints - 3 - 1);
  EXPECT_EQ(Fit(0).SkipEnd, kPoints - 3 - 1) << "stored back into both records";
  // SkipStart equal to SkipEnd: not enough data.
  d.SkipStart = d.SkipEnd = 10;
  // The clamped range went into both records, so both are set again. This fit reads the fit
  // record, and a range of a single point is turned down before StartFit, hence the unchanged
  // count.
  Fit(0).SkipStart = Fit(0).SkipEnd = 10;
  const int fits = fake.fits;
  EXPECT_FALSE(job->FitCorrelation(FALSE, TRUE, FALSE, 0, 0, 0, 0));
  EXPECT_EQ(fake.fits, fits);
  EXPECT_STREQ(static_cast<const char*>(Fit(0).FitStateString), "Not enough data for fit");
  EXPECT_TRUE(TakeBoxTexts().empty()) << "silently";
  job->Release();
}

// Dropping the leading zero lags would leave nothing here, so in this case no point is dropped:
// all 120 are handed over and SkipEnd becomes 119.
TEST_F(FcsFitJobTest, ACurveOfZeroLagsOnlyIsHandedOverWhole) {
  Measure({5, 5, 5}, kPoints);
  Design(0).SkipStart = 0;
  Design(0).SkipEnd = 100000;
  CFcsFitJob* job = Recorded();
  ASSERT_TRUE(job->FitCorrelation(TRUE, FALSE, TRUE, 0, 0, 0, 0));
  EXPECT_EQ(fake.lags.size(), static_cast<size_t>(kPoints));
  EXPECT_EQ(Design(0).SkipEnd, kPoints - 1);
  EXPECT_STREQ(static_cast<const char*>(Design(0).FitStateString), "Successful fit");
  job->Release();
}

TEST_F(FcsFitJobTest, ADocumentWithoutItsSessionRootIsNotFitted) {
  Measure();
  document->SetAutomationRoot(nullptr);
  CFcsFitJob* job = Recorded();
  EXPECT_FALSE(job->FitCorrelation(TRUE, FALSE, TRUE, 0, 0, 0, 0));
  EXPECT_EQ(fake.fits, 0);
  // Comparing the whole list checks that exactly one box came up. A range too short or a fit that
  // fails is marked in the record instead, without a box.
  EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"Internal program error\nInvalid parameter for FCS-Fit."});
  job->Release();
}

TEST_F(FcsFitJobTest, AFailedFitIsMarkedInTheRecordsChosen) {
  Measure();
  fake.startResult = E_FAIL;
  CFcsFitJob* job = Recorded();
  // With all three flags TRUE the outcome is written to both records, so the failure must show in
  // the design and in the fit record of repeat 1.
  EXPECT_FALSE(job->FitCorrelation(TRUE, TRUE, TRUE, 0, 1, 0, 1));
  EXPECT_EQ(Design(1).FitState, 2);
  EXPECT_EQ(Fit(1).FitState, 2);
  EXPECT_STREQ(static_cast<const char*>(Fit(1).FitStateString), "Fit failed");
  EXPECT_TRUE(TakeBoxTexts().empty());
  job->Release();
}

TEST_F(FcsFitJobTest, AnAveragesResultsAreTheMeanOfTheRepeatsNotExcluded) {
  Measure();
  // The repeats get 1, 2 and 3 particles and 10, 11 and 12 us, so the means are 2 and 11 us. The
  // recorded fit would answer 4 and 40 us, which tells a mean from a fit.
  for (int r = 0; r < kRepeats; ++r) Fit(r).FitNumberParticles = Design(r).FitNumberParticles = 1.0 + r;
  for (int r = 0; r < kRepeats; ++r) Fit(r).FitDiffusionTime1 = Design(r).FitDiffusionTime1 = (10.0 + r) * 1e-6;
  CFcsFitJob* job = Recorded();
  ASSERT_TRUE(job->FitCorrelation(FALSE, TRUE, FALSE, 0, -1, 0, -1));
  EXPECT_DOUBLE_EQ(Fit(-1).FitNumberParticles, 2.0);
  EXPECT_NEAR(Fit(-1).FitDiffusionTime1, 11e-6, 1e-18);
  EXPECT_STREQ(static_cast<const char*>(Fit(-1).FitStateString), "Successful fit");
  // Excluding the last repeat leaves 1 and 2, so the mean moves to 1.5. The average is worked out
  // anew at each call, not kept.
  ASSERT_TRUE(document->GetData()->SetExcluded(0, 2, TRUE));
  ASSERT_TRUE(job->FitCorrelation(FALSE, TRUE, FALSE, 0, -1, 0, -1));
  EXPECT_DOUBLE_EQ(Fit(-1).FitNumberParticles, 1.5) << "repeat 2 is excluded";
  // Type 1 has the averaged curve itself fitted, so the recorded fit's 4.0 replaces the mean. The
  // cast is needed because the field belongs to the concrete parameter class.
  static_cast<CFcsMeasureParameters*>(document->GetData()->GetMeasureParameters(0))->FitAverageType = 1;
  ASSERT_TRUE(job->FitCorrelation(FALSE, TRUE, FALSE, 0, -1, 0, -1));
  EXPECT_DOUBLE_EQ(Fit(-1).FitNumberParticles, 4.0) << "the fit of the averaged curve";
  job->Release();
}

// Results between the file's decimals (a triplet time of 75.9949999 us is
// shown "75.99", and the file's "75.995 us" "76.00"): saved in the text form
// and read back, every fit field and every cell of the result table is the
// one shown before the save.
TEST_F(FcsFitJobTest, TheResultsReadBackFromTheSavedFileAreTheOnesShownBeforeTheSave) {
  Measure();
  const fs::path path = fs::temp_directory_path() / ("fitresults_" + std::to_string(getpid()) + ".fcs");
  // Three components with triplet use every result the recorded fit can answer, so no fit field is
  // left out of the comparison.
  for (int r = -1; r < kRepeats; ++r) {
    Fit(r).UseTriplet = Design(r).UseTriplet = 1;
    Fit(r).FitNumberComponents = Design(r).FitNumberComponents = 3;
  }
  // Each result lies just beside a rounding step, where rounding once and rounding twice can
  // differ. 75.9949999 us cut to two decimals is 75.99, but rounded to three first it is 75.995,
  // and that is then shown as 76.00.
  fake.mainResults[0] = 2.0364999999;
  fake.mainResults[1] = 4.99995;
  fake.mainResults[2] = 0.0049999;
  fake.mainResults[3] = 0.0759949999;  // the triplet time
  fake.timeResults[0] = 0.0974999999;  // "97", the file's 97.500 us "98"
  fake.timeResults[1] = 1.0 / 3.0;
  fake.fractionResults[0] = 0.3334999;
  fake.chiResult = 1.234567891e-8;
  CFcsFitJob* job = Recorded();
  for (int r = 0; r < kRepeats; ++r) ASSERT_TRUE(job->FitCorrelation(FALSE, TRUE, FALSE, 0, r, 0, r)) << r;
  // The average comes last because its values are the means of the repeats' results, which must
  // already be in their records.
  ASSERT_TRUE(job->FitCorrelation(FALSE, TRUE, FALSE, 0, -1, 0, -1));
  job->Release();
  CFcsData& shown = *document->GetContainer();
  ASSERT_TRUE(CFcsDataFile::Write(shown, path.string().c_str(), TRUE, nullptr));
  auto* back = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  ASSERT_TRUE(CFcsDataFile::Read(*back, path.string().c_str(), kFcsFileVersion21, nullptr));
  yrel::fcs::testing::ExpectSameFits(shown, *back);
  yrel::fcs::testing::ExpectSameTable(shown, *back);
  // And the results kept are the fit's to the file's decimals.
  EXPECT_NEAR(Fit(0).FitTripletLifetime, 75.995e-6, 1e-15);
  // The record holds the result rounded to three decimals, not the raw 2.0364999999. Because it is
  // rounded when it is taken, saving and reading back cannot change what is shown.
  EXPECT_NEAR(Fit(0).FitNumberParticles, 2.036, 1e-12);
  EXPECT_NEAR(Fit(0).FitDiffusionTime2, 333.333e-6, 1e-15);
  back->Release();
  fs::remove(path);
  EXPECT_TRUE(TakeBoxTexts().empty());
}

// Each repeat has its own particle number, 4, 5 and 6, so a result stored with the wrong repeat
// would be noticed. The structure parameter is fixed at 5, the value the curves were made with,
// and both results must come within 0.1 percent.
TEST_F(FcsFitJobTest, TheCorrelatorGivesBackTheDiffusionTimeAndParticleNumberOfTheCurve) {
  Measure({4.0, 5.0, 6.0});
  CFcsFitJob* job = new CFcsFitJob;
  job->UseDocumentForTesting(document);
  // FitCorrelation is called directly on this thread here, so the test opens the correlator itself
  // and closes it before releasing the job. The queue tests leave this to the job.
  ASSERT_TRUE(job->OpenCorrelator());
  for (int r = 0; r < kRepeats; ++r) {
    ASSERT_TRUE(job->FitCorrelation(FALSE, TRUE, FALSE, 0, r, 0, r)) << r;
    EXPECT_NEAR(Fit(r).FitNumberParticles, 4.0 + r, 1e-3 * (4.0 + r));
    EXPECT_NEAR(Fit(r).FitDiffusionTime1, 50e-6, 50e-9);
    EXPECT_EQ(Fit(r).FitState, 1);
  }
  job->CloseCorrelator();
  job->Release();
}

TEST_F(FcsFitJobTest, TheMeasurementsQueueIsFittedAndAutoSavedPointByPoint) {
  const fs::path folder = fs::temp_directory_path() / ("fitqueue_" + std::to_string(getpid()));
  fs::create_directories(folder);
  Measure({4.0, 5.0, 6.0}, 0, folder.string().c_str());
  document->m_methodDevelopment = FALSE;
  // Marked as changed on purpose: the flag being clear at the end is the sign that the points were
  // saved.
  document->SetModifiedFlag(TRUE);
  auto* job = new CFcsFitJob;
  ASSERT_TRUE(job->Setup(&host, document, kFcsFitQueueMode, 0, 0));
  for (int r = 0; r < kRepeats; ++r) ASSERT_TRUE(job->EnqueueFit(0, 0, r, 0, 0));
  // The average is queued behind its repeats, so their results exist when its mean is taken: (4 +
  // 5 + 6) / 3 = 5.
  ASSERT_TRUE(job->EnqueueFit(0, 0, -1, 0, 0));
  job->EndOfQueue();
  // The job ends on its own thread once EndOfQueue has said that nothing more will come. The wait
  // gives it up to 400 * 50 ms = 20 s; the ASSERT after it keeps the test from judging results
  // while the job still runs.
  for (int i = 0; i < 400 && !job->IsDone(); ++i) Sleep(50);
  ASSERT_TRUE(job->IsDone());
  EXPECT_TRUE(job->IsNormalEnd());
  for (int r = 0; r < kRepeats; ++r) EXPECT_NEAR(Fit(r).FitNumberParticles, 4.0 + r, 1e-2) << r;
  EXPECT_NEAR(Fit(-1).FitNumberParticles, 5.0, 1e-2) << "the mean of the repeats";
  EXPECT_FALSE(document->IsModified()) << "every point was saved";
  auto back = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  ASSERT_TRUE(CFcsDataFile::Read(*back, (folder / "Fitted.fcs").string().c_str(), kFcsFileVersion21, nullptr));
  for (int r = 0; r < kRepeats; ++r) EXPECT_NEAR(back->GetFitNumberParticles(0, r), 4.0 + r, 1e-2);
  back->Release();
  job->Release();
  EXPECT_TRUE(TakeBoxTexts().empty());
  fs::remove_all(folder);
}

// A queue whose first fit fails ends there; the points of its data set are
// still auto-saved as they are, and the document is then saved.
TEST_F(FcsFitJobTest, AQueueEndedByAFailedFitStillAutoSavesItsDataSet) {
  const fs::path folder = fs::temp_directory_path() / ("fitfail_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  Measure({4.0, 5.0, 6.0}, 0, folder.string().c_str());
  // A range of one point makes the first fit fail before the correlator is asked. The fit record
  // is the one to change, since the queue fits that one.
  Fit(0).SkipStart = Fit(0).SkipEnd = 10;
  document->m_methodDevelopment = FALSE;
  document->SetModifiedFlag(TRUE);
  auto* job = new CFcsFitJob;
  ASSERT_TRUE(job->Setup(&host, document, kFcsFitQueueMode, 0, 0));
  // The job may already have met the failing first element while these are added; elements are
  // still accepted then.
  for (int r = 0; r < kRepeats; ++r) ASSERT_TRUE(job->EnqueueFit(0, 0, r, 0, 0));
  job->EndOfQueue();
  for (int i = 0; i < 400 && !job->IsDone(); ++i) Sleep(50);
  ASSERT_TRUE(job->IsDone());
  EXPECT_FALSE(job->IsNormalEnd());
  EXPECT_STREQ(static_cast<const char*>(Fit(0).FitStateString), "Not enough data for fit");
  // 2.0 is the start value from Measure, so this record was not fitted. The saved file must show
  // the same 2.0 for every repeat.
  EXPECT_DOUBLE_EQ(Fit(1).FitNumberParticles, 2.0) << "the queue ended before repeat 1";
  EXPECT_FALSE(document->IsModified()) << "every point was saved";
  auto back = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  ASSERT_TRUE(CFcsDataFile::Read(*back, (folder / "Fitted.fcs").string().c_str(), kFcsFileVersion21, nullptr));
  for (int r = 0; r < kRepeats; ++r) EXPECT_DOUBLE_EQ(back->GetFitNumberParticles(0, r), 2.0) << r;
  back->Release();
  job->Release();
  EXPECT_TRUE(TakeBoxTexts().empty());
  fs::remove_all(folder);
}

// An error inside a print step is shown once and ends the printing only:
// every element of the queue is still fitted.
TEST_F(FcsFitJobTest, AnErrorInAPrintStepEndsThePrintingButNotTheFits) {
  // A fresh container and a method that is not kept give a data set without measure parameters,
  // which is what the print step stumbles over. The check after Measure makes sure of this
  // precondition.
  document->ReplaceContainer(new CFcsData());
  Measure({4.0, 5.0, 6.0}, 0, "", false);
  ASSERT_EQ(document->GetData()->GetMeasureParameters(0), nullptr);
  document->m_methodDevelopment = TRUE;
  FcsTestApp app;
  HWND frame = yrel::fcs::testing::MakeReportingFrame(app);
  ASSERT_NE(frame, nullptr);
  auto* job = new CFcsFitJob;
  ASSERT_TRUE(job->Setup(&host, document, kFcsFitQueueMode, 0, 0));
  for (int r = 0; r < kRepeats; ++r) ASSERT_TRUE(job->EnqueueFit(0, 0, r, 0, 0));
  job->EndOfQueue();
  // This thread has to handle messages while it waits, because the job's boxes and print steps
  // come to it from the worker. The drain after the loop takes whatever was posted just before the
  // job ended.
  for (int i = 0; i < 2000 && !job->IsDone(); ++i) {
    yrel::fcs::testing::DrainMessages();
    Sleep(10);
  }
  ASSERT_TRUE(job->IsDone());
  yrel::fcs::testing::DrainMessages();
  EXPECT_TRUE(job->IsNormalEnd());
  for (int r = 0; r < kRepeats; ++r) EXPECT_NEAR(Fit(r).FitNumberParticles, 4.0 + r, 1e-2) << r;
  // Three elements were queued but there is one box: after the first error no further print step
  // is tried.
  EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"Internal program error\nInvalid parameter for auto print."});
  job->Release();
  // The main frame is taken out of the application before its window is destroyed, so that no
  // report can be sent to a window that is gone.
  app.SetMainFrame(nullptr);
  DestroyWindow(frame);
}

// The pages of a PDF file; -1 when there is none.
int PdfPages(const fs::path& path) {
  if (!fs::exists(path)) return -1;
  std::ifstream in(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int pages = 0;
  // The search text also matches the page tree's "/Type /Pages", so a hit counts only when the
  // twelfth character is not that "s". A file with one tree node and three pages gives four hits
  // and the answer 3.
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

// The pages of a print run's files: <stem>.pdf and the later runs of pages
// in <stem>-N.pdf; -1 when there is none.
int PrintRunPages(const fs::path& folder, const std::string& stem) {
  if (!fs::exists(folder / (stem + ".pdf"))) return -1;
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 tests for a prefix. For the stem "Fitted", "Fitted.pdf" and
    // "Fitted-2.pdf" are counted, while the auto-saved "Fitted.fcs" in the same folder is not.
    if (name == stem + ".pdf" || (name.rfind(stem + "-", 0) == 0 && entry.path().extension() == ".pdf"))
      pages += PdfPages(entry.path());
  }
  return pages;
}

TEST_F(FcsFitJobTest, TheQueuePrintsThePreviewsReportOfEachFittedElementIntoPdfsBesideTheAutoSaveFile) {
  struct Case {
    const char* name;
    LONG mode;
    BOOL methodDevelopment;
    bool folderExists;
    bool printed;
    int failures;   // "Auto print failed." boxes
  } cases[] = {
      {"full report", 1, FALSE, true, true, 0},
      {"compressed report", 3, FALSE, true, true, 0},
      {"mode 0", 0, FALSE, true, false, 0},
      {"method development", 1, TRUE, true, false, 0},
      {"no folder", 1, FALSE, false, false, 1},
  };
  // The worker's reports become boxes through the main frame; the report
  // prints on this thread, the one of the document's windows.
  FcsTestApp app;
  HWND frame = yrel::fcs::testing::MakeReportingFrame(app);
  ASSERT_NE(frame, nullptr);
  RegisterFcsReportBuilder();  // the report only: the other tests keep their plain panes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = fs::temp_directory_path() / ("fitprint_" + std::to_string(getpid()));
    fs::remove_all(folder);
    if (c.folderExists) fs::create_directories(folder);
    // Each case starts with a new document, so no window, report or page count is carried over
    // from the case before. The last one is left to TearDown.
    delete document;
    document = new CFcsDocument;
    document->SetAutomationRoot(&host);
    // Has to come before Measure, which copies the mode into the method.
    autoPrintMode = c.mode;
    Measure({4.0, 5.0, 6.0}, 0, folder.string().c_str());
    document->m_methodDevelopment = c.methodDevelopment;
    ASSERT_TRUE(document->OpenWindow(kFcsViewCorrelation, FALSE));
    document->SetAutoDelete(FALSE);  // the test deletes it
    auto* job = new CFcsFitJob;
    ASSERT_TRUE(job->Setup(&host, document, kFcsFitQueueMode, 0, 0));
    for (int r = 0; r < kRepeats; ++r) ASSERT_TRUE(job->EnqueueFit(0, 0, r, 0, 0));
    ASSERT_TRUE(job->EnqueueFit(0, 0, -1, 0, 0));
    job->EndOfQueue();
    for (int i = 0; i < 2000 && !job->IsDone(); ++i) {
      yrel::fcs::testing::DrainMessages();
      Sleep(10);
    }
    ASSERT_TRUE(job->IsDone());
    yrel::fcs::testing::DrainMessages();
    EXPECT_TRUE(job->IsNormalEnd()) << "a failed print run stops no fit";
    for (int r = 0; r < kRepeats; ++r) EXPECT_NEAR(Fit(r).FitNumberParticles, 4.0 + r, 1e-2) << r;
    job->Release();
    CReportEditor* report = document->WindowSet().GetReportEditor();
    auto* preview = dynamic_cast<CFcsPreviewView*>(document->WindowSet().GetView(kFcsViewPreview));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(preview, nullptr);
    if (c.printed) {
      // Every page of the preview's report went out once, in the report's kind.
      EXPECT_GT(report->GetPageCount(), 0);
      // The pages found on disk, added over all files of the run, must equal the report's: fewer
      // would mean a page lost, more a page printed twice.
      EXPECT_EQ(PrintRunPages(folder, "Fitted"), report->GetPageCount());
      EXPECT_EQ(preview->GetPrintedPages(), report->GetPageCount());
      EXPECT_EQ(preview->GetAutoPrintKind(), c.mode);
      ASSERT_NE(preview->GetReport(), nullptr);
      // The full report gets one entry for each of the three repeats and one for the average, four
      // in all. The compressed kind, mode 3, writes none.
      EXPECT_EQ(preview->GetReport()->GetEntriesWritten(), c.mode == 3 ? 0 : kRepeats + 1) << "one entry per element";
    } else {
      EXPECT_EQ(PrintRunPages(folder, "Fitted"), -1);
    }
    const std::vector<std::string> boxes = TakeBoxTexts();
    // Only this text is counted; other boxes in the list do not decide the case.
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), std::string("Auto print failed.")), c.failures);
    document->WindowSet().DestroyWindows();
    yrel::fcs::testing::DrainMessages();
    fs::remove_all(folder);
  }
  // Undoes the registration made above, so that later tests get their plain panes again.
  SetFcsReportMaker(nullptr);
  app.SetMainFrame(nullptr);
  DestroyWindow(frame);
}

// Runs a single-run job on its thread to its end.
template <typename Job>
bool RunToEnd(Job* job, FitHost& host, CFcsDocument* document, int first, int second) {
  // In a single run the last two arguments name the data set and the entry. Setup starts the job,
  // and the loop waits up to 400 * 20 ms = 8 s without handling messages, so it suits jobs that
  // need nothing from this thread. A false answer means that the job did not start or did not end
  // in time.
  if (!job->Setup(&host, document, kFcsFitSingleRun, first, second)) return false;
  for (int i = 0; i < 400 && !job->IsDone(); ++i) Sleep(20);
  return job->IsDone();
}

TEST_F(FcsFitJobTest, ApplyToAllFitsEveryRepeatAndTheAverageOfTheSameNameWithTheTemplate) {
  Measure();
  // The template is repeat 1, while the walk begins elsewhere. The other design records still hold
  // 2, so 3.25 in the very first fit shows that the template's settings were used.
  Design(1).FitNumberParticles = 3.25;  // the template's start value
  auto* job = new CFcsApplyToAllFitJob;
  job->UseFitForTesting(&fake);
  ASSERT_TRUE(RunToEnd(job, host, document, 0, 1));
  EXPECT_EQ(fake.fits, kRepeats + 1) << "three repeats and the average";
  ASSERT_FALSE(fake.handedParticles.empty());
  EXPECT_DOUBLE_EQ(fake.handedParticles[0], 3.25) << "the template's design settings";
  for (int r = -1; r < kRepeats; ++r) {
    EXPECT_EQ(Fit(r).FitState, 1) << r;
    EXPECT_EQ(Design(r).FitState, 1) << r;
  }
  EXPECT_TRUE(job->AllFitted());
  EXPECT_DOUBLE_EQ(job->GetProgress(), 1.0);
  job->Release();

  // The first failed fit ends the walk and the run says so.
  fake.fits = 0;
  fake.startResult = E_FAIL;
  auto* failing = new CFcsApplyToAllFitJob;
  failing->UseFitForTesting(&fake);
  ASSERT_TRUE(RunToEnd(failing, host, document, 0, 1));
  // The recorded fit counts a failed start as well, so 1 means that the walk stopped after its
  // first try instead of going on to the other three.
  EXPECT_EQ(fake.fits, 1);
  EXPECT_FALSE(failing->AllFitted());
  EXPECT_FALSE(failing->IsExchangeStopRequested()) << "the run still ends as a successful one";
  failing->Release();
}

// The table's selection follows a job's current element: the fit of one
// entry (Preview) names that entry, not the first repeat's correlations.
TEST_F(FcsFitJobTest, AFitOfOneEntryNamesThatEntryAsItsCurrentElement) {
  Measure();
  // Neither number is 0, so a job that simply named the first repeat would not pass.
  for (int repeat : {2, 1}) {
    CFcsFitJob* job = Recorded();
    ASSERT_TRUE(RunToEnd(job, host, document, 0, repeat)) << repeat;
    FcsElement current;
    ASSERT_TRUE(job->GetCurrentElement(current));
    EXPECT_EQ(current.repeat, repeat);
    EXPECT_EQ(current.correlation, 0) << "one correlation, not every correlation of its position";
    EXPECT_EQ(current.dataSet, 0);
    job->Release();
  }
}

TEST_F(FcsFitJobTest, TheAverageRefitUsesTheFitRecordAndSkipsWhatIsNotAnAverage) {
  Measure();
  ASSERT_TRUE(document->GetData()->SetMeasureFlags(0, 0, 0, 0, 0, 2));
  struct Case {
    int repeat;
    // The numbers -1 and 3 end as finished jobs without a fit. With 0 there is one fit, and its
    // outcome lands in the average's record, as the last check of the test shows.
    int fits;
  } cases[] = {{-1, 0}, {kRepeats, 0}, {0, 1}};
  for (const Case& c : cases) {
    fake.fits = 0;
    auto* job = new CFcsAverageFitJob;
    job->UseFitForTesting(&fake);
    ASSERT_TRUE(RunToEnd(job, host, document, 0, c.repeat));
    EXPECT_EQ(fake.fits, c.fits) << c.repeat;
    job->Release();
  }
  EXPECT_EQ(Fit(-1).FitState, 1);
}

TEST_F(FcsFitJobTest, WritingToTheMethodCopiesTheDesignValuesIntoTheEntryOfTheSameChannels) {
  Measure();
  Design(0).FitNumberParticles = 7.5;
  Design(0).FitDiffusionTime1 = 33e-6;
  Design(0).SkipStart = 4;
  CFcsMeasureParameters method;
  method.m_correlations.SetCount(2);
  // The entry for channel 1 is put second on purpose: the match goes by channel, not by position.
  // The first entry, for channel 2, must keep its 0.
  method.m_correlations.GetRecord(0)->CorrelationChannelA = 2;
  method.m_correlations.GetRecord(1)->CorrelationChannelA = 1;
  ASSERT_TRUE(CFcsFitJob::WriteFitParametersToMethod(&method, document->GetData(), 0, 0));
  EXPECT_DOUBLE_EQ(method.m_correlations.GetRecord(1)->FitNumberParticles, 7.5);
  EXPECT_DOUBLE_EQ(method.m_correlations.GetRecord(1)->FitDiffusionTime1, 33e-6);
  EXPECT_EQ(method.m_correlations.GetRecord(1)->FitSkipStartChannels, 4);
  EXPECT_DOUBLE_EQ(method.m_correlations.GetRecord(0)->FitNumberParticles, 0.0);
  // Now no entry has channel 1, and the copy throws instead of choosing another entry. The
  // exception is thrown as a pointer, so whoever catches it must call Delete.
  method.m_correlations.GetRecord(1)->CorrelationChannelA = 3;
  try {
    CFcsFitJob::WriteFitParametersToMethod(&method, document->GetData(), 0, 0);
    FAIL() << "no entry of the same channels";
  } catch (CFcsException* e) {
    EXPECT_STREQ(static_cast<const char*>(e->GetText()), "The correlation type could not be found in the method.");
    e->Delete();
  }
}

}  // namespace
