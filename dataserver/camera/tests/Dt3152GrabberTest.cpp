// The monochrome frame grabber's driver on its simulated libraries: faults,
// formats, frames acquired through the library, single and live grabs into
// a store against the sensor's picture.
#include "dataserver/camera/drivers/Dt3152Grabber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/camera/GrabberLibrary.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/base/Module.h"
#include "platform/instrument/camera/SensorModel.h"
#include "platform/instrument/camera/dt/SimulatedDt.h"
#include "platform/win/UiService.h"

namespace {

class Dt3152GrabberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGrabberLibraryFolder(nullptr);
    CSafeString path;
    ASSERT_TRUE(GetGrabberLibraryPath(path, "OLFG32.DLL"));
    frames = LoadLibraryA(path);
    ASSERT_NE(frames, nullptr);
    setFault = reinterpret_cast<void (*)(int)>(reinterpret_cast<void*>(GetProcAddress(frames, "SimulatedDtSetFault")));
    takeLog = reinterpret_cast<int (*)(char*, int)>(reinterpret_cast<void*>(GetProcAddress(frames, "SimulatedDtLog")));
    reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddress(frames, "SimulatedDtReset")))();
    yrel::platform::TakeUiCalls();
    driver = new CDt3152Grabber();
  }
  void TearDown() override {
    driver->Release();
    if (store) store->Release();
    setFault(kDtNoFault);
    SetGrabberLibraryFolder(nullptr);
    FreeLibrary(frames);
  }
  std::string Log() {
    std::vector<char> text(1 << 16);
    takeLog(text.data(), static_cast<int>(text.size()));
    return text.data();
  }
  void MakeStore(int samples, int lines) {
    const int types[1] = {1};
    store = new CImageDataStore();
    ASSERT_TRUE(store->Allocate(1, 1, 1, lines, samples, types, 0, nullptr));
    store->SetCameraChannel(CImageDataStore::kCameraGrey, 0);
  }
  // The store against acquisition `frame`, the window centred in it.
  void ExpectFrame(int frame) {
    const CImageGeometry geometry = store->GetGeometry();
    const int x0 = (driver->GetOffsetX() + (driver->GetSensorWidth() - driver->GetFrameWidth()) / 2);
    const int y0 = (driver->GetOffsetY() + (driver->GetSensorHeight() - driver->GetFrameHeight()) / 2);
    std::vector<BYTE> line(geometry.m_nSamples);
    for (DWORD y = 0; y < geometry.m_nLines; ++y) {
      ASSERT_TRUE(store->ReadLine(0, 0, 0, static_cast<int>(y), static_cast<int>(line.size()), 1, line.data()));
      for (DWORD x = 0; x < geometry.m_nSamples; ++x)
        ASSERT_EQ(line[x], yrel::instrument::SensorSample(x0 + static_cast<int>(x), y0 + static_cast<int>(y), frame, 0, 8))
            << x << "," << y;
    }
  }

  HMODULE frames = nullptr;
  void (*setFault)(int) = nullptr;
  int (*takeLog)(char*, int) = nullptr;
  CDt3152Grabber* driver = nullptr;
  CImageDataStore* store = nullptr;
};

TEST_F(Dt3152GrabberTest, MissingLibrariesAndDevicesMakeOpenFailSilently) {
  SetGrabberLibraryFolder("/nonexistent-grabber-folder");
  EXPECT_FALSE(driver->Open("CCIR"));
  SetGrabberLibraryFolder(nullptr);
  setFault(kDtNoDevice);
  EXPECT_FALSE(driver->Open("CCIR"));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  setFault(kDtNoFault);
  EXPECT_TRUE(driver->Open("CCIR"));
}

TEST_F(Dt3152GrabberTest, FormatsSetTheSensorAndChannelsGoUpToFour) {
  struct Case {
    const char* camera;
    int width, height;
  } cases[] = {{"CCIR", 768, 576}, {"RS170", 640, 480}};
  for (const Case& c : cases) {
    ASSERT_TRUE(driver->Open(c.camera)) << c.camera;
    EXPECT_EQ(driver->GetSensorWidth(), c.width);
    EXPECT_EQ(driver->GetSensorHeight(), c.height);
  }
  EXPECT_FALSE(driver->Open("PAL"));
  EXPECT_TRUE(driver->SelectChannel("Channel 4"));
  EXPECT_FALSE(driver->SelectChannel("Channel 5"));
  CDt3152Grabber* fresh = new CDt3152Grabber();
  EXPECT_TRUE(fresh->Open(nullptr)) << "no format: the sensor stays unknown";
  EXPECT_EQ(fresh->GetSensorWidth(), 0);
  fresh->Release();
}

TEST_F(Dt3152GrabberTest, ASingleGrabAcquiresIntoFrameAAndCopiesTheWindow) {
  ASSERT_TRUE(driver->Open("CCIR"));
  driver->SetFrameWidth(100);
  driver->SetFrameHeight(60);
  driver->SetOffsetX(20);
  driver->SetOffsetY(-5);
  MakeStore(100, 60);
  ASSERT_TRUE(driver->PrepareGrab(store, FALSE));
  EXPECT_EQ(Log(), "OlFgAllocateBuiltInFrame(1,0xFFFF)\nOlFgMapFrame\nOlFgAllocateBuiltInFrame(1,0xFFFF)\nOlFgMapFrame\n");
  ASSERT_TRUE(driver->StartSingleGrab(nullptr));
  EXPECT_EQ(Log(), "OlFgAcquireFrameToDevice\n");
  ASSERT_TRUE(driver->CopyFrame(store, FALSE));
  ExpectFrame(0);
  EXPECT_TRUE(driver->EndGrab(nullptr, store, FALSE));
}

TEST_F(Dt3152GrabberTest, ALiveGrabShowsTheCompletedFrameInPlaceUntilTheEnd) {
  ASSERT_TRUE(driver->Open("CCIR"));
  driver->SetFrameWidth(64);
  driver->SetFrameHeight(32);
  MakeStore(64, 32);
  ASSERT_TRUE(driver->PrepareGrab(store, TRUE));
  ASSERT_TRUE(driver->StartNextGrab(nullptr));
  ASSERT_TRUE(driver->StartNextGrab(nullptr));
  ASSERT_TRUE(driver->CopyFrame(store, TRUE));
  ExpectFrame(0);
  ASSERT_TRUE(driver->StartNextGrab(nullptr));
  ASSERT_TRUE(driver->CopyFrame(store, TRUE));
  ExpectFrame(1);
  EXPECT_NE(Log().find("OlFgIsAsyncAcquireJobDone\nOlFgAsyncAcquireFrameToDevice\n"), std::string::npos)
      << "each start waits for the pending acquisition";
  ASSERT_TRUE(driver->EndGrab(nullptr, store, TRUE));
  driver->Close();
  ExpectFrame(1);  // copied: the frames are gone
}

TEST_F(Dt3152GrabberTest, BoardMemoryForOneFrameOrNoneMakesThePreparationFail) {
  ASSERT_TRUE(driver->Open("CCIR"));
  MakeStore(64, 32);
  for (int fault : {kDtOneFrame, kDtNoFrame}) {
    driver->Close();
    ASSERT_TRUE(driver->Open("CCIR"));
    setFault(fault);
    EXPECT_FALSE(driver->PrepareGrab(store, FALSE)) << fault;
    EXPECT_FALSE(driver->StartNextGrab(nullptr)) << "no start without frames";
    setFault(kDtNoFault);
  }
}

}  // namespace
