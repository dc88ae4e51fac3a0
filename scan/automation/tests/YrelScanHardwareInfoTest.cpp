// The hardware information against the identified double: every member by
// DISPID and name, the result order (null, model, index), values as the
// model holds them and the members with their own rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Variant.h"
#include "scan/automation/YrelScanHardwareInfo.h"
#include "scan/hardware/tests/AccessFixture.h"

namespace {

// Checks the hardware information object in two ways: a table of dispatch ids, names and input
// counts is swept through IDispatch, and selected typed methods are compared with the model
// supplied by the base fixture. The fixture creates the object with no model, so a test calls
// Attach with the model and a lock before it expects values. The sweeps settle which refusal wins
// when several apply; the value test then pins the first and last valid indices, the codes for
// indices past the end and the members that answer any index.
struct Member {
  DISPID dispid;
  const char16_t* name;
  int arguments;
};

// The count covers inputs only, because the result travels in the VARIANT given to DispatchInvoke.
// GetLaserWavelength is listed with 2, the laser and the line, although the typed method takes a
// third parameter for the result. A member added here joins both sweeps, so its count must match
// and its refusals must follow the rules those tests expect.
const Member kMembers[] = {
    {101, u"GetNumberDetectors", 0},
    {102, u"GetNumberDetectorsOfType", 1},
    {103, u"GetDetectorType", 1},
    {104, u"GetDetectorIdentifier", 1},
    {105, u"DetectorIndexFromIdentifier", 1},
    {106, u"GetDetectorPhotomultiplierName", 1},
    {107, u"GetDetectorNumberSpectralChannels", 1},
    {108, u"GetDetectorNumberImageChannels", 1},
    {109, u"GetDetectorWavelengthBandWidth", 1},
    {110, u"GetDetectorVoltageMin", 1},
    {111, u"GetDetectorVoltageMax", 1},
    {112, u"GetDetectorIntegratorName", 1},
    {113, u"GetDetectorPinholeName", 1},
    {114, u"GetDetectorPinholeDiameterMin", 1},
    {115, u"GetDetectorPinholeDiameterMax", 1},
    {116, u"GetDetectorFiltersetName", 1},
    {117, u"GetNumberDetectorFilters", 1},
    {118, u"GetDetectorFilterName", 2},
    {119, u"GetDetectorVideoChannel", 1},
    {201, u"GetNumberBeamSplitters", 0},
    {202, u"GetBeamSplitterFiltersetName", 1},
    {203, u"GetBeamSplitterIdentifier", 1},
    {204, u"BeamSplitterIndexFromIdentifier", 1},
    {205, u"GetNumberBeamSplitterFilters", 1},
    {206, u"GetBeamSplitterFilterName", 2},
    {301, u"GetNumberCollimators", 0},
    {302, u"GetCollimatorName", 1},
    {401, u"GetNumberAmplifiers", 0},
    {402, u"GetAmplifierName", 1},
    {403, u"GetAmplifierGainMin", 1},
    {404, u"GetAmplifierGainMax", 1},
    {405, u"GetAmplifierOffsetMin", 1},
    {406, u"GetAmplifierOffsetMax", 1},
    {501, u"GetNumberAttenuators", 0},
    {502, u"GetAttenuatorWavelength", 1},
    {503, u"GetAttenuatorWavelengthMin", 1},
    {504, u"GetAttenuatorWavelengthMax", 1},
    {505, u"IsAttenuatorRealtimeControlled", 1},
    {506, u"GetShutterFromAttenuator", 1},
    {601, u"GetNumberShutters", 0},
    {602, u"GetShutterName", 1},
    {701, u"GetNumberLasers", 0},
    {702, u"GetLaserName", 1},
    {703, u"GetNumberLaserWavelengths", 1},
    {704, u"GetLaserWavelength", 2},
    {705, u"IsLaserWavelengthChangeable", 1},
    {706, u"GetShutterFromLaser", 1},
    {707, u"GetCollimatorFromLaser", 1},
    {801, u"GetObjectiveRevolverName", 0},
    {802, u"GetFocusDriveName", 0},
    {803, u"GetScannerName", 1},
    {804, u"GetZovMinimumCenterWavelength", 0},
    {805, u"GetZovMaximumCenterWavelength", 0},
    {901, u"GetNumberTriggerInSignals", 0},
    {902, u"GetNumberTriggerOutSignals", 0},
    {903, u"GetNumberTracks", 0},
    {904, u"GetNumberDetectorsPerTrack", 0},
    {905, u"GetMaximumScanSpeedIndex", 0},
    {906, u"GetPixelsXForPointScan", 0},
    {907, u"IsZovInterfaceBoard", 0},
    {920, u"GetNumberCameras", 0},
    {921, u"GetCameraNumberModes", 1},
    {922, u"GetCameraModeBinning", 2},
    {923, u"GetCameraModeSuperSampling", 2},
    {924, u"GetCameraModeRGB", 2},
    {925, u"GetCameraModeFrameWidth", 2},
    {926, u"GetCameraModeFrameHeight", 2},
    {927, u"GetCameraMinimumExposureTime", 1},
    {928, u"GetCameraMaximumExposureTime", 1},
    {929, u"GetCameraModeRelativeIntensity", 2},
    {950, u"GetCondensorRevolverName", 0},
    {951, u"GetNumberCondensorRevolverFilters", 0},
    {952, u"GetCondensorRevolverFilter", 1},
    {953, u"GetCondensorFrontlensName", 0},
    {954, u"GetCondensorApertureName", 0},
    {955, u"GetCondensorMinimumAperture", 0},
    {956, u"GetCondensorMaximumAperture", 0},
    {957, u"GetFieldStopName", 0},
    {958, u"GetNumberTransmittedLightFilterSets", 0},
    {959, u"GetTransmittedLightFilterSetName", 1},
    {960, u"GetTransmittedLightFilters", 1},
    {961, u"GetTransmittedLightFilterTransmission", 2},
    {962, u"GetTransmittedLightLampName", 0},
    {963, u"IsTransmittedLightLampSwitchable", 0},
    {964, u"IsTransmittedLightLampIntensityAdjustable", 0},
    {965, u"GetTransmittedLightShutterName", 0},
    {966, u"GetReflectedLightLampName", 0},
    {967, u"IsReflectedLightLampSwitchable", 0},
    {968, u"IsReflectedLightLampIntensityAdjustable", 0},
    {969, u"GetReflectedLightShutterName", 0},
    {1000, u"Dump", 0},
};

// Members whose index is not tested against a list.
bool AnswersAnyIndex(DISPID id) { return id == 102 || id == 103 || id == 104 || id == 105 || id == 204; }

// Holds two references to one object: info from Create for typed calls, and dispatch from
// QueryInterface for calls by id. Each needs its own Release.
class HardwareInfoTest : public AccessTest {
 protected:
  // GoogleTest calls only the most derived SetUp, so the base version has to be run explicitly.
  // The object is left unattached here, which is the state the first test depends on.
  void SetUp() override {
    AccessTest::SetUp();
    info = CYrelScanHardwareInfo::Create(nullptr);
    info->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    InitializeCriticalSection(&lock);
  }
  // The object keeps the lock pointer it got from Attach, so both references are released before
  // the critical section is deleted.
  void TearDown() override {
    dispatch->Release();
    info->Release();
    DeleteCriticalSection(&lock);
  }
  // Puts the same index into all arguments, so the reversed argument order of IDispatch makes no
  // difference, and a member with two indices gets, for example, -1 and -1. To test one bad index
  // beside a good one, use the typed methods as ValuesAreTheModels does.
  HRESULT Call(DISPID id, int arguments, LONG index, VARIANT& result) {
    std::vector<VARIANT> args(arguments);
    for (VARIANT& a : args) {
      a.vt = VT_I4;
      a.lVal = index;
    }
    // Starting from VT_EMPTY lets callers run VariantClear on the result even when the call was
    // refused.
    VariantInit(&result);
    return yrel::com::DispatchInvoke(dispatch, id, DISPATCH_METHOD, args.data(), UINT(args.size()), &result);
  }
  // Runs any text getter that takes one index. The returned BSTR belongs to the caller, so it is
  // converted and then freed here. EXPECT is used because the fatal ASSERT macros cannot be used
  // in a function that returns a value.
  std::string Text(HRESULT (CYrelScanHardwareInfo::*member)(LONG, BSTR*), LONG i) {
    BSTR text = nullptr;
    EXPECT_EQ((info->*member)(i, &text), S_OK);
    std::string out = yrel::com::BstrToUtf8(text);
    SysFreeString(text);
    return out;
  }

  CYrelScanHardwareInfo* info = nullptr;
  IDispatch* dispatch = nullptr;
  CRITICAL_SECTION lock;
};

// Nothing is attached in this test, so a call with otherwise acceptable arguments must end at the
// missing model.
TEST_F(HardwareInfoTest, EveryMemberAnswersByNameAndDispidAndNeedsTheModel) {
  for (const Member& m : kMembers) {
    DISPID id = 0;
    ASSERT_EQ(yrel::com::DispatchIdOfName(dispatch, m.name, &id), S_OK);
    EXPECT_EQ(id, m.dispid);
    VARIANT result;
    // Index 0 is a valid scanner coordinate, so 803 gets as far as the model test here. With
    // coordinate 3, below, it is refused earlier with E_INVALIDARG.
    EXPECT_EQ(Call(m.dispid, m.arguments, 0, result), E_ACCESSDENIED) << m.dispid;
  }
  VARIANT result;
  EXPECT_EQ(Call(803, 1, 3, result), E_INVALIDARG) << "the coordinate is tested before the model";
  LONG count = 0;
  EXPECT_EQ(info->GetNumberDetectors(nullptr), E_INVALIDARG) << "the null result is tested first";
  EXPECT_EQ(info->GetNumberDetectors(&count), E_ACCESSDENIED);
  // The order is the reverse of GetNumberDetectors: a null result without a model gives
  // E_ACCESSDENIED here. Once a model is attached the same call gives E_INVALIDARG.
  EXPECT_EQ(info->Dump(nullptr), E_ACCESSDENIED) << "Dump tests the model before the result";
}

TEST_F(HardwareInfoTest, IndicesBelowTheListsFailExceptWhereTheModelAnswers) {
  info->Attach(nullptr, &model, &lock);
  EXPECT_EQ(info->GetLock(), &lock);
  for (const Member& m : kMembers) {
    VARIANT result;
    // Members without an index have nothing to refuse once the model is there. Some of them return
    // text, so the VARIANT is cleared to free the BSTR.
    if (m.arguments == 0) {
      EXPECT_EQ(Call(m.dispid, 0, 0, result), S_OK) << m.dispid;
      VariantClear(&result);
      continue;
    }
    // Three outcomes for index -1: the five members listed in AnswersAnyIndex succeed, 803 refuses
    // its coordinate with E_INVALIDARG, and the remaining ones fail their list test with E_FAIL. A
    // new member that passes its index straight on belongs in AnswersAnyIndex.
    const HRESULT expected = AnswersAnyIndex(m.dispid) ? S_OK : m.dispid == 803 ? E_INVALIDARG : E_FAIL;
    EXPECT_EQ(Call(m.dispid, m.arguments, -1, result), expected) << m.dispid;
    VariantClear(&result);
  }
}

TEST_F(HardwareInfoTest, ValuesAreTheModels) {
  info->Attach(nullptr, &model, &lock);
  LONG value = 0;
  const int detectors = model.GetNumberDetectors();
  ASSERT_GT(detectors, 4);
  ASSERT_EQ(info->GetNumberDetectors(&value), S_OK);
  EXPECT_EQ(value, detectors);
  double voltage = 0.0;
  // The last index, detectors - 1, must succeed and the count itself must fail, which pins the
  // upper bound exactly.
  ASSERT_EQ(info->GetDetectorVoltageMax(detectors - 1, &voltage), S_OK);
  EXPECT_EQ(voltage, model.GetDetectorVoltageMax(detectors - 1));
  EXPECT_EQ(info->GetDetectorVoltageMax(detectors, &voltage), E_FAIL);
  // Starts from a kind other than the expected one, so eDetectorInvalid proves that the call wrote
  // its answer. Index 99 still succeeds because this member passes the index to the model.
  enumDetectorIdentifier kind = eDetectorCamera;
  ASSERT_EQ(info->GetDetectorType(99, &kind), S_OK);
  EXPECT_EQ(kind, eDetectorInvalid);
  ASSERT_EQ(info->GetDetectorType(0, &kind), S_OK);
  EXPECT_EQ(kind, eDetectorDescannedPmt);
  ASSERT_EQ(info->DetectorIndexFromIdentifier(eDetectorSpectralImager, &value), S_OK);
  // Must be fatal: value is used as a model index next, and an unknown identifier gives -1 with
  // S_OK, as the 999 case shows.
  ASSERT_GE(value, 0);
  EXPECT_EQ(model.GetDetectorType(value), 200) << "the first spectral imager channel";
  // No earlier detector may have the same kind, which proves that the lookup returns the first
  // match and not just some match.
  for (int d = 0; d < value; ++d) EXPECT_NE(model.GetDetectorType(d), 200);
  ASSERT_EQ(info->DetectorIndexFromIdentifier(static_cast<enumDetectorIdentifier>(999), &value), S_OK);
  EXPECT_EQ(value, -1);
  ASSERT_EQ(info->GetNumberDetectorsOfType(eDetectorDescannedPmt1, &value), S_OK);
  EXPECT_EQ(value, 0) << "an identifier is not a kind";
  int pmts = 0;
  // Counts the kind directly in the model, each match adding 1, to check the count returned for
  // eDetectorDescannedPmt.
  for (int d = 0; d < detectors; ++d) pmts += model.GetDetectorType(d) == 100;
  ASSERT_EQ(info->GetNumberDetectorsOfType(eDetectorDescannedPmt, &value), S_OK);
  EXPECT_EQ(value, pmts);
  CSafeString name;
  ASSERT_TRUE(model.GetDetectorPhotomultiplierName(0, name));
  EXPECT_EQ(Text(&CYrelScanHardwareInfo::GetDetectorPhotomultiplierName, 0), std::string(name));
  // The count is reused as a filter index one past the end. The object tests only the detector
  // index, so the refusal comes from the model and shows up as E_OUTOFMEMORY instead of E_FAIL.
  ASSERT_EQ(info->GetNumberDetectorFilters(0, &value), S_OK);
  BSTR text = nullptr;
  EXPECT_EQ(info->GetDetectorFilterName(0, value, &text), E_OUTOFMEMORY) << "the filter index is the model's";
  EXPECT_EQ(info->GetScannerName(3, &text), E_INVALIDARG);
  ASSERT_EQ(info->GetPixelsXForPointScan(&value), S_OK);
  EXPECT_EQ(value, 1000);
  ASSERT_EQ(info->GetNumberTracks(&value), S_OK);
  EXPECT_EQ(value, 4);
  ASSERT_EQ(info->GetNumberDetectorsPerTrack(&value), S_OK);
  EXPECT_EQ(value, model.IsZovInterfaceBoard() ? 8 : 4);
  ASSERT_EQ(info->GetNumberAttenuators(&value), S_OK);
  EXPECT_EQ(value, model.GetNumberAttenuators());
  const int lasers = model.GetNumberLasers();
  ASSERT_GT(lasers, 0);
  const int lines = model.GetNumberLaserWavelengths(0);
  double wavelength = 0.0;
  // Line index lines is one past the end for laser 0, and laser index lasers is one past the end
  // of the lasers. Each call has one bad index, so neither test can hide the other.
  EXPECT_EQ(info->GetLaserWavelength(0, lines, &wavelength), E_FAIL) << "both indices tested";
  EXPECT_EQ(info->GetLaserWavelength(lasers, 0, &wavelength), E_FAIL);
  // A laser without lines would turn lines - 1 into -1, so the last line is read only when there
  // is one.
  if (lines > 0) {
    ASSERT_EQ(info->GetLaserWavelength(0, lines - 1, &wavelength), S_OK);
    EXPECT_EQ(wavelength, model.GetLaserWavelength(0, lines - 1));
  }
  for (int a = 0; a < model.GetNumberAttenuators(); ++a) {
    // 5 is neither possible answer, so a call that left the result alone would show. True is
    // expected as -1, not 1.
    BOOL realtime = 5;
    ASSERT_EQ(info->IsAttenuatorRealtimeControlled(a, &realtime), S_OK);
    EXPECT_EQ(realtime, model.IsAttenuatorRealtimeControlled(a) ? -1 : 0) << a;
  }
  // The report must equal the model's own text exactly. The BSTR is the caller's to free.
  ASSERT_EQ(info->Dump(&text), S_OK);
  CSafeString report;
  ASSERT_TRUE(model.Dump(report));
  EXPECT_EQ(yrel::com::BstrToUtf8(text), std::string(report));
  SysFreeString(text);
  EXPECT_EQ(info->Dump(nullptr), E_INVALIDARG);
}

TEST_F(HardwareInfoTest, DetachingLeavesNoModel) {
  info->Attach(nullptr, &model, &lock);
  // A second Attach replaces the model and the lock together, so null arguments serve as the
  // detach. Afterwards the object answers as it did before its first Attach.
  info->Attach(nullptr, nullptr, nullptr);
  LONG value = 0;
  EXPECT_EQ(info->GetNumberCameras(&value), E_ACCESSDENIED);
  EXPECT_EQ(info->GetLock(), nullptr);
}

}  // namespace
