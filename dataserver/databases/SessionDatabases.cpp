/*
 * Keeps the databases of a session: one guided mode database, made on first use and held until the
 * destructor, and at most one fluorescence collection, replaced at the next opening.
 * ExportToGuidedMode checks a recording, lets the user name a copy and stores it in the guided
 * mode file; ReuseFromGuidedMode goes the other way and loads a stored recording into the current
 * one.
 */
#include "dataserver/databases/SessionDatabases.h"

#include <cstdlib>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/databases/GuidedModeDatabase.h"
#include "dataserver/databases/DyeDatabaseTexts.h"
#include "dataserver/databases/ExportToRoutineModeDialog.h"
#include "dataserver/databases/OleFlurescenceCollection.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

CSessionDatabases::~CSessionDatabases() {
  if (m_pGuidedMode) m_pGuidedMode->ExternalRelease();
  ForgetFluorescence();
}

// The pointer returned stays the session's own and is released by the destructor.
CGuidedModeDatabase* CSessionDatabases::GetGuidedModeDatabase() {
  if (!m_pGuidedMode) m_pGuidedMode = new CGuidedModeDatabase("", FALSE, m_ownerPart);
  return m_pGuidedMode;
}

BOOL CSessionDatabases::GetGuidedModeDatabaseFile(CSafeString& path) {
  return GetGuidedModeDatabase()->ProvideFile(path);
}

// Makes a new object on each call and keeps no pointer to it, so letting it go is up to the
// caller.
CGuidedModeDatabase* CSessionDatabases::OpenDatabaseForReading(const char* path) {
  if (!path || !*path) return nullptr;
  return new CGuidedModeDatabase(path, TRUE, m_ownerPart);
}

void CSessionDatabases::ForgetFluorescence() {
  if (!m_pFluorescence) return;
  m_pFluorescence->Detach();
  m_pFluorescence = nullptr;
}

COleFlurescenceCollection* CSessionDatabases::OpenFluorescenceDatabase(const char* path, const char* sql) {
  // The former collection is let go before the new one is tried, so after a failure none is held.
  ForgetFluorescence();
  CSafeString file;
  if (path && *path) {
    if (!file.Assign(path)) return nullptr;
  } else if (!GetFluorescenceDatabasePath(file)) {
    return nullptr;
  }
  auto* collection = new COleFlurescenceCollection();
  // A collection that fails to load is dropped through Detach, as in ForgetFluorescence, and
  // m_pFluorescence stays null.
  if (!collection->Load(file, sql)) {
    collection->Detach();
    return nullptr;
  }
  m_pFluorescence = collection;
  return collection;
}

namespace {

// Why the recording cannot become a method: the first reason found, in the
// order they are told; 0 when it can.
UINT ExportRefusal(COleRecording& recording, BOOL hasScanInformation, bool& alsoMeanOfRois) {
  alsoMeanOfRois = false;
  if (!hasScanInformation) return kTextExportNoScanInformation;
  const CSafeString mode = recording.GetScanMode();
  if (mode.CompareNoCase("MeanOfRoi") == 0 || mode.CompareNoCase("StackMeanOfRoi") == 0) return kTextExportMeanOfRois;
  // A spot scan leads to two messages: its own reason is returned, and the flag makes the caller
  // add the one about the mean of ROIs.
  if (mode.CompareNoCase("Point") == 0) {
    alsoMeanOfRois = true;
    return kTextExportSpot;
  }
  if (recording.GetScanDirection() == 1) return kTextExportBidirectional;
  if (recording.CountRatioChannels() > 0) return kTextExportRatio;
  COleTracks* tracks = recording.GetTrackList();
  // Bleaching is used by an acquired bleach track that uses its bleach parameters; every
  // default recording holds a bleach track that does not.
  for (long i = 0; tracks && i < tracks->GetCount(); ++i)
    if (auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
        track && track->GetIsBleachTrack() && track->GetAcquire() && track->GetUseBleachParameters())
      return kTextExportBleach;
  if (recording.GetSpectralScanInfo(nullptr, nullptr, nullptr) || recording.GetUnstoredSpectralRange(nullptr, nullptr))
    return kTextExportLambda;
  return 0;
}

}  // namespace

BOOL CSessionDatabases::ExportToGuidedMode(const COleRecording* source, BOOL hasScanInformation,
                                           const std::function<BYTE*()>& renderThumbnail) {
  if (!source) return FALSE;
  // The recording's getters take its lock; none of them changes it.
  auto& original = const_cast<COleRecording&>(*source);
  bool alsoMeanOfRois = false;
  if (const UINT refusal = ExportRefusal(original, hasScanInformation, alsoMeanOfRois)) {
    ReportDyeMessage(refusal);
    if (alsoMeanOfRois) ReportDyeMessage(kTextExportMeanOfRois);
    return FALSE;
  }
  // The dialog's texts and the cleared id go into a copy, so the source keeps its own, also when
  // the user cancels.
  auto* copy = new COleRecording();
  copy->GetDatabaseOwnerLink()->m_linkA = m_ownerPart.get();
  copy->CopyFrom(source);
  // The method remembers the size of the images it made.
  for (int kind = 0; kind < COleRecording::kImageCountKinds; ++kind)
    copy->SetImageCount(kind, original.GetImageCount(kind));
  CExportToRoutineModeDialog ask;
  ask.m_name = original.GetName();
  ask.m_description = original.GetDescription();
  ask.m_notes = original.GetNotes();
  if (ask.DoModal() != IDOK) {
    copy->Release();
    return FALSE;
  }
  copy->SetName(ask.m_name);
  copy->SetDescription(ask.m_description);
  copy->SetNotes(ask.m_notes);
  copy->m_recordingId = 0;  // a new row
  CSafeString path;
  BOOL stored = FALSE;
  if (GetGuidedModeDatabaseFile(path)) {
    // The thumbnail is rendered only after the user has confirmed and the file is there. It must
    // come from malloc or be null, because std::free takes it back here.
    BYTE* thumbnail = renderThumbnail ? renderThumbnail() : nullptr;
    stored = copy->SaveToDatabase(path, thumbnail);
    std::free(thumbnail);
  }
  copy->GetDatabaseOwnerLink()->m_linkA = nullptr;
  copy->Release();
  return stored;
}

BOOL CSessionDatabases::ReuseFromGuidedMode(COleRecording* current, long id) {
  if (!current) return FALSE;
  // Taken before CopyFrom, which brings in the stored recording's values, and put back before
  // RebuildInHardware runs.
  const CSafeString objective = current->GetAvailableObjective();
  CGuidedModeDatabase* database = GetGuidedModeDatabase();
  // Nothing in current has changed up to here, so an id that cannot be reached leaves it whole.
  if (!database->MoveToId(id)) return FALSE;
  const COleRecording* stored = database->CurrentRecording();
  if (!stored) return FALSE;
  current->CopyFrom(stored);
  current->SetAvailableObjective(objective);
  current->RebuildInHardware();
  return TRUE;
}
