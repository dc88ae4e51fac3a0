// The CAN node interface against the simulated gateway's line log:
// framing and the answer check, the version check's outcomes, fault texts,
// pacing on a manual clock and the trace filter.
#include <gtest/gtest.h>

#include "hardware/core/HardwareSystem.h"
#include "hardware/interfaces/CanNode.h"
#include "hardware/interfaces/CanTraceSettings.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/SerialPort.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/ErrorRecorder.h"
#include "hardware/testing/MapRecord.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/SerialLine.h"
#include "platform/win/UiService.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using yrel::instrument::CanFault;
using yrel::instrument::CanGateway;
using yrel::instrument::SerialLines;

// The version the simulated node A reports; a record with this text passes the check.
constexpr const char* kVersion = "PAYREL DET 1.20";

// Runs real port and node objects against the simulated gateway. The registry, trace settings,
// gateway and serial lines are process-wide, so each test starts by resetting them. COM1 takes
// part in the simulated line traffic, while COMD has the status "Dummy" and answers by itself.
class CanNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared first, because a test may call SetUp again while its earlier ports and nodes are
    // still registered.
    InterfaceRegistry::Instance().Clear();
    CanTraceSettings::Instance().SetMode(0);
    CanTraceSettings::Instance().ChangeFlags(0, ~0L);
    CanTraceSettings::Instance().SetNode("All");
    CanGateway::Instance().Reset();
    SerialLines::Instance().Reset();
    // Nodes look their control port up by name, so the ports must be registered before a node is
    // started.
    AddPort("COM1", "1", "");
    AddPort("COMD", "1", "Dummy");
  }
  void TearDown() override { InterfaceRegistry::Instance().Clear(); }

  void AddPort(const std::string& name, const std::string& address, const std::string& status) {
    auto port = std::make_unique<CiComport>();
    port->AttachSystem(false);
    port->ReadFieldsData(MapRecord{{"ID Available", name},
                                   {"Status", status},
                                   {"Address", address},
                                   {"Software File", std::string(yrel::instrument::kSerialLibraryFile)},
                                   {"Baud Rate", 57600L}});
    port->Init();
    InterfaceRegistry::Instance().Add(std::move(port));
  }
  // A node that is made, read and started as the boot does.
  CiCan* AddNode(const std::string& letter, const std::string& control = "COM1", const std::string& version = kVersion,
                 const std::string& status = "") {
    auto node = std::make_unique<CiCan>();
    node->AttachSystem(false);
    node->ReadFieldsData(MapRecord{{"ID Available", "CAN" + letter},
                                   {"Status", status},
                                   {"Control", control},
                                   {"Address", letter},
                                   {"Version", version},
                                   {"Summary", std::string("node")}});
    // The registry takes ownership on the next line; this pointer is good until the registry is
    // cleared.
    CiCan* raw = node.get();
    InterfaceRegistry::Instance().Add(std::move(node));
    // Emptied just before Init, so that Sent() shows the traffic of the start alone.
    CanGateway::Instance().ClearLog();
    raw->Init();
    return raw;
  }
  static std::vector<std::string> Sent() { return CanGateway::Instance().SentTexts(); }

  testing::ErrorRecorder errors;
};

TEST_F(CanNodeTest, TheVersionCheckSendsTheNodeCommandsAndConnects) {
  CiCan* node = AddNode("A");
  EXPECT_EQ(node->StatusText(), "connected");
  EXPECT_EQ(node->Kind(), 501);
  EXPECT_EQ(node->KindText(), "CAN Device");
  // Each text is the node's letter, "P" and the command. Eb asks for a pending fault, and it
  // follows both the opening line and the version query Tv.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"AP", "APEb", "APTv", "APEb"}));
  EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(CanNodeTest, VersionCheckOutcomes) {
  // "version" is what the node expects after the check, not what its record said: when the
  // hardware reports 0.99, the node takes that over, stays connected and keeps code 6 as its last
  // error.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* version;
    const char* status;
    const char* report;  // a report that must be there, or null
    long lastError;
  } cases[] = {
      {"another version", [] { CanGateway::Instance().InjectFault('A', CanFault::OtherVersion, 1, 0, "PAYREL DET 0.99"); },
       "PAYREL DET 0.99", "connected", "Ver.: PAYREL DET 0.99 should be PAYREL DET 1.20", 6},
      {"no answer", [] { CanGateway::Instance().InjectFault('A', CanFault::NoAnswer); }, kVersion,
       "The interface version number in the database does not match that of the hardware.", "Can't Test Version", 7},
      {"a pending fault", [] { CanGateway::Instance().InjectFault('A', CanFault::ErrorByte, 2, 0x39); }, kVersion,
       "connected", nullptr, 0},
  };
  // The node's pauses run on this clock, so the case without an answer costs no real waiting time.
  yrel::platform::ManualClock clock;
  for (const Case& c : cases) {
    // Brings back fresh ports and a gateway without faults; the fault of the case must be injected
    // after it, or the reset would remove it.
    SetUp();
    errors.Clear();
    c.arrange();
    // Valid within this pass, since the next SetUp clears the registry that owns the node.
    CiCan* node = nullptr;
    testing::RunWithClock(clock, [&] { return node = AddNode("A"); }, 100);
    EXPECT_EQ(node->ExpectedVersion(), c.version) << c.name;
    EXPECT_EQ(node->StatusText(), c.status) << c.name;
    if (c.report) {
      EXPECT_TRUE(errors.Contains(c.report)) << c.name;
    }
    EXPECT_EQ(node->LastErrorCode(), c.lastError) << c.name;
  }
}

TEST_F(CanNodeTest, AFaultPendingAtTheStartIsReadBeforeTheVersion) {
  CiCan* node = AddNode("A");
  CanGateway::Instance().ClearLog();
  CanGateway::Instance().InjectFault('A', CanFault::ErrorByte, 1, 0x39);
  EXPECT_TRUE(node->Init());
  // The first Eb finds the fault, so Fs reads it and a further Eb follows before Tv. Without a
  // fault, the second and third of these six exchanges are absent.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"AP", "APEb", "APFs", "APEb", "APTv", "APEb"}));
}

TEST_F(CanNodeTest, AMissingControlPortLeavesTheNodeInaccessible) {
  CiCan* node = AddNode("A", "COM9");
  EXPECT_EQ(node->StatusText(), "inaccessible");
  EXPECT_EQ(node->LastErrorCode(), 3);
  EXPECT_TRUE(errors.Contains("COM9 not found"));
  std::string answer;
  // The node object stays usable without its port: a send fails with a report, and a read gives
  // the text "Error" instead of an empty answer.
  EXPECT_FALSE(node->SendCmd("Fs\r"));
  EXPECT_TRUE(errors.Contains("no Interface"));
  EXPECT_EQ(node->ReadAnswer('\r', 0), "Error");
}

TEST_F(CanNodeTest, FramingAndTheAnswerAddressCheck) {
  CiCan* node = AddNode("A");
  CanGateway::Instance().ClearLog();
  std::string answer;
  ASSERT_TRUE(node->SendCmdWait4Answer("Fs\r", answer));
  // An answer starts with "P" and the node's letter, the reverse of the command's "AP"; this
  // prefix is what the address check looks at.
  EXPECT_EQ(answer, "PA0000");
  ASSERT_FALSE(CanGateway::Instance().Log().empty());
  // The log keeps the closing carriage return, which the texts from Sent() do not show.
  EXPECT_EQ(CanGateway::Instance().Log()[0].text, "APFs\r");

  // An answer of another node: "Error", message 212, a pause and a purge.
  CanGateway::Instance().InjectFault('A', CanFault::WrongLetter, 1);
  yrel::platform::ManualClock clock;
  // Taken beforehand because the node's start may already have flushed the line.
  const int flushes = SerialLines::Instance().FlushCount(1);
  auto [ok, waited] = testing::RunWithClock(clock, [&] { return node->SendCmdWait4Answer("Fs\r", answer); }, 100);
  EXPECT_FALSE(ok);
  EXPECT_EQ(answer, "Error");
  // A wrong address costs a pause of 1000 ms, a missing answer 200 ms. Both leave "Error" as the
  // answer, so the report and the last error code tell them apart.
  EXPECT_EQ(waited, 1000u);
  EXPECT_TRUE(errors.Contains("wrong address in CAN answer"));
  EXPECT_EQ(node->LastErrorCode(), 2);
  EXPECT_EQ(SerialLines::Instance().FlushCount(1), flushes + 1);

  // A time-out: the port's "Error", purged.
  CanGateway::Instance().InjectFault('A', CanFault::NoAnswer, 1);
  auto [read, pause] = testing::RunWithClock(clock, [&] { return node->SendCmdWait4Answer("Eb\r", answer); }, 100);
  EXPECT_FALSE(read);
  EXPECT_EQ(answer, "Error");
  EXPECT_EQ(pause, 200u);

  // A failed send: the node reports the command text.
  CanGateway::Instance().InjectFault('A', CanFault::SendFailure, 1);
  // Drops the reports of the two failures above, so the match below belongs to the failed send.
  errors.Clear();
  testing::RunWithClock(clock, [&] { return node->SendCmd("CV1,5\r"); }, 100);
  EXPECT_TRUE(errors.Contains("APCV1,5"));
}

TEST_F(CanNodeTest, ResetSendsBothCommands) {
  CiCan* node = AddNode("A");
  CanGateway::Instance().ClearLog();
  EXPECT_TRUE(node->Reset());
  EXPECT_EQ(Sent(), (std::vector<std::string>{"APTD1,1", "APTD0"}));
  // The two commands together make one reset at the gateway.
  EXPECT_EQ(CanGateway::Instance().Resets('A'), 1);
}

TEST_F(CanNodeTest, OnASimulatedPortOnlyTheTimedExchangeChecksTheAddress) {
  CiCan* node = AddNode("A", "COMD");
  EXPECT_EQ(node->StatusText(), "connected");
  std::string answer;
  EXPECT_TRUE(node->SendCmdWait4Answer("Eb\r", answer));
  // "Dummy" lacks the prefix "PA". The plain exchange hands it on as it is, while the timed one
  // below rejects it.
  EXPECT_EQ(answer, "Dummy");
  yrel::platform::ManualClock clock;
  auto [ok, waited] = testing::RunWithClock(clock, [&] { return node->SendCmdWait4AnswerTout("Eb\r", answer, 50); }, 100);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(errors.Contains("wrong address in CAN answer"));
}

TEST_F(CanNodeTest, FaultTexts) {
  CiCan* node = AddNode("A");
  // 0x1F and 0x41 lie just outside the lowest and highest known codes tested here, 0x20 and 0x40,
  // and get the fallback text.
  struct Case {
    long code;
    const char* text;
  } cases[] = {{0x20, "failure in control flag"}, {0x24, "invalid servo position"}, {0x39, "invalid servo position"},
               {0x25, "invalid revolver position"}, {0x3A, "invalid revolver position"}, {0x40, "no subbus module"},
               {0x2A, "new search loop for reference"}, {0x1F, "unknown error code"}, {0x41, "unknown error code"}};
  for (const Case& c : cases) EXPECT_EQ(node->GetNodeErrorText(c.code), c.text) << c.code;
  // Without a stand that has texts for the node, the answer stands raw.
  EXPECT_EQ(node->DecodeFaultAnswer("PA0139"), " PA0139");
}

TEST_F(CanNodeTest, PacingWaitsTheRestOfTheInterval) {
  CiCan* node = AddNode("A");
  // A sub-address not yet used has time 0, so starting at 10000 puts its last command further back
  // than the 500 ms interval.
  yrel::platform::ManualClock clock(10000);
  EXPECT_TRUE(node->SetNodeMinInterval(3, 500));
  // The table covers sub-addresses 0 to 99. Calls outside it return false, and a refused read
  // leaves its output as it was, here 1.
  EXPECT_FALSE(node->SetNodeMinInterval(100, 500));
  EXPECT_FALSE(node->SetNodeTimestamp(-1, 5));
  long long ticks = 1;
  EXPECT_FALSE(node->GetNodeTimestamp(100, ticks));
  EXPECT_EQ(ticks, 1);
  // The first command after an idle time does not wait.
  auto [first, idle] = testing::RunWithClock(clock, [&] { node->WaitNodeInterval(3); return true; });
  EXPECT_EQ(idle, 0u);
  node->MarkNodeTime(3);
  clock.Advance(200);
  auto [second, waited] = testing::RunWithClock(clock, [&] { node->WaitNodeInterval(3); return true; }, 1);
  // Marked at 10000 and asked at 10200: 500 - 200 leaves 300 to wait. By then the interval is
  // over, so the third call does not wait.
  EXPECT_EQ(waited, 300u);
  auto [third, again] = testing::RunWithClock(clock, [&] { node->WaitNodeInterval(3); return true; });
  EXPECT_EQ(again, 0u);
  // Sub-addresses outside the table are ignored.
  node->MarkNodeTime(100);
  node->MarkNodeTime(-5);
  node->WaitNodeInterval(100);
  EXPECT_TRUE(node->GetNodeTimestamp(99, ticks));
  EXPECT_EQ(ticks, 0);
}

// A line is logged when both the port's flag and the node's letter match. Node A fails on the
// letter, V passes on both, and the last exchange fails on the port although the node is set to
// "All".
TEST_F(CanNodeTest, TheTraceFilterSelectsThePortAndTheNode) {
  CiCan* a = AddNode("A");
  CiCan* v = AddNode("V", "COM1", "PVYREL VID 1.05");
  CanTraceSettings& trace = CanTraceSettings::Instance();
  trace.SetFlags(1);  // port 1
  trace.SetNode("V");
  // Take hands out the logged text and empties the log, so each check below sees just the exchange
  // before it.
  trace.Take();
  std::string answer;
  a->SendCmdWait4Answer("Eb\r", answer);
  EXPECT_EQ(trace.Take(), "");
  v->SendCmdWait4Answer("Eb\r", answer);
  const std::string text = trace.Take();
  EXPECT_NE(text.find("Out: VPEb\r"), std::string::npos);
  EXPECT_NE(text.find("In: PV0\n"), std::string::npos);
  trace.SetFlags(2);  // another port
  trace.SetNode("All");
  v->SendCmdWait4Answer("Eb\r", answer);
  EXPECT_EQ(trace.Take(), "");
  // Tracing is switched off again because the settings outlive this test.
  trace.SetFlags(0);
}

}  // namespace
}  // namespace yrel::hardware
