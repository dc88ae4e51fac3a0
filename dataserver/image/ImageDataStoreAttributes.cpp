// Descriptive data, time line and shared attachments of the image data store.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <strings.h>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/com/SafeArray.h"

namespace {
// A size too small (or not a number) becomes the smallest one; a size above
// one metre is taken for a unit mistake and becomes the default micrometre.
double LimitVoxelSize(double v) {
  // The test is negated because a comparison with NaN is false: v < 1e-20 would let NaN through,
  // while !(v >= 1e-20) catches it along with zero and negative sizes.
  if (!(v >= 1e-20)) return 1e-20;
  // Exactly 1.0 is kept; 2.5 comes back as 1e-6, not as 1.0.
  if (v > 1.0) return 1e-6;
  return v;
}

// Texts of the scan events.
constexpr const char* kBleachStartText = "Bleach start";                      // 3829
constexpr const char* kBleachEndText = "Bleach end";                          // 3828
constexpr const char* kIntervalChangedText = "Time interval changed to %0.3lf s.";  // 3830
}  // namespace

int CImageDataStore::SetVoxelSize(double x, double y, double z) {
  m_voxel[0] = LimitVoxelSize(x), m_voxel[1] = LimitVoxelSize(y), m_voxel[2] = LimitVoxelSize(z);
  return 1;
}

// Each factor is clamped on its own to 0.001..1000, so 0 is stored as 0.001 and 5000 as 1000. If
// the hold fails, the old factors stay and the caller is not told.
void CImageDataStore::SetAspectFactors(double f1, double f2, double f3, double f4) {
  Hold hold(*this);
  if (!hold) return;
  const double in[4] = {f1, f2, f3, f4};
  for (int i = 0; i < 4; ++i) m_aspect[i] = std::clamp(in[i], 0.001, 1000.0);
}

void CImageDataStore::GetAspectFactors(double& f1, double& f2, double& f3, double& f4) const {
  f1 = m_aspect[0], f2 = m_aspect[1], f3 = m_aspect[2], f4 = m_aspect[3];
}

void CImageDataStore::SetScanPosition(double x, double y, double z) {
  m_scanPosition[0] = x, m_scanPosition[1] = y, m_scanPosition[2] = z;
  m_scanPositionValid = TRUE;
}

// The outputs are written even when no position was ever set, so the return value alone tells
// whether they mean anything.
BOOL CImageDataStore::GetScanPosition(double& x, double& y, double& z) const {
  x = m_scanPosition[0], y = m_scanPosition[1], z = m_scanPosition[2];
  return m_scanPositionValid;
}

// Float outranks 12 bit, which outranks 8 bit: codes {1, 2, 1} give 2, and {1, 5, 2} stop at the
// second channel with 5. A store without channels answers 8 bit; 0 means the hold failed.
int CImageDataStore::GetLargestDataType() {
  Hold hold(*this);
  if (!hold) return 0;
  bool twelve = false;
  for (DWORD c = 0; c < m_geometry.m_nChannels; ++c) {
    const int code = m_geometry.GetChannelDataType(static_cast<int>(c));
    if (code == kImageTypeFloat) return kImageTypeFloat;
    twelve = twelve || code == kImageType12Bit;
  }
  return twelve ? kImageType12Bit : kImageType8Bit;
}

// Slots outside 0..3 are ignored. The channel itself is not checked, so a negative number can be
// stored; IsMarkedChannel never matches it, which leaves the slot without effect.
void CImageDataStore::SetMarkedChannel(int slot, int channel) {
  if (slot >= 0 && slot < 4) m_marked[slot] = channel;
}

BOOL CImageDataStore::IsMarkedChannel(int index) const {
  return index >= 0 && std::find(std::begin(m_marked), std::end(m_marked), index) != std::end(m_marked);
}

void CImageDataStore::GetDetectionRange(int channel, double& start, double& end) const {
  start = m_detectionStart.GetAt(channel);
  end = m_detectionEnd.GetAt(channel);
}

// The end is written only after the start was stored. A result of 0 can therefore leave a new
// start beside the old end.
int CImageDataStore::SetDetectionRange(int channel, double start, double end) {
  return m_detectionStart.SetAtGrow(channel, start) && m_detectionEnd.SetAtGrow(channel, end);
}

// Creates the time line on first use, so even a query made through here can bring one into being.
// Code that must not do that goes through ExistingTimeLine. Null means that the hold or the
// allocation failed.
CRecordingTimeLine* CImageDataStore::GetTimeLine() {
  Hold hold(*this);
  if (!hold) return nullptr;
  if (!m_timeLine) m_timeLine = new (std::nothrow) CRecordingTimeLine;
  return m_timeLine;
}

// Events are dropped whatever the count is. A positive count then allocates that many stamps,
// while zero or less removes them.
int CImageDataStore::ResetTimeStamps(int count) {
  CRecordingTimeLine* line = GetTimeLine();
  if (!line) return 0;
  line->ClearEvents();
  if (count <= 0) {
    line->ClearTimeStamps();
    // Zero is a valid request to clear and returns 1; a negative count clears just the same but
    // returns 0.
    return count == 0;
  }
  return line->AllocateTimeStamps(count) != nullptr;
}

BOOL CImageDataStore::HasValidTimeStamps() {
  CRecordingTimeLine* line = GetTimeLine();
  return line && line->HasValidStamps();
}

int CImageDataStore::AddMarker(double time, const char* text) {
  CRecordingTimeLine* line = GetTimeLine();
  return line && line->AddEvent(time, kEventNone, text) >= 0;
}

namespace {

// One event per marker whose trigger input is the record's ("Trigger1" for
// marker index 0), with the marker's description; the count added, -1 on failure.
int AddTriggerEvents(CRecordingTimeLine* line, double time, COleRecording* recording, const BYTE* record) {
  // Without a recording there are no markers to match; that counts as nothing added, not as a
  // failure.
  if (!recording) return 0;
  LONG index = 0;
  // The index lies at byte 12 of the record and counts from 0, the input names from 1: index 2
  // looks for "Trigger3". It is copied out because a byte buffer promises no alignment for a LONG.
  std::memcpy(&index, record + 12, 4);
  CSafeString input;
  if (!input.Format("Trigger%0ld", static_cast<long>(index) + 1)) return -1;
  COleMarkers* markers = recording->GetMarkerList();
  if (!markers) return 0;
  int added = 0;
  for (long i = 0; i < markers->GetCount(); ++i) {
    auto* marker = dynamic_cast<COleMarker*>(markers->GetItemAt(i));
    // List items of another class are passed over, and the input names are compared without regard
    // to case. Several markers may share one input; each then gets its own event at the same time.
    if (!marker || strcasecmp(marker->GetTriggerIn(), input) != 0) continue;
    if (line->AddEvent(time, 0, marker->GetDescription()) < 0) return -1;
    ++added;
  }
  return added;
}

}  // namespace

// Turns a byte array of packed 24-byte records into time line events. A record holds the time at
// byte 0, the kind at 8, a trigger index at 12 and a value at 16. The return is 1 when all records
// were handled, 0 when the block is refused or an event fails; events added before a failure stay.
int CImageDataStore::AddScanEvents(const VARIANT* block, int count, COleRecording* recording) {
  if (!block || count < 0 || V_VT(block) != (VT_ARRAY | VT_UI1) || !V_ARRAY(block)) return 0;
  SAFEARRAY* array = V_ARRAY(block);
  LONG lower = 0, upper = -1;
  // Only a one-dimensional array starting at 0 is taken, so that upper + 1 is its length in bytes.
  // An empty array has upper -1 and length 0, which fits a count of 0.
  if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) || lower != 0 ||
      FAILED(SafeArrayGetUBound(array, 1, &upper)))
    return 0;
  constexpr size_t kRecord = 24;
  // Three records need 72 bytes, so upper must be at least 71. Surplus bytes are ignored.
  if (static_cast<size_t>(upper + 1) < static_cast<size_t>(count) * kRecord) return 0;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) return 0;
  CRecordingTimeLine* line = GetTimeLine();
  int result = line ? 1 : 0;
  // A failure ends the loop through result instead of a return, because the array stays locked
  // until SafeArrayUnaccessData below has run.
  for (int i = 0; result && i < count; ++i) {
    const BYTE* record = static_cast<const BYTE*>(data) + static_cast<size_t>(i) * kRecord;
    double time, value;
    LONG kind;
    std::memcpy(&time, record, 8);
    std::memcpy(&kind, record + 8, 4);
    std::memcpy(&value, record + 16, 8);
    int added = 0;
    // Kinds other than 0 to 4 match no branch; added stays 0 and the record is skipped without an
    // error.
    if (kind == 2) {
      added = line->AddEvent(time, 2, kBleachStartText);
    } else if (kind == 3) {
      added = line->AddEvent(time, 3, kBleachEndText);
    } else if (kind == 4) {
      added = AddTriggerEvents(line, time, recording, record);
    } else if (kind == 0 || kind == 1) {
      CSafeString text;
      // Kinds 0 and 1 are both stored as event type 1. A value of 1.5 gives "Time interval changed
      // to 1.500 s."
      if (!text.Format(kIntervalChangedText, value)) added = -1;
      else added = line->AddEvent(time, 1, text);
    }
    if (added < 0) result = 0;
  }
  SafeArrayUnaccessData(array);
  return result;
}

// Can only shorten the series, and at least one point remains. With 10 points, n = 4 leaves 4, n =
// 0 leaves 1, and n = 10 or a negative n changes nothing.
void CImageDataStore::TruncateTimePoints(int n) {
  Hold hold(*this);
  if (!hold) return;
  if (n < 0 || static_cast<DWORD>(n) >= m_geometry.m_nTimePoints) return;
  m_geometry.m_nTimePoints = n == 0 ? 1 : n;
  // The stamps of the points cut off would be saved as times they never had.
  if (m_timeLine) m_timeLine->KeepTimeStamps(static_cast<int>(m_geometry.m_nTimePoints));
}

// Counterpart of GetTimeLine that never creates one. Null covers both a missing time line and a
// failed hold, and the callers below then compute times from m_interval.
CRecordingTimeLine* CImageDataStore::ExistingTimeLine() {
  Hold hold(*this);
  return hold ? m_timeLine : nullptr;
}

// Times are relative to the first stamp: stamps 5.0 and 7.5 give 2.5 for point 1. If either stamp
// cannot be had, the nominal time is used, so point 3 at an interval of 2 gives 6.
double CImageDataStore::GetTimeOfPoint(int i) {
  double first = 0, stamp = 0;
  CRecordingTimeLine* line = ExistingTimeLine();
  if (line && line->GetTimeStampRaw(i, &stamp) && line->GetTimeStampRaw(0, &first)) return stamp - first;
  return i * m_interval;
}

double CImageDataStore::GetTotalTime() {
  double total = 0;
  CRecordingTimeLine* line = ExistingTimeLine();
  if (line && line->GetDuration(&total)) return total;
  // The nominal total includes the interval after the last point: 10 points at 2 s give 20,
  // although GetTimeOfPoint(9) gives 18.
  return GetGeometry().m_nTimePoints * m_interval;
}

double* CImageDataStore::CreateTimeStampArray() {
  const DWORD count = GetGeometry().m_nTimePoints;
  if (count == 0) return nullptr;
  CRecordingTimeLine* line = ExistingTimeLine();
  // Recorded stamps are used only if they cover all points. With 5 stamps for 10 points the whole
  // array is nominal, so the two kinds of time are not mixed.
  if (line && static_cast<DWORD>(line->GetStampCount()) >= count) return line->GetRelativeTimeStamps(static_cast<int>(count));
  // This array comes from new[] and the store keeps no pointer to it; whoever receives it has to
  // free it with delete[].
  auto* times = new (std::nothrow) double[count];
  if (!times) return nullptr;
  for (DWORD i = 0; i < count; ++i) times[i] = i * m_interval;
  return times;
}

void CImageDataStore::SetLookupTables(CChannelLookupTables* tables) {
  Hold hold(*this);
  if (!hold) return;
  Attach(m_lookup, tables);
  // Tables from outside may have been set up for another number of channels, so they are fitted to
  // the current geometry. SetPaletteTables leaves the count alone.
  if (m_lookup) m_lookup->SetChannelCount(static_cast<int>(m_geometry.m_nChannels));
}

void CImageDataStore::SetPaletteTables(CChannelLookupTables* tables) {
  Hold hold(*this);
  if (!hold) return;
  Attach(m_palette, tables);
}

void CImageDataStore::SetRecording(COleRecording* recording) {
  Hold hold(*this);
  // Setting the same recording again must stop here. Otherwise ReleaseRecording would clear the
  // link to this store and nothing would set it again, although the recording is still held.
  if (!hold || recording == m_recording) return;
  if (recording) {
    recording->AddRef();
    // A recording nobody serves asks this store's owner about database files.
    IDatabaseOwnerLink* owner = recording->GetDatabaseOwnerLink();
    // A link that is already taken is left alone, so a recording served by another owner keeps
    // that owner.
    if (!owner->m_linkA) owner->m_linkA = &m_databaseOwnerPart;
  }
  ReleaseRecording();
  m_recording = recording;
}

// Takes no hold itself; SetRecording calls it with the hold taken.
void CImageDataStore::ReleaseRecording() {
  if (!m_recording) return;
  IDatabaseOwnerLink* owner = m_recording->GetDatabaseOwnerLink();
  // The link is cleared only if it points to this store, and before Release, which may destroy the
  // recording. Left in place, it could outlive the store it points to.
  if (owner->m_linkA == &m_databaseOwnerPart) owner->m_linkA = nullptr;
  m_recording->Release();
  m_recording = nullptr;
}

int CImageDataStore::GetRecording(COleRecording** out) {
  if (!out) return 0;
  *out = nullptr;
  Hold hold(*this);
  if (!hold) return 0;
  if (!m_recording) {
    // No AddRef follows the creation: the object's first reference counts as the store's own, the
    // one ReleaseRecording gives back.
    m_recording = new (std::nothrow) COleRecording;
    if (!m_recording) return 0;
    m_recording->GetDatabaseOwnerLink()->m_linkA = &m_databaseOwnerPart;
  }
  // This reference belongs to the caller, who must release it.
  m_recording->AddRef();
  *out = m_recording;
  return 1;
}

// FALSE also covers a missing recording and a failed hold. The mode name is compared without
// regard to case.
BOOL CImageDataStore::IsTvScan() {
  Hold hold(*this);
  if (!hold || !m_recording) return FALSE;
  return strcasecmp(m_recording->GetScanMode(), "TV") == 0 ? TRUE : FALSE;
}

// Copies the colours from the colour table into the recording. Data type 2 succeeds without
// copying; otherwise both objects must exist. After a result of 0 some channels may still have
// been written.
int CImageDataStore::PushChannelColors() {
  Hold hold(*this);
  if (!hold) return 0;
  if (m_dataType == 2) return 1;
  if (!m_colours || !m_recording) return 0;
  int result = 1;
  // Every channel is written even when an earlier one has no image channel.
  for (DWORD channel = 0; channel < m_geometry.m_nChannels; ++channel)
    if (!m_recording->SetImageChannelColor(static_cast<long>(channel), m_colours->GetChannelColor(static_cast<int>(channel))))
      result = 0;
  return result;
}

BOOL CImageDataStore::ApplyChannelColors() {
  Hold hold(*this);
  if (!hold) return FALSE;
  if (m_dataType == 2) return TRUE;
  // The lookup tables keep no colours: the display reads them from the
  // colour table itself, so only the presence of both is answered.
  return m_colours && m_lookup ? TRUE : FALSE;
}

void CImageDataStore::SetChannelColorTable(CChannelColorTable* table) {
  Hold hold(*this);
  if (!hold) return;
  Attach(m_colours, table);
}

// Creates the tables on first request, sized to the current channel count. If the allocation
// fails, *out becomes null, but if the hold fails it is not touched, so callers should go by the
// return value.
int CImageDataStore::GetLookupTables(CChannelLookupTables** out) {
  if (!out) return 0;
  Hold hold(*this);
  if (!hold) return 0;
  if (!m_lookup) {
    m_lookup = new (std::nothrow) CChannelLookupTables;
    if (m_lookup) m_lookup->SetChannelCount(static_cast<int>(m_geometry.m_nChannels));
  }
  *out = m_lookup;
  // The extra use is the caller's; the one from creation stays with the store.
  if (m_lookup) m_lookup->AddUse();
  return m_lookup != nullptr;
}

int CImageDataStore::GetPaletteTables(CChannelLookupTables** out) {
  if (!out) return 0;
  Hold hold(*this);
  if (!hold) return 0;
  if (!m_palette) {
    m_palette = new (std::nothrow) CChannelLookupTables;
    // The palette set is made for 3 channels, whatever the geometry says.
    if (m_palette) m_palette->SetChannelCount(3);
  }
  *out = m_palette;
  if (m_palette) m_palette->AddUse();
  return m_palette != nullptr;
}

int CImageDataStore::GetChannelColorTable(CChannelColorTable** out) {
  if (!out) return 0;
  Hold hold(*this);
  if (!hold) return 0;
  if (!m_colours) m_colours = new (std::nothrow) CChannelColorTable;
  *out = m_colours;
  if (m_colours) m_colours->AddUse();
  return m_colours != nullptr;
}

// Overlays are numbered from 1, so number n lives in m_overlays[n - 1]. The settings below are
// applied only when the overlay is created here; one handed in through SetOverlay is returned with
// the settings it has.
int CImageDataStore::GetOverlay(int n, CVectorOverlay** out) {
  if (!out || n < 1 || n > kOverlayCount) return 0;
  Hold hold(*this);
  if (!hold) return 0;
  // A reference to the array element, so the assignment below stores the new overlay in the store
  // itself.
  CVectorOverlay*& slot = m_overlays[n - 1];
  if (!slot) {
    slot = new (std::nothrow) CVectorOverlay;
    if (!slot) return *out = nullptr, 0;
    switch (n) {
      case 2: {
        slot->SetColor(255, TRUE);
        slot->SetLineWidth(3, TRUE);
        // Measured regions: circles by area and radius, rectangles by area,
        // width and height, lines by length, angle, width and height, ...
        slot->SetMeasureMode(TRUE);
        const int kindBits[][2] = {{9, 12}, {10, 100}, {11, 114}, {8, 4}, {5, 2}, {4, 6}, {2, 6}, {3, 2}};
        // Kinds missing from the table keep the flags a new overlay starts with.
        for (const auto& kb : kindBits) slot->SetKindMeasureFlags(kb[0], kb[1], TRUE);
        break;
      }
      case 4:
        slot->ShowNumbers(TRUE);
        slot->SetColor(255, TRUE);
        slot->SetLineWidth(3, TRUE);
        slot->SetLabelFontSize(16, TRUE);
        break;
      case 5:
        slot->SetColor(0xFFFFFF, TRUE);
        slot->SetLineWidth(1, TRUE);
        break;
      default:
        slot->SetColor(255, TRUE);
        slot->SetLineWidth(3, TRUE);
        break;
    }
  }
  *out = slot;
  // Counted for the caller on each request, not only on creation.
  slot->AddUse();
  return 1;
}

int CImageDataStore::SetOverlay(int n, CVectorOverlay* overlay) {
  if (n < 1 || n > kOverlayCount) return 0;
  Hold hold(*this);
  if (!hold) return 0;
  Attach(m_overlays[n - 1], overlay);
  return 1;
}
