// What the data server relies on of a scan controller, run against the
// double (scan/testing) and the real "Rastrion.YrelRastrion" on the booted
// simulated instrument: the interface routes, Initialize by dispatch id, the
// destination images, the record lists and the scan members of IOldRastrion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dataserver/image/ImageDataBridge.h"
#include "interfaces/scan/OldRastrion.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/win/UiService.h"
#include "scan/compat/OldRecordLayouts.h"
#include "scan/hardware/tests/KetraSession.h"
#include "scan/tests/RecordBytes.h"
#include "scan/testing/FakeYrelRastrion.h"

namespace {

using namespace yrel::scan::records;


// The returned record's bytes as a record (zeros past what came back).
template <class Record>
Record FromBytes(VARIANT& value) {
  // Copies the returned array into a record and clears the variant, so the caller must not read
  // the variant's contents again. A variant of another type or without an array leaves the record
  // as constructed.
  Record record;
  if (value.vt == (VT_ARRAY | VT_UI1) && value.parray) {
    LONG upper = -1;
    SafeArrayGetUBound(value.parray, 1, &upper);
    void* data = nullptr;
    SafeArrayAccessData(value.parray, &data);
    // The upper bound is the index of the last byte, so an array of 100 bytes gives 99 and 99 + 1
    // are copied; an empty one gives -1 and nothing is copied. The minimum keeps a longer array
    // from running past the record.
    std::memcpy(record.bytes, data, std::min<size_t>(size_t(upper + 1), Record::kSize));
    SafeArrayUnaccessData(value.parray);
  }
  VariantClear(&value);
  return record;
}

// The test parameter: it selects which controller SetUp makes available under the shared class id.
enum class Controller { kDouble, kServer };

// Runs each test once against the double and once against the real server. Only the registration
// and the teardown differ, so the test bodies see just the interfaces and must hold for both.
class ScanControllerConformance : public ::testing::TestWithParam<Controller> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(session.Boot());
    if (GetParam() == Controller::kDouble) {
      // The cookie identifies this registration and is needed to revoke it in TearDown.
      ASSERT_EQ(yrel::scan::testing::FakeYrelRastrion::RegisterFactory(&cookie), S_OK);
    } else {
      ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(RASTRION_SERVER_PATH), S_OK);
      // The board is a single instance shared by the tests in the process, so TearDown switches
      // this setting back.
      yrel::instrument::SimulatedBoard::Instance().SetUnpaced(true);
    }
    // The data server creates it by class id.
    ASSERT_EQ(CoCreateInstance(CLSID_YrelRastrion, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&controller)),
              S_OK);
    // The data server initialises by dispatch id 0 with the hardware document.
    VARIANT document;
    document.vt = VT_UNKNOWN;
    document.punkVal = session.Document();
    DISPPARAMS initialize = {&document, nullptr, 1, 0};
    ASSERT_EQ(controller->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &initialize, nullptr, nullptr, nullptr), S_OK);
    // The compatibility interface is asked for after Initialize, so the tests start with an
    // initialised controller behind it.
    ASSERT_EQ(controller->QueryInterface(IID_IOldRastrion, reinterpret_cast<void**>(&old)), S_OK);
  }
  void TearDown() override {
    // References go before the registration: first the compatibility object, then the controller,
    // and only then is the factory revoked.
    old.Release();
    // The server is initialised with a null document to end its engine while the controller still
    // exists. The pointer is checked because SetUp may have stopped before creating it.
    if (GetParam() == Controller::kServer && controller) {
      VARIANT none;
      VariantInit(&none);
      none.vt = VT_UNKNOWN;
      none.punkVal = nullptr;
      DISPPARAMS teardown = {&none, nullptr, 1, 0};
      controller->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &teardown, nullptr, nullptr, nullptr);
    }
    controller.Release();
    // The cookie is still 0 when no factory was registered, as in the server runs.
    if (cookie) yrel::scan::testing::FakeYrelRastrion::RevokeFactory(cookie);
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(false);
    yrel::platform::TakeUiCalls();
  }
  bool Scanning() {
    // A call that fails counts as not scanning, so Ended stops waiting in that case too.
    VARIANT_BOOL scanning = 0;
    return SUCCEEDED(old->IsScanning(&scanning)) && scanning != 0;
  }
  // Waits for the scan to end, as long as the unit goes on producing lines.
  bool Ended() {
    auto& board = yrel::instrument::SimulatedBoard::Instance();
    const uint64_t limit = board.LinesProduced() + 100000;
    while (Scanning()) {
      if (board.LinesProduced() > limit) return false;
      Sleep(1);
    }
    return true;
  }

  // Declared first and so destroyed last, after the interface pointers below.
  KetraSession session;
  DWORD cookie = 0;
  CComPtr<IDispatch> controller;
  CComPtr<IOldRastrion> old;
};

TEST_P(ScanControllerConformance, TheCompatibilityObjectAnswersForTheControllersInterfaces) {
  CComPtr<IYrelRastrion> rastrion;
  EXPECT_EQ(old->QueryInterface(__uuidof(IYrelRastrion), reinterpret_cast<void**>(&rastrion)), S_OK);
  CComPtr<IYrelScanParameters> regions;
  ASSERT_EQ(old->QueryInterface(__uuidof(IYrelScanParameters), reinterpret_cast<void**>(&regions)), S_OK);
  // 0 is a valid size, an empty list of regions, while -1 is refused.
  EXPECT_EQ(regions->put_ScanRoiArraySize(0), S_OK);
  EXPECT_EQ(regions->put_ScanRoiArraySize(-1), E_INVALIDARG);
}

// The data server asks the compatibility object for the hardware information
// and reads the point-scan width and the modes of camera 0.
TEST_P(ScanControllerConformance, TheHardwareInformationTheDataServerReadsIsAnswered) {
  CComPtr<IYrelScanHardwareInfo> info;
  ASSERT_EQ(old->QueryInterface(__uuidof(IYrelScanHardwareInfo), reinterpret_cast<void**>(&info)), S_OK);
  LONG pixels = 0;
  ASSERT_EQ(info->GetPixelsXForPointScan(&pixels), S_OK);
  EXPECT_GT(pixels, 0);
  LONG modes = -1;
  ASSERT_EQ(info->GetCameraNumberModes(0, &modes), S_OK);
  // No modes at all is a valid answer. The loop then does nothing, and the last check asks for
  // mode 0, which is already past the end.
  EXPECT_GE(modes, 0);
  for (LONG m = 0; m < modes; ++m) {
    LONG binning = 0, superSampling = 0, width = 0, height = 0;
    BOOL rgb = 5;
    double intensity = -1;
    EXPECT_EQ(info->GetCameraModeBinning(0, m, &binning), S_OK) << m;
    EXPECT_EQ(info->GetCameraModeSuperSampling(0, m, &superSampling), S_OK) << m;
    EXPECT_EQ(info->GetCameraModeRGB(0, m, &rgb), S_OK) << m;
    EXPECT_EQ(info->GetCameraModeFrameWidth(0, m, &width), S_OK) << m;
    EXPECT_EQ(info->GetCameraModeFrameHeight(0, m, &height), S_OK) << m;
    EXPECT_EQ(info->GetCameraModeRelativeIntensity(0, m, &intensity), S_OK) << m;
    EXPECT_GT(width, 0) << m;
  }
  LONG binning = 0;
  EXPECT_TRUE(FAILED(info->GetCameraModeBinning(0, modes, &binning))) << "no mode past the last";
}

TEST_P(ScanControllerConformance, DestinationImagesBindAndUnbind) {
  CComPtr<IYrelRastrion> rastrion;
  ASSERT_EQ(old->QueryInterface(__uuidof(IYrelRastrion), reinterpret_cast<void**>(&rastrion)), S_OK);
  CImageDataStore* store = new CImageDataStore;
  const int types[] = {1};
  ASSERT_EQ(store->Allocate(1, 1, 1, 16, 128, types, 0, nullptr), 1);
  CImageDataBridge* bridge = nullptr;
  ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
  bridge->SetStore(store);
  IUnknown* image = nullptr;
  ASSERT_EQ(bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)), S_OK);
  // One image may serve two destinations at once. Both are unbound again before the test gives up
  // its references to the image and the store.
  EXPECT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, image), S_OK);
  EXPECT_EQ(rastrion->SetDestinationImage(1, eDestinationImageTypeXYZT, image), S_OK);
  EXPECT_EQ(rastrion->SetDestinationImage(1, eDestinationImageTypeXYZT, nullptr), S_OK);
  EXPECT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), S_OK);
  image->Release();
  store->Release();
}

// Checks that deleting a track moves the later ones down together with their channels, so an index
// held by a client is stale after a delete.
TEST_P(ScanControllerConformance, RecordListsKeepWhatIsSetInOrder) {
  LONG first = -1, second = -1;
  ASSERT_EQ(old->TrackAdd(&first), S_OK);
  ASSERT_EQ(old->TrackAdd(&second), S_OK);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  for (LONG t : {first, second}) {
    Track record;
    record.SetName(track::TrackName, t == 0 ? "Track1" : "Track2");
    record.SetInt(track::MultiplexOrder, t + 1);
    VARIANT bytes = Bytes(record);
    EXPECT_EQ(old->TrackSet(t, bytes), S_OK);
    VariantClear(&bytes);
  }
  LONG channel = -1;
  ASSERT_EQ(old->DataChannelAdd(second, &channel), S_OK);
  EXPECT_EQ(channel, 0);
  DataChannel data;
  data.SetName(data::Name, "Ch2");
  data.SetInt(data::BitsPerSample, 12);
  VARIANT dataBytes = Bytes(data);
  EXPECT_EQ(old->DataChannelSet(second, channel, dataBytes), S_OK);
  VariantClear(&dataBytes);

  VARIANT_BOOL ok = 0;
  // Removes index 0, so the second track moves from 1 to 0. The data channel that was set at track
  // 1, channel 0 is read below at track 0, channel 0.
  ASSERT_EQ(old->TrackDelete(first, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  VARIANT got;
  VariantInit(&got);
  ASSERT_EQ(old->TrackGet(0, &got), S_OK);
  const Track moved = FromBytes<Track>(got);
  EXPECT_EQ(moved.Name(track::TrackName), "Track2") << "the later track closed the gap";
  // The multiplex order is still 2 although the track is now at index 0: the records are moved
  // unchanged and not renumbered.
  EXPECT_EQ(moved.Int(track::MultiplexOrder), 2);
  VariantInit(&got);
  ASSERT_EQ(old->DataChannelGet(0, 0, &got), S_OK);
  const DataChannel kept = FromBytes<DataChannel>(got);
  EXPECT_EQ(kept.Name(data::Name), "Ch2");
  EXPECT_EQ(kept.Int(data::BitsPerSample), 12);
}

// Sets up a complete recording in the order a scan needs it: the recording record, a track with
// its data and detection channels, the bound image, then the start.
TEST_P(ScanControllerConformance, AStartedScanRunsUntilHalt) {
  Recording r;
  r.SetInt(recording::SamplesPerLine, 128);
  r.SetInt(recording::LinesPerPlane, 16);
  r.SetInt(recording::PlanesPerVolume, 1);
  r.SetInt(recording::StacksPerRecord, 1);
  r.SetInt(recording::InterpolationY, 1);
  r.SetReal(recording::ZoomX, 1.0);
  r.SetReal(recording::ZoomY, 1.0);
  r.SetInt(recording::ScanMode, 3);
  r.SetInt(recording::CameraSuperSampling, 1);
  r.SetInt(recording::CameraFrameWidth, 512);
  r.SetInt(recording::CameraFrameHeight, 512);
  VARIANT bytes = Bytes(r);
  ASSERT_EQ(old->RecordingSet(bytes), S_OK);
  VariantClear(&bytes);
  VARIANT got;
  VariantInit(&got);
  // Reads the recording back before going on, so a record that was not kept shows up here and not
  // as a scan that fails to start.
  ASSERT_EQ(old->RecordingGet(&got), S_OK);
  const Recording back = FromBytes<Recording>(got);
  EXPECT_EQ(back.Int(recording::SamplesPerLine), 128);
  EXPECT_EQ(back.Int(recording::LinesPerPlane), 16);

  // One track acquiring "Ch1" in 8 bits into channel 0 of the store.
  LONG track = -1, channel = -1, detector = -1;
  ASSERT_EQ(old->TrackAdd(&track), S_OK);
  Track t;
  t.SetName(track::TrackName, "Track1");
  t.SetInt(track::MultiplexOrder, 1);
  t.SetInt(track::Acquire, 1);
  VARIANT trackBytes = Bytes(t);
  ASSERT_EQ(old->TrackSet(track, trackBytes), S_OK);
  VariantClear(&trackBytes);
  ASSERT_EQ(old->DataChannelAdd(track, &channel), S_OK);
  DataChannel d;
  d.SetName(data::Name, "Ch1");
  d.SetInt(data::Acquire, 1);
  d.SetInt(data::BitsPerSample, 8);
  d.SetInt(data::MMFIndex, 0);
  VARIANT dataBytes = Bytes(d);
  ASSERT_EQ(old->DataChannelSet(track, channel, dataBytes), S_OK);
  VariantClear(&dataBytes);
  ASSERT_EQ(old->DetectionChannelAdd(track, &detector), S_OK);
  Detection light;
  light.SetName(detection::Name, "Ch1");
  light.SetInt(detection::Acquire, 1);
  VARIANT detectionBytes = Bytes(light);
  ASSERT_EQ(old->DetectionChannelSet(track, detector, detectionBytes), S_OK);
  VariantClear(&detectionBytes);

  // The data server binds the recording's store before it starts a scan.
  CComPtr<IYrelRastrion> rastrion;
  ASSERT_EQ(old->QueryInterface(__uuidof(IYrelRastrion), reinterpret_cast<void**>(&rastrion)), S_OK);
  CImageDataStore* store = new CImageDataStore;
  const int types[] = {1};
  // The sizes 16 and 128 are those of the recording set above, its lines per plane and samples per
  // line.
  ASSERT_EQ(store->Allocate(1, 1, 1, 16, 128, types, 0, nullptr), 1);
  CImageDataBridge* bridge = nullptr;
  ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
  bridge->SetStore(store);
  IUnknown* image = nullptr;
  ASSERT_EQ(bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)), S_OK);
  ASSERT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, image), S_OK);

  VARIANT_BOOL ok = 0;
  ASSERT_EQ(old->StartScan(3, -1, 0, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_TRUE(Scanning());
  ASSERT_EQ(old->Halt(), S_OK);
  // Waits instead of checking at once, because the scan need not be over at the moment Halt
  // returns.
  EXPECT_TRUE(Ended());
  // Unbinds only after the scan has ended and before the image and the store are released, so no
  // lines are written to a destination that is going away.
  EXPECT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), S_OK);
  image->Release();
  store->Release();
}

INSTANTIATE_TEST_SUITE_P(DoubleAndServer, ScanControllerConformance,
                         ::testing::Values(Controller::kDouble, Controller::kServer),
                         [](const ::testing::TestParamInfo<Controller>& info) {
                           // Replaces the default suffixes 0 and 1 of the test names. GoogleTest
                           // requires these names to be unique and allows only letters, digits and
                           // underscores in them.
                           return info.param == Controller::kDouble ? std::string("Double") : std::string("Server");
                         });

}  // namespace
