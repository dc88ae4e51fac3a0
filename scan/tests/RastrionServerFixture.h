#pragma once
// A client's view of the scan controller: "Rastrion.YrelRastrion" created by
// ProgID beside the booted hardware server, scanning the simulated instrument
// unpaced, and a data server image store for it to fill.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dataserver/image/ImageDataBridge.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/win/UiService.h"
#include "scan/hardware/tests/KetraSession.h"

// Waits (yielding) until the condition holds or the unit has produced
// `lines` more lines without it.
template <class Condition>
bool Within(uint64_t lines, Condition condition) {
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  const uint64_t limit = board.LinesProduced() + lines;
  for (;;) {
    if (condition()) return true;
    if (board.LinesProduced() > limit && !condition()) return false;
    Sleep(1);
  }
}

inline bool Scanning(IYrelRastrion* rastrion) {
  BOOL scanning = 0;
  return SUCCEEDED(rastrion->IsScanning(&scanning)) && scanning == VARIANT_TRUE;
}

// A data server image store of 8-bit samples behind its bridge.
struct BridgedImage {
  explicit BridgedImage(int channels = 1, int samples = 128, int lines = 16) {
    store = new CImageDataStore;
    const std::vector<int> types(size_t(channels), 1);
    ok = store->Allocate(channels, 1, 1, lines, samples, types.data(), 0, nullptr) == 1 &&
         CreateImageDataBridge(&bridge) == S_OK;
    if (ok) {
      bridge->SetStore(store);
      ok = bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)) == S_OK;
    }
  }
  ~BridgedImage() {
    if (image) image->Release();
    if (store) store->Release();
  }
  // Every sample of the first channel set to the value.
  bool Fill(unsigned char value, int samples, int lines) {
    for (int y = 0; y < lines; ++y) {
      void* data = nullptr;
      LONG slot = -1;
      if (bridge->LockLine(0, 0, 0, y, TRUE, &slot, &data) != S_OK || !data) return false;
      std::memset(data, value, size_t(samples));
      bridge->ReleaseBuffer(slot);
    }
    return true;
  }
  // Line y of the first channel's first plane.
  std::vector<unsigned char> Line(int y, int samples) {
    void* data = nullptr;
    LONG slot = -1;
    std::vector<unsigned char> copy;
    if (bridge->LockLine(0, 0, 0, y, FALSE, &slot, &data) == S_OK && data) {
      copy.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + samples);
      bridge->ReleaseBuffer(slot);
    }
    return copy;
  }
  BridgedImage(const BridgedImage&) = delete;
  BridgedImage& operator=(const BridgedImage&) = delete;
  CImageDataStore* store = nullptr;
  CImageDataBridge* bridge = nullptr;
  IUnknown* image = nullptr;
  bool ok = false;
};

class RastrionServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(session.Boot());
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(RASTRION_SERVER_PATH), S_OK);
    ASSERT_EQ(rastrion.CoCreateInstance(u"Rastrion.YrelRastrion"), S_OK);
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(true);
  }
  void TearDown() override {
    if (rastrion) rastrion->Initialize(nullptr);
    rastrion.Release();
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(false);
    yrel::platform::TakeUiCalls();
  }
  // Binds the image, grabs one frame into it and unbinds it: the bytes
  // grabbed, or 0 when the grab could not be run.
  ULONG GrabSingleFrame(BridgedImage& image) {
    if (!image.ok || rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, image.image) != S_OK) return 0;
    ULONG high = 0, low = 0;
    const bool ran = rastrion->StartSingleGrab() == S_OK && Within(100000, [&] { return !Scanning(rastrion); }) &&
                     rastrion->GetProgressBytesGrabbed(&high, &low) == S_OK;
    rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr);
    return ran ? low : 0;
  }
  KetraSession session;
  CComPtr<IYrelRastrion> rastrion;
};
