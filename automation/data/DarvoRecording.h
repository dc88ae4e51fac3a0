#pragma once
// CDarvoRecording: the wrapper of the data server's current recording and
// its tracks, lasers, timers and markers collections. Further members come
// with the recording's automation object.
//
// Owner: the root object (its current recording) or an automation object;
// the owner pointer is the root's site and is not owned. Threads: the
// host's main thread.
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
  // A recording's dispatch (the reference is taken over) and its collections.
  BOOL Attach(CKqvInterface* owner, IDispatch* recording);
  // Releases the collections and the recording.
  void Detach();

  // 0 when not connected.
  LONG GetTrackCount();
  // The track at a zero-based index (a reference for the caller); null when
  // not connected or out of range.
  IDispatch* GetTrackByIndex(LONG index);

  // A new laser entry of that name with the hardware laser's defaults, and
  // a new marker of that name with the marker defaults; non-zero when the
  // entry was made.
  BOOL AddLaser(LPCSTR name);
  BOOL AddMarker(LPCSTR name);
  // The active channels of the acquired tracks (CDarvoTrack::CountActiveChannels);
  // FALSE when a track or channel cannot be attached.
  BOOL CountActiveChannels(LONG* count);
  // The first track of that multiplex order (a reference for the caller), or null.
  IDispatch* GetTrackByMultiplexOrder(LONG order);
  // The recording's objective (empty) and zooms (0.0) when not connected.
  CString GetAvailableObjective();
  double GetZoomX();
  double GetZoomY();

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
  CKqvProxy<IOleRecording>& Recording() { return recording_; }
  CKqvProxy<IOleTracks>& Tracks() { return tracks_; }
  CKqvProxy<IOleLasers>& Lasers() { return lasers_; }
  CKqvProxy<IOleTimers>& Timers() { return timers_; }
  CKqvProxy<IOleMarkers>& Markers() { return markers_; }

  void Initialize() override;
  void Reset() override;

 private:
  CKqvInterface* owner_ = nullptr;
  CKqvProxy<IOleRecording> recording_;
  CKqvProxy<IOleTracks> tracks_;
  CKqvProxy<IOleLasers> lasers_;
  CKqvProxy<IOleTimers> timers_;
  CKqvProxy<IOleMarkers> markers_;
};
