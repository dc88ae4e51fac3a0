// Calls the data server makes to the scan controller through the recording.
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/parameters/RecordVariant.h"
#include "interfaces/scan/YrelRastrion.h"

namespace {

// Each call to the scan controller first takes its own counted reference, makes the call without
// holding the recording's lock, and gives the reference back when the guard object leaves scope.
// Without a controller the calls do nothing and return FALSE or 0. The last functions work on the
// track list instead and pass a setting or a refresh on to the tracks.
constexpr DWORD kMsgNoHardwareAccess = 0x16000D2Fu;  // "No access to microscope hardware"

// Releases the scan controller reference a call took.
struct Held {
  // Takes over a reference that is already counted and adds none. Copying is deleted because two
  // holders would release the same reference twice.
  explicit Held(IOldRastrion* r) : rastrion(r) {}
  ~Held() {
    if (rastrion) rastrion->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  IOldRastrion* operator->() const { return rastrion; }
  explicit operator bool() const { return rastrion != nullptr; }
  IOldRastrion* rastrion;
};

}  // namespace

// The reference is added before the lock is left, otherwise another thread could drop the
// controller between the read and its use. The caller must release it.
IOldRastrion* COleRecording::Rastrion() {
  Lock();
  IOldRastrion* rastrion = m_rastrion;
  if (rastrion) rastrion->AddRef();
  Unlock();
  return rastrion;
}

BOOL COleRecording::RebootDsp() {
  Held rastrion(Rastrion());
  if (!rastrion) return FALSE;
  short ok = 0;
  rastrion->RebootDsp(&ok);  // the scan controller answers nothing useful
  return TRUE;
}

BOOL COleRecording::Halt() {
  Held rastrion(Rastrion());
  if (!rastrion) return FALSE;
  rastrion->Halt();
  return TRUE;
}

// A time of 0 can also mean that there is no controller or that the call failed.
double COleRecording::GetDspTime() {
  Held rastrion(Rastrion());
  double time = 0;
  if (rastrion && FAILED(rastrion->GetDspTime(&time))) time = 0;
  return time;
}

BOOL COleRecording::MarkerActivated(long marker) {
  Held rastrion(Rastrion());
  if (!rastrion) return FALSE;
  rastrion->MarkerActivatedInUi(marker);
  return TRUE;
}

void COleRecording::TimeIntervalActivated(long timer) {
  Held rastrion(Rastrion());
  if (rastrion) rastrion->TimeIntervalActivatedInUi(timer);
}

BOOL COleRecording::UseIntervalInsteadOfDelay(BOOL interval) {
  Held rastrion(Rastrion());
  if (!rastrion) return FALSE;
  // The controller takes an automation boolean, where true is -1.
  rastrion->UseIntervalInstedOfDelay(interval ? -1 : 0);
  return TRUE;
}

double COleRecording::GetNoodleLength() {
  Held rastrion(Rastrion());
  double length = 0;
  if (rastrion && FAILED(rastrion->GetNoodleLength(&length))) length = 0;
  return length;
}

long COleRecording::GetReadBackState() {
  Held rastrion(Rastrion());
  LONG state = 0;
  // Outside noodle mode the state is 0 and the controller is not asked.
  if (!rastrion || !Get(m_noodleMode) || FAILED(rastrion->GetReadBackState(&state))) return 0;
  return state;
}

double COleRecording::GetObjectiveSphere() {
  Held rastrion(Rastrion());
  double sphere = 0;
  if (rastrion && FAILED(rastrion->GetObjectiveSphere(&sphere))) sphere = 0;
  return sphere;
}

// Unlike its neighbours, this call tells the user when there is no controller.
short COleRecording::AutoDdsCorrection(long trackMultiplexOrder) {
  Held rastrion(Rastrion());
  if (!rastrion) {
    ReportMessage(kMsgNoHardwareAccess);
    return 0;
  }
  short ok = 0;
  return SUCCEEDED(rastrion->AutoDdsCorrection(trackMultiplexOrder, &ok)) ? ok : 0;
}

BOOL COleRecording::SetDestinationImage(long index, BOOL meanOfRois, IUnknown* image) {
  Held rastrion(Rastrion());
  IYrelRastrion* engine = nullptr;
  if (!rastrion ||
      FAILED(rastrion->QueryInterface(__uuidof(IYrelRastrion), reinterpret_cast<void**>(&engine))) || !engine)
    return FALSE;
  HRESULT hr = engine->SetDestinationImage(index, meanOfRois ? eDestinationImageMeanOfRois : eDestinationImageTypeXYZT,
                                           image);
  engine->Release();
  return SUCCEEDED(hr);
}

BOOL COleRecording::SetScannerPositions(const double* positions, long count) {
  Held rastrion(Rastrion());
  if (!rastrion || positions == nullptr || count < 0) return FALSE;
  VARIANT bytes;
  // Each position takes 16 bytes, two doubles, so the array must hold 2 * count values: 3
  // positions are 6 doubles or 48 bytes.
  if (!MakeByteArrayVariant(&bytes, reinterpret_cast<const BYTE*>(positions), count * 16)) return FALSE;
  short ok = 0;
  HRESULT hr = rastrion->SetScannerPositions(bytes, count, &ok);
  ClearByteArrayVariant(&bytes);
  // Once the controller has accepted the positions, the recording is read back from it, and the
  // result is that of the reading.
  return SUCCEEDED(hr) && ok ? ReceiveFromHardware() : FALSE;
}

BOOL COleRecording::ReceiveTracksFromHardware() {
  if (m_rastrion == nullptr) return FALSE;
  // Orders count from 1 and the first gap ends the loop: with orders 1, 2 and 4, track 4 is not
  // reached.
  for (long order = 1;; ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track == nullptr) return TRUE;
    track->ReceiveFromHardware();
  }
}

void COleRecording::SetTracksKeepSpeed(BOOL keep) {
  COleTracks* tracks = GetTrackList();
  for (long i = 0; i < tracks->GetCount(); ++i)
    if (auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i))) track->SetKeepSpeed(keep);
}

void COleRecording::SetTracksKeepSampling(BOOL keep) {
  COleTracks* tracks = GetTrackList();
  for (long i = 0; i < tracks->GetCount(); ++i)
    if (auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i))) track->SetKeepSampling(keep);
}
