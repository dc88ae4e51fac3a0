// The objective's sphere correction goes with a scan: the scan result puts
// the value the scan controller reports into the window's image, and the
// native file carries it and gives it back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/formats/NativeImageWriter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/ScanJob.h"
#include "dataserver/session/tests/SessionTestSupport.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "scan/testing/FakeOldRastrion.h"

namespace {

using yrel::hardware::testing::FakeHardwareServer;
using yrel::scan::testing::FakeOldRastrion;

// Follows the sphere value from a faked scan controller into an image store, out to a native file
// and back into a second store. The scanned recording is connected to the controller, and
// ApplyScanResult carries the controller's value from it into the window's main store. The scanned
// recording and the store's own recording are both set up with one acquired channel, Ch1. The
// fixture opens the session that owns the window and closes it again after the test.
void AcquireCh1(COleRecording* recording) {
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  track->SetMultiplexOrder(1);
  track->SetAcquire(-1);
  auto* detector = static_cast<COleDetectionChannel*>(track->DetectionChannels()->AddNewItem());
  detector->SetName("Ch1");
  detector->SetAcquire(-1);
  auto* data = static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem());
  data->SetName("Ch1");
  data->SetAcquire(-1);
}

// A store is given back through Release, not delete, so unique_ptr needs this deleter.
struct StoreRelease {
  void operator()(CImageDataStore* s) const { s->Release(); }
};

class ScanResultSphere : public ::testing::Test {
 protected:
  // The assertions stop the setup at its first failure, because each step uses the object made by
  // the one before it.
  void SetUp() override {
    yrel::platform::TakeUiCalls();
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    darvo = NewSessionRoot(*app);
    ASSERT_NE(darvo, nullptr);
    root = static_cast<CDarvoSessionRoot*>(darvo);
    ASSERT_TRUE(root->Login());
  }
  void TearDown() override {
    // The document closes while its session is still logged in and alive. The pointer is still
    // null when a test ended before making its window.
    if (window) window->OnCloseDocument();
    darvo->Release();
    app->ExitInstance();
    app.reset();
    yrel::platform::TakeUiCalls();
  }
  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
  CRecordingDocument* window = nullptr;
};

TEST_F(ScanResultSphere, TheScanResultKeepsTheControllersSphereAndTheFileCarriesIt) {
  FakeHardwareServer hardware;
  FakeOldRastrion controller;
  controller.objectiveSphere = -0.00425;
  auto* recording = new COleRecording;
  AcquireCh1(recording);
  ASSERT_TRUE(recording->Connect(hardware.Document(), &controller, hardware.FcsController()));
  window = root->NewRecordingDocument();
  ASSERT_NE(window, nullptr);
  CImageDataStore* store = nullptr;
  ASSERT_EQ(window->GetMainStore(&store), 1);
  const int type = kImageType8Bit;
  ASSERT_TRUE(store->Allocate(1, 1, 1, 8, 16, &type, 0, nullptr));
  auto* own = new COleRecording;
  AcquireCh1(own);
  store->SetRecording(own);
  // The test gives up its own reference; the store goes on using the recording for the rest of the
  // test.
  own->Release();
  // A fresh store reports 0, so the value found after ApplyScanResult can come from nowhere but
  // the controller.
  EXPECT_EQ(store->GetObjectiveSphere(), 0.0);

  ASSERT_EQ(CScanJob::ApplyScanResult(window, recording), 1);
  EXPECT_DOUBLE_EQ(store->GetObjectiveSphere(), -0.00425) << "as the scan controller reported it";

  const std::string path = yrel::testing::TestHome() + "/sphere.kqv";
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), store, nullptr, nullptr, nullptr, TRUE), 1);
  std::unique_ptr<CImageDataStore, StoreRelease> read(new CImageDataStore);
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadAttributes(read.get(), path.c_str(), 0, TRUE));
  EXPECT_DOUBLE_EQ(read->GetObjectiveSphere(), -0.00425) << "the file gave it back";

  // A controller that knows none: the next scan result says 0 again.
  controller.objectiveSphere = 0;
  // The same window and recording are applied a second time, so the 0 has to replace the -0.00425
  // left by the first result.
  ASSERT_EQ(CScanJob::ApplyScanResult(window, recording), 1);
  EXPECT_EQ(store->GetObjectiveSphere(), 0.0);
  // The hardware and controller fakes are locals of this test, so the recording lets go of them
  // before they are destroyed.
  recording->Disconnect();
  recording->Release();
}

}  // namespace
