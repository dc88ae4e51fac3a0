// The three copies of another recording. What each takes:
//
//   values                                        CopyFrom  CopyScanParametersFrom  CopySettingsFrom
//   samples, lines, planes, stacks, interpolation  yes       yes                     no
//   plane width and height, volume depth           yes       yes                     yes
//   zooms, sample 0 offsets                        yes       no (Copy does them)     yes
//   sample, line and plane spacing                 yes       yes                     yes
//   nutation, precession, rotation                 yes       yes                     yes
//   scan direction, time series, original data     yes       yes                     no
//   start and stop events and times                yes       yes                     times only
//   use ROIs                                       yes       yes                     no
//   fit frame size and limited z range for ROIs    yes       no                      no
//   BC correction, camera values                   yes       yes                     no
//   processing summary, scan type and modes        yes       yes                     no
//   the four trigger texts                         yes       yes                     yes
//   objective                                      yes       no                      yes
//   tracks, lasers, timers, markers                Assign    Synchronize             CopySettingsFrom
//   region and bleach overlays                     copied    no                      copied
//
// Name, description, notes, image path, user, database path and row id are
// never copied. None of them locks: they run on the recording's own thread.
#include "dataserver/parameters/OleLasers.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTimers.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/overlay/VectorOverlay.h"

void COleRecording::CopyFrameCounts(const COleRecording& from) {
  m_samplesPerLine = from.m_samplesPerLine;
  m_linesPerPlane = from.m_linesPerPlane;
  m_planesPerVolume = from.m_planesPerVolume;
  m_stacksPerRecord = from.m_stacksPerRecord;
  m_interpolationY = from.m_interpolationY;
}

void COleRecording::CopyGeometry(const COleRecording& from) {
  m_planeWidth = from.m_planeWidth;
  m_planeHeight = from.m_planeHeight;
  m_volumeDepth = from.m_volumeDepth;
  m_sampleSpacing = from.m_sampleSpacing;
  m_lineSpacing = from.m_lineSpacing;
  m_planeSpacing = from.m_planeSpacing;
  m_nutation = from.m_nutation;
  m_precession = from.m_precession;
  m_rotation = from.m_rotation;
}

void COleRecording::CopyZoomAndOffsets(const COleRecording& from) {
  m_zoomX = from.m_zoomX;
  m_zoomY = from.m_zoomY;
  m_zoomZ = from.m_zoomZ;
  m_sample0X = from.m_sample0X;
  m_sample0Y = from.m_sample0Y;
  m_sample0Z = from.m_sample0Z;
}

void COleRecording::CopyScanValues(const COleRecording& from) {
  m_scanDirection = from.m_scanDirection;
  m_timeSeries = from.m_timeSeries;
  m_isOriginalScanData = from.m_isOriginalScanData;
  m_startScanEvent = from.m_startScanEvent;
  m_stopScanEvent = from.m_stopScanEvent;
  m_startScanTime = from.m_startScanTime;
  m_stopScanTime = from.m_stopScanTime;
  m_useRois = from.m_useRois;
  m_bcFirst = from.m_bcFirst;
  m_bcLast = from.m_bcLast;
  m_useABCCorrection = from.m_useABCCorrection;
  m_cameraBinning = from.m_cameraBinning;
  m_cameraSuperSampling = from.m_cameraSuperSampling;
  m_cameraFrameWidth = from.m_cameraFrameWidth;
  m_cameraFrameHeight = from.m_cameraFrameHeight;
  m_cameraOffsetX = from.m_cameraOffsetX;
  m_cameraOffsetY = from.m_cameraOffsetY;
}

void COleRecording::CopyOverlays(const COleRecording& from) {
  // An overlay the source lacks empties this one's.
  if (from.m_roiOverlay || m_roiOverlay) GetRoiOverlay()->CopyFrom(from.m_roiOverlay);
  if (from.m_bleachOverlay || m_bleachOverlay) GetBleachOverlay()->CopyFrom(from.m_bleachOverlay);
}

BOOL COleRecording::CopyTriggers(const COleRecording& from) {
  return m_startScanTriggerIn.AssignOrEmpty(&from.m_startScanTriggerIn) &&
         m_stopScanTriggerIn.AssignOrEmpty(&from.m_stopScanTriggerIn) &&
         m_startScanTriggerOut.AssignOrEmpty(&from.m_startScanTriggerOut) &&
         m_stopScanTriggerOut.AssignOrEmpty(&from.m_stopScanTriggerOut);
}

BOOL COleRecording::CopyScanTexts(const COleRecording& from) {
  return m_processingSummary.AssignOrEmpty(&from.m_processingSummary) && m_specialScanMode.AssignOrEmpty(&from.m_specialScanMode) &&
         m_scanType.AssignOrEmpty(&from.m_scanType) && m_scanMode.AssignOrEmpty(&from.m_scanMode) && CopyTriggers(from);
}

COleRecording* COleRecording::CopyFrom(const COleRecording* source) {
  if (source == nullptr || source == this) return this;
  const COleRecording& from = *source;
  CopyFrameCounts(from);
  CopyGeometry(from);
  CopyZoomAndOffsets(from);
  CopyScanValues(from);
  m_fitFramesizeToRois = from.m_fitFramesizeToRois;
  m_limitedZRangeForRois = from.m_limitedZRangeForRois;
  // The texts share the source's strings; a failed share keeps the old text.
  CopyScanTexts(from);
  m_availableObjective.AssignOrEmpty(&from.m_availableObjective);
  const COleCollectionCommandTarget* sources[] = {from.m_tracks, from.m_lasers, from.m_timers, from.m_markers};
  COleCollectionCommandTarget* own[] = {GetTrackList(), GetLaserList(), GetTimerList(), GetMarkerList()};
  for (int i = 0; i < 4; ++i) {
    if (sources[i])
      own[i]->Assign(sources[i]);
    else
      own[i]->RemoveAll();
  }
  CopyOverlays(from);
  return this;
}

BOOL COleRecording::CopyScanParametersFrom(const COleRecording* source) {
  if (source == nullptr) return FALSE;
  if (source == this) return TRUE;
  const COleRecording& from = *source;
  CopyFrameCounts(from);
  CopyGeometry(from);
  CopyScanValues(from);
  if (!CopyScanTexts(from)) return FALSE;
  const COleCollectionCommandTarget* sources[] = {from.m_tracks, from.m_lasers, from.m_timers, from.m_markers};
  COleCollectionCommandTarget* own[] = {GetTrackList(), GetLaserList(), GetTimerList(), GetMarkerList()};
  for (int i = 0; i < 4; ++i) {
    if (sources[i])
      own[i]->Synchronize(sources[i]);
    else
      own[i]->RemoveAll();
  }
  if (!IsScanning()) SendAllToHardware();
  return TRUE;
}

BOOL COleRecording::CopySettingsFrom(const COleRecording* source) {
  if (source == nullptr) return FALSE;
  if (source == this) return TRUE;
  const COleRecording& from = *source;
  CopyGeometry(from);
  CopyZoomAndOffsets(from);
  m_startScanTime = from.m_startScanTime;
  m_stopScanTime = from.m_stopScanTime;
  if (!CopyTriggers(from) || !m_availableObjective.AssignOrEmpty(&from.m_availableObjective)) return FALSE;
  const COleCollectionCommandTarget* sources[] = {from.m_tracks, from.m_lasers, from.m_timers, from.m_markers};
  COleCollectionCommandTarget* own[] = {m_tracks, m_lasers, m_timers, m_markers};
  for (int i = 0; i < 4; ++i)
    if (sources[i] && own[i] && !own[i]->CopySettingsFrom(sources[i])) return FALSE;
  CopyOverlays(from);
  return TRUE;
}

void COleRecording::SetScanGeometry(long samplesPerLine, long linesPerPlane, double rotation, double sample0X,
                                    double sample0Y, double zoomX, double zoomY) {
  if (samplesPerLine > 0) m_samplesPerLine = samplesPerLine;
  if (linesPerPlane > 0) m_linesPerPlane = linesPerPlane;
  m_rotation = rotation;
  m_sample0X = sample0X;
  m_sample0Y = sample0Y;
  m_zoomX = zoomX;
  m_zoomY = zoomY;
  SendToHardware();
}
