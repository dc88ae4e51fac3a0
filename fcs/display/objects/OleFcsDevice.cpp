#include "fcs/display/objects/OleFcsDevice.h"

#include "fcs/display/objects/AutomationFlag.h"
#include "fcs/display/objects/FcsDevice.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"

BEGIN_DISPATCH_MAP(COleFcsDevice, CCmdTarget)
  DISP_INTERFACE(IFcsDevice)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleFcsDevice, CCmdTarget)
  INTERFACE_PART(COleFcsDevice, IID_IFcsDevice, IFcsDevice)
END_INTERFACE_MAP()

COleFcsDevice::COleFcsDevice(CFcsDevice* device) : m_device(device) {
  EnableAutomation();
  AfxOleLockApp();
}

COleFcsDevice::~COleFcsDevice() { AfxOleUnlockApp(); }

namespace {

HRESULT Text(const char* text, BSTR* value) {
  *value = yrel::com::BstrFromUtf8(text ? text : "");
  return *value ? S_OK : E_OUTOFMEMORY;
}

std::string Name(BSTR name) { return yrel::com::BstrToUtf8(name); }

}  // namespace

#define FCS_DEVICE_OR_FAIL(value) \
  if (!(value)) return E_POINTER; \
  if (!m_device) return E_UNEXPECTED; \
  CFcsDevice& d = *m_device

STDMETHODIMP COleFcsDevice::GetNumberChannels(LONG* value) {
  FCS_DEVICE_OR_FAIL(value);
  *value = d.GetNumberChannels();
  return S_OK;
}

STDMETHODIMP COleFcsDevice::GetNumberEmissionFilters(LONG Channel, LONG* value) {
  FCS_DEVICE_OR_FAIL(value);
  *value = d.GetNumberEmissionFilters(Channel);
  return S_OK;
}

STDMETHODIMP COleFcsDevice::GetEmissionFiltersetName(LONG Channel, BSTR* value) {
  FCS_DEVICE_OR_FAIL(value);
  CSafeString name;
  d.GetEmissionFilterSetName(Channel, name);
  return Text(name, value);
}

STDMETHODIMP COleFcsDevice::GetEmissionFilterName(LONG Channel, LONG Index, BSTR* value) {
  FCS_DEVICE_OR_FAIL(value);
  CSafeString name;
  d.GetEmissionFilterName(Channel, Index, name);
  return Text(name, value);
}

STDMETHODIMP COleFcsDevice::GetNumberBeamSplitters(LONG BeamSplitter, LONG* value) {
  FCS_DEVICE_OR_FAIL(value);
  *value = d.GetNumberBeamSplitters(BeamSplitter);
  return S_OK;
}

STDMETHODIMP COleFcsDevice::GetPrimaryBeamSplitterName(BSTR* value) {
  FCS_DEVICE_OR_FAIL(value);
  return Text(d.EnsureLoaded() ? "FCS_MBS" : "", value);
}

STDMETHODIMP COleFcsDevice::GetSecondaryBeamSplitterName(BSTR* value) {
  FCS_DEVICE_OR_FAIL(value);
  return Text(d.EnsureLoaded() ? "FCS_DBS" : "", value);
}

STDMETHODIMP COleFcsDevice::GetBeamSplitterFilterName(LONG BeamSplitter, LONG Index, BSTR* value) {
  FCS_DEVICE_OR_FAIL(value);
  CSafeString name;
  d.GetBeamSplitterFilterName(BeamSplitter, Index, name);
  return Text(name, value);
}

STDMETHODIMP COleFcsDevice::GetNumberAttenuators(LONG* value) {
  FCS_DEVICE_OR_FAIL(value);
  *value = d.GetNumberAttenuators();
  return S_OK;
}

STDMETHODIMP COleFcsDevice::GetAttenuatorWavelength(LONG Attenuator, DOUBLE* value) {
  FCS_DEVICE_OR_FAIL(value);
  *value = d.GetAttenuatorWavelength(Attenuator);
  return S_OK;
}

STDMETHODIMP COleFcsDevice::GetLaserNameForAttenuator(LONG Attenuator, BSTR* value) {
  FCS_DEVICE_OR_FAIL(value);
  CSafeString name;
  d.GetLaserNameForAttenuator(Attenuator, name);
  return Text(name, value);
}

STDMETHODIMP COleFcsDevice::GetLaserNameForWavelength(DOUBLE Wavelength, BSTR* value) {
  FCS_DEVICE_OR_FAIL(value);
  CSafeString name;
  d.GetLaserNameForWavelength(Wavelength, name);
  return Text(name, value);
}

STDMETHODIMP COleFcsDevice::GetPinholeName(LONG Channel, BSTR* value) {
  FCS_DEVICE_OR_FAIL(value);
  CSafeString name;
  d.GetPinholeNameOf(Channel, name);
  return Text(name, value);
}

// A pinhole limit of a channel.
#define FCS_PINHOLE_LIMIT(method, type, field)                    \
  STDMETHODIMP COleFcsDevice::method(LONG Channel, type* value) { \
    FCS_DEVICE_OR_FAIL(value);                                    \
    *value = d.GetPinhole(Channel).field;                         \
    return S_OK;                                                  \
  }
FCS_PINHOLE_LIMIT(GetPinholeMinimumDiameter, DOUBLE, minimumDiameter)
FCS_PINHOLE_LIMIT(GetPinholeMaximumDiameter, DOUBLE, maximumDiameter)
FCS_PINHOLE_LIMIT(GetPinholeMinimumPositionX, LONG, minimumX)
FCS_PINHOLE_LIMIT(GetPinholeMaximumPositionX, LONG, maximumX)
FCS_PINHOLE_LIMIT(GetPinholeMinimumPositionY, LONG, minimumY)
FCS_PINHOLE_LIMIT(GetPinholeMaximumPositionY, LONG, maximumY)
FCS_PINHOLE_LIMIT(GetPinholeMinimumPositionZ, LONG, minimumZ)
FCS_PINHOLE_LIMIT(GetPinholeMaximumPositionZ, LONG, maximumZ)
#undef FCS_PINHOLE_LIMIT

// A collimator's presence, name and limits (0 visible, 1 UV).
#define FCS_COLLIMATOR(suffix, which)                                                           \
  STDMETHODIMP COleFcsDevice::IsCollimator##suffix(SHORT* value) {                              \
    FCS_DEVICE_OR_FAIL(value);                                                                  \
    *value = AutomationFlag(d.GetCollimator(which).present);                                              \
    return S_OK;                                                                                \
  }                                                                                             \
  STDMETHODIMP COleFcsDevice::GetCollimatorName##suffix(BSTR* value) {                          \
    FCS_DEVICE_OR_FAIL(value);                                                                  \
    return Text(d.GetCollimator(which).present ? CFcsDevice::CollimatorName(which) : "", value); \
  }                                                                                             \
  STDMETHODIMP COleFcsDevice::GetCollimatorMinimumPosition##suffix(LONG* value) {               \
    FCS_DEVICE_OR_FAIL(value);                                                                  \
    *value = d.GetCollimator(which).minimum;                                                    \
    return S_OK;                                                                                \
  }                                                                                             \
  STDMETHODIMP COleFcsDevice::GetCollimatorMaximumPosition##suffix(LONG* value) {               \
    FCS_DEVICE_OR_FAIL(value);                                                                  \
    *value = d.GetCollimator(which).maximum;                                                    \
    return S_OK;                                                                                \
  }                                                                                             \
  STDMETHODIMP COleFcsDevice::GetCollimatorDefaultPosition##suffix(LONG* value) {               \
    FCS_DEVICE_OR_FAIL(value);                                                                  \
    *value = d.GetCollimatorDefaultPosition(which);                                             \
    return S_OK;                                                                                \
  }
FCS_COLLIMATOR(Vis, 0)
FCS_COLLIMATOR(Uv, 1)
#undef FCS_COLLIMATOR

STDMETHODIMP COleFcsDevice::GetMaximumLaserPower(BSTR LaserName, DOUBLE* value) {
  FCS_DEVICE_OR_FAIL(value);
  *value = d.GetMaximumLaserPower(Name(LaserName).c_str());
  return S_OK;
}

STDMETHODIMP COleFcsDevice::GetRelativeLaserPower(BSTR LaserName, DOUBLE* value) {
  FCS_DEVICE_OR_FAIL(value);
  *value = d.GetRelativeLaserPower(Name(LaserName).c_str());
  return S_OK;
}

STDMETHODIMP COleFcsDevice::SetRelativeLaserPower(BSTR LaserName, DOUBLE RelativePower, SHORT* value) {
  FCS_DEVICE_OR_FAIL(value);
  *value = AutomationFlag(d.SetRelativeLaserPower(Name(LaserName).c_str(), RelativePower));
  return S_OK;
}

STDMETHODIMP COleFcsDevice::IsLaserOn(BSTR LaserName, SHORT* value) {
  FCS_DEVICE_OR_FAIL(value);
  *value = AutomationFlag(d.IsLaserOn(Name(LaserName).c_str()));
  return S_OK;
}

STDMETHODIMP COleFcsDevice::IsLaserAvailable(BSTR LaserName, SHORT* value) {
  FCS_DEVICE_OR_FAIL(value);
  *value = AutomationFlag(d.IsLaserAvailable(Name(LaserName).c_str()));
  return S_OK;
}
