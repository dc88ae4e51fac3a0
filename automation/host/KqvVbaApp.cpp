/*
 * Starts and ends the macro host on its client's thread, and passes messages, idle turns and event
 * records on to the macro engine and the open projects. InitInstance builds the parts in order of
 * need (options, COM, project template, main frame, class objects, engine, message hook), and
 * ExitInstance takes down whatever of them exists, so it also serves a start that failed halfway.
 * Event records enter through Deliver, which asks the root object's filter first and then serves
 * the event route and the projects. The engine and its message component are null before the start
 * and after the end, so the methods tolerate that. A separate thread for stopping macros shares a
 * link object with the host.
 */
#include "automation/host/KqvVbaApp.h"

#include <strings.h>

#include "automation/VobrinResource.h"
#include "automation/core/ActiveDialog.h"
#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvStrings.h"
#include "automation/host/EventRecord.h"
#include "automation/host/EventTarget.h"
#include "automation/host/ExternalInterface.h"
#include "automation/host/KqvVbaAppPeer.h"
#include "automation/host/KqvVbaDoc.h"
#include "automation/host/ProjectItems.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "automation/host/ProjectWindows.h"
#include "automation/host/StopMacroThread.h"
#include "automation/host/MacroNames.h"
#include "automation/host/MainFrame.h"
#include "automation/tools/InfoDialog.h"
#include "automation/tools/KqvMessageBox.h"
#include "platform/afx/OleControlSite.h"
#include "platform/afx/ResourceScope.h"
#include "platform/base/Module.h"
#include "automation/tools/ProgramOptions.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/Document.h"
#include "platform/com/ClassObjects.h"
#include "platform/vba/Apc.h"
#include "platform/win/OlePicture.h"
#include "platform/win/Resources.h"
#include "platform/win/WindowsHooks.h"

namespace {

CKqvVbaApp* g_app = nullptr;  // the library's application object

constexpr DWORD kFrameStyle = 0x00CF8000;  // an overlapped window titled by its document
constexpr COLORREF kPictureMask = 0xFFFFFF;

// Accepts null and leaves null behind, so a second pass through ExitInstance releases nothing
// twice.
template <class T>
void ReleaseInto(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

// The caller owns one reference to the result. The TRUE argument gives the bitmap to the picture,
// which deletes it when it goes; only when no picture was made must the bitmap be deleted here.
IPicture* HostPicture() {
  HBITMAP bitmap = LoadBitmapA(KqvInstance(), MAKEINTRESOURCEA(IDB_HOST_PICTURE));
  if (!bitmap) return nullptr;
  PICTDESC description{};
  description.cbSizeofstruct = sizeof description;
  description.picType = PICTYPE_BITMAP;
  description.bmp.hbitmap = bitmap;
  IPicture* picture = nullptr;
  if (FAILED(OleCreatePictureIndirect(&description, IID_IPicture, TRUE, reinterpret_cast<void**>(&picture)))) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return picture;
}

// Both ranges are inclusive: keyboard messages up to 0x0108, and mouse messages from the move
// (0x0200) to the middle button's double click (0x0209). The wheel (0x020A) and mouse messages of
// the non-client area fall outside and never reach the dialog test in the hook.
bool IsKeyboardOrMouse(UINT message) {
  return (message >= WM_KEYFIRST && message <= 0x0108) || (message >= 0x0200 && message <= 0x0209);
}

// The hook procedure is static and has no object to ask, so the handle it passes to CallNextHookEx
// is kept here as well as in hook_.
HHOOK g_hook = nullptr;

}  // namespace

// CKqv is constructed before the members declared after it (the event interface, the options) and
// before g_app is set. Its constructor may keep the pointer it gets, but must not call back into
// this object through it.
CKqvVbaApp::CKqvVbaApp() : CWinApp("Vobrin"), kqv_(std::make_unique<CKqv>(this)) {
  g_app = this;
  KqvLibraryState().services = this;
}

// The stop thread ends first, while the object it may call still exists. The root object goes
// while the services pointer is still set, so its teardown can use the services. The two global
// pointers are cleared only if they still name this object.
CKqvVbaApp::~CKqvVbaApp() {
  StopStopMacroThread();
  kqv_.reset();
  if (KqvLibraryState().services == this) KqvLibraryState().services = nullptr;
  if (g_app == this) g_app = nullptr;
}

CKqvVbaApp* CKqvVbaApp::Get() { return g_app; }

// Two independent counts must both be zero: the locks taken through LockApplication, and the ATL
// module's own count.
BOOL CKqvVbaApp::CanUnload() const { return locks_.load() == 0 && module_.GetLockCount() == 0; }

// A call after a successful start does nothing and answers TRUE. After a failure ExitInstance runs
// on a half-built object, so a step added to Start needs an undo there that copes with the step
// never having run.
BOOL CKqvVbaApp::InitInstance() {
  if (started_) return TRUE;
  CKqvModuleScope scope;
  started_ = Start();
  if (!started_) ExitInstance();  // a failed start leaves nothing behind, the thread's COM entry included
  return started_;
}

BOOL CKqvVbaApp::Start() {
  server_ = TRUE;
  options_ = std::make_unique<CProgramOptions>();
  options_->Load();
  options_->SetTrackDataForAll(TRUE);
  options_->SetAutoColor(FALSE);
  if (!AfxOleInit()) {
    ShowHostMessageBox(KqvLoadString(IDS_OLE_INIT_FAILED), MB_ICONERROR);
    return FALSE;
  }
  // The host's dialogs hold controls of the outside library by class identifier.
  AfxEnableControlContainer();
  static CString registryKey;
  registryKey = KqvLoadString(IDS_REGISTRY_KEY, "Gorm Kvist Pelm GmbH");
  SetRegistryKey(registryKey);
  LoadStdProfileSettings(4);
  CAfxResourceScope ownResources(YREL_THIS_MODULE());  // menus and keys of the host, wherever it is loaded
  // ExitInstance leaves projects_ set, because the framework's list still owns the template. A
  // later start therefore reuses it instead of adding a second one, which would make
  // DeliverToProjects walk two templates.
  if (!projects_) {
    projects_ = new CMultiDocTemplate(IDR_VOBRINTYPE, RUNTIME_CLASS(CKqvVbaDoc), RUNTIME_CLASS(CChildFrame),
                                      RUNTIME_CLASS(CKqvVbaView));
    projects_->SetContainerInfo(IDR_CNTR_INPLACE);
    projects_->SetServerInfo(IDR_SRVR_EMBEDDED, IDR_SRVR_INPLACE, RUNTIME_CLASS(CInPlaceFrame));
    AddDocTemplate(projects_);
  }
  templateServer_.ConnectTemplate(CLSID_Application, projects_, FALSE);

  frame_ = new CMainFrame(this);
  if (!frame_->LoadFrame(IDR_MAINFRAME, kFrameStyle, nullptr)) {
    frame_ = nullptr;  // a frame that could not be made deletes itself
    return FALSE;
  }
  m_pMainWnd = frame_;

  eventInterface_.SetOwner(this);
  module_.RegisterServer(TRUE);
  // Projects are objects other programs (and projects) insert.
  if (!templateServer_.UpdateRegistry(OAT_INPLACE_SERVER, "Vobrin.Document", "Vobrin Document",
                                      yrel::platform::ModuleFilePath(YREL_THIS_MODULE()).c_str()) ||
      !templateServer_.Register())
    return FALSE;
  const _ATL_OBJMAP_ENTRY* map = CKqvVbaModule::ObjectMap();
  // The bound of 2 is the size of classCookies_; a map entry beyond it would not be registered.
  // Raise both together.
  for (size_t i = 0; map[i].clsid && i < 2; ++i) {
    IUnknown* factory = nullptr;
    if (FAILED(module_.GetClassObject(*map[i].clsid, IID_IUnknown, reinterpret_cast<void**>(&factory))))
      return FALSE;
    const HRESULT hr =
        CoRegisterClassObject(*map[i].clsid, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &classCookies_[i]);
    // COM holds its own reference to the factory while it is registered, so ours can go at once,
    // whether or not the registration succeeded.
    factory->Release();
    if (FAILED(hr)) return FALSE;
  }

  // This reference belongs to site_ and is given back in ExitInstance. The peer must exist before
  // the engine, which is handed its dispatch below.
  site_ = new CKqvVbaAppPeer(this);
  site_->AddRef();
  IDispatch* application = GetApplicationDispatch();
  if (!application) return FALSE;
  const HRESULT created = ApcCreateEngine(frame_->m_hWnd, u"Vobrin", application, &engine_);
  application->Release();
  // A success code without an engine counts as a failure too, and an engine that came with a
  // failure code is released.
  if (FAILED(created) || !engine_) {
    ReleaseInto(engine_);
    return FALSE;
  }
  engine_->get_MessageComponent(&component_);
  DefineMacroNames(engine_);
  // The picture is optional: without it the start still succeeds, but the project item class is
  // not registered with the engine.
  if (IPicture* picture = HostPicture()) {
    engine_->SetHostPicture(picture, kPictureMask);
    // A GUID in text form takes 38 characters with its braces, plus the terminating zero, so 40 is
    // enough.
    char16_t clsid[40] = {};
    StringFromGUID2(CLSID_Kqv7VbaDoc, clsid, 40);
    engine_->RegisterProjectItemClass(clsid, picture, kPictureMask);
    picture->Release();
  }
  // On this thread (0: the window layer names threads by its own ids).
  hook_ = SetWindowsHookExA(WH_GETMESSAGE, &CKqvVbaApp::DialogMessageHook, nullptr, 0);
  g_hook = hook_;
  return TRUE;
}

// The order matters: the hook and event delivery stop first, so that nothing new arrives during
// the teardown. Projects close while the engine and the frame still exist, and COM is left last,
// after every interface pointer held here has been released and the class objects revoked.
int CKqvVbaApp::ExitInstance() {
  CKqvModuleScope scope;
  if (hook_) UnhookWindowsHookEx(hook_);
  if (g_hook == hook_) g_hook = nullptr;
  hook_ = nullptr;
  // From here Deliver answers FALSE, so records still waiting in the frame's queue are skipped
  // instead of reaching objects that are being taken down.
  delivery_ = FALSE;
  eventInterface_.SetOwner(nullptr);
  // At the process's end the servers have ended before the host: no shutdown runs through them.
  if (kqv_ && !yrel::platform::IsProcessEnding()) kqv_->UnInitialize();
  CKqvInfoDialog::CloseAll();
  ProjectCloseAll();
  StopStopMacroThread();
  options_.reset();
  if (frame_ && IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();  // the frame deletes itself
  frame_ = nullptr;
  m_pMainWnd = nullptr;
  if (engine_) engine_->Close();
  ReleaseInto(component_);
  ReleaseInto(engine_);
  // Others may still hold references to the peer, so it is disconnected from this object before
  // our own reference goes.
  if (site_) site_->Disconnect();
  ReleaseInto(site_);
  const int code = CWinApp::ExitInstance();
  // Zeroing each cookie keeps a repeated exit from revoking it again; a zero cookie means that the
  // class was never registered.
  for (DWORD& cookie : classCookies_) {
    if (cookie) CoRevokeClassObject(cookie);
    cookie = 0;
  }
  templateServer_.Revoke();
  module_.ReleaseFactories();
  AfxOleTerm();
  started_ = FALSE;
  return code;
}

// The pointers are compared first, so a late call from an older frame cannot clear the pointer to
// a newer one.
void CKqvVbaApp::OnMainFrameGone(CMainFrame* frame) {
  if (frame_ == frame) {
    frame_ = nullptr;
    activated_ = FALSE;
  }
  if (m_pMainWnd == frame) m_pMainWnd = nullptr;
}

IDispatch* CKqvVbaApp::GetApplicationDispatch() {
  IDispatch* dispatch = nullptr;
  if (site_) site_->GetDispatch(&dispatch);
  return dispatch;
}

// Turn 0 offers the engine periodic work only. Turn 1 skips that and offers priority work, then
// non-periodic work if the engine wants no more. From turn 2 on periodic work comes first, and the
// other kinds follow only while the answer stays no. Negative counts go to the framework alone.
BOOL CKqvVbaApp::OnIdle(LONG count) {
  if (count < 0) return CWinApp::OnIdle(count);
  bool more = false;
  if (component_) {
    VARIANT_BOOL wants = VARIANT_FALSE;
    if (count != 1) component_->DoIdle(APC_IDLE_PERIODIC, &wants);
    if (!wants && count > 0) {
      component_->DoIdle(APC_IDLE_PRIORITY, &wants);
      if (!wants) component_->DoIdle(APC_IDLE_NONPERIODIC, &wants);
    }
    more = wants != VARIANT_FALSE;
  }
  const BOOL framework = CWinApp::OnIdle(count);
  // An engine that keeps asking for idle time would make the loop spin. From turn 11 on, each turn
  // waits up to 100 ms, or until input arrives.
  if (count > 10 && more) MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  return more || framework;
}

BOOL CKqvVbaApp::PreTranslateMessage(MSG* msg) {
  if (FilterMessage(msg)) return TRUE;
  return CWinApp::PreTranslateMessage(msg);
}

BOOL CKqvVbaApp::FilterMessage(MSG* msg) {
  if (!component_ || !msg) return FALSE;
  VARIANT_BOOL consumed = VARIANT_FALSE;
  component_->PreTranslateMessage(msg, &consumed);
  return consumed != VARIANT_FALSE;
}

// Unlike OnIdle there is no turn count: each call offers all three kinds of work. The engine is
// told that the loop is about to wait only when none of them wants another turn.
BOOL CKqvVbaApp::DoIdleStep() {
  if (!component_) return FALSE;
  bool more = false;
  for (LONG kind : {APC_IDLE_PERIODIC, APC_IDLE_PRIORITY, APC_IDLE_NONPERIODIC}) {
    VARIANT_BOOL wants = VARIANT_FALSE;
    component_->DoIdle(kind, &wants);
    more = more || wants != VARIANT_FALSE;
  }
  if (!more) component_->AboutToWait();
  return more;
}

BOOL CKqvVbaApp::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  CMainFrame* frame = frame_;
  if (!frame || !frame->m_hWnd) return FALSE;
  return PostMessageA(frame->m_hWnd, message, wParam, lParam);
}

// The client's window is preferred to the frame. GetLastActivePopup returns the window itself when
// it has no popup, so an open dialog becomes the owner before its parent does. Disabled windows
// are passed over; null means a box without an owner.
HWND CKqvVbaApp::GetMessageOwner() const {
  for (HWND window : {parent_, frame_ ? frame_->m_hWnd : nullptr}) {
    if (!window) continue;
    HWND popup = GetLastActivePopup(window);
    if (popup && IsWindow(popup) && IsWindowEnabled(popup)) return popup;
  }
  return nullptr;
}

// Calls nest: FALSE, FALSE, TRUE, TRUE moves the count through 1, 2, 1, 0, and the engine hears
// only the first and the last. A TRUE without a matching FALSE leaves the count at 0 and is still
// passed on.
void CKqvVbaApp::EnableModeless(BOOL enable) {
  if (!enable) {
    if (modelessHeld_++ > 0) return;  // held off already by an outer dialog
  } else if (modelessHeld_ > 0 && --modelessHeld_ > 0) {
    return;  // an outer dialog still runs
  }
  if (component_) component_->EnableModeless(enable ? VARIANT_TRUE : VARIANT_FALSE);
}

BOOL CKqvVbaApp::SetParentWindowHandle(HWND window) {
  if (!window) return FALSE;
  parent_ = window;
  if (frame_ && frame_->m_hWnd) {
    SetParent(frame_->m_hWnd, window);
    CKqvDarvo& darvo = kqv_->GetDarvo();
    if (darvo.Document().m_lpDispatch) {
      try {
        // The data server gets the frame's handle, not the client's window. Its failure is
        // swallowed: the parent is already set, and the method still answers TRUE.
        darvo.Document().SetParentWindowHandle(static_cast<LONG>(reinterpret_cast<LONG_PTR>(frame_->m_hWnd)));
      } catch (CException* e) {
        e->Delete();
      }
    }
  }
  if (!options_ || !options_->GetDisableStopThread()) StartStopMacroThread();
  return TRUE;
}

BOOL CKqvVbaApp::MacroRunning() {
  if (!engine_) return FALSE;
  VARIANT_BOOL running = VARIANT_FALSE;
  if (FAILED(engine_->get_MacroRunning(&running))) return FALSE;
  return running != VARIANT_FALSE;
}

HRESULT CKqvVbaApp::CancelMacros() { return engine_ ? engine_->StopAllMacros() : S_FALSE; }

void CKqvVbaApp::StartStopMacroThread() {
  if (stopThread_) return;
  stopLink_ = std::make_shared<CStopMacroLink>(this);
  // The window is laid out here once first, so that its font is known before
  // the stop thread lays out its own: a thread that is not the GUI thread
  // keeps the toolkit's font cache after it ends.
  {
    // The probe's link carries no application, so this window cannot act on the host.
    CStopMacro probe(std::make_shared<CStopMacroLink>(nullptr), nullptr);
    if (probe.CreateModeless()) probe.DestroyWindow();
  }
  auto* thread = new CStopMacroThread(stopLink_);
  if (!thread->CreateThread()) {
    // A thread that never started cannot delete itself, so it is deleted here.
    delete thread;
    stopLink_->Clear();
    stopLink_.reset();
    return;
  }
  thread->SetThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL);
  stopThread_ = thread;
  stopThreadId_ = thread->m_nThreadID;
  // The thread deletes itself and its handle when it ends: the wait is on a duplicate.
  DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &stopThreadHandle_, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
}

// The thread object may delete itself at any moment, so only the stored id and the duplicated
// handle are used. The stop request is posted before WM_QUIT because posted messages are taken in
// order. Clearing stopThread_ first turns a nested or repeated call into a no-op.
void CKqvVbaApp::StopStopMacroThread() {
  if (!stopThread_) return;
  stopThread_ = nullptr;
  PostThreadMessageA(stopThreadId_, kStopAllMacros, 0, 0);
  PostThreadMessageA(stopThreadId_, WM_QUIT, 0, 0);
  if (stopThreadHandle_) {
    WaitForSingleObject(stopThreadHandle_, 4000);
    CloseHandle(stopThreadHandle_);
  }
  stopThreadHandle_ = nullptr;
  stopThreadId_ = 0;
  // A thread still running from here on finds no application.
  if (stopLink_) stopLink_->Clear();
  stopLink_.reset();
}

void CKqvVbaApp::CloseToolWindows() { kqv_->GetTools().CloseToolWindows(); }

void CKqvVbaApp::EndMacroSession() {
  // What was recorded refers to the session that ends: it is not kept.
  MacroRecordCancel();
  if (engine_) engine_->put_EditorVisible(VARIANT_FALSE);
  CloseToolWindows();
}

// The comparison ignores case: with the extension ".qvb", "Plan.QVB" stays as it is and "Plan"
// becomes "Plan.qvb". A null path counts as empty and yields the bare extension.
CString CKqvVbaApp::EnsureProjectExtension(LPCSTR path) {
  const CString extension = KqvLoadString(IDS_PROJECT_EXTENSION, ".qvb");
  const std::string text = path ? path : "";
  const std::string& ext = extension.str();
  if (text.size() >= ext.size() && strcasecmp(text.c_str() + text.size() - ext.size(), ext.c_str()) == 0)
    return CString(text);
  return CString(text + ext);
}

// The file dialog expects pairs of strings closed by an extra zero. The filter's last "|" and the
// string's own terminator supply those two zeros, so a replacement text must also end in "|". The
// result must stay a std::string, since a plain C string copy would stop at the first zero.
std::string CKqvVbaApp::ProjectFileFilter() {
  std::string filter = KqvLoadString(IDS_PROJECT_FILTER, "Vobrin Files version 2.8 (*.qvb)|*.qvb|").str();
  for (char& c : filter)
    if (c == '|') c = '\0';
  return filter;
}

// The dialogs add the point themselves.
CString CKqvVbaApp::ProjectDefaultExtension() {
  const CString extension = KqvLoadString(IDS_PROJECT_EXTENSION, ".qvb");
  return extension.Left(1) == "." ? extension.Mid(1) : extension;
}

// Removes one extension at most: "a.qvb.qvb" becomes "a.qvb". Other names come back unchanged, and
// null gives an empty string.
CString CKqvVbaApp::StripProjectExtension(LPCSTR path) {
  const CString extension = KqvLoadString(IDS_PROJECT_EXTENSION, ".qvb");
  const std::string text = path ? path : "";
  const std::string& ext = extension.str();
  if (text.size() >= ext.size() && strcasecmp(text.c_str() + text.size() - ext.size(), ext.c_str()) == 0)
    return CString(text.substr(0, text.size() - ext.size()));
  return CString(text);
}

// TRUE means the record was dealt with, not that every receiver saw it: the filter may have kept
// it, or an exception may have cut the sequence short. Exceptions end here, so none reaches the
// caller. FALSE comes back only while delivery is switched off.
BOOL CKqvVbaApp::Deliver(WPARAM kind, const CEventRecord& record) {
  if (!delivery_) return FALSE;
  CKqvModuleScope scope;
  static const VARIANT kEmpty = [] {
    VARIANT v;
    VariantInit(&v);
    return v;
  }();
  const VARIANT& parameter = record.parameter ? *record.parameter : kEmpty;
  CApplicationEventFilter& filter = kqv_->GetEventFilter();
  try {
    if (kind == kPlainEventRecord) {
      if (filter.FilterEvent(record.eventNumber, parameter)) return TRUE;
      kqv_->GetFcs().OnEvent(record.eventNumber, parameter);
      route_.DeliverEvent(record.eventNumber, parameter);
    } else {
      if (filter.FilterPropertyEvent(record.eventNumber, record.objectName, record.propertyNumber, parameter))
        return TRUE;
      kqv_->GetFcs().OnPropertyEvent(record.eventNumber, record.objectName, record.propertyNumber, parameter);
      route_.DeliverPropertyEvent(record.eventNumber, record.objectName, record.propertyNumber, parameter);
    }
    DeliverToProjects(kind, record);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return TRUE;
}

// Runs inside Deliver's try block, so a project that throws also keeps the record from the
// projects after it.
void CKqvVbaApp::DeliverToProjects(WPARAM kind, const CEventRecord& record) {
  VARIANT empty;
  VariantInit(&empty);
  const VARIANT& parameter = record.parameter ? *record.parameter : empty;
  for (CDocTemplate* docTemplate : DocTemplates())
    for (CDocument* document : docTemplate->Documents())
      if (auto* project = dynamic_cast<CKqvEventTarget*>(document)) {
        if (kind == kPlainEventRecord) project->SystemEvent(record.eventNumber, parameter);
        else project->FullSystemEvent(record.eventNumber, record.objectName, record.propertyNumber, parameter);
      }
}

int CKqvVbaApp::ShowHostMessageBox(const char* text, UINT style) {
  CKqvMessageBox box(GetMessageOwner(), text, style);
  return box.DoModal();
}

void CKqvVbaApp::ShowInformationWindow(const char* text) {
  CKqvInfoDialog::Show(parent_, text, options_ ? options_->GetDialogDisplayTime() : 0);
}

LONG CKqvVbaApp::GetInformationWindowSetting() const {
  return options_ ? options_->GetDialogDisplayTime() : 0;
}

BOOL CKqvVbaApp::PostEvent(LONG event, const VARIANT& parameter) { return eventInterface_.PostEvent(event, parameter); }

BOOL CKqvVbaApp::PostPropertyEvent(LONG event, const char* objectName, LONG property, const VARIANT& parameter) {
  return eventInterface_.PostPropertyEvent(event, objectName, property, parameter);
}

// ATL creates the object with a count of zero, so it is held during the query. If the query fails,
// the Release destroys it and the answer is null; otherwise the caller owns the one remaining
// reference.
IDispatch* CKqvVbaApp::CreateEventHandler() {
  CComObject<CoEventInterface>* handler = nullptr;
  if (FAILED(CComObject<CoEventInterface>::CreateInstance(&handler))) return nullptr;
  handler->AddRef();
  IDispatch* dispatch = nullptr;
  handler->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  handler->Release();
  return dispatch;
}

void CKqvVbaApp::ShowBootProgress(SHORT bootMode) { kqv_->GetTools().ShowInitDialog(TRUE, bootMode); }

void CKqvVbaApp::HideBootProgress() { kqv_->GetTools().HideInitDialog(); }

BOOL CKqvVbaApp::IsLaserScanningSystem() const { return kqv_->Facts().kqv; }

BOOL CKqvVbaApp::IsDataServerScanning() { return kqv_->GetDarvo().IsScanning(); }

BOOL CKqvVbaApp::CheckTracksBeforeScan() { return kqv_->GetTools().CheckActiveTracks(); }

BOOL CKqvVbaApp::ApplyScanBeampath() { return kqv_->GetTools().ApplyBeampathState(TRUE, 0); }

BOOL CKqvVbaApp::ShowScanMessages() { return kqv_->GetTools().ShowScanMessages(); }

LONG CKqvVbaApp::GetCurrentTrackCount() { return kqv_->GetCurrentRecording().GetTrackCount(); }

void CKqvVbaApp::UpdateTracksAndLaserDialog() {
  kqv_->GetTools().UpdateTracksFromHardware();
  kqv_->GetTools().RefreshLaserDialog();
}

LRESULT CALLBACK CKqvVbaApp::DialogMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  // Only messages being removed from the queue count. One that is merely peeked at comes through
  // again later, and the dialog would otherwise handle it twice.
  if (code != HC_ACTION || wParam != PM_REMOVE || !msg || !IsKeyboardOrMouse(msg->message))
    return CallNextHookEx(g_hook, code, wParam, lParam);
  HWND dialog = KqvGetActiveDialog();
  // While the dialog itself has the mouse captured, as during a drag, its messages take the normal
  // way.
  if (!dialog || !IsWindow(dialog) || GetCapture() == dialog) return CallNextHookEx(g_hook, code, wParam, lParam);
  if (IsDialogMessageA(dialog, msg)) {
    // The dialog has already handled the message. The client's loop will still translate and
    // dispatch this same structure, so it is turned into WM_NULL to keep the input from acting
    // twice.
    msg->message = WM_NULL;
    msg->wParam = 0;
    msg->lParam = 0;
    return 1;
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}
