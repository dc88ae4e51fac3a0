/*
 * Holds a recording's stores, views and save state together and passes work beyond the window to
 * the session, whose pointer must be set first: without it the forwards that return a value answer
 * 0, FALSE or null. Menu commands and display requests come together in SwitchViewMode, which lets
 * the view manager exchange the views. The modified state has two sources: SetModifiedFlag, and
 * the result a save job leaves in a shared atomic, which TakeSaveOutcome collects when IsModified
 * is asked. The title mark is derived from that state, so setting a title can itself bring in a
 * failed save.
 */
#include "dataserver/document/RecordingDocument.h"

#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/document/OleRecordingDocument.h"
#include "dataserver/document/RecordingSession.h"
#include "dataserver/document/RegionPixelBlock.h"
#include "platform/afx/Exception.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/base/Utf8.h"
#include "platform/win/MessageBox.h"

namespace {
constexpr DWORD kMsgNoSessionRoot = 0x12000D47u;  // "Internal program error!\nSession root object not available!"
constexpr DWORD kMsgNoSessionRootText = 3399;
constexpr DWORD kMsgNothingToPrint = 0x15000CBEu;  // "Don't know what to print !"
constexpr UINT kStrSaveChangesIn = 4090;          // asked after a scan into the document
constexpr UINT kStrSave = 4092;
constexpr UINT kStrUntitled = 4237;

// Two characters long: SetModifiedFlag and SaveModified cut exactly two off, and SetTitle removes
// the star and the blank singly, so a different mark means changing all three.
constexpr char kMarker[] = " *";

bool EndsWith(const std::string& text, const char* tail) {
  const size_t n = std::char_traits<char>::length(tail);
  // The length test comes first because size() - n is unsigned and would wrap around for a text
  // shorter than the tail.
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

std::string ModuleString(UINT id) {
  const char* text = FindModuleString(id);
  // An id without a string gives an empty text, because a std::string must not be built from null.
  return text ? text : "";
}

// The question's template with its one insert "%1" filled.
std::string FillInsert(std::string text, const std::string& insert) {
  const size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, insert);
  return text;
}
}  // namespace

IMPLEMENT_DYNCREATE(CRecordingDocument, CDocument)

BEGIN_MESSAGE_MAP(CRecordingDocument, CDocument)
  ON_COMMAND(3195, OnDisplayOrthogonalSections)
  ON_COMMAND(3198, OnDisplaySections)
  ON_COMMAND(3193, OnDisplayHistogram)
  ON_COMMAND(3197, OnDisplayPseudo3d)
  ON_COMMAND(3194, OnDisplayLineScanDiagram)
  ON_COMMAND(57609, OnFilePrintPreview)
  ON_COMMAND(57607, OnFilePrint)
  ON_COMMAND(2204, OnSaveToDatabase)
  ON_COMMAND(2205, OnSaveToNewRecord)
  ON_COMMAND(2203, OnReuseScanParameters)
  ON_COMMAND(1771, OnScanJobsChanged)
  ON_COMMAND(kCmdSaveNotWritten, OnSaveNotWritten)
  ON_COMMAND(1003, OnViewCommand1003)
  ON_COMMAND(1002, RequestStopFirstJob)
END_MESSAGE_MAP()

CRecordingDocument::CRecordingDocument() {
  // Calls down the region links reach the views through the view manager.
  m_xRoiEditorLink.m_linkB = &m_viewManager.m_xRegionMode6Link;
  m_xFcsPositionLink.m_linkB = &m_viewManager.m_xRegionMode7Link;
}

CRecordingDocument::~CRecordingDocument() {
  if (m_pAutomation) {
    // Releasing may not destroy the object while a script holds a reference, so its way back to
    // this document is cut first.
    m_pAutomation->Unbind();
    m_pAutomation->ExternalRelease();
    m_pAutomation = nullptr;
  }
  // Jobs are stopped or handed on while the stores are still in their slots; the view manager,
  // being a member, is destroyed only after this whole body.
  HandOverScanJobs();
  for (int index : {0, 1, 3, 4, 5, 2}) DropSlot(index);
  ReleaseHandleId();
}

// ---- framework ----

void CRecordingDocument::SetTitle(LPCSTR title) {
  if (!title) {
    CDocument::SetTitle(title);
    return;
  }
  std::string shown(title);
  // IsModified may find a failed save here and run SetModifiedFlag, which enters SetTitle again.
  // That inner call finds the outcome already taken, so the nesting ends after one round.
  if (IsModified()) {
    // A marked title does not get a second mark: "Scan" becomes "Scan *", and "Scan *" stays as it
    // is.
    if (shown.size() < 3 || !EndsWith(shown, kMarker)) shown += kMarker;
  } else {
    // Star and blank go one after the other, "Scan *" to "Scan " to "Scan"; the size tests leave
    // at least one character standing.
    if (shown.size() > 1 && shown.back() == '*') shown.pop_back();
    if (shown.size() > 1 && shown.back() == ' ') shown.pop_back();
  }
  CDocument::SetTitle(shown.c_str());
}

void CRecordingDocument::SetModifiedFlag(BOOL modified) {
  // Set before the title, since SetTitle reads the flag back through IsModified. When a failed
  // save is still waiting to be collected, that same path turns the flag to TRUE again, even in a
  // call with FALSE.
  m_bModified = modified;
  try {
    // The title without its mark: an empty name's mark alone (" *") would
    // otherwise get a second one, or leave its blank.
    std::string current(GetTitle().str());
    if (EndsWith(current, kMarker)) current.resize(current.size() - 2);
    SetTitle(current.c_str());
  } catch (CException* e) {
    // A title that cannot be set is given up quietly; the flag keeps its new value and the views
    // are still told.
    e->Delete();
  }
  ViewManager().OnDocumentStateChanged();
}

std::shared_ptr<std::atomic<int>> CRecordingDocument::BeginSave() {
  // A fresh atomic for this save: a job from an earlier one still writes to its own, which the
  // document no longer reads, and shared ownership keeps it valid if the job outlasts the
  // document.
  m_saveOutcome = std::make_shared<std::atomic<int>>(kSaveWritten);
  return m_saveOutcome;
}

void CRecordingDocument::TakeSaveOutcome() {
  if (!m_saveOutcome) return;
  // Reading and resetting in one step makes a failure count once and lets the IsModified call
  // inside SetModifiedFlag below return without coming back here.
  const int outcome = m_saveOutcome->exchange(kSaveWritten);
  if (outcome == kSaveWritten) return;
  COleRecording* recording = nullptr;
  // Only a deleted record cuts the recording's tie to the database; after a plain kSaveNotWritten
  // the tie stays. GetRecording hands out a reference, hence the Release.
  if (outcome == kSaveNotWrittenRecordDeleted && m_stores[0] && m_stores[0]->GetRecording(&recording) && recording) {
    recording->LeaveDatabase();
    recording->Release();
  }
  SetModifiedFlag(TRUE);
}

// TRUE lets the framework go on closing, FALSE keeps the document open. So "No" answers TRUE and
// gives up the changes, while Cancel, a missing session or a failed save answers FALSE.
BOOL CRecordingDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  // A save prompt setting of 0 closes without asking, and nothing is saved on this path.
  if (m_pSession && m_pSession->GetSavePrompt() == 0) return TRUE;
  std::string name;
  try {
    name = !GetPathName().IsEmpty() ? GetPathName().str() : GetTitle().str();
    if (EndsWith(name, kMarker)) name.resize(name.size() - 2);
    // The marker alone (a modified document never titled) is no name either.
    if (name.empty()) name = ModuleString(kStrUntitled);
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  const std::string question = FillInsert(ModuleString(m_bScanned ? kStrSaveChangesIn : kStrSave), name);
  switch (AfxMessageBox(question.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
      return FALSE;
    case IDNO:
      return TRUE;
    default:
      break;
  }
  if (!m_pSession) {
    ReportMessage(kMsgNoSessionRoot);
    return FALSE;
  }
  return m_pSession->SaveDocumentToDatabase(this) ? TRUE : FALSE;
}

// ---- store slots ----

CImageDataStore* CRecordingDocument::NewStore() {
  auto* store = new (std::nothrow) CImageDataStore;
  if (store) store->GetDatabaseOwnerLink()->m_linkA = &m_xDatabaseOwnerLink;
  return store;
}

void CRecordingDocument::DropSlot(int index) {
  if (CImageDataStore* store = m_stores[index]) {
    // Emptied before the Release, so that code reached from it finds no pointer to a store that
    // may be gone.
    m_stores[index] = nullptr;
    // A job that still writes the store (a save that runs on after the
    // window closed) keeps it beyond this document.
    IDatabaseOwnerLink* link = store->GetDatabaseOwnerLink();
    // Cleared only while it still points to this document's part; a link set to another owner is
    // left alone.
    if (link->m_linkA == &m_xDatabaseOwnerLink) link->m_linkA = nullptr;
    store->Release();
  }
}

int CRecordingDocument::GetMainStore(CImageDataStore** store) {
  return GetStore(1, store, TRUE);
}

int CRecordingDocument::GetStore(int slot, CImageDataStore** store, BOOL create) {
  // Cleared first, so a slot out of range also leaves the caller with null instead of an old
  // pointer.
  if (store) *store = nullptr;
  if (slot < 1 || slot > kStoreSlots) return 0;
  // Slots count from 1 and the array from 0, so slot 2 is m_stores[1]. The reference makes a new
  // store land in the array itself.
  CImageDataStore*& held = m_stores[slot - 1];
  if (!held && create) held = NewStore();
  if (store) *store = held;
  return held ? 1 : 0;
}

int CRecordingDocument::ReleaseStore(int slot) {
  // Slots 1, 4 and 5 are left untouched, yet the answer is 1 for them too.
  if (slot == 2 || slot == 3 || slot == 6) DropSlot(slot - 1);
  return 1;
}

int CRecordingDocument::RetireMainStore() {
  DropSlot(1);
  // The document's use moves along with the pointer, so no reference is added or released; slot 2
  // had to be dropped first or its own use would be lost. Without a main store both slots end
  // empty.
  m_stores[1] = m_stores[0];
  m_stores[0] = nullptr;
  return 1;
}

// ---- queries ----

BOOL CRecordingDocument::KindIs(int kind) const {
  return m_stores[0] && m_stores[0]->GetImageKind() == kind;
}

BOOL CRecordingDocument::DataIs(int type) const {
  return m_stores[0] && m_stores[0]->GetDataKind() == type;
}

BOOL CRecordingDocument::IsSpectral() const { return m_stores[0] && m_stores[0]->IsSpectral(); }

void CRecordingDocument::SetKind(int kind) {
  CImageDataStore* store = nullptr;
  // GetMainStore makes the store when there is none, so setting a kind on an empty document
  // creates its main image.
  if (GetMainStore(&store)) store->SetImageKind(kind);
}

BOOL CRecordingDocument::IsLineSelectScan() {
  if (m_viewList.empty() || !m_stores[0]) return FALSE;
  COleRecording* recording = nullptr;
  if (!m_stores[0]->GetRecording(&recording)) return FALSE;
  const CSafeString mode = recording->GetScanMode();
  recording->Release();
  return yrel::platform::EqualNoCaseUtf8(static_cast<const char*>(mode), "LineSelect") ? TRUE : FALSE;
}

// ---- display ----

int CRecordingDocument::DefaultDisplayMode() const {
  // Topography is a data type and the other tests look at the image kind, so the order decides:
  // topography data of line scan kind opens as topography. Frames, stacks and frame time series
  // fall through to XY.
  if (IsTopography()) return eDisplayModeTopography;
  if (IsMeanOfRoiScan()) return eDisplayModeScanMeanOfRoi;
  if (IsPointScan()) return eDisplayModePoinscan;
  if (IsLineScan() || IsKind8()) return eDisplayModeLinescan;
  return eDisplayModeXY;
}

int CRecordingDocument::SwitchDisplayMode(int mode, DWORD flags) {
  if (mode == eDisplayModeNone) mode = DefaultDisplayMode();
  return SwitchViewMode(ViewModeOf(mode), flags);
}

int CRecordingDocument::SwitchViewMode(int viewMode, DWORD flags) {
  if (!m_pSession) {
    ReportMessage(kMsgNoSessionRoot);
    return 0;
  }
  // An unknown mode is turned away before anything changes, so auto-delete keeps its setting.
  if (!IsViewMode(viewMode)) return 0;
  // Replacing the views must not end the document with its last view; after
  // a failed switch it stays off.
  m_bAutoDelete = FALSE;
  m_viewManager.SetDisplayOption(m_pSession->GetDisplayOption());
  // The hidden flag is passed inverted, as a show argument: flags 3 (keep and hidden) gives TRUE,
  // then FALSE.
  if (!m_viewManager.ShowMode(viewMode, m_pSession->UseTopLevelImageWindows(), (flags & kSwitchKeep) ? TRUE : FALSE,
                              (flags & kSwitchHidden) ? FALSE : TRUE))
    return 0;
  m_pSession->OnDisplayChanged();
  NotifySession();
  // Switched on whatever it was before, so a caller that turned it off with SetAutoDelete must do
  // so again after a successful switch.
  m_bAutoDelete = TRUE;
  return 1;
}

int CRecordingDocument::SwitchToImageDisplay() {
  if (IsPointScan() || IsLineScan() || IsKind8()) return 0;
  return SwitchDisplayMode(eDisplayModeXY, kSwitchKeep);
}

void CRecordingDocument::NotifySession() {
  if (m_pSession) m_pSession->OnDocumentChanged(this);
}

// ---- commands ----

void CRecordingDocument::OnFilePrint() {
  CRecordingModeView* view = m_viewManager.GetCurrentView();
  // Printing works only from the print preview, because it is the current view that prints itself.
  if (m_viewManager.GetMode() != kViewModePrintPreview || !view || m_viewList.empty()) {
    ReportMessage(kMsgNothingToPrint);
    return;
  }
  view->Print();
}

void CRecordingDocument::OnSaveToDatabase() {
  if (!m_pSession) {
    ReportInternalError(kMsgNoSessionRootText);
    return;
  }
  m_pSession->SaveDocumentToDatabase(this);
}

void CRecordingDocument::OnSaveToNewRecord() {
  if (!m_pSession) {
    ReportInternalError(kMsgNoSessionRootText);
    return;
  }
  m_pSession->SaveDocumentToNewRecord(this);
}

// ---- session forwards ----

void* CRecordingDocument::ViewRequest(int request, void* argument) {
  if (!m_pSession) {
    ReportInternalError(kMsgNoSessionRootText);
    return nullptr;
  }
  // Valid numbers run from 0 to kViewRequestCount - 1; others get null without a report.
  if (request < 0 || request >= IRecordingSession::kViewRequestCount) return nullptr;
  return m_pSession->OnViewRequest(this, request, argument);
}

LONG CRecordingDocument::Record(void* argument) {
  return m_pSession ? m_pSession->RecordDocument(this, argument) : 0;
}

LONG CRecordingDocument::SaveToDatabase(const char* database, const char* record) {
  return m_pSession ? m_pSession->SaveDocumentToNamedDatabase(this, database, record) : 0;
}

BOOL CRecordingDocument::CopySubregion(const LONG destination[9], CRecordingDocument* source,
                                       const LONG sourceRegion[9], const LONG sizes[4]) {
  if (!m_pSession) {
    ReportInternalError(kMsgNoSessionRootText);
    return FALSE;
  }
  return m_pSession->CopyDocumentRegion(this, destination, source, sourceRegion, sizes);
}

BOOL CRecordingDocument::Export(LONG format, const char* file, BOOL series, BOOL windowImage, LONG plane, LONG time,
                                BOOL mono, LONG red, LONG green, LONG blue) {
  if (!m_pSession) {
    ReportInternalError(kMsgNoSessionRootText);
    return FALSE;
  }
  return m_pSession->ExportDocument(this, format, file, series, windowImage, plane, time, mono, red, green, blue);
}

IDispatch* CRecordingDocument::GetAutomationObject() {
  if (!m_pAutomation) {
    m_pAutomation = new COleRecordingDocument;
    m_pAutomation->Bind(this);
  }
  // TRUE adds the caller's reference; the one from new stays with the document until its
  // destructor.
  return m_pAutomation->GetIDispatch(TRUE);
}

BOOL CRecordingDocument::CreateSubsetRecording(const CGalleryExtractParameters* subset) {
  // The condition groups as (session and subset) ? call : FALSE, so the subset is dereferenced
  // only when it is not null.
  return m_pSession && subset ? m_pSession->CreateSubsetRecording(this, *subset) : FALSE;
}

CRecordingDocument* CRecordingDocument::RunRenderSeries(IRenderSeries* series, const RenderSeriesSettings& settings) {
  return m_pSession && series ? m_pSession->RunRenderSeries(this, series, settings) : nullptr;
}

CRecordingDocument* CRecordingDocument::RunTopographySeries(std::shared_ptr<CTopographySeries> series) {
  return m_pSession && series ? m_pSession->RunTopographySeries(this, std::move(series)) : nullptr;
}

CRecordingDocument* CRecordingDocument::ExtractChannels(const CSpectralRoiParameters& regions) {
  return m_pSession ? m_pSession->ExtractDocumentChannels(this, regions) : nullptr;
}

CRecordingDocument* CRecordingDocument::LinearUnmixing(const CSpectralDcvParameters& set) {
  return m_pSession ? m_pSession->UnmixDocumentChannels(this, set) : nullptr;
}

IUnknown* CRecordingDocument::QuerySpectraDatabase() { return m_pSession ? m_pSession->GetSpectraDatabase() : nullptr; }

CRecordingDocument* CRecordingDocument::ExtractUnmaskedPixels(const CByteListRecord& mask) {
  return m_pSession ? m_pSession->ExtractUnmaskedDocumentPixels(this, mask) : nullptr;
}

CRecordingDocument* CRecordingDocument::ExtractUnmaskedScatterPixels(const CExtractChannelsRecord& record) {
  return m_pSession ? m_pSession->ExtractUnmaskedScatterDocumentPixels(this, record) : nullptr;
}

BOOL CRecordingDocument::CreateRegionSubStack(const RegionMask& region) {
  return m_pSession && !region.Empty() ? m_pSession->CreateRegionSubStack(this, region) : FALSE;
}
