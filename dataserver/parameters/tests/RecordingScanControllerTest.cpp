// A recording against the scan controller and hardware server doubles:
// connecting, starting scans with region and bleach masks, camera modes and
// the calls passed through.
#include <algorithm>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/parameters/ComErrorException.h"
#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleTimers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "dataserver/overlay/MaskBits.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "interfaces/dataserver/RegionMask.h"
#include "platform/base/AllocationFaults.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/testing/FakeOldRastrion.h"

namespace {

using yrel::document::testing::RecordingTreeBuilder;
using yrel::hardware::testing::FakeHardwareServer;
using yrel::scan::testing::FakeOldRastrion;

// Checks what a recording sends to its scan controller and reads from the hardware server, with
// doubles that log calls, keep what they receive and fail on request. A test builds a track tree,
// connects the recording and then compares the double's log and stored values, or the message
// boxes shown, with what it expects. Scripted box answers and the record of boxes are shared by
// the whole process, so they are cleared around each test. The recording holds a reference on a
// connected controller, so it must be disconnected before that double goes out of scope.
class ScanController : public ::testing::Test, protected RecordingTreeBuilder {
 protected:
  void SetUp() override {
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    app = std::make_unique<CDarvoApp>();
  }
  void TearDown() override {
    // The recording belongs to a base class and outlives the members server and controller, so it
    // has to let go of them here.
    recording->Disconnect();
    app.reset();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  void Connect() {
    ASSERT_TRUE(recording->Connect(server.Document(), &controller, server.FcsController()));
    // Connecting already sends the parameter set. Clearing both logs lets a test count just the
    // calls it causes itself.
    controller.calls.clear();
    server.ClearCalls();
  }
  // A scanner recording of one track, in a mode, with a 64 x 32 frame.
  void Scanner(const char* mode) {
    Track(1, {{"Ch1", true}}, {{"Ch1", true}});
    recording->SetScanMode(mode);
    recording->SetSamplesPerLine(64);
    recording->SetLinesPerPlane(32);
    recording->SetPlanesPerVolume(16);
  }
  static void Rectangle(CVectorOverlay* overlay, double left, double top, double right, double bottom) {
    const OverlayPoint corners[] = {{left, top}, {right, bottom}};
    overlay->AddElement(kOverlayRectangle, corners, 2);
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    // Taking the calls also empties the record, so a second call returns just the boxes shown
    // since the first. Tests that count boxes throw away earlier ones the same way.
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }

  std::unique_ptr<CDarvoApp> app;
  FakeHardwareServer server;
  FakeOldRastrion controller;
};

TEST_F(ScanController, ConnectReadsTheStandFromTheHardwareServer) {
  struct Case {
    const char* name;
    bool objects, hardware, info;
    BOOL exchange, mirrorX;
    SHORT ulvi;
    BOOL connected;
    long exchangeXY, mirrorXStored, standIsUlvi;
  };
  // Missing system information does not prevent a connection: the axes are still read, but the
  // stand stays 0 although the double has ulvi set to 1. Missing hardware objects, or objects that
  // do not answer IHardware, do prevent it. The exchange flag is stored as 1 and the mirror flag
  // keeps its -1.
  for (Case c : {Case{"plain", true, true, true, FALSE, FALSE, 0, TRUE, 0, 0, 0},
                 Case{"axes and stand", true, true, true, TRUE, -1, 1, TRUE, 1, -1, 1},
                 Case{"no system information", true, true, false, TRUE, FALSE, 1, TRUE, 1, 0, 0},
                 Case{"no hardware objects", false, true, true, FALSE, FALSE, 0, FALSE, 0, 0, 0},
                 Case{"objects without IHardware", true, false, true, FALSE, FALSE, 0, FALSE, 0, 0, 0}}) {
    FakeHardwareServer hardware;
    hardware.hasHardwareObjects = c.objects;
    hardware.answersIHardware = c.hardware;
    hardware.hasSystemInfo = c.info;
    hardware.exchangeXY = c.exchange;
    hardware.mirrorX = c.mirrorX;
    hardware.ulvi = c.ulvi;
    FakeOldRastrion scan;
    EXPECT_EQ(recording->Connect(hardware.Document(), &scan, hardware.FcsController()), c.connected) << c.name;
    EXPECT_EQ(recording->IsConnected(), c.connected) << c.name;
    // The double starts with one reference and a kept controller has a second one. A refused
    // connection must therefore leave 1.
    EXPECT_EQ(scan.references, c.connected ? 2u : 1u) << c.name;
    if (c.connected) {
      EXPECT_EQ(recording->GetExchangeXY(), c.exchangeXY) << c.name;
      EXPECT_EQ(recording->GetMirrorX(), c.mirrorXStored) << c.name;
      EXPECT_EQ(recording->GetStandIsUlvi(), c.standIsUlvi) << c.name;
      EXPECT_EQ(scan.CountCalls("TracksDeleteAll"), 1) << c.name;
    } else {
      EXPECT_TRUE(scan.calls.empty()) << c.name << ": nothing reaches a scan controller that is not kept";
    }
    // The doubles live for one pass of the loop while the recording lives on, so it must drop them
    // here. Calling this after a refused connection is allowed and changes no count.
    recording->Disconnect();
    EXPECT_EQ(scan.references, 1u) << c.name;
  }
  // Document and scan controller are both required. The third argument, the FCS controller, may be
  // null, as other tests connect without it.
  EXPECT_FALSE(recording->Connect(nullptr, &controller, nullptr));
  EXPECT_FALSE(recording->Connect(server.Document(), nullptr, nullptr));
}

TEST_F(ScanController, AFailingHardwareServerCallIsRaisedWithItsInterface) {
  // One call fails per pass, each at a different stage of reading the hardware server. The outcome
  // has to be the same for all three.
  for (const char* member : {"pHardwareObjects", "GetImageAxisState", "pSystemInfo"}) {
    FakeHardwareServer hardware;
    hardware.failing.insert(member);
    HRESULT raised = S_OK;
    IID iid = IID_NULL;
    try {
      recording->Connect(hardware.Document(), &controller, nullptr);
    } catch (CComErrorException* e) {
      raised = e->m_sc;
      iid = e->m_iid;
      e->Delete();
    }
    EXPECT_EQ(raised, E_FAIL) << member;
    EXPECT_TRUE(iid == __uuidof(IHardware)) << member;
    EXPECT_FALSE(recording->IsConnected()) << member;
    // The exception leaves nothing half connected: no reference on the controller remains.
    EXPECT_EQ(controller.references, 1u) << member;
  }
}

TEST_F(ScanController, AStandThatFailsToAnswerLeavesNoEarlierStandsAxes) {
  // All four values are made nonzero first, so that the zeros expected at the end can come only
  // from the second attempt.
  FakeHardwareServer first;
  first.exchangeXY = TRUE;
  first.mirrorX = -1;
  first.mirrorY = -1;
  first.ulvi = 1;
  ASSERT_TRUE(recording->Connect(first.Document(), &controller, nullptr));
  ASSERT_EQ(recording->GetExchangeXY(), 1);
  ASSERT_EQ(recording->GetMirrorX(), -1);
  ASSERT_EQ(recording->GetMirrorY(), -1);
  ASSERT_EQ(recording->GetStandIsUlvi(), 1);
  FakeHardwareServer failing;
  failing.failing.insert("GetImageAxisState");
  bool raised = false;
  try {
    // There is no Disconnect before this. A second Connect on a connected recording replaces the
    // first, and its failure must not leave the axes of the old stand in force.
    recording->Connect(failing.Document(), &controller, nullptr);
  } catch (CComErrorException* e) {
    raised = true;
    e->Delete();
  }
  ASSERT_TRUE(raised);
  EXPECT_EQ(recording->GetExchangeXY(), 0);
  EXPECT_EQ(recording->GetMirrorX(), 0);
  EXPECT_EQ(recording->GetMirrorY(), 0);
  EXPECT_EQ(recording->GetStandIsUlvi(), 0);
}

TEST_F(ScanController, StageAndFocusComeFromTheFcsController) {
  double x = 9, y = 9, z = 9;
  // Without an FCS controller the call succeeds and writes zeros over the 9s, so a true result
  // alone does not mean that a position was measured.
  EXPECT_TRUE(recording->GetStageAndFocusPosition(&x, &y, &z)) << "no FCS controller";
  EXPECT_EQ(x + y + z, 0.0);
  Connect();
  server.focusZ = 3.5;
  server.stageX = 1.25;
  server.stageY = -2.0;
  ASSERT_TRUE(recording->GetStageAndFocusPosition(&x, &y, &z));
  EXPECT_EQ(z, 3.5);
  EXPECT_EQ(x, 1.25);
  EXPECT_EQ(y, -2.0);
  // Focus can fail in two ways. Here the call itself works but reports that nothing was read,
  // which gives false; a call that returns an error is raised as an exception instead, as shown
  // further down.
  server.focusRead = 0;
  server.ClearCalls();
  EXPECT_FALSE(recording->GetStageAndFocusPosition(&x, &y, &z));
  EXPECT_EQ(server.CountCalls("GetCurrentStagePosition"), 0) << "no stage read after an unread focus";
  // The focus must be readable again, or the call would stop before the stage read that is meant
  // to fail.
  server.focusRead = -1;
  server.failing.insert("GetCurrentStagePosition");
  bool raised = false;
  try {
    recording->GetStageAndFocusPosition(&x, &y, &z);
  } catch (CComErrorException* e) {
    raised = e->m_iid == __uuidof(IFcsController);
    e->Delete();
  }
  EXPECT_TRUE(raised);
}

TEST_F(ScanController, PassThroughCallsReachTheScanControllerOnlyWhenConnected) {
  controller.dspTime = 12.5;
  controller.noodleLength = 3.0;
  controller.objectiveSphere = 0.75;
  controller.readBackState = 2;
  // The text is the entry in the double's log, with the controller's own method name and the
  // arguments passed on. All results are turned into double so that one table can hold them.
  struct Case {
    const char* call;
    std::function<double(COleRecording*)> run;
    double connected;
  };
  // The last column is the answer once connected. TimeIntervalActivated returns nothing, so its
  // row gives 0 in both states and is checked through the log alone.
  const Case cases[] = {
      {"RebootDsp", [](COleRecording* r) { return double(r->RebootDsp()); }, 1},
      {"Halt", [](COleRecording* r) { return double(r->Halt()); }, 1},
      {"GetDspTime", [](COleRecording* r) { return r->GetDspTime(); }, 12.5},
      {"MarkerActivatedInUi(2)", [](COleRecording* r) { return double(r->MarkerActivated(2)); }, 1},
      {"TimeIntervalActivatedInUi(1)", [](COleRecording* r) { r->TimeIntervalActivated(1); return 0.0; }, 0},
      {"UseIntervalInstedOfDelay(1)", [](COleRecording* r) { return double(r->UseIntervalInsteadOfDelay(TRUE)); }, 1},
      {"GetNoodleLength", [](COleRecording* r) { return r->GetNoodleLength(); }, 3.0},
      {"GetObjectiveSphere", [](COleRecording* r) { return r->GetObjectiveSphere(); }, 0.75},
      {"AutoDdsCorrection(2)", [](COleRecording* r) { return double(r->AutoDdsCorrection(2)); }, -1},
  };
  // Without a controller each of these calls answers zero; none of them throws.
  for (const Case& c : cases) EXPECT_EQ(c.run(recording), 0.0) << c.call << " without scan controller";
  Connect();
  for (const Case& c : cases) {
    controller.calls.clear();
    EXPECT_EQ(c.run(recording), c.connected) << c.call;
    EXPECT_EQ(controller.CountCalls(c.call), 1) << c.call;
  }
  // The controller is connected and holds state 2, yet 0 comes back until the recording is set to
  // noodle mode.
  EXPECT_EQ(recording->GetReadBackState(), 0) << "only spline scans read back";
  recording->SetNoodleMode(-1);
  EXPECT_EQ(recording->GetReadBackState(), 2);
  // A failing controller call is turned into 0 here, unlike a failing hardware server call, which
  // is raised.
  controller.failing.insert("GetDspTime");
  EXPECT_EQ(recording->GetDspTime(), 0.0);
}

TEST_F(ScanController, TracksAreReadBackInMultiplexOrderUpToTheFirstGap) {
  // Orders 2, 1 and 4 sit at list positions 0, 1 and 2.
  Track(2, {}, {});
  Track(1, {}, {});
  Track(4, {}, {});
  EXPECT_FALSE(recording->ReceiveTracksFromHardware());
  Connect();
  ASSERT_TRUE(recording->ReceiveTracksFromHardware());
  // The argument is the list position, not the order: order 1 is at position 1 and order 2 at
  // position 0. Order 3 is missing, so the track of order 4 is not asked for.
  EXPECT_EQ(controller.calls, (std::vector<std::string>{"TrackGet(1)", "TrackGet(0)"}));
}

TEST_F(ScanController, DestinationImagesAndScannerPathsAreHandedOver) {
  EXPECT_FALSE(recording->SetDestinationImage(0, FALSE, nullptr));
  Connect();
  // A null image is handed over like any other. The flag before it becomes the destination's type,
  // 1 for FALSE and 2 for TRUE.
  ASSERT_TRUE(recording->SetDestinationImage(0, FALSE, nullptr));
  ASSERT_TRUE(recording->SetDestinationImage(3, TRUE, nullptr));
  ASSERT_EQ(controller.destinations.size(), 2u);
  EXPECT_EQ(controller.destinations[1].index, 3);
  EXPECT_EQ(controller.destinations[1].type, 2);
  EXPECT_EQ(controller.destinations[0].type, 1);
  // Positions lie in the array as pairs, so six numbers make three positions and 5.5 is the second
  // number of the last one.
  const double path[] = {0.5, 1.5, 2.5, 3.5, 4.5, 5.5};
  ASSERT_TRUE(recording->SetScannerPositions(path, 3));
  ASSERT_EQ(controller.scannerPositions.size(), 3u);
  EXPECT_EQ(controller.scannerPositions[2].second, 5.5);
  EXPECT_EQ(controller.CountCalls("RecordingGet"), 1) << "the recording reads back what the path changed";
  EXPECT_FALSE(recording->SetScannerPositions(path, 1)) << "one position is no path";
}

TEST_F(ScanController, APlaneScanSendsEachRegionAsAOneBitMask) {
  Scanner("Plane");
  recording->SetUseROIs(-1);
  recording->SetFitFramesizeToROIs(-1);
  Rectangle(recording->GetRoiOverlay(), 10, 10, 20, 20);   // inside x, y 10..19
  // The frame is 64 wide, so of x 30 to 70 the part from 30 to 63 remains, 34 pixels.
  Rectangle(recording->GetRoiOverlay(), 30, 5, 70, 8);     // clipped at the frame's right edge
  Connect();
  // The first flag arrives as the second argument of the controller's StartScan. The next ones ask
  // for the automatic start, for a bleach, and for regions that serve the means alone. The last
  // number goes on to StartAutoBC and Bleach. A result of -1 means started and 0 means not
  // started.
  EXPECT_EQ(recording->StartScan(TRUE, FALSE, FALSE, FALSE, 1), -1);
  EXPECT_EQ(controller.scanRoiArraySize, 2);
  EXPECT_TRUE(controller.useScanRois);
  EXPECT_TRUE(controller.fitFramesizeToRoi);
  ASSERT_EQ(controller.scanRois.size(), 2u);
  const auto& first = controller.scanRois[0];
  EXPECT_EQ(first.left, 10);
  EXPECT_EQ(first.top, 10);
  EXPECT_EQ(first.width, 10);
  EXPECT_EQ(first.height, 10);
  ASSERT_EQ(first.mask.size(), RegionMaskBytes(10, 10)) << "rows of whole 32-bit words";
  // A row of 10 pixels takes one 32-bit word, so rows start 4 bytes apart. Bits fill from the
  // lowest up: 8 pixels give 0xFF, the remaining 2 give 0x03, and the rest of the word is zero.
  for (int row = 0; row < 10; ++row) {
    EXPECT_EQ(first.mask[row * 4], 0xFF) << row;
    EXPECT_EQ(first.mask[row * 4 + 1], 0x03) << row;
    EXPECT_EQ(first.mask[row * 4 + 2], 0x00) << row;
  }
  EXPECT_EQ(first.startZ, 0);
  // Without a limited z range a region covers all planes, written as 0 to INT_MAX.
  EXPECT_EQ(first.endZ, INT_MAX);
  EXPECT_EQ(controller.scanRois[1].left + controller.scanRois[1].width, 64);
  EXPECT_EQ(controller.CountCalls("StartScan(3,1)"), 1);
}

TEST_F(ScanController, RegionScansAskWhatToDoWithRegionsThatGiveNoMask) {
  struct Case {
    const char* name;
    double left, top, right, bottom;  // of the second region
    int answer;
    const char* question;
    short started;
    LONG sentRegions;
  };
  // The second region lies outside the 64 x 32 frame while the first one is good. Going on sends
  // the empty region with width 0, so the regions keep their count and numbering. Stopping comes
  // after the first region has already been handed over, which is why one is stored although no
  // scan starts.
  for (Case c : {Case{"empty region, go on", 200, 200, 210, 210, IDYES, "There is an empty ROI. Continue?", -1, 2},
                 Case{"empty region, stop", 200, 200, 210, 210, IDNO, "There is an empty ROI. Continue?", 0, 1}}) {
    Reset();
    Scanner("Plane");
    recording->SetUseROIs(-1);
    Rectangle(recording->GetRoiOverlay(), 10, 10, 20, 20);
    Rectangle(recording->GetRoiOverlay(), c.left, c.top, c.right, c.bottom);
    FakeOldRastrion scan;
    ASSERT_TRUE(recording->Connect(server.Document(), &scan, nullptr));
    yrel::platform::TakeUiCalls();
    // The answer has to be in place before the start, because the box is shown and answered within
    // that call.
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{c.answer, {}, 0, 0}});
    EXPECT_EQ(recording->StartScan(FALSE, FALSE, FALSE, FALSE, 1), c.started) << c.name;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.question}) << c.name;
    ASSERT_EQ(static_cast<LONG>(scan.scanRois.size()), c.sentRegions) << c.name;
    if (c.sentRegions == 2) {
      EXPECT_EQ(scan.scanRois[1].width, 0) << c.name;
      EXPECT_EQ(scan.scanRois[1].endZ, INT_MAX) << c.name;
    }
    EXPECT_EQ(scan.CountCalls("StartScan"), c.started ? 1 : 0) << c.name;
    recording->Disconnect();
  }
  // Now the region outside the frame is the only one, so there is no mask for the regions as a
  // whole and a different question is asked. Yes scans the full frame without regions, no starts
  // nothing.
  for (int answer : {IDYES, IDNO}) {
    Reset();
    Scanner("Plane");
    recording->SetUseROIs(-1);
    Rectangle(recording->GetRoiOverlay(), 200, 200, 210, 210);  // outside the frame: no mask at all
    FakeOldRastrion scan;
    ASSERT_TRUE(recording->Connect(server.Document(), &scan, nullptr));
    yrel::platform::TakeUiCalls();
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{answer, {}, 0, 0}});
    EXPECT_EQ(recording->StartScan(FALSE, FALSE, FALSE, FALSE, 1), answer == IDYES ? -1 : 0);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Unable to generate the ROI mask\nDo you want to scan the whole image area?"});
    EXPECT_EQ(scan.scanRoiArraySize, 0) << "the whole frame is scanned";
    recording->Disconnect();
  }
}

// A mask whose memory cannot be had is reported as such and starts nothing;
// it is not taken for regions without area (no question whether to scan
// the whole frame).
TEST_F(ScanController, AMaskThatCannotBeAllocatedIsReportedAndStartsNothing) {
  struct Case {
    const char* name;
    int regions;  // rectangles of the region overlay
    bool bleach;  // a bleach region, and the start a bleach
    int skip;     // mask allocations that succeed first
  };
  // The skip number picks the allocation that fails. With regions, 0 hits the mask of all of them,
  // 1 the mask of a single region, and 2, with two regions, the joining of both. The bleach case
  // has regions switched off, so the bleach mask is the first to be requested.
  for (Case c : {Case{"the regions' mask", 1, false, 0}, Case{"a region's own mask", 1, false, 1},
                 Case{"the union of two regions", 2, false, 2}, Case{"the bleach region's mask", 0, true, 0}}) {
    SCOPED_TRACE(c.name);
    Reset();
    Scanner("Plane");
    recording->SetUseROIs(c.regions ? -1 : 0);
    // Two rectangles lie side by side without touching, x 10 to 20 and 30 to 40.
    for (int i = 0; i < c.regions; ++i) Rectangle(recording->GetRoiOverlay(), 10 + 20 * i, 10, 20 + 20 * i, 20);
    if (c.bleach) Rectangle(recording->GetBleachOverlay(), 10, 10, 20, 20);
    FakeOldRastrion scan;
    ASSERT_TRUE(recording->Connect(server.Document(), &scan, nullptr));
    yrel::platform::TakeUiCalls();
    yrel::platform::FailAllocations(kRegionMaskAllocation, 1, c.skip);
    EXPECT_EQ(recording->StartScan(FALSE, FALSE, c.bleach ? TRUE : FALSE, FALSE, 1), 0);
    // Switched off at once, as the setting outlives this call and would otherwise reach into later
    // passes.
    yrel::platform::FailAllocations(kRegionMaskAllocation, 0);
    // Exactly one box is expected: neither the question about the whole image area nor the message
    // about a missing bleach region may follow it.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"System is low on memory."});
    EXPECT_EQ(scan.CountCalls("StartScan"), 0);
    EXPECT_EQ(scan.CountCalls("Bleach"), 0);
    recording->Disconnect();
  }
}

TEST_F(ScanController, MeanOfRegionScansMayLeaveTheRegionsToTheMeans) {
  Scanner("StackMeanOfRoi");
  recording->SetUseROIs(-1);
  recording->SetLimitedZRangeForRois(TRUE);
  Rectangle(recording->GetRoiOverlay(), 10, 10, 20, 20);
  // The region is limited to 2 to 5. With limited ranges in use these numbers are sent in place of
  // 0 and INT_MAX.
  recording->GetRoiOverlay()->SetElementRange(0, 2, 5);
  Connect();
  EXPECT_EQ(recording->StartScan(FALSE, FALSE, FALSE, TRUE, 1), -1);
  // The masks are still sent, as the next check shows. The flag just tells the controller not to
  // restrict the scan itself to them.
  EXPECT_FALSE(controller.useScanRois);
  EXPECT_FALSE(controller.fitFramesizeToRoi);
  ASSERT_EQ(controller.scanRois.size(), 1u);
  EXPECT_EQ(controller.scanRois[0].startZ, 2);
  EXPECT_EQ(controller.scanRois[0].endZ, 5);
}

TEST_F(ScanController, BleachesNeedABleachRegionOutsidePointScans) {
  struct Case {
    const char* mode;
    bool region;
    short started;
    const char* message;  // null: none
    LONG bleachWidth;
  };
  // In a point scan a bleach needs no region, and one that exists is ignored, so the width sent is
  // 0 either way. In a plane the missing region stops the start with a message.
  for (Case c : {Case{"Point", false, -1, nullptr, 0}, Case{"Point", true, -1, nullptr, 0},
                 Case{"Plane", false, 0, "No bleach region defined!", 0}, Case{"Plane", true, -1, nullptr, 10}}) {
    Reset();
    Scanner(c.mode);
    if (c.region) Rectangle(recording->GetBleachOverlay(), 10, 10, 20, 20);
    FakeOldRastrion scan;
    // A width that no case expects: the 0 of the point scans then proves that an empty region was
    // really sent.
    scan.bleachRoi.width = 99;
    ASSERT_TRUE(recording->Connect(server.Document(), &scan, nullptr));
    yrel::platform::TakeUiCalls();
    EXPECT_EQ(recording->StartScan(FALSE, FALSE, TRUE, FALSE, 2), c.started) << c.mode << c.region;
    EXPECT_EQ(scan.CountCalls("Bleach(" + std::to_string(recording->GetScanModeCode()) + ",2)"), c.started ? 1 : 0)
        << c.mode << c.region;
    EXPECT_EQ(BoxTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
        << c.mode << c.region;
    if (c.started) {
      EXPECT_EQ(scan.bleachRoi.width, c.bleachWidth) << c.mode << c.region;
      // The region is a square of 10 by 10, so its width can stand for the height as well.
      EXPECT_EQ(scan.bleachRoi.mask.size(), RegionMaskBytes(c.bleachWidth, c.bleachWidth)) << c.mode << c.region;
    }
    recording->Disconnect();
  }
}

TEST_F(ScanController, ABleachDuringAScanShowsWhyItsRegionWasNotSet) {
  Scanner("Plane");
  Connect();
  // This start leaves the double scanning, which the second start depends on.
  EXPECT_EQ(recording->StartScan(TRUE, FALSE, FALSE, FALSE, 1), -1) << "no bleach region: the scan still starts";
  ASSERT_TRUE(controller.scanning);
  yrel::platform::TakeUiCalls();
  controller.calls.clear();
  // A scan that is already running does not silence the message, and the bleach call is not made.
  EXPECT_EQ(recording->StartScan(FALSE, FALSE, TRUE, FALSE, 1), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No bleach region defined!"});
  EXPECT_EQ(controller.CountCalls("Bleach"), 0);
}

TEST_F(ScanController, StartsNeedTheScanParameters) {
  Scanner("Plane");
  EXPECT_EQ(recording->StartScan(FALSE, FALSE, FALSE, FALSE, 1), 0) << "no scan controller";
  Connect();
  EXPECT_EQ(recording->StartScan(FALSE, TRUE, FALSE, FALSE, 2), -1);
  // The second flag sends the start to StartAutoBC in place of StartScan, with the mode code and
  // the last number.
  EXPECT_EQ(controller.CountCalls("StartAutoBC(3,2)"), 1);
  EXPECT_FALSE(recording->IsReadBackScan());
  recording->SetScanMode("ReadBack");
  EXPECT_EQ(recording->StartScan(FALSE, FALSE, FALSE, FALSE, 1), -1);
  EXPECT_TRUE(recording->IsReadBackScan());
  EXPECT_EQ(controller.CountCalls("StartScan(7,0)"), 1);
  recording->SetScanMode("Plane");
  // The interface is asked for at the start and not kept from connecting, so a failure that begins
  // after a successful Connect still shows up here.
  controller.failing.insert("QueryInterface(IYrelScanParameters)");
  yrel::platform::TakeUiCalls();
  EXPECT_EQ(recording->StartScan(FALSE, FALSE, FALSE, FALSE, 1), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No access to microscope hardware"});
}

TEST_F(ScanController, RegionLinesAreTheHeightOfTheRegionsBounds) {
  Scanner("Plane");
  EXPECT_FALSE(recording->SendRoiLines());
  Connect();
  ASSERT_TRUE(recording->SendRoiLines());
  // With no region drawn, the full 32 lines of the frame are sent.
  EXPECT_EQ(controller.roiLines, 32);
  Rectangle(recording->GetRoiOverlay(), 10, 10, 20, 20);
  recording->SendRoiLines();
  EXPECT_EQ(controller.roiLines, 32) << "regions are not used";
  recording->SetUseROIs(-1);
  recording->SendRoiLines();
  // Just now, with a region present and regions in use, the height becomes 20 - 10 = 10 lines.
  EXPECT_EQ(controller.roiLines, 10);
}

TEST_F(ScanController, ACameraRecordingTakesTheSmallestFittingModeAndRestoresItsOwn) {
  // TVR is a colour camera, so the grey mode at the head of the list is passed over.
  COleTrack* track = Track(1, {{"TVR", true}}, {{"TVR", true}});
  recording->SetCameraBinning(1);
  recording->SetCameraSuperSampling(0);
  recording->SetCameraFrameWidth(640);
  recording->SetCameraFrameHeight(480);
  // Each row starts with binning and supersampling, then width, height, the colour flag and the
  // intensity.
  controller.cameraModes = {{2, 0, 1300, 1030, FALSE, 1.0},  // grey: not for colour channels
                            {1, 0, 1300, 1030, TRUE, 1.0},
                            {2, 0, 650, 515, TRUE, 0.25},
                            {4, 0, 325, 257, TRUE, 0.0625},
                            {1, 0, 2000, 2000, TRUE, 2.0}};
  EXPECT_FALSE(recording->SelectCameraMode()) << "no scan controller";
  Connect();
  ASSERT_TRUE(recording->SelectCameraMode());
  // Of the colour modes, the one with 4 x binning has the smallest frame. Its 325 pixels are fewer
  // than the 640 set before and it is still taken, whereas an unbinned mode of 320 x 240 counts as
  // too small in the next test.
  EXPECT_EQ(recording->GetCameraBinning(), 4);
  EXPECT_EQ(recording->GetCameraFrameWidth(), 325);
  EXPECT_EQ(recording->GetCameraFrameHeight(), 257);
  // The first fitting colour mode has intensity 1.0 and the chosen one 0.0625, so the factor is
  // 1.0 / 0.0625 = 16.
  EXPECT_EQ(track->GetSampleTimeFactor(), 16.0) << "the first fitting mode's intensity over the chosen one's";
  EXPECT_TRUE(track->GetAlwaysApplyFactor());
  EXPECT_EQ(controller.CountCalls("LockHardware(1)"), 1) << "the whole set is sent";
  // Selecting a mode put the former binning and frame size aside. Restoring brings back 1 and 640
  // x 480 and also switches off the factor that the selection had forced on the track.
  EXPECT_EQ(recording->RestoreCameraSettings(), 1);
  EXPECT_EQ(recording->GetCameraBinning(), 1);
  EXPECT_EQ(recording->GetCameraFrameWidth(), 640);
  EXPECT_EQ(recording->GetCameraFrameHeight(), 480);
  EXPECT_FALSE(track->GetAlwaysApplyFactor());
  // A list of modes that cannot be read gives false, not an exception.
  controller.failing.insert("GetCameraModeRGB");
  EXPECT_FALSE(recording->SelectCameraMode());
}

TEST_F(ScanController, ScannerRecordingsAndUnfittingModesKeepTheCamera) {
  controller.cameraModes = {{1, 0, 320, 240, TRUE, 1.0}};
  Track(1, {{"TV", true}}, {{"TV", true}});
  recording->SetCameraFrameWidth(640);
  recording->SetCameraFrameHeight(480);
  Connect();
  // True does not mean that a mode was chosen. It also comes back when no mode fits and the
  // settings stay as they were.
  EXPECT_TRUE(recording->SelectCameraMode()) << "the only mode is too small and coloured";
  EXPECT_EQ(recording->GetCameraFrameWidth(), 640);
  // This mode is grey and larger than the frame, so it would suit the TV camera. What keeps it
  // from being chosen is the scanner detector added next.
  controller.cameraModes = {{1, 0, 800, 600, FALSE, 1.0}};
  static_cast<COleDetectionChannel*>(recording->GetTrackByMultiplexOrder(1)->DetectionChannels()->AddNewItem())
      ->SetName("Ch1");
  EXPECT_TRUE(recording->SelectCameraMode()) << "a scanner recording";
  EXPECT_EQ(recording->GetCameraFrameWidth(), 640);
  // Restoring without an earlier selection must not write unset values over the frame size.
  recording->RestoreCameraSettings();
  EXPECT_EQ(recording->GetCameraFrameWidth(), 640) << "no mode was chosen: nothing to restore";
  EXPECT_EQ(recording->GetCameraFrameHeight(), 480);
}

TEST_F(ScanController, EveryRecordReachesTheScanControllerInItsSizeAndOnlyWhenChanged) {
  COleTrack* track = Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  // Each kind of record needs at least one item in the tree, or its method would not be called and
  // no size would be stored.
  track->IlluminationChannels()->AddNewItem();
  track->BeamSplitters()->AddNewItem();
  recording->GetTimerList()->AddNewItem();
  recording->GetMarkerList()->AddNewItem();
  Connect();
  ASSERT_TRUE(recording->SendAllToHardware());
  struct Case {
    const char* method;
    size_t size;
  };
  // Sizes are in bytes, as the controller receives them. A member added to one of these records,
  // or a different packing, changes the number and shows up here.
  for (Case c : {Case{"RecordingSet", 286}, Case{"TrackSet", 752}, Case{"IlluminationChannelSet", 86},
                 Case{"DetectionChannelSet", 582}, Case{"BeamSplitterSet", 100}, Case{"DataChannelSet", 458},
                 Case{"TimerSet", 28}, Case{"MarkerSet", 8}}) {
    // Asked before the size is read, because the index operator of a map would add a zero entry
    // for a record that had not arrived.
    ASSERT_EQ(controller.receivedSizes.count(c.method), 1u) << c.method;
    EXPECT_EQ(controller.receivedSizes[c.method], c.size) << c.method;
  }
  controller.calls.clear();
  // While connected a setter sends by itself. The second call with the same value changes nothing
  // and so sends nothing.
  recording->SetZoomX(2.5);
  recording->SetZoomX(2.5);
  track->SetSamplingNumber(4);
  track->SetSamplingNumber(4);
  EXPECT_EQ(controller.CountCalls("RecordingSet"), 1);
  EXPECT_EQ(controller.CountCalls("TrackSet"), 1);
}

// The full transfer goes past the recording's hardware lock and sends the
// whole recording block during a scan, where the plain one sends nothing
// while locked and, while scanning, only what may change over the
// controller's own block.
TEST_F(ScanController, TheFullTransferSendsTheWholeBlockWhileLockedAndScanning) {
  Scanner("Plane");
  Connect();
  controller.scanning = true;
  // This is the recording's own lock, which is separate from the LockHardware calls made on the
  // controller.
  recording->LockHardware(1);
  controller.calls.clear();
  // The transfer reports success although the lock held everything back, so the result does not
  // tell whether anything was sent.
  EXPECT_TRUE(recording->SendAllToHardware());
  EXPECT_EQ(controller.CountCalls("RecordingSet"), 0) << "locked: nothing sent";
  // The calls up to the recording's block.
  auto untilTheBlock = [&] {
    std::vector<std::string> before;
    for (const std::string& call : controller.calls) {
      if (call == "RecordingSet") return before;
      before.push_back(call);
    }
    ADD_FAILURE() << "no recording block sent";
    return before;
  };
  auto has = [](const std::vector<std::string>& calls, const char* name) {
    return std::find(calls.begin(), calls.end(), name) != calls.end();
  };
  EXPECT_TRUE(recording->SendAllToHardwareFull());
  std::vector<std::string> before = untilTheBlock();
  EXPECT_TRUE(has(before, "LockHardware(1)"));
  EXPECT_FALSE(has(before, "RecordingGet")) << "the whole block, not the controller's read and patched";
  EXPECT_EQ(controller.receivedSizes["RecordingSet"], 286u);
  // The full transfer takes the controller's lock before the block and gives it back once, while
  // the recording stays locked.
  EXPECT_EQ(controller.CountCalls("LockHardware(0)"), 1);
  // The lock is lifted before the log is cleared, so calls made by unlocking do not count toward
  // the plain transfer.
  recording->LockHardware(0);
  controller.calls.clear();
  EXPECT_TRUE(recording->SendAllToHardware());
  EXPECT_TRUE(has(untilTheBlock(), "RecordingGet")) << "scanning: the controller's block is read and patched";
  // Ends the pretended scan before TearDown disconnects the recording.
  controller.scanning = false;
}

}  // namespace
