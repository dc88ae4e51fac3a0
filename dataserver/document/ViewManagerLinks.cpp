/*
 * Routes calls that reach the view manager to the document, the current view or the image window.
 * For the region and position links, GetLinkA leads up to the document's member and GetLinkB down
 * to the current view's sink, looked up afresh on each call because mode and view can change. The
 * measurement part calls the view sinks itself, and the tool-window part turns numbered operations
 * into calls on the manager, its window part or the image data store.
 */
#include "dataserver/document/ViewManagerLinks.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"

IRoiEditorLink* CViewManagerRegionEditorPart::GetLinkA() { return &m_manager.GetDocument().m_xRoiEditorLink; }

// GetLinkB asks this before it touches the view, so in a mode outside the list the answer is null
// even if the current view has a sink.
bool CViewManagerRegionEditorPart::ModeHasSink(int viewMode) {
  switch (viewMode) {
    case kViewModeXY:
    case kViewModeSplitXY:
    case kViewModeScanMeanOfRoi:
    case kViewModeLambdaCoded:
    case kViewModeLambdaMax:
      return true;
    default:
      return false;
  }
}

IRoiEditorLink* CViewManagerRegionEditorPart::GetLinkB() {
  CRecordingModeView* view = ModeHasSink(m_manager.GetMode()) ? m_manager.GetCurrentView() : nullptr;
  return view ? view->GetModeSinkA() : nullptr;
}

IFcsPositionLink* CViewManagerFcsPositionPart::GetLinkA() { return &m_manager.GetDocument().m_xFcsPositionLink; }

// This set differs from the region editor's: it includes the ortho sections mode and leaves out
// the two lambda modes.
bool CViewManagerFcsPositionPart::ModeHasSink(int viewMode) {
  switch (viewMode) {
    case kViewModeXY:
    case kViewModeOrthoSections:
    case kViewModeSplitXY:
    case kViewModeScanMeanOfRoi:
      return true;
    default:
      return false;
  }
}

IFcsPositionLink* CViewManagerFcsPositionPart::GetLinkB() {
  CRecordingModeView* view = ModeHasSink(m_manager.GetMode()) ? m_manager.GetCurrentView() : nullptr;
  return view ? view->GetModeSinkB() : nullptr;
}

IMeasurementLink* CViewManagerMeasurementPart::GetLinkA() { return &m_manager.GetDocument().m_xMeasurementLink; }

// No current view counts as success, since there is nothing to notify; a view without a sink
// counts as failure.
LinkResult CViewManagerMeasurementPart::ClipboardChanged() {
  CRecordingModeView* view = m_manager.GetCurrentView();
  if (!view) return TRUE;
  IMeasurementLink* sink = view->GetMeasurementSink();
  return sink ? sink->ClipboardChanged() : FALSE;
}

LinkResult CViewManagerMeasurementPart::ClipboardReset() {
  LinkResult all = TRUE;
  for (int mode = 0; mode < kViewModeCount; ++mode) {
    CRecordingModeView* view = m_manager.GetView(mode);
    // A view that is missing or has no window is skipped without spoiling the result. A sink that
    // is missing or fails does spoil it, but the loop still goes on to reset the remaining views.
    if (!view || !view->GetViewWindow()) continue;
    IMeasurementLink* sink = view->GetMeasurementSink();
    if (!sink || !sink->ClipboardReset()) all = FALSE;
  }
  return all;
}

LinkResult CViewManagerToolWindowPart::Op5() { return m_manager.ShowFullScreen(); }

LinkResult CViewManagerToolWindowPart::Op6() { return m_manager.GetCurrentView() ? TRUE : FALSE; }

LinkResult CViewManagerToolWindowPart::Show(int tool, LinkWord show) {
  CImageWindowPart* part = m_manager.GetWindowPart();
  // A missing window part gives 0, the same answer as a refused request; Enabled and Requested
  // follow this too.
  return part && part->ShowToolWindow(static_cast<ImageWindowTool>(tool), show ? TRUE : FALSE);
}

LinkResult CViewManagerToolWindowPart::Op7(LinkWord show) { return Show(kImageToolAnimation, show); }
LinkResult CViewManagerToolWindowPart::Op8(LinkWord show) { return Show(kImageToolPalette, show); }
LinkResult CViewManagerToolWindowPart::Op9(LinkWord show) { return Show(kImageToolContrast, show); }

LinkResult CViewManagerToolWindowPart::Enabled(int index) {
  CImageWindowPart* part = m_manager.GetWindowPart();
  return part && part->IsToolWindowEnabled(index);
}

LinkResult CViewManagerToolWindowPart::Requested(int index) {
  CImageWindowPart* part = m_manager.GetWindowPart();
  return part && part->IsToolWindowRequested(index);
}

LinkResult CViewManagerToolWindowPart::HasImageData() {
  CImageDataStore* store = nullptr;
  // The link takes plain words, so the address of the local pointer travels as a LinkWord and the
  // callee fills in the store through it.
  if (!m_manager.GetDocument().m_xImageDataLink.GetMainImageStore(reinterpret_cast<LinkWord>(&store)) || !store)
    return FALSE;
  return store->ReportIfEmpty(FALSE) ? FALSE : TRUE;
}

LinkResult CViewManagerToolWindowPart::Op50() { return m_manager.IsImageMode(); }
LinkResult CViewManagerToolWindowPart::Op51() { return m_manager.IsXYMode(); }
LinkResult CViewManagerToolWindowPart::Op53() { return m_manager.HandOverViewBitmap(); }
LinkResult CViewManagerToolWindowPart::Op54() { return m_manager.HandOverImageBitmap(); }
