// The fine focus booted from the default database on the simulated
// electronics unit: its z DAC moves (approached from above, clamped to the
// linear range with event 11), zoom and step rules, the stack size search,
// z-sections holding the focus, leveling, calibration, the piezo kinds and
// the reboot, as the unit's command log shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "hardware/core/BootCollection.h"
#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/ScsiLink.h"
#include "hardware/link/DspCommand.h"
#include "hardware/link/YrelDsps.h"
#include "hardware/microscope/FocusCollection.h"
#include "hardware/microscope/FocusZM.h"
#include "hardware/microscope/HighResFocBoot.h"
#include "hardware/microscope/HighResFocPiezo.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IHighResFoc.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/com/DispatchCall.h"
#include "interfaces/hardware/IFocus.h"
#include "platform/instrument/BufferDriverControl.h"
#include "platform/instrument/FocusDrive.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using instrument::SimulatedBoard;

// An event's payload is either a number or a text. The field that does not apply stays 0 or empty.
struct ZfinEvent {
  long property;
  double value;
  std::string text;
};

// Records the hardware events the tests look at while it is the installed sink. The lock guards
// the lists because events may be fired from a thread other than the one that takes them. The sink
// found at construction is put back at destruction.
class ZfinEvents : public HardwareEventSink {
 public:
  ZfinEvents() { previous_ = SetHardwareEventSink(this); }
  ~ZfinEvents() { SetHardwareEventSink(previous_); }
  // Makes this the current sink again after the system has been set up. It leaves previous_ alone,
  // so the destructor still restores the sink from before the fixture.
  void Install() { SetHardwareEventSink(this); }
  void FireHardwareEvent(long event, const std::string&, long property, const VARIANT& value) override {
    if (event == CFocus::kEventFocus && property == 1 && value.vt == VT_R8) {
      std::lock_guard<std::mutex> guard(lock_);
      focus_.push_back(value.dblVal);
    }
    if (event == CFocus::kEventFocus && property == 2) {
      std::lock_guard<std::mutex> guard(lock_);
      ++zeros_;
    }
    // Focus events have been sorted into their own lists above; what goes on from here is the fine
    // focus's own event.
    if (event != eEventZfin) return;
    std::lock_guard<std::mutex> guard(lock_);
    fired_.push_back({property, value.vt == VT_R8 ? value.dblVal : 0.0,
                      value.vt == VT_BSTR ? yrel::com::BstrToUtf8(value.bstrVal) : std::string()});
  }
  // Taking empties the list, so a test calls this once before an action to drop older events and
  // once after it to see the new ones.
  std::vector<ZfinEvent> Take() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<ZfinEvent> fired;
    fired.swap(fired_);
    return fired;
  }
  // The focus positions announced (event 5, property 1) since the last call.
  std::vector<double> TakeFocus() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<double> fired;
    fired.swap(focus_);
    return fired;
  }
  // The focus zero events (event 5, property 2) since the last call.
  int TakeFocusZeros() {
    std::lock_guard<std::mutex> guard(lock_);
    return std::exchange(zeros_, 0);
  }
  // Looks for a property in events already taken. It does not take any itself, so one taken list
  // can be asked several times.
  static bool Has(const std::vector<ZfinEvent>& events, long property) {
    for (const ZfinEvent& e : events)
      if (e.property == property) return true;
    return false;
  }

 private:
  HardwareEventSink* previous_;
  std::mutex lock_;
  std::vector<ZfinEvent> fired_;
  std::vector<double> focus_;
  int zeros_ = 0;
};

// Boots a whole system per test: database, electronics link, Dsp collection, then the focus and
// the fine drives in the order a derived fixture chooses. Tests reach the drives through Drive,
// Face and Focus, run what may wait through Call, and check the outcome in the board's command
// log, the CAN texts and the recorded events.
class HighResFocTest : public testing::CanBusFixture {
 protected:
  void SetUp() override {
    // The board is shared by all tests of the process, so state left by an earlier one has to go
    // first.
    SimulatedBoard::Instance().Reset();
    instrument::SetBufferDriverInstalled(true);
    const std::string home = yrel::testing::TestHome();
    ASSERT_TRUE(instrument::WriteDefaultProgramFile(home + "/bin/YrelDsp.out"));
    path_ = yrel::dao::testing::NewTestDatabasePath("zfin");
    ASSERT_TRUE(instrument::WriteDefaultHardwareDatabase(path_, "bin\\YrelDsp.out"));
    // The changes are written and the database closed before the system opens it, so the boot
    // reads the changed rows.
    if (!changes_.empty()) {
      CDaoDatabase database;
      database.Open(path_.c_str());
      for (const std::string& change : changes_) database.Execute(change.c_str());
      database.Close();
    }
    // The link is registered under the name of the electronics link before the Dsp collection
    // below is created.
    ScsiLinkRecord link;
    link.name = instrument::kElectronicsLink;
    auto scsi = std::make_unique<CiSCSI>(link);
    ASSERT_TRUE(scsi->Init());
    InterfaceRegistry::Instance().Add(std::move(scsi));
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system_), S_OK);
    // CreateInstance hands out an object with a reference count of zero. This takes the reference
    // that TearDown releases.
    system_->AddRef();
    system_->Init(0);
    ASSERT_TRUE(system_->OpenDatabaseOnly(path_, false));
    platform::TakeUiCalls();
    // Done after the system's Init, so that this sink is the one in place when the devices boot.
    events_.Install();
    // The boot runs under the driven clock, as the calls of the tests do: with a manual clock,
    // time stands still unless something advances it.
    testing::RunWithClock(clock_, [&] {
      BootContext context{system_->Database(), false, system_->SystemInfo()};
      // The Dsp collection comes first and is adopted by the system, since Flush asks the system
      // for Dsp1 in it and the drives need the unit.
      auto dsps = std::make_unique<YrelDspsCollection>();
      dsps->CreateObjects(context);
      system_->AdoptCollection(std::move(dsps));
      // The boot makes the fine drives first; the tests of the drive alone
      // make the focus first, which then finds none to couple.
      if (!zfinFirst_) focus_.CreateObjects(context);
      // The log is cleared after the unit has started but before the fine drives are created. What
      // it holds when a test begins are therefore the commands that started the drive, which the
      // first test reads.
      SimulatedBoard::Instance().ClearCommandLog();
      drives_.CreateObjects(context);
      if (zfinFirst_) focus_.CreateObjects(context);
      return true;
    });
    // Drops the CAN texts of the boot, so a test sees those of its own actions.
    TakeSent();
  }
  // The devices go first, while the system they were booted in still exists, and they go under the
  // driven clock. The board is reset last, when nothing uses it any more.
  void TearDown() override {
    testing::RunWithClock(clock_, [&] {
      drives_.DeleteCollection();
      focus_.DeleteCollection();
      system_->Release();
      return true;
    });
    SimulatedBoard::Instance().Reset();
  }
  // Valid only while a drive named ZFIN is in the collection. Tests that rename or delete that row
  // find the drive another way.
  CHighResFoc& Drive() { return *dynamic_cast<CHighResFoc*>(CHighResFocOle::Devices().Find("ZFIN")); }
  CComQIPtr<IHighResFoc> Face() { return CComQIPtr<IHighResFoc>(Drive().GetDispatch()); }
  // The drive as the base class, so the same tests run whatever kind the database row asks for.
  CFocus& Focus() { return *dynamic_cast<CFocus*>(FocusDevices().Find("Focus")); }
  // Runs f while the manual clock is advanced and gives back what f returned. A lambda that has
  // nothing to report returns true, so that there is a result to hand back.
  template <class F>
  auto Call(F f) {
    return testing::RunWithClock(clock_, std::move(f)).first;
  }
  // The unit's commands of one kind since the last call, their first parameters.
  std::vector<long> Sent(int id) {
    // Without the flush, commands still queued would be missing. The log is read from its last
    // clearing and left as it is, so a test calls ClearLog to set where its count begins.
    Flush();
    std::vector<long> values;
    for (const instrument::LoggedCommand& c : SimulatedBoard::Instance().CommandLog())
      if (c.Identifier() == id) values.push_back(c.Param(0));
    return values;
  }
  // The flush keeps commands queued earlier from reaching the log after it has been cleared and
  // being counted for the next action.
  void ClearLog() {
    Flush();
    SimulatedBoard::Instance().ClearCommandLog();
  }
  // A query is answered only after every command queued before it went out.
  void Flush() {
    CComPtr<IYrelDsp> unit;
    ASSERT_EQ(system_->GetObjectInterface("Ketra Dsps", "Dsp1", IID_IYrelDsp, reinterpret_cast<void**>(&unit)), S_OK);
    auto* dsp = static_cast<CYrelDsp*>(unit.p);
    // The bytes are not looked at; the arrival of the answer is what counts.
    uint8_t secrets[12];
    DspCommand query(C_GET_DSP_SECRETS);
    EXPECT_TRUE(Call([&] { return dsp->Transceiver()->QueryDsp(query, secrets, 12, 5.0); }));
  }

  // Set by a derived fixture before SetUp: the boot's order and changes of
  // the default database.
  bool zfinFirst_ = false;
  std::vector<std::string> changes_;

  platform::ManualClock clock_;
  ZfinEvents events_;
  std::string path_;
  // Holds one counted reference, from the AddRef in SetUp to the Release in TearDown.
  CComObject<CHardwareSystem>* system_ = nullptr;
  FocusCollection focus_;
  HighResFocBoot drives_;
};

// About 0.0488 um. Positions are rounded to whole units: 10 um are 204.75 units, so the drive goes
// to 205 of them and reports 10.012 um.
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
  // The caller owns the returned string and has to free it.
  SysFreeString(kind);
  double value = 0;
  // Half of the 180 um linear range, as the range lies evenly around the zero.
  face->dMaxPosition(&value);
  EXPECT_EQ(value, 90.0);
  face->dMinCalibrate(&value);
  EXPECT_EQ(value, -20.0);
  face->dMaxRange(&value);
  EXPECT_EQ(value, 180.0);
  // The range in metres, with the drive's acceleration and retardation.
  bool configured = false;
  // The command searched for was sent while SetUp created the drive. The flush makes sure that it
  // has reached the log.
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

// Zero is DAC 2047 and a higher position means a lower DAC value. A move writes two values, the
// target plus 10 and then the target, so the target is reached from the same side whichever way
// the drive came.
TEST_F(HighResFocTest, MovesGoThroughTheDacFromAboveAndAreClampedToTheLinearRange) {
  CComQIPtr<IHighResFoc> face = Face();
  SHORT ok = 0;
  ClearLog();
  // At full zoom one DAC step is one whole unit, which the numbers below rely on.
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
  // The position reported is the rounded one that the DAC holds, not the 10.0 asked for.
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
  // The limit of 90 um is 1842.75 units, rounded to 1843, and 2047 - 1843 = 204. The result is
  // false although the drive did move, because it stopped short of the 120 um asked for.
  EXPECT_EQ(Sent(C_SET_ZFIN_POSITION), (std::vector<long>{214, 204}));
  EXPECT_NEAR(Drive().ReadPosition(), 1843 * kUnit, 1e-9);
  fired = events_.Take();
  ASSERT_TRUE(ZfinEvents::Has(fired, 3));
  for (const ZfinEvent& e : fired)
    if (e.property == 3) EXPECT_EQ(e.text, "ZFIN Out of Range");
  // The lowest DAC value is approached from 4095 at most.
  ClearLog();
  EXPECT_FALSE(Call([&] { return Drive().MoveToPosition(-95.0); }));
  // The mirror image at the lower end: 2047 + 1843 = 3890, with the first value at 3900.
  EXPECT_EQ(Sent(C_SET_ZFIN_POSITION), (std::vector<long>{3900, 3890}));
}

TEST_F(HighResFocTest, StepsBelowTheCalibrationFactorSearchTheZoomAndLargerOnesUseWholeUnits) {
  CHighResFoc& drive = Drive();
  // 0.25 um is 5.12 units, which no whole number of DAC steps gives at full zoom. The search
  // therefore lowers the zoom until steps times zoom / 4095 comes close to it.
  EXPECT_TRUE(Call([&] { return drive.SetStep(0.25); }));
  EXPECT_LT(drive.Zoom(), 4095);
  EXPECT_NEAR(drive.GetStep(), 0.25, kUnit / 4095 * 4);
  EXPECT_NEAR(drive.GetStep(), kUnit * drive.DacStep() * drive.Zoom() / 4095, 1e-12);
  EXPECT_TRUE(Call([&] { return drive.SetStep(2.0); }));
  // A step of 2.0 um is 40.95 units. It is rounded to 41 at full zoom, so the real step is 2.002
  // um and GetStep reports that one.
  EXPECT_EQ(drive.Zoom(), 4095);
  EXPECT_EQ(drive.DacStep(), 41);  // floor(2.0 / unit + 0.5)
  EXPECT_NEAR(drive.GetStep(), 41 * kUnit, 1e-12);
}

// Planes are counted, not gaps: 30 planes 10 um apart are 290 um tall and exceed the 180 um range,
// while 11 planes 1 um apart need 10 um.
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
    // Starting values that no case expects, so an output left unwritten is noticed.
    LONG dac = -7, zoom = -7;
    SHORT ok = 9;
    ASSERT_EQ(face->bCalcStepsizeForSectioning(c.step, c.planes, &dac, &zoom, &ok), S_OK);
    EXPECT_EQ(ok, c.found ? 1 : 0);
    // A negative entry in the table means that the DAC value is not checked for that case.
    if (c.dac >= 0) EXPECT_EQ(dac, c.dac);
    if (c.found && c.planes > 1) {
      // Within a fraction of a unit of the wanted planes, inside the DAC.
      EXPECT_NEAR(dac * zoom / 4095.0 * kUnit, c.step, kUnit / 100);
      // The gaps between the first and the last plane have to fit into the 4096 values of the DAC.
      EXPECT_LT(dac * (c.planes - 1), 4096);
    }
  }
}

// The stand's hand wheel is the user's again once the fine section ends,
// also when it was off before the section began.
TEST_F(HighResFocTest, TheEndOfAFineSectionGivesTheFocusBackToTheHandWheel) {
  CComQIPtr<IHighResFoc> face = Face();
  // Register 4 is set to 0 beforehand. The finish must set it to 1 and not restore what it found.
  ASSERT_TRUE(Call([&] { return Focus().SetFocusMode(0, 4); }));
  SHORT ok = 0;
  ASSERT_EQ(Call([&] { return face->bZSectStart(0.0, 1.0, 10.0, &ok); }), S_OK);
  ASSERT_EQ(ok, 1);
  // Drops the texts of the start, so the search below sees only those of the finish.
  TakeSent();
  ASSERT_EQ(Call([&] { return face->bZSectFinish(&ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  const std::vector<std::string> sent = TakeSent();
  // Other texts may go out with it, so the list is searched instead of compared as a whole.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "APZM4,1"), sent.end());
  // The stand's own register says so.
  long mode = 0;
  EXPECT_TRUE(Focus().GetFocusMode(mode, 4));
  EXPECT_EQ(mode, 1);
  TakeSent();
  // A finish without a section touches nothing on the stand.
  ASSERT_EQ(Call([&] { return face->bZSectFinish(&ok); }), S_OK);
  // The call itself still succeeds; that nothing was finished is told by the output value.
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(HighResFocTest, AZSectionHoldsTheFocusAndStepsTheDac) {
  CComQIPtr<IHighResFoc> face = Face();
  // Set to 1 so that the refused step has to write the 0.
  SHORT ok = 1;
  face->bZSectStep(&ok);
  EXPECT_EQ(ok, 0);  // no section runs
  // The arguments are centre, step and height. With 0, 1 and 10 the section begins at -5 um, and
  // ten steps take it to +5 um.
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
    // The steps do not drift: each differs from the one before by the same real step, which may
    // lie a little off the 1.0 asked for.
    EXPECT_NEAR(next - position, step, 1e-9);
    position = next;
  }
  // Ten steps with two DAC values each, as every step is approached from above like a move.
  EXPECT_EQ(Sent(C_SET_ZFIN_POSITION).size(), 20u);
  EXPECT_NEAR(position, 5.0, kUnit);
  ASSERT_EQ(Call([&] { return face->bZSectFinish(&ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(Drive().IsZSectActive());
  EXPECT_FALSE(Focus().HeldForZfin());
  // The finish takes the fine focus back to its zero, not to the last plane.
  EXPECT_EQ(Drive().ReadPosition(), 0.0);
  // A stack taller than the linear range is refused with the range event.
  events_.Take();
  face->bZSectStart(0.0, 10.0, 300.0, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(ZfinEvents::Has(events_.Take(), 3));
  // A refused start must not leave the focus held, since no finish would follow to release it.
  EXPECT_FALSE(Focus().HeldForZfin());
}

TEST_F(HighResFocTest, LevelingHandsTheOffsetToTheFocus) {
  ASSERT_TRUE(Call([&] { return Drive().SetZoomValue(4095); }));
  ASSERT_TRUE(Call([&] { return Drive().MoveToPosition(10.0); }));
  // The difference of the targets is checked, so the rounding of the focus to its own steps does
  // not enter the comparison.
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
  // The factor is (value + 61) / 61, so 10 gives 1.164. It stretches the limits as well: 90 um
  // become 104.75 um.
  EXPECT_NEAR(Drive().CalibrationFactor(), (10.0 + 61.0) / 61.0, 1e-12);
  EXPECT_NEAR(Drive().MaxPosition(), 90.0 * 71.0 / 61.0, 1e-9);
  std::vector<ZfinEvent> fired = events_.Take();
  ASSERT_TRUE(ZfinEvents::Has(fired, 2));
  EXPECT_FALSE(errors.Contains("Calibration Value out of Range"));
  // 35 lies above the upper bound of 20. The call still returns S_OK, the bound is stored and the
  // error is reported.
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
  // The piezo is read from a record without a system and is not started, which the refused zoom
  // below depends on.
  piezo->AttachSystem(false);
  piezo->ReadFieldsData(record);
  CComQIPtr<IHighResFoc> face(piezo->GetDispatch());
  // Set to 1 so that the 0 below has to be written by the call.
  SHORT ok = 1;
  face->bSetZoom(100, &ok);
  EXPECT_EQ(ok, 0);  // not started: nothing took the zoom
  LONG value = 0;
  face->lZfinType(&value);
  EXPECT_EQ(value, 3);
  face->lObjectivePosition(&value);
  // The type and the revolver position both happen to be 3 here; the position comes from the
  // Revolver Position field of the record.
  EXPECT_EQ(value, 3);
  face->bIsManuellCalibratable(&ok);
  EXPECT_EQ(ok, 0);
  // The collection takes over the ownership, so piezo must not be used after this line. The
  // interface pointer got before remains.
  CHighResFocOle::Devices().Add(std::move(piezo));
  ASSERT_EQ(Call([&] { return Face()->bRebootAll(&ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(Drive().StatusText(), "connected");
  // With the electronics unit gone the reboot of all says so.
  Call([&] {
    // Takes the Dsp away from under the drives, so the second reboot finds no unit.
    system_->Shutdown();
    return true;
  });
  // The method returns S_OK even when the reboot fails; the outcome is in ok, the drive's status
  // text and the reported error.
  ASSERT_EQ(Call([&] { return Face()->bRebootAll(&ok); }), S_OK);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(Drive().StatusText(), "inaccessible");
  EXPECT_TRUE(errors.Contains("No DSP found"));
  // A kind that has no class gives a null pointer, which a caller has to check.
  EXPECT_EQ(HighResFocBoot::MakeDevice(513), nullptr);
}

// The focus coupled to the fine focus, booted as the server boots them (the
// fine drives first) from the default database, whose stand is an Ulvi.
class CoupledFocusTest : public HighResFocTest {
 protected:
  // The order has to be set before the base SetUp, which boots with it. Made first, the fine drive
  // exists when the focus looks for one to couple.
  void SetUp() override {
    zfinFirst_ = true;
    HighResFocTest::SetUp();
  }
  CComQIPtr<IFocus> FocusFace() { return CComQIPtr<IFocus>(Focus().GetDispatch()); }
  // A member of IFocus by DISPID; args[0] is the first parameter.
  CComVariant Invoke(DISPID id, std::vector<CComVariant> args = {}, WORD flags = DISPATCH_METHOD) {
    CComVariant result;
    CComQIPtr<IFocus> face = FocusFace();
    // A failed call is recorded with its DISPID but does not end the test; the result is then
    // returned as it stands.
    EXPECT_EQ(Call([&] { return yrel::com::DispatchInvoke(face, id, flags, args.data(), UINT(args.size()), &result); }),
              S_OK)
        << id;
    return result;
  }
  // The fine focus at full zoom, moved to 10 um (205 DAC units).
  double MoveFine() {
    // The zoom comes first, because the rounding to 205 units holds at full zoom. The move is
    // skipped if the zoom fails.
    EXPECT_TRUE(Call([&] { return Drive().SetZoomValue(4095) && Drive().MoveToPosition(10.0); }));
    return Drive().ReadPosition();
  }
};

TEST_F(CoupledFocusTest, TheCouplingIsOnWithTheFineFocusAndTheReportedPositionTakesItNegatedOnAnUlviStand) {
  ASSERT_EQ(Focus().HighResFocus(), &Drive());
  EXPECT_TRUE(Focus().GetConnectZfinToFocus());
  EXPECT_EQ(Invoke(8, {}, DISPATCH_PROPERTYGET).iVal, 1);
  // Position is the focus drive's own value. ReadPosition(true) adds the signed fine part, and
  // UserPosition the zero offset on top of that.
  const double internal = Focus().Position();
  const double fine = MoveFine();
  ASSERT_NEAR(fine, 205 * kUnit, 1e-9);
  Focus().SetUserZeroOffset(3.0);
  EXPECT_NEAR(Focus().ReadPosition(true), internal - fine, 1e-9);
  EXPECT_NEAR(Focus().UserPosition(), internal - fine + 3.0, 1e-9);
  double user = 0;
  ASSERT_EQ(Call([&] { return FocusFace()->get_dPosition(&user); }), S_OK);
  EXPECT_NEAR(user, internal - fine + 3.0, 1e-9);
  // The fine move announced the coupled position.
  const std::vector<double> announced = events_.TakeFocus();
  ASSERT_FALSE(announced.empty());
  // The event was fired by MoveFine, before the zero offset was set, so the 3.0 is not in it.
  EXPECT_NEAR(announced.back(), internal - fine, 1e-9) << "the zero offset of the time";

  // Off: the internal position, announced once.
  CComVariant off(SHORT(0));
  off.vt = VT_I2;
  Invoke(8, {off}, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(Invoke(8, {}, DISPATCH_PROPERTYGET).iVal, 0);
  EXPECT_NEAR(Focus().ReadPosition(true), internal, 1e-9);
  const std::vector<double> once = events_.TakeFocus();
  // The list was emptied above, so exactly one event must come from switching the coupling off. It
  // carries the zero offset, which is set by now.
  ASSERT_EQ(once.size(), 1u);
  EXPECT_NEAR(once[0], internal + 3.0, 1e-9);
  // On again: the fine part is back.
  CComVariant on(SHORT(1));
  on.vt = VT_I2;
  Invoke(8, {on}, DISPATCH_PROPERTYPUT);
  EXPECT_NEAR(Focus().ReadPosition(true), internal - fine, 1e-9);
}

// The 100 um asked for are meant with the fine part counted in. The focus goes to 100 - 10.012 =
// 89.988 um and takes over the fine offset, so the fine focus can return to its zero.
TEST_F(CoupledFocusTest, AMoveTakesTheFinePartAndZeroesTheFineFocus) {
  const double fine = MoveFine();
  // The fine move before has written to the DAC too. Clearing the log leaves the values that the
  // move of the focus causes.
  ClearLog();
  ASSERT_TRUE(Call([&] { return Focus().MoveToPosition(100.0, true); }));
  const std::vector<long> dac = Sent(C_SET_ZFIN_POSITION);
  ASSERT_FALSE(dac.empty());
  EXPECT_EQ(dac.back(), 2047) << "the fine focus's zero";
  EXPECT_EQ(Drive().ReadPosition(), 0.0);
  // The focus stops on whole steps of its drive, so it may be off by up to half a step.
  EXPECT_NEAR(Focus().Position(), 100.0 - fine, Focus().StepSize() / 2 + 1e-9) << "on the drive's steps";
}

// A position the polling finds moved by hand sends the fine focus to its
// zero; an unmoved one, a move of the program's own or a held focus do not.
TEST_F(CoupledFocusTest, AHandMoveFoundByPollingZeroesTheFineFocus) {
  MoveFine();
  // Uncoupled, a move of the focus leaves the fine focus alone and stands in
  // for the hand; the put announces, so the last report is current.
  CComVariant off(SHORT(0));
  off.vt = VT_I2;
  Invoke(8, {off}, DISPATCH_PROPERTYPUT);
  // Stands for the position report, either from the polling (true) or from elsewhere (false).
  auto poll = [&](bool byPolling) {
    Call([&] {
      Focus().FirePositionChanged(byPolling);
      return true;
    });
  };
  // Moves by 40 um from wherever the focus stands, so that there is a fresh difference to find
  // before each report.
  auto handMove = [&] { ASSERT_TRUE(Call([&] { return Focus().MoveToPosition(Focus().Position() + 40.0, false); })); };
  poll(true);
  EXPECT_NE(Drive().ReadPosition(), 0.0) << "the focus did not move";
  handMove();
  poll(false);
  EXPECT_NE(Drive().ReadPosition(), 0.0) << "not found by polling";
  handMove();
  // The hold must win even though the position has changed and the report comes from polling:
  // zeroing during a section would throw the fine focus off its plane.
  Focus().HoldForZfinSection(0.0);
  poll(true);
  EXPECT_NE(Drive().ReadPosition(), 0.0) << "held by the fine focus";
  Focus().ReleaseFromZfinSection();

  handMove();
  ClearLog();
  // Drops the focus events of the steps above, so the last one checked belongs to this poll.
  events_.TakeFocus();
  poll(true);
  EXPECT_EQ(Drive().ReadPosition(), 0.0);
  const std::vector<long> dac = Sent(C_SET_ZFIN_POSITION);
  ASSERT_FALSE(dac.empty());
  EXPECT_EQ(dac.back(), 2047) << "the fine focus's zero";
  const std::vector<double> announced = events_.TakeFocus();
  ASSERT_FALSE(announced.empty());
  // The coupling is still off, so the announced position is the drive's own, without a fine part.
  EXPECT_NEAR(announced.back(), Focus().Position(), 1e-9);
}

TEST_F(CoupledFocusTest, TheRefractionCorrectionRescalesTheFineFocus) {
  // Unit and range are read before the correction, since it is applied to the drive itself.
  const double unit = Drive().DacUnitLength(), range = Drive().MaxRange();
  const double fine = MoveFine(), before = Focus().LastTarget();
  ASSERT_EQ(Call([&] { return FocusFace()->put_dRefractionCorrection(1.33); }), S_OK);
  EXPECT_DOUBLE_EQ(Focus().GetRefractionCorr(), 1.33);
  // The unit grows with the index: 0.0488 um * 1.33 = 0.0650 um. The same DAC offset is then worth
  // 13.32 um instead of 10.012 um, and that is what the focus receives.
  EXPECT_NEAR(Drive().DacUnitLength(), unit * 1.33, 1e-12);
  EXPECT_NEAR(Drive().MaxRange(), range * 1.33, 1e-9);
  // Rescaling levels the fine focus: its rescaled offset went to the focus.
  EXPECT_EQ(Drive().ReadPosition(), 0.0);
  EXPECT_NEAR(Focus().LastTarget() - before, -fine * 1.33, 1e-9);
}

TEST_F(CoupledFocusTest, AtInitTheFineFocusHandsItsOffsetToTheFocus) {
  const double fine = MoveFine();
  const double before = Focus().LastTarget();
  // The comparison turns the BOOL into the bool that the assertion wants.
  ASSERT_TRUE(Call([&] { return Focus().Init() == TRUE; }));
  EXPECT_EQ(Drive().ReadPosition(), 0.0);
  EXPECT_NEAR(Focus().LastTarget() - before, -fine, 1e-9) << "negated on the Ulvi stand";
}

TEST_F(CoupledFocusTest, AnInaccessibleFineFocusIsNeitherCoupledNorCounted) {
  MoveFine();
  const double internal = Focus().Position();
  Call([&] {
    // Released after a move, the drive still had an offset of 10.012 um, so the checks below would
    // show it if it were counted.
    Drive().Release();
    return true;
  });
  EXPECT_NEAR(Focus().ReadPosition(true), internal, 1e-12) << "no stale fine part";
  EXPECT_FALSE(Focus().GetConnectZfinToFocus());
  EXPECT_TRUE(Call([&] { return Focus().MoveToPosition(50.0, true); }));
  // No fine part is taken off: the focus goes to 50 um itself.
  EXPECT_NEAR(Focus().Position(), 50.0, Focus().StepSize() / 2 + 1e-9);
}

// A section of the fine focus started through IFocus (DISPIDs 30-32).
TEST_F(CoupledFocusTest, TheFocusSectionsWithTheFineFocusAndIsHeldMeanwhile) {
  ASSERT_TRUE(Call([&] { return Drive().SetZoomValue(4095); }));
  EXPECT_EQ(Invoke(31).iVal, 0) << "no section runs";
  // Centre, step and height, as for a section started on the fine focus directly.
  const std::vector<CComVariant> start{CComVariant(0.0), CComVariant(1.0), CComVariant(10.0)};
  ASSERT_EQ(Invoke(30, start).iVal, 1);
  EXPECT_TRUE(Focus().HeldForZfin());
  // Held and owned are two things: the focus is held during any fine section, but owns one only if
  // it was started through the focus.
  EXPECT_TRUE(Focus().OwnsZfinSection());
  EXPECT_TRUE(Focus().IsSectioning());
  EXPECT_EQ(Invoke(30, start).iVal, 0) << "one at a time";
  // Held: jobs and stepped moves of the focus are refused, gated members do nothing.
  const double where = Focus().Position();
  EXPECT_FALSE(Call([&] { return Focus().ZSectStartThread(where, 1.0, 10.0); }));
  EXPECT_FALSE(Call([&] { return Focus().MoveStep(where + 1.0); }));
  // The property put reports success although the focus stays where it is, so a client cannot tell
  // the refusal from the result.
  ASSERT_EQ(Call([&] { return FocusFace()->put_dPosition(where + 40.0); }), S_OK);
  EXPECT_EQ(Focus().Position(), where);
  double fine = Drive().ReadPosition();
  EXPECT_NEAR(fine, -5.0, kUnit);
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(Invoke(31).iVal, 1) << i;
    // The plane is advanced by the fine focus, by its real step, while the focus drive stands.
    EXPECT_NEAR(Drive().ReadPosition() - fine, Drive().GetStep(), 1e-9);
    fine = Drive().ReadPosition();
  }
  ASSERT_EQ(Invoke(32).iVal, 1);
  EXPECT_FALSE(Focus().HeldForZfin());
  EXPECT_FALSE(Focus().OwnsZfinSection());
  EXPECT_FALSE(Focus().IsSectioning());
  EXPECT_EQ(Drive().ReadPosition(), 0.0);
  // The first finish gave up the section, so a second has nothing to end and answers 0.
  EXPECT_EQ(Invoke(32).iVal, 0) << "finished";
}

TEST_F(CoupledFocusTest, WhileTheFineFocusSectionsOnItsOwnTheFocusIsGated) {
  ASSERT_TRUE(Call([&] { return Drive().SetZoomValue(4095); }));
  SHORT ok = 0;
  ASSERT_EQ(Call([&] { return Face()->bZSectStart(0.0, 1.0, 10.0, &ok); }), S_OK);
  ASSERT_EQ(ok, 1);
  EXPECT_TRUE(Focus().IsSectioning());
  EXPECT_TRUE(Focus().HeldForZfin());
  // Started on the fine focus, so the focus is held but has no right to step or finish the
  // section.
  EXPECT_FALSE(Focus().OwnsZfinSection());
  const double where = Focus().Position();
  ASSERT_EQ(Call([&] { return FocusFace()->put_dPosition(where + 40.0); }), S_OK);
  EXPECT_EQ(Focus().Position(), where);
  EXPECT_EQ(Invoke(30, {CComVariant(0.0), CComVariant(1.0), CComVariant(10.0)}).iVal, 0);
  EXPECT_EQ(Invoke(31).iVal, 0) << "not the focus's section";
  EXPECT_EQ(Invoke(32).iVal, 0);
  // The refused calls through the focus must leave the running section untouched.
  EXPECT_TRUE(Drive().IsZSectActive());
  // Held counts as busy, and no offset is handed over to the focus.
  const double target = Focus().LastTarget();
  EXPECT_TRUE(Call([&] { return Focus().IsBusy(); }));
  // With false as the second argument the value is relative, as the same call shows after the
  // release, where the target grows by 25.
  EXPECT_FALSE(Call([&] { return Focus().MoveRelativeOrAbsolute(25.0, false); }));
  EXPECT_EQ(Focus().LastTarget(), target);
  EXPECT_EQ(Focus().Position(), where);
  // The finish on the fine focus lifts the hold that its start placed on the focus.
  ASSERT_EQ(Call([&] { return Face()->bZSectFinish(&ok); }), S_OK);
  EXPECT_FALSE(Focus().IsSectioning());
  EXPECT_FALSE(Focus().HeldForZfin());
  EXPECT_TRUE(Call([&] { return Focus().MoveRelativeOrAbsolute(25.0, false); })) << "released";
  EXPECT_EQ(Focus().LastTarget(), target + 25.0);
}

TEST_F(CoupledFocusTest, TheStepAndFinishJobsOfAnOwnedSectionGoToTheFineFocus) {
  ASSERT_TRUE(Call([&] { return Drive().SetZoomValue(4095); }));
  const double reference = Focus().Position();
  // Waits up to 2000 * 2 ms for the job to end and tells whether it did. It is run through Call so
  // that the manual clock goes on while the job works.
  auto wait = [&] {
    for (int i = 0; i < 2000 && Focus().JobRunning(); ++i) Sleep(2);
    return !Focus().JobRunning();
  };
  // An ordinary section of the focus is started first. The step and finish jobs below must still
  // go to the fine section once the focus owns one, not to this earlier one.
  ASSERT_TRUE(Call([&] { return Focus().ZSectStartThread(reference, 1.0, 10.0); }));
  ASSERT_TRUE(Call(wait));
  ASSERT_TRUE(Call([&] { return Focus().ZSectStartZfin(0.0, 1.0, 10.0); }));
  // Both positions are taken after the start, which has moved the fine focus to its first plane.
  const double fine = Drive().ReadPosition(), coarse = Focus().Position();
  ASSERT_TRUE(Call([&] { return Focus().ZSectStepThread(); }));
  ASSERT_TRUE(Call(wait));
  EXPECT_NEAR(Drive().ReadPosition() - fine, Drive().GetStep(), 1e-9) << "the fine focus stepped";
  EXPECT_EQ(Focus().Position(), coarse) << "the focus stood";
  ASSERT_TRUE(Call([&] { return Focus().ZSectFinishThread(); }));
  ASSERT_TRUE(Call(wait));
  EXPECT_EQ(Drive().ReadPosition(), 0.0);
  EXPECT_FALSE(Focus().HeldForZfin());
  EXPECT_FALSE(Focus().OwnsZfinSection());
  // False for the ordinary section as well, though it was started before the fine one.
  EXPECT_FALSE(Focus().IsSectioning());
}

TEST_F(CoupledFocusTest, AFailedFineFinishStillReleasesTheFocus) {
  ASSERT_TRUE(Call([&] { return Drive().SetZoomValue(4095); }));
  ASSERT_TRUE(Call([&] { return Focus().ZSectStartZfin(0.0, 1.0, 10.0); }));
  Call([&] {
    // The fine focus becomes inaccessible in the middle of the section, so its part of the finish
    // cannot succeed.
    Drive().Release();
    return true;
  });
  EXPECT_FALSE(Call([&] { return Focus().ZSectFinishZfin(); }));
  // Hold and ownership have to be cleared on the failure path too, or the focus would go on
  // refusing its moves and jobs.
  EXPECT_FALSE(Focus().HeldForZfin());
  EXPECT_FALSE(Focus().OwnsZfinSection());
  EXPECT_TRUE(Call([&] { return Focus().MoveToPositionThread(20.0); })) << "the focus takes jobs again";
}

// The fixture's rows: another stand, the fine focus under another name, none.
class CoupledFocusRowsTest : public HighResFocTest {
 protected:
  // Sets the boot order and the SQL changes, then runs the base SetUp that reads both.
  void Boot(std::vector<std::string> changes) {
    zfinFirst_ = true;
    changes_ = std::move(changes);
    HighResFocTest::SetUp();
  }
  // Left empty so that the boot waits until the test has given its changes. A test has to call
  // Boot first, as TearDown works on the system that it creates.
  void SetUp() override {}
};

TEST_F(CoupledFocusRowsTest, OnAnotherStandTheFinePositionIsAdded) {
  Boot({"UPDATE [Ketra System] SET [ID Stand] = 'Upright'"});
  ASSERT_TRUE(Call([&] { return Drive().SetZoomValue(4095) && Drive().MoveToPosition(10.0); }));
  const double reported = Focus().ReadPosition(true);
  EXPECT_NEAR(reported, Focus().Position() + 205 * kUnit, 1e-9);
  const double before = Focus().LastTarget();
  // The target is the focus's old one, so what it moves is the fine part, here added: it ends
  // 10.012 um above where an uncoupled move would.
  ASSERT_TRUE(Call([&] { return Focus().MoveToPosition(before, true); }));
  EXPECT_NEAR(Focus().Position(), before + 205 * kUnit, Focus().StepSize() / 2 + 1e-9);
}

TEST_F(CoupledFocusRowsTest, AZmDriveTakesTheFinePartAndZeroesTheFineFocusToo) {
  Boot({"UPDATE [Ketra Focus] SET [Kind] = 'Focus ZM' WHERE [ID Available] = 'Focus'"});
  // Makes sure that the changed row really gave the other class, or the test would repeat the one
  // for the ordinary focus.
  ASSERT_NE(dynamic_cast<CFocusZM*>(&Focus()), nullptr);
  ASSERT_EQ(Focus().HighResFocus(), &Drive());
  ASSERT_TRUE(Call([&] { return Drive().SetZoomValue(4095) && Drive().MoveToPosition(10.0); }));
  const double fine = Drive().ReadPosition();
  ASSERT_NEAR(fine, 205 * kUnit, 1e-9);
  ClearLog();
  ASSERT_TRUE(Call([&] { return Focus().MoveToPosition(100.0, true); }));
  const std::vector<long> dac = Sent(C_SET_ZFIN_POSITION);
  ASSERT_FALSE(dac.empty());
  EXPECT_EQ(dac.back(), 2047) << "the fine focus's zero";
  EXPECT_EQ(Drive().ReadPosition(), 0.0);
  // No allowance for half a step here, unlike the check on the ordinary focus drive.
  EXPECT_NEAR(Focus().Position(), 100.0 - fine, 1e-9) << "the part negated on the Ulvi stand";
}

// On an FS stand the zero is the drive's own; when the drive cannot take it
// the clients still hear of the zero before the failure is reported.
TEST_F(CoupledFocusRowsTest, AZeroTheFsDriveCannotTakeIsAnnouncedAndReported) {
  Boot({"UPDATE [Ketra System] SET [ID Stand] = 'Tolmarin FS'"});
  instrument::FocusDrive& drive = *instrument::CanGateway::Instance().Focus('A');
  // The move below succeeds without waiting for its end, and the drive is then still moving when
  // the zero is asked for.
  drive.SetNeverEnds(true);
  ASSERT_TRUE(Call([&] { return Focus().MoveToPosition(20.0, true); }));
  // Drops zero events from before, so the count below belongs to the failing call.
  events_.TakeFocusZeros();
  EXPECT_FALSE(Call([&] { return Focus().ZeroPosition(); })) << "the drive never stops for its zero";
  EXPECT_EQ(events_.TakeFocusZeros(), 1);
  EXPECT_TRUE(errors.Contains("ZeroPosition"));
  // The target is zero even though the drive did not take the zero.
  EXPECT_EQ(Focus().LastTarget(), 0.0);
  // The drive can stop again before TearDown deletes the focus.
  drive.SetNeverEnds(false);
}

TEST_F(CoupledFocusRowsTest, APiezoObjectiveIsFoundWhenThereIsNoZfin) {
  Boot({"UPDATE [Ketra ZFIN] SET [ID Available] = 'PiezoObjective'"});
  // Looked up by its new name, because Drive() searches for ZFIN and there is none here.
  CHighResFoc* piezo = dynamic_cast<CHighResFoc*>(CHighResFocOle::Devices().Find("PiezoObjective"));
  ASSERT_TRUE(piezo);
  EXPECT_EQ(Focus().HighResFocus(), piezo);
  EXPECT_TRUE(Focus().GetConnectZfinToFocus());
  Call([&] {
    // Removing the fine drives must also end the coupling, since the focus would otherwise go on
    // using a drive that is gone. TearDown deletes the same collection once more, so a second
    // deletion has to be harmless.
    drives_.DeleteCollection();
    return true;
  });
  EXPECT_FALSE(Focus().GetConnectZfinToFocus()) << "gone with its collection";
}

TEST_F(CoupledFocusRowsTest, WithoutAFineFocusTheCouplingIsOff) {
  Boot({"DELETE FROM [Ketra ZFIN]"});
  EXPECT_EQ(Focus().HighResFocus(), nullptr);
  EXPECT_FALSE(Focus().GetConnectZfinToFocus());
  // Asking for the coupling has no effect without a fine focus, and a fine section cannot be
  // started through the focus either.
  Focus().SetConnectZfinToFocus(true);
  EXPECT_FALSE(Focus().GetConnectZfinToFocus());
  EXPECT_FALSE(Call([&] { return Focus().ZSectStartZfin(0.0, 1.0, 10.0); }));
}

}  // namespace
}  // namespace yrel::hardware
