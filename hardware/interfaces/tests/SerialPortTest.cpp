// The serial port interface on the simulated line library: the columns it
// reads, opening, sending and reading with their failures, the time-out
// handling and the CAN trace.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "hardware/core/RegistrySettings.h"
#include "hardware/interfaces/CanTraceSettings.h"
#include "hardware/interfaces/SerialLibrary.h"
#include "hardware/interfaces/SerialPort.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/ErrorRecorder.h"
#include "hardware/testing/MapRecord.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/SerialLine.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using yrel::instrument::CanGateway;
using yrel::instrument::SerialLines;

// An instrument on a port of its own that answers every text with a line.
class EchoDevice : public yrel::instrument::SerialDevice {
 public:
  // The echo keeps the terminator of the text, so a read up to that character finds its end.
  // "quiet\r" queues nothing, which lets a read time out. "fail\r" still queues its echo but
  // returns 9, so a test can see whether the port flushes after a failed send.
  int Receive(int, const std::string& text, std::vector<std::string>& answers) override {
    if (text != "quiet\r") answers.push_back("echo " + text);
    return text == "fail\r" ? 9 : 0;
  }
};

// A missing key means there is nothing to delete, and a missing value is passed over, since the
// result of the delete is ignored.
void ClearTraceRegistry() {
  HKEY key = nullptr;
  const std::string path = CRegistrySettings::GetBasePath() + "Ketra";
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  for (const char* name : {"CanTrace", "TraceFlags", "TraceNode"}) RegDeleteValueA(key, name);
  RegCloseKey(key);
}

class SerialPortTest : public ::testing::Test {
 protected:
  // The trace settings, the gateway and the lines are singletons that outlive a test, so each is
  // put back here. Take empties the collected trace, and TakeUiCalls drops the message boxes of
  // earlier tests.
  void SetUp() override {
    ClearTraceRegistry();
    CanTraceSettings& trace = CanTraceSettings::Instance();
    trace.SetMode(0);
    trace.ChangeFlags(0, ~0L);
    trace.SetNode("All");
    trace.Take();
    CanGateway::Instance().Reset();
    SerialLines::Instance().Reset();
    SerialLines::Instance().Attach(2, std::make_shared<EchoDevice>());
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override { yrel::platform::ClearUiScript(); }

  static MapRecord PortRecord(const std::string& address, const std::string& status = "") {
    return MapRecord{{"ID Available", std::string("COM") + address},
                     {"Status", status},
                     {"Summary", std::string("port")},
                     {"Address", address},
                     {"Software File", std::string(yrel::instrument::kSerialLibraryFile)},
                     {"Baud Rate", 9600L},
                     {"Parity", std::string("E")},
                     {"Byte Size", 8L},
                     {"Stop Bits", 1L},
                     {"Flow Control", std::string("RTSCTS")},
                     {"TimeOut ms", 0L}};
  }
  // Runs the steps in the order a port needs: attach, read the record, then Init. Init's result is
  // not passed on, so a port that failed to open still comes back and its status and error code
  // can be checked.
  std::unique_ptr<CiComport> Open(const MapRecord& record) {
    auto port = std::make_unique<CiComport>();
    port->AttachSystem(false);
    port->ReadFieldsData(record);
    port->Init();
    return port;
  }

  testing::ErrorRecorder errors;
};

// Parity takes one letter in either case and gives the lower-case code; other texts, such as "x"
// or "EE", give 0. Flow control must match in upper case, so "rtscts" gives 0 just like "none".
TEST_F(SerialPortTest, ColumnCodes) {
  struct Case {
    const char* text;
    char parity;
  } parities[] = {{"e", 'e'}, {"E", 'e'}, {"O", 'o'}, {"n", 'n'}, {"N", 'n'}, {"x", 0}, {"", 0}, {"EE", 0}};
  for (const Case& c : parities) EXPECT_EQ(CiComport::ParityCode(c.text), c.parity) << c.text;
  struct Flow {
    const char* text;
    int code;
  } flows[] = {{"DTRDSR", 1}, {"RTSCTS", 2}, {"XONXOFF", 4}, {"none", 0}, {"rtscts", 0}};
  for (const Flow& f : flows) EXPECT_EQ(CiComport::FlowControlCode(f.text), f.code) << f.text;
}

TEST_F(SerialPortTest, OpensTheLineWithTheRecordsSettings) {
  auto port = Open(PortRecord("2"));
  EXPECT_EQ(port->Kind(), 502);
  EXPECT_EQ(port->KindText(), "RS232");
  EXPECT_EQ(port->StatusText(), "connected");
  EXPECT_EQ(port->DefaultTimeoutMs(), 1000);  // 0 in the record
  const auto settings = SerialLines::Instance().Settings(2);
  EXPECT_EQ(settings.baudRate, 9600);
  EXPECT_EQ(settings.parity, 'e');
  EXPECT_EQ(settings.flowControl, 2);
  // Each open port counts as one user of the shared library. The count goes 1, 2 and back to 1 as
  // the second port comes and goes, and the last port to end unloads the library.
  EXPECT_EQ(SerialLibrary::Instance().Users(), 1);
  {
    auto second = Open(PortRecord("1"));
    EXPECT_EQ(SerialLibrary::Instance().Users(), 2);
  }
  EXPECT_EQ(SerialLibrary::Instance().Users(), 1);
  port.reset();
  EXPECT_FALSE(SerialLibrary::Instance().Loaded());
  EXPECT_FALSE(SerialLines::Instance().IsOpen(2));
}

TEST_F(SerialPortTest, ALibraryOutsideTheProgramFolderIsRefused) {
  // The file must be a plain name: a path is refused with either kind of slash, and so is a name
  // with no file behind it. Later calls then fail in their own ways: Init and Send answer false,
  // ReadAnswer answers the text "Error".
  for (const char* file : {"../V24.DLL", "bin\\V24.DLL", "/tmp/V24.DLL", "", "NoSuch.DLL"}) {
    errors.Clear();
    MapRecord record = PortRecord("2");
    record.Set("Software File", std::string(file));
    auto port = Open(record);
    EXPECT_TRUE(errors.Contains("Unable to load V24.DLL")) << file;
    EXPECT_EQ(port->StatusText(), "inaccessible") << file;
    EXPECT_EQ(port->LastErrorCode(), 4) << file;
    EXPECT_FALSE(port->Init()) << file;
    EXPECT_FALSE(port->Send("x\r")) << file;
    EXPECT_EQ(port->ReadAnswer('\r', 0), "Error") << file;
  }
}

TEST_F(SerialPortTest, APortWithoutALineIsInaccessible) {
  auto port = Open(PortRecord("5"));
  EXPECT_EQ(port->StatusText(), "inaccessible");
  EXPECT_TRUE(errors.Contains("inaccessible"));
}

TEST_F(SerialPortTest, ExchangesOnTheLine) {
  auto port = Open(PortRecord("2"));
  std::string answer;
  EXPECT_TRUE(port->SendCmdWait4Answer("hello\r", answer));
  EXPECT_EQ(answer, "echo hello");
  EXPECT_TRUE(port->SendCmdWait4AnswerCT("abc;", answer, ';', 0));
  EXPECT_EQ(answer, "echo abc");
  EXPECT_FALSE(port->SendCmdWait4AnswerCT("abc;", nullptr, ';', 0));  // no place for the answer
  EXPECT_TRUE(port->SendCmdRead3Chars("xyz", answer));
  EXPECT_EQ(answer, "ech");
  // Three characters of "echo xyz" were read, so "o xyz" is still queued. Without the purge
  // ReadChar would return 'o' instead of the 'e' of the new echo.
  port->PurgeReceiveQueue();
  EXPECT_TRUE(port->WriteChar('q'));
  EXPECT_EQ(port->ReadChar(), 'e');
  EXPECT_FALSE(port->SendCmdWait4AnswerTout("x\r", answer, 10));  // a port offers no such exchange
}

TEST_F(SerialPortTest, ASendFailureIsReportedFlushedAndFreed) {
  auto port = Open(PortRecord("2"));
  yrel::platform::ManualClock clock;
  const int frees = SerialLines::Instance().FreeCount(2);
  auto [sent, waited] = testing::RunWithClock(clock, [&] { return port->Send("fail\r"); });
  EXPECT_FALSE(sent);
  EXPECT_EQ(waited, 200u);
  EXPECT_TRUE(errors.Contains("V24 Error: 9"));
  EXPECT_EQ(SerialLines::Instance().Pending(2), "");  // flushed
  EXPECT_EQ(SerialLines::Instance().FreeCount(2), frees + 1);
}

TEST_F(SerialPortTest, ATimeOutReadsErrorPurgesAndRestoresTheTimeOut) {
  auto port = Open(PortRecord("2"));
  yrel::platform::ManualClock clock;
  // The lambda folds two checks into one value: it is false only when the exchange failed and the
  // answer reads "Error".
  auto [ok, waited] = testing::RunWithClock(clock, [&] {
    std::string answer;
    return port->SendCmdWait4Answer("quiet\r", answer) || answer != "Error";
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(waited, 200u);
  EXPECT_TRUE(errors.Contains("Read Time Out"));
  EXPECT_EQ(port->LastErrorCode(), 1);
  // The default time-out is never set; another is set and set back, also
  // after a time-out.
  EXPECT_EQ(SerialLines::Instance().TimeoutsSet(), std::vector<long>{});
  // 300 differs from the port's default of 1000, so it is set for this read and 1000 is put back
  // afterwards. The list is cumulative, hence the two pairs after the next exchange, which
  // succeeds.
  testing::RunWithClock(clock, [&] { return port->ReadAnswer('\r', 300); });
  EXPECT_EQ(SerialLines::Instance().TimeoutsSet(), (std::vector<long>{300, 1000}));
  std::string answer;
  EXPECT_TRUE(port->SendCmdWait4AnswerCT("a;", answer, ';', 300));
  EXPECT_EQ(SerialLines::Instance().TimeoutsSet(), (std::vector<long>{300, 1000, 300, 1000}));
}

TEST_F(SerialPortTest, NoReadRunsWithAnotherPortsTimeOut) {
  auto slow = Open(PortRecord("2"));
  auto gateway = Open(PortRecord("1"));
  gateway->Send("APEb\r");
  // While port 2 reads with its own time-out, a read of port 1 on another
  // thread waits for it to be set back.
  std::future<std::string> other;
  // The hook runs inside a read. The first read of port 2 starts a read of port 1 on another
  // thread; other.valid() keeps later reads from starting one more. The wait has to be bounded:
  // port 1 cannot finish until this read ends, so waiting for its result here would block for
  // ever.
  SerialLines::Instance().SetReadHook([&](int port) {
    if (port != 2 || other.valid()) return;
    other = std::async(std::launch::async, [&] { return gateway->ReadAnswer('\r', 0); });
    other.wait_for(std::chrono::milliseconds(20));
  });
  std::string answer;
  EXPECT_TRUE(slow->SendCmdWait4AnswerCT("a;", answer, ';', 300));
  ASSERT_TRUE(other.valid());
  EXPECT_EQ(other.get(), "PA0");
  // The hook captures locals by reference, so it is removed before they go. Port 1 must have read
  // with its own 1000 ms; 300 would mean that it ran inside port 2's change.
  SerialLines::Instance().SetReadHook(nullptr);
  EXPECT_EQ(SerialLines::Instance().LastReadTimeout(1), 1000);
}

TEST_F(SerialPortTest, ASimulatedPortAnswersDummyAndSendsNothing) {
  auto port = Open(PortRecord("1", "Dummy"));
  CanGateway::Instance().ClearLog();
  std::string answer;
  EXPECT_TRUE(port->SendCmdWait4Answer("APEb\r", answer));
  EXPECT_EQ(answer, "Dummy");
  EXPECT_TRUE(CanGateway::Instance().Log().empty());
  EXPECT_FALSE(port->Init());  // never opened
  EXPECT_FALSE(SerialLibrary::Instance().Loaded());
}

TEST_F(SerialPortTest, TraceReachesTheLogForTheTracedPortAndNode) {
  // Mode 0, port 2's bit set, node "H".
  CanTraceSettings& trace = CanTraceSettings::Instance();
  yrel::platform::UiAnswer no;
  no.result = IDNO;
  // Opening a traced port asks whether to disable the tracer. The scripted No keeps port 2's bit
  // set, without which the sends below would leave no trace.
  yrel::platform::SetUiScript({no});
  trace.SetFlags(2);
  trace.SetNode("H");
  auto port = Open(PortRecord("2"));
  // Take returns the trace and empties it, so each check sees only what was logged since the last
  // one; this call drops whatever opening the port logged.
  trace.Take();
  port->Send("plain\r");
  EXPECT_NE(trace.Take().find("Out: plain\r"), std::string::npos);
  CiComport::ApplyNodeFilter("H");
  port->Send("HPFs\r");
  EXPECT_NE(trace.Take().find("Out: HPFs"), std::string::npos);
  CiComport::ApplyNodeFilter("I");
  port->Send("IPFs\r");
  EXPECT_EQ(trace.Take(), "");
  // An empty traced node lets no node exchange through, a plain line still.
  trace.SetNode("");
  CiComport::ApplyNodeFilter("H");
  port->Send("HPFs\r");
  EXPECT_EQ(trace.Take(), "");
  port->Send("plain\r");
  EXPECT_NE(trace.Take().find("plain"), std::string::npos);
  // A received line.
  port->PurgeReceiveQueue();
  port->Send("abc\r");
  port->ReadAnswer('\r', 0);
  EXPECT_NE(trace.Take().find(std::string(28, ' ') + "In: echo abc\n"), std::string::npos);
}

TEST_F(SerialPortTest, TheFirstPortWritesMissingTraceValuesAndAsksToDisableTheTracer) {
  const CRegistrySettings machine(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  {
    // SetUp deleted the values, so this port must write the defaults. The block closes it again,
    // so that the port opened below is once more the first and takes up the changed registry.
    auto port = Open(PortRecord("2"));
    EXPECT_TRUE(machine.EnumValues("Ketra", "CanTrace"));
    EXPECT_EQ(machine.ReadLong("Ketra", "TraceFlags"), 0);
    EXPECT_EQ(machine.ReadString("Ketra", "TraceNode"), "All");
    EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());  // tracer off: no question
  }
  // The registry turns the tracer on for port 2: Yes turns it off again.
  machine.WriteLong("Ketra", "TraceFlags", 2 | 4);
  yrel::platform::UiAnswer yes;
  yes.result = IDYES;
  yrel::platform::SetUiScript({yes});
  auto port = Open(PortRecord("2"));
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "The CAN tracer is enabled for COM 2 !\nWant You disable now (recommended)?");
  EXPECT_EQ(calls[0].style & MB_SYSTEMMODAL, UINT(MB_SYSTEMMODAL));
  // The registry held 2 | 4, that is 6. Yes clears only the bit of port 2, and the remaining 4
  // must be found both in memory and in the registry.
  EXPECT_EQ(CanTraceSettings::Instance().Flags(), 4);
  EXPECT_EQ(machine.ReadLong("Ketra", "TraceFlags"), 4);
}

}  // namespace
}  // namespace yrel::hardware
