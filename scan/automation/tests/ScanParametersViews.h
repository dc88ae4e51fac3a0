#pragma once
// The plain and the "Running" scan parameter views over a recording set-up
// of four tracks (three detectors, two attenuators and two beam splitters
// each, three spectral ranges on every detector) and three ratios, with
// calls by DISPID in call order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Variant.h"
#include "scan/automation/tests/AutomationValues.h"
#include "scan/automation/YrelScanParameters.h"
#include "scan/automation/tests/RecordingScanSetup.h"

class ScanParametersViews : public ::testing::Test {
 protected:
  static constexpr int kTracks = 4, kDetectors = 3, kAttenuators = 2, kSplitters = 2, kRanges = 3, kRatios = 3;

  void SetUp() override {
    setup.Size(kTracks, kDetectors, kAttenuators);
    for (int t = 0; t < kTracks; ++t) {
      setup.requested.SetBeamSplitterCount(t, kSplitters, false);
      for (int d = 0; d < kDetectors; ++d) setup.requested.SetZovWavelengthCount(t, d, kRanges, false);
    }
    setup.requested.SetRatioCount(kRatios, false);
    setup.current.CopyFrom(&setup.requested);
    plain = CYrelScanParameters::Create(nullptr);
    running = CYrelScanParameters::Create(nullptr);
    ASSERT_TRUE(plain && running);
    plain->Attach(&setup, &setup.requested, 0, &setup.lock);
    running->Attach(&setup, &setup.current, 1, &setup.lock);
  }
  void TearDown() override {
    plain->Release();
    running->Release();
  }

 public:
  // A call by DISPID with the indices and then the extra arguments.
  static HRESULT Call(CYrelScanParameters* object, DISPID id, WORD flags, const std::vector<LONG>& indices,
                      std::vector<VARIANT> extra, VARIANT* result) {
    std::vector<VARIANT> args;
    for (LONG index : indices) args.push_back(LongVariant(index));
    args.insert(args.end(), extra.begin(), extra.end());
    IDispatch* dispatch = nullptr;
    if (FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) return E_NOINTERFACE;
    if (result) VariantInit(result);
    const HRESULT hr = yrel::com::DispatchInvoke(dispatch, id, flags, args.data(), UINT(args.size()), result);
    dispatch->Release();
    return hr;
  }
  static HRESULT Get(CYrelScanParameters* object, DISPID id, const std::vector<LONG>& indices, VARIANT* result) {
    return Call(object, id, DISPATCH_PROPERTYGET, indices, {}, result);
  }
  static HRESULT Put(CYrelScanParameters* object, DISPID id, const std::vector<LONG>& indices, VARIANT value) {
    return Call(object, id, DISPATCH_PROPERTYPUT, indices, {value}, nullptr);
  }
  // A result as text (strings) or as a number written out, for comparing.
  static std::string Shown(VARIANT value) {
    if (value.vt == VT_BSTR) {
      std::string text = "'" + yrel::com::BstrToUtf8(value.bstrVal) + "'";
      VariantClear(&value);
      return text;
    }
    if (FAILED(VariantChangeType(&value, &value, 0, VT_R8))) return "?";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9g", value.dblVal);
    return buffer;
  }

 protected:
  CRecordingScanSetup setup;
  CYrelScanParameters* plain = nullptr;
  CYrelScanParameters* running = nullptr;
};
