// The scan start's wait for the track's devices, driven through
// "Darvo.Document" on the simulated instrument's spectral scan unit: a
// lambda scan's start sends the grating to the block's centre, and the unit
// starts scanning only once the grating is there. A grating that never
// arrives holds the start for the wait's five seconds; the scan then runs,
// and the scan controller names the busy grating in a warning that the
// client takes from its error list (the compatibility object's
// IYrelRastrion, GetErrorMessage).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/session/tests/client/SpectralUnitTest.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"

namespace ReadinessWait {
namespace {

using namespace yrel::session::testing;
using yrel::instrument::CanGateway;
using yrel::instrument::ServoEntry;

constexpr DISPID kGetErrorMessage = 300;  // IYrelRastrion
constexpr int kScanStart = 5;             // the unit's C_SCAN_START
constexpr LONG kWarning = 1;

struct Message {
  LONG type;
  std::string text;
};

const ServoEntry& Grating() { return yrel::instrument::GratingServo(); }

// The test clock's time of the first move command to the grating since the
// gateway's log was cleared, and the value it moves to; false before one.
bool GratingMove(uint64_t& atMs, long& value) {
  const ServoEntry& g = Grating();
  const std::string command = std::string(1, g.node) + "PCS" + std::to_string(g.subAddress) + ",";
  for (const auto& line : CanGateway::Instance().Log())
    if (line.fromHost && line.text.rfind(command, 0) == 0) {
      atMs = line.timeMs;
      value = std::atol(line.text.c_str() + command.size());
      return true;
    }
  return false;
}

// The test clock's time of the unit's first scan start since its log was cleared.
bool ScanStart(uint64_t& atMs) {
  for (const auto& c : SimulatedBoard::Instance().CommandLog())
    if (c.Identifier() == kScanStart) {
      atMs = c.timeMs;
      return true;
    }
  return false;
}

// As ScanStart, waiting up to 30 s while `clock` goes on: the unit's start
// command can follow the client's start call on the scan's own thread.
bool ScanStartWithin(yrel::platform::ManualClock* clock, uint64_t& atMs) {
  ClockTicker ticker(clock);
  for (int i = 0; i < 3000; ++i) {
    if (ScanStart(atMs)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ScanStart(atMs);
}

// Frees the stuck grating `afterMs` of the test clock after its move
// command, from a thread of its own while the client's thread is in the
// start; `afterMs` < 0 leaves it stuck.
class LateRelease {
 public:
  LateRelease(yrel::platform::ManualClock& clock, long afterMs) {
    if (afterMs < 0) return;
    thread_ = std::thread([this, &clock, afterMs] {
      uint64_t moveMs = 0;
      long value = 0;
      bool moving = false;
      while (!stop_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!moving) moving = GratingMove(moveMs, value);
        if (moving && clock.Now() >= moveMs + uint64_t(afterMs)) {
          releasedMs_.store(clock.Now());
          CanGateway::Instance().SetServoStuck(Grating().node, Grating().subAddress, false);
          return;
        }
      }
    });
  }
  ~LateRelease() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  LateRelease(const LateRelease&) = delete;
  LateRelease& operator=(const LateRelease&) = delete;
  // The test clock's time of the release; 0 before it.
  uint64_t ReleasedMs() const { return releasedMs_.load(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> releasedMs_{0};
  std::thread thread_;
};

class ReadinessWaitTest : public SpectralUnitTest {
 protected:
  void SetUp() override {
    SpectralUnitTest::SetUp();
    if (HasFatalFailure()) return;
    CComPtr<IDispatch> compatibility = CallObject(session, darvo::kRastrion);
    ASSERT_TRUE(compatibility);
    ASSERT_EQ(compatibility->QueryInterface(IID_IYrelRastrion, reinterpret_cast<void**>(&controller)), S_OK);
  }
  void TearDown() override {
    CanGateway::Instance().SetServoStuck(Grating().node, Grating().subAddress, false);
    controller.Release();
    SpectralUnitTest::TearDown();
  }

  // The one lambda track: "ChS" in eight steps over 171.2 nm around
  // `centre` nm, under 488 nm; one pass of the summing channels.
  void SetUpLambdaTrack(double centre) {
    CComPtr<IDispatch> track, detector, channel;
    ASSERT_NO_FATAL_FAILURE(NewOnlyTrack("Lambda", track));
    ASSERT_EQ(Put(track, track::kZovCenterWavelength, centre), S_OK);
    ASSERT_NO_FATAL_FAILURE(AddDetector(track, "ChS", centre - 85.6, centre + 85.6, detector));
    ASSERT_EQ(Put(detector, detection::kZovSpectralScanChannels, LONG(8)), S_OK);
    ASSERT_NO_FATAL_FAILURE(AddDataChannel(track, "ChS", 0, true, channel));
    ASSERT_NO_FATAL_FAILURE(SetUpPlane());
  }

  // The scan controller's messages, oldest first, as a client takes them:
  // GetErrorMessage with its three arguments by reference until it fails.
  std::vector<Message> TakeMessages() {
    std::vector<Message> taken;
    while (taken.size() < 100) {
      // Typed references, as the member declares them: the text is the
      // caller's to free.
      LONG type = -1;
      BSTR text = nullptr;
      double time = 0.0;
      VARIANT refs[3];
      for (auto& ref : refs) VariantInit(&ref);
      refs[0].vt = VT_BYREF | VT_I4;
      refs[0].plVal = &type;
      refs[1].vt = VT_BYREF | VT_BSTR;
      refs[1].pbstrVal = &text;
      refs[2].vt = VT_BYREF | VT_R8;
      refs[2].pdblVal = &time;
      const HRESULT hr = Invoke(controller, kGetErrorMessage, {CComVariant(refs[0]), CComVariant(refs[1]), CComVariant(refs[2])},
                                nullptr);
      const std::string message = text ? yrel::com::BstrToUtf8(text) : std::string();
      SysFreeString(text);
      if (FAILED(hr)) break;
      EXPECT_GE(type, 0);
      EXPECT_GT(time, 0.0) << "the message's time";
      taken.push_back({type, message});
    }
    return taken;
  }

  CComPtr<IYrelRastrion> controller;
};

// Each case's range puts the block's centre away from where the previous
// case left the grating (a single block's centre lies at the range's start).
// Free, it takes its travel time; stuck, it is busy until it is released,
// or for good. The unit starts only when it is there, and after the wait's
// five seconds at the latest, with the busy grating named.
TEST_F(ReadinessWaitTest, TheUnitStartsOnceTheGratingIsInPlaceAndAfterFiveSecondsWithTheBusyGratingNamed) {
  clock = std::make_unique<yrel::platform::ManualClock>();
  const ServoEntry& g = Grating();
  CanGateway& gateway = CanGateway::Instance();
  const struct Case {
    const char* what;
    double centre;  // of the track's range, nm
    bool stuck;
    long releaseAfterMs;  // of the test clock after the move command; < 0: never
    std::vector<std::string> busy;  // the busy warnings
  } cases[] = {
      {"a free grating", 600, false, -1, {}},
      {"a grating stuck for a second", 520, true, 1000, {}},
      {"a grating that never arrives", 600, true, -1, {"Hardware is busy for more than 5 s.\nGS1 is busy.\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(SetUpLambdaTrack(c.centre));
    TakeMessages();
    const long from = gateway.ServoValue(g.node, g.subAddress);
    gateway.ClearLog();
    SimulatedBoard::Instance().ClearCommandLog();
    gateway.SetServoStuck(g.node, g.subAddress, c.stuck);
    CComPtr<IDispatch> document;
    uint64_t releasedMs = 0;
    {
      LateRelease release(*clock, c.stuck ? c.releaseAfterMs : -1);
      document = StartScanning();
      releasedMs = release.ReleasedMs();
    }
    ASSERT_TRUE(document) << Shown();
    uint64_t moveMs = 0, startMs = 0;
    long to = 0;
    ASSERT_TRUE(GratingMove(moveMs, to)) << "the start sends the grating on its way";
    ASSERT_NE(to, from) << "to the block's centre, away from where it stood";
    ASSERT_TRUE(ScanStartWithin(clock.get(), startMs)) << "the unit scans";
    const uint64_t travelMs = uint64_t(double(std::labs(to - from)) * 1000.0 / g.speed);
    const uint64_t waited = startMs - moveMs;
    if (!c.stuck) {
      EXPECT_GE(waited, travelMs) << "the unit starts once the grating is there";
      EXPECT_LT(waited, 1000u);
    } else if (c.releaseAfterMs >= 0) {
      EXPECT_GT(releasedMs, 0u) << "the start lasts until the release";
      // Half way when it was released, the rest of the way after.
      EXPECT_GE(startMs, releasedMs + travelMs / 2) << "the unit starts once the grating is there";
      EXPECT_LT(waited, 5000u);
    } else {
      // Five seconds of polls; each poll's device queries take time besides.
      EXPECT_GE(waited, 5000u) << "the wait's time-out";
      gateway.SetServoStuck(g.node, g.subAddress, false);
    }
    std::vector<std::string> busy;
    for (const Message& m : TakeMessages())
      if (m.text.find("busy") != std::string::npos) {
        EXPECT_EQ(m.type, kWarning) << m.text;
        busy.push_back(m.text);
      }
    EXPECT_EQ(busy, c.busy);
    ClientPump pump(clock.get());
    EXPECT_TRUE(pump.UntilScanEnds(session)) << "the scan runs to its end";
    EXPECT_EQ(Shown(), "") << "the warning goes to the error list alone";
    Call(session, darvo::kCloseAllImageWindows, {SHORT(0)});
  }
}

}  // namespace
}  // namespace ReadinessWait
