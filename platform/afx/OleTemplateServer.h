#pragma once
// The class factory of a document template: every instance a client creates
// is a new document of the template, made by OnCreateObject, and the client
// gets that document's interface. The server library hands it out from
// DllGetClassObject and writes its class keys when it is registered.
//
// Ownership: the server's application owns it; its reference count only
// tells whether a client still holds it (IsInUse). Threads: the thread that
// created the template's documents.
#include <atomic>

#include "platform/afx/CmdTarget.h"
#include "platform/com/ServerRegistry.h"

class CDocTemplate;

// What a template's documents are to other programs: OAT_INPLACE_SERVER and
// OAT_DOC_OBJECT_SERVER register the class as insertable (containers list it).
enum OLE_APPTYPE { OAT_UNKNOWN = -1, OAT_INPLACE_SERVER = 0, OAT_SERVER = 1, OAT_CONTAINER = 2,
                   OAT_DISPATCH_OBJECT = 3, OAT_DOC_OBJECT_SERVER = 4, OAT_DOC_OBJECT_CONTAINER = 5 };

class COleTemplateServer : public IClassFactory {
 public:
  COleTemplateServer() = default;
  virtual ~COleTemplateServer() = default;
  COleTemplateServer(const COleTemplateServer&) = delete;
  COleTemplateServer& operator=(const COleTemplateServer&) = delete;

  // The class this factory makes, with the template of its documents.
  void ConnectTemplate(REFCLSID clsid, CDocTemplate* docTemplate, BOOL multiInstance);
  const CLSID& GetClassID() const { return m_clsid; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  // The factory itself for its CLSID; CLASS_E_CLASSNOTAVAILABLE otherwise.
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);
  // TRUE while a client holds a reference to the factory.
  BOOL IsInUse() const { return m_refs.load() > 1; }

  // Writes the class keys of the template's document:
  //   <progId>                      description (when missing)
  //   CLSID\{clsid}                 description (when missing)
  //   <progId>\CLSID                {clsid}
  //   CLSID\{clsid}\ProgID          <progId>
  //   CLSID\{clsid}\InprocServer32  modulePath
  // FALSE when a key cannot be written.
  BOOL UpdateRegistry(const char* progId, const char* description, const char* modulePath);
  // The same, and for a server the keys that make it insertable:
  //   CLSID\{clsid}\Insertable, <progId>\Insertable
  //   CLSID\{clsid}\DocObject    (OAT_DOC_OBJECT_SERVER)
  BOOL UpdateRegistry(OLE_APPTYPE appType, const char* progId, const char* description, const char* modulePath);
  // Makes the factory the process's class object for its CLSID (until Revoke).
  BOOL Register();
  void Revoke();
  // Removes those keys; FALSE when they cannot be removed.
  BOOL Unregister(const char* progId);

  // The object for a new instance, its creation reference held for the
  // caller; null on failure. By default a new document of the template.
  virtual CCmdTarget* OnCreateObject();

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 protected:
  CLSID m_clsid{};
  CDocTemplate* m_pDocTemplate = nullptr;
  BOOL m_bMultiInstance = TRUE;
  DWORD m_dwRegister = 0;  // the class object's cookie while registered

 private:
  std::atomic<LONG> m_refs{1};  // the owner's
};
