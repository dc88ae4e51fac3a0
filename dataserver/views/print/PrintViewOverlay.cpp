// The print sheet's vector overlay: made on first use, mapped between the
// screen and the page, driven by the overlay bar and kept in step with it.
#include <algorithm>
#include <cmath>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/print/PrintView.h"

namespace {

constexpr const char* kFontSizeKey = "FontSize";

// The overlay's drawing modes of the bar's tools.
struct ToolMode {
  int command, mode;
};
constexpr ToolMode kModes[] = {
    {kCmdSheetClosedPolyline, 2}, {kCmdSheetOpenPolyline, 3}, {kCmdSheetClosedFreeShape, 4},
    {kCmdSheetOpenFreeShape, 5},  {kCmdSheetClosedArrow, 6},  {kCmdSheetOpenArrow, 7},
    {kCmdSheetEllipse, 8},        {kCmdSheetCircle, 9},       {kCmdSheetRectangle, 10},
    {kCmdSheetLine, 11},
};
constexpr int kSelectMode = 1;

}  // namespace

IDisplayOverlay* CPrintView::GetOverlay() {
  if (m_overlay) return m_overlay;
  auto* made = new (std::nothrow) CVectorOverlay;  // made with its creator's use
  if (!made) return nullptr;
  m_overlay = made;
  LOGFONTA font{};
  m_overlay->GetLabelFont(&font);
  font.lfHeight = GetProfileLong(CPrintOverlayDialogBar::kSection, kFontSizeKey, -40, -1000, 1000);
  m_overlayFontHeight = font.lfHeight;
  m_overlay->SetLabelFont(font);
  SetOverlayScreenMapping();
  return m_overlay;
}

void CPrintView::UseOverlay(IDisplayOverlay* overlay) {
  if (overlay) overlay->AddRef();
  if (m_overlay) m_overlay->Release();
  m_overlay = overlay;
  if (m_overlay) {
    LOGFONTA font{};
    m_overlay->GetLabelFont(&font);
    m_overlayFontHeight = font.lfHeight;
    SetOverlayScreenMapping();
  }
}

double CPrintView::LineWidthUnit() const {
  const double w = m_physicalPage.right - m_physicalPage.left, h = m_physicalPage.bottom - m_physicalPage.top;
  return std::sqrt(w * w + h * h) * 0.0005;
}

int CPrintView::OverlayElementSize() const {
  const double w = m_physicalPage.right - m_physicalPage.left, h = m_physicalPage.bottom - m_physicalPage.top;
  return static_cast<int>(std::sqrt(w * w + h * h) * 0.001 * 7);
}

void CPrintView::SetOverlayScreenMapping() {
  const int width = m_pageRect.right - m_pageRect.left;
  m_pageUnitsPerPixel = width > 0 ? static_cast<double>(m_physicalPage.right - m_physicalPage.left) / width : 1.0;
  if (!m_overlay) return;
  m_overlay->SetKnotHandleSize(kScreenKnotHandleSize);
  // Arrow heads in page units: a fixed share of the page's diagonal.
  m_overlay->SetArrowHeadSize(OverlayElementSize());
  m_overlay->SetViewMapping(m_pageRect, m_physicalPage, 1.0, 1.0);
}

void CPrintView::SetOverlayPageHandles() {
  // At page scale a handle keeps its size on the screen.
  if (m_overlay) m_overlay->SetKnotHandleSize(static_cast<int>(m_pageUnitsPerPixel * kScreenKnotHandleSize));
}

void CPrintView::ApplyDrawingMode() {
  IDisplayOverlay* overlay = GetOverlay();
  if (!overlay || !m_overlayBar) return;
  if (m_overlayBar->IsToolDown(kCmdSheetSelect)) {
    // Selecting keeps an element that is being drawn.
    overlay->SetDrawingMode(kSelectMode, FALSE);
  } else {
    int mode = 0;
    for (const ToolMode& t : kModes)
      if (m_overlayBar->IsToolDown(t.command)) mode = t.mode;
    overlay->SetDrawingMode(mode, TRUE);
  }
  SyncOverlayState();
}

void CPrintView::ApplyBarToOverlay() {
  OnOverlayLineWidth();
  ApplyDrawingMode();
  OnOverlayColor();
}

void CPrintView::OnOverlayColor() {
  IDisplayOverlay* overlay = GetOverlay();
  if (!overlay || !m_overlayBar) return;
  overlay->SetColor(static_cast<int>(m_overlayBar->GetColor()), FALSE);
  SyncOverlayState();
}

void CPrintView::OnOverlayLineWidth() {
  IDisplayOverlay* overlay = GetOverlay();
  if (!overlay || !m_overlayBar) return;
  overlay->SetLineWidth(static_cast<int>(m_overlayBar->GetLineWidth() * LineWidthUnit()), FALSE);
  SyncOverlayState();
}

void CPrintView::OnOverlayDelete() {
  IDisplayOverlay* overlay = GetOverlay();
  if (!overlay) return;
  overlay->RemoveElement(-1);
  SyncOverlayState();
}

void CPrintView::OnOverlayText() {
  ApplyDrawingMode();
  IDisplayOverlay* overlay = GetOverlay();
  if (!overlay || !m_overlayBar) return;
  char text[1024] = {};
  overlay->GetCurrentElementText(text, sizeof text);
  m_overlayBar->SetText(text);
}

void CPrintView::OnOverlayTextChange() {
  IDisplayOverlay* overlay = GetOverlay();
  if (!overlay || !m_overlayBar) return;
  CSafeString text;
  if (m_overlayBar->GetText(text)) overlay->SetCurrentElementText(text);
  SyncOverlayState();
}

void CPrintView::OnOverlayFont() {
  IDisplayOverlay* overlay = GetOverlay();
  if (!overlay || !m_overlayBar) return;
  LOGFONTA font = m_overlayBar->GetFontRecord();
  font.lfHeight *= 4;  // the bar shows a quarter of the page's height
  if (font.lfHeight != m_overlayFontHeight) {
    m_overlayFontHeight = font.lfHeight;
    WriteProfileLong(CPrintOverlayDialogBar::kSection, kFontSizeKey, m_overlayFontHeight);
  }
  overlay->SetLabelFont(font);
  SyncOverlayState();
}

void CPrintView::SyncOverlayState() {
  IDisplayOverlay* overlay = m_overlay;
  if (!overlay) return;
  // The overlay holds the mouse while it drags an element or a knot.
  if (m_hWnd) {
    if (overlay->ReadFlag(kOverlayFlagCaptureRequest, FALSE))
      ::SetCapture(m_hWnd);
    else if (::GetCapture() == m_hWnd)
      ::ReleaseCapture();
  }
  if (m_overlayBar) {
    // A finished element hands the bar back to selection.
    if (overlay->ReadFlag(kOverlayFlagSelectRequest, TRUE)) {
      m_overlayBar->PressSelectButton();
      ApplyDrawingMode();
    }
    // A text element asks for its text: the bar opens its text dialog.
    if (overlay->ReadFlag(kOverlayFlagTextRequest, TRUE)) {
      if (m_overlayBar->m_hWnd) ::PostMessage(m_overlayBar->m_hWnd, WM_COMMAND, kCmdSheetText, 0);
      ApplyDrawingMode();
    }
    // The width shows as the nearest step (a width set from step s is the
    // truncated s * u, which a truncating division would show as s - 1).
    const int width = overlay->GetLineWidth();
    if (width != -1) {
      const double u = LineWidthUnit();
      const double step = u <= 1e-10 ? width : std::lround(width / u);
      m_overlayBar->SetLineWidth(static_cast<int>(std::clamp(step, 1.0, 6.0)));
    }
    LOGFONTA font{};
    overlay->GetLabelFont(&font);
    if (font.lfHeight != m_overlayFontHeight) {
      m_overlayFontHeight = font.lfHeight;
      WriteProfileLong(CPrintOverlayDialogBar::kSection, kFontSizeKey, m_overlayFontHeight);
    }
    font.lfHeight /= 4;
    m_overlayBar->SetFontRecord(&font);
  }
  // Working on the overlay drops the sheet item's selection.
  if (m_selected && overlay->GetCurrentElementIndex() >= 0) {
    m_selected = FALSE;
    m_dragMode = -1;
    UpdateDeleteButton();
    if (m_hWnd) Invalidate(FALSE);
  }
  RECT changed{};
  if (overlay->GetBoundingRect(&changed) && !IsRectEmpty(&changed) && m_hWnd) {
    ::InvalidateRect(m_hWnd, &changed, FALSE);
    ::UpdateWindow(m_hWnd);
  }
}
