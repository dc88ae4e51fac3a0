/*
 * Answers a script's calls on one recording document: windows, title, display mode, hot spot,
 * saving, copying and export. Apart from IsValid, the members fetch the bound document through
 * Document(), or its image data through Store(), and pass the call on, often to the document's
 * view manager. A missing document is no COM failure: the member returns S_OK with a neutral
 * result, and only a null result pointer gives E_POINTER. The binding can end between two calls,
 * so the pointer is fetched afresh in each one.
 */
#include "dataserver/document/OleRecordingDocument.h"

#include "dataserver/overlay/VectorOverlay.h"

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/document/RecordingDocument.h"
#include "platform/afx/Exception.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/OleLock.h"
#include "platform/afx/View.h"
#include "platform/com/Bstr.h"

namespace {
constexpr DWORD kMsgNoImageData = 3376;      // "No access to image data!"
constexpr DWORD kMsgNoVectorOverlay = 3378;  // "No access to vector overlay!"
constexpr DWORD kMsgInvalidSource = 3220;    // "Invalid source operand!"
constexpr DWORD kMsgNoDocumentAttached = 3283;  // "Internal program error!"

// TRUE is 1 but VARIANT_TRUE is -1, so a plain cast would hand scripts a value that fails a
// comparison with VARIANT_TRUE.
VARIANT_BOOL Bool(BOOL value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// GetNextView also advances the position, but that is a local copy, so repeated calls return the
// first view again. Null when the document has no view.
CView* FirstView(CRecordingDocument* document) {
  POSITION position = document->GetFirstViewPosition();
  return position ? document->GetNextView(position) : nullptr;
}

// With several windows open, only the frame around the first view counts for the members that use
// this.
CFrameWnd* FirstFrame(CRecordingDocument* document) {
  CView* view = FirstView(document);
  return view ? view->GetParentFrame() : nullptr;
}
}  // namespace

IMPLEMENT_DYNCREATE(COleRecordingDocument, CCmdTarget)

BEGIN_DISPATCH_MAP(COleRecordingDocument, CCmdTarget)
  DISP_INTERFACE(IRecordingDocument)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleRecordingDocument, CCmdTarget)
  INTERFACE_PART(COleRecordingDocument, IID_IRecordingDocument, IRecordingDocument)
END_INTERFACE_MAP()

COleRecordingDocument::COleRecordingDocument() {
  EnableAutomation();
  // Counts one lock per object, given back by the one unlock in the destructor; the two must stay
  // paired or the application would never end, or end too early.
  AfxOleLockApp();
}

COleRecordingDocument::~COleRecordingDocument() { AfxOleUnlockApp(); }

COleRecordingDocument* COleRecordingDocument::FromDispatch(IDispatch* dispatch) {
  // The cast also turns a null pointer into null. It finds only objects living in this process,
  // since a proxy for a remote object is not of this class.
  return dynamic_cast<COleRecordingDocument*>(dispatch);
}

// Members that pass false treat an unbound object as an ordinary answer and leave the user
// undisturbed.
CRecordingDocument* COleRecordingDocument::Document(bool report) const {
  if (!m_pDocument && report) ReportInternalError(kMsgNoImageData);
  return m_pDocument;
}

// A missing document and a document that cannot supply a store look the same to the caller: one
// report and null. Callers here use the pointer without releasing it.
CImageDataStore* COleRecordingDocument::Store() const {
  CImageDataStore* store = nullptr;
  if (!m_pDocument || !m_pDocument->GetMainStore(&store)) {
    ReportInternalError(kMsgNoImageData);
    return nullptr;
  }
  return store;
}

// The two failures differ in their report: a foreign or null object gives 3220, while an unbound
// recording document gives 3376 from its own Store().
CImageDataStore* COleRecordingDocument::SourceStore(IDispatch* source) {
  COleRecordingDocument* object = FromDispatch(source);
  if (!object) {
    ReportUserInputError(kMsgInvalidSource);
    return nullptr;
  }
  // A recording document without its data object: as for this document's own store.
  return object->Store();
}

// ---- the document and its window ----

STDMETHODIMP COleRecordingDocument::Recording(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  CRecordingDocument* document = Document();
  // Peeks instead of using Store(), so that asking for the recording does not make a store. A
  // bound document without one gives a null result and no report.
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  COleRecording* recording = nullptr;
  // GetRecording hands over a reference, which the Release() below gives back. The dispatch
  // pointer taken with TRUE has a count of its own, which passes to the caller.
  if (store && store->GetRecording(&recording)) {
    *result = recording->GetIDispatch(TRUE);
    recording->Release();
  }
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::Title(BSTR* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  *result = yrel::com::BstrFromUtf8(document ? document->GetTitle().str() : std::string());
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::CloseAllWindows(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  *result = Bool(document != nullptr);
  // The answer is stored before this call because the document may be gone after it; nothing below
  // may use the local pointer.
  if (document) document->OnCloseDocument();  // unbinds this object when the document ends
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SwitchToLinescanDiagram(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document(false);
  *result = Bool(document && document->ViewManager().SwitchToLinescanDiagram());
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::GetCurrentMousePosition(LONG* plC, LONG* plT, LONG* plZ, LONG* plY, LONG* plX,
                                                            VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  // When unbound, the view manager is not asked and the five positions stay as the caller left
  // them, so a script must look at the result first.
  CRecordingDocument* document = Document();
  *result = Bool(document && document->ViewManager().GetCurrentMousePosition(plC, plT, plZ, plY, plX));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::IsMousePointerOverWindow(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  *result = Bool(document && document->ViewManager().IsMousePointerOverWindow());
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::EnableImageWindowEvent(LONG EventNumber, VARIANT_BOOL Enable,
                                                           VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  // Anything but VARIANT_FALSE enables the event. The result tells only that a document was there,
  // not that the event number is known.
  if (document) document->ViewManager().EnableImageWindowEvent(EventNumber, Enable != VARIANT_FALSE);
  *result = Bool(document != nullptr);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::GetCurrentDisplayMode(enumDisplayMode* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  *result = document ? document->ViewManager().GetDisplayModeEnum() : eDisplayModeNone;
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SwitchToDisplayMode(enumDisplayMode Mode, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  // An unbound object reports twice here: 3376 from Document(), then 3283. The && below then stops
  // before the document is used, and a mode refused by the view manager never reaches
  // SwitchDisplayMode.
  if (!document) ReportInternalError(kMsgNoDocumentAttached);
  // The document's switch also tells the session root.
  *result = Bool(document && document->ViewManager().CanSwitchToEnumMode(Mode, FALSE) &&
                 document->SwitchDisplayMode(Mode, 0));
  return S_OK;
}

// Asks without switching. The second argument of the test is TRUE here but FALSE in
// SwitchToDisplayMode, so the two calls are not interchangeable.
STDMETHODIMP COleRecordingDocument::CanSwitchToDisplayMode(enumDisplayMode Mode, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  if (!document) ReportInternalError(kMsgNoDocumentAttached);
  *result = Bool(document && document->ViewManager().CanSwitchToEnumMode(Mode, TRUE));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::GetFrameWindowHandle(LONG* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  // A 0 answer covers three cases: no document, a document without a view, and a view without a
  // parent frame.
  CFrameWnd* frame = document ? FirstFrame(document) : nullptr;
  // Window handles are ids of the window table, so they fit the 32-bit answer.
  *result = frame ? static_cast<LONG>(reinterpret_cast<intptr_t>(frame->m_hWnd)) : 0;
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::RedrawImage(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  *result = Bool(document && document->ViewManager().RedrawImage());
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SetHotSpot(LONG Channel, LONG Time, LONG Z, LONG Y, LONG X,
                                               VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  // The position goes on unchecked and the view manager's verdict is not passed back: VARIANT_TRUE
  // means only that a document was bound.
  if (document) document->ViewManager().SetHotSpot(Channel, Time, Z, Y, X);
  *result = Bool(document != nullptr);
  return S_OK;
}

// Reads the member directly instead of calling Document(), so a script can probe for a closed
// document without causing a report.
STDMETHODIMP COleRecordingDocument::IsValid(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = Bool(m_pDocument != nullptr);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::GetHotSpot(LONG* Channel, LONG* Time, LONG* Z, LONG* Y, LONG* X,
                                               VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  *result = Bool(document && document->ViewManager().GetHotSpot(Channel, Time, Z, Y, X));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SetTitle(BSTR Title, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  // The converted text is a temporary that lives until the end of this statement, so the pointer
  // is good only during the call.
  if (document) document->SetTitle(yrel::com::BstrToUtf8(Title).c_str());
  *result = Bool(document != nullptr);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::RecalculateLayout(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document();
  if (document) document->ViewManager().RecalculateLayout();
  *result = Bool(document != nullptr);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::IsBusy(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  // Busy means that the document has a current scan job. An unbound object counts as idle, after
  // the report.
  CRecordingDocument* document = Document();
  *result = Bool(document && document->GetCurrentScanJob() != nullptr);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SaveToDatabase(BSTR DatabaseName, BSTR pchrRecordingName, LONG* result) {
  if (!result) return E_POINTER;
  // The document's number is returned unchanged; 0 also stands for an unbound object.
  CRecordingDocument* document = Document();
  *result = document ? document->SaveToDatabase(yrel::com::BstrToUtf8(DatabaseName).c_str(),
                                                yrel::com::BstrToUtf8(pchrRecordingName).c_str())
                     : 0;
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::VectorOverlay(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  CImageDataStore* store = Store();
  if (!store) return S_OK;  // the missing window has been reported
  // The store's first overlay: the one the image window draws on.
  CVectorOverlay* overlay = nullptr;
  // GetOverlay adds a use, which DropUse gives back once the automation object has been fetched.
  if (store->GetOverlay(1, &overlay) && overlay) {
    *result = overlay->GetAutomationObject();
    overlay->DropUse();
  }
  // One check serves both failures: no overlay in the store, or an overlay that gave no automation
  // object.
  if (!*result) ReportInternalError(kMsgNoVectorOverlay);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::CopySubregion(LONG DestChannel, LONG DestStartX, LONG DestStartY,
                                                  LONG DestStartZ, LONG DestStartT, LONG DestStrideX,
                                                  LONG DestStrideY, LONG DestStrideZ, LONG DestStrideT,
                                                  IDispatch* Source, LONG SrcChannel, LONG SrcStartX,
                                                  LONG SrcStartY, LONG SrcStartZ, LONG SrcStartT, LONG SrcStrideX,
                                                  LONG SrcStrideY, LONG SrcStrideZ, LONG SrcStrideT, LONG SizeX,
                                                  LONG SizeY, LONG SizeZ, LONG SizeT, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  CRecordingDocument* document = Document();
  if (!document) return S_OK;
  COleRecordingDocument* source = FromDispatch(Source);
  // An unbound source is an invalid operand here and gives 3220, unlike in SourceStore(), where it
  // gives 3376.
  if (!source || !source->m_pDocument) {
    ReportUserInputError(kMsgInvalidSource);
    return S_OK;
  }
  // Both arrays hold the channel, then the starts in the order X, Y, Z, T, then the strides in the
  // same order. With X as axis 0, the start is at 1 + axis and the stride at 5 + axis, so
  // SrcStrideZ is from[7].
  const LONG destination[9] = {DestChannel, DestStartX, DestStartY, DestStartZ, DestStartT,
                               DestStrideX, DestStrideY, DestStrideZ, DestStrideT};
  const LONG from[9] = {SrcChannel, SrcStartX, SrcStartY, SrcStartZ, SrcStartT,
                        SrcStrideX, SrcStrideY, SrcStrideZ, SrcStrideT};
  // The sizes have no channel entry, as one call copies from one channel to one channel; the Z
  // size is sizes[2].
  const LONG sizes[4] = {SizeX, SizeY, SizeZ, SizeT};
  // An MFC exception must not cross the COM boundary. When one is thrown the assignment never
  // happens, so the VARIANT_FALSE stored at the top remains the answer.
  try {
    *result = Bool(document->CopySubregion(destination, source->m_pDocument, from, sizes));
  } catch (CException* e) {
    // MFC exceptions are caught by pointer and must be freed with Delete().
    e->Delete();
  }
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::BringToTop(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CRecordingDocument* document = Document(false);
  // Needs a frame whose window exists already; without one the answer is false, with no report.
  CFrameWnd* frame = document ? FirstFrame(document) : nullptr;
  *result = Bool(frame && frame->m_hWnd && ::BringWindowToTop(frame->m_hWnd));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::NeverAgainScanToTheImage() {
  // Without a document the request is dropped, and the caller still gets S_OK.
  if (CRecordingDocument* document = Document(false)) document->SetMayScanInto(FALSE);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::ShowToolbars(VARIANT_BOOL Show) {
  CRecordingDocument* document = Document(false);
  if (document) document->ViewManager().ShowToolbars(Show != VARIANT_FALSE);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::Export(LONG Format, BSTR FileName, VARIANT_BOOL Series, VARIANT_BOOL WindowImage,
                                           LONG IndexZ, LONG IndexT, VARIANT_BOOL Mono, LONG ChannelForRed,
                                           LONG ChannelForGreen, LONG ChannelForBlue, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  // The name is converted and the flags are read only if a document is bound. A flag counts as set
  // for any nonzero value.
  CRecordingDocument* document = Document();
  *result = Bool(document && document->Export(Format, yrel::com::BstrToUtf8(FileName).c_str(), Series != 0,
                                               WindowImage != 0, IndexZ, IndexT, Mono != 0, ChannelForRed,
                                               ChannelForGreen, ChannelForBlue));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SetCorrelationNoiseLevel(DOUBLE NoiseLevel) {
  // The level is kept in this object, not in the document, and is read back through
  // GetNoiseLevel(). An unbound object keeps its former value.
  if (Document()) m_noiseLevel = NoiseLevel;
  return S_OK;
}
