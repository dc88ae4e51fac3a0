// The print preview's scan information block: the printed rows of the scan
// information, measured and drawn in two columns, fitted into its place.
#include <algorithm>
#include <cmath>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/views/print/PrintProperties.h"
#include "dataserver/views/print/RecordingViewPrintPreview.h"
#include "dataserver/views/status/ScanInformationRows.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The index of the one table row whose formatter is replaced for paper, so it must follow any
// reordering of kScanInformationRows.
constexpr int kScalingRow = 1;
// Measuring and drawing share these flags so that both lay the text out alike. DT_SINGLELINE is
// left out on purpose, because the scaling text spans three lines, and DT_NOPREFIX keeps an
// ampersand visible.
constexpr UINT kTextFormat = DT_LEFT | DT_TOP | DT_NOPREFIX;
constexpr double kMaxTextScale = 20.0, kMinTextScale = 0.01;

// On paper a stack of one image kind gives its three axes as soon as it has planes.
BOOL FormatPrintedScaling(CSafeString& out, COleRecording* recording, CImageDataStore* store,
                          CImageDataStore* second) {
  if (store && store->GetImageKind() == 3) {
    out.Empty();
    // An empty text still counts as success, so the row keeps its label, and its value takes one
    // blank line.
    if (store->GetGeometry().m_nPlanes <= 1) return TRUE;
    constexpr double kMicrometres = 1e6;
    return out.Format("X: %0.2lf µm\nY: %0.2lf µm\nZ: %0.2lf µm", store->GetVoxelSizeX() * kMicrometres,
                      store->GetVoxelSizeY() * kMicrometres, store->GetVoxelSizeZ() * kMicrometres);
  }
  return FormatScaling(out, recording, store, second);
}

// The stack size is printed as the screen shows it (planes for z-scans too).
ScanInformationFormatter PrintedFormatter(int row) {
  return row == kScalingRow ? FormatPrintedScaling : kScanInformationRows[row].format;
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

BOOL CRecordingViewPrintPreview::FormatPrintedRow(int row, CSafeString& out, COleRecording* recording,
                                                  CImageDataStore* store, CImageDataStore* second) {
  // The range test has to come first, since PrintedFormatter indexes the table without checking.
  return row >= 0 && row < kScanInformationRowCount && PrintedFormatter(row)(out, recording, store, second);
}

BOOL CRecordingViewPrintPreview::GetSources(COleRecording** recording, CImageDataStore** store,
                                            CImageDataStore** second) const {
  CRecordingDocument* document = GetRecordingDocument();
  *store = document ? document->PeekMainStore() : nullptr;
  *recording = nullptr;
  *second = nullptr;
  // On FALSE the store may already be set, so callers go by the result and not by the pointers.
  // The recording handed out is borrowed, and callers must not release it.
  if (!*store || !(*store)->HasData() || !(*store)->GetRecording(recording) || !*recording) return FALSE;
  (*recording)->Release();  // the store keeps its own while the document lives
  CImageDataStore* background = nullptr;
  // A missing or empty second store is no failure; the formatters then get null for it.
  if (document->GetStore(2, &background, FALSE) && background && background->HasData()) *second = background;
  return TRUE;
}

BOOL CRecordingViewPrintPreview::IsRowPrinted(int row) const {
  IOptionsLink* options = m_options;
  if (!options) {
    CRecordingDocument* document = GetRecordingDocument();
    options = document ? &document->m_xOptionsLink : nullptr;
  }
  // Without an options link no row is printed. The row number is not checked here, so callers stay
  // within the table.
  return options && (options->*kScanInformationRows[row].printFlag)() != 0;
}

BOOL CRecordingViewPrintPreview::MeasureInfoText(HDC dc, const char* text, double s, RECT* out) {
  if (!dc || !out || !m_infoProperties) return FALSE;
  LOGFONTA font{};
  m_infoProperties->GetFont(0, &font);
  // The scale acts on the cell height alone: s = 0.5 gives a font 30 units high. The zero width
  // below lets GDI choose the width that suits this height.
  font.lfHeight = static_cast<LONG>(60 * s);
  font.lfWidth = 0;
  HFONT handle = CreateFontIndirectA(&font);
  if (!handle) return FALSE;
  HGDIOBJ old = SelectObject(dc, handle);
  *out = RECT{0, 0, 0, 0};
  // An empty text is measured as a space so that its row keeps the height of a line. DT_CALCRECT
  // only sizes the rectangle and draws nothing.
  const BOOL ok = DrawTextA(dc, text && *text ? text : " ", -1, out, kTextFormat | DT_CALCRECT) != 0;
  // The font must leave the device context before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(handle);
  return ok;
}

// Only the left and top of `rect` are read. On success it comes back as the measured extent, from
// which the caller places the next row.
BOOL CRecordingViewPrintPreview::DrawInfoText(HDC dc, const char* text, double s, RECT* rect) {
  RECT measured{};
  if (!rect || !MeasureInfoText(dc, text, s, &measured)) return FALSE;
  LOGFONTA font{};
  m_infoProperties->GetFont(0, &font);
  font.lfHeight = static_cast<LONG>(60 * s);
  font.lfWidth = 0;
  // Twice the measured width gives the text slack on the right, since output slightly wider than
  // measured would otherwise be clipped.
  RECT into{rect->left, rect->top, rect->left + 2 * Width(measured), rect->top + Height(measured)};
  if (!DrawTextWithLogFont(m_hWnd, dc, text && *text ? text : " ", &into, &font, kTextFormat,
                           m_infoProperties->GetColor(0), RGB(255, 255, 255), TRANSPARENT))
    return FALSE;
  *rect = RECT{rect->left, rect->top, rect->left + Width(measured), rect->top + Height(measured)};
  return TRUE;
}

// Widths are maxima over the printed rows, heights a running sum with a gap of 10 * s after each
// row. A single row that cannot be loaded, formatted or measured fails the whole measurement.
BOOL CRecordingViewPrintPreview::MeasureInfoRows(HDC dc, double s, COleRecording* recording, CImageDataStore* store,
                                                 CImageDataStore* second, RECT* labels, RECT* values) {
  *labels = RECT{0, 0, 0, 0};
  *values = RECT{0, 0, 0, 0};
  CSafeString label, value;
  for (int row = 0; row < kScanInformationRowCount; ++row) {
    if (!IsRowPrinted(row)) continue;
    RECT l{}, v{};
    if (!LoadModuleString(kScanInformationRows[row].label, label) ||
        !FormatPrintedRow(row, value, recording, store, second) || !MeasureInfoText(dc, label, s, &l) ||
        !MeasureInfoText(dc, value, s, &v))
      return FALSE;
    labels->right = std::max(labels->right, Width(l));
    values->right = std::max(values->right, Width(v));
    labels->bottom += static_cast<LONG>(Height(l) + 10 * s);
    values->bottom += static_cast<LONG>(Height(v) + 10 * s);
    // Both columns go on from the taller cell, so a label stays level with its value. At s = 1 a
    // label 60 high and a value 180 high first add 70 and 190; both columns then stand at 190.
    labels->bottom = values->bottom = std::max(labels->bottom, values->bottom);
  }
  return TRUE;
}

BOOL CRecordingViewPrintPreview::MeasureInfoBlock(RECT* out) {
  COleRecording* recording = nullptr;
  CImageDataStore *store = nullptr, *second = nullptr;
  if (!out || !m_infoProperties || !GetSources(&recording, &store, &second)) return FALSE;
  HDC screen = ::GetDC(m_hWnd);
  if (!screen) return FALSE;
  RECT labels{}, values{};
  // Scale 1 on the screen gives the natural size. The 30 added to the width below stands for three
  // gaps of 10: left of the labels, between the columns and right of the values. Labels 200 wide
  // and values 300 wide make a block 530 wide.
  const BOOL ok = MeasureInfoRows(screen, 1.0, recording, store, second, &labels, &values);
  ::ReleaseDC(m_hWnd, screen);
  if (!ok) return FALSE;
  *out = RECT{0, 0, Width(labels) + Width(values) + 30, std::max(labels.bottom, values.bottom)};
  return TRUE;
}

BOOL CRecordingViewPrintPreview::DrawInfoBlock(HDC dc, const RECT& target, double s) {
  COleRecording* recording = nullptr;
  CImageDataStore *store = nullptr, *second = nullptr;
  if (!GetSources(&recording, &store, &second)) return FALSE;
  return FitInfoBlock(dc, recording, store, second, s, target);
}

BOOL CRecordingViewPrintPreview::FitInfoBlock(HDC dc, COleRecording* recording, CImageDataStore* store,
                                              CImageDataStore* second, double s, const RECT& target) {
  // The scale is only ever multiplied, so from zero it could never grow.
  if (s < 1e-10) return FALSE;
  RECT labels{}, values{};
  SIZE need{};
  // Text extents do not follow the scale exactly, because font heights are whole numbers. Each new
  // scale is therefore measured again instead of being calculated from the last one.
  auto measure = [&] {
    if (!MeasureInfoRows(dc, s, recording, store, second, &labels, &values)) return false;
    need = SIZE{static_cast<LONG>(Width(labels) + Width(values) + 30 * s), std::max(labels.bottom, values.bottom)};
    return true;
  };
  if (!measure()) return FALSE;
  // Grows while it fits, then shrinks until it fits with room to spare.
  while (need.cx <= Width(target) && need.cy <= Height(target)) {
    // Growing ends in failure if the block still fits at a scale above the limit. The test
    // precedes the step, so the scale may pass 20 by one step.
    if (s > kMaxTextScale) return FALSE;
    s *= 1.1;
    if (!measure()) return FALSE;
  }
  // The strict comparison leaves at least one unit free each way. A block that fits at 1.0 but not
  // at 1.1 shrinks to 0.99 and is measured again there. An empty target can never pass, so it ends
  // with FALSE at the lower limit.
  while (!(need.cx < Width(target) && need.cy < Height(target))) {
    if (s < kMinTextScale) return FALSE;
    s *= 0.9;
    if (!measure()) return FALSE;
  }
  // Recorded once a fit is found, before anything is drawn, so it stays set even if a row then
  // fails to draw.
  m_infoScale = s;
  const LONG gap = static_cast<LONG>(10 * s);
  POINT label{target.left + gap, target.top + gap};
  POINT value{label.x + Width(labels) + gap, label.y};
  CSafeString labelText, valueText;
  for (int row = 0; row < kScanInformationRowCount; ++row) {
    if (!IsRowPrinted(row)) continue;
    if (!LoadModuleString(kScanInformationRows[row].label, labelText) ||
        !FormatPrintedRow(row, valueText, recording, store, second))
      return FALSE;
    // Each cell starts as an empty rectangle at its column's current position; DrawInfoText widens
    // it to the text.
    RECT l{label.x, label.y, label.x, label.y}, v{value.x, value.y, value.x, value.y};
    if (!DrawInfoText(dc, labelText, s, &l) || !DrawInfoText(dc, valueText, s, &v)) return FALSE;
    label.y = l.bottom + gap;
    value.y = v.bottom + gap;
    // The same levelling as in MeasureInfoRows. The two must advance alike, or the rows would no
    // longer end within the height that was fitted.
    label.y = value.y = std::max(label.y, value.y);
  }
  return TRUE;
}
