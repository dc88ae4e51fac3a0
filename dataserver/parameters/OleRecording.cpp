/*
 * Keeps a recording's scan settings in step with the scan controller and owns the lists of tracks,
 * lasers, timers and markers below it. Connect takes the controller and rebuilds everything in it;
 * later changes go out as one block, whole when idle and partial while a scan runs, and are read
 * back because the controller may adjust them. Hold flags keep chosen values from being exchanged
 * during a scan. While m_hardwareLock is set, ordinary sends report success without sending, and
 * releasing it sends everything. Effective sizes depend on the scan mode, so the getters can
 * differ from the stored counts.
 */
#include "dataserver/parameters/OleRecording.h"

#include <strings.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "dataserver/parameters/OleLasers.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleTimers.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/parameters/RecordLayout.h"
#include "dataserver/parameters/RecordVariant.h"
#include "dataserver/parameters/TriggerNumber.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "interfaces/hardware/IFcsController.h"
#include "platform/base/Clock.h"
#include "platform/com/OleDate.h"

namespace {

constexpr long kBlockSize = yrel::scan::kRecordingBlockSize;
// SetPlanesPerVolume cuts larger counts to this: 2500 is stored as 2000.
constexpr long kMaxPlanes = 2000;
constexpr DWORD kPollMs = 100;

// Turns an unusable spacing into -1, which the extents below treat as unknown. The limits
// themselves pass: 0 and 100000 are kept, while -0.5, 100001 and NaN become -1. NaN needs its own
// test because it fails every comparison.
double SaneSpacing(double spacing) { return std::isnan(spacing) || spacing < 0 || spacing > 100000 ? -1.0 : spacing; }

}  // namespace

// Local time as an OLE date, to the full second. struct tm counts years from 1900 and months from
// 0, hence the two corrections.
double COleRecording::CurrentDate() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(local.tm_year + 1900);
  st.wMonth = static_cast<WORD>(local.tm_mon + 1);
  st.wDay = static_cast<WORD>(local.tm_mday);
  st.wHour = static_cast<WORD>(local.tm_hour);
  st.wMinute = static_cast<WORD>(local.tm_min);
  st.wSecond = static_cast<WORD>(local.tm_sec);
  double date = 0;
  SystemTimeToVariantTime(&st, &date);
  return date;
}

COleRecording::COleRecording() {
  InitializeCriticalSection(&m_lock);
  m_sample0Time = CurrentDate();
}

// Sets spacings and extents together, so that they agree: 512 samples of 1e-7 m give a spacing of
// 0.1 and a width of 51.2 micrometres. voxels must hold three values, in the order sample, line,
// plane.
void COleRecording::SetImportedExtents(long samples, long lines, long planes, const double voxels[3]) {
  // Voxel sizes come in metres; the recording keeps micrometres.
  constexpr double kMicrometres = 1e6;
  SetDouble(m_sampleSpacing, voxels[0] * kMicrometres);
  SetDouble(m_lineSpacing, voxels[1] * kMicrometres);
  SetDouble(m_planeSpacing, voxels[2] * kMicrometres);
  m_planeWidth = samples * voxels[0] * kMicrometres;
  m_planeHeight = lines * voxels[1] * kMicrometres;
  m_volumeDepth = planes * voxels[2] * kMicrometres;
  SetDouble(m_sample0Time, CurrentDate());
}

// Disconnect comes first, so GetHardwareInterface already gives null while the lists detach. The
// critical section goes last, since the steps before it may still lock.
COleRecording::~COleRecording() {
  Disconnect();
  for (CVectorOverlay* overlay : {m_roiOverlay, m_bleachOverlay})
    if (overlay) overlay->DropUse();
  DetachCollections();
  DeleteCriticalSection(&m_lock);
}

// Mode names compare without regard to case. The caller holds the lock where the mode could change
// meanwhile.
bool COleRecording::ModeIs(const char* mode) const { return strcasecmp(m_scanMode, mode) == 0; }

// Makes a list on first use, with the recording as owner; later calls return the same one.
template <class T>
static T* Ensure(T*& collection, COleRecording* owner) {
  if (collection == nullptr) collection = new T(owner);
  return collection;
}

COleTracks* COleRecording::GetTrackList() { return Ensure(m_tracks, this); }
COleLasers* COleRecording::GetLaserList() { return Ensure(m_lasers, this); }
COleTimers* COleRecording::GetTimerList() { return Ensure(m_timers, this); }
COleMarkers* COleRecording::GetMarkerList() { return Ensure(m_markers, this); }

// The members are nulled before any list detaches, so a call back into the recording cannot reach
// a list that is being taken down.
void COleRecording::DetachCollections() {
  COleCollectionCommandTarget* all[] = {m_tracks, m_lasers, m_timers, m_markers};
  m_tracks = nullptr;
  m_lasers = nullptr;
  m_timers = nullptr;
  m_markers = nullptr;
  for (COleCollectionCommandTarget* collection : all)
    if (collection) collection->Detach();
}

// Orders below 1 count as 1, so a track stored with 0 is found by asking for 1, and asking for 0
// finds nothing. If several tracks share an order, the first in the list wins.
COleTrack* COleRecording::GetTrackByMultiplexOrder(long order) {
  COleTracks* tracks = GetTrackList();
  for (long i = 0; i < tracks->GetCount(); ++i) {
    auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
    if (track && std::max(track->GetMultiplexOrder(), 1L) == order) return track;
  }
  return nullptr;
}

// The count that the scan mode really uses: 1 for point and mean-of-region scans, the display size
// for a line selection, otherwise the stored value. The stored value does not change, so it
// returns with the mode.
long COleRecording::GetSamplesPerLine() {
  Lock();
  long value = ModeIs("MeanOfRoi") || ModeIs("StackMeanOfRoi") || ModeIs("Point") ? 1
               : ModeIs("LineSelect")                                             ? m_lineScanXyDisplaySize
                                                                                  : m_samplesPerLine;
  Unlock();
  return value;
}

long COleRecording::GetLinesPerPlane() {
  Lock();
  long value = ModeIs("LineSelect") ? m_lineScanXyDisplaySize
               : ModeIs("MeanOfRoi") || ModeIs("StackMeanOfRoi") || ModeIs("Point") || ModeIs("Line") ||
                       ModeIs("ZScan") || ModeIs("ReadBack")
                   ? 1
                   : m_linesPerPlane;
  Unlock();
  return value;
}

// Only modes that step through depth, such as Stack and ZScan, report the stored count. Region
// modes count enabled regions, 3 giving 3 planes, and fall back to 1 when regions are off or none
// is enabled.
long COleRecording::GetPlanesPerVolume() {
  Lock();
  long value = 1;
  if (ModeIs("MeanOfRoi") || ModeIs("StackMeanOfRoi")) {
    // Mean-of-region scans make one plane per enabled region.
    const long regions = m_useRois && m_roiOverlay ? m_roiOverlay->GetEnabledElementCount() : 0;
    value = regions >= 1 ? regions : 1;
  } else if (!(ModeIs("LineSelect") || ModeIs("Point") || ModeIs("Line") || ModeIs("ReadBack") || ModeIs("Plane"))) {
    value = m_planesPerVolume;
  }
  Unlock();
  return value;
}

BOOL COleRecording::SetPlanesPerVolume(long value) {
  // Only the top is bounded: a count below 1 is stored as given.
  return NotifyIf(SetLong(m_planesPerVolume, std::min(value, kMaxPlanes)));
}

long COleRecording::GetStacksPerRecord() {
  // Without a time series the answer is 1, but the stored count is kept, and FillRecord sends that
  // count beside the time series flag.
  return ModeIs("LineSelect") || ModeIs("ReadBack") || !m_timeSeries ? 1 : m_stacksPerRecord;
}

double COleRecording::GetLineSpacing() {
  Lock();
  // In a z-scan the sample spacing stands in for the line spacing; m_lineSpacing itself is
  // untouched.
  double value = ModeIs("ZScan") ? m_sampleSpacing : m_lineSpacing;
  Unlock();
  return value;
}

// Several modes share a code: Plane, LineSelect and a ZScan without m_noodleMode all give 3. The
// special code at offset 190 then helps to tell a z-scan apart. An unknown mode gives 0.
long COleRecording::GetScanModeCode() const {
  if (ModeIs("Point")) return 1;
  if (ModeIs("Line")) return m_noodleMode ? 8 : 2;
  if (ModeIs("Plane") || ModeIs("LineSelect")) return 3;
  if (ModeIs("ZScan")) return m_noodleMode ? 9 : 3;
  if (ModeIs("Stack")) return 4;
  if (ModeIs("MeanOfRoi")) return 5;
  if (ModeIs("StackMeanOfRoi")) return 6;
  if (ModeIs("ReadBack")) return 7;
  return 0;
}

long COleRecording::GetSpecialScanModeCode() const {
  long code = strcasecmp(m_specialScanMode, "ZScanner") == 0    ? 3
              : strcasecmp(m_specialScanMode, "OnTheFly") == 0  ? 2
              : strcasecmp(m_specialScanMode, "FocusStep") == 0 ? 1
                                                                : 0;
  // A z-scan without a recognised special mode is sent as 1, the FocusStep code, so its special
  // code is never 0. FillPartialBlock relies on this.
  return code == 0 && ModeIs("ZScan") ? 1 : code;
}

// Writes the whole block at fixed offsets that TakeRecord, TakeIdleRecord and FillPartialBlock
// share. Bytes between the fields, such as 52 to 67, are not written and keep what the caller put
// there. Apart from line selections, the stored counts go out, not the results of the
// mode-dependent getters.
void COleRecording::FillRecord(BYTE* r) const {
  bool lineSelect = ModeIs("LineSelect");
  PutLong(r, 0, lineSelect ? m_lineScanXyDisplaySize : m_samplesPerLine);
  PutLong(r, 4, lineSelect ? m_lineScanXyDisplaySize : m_linesPerPlane);
  PutLong(r, 8, lineSelect ? 1 : m_planesPerVolume);
  // Point scans send twice the stack count, and TakeIdleRecord halves it again: 10 goes out as 20
  // and comes back as 10.
  PutLong(r, 12, lineSelect ? 1 : ModeIs("Point") ? 2 * m_stacksPerRecord : m_stacksPerRecord);
  PutLong(r, 16, m_interpolationY);
  PutDouble(r, 20, m_sampleSpacing);
  PutDouble(r, 28, m_lineSpacing);
  PutDouble(r, 36, m_planeSpacing);
  PutDouble(r, 44, m_rotation);
  PutDouble(r, 68, m_sample0X);
  PutDouble(r, 76, m_sample0Y);
  PutDouble(r, 84, m_sample0Z);
  PutDouble(r, 92, m_bcFirst);
  PutDouble(r, 100, m_bcLast);
  PutText(r + 108, m_availableObjective);
  PutDouble(r, 158, m_zoomX);
  PutDouble(r, 166, m_zoomY);
  PutDouble(r, 174, m_zoomZ);
  PutLong(r, 186, GetScanModeCode());
  PutLong(r, 190, GetSpecialScanModeCode());
  PutLong(r, 194, m_timeSeries ? 1 : 0);
  PutLong(r, 198, m_scanDirection);
  PutLong(r, 202, m_useRois);
  PutLong(r, 206, m_useABCCorrection);
  PutLong(r, 210, m_scanToDisk);
  PutLong(r, 214, GetTriggerNumber(m_startScanTriggerIn));
  PutLong(r, 218, GetTriggerNumber(m_stopScanTriggerIn));
  PutLong(r, 222, GetTriggerNumber(m_startScanTriggerOut));
  PutLong(r, 226, GetTriggerNumber(m_stopScanTriggerOut));
  PutLong(r, 230, m_startScanEvent);
  PutLong(r, 234, m_stopScanEvent);
  PutDouble(r, 238, m_startScanTime);
  PutDouble(r, 246, m_stopScanTime);
  PutLong(r, 254, m_cameraBinning);
  PutLong(r, 258, m_cameraSuperSampling);
  PutLong(r, 262, m_cameraFrameWidth);
  PutLong(r, 266, m_cameraFrameHeight);
  PutDouble(r, 270, m_cameraOffsetX);
  PutDouble(r, 278, m_cameraOffsetY);
}

// During a scan only positions, spacings, zoom, rotation and objective are taken, except those a
// hold flag keeps; the counts stay the object's own. When idle, TakeIdleRecord reads more.
// ReceiveFromHardware must set m_takingScanValues first, as it picks the branch.
BOOL COleRecording::TakeRecord(const BYTE* r) {
  if (m_takingScanValues) {
    m_sampleSpacing = DoubleAt(r, 20);
    m_lineSpacing = DoubleAt(r, 28);
    m_planeSpacing = DoubleAt(r, 36);
    m_rotation = DoubleAt(r, 44);
    if (!(m_holdFlags & kHoldXyOffset)) {
      m_sample0X = DoubleAt(r, 68);
      m_sample0Y = DoubleAt(r, 76);
    }
    if (!(m_holdFlags & kHoldZOffset)) m_sample0Z = DoubleAt(r, 84);
    if (!(m_holdFlags & kHoldXyZoom)) {
      m_zoomX = DoubleAt(r, 158);
      m_zoomY = DoubleAt(r, 166);
    }
    m_zoomZ = DoubleAt(r, 174);
    // 50 characters of text and the terminating zero.
    char text[51];
    m_availableObjective.Assign(TextAt(r, 108, text));
  } else {
    TakeIdleRecord(r);
  }
  // Spacings are cleaned before the extents are worked out, so a bad one yields an extent of -1
  // and not a nonsense product.
  m_sampleSpacing = SaneSpacing(m_sampleSpacing);
  m_lineSpacing = SaneSpacing(m_lineSpacing);
  m_planeSpacing = SaneSpacing(m_planeSpacing);
  m_planeWidth = m_sampleSpacing < 0 ? -1.0 : m_sampleSpacing * m_samplesPerLine;
  m_planeHeight = m_lineSpacing < 0 ? -1.0 : m_lineSpacing * m_linesPerPlane;
  // Depth counts the steps between planes: 5 planes at a spacing of 2 give 8, and a single plane
  // gives 0.
  m_volumeDepth = m_planeSpacing < 0 ? -1.0 : m_planeSpacing * (m_planesPerVolume - 1);
  return TRUE;
}

void COleRecording::TakeIdleRecord(const BYTE* r) {
  m_useABCCorrection = LongAt(r, 206);
  m_bcFirst = DoubleAt(r, 92);
  m_bcLast = DoubleAt(r, 100);
  // The block of a line selection holds display sizes, not the stored frame, so its counts must
  // not overwrite the members.
  if (!ModeIs("LineSelect")) {
    m_samplesPerLine = LongAt(r, 0);
    m_linesPerPlane = LongAt(r, 4);
    m_planesPerVolume = LongAt(r, 8);
    long stacks = LongAt(r, 12);
    m_stacksPerRecord = ModeIs("Point") ? stacks / 2 : stacks;
  }
  m_interpolationY = LongAt(r, 16);
  m_sampleSpacing = DoubleAt(r, 20);
  m_lineSpacing = DoubleAt(r, 28);
  m_planeSpacing = DoubleAt(r, 36);
  m_rotation = DoubleAt(r, 44);
  m_sample0X = DoubleAt(r, 68);
  m_sample0Y = DoubleAt(r, 76);
  // A held Z offset stays the recording's until the scan's end lets go.
  if (!(m_holdFlags & kHoldZOffset)) m_sample0Z = DoubleAt(r, 84);
  m_zoomX = DoubleAt(r, 158);
  m_zoomY = DoubleAt(r, 166);
  m_zoomZ = DoubleAt(r, 174);
  m_useRois = LongAt(r, 202);
  m_timeSeries = LongAt(r, 194) != 0 ? 1 : 0;
  char text[51];
  m_availableObjective.Assign(TextAt(r, 108, text));
  m_cameraFrameWidth = LongAt(r, 262);
  m_cameraFrameHeight = LongAt(r, 266);
}

HRESULT COleRecording::GetRecord(IOldRastrion* rastrion, const HardwareAddress&, VARIANT* record) {
  return rastrion->RecordingGet(record);
}

BOOL COleRecording::SendToHardware() {
  // Success is reported although nothing is sent; LockHardware sends everything once the lock is
  // released.
  if (m_hardwareLock != 0) return TRUE;
  if (m_rastrion == nullptr) return FALSE;
  // While a scan runs only what may change during it is sent, over the
  // controller's own block; otherwise the whole block.
  return WriteRecordingBlock(IsScanning() != 0);
}

// Sends the block and reads it back, so that the object ends up with what the controller accepted.
// Partial mode starts from the controller's current block and replaces only some fields; a full
// write starts from zeros. The result tells whether sending worked; a failed read-back does not
// change it.
BOOL COleRecording::WriteRecordingBlock(bool partial) {
  if (m_rastrion == nullptr) return FALSE;
  std::vector<BYTE> block(kBlockSize, 0);
  if (partial) {
    VARIANT current;
    VariantInit(&current);
    if (FAILED(m_rastrion->RecordingGet(&current)) || !CopyByteArray(&current, block.data(), kBlockSize)) {
      VariantClear(&current);
      return FALSE;
    }
  }
  Lock();
  // Saved under the same lock that fills the block, so these are the counts that belong to what
  // was sent.
  long counts[4] = {m_samplesPerLine, m_linesPerPlane, m_planesPerVolume, m_stacksPerRecord};
  if (partial)
    FillPartialBlock(block.data());
  else
    FillRecord(block.data());
  Unlock();
  VARIANT variant;
  if (!MakeByteArrayVariant(&variant, block.data(), kBlockSize)) return FALSE;
  HRESULT hr = m_rastrion->RecordingSet(variant);
  ClearByteArrayVariant(&variant);
  if (FAILED(hr)) return FALSE;
  ReceiveFromHardware();
  Lock();
  // The frame a line selection shows is the display's, not the stored one.
  if (ModeIs("LineSelect")) {
    m_samplesPerLine = counts[0];
    m_linesPerPlane = counts[1];
    m_planesPerVolume = counts[2];
    m_stacksPerRecord = counts[3];
  }
  Unlock();
  return TRUE;
}

// Expects the block to hold the controller's current values already, because the spacings and the
// mode codes are read from it.
void COleRecording::FillPartialBlock(BYTE* r) const {
  for (int offset : {20, 28, 36}) PutDouble(r, offset, SaneSpacing(DoubleAt(r, offset)));
  PutDouble(r, 44, m_rotation);
  if (!(m_holdFlags & kHoldXyOffset)) {
    PutDouble(r, 68, m_sample0X);
    PutDouble(r, 76, m_sample0Y);
  }
  if (!(m_holdFlags & kHoldZOffset)) PutDouble(r, 84, m_sample0Z);
  if (!(m_holdFlags & kHoldXyZoom)) {
    PutDouble(r, 158, m_zoomX);
    PutDouble(r, 166, m_zoomY);
  }
  PutDouble(r, 174, m_zoomZ);
  // Replaces the plane spacing that the loop above took from the controller with the recording's
  // own; sample and line spacing stay the controller's.
  PutDouble(r, 36, m_planeSpacing);
  PutLong(r, 214, GetTriggerNumber(m_startScanTriggerIn));
  PutLong(r, 218, GetTriggerNumber(m_stopScanTriggerIn));
  PutLong(r, 222, GetTriggerNumber(m_startScanTriggerOut));
  PutLong(r, 226, GetTriggerNumber(m_stopScanTriggerOut));
  PutLong(r, 230, m_startScanEvent);
  PutLong(r, 234, m_stopScanEvent);
  PutDouble(r, 238, m_startScanTime);
  PutDouble(r, 246, m_stopScanTime);
  if (!(m_holdFlags & kHoldScanDirection)) PutLong(r, 198, m_scanDirection);
  PutDouble(r, 270, m_cameraOffsetX);
  PutDouble(r, 278, m_cameraOffsetY);
  // A running stack or z-scan moves the focus itself.
  long mode = LongAt(r, 186), special = LongAt(r, 190);
  // Both codes come from the controller's block, so the running scan decides, not a mode set
  // since. Code 4 is a stack, 9 a z-scan with m_noodleMode, and 3 with a nonzero special code
  // covers other z-scans; for these the two values are left as the controller has them.
  if (mode != 4 && mode != 9 && !(mode == 3 && special != 0)) {
    PutDouble(r, 92, m_bcFirst);
    PutDouble(r, 100, m_bcLast);
  }
  PutText(r + 108, m_availableObjective);
}

// Asks for the scan state before locking, then stores it for TakeRecord to use when the block
// arrives.
BOOL COleRecording::ReceiveFromHardware() {
  if (m_rastrion == nullptr) return FALSE;
  bool scanning = IsScanning() != 0;
  Lock();
  m_takingScanValues = scanning;
  Unlock();
  return ReceiveRecord(kBlockSize);
}

// The recording is the root of the tree and has no index to put into the address. The pointer is
// lent without an added reference.
IOldRastrion* COleRecording::GetHardwareInterface(HardwareAddress&) { return m_rastrion; }

// Gives -1 for a running scan. No controller and a failed call both count as not scanning.
short COleRecording::IsScanning() {
  short scanning = 0;
  if (m_rastrion == nullptr || FAILED(m_rastrion->IsScanning(&scanning))) return 0;
  return scanning ? -1 : 0;
}

BOOL COleRecording::SendAllToHardware() {
  if (m_hardwareLock != 0) return TRUE;
  return SendAll(false);
}

// Also while the hardware is locked, and the recording's whole block even
// while a scan runs.
BOOL COleRecording::SendAllToHardwareFull() { return SendAll(true); }

// Sends the recording first, then its lists, and stops at the first failure. The controller's lock
// is released on either outcome, through the local pointer that took it.
BOOL COleRecording::SendAll(bool full) {
  if (m_rastrion == nullptr) return FALSE;
  IOldRastrion* rastrion = m_rastrion;
  // The controller's own lock keeps it from acting on a half-written parameter set.
  rastrion->LockHardware(1);
  BOOL ok = (full ? WriteRecordingBlock(false) : SendToHardware()) && GetTrackList()->SendAllToHardware() &&
            GetLaserList()->SendAllToHardware() && GetTimerList()->SendAllToHardware() &&
            GetMarkerList()->SendAllToHardware();
  rastrion->LockHardware(0);
  // The controller works the spacings out from the tracks too (a camera
  // track's are the camera's pixels): read again once they are all there.
  if (ok) ReceiveFromHardware();
  return ok;
}

BOOL COleRecording::ReceiveAllFromHardware() {
  BOOL ok = ReceiveFromHardware();
  for (COleCollectionCommandTarget* c : {static_cast<COleCollectionCommandTarget*>(GetTrackList()),
                                         static_cast<COleCollectionCommandTarget*>(GetLaserList()),
                                         static_cast<COleCollectionCommandTarget*>(GetTimerList()),
                                         static_cast<COleCollectionCommandTarget*>(GetMarkerList())})
    ok = c->ReceiveAllFromHardware() && ok;
  return ok;
}

// Empties the controller's timers, markers and tracks before adding the lists anew, so old entries
// cannot sit beside new ones or shift their indexes. Entries must exist before SendAllToHardware
// can fill them. Stops at the first list that cannot be added.
BOOL COleRecording::RebuildInHardware() {
  if (m_hardwareLock != 0) return TRUE;
  COleCollectionCommandTarget* all[] = {GetTrackList(), GetLaserList(), GetTimerList(), GetMarkerList()};
  if (m_rastrion) {
    short ok = 0;
    m_rastrion->TimersDeleteAll(&ok);
    m_rastrion->MarkersDeleteAll(&ok);
    m_rastrion->TracksDeleteAll(&ok);
  }
  for (COleCollectionCommandTarget* collection : all)
    if (!collection->AddAllToHardware()) return FALSE;
  return SendAllToHardware() && SendToHardware();
}

// Drops any earlier connection first, so a failed call leaves the recording unconnected. The stand
// is read before references are taken, and a failed rebuild gives them back through Disconnect.
// fcsController may be null; the other two may not.
BOOL COleRecording::Connect(IDispatch* hardwareDocument, IOldRastrion* rastrion, IFcsController* fcsController) {
  Disconnect();
  if (hardwareDocument == nullptr || rastrion == nullptr || !ReadStandState(hardwareDocument)) return FALSE;
  rastrion->AddRef();
  m_rastrion = rastrion;
  if (fcsController) fcsController->AddRef();
  m_fcsController = fcsController;
  if (!RebuildInHardware()) {
    Disconnect();
    return FALSE;
  }
  return TRUE;
}

// Each pointer is nulled after its release, so a second call does nothing.
void COleRecording::Disconnect() {
  if (m_rastrion) m_rastrion->Release();
  m_rastrion = nullptr;
  if (m_fcsController) m_fcsController->Release();
  m_fcsController = nullptr;
}

void COleRecording::Detach() {
  // A client may hold the recording on: its changes reach nobody now.
  m_eventPart.m_linkA = nullptr;
  m_databaseOwnerPart.m_linkA = nullptr;
  // The lists detach while the controller is still connected, because items such as markers ask
  // for it to delete their entries.
  DetachCollections();
  Disconnect();
  COleAndDatabaseCommandTarget::Detach();
}

// Returns the old state so that nested callers can restore it. An outer lock gets 0 and an inner
// one gets 1; restoring 1 sends nothing, and restoring 0 sends all that was held back. The outcome
// of that send is not reported.
short COleRecording::LockHardware(short lock) {
  const short previous = m_hardwareLock;
  m_hardwareLock = lock;
  if (previous != 0 && lock == 0) SendAllToHardware();
  return previous;
}

// Waits until neither a scan nor a bleach runs. The state is asked at least once, even with a
// timeout of 0. With 250 ms it is asked at about 0, 100, 200 and 300 ms, so the wait can outlast
// the timeout by up to one interval. FALSE means either a timeout or a failed call.
BOOL COleRecording::PollScanEnd(IOldRastrion* rastrion, DWORD timeoutMs) {
  uint64_t deadline = yrel::platform::DeadlineAfter(timeoutMs);
  for (;;) {
    short scanning = 0, bleaching = 0;
    if (FAILED(rastrion->IsScanning(&scanning)) || FAILED(rastrion->IsBleaching(&bleaching))) return FALSE;
    if (!scanning && !bleaching) return TRUE;
    if (yrel::platform::MsUntil(deadline) == 0) return FALSE;
    Sleep(kPollMs);
  }
}

BOOL COleRecording::WaitForScanEnd(DWORD timeoutMs) {
  return m_rastrion != nullptr && PollScanEnd(m_rastrion, timeoutMs);
}

// Halts only if something is running; an idle controller gets no Halt and the call succeeds at
// once. A scan may need time to stop after Halt, hence the polling.
BOOL COleRecording::HaltAndWaitForScanEnd(DWORD timeoutMs) {
  if (m_rastrion == nullptr) return FALSE;
  short scanning = 0, bleaching = 0;
  if (FAILED(m_rastrion->IsScanning(&scanning)) || FAILED(m_rastrion->IsBleaching(&bleaching))) return FALSE;
  if (!scanning && !bleaching) return TRUE;
  m_rastrion->Halt();
  return PollScanEnd(m_rastrion, timeoutMs);
}
