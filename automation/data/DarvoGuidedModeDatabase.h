#pragma once
// CDarvoGuidedModeDatabase: the wrapper of the guided-mode database (or an
// image database opened for reading) with its current record, and of the
// guided mode's method-identifier lists kept in the user's registry (key
// "GM" below the maker's key: "Free1", "Free2", ... for the list,
// "Standard1", ... for the buttons; a list ends at its first missing or zero
// value). The registry lists work whether or not a database is attached.
//
// Owner: its automation object. Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoGuidedModeDatabase : public CDarvoObject<IGuidedModeDatabase> {
 public:
  CDarvoGuidedModeDatabase() : CDarvoObject("CDarvoGuidedModeDatabase", "GuidedModeDatabase") {}

  BOOL MoveIndex(LONG index);
  BOOL MoveID(LONG id);
  LONG GetIDRecording();
  CString GetRecordingName();
  CString GetRecordingDescription();
  // Always empty.
  CString GetRecordingNotes() { return CString(); }
  CString GetDatabaseName();
  BOOL DeleteRecording();
  // The current record's picture (a reference for the caller), or null.
  IDispatch* GetPicture();
  // The server's recording of the current record (a reference for the caller), or null.
  IDispatch* GetRecording();

  static LONG GetListMethods();
  // Cuts the list after count entries.
  static void SetListMethods(LONG count);
  static LONG GetListMethodId(LONG index);
  static void SetListMethodId(LONG index, LONG id);
  static LONG GetButtonMethodId(LONG index);
  static void SetButtonMethodId(LONG index, LONG id);
};
