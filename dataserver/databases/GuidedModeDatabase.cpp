/*
 * Browses a recording database by holding a copy of one row's id, name and description, not an
 * open recordset. Each move opens the file, reads the row and keeps only these values; later calls
 * open the file again and find the row by its id. A move starts by dropping the old row and its
 * loaded recording, so a failed move leaves no current row. The automation methods are thin
 * wrappers that report such failures through their out value with S_OK and keep E_POINTER for a
 * null out pointer.
 */
#include "dataserver/databases/GuidedModeDatabase.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/databases/GuidedModeConfiguration.h"
#include "dataserver/databases/PackedDatabase.h"
#include "dataserver/databases/ReadingOnlyAccess.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/RecordingThumbnail.h"
#include "platform/afx/OleLock.h"
#include "platform/win/OlePicture.h"
#include "platform/com/Bstr.h"

namespace {

constexpr char kAllRecordings[] = "SELECT * FROM [Recordings];";
constexpr char kOneRecording[] = "SELECT * FROM [Recordings] WHERE [IDRecording] = %d;";
constexpr DWORD kMsgCannotOpenDatabase = 0x13000D83u;  // "Unable to open database. \n%s"

// A null text becomes an empty string, so a null BSTR here means that the allocation failed. The
// caller owns the returned string, as usual in COM.
HRESULT ReturnText(const char* text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = yrel::com::BstrFromUtf8(text ? text : "");
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

BEGIN_DISPATCH_MAP(CGuidedModeDatabase, CCmdTarget)
  DISP_INTERFACE(IGuidedModeDatabase)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CGuidedModeDatabase, CCmdTarget)
  INTERFACE_PART(CGuidedModeDatabase, IID_IGuidedModeDatabase, IGuidedModeDatabase)
END_INTERFACE_MAP()

CGuidedModeDatabase::CGuidedModeDatabase(const char* path, BOOL forReading, std::weak_ptr<IDatabaseOwnerLink> holder)
    : m_bExplicitFile(forReading) {
  // The read-only flag comes from forReading alone, not from the path: a file named without it is
  // still made when missing and can have recordings deleted.
  m_ownerPart.m_holder = std::move(holder);
  m_databasePath.Assign(path ? path : "");
  EnableAutomation();
  // Handed to clients, it may outlive the session that made it: the library stays while it lives.
  AfxOleLockApp();
}

CGuidedModeDatabase::~CGuidedModeDatabase() {
  // The loaded recording is detached before the library lock taken in the constructor is given
  // back.
  ForgetCurrent();
  AfxOleUnlockApp();
}

// Safe to call repeatedly or without a current row. Id 0 is the mark the other methods test for
// "no current row".
void CGuidedModeDatabase::ForgetCurrent() {
  if (m_pRecording) m_pRecording->Detach();
  m_pRecording = nullptr;
  m_currentId = 0;
  m_currentName.Empty();
  m_currentDescription.Empty();
}

BOOL CGuidedModeDatabase::ProvideFile(CSafeString& path) {
  if (!m_databasePath.IsEmpty()) {
    // A named path wins; the default location is looked up only when none was given.
    if (!path.Assign(m_databasePath)) return FALSE;
  } else if (!GetGuidedModeDatabasePath(path)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // A file opened for reading is never made; opening it tells whether it is there.
  if (m_bExplicitFile) return TRUE;
  long number = 0;
  // A failed hardware query is not an error here: it falls back to number 0 and so to the resource
  // "GuidedModeDatabase0".
  if (FAILED(GetGuidedModeConfigurationNumber(number))) number = 0;
  CSafeString resource;
  if (!resource.Format("GuidedModeDatabase%ld", number)) return FALSE;
  return ProvideDatabaseFile(path, resource);
}

BOOL CGuidedModeDatabase::OpenDatabase(CDaoDatabaseAccess& access, const char* path) {
  // The one place that picks the way of opening, so moving and deleting treat a read-only file
  // alike.
  return m_bExplicitFile ? OpenReadingOnly(access, path, FALSE) : access.Open(path, FALSE);
}

// Runs the query and makes the row at the zero-based position current. The caller picks the query:
// all recordings with an index, or one id with position 0.
BOOL CGuidedModeDatabase::MoveTo(const char* sql, long position) {
  ForgetCurrent();
  CSafeString path;
  if (!ProvideFile(path)) return FALSE;
  CDaoDatabaseAccess access;
  if (!OpenDatabase(access, path)) return FALSE;  // the access told why
  // A file without the recordings is no recording database.
  if (!access.OpenRecordset(sql)) {
    ReportMessage(kMsgCannotOpenDatabase, static_cast<const char*>(path));
    return FALSE;
  }
  if (position < 0) return FALSE;
  // Steps forward from the first row and checks for the end before each step. With two rows and
  // position 2, both steps are made, the end is reached and the test after the loop returns FALSE.
  for (long row = 0; row < position; ++row)
    if (access.IsEOF() || !access.MoveNext(TRUE)) return FALSE;
  if (access.IsEOF()) return FALSE;
  // The fields are read into locals and stored only when all three were read, so a half-read row
  // never becomes current.
  long id = 0;
  CSafeString name, description;
  if (!access.GetFieldLong(id, "IDRecording", 0, LONG_MIN, LONG_MAX) ||
      !access.GetFieldString(name, "RecordingName", "") ||
      !access.GetFieldString(description, "Description", ""))
    return FALSE;
  m_currentId = id;
  m_currentName = name;
  m_currentDescription = description;
  return TRUE;
}

BOOL CGuidedModeDatabase::MoveToIndex(long index) { return MoveTo(kAllRecordings, index); }

BOOL CGuidedModeDatabase::MoveToId(long id) {
  CSafeString sql;
  if (!sql.Format(kOneRecording, static_cast<int>(id))) {
    // MoveTo is not reached on this path, so the old row has to be dropped here to keep the rule
    // that a failed move leaves none.
    ForgetCurrent();
    return FALSE;
  }
  return MoveTo(sql, 0);
}

COleRecording* CGuidedModeDatabase::CurrentRecording() {
  // The loaded recording is kept and returned again until ForgetCurrent detaches it. Callers
  // inside the program get a plain pointer and must not use it after the next move.
  if (m_pRecording) return m_pRecording;
  CSafeString path;
  if (m_currentId == 0 || !ProvideFile(path)) return nullptr;
  auto* recording = new COleRecording();
  // Requests the recording makes to its database owner go through m_ownerPart, which passes them
  // to the holder while that is alive and to no one afterwards.
  recording->GetDatabaseOwnerLink()->m_linkA = &m_ownerPart;
  BOOL loaded = FALSE;
  if (m_bExplicitFile) {
    // Loaded through an access that can only read the file.
    CDaoDatabaseAccess access;
    loaded = OpenReadingOnly(access, path, FALSE) && recording->LoadFromOpenDatabase(access, path, m_currentId, TRUE);
  } else {
    loaded = recording->LoadFromDatabase(path, m_currentId, TRUE);
  }
  if (!loaded) {
    // A recording that failed to load is released here and not kept, so the next call tries again.
    recording->Detach();
    return nullptr;
  }
  m_pRecording = recording;
  return recording;
}

BOOL CGuidedModeDatabase::DeleteCurrent() {
  // The id is saved first because MoveToId clears m_currentId on its way. That move also detaches
  // a loaded recording before its row is deleted and confirms that the row still exists. If the
  // deletion then fails, the row is still current.
  const long id = m_currentId;
  if (m_bExplicitFile || id == 0 || !MoveToId(id)) return FALSE;
  CSafeString path, sql;
  if (!ProvideFile(path) || !sql.Format(kOneRecording, static_cast<int>(id))) return FALSE;
  CDaoDatabaseAccess access;
  // Deleted only when every row went: the relationships take the tree with it.
  if (!OpenDatabase(access, path) || !access.OpenRecordset(sql) || !access.DeleteAll()) return FALSE;
  ForgetCurrent();
  return TRUE;
}

STDMETHODIMP CGuidedModeDatabase::Recording(IDispatch** recording) {
  if (!recording) return E_POINTER;
  // The client gets a reference of its own, while this object keeps the one it holds. Without a
  // recording the result is null with S_OK.
  COleRecording* current = CurrentRecording();
  *recording = current ? current->GetIDispatch(TRUE) : nullptr;
  return S_OK;
}

// Success is reported as -1, the automation value for true, and failure as 0.
STDMETHODIMP CGuidedModeDatabase::MoveIndex(LONG Index, SHORT* moved) {
  if (!moved) return E_POINTER;
  *moved = MoveToIndex(Index) ? -1 : 0;
  return S_OK;
}

STDMETHODIMP CGuidedModeDatabase::MoveID(LONG IdRecording, SHORT* moved) {
  if (!moved) return E_POINTER;
  *moved = MoveToId(IdRecording) ? -1 : 0;
  return S_OK;
}

STDMETHODIMP CGuidedModeDatabase::GetIDRecording(LONG* id) {
  if (!id) return E_POINTER;
  *id = m_currentId;
  return S_OK;
}

STDMETHODIMP CGuidedModeDatabase::GetRecordingName(BSTR* name) { return ReturnText(m_currentName, name); }

STDMETHODIMP CGuidedModeDatabase::GetRecordingDescription(BSTR* text) {
  return ReturnText(m_currentDescription, text);
}

// Asking for the name runs ProvideFile, so it can create the database file as a side effect. A
// path that cannot be provided comes back as an empty string.
STDMETHODIMP CGuidedModeDatabase::GetDatabaseName(BSTR* path) {
  CSafeString file;
  return ReturnText(ProvideFile(file) ? static_cast<const char*>(file) : "", path);
}

STDMETHODIMP CGuidedModeDatabase::DeleteRecording(SHORT* deleted) {
  if (!deleted) return E_POINTER;
  *deleted = DeleteCurrent() ? -1 : 0;
  return S_OK;
}

STDMETHODIMP CGuidedModeDatabase::Picture(IDispatch** picture) {
  if (!picture) return E_POINTER;
  *picture = nullptr;
  CSafeString path;
  if (m_currentId == 0 || !ProvideFile(path)) return S_OK;
  BYTE* bmp = ReadThumbnail(path, m_currentId);
  if (!bmp) return S_OK;
  DWORD size = 0;
  // A BMP file stores its total size right after the two-byte signature. Offset 2 is not aligned
  // for a DWORD, hence the memcpy.
  std::memcpy(&size, bmp + 2, sizeof size);
  HBITMAP bitmap = BitmapFromBmpFile(bmp, size);
  // The bitmap has been made by now, so the file bytes are freed before its handle is tested,
  // which covers both outcomes.
  std::free(bmp);
  if (!bitmap) return S_OK;
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  // With TRUE the picture takes over the bitmap and deletes it at its end. If no picture is made,
  // the bitmap still belongs to this method and is deleted here.
  if (FAILED(OleCreatePictureIndirect(&desc, IID_IDispatch, TRUE, reinterpret_cast<void**>(picture)))) {
    ::DeleteObject(bitmap);
    *picture = nullptr;
  }
  return S_OK;
}
