// The reflected-light shutter and the transmission mirror: two-position
// shutters with a state cache that follows puts and announcements.
#include "platform/base/DebugOutput.h"
#include "stand/elements/ReflectedLightShutterElement.h"
#include "stand/elements/TransmissionMirrorElement.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

// Adds the standard stand before Build, so both shutters exist when the elements are created.
// Value gives direct access to a shutter's device value, which lets a test change the device
// without an announcement and so tell a cached answer from a fresh read.
class Shutters : public ElementTest {
 protected:
  void SetUp() override {
    Stand().AddStandardStand();
    Build();
  }
  // The result of FindShutter is used unchecked, so the name has to be that of a shutter on the
  // stand.
  LONG& Value(const char* name) { return Stand().FindShutter(name)->value; }
};

TEST_F(Shutters, TheReflectedLightShutterKindTellsItsMotor) {
  // The shutter has to be in place before Create, so each row has its own server. In the last row
  // it is absent and the motor flag plays no part.
  for (auto [present, motorized, kind] : {std::tuple{true, true, eMicroKindControllable},
                                          {true, false, eMicroKindCoded}, {false, false, eMicroKindNotAvailable}}) {
    yrel::hardware::testing::FakeHardwareServer stand{yrel::hardware::testing::FakeHardwareServer::Role::kStand};
    if (present) stand.Stand().AddShutter("Shutter Auflicht").motorized = motorized;
    CMicroElementSet elements;
    ASSERT_EQ(elements.Create(stand.Document(), nullptr, nullptr), S_OK);
    LONG answer = -1;
    ASSERT_EQ(elements.RefLightShutter()->GetKind(&answer), S_OK);
    EXPECT_EQ(answer, kind);
  }
}

TEST_F(Shutters, TheReflectedLightShutterOpensWithOneAndClosesWithTwo) {
  CReflectedLightShutterElement& shutter = *set.RefLightShutter();
  ASSERT_EQ(shutter.SetOpen(1), S_OK);
  EXPECT_EQ(Value("Shutter Auflicht"), 1);
  LONG open = -1;
  ASSERT_EQ(shutter.GetOpen(&open), S_OK);
  EXPECT_EQ(open, 1);
  ASSERT_EQ(shutter.SetOpen(0), S_OK);
  EXPECT_EQ(Value("Shutter Auflicht"), 2);
  ASSERT_EQ(shutter.GetOpen(&open), S_OK);
  EXPECT_EQ(open, 0);
  // Changed on the device alone and noticed at once, so GetOpen asks the device rather than a
  // cached state. 3 is neither open nor closed: the call fails and leaves the output at -1.
  Value("Shutter Auflicht") = 3;  // moving
  open = -1;
  EXPECT_EQ(shutter.GetOpen(&open), E_UNEXPECTED);
  EXPECT_EQ(open, -1);
}

TEST_F(Shutters, AnnouncementsSetTheStateAndAreWrittenToTheDebugOutput) {
  // The log is reached through free functions and not through the fixture. It is emptied first so
  // that earlier output can't enter the comparison, and again at the end.
  yrel::platform::ClearDebugOutputLog();
  struct Case {
    LONG announced, raised;
  };
  // The state starts unknown and is raised as -1 until an announcement sets it.
  const Case cases[] = {{7, -1}, {2, 0}, {1, 1}, {5, 1}, {2, 0}};
  for (const Case& c : cases) HardwareEvent(eEventShutter, "shutter auflicht", 1, I4(c.announced));
  ASSERT_EQ(recorder.events.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(recorder.events[i].code, eMicroEventRefLightShutter);
    EXPECT_TRUE(recorder.events[i].value == I4(cases[i].raised)) << i;
  }
  // The output carries the announced number, not the raised one, and the unmapped 7 and 5 are
  // written as well.
  EXPECT_EQ(yrel::platform::DebugOutputLog(), "event 7\nevent 2\nevent 1\nevent 5\nevent 2\n");
  yrel::platform::ClearDebugOutputLog();
}

TEST_F(Shutters, TheMirrorStateIsCachedAsWritten) {
  CTransmissionMirrorElement& mirror = *set.TransmissionMirror();
  LONG state = -1;
  ASSERT_EQ(mirror.GetMirrorState(&state), S_OK);  // read, not cached
  EXPECT_EQ(state, 0);
  ASSERT_EQ(mirror.GetMirrorState(&state), S_OK);
  EXPECT_EQ(server.CountCalls("Transmission Mirror.get_lValue"), 2);
  struct Case {
    LONG put, written, cached;
  };
  // Anything but 1 writes 2 and is cached as 0, so the cache holds the normalised state and not
  // the number put: 7 and -1 both read back as 0.
  for (const Case& c : {Case{1, 1, 1}, Case{0, 2, 0}, Case{7, 2, 0}, Case{-1, 2, 0}, Case{1, 1, 1}}) {
    ASSERT_EQ(mirror.SetMirrorState(c.put), S_OK);
    EXPECT_EQ(Value("Transmission Mirror"), c.written) << c.put;
    Value("Transmission Mirror") = 9;  // the cache answers, not the device
    ASSERT_EQ(mirror.GetMirrorState(&state), S_OK) << c.put;
    EXPECT_EQ(state, c.cached) << c.put;
  }
}

TEST_F(Shutters, MirrorAnnouncementsUpdateTheCacheAndRaiseIt) {
  const LONG announced[] = {5, 1, 2, 5};
  // The first 5 finds no known state and raises -1; the last one repeats the 0 set by the 2 before
  // it.
  const LONG raised[] = {-1, 1, 0, 0};
  for (LONG value : announced) HardwareEvent(eEventShutter, "TRANSMISSION MIRROR", 1, I4(value));
  ASSERT_EQ(recorder.events.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(recorder.events[i].code, eMicroEventTPmtShutter);
    EXPECT_TRUE(recorder.events[i].value == I4(raised[i])) << i;
  }
  LONG state = -1;
  // Emptied after the events, so that an empty list below proves the get made no server call. A
  // plain read does not fill the cache, but an announcement does.
  server.ClearCalls();
  ASSERT_EQ(set.TransmissionMirror()->GetMirrorState(&state), S_OK);
  EXPECT_EQ(state, 0);
  EXPECT_TRUE(server.CallsNow().empty());
}

}  // namespace
}  // namespace stativo::testing
