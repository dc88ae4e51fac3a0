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
// It is the document behind "Corvisto.Document" (ICorvisto): the server's
// root template makes one per client instance and it ends with the last
// client reference (OnFinalRelease). Bound to the hardware server it keeps
// IKetra, IHardware and the FCS controller, and a sink on the hardware's
// _IHardwareEvent whose property events reach the main thread through the
// application's hidden frame (1029).
//
// Owner: the root template of the server's application, or a test that
// makes it directly; it closes every document when it goes. While it lives
// the application stays locked. Threads: the main thread; PostNotification
// and the hardware events from any.
#include <atomic>
#include <memory>

#include "dataserver/foundation/SessionEventSink.h"
#include "fcs/display/app/CorvistoApp.h"
#include "fcs/display/document/FcsDocumentHost.h"
#include "fcs/display/document/FcsJobList.h"
#include "fcs/display/document/FcsMeasureHost.h"
#include "fcs/display/document/FcsOptions.h"
#include "fcs/display/ui/TubusSliderDialogs.h"
#include "interfaces/fcsdisplay/ICorvisto.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/afx/Document.h"
#include "platform/afx/InterfacePart.h"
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

class CFcsSessionRoot : public CDocument,
                        public CFcsSystemStateTarget,
                        public AfxInterfacePart<CFcsSessionRoot, ICorvisto>,
                        public CFcsOptions,
                        public IFcsDocumentHost,
                        public IFcsMeasureHost,
                        public IFcsRootMessages,
                        public IEventSinkTarget {
  DECLARE_DYNCREATE(CFcsSessionRoot)
 public:
  CFcsSessionRoot();
  ~CFcsSessionRoot() override;

  // ---- framework ----
  void OnFinalRelease() override;

  // ---- ICorvisto ----
  YREL_DISP_OVERRIDES(ICORVISTO_MEMBERS)
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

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
  // Closes every document; asking first about every modified one, a Cancel
  // keeps them all open and answers FALSE.
  BOOL CloseAllDocuments(BOOL askSaveModified);

  // The document manager (made on first use; null after "System is low on
  // memory." when memory runs out).
  CFcsDocumentManager* GetDocumentManager();
  // Brings the light path to FCS and measures with the current parameters
  // into the document (a new one when null); the document measured into.
  CFcsDocument* StartMeasureIntoDocument(CFcsDocument* document);
  // Switches the system state to the position (1 KQV, 2 FCS, 3 VIS, 4 TV);
  // when the hardware does not get there, asks the user to move the slider
  // by hand. TRUE when there or confirmed with OK.
  BOOL RunTubusSliderDialog(LONG position);

  // ---- the controller session ----
  CFcsControllerSession* GetControllerSession();
  // Binds to the hardware server through the control program (its
  // document object): the session finds the controller and hands it the
  // measure parameters, then the root keeps IHardware, reads bIsKQV,
  // advises its event sink and gives the controller the piezo option. Any
  // failing step unbinds again. Null unbinds.
  BOOL Bind(IDispatch* controlProgram);
  void Unbind();
  BOOL IsBound() const { return m_hardware.p != nullptr; }
  BOOL HasKqvPart() const { return m_isKqv; }
  // The hardware server's system state (FALSE or 0 when not bound).
  BOOL SetSystemState(LONG state) override;
  LONG GetSystemState() override;
  // The hardware server's events as the sink hands them over (any thread):
  // plain events are ignored; a property event off the main thread goes to
  // the hidden frame (1029), on it event 22 (a laser line) makes the device
  // read the hardware again. Nothing reaches the client.
  BOOL ThrowEventVariant(LONG event, const VARIANT* parameter) override;
  BOOL ThrowObjectPropertyChanged(LONG event, const char* objectName, LONG property,
                                  const VARIANT* parameter) override;
  // The controller with a reference added; FALSE without one.
  BOOL GetController(IDispatch** controller);
  void AllowWriteToMethod(LONG flag);
  // The "Settings" dialog for the session; its KQV page only on an
  // instrument with the KQV part.
  BOOL RunOptionsDialog();
  // Title counters of one-position and method-development documents.
  LONG m_onePositionTitleCounter = 1;
  LONG m_methodDevelopmentTitleCounter = 1;

  // ---- events to the client ----
  BOOL SetEventHandler(IDispatch* handler);
  void DropEventHandler();
  // The handler's DISPID 1 (event, parameter) and 2 (event, object name,
  // property, parameter) as methods; a failed call throws the framework's
  // dispatch exception. Nothing without a handler.
  void FireEventToClient(LONG event, const VARIANT& parameter);
  void FirePropertyEventToClient(LONG event, const char* objectName, LONG property, const VARIANT& parameter);
  // An event of the root with a long parameter; a failed call throws the
  // framework's dispatch exception into the caller (on the main thread the
  // framework's message handling reports it).
  void FireEvent(LONG event, LONG parameter);
  // Posts the code to the notification window; the count of pending ones.
  LONG PostNotification(LONG code);
  LONG GetPendingNotifications() const { return m_pendingNotifications; }
  // TRUE once the root is being destroyed (main thread).
  BOOL IsClosing() const { return m_closing; }
  // What the notification window does with a code on the main thread; a
  // failed call of the client's handler throws (see FireEvent).
  void HandleNotification(LONG code);

  // ---- IFcsRootMessages (the application's hidden frame, main thread) ----
  void OnRootNotification(LONG code) override { HandleNotification(code); }
  void OnPostedPropertyEvent(LONG event, const char* objectName, LONG property, const VARIANT& parameter) override;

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
  CComPtr<IDispatch> m_controlProgram;
  CComPtr<IHardware> m_hardware;
  std::unique_ptr<CSessionEventSink, CSessionEventSink::Drop> m_hardwareSink;
  BOOL m_isKqv = FALSE;
  std::atomic<LONG> m_pendingNotifications{0};
  BOOL m_closing = FALSE;
};
