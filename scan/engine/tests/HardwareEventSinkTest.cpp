/*
 * Events fired by a fake hardware server travel through a connected sink to its owner, and these
 * tests check that path, its end on disconnect and its refusals. The fixture creates a sink for
 * each test and demands at teardown that its own reference is the last one. The final test puts a
 * real scan engine in the owner's place and watches which events make it call the server.
 */
#include "scan/engine/HardwareEventSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/engine/ScanEngine.h"
#include "dataserver/foundation/RegistryPath.h"

namespace {

class Owner : public IHardwareEventOwner {
 public:
  // Each call becomes one line of text, so a test can compare order and arguments together. A
  // value that is not VT_I4 shows as -1.
  void OnHardwarePropertyEvent(LONG event, BSTR name, LONG property, const VARIANT& value) override {
    seen.push_back("property " + std::to_string(event) + " " + yrel::com::BstrToUtf8(name) + " " +
                   std::to_string(property) + " " + std::to_string(value.vt == VT_I4 ? value.lVal : -1));
  }
  void OnHardwareEvent(LONG event, const VARIANT&) override { seen.push_back("event " + std::to_string(event)); }
  std::vector<std::string> seen;
};

VARIANT Long(LONG v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_I4;
  x.lVal = v;
  return x;
}

class HardwareEventSinkTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CHardwareEventSink::Create(&sink_), S_OK); }
  // A server that still held the sink would keep a reference, so the disconnect comes first and
  // Release must then reach zero. A test that leaves its connection open is covered too.
  void TearDown() override {
    sink_->Disconnect();
    EXPECT_EQ(sink_->Release(), 0u);
  }
  yrel::hardware::testing::FakeHardwareServer server_;
  CHardwareEventSink* sink_ = nullptr;
  Owner owner_;
};

TEST_F(HardwareEventSinkTest, EventsOfTheHardwareObjectsReachTheOwner) {
  ASSERT_EQ(sink_->Connect(server_.Document(), &owner_), S_OK);
  EXPECT_TRUE(sink_->IsConnected());
  EXPECT_EQ(server_.AdvisedSinks(), 1u);
  ASSERT_EQ(server_.FirePropertyEvent(27, "FilterWheel1", 3, Long(5)), S_OK);
  ASSERT_EQ(server_.FireEvent(8, Long(0)), S_OK);
  EXPECT_EQ(owner_.seen, (std::vector<std::string>{"property 27 FilterWheel1 3 5", "event 8"}));
  // Connecting again ends the earlier connection first, so with no new document the sink is left
  // unadvised.
  ASSERT_EQ(sink_->Connect(nullptr, nullptr), S_OK);
  EXPECT_EQ(server_.AdvisedSinks(), 0u) << "a null document only cancels";
  ASSERT_EQ(server_.FireEvent(8, Long(0)), S_OK);
  EXPECT_EQ(owner_.seen.size(), 2u);
}

TEST_F(HardwareEventSinkTest, AFailedUnadviseStillCutsTheOwnerOff) {
  ASSERT_EQ(sink_->Connect(server_.Document(), &owner_), S_OK);
  // The failure is injected after a good connect, so it hits the unadvise. Two things must then
  // differ: the connection stays, but the owner is already let go.
  server_.failing.insert("FindConnectionPoint");
  EXPECT_TRUE(FAILED(sink_->Disconnect()));
  EXPECT_TRUE(sink_->IsConnected()) << "the server still holds the sink";
  ASSERT_EQ(server_.FirePropertyEvent(27, "FilterWheel1", 3, Long(5)), S_OK);
  EXPECT_TRUE(owner_.seen.empty()) << "later events do nothing";
  // Without this the disconnect in TearDown would fail as well, and the sink's count would not
  // fall to zero.
  server_.failing.clear();
}

TEST_F(HardwareEventSinkTest, ADocumentWithoutHardwareObjectsIsRefused) {
  server_.hasHardwareObjects = false;
  EXPECT_TRUE(FAILED(sink_->Connect(server_.Document(), &owner_)));
  EXPECT_FALSE(sink_->IsConnected());
}

TEST(HardwareEventSinkEngine, RebootEventsRefreshTheHardwareModel) {
  yrel::platform::ManualClock clock(0);
  CRegistryPath settings;
  settings.SetBasePath(CHardwareAccess::kSettingsPath);
  settings.WriteLong(nullptr, "Trace", 0);
  yrel::hardware::testing::FakeHardwareServer server;
  CScanEngine engine;
  ASSERT_EQ(engine.Initialize(server.Document()), S_OK);
  CHardwareEventSink* sink = nullptr;
  ASSERT_EQ(CHardwareEventSink::Create(&sink), S_OK);
  // The engine itself is the owner here, so it must outlive the connection.
  ASSERT_EQ(sink->Connect(server.Document(), &engine), S_OK);
  // The engine's event thread has made its first poll and waits for the next.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  for (LONG event : {25L, 26L, 27L, 28L, 29L}) {
    // Clearing the calls leaves just those caused by the next event. The engine's event thread
    // adds none, since the manual clock stands still during the loop.
    server.ClearCalls();
    ASSERT_EQ(server.FirePropertyEvent(event, "Device", 1, Long(0)), S_OK);
    const bool refreshed = !server.CallsNow().empty();
    // Events 25 and 29 are the neighbours on either side of the range that refreshes, so both of
    // its limits are checked.
    EXPECT_EQ(refreshed, event >= 26 && event <= 28) << "event " << event;
  }
  // The sink lets go of the engine before the engine is torn down, so no event can reach it half
  // dismantled.
  sink->Disconnect();
  sink->Release();
  engine.Teardown();
  yrel::platform::TakeUiCalls();
}

}  // namespace
