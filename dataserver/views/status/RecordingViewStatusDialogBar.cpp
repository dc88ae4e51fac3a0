/*
 * Shows selected facts about a document's recording as a label column and a value column, and can
 * also deliver them as a text table. GetSources finds the data and IsRowShown filters the rows by
 * the options. Measuring, painting and the table export all walk kScanInformationRows in the same
 * order. The recording obtained from GetSources has to be released by its caller once the rows
 * have been formatted. Without data the layout size is zero and only the borders are painted.
 */
#include "dataserver/views/status/RecordingViewStatusDialogBar.h"

#include <algorithm>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/views/status/ScanInformationRows.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingViewStatusDialogBar, CDialogBarWithPipes)

namespace {

constexpr int kMargin = 8;     // around the columns and between them
constexpr int kRowGap = 8;     // below every row
constexpr UINT kTextFormat = DT_LEFT | DT_TOP | DT_NOPREFIX;

// The text's extent with the bar's font; an empty text is measured as one blank.
SIZE Measure(HDC dc, const char* text) {
  RECT r{0, 0, 0, 0};
  // The blank still yields a line height, so a row with an empty value keeps its place.
  const char* shown = text && *text ? text : " ";
  ::DrawTextA(dc, shown, -1, &r, kTextFormat | DT_CALCRECT);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Selects the bar's font into a DC for the object's lifetime.
class FontScope {
 public:
  // Without a font the DC keeps its current one, and the null m_old tells the destructor that
  // there is nothing to put back.
  FontScope(HDC dc, HFONT font) : m_dc(dc), m_old(font ? ::SelectObject(dc, font) : nullptr) {}
  ~FontScope() {
    if (m_old) ::SelectObject(m_dc, m_old);
  }

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

}  // namespace

// On TRUE both store and recording are set, and the caller releases the recording but not the
// stores.
BOOL CRecordingViewStatusDialogBar::GetSources(CImageDataStore** store, COleRecording** recording,
                                               CImageDataStore** second) {
  *store = m_document ? m_document->PeekMainStore() : nullptr;
  *recording = nullptr;
  *second = nullptr;
  if (!*store || !(*store)->HasData() || !(*store)->GetRecording(recording) || !*recording) return FALSE;
  // The second store is optional: if it is missing or has no data, the pointer stays null and the
  // call still succeeds.
  CImageDataStore* background = nullptr;
  if (m_document->GetStore(2, &background, FALSE) && background && background->HasData()) *second = background;
  return TRUE;
}

// The row is used as an index unchecked, so it must lie below kScanInformationRowCount. Without
// options no row is shown.
BOOL CRecordingViewStatusDialogBar::IsRowShown(int row) {
  return m_options && (m_options->*kScanInformationRows[row].screenFlag)() != 0;
}

// Adds up the heights and finds the widest label and value. One row that cannot be loaded or
// formatted makes the whole measurement fail.
BOOL CRecordingViewStatusDialogBar::MeasureRows(HDC dc, COleRecording* recording, CImageDataStore* store,
                                                CImageDataStore* second, RECT* labels, RECT* values) {
  *labels = RECT{0, 0, 0, 0};
  *values = RECT{0, 0, 0, 0};
  CSafeString label, value;
  for (int row = 0; row < kScanInformationRowCount; ++row) {
    if (!IsRowShown(row)) continue;
    const ScanInformationRow& r = kScanInformationRows[row];
    if (!LoadModuleString(r.label, label) || !r.format(value, recording, store, second)) return FALSE;
    const SIZE l = Measure(dc, label), v = Measure(dc, value);
    labels->right = std::max(labels->right, l.cx);
    values->right = std::max(values->right, v.cx);
    labels->bottom += l.cy + kRowGap;
    values->bottom += v.cy + kRowGap;
    // Levelling both columns after each row makes the total match the steps Paint takes. A label
    // 13 high beside a value 26 high gives 21 and 34, levelled to 34; a further row of 13 and 13
    // brings both to 55.
    labels->bottom = values->bottom = std::max(labels->bottom, values->bottom);
  }
  return TRUE;
}

CSize CRecordingViewStatusDialogBar::CalcLayout(int, int) {
  CImageDataStore *store = nullptr, *second = nullptr;
  COleRecording* recording = nullptr;
  if (!m_hWnd || !GetSources(&store, &recording, &second)) return CSize(0, 0);
  HDC dc = ::GetDC(m_hWnd);
  RECT labels{}, values{};
  BOOL measured = FALSE;
  if (dc) {
    FontScope font(dc, static_cast<HFONT>(m_helper.Font().GetSafeHandle()));
    measured = MeasureRows(dc, recording, store, second, &labels, &values);
    ::ReleaseDC(m_hWnd, dc);
  }
  recording->Release();
  if (!measured) return CSize(0, 0);
  // Three margins across: left, between the columns and right. Columns of 100 and 60 with rows of
  // 34 in total give 184 x 50. The gap below the last row is part of the height.
  return CSize(labels.right + values.right + 3 * kMargin, labels.bottom + 2 * kMargin);
}

// Labels go to index 0 and values to index 1. The table is cleared before anything can fail, so
// old rows never survive, but a failure halfway leaves the rows already written.
BOOL CRecordingViewStatusDialogBar::FillTextTable(CTextTable* table) {
  if (!table) return FALSE;
  table->Clear();
  CImageDataStore *store = nullptr, *second = nullptr;
  COleRecording* recording = nullptr;
  if (!GetSources(&store, &recording, &second)) return FALSE;
  BOOL ok = TRUE;
  CSafeString label, value;
  for (int row = 0, field = 0; ok && row < kScanInformationRowCount; ++row) {
    if (!IsRowShown(row)) continue;
    const ScanInformationRow& r = kScanInformationRows[row];
    ok = LoadModuleString(r.label, label) && r.format(value, recording, store, second) &&
         table->SetAt(0, field, label) && table->SetAt(1, field, value);
    // Counts only the rows shown, so hidden ones leave no empty fields in the table.
    ++field;
  }
  recording->Release();
  return ok;
}

void CRecordingViewStatusDialogBar::Paint(HDC dc) {
  // The borders first: without a recording they are all the bar shows.
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  DrawBorders(dc, client);
  CImageDataStore *store = nullptr, *second = nullptr;
  COleRecording* recording = nullptr;
  if (!GetSources(&store, &recording, &second)) return;
  FontScope font(dc, static_cast<HFONT>(m_helper.Font().GetSafeHandle()));
  RECT labels{}, values{};
  // All rows are measured before the first is drawn, because the value column starts behind the
  // widest label: with a label width of 100 it begins at 8 + 100 + 8 = 116.
  if (MeasureRows(dc, recording, store, second, &labels, &values)) {
    const int valueLeft = kMargin + labels.right + kMargin;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    CSafeString label, value;
    int top = kMargin;
    for (int row = 0; row < kScanInformationRowCount; ++row) {
      if (!IsRowShown(row)) continue;
      const ScanInformationRow& r = kScanInformationRows[row];
      // Leaves the loop rather than the method, so that the background mode is still restored and
      // the recording released.
      if (!LoadModuleString(r.label, label) || !r.format(value, recording, store, second)) break;
      const SIZE l = Measure(dc, label), v = Measure(dc, value);
      RECT labelCell{kMargin, top, kMargin + l.cx, top + l.cy};
      RECT valueCell{valueLeft, top, valueLeft + v.cx, top + v.cy};
      ::DrawTextA(dc, label, -1, &labelCell, kTextFormat);
      ::DrawTextA(dc, value, -1, &valueCell, kTextFormat);
      // Advances by the taller of the two cells, so a value of several lines does not run into the
      // next row.
      top += std::max(l.cy, v.cy) + kRowGap;
    }
    ::SetBkMode(dc, oldMode);
  }
  recording->Release();
}

LRESULT CRecordingViewStatusDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    // The base class handles the new size first; then the whole client area is invalidated, since
    // the borders follow its edges.
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return result;
  }
  // Painting is handled completely here and not passed on. EndPaint is called even without a DC,
  // to close what BeginPaint opened.
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (dc) Paint(dc);
    ::EndPaint(m_hWnd, &paint);
    return 0;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
