#pragma once
// COldRastrion: the compatibility object behind IOldRastrion. It keeps its
// own copy of every record the data server sends (recording, tracks with
// their illumination, detection, beam-splitter and data channels, timers,
// markers), translates them into the engine's current parameter set, tells
// the core which group of settings changed, and forwards scan operations and
// queries to the engine.
//
// Owner: the scan controller creates it and binds it with SetEngine; clients
// hold references (reference counted, freed on the last Release). Threads:
// called from the data server's thread; it has no lock of its own, the
// engine and core operations lock themselves.
#include <atomic>
#include <string>

#include "dataserver/foundation/DynArray.h"
#include "interfaces/scan/OldRastrion.h"
#include "platform/atl/IDispatchImpl.h"
#include "platform/base/CriticalSection.h"
#include "scan/compat/OldRecordLayouts.h"
#include "scan/compat/ScanEngineOperations.h"
#include "scan/support/OwningPtrArray.h"

class CScanParameterSet;

// One record track with its channel lists, kept in step.
struct COldRecordTrack {
  yrel::scan::records::Track record;
  COwningPtrArray<yrel::scan::records::Illumination> illumination;
  COwningPtrArray<yrel::scan::records::Detection> detection;
  COwningPtrArray<yrel::scan::records::Splitter> splitters;
  COwningPtrArray<yrel::scan::records::DataChannel> data;
  // Per data channel: the ratio index + 1 it was given, 0 for none.
  CDynArray<int> ratioOfDataChannel;

  int CopyFrom(const COldRecordTrack& other) {
    record = other.record;
    return illumination.CopyFrom(other.illumination) && detection.CopyFrom(other.detection) &&
           splitters.CopyFrom(other.splitters) && data.CopyFrom(other.data) &&
           ratioOfDataChannel.CopyFrom(other.ratioOfDataChannel);
  }
};

class COldRastrion final : public IDispatchImpl<IOldRastrion> {
 public:
  COldRastrion();
  COldRastrion(const COldRastrion&) = delete;
  COldRastrion& operator=(const COldRastrion&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  YREL_DISP_OVERRIDES(IOLDRASTRION_MEMBERS)

  // The scan controller object that owns this one: interfaces this object
  // does not have are asked of it. Not counted (the owner outlives it).
  void SetController(IUnknown* controller) { controller_ = controller; }
  // Binds the engine (null unbinds); lock is the core's, kept but not taken.
  void SetEngine(IScanEngineOperations* engine, CRITICAL_SECTION* lock);

  // The stored records translated into the current parameter set; 1 while
  // the hardware is locked, 0 without bindings, else the detector apply.
  int ApplyRecords();
  // The channel maps of destination images 0 and 1; 0 on failure.
  int MapChannelsToImages();
  // The model's index of a detector channel name ("Ch1", "ChS3" ...), -1 when unknown.
  int DetectorIndexFromName(const char* name) const;
  // The first record track linked to parameter-set track p, -1 when none.
  int FindRecordTrack(int p) const;
  int FindBleachTrack() const;

  // Scan mode of a recording code and special mode; -1 when the pair is not in the table.
  static int ScanModeFromCode(int code, int special);

  // Read by tests.
  const yrel::scan::records::Recording& StoredRecording() const { return recording_; }
  bool HardwareLocked() const { return hardwareLocked_ != 0; }

 private:
  ~COldRastrion();
  using Records = yrel::scan::records::Recording;

  COldRecordTrack* RecordTrack(LONG track);
  const COldRecordTrack* RecordTrack(LONG track) const;
  // The data channel of track t named name (case ignored, not empty), or null.
  const yrel::scan::records::DataChannel* DataChannelNamed(const COldRecordTrack& t, const std::string& name) const;
  bool IsCameraRecordTrack(const COldRecordTrack& t) const;
  void ApplyTrack(int p, const COldRecordTrack& t);
  void ApplyLaserLines(int p, const COldRecordTrack& t, bool lamps);
  void ApplyDetectors(int p, const COldRecordTrack& t);
  void ApplyRanges(int p, int d, const yrel::scan::records::Detection& record);
  void ApplySplitters(int p, const COldRecordTrack& t);
  void ApplySpectral(bool& spectralNotRecorded, bool& spectralTrackFound);
  bool ApplyBleach();
  bool ApplyRatios(bool spectralNotRecorded, bool spectralTrackFound);
  int LaserLineOf(double nanometres) const;
  bool Bound() const { return engine_ && set_; }
  HRESULT Region(LONG left, LONG top, LONG width, LONG height, const VARIANT& mask, int kind);
  double ScanFieldAtZoom1(bool width, bool maximum, HRESULT& result);

  std::atomic<ULONG> references_{1};
  Records recording_;
  COwningPtrArray<COldRecordTrack> tracks_;
  COwningPtrArray<yrel::scan::records::Timer> timers_;
  COwningPtrArray<yrel::scan::records::Marker> markers_;
  long roiLines_ = 0;
  long hardwareLocked_ = 0;
  long lockToken_ = 0;
  IUnknown* controller_ = nullptr;
  IScanEngineOperations* engine_ = nullptr;
  CScanParameterSet* set_ = nullptr;
  CRITICAL_SECTION* lock_ = nullptr;
};
