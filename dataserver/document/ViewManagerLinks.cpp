#include "dataserver/document/ViewManagerLinks.h"

#include "dataserver/document/RecordingDocument.h"

IRoiEditorLink* CViewManagerRegionEditorPart::GetLinkA() { return &m_manager.GetDocument().m_xRoiEditorLink; }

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
    if (!view || !view->GetViewWindow()) continue;
    IMeasurementLink* sink = view->GetMeasurementSink();
    if (!sink || !sink->ClipboardReset()) all = FALSE;
  }
  return all;
}
