#pragma once
// CFcsSessionRoot: where a client's calls enter the FCS display server. It
// holds the FCS options (a base: the end of every option query chain), the
// document template with the documents and the current one (the document
// whose display frame stands highest in the window order), the controller
// session (made on first use, its queries going to the options), the jobs
// that outlive their documents, the client's event handler and the
// notification window through which workers reach the main thread.
//
// The file and fit commands of the documents (save, export, fits, writing
// fit settings to the method) go to the document manager.
//
// Owner: the server's automation object (tests make it directly); it
// closes every document when it goes. Threads: the main thread;
// PostNotification from any.
#include <atomic>
#include <memory>

#include "fcs/display/document/FcsDocumentHost.h"
#include "fcs/display/document/FcsJobList.h"
#include "fcs/display/document/FcsMeasureHost.h"
#include "fcs/display/document/FcsOptions.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Com.h"

class CFcsControllerSession;
class CFcsDocumentManager;
class CFcsDocument;
class CFcsDocumentTemplate;
class CMultiDocTemplate;
class CWnd;

// The notification window message and the code the measurement posts.
inline constexpr UINT kFcsNotificationMessage = 1027;
inline constexpr LONG kFcsNotifyMeasureEnded = 8;

class CFcsSessionRoot : public CFcsOptions, public IFcsDocumentHost, public IFcsMeasureHost {
 public:
  CFcsSessionRoot();
  ~CFcsSessionRoot() override;

  // ---- documents ----
  CMultiDocTemplate* GetDocumentTemplate() const;
  // A new document of the template, or null after the report.
  CFcsDocument* CreateDocument();
  // The document, else the current one; null after "No current FCM
  // window..." (no document at all) or "Action aborted. No FCS data. ".
  CFcsDocument* ResolveDocument(CFcsDocument* document);
  // TRUE when the pointer is a document of the template.
  BOOL IsDocumentKnown(const void* document) const;
  CFcsDocument* GetCurrentDocument() const { return m_current; }
  // The current document becomes the top-most one (the old one stays when
  // no document has a frame and it is still known).
  void RecomputeCurrentDocument();
  // Closes every document; asking first, a Cancel keeps the rest open and
  // answers FALSE.
  BOOL CloseAllDocuments(BOOL askSaveModified);

  // The document manager (made on first use; null when memory runs out).
  CFcsDocumentManager* GetDocumentManager();

  // ---- the controller session ----
  CFcsControllerSession* GetControllerSession();
  // Connects the session through the control program (the hardware
  // server's document object).
  BOOL SetControlProgram(IDispatch* controlProgram);
  // The controller with a reference added; FALSE without one.
  BOOL GetController(IDispatch** controller);
  void SetWriteToMethodAllowed(LONG flag);
  // The "Settings" dialog with the session and the imaging-and-FCS flag.
  BOOL OptionsFcs();
  BOOL m_imagingAndFcs = FALSE;
  // Title counters of one-position and method-development documents.
  LONG m_onePositionTitleCounter = 1;
  LONG m_methodDevelopmentTitleCounter = 1;

  // ---- events to the client ----
  BOOL SetEventHandler(IDispatch* handler);
  void ReleaseEventHandler();
  // The handler's DISPID 1 (event, parameter) and 2 (event, object name,
  // property, parameter) as methods; a failed call throws the framework's
  // dispatch exception. Nothing without a handler.
  void FireEventToClient(LONG event, const VARIANT& parameter);
  void FirePropertyEventToClient(LONG event, const char* objectName, LONG property, const VARIANT& parameter);
  // An event of the root with a long parameter; a failed call is dropped.
  void FireEvent(LONG event, LONG parameter);
  // Posts the code to the notification window; the count of pending ones.
  LONG PostNotification(LONG code);
  LONG GetPendingNotifications() const { return m_pendingNotifications; }
  // What the notification window does with a code on the main thread.
  void HandleNotification(LONG code);

  // ---- IFcsDocumentHost ----
  IFcsOptionQuery* GetOptionQuery() override { return this; }
  CWnd* GetFrameOwner() override { return nullptr; }
  BOOL IsSaveModifiedBoxOnClose() override { return m_saveModifiedBoxOnClose != 0; }
  CFcsJobList* GetHostJobList() override { return &m_jobs; }
  void MakeCurrentDocument(CFcsDocument* document) override;
  BOOL RouteDocumentCommand(FcsRoutedCommand command, CFcsDocument* document, int first, int second) override;
  BOOL IsWriteToMethodAllowed() override;
  BOOL ReuseParameters(CFcsMeasureParameters& parameters) override;

  // ---- IFcsMeasureHost ----
  IFcsDocumentHost* GetDocumentHost() override { return this; }
  CFcsDocument* CreateMeasureDocument() override { return CreateDocument(); }
  BOOL IsOwnDocument(const CFcsDocument* document) override { return IsDocumentKnown(document); }
  IFcsOptionQuery* GetMeasureOptions() override { return this; }
  LONG TakeMethodDevelopmentNumber() override { return m_methodDevelopmentTitleCounter++; }
  void MeasureEnded() override { PostNotification(kFcsNotifyMeasureEnded); }

 private:
  std::unique_ptr<CFcsControllerSession> m_session;
  std::unique_ptr<CFcsDocumentManager> m_manager;
  // The jobs the closed documents left; stopped before the session goes.
  CFcsJobList m_jobs;
  CFcsDocumentTemplate* m_template = nullptr;
  CFcsDocument* m_current = nullptr;
  CComPtr<IDispatch> m_eventHandler;
  HWND m_notificationWindow = nullptr;
  std::atomic<LONG> m_pendingNotifications{0};
  BOOL m_closing = FALSE;
};
