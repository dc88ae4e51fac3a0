/*
 * Serves a document template as a COM class: it is the class factory, and it writes the registry
 * entries that lead to it. ConnectTemplate has to come first, since the class id and template it
 * stores are used by registration and creation alike. A client gets the factory from
 * GetClassObject or from the class object that Register announces; CreateInstance then has
 * OnCreateObject make a document and hands out the interface asked for.
 */
#include "platform/afx/OleTemplateServer.h"

#include <string>

#include "platform/afx/DocTemplate.h"
#include "platform/afx/Document.h"
#include "platform/afx/OleLock.h"
#include "platform/afx/OleServerDoc.h"
#include "platform/com/ClassObjects.h"
#include "platform/registry/Registry.h"

namespace {

// Asks for the value's type and size only; the text itself is not read. A key that exists without
// a default value gives false.
bool HasDefault(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  DWORD size = 0, type = 0;
  const bool present = RegQueryValueExA(handle, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
  RegCloseKey(handle);
  return present;
}

bool WriteDefault(const std::string& key, const char* value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const std::string text = value ? value : "";
  // The size includes the terminating zero, as REG_SZ requires: "abc" is written as 4 bytes. A
  // null value is stored as an empty string.
  const bool ok = RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(handle);
  return ok;
}

}  // namespace

void COleTemplateServer::ConnectTemplate(REFCLSID clsid, CDocTemplate* docTemplate, BOOL multiInstance) {
  m_clsid = clsid;
  m_pDocTemplate = docTemplate;
  m_bMultiInstance = multiInstance;
}

HRESULT COleTemplateServer::GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Before ConnectTemplate there is no template, so every class is refused, as is any class id but
  // the connected one.
  if (!m_pDocTemplate || !IsEqualGUID(clsid, m_clsid)) return CLASS_E_CLASSNOTAVAILABLE;
  return QueryInterface(iid, object);
}

BOOL COleTemplateServer::UpdateRegistry(const char* progId, const char* description, const char* modulePath) {
  if (!progId || !yrel::com::IsValidProgId(progId) || !modulePath) return FALSE;
  const std::string clsidText = yrel::com::GuidToString(m_clsid);
  const std::string classKey = "CLSID\\" + clsidText;
  bool ok = true;
  // The descriptions are written only where none exists, so a text already there survives. The
  // links below are rewritten on every call, which lets a changed module path take effect. For a
  // progId "Demo.Doc", "Demo.Doc\CLSID" names the class and the class's "ProgID" key leads back.
  // `ok` stands last in each line so that one failed write does not skip the rest.
  if (!HasDefault(progId)) ok = WriteDefault(progId, description) && ok;
  if (!HasDefault(classKey)) ok = WriteDefault(classKey, description) && ok;
  ok = WriteDefault(std::string(progId) + "\\CLSID", clsidText.c_str()) && ok;
  ok = WriteDefault(classKey + "\\ProgID", progId) && ok;
  ok = WriteDefault(classKey + "\\InprocServer32", modulePath) && ok;
  return ok;
}

BOOL COleTemplateServer::UpdateRegistry(OLE_APPTYPE appType, const char* progId, const char* description,
                                        const char* modulePath) {
  if (!UpdateRegistry(progId, description, modulePath)) return FALSE;
  // Other application types need only the common keys, so stopping here is a success.
  if (appType != OAT_INPLACE_SERVER && appType != OAT_SERVER && appType != OAT_DOC_OBJECT_SERVER) return TRUE;
  const std::string classKey = "CLSID\\" + yrel::com::GuidToString(m_clsid);
  // Containers list classes marked Insertable among the objects a user can insert. The mark goes
  // under both the class and the progId; if the first write fails the second is not tried.
  bool ok = WriteDefault(classKey + "\\Insertable", "") && WriteDefault(std::string(progId) + "\\Insertable", "");
  if (appType == OAT_DOC_OBJECT_SERVER) ok = WriteDefault(classKey + "\\DocObject", "") && ok;
  return ok;
}

BOOL COleTemplateServer::Register() {
  // A second call keeps the existing registration. Revoke sets the cookie back to zero, after
  // which Register works again.
  if (m_dwRegister) return TRUE;
  // A single-instance class is still one class object here: every client gets a document of its own.
  return SUCCEEDED(CoRegisterClassObject(m_clsid, static_cast<IClassFactory*>(this), CLSCTX_LOCAL_SERVER,
                                         m_bMultiInstance ? REGCLS_MULTIPLEUSE : REGCLS_SINGLEUSE, &m_dwRegister));
}

void COleTemplateServer::Revoke() {
  if (m_dwRegister) CoRevokeClassObject(m_dwRegister);
  m_dwRegister = 0;
}

BOOL COleTemplateServer::Unregister(const char* progId) {
  yrel::com::ClassRegistration entry{m_clsid, nullptr, progId, nullptr, nullptr, nullptr};
  if (FAILED(yrel::com::UnregisterServerClass(entry))) return FALSE;
  // Success also requires that the class key's default value is really gone.
  return !HasDefault("CLSID\\" + yrel::com::GuidToString(m_clsid));
}

CCmdTarget* COleTemplateServer::OnCreateObject() {
  if (!m_pDocTemplate) return nullptr;
  CDocument* document = m_pDocTemplate->CreateNewDocument();
  if (!document) return nullptr;
  // The class id is set before OnNewDocument so that the document already has it while it
  // initialises. Documents of other types go without.
  if (auto* server = DYNAMIC_DOWNCAST(COleServerDoc, document)) server->m_clsidServer = m_clsid;
  if (!document->OnNewDocument()) {
    // The template must drop the document before it is deleted, or it would keep a dangling
    // pointer.
    m_pDocTemplate->RemoveDocument(document);
    delete document;
    return nullptr;
  }
  return document;
}

STDMETHODIMP COleTemplateServer::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IClassFactory)) {
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COleTemplateServer::AddRef() { return static_cast<ULONG>(++m_refs); }

// The owner deletes the factory; the count never reaches zero before it.
STDMETHODIMP_(ULONG) COleTemplateServer::Release() { return static_cast<ULONG>(--m_refs); }

STDMETHODIMP COleTemplateServer::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  CCmdTarget* created = OnCreateObject();
  // Any failure to create ends up as this code, including a missing template or an OnNewDocument
  // that refused.
  if (!created) return E_OUTOFMEMORY;
  // On success the query adds the client's reference, so the count goes from 1 to 2 and back to 1.
  // If the interface is not supported, the release below drops the only reference and the document
  // goes with it.
  const HRESULT hr = created->InternalQueryInterface(&riid, object);
  created->InternalRelease();  // the creation reference; the client's stays
  return hr;
}

STDMETHODIMP COleTemplateServer::LockServer(BOOL lock) {
  // Each lock has to be matched by one unlock, since both act on the application's lock and not on
  // this factory's count.
  if (lock)
    AfxOleLockApp();
  else
    AfxOleUnlockApp();
  return S_OK;
}
