// The XY stage booted from the default database on the simulated CAN stage
// controller: its columns and their checks, the initialisation texts and
// speed table, moves through the move thread with the correction pass, the
// program-control register, time-outs, limits with and without ZFIN, the
// joystick and hand polling, the registry values, events 6, simulated
// stages, and the marks with their Z shift by a focus zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>

#include "hardware/core/BootCollection.h"
#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/microscope/CmdFocus.h"
#include "hardware/microscope/FocusCollection.h"
#include "hardware/microscope/HighResFocOle.h"
#include "hardware/microscope/Stage.h"
#include "hardware/microscope/StageBoot.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IStage.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/CComVariant.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/StageController.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using Texts = std::vector<std::string>;

// One fired event with its value reduced to a double, so that expected lists can be written as
// plain pairs.
struct StageEvent {
  long property;
  double value;
  bool operator==(const StageEvent&) const = default;
};
// GoogleTest finds this by argument-dependent lookup; without it a failed comparison would print
// the raw bytes.
void PrintTo(const StageEvent& e, std::ostream* out) { *out << "{" << e.property << ", " << e.value << "}"; }

// Takes the place of the hardware event sink for its lifetime and collects what the stage "Stage"
// fires. Events of other objects or kinds are dropped, so exact comparisons are not disturbed by
// the focus.
class StageEvents : public HardwareEventSink {
 public:
  // The sink found here is put back by the destructor, so such objects have to be destroyed in the
  // reverse order of their creation.
  StageEvents() { previous_ = SetHardwareEventSink(this); }
  // Makes this the active sink again after another was set. previous_ stays as it was, so the
  // destructor still restores the sink from before the test.
  void Install() { SetHardwareEventSink(this); }
  ~StageEvents() { SetHardwareEventSink(previous_); }
  void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& value) override {
    // Events may arrive from the thread that moves the stage while the test reads the list.
    std::lock_guard<std::mutex> guard(lock_);
    if (event != CStageOle::kEventStage || object != "Stage") return;
    // Floating-point and long values are recorded as doubles; a value of another type shows up as
    // -1.
    fired_.push_back({property, value.vt == VT_R8 ? value.dblVal : value.vt == VT_I4 ? double(value.lVal) : -1});
  }
  // Empties the list, so a later call returns what was fired since; Count leaves it as it is.
  std::vector<StageEvent> Take() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<StageEvent> fired;
    fired.swap(fired_);
    return fired;
  }
  long Count(long property) {
    std::lock_guard<std::mutex> guard(lock_);
    return long(std::count_if(fired_.begin(), fired_.end(), [&](const StageEvent& e) { return e.property == property; }));
  }

 private:
  HardwareEventSink* previous_;
  std::mutex lock_;
  std::vector<StageEvent> fired_;
};

// A ZFIN whose calibration range the test sets; it records what the stage
// tells it.
class ZfinDouble : public CHighResFocOle {
 public:
  ZfinDouble() {
    ReadCommonFields(MapRecord{{"ID Available", std::string("ZFIN")}, {"Status", std::string()}});
  }
  bool GetZfinBorders(double& minimum, double& maximum) override {
    // The same bounds are repeated in SetCalibrateFromStage, and the axis 2 limits expected below
    // are computed from them; change them together.
    minimum = -0.2;
    maximum = 0.3;
    return true;
  }
  bool SetCalibrateFromStage(double value) override {
    // Recorded before the range check, so a refused value is in the list too.
    calibrations.push_back(value);
    return value >= -0.2 && value <= 0.3;
  }
  void SetStageNull(double value) override { stageNull = value; }
  std::vector<double> calibrations;
  // Stays at -1 until the stage reports its zero.
  double stageNull = -1;
};

// Boots a focus and a stage from a fresh database for each test and tears them down again, so the
// tests exercise the path from the interface through the stage to the simulated controller.
class StageTest : public testing::CanBusFixture {
 protected:
  void SetUp() override { Boot(); }
  void TearDown() override { Shutdown(); }

  // Runs f with the clock driven and drops the elapsed time. Code that sleeps or waits for an
  // answer goes through here; tests that measure time use RunWithClock directly.
  template <class F>
  auto Call(F f) {
    return testing::RunWithClock(clock_, std::move(f)).first;
  }
  // The default database with a statement applied, the focus and the
  // stage booted from it under the clock; the boot's texts are kept.
  void Boot(const char* change = nullptr) {
    path_ = yrel::dao::testing::NewTestDatabasePath("stage");
    ASSERT_TRUE(instrument::WriteDefaultHardwareDatabase(path_, "bin\\YrelDsp.out"));
    // The statement is executed and the database closed before the system opens it, so the boot
    // reads the changed rows.
    if (change) {
      CDaoDatabase database;
      database.Open(path_.c_str());
      database.Execute(change);
      database.Close();
    }
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system_), S_OK);
    // CreateInstance returns the object with a reference count of zero. This reference keeps it
    // alive until the Release in Shutdown.
    system_->AddRef();
    system_->Init(0);
    system_->UpdateThread().SetPaused(true);  // the test polls itself
    ASSERT_TRUE(system_->OpenDatabaseOnly(path_, false));
    events_.Install();
    Call([&] {
      BootContext context{system_->Database(), false, system_->SystemInfo()};
      // The focus comes first, so it already exists when the stage boots; a test below expects
      // FocusObject() to return it.
      focus_.CreateObjects(context);
      stages_.CreateObjects(context);
      return true;
    });
    // Empties the sent texts as well, so a test starts with none. Texts to other nodes are
    // dropped.
    for (const std::string& text : TakeSent())
      if (text.rfind("OP", 0) == 0) bootSent_.push_back(text);
    events_.Take();
  }
  void Shutdown() {
    // An ASSERT that fails early in Boot leaves system_ null, and TearDown still runs then.
    if (!system_) return;
    // Undoes what the time-out test sets, so the teardown deals with an axis that moves.
    controller().SetStuck(0, false);
    Call([&] {
      // Reverse of the boot order: the stage, then the focus, then the database they were read
      // from, and the system last.
      stages_.DeleteCollection();
      focus_.DeleteCollection();
      system_->Database().Detach();
      system_->Release();
      return true;
    });
    system_ = nullptr;
  }
  // Looks the stage up anew and dereferences the result, so it is usable only between Boot and
  // Shutdown.
  CStage& Stage() { return *dynamic_cast<CStage*>(CStageOle::Devices().Find("Stage")); }
  // Tests go through the IStage interface as a client would. The temporary smart pointer gives its
  // reference back at the end of the statement.
  CComQIPtr<IStage> Face() { return CComQIPtr<IStage>(Stage().GetDispatch()); }
  instrument::StageController& controller() { return *gateway().Stage('O'); }
  // MoveToPosition returns before the stage has arrived; the Sleep in the polling loop lets the
  // driven clock and the move go on.
  void MoveTo(double x, double y) {
    Call([&] {
      Face()->MoveToPosition(x, y);
      while (Stage().IsMoving()) Sleep(20);
      return true;
    });
  }
  // The move texts among those sent since the last call.
  Texts Moves() {
    Texts moves;
    for (const std::string& text : TakeSent())
      if (text.rfind("OPXT", 0) == 0 || text.rfind("OPYT", 0) == 0) moves.push_back(text);
    return moves;
  }
  std::pair<double, double> UserPosition() {
    double x = 0, y = 0;
    Face()->ReadPosition(&x, &y);
    return {x, y};
  }

  platform::ManualClock clock_;
  StageEvents events_;
  std::string path_;
  Texts bootSent_;  // to the stage's node
  CComObject<CHardwareSystem>* system_ = nullptr;
  FocusCollection focus_;
  StageBoot stages_;
};

// A complete row that passes the column checks; tests change single columns of it. Its name
// "Stage2" keeps it apart from the booted "Stage".
MapRecord StageRecord() {
  return MapRecord{{"Kind", std::string("Stage")},   {"ID Available", std::string("Stage2")},
                   {"Status", std::string()},        {"Control", std::string("CANO")},
                   {"Summary", std::string("test")}, {"X Step Size", 0.1},
                   {"Y Step Size", 0.1},             {"X Dir", 1L},
                   {"Y Dir", -1L},                   {"X Speed", 100.0},
                   {"Y Speed", 100.0},               {"Motor X Acceleration", 50L},
                   {"Motor Y Acceleration", 60L},    {"Motor X Pol", 1L},
                   {"Motor Y Pol", 2L},              {"Motor X Gain", 3L},
                   {"Motor Y Gain", 4L},             {"Motor X Zero", 5L},
                   {"Motor Y Zero", 6L},             {"Min X Speed", 10.0},
                   {"Min Y Speed", 10.0},            {"Max X Speed", 500.0},
                   {"Max Y Speed", 500.0},           {"Frequency", 10000.0},
                   {"Control Manual", false},        {"Speed 0", 20.0},
                   {"Speed 1", 50.0},                {"Speed 2", 100.0},
                   {"Mark Distance", 1000.0},        {"Handwheel", false}};
}

TEST_F(StageTest, ColumnChecksReportTheirTextsAndClampTheValues) {
  // A null error means that no text may be reported, and a null check that the value is not looked
  // at. Zero or invalid geometry is reported, while motor values are clamped to 0..255 and speeds
  // to the row's own minimum and maximum: 900 becomes 500 and -5 becomes 10.
  const struct {
    const char* column;
    testing::ColumnValue value;
    const char* error;
    std::function<bool(const CStage&)> check;
  } cases[] = {
      {"X Step Size", 0.0, "StepSize X Error", nullptr},
      {"Y Dir", 0L, "Direction Y Error", nullptr},
      {"X Dir", 2L, "Direction X Error", nullptr},
      {"Min Y Speed", 0.0, "MinSpeed Y Error", nullptr},
      {"Max X Speed", -1.0, "MaxSpeed X Error", nullptr},
      {"Frequency", 0.0, "Frequency Error", nullptr},
      {"Motor X Gain", 300L, nullptr, [](const CStage& s) { return s.MotorValue(1) == 255; }},
      {"Motor Y Pol", -4L, nullptr, [](const CStage& s) { return s.MotorValue(3) == 0; }},
      {"X Speed", 900.0, nullptr, [](const CStage& s) { return s.XSpeed() == 500.0; }},
      {"X Speed", -5.0, nullptr, [](const CStage& s) { return s.XSpeed() == 10.0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    MapRecord record = StageRecord();
    record.Set(c.column, c.value);
    errors.Clear();
    // The checks happen while the fields are read, so no Init is needed, and a new stage per case
    // keeps clamped values from carrying over.
    CStage stage;
    stage.ReadFieldsData(record);
    if (c.error) EXPECT_TRUE(errors.Contains(c.error));
    else EXPECT_TRUE(errors.Texts().empty());
    if (c.check) EXPECT_TRUE(c.check(stage));
  }
  CStage stage;
  stage.ReadFieldsData(StageRecord());
  EXPECT_FALSE(stage.IsHandwheel());
  EXPECT_EQ(stage.MinMarkDist(), 1000.0);
}

TEST_F(StageTest, InitSetsUpTheControllerAndComputesTheSpeedTable) {
  // Two rounds of V texts go out: first the speed of 100 units/s (104), then the one of the
  // selected index 1 (52), which stays in force.
  EXPECT_EQ(bootSent_, (Texts{"OPXm0", "OPYm0", "OPXKP10", "OPXKG64", "OPXKZ128", "OPYKP10", "OPYKG64", "OPYKZ128",
                              "OPXA100", "OPYA100", "OPXn", "OPYn", "OPXV104", "OPYV104", "OPXV52", "OPYV52", "OPXp",
                              "OPYp"}));
  CStage& stage = Stage();
  EXPECT_EQ(stage.StatusText(), "connected");
  // (64 + 1) * 16 / 10000 s per sample, 100 units/s at 0.1 units per step.
  EXPECT_EQ(stage.SpeedTableEntry(0), 21);
  EXPECT_EQ(stage.SpeedTableEntry(1), 52);
  EXPECT_EQ(stage.SpeedTableEntry(2), 104);
  EXPECT_EQ(controller().Speed(0), 52);
  EXPECT_EQ(controller().MotorParameter(1, 'G'), 64);

  // Faster axes: the table is limited to 127.
  MapRecord record = StageRecord();
  record.Set("Speed 2", 400.0);
  record.Set("X Speed", 300.0);
  record.Set("Y Speed", 300.0);
  CStage fast;
  fast.AttachSystem(false);
  fast.ReadFieldsData(record);
  EXPECT_TRUE(Call([&] { return bool(fast.Init()); }));
  EXPECT_EQ(fast.SpeedTableEntry(0), 21);  // 312 * 20 / 300 rounded
  // 400 would give 312 * 400 / 300 = 416, which is cut to the limit.
  EXPECT_EQ(fast.SpeedTableEntry(2), 127);
  Call([&] {
    fast.Release();
    return true;
  });

  // Without its interface node: "no Interface" and inaccessible.
  record.Set("Control", std::string("CANQ"));
  CStage lost;
  lost.AttachSystem(false);
  lost.ReadFieldsData(record);
  EXPECT_FALSE(Call([&] { return bool(lost.Init()); }));
  EXPECT_TRUE(errors.Contains("no Interface"));
  EXPECT_EQ(lost.StatusText(), "inaccessible");
}

TEST_F(StageTest, MovesGoThroughTheMoveThreadAndAreCorrectedOnce) {
  MoveTo(100.0, -50.0);
  // 100 / 0.1 = 1000 steps is 0x3E8, and -500 steps is 0x1000000 - 500 = 0xFFFE0C.
  EXPECT_EQ(Moves(), (Texts{"OPXT0003E8", "OPYTFFFE0C"}));
  EXPECT_EQ(controller().Position(0), 1000);
  EXPECT_EQ(controller().Position(1), -500);
  EXPECT_EQ(UserPosition(), std::make_pair(100.0, -50.0));
  const auto fired = events_.Take();
  // Searched for rather than compared as a list, since positions on the way may be reported too.
  EXPECT_NE(std::find(fired.begin(), fired.end(), StageEvent{1, 100.0}), fired.end());
  EXPECT_NE(std::find(fired.begin(), fired.end(), StageEvent{2, -50.0}), fired.end());

  // The same Y again is not queued; an X beyond the controller's limit
  // (20000 steps) ends short and is corrected once by the delta factor.
  MoveTo(2500.0, -50.0);
  // 2500 / 0.1 = 25000 steps is 0x61A8. The axis stops at 20000, so the missing 5000 are added
  // once to the target: 30000, or 0x7530. The second shortfall causes no further text.
  EXPECT_EQ(Moves(), (Texts{"OPXT0061A8", "OPXT007530"}));
  EXPECT_EQ(controller().Position(0), 20000);

  // With program control switched off nothing moves and the thread idles.
  events_.Take();
  Call([&] { return Face()->put_bSwitchOnManual(0, 1); });
  // Register 2 holds the program control and is the inverse of the manual switch: manual on writes
  // 0, manual off writes 1.
  EXPECT_EQ(controller().Mode(0, 2), 0);
  EXPECT_EQ(events_.Take(), (std::vector<StageEvent>{{5, 0.0}}));
  SHORT manual = 0;
  Call([&] { return Face()->get_bSwitchOnManual(0, &manual); });
  EXPECT_EQ(manual, 1);
  MoveTo(0.0, 0.0);
  EXPECT_TRUE(Moves().empty());
  EXPECT_FALSE(Call([&] { return Stage().IsMoving(); }));
  Call([&] { return Face()->put_bSwitchOnManual(0, 0); });
  // The switch covers both axes; X was checked when switching off, Y is checked here.
  EXPECT_EQ(controller().Mode(1, 2), 1);
}

TEST_F(StageTest, AnAxisThatNeverArrivesTimesOutAfterTheSpeedIndexTimeOut) {
  controller().SetStuck(0, true);
  const auto [ok, elapsed] = testing::RunWithClock(clock_, [&] {
    Face()->MoveToPosition(300.0, -50.0);
    while (!errors.Contains("Time Out")) Sleep(20);
    return true;
  });
  EXPECT_TRUE(ok);
  // The speed index after the boot is 1, so its time-out applies. The second allowed on top leaves
  // room for the polling.
  EXPECT_GE(elapsed, CStage::TimeoutOf(1));
  EXPECT_LT(elapsed, CStage::TimeoutOf(1) + 1000);
  EXPECT_TRUE(errors.Contains("Time Out"));
  EXPECT_EQ(Stage().LastErrorCode(), 1);  // the time-out code
  SHORT busy = 0;
  Call([&] { return Face()->bIsBusy(&busy); });
  // The axis is still stuck, so giving up on the move does not make the stage idle.
  EXPECT_EQ(busy, 1);
}

TEST_F(StageTest, SpeedIndexLimitsModesAndHandPolling) {
  Call([&] { return Face()->put_lMotorSpeed(5); });  // clamped to 2
  LONG index = -1;
  Face()->get_lMotorSpeed(&index);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(controller().Speed(0), 104);
  EXPECT_EQ(events_.Take(), (std::vector<StageEvent>{{6, 2.0}}));
  DOUBLE speed = 0;
  // The index is clamped instead of refused: -1 gives entry 0 (20 units/s) and 7 gives entry 2
  // (100 units/s).
  Face()->dGetStageSpeed(-1, &speed);
  EXPECT_EQ(speed, 20.0);
  Face()->dGetStageSpeed(7, &speed);
  EXPECT_EQ(speed, 100.0);

  DOUBLE limit = 0;
  Call([&] { return Face()->get_dUpperLimit(0, &limit); });
  EXPECT_EQ(limit, 20000.0);  // the controller's, in its units
  Call([&] { return Face()->put_dLowerLimit(1, -1234.0); });
  EXPECT_EQ(controller().LowerLimit(1), -1234);
  // Axis 2 without ZFIN: the upper X limit of the stage.
  Call([&] { return Face()->get_dUpperLimit(2, &limit); });
  EXPECT_EQ(limit, 50000.0);

  // A move by hand shows in the next poll (the stage is "Control Manual").
  EXPECT_TRUE(Stage().RegisteredForPolling());
  // 3000 steps * 0.1 = 300 units, which is the value the poll has to report.
  controller().MoveByHand(0, 3000);
  // The update thread was paused at boot, so the poll is made by hand; only X changed, and so a
  // single event is expected.
  Call([&] {
    Stage().Update();
    return true;
  });
  EXPECT_EQ(events_.Take(), (std::vector<StageEvent>{{1, 300.0}}));
  EXPECT_EQ(UserPosition().first, 300.0);
  SHORT handwheel = 0;
  Face()->bIsHandwheel(&handwheel);
  EXPECT_EQ(handwheel, 1);
}

TEST_F(StageTest, ZfinFollowsTheStageXAndGivesTheRangeOfAxisTwo) {
  auto zfin = std::make_unique<ZfinDouble>();
  // The device list takes ownership; this pointer stays usable until the Remove at the end.
  ZfinDouble* z = zfin.get();
  ASSERT_TRUE(CHighResFocOle::Devices().Add(std::move(zfin)));
  MoveTo(100.0, 0.0);
  EXPECT_TRUE(Call([&] { return Stage().RebootDevice(); }));  // looks the ZFIN up
  EXPECT_DOUBLE_EQ(z->stageNull, 0.1);                        // 100 units = 0.1 calibration units
  DOUBLE limit = 0;
  Face()->get_dUpperLimit(2, &limit);
  // An end of the range is the ZFIN border times 1000 plus the X position at which the null was
  // set, here 300 + 100 = 400.
  EXPECT_DOUBLE_EQ(limit, 0.3 * 1000 + 100.0);
  Face()->get_dLowerLimit(2, &limit);
  EXPECT_DOUBLE_EQ(limit, -0.2 * 1000 + 100.0);
  // Emptied so that the last entry can only come from the next move.
  z->calibrations.clear();
  errors.Clear();
  MoveTo(500.0, 0.0);
  ASSERT_FALSE(z->calibrations.empty());
  // (500 - 100) / 1000 = 0.4 lies above the border of 0.3, so the double refuses it and the stage
  // reports the range error.
  EXPECT_DOUBLE_EQ(z->calibrations.back(), 0.4);
  EXPECT_TRUE(errors.Contains("Stage Position out of ZFIN-Range"));
  CHighResFocOle::Devices().Remove("ZFIN");
  // This reboot makes the stage look again after the ZFIN has left the list, so it does not go on
  // using the removed object.
  Call([&] { return Stage().RebootDevice(); });
}

TEST_F(StageTest, RegistryValuesDeltaFactorsAndStageStep) {
  const CRegistrySettings machine(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  // Written at the first Init, read at every later one.
  EXPECT_TRUE(machine.EnumValues("Ketra", "StageDeltaFactorY"));
  EXPECT_EQ(machine.ReadLong("Ketra", "StageDeltaFactorY"), CStage::DeltaFactorY());
  // Writing the registry changes nothing by itself; the factor is taken over by the reboot.
  machine.WriteLong("Ketra", "StageDeltaFactorX", 3);
  SHORT ok = 0;
  Call([&] { return Face()->bReboot(&ok); });
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(CStage::DeltaFactorX(), 3);
  // Set back to 1 because the factor is static and the registry value is read at every later Init;
  // the correction expected in the move test depends on it.
  machine.WriteLong("Ketra", "StageDeltaFactorX", 1);
  Call([&] { return Face()->bReboot(&ok); });
  EXPECT_EQ(CStage::DeltaFactorX(), 1);

  events_.Take();
  EXPECT_TRUE(Stage().SetStageStep(2.5e-7));
  const CRegistrySettings user(HKEY_CURRENT_USER, KEY_ALL_ACCESS);
  // Stored in fixed notation and not as 2.5e-07.
  EXPECT_EQ(user.ReadString("Ketra\\Stage", "StageStep Stage"), "0.00000025");
  EXPECT_EQ(events_.Take(), (std::vector<StageEvent>{{7, 2.5e-7}}));
  // Below the range of a double, so a plain conversion could not return this value.
  user.WriteString("Ketra\\Stage", "StageStep Stage", "1e-400");
  Call([&] { return Face()->bReboot(&ok); });
  double step = 0;
  Stage().GetStageStep(&step);
  EXPECT_GT(step, 0.0);  // clamped to the smallest positive double
  double minimum = -1, maximum = 0, increment = 0;
  EXPECT_TRUE(Stage().GetStageStepRange(&minimum, &maximum, &increment));
  EXPECT_EQ(minimum, 0.0);
  EXPECT_DOUBLE_EQ(maximum, 40000 * 0.1 * 1e-6);
  EXPECT_EQ(increment, 1e-5);
  EXPECT_FALSE(Stage().GetStageStepRange(nullptr, &maximum, &increment));
}

TEST_F(StageTest, MarksKeepTheirDistanceAndStayOnTheSpecimenAfterZero) {
  CComQIPtr<IStage> face = Face();
  LONG count = -1;
  // expected is the new number of marks, or 0 for a refusal. Exactly 1000 away is accepted; 999 is
  // refused because it is 1 from the second mark, and (0, 999.9) because it is just short of the
  // distance from the first.
  const struct {
    double x, y;
    LONG expected;
  } adds[] = {{0, 0, 1}, {1000, 0, 2}, {999, 0, 0}, {0, 999.9, 0}, {-1000, 0, 3}};
  for (const auto& a : adds) {
    face->lAddMark(a.x, a.y, &count);
    EXPECT_EQ(count, a.expected) << a.x << "," << a.y;
  }
  EXPECT_EQ(events_.Count(4), 3);
  events_.Take();
  // The point is 500 from both marks, so the tie has to be decided; indices start at 0.
  face->lGetIndex(500, 0, &count);  // near the first two: the lower index
  EXPECT_EQ(count, 0);
  face->lGetIndex(5000, 0, &count);
  EXPECT_EQ(count, -1);
  face->put_MinMarkDist(0);  // kept
  DOUBLE distance = 0;
  face->get_MinMarkDist(&distance);
  EXPECT_EQ(distance, 1000.0);

  DOUBLE x = 1, y = 1, z = 1;
  SHORT found = 0;
  face->GetMarkZ(1, &x, &y, &z, &found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(z, CMarkAndFind::kNoZ);
  // With three marks the valid indices are 0 to 2, so these are the first values outside. A
  // refused call must leave the outputs alone, hence the 7.
  for (LONG bad : {-1L, 3L}) {
    x = 7;
    face->GetMark(bad, &x, &y, &found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(x, 7);
    face->ClearMark(bad, &found);
    EXPECT_EQ(found, 0);
  }
  EXPECT_TRUE(events_.Take().empty());

  // After a new zero the marks are given in the new user coordinates and a
  // move to one goes to the same place on the specimen.
  MoveTo(200.0, 100.0);
  Call([&] { return face->Zero(); });
  EXPECT_EQ(UserPosition(), std::make_pair(0.0, 0.0));
  face->GetMark(1, &x, &y, &found);
  // The mark was set at (1000, 0) and the new zero lies at (200, 100), which gives (800, -100).
  EXPECT_EQ(x, 800.0);
  EXPECT_EQ(y, -100.0);
  TakeSent();
  Call([&] {
    face->MoveToMark(1);
    while (Stage().IsMoving()) Sleep(20);
    return true;
  });
  // 10000 steps are 1000 units from the old zero, the place where the mark was set.
  EXPECT_EQ(controller().Position(0), 10000);
  EXPECT_EQ(UserPosition(), std::make_pair(800.0, -100.0));

  face->ClearMark(0, &found);
  EXPECT_EQ(found, 1);
  face->lMarkCount(&count);
  EXPECT_EQ(count, 2);
  face->ClearAllMarks();
  face->lMarkCount(&count);
  EXPECT_EQ(count, 0);
  // The list was emptied above, so these are one event for ClearMark and a single one for
  // ClearAllMarks, although that removed two marks.
  EXPECT_EQ(events_.Count(4), 2);
}

TEST_F(StageTest, MarksWithZMoveTheFocusAndFollowItsZero) {
  CComQIPtr<IStage> face = Face();
  CFocusOle* focus = CFocusOle::Devices().Find("Focus");
  ASSERT_NE(focus, nullptr);
  ASSERT_EQ(Stage().FocusObject(), focus);
  focus->SetUserZeroOffset(5.0);
  LONG count = 0;
  face->lAddMarkZ(0, 0, 25.0, &count);  // z in device coordinates: 20
  face->lAddMark(1500, 0, &count);
  EXPECT_EQ(count, 2);
  DOUBLE x = 0, y = 0, z = 0;
  SHORT found = 0;
  face->GetMarkZ(0, &x, &y, &z, &found);
  EXPECT_EQ(z, 20.0);

  Stage().ShiftMarksZ(-4.0);
  face->GetMarkZ(0, &x, &y, &z, &found);
  EXPECT_EQ(z, 16.0);
  face->GetMarkZ(1, &x, &y, &z, &found);
  // The shift may also move the marker value for "no Z", so it is compared with the threshold and
  // not with kNoZ itself.
  EXPECT_LT(z, CMarkAndFind::kNoZThreshold);  // still without Z

  // Stage and focus move independently, so both have to be idle before the position is read.
  Call([&] {
    face->MoveToMarkZ(0);
    while (Stage().IsMoving() || focus->IsBusy()) Sleep(20);
    return true;
  });
  const double before = Call([&] { return focus->ReadPosition(true); });
  EXPECT_NEAR(before, 16.0, 0.2);
  Call([&] {
    face->MoveToMarkZ(1);  // no Z: the stage alone
    while (Stage().IsMoving()) Sleep(20);
    return true;
  });
  // Exact equality is right here: the focus must not have been moved at all.
  EXPECT_EQ(Call([&] { return focus->ReadPosition(true); }), before);
  EXPECT_EQ(controller().Position(0), 15000);

  // Relative marks land beside where stage and focus stand, whatever the
  // zero offsets.
  Call([&] { return face->Zero(); });
  const double reading = focus->ReadPosition(false);  // what the mark takes
  face->lAddMarkZRelativ(0, 5000, 1.0, &count);
  EXPECT_EQ(count, 3);
  face->GetMarkZ(2, &x, &y, &z, &found);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 5000.0);
  EXPECT_NEAR(z, reading + 1.0, 1e-9);
  face->lAddMarkRelativ(0, -5000, &count);
  face->lGetIndex(0, -5000, &count);
  // count is reused: lGetIndex replaced the number of marks with the index of the fourth one.
  EXPECT_EQ(count, 3);
}

TEST_F(StageTest, TheLowerLimitSearchFindsBothSwitchesAndPutsEverythingBack) {
  MoveTo(100.0, 50.0);
  TakeSent();
  LONG x = 0, y = 0;
  SHORT found = 0;
  Call([&] { return Face()->bFindLowerLimit(&x, &y, &found); });
  EXPECT_EQ(found, 1);
  for (const auto& [axis, result] : {std::pair{0, x}, std::pair{1, y}}) {
    EXPECT_GE(result, controller().LowerLimit(axis)) << axis;
    // The limits are hit by polling, so a result may lie up to 20 steps above the switch.
    EXPECT_LE(result, controller().LowerLimit(axis) + 20) << axis;  // the edge, within one poll
  }
  const Texts sent = TakeSent();
  ASSERT_GE(sent.size(), 6u);
  // Both axes are addressed in turn from the start. The six opening texts are fixed; what follows
  // depends on the polling and is only searched.
  EXPECT_EQ(Texts(sent.begin(), sent.begin() + 6), (Texts{"OPXm0", "OPYm0", "OPXS", "OPYS", "OPXm5", "OPYm5"}));
  EXPECT_NE(std::find(sent.begin(), sent.end(), "OPXIV-16"), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), "OPYIV1"), sent.end());
  EXPECT_EQ(controller().Position(0), 1000);  // back where it started
  EXPECT_EQ(controller().Position(1), 500);
  EXPECT_EQ(controller().Speed(0), 52);  // speeds restored
  EXPECT_FALSE(errors.Contains("FindLowerLimit"));
  CFocus* focus = dynamic_cast<CFocus*>(CFocusOle::Devices().Find("Focus"));
  ASSERT_NE(focus, nullptr);
  short work = 0;
  Call([&] {  // the focus goes back up to its work position
    while (focus->CommandObject()->GetFocWorkPos(work) && work != 1) Sleep(100);
    return true;
  });
  EXPECT_EQ(work, 1);

  // An axis whose switch lies beyond the search's 20 s: a time-out,
  // reported, the focus left lowered.
  Call([&] { return Face()->put_dLowerLimit(1, -8000000.0); });
  // The limit of -8000000 still fits into 24 bits, whose minimum is -8388608, so it reaches the
  // controller unclamped and simply lies too far away.
  const auto [ok, elapsed] =
      testing::RunWithClock(clock_, [&] { return Face()->bFindLowerLimit(&x, &y, &found); }, 100);
  // The call itself succeeds; the failed search shows in found and in the reported texts, so
  // callers have to look at found.
  EXPECT_EQ(ok, S_OK);
  EXPECT_EQ(found, 0);
  EXPECT_GE(elapsed, 20000u);
  EXPECT_TRUE(errors.Contains("timeout (reported by FindLowerLimit ()"));
  EXPECT_TRUE(errors.Contains("attention, focus left in LOAD position"));
}

// The same boot with the stage's row set to 'Dummy', which makes it a simulated stage; the
// teardown is inherited.
class SimulatedStageTest : public StageTest {
 protected:
  void SetUp() override { Boot("UPDATE [Ketra Stage] SET [Status] = 'Dummy'"); }
};

TEST_F(SimulatedStageTest, PositionsComeFromMemoryAndLimitsFollowTheZero) {
  EXPECT_TRUE(bootSent_.empty());
  CComQIPtr<IStage> face = Face();
  // No waiting loop follows, because a simulated move changes the remembered position at once.
  Call([&] { return face->MoveToPosition(10.0, 20.0); });
  EXPECT_EQ(UserPosition(), std::make_pair(10.0, 20.0));
  EXPECT_TRUE(TakeSent().empty());
  Call([&] { return face->Zero(); });
  EXPECT_EQ(UserPosition(), std::make_pair(0.0, 0.0));
  // The limits are given from the current zero at (10, 20): 50000 - 10 = 49990 for X and -50000 -
  // 20 = -50020 for Y. Without a ZFIN axis 2 repeats those of X.
  const struct {
    LONG axis;
    bool upper;
    double expected;
  } limits[] = {{0, true, 49990.0}, {1, false, -50020.0}, {2, true, 49990.0}, {2, false, -50010.0}};
  for (const auto& l : limits) {
    DOUBLE value = 0;
    if (l.upper) face->get_dUpperLimit(l.axis, &value);
    else face->get_dLowerLimit(l.axis, &value);
    EXPECT_EQ(value, l.expected) << l.axis;
  }
  face->put_dUpperLimit(1, 7.0);
  DOUBLE value = 0;
  face->get_dUpperLimit(1, &value);
  EXPECT_EQ(value, 7.0);
  SHORT busy = 1, joystick = 0;
  face->bIsBusy(&busy);
  EXPECT_EQ(busy, 0);
  face->put_bSwitchOnManual(1, 1);
  face->get_bSwitchOnManual(1, &joystick);
  EXPECT_EQ(joystick, 1);
  // Limits, busy and the joystick switch were answered from memory, so the bus has to have stayed
  // quiet.
  EXPECT_TRUE(TakeSent().empty());
}

}  // namespace
}  // namespace yrel::hardware
