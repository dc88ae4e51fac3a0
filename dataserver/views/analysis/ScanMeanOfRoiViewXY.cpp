#include "dataserver/views/analysis/ScanMeanOfRoiViewXY.h"

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/analysis/ScanMeanOfRoiView.h"
#include "dataserver/views/base/DisplayMode.h"
#include "dataserver/views/base/DisplayPosition.h"
#include "platform/afx/Dc.h"

IMPLEMENT_DYNCREATE(CScanMeanOfRoiViewXY, CRecordingViewXY)

namespace {

// The store's overlay slot the regions' display draws.
constexpr int kScanRoiRegionSlot = 4;
constexpr DWORD kScanRoiPlaneWord = 0x180, kScanRoiLineWord = 0x2181;

}  // namespace

CImageDataStore* CScanMeanOfRoiViewXY::QueryRecording() const {
  return m_owner ? m_owner->ReferenceImage() : nullptr;
}

DWORD CScanMeanOfRoiViewXY::ModeWord(CImageDataStore* image) {
  if (!image) return kScanRoiPlaneWord;
  const CImageGeometry g = image->GetGeometry();
  const int kind = image->GetImageKind();
  const bool lineLayout = kind == 1 || kind == 9 || (g.m_nLines < 2 && g.m_nPlanes > 1 && g.m_nTimePoints > 1);
  return lineLayout ? kScanRoiLineWord : kScanRoiPlaneWord;
}

void CScanMeanOfRoiViewXY::ApplyRoiOverlay() {
  CImageDataStore* image = QueryRecording();
  CVectorOverlay* regions = m_owner ? m_owner->GetRoiOverlay() : nullptr;
  if (!image || ModeWord(image) != kScanRoiPlaneWord) return;
  CVectorOverlay* bound = nullptr;
  if (image->GetOverlay(kScanRoiRegionSlot, &bound) && bound) bound->DropUse();
  if (bound != regions) image->SetOverlay(kScanRoiRegionSlot, regions);
  if (m_hWnd) Invalidate(FALSE);
}

void CScanMeanOfRoiViewXY::PrepareDisplay() {
  CImageDataStore* image = QueryRecording();
  if (!image) return;
  const DWORD word = ModeWord(image);
  DisplayMode().SetModeWord(word);
  if (word != kScanRoiPlaneWord) return;
  DisplayPosition().SetSectionZ(GetPlanePosition());
  DisplayPosition().SetTimeIndex(GetTimePosition());
  CVectorOverlay* regions = m_owner ? m_owner->GetRoiOverlay() : nullptr;
  CVectorOverlay* bound = nullptr;
  if (image->GetOverlay(kScanRoiRegionSlot, &bound) && bound) bound->DropUse();
  if (regions && bound != regions) image->SetOverlay(kScanRoiRegionSlot, regions);
}

void CScanMeanOfRoiViewXY::OnDraw(CDC* dc) {
  BeginUpdate();
  PrepareDisplay();
  CRecordingViewXY::OnDraw(dc);
  EndUpdate();
}

BOOL CScanMeanOfRoiViewXY::DrawImageFitted(CDC* dc, const RECT* rect) {
  BeginUpdate();
  PrepareDisplay();
  const BOOL drawn = CRecordingViewXY::DrawImageFitted(dc, rect);
  EndUpdate();
  return drawn;
}
