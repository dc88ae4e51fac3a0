/*
 * Measures one channel of the section shown, or in scatter mode asks the parent view to update its
 * scatter mask. WindowProc puts the display into an edit mode, lets the base class edit, returns
 * to the measurement mode and follows the change up. Changed limits or regions mark the image
 * stale and repaint it; OnDraw then runs MeasureArea, which leaves its figures in the bar, where
 * the text, print and clipboard output read them. Painting and editing share the display's
 * parameters, so the display mode has to be set before either starts.
 */
#include "dataserver/views/analysis/HistogramAreaMeasureView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/UserInterfaceThread.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/toolbars/measure/HistogramDialogBar.h"
#include "dataserver/topography/DiagramMessages.h"
#include "dataserver/views/analysis/HistogramView.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/base/MetafileClipboard.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/afx/Dc.h"

IMPLEMENT_DYNCREATE(CHistogramAreaMeasureView, CRecordingViewXY)

namespace {

// The display's colours of the overlay values 253, 254 and 255 of the
// measurement modes (0xd0, 0x1c0).
constexpr int kMarkBelowLimits = 5, kMarkAboveLimits = 6, kMarkOutside = 7;

// Takes square metres and switches units at 1e-8, which is 0.01 square millimetres. 2.5e-7 gives
// 0.2500 with a four-digit first format, 3e-9 gives 3000.00 with a two-digit second one, and
// exactly 1e-8 still takes the second. Each format must hold one floating-point conversion and fit
// the 64 bytes, or the text is cut.
std::string AreaText(double area, const char* format4, const char* format2) {
  char text[64];
  if (area > 1e-8) std::snprintf(text, sizeof text, format4, area * 1e6);
  else std::snprintf(text, sizeof text, format2, area * 1e12);
  return text;
}

}  // namespace

// TRUE also proves that the owner and its bar exist. MeasureArea, GetValueStrings and
// AreaValuesText use both pointers without a further test after this check, so the two null tests
// must stay in it.
BOOL CHistogramAreaMeasureView::IsSingleChannelMode() const { return m_owner && m_owner->Bar() && !m_owner->IsScatterMode(); }

BOOL CHistogramAreaMeasureView::IsScatterRegionArea() const {
  const CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  return bar && !bar->IsQuadrantMode() && bar->IsScatterMode() && bar->IsAreaMode();
}

BOOL CHistogramAreaMeasureView::IsFillInScatterRegionArea() const {
  const CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  return bar && bar->IsFloodFillTool() && IsScatterRegionArea();
}

long long CHistogramAreaMeasureView::SectionPixels() {
  CImageDataStore* store = QueryRecording();
  if (!store) return 0;
  const CImageGeometry& g = store->GetGeometry();
  // Widened before the multiplication, so the product is formed in 64 bits. A line scan has its
  // planes where other recordings have lines. Without a recording the result is 0, which the size
  // comparisons of the callers treat as a small image.
  return static_cast<long long>(Geometry().IsLineScan() ? g.m_nPlanes : g.m_nLines) * g.m_nSamples;
}

void CHistogramAreaMeasureView::UpdateDisplayMode() {
  CImageDisplay* display = GetBoundDisplay();
  if (!display || !m_owner || !m_owner->Bar()) return;
  const BOOL lineScan = Geometry().IsLineScan();
  DWORD word = 0;
  if (IsSingleChannelMode()) word = m_owner->ShowsOneChannelAtATime() ? 0x1c0 : 0xd0;
  else word = 0xb0;
  if (lineScan) word |= 0x2001;
  CDisplayParameters& p = display->Parameters();
  // Only bit 0x800 of the old mode survives; every other bit comes from the new word. A line scan
  // in single-channel mode with one channel at a time off, for example, gets 0xd0 | 0x2001 =
  // 0x20d1, plus 0x800 if that was set.
  p.m_displayMode = (p.m_displayMode & 0x800) | word;
  if (CVectorOverlay* overlay = m_owner->ImageOverlay()) overlay->SetOverlayEnabled(TRUE);
}

// Scatter mode has nothing to measure and counts as success. Otherwise the region is chosen in
// three steps: the ink mask in mask mode, else the drawn elements, else the whole section. The
// statistics go to the bar before the parent is told, because the parent's command is about the
// pixels just measured.
BOOL CHistogramAreaMeasureView::MeasureArea(BOOL notify) {
  if (!IsSingleChannelMode()) return TRUE;
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  CHistogramDialogBar* bar = m_owner->Bar();
  if (!display || !store || !bar) return FALSE;
  BeginUpdate();
  UpdateDisplayMode();
  const int channel = m_owner->ShowsOneChannelAtATime() ? m_owner->GetSpectralIndex() : bar->m_areaChannel;
  CDisplayParameters& p = display->Parameters();
  p.m_sectionX = 0, p.m_sectionY = 0;
  p.m_sectionZ = m_owner->GetPlanePosition(), p.m_timeIndex = m_owner->GetTimePosition();
  p.m_defaultRange[2] = bar->GetLowThreshold();
  p.m_defaultRange[3] = bar->GetHighThreshold();
  CRowBuffer* combined = display->GetRowBuffer(0xd0);
  CRowBuffer classes;
  CRowBuffer regionPlane;
  CRowBuffer* region = nullptr;
  if (bar->IsSingleChannelMask()) {
    CRowBuffer* ink = display->GetRowBuffer(0xe0);
    // An ink mask without rows leaves region null, so the measurement falls through to the whole
    // section instead of working on an empty buffer.
    region = ink && ink->GetRows() > 0 ? ink : nullptr;
  } else if (CVectorOverlay* overlay = m_owner->ImageOverlay(); overlay && overlay->GetElementCount() > 0) {
    DWORD* bits = nullptr;
    RECT bounds{};
    const CImageGeometry& g = store->GetGeometry();
    // The element being drawn or selected; with none current, all of them.
    const int current = overlay->GetCurrentElementIndex();
    if (overlay->MakeRoiMask(&bits, &bounds, RECT{0, 0, static_cast<LONG>(g.m_nSamples), static_cast<LONG>(g.m_nLines)},
                             current, 1.0, FALSE) &&
        bits) {
      if (ConvertRegionMaskToBuffer(&regionPlane, &p, store, reinterpret_cast<const BYTE*>(bits), bounds, TRUE))
        region = &regionPlane;
      // MakeRoiMask hands over a block that has to be released here, whether or not the conversion
      // worked. If it failed, region is still null and the whole section counts.
      std::free(bits);
    }
  }
  if (!region) {
    // No region: the whole section counts.
    int width = 0, height = 0;
    const CImageGeometry& g = store->GetGeometry();
    width = static_cast<int>(g.m_nSamples), height = static_cast<int>(g.m_nLines);
    if (regionPlane.Resize(width, height, 1, TRUE))
      for (int r = 0; r < height; ++r) std::memset(regionPlane.GetRow(r), 0, static_cast<size_t>(width));
    region = &regionPlane;
  }
  double area = 0, deviation = 0, mean = 0;
  const BOOL ok = ComputeAreaStatistics(combined, &classes, region, &p, store, channel, &area, &deviation, &mean, TRUE);
  // Stands before the test of ok so that a failed computation also closes the update opened above.
  // On failure the bar keeps its previous statistics and the parent is not notified.
  EndUpdate();
  if (!ok) return FALSE;
  bar->SetStatistics(area, deviation, mean);
  if (notify && IsUserInterfaceThread() && m_hWnd && ::GetParent(m_hWnd)) {
    const CImageGeometry& g = store->GetGeometry();
    // All channels count here, not just the measured one. Two channels of 1024 x 1024 make 2097152
    // values, exactly the limit of 0x200000, and are still sent, so the parent has finished when
    // this method returns; three channels make 3145728 and are posted.
    const long long values = static_cast<long long>(g.m_nChannels) *
                             (Geometry().IsLineScan() ? g.m_nPlanes : g.m_nLines) * g.m_nSamples;
    if (values > kSynchronousValues) ::PostMessage(::GetParent(m_hWnd), WM_COMMAND, CHistogramView::kCmdRemeasured, 0);
    else ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, CHistogramView::kCmdRemeasured, 0);
  }
  return TRUE;
}

// Outside single-channel mode the list is empty, and the drawing, printing and layout methods take
// that as the sign that there is no values block. Mean and deviation lose their fraction through
// the cast, without rounding: 127.9 is shown as 127.
std::vector<std::string> CHistogramAreaMeasureView::GetValueStrings() const {
  std::vector<std::string> rows;
  if (!IsSingleChannelMode()) return rows;
  const HistogramChannelStatistics s = m_owner->Bar()->GetStatistics();
  char text[64];
  std::snprintf(text, sizeof text, "Mean = %ld", static_cast<long>(s.mean));
  rows.push_back(text);
  std::snprintf(text, sizeof text, "Standard deviation = %ld", static_cast<long>(s.standardDeviation));
  rows.push_back(text);
  rows.push_back("Area = " + AreaText(s.area, "%.4f mm x mm", "%.2f \xC2\xB5m x \xC2\xB5m"));
  return rows;
}

std::string CHistogramAreaMeasureView::AreaValuesText() const {
  if (!IsSingleChannelMode()) return {};
  const HistogramChannelStatistics s = m_owner->Bar()->GetStatistics();
  char text[256];
  std::snprintf(text, sizeof text, "Mean :\t%ld\r\nStandard deviation :\t%ld\r\nArea :\t%s",
                static_cast<long>(s.mean), static_cast<long>(s.standardDeviation),
                AreaText(s.area, "%.4f\tmm x mm ", "%.2f\t\xC2\xB5m x \xC2\xB5m ").c_str());
  return text;
}

void CHistogramAreaMeasureView::CopyAreaValuesToClipboard() {
  const std::string text = AreaValuesText();
  if (text.empty()) return;
  // The clipboard needs a movable global block, and CF_TEXT data ends with a null character, hence
  // the extra byte.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  void* bytes = block ? GlobalLock(block) : nullptr;
  if (!bytes) {
    if (block) GlobalFree(block);
    return;
  }
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  BOOL handed = FALSE;
  if (::OpenClipboard(m_hWnd)) {
    // Once SetClipboardData succeeds the block belongs to the system and must not be freed. In
    // every other case, such as a clipboard held open by another window, handed stays FALSE and
    // the block is released below.
    handed = ::EmptyClipboard() && ::SetClipboardData(CF_TEXT, block) != nullptr;
    ::CloseClipboard();
  }
  if (!handed) GlobalFree(block);
}

void CHistogramAreaMeasureView::SetChannelsAndLimits() {
  CImageDisplay* display = GetBoundDisplay();
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!display || !bar) return;
  display->Parameters().m_words[0] = static_cast<DWORD>(bar->m_sourceChannel1);
  display->Parameters().m_words[1] = static_cast<DWORD>(bar->m_sourceChannel2);
  // Called after the channel numbers are stored, because it is the step that invalidates the
  // bitmaps and the window; the next paint then finds channels and colours changed together.
  SetMaskColorsAndLimits();
}

void CHistogramAreaMeasureView::SetMaskColorsAndLimits() {
  CImageDisplay* display = GetBoundDisplay();
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!display || !bar) return;
  CDisplayParameters& p = display->Parameters();
  p.m_defaultColors[0] = bar->m_maskColors[1];
  p.m_defaultColors[1] = bar->m_maskColors[0];
  p.m_defaultColors[2] = bar->m_maskColors[2];
  // The masked pixels' display type and the colours of the two source
  // channels; the channel toggle (3642) shows one channel only.
  p.m_defaultRange[0] = bar->m_maskDisplay != 0 ? 1 : 0;
  p.m_defaultColors[3] = bar->m_channelToggle == 2 ? 0 : bar->m_sourceColor1;
  p.m_defaultColors[4] = bar->m_channelToggle == 1 ? 0 : bar->m_sourceColor2;
  display->InvalidateAllBitmaps(display);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CHistogramAreaMeasureView::OnLimitsChanged() {
  CImageDisplay* display = GetBoundDisplay();
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (display && bar) {
    CDisplayParameters& p = display->Parameters();
    // The limits must be in the display before OnMaskModeChanged runs, since in single-channel
    // mode that call repaints before it returns.
    p.m_defaultRange[2] = bar->GetLowThreshold();
    p.m_defaultRange[3] = bar->GetHighThreshold();
  }
  OnMaskModeChanged();
}

void CHistogramAreaMeasureView::OnMaskModeChanged() {
  if (IsSingleChannelMode()) {
    // The repaint measures the new marks.
    if (CImageDisplay* display = GetBoundDisplay()) display->InvalidateAllBitmaps(display);
    // RDW_UPDATENOW paints inside this call instead of waiting for the next paint message. The
    // bitmaps are invalidated first because OnDraw on the user-interface thread measures only when
    // the display image is no longer valid.
    if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return;
  }
  // The scatter regions' area is the view's to make.
  if (IsScatterRegionArea()) return;
  UpdateDrawingMode();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  RequestScatterMaskUpdate(FALSE);
}

void CHistogramAreaMeasureView::OnSelectionModeChanged() {
  UpdateDrawingMode();
  UpdateOverlayStyle();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CHistogramAreaMeasureView::UpdateMeasurement() {
  if (IsSingleChannelMode()) {
    // The repaint measures again.
    if (CImageDisplay* display = GetBoundDisplay()) display->InvalidateAllBitmaps(display);
    if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Tells OnDeleteElements and WindowProc that the current edit has been dealt with, so neither
    // measures it a second time. The scatter branch below does not set the flag; there
    // RedrawOverlayChange does it.
    m_followed = TRUE;
    return;
  }
  if (IsScatterRegionArea()) return;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  RequestScatterMaskUpdate(FALSE);
}

void CHistogramAreaMeasureView::OnClearMask() {
  CImageDisplay* display = GetBoundDisplay();
  if (!display) return;
  // The mask is cleared while the display is in the edit mode, and UpdateDisplayMode has to bring
  // back the measurement mode before anything is measured. When the scatter regions' area is
  // shown, SetEditMode changes nothing, so the early return has no mode to restore.
  SetEditMode();
  if (IsScatterRegionArea() && !IsSingleChannelMode()) return;
  display->ClearMask();
  UpdateDisplayMode();
  UpdateMeasurement();
  RequestScatterMaskUpdate(TRUE);
}

void CHistogramAreaMeasureView::OnDeleteElements() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  ResetControlBars(kDrawingMouseMode);
  if (display && store) display->DeleteSelectedOrAll(store);
  // Cleared here so that the flag speaks for this deletion alone. In single-channel mode
  // OnOverlayEdited may reach UpdateMeasurement, which sets it, and the last line then skips its
  // own call. If no change is reported, the flag stays FALSE and the last line measures.
  m_followed = FALSE;
  OnOverlayEdited();
  RequestScatterMaskUpdate(FALSE);
  // Measured once: the change may have been followed up already.
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (bar && !bar->IsSingleChannelMask() && !(m_followed && IsSingleChannelMode())) UpdateMeasurement();
}

BOOL CHistogramAreaMeasureView::OnOverlayEdited() {
  // The ink of an image of more than 0x100000 pixels is not measured by the
  // repaint of the edited strokes either.
  const BOOL repainting = m_strokeRepaint;
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  m_strokeRepaint = bar && bar->IsSingleChannelMask() && SectionPixels() > kSynchronousMaskPixels;
  const BOOL changed = CRecordingViewXY::OnOverlayEdited();
  // Put back before RedrawOverlayChange, because OnDraw skips the measurement while the flag is
  // set. The old value is restored rather than FALSE, so a nested call does not end the
  // suppression of an outer one.
  m_strokeRepaint = repainting;
  RedrawOverlayChange(changed);
  return changed;
}

void CHistogramAreaMeasureView::RedrawOverlayChange(BOOL changed) {
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!bar || !changed) return;
  // The regions went: what they restricted is the whole image again.
  CVectorOverlay* overlay = m_owner->ImageOverlay();
  const BOOL cleared = !overlay || overlay->GetElementCount() == 0;
  const long long pixels = SectionPixels();
  if (IsSingleChannelMode()) {
    // Large images are left alone only while regions remain and the bar's mask mode flag is set.
    // m_followed then stays FALSE, and WindowProc comes back to the edit when the button is
    // released.
    if (cleared || pixels <= kSynchronousMaskPixels || !bar->GetMaskModeFlag()) UpdateMeasurement();
    return;
  }
  // Cleared regions and small sections are followed by a sent command, middle sizes by a posted
  // one. A section above both limits leaves without setting m_followed, so the update is made by
  // AfterEdit at the end of the gesture instead of on each mouse move.
  if (cleared || pixels <= CHistogramView::kSynchronousScatterPixels) RequestScatterMaskUpdate(FALSE);
  else if (pixels <= kSynchronousMaskPixels) RequestScatterMaskUpdate(TRUE);
  else return;
  m_followed = TRUE;
}

BOOL CHistogramAreaMeasureView::SelectImageCell(int) {
  // While the mouse edits, the edit mode stays; a paint in between shows
  // the measurement.
  if (m_inMouse && !m_painting) SetEditMode();
  else UpdateDisplayMode();
  return TRUE;
}

BOOL CHistogramAreaMeasureView::DrawImageFitted(CDC* dc, const RECT* rect) {
  BeginUpdate();
  const BOOL painting = m_painting;
  // While this is set, SelectImageCell chooses the measurement mode even inside a mouse message.
  // The previous value is put back afterwards, since this drawing can happen within another paint.
  m_painting = TRUE;
  UpdateDisplayMode();
  const BOOL drawn = CRecordingViewXY::DrawImageFitted(dc, rect);
  m_painting = painting;
  EndUpdate();
  return drawn;
}

void CHistogramAreaMeasureView::UpdateDrawingMode() {
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!bar) return;
  // The tests run in sequence and a later one overrides an earlier one: with both the selection
  // and the rectangle tool reported, the result is 10. If no tool is down, kind stays 0 and
  // overlay editing is switched off.
  int kind = 0;
  if (bar->IsSelectionTool()) kind = 1;
  if (bar->IsPolylineTool()) kind = 2;
  if (bar->IsEllipseTool()) kind = 8;
  if (bar->IsFloodFillTool()) kind = 13;
  if (bar->IsFreeShapeTool()) kind = 4;
  if (bar->IsCircleTool()) kind = 9;
  if (bar->IsRectangleTool()) kind = 10;
  if (bar->IsHorizontalRangeTool()) kind = 21;
  if (bar->IsVerticalRangeTool()) kind = 22;
  EnableOverlayEditing(kind);
  ResetControlBars(kDrawingMouseMode);
}

void CHistogramAreaMeasureView::UpdateOverlayStyle(BOOL all) {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!display || !store || !bar) return;
  display->SetColor(store, static_cast<int>(bar->GetDrawingColor()), all);
  display->SetLineWidth(store, bar->GetLineWidth(), all);
  // The measurement marks: the samples below and above the limits in the
  // bar's two threshold colours, those outside the regions a shade darker
  // than the drawing colour, so the outlines stay apart from them.
  CDisplayParameters& p = display->Parameters();
  p.m_defaultColors[kMarkBelowLimits] = bar->GetLowThresholdColor();
  p.m_defaultColors[kMarkAboveLimits] = bar->GetHighThresholdColor();
  p.m_defaultColors[kMarkOutside] = ScaleColor(0.9, bar->GetDrawingColor());
  // The mark colours are part of the drawn image, so a repaint of the window alone would not be
  // enough; the display's bitmaps are invalidated as well. That also makes the next OnDraw in
  // single-channel mode measure again.
  display->InvalidateAllBitmaps(display);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CHistogramAreaMeasureView::ResetTools() {
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!bar) return;
  // Released first because OnLimitsChanged, at the end, can reach UpdateDrawingMode in scatter
  // mode. That method reads the tool from the bar and would switch a tool that is still down on
  // again.
  bar->ReleaseDrawingTools();
  EnableOverlayEditing(0);
  UpdateDisplayMode();
  // Measured regions read in the recording's pixels; the regions drawn
  // before keep their own colour and width.
  if (CImageDisplay* display = GetBoundDisplay(); display && QueryRecording()) {
    double across = 0, down = 0;
    GetMeasurePixelSize(&across, &down);
    display->SetPixelSize(QueryRecording(), across, down);
  }
  UpdateOverlayStyle(FALSE);
  // Comes last because in single-channel mode it repaints and measures at once; the display mode,
  // pixel size and style must be settled by then.
  OnLimitsChanged();
}

// The counterpart of UpdateDisplayMode for the time of an edit. Callers that go on to measure or
// paint have to call UpdateDisplayMode afterwards, as OnClearMask and WindowProc do.
void CHistogramAreaMeasureView::SetEditMode() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!display || !store || !bar) return;
  // Single-channel mode edits the ink mask (0xe0), scatter mode the region
  // buffer (0xc0); the scatter regions' area edits nothing.
  DWORD word = 0;
  if (IsSingleChannelMode()) word = 0xe0;
  else if (!IsScatterRegionArea()) word = 0xc0;
  else return;
  if (Geometry().IsLineScan()) word |= 0x2001;
  CDisplayParameters& p = display->Parameters();
  p.m_displayMode = (p.m_displayMode & 0x800) | word;
  // Bit 0x20 is part of 0xe0 but not of 0xc0 or of the line scan bits 0x2001, so this branch runs
  // in single-channel mode only: 0x20e1 passes the test, 0x20c1 does not.
  if (word & 0x20) {
    // The fill needs the ink mask at the size of the section: new rows are 0, nothing inked.
    const CImageGeometry& g = store->GetGeometry();
    const int rows = static_cast<int>(Geometry().IsLineScan() ? g.m_nPlanes : g.m_nLines);
    if (CRowBuffer* ink = display->GetRowBuffer(0xe0)) ink->Resize(static_cast<int>(g.m_nSamples), rows, 1, TRUE);
  }
}

void CHistogramAreaMeasureView::RequestScatterMaskUpdate(BOOL post) {
  CHistogramView::RequestMaskUpdate(m_hWnd ? ::GetParent(m_hWnd) : nullptr, CHistogramView::kCmdScatterMaskFromImage,
                                    post, &m_updatePosted);
}

void CHistogramAreaMeasureView::AfterEdit(BOOL finished) {
  if (!m_owner || !finished) return;
  if (IsSingleChannelMode()) {
    // The ink of an image of more than 0x100000 pixels is not measured
    // within the gesture.
    CHistogramDialogBar* bar = m_owner->Bar();
    // Drawn regions are measured here at any image size; the size limit holds back only the ink
    // mask. An ink mask of 1024 x 1024 pixels equals the limit and is still measured.
    if (!bar || !bar->IsSingleChannelMask() || SectionPixels() <= kSynchronousMaskPixels) MeasureArea();
  } else if (CImageDataStore* store = QueryRecording()) {
    // Small images follow at once; large ones by a posted update, never skipped.
    const CImageGeometry& g = store->GetGeometry();
    const long long pixels = static_cast<long long>(Geometry().IsLineScan() ? g.m_nPlanes : g.m_nLines) * g.m_nSamples;
    RequestScatterMaskUpdate(pixels > CHistogramView::kSynchronousScatterPixels);
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The block is as wide as the widest row and as high as the tallest row times the number of rows:
// rows of 40, 90 and 70 by 12 give 90 x 36. With no rows, or without a device context, the size is
// 0 x 0.
SIZE CHistogramAreaMeasureView::MeasureValues(HDC dc, int points) const {
  SIZE total{};
  const std::vector<std::string> rows = GetValueStrings();
  HFONT font = ::CreateFontA(-points, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = font && dc ? ::SelectObject(dc, font) : nullptr;
  for (const std::string& row : rows) {
    SIZE size{};
    if (dc) ::GetTextExtentPoint32A(dc, row.c_str(), static_cast<int>(row.size()), &size);
    total.cx = std::max(total.cx, size.cx);
    total.cy = std::max(total.cy, size.cy);
  }
  total.cy *= static_cast<LONG>(rows.size());
  // The font is taken out of the device context before it is deleted, because GDI does not delete
  // a font that is still selected.
  if (old) ::SelectObject(dc, old);
  if (font) ::DeleteObject(font);
  return total;
}

BOOL CHistogramAreaMeasureView::DrawValues(HDC dc, int points, const RECT& rect) const {
  const std::vector<std::string> rows = GetValueStrings();
  if (!dc || rows.empty()) return FALSE;
  HFONT font = ::CreateFontA(-points, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  if (!font) return FALSE;
  HGDIOBJ old = ::SelectObject(dc, font);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = ::SetTextColor(dc, RGB(0, 0, 0));
  // Each row in its share of the rectangle, centred up and down in it.
  const LONG line = (rect.bottom - rect.top) / static_cast<LONG>(rows.size());
  RECT band{rect.left, rect.top, rect.right, rect.top + line};
  for (const std::string& row : rows) {
    ::DrawTextA(dc, row.c_str(), static_cast<int>(row.size()), &band, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::OffsetRect(&band, 0, line);
  }
  ::SetTextColor(dc, oldColour);
  ::SetBkMode(dc, oldMode);
  ::SelectObject(dc, old);
  ::DeleteObject(font);
  return TRUE;
}

BOOL CHistogramAreaMeasureView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX,
                                               double* scaleY, int* keepAspect, int* drawsScaled) {
  if (!page || !rect) return FALSE;
  // On a page from 0 to 1000 the image gets 0 to 800. A values block 150 high then starts at 800,
  // while one 300 high is moved up to 700 so that it ends at the page's edge and overlaps the
  // image's share. A block higher than the page starts at the page's top.
  const LONG height = page->bottom - page->top, split = page->top + static_cast<LONG>(0.8 * height);
  if (item == 0) {
    RECT top = *page;
    top.bottom = split;
    return CRecordingViewXY::CalcPrintLayout(0, &top, rect, scaleX, scaleY, keepAspect, drawsScaled);
  }
  if (item != 1 || GetValueStrings().empty()) return FALSE;
  if (keepAspect) *keepAspect = 1;
  HDC screen = ::GetDC(nullptr);
  // Measured at size 40, whereas DrawToMetafile draws at 36 times the vertical scale. At a scale
  // of 1 the text is therefore a little smaller than the rectangle laid out for it.
  const SIZE size = MeasureValues(screen, 40);
  if (screen) ::ReleaseDC(nullptr, screen);
  const LONG left = (page->left + page->right - size.cx) / 2;
  // Under the image, but not past the bottom of its share of the page.
  const LONG top = std::max<LONG>(page->top, std::min<LONG>(split, page->bottom - size.cy));
  *rect = RECT{left, top, left + size.cx, top + size.cy};
  return TRUE;
}

BOOL CHistogramAreaMeasureView::PrintImage(CDC* dc, int part, const RECT& rect) {
  // Enhanced metafiles are refused without a message. CopyToClipboard records with
  // CreateMetaFileA, whose device context is of the older metafile type and so passes this test.
  if (part != 0 || !dc || ::GetObjectType(dc->GetSafeHdc()) != OBJ_ENHMETADC) return FALSE;
  UpdateDisplayMode();
  // Fitted: the longer side fills the rectangle, centred.
  const int mode = ::SetStretchBltMode(dc->GetSafeHdc(), COLORONCOLOR);
  const BOOL ok = DrawImageFitted(dc, &rect);
  ::SetStretchBltMode(dc->GetSafeHdc(), mode);
  if (!ok) ReportMessage(kMsgNoDrawingResources);
  return ok;
}

BOOL CHistogramAreaMeasureView::CopyToClipboard() {
  if (!m_hWnd) return FALSE;
  RECT area{};
  if (!CalcImageRect(&area)) return FALSE;
  HDC screen = ::GetDC(m_hWnd);
  const SIZE values = MeasureValues(screen, 10);
  if (screen) ::ReleaseDC(m_hWnd, screen);
  // The image and the values block, both ten times their screen size, the
  // image centred above the values.
  const LONG imageW = 10 * (area.right - area.left), imageH = 10 * (area.bottom - area.top);
  // A screen image of 100 x 80 and values of 120 x 45 become 1000 x 800 and 1200 x 450. The frame
  // is then 1200 x 1250, the image starts at x = 100 and the values at y = 800. The values are
  // measured at 10 but drawn at 90, not 100, which leaves some room around the text.
  const LONG valuesW = 10 * values.cx, valuesH = 10 * values.cy;
  const LONG frameW = std::max(imageW, valuesW), frameH = imageH + valuesH;
  const RECT imageRect{(frameW - imageW) / 2, 0, (frameW - imageW) / 2 + imageW, imageH};
  const RECT valuesRect{0, imageH, valuesW, frameH};
  BeginUpdate();
  HDC recorder = ::CreateMetaFileA(nullptr);
  BOOL drawn = FALSE;
  if (recorder) {
    ::SetMapMode(recorder, MM_ANISOTROPIC);
    ::SetWindowOrgEx(recorder, 0, 0, nullptr);
    ::SetWindowExtEx(recorder, frameW, frameH, nullptr);
    CDC dc(recorder);
    drawn = PrintImage(&dc, 0, imageRect);
    // Outside single-channel mode there are no values.
    if (drawn && valuesH > 0) DrawValues(recorder, 90, valuesRect);
  }
  // Closing ends the recording and turns the device context into a metafile handle. It is done
  // after a failed drawing too, since that is how the recorder is released.
  HMETAFILE metafile = recorder ? ::CloseMetaFile(recorder) : nullptr;
  EndUpdate();
  // Only a failed drawing leaves here. If the recorder could not be created, nothing has been
  // reported yet, so the null handle goes on to PutMetafileOnClipboard, and a failure there is
  // reported as low memory.
  if (recorder && !drawn) {
    // The drawing has said what went wrong.
    if (metafile) ::DeleteMetaFile(metafile);
    return FALSE;
  }
  const BOOL handed = PutMetafileOnClipboard(m_hWnd, metafile, frameW, frameH, [this] { CopyDataToClipboard(); });
  if (!handed) ReportMessage(kMsgLowOnMemory);
  return handed;
}

BOOL CHistogramAreaMeasureView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item == 0) return CRecordingViewXY::DrawToMetafile(dc, 0, rect, scaleX, scaleY);
  // The values block is printed only; a metafile takes the image alone.
  if (item != 1 || !dc || !rect || ::GetObjectType(dc->GetSafeHdc()) == OBJ_ENHMETADC) return FALSE;
  return DrawValues(dc->GetSafeHdc(), static_cast<int>(scaleY * 36), *rect);
}

BOOL CHistogramAreaMeasureView::GetScanInfoTable(CTextTable* table, int index) {
  if (!table || index < 0) return FALSE;
  if (index > 0) return CRecordingViewXY::GetScanInfoTable(table, index - 1);
  // Outside single-channel mode there are no rows; the table is left untouched and the call still
  // succeeds.
  const std::vector<std::string> rows = GetValueStrings();
  for (size_t r = 0; r < rows.size(); ++r)
    if (!table->SetAt(static_cast<int>(r), 0, rows[r].c_str())) return FALSE;
  return TRUE;
}

void CHistogramAreaMeasureView::OnDraw(CDC* dc) {
  // MeasureArea opens and closes an update of its own, so the pairs nest here. It runs before the
  // base class draws. Off the user-interface thread it measures even if the display is valid, but
  // then does not notify the parent.
  BeginUpdate();
  UpdateDisplayMode();
  if (CImageDisplay* display = GetBoundDisplay();
      display && IsSingleChannelMode() && !m_strokeRepaint &&
      (!display->IsDisplayValid() || !IsUserInterfaceThread()))
    MeasureArea(!m_owner->IsFollowingScan());
  const BOOL painting = m_painting;
  m_painting = TRUE;
  CRecordingViewXY::OnDraw(dc);
  m_painting = painting;
  EndUpdate();
}

void CHistogramAreaMeasureView::OnSlicePositions(int plane, int time, int lambda) {
  CRecordingViewXY::OnSlicePositions(plane, time, lambda);
}

BOOL CHistogramAreaMeasureView::OnPaneCommand(UINT command) {
  switch (command) {
    case kCmdHistSelection:
    case kCmdHistFloodFill:
    case kCmdHistRectangle:
    case kCmdHistFreeShape:
    case kCmdHistPolyline:
    case kCmdHistEllipse:
    case kCmdHistCircle:
    case kCmdHistHorizontalRange:
    case kCmdHistVerticalRange: UpdateDrawingMode(); return TRUE;
    case kCmdHistDelete: OnDeleteElements(); return TRUE;
    case kCmdHistClearMask: OnClearMask(); return TRUE;
    // WindowProc passes the low word alone, so any notification of the two limit edits arrives
    // here, whatever its code.
    case kHistLowEdit:
    case kHistHighEdit: OnLimitsChanged(); return TRUE;
    case kCmdHistColor:
    case kColor:
    case kCmdHistLineWidth: UpdateOverlayStyle(); return TRUE;
    case kCmdCopyAreaValues: CopyAreaValuesToClipboard(); return TRUE;
    // FALSE lets WindowProc hand the command on to the base class; a command handled above ends
    // there with 0.
    default: return FALSE;
  }
}

LRESULT CHistogramAreaMeasureView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kMouseZoom) {
        // Zooming with the mouse ends drawing: no drawing kind, the bar's tools up.
        const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
        // Done after the base class has handled the zoom command, so that editing ends up off
        // whatever the base class did with it.
        EnableOverlayEditing(0);
        if (CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr) bar->ReleaseDrawingTools();
        return result;
      }
      if (OnPaneCommand(LOWORD(wParam))) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
      if (message == WM_LBUTTONDOWN && m_hWnd && ::GetParent(m_hWnd))
        ::PostMessage(::GetParent(m_hWnd), WM_COMMAND, CHistogramView::kCmdImageTarget, 0);
      // The image mask of the scatter regions is the view's to make: the fill
      // tool has nothing to fill here.
      if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) && IsFillInScatterRegionArea())
        return 0;
      // The mouse edits in the edit mode, the pane shows the measurement mode.
      m_followed = FALSE;
      m_inMouse = TRUE;
      SetEditMode();
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      m_inMouse = FALSE;
      // A finished element leaves the editor in selection; the bar's
      // drawing button follows it up.
      if (CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
          bar && GetDrawingKind() == 1 && !bar->IsSelectionTool()) {
        // The bar has to change first, because UpdateDrawingMode takes the drawing kind from the
        // bar and would otherwise start the old tool again.
        bar->SelectSelectionTool();
        UpdateDrawingMode();
      }
      CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
      if (message == WM_LBUTTONDOWN && bar && !bar->IsSingleChannelMask() && GetMouseMode() == kDrawingMouseMode) {
        UpdateMeasurement();
        RequestScatterMaskUpdate(TRUE);
      }
      // Undoes SetEditMode from before the base call. AfterEdit and later paints need the
      // measurement mode.
      UpdateDisplayMode();
      // What the edit itself did not follow up (a large image's scatter
      // mask, the ink) follows the finished gesture, never skipped.
      if ((message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK) && !m_followed) AfterEdit(TRUE);
      return result;
    }
    default:
      break;
  }
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
