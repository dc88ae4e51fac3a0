// A data server recording connected to "Rastrion.YrelRastrion" on the booted
// simulated instrument: its records set the frame, its store is bound, and
// the continuous scan it starts fills the store until Halt.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "interfaces/scan/OldRastrion.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/win/UiService.h"
#include "scan/hardware/tests/KetraSession.h"
#include "scan/tests/RastrionServerFixture.h"

namespace {

using yrel::document::testing::RecordingTreeBuilder;

// Runs a recording tree against the scan controller and compares the bytes that end up in the
// image store. Each test sets up tracks and frame size on the inherited recording, connects it
// through the compatibility interface, sends the settings to the hardware, binds a store behind
// its bridge and starts the scan from the recording. Progress is then polled on the controller
// itself, and the lines are read back through the bridge. The store has to match the recording's
// lines, samples and sample size, and it is unbound before its references are dropped. The
// simulated board is shared by the whole process, so its pacing is restored after each test.
class RastrionRecordingScan : public ::testing::Test, protected RecordingTreeBuilder {
 protected:
  void SetUp() override {
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    // A fatal failure inside Boot returns only from Boot; the wrapper stops SetUp as well.
    ASSERT_NO_FATAL_FAILURE(session.Boot());
    app = std::make_unique<CDarvoApp>();
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(RASTRION_SERVER_PATH), S_OK);
    ASSERT_EQ(rastrion.CoCreateInstance(u"Rastrion.YrelRastrion"), S_OK);
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(true);
    ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
    ASSERT_EQ(rastrion->QueryInterface(IID_IOldRastrion, reinterpret_cast<void**>(&old)), S_OK);
  }
  // Also runs when SetUp stopped early, hence the null check on the controller. The recording is
  // disconnected first, while the compatibility interface it was connected with is still held, and
  // the app goes after both controller pointers.
  void TearDown() override {
    recording->Disconnect();
    old.Release();
    if (rastrion) rastrion->Initialize(nullptr);
    rastrion.Release();
    app.reset();
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(false);
    yrel::platform::TakeUiCalls();
    yrel::platform::ClearUiScript();
  }
  // A failed call reads as not scanning, so it also satisfies a wait for the end of the scan.
  bool Scanning() {
    BOOL scanning = 0;
    return SUCCEEDED(rastrion->IsScanning(&scanning)) && scanning != 0;
  }
  // Joins the two 32-bit halves, so high 1 and low 0 give 4294967296. The high half is widened
  // before the shift, as shifting a 32-bit value by 32 is undefined. A failed call counts as 0
  // bytes, which keeps a wait for data waiting.
  uint64_t BytesGrabbed() {
    ULONG high = 0, low = 0;
    if (FAILED(rastrion->GetProgressBytesGrabbed(&high, &low))) return 0;
    return (uint64_t(high) << 32) | low;
  }

  KetraSession session;
  std::unique_ptr<CDarvoApp> app;
  CComPtr<IYrelRastrion> rastrion;
  CComPtr<IOldRastrion> old;
};

TEST_F(RastrionRecordingScan, ARecordingsContinuousFrameScanFillsItsStoreUntilHalt) {
  COleTrack* track = Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  auto* data = static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(0));
  // Image channel 0 is the only one the store below has, and the one the lines are read from.
  data->SetMMFIndex(0);
  data->SetBitsPerSample(8);
  recording->SetScanMode("Plane");
  recording->SetSamplesPerLine(128);
  recording->SetLinesPerPlane(16);
  recording->SetPlanesPerVolume(1);
  recording->SetZoomX(1.0);
  recording->SetZoomY(1.0);
  ASSERT_TRUE(recording->Connect(session.Document(), old, nullptr));
  ASSERT_TRUE(recording->SendAllToHardware());

  CImageDataStore* store = new CImageDataStore;
  const int types[] = {1};
  ASSERT_EQ(store->Allocate(1, 1, 1, 16, 128, types, 0, nullptr), 1);
  CImageDataBridge* bridge = nullptr;
  ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
  bridge->SetStore(store);
  // Presets each sample to 0xFF, a value the scanned counts are expected to stay below, so a line
  // the scan never reached shows up afterwards. Each lock yields a slot that has to be given back.
  for (int y = 0; y < 16; ++y) {
    void* line = nullptr;
    LONG slot = -1;
    ASSERT_EQ(bridge->LockLine(0, 0, 0, y, TRUE, &slot, &line), S_OK);
    std::fill_n(static_cast<unsigned char*>(line), 128, 0xFF);
    bridge->ReleaseBuffer(slot);
  }
  IUnknown* image = nullptr;
  // This reference is the one released at the end of the test; the plain bridge pointer is used
  // only before that.
  ASSERT_EQ(bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)), S_OK);
  ASSERT_TRUE(recording->SetDestinationImage(0, FALSE, image));

  // Success is -1 here, not an error. The first argument TRUE makes the scan continuous; the tests
  // that pass FALSE wait for it to end by itself.
  ASSERT_EQ(recording->StartScan(TRUE, FALSE, FALSE, FALSE, 1), -1);
  // One frame is 128 * 16 = 2048 bytes, so 6144 bytes can't come from a single frame. The limit
  // counts lines produced by the board, not time.
  ASSERT_TRUE(Within(100000, [&] { return BytesGrabbed() >= 3 * 128 * 16; })) << "frame after frame";
  EXPECT_TRUE(Scanning());
  EXPECT_EQ(BytesGrabbed() % 128, 0u) << "whole lines of the recording's width";
  ASSERT_TRUE(recording->Halt());
  // The end is polled for after Halt, so the store is read back once the controller no longer
  // reports a scan.
  ASSERT_TRUE(Within(100000, [&] { return !Scanning(); }));
  EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning());
  for (int y = 0; y < 16; ++y) {
    void* line = nullptr;
    LONG slot = -1;
    ASSERT_EQ(bridge->LockLine(0, 0, 0, y, FALSE, &slot, &line), S_OK);
    const unsigned char* samples = static_cast<const unsigned char*>(line);
    EXPECT_EQ(std::count(samples, samples + 128, 0xFF), 0) << "line " << y << " was written";
    bridge->ReleaseBuffer(slot);
  }
  ASSERT_TRUE(recording->SetDestinationImage(0, FALSE, nullptr));
  image->Release();
  store->Release();
}

// Each scan draws photon noise of its own: two scans of one frame at the
// same settings differ pixel by pixel but hold the same mean, and the same
// noise seed set before each scan gives the same frame again.
TEST_F(RastrionRecordingScan, EachScanDrawsItsOwnNoiseAndASeedRepeatsIt) {
  COleTrack* track = Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  auto* data = static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(0));
  data->SetMMFIndex(0);
  data->SetBitsPerSample(8);
  recording->SetScanMode("Plane");
  recording->SetSamplesPerLine(128);
  recording->SetLinesPerPlane(64);
  recording->SetPlanesPerVolume(1);
  recording->SetZoomX(1.0);
  recording->SetZoomY(1.0);
  ASSERT_TRUE(recording->Connect(session.Document(), old, nullptr));
  ASSERT_TRUE(recording->SendAllToHardware());
  CImageDataStore* store = new CImageDataStore;
  const int types[] = {1};
  ASSERT_EQ(store->Allocate(1, 1, 1, 64, 128, types, 0, nullptr), 1);
  CImageDataBridge* bridge = nullptr;
  ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
  bridge->SetStore(store);
  IUnknown* image = nullptr;
  ASSERT_EQ(bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)), S_OK);
  ASSERT_TRUE(recording->SetDestinationImage(0, FALSE, image));
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  // The assertions return only from the lambda, so callers wrap it to stop the test too. Every
  // scan writes into the same store, so the frame is copied out before the next one starts.
  const auto scan = [&](std::vector<unsigned char>& frame) {
    frame.clear();
    ASSERT_EQ(recording->StartScan(FALSE, FALSE, FALSE, FALSE, 1), -1);
    ASSERT_TRUE(Within(100000, [&] { return !Scanning(); }));
    for (int y = 0; y < 64; ++y) {
      void* line = nullptr;
      LONG slot = -1;
      ASSERT_EQ(bridge->LockLine(0, 0, 0, y, FALSE, &slot, &line), S_OK);
      const auto* samples = static_cast<const unsigned char*>(line);
      frame.insert(frame.end(), samples, samples + 128);
      bridge->ReleaseBuffer(slot);
    }
  };
  const auto mean = [](const std::vector<unsigned char>& frame) {
    double sum = 0;
    for (unsigned char v : frame) sum += v;
    return sum / double(frame.size());
  };
  std::vector<unsigned char> first, second, seeded, again;
  ASSERT_NO_FATAL_FAILURE(scan(first));
  ASSERT_NO_FATAL_FAILURE(scan(second));
  // Checked before the means are taken, since an empty frame would divide by zero.
  ASSERT_EQ(first.size(), 64u * 128u);
  size_t differing = 0;
  // Each differing pixel adds 1. More than 2048 of the 8192 have to differ; the bound leaves room
  // for pixels that draw the same count by chance.
  for (size_t i = 0; i < first.size(); ++i) differing += first[i] != second[i];
  EXPECT_GT(differing, first.size() / 4) << "the second scan has noise of its own";
  // The frame means of 8192 samples hold the specimen's within the noise.
  EXPECT_NEAR(mean(first), mean(second), 0.03 * mean(first));
  board.SetNoiseSeed(42);
  ASSERT_NO_FATAL_FAILURE(scan(seeded));
  board.SetNoiseSeed(42);
  ASSERT_NO_FATAL_FAILURE(scan(again));
  EXPECT_EQ(seeded, again) << "the same seed gives the same noise";
  // Had the seeded scans left the store untouched, both would equal the second frame and the
  // comparison above would still pass.
  EXPECT_NE(seeded, second);
  ASSERT_TRUE(recording->SetDestinationImage(0, FALSE, nullptr));
  image->Release();
  store->Release();
}

// Two tracks of two channels as the data server describes them: each image
// channel of the recording's store holds the lines the unit produced for
// its track and detector.
TEST_F(RastrionRecordingScan, ARecordingsTwoTrackFrameLandsChannelByChannel) {
  for (int bits : {8, 12}) {
    SCOPED_TRACE(bits);
    long index = 0;
    for (long order : {1, 2}) {
      // The second pass, at 12 bits, finds the tracks made by the first and only changes their
      // settings.
      COleTrack* track = recording->GetTrackByMultiplexOrder(order);
      if (!track) track = Track(order, {{"Ch1", true}, {"Ch2", true}}, {{"Ch1", true}, {"Ch2", true}});
      for (long c = 0; c < 2; ++c) {
        auto* data = static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(c));
        // The index runs on across the tracks: the first gets image channels 0 and 1, the second 2
        // and 3.
        data->SetMMFIndex(index++);
        data->SetBitsPerSample(bits);
      }
    }
    recording->SetScanMode("Plane");
    recording->SetSamplesPerLine(128);
    recording->SetLinesPerPlane(16);
    recording->SetPlanesPerVolume(1);
    recording->SetZoomX(1.0);
    recording->SetZoomY(1.0);
    ASSERT_TRUE(recording->Connect(session.Document(), old, nullptr));
    ASSERT_TRUE(recording->SendAllToHardware());
    // A 12-bit sample takes two bytes in the store, so a line of 128 samples is 256 bytes long.
    const int type = bits == 8 ? 1 : 2, bytes = bits == 8 ? 1 : 2;
    CImageDataStore* store = new CImageDataStore;
    const int types[] = {type, type, type, type};
    ASSERT_EQ(store->Allocate(4, 1, 1, 16, 128, types, 0, nullptr), 1);
    CImageDataBridge* bridge = nullptr;
    ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
    bridge->SetStore(store);
    IUnknown* image = nullptr;
    ASSERT_EQ(bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)), S_OK);
    ASSERT_TRUE(recording->SetDestinationImage(0, FALSE, image));
    ASSERT_EQ(recording->StartScan(FALSE, FALSE, FALSE, FALSE, 1), -1);
    ASSERT_TRUE(Within(100000, [&] { return !Scanning(); })) << "one frame of each track ends the scan";
    // Four channels of 128 * 16 samples: 8192 bytes at 8 bits, 16384 at 12.
    EXPECT_EQ(BytesGrabbed(), uint64_t(4 * 128 * 16 * bytes));
    auto& board = yrel::instrument::SimulatedBoard::Instance();
    for (int channel = 0; channel < 4; ++channel)
      for (int y = 0; y < 16; ++y) {
        void* line = nullptr;
        LONG slot = -1;
        ASSERT_EQ(bridge->LockLine(channel, 0, 0, y, FALSE, &slot, &line), S_OK);
        const auto* samples = static_cast<const unsigned char*>(line);
        // Undoes the numbering given above: channel 3 is track 3 / 2 = 1 and detector 3 % 2 = 1,
        // both counted from 0.
        EXPECT_EQ(std::vector<BYTE>(samples, samples + 128 * bytes), board.ReferenceLine(uint64_t(y), channel / 2, channel % 2, 128))
            << "channel " << channel << " line " << y;
        bridge->ReleaseBuffer(slot);
      }
    ASSERT_TRUE(recording->SetDestinationImage(0, FALSE, nullptr));
    // Lets the next pass connect afresh with the other sample size. TearDown disconnects once
    // more, so a repeated call has to be harmless.
    recording->Disconnect();
    image->Release();
    store->Release();
  }
}

}  // namespace
