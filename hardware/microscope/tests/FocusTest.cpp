// Focus devices from their records on the simulated CAN node: columns,
// kinds to classes, initialisation per kind and its failures, the position
// frames and events, polling, moves direct and on the worker job.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/KetraApp.h"
#include "hardware/microscope/CmdFocusStativF.h"
#include "hardware/microscope/FocusCollection.h"
#include "hardware/microscope/FocusZM.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IFocus.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/FocusDrive.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using Texts = std::vector<std::string>;

// The baseline record that tests alter with Set or Erase. With a step of 0.05 um, 2000 drive steps
// stand for 100 um, which is how the step counts below convert. The empty Status makes a real
// drive, where "Dummy" would make a simulated one.
MapRecord FocusRecord(const std::string& kind = "Focus") {
  return MapRecord{{"Kind", kind},
                   {"ID Available", std::string("Focus")},
                   {"Status", std::string()},
                   {"Control", std::string("CAN1")},
                   {"Summary", std::string("stand focus")},
                   {"Step Size", 0.05},
                   {"Speed", 100.0},
                   {"Motor Acceleration", 300L},
                   {"Motor Pol", -4L},
                   {"Motor Gain", 20L},
                   {"Motor Zero", 255L},
                   {"Min Speed", 20.0},
                   {"Control Manual", false},
                   {"Minimal StackStep Size", 0.2},
                   {"Kind of FW Automation", std::string()}};
}

// Records the focus events.
class EventRecorder : public HardwareEventSink {
 public:
  struct Event {
    long event, property;
    std::string object;
    double value;
  };
  // Can be called from a job's worker thread while the test reads, hence the lock. A parameter
  // that is not a VT_R8 is noted as -1 rather than read from the wrong union member.
  void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& parameter) override {
    std::lock_guard<std::mutex> guard(lock_);
    events_.push_back({event, property, object, parameter.vt == VT_R8 ? parameter.dblVal : -1});
  }
  // Hands over the events and empties the recorder in one locked step, so each call returns what
  // came since the one before and no event is lost in between.
  std::vector<Event> Take() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<Event> taken;
    taken.swap(events_);
    return taken;
  }

 private:
  std::mutex lock_;
  std::vector<Event> events_;
};

class FocusTest : public testing::CanBusFixture {
 protected:
  // Builds a focus in the order the class needs: attach, read the record, then Init. The frames
  // sent so far are dropped, so a test sees what its own calls send. Tests that check Init itself
  // pass false and call it themselves.
  template <class T = CFocus>
  std::unique_ptr<T> Make(const MapRecord& record, bool init = true) {
    auto focus = std::make_unique<T>();
    focus->AttachSystem(false);
    focus->ReadFieldsData(record);
    if (init) EXPECT_TRUE(focus->Init());
    TakeSent();
    return focus;
  }
  instrument::FocusDrive& drive() { return *gateway().Focus('A'); }
};

// Checks what reading the record alone yields, without Init. The sign of the step size becomes the
// direction and its magnitude the step, so -0.25 gives -1 and 0.25.
TEST_F(FocusTest, ColumnsOfTheRecord) {
  MapRecord record = FocusRecord();
  record.Set("Step Size", -0.25);
  record.Set("Minimal StackStep Size", 0.2);
  auto focus = Make(record, false);
  EXPECT_EQ(focus->Name(), "Focus");
  EXPECT_EQ(focus->Kind(), CFocus::kFocus);
  EXPECT_EQ(focus->Direction(), -1);
  EXPECT_EQ(focus->StepSize(), 0.25);
  EXPECT_EQ(focus->ReadMinStackStep(), 0.5);  // below the step size: twice the step
  // 255 and 20 come through as the record has them. No motor column holds 0, so the value at index
  // 1 was changed on reading.
  EXPECT_EQ(focus->MotorValue(0), 255);
  EXPECT_EQ(focus->MotorValue(1), 0);
  EXPECT_EQ(focus->MotorValue(2), 20);
  EXPECT_EQ(focus->MinSpeed(), 20.0);
  EXPECT_EQ(focus->ControlSubaddress(), 0);  // Tolmarin only

  MapRecord tolmarin = FocusRecord("Focus Tolmarin");
  tolmarin.Set("Control Subaddress", std::string("7"));
  tolmarin.Set("SubBus Delay", 0.02);
  tolmarin.Erase("Minimal StackStep Size");
  auto t = Make(tolmarin, false);
  EXPECT_EQ(t->ControlSubaddress(), 7);
  EXPECT_EQ(t->SubBusDelay(), 0.02);
  EXPECT_EQ(t->StepSize(), 0.08);  // the table's step
  EXPECT_EQ(t->ReadMinStackStep(), 0.1);  // twice the record's step, taken before the table's
  EXPECT_EQ(t->MotorValue(0), 0);  // not read for this kind
  // A parser that guesses the base would take the leading zero for octal, stop at the 9 and give
  // 0.
  tolmarin.Set("Control Subaddress", std::string("09"));  // decimal, a leading zero included
  EXPECT_EQ(Make(tolmarin, false)->ControlSubaddress(), 9);

  MapRecord fs = FocusRecord("Focus FS");
  fs.Set("Speed", 2.0);
  auto f = Make(fs, false);
  // For this kind the Speed column ends up as the divisor of the speed table, and the step is
  // 1/292 um instead of the record's 0.05.
  EXPECT_EQ(f->SpeedTable().Divisor(), 2.0);
  EXPECT_NEAR(f->StepSize(), 1.0 / 292, 1e-15);
}

// Checks two mappings: the kind number to the device class, then the kind text of a record to the
// command class the device holds after Init. Kind numbers without a device give null.
TEST_F(FocusTest, KindsToClasses) {
  struct Case {
    int kind;
    const char* device;
  } cases[] = {{513, "CFocus"}, {541, "CFocus"}, {542, "CFocus"},  {576, "CFocus"},
               {565, "CFocusZM"}, {568, "CFocusZM"}, {520, nullptr}, {504, nullptr}};
  for (const Case& c : cases) {
    auto device = FocusCollection::MakeDevice(c.kind);
    if (!c.device) {
      EXPECT_EQ(device, nullptr) << c.kind;
      continue;
    }
    // ASSERT ends the test here, because the next line dereferences the device.
    ASSERT_NE(device, nullptr) << c.kind;
    EXPECT_EQ(device->ClassName(), c.device) << c.kind;
  }
  struct Command {
    const char* kind;
    const char* control;
    const char* command;
  } commands[] = {
      {"Focus", "CAN1", "CCmdFocusStativF"},     {"Focus ZM", "CAN1", "CCmdFocusZM"},
      {"Focus ZM ext", "CAN1", "CCmdFocusZM"},   {"Focus Haldrun", "CAN1", "CCmdFocusQuorix"},
      {"Focus Quorix", "CAN1", "CCmdFocusQuorix"},  // the kind's former name, in older databases
      {"Focus Tolmarin", "CAN1", "CCmdFocusTolmarin"}, {"Focus FS", "CAN1", "CCmdFocusFSCan"},
  };
  for (const Command& c : commands) {
    MapRecord record = FocusRecord(c.kind);
    // KindOfRecord turns the text into the number MakeDevice takes, so this loop covers the whole
    // way from database text to command object.
    auto device = FocusCollection::MakeDevice(KindOfRecord(record, "Kind"));
    ASSERT_NE(device, nullptr) << c.kind;
    device->AttachSystem(false);
    device->ReadFieldsData(record);
    EXPECT_TRUE(device->Init()) << c.kind;
    ASSERT_NE(device->CommandObject(), nullptr) << c.kind;
    EXPECT_EQ(device->CommandObject()->ClassName(), c.command) << c.kind;
    EXPECT_EQ(device->StatusText(), "connected") << c.kind;
  }
}

// Position and limits are set before Init so that Init finds them. Make is told not to initialise,
// because it would discard the very frames compared here.
TEST_F(FocusTest, StandFocusInitialisation) {
  drive().SetPosition(2000);
  drive().SetLimits(-4000, 100000);
  auto focus = Make(FocusRecord(), false);
  ASSERT_TRUE(focus->Init());
  // The comparison is exact, so an added, dropped or reordered frame in Init fails the test.
  EXPECT_EQ(TakeSent(), (Texts{"APEb", "APEb", "APZm0", "APZV1", "APZM2,1", "APZp", "APZu", "APZl", "APZM4,1",
                               "APZp", "APZm4"}));
  EXPECT_NEAR(focus->MaxSpeed(), 0.05 * 244230.76923076925, 1e-9);
  EXPECT_EQ(focus->Position(), 100.0);  // 2000 steps of 0.05
  EXPECT_EQ(focus->ReadStepPosition(), 2000);
  // Limits convert like positions: 100000 * 0.05 = 5000 um and -4000 * 0.05 = -200 um.
  EXPECT_EQ(focus->GetUpperLimit(), 5000.0);
  EXPECT_EQ(focus->GetLowerLimit(), -200.0);
  // A real drive starts with an offset of two steps, 2 * 0.05 um. A simulated one starts with 0.
  EXPECT_EQ(focus->SteppingOffset(), 0.1);
  EXPECT_EQ(focus->StatusText(), "connected");
}

// Three ways for Init to fail: a CAN node that does not exist, a control that names no interface,
// and a drive that answers but is not ready. The first and the last are told apart by their error
// codes, 3 and 18.
TEST_F(FocusTest, InitialisationFailures) {
  {
    MapRecord record = FocusRecord();
    record.Set("Control", std::string("CAN9"));
    auto focus = Make(record, false);
    EXPECT_FALSE(focus->Init());
    EXPECT_TRUE(errors.Contains("CAN9: Interface not found"));
    EXPECT_EQ(focus->LastErrorCode(), 3);
    EXPECT_EQ(focus->StatusText(), "inaccessible");
  }
  {
    MapRecord record = FocusRecord();
    record.Set("Control", std::string("Null"));  // neither a CAN node nor an LN link
    auto focus = Make(record, false);
    EXPECT_FALSE(focus->Init());
    EXPECT_TRUE(errors.Contains("no Interface"));
    EXPECT_EQ(focus->CommandObject(), nullptr);
  }
  {
    auto focus = Make(FocusRecord(), false);
    // Sent straight to the drive. The string takes the reply, which nobody needs, and lives until
    // the end of the statement.
    drive().Execute("ZM0,0", *std::make_unique<std::string>());  // the drive does not report ready
    EXPECT_FALSE(focus->Init());
    EXPECT_TRUE(errors.Contains("IsHwAccessible failed"));
    EXPECT_EQ(focus->LastErrorCode(), 18);
  }
}

TEST_F(FocusTest, RebootingAllAnswersWhetherEveryDriveCameBack) {
  MapRecord lostRecord = FocusRecord();
  // A second name keeps the two devices apart, as Find looks them up by name.
  lostRecord.Set("ID Available", std::string("Lost"));
  lostRecord.Set("Control", std::string("CAN9"));
  auto lost = Make(lostRecord, false);
  auto stand = Make(FocusRecord());
  // The collection takes ownership, so from here on the focus is reached through Find and its
  // automation interface.
  ASSERT_TRUE(FocusDevices().Add(std::move(stand)));
  IDispatch* automation = FocusDevices().Find("Focus")->GetDispatch();
  CComQIPtr<IFocus> focus(automation);
  ASSERT_TRUE(focus);
  SHORT all = 1;
  ASSERT_EQ(focus->bRebootAll(&all), S_OK);
  EXPECT_EQ(all, 1);  // the one drive came back
  ASSERT_TRUE(FocusDevices().Add(std::move(lost)));
  // One failing drive turns the answer for all to 0, although the call itself still returns S_OK.
  ASSERT_EQ(focus->bRebootAll(&all), S_OK);
  EXPECT_EQ(all, 0);  // its interface is missing
  EXPECT_TRUE(errors.Contains("CAN9: Interface not found"));
  // The collection outlives the test body, so its devices are removed here rather than left to the
  // next test.
  FocusDevices().Clear();
}

// Moves of a simulated drive are computed in the focus alone: limits, rounding to whole steps and
// the correction still apply, but no frame goes out.
TEST_F(FocusTest, ASimulatedDriveSendsNothing) {
  MapRecord record = FocusRecord();
  record.Set("Status", std::string("Dummy"));
  auto focus = Make(record, false);
  EXPECT_TRUE(focus->Init());
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(focus->GetLowerLimit(), -10000.0);
  EXPECT_EQ(focus->GetUpperLimit(), 250.0);
  EXPECT_EQ(focus->SteppingOffset(), 0.0);
  // A move beyond a limit ends on it, in whole steps.
  EXPECT_TRUE(focus->MoveToPosition(400, false));
  EXPECT_EQ(focus->Position(), 250.0);
  // The correction is added before rounding and taken off again for the reported position: 10.01 +
  // 0.03 = 10.04, rounded to 201 steps or 10.05, reported as 10.02.
  focus->SetPositionCorrection(0.03);
  EXPECT_TRUE(focus->MoveToPosition(10.01, false));
  EXPECT_NEAR(focus->Position(), 201 * 0.05 - 0.03, 1e-12);  // 10.04 / 0.05 = 200.8 steps, rounded
  focus->SetPositionCorrection(0);
  // Leaving the work position takes a simulated drive to its lower limit.
  EXPECT_TRUE(focus->WorkPosition(false));
  EXPECT_EQ(focus->Position(), -10000.0);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(FocusTest, DirectMovesOnTheDrive) {
  platform::ManualClock clock;
  drive().SetLimits(-100000, 100000);
  auto focus = Make(FocusRecord());
  // The refraction correction scales um to steps on the way out and is undone on the way back, so
  // the position still reads 50 although the drive went 500 steps, not 1000.
  focus->SetRefractionCorr(2.0);
  // RunWithClock advances the simulated clock while the call runs and returns its result with the
  // time it took. A wait inside the call could not end on a clock that stands still.
  auto [moved, t1] = testing::RunWithClock(clock, [&] { return focus->MoveToPosition(50, false); });
  EXPECT_TRUE(moved);
  EXPECT_EQ(TakeSent(), (Texts{"APZm1", "APZT0001F4"}));  // 50 / (2 * 0.05) = 500 steps
  EXPECT_EQ(focus->Position(), 50.0);

  // A drive that never settles: the wait before the next move gives up.
  drive().SetNeverEnds(true);
  // The time is bounded on both sides: the move must neither give up early nor wait much beyond
  // kDriveWaitMs.
  auto [blocked, waited] = testing::RunWithClock(clock, [&] { return focus->MoveToPosition(60, false); }, 50);
  EXPECT_FALSE(blocked);
  EXPECT_GE(waited, CFocus::kDriveWaitMs);
  EXPECT_LE(waited, CFocus::kDriveWaitMs + 200);
  EXPECT_TRUE(errors.Contains("Time Out"));
  drive().SetNeverEnds(false);
  TakeSent();

  // The lower limit goes to the drive as a distance below the position.
  drive().SetPosition(1000);
  // Back to 1, or the limits below would come out at half the steps.
  focus->SetRefractionCorr(1.0);
  EXPECT_TRUE(focus->SetLowerLimit(20));  // position 50 um, 30 um below: 600 steps
  EXPECT_EQ(TakeSent(), (Texts{"APZp", "APZL000258"}));
  // The upper limit is sent as an absolute step, 100 / 0.05 = 2000 = 0x7D0, so no position read
  // comes before it.
  EXPECT_TRUE(focus->SetUpperLimit(100));
  EXPECT_EQ(TakeSent(), (Texts{"APZU0007D0"}));

  // A stop: |speed| not above 0.001.
  EXPECT_TRUE(focus->GoWithSpeed(0.0005));
  const Texts stop = TakeSent();
  ASSERT_FALSE(stop.empty());
  EXPECT_EQ(stop.front(), "APZS");
  // The stop leaves no request standing that could end the next motion, which starts right after.
  EXPECT_FALSE(focus->StopRequested());
  EXPECT_TRUE(focus->GoWithSpeed(100));
  EXPECT_EQ(TakeSent(), (Texts{"APZIV1"}));

  // Already at the work position: only the state is read.
  focus->GoWithSpeed(0);
  TakeSent();
  EXPECT_TRUE(focus->WorkPosition(true));
  EXPECT_EQ(TakeSent(), (Texts{"APZw"}));
  // The other state needs a move, so the query is followed by a command.
  EXPECT_TRUE(focus->WorkPosition(false));
  EXPECT_EQ(TakeSent(), (Texts{"APZw", "APZW0"}));
}

TEST_F(FocusTest, BacklashFreeApproachFromBelow) {
  platform::ManualClock clock;
  drive().SetLimits(-100000, 100000);
  auto focus = Make(FocusRecord());
  // d = 0.05 * 20 + 1 = 2 um: 98, 99, then 100 um, the last one a stepped
  // move with the stepping offset of z-step mode 3 (two steps).
  auto [ok, waited] = testing::RunWithClock(clock, [&] { return focus->MoveToPosCorr(100); });
  EXPECT_TRUE(ok);
  Texts moves;
  // Other frames go out between the moves. The filter keeps the step targets, whose order is what
  // matters here.
  for (const std::string& text : TakeSent())
    if (text.rfind("APZT", 0) == 0) moves.push_back(text);
  // In steps: 98 um is 1960 = 0x7A8, 99 um is 1980 = 0x7BC, and 100 um is 2000 plus the two offset
  // steps, 2002 = 0x7D2.
  EXPECT_EQ(moves, (Texts{"APZT0007A8", "APZT0007BC", "APZT0007D2"}));
  EXPECT_EQ(drive().Position(), 2002);
  // Standing on target - d already: the first move is skipped.
  drive().SetPosition(1960);
  auto [again, waited2] = testing::RunWithClock(clock, [&] { return focus->MoveToPosCorr(100); });
  EXPECT_TRUE(again);
  moves.clear();
  for (const std::string& text : TakeSent())
    if (text.rfind("APZT", 0) == 0) moves.push_back(text);
  EXPECT_EQ(moves, (Texts{"APZT0007BC", "APZT0007D2"}));
}

// A focus whose stepping lock a test can hold, so that a job cannot end.
class HeldFocus : public CFocus {
 public:
  // The mutex is recursive for its owner alone, so a job on the worker thread still blocks while
  // the test thread holds it.
  std::recursive_mutex& Stepping() { return stepping_; }
};

TEST_F(FocusTest, OneJobAtATimeAndInitWaitsForIt) {
  platform::ManualClock clock;
  drive().SetLimits(-100000, 100000);
  auto focus = Make<HeldFocus>(FocusRecord());
  // Taken before the job starts, so the job cannot slip past its final move. Declared after the
  // focus, so that a failed ASSERT releases the lock before the focus is destroyed.
  std::unique_lock<std::recursive_mutex> held(focus->Stepping());
  ASSERT_TRUE(focus->MoveToPosCorrThread(30, true));
  EXPECT_FALSE(focus->MoveToPosCorrThread(10, false));  // a job runs
  EXPECT_TRUE(focus->JobRunning());
  EXPECT_TRUE(focus->IsBusy());
  // Kept for comparison: the running job still uses this object, so Init and Cleanup must not
  // replace or delete it.
  CCmdFocus* command = focus->CommandObject();
  // Let the job make its first two moves and reach the final one.
  testing::RunWithClock(clock, [&] {
    auto moves = [&] {
      int count = 0;
      // SentTexts leaves the log in place, so the count grows until both moves are in it.
      for (const std::string& text : gateway().SentTexts()) count += text.rfind("APZT", 0) == 0;
      return count;
    };
    while (moves() < 2) Sleep(10);
    // Gives the second move time to settle and the job time to reach the held lock.
    Sleep(300);
    return true;
  });
  // The job is stuck at its final move: Init reports it and leaves the
  // command object in place.
  auto [init, waited] = testing::RunWithClock(clock, [&] { return focus->Init(); }, 100);
  EXPECT_FALSE(init);
  EXPECT_TRUE(errors.Contains("Focus job still running"));
  EXPECT_EQ(focus->CommandObject(), command);
  auto [cleaned, waited2] = testing::RunWithClock(clock, [&] { return focus->Cleanup(); }, 100);
  EXPECT_FALSE(cleaned);
  EXPECT_EQ(focus->CommandObject(), command);
  held.unlock();
  // With the lock free the job can end, so the same Init call now succeeds.
  auto [again, waited3] = testing::RunWithClock(clock, [&] { return focus->Init(); }, 100);
  EXPECT_TRUE(again);
  EXPECT_FALSE(focus->JobRunning());
  // Init takes the last target from where the drive stands.
  EXPECT_EQ(focus->LastTarget(), drive().Position() * 0.05);
}

TEST_F(FocusTest, AJobMovesOnTheWorkerThread) {
  platform::ManualClock clock;
  drive().SetLimits(-100000, 100000);
  auto focus = Make(FocusRecord());
  ASSERT_TRUE(focus->MoveToPositionThread(25));
  auto [done, waited] = testing::RunWithClock(clock, [&] {
    while (focus->JobRunning()) Sleep(10);
    return true;
  });
  EXPECT_TRUE(done);
  // 25 / 0.05 = 500: a plain move carries no stepping offset.
  EXPECT_EQ(drive().Target(), 500);
  EXPECT_EQ(focus->LastTarget(), 25.0);
  // Relative to the last target.
  ASSERT_TRUE(focus->MoveToPosCorrThread(5, false));
  testing::RunWithClock(clock, [&] {
    while (focus->JobRunning()) Sleep(10);
    return true;
  });
  // 25 + 5 = 30 um is 600 steps, plus the two offset steps of the backlash-free approach.
  EXPECT_EQ(drive().Target(), 602);  // with the stepping offset
}

// A section the fine focus runs on its own holds the focus: jobs started
// meanwhile move nothing, and the focus takes them again once released.
TEST_F(FocusTest, JobsStartedWhileTheFineFocusHoldsTheFocusMoveNothing) {
  platform::ManualClock clock;
  drive().SetLimits(-100000, 100000);
  auto focus = Make(FocusRecord());
  // The target, not the position, is compared later: it would show even a move that had been sent
  // but not carried out.
  const long before = drive().Target();
  auto waitForJob = [&] {
    testing::RunWithClock(clock, [&] {
      while (focus->JobRunning()) Sleep(10);
      return true;
    });
  };
  // Empties the log as it counts, so each call covers the moves since the last one.
  auto moves = [&] {
    int count = 0;
    for (const std::string& text : TakeSent()) count += text.rfind("APZT", 0) == 0;
    return count;
  };
  focus->HoldForZfinSection(0.0);
  const struct {
    const char* name;
    std::function<bool()> start;
  } jobs[] = {
      {"move", [&] { return focus->MoveToPositionThread(25); }},
      {"backlash-free move", [&] { return focus->MoveToPosCorrThread(30, true); }},
  };
  for (const auto& job : jobs) {
    SCOPED_TRACE(job.name);
    // Starting still succeeds during the hold. The hold shows in the job ending without a move.
    ASSERT_TRUE(job.start());
    waitForJob();
    EXPECT_FALSE(focus->JobRunning());
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(drive().Target(), before);
  }
  ASSERT_TRUE(focus->ReleaseFromZfinSection());
  // Drops what the release sent, so the count below belongs to the new job.
  TakeSent();
  ASSERT_TRUE(focus->MoveToPositionThread(25));
  waitForJob();
  // Exactly one move: the jobs that ran during the hold are not made up for later.
  EXPECT_EQ(moves(), 1);
  EXPECT_EQ(drive().Target(), 500);
}

TEST_F(FocusTest, TheWaitForAMovingDriveEndsUnreportedAfterItsTime) {
  platform::ManualClock clock;
  drive().SetLimits(-100000, 100000);
  auto focus = Make(FocusRecord());
  drive().SetNeverEnds(true);
  // Returns true on a drive that never settles, because a direct move does not wait for its own
  // end. That wait falls to the next move or to WaitWhileMoving.
  ASSERT_TRUE(testing::RunWithClock(clock, [&] { return focus->MoveToPosition(50, false); }).first);
  auto [settled, waited] = testing::RunWithClock(clock, [&] { return focus->WaitWhileMoving(0); }, 50);
  EXPECT_FALSE(settled);
  EXPECT_GE(waited, CFocus::kDriveWaitMs);
  EXPECT_LE(waited, CFocus::kDriveWaitMs + 200);
  // Unlike the wait before a move, this one leaves it to the caller to report the timeout.
  EXPECT_FALSE(errors.Contains("Time Out"));
  drive().SetNeverEnds(false);
}

// Adds the hardware system and an event recorder to the focus fixture. The destructor undoes this
// in reverse: the old sink goes back first, because the recorder is a member and is destroyed
// right after.
class FocusEventTest : public FocusTest {
 protected:
  FocusEventTest() {
    EXPECT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
    // CreateInstance hands out the object with a reference count of zero. This reference keeps it
    // alive until the Release in the destructor.
    system->AddRef();
    system->Init(0);
    previous = SetHardwareEventSink(&events);
  }
  ~FocusEventTest() override {
    SetHardwareEventSink(previous);
    KetraApplication::End();
    system->Release();
  }
  CComObject<CHardwareSystem>* system = nullptr;
  HardwareEventSink* previous = nullptr;
  EventRecorder events;
};

TEST_F(FocusEventTest, PositionAndZeroEvents) {
  drive().SetPosition(400);
  auto focus = Make(FocusRecord());
  // The first report always goes out.
  auto first = events.Take();
  // ASSERT, as the lines below index into the list.
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].event, 5);
  EXPECT_EQ(first[0].property, 1);
  EXPECT_EQ(first[0].object, "Focus");
  EXPECT_EQ(first[0].value, 20.0);
  // Unchanged: nothing; the user offset shows in the value.
  focus->FirePositionChanged(false);
  EXPECT_TRUE(events.Take().empty());
  // The drive stays at 400 steps or 20 um, and with the offset of -20 the reported value falls to
  // 0. The zero event comes before the position event.
  focus->SetUserZeroOffset(-20);
  EXPECT_TRUE(focus->ZeroPosition());  // not an FS stand: software only
  auto zero = events.Take();
  ASSERT_EQ(zero.size(), 2u);
  EXPECT_EQ(zero[0].property, 2);
  EXPECT_EQ(zero[0].value, 0.0);
  EXPECT_EQ(zero[1].property, 1);
  EXPECT_EQ(zero[1].value, 0.0);
  EXPECT_EQ(drive().Position(), 400);  // the drive is not touched
}

// Notes with each announced focus position whether the focus still ran a
// job when it was announced.
class JobStateAtEvents : public HardwareEventSink {
 public:
  explicit JobStateAtEvents(CFocus& focus) : focus_(focus) {}
  void FireHardwareEvent(long event, const std::string&, long property, const VARIANT& value) override {
    if (event != CFocus::kEventFocus || property != 1) return;
    std::lock_guard<std::mutex> guard(lock_);
    seen_.push_back({focus_.JobRunning(), value.vt == VT_R8 ? value.dblVal : -1});
  }
  std::vector<std::pair<bool, double>> Seen() {
    std::lock_guard<std::mutex> guard(lock_);
    return seen_;
  }

 private:
  CFocus& focus_;
  std::mutex lock_;
  std::vector<std::pair<bool, double>> seen_;
};

TEST_F(FocusEventTest, AJobsLastPositionIsAnnouncedWithTheFocusIdle) {
  platform::ManualClock clock;
  drive().SetLimits(-100000, 100000);
  auto focus = Make(FocusRecord());
  JobStateAtEvents seen(*focus);
  // Installed after Make, so the first report of Init goes to the fixture's recorder and does not
  // count here.
  HardwareEventSink* before = SetHardwareEventSink(&seen);
  // The approach announces its two first moves; the stepped one ends where
  // the drive is read, which the end of the job announces.
  ASSERT_TRUE(focus->MoveToPosCorrThread(30, true));
  auto [cleaned, waited] = testing::RunWithClock(clock, [&] {
    while (focus->JobRunning()) Sleep(10);
    // JobRunning turns false before the last position is announced, so the loop above can end too
    // early. Joining the thread makes sure that event has arrived.
    return focus->Cleanup();  // joins the job's thread
  });
  // The sink is a local object and must be unhooked before it goes out of scope.
  SetHardwareEventSink(before);
  EXPECT_TRUE(cleaned);
  const auto announced = seen.Seen();
  ASSERT_EQ(announced.size(), 3u);
  EXPECT_TRUE(announced[0].first);
  EXPECT_TRUE(announced[1].first);
  EXPECT_FALSE(announced[2].first) << "the job had ended";
  EXPECT_EQ(announced[2].second, focus->Position());
}

TEST_F(FocusEventTest, PollingSeesAKnobMove) {
  MapRecord record = FocusRecord();
  // Manual control is what registers the focus for polling. A knob turn sends no event of its own
  // accord here, so Update has to find it.
  record.Set("Control Manual", true);
  auto focus = Make(record);
  EXPECT_TRUE(focus->RegisteredForPolling());
  events.Take();
  drive().MoveKnob(300);
  focus->Update();
  // Update first asks whether the drive moves and reads the position once it stands: 300 steps, or
  // 15 um.
  EXPECT_EQ(TakeSent(), (Texts{"APZt", "APZp"}));
  auto moved = events.Take();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].value, 15.0);
  EXPECT_EQ(focus->LastTarget(), 15.0);  // focus mode 4 on
  // Nothing read while the drive moves.
  drive().SetNeverEnds(true);
  focus->MoveToPosition(0, false);
  TakeSent();
  focus->Update();
  EXPECT_EQ(TakeSent(), (Texts{"APZt"}));
  // Lets the drive settle before Cleanup, which also takes the focus off the polling list.
  drive().SetNeverEnds(false);
  EXPECT_TRUE(focus->Cleanup());
  EXPECT_FALSE(focus->RegisteredForPolling());
}

}  // namespace
}  // namespace yrel::hardware
