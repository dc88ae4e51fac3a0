// The recording's link to the hardware server: the stand's image axes read
// when it connects, and positions of the FCS controller.
#include "dataserver/parameters/ComErrorException.h"
#include "dataserver/parameters/OleRecording.h"
#include "interfaces/hardware/IFcsController.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/com/Bstr.h"
#include "platform/com/RunningObjects.h"
#include "platform/com/ServerRegistry.h"

namespace {

constexpr DISPID kDispidHardwareObjects = 3;
constexpr DISPID kDispidIsUlvi = 9;

// A method without arguments called through IDispatch.
HRESULT InvokeMethod(IDispatch* object, DISPID member, VARIANT* result) {
  // Invoke needs a valid DISPPARAMS even when there are no arguments.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return object->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &none, result, nullptr, nullptr);
}

}  // namespace

// The caller owns the returned reference and must release it; null stands for every kind of
// failure.
IDispatch* CreateHardwareServerDocument() {
  CLSID clsid;
  BSTR progId = yrel::com::BstrFromUtf8(kKetraDocumentProgId);
  HRESULT hr = CLSIDFromProgID(progId, &clsid);
  // Freed before hr is tested, so the failure return does not leak the string.
  SysFreeString(progId);
  if (FAILED(hr)) return nullptr;
  IUnknown* unknown = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                              IID_IUnknown, reinterpret_cast<void**>(&unknown))) ||
      unknown == nullptr)
    return nullptr;
  IDispatch* document = nullptr;
  // The object must be running before it is asked for IDispatch; if either step fails, document
  // stays null.
  if (SUCCEEDED(OleRun(unknown))) unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&document));
  unknown->Release();
  return document;
}

BOOL COleRecording::ReadStandState(IDispatch* hardwareDocument) {
  VARIANT objects;
  VariantInit(&objects);
  CheckComResult(InvokeMethod(hardwareDocument, kDispidHardwareObjects, &objects), __uuidof(IHardware));
  IHardware* hardware = nullptr;
  // Starting with E_NOINTERFACE sends an empty or non-object answer through the same FALSE return
  // as an object without IHardware.
  HRESULT hr = E_NOINTERFACE;
  if (objects.vt == VT_DISPATCH && objects.pdispVal)
    hr = objects.pdispVal->QueryInterface(__uuidof(IHardware), reinterpret_cast<void**>(&hardware));
  // This drops the variant's reference; hardware holds its own from QueryInterface.
  VariantClear(&objects);
  if (hr == E_NOINTERFACE) return FALSE;
  CheckComResult(hr, __uuidof(IHardware));
  // A stand that cannot be read is taken as none: no earlier stand's
  // axes stay behind a failed call.
  Lock();
  m_exchangeXY = m_mirrorX = m_mirrorY = 0;
  m_standIsUlvi = 0;
  Unlock();
  BOOL exchangeXY = 0, mirrorX = 0, mirrorY = 0;
  IDispatch* info = nullptr;
  try {
    CheckComResult(hardware->GetImageAxisState(&exchangeXY, &mirrorX, &mirrorY), __uuidof(IHardware));
    hr = hardware->get_pSystemInfo(&info);
    // A stand without system info is accepted: info stays null and the flag below stays 0.
    if (hr != E_NOINTERFACE) CheckComResult(hr, __uuidof(IHardware));
  } catch (...) {
    // A failed check leaves by exception, so the reference is released here before it travels on.
    hardware->Release();
    throw;
  }
  hardware->Release();
  long ulvi = 0;
  if (info) {
    VARIANT answer;
    VariantInit(&answer);
    // The answer is converted in place to a short, so VARIANT_TRUE (-1) counts as 1. A failed call
    // or conversion leaves 0 and does not throw.
    if (SUCCEEDED(InvokeMethod(info, kDispidIsUlvi, &answer)) && SUCCEEDED(VariantChangeType(&answer, &answer, 0, VT_I2)))
      ulvi = answer.iVal != 0 ? 1 : 0;
    VariantClear(&answer);
    info->Release();
  }
  // The lock is taken only now, after the COM calls, and covers all four fields so that they
  // change together.
  Lock();
  m_exchangeXY = static_cast<short>(exchangeXY);
  m_mirrorX = static_cast<short>(mirrorX);
  m_mirrorY = static_cast<short>(mirrorY);
  m_standIsUlvi = ulvi;
  Unlock();
  return TRUE;
}

// Without a controller the position is 0, 0, 0 and the result TRUE. The stage is asked only if the
// focus read succeeded, and the outputs are written even when FALSE is returned; null pointers are
// skipped.
BOOL COleRecording::GetStageAndFocusPosition(double* x, double* y, double* z) {
  double sx = 0, sy = 0, sz = 0;
  VARIANT_BOOL ok = VARIANT_TRUE;
  if (m_fcsController) {
    CheckComResult(m_fcsController->GetCurrentFocusPosition(&sz, &ok), __uuidof(IFcsController));
    if (ok) CheckComResult(m_fcsController->GetCurrentStagePosition(&sx, &sy, &ok), __uuidof(IFcsController));
  }
  if (x) *x = sx;
  if (y) *y = sy;
  if (z) *z = sz;
  return ok ? TRUE : FALSE;
}
