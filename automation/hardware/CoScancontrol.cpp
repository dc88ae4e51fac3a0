#include "automation/hardware/CoScancontrol.h"

#include "automation/core/KqvMember.h"

void CoScancontrol::Initialize() {
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CoScancontrol";
}

BOOL CoScancontrol::Attach(CKqvProxy<IDarvo>* darvo) {
  CKqvModuleScope scope;
  m_bInterfaceConnected = wrapper_.Attach(darvo);
  return m_bInterfaceConnected;
}

namespace {
constexpr const IID& kScancontrolIid = IID_IKetraScancontrol;
}

STDMETHODIMP CoScancontrol::StopScan() {
  return KqvMember(kScancontrolIid, [&] {
    wrapper_.StopScan();
    return S_OK;
  });
}

STDMETHODIMP CoScancontrol::RebootDsp(VARIANT_BOOL* result) {
  return KqvMember(kScancontrolIid, [&] {
    *result = VARIANT_FALSE;
    return KqvPutBool(result, wrapper_.RebootDsp());
  }, result);
}

STDMETHODIMP CoScancontrol::IsScanning(VARIANT_BOOL* result) {
  return KqvMember(kScancontrolIid, [&] {
    *result = VARIANT_FALSE;
    return KqvPutBool(result, wrapper_.IsScanning());
  }, result);
}

STDMETHODIMP CoScancontrol::CalculateSampleObservationTime(LONG speed, LONG track, DOUBLE* time) {
  return KqvMember(kScancontrolIid, [&] {
    *time = 0.0;
    *time = wrapper_.GetSampleObservationTime(speed, track);
    return S_OK;
  }, time);
}

STDMETHODIMP CoScancontrol::ScanSpeed(DOUBLE sampleObservationTime, LONG track, LONG* speed) {
  return KqvMember(kScancontrolIid, [&] {
    *speed = 0;
    *speed = wrapper_.GetScanSpeed(sampleObservationTime, track);
    return S_OK;
  }, speed);
}

STDMETHODIMP CoScancontrol::TotalTimePerFrame(DOUBLE* time) {
  return KqvMember(kScancontrolIid, [&] {
    *time = 0.0;
    *time = wrapper_.GetTotalTimePerFrame();
    return S_OK;
  }, time);
}

STDMETHODIMP CoScancontrol::MaxScanfieldHeightZoom1(LONG visible, DOUBLE* height) {
  return KqvMember(kScancontrolIid, [&] {
    *height = 0.0;
    *height = wrapper_.GetScanfieldHeight(visible);
    return S_OK;
  }, height);
}

STDMETHODIMP CoScancontrol::MaxScanfieldWidthZoom1(LONG visible, DOUBLE* width) {
  return KqvMember(kScancontrolIid, [&] {
    *width = 0.0;
    *width = wrapper_.GetScanfieldWidth(visible);
    return S_OK;
  }, width);
}

STDMETHODIMP CoScancontrol::IsBleaching(VARIANT_BOOL* result) {
  return KqvMember(kScancontrolIid, [&] {
    *result = VARIANT_FALSE;
    return KqvPutBool(result, wrapper_.IsBleaching());
  }, result);
}

STDMETHODIMP CoScancontrol::IsGrabbing(VARIANT_BOOL* result) {
  return KqvMember(kScancontrolIid, [&] {
    *result = VARIANT_FALSE;
    return KqvPutBool(result, wrapper_.IsGrabbing());
  }, result);
}

STDMETHODIMP CoScancontrol::ArePinholesAdjusted(VARIANT_BOOL* adjusted, BSTR* text) {
  return KqvMember(kScancontrolIid, [&] {
    *text = nullptr;
    if (!adjusted) return KqvPutString(text, "");
    SHORT flag = 0;
    const CString answer = wrapper_.ArePinholesAdjusted(&flag);
    *adjusted = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return KqvPutString(text, answer);
  }, text);
}

STDMETHODIMP CoScancontrol::AutoDdsCorrection(VARIANT_BOOL* result) {
  return KqvMember(kScancontrolIid, [&] {
    *result = VARIANT_FALSE;
    return KqvPutBool(result, wrapper_.AutoDdsCorrection());
  }, result);
}

STDMETHODIMP CoScancontrol::FinishScan() {
  return KqvMember(kScancontrolIid, [&] {
    wrapper_.Finish();
    return S_OK;
  });
}

STDMETHODIMP CoScancontrol::SendTriggerOut(LONG index) {
  return KqvMember(kScancontrolIid, [&] {
    wrapper_.SendTriggerOut(index);
    return S_OK;
  });
}

STDMETHODIMP CoScancontrol::EnableTriggerInEvent(LONG index, SHORT enable) {
  return KqvMember(kScancontrolIid, [&] {
    wrapper_.EnableTriggerInEvent(index, enable);
    return S_OK;
  });
}

STDMETHODIMP CoScancontrol::GetScanState(LONG* state) {
  return KqvMember(kScancontrolIid, [&] {
    *state = 0;
    *state = wrapper_.GetScanState();
    return S_OK;
  }, state);
}

STDMETHODIMP CoScancontrol::get_PhaseShiftX(DOUBLE* degrees) {
  return KqvMember(kScancontrolIid, [&] {
    *degrees = 0.0;
    *degrees = wrapper_.GetPhaseShiftX();
    return S_OK;
  }, degrees);
}

STDMETHODIMP CoScancontrol::put_PhaseShiftX(DOUBLE degrees) {
  return KqvMember(kScancontrolIid, [&] {
    wrapper_.SetPhaseShiftX(degrees);
    return S_OK;
  });
}

STDMETHODIMP CoScancontrol::get_PhaseShiftY(DOUBLE* degrees) {
  return KqvMember(kScancontrolIid, [&] {
    *degrees = 0.0;
    *degrees = wrapper_.GetPhaseShiftY();
    return S_OK;
  }, degrees);
}

STDMETHODIMP CoScancontrol::put_PhaseShiftY(DOUBLE degrees) {
  return KqvMember(kScancontrolIid, [&] {
    wrapper_.SetPhaseShiftY(degrees);
    return S_OK;
  });
}

STDMETHODIMP CoScancontrol::GetPixelsXForPointScan(LONG* pixels) {
  return KqvMember(kScancontrolIid, [&] {
    *pixels = 0;
    *pixels = wrapper_.GetPixelsXForPointScan();
    return S_OK;
  }, pixels);
}
