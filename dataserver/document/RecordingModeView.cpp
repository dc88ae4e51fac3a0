/*
 * Gives mode views their default behaviour on top of the document. Display work goes to the one
 * image display held by the view manager, so a change made through one view shows in the others
 * that draw on it. Repainting and printing go through the document's framework views instead.
 */
#include "dataserver/document/RecordingModeView.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewModes.h"
#include "platform/afx/View.h"

CRecordingModeView::CRecordingModeView(CRecordingDocument& document, int viewMode)
    : m_document(document), m_viewMode(viewMode) {}

CRecordingModeView::~CRecordingModeView() = default;

CImageDisplay* CRecordingModeView::GetDisplay() { return m_document.ViewManager().GetImageDisplay(); }

void CRecordingModeView::RefreshDisplay() {
  if (CImageDisplay* display = GetDisplay()) display->InvalidateAllBitmaps(display);
}

// The channel is ignored. Nothing is repainted here, so the new position shows with the next
// paint.
BOOL CRecordingModeView::SetHotSpot(LONG /*channel*/, LONG time, LONG z, LONG y, LONG x) {
  CImageDisplay* display = GetDisplay();
  if (!display) return FALSE;
  CDisplayParameters& p = display->Parameters();
  p.SetTimeIndex(static_cast<int>(time));
  p.SetSectionZ(static_cast<int>(z));
  p.SetSectionY(static_cast<int>(y));
  p.SetSectionX(static_cast<int>(x));
  return TRUE;
}

void CRecordingModeView::Redraw() {
  POSITION position = m_document.GetFirstViewPosition();
  while (position) {
    // GetNextView also advances the position, so views without a window are skipped and the loop
    // still ends.
    CView* view = m_document.GetNextView(position);
    if (view && view->m_hWnd) {
      view->Invalidate();
      view->UpdateWindow();
    }
  }
}

CLeastPrintPreviewView::CLeastPrintPreviewView(CRecordingDocument& document)
    : CRecordingModeView(document, kViewModePrintPreview) {}

BOOL CLeastPrintPreviewView::Print() {
  POSITION position = GetDocument().GetFirstViewPosition();
  CView* view = position ? GetDocument().GetNextView(position) : nullptr;
  if (!view) return FALSE;
  // The flag must surround the whole print call: while it is set, the document's options part
  // answers white for its two colours.
  GetDocument().SetPrinting(TRUE);
  const BOOL printed = view->PrintDocument();
  GetDocument().SetPrinting(FALSE);
  return printed;
}
