/*
 * Forwards calls to the data server's scan controller and answers with neutral values while it is
 * not connected. Attach stores the application services and binds rastrion_; m_bConnected then
 * guards the forwarded calls. Stopping a scan builds on the state queries, which combine the
 * services' answer with the controller's own flags. Phase shifts, error messages and the point
 * scan size are not reached through the driver's own methods but through further COM interfaces,
 * queried from the bound object for each call.
 */
#include "automation/hardware/KetraScancontrol.h"

#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"
#include "interfaces/scan/ScanCalibration.h"
#include "interfaces/scan/ScanHardwareInfo.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"

#include <cmath>

namespace {

constexpr LONG kScanStopLeastSeconds = 8;
constexpr DWORD kScanHaltSettleMs = 50;
constexpr DWORD kScanStopPollMs = 10;

// One of the controller's further interfaces, queried for one call.
template <class I>
CComPtr<I> QueryScanInterface(IDispatch* object, REFIID iid) {
  // A null object or a refused query leaves found null, so callers test the pointer; CComPtr
  // releases the interface when it goes out of scope.
  CComPtr<I> found;
  if (object) object->QueryInterface(iid, reinterpret_cast<void**>(&found));
  return found;
}

// The controller's calibration: by a query on the compatibility object, or
// (where the controller keeps it as a child object) through its
// ScanCalibration property.
CComPtr<IYrelScanCalibration> QueryScanCalibration(IDispatch* object) {
  CComPtr<IYrelScanCalibration> calibration = QueryScanInterface<IYrelScanCalibration>(object, IID_IYrelScanCalibration);
  if (calibration) return calibration;
  CComPtr<IYrelRastrion> rastrion = QueryScanInterface<IYrelRastrion>(object, IID_IYrelRastrion);
  IDispatch* child = nullptr;
  // calibration is still null on this path, so the caller sees that there is none.
  if (!rastrion || FAILED(rastrion->get_ScanCalibration(&child)) || !child) return calibration;
  calibration = QueryScanInterface<IYrelScanCalibration>(child, IID_IYrelScanCalibration);
  // The property handed over a reference to the child; calibration holds its own by now, so this
  // one is given back.
  child->Release();
  return calibration;
}

}  // namespace

CKetraScancontrol::CKetraScancontrol() { CKetraScancontrol::Initialize(); }

CKetraScancontrol::~CKetraScancontrol() { Detach(); }

void CKetraScancontrol::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CKetraScancontrol";
}

// Drops only the services pointer, which is not owned here, and leaves the binding alone. The
// methods that test application_ then give their neutral results, while the plain forwards keep
// working.
void CKetraScancontrol::Reset() { application_ = nullptr; }

BOOL CKetraScancontrol::Attach(CKqvProxy<IDarvo>* darvo) {
  // Stored before the driver is checked, so application_ can be set although the attach fails; it
  // does not prove a connection.
  application_ = KqvServices();
  if (!darvo || !darvo->m_lpDispatch) return FALSE;
  IDispatch* rastrion = darvo->Rastrion();
  m_bConnected = AttachObject(&rastrion_, rastrion, "RASTRION");
  // The reference was not taken over by the driver, so it is released here.
  if (!m_bConnected && rastrion) rastrion->Release();
  return m_bConnected;
}

void CKetraScancontrol::Detach() {
  DetachObject(&rastrion_, "RASTRION");
  m_bConnected = FALSE;
}

BOOL CKetraScancontrol::IsScanning() {
  if (!m_bConnected) return FALSE;
  // The services are asked first, so a scan they report counts even when the controller's own
  // flags are clear.
  if (application_ && application_->IsDataServerScanning()) return TRUE;
  return rastrion_.IsScanning() != 0 || rastrion_.IsBleaching() != 0;
}

BOOL CKetraScancontrol::IsBleaching() { return m_bConnected ? rastrion_.IsBleaching() != 0 : FALSE; }

BOOL CKetraScancontrol::IsGrabbing() { return m_bConnected ? rastrion_.IsScanning() != 0 : FALSE; }

void CKetraScancontrol::Halt() {
  if (m_bConnected) rastrion_.Halt();
}

void CKetraScancontrol::Finish() {
  if (m_bConnected) rastrion_.Finish();
}

BOOL CKetraScancontrol::RebootDsp() { return m_bConnected ? rastrion_.RebootDsp() != 0 : FALSE; }

BOOL CKetraScancontrol::StopScan() { return StopScanAndWait(TRUE, kScanStopLeastSeconds); }

BOOL CKetraScancontrol::StopScanAndWait(SHORT halt, LONG seconds) {
  // Also returns TRUE when not connected, because both queries then answer FALSE.
  if (!IsScanning() && !IsBleaching()) return TRUE;
  // Raising the value also rules out zero and negative seconds, which the unsigned conversion
  // below would turn into a huge deadline.
  if (seconds < kScanStopLeastSeconds) seconds = kScanStopLeastSeconds;
  if (halt) {
    Halt();
    // Gives the halt a moment to take effect before the first poll.
    Sleep(kScanHaltSettleMs);
  }
  // The platform's monotonic clock passes while this thread sleeps.
  const uint64_t deadline = yrel::platform::NowMs() + static_cast<uint64_t>(seconds) * 1000u;
  for (;;) {
    // The state is tested before the clock, so a scan that ended during the last sleep still
    // counts as stopped.
    if (!IsScanning() && !IsBleaching()) return TRUE;
    if (yrel::platform::NowMs() > deadline) return FALSE;
    Sleep(kScanStopPollMs);
  }
}

BOOL CKetraScancontrol::HasTrack(LONG track) const {
  // With two tracks, 0 and 1 pass while -1 and 2 fail; without services no track passes.
  return application_ && track >= 0 && track < application_->GetCurrentTrackCount();
}

double CKetraScancontrol::GetSampleObservationTime(LONG speed, LONG track) {
  if (!m_bConnected || !HasTrack(track)) return 0.0;
  return rastrion_.CalculateSampleObservationTime(speed, track);
}

LONG CKetraScancontrol::GetScanSpeed(double sampleObservationTime, LONG track) {
  if (!m_bConnected || !HasTrack(track)) return 0;
  return rastrion_.ScanSpeed(sampleObservationTime, track);
}

double CKetraScancontrol::GetTotalTimePerFrame() { return m_bConnected ? rastrion_.TotalTimePerFrame() : 0.0; }

double CKetraScancontrol::GetScanfieldHeight(LONG visible) {
  if (!m_bConnected) return 0.0;
  return visible ? rastrion_.GetScanfieldHeightZoom1() : rastrion_.GetMaxScanfieldHeight();
}

double CKetraScancontrol::GetScanfieldWidth(LONG visible) {
  if (!m_bConnected) return 0.0;
  return visible ? rastrion_.GetScanfieldWidthZoom1() : rastrion_.GetMaxScanfieldWidth();
}

CString CKetraScancontrol::ArePinholesAdjusted(SHORT* adjusted) {
  if (!adjusted) return CString();
  *adjusted = 1;
  if (!m_bConnected) return CString();
  BSTR message = nullptr;
  CString text;
  try {
    rastrion_.ArePinholesAdjusted(adjusted, &message);
    if (message) text = CString(yrel::com::BstrToUtf8(message));
  } catch (CException* e) {
    // MFC exceptions are thrown by pointer and must be deleted by the handler. Execution then goes
    // on to free the message, and the caller gets an empty text.
    e->Delete();
    text.Empty();
  }
  // Runs on the normal path and after a caught CException alike; SysFreeString accepts null.
  SysFreeString(message);
  return text;
}

BOOL CKetraScancontrol::AutoDdsCorrection() {
  // The member carries no track; the recording's first track (order 1) is corrected.
  return m_bConnected ? rastrion_.AutoDdsCorrection(1L) != 0 : FALSE;
}

void CKetraScancontrol::SendTriggerOut(LONG index) {
  if (m_bConnected) rastrion_.SendTriggerOut(index);
}

void CKetraScancontrol::EnableTriggerInEvent(LONG index, SHORT enable) {
  if (m_bConnected) rastrion_.EnableTriggerInEvent(index, enable);
}

SHORT CKetraScancontrol::StartReadBack(LONG average, SHORT continuous) {
  return m_bConnected ? rastrion_.StartReadBack(average, continuous) : SHORT(0);
}

VARIANT CKetraScancontrol::GetReadBackVector(LONG* positions) {
  VARIANT vector;
  // Initialised first so that the early return hands back a valid empty VARIANT, which the caller
  // can clear like a filled one.
  VariantInit(&vector);
  if (!m_bConnected || !positions) return vector;
  rastrion_.GetReadBackVector(positions, &vector);
  return vector;
}

LONG CKetraScancontrol::GetSamplesPerLineIncludingDeads() {
  return m_bConnected ? rastrion_.GetSamplesPerLineIncludingDeads() : 0;
}

LONG CKetraScancontrol::GetSpecialScanMode() { return m_bConnected ? rastrion_.GetSpecialScanMode() : 0; }

LONG CKetraScancontrol::GetScanState() { return m_bConnected ? rastrion_.GetScanState() : 0; }

LONG CKetraScancontrol::GetMaxSpeed() { return m_bConnected ? rastrion_.GetMaxSpeed() : 0; }

double CKetraScancontrol::GetPhaseShift(bool x) {
  if (!application_ || !m_bConnected) return 0.0;
  CComPtr<IYrelScanCalibration> calibration = QueryScanCalibration(rastrion_.m_lpDispatch);
  if (!calibration) return 0.0;
  double radians = 0.0;
  if (FAILED(x ? calibration->get_BiDirectionalShiftCorrectionX(&radians)
               : calibration->get_BiDirectionalShiftCorrectionY(&radians)))
    return 0.0;
  // acos(0) is half pi, so this is the usual 180 / pi: 0.01 radians read as about 0.573 degrees.
  return radians * 90.0 / std::acos(0.0);
}

void CKetraScancontrol::SetPhaseShift(bool x, double degrees) {
  if (!application_ || !m_bConnected) return;
  CComPtr<IYrelScanCalibration> calibration = QueryScanCalibration(rastrion_.m_lpDispatch);
  if (!calibration) return;
  // The inverse of the conversion in GetPhaseShift, so that a value written reads back in the same
  // unit; 1 degree becomes about 0.01745 radians.
  const double radians = degrees * std::acos(0.0) / 90.0;
  if (x) calibration->put_BiDirectionalShiftCorrectionX(radians);
  else calibration->put_BiDirectionalShiftCorrectionY(radians);
}

double CKetraScancontrol::GetPhaseShiftX() { return GetPhaseShift(true); }
double CKetraScancontrol::GetPhaseShiftY() { return GetPhaseShift(false); }
void CKetraScancontrol::SetPhaseShiftX(double degrees) { SetPhaseShift(true, degrees); }
void CKetraScancontrol::SetPhaseShiftY(double degrees) { SetPhaseShift(false, degrees); }

CString CKetraScancontrol::GetErrorMessages(LONG* error, LONG* anyMessage) {
  if (!application_ || !m_bConnected || !error || !anyMessage) return CString();
  *error = 0;
  *anyMessage = 0;
  CComPtr<IYrelRastrion> rastrion = QueryScanInterface<IYrelRastrion>(rastrion_.m_lpDispatch, IID_IYrelRastrion);
  if (!rastrion) return CString();
  std::string gathered;
  // Takes one message per pass until the call fails, which is the only way out of the loop. Type 0
  // counts as an error: "A" of type 0 followed by "B" of type 1 gives "A", a line feed and "B",
  // with both flags 1.
  for (;;) {
    LONG type = 0;
    BSTR text = nullptr;
    double time = 0.0;
    if (FAILED(rastrion->GetErrorMessage(&type, &text, &time))) break;
    *anyMessage = 1;
    if (type == 0) *error = 1;
    // The separator depends on the text gathered so far, so empty messages at the start add no
    // blank lines.
    if (!gathered.empty()) gathered += "\n";
    if (text) gathered += yrel::com::BstrToUtf8(text);
    // Each pass receives its own string and must free it before the next one.
    SysFreeString(text);
  }
  return CString(gathered);
}

LONG CKetraScancontrol::GetPixelsXForPointScan() {
  // Preset so that a missing connection or an object without the hardware info interface yields 1.
  LONG pixels = 1;
  if (!application_ || !m_bConnected) return pixels;
  CComPtr<IYrelScanHardwareInfo> info =
      QueryScanInterface<IYrelScanHardwareInfo>(rastrion_.m_lpDispatch, IID_IYrelScanHardwareInfo);
  if (info) info->GetPixelsXForPointScan(&pixels);
  return pixels;
}
