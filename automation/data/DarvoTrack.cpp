/*
 * Connects to one track on the automation server and passes reads and writes through to it and to
 * its four channel collections. Attach has to succeed first: it sets m_bConnected, which the
 * accessors test before they use a proxy, and Detach clears it again. Entries come back as
 * dispatch pointers and are worked on through short-lived channel objects on the stack. Settings
 * that concern other tracks go by way of the site to its current recording, with a temporary
 * CDarvoTrack for each track.
 */
#include "automation/data/DarvoTrack.h"

#include <cstring>

#include "automation/VobrinResource.h"
#include "automation/core/ChannelNames.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/CollectionItems.h"
#include "automation/data/DarvoBeamSplitter.h"
#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoItemProxies.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "platform/atl/AtlBase.h"


CDarvoTrack::CDarvoTrack() { CDarvoTrack::Initialize(); }

// Detach is needed as well as Reset, which at this level clears owner_ but lets go of no proxy.
CDarvoTrack::~CDarvoTrack() {
  Detach();
  Reset();
}

void CDarvoTrack::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CDarvoTrack";
  owner_ = nullptr;
}

void CDarvoTrack::Reset() {
  CKqvBase::Reset();
  owner_ = nullptr;
}

CDarvoSite* CDarvoTrack::Site() const { return CDarvoSite::Of(owner_); }

// The caller's reference is used up whatever the outcome: the early failures release it, and
// otherwise track_ holds it. When only a collection fails to bind, track_ stays attached with
// m_bConnected FALSE until the next Detach or the destructor.
BOOL CDarvoTrack::Attach(CKqvInterface* owner, IDispatch* track) {
  if (!owner || !track) {
    if (track) track->Release();
    return FALSE;
  }
  Detach();
  owner_ = owner;
  if (!AttachObject(&track_, track, "Track")) {
    track->Release();
    return FALSE;
  }
  try {
    // The chain stops at the first collection that fails. Those bound before it stay bound, but a
    // FALSE m_bConnected keeps the accessors away from them.
    m_bConnected = kqv::BindCollection(*this, dataChannels_, track_, track_.DataChannels(), "DataChannels") &&
                   kqv::BindCollection(*this, detectionChannels_, track_, track_.DetectionChannels(), "DetectionChannels") &&
                   kqv::BindCollection(*this, beamSplitters_, track_, track_.BeamSplitters(), "BeamSplitters") &&
                   kqv::BindCollection(*this, illuminationChannels_, track_, track_.IlluminationChannels(), "IlluminationChannels");
  } catch (CException* e) {  // a collection the server does not hand out
    // MFC throws its exceptions as pointers, and the handler that ends one has to Delete it.
    e->Delete();
    m_bConnected = FALSE;
  }
  return m_bConnected;
}

// Undoes Attach in reverse, the collections before the track they came from. It also runs on
// objects that were never attached, from the destructor and from a first Attach.
void CDarvoTrack::Detach() {
  DetachObject(&illuminationChannels_, "IlluminationChannels");
  DetachObject(&beamSplitters_, "BeamSplitters");
  DetachObject(&detectionChannels_, "DetectionChannels");
  DetachObject(&dataChannels_, "DataChannels");
  DetachObject(&track_, "Track");
  m_bConnected = FALSE;
}

// ---- collections --------------------------------------------------------------

#define KQV_COLLECTION(Kind, driver)                                                                       \
  LONG CDarvoTrack::Get##Kind##Count() { return m_bConnected ? driver.get_Count() : 0; }                   \
  IDispatch* CDarvoTrack::Get##Kind##ByIndex(LONG index) { return kqv::ItemAt(m_bConnected, driver, index); }   \
  IDispatch* CDarvoTrack::Get##Kind##ByName(LPCSTR name) { return kqv::ItemNamed(m_bConnected, driver, name); }
// Each use makes a count, a by-index and a by-name method for one collection, such as
// GetDataChannelCount. The count is 0 while not connected, so loops over it do not run and need no
// test of their own.
KQV_COLLECTION(DataChannel, dataChannels_)
KQV_COLLECTION(DetectionChannel, detectionChannels_)
KQV_COLLECTION(BeamSplitter, beamSplitters_)
KQV_COLLECTION(IlluminationChannel, illuminationChannels_)
#undef KQV_COLLECTION

BOOL CDarvoTrack::DataChannelExists(LPCSTR name) { return kqv::Found(GetDataChannelByName(name)); }
BOOL CDarvoTrack::DetectionChannelExists(LPCSTR name) { return kqv::Found(GetDetectionChannelByName(name)); }
BOOL CDarvoTrack::BeamSplitterExists(LPCSTR name) { return kqv::Found(GetBeamSplitterByName(name)); }

BOOL CDarvoTrack::RemoveDataChannel(LONG index) { return kqv::RemoveItemAt(m_bConnected, dataChannels_, index); }
BOOL CDarvoTrack::RemoveBeamSplitter(LONG index) { return kqv::RemoveItemAt(m_bConnected, beamSplitters_, index); }
BOOL CDarvoTrack::RemoveIlluminationChannel(LONG index) {
  return kqv::RemoveItemAt(m_bConnected, illuminationChannels_, index);
}

// The channel is attached first because its name is the link to its data channel, and the name
// cannot be looked up by index once the entry is gone.
BOOL CDarvoTrack::RemoveDetectionChannel(LONG index) {
  // With 3 channels the last valid index is 2. With none the bound is -1, so no index passes.
  if (!m_bConnected || index < 0 || index > GetDetectionChannelCount() - 1) return FALSE;
  CDarvoDetectionChannel channel;
  if (!channel.Attach(owner_, GetDetectionChannelByIndex(index), this)) return FALSE;
  LONG data = 0;
  // A missing data channel is no failure. Past this point the result depends only on the removal
  // of the detection channel.
  if (FindDataChannelIndex(channel.GetName(), &data)) RemoveDataChannel(data);
  return detectionChannels_.Remove(index) != 0;
}

BOOL CDarvoTrack::AddDataChannel(LPCSTR name) {
  if (!m_bConnected) return FALSE;
  // A name already present counts as success, and that channel's settings stay as they are.
  if (DataChannelExists(name)) return TRUE;
  IDispatch* entry = dataChannels_.AddNew();
  if (!entry) return FALSE;
  CDarvoDataChannel channel;
  if (!channel.Attach(owner_, entry)) return FALSE;
  // Defaults first, then the name, so that nothing SetDefaults writes can replace the requested
  // name.
  channel.SetDefaults();
  channel.SetName(name);
  return TRUE;
}

BOOL CDarvoTrack::AddDetectionChannel(LPCSTR name) {
  if (!m_bConnected) return FALSE;
  if (DetectionChannelExists(name)) return TRUE;
  IDispatch* entry = detectionChannels_.AddNew();
  if (!entry) return FALSE;
  CDarvoDetectionChannel channel;
  if (!channel.Attach(owner_, entry, this)) return FALSE;
  // Here the name comes before the defaults, in contrast to AddDataChannel. A FALSE from
  // SetHardwareDefaults is passed on although the entry has been added by then.
  channel.SetName(name);
  return channel.SetHardwareDefaults(this);
}

BOOL CDarvoTrack::AddBeamSplitter(LPCSTR name) {
  if (!m_bConnected) return FALSE;
  if (BeamSplitterExists(name)) return TRUE;
  IDispatch* entry = beamSplitters_.AddNew();
  if (!entry) return FALSE;
  CDarvoBeamSplitter splitter;
  if (!splitter.Attach(owner_, entry)) return FALSE;
  splitter.SetName(name);
  // Runs once the name has been set. Its outcome does not affect the result.
  splitter.UpdateFromHardware();
  return TRUE;
}

BOOL CDarvoTrack::AddIlluminationChannel(LPCSTR name) {
  if (!m_bConnected) return FALSE;
  if (kqv::Found(GetIlluminationChannelByName(name))) return TRUE;
  IDispatch* entry = illuminationChannels_.AddNew();
  if (!entry) return FALSE;
  CDarvoIlluminationChannel channel;
  if (!channel.Attach(owner_, entry)) return FALSE;
  channel.ResetToDefaults();
  channel.SetName(name);
  return TRUE;
}

// Searches from the front, and the first match wins. A miss leaves *index at 0, which is also a
// valid position, so only the return value tells them apart. An entry that cannot be attached ends
// the search with FALSE.
BOOL CDarvoTrack::FindDataChannelIndex(LPCSTR name, LONG* index) {
  *index = 0;
  const LONG count = GetDataChannelCount();
  for (LONG i = 0; i < count; ++i) {
    CDarvoDataChannel channel;
    if (!channel.Attach(owner_, GetDataChannelByIndex(i))) return FALSE;
    if (kqv::SameText(channel.GetName(), name)) {
      *index = i;
      return TRUE;
    }
  }
  return FALSE;
}

// Walks the collection and counts only acquired channels. With acquire flags off, on, off, on and
// activeIndex 1, rank becomes 0 at i = 1 and 1 at i = 3, so the fourth entry is returned.
IDispatch* CDarvoTrack::GetActiveDetectionChannel(LONG activeIndex, BOOL* success) {
  *success = FALSE;
  const LONG count = GetDetectionChannelCount();
  if (activeIndex < 0 || activeIndex >= count) return nullptr;
  LONG rank = -1;
  for (LONG i = 0; i < count; ++i) {
    IDispatch* entry = GetDetectionChannelByIndex(i);
    if (!entry) return nullptr;
    CKqvProxy<IOleDetectionChannel> channel(entry);
    if (!channel.get_Acquire()) continue;
    if (++rank == activeIndex) {
      *success = TRUE;
      // DetachDispatch takes the pointer out of the proxy, so the reference outlives this scope
      // and passes to the caller.
      return channel.DetachDispatch();
    }
  }
  return nullptr;
}

// ---- properties -----------------------------------------------------------------

#define KQV_TEXT(Name, Server)                                                                          \
  CString CDarvoTrack::Get##Name() { return m_bConnected ? track_.get_##Server() : CString(); }         \
  void CDarvoTrack::Set##Name(LPCSTR text) {                                                            \
    if (m_bConnected && !kqv::SameText(track_.get_##Server(), text)) track_.put_##Server(text ? text : "");  \
  }
// The server's value is cast to T before the comparison, so both sides have the same type. A write
// costs a read first, and an unchanged value is not sent.
#define KQV_VALUE(T, Name, Server)                                                                      \
  T CDarvoTrack::Get##Name() { return m_bConnected ? static_cast<T>(track_.get_##Server()) : T(0); }    \
  void CDarvoTrack::Set##Name(T value) {                                                                \
    if (m_bConnected && static_cast<T>(track_.get_##Server()) != value) track_.put_##Server(value);     \
  }
#define KQV_TRIGGER(Name)                                                                               \
  CString CDarvoTrack::Get##Name() { return m_bConnected ? track_.get_##Name() : kqv::NothingText(); }           \
  void CDarvoTrack::Set##Name(LPCSTR text) {                                                            \
    if (m_bConnected && !kqv::SameText(track_.get_##Name(), text)) track_.put_##Name(text ? text : "");      \
  }
// The first name is this class's and the second the server's, and they can cross:
// CondensorAperture here is the server's IDCondensorAperture, while the server's CondensorAperture
// is the number behind CondensorApertureValue.
KQV_TEXT(Name, Name)
KQV_VALUE(LONG, SamplingMode, SamplingMode)
KQV_VALUE(LONG, SamplingMethod, SamplingMethod)
KQV_TEXT(Collimator1, IDAvailableCollimator1)
KQV_VALUE(LONG, Collimator1Value, CollimatorPosition1)
KQV_TEXT(Collimator2, IDAvailableCollimator2)
KQV_VALUE(LONG, Collimator2Value, CollimatorPosition2)
KQV_VALUE(SHORT, UseBleachParameters, UseBleachParameters)
KQV_VALUE(LONG, BleachScanNumber, BleachScanNumber)
KQV_TRIGGER(TriggerIn)
KQV_TRIGGER(TriggerOut)
KQV_TEXT(CondensorFrontlens, IDCondensorFrontlens)
KQV_VALUE(SHORT, CondensorFrontlensUse, CondensorFrontlens)
KQV_TEXT(FieldStop, IDFieldStop)
KQV_VALUE(double, FieldStopValue, FieldStopValue)
KQV_TEXT(CondensorAperture, IDCondensorAperture)
KQV_VALUE(double, CondensorApertureValue, CondensorAperture)
KQV_TEXT(CondensorRevolver, IDCondensorRevolver)
KQV_TEXT(CondensorFilter, CondensorFilter)
KQV_TEXT(TransmissionFilter1, IDTransmissionFilter1)
KQV_VALUE(double, TransmissionFilter1Attenuation, TransmissionFilterAttenuation1)
KQV_TEXT(TransmissionFilter2, IDTransmissionFilter2)
KQV_VALUE(double, TransmissionFilter2Attenuation, TransmissionFilterAttenuation2)
KQV_VALUE(SHORT, EnableBleachRepeat, EnableBleachRepeat)
KQV_VALUE(LONG, BleachRepeat, BleachRepeat)
KQV_VALUE(SHORT, EnableSpotBleachPosition, EnableSpotBleachPosition)
KQV_VALUE(double, SpotBleachPositionX, SpotBleachPositionX)
KQV_VALUE(double, SpotBleachPositionY, SpotBleachPositionY)
KQV_VALUE(double, BleachPositionZ, BleachPositionZ)
KQV_TEXT(TubeLensRevolver, IDTubeLens)
KQV_TEXT(TubeLensPosition, TubeLensPosition)
#undef KQV_TEXT
#undef KQV_VALUE
#undef KQV_TRIGGER

double CDarvoTrack::GetTimeBetweenStacks() { return m_bConnected ? track_.get_TimeBetweenStacks() : 0.0; }
// Without a site the pause state cannot be asked, and the value is written.
void CDarvoTrack::SetTimeBetweenStacks(double seconds) {
  CDarvoSite* site = Site();
  if (!m_bConnected || (site && site->IsTimeSeriesPaused())) return;
  if (track_.get_TimeBetweenStacks() != seconds) track_.put_TimeBetweenStacks(seconds);
}

double CDarvoTrack::GetSampleObservationTime() { return m_bConnected ? track_.get_SampleObservationTime() : 0.0; }
void CDarvoTrack::SetSampleObservationTime(double seconds) {
  if (!m_bConnected || track_.get_SampleObservationTime() == seconds) return;
  track_.put_SampleObservationTime(seconds);
  // Thrown after the write, so a listener that reads the property back finds it already sent. An
  // unchanged value has returned earlier and throws nothing.
  ThrowOwnPropertyEvent("SampleObservationTime", 1, seconds);
}

LONG CDarvoTrack::GetSamplingNumber() { return m_bConnected ? track_.get_SamplingNumber() : 1; }
void CDarvoTrack::SetSamplingNumber(LONG number) {
  if (m_bConnected && track_.get_SamplingNumber() != number) track_.put_SamplingNumber(number);
}

LONG CDarvoTrack::GetMultiplexType() { return m_bConnected ? track_.get_MultiplexType() : 0; }
void CDarvoTrack::SetMultiplexType(LONG type) {
  // Mapped before the comparison, so 2 on a track that already holds 1 sends nothing.
  if (type == 2) type = 1;
  if (m_bConnected && track_.get_MultiplexType() != type) track_.put_MultiplexType(type);
}

// A server value of 3 is read as 2. The 0 given while not connected looks the same as the first
// position.
LONG CDarvoTrack::GetMultiplexOrder() { return m_bConnected ? track_.get_MultiplexOrder() - 1 : 0; }
void CDarvoTrack::SetMultiplexOrder(LONG order) {
  if (!m_bConnected || order == GetMultiplexOrder()) return;
  track_.put_MultiplexOrder(order + 1);
  // The ratio channels held by this track get its new order as both sources. Names that cannot be
  // attached are skipped, so a track without such channels passes through unchanged.
  for (LONG number = 52; number <= 59; ++number) {
    CDarvoDataChannel channel;
    if (!channel.Attach(owner_, GetDataChannelByName(kqv::MakeRatioChannelName(number)))) continue;
    channel.SetRatioTrack1(order);
    channel.SetRatioTrack2(order);
  }
  ThrowOwnPropertyEvent("MultiplexOrder", 1, order);
}

// An automation true is -1, and the comparison with 0 turns it into 1, so the result can be
// compared with another BOOL as SetAcquire does.
BOOL CDarvoTrack::GetAcquire() { return m_bConnected ? track_.get_Acquire() != 0 : FALSE; }
BOOL CDarvoTrack::IsBleachTrack() { return m_bConnected ? track_.get_IsBleachTrack() != 0 : FALSE; }
void CDarvoTrack::SetBleachTrack(SHORT on) {
  if (m_bConnected && track_.get_IsBleachTrack() != on) track_.put_IsBleachTrack(on);
}
BOOL CDarvoTrack::IsRatioTrack() { return m_bConnected ? track_.get_IsRatioTrack() != 0 : FALSE; }
void CDarvoTrack::SetRatioTrack(SHORT on) {
  if (m_bConnected && track_.get_IsRatioTrack() != on) track_.put_IsRatioTrack(on);
}

SHORT CDarvoTrack::GetBleachAfterScanNumber() { return m_bConnected ? track_.get_IsBleachAfterScanNumber() : 0; }
void CDarvoTrack::SetBleachAfterScanNumber(SHORT on) {
  if (!m_bConnected || track_.get_IsBleachAfterScanNumber() == on) return;
  track_.put_IsBleachAfterScanNumber(on);
  ThrowOwnPropertyEvent("IsBleachAfterScanNumber", 1, on);
}

LONG CDarvoTrack::GetBleachCount() { return m_bConnected ? track_.get_BleachCount() : 0; }
void CDarvoTrack::SetBleachCount(LONG count) {
  // Raised before the comparison, so 0 on a track that holds 1 sends nothing.
  if (count < 1) count = 1;
  if (m_bConnected && track_.get_BleachCount() != count) track_.put_BleachCount(count);
}

// ---- writers over several tracks ------------------------------------------------

template <class Each>
BOOL CDarvoTrack::ForEachTrack(Each&& each) {
  // The count is read once, so the callback must not add or remove tracks. This track is visited
  // too, through a second wrapper, when it belongs to the current recording. The walk stops at the
  // first track that cannot be attached, and changes made to earlier ones stay.
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG count = recording.GetTrackCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoTrack other;
    if (!other.Attach(owner_, recording.GetTrackByIndex(index))) return FALSE;
    each(other);
  }
  return TRUE;
}

// Makes two methods per property: one that calls the single-track setter on each track, and a Put
// that picks it when GetTrackDataForAll is set. Without a site, Put writes this track alone. The
// setter's own rules still hold per track, such as the pause test in SetTimeBetweenStacks.
#define KQV_FOR_ALL(Name, T)                                                                  \
  BOOL CDarvoTrack::Set##Name##ForAllTracks(T value) {                                        \
    return ForEachTrack([&](CDarvoTrack& other) { other.Set##Name(value); });                 \
  }                                                                                           \
  BOOL CDarvoTrack::Put##Name(T value) {                                                      \
    CDarvoSite* site = Site();                                                                \
    if (site && site->GetTrackDataForAll()) return Set##Name##ForAllTracks(value);            \
    Set##Name(value);                                                                         \
    return TRUE;                                                                              \
  }
KQV_FOR_ALL(TimeBetweenStacks, double)
KQV_FOR_ALL(SamplingMode, LONG)
KQV_FOR_ALL(SamplingMethod, LONG)
KQV_FOR_ALL(SamplingNumber, LONG)
KQV_FOR_ALL(MultiplexType, LONG)
#undef KQV_FOR_ALL

BOOL CDarvoTrack::PutSampleObservationTime(double seconds) {
  CDarvoSite* site = Site();
  if (site && site->GetTrackDataForAll()) return SetSampleObservationTimeForTracks(seconds);
  SetSampleObservationTime(seconds);
  return TRUE;
}

// Keeps the times of camera and other tracks apart: called on a camera track it changes that one
// only, and called on another it passes over camera tracks.
BOOL CDarvoTrack::SetSampleObservationTimeForTracks(double seconds) {
  if (IsDetectionModeCamera()) {
    SetSampleObservationTime(seconds);
    return TRUE;
  }
  return ForEachTrack([&](CDarvoTrack& other) {
    if (!other.IsDetectionModeCamera()) other.SetSampleObservationTime(seconds);
  });
}

// The old order is read before the write because the ratio channels are matched by it. Going from
// 1 to 3, a ratio channel with sources 1 and 2 ends with 3 and 2. Without a site the result is
// FALSE, but this track's order has already been written.
BOOL CDarvoTrack::ChangeMultiplexOrder(LONG newOrder) {
  const LONG old = GetMultiplexOrder();
  SetMultiplexOrder(newOrder);
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  // No ratio track means no sources to update, which is a success.
  if (recording.GetRatioTrackCount() == 0) return TRUE;
  CDarvoTrack ratio;
  if (!ratio.Attach(owner_, recording.FindRatioTrack())) return FALSE;
  const LONG count = ratio.GetDataChannelCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoDataChannel channel;
    if (!channel.Attach(owner_, ratio.GetDataChannelByIndex(index))) return FALSE;
    if (channel.GetRatioTrack1() == old) channel.SetRatioTrack1(newOrder);
    if (channel.GetRatioTrack2() == old) channel.SetRatioTrack2(newOrder);
  }
  return TRUE;
}

// Stops at the first channel that cannot be attached, with the earlier ones already changed. With
// no channels, or while not connected, the result is TRUE.
BOOL CDarvoTrack::SetAllPinholeDiameter(double micrometres) {
  if (IsBleachTrack() || IsRatioTrack()) return TRUE;
  const LONG channels = GetDetectionChannelCount();
  for (LONG index = 0; index < channels; ++index) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByIndex(index), this)) return FALSE;
    channel.ApplyPinholeDiameter(micrometres);
  }
  return TRUE;
}

// The site does the saving and gets this track by reference; without a site the answer is FALSE.
BOOL CDarvoTrack::SaveConfigurationSetting(LPCSTR name) {
  CDarvoSite* site = Site();
  return site ? site->SaveTrackConfiguration(*this, name) : FALSE;
}

BOOL CDarvoTrack::LoadConfigurationSetting(LPCSTR name) {
  CDarvoSite* site = Site();
  return site ? site->LoadTrackConfiguration(*this, name) : FALSE;
}

BOOL CDarvoTrack::LoadSaveConfiguration() {
  CDarvoSite* site = Site();
  return site ? site->ShowLoadConfiguration(1, this) : FALSE;
}
