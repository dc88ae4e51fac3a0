/*
 * Holds the SQL that builds an empty recording database and the function that runs it on a new
 * path. RecordingDatabaseScript returns the whole schema as one constant string;
 * CreateEmptyUserDatabase hands it to the DAO layer and turns an MFC exception into a message and
 * FALSE. The tables form a tree: Recordings at the root, Lasers, Markers, Timers and Tracks below
 * it, and four more tables below Tracks. The Version row written here is what ReadDatabaseVersion
 * later reads, so columns and version number have to change together.
 */
#include "dataserver/parameters/RecordingDatabaseSchema.h"

#include "dataserver/foundation/MessageReporter.h"
#include "platform/dao/Dao.h"

namespace {

constexpr DWORD kMsgCannotOpenDatabase = 0x13000D83u;  // "Unable to open database. \n%s"

}  // namespace

// The result is a literal with static storage, so callers neither free nor change it. Statement
// order matters: a REFERENCES clause needs its target table to exist already, so Recordings comes
// before Lasers, Markers, Timers and Tracks, and Tracks before the four tables keyed by IDTrack.
// Deleting one Recordings row cascades to its Tracks rows and from there to their detection,
// illumination and data channels and beam splitters. Row readers pick columns by version, so a new
// or renamed column needs a new number in the INSERT.
const char* RecordingDatabaseScript() {
  // Adjacent literals join with nothing between them, so separators and spaces must stand inside
  // the quotes; semicolons part the statements and the last has none. The UPDATE has no WHERE
  // clause and relies on the INSERT before it having made the only Version row. That INSERT lists
  // minor before major, which the equal values 3, 3 do not show. Names such as [MMF Index] contain
  // a space and need their brackets. RatioTrack1 and RatioTrack2 carry no constraint, so the
  // engine does not adjust them when a track is deleted.
  return
      "CREATE TABLE [Version] ([ID] COUNTER PRIMARY KEY, [Description] TEXT(255), [Date] DATETIME,"
      " [Version Minor] LONG, [Version Major] LONG);"
      "INSERT INTO [Version] ([Version Minor], [Version Major]) VALUES (3, 3);"
      "UPDATE [Version] SET [Description] = 'Recording database';"
      "CREATE TABLE [Recordings] ([IDRecording] COUNTER PRIMARY KEY, [RecordingName] TEXT(50),"
      " [Description] MEMO, [Notes] MEMO, [User] TEXT(50), [SampleData] TEXT(255), [SamplesPerLine] LONG,"
      " [LinesPerPlane] LONG, [PlanesPerStack] LONG, [StacksPerRecord] LONG, [InterpolationY] LONG,"
      " [SpacingSample] DOUBLE, [SpacingLine] DOUBLE, [SpacingPlane] DOUBLE, [Rotation] DOUBLE,"
      " [Nutation] DOUBLE, [Precession] DOUBLE, [Sample0X] DOUBLE, [Sample0Y] DOUBLE, [Sample0Z] DOUBLE,"
      " [Sample0Time] DATETIME, [IDAvailableObjective] TEXT(50), [ZoomX] DOUBLE, [ZoomY] DOUBLE, [ZoomZ] DOUBLE,"
      " [IsOriginalScanData] YESNO, [ProcessingSummary] MEMO, [ImagesWidth] LONG, [ImagesHeight] LONG,"
      " [ImagesNumberPlanes] LONG, [ImagesNumberStacks] LONG, [ImagesNumberChannels] LONG, [ScanMode] TEXT(50),"
      " [ScanType] TEXT(50), [StartScanTriggerIn] TEXT(50), [StopScanTriggerIn] TEXT(50),"
      " [StartScanTriggerOut] TEXT(50), [StopScanTriggerOut] TEXT(50), [StartScanEvent] LONG,"
      " [StopScanEvent] LONG, [StartScanTime] DATETIME, [StopScanTime] DATETIME, [UseROIs] YESNO,"
      " [ReducedMemoryForROIs] YESNO, [LimitedZRangeForROIs] YESNO, [Timeseries] YESNO,"
      " [SpecialScanMode] TEXT(50), [ScanDirection] LONG, [PositionBCCorrectionFirst] DOUBLE,"
      " [PositionBCCorrectionLast] DOUBLE, [BCCorrection] YESNO, [CameraBinning] LONG,"
      " [CameraSuperSampling] LONG, [CameraFrameWidth] LONG, [CameraFrameHeight] LONG, [CameraOffsetX] DOUBLE,"
      " [CameraOffsetY] DOUBLE, [Thumbnail] LONGBINARY, [FastViewInformation] LONGBINARY);"
      "CREATE TABLE [Lasers] ([IDLaser] COUNTER PRIMARY KEY,"
      " [IDRecording] LONG CONSTRAINT [RecordingsLasers] REFERENCES [Recordings] ([IDRecording])"
      " ON UPDATE CASCADE ON DELETE CASCADE, [IdAvailableLaser] TEXT(50), [Power] DOUBLE, [Acquire] YESNO);"
      "CREATE TABLE [Markers] ([IDMarker] COUNTER PRIMARY KEY,"
      " [IDRecording] LONG CONSTRAINT [RecordingsMarkers] REFERENCES [Recordings] ([IDRecording])"
      " ON UPDATE CASCADE ON DELETE CASCADE, [Description] TEXT(255), [Name] TEXT(50), [TriggerIn] TEXT(50),"
      " [TriggerOut] TEXT(50));"
      "CREATE TABLE [Timers] ([IDTimer] COUNTER PRIMARY KEY,"
      " [IDRecording] LONG CONSTRAINT [RecordingsTimers] REFERENCES [Recordings] ([IDRecording])"
      " ON UPDATE CASCADE ON DELETE CASCADE, [Name] TEXT(50), [Description] TEXT(255), [TriggerIn] TEXT(50),"
      " [TriggerOut] TEXT(50), [TimeInterval] DOUBLE, [ActivationTime] DOUBLE, [ActivationNumber] LONG);"
      "CREATE TABLE [Tracks] ([IDTrack] COUNTER PRIMARY KEY,"
      " [IDRecording] LONG CONSTRAINT [RecordingsTracks] REFERENCES [Recordings] ([IDRecording])"
      " ON UPDATE CASCADE ON DELETE CASCADE,"
      " [TrackName] TEXT(50), [MultiplexType] LONG, [MultiplexOrder] LONG, [SamplingMode] LONG,"
      " [SamplingMethod] LONG, [SamplingNumber] LONG, [SampleObservationTime] DOUBLE,"
      " [SampleObservationTimeInMicroseconds] YESNO, [TimeBetweenStacks] DOUBLE,"
      " [IDAvailableCollimator1] TEXT(50), [IDAvailableCollimator2] TEXT(50), [CollimatorPosition1] LONG,"
      " [CollimatorPosition2] LONG, [Acquire] YESNO, [IsBleachTrack] YESNO, [IsBleachAfterScanNumber] YESNO,"
      " [BleachScanNumber] LONG, [TriggerIn] TEXT(50), [TriggerOut] TEXT(50), [IsRatioTrack] YESNO,"
      " [BleachCount] LONG, [ZovCenterWavelength] DOUBLE, [CondensorFrontlens] TEXT(50),"
      " [CondensorFrontlensPosition] YESNO, [FieldStop] TEXT(50), [FieldStopValue] DOUBLE,"
      " [CondensorAperture] TEXT(50), [CondensorApertureValue] DOUBLE, [CondensorRevolver] TEXT(50),"
      " [CondensorFilter] TEXT(50), [TransmissionFilterset1] TEXT(50), [TransmissionFilterset2] TEXT(50),"
      " [Transmission1] DOUBLE, [Transmission2] DOUBLE, [BleachRepeat] LONG, [EnableSpotBleachPosition] YESNO,"
      " [SpotBleachPositionX] DOUBLE, [SpotBleachPositionY] DOUBLE, [BleachPositionZ] DOUBLE,"
      " [TubeLens] TEXT(50), [TubeLensPosition] TEXT(50));"
      "CREATE TABLE [DetectionChannels] ([IDDetectionChannel] COUNTER PRIMARY KEY,"
      " [IDTrack] LONG CONSTRAINT [TracksDetectionChannels] REFERENCES [Tracks] ([IDTrack])"
      " ON UPDATE CASCADE ON DELETE CASCADE,"
      " [Name] TEXT(50), [IDAvailablePointDetector] TEXT(50), [IDAvailableAmplifier] TEXT(50),"
      " [IDAvailablePinhole] TEXT(50), [IDAvailableFilterSet] TEXT(50), [IDPotentialFilter] TEXT(50),"
      " [IDAvailableFilterSet1] TEXT(50), [IDPotentialFilter1] TEXT(50), [IDAvailableIntegrator] TEXT(50),"
      " [DetectorGain] DOUBLE, [DetectorGainFirstImage] DOUBLE, [DetectorGainLastImage] DOUBLE,"
      " [AmplifierGain] DOUBLE, [AmplifierGainFirstImage] DOUBLE, [AmplifierGainLastImage] DOUBLE,"
      " [AmplifierOffset] DOUBLE, [AmplifierOffsetFirstImage] DOUBLE, [AmplifierOffsetLastImage] DOUBLE,"
      " [PinholeDiameter] DOUBLE, [CountingTrigger] DOUBLE, [IntegratorMode] LONG, [SpecialMode] LONG,"
      " [Acquire] YESNO, [ZovSpectralScanChannels] LONG, [ZovWavelengthStart1] DOUBLE,"
      " [ZovWavelengthEnd1] DOUBLE, [ZovWavelengthStart2] DOUBLE, [ZovWavelengthEnd2] DOUBLE,"
      " [DyeName] TEXT(255), [DyeFolder] TEXT(255));"
      "CREATE TABLE [IlluminationChannels] ([IDIlluminationChannel] COUNTER PRIMARY KEY,"
      " [IDTrack] LONG CONSTRAINT [TracksIlluminationChannels] REFERENCES [Tracks] ([IDTrack])"
      " ON UPDATE CASCADE ON DELETE CASCADE,"
      " [Name] TEXT(50), [DetectionChannelName] TEXT(50), [Power] DOUBLE, [PowerFirstImage] DOUBLE,"
      " [PowerLastImage] DOUBLE, [Wavelength] DOUBLE, [Acquire] YESNO);"
      "CREATE TABLE [BeamSplitters] ([IDBeamSplitter] COUNTER PRIMARY KEY,"
      " [IDTrack] LONG CONSTRAINT [TracksBeamSplitters] REFERENCES [Tracks] ([IDTrack])"
      " ON UPDATE CASCADE ON DELETE CASCADE,"
      " [IDAvailableFilterSet] TEXT(50), [IDPotentialFilter] TEXT(50), [Name] TEXT(50));"
      "CREATE TABLE [DataChannels] ([IDDataChannel] COUNTER PRIMARY KEY,"
      " [IDTrack] LONG CONSTRAINT [TracksDataChannels] REFERENCES [Tracks] ([IDTrack])"
      " ON UPDATE CASCADE ON DELETE CASCADE,"
      " [Name] TEXT(50), [MMF Index] LONG, [ColorRef] LONG, [SampleType] LONG, [BitsPerSample] LONG,"
      " [Acquire] YESNO, [RatioType] LONG, [RatioTrack1] LONG, [RatioTrack2] LONG, [RatioChannel1] TEXT(50),"
      " [RatioChannel2] TEXT(50), [RatioConstant1] DOUBLE, [RatioConstant2] DOUBLE, [RatioConstant3] DOUBLE,"
      " [RatioConstant4] DOUBLE, [RatioConstant5] DOUBLE, [RatioConstant6] DOUBLE, [FirstImages1] LONG,"
      " [FirstImages2] LONG, [DyeName] TEXT(255), [DyeFolder] TEXT(255), [Spectrum] MEMO)";
}

// Success is judged by exceptions alone: TRUE means the script call returned without throwing.
// Only exceptions thrown as CException pointers become FALSE; other types pass through to the
// caller.
BOOL CreateEmptyUserDatabase(const char* path) {
  // A null or empty path returns before the try block, with no message reported.
  if (path == nullptr || *path == 0) return FALSE;
  try {
    yrel::dao::CreateDatabaseFromScript(path, RecordingDatabaseScript());
    return TRUE;
  } catch (CException* e) {
    // MFC exceptions caught by pointer are freed with Delete, which knows whether the object lives
    // on the heap. Nothing from it is used afterwards, so it can go before the message.
    e->Delete();
    // The path fills the %s of the message; the cause held in the exception is not passed on.
    ReportMessage(kMsgCannotOpenDatabase, path);
    return FALSE;
  }
}
