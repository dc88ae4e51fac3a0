// The server link and its forwarders against the FCS display server's own
// library (made by ProgID, its method database with the delivered methods,
// beam paths and carriers), and against objects that answer what the server
// would not, for the rules of the answers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fcs/methodui/dialogs/CarrierGrid.h"
#include "fcs/methodui/link/FcsServerLink.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "platform/com/SafeArray.h"
#include "platform/com/testing/DispatchInterposer.h"

namespace {

using namespace fluxpanel::testing;

// A registered window of the link's that records what it is told.
class RecordingWindow final : public CFcsLinkWindow {
 public:
  // Creates a real window without WS_VISIBLE, so the link gets a genuine handle while nothing
  // appears on screen. The log pointer is borrowed and shared by several windows, which is how one
  // vector shows the order of delivery between them; it has to outlive each window that writes to
  // it.
  explicit RecordingWindow(std::vector<std::string>* log, const char* name) : m_log(log), m_name(name) {
    m_hwnd = CreateWindowExA(0, "STATIC", name, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  ~RecordingWindow() override { Close(); }
  // Safe to call twice: the handle is set to null after DestroyWindow, so the destructor does
  // nothing for a window that a test has already closed. From then on GetLinkHwnd answers null.
  void Close() {
    if (m_hwnd) DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
  }
  HWND GetLinkHwnd() const override { return m_hwnd; }
  // Logs name, code and the variant's type, not its value: code 513 with a Long reaches the log of
  // "first" as "first:513:3", 3 being VT_I4. A null parameter is logged as -1. The callback runs
  // after the entry is written, so the entry stands whatever the callback changes.
  void OnThrowEvent(long code, VARIANT* parameter) override {
    m_log->push_back(m_name + ":" + std::to_string(code) + ":" + std::to_string(parameter ? parameter->vt : -1));
    if (onEvent) onEvent();
  }
  // Logs object name and property number in place of the variant type, and does not run onEvent,
  // so a callback set by a test fires for plain events alone.
  void OnThrowPropertyEvent(long code, const char* object, long property, VARIANT*) override {
    m_log->push_back(m_name + ":" + std::to_string(code) + ":" + object + ":" + std::to_string(property));
  }
  std::function<void()> onEvent;

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
  HWND m_hwnd = nullptr;
};

// Gives each test a link bound to the fixture's data server object and to the real display server
// root. Tests that need a link with nothing attached construct their own CFcsServerLink.
class FcsServerLinkTest : public CorvistoFixture {
 protected:
  void SetUp() override {
    // The base has to run first, because corvisto.p, used below, comes from it.
    CorvistoFixture::SetUp();
    link = std::make_unique<CFcsServerLink>();
    // AttachDispatch takes over a reference without adding one, and the driver releases it later.
    // The AddRef here, and the one for corvisto.p below, pay for that release; without them the
    // fixture's own references would be used up.
    darvo.AddRef();
    link->darvo.AttachDispatch(&darvo);
    corvisto.p->AddRef();
    link->corvisto.AttachDispatch(corvisto.p);
  }
  void TearDown() override {
    // The link goes first, while the objects it holds references to still belong to a live
    // fixture.
    link.reset();
    CorvistoFixture::TearDown();
  }
  std::unique_ptr<CFcsServerLink> link;
};

TEST_F(FcsServerLinkTest, MethodsBeamPathsAndCarriersAreTakenOverByNameAndUnknownNamesChangeNothing) {
  CKqvProxy<IFcsMeasureParameters>& current = link->parameters.driver;
  // A marker value: if the failed load below cleared or partly overwrote the current parameters,
  // this name would be gone.
  current.put_MethodName("before");
  EXPECT_FALSE(link->LoadMethod("no such method"));
  EXPECT_EQ(current.get_MethodName().str(), "before") << "the current parameters are untouched";
  EXPECT_TRUE(link->LoadMethod("Autocorr Cy5"));
  EXPECT_EQ(current.get_MethodName().str(), "Autocorr Cy5");
  // The load also moves the database's own current method, so both places name the same method
  // afterwards.
  EXPECT_EQ(link->methodDatabase.methodParameters.driver.get_MethodName().str(), "Autocorr Cy5");

  // The third column is the name expected after the row has run, so the order of rows matters:
  // "absent" expects "633/Cy5" because the row before it selected that path and a failed selection
  // must leave it in place.
  const struct {
    const char* name;
    bool found;
    const char* current;
  } beamPaths[] = {{"488/FITC", true, "488/FITC"}, {"633/Cy5", true, "633/Cy5"}, {"absent", false, "633/Cy5"}};
  for (const auto& c : beamPaths) {
    EXPECT_EQ(link->SelectBeamPath(c.name), c.found ? TRUE : FALSE) << c.name;
    EXPECT_EQ(link->parameters.beamPath.driver.get_Name().str(), c.current) << "the same forwarder follows " << c.name;
  }
  // Works like the table above: 8 rows by 12 columns for the 96 well plate, 2 by 4 for the 8 NUNC,
  // and the unknown name keeps the 2 by 4 of its predecessor.
  const struct {
    const char* name;
    bool found;
    LONG rows, columns;
  } carriers[] = {{"96 well MTP", true, 8, 12}, {"8 NUNC", true, 2, 4}, {"absent", false, 2, 4}};
  for (const auto& c : carriers) {
    EXPECT_EQ(link->SelectSampleCarrier(c.name), c.found ? TRUE : FALSE) << c.name;
    EXPECT_EQ(link->parameters.sampleCarrier.driver.get_Rows(), c.rows) << c.name;
    EXPECT_EQ(link->parameters.sampleCarrier.driver.get_Columns(), c.columns) << c.name;
  }
  // Relies on the loop having left "8 NUNC" as the current carrier; a row added at the end of the
  // table with another valid name would change what is asked here.
  EXPECT_FALSE(link->parameters.sampleCarrier.IsCarrierAdjusted()) << "the delivered 8 NUNC has no reference";
  EXPECT_TRUE(link->SelectSampleCarrier("single coverslip"));
  EXPECT_TRUE(link->parameters.sampleCarrier.IsCarrierAdjusted());
}

TEST_F(FcsServerLinkTest, ReferencesStayBalancedOverAThousandCallsAndAForwarderAnswersForItself) {
  ASSERT_TRUE(link->SelectBeamPath("488/FITC"));
  // Taken after the beam path has been selected, so that references kept by the selection itself
  // belong to the baseline and not to the thousand calls.
  const ULONG root = RootReferences();
  CComPtr<IDispatch> parameters;
  {
    // FALSE makes the proxy a borrower that does not release corvisto.p when the scope ends. The
    // object returned by MeasureParameters is stored straight into the smart pointer's raw member,
    // which takes over its reference without a further AddRef.
    CKqvProxy<ICorvisto> direct(corvisto.p, FALSE);
    parameters.p = direct.MeasureParameters();
  }
  // COM has no call that reads a reference count, so this adds one and returns what Release
  // reports: an object held three times goes to 4 and back, and 3 is the answer.
  auto count = [](IDispatch* object) {
    object->AddRef();
    return object->Release();
  };
  const ULONG held = count(parameters);
  // Mixes a read through the nested beam path with one on the parameters themselves. One reference
  // lost or kept per round would shift the counts below by a thousand, far beyond any chance
  // match.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(link->parameters.beamPath.driver.get_Name().str(), "488/FITC");
    link->parameters.driver.get_MeasureTime();
  }
  EXPECT_EQ(RootReferences(), root);
  EXPECT_EQ(count(parameters), held);

  CDispatchForwarder& forwarder = link->parameters.beamPath;
  IUnknown* unknown = nullptr;
  ASSERT_EQ(forwarder.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(&forwarder)) << "the forwarder is its own object";
  // Two references: the owner's, with which the forwarder starts, and the one QueryInterface added
  // for the caller.
  EXPECT_EQ(forwarder.References(), 2u);
  unknown->Release();
  EXPECT_EQ(forwarder.References(), 1u);
  // One Release too many, made on purpose. The count stays at 1 because the forwarder is a member
  // of the link and its lifetime is the link's, not that of its COM clients.
  EXPECT_EQ(forwarder.Release(), 1u) << "the owner's reference is never given away";
  EXPECT_EQ(count(parameters), held) << "the server's object is not touched by the forwarder's count";
}

TEST_F(FcsServerLinkTest, WithoutACurrentObjectReadsAnswerEmptyAndEverythingElseIsRefused) {
  // Nothing is attached, so each forwarder in this link finds no current object to pass a call on
  // to.
  CFcsServerLink unbound;
  EXPECT_EQ(unbound.parameters.driver.get_MethodName().str(), "");
  EXPECT_EQ(unbound.parameters.driver.get_MeasureTime(), 0.0);
  EXPECT_EQ(unbound.parameters.beamPath.driver.get_DetectorCount(), 0);
  EXPECT_EQ(unbound.parameters.sampleCarrier.driver.get_Name().str(), "");
  // Here -1 means "no entry", since 0 would be a valid index.
  EXPECT_EQ(unbound.parameters.FindAttenuatorPowerEntry(488e-9), -1);
  EXPECT_FALSE(unbound.LoadMethod("Autocorr Cy5"));
  EXPECT_FALSE(unbound.SelectBeamPath("488/FITC"));
  EXPECT_FALSE(unbound.parameters.beamPath.IsBeamPathAdjusted());
  EXPECT_TRUE(unbound.parameters.sampleCarrier.GetSampleDistribution().empty());
  // Starts as success, so the check below also fails when the put returns quietly without
  // throwing.
  SCODE refused = S_OK;
  try {
    unbound.parameters.driver.put_MethodName("lost");
  } catch (COleException* e) {
    refused = e->m_sc;
    // MFC throws its exceptions by pointer, and whoever catches one frees it through Delete.
    e->Delete();
  }
  EXPECT_EQ(refused, DISP_E_MEMBERNOTFOUND) << "a put with nowhere to go is not reported as done";
  // Starts at 7 so that the 0 expected below must have been written by the call and is not just
  // left over.
  DISPID id = 7;
  const char16_t* name = u"MethodName";
  EXPECT_EQ(unbound.parameters.GetIDsOfNames(IID_NULL, const_cast<LPOLESTR*>(&name), 1, 0, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, 0);
  IUnknown* other = nullptr;
  EXPECT_EQ(unbound.parameters.QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&other)), E_NOINTERFACE);
}

TEST_F(FcsServerLinkTest, BroadcastsReachLiveWindowsInOrderAndSkipClosedOnes) {
  std::vector<std::string> log;
  // The windows are declared after the log and so are destroyed before it, which keeps their
  // borrowed pointer valid.
  RecordingWindow first(&log, "first"), closed(&log, "closed"), last(&log, "last");
  EXPECT_TRUE(link->RegisterWindow(&first));
  EXPECT_TRUE(link->RegisterWindow(&closed));
  EXPECT_TRUE(link->RegisterWindow(&first)) << "registering twice keeps one entry";
  EXPECT_TRUE(link->RegisterWindow(&last));
  EXPECT_EQ(link->WindowCount(), 3);
  // Unregistering a window that was not registered must leave the list of three as it is.
  RecordingWindow never(&log, "never");
  link->UnregisterWindow(&never);
  EXPECT_EQ(link->WindowCount(), 3);
  // Destroys the window without unregistering it. The link still knows the object, so skipping it
  // in the broadcasts has to depend on its window handle.
  closed.Close();
  VARIANT zero = Long(0);
  link->Broadcast(513, &zero);
  EXPECT_EQ(link->BroadcastPropertyEvent(7, "Recording", 3, &zero), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"first:513:3", "last:513:3", "first:7:Recording:3", "last:7:Recording:3"}));

  // A window that unregisters another while it is told.
  log.clear();
  // The first window removes the last one in the middle of a broadcast. The last is gone from the
  // list by the time its turn would come, so the log must hold a single entry; a loop over an old
  // copy of the list would still call it.
  first.onEvent = [&] { link->UnregisterWindow(&last); };
  link->Broadcast(16, &zero);
  EXPECT_EQ(log, (std::vector<std::string>{"first:16:3"}));
}

TEST_F(FcsServerLinkTest, EveryCallResolvesTheCurrentObjectAfreshAndAServerThatDoesNotAnswerGivesEmptyReads) {
  ASSERT_TRUE(link->SelectBeamPath("488/FITC"));
  // The link takes over the interposer's reference in the next statement, so this pointer is
  // borrowed from then on and is valid as long as the link keeps the object attached.
  auto* root = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
  link->corvisto.AttachDispatch(root);  // the link's reference
  const int calls = 5;
  // The beam path was selected before the interposer went in, so the count starts at zero here:
  // five reads must cause five calls of member 7. A cached parameters object would show fewer.
  for (int i = 0; i < calls; ++i) EXPECT_EQ(link->parameters.beamPath.driver.get_Name().str(), "488/FITC");
  EXPECT_EQ(root->CountCalls(7), calls) << "MeasureParameters once per call through the beam path";
  link->device.driver.GetNumberChannels();
  EXPECT_EQ(root->CountCalls(9), 1) << "Device";

  // From here the root fails to hand out parameters, though the link is still attached. Reads then
  // give the same empty values as an unbound link.
  root->FailAt(7, E_FAIL);
  EXPECT_EQ(link->parameters.beamPath.driver.get_Name().str(), "");
  EXPECT_EQ(link->parameters.driver.get_MethodName().str(), "");
  EXPECT_EQ(link->parameters.driver.get_MeasureRepeatCount(), 0);
  EXPECT_FALSE(link->LoadMethod("Autocorr Cy5")) << "no current parameters to copy into";
  // Lifts the failure; the same load that was refused above now succeeds without attaching
  // anything again, as the object is looked up on each call.
  root->Clear();
  EXPECT_TRUE(link->LoadMethod("Autocorr Cy5"));
}

TEST_F(FcsServerLinkTest, TheCarrierGridTakesTheDatabasesCurrentCarrier) {
  CCarrierGrid grid;
  const struct {
    const char* name;
    int cells;
    const char* last;
  } carriers[] = {{"96 well MTP", 96, "H - 12"}, {"8 NUNC", 8, "B - 4"}, {"single coverslip", 1, "A - 1"}};
  for (const auto& c : carriers) {
    // Moves the database's current carrier and leaves the link's SelectSampleCarrier out of it,
    // which shows where the grid takes its data from.
    ASSERT_NE(link->methodDatabase.driver.SampleCarrierMoveSilent(c.name), 0) << c.name;
    grid.Load(link.get());
    EXPECT_EQ(grid.CellCount(), c.cells) << c.name;
    // Indexes count from 0 along the rows, so the last of 96 cells is 95, named "H - 12" for the
    // eighth row and twelfth column.
    EXPECT_EQ(grid.IndexName(c.cells - 1).str(), c.last) << c.name;
  }
  CFcsServerLink unbound;
  // The grid still holds the single cell from the last row of the table, so a count of 0 shows
  // that loading without a carrier empties it.
  grid.Load(&unbound);
  EXPECT_EQ(grid.CellCount(), 0) << "no carrier: no cells";
}

TEST_F(FcsServerLinkTest, CountRateWindowsOpenOnlyAfterTheScanHasStopped) {
  link->CloseCountRateWindows();
  // The wait recorded by the data server object shows that closing the windows passed through a
  // stop of the scan, even with no count rate window open.
  EXPECT_EQ(darvo.stopWait, 10000.0);
  EXPECT_EQ(link->GetOpenCountRateChannels(), 0);
}

// Objects that answer one member with what the test gives.
class Answering final : public yrel::com::testing::CountedDispatch {
 public:
  // Member 12 hands out a copy that the caller has to clear, 63 the number of wavelengths and 64
  // one of them by index. The index is read from lVal unchecked, so it must come as a VT_I4.
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (id == 12 && result) return VariantCopy(result, &distribution);  // SampleDistribution
    if (id == 63 && result) return result->vt = VT_I4, result->lVal = static_cast<LONG>(wavelengths.size()), S_OK;
    if (id == 64 && result && params && params->cArgs == 1) {
      const LONG index = params->rgvarg[0].lVal;
      if (index < 0 || index >= static_cast<LONG>(wavelengths.size())) return DISP_E_BADINDEX;
      return result->vt = VT_R8, result->dblVal = wavelengths[index], S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
  // Starts as VT_EMPTY. An array put in here belongs to the test, which clears it; this class does
  // not.
  VARIANT distribution{};
  std::vector<double> wavelengths;
};

// Puts a forwarder on top of a given object by overriding its lookup of the current one. Each
// lookup hands out a counted reference that the forwarder must release, hence the checks for refs
// of 1 afterwards. The object itself is borrowed and must outlive the forwarder.
template <class Base>
class AnsweredBy final : public Base {
 public:
  explicit AnsweredBy(IDispatch* object) : m_object(object) {}
  IDispatch* GetCurrentObject() override { return m_object->AddRef(), m_object; }

 private:
  IDispatch* m_object;
};

// Fills the array with 1, 2, 3 and so on, byte by byte whatever the element type. The second
// dimension has two elements, so multiplying by dims gives the right size for one or two
// dimensions: 8 bytes become 16, and 8 longs are 32. The caller owns the array.
SAFEARRAY* Bytes(VARTYPE vt, UINT dims, LONG lower, ULONG count) {
  SAFEARRAYBOUND bounds[2] = {{count, lower}, {2, 0}};
  SAFEARRAY* array = SafeArrayCreate(vt, dims, bounds);
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  for (ULONG i = 0; i < count * SafeArrayGetElemsize(array) * dims; ++i) static_cast<BYTE*>(data)[i] = BYTE(i + 1);
  SafeArrayUnaccessData(array);
  return array;
}

TEST(FcsForwarderServices, TheSampleDistributionIsTakenOnlyAsOneDimensionalBytesFromZero) {
  const struct {
    const char* what;
    VARTYPE vt;
    UINT dims;
    LONG lower;
    size_t bytes;
  } cases[] = {{"bytes from 0", VT_UI1, 1, 0, 8}, {"empty", VT_EMPTY, 0, 0, 0}, {"longs", VT_I4, 1, 0, 0},
               {"two dimensions", VT_UI1, 2, 0, 0}, {"from 1", VT_UI1, 1, 1, 0}};
  for (const auto& c : cases) {
    Answering carrier;
    // The empty case keeps the variant as it was constructed; there is no array to build for it.
    if (c.vt != VT_EMPTY) {
      carrier.distribution.vt = VT_ARRAY | c.vt;
      carrier.distribution.parray = Bytes(c.vt, c.dims, c.lower, 8);
    }
    AnsweredBy<CSampleCarrierForwarder> forwarder(&carrier);
    const std::vector<BYTE> got = forwarder.GetSampleDistribution();
    EXPECT_EQ(got.size(), c.bytes) << c.what;
    if (c.bytes) {
      EXPECT_EQ(got, (std::vector<BYTE>{1, 2, 3, 4, 5, 6, 7, 8})) << c.what;
    }
    VariantClear(&carrier.distribution);
    EXPECT_EQ(carrier.refs, 1u) << c.what;
  }
}

// A beam path's answers: adjustment date, detectors (filter name, X, Y, Z)
// and collimator positions.
class BeamPathAnswers final : public yrel::com::testing::CountedDispatch {
 public:
  struct Detector {
    const char* filter;
    double x, y, z;
  };
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (!result) return E_POINTER;
    // Without exactly one argument the index is -1, which makes every indexed member answer
    // DISP_E_BADINDEX instead of reading outside a vector.
    const LONG index = params && params->cArgs == 1 ? params->rgvarg[0].lVal : -1;
    switch (id) {
      case 2: return result->vt = VT_DATE, result->date = date, S_OK;
      case 3: return result->vt = VT_I4, result->lVal = static_cast<LONG>(detectors.size()), S_OK;
      case 19: return result->vt = VT_I4, result->lVal = static_cast<LONG>(collimators.size()), S_OK;
      default: break;
    }
    // Handled before the detector range check, because collimators and detectors are separate
    // lists: a path with two collimators and no detectors must still answer for index 1.
    if (id == 21) {
      if (index < 0 || index >= static_cast<LONG>(collimators.size())) return DISP_E_BADINDEX;
      return result->vt = VT_I4, result->lVal = collimators[index], S_OK;
    }
    if (index < 0 || index >= static_cast<LONG>(detectors.size())) return DISP_E_BADINDEX;
    const Detector& d = detectors[index];
    switch (id) {
      // Allocates a new string on each call, which the caller has to free.
      case 11: return result->vt = VT_BSTR, result->bstrVal = yrel::com::BstrFromUtf8(d.filter), S_OK;
      case 7: return result->vt = VT_R8, result->dblVal = d.x, S_OK;
      case 8: return result->vt = VT_R8, result->dblVal = d.y, S_OK;
      case 9: return result->vt = VT_R8, result->dblVal = d.z, S_OK;
      default: return DISP_E_MEMBERNOTFOUND;
    }
  }
  double date = 0;
  std::vector<Detector> detectors;
  std::vector<LONG> collimators;
};

TEST(FcsForwarderServices, ABeamPathIsAdjustedWithADateAndPositivePinholePositionsOfItsUsedDetectors) {
  using D = BeamPathAnswers::Detector;
  const struct {
    const char* what;
    double date;
    std::vector<D> detectors;
    BOOL adjusted;
  } cases[] = {
      {"adjusted", 45000, {{"BP 505-550", 1e-4, 2e-4, 3e-4}, {"LP 650", 1e-4, 1e-4, 1e-4}}, TRUE},
      {"never adjusted", 0, {{"BP 505-550", 1e-4, 2e-4, 3e-4}}, FALSE},
      {"a used detector without Z", 45000, {{"BP 505-550", 1e-4, 2e-4, 0}}, FALSE},
      {"a negative X", 45000, {{"LP 650", -1e-4, 2e-4, 3e-4}}, FALSE},
      {"an unused detector counts not", 45000, {{"  \t", 0, 0, 0}, {"LP 650", 1e-4, 1e-4, 1e-4}}, TRUE},
      {"no detectors", 45000, {}, TRUE},
  };
  for (const auto& c : cases) {
    BeamPathAnswers path;
    path.date = c.date;
    path.detectors = c.detectors;
    AnsweredBy<CBeamPathForwarder> forwarder(&path);
    EXPECT_EQ(forwarder.IsBeamPathAdjusted(), c.adjusted) << c.what;
    EXPECT_EQ(path.refs, 1u) << c.what;
  }
  // The first collimator is compared with the visible position, the second with the ultraviolet
  // one. Positions of 0 or below are not compared, so 0 and -3 pass against {22, 40}, and a
  // collimator the path lacks is passed over: {22} accepts 41 as its second.
  const struct {
    std::vector<LONG> collimators;
    LONG visible, ultraviolet;
    BOOL current;
  } collimators[] = {{{22, 40}, 22, 40, TRUE}, {{22, 40}, 23, 40, FALSE}, {{22, 40}, 22, 41, FALSE},
                     {{22}, 22, 41, TRUE},      {{22, 40}, 0, -3, TRUE},   {{}, 5, 5, TRUE}};
  for (const auto& c : collimators) {
    BeamPathAnswers path;
    path.collimators = c.collimators;
    AnsweredBy<CBeamPathForwarder> forwarder(&path);
    EXPECT_EQ(forwarder.HasCurrentCollimatorPositions(c.visible, c.ultraviolet), c.current)
        << c.visible << " " << c.ultraviolet;
  }
}

// A line's wavelength from nanometres times 1e-9 (the device's) finds the
// entry stored in metres (the method's): they differ in the last place.
TEST(FcsForwarderServices, AttenuatorPowerEntriesMatchTheLinesWavelength) {
  Answering parameters;
  // 488e-9 stands at indexes 1 and 3; the search is expected to return the first.
  parameters.wavelengths = {458e-9, 488e-9, 514e-9, 488e-9};
  AnsweredBy<CMeasureParametersForwarder> forwarder(&parameters);
  const double computed = 514 * 1e-9;
  ASSERT_NE(computed, 514e-9) << "the case this test is about";
  const struct {
    double wavelength;
    LONG index;
  } cases[] = {{488e-9, 1}, {514e-9, 2}, {458e-9, 0}, {computed, 2}, {488.5e-9, -1}, {633e-9, -1}};
  // The match needs a tolerance wide enough for a rounding error in the last place, yet narrow
  // enough that 488.5e-9, half a nanometre off, finds nothing.
  for (const auto& c : cases) EXPECT_EQ(forwarder.FindAttenuatorPowerEntry(c.wavelength), c.index) << c.wavelength;
  EXPECT_EQ(parameters.refs, 1u);
}

TEST_F(FcsServerLinkTest, ASampleDistributionWrittenIsReadBackPerPosition) {
  ASSERT_TRUE(link->SelectSampleCarrier("8 NUNC"));
  // One value for each of the carrier's 2 by 4 positions.
  ASSERT_TRUE(link->parameters.sampleCarrier.SetSampleDistribution({1, 0, 1, 0, 0, 0, 0, 1}));
  const std::vector<BYTE> bytes = link->parameters.sampleCarrier.GetSampleDistribution();
  ASSERT_EQ(bytes.size(), 32u);
  std::vector<int> flags;
  // Each position comes back as four bytes, hence 32 for 8 positions. Combining the four with OR
  // gives the flag without depending on which of them carries it.
  for (size_t i = 0; i < bytes.size(); i += 4) flags.push_back(bytes[i] | bytes[i + 1] | bytes[i + 2] | bytes[i + 3]);
  EXPECT_EQ(flags, (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 1}));
}

}  // namespace
