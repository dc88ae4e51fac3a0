// The hardware server is shared by every client of the process: the data
// server's session and a client's own "Ketra.Document" boot and shut down
// in turn, in any order, each replacing the system object the other one
// uses, and each client's events reach it while it is connected.
#include <string>
#include <vector>

#include "dataserver/session/tests/client/ClientSession.h"

using namespace yrel::session::testing;

namespace {

// IKetra.
constexpr DISPID kHardwareObjects = 3, kBootAll = 4, kBootMode = 5, kSetEventHandler = 6, kReleaseEventHandler = 7;
// IHardware.
constexpr DISPID kGetSystemState = 29, kSetSystemState = 30;
constexpr LONG kEventState = 19;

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
    ASSERT_EQ(CallLong(ketra, kSetEventHandler, {CComVariant(static_cast<IDispatch*>(ketraEvents))}), -1);
    ASSERT_EQ(CallLong(session, darvo::kLogin), -1);
    ASSERT_EQ(CallLong(session, darvo::kSetEventHandler, {CComVariant(static_cast<IDispatch*>(events))}), -1);
  }
  void TearDown() override {
    if (ketra) {
      Call(ketra, kBootAll, {LONG(0)});
      Call(ketra, kReleaseEventHandler);
    }
    ketra.Release();
    ClientSession::TearDown();
    ketraEvents.Release();
  }
  void Run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      SCOPED_TRACE(Describe(step));
      switch (step.kind) {
        case Step::kClientBoot:
          ASSERT_EQ(CallLong(ketra, kBootAll, {step.argument}), -1) << Shown();
          break;
        case Step::kSessionBoot:
          ASSERT_EQ(CallLong(session, darvo::kBootHardware, {SHORT(step.argument)}), -1) << Shown();
          break;
        case Step::kSessionShutDown:
          Call(session, darvo::kShutDownHardware);
          break;
      }
      PumpMessages();
      Shown();
    }
  }

  CComPtr<IDispatch> ketra;
  CComPtr<ClientEventLog> ketraEvents;
};

TEST_F(SharedHardwareTest, BootsAndShutdownsOfTwoClientsInAnyOrderLeaveNoOldSystemBehind) {
  using S = Step;
  const std::vector<std::vector<Step>> sequences = {
      {{S::kClientBoot, 1}, {S::kSessionBoot, 1}, {S::kSessionShutDown, 0}, {S::kClientBoot, 3},
       {S::kSessionBoot, 0}, {S::kSessionShutDown, 0}},
      {{S::kSessionBoot, 0}, {S::kClientBoot, 3}, {S::kSessionShutDown, 0}, {S::kSessionBoot, 1},
       {S::kClientBoot, 1}, {S::kSessionShutDown, 0}},
  };
  for (size_t i = 0; i < sequences.size(); ++i) {
    SCOPED_TRACE("sequence " + std::to_string(i));
    Run(sequences[i]);
    Call(ketra, kBootAll, {LONG(0)});
  }
}

}  // namespace
