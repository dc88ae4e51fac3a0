#include "automation/data/DarvoTrack.h"

namespace {

template <class Proxy>
BOOL Bind(CKqvBase& wrapper, Proxy& driver, COleDispatchDriver& parent, IDispatch* collection, LPCSTR name) {
  if (wrapper.AttachItem(&driver, &parent, collection, name)) return TRUE;
  if (collection) collection->Release();
  return FALSE;
}

}  // namespace

CDarvoTrack::CDarvoTrack() { CDarvoTrack::Initialize(); }

CDarvoTrack::~CDarvoTrack() { Detach(); }

void CDarvoTrack::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CDarvoTrack";
  owner_ = nullptr;
}

void CDarvoTrack::Reset() {
  CKqvBase::Reset();
  owner_ = nullptr;
}

BOOL CDarvoTrack::Attach(CKqvInterface* owner, IDispatch* track) {
  Detach();
  if (!owner || !track) {
    if (track) track->Release();
    return FALSE;
  }
  owner_ = owner;
  if (!AttachObject(&track_, track, "Track")) {
    track->Release();
    return FALSE;
  }
  m_bConnected = Bind(*this, dataChannels_, track_, track_.DataChannels(), "DataChannels") &&
                 Bind(*this, detectionChannels_, track_, track_.DetectionChannels(), "DetectionChannels") &&
                 Bind(*this, beamSplitters_, track_, track_.BeamSplitters(), "BeamSplitters") &&
                 Bind(*this, illuminationChannels_, track_, track_.IlluminationChannels(), "IlluminationChannels");
  return m_bConnected;
}

void CDarvoTrack::Detach() {
  DetachObject(&illuminationChannels_, "IlluminationChannels");
  DetachObject(&beamSplitters_, "BeamSplitters");
  DetachObject(&detectionChannels_, "DetectionChannels");
  DetachObject(&dataChannels_, "DataChannels");
  DetachObject(&track_, "Track");
  m_bConnected = FALSE;
}

BOOL CDarvoTrack::IsBleachTrack() { return m_bConnected ? track_.get_IsBleachTrack() != 0 : FALSE; }

BOOL CDarvoTrack::IsRatioTrack() { return m_bConnected ? track_.get_IsRatioTrack() != 0 : FALSE; }

BOOL CDarvoTrack::GetAcquire() { return m_bConnected ? track_.get_Acquire() != 0 : FALSE; }

LONG CDarvoTrack::GetMultiplexType() { return m_bConnected ? track_.get_MultiplexType() : 0; }
