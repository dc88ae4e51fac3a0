#include "automation/data/DarvoTrack.h"

#include <cstring>

#include "automation/core/ChannelNames.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoItemProxies.h"
#include "platform/atl/AtlBase.h"

namespace {

template <class Proxy>
BOOL Bind(CKqvBase& wrapper, Proxy& driver, COleDispatchDriver& parent, IDispatch* collection, LPCSTR name) {
  if (wrapper.AttachItem(&driver, &parent, collection, name)) return TRUE;
  if (collection) collection->Release();
  return FALSE;
}

VARIANT IndexSelector(LONG index) {
  VARIANT which;
  VariantInit(&which);
  which.vt = VT_I4;
  which.lVal = index;
  return which;
}

template <class Proxy>
IDispatch* ItemAt(BOOL connected, Proxy& collection, LONG index) {
  if (!connected || index < 0 || index > collection.get_Count() - 1) return nullptr;
  return collection.Item(IndexSelector(index));
}

template <class Proxy>
IDispatch* ItemNamed(BOOL connected, Proxy& collection, LPCSTR name) {
  if (!connected || !name) return nullptr;
  CComVariant which(name);
  return collection.Item(which);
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

LONG CDarvoTrack::GetMultiplexOrder() { return m_bConnected ? track_.get_MultiplexOrder() : 0; }

double CDarvoTrack::GetZovCenterWavelength() { return m_bConnected ? track_.get_ZovCenterWavelength() : 0.0; }

BOOL CDarvoTrack::IsLambdaTrack() {
  IDispatch* channel = GetDetectionChannelByName(kqv::MakeChannelName(9));
  if (!channel) return FALSE;
  CKqvProxy<IOleDetectionChannel> spectral(channel);
  return spectral.get_Acquire() != 0;
}

LONG CDarvoTrack::GetDetectionChannelCount() { return m_bConnected ? detectionChannels_.get_Count() : 0; }
IDispatch* CDarvoTrack::GetDetectionChannelByIndex(LONG index) {
  return ItemAt(m_bConnected, detectionChannels_, index);
}
IDispatch* CDarvoTrack::GetDetectionChannelByName(LPCSTR name) {
  return ItemNamed(m_bConnected, detectionChannels_, name);
}
LONG CDarvoTrack::GetDataChannelCount() { return m_bConnected ? dataChannels_.get_Count() : 0; }
IDispatch* CDarvoTrack::GetDataChannelByIndex(LONG index) { return ItemAt(m_bConnected, dataChannels_, index); }
IDispatch* CDarvoTrack::GetDataChannelByName(LPCSTR name) { return ItemNamed(m_bConnected, dataChannels_, name); }
LONG CDarvoTrack::GetIlluminationChannelCount() { return m_bConnected ? illuminationChannels_.get_Count() : 0; }
IDispatch* CDarvoTrack::GetIlluminationChannelByIndex(LONG index) {
  return ItemAt(m_bConnected, illuminationChannels_, index);
}
LONG CDarvoTrack::GetBeamSplitterCount() { return m_bConnected ? beamSplitters_.get_Count() : 0; }
IDispatch* CDarvoTrack::GetBeamSplitterByIndex(LONG index) { return ItemAt(m_bConnected, beamSplitters_, index); }
IDispatch* CDarvoTrack::GetBeamSplitterByName(LPCSTR name) { return ItemNamed(m_bConnected, beamSplitters_, name); }

BOOL CDarvoTrack::CountActiveChannels(LONG* count) {
  *count = 0;
  const LONG channels = GetDetectionChannelCount();
  for (LONG index = 0; index < channels; ++index) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByIndex(index), this)) return FALSE;
    const LONG type = channel.GetChannelType();
    if (channel.GetAcquire() && type != 25 && type != 26) ++*count;
  }
  return TRUE;
}

BOOL CDarvoTrack::SetPinholeDiameterForAllChannels(double micrometres) {
  if (IsBleachTrack() || IsRatioTrack()) return TRUE;
  const LONG channels = GetDetectionChannelCount();
  for (LONG index = 0; index < channels; ++index) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByIndex(index), this)) return FALSE;
    channel.ApplyPinholeDiameter(micrometres);
  }
  return TRUE;
}

BOOL CDarvoTrack::AddIlluminationChannel(LPCSTR name) {
  if (!m_bConnected) return FALSE;
  const LONG count = GetIlluminationChannelCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoIlluminationChannel existing;
    if (existing.Attach(owner_, GetIlluminationChannelByIndex(index)) &&
        std::strcmp(existing.GetName(), name ? name : "") == 0)
      return TRUE;
  }
  CDarvoIlluminationChannel channel;
  if (!channel.Attach(owner_, illuminationChannels_.AddNew())) return FALSE;
  channel.ResetToDefaults();
  channel.SetName(name);
  return TRUE;
}
