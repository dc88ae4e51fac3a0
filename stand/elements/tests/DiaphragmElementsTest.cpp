// The servo-driven diaphragms: field stop (percent of travel), condenser
// aperture and reflected-light aperture (servo units).
#include <functional>

#include "platform/base/ManualClock.h"
#include "stand/elements/CondensorApertureElement.h"
#include "stand/elements/FieldStopElement.h"
#include "stand/elements/ReflectedLightApertureElement.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

// One element under test with what sets it apart, so that the same checks can run over all the
// diaphragms.
struct Diaphragm {
  const char* servo;
  std::function<CServoDiaphragmElement*(CMicroElementSet&)> element;
  MicroElementEvent event;
  double minimum, maximum;  // the element's range on the standard stand
  bool percent;             // values in percent of the servo's travel
};

// The apertures show their servo's travel as the range, while the field stop shows 0 to 100
// whatever its servo's travel is.
const Diaphragm kDiaphragms[] = {
    {"LFB1", [](CMicroElementSet& s) -> CServoDiaphragmElement* { return s.FieldStop(); },
     eMicroEventTransLightFieldStop, 0.0, 100.0, true},
    {"KAB1", [](CMicroElementSet& s) -> CServoDiaphragmElement* { return s.CondensorAperture(); },
     eMicroEventCondensorAperture, 0.0, 200.0, false},
    {"RAB1", [](CMicroElementSet& s) -> CServoDiaphragmElement* { return s.RefLightAperture(); },
     eMicroEventRefLightAperture, 0.0, 100.0, false},
};

class Diaphragms : public ElementTest {
 protected:
  void SetUp() override {
    Stand().AddStandardStand();
    Build();
  }
  // The servo position of an element value.
  double Position(const Diaphragm& d, double value) {
    auto* servo = Stand().FindServo(d.servo);
    // The reverse of the element's percent reading, worked out here independently: on a travel of
    // 10 to 30, 40 % is position 18.
    return d.percent ? servo->minimum + (servo->maximum - servo->minimum) * value / 100.0 : value;
  }
  double Get(CServoDiaphragmElement& element) {
    // A start value that no test expects, so a get that succeeds without writing is noticed.
    double value = -7;
    EXPECT_EQ(element.GetServoValue(&value), S_OK);
    return value;
  }
};

TEST_F(Diaphragms, KindAndRangeComeFromTheServo) {
  for (const Diaphragm& d : kDiaphragms) {
    CServoDiaphragmElement& element = *d.element(set);
    LONG kind = -1;
    double minimum = -1, maximum = -1;
    ASSERT_EQ(element.GetKind(&kind), S_OK);
    ASSERT_EQ(element.GetMinimum(&minimum), S_OK);
    ASSERT_EQ(element.GetMaximum(&maximum), S_OK);
    EXPECT_EQ(kind, eMicroKindControllable) << d.servo;
    EXPECT_EQ(minimum, d.minimum) << d.servo;
    EXPECT_EQ(maximum, d.maximum) << d.servo;
  }
}

TEST_F(Diaphragms, TheTargetIsAnsweredUntilTheServoIsIdleWithinFivePercentOfTheRange) {
  yrel::platform::ManualClock clock;
  // Keeps the servo busy for 100 ms after a put; time passes only through the manual clock, so the
  // busy phase cannot end by chance.
  Stand().busyMs = 100;
  for (const Diaphragm& d : kDiaphragms) {
    CServoDiaphragmElement& element = *d.element(set);
    const double range = d.maximum - d.minimum;
    const double target = d.minimum + 0.4 * range;
    ASSERT_EQ(element.SetServoValue(target), S_OK);
    auto* servo = Stand().FindServo(d.servo);
    EXPECT_DOUBLE_EQ(servo->position, Position(d, target)) << d.servo;
    servo->position = Position(d, target - 0.1 * range);  // busy and short of it
    EXPECT_EQ(Get(element), target) << d.servo;
    clock.Advance(200);
    EXPECT_EQ(Get(element), target) << d.servo;  // idle, but 10 % away
    const double near = target - 0.02 * range;
    servo->position = Position(d, near);
    EXPECT_NEAR(Get(element), near, 1e-9) << d.servo;  // arrived: the target is dropped
    // Back at the minimum, 40 % of the range from the old target. Were that still pending, the get
    // would answer it again.
    servo->position = Position(d, d.minimum);
    EXPECT_NEAR(Get(element), d.minimum, 1e-9) << d.servo;
  }
}

TEST_F(Diaphragms, TheFieldStopWorksInPercentOfTheServosTravel) {
  // "LFB1" runs from 10 to 30.
  ASSERT_EQ(set.FieldStop()->SetServoValue(50.0), S_OK);
  EXPECT_EQ(Stand().FindServo("LFB1")->position, 20.0);
  // The servo is 25 points from the target of 50, so the get below still answers 50.
  Stand().FindServo("LFB1")->position = 25.0;  // 75 %
  EXPECT_EQ(Get(*set.FieldStop()), 50.0);
  Stand().FindServo("LFB1")->position = 20.8;  // 54 %: within 5 points
  EXPECT_NEAR(Get(*set.FieldStop()), 54.0, 1e-9);
}

TEST_F(Diaphragms, PutsBeyondTheRangeArePassedOnUnlimited) {
  yrel::platform::ManualClock clock;
  Stand().busyMs = 100;
  for (const Diaphragm& d : kDiaphragms) {
    CServoDiaphragmElement& element = *d.element(set);
    // For the field stop these are 130 % and -50 %, which on its travel of 10 to 30 are the
    // positions 36 and 0.
    for (const double value : {d.maximum * 1.2 + 10, d.minimum - 50}) {
      ASSERT_EQ(element.SetServoValue(value), S_OK);
      EXPECT_DOUBLE_EQ(Stand().FindServo(d.servo)->position, Position(d, value)) << d.servo << " " << value;
      EXPECT_EQ(Get(element), value) << d.servo;  // busy: the target as given
    }
  }
}

// No kind or range is asked for beforehand. If the put and get did not initialise, the range would
// be 0, no distance would be within tolerance, and the get would answer the target of 50 % instead
// of the 52 % reached.
TEST_F(Diaphragms, AGetAfterAPutUsesTheRealRangeWithoutAnInformationRequest) {
  for (const Diaphragm& d : kDiaphragms) {
    CServoDiaphragmElement& element = *d.element(set);
    ASSERT_EQ(element.SetServoValue(d.minimum + 0.5 * (d.maximum - d.minimum)), S_OK);
    const double near = d.minimum + 0.52 * (d.maximum - d.minimum);
    Stand().FindServo(d.servo)->position = Position(d, near);
    EXPECT_NEAR(Get(element), near, 1e-9) << d.servo;
  }
}

TEST_F(Diaphragms, AFieldStopWithoutTravelAnswersZero) {
  yrel::hardware::testing::FakeHardwareServer stand{yrel::hardware::testing::FakeHardwareServer::Role::kStand};
  // Both ends of the travel are 12, so the percent formula would divide by zero. No put is made,
  // so the answer comes from the reading and not from a target.
  auto& servo = stand.Stand().AddServo("LFB1", 12.0, 12.0);
  servo.position = 12.0;
  CMicroElementSet elements;
  ASSERT_EQ(elements.Create(stand.Document(), nullptr, nullptr), S_OK);
  double value = -1;
  ASSERT_EQ(elements.FieldStop()->GetServoValue(&value), S_OK);
  EXPECT_EQ(value, 0.0);
}

TEST_F(Diaphragms, ServoEventsRaiseThePresentValue) {
  for (const Diaphragm& d : kDiaphragms) {
    recorder.events.clear();
    auto* servo = Stand().FindServo(d.servo);
    servo->position = Position(d, d.minimum + 0.3 * (d.maximum - d.minimum));
    std::string name = d.servo;
    // The event carries the name with a small first letter, so the element must match device names
    // without regard to case here.
    name[0] = static_cast<char>(name[0] - 'A' + 'a');
    // The position goes along as the event's value, but the element reads the servo itself: for
    // the field stop, position 16 must be raised as 30 %.
    HardwareEvent(eEventServo, name.c_str(), 2, CComVariant(servo->position));
    ASSERT_EQ(recorder.events.size(), 1u) << d.servo;
    EXPECT_EQ(recorder.events[0].code, d.event);
    EXPECT_NEAR(recorder.events[0].value.dblVal, d.minimum + 0.3 * (d.maximum - d.minimum), 1e-9);
    // Unreadable: a value that tells it was not read.
    server.failing = {std::string(d.servo) + ".get_dPosition"};
    // The event brings a valid 0.0, yet -1.0 must be raised, since only the failed read counts.
    HardwareEvent(eEventServo, d.servo, 2, CComVariant(0.0));
    server.failing.clear();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[1].value.dblVal, CServoDiaphragmElement::kNotRead);
  }
}

// Follows one target through its whole life by way of the aperture's own calls. The tolerance is 5
// units here, so 30 is too far from 40 and 38 is near enough.
TEST_F(Diaphragms, TheReflectedLightApertureCommandedToFortyOnARangeOfHundred) {
  yrel::platform::ManualClock clock;
  Stand().busyMs = 100;
  CReflectedLightApertureElement& aperture = *set.RefLightAperture();
  double value = 0;
  ASSERT_EQ(aperture.SetAperture(40.0), S_OK);
  Stand().FindServo("RAB1")->position = 30.0;
  ASSERT_EQ(aperture.GetAperture(&value), S_OK);
  EXPECT_EQ(value, 40.0);  // busy
  clock.Advance(100);
  ASSERT_EQ(aperture.GetAperture(&value), S_OK);
  EXPECT_EQ(value, 40.0);  // idle at 30: stopped short
  Stand().FindServo("RAB1")->position = 38.0;
  ASSERT_EQ(aperture.GetAperture(&value), S_OK);
  EXPECT_EQ(value, 38.0);
  // The same position that answered 40 before; with the target gone it is reported as it is.
  Stand().FindServo("RAB1")->position = 30.0;
  ASSERT_EQ(aperture.GetAperture(&value), S_OK);
  EXPECT_EQ(value, 30.0);  // the target was forgotten
}

}  // namespace
}  // namespace stativo::testing
