// The laser device on the system's configuration database: its lines, the
// column checks, the warning lights, warm-up and cooling on the manual
// clock, power through the automation face, the standby property, the
// change events and the shutdown warning.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/SerialPort.h"
#include "hardware/light/CmdLaser.h"
#include "hardware/light/Laser.h"
#include "hardware/light/LaserWarningDialog.h"
#include "platform/win/IconMessages.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "hardware/light/LasersBoot.h"
#include "hardware/light/tests/LaserStubs.h"
#include "hardware/testing/ErrorRecorder.h"
#include "hardware/testing/MapRecord.h"
#include "hardware/testing/SimulatedComPort.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/ILaser.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Apartment.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/PulsedLaser.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using testing::StubOutput;
using testing::StubRegister;
using testing::StubSwitch;

// Real CLaser objects run here against a test database, stub devices and a clock that moves when a
// test moves it. The base fixture opens the database, installs the event sink and the clock and
// adds the stubs; Make then builds a laser from a record of columns and runs its Init. The static
// device lists own lasers and stubs, so the raw pointers held by fixtures and tests are good until
// TearDown clears those lists. A test acts on the laser directly or through ILaser and reads the
// outcome from the stubs, the recorded errors and the recorded events. Tick is what lets warm-up
// and cooling time pass.
struct Event {
  long property;
  VARTYPE vt;
  double number;
  std::string object, text;
};

class EventLog : public HardwareEventSink {
 public:
  void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& value) override {
    // Events of other device kinds are dropped, so the counts that tests compare are counts of
    // laser events.
    if (event != eEventLaser) return;
    // For a variant type not handled below, number stays 0 and text stays empty; vt is kept so
    // that a test can tell which type was really sent.
    Event e{property, value.vt, 0, object, {}};
    if (value.vt == VT_R8) e.number = value.dblVal;
    if (value.vt == VT_I4) e.number = value.lVal;
    if (value.vt == VT_I2) e.number = value.iVal;
    if (value.vt == VT_BSTR) e.text = yrel::com::BstrToUtf8(value.bstrVal);
    events.push_back(e);
  }
  std::vector<Event> events;
};

// Gives a test one working warning light, one connected mains switch and the wavelength table.
// Devices that need more than this are added by the test or by a derived fixture before it calls
// Make.
class LaserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = yrel::dao::testing::NewTestDatabasePath("lasers");
    // The two HeNe rows are apart, with Argon between them, and HeNe2 begins with the same
    // letters. A lookup by prefix would find three lines for HeNe instead of two.
    yrel::dao::testing::BuildDatabase(
        path,
        "CREATE TABLE [Ketra Lasers] ([ID Available] TEXT(50), [Kind] TEXT(50));"
        "CREATE TABLE [Available Laser Wavelength] ([ID Available] TEXT(50), [Wavelength] LONG);"
        "INSERT INTO [Available Laser Wavelength] VALUES ('HeNe', 543);"
        "INSERT INTO [Available Laser Wavelength] VALUES ('Argon', 488);"
        "INSERT INTO [Available Laser Wavelength] VALUES ('HeNe', 633);"
        "INSERT INTO [Available Laser Wavelength] VALUES ('HeNe2', 594);"
        "INSERT INTO [Available Laser Wavelength] VALUES ('Fibre', 488);"
        "INSERT INTO [Available Laser Wavelength] VALUES ('MaiTai', 800)");
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system_), S_OK);
    // CreateInstance hands out an ATL object with a reference count of zero. This reference keeps
    // the system alive until the Release in TearDown.
    system_->AddRef();
    system_->Init(0);
    system_->Database().SetDatabasePath(path);
    ASSERT_TRUE(system_->Database().Attach());
    previous_ = SetHardwareEventSink(&events_);
    // Set before a laser exists, so that delays started by a laser run on the manual clock from
    // the beginning.
    clock_.emplace();
    led_ = Add<StubRegister>("LED1");
    mains_ = Add<StubSwitch>("Mains", true);
  }
  // Lasers go before the switches, outputs and registers they are switched through. The event sink
  // is put back before the fixture, and with it events_, is destroyed.
  void TearDown() override {
    CLaserOle::Devices().Clear();
    InterfaceRegistry::Instance().Clear();
    CSwitchOle::Devices().Clear();
    CDACOle::Devices().Clear();
    CDIOOle::Devices().Clear();
    SetHardwareEventSink(previous_);
    clock_.reset();  // the system's threads end on the real clock
    system_->Database().Detach();
    system_->Release();
    yrel::platform::ClearUiScript();
  }
  // Puts the stub into the list of its base class, where a laser finds it by name, and returns a
  // pointer for the test to watch. T must derive from one of the three bases: otherwise no list
  // takes the device, it is destroyed on return and the pointer dangles.
  template <class T, class... A>
  T* Add(A&&... args) {
    auto device = std::make_unique<T>(std::forward<A>(args)...);
    // Read before the moves below, which leave device empty.
    T* raw = device.get();
    if constexpr (std::is_base_of_v<CSwitchOle, T>) CSwitchOle::Devices().Add(std::move(device));
    if constexpr (std::is_base_of_v<CDACOle, T>) CDACOle::Devices().Add(std::move(device));
    if constexpr (std::is_base_of_v<CDIOOle, T>) CDIOOle::Devices().Add(std::move(device));
    return raw;
  }
  // Columns of a laser without delays, without a minimum power and without wavelength limits. A
  // test changes just the columns it is about. Control names the switch, or the serial port for a
  // laser driven over one.
  static MapRecord Record(const std::string& name, const std::string& control = "Mains") {
    return MapRecord{{"ID Available", name},
                     {"Status", std::string()},
                     {"Control", control},
                     {"Control LED", std::string("LED1")},
                     {"Control Status", std::string()},
                     {"Laser Off On Exit", false},
                     {"Control Manual", false},
                     {"Next Optical Device", std::string()},
                     {"Power off delay sec", 0L},
                     {"Power on delay sec", 0L},
                     {"Summary", std::string("laser")},
                     {"Version", std::string()},
                     {"Maximum Output Power mW", 5.0},
                     {"Minimum stable Power perc", 0L},
                     {"Minimum Wavelength", 0L},
                     {"Maximum Wavelength", 0L},
                     {"Special Value", 0.0}};
  }
  // Fields and kind are set before Init uses them, and the list takes ownership before Init runs.
  // The pointer therefore stays valid when Init fails, and the test can still question the laser.
  // Without the started argument a failed Init goes unnoticed here.
  CLaser* Make(const MapRecord& record, long kind, BOOL* started = nullptr) {
    auto laser = std::make_unique<CLaser>();
    CLaser* raw = laser.get();
    laser->AttachSystem(false);
    laser->ReadFieldsData(record);
    laser->SetHardwareKind(kind);
    CLaserOle::Devices().Add(std::move(laser));
    const BOOL ok = raw->Init();
    if (started) *started = ok;
    return raw;
  }
  // Moves the clock by whole seconds and runs the timers that came due.
  void Tick(int seconds) {
    // Stepping by single seconds gives a timer that counts seconds its turn after each step. In
    // one jump of 300 seconds its pending WM_TIMER messages could merge into one.
    for (int i = 0; i < seconds; ++i) {
      clock_->Advance(1000);
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
  }
  // Asks the laser's dispatch interface for ILaser, so that a test goes the way an automation
  // client does.
  static CComQIPtr<ILaser> Automation(CLaser* laser) { return CComQIPtr<ILaser>(laser->GetDispatch()); }

  // Optional, because it must begin after the system is set up and end before the system is
  // released, both within the fixture's own lifetime.
  std::optional<platform::ManualClock> clock_;
  testing::ErrorRecorder errors_;
  EventLog events_;
  HardwareEventSink* previous_ = nullptr;
  CComObject<CHardwareSystem>* system_ = nullptr;
  // Owned by CDIOOle::Devices(), as mains_ is by CSwitchOle::Devices(); neither may be used after
  // TearDown.
  StubRegister* led_ = nullptr;
  StubSwitch* mains_ = nullptr;
};

TEST_F(LaserTest, ALaserTakesItsLinesFromTheWavelengthTable) {
  BOOL started = FALSE;
  CLaser* laser = Make(Record("HeNe"), 530, &started);
  EXPECT_TRUE(started);
  EXPECT_EQ(laser->StatusText(), "connected");
  CComQIPtr<ILaser> automation = Automation(laser);
  LONG count = 0, nanometres = -1;
  ASSERT_EQ(automation->lLineCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(automation->lWavelength(1, &nanometres), S_OK);
  EXPECT_EQ(nanometres, 633);
  // nanometres still holds 633 from the call before, so the 0 shows that an index out of range
  // succeeds and writes zero instead of leaving the output alone.
  EXPECT_EQ(automation->lWavelength(-1, &nanometres), S_OK);
  EXPECT_EQ(nanometres, 0);
  CComBSTR text;
  // Index 5 lies past the two lines; the text form then answers "0", matching the number form.
  ASSERT_EQ(automation->strWavelength(5, &text), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "0");
  LONG kind = 0;
  EXPECT_EQ(automation->lLaserType(&kind), S_OK);
  EXPECT_EQ(kind, 530);
}

// No row of the wavelength table names "Lonely". Init fails, yet the laser stays in the device
// list and its automation calls still succeed.
TEST_F(LaserTest, ALaserWithoutLinesStaysInaccessible) {
  // Starts as TRUE, so that FALSE afterwards can only come from Init.
  BOOL started = TRUE;
  CLaser* laser = Make(Record("Lonely"), 530, &started);
  EXPECT_FALSE(started);
  EXPECT_TRUE(errors_.Contains("Init: No. of Laserlines = 0"));
  EXPECT_EQ(laser->StatusText(), "inaccessible");
  CComBSTR text;
  ASSERT_EQ(Automation(laser)->strWavelength(0, &text), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "");
}

// Both ends belong to the range: 100 passes without a report, while 120 is cut to 100 and -5 is
// raised to 0, with one report each.
TEST_F(LaserTest, TheMinimumStablePowerIsKeptWithinZeroToHundred) {
  const struct {
    long column;
    int kept;
    // Null means that the column must be taken without a report.
    const char* report;
  } cases[] = {{100, 100, nullptr},
               {50, 50, nullptr},
               {120, 100, "Maximum Power: greater then 100"},
               {-5, 0, "Minimum stable Power perc: lower then 0"}};
  for (const auto& c : cases) {
    errors_.Clear();
    MapRecord record = Record("HeNe");
    record.Set("Minimum stable Power perc", c.column);
    // Neither listed nor initialised: the limits are applied while the fields are read, before
    // Init.
    CLaser laser;
    laser.ReadFieldsData(record);
    EXPECT_EQ(laser.lPowerMinPerc(), c.kept) << c.column;
    EXPECT_EQ(errors_.Texts().size(), c.report ? 1u : 0u) << c.column;
    if (c.report) {
      EXPECT_TRUE(errors_.Contains(c.report));
    }
  }
}

// The light is a side matter: an unknown name leads to a report, but Init still succeeds and
// switching on still reaches the mains.
TEST_F(LaserTest, AMissingWarningLightIsReportedAndTheLaserStillWorks) {
  MapRecord record = Record("HeNe");
  record.Set("Control LED", std::string("NoSuchLight"));
  BOOL started = FALSE;
  CLaser* laser = Make(record, 530, &started);
  EXPECT_TRUE(started);
  EXPECT_TRUE(errors_.Contains("No Laser Control LED available"));
  laser->SelectMode(1);
  EXPECT_EQ(laser->State(), 1);
  EXPECT_EQ(mains_->position, 1);
  EXPECT_FALSE(mains_->selected.empty());
}

TEST_F(LaserTest, SharedWarningLightsGoDarkWithTheLastLaser) {
  // LED2 belongs to the first laser alone, LED1 to both. The second mains switch keeps the two
  // lasers independent, so that switching one off leaves the other's supply on.
  StubRegister* second = Add<StubRegister>("LED2");
  StubSwitch* otherMains = Add<StubSwitch>("Mains2", true);
  MapRecord both = Record("HeNe");
  // One column can name several lights, separated by a comma.
  both.Set("Control LED", std::string("LED1,LED2"));
  CLaser* first = Make(both, 530);
  CLaser* other = Make(Record("HeNe2", "Mains2"), 530);
  first->SelectMode(1);
  other->SelectMode(1);
  EXPECT_EQ(led_->value, 1);
  EXPECT_EQ(second->value, 1);
  first->SelectMode(0);
  EXPECT_EQ(led_->value, 1) << "the other laser still runs";
  other->SelectMode(0);
  EXPECT_EQ(led_->value, 0);
  EXPECT_EQ(otherMains->position, 0);
}

// The counterpart to the shared lights above: both lasers use LED1 and the HeNe still runs, yet a
// laser of kind 529 turns the light off without regard to the others.
TEST_F(LaserTest, AFibreLaserDarkensItsLightWhenSwitchedOff) {
  Add<StubRegister>("REG360");
  CLaser* heNe = Make(Record("HeNe"), 530);
  CLaser* fibre = Make(Record("Fibre"), 529);
  heNe->SelectMode(1);
  fibre->SelectMode(1);
  fibre->SelectMode(0);
  EXPECT_EQ(led_->value, 0) << "whatever the count";
  EXPECT_EQ(heNe->State(), 1);
}

// With a delay of 3 the loop looks at 0, 1 and 2 seconds, each time before the clock moves. The
// third Tick completes the delay, and the status must be "Ready" right then, not a second later.
TEST_F(LaserTest, TheWarmUpShowsUntilItsSecondsHavePassed) {
  MapRecord record = Record("HeNe");
  record.Set("Power on delay sec", 3L);
  CLaser* laser = Make(record, 530);
  CComQIPtr<ILaser> automation = Automation(laser);
  ASSERT_EQ(automation->put_lState(1), S_OK);
  SHORT busy = 0;
  for (int second = 0; second < 3; ++second) {
    EXPECT_EQ(laser->StatusText(), "Warming up") << second;
    ASSERT_EQ(automation->bIsBusy(&busy), S_OK);
    EXPECT_EQ(busy, 1) << second;
    Tick(1);
  }
  EXPECT_EQ(laser->StatusText(), "Ready");
  ASSERT_EQ(automation->bIsBusy(&busy), S_OK);
  EXPECT_EQ(busy, 0);
  // The timer has to stop with the warm-up; left running, it would go on firing on a laser that is
  // ready.
  EXPECT_FALSE(laser->TimerRunning(0));
}

// The lower limit is the larger of the two minima: 700 from the column beats the reported 690. A
// column of 0 sets no limit, so the maximum is the reported 1040.
TEST_F(LaserTest, ATunableLasersRangeIsTheNarrowerOfItsColumnsAndItsReport) {
  // Both are single instances shared by the process; resetting them removes instruments that
  // another test may have attached.
  yrel::instrument::CanGateway::Instance().Reset();
  yrel::instrument::SerialLines::Instance().Reset();
  auto instrument = std::make_shared<yrel::instrument::PulsedLaser>(yrel::instrument::PulsedLaser::Protocol::MaiTai);
  yrel::instrument::SerialLines::Instance().Attach(6, instrument);
  auto port = yrel::hardware::testing::OpenSimulatedComPort(6, 9600L, "laser port");
  ASSERT_TRUE(InterfaceRegistry::Instance().Add(std::move(port)));
  MapRecord record = Record("MaiTai", "COM6");
  record.Set("Version", std::string("1.00"));
  record.Set("Minimum Wavelength", 700L);
  BOOL started = FALSE;
  CLaser* laser = Make(record, 563, &started);
  ASSERT_TRUE(started);
  EXPECT_EQ(laser->lReadMinWavelength(), 700) << "the column is narrower than the reported 690";
  EXPECT_EQ(laser->lReadMaxWavelength(), 1040) << "no column: the reported maximum";
  CComQIPtr<ILaser> automation = Automation(laser);
  // A value outside 700 to 1040 is moved to the nearer limit and the call still returns S_OK: 1200
  // becomes 1040, 600 becomes 700, and 920 passes unchanged.
  const struct {
    LONG put, sent;
  } cases[] = {{1200, 1040}, {600, 700}, {920, 920}};
  for (const auto& c : cases) {
    ASSERT_EQ(automation->put_lWavelengthV(c.put), S_OK);
    EXPECT_EQ(instrument->Wavelength(), c.sent) << c.put;
    EXPECT_EQ(laser->lWavelength(0), c.sent) << c.put;
  }
  SHORT changeable = 0;
  ASSERT_EQ(automation->bIsPowerChangeable(&changeable), S_OK);
  // The answer is a number and not a plain yes or no, so a caller should not compare it with 1.
  EXPECT_EQ(changeable, 36);
}

// The stored 12.5 hours plus 30 added minutes make 13.0, written back by Release under the laser's
// own name. Release also stores the exit time that the next start counts from.
TEST_F(LaserTest, HoursComeFromTheRegistryAndGoBackWhenTheLaserIsReleased) {
  CRegistrySettings registry(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  registry.CreateKey(CLaser::kHoursKey);
  registry.WriteDouble(CLaser::kHoursKey, "HeNe", 12.5);
  CLaser* laser = Make(Record("HeNe"), 530);
  EXPECT_DOUBLE_EQ(laser->ReadHours(), 12.5);
  for (int i = 0; i < 30; ++i) laser->AddMinute();
  laser->Release();
  // Thirty additions of a sixtieth need not give exactly a half in floating point, hence the tiny
  // tolerance.
  EXPECT_NEAR(registry.ReadDouble(CLaser::kHoursKey, "HeNe"), 13.0, 1e-9);
  int day = 0, month = 0, year = 0, hour = 0, minute = 0;
  // Day, month and year are joined by dots, hour and minute by blanks. All five must be readable,
  // since the next start has to parse the same text.
  EXPECT_EQ(std::sscanf(registry.ReadString("Ketra", "KqvExitTime").c_str(), "%d.%d.%d %d %d", &day, &month, &year,
                        &hour, &minute),
            5);
  EXPECT_GT(year, 2000);
}

// The mains is found on, so the laser is taken to have run since the last exit: 1.0 stored hours
// plus 90 minutes make 2.5.
TEST_F(LaserTest, ALaserFoundRunningCountsTheTimeSinceTheLastExit) {
  CRegistrySettings registry(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  registry.CreateKey(CLaser::kHoursKey);
  registry.WriteDouble(CLaser::kHoursKey, "HeNe", 1.0);
  // Real time, not the manual clock, turned into local time below because the stored text carries
  // no time zone.
  const std::time_t earlier = std::time(nullptr) - 90 * 60;
  std::tm local{};
  localtime_r(&earlier, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y %H %M", &local);
  registry.WriteString("Ketra", "KqvExitTime", text);
  // Must be set before Make, as Init is where the laser discovers that its mains is already on.
  mains_->position = 1;  // left on while the server was not loaded
  CLaser* laser = Make(Record("HeNe"), 530);
  // The stored text has no seconds, so the exit appears up to 59 seconds earlier than it was; a
  // tolerance of one minute covers that.
  EXPECT_NEAR(laser->ReadHours(), 2.5, 1.0 / 60 + 1e-9);
  registry.WriteString("Ketra", "KqvExitTime", "");
  // Cleared so that the report checked below can only come from the second laser.
  errors_.Clear();
  // This laser shares the mains switch, which is still at 1, and so it too is found running.
  CLaser* again = Make(Record("HeNe2"), 530);
  EXPECT_TRUE(errors_.Contains("KqvExitTime not found!"));
  EXPECT_EQ(again->State(), 1);
}

// Adds the outputs and the relay for a laser of kind 532, whose power goes out through an analogue
// output and which can go to standby.
class GasLaserDeviceTest : public LaserTest {
 protected:
  void SetUp() override {
    LaserTest::SetUp();
    // Kept, as tests read what is written to it; ADCLaser just has to be present, so its pointer
    // is dropped.
    output_ = Add<StubOutput>("DAC411");
    Add<StubOutput>("ADCLaser");
    relay_ = Add<StubSwitch>("REL9", true);
  }
  // offDelay is the cooling time in seconds, minimum the lowest stable power in percent; with 0
  // the laser has neither. Argon has one line, 488, which is enough for Init to succeed.
  CLaser* MakeArgon(long offDelay = 0, long minimum = 0) {
    MapRecord record = Record("Argon");
    record.Set("Power off delay sec", offDelay);
    record.Set("Minimum stable Power perc", minimum);
    CLaser* laser = Make(record, 532);
    relay_->position = 1;  // polarity 1: not running
    return laser;
  }
  StubOutput* output_ = nullptr;
  StubSwitch* relay_ = nullptr;
};

// State and status part company here: the state is 0 at once, while the status stays "Cooling" and
// the mains stays on for the whole 300 seconds.
TEST_F(GasLaserDeviceTest, CoolingKeepsTheMainsOnForThePowerOffDelay) {
  CLaser* laser = MakeArgon(300);
  laser->SelectMode(1);
  ASSERT_EQ(laser->State(), 1);
  // Forgets the switching on, so that what is recorded from here on belongs to switching off.
  mains_->selected.clear();
  laser->SelectMode(0);
  EXPECT_EQ(laser->StatusText(), "Cooling");
  EXPECT_EQ(laser->State(), 0);
  Tick(299);
  EXPECT_EQ(laser->StatusText(), "Cooling");
  EXPECT_TRUE(mains_->selected.empty()) << "mains still on while cooling";
  Tick(1);
  EXPECT_EQ(laser->StatusText(), "connected");
  // Comparing the whole list also shows that the mains is switched off once and not again on later
  // ticks.
  EXPECT_EQ(mains_->selected, std::vector<short>{0});
}

// With a minimum of 5, 150 is cut to 100 and 0.4 is raised to 5. 42.6 becomes 43, so the fraction
// is rounded and not cut off.
TEST_F(GasLaserDeviceTest, TheTotalPowerIsLimitedToTheStableRange) {
  CLaser* laser = MakeArgon(0, 5);
  laser->SelectMode(1);
  ASSERT_EQ(laser->State(), 1);
  auto* command = laser->Command();
  CComQIPtr<ILaser> automation = Automation(laser);
  const struct {
    double put;
    int sent;
  } cases[] = {{150.0, 100}, {0.4, 5}, {42.6, 43}};
  for (const auto& c : cases) {
    ASSERT_EQ(automation->put_dTotalPowerPerc(c.put), S_OK);
    // The power the command class last sent and the one the laser reports must agree after
    // limiting; a client would otherwise read back a power that was not sent.
    EXPECT_EQ(command->LastPower(), c.sent) << c.put;
    EXPECT_EQ(laser->PowerPercent(), c.sent) << c.put;
  }
}

// False means "leave standby" and acts on a laser in state 2 alone: in state 0 it does not switch
// on, and in state 1 it changes nothing. True takes a lasing laser from 1 to 2.
TEST_F(GasLaserDeviceTest, TheStandbyPropertySetFalseNeverGoesToStandby) {
  CLaser* laser = MakeArgon();
  CComQIPtr<ILaser> automation = Automation(laser);
  ASSERT_EQ(automation->put_bStandby(0), S_OK);
  EXPECT_EQ(laser->State(), 0) << "an off laser is not switched on";
  laser->SelectMode(1);
  ASSERT_EQ(laser->State(), 1);
  ASSERT_TRUE(laser->SetPowerPerc(50));
  // Emptied after the power is set, so that a voltage recorded by the next call would show up.
  output_->voltages.clear();
  ASSERT_EQ(automation->put_bStandby(0), S_OK);
  EXPECT_EQ(laser->State(), 1);
  EXPECT_TRUE(output_->voltages.empty());
  ASSERT_EQ(automation->put_bStandby(1), S_OK);
  EXPECT_EQ(laser->State(), 2);
  SHORT standby = 0;
  ASSERT_EQ(automation->get_bStandby(&standby), S_OK);
  EXPECT_EQ(standby, 1);
  ASSERT_EQ(automation->put_bStandby(0), S_OK);
  EXPECT_EQ(laser->State(), 1) << "back to lasing";
  // On the stub's scale 563 of 4095 is about 1.37 V. It has to be the last value written, which
  // shows that the 50 percent set before standby comes back without being set again.
  EXPECT_EQ(output_->values.back(), 563) << "at the power set before";
}

TEST_F(GasLaserDeviceTest, ChangesAreFiredOnceAsLaserEvents) {
  CLaser* laser = MakeArgon();
  // Drops what was fired while the laser was being made.
  events_.events.clear();
  laser->SelectMode(1);
  ASSERT_EQ(laser->State(), 1);
  laser->SetPowerPerc(40);
  std::vector<double> states, powers;
  for (const Event& e : events_.events) {
    // Property 2 carries the power and 3 the state. The states are compared as a whole list, so a
    // repeated firing would fail; of the powers just the last is compared, since earlier values
    // may have been fired on the way to 40.
    if (e.property == 2) powers.push_back(e.number);
    if (e.property == 3) states.push_back(e.number);
    EXPECT_EQ(e.object, "Argon");
  }
  // The first firing tells the state it starts from, then the switch on.
  EXPECT_EQ(states, (std::vector<double>{0, 1}));
  ASSERT_FALSE(powers.empty());
  EXPECT_EQ(powers.back(), 40);
  const size_t before = events_.events.size();
  // Without force, values equal to those last fired are kept back. With true, one event goes out
  // although nothing changed: the text property 4.
  laser->FireChanges(false);
  EXPECT_EQ(events_.events.size(), before) << "nothing changed";
  laser->FireChanges(true);
  ASSERT_EQ(events_.events.size(), before + 1);
  EXPECT_EQ(events_.events.back().property, 4);
  EXPECT_EQ(events_.events.back().vt, VT_BSTR);
}

TEST_F(GasLaserDeviceTest, TheCapabilitiesFollowTheCommandClass) {
  CLaser* laser = MakeArgon();
  const short bits = laser->GetLaserPossibilities();
  // Compared as a whole, 6529, so a capability bit too many fails just as a missing one does.
  EXPECT_EQ(bits, 1 | 128 | 256 | 2048 | 4096);
  EXPECT_EQ(laser->IsIgnitionState(), 0) << "off: no tube current";
}

// The shutdown warning as the operator sees it: one row per running laser,
// the other rows hidden and the dialog shorter by them; the off button of a
// row switches its laser off, and a laser that must cool turns the text into
// the cooling warning.
TEST_F(GasLaserDeviceTest, TheShutdownWarningSwitchesARowsLaserOffFromItsOffButton) {
  // COM and the control library have to be ready before the dialog is created, and CoUninitialize
  // at the end balances this call.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  ASSERT_EQ(com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
  CLaser* argon = MakeArgon(300);
  argon->SelectMode(1);
  ASSERT_EQ(argon->State(), 1);
  // The last argument, 1, tells WarningText that the dialog's rows already name one laser; the
  // text therefore has its heading but not "Argon".
  CLaserWarningDialog dialog({argon}, LasersBoot::WarningText({"Argon"}, false, 1), nullptr);
  // Filled while the dialog is open and checked after it has closed. The starting values are
  // chosen to fail: the flags are true where false is expected, and the heights differ by 100, so
  // a responder that never saw the dialog cannot pass.
  struct Seen {
    std::string label, text, textAfter;
    bool secondRowShown = true, firstEnabledAfter = true;
    int height = 0, expectedHeight = -100;
    HICON windowIcon = nullptr, smallIcon = nullptr, warningIcon = nullptr;
    COLORREF background = 0;
  } seen;
  // Runs while Show is waiting and holds references to locals of this test, which is why the
  // script is cleared straight after Show. Other prompts are answered with OK and not examined.
  platform::SetUiResponder([&](const platform::UiCall& call) {
    platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != platform::UiKind::Dialog || call.caption != "Warning") return answer;
    char text[256] = {};
    GetDlgItemTextA(call.window, 1023, text, sizeof text);
    seen.label = text;
    GetDlgItemTextA(call.window, CLaserWarningDialog::kText, text, sizeof text);
    seen.text = text;
    // Reads the control's own visible flag; IsWindowVisible would also depend on whether the
    // dialog itself is shown.
    seen.secondRowShown = GetWindowLongPtrA(GetDlgItem(call.window, 1042), GWL_STYLE) & WS_VISIBLE;
    RECT client, full{0, 0, 0, 174}, row{0, 0, 0, 12};
    GetClientRect(call.window, &client);
    MapDialogRect(call.window, &full);
    MapDialogRect(call.window, &row);
    seen.height = client.bottom - client.top;
    // 174 less 6 times 12 leaves 102 dialog units, converted to pixels with the dialog's own font.
    seen.expectedHeight = full.bottom - 6 * row.bottom;
    HWND off = GetDlgItem(call.window, 1011);
    // Press and release inside the button make a click. SendMessage returns after the dialog has
    // handled it, so the new state can be read at once.
    SendMessageA(off, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(off, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    seen.firstEnabledAfter = IsWindowEnabled(GetDlgItem(call.window, 1010));
    GetDlgItemTextA(call.window, CLaserWarningDialog::kText, text, sizeof text);
    seen.textAfter = text;
    seen.windowIcon = reinterpret_cast<HICON>(SendMessageA(call.window, WM_GETICON, ICON_BIG, 0));
    seen.smallIcon = reinterpret_cast<HICON>(SendMessageA(call.window, WM_GETICON, ICON_SMALL, 0));
    seen.warningIcon = reinterpret_cast<HICON>(SendDlgItemMessageA(call.window, CLaserWarningDialog::kIcon, STM_GETICON, 0, 0));
    // The background between the rows' frame and the OK button.
    UpdateWindow(call.window);
    HBITMAP picture = platform::win::CaptureWindow(call.window);
    DIBSECTION ds{};
    GetObjectA(picture, sizeof ds, &ds);
    RECT frame;
    GetWindowRect(GetDlgItem(call.window, CLaserWarningDialog::kFrame), &frame);
    // Two pixels below the frame's lower edge, clear of its border. The point is turned into
    // client coordinates because the picture is indexed from the client area's corner.
    POINT below{frame.left + 2, frame.bottom + 2};
    ScreenToClient(call.window, &below);
    // Takes the picture as 32-bit pixels stored from the top row down. Blue is in the lowest byte
    // there, while a COLORREF has red lowest, hence the reordering in the next step.
    const DWORD v = static_cast<const DWORD*>(ds.dsBm.bmBits)[below.y * ds.dsBm.bmWidth + below.x];
    seen.background = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    DeleteObject(picture);
    return answer;
  });
  EXPECT_TRUE(dialog.Show());
  platform::ClearUiScript();
  EXPECT_EQ(seen.label, "Argon");
  EXPECT_EQ(seen.text, "Don't switch off the system\nlaser still running!\n\n");
  EXPECT_FALSE(seen.secondRowShown);
  // 174 dialog units high less six hidden rows of 12 units (a pixel of
  // rounding a row).
  EXPECT_NEAR(seen.height, seen.expectedHeight, 6);
  EXPECT_EQ(argon->State(), 0);
  EXPECT_EQ(argon->StatusText(), "Cooling");
  EXPECT_FALSE(seen.firstEnabledAfter);
  // The "[5 min]" is part of the fixed text, which WarningText also gives without being told a
  // delay; it is not worked out from the 300 seconds set here.
  EXPECT_EQ(seen.textAfter, "Don't switch off the system\nuntil laser cooling is finished!\n[5 min]");
  // The server's window icon and the warning icon beside the text, each its
  // own picture; the background is the server's tile, not the face colour.
  const HICON standIn = LoadIconA(nullptr, MAKEINTRESOURCE(32512));
  EXPECT_NE(seen.windowIcon, nullptr);
  EXPECT_NE(seen.windowIcon, standIn);
  EXPECT_EQ(seen.smallIcon, seen.windowIcon);
  EXPECT_NE(seen.warningIcon, nullptr);
  EXPECT_NE(seen.warningIcon, standIn);
  EXPECT_NE(seen.warningIcon, seen.windowIcon);
  EXPECT_TRUE(seen.background == RGB(236, 233, 216) || seen.background == RGB(226, 222, 204))
      << std::hex << seen.background;
  CoUninitialize();
}

// Needs no fixture, as WarningText works from the names and the cooling flag alone.
TEST(LaserShutdownWarning, ListsEveryRunningLaserOrTheCooling) {
  std::vector<std::string> many;
  // Nine names, Laser0 to Laser8, are two more than the seven that the dialog's rows can name.
  for (int i = 0; i < 9; ++i) many.push_back("Laser" + std::to_string(i));
  const std::string running = LasersBoot::WarningText(many, false);
  // Searching backwards from position 0 can match at the start alone, so this checks how the text
  // begins.
  EXPECT_EQ(running.rfind("Don't switch off the system\nlaser still running!\n\n", 0), 0u);
  for (const std::string& name : many) EXPECT_NE(running.find("\n" + name), std::string::npos) << name;
  EXPECT_EQ(LasersBoot::WarningText({}, true),
            "Don't switch off the system\nuntil laser cooling is finished!\n[5 min]");
  EXPECT_EQ(LasersBoot::WarningText({}, false), "");
  // The dialog's rows name the first seven; its text names the rest.
  const std::string beyond = LasersBoot::WarningText(many, false, 7);
  // Laser6 is the seventh name and the last one left to the rows; Laser7 is the first that the
  // text must carry. The two checks together fix the boundary.
  EXPECT_EQ(beyond.find("\nLaser6"), std::string::npos);
  EXPECT_NE(beyond.find("\nLaser7"), std::string::npos);
  EXPECT_NE(beyond.find("\nLaser8"), std::string::npos);
}

}  // namespace
}  // namespace yrel::hardware
