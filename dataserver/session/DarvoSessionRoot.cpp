/*
 * Holds one client's session together: it makes the document templates, the recent-file lists and
 * the session recording, tracks the current windows and passes events to the client's handler.
 * InitializeSession comes first, because the window lists, the closing functions and the validity
 * check all read the templates it makes; Login then attaches the main frame and makes the session
 * recording. Recording documents and the session recording point back into members of this object
 * through raw links. The teardown therefore closes documents and cuts the recording's links while
 * those members still exist.
 */
#include "dataserver/session/DarvoSessionRoot.h"

#include "dataserver/databases/imagedb/FastViewInformation.h"

#include "dataserver/views/print/PrintDocument.h"
#include "dataserver/views/print/PrintVbFrameWindow.h"
#include "dataserver/views/print/PrintView.h"

#include "dataserver/session/SessionUnmixingServices.h"
#include "dataserver/toolbars/tools/OleRoiFiles.h"
#include "dataserver/toolbars/tools/RoiEditorDialog.h"
#include "dataserver/toolbars/DspLoadDialog.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "dataserver/calc/EventInterfaceDriver.h"
#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/DatabaseMdiChildWindow.h"
#include "dataserver/databases/imagedb/DatabaseVbFrameWindow.h"
#include "dataserver/document/OleMruList.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingDocuments.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/OleOptions.h"
#include "dataserver/session/RecordingDocumentTemplate.h"
#include "dataserver/session/SessionCommands.h"
#include "dataserver/session/PredefinedChannelColorList.h"
#include "dataserver/session/SessionDatabaseHost.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/SessionOperations.h"
#include "interfaces/fcsdisplay/ICorvisto.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/OleLock.h"
#include "platform/base/Clock.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Bstr.h"
#include "platform/com/OleDate.h"
#include "platform/com/Variant.h"

IMPLEMENT_DYNCREATE(CDarvoSessionRoot, CDocument)

BEGIN_DISPATCH_MAP(CDarvoSessionRoot, CDocument)
  DISP_INTERFACE(IDarvo)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CDarvoSessionRoot, CDocument)
  INTERFACE_PART(CDarvoSessionRoot, IID_IDarvo, IDarvo)
END_INTERFACE_MAP()

namespace {
constexpr DWORD kLowOnMemory = 0x13000D1D;
constexpr UINT kPrintTemplateString = 3216;
constexpr DWORD kNoScanParameters = 0x12000D46;
constexpr DWORD kReuseWhileScanning = 0x15000D63;
constexpr DWORD kNoCurrentWindowSelect = 0x15000D43;
constexpr DWORD kNoCurrentWindowOpen = 0x15000D45;
constexpr DWORD kInvalidTemplate = 0x12000CD7;
constexpr UINT kRecordingTemplateString = 3217;
constexpr UINT kDatabaseTemplateString = 3212;
constexpr UINT kFirstRecentRecordingCommand = 3169;
constexpr UINT kFirstRecentDatabaseCommand = 3174;
// 24 * 60 * 60 * 1000. An OLE date counts in days, so elapsed milliseconds are divided by this.
constexpr double kMsPerDay = 86400000.0;

// The local wall-clock time as an OLE date, in whole seconds. std::tm counts years from 1900 and
// months from 0, so tm_year 124 with tm_mon 0 becomes January 2024. If the conversion fails, the
// date stays 0, which OLE reads as 30 December 1899.
DATE LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(local.tm_year + 1900);
  time.wMonth = static_cast<WORD>(local.tm_mon + 1);
  time.wDay = static_cast<WORD>(local.tm_mday);
  time.wHour = static_cast<WORD>(local.tm_hour);
  time.wMinute = static_cast<WORD>(local.tm_min);
  time.wSecond = static_cast<WORD>(local.tm_sec);
  DOUBLE date = 0;
  SystemTimeToVariantTime(&time, &date);
  return date;
}
}  // namespace

// The monotonic and the wall clock are read together, once; SessionTime needs the two readings to
// belong to the same moment.
CDarvoSessionRoot::CDarvoSessionRoot() : m_startMs(yrel::platform::NowMs()), m_startTime(LocalNow()) {
  EnableAutomation();
  // Paired with AfxOleUnlockApp, the last step of the destructor: the module must stay loaded
  // until the teardown is through.
  AfxOleLockApp();
  // The guided-mode recordings' database files are the open image databases' files too.
  m_databases.GetDatabaseOwnerLink()->m_linkA = &m_xDatabaseOwnerLink;
  // Recordings saved into image databases carry the description the database windows show.
  InstallFastViewBuilder();
}

// The order runs from users to what they use: windows close before their templates are deleted,
// jobs finish before the hardware and the recording go, and the event handler is released near the
// end. Pointers may still be null here, as InitializeSession or Login may not have run.
CDarvoSessionRoot::~CDarvoSessionRoot() {
  m_closing = TRUE;
  DetachFromMainFrame();
  // Modified recordings close without the question.
  CloseRecordingDocuments();
  m_jobs.WaitAll();
  // The recording list is empty by now, so the save question in Logout has no document to ask
  // about and cannot end it early; the hardware release is reached.
  Logout();
  m_pRoiEditor.reset();  // its window goes with it
  m_pDspLoadDialog.reset();
  if (m_pRoiFiles) {
    // Clients may still hold it: it no longer reaches the session.
    m_pRoiFiles->SetOwner(nullptr);
    // Gives up the session's own reference only; the object lives on while a client holds another.
    m_pRoiFiles->ExternalRelease();
    m_pRoiFiles = nullptr;
  }
  if (m_pRecording) {
    // Clients may still hold the recording: it no longer reaches the session.
    m_pRecording->GetEventLink()->m_linkA = nullptr;
    m_pRecording->GetDatabaseOwnerLink()->m_linkA = nullptr;
    m_pRecording->GetInterfaceLookupLink()->m_linkA = nullptr;
    m_pRecording->InternalRelease();
  }
  m_pRecording = nullptr;
  // A template keeps the list its closing function walks, so the windows close first and the
  // template is deleted after them.
  CloseAllPrintWindows();
  delete m_pPrintTemplate;
  CloseAllDatabaseWindows();
  delete m_pDatabaseTemplate;
  // The database documents are attached to this host, so it must outlive them.
  m_pDatabaseHost.reset();
  delete m_pRecordingTemplate;
  if (m_pDocuments) m_pDocuments->InternalRelease();
  if (m_pMruDatabases) {
    // The view was made by m_pRecentFiles, which is destroyed with this object. A client may keep
    // the view longer, so it is unbound before the reference is dropped.
    m_pMruDatabases->Bind(nullptr);
    m_pMruDatabases->InternalRelease();
  }
  if (m_pOleOptions) {
    m_pOleOptions->Detach();
    m_pOleOptions->InternalRelease();
  }
  // A session that was not initialized has no lists and writes nothing.
  if (m_pRecentFiles) m_pRecentFiles->Write();
  // Kept until here so that events raised by the closing steps above still have a handler to go
  // to.
  ReleaseEventHandler();
  if (m_pCorvisto) m_pCorvisto->Release();
  AfxOleUnlockApp();
}

void CDarvoSessionRoot::OnFinalRelease() {
  // The last client reference: the session ends as a document of its template.
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
  // The template has already dropped its entry, so no pointer to this object stays in its list.
  // The destructor does the rest, and no member may be touched after this line.
  delete this;
}

// Each part is made only when it is missing, so a repeated call keeps what exists. The database
// frame class is therefore settled by the first call's hostFrames, and a later call with another
// value does not change it.
BOOL CDarvoSessionRoot::InitializeSession(BOOL hostFrames) {
  m_hostFrames = hostFrames;
  if (!m_pRecentFiles) {
    m_pRecentFiles = std::make_unique<CRecentFileLists>(kFirstRecentRecordingCommand, kFirstRecentDatabaseCommand);
    m_pRecentFiles->Read();
  }
  // The view comes from the recent-file lists, so those must have been made and read above.
  if (!m_pMruDatabases) m_pMruDatabases = m_pRecentFiles->NewDatabaseView();
  if (!m_pRecordingTemplate)
    m_pRecordingTemplate =
        new CRecordingDocumentTemplate(this, kRecordingTemplateString);
  if (!m_pDatabaseTemplate)
    m_pDatabaseTemplate = new CMultiDocTemplate(
        kDatabaseTemplateString, RUNTIME_CLASS(CDatabaseDocument),
        hostFrames ? RUNTIME_CLASS(CDatabaseVbFrameWindow) : RUNTIME_CLASS(CDatabaseMdiChildWindow),
        nullptr);  // the document builds its three views in the frame
  if (!m_pPrintTemplate)
    m_pPrintTemplate = new CMultiDocTemplate(kPrintTemplateString, RUNTIME_CLASS(CPrintDocument),
                                             RUNTIME_CLASS(CPrintVbFrameWindow), RUNTIME_CLASS(CPrintView));
  if (!m_pDocuments) m_pDocuments = new CRecordingDocuments(this);
  // The view is the one part checked here. The templates exist even when this fails, and the
  // destructor frees them.
  if (!m_pMruDatabases) {
    ReportMessage(kLowOnMemory);
    return FALSE;
  }
  return TRUE;
}

// Makes the recording on the first call and returns the same one afterwards. The caller gets no
// reference of its own; the session's is released in the destructor. The three links point at
// members of this object, and the destructor clears the same three, so a link added here must be
// cut there too.
COleRecording* CDarvoSessionRoot::EnsureSessionRecording() {
  if (m_pRecording) return m_pRecording;
  m_pRecording = new COleRecording();
  m_pRecording->GetEventLink()->m_linkA = &m_xEventLink;
  m_pRecording->GetDatabaseOwnerLink()->m_linkA = &m_xDatabaseOwnerLink;
  m_pRecording->GetInterfaceLookupLink()->m_linkA = &m_xLookupLink;
  // Both stored flags are read once, when the recording is made; a later change of the profile
  // does not reach an existing recording through here.
  m_pRecording->SetFitFramesizeToROIs(
      static_cast<short>(GetProfileLong("RoiEditorFlags", "ReducedMemory", 0, 0, 1)));
  m_pRecording->SetLimitedZRangeForRois(GetProfileLong("RoiEditorFlags", "Z-Range", 0, 0, 1));
  return m_pRecording;
}

BOOL CDarvoSessionRoot::Login() {
  AttachToMainFrame();
  if (EnsureSessionRecording()) return TRUE;
  ReportMessage(kLowOnMemory);
  return FALSE;
}

// The save questions come first, so a cancel returns before anything has been closed or released.
// The jobs are dealt with before the operations object goes, and that goes before the hardware.
// The templates are left for the destructor.
BOOL CDarvoSessionRoot::Logout() {
  if (!CloseAllImageWindows(TRUE)) return FALSE;
  CloseAllPrintWindows();
  CloseAllDatabaseWindows();
  m_jobs.WaitAllOrHandOver(nullptr);
  m_pOperations.reset();
  ReleaseHardware();
  return TRUE;
}

// ---- recording documents ----

CDocTemplate* CDarvoSessionRoot::GetRecordingTemplate() { return m_pRecordingTemplate; }

// ---- database windows ----

IDatabaseDocumentHost* CDarvoSessionRoot::DatabaseHost() {
  // Made on first use and owned here; callers get a plain pointer that must not be deleted.
  if (!m_pDatabaseHost) m_pDatabaseHost = std::make_unique<CSessionDatabaseHost>(*this);
  return m_pDatabaseHost.get();
}

// The remembered pointer is only compared with the template's list, not dereferenced, so a
// document that has closed in the meantime gives null.
CDatabaseDocument* CDarvoSessionRoot::GetCurrentDatabaseDocument() const {
  if (!m_pDatabaseTemplate || !m_pCurrentDatabaseDocument) return nullptr;
  const auto& documents = m_pDatabaseTemplate->Documents();
  const bool open = std::find(documents.begin(), documents.end(), m_pCurrentDatabaseDocument) != documents.end();
  return open ? m_pCurrentDatabaseDocument : nullptr;
}

void CDarvoSessionRoot::RefreshDatabaseWindows(const char* path) {
  if (!m_pDatabaseTemplate) return;
  // A reload may report and pump messages: walk a copy.
  const std::vector<CDocument*> documents = m_pDatabaseTemplate->Documents();
  for (CDocument* document : documents) static_cast<CDatabaseDocument*>(document)->RefreshIfPath(path);
}

void CDarvoSessionRoot::ReleaseDatabaseWindows(const char* path) {
  if (!m_pDatabaseTemplate) return;
  const std::vector<CDocument*> documents = m_pDatabaseTemplate->Documents();
  for (CDocument* document : documents) static_cast<CDatabaseDocument*>(document)->ReleaseIfPath(path);
}

void CDarvoSessionRoot::CloseAllPrintWindows() {
  if (!m_pPrintTemplate) return;
  // Closing a document takes it off the template's list, which would break a loop over the list
  // itself, so a copy is walked. This relies on one sheet's closing not deleting another that is
  // still to come in the copy.
  const std::vector<CDocument*> documents = m_pPrintTemplate->Documents();
  for (CDocument* document : documents) document->OnCloseDocument();
}

BOOL CDarvoSessionRoot::CloseAllDatabaseWindows() {
  // Forgotten before the first window closes, so code running during the closing finds no current
  // database document.
  m_pCurrentDatabaseDocument = nullptr;
  if (!m_pDatabaseTemplate) return TRUE;
  const std::vector<CDocument*> documents = m_pDatabaseTemplate->Documents();
  for (CDocument* document : documents) document->OnCloseDocument();
  return TRUE;
}

int CDarvoSessionRoot::GetSavePrompt() { return m_options.GetSaveModifiedBoxOnClose(); }

// Compares addresses and does not read through the pointer, so it may be asked about a document
// that has already been deleted.
BOOL CDarvoSessionRoot::IsValidRecordingDocument(const CRecordingDocument* document) const {
  if (!document || !m_pRecordingTemplate) return FALSE;
  const auto& documents = m_pRecordingTemplate->Documents();
  return std::find(documents.begin(), documents.end(), document) != documents.end();
}

// Null stands for the current document, but a non-null document that is not listed gives null and
// is not replaced by the current one. The message depends on whether any recording document is
// open at all.
CRecordingDocument* CDarvoSessionRoot::GetRecordingDocument(CRecordingDocument* document, BOOL quiet) {
  CRecordingDocument* wanted = document ? document : m_pCurrentDocument;
  if (IsValidRecordingDocument(wanted)) return wanted;
  if (!quiet) ReportMessage(HasRecordingDocuments() ? kNoCurrentWindowSelect : kNoCurrentWindowOpen);
  return nullptr;
}

void CDarvoSessionRoot::SetCurrentDocument(CRecordingDocument* document) {
  if (document == m_pCurrentDocument) return;
  MoveCurrentDocument(document);
  // Sent after the move, so a handler that asks for the current window gets the new one.
  // MoveCurrentDocument on its own sends no event from here.
  ThrowEvent(eImageWindowTopLevelWindowChanged, 0);
}

void CDarvoSessionRoot::MoveCurrentDocument(CRecordingDocument* document) {
  if (document == m_pCurrentDocument) return;
  // The region editor and the FCS markers let go of the window they leave
  // and take up the new one.
  m_xOverlayEditLink.OnViewDetaching();
  if (m_pFcsMarkers) m_pFcsMarkers->Detach();
  // The detaching steps above must still find the old document here, and the attaching steps below
  // the new one, so the assignment has to stay between them.
  m_pCurrentDocument = document;
  m_xOverlayEditLink.OnViewAttached();
  if (m_pFcsMarkers) m_pFcsMarkers->Refresh();
}

BOOL CDarvoSessionRoot::AddRecordingDocument(CRecordingDocument* document) {
  if (!m_pRecordingTemplate || !document) return FALSE;
  m_pRecordingTemplate->AddDocument(document);
  return TRUE;
}

// All links are set before the document enters the template's list, so a listed document is
// already fully connected. The links point into this session, which is why the documents must
// close before the session goes.
CRecordingDocument* CDarvoSessionRoot::NewRecordingDocument() {
  auto* document = new CRecordingDocument();
  document->SetSession(this);
  document->m_xOptionsLink.m_linkA = &m_xOptionsLink;
  document->m_xPointSelectionLink.m_linkA = &m_xPointSelectionLink;
  document->m_xChannelColorLink.m_linkA = &m_xChannelColorLink;
  document->ViewManager().SetEventClient(&m_imageWindowEvents);
  // Its stores' recordings tell the session's database windows when they replace a database file.
  document->m_xDatabaseOwnerLink.m_linkA = &m_xDatabaseOwnerLink;
  document->m_xLineSelectionLink.m_linkA = &m_xLineSelectionLink;
  document->m_xRangeSelectionLink.m_linkA = &m_xRangeSelectionLink;
  document->m_xLineScanLink.m_linkA = &m_xLineScanLink;
  document->m_xRoiEditorLink.m_linkA = &m_xOverlayEditLink;
  document->m_xFcsPositionLink.m_linkA = &m_xFcsPositionLink;
  document->m_xCurrentRecordingLink.m_linkA = &m_xCurrentRecordingLink;
  if (!AddRecordingDocument(document)) {
    ReportMessage(kInvalidTemplate);
    // The template did not take the document, so nobody else would free it.
    delete document;
    return nullptr;
  }
  return document;
}

// This is the template's live list, not a copy: opening or closing a document changes it, so a
// caller that may do either while walking should copy it first.
const std::vector<CDocument*>* CDarvoSessionRoot::GetRecordingDocumentList() const {
  return m_pRecordingTemplate ? &m_pRecordingTemplate->Documents() : nullptr;
}

BOOL CDarvoSessionRoot::HasRecordingDocuments() const {
  return m_pRecordingTemplate && !m_pRecordingTemplate->Documents().empty();
}

// Load runs once, on the first call. The reference stays valid as long as the session does.
CPredefinedChannelColorList& CDarvoSessionRoot::ChannelColors() {
  if (!m_pChannelColors) {
    m_pChannelColors = std::make_unique<CPredefinedChannelColorList>();
    m_pChannelColors->Load();
  }
  return *m_pChannelColors;
}

void CDarvoSessionRoot::RefreshAllImageWindows(BOOL full) {
  if (m_pRecordingTemplate) {
    const std::vector<CDocument*> documents = m_pRecordingTemplate->Documents();
    for (CDocument* document : documents) {
      auto* recording = static_cast<CRecordingDocument*>(document);
      // The unit goes in before the layout is recalculated, so the new layout already works with
      // it.
      recording->ViewManager().SetTimeUnit(m_options.GetMeanOfRoisUnit());
      recording->ViewManager().RecalculateLayout();
      if (full) recording->ViewManager().RedrawImage();
    }
  }
  // Null means every database window, whatever file it shows.
  RefreshDatabaseWindows(nullptr);
  if (m_pRecording) m_pRecording->UseIntervalInsteadOfDelay(m_options.IsTimeInterval());
  // The current image window draws its FCS position marks again over the
  // frame it has just laid out.
  m_fcsPositionAccess.MarkersChanged();
}

// All questions are asked before anything closes. With three modified documents and a cancel at
// the second, the first may have been saved, but all three are still open.
BOOL CDarvoSessionRoot::CloseAllImageWindows(BOOL ask) {
  if (!m_pRecordingTemplate) return TRUE;
  if (ask) {
    const std::vector<CDocument*> documents = m_pRecordingTemplate->Documents();
    for (CDocument* document : documents)
      if (!document->SaveModified()) return FALSE;
  }
  CloseRecordingDocuments();
  return TRUE;
}

void CDarvoSessionRoot::CloseRecordingDocuments() {
  if (!m_pRecordingTemplate) return;
  // Takes the front of the live list each time, so it copes with a closing that removes other
  // documents as well. Each round must shorten the list or the loop would not end, which is what
  // the removal below ensures.
  while (!m_pRecordingTemplate->Documents().empty()) {
    CDocument* document = m_pRecordingTemplate->Documents().front();
    document->OnCloseDocument();
    // A document without views stays listed: take it out ourselves.
    const auto& documents = m_pRecordingTemplate->Documents();
    // The document may have been deleted by its closing, so only its address is looked up; it is
    // used again only if it is still listed.
    if (std::find(documents.begin(), documents.end(), document) != documents.end()) {
      m_pRecordingTemplate->RemoveDocument(document);
      delete document;
    }
  }
  // Both may name documents that no longer exist. They are cleared directly, without the change
  // event of SetCurrentDocument.
  m_pCurrentDocument = nullptr;
  m_pLastScanDestination = nullptr;
}

IDispatch* CDarvoSessionRoot::DocumentObject(CRecordingDocument* document) {
  return IsValidRecordingDocument(document) ? document->GetAutomationObject() : nullptr;
}

// ---- reuse ----

BOOL CDarvoSessionRoot::AcceptsReuseRequest() { return m_pRecording && !m_pRecording->IsScanning(); }

// The result is dropped because the interface returns nothing; the user still sees the messages of
// ReuseParameters.
void CDarvoSessionRoot::ApplyScanParameters(COleRecording* recording) { ReuseParameters(recording); }

BOOL CDarvoSessionRoot::ReuseParameters(COleRecording* source) {
  if (!m_pRecording) {
    ReportMessage(kNoScanParameters);
    return FALSE;
  }
  // A null source fails without a message, unlike the two cases that report.
  if (!source) return FALSE;
  if (m_pRecording->IsScanning()) {
    ReportMessage(kReuseWhileScanning);
    return FALSE;
  }
  // Read before the copy, which would overwrite it; it is put back below when the options say the
  // objective is not to be reused.
  const CSafeString objective = m_pRecording->GetAvailableObjective();
  if (!m_pRecording->CopyFrom(source)) return FALSE;
  if (!m_options.IsReuseObjective()) m_pRecording->SetAvailableObjective(objective);
  // Read once, after the copy. The region-mean modes are not taken over: "MeanOfRoi" becomes
  // "Plane" and "StackMeanOfRoi" becomes "Stack", in any letter case, while other modes stay as
  // copied.
  const CSafeString mode = m_pRecording->GetScanMode();
  if (mode.CompareNoCase("MeanOfRoi") == 0) m_pRecording->SetScanMode("Plane");
  if (mode.CompareNoCase("StackMeanOfRoi") == 0) m_pRecording->SetScanMode("Stack");
  // Sent last, so the client finds the final objective and scan mode.
  ThrowEvent(eRootReuse, 0);
  return TRUE;
}

// ---- events and time ----

BOOL CDarvoSessionRoot::ThrowEvent(LONG event, LONG parameter) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = parameter;
  return ThrowEventVariant(event, &value);
}

// A null parameter reaches the handler as an empty variant. A CException raised by the call is
// deleted, as a caught MFC exception pointer must be, and becomes FALSE, so a failing client does
// not interrupt the session step that raised the event.
BOOL CDarvoSessionRoot::ThrowEventVariant(LONG event, const VARIANT* parameter) {
  if (!m_pEventHandler) return FALSE;
  VARIANT none;
  VariantInit(&none);
  CEventInterfaceDriver handler(m_pEventHandler, FALSE);
  try {
    handler.ThrowEvent(event, parameter ? *parameter : none);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

BOOL CDarvoSessionRoot::ThrowObjectPropertyChanged(LONG event, const char* objectName, LONG property,
                                                   const VARIANT* parameter) {
  CDarvoSessionApp* app = CDarvoSessionApp::Current();
  // Must come first: the handler, the scan reaction and the status window below belong to the main
  // thread. Without an application object the call goes on in the calling thread.
  if (app && app->GetMainThreadId() != GetCurrentThreadId())
    return app->PostPropertyEvent(this, event, objectName, property, parameter);
  if (!m_pEventHandler) return FALSE;
  // The session reacts before the status window and the client are told, so both see its state
  // after the reaction. Without a handler the function has returned already, and neither step
  // runs.
  OnScanPropertyEvent(event);
  // The status window follows the device events from the start.
  if (!m_pStatusDialog) m_pStatusDialog = std::make_unique<CStatusDialog>();
  VARIANT none;
  VariantInit(&none);
  m_pStatusDialog->OnHardwareEvent(event, objectName, property, parameter ? *parameter : none);
  CEventInterfaceDriver handler(m_pEventHandler, FALSE);
  try {
    handler.ThrowObjectPropertyChanged(event, objectName, property, parameter ? *parameter : none);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

void CDarvoSessionRoot::OnScanEndNotice(LONG value) {
  // Counted down before the events go out, so a handler that asks whether the session is scanning
  // does not find this notice still pending.
  --m_pendingScanEnds;
  ThrowEvent(eRootScanStopped, 0);
  VARIANT empty;
  VariantInit(&empty);
  // The value itself is the event number. Its property is 1 for event 10 and 0 for any other, so a
  // value of 8 is sent with 0.
  ThrowObjectPropertyChanged(value, "Dsp1", value == 10 ? 1 : 0, &empty);
}

DATE CDarvoSessionRoot::SessionTime() const {
  // 64-bit milliseconds: no wrap to allow for.
  return m_startTime + static_cast<double>(yrel::platform::NowMs() - m_startMs) / kMsPerDay;
}
