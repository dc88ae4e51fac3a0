/*
 * Supplies the shared pseudo-3D view with what is particular to a line-time image: the three axes,
 * the part of the image to show and the background colour. The axes span the whole recording,
 * while GetDataRect narrows the data to the ranges chosen in the owner's bar. Without an owner,
 * the recording is queried directly, the whole image is shown and the background is white.
 */
#include "dataserver/views/analysis/IntensityProfilePseudo3dView.h"

#include <memory>
#include <new>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/measure/IntensityProfileDialogBar.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/IntensityProfileView.h"
#include "dataserver/views/analysis/SpectralRoiPseudo3dView.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CIntensityProfilePseudo3dView, CPseudo3dView)

BOOL CIntensityProfilePseudo3dView::CreateRenderer(BOOL silent) {
  CImageDataStore* store = m_owner ? m_owner->Store() : QueryRecording();
  std::unique_ptr<CPseudo3dRenderer> renderer(new (std::nothrow) CPseudo3dRenderer);
  std::unique_ptr<CValueAxis> z(new (std::nothrow) CValueAxis), y(new (std::nothrow) CValueAxis),
      x(new (std::nothrow) CValueAxis);
  // Nothing is handed over until all four objects exist, so a partial failure frees the rest
  // through the unique_ptrs.
  if (!renderer || !z || !y || !x) {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  }
  const CImageGeometry g = store ? store->GetGeometry() : CImageGeometry();
  z->SetRange(0, 256);
  // The height range stays 0 to 256 for both data types; the factor of 16 relates it to 12-bit
  // values, as 256 * 16 = 4096. Only the first channel's type is consulted.
  if (store && g.m_nChannels > 0 && g.GetChannelDataType(0) == kImageType12Bit) z->SetUnitFactor(0, 16);
  z->ResetZoom();
  z->SetTitleText("Intensity");
  // Time points up, samples across.
  y->SetRange(0, static_cast<double>(g.m_nTimePoints));
  y->ResetZoom();
  y->SetTitle(kTimeTitle);
  x->SetRange(0, static_cast<double>(g.m_nSamples));
  x->ResetZoom();
  x->SetTitleText("x");
  renderer->SetZAxis(z.release());
  renderer->SetYAxis(y.release());
  renderer->SetXAxis(x.release());
  return InstallRenderer(std::move(renderer));
}

void CIntensityProfilePseudo3dView::GetDataRect(RECT* rect, int width, int height) {
  if (!rect) return;
  RECT all{0, 0, width, height};
  CIntensityProfileDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!bar) {
    *rect = all;
    return;
  }
  // The bar counts from 1 with both ends included, the rectangle from 0 with right and bottom
  // excluded, so only the starts lose 1. Times 5 to 5 give top 4 and bottom 5, one row.
  const RECT chosen{bar->m_lineStart - 1, bar->m_timeStart - 1, bar->m_lineEnd, bar->m_timeEnd};
  // Ranges wholly outside the image yield an empty rectangle.
  if (!::IntersectRect(rect, &chosen, &all)) *rect = RECT{};
}

COLORREF CIntensityProfilePseudo3dView::GetBackgroundColour() const {
  return m_owner ? m_owner->GetBackgroundColor() : RGB(255, 255, 255);
}

BOOL CIntensityProfilePseudo3dView::DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) {
  return DrawPseudo3dItem(this, dc, index, rect, scaleX, scaleY);
}
