// The apply step of the scan set-up on the hardware double: what a
// requested parameter set sends to the electronics unit and the devices,
// group by group, and what the current set holds afterwards.
#include "scan/setup/tests/ApplyFixture.h"

namespace {

using ScanSetupApplyTest = ApplyFixture;

TEST_F(ScanSetupApplyTest, TheFirstApplyAllSendsEveryGroupAndASecondSendsNothing) {
  ASSERT_TRUE(setup.ApplyAll());
  // Reading the list of sent operations also clears it. The tests depend on this: a call whose
  // result is dropped discards what came before, so the next one shows the work of a single apply.
  const std::vector<std::string> first = Sent();
  EXPECT_TRUE(InOrder(first, {"ControlObjectiveRevolver", "DspSetBiDirectional", "DspSetProcessingMode",
                              "DspSetScanField", "ControlDac", "DspSetRoiMask", "DspSetBleachRoiMask",
                              "DspSetScanFrequency", "DspSetMultiplexer", "ControlAmplifierGain",
                              "ControlAmplifierOffset", "ControlPinholeDiameter", "ControlDetectorVoltage",
                              "EnableAom", "ControlAttenuator", "ControlCollimator"}))
      << Joined(first);
  EXPECT_EQ(Count(first, "DspSetScanField"), 1);
  // A first apply sets up the whole field with DspSetScanField. The separate angle operation
  // belongs to later changes that leave the field's size alone, such as an offset or a zoom.
  EXPECT_EQ(Count(first, "DSPSetScanAngle"), 0);
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 512);
  EXPECT_EQ(setup.RunningSet().GetDetectorVoltage(0, 0), setup.EditSet().GetDetectorVoltage(0, 0));
  // Drops the device calls of the first apply, so the count below covers the second one alone.
  DeviceCalls();
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_TRUE(Sent().empty());
  const std::vector<std::string> calls = DeviceCalls();
  // rfind with position 0 matches at the start of the string only, so this counts calls made on
  // Dsp1 itself and not calls that merely mention it.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("Dsp1.", 0) == 0; }),
            0)
      << "the unit hears nothing the second time";
}

TEST_F(ScanSetupApplyTest, ASingleChangeSendsTheOperationsOfItsGroupAndTheCurrentSetFollows) {
  // A case makes one change to the edit set. It lists operations that must appear in order,
  // operations that must not appear, and a check that the running set has taken over the new
  // value.
  struct Case {
    const char* name;
    void (*change)(CScanParameterSet&);
    std::vector<std::string> wanted;  // in this order
    std::vector<std::string> never;
    bool (*follows)(const CScanParameterSet&);
  } cases[] = {
      {"offset", [](CScanParameterSet& s) { s.SetScanOffsetX(20e-6); }, {"DSPSetScanAngle", "ControlDac"},
       {"DspSetScanField", "DspSetProcessingMode", "DspSetScanFrequency"},
       [](const CScanParameterSet& s) { return s.GetScanOffsetX() == 20e-6; }},
      {"zoom", [](CScanParameterSet& s) { s.SetScanZoomX(2); s.SetScanZoomY(2); },
       {"DSPSetScanAngle", "ControlDac", "DspSetScanFrequency"}, {"DspSetScanField", "DspSetProcessingMode"},
       [](const CScanParameterSet& s) { return s.GetScanZoomX() == 2 && s.GetScanZoomY() == 2; }},
      {"rotation", [](CScanParameterSet& s) { s.SetScanRotation(10); }, {"DSPSetScanAngle"},
       {"DspSetScanField", "DspSetScanFrequency"},
       [](const CScanParameterSet& s) { return s.GetScanRotation() == 10; }},
      {"pixel period", [](CScanParameterSet& s) { s.SetScanPixelPeriod(3e-6); },
       {"DspSetScanFrequency", "ControlIntegratorTime"}, {"DspSetScanField", "DSPSetScanAngle", "ControlDac"},
       [](const CScanParameterSet& s) { return s.GetScanPixelPeriod() == 3e-6; }},
      {"bits", [](CScanParameterSet& s) { s.SetScanBitsPerSample(12); },
       {"DspSetProcessingMode", "DspSetScanField", "DspSetScanFrequency"}, {"DSPSetScanAngle"},
       [](const CScanParameterSet& s) { return s.GetScanBitsPerSample() == 12; }},
      {"same oversampling", [](CScanParameterSet& s) { s.SetScanDimensionX(600); }, {"DspSetScanField"},
       {"DspSetProcessingMode", "DSPSetScanAngle"},
       [](const CScanParameterSet& s) { return s.GetScanDimensionX() == 600; }},
      {"voltage", [](CScanParameterSet& s) { s.SetDetectorVoltage(0, 0, 550); }, {"ControlDetectorVoltage"}, {},
       [](const CScanParameterSet& s) { return s.GetDetectorVoltage(0, 0) == 550; }},
      {"pinhole", [](CScanParameterSet& s) { s.SetDetectorPinholeDiameter(0, 0, 200e-6); },
       {"ControlPinholeDiameter"}, {},
       [](const CScanParameterSet& s) { return s.GetDetectorPinholeDiameter(0, 0) == 200e-6; }},
      {"ratio constant", [](CScanParameterSet& s) { s.SetRatioConstant(2, 5, 1.5); }, {}, {},
       [](const CScanParameterSet& s) { return s.GetRatioConstant(2, 5) == 1.5; }},
      {"objective kept", [](CScanParameterSet& s) { s.SetScanObjective("Obj40"); }, {}, {},
       [](const CScanParameterSet&) { return true; }},
  };
  for (const Case& c : cases) {
    // Changes pile up from case to case, since the edit set is never put back. This apply brings
    // the hardware in step first, and dropping its operations leaves the list below with the
    // effects of one change.
    ASSERT_TRUE(setup.ApplyAll()) << c.name;
    Sent();
    c.change(setup.EditSet());
    // The running set must still hold the old value until the apply. Cases without operations are
    // left out of this check, because the check of "objective kept" is true at any time.
    EXPECT_FALSE(c.follows(setup.RunningSet()) && c.wanted.size() > 0) << c.name << ": applied too early";
    ASSERT_TRUE(setup.ApplyAll()) << c.name;
    const std::vector<std::string> ops = Sent();
    EXPECT_TRUE(InOrder(ops, c.wanted)) << c.name << ": " << Joined(ops);
    // A single wanted operation with no forbidden ones is taken as the complete list, so voltage
    // and pinhole changes may send nothing besides their own operation.
    if (c.wanted.size() == 1 && c.never.empty()) {
      EXPECT_EQ(ops, c.wanted) << c.name << ": nothing else is sent";
    }
    // InOrder with nothing wanted can't catch an extra operation, so these cases need the list to
    // be empty.
    if (c.wanted.empty()) {
      EXPECT_TRUE(ops.empty()) << c.name << ": " << Joined(ops);
    }
    for (const std::string& never : c.never) EXPECT_EQ(Count(ops, never), 0) << c.name << ": " << never;
    EXPECT_TRUE(c.follows(setup.RunningSet())) << c.name;
    // A further apply with no change in between must find the running set equal to the edit set
    // and send nothing.
    ASSERT_TRUE(setup.ApplyAll()) << c.name;
    EXPECT_TRUE(Sent().empty()) << c.name << ": sent once";
  }
}

TEST_F(ScanSetupApplyTest, ADacThatHoldsTheComputedValueIsNotWrittenAgain) {
  ASSERT_TRUE(setup.ApplyAll());
  Sent();
  // The offset X DAC already holds what a new offset Y leaves it at.
  setup.EditSet().SetScanOffsetY(30e-6);
  ASSERT_TRUE(setup.ApplyAll());
  // The trace lines include the name of the DAC, which is needed here to tell the X write from the
  // Y write.
  const std::vector<std::string> trace = Trace();
  // Skipping works per DAC and not per group: the offset group runs, yet DAC351 gets no write
  // while DAC361 gets exactly one.
  EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                          [](const std::string& l) { return l.rfind("ControlDac DAC351", 0) == 0; }),
            0);
  EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                          [](const std::string& l) { return l.rfind("ControlDac DAC361", 0) == 0; }),
            1);
}

TEST_F(ScanSetupApplyTest, AFailingOperationForgetsTheHardwareAndTheNextApplyResendsEverything) {
  ASSERT_TRUE(setup.ApplyAll());
  Sent();
  // An offset change needs the scan angle operation, so making it fail stops the apply partway
  // with some values possibly already sent.
  server.FindDevice("pDsps", "Dsp1")->failures["SetScanAngle"] = E_FAIL;
  setup.EditSet().SetScanOffsetX(10e-6);
  EXPECT_FALSE(setup.ApplyAll());
  // After a failure the state of the hardware is no longer known. The running set goes back to
  // zero dimensions and no tracks, so that the next comparison finds everything different.
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 0) << "the current set is invalidated";
  EXPECT_EQ(setup.RunningSet().GetTrackCount(), 0);
  // The snapshot must be forgotten as well as the running set. A voltage still remembered there
  // could make the next apply skip a write that the hardware needs.
  EXPECT_EQ(setup.Snapshot().GetDetectorVoltage(model.GetDetectorPhotomultiplierIndex(0)),
            CHardwareSnapshot::kUnknownValue)
      << "the snapshot is reset";
  // Throws away what the failed apply managed to send, so the list below belongs to the retry.
  Sent();
  server.FindDevice("pDsps", "Dsp1")->failures.clear();
  ASSERT_TRUE(setup.ApplyAll());
  const std::vector<std::string> ops = Sent();
  // Though just the offset was changed, groups that have nothing to do with it are sent again.
  EXPECT_TRUE(InOrder(ops, {"DspSetBiDirectional", "DspSetProcessingMode", "DspSetScanField", "DspSetScanFrequency",
                            "DspSetMultiplexer", "ControlDetectorVoltage", "ControlAttenuator"}))
      << Joined(ops);
  // The edit set kept the requested offset through the failure, so the retry needs no new input.
  EXPECT_EQ(setup.RunningSet().GetScanOffsetX(), 10e-6);
}

TEST_F(ScanSetupApplyTest, ApplyingWithoutTheHardwareLinksFails) {
  CScanSetup bare;
  // A set-up that was never initialized must refuse to apply, and it hands out null instead of a
  // set that is tied to no hardware.
  EXPECT_FALSE(bare.ApplyAll());
  EXPECT_FALSE(bare.HasHardwareLinks());
  EXPECT_EQ(bare.RequestedSet(), nullptr);
  CRITICAL_SECTION other;
  InitializeCriticalSection(&other);
  {
    // The inner block ends the life of this set-up before the critical section it was given is
    // deleted.
    CScanSetup noShutters;
    // S_OK from Initialize does not mean the set-up can apply: the shutters are still missing, so
    // HasHardwareLinks is what a caller has to ask.
    ASSERT_EQ(noShutters.Initialize(access.get(), &model, &other), S_OK);
    EXPECT_FALSE(noShutters.HasHardwareLinks());
    EXPECT_FALSE(noShutters.ApplyScanParameters());
  }
  DeleteCriticalSection(&other);
  EXPECT_TRUE(setup.HasHardwareLinks());
  // Seen through the interface, the set-up must give out the very objects it works on. Copies
  // would let callers change a set that the next apply never reads.
  IScanSetupOperations& seam = setup;
  EXPECT_EQ(seam.RequestedSet(), &setup.EditSet());
  EXPECT_EQ(seam.CurrentSet(), &setup.RunningSet());
  EXPECT_EQ(seam.HardwareModel(), &model);
  EXPECT_EQ(seam.Lock(), &lock);
  EXPECT_TRUE(seam.ApplyScanParameters());
}

}  // namespace
