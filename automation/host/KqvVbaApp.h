#pragma once
// CKqvVbaApp: the automation host's application object, made when the
// library is loaded and started once (InitInstance) on the thread of its
// first client call. It starts COM for the host (and leaves it as it ends), registers the server's
// classes, makes the hidden main frame that receives the host's event
// records, creates the macro engine for it, and owns the recorder base, the
// event route, the root object CKqv, the event interface, the program
// options and the host's dialog-message hook. The host runs no message loop
// of its own: the client's loop hands each message and idle turn to the
// external entry object, which passes them to the engine.
//
// It is the library's services (CKqvServices) for the folders below.
//
// Owner: the server library (or a test), one per library. Threads: the
// client's apartment thread; posting events and the macro questions from
// any thread.
#include <atomic>
#include <string>
#include <memory>
#include <vector>

#include "automation/core/EventRoute.h"
#include "automation/core/KqvServices.h"
#include "automation/core/KqvVbaRecorder.h"
#include "automation/host/EventInterface.h"
#include "automation/host/Kqv.h"
#include "automation/host/KqvVbaModule.h"
#include "platform/afx/OleTemplateServer.h"
#include "platform/afx/WinApp.h"

struct IApc;
struct IApcMessageComponent;
struct IDispatch;
struct CEventRecord;
class CKqvVbaAppPeer;
class CMainFrame;
class CProgramOptions;
class CKqvVbaDoc;
class CStopMacroThread;
class CStopMacroLink;
class CMultiDocTemplate;
struct IVobrinProject;
typedef struct HHOOK__* HHOOK;

class CKqvVbaApp : public CWinApp, public CKqvVbaRecorder, public CKqvServices {
 public:
  CKqvVbaApp();
  ~CKqvVbaApp() override;
  // The library's application object, or null.
  static CKqvVbaApp* Get();

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL IsStarted() const { return started_; }
  BOOL OnIdle(LONG count) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The external entry object's share of the client's message loop.
  BOOL FilterMessage(MSG* msg);
  BOOL DoIdleStep();

  // Objects of the host.
  CKqv& GetKqv() { return *kqv_; }
  CEventInterface& GetEventInterface() { return eventInterface_; }
  CProgramOptions* GetProgramOptions() const override { return options_.get(); }
  CMainFrame* GetMainFrame() const { return frame_; }
  IApc* GetEngine() const { return engine_; }
  IApcMessageComponent* GetMessageComponent() const { return component_; }
  // The dispatch of the application's dual site (a reference for the caller), or null.
  IDispatch* GetApplicationDispatch();
  // The root automation object's dispatch (a reference for the caller), or null.
  IDispatch* GetRootDispatch() { return kqv_ ? kqv_->GetRootDispatch() : nullptr; }

  BOOL PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);
  // The main frame's window is being destroyed (it deletes itself).
  void OnMainFrameGone(CMainFrame* frame);
  BOOL SetParentWindowHandle(HWND window);
  BOOL MacroRunning();
  HRESULT CancelMacros();
  // The stop-macro thread: started once; stopping asks it to stop the
  // running macros, ends it and waits up to 4000 ms.
  void StartStopMacroThread();
  void StopStopMacroThread();
  BOOL IsStopMacroThreadWanted() const { return stopThread_ != nullptr; }
  CStopMacroThread* GetStopMacroThread() const { return stopThread_; }

  // Macro projects: the open documents of the template, in its order.
  std::vector<CKqvVbaDoc*> Projects() const;
  BOOL IsOpenProject(const CKqvVbaDoc* document) const;
  CKqvVbaDoc* FindProjectByPath(LPCSTR path) const;
  CKqvVbaDoc* FindProjectByTitle(LPCSTR title) const;
  CKqvVbaDoc* ProjectByIndex(LONG index) const;
  // The project members: a new project object (a reference for the caller)
  // with *success 1, or null with *success left as it was.
  IVobrinProject* ProjectNew(SHORT* success);
  IVobrinProject* ProjectLoad(LPCSTR path, SHORT* success);
  IVobrinProject* ProjectLoadDialog(SHORT* success);
  IVobrinProject* GetProjectObject(LPCSTR title, SHORT* success);
  IVobrinProject* ProjectObjectByIndex(LONG index, SHORT* success);
  CString ProjectTitle(LONG index, SHORT* success) const;
  CString ProjectPath(LONG index, SHORT* success) const;
  void ProjectUnLoad(LPCSTR title);
  // Cancels a recording, stops the running macros and unloads every project, last first.
  // FALSE when a project the user chose to save was not saved (its Save As
  // cancelled): that project and the ones before it in the list stay open.
  BOOL ProjectCloseAll();
  void CloseAllProjects() { ProjectCloseAll(); }
  BOOL MacroRun(LPCSTR path, LPCSTR macro);
  BOOL MacroRunByTitle(LPCSTR title, LPCSTR macro);
  BOOL MacroRecordStart(LPCSTR title, LPCSTR macro, LPCSTR description);
  BOOL MacroRecordEnd();
  BOOL MacroRecordPause();
  BOOL MacroRecordResume();
  BOOL MacroRecordCancel();
  BOOL IsMacroRecording();
  // The project of the active frame (else the last opened), or null.
  CKqvVbaDoc* ActiveProject() const;
  // The project menu's commands (record, pause, resume, stop, design mode):
  // whether one is enabled (and checked), and running it; FALSE for other ids.
  BOOL IsProjectCommandEnabled(UINT id, BOOL* checked);
  BOOL OnProjectCommand(UINT id);
  // The tool functions' non-modal windows go.
  void CloseToolWindows();
  CKqvVbaModule& GetModule() { return module_; }
  // The class factory of projects made for other programs (CLSID_Application).
  COleTemplateServer& GetTemplateServer() { return templateServer_; }
  // Whether the library may be unloaded: no object and no application lock.
  BOOL CanUnload() const;
  static CString EnsureProjectExtension(LPCSTR path);
  static CString StripProjectExtension(LPCSTR path);
  // The file dialogs' filter of project files (its "|" turned into zeros) and their default extension.
  static std::string ProjectFileFilter();
  static CString ProjectDefaultExtension();

  // The application lock that live external entry objects hold.
  void LockApplication() { ++locks_; }
  void UnlockApplication() { --locks_; }
  LONG GetApplicationLocks() const { return locks_.load(); }
  BOOL IsServer() const { return server_; }
  // The host is active from its frame's activation, which the engine is
  // told of, until the frame is deactivated.
  void SetActivated(BOOL activated) { activated_ = activated; }
  BOOL IsActivated() const { return activated_; }
  // While the host itself holds the engine's modeless windows off (around
  // its own modal dialogs, EnableModeless FALSE ... TRUE, nested ones
  // counted) the frame's enabling is not passed on to the engine: the
  // windows come back when the host's outermost dialog ends, not when the
  // frame is enabled in between.
  BOOL IsModelessSuppressed() const { return modelessHeld_ > 0; }

  // Delivery of one record (the main frame's message 1025); TRUE when
  // delivered, FALSE when skipped.
  BOOL Deliver(WPARAM kind, const CEventRecord& record);

  // CKqvServices.
  HWND GetParentWindowHandle() const override { return parent_; }
  HWND GetMessageOwner() const override;
  void EnableModeless(BOOL enable) override;
  int ShowHostMessageBox(const char* text, UINT style) override;
  void ShowInformationWindow(const char* text) override;
  LONG GetInformationWindowSetting() const override;
  CEventRoute& GetEventRoute() override { return route_; }
  BOOL PostEvent(LONG event, const VARIANT& parameter) override;
  BOOL PostPropertyEvent(LONG event, const char* objectName, LONG property, const VARIANT& parameter) override;
  IDispatch* CreateEventHandler() override;
  void SetEventDeliveryEnabled(BOOL enabled) override { delivery_ = enabled; }
  BOOL IsEventDeliveryEnabled() const override { return delivery_.load(); }
  CRecorderOutput* GetRecorderOutput() override { return &GetLineWriter(); }
  void ShowBootProgress(SHORT bootMode) override;
  void HideBootProgress() override;
  BOOL IsLaserScanningSystem() const override;
  BOOL IsDataServerScanning() override;
  LONG GetCurrentTrackCount() override;
  void UpdateTracksAndLaserDialog() override;
  BOOL CheckTracksBeforeScan() override;
  BOOL ApplyScanBeampath() override;
  BOOL ShowScanMessages() override;
  void EndMacroSession() override;

  // The dialog-message hook (exposed for tests).
  static LRESULT CALLBACK DialogMessageHook(int code, WPARAM wParam, LPARAM lParam);

 private:
  BOOL Start();
  void DeliverToProjects(WPARAM kind, const CEventRecord& record);
  BOOL UnloadProject(CKqvVbaDoc* document);
  IVobrinProject* ProjectObject(CKqvVbaDoc* document, SHORT* success);
  // With the AutoStart setting on, a project just opened runs its macro of
  // the AutoStart name (in whichever module), after the opening call.
  void RunAutoStart(CKqvVbaDoc* document);

  CKqvVbaModule module_;
  COleTemplateServer templateServer_;
  BOOL server_ = FALSE;
  BOOL activated_ = FALSE;
  LONG modelessHeld_ = 0;
  BOOL started_ = FALSE;
  IApc* engine_ = nullptr;
  IApcMessageComponent* component_ = nullptr;
  CKqvVbaAppPeer* site_ = nullptr;
  CMainFrame* frame_ = nullptr;
  CEventRoute route_;
  std::unique_ptr<CKqv> kqv_;
  CEventInterface eventInterface_;
  std::unique_ptr<CProgramOptions> options_;
  HWND parent_ = nullptr;
  std::atomic<BOOL> delivery_{FALSE};
  std::atomic<LONG> locks_{0};
  CStopMacroThread* stopThread_ = nullptr;  // not owned: it deletes itself
  std::shared_ptr<CStopMacroLink> stopLink_;
  HANDLE stopThreadHandle_ = nullptr;
  DWORD stopThreadId_ = 0;
  CMultiDocTemplate* projects_ = nullptr;  // owned by the framework's template list
  HHOOK hook_ = nullptr;
  DWORD classCookies_[2] = {};
};
