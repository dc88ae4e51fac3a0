// The video frame grabber's driver on the simulated imaging library: the
// library faults, formats and channels, the set-up and picture calls it
// sends, single and live grabs into a store against the sensor's picture.
#include "dataserver/camera/drivers/MeteorIIGrabber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/camera/GrabberLibrary.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/base/Module.h"
#include "platform/instrument/camera/SensorModel.h"
#include "platform/instrument/camera/mil/SimulatedMil.h"
#include "platform/win/UiService.h"

namespace {

class MeteorIIGrabberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGrabberLibraryFolder(nullptr);
    CSafeString path;
    ASSERT_TRUE(GetGrabberLibraryPath(path, "MIL.DLL"));
    mil = LoadLibraryA(path);
    ASSERT_NE(mil, nullptr) << static_cast<const char*>(path);
    setFault = reinterpret_cast<void (*)(int)>(reinterpret_cast<void*>(GetProcAddress(mil, "SimulatedMilSetFault")));
    takeLog = reinterpret_cast<int (*)(char*, int)>(reinterpret_cast<void*>(GetProcAddress(mil, "SimulatedMilLog")));
    reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddress(mil, "SimulatedMilReset")))();
    yrel::platform::TakeUiCalls();
    driver = new CMeteorIIGrabber();
  }
  void TearDown() override {
    driver->Release();
    if (store) store->Release();
    setFault(kMilNoFault);
    SetGrabberLibraryFolder(nullptr);
    FreeLibrary(mil);
  }
  std::string Log() {
    std::vector<char> text(1 << 20);
    takeLog(text.data(), static_cast<int>(text.size()));
    return text.data();
  }
  // A store shaped as the grab job shapes it for the driver's frame.
  void MakeStore() {
    const int bands = driver->IsColour() ? 3 : 1;
    const int types[3] = {1, 1, 1};
    store = new CImageDataStore();
    ASSERT_TRUE(store->Allocate(bands, 1, 1, driver->GetFrameHeight() / driver->GetBinningY(),
                                driver->GetFrameWidth() / driver->GetBinningX(), types, 0, nullptr));
    if (bands == 3) {
      for (int k = 0; k < 3; ++k) store->SetCameraChannel(static_cast<CImageDataStore::CameraChannel>(1 + k), k);
    } else {
      store->SetCameraChannel(CImageDataStore::kCameraGrey, 0);
    }
  }
  void ExpectFrame(int frame) {
    const CImageGeometry geometry = store->GetGeometry();
    const int left = driver->GetOffsetX() + (driver->GetSensorWidth() - driver->GetFrameWidth()) / 2;
    const int top = driver->GetOffsetY() + (driver->GetSensorHeight() - driver->GetFrameHeight()) / 2;
    std::vector<BYTE> line(geometry.m_nSamples);
    for (DWORD c = 0; c < geometry.m_nChannels; ++c)
      for (DWORD y = 0; y < geometry.m_nLines; ++y) {
        ASSERT_TRUE(store->ReadLine(static_cast<int>(c), 0, 0, static_cast<int>(y), static_cast<int>(line.size()), 1,
                                    line.data()));
        for (DWORD x = 0; x < geometry.m_nSamples; ++x)
          ASSERT_EQ(line[x], yrel::instrument::SensorSample(left + static_cast<int>(x) * driver->GetBinningX(),
                                                            top + static_cast<int>(y) * driver->GetBinningY(), frame,
                                                            static_cast<int>(c), 8))
              << "band " << c << " at " << x << "," << y;
      }
  }

  HMODULE mil = nullptr;
  void (*setFault)(int) = nullptr;
  int (*takeLog)(char*, int) = nullptr;
  CMeteorIIGrabber* driver = nullptr;
  CImageDataStore* store = nullptr;
};

TEST_F(MeteorIIGrabberTest, EachLibraryFaultMakesOpenFailSilently) {
  struct Case {
    const char* what;
    const char* folder;  // null: the module's
    int fault;
  } cases[] = {
      {"no library in the folder", "/nonexistent-grabber-folder", kMilNoFault},
      {"an entry point missing", "incomplete", kMilNoFault},
      {"no system", nullptr, kMilNoSystem},
      {"no digitizer", nullptr, kMilNoDigitizer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string folder;
    if (c.folder && c.folder[0] != '/') {
      CSafeString own;
      ASSERT_TRUE(GetGrabberLibraryPath(own, c.folder));
      folder = static_cast<const char*>(own);
    } else if (c.folder) {
      folder = c.folder;
    }
    SetGrabberLibraryFolder(c.folder ? folder.c_str() : nullptr);
    setFault(c.fault);
    EXPECT_FALSE(driver->Open("PAL"));
    EXPECT_FALSE(driver->SelectChannel("Channel 1")) << "no digitizer";
    EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
    driver->Close();
  }
}

TEST_F(MeteorIIGrabberTest, FormatsGiveTheirSensorAndColourAndUnknownCamerasAreRefused) {
  struct Case {
    const char* camera;
    int width, height;
    BOOL colour;
  } cases[] = {{"PAL", 768, 576, TRUE}, {"CCIR", 768, 576, FALSE}, {"RS170", 640, 480, FALSE},
               {"NTSC_YC", 640, 480, TRUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera);
    ASSERT_TRUE(driver->Open(c.camera));
    EXPECT_EQ(driver->GetSensorWidth(), c.width) << "inquired 770 or 640, in steps of 4";
    EXPECT_EQ(driver->GetSensorHeight(), c.height);
    EXPECT_EQ(driver->IsColour(), c.colour);
    EXPECT_EQ(driver->HasHueSaturation(), c.colour);
    EXPECT_EQ(driver->GetFrameWidth(), c.width) << "the default window is cut to the sensor";
  }
  EXPECT_FALSE(driver->Open("SECAM"));
  CSafeString name;
  EXPECT_TRUE(driver->GetName(name));
  EXPECT_STREQ(name, "Matrox Meteor-II");
  EXPECT_TRUE(driver->GetCameraName(5, name));
  EXPECT_STREQ(name, "PAL_YC");
  EXPECT_FALSE(driver->GetCameraName(6, name));
  EXPECT_EQ(driver->GetCameraCount(), 6);
}

TEST_F(MeteorIIGrabberTest, TheSetUpAndEachSettingReachTheDigitizer) {
  ASSERT_TRUE(driver->Open("CCIR"));
  const std::string setUp = Log();
  EXPECT_NE(setUp.find("MappAlloc(0x8000000)\nMsysAlloc(descriptor,0,0)\n"), std::string::npos) << setUp;
  EXPECT_NE(setUp.find("MdigAlloc(0,M_CCIR,0x10000000)\nMdigChannel(0x20000000)\n"), std::string::npos) << setUp;
  EXPECT_NE(setUp.find("MdigControl(4022,768)\nMdigControl(4023,576)\nMdigControl(4024,0)\nMdigControl(4025,0)\n"
                       "MdigControl(4075,-9999)\n"),
            std::string::npos)
      << setUp;
  EXPECT_EQ(setUp.find("MdigReference(4006"), std::string::npos) << "a grey format has no hue";

  const struct Step {
    const char* what;
    void (*act)(CMeteorIIGrabber*);
    const char* sent;
  } steps[] = {
      {"same format, another input", [](CMeteorIIGrabber* d) { EXPECT_TRUE(d->SelectChannel("Channel 2")); },
       "MdigChannel(0x40000000)\n"},
      {"the fourth input", [](CMeteorIIGrabber* d) { EXPECT_TRUE(d->SelectChannel("Channel 4")); },
       "MdigChannel(0x1000000)\n"},
      {"no fifth input", [](CMeteorIIGrabber* d) { EXPECT_FALSE(d->SelectChannel("Channel 5")); }, ""},
      {"brightness 1.0", [](CMeteorIIGrabber* d) { d->SetBrightness(1.0); }, "MdigReference(4008,254)\n"},
      {"contrast 0", [](CMeteorIIGrabber* d) { d->SetContrast(0.0); }, "MdigReference(4009,1)\n"},
      {"contrast beyond 1", [](CMeteorIIGrabber* d) { d->SetContrast(7.0); }, "MdigReference(4009,254)\n"},
      {"gain", [](CMeteorIIGrabber* d) { d->SetGain(0.2); }, "MdigControl(4019,51)\n"},
      {"automatic gain", [](CMeteorIIGrabber* d) { d->SetAutoGain(TRUE); }, "MdigControl(4242,-9997)\n"},
      {"gain while automatic", [](CMeteorIIGrabber* d) { d->SetGain(0.4); }, ""},
      {"automatic gain off", [](CMeteorIIGrabber* d) { d->SetAutoGain(FALSE); },
       "MdigControl(4242,-9999)\nMdigControl(4019,102)\n"},
      {"hue on grey", [](CMeteorIIGrabber* d) { d->SetHue(1.0); }, ""},
      {"window", [](CMeteorIIGrabber* d) { d->SetFrameWidth(500); },
       "MdigControl(4022,500)\nMdigControl(4023,576)\nMdigControl(4024,134)\nMdigControl(4025,0)\n"},
  };
  for (const Step& s : steps) {
    s.act(driver);
    EXPECT_EQ(Log(), s.sent) << s.what;
  }
  EXPECT_EQ(driver->GetHue(), 1.0) << "stored although not sent";
  driver->SetMinLevel(-5);
  driver->SetMaxLevel(300);
  EXPECT_EQ(driver->GetMinLevel(), 255) << "a negative level is above 255 as an unsigned number";
  EXPECT_EQ(driver->GetMaxLevel(), 255);
}

TEST_F(MeteorIIGrabberTest, ASingleGrabCopiesTheWindowOfTheSensorIntoTheStore) {
  ASSERT_TRUE(driver->Open("PAL"));
  driver->SetFrameWidth(200);
  driver->SetFrameHeight(100);
  driver->SetOffsetX(-30);
  driver->SetBinningX(2);
  driver->SetBinningY(2);
  MakeStore();
  ASSERT_TRUE(driver->PrepareGrab(store, FALSE));
  ASSERT_TRUE(driver->StartSingleGrab(nullptr));
  ASSERT_TRUE(driver->CopyFrame(store, FALSE));
  ExpectFrame(0);
  ASSERT_TRUE(driver->EndGrab(nullptr, store, FALSE));
  EXPECT_NE(Log().find("MdigControl(4016,1)\nMdigGrab\n"), std::string::npos);
}

TEST_F(MeteorIIGrabberTest, ALiveGrabShowsTheLastFrameInPlaceAndLeavesItCopiedAtTheEnd) {
  ASSERT_TRUE(driver->Open("CCIR"));
  driver->SetFrameWidth(64);
  driver->SetFrameHeight(32);
  MakeStore();
  ImageWord own = 0;
  {
    const CImageGeometry* geometry = nullptr;
    ImageWord* root = store->LockData(&geometry);
    own = CImageMemoryManager::LineArray(root, 0, 0, 0)[5];
    store->UnlockData();
  }
  auto lineAddress = [&] {
    const CImageGeometry* geometry = nullptr;
    ImageWord* root = store->LockData(&geometry);
    const ImageWord address = CImageMemoryManager::LineArray(root, 0, 0, 0)[5];
    store->UnlockData();
    return address;
  };
  ASSERT_TRUE(driver->PrepareGrab(store, TRUE));
  ASSERT_TRUE(driver->StartNextGrab(nullptr));  // frame 0 into one buffer
  ASSERT_TRUE(driver->StartNextGrab(nullptr));  // frame 1 into the other
  ASSERT_TRUE(driver->CopyFrame(store, TRUE));
  EXPECT_NE(lineAddress(), own) << "the store's line points into the grab buffer";
  ExpectFrame(0);
  ASSERT_TRUE(driver->StartNextGrab(nullptr));
  ASSERT_TRUE(driver->CopyFrame(store, TRUE));
  ExpectFrame(1);
  ASSERT_TRUE(driver->EndGrab(nullptr, store, TRUE));
  EXPECT_EQ(lineAddress(), own) << "the store's own lines again";
  ExpectFrame(1);
  driver->Close();
  ExpectFrame(1);  // the buffers are gone, the frame stays
}

TEST_F(MeteorIIGrabberTest, CloseRestoresTheStoresTablesOfARunningLiveGrab) {
  ASSERT_TRUE(driver->Open("PAL"));
  driver->SetFrameWidth(32);
  driver->SetFrameHeight(16);
  MakeStore();
  ASSERT_TRUE(driver->PrepareGrab(store, TRUE));
  ASSERT_TRUE(driver->StartNextGrab(nullptr));
  ASSERT_TRUE(driver->StartNextGrab(nullptr));
  ASSERT_TRUE(driver->CopyFrame(store, TRUE));
  driver->Close();
  std::vector<BYTE> line(32);
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(store->ReadLine(c, 0, 0, 3, 32, 1, line.data())) << "no freed memory read";
}

TEST_F(MeteorIIGrabberTest, BoardMemoryForOneBufferMakesThePreparationFail) {
  for (int fault : {kMilOneBuffer, kMilNoBuffer}) {
    ASSERT_TRUE(driver->Open("CCIR"));
    MakeStore();
    setFault(fault);
    EXPECT_FALSE(driver->PrepareGrab(store, TRUE)) << fault;
    EXPECT_FALSE(driver->PrepareGrab(store, FALSE)) << fault;
    EXPECT_FALSE(driver->StartSingleGrab(nullptr)) << "no frame without buffers";
    setFault(kMilNoFault);
    driver->Close();
    store->Release();
    store = nullptr;
  }
}

}  // namespace
