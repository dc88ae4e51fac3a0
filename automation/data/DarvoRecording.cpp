#include "automation/data/DarvoRecording.h"

#include "automation/data/DarvoLaser.h"
#include "automation/data/DarvoMarkers.h"
#include "automation/data/DarvoTrack.h"

namespace {

// Binds one collection of the recording; a refused binding lets the reference go.
template <class Wrapper, class Proxy>
BOOL Bind(Wrapper& wrapper, Proxy& driver, COleDispatchDriver& parent, IDispatch* collection, LPCSTR name) {
  if (wrapper.AttachItem(&driver, &parent, collection, name)) return TRUE;
  if (collection) collection->Release();
  return FALSE;
}

}  // namespace

CDarvoRecording::CDarvoRecording() { CDarvoRecording::Initialize(); }

CDarvoRecording::~CDarvoRecording() { Detach(); }

void CDarvoRecording::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CDarvoRecording";
  owner_ = nullptr;
}

void CDarvoRecording::Reset() {
  CKqvBase::Reset();
  owner_ = nullptr;
}

BOOL CDarvoRecording::AttachCurrent(CKqvInterface* owner, CKqvProxy<IDarvo>& darvo) {
  if (!darvo.m_lpDispatch) return FALSE;
  return Attach(owner, darvo.Recording());
}

BOOL CDarvoRecording::Attach(CKqvInterface* owner, IDispatch* recording) {
  Detach();
  if (!recording) return FALSE;
  owner_ = owner;
  if (!AttachObject(&recording_, recording, "Recording")) {
    recording->Release();
    return FALSE;
  }
  m_bConnected = Bind(*this, tracks_, recording_, recording_.Tracks(), "Tracks") &&
                 Bind(*this, lasers_, recording_, recording_.Lasers(), "Lasers") &&
                 Bind(*this, timers_, recording_, recording_.Timers(), "Timers") &&
                 Bind(*this, markers_, recording_, recording_.Markers(), "Markers");
  return m_bConnected;
}

void CDarvoRecording::Detach() {
  DetachObject(&lasers_, "Lasers");
  DetachObject(&tracks_, "Tracks");
  DetachObject(&markers_, "Markers");
  DetachObject(&timers_, "Timers");
  DetachObject(&recording_, "Recording");
  m_bConnected = FALSE;
}

LONG CDarvoRecording::GetTrackCount() { return m_bConnected ? tracks_.get_Count() : 0; }

IDispatch* CDarvoRecording::GetTrackByIndex(LONG index) {
  if (!m_bConnected || index < 0 || index > GetTrackCount() - 1) return nullptr;
  VARIANT which;
  VariantInit(&which);
  which.vt = VT_I4;
  which.lVal = index;
  return tracks_.Item(which);
}

IDispatch* CDarvoRecording::GetTrackByMultiplexOrder(LONG order) {
  const LONG count = GetTrackCount();
  for (LONG index = 0; index < count; ++index) {
    IDispatch* track = GetTrackByIndex(index);
    if (!track) continue;
    CKqvProxy<IOleTrack> proxy(track, FALSE);
    if (proxy.get_MultiplexOrder() == order) return track;
    track->Release();
  }
  return nullptr;
}

CString CDarvoRecording::GetAvailableObjective() {
  return m_bConnected ? recording_.get_AvailableObjective() : CString();
}
double CDarvoRecording::GetZoomX() { return m_bConnected ? recording_.get_ZoomX() : 0.0; }
double CDarvoRecording::GetZoomY() { return m_bConnected ? recording_.get_ZoomY() : 0.0; }

BOOL CDarvoRecording::CountActiveChannels(LONG* count) {
  *count = 0;
  const LONG tracks = GetTrackCount();
  for (LONG index = 0; index < tracks; ++index) {
    CDarvoTrack track;
    if (!track.Attach(owner_, GetTrackByIndex(index))) return FALSE;
    if (!track.GetAcquire()) continue;
    LONG active = 0;
    if (!track.CountActiveChannels(&active)) return FALSE;
    *count += active;
  }
  return TRUE;
}

BOOL CDarvoRecording::AddLaser(LPCSTR name) {
  if (!m_bConnected) return FALSE;
  IDispatch* entry = lasers_.AddNew();
  if (!entry) return FALSE;
  CDarvoLaser laser;
  if (laser.Attach(owner_, entry)) {
    laser.SetName(name);
    laser.ApplyHardwareDefaults();
  }
  return TRUE;
}

BOOL CDarvoRecording::AddMarker(LPCSTR name) {
  if (!m_bConnected) return FALSE;
  IDispatch* entry = markers_.AddNew();
  if (!entry) return FALSE;
  CDarvoMarkers marker;
  if (marker.Attach(owner_, entry)) {
    marker.SetName(name);
    marker.ResetToDefaults();
  }
  return TRUE;
}
