// The light a busy host counts at the points of a position scan on the
// simulated unit, unpaced: a point's window, armed a while after the stage
// stood still at its place, holds that place's photons and none of the place
// before, as on a real unit, which hands over only what has arrived.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hardware/fcs/PhotonWords.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/ScsiLink.h"
#include "hardware/link/YrelDsp.h"
#include "hardware/testing/BoardFixture.h"
#include "hardware/testing/MapRecord.h"
#include "platform/atl/CComPtr.h"
#include "platform/instrument/CanGateway.h"

namespace yrel::hardware {
namespace {

using instrument::CanGateway;
using instrument::FcsSample;
using testing::MapRecord;

constexpr double kTicksPerSecond = 20e6;
constexpr int64_t kWindow = 1000000;  // 0.05 s, a scan point's count window
// The chamber under X = 1000 steps; the plain sample elsewhere.
constexpr long kChamber = 1000, kPlain = 3000;

class ScanPointLightTest : public testing::BoardFixture {
 protected:
  void SetUp() override {
    ScsiLinkRecord link;
    link.name = "SCSI1";
    InterfaceRegistry::Instance().Clear();
    auto scsi = std::make_unique<CiSCSI>(link);
    ASSERT_TRUE(scsi->Init());
    ASSERT_TRUE(InterfaceRegistry::Instance().Add(std::move(scsi)));
    const MapRecord record{{"ID Available", std::string("Dsp1")}, {"Status", std::string("")},
                           {"Clock", 50.0},                        {"Software File", std::string("bin\\dsp.out")},
                           {"Control", std::string("SCSI1")},     {"Summary", std::string("scan electronics")}};
    testing::WriteProgramFile("dsp.out");
    CComObject<CYrelDsp>* object = nullptr;
    ASSERT_EQ(CComObject<CYrelDsp>::CreateInstance(&object), S_OK);
    dsp = object;
    ASSERT_TRUE(object->ReadFieldsData(record, false, false));
    ASSERT_TRUE(object->Init());
  }
  void TearDown() override {
    if (dsp) static_cast<CYrelDsp*>(dsp.p)->Close();
    dsp.Release();
    InterfaceRegistry::Instance().Clear();
    board().SetUnpaced(false);
    board().SetFcsPlaces({});
    CanGateway::Instance().MoveStageByHand('O', 0, 0);
  }

  CComPtr<IYrelDsp> dsp;
};

// A host that needs 0.75 s for each second of photons it handles, as on a
// loaded machine: it reads the unit through the link's two grab buffers and
// counts a point's window from the first piece it handles after the arm.
class BusyHost {
 public:
  explicit BusyHost(IYrelDspGrabBuffers* grab) : grab_(grab), thread_([this] { Run(); }) {}
  ~BusyHost() {
    stop_ = true;
    thread_.join();
  }
  // Arms a window; answers its photons per second over both channels, or
  // a negative number when no window was counted within 10 s.
  double Point() {
    std::unique_lock<std::mutex> lock(lock_);
    armed_ = true;
    elapsed_ = 0;
    photons_ = 0;
    if (!counted_.wait_for(lock, std::chrono::seconds(10), [&] { return !armed_; })) return -1;
    return double(photons_) * kTicksPerSecond / double(elapsed_);
  }

 private:
  void Run() {
    while (!stop_) {
      long bytes = 0, stamps = 0, handle = 0;
      void* data = nullptr;
      if (grab_->WaitForNextGrabBuffer(0.2, &bytes, &data, &stamps, &handle) != S_OK) continue;
      const auto* words = static_cast<const uint16_t*>(data);
      const size_t count = data && bytes > 0 ? size_t(bytes) / 2 : 0;
      {
        std::lock_guard<std::mutex> guard(lock_);
        if (armed_) {
          const FcsConsumed taken = ConsumeWords(words, count, kWindow - elapsed_);
          uint64_t one = 0, two = 0;
          CountPhotons(words, taken.words, &one, &two);
          photons_ += one + two;
          elapsed_ += taken.ticks;
          if (elapsed_ >= kWindow) {
            armed_ = false;
            counted_.notify_all();
          }
        }
      }
      const int64_t ticks = ConsumeWords(words, count, int64_t(1) << 31).ticks;
      std::this_thread::sleep_for(std::chrono::microseconds(int64_t(0.75 * double(ticks) / kTicksPerSecond * 1e6)));
      grab_->ReleaseGrabBuffer(handle);
    }
  }

  IYrelDspGrabBuffers* grab_;
  std::mutex lock_;
  std::condition_variable counted_;
  bool armed_ = false;
  int64_t elapsed_ = 0;
  uint64_t photons_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(ScanPointLightTest, ABusyHostsPointsShowTheLightOfTheirPlaceAndNoneOfThePlaceBefore) {
  FcsSample plain;
  plain.seed = 61;
  FcsSample bright = plain;
  bright.countRate = 800e3;
  bright.seed = 62;
  board().SetFcsSample(plain);
  board().SetFcsPlaces({{kChamber, 0, 50, bright}});
  board().SetUnpaced(true);
  CanGateway::Instance().MoveStageByHand('O', kPlain, 0);
  ASSERT_EQ(dsp->FCSEnter(), S_OK);
  ASSERT_EQ(dsp->FCSSwitchAPDs(TRUE), S_OK);
  ASSERT_EQ(dsp->FCSSwitchAOTFs(5, TRUE), S_OK);
  ASSERT_EQ(dsp->FCSStartMeasure(), S_OK);
  CComQIPtr<IYrelDspGrabBuffers> grab(dsp.p);
  ASSERT_TRUE(grab);
  std::vector<std::string> wrong;
  {
    BusyHost host(grab);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Into the chamber and out again: a window armed 0.1 s after the stage
    // stands still at a place counts that place's light (0.2 and 0.8 Mcps;
    // the molecules vary a 0.05 s reading by some 10 %).
    for (int point = 0; point < 10; ++point) {
      const bool inChamber = point % 2 == 0;
      CanGateway::Instance().MoveStageByHand('O', inChamber ? kChamber : kPlain, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const double rate = host.Point();
      ASSERT_GE(rate, 0) << "point " << point << ": no window counted in 10 s";
      const double truth = (inChamber ? bright : plain).countRate;
      if (std::abs(rate - truth) > 0.3 * (bright.countRate - plain.countRate))
        wrong.push_back("point " + std::to_string(point) + (inChamber ? " (chamber)" : " (plain)") + ": " +
                        std::to_string(rate) + " photons/s for " + std::to_string(truth));
    }
    // The host reads on until the unit's stream has drained.
    ASSERT_EQ(dsp->FCSStopMeasure(), S_OK);
    VARIANT_BOOL grabbing = VARIANT_TRUE;
    for (int i = 0; i < 1000 && grabbing; ++i) {
      dsp->IsGrabbing(&grabbing);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(grabbing, VARIANT_FALSE) << "the stream did not drain in 10 s";
  }
  EXPECT_EQ(wrong, std::vector<std::string>()) << "points that counted the place before";
}

}  // namespace
}  // namespace yrel::hardware
