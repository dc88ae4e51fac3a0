#pragma once
// CSaveRecordGuard: what a save into an image database wrote there before
// its image file, taken back when the file is not written, so that the
// database never describes a file that is not there. A new record is
// deleted again, with the empty file that claimed its image name; a record
// saved over gets its earlier row and thumbnail back (the file it names is
// replaced only by a whole new one, so it is still the earlier file).
//
// Owner: the save's file job. Made and filled on the main thread around the
// record's write; Undo runs once, on the job's thread, when its run ends
// without the file. It holds its own copy of the earlier record.
#include <string>

#include "dataserver/session/SaveJournal.h"
#include "platform/base/WinTypes.h"

class COleRecording;

class CSaveRecordGuard {
 public:
  CSaveRecordGuard() = default;
  ~CSaveRecordGuard();
  CSaveRecordGuard(const CSaveRecordGuard&) = delete;
  CSaveRecordGuard& operator=(const CSaveRecordGuard&) = delete;

  // Before the record is written over: that record as it is now (row and
  // thumbnail). FALSE when it cannot be read; the save has no way back then.
  BOOL KeepEarlier(const char* database, long recordId);
  // The record is written: a new one with that id, or the kept one anew.
  // `imageFile` is the file it names.
  void Written(const char* database, long recordId, BOOL newRecord, const char* imageFile);
  // The file was not written: the record goes or gets its earlier content
  // back, and the database's open windows are told. TRUE when it went (the
  // recording belongs to no record then).
  BOOL Undo();
  // The note that finds the save again after a crash: begun before the
  // record is written, ended when the save has ended either way.
  CSaveJournal& Journal() { return m_journal; }

 private:
  std::string m_database;
  std::string m_imageFile;
  long m_recordId = 0;
  BOOL m_written = FALSE;
  BOOL m_newRecord = FALSE;
  COleRecording* m_earlier = nullptr;  // one reference
  BYTE* m_earlierThumbnail = nullptr;   // malloc block, or none
  CSaveJournal m_journal;
};
