#include "dataserver/parameters/OleDetectionChannel.h"

#include <cfloat>
#include <climits>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/RecordLayout.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"

COleDetectionChannel::COleDetectionChannel(COleCollectionCommandTarget* owner) : COleAndDatabaseCommandTarget(owner) {}

void COleDetectionChannel::FillRecord(BYTE* record) const {
  const CSafeString* texts[] = {&m_name,      &m_pointDetector, &m_amplifier,        &m_pinhole,   &m_filterSet,
                                &m_potentialFilter, &m_filterSet1, &m_potentialFilter1, &m_integrator};
  for (int i = 0; i < 9; ++i) PutText(record + 50 * i, *texts[i]);
  const double numbers[] = {m_detectorGain,   m_detectorGainFirst,    m_detectorGainLast,    m_amplifierGain,
                            m_amplifierGainFirst, m_amplifierGainLast, m_amplifierOffset,    m_amplifierOffsetFirst,
                            m_amplifierOffsetLast, m_pinholeDiameter};
  for (int i = 0; i < 10; ++i) PutDouble(record, 450 + 8 * i, numbers[i]);
  PutDouble(record, 530, m_countingTrigger);
  PutLong(record, 538, m_integratorMode);
  PutLong(record, 542, m_acquire);
  PutLong(record, 546, m_spectralChannels);
  PutDouble(record, 550, m_rangeStart1);
  PutDouble(record, 558, m_rangeEnd1);
  PutDouble(record, 566, m_rangeStart2);
  PutDouble(record, 574, m_rangeEnd2);
}

BOOL COleDetectionChannel::TakeRecord(const BYTE* record) {
  double* numbers[] = {&m_detectorGain,   &m_detectorGainFirst,    &m_detectorGainLast,    &m_amplifierGain,
                       &m_amplifierGainFirst, &m_amplifierGainLast, &m_amplifierOffset,    &m_amplifierOffsetFirst,
                       &m_amplifierOffsetLast, &m_pinholeDiameter};
  for (int i = 0; i < 10; ++i) *numbers[i] = DoubleAt(record, 450 + 8 * i);
  m_countingTrigger = DoubleAt(record, 530);
  m_integratorMode = LongAt(record, 538);
  m_acquire = LongAt(record, 542);
  m_spectralChannels = LongAt(record, 546);
  m_rangeStart1 = DoubleAt(record, 550);
  m_rangeEnd1 = DoubleAt(record, 558);
  m_rangeStart2 = DoubleAt(record, 566);
  m_rangeEnd2 = DoubleAt(record, 574);
  // The integrator identifier (the ninth text) is not taken back.
  CSafeString* texts[] = {&m_name,      &m_pointDetector, &m_amplifier,  &m_pinhole,
                          &m_filterSet, &m_potentialFilter, &m_filterSet1, &m_potentialFilter1};
  char buffer[51];
  for (int i = 0; i < 8; ++i)
    if (!texts[i]->Assign(TextAt(record, 50 * i, buffer))) return FALSE;
  return TRUE;
}

HRESULT COleDetectionChannel::SetRecord(IOldRastrion* rastrion, const HardwareAddress& a, VARIANT record) {
  return rastrion->DetectionChannelSet(a[HardwareAddress::kTrack], a[HardwareAddress::kDetectionChannel], record);
}

HRESULT COleDetectionChannel::GetRecord(IOldRastrion* rastrion, const HardwareAddress& a, VARIANT* record) {
  return rastrion->DetectionChannelGet(a[HardwareAddress::kTrack], a[HardwareAddress::kDetectionChannel], record);
}

BOOL COleDetectionChannel::AddToHardware() {
  HardwareAddress address;
  IOldRastrion* rastrion = GetHardwareInterface(address);
  LONG index = -1;
  return rastrion != nullptr && SUCCEEDED(rastrion->DetectionChannelAdd(address[HardwareAddress::kTrack], &index)) &&
         index >= 0;
}

void COleDetectionChannel::Detach() {
  HardwareAddress a;
  if (IOldRastrion* rastrion = GetHardwareInterface(a)) {
    short ok = 0;
    rastrion->DetectionChannelDelete(a[HardwareAddress::kTrack], a[HardwareAddress::kDetectionChannel], &ok);
  }
  COleAndDatabaseCommandTarget::Detach();
}

COleAndDatabaseCommandTarget* COleDetectionChannel::Assign(const COleAndDatabaseCommandTarget* source) {
  CopySettings(source);
  return this;
}

BOOL COleDetectionChannel::CopyParameters(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleDetectionChannel*>(source);
  if (from == nullptr) return FALSE;
  if (from == this) return TRUE;
  m_countingTrigger = from->m_countingTrigger;
  m_integratorMode = from->m_integratorMode;
  m_acquire = from->m_acquire;
  return m_name.Assign(from->m_name) && m_pointDetector.Assign(from->m_pointDetector) &&
         m_amplifier.Assign(from->m_amplifier) && m_pinhole.Assign(from->m_pinhole) &&
         m_filterSet.Assign(from->m_filterSet) && m_filterSet1.Assign(from->m_filterSet1) &&
         m_integrator.Assign(from->m_integrator) && m_dyeName.Assign(from->m_dyeName) &&
         m_dyeFolder.Assign(from->m_dyeFolder);
}

BOOL COleDetectionChannel::CopySettings(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleDetectionChannel*>(source);
  if (from == nullptr) return FALSE;
  if (from == this) return TRUE;
  m_detectorGain = from->m_detectorGain;
  m_detectorGainFirst = from->m_detectorGainFirst;
  m_detectorGainLast = from->m_detectorGainLast;
  m_amplifierGain = from->m_amplifierGain;
  m_amplifierGainFirst = from->m_amplifierGainFirst;
  m_amplifierGainLast = from->m_amplifierGainLast;
  m_amplifierOffset = from->m_amplifierOffset;
  m_amplifierOffsetFirst = from->m_amplifierOffsetFirst;
  m_amplifierOffsetLast = from->m_amplifierOffsetLast;
  m_pinholeDiameter = from->m_pinholeDiameter;
  m_rangeStart1 = from->m_rangeStart1;
  m_rangeEnd1 = from->m_rangeEnd1;
  m_rangeStart2 = from->m_rangeStart2;
  m_rangeEnd2 = from->m_rangeEnd2;
  m_spectralChannels = from->m_spectralChannels;
  return CopyParameters(source) && m_potentialFilter.Assign(from->m_potentialFilter) &&
         m_potentialFilter1.Assign(from->m_potentialFilter1);
}

BOOL COleDetectionChannel::ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long v, long parentId) {
  ok = FALSE;
  if (access == nullptr) return FALSE;
  Lock();
  ok = access->GetFieldString(m_pointDetector, "IDAvailablePointDetector", "") &
       access->GetFieldString(m_amplifier, "IDAvailableAmplifier", "") &
       access->GetFieldString(m_pinhole, "IDAvailablePinhole", "") &
       access->GetFieldString(m_filterSet, "IDAvailableFilterSet", "") &
       access->GetFieldString(m_potentialFilter, "IDPotentialFilter", "") &
       access->GetFieldString(m_filterSet1, "IDAvailableFilterSet1", "") &
       access->GetFieldString(m_potentialFilter1, "IDPotentialFilter1", "") &
       access->GetFieldString(m_name, "Name", "") & access->GetFieldLong(m_trackId, "IDTrack", -1, LONG_MIN, LONG_MAX);
  m_dyeName.Empty();
  m_dyeFolder.Empty();
  if (v < MakeDatabaseVersion(2, 9)) {
    m_rangeStart1 = 415.0;
    m_rangeEnd1 = 735.0;
    m_rangeStart2 = m_rangeEnd2 = 575.0;
    m_spectralChannels = 32;
  } else {
    ok &= access->GetFieldDouble(m_rangeStart1, "ZovWavelengthStart1", 415.0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_rangeEnd1, "ZovWavelengthEnd1", 735.0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_rangeStart2, "ZovWavelengthStart2", 575.0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_rangeEnd2, "ZovWavelengthEnd2", 575.0, -DBL_MAX, DBL_MAX) &
          access->GetFieldLong(m_spectralChannels, "ZovSpectralScanChannels", 32, LONG_MIN, LONG_MAX);
    access->GetFieldString(m_dyeName, "DyeName", "");
    access->GetFieldString(m_dyeFolder, "DyeFolder", "");
  }
  BOOL acquire = TRUE;
  if (v < MakeDatabaseVersion(1, 4)) {
    m_integrator.Empty();
    double gain = 0, amplifier = 1.0, offset = 0;
    ok &= access->GetFieldDouble(gain, "DetectorGain", 0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(amplifier, "AmplifierGain", 1.0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(offset, "AmplifierOffset", 0, -DBL_MAX, DBL_MAX) &
          access->GetFieldBool(acquire, "Aquire", TRUE);
    m_detectorGainFirst = m_detectorGainLast = gain;
    m_amplifierGainFirst = m_amplifierGainLast = amplifier;
    m_amplifierOffsetFirst = m_amplifierOffsetLast = offset;
    m_countingTrigger = 5.0;
    m_integratorMode = 0;
  } else {
    ok &= access->GetFieldString(m_integrator, "IDAvailableIntegrator", "") &
          access->GetFieldDouble(m_detectorGainFirst, "DetectorGainFirstImage", 0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_detectorGainLast, "DetectorGainLastImage", 0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_amplifierGainFirst, "AmplifierGainFirstImage", 1.0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_amplifierGainLast, "AmplifierGainLastImage", 1.0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_amplifierOffsetFirst, "AmplifierOffsetFirstImage", 0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_amplifierOffsetLast, "AmplifierOffsetLastImage", 0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_countingTrigger, "CountingTrigger", 5.0, -DBL_MAX, DBL_MAX) &
          access->GetFieldLong(m_integratorMode, "IntegratorMode", 0, LONG_MIN, LONG_MAX) &
          access->GetFieldBool(acquire, "Acquire", TRUE);
  }
  m_acquire = acquire ? 1 : 0;
  if (v < MakeDatabaseVersion(2, 6)) {
    m_detectorGain = m_detectorGainFirst;
    m_amplifierGain = m_amplifierGainFirst;
    m_amplifierOffset = m_amplifierOffsetFirst;
  } else {
    ok &= access->GetFieldDouble(m_detectorGain, "DetectorGain", 0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_amplifierGain, "AmplifierGain", 1.0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_amplifierOffset, "AmplifierOffset", 0, -DBL_MAX, DBL_MAX);
  }
  ok &= access->GetFieldDouble(m_pinholeDiameter, "PinholeDiameter", 1.0, -DBL_MAX, DBL_MAX) &
        access->GetFieldLong(m_id, "IDDetectionChannel", -1, LONG_MIN, LONG_MAX);
  m_trackId = parentId;
  m_spectralChanged = FALSE;
  Unlock();
  return TRUE;
}

BOOL COleDetectionChannel::WriteRecord(CDaoDatabaseAccess* access, long, long parentId) {
  if (access == nullptr || !access->AddNew()) return FALSE;
  if (!access->SetFieldLong(parentId, "IDTrack")) return FALSE;
  Lock();
  BOOL ok = access->SetFieldString(m_name, "Name") &
            access->SetFieldString(m_pointDetector, "IDAvailablePointDetector") &
            access->SetFieldString(m_amplifier, "IDAvailableAmplifier") &
            access->SetFieldString(m_pinhole, "IDAvailablePinhole") &
            access->SetFieldString(m_filterSet, "IDAvailableFilterSet") &
            access->SetFieldString(m_potentialFilter, "IDPotentialFilter") &
            access->SetFieldString(m_filterSet1, "IDAvailableFilterSet1") &
            access->SetFieldString(m_potentialFilter1, "IDPotentialFilter1") &
            access->SetFieldString(m_integrator, "IDAvailableIntegrator") &
            access->SetFieldDouble(m_detectorGain, "DetectorGain") &
            access->SetFieldDouble(m_detectorGainFirst, "DetectorGainFirstImage") &
            access->SetFieldDouble(m_detectorGainLast, "DetectorGainLastImage") &
            access->SetFieldDouble(m_amplifierGain, "AmplifierGain") &
            access->SetFieldDouble(m_amplifierGainFirst, "AmplifierGainFirstImage") &
            access->SetFieldDouble(m_amplifierGainLast, "AmplifierGainLastImage") &
            access->SetFieldDouble(m_amplifierOffset, "AmplifierOffset") &
            access->SetFieldDouble(m_amplifierOffsetFirst, "AmplifierOffsetFirstImage") &
            access->SetFieldDouble(m_amplifierOffsetLast, "AmplifierOffsetLastImage") &
            access->SetFieldDouble(m_pinholeDiameter, "PinholeDiameter") &
            access->SetFieldDouble(m_countingTrigger, "CountingTrigger") &
            access->SetFieldLong(m_integratorMode, "IntegratorMode") &
            access->SetFieldBool(m_acquire != 0, "Acquire") &
            access->SetFieldLong(m_spectralChannels, "ZovSpectralScanChannels") &
            access->SetFieldDouble(m_rangeStart1, "ZovWavelengthStart1") &
            access->SetFieldDouble(m_rangeEnd1, "ZovWavelengthEnd1") &
            access->SetFieldDouble(m_rangeStart2, "ZovWavelengthStart2") &
            access->SetFieldDouble(m_rangeEnd2, "ZovWavelengthEnd2") &
            access->GetFieldLong(m_id, "IDDetectionChannel", -1, LONG_MIN, LONG_MAX);
  access->SetFieldString(m_dyeName, "DyeName");
  access->SetFieldString(m_dyeFolder, "DyeFolder");
  m_trackId = parentId;
  Unlock();
  return access->Update() && ok;
}
