// The ZM drive's stepped moves on its acknowledged positions, and the
// motion of a quick-started section that waits until shortly before the
// stack start, on the simulated drive in simulated time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "hardware/microscope/FocusZM.h"
#include "hardware/microscope/ObjRevOle.h"
#include "hardware/microscope/ObjectiveOle.h"
#include "hardware/microscope/tests/RevolverDouble.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/FocusDrive.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using testing::RevolverDouble;
using Texts = std::vector<std::string>;
using yrel::instrument::CanFault;

MapRecord Record(const std::string& kind) {
  return MapRecord{{"Kind", kind},          {"ID Available", std::string("Focus")}, {"Status", std::string()},
                   {"Control", std::string("CAN1")}, {"Summary", std::string("stand focus")},
                   {"Step Size", 0.05},     {"Speed", 0.0},     {"Min Speed", 20.0},
                   {"Control Manual", false}, {"Minimal StackStep Size", 0.1}};
}

std::string MoveText(long steps) {
  char text[16];
  std::snprintf(text, sizeof text, "APZD%06lX", steps & 0xFFFFFF);
  return text;
}

class FocusQuickStartTest : public testing::CanBusFixture {
 protected:
  template <class T>
  std::unique_ptr<T> Make(const std::string& kind) {
    auto focus = std::make_unique<T>();
    focus->AttachSystem(false);
    focus->ReadFieldsData(Record(kind));
    EXPECT_TRUE(focus->Init()) << kind;
    TakeSent();
    return focus;
  }
  template <class F>
  auto Run(F call) {
    return testing::RunWithClock(clock, std::move(call), 10);
  }
  long Count(const Texts& sent, const std::string& text) { return long(std::count(sent.begin(), sent.end(), text)); }
  instrument::FocusDrive& drive() { return *gateway().Focus('A'); }
  platform::ManualClock clock;
};

TEST_F(FocusQuickStartTest, ZmStepsInPrecisionModeOnTheAcknowledgedPosition) {
  drive().SetLimits(-100000, 1200);  // 60 um
  drive().SetPosition(0);
  auto focus = Make<CFocusZM>("Focus ZM");
  struct Case {
    const char* name;
    bool corrected;
    double target;
    Texts sent;
    double position, offset;
    const char* exceeded;
  } cases[] = {
      {"step", false, 50.0, {"APZFM2", MoveText(1002)}, 50.1, 0.1, nullptr},
      // The mode is sent once. The start's offset overshoots: a second try,
      // and the offset learns the miss.
      {"overshoot", true, 55.0, {MoveText(1102), MoveText(1102)}, 55.1, 0.0, nullptr},
      {"arrives", true, 57.0, {MoveText(1140)}, 57.0, 0.0, nullptr},
      // Stopped 0.5 um short by the limit.
      {"short", true, 60.5, {MoveText(1210), MoveText(1210)}, 60.0, 0.5, nullptr},
      // Another 1.5 um short: the learned offset passes 1 um and is reset.
      {"exceeded", true, 61.5, {MoveText(1240), MoveText(1240)}, 60.0, 0.0, "PosCorr exceed: 2.00 61.50 60.00"},
  };
  ASSERT_NEAR(focus->SteppingOffset(), 2 * 0.05, 1e-12);  // as a real drive starts
  for (const Case& c : cases) {
    errors.Clear();
    EXPECT_TRUE(c.corrected ? focus->MoveStepCorrected(c.target) : focus->MoveStep(c.target)) << c.name;
    // No wait for the drive and no read of it.
    EXPECT_EQ(TakeSent(), c.sent) << c.name;
    EXPECT_NEAR(focus->Position(), c.position, 1e-9) << c.name;
    EXPECT_EQ(focus->ReadStepPosition(), drive().Position()) << c.name;
    EXPECT_NEAR(focus->SteppingOffset(), c.offset, 1e-9) << c.name;
    EXPECT_EQ(errors.Texts().size(), c.exceeded ? 1u : 0u) << c.name;
    if (c.exceeded) {
      EXPECT_TRUE(errors.Contains(c.exceeded)) << c.name;
    }
    EXPECT_EQ(focus->LastSteppedTarget(), c.target) << c.name;
  }
  EXPECT_EQ(drive().PrecisionMode(), 2);

  // A move the drive does not acknowledge leaves the position to a read.
  gateway().InjectFault('A', CanFault::NoAnswer, 1);
  auto [moved, waited] = Run([&] { return focus->MoveStep(40.0); });
  EXPECT_FALSE(moved);
  const Texts sent = TakeSent();
  EXPECT_EQ(Count(sent, "APZp"), 1);
  EXPECT_NEAR(focus->Position(), drive().Position() * 0.05, 1e-9);
}

class QuickStartMotionTest : public FocusQuickStartTest {
 protected:
  // Quick start 10 um below the focus at 100 um, then the motion at speed.
  struct Motion {
    bool go;
    uint64_t waitedMs;
    double reference, stackStart, position;
  };
  Motion StartAndGo(CFocus& focus, double speed, long driveBeforeGo) {
    drive().SetPosition(long(std::lround(100 / focus.StepSize())));
    EXPECT_GE(Run([&] { return focus.ZSectQuickStartFSWait(10, 1.0, 20, speed, true); }).first, 0);
    if (driveBeforeGo != kStay) drive().SetPosition(driveBeforeGo);
    TakeSent();
    errors.Clear();
    const uint64_t before = clock.Now();
    const bool go = Run([&] { return focus.GoWithSpeed(speed); }).first;
    return {go, clock.Now() - before, focus.ReferencePosition(), focus.StackStart(), focus.Position()};
  }
  static constexpr long kStay = -1;
};

TEST_F(QuickStartMotionTest, TolmarinWaitsUntilTheLeadBeforeTheStackStart) {
  auto focus = Make<CFocus>("Focus Tolmarin");
  const double step = focus->StepSize();
  const double speed = focus->CalcNearestSpeed(2.0);
  const double start = 100 - 10.0;
  struct Case {
    const char* name;
    double before;  // um below the stack start the motion begins; negative: above
    const char* report;
  } cases[] = {
      {"well before", 2.0, nullptr},
      {"inside the lead", speed * 0.03, "Overrun ZSectStart2"},
      {"at the start", 0.0, "Overrun ZSectStart1"},
      {"past the start", -1.0, "Overrun ZSectStart1"},
  };
  for (const Case& c : cases) {
    const Motion m = StartAndGo(*focus, speed, long(std::lround((start - c.before) / step)));
    EXPECT_TRUE(m.go) << c.name;
    EXPECT_NEAR(m.stackStart, start, step) << c.name;
    for (const char* report : {"Overrun ZSectStart1", "Overrun ZSectStart2"})
      EXPECT_EQ(errors.Contains(report), c.report && std::string(c.report) == report) << c.name << report;
    const double untilStart = (m.stackStart - std::round((start - c.before) / step) * step) / speed * 1000;
    if (!c.report) {
      EXPECT_NEAR(double(m.waitedMs), untilStart - 50, 20) << c.name;
    } else {
      EXPECT_LT(m.waitedMs, 20u) << c.name;
    }
    EXPECT_TRUE(Run([&] { return focus->GoWithSpeed(0); }).first) << c.name;
    ASSERT_TRUE(Run([&] { return focus->ZSectFinishWait(); }).first) << c.name;
  }
  // Outside a section the motion just starts.
  errors.Clear();
  drive().SetPosition(0);
  auto [go, waited] = Run([&] { return focus->GoWithSpeed(speed); });
  EXPECT_TRUE(go);
  EXPECT_LT(waited, 20u);
  EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(QuickStartMotionTest, FsTimesFromAPositionThatLeftTheJobTarget) {
  auto focus = Make<CFocus>("Focus FS");
  const double step = focus->StepSize();
  const double speed = focus->CalcNearestSpeed(10.0);
  const double a = focus->CommandObject()->CalcAccelerationDistance(speed);
  ASSERT_GT(a, 0.0);
  auto revolver = std::make_unique<RevolverDouble>();
  RevolverDouble* r = revolver.get();
  CObjRevOle::Devices().Add(std::move(revolver));
  struct Case {
    const char* name;
    double workingDistance;  // mm; negative: no objective
    double away;             // um below the job target the motion begins; negative: stays there
    long reads;
    const char* report;
  } cases[] = {
      // The drive in simulated time does not move between two reads.
      {"stays at the job target", 0.5, -1, 11, nullptr},
      {"already away", 0.5, a / 5, 1, nullptr},
      // No room below the objective: the start is the job target itself.
      {"no objective", -1, -1, 11, "Overrun ZSectStart1"},
      {"too close", a / 2000, -1, 11, "Overrun ZSectStart1"},
  };
  for (const Case& c : cases) {
    r->current.reset();
    if (c.workingDistance >= 0)
      r->current = std::make_unique<CObjectiveOle>(
          MapRecord{{"ID Available", std::string("Plan 20x")}, {"Free Working Distance", c.workingDistance}}, r);
    const double room = c.report ? 0 : a;
    const long from = c.away < 0 ? kStay : long(std::lround((90 - room - c.away) / step));
    const Motion m = StartAndGo(*focus, speed, from);
    EXPECT_TRUE(m.go) << c.name;
    const Texts sent = TakeSent();
    EXPECT_EQ(Count(sent, "APZp"), c.reads) << c.name;
    EXPECT_EQ(errors.Texts().size(), c.report ? 1u : 0u) << c.name;
    if (c.report) {
      EXPECT_TRUE(errors.Contains(c.report)) << c.name;
      EXPECT_LT(m.waitedMs, 20u) << c.name;
    } else {
      EXPECT_NEAR(m.position, 90 - a - std::max(c.away, 0.0), 3 * step) << c.name;  // the approach's last step
      EXPECT_NEAR(double(m.waitedMs), (m.stackStart - m.position) / speed * 1000 - 70, 20) << c.name;
    }
    EXPECT_TRUE(Run([&] { return focus->GoWithSpeed(0); }).first) << c.name;
    ASSERT_TRUE(Run([&] { return focus->ZSectFinishWait(); }).first) << c.name;
  }
  CObjRevOle::Devices().Clear();
}

}  // namespace
}  // namespace yrel::hardware
