// The recording's face as a row of a recording database: its own row of
// "Recordings", and loading, saving and deleting it with its whole tree.
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleLasers.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTimers.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/parameters/RecordingDatabaseSchema.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "dataserver/parameters/RecordingThumbnail.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/TempFile.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WaitCursor.h"

namespace {

// Moves a recording between memory and a database file, one row of "Recordings" plus the rows of
// its tracks, lasers, timers and markers. Loading picks the columns by the file's version and
// fills in values for those an older file lacks. Saving first converts an older file, then writes
// row and tree in one transaction and, for a move, deletes the old row afterwards. The conversion
// itself loads each recording from the old file and saves it into a new one, which then takes the
// old file's place.
constexpr DWORD kMsgCannotRead = 0x13000CC5u;   // "Can not read from database \" %s \""
constexpr DWORD kMsgCannotWrite = 0x13000CC6u;  // "Can not write to database \" %s \""
constexpr DWORD kMsgIncomplete = 0x13000D4Au;   // the recordset lacks expected information
constexpr DWORD kMsgInvalidSave = 0x12000CD4u;  // "Internal program error.\nInvalid parameter for save image!"
// Combined with a message code by OR, as LoadFromOpenDatabase does for a quiet load.
constexpr DWORD kSilent = 0x00200000u;
constexpr DWORD kMsgDatabaseAccessError = 0x13000CC8u;  // "Database access error "
constexpr DWORD kMsgCannotMoveFile = 0x13100CA4u;       // "Can not move the file\n%s\nto\n%s"
constexpr DWORD kMsgNoTemporaryName = 0x13100E83u;       // "Can not construct a name for the temporary file..."
constexpr DWORD kMsgOldDatabaseUnreadable = 0x13000D83u;  // "Unable to open database. \n%s"
constexpr DWORD kAskConvertDatabase = 0x65000D9Fu;     // the database is older: convert it? (Yes/No)
constexpr long kCurrentVersion = MakeDatabaseVersion(3, 3);

// Shared by all recordings and atomic, as it is read and exchanged without a recording's lock;
// null means that saving builds no block.
std::atomic<COleRecording::FastViewBuilder> g_fastViewBuilder{nullptr};

bool BadSpacing(double s) { return std::isnan(s) || s < 0 || s > 100000; }

// DAO transactions belong to a workspace, so the one that owns the open database must be used for
// them to cover its changes.
CDaoWorkspace* WorkspaceOf(CDaoDatabaseAccess& access) {
  CDaoDatabase* database = access.Database();
  return database && database->m_pWorkspace ? database->m_pWorkspace : CDaoWorkspace::Default();
}

// Runs body inside a transaction of the access's workspace; rolls back
// unless body succeeded and the commit did.
template <class Body>
BOOL InTransaction(CDaoDatabaseAccess& access, Body body) {
  // The body runs outside the try blocks, so it has to handle its own exceptions: one that escaped
  // would skip both commit and rollback.
  CDaoWorkspace* workspace = WorkspaceOf(access);
  try {
    workspace->BeginTrans();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  BOOL ok = body();
  try {
    if (ok)
      workspace->CommitTrans();
    else
      workspace->Rollback();
  } catch (CException* e) {
    // MFC exceptions are thrown as pointers and freed with Delete. After a failed commit the
    // transaction is still rolled back, and a failure of that rollback changes nothing more, as
    // the result is already FALSE.
    e->Delete();
    ok = FALSE;
    try {
      workspace->Rollback();
    } catch (CException* again) {
      again->Delete();
    }
  }
  return ok;
}

}  // namespace

// Two results: the return value tells whether the row was found, ok whether its columns and its
// tree were read completely. A caller can so keep a recording that lacks some values.
BOOL COleRecording::ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long v, long id) {
  ok = FALSE;
  CSafeString sql;
  if (access == nullptr || !sql.Format("SELECT * FROM [Recordings] WHERE [IDRecording] = %ld;", id)) return FALSE;
  CDaoDatabaseAccess row(*access);
  if (!row.OpenRecordset(sql) || !row.MoveFirst(TRUE)) return FALSE;
  // True when the file's version is at least the one given; it guards the columns that older files
  // do not have.
  auto at = [v](long major, long minor) { return v >= MakeDatabaseVersion(major, minor); };
  // Used at the end for files before 1.4, once the tracks have been read and there are channels to
  // set: 8 makes them type 1, 12 makes them type 2.
  long sampleSize = 8;
  Lock();
  const double big = DBL_MAX;
  BOOL flag = FALSE;
  auto readFlag = [&](long& field, const char* column) {
    BOOL r = row.GetFieldBool(flag, column, FALSE);
    field = flag ? 1 : 0;
    return r;
  };
  // Joined with & and not &&, so that one failing column does not keep the others from being read.
  ok = row.GetFieldLong(m_recordingId, "IDRecording", 0, LONG_MIN, LONG_MAX) &
       row.GetFieldString(m_name, "RecordingName", "") & row.GetFieldString(m_description, "Description", "") &
       row.GetFieldString(m_notes, "Notes", "") & row.GetFieldString(m_sampleData, "SampleData", "") &
       row.GetFieldLong(m_samplesPerLine, "SamplesPerLine", 0, LONG_MIN, LONG_MAX) &
       row.GetFieldLong(m_linesPerPlane, "LinesPerPlane", 0, LONG_MIN, LONG_MAX) &
       row.GetFieldLong(m_planesPerVolume, "PlanesPerStack", 0, LONG_MIN, LONG_MAX) &
       row.GetFieldLong(m_stacksPerRecord, "StacksPerRecord", 0, LONG_MIN, LONG_MAX) &
       row.GetFieldDouble(m_sampleSpacing, "SpacingSample", 0, -big, big) &
       row.GetFieldDouble(m_lineSpacing, "SpacingLine", 0, -big, big) &
       row.GetFieldDouble(m_planeSpacing, "SpacingPlane", 0, -big, big) &
       row.GetFieldDouble(m_rotation, "Rotation", 0, -big, big) &
       row.GetFieldDouble(m_nutation, "Nutation", 0, -big, big) &
       row.GetFieldDouble(m_precession, "Precession", 0, -big, big) &
       row.GetFieldDouble(m_sample0X, "Sample0X", 0, -big, big) &
       row.GetFieldDouble(m_sample0Y, "Sample0Y", 0, -big, big) &
       row.GetFieldDouble(m_sample0Z, "Sample0Z", 0, -big, big) &
       row.GetFieldDate(m_sample0Time, "Sample0Time", CurrentDate()) &
       row.GetFieldString(m_availableObjective, "IDAvailableObjective", "") &
       readFlag(m_isOriginalScanData, "IsOriginalScanData") &
       row.GetFieldString(m_processingSummary, "ProcessingSummary", "") & readFlag(m_timeSeries, "Timeseries") &
       row.GetFieldString(m_specialScanMode, "SpecialScanMode", "");
  if (at(3, 3))
    readFlag(m_limitedZRangeForRois, "LimitedZRangeForROIs");
  else
    m_limitedZRangeForRois = 0;
  if (at(3, 1)) {
    ok &= row.GetFieldLong(m_cameraBinning, "CameraBinning", 0, LONG_MIN, LONG_MAX) &
          row.GetFieldLong(m_cameraSuperSampling, "CameraSuperSampling", 0, LONG_MIN, LONG_MAX) &
          row.GetFieldLong(m_cameraFrameWidth, "CameraFrameWidth", 0, LONG_MIN, LONG_MAX) &
          row.GetFieldLong(m_cameraFrameHeight, "CameraFrameHeight", 0, LONG_MIN, LONG_MAX) &
          row.GetFieldDouble(m_cameraOffsetX, "CameraOffsetX", 0, -big, big) &
          row.GetFieldDouble(m_cameraOffsetY, "CameraOffsetY", 0, -big, big);
  } else {
    // Fixed camera values for files before 3.1, so that none are left over from what this object
    // held before.
    m_cameraBinning = 1;
    m_cameraSuperSampling = 0;
    m_cameraFrameWidth = 768;
    m_cameraFrameHeight = 512;
    m_cameraOffsetX = m_cameraOffsetY = 0;
  }
  if (at(2, 6)) {
    ok &= row.GetFieldDouble(m_bcFirst, "PositionBCCorrectionFirst", 0, -big, big) &
          row.GetFieldDouble(m_bcLast, "PositionBCCorrectionLast", 0, -big, big) &
          readFlag(m_useABCCorrection, "BCCorrection");
  } else {
    m_bcFirst = m_bcLast = 0;
    m_useABCCorrection = 0;
  }
  if (at(2, 9))
    ok &= row.GetFieldLong(m_interpolationY, "InterpolationY", 0, LONG_MIN, LONG_MAX);
  else
    m_interpolationY = 1;
  if (at(2, 4))
    ok &= row.GetFieldString(m_user, "User", "");
  else
    m_user.Empty();
  if (at(1, 6)) {
    ok &= row.GetFieldString(m_startScanTriggerIn, "StartScanTriggerIn", "") &
          row.GetFieldString(m_stopScanTriggerIn, "StopScanTriggerIn", "") &
          row.GetFieldString(m_startScanTriggerOut, "StartScanTriggerOut", "") &
          row.GetFieldString(m_stopScanTriggerOut, "StopScanTriggerOut", "") &
          row.GetFieldLong(m_startScanEvent, "StartScanEvent", 0, LONG_MIN, LONG_MAX) &
          row.GetFieldLong(m_stopScanEvent, "StopScanEvent", 0, LONG_MIN, LONG_MAX) &
          readFlag(m_useRois, "UseROIs") & readFlag(m_fitFramesizeToRois, "ReducedMemoryForROIs") &
          row.GetFieldDate(m_startScanTime, "StartScanTime", 0) & row.GetFieldDate(m_stopScanTime, "StopScanTime", 0);
  } else {
    m_useRois = m_fitFramesizeToRois = 0;
  }
  if (at(1, 4)) {
    ok &= row.GetFieldDouble(m_zoomX, "ZoomX", -1.0, -big, big) & row.GetFieldDouble(m_zoomY, "ZoomY", -1.0, -big, big) &
          row.GetFieldDouble(m_zoomZ, "ZoomZ", -1.0, -big, big) & row.GetFieldString(m_scanMode, "ScanMode", "") &
          row.GetFieldString(m_scanType, "ScanType", "") &
          row.GetFieldLong(m_scanDirection, "ScanDirection", 0, LONG_MIN, LONG_MAX);
  } else {
    // Files before 1.4 have no zoom columns; -1 marks the zoom as unset, the same value that
    // serves as default for the newer columns. The scan mode comes from the column "Type" there.
    m_zoomX = m_zoomY = m_zoomZ = -1.0;
    ok &= row.GetFieldString(m_scanMode, "Type", "") & row.GetFieldLong(sampleSize, "SampleSize", 8, LONG_MIN, LONG_MAX);
    m_scanType.Empty();
    m_scanDirection = 0;
  }
  const char* const imageColumns[5] = {"ImagesWidth", "ImagesHeight", "ImagesNumberPlanes", "ImagesNumberStacks",
                                       "ImagesNumberChannels"};
  // The image sizes do not count towards ok: a row without them is still complete, and -1 marks
  // them as unknown.
  for (int i = 0; i < 5; ++i) {
    if (at(1, 3))
      row.GetFieldLong(m_images[i], imageColumns[i], -1, LONG_MIN, LONG_MAX);
    else
      m_images[i] = -1;
  }
  // A Y zoom that is missing or too small follows X: X = 2 with Y = -1 gives 2 for both. If both
  // are -1, both stay unset.
  if (std::isnan(m_zoomY) || m_zoomY < 0.01) m_zoomY = m_zoomX;
  // The extent is reset with its spacing, as a width kept beside an unusable spacing would no
  // longer match it.
  if (BadSpacing(m_sampleSpacing)) m_sampleSpacing = m_planeWidth = -1.0;
  if (BadSpacing(m_planeSpacing)) m_planeSpacing = m_volumeDepth = -1.0;
  if (BadSpacing(m_lineSpacing)) m_lineSpacing = m_planeHeight = -1.0;
  m_recordingId = id;
  // The block belongs to the previous contents; left in place, the next StoreRecordRow could write
  // it into this recording's row.
  m_fastViewBlock.clear();
  row.CloseRecordset();
  COleCollectionCommandTarget* all[] = {GetTrackList(), GetLaserList(), GetTimerList(), GetMarkerList()};
  for (COleCollectionCommandTarget* collection : all) {
    // Timers and lasers of versions without their tables are simply absent.
    CSafeString query;
    // The list is emptied because the object may still hold members from before the load; ok is
    // left alone.
    if (!collection->FormatSelect(query, v, id)) {
      collection->RemoveAll();
      continue;
    }
    // ReadRecords stands on the left of && so that each list is read even after an earlier one
    // failed.
    ok = collection->ReadRecords(access, v, id) && ok;
  }
  // Older rows keep one sample size for every image channel.
  if (!at(1, 4))
    for (long n = 0, count = GetNumberOfChannels(); n < count; ++n) SetImageChannelDataType(n, sampleSize < 9 ? 1 : 2);
  Unlock();
  return TRUE;
}

// With 0 as the existing id this adds a new row, even if the recording already has one in this
// file.
BOOL COleRecording::WriteRecordRow(CDaoDatabaseAccess* access, long v, const BYTE* thumbnail) {
  return StoreRecordRow(access, v, thumbnail, 0);
}

// The columns are written without regard to v, which is just passed on to the lists;
// SaveToDatabase therefore converts an older file before it comes here. m_recordingId takes the id
// of the row written, so a caller must put the old one back on failure.
BOOL COleRecording::StoreRecordRow(CDaoDatabaseAccess* access, long v, const BYTE* thumbnail, long existingId) {
  if (access == nullptr) return FALSE;
  CDaoDatabaseAccess row(*access);
  // The existing row is edited in place when it is still there.
  bool edit = existingId > 0 &&
              row.OpenRecordset("SELECT * FROM [Recordings] WHERE [IDRecording] = ?;", {COleVariant(existingId)}) &&
              !row.IsEOF();
  // Without an existing row, or if it has vanished, the recording gets a new row and with it a new
  // id.
  if (edit ? !row.Edit() : !row.OpenRecordset("SELECT * FROM [Recordings];") || !row.AddNew()) return FALSE;
  Lock();
  // In these two modes the stored members are written directly, not the values the getters return.
  bool meanOfRoi = ModeIs("MeanOfRoi") || ModeIs("StackMeanOfRoi");
  long samples = meanOfRoi ? m_samplesPerLine : GetSamplesPerLine();
  long lines = meanOfRoi ? m_linesPerPlane : GetLinesPerPlane();
  // The last term reads instead of writing: it fetches the row's id before Update, since the
  // deletes and the lists below need it. The mode "LineSelect" is stored as "Line".
  BOOL ok = row.SetFieldString(m_name, "RecordingName") & row.SetFieldString(m_description, "Description") &
            row.SetFieldString(m_notes, "Notes") & row.SetFieldString(m_user, "User") &
            row.SetFieldString(m_sampleData, "SampleData") & row.SetFieldLong(samples, "SamplesPerLine") &
            row.SetFieldLong(lines, "LinesPerPlane") & row.SetFieldLong(m_interpolationY, "InterpolationY") &
            row.SetFieldLong(GetPlanesPerVolume(), "PlanesPerStack") &
            row.SetFieldLong(GetStacksPerRecord(), "StacksPerRecord") &
            row.SetFieldDouble(m_sampleSpacing, "SpacingSample") & row.SetFieldDouble(m_lineSpacing, "SpacingLine") &
            row.SetFieldDouble(m_planeSpacing, "SpacingPlane") & row.SetFieldDouble(m_rotation, "Rotation") &
            row.SetFieldDouble(m_nutation, "Nutation") & row.SetFieldDouble(m_precession, "Precession") &
            row.SetFieldDouble(m_sample0X, "Sample0X") & row.SetFieldDouble(m_sample0Y, "Sample0Y") &
            row.SetFieldDouble(m_sample0Z, "Sample0Z") & row.SetFieldDate(m_sample0Time, "Sample0Time") &
            row.SetFieldString(m_availableObjective, "IDAvailableObjective") &
            row.SetFieldDouble(m_zoomX, "ZoomX") & row.SetFieldDouble(m_zoomY, "ZoomY") &
            row.SetFieldDouble(m_zoomZ, "ZoomZ") & row.SetFieldBool(m_isOriginalScanData != 0, "IsOriginalScanData") &
            row.SetFieldString(m_processingSummary, "ProcessingSummary") &
            row.SetFieldLong(m_images[0], "ImagesWidth") & row.SetFieldLong(m_images[1], "ImagesHeight") &
            row.SetFieldLong(m_images[2], "ImagesNumberPlanes") & row.SetFieldLong(m_images[3], "ImagesNumberStacks") &
            row.SetFieldLong(m_images[4], "ImagesNumberChannels") &
            row.SetFieldString(ModeIs("LineSelect") ? "Line" : static_cast<const char*>(m_scanMode), "ScanMode") &
            row.SetFieldString(m_scanType, "ScanType") &
            row.SetFieldString(m_startScanTriggerIn, "StartScanTriggerIn") &
            row.SetFieldString(m_stopScanTriggerIn, "StopScanTriggerIn") &
            row.SetFieldString(m_startScanTriggerOut, "StartScanTriggerOut") &
            row.SetFieldString(m_stopScanTriggerOut, "StopScanTriggerOut") &
            row.SetFieldLong(m_startScanEvent, "StartScanEvent") & row.SetFieldLong(m_stopScanEvent, "StopScanEvent") &
            row.SetFieldDate(m_startScanTime, "StartScanTime") & row.SetFieldDate(m_stopScanTime, "StopScanTime") &
            row.SetFieldBool(m_useRois != 0, "UseROIs") &
            row.SetFieldBool(m_fitFramesizeToRois != 0, "ReducedMemoryForROIs") &
            row.SetFieldBool(m_limitedZRangeForRois != 0, "LimitedZRangeForROIs") &
            row.SetFieldBool(m_timeSeries != 0, "Timeseries") &
            row.SetFieldString(m_specialScanMode, "SpecialScanMode") &
            row.SetFieldLong(m_scanDirection, "ScanDirection") &
            row.SetFieldDouble(m_bcFirst, "PositionBCCorrectionFirst") &
            row.SetFieldDouble(m_bcLast, "PositionBCCorrectionLast") &
            row.SetFieldBool(m_useABCCorrection != 0, "BCCorrection") &
            row.SetFieldLong(m_cameraBinning, "CameraBinning") &
            row.SetFieldLong(m_cameraSuperSampling, "CameraSuperSampling") &
            row.SetFieldLong(m_cameraFrameWidth, "CameraFrameWidth") &
            row.SetFieldLong(m_cameraFrameHeight, "CameraFrameHeight") &
            row.SetFieldDouble(m_cameraOffsetX, "CameraOffsetX") & row.SetFieldDouble(m_cameraOffsetY, "CameraOffsetY") &
            row.GetFieldLong(m_recordingId, "IDRecording", 0, LONG_MIN, LONG_MAX);
  // Without a thumbnail the column is not touched, so a row edited in place keeps the picture it
  // had; an empty block below likewise keeps the old one.
  if (thumbnail) ok &= WriteThumbnail(&row, thumbnail, "Thumbnail");
  if (!m_fastViewBlock.empty())
    ok &= row.SetFieldBinary(m_fastViewBlock.data(), static_cast<long>(m_fastViewBlock.size()), "FastViewInformation");
  // If a column failed, Update is skipped and closing the recordset drops the pending row.
  ok = ok && row.Update();
  row.CloseRecordset();
  if (ok && edit) {
    // The rows of the tree are written anew (their own rows cascade).
    for (const char* table : {"Tracks", "Lasers", "Timers", "Markers"}) {
      try {
        CSafeString sql;
        // After a first failure the remaining tables are skipped. Without these deletes an
        // overwritten recording would have its old tracks beside the new ones.
        ok = ok && sql.Format("DELETE FROM [%s] WHERE [IDRecording] = ?", table);
        if (ok) access->Database()->Execute(sql, {COleVariant(m_recordingId)});
      } catch (CException* e) {
        e->Delete();
        ok = FALSE;
      }
    }
  }
  if (ok) {
    COleCollectionCommandTarget* all[] = {GetTrackList(), GetLaserList(), GetTimerList(), GetMarkerList()};
    // Empty lists are skipped. A failing list does not stop the others, but ok = FALSE makes
    // InTransaction roll all of them back.
    for (COleCollectionCommandTarget* collection : all)
      if (collection->GetCount() > 0 && !collection->WriteRecords(access, v, m_recordingId)) ok = FALSE;
  }
  Unlock();
  return ok;
}

BOOL COleRecording::LoadFromDatabase(const char* path, long recordingId, BOOL quiet) {
  CDaoDatabaseAccess access;
  if (!access.Open(path, FALSE)) return FALSE;
  return LoadFromOpenDatabase(access, path, recordingId, quiet);
}

// FALSE means the row could not be read at all. An incomplete recording is reported, silently if
// quiet, and still loaded with TRUE.
BOOL COleRecording::LoadFromOpenDatabase(CDaoDatabaseAccess& access, const char* path, long recordingId, BOOL quiet) {
  BOOL ok = FALSE;
  if (!ReadRecord(ok, &access, ReadDatabaseVersion(&access), recordingId)) {
    ReportMessage(kMsgCannotRead, path);
    return FALSE;
  }
  Lock();
  m_databasePath.Assign(path);
  CloseMultiplexGaps();
  Unlock();
  if (!ok) ReportMessage(quiet ? (kMsgIncomplete | kSilent) : kMsgIncomplete);
  return TRUE;
}

// Closes gaps so that orders run from 1 without a break, which walks such as GetNumberOfChannels
// rely on. Orders 1, 3, 4 become 1, 2, 3: track 3 moves to 2, then 4 to 3, so the sequence of the
// tracks is kept. The caller holds the lock.
void COleRecording::CloseMultiplexGaps() {
  COleTracks* tracks = GetTrackList();
  // The highest order can lie above the number of tracks, so the search for the next track must
  // run up to it and not just to the count.
  long highest = 0;
  for (long i = 0; i < tracks->GetCount(); ++i)
    if (auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i))) highest = std::max(highest, track->GetMultiplexOrder());
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    if (GetTrackByMultiplexOrder(order)) continue;
    COleTrack* next = nullptr;
    for (long above = order + 1; above <= highest && next == nullptr; ++above) next = GetTrackByMultiplexOrder(above);
    if (next == nullptr) break;
    // Read before the track is renumbered, because the references still carry the old order. When
    // order 3 moves to 2, a source track of 2 becomes 1.
    long moved = next->GetMultiplexOrder();
    next->SetMultiplexOrder(order);
    // Calculations name their source tracks by zero-based order.
    for (long i = 0; i < tracks->GetCount(); ++i) {
      auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
      COleDataChannels* channels = track ? track->DataChannels() : nullptr;
      for (long c = 0; channels && c < channels->GetCount(); ++c) {
        auto* channel = static_cast<COleDataChannel*>(channels->GetItemAt(c));
        if (channel == nullptr || channel->GetRatioType() == eRatioInvalid) continue;
        if (channel->GetRatioTrack1() == moved - 1) channel->SetRatioTrack1(order - 1);
        if (channel->GetRatioTrack2() == moved - 1) channel->SetRatioTrack2(order - 1);
      }
    }
  }
}

BOOL COleRecording::SaveToDatabase(const char* path, const BYTE* thumbnail, BOOL moveRecord) {
  if (path == nullptr) {
    ReportMessage(kMsgInvalidSave);
    return FALSE;
  }
  Lock();
  // A move needs a place to move from; a recording that was never loaded or saved is simply
  // written.
  const bool move = moveRecord && !m_databasePath.IsEmpty();
  // Path and id are kept here because both members change during the save, while the old row is
  // still needed at the end.
  CSafeString oldPath;
  BOOL copied = oldPath.Assign(m_databasePath);
  long oldId = m_recordingId;
  Unlock();
  if (!copied) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  CDaoDatabaseAccess access;
  if (!access.Open(path, FALSE)) return FALSE;
  long version = ReadDatabaseVersion(&access);
  if (version < kCurrentVersion) {
    // Without a Yes nothing is converted or saved.
    if (ReportMessage(kAskConvertDatabase, path) != IDYES) return FALSE;
    // Closed because UpgradeDatabase replaces the file; it is opened again afterwards to write
    // into the new one.
    access.Close();
    long upgradedId = oldId;
    if (!UpgradeDatabase(path, upgradedId)) return FALSE;
    // Only a recording that lived in the converted file has a new id there.
    if (move && std::strcmp(oldPath, path) == 0) oldId = upgradedId;
    if (!access.Open(path, FALSE)) return FALSE;
    // The file now has the current format: written as such, nothing of the row is left out.
    version = ReadDatabaseVersion(&access);
  }
  // The description the image database shows, made by its builder.
  if (FastViewBuilder builder = g_fastViewBuilder.load()) {
    std::vector<BYTE> block;
    if (!builder(this, block)) {
      ReportMessage(kMsgLowOnMemory);
      return FALSE;
    }
    // Stored before the transaction starts, since StoreRecordRow takes the block from the member.
    // A builder that fails has so far changed nothing in the database.
    SetFastViewBlock(block.data(), static_cast<long>(block.size()));
  }
  // Saving over the recording's own row keeps the row and its id; the
  // whole of it is one transaction, so a failure leaves the old row.
  const bool overwrite = move && oldId > 0 && strcasecmp(oldPath, path) == 0;
  long previousId = m_recordingId;
  if (!InTransaction(access, [&] { return StoreRecordRow(&access, version, thumbnail, overwrite ? oldId : 0); })) {
    // StoreRecordRow may already have taken the id of a row that the rollback removed.
    m_recordingId = previousId;
    ReportMessage(kMsgCannotWrite, path);
    return FALSE;
  }
  Lock();
  m_databasePath.Assign(path);
  Unlock();
  // The old row goes only after the new one is committed, so a failed save cannot lose the
  // recording. If the delete fails, the recording stays in both places and the save still returns
  // TRUE.
  if (move && !overwrite) {
    access.Close();
    DeleteFromDatabase(oldPath, oldId);
  }
  return TRUE;
}

BOOL COleRecording::DeleteFromDatabase(const char* path, long recordingId) {
  if (path == nullptr || *path == 0) return FALSE;
  CDaoDatabaseAccess access;
  if (!access.Open(path, FALSE)) return FALSE;
  // The return type is spelled out because the body returns a bool in one place and FALSE, an int,
  // in the other, from which none can be deduced.
  return InTransaction(access, [&]() -> BOOL {
    try {
      access.Database()->Execute("DELETE FROM [Recordings] WHERE [IDRecording] = ?", {COleVariant(recordingId)});
      // An id that matches no row counts as a failure, so TRUE means that a row was really
      // deleted.
      return access.Database()->GetRecordsAffected() > 0;
    } catch (CException* e) {
      e->Delete();
      return FALSE;
    }
  });
}

// On success recordingId becomes the id the same recording has in the new file; if the file does
// not contain it, or on failure, it keeps its value.
BOOL COleRecording::UpgradeDatabase(const char* path, long& recordingId) {
  if (path == nullptr || *path == 0) return FALSE;
  CWaitCursor wait;
  namespace fs = std::filesystem;
  // The converted database is written under a temporary name beside the old
  // one and replaces it only when complete; the old file stays as the backup.
  CSafeString file, drive, dir;
  char temporary[MAX_PATH] = {};
  if (!file.Assign(path) || !file.SplitPath(&drive, &dir, nullptr, nullptr) || !drive.Append(dir) ||
      !GetTempFileName(drive.IsEmpty() ? "." : static_cast<const char*>(drive), "kqv", 0, temporary)) {
    ReportMessage(kMsgNoTemporaryName);
    return FALSE;
  }
  std::string target = path, fresh = temporary, backup = target + ".bak";
  std::error_code error;
  // GetTempFileName with 0 also creates the file; it is removed so that the new database can be
  // created under that name.
  fs::remove(fresh, error);
  if (!CreateEmptyUserDatabase(fresh.c_str())) return FALSE;
  std::vector<long> ids;
  {
    // The ids are collected first, and this block closes the database before the recordings are
    // loaded one by one and the file is replaced.
    CDaoDatabaseAccess old;
    if (!old.Open(path, FALSE) || !old.OpenRecordset("Select * From [Recordings]")) {
      ReportMessage(kMsgOldDatabaseUnreadable, path);
      fs::remove(fresh, error);
      return FALSE;
    }
    while (!old.IsEOF()) {
      long id = 0;
      old.GetFieldLong(id, "IDRecording", 0, LONG_MIN, LONG_MAX);
      ids.push_back(id);
      if (!old.MoveNext(TRUE)) break;
    }
  }
  long newId = recordingId;
  for (long id : ids) {
    COleRecording* copy = new COleRecording;
    // Not quiet: the user learns which old rows lack something.
    BOOL ok = copy->LoadFromDatabase(path, id, FALSE);
    if (ok) {
      BYTE* thumbnail = ReadThumbnail(path, id);
      // FALSE for moveRecord adds a new row to the new file and leaves the old file as it is. The
      // thumbnail is read separately because the loaded recording does not carry it.
      ok = copy->SaveToDatabase(fresh.c_str(), thumbnail, FALSE);
      std::free(thumbnail);
    }
    // The id was assigned by the save and must be read before Release. If recording 7 gets id 3 in
    // the new file, newId becomes 3.
    if (ok && id == recordingId) newId = copy->m_recordingId;
    copy->Release();
    // One recording that cannot be converted ends the whole conversion: the new file is removed
    // and the old one has not been touched.
    if (!ok) {
      ReportMessage(kMsgDatabaseAccessError);
      fs::remove(fresh, error);
      return FALSE;
    }
  }
  // Open image databases let go of the file while it is replaced.
  m_databaseOwnerPart.ReleaseDatabaseFile(reinterpret_cast<LinkWord>(path));
  fs::copy_file(target, backup, fs::copy_options::overwrite_existing, error);
  // The replacement runs only when the backup was copied; its errno is turned into the same error,
  // so both failures are handled below.
  if (!error && !yrel::platform::CommitReplacement(fresh, target)) error = std::error_code(errno, std::generic_category());
  if (error) {
    ReportMessage(kMsgCannotMoveFile, fresh.c_str(), path);
    fs::remove(fresh, error);
    return FALSE;
  }
  // Told only after the replacement has succeeded, as the counterpart of the release above.
  m_databaseOwnerPart.DatabaseFileReplaced(reinterpret_cast<LinkWord>(path));
  recordingId = newId;
  return TRUE;
}

// Returns the previous builder, so that a caller can put it back later. Passing null switches the
// building off; saves then write whatever block the recording already holds.
COleRecording::FastViewBuilder COleRecording::SetFastViewBuilder(FastViewBuilder builder) {
  return g_fastViewBuilder.exchange(builder);
}
