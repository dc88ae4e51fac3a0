/*
 * Gives clients access to one detector's settings and moves the same fields between the object, a
 * database row, a controller record and another channel. The properties work on the member fields.
 * For the controller, the send and receive methods hand the record size to the base class, while
 * FillRecord and TakeRecord convert between fields and bytes and SetRecord and GetRecord make the
 * controller calls. Spectral setters take a path of their own through SetSpectral, which raises a
 * flag that a caller can read and clear.
 */
#pragma once
// COleDetectionChannel: one detector that records light in a track (point
// detector, amplifier, pinhole, filters, integrator, gains and offsets,
// spectral range); a row of "DetectionChannels" and a 582-byte record in
// the scan controller. Gains and offsets exist plain, at the first image
// and at the last image of a stack; spectral values in nanometres.
#include <type_traits>

#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "dataserver/parameters/ParameterAutomation.h"
#include "interfaces/dataserver/IOleChannels.h"

class COleDetectionChannel : public COleAndDatabaseCommandTarget, public AfxInterfacePart<COleDetectionChannel, IOleDetectionChannel> {
  YREL_PARAMETER_AUTOMATION(COleDetectionChannel, IOLEDETECTIONCHANNEL_MEMBERS)

 public:
  explicit COleDetectionChannel(COleCollectionCommandTarget* owner = nullptr);

  // Some names share a field. DetectorGainLastImage and DetectorGainABC2 both work on
  // m_detectorGainLast, so a value set through one shows through the other; amplifier gain and
  // offset follow the same pattern. The FirstImage names work on the plain value, and the ABC1
  // names on the First field.
  YREL_STRING_PROPERTY(Name, m_name)
  YREL_STRING_PROPERTY(IdAvailablePointDetector, m_pointDetector)
  YREL_STRING_PROPERTY(IdAvailableAmplifier, m_amplifier)
  YREL_STRING_PROPERTY(IdAvailablePinhole, m_pinhole)
  YREL_STRING_PROPERTY(IdAvailableFilterSet, m_filterSet)
  YREL_STRING_PROPERTY(IdPotentialFilter, m_potentialFilter)
  YREL_STRING_PROPERTY(IDAvailableFilterSet1, m_filterSet1)
  YREL_STRING_PROPERTY(IDPotentialFilter1, m_potentialFilter1)
  YREL_STRING_PROPERTY(IDAvailableIntegrator, m_integrator)
  YREL_STRING_PROPERTY(DyeName, m_dyeName)
  YREL_STRING_PROPERTY(DyeFolder, m_dyeFolder)
  YREL_DOUBLE_PROPERTY(DetectorGainFirstImage, m_detectorGain)
  YREL_DOUBLE_PROPERTY(DetectorGainABC1, m_detectorGainFirst)
  YREL_DOUBLE_PROPERTY(DetectorGainLastImage, m_detectorGainLast)
  YREL_DOUBLE_PROPERTY(DetectorGainABC2, m_detectorGainLast)
  YREL_DOUBLE_PROPERTY(AmplifierGainFirstImage, m_amplifierGain)
  YREL_DOUBLE_PROPERTY(AmplifierGainABC1, m_amplifierGainFirst)
  YREL_DOUBLE_PROPERTY(AmplifierGainLastImage, m_amplifierGainLast)
  YREL_DOUBLE_PROPERTY(AmplifierGainABC2, m_amplifierGainLast)
  YREL_DOUBLE_PROPERTY(AmplifierOffsetFirstImage, m_amplifierOffset)
  YREL_DOUBLE_PROPERTY(AmplifierOffsetABC1, m_amplifierOffsetFirst)
  YREL_DOUBLE_PROPERTY(AmplifierOffsetLastImage, m_amplifierOffsetLast)
  YREL_DOUBLE_PROPERTY(AmplifierOffsetABC2, m_amplifierOffsetLast)
  YREL_DOUBLE_PROPERTY(PinholeDiameter, m_pinholeDiameter)
  YREL_DOUBLE_PROPERTY(CountingTrigger, m_countingTrigger)
  YREL_LONG_PROPERTY(IntegratorMode, m_integratorMode)
  YREL_LONG_PROPERTY(SpecialMode, m_specialMode)
  YREL_FLAG_PROPERTY(Acquire, m_acquire)
  long GetZovSpectralScanChannels() { return Get(m_spectralChannels); }
  // The spectral setters are written out, not made by the property macros, because a change here
  // must also raise m_spectralChanged.
  void SetZovSpectralScanChannels(long value) { SetSpectral(m_spectralChannels, value); }
  double GetZovWavelengthStart1() { return Get(m_rangeStart1); }
  void SetZovWavelengthStart1(double value) { SetSpectral(m_rangeStart1, value); }
  double GetZovWavelengthEnd1() { return Get(m_rangeEnd1); }
  void SetZovWavelengthEnd1(double value) { SetSpectral(m_rangeEnd1, value); }
  double GetZovWavelengthStart2() { return Get(m_rangeStart2); }
  void SetZovWavelengthStart2(double value) { SetSpectral(m_rangeStart2, value); }
  double GetZovWavelengthEnd2() { return Get(m_rangeEnd2); }
  void SetZovWavelengthEnd2(double value) { SetSpectral(m_rangeEnd2, value); }
  // Set when a spectral setting changed since the row was read.
  BOOL SpectralSettingsChanged() { return Get(m_spectralChanged); }
  // Takes the lock that SetSpectral holds, so a clear cannot fall between a setter's store and its
  // raising of the flag.
  void ClearSpectralSettingsChanged() { Lock(); m_spectralChanged = FALSE; Unlock(); }

  BOOL HasName(const char* name) const override { return NameMatches(m_name, name); }
  BOOL SendToHardware() override { return SendRecord(yrel::scan::kDetectionChannelRecordSize); }
  BOOL ReceiveFromHardware() override { return ReceiveRecord(yrel::scan::kDetectionChannelRecordSize); }
  BOOL AddToHardware() override;
  void Detach() override;
  COleAndDatabaseCommandTarget* Assign(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopyParameters(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopySettings(const COleAndDatabaseCommandTarget* source) override;
  BOOL ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long parentId) override;
  BOOL WriteRecord(CDaoDatabaseAccess* access, long version, long parentId) override;

  // Database ids; -1 stands until a real id is known.
  long m_trackId = -1;
  long m_id = -1;

 protected:
  // FillRecord and TakeRecord must agree on every byte offset, since they write and read the same
  // record layout.
  void FillRecord(BYTE* record) const override;
  BOOL TakeRecord(const BYTE* record) override;
  HRESULT SetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT record) override;
  HRESULT GetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT* record) override;

 private:
  // Judges a change by what the field holds after the setter, not by the value passed in. Setting
  // m_rangeEnd1 to 735 when it is already 735 leaves the flag alone; 700 raises it once stored.
  // The lock covers the old value, the store and the flag together.
  template <class T>
  void SetSpectral(T& field, T value) {
    Lock();
    T before = field;
    if constexpr (std::is_same_v<T, double>)
      SetDouble(field, value);
    else
      SetLong(field, value);
    if (field != before) m_spectralChanged = TRUE;
    Unlock();
  }

  long m_integratorMode = 0;
  // Held in the object only: neither stored in its row nor sent in the record.
  long m_specialMode = 0;
  long m_spectralChannels = 32;
  // Amplifier gains start at 1 and offsets at 0, for the plain, first and last values alike.
  double m_detectorGain = 0, m_detectorGainFirst = 0, m_detectorGainLast = 0;
  double m_amplifierGain = 1.0, m_amplifierGainFirst = 1.0, m_amplifierGainLast = 1.0;
  double m_amplifierOffset = 0, m_amplifierOffsetFirst = 0, m_amplifierOffsetLast = 0;
  double m_pinholeDiameter = 1.0;  // as the pinhole's setting, fraction kept
  double m_countingTrigger = 5.0;
  // The first range starts as 415 to 735; the second has equal ends, 575 and 575, and so no width.
  double m_rangeStart1 = 415.0, m_rangeEnd1 = 735.0, m_rangeStart2 = 575.0, m_rangeEnd2 = 575.0;
  long m_acquire = 1;
  CSafeString m_name, m_pointDetector, m_amplifier, m_pinhole, m_filterSet, m_potentialFilter, m_filterSet1,
      m_potentialFilter1, m_integrator, m_dyeName, m_dyeFolder;
  // Raised by SetSpectral and never lowered there: setting the old value back counts as a further
  // change.
  BOOL m_spectralChanged = FALSE;
};
