/*
 * Tiles the window with cells, one for each plane, time point or channel, or for each pair of two
 * of these, as m_mode says. The dimensions that are not tiled are fixed by m_plane, m_time and
 * m_lambda, and GetCellPositions combines both into the position of a cell. Painting goes from
 * WM_PAINT through AdjustGalleryMode and the layout to PaintCells, which hands cells to a
 * background painter once its time budget is spent. During a scan FollowScan compares the new
 * report with m_scan and redraws just the lines that changed. Changes to display parameters and
 * stored positions are bracketed by BeginUpdate and EndUpdate.
 */
#include "dataserver/views/modes/RecordingViewGallery.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/GalleryDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/modes/GalleryCellPainter.h"
#include "dataserver/views/modes/ScanLineSteps.h"
#include "platform/base/Clock.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingViewGallery, CRecordingViewWithOverlay)

namespace {
// Marks a mode for which SelectImageCell leaves the current display mode word alone.
constexpr DWORD kUnchanged = 0xFFFFFFFF;

// The display mode word of a gallery mode: word for ordinary images, lineComposed for those where
// LineComposed is true.
struct ModeWords {
  DWORD word, lineComposed;
};
// ModeWord indexes this table with m_mode, so the nine entries must stay in the order of the mode
// values 0 to 8.
constexpr ModeWords kWords[] = {{0x30, kUnchanged}, {0x20, 0x2021}, {0x10, 0x2011},
                                {0x40, kUnchanged}, {0x50, kUnchanged}, {0x60, 0x2061},
                                {0x70, 0x2071},     {0x80, kUnchanged}, {0x90, kUnchanged}};
}  // namespace

CRecordingViewGallery::CRecordingViewGallery() {
  SetSeparators(TRUE);
  InitializeCriticalSection(&m_pictureLock);
}

CRecordingViewGallery::~CRecordingViewGallery() {
  // Comes first because the painter may still be drawing into the picture and using the lock that
  // are destroyed below.
  StopPainter();
  if (m_pictureDC) {
    ::SelectObject(m_pictureDC, m_pictureOld);
    ::DeleteDC(m_pictureDC);
  }
  // A bitmap cannot be deleted while it is selected into a DC, so the DC has been restored and
  // deleted before this.
  if (m_picture) ::DeleteObject(m_picture);
  DeleteCriticalSection(&m_pictureLock);
}

// Detaches the painter from the view before stopping it, then drops the reference. The pointer
// becomes null, so the call from the destructor does nothing if WM_DESTROY has already stopped the
// painter.
void CRecordingViewGallery::StopPainter() {
  if (!m_painter) return;
  m_painter->SetGallery(nullptr);
  m_painter->Stop(kDefaultStopTimeoutMs);
  m_painter->Release();
  m_painter = nullptr;
}

// Draws the cells that meet the update directly until kPaintBudgetMs has passed, then queues the
// rest. Elapsed time only grows, so once one cell has been queued, the later ones in this pass are
// queued too. The budget is tested before a cell is drawn, so one slow cell can overrun it.
void CRecordingViewGallery::PaintCells(HDC hdc, const RECT& update) {
  const CPoint scroll = GetScrollPosition();
  const std::vector<RECT>& cells = GetCellRects();
  const ULONGLONG start = GetTickCount64();
  // Cells left over from an earlier paint are dropped; those still needed are drawn or queued
  // again below.
  if (m_painter) m_painter->ClearQueue();
  bool queued = false;
  BeginUpdate();
  ApplyStoredPositions();
  for (size_t i = 0; i < cells.size(); ++i) {
    // A cell is drawn when it or its strip meets the update.
    const std::vector<RECT>& strips = GetStripRects();
    RECT taken = GetCellFrame(i), meet{};
    if (!::IntersectRect(&meet, &taken, &update) && !(i < strips.size() && ::IntersectRect(&meet, &strips[i], &update)))
      continue;
    // The update test uses window coordinates, but hdc went through OnPrepareDC, so what is drawn
    // through it is shifted by the scroll position.
    RECT cell = cells[i];
    ::OffsetRect(&cell, scroll.x, scroll.y);
    if (GetTickCount64() - start > kPaintBudgetMs) {
      // The painter is made when a paint first exceeds the budget, so small galleries never have
      // one.
      if (!m_painter) {
        m_painter = new CGalleryCellPainter;
        m_painter->SetGallery(this);
      }
      if (m_erasePending) {
        // No stale picture shows until the painter's arrives: the cell and
        // its strip black, the separator drawn.
        auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        ::FillRect(hdc, &cell, black);
        if (i < strips.size()) {
          RECT strip = strips[i];
          ::OffsetRect(&strip, scroll.x, scroll.y);
          ::FillRect(hdc, &strip, black);
        }
        if (HasSeparators()) DrawSeparator(hdc, i, POINT{scroll.x, scroll.y});
      }
      queued = m_painter->QueueCell(static_cast<int>(i)) || queued;
      continue;
    }
    RECT clip = update;
    ::OffsetRect(&clip, scroll.x, scroll.y);
    // A cell that cannot be drawn ends the pass; the remaining cells are left for a later paint.
    if (!DrawCell(hdc, m_hWnd, static_cast<int>(i), cell, clip)) break;
  }
  EndUpdate();
  // The background has now been dealt with; until the next WM_ERASEBKGND, queued cells keep their
  // old picture instead of turning black.
  m_erasePending = FALSE;
  if (queued) m_painter->Start();
}

// Draws one cell into an off-screen picture the size of the client area and posts
// kCellPaintedMessage, on which ShowPaintedCell copies it to the window. An index outside the
// current layout, or a failed drawing, posts nothing.
void CRecordingViewGallery::PaintDeferredCell(int cell) {
  const std::vector<RECT>& cells = GetCellRects();
  RECT client{};
  if (!m_hWnd || !::GetClientRect(m_hWnd, &client)) return;
  BeginUpdate();
  EnterCriticalSection(&m_pictureLock);
  bool drawn = false;
  if (cell >= 0 && static_cast<size_t>(cell) < cells.size()) {
    // The picture must match the client area exactly, because ShowPaintedCell uses the same
    // coordinates for source and target. It is made again after a resize or an earlier failure.
    if (!m_pictureDC || m_pictureSize.cx != client.right || m_pictureSize.cy != client.bottom) {
      if (m_pictureDC) {
        ::SelectObject(m_pictureDC, m_pictureOld);
        ::DeleteDC(m_pictureDC);
        m_pictureDC = nullptr;
      }
      if (m_picture) ::DeleteObject(m_picture);
      BITMAPINFO info{};
      // The negative height makes the bitmap top-down, so its row 0 is the top row of the window.
      info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      void* bits = nullptr;
      m_picture = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      m_pictureDC = m_picture ? ::CreateCompatibleDC(nullptr) : nullptr;
      if (m_pictureDC) m_pictureOld = ::SelectObject(m_pictureDC, m_picture);
      m_pictureSize = SIZE{client.right, client.bottom};
    }
    if (m_pictureDC) drawn = DrawCell(m_pictureDC, nullptr, cell, cells[static_cast<size_t>(cell)], client) != FALSE;
  }
  LeaveCriticalSection(&m_pictureLock);
  EndUpdate();
  // Posted after the lock is released, since the handler takes the same lock.
  if (drawn) ::PostMessage(m_hWnd, kCellPaintedMessage, static_cast<WPARAM>(cell), 0);
}

void CRecordingViewGallery::ShowPaintedCell(int cell) {
  const std::vector<RECT>& cells = GetCellRects();
  // The layout may have changed while the message was waiting, so the index is checked again.
  if (cell < 0 || static_cast<size_t>(cell) >= cells.size()) return;
  const RECT r = GetCellFrame(static_cast<size_t>(cell));
  EnterCriticalSection(&m_pictureLock);
  if (m_pictureDC)
    if (HDC dc = ::GetDC(m_hWnd)) {
      ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_pictureDC, r.left, r.top, SRCCOPY);
      ::ReleaseDC(m_hWnd, dc);
    }
  LeaveCriticalSection(&m_pictureLock);
}

LRESULT CRecordingViewGallery::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETCURSOR:
      if (SetCellViewCursor()) return TRUE;
      break;
    case WM_ERASEBKGND:
      // Nothing is erased here; the flag tells PaintCells to blacken the cells it has to defer.
      m_erasePending = TRUE;
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC hdc = ::BeginPaint(m_hWnd, &paint);
      if (!hdc) return 0;
      if (!::IsRectEmpty(&paint.rcPaint))
        ::IntersectClipRect(hdc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
      CDC dc(hdc);
      OnPrepareDC(&dc);
      // The mode must fit the recording before cells are counted, because the count and the layout
      // both depend on m_mode.
      AdjustGalleryMode();
      if (GetImageCellCount() <= 0 || !CalcImageLayout()) {
        CRecordingView::OnDraw(&dc);
      } else {
        PaintGridBackground(&dc);
        PaintCells(hdc, paint.rcPaint);
      }
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
    case kCellPaintedMessage:
      ShowPaintedCell(static_cast<int>(wParam));
      return 0;
    case WM_COMMAND:
      // Tested before the HIWORD check below, so this command is accepted with any notification
      // code, whereas the gallery buttons need code 0.
      if (LOWORD(wParam) == kCmdExtractSubset) {
        OnExtractSubset();
        return 0;
      }
      if (HIWORD(wParam) != 0) break;
      switch (LOWORD(wParam)) {
        case kCmdGalleryData:
        case kCmdGalleryColorChanged:
          TakeLabelsFromBar();
          if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
          return 0;
        case kCmdGalleryZ: case kCmdGalleryTime: case kCmdGalleryLambda: case kCmdGalleryTimeZ:
        case kCmdGalleryLambdaZ: case kCmdGalleryTimeLambda:
          SelectModeButton(LOWORD(wParam));
          return 0;
        default: break;
      }
      break;
    case WM_DESTROY:
      StopPainter();
      m_markerTip.CloseTip();
      break;
    case WM_MOUSEMOVE: {
      // The base class sees the move first; the marker tip then gets the strips together with
      // their time points, index by index.
      const LRESULT result = CRecordingViewWithOverlay::WindowProc(message, wParam, lParam);
      const std::vector<RECT>& strips = GetStripRects();
      const std::vector<int> times = StripTimes();
      m_markerTip.OnViewMessage(this, strips.data(), times.data(), static_cast<int>(strips.size()), message, wParam,
                                lParam);
      return result;
    }
    default:
      break;
  }
  return CRecordingViewWithOverlay::WindowProc(message, wParam, lParam);
}

BOOL CRecordingViewGallery::IsLambdaStack() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document && document->IsSpectral();
}

// Yields at least 1 for each dimension, even without a recording, so callers may divide by the
// counts. Channels count as a dimension only for a lambda stack; for other recordings lambdas is 1
// whatever the number of channels.
void CRecordingViewGallery::GetCounts(int* planes, int* times, int* lambdas) const {
  *planes = *times = *lambdas = 1;
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  const CImageGeometry g = store->GetGeometry();
  *planes = std::max(1, static_cast<int>(g.m_nPlanes));
  *times = std::max(1, static_cast<int>(g.m_nTimePoints));
  *lambdas = IsLambdaStack() ? std::max(1, static_cast<int>(g.m_nChannels)) : 1;
}

// True when the rows of a cell are planes rather than scanned lines: z-scans, kind 9, and
// recordings with a single line. It selects the image height, and the display word in ModeWord.
bool CRecordingViewGallery::LineComposed() const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  return document && (document->IsZScan() || document->IsKind9() ||
                      (store && store->HasData() && store->GetGeometry().m_nLines == 1));
}

BOOL CRecordingViewGallery::GetImageSize(SIZE* samplesAndLines) const {
  if (!CRecordingView::GetImageSize(samplesAndLines)) return FALSE;
  if (LineComposed()) {
    CImageDataStore* store = GetRecordingDocument()->PeekMainStore();
    samplesAndLines->cy = std::max<LONG>(1, static_cast<LONG>(store->GetGeometry().m_nPlanes));
  }
  return TRUE;
}

HBITMAP CRecordingViewGallery::CreateBitmapOfSize(int cx, int cy) {
  // Drawing the cells changes the display parameters cell by cell, so the whole picture is made
  // within one update.
  BeginUpdate();
  HBITMAP bitmap = DrawIntoNewBitmap(TRUE, cx, cy, [&](HDC memory) {
    CDC dc(memory);
    const RECT all{0, 0, cx, cy};
    DrawImageFitted(&dc, &all);  // a failing cell leaves the rest white
    return TRUE;
  });
  EndUpdate();
  return bitmap;
}

BOOL CRecordingViewGallery::GetBitmapSize(int* cx, int* cy) {
  if (!cx || !cy) return FALSE;
  SIZE extent{1, 1};
  GetUnzoomedContentExtent(&extent);
  *cx = extent.cx, *cy = extent.cy;
  return TRUE;
}

// Replaces a mode whose dimensions the recording lacks with the nearest one it has. For example,
// kTimeAndZ with 1 time point and 5 planes becomes kZ, or kLambdaStackZ for a lambda stack. If no
// dimension can be tiled, the mode is kept while the image has several lines and becomes kTime
// otherwise.
void CRecordingViewGallery::AdjustGalleryMode() {
  int Z, T, L;
  GetCounts(&Z, &T, &L);
  const bool Zm = Z > 1, Tm = T > 1, Lm = L > 1;
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  const bool Ym = store && store->HasData() && store->GetGeometry().m_nLines > 1;
  // Lambda stacks have their own time and z modes, so a fallback must pick the matching variant.
  const int timeStar = IsLambdaStack() ? kLambdaStackTime : kTime;
  const int zStar = IsLambdaStack() ? kLambdaStackZ : kZ;
  const int keep = m_mode;
  auto rest = [&](int chosen) { m_mode = chosen; };
  switch (m_mode) {
    case kTime: case kLambdaStackTime:
      Tm ? rest(keep) : Lm ? rest(kLambda) : Zm ? rest(zStar) : Ym ? rest(keep) : rest(kTime);
      break;
    case kLambda:
      Lm ? rest(keep) : Zm ? rest(kZ) : Tm ? rest(kTime) : Ym ? rest(keep) : rest(kTime);
      break;
    case kTimeAndZ: case kLambdaStackTimeAndZ:
      (Tm && Zm) ? rest(keep) : Tm ? rest(timeStar) : Zm ? rest(zStar) : Lm ? rest(kLambda) : Ym ? rest(keep) : rest(kTime);
      break;
    case kLambdaAndZ:
      (Lm && Zm) ? rest(keep) : Lm ? rest(kLambda) : Zm ? rest(kZ) : Tm ? rest(kTime) : Ym ? rest(keep) : rest(kTime);
      break;
    case kTimeAndLambda:
      (Tm && Lm) ? rest(keep) : Tm ? rest(kTime) : Lm ? rest(kLambda) : Zm ? rest(kZ) : Ym ? rest(keep) : rest(kTime);
      break;
    default:  // Z and Z of a lambda stack
      if (m_mode != kZ && m_mode != kLambdaStackZ) m_mode = kZ;
      Zm ? rest(m_mode) : Lm ? rest(kLambda) : Tm ? rest(timeStar) : Ym ? rest(m_mode) : rest(kTime);
      break;
  }
  // Marker strips need several time points, and images of kind 7 get none.
  SetStrips(Tm && !(store && store->GetImageKind() == 7));
}

// Follows from where time runs in the grid: each cell has its own time, each column has one, or
// all cells share m_time and one strip is enough.
CRecordingViewMultipleImage::StripLayout CRecordingViewGallery::GetStripLayout() const {
  switch (m_mode) {
    case kTime: case kLambdaStackTime: return kStripPerCell;
    case kTimeAndZ: case kTimeAndLambda: case kLambdaStackTimeAndZ: return kStripPerColumnTop;
    default: return kStripSharedLeft;
  }
}

// Strip i takes the time of cell i. This holds for strips above columns too, because the first row
// has cells 0 to T-1 with times 0 to T-1; a shared strip takes cell 0, whose time is m_time.
std::vector<int> CRecordingViewGallery::StripTimes() const {
  std::vector<int> times;
  for (size_t i = 0; i < GetStripRects().size(); ++i) {
    int plane, time, lambda;
    GetCellPositions(static_cast<int>(i), &plane, &time, &lambda);
    times.push_back(time);
  }
  return times;
}

BOOL CRecordingViewGallery::DrawCellStrip(HDC hdc, int index, const RECT& strip, const RECT& cell, const RECT& visible) {
  int plane, time, lambda;
  GetCellPositions(index, &plane, &time, &lambda);
  // Set just for the call below, which receives this view and can ask it for the strip's time; put
  // back to -1 afterwards.
  m_stripTime = time;
  const BOOL drawn = m_markerTip.DrawImageMarkers(hdc, strip, cell, visible, QueryRecording(), this);
  m_stripTime = -1;
  return drawn;
}

// Maps a button to its mode, taking the lambda stack variant where there is one. An unknown id
// returns FALSE and changes nothing. Without a window only the mode and the sliders are updated.
BOOL CRecordingViewGallery::SelectModeButton(UINT id) {
  const bool stack = IsLambdaStack() != FALSE;
  switch (id) {
    case 1867: m_mode = kLambda; break;
    case 1868: m_mode = kLambdaAndZ; break;
    case 1875: m_mode = kTimeAndLambda; break;
    case 1874: m_mode = stack ? kLambdaStackTime : kTime; break;
    case 1876: m_mode = stack ? kLambdaStackTimeAndZ : kTimeAndZ; break;
    case 1877: m_mode = stack ? kLambdaStackZ : kZ; break;
    default: return FALSE;
  }
  UpdateSliceSliders(TRUE, TRUE);
  if (m_hWnd) {
    // The new grid must exist before the scroll sizes are taken from it.
    CalcImageLayout();
    UpdateScrollSizes();
    // The dimensions no longer tiled show the slice bar's positions.
    if (CImageWindowBars* bars = GetBars())
      if (CSliceDialogBar* slice = bars->Slice())
        OnSliceBarMoved(slice->GetFirstSliderPos(), slice->GetSecondSliderPos(), slice->GetThirdSliderPos());
    FitFrameToImage(TRUE, kAutomaticZoom, kAutomaticZoom);
    Invalidate();
  }
  return TRUE;
}

// A slider is shown for a dimension that has at least two positions and is not tiled by the mode.
// With 10 planes, 5 times and 1 channel, kTimeAndZ shows none and disables the slice button, while
// kTime shows the plane slider.
void CRecordingViewGallery::UpdateSliceSliders(BOOL bRange, BOOL bEnable) {
  int Z, T, L;
  GetCounts(&Z, &T, &L);
  const int m = m_mode;
  const bool plane = Z >= 2 && (m == kTime || m == kLambda || m == kTimeAndLambda || m == kLambdaStackTime);
  const bool time = T >= 2 && (m == kZ || m == kLambda || m == kLambdaAndZ || m == kLambdaStackZ);
  const bool lambda = L >= 2 && (m == kZ || m == kTime || m == kTimeAndZ || m == kLambdaStackTime ||
                                 m == kLambdaStackZ || m == kLambdaStackTimeAndZ);
  const BOOL any = plane || time || lambda;
  if (bEnable) EnableSliceButton(any);
  // The sliders of tiled dimensions are hidden, not emptied: their
  // positions stay for the modes that show them again.
  if (bRange) UpdateSliceBar(any, plane, time, lambda, plane, time, lambda);
}

// Cells are numbered row by row, so the column count is the divisor. With T = 4 in kTimeAndZ, cell
// 9 is plane 9 / 4 = 2 and time 9 % 4 = 1. Dimensions that are not tiled keep the stored position.
void CRecordingViewGallery::GetCellPositions(int cell, int* plane, int* time, int* lambda) const {
  int Z, T, L;
  GetCounts(&Z, &T, &L);
  *plane = m_plane, *time = m_time, *lambda = m_lambda;
  switch (m_mode) {
    case kZ: case kLambdaStackZ: *plane = cell; break;
    case kTime: case kLambdaStackTime: *time = cell; break;
    case kLambda: *lambda = cell; break;
    case kTimeAndZ: case kLambdaStackTimeAndZ: *plane = cell / T, *time = cell % T; break;
    case kLambdaAndZ: *plane = cell / L, *lambda = cell % L; break;
    case kTimeAndLambda: *time = cell % T, *lambda = cell / T; break;
    default: break;
  }
}

// The inverse of GetCellPositions: plane 2, time 1 with T = 4 gives 2 * 4 + 1 = 9. Positions in
// dimensions that are not tiled are ignored. The result is not checked against the number of
// cells, so callers must do that.
int CRecordingViewGallery::GetCellOfPosition(int plane, int time, int lambda) const {
  int Z, T, L;
  GetCounts(&Z, &T, &L);
  switch (m_mode) {
    case kZ: case kLambdaStackZ: return plane;
    case kTime: case kLambdaStackTime: return time;
    case kLambda: return lambda;
    case kTimeAndZ: case kLambdaStackTimeAndZ: return plane * T + time;
    case kLambdaAndZ: return plane * L + lambda;
    case kTimeAndLambda: return lambda * T + time;
    default: return -1;
  }
}

// Returns 0 without image data, on which WM_PAINT falls back to the plain view's drawing.
int CRecordingViewGallery::GetImageCellCount() const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return 0;
  int Z, T, L;
  GetCounts(&Z, &T, &L);
  switch (m_mode) {
    case kZ: case kLambdaStackZ: return Z;
    case kTime: case kLambdaStackTime: return T;
    case kLambda: return L;
    case kTimeAndZ: case kLambdaStackTimeAndZ: return T * Z;
    case kLambdaAndZ: return L * Z;
    case kTimeAndLambda: return T * L;
    default: return 0;
  }
}

// In the modes with two dimensions the grid is fixed, and its column count must equal the divisor
// in GetCellPositions. The modes with one dimension let ChooseGrid fit n cells into the window.
void CRecordingViewGallery::ChooseLayout(int n, int w, int h, int* columns, int* rows) const {
  int Z, T, L;
  GetCounts(&Z, &T, &L);
  switch (m_mode) {
    case kTimeAndZ: case kLambdaStackTimeAndZ: *columns = T, *rows = Z; break;
    case kLambdaAndZ: *columns = L, *rows = Z; break;
    case kTimeAndLambda: *columns = T, *rows = L; break;
    default: ChooseGrid(n, w, h, columns, rows); break;
  }
}

DWORD CRecordingViewGallery::ModeWord() const {
  // Clamped so that a mode outside 0 to 8 cannot read past the table.
  const ModeWords& w = kWords[std::clamp(m_mode, 0, 8)];
  return LineComposed() ? w.lineComposed : w.word;
}

// Points the shared display parameters at the position of one cell. It returns TRUE without a
// display as well.
BOOL CRecordingViewGallery::SelectImageCell(int index) {
  CRecordingViewManager* manager = GetViewManager();
  CImageDisplay* display = manager ? manager->GetImageDisplay() : nullptr;
  if (!display) return TRUE;
  int plane, time, lambda;
  GetCellPositions(index, &plane, &time, &lambda);
  BeginUpdate();
  CDisplayParameters& p = display->Parameters();
  if (const DWORD word = ModeWord(); word != kUnchanged) DisplayMode().SetModeWord(word);
  p.SetSectionX(0);
  p.SetSectionY(0);
  p.SetSectionZ(plane);
  p.SetTimeIndex(time);
  p.SetPlane(lambda);
  EndUpdate();
  return TRUE;
}

void CRecordingViewGallery::GetPositions(int* plane, int* time, int* lambda) const {
  *plane = m_plane, *time = m_time, *lambda = m_lambda;
}

// Reacts only when a dimension that is not tiled has changed: in kZ a new time or channel counts,
// a new plane does not. In the irrelevant case nothing is stored and FALSE is returned; otherwise
// all three positions are taken over.
BOOL CRecordingViewGallery::OnSliceBarMoved(int plane, int time, int lambda) {
  const bool p = plane != m_plane, t = time != m_time, l = lambda != m_lambda;
  bool relevant = false;
  switch (m_mode) {
    case kZ: case kLambdaStackZ: relevant = t || l; break;
    case kTimeAndZ: case kLambdaStackTimeAndZ: relevant = l; break;
    case kLambda: relevant = p || t; break;
    case kLambdaAndZ: relevant = t; break;
    case kTime: case kLambdaStackTime: relevant = l || p; break;
    case kTimeAndLambda: relevant = p; break;
    default: break;
  }
  if (!relevant) return FALSE;
  BeginUpdate();
  m_plane = plane, m_time = time, m_lambda = lambda;
  EndUpdate();
  if (m_hWnd) {
    CalcImageLayout();
    Invalidate();
  }
  return TRUE;
}

void CRecordingViewGallery::UpdateGalleryBar() {
  CGalleryDialogBar* bar = GetBar<CGalleryDialogBar>(kBarGallery);
  if (!bar) return;
  // Settles the mode first, so that the button marked below fits the dimensions enabled here.
  AdjustGalleryMode();
  int Z, T, L;
  GetCounts(&Z, &T, &L);
  bar->EnableGalleryTypes(Z > 1, T > 1, L > 1);
  int button = kCmdGalleryZ;
  switch (m_mode) {
    case kTime: case kLambdaStackTime: button = kCmdGalleryTime; break;
    case kLambda: button = kCmdGalleryLambda; break;
    case kTimeAndZ: case kLambdaStackTimeAndZ: button = kCmdGalleryTimeZ; break;
    case kLambdaAndZ: button = kCmdGalleryLambdaZ; break;
    case kTimeAndLambda: button = kCmdGalleryTimeLambda; break;
    default: break;
  }
  bar->SetGalleryType(button);
  CRecordingDocument* document = GetRecordingDocument();
  // A subset cannot be extracted while the document has a scan job.
  bar->EnableSubset(document && !document->GetCurrentScanJob());
}

void CRecordingViewGallery::TakeLabelsFromBar() {
  if (CGalleryDialogBar* bar = GetBar<CGalleryDialogBar>(kBarGallery))
    SetLabels(bar->m_toolbar.IsButtonDown(kCmdGalleryData), bar->GetDataColor());
}

// Builds up to two lines of text for a cell. With one tiled dimension each cell shows its own
// value; with two, the column value appears along the top visible row and the row value along the
// left visible column, so the labels stay in view while scrolling.
std::string CRecordingViewGallery::GetCellLabel(int cell) const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  const std::vector<RECT>& cells = GetCellRects();
  if (!m_labels || !store || cell < 0 || cell >= static_cast<int>(cells.size())) return {};
  int plane, time, lambda;
  GetCellPositions(cell, &plane, &time, &lambda);
  int Z, T, L;
  GetCounts(&Z, &T, &L);
  // The grid's column and row of the cell, and whether it lies at the
  // visible grid's left column or top row.
  int C = 0, R = 0, column = 0, row = 0;
  switch (m_mode) {
    case kTimeAndZ: case kLambdaStackTimeAndZ: C = T, R = Z, column = time, row = plane; break;
    case kLambdaAndZ: C = L, R = Z, column = lambda, row = plane; break;
    case kTimeAndLambda: C = T, R = L, column = time, row = lambda; break;
    default: break;
  }
  bool leftColumn = false, topRow = false;
  if (C > 0 && R > 0) {
    // The index is limited to the last cell, because the layout may hold fewer cells than the grid
    // computed from the counts.
    auto at = [&](int r, int c) { return cells[static_cast<size_t>(std::min(r * C + c, static_cast<int>(cells.size()) - 1))]; };
    // Only the left edge is tested. With columns starting at -120, -20 and 80, column 2 is the
    // first visible one and carries the row labels.
    auto columnVisible = [&](int c) { return at(0, c).left >= 0; };
    auto rowVisible = [&](int r) { return at(r, 0).top >= 0; };
    const bool lastRow = row == R - 1, lastColumn = column == C - 1;
    // The second alternative leaves the labels on the last column once even that one is scrolled
    // past the left edge; topRow does the same for the last row.
    leftColumn = (columnVisible(column) && (rowVisible(row) || lastRow) && (column == 0 || !columnVisible(column - 1))) ||
                 (!columnVisible(column) && lastColumn);
    topRow = (rowVisible(row) && (columnVisible(column) || lastColumn) && (row == 0 || !rowVisible(row - 1))) ||
             (!rowVisible(row) && lastRow);
  }
  std::string label;
  auto add = [&label](const char* line) {
    if (!label.empty()) label += "\n";
    label += line;
  };
  char line[64];
  const int m = m_mode;
  if (m == kTime || m == kLambdaStackTime ||
      ((m == kTimeAndZ || m == kTimeAndLambda || m == kLambdaStackTimeAndZ) && topRow)) {
    const double seconds = store->GetTimeOfPoint(time), total = store->GetTotalTime();
    if (seconds >= -1e-50) {
      // The total duration picks the unit, so the cells of a gallery share it. With a total of 2.5
      // s, a point at 0.5 s reads "500.00 ms".
      if (total >= 10) std::snprintf(line, sizeof line, "%.3lf s", seconds);
      else if (total >= 0.01) std::snprintf(line, sizeof line, "%.2lf ms", seconds * 1000);
      else std::snprintf(line, sizeof line, "%lf \xC2\xB5s", seconds * 1000000);
      add(line);
    }
  }
  if (m == kLambda || (m == kLambdaAndZ && topRow) || (m == kTimeAndLambda && leftColumn)) {
    double start = 0, end = 0;
    store->GetDetectionRange(lambda, start, end);
    // Shows the middle of the detection range, converted from metres: 500e-9 to 520e-9 gives "510
    // nm".
    std::snprintf(line, sizeof line, "%.0lf nm", (start + end) / 2 * 1e9);
    add(line);
  }
  if (m == kZ || m == kLambdaStackZ || ((m == kTimeAndZ || m == kLambdaAndZ || m == kLambdaStackTimeAndZ) && leftColumn)) {
    const double voxel = store->GetVoxelSizeZ(), z = plane * voxel * 1000000;
    // Steps below one micrometre get two decimals. Plane 3 at 0.5e-6 m reads 1.50, while at 2e-6 m
    // it reads 6.0.
    std::snprintf(line, sizeof line, voxel < 1e-6 ? "%.2lf \xC2\xB5m" : "%.1lf \xC2\xB5m", z);
    add(line);
  }
  return label;
}

void CRecordingViewGallery::OnInitialUpdate() {
  CRecordingViewWithOverlay::OnInitialUpdate();
  // The order matters: the mode decides the cells, the cells the layout, and the layout the scroll
  // sizes.
  AdjustGalleryMode();
  CalcImageLayout();
  UpdateScrollSizes();
}

void CRecordingViewGallery::OnDraw(CDC* dc) {
  AdjustGalleryMode();
  if (!DrawCellGrid(dc)) CRecordingView::OnDraw(dc);
}

void CRecordingViewGallery::AfterCellDrawn(HDC hdc, int cell, const RECT& rect) {
  const std::string label = GetCellLabel(cell);
  SIZE image{};
  if (label.empty() || !GetImageSize(&image) || image.cy <= 0) return;
  // 16 pixels high on the screen at any zoom: the text scales with the cell
  // in a picture drawn larger or smaller than the window.
  double zoom = GetDisplayZoom();
  // A zoom of practically zero would make the division below blow up, so it counts as 1.
  if (zoom < 1e-10) zoom = 1.0;
  const double pixelsPerImagePixel = static_cast<double>(rect.bottom - rect.top) / image.cy;
  // For an image 512 lines high at zoom 0.5, a cell of 256 pixels gives 16 / 0.5 * 0.5 = 16; the
  // same cell drawn 512 pixels high into a bitmap gives 32.
  const int height = std::max(1, static_cast<int>(16.0 / zoom * pixelsPerImagePixel));
  HFONT font = ::CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  HGDIOBJ old = font ? ::SelectObject(hdc, font) : nullptr;
  RECT text = rect;
  ::SetBkMode(hdc, TRANSPARENT);
  ::SetTextColor(hdc, m_labelColour);
  ::DrawTextA(hdc, label.c_str(), -1, &text, DT_LEFT | DT_TOP | DT_NOCLIP);
  // Without a font the text was drawn with the one already in the DC, and there is nothing to
  // restore.
  if (font) {
    ::SelectObject(hdc, old);
    ::DeleteObject(font);
  }
}

// Here last is inclusive and limited to the last line, so callers may pass the line count itself:
// with 512 lines, 0 to 512 becomes 0 to 511. DrawCellPart takes half-open ranges, hence the + 1.
void CRecordingViewGallery::DrawCellLines(int plane, int time, int lambda, int first, int last) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  first = std::max(0, first);
  last = std::min(static_cast<int>(store->GetGeometry().m_nLines) - 1, last);
  if (first <= last) DrawCellPart(plane, time, lambda, plane, plane + 1, first, last + 1);
}

void CRecordingViewGallery::DrawCellPlanes(int time, int lambda, int first, int last) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  first = std::max(0, first);
  last = std::min(static_cast<int>(store->GetGeometry().m_nPlanes) - 1, last);
  // The cell's rows are planes: its one line, planes first..last.
  if (first <= last) DrawCellPart(0, time, lambda, first, last + 1, 0, 1);
}

// Redraws part of one cell straight into the window. The ranges are half-open. A negative lambda
// stands for all channels: modes that tile channels call this once per channel, the others draw
// their one cell with m_lambda at 0.
void CRecordingViewGallery::DrawCellPart(int plane, int time, int lambda, int firstZ, int endZ, int firstY, int endY) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!m_hWnd || !store || !store->HasData()) return;
  if (lambda < 0 && (m_mode == kLambda || m_mode == kLambdaAndZ || m_mode == kTimeAndLambda)) {
    int Z, T, L;
    GetCounts(&Z, &T, &L);
    for (int c = 0; c < L; ++c) DrawCellPart(plane, time, c, firstZ, endZ, firstY, endY);
    return;
  }
  BeginUpdate();
  // The stored positions move to the part being drawn, so the dimensions that are not tiled follow
  // the scan.
  m_plane = plane, m_time = time, m_lambda = std::max(lambda, 0);
  const int cell = GetCellOfPosition(m_plane, m_time, m_lambda);
  const std::vector<RECT>& cells = GetCellRects();
  if (cell >= 0 && static_cast<size_t>(cell) < cells.size()) {
    // Confines the renderer to the changed lines; the limit has to be cleared afterwards, or later
    // full paints would be cut to the same range.
    Renderer().LimitLines(m_time, m_time + 1, firstZ, endZ, firstY, endY, 0, static_cast<int>(store->GetGeometry().m_nSamples));
    if (HDC hdc = ::GetDC(m_hWnd)) {
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      DrawCell(hdc, m_hWnd, cell, cells[static_cast<size_t>(cell)], client);
      ::ReleaseDC(m_hWnd, hdc);
    }
    Renderer().ClearLineLimit();
  }
  EndUpdate();
}

void CRecordingViewGallery::OnTick() {
  CRecordingViewWithOverlay::OnTick();
  const std::vector<RECT>& strips = GetStripRects();
  const std::vector<int> times = StripTimes();
  m_markerTip.OnViewTick(this, strips.data(), times.data(), static_cast<int>(strips.size()));
}

// A null job means that the scan has ended: the remembered report is reset, so that the next scan
// is compared with an empty one. Calls before the initial update are ignored, and the work is done
// under the view lock while the view is alive.
void CRecordingViewGallery::OnScanProgress(IBackgroundJob* job) {
  if (!HasInitialUpdate()) return;
  LockView();
  if (IsAlive()) {
    ScanProgressReport report;
    if (!job) m_scan = ScanProgressReport{};
    else if (job->GetScanProgress(&report)) FollowScan(report);
    // Events the scan marked appear in the strips of their time points.
    int first = 0, end = 0;
    if (HasStrips() && m_markerTip.TakeNewEvents(QueryRecording(), &first, &end)) {
      const std::vector<int> times = StripTimes();
      // Events may cover several time points; strips whose time lies from first up to, but not
      // including, end are redrawn.
      for (size_t i = 0; i < times.size(); ++i)
        if (times[i] >= first && times[i] < end) RedrawStrip(i);
    }
    // The scan ended: the next starts from line 0 and examines every event anew.
    if (!job) m_markerTip.ForgetSeenEvents();
  }
  UnlockView();
}

// Redraws what was scanned between the last report m_scan and the new report n. Reports may skip
// lines, planes or whole time points, so the branches first finish the old position, then fill
// what was skipped, and last draw up to the current line.
void CRecordingViewGallery::FollowScan(const ScanProgressReport& n) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  const CImageGeometry g = store->GetGeometry();
  const int Y = static_cast<int>(g.m_nLines), C = static_cast<int>(g.m_nChannels);
  const int Zc = static_cast<int>(g.m_nPlanes);
  // A working copy: the catch-up steps below move it forward, so that the later comparisons see
  // just what is still undrawn.
  ScanProgressReport o = m_scan;
  auto lines = [this](int p, int q, int a, int b) { DrawCellLines(p, q, -1, a, b); };
  auto whole = [&](int p, int q) { lines(p, q, 0, Y); };
  const bool stackInTime = document->IsStackTimeSeries();
  // A new time point of a stack in time: the rest of the old one first.
  auto finishTimeOfTimeGallery = [&] {
    if (n.time <= o.time) return;
    if (o.plane < Zc - 1) whole(Zc - 1, o.time);
    else lines(o.plane, o.time, o.line, Y);
    // A cell shows one plane per time point, so a skipped time needs just its last plane. From
    // time 1 to time 4 with 10 planes, plane 9 is drawn for times 2 and 3.
    for (int u = o.time + 1; u < n.time; ++u) whole(Zc - 1, u);
    o.plane = o.line = o.pass = 0;
  };
  // Here each plane of each time has its own cell, so none may be left out. With 3 planes, going
  // from time 0, plane 1 to time 2, plane 1 finishes planes 1 and 2 of time 0, draws time 1 whole
  // and then plane 0 of time 2. The current plane is left to the caller.
  auto catchUpTimeAndZ = [&] {
    if (n.time > o.time) {
      lines(o.plane, o.time, o.line, Y);
      for (int p = o.plane + 1; p < Zc; ++p) whole(p, o.time);
      for (int u = o.time + 1; u < n.time; ++u)
        for (int p = 0; p < Zc; ++p) whole(p, u);
      o.plane = o.line = o.pass = 0;
    }
    if (o.plane < n.plane) {
      lines(o.plane, n.time, o.line, Y);
      for (int p = o.plane + 1; p < n.plane; ++p) whole(p, n.time);
      o.line = o.pass = 0;
    }
  };
  // The cells are planes that successive time points overwrite, so of the earlier times just
  // n.time - 1 is drawn.
  auto catchUpZ = [&] {
    if (n.time > o.time) {
      if (o.time + 1 < n.time || o.plane < n.plane) o.plane = n.plane;
      lines(o.plane, n.time - 1, n.line, Y);
      for (int p = o.plane + 1; p < Zc; ++p) whole(p, n.time - 1);
      o.plane = o.line = o.pass = 0;
    }
    if (o.plane < n.plane) {
      lines(o.plane, n.time, o.line, Y);
      for (int p = o.plane + 1; p < n.plane; ++p) whole(p, n.time);
      o.line = o.pass = 0;
    }
  };
  // Within one stack (time q) as the line and plane counters moved.
  auto alongPlanes = [&](int q) { DrawStackLinesSince(o, n, Y, [&](int p, int a, int b) { lines(p, q, a, b); }); };
  if (n.kind == 3) {
    // This kind is followed by frame count alone, and a new frame repaints the whole view.
    if (n.frames > o.frames) Invalidate(FALSE);
  } else if (n.kind == 2) {
    if (document->IsZScan() || document->IsKind9() || Geometry().IsZScanTimeSeries()) {
      // Line-composed cells: their rows are planes, one per scanned line.
      auto planes = [this](int q, int a, int b) { DrawCellPlanes(q, -1, a, b); };
      if (n.time == o.time) {
        if (o.plane < n.plane) {
          planes(n.time, o.plane, n.plane);
        } else if (n.plane < o.plane) {
          // A smaller plane number within the same time means that the scan wrapped around: from
          // 300 to 20 of 400 it draws 300 to the end and then the start up to 20.
          planes(n.time, o.plane, Zc);
          planes(n.time, 0, n.plane);
        }
      } else {
        planes(o.time, o.plane, Zc);
        for (int u = o.time + 1; u < n.time; ++u) planes(u, 0, Zc);
        planes(n.time, 0, n.plane);
      }
    } else if (stackInTime) {
      if (m_mode == kTime || m_mode == kLambdaStackTimeAndZ) {
        finishTimeOfTimeGallery();
        alongPlanes(n.time);
      } else if (m_mode == kTimeAndZ || m_mode == kZ) {
        if (m_mode == kTimeAndZ) catchUpTimeAndZ();
        else catchUpZ();
        lines(n.plane, n.time, o.line, n.line);
      }
    } else if (document->IsFrameTimeSeries()) {
      if (n.time == o.time) {
        if (o.line < n.line) {
          lines(0, n.time, o.line, n.line);
        } else if (n.line < o.line) {
          // The same wrap for lines: the rest of the frame from the old line, then the top down to
          // the new one.
          lines(0, n.time, o.line, Y);
          lines(0, n.time, 0, n.line);
        }
      } else {
        lines(0, o.time, o.line, Y);
        for (int u = o.time + 1; u < n.time; ++u) whole(0, u);
        lines(0, n.time, 0, n.line);
      }
    } else if (n.frames <= o.frames || n.line < o.line || n.plane < o.plane) {
      alongPlanes(0);
    } else {
      lines(n.plane, 0, o.line, Y);
    }
  } else if (n.kind == 1) {
    if (stackInTime) {
      if (m_mode == kTime || m_mode == kLambdaStackTimeAndZ) {
        finishTimeOfTimeGallery();
        if (n.plane == o.plane + 1) {
          lines(o.plane, n.time, o.line, Y);
          lines(n.plane, n.time, 0, n.line);
          o.line = o.pass = 0;
        } else if (n.plane > o.plane + 1) {
          lines(n.plane - 1, n.time, n.line, Y);
          lines(n.plane, n.time, 0, n.line);
          o.line = o.pass = 0;
        }
      }
      if (m_mode == kTimeAndZ) catchUpTimeAndZ();
      if (m_mode == kZ || m_mode == kLambdaStackTimeAndZ) catchUpZ();
      if (n.pass == o.pass) {
        // Within one pass a growing line number needs just the lines in between; a smaller one
        // redraws from the top.
        if (o.line < n.line) lines(n.plane, n.time, o.line, n.line);
        else if (n.line < o.line) lines(n.plane, n.time, 0, n.line);
      } else if (n.pass == o.pass + 1 && n.line < o.line) {
        lines(n.plane, n.time, o.line, Y);
        lines(n.plane, n.time, 0, n.line);
      } else {
        whole(n.plane, n.time);
      }
    } else {
      const bool timeSeries = document->IsFrameTimeSeries() || (g.m_nTimePoints > 1 && g.m_nPlanes == 1);
      // Along the running dimension d (time of a time series, else planes).
      const int nD = timeSeries ? n.time : n.plane, oD = timeSeries ? o.time : o.plane;
      auto at = [&](int d, int a, int b) { timeSeries ? lines(n.plane, d, a, b) : lines(d, n.time, a, b); };
      if (nD == oD) {
        if (n.pass == o.pass) {
          if (o.line < n.line) at(nD, o.line, n.line);
          else if (n.line < o.line) at(nD, 0, n.line);
        } else if (n.pass == o.pass + 1) {
          at(nD, o.line, Y);
          at(nD, 0, n.line);
        } else if (nD > 0) {
          at(nD, 0, Y);
        }
      } else if (nD == oD + 1) {
        at(oD, n.pass == 0 && o.pass == C - 1 ? o.line : n.line, Y);
        at(nD, 0, n.line);
      } else {
        if (nD > oD) {
          at(oD, n.line, Y);
          // The old time point (or plane) is drawn whole as well.
          for (int d = oD; d < nD; ++d) timeSeries ? whole(n.plane, d) : whole(d, n.time);
        }
        // Also reached when the index went backwards; then just the lines scanned so far at the
        // new position are drawn.
        at(nD, 0, n.line);
      }
    }
  }
  // Stores the report as received, not the copy that was moved forward above.
  m_scan = n;
}

BOOL CRecordingViewGallery::AppendStatusText(CSafeString* text) {
  POINT point{};
  int x = 0, y = 0, z = 0, t = 0, channel = 0;
  CImageDataStore* store = QueryRecording();
  if (!text || !store || !GetLastMousePoint(&point) || !HitTest(&point, &x, &y, &z, &t, &channel)) return FALSE;
  const IRecordingGeometry& g = Geometry();
  std::string list;
  auto add = [&list](long index) { list += (list.empty() ? "" : ",") + std::to_string(index); };
  if (x >= 0 && g.GetSamplesPerLine() >= 2) add(x + 1L);
  if (g.GetLineCount() >= 2) add(y + 1L);
  if (g.GetPlaneCount() >= 2) add(z + 1L);
  if (g.GetTimeCount() >= 2) add(t + 1L);
  if (channel >= 0 && g.GetChannelCount() >= 2) add(channel + 1L);
  BeginUpdate();
  BOOL built = text->AppendFormat(", Intensity (%s)", list.c_str()) != 0;
  int value = 0;
  if (built && channel >= 0) {
    // A pixel that cannot be read leaves the text with its coordinates alone, which still counts
    // as success.
    if (store->GetPixelValue(value, channel, t, z, y, x)) built = text->AppendFormat(" %ld", static_cast<long>(value)) != 0;
  } else if (built) {
    built = AppendShownChannelValues(text, t, z, y, x);
  }
  EndUpdate();
  return built;
}

// Finds the cell at a point, or at the cursor when pt is null, and the recording position there.
// Any output pointer may be null. The outputs are written only on success.
BOOL CRecordingViewGallery::HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) {
  POINT point{};
  if (pt) {
    point = *pt;
  } else {
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
  }
  CRecordingDocument* document = GetRecordingDocument();
  // The layout is brought up to date before CellAt and the cell rectangles are used.
  if (!document || !CalcImageLayout()) return FALSE;
  const int cell = CellAt(point);
  if (cell < 0) return FALSE;
  double values[4] = {};
  POINT sample{};
  BeginUpdate();
  // The mapping is done with the mode word cleared; SelectImageCell then sets the parameters for
  // the cell that was hit, even if the mapping failed.
  DisplayMode().SetModeWord(IDisplayMode::kClear);
  const BOOL mapped = Renderer().WindowToImage(values, point, &sample, GetCellRects()[static_cast<size_t>(cell)]);
  SelectImageCell(cell);
  EndUpdate();
  if (!mapped) return FALSE;
  int plane, time, lambda;
  GetCellPositions(cell, &plane, &time, &lambda);
  const bool allChannels = m_mode == kZ || m_mode == kTime || m_mode == kTimeAndZ || m_mode == kLambdaStackTime ||
                           m_mode == kLambdaStackZ || m_mode == kLambdaStackTimeAndZ;
  if (x) *x = sample.x;
  if (y) *y = sample.y;
  if (z) *z = plane;
  if (t) *t = time;
  // In modes that do not tile channels a cell shows several at once, so -1 tells the caller that
  // no single channel was hit.
  if (channel) *channel = allChannels ? -1 : lambda;
  return TRUE;
}
