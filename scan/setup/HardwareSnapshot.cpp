/*
 * Resets the record of last-sent settings and grows its per-track part. Clearing an array is
 * enough to make its entries unknown, because a read past the end returns the default. Per-track
 * writes first get their track from GrowTrack, then let Put extend that track's list.
 */
#include "scan/setup/HardwareSnapshot.h"

#include <new>

// gainCorrections_ is left out on purpose of the list below: its entries survive a reset. After
// it, GetPinholeDiameter(2) gives -10000.0 again.
void CHardwareSnapshot::ResetAll() {
  m_GratingWavelength = kUnknownValue;
  collimators_.clear();
  splitterFilters_.clear();
  emissionFilters_.clear();
  pinholes_.clear();
  voltages_.clear();
  tracks_.clear();
  m_CameraResolution = m_CameraColour = m_CameraLeft = m_CameraTop = m_CameraRight = m_CameraBottom = kUnknown;
  m_CameraExposure = kUnknownValue;
  m_CondensorRevolverFilter.clear();
  ResetTransmissionPath();
  ResetReflectionPath();
}

void CHardwareSnapshot::ResetTransmissionPath() {
  m_FieldStop = m_CondensorAperture = m_FilterTransmission = m_TransmittedLampIntensity = kUnknownValue;
  m_TransmittedLampOn = m_CondensorFrontlens = m_TransmittedShutter = kUnknown;
  m_TubeLens.clear();
}

// The tube lens belongs to both light paths, so either path's reset forgets it.
void CHardwareSnapshot::ResetReflectionPath() {
  m_ReflectedLampIntensity = kUnknownValue;
  m_ReflectedLampOn = m_ReflectedShutter = kUnknown;
  m_TubeLens.clear();
  splitterFilters_.clear();
}

// Track 3 on an empty array makes tracks 0 to 3, the new ones with empty lists. The pointer goes
// into the vector, so use it before the array grows again.
CHardwareSnapshot::Track* CHardwareSnapshot::GrowTrack(int track) {
  if (track < 0) return nullptr;
  try {
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(size_t(track) + 1);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return &tracks_[size_t(track)];
}

CSnapshotAttenuator CHardwareSnapshot::GetAttenuator(int track, int a) const {
  if (track < 0 || track >= TrackCount()) return {};
  return At(tracks_[size_t(track)].attenuators, a, CSnapshotAttenuator{});
}

// Both indices are tested before growing, so a refused negative index adds no track.
bool CHardwareSnapshot::SetAttenuator(int track, int a, const CSnapshotAttenuator& value) {
  if (track < 0 || a < 0) return false;
  Track* t = GrowTrack(track);
  return t && Put(t->attenuators, a, value, CSnapshotAttenuator{});
}

CSnapshotAmplifier CHardwareSnapshot::GetAmplifier(int track, int a) const {
  if (track < 0 || track >= TrackCount()) return {};
  return At(tracks_[size_t(track)].amplifiers, a, CSnapshotAmplifier{});
}

bool CHardwareSnapshot::SetAmplifier(int track, int a, const CSnapshotAmplifier& value) {
  if (track < 0 || a < 0) return false;
  Track* t = GrowTrack(track);
  return t && Put(t->amplifiers, a, value, CSnapshotAmplifier{});
}

int CHardwareSnapshot::AmplifierCount(int track) const {
  return track >= 0 && track < TrackCount() ? static_cast<int>(tracks_[size_t(track)].amplifiers.size()) : 0;
}
