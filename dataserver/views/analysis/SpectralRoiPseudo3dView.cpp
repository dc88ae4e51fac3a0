/*
 * Turns the time series of one overlay region into a byte grid and shows it as a surface with
 * wavelength and time axes. LoadRegionData fetches the series from the owner's region job, fills
 * the grid, then builds a renderer and gives it the recording's palette; GetSurfaceData hands out
 * copies of that grid. Each CreateRenderer call makes a new renderer, so the palette has to be
 * applied again afterwards. Without an owner no renderer is built and no data is loaded. The two
 * free functions draw such panes into metafiles and fit their bitmaps.
 */
#include "dataserver/views/analysis/SpectralRoiPseudo3dView.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "dataserver/views/jobs/SpectralRoiJob.h"
#include "platform/afx/Dc.h"
#include "platform/base/MulDiv.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CSpectralRoiPseudo3dView, CPseudo3dView)

namespace {
constexpr DWORD kMsgOutOfDrawingResources = 0x13000D5Cu;  // "Out of drawing resources."
}  // namespace

BOOL DrawPseudo3dItem(CPseudo3dView* pane, CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (!pane || !dc || !rect || item > 0) return FALSE;
  const HDC target = dc->GetSafeHdc();
  const bool metafile = ::GetDeviceCaps(target, TECHNOLOGY) == DT_METAFILE || IsMetafileDC(target);
  const UINT kind = pane->GetDiagramMode();
  // The call names the base class on purpose: the override in this file leads back to this
  // function, and a virtual call would recurse without end.
  if (!metafile || (kind != CPseudo3dView::kFilled && kind != CPseudo3dView::kProfileB))
    return pane->CPseudo3dView::DrawToMetafile(dc, item, rect, scaleX, scaleY);
  HBITMAP bitmap = pane->RenderToBitmap(FALSE);
  if (!bitmap) return FALSE;
  RECT size{};
  BOOL drawn = GetBitmapRect(bitmap, &size);
  // An empty rectangle draws nothing but still counts as drawn, provided the bitmap's size could
  // be read. The bitmap belongs to this function and is deleted on both outcomes.
  if (drawn && rect->right > rect->left && rect->bottom > rect->top)
    drawn = DrawBitmapStretched(target, bitmap, FitPseudo3dBitmap(*rect, size.right, size.bottom));
  ::DeleteObject(bitmap);
  if (!drawn) ReportMessage(kMsgOutOfDrawingResources);
  return drawn;
}

RECT FitPseudo3dBitmap(const RECT& rect, int bw, int bh) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  int fw = 1, fh = 1;
  if (bw > 0 && bh > 0) {
    // Compares the aspect ratios by cross products, in 64 bits so that large sizes cannot
    // overflow. In a 400 x 300 rect a 100 x 100 bitmap gives 30000 < 40000, so the height decides:
    // 300 x 300, 50 from the left. A 200 x 100 bitmap gives 60000 against 40000, so the width
    // decides: 400 x 200, 50 from the top.
    if (static_cast<long long>(bw) * h < static_cast<long long>(bh) * w)
      fw = std::max(1, MulDiv(h, bw, bh)), fh = h;
    else
      fh = std::max(1, MulDiv(w, bh, bw)), fw = w;
  }
  const int x = rect.left + (w - fw) / 2, y = rect.top + (h - fh) / 2;
  return RECT{x, y, x + fw, y + fh};
}

CSpectralRoiPseudo3dView::CSpectralRoiPseudo3dView() { SetDiagramMode(kProfileB); }

CSpectralRoiPseudo3dView::~CSpectralRoiPseudo3dView() = default;

void CSpectralRoiPseudo3dView::SetRegionIndex(int index) {
  // Stored first, because LoadRegionData and the angle synchronisation identify the pane's element
  // by it.
  m_region = index;
  CPseudo3dView::OnInitialUpdate();
  SetGridStep(1);
}

BOOL CSpectralRoiPseudo3dView::LoadRegionData() {
  // Builds the axes even if no series follows, so the result is not checked here.
  CreateRenderer(TRUE);
  CSpectralRoiJob* job = m_owner ? m_owner->GetRegionJob() : nullptr;
  CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr;
  if (!job || !overlay || m_region < 0) return FALSE;
  // The job numbers the regions only.
  int rank = 0;
  // Counts the regions before this element. With region, cross hair, region as elements 0, 1 and
  // 2, element 2 has rank 1.
  for (int j = 0; j < m_region; ++j) rank += CSpectralRoiView::IsComponentPoint(overlay, j) ? 0 : 1;
  std::vector<std::vector<double>> series;
  // A cross hair must be refused here: its rank would be that of the next region, and the pane
  // would show that region's series.
  if (CSpectralRoiView::IsComponentPoint(overlay, m_region) || !job->GetRegionTimeSeries(&series, rank)) return FALSE;
  const int height = static_cast<int>(series.size()), width = height ? static_cast<int>(series[0].size()) : 0;
  // The size is zeroed before allocating and set again only once the grid is full. If memory runs
  // out, GetSurfaceData finds no surface instead of reading a grid that does not match its size.
  m_grid.clear();
  m_width = m_height = 0;
  try {
    m_grid.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  for (int t = 0; t < height; ++t)
    for (int b = 0; b < width; ++b) {
      // The first time point sets the width; shorter rows are filled with 0 and longer ones cut.
      // Conversion truncates, so 0.5 becomes 127 (127.5), and negative values become 0.
      const double v = b < static_cast<int>(series[t].size()) ? series[t][b] : 0.0;
      // Fractions of the full scale; a value at or above it is the top byte.
      m_grid[static_cast<size_t>(t) * width + b] = static_cast<BYTE>(std::clamp(static_cast<int>(v * 255), 0, 255));
    }
  m_width = width;
  m_height = height;
  if (!CreateRenderer(TRUE)) return FALSE;
  ApplyLookupTablePalette();
  return TRUE;
}

void CSpectralRoiPseudo3dView::Update() {
  // A failed load may already have installed a new renderer without a palette, so angles and
  // palette are applied below whatever the result.
  LoadRegionData();
  ApplyAngleBars();
  ApplyLookupTablePalette();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CSpectralRoiPseudo3dView::GetSurfaceData(BYTE** data, int* width, int* height) {
  if (!data || !width || !height) return FALSE;
  *data = nullptr;
  if (m_width * m_height <= 0) return FALSE;
  // The receiver gets its own array from new[], independent of later changes to m_grid. On failure
  // the data pointer is null and the sizes are not written.
  BYTE* copy = new (std::nothrow) BYTE[m_grid.size()];
  if (!copy) return FALSE;
  std::memcpy(copy, m_grid.data(), m_grid.size());
  *data = copy;
  *width = m_width;
  *height = m_height;
  return TRUE;
}

BOOL CSpectralRoiPseudo3dView::CreateRenderer(BOOL silent) {
  CImageDataStore* store = m_owner ? m_owner->Store() : QueryRecording();
  if (!store || !m_owner) return FALSE;
  std::unique_ptr<CPseudo3dRenderer> renderer(new (std::nothrow) CPseudo3dRenderer);
  std::unique_ptr<CValueAxis> z(new (std::nothrow) CValueAxis), y(new (std::nothrow) CValueAxis);
  std::unique_ptr<CDiagramAxis> x(new (std::nothrow) CDiagramAxis);
  // All four objects must exist before anything is installed, so a shortage of memory leaves the
  // current renderer in place.
  if (!renderer || !z || !y || !x) {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  }
  const CImageGeometry g = store->GetGeometry();
  const int bands = m_owner->GetBandCount(), times = static_cast<int>(g.m_nTimePoints);
  z->SetRange(0, 256);
  if (m_owner->GetBytesPerSample() == 2) z->SetUnitFactor(0, 16.0);
  z->ResetZoom();
  z->SetTitleText("I");
  y->SetRange(0, times);
  y->ResetZoom();
  y->SetTitleText("t");
  double s0 = 0, e0 = 0, s1 = 0, e1 = 0;
  m_owner->GetBand(0, &s0, &e0);
  // Without bands the index stays 0, and both ends of the axis fall on the same centre.
  m_owner->GetBand(std::max(0, bands - 1), &s1, &e1);
  x->SetUnitFactor(0, 1e9);
  x->SetUnitTextId(0, CSpectralRoiView::kNanometres);
  x->SetAlternateUnitTextId(0, CSpectralRoiView::kNanometres);
  x->m_resolution = 1e-9;
  x->SetTitleText("l");
  x->m_labelFontSize = x->m_titleFontSize = 9;
  x->SetRange((s0 + e0) / 2, (s1 + e1) / 2);
  x->ResetZoom();
  // Column b at the centre of band b, row t at time point t + 1.
  renderer->SetXUnitOffset((s0 + e0) / 2);
  // The column step is the width of the first band, so columns meet the band centres when the
  // bands adjoin and are equally wide. With a first band of 500 to 510 nm, column 0 lies at 505 nm
  // and column 3 at 535 nm. The lower limit keeps the step above zero if both edges are equal.
  renderer->SetXUnitFactor(std::max(e0 - s0, 1e-50));
  renderer->SetYUnitOffset(1.0);
  // The palette tells the heights; no height axis is drawn.
  renderer->m_showZAxis = FALSE;
  // From release() on, the local pointers no longer free the axes; they go with the renderer.
  renderer->SetZAxis(z.release());
  renderer->SetYAxis(y.release());
  renderer->SetXAxis(x.release());
  // 32 bands at 8 time points give a ratio of 4. Without time points the previous ratio stays,
  // which avoids dividing by zero.
  if (times > 0) SetAspectRatio(static_cast<double>(bands) / times);
  const BOOL installed = InstallRenderer(std::move(renderer));
  SetGridStep(1);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return installed;
}

void CSpectralRoiPseudo3dView::ApplyLookupTablePalette() {
  CPseudo3dRenderer* renderer = GetRenderer();
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  CChannelLookupTables* tables = nullptr;
  if (!renderer || !store || !store->GetLookupTables(&tables) || !tables) return;
  BYTE block[768];
  // Three tables of 256 bytes fill the block, channel 2 first. The use of the tables is dropped
  // before the result is tested, so a failed read does not keep it; the renderer's palette then
  // stays as it was.
  const BOOL ok = tables->GetTable8(2, block, 0) && tables->GetTable8(1, block + 256, 0) &&
                  tables->GetTable8(0, block + 512, 0);
  tables->DropUse();
  if (!ok) return;
  SetPaletteMode(0);
  renderer->SetPalette(block);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CSpectralRoiPseudo3dView::OnViewAnglesChanged() {
  // Passes the element index, which tells the owner which pane the new angles come from.
  if (m_owner) m_owner->SyncPseudo3dViews(m_region);
}

BOOL CSpectralRoiPseudo3dView::DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) {
  return DrawPseudo3dItem(this, dc, index, rect, scaleX, scaleY);
}

COLORREF CSpectralRoiPseudo3dView::GetBackgroundColour() const {
  return m_owner ? m_owner->GetBackgroundColor() : RGB(255, 255, 255);
}
