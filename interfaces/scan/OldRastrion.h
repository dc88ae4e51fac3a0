/*
 * Lists the calls by which a scan is set up, run and read back, and fixes the byte sizes of the
 * records they carry. The setup is a tree: illumination, detection, beam splitter and data channel
 * entries are addressed through a Track number, while timers and markers stand beside the tracks.
 * An Add call hands out the LONG that names an entry, and Set or Get then moves its whole record
 * as one byte array. One member list feeds the interface declaration, so slots, DISPIDs and
 * signatures all come from the same lines.
 */
#pragma once
// The scan controller's compatibility interface: the data server describes
// the next scan as fixed-layout byte records (VT_ARRAY|VT_UI1 VARIANTs with
// lower bound 0, packed, little-endian, names in 50-byte fields) and then
// starts, stops and queries scans. A dual interface: the data server calls
// it through the vtable, so the slot order and the DISPIDs 1..108 are a
// contract. Every method returns an HRESULT; VARIANT_BOOL outs are -1 true.
#include "platform/com/Com.h"
#include "platform/com/DispatchInterface.h"

namespace yrel::scan {

// Byte sizes of the records exchanged through IOldRastrion.
inline constexpr int kRecordingBlockSize = 286;
// With lower bound 0, a track record's array runs from index 0 to 751. A struct laid over these
// bytes must be declared with 1-byte packing: 752 is itself a multiple of 8, so comparing only the
// total size could miss padding that has shifted fields inside the record.
inline constexpr int kTrackRecordSize = 752;
// 86 is no multiple of 4, so a struct that holds a 32-bit field and is compiled with default
// alignment would be rounded up to at least 88 bytes and no longer match the array.
inline constexpr int kIlluminationChannelRecordSize = 86;
// The element count of one detection channel's array, bounds 0 to 581. Default alignment would
// round a struct with 32-bit fields up to 584, and a copy of sizeof that struct would run two
// bytes past the data.
inline constexpr int kDetectionChannelRecordSize = 582;
// Divisible by 4 but not by 8: a struct containing a double would grow from 100 to 104 bytes
// unless it is packed.
inline constexpr int kBeamSplitterRecordSize = 100;
// Covers a single data channel, bounds 0 to 457; further channels of a track travel in
// DataChannelSet or DataChannelGet calls of their own, not appended to the same array.
inline constexpr int kDataChannelRecordSize = 458;
// Too short for a 50-byte name field, so a timer is told apart by the LONG from TimerAdd and not
// by text in its record.
inline constexpr int kTimerRecordSize = 28;
// Like the timer record, this has no room for a name field; the LONG that MarkerAdd returns
// identifies the marker.
inline constexpr int kMarkerRecordSize = 8;
// One reported event of GetEvents: time (real at 0), kind (int32 at 8), long
// parameter (int32 at 12), double parameter (real at 16).
inline constexpr int kReportedEventSize = 24;

}  // namespace yrel::scan

// Each entry passes M a kind, a DISPID, a name and a parenthesised parameter list, whose brackets
// keep its commas inside one macro argument. Notes between entries must be block comments, because
// a line comment would swallow every continued line after it. Watch the argument order:
// GetPmtGainProzent takes Ch first, but SetPmtGainProzent and SetAutoBcThresholdHigh take the
// value first, and swapped numbers still compile through implicit conversion. Test an Ok result
// against zero, since true is -1 and a comparison with TRUE (1) fails. Ok is separate from the
// HRESULT, so callers check both.
#define IOLDRASTRION_MEMBERS(M) \
  M(METHOD, 1, RecordingSet, (VARIANT Parameters)) \
  M(METHOD, 2, RecordingGet, (RETVAL VARIANT * Parameters)) \
  M(METHOD, 3, TrackAdd, (RETVAL LONG * Tracks)) \
  M(METHOD, 4, TrackDelete, (LONG Track, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 5, TracksDeleteAll, (RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 6, TrackSet, (LONG Track, VARIANT Parameters)) \
  M(METHOD, 7, TrackGet, (LONG Track, RETVAL VARIANT * Parameters)) \
  M(METHOD, 8, IlluminationChannelAdd, (LONG Track, RETVAL LONG * lluminationChannel)) \
  M(METHOD, 9, IlluminationChannelDelete, (LONG Track, LONG uminationChannel, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 10, IlluminationChannelsDeleteAll, (LONG Track, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 11, IlluminationChannelSet, (LONG Track, LONG IlluminationChannel, VARIANT Parameters)) \
  M(METHOD, 12, IlluminationChannelGet, (LONG Track, LONG IlluminationChannel, RETVAL VARIANT * Parameters)) \
  M(METHOD, 13, DetectionChannelAdd, (LONG Track, RETVAL LONG * DetectionChannel)) \
  M(METHOD, 14, DetectionChannelDelete, (LONG Track, LONG DetectionChannel, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 15, DetectionChannelsDeleteAll, (LONG Track, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 16, DetectionChannelSet, (LONG Track, LONG DetectionChannel, VARIANT Parameters)) \
  M(METHOD, 17, DetectionChannelGet, (LONG Track, LONG DetectionChannel, RETVAL VARIANT * Parameters)) \
  M(METHOD, 18, BeamSplitterAdd, (LONG Track, RETVAL LONG * BeamSplitter)) \
  M(METHOD, 19, BeamSplitterDelete, (LONG Track, LONG BeamSplitter, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 20, BeamSplittersDeleteAll, (LONG Track, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 21, BeamSplitterSet, (LONG Track, LONG BeamSplitter, VARIANT Parameters)) \
  M(METHOD, 22, BeamSplitterGet, (LONG Track, LONG BeamSplitter, RETVAL VARIANT * Parameters)) \
  M(METHOD, 23, DataChannelAdd, (LONG Track, RETVAL LONG * DataChannel)) \
  M(METHOD, 24, DataChannelDelete, (LONG Track, LONG DataChannel, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 25, DataChannelsDeleteAll, (LONG Track, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 26, DataChannelSet, (LONG Track, LONG DataChannel, VARIANT Parameters)) \
  M(METHOD, 27, DataChannelGet, (LONG Track, LONG DataChannel, RETVAL VARIANT * Parameters)) \
  M(METHOD, 28, TimerAdd, (RETVAL LONG * Timer)) \
  M(METHOD, 29, TimerDelete, (LONG Timer, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 30, TimersDeleteAll, (RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 31, TimerSet, (LONG Timer, VARIANT Parameters)) \
  M(METHOD, 32, TimerGet, (LONG Timer, RETVAL VARIANT * Parameters)) \
  M(METHOD, 33, MarkerAdd, (RETVAL LONG * Marker)) \
  M(METHOD, 34, MarkerDelete, (LONG Marker, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 35, MarkersDeleteAll, (RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 36, MarkerSet, (LONG Marker, VARIANT Parameters)) \
  M(METHOD, 37, MarkerGet, (LONG Marker, RETVAL VARIANT * Parameters)) \
  M(METHOD, 38, GetScanfieldHeightZoom1, (RETVAL DOUBLE * Height)) \
  M(METHOD, 39, GetScanfieldWidthZoom1, (RETVAL DOUBLE * Width)) \
  M(METHOD, 40, GetMaxScanfieldHeight, (RETVAL DOUBLE * Height)) \
  M(METHOD, 41, GetMaxScanfieldWidth, (RETVAL DOUBLE * Width)) \
  M(METHOD, 42, CalculateSampleObservationTime, (LONG Speed, LONG Track, RETVAL DOUBLE * Time)) \
  M(METHOD, 43, ScanSpeed, (DOUBLE SampleObservationTime, LONG Track, RETVAL LONG * Speed)) \
  M(METHOD, 44, ScanFieldYDACRange, (RETVAL LONG * Range)) \
  M(METHOD, 45, ScanFieldXDACRange, (RETVAL LONG * Range)) \
  M(METHOD, 46, TotalTimePerFrame, (RETVAL DOUBLE * Time)) \
  M(METHOD, 47, RebootDsp, (RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 48, Halt, ()) \
  M(METHOD, 49, IsScanning, (RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 50, StartScan, (LONG Mode, VARIANT_BOOL Continuous, VARIANT_BOOL Timeseries, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 51, ReleaseGrabBuffers, ()) \
  M(METHOD, 52, SetGrabBuffer, (LONG Index, VARIANT Buffer)) \
  M(METHOD, 53, SetTimeStampBuffer, (VARIANT Buffer)) \
  M(METHOD, 54, SetRoi, (LONG left, LONG top, LONG Width, LONG Height, VARIANT Bitmask, VARIANT_BOOL ReducedScanMemory, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 55, GetTotalNumberBytesGrabbed, (LONG * TotalNumberBytesGrabbedLow, LONG * TotalNumberBytesGrabbedHigh, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 56, GetSystemLoad, (RETVAL DOUBLE * Load)) \
  M(METHOD, 57, GetIQueueLoad, (RETVAL DOUBLE * Load)) \
  M(METHOD, 58, GetOQueueLoad, (RETVAL DOUBLE * Load)) \
  M(METHOD, 59, GetNumberEvents, (RETVAL LONG * Events)) \
  M(METHOD, 60, GetEvents, (LONG NumberFirstEvent, LONG NumberLastEvent, RETVAL VARIANT * Events)) \
  M(METHOD, 61, GetDspTime, (RETVAL DOUBLE * Time)) \
  M(METHOD, 62, EmptyMeanOfRoisList, ()) \
  M(METHOD, 63, AddRoiToMeanOfRoisList, (LONG left, LONG top, LONG Width, LONG Height, VARIANT Bitmask, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 64, StartAutoBC, (LONG Mode, LONG TrackMultiplexOrder, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 65, SetBleachRoi, (LONG left, LONG top, LONG Width, LONG Height, VARIANT Bitmask, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 66, Bleach, (LONG Mode, LONG TrackMultiplexOrder, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 67, IsBleaching, (RETVAL VARIANT_BOOL * Bleaching)) \
  M(METHOD, 68, MarkerActivatedInUi, (LONG Marker)) \
  M(METHOD, 69, ArePinholesAdjusted, (VARIANT_BOOL * Adjusted, BSTR * Message)) \
  M(METHOD, 70, TimeIntervalActivatedInUi, (LONG Timer)) \
  M(METHOD, 71, GetScanState, (RETVAL LONG * State)) \
  M(METHOD, 72, SetScannerPositions, (VARIANT Positions, LONG NumberPoistions, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 73, GetScannerReadBackOffsetX, (RETVAL DOUBLE * Offset)) \
  M(METHOD, 74, SetScannerReadBackOffsetX, (DOUBLE Offset)) \
  M(METHOD, 75, GetScannerReadBackOffsetY, (RETVAL DOUBLE * Offset)) \
  M(METHOD, 76, SetScannerReadBackOffsetY, (DOUBLE Offset)) \
  M(METHOD, 77, GetScannerReadBackFactorX, (RETVAL DOUBLE * Offset)) \
  M(METHOD, 78, SetScannerReadBackFactorX, (DOUBLE Factor)) \
  M(METHOD, 79, GetScannerReadBackFactorY, (RETVAL DOUBLE * Offset)) \
  M(METHOD, 80, SetScannerReadBackFactorY, (DOUBLE Factor)) \
  M(METHOD, 81, GetPmtGainProzent, (LONG Ch, RETVAL DOUBLE * Gain)) \
  M(METHOD, 82, SetPmtGainProzent, (DOUBLE GainProzent, LONG Ch)) \
  M(METHOD, 83, GetAutoBcThresholdHigh, (LONG Ch, RETVAL DOUBLE * Threshold)) \
  M(METHOD, 84, SetAutoBcThresholdHigh, (DOUBLE Threshold, LONG Ch)) \
  M(METHOD, 85, GetOnlyHVAutoBc, (RETVAL VARIANT_BOOL * OnlyHVAutoBc)) \
  M(METHOD, 86, SetOnlyHVAutoBc, (VARIANT_BOOL Val)) \
  M(METHOD, 87, Finish, ()) \
  M(METHOD, 88, SetRoiLines, (LONG Lines)) \
  M(METHOD, 89, UseIntervalInstedOfDelay, (VARIANT_BOOL Interval)) \
  M(METHOD, 90, SendTriggerOut, (LONG Index)) \
  M(METHOD, 91, EnableTriggerInEvent, (LONG Index, VARIANT_BOOL Enable)) \
  M(METHOD, 92, AutoDdsCorrection, (LONG lTrackMultiplexOrder, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 93, GetNoodleLength, (RETVAL DOUBLE * Length)) \
  M(METHOD, 94, GetReadBackState, (RETVAL LONG * State)) \
  M(METHOD, 95, StartReadBack, (LONG Average, VARIANT_BOOL Countinuous, RETVAL VARIANT_BOOL * Ok)) \
  M(METHOD, 96, GetReadBackVector, (LONG * NumberGrabPositions, VARIANT * Vector)) \
  M(METHOD, 97, GetSamplesPerLineIncludingDeads, (RETVAL LONG * Value)) \
  M(METHOD, 98, SetSecondaryGrabBuffer, (LONG Index, VARIANT Buffer)) \
  M(METHOD, 99, GetSpecialScanMode, (RETVAL LONG * Mode)) \
  M(METHOD, 100, GetScanMode, (RETVAL LONG * Mode)) \
  M(METHOD, 101, GetCurrentAbsolutePositon, (RETVAL DOUBLE * Position)) \
  M(METHOD, 102, GetMaxSpeed, (RETVAL LONG * Speed)) \
  M(METHOD, 103, FinishAfterMean, ()) \
  M(METHOD, 104, AmplifierFromDetectionChannel, (LONG lTrackMultiplexOrder, BSTR pDetectionChannelName, RETVAL BSTR * pAmplfier)) \
  M(METHOD, 105, NewRastrion, (RETVAL IDispatch * *pNewRastrion)) \
  M(METHOD, 106, LockHardware, (VARIANT_BOOL bLock)) \
  M(METHOD, 107, ExcitationTimePerFrame, (RETVAL DOUBLE * Time)) \
  M(METHOD, 108, GetObjectiveSphere, (RETVAL DOUBLE * pSphere))
// The IDispatch base occupies vtable slots 0 to 6, so the member with DISPID n sits at slot n + 6:
// RecordingSet at 7, GetObjectiveSphere at 114. Inserting, removing or reordering an entry shifts
// the later slots, and a client built against the old order would then call the wrong method under
// the same IID. By COM rules the caller clears returned VARIANTs, frees returned BSTRs and
// releases the pointer from NewRastrion.
YREL_DUAL_INTERFACE(IOldRastrion, IDispatch, IOLDRASTRION_MEMBERS, 0x8C7DFBBB, 0x92EA, 0x11D4, 0xAD, 0xAE, 0x00, 0x80,
                    0x5F, 0xC1, 0x3A, 0x04);

// The class of the compatibility object.
DEFINE_GUID(CLSID_OldRastrion, 0x8C7DFBBC, 0x92EA, 0x11D4, 0xAD, 0xAE, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
