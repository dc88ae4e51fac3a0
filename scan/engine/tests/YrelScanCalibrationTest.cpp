// The calibration child over an engine on the hardware double: settings
// kept in the registry, the shift correction sent as a pair and stored only
// when the unit took it, read-back factors, and the runs' refusals and
// empty results.
#include "scan/engine/YrelScanCalibration.h"

#include <gtest/gtest.h>

#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/base/ManualClock.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/engine/ScanEngine.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/setup/ScanCalibrationSettings.h"
#include "dataserver/foundation/RegistryPath.h"

namespace {

// The fixture drives a calibration object through getters, setters and runs that answer with an
// HRESULT, while the engine behind it talks to a fake server. The calibration is created
// unattached, so a test that wants the engine calls Initialize first. What a call did is judged by
// its result code, by the value read back and by the calls the server recorded.
class YrelScanCalibrationTest : public ::testing::Test {
 protected:
  YrelScanCalibrationTest() : clock_(0) {
    CRegistryPath settings;
    settings.SetBasePath(CHardwareAccess::kSettingsPath);
    settings.WriteLong(nullptr, "Trace", 0);
    yrel::platform::UiAnswer no;
    no.result = IDNO;
    yrel::platform::SetUiScript({no, no, no, no});
    // The settings are kept outside the fixture's members, so the pair is set to zero here. The
    // pair test relies on it: its first call carries 0 for X.
    CScanCalibrationSettings::WriteBiDirectionalShiftCorrection(0.0, 0.0);
    calibration_ = CYrelScanCalibration::Create(nullptr);
  }
  ~YrelScanCalibrationTest() override {
    // The order matters: the calibration lets go of the engine, its read-back calibration,
    // hardware access and lock before Teardown takes the engine down. Release then gives back the
    // reference that came from Create.
    calibration_->Attach(nullptr, nullptr, nullptr, nullptr);
    calibration_->Release();
    engine_.Teardown();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  // ASSERT_EQ returns from this helper alone. If the engine does not start, Attach is skipped, but
  // the calling test still goes on.
  void Initialize() {
    ASSERT_EQ(engine_.Initialize(server_.Document()), S_OK);
    calibration_->Attach(&engine_, engine_.GetReadBackCalibration(), engine_.GetHardwareAccess(), engine_.GetLock());
    server_.ClearCalls();  // the engine's event thread logs its polls meanwhile
  }
  // Keeps the shift calls in the order they were logged, because polls from the engine's thread
  // may lie between them and would make an exact comparison depend on timing. The log is emptied,
  // so a later call reports new entries.
  std::vector<std::string> ShiftCalls() {
    std::vector<std::string> calls;
    for (const std::string& call : server_.CallsNow())
      if (call.find("SetBiDirectionalShiftCorrection") != std::string::npos) calls.push_back(call);
    server_.ClearCalls();
    return calls;
  }
  yrel::platform::ManualClock clock_;
  // Declared before engine_, so it is destroyed after it: members go in reverse order, and the
  // engine was initialized with this server's document.
  yrel::hardware::testing::FakeHardwareServer server_;
  CScanEngine engine_;
  CYrelScanCalibration* calibration_ = nullptr;
};

TEST_F(YrelScanCalibrationTest, BeforeInitializeTheRunsAndReadBackValuesAreUnexpectedAndTheSettingsWork) {
  double value = 0;
  LONG size = 0;
  // The calls run while the table is being filled, from top to bottom. The loop below just
  // compares the stored codes and names the row that differs.
  const struct {
    const char* name;
    HRESULT hr;
  } cases[] = {
      {"factor X", calibration_->get_SplineReadBackFactorX(&value)},
      {"offset Y put", calibration_->put_SplineReadBackOffsetY(1.0)},
      {"shift run", calibration_->StartAutoBiDirectionalShiftCorrection(0, -1)},
      {"read-back grab", calibration_->StartCalibrationReadBackGrab(FALSE, 1)},
      {"vector size", calibration_->GetCalibrationReadBackVectorSize(&size)},
      {"PMT run", calibration_->StartPmtArrayIntensityScan(488e-9)},
      {"PMT result", calibration_->GetPmtArrayIntensity(0, &value)},
      {"integrator result", calibration_->GetIntegratorAdjustmentResult(&value)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.hr, E_UNEXPECTED) << c.name;
  // This setter answers E_FAIL where the calls in the table answer E_UNEXPECTED, so a caller
  // cannot test for one code to learn that nothing is attached.
  EXPECT_EQ(calibration_->put_BiDirectionalShiftCorrectionX(0.1), E_FAIL) << "no hardware";
  // The object is still unattached, so E_INVALIDARG here shows that bad arguments are reported
  // ahead of the missing engine.
  EXPECT_EQ(calibration_->GetCalibrationReadBackVector(nullptr, nullptr, 4), E_INVALIDARG);
  EXPECT_EQ(calibration_->get_AutoBCAdjustmentLevel(0, nullptr), E_INVALIDARG);
  // The settings need no engine; detector d is stored under d + 1.
  ASSERT_EQ(calibration_->put_AutoBCAdjustmentLevel(0, 0.8), S_OK);
  ASSERT_EQ(calibration_->put_AutoBCAfterwardsGainCorrection(1, 1.5), S_OK);
  ASSERT_EQ(calibration_->put_AutoBCAdjustAmplifierGain(FALSE), S_OK);
  CRegistryPath stored;
  // The path is spelled out and read through a separate object, which pins where and in what form
  // the values are stored, not just that the getters agree with the setters.
  stored.SetBasePath("Registry\\User\\Software\\Gorm Kvist Pelm GmbH\\Ketra\\");
  // Fractions are stored as percent: 0.8 for detector 0 becomes 80 under the name ending in 1, and
  // 1.5 for detector 1 becomes 150 under the name ending in 2.
  EXPECT_DOUBLE_EQ(stored.ReadDouble(nullptr, "AutoBcThresholdHigh1", 0, 0, 1000), 80.0);
  EXPECT_DOUBLE_EQ(stored.ReadDouble(nullptr, "AutoBcPmtGainProzent2", 0, 0, 1000), 150.0);
  // The flag is stored inverted: FALSE for adjusting the amplifier gain is kept as 1, and the
  // getter turns it back into 0.
  EXPECT_EQ(stored.ReadLong(nullptr, "OnlyHVAutoBc", 9, 0, 9), 1);
  // 5 is neither TRUE nor FALSE, so the 0 expected below must have been written by the getter.
  BOOL adjust = 5;
  ASSERT_EQ(calibration_->get_AutoBCAdjustAmplifierGain(&adjust), S_OK);
  EXPECT_EQ(adjust, 0);
  // Out-of-range stored values read back clamped.
  stored.WriteDouble(nullptr, "AutoBcThresholdHigh1", 150.0, 1);
  // Writing past the setters tests the getters' own limits: 150 percent would be 1.5 and reads as
  // 1.0, while 10 percent would be 0.1 and reads as 0.25.
  stored.WriteDouble(nullptr, "AutoBcPmtGainProzent1", 10.0, 1);
  ASSERT_EQ(calibration_->get_AutoBCAdjustmentLevel(0, &value), S_OK);
  EXPECT_DOUBLE_EQ(value, 1.0);
  ASSERT_EQ(calibration_->get_AutoBCAfterwardsGainCorrection(0, &value), S_OK);
  EXPECT_DOUBLE_EQ(value, 0.25);
  // Detector 7 maps to the name ending in 8, which this test does not write.
  ASSERT_EQ(calibration_->get_AutoBCAfterwardsGainCorrection(7, &value), S_OK);
  EXPECT_DOUBLE_EQ(value, 1.0) << "missing: 100 percent";
}

TEST_F(YrelScanCalibrationTest, AShiftCorrectionGoesToTheUnitAsAPairAndIsStoredWhenTaken) {
  Initialize();
  // Each setter sends both halves, taking the other at its present value. Y goes out with the
  // fixture's X of 0, then X goes out with the Y of -0.02 set just before.
  ASSERT_EQ(calibration_->put_BiDirectionalShiftCorrectionY(-0.02), S_OK);
  ASSERT_EQ(calibration_->put_BiDirectionalShiftCorrectionX(0.125), S_OK);
  EXPECT_EQ(ShiftCalls(), (std::vector<std::string>{"Dsp1.SetBiDirectionalShiftCorrection(0,-0.02)",
                                                    "Dsp1.SetBiDirectionalShiftCorrection(0.125,-0.02)"}));
  double x = 0, y = 0;
  ASSERT_EQ(calibration_->get_BiDirectionalShiftCorrectionX(&x), S_OK);
  ASSERT_EQ(calibration_->get_BiDirectionalShiftCorrectionY(&y), S_OK);
  EXPECT_DOUBLE_EQ(x, 0.125);
  EXPECT_DOUBLE_EQ(y, -0.02);
  // From here the unit refuses the call. The setter passes the code on and leaves the stored 0.125
  // alone, so settings and unit do not drift apart.
  server_.FindDevice("pDsps", "Dsp1")->failures["SetBiDirectionalShiftCorrection"] = E_FAIL;
  EXPECT_EQ(calibration_->put_BiDirectionalShiftCorrectionX(0.5), E_FAIL);
  ASSERT_EQ(calibration_->get_BiDirectionalShiftCorrectionX(&x), S_OK);
  EXPECT_DOUBLE_EQ(x, 0.125) << "not stored when the unit refused";
  // Writes the setting directly, without a call to the unit, so that 2.0 reaches the getter. The
  // upper limit is pi/4, about 0.785398.
  CScanCalibrationSettings::WriteCorrectionAngleX(2.0);
  ASSERT_EQ(calibration_->get_BiDirectionalShiftCorrectionX(&x), S_OK);
  EXPECT_NEAR(x, 0.785398, 1e-6) << "read back clamped to a quarter turn";
}

TEST_F(YrelScanCalibrationTest, ReadBackFactorsAndEmptyResultsOfTheInitializedEngine) {
  Initialize();
  ASSERT_EQ(calibration_->put_SplineReadBackFactorX(1.25), S_OK);
  ASSERT_EQ(calibration_->put_SplineReadBackOffsetY(-3e-6), S_OK);
  double value = 0;
  ASSERT_EQ(calibration_->get_SplineReadBackFactorX(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, 1.25);
  ASSERT_EQ(calibration_->get_SplineReadBackOffsetY(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, -3e-6);
  // Read from the engine's own object, which shows that the setter changed the calibration handed
  // over in Attach and not a private copy.
  EXPECT_DOUBLE_EQ(engine_.GetReadBackCalibration()->GetFactorX(), 1.25) << "the engine's calibration";
  // Preset to 9 so that the expected 0 can only come from the getter.
  value = 9;
  ASSERT_EQ(calibration_->GetPmtArrayIntensity(0, &value), S_OK) << "made on first use, nothing measured";
  EXPECT_EQ(value, 0.0);
  LONG size = 9;
  ASSERT_EQ(calibration_->GetCalibrationReadBackVectorSize(&size), S_OK);
  EXPECT_EQ(size, 0);
  USHORT x[2], y[2];
  // An empty result is a success when asked for its size but a failure when asked for its data.
  EXPECT_EQ(calibration_->GetCalibrationReadBackVector(x, y, 2), E_FAIL) << "nothing grabbed";
  EXPECT_EQ(calibration_->StartIntegratorAdjustment(1e-6, 0.7, 9, nullptr), E_INVALIDARG);
  // The start above was refused, so there is still no measurement. Asking for the result succeeds
  // all the same and gives 0.
  value = 9;
  ASSERT_EQ(calibration_->GetIntegratorAdjustmentResult(&value), S_OK) << "made on first use, nothing measured";
  EXPECT_EQ(value, 0.0);
}

TEST_F(YrelScanCalibrationTest, ACalibrationRunIsRefusedWhileTheUnitIsBusy) {
  Initialize();
  // Set after Initialize, so the engine starts up without these answers. Grabbing alone is enough
  // to count as busy, since bleaching is answered with 0.
  server_.FindDevice("pDsps", "Dsp1")->Answer("IsGrabbing", "1").Answer("IsBleaching", "0");
  EXPECT_EQ(calibration_->StartAutoBiDirectionalShiftCorrection(0, -1), E_FAIL) << "the unit is busy";
  EXPECT_EQ(calibration_->StartPmtArrayIntensityScan(488e-9), E_FAIL);
  EXPECT_EQ(calibration_->StartCalibrationReadBackGrab(FALSE, 2), E_FAIL);
  // A refused run must not leave the engine marked as scanning.
  EXPECT_FALSE(engine_.IsScanning());
}

}  // namespace
