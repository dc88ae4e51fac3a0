#pragma once
// CDarvoRecording: the wrapper of one recording of the data server (the
// scan parameters the next scan uses, or those stored with an image) and of
// its tracks, lasers, timers and markers collections. Every parameter has a
// reader (the neutral value while not connected) and a writer that does
// nothing while not connected and sends only a changed value, unless its
// comment says otherwise; some writers then raise an own property event.
//
// The track side keeps the instrument's rules: at most four normal tracks
// and one lambda, ratio and bleach track each, the special tracks behind the
// normal ones in the multiplex order, at most eight active channels, and a
// gap-free multiplex order after a removal. An addition runs with the
// recording's hardware lock held and the own events off, both restored on
// every way out.
//
// Owner: the root object (its current recording), an automation object or a
// tool function's stack frame; the owner pointer is the root's site and is
// not owned. Threads: the host's main thread.
#include "automation/core/DarvoProxies.h"
#include "automation/core/KqvBase.h"

class CKqvInterface;

class CDarvoRecording : public CKqvBase {
 public:
  CDarvoRecording();
  ~CDarvoRecording() override;

  // The data server's current recording (IDarvo::Recording) and its four
  // collections; non-zero when all are bound.
  BOOL AttachCurrent(CKqvInterface* owner, CKqvProxy<IDarvo>& darvo);
  // FALSE and nothing changed for a null owner or recording; otherwise the
  // recording's reference is taken over and its four collections bound;
  // non-zero when all are bound.
  BOOL Attach(CKqvInterface* owner, IDispatch* recording);
  // Releases the collections and the recording.
  void Detach();
  // The source's scan parameters into this recording; FALSE when either is
  // not bound, else the data server's answer.
  BOOL Copy(CDarvoRecording* source);

  // ---- scan parameters ------------------------------------------------------
  CString GetName();
  void SetName(LPCSTR text);
  CString GetDescription();
  void SetDescription(LPCSTR text);
  CString GetNotes();
  void SetNotes(LPCSTR text);
  LONG GetSamplesPerLine();
  // Outside the point scan rounded down to a multiple of 4, at least 4;
  // "SamplesPerLine" with the value sent.
  void SetSamplesPerLine(LONG samples);
  LONG GetLinesPerFrame();
  void SetLinesPerFrame(LONG lines);     // "LinesPerPlane"
  LONG GetFramesPerStack();
  void SetFramesPerStack(LONG frames);   // "FramesPerStack"
  LONG GetStacksPerRecord();
  void SetStacksPerRecord(LONG stacks);  // "StacksPerRecord"
  double GetFrameSpacing();
  // Always sent; "FrameSpacing" with the old spacing first when it changes
  // by more than 0.001.
  void SetFrameSpacing(double micrometres);
  double GetRotation();
  void SetRotation(double degrees);
  double GetNutation();
  void SetNutation(double degrees);
  double GetPrecession();
  void SetPrecession(double degrees);
  double GetSample0X();
  void SetSample0X(double value);
  double GetSample0Y();
  void SetSample0Y(double value);
  double GetSample0Z();
  void SetSample0Z(double value);
  CString GetObjective();
  void SetObjective(LPCSTR name);
  double GetZoomX();
  void SetZoomX(double zoom);
  double GetZoomY();
  void SetZoomY(double zoom);
  double GetZoomZ();
  void SetZoomZ(double zoom);
  CString GetScanType();
  void SetScanType(LPCSTR text);
  CString GetScanMode();
  // Sent, the tracks brought in line, "ScanMode", and outside the point
  // scan the line length rounded again.
  void SetScanMode(LPCSTR mode);
  SHORT GetTimeSeries();
  void SetTimeSeries(SHORT on);          // "TimeSeries"
  CString GetSpecialScanMode();
  void SetSpecialScanMode(LPCSTR mode);  // "SpecialScanMode"
  LONG GetScanDirection();
  void SetScanDirection(LONG direction); // "ScanDirection"
  SHORT GetUseROIs();
  void SetUseROIs(SHORT on);             // "ScanUseROIs"
  LONG GetStartScanEvent();
  void SetStartScanEvent(LONG value);
  LONG GetStopScanEvent();
  void SetStopScanEvent(LONG value);
  // "None" while not connected.
  CString GetStartScanTriggerIn();
  void SetStartScanTriggerIn(LPCSTR name);
  CString GetStopScanTriggerIn();
  void SetStopScanTriggerIn(LPCSTR name);
  CString GetStartScanTriggerOut();
  void SetStartScanTriggerOut(LPCSTR name);
  CString GetStopScanTriggerOut();
  void SetStopScanTriggerOut(LPCSTR name);
  DATE GetStartScanTime();
  void SetStartScanTime(DATE time);
  DATE GetStopScanTime();
  void SetStopScanTime(DATE time);
  // Always sent.
  SHORT GetFitFramesizeToROIs();
  void SetFitFramesizeToROIs(SHORT on);
  SHORT GetNoodleMode();
  void SetNoodleMode(SHORT on);
  double GetFocusPosABC1();
  void SetFocusPosABC1(double value);
  double GetFocusPosABC2();
  void SetFocusPosABC2(double value);
  SHORT GetUseBCCorrection();
  void SetUseBCCorrection(SHORT on);
  LONG GetLineStepNumber();
  void SetLineStepNumber(LONG steps);
  LONG GetCameraBinning();
  void SetCameraBinning(LONG value);
  LONG GetCameraSuperSampling();
  void SetCameraSuperSampling(LONG value);
  LONG GetCameraFrameWidth();
  void SetCameraFrameWidth(LONG value);
  LONG GetCameraFrameHeight();
  void SetCameraFrameHeight(LONG value);
  double GetCameraOffsetX();
  void SetCameraOffsetX(double value);
  double GetCameraOffsetY();
  void SetCameraOffsetY(double value);

  // Read-only values.
  CString GetSampleData();
  double GetSampleSpacing();
  double GetLineSpacing();
  DATE GetSample0Time();
  SHORT IsOrginalScanData();
  CString GetProcessingSummary();
  double GetFrameWidth();
  double GetFrameHeight();
  double GetStackDepth();
  LONG GetNumberOfChannels();

  // The recording's hardware lock: the previous state (FALSE when not connected).
  BOOL LockHardware(BOOL lock);

  // ---- tracks (0, FALSE or null when not connected; dispatches are references for the caller)
  LONG GetTrackCount();
  IDispatch* GetTrackByIndex(LONG index);
  IDispatch* GetTrackByName(LPCSTR name);
  // The first track of that multiplex order; found (when given) tells.
  IDispatch* GetTrackByMultiplexOrder(LONG order, BOOL* found = nullptr);
  // The last track of the kind, searched from the highest index down.
  IDispatch* FindLambdaTrack();
  IDispatch* FindRatioTrack();
  IDispatch* FindBleachTrack();
  // The last lambda track or track that is not camera-only; the last
  // camera-only track that is no lambda track.
  IDispatch* FindLastScanTrack();
  IDispatch* FindLastCameraTrack();
  LONG GetNormalTrackCount();
  LONG GetActiveTrackCount();
  LONG GetLambdaTrackCount();
  LONG GetRatioTrackCount();
  LONG GetBleachTrackCount();
  // The active channels of the acquired tracks; FALSE (partial sum) at the
  // first track that cannot be bound.
  BOOL GetActiveChannelTotal(LONG* total);
  // Track additions: TRUE when a track was added; order receives the new
  // track's multiplex order. The limits are told the user.
  BOOL AddTrack(LPCSTR name, LONG* order);
  BOOL AddLambdaTrack(LPCSTR name, LONG* order);
  BOOL AddRatioTrack(LPCSTR name);
  BOOL AddBleachTrack(LPCSTR name);
  // Remove at index; "TrackRemove" when removed.
  BOOL RemoveTrackAt(LONG index);
  // Remove at index and close the multiplex-order gap.
  BOOL RemoveTrack(LONG index);
  // RemoveTrack's answer for the first track of that order; FALSE when none.
  BOOL RemoveTrackByMultiplexOrder(LONG order);
  BOOL RemoveAllTracks();
  // "Track<n>" for the first free n from the track count plus 1.
  CString MakeNewTrackName();
  // The detection channel of that rank among the acquired ones (tracks in
  // multiplex order); track receives a reference on its track.
  IDispatch* GetDetectionChannelOfActiveOrder(LONG order, BOOL* found, IDispatch** track);
  BOOL IsLambdaTrackAcquired();

  // ---- lasers, markers, timers
  LONG GetLaserCount();
  IDispatch* GetLaserByIndex(LONG index);
  IDispatch* GetLaserByName(LPCSTR name);
  BOOL RemoveLaser(LONG index);
  // A new entry of that name with its defaults (the laser's from the hardware).
  BOOL AddLaser(LPCSTR name);
  BOOL LaserExists(LPCSTR name);
  LONG GetMarkersCount();
  IDispatch* GetMarkersByIndex(LONG index);
  IDispatch* GetMarkersByName(LPCSTR name);
  BOOL RemoveMarkers(LONG index);
  BOOL AddMarkers(LPCSTR name);
  LONG GetTimerCount();
  IDispatch* GetTimersByIndex(LONG index);
  IDispatch* GetTimersByName(LPCSTR name);
  BOOL RemoveTimers(LONG index);
  BOOL AddTimers(LPCSTR name);
  void TimeIntervalActivated(LONG timerIndex);

  // The depth-dependent correction (DarvoRecordingCorrection.cpp): the
  // acquired channels' current settings of the ordinary tracks stored as
  // reference set 1 or 2, and, in stack scans with two different reference
  // focus positions, the settings read from the line through both sets at
  // focus 0. FALSE at the first track, channel or detector that cannot be
  // bound (the correction also for a recording without tracks).
  BOOL SetABC1Reference();
  BOOL SetABC2Reference();
  BOOL StoreABCReference(LONG set);
  BOOL DoZCorrection();

  CKqvInterface* GetOwner() const { return owner_; }
  CKqvRecordingProxy& Recording() { return recording_; }
  CKqvProxy<IOleTracks>& Tracks() { return tracks_; }
  CKqvProxy<IOleLasers>& Lasers() { return lasers_; }
  CKqvProxy<IOleTimers>& Timers() { return timers_; }
  CKqvProxy<IOleMarkers>& Markers() { return markers_; }

  void Initialize() override;
  void Reset() override;

 private:
  // The multiplex order of the first track of a kind (-1 when none).
  template <class Kind>
  IDispatch* FindLast(Kind&& kind);
  template <class Kind>
  LONG CountTracks(Kind&& kind);
  // Steps of the additions.
  BOOL AddFilledTrack(LPCSTR name, LONG* order, SHORT lambda, SHORT bleach);

  CKqvRecordingProxy recording_;
  CKqvProxy<IOleTracks> tracks_;
  CKqvProxy<IOleLasers> lasers_;
  CKqvProxy<IOleTimers> timers_;
  CKqvProxy<IOleMarkers> markers_;
  CKqvInterface* owner_ = nullptr;
};
