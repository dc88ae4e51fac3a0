#include "dataserver/views/analysis/SpectralRoiViewXY.h"

#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "dataserver/views/base/DisplayMode.h"

IMPLEMENT_DYNCREATE(CSpectralRoiViewXY, CRecordingViewXY)

void CSpectralRoiViewXY::ShowOwnerPositions() {
  if (!m_owner) return;
  // One channel, frame or time-image form alike: the lambda slider's.
  DisplayMode().SetModeWithPlane(IDisplayMode::kSingleChannel, m_owner->GetLambdaPosition());
  if (GetPlanePosition() != m_owner->GetPlanePosition() || GetTimePosition() != m_owner->GetTimePosition())
    SetPositions(m_owner->GetPlanePosition(), m_owner->GetTimePosition());
}

void CSpectralRoiViewXY::DeleteCurrentElement() {
  CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr;
  if (overlay && overlay->GetCurrentElementIndex() >= 0) overlay->RemoveElement(overlay->GetCurrentElementIndex());
  OverlayChanged(TRUE);
}
