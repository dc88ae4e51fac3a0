#pragma once
// CKqvVbaDoc: one macro project: a document of the host's template holding
// one project of the macro engine and the project header, stored as a
// ".qvb" compound file (the stream "Contents": the 2051-byte header and the
// framework's list of embedded objects, each in its storage "Embedding <n>";
// the engine's storage "VBA_Project", or in the
// older layout of versions 1 and 2 that storage under a sub-storage named
// by the document's item). The document's own item "KqvVbaDocFile" is its
// dual site, whose events (Open, Close, Save, SystemEvent, FullSystemEvent)
// run the "KqvVbaDocFile_<event>" procedures of its module. The macro
// operations on the project (walk, run, step, edit, delete, a line, save)
// are here too.
//
// A project can itself be embedded in another program and shown in place
// there (the framework's server document).
//
// Owner: the framework (made by the template, deleted when it closes; made
// for another program, when that program also lets it go).
// Threads: the host's main thread.
#include "automation/host/EventTarget.h"
#include "automation/host/ProjectHeader.h"
#include "platform/afx/OleServerDoc.h"

struct IApcProject;
class CApcLegacyEvents;
class CKqvVbaApp;
class CKqvVbaDocPeer;

class CKqvVbaDoc : public COleServerDoc, public CKqvEventTarget {
  DECLARE_DYNCREATE(CKqvVbaDoc)
 public:
  CKqvVbaDoc();
  ~CKqvVbaDoc() override;

  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCSTR path) override;
  BOOL OnSaveDocument(LPCSTR path) override;
  void OnCloseDocument() override;
  void DeleteContents() override;
  void SetTitle(LPCSTR title) override;
  void Serialize(CArchive& archive) override;
  // Changed: as the framework marks it, or the engine project's modules changed since the last save.
  BOOL IsModified() override;

  CKqvProjectHeader& Header() { return header_; }
  IApcProject* GetEngineProject() const { return project_; }
  // The dual site's dispatch (a reference for the caller), or null.
  IDispatch* GetDispatch();
  BOOL IsLegacyLoaded() const { return legacyLoaded_; }
  BOOL GetSaveInOlderLayout() const { return saveOlder_; }
  const CString& GetLegacyItemName() const { return legacyItemName_; }

  // The macros: public parameterless Subs of the document's module and the standard modules.
  LONG MacroCount();
  CString MacroName(LONG index);
  BOOL MacroExists(LPCSTR name);
  // Schedules the run through a "MacroRunWindow" and answers at once.
  BOOL RunMacro(LPCSTR name);
  // Runs a macro now, in run mode (the run window's step); a failure is
  // shown in the host's error box with its module and line.
  HRESULT RunNow(LPCSTR name);
  HRESULT StepMacro(LPCSTR name);
  void ReportRunError(HRESULT hr);
  HRESULT EditMacro(LPCSTR name);
  HRESULT DeleteMacro(LPCSTR name);
  HRESULT ExecuteLine(LPCSTR line);
  BOOL Save();
  BOOL SaveAs();

  // CKqvEventTarget.
  void SystemEvent(LONG eventNumber, const VARIANT& parameter) override;
  void FullSystemEvent(LONG eventNumber, const char* objectName, LONG propertyNumber,
                       const VARIANT& parameter) override;

  static constexpr const char* kItemName = "KqvVbaDocFile";

 protected:
  void LoadFromStorage() override;
  void SaveToStorage(CObject* object = nullptr) override;
  // The project as another program's object (CKqvVbaSrvrItem).
  COleServerItem* OnGetEmbeddedItem() override;
  void ReportSaveLoadException(LPCSTR path, CException* e, BOOL saving) override;

 private:
  CKqvVbaApp* App() const;
  BOOL CreateEngineProject(IStorage* storage, BOOL initNew);
  void AddOwnItem();
  void ConnectLegacySink();
  void DisconnectLegacySink();
  void Fire(DISPID event, const VARIANT* args = nullptr, UINT count = 0);
  // Saves to `path` with the save dialog when asked for, keeping the layout as the save rule says.
  BOOL SaveTo(BOOL askPath);
  BOOL WriteThroughTemporary(LPCSTR path);
  // "Module.Macro" into its parts; FALSE when either is empty.
  static BOOL Split(LPCSTR name, CString* module, CString* macro);
  template <class Visit>
  void WalkMacros(Visit&& visit);

  IApcProject* project_ = nullptr;
  CKqvVbaDocPeer* site_ = nullptr;
  BOOL legacyLoaded_ = FALSE;
  BOOL saveOlder_ = FALSE;
  CApcLegacyEvents* legacy_ = nullptr;
  BOOL legacyConnected_ = FALSE;
  CString legacyItemName_;
  BOOL engineStorageFound_ = FALSE;
  BOOL rejected_ = FALSE;  // the header's version is beyond this program's
  CKqvProjectHeader header_;
};
