// The hardware server is shared by every client of the process: the data
// server's session and a client's own "Ketra.Document" boot and shut down
// in turn, in any order, each boot replacing the system object the other
// one holds. A replaced system is retired at once: nothing of it outlives
// it or reports into its successor, and a client that holds it gets answers
// without devices. Each client hears the hardware's events while it is
// connected: the session between its boot and its shutdown (until another
// client's boot replaces its system), the client's document handler after
// the client's own boot of real or simulated hardware, and a sink the
// client advised on the system of its last boot while that system lasts.
#include <string>
#include <vector>

#include "dataserver/session/tests/client/ClientSession.h"
#include "interfaces/hardware/IHardware.h"

using namespace yrel::session::testing;

namespace {

// IKetra.
constexpr DISPID kHardwareObjects = 3, kBootAll = 4, kSetEventHandler = 6, kReleaseEventHandler = 7;
// IHardware, and the shutters' interface.
constexpr DISPID kShutters = 10, kValue = 1, kItem = 4;
constexpr LONG kEventShutter = 4;  // a shutter moved
constexpr LONG kOpen = 1, kClosed = 2;
constexpr const char* kShutter = "KQV Shutter";

struct Step {
  enum Kind { kClientBoot, kSessionBoot, kSessionShutDown } kind;
  LONG argument;  // the client's boot mode, the session's dummy flag
};

std::string Describe(const Step& step) {
  switch (step.kind) {
    case Step::kClientBoot: return "the client boots mode " + std::to_string(step.argument);
    case Step::kSessionBoot: return "the session boots with dummy " + std::to_string(step.argument);
    case Step::kSessionShutDown: return "the session shuts the hardware down";
  }
  return "";
}

class SharedHardwareTest : public ClientSession {
 protected:
  void SetUp() override {
    ClientSession::SetUp();
    if (HasFatalFailure()) return;
    ketra = CreateByProgId(u"Ketra.Document");
    ASSERT_TRUE(ketra);
    ketraEvents = ClientEventLog::Create();
    sinkEvents = ClientEventLog::Create(IID__IHardwareEvent);
    ASSERT_EQ(CallLong(ketra, kSetEventHandler, {CComVariant(static_cast<IDispatch*>(ketraEvents))}), -1);
    ASSERT_EQ(CallLong(session, darvo::kLogin), -1);
    ASSERT_EQ(CallLong(session, darvo::kSetEventHandler, {CComVariant(static_cast<IDispatch*>(events))}), -1);
  }
  void TearDown() override {
    Disconnect();
    if (ketra) {
      Call(ketra, kBootAll, {LONG(0)});
      Call(ketra, kReleaseEventHandler);
    }
    ketra.Release();
    ClientSession::TearDown();
    ketraEvents.Release();
    sinkEvents.Release();
  }

  // The client's own connection to the system of its boot: the hardware
  // object held and a sink advised on it, as the automation host keeps them.
  void Connect() {
    Disconnect();
    hardware = CallObject(ketra, kHardwareObjects);
    ASSERT_TRUE(hardware);
    ASSERT_EQ(AtlAdvise(hardware, static_cast<IDispatch*>(sinkEvents), IID__IHardwareEvent, &cookie), S_OK);
  }
  void Disconnect() {
    if (hardware && cookie) {
      EXPECT_EQ(AtlUnadvise(hardware, IID__IHardwareEvent, cookie), S_OK);
    }
    cookie = 0;
    hardware.Release();
  }

  // Moves a shutter of the system now booted (as any client may) and
  // answers which clients heard of it.
  struct Heard {
    bool session, document, sink;
  };
  Heard MoveShutter() {
    events->Clear();
    ketraEvents->Clear();
    sinkEvents->Clear();
    CComPtr<IDispatch> shutter = CallObject(CallObject(CallObject(ketra, kHardwareObjects), kShutters), kItem,
                                            {CComVariant(kShutter)});
    EXPECT_TRUE(shutter) << kShutter;
    const LONG position = CallLong(shutter, kValue);
    EXPECT_EQ(Put(shutter, kValue, position == kOpen ? kClosed : kOpen), S_OK);
    ClientPump().Until([&] { return events->Count(true, kEventShutter) > 0 && sinkEvents->Count(true, kEventShutter) > 0; },
                       300);
    return {events->Count(true, kEventShutter, kShutter) == 1, ketraEvents->Count(true, kEventShutter, kShutter) == 1,
            sinkEvents->Count(true, kEventShutter, kShutter) == 1};
  }

  void Run(const std::vector<Step>& steps) {
    bool sessionConnected = false, documentHears = false, sinkCurrent = false;
    for (const Step& step : steps) {
      SCOPED_TRACE(Describe(step));
      switch (step.kind) {
        case Step::kClientBoot:
          ASSERT_EQ(CallLong(ketra, kBootAll, {step.argument}), -1) << Shown();
          Connect();
          sessionConnected = false;  // its system was replaced
          documentHears = step.argument == 1 || step.argument == 2;
          sinkCurrent = true;
          break;
        case Step::kSessionBoot:
          ASSERT_EQ(CallLong(session, darvo::kBootHardware, {SHORT(step.argument)}), -1) << Shown();
          sessionConnected = true;
          sinkCurrent = false;  // the client's system was replaced
          break;
        case Step::kSessionShutDown:
          Call(session, darvo::kShutDownHardware);
          sessionConnected = false;
          break;
      }
      PumpMessages();
      Shown();
      if (step.kind == Step::kSessionShutDown || (step.kind == Step::kClientBoot && step.argument == 3)) continue;
      const Heard heard = MoveShutter();
      EXPECT_EQ(heard.session, sessionConnected) << "the session";
      EXPECT_EQ(heard.document, documentHears) << "the client's document handler";
      EXPECT_EQ(heard.sink, sinkCurrent) << "the client's sink";
    }
  }

  CComPtr<IDispatch> ketra, hardware;
  DWORD cookie = 0;
  CComPtr<ClientEventLog> ketraEvents, sinkEvents;
};

TEST_F(SharedHardwareTest, BootsAndShutdownsOfTwoClientsInAnyOrderRetireTheReplacedSystem) {
  using S = Step;
  const std::vector<std::vector<Step>> sequences = {
      // The client boots first; the session boots simulated, then real hardware.
      {{S::kClientBoot, 1}, {S::kSessionBoot, 1}, {S::kSessionShutDown, 0}, {S::kClientBoot, 3},
       {S::kSessionBoot, 0}, {S::kSessionShutDown, 0}},
      // The same the other way round: the session boots first.
      {{S::kSessionBoot, 0}, {S::kClientBoot, 3}, {S::kSessionShutDown, 0}, {S::kSessionBoot, 1},
       {S::kClientBoot, 1}, {S::kSessionShutDown, 0}},
      // Each replaces the other's system while both are connected.
      {{S::kSessionBoot, 1}, {S::kClientBoot, 2}, {S::kSessionBoot, 0}, {S::kClientBoot, 1},
       {S::kSessionShutDown, 0}},
  };
  for (size_t i = 0; i < sequences.size(); ++i) {
    SCOPED_TRACE("sequence " + std::to_string(i));
    Run(sequences[i]);
    if (HasFatalFailure()) return;
    Disconnect();
    Call(ketra, kBootAll, {LONG(0)});
  }
}

}  // namespace
