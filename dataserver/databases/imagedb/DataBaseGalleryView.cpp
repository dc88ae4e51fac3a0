/*
 * Shows an image database as a scrolling grid of captioned thumbnails and turns mouse and key
 * input into a current record and a selection. Rebuild sizes the shared item cache, lays out the
 * grid and starts a worker; drawing a cell without a bitmap whose row is unread makes LoadItem
 * store its captions and image path. The worker looks for visible items with a path, reads their
 * pictures and posts a message, on which the cell is drawn again and its picture becomes a bitmap.
 * The cache is shared under its lock, while bitmaps, layout and the document are used by the
 * window's side only. Layout has to run before code that divides by the column count.
 */
#include "dataserver/databases/imagedb/DataBaseGalleryView.h"

#include <algorithm>
#include <cstring>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/DatabaseDocumentHost.h"
#include "dataserver/databases/imagedb/DatabasePreviewReader.h"
#include "dataserver/databases/imagedb/DatabaseViewWorker.h"
#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/formats/NativeImageCodec.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/afx/Exception.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/win/Controls.h"
#include "platform/win/InputState.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using I = CFastViewInformation;
constexpr long kVersionWithPlaneCount = 0x10004;
// Results of the worker's job when it delivered nothing: no visible item is waiting, the file
// could not be opened or gave no picture, or the reader threw. A delivered picture returns 0
// instead.
constexpr DWORD kIdleMs = 10, kBusyFileMs = 100, kReaderFailedMs = 1000;
constexpr int kPreviewSize = 128;
// Indexed by caption number. LoadItem starts at 1 here, because caption 0 is read from the
// RecordingName field.
constexpr I::Text kCaptionTexts[CDataBaseGalleryView::kCaptionCount] = {I::kName, I::kDateShort, I::kScanMode,
                                                                         I::kDataDepth, I::kStackSize1, I::kShortSize};

// The high bit tells whether the key is down as of the message being handled; the low toggle bit
// is masked out.
bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

SIZE TextSize(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentSafe(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

// The current cell's focus band: checks 4 pixels wide and 2 high inverted
// over the band (the pattern starts at the cell's corner).
void InvertFocusBand(HDC dc, const RECT& outer, int band, POINT origin) {
  // One WORD for each row, since CreateBitmap expects rows aligned to 16 bits.
  static const WORD kChecks[8] = {0xF0, 0xF0, 0x0F, 0x0F, 0xF0, 0xF0, 0x0F, 0x0F};
  HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, kChecks);
  HBRUSH brush = pattern ? ::CreatePatternBrush(pattern) : nullptr;
  if (brush) {
    // 1 bits invert, 0 bits leave the band.
    const COLORREF text = ::SetTextColor(dc, RGB(0, 0, 0)), back = ::SetBkColor(dc, RGB(255, 255, 255));
    // A new brush origin counts only for a brush selected afterwards, so it is set before
    // SelectObject.
    POINT oldOrigin{};
    ::SetBrushOrgEx(dc, origin.x, origin.y, &oldOrigin);
    HGDIOBJ old = ::SelectObject(dc, brush);
    // The side strips leave out the corners: PATINVERT is an XOR, and a corner covered twice would
    // return to its old look. With band 3 and height 100 the sides are 94 high.
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    ::PatBlt(dc, outer.left, outer.top, w, band, PATINVERT);
    ::PatBlt(dc, outer.left, outer.bottom - band, w, band, PATINVERT);
    ::PatBlt(dc, outer.left, outer.top + band, band, h - 2 * band, PATINVERT);
    ::PatBlt(dc, outer.right - band, outer.top + band, band, h - 2 * band, PATINVERT);
    ::SelectObject(dc, old);
    ::SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, back);
    ::DeleteObject(brush);
  }
  if (pattern) ::DeleteObject(pattern);
}

}  // namespace

// The item cache, shared with the worker; every access holds the lock.
struct CDataBaseGalleryView::Items {
  // An item moves from unread, to waiting (path set), to delivered (path cleared, picture set), to
  // drawn (picture turned into an entry of m_bitmaps).
  struct Item {
    std::string path;  // image file still waiting for its thumbnail
    std::string captions[kCaptionCount];
    int timePoint = 0, section = 0;
    // Set by the worker and freed by DrawCell once it has tried to make a bitmap of it, so the
    // pixels are not kept twice.
    DibPtr picture;
    bool loaded = false;  // captions and path read from the row
  };
  std::mutex lock;
  std::vector<Item> items;
  int firstVisible = 0, endVisible = 0;  // item range in view
  // Where the worker's next search begins; it goes round the list, so that the visible items take
  // turns.
  int scan = 0;
  unsigned generation = 0;  // counts rebuilds: a read begun before one is thrown away
  // Window told about new pictures; null once it is being destroyed, and then nothing is posted.
  HWND notify = nullptr;
};

// The cache is held by shared_ptr because the worker's job keeps its own reference and must not
// depend on the view's lifetime.
CDataBaseGalleryView::CDataBaseGalleryView() : m_items(std::make_shared<Items>()) {
  m_captionFont = CreateFontByName("MS Sans Serif", 10);
}

CDataBaseGalleryView::~CDataBaseGalleryView() {
  StopViewWorker(m_worker);
  FreeItems();
  if (m_captionFont) DeleteObject(m_captionFont);
}

// Frees the bitmaps and empties the cache; the new generation makes the worker discard a read
// still under way. m_count is left alone, so it and m_bitmaps must be set again before a cell is
// drawn.
void CDataBaseGalleryView::FreeItems() {
  for (HBITMAP b : m_bitmaps)
    if (b) DeleteObject(b);
  m_bitmaps.clear();
  std::lock_guard<std::mutex> hold(m_items->lock);
  m_items->items.clear();
  ++m_items->generation;
}

// The host decides which captions appear. Without a host only caption 0 is shown, and without a
// document none.
bool CDataBaseGalleryView::IsCaptionShown(int caption) const {
  IDatabaseDocumentHost* host = m_document ? m_document->GetHost() : nullptr;
  return m_document && (host ? host->IsGalleryCaptionShown(caption) != 0 : caption == 0);
}

int CDataBaseGalleryView::CaptionsShown() const {
  int n = 0;
  for (int c = 0; c < kCaptionCount; ++c) n += IsCaptionShown(c) ? 1 : 0;
  return n;
}

// Measured once and kept, with 0 meaning not yet measured; the minimum of 1 keeps a failed
// measurement from being repeated at each call.
int CDataBaseGalleryView::CaptionHeight() {
  if (m_captionHeight == 0) {
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = m_captionFont ? ::SelectObject(screen, m_captionFont) : nullptr;
    m_captionHeight = std::max(1, static_cast<int>(TextSize(screen, "C").cy));
    if (old) ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
  }
  return m_captionHeight;
}

// All cells share one height, which counts the captions switched on, not those with text. With two
// captions of 13 pixels it is kCellBase + 26. The cast is needed because CaptionHeight stores its
// measurement.
int CDataBaseGalleryView::GetCellHeight() const {
  return kCellBase + CaptionsShown() * const_cast<CDataBaseGalleryView*>(this)->CaptionHeight();
}

// Rounds up so that a part-filled last row counts: 10 items in 4 columns give (10 + 3) / 4 = 3.
int CDataBaseGalleryView::TotalRows() const { return (m_count + m_columns - 1) / std::max(1, m_columns); }

void CDataBaseGalleryView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_dragDrop.Register(this);
  Rebuild();
}

// Starts again from the document's record count but keeps the scroll position and current cell as
// far as the new count allows. The worker is stopped before the cache it reads is replaced.
void CDataBaseGalleryView::Rebuild() {
  const int first = m_firstRow, current = m_current;
  StopViewWorker(m_worker);
  FreeItems();
  if (m_scrollBar) ::DestroyWindow(m_scrollBar);
  m_scrollBar = nullptr;
  m_firstRow = 0, m_current = 0, m_anchor = -1, m_pressed = -1, m_captionHeight = 0, m_barWidth = 0;
  m_count = m_document ? m_document->GetRecordCount() : 0;
  {
    std::lock_guard<std::mutex> hold(m_items->lock);
    try {
      m_items->items.resize(static_cast<size_t>(m_count));
    } catch (const std::bad_alloc&) {
      // When memory runs out, m_count falls back to what the vector really holds, so an index
      // below m_count still has an item.
      m_count = static_cast<int>(m_items->items.size());
    }
    m_items->notify = m_hWnd;
  }
  // Runs parallel to the item list: one slot for each item, null until there is a bitmap.
  m_bitmaps.assign(static_cast<size_t>(m_count), nullptr);
  m_firstRow = first;
  // The outer max makes this 0 for an empty database, so index 0 need not exist; users of
  // m_current check m_count.
  m_current = std::max(0, std::min(current, m_count - 1));
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  Layout(client.right, client.bottom);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // Comes last because the worker needs the visible range from Layout and the paths that the
  // immediate redraw has just loaded.
  StartWorker();
}

void CDataBaseGalleryView::Layout(int width, int height) {
  m_clientWidth = width, m_clientHeight = height;
  const int cell = GetCellHeight();
  m_columns = std::max(1, width / kCellWidth);
  // Rows in view include the one cut off at the bottom, rows per page only whole ones. With height
  // 500 and cells of 150 that is 4 and 3.
  m_rowsInView = std::max(1, (height + cell) / cell);
  m_rowsPerPage = std::max(1, height / cell);
  // The bar is needed when the whole cells of one page cannot hold all items. It takes width from
  // the grid, so the columns are then counted again.
  const bool needBar = m_columns * m_rowsPerPage < m_count;
  if (needBar) m_columns = std::max(1, (width - GetSystemMetrics(SM_CXVSCROLL)) / kCellWidth);
  // Uses the new columns and rows per page, so it follows them; the limit below then removes empty
  // rows at the end. For 10 rows and 3 per page the last first row is 7.
  KeepCurrentInView();
  m_lastFirstRow = std::max(0, TotalRows() - m_rowsPerPage);
  if (m_firstRow > m_lastFirstRow) m_firstRow = m_lastFirstRow;
  m_barWidth = needBar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  if (!needBar) m_firstRow = 0;
  PlaceScrollBar();
  // Published after the last change to m_firstRow, otherwise the worker would read thumbnails for
  // rows no longer shown.
  PublishVisibleRange();
}

// Copies the range into the shared cache, where the worker can read it under the lock. The end is
// exclusive: 4 columns, first row 2 and 4 rows in view give 8 to 24, cut off at m_count.
void CDataBaseGalleryView::PublishVisibleRange() {
  std::lock_guard<std::mutex> hold(m_items->lock);
  m_items->firstVisible = m_columns * m_firstRow;
  m_items->endVisible = std::min(m_count, m_columns * (m_firstRow + m_rowsInView));
}

// Creates the bar if there is none, which is the case after Rebuild, and then only updates it. It
// exists even when not needed, but hidden.
void CDataBaseGalleryView::PlaceScrollBar() {
  if (!m_hWnd) return;
  if (!m_scrollBar)
    m_scrollBar = ::CreateWindowExA(0, WC_SCROLLBAR, "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kScrollBarId)), nullptr, nullptr);
  if (!m_scrollBar) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // Windows lets the thumb go up to nMax - nPage + 1, which equals m_lastFirstRow: with 10 rows
  // and 3 per page, 9 - 3 + 1 = 7.
  info.nMax = std::max(0, TotalRows() - 1);
  info.nPage = static_cast<UINT>(m_rowsPerPage);
  info.nPos = m_firstRow;
  ::SetScrollInfo(m_scrollBar, SB_CTL, &info, TRUE);
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  ::MoveWindow(m_scrollBar, m_clientWidth - width, 0, width, m_clientHeight, TRUE);
  ::ShowWindow(m_scrollBar, m_barWidth > 0 ? SW_SHOW : SW_HIDE);
}

// Limits the row only at 0; callers see to the upper end and to repainting.
void CDataBaseGalleryView::SetFirstRow(int row) {
  m_firstRow = std::max(0, row);
  if (m_scrollBar) ::SetScrollPos(m_scrollBar, SB_CTL, m_firstRow, TRUE);
  PublishVisibleRange();
}

// Scrolls just far enough to show the current cell in full. With 4 columns, 3 rows per page and
// first row 0, item 13 lies in row 3, so the first row becomes 3 - 3 + 1 = 1. A row cut off at the
// bottom counts as out of view.
void CDataBaseGalleryView::KeepCurrentInView() {
  if (m_current < m_columns * m_firstRow)
    SetFirstRow(m_current / m_columns);
  else if (m_current >= m_columns * (m_firstRow + m_rowsPerPage))
    SetFirstRow(std::max(0, m_current / m_columns - m_rowsPerPage + 1));
}

// Moves the gallery's own current cell only; the document is not told, which is the job of
// MakeCurrentRecord.
void CDataBaseGalleryView::SetCurrentItem(int index) {
  if (index == m_current) return;
  m_current = std::max(0, std::min(index, m_count - 1));
  KeepCurrentInView();
  Repaint();
}

// Cells are hit one pixel right of and below their corner: x from 1 to kCellWidth is column 0.
// Points beyond the last column, or in a slot after the last item, give -1.
int CDataBaseGalleryView::HitTest(int x, int y) const {
  if (x <= 0 || y <= 0) return -1;
  const int column = (x - 1) / kCellWidth, cell = GetCellHeight(), row = (y - 1) / cell;
  if (column >= m_columns || row >= m_rowsInView) return -1;
  const int index = column + (row + m_firstRow) * m_columns;
  return index < m_count ? index : -1;
}

// Returns copies, so the caller holds no reference into the cache once the lock is released.
// Captions not shown or not yet loaded are empty strings.
std::vector<std::string> CDataBaseGalleryView::GetCaptions(int index) const {
  std::lock_guard<std::mutex> hold(m_items->lock);
  if (index < 0 || index >= static_cast<int>(m_items->items.size())) return {};
  const auto& c = m_items->items[static_cast<size_t>(index)].captions;
  return std::vector<std::string>(c, c + kCaptionCount);
}

// True for a finished bitmap and also for a picture delivered but not yet drawn. The bitmap list
// has no lock, so this belongs on the window's thread.
BOOL CDataBaseGalleryView::HasThumbnail(int index) const {
  if (index >= 0 && index < static_cast<int>(m_bitmaps.size()) && m_bitmaps[static_cast<size_t>(index)]) return TRUE;
  std::lock_guard<std::mutex> hold(m_items->lock);
  return index >= 0 && index < static_cast<int>(m_items->items.size()) &&
         m_items->items[static_cast<size_t>(index)].picture != nullptr;
}

// False also for an item whose row has not been read, since its path is still empty; it does not
// prove that a thumbnail exists.
BOOL CDataBaseGalleryView::IsWaitingForThumbnail(int index) const {
  std::lock_guard<std::mutex> hold(m_items->lock);
  return index >= 0 && index < static_cast<int>(m_items->items.size()) &&
         !m_items->items[static_cast<size_t>(index)].path.empty();
}

// Reads one row into the cache. The document's position is moved for this and then put back to the
// shown record. Everything is gathered in a local item first, so the lock is not held during
// database access.
BOOL CDataBaseGalleryView::LoadItem(int index) {
  if (!m_document || index < 0 || index >= m_count) return FALSE;
  Items::Item loaded;
  if (!m_document->MoveToRecord(index)) return FALSE;
  if (IsCaptionShown(0)) {
    CSafeString name;
    m_document->GetFieldText(name, "RecordingName", "");
    loaded.captions[0] = static_cast<const char*>(name);
  }
  HBITMAP stored = nullptr;
  // In routine mode the picture comes from the row itself and the path stays empty, so the worker
  // has nothing to do for this item.
  if (m_document->IsRoutineMode()) {
    stored = m_document->GetCurrentThumbnail();
  } else {
    CSafeString sample, path;
    if (m_document->GetFieldText(sample, "SampleData", "") && !sample.IsEmpty() &&
        COleRecording::ExpandDatabasePath(path, sample, m_document->GetDatabasePath()))
      loaded.path = static_cast<const char*>(path);
    // The preview shows a middle plane: 9 planes give section 4, while a count of 1 or less leaves
    // section 0. If ImagesNumberPlanes is not used or gives no more than 1, PlanesPerStack is
    // tried.
    long planes = 0;
    if (m_document->GetDatabaseVersion() > kVersionWithPlaneCount &&
        m_document->GetFieldLong(planes, "ImagesNumberPlanes", 0, 0, 0x7FFFFFFF) && planes > 1)
      loaded.section = static_cast<int>(planes / 2);
    else if (m_document->GetFieldLong(planes, "PlanesPerStack", 0, 0, 0x7FFFFFFF) && planes > 1)
      loaded.section = static_cast<int>(planes / 2);
  }
  // Hidden captions are not read and stay empty, so a caption switched on later gets its text only
  // when the row is loaded again.
  if (CFastViewInformation* d = m_document->GetDescription())
    for (int c = 1; c < kCaptionCount; ++c)
      if (IsCaptionShown(c)) loaded.captions[c] = d->GetText(kCaptionTexts[c]);
  {
    std::lock_guard<std::mutex> hold(m_items->lock);
    if (index >= static_cast<int>(m_items->items.size())) {
      // No slot takes the bitmap over, so it is freed here.
      if (stored) DeleteObject(stored);
      return FALSE;
    }
    Items::Item& item = m_items->items[static_cast<size_t>(index)];
    for (int c = 0; c < kCaptionCount; ++c) item.captions[c] = loaded.captions[c];
    item.path = loaded.path;
    item.timePoint = 0;
    item.section = loaded.section;
    // Set even when no path was found, so that DrawCell does not read the row again at every
    // paint.
    item.loaded = true;
  }
  // The list takes ownership of the stored bitmap, and the one it replaces is freed first.
  if (stored) {
    if (m_bitmaps[static_cast<size_t>(index)]) DeleteObject(m_bitmaps[static_cast<size_t>(index)]);
    m_bitmaps[static_cast<size_t>(index)] = stored;
  }
  m_document->MoveToRecord(m_document->GetShownRecord());
  return TRUE;
}

// Gives the worker a job that handles at most one thumbnail per run and returns the pause before
// the next. The job captures the cache and not the view, so it touches no view member.
void CDataBaseGalleryView::StartWorker() {
  StopViewWorker(m_worker);
  std::shared_ptr<Items> items = m_items;
  m_worker = CDatabaseViewWorker::Start([items](HANDLE wake) -> DWORD {
    std::string path;
    int index = -1, timePoint = 0, section = 0;
    unsigned generation = 0;
    {
      std::lock_guard<std::mutex> hold(items->lock);
      const int count = static_cast<int>(items->items.size());
      // Makes at most one full round: with 100 items and scan at 98 it looks at 98, 99, 0, 1 and
      // so on. Only visible items with a path are taken, so scrolled-away ones wait until they are
      // in view.
      for (int tries = 0; tries < count; ++tries) {
        if (items->scan >= count) items->scan = 0;
        const Items::Item& item = items->items[static_cast<size_t>(items->scan)];
        if (items->scan >= items->firstVisible && items->scan < items->endVisible && !item.path.empty()) {
          // Copied under the lock so that the slow file reading can run without it and drawing is
          // not held up.
          index = items->scan, path = item.path, timePoint = item.timePoint, section = item.section;
          generation = items->generation;
          break;
        }
        ++items->scan;
      }
      // Steps past the chosen item, so a file that stays busy or fails does not keep the others
      // from their turn.
      if (index >= 0) ++items->scan;
    }
    if (index < 0) return kIdleMs;
    // A file another program holds open is passed over until it is free.
    HANDLE probe = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return kBusyFileMs;
    // Has to be closed before the reader starts: the probe shares nothing, so it would block the
    // reader's own open.
    CloseHandle(probe);
    DibPtr picture;
    try {
      std::unique_ptr<CNativeFilePreview> reader = MakeDatabasePreviewReader();
      picture = reader->ReadPreview(path.c_str(), timePoint, section, RECT{0, 0, kPreviewSize, kPreviewSize}, wake, true);
    } catch (CException* e) {
      // The exception arrives as a pointer and is released through Delete. The path is still set,
      // so the item is tried again later.
      e->Delete();
      return kReaderFailedMs;
    }
    HWND notify = nullptr;
    {
      std::lock_guard<std::mutex> hold(items->lock);
      // After a rebuild the same index may stand for another record. A read begun in generation 4
      // is therefore dropped if the cache is now at 5.
      if (generation != items->generation || index >= static_cast<int>(items->items.size())) return kIdleMs;
      // An empty answer stays pending; it is asked again after a pause, not at once.
      if (!picture) return kBusyFileMs;
      {
        Items::Item& item = items->items[static_cast<size_t>(index)];
        item.picture = std::move(picture);
        // An empty path marks the item as done, so the search passes over it from now on.
        item.path.clear();
        notify = items->notify;
      }
    }
    // Posted after the lock is released and without waiting for the window, which takes the same
    // lock when it draws the cell.
    if (notify) ::PostMessageA(notify, kThumbnailReadyMessage, static_cast<WPARAM>(index), 0);
    return 0;
  });
}

// As soon as any record is selected, only selected cells are lit, and the current cell is then
// marked by its focus band alone.
bool CDataBaseGalleryView::IsHighlighted(int index) const {
  if (!m_document) return index == m_current;
  if (m_document->GetSelectedCount() > 0) return m_document->IsRecordSelected(index) != 0;
  return index == m_current;
}

// Cuts text until it fits with three dots, measured in the font selected in the dc. For 20
// characters 200 wide, 100 available and dots 9 wide, it starts at 20 * 100 / 200 = 10 characters,
// finds 100 + 9 too wide and stops at 9 (90 + 9 = 99). Text under 4 characters that does not fit
// becomes empty.
std::string CDataBaseGalleryView::ShortenCaption(HDC dc, const std::string& text, int available) {
  const int width = static_cast<int>(TextSize(dc, text).cx);
  if (width < available) return text;
  const int length = static_cast<int>(text.size());
  if (length < 4) return "";
  const int dots = static_cast<int>(TextSize(dc, "...").cx);
  int count = std::min(length, width > 0 ? static_cast<int>(static_cast<long long>(length) * available / width) : 0);
  while (count > 0 && static_cast<int>(TextSize(dc, text.substr(0, static_cast<size_t>(count))).cx) + dots >= available)
    --count;
  return text.substr(0, static_cast<size_t>(count)) + "...";
}

void CDataBaseGalleryView::DrawCell(HDC dc, int index, const RECT& cell) {
  // Cells scrolled out of view are skipped. Slots after the last item are still filled, as nothing
  // else erases the background.
  if (index < m_columns * m_firstRow || index >= m_columns * (m_firstRow + m_rowsInView)) return;
  if (index >= m_count) {
    FillRectFast(dc, cell, kBackground);
    return;
  }
  // A reference, so that a bitmap made or dropped below changes the list itself.
  HBITMAP& bitmap = m_bitmaps[static_cast<size_t>(index)];
  bool loaded = false;
  {
    std::lock_guard<std::mutex> hold(m_items->lock);
    Items::Item& item = m_items->items[static_cast<size_t>(index)];
    if (!bitmap && item.picture) {
      bitmap = CreateBitmapFromPackedDib(item.picture.get());
      item.picture.reset();
    }
    loaded = item.loaded;
  }
  // Called after the lock is released, because LoadItem takes the same mutex, which is not
  // recursive.
  if (!bitmap && !loaded) LoadItem(index);
  const bool lit = IsHighlighted(index);
  const COLORREF fill = lit ? ::GetSysColor(COLOR_HIGHLIGHT) : kBackground;
  const COLORREF ink = lit ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : ::GetSysColor(COLOR_BTNTEXT);
  std::vector<std::string> captions;
  HGDIOBJ oldFont = m_captionFont ? ::SelectObject(dc, m_captionFont) : nullptr;
  const int lineHeight = CaptionHeight();
  for (const std::string& caption : GetCaptions(index))
    if (!caption.empty()) captions.push_back(ShortenCaption(dc, caption, kCellWidth - 10));
  // Frames: the focus band on the current item, two raised edges, the fill.
  RECT r = cell;
  FillRectFast(dc, r, kBackground);
  // Both branches take 5 pixels from each side (1 + 3 + 1 with the band), so the contents do not
  // shift when the cell becomes current.
  if (index == m_current) {
    FrameRectColor(dc, r, RGB(0, 0, 0));
    ::InflateRect(&r, -1, -1);
    InvertFocusBand(dc, r, 3, POINT{cell.left, cell.top});
    ::InflateRect(&r, -3, -3);
    FrameRectColor(dc, r, RGB(0, 0, 0));
    ::InflateRect(&r, -1, -1);
  } else {
    ::InflateRect(&r, -5, -5);
  }
  Draw3dFrame(dc, r, FALSE);
  ::InflateRect(&r, -1, -1);
  Draw3dFrame(dc, r, FALSE);
  ::InflateRect(&r, -1, -1);
  FillRectFast(dc, r, fill);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ink);
  int bottom = r.bottom;
  // Captions are stacked upwards from the bottom edge, the last one lowest; the picture gets the
  // height that is left.
  for (auto it = captions.rbegin(); it != captions.rend(); ++it) {
    RECT line{r.left + 3, bottom - lineHeight, r.right - 3, bottom};
    ::DrawTextA(dc, it->c_str(), -1, &line, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    bottom -= lineHeight;
  }
  if (bitmap) {
    RECT picture{r.left, r.top, r.right, bottom};
    RECT size{};
    if (!GetBitmapRect(bitmap, &size) || !DrawBitmapCentered(dc, bitmap, picture, fill)) {
      // A bitmap that cannot be measured or drawn is given up and the row is read again, which
      // brings back the stored picture or puts the path up for the worker.
      DeleteObject(bitmap);
      bitmap = nullptr;
      LoadItem(index);
    }
  }
  if (oldFont) ::SelectObject(dc, oldFont);
}

// Redraws one cell outside WM_PAINT when its picture arrives. The view may have scrolled since the
// message was posted, so the row is checked against the present one: item 13 with 4 columns and
// first row 2 is row 1, column 1.
void CDataBaseGalleryView::DrawCellNow(int index) {
  if (!m_hWnd || m_columns <= 0) return;
  const int row = index / m_columns - m_firstRow, column = index % m_columns, cell = GetCellHeight();
  if (row < 0 || row >= m_rowsInView) return;
  RECT r{column * kCellWidth, row * cell, (column + 1) * kCellWidth, (row + 1) * cell};
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  // Keeps the cell from painting over the scroll bar.
  RECT clip{0, 0, m_clientWidth - m_barWidth, m_clientHeight};
  HRGN region = ::CreateRectRgnIndirect(&clip);
  ::SelectClipRgn(dc, region);
  DrawCell(dc, index, r);
  ::SelectClipRgn(dc, nullptr);
  ::DeleteObject(region);
  ::ReleaseDC(m_hWnd, dc);
}

void CDataBaseGalleryView::OnDraw(CDC* pdc) {
  HDC dc = pdc->GetSafeHdc();
  const int cell = GetCellHeight();
  RECT clip{0, 0, m_clientWidth - m_barWidth, m_clientHeight};
  HRGN region = ::CreateRectRgnIndirect(&clip);
  ::SelectClipRgn(dc, region);
  for (int row = m_firstRow; row < m_firstRow + m_rowsInView; ++row)
    for (int column = 0; column < m_columns; ++column) {
      RECT r{column * kCellWidth, (row - m_firstRow) * cell, (column + 1) * kCellWidth, (row - m_firstRow + 1) * cell};
      DrawCell(dc, row * m_columns + column, r);
    }
  // The strip right of the last column belongs to no cell, so it is filled separately.
  RECT rest{m_columns * kCellWidth, 0, m_clientWidth - m_barWidth, m_clientHeight};
  if (rest.right > rest.left) FillRectFast(dc, rest, kBackground);
  ::SelectClipRgn(dc, nullptr);
  ::DeleteObject(region);
}

void CDataBaseGalleryView::Repaint() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CDataBaseGalleryView::MakeCurrentRecord() {
  if (m_document && m_count > 0) m_document->SelectRecord(m_current);
}

// Takes its ends in either order, both included, and stops at the first record the document
// refuses.
void CDataBaseGalleryView::SelectRange(int a, int b) {
  if (!m_document) return;
  for (int i = std::min(a, b); i <= std::max(a, b); ++i)
    if (!m_document->SetRecordSelected(i)) break;
}

// Makes the pressed cell current but leaves the selection until the button is released, so a drag
// can begin with the selection as it stands.
void CDataBaseGalleryView::OnButtonDown(UINT flags, POINT p) {
  if (m_hWnd) ::SetCapture(m_hWnd);
  m_pressed = HitTest(p.x, p.y);
  if (m_pressed == -1) return;
  // The anchor is taken from the old current cell, so this precedes the change of m_current. With
  // item 3 current, Shift and a press on 7 make 3 the anchor, and the release selects 3 to 7.
  if (!(flags & MK_SHIFT))
    m_anchor = -1;
  else if (m_anchor == -1)
    m_anchor = m_current;
  m_current = std::max(0, std::min(m_pressed, m_count - 1));
  Repaint();
  MakeCurrentRecord();
}

// A drag begins when the pointer leaves the pressed cell. m_pressed is cleared first, so that a
// later button release does not count as a click.
void CDataBaseGalleryView::OnMove(POINT p) {
  if (m_pressed == -1 || HitTest(p.x, p.y) == m_pressed) return;
  m_pressed = -1;
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_dragDrop.StartDrag(m_document);
  Repaint();
}

// Counts as a click only if released over the pressed cell. A plain click clears the selection,
// Shift selects from the anchor, Ctrl toggles one record, and both keys add the range to what is
// selected.
void CDataBaseGalleryView::OnButtonUp(UINT flags, POINT p) {
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  const int pressed = m_pressed;
  m_pressed = -1;
  if (pressed == -1 || HitTest(p.x, p.y) != pressed || !m_document) return;
  if (!(flags & MK_CONTROL)) {
    m_document->ClearRecordSelected(-1);
    if (m_anchor != -1) SelectRange(m_anchor, pressed);
  } else if (m_anchor != -1) {
    SelectRange(m_anchor, pressed);
  } else if (m_document->IsRecordSelected(pressed)) {
    m_document->ClearRecordSelected(pressed);
  } else {
    m_document->SetRecordSelected(pressed);
  }
  Repaint();
}

void CDataBaseGalleryView::OnDoubleClick(UINT flags, POINT p) {
  if ((flags & (MK_SHIFT | MK_CONTROL)) || !m_document || HitTest(p.x, p.y) == -1) return;
  // Uses m_current, since the first press of the double click has already made its cell current.
  m_document->LoadRecordAt(m_current, FALSE);
  if (m_document->IsRecordSelected(m_current)) m_document->ClearRecordSelected(m_current);
  Repaint();
}

void CDataBaseGalleryView::OnKey(UINT key) {
  const bool shift = Down(VK_SHIFT), control = Down(VK_CONTROL);
  const bool navigation = key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_LEFT ||
                          key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
  if (!navigation) {
    PostDatabaseCommandKey(m_hWnd, key);
    return;
  }
  if (!shift) {
    if (m_document) m_document->ClearRecordSelected(-1);
    m_anchor = -1;
  } else if (m_anchor == -1) {
    m_anchor = m_current;
  }
  const int c = m_columns, last = m_count - 1, column = m_current % c;
  // With no items last is -1, and the outer max still yields 0.
  auto clamp = [&](int v) { return std::max(0, std::min(v, last)); };
  switch (key) {
    case VK_PRIOR:
      // Scrolls a page and moves the current cell only if it would drop below the view, keeping
      // its column. With 4 columns, 3 rows per page and first row 5, item 22 (row 5, column 2)
      // gives first row 2 and item 4 * 4 + 2 = 18.
      if (m_firstRow >= 1) {
        SetFirstRow(std::max(0, m_firstRow - m_rowsPerPage));
        const int lastVisibleRow = m_firstRow + m_rowsPerPage - 1;
        if (m_current / c > lastVisibleRow) m_current = clamp(lastVisibleRow * c + column);
      }
      break;
    case VK_NEXT:
      // The mirror case: a current cell left above the view moves to the first visible row, or to
      // the last item if that row is too short.
      if (m_firstRow < m_lastFirstRow) {
        SetFirstRow(std::min(m_lastFirstRow, m_firstRow + m_rowsPerPage));
        if (m_current / c < m_firstRow) m_current = clamp(m_firstRow * c + column);
      }
      break;
    case VK_END:
      if (control) {
        SetFirstRow(std::max(0, TotalRows() - m_rowsPerPage));
        m_current = clamp(last);
      } else if (column != c - 1) {
        // The limit matters in a part-filled last row, where the last column has no item.
        m_current = clamp(m_current - column + c - 1);
        KeepCurrentInView();
      }
      break;
    case VK_HOME:
      if (control) {
        m_current = 0;
        SetFirstRow(0);
      } else if (column != 0) {
        m_current -= column;
        KeepCurrentInView();
      }
      break;
    case VK_LEFT:
      if (column != 0) --m_current, KeepCurrentInView();
      break;
    case VK_RIGHT:
      // Left and Right stay within the row; they do not wrap to the next one.
      if (m_current + 1 <= last && (m_current + 1) / c == m_current / c) ++m_current, KeepCurrentInView();
      break;
    case VK_UP:
      if (m_current - c >= 0) m_current -= c, KeepCurrentInView();
      break;
    case VK_DOWN:
      // Does nothing if no item lies straight below: with 10 items in 4 columns, item 6 would go
      // to 10, past the last index 9.
      if (m_current + c <= last) m_current += c, KeepCurrentInView();
      break;
  }
  // The range is built anew at each key, so it can shrink as well as grow when the current cell
  // moves back towards the anchor.
  if (m_anchor != -1 && m_document) {
    m_document->ClearRecordSelected(-1);
    SelectRange(m_current, m_anchor);
  }
  Repaint();
  MakeCurrentRecord();
}

void CDataBaseGalleryView::OnScroll(UINT code, int position) {
  int row = m_firstRow;
  switch (code) {
    case SB_LINEUP: row -= 1; break;
    case SB_LINEDOWN: row += 1; break;
    case SB_PAGEUP: row -= m_rowsPerPage; break;
    case SB_PAGEDOWN: row += m_rowsPerPage; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: row = position; break;
    default: return;
  }
  // The upper limit is applied here because SetFirstRow checks only for rows below 0. The current
  // cell stays where it is, even if it scrolls out of view.
  SetFirstRow(std::max(0, std::min(row, m_lastFirstRow)));
  Repaint();
  MakeCurrentRecord();
}

LRESULT CDataBaseGalleryView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts keep the sign. While the mouse is captured, the pointer can be left of or above the
  // window, and -5 would otherwise arrive as 65531.
  const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_ERASEBKGND:
      // Reports the background as erased, because drawing fills the whole area itself and an extra
      // erase would flicker.
      return TRUE;
    case WM_SIZE:
      Layout(LOWORD(lParam), HIWORD(lParam));
      Repaint();
      return 0;
    case kThumbnailReadyMessage:
      DrawCellNow(static_cast<int>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      CDatabaseRecordView::WindowProc(message, wParam, lParam);
      OnButtonDown(static_cast<UINT>(wParam), p);
      return 0;
    case WM_MOUSEMOVE:
      OnMove(p);
      return 0;
    case WM_LBUTTONUP:
      CDatabaseRecordView::WindowProc(message, wParam, lParam);
      OnButtonUp(static_cast<UINT>(wParam), p);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(static_cast<UINT>(wParam), p);
      return 0;
    case WM_KEYDOWN:
      OnKey(static_cast<UINT>(wParam));
      return 0;
    case WM_VSCROLL:
      // Only messages from the gallery's own bar scroll it; others go on to the base class.
      if (reinterpret_cast<HWND>(lParam) == m_scrollBar && m_scrollBar) {
        OnScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
      }
      break;
    case WM_DESTROY:
      // Done here and not left to the destructor, because the window goes first: the worker is
      // stopped and the handle cleared, so no message is posted to a window that is gone.
      StopViewWorker(m_worker);
      {
        std::lock_guard<std::mutex> hold(m_items->lock);
        m_items->notify = nullptr;
      }
      break;
  }
  return CDatabaseRecordView::WindowProc(message, wParam, lParam);
}
