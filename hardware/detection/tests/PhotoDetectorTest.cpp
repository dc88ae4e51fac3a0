// Point detectors and their high-voltage supplies on a DAC of the simulated
// CAN node: the gain law, the settle model on a manual clock, switching,
// limits, monitor diodes and the transmission vector.
#include <gtest/gtest.h>

#include <cmath>

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/ServerWindow.h"
#include "hardware/detection/Amplifier.h"
#include "hardware/detection/DacUnipolar.h"
#include "hardware/detection/HvSupply.h"
#include "hardware/detection/Integrator.h"
#include "hardware/detection/Pmt.h"
#include "hardware/detection/PmtSettleTimes.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/dao/testing/DaoFixture.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// Checks point detectors from a requested gain or voltage down to the DAC register, and the link
// from a detector to the next element of the signal path. A detector turns gain into high voltage,
// its supply turns that into a DAC voltage, and the DAC writes a value to the simulated node. The
// first fixture builds this chain from the DAC up, since a device finds the one below it by name,
// and the tests advance a manual clock for the settle times. The second fixture boots a hardware
// system, whose directory resolves the links.
MapRecord PmtRecord(const std::string& type = "Intern") {
  return MapRecord{{"ID Available", std::string("ChS1")},
                   {"Status", std::string()},
                   {"Summary", std::string("pmt")},
                   {"Kind", std::string("PMT Side On")},
                   {"Control Gain", std::string("HVS1")},
                   {"Maximum Input High Voltage", 1000.0},
                   {"Minimum Input High Voltage", 100.0},
                   {"Alpha", 2.0},
                   {"Calibration Gain", 200.0},
                   {"Input Channel No", 1L},
                   {"Detector Type", type},
                   {"Output Channels", 1L},
                   {"Spectral Bandwidth", 300.0}};
}

class PhotoDetectorTest : public testing::CanBusFixture {
 protected:
  // The clock is a member, so it exists before this body makes devices and is destroyed after the
  // destructor body has cleared them.
  PhotoDetectorTest() : clock(100000) {
    CDACUnipolar::ForgetDigiPotTables();
    // The settle table is static, so it is emptied first. Its two entries, 700 ms for 500 to 800 V
    // and 900 ms for the way back, differ so that a test can tell the directions apart.
    PmtSettleTimes::Clear();
    PmtSettleTimes::Store(500, 800, 700);
    PmtSettleTimes::Store(800, 500, 900);
    // DAC 0-10 V drives 0-1250 V.
    auto dac = std::make_unique<CDACUnipolar>();
    dac->AttachSystem(false);
    dac->ReadFieldsData(MapRecord{{"ID Available", std::string("HV1")},     {"Status", std::string()},
                                  {"Control Voltage", std::string("CAN1")}, {"Control Voltage Subaddress", std::string("1")},
                                  {"Control Reference", std::string("10")}, {"Resolution", 16L},
                                  {"Voltage", 0.0},                         {"Maximum Input", 65535L},
                                  {"Minimum Input", 0L},                    {"Maximum Voltage", 10.0},
                                  {"Minimum Voltage", 0.0},                 {"a0", 0.0},
                                  {"a1", 1.0}});
    dac->Init();
    CDACOle::Devices().Add(std::move(dac));
    auto supply = std::make_unique<CHVSupply>();
    supply->AttachSystem(false);
    // With a1 = 125, 1 V from the DAC stands for 125 V of high voltage: 500 V needs 4 V and 800 V
    // needs 6.4 V.
    supply->ReadFieldsData(MapRecord{{"ID Available", std::string("HVS1")},    {"Status", std::string()},
                                     {"Control Voltage", std::string("HV1")},  {"Maximum High Voltage", 1250.0},
                                     {"Minimum High Voltage", 0.0},            {"a0", 0.0},
                                     {"a1", 125.0}});
    supply->Init();
    CHVSupplyOle::Devices().Add(std::move(supply));
    // Drops the commands sent while the chain was set up, so that a test can check that a detector
    // sends nothing.
    TakeSent();
  }
  ~PhotoDetectorTest() override {
    // The supply goes before the DAC it drives, the reverse of the order in which they were made.
    CHVSupplyOle::Devices().Clear();
    CDACOle::Devices().Clear();
  }
  std::unique_ptr<CPmt> Make(const MapRecord& record) {
    auto pmt = std::make_unique<CPmt>();
    pmt->AttachSystem(false);
    pmt->ReadFieldsData(record);
    pmt->Init();
    return pmt;
  }
  long DacRegister() { return gateway().Register('A', "CV", 1); }

  yrel::platform::ManualClock clock;
};

// The gain is (V / calibration gain) ^ alpha, here (V / 200) ^ 2, with V first held to 100..1000.
// 400 V gives 4, 2000 V counts as 1000 V and gives 25, and 50 V counts as 100 V and gives 0.25.
// The way back is 200 times the square root of the gain, held to the same range.
TEST_F(PhotoDetectorTest, GainLaw) {
  auto pmt = Make(PmtRecord());
  struct Case {
    double volts, gain;
  } cases[] = {{200, 1.0}, {400, 4.0}, {1000, 25.0}, {2000, 25.0}, {50, 0.25}};
  for (const Case& c : cases) EXPECT_NEAR(pmt->TranslateVolatageToGain(c.volts), c.gain, 1e-12) << c.volts;
  EXPECT_NEAR(pmt->TranslateGainToVolatage(4.0), 400.0, 1e-9);
  EXPECT_EQ(pmt->TranslateGainToVolatage(1000.0), 1000.0);  // the maximum
  EXPECT_EQ(pmt->TranslateGainToVolatage(0.0), 100.0);      // the minimum
  EXPECT_NEAR(pmt->ReadMinGain(), 0.25, 1e-12);
  EXPECT_NEAR(pmt->ReadMaxGain(), 25.0, 1e-12);
  // A small alpha in the database is reported and replaced by 1; a tiny one
  // that gets through gives 80 V for every gain.
  MapRecord record = PmtRecord();
  record.Set("Alpha", 0.0);
  record.Set("Calibration Gain", 0.0);
  auto defaults = Make(record);
  EXPECT_TRUE(errors.Contains("Alpha is not in DB"));
  EXPECT_TRUE(errors.Contains("Calibration Gain is not in DB"));
  // Both missing values are replaced by 1, so the gain equals the voltage: (300 / 1) ^ 1 = 300.
  EXPECT_NEAR(defaults->TranslateVolatageToGain(300), 300.0, 1e-12);
}

TEST_F(PhotoDetectorTest, SwitchingAndWritingReachTheDac) {
  auto pmt = Make(PmtRecord());
  EXPECT_EQ(pmt->StatusText(), "connected");
  EXPECT_FALSE(pmt->IsOn());
  EXPECT_EQ(DacRegister(), 0);  // switched off at the start
  // While off a write changes the stored voltage and gain only.
  EXPECT_TRUE(pmt->WriteVoltage(500));
  // The gain follows the stored voltage, (500 / 200) ^ 2 = 6.25, while the register stays 0 until
  // the switch-on writes it.
  EXPECT_NEAR(pmt->ReadGain(), 6.25, 1e-12);
  EXPECT_EQ(DacRegister(), 0);
  EXPECT_TRUE(pmt->SwitchOn(true));
  EXPECT_EQ(DacRegister(), 26214);  // 4 V of 10
  EXPECT_NEAR(pmt->ReadVoltage(), 500, 0.1);
  EXPECT_TRUE(pmt->WriteGain(16.0));  // 800 V
  // 800 V / 125 = 6.4 V, and 6.4 * 6553.5 = 41942.4, so the register holds 41942.
  EXPECT_EQ(DacRegister(), std::lround(6.4 / (10.0 / 65535)));
  EXPECT_TRUE(pmt->WriteVoltage(5000));  // the maximum
  EXPECT_NEAR(pmt->ReadVoltage(), 1000, 0.1);
  EXPECT_NEAR(pmt->UpdateGain(), pmt->TranslateVolatageToGain(pmt->ReadVoltage()), 1e-12);
  EXPECT_TRUE(pmt->SwitchOn(false));
  EXPECT_EQ(DacRegister(), 0);
  EXPECT_NEAR(pmt->ReadVoltage(), 1000, 0.1);  // kept for the next switch-on
}

TEST_F(PhotoDetectorTest, SettleModel) {
  auto pmt = Make(PmtRecord());
  clock.Advance(1000);
  pmt->WriteVoltage(500);
  pmt->SwitchOn(true);  // from 0 V (bucket 0) to 500 V (bucket 4): no table entry
  // Lets the switch-on ramp end, because a write during a ramp starts from an interpolated voltage
  // and could pick another table entry.
  clock.Advance(1000);
  // Inside one bucket: 40 ms rising.
  pmt->WriteVoltage(520);
  EXPECT_EQ(pmt->GetRemainingSettleTime(), 40);
  EXPECT_TRUE(pmt->IsBusy());
  clock.Advance(40);
  EXPECT_EQ(pmt->GetRemainingSettleTime(), 0);
  // The remaining time is already 0 at 40 ms; the end of IsBusy is checked one millisecond past
  // that boundary.
  clock.Advance(1);
  EXPECT_FALSE(pmt->IsBusy());
  // 500 V to 800 V: the table's [4][7].
  pmt->WriteVoltage(500);
  clock.Advance(1000);
  pmt->WriteVoltage(800);
  EXPECT_EQ(pmt->GetRemainingSettleTime(), 700);
  // Half-way a change back starts from the interpolated 650 V (bucket 6 to
  // 4: no entry), not from 800 V (bucket 7 to 4: 900 ms).
  clock.Advance(350);
  pmt->WriteVoltage(500);
  EXPECT_EQ(pmt->GetRemainingSettleTime(), 0);
  // After the ramp, a change of under 50 V starts from the old target.
  clock.Advance(1000);
  pmt->WriteVoltage(800);
  clock.Advance(1000);
  pmt->WriteVoltage(790);
  EXPECT_EQ(pmt->GetRemainingSettleTime(), 40);
  // A falling ramp in progress makes an in-bucket change take 100 ms.
  clock.Advance(1000);
  pmt->WriteVoltage(500);  // 800 -> 500, falling
  // Only 10 of the 900 ms of the fall have passed, so the next write meets a ramp still in
  // progress.
  clock.Advance(10);
  pmt->WriteVoltage(510);
  EXPECT_GT(pmt->GetRemainingSettleTime(), 0);
}

// The record still names the supply HVS1, yet no command is sent: the writes answer true without
// reaching it, and the gain stays 1.
TEST_F(PhotoDetectorTest, AMonitorDiodeNeverSettlesAndTakesEveryWrite) {
  auto diode = Make(PmtRecord("monitor"));
  EXPECT_TRUE(diode->IsMonitorDiode());
  EXPECT_EQ(diode->StatusText(), "connected");
  EXPECT_TRUE(diode->WriteVoltage(700));
  EXPECT_TRUE(diode->WriteGain(3));
  EXPECT_TRUE(diode->SwitchOn(true));
  EXPECT_FALSE(diode->IsBusy());
  EXPECT_EQ(diode->ReadMinGain(), 1.0);
  EXPECT_EQ(diode->ReadMaxGain(), 1.0);
  EXPECT_EQ(diode->UpdateGain(), 1.0);
  EXPECT_TRUE(TakeSent().empty());
}

// Upper and lower case do not matter, and an unknown or empty text counts as type 1, the same as
// Intern.
TEST_F(PhotoDetectorTest, DetectorTypes) {
  struct Case {
    const char* text;
    int type;
  } cases[] = {{"Intern", 1}, {"MONITOR", 2}, {"transmission", 3}, {"Extern", 4},
               {"NDD", 5},    {"zov", 6},     {"spectral", 1},     {"", 1}};
  for (const Case& c : cases) EXPECT_EQ(Make(PmtRecord(c.text))->DetectorType(), c.type) << c.text;
}

TEST_F(PhotoDetectorTest, AMissingSupplyLeavesTheDetectorInaccessible) {
  MapRecord record = PmtRecord();
  record.Set("Control Gain", std::string("HVS9"));
  auto pmt = Make(record);
  EXPECT_EQ(pmt->StatusText(), "inaccessible");
  CComQIPtr<IPhotoDetector> automation(pmt->GetDispatch());
  // The call answers S_OK although no voltage is set, so the return code does not show the
  // failure; the error report does.
  ASSERT_EQ(automation->put_dVoltage(400), S_OK);
  EXPECT_TRUE(errors.Contains("WriteVoltage() failed! Output Voltage of HV-Supply not set!"));
  SHORT rebooted = 1;
  ASSERT_EQ(automation->bReboot(&rebooted), S_OK);
  EXPECT_EQ(rebooted, 0);
  EXPECT_TRUE(errors.Contains("Base class should not be called!!->CPhotoDetectorsColl::Reboot()"));
}

// The vector holds pairs of transmission and wavelength, one for the start and one for each
// change. The step is the span over 100, here 300 / 100 = 3 nm. Counted from 400, the first point
// inside 500..600 is 502 and the first one past it is 601.
TEST_F(PhotoDetectorTest, TransmissionVectorEndsOnEveryRange) {
  auto pmt = Make(PmtRecord());
  const std::string filters[5];
  // Only the detector's own range limits the light here.
  const auto inside = pmt->TransmissionVector(400, 700, filters, CPmt::PackRange(500, 600));
  EXPECT_EQ(inside, (std::vector<double>{0.0, 400, 1.0, 502, 0.0, 601}));  // steps of 3 nm
  // A span under 100 nm: the step is 0 and only the first pair comes back.
  EXPECT_EQ(pmt->TransmissionVector(500, 550, filters, 0), (std::vector<double>{1.0, 500}));
  // A start above the end also gives the first pair alone. The detector range 0 sets no limit, so
  // the transmission is 1.0.
  EXPECT_EQ(pmt->TransmissionVector(700, 400, filters, 0), (std::vector<double>{1.0, 700}));
  CComQIPtr<IPhotoDetector> automation(pmt->GetDispatch());
  CComVariant vector;
  ASSERT_EQ(automation->CalcTransmissionVectorBrix(400, 700, 500, 600, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   &vector),
            S_OK);
  ASSERT_EQ(vector.vt, VT_ARRAY | VT_R8);
  LONG upper = 0;
  SafeArrayGetUBound(vector.parray, 1, &upper);
  EXPECT_EQ(upper, 5);
}

// The signal path's tables of the system's directory: integrators and
// amplifiers are device objects of their kinds' maps; the video switches
// are a COM collection, reached by interface (a detector's automation object
// stands in for the switch).
template <class Kind>
class DeviceDirectory : public BootCollection {
 public:
  explicit DeviceDirectory(std::string table) : table_(std::move(table)) {}
  std::string Name() const override { return table_; }
  // The tests fill and clear the kind's static device map themselves, so creating and deleting do
  // nothing here; the directory serves the lookup by name.
  void CreateObjects(BootContext&) override {}
  void DeleteCollection() override {}
  IDispatch* Dispatch() override { return nullptr; }
  CKqvObject* FindObjectByName(const std::string& name) override { return Kind::Devices().Find(name); }

 private:
  std::string table_;
};

// Set by the test and not owned here. TearDown puts it back to null, since the detector behind it
// lives only as long as the test body.
IDispatch* g_switchStandIn = nullptr;

class SwitchDirectory : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Video Switches"; }
  void CreateObjects(BootContext&) override {}
  void DeleteCollection() override {}
  IDispatch* Dispatch() override { return nullptr; }
  HRESULT GetObjectInterface(const std::string& name, REFIID iid, void** out) override {
    *out = nullptr;
    return name == "VS1" && g_switchStandIn ? g_switchStandIn->QueryInterface(iid, out) : E_NOINTERFACE;
  }
};

// A booted system's directory holds the signal path's tables; no manual
// clock, the boot waits on the real one.
class NextElectricalDeviceTest : public testing::CanBusFixture {
 protected:
  void SetUp() override {
    // The factories have to be registered before the boot, which makes the system's collections
    // from them.
    RegisterCollectionFactory("Ketra Integrators",
                              [] { return std::make_unique<DeviceDirectory<CIntegratorOle>>("Ketra Integrators"); });
    RegisterCollectionFactory("Ketra Amplifier",
                              [] { return std::make_unique<DeviceDirectory<CAmplifierOle>>("Ketra Amplifier"); });
    RegisterCollectionFactory("Ketra Video Switches", [] { return std::make_unique<SwitchDirectory>(); });
    const std::string path = yrel::dao::testing::NewTestDatabasePath("nextelectrical");
    yrel::dao::testing::BuildDatabase(path, "CREATE TABLE [Ketra System] ([ID Available] TEXT(50));");
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
    // CreateInstance hands out an object with a reference count of 0, so this AddRef takes the
    // first reference; the Release in TearDown gives it back after Shutdown.
    system->AddRef();
    system->Init(0);
    system->SetDummyBoot(true);
    ASSERT_TRUE(system->BootSynchronous(path));
  }
  void TearDown() override {
    g_switchStandIn = nullptr;
    CIntegratorOle::Devices().Clear();
    CAmplifierOle::Devices().Clear();
    system->Shutdown();
    system->Release();
    SetReportsSuppressed(false);
  }
  // A monitor diode: it needs no supply.
  static std::unique_ptr<CPmt> Detector(const std::string& link) {
    MapRecord record = PmtRecord("Monitor");
    record.Set("Input Channel No", 8L);
    record.Set("Next Electrical Device", link);
    auto pmt = std::make_unique<CPmt>();
    pmt->AttachSystem(false);
    pmt->ReadFieldsData(record);
    pmt->Init();
    return pmt;
  }
  CComObject<CHardwareSystem>* system = nullptr;
};

TEST_F(NextElectricalDeviceTest, IsTheElementTheSignalGoesTo) {
  auto integrator = std::make_unique<CIntegrator>();
  // Neither element gets an Init, because the link is resolved by name and the test asks them only
  // for their names.
  integrator->ReadFieldsData(MapRecord{{"ID Available", std::string("IntegratorM")}, {"Status", std::string()}});
  CIntegratorOle::Devices().Add(std::move(integrator));
  auto amplifier = std::make_unique<CAmplifier>();
  amplifier->ReadFieldsData(MapRecord{{"ID Available", std::string("Amplifier2")}, {"Status", std::string()}});
  CAmplifierOle::Devices().Add(std::move(amplifier));
  auto standIn = Detector("");
  g_switchStandIn = standIn->GetDispatch();

  struct Case {
    const char* link;
    const char* name;  // of the element reached; null: none
    const char* report;
  } cases[] = {
      {"I/IntegratorM", "IntegratorM", nullptr},
      {"A/Amplifier2", "Amplifier2", nullptr},
      {"V/VS1", "ChS1", nullptr},
      {"", nullptr, nullptr},
      {"I/Missing", nullptr, "Missing not found!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    auto pmt = Detector(c.link);
    // Cleared after the detector is made, so that only reports from following the link count
    // below.
    errors.Clear();
    CComQIPtr<IPhotoDetector> automation(pmt->GetDispatch());
    CComPtr<IDispatch> next;
    ASSERT_EQ(automation->pNextElectricalDevice(&next), S_OK);
    if (!c.name) {
      EXPECT_EQ(next, nullptr);
    } else {
      ASSERT_NE(next, nullptr);
      CComBSTR name;
      if (CComQIPtr<IIntegrator> element(next.p); element)
        element->strName(&name);
      else if (CComQIPtr<IAmplifier> element(next.p); element)
        element->strName(&name);
      else if (CComQIPtr<IPhotoDetector> element(next.p); element)
        element->strName(&name);
      EXPECT_EQ(yrel::com::BstrToUtf8(name), c.name);
    }
    if (c.report)
      EXPECT_TRUE(errors.Contains(c.report));
    else
      EXPECT_TRUE(errors.Texts().empty());
  }
}

}  // namespace
}  // namespace yrel::hardware
