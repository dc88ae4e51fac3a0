/*
 * Copies recordings with their image files from one database to another and deletes them from a
 * database. PasteInto and TransferRecordings both hand one record at a time to
 * CopyDatabaseRecording and stop at the first failure, leaving the records copied so far in the
 * target. A copy claims a file name, copies the image and saves the row last; a deletion removes
 * the row first and the file last.
 */
#include "dataserver/databases/imagedb/RecordingTransferList.h"

#include <cstdlib>

#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/databases/imagedb/FileCopyDialog.h"
#include "dataserver/databases/imagedb/ImageDatabaseMessages.h"
#include "dataserver/databases/imagedb/ImageFilePlace.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/RecordingThumbnail.h"
#include "platform/base/FileApi.h"

int CRecordingTransferList::Add(const char* databasePath, long recordingId, unsigned long long size) {
  try {
    // A null path is stored as an empty one, which CopyDatabaseRecording later refuses. The total
    // grows only after the entry is in the list, so a failed push_back leaves both unchanged.
    m_entries.push_back({databasePath ? databasePath : "", recordingId});
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return 0;
  }
  m_totalSize += size;
  return 1;
}

void CRecordingTransferList::Clear() {
  m_entries.clear();
  m_totalSize = 0;
}

int CRecordingTransferList::PasteInto(const char* target, CFileCopyDialog& copier, BOOL useImagesFolder) {
  if (target == nullptr || *target == 0) {
    ReportMessage(kMsgNoTargetDatabase);
    return 0;
  }
  for (const Entry& e : m_entries)
    if (!CopyDatabaseRecording(e.databasePath.c_str(), e.recordingId, target, copier, useImagesFolder)) return 0;
  return 1;
}

BOOL CopyDatabaseRecording(const char* source, long id, const char* target, CFileCopyDialog& copier,
                           BOOL useImagesFolder) {
  if (target == nullptr || *target == 0 || source == nullptr || *source == 0) {
    ReportMessage(kMsgNoTargetDatabase);
    return FALSE;
  }
  // From here on failures travel through `ok` instead of returning, so that the clean-up at the
  // end runs on each path.
  COleRecording* recording = new COleRecording;
  BYTE* thumbnail = nullptr;
  CSafeString newImage;
  BOOL ok = recording->LoadFromDatabase(source, id, FALSE);
  if (ok) {
    // The result is not checked: it goes on to SaveToDatabase as it is, and std::free accepts
    // null.
    thumbnail = ReadThumbnail(source, id);
    if (!MakeUniqueImageFileName(newImage, recording->GetName(), target, useImagesFolder)) {
      ReportMessage(kMsgNoNewFileName);
      ok = FALSE;
    }
  }
  CSafeString oldImage;
  if (ok) ok = recording->ResolveDatabasePath(oldImage, recording->GetSampleData(), source);
  if (ok) ok = copier.Copy(oldImage, newImage, recording->GetName());
  if (ok) {
    CFastViewInformation description;
    // The new path must be set before the row is saved, or the copy would name the source's image.
    // A description that cannot be filled is left out without failing the copy.
    ok = recording->SetSampleDataPath(target, newImage);
    if (ok && description.FillFromRecording(recording))
      recording->SetFastViewBlock(description.Blob().data(), static_cast<long>(description.Blob().size()));
    ok = ok && recording->SaveToDatabase(target, thumbnail, FALSE);
  }
  // The name claimed for the copy goes when the recording did not arrive.
  if (!ok && !newImage.IsEmpty()) DeleteFileA(newImage);
  std::free(thumbnail);
  recording->Release();
  return ok;
}

int TransferRecordings(const char* target, const char* source, const std::vector<long>& ids, BOOL move,
                       CFileCopyDialog& copier, BOOL useImagesFolder) {
  if (target == nullptr || *target == 0 || source == nullptr || *source == 0 || ids.empty()) {
    ReportMessage(kMsgNoTargetDatabase);
    return 0;
  }
  for (long id : ids)
    if (!CopyDatabaseRecording(source, id, target, copier, useImagesFolder)) return 0;
  // Nothing is deleted until the loop above has copied every record. If a deletion fails, the
  // copies stay, and so does the loss of the source records deleted before it.
  if (move)
    for (long id : ids)
      if (!DeleteDatabaseRecording(source, id)) return 0;
  return 1;
}

BOOL DeleteDatabaseRecording(const char* databasePath, long id) {
  CDaoDatabaseAccess access;
  if (databasePath == nullptr || !access.Open(databasePath, TRUE)) {
    ReportMessage(kMsgNoDatabaseAccess);
    return FALSE;
  }
  CSafeString stored, image;
  {
    // The scope ends `row` before `access` is closed below.
    CDaoDatabaseAccess row(access);
    if (!row.OpenRecordset("SELECT * FROM [Recordings] WHERE [IDRecording] = ?;", {COleVariant(id)}) || row.IsEOF()) {
      ReportMessage(kMsgNoDatabaseAccess);
      return FALSE;
    }
    if (!row.CanUpdate()) {
      ReportMessage(kMsgDeleteReadOnly);
      return FALSE;
    }
    if (!row.GetFieldString(stored, "SampleData", "")) {
      ReportMessage(kMsgNoDatabaseAccess);
      return FALSE;
    }
  }
  // The file's path is known only from the row, so it is worked out before the row is deleted; a
  // path that cannot be expanded stops here with nothing deleted.
  if (!stored.IsEmpty() && !COleRecording::ExpandDatabasePath(image, stored, databasePath)) return FALSE;
  access.Close();
  // The row and its child rows in one transaction.
  COleRecording* recording = new COleRecording;
  BOOL deleted = recording->DeleteFromDatabase(databasePath, id);
  recording->Release();
  if (!deleted) {
    ReportMessage(kMsgNoDatabaseAccess);
    return FALSE;
  }
  // This has to follow the deletion: while the row existed, IsNamedByARow would find the file
  // named by it and keep it. A file that stays behind does not change the result.
  if (!image.IsEmpty() && access.Open(databasePath, TRUE)) RemoveImageFileOfDatabase(image, databasePath, &access);
  return TRUE;
}
