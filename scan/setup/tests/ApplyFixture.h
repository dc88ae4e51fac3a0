/*
 * Prepares a scan set-up that is ready to apply and gives tests the means to check what it sends.
 * The fixture scripts the fake devices' answers, attaches the shutter control, initialises the
 * set-up and fills the edit set with a small 512 by 512 scan. A test then changes the edit set,
 * runs a step and reads Sent(), which reduces the trace to operation names. The free helpers
 * compare such lists by order or by number.
 */
#pragma once
// The scan set-up initialised on the hardware double with its laser shutter
// control, one frame track with the first detector, and what it sends read
// back from the access layer's trace as one operation name per call.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/hardware/tests/AccessFixture.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanSetup.h"



// The operations a trace names, one per call.
inline std::vector<std::string> Operations(const std::vector<std::string>& trace) {
  std::vector<std::string> ops;
  for (const std::string& line : trace) {
    // The name is the text before the first space; a line without a space is taken whole.
    const std::string name = line.substr(0, line.find(' '));
    // Queries and calculations are dropped, so a change in how often the set-up reads something
    // does not disturb the expected lists.
    if (name.empty() || name == "<-" || name.find("Calculate") != std::string::npos ||
        name.find("Translate") != std::string::npos || name.rfind("Get", 0) == 0 || name.rfind("Is", 0) == 0 ||
        name.find("IsGrabbing") != std::string::npos)
      continue;
    // These calls can leave several trace lines under one name. The line with the marker stands
    // for the call, and counting the others would make one call look like several.
    const bool continuation = (name == "DspSetScanField" || name == "DSPSetScanAngle") &&
                              line.find("-> Pixels") == std::string::npos;
    const bool eventContinuation = name == "DspConfigureEvent" && line.find("-> Event") == std::string::npos;
    if (continuation || eventContinuation) continue;
    ops.push_back(name);
  }
  return ops;
}

// setup is declared after shutters, so it is destroyed first and the pointer it received in
// Initialize does not outlive its target.
class ApplyFixture : public AccessTest {
 protected:
  ApplyFixture() {
    InitializeCriticalSection(&lock);
    server.FindDevice("pLaserLines", "")->Answer("bSetPowerPercWithIncr", "1").Answer("bEnableAOM", "1");
    for (yrel::hardware::testing::FakeDevice& integrator : server.devices["pIntegrators"])
      integrator.Answer("dCalcObservationPerc", "80").Answer("dCalcGainCorrection", "1.25");
    server.FindDevice("pScanner", "ScannerY")->Answer("dReadMaxFrequency", "1000");
    for (const char* dac : {"DAC351", "DAC361"})
      server.FindDevice("pDACs", dac)->Answer("lMinValue", "0").Answer("lMaxValue", "4095");
  }
  ~ApplyFixture() override { DeleteCriticalSection(&lock); }
  void SetUp() override {
    AccessTest::SetUp();
    server.FindDevice("pObjectiveRevolvers", "OBJREV")->Answer("bSetByObjectiveID", "1");
    yrel::hardware::testing::FakeDevice& objective = server.FindDevice("pObjectiveRevolvers", "OBJREV")->children["Obj40"];
    objective.name = "Obj40";
    objective.Answer("bArcToLength", "1").Answer("bArcToLength#1", "500");
    // The shutter control reads the running set, while the settings below go into the edit set.
    ASSERT_TRUE(shutters.Attach(&setup.RunningSet(), access.get(), &model, &lock));
    ASSERT_EQ(setup.Initialize(access.get(), &model, &lock, &shutters), S_OK);
    CScanParameterSet& set = setup.EditSet();
    set.SetScanObjective("Obj40");
    set.SetScanDimensionX(512);
    set.SetScanDimensionY(512);
    set.SetTrackAcquire(0, 1);
    set.SetDetectorAcquire(0, 0, 1);
    // Both results are discarded, so what the initialisation sent is not mistaken for the test's
    // own calls.
    Trace();
    DeviceCalls();
  }
  std::vector<std::string> Sent() { return Operations(Trace()); }
  CRITICAL_SECTION lock;
  CLaserShutterControl shutters;
  CScanSetup setup;
};

// ops holds each of wanted in this order (others may lie between).
inline bool InOrder(const std::vector<std::string>& ops, const std::vector<std::string>& wanted) {
  // at is the number of wanted names matched so far. With ops A B A C and wanted A C it goes 1, 1,
  // 1, 2, which is a match. A name wanted twice must occur twice, and an empty wanted list
  // matches.
  size_t at = 0;
  for (const std::string& op : ops)
    if (at < wanted.size() && op == wanted[at]) ++at;
  return at == wanted.size();
}

inline int Count(const std::vector<std::string>& ops, const std::string& name) {
  return int(std::count(ops.begin(), ops.end(), name));
}

inline std::string Joined(const std::vector<std::string>& ops) {
  std::string text;
  for (const std::string& op : ops) text += op + " ";
  return text;
}

