// The fine focus booted from the default database on the simulated
// electronics unit: its z DAC moves (approached from above, clamped to the
// linear range with event 11), zoom and step rules, the stack size search,
// z-sections holding the focus, leveling, calibration, the piezo kinds and
// the reboot, as the unit's command log shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "hardware/core/BootCollection.h"
#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/ScsiLink.h"
#include "hardware/link/DspCommand.h"
#include "hardware/link/YrelDsps.h"
#include "hardware/microscope/FocusCollection.h"
#include "hardware/microscope/HighResFocBoot.h"
#include "hardware/microscope/HighResFocPiezo.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IHighResFoc.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/instrument/BufferDriverControl.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using instrument::SimulatedBoard;

struct ZfinEvent {
  long property;
  double value;
  std::string text;
};

class ZfinEvents : public HardwareEventSink {
 public:
  ZfinEvents() { previous_ = SetHardwareEventSink(this); }
  ~ZfinEvents() { SetHardwareEventSink(previous_); }
  void Install() { SetHardwareEventSink(this); }
  void FireHardwareEvent(long event, const std::string&, long property, const VARIANT& value) override {
    if (event != eEventZfin) return;
    std::lock_guard<std::mutex> guard(lock_);
    fired_.push_back({property, value.vt == VT_R8 ? value.dblVal : 0.0,
                      value.vt == VT_BSTR ? yrel::com::BstrToUtf8(value.bstrVal) : std::string()});
  }
  std::vector<ZfinEvent> Take() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<ZfinEvent> fired;
    fired.swap(fired_);
    return fired;
  }
  static bool Has(const std::vector<ZfinEvent>& events, long property) {
    for (const ZfinEvent& e : events)
      if (e.property == property) return true;
    return false;
  }

 private:
  HardwareEventSink* previous_;
  std::mutex lock_;
  std::vector<ZfinEvent> fired_;
};

class HighResFocTest : public testing::CanBusFixture {
 protected:
  void SetUp() override {
    SimulatedBoard::Instance().Reset();
    instrument::SetBufferDriverInstalled(true);
    const std::string home = yrel::testing::TestHome();
    ASSERT_TRUE(instrument::WriteDefaultProgramFile(home + "/bin/YrelDsp.out"));
    path_ = yrel::dao::testing::NewTestDatabasePath("zfin");
    ASSERT_TRUE(instrument::WriteDefaultHardwareDatabase(path_, "bin\\YrelDsp.out"));
    ScsiLinkRecord link;
    link.name = "SCSI1";
    auto scsi = std::make_unique<CiSCSI>(link);
    ASSERT_TRUE(scsi->Init());
    InterfaceRegistry::Instance().Add(std::move(scsi));
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system_), S_OK);
    system_->AddRef();
    system_->Init(0);
    ASSERT_TRUE(system_->OpenDatabaseOnly(path_, false));
    platform::TakeUiCalls();
    events_.Install();
    testing::RunWithClock(clock_, [&] {
      BootContext context{system_->Database(), false, system_->SystemInfo()};
      auto dsps = std::make_unique<YrelDspsCollection>();
      dsps->CreateObjects(context);
      system_->AdoptCollection(std::move(dsps));
      focus_.CreateObjects(context);
      SimulatedBoard::Instance().ClearCommandLog();
      drives_.CreateObjects(context);
      return true;
    });
    TakeSent();
  }
  void TearDown() override {
    testing::RunWithClock(clock_, [&] {
      drives_.DeleteCollection();
      focus_.DeleteCollection();
      system_->Release();
      return true;
    });
    SimulatedBoard::Instance().Reset();
  }
  CHighResFoc& Drive() { return *dynamic_cast<CHighResFoc*>(CHighResFocOle::Devices().Find("ZFIN")); }
  CComQIPtr<IHighResFoc> Face() { return CComQIPtr<IHighResFoc>(Drive().GetDispatch()); }
  CFocus& Focus() { return *dynamic_cast<CFocus*>(FocusDevices().Find("Focus")); }
  template <class F>
  auto Call(F f) {
    return testing::RunWithClock(clock_, std::move(f)).first;
  }
  // The unit's commands of one kind since the last call, their first parameters.
  std::vector<long> Sent(int id) {
    Flush();
    std::vector<long> values;
    for (const instrument::LoggedCommand& c : SimulatedBoard::Instance().CommandLog())
      if (c.Identifier() == id) values.push_back(c.Param(0));
    return values;
  }
  void ClearLog() {
    Flush();
    SimulatedBoard::Instance().ClearCommandLog();
  }
  // A query is answered only after every command queued before it went out.
  void Flush() {
    CComPtr<IYrelDsp> unit;
    ASSERT_EQ(system_->GetObjectInterface("Ketra Dsps", "Dsp1", IID_IYrelDsp, reinterpret_cast<void**>(&unit)), S_OK);
    auto* dsp = static_cast<CYrelDsp*>(unit.p);
    uint8_t secrets[12];
    DspCommand query(C_GET_DSP_SECRETS);
    EXPECT_TRUE(Call([&] { return dsp->Transceiver()->QueryDsp(query, secrets, 12, 5.0); }));
  }

  platform::ManualClock clock_;
  ZfinEvents events_;
  std::string path_;
  CComObject<CHardwareSystem>* system_ = nullptr;
  FocusCollection focus_;
  HighResFocBoot drives_;
};

const double kUnit = 200.0 / 4095;  // one DAC unit of the default drive, micrometres

TEST_F(HighResFocTest, TheDefaultDriveStartsOnTheUnitAndReportsItsState) {
  CHighResFoc& drive = Drive();
  EXPECT_EQ(drive.StatusText(), "connected");
  EXPECT_NEAR(drive.DacUnitLength(), kUnit, 1e-12);
  EXPECT_EQ(drive.LinearRange(), 180.0);
  CComQIPtr<IHighResFoc> face = Face();
  LONG type = 0;
  face->lZfinType(&type);
  EXPECT_EQ(type, 1);
  BSTR kind = nullptr;
  face->strKind(&kind);
  EXPECT_EQ(yrel::com::BstrToUtf8(kind), "ZFIN");
  SysFreeString(kind);
  double value = 0;
  face->dMaxPosition(&value);
  EXPECT_EQ(value, 90.0);
  face->dMinCalibrate(&value);
  EXPECT_EQ(value, -20.0);
  face->dMaxRange(&value);
  EXPECT_EQ(value, 180.0);
  // The range in metres, with the drive's acceleration and retardation.
  bool configured = false;
  Flush();
  for (const instrument::LoggedCommand& c : SimulatedBoard::Instance().CommandLog())
    if (c.Identifier() == C_SET_ZFIN_SPECIFIC) {
      configured = true;
      EXPECT_FLOAT_EQ(c.FloatParam(0), 200e-6f);
      EXPECT_FLOAT_EQ(c.FloatParam(1), 1.0f);
    }
  EXPECT_TRUE(configured);
  SHORT manual = 0;
  face->bIsManuellCalibratable(&manual);
  EXPECT_EQ(manual, 1);  // no stage in this system
}

TEST_F(HighResFocTest, MovesGoThroughTheDacFromAboveAndAreClampedToTheLinearRange) {
  CComQIPtr<IHighResFoc> face = Face();
  SHORT ok = 0;
  ClearLog();
  ASSERT_EQ(Call([&] { return face->bSetZoom(4095, &ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(Sent(C_SET_SCAN_ZOOM), (std::vector<long>{2}));  // the z axis
  ClearLog();
  events_.Take();
  // 10 um is 205 units: DAC 2047 - 205, approached from 10 above.
  ASSERT_EQ(Call([&] { return face->put_dPosition(10.0); }), S_OK);
  EXPECT_EQ(Sent(C_SET_ZFIN_POSITION), (std::vector<long>{1852, 1842}));
  double position = 0;
  face->get_dPosition(&position);
  EXPECT_NEAR(position, 205 * kUnit, 1e-9);
  std::vector<ZfinEvent> fired = events_.Take();
  ASSERT_FALSE(fired.empty());
  EXPECT_EQ(fired[0].property, 1);
  EXPECT_NEAR(fired[0].value, 205 * kUnit, 1e-9);
  EXPECT_TRUE(ZfinEvents::Has(fired, 4));  // beyond the leveling threshold
  EXPECT_FALSE(ZfinEvents::Has(fired, 3));
  // The same place again sends nothing.
  ClearLog();
  EXPECT_TRUE(Call([&] { return Drive().MoveToPosition(205 * kUnit); }));
  EXPECT_TRUE(Sent(C_SET_ZFIN_POSITION).empty());
  // Beyond the upper limit: to the limit, refused, announced.
  EXPECT_FALSE(Call([&] { return Drive().MoveToPosition(120.0); }));
  EXPECT_EQ(Sent(C_SET_ZFIN_POSITION), (std::vector<long>{214, 204}));
  EXPECT_NEAR(Drive().ReadPosition(), 1843 * kUnit, 1e-9);
  fired = events_.Take();
  ASSERT_TRUE(ZfinEvents::Has(fired, 3));
  for (const ZfinEvent& e : fired)
    if (e.property == 3) EXPECT_EQ(e.text, "ZFIN Out of Range");
  // The lowest DAC value is approached from 4095 at most.
  ClearLog();
  EXPECT_FALSE(Call([&] { return Drive().MoveToPosition(-95.0); }));
  EXPECT_EQ(Sent(C_SET_ZFIN_POSITION), (std::vector<long>{3900, 3890}));
}

TEST_F(HighResFocTest, StepsBelowTheCalibrationFactorSearchTheZoomAndLargerOnesUseWholeUnits) {
  CHighResFoc& drive = Drive();
  EXPECT_TRUE(Call([&] { return drive.SetStep(0.25); }));
  EXPECT_LT(drive.Zoom(), 4095);
  EXPECT_NEAR(drive.GetStep(), 0.25, kUnit / 4095 * 4);
  EXPECT_NEAR(drive.GetStep(), kUnit * drive.DacStep() * drive.Zoom() / 4095, 1e-12);
  EXPECT_TRUE(Call([&] { return drive.SetStep(2.0); }));
  EXPECT_EQ(drive.Zoom(), 4095);
  EXPECT_EQ(drive.DacStep(), 41);  // floor(2.0 / unit + 0.5)
  EXPECT_NEAR(drive.GetStep(), 41 * kUnit, 1e-12);
}

TEST_F(HighResFocTest, TheStackSearch) {
  CComQIPtr<IHighResFoc> face = Face();
  const struct {
    const char* what;
    double step;
    long planes;
    bool found;
    long dac;
  } cases[] = {
      {"one plane", 1.0, 1, true, 0},
      {"no planes", 1.0, 0, false, -1},
      {"a step far below a unit", 1e-9, 5, false, 0},
      {"taller than the linear range", 10.0, 30, false, -1},
      {"a stack of 11 one-micrometre planes", 1.0, 11, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LONG dac = -7, zoom = -7;
    SHORT ok = 9;
    ASSERT_EQ(face->bCalcStepsizeForSectioning(c.step, c.planes, &dac, &zoom, &ok), S_OK);
    EXPECT_EQ(ok, c.found ? 1 : 0);
    if (c.dac >= 0) EXPECT_EQ(dac, c.dac);
    if (c.found && c.planes > 1) {
      // Within a fraction of a unit of the wanted planes, inside the DAC.
      EXPECT_NEAR(dac * zoom / 4095.0 * kUnit, c.step, kUnit / 100);
      EXPECT_LT(dac * (c.planes - 1), 4096);
    }
  }
}

TEST_F(HighResFocTest, AZSectionHoldsTheFocusAndStepsTheDac) {
  CComQIPtr<IHighResFoc> face = Face();
  SHORT ok = 1;
  face->bZSectStep(&ok);
  EXPECT_EQ(ok, 0);  // no section runs
  ASSERT_EQ(Call([&] { return face->bZSectStart(0.0, 1.0, 10.0, &ok); }), S_OK);
  ASSERT_EQ(ok, 1);
  EXPECT_TRUE(Drive().IsZSectActive());
  EXPECT_TRUE(Focus().HeldForZfin());
  const double step = Drive().GetStep();
  EXPECT_NEAR(step, 1.0, kUnit / 100);
  double position = Drive().ReadPosition();
  EXPECT_NEAR(position, -5.0, kUnit);
  face->bZSectStart(0.0, 1.0, 10.0, &ok);
  EXPECT_EQ(ok, 0);  // one at a time
  ClearLog();
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(Call([&] { return face->bZSectStep(&ok); }), S_OK);
    EXPECT_EQ(ok, 1);
    const double next = Drive().ReadPosition();
    EXPECT_NEAR(next - position, step, 1e-9);
    position = next;
  }
  EXPECT_EQ(Sent(C_SET_ZFIN_POSITION).size(), 20u);
  EXPECT_NEAR(position, 5.0, kUnit);
  ASSERT_EQ(Call([&] { return face->bZSectFinish(&ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(Drive().IsZSectActive());
  EXPECT_FALSE(Focus().HeldForZfin());
  EXPECT_EQ(Drive().ReadPosition(), 0.0);
  // A stack taller than the linear range is refused with the range event.
  events_.Take();
  face->bZSectStart(0.0, 10.0, 300.0, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(ZfinEvents::Has(events_.Take(), 3));
  EXPECT_FALSE(Focus().HeldForZfin());
}

TEST_F(HighResFocTest, LevelingHandsTheOffsetToTheFocus) {
  ASSERT_TRUE(Call([&] { return Drive().SetZoomValue(4095); }));
  ASSERT_TRUE(Call([&] { return Drive().MoveToPosition(10.0); }));
  const double before = Focus().LastTarget();
  const double offset = Drive().ReadPosition();
  ASSERT_EQ(Call([&] { return Face()->Leveling(); }), S_OK);
  EXPECT_EQ(Drive().ReadPosition(), 0.0);
  // On an inverted stand the fine offset enters the focus negated.
  EXPECT_NEAR(Focus().LastTarget() - before, -offset, 1e-9);
}

TEST_F(HighResFocTest, CalibrationIsClampedToItsBounds) {
  CComQIPtr<IHighResFoc> face = Face();
  events_.Take();
  ASSERT_EQ(Call([&] { return face->put_dCalibrate(10.0); }), S_OK);
  EXPECT_EQ(Drive().GetCalibrate(), 10.0);
  EXPECT_NEAR(Drive().CalibrationFactor(), (10.0 + 61.0) / 61.0, 1e-12);
  EXPECT_NEAR(Drive().MaxPosition(), 90.0 * 71.0 / 61.0, 1e-9);
  std::vector<ZfinEvent> fired = events_.Take();
  ASSERT_TRUE(ZfinEvents::Has(fired, 2));
  EXPECT_FALSE(errors.Contains("Calibration Value out of Range"));
  ASSERT_EQ(Call([&] { return face->put_dCalibrate(35.0); }), S_OK);
  EXPECT_EQ(Drive().GetCalibrate(), 20.0);
  EXPECT_TRUE(errors.Contains("Calibration Value out of Range"));
}

TEST_F(HighResFocTest, PiezoKindsAndTheRealResultsOfRebootAndZoom) {
  MapRecord record{{"ID Available", std::string("PZO")}, {"Kind", std::string("Piezo Objective")},
                   {"Status", std::string()},           {"Control", std::string("Dsp1")},
                   {"Upper Limit", 100.0},              {"Lower Limit", 0.0},
                   {"Linear Upper Limit", 90.0},        {"Linear Lower Limit", 10.0},
                   {"Revolver Position", 3L}};
  auto piezo = HighResFocBoot::MakeDevice(CHighResFoc::kPiezoObjective);
  ASSERT_TRUE(dynamic_cast<CHighResFocPiezo*>(piezo.get()));
  piezo->AttachSystem(false);
  piezo->ReadFieldsData(record);
  CComQIPtr<IHighResFoc> face(piezo->GetDispatch());
  SHORT ok = 1;
  face->bSetZoom(100, &ok);
  EXPECT_EQ(ok, 0);  // not started: nothing took the zoom
  LONG value = 0;
  face->lZfinType(&value);
  EXPECT_EQ(value, 3);
  face->lObjectivePosition(&value);
  EXPECT_EQ(value, 3);
  face->bIsManuellCalibratable(&ok);
  EXPECT_EQ(ok, 0);
  CHighResFocOle::Devices().Add(std::move(piezo));
  ASSERT_EQ(Call([&] { return Face()->bRebootAll(&ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(Drive().StatusText(), "connected");
  // With the electronics unit gone the reboot of all says so.
  Call([&] {
    system_->Shutdown();
    return true;
  });
  ASSERT_EQ(Call([&] { return Face()->bRebootAll(&ok); }), S_OK);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(Drive().StatusText(), "inaccessible");
  EXPECT_TRUE(errors.Contains("No DSP found"));
  EXPECT_EQ(HighResFocBoot::MakeDevice(513), nullptr);
}

}  // namespace
}  // namespace yrel::hardware
