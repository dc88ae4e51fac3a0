#include "automation/hardware/KetraCameras.h"

#include <cstdlib>

#include "platform/com/Bstr.h"

CKetraCameras::CKetraCameras() { CKetraCameras::Initialize(); }

CKetraCameras::~CKetraCameras() { Detach(); }

void CKetraCameras::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CKetraCameras";
}

BOOL CKetraCameras::Attach(CKqvProxy<IDarvo>* darvo) {
  camera_ = 0;
  m_bItemSelected = FALSE;
  if (!darvo || !darvo->m_lpDispatch) return FALSE;
  IDispatch* rastrion = darvo->Rastrion();
  IYrelScanHardwareInfo* info = nullptr;
  if (rastrion) {
    rastrion->QueryInterface(IID_IYrelScanHardwareInfo, reinterpret_cast<void**>(&info));
    rastrion->Release();
  }
  if (info_) info_->Release();
  info_ = info;
  m_bConnected = info_ != nullptr;
  if (!info_) return FALSE;
  LONG count = 0;
  if (!Count(&count) || count <= 0) return TRUE;
  return SelectByIndex(0);
}

void CKetraCameras::Detach() {
  if (info_) info_->Release();
  info_ = nullptr;
  m_bConnected = FALSE;
  m_bItemSelected = FALSE;
}

bool CKetraCameras::Count(LONG* count) {
  *count = 0;
  return info_ && SUCCEEDED(info_->GetNumberCameras(count));
}

LONG CKetraCameras::GetCount() {
  LONG count = 0;
  return Count(&count) ? count : 0;
}

BOOL CKetraCameras::SelectByIndex(LONG number) {
  m_bItemSelected = FALSE;
  LONG count = 0;
  if (!Count(&count)) return FALSE;
  if (number >= 0 && number < count) {
    camera_ = number;
    m_bItemSelected = TRUE;
    return TRUE;
  }
  return FALSE;
}

BOOL CKetraCameras::SelectByVariant(const VARIANT& camera) {
  m_bItemSelected = FALSE;
  LONG count = 0;
  if (!Count(&count)) return FALSE;
  LONG number = -1;
  if (camera.vt == VT_BSTR) {
    const std::string text = yrel::com::BstrToUtf8(camera.bstrVal);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    number = end != text.c_str() ? static_cast<LONG>(value) : -1;  // no number: no camera
  } else {
    VARIANT converted;
    VariantInit(&converted);
    if (SUCCEEDED(VariantChangeType(&converted, &camera, 0, VT_I4))) number = converted.lVal;
    VariantClear(&converted);
  }
  if (number >= 0 && number < count) {
    camera_ = number;
    m_bItemSelected = TRUE;
  } else {
    m_bItemSelected = FALSE;
  }
  return m_bItemSelected;
}

LONG CKetraCameras::GetNumberModes() {
  return ForCamera([&](LONG& modes) { return info_->GetCameraNumberModes(camera_, &modes); });
}

LONG CKetraCameras::GetModeBinning(LONG mode) {
  return ForCamera([&](LONG& binning) { return info_->GetCameraModeBinning(camera_, mode, &binning); });
}

LONG CKetraCameras::GetModeSuperSampling(LONG mode) {
  return ForCamera([&](LONG& sampling) { return info_->GetCameraModeSuperSampling(camera_, mode, &sampling); });
}

BOOL CKetraCameras::IsModeRGB(LONG mode) {
  return ForCamera([&](LONG& colour) {
           BOOL rgb = FALSE;
           const HRESULT hr = info_->GetCameraModeRGB(camera_, mode, &rgb);
           colour = rgb != 0;
           return hr;
         }) != 0;
}

LONG CKetraCameras::GetModeFrameWidth(LONG mode) {
  return ForCamera([&](LONG& pixels) { return info_->GetCameraModeFrameWidth(camera_, mode, &pixels); });
}

LONG CKetraCameras::GetModeFrameHeight(LONG mode) {
  return ForCamera([&](LONG& pixels) { return info_->GetCameraModeFrameHeight(camera_, mode, &pixels); });
}
