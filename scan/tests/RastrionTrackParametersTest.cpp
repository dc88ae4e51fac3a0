// Tracks and detectors set through the scan parameter views of the real
// scan controller on the simulated instrument: the running view follows the
// hardware (and keeps the old value while the group is locked), the trace
// shows the commands sent, and a scan runs the unit with the second track.
#include <gtest/gtest.h>

#include <string>

#include "interfaces/scan/ScanParameters.h"
#include "platform/com/Bstr.h"
#include "scan/tests/RastrionServerFixture.h"

namespace {

// Adds an initialised controller and its two parameter views to the server fixture. Tests write
// through plain and read what reached the hardware through running.
class RastrionTrackParameters : public RastrionServer {
 protected:
  void SetUp() override {
    // A fatal assertion returns only from the function it stands in, so this wrapper is needed to
    // stop here when the base set-up has failed.
    ASSERT_NO_FATAL_FAILURE(RastrionServer::SetUp());
    ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
    CComPtr<IDispatch> plainChild, runningChild;
    ASSERT_EQ(rastrion->get_ScanParameters(&plainChild), S_OK);
    ASSERT_EQ(rastrion->get_RunningScanParameters(&runningChild), S_OK);
    ASSERT_EQ(plainChild->QueryInterface(__uuidof(IYrelScanParameters), reinterpret_cast<void**>(&plain)), S_OK);
    ASSERT_EQ(runningChild->QueryInterface(__uuidof(IYrelRunningScanParameters), reinterpret_cast<void**>(&running)),
              S_OK);
  }
  void TearDown() override {
    // The pointer is tested because TearDown also runs after a set-up that stopped before the
    // controller was created.
    if (rastrion) rastrion->put_TraceFlags(0);  // the flags are kept in the registry
    // The views are released before the base class takes the controller down, so none is held past
    // it.
    plain.Release();
    running.Release();
    RastrionServer::TearDown();
  }
  // Returns the trace as UTF-8, or an empty string if it cannot be read, in which case a search in
  // it simply finds nothing. The BSTR is freed here after it has been copied.
  std::string Trace() {
    BSTR text = nullptr;
    if (rastrion->TraceGet(&text) != S_OK) return "";
    std::string trace = yrel::com::BstrToUtf8(text);
    SysFreeString(text);
    return trace;
  }
  CComPtr<IYrelScanParameters> plain;
  CComPtr<IYrelRunningScanParameters> running;
};

TEST_F(RastrionTrackParameters, ASecondTrackWithADetectorIsScannedAfterTheFirst) {
  LONG tracks = 0, detectors = 0;
  ASSERT_EQ(plain->GetTrackArraySize(&tracks), S_OK);
  EXPECT_EQ(tracks, 4) << "the set-up sizes the set to four tracks";
  ASSERT_EQ(plain->GetDetectorArraySize(1, &detectors), S_OK);
  ASSERT_GE(detectors, 2) << "a detector entry for each of the hardware's detectors";
  ASSERT_EQ(plain->put_ScanDimensionX(64), S_OK);
  ASSERT_EQ(plain->put_ScanDimensionY(8), S_OK);
  ASSERT_EQ(plain->put_ScanBitsPerSample(8), S_OK);
  ASSERT_EQ(plain->put_ScanScanMode(eScanModeFrame), S_OK);
  ASSERT_EQ(plain->put_TrackAcquire(0, TRUE), S_OK);
  ASSERT_EQ(plain->put_DetectorAcquire(0, 0, TRUE), S_OK);
  ASSERT_EQ(plain->put_TrackAcquire(1, TRUE), S_OK);
  ASSERT_EQ(plain->put_DetectorAcquire(1, 1, TRUE), S_OK);
  // -1 sets every bit and so turns all trace flags on. It has to come before the voltage is
  // changed, or that command would not be in the trace.
  ASSERT_EQ(rastrion->put_TraceFlags(-1), S_OK);
  ASSERT_EQ(plain->put_DetectorVoltage(1, 1, 612.0), S_OK);
  EXPECT_NE(Trace().find("ControlDetectorVoltage"), std::string::npos) << "the voltage was sent:\n" << Trace();

  LONG acquired = 0, second = -1;
  ASSERT_EQ(running->GetTrackAcquireSize(&acquired), S_OK);
  EXPECT_EQ(acquired, 2) << "both tracks reached the hardware";
  // The index counts acquired tracks, not all four: tracks 0 and 1 acquire, so entry 1 is track 1.
  ASSERT_EQ(running->GetTrackAcquireIndex(1, &second), S_OK);
  EXPECT_EQ(second, 1);
  BOOL used = 0;
  ASSERT_EQ(running->IsDetectorUsed(1, 1, &used), S_OK);
  // True is reported as -1 here, not as TRUE, which is 1; a comparison with TRUE would fail.
  EXPECT_EQ(used, -1);
  double volts = 0.0;
  ASSERT_EQ(running->get_DetectorVoltage(1, 1, &volts), S_OK);
  EXPECT_EQ(volts, 612.0);
  EXPECT_EQ(running->put_DetectorVoltage(1, 1, 500.0), E_ACCESSDENIED);

  BridgedImage image(2, 64, 8);
  EXPECT_GE(GrabSingleFrame(image), 64u * 8u) << "a frame was grabbed";
  // The list has a place for each of the four tracks. Tracks 0 and 1 are used, and the two places
  // left over hold -1.
  EXPECT_NE(Trace().find("DspSetUsedTracks -> Count 2, 0 1 -1 -1"), std::string::npos)
      << "the unit ran both tracks, line by line:\n"
      << Trace();
  ASSERT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), S_OK);
}

TEST_F(RastrionTrackParameters, ALockedGroupKeepsTheRunningValueUntilReleased) {
  ASSERT_EQ(plain->put_TrackAcquire(0, TRUE), S_OK);
  ASSERT_EQ(plain->put_DetectorAcquire(0, 0, TRUE), S_OK);
  // 0.25 and 0.5 are exact in binary, so the comparisons below need no tolerance. The first value
  // is applied before the lock and is the one the running view must keep.
  ASSERT_EQ(plain->put_AttenuatorTransmission(0, 0, 0.25), S_OK);
  ASSERT_EQ(rastrion->LockAttenuators(TRUE), S_OK);
  ASSERT_EQ(plain->put_AttenuatorTransmission(0, 0, 0.5), S_OK);
  double fraction = 0.0;
  ASSERT_EQ(plain->get_AttenuatorTransmission(0, 0, &fraction), S_OK);
  EXPECT_EQ(fraction, 0.5);
  ASSERT_EQ(running->get_AttenuatorTransmission(0, 0, &fraction), S_OK);
  EXPECT_EQ(fraction, 0.25) << "locked: the hardware keeps its value";
  ASSERT_EQ(rastrion->LockAttenuators(FALSE), S_OK);
  ASSERT_EQ(running->get_AttenuatorTransmission(0, 0, &fraction), S_OK);
  EXPECT_EQ(fraction, 0.5) << "released: applied";
}

TEST_F(RastrionTrackParameters, TheDumpNamesTheIdentifiedDetectors) {
  ASSERT_EQ(plain->put_TrackAcquire(0, TRUE), S_OK);
  ASSERT_EQ(plain->put_DetectorAcquire(0, 0, TRUE), S_OK);
  BSTR text = nullptr;
  ASSERT_EQ(plain->Dump(&text), S_OK);
  const std::string dump = yrel::com::BstrToUtf8(text);
  SysFreeString(text);
  EXPECT_NE(dump.find("DD0"), std::string::npos) << dump;
  EXPECT_EQ(plain->Dump(nullptr), E_INVALIDARG);
}

}  // namespace
