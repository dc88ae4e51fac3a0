// Finding the hardware server's devices by name and position, against the
// hardware server double.
#include "scan/hardware/HardwareRef.h"

#include <gtest/gtest.h>

#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "scan/hardware/DeviceCall.h"

namespace {

using yrel::hardware::testing::FakeHardwareServer;

// The server is declared before the holder and is therefore destroyed after it, so the holder can
// let go of its objects while the server still exists. The attach is asserted in SetUp, where a
// fatal failure keeps the test body from running.
class HardwareRefTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ref.Attach(server.Document()), 1); }
  FakeHardwareServer server;
  CHardwareRef ref;
};

// Attach reports 1 even when the program has no hardware objects or they lack the interface; 0 is
// kept for a failing call or a null document. Callers must therefore ask IsBound before relying on
// the holder. Lookups on an unbound holder return empty and do not raise.
TEST_F(HardwareRefTest, AttachingWithoutHardwareObjectsLeavesEveryLookupEmpty) {
  struct Case {
    bool objects, hardware, callFails;
    int result;
  } cases[] = {{false, true, false, 1}, {true, false, false, 1}, {true, true, true, 0}};
  for (const Case& c : cases) {
    FakeHardwareServer other;
    other.hasHardwareObjects = c.objects;
    other.answersIHardware = c.hardware;
    if (c.callFails) other.failing.insert("pHardwareObjects");
    CHardwareRef empty;
    EXPECT_EQ(empty.Attach(other.Document()), c.result);
    EXPECT_EQ(empty.IsBound(), 0);
    EXPECT_FALSE(empty.GetPhotoDetector("Pmt1"));
    EXPECT_FALSE(empty.GetDsp("Dsp1"));
    EXPECT_FALSE(empty.GetSystemInfo());
  }
  CHardwareRef none;
  EXPECT_EQ(none.Attach(nullptr), 0);
  EXPECT_EQ(ref.IsBound(), 1);
}

// A bound holder attached to a program whose hardware objects cannot be had
// holds nothing any more: its lookups no longer reach the old server.
TEST_F(HardwareRefTest, AFailedAttachEmptiesABoundHolder) {
  // Shows that the lookup worked before, so the empty result below comes from the failed attach.
  ASSERT_TRUE(ref.GetPhotoDetector("Pmt1"));
  FakeHardwareServer other;
  other.failing.insert("pHardwareObjects");
  EXPECT_EQ(ref.Attach(other.Document()), 0);
  EXPECT_EQ(ref.IsBound(), 0);
  EXPECT_FALSE(ref.GetPhotoDetector("Pmt1"));
  EXPECT_FALSE(ref.GetHardware());
}

// Names are compared with case, so "pmt1" does not find "Pmt1". Names shorter than two characters
// are turned away before any item is requested from the server.
TEST_F(HardwareRefTest, DevicesAreFoundByTheirConfiguredName) {
  struct Case {
    // A pointer to member lets one loop drive all lookups. The call needs the brackets in
    // (ref.*c.lookup), since a function call binds more tightly than .* does.
    CHardwareRef::Device (CHardwareRef::*lookup)(const char*) const;
    const char* name;
    bool found;
  } cases[] = {
      {&CHardwareRef::GetPhotoDetector, "Pmt1", true},   {&CHardwareRef::GetPhotoDetector, "pmt1", false},
      {&CHardwareRef::GetFilterSet, "EF1", true},        {&CHardwareRef::GetFilterSet, "", false},
      {&CHardwareRef::GetFilterSet, "H", false},         {&CHardwareRef::GetPinhole, "PH3", true},
      {&CHardwareRef::GetIntegrator, "IntegratorZOV", true}, {&CHardwareRef::GetServo, "GS1", true},
      {&CHardwareRef::GetDac, "DAC350", true},           {&CHardwareRef::GetSwitch, "MainShutter1", true},
      {&CHardwareRef::GetShutter, "Transmission Mirror", true}, {&CHardwareRef::GetScanner, "ScannerX", true},
      {&CHardwareRef::GetCollimator, "IR/Vis", true},    {&CHardwareRef::GetObjectiveRevolver, "OBJREV", true},
      {&CHardwareRef::GetFocus, "Focus", true},          {&CHardwareRef::GetHighResFocus, "ZFIN", true},
      {&CHardwareRef::GetLamp, "HBO", true},             {&CHardwareRef::GetAmplifier, "ZOVAmplifier1", false},
  };
  for (const Case& c : cases) {
    // Without this, item requests of earlier rows would fail the check for short names.
    server.ClearCalls();
    const bool found = (ref.*c.lookup)(c.name) != nullptr;
    EXPECT_EQ(found, c.found) << c.name;
    if (std::string(c.name).size() < 2) {
      for (const std::string& call : server.CallsNow()) EXPECT_EQ(call.find("pItem"), std::string::npos) << c.name;
    }
  }
}

TEST_F(HardwareRefTest, TheFoundDeviceAnswersItsMembers) {
  CHardwareRef::Device pmt = ref.GetPhotoDetector("Pmt2");
  ASSERT_TRUE(pmt);
  // The member is named twice: once for the call and once for the conversion of its answer.
  EXPECT_EQ(yrel::scan::AsLong(yrel::scan::Call<IPhotoDetector>(pmt, "lInputChannelNo"), "lInputChannelNo"), 2);
  EXPECT_EQ(yrel::scan::AsText(yrel::scan::Call<IPhotoDetector>(pmt, "strName"), "strName"), "Pmt2");
}

// Positions count from 0, and the double has two lasers and two lamps. A position past the end, or
// a negative laser position, gives an empty result, which lets a caller walk the list until
// nothing comes back.
TEST_F(HardwareRefTest, LasersAndLampsAreFoundByPositionUntilTheListEnds) {
  EXPECT_TRUE(ref.GetLaser(0));
  EXPECT_TRUE(ref.GetLaser(1));
  EXPECT_FALSE(ref.GetLaser(2));
  EXPECT_FALSE(ref.GetLaser(-1));
  EXPECT_TRUE(ref.GetLampByIndex(1));
  EXPECT_FALSE(ref.GetLampByIndex(2));
}

TEST_F(HardwareRefTest, DualKindsAreFoundThroughTheirCollectionInterface) {
  EXPECT_TRUE(ref.GetDsp("Dsp1"));
  EXPECT_FALSE(ref.GetDsp("Dsp2"));
  // The record is cleared so that the count shows this one request. DSP names skip the length
  // check that camera names get.
  server.ClearCalls();
  EXPECT_FALSE(ref.GetDsp("D"));
  EXPECT_EQ(server.CountCalls("pDsps.ItemFromName(D)"), 1) << "short DSP names still reach the server";
  EXPECT_TRUE(ref.GetVideoSwitch("VideoSwitch"));
  EXPECT_TRUE(ref.GetCamera("Kaltrix"));
  server.ClearCalls();
  EXPECT_FALSE(ref.GetCamera("K"));
  EXPECT_EQ(server.CountCalls("pCameras"), 0) << "short camera names are not asked for";
  // Here the lookup swallows the server's error and returns empty; for photo detectors the same
  // kind of failure is raised as an exception.
  server.getterFailures["pDsps"] = E_FAIL;
  EXPECT_FALSE(ref.GetDsp("Dsp1")) << "a failing dual collection is a missing device";
}

TEST_F(HardwareRefTest, ObjectivesAreFoundThroughTheirRevolver) {
  // Indexing the map creates the objective, and the name is then set to match its key. The lookup
  // goes through the revolver first, so an unknown revolver fails even with a valid objective
  // name.
  server.FindDevice("pObjectiveRevolvers", "OBJREV")->children["Plan 10x"].name = "Plan 10x";
  EXPECT_TRUE(ref.GetObjective("OBJREV", "Plan 10x"));
  EXPECT_FALSE(ref.GetObjective("OBJREV", "Plan 20x"));
  EXPECT_FALSE(ref.GetObjective("REV2", "Plan 10x"));
}

TEST_F(HardwareRefTest, ServerFailuresAreRaisedWithTheirResultCode) {
  server.getterFailures["pPhotoDetectors"] = E_ACCESSDENIED;
  try {
    ref.GetPhotoDetector("Pmt1");
    FAIL() << "no exception";
  } catch (const CHardwareComError& error) {
    EXPECT_EQ(error.Error(), E_ACCESSDENIED);
    // The member name tells which collection failed, as the result code alone would not.
    EXPECT_EQ(error.Member(), "IHardware::pPhotoDetectors");
  }
  // The collection has to work again before a failure inside the device can be tested.
  server.getterFailures.clear();
  server.FindDevice("pPhotoDetectors", "Pmt1")->failures["lDetectorType"] = E_UNEXPECTED;
  // Finding the device succeeds because the lookup does not need the failing member; the error
  // appears when that member is called.
  CHardwareRef::Device pmt = ref.GetPhotoDetector("Pmt1");
  ASSERT_TRUE(pmt);
  EXPECT_THROW(yrel::scan::Call<IPhotoDetector>(pmt, "lDetectorType"), CHardwareComError);
}

// Pinholes are looked up afresh each time, so a removal takes effect at once and leaves PH2
// untouched.
TEST_F(HardwareRefTest, ARemovedDeviceIsNoLongerFound) {
  ASSERT_TRUE(server.RemoveDevice("pPinholes", "PH1"));
  EXPECT_FALSE(ref.GetPinhole("PH1"));
  EXPECT_TRUE(ref.GetPinhole("PH2"));
}

}  // namespace
