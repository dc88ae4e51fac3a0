// The FCS display server as the method-development interface relies on it,
// held to one set of cases that runs against the server's own library (made
// by ProgID) and against the in-memory double the other tests use, so that
// the double cannot drift from the server: once without an instrument, and
// once with one (the server bound to the hardware server booted on the
// simulated instrument, the double given a control program). Every case
// works on records it makes itself and removes them again.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fcs/display/testing/FakeCorvisto.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/methodui/link/FcsServerLink.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/base/Clock.h"
#include "platform/com/ByteArrayVariant.h"
#include "platform/com/SafeArray.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace fcs_display_contract {
namespace {

using namespace fluxpanel::testing;
using yrel::fcs::testing::FakeCorvisto;

// Names unlikely to meet other records. RemoveRecords finds the records by these names, so a test
// that renames one has to name it back first.
constexpr const char* kPath = "Contract path";
constexpr const char* kCarrier = "Contract carrier";
constexpr const char* kMethod = "Contract method";

enum class Server { Own, Double };

// Each case runs once per Server value, with the same link and the same calls; only Start knows
// which server is behind them.
class FcsDisplayContract : public ::testing::TestWithParam<Server> {
 protected:
  void SetUp() override { Start(false); }
  // Separate from SetUp so that the derived fixture can start the same way with an instrument. The
  // order is fixed: COM first, then the hardware server booted, then the display server, and last
  // the link that binds the two.
  void Start(bool instrument) {
    // Each test starts without the method database of an earlier one; a file that does not exist
    // is no error here.
    std::remove((yrel::testing::TestHome() + "/METHODS/Methods.mdb").c_str());
    yrel::platform::AnswerEveryCall(IDOK);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    if (instrument && GetParam() == Server::Own) {
      ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
      ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
      ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
      yrel::instrument::SimulatedBoard::Instance().Reset();
      ASSERT_EQ(hardware.CoCreateInstance(u"Ketra.Document"), S_OK);
      VARIANT_BOOL booted = VARIANT_FALSE;
      ASSERT_EQ(hardware->bBootAll(1, &booted), S_OK);
      ASSERT_EQ(booted, VARIANT_TRUE);
      VARIANT_BOOL complete = VARIANT_FALSE;
      // Starting the boot does not mean it has finished, so completion is polled, at most 5000
      // times with 2 ms between, roughly 10 s. The loop ends either way and the assertion after it
      // decides.
      for (int i = 0; i < 5000 && !complete; ++i) {
        hardware->bIsBootComplete(&complete);
        if (!complete) Sleep(2);
      }
      ASSERT_EQ(complete, VARIANT_TRUE);
    }
    CLSID clsid = CLSID_Corvisto;
    if (GetParam() == Server::Own) {
      ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORVISTO_SERVER_PATH), S_OK);
      // The real server is found by its ProgID, as a client would find it. The double instead
      // registers its factory for CLSID_Corvisto, so the creation call below is the same for both.
      ASSERT_EQ(CLSIDFromProgID(u"Corvisto.Document", &clsid), S_OK);
    } else {
      ASSERT_EQ(FakeCorvisto::RegisterFactory(&m_cookie), S_OK);
    }
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&corvisto)),
              S_OK);
    link = std::make_unique<CFcsServerLink>();
    corvisto.p->AddRef();
    link->corvisto.AttachDispatch(corvisto.p);
    darvo.AddRef();
    link->darvo.AttachDispatch(&darvo);
    // The double takes any control program; the server takes the hardware server's.
    if (instrument) link->corvisto.SetControlProgram(hardware ? static_cast<IDispatch*>(hardware.p) : &darvo);
    m_instrument = instrument;
    yrel::platform::TakeUiCalls();
  }
  // Takes things down in the reverse order: the control program is withdrawn while the link can
  // still reach the server, then the link goes, then the hardware is shut down, and only then are
  // the servers and COM released.
  void TearDown() override {
    if (link && m_instrument) link->corvisto.SetControlProgram(static_cast<IDispatch*>(nullptr));
    link.reset();
    Drain();
    if (hardware) {
      VARIANT_BOOL done;
      hardware->bBootAll(0, &done);
    }
    hardware.Release();
    corvisto.Release();
    // A cookie of zero means that no factory was registered, as with the real server.
    if (m_cookie) FakeCorvisto::RevokeFactory(m_cookie);
    Drain();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  CKqvProxy<IFcsMethodDatabase>& Database() { return link->methodDatabase.driver; }
  // A beam path and a 2 x 4 carrier of the test's own in the database.
  void AddRecords() {
    // Adding makes the new record the current one, so the puts that follow go into it.
    ASSERT_TRUE(Database().BeamPathAdd());
    link->methodDatabase.beamPath.driver.put_Name(kPath);
    ASSERT_TRUE(Database().SampleCarrierAdd());
    CKqvProxy<IFcsSampleCarrier>& carrier = link->methodDatabase.sampleCarrier.driver;
    carrier.put_Name(kCarrier);
    carrier.put_Rows(2L);
    carrier.put_Columns(4L);
  }
  // The method goes first, because a beam path used by a stored method cannot be deleted. Each
  // silent move both tests for the record and makes it current for the delete, so a test that
  // stored no method simply skips that line.
  void RemoveRecords() {
    if (Database().MethodMoveSilent(kMethod)) EXPECT_TRUE(Database().MethodDelete());
    if (Database().SampleCarrierMoveSilent(kCarrier)) EXPECT_TRUE(Database().SampleCarrierDelete());
    if (Database().BeamPathMoveSilent(kPath)) EXPECT_TRUE(Database().BeamPathDelete());
    EXPECT_FALSE(Database().BeamPathMoveSilent(kPath)) << "deleted";
    EXPECT_FALSE(Database().SampleCarrierMoveSilent(kCarrier)) << "deleted";
  }
  // COM has no call to read a reference count, but Release returns what is left; the AddRef before
  // it leaves the count as it was.
  ULONG References(IUnknown* object) {
    object->AddRef();
    return object->Release();
  }

  CComPtr<IDispatch> corvisto;
  CComPtr<IKetra> hardware;
  DarvoStandIn darvo;
  std::unique_ptr<CFcsServerLink> link;

 private:
  DWORD m_cookie = 0;
  bool m_instrument = false;
};

class FcsDisplayOnInstrumentContract : public FcsDisplayContract {
 protected:
  // The whole difference from the base fixture: the display server is bound to a control program
  // before the test starts.
  void SetUp() override { Start(true); }
};

TEST_P(FcsDisplayContract, RecordsAreFoundByNameCopiedIntoTheParametersAndAbsentNamesChangeNothing) {
  AddRecords();
  EXPECT_FALSE(Database().BeamPathMoveSilent("absent"));
  EXPECT_EQ(Database().BeamPathName().str(), kPath) << "the current record stays";
  EXPECT_FALSE(Database().SampleCarrierMoveSilent("absent"));
  EXPECT_EQ(Database().SampleCarrierName().str(), kCarrier);

  // The order matters: the first row copies the beam path into the parameters, the second must
  // fail and leave that copy standing, so both expect the same name.
  const struct {
    const char* name;
    BOOL found;
  } paths[] = {{kPath, TRUE}, {"absent", FALSE}};
  for (const auto& c : paths) {
    EXPECT_EQ(link->SelectBeamPath(c.name), c.found) << c.name;
    EXPECT_EQ(link->parameters.beamPath.driver.get_Name().str(), kPath) << c.name;
  }
  ASSERT_TRUE(link->SelectSampleCarrier(kCarrier));
  EXPECT_EQ(link->parameters.sampleCarrier.driver.get_Name().str(), kCarrier);
  EXPECT_EQ(link->parameters.sampleCarrier.driver.get_Rows(), 2);
  EXPECT_EQ(link->parameters.sampleCarrier.driver.get_Columns(), 4);

  // Without an instrument the parameters' own beam path is changed only by
  // copying another into it: a write is refused with a message. Their
  // carrier takes writes (it refuses them while an instrument is there).
  yrel::platform::TakeUiCalls();
  // The display server shows its message in its message dialog, the double
  // in a box: both are recorded with their text.
  yrel::fcs::testing::FcsMessageRecorder recorder;
  link->parameters.beamPath.driver.put_PinholeAdjustment(40000.0);
  link->parameters.sampleCarrier.driver.put_Rows(5L);
  const auto told = recorder.Take();
  // Two writes but one message: only the beam path refused. Its value is still 0.0, while the
  // carrier's rows have become 5.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].text.find("writing of \"Beam path\" properties is not allowed"), std::string::npos);
  EXPECT_EQ(link->parameters.beamPath.driver.get_PinholeAdjustment(), 0.0);
  EXPECT_EQ(link->parameters.sampleCarrier.driver.get_Rows(), 5);
  ASSERT_TRUE(Database().SampleCarrierMoveSilent(kCarrier));
  // The parameters hold a copy of the carrier, so the 5 rows written there do not reach the record
  // in the database.
  EXPECT_EQ(link->methodDatabase.sampleCarrier.driver.get_Rows(), 2) << "the stored carrier keeps its grid";
  RemoveRecords();
}

TEST_P(FcsDisplayContract, TheSampleDistributionIsOne32BitValuePerChamberAndOnlyByteArraysFromZeroAreTaken) {
  AddRecords();
  CSampleCarrierForwarder& carrier = link->methodDatabase.sampleCarrier;
  ASSERT_TRUE(carrier.SetSampleDistribution({1, 0, 1, 0, 0, 0, 0, 1}));
  // Sums up the distribution as its size in bytes and one digit per chamber. Four bytes belong to
  // a chamber, and any of them being set counts as 1; eight chambers therefore give "32:" and
  // eight digits.
  auto flags = [&] {
    const std::vector<BYTE> bytes = carrier.GetSampleDistribution();
    std::string seen;
    for (size_t i = 0; i < bytes.size(); i += 4)
      seen += (bytes[i] | bytes[i + 1] | bytes[i + 2] | bytes[i + 3]) ? '1' : '0';
    return std::to_string(bytes.size()) + ":" + seen;
  };
  EXPECT_EQ(flags(), "32:10100001");

  // Two values on a carrier of eight chambers set the first two only.
  const BYTE two[] = {0, 0, 0, 0, 1, 0, 0, 0};
  // Read as 32-bit values with the low byte first, the eight bytes are 0 and 1. The first chamber
  // is cleared and the second set, while the other six keep what they had: 10100001 becomes
  // 01100001.
  VARIANT value;
  ASSERT_TRUE(MakeByteArrayVariant(&value, two, sizeof two));
  carrier.driver.put_SampleDistribution(value);
  ClearByteArrayVariant(&value);
  EXPECT_EQ(flags(), "32:01100001");

  // Not a one-dimensional byte array from index 0: nothing changes.
  const BYTE all[32] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  // All three arrays hold 32 bytes: 32 single bytes, 16 x 2 bytes, and 8 values of four bytes. The
  // same copy therefore fits each of them, and they differ only in the form that has to be
  // refused.
  SAFEARRAYBOUND fromOne = {32, 1}, square[] = {{16, 0}, {2, 0}};
  const struct {
    const char* what;
    SAFEARRAY* array;
  } refused[] = {{"lower bound 1", SafeArrayCreate(VT_UI1, 1, &fromOne)},
                 {"two dimensions", SafeArrayCreate(VT_UI1, 2, square)},
                 {"long values", SafeArrayCreateVector(VT_I4, 0, 8)}};
  for (const auto& c : refused) {
    ASSERT_NE(c.array, nullptr) << c.what;
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(c.array, &data), S_OK);
    // The data would set all eight chambers, so an array taken by mistake would show as 11111111.
    std::memcpy(data, all, sizeof all);
    SafeArrayUnaccessData(c.array);
    VARIANT wrong;
    VariantInit(&wrong);
    VARTYPE element = VT_UI1;
    SafeArrayGetVartype(c.array, &element);
    // The variant must name the array's real element type, which is why it is read back from the
    // array.
    wrong.vt = VT_ARRAY | element, wrong.parray = c.array;
    carrier.driver.put_SampleDistribution(wrong);
    // Clearing the variant also destroys the array it holds, so the table's pointer must not be
    // used after this.
    VariantClear(&wrong);
    EXPECT_EQ(flags(), "32:01100001") << c.what;
  }
  RemoveRecords();
}

TEST_P(FcsDisplayContract, ParametersStoredAsAMethodAreLoadedBackByNameAndTheirBeamPathIsThenInUse) {
  AddRecords();
  CKqvProxy<IFcsMeasureParameters>& parameters = link->parameters.driver;
  ASSERT_TRUE(link->SelectBeamPath(kPath));
  parameters.put_MethodName(kMethod);
  parameters.put_MeasureTime(7.5);
  ASSERT_TRUE(link->corvisto.SaveMeasureParamsToMethodDb());
  // Changed after storing, so that the 7.5 and the name seen after loading can only come from the
  // stored method.
  parameters.put_MeasureTime(3.0);
  parameters.put_MethodName("edited");

  EXPECT_FALSE(link->LoadMethod("absent"));
  EXPECT_EQ(parameters.get_MeasureTime(), 3.0) << "an absent method changes nothing";
  ASSERT_TRUE(link->LoadMethod(kMethod));
  EXPECT_EQ(parameters.get_MeasureTime(), 7.5);
  EXPECT_EQ(parameters.get_MethodName().str(), kMethod);
  EXPECT_EQ(Database().MethodName().str(), kMethod);
  EXPECT_EQ(Database().MethodBeamPathName().str(), kPath);
  // Loading also leaves the method's own parameters current in the database, next to the copy in
  // the working parameters.
  EXPECT_EQ(link->methodDatabase.methodParameters.driver.get_MeasureTime(), 7.5);

  ASSERT_TRUE(Database().BeamPathMoveSilent(kPath));
  EXPECT_TRUE(Database().IsBeamPathInUse());
  EXPECT_FALSE(Database().BeamPathDelete()) << "a stored method uses it";
  // The refused delete left the record in place. RemoveRecords succeeds afterwards because it
  // deletes the method first.
  EXPECT_TRUE(Database().BeamPathMoveSilent(kPath));
  RemoveRecords();
}

TEST_P(FcsDisplayContract, ReferencesStayBalancedAndEveryCallAsksTheRootAfresh) {
  AddRecords();
  ASSERT_TRUE(link->SelectBeamPath(kPath));
  // The count is taken after the records and the beam path are set up, so only the reads in the
  // loop can change it. A single reference lost per round would show as a difference of 1000.
  const ULONG root = References(corvisto);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(link->parameters.beamPath.driver.get_Name().str(), kPath);
    link->parameters.driver.get_MeasureTime();
    link->methodDatabase.sampleCarrier.driver.get_Rows();
  }
  EXPECT_EQ(References(corvisto), root);

  auto* interposer = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
  link->corvisto.AttachDispatch(interposer);  // the link's reference
  link->parameters.beamPath.driver.get_Name();
  // One read through the link fetches the parameters from the root once: nothing is kept from
  // earlier reads, so an exchanged root takes effect at the next call.
  EXPECT_EQ(interposer->CountCalls(7), 1) << "MeasureParameters";
  interposer->FailAt(7, E_FAIL);
  // The failure is not raised to the caller; the read gives an empty text and the selection below
  // reports false.
  EXPECT_EQ(link->parameters.beamPath.driver.get_Name().str(), "") << "no current parameters: an empty read";
  EXPECT_FALSE(link->SelectBeamPath(kPath));
  interposer->Clear();
  RemoveRecords();
}

// The stage key lives in the hardware server's FCS controller: without one
// there is no stage to choose.
TEST_P(FcsDisplayContract, WithoutAnInstrumentNoStageIsChosenOrReported) {
  CKqvProxy<IFcsMeasureParameters>& parameters = link->parameters.driver;
  for (const char* key : {"StageP", "Stage"}) {
    parameters.SetCurrentStage(key);
    EXPECT_EQ(parameters.GetCurrentStage().str(), "") << key;
    // Writing a key is accepted quietly but has no effect: the key reads back empty, and neither
    // stage is reported as present.
    EXPECT_EQ(parameters.IsStage(key), 0) << key;
  }
}

TEST_P(FcsDisplayOnInstrumentContract, TheStageAndTheFocusGoWhereTheyAreSentAndTheStageIsChosenByKey) {
  CKqvProxy<IFcsMeasureParameters>& parameters = link->parameters.driver;
  CKqvProxy<ICorvisto>& root = link->corvisto;
  EXPECT_EQ(parameters.GetCurrentStage().str(), "Stage");
  EXPECT_NE(parameters.IsStage("Stage"), 0);
  EXPECT_NE(parameters.IsStage("StageP"), 0);
  EXPECT_NE(root.CheckStageInitialization(), 0);
  EXPECT_EQ(root.IsMeasureRunning(), 0);

  const struct {
    double x, y, z;
  } moves[] = {{0.001, -0.002, 0.0002}, {-0.0005, 0.0, 0.0}};
  for (const auto& m : moves) {
    EXPECT_NE(root.MoveStageToPosition(m.x, m.y), 0);
    EXPECT_NE(root.MoveFocusToPosition(m.z), 0);
    // The moves only start the drives, so the position is read once neither is busy. The wait is
    // at most 500 x 10 ms, 5 s.
    for (int i = 0; i < 500 && (root.IsStageBusy() || root.IsFocusBusy()); ++i) Sleep(10);
    // Set to 1 m, far from any target, so that an output left unwritten fails the comparison.
    double x = 1, y = 1, z = 1;
    EXPECT_NE(root.GetCurrentStagePosition(&x, &y), 0);
    EXPECT_NE(root.GetCurrentFocusPosition(&z), 0);
    // Within the drives' 10 nm steps.
    EXPECT_NEAR(x, m.x, 1e-8);
    EXPECT_NEAR(y, m.y, 1e-8);
    EXPECT_NEAR(z, m.z, 1e-8);
  }
  // Ends with "Stage", the key the test found at the start.
  for (const char* key : {"StageP", "Stage"}) {
    parameters.SetCurrentStage(key);
    EXPECT_EQ(parameters.GetCurrentStage().str(), key);
  }
  EXPECT_NE(root.DisableLight(static_cast<SHORT>(-1)), 0);
  EXPECT_NE(root.DisableLight(static_cast<SHORT>(0)), 0);

  // The arrows' step is kept within its range; the speed index too.
  double lowest = -1, highest = -1, resolution = -1;
  root.GetStageStepRange(&lowest, &highest, &resolution);
  EXPECT_LT(lowest, highest);
  EXPECT_GT(resolution, 0.0);
  root.SetStageStep(2e-5);
  EXPECT_EQ(root.GetStageStep(), 2e-5);
  // Ends on 0 after 2, so a server that ignored the writes would fail at least one of the two
  // reads.
  for (LONG speed : {2L, 0L}) {
    root.put_StageSpeedIndex(speed);
    EXPECT_EQ(root.get_StageSpeedIndex(), speed);
  }
}

TEST_P(FcsDisplayOnInstrumentContract, CountRateWindowsOpenAndClosePerDetectionChannel) {
  // The channels are bits: 1 is the first, 2 the second, 3 both. Each call states the whole set,
  // so going from 1 to 2 has to close the first window as well as open the second, and 0 closes
  // both.
  const struct {
    LONG shown, open;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 0}};
  for (const auto& c : cases) {
    link->ShowCountRateWindows(c.shown, FALSE);
    EXPECT_EQ(link->GetOpenCountRateChannels(), c.open) << c.shown;
  }
  // The last row left no window open; both are opened again so that closing has something to
  // close.
  link->ShowCountRateWindows(3, FALSE);
  link->CloseCountRateWindows();
  EXPECT_EQ(link->GetOpenCountRateChannels(), 0);
}

TEST_P(FcsDisplayOnInstrumentContract, WithAnInstrumentTheParametersBeamPathTakesWritesAndTheirCarriersGridRefusesThem) {
  AddRecords();
  ASSERT_TRUE(link->SelectBeamPath(kPath));
  ASSERT_TRUE(link->SelectSampleCarrier(kCarrier));
  yrel::platform::TakeUiCalls();
  yrel::fcs::testing::FcsMessageRecorder recorder;  // the message dialog or the double's box
  link->parameters.beamPath.driver.put_PinholeAdjustment(40000.0);
  // The reverse of the case without an instrument: here the beam path takes the value, and the one
  // message recorded below comes from the carrier, whose 2 rows stay.
  EXPECT_EQ(link->parameters.beamPath.driver.get_PinholeAdjustment(), 40000.0);
  link->parameters.sampleCarrier.driver.put_Rows(5L);
  const auto told = recorder.Take();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].text.find("writing of \"Sample carrier\" properties is not allowed"), std::string::npos);
  EXPECT_EQ(link->parameters.sampleCarrier.driver.get_Rows(), 2);
  ASSERT_TRUE(Database().BeamPathMoveSilent(kPath));
  // The write went into the parameters' copy; the record of the same name in the database still
  // has 0.0.
  EXPECT_EQ(link->methodDatabase.beamPath.driver.get_PinholeAdjustment(), 0.0) << "the stored beam path is not written";
  RemoveRecords();
}

// Every read of an object's members that the interface declares (a
// property get or a method that only answers) by DISPID: the declared type
// comes back. Arguments are the first of their kind: index 0, an empty name,
// 488 nm; members that change something (Set..., Copy) are left out.
std::vector<std::string> Misanswered(IDispatch* object, const yrel::com::DispatchInterface& table) {
  std::vector<std::string> wrong;
  for (const yrel::com::DispatchMember* member : table.AllMembers()) {
    // Leaves out puts, members without a return value, and by name those that change something: a
    // name has to begin with "Set" to be skipped, not merely contain it.
    if (member->kind == DISPATCH_PROPERTYPUT || member->kind == DISPATCH_PROPERTYPUTREF || !member->HasRetval() ||
        member->name.rfind("Set", 0) == 0 || member->name == "Copy")
      continue;
    std::vector<CComVariant> arguments;
    bool byReference = false;
    for (UINT i = 0; i < member->ArgumentCount(); ++i) {
      const yrel::com::DispatchParam& param = member->params[i];
      byReference = byReference || param.byRef;
      CComVariant argument = param.vt == VT_BSTR ? CComVariant("") : param.vt == VT_R8 ? CComVariant(488e-9)
                                                                                     : CComVariant(0L);
      // The default argument is a 32-bit zero; it is converted to whatever other type is declared,
      // for example VT_I2.
      if (param.vt != VT_BSTR && param.vt != VT_R8) argument.ChangeType(param.vt);
      arguments.push_back(argument);
    }
    // Members that answer through pointers would need real storage behind each argument, so they
    // are passed over.
    if (byReference) continue;
    // Automation expects the last argument first, hence the reversed copy. The copies are plain
    // VARIANTs that share their strings with the arguments vector, which frees them; it must stay
    // alive during the call.
    std::vector<VARIANT> given(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{given.data(), nullptr, static_cast<UINT>(given.size()), 0};
    CComVariant result;
    const HRESULT hr = object->Invoke(member->dispid, IID_NULL, 0, member->kind, &params, &result, nullptr, nullptr);
    // The return value is the last entry of the member's parameter list, behind the arguments.
    const VARTYPE declared = member->params.back().vt;
    // A member declared as VARIANT may answer anything by its type alone, so it is held to the two
    // forms in use: empty or a byte array.
    const bool typed = declared == VT_VARIANT ? result.vt == VT_EMPTY || result.vt == (VT_ARRAY | VT_UI1)
                                              : result.vt == declared;
    if (FAILED(hr) || !typed)
      wrong.push_back(member->name + " hr " + std::to_string(hr) + " vt " + std::to_string(result.vt));
  }
  return wrong;
}

TEST_P(FcsDisplayContract, EveryReadOfTheObjectsAnswersWithItsDeclaredType) {
  AddRecords();
  CComPtr<IDispatch> path, carrier, parameters, device;
  // These getters return a reference that the caller has to release. Attach takes it over without
  // adding another.
  path.Attach(Database().BeamPath());
  carrier.Attach(Database().SampleCarrierParameters());
  parameters.Attach(link->corvisto.MeasureParameters());
  device.Attach(link->corvisto.Device());
  ASSERT_TRUE(path && carrier && parameters && device);
  using yrel::com::DispatchTableOf;
  EXPECT_EQ(Misanswered(path, DispatchTableOf<IFcsBeamPath>::Get()), std::vector<std::string>{});
  EXPECT_EQ(Misanswered(carrier, DispatchTableOf<IFcsSampleCarrier>::Get()), std::vector<std::string>{});
  EXPECT_EQ(Misanswered(parameters, DispatchTableOf<IFcsMeasureParameters>::Get()), std::vector<std::string>{});
  EXPECT_EQ(Misanswered(device, DispatchTableOf<IFcsDevice>::Get()), std::vector<std::string>{});
  // The two record objects are let go before their records are deleted.
  path.Release(), carrier.Release();
  RemoveRecords();
}

// Every property the interface lets write, at index 0 where it takes one,
// written with a value of its declared type and read back: the texts of
// what was written and what is read that differ.
std::vector<std::string> Unkept(IDispatch* object, const yrel::com::DispatchInterface& table) {
  std::vector<std::string> wrong;
  for (const yrel::com::DispatchMember* member : table.AllMembers()) {
    if (member->kind != DISPATCH_PROPERTYPUT) continue;
    // For a put the value counts as an argument and is declared last; the arguments before it are
    // indexes.
    const UINT count = member->ArgumentCount();
    const VARTYPE vt = member->params[count - 1].vt;
    if (vt == VT_VARIANT) continue;  // the distribution has its own rules
    CComVariant value = vt == VT_BSTR ? CComVariant("written") : vt == VT_R8 ? CComVariant(0.25)
                        : vt == VT_DATE ? CComVariant(40000.0) : CComVariant(1L);
    // True is -1 in these types. A 1 could come back as -1 from a flag and would then look like a
    // lost write.
    if (vt == VT_I2 || vt == VT_BOOL) value = CComVariant(static_cast<SHORT>(-1));
    // A date is stored as a double, so the 40000.0 built as VT_R8 only needs its type changed.
    if (vt == VT_DATE) value.vt = VT_DATE;
    std::vector<VARIANT> given(count - 1, CComVariant(0L));  // indexes
    given.insert(given.begin(), value);                       // the put value is argument 0
    // A property put has to name its value with this identifier; the indexes stay unnamed.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{given.data(), &named, count, 1};
    const HRESULT written = object->Invoke(member->dispid, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr,
                                           nullptr);
    // The same array without its first element: the value is skipped and the indexes remain.
    // Without an index the count is zero and the pointer is not read.
    DISPPARAMS get{given.data() + 1, nullptr, count - 1, 0};
    CComVariant back;
    const HRESULT read = object->Invoke(member->dispid, IID_NULL, 0, DISPATCH_PROPERTYGET, &get, &back, nullptr,
                                        nullptr);
    // Compared as text, so that a value returned in another numeric type still matches. A value
    // that cannot be turned into text is reported as "?".
    CComVariant wanted, got;
    wanted.ChangeType(VT_BSTR, &value);
    got.ChangeType(VT_BSTR, &back);
    const std::string want = yrel::com::BstrToUtf8(wanted.bstrVal);
    const std::string have = got.vt == VT_BSTR ? yrel::com::BstrToUtf8(got.bstrVal) : std::string("?");
    if (FAILED(written) || FAILED(read) || want != have) wrong.push_back(member->name + ": " + have);
  }
  return wrong;
}

TEST_P(FcsDisplayContract, EveryWritableMemberKeepsWhatIsWritten) {
  AddRecords();
  CComPtr<IDispatch> path, carrier, parameters;
  path.Attach(Database().BeamPath());
  carrier.Attach(Database().SampleCarrierParameters());
  parameters.Attach(link->corvisto.MeasureParameters());
  ASSERT_TRUE(path && carrier && parameters);
  using yrel::com::DispatchTableOf;
  // An empty list means that each member kept its value; otherwise the failure names the members
  // and what they gave back.
  EXPECT_EQ(Unkept(path, DispatchTableOf<IFcsBeamPath>::Get()), std::vector<std::string>{});
  EXPECT_EQ(Unkept(carrier, DispatchTableOf<IFcsSampleCarrier>::Get()), std::vector<std::string>{});
  EXPECT_EQ(Unkept(parameters, DispatchTableOf<IFcsMeasureParameters>::Get()), std::vector<std::string>{});
  path.Release(), carrier.Release();
  // The records were renamed by the writes.
  link->methodDatabase.beamPath.driver.put_Name(kPath);
  // RemoveRecords looks for the records by name and would otherwise leave both in the database.
  link->methodDatabase.sampleCarrier.driver.put_Name(kCarrier);
  RemoveRecords();
}

// What the server does only after a fit, the double does on request: a
// result written into the method raises event 16 with the correlation's
// number, only while writing is allowed.
TEST(FakeCorvistoAlone, AFitResultWrittenIntoTheMethodRaisesEvent16OnlyWhileAllowed) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  DWORD cookie = 0;
  ASSERT_EQ(FakeCorvisto::RegisterFactory(&cookie), S_OK);
  {
    CComPtr<IDispatch> object;
    ASSERT_EQ(object.CoCreateInstance(CLSID_Corvisto, nullptr, CLSCTX_INPROC_SERVER), S_OK);
    // The double that was just created, reached as its own class, because the request to write a
    // fit result is not made through the dispatch interface here.
    FakeCorvisto* server = FakeCorvisto::Last();
    ASSERT_NE(server, nullptr);
    // FALSE, since the smart pointer above already owns the reference.
    CKqvProxy<ICorvisto> root(object, FALSE);
    EventRecorder handler;
    root.SetEventHandler(static_cast<IDispatch*>(&handler));
    // Refused, allowed, then refused again: the last row shows that the permission can be taken
    // back and is not merely remembered once given.
    const struct {
      SHORT allowed;
      LONG correlation;
      bool raised;
    } cases[] = {{0, 1, false}, {-1, 3, true}, {0, 2, false}};
    for (const auto& c : cases) {
      root.SetWriteToMethodAllowed(c.allowed);
      handler.events.clear();
      EXPECT_EQ(server->WriteFitResultToMethod(c.correlation), c.raised);
      // A refused write must raise no event at all, not only return false. The assertion also
      // guards the access to the first event below.
      ASSERT_EQ(handler.events.size(), c.raised ? 1u : 0u) << c.correlation;
      if (c.raised) EXPECT_EQ(handler.events[0].number, 16);
      if (c.raised) EXPECT_EQ(handler.events[0].vt, VT_I4) << "the correlation's number";
    }
    // The recorder lives on the stack and is destroyed before the root, so the server has to let
    // go of it first.
    root.ReleaseEventHandler();
  }
  FakeCorvisto::RevokeFactory(cookie);
  CoUninitialize();
}

// Gives the test names a readable ending in place of an index, so a failure shows which server
// broke the contract.
std::string ServerName(const ::testing::TestParamInfo<Server>& info) {
  return info.param == Server::Own ? "DisplayServer" : "FakeCorvisto";
}
INSTANTIATE_TEST_SUITE_P(BothServers, FcsDisplayContract, ::testing::Values(Server::Own, Server::Double), ServerName);
// Instantiating the base fixture does not cover the derived one, so the instrument cases need
// their own line to run against both servers.
INSTANTIATE_TEST_SUITE_P(BothServers, FcsDisplayOnInstrumentContract, ::testing::Values(Server::Own, Server::Double),
                         ServerName);

}  // namespace
}  // namespace fcs_display_contract
