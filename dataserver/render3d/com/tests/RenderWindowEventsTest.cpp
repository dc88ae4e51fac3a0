// The render window's events at advised sinks: every sink called in advise
// order with the event's id, no named arguments, the caller's positional
// arguments and locale 0x400; failing sinks neither stop the others nor
// fail the event; a sink may leave from inside its event; the frame's own
// events arrive through the point.
#include "dataserver/render3d/com/RenderWindowEvents.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/render3d/testing/RecordingEventSink.h"
#include "interfaces/render3d/RenderWindowEvents.h"
#include "platform/com/Variant.h"

namespace {

using EventSink = yrel::testing::RecordingEventSink;
using Call = EventSink::Call;

// Leaves the point from inside its event.
void LeaveInside(EventSink& sink, IConnectionPoint* point) {
  sink.onEvent = [&sink, point] { point->Unadvise(sink.cookie); };
}

IConnectionPointContainer* NoContainer(void*) { return nullptr; }

class RenderWindowEventsTest : public ::testing::Test {
 protected:
  void Advise(EventSink& sink) { ASSERT_EQ(events.GetPoint()->Advise(&sink, &sink.cookie), S_OK); }
  CRenderWindowEvents events{&NoContainer, nullptr};
};

TEST_F(RenderWindowEventsTest, EverySinkIsCalledInAdviseOrderWithTheEventAsAMethod) {
  EventSink first, failing, last;
  failing.failure = E_FAIL;
  Advise(first);
  Advise(failing);
  Advise(last);
  ASSERT_EQ(events.FireToSinks(kDispidRenderStarted, 0, nullptr), S_OK);
  for (EventSink* sink : {&first, &failing, &last}) {
    ASSERT_EQ(sink->calls.size(), 1u);
    const Call& call = sink->calls[0];
    EXPECT_EQ(call.id, kDispidRenderStarted);
    EXPECT_EQ(call.iid, GUID_NULL);
    EXPECT_EQ(call.locale, 0x400u);
    EXPECT_EQ(call.flags, DISPATCH_METHOD);
    EXPECT_EQ(call.arguments, 0u);
    EXPECT_EQ(call.named, 0u);
    EXPECT_FALSE(call.wantsResult);
  }
  // Positional arguments reach the sink as given.
  VARIANTARG argument;
  VariantInit(&argument);
  argument.vt = VT_I4;
  argument.lVal = 42;
  ASSERT_EQ(events.FireToSinks(kDispidRenderChanged, 1, &argument), S_OK);
  ASSERT_EQ(last.calls.size(), 2u);
  EXPECT_EQ(last.calls[1].id, kDispidRenderChanged);
  EXPECT_EQ(last.calls[1].arguments, 1u);
  EXPECT_EQ(last.calls[1].firstArgument, 42);
  for (EventSink* sink : {&first, &failing, &last}) events.GetPoint()->Unadvise(sink->cookie);
}

TEST_F(RenderWindowEventsTest, UnadvisedSinksAreLetGoAndCalledNoMore) {
  EventSink kept, left;
  Advise(kept);
  Advise(left);
  EXPECT_EQ(left.refs, 2u);
  ASSERT_EQ(events.GetPoint()->Unadvise(left.cookie), S_OK);
  EXPECT_EQ(left.refs, 1u);
  EXPECT_EQ(events.GetPoint()->Unadvise(left.cookie), CONNECT_E_NOCONNECTION);
  events.FireToSinks(kDispidRenderFinished, 0, nullptr);
  EXPECT_TRUE(left.calls.empty());
  ASSERT_EQ(kept.calls.size(), 1u);
  // The event holds each sink for its call only.
  EXPECT_EQ(kept.refs, 2u);
  ASSERT_EQ(events.GetPoint()->Unadvise(kept.cookie), S_OK);
  EXPECT_EQ(kept.refs, 1u);
}

TEST_F(RenderWindowEventsTest, ASinkMayLeaveFromInsideItsEvent) {
  EventSink leaving, after;
  LeaveInside(leaving, events.GetPoint());
  Advise(leaving);
  Advise(after);
  events.FireToSinks(kDispidRenderChanged, 0, nullptr);
  events.FireToSinks(kDispidRenderChanged, 0, nullptr);
  EXPECT_EQ(leaving.calls.size(), 1u);
  EXPECT_EQ(leaving.refs, 1u);
  EXPECT_EQ(after.calls.size(), 2u);
  events.GetPoint()->Unadvise(after.cookie);
}

TEST_F(RenderWindowEventsTest, TheFramesEventsArriveWithTheirCodes) {
  EventSink sink;
  Advise(sink);
  CRenderWindowFrame frame;
  frame.SetEventTarget(&events);
  for (LONG code : {CRenderWindowFrame::kEventChanged, LONG{2}, LONG{3}}) frame.FireEvent(code, 0, 0);
  ASSERT_EQ(sink.calls.size(), 3u);
  EXPECT_EQ(sink.calls[0].id, kDispidRenderChanged);
  EXPECT_EQ(sink.calls[1].id, kDispidRenderStarted);
  EXPECT_EQ(sink.calls[2].id, kDispidRenderFinished);
  events.GetPoint()->Unadvise(sink.cookie);
}

TEST_F(RenderWindowEventsTest, ThePointIsForTheWindowEvents) {
  IID iid{};
  ASSERT_EQ(events.GetPoint()->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, DIID_RenderWindowEvents);
}

}  // namespace
