/*
 * Ties a client's session together: it owns the documents' template, the controller session, the
 * document manager, leftover jobs and the hardware binding. Document commands are routed to the
 * manager, which calls back to resolve the document and reach the session. Adding or removing a
 * document makes the template recompute the current one. Worker threads post codes that arrive on
 * the main thread and go out as events to the client's handler. Binding is undone as a whole when
 * a step fails, and the destructor's order matters, because documents, jobs, window and session
 * still refer to each other.
 */
#include "fcs/display/root/FcsSessionRoot.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "dataserver/dialogs/TopmostDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsAppMessageBox.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/root/FcsDocumentManager.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "interfaces/fcsdisplay/IFcsDocument.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/OleLock.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/base/Module.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Variant.h"
#include "fcs/display/objects/FcsDevice.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/CComVariant.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/ModuleWindowClass.h"
#include "platform/win/WinUser.h"

// The document template of the FCS documents: no frame or view class (the
// documents make their own windows); adding or removing a document makes
// the top-most one current.
class CFcsDocumentTemplate : public CMultiDocTemplate {
 public:
  // The two null classes mean that the template itself creates neither frames nor views.
  explicit CFcsDocumentTemplate(CFcsSessionRoot* root)
      : CMultiDocTemplate(IDR_FCS_DOCUMENT, RUNTIME_CLASS(CFcsDocument), nullptr, nullptr), m_root(root) {}
  // The base class goes first, so the new document is already listed when the top-most one is
  // looked up.
  void AddDocument(CDocument* document) override {
    CMultiDocTemplate::AddDocument(document);
    if (m_root) m_root->RecomputeCurrentDocument();
  }
  // Here too the base class goes first: a document taken off the list is no longer known, so it
  // cannot be kept as the current one.
  void RemoveDocument(CDocument* document) override {
    CMultiDocTemplate::RemoveDocument(document);
    if (m_root) m_root->RecomputeCurrentDocument();
  }
  // Not owned. The root's destructor clears it before deleting the template, which is why both
  // overrides test it.
  CFcsSessionRoot* m_root;
};

namespace {

constexpr char kNotificationClass[] = "FcsSessionNotification";
// The object name sent to the client's handler with each notification.
constexpr char kNotificationObject[] = "Dsp1";
// The one code for which HandleNotification sends property 1; other codes send 0.
constexpr LONG kNotifyRecordingEnded = 10;
constexpr LONG kEventLaserLine = 22;
// High bits are combined with a string ID. This message and the next share a text and differ only
// in those bits.
constexpr DWORD kMsgNoHardwareProgram = 0x10000000 | IDS_FCS_NO_HARDWARE_PROGRAM;
constexpr DWORD kMsgSinkNotConnected = 0x13000000 | IDS_FCS_NO_HARDWARE_PROGRAM;
constexpr DWORD kMsgSinkLowOnMemory = 0x10000000 | IDS_FCS_LOW_ON_MEMORY;

LRESULT CALLBACK NotificationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kFcsNotificationMessage) {
    // A failed call of the client's handler is reported as the framework's
    // windows report a handler's failure.
    try {
      // The user data is zero until the window is fully made and again once the root is ending; a
      // message that arrives then is swallowed.
      if (auto* root = reinterpret_cast<CFcsSessionRoot*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
        root->HandleNotification(static_cast<LONG>(wParam));
    } catch (CException* failure) {
      // Caught here because an exception must not leave a window procedure. It is reported first
      // and then freed.
      failure->ReportError();
      failure->Delete();
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Returns null when the window cannot be made; PostNotification checks for that and the destructor
// skips it.
HWND MakeNotificationWindow(CFcsSessionRoot* root) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = NotificationProcedure;
  windowClass.hInstance = YREL_THIS_MODULE();
  windowClass.lpszClassName = kNotificationClass;
  // The result is not looked at: if the class is missing, creating the window fails and gives
  // null.
  RegisterModuleWindowClass(windowClass);
  // HWND_MESSAGE makes a message-only window, which is never visible and receives no broadcasts.
  HWND window = CreateWindowExA(0, kNotificationClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, YREL_THIS_MODULE(),
                                nullptr);
  if (window) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(root));
  return window;
}

// Returns a copy of the list, so callers can close or delete documents while walking through it.
// The template's own list changes with each removal. A null template gives an empty list, and
// documents of other classes are left out.
std::vector<CFcsDocument*> DocumentsOf(const CMultiDocTemplate* documents) {
  std::vector<CFcsDocument*> list;
  if (documents)
    for (CDocument* document : documents->Documents())
      if (auto* fcs = dynamic_cast<CFcsDocument*>(document)) list.push_back(fcs);
  return list;
}

}  // namespace

IMPLEMENT_DYNCREATE(CFcsSessionRoot, CDocument)

BEGIN_DISPATCH_MAP(CFcsSessionRoot, CDocument)
  DISP_INTERFACE(ICorvisto)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CFcsSessionRoot, CDocument)
  INTERFACE_PART(CFcsSessionRoot, IID_ICorvisto, ICorvisto)
END_INTERFACE_MAP()

CFcsSessionRoot::CFcsSessionRoot() {
  EnableAutomation();
  // Keeps the application alive as long as this root; the matching unlock is the destructor's last
  // step.
  AfxOleLockApp();
  m_template = new CFcsDocumentTemplate(this);
  m_notificationWindow = MakeNotificationWindow(this);
  PrepareAppMessageBox();
}

// Leaves the template that holds the root itself, not m_template, which holds the FCS documents.
void CFcsSessionRoot::OnFinalRelease() {
  // The last client reference: the root ends as a document of its template.
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
  delete this;
}

// Each step relies on what is still there: documents go while the template exists, jobs are waited
// for while the session exists, and the session is disconnected before it is freed. Check these
// dependencies before moving a line.
CFcsSessionRoot::~CFcsSessionRoot() {
  // Set before anything is torn down, so that a file job asking for raw data options is turned
  // away.
  m_closing = TRUE;
  m_manager.reset();
  // Nobody is asked about unsaved changes at this point; CloseAllDocuments(TRUE) has to be called
  // earlier for that.
  CloseAllDocuments(FALSE);
  // Documents that would not close (a window refused) go with the template.
  for (CFcsDocument* document : DocumentsOf(m_template)) delete document;
  // Stops the template from calling back into a root that is half gone while it is being deleted.
  m_template->m_root = nullptr;
  delete m_template;
  // Jobs may still use the session, so it is freed only after they have ended.
  m_jobs.WaitAll(nullptr);
  if (m_notificationWindow) {
    // Cleared before the window is destroyed, so a late message finds no root.
    SetWindowLongPtrA(m_notificationWindow, GWLP_USERDATA, 0);
    DestroyWindow(m_notificationWindow);
  }
  // Needs the session to move the focus and disconnect, hence before the reset.
  Unbind();
  m_session.reset();
  DropEventHandler();
  if (CCorvistoApp* app = CCorvistoApp::Get()) app->OnRootEnded(this);
  AfxOleUnlockApp();
}

// ---- documents ----

CMultiDocTemplate* CFcsSessionRoot::GetDocumentTemplate() const { return m_template; }

CFcsDocument* CFcsSessionRoot::CreateDocument() {
  auto* document = new (std::nothrow) CFcsDocument;
  if (!document) {
    ReportMessage(kMsgFcsLowOnMemory);
    return nullptr;
  }
  // Set before the document joins the template, because AddDocument calls back into this root.
  document->SetAutomationRoot(this);
  m_template->AddDocument(document);
  // Confirms that the template took the document. If not, nobody else owns it and it is deleted
  // here.
  if (document->GetDocTemplate() != m_template) {
    ReportMessage(kMsgInvalidTemplate);
    delete document;
    return nullptr;
  }
  return document;
}

// Only a null argument falls back to the current document. A given one that is no longer known
// fails and is not swapped for another, so a command cannot hit the wrong document.
CFcsDocument* CFcsSessionRoot::ResolveDocument(CFcsDocument* document) {
  // A given document must still be one of the template's.
  if (document ? IsDocumentKnown(document) : m_current != nullptr) return document ? document : m_current;
  // With no documents at all the message is about the missing window; with documents, but none
  // usable, it is about missing data.
  ReportMessage(m_template->Documents().empty() ? kMsgNoCurrentWindow : kMsgNoFcsData);
  return nullptr;
}

// Compares addresses only and never follows the pointer, so the address of a document that has
// already been deleted may be passed.
BOOL CFcsSessionRoot::IsDocumentKnown(const void* document) const {
  if (!document || !m_template) return FALSE;
  const auto& documents = m_template->Documents();
  return std::any_of(documents.begin(), documents.end(),
                     [document](const CDocument* known) { return known == document; });
}

// Called by the template after each addition and removal, so m_current does not keep pointing at a
// removed document.
void CFcsSessionRoot::RecomputeCurrentDocument() {
  auto* top = dynamic_cast<CFcsDocument*>(NthTopmostDocument(m_template, 1));
  // No top-most document was found, for example because none has a frame yet. The old one stays if
  // it is still listed; otherwise the next line sets null.
  if (!top && IsDocumentKnown(m_current)) return;
  m_current = top;
}

void CFcsSessionRoot::MakeCurrentDocument(CFcsDocument* document) {
  // An unknown or null document is ignored and the current one stays.
  if (IsDocumentKnown(document)) m_current = document;
}

BOOL CFcsSessionRoot::CloseAllDocuments(BOOL askSaveModified) {
  // Every modified document is asked about before any closes: a Cancel
  // leaves them all open.
  if (askSaveModified)
    for (CFcsDocument* document : DocumentsOf(m_template))
      if (IsDocumentKnown(document) && !document->SaveModified()) return FALSE;
  // Works on a fresh copy of the list, as the questions above may have changed it.
  for (CFcsDocument* document : DocumentsOf(m_template)) {
    if (!IsDocumentKnown(document)) continue;  // went with another
    document->OnCloseDocument();
  }
  // TRUE means that nobody cancelled, not that each document is gone: a window can refuse to
  // close, and the destructor deletes what is left.
  return TRUE;
}

// ---- the controller session ----

CFcsControllerSession* CFcsSessionRoot::GetControllerSession() {
  // Made once and kept until the root ends; Unbind disconnects the session but does not free it.
  if (!m_session) {
    m_session.reset(new (std::nothrow) CFcsControllerSession);
    if (!m_session) {
      ReportMessage(kMsgFcsLowOnMemory);
      return nullptr;
    }
    // Lets the session's option queries end at this root's options.
    m_session->SetParentLink(this);
  }
  return m_session.get();
}

BOOL CFcsSessionRoot::Bind(IDispatch* controlProgram) {
  // An earlier binding is dropped first, so binding twice does not leave two sinks, and a null
  // argument simply unbinds.
  Unbind();
  if (!controlProgram) return FALSE;
  CComPtr<IDispatch> program;
  if (FAILED(controlProgram->QueryInterface(IID_IKetra, reinterpret_cast<void**>(&program))) || !program)
    return FALSE;
  // Stored before the remaining steps, so each later failure has to go through Unbind to release
  // it.
  m_controlProgram = program;
  CFcsControllerSession* session = GetControllerSession();
  if (!session || !session->Connect(program)) return Unbind(), FALSE;
  // The hardware collection, its system information and its events.
  CComVariant objects;
  CComPtr<IHardware> hardware;
  HRESULT hr = yrel::com::DispatchInvoke(program, 3, DISPATCH_METHOD, nullptr, 0, &objects);
  // If the call succeeds but returns no object, hr still tells success; the test of the hardware
  // pointer below catches that case.
  if (SUCCEEDED(hr) && objects.vt == VT_DISPATCH && objects.pdispVal)
    hr = objects.pdispVal->QueryInterface(IID_IHardware, reinterpret_cast<void**>(&hardware));
  if (FAILED(hr) || !hardware) {
    ReportMessage(kMsgNoHardwareProgram);
    return Unbind(), FALSE;
  }
  // IsBound answers TRUE from here on, so the failures that follow must unbind again.
  m_hardware = hardware;
  CComPtr<IDispatch> systemInfo;
  if (FAILED(hardware->get_pSystemInfo(&systemInfo)) || !systemInfo) return Unbind(), FALSE;
  CComVariant kqv;
  // A failed call or a value of another type counts as no KQV part and does not stop the binding;
  // a VT_I2 of 1 gives TRUE, 0 gives FALSE.
  m_isKqv = SUCCEEDED(yrel::com::DispatchInvoke(systemInfo, 17, DISPATCH_METHOD, nullptr, 0, &kqv)) &&
            kqv.vt == VT_I2 && kqv.iVal != 0;
  if (!m_hardwareSink) {
    m_hardwareSink.reset(new (std::nothrow) CSessionEventSink(IID__IHardwareEvent, *this));
    if (!m_hardwareSink) {
      ReportMessage(kMsgSinkLowOnMemory);
      return Unbind(), FALSE;
    }
  }
  // Events are connected last, after the session and the hardware are in place, since they may
  // arrive from then on.
  if (FAILED(m_hardwareSink->Advise(hardware))) {
    ReportMessage(kMsgSinkNotConnected);
    return Unbind(), FALSE;
  }
  session->SetUsePiezo(m_usePiezo != 0);
  return TRUE;
}

// Can be called at any time and repeatedly, because each step copes with a part that is not there.
// Bind uses it both to start afresh and to undo a failed attempt.
void CFcsSessionRoot::Unbind() {
  if (m_session) {
    // Must come before Disconnect, as the move needs the connection. It is skipped with the KQV
    // part or when the focus was never initialized.
    if (m_session->IsConnected() && !m_isKqv && m_session->IsFocusInitialized()) m_session->MoveFocusToPosition(0.0);
    m_session->Disconnect();
  }
  // The sink is detached from the hardware before the sink and then the hardware reference are let
  // go.
  if (m_hardwareSink) m_hardwareSink->Unadvise();
  m_hardwareSink.reset();
  m_hardware.Release();
  m_controlProgram.Release();
}

BOOL CFcsSessionRoot::SetSystemState(LONG state) {
  if (!m_hardware) return FALSE;
  VARIANT_BOOL done = VARIANT_FALSE;
  // Two answers must agree: the call has to succeed and the hardware has to say that the change
  // was done.
  return SUCCEEDED(m_hardware->bSetSystemState(state, &done)) && done != VARIANT_FALSE;
}

LONG CFcsSessionRoot::GetSystemState() {
  if (!m_hardware) return 0;
  LONG state = 0, kind = 0;
  VARIANT_BOOL done = VARIANT_FALSE;
  // A failed read gives 0, the same as an unbound root, so the caller cannot tell the two apart by
  // the value.
  if (FAILED(m_hardware->bGetSystemState(&state, &kind, &done)) || done == VARIANT_FALSE) return 0;
  return state;
}

BOOL CFcsSessionRoot::ThrowEventVariant(LONG, const VARIANT*) { return TRUE; }

BOOL CFcsSessionRoot::ThrowObjectPropertyChanged(LONG event, const char* objectName, LONG property,
                                                 const VARIANT* parameter) {
  // The session may be touched only on the main thread. From any other thread the event is posted
  // through the application, and without one the answer is FALSE.
  if (!yrel::platform::IsMainThread()) {
    CCorvistoApp* app = CCorvistoApp::Get();
    return app && app->PostPropertyEvent(static_cast<CDocument*>(this), event, objectName, property, parameter);
  }
  // Stands in for a null parameter, because the handler takes a reference. It owns nothing and
  // needs no clearing.
  VARIANT empty;
  VariantInit(&empty);
  OnPostedPropertyEvent(event, objectName, property, parameter ? *parameter : empty);
  return TRUE;
}

void CFcsSessionRoot::OnPostedPropertyEvent(LONG event, const char*, LONG, const VARIANT&) {
  // Tests m_session directly, so a hardware event does not create a session.
  if (event == kEventLaserLine && m_session) m_session->ResetDevice();
}

BOOL CFcsSessionRoot::GetController(IDispatch** controller) {
  // Cleared first, so the caller finds null on failure and not an old pointer.
  if (controller) *controller = nullptr;
  return m_session && m_session->GetController(controller);
}

void CFcsSessionRoot::AllowWriteToMethod(LONG flag) {
  if (CFcsControllerSession* session = GetControllerSession()) session->SetWriteToMethodAllowed(flag);
  // The views are told even if no session could be made.
  for (CFcsDocument* document : DocumentsOf(m_template)) document->PostCommandToViews(kFcsCommandWriteToMethodFlag);
}

BOOL CFcsSessionRoot::RunOptionsDialog() {
  CFcsControllerSession* session = GetControllerSession();
  return session && RunSettingsDialog(session, m_isKqv);
}

BOOL CFcsSessionRoot::IsWriteToMethodAllowed() {
  CFcsControllerSession* session = GetControllerSession();
  return session && session->IsWriteToMethodAllowed();
}

BOOL CFcsSessionRoot::ReuseParameters(CFcsMeasureParameters& parameters) {
  CFcsControllerSession* session = GetControllerSession();
  if (!session) return FALSE;
  // The parameters are not replaced under a running measurement; the user gets a message instead.
  if (session->IsMeasureRunning()) {
    ReportMessage(kMsgReuseWhileMeasuring);
    return FALSE;
  }
  if (!session->ReuseParameters(parameters)) return FALSE;
  // Sent only after the session has accepted the parameters. An exception from the client's
  // handler passes to the caller although the reuse is already done.
  FireEvent(eCorvistoReuse, 0);
  return TRUE;
}

CFcsDocumentManager* CFcsSessionRoot::GetDocumentManager() {
  if (!m_manager) {
    m_manager.reset(new (std::nothrow) CFcsDocumentManager(this));
    // Reported again on each failed attempt, as the next call tries anew; callers only test for
    // null.
    if (!m_manager) ReportMessage(kMsgFcsLowOnMemory);
  }
  return m_manager.get();
}

CFcsDocument* CFcsSessionRoot::StartMeasureIntoDocument(CFcsDocument* document) {
  CFcsDocumentManager* manager = GetDocumentManager();
  CFcsControllerSession* session = GetControllerSession();
  // Both are needed: the manager starts the measurement, and the session supplies the slider check
  // and the parameters.
  if (!manager || !session) return nullptr;
  // Comes before the start so that the light path is dealt with first; its result does not stop
  // the measurement.
  session->CheckTubusSlider();
  return manager->StartMeasure(session->GetMeasureParameters(), document);
}

BOOL CFcsSessionRoot::RunTubusSliderDialog(LONG position) {
  CFcsTubusSliderDialog dialog;
  return dialog.Show(position, this);
}

// The fits and the write to the method pass first and second on as g and repeat; save, export and
// reload ignore them.
BOOL CFcsSessionRoot::RouteDocumentCommand(FcsRoutedCommand command, CFcsDocument* document, int first, int second) {
  CFcsDocumentManager* manager = GetDocumentManager();
  if (!manager) return FALSE;
  switch (command) {
    case kFcsCommandSave:
      // The null name makes the manager show the save dialog.
      return manager->SaveDocument(nullptr, document);
    case kFcsCommandExport:
      return manager->ExportDocument(document);
    case kFcsCommandFit:
      return manager->StartFit(document, first, second);
    case kFcsCommandApplyToAll:
      return manager->StartApplyToAllFit(document, first, second);
    case kFcsCommandAverageFit:
      return manager->StartAverageFit(document, first, second);
    case kFcsCommandReloadRawData:
      return manager->ReloadRawData(document);
    case kFcsCommandWriteToMethod: {
      CFcsControllerSession* session = GetControllerSession();
      // The event below is sent only if the write succeeded. A missing session passes null
      // parameters on.
      if (!manager->WriteFitToMethod(session ? session->GetMeasureParameters() : nullptr, document, first, second)) {
        return FALSE;
      }
      // eCorvistoWriteToMethod with 3 for a cross-correlation, else channel A.
      IFcsData* data = document ? document->GetData() : nullptr;
      const LONG channelB = data ? data->GetCorrelationChannelB(first) : 0;
      // A channel B of 1 or more sends 3, whatever channel A is. With channel B at 0 and channel A
      // at 2 it sends 2, and without data 0.
      FireEvent(16, channelB >= 1 ? 3 : (data ? data->GetCorrelationChannelA(first) : 0));
      return TRUE;
    }
  }
  // Reached only by a command that has no case above.
  return FALSE;
}

// ---- events ----

BOOL CFcsSessionRoot::SetEventHandler(IDispatch* handler) {
  // The smart pointer takes its own reference and releases the former handler, so a null argument
  // removes the handler and answers FALSE.
  m_eventHandler = handler;
  return handler != nullptr;
}

void CFcsSessionRoot::DropEventHandler() { m_eventHandler.Release(); }

void CFcsSessionRoot::FireEventToClient(LONG event, const VARIANT& parameter) {
  if (!m_eventHandler) return;
  // FALSE keeps the driver from releasing the pointer when it goes out of scope; m_eventHandler
  // stays the owner.
  COleDispatchDriver handler(m_eventHandler.p, FALSE);
  // The VTS string describes the arguments that follow, so their order and types must match it
  // exactly.
  handler.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I4 VTS_VARIANT), event,
                       &parameter);
}

void CFcsSessionRoot::FirePropertyEventToClient(LONG event, const char* objectName, LONG property,
                                                const VARIANT& parameter) {
  if (!m_eventHandler) return;
  COleDispatchDriver handler(m_eventHandler.p, FALSE);
  // The same pattern with four arguments; VTS_BSTR stands for the object name, given here as a
  // plain char string.
  handler.InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr,
                       reinterpret_cast<const BYTE*>(VTS_I4 VTS_BSTR VTS_I4 VTS_VARIANT), event, objectName, property,
                       &parameter);
}

void CFcsSessionRoot::FireEvent(LONG event, LONG parameter) {
  VARIANT value;
  VariantInit(&value);
  // A long needs no memory of its own, so the variant is not cleared afterwards.
  value.vt = VT_I4;
  value.lVal = parameter;
  FireEventToClient(event, value);
}

LONG CFcsSessionRoot::PostNotification(LONG code) {
  // Counted before posting, because the main thread may handle the message and count down before
  // this call returns. The local copy keeps the answer steady: from 0, a successful post returns
  // 1.
  const LONG pending = ++m_pendingNotifications;
  // A root of the server's application goes through its hidden frame;
  // one made alone has its own notification window.
  CCorvistoApp* app = CCorvistoApp::Get();
  CDocument* self = this;
  if (app && app->IsRoot(self)) {
    // A failed post takes its count back and returns the lowered number, so from 0 the answer is 0
    // again.
    if (!app->PostRootNotification(self, code)) return --m_pendingNotifications;
    return pending;
  }
  // The code travels in wParam, where NotificationProcedure reads it.
  if (!m_notificationWindow || !PostMessageA(m_notificationWindow, kFcsNotificationMessage, code, 0))
    return --m_pendingNotifications;
  return pending;
}

void CFcsSessionRoot::HandleNotification(LONG code) {
  // Counted down before the events, so an exception from the handler does not leave the count too
  // high. The test keeps it from going below zero when this is called without a post.
  if (m_pendingNotifications > 0) --m_pendingNotifications;
  // Goes out for every code. If the handler fails here, the property event below is not sent.
  FireEvent(eCorvistoMeasureStopped, 0);
  if (!m_eventHandler) return;
  VARIANT empty;
  VariantInit(&empty);
  // The code itself serves as the event number: 10 is sent with property 1, and the measurement's
  // 8 with property 0.
  FirePropertyEventToClient(code, kNotificationObject, code == kNotifyRecordingEnded ? 1 : 0, empty);
}
