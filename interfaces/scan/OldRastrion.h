#pragma once
// The scan controller's compatibility interface: the parameter set of the
// next scan, kept per item as a fixed-layout byte record. The recording holds
// one reference; the objects of its parameter tree borrow it. Every method
// returns an HRESULT (negative: failure); boolean outs are 16-bit, -1 true.
// Records travel as VT_ARRAY|VT_UI1 VARIANTs with lower bound 0.
#include "platform/com/Com.h"

namespace yrel::scan {

// Byte sizes of the records exchanged through IOldRastrion.
inline constexpr int kRecordingBlockSize = 286;
inline constexpr int kTrackRecordSize = 752;
inline constexpr int kIlluminationChannelRecordSize = 86;
inline constexpr int kDetectionChannelRecordSize = 582;
inline constexpr int kBeamSplitterRecordSize = 100;
inline constexpr int kDataChannelRecordSize = 458;
inline constexpr int kTimerRecordSize = 28;
inline constexpr int kMarkerRecordSize = 8;

}  // namespace yrel::scan

struct IOldRastrion : IUnknown {
  STDMETHOD(RecordingSet)(VARIANT block) PURE;
  STDMETHOD(RecordingGet)(VARIANT* block) PURE;

  STDMETHOD(TrackAdd)(LONG* index) PURE;
  STDMETHOD(TrackDelete)(LONG track, short* ok) PURE;
  STDMETHOD(TrackSet)(LONG track, VARIANT record) PURE;
  STDMETHOD(TrackGet)(LONG track, VARIANT* record) PURE;
  STDMETHOD(TracksDeleteAll)(short* ok) PURE;

  STDMETHOD(IlluminationChannelAdd)(LONG track, LONG* index) PURE;
  STDMETHOD(IlluminationChannelDelete)(LONG track, LONG channel, short* ok) PURE;
  STDMETHOD(IlluminationChannelSet)(LONG track, LONG channel, VARIANT record) PURE;
  STDMETHOD(IlluminationChannelGet)(LONG track, LONG channel, VARIANT* record) PURE;

  STDMETHOD(DetectionChannelAdd)(LONG track, LONG* index) PURE;
  STDMETHOD(DetectionChannelDelete)(LONG track, LONG channel, short* ok) PURE;
  STDMETHOD(DetectionChannelSet)(LONG track, LONG channel, VARIANT record) PURE;
  STDMETHOD(DetectionChannelGet)(LONG track, LONG channel, VARIANT* record) PURE;

  STDMETHOD(BeamSplitterAdd)(LONG track, LONG* index) PURE;
  STDMETHOD(BeamSplitterDelete)(LONG track, LONG splitter, short* ok) PURE;
  STDMETHOD(BeamSplitterSet)(LONG track, LONG splitter, VARIANT record) PURE;
  STDMETHOD(BeamSplitterGet)(LONG track, LONG splitter, VARIANT* record) PURE;

  STDMETHOD(DataChannelAdd)(LONG track, LONG* index) PURE;
  STDMETHOD(DataChannelDelete)(LONG track, LONG channel, short* ok) PURE;
  STDMETHOD(DataChannelSet)(LONG track, LONG channel, VARIANT record) PURE;
  STDMETHOD(DataChannelGet)(LONG track, LONG channel, VARIANT* record) PURE;

  STDMETHOD(TimerAdd)(LONG* index) PURE;
  STDMETHOD(TimerDelete)(LONG timer, short* ok) PURE;
  STDMETHOD(TimerSet)(LONG timer, VARIANT record) PURE;
  STDMETHOD(TimerGet)(LONG timer, VARIANT* record) PURE;
  STDMETHOD(TimersDeleteAll)(short* ok) PURE;

  STDMETHOD(MarkerAdd)(LONG* index) PURE;
  STDMETHOD(MarkerDelete)(LONG marker, short* ok) PURE;
  STDMETHOD(MarkerSet)(LONG marker, VARIANT record) PURE;
  STDMETHOD(MarkersDeleteAll)(short* ok) PURE;

  STDMETHOD(IsScanning)(short* scanning) PURE;
  STDMETHOD(IsBleaching)(short* bleaching) PURE;
  STDMETHOD(Halt)() PURE;
  STDMETHOD(LockHardware)(short lock) PURE;

  // Scans and bleaches with the parameter set; Ok -1 when started.
  STDMETHOD(StartScan)(LONG mode, short continuous, short timeSeries, short* ok) PURE;
  STDMETHOD(StartAutoBC)(LONG mode, LONG trackMultiplexOrder, short* ok) PURE;
  STDMETHOD(Bleach)(LONG mode, LONG trackMultiplexOrder, short* ok) PURE;
  // The bleach region as a one-bit mask over its rectangle (rows as in
  // RegionMask.h); an empty VARIANT clears it.
  STDMETHOD(SetBleachRoi)(LONG left, LONG top, LONG width, LONG height, VARIANT mask, short* ok) PURE;
  STDMETHOD(SetRoiLines)(LONG lines) PURE;
  // count pairs of doubles (x, y) as bytes.
  STDMETHOD(SetScannerPositions)(VARIANT positions, LONG count, short* ok) PURE;
  STDMETHOD(GetDspTime)(double* time) PURE;
  STDMETHOD(RebootDsp)(short* ok) PURE;
  STDMETHOD(MarkerActivatedInUi)(LONG marker) PURE;
  STDMETHOD(TimeIntervalActivatedInUi)(LONG timer) PURE;
  STDMETHOD(UseIntervalInstedOfDelay)(short interval) PURE;
  STDMETHOD(AutoDdsCorrection)(LONG trackMultiplexOrder, short* ok) PURE;
  STDMETHOD(GetNoodleLength)(double* length) PURE;
  STDMETHOD(GetReadBackState)(LONG* state) PURE;
  STDMETHOD(GetObjectiveSphere)(double* sphere) PURE;

 protected:
  ~IOldRastrion() = default;
};
YREL_DECLARE_IID(IOldRastrion, 0x8C7DFBBB, 0x92EA, 0x11D4, 0xAD, 0xAE, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
