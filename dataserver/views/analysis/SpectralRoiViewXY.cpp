/*
 * Keeps the single-channel pane on its owner's channel, section, plane and time, and sizes it by
 * time points when the owner shows time images. Without an owner the positions stay as they are
 * and the size is the base pane's.
 */
#include "dataserver/views/analysis/SpectralRoiViewXY.h"

#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "dataserver/views/base/DisplayMode.h"

IMPLEMENT_DYNCREATE(CSpectralRoiViewXY, CRecordingViewXY)

void CSpectralRoiViewXY::ShowOwnerPositions() {
  if (!m_owner) return;
  // The lambda slider's channel in the section the regions are measured in.
  DisplayMode().SetModeWithPlane(IDisplayMode::kSingleChannel | m_owner->GetSectionForm(), m_owner->GetLambdaPosition());
  // Positions are set only when plane or time differs, so an unchanged pair causes no SetPositions
  // call.
  if (GetPlanePosition() != m_owner->GetPlanePosition() || GetTimePosition() != m_owner->GetTimePosition())
    SetPositions(m_owner->GetPlanePosition(), m_owner->GetTimePosition());
}

void CSpectralRoiViewXY::DeleteCurrentElement() {
  CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr;
  // A negative index means no current element; the change is still reported then.
  if (overlay && overlay->GetCurrentElementIndex() >= 0) overlay->RemoveElement(overlay->GetCurrentElementIndex());
  OverlayChanged(TRUE);
}

BOOL CSpectralRoiViewXY::GetImageSize(SIZE* size) const {
  if (!m_owner || !m_owner->IsTimeImageRecording()) return CSpectralRoiImagePane::GetImageSize(size);
  const IRecordingGeometry& g = Geometry();
  // An empty line or time axis gives FALSE and leaves the size untouched.
  if (!size || !QueryRecording() || g.GetSamplesPerLine() <= 0 || g.GetTimeCount() <= 0) return FALSE;
  *size = SIZE{g.GetSamplesPerLine(), g.GetTimeCount()};
  // The time axis as the display stretches it.
  GetSectionExtent(IDisplayMode::kXT, size);
  return TRUE;
}
