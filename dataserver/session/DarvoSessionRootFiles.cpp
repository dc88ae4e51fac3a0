// The session root's recording-file members: automation and the recording
// documents' save and export requests, carried out by the operations object.
#include <string>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DatabaseFileDialogs.h"
#include "dataserver/session/SessionOperations.h"
#include "platform/com/Bstr.h"

namespace {
constexpr SHORT kTrue = -1;
constexpr SHORT kFalse = 0;
}  // namespace

// Without the recent lists, or with a null or empty path, nothing happens, so callers can pass on
// a path without testing it first.
void CDarvoSessionRoot::AddRecentRecording(const char* path) {
  if (m_pRecentFiles && path && *path) m_pRecentFiles->Recordings().Add(path);
}

// The pointer leads into the object held by m_pRecentFiles and is good only as long as that object
// lives. Null means that there are no lists, which differs from an empty list.
const CRecentFileList* CDarvoSessionRoot::RecentDatabases() const {
  return m_pRecentFiles ? &m_pRecentFiles->Databases() : nullptr;
}

void CDarvoSessionRoot::AddRecentDatabase(const char* path) {
  if (m_pRecentFiles && path && *path) m_pRecentFiles->Databases().Add(path);
}

// Only the answer 1 counts as saved. Any other value, and a missing operations object too, gives
// FALSE, so a caller about to close the window must not treat FALSE as done.
BOOL CDarvoSessionRoot::SaveDocumentToDatabase(CRecordingDocument* document) {
  CSessionOperations* operations = EnsureOperations();
  return operations && operations->SaveRecording(document) == 1;
}

BOOL CDarvoSessionRoot::SaveDocumentToNewRecord(CRecordingDocument* document) {
  CSessionOperations* operations = EnsureOperations();
  return operations && operations->SaveRecordingAs(document) == 1;
}

// Unlike the two members above, this hands the operation's own number to the caller. A 0 can also
// mean that there was no operations object to ask.
LONG CDarvoSessionRoot::SaveDocumentToNamedDatabase(CRecordingDocument* document, const char* database,
                                                    const char* record) {
  CSessionOperations* operations = EnsureOperations();
  return operations ? operations->SaveToDatabase(document, database, record) : 0;
}

// The arguments go on unchanged and in the same order, and only the answer 1 counts as exported.
// Several neighbours share the types LONG and BOOL, so the compiler would not notice two of them
// being swapped.
BOOL CDarvoSessionRoot::ExportDocument(CRecordingDocument* document, LONG format, const char* file, BOOL series,
                                       BOOL windowImage, LONG plane, LONG time, BOOL mono, LONG red, LONG green,
                                       LONG blue) {
  CSessionOperations* operations = EnsureOperations();
  return operations && operations->ExportRecordingTo(document, format, file, series, windowImage, plane, time, mono,
                                                     red, green, blue) == 1;
}

STDMETHODIMP CDarvoSessionRoot::OpenRecording(BSTR DatbasePathname, LONG IdRecording, IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  CSessionOperations* operations = EnsureOperations();
  if (!operations) return S_OK;
  // The UTF-8 copy has to be a named variable: the pointer from c_str is used in the call below
  // and is good only while this string lives.
  const std::string path = yrel::com::BstrToUtf8(DatbasePathname);
  *result = DocumentObject(operations->OpenRecording(path.c_str(), IdRecording, FALSE));
  return S_OK;
}

// Takes a file path alone, where OpenRecording needs a database and a record number. A failed
// import shows as S_OK with a null object.
STDMETHODIMP CDarvoSessionRoot::ImportRecording(BSTR RecordingPathname, IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  CSessionOperations* operations = EnsureOperations();
  if (!operations) return S_OK;
  const std::string path = yrel::com::BstrToUtf8(RecordingPathname);
  *result = DocumentObject(operations->ImportRecording(path.c_str()));
  return S_OK;
}

// The automation call names no window, so null is passed where SaveDocumentToDatabase passes its
// document. A save that did not answer 1 is kFalse with S_OK.
STDMETHODIMP CDarvoSessionRoot::SaveRecording(SHORT* result) {
  if (!result) return E_POINTER;
  CSessionOperations* operations = EnsureOperations();
  *result = operations && operations->SaveRecording(nullptr) == 1 ? kTrue : kFalse;
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::SaveRecordingAs(SHORT* result) {
  if (!result) return E_POINTER;
  CSessionOperations* operations = EnsureOperations();
  *result = operations && operations->SaveRecordingAs(nullptr) == 1 ? kTrue : kFalse;
  return S_OK;
}

// An empty name back from OpenImageDatabase means that nothing was opened. The operations object
// is not involved, so this works even when that object cannot be created.
STDMETHODIMP CDarvoSessionRoot::OpenDatabase(BSTR Pathname, SHORT* result) {
  if (!result) return E_POINTER;
  const std::string path = yrel::com::BstrToUtf8(Pathname);
  *result = OpenImageDatabase(this, path.c_str()).empty() ? kFalse : kTrue;
  // Raised after the result has been written and only on success, so listeners are not made to
  // reload the list for a database that failed to open.
  if (*result) ThrowEvent(eRootRecentFilelistChanged, 0);
  return S_OK;
}

// Same path and event as OpenDatabase, with CreateImageDatabase in place of the open call; here
// too an empty name means failure.
STDMETHODIMP CDarvoSessionRoot::NewDatabase(BSTR Pathname, SHORT* result) {
  if (!result) return E_POINTER;
  const std::string path = yrel::com::BstrToUtf8(Pathname);
  *result = CreateImageDatabase(this, path.c_str()).empty() ? kFalse : kTrue;
  if (*result) ThrowEvent(eRootRecentFilelistChanged, 0);
  return S_OK;
}

// Takes no format or file name, unlike ExportDocument, and passes null for the document. Only the
// answer 1 is reported as TRUE.
STDMETHODIMP CDarvoSessionRoot::ExportRecording(SHORT* result) {
  if (!result) return E_POINTER;
  CSessionOperations* operations = EnsureOperations();
  *result = operations && operations->ExportRecording(nullptr) == 1 ? kTrue : kFalse;
  return S_OK;
}
