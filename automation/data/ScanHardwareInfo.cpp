/*
 * Reads detector counts and wavelength limits from the scan controller. Each reader hands AskInfo
 * a lambda with its one interface call; AskInfo fetches the controller afresh each time and does
 * the shared checks and clean-up.
 */
#include "automation/data/ScanHardwareInfo.h"

#include "automation/data/KqvDarvo.h"
#include "interfaces/scan/ScanHardwareInfo.h"
#include "platform/atl/AtlBase.h"

namespace kqv {
namespace {

// out is cleared first and written only after success.
template <class T, class Ask>
BOOL AskInfo(CKqvDarvo& darvo, T* out, Ask&& ask) {
  *out = T();
  if (!darvo.Document().m_lpDispatch) return FALSE;
  IDispatch* rastrion = nullptr;
  try {
    rastrion = darvo.Document().Rastrion();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  if (!rastrion) return FALSE;
  CComPtr<IYrelScanHardwareInfo> info;
  rastrion->QueryInterface(IID_IYrelScanHardwareInfo, reinterpret_cast<void**>(&info));
  // The query result holds its own reference, so the controller's can go at once, before the test
  // for a missing interface.
  rastrion->Release();
  if (!info) return FALSE;
  // A local value takes the answer, so a call that writes something and then fails still leaves 0
  // in out.
  T value = T();
  if (FAILED(ask(info.p, &value))) return FALSE;
  *out = value;
  return TRUE;
}

}  // namespace

BOOL GetNumberCameras(CKqvDarvo& darvo, LONG* count) {
  return AskInfo(darvo, count, [](IYrelScanHardwareInfo* i, LONG* v) { return i->GetNumberCameras(v); });
}
BOOL GetNumberDetectorsPerTrack(CKqvDarvo& darvo, LONG* count) {
  return AskInfo(darvo, count, [](IYrelScanHardwareInfo* i, LONG* v) { return i->GetNumberDetectorsPerTrack(v); });
}
BOOL GetZovMinimumCenterWavelength(CKqvDarvo& darvo, double* metres) {
  return AskInfo(darvo, metres, [](IYrelScanHardwareInfo* i, double* v) { return i->GetZovMinimumCenterWavelength(v); });
}
BOOL GetZovMaximumCenterWavelength(CKqvDarvo& darvo, double* metres) {
  return AskInfo(darvo, metres, [](IYrelScanHardwareInfo* i, double* v) { return i->GetZovMaximumCenterWavelength(v); });
}

}  // namespace kqv
