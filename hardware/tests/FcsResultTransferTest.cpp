// The controller's copy of a run's results into the display server's
// buffers when the correlator fails part way: the correlator's class is
// served by a wrapper around the real one whose modules fail the reading of
// their cut data.
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>

#include "hardware/tests/FcsClientFixture.h"
#include "platform/com/ClassObjects.h"

namespace yrel::fcsclient {
namespace {

// Picks which of the two cut reads in FaultyModule fails: the count itself, or the pairs after a
// count that succeeded. The controller has got one step further in the second case, so the two
// leave different traces in its buffers.
enum class CutFault { kCountFails, kPairsFail };

// A correlation module that forwards to the real one, but for its cut data.
class FaultyModule final : public ICorrModule {
 public:
  // real_ is a CComPtr and takes its own reference, so the caller may drop its pointer afterwards.
  // The wrapper itself starts with one reference, which belongs to whoever called new.
  FaultyModule(ICorrModule* real, CutFault fault) : real_(real), fault_(fault) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Other interfaces are refused rather than passed on to the real module: a pointer from there
    // would lead round the wrapper and its failing reads.
    if (iid != IID_IUnknown && iid != __uuidof(ICorrModule)) return E_NOINTERFACE;
    *out = static_cast<ICorrModule*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because refs_ no longer exists after the delete.
    const ULONG left = --refs_;
    if (!left) delete this;
    return left;
  }
  // From here on arguments, out values and results pass through unchanged, so everything but the
  // cut data is what the real module computed.
  STDMETHODIMP Init(LONG a, ULONG b, ULONG c, FLOAT d, INT e, FLOAT f) override { return real_->Init(a, b, c, d, e, f); }
  STDMETHODIMP SetHardwareConfiguration(FLOAT a, LONG b, USHORT c, USHORT d) override {
    return real_->SetHardwareConfiguration(a, b, c, d);
  }
  STDMETHODIMP SetBaseLineCorrection(LONG a) override { return real_->SetBaseLineCorrection(a); }
  STDMETHODIMP SetAutoCut(BOOL a) override { return real_->SetAutoCut(a); }
  STDMETHODIMP SetAutoCutCutThreshold(ULONG a, ULONG b, ULONG c, ULONG d) override {
    return real_->SetAutoCutCutThreshold(a, b, c, d);
  }
  STDMETHODIMP SetUserCut(LONG a) override { return real_->SetUserCut(a); }
  STDMETHODIMP SetCountRateChannelCut(LONG a) override { return real_->SetCountRateChannelCut(a); }
  STDMETHODIMP SetCountRateBufferSizeA(ULONG a) override { return real_->SetCountRateBufferSizeA(a); }
  STDMETHODIMP SetCountRateBufferSizeB(ULONG a) override { return real_->SetCountRateBufferSizeB(a); }
  STDMETHODIMP GetCountRateBufferA(DOUBLE* a, DOUBLE* b, ULONG* c) override { return real_->GetCountRateBufferA(a, b, c); }
  STDMETHODIMP GetCountRateBufferB(DOUBLE* a, DOUBLE* b, ULONG* c) override { return real_->GetCountRateBufferB(a, b, c); }
  STDMETHODIMP SetHistogramBufferSizeA(ULONG a) override { return real_->SetHistogramBufferSizeA(a); }
  STDMETHODIMP SetHistogramBufferSizeB(ULONG a) override { return real_->SetHistogramBufferSizeB(a); }
  STDMETHODIMP GetHistogramBufferA(DOUBLE* a, DOUBLE* b, ULONG* c) override { return real_->GetHistogramBufferA(a, b, c); }
  STDMETHODIMP GetHistogramBufferB(DOUBLE* a, DOUBLE* b, ULONG* c) override { return real_->GetHistogramBufferB(a, b, c); }
  STDMETHODIMP SetDensityHistogramIntegrationTime(FLOAT a) override { return real_->SetDensityHistogramIntegrationTime(a); }
  STDMETHODIMP SetDensityHistogramSizeA(ULONG a) override { return real_->SetDensityHistogramSizeA(a); }
  STDMETHODIMP SetDensityHistogramSizeB(ULONG a) override { return real_->SetDensityHistogramSizeB(a); }
  STDMETHODIMP GetDensityHistogramBufferA(DOUBLE* a, DOUBLE* b, ULONG* c) override {
    return real_->GetDensityHistogramBufferA(a, b, c);
  }
  STDMETHODIMP GetDensityHistogramBufferB(DOUBLE* a, DOUBLE* b, ULONG* c) override {
    return real_->GetDensityHistogramBufferB(a, b, c);
  }
  STDMETHODIMP GetCorrelBufferSize(ULONG* a) override { return real_->GetCorrelBufferSize(a); }
  STDMETHODIMP GetCorrelationCurveBuffer(DOUBLE* a, DOUBLE* b, ULONG* c) override {
    return real_->GetCorrelationCurveBuffer(a, b, c);
  }
  // One cut section reported, whose pairs cannot then be read; or no count.
  STDMETHODIMP GetNumberOfNewCutData(ULONG* count) override {
    // On this failure *count stays unwritten. Otherwise the count is in single values, two to a
    // section, so 2 is the one section that the kPairsFail case expects in "CutSections".
    if (fault_ == CutFault::kCountFails) return E_FAIL;
    *count = 2;
    return S_OK;
  }
  // Fails whatever fault_ says and leaves the caller's buffer as it was.
  STDMETHODIMP GetNewCutData(DOUBLE*) override { return E_FAIL; }
  STDMETHODIMP SetUserCutData(DOUBLE* a, ULONG b) override { return real_->SetUserCutData(a, b); }
  STDMETHODIMP GetCutInformation(ULONG* a, FLOAT* b) override { return real_->GetCutInformation(a, b); }
  STDMETHODIMP GetICorrFit(ICorrFit** a) override { return real_->GetICorrFit(a); }

 private:
  // Private, so that the object can only live on the heap and end through Release.
  ~FaultyModule() = default;
  CComPtr<ICorrModule> real_;
  CutFault fault_;
  std::atomic<ULONG> refs_{1};
};

// Passes the run control and the raw data to the real correlator, so that it correlates as usual,
// and changes only the modules it hands out: each comes wrapped in a FaultyModule with the same
// fault.
class FaultyCorrelator final : public IDEZArezadirid {
 public:
  FaultyCorrelator(IDEZArezadirid* real, CutFault fault) : real_(real), fault_(fault) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != __uuidof(IDEZArezadirid)) return E_NOINTERFACE;
    *out = static_cast<IDEZArezadirid*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --refs_;
    if (!left) delete this;
    return left;
  }
  STDMETHODIMP SetNumberOfCorrelationModules(INT n) override { return real_->SetNumberOfCorrelationModules(n); }
  STDMETHODIMP MeasurementStart() override { return real_->MeasurementStart(); }
  STDMETHODIMP Append2RawData(BYTE* b, INT n) override { return real_->Append2RawData(b, n); }
  STDMETHODIMP MeasurementOver() override { return real_->MeasurementOver(); }
  STDMETHODIMP MeasurementUserAbort() override { return real_->MeasurementUserAbort(); }
  STDMETHODIMP GetCorrelationModule(INT index, ICorrModule** module) override {
    if (!module) return E_POINTER;
    *module = nullptr;
    // Holds the real module only for this call; the wrapper takes a reference of its own. Each
    // call makes a new wrapper, whose first reference goes to the caller.
    CComPtr<ICorrModule> real;
    const HRESULT hr = real_->GetCorrelationModule(index, &real);
    // A success without a module also becomes a failure, since the wrapper forwards to its pointer
    // without checking it.
    if (FAILED(hr) || !real) return FAILED(hr) ? hr : E_FAIL;
    *module = new FaultyModule(real, fault_);
    return S_OK;
  }
  STDMETHODIMP GetICorrFit(ICorrFit** fit) override { return real_->GetICorrFit(fit); }

 private:
  ~FaultyCorrelator() = default;
  CComPtr<IDEZArezadirid> real_;
  CutFault fault_;
  std::atomic<ULONG> refs_{1};
};

// Serves the wrapper under the correlator's class while it lives.
class FaultyCorrelatorClass final : public IClassFactory {
 public:
  // Neither call's result is checked here; Ready() tells afterwards whether both worked.
  explicit FaultyCorrelatorClass(CutFault fault) : fault_(fault) {
    // The real class, from its library, before this one stands in for it.
    CoGetClassObject(CLSID_DEZArezadirid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                     reinterpret_cast<void**>(&real_));
    // REGCLS_MULTIPLEUSE lets this one registration serve any number of creations. A failed
    // registration leaves cookie_ at 0.
    CoRegisterClassObject(CLSID_DEZArezadirid, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
  }
  // COM must forget the pointer before the object goes; later creations then reach the library's
  // class again.
  ~FaultyCorrelatorClass() {
    if (cookie_) CoRevokeClassObject(cookie_);
  }
  // To be asked before the first creation, because CreateInstance uses real_ unchecked.
  bool Ready() const { return real_ && cookie_; }
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  // The counts are constants and nothing deletes the object: its life is that of the scope it is
  // declared in, so that scope must outlast its use by COM. QueryInterface therefore adds no
  // reference either.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    CComPtr<IDEZArezadirid> real;
    // Goes to the saved factory directly. A creation by CLSID would come back to this class and
    // recurse.
    const HRESULT hr = real_->CreateInstance(nullptr, __uuidof(IDEZArezadirid), reinterpret_cast<void**>(&real));
    if (FAILED(hr)) return hr;
    auto* wrapper = new FaultyCorrelator(real, fault_);
    const HRESULT answer = wrapper->QueryInterface(iid, out);
    // Drops the reference from new. After a successful QueryInterface the caller's one remains (1
    // + 1 - 1); after a refused one the count reaches 0 and the wrapper deletes itself.
    wrapper->Release();
    return answer;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  CComPtr<IClassFactory> real_;
  CutFault fault_;
  DWORD cookie_ = 0;
};

struct TransferCase {
  const char* name;
  CutFault fault;
  // The value expected in detector 1's "CutSections" cell after the run.
  int32_t cutSections;
};

// Found by GoogleTest through the argument's type; without it a failure would show the parameter
// as raw bytes.
void PrintTo(const TransferCase& c, std::ostream* out) { *out << c.name; }

class FcsResultTransferTest : public FcsControllerClientTest, public ::testing::WithParamInterface<TransferCase> {};

// A correlator call that fails ends the copy of the detectors' traces and
// histograms at once, after what that call's predecessors delivered; the
// correlation curves are still copied.
TEST_P(FcsResultTransferTest, AFailingCutReadEndsTheChannelsButTheCorrelationsAreStillTaken) {
  const TransferCase& c = GetParam();
  {
    // Declared first in the block, so it is destroyed last, after the shared sets, yet before the
    // fixture's teardown. It has to be registered before the controller creates its correlator, or
    // that would be the real one.
    FaultyCorrelatorClass correlatorClass(c.fault);
    ASSERT_TRUE(correlatorClass.Ready());
    FcsSample sample;  // N = 2, 100 us, 200 kHz over both detectors
    sample.seed = 41;
    SimulatedBoard::Instance().SetFcsSample(sample);
    Unpaced();
    DescribeBeamPath();
    Correlations({{1, 0}, {2, 0}});
    fcs->put_MeasureTime(2.0);
    fcs->put_MeasureRepeatCount(1);
    LONG size = 0;
    fcs->GetCorrelationBufferSize(&size);
    // The check for more than 50 used points at the end could not hold in a smaller buffer.
    ASSERT_GT(size, 50);
    // The dimensions given to these three sets are repeated in the Set...Buffer calls below and
    // must agree with them.
    SharedSet correlation("fcs/faulty-correlation", Dims(2, 1, 1, 1, int(size)), false);
    SharedSet rate("fcs/faulty-rate", Dims(2, 1, 1, 1, 500), true);
    SharedSet density("fcs/faulty-density", Dims(2, 1, 1, 1, 200), false);
    VARIANT_BOOL ok = VARIANT_FALSE;
    // The call reports in two ways, by its HRESULT and by ok, so both are checked here and for the
    // calls that follow.
    ASSERT_EQ(fcs->SetCorrelationBuffer(2, 1, 1, 1, size, correlation.Name("Time"), correlation.Name("Value"),
                                        correlation.Name("Usage"), correlation.Name("CutSections"), &ok),
              S_OK);
    ASSERT_TRUE(ok);
    ASSERT_EQ(fcs->SetCountRateBuffer(2, 1, 1, 1, 500, rate.Name("Time"), rate.Name("Value"), rate.Name("CutData"),
                                      rate.Name("Usage"), rate.Name("CutSections"), &ok),
              S_OK);
    ASSERT_TRUE(ok);
    ASSERT_EQ(fcs->SetPulseDensityHistogramBuffer(2, 1, 1, 1, 200, density.Name("Time"), density.Name("Value"),
                                                  density.Name("Usage"), density.Name("CutSections"), &ok),
              S_OK);
    ASSERT_TRUE(ok);
    ASSERT_EQ(fcs->StartMeasureOnePosition(-1, &ok), S_OK);
    ASSERT_TRUE(ok) << ::testing::PrintToString(log.Take());
    Follow(std::chrono::seconds(120));
    // Detector 1's trace as its first call delivered it: the points it
    // counted, still counts per 100 us interval, no cut marked.
    const std::vector<double> trace = rate.Array("Value", 0, 0, 0, 0);
    // Keeps the mean from dividing by zero and the comparison of the cut marks from passing on
    // empty arrays.
    ASSERT_GT(trace.size(), 10u);
    const double mean = std::accumulate(trace.begin(), trace.end(), 0.0) / trace.size();
    // Half of 200 kHz is 100 kHz for one detector, which gives 10 counts in 1e-4 s, plus the
    // background's share. A trace scaled to counts per second would be 10000 times larger, far
    // outside the 15 %.
    const double perInterval = (sample.countRate / 2 + sample.background[0]) * 1e-4;
    EXPECT_NEAR(mean, perInterval, 0.15 * perInterval) << "not scaled to counts per second";
    // With two values reported and the pairs unreadable this is 1: the section count is stored
    // although the pairs never arrive. Without a count it stays 0.
    EXPECT_EQ(rate.Cell("CutSections", 0, 0, 0, 0), c.cutSections);
    if (c.fault == CutFault::kPairsFail) {
      // Compares length and content at once: one mark for each trace point, each still
      // kFcsPointNotCut.
      const std::vector<double> cuts = rate.Array("CutData", 0, 0, 0, 0);
      EXPECT_EQ(cuts, std::vector<double>(trace.size(), kFcsPointNotCut));
    }
    // Nothing after the failing call.
    EXPECT_EQ(density.Usage(0, 0, 0, 0), 0);
    // Index 1 is the second detector. Its empty trace shows that the failure ended the whole loop
    // over the detectors and not just the first one's turn.
    EXPECT_EQ(rate.Usage(1, 0, 0, 0), 0);
    EXPECT_EQ(density.Usage(1, 0, 0, 0), 0);
    // The correlation loop ran.
    EXPECT_GT(correlation.Usage(0, 0, 0, 0), 50);
    EXPECT_GT(correlation.Usage(1, 0, 0, 0), 50);
    // Stops while the wrapper's class is still registered.
    fcs->StopMeasure();
  }
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(CutFaults, FcsResultTransferTest,
                         ::testing::Values(TransferCase{"TheNumberOfCutsFails", CutFault::kCountFails, 0},
                                           TransferCase{"TheCutPairsFail", CutFault::kPairsFail, 1}),
                         [](const ::testing::TestParamInfo<TransferCase>& info) { return info.param.name; });

}  // namespace
}  // namespace yrel::fcsclient
