// Z-sections of a focus on the simulated drive, in simulated time: the
// approach of the start, the z-step modes, the return at the finish, the
// reference of a series, the thread start and the quick starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hardware/microscope/Focus.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/com/DispatchCall.h"
#include "platform/atl/CComVariant.h"
#include "platform/instrument/FocusDrive.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using Texts = std::vector<std::string>;

MapRecord Record(const std::string& kind = "Focus") {
  return MapRecord{{"Kind", kind},          {"ID Available", std::string("Focus")}, {"Status", std::string()},
                   {"Control", std::string("CAN1")}, {"Summary", std::string("stand focus")},
                   {"Step Size", 0.05},     {"Speed", 100.0},   {"Min Speed", 20.0},
                   {"Control Manual", false}, {"Minimal StackStep Size", 0.1}};
}

class FocusSectionTest : public testing::CanBusFixture {
 protected:
  FocusSectionTest() {
    drive().SetLimits(-1000000, 1000000);
    drive().SetPosition(2000);  // 100 um
    focus = std::make_unique<CFocus>();
    focus->AttachSystem(false);
    focus->ReadFieldsData(Record());
    EXPECT_TRUE(focus->Init());
    focus->CommandObject()->SetFocSpeed(100);  // quick moves
    TakeSent();
  }
  template <class F>
  auto Run(F call) {
    return testing::RunWithClock(clock, std::move(call), 10).first;
  }
  // The step targets sent since the last call.
  std::vector<long> Targets() {
    std::vector<long> targets;
    for (const std::string& text : TakeSent())
      if (text.rfind("APZT", 0) == 0) {
        long value = std::strtol(text.c_str() + 4, nullptr, 16);
        targets.push_back(value & 0x800000 ? value - 0x1000000 : value);
      }
    return targets;
  }
  bool Sent(const std::string& text) {
    const Texts sent = gateway().SentTexts();
    return std::find(sent.begin(), sent.end(), text) != sent.end();
  }
  instrument::FocusDrive& drive() { return *gateway().Focus('A'); }
  platform::ManualClock clock;
  std::unique_ptr<CFocus> focus;
};

TEST_F(FocusSectionTest, TheStartClimbsToTheFirstSection) {
  struct Case {
    double step;
    size_t approach;
    long first;  // steps of the first move
  } cases[] = {
      {0.4, 14, long(std::lround((90 - 14 * 0.4) / 0.05))},
      {0.5, 3, long(std::lround((90 - 3 * 0.5) / 0.05))},
  };
  for (const Case& c : cases) {
    drive().SetPosition(2000);
    gateway().ClearLog();
    ASSERT_TRUE(Run([&] { return focus->ZSectStartWait(10, c.step, 20, true); })) << c.step;
    EXPECT_TRUE(Sent("APZM4,0")) << c.step;  // manual switch off while sectioning
    const std::vector<long> targets = Targets();
    ASSERT_GE(targets.size(), c.approach + 1) << c.step;
    EXPECT_EQ(targets.front(), c.first) << c.step;
    EXPECT_TRUE(focus->IsSectioning());
    EXPECT_EQ(focus->ReferencePosition(), 100.0);
    EXPECT_EQ(focus->StackStart(), 90.0);
    EXPECT_EQ(focus->LastSteppedTarget(), 90.0);
    EXPECT_NEAR(drive().Position() * 0.05, 90.0, 0.11) << c.step;
    EXPECT_FALSE(Run([&] { return focus->ZSectStartWait(10, c.step, 20, true); }));  // already sectioning
    ASSERT_TRUE(Run([&] { return focus->ZSectFinishWait(); }));
    EXPECT_FALSE(focus->IsSectioning());
    EXPECT_TRUE(Sent("APZM4,1"));
    EXPECT_NEAR(drive().Position() * 0.05, 100.0, 0.11);  // back where the series began
  }
}

TEST_F(FocusSectionTest, ZStepModes) {
  ASSERT_TRUE(Run([&] { return focus->ZSectStartWait(10, 0.25, 20, true); }));
  TakeSent();
  const long base = std::lround(focus->LastSteppedTarget() / 0.05);  // 1800
  focus->SetZStepMode(2);  // plain
  ASSERT_TRUE(Run([&] { return focus->ZSectStepWait(); }));
  EXPECT_EQ(Targets(), (std::vector<long>{base + 5}));
  focus->SetZStepMode(1);  // split: 5 steps as 3 and 2
  ASSERT_TRUE(Run([&] { return focus->ZSectStepWait(); }));
  EXPECT_EQ(Targets(), (std::vector<long>{base + 8, base + 10}));
  focus->SetZStepMode(3);  // plain with the stepping offset
  const long offset = std::lround(focus->SteppingOffset() / 0.05);
  ASSERT_TRUE(Run([&] { return focus->ZSectStepWait(); }));
  EXPECT_EQ(Targets(), (std::vector<long>{base + 15 + offset}));
  focus->SetZStepMode(5);
  EXPECT_FALSE(Run([&] { return focus->ZSectStepWait(); }));
  EXPECT_TRUE(Targets().empty());
  ASSERT_TRUE(Run([&] { return focus->ZSectFinishWait(); }));
  EXPECT_FALSE(Run([&] { return focus->ZSectStepWait(); }));  // no stack in progress
  EXPECT_FALSE(Run([&] { return focus->ZSectFinishWait(); }));
}

TEST_F(FocusSectionTest, TheCorrectedStepLearnsTheResidual) {
  ASSERT_TRUE(Run([&] { return focus->ZSectStartWait(0, 1.0, 20, true); }));
  focus->SetZStepMode(0);
  // The drive stops 1.5 um short of the next section: the residual is
  // learned, exceeds 1 um, is reported and forgotten.
  drive().SetLimits(-1000000, std::lround((focus->LastSteppedTarget() + 1.0 - 1.5) / 0.05));
  ASSERT_FALSE(focus->SteppingOffset() >= 1.0);
  Run([&] { return focus->ZSectStepWait(); });
  bool reported = false;
  for (const std::string& text : errors.Texts()) reported |= text.rfind("PosCorr exceed: ", 0) == 0;
  EXPECT_TRUE(reported);
  EXPECT_EQ(focus->SteppingOffset(), 0.0);
}

TEST_F(FocusSectionTest, ALaterStartOfASeriesReusesTheFirstReference) {
  // Without a first start there is no reference: refused, nothing moves.
  EXPECT_FALSE(Run([&] { return focus->ZSectStartWait(10, 1.0, 20, false); }));
  EXPECT_TRUE(errors.Contains("No reference position for a later start of the series"));
  EXPECT_TRUE(Targets().empty());
  EXPECT_FALSE(focus->IsSectioning());

  ASSERT_TRUE(Run([&] { return focus->ZSectStartWait(10, 1.0, 20, true); }));
  ASSERT_TRUE(Run([&] { return focus->ZSectFinishWait(); }));
  drive().SetPosition(3000);  // moved meanwhile
  ASSERT_TRUE(Run([&] { return focus->ZSectStartWait(10, 1.0, 20, false); }));
  EXPECT_EQ(focus->StackStart(), 90.0);
  EXPECT_EQ(focus->ReferencePosition(), 100.0);
  EXPECT_NEAR(drive().Position() * 0.05, 90.0, 0.11);
}

TEST_F(FocusSectionTest, TheThreadStartTakesTheReferenceWhereTheFocusStands) {
  drive().SetPosition(2400);  // 120 um
  ASSERT_TRUE(focus->ZSectStartThread(110, 1.0, 20));
  EXPECT_FALSE(focus->ZSectStartThread(110, 1.0, 20));  // a job runs
  Run([&] {
    while (focus->JobRunning()) Sleep(10);
    return true;
  });
  EXPECT_TRUE(focus->IsSectioning());
  EXPECT_EQ(focus->ReferencePosition(), 120.0);
  EXPECT_EQ(focus->StackStart(), 110.0);
  EXPECT_EQ(focus->LastSteppedTarget(), 110.0);
  EXPECT_NEAR(drive().Position() * 0.05, 110.0, 0.11);
  ASSERT_TRUE(focus->ZSectStepThread());
  Run([&] {
    while (focus->JobRunning()) Sleep(10);
    return true;
  });
  EXPECT_EQ(focus->LastSteppedTarget(), 111.0);
  ASSERT_TRUE(focus->ZSectFinishThread());
  Run([&] {
    while (focus->JobRunning()) Sleep(10);
    return true;
  });
  EXPECT_FALSE(focus->IsSectioning());
  EXPECT_NEAR(drive().Position() * 0.05, 120.0, 0.11);
}

TEST_F(FocusSectionTest, QuickStarts) {
  ASSERT_TRUE(Run([&] { return focus->ZSectQuickStartWait(10, 1.0, 20, true); }));
  EXPECT_TRUE(focus->IsSectioning());
  EXPECT_NEAR(drive().Position() * 0.05, 90.0, 0.11);
  ASSERT_TRUE(Run([&] { return focus->ZSectFinishWait(); }));

  // The FS drive: its speed table's acceleration time (0), and with no
  // objective to give a free working distance the approach room is refused.
  MapRecord fs = Record("Focus FS");
  fs.Set("Speed", 0.0);
  CFocus fsFocus;
  fsFocus.AttachSystem(false);
  fsFocus.ReadFieldsData(fs);
  ASSERT_TRUE(fsFocus.Init());
  const long wait = Run([&] { return fsFocus.ZSectQuickStartFSWait(10, 1.0, 20, 50.0, true); });
  EXPECT_EQ(wait, 0);
  EXPECT_TRUE(errors.Contains("FreeWorkingDistance too small"));
  EXPECT_TRUE(fsFocus.IsSectioning());
  // A drive that is not there: -1.
  CFocus lost;
  EXPECT_EQ(lost.ZSectQuickStartFSWait(10, 1.0, 20, 50.0, true), -1);
}

TEST_F(FocusSectionTest, TheAutomationGatesWhileSectioning) {
  IDispatch* automation = focus->GetDispatch();
  ASSERT_TRUE(automation);
  auto call = [&](DISPID id, std::vector<CComVariant> args) {
    std::vector<VARIANT> values(args.begin(), args.end());
    CComVariant result;
    EXPECT_EQ(com::DispatchInvoke(automation, id, DISPATCH_METHOD, values.data(), UINT(values.size()), &result), S_OK);
    return result;
  };
  // bFirstStart -1 is a later start: without a first one it is refused.
  EXPECT_EQ(Run([&] { return call(42, {CComVariant(10.0), CComVariant(1.0), CComVariant(20.0), CComVariant(SHORT(-1))}); }).iVal, 0);
  EXPECT_EQ(call(23, {}).iVal, 0);  // bZSectFinish: no section runs
  EXPECT_EQ(call(29, {}).iVal, 0);  // bZSectStep
  EXPECT_EQ(Run([&] { return call(42, {CComVariant(10.0), CComVariant(1.0), CComVariant(20.0), CComVariant(SHORT(1))}); }).iVal, 1);
  TakeSent();
  // MoveToPositionCorr answers yes without moving; bZSectStart answers no.
  EXPECT_EQ(call(20, {CComVariant(50.0), CComVariant(SHORT(1))}).iVal, 1);
  EXPECT_EQ(call(22, {CComVariant(50.0), CComVariant(1.0), CComVariant(20.0)}).iVal, 0);
  EXPECT_TRUE(Targets().empty());
  EXPECT_FALSE(focus->JobRunning());
  EXPECT_EQ(Run([&] { return call(43, {}); }).iVal, 1);  // bZSectStepWait
  EXPECT_EQ(focus->LastSteppedTarget(), 91.0);
  // lZSectQuickStartWait on a stand drive answers 0 for a start that worked.
  EXPECT_EQ(Run([&] { return call(44, {}); }).iVal, 1);
  EXPECT_EQ(Run([&] {
              return call(45, {CComVariant(5.0), CComVariant(1.0), CComVariant(20.0), CComVariant(10.0), CComVariant(SHORT(1))});
            }).lVal,
            0);
}

}  // namespace
}  // namespace yrel::hardware
