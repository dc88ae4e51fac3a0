/*
 * Reaches the dye database server on demand and hands out its interfaces. A Connect that fails
 * stores nothing, so the next GetInterface call goes through the whole sequence again; after a
 * success the kept pointer answers each later request without opening the file again.
 */
#include "dataserver/databases/SessionDyeDatabase.h"

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/databases/OleFlurescenceCollection.h"
#include "dataserver/databases/PackedDatabase.h"
#include "platform/com/Bstr.h"

CSessionDyeDatabase::~CSessionDyeDatabase() {
  if (m_pDyeDatabase) m_pDyeDatabase->Release();
}

BOOL CSessionDyeDatabase::Connect() {
  CSafeString path;
  if (!GetDyeDatabasePath(path) || !ProvideDatabaseFile(path, kDyeDatabaseResource)) return FALSE;
  IDyeDatabase* database = nullptr;
  if (FAILED(CoCreateInstance(CLSID_DyeDatabase, nullptr,
                              CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER, IID_IDyeDatabase,
                              reinterpret_cast<void**>(&database))) ||
      !database)
    return FALSE;
  BSTR name = yrel::com::BstrFromUtf8(static_cast<const char*>(path));
  // A name that could not be converted takes the same release path as a failed Open.
  const HRESULT hr = name ? database->Open(name) : E_OUTOFMEMORY;
  SysFreeString(name);
  if (FAILED(hr)) {
    database->Release();
    return FALSE;
  }
  // Stored only after Open succeeded, so a non-null member means an opened database.
  m_pDyeDatabase = database;
  return TRUE;
}

BOOL CSessionDyeDatabase::GetInterface(REFIID iid, void** out) {
  if (!out) return FALSE;
  *out = nullptr;
  if (!m_pDyeDatabase && !Connect()) return FALSE;
  return SUCCEEDED(m_pDyeDatabase->QueryInterface(iid, out)) ? TRUE : FALSE;
}
