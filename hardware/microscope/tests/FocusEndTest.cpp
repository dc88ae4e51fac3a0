// Finding the focus's lower end on the simulated drive: a full search, one
// that starts on the switch, aborts by flag and by Escape, a switch that
// never releases, refusals, and the events of each.
#include <gtest/gtest.h>

#include <mutex>

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/KetraApp.h"
#include "hardware/microscope/Focus.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/FocusDrive.h"
#include "platform/win/InputState.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// Keeps only the focus's events from property 2 upwards. In these tests 2 carries a found end as a
// number, while 3 for an aborted search and 4 for a refused start carry a text.
class Events : public HardwareEventSink {
 public:
  struct Event {
    long property;
    double value;
    std::string text;
  };
  void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& parameter) override {
    if (event != 5 || object != "Focus" || property < 2) return;
    // The search fires its events from its own thread while the test thread takes them, so both
    // sides hold the lock.
    std::lock_guard<std::mutex> guard(lock_);
    // An event fills either the number or the text; the other stays 0 or empty.
    events_.push_back({property, parameter.vt == VT_R8 ? parameter.dblVal : 0,
                       parameter.vt == VT_BSTR ? com::BstrToUtf8(parameter.bstrVal) : ""});
  }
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

// Brings up the system object, an event sink and a focus on the simulated drive, with the end
// switch at 500 steps and the focus above it at 2000. The search runs as a job on the manual
// clock, so it advances only while a test drives that clock.
class FocusEndTest : public testing::CanBusFixture {
 protected:
  FocusEndTest() {
    EXPECT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
    system->AddRef();
    system->Init(0);
    previous = SetHardwareEventSink(&events);
    drive().SetLimits(-1000000, 1000000);
    drive().SetEndSwitch(500);
    drive().SetPosition(2000);
    focus = std::make_unique<CFocus>();
    focus->AttachSystem(false);
    focus->ReadFieldsData(MapRecord{{"Kind", std::string("Focus")},
                                    {"ID Available", std::string("Focus")},
                                    {"Status", std::string()},
                                    {"Control", std::string("CAN1")},
                                    {"Step Size", 0.05},
                                    {"Speed", 100.0},
                                    {"Min Speed", 20.0}});
    EXPECT_TRUE(focus->Init());
    // Acceleration 7 and register 5 at 1 are the values that the tests look for after a search, to
    // see that it put the drive's settings back.
    focus->CommandObject()->SetFocAcceleration(7);
    focus->CommandObject()->SetMode(1, 5);  // limits on
    // Events and texts from the setup are dropped, so that tests see only those of their own
    // search.
    events.Take();
    TakeSent();
  }
  ~FocusEndTest() override {
    // The focus goes first, while the clock, the sink and the system it works with still exist.
    // The previous sink is put back before `events` is destroyed, so nothing can be fired into a
    // dead object.
    focus.reset();
    clock.reset();  // the system's update thread stops on the real clock
    SetHardwareEventSink(previous);
    KetraApplication::End();
    system->Release();
  }
  void WaitForTheJob() {
    testing::RunWithClock(*clock, [&] {
      while (focus->JobRunning()) Sleep(10);
      return true;
    });
  }
  instrument::FocusDrive& drive() { return *gateway().Focus('A'); }
  // Held by pointer so that the destructor can end it before the other members go.
  std::unique_ptr<platform::ManualClock> clock = std::make_unique<platform::ManualClock>();
  CComObject<CHardwareSystem>* system = nullptr;
  HardwareEventSink* previous = nullptr;
  Events events;
  std::unique_ptr<CFocus> focus;
};

TEST_F(FocusEndTest, AFullSearchFindsWhereTheSwitchReleases) {
  double end = 0;
  const bool found = testing::RunWithClock(*clock, [&] { return focus->FindLowerEndWait(end); }).first;
  ASSERT_TRUE(found);
  // The switch at 500 steps lies at 25 um, and the tolerance is 40 steps, or 2 um.
  EXPECT_NEAR(end, 500 * 0.05, 40 * 0.05);  // within the polling resolution
  auto fired = events.Take();
  ASSERT_FALSE(fired.empty());
  EXPECT_EQ(fired.back().property, 2);
  // A search fires the end in steps, while the call returns micrometres: 25 um correspond to 500.
  EXPECT_NEAR(fired.back().value, end / 0.05, 1e-9);  // the drive reports steps
  // The drive's settings are back.
  EXPECT_EQ(drive().Speed(), 1);
  EXPECT_EQ(drive().Acceleration(), 7);
  EXPECT_EQ(drive().Register(5), 1);
  EXPECT_TRUE(focus->FindEndReady());
  double known = 0;
  ASSERT_TRUE(focus->FindLowerEndPos(known));
  EXPECT_EQ(known, end);
  // Known now: a start fires the position in micrometres and moves nothing.
  TakeSent();
  EXPECT_TRUE(focus->FindLowerEndStart());
  // With the end already known no job is started, so the event is there without driving the clock.
  EXPECT_FALSE(focus->JobRunning());
  fired = events.Take();
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].value, end);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(FocusEndTest, ASearchOnTheSwitchFirstLeavesItUpwards) {
  // 400 lies below the switch at 500, so the search begins with the switch active and has to move
  // up before it can approach from above.
  drive().SetPosition(400);
  double end = 0;
  ASSERT_TRUE(testing::RunWithClock(*clock, [&] { return focus->FindLowerEndWait(end); }).first);
  std::vector<std::string> goes;
  for (const std::string& text : TakeSent())
    if (text.rfind("APZIV", 0) == 0) goes.push_back(text);
  ASSERT_GE(goes.size(), 2u);
  EXPECT_EQ(goes[0], "APZIV1");   // up off the switch with the saved speed
  EXPECT_EQ(goes[1], "APZIV-1");  // then down onto it
  EXPECT_NEAR(end, 25.0, 2.0);
}

TEST_F(FocusEndTest, FailuresRestoreTheDriveAndReturnToTheStart) {
  // `arrange` runs before the search, `during` 100 ms into it, and `after` undoes what would spoil
  // the next row: Escape is held down throughout its search, and left pressed it would abort the
  // following one too.
  struct Case {
    const char* what;
    std::function<void()> arrange, during, after;
    const char* report;
  } cases[] = {
      {"abort flag", [] {}, [&] { focus->FindEndAbort(); }, [] {}, "aborted by user (reported by FindEndPos ()"},
      {"Escape", [] { platform::InjectKey(WM_KEYDOWN, VK_ESCAPE); }, [] {},
       [] { platform::InjectKey(WM_KEYUP, VK_ESCAPE); }, "aborted by user (reported by FindEndPos ()"},
      {"switch stuck",
       [&] {
         drive().SetPosition(400);
         drive().SetSwitchStuck(true);
       },
       [] {}, [&] { drive().SetSwitchStuck(false); }, "timeout (reported by FindEndPos ()"},
  };
  for (const Case& c : cases) {
    drive().SetPosition(2000);
    c.arrange();
    // Read only after `arrange`, because the stuck switch row starts from 400 and not from 2000.
    const long start = drive().Position();
    errors.Clear();
    ASSERT_TRUE(focus->FindLowerEndStart()) << c.what;
    testing::RunWithClock(*clock, [&] {
      Sleep(100);
      c.during();
      while (focus->JobRunning()) Sleep(10);
      return true;
    });
    c.after();
    EXPECT_TRUE(errors.Contains(c.report)) << c.what;
    auto fired = events.Take();
    ASSERT_FALSE(fired.empty()) << c.what;
    EXPECT_EQ(fired.back().property, 3) << c.what;
    EXPECT_EQ(fired.back().text, "FindEndPos aborted") << c.what;
    EXPECT_TRUE(focus->FindEndReady()) << c.what;
    double known = 0;
    // A failed search leaves no end known, so the next row's start runs a real search and does not
    // just report a position.
    EXPECT_FALSE(focus->FindLowerEndPos(known)) << c.what;
    EXPECT_EQ(drive().Position(), start) << c.what;  // back where it began
    EXPECT_EQ(drive().Speed(), 1) << c.what;
    EXPECT_EQ(drive().Register(5), 1) << c.what;
  }
}

TEST_F(FocusEndTest, ASwitchThatNeverReleasesIsStoppedOnceAndTheFocusSentBack) {
  drive().SetPosition(400);
  drive().SetSwitchStuck(true);
  double end = 0;
  EXPECT_FALSE(testing::RunWithClock(*clock, [&] { return focus->FindLowerEndWait(end); }).first);
  drive().SetSwitchStuck(false);
  EXPECT_TRUE(errors.Contains("timeout (reported by FindEndPos ()"));
  // After the way up: the search's own stop, the stop of the failure, then the move back.
  std::vector<std::string> moves;
  bool up = false;
  for (const std::string& text : TakeSent()) {
    // Collecting starts with the first upward move; whatever the search sends while it prepares
    // the drive is ignored.
    up = up || text == "APZIV1";
    if (up && (text.rfind("APZIV", 0) == 0 || text == "APZS" || text.rfind("APZT", 0) == 0)) moves.push_back(text);
  }
  // The count is exact, so a further stop or a second attempt at the search would fail here.
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[0], "APZIV1");
  EXPECT_EQ(moves[1], "APZS");
  EXPECT_EQ(moves[2], "APZS");
  EXPECT_EQ(moves[3].rfind("APZT", 0), 0u);
  EXPECT_EQ(drive().Position(), 400);
}

TEST_F(FocusEndTest, RefusedRequests) {
  ASSERT_TRUE(focus->FindLowerEndStart());
  // The clock is not driven between these calls, so the first job is still running and both starts
  // are refused, each with its own text.
  EXPECT_FALSE(focus->FindLowerEndStart());
  EXPECT_FALSE(focus->FindUpperEndStart());
  auto fired = events.Take();
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].property, 4);
  EXPECT_EQ(fired[0].text, "thread FindLowerEndPos already runs");
  EXPECT_EQ(fired[1].text, "an other focus thread is running");
  // The first job has to finish and its events have to be taken, or the next start would be
  // refused as well.
  WaitForTheJob();
  events.Take();
  // The stand's focus has no upper end search.
  ASSERT_TRUE(focus->FindUpperEndStart());
  WaitForTheJob();
  // The start itself is accepted; the refusal comes from within the job. Afterwards the search
  // counts as finished, but no upper end is known.
  EXPECT_TRUE(errors.Contains("wrong focus limit chosen for this stand"));
  EXPECT_TRUE(focus->FindEndReady());
  double upper = 0;
  EXPECT_FALSE(focus->FindUpperEndPos(upper));
}

}  // namespace
}  // namespace yrel::hardware
