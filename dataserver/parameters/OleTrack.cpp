/*
 * Keeps a track's settings in step with a fixed-layout controller record and a database row, and
 * owns four child collections that are created on first use. Sending fills the record, scales the
 * observation time when a factor applies, writes it and reads it back, so the members follow what
 * the controller took. Reading a row branches on the database version to supply values for columns
 * that older databases lack. The row's key has to be known before the collections are read or
 * written, because their rows refer to it.
 */
#include "dataserver/parameters/OleTrack.h"

#include <cfloat>
#include <climits>
#include <vector>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/RecordLayout.h"
#include "dataserver/parameters/RecordVariant.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "dataserver/parameters/TriggerNumber.h"

namespace {

// FillRecord's last field is a double at 744, so the record must hold at least 752 bytes.
constexpr long kRecordSize = yrel::scan::kTrackRecordSize;
// A sample time factor at or below this limit counts as not set, which also keeps TakeRecord from
// dividing by zero.
constexpr double kFactorLimit = 1e-10;
// Marks rows whose observation time is known to be in microseconds; rows
// without it are guessed by their size.
constexpr const char* kObservationTimeUnitColumn = "SampleObservationTimeInMicroseconds";

}  // namespace

COleTrack::COleTrack(COleCollectionCommandTarget* owner) : COleAndDatabaseCommandTarget(owner) {}

// Drops the child collections but does not itself delete the track from the controller; that
// happens in Detach.
COleTrack::~COleTrack() { DetachCollections(); }

// Creates the collection on first request, so callers here use the result without a null check.
// The index must be 0 to 3, and it fixes the type: detection channels, illumination channels, beam
// splitters, data channels.
COleCollectionCommandTarget* COleTrack::Collection(int i) {
  if (m_collections[i] == nullptr) {
    switch (i) {
      case 0: m_collections[i] = new COleDetectionChannels(this); break;
      case 1: m_collections[i] = new COleIlluminationChannels(this); break;
      case 2: m_collections[i] = new COleBeamSplitters(this); break;
      default: m_collections[i] = new COleDataChannels(this); break;
    }
  }
  return m_collections[i];
}

// The static_cast in these four accessors relies on the index order in Collection. Reordering the
// cases there without changing the indices here would yield a pointer of the wrong type.
COleDetectionChannels* COleTrack::DetectionChannels() { return static_cast<COleDetectionChannels*>(Collection(0)); }
COleIlluminationChannels* COleTrack::IlluminationChannels() {
  return static_cast<COleIlluminationChannels*>(Collection(1));
}
COleBeamSplitters* COleTrack::BeamSplitters() { return static_cast<COleBeamSplitters*>(Collection(2)); }
COleDataChannels* COleTrack::DataChannels() { return static_cast<COleDataChannels*>(Collection(3)); }

void COleTrack::DetachCollections() {
  // Iterating by reference lets the null reach the array itself. The destructor can then run this
  // again after Detach without touching an old pointer, and Collection would create a new object
  // if asked.
  for (COleCollectionCommandTarget*& collection : m_collections) {
    if (collection) collection->Detach();
    collection = nullptr;
  }
}

void COleTrack::SetZovCenterWavelength(double value) {
  Lock();
  double before = m_centerWavelength;
  SetDouble(m_centerWavelength, value);
  // The stored value is compared, not the argument, so the flag is raised only if SetDouble really
  // changed the member. ReadRecord clears it.
  if (m_centerWavelength != before) m_spectralChanged = TRUE;
  Unlock();
}

// One number holds both the switch and the count: 1 or more means enabled with that count, 0 or
// less means disabled with the count kept as 1 - value. SendToHardware takes the lock again, so
// Lock has to allow nesting on one thread.
void COleTrack::SetEnableBleachRepeat(short enable) {
  Lock();
  // Flips only when the state differs. A count of 5 becomes -4 on disabling, and 1 - (-4) gives 5
  // again on enabling.
  if ((m_bleachRepeat >= 1) != (enable != 0)) m_bleachRepeat = 1 - m_bleachRepeat;
  SendToHardware();
  Unlock();
}

// Returns the count in either state: 5 stays 5, and the disabled form -4 also gives 5.
long COleTrack::GetBleachRepeat() {
  long value = Get(m_bleachRepeat);
  return value > 0 ? value : 1 - value;
}

void COleTrack::SetBleachRepeat(long count) {
  Lock();
  // Keeps the current on or off state. A new count of 3 is stored as 3 when enabled and as -2 when
  // disabled. This holds for counts of 1 or more; 0 would turn an enabled repeat off.
  m_bleachRepeat = m_bleachRepeat >= 1 ? count : 1 - count;
  SendToHardware();
  Unlock();
}

// Writes the members at fixed byte offsets. Fields are packed without alignment, and a text takes
// 50 bytes, as the collimator name at 78 runs up to the long at 128. TakeRecord reads a subset at
// the same offsets, so a layout change must touch both.
void COleTrack::FillRecord(BYTE* r) const {
  PutText(r, m_name);
  PutLong(r, 50, m_multiplexType);
  PutLong(r, 54, m_multiplexOrder);
  // When sampling is kept, bytes 58 to 69 are left alone. SendToHardware has by then loaded the
  // controller's own record into the buffer, so its sampling values go back unchanged.
  if (!m_keepSampling) {
    PutLong(r, 58, m_samplingMode);
    PutLong(r, 62, m_samplingMethod);
    PutLong(r, 66, m_samplingNumber);
  }
  // The observation time is set by SendToHardware, which knows whether a scan runs.
  PutText(r + 78, m_collimator1);
  PutLong(r, 128, m_collimatorPosition1);
  PutText(r + 132, m_collimator2);
  PutLong(r, 182, m_collimatorPosition2);
  PutLong(r, 186, m_acquire);
  // Triggers travel as numbers and TakeRecord does not read them, so the member texts are not
  // replaced by a read-back.
  PutLong(r, 190, GetTriggerNumber(m_triggerIn));
  PutLong(r, 194, GetTriggerNumber(m_triggerOut));
  PutLong(r, 198, m_isBleachTrack);
  PutLong(r, 202, m_bleachAfterScanNumber);
  PutText(r + 206, m_fieldStop);
  PutDouble(r, 256, m_fieldStopValue);
  PutText(r + 264, m_frontLens);
  PutLong(r, 314, m_frontLensPosition);
  PutText(r + 318, m_aperture);
  PutDouble(r, 368, m_apertureValue);
  PutText(r + 376, m_revolver);
  PutText(r + 426, m_condenserFilter);
  PutText(r + 476, m_transmissionFilter1);
  PutText(r + 526, m_transmissionFilter2);
  PutDouble(r, 576, m_transmission1);
  PutDouble(r, 584, m_transmission2);
  PutText(r + 592, m_tubeLens);
  PutText(r + 642, m_tubeLensPosition);
  PutLong(r, 692, m_bleachRepeat);
  PutLong(r, 696, m_spotBleach);
  PutDouble(r, 700, m_spotX);
  PutDouble(r, 708, m_spotY);
  PutDouble(r, 716, m_bleachZ);
  PutLong(r, 724, m_useBleachParameters);
  PutLong(r, 728, m_bleachScanNumber);
  PutLong(r, 732, m_bleachCount);
  PutDouble(r, 736, m_timeBetweenStacks);
  PutDouble(r, 744, m_centerWavelength);
}

// Takes over only part of the record; settings such as the condenser, the bleach values and the
// triggers keep their member values. With sampling kept, the three sampling members are not
// overwritten either.
BOOL COleTrack::TakeRecord(const BYTE* r) {
  m_multiplexType = LongAt(r, 50);
  m_multiplexOrder = LongAt(r, 54);
  m_timeBetweenStacks = DoubleAt(r, 736);
  m_centerWavelength = DoubleAt(r, 744);
  m_collimatorPosition1 = LongAt(r, 128);
  m_collimatorPosition2 = LongAt(r, 182);
  m_acquire = LongAt(r, 186);
  if (!m_keepSampling) {
    m_samplingMode = LongAt(r, 58);
    m_samplingMethod = LongAt(r, 62);
    m_samplingNumber = LongAt(r, 66);
  }
  double time = DoubleAt(r, 70);
  // Undoes the scaling done by SendToHardware: 2 microseconds with a factor of 1.5 goes out as 3
  // and comes back as 2. Without the division, repeated sends would multiply the time again and
  // again.
  m_observationTime = m_sampleTimeFactor > kFactorLimit ? time / m_sampleTimeFactor : time;
  // Room for a 50-byte text field and a terminator. The three reads share the buffer, so a text
  // must be taken over before the next TextAt call.
  char text[51];
  // The results go into separate variables first, so a failure on one text does not keep the
  // others from being updated.
  const BOOL name = m_name.Assign(TextAt(r, 0, text));
  const BOOL collimator1 = m_collimator1.Assign(TextAt(r, 78, text));
  const BOOL collimator2 = m_collimator2.Assign(TextAt(r, 132, text));
  return name && collimator1 && collimator2;
}

HRESULT COleTrack::SetRecord(IOldRastrion* rastrion, const HardwareAddress& a, VARIANT record) {
  return rastrion->TrackSet(a[HardwareAddress::kTrack], record);
}

HRESULT COleTrack::GetRecord(IOldRastrion* rastrion, const HardwareAddress& a, VARIANT* record) {
  return rastrion->TrackGet(a[HardwareAddress::kTrack], record);
}

BOOL COleTrack::SendToHardware() {
  // Locked hardware counts as success, so callers carry on although nothing was sent.
  if (IsHardwareLocked()) return TRUE;
  HardwareAddress address;
  IOldRastrion* rastrion = GetHardwareInterface(address);
  if (rastrion == nullptr) return FALSE;
  // The buffer starts zeroed, so bytes that nothing fills go out as zero and not as stray memory.
  std::vector<BYTE> record(kRecordSize, 0);
  Lock();
  // The flags are copied under the lock, which is then released around the controller read and the
  // IsScanning query.
  BOOL keepSpeed = m_keepSpeed, keepSampling = m_keepSampling;
  Unlock();
  if (keepSpeed || keepSampling) {
    // What is kept is sent back as the scan controller has it.
    VARIANT current;
    VariantInit(&current);
    if (FAILED(GetRecord(rastrion, address, &current)) || !CopyByteArray(&current, record.data(), kRecordSize)) {
      VariantClear(&current);
      return FALSE;
    }
  }
  // The scan state matters only for scaling the time, so it is not queried when the speed is kept.
  bool scanning = !keepSpeed && IsScanning() != 0;
  Lock();
  FillRecord(record.data());
  // With the speed kept, bytes 70 to 77 still hold the observation time read from the controller.
  // FillRecord does not write them.
  if (!m_keepSpeed) {
    double time = m_observationTime;
    // The factor applies during a scan or when m_alwaysApplyFactor is set. Otherwise it is reset
    // to 0 and the plain time is sent. The reset matters for the read-back below, since TakeRecord
    // would otherwise divide a time that was not multiplied.
    if (m_sampleTimeFactor > kFactorLimit) {
      if (scanning || m_alwaysApplyFactor)
        time *= m_sampleTimeFactor;
      else
        m_sampleTimeFactor = 0;
    }
    PutDouble(record.data(), 70, time);
  }
  Unlock();
  VARIANT variant;
  if (!MakeByteArrayVariant(&variant, record.data(), kRecordSize)) return FALSE;
  HRESULT hr = SetRecord(rastrion, address, variant);
  // Cleared before hr is tested, so the array is released on failure too.
  ClearByteArrayVariant(&variant);
  if (FAILED(hr)) return FALSE;
  // Reads the record back so that the members show what the controller holds now. The result of
  // this read does not affect the return value.
  ReceiveFromHardware();
  return TRUE;
}

BOOL COleTrack::ReceiveFromHardware() { return ReceiveRecord(kRecordSize); }

// Sends the collections first and the track's own record last, stopping at the first failure. A
// failed collection therefore means the track record is not sent.
BOOL COleTrack::SendAllToHardware() {
  if (IsHardwareLocked()) return TRUE;
  for (int i = 0; i < 4; ++i)
    if (!Collection(i)->SendAllToHardware()) return FALSE;
  return SendToHardware();
}

BOOL COleTrack::ReceiveAllFromHardware() {
  BOOL ok = ReceiveFromHardware();
  // The call stands before && ok, so the remaining collections are still read after a failure.
  for (int i = 0; i < 4; ++i) ok = Collection(i)->ReceiveAllFromHardware() && ok;
  return ok;
}

// The track entry has to exist before its collections are added. An index still at -1 after
// TrackAdd counts as failure, and no collection is added then.
BOOL COleTrack::AddToHardware() {
  HardwareAddress address;
  IOldRastrion* rastrion = GetHardwareInterface(address);
  LONG index = -1;
  if (rastrion == nullptr || FAILED(rastrion->TrackAdd(&index)) || index < 0) return FALSE;
  for (int i = 0; i < 4; ++i)
    if (!Collection(i)->AddAllToHardware()) return FALSE;
  return TRUE;
}

// Works from the inside out: collections, then the track's entry in the controller, then the base
// class. The outcome in ok is not examined, so a failed deletion does not stop the rest.
void COleTrack::Detach() {
  DetachCollections();
  HardwareAddress a;
  if (IOldRastrion* rastrion = GetHardwareInterface(a)) {
    short ok = 0;
    rastrion->TrackDelete(a[HardwareAddress::kTrack], &ok);
  }
  COleAndDatabaseCommandTarget::Detach();
}

// Stops at the first string that fails, leaving the later ones with their old values.
BOOL COleTrack::CopyStrings(const COleTrack& f) {
  return m_name.Assign(f.m_name) && m_collimator1.Assign(f.m_collimator1) && m_collimator2.Assign(f.m_collimator2) &&
         m_triggerIn.Assign(f.m_triggerIn) && m_triggerOut.Assign(f.m_triggerOut) &&
         m_frontLens.Assign(f.m_frontLens) && m_fieldStop.Assign(f.m_fieldStop) && m_aperture.Assign(f.m_aperture) &&
         m_revolver.Assign(f.m_revolver) && m_condenserFilter.Assign(f.m_condenserFilter) &&
         m_transmissionFilter1.Assign(f.m_transmissionFilter1) &&
         m_transmissionFilter2.Assign(f.m_transmissionFilter2) && m_tubeLens.Assign(f.m_tubeLens) &&
         m_tubeLensPosition.Assign(f.m_tubeLensPosition);
}

// Holds what the three copy methods share. The sampling settings, collimator positions, center
// wavelength and child collections are left out, because the methods treat them differently.
// Numbers are copied before strings, so they have changed even when FALSE is returned.
BOOL COleTrack::CopyCommon(const COleTrack& f) {
  m_multiplexType = f.m_multiplexType;
  m_multiplexOrder = f.m_multiplexOrder;
  m_observationTime = f.m_observationTime;
  m_timeBetweenStacks = f.m_timeBetweenStacks;
  m_frontLensPosition = f.m_frontLensPosition;
  m_fieldStopValue = f.m_fieldStopValue;
  m_apertureValue = f.m_apertureValue;
  m_transmission1 = f.m_transmission1;
  m_transmission2 = f.m_transmission2;
  m_bleachRepeat = f.m_bleachRepeat;
  m_spotBleach = f.m_spotBleach;
  m_spotX = f.m_spotX;
  m_spotY = f.m_spotY;
  m_bleachZ = f.m_bleachZ;
  m_pointX = f.m_pointX;
  m_pointY = f.m_pointY;
  m_pointCount = f.m_pointCount;
  m_acquire = f.m_acquire;
  m_isBleachTrack = f.m_isBleachTrack;
  m_bleachAfterScanNumber = f.m_bleachAfterScanNumber;
  m_useBleachParameters = f.m_useBleachParameters;
  m_isRatioTrack = f.m_isRatioTrack;
  m_bleachScanNumber = f.m_bleachScanNumber;
  m_bleachCount = f.m_bleachCount;
  return CopyStrings(f);
}

// The widest of the three copies: it adds the sampling settings, collimator positions and center
// wavelength, and replaces the contents of the collections. A source of another type leaves the
// track unchanged.
COleAndDatabaseCommandTarget* COleTrack::Assign(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleTrack*>(source);
  if (from == nullptr || from == this) return this;
  CopyCommon(*from);
  m_samplingMode = from->m_samplingMode;
  m_samplingMethod = from->m_samplingMethod;
  m_samplingNumber = from->m_samplingNumber;
  m_collimatorPosition1 = from->m_collimatorPosition1;
  m_collimatorPosition2 = from->m_collimatorPosition2;
  m_centerWavelength = from->m_centerWavelength;
  for (int i = 0; i < 4; ++i) {
    // A collection missing in the source empties the one here, so old channels do not survive the
    // copy.
    if (from->SourceCollection(i))
      Collection(i)->Assign(from->SourceCollection(i));
    else
      Collection(i)->RemoveAll();
  }
  return this;
}

// Takes the sampling settings but keeps this track's collimator positions and center wavelength.
// Collections are synchronized with the source, not assigned, and the loop ends at the first
// failure.
BOOL COleTrack::CopyParameters(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleTrack*>(source);
  if (from == nullptr) return FALSE;
  if (from == this) return TRUE;
  m_samplingMode = from->m_samplingMode;
  m_samplingMethod = from->m_samplingMethod;
  m_samplingNumber = from->m_samplingNumber;
  BOOL ok = CopyCommon(*from);
  for (int i = 0; i < 4 && ok; ++i) {
    if (from->SourceCollection(i))
      ok = Collection(i)->Synchronize(from->SourceCollection(i));
    else
      Collection(i)->RemoveAll();
  }
  return ok;
}

// The counterpart to CopyParameters: it takes the collimator positions and center wavelength but
// leaves the sampling settings alone.
BOOL COleTrack::CopySettings(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleTrack*>(source);
  if (from == nullptr) return FALSE;
  if (from == this) return TRUE;
  BOOL ok = CopyCommon(*from);
  m_collimatorPosition1 = from->m_collimatorPosition1;
  m_collimatorPosition2 = from->m_collimatorPosition2;
  m_centerWavelength = from->m_centerWavelength;
  // Only collections present on both sides take part, so none is created or emptied here.
  for (int i = 0; i < 4 && ok; ++i)
    if (from->SourceCollection(i) && m_collections[i]) ok = m_collections[i]->CopySettingsFrom(from->SourceCollection(i));
  return ok;
}

// Returns TRUE once a read was attempted, while ok collects the success of the fields and
// collections. The & chains call the getters even after a failure, so the remaining members are
// still filled.
BOOL COleTrack::ReadRecord(BOOL& ok, CDaoDatabaseAccess* a, long v, long parentId) {
  ok = FALSE;
  if (a == nullptr) return FALSE;
  auto at = [v](long major, long minor) { return v >= MakeDatabaseVersion(major, minor); };
  Lock();
  double storedTime = 0;
  BOOL bleachTrack = m_isBleachTrack, afterScan = m_bleachAfterScanNumber;
  ok = a->GetFieldLong(m_id, "IDTrack", 0, LONG_MIN, LONG_MAX) &
       a->GetFieldLong(m_recordingId, "IDRecording", 0, LONG_MIN, LONG_MAX) &
       a->GetFieldString(m_name, "TrackName", "") &
       a->GetFieldLong(m_multiplexType, "MultiplexType", 0, LONG_MIN, LONG_MAX) &
       a->GetFieldLong(m_multiplexOrder, "MultiplexOrder", 0, LONG_MIN, LONG_MAX) &
       a->GetFieldLong(m_samplingMode, "SamplingMode", 0, LONG_MIN, LONG_MAX) &
       a->GetFieldLong(m_samplingMethod, "SamplingMethod", 1, LONG_MIN, LONG_MAX) &
       a->GetFieldLong(m_samplingNumber, "SamplingNumber", 0, LONG_MIN, LONG_MAX) &
       a->GetFieldDouble(storedTime, "SampleObservationTime", 0, -DBL_MAX, DBL_MAX);
  BOOL inMicroseconds = FALSE;
  // The result is kept out of ok because the column may be missing, in which case the size test
  // below decides.
  a->GetFieldBool(inMicroseconds, kObservationTimeUnitColumn, FALSE);
  // The member is in seconds. A stored 2.5 exceeds 0.1 and becomes 0.0000025, while an unmarked
  // 0.0000025 is taken as seconds already. With the marker set, a small value such as 0.05 is
  // converted too.
  m_observationTime = inMicroseconds || storedTime > 0.1 ? storedTime * 1e-6 : storedTime;
  if (!at(2, 9)) {
    // Rows from before version 2.9 get their time stretched by 10/7, so 7 microseconds is loaded
    // as 10. This must follow the unit conversion, whose size test looks at the stored value.
    m_observationTime *= 1.4285714285714286;
    m_centerWavelength = 575.0;
  } else {
    ok &= a->GetFieldDouble(m_centerWavelength, "ZovCenterWavelength", 0, -DBL_MAX, DBL_MAX);
  }
  if (!at(1, 4)) {
    // Before version 1.4 the same setting is read from a column with another name, and the
    // collimators get empty names and position -1.
    ok &= a->GetFieldDouble(m_timeBetweenStacks, "TimeBetweenPlanes", 0, -DBL_MAX, DBL_MAX);
    m_collimator1.Empty();
    m_collimator2.Empty();
    m_collimatorPosition1 = m_collimatorPosition2 = -1;
    m_acquire = 1;
  } else {
    ok &= a->GetFieldDouble(m_timeBetweenStacks, "TimeBetweenStacks", 0, -DBL_MAX, DBL_MAX) &
          a->GetFieldString(m_collimator1, "IDAvailableCollimator1", "") &
          a->GetFieldString(m_collimator2, "IDAvailableCollimator2", "") &
          a->GetFieldLong(m_collimatorPosition1, "CollimatorPosition1", -1, LONG_MIN, LONG_MAX) &
          a->GetFieldLong(m_collimatorPosition2, "CollimatorPosition2", -1, LONG_MIN, LONG_MAX);
    // Versions 1.4 and 1.5 have the flag read from the row; later ones take the row's presence as
    // the answer, which fits WriteRecord skipping tracks that are not acquired.
    if (!at(1, 6)) {
      BOOL acquire = TRUE;
      ok &= a->GetFieldBool(acquire, "Acquire", TRUE);
      m_acquire = acquire ? 1 : 0;
    } else {
      m_acquire = 1;  // only acquired tracks are stored
    }
  }
  if (!at(1, 6)) {
    m_triggerIn.Empty();
    m_triggerOut.Empty();
  } else {
    ok &= a->GetFieldBool(bleachTrack, "IsBleachTrack", FALSE) &
          a->GetFieldBool(afterScan, "IsBleachAfterScanNumber", FALSE) &
          a->GetFieldLong(m_bleachScanNumber, "BleachScanNumber", 0, LONG_MIN, LONG_MAX) &
          a->GetFieldString(m_triggerIn, "TriggerIn", "") & a->GetFieldString(m_triggerOut, "TriggerOut", "");
    m_isBleachTrack = bleachTrack ? 1 : 0;
    m_bleachAfterScanNumber = afterScan ? 1 : 0;
  }
  if (!at(1, 7)) {
    m_isRatioTrack = 0;
    m_bleachCount = 1;
  } else {
    BOOL ratio = FALSE;
    ok &= a->GetFieldBool(ratio, "IsRatioTrack", FALSE) &
          a->GetFieldLong(m_bleachCount, "BleachCount", 1, LONG_MIN, LONG_MAX);
    m_isRatioTrack = ratio ? 1 : 0;
  }
  if (!at(3, 1)) {
    for (CSafeString* s : {&m_frontLens, &m_fieldStop, &m_aperture, &m_revolver, &m_condenserFilter,
                           &m_transmissionFilter1, &m_transmissionFilter2})
      s->Empty();
    m_fieldStopValue = 100.0;
    m_apertureValue = 0.5;
    m_transmission1 = m_transmission2 = 100.0;
    // A bleach repeat of 0 reads as disabled with a count of 1, since GetBleachRepeat returns 1 -
    // 0. From version 3.1 the fallback is 1, which means enabled with a count of 1.
    m_frontLensPosition = m_bleachRepeat = m_spotBleach = 0;
    m_spotX = m_spotY = m_bleachZ = 0;
  } else {
    BOOL frontLens = FALSE, spot = FALSE;
    ok &= a->GetFieldString(m_frontLens, "CondensorFrontlens", "") &
          a->GetFieldBool(frontLens, "CondensorFrontlensPosition", FALSE) &
          a->GetFieldString(m_fieldStop, "FieldStop", "") &
          a->GetFieldDouble(m_fieldStopValue, "FieldStopValue", 100.0, -DBL_MAX, DBL_MAX) &
          a->GetFieldString(m_aperture, "CondensorAperture", "") &
          a->GetFieldDouble(m_apertureValue, "CondensorApertureValue", 0.5, -DBL_MAX, DBL_MAX) &
          a->GetFieldString(m_revolver, "CondensorRevolver", "") &
          a->GetFieldString(m_condenserFilter, "CondensorFilter", "") &
          a->GetFieldString(m_transmissionFilter1, "TransmissionFilterset1", "") &
          a->GetFieldString(m_transmissionFilter2, "TransmissionFilterset2", "") &
          a->GetFieldDouble(m_transmission1, "Transmission1", 100.0, -DBL_MAX, DBL_MAX) &
          a->GetFieldDouble(m_transmission2, "Transmission2", 100.0, -DBL_MAX, DBL_MAX) &
          a->GetFieldLong(m_bleachRepeat, "BleachRepeat", 1, LONG_MIN, LONG_MAX) &
          a->GetFieldBool(spot, "EnableSpotBleachPosition", FALSE) &
          a->GetFieldDouble(m_spotX, "SpotBleachPositionX", 0, -DBL_MAX, DBL_MAX) &
          a->GetFieldDouble(m_spotY, "SpotBleachPositionY", 0, -DBL_MAX, DBL_MAX) &
          a->GetFieldDouble(m_bleachZ, "BleachPositionZ", 0, -DBL_MAX, DBL_MAX);
    // The column is a flag but the member is a long that goes into the controller record, so it is
    // normalized to 0 or 1.
    m_frontLensPosition = frontLens ? 1 : 0;
    m_spotBleach = spot ? 1 : 0;
  }
  if (!at(3, 3)) {
    m_tubeLens.Empty();
    m_tubeLensPosition.Empty();
  } else {
    ok &= a->GetFieldString(m_tubeLens, "TubeLens", "") & a->GetFieldString(m_tubeLensPosition, "TubeLensPosition", "");
  }
  // The caller's parent id replaces whatever the IDRecording column gave.
  m_recordingId = parentId;
  // Must come after the field reads, since m_id from the IDTrack column selects the child rows.
  for (int i = 0; i < 4; ++i) ok = Collection(i)->ReadRecords(a, v, m_id) && ok;
  // Loading does not count as a change of the center wavelength.
  m_spectralChanged = FALSE;
  Unlock();
  return TRUE;
}

BOOL COleTrack::WriteRecord(CDaoDatabaseAccess* a, long v, long parentId) {
  if (a == nullptr) return FALSE;
  // Skipping the track is reported as success, and its collections are not written either.
  if (!Get(m_acquire)) return TRUE;  // only acquired tracks are stored
  if (!a->AddNew()) return FALSE;
  Lock();
  // The time is stored in microseconds, so 0.0000025 seconds becomes 2.5. The chain ends by
  // fetching IDTrack of the new row into m_id, which the collections need as their parent key.
  BOOL ok =
      a->SetFieldLong(parentId, "IDRecording") & a->SetFieldString(m_name, "TrackName") &
      a->SetFieldLong(m_multiplexType, "MultiplexType") & a->SetFieldLong(m_multiplexOrder, "MultiplexOrder") &
      a->SetFieldLong(m_samplingMode, "SamplingMode") & a->SetFieldLong(m_samplingMethod, "SamplingMethod") &
      a->SetFieldLong(m_samplingNumber, "SamplingNumber") &
      a->SetFieldDouble(m_observationTime * 1e6, "SampleObservationTime") &
      a->SetFieldDouble(m_timeBetweenStacks, "TimeBetweenStacks") &
      a->SetFieldString(m_collimator1, "IDAvailableCollimator1") &
      a->SetFieldString(m_collimator2, "IDAvailableCollimator2") &
      a->SetFieldLong(m_collimatorPosition1, "CollimatorPosition1") &
      a->SetFieldLong(m_collimatorPosition2, "CollimatorPosition2") &
      a->SetFieldBool(m_isBleachTrack != 0, "IsBleachTrack") &
      a->SetFieldBool(m_bleachAfterScanNumber != 0, "IsBleachAfterScanNumber") &
      a->SetFieldLong(m_bleachScanNumber, "BleachScanNumber") & a->SetFieldString(m_triggerIn, "TriggerIn") &
      a->SetFieldString(m_triggerOut, "TriggerOut") & a->SetFieldBool(m_isRatioTrack != 0, "IsRatioTrack") &
      a->SetFieldLong(m_bleachCount, "BleachCount") & a->SetFieldDouble(m_centerWavelength, "ZovCenterWavelength") &
      a->SetFieldString(m_frontLens, "CondensorFrontlens") &
      a->SetFieldBool(m_frontLensPosition != 0, "CondensorFrontlensPosition") &
      a->SetFieldString(m_fieldStop, "FieldStop") & a->SetFieldDouble(m_fieldStopValue, "FieldStopValue") &
      a->SetFieldString(m_aperture, "CondensorAperture") &
      a->SetFieldDouble(m_apertureValue, "CondensorApertureValue") &
      a->SetFieldString(m_revolver, "CondensorRevolver") & a->SetFieldString(m_condenserFilter, "CondensorFilter") &
      a->SetFieldString(m_transmissionFilter1, "TransmissionFilterset1") &
      a->SetFieldString(m_transmissionFilter2, "TransmissionFilterset2") &
      a->SetFieldDouble(m_transmission1, "Transmission1") & a->SetFieldDouble(m_transmission2, "Transmission2") &
      a->SetFieldLong(m_bleachRepeat, "BleachRepeat") &
      a->SetFieldBool(m_spotBleach != 0, "EnableSpotBleachPosition") &
      a->SetFieldDouble(m_spotX, "SpotBleachPositionX") & a->SetFieldDouble(m_spotY, "SpotBleachPositionY") &
      a->SetFieldDouble(m_bleachZ, "BleachPositionZ") & a->SetFieldString(m_tubeLens, "TubeLens") &
      a->SetFieldString(m_tubeLensPosition, "TubeLensPosition") &
      a->GetFieldLong(m_id, "IDTrack", 0, LONG_MIN, LONG_MAX);
  // Databases that have the unit column learn that the time is in microseconds.
  a->SetFieldBool(TRUE, kObservationTimeUnitColumn);
  m_recordingId = parentId;
  Unlock();
  // The track row is stored before the child rows that refer to it. Update and WriteRecords stand
  // before && ok, so they run even after an earlier failure, and the result still reports it.
  ok = a->Update() && ok;
  for (int i = 0; i < 4; ++i) ok = Collection(i)->WriteRecords(a, v, m_id) && ok;
  return ok;
}
