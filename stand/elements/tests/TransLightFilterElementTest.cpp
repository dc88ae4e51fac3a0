// The transmitted-light filter element: its table from two wheels or the
// virtual wheel, the put's direction rule and the pending target.
#include "platform/base/ManualClock.h"
#include "stand/elements/TransLightFilterElement.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

using Filter = yrel::hardware::testing::FakeStandDevices::Filter;

class TransLightFilter : public ElementTest {
 protected:
  // "FW4" and "FW3" of one kind, each with 1.0 at position 1 and 0.5 at position 2.
  void TwoWheels() {
    const std::vector<Filter> neutral = {{"100%", 1.0}, {"50%", 0.5}};
    Stand().AddFilterSet("FW4", 2, neutral);
    Stand().AddFilterSet("FW3", 2, neutral);
    Build();
  }
  CTransLightFilterElement& Element() { return *set.TransLightFilter(); }
  std::vector<double> Table() {
    std::vector<double> table;
    LONG count = 0;
    EXPECT_EQ(Element().GetCount(&count), S_OK);
    for (LONG i = 0; i < count; ++i) {
      double t = 0;
      EXPECT_EQ(Element().GetTransmission(i, &t), S_OK);
      table.push_back(t);
    }
    return table;
  }
  double Percent() {
    double percent = -7;
    EXPECT_EQ(Element().GetFilterPercent(&percent), S_OK);
    return percent;
  }
};

TEST_F(TransLightFilter, TwoWheelsOfOneKindMultiplyAndTheFirstCombinationStays) {
  TwoWheels();
  EXPECT_EQ(Table(), (std::vector<double>{0.25, 0.5, 1.0}));
  double minimum = 0, maximum = 0, fraction = 0;
  ASSERT_EQ(Element().GetMinimum(&minimum), S_OK);
  ASSERT_EQ(Element().GetMaximum(&maximum), S_OK);
  EXPECT_EQ(minimum, 25.0);
  EXPECT_EQ(maximum, 100.0);
  EXPECT_EQ(Element().GetTransmission(3, &fraction), E_INVALIDARG);
  EXPECT_EQ(Element().GetTransmission(-1, &fraction), E_INVALIDARG);
  // Choosing 0.5 moves "FW4" to 1.0 and "FW3" to 0.5 (1.0 x 0.5 was found before 0.5 x 1.0).
  ASSERT_EQ(Element().SetFilterPercent(50.0), S_OK);
  EXPECT_EQ(Stand().FindFilterSet("FW4")->position, 1);
  EXPECT_EQ(Stand().FindFilterSet("FW3")->position, 2);
  EXPECT_EQ(Percent(), 50.0);
}

TEST_F(TransLightFilter, TheKindAndTableFollowTheWheelsPresent) {
  struct Case {
    LONG k4, k3;  // 4: the wheel is left out
    LONG kind;
    std::vector<double> table;
  };
  const Case cases[] = {
      {4, 4, eMicroKindNotAvailable, {}},
      {1, 1, eMicroKindCoded, {0.04, 0.1, 0.2, 0.5, 1.0}},
      {4, 2, eMicroKindControllable, {0.2, 0.5, 1.0}},
      {2, 4, eMicroKindControllable, {0.2, 1.0}},
      {2, 1, eMicroKindNotAvailable, {}},
  };
  for (const Case& c : cases) {
    yrel::hardware::testing::FakeHardwareServer stand{yrel::hardware::testing::FakeHardwareServer::Role::kStand};
    if (c.k4 != 4) stand.Stand().AddFilterSet("FW4", c.k4, {{"a", 1.0}, {"b", 0.2}});
    if (c.k3 != 4) stand.Stand().AddFilterSet("FW3", c.k3, {{"c", 1.0}, {"d", 0.5}, {"e", 0.2}});
    CMicroElementSet elements;
    ASSERT_EQ(elements.Create(stand.Document(), nullptr, nullptr), S_OK);
    CTransLightFilterElement& element = *elements.TransLightFilter();
    LONG kind = -1, count = -1;
    ASSERT_EQ(element.GetKind(&kind), S_OK);
    EXPECT_EQ(kind, c.kind) << c.k4 << "/" << c.k3;
    ASSERT_EQ(element.GetCount(&count), S_OK);
    std::vector<double> table;
    for (LONG i = 0; i < count; ++i) {
      double t = 0;
      ASSERT_EQ(element.GetTransmission(i, &t), S_OK);
      table.push_back(t);
    }
    ASSERT_EQ(table.size(), c.table.size()) << c.k4 << "/" << c.k3;
    for (size_t i = 0; i < table.size(); ++i) EXPECT_NEAR(table[i], c.table[i], 1e-12);
    double minimum = -1;
    ASSERT_EQ(element.GetMinimum(&minimum), S_OK);
    EXPECT_NEAR(minimum, c.table.empty() ? 0.0 : c.table.front() * 100, 1e-9);
  }
}

TEST_F(TransLightFilter, TheVirtualWheelsFiltersAreTheTable) {
  Stand().AddFilterSet("FWVirtual", 1, {{"x", 1.0}, {"y", 0.1}, {"z", 0.5}, {"again", 0.1}});
  Stand().AddFilterSet("FW4", 2, {{"ignored", 0.3}});
  Build();
  LONG kind = -1;
  ASSERT_EQ(Element().GetKind(&kind), S_OK);
  EXPECT_EQ(kind, eMicroKindCoded);
  EXPECT_EQ(Table(), (std::vector<double>{0.1, 0.5, 1.0}));
  EXPECT_EQ(Percent(), 100.0);
  ASSERT_EQ(Element().SetFilterPercent(20.0), S_OK);
  EXPECT_EQ(Stand().FindFilterSet("FWVirtual")->position, 3);  // 50 %: the smallest at least 20 below 100
  EXPECT_EQ(Stand().FindFilterSet("FW4")->position, 1);
  EXPECT_EQ(server.CountCalls("FW4.bSetByTransmission"), 0);
}

TEST_F(TransLightFilter, APutNeverMovesPastTheRequest) {
  TwoWheels();
  struct Case {
    LONG fw4, fw3;  // positions before the put
    double request, chosen;
  };
  const Case cases[] = {
      {1, 1, 30.0, 50.0},   // down from 100: the smallest entry of at least 30
      {2, 2, 60.0, 50.0},   // up from 25: the largest entry of at most 60
      {2, 2, 100.0, 100.0},
      {1, 1, 10.0, 25.0},
  };
  for (const Case& c : cases) {
    Stand().FindFilterSet("FW4")->position = c.fw4;
    Stand().FindFilterSet("FW3")->position = c.fw3;
    ASSERT_EQ(Element().SetFilterPercent(c.request), S_OK) << c.request;
    EXPECT_EQ(Percent(), c.chosen) << c.request;
  }
  // A request equal to the present value moves nothing; one with no entry that way neither.
  server.ClearCalls();
  ASSERT_EQ(Element().SetFilterPercent(25.0), S_OK);
  ASSERT_EQ(Element().SetFilterPercent(24.0), S_OK);
  EXPECT_EQ(Calls("FW4.bSetByTransmission") + Calls("FW3.bSetByTransmission"), 0);
}

TEST_F(TransLightFilter, WhileTheWheelsMoveTheTargetIsAnswered) {
  yrel::platform::ManualClock clock;
  Stand().busyMs = 500;
  TwoWheels();
  ASSERT_EQ(Element().SetFilterPercent(50.0), S_OK);
  Stand().FindFilterSet("FW3")->position = 1;  // still on its way
  EXPECT_EQ(Percent(), 50.0);
  clock.Advance(600);
  EXPECT_EQ(Percent(), 50.0);  // stopped short: the target stays
  Stand().FindFilterSet("FW3")->position = 2;
  EXPECT_EQ(Percent(), 50.0);  // arrived: the target is dropped
  Stand().FindFilterSet("FW3")->position = 1;
  EXPECT_EQ(Percent(), 100.0);
}

TEST_F(TransLightFilter, APutTheWheelRefusesOrCannotDeliverFailsAndDropsTheTarget) {
  TwoWheels();
  Stand().FindFilterSet("FW3")->movesAnswerTrue = false;
  EXPECT_EQ(Element().SetFilterPercent(50.0), E_FAIL);
  EXPECT_EQ(Percent(), 100.0);  // the measured value, not a target
  Stand().FindFilterSet("FW3")->movesAnswerTrue = true;
  server.failing = {"FW3.bSetByTransmission"};
  EXPECT_EQ(Element().SetFilterPercent(50.0), E_FAIL);
  server.failing.clear();
  EXPECT_EQ(Percent(), 100.0);
  // A wheel that is listed but not delivered already fails the reading before the put.
  Stand().FindFilterSet("FW3")->delivered = false;
  EXPECT_EQ(Element().SetFilterPercent(50.0), E_UNEXPECTED);
}

TEST_F(TransLightFilter, AWheelEventRaisesThePresentTransmission) {
  TwoWheels();
  Stand().FindFilterSet("FW3")->position = 2;
  HardwareEvent(eEventFilterwheel, "fw3", 1, I4(2));
  HardwareEvent(eEventFilterwheel, "FW9", 1, I4(2));
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0].code, eMicroEventTransLightFilter);
  EXPECT_TRUE(recorder.events[0].value == CComVariant(50.0));
  // Unreadable, the last value answered is raised.
  server.failing = {"pFilterSets"};
  HardwareEvent(eEventFilterwheel, "FW4", 1, I4(1));
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_TRUE(recorder.events[1].value == CComVariant(50.0));
}

}  // namespace
}  // namespace stativo::testing
