#pragma once
// COleRecording: the parameter set of one recording and the root of its
// parameter tree. It owns the tracks, lasers, timers and markers, holds the
// one re-entrant lock every object of the tree takes, the scan controller
// connection and the hardware lock, and exchanges the 286-byte recording
// block with the scan controller. Owned by whoever created it (reference
// counted); its transfers run on the caller's thread.
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include <initializer_list>
#include <utility>
#include <vector>

#include "interfaces/dataserver/links/DatabaseOwnerLink.h"
#include "interfaces/dataserver/links/InterfaceLookupLink.h"
#include "dataserver/parameters/ParameterAutomation.h"
#include "interfaces/dataserver/IOleRecording.h"
#include "interfaces/dataserver/links/EventLink.h"
#include "interfaces/dataserver/links/RoiEditorLink.h"
#include "platform/base/CriticalSection.h"

// A property whose change is also told to the linked event part.
#define YREL_NOTIFYING_DOUBLE_PROPERTY(Name, field) \
  double Get##Name() { return Get(field); }         \
  BOOL Set##Name(double value) { return NotifyIf(SetDouble(field, value)); }
#define YREL_NOTIFYING_LONG_PROPERTY(Name, field) \
  long Get##Name() { return Get(field); }         \
  BOOL Set##Name(long value) { return NotifyIf(SetLong(field, value)); }
#define YREL_NOTIFYING_STRING_PROPERTY(Name, field) \
  CSafeString Get##Name() { return Get(field); }    \
  BOOL Set##Name(const char* value) { return NotifyIf(SetString(field, value)); }

class COleTracks;
class COleLasers;
class COleTimers;
class COleMarkers;
class COleTrack;
class COleDataChannel;
class COleDataChannels;
class CVectorOverlay;
struct IFcsController;
struct IYrelScanParameters;

class COleRecording : public COleAndDatabaseCommandTarget, public AfxInterfacePart<COleRecording, IOleRecording> {
  YREL_PARAMETER_AUTOMATION(COleRecording, IOLERECORDING_MEMBERS)

 public:
  COleRecording();
  ~COleRecording() override;
  // Now, as an automation date.
  static double CurrentDate();

  YREL_STRING_PROPERTY(Name, m_name)
  YREL_STRING_PROPERTY(Description, m_description)
  YREL_STRING_PROPERTY(Notes, m_notes)
  YREL_STRING_PROPERTY(User, m_user)
  YREL_STRING_PROPERTY(AvailableObjective, m_availableObjective)
  // The processing steps joined by "->" (automation: GetProcessingSummary).
  YREL_STRING_PROPERTY(ProcessingSummaryText, m_processingSummary)
  YREL_STRING_PROPERTY(ScanType, m_scanType)
  // The scan mode, the lines per plane and the use of regions decide how
  // many lines the scan controller scans: a change of them sends that count.
  CSafeString GetScanMode() { return Get(m_scanMode); }
  BOOL SetScanMode(const char* value) { return RoiLinesIf(NotifyIf(SetString(m_scanMode, value))); }
  YREL_NOTIFYING_STRING_PROPERTY(SpecialScanMode, m_specialScanMode)
  YREL_STRING_PROPERTY(StartScanTriggerIn, m_startScanTriggerIn)
  YREL_STRING_PROPERTY(StopScanTriggerIn, m_stopScanTriggerIn)
  YREL_STRING_PROPERTY(StartScanTriggerOut, m_startScanTriggerOut)
  YREL_STRING_PROPERTY(StopScanTriggerOut, m_stopScanTriggerOut)
  YREL_NOTIFYING_DOUBLE_PROPERTY(PlaneSpacing, m_planeSpacing)
  YREL_NOTIFYING_DOUBLE_PROPERTY(Rotation, m_rotation)
  YREL_NOTIFYING_DOUBLE_PROPERTY(Sample0X, m_sample0X)
  YREL_NOTIFYING_DOUBLE_PROPERTY(Sample0Y, m_sample0Y)
  YREL_NOTIFYING_DOUBLE_PROPERTY(Sample0Z, m_sample0Z)
  YREL_NOTIFYING_DOUBLE_PROPERTY(ZoomX, m_zoomX)
  YREL_NOTIFYING_DOUBLE_PROPERTY(ZoomY, m_zoomY)
  YREL_NOTIFYING_DOUBLE_PROPERTY(ZoomZ, m_zoomZ)
  YREL_DOUBLE_PROPERTY(PositionBCCorrectionFirst, m_bcFirst)
  YREL_DOUBLE_PROPERTY(PositionBCCorrectionLast, m_bcLast)
  YREL_NOTIFYING_DOUBLE_PROPERTY(CameraOffsetX, m_cameraOffsetX)
  YREL_NOTIFYING_DOUBLE_PROPERTY(CameraOffsetY, m_cameraOffsetY)
  YREL_LONG_PROPERTY(ScanDirection, m_scanDirection)
  YREL_LONG_PROPERTY(StartScanEvent, m_startScanEvent)
  YREL_LONG_PROPERTY(StopScanEvent, m_stopScanEvent)
  YREL_LONG_PROPERTY(InterpolationY, m_interpolationY)
  YREL_LONG_PROPERTY(LineScanXyDisplaySize, m_lineScanXyDisplaySize)
  YREL_LONG_PROPERTY(CameraBinning, m_cameraBinning)
  YREL_LONG_PROPERTY(CameraSuperSampling, m_cameraSuperSampling)
  YREL_NOTIFYING_LONG_PROPERTY(CameraFrameWidth, m_cameraFrameWidth)
  YREL_NOTIFYING_LONG_PROPERTY(CameraFrameHeight, m_cameraFrameHeight)
  YREL_FLAG_PROPERTY(TimeSeries, m_timeSeries)
  short GetUseROIs() { return Get(m_useRois) ? -1 : 0; }
  BOOL SetUseROIs(short value) { return RoiLinesIf(SetLong(m_useRois, value ? 1 : 0)); }
  YREL_FLAG_PROPERTY(ScanToDisk, m_scanToDisk)
  YREL_FLAG_PROPERTY(UseABCCorrection, m_useABCCorrection)
  // The noodle mode is sent every time it is set, changed or not.
  short GetNoodleMode() { return Get(m_noodleMode) ? -1 : 0; }
  void SetNoodleMode(short flag) {
    Lock();
    m_noodleMode = flag ? 1 : 0;
    SendToHardware();
    Unlock();
  }
  YREL_FLAG_PROPERTY(FitFramesizeToROIs, m_fitFramesizeToRois)
  void SetLimitedZRangeForRois(BOOL limited) { SetLong(m_limitedZRangeForRois, limited ? 1 : 0); }
  // Values the automation face only reads, as stored (the scan information
  // carries them so).
  YREL_LONG_PROPERTY(StoredFitFramesizeToRois, m_fitFramesizeToRois)
  YREL_LONG_PROPERTY(StoredLimitedZRangeForRois, m_limitedZRangeForRois)
  YREL_LONG_PROPERTY(OriginalScanDataFlag, m_isOriginalScanData)
  // The time of the first sample (automation date).
  YREL_DOUBLE_PROPERTY(Sample0Date, m_sample0Time)
  YREL_NOTIFYING_DOUBLE_PROPERTY(Nutation, m_nutation)
  YREL_NOTIFYING_DOUBLE_PROPERTY(Precession, m_precession)
  double GetStartScanTime() { return Get(m_startScanTime); }
  void SetStartScanTime(double value) { SetDouble(m_startScanTime, value); }
  double GetStopScanTime() { return Get(m_stopScanTime); }
  void SetStopScanTime(double value) { SetDouble(m_stopScanTime, value); }

  // Frame counts: the getters answer what a scan in the current mode makes.
  long GetSamplesPerLine();
  BOOL SetSamplesPerLine(long value) { return NotifyIf(SetLong(m_samplesPerLine, value)); }
  long GetLinesPerPlane();
  BOOL SetLinesPerPlane(long value) {
    return RoiLinesIf(NotifyIf(SetLong(m_linesPerPlane, value < 1 ? 1 : value)));
  }
  long GetPlanesPerVolume();
  // Values above 2000 become 2000; there is no lower bound.
  BOOL SetPlanesPerVolume(long value);
  long GetStacksPerRecord();
  // The frame size as stored, whatever the scan mode makes of it.
  long GetStoredSamplesPerLine() { return Get(m_samplesPerLine); }
  long GetStoredLinesPerPlane() { return Get(m_linesPerPlane); }
  BOOL SetStacksPerRecord(long value) { return NotifyIf(SetLong(m_stacksPerRecord, value < 1 ? 1 : value)); }
  double GetSampleSpacing() { return Get(m_sampleSpacing); }
  double GetLineSpacing();
  // The line spacing as stored (GetLineSpacing gives the sample spacing in z-scans).
  BOOL SetStoredLineSpacing(double value) { return SetDouble(m_lineSpacing, value); }
  BOOL SetStoredSampleSpacing(double value) { return SetDouble(m_sampleSpacing, value); }

  COleTracks* GetTrackList();
  COleLasers* GetLaserList();
  COleTimers* GetTimerList();
  COleMarkers* GetMarkerList();
  // The first track of that multiplex order (orders below 1 count as 1).
  COleTrack* GetTrackByMultiplexOrder(long order);

  // Reads the stand's image axes from the hardware server document, keeps
  // the scan and FCS controllers (one reference each) and rebuilds the scan
  // controller's parameter set from this recording; disconnected again on
  // failure. A failing hardware server call throws CComErrorException*.
  BOOL Connect(IDispatch* hardwareDocument, IOldRastrion* rastrion, IFcsController* fcsController);
  // The scan controller with a reference added, or null.
  IOldRastrion* Rastrion();
  void Disconnect();
  BOOL IsConnected() { return m_rastrion != nullptr; }
  // Deletes the controller's timers, markers and tracks and adds and sends the whole tree again.
  virtual BOOL RebuildInHardware();
  // Returns the previous state; unlocking sends every change made while locked.
  short LockHardware(short lock);
  // Waits for the running scan or bleach to end by itself.
  BOOL WaitForScanEnd(DWORD timeoutMs);
  // Stops the running scan or bleach, then waits for it to end.
  BOOL HaltAndWaitForScanEnd(DWORD timeoutMs);
  // Stand state read at connection: long booleans, sign-extended as the hardware server answers them.
  long GetStandIsUlvi() { return Get(m_standIsUlvi); }
  long GetExchangeXY() { return Get(m_exchangeXY); }
  long GetMirrorX() { return Get(m_mirrorX); }
  long GetMirrorY() { return Get(m_mirrorY); }
  // The FCS controller's focus, then stage position; all 0 and TRUE without one.
  BOOL GetStageAndFocusPosition(double* x, double* y, double* z);

  // Starts a scan, an automatic brightness/contrast run or a bleach with the
  // region and bleach masks of the overlays; the scan controller's answer, 0
  // when nothing was started.
  short StartScan(BOOL continuous, BOOL autoBrightnessContrast, BOOL bleach, BOOL noScanRoisForMeans,
                  long trackMultiplexOrder);
  // The lines a region scan covers, sent after a change of lines, mode or regions.
  BOOL SendRoiLines();
  // Whether the last start was of a read-back scan.
  BOOL IsReadBackScan() { return Get(m_readBackScan); }
  BOOL SetDestinationImage(long index, BOOL meanOfRois, IUnknown* image);
  // Camera recordings take the camera mode that fits their frame best; the
  // previous camera settings come back with RestoreCameraSettings.
  BOOL SelectCameraMode();
  long RestoreCameraSettings();
  // A fast scan samples every pixel once: PrepareFastScan sets every
  // track's sampling number (line or frame averages) to 1 and keeps the
  // tracks' own numbers, which RestoreAfterFastScan gives back right after
  // the start. The number of tracks changed.
  long PrepareFastScan();
  long RestoreAfterFastScan();
  // Once the scan's tracks no longer keep the controller's sampling: the
  // numbers given back after a fast scan's start go to the controller,
  // which still has the fast ones. FALSE when there was nothing to send.
  BOOL SendSamplingAfterFastScan();
  // count pairs of doubles (x, y) as the scanner path.
  BOOL SetScannerPositions(const double* positions, long count);
  BOOL ReceiveTracksFromHardware();
  void SetTracksKeepSpeed(BOOL keep);
  void SetTracksKeepSampling(BOOL keep);

  // Calls passed to the scan controller; 0 or FALSE without one.
  BOOL RebootDsp();
  BOOL Halt();
  double GetDspTime();
  BOOL MarkerActivated(long marker);
  void TimeIntervalActivated(long timer);
  BOOL UseIntervalInsteadOfDelay(BOOL interval);
  double GetNoodleLength();
  long GetReadBackState();
  double GetObjectiveSphere();
  short AutoDdsCorrection(long trackMultiplexOrder);

  BOOL SendAllToHardware() override;
  BOOL SendAllToHardwareFull();
  BOOL SendToHardware() override;
  BOOL ReceiveAllFromHardware() override;
  BOOL ReceiveFromHardware() override;
  void Detach() override;
  IOldRastrion* GetHardwareInterface(HardwareAddress& address) override;
  BOOL IsHardwareLocked() override { return m_hardwareLock != 0; }
  short IsScanning() override;
  void Lock() override { EnterCriticalSection(&m_lock); }
  void Unlock() override { LeaveCriticalSection(&m_lock); }

  // The recording's row of "Recordings" and the rows of its tree.
  BOOL ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long recordingId) override;
  // Appends the row (with the thumbnail BMP when one is given) and the rows
  // of the tree; TRUE only when every write succeeded.
  BOOL WriteRecordRow(CDaoDatabaseAccess* access, long version, const BYTE* thumbnail = nullptr);
  BOOL LoadFromDatabase(const char* path, long recordingId, BOOL quiet);
  // The same through an access already open on `path` (one that can only read, say).
  BOOL LoadFromOpenDatabase(CDaoDatabaseAccess& access, const char* path, long recordingId, BOOL quiet);
  // Writes the recording with its tree as one transaction: all of it or
  // nothing. A database older than the current version is converted first
  // when the user agrees. moveRecord saves over the recording's own row
  // when the path is its database (the row and its id stay), else deletes
  // the row of the database the recording came from.
  BOOL SaveToDatabase(const char* path, const BYTE* thumbnail = nullptr, BOOL moveRecord = FALSE);
  // Converts a recording database of an older version to the current one:
  // every recording is copied into a new file beside it, which then replaces
  // the old file (kept as "<file>.bak"). recordingId follows its recording.
  BOOL UpgradeDatabase(const char* path, long& recordingId);
  // The image database's summary of the recording, stored with its row;
  // dropped whenever the row is read.
  void SetFastViewBlock(const BYTE* block, long size) {
    Lock();
    m_fastViewBlock.assign(block, block + (block && size > 0 ? size : 0));
    Unlock();
  }
  // The image database's builder of the description blob it shows; the
  // save stores the blob in the row. FALSE only when it cannot be made at
  // all. The previous builder is returned.
  using FastViewBuilder = BOOL (*)(COleRecording* recording, std::vector<BYTE>& blob);
  static FastViewBuilder SetFastViewBuilder(FastViewBuilder builder);
  // Deletes the recording's row with its tree (the relationships cascade) as one transaction.
  static BOOL DeleteFromDatabase(const char* path, long recordingId);
  CSafeString GetDatabasePath() { return Get(m_databasePath); }
  // The recording belongs to no record of an image database any more (a new
  // scan replaced what it described, or its record went again): its next
  // save asks for a name and makes a record and an image file of its own.
  void LeaveDatabase();
  // The image file path as stored: relative ones start with "%DatabasePath%\".
  CSafeString GetSampleData() { return Get(m_sampleData); }
  // A stored image path made whole with the database file's folder (the
  // recording's own database when none is given).
  BOOL ResolveDatabasePath(CSafeString& out, const char* stored, const char* databaseFile);
  // The same against a given database file, for callers without a recording.
  static BOOL ExpandDatabasePath(CSafeString& out, const char* stored, const char* databaseFile);
  // Stores the image path, relative to the database's folder when it lies below it.
  BOOL SetSampleDataPath(const char* databaseFile, const char* imagePath);

  // Number of acquired data channels of the acquired tracks; 0 when a
  // multiplex order from 1 to the track count has no track.
  long GetNumberOfChannels();
  // Whether a scan must make the data channel: it is acquired, or an
  // acquired calculation that is itself needed uses it. Calculations that
  // refer to each other in a ring need none of their members through it.
  BOOL IsDataChannelNeeded(long trackIndex, long channelIndex);

  // The n-th (from 0) acquired data channel of the collection in the order of
  // the scanner, camera and ratio channel names asked for; null when none.
  static COleDataChannel* GetAcquiredDataChannel(COleDataChannels* channels, long n, BOOL scanner, BOOL camera,
                                                 BOOL ratio);
  // Image channels: acquired tracks in multiplex order, each track's channels
  // in name-list order. The image memory index of each is its position.
  void NumberImageChannels();
  // The data channel of image channel n and its track; null when none.
  // complete is cleared when a multiplex order up to the track count has no track.
  COleDataChannel* FindImageChannel(long n, COleTrack** owner, BOOL* complete);
  // Position of the image channel of that name in that track; -1 when none.
  long ImageChFromDetectionCh(long trackMultiplexOrder, const char* name);
  // The data channel name, with "-T<order>" when several imaging tracks exist.
  BOOL GetImageChannelName(CSafeString& out, long n);
  long GetImageChannelColor(long n);
  BOOL SetImageChannelColor(long n, long color);

  // Sampling numbers of the last track with that sampling mode (and method);
  // 1 when no track has it. Line averages below 1 give -1, frame averages
  // below 1 the largest long.
  double GetTimeBetweenStacks();
  long GetMode1SamplingNumber();
  long GetMode1Method2SamplingNumber();
  long GetMode2SamplingNumber();
  long GetMode2Method2SamplingNumber();
  void SetMode2SamplingNumber(long n);

  // Spectral, sample-type and ratio facts of the image channels.
  BOOL HasAcquiredDetectionChannel(const char* const* names, size_t count);
  BOOL IsScannerRecording();
  BOOL IsCameraRecording();
  BOOL IsMonochromeCamera();
  // The first acquired track with an acquired spectral detector and data
  // channel; FALSE when there is none. Any output may be null.
  BOOL GetSpectralScanInfo(long* channels, double* start, double* end);
  // The same for a spectral data channel that exists but is not stored.
  BOOL GetUnstoredSpectralRange(double* start, double* end);
  long GetNumberOfImageChannels();
  long GetChannelBytesPerSample(long n);
  // Data-type codes: 1 8-bit, 2 12-bit in 16-bit words, 5 float.
  long GetImageChannelDataType(long n);
  BOOL SetImageChannelDataType(long n, long type);
  long CountRatioChannels();
  BOOL IsTrackChannelAcquired(COleTrack* track, BOOL withCamera);
  BOOL HasSeveralImagingTracks();
  BOOL HasTrackOne();
  // Appends a track and its data channel locally; reports low memory on failure.
  BOOL AddTrackWithDataChannel(const char* trackName, const char* channelName);

  // Bleach settings of the first bleach track.
  BOOL GetSpotBleachPosition(double* x, double* y, short* enabled);
  BOOL SetSpotBleachPosition(double x, double y);
  BOOL HasBleachTrackWithRegions();
  // The index-th marker listening to trigger input pin + 1.
  BOOL GetTriggerMarkerText(long index, CSafeString& out, long pin);
  BOOL GetMarkerDescription(CSafeString& out, long index);

  // What a scan allocates: the frame, shrunk to the regions' bounds where
  // the recording asks for it.
  long GetScanImageWidth();
  long GetScanImageHeight();
  long GetScanImagePlanes();
  long GetScanImageStacks();
  long GetRoiFrameWidth();
  long GetRoiFrameHeight();
  long GetRoiFrameLeft();
  long GetRoiFrameTop();

  // Reference spectra of the unmixing channels, sampled from the dye database.
  BOOL PrepareUnmixing();
  // 32 emission values of a dye at start + (i + 0.5) * step (nanometres),
  // normalised to the dye's peak; -1 where the spectrum has no value.
  static BOOL SampleDyeEmission(double start, double step, double* values, IUnknown* database,
                                const char* dyeName, const char* dyeFolder);

  // Region and bleach overlays, made empty with numbered elements on first use.
  CVectorOverlay* GetRoiOverlay();
  CVectorOverlay* GetBleachOverlay();
  // The bleach regions of any bleach index: the recording keeps one overlay.
  CVectorOverlay* GetBleachRoiOverlay(int /*bleachIndex*/) { return GetBleachOverlay(); }
  // -1 when an element of the overlay is enabled; 0 otherwise or without overlay.
  short GetRoiCount();
  short GetBleachRegionCount();

  // Forwarding parts whose delegates the creator sets.
  IDatabaseOwnerLink* GetDatabaseOwnerLink() { return &m_databaseOwnerPart; }
  IInterfaceLookupLink* GetInterfaceLookupLink() { return &m_interfaceLookupPart; }
  // An interface of the owner's services (the dye database); FALSE when none answers.
  BOOL QueryOwnerInterface(REFIID iid, void** out);
  // The three copies of another recording's values (the table of which
  // values each takes is in RecordingCopies.cpp); none of them locks.
  // CopyFrom takes everything that describes the scan, with the collections
  // as full copies; it returns the recording itself.
  COleRecording* CopyFrom(const COleRecording* source);
  // The scan parameters, the collections matched item by item; the whole
  // tree is sent unless a scan runs. FALSE at the first failed text copy.
  BOOL CopyScanParametersFrom(const COleRecording* source);
  // The settings a user keeps between recordings; nothing is sent.
  BOOL CopySettingsFrom(const COleRecording* source);
  // Stores the counts that are above 0 and the five doubles, then sends; no
  // lock and no notification.
  void SetScanGeometry(long samplesPerLine, long linesPerPlane, double rotation, double sample0X, double sample0Y,
                       double zoomX, double zoomY);

  // The region and bleach overlays as stored blocks: a malloc'ed block the
  // caller frees, null when the overlay is missing or has no elements.
  // Loading creates a missing overlay and scales the knots; a block must be
  // whole (its size given), a damaged one is refused.
  BYTE* SaveRoisToBuffer(int& size);
  BOOL LoadRoisFromBuffer(const BYTE* block, size_t size, double scaleX, double scaleY);
  BYTE* SaveBleachRegionsToBuffer(int& size);
  BOOL LoadBleachRegionsFromBuffer(const BYTE* block, size_t size, double scaleX, double scaleY);

  // The part whose delegate hears the change notification; its creator links it.
  IEventLink* GetEventLink() { return &m_eventPart; }
  IRoiEditorLink* GetRoiEditorLink() { return &m_roiEditorPart; }
  void NotifyParametersChanged() override { m_eventPart.NotifyParametersChanged(); }

  // Values a running scan's controller moves itself: the scan job holds them
  // at each start and lets go at the scan's end or a failed start. While one
  // is held, a send during the scan leaves it as the controller has it and a
  // read-back during the scan keeps the recording's own.
  static constexpr long kHoldZOffset = 1, kHoldXyOffset = 2, kHoldXyZoom = 4, kHoldScanDirection = 8;
  static constexpr long kAllHoldFlags = kHoldZOffset | kHoldXyOffset | kHoldXyZoom | kHoldScanDirection;
  long GetHoldFlags() { return Get(m_holdFlags); }
  void SetHoldFlags(long flags, BOOL on);
  // The point position (micrometres) of the first acquired track, with the
  // number of positions; 0 when that track has none or there is no such track.
  long GetPointPosition(double* x, double* y);
  // Gives the first acquired track that point position; FALSE without one.
  BOOL SetPointPosition(double x, double y);
  // The image counts of the recording's data: 0 width, 1 height, 2 planes,
  // 3 stacks (time points), 4 channels; -1 when unknown.
  static constexpr int kImageCountKinds = 5;
  long GetImageCount(int kind) { return kind >= 0 && kind < kImageCountKinds ? Get(m_images[kind]) : -1; }
  void SetImageCount(int kind, long value) {
    if (kind >= 0 && kind < kImageCountKinds) SetLong(m_images[kind], value);
  }
  void SetImageCounts(long width, long height, long planes, long stacks, long channels);
  // An imported file's spacings and extents from its counts and voxel sizes
  // (metres); its date becomes now.
  void SetImportedExtents(long samples, long lines, long planes, const double voxels[3]);

  // Scan mode codes towards the scan controller.
  long GetScanModeCode() const;
  long GetSpecialScanModeCode() const;

  // Sizes from the last read-back, in the scan controller's units; -1 when unknown.
  double m_planeWidth = 512.0, m_planeHeight = 512.0, m_volumeDepth = 1.0;
  long m_recordingId = 0;

 protected:
  void FillRecord(BYTE* record) const override;
  BOOL TakeRecord(const BYTE* record) override;
  HRESULT GetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT* record) override;

 private:
  bool ModeIs(const char* mode) const;
  // The recording's block to the controller: while partial, only what may
  // change during a scan, over the controller's own block.
  BOOL WriteRecordingBlock(bool partial);
  BOOL SendAll(bool full);
  BOOL PollScanEnd(IOldRastrion* rastrion, DWORD timeoutMs);
  // The stand flags from the hardware server document; FALSE without IHardware.
  BOOL ReadStandState(IDispatch* hardwareDocument);
  // The frame the masks of a scan are made in.
  void MaskFrame(long& width, long& height);
  // Region masks of the scan into the scan parameters; FALSE ends the start.
  BOOL SetUpScanRegions(IYrelScanParameters* parameters, long width, long height, BOOL noScanRoisForMeans);
  // The bleach region; FALSE ends the start of a bleach.
  BOOL SetUpBleachRegion(IOldRastrion* rastrion, long width, long height, BOOL bleach);
  void DetachCollections();
  void FillPartialBlock(BYTE* block) const;
  // The row with the tree: a new one, or the row of existingId edited in
  // place with its tree written anew (a new row when it is gone).
  BOOL StoreRecordRow(CDaoDatabaseAccess* access, long version, const BYTE* thumbnail, long existingId);
  // Renumbers the tracks' multiplex orders 1, 2, ... without gaps, moving
  // the calculations' track references along.
  void CloseMultiplexGaps();
  void TakeIdleRecord(const BYTE* block);
  BOOL IsDataChannelNeeded(long trackIndex, long channelIndex, std::vector<std::pair<long, long>>& path);
  long LastSamplingNumber(long mode, long method, bool methodEquals, long belowOne);
  // Frames of the size queries: what the current mode scans, and the stored counts.
  void DerivedFrame(long& width, long& height);
  void StoredFrame(long& width, long& height);
  // Bounds of the enabled regions within the boundary; FALSE when they
  // cannot be made or are empty.
  BOOL RoiBounds(RECT& bounds, const RECT& boundary, double rowScale);
  // Whether the regions shrink the frame in one of the modes given.
  BOOL FitsFrameToRois(std::initializer_list<const char*> modes);
  double ZScanRowScale();
  // The n-th image channel of the collection-order walk (acquire flags of tracks not tested).
  COleDataChannel* ChannelOfCollectionWalk(long n);
  COleTrack* FirstBleachTrack();
  struct CLinkPart final : IDatabaseOwnerLink {};
  struct CLookupPart final : IInterfaceLookupLink {};

  BOOL RoiLinesIf(BOOL changed) {
    if (changed) SendRoiLines();
    return changed;
  }
  // Pieces of the copies, by the groups of values they share.
  void CopyFrameCounts(const COleRecording& from);
  void CopyGeometry(const COleRecording& from);
  void CopyZoomAndOffsets(const COleRecording& from);
  void CopyScanValues(const COleRecording& from);
  BOOL CopyTriggers(const COleRecording& from);
  BOOL CopyScanTexts(const COleRecording& from);
  void CopyOverlays(const COleRecording& from);

  struct CEventPart final : IEventLink {};
  struct CRoiEditorPart final : IRoiEditorLink {};

  CRITICAL_SECTION m_lock;
  CLinkPart m_databaseOwnerPart;
  CLookupPart m_interfaceLookupPart;
  CVectorOverlay* m_roiOverlay = nullptr;
  CVectorOverlay* m_bleachOverlay = nullptr;
  CEventPart m_eventPart;
  CRoiEditorPart m_roiEditorPart;
  COleTracks* m_tracks = nullptr;
  COleLasers* m_lasers = nullptr;
  COleTimers* m_timers = nullptr;
  COleMarkers* m_markers = nullptr;
  IOldRastrion* m_rastrion = nullptr;
  IFcsController* m_fcsController = nullptr;
  long m_standIsUlvi = 0, m_exchangeXY = 0, m_mirrorX = 0, m_mirrorY = 0;
  long m_pendingBleachMessage = 0;
  BOOL m_readBackScan = FALSE;
  long m_cameraBackup[4] = {0, 0, 0, 0};  // binning, super-sampling, frame width and height
  std::vector<long> m_fastScanBackup;      // the tracks' sampling numbers while a fast scan starts
  BOOL m_fastScanResend = FALSE;           // numbers given back that the controller has not had
  BOOL m_cameraBackedUp = FALSE;          // a mode was chosen and the backup holds the user's settings
  std::vector<BYTE> m_fastViewBlock;

  long m_stacksPerRecord = 10, m_linesPerPlane = 512, m_samplesPerLine = 512, m_planesPerVolume = 1;
  long m_interpolationY = 1;
  long m_lineScanXyDisplaySize = 512, m_scanDirection = 0, m_startScanEvent = 0, m_stopScanEvent = 0;
  long m_cameraBinning = 1, m_cameraSuperSampling = 0, m_cameraFrameWidth = 1300, m_cameraFrameHeight = 1030;
  double m_startScanTime = 0, m_stopScanTime = 0;  // automation dates
  long m_timeSeries = 0, m_useRois = 0, m_scanToDisk = 0, m_noodleMode = 0, m_useABCCorrection = 0;
  short m_hardwareLock = 0;  // as given: any non-zero value is locked
  long m_holdFlags = 0;  // kHold... bits
  BOOL m_takingScanValues = FALSE;  // the read-back under way happens during a scan
  double m_zoomX = 1.0, m_zoomY = 1.0, m_zoomZ = 1.0;
  double m_sample0X = 0, m_sample0Y = 0, m_sample0Z = 0;
  double m_sampleSpacing = 1.0, m_lineSpacing = 1.0, m_planeSpacing = 1.0;
  double m_rotation = 0;
  double m_bcFirst = 0, m_bcLast = 0;
  double m_cameraOffsetX = 0, m_cameraOffsetY = 0;
  double m_nutation = 0, m_precession = 0;
  double m_sample0Time = 0;  // automation date, set at construction
  long m_isOriginalScanData = 0, m_fitFramesizeToRois = 0, m_limitedZRangeForRois = 0;
  long m_images[kImageCountKinds] = {-1, -1, -1, -1, -1};  // width, height, planes, stacks, channels
  CSafeString m_user, m_sampleData, m_processingSummary, m_databasePath;
  CSafeString m_name, m_description, m_notes, m_availableObjective, m_specialScanMode, m_scanType, m_scanMode,
      m_startScanTriggerIn, m_stopScanTriggerIn, m_startScanTriggerOut, m_stopScanTriggerOut;
};

// The hardware server's document ("Ketra.Document"), created and run; its
// IDispatch with one reference, or null.
IDispatch* CreateHardwareServerDocument();

// A free image file name from the name (cut to what a file name may hold)
// below the database file's folder, in its "IMAGES" folder when asked; the
// name is claimed (an empty file) when handed out.
BOOL MakeUniqueImageFileName(CSafeString& out, const char* name, const char* databaseFile, BOOL useImagesFolder);
