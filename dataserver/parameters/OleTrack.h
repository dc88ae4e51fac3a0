#pragma once
// COleTrack: one configuration of the beam path a recording scans with
// (detectors, laser lines, beam splitters, image channels, sampling,
// multiplexing, condenser, field stop, transmission filters, tube lens,
// bleach settings); a row of "Tracks" and a 752-byte record in the scan
// controller. It owns its four channel collections, made on first use and
// detached with it. Observation time in seconds; wavelengths in nanometres.
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "dataserver/parameters/ParameterAutomation.h"
#include "interfaces/dataserver/IOleTrack.h"

class COleDetectionChannels;
class COleIlluminationChannels;
class COleBeamSplitters;
class COleDataChannels;
class COleCollectionCommandTarget;

class COleTrack : public COleAndDatabaseCommandTarget, public AfxInterfacePart<COleTrack, IOleTrack> {
  YREL_PARAMETER_AUTOMATION(COleTrack, IOLETRACK_MEMBERS)

 public:
  explicit COleTrack(COleCollectionCommandTarget* owner = nullptr);
  ~COleTrack() override;

  YREL_STRING_PROPERTY(Name, m_name)
  YREL_STRING_PROPERTY(IDAvailableCollimator1, m_collimator1)
  YREL_STRING_PROPERTY(IDAvailableCollimator2, m_collimator2)
  YREL_STRING_PROPERTY(TriggerIn, m_triggerIn)
  YREL_STRING_PROPERTY(TriggerOut, m_triggerOut)
  YREL_STRING_PROPERTY(IDCondensorFrontlens, m_frontLens)
  YREL_STRING_PROPERTY(IDFieldStop, m_fieldStop)
  YREL_STRING_PROPERTY(IDCondensorAperture, m_aperture)
  YREL_STRING_PROPERTY(IDCondensorRevolver, m_revolver)
  YREL_STRING_PROPERTY(CondensorFilter, m_condenserFilter)
  YREL_STRING_PROPERTY(IDTransmissionFilter1, m_transmissionFilter1)
  YREL_STRING_PROPERTY(IDTransmissionFilter2, m_transmissionFilter2)
  YREL_STRING_PROPERTY(IDTubeLens, m_tubeLens)
  YREL_STRING_PROPERTY(TubeLensPosition, m_tubeLensPosition)
  YREL_LONG_PROPERTY(MultiplexType, m_multiplexType)
  YREL_LONG_PROPERTY(MultiplexOrder, m_multiplexOrder)
  YREL_LONG_PROPERTY(SamplingMode, m_samplingMode)
  YREL_LONG_PROPERTY(SamplingMethod, m_samplingMethod)
  YREL_LONG_PROPERTY(SamplingNumber, m_samplingNumber)
  YREL_LONG_PROPERTY(CollimatorPosition1, m_collimatorPosition1)
  YREL_LONG_PROPERTY(CollimatorPosition2, m_collimatorPosition2)
  YREL_LONG_PROPERTY(BleachScanNumber, m_bleachScanNumber)
  YREL_LONG_PROPERTY(BleachCount, m_bleachCount)
  YREL_DOUBLE_PROPERTY(SampleObservationTime, m_observationTime)
  YREL_DOUBLE_PROPERTY(TimeBetweenStacks, m_timeBetweenStacks)
  YREL_DOUBLE_PROPERTY(FieldStopValue, m_fieldStopValue)
  YREL_DOUBLE_PROPERTY(CondensorAperture, m_apertureValue)
  YREL_DOUBLE_PROPERTY(TransmissionFilterAttenuation1, m_transmission1)
  YREL_DOUBLE_PROPERTY(TransmissionFilterAttenuation2, m_transmission2)
  YREL_DOUBLE_PROPERTY(BleachPositionZ, m_bleachZ)
  YREL_FLAG_PROPERTY(CondensorFrontlens, m_frontLensPosition)
  YREL_FLAG_PROPERTY(Acquire, m_acquire)
  YREL_FLAG_PROPERTY(IsBleachTrack, m_isBleachTrack)
  YREL_FLAG_PROPERTY(IsBleachAfterScanNumber, m_bleachAfterScanNumber)
  YREL_FLAG_PROPERTY(UseBleachParameters, m_useBleachParameters)
  YREL_FLAG_PROPERTY(IsRatioTrack, m_isRatioTrack)
  // The spot-bleach setters also tell the owner chain of a change, for what
  // the recording's document shows of the spot.
  short GetEnableSpotBleachPosition() { return Get(m_spotBleach) ? -1 : 0; }
  void SetEnableSpotBleachPosition(short value) { NotifyIf(SetLong(m_spotBleach, value ? 1 : 0)); }
  double GetSpotBleachPositionX() { return Get(m_spotX); }
  void SetSpotBleachPositionX(double value) { NotifyIf(SetDouble(m_spotX, value)); }
  double GetSpotBleachPositionY() { return Get(m_spotY); }
  void SetSpotBleachPositionY(double value) { NotifyIf(SetDouble(m_spotY, value)); }
  double GetZovCenterWavelength() { return Get(m_centerWavelength); }
  void SetZovCenterWavelength(double value);
  // Bleach repeat: n > 0 enabled with n repetitions, n <= 0 off remembering 1 - n.
  short GetEnableBleachRepeat() { return Get(m_bleachRepeat) >= 1 ? -1 : 0; }
  void SetEnableBleachRepeat(short enable);
  long GetBleachRepeat();
  void SetBleachRepeat(long count);
  // The signed value itself, as files carry it.
  long GetStoredBleachRepeat() { return Get(m_bleachRepeat); }
  BOOL SpectralSettingsChanged() { return Get(m_spectralChanged); }
  void ClearSpectralSettingsChanged() { Lock(); m_spectralChanged = FALSE; Unlock(); }

  // The position a point scan of the track stays on (micrometres) and the
  // number of positions given (0: none).
  long GetPointPosition(double* x, double* y) {
    Lock();
    if (x) *x = m_pointX;
    if (y) *y = m_pointY;
    const long count = m_pointCount;
    Unlock();
    return count;
  }
  void SetPointPosition(double x, double y) {
    Lock();
    m_pointX = x;
    m_pointY = y;
    m_pointCount = 1;
    Unlock();
  }

  // Set by the recording for the length of a scan: the controller's own
  // speed or sampling values stay as they are.
  void SetKeepSpeed(BOOL keep) {
    Lock();
    m_keepSpeed = keep ? TRUE : FALSE;
    Unlock();
  }
  void SetKeepSampling(BOOL keep) {
    Lock();
    m_keepSampling = keep ? TRUE : FALSE;
    Unlock();
  }
  BOOL GetKeepSpeed() { return Get(m_keepSpeed); }
  BOOL GetKeepSampling() { return Get(m_keepSampling); }
  // The camera mode's factor on the observation time (0: none).
  void SetSampleTimeFactor(double factor, BOOL alwaysApply) {
    m_sampleTimeFactor = factor;
    m_alwaysApplyFactor = alwaysApply;
  }
  void SetAlwaysApplyFactor(BOOL alwaysApply) { m_alwaysApplyFactor = alwaysApply; }
  double GetSampleTimeFactor() const { return m_sampleTimeFactor; }
  BOOL GetAlwaysApplyFactor() const { return m_alwaysApplyFactor; }

  // The channel collections, made on first use; no reference added.
  COleDetectionChannels* DetectionChannels();
  COleIlluminationChannels* IlluminationChannels();
  COleBeamSplitters* BeamSplitters();
  COleDataChannels* DataChannels();

  BOOL HasName(const char* name) const override { return NameMatches(m_name, name); }
  BOOL SendAllToHardware() override;
  BOOL SendToHardware() override;
  BOOL ReceiveAllFromHardware() override;
  BOOL ReceiveFromHardware() override;
  BOOL AddToHardware() override;
  void Detach() override;
  COleAndDatabaseCommandTarget* Assign(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopyParameters(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopySettings(const COleAndDatabaseCommandTarget* source) override;
  BOOL ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long parentId) override;
  BOOL WriteRecord(CDaoDatabaseAccess* access, long version, long parentId) override;

  long m_id = -1;
  long m_recordingId = -1;

 protected:
  void FillRecord(BYTE* record) const override;
  BOOL TakeRecord(const BYTE* record) override;
  HRESULT SetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT record) override;
  HRESULT GetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT* record) override;

 private:
  // The four collections in their fixed order: detection, illumination, beam splitters, data.
  COleCollectionCommandTarget* Collection(int i);
  const COleCollectionCommandTarget* SourceCollection(int i) const { return m_collections[i]; }
  // Copies the values Assign and CopyParameters share; FALSE when a string copy fails.
  BOOL CopyCommon(const COleTrack& from);
  BOOL CopyStrings(const COleTrack& from);
  void DetachCollections();

  long m_multiplexType = 0, m_multiplexOrder = 0;
  long m_samplingMode = 0, m_samplingMethod = 1, m_samplingNumber = 0;
  long m_collimatorPosition1 = 1, m_bleachScanNumber = 0, m_bleachCount = 1, m_collimatorPosition2 = 1;
  double m_observationTime = 1e-6;  // seconds
  double m_timeBetweenStacks = 1.0;
  double m_centerWavelength = 575.0;
  double m_sampleTimeFactor = 0.0;
  CSafeString m_name, m_collimator1, m_collimator2, m_triggerIn, m_triggerOut, m_frontLens;
  long m_frontLensPosition = 0;
  BOOL m_alwaysApplyFactor = FALSE;
  CSafeString m_fieldStop;
  double m_fieldStopValue = 100.0;
  CSafeString m_aperture;
  double m_apertureValue = 1.0;
  CSafeString m_revolver, m_condenserFilter, m_transmissionFilter1;
  double m_transmission1 = 100.0;
  CSafeString m_transmissionFilter2;
  double m_transmission2 = 100.0;
  CSafeString m_tubeLens, m_tubeLensPosition;
  long m_bleachRepeat = 0;
  long m_spotBleach = 0;
  double m_spotX = 0, m_spotY = 0, m_bleachZ = 0;
  double m_pointX = 0, m_pointY = 0;  // micrometres
  long m_pointCount = 0;
  long m_acquire = 1, m_isBleachTrack = 0, m_bleachAfterScanNumber = 0, m_useBleachParameters = 0, m_isRatioTrack = 0;
  BOOL m_keepSpeed = FALSE, m_keepSampling = FALSE, m_spectralChanged = FALSE;
  COleCollectionCommandTarget* m_collections[4] = {nullptr, nullptr, nullptr, nullptr};
};
