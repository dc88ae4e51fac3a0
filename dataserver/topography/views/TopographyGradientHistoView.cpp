/*
 * Shows how the slopes of the height map are distributed and condenses them into one number, Rdq.
 * Both the histogram and the read-out draw on one cached gradient image, which GetGradientImage
 * makes on first demand and DiscardGradient drops. The number passes from GetGradientTexts as
 * table cells either to DrawReadout or, as a line of text, to the clipboard. A right click on the
 * read-out area starts that copy; other messages go to the base class.
 */
#include "dataserver/topography/views/TopographyGradientHistoView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/views/TopographyClipboardText.h"
#include "dataserver/topography/views/TopographyGradient.h"
#include "dataserver/topography/views/TopographyHistogramBins.h"
#include "dataserver/topography/views/TopographyHistogramDiagram.h"
#include "dataserver/topography/views/TopographyReadoutRow.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CTopographyGradientHistoView, CTopographyDiagramView)

CTopographyGradientHistoView::CTopographyGradientHistoView() = default;

CTopographyGradientHistoView::~CTopographyGradientHistoView() {
  if (m_gradient) m_gradient->Release();
}

// To be called when the height map has changed: BuildDiagram and the read-out ask for the image
// without recomputing, so a kept image would go on showing the old slopes. Pointers obtained
// earlier from GetGradientImage must not be used afterwards.
void CTopographyGradientHistoView::DiscardGradient() {
  if (m_gradient) m_gradient->Release();
  m_gradient = nullptr;
  DiscardDiagram();
}

// The returned pointer is borrowed: the pane keeps its own use of the image and the callers here
// do not release it. Without a map, or with an empty one, the result is null even if an image is
// still cached.
CImageDataStore* CTopographyGradientHistoView::GetGradientImage(BOOL recompute) {
  CImageDataStore* map = HeightMap();
  const CImageGeometry g = map ? map->GetGeometry() : CImageGeometry{};
  if (!map || g.m_nLines < 1 || g.m_nSamples < 1) return nullptr;
  if (!m_gradient) {
    if (!(m_gradient = new (std::nothrow) CImageDataStore)) return nullptr;
    // The gradient image gets the map's overlays of slots 1 and 2. GetOverlay hands out a use,
    // which is given back once the overlay has been set.
    for (int slot = 1; slot <= 2; ++slot) {
      CVectorOverlay* overlay = nullptr;
      if (map->GetOverlay(slot, &overlay) && overlay) {
        m_gradient->SetOverlay(slot, overlay);
        overlay->DropUse();
      }
    }
    recompute = TRUE;
  }
  // A failed computation drops the image, so that a half-written one is not served from the cache
  // and the next call starts afresh.
  if (recompute && !ComputeHeightGradient(m_gradient, map)) {
    m_gradient->Release();
    m_gradient = nullptr;
  }
  return m_gradient;
}

BOOL CTopographyGradientHistoView::BuildDiagram(BOOL resetZoom, BOOL) {
  CImageDataStore* gradient = GetGradientImage(FALSE);
  double dx = 0, dy = 0, dz = 0;
  if (gradient) gradient->GetVoxelSize(dx, dy, dz);
  // Both pixel sizes go into the diagonal that divides the slope scale, so sizes near zero end the
  // build and remove the old diagram.
  if (!gradient || dx < 1e-10 || dy < 1e-10) {
    SetDiagram(nullptr);
    return FALSE;
  }
  const double zstep = gradient->GetIntensityFactor(0) / 4095.0, diagonal = std::sqrt(dx * dx + dy * dy);
  IDisplayPosition& position = DisplayPosition();
  position.SetTimeIndex(0), position.SetSectionX(0), position.SetSectionY(0), position.SetSectionZ(0);
  const std::vector<DWORD> levels = CountLevels(gradient);
  const std::vector<DWORD> bins = levels.empty() ? levels
                                                 : RebinLevels(levels.data(), static_cast<int>(levels.size()),
                                                               gradient->GetPlaneStep());
  // The axis ends at the channel-0 factor divided by the pixel diagonal. GetGradientTexts divides
  // by the same diagonal, which keeps Rdq and the axis on one scale.
  const double range = zstep * 4095 / diagonal;
  // With fewer than two bins there is no axis to set up and x stays null.
  auto* x = bins.size() >= 2 ? new (std::nothrow) CDiagramAxis : nullptr;
  if (x) {
    x->SetUnitFactor(0, 1.0);
    x->SetUnitTextId(0, 3850);
    x->SetAlternateUnitTextId(0, 3850);
    x->SetRange(0, range);
    x->ResetZoom();
    x->SetTitle(3849);
    x->SetTickCount(12);
    x->m_labelFontSize = x->m_titleFontSize = 9;
  }
  std::unique_ptr<CDiagram> diagram = BuildHistogramDiagram(bins, x, range, 0x00FF00, GetDiagram(), !resetZoom);
  return InstallDiagram(std::move(diagram));
}

BOOL CTopographyGradientHistoView::GetGradientTexts(CTextTable* table) {
  CImageDataStore* gradient = Bar() ? GetGradientImage(FALSE) : nullptr;
  double dx = 0, dy = 0, dz = 0;
  if (gradient) gradient->GetVoxelSize(dx, dy, dz);
  if (!table || !gradient || dx < 1e-10 || dy < 1e-10) return FALSE;
  // Sq of the slope levels (level 0 does not count); the areal statistics
  // read 12-bit maps only, the gradient image is 8-bit.
  const std::vector<DWORD> counts = CountLevels(gradient);
  const int n = static_cast<int>(counts.size());
  if (n < 2) return FALSE;
  double total = 0, sum = 0;
  // The loops start at level 1, because level 0 marks the border and pixels without height as well
  // as flat ones. Example: two pixels at level 1 and two at level 3 give total 4, sum 8, mean 2
  // and deviation 4, so a spread of sqrt(4 / 4) = 1 level before scaling.
  for (int k = 1; k < n; ++k) total += counts[k], sum += double(k) * counts[k];
  double deviation = 0;
  const double mean = total > 0 ? sum / total : 0;
  for (int k = 1; k < n; ++k) deviation += (k - mean) * (k - mean) * counts[k];
  // When no pixel lies above level 0 the result is 0 instead of a division by zero.
  const double sq = total > 0 ? std::sqrt(deviation / total) * gradient->GetIntensityFactor(0) / 4095.0 : 0;
  char value[64];
  std::snprintf(value, sizeof value, " %.3lf ", sq / std::sqrt(dx * dx + dy * dy));
  return table->Resize(1, 5) && table->SetAt(0, 1, "Rdq") && table->SetAt(0, 2, value) && table->SetAt(0, 3, " ");
}

BOOL CTopographyGradientHistoView::GetGradientText(std::string* text) {
  CTextTable table;
  if (!text || !GetGradientTexts(&table)) return FALSE;
  *text = std::string(table.GetAt(0, 1)) + "\t" + table.GetAt(0, 2) + "\t" + table.GetAt(0, 3) + "\r\n";
  return TRUE;
}

BOOL CTopographyGradientHistoView::CopyGradientParameters() {
  std::string text;
  return GetGradientText(&text) && PlaceTextOnClipboard(m_hWnd, text);
}

BOOL CTopographyGradientHistoView::DrawReadout(RECT* rect, HDC dc, BOOL measureOnly, double fontScale) {
  if (!rect) return FALSE;
  const bool screen = fontScale < 0;
  CTextTable table;
  if (!Bar() || !GetGradientTexts(&table)) {
    // On screen the box is cleared even without a value, so that an earlier read-out does not stay
    // visible. Measuring and printing leave the context alone.
    if (screen && dc && !measureOnly) FillRectFast(dc, *rect, GetBackgroundColour());
    return FALSE;
  }
  ReadoutStyle style;
  style.marginFactors = {1, 0, 0, 0, 3};
  style.rightAligned = {2};
  style.text = IsDarkColor(GetBackgroundColour()) ? kDarkForeground : RGB(0, 0, 0);
  style.background = GetBackgroundColour();
  return DrawReadoutRow(table, m_hWnd, dc, rect, measureOnly, fontScale, style);
}

LRESULT CTopographyGradientHistoView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RBUTTONDOWN && Bar()) {
    // GetDiagram is dereferenced below, so a diagram must exist first.
    if (!EnsureDiagram()) return 0;
    RECT area{}, box{}, minimum{};
    GetImageArea(&area);
    if (!DrawReadout(&box, nullptr, TRUE, -1.0)) box = RECT{};
    HDC screen = ::GetDC(m_hWnd);
    const BOOL measured = GetDiagram()->MeasureMinimumSize(screen, &minimum, TRUE);
    if (screen) ::ReleaseDC(m_hWnd, screen);
    if (!measured) return 0;
    // The read-out starts at its own height above the bottom, but not before the diagram's minimum
    // height ends. With an area from 0 to 200, a box of 30 and a minimum of 120, top is 170; with
    // an area of only 140 it is 120, not 110. If the read-out cannot be measured its height counts
    // as 0.
    const int top = std::max(static_cast<int>(area.bottom - (box.bottom - box.top)),
                             static_cast<int>(area.top + minimum.bottom - minimum.top));
    // The casts to SHORT keep the sign of the client coordinates, which may be negative.
    const POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    if (at.y >= top) {
      HMENU menu = ::CreatePopupMenu();
      if (!menu) return 0;
      ::AppendMenuA(menu, MF_STRING, kCmdCopyParameters, "Copy parameters to clipboard");
      POINT screenAt = at;
      ::ClientToScreen(m_hWnd, &screenAt);
      // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed.
      const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON,
                                                             screenAt.x, screenAt.y, 0, m_hWnd, nullptr));
      ::DestroyMenu(menu);
      if (chosen == kCmdCopyParameters) CopyGradientParameters();
      return 0;
    }
  }
  return CTopographyDiagramView::WindowProc(message, wParam, lParam);
}
