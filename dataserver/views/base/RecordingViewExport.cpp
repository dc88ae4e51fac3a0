// CRecordingView's export: bitmaps, metafiles, the clipboard and drags.
// The pictures come from the subclasses' rendering operations; the base
// gives every view one picture, its image area as the screen shows it.
#include <algorithm>
#include <cstring>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/status/RecordingViewStatusDialogBar.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/OleDataSource.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kMsgNoImageData = 0x12000D48u;            // "No valid image data avaliable for painting."
constexpr DWORD kMsgOutOfDrawingResources = 0x13000D5Cu;  // "Out of drawing resources."
constexpr DWORD kMsgClipboardLowOnMemory = 0x13000D1Du;   // "System is low on memory."
constexpr char kMetafileDescription[] = "KQV770";
constexpr int kMaxPictures = 1024;  // records of each kind one view may give

// The first window below `parent` (at any depth) whose object is a T.
template <class T>
T* FindChildBar(HWND parent) {
  // The callback captures nothing, since Windows needs a plain function pointer; the result
  // travels through this struct by way of the LPARAM.
  struct Search {
    T* found = nullptr;
  } search;
  if (!parent) return nullptr;
  ::EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        // A window without a C++ object gives null here, and the cast passes the null on, so the
        // search continues. The first match ends the enumeration.
        s->found = dynamic_cast<T*>(CWnd::FromHandlePermanent(window));
        return s->found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A fresh memory DC may have had no bitmap: the selection is checked, not the old one.
bool IsSelected(HDC dc, HBITMAP bitmap) { return dc && bitmap && ::GetCurrentObject(dc, OBJ_BITMAP) == bitmap; }

// GHND makes the block movable and zero-filled, so it has to be locked before its contents can be
// reached.
HGLOBAL NewBlock(SIZE_T bytes) { return GlobalAlloc(GHND, bytes); }

}  // namespace

HBITMAP CRecordingView::RenderToBitmap(BOOL dib) {
  RECT area{};
  GetImageArea(&area);  // the client area less the scroll bars
  return RenderPartToBitmap(dib, area);
}

// Computes how much of the recording one screen pixel covers, in the unit of the voxel size. With
// 512 samples of 0.5 each shown 1024 pixels wide, x becomes 0.5 * 512 / 1024 = 0.25. The outputs
// may already be written when the last test returns FALSE, so use them only after TRUE.
BOOL CRecordingView::GetPicturePixelSize(double* x, double* y) const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  RECT image{};
  if (!x || !y || m_viewMode != kViewModeXY || !store || !store->HasData() || !CalcImageRect(&image)) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  const LONG cx = image.right - image.left, cy = image.bottom - image.top;
  // An empty image rectangle would lead to a division by zero below; a recording of fewer than two
  // lines is refused as well.
  if (cx <= 0 || cy <= 0 || g.m_nLines < 2) return FALSE;
  *x = store->GetVoxelSizeX() * g.m_nSamples / cx;
  *y = store->GetVoxelSizeY() * g.m_nLines / cy;
  return *x > 0 && *y > 0;
}

BOOL CRecordingView::DrawRenderingFitted(CDC* dc, const RECT& rect, BOOL dib) {
  if (!dc) return FALSE;
  HBITMAP bitmap = RenderToBitmap(dib);  // reports when it cannot be made
  if (!bitmap) return FALSE;
  const BOOL drawn = DrawBitmapFitted(dc->GetSafeHdc(), rect, bitmap);
  ::DeleteObject(bitmap);
  if (!drawn) ReportMessage(kMsgOutOfDrawingResources);
  return drawn;
}

// Draws the part of the image that lies inside the image area, so neither the margins around the
// image nor what is scrolled out of sight gets into rect. An image entirely out of view gives
// FALSE without a message.
BOOL CRecordingView::DrawShownImageFitted(CDC* dc, const RECT& rect) {
  RECT image{}, area{}, shown{};
  GetImageArea(&area);
  if (!dc || !CalcImageRect(&image) || !::IntersectRect(&shown, &image, &area)) return FALSE;
  HBITMAP bitmap = RenderPartToBitmap(TRUE, shown);  // reports when it cannot be made
  if (!bitmap) return FALSE;
  const BOOL drawn = DrawBitmapFitted(dc->GetSafeHdc(), rect, bitmap);
  ::DeleteObject(bitmap);
  if (!drawn) ReportMessage(kMsgOutOfDrawingResources);
  return drawn;
}

// The bitmap is white before draw runs and belongs to the caller on success. A missing window, an
// empty size, a failed GDI call and a draw that returns FALSE all end in the same place: the
// bitmap is deleted, the message is reported and null is returned.
HBITMAP CRecordingView::DrawIntoNewBitmap(BOOL dib, int cx, int cy, const std::function<BOOL(HDC)>& draw) {
  HDC window = m_hWnd ? ::GetDC(m_hWnd) : nullptr;
  HBITMAP bitmap = nullptr;
  if (window && cx > 0 && cy > 0) {
    if (dib) {
      BITMAPINFO info{};
      // At 24 bits a pixel no colour table is needed, and the positive height makes the rows run
      // bottom-up.
      info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), cx, cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
      void* bits = nullptr;
      bitmap = ::CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    } else {
      bitmap = ::CreateCompatibleBitmap(window, cx, cy);
    }
  }
  // Each step tests the handle from the step before, so a failure falls through to the common
  // cleanup without an early return.
  HDC memory = bitmap ? ::CreateCompatibleDC(window) : nullptr;
  HGDIOBJ old = memory ? ::SelectObject(memory, bitmap) : nullptr;
  BOOL drawn = FALSE;
  if (IsSelected(memory, bitmap)) {
    const RECT all{0, 0, cx, cy};
    ::FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The old bitmap is selected back right after drawing, because a bitmap still selected into a
    // DC cannot be deleted or handed to the clipboard.
    drawn = draw(memory);
    ::SelectObject(memory, old);
  }
  if (memory) ::DeleteDC(memory);
  if (window) ::ReleaseDC(m_hWnd, window);
  if (!drawn) {
    if (bitmap) ::DeleteObject(bitmap);
    ReportMessage(kMsgOutOfDrawingResources);
    return nullptr;
  }
  return bitmap;
}

// The part is given in client coordinates, and its size becomes the size of the bitmap. An empty
// part is not caught here but fails in DrawIntoNewBitmap.
HBITMAP CRecordingView::RenderPartToBitmap(BOOL dib, const RECT& part) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) {
    ReportMessage(kMsgNoImageData);
    return nullptr;
  }
  const int cx = part.right - part.left, cy = part.bottom - part.top;
  return DrawIntoNewBitmap(dib, cx, cy, [&](HDC memory) {
    // A view that renders by itself returns nonzero and is given the offset that moves the part's
    // corner to the origin. For the others, OnDraw is used as a fallback.
    if (!RenderToDC(memory, -part.left, -part.top, cx, cy)) {
      // The picture the window paints: OnDraw in scrolled client
      // coordinates, the part's corner at the bitmap's origin.
      const CPoint scroll = GetScrollPosition();
      ::SetViewportOrgEx(memory, -(part.left + scroll.x), -(part.top + scroll.y), nullptr);
      // With part.left at 10 and a horizontal scroll position of 200, the viewport origin is -210.
      // What OnDraw puts at x = 210, seen in the window at client x 10, then lands in column 0 of
      // the bitmap.
      CDC dc(memory);
      OnDraw(&dc);
    }
    return TRUE;
  });
}

HBITMAP CRecordingView::RenderShownImageToBitmap(BOOL dib) {
  RECT image{}, area{}, part{};
  if (!m_hWnd) return nullptr;
  UpdateScrollSizes();
  GetImageArea(&area);  // the client area less the scroll bars
  // Without an image the empty part reports the missing data.
  if (!CalcImageRect(&image)) return RenderPartToBitmap(dib, part);
  // An image wholly outside the visible area gives null without a message.
  if (!::IntersectRect(&part, &image, &area)) return nullptr;
  return RenderPartToBitmap(dib, part);
}

// Halves both sides until the picture has at most 4,410,000 pixels: 4096 by 4096 becomes 2048 by
// 2048, or 4,194,304, after one step. kMinZoomIndex limits the number of steps, so a huge image
// may stay above the limit. No side drops below 1.
SIZE CRecordingView::MetafilePictureSize(SIZE image) {
  constexpr long long kMaxPixels = 2100LL * 2100;
  // The product of two LONG sides can exceed 32 bits, hence long long.
  long long cx = std::max<LONG>(1, image.cx), cy = std::max<LONG>(1, image.cy);
  for (int zoom = 0; zoom > kMinZoomIndex && cx * cy > kMaxPixels; --zoom) {
    cx = std::max(1LL, cx / 2);
    cy = std::max(1LL, cy / 2);
  }
  return SIZE{static_cast<LONG>(cx), static_cast<LONG>(cy)};
}

// The base class has one picture, index 0: the image clipped to the client area and moved to the
// origin. An image from x = -50 to 400 in a client area 800 wide gives a width of 400.
// DrawToMetafile repeats this intersection, and both have to agree or the picture is stretched out
// of proportion.
BOOL CRecordingView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  RECT client{}, image{}, shown{};
  if (index != 0 || !rect || !m_hWnd || !CalcImageRect(&image)) return FALSE;
  ::GetClientRect(m_hWnd, &client);
  if (!::IntersectRect(&shown, &image, &client)) return FALSE;
  *rect = RECT{0, 0, shown.right - shown.left, shown.bottom - shown.top};
  if (scale) *scale = 1.0;
  if (flags) *flags = 1;
  return TRUE;
}

BOOL CRecordingView::DrawToMetafile(CDC* dc, int index, const RECT* rect, double, double) {
  RECT client{}, image{}, shown{};
  if (index != 0 || !dc || !rect || !m_hWnd || !CalcImageRect(&image)) return FALSE;
  ::GetClientRect(m_hWnd, &client);
  if (!::IntersectRect(&shown, &image, &client)) return FALSE;
  // The whole window's picture whatever the view's own bitmap shows.
  RECT all{};
  ::GetClientRect(m_hWnd, &all);
  // The rendered part starts at the client origin, so client coordinates are also pixel positions
  // in this bitmap and shown can serve as the source rectangle.
  HBITMAP bitmap = RenderPartToBitmap(TRUE, all);
  if (!bitmap) return FALSE;
  HDC memory = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = memory ? ::SelectObject(memory, bitmap) : nullptr;
  BOOL ok = FALSE;
  if (IsSelected(memory, bitmap)) {
    // A metafile DC records a copy of the pixels, so the bitmap and its DC can be deleted straight
    // afterwards.
    ok = ::StretchBlt(dc->GetSafeHdc(), rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                      memory, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, SRCCOPY);
    ::SelectObject(memory, old);
  }
  if (memory) ::DeleteDC(memory);
  ::DeleteObject(bitmap);
  return ok;
}

// Picks a scale for the image on the page and centres the scaled picture. A 300 by 200 image on a
// 1000 by 800 page gets scale 3, since 900 by 600 fits and 1200 does not, and its corner lands at
// (50, 100). The right and bottom edges of rect use the unscaled image size; the scale is returned
// separately.
BOOL CRecordingView::LayoutImageItem(SIZE image, const RECT& page, RECT* rect, double* scaleX, double* scaleY,
                                     int* keepAspect, int* drawsScaled) {
  if (!rect || image.cx <= 0 || image.cy <= 0) return FALSE;
  const double a = image.cx, b = image.cy, width = page.right - page.left, height = page.bottom - page.top;
  double scale = 1.0;
  // An image smaller than the page grows by the largest whole factor from 9 down to 2 that fits;
  // if none does, it keeps scale 1.
  if (a < width && b < height) {
    for (int k = 9; k >= 2; --k)
      if (k * a <= width && k * b <= height) {
        scale = k;
        break;
      }
  } else {
    // Other images shrink to the first step that is strictly smaller than the page: 1200 by 900 on
    // 1000 by 800 gets 0.75, giving 900 by 675. The value 0.25 is the floor and is used even when
    // the image still does not fit.
    scale = 0.25;
    for (double s : {1.0, 0.75, 0.5})
      if (a * s < width && b * s < height) {
        scale = s;
        break;
      }
  }
  if (scaleX) *scaleX = scale;
  if (scaleY) *scaleY = scale;
  if (keepAspect) *keepAspect = 1;
  if (drawsScaled) *drawsScaled = 0;
  const LONG left = static_cast<LONG>((page.left + page.right - a * scale) / 2);
  const LONG top = static_cast<LONG>((page.top + page.bottom - b * scale) / 2);
  *rect = RECT{left, top, left + image.cx, top + image.cy};
  return TRUE;
}

BOOL CRecordingView::GetScanInfoTable(CTextTable* table, int index) {
  CFrameWnd* frame = GetParentFrame();
  HWND frameWindow = frame ? frame->m_hWnd : nullptr;
  if (index != 0 || !table || !frameWindow) return FALSE;
  // The window's own bar set, else bars some other owner docked in the frame.
  CImageWindowBars* bars = GetBars();
  CRecordingViewStatusDialogBar* bar = bars ? bars->StatusBar() : FindChildBar<CRecordingViewStatusDialogBar>(frameWindow);
  CDisplayDialogBar* display = bars ? bars->Display() : FindChildBar<CDisplayDialogBar>(frameWindow);
  // Both bars have to be found, and the display bar's info state has to be on; otherwise the view
  // gives no table.
  if (!bar || !display || !display->IsInfoDown()) return FALSE;
  return bar->FillTextTable(table);
}

// The structure is filled in only on success, and its metafile then belongs to the caller.
// DragCopy relies on this when it deletes hMF after a later failure.
int CRecordingView::CreateMetafilePicture(tagMETAFILEPICT* out) {
  if (!out || !m_hWnd) return 0;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  ::OffsetRect(&window, -window.left, -window.top);
  const LONG xExt = window.right * 10, yExt = window.bottom * 10;
  HDC dc = ::CreateMetaFile(nullptr);
  if (!dc) return 0;
  // The mapping is recorded for players that scale to the extents.
  ::SetMapMode(dc, MM_ANISOTROPIC);
  ::SetWindowOrgEx(dc, 0, 0, nullptr);
  {
    // The inner scope ends the wrapper's life before CloseMetaFile makes the DC handle invalid.
    CDC metafile(dc);
    DrawToMetafile(&metafile, 0, &window, 12.0, 12.0);
  }
  HMETAFILE picture = ::CloseMetaFile(dc);
  if (!picture) return 0;
  out->mm = MM_ANISOTROPIC;
  out->xExt = xExt;
  out->yExt = yExt;
  out->hMF = picture;
  return 1;
}

// A null result has two meanings that more tells apart: 0 says there is no picture with this
// index, 1 says that it exists but could not be made. FillDataObject stops at the first and skips
// the second.
HENHMETAFILE CRecordingView::CreateEnhancedMetafile(int index, int* cx, int* cy, DWORD* flags, int* more) {
  if (more) *more = 0;
  RECT rect{};
  double scale = 1.0;
  DWORD pictureFlags = 0;
  if (!CalcMetafileExtent(index, &rect, &scale, &pictureFlags)) return nullptr;
  if (more) *more = 1;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return nullptr;
  HDC screen = ::GetDC(nullptr);
  if (!screen) return nullptr;
  // These figures convert pixels to the frame's unit. On a screen 1920 pixels and 480 mm wide, a
  // picture of 400 pixels gets a frame width of 400 * 480 * 100 / 1920 = 10000, which is 100 mm.
  const double resolutionX = ::GetDeviceCaps(screen, HORZRES), resolutionY = ::GetDeviceCaps(screen, VERTRES);
  const double millimetresX = ::GetDeviceCaps(screen, HORZSIZE), millimetresY = ::GetDeviceCaps(screen, VERTSIZE);
  // Both resolutions are divisors below, so a device that reports zero ends the work here, after
  // the screen DC is released.
  if (resolutionX < 1e-10 || resolutionY < 1e-10) {
    ::ReleaseDC(nullptr, screen);
    return nullptr;
  }
  if (cx) *cx = width;
  if (cy) *cy = height;
  if (flags) *flags = pictureFlags;
  // The frame in 0.01 mm of the screen the pixels are measured on.
  const RECT frame{0, 0, static_cast<LONG>(width * millimetresX * 100 / resolutionX),
                   static_cast<LONG>(height * millimetresY * 100 / resolutionY)};
  HDC dc = ::CreateEnhMetaFile(screen, nullptr, &frame, kMetafileDescription);
  ::ReleaseDC(nullptr, screen);
  if (!dc) return nullptr;
  // Window and viewport extents are equal: one unit a pixel.
  ::SetMapMode(dc, MM_ANISOTROPIC);
  ::SetWindowOrgEx(dc, 0, 0, nullptr);
  ::SetViewportOrgEx(dc, 0, 0, nullptr);
  ::SetWindowExtEx(dc, width, height, nullptr);
  ::SetViewportExtEx(dc, width, height, nullptr);
  const RECT target{0, 0, width, height};
  {
    CDC metafile(dc);
    DrawToMetafile(&metafile, index, &target, scale, scale);
  }
  return ::CloseEnhMetaFile(dc);
}

// Appends the enhanced metafiles first, then the archived image items, then the text tables. A
// record the block refuses ends its own group, and the next group is still tried.
BOOL CRecordingView::FillDataObject(CClipboardRecordBlock* block) {
  if (!block) return FALSE;
  // A view that claims pictures without end stops at the cap.
  for (int index = 0; index < kMaxPictures; ++index) {
    int cx = 0, cy = 0, more = 0;
    DWORD flags = 0;
    HENHMETAFILE metafile = CreateEnhancedMetafile(index, &cx, &cy, &flags, &more);
    if (!metafile) {
      if (!more) break;
      continue;
    }
    // The block does not take over the metafile handle, so it is deleted here whether or not the
    // record was added.
    const BOOL added = block->AppendMetafile(metafile, {cx, cy, -1, -1, static_cast<int32_t>(flags)});
    ::DeleteEnhMetaFile(metafile);
    if (!added) break;
  }
  {
    CParameterArchive archive;
    archive.StartWriting();
    for (int item = 0; item < kMaxPictures; ++item) {
      int cx = 0, cy = 0;
      DWORD flags = 0;
      if (!ExportImageItem(&archive, item, &cx, &cy, &flags)) break;
      if (!block->AppendArchive(archive, {cx, cy, -1, -1, static_cast<int32_t>(flags)})) break;
      // The archive is started again for the next item, as it was before the first.
      archive.StartWriting();
    }
  }
  CTextTable table;
  table.Clear();
  // The condition does the work: it fetches a table, appends it and stops at the first call that
  // fails. Clearing in the body keeps the rows of one table out of the next.
  for (int k = 0; k < kMaxPictures && GetScanInfoTable(&table, k) && block->AppendTextTable(table, {-1, -1, -1, -1, 1});
       ++k)
    table.Clear();
  // TRUE does not mean that anything was added; callers test IsEmpty for that.
  return TRUE;
}

namespace {

// The view's own-format block onto the open clipboard; FALSE when the view
// gave nothing or the clipboard refused it.
BOOL PutOwnFormat(CRecordingView& view) {
  CClipboardRecordBlock block;
  view.FillDataObject(&block);
  if (block.IsEmpty()) return FALSE;
  HGLOBAL data = block.Detach();
  // Once this call succeeds, the system owns the memory and it must not be freed here. A refused
  // block still belongs to this function.
  if (::SetClipboardData(block.GetFormat(), data)) return TRUE;
  GlobalFree(data);
  return FALSE;
}

}  // namespace

BOOL CRecordingView::CopyDataToClipboard() {
  // The pictures are made first: a view that gives none leaves the
  // clipboard closed.
  CClipboardRecordBlock block;
  FillDataObject(&block);
  if (block.IsEmpty() || !::OpenClipboard(m_hWnd)) return FALSE;
  HGLOBAL data = block.Detach();
  const BOOL set = ::SetClipboardData(block.GetFormat(), data) != nullptr;
  // Ownership passes as in PutOwnFormat: only a refused block is freed here.
  if (!set) GlobalFree(data);
  ::CloseClipboard();
  return set;
}

namespace {

// The bitmap (taken over) alone on the clipboard, the view's own format
// beside it when asked; low memory is reported.
BOOL PutBitmapOnClipboard(CRecordingView& view, HBITMAP bitmap, bool ownFormat) {
  if (!bitmap) return FALSE;
  const BOOL opened = ::OpenClipboard(view.m_hWnd);
  BOOL handed = FALSE;
  // EmptyClipboard has to come before the data is set: it drops the earlier contents and makes the
  // view's window the clipboard owner.
  if (opened && ::EmptyClipboard()) handed = ::SetClipboardData(CF_BITMAP, bitmap) != nullptr;
  // The bitmap stays even when the own format cannot join it.
  if (handed && ownFormat)
    PutOwnFormat(view);
  else if (!handed)
    ReportMessage(kMsgClipboardLowOnMemory);
  if (opened) ::CloseClipboard();
  // A bitmap the clipboard has accepted belongs to the system; in the other case it is still this
  // function's to delete.
  if (!handed) ::DeleteObject(bitmap);
  return handed;
}

}  // namespace

BOOL CRecordingView::CopyToClipboard() {
  // The update lock is held just while the bitmap is made and is released before the clipboard is
  // opened.
  BeginUpdate();
  HBITMAP bitmap = RenderToBitmap(FALSE);
  EndUpdate();
  return PutBitmapOnClipboard(*this, bitmap, true);
}

// When no bitmap could be made, the null ends the helper at once and the clipboard keeps its
// contents.
BOOL CRecordingView::CopyImageToClipboard() { return PutBitmapOnClipboard(*this, CreateImageBitmap(), false); }

// Offers the view's picture in three forms: a metafile picture, an enhanced metafile and the
// record block. The drag starts only when all three are ready. The result is 0 in either case, so
// it does not tell whether anything was dropped.
int CRecordingView::DragCopy() {
  HGLOBAL pictureBlock = NewBlock(sizeof(METAFILEPICT));
  HENHMETAFILE metafile = nullptr;
  CClipboardRecordBlock block;
  BOOL ready = FALSE;
  if (pictureBlock) {
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(pictureBlock));
    const BOOL made = picture && CreateMetafilePicture(picture);
    if (picture) GlobalUnlock(pictureBlock);
    int cx = 0, cy = 0, more = 0;
    DWORD flags = 0;
    if (made) metafile = CreateEnhancedMetafile(0, &cx, &cy, &flags, &more);
    ready = metafile && block.AppendMetafile(metafile, {cx, cy, -1, -1, 0});
    // The global block holds just a handle to the metafile, so freeing the block alone would leak
    // the metafile. With made FALSE there is no metafile in it to delete.
    if (made && !ready) {
      // The picture inside the block goes with it.
      if (auto* p = static_cast<METAFILEPICT*>(GlobalLock(pictureBlock))) {
        ::DeleteMetaFile(p->hMF);
        GlobalUnlock(pictureBlock);
      }
    }
  }
  if (!ready) {
    if (pictureBlock) GlobalFree(pictureBlock);
    if (metafile) ::DeleteEnhMetaFile(metafile);
    return 0;
  }
  COleDataSource source;
  STGMEDIUM picture{};
  picture.tymed = TYMED_MFPICT;
  picture.hGlobal = pictureBlock;
  // Cached data belongs to the data source from here on, which is why neither pictureBlock nor
  // metafile is freed after this point.
  source.CacheData(CF_METAFILEPICT, &picture);
  STGMEDIUM enhanced{};
  enhanced.tymed = TYMED_ENHMF;
  enhanced.hEnhMetaFile = metafile;
  source.CacheData(CF_ENHMETAFILE, &enhanced);
  source.CacheGlobalData(static_cast<CLIPFORMAT>(block.GetFormat()), block.Detach());
  source.DoDragDrop(DROPEFFECT_COPY, nullptr);
  // DoDragDrop returns when the drop or its cancellation is over; the cached handles are released
  // after that and not while a target may still read them.
  source.Empty();
  return 0;
}
