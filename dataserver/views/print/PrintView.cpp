// The print sheet view: its life with its bars and the clipboard chain,
// the page model and drawing the page.
#include "dataserver/views/print/PrintView.h"

#include <algorithm>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/views/print/PrintSheetGeometry.h"
#include "dataserver/views/print/PrinterDialog.h"
#include "dataserver/views/print/PrintSheetPainting.h"
#include "dataserver/views/print/PrintStrings.h"
#include "platform/afx/Dc.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CPrintView, CView)

BEGIN_MESSAGE_MAP(CPrintView, CView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_COMMAND(2531, OnPaste)
  ON_COMMAND(2528, OnDeleteItem)
  ON_COMMAND(2533, OnPrint)
  ON_COMMAND(2530, OnLandscape)
  ON_COMMAND(2532, OnPortrait)
  ON_COMMAND(2534, OnPrinterSetup)
  ON_COMMAND(1772, OnEnlarge)
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_COMMAND(2411, ApplyDrawingMode)
  ON_COMMAND(2413, ApplyDrawingMode)
  ON_COMMAND(2414, ApplyDrawingMode)
  ON_COMMAND(2415, ApplyDrawingMode)
  ON_COMMAND(2419, ApplyDrawingMode)
  ON_COMMAND(2422, ApplyDrawingMode)
  ON_COMMAND(2433, ApplyDrawingMode)
  ON_COMMAND(2434, ApplyDrawingMode)
  ON_COMMAND(2435, ApplyDrawingMode)
  ON_COMMAND(2437, ApplyDrawingMode)
  ON_COMMAND(2438, ApplyDrawingMode)
  ON_COMMAND(2439, ApplyDrawingMode)
  ON_COMMAND(2416, OnOverlayColor)
  ON_COMMAND(2423, OnOverlayLineWidth)
  ON_COMMAND(2418, OnOverlayDelete)
  ON_COMMAND(2440, OnOverlayText)
  ON_EN_CHANGE(3121, OnOverlayTextChange)
  ON_COMMAND(3121, OnOverlayFont)
  ON_MESSAGE(WM_DRAWCLIPBOARD, OnDrawClipboard)
  ON_MESSAGE(WM_CHANGECBCHAIN, OnChangeClipboardChain)
END_MESSAGE_MAP()

CPrintView::CPrintView() = default;

// OnDestroy releases the printer through ReleasePrinter; what m_printDialog still holds after that
// lives until the view itself goes.
CPrintView::~CPrintView() { print_sheet::FreePrinter(m_printDialog); }

// An index out of range gives null. The sheet keeps ownership, and the pointer survives restacking
// because the vector holds pointers to the items, not the items themselves.
CPrintSheetItem* CPrintView::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[index].get() : nullptr;
}

BOOL CPrintView::PreparePrinter(DWORD flags) {
  // The settings (device mode) are kept; only the device context is new.
  return print_sheet::PreparePrinter(m_printDialog, m_hWnd, flags);
}

void CPrintView::ReleasePrinter() { print_sheet::ReleasePrinter(m_printDialog); }

int CPrintView::OnCreate(LPCREATESTRUCT) {
  // A sheet without a printer still opens; it shows and prints nothing.
  PreparePrinter(PD_RETURNDEFAULT);
  // Needs the printer context made just above. Without one the page rectangle is empty and the
  // result FALSE, which is ignored here so that the sheet still opens.
  CalcPageLayout();
  if (!CreateBars()) {
    // CreateBars may stop halfway, so either bar can be null or lack a window. The windows go
    // first, then the objects that own them.
    for (CControlBar* bar : {static_cast<CControlBar*>(m_printBar.get()), static_cast<CControlBar*>(m_overlayBar.get())})
      if (bar && bar->m_hWnd) bar->DestroyWindow();
    m_printBar.reset();
    m_overlayBar.reset();
    ReportMessage(print_strings::kCannotCreateBars);
    // Returning -1 from WM_CREATE makes the window's creation fail. The clipboard chain and the
    // drop target are not joined yet at this point.
    return -1;
  }
  ReadOrientation();
  UpdateDeleteButton();
  // The returned window is the next one in the clipboard chain. It must be kept, because this view
  // has to pass the chain's messages on to it and name it again when leaving.
  m_nextClipboardViewer = SetClipboardViewer(m_hWnd);
  UpdatePasteButton();
  m_dropTarget.Register(this);
  // Applying the bar's width, tool and colour makes the overlay.
  ApplyBarToOverlay();
  return 0;
}

// On FALSE the bars made so far stay in their members, and OnCreate clears them away.
BOOL CPrintView::CreateBars() {
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return FALSE;
  // The frame must allow docking on both sides before DockControlBar can place a bar there.
  frame->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  m_printBar = std::make_unique<CPrintBar>();
  if (!m_printBar->CreateToolButtons() ||
      !m_printBar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_TOP | CBRS_FLYBY | CBRS_TOOLTIPS |
                                     CBRS_SIZE_DYNAMIC,
                          0))
    return FALSE;
  // Each bar may dock only at the side where it is placed: the print bar right, the overlay bar
  // left.
  m_printBar->EnableDocking(CBRS_ALIGN_RIGHT);
  frame->DockControlBar(m_printBar.get(), CBRS_ALIGN_RIGHT);
  m_overlayBar = std::make_unique<CPrintOverlayDialogBar>();
  if (!m_overlayBar->CreateToolButtons() ||
      !m_overlayBar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT | CBRS_FLYBY |
                                       CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC,
                            0))
    return FALSE;
  m_overlayBar->EnableDocking(CBRS_ALIGN_LEFT);
  frame->DockControlBar(m_overlayBar.get(), CBRS_ALIGN_LEFT);
  return TRUE;
}

// Asks the printer for its orientation without changing it. When it is not known, the orientation
// buttons are disabled and their last state is left alone.
void CPrintView::ReadOrientation() {
  if (!m_printBar) return;
  int landscape = 0;
  const BOOL known = ExchangeOrientation(FALSE, &landscape);
  m_printBar->EnableOrientation(known != FALSE);
  if (known) m_printBar->SetOrientation(landscape != 0);
}

void CPrintView::OnDestroy() {
  // Leaves the chain while m_hWnd is still a valid window; otherwise the viewer before this one
  // would go on sending to a dead handle.
  ChangeClipboardChain(m_hWnd, m_nextClipboardViewer);
  m_dropTarget.Revoke();
  m_items.clear();
  if (m_printBar && m_printBar->m_hWnd && ::IsWindow(m_printBar->m_hWnd)) m_printBar->DestroyWindow();
  if (m_overlayBar && m_overlayBar->m_hWnd && ::IsWindow(m_overlayBar->m_hWnd)) m_overlayBar->DestroyWindow();
  // The frame keeps plain pointers to its bars, so they are taken off its list before the objects
  // are deleted below.
  if (CFrameWnd* frame = GetParentFrame()) {
    if (m_printBar) frame->RemoveControlBar(m_printBar.get());
    if (m_overlayBar) frame->RemoveControlBar(m_overlayBar.get());
  }
  m_printBar.reset();
  m_overlayBar.reset();
  // Gives up the sheet's use of the overlay.
  UseOverlay(nullptr);
  ReleasePrinter();
}

LRESULT CPrintView::OnDrawClipboard(WPARAM wParam, LPARAM lParam) {
  UpdatePasteButton();
  // Each viewer must pass this message on, or the viewers behind it stop hearing of clipboard
  // changes.
  if (m_nextClipboardViewer) ::SendMessageA(m_nextClipboardViewer, WM_DRAWCLIPBOARD, wParam, lParam);
  return 0;
}

LRESULT CPrintView::OnChangeClipboardChain(WPARAM wParam, LPARAM lParam) {
  HWND removed = reinterpret_cast<HWND>(wParam);
  // wParam is the window that leaves and lParam the one after it. If the chain runs from this view
  // to B to C and B leaves, this view links to C; a removal further down is passed along instead.
  if (removed == m_nextClipboardViewer) m_nextClipboardViewer = reinterpret_cast<HWND>(lParam);
  else if (m_nextClipboardViewer) ::SendMessageA(m_nextClipboardViewer, WM_CHANGECBCHAIN, wParam, lParam);
  return 0;
}

void CPrintView::UpdatePasteButton() {
  // The block is made only to learn the number of the own clipboard format. The clipboard need not
  // be opened to ask whether that format is present.
  CClipboardRecordBlock block;
  if (m_printBar) m_printBar->EnablePaste(IsClipboardFormatAvailable(block.GetFormat()) != FALSE);
}

void CPrintView::UpdateDeleteButton() {
  // Call this after each change of the stack or the selection; the button does not follow them by
  // itself.
  if (m_printBar) m_printBar->EnableDelete(!m_items.empty() && m_selected);
}

void CPrintView::UpdateEnlargeControls() {
  if (!m_printBar) return;
  // Only the front item counts. The value is set before the control is enabled, and without a
  // suitable item the control keeps its old value but is disabled.
  const bool on = !m_items.empty() && m_items[0]->keepAspect;
  if (on) m_printBar->SetEnlargement(m_items[0]->scaleX);
  m_printBar->EnableEnlargement(on);
}

void CPrintView::OnEnlarge() {
  if (!m_printBar) return;
  // The command can arrive when no front item fits it, so the condition is tested again and the
  // control is brought back in line.
  if (m_items.empty() || !m_items[0]->keepAspect) {
    m_printBar->EnableEnlargement(false);
    return;
  }
  // Only the scales change; `rect` keeps the unscaled size, so repeated enlargements replace each
  // other and do not add up.
  m_items[0]->scaleX = m_items[0]->scaleY = m_printBar->GetEnlargement();
  // With a null device context this only recomputes the hit rectangles, which must match the new
  // size before the next mouse press.
  DrawSelectionFrame(nullptr, 0, 0);
  Invalidate(FALSE);
}

void CPrintView::OnSize(UINT, int, int) {
  // The layout comes first, since the two steps after it work from the page that it computes.
  // Items are held in page units, so a new window size leaves their rectangles valid.
  CalcPageLayout();
  KeepItemsOnPage();
  SetOverlayScreenMapping();
}

// Fits the paper into the client area and refreshes all page measures. A caller that is painting
// passes its own device context, so that the resolution is taken from there.
BOOL CPrintView::CalcPageLayout(HDC screen) {
  HDC printer = m_printDialog.hDC;
  if (!printer) {
    // An empty page rectangle marks a sheet without a printer.
    m_pageRect = RECT{};
    return FALSE;
  }
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  POINT paper{};
  // GETPHYSPAGESIZE gives the whole paper in device pixels, with the margins that the printer
  // cannot reach.
  if (Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &paper) <= 0) return FALSE;
  m_physicalPage = RECT{0, 0, paper.x, paper.y};
  // A screen context is borrowed only when the caller gave none, and only that one is released. If
  // none can be had, 96 dots per inch are assumed.
  HDC own = screen ? nullptr : ::GetDC(nullptr);
  HDC display = screen ? screen : own;
  const int screenX = display ? GetDeviceCaps(display, LOGPIXELSX) : 96;
  const int screenY = display ? GetDeviceCaps(display, LOGPIXELSY) : 96;
  if (own) ::ReleaseDC(nullptr, own);
  print_sheet::FitPage(client, SIZE{paper.x, paper.y}, screenX, screenY, GetDeviceCaps(printer, LOGPIXELSX),
                       GetDeviceCaps(printer, LOGPIXELSY), true, &m_pageRect);
  m_printableArea = RECT{0, 0, GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES)};
  // HORZRES and VERTRES give just the size of the printable area; the physical offsets place it on
  // the paper. With an offset of 100 and a width of 4760 it runs from 100 to 4860.
  OffsetRect(&m_printableArea, GetDeviceCaps(printer, PHYSICALOFFSETX), GetDeviceCaps(printer, PHYSICALOFFSETY));
  const int width = m_pageRect.right - m_pageRect.left;
  // Paper 4960 units wide shown on 620 pixels gives 8.0 units per pixel. A page without width
  // gives 1.0, which avoids dividing by zero.
  m_pageUnitsPerPixel = width > 0 ? static_cast<double>(paper.x) / width : 1.0;
  return TRUE;
}

// A null input counts as 0 and a null output is skipped, so a caller can convert a single
// coordinate. ScreenToPage is the inverse and follows the same rules.
void CPrintView::PageToScreen(int* outX, int* outY, const int* x, const int* y) const {
  POINT p = print_sheet::MapPoint(m_physicalPage, m_pageRect, x ? *x : 0, y ? *y : 0);
  if (outX) *outX = p.x;
  if (outY) *outY = p.y;
}

void CPrintView::ScreenToPage(int* outX, int* outY, const int* x, const int* y) const {
  POINT p = print_sheet::MapPoint(m_pageRect, m_physicalPage, x ? *x : 0, y ? *y : 0);
  if (outX) *outX = p.x;
  if (outY) *outY = p.y;
}

RECT CPrintView::ItemOnScreen(const CPrintSheetItem& item) const {
  // `rect` holds the unscaled size, so the scales are applied in page units first and both corners
  // are then mapped to the screen. The casts work because LONG and int are both 32 bits wide on
  // Windows.
  const RECT scaled = print_sheet::ScaledRect(item.rect, item.scaleX, item.scaleY);
  RECT r{};
  PageToScreen(reinterpret_cast<int*>(&r.left), reinterpret_cast<int*>(&r.top), reinterpret_cast<const int*>(&scaled.left),
               reinterpret_cast<const int*>(&scaled.top));
  PageToScreen(reinterpret_cast<int*>(&r.right), reinterpret_cast<int*>(&r.bottom),
               reinterpret_cast<const int*>(&scaled.right), reinterpret_cast<const int*>(&scaled.bottom));
  return r;
}

BOOL CPrintView::OnEraseBkgnd(CDC* dc) {
  RECT client{};
  GetClientRect(&client);
  // Only the surroundings of the page are filled. OnDraw copies the page's interior in one go, so
  // erasing it here would make it flicker.
  print_sheet::FillAroundPage(dc->m_hDC, client, m_pageRect);
  return TRUE;
}

BOOL CPrintView::DrawItems(HDC hdc, bool toPrinter, POINT offset) {
  const int pageWidth = m_physicalPage.right - m_physicalPage.left, pageHeight = m_physicalPage.bottom - m_physicalPage.top;
  const int viewWidth = toPrinter ? pageWidth : m_pageRect.right - m_pageRect.left;
  const int viewHeight = toPrinter ? pageHeight : m_pageRect.bottom - m_pageRect.top;
  // For the printer the paper's corner is moved left and up by `offset`. On the screen the target
  // is OnDraw's bitmap, which begins one pixel inside the page, so the page's corner lies at -1,
  // -1.
  const POINT origin = toPrinter ? POINT{m_physicalPage.left - offset.x, m_physicalPage.top - offset.y} : POINT{-1, -1};
  if (pageWidth <= 0 || pageHeight <= 0) return FALSE;
  SetMapMode(hdc, MM_ANISOTROPIC);
  SetStretchBltMode(hdc, COLORONCOLOR);
  // Runs from back to front, so that item 0 is painted last and lies on top.
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    CPrintSheetItem& item = *m_items[i];
    bool ok;
    // Window and viewport get equal extents here, so one logical unit is one device pixel and the
    // scaling is left to the item.
    if (item.drawsScaled) {
      // The item draws in device pixels with zoom factors of its own.
      ok = SetWindowExtEx(hdc, viewWidth, viewHeight, nullptr) && SetViewportExtEx(hdc, viewWidth, viewHeight, nullptr) &&
           SetViewportOrgEx(hdc, origin.x, origin.y, nullptr);
      // A page of 4960 units on 620 pixels with scaleX 2 gives a zoom of 0.25, so an item 800
      // units wide becomes 200 pixels.
      const double zoomX = static_cast<double>(viewWidth) * item.scaleX / pageWidth;
      const double zoomY = static_cast<double>(viewHeight) * item.scaleY / pageHeight;
      const POINT at = toPrinter ? POINT{item.rect.left, item.rect.top}
                                 : print_sheet::MapPoint(m_physicalPage, RECT{0, 0, viewWidth, viewHeight},
                                                         item.rect.left, item.rect.top);
      const RECT target{at.x, at.y, at.x + static_cast<LONG>((item.rect.right - item.rect.left) * zoomX),
                        at.y + static_cast<LONG>((item.rect.bottom - item.rect.top) * zoomY)};
      if (ok) item.Draw(hdc, &target, zoomX, zoomY);
    } else {
      // Enlarges the item about its top-left corner.
      ok = SetWindowExtEx(hdc, static_cast<int>(pageWidth / item.scaleX), static_cast<int>(pageHeight / item.scaleY),
                          nullptr) &&
           SetWindowOrgEx(hdc, static_cast<int>((1 - 1 / item.scaleX) * item.rect.left),
                          static_cast<int>((1 - 1 / item.scaleY) * item.rect.top), nullptr) &&
           SetViewportExtEx(hdc, viewWidth, viewHeight, nullptr) && SetViewportOrgEx(hdc, origin.x, origin.y, nullptr);
      // The window set above keeps the corner in place. With a page width of 4960, a view of 620
      // pixels, scale 2 and left 1000, the extent is 2480 and the origin 500. Left then maps to
      // 500 * 620 / 2480 = 125, the same pixel as without scaling, while 400 units grow from 50 to
      // 100 pixels.
      if (ok) item.Draw(hdc, &item.rect, 1.0, 1.0);
    }
    // The origins are reset after each item. The scaled branch sets no window origin and would
    // otherwise inherit the shift of the item drawn before it.
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    if (!ok) return FALSE;
  }
  SetMapMode(hdc, MM_TEXT);
  return TRUE;
}

// Recomputes m_hitRects even without a device context. They stay in client pixels for the mouse;
// dx and dy shift only what is drawn. Without a selected item they are left unchanged, so check
// m_selected before using them.
void CPrintView::DrawSelectionFrame(HDC hdc, int dx, int dy) {
  if (m_items.empty() || !m_selected) return;
  RECT frame = ItemOnScreen(*m_items[0]);
  InflateRect(&frame, 1, 1);
  print_sheet::SelectionHitRects(frame, m_items[0]->keepAspect != 0, m_hitRects);
  if (!hdc) return;
  print_sheet::DrawSelection(hdc, frame, m_hitRects, dx, dy);
}

void CPrintView::OnDraw(CDC* dc) {
  // The layout is computed again for each paint, with the resolution of the context painted on.
  // Without a printer nothing is drawn.
  if (!dc || !CalcPageLayout(dc->m_hDC)) return;
  HDC hdc = dc->m_hDC;
  SetMapMode(hdc, MM_TEXT);
  const RECT& p = m_pageRect;
  print_sheet::DrawPageFrame(hdc, p);
  // The interior is drawn off screen and copied at once.
  const RECT interior{p.left + 1, p.top + 1, p.right - 2, p.bottom - 2};
  const int width = interior.right - interior.left, height = interior.bottom - interior.top;
  if (width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(hdc);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(hdc, width, height) : nullptr;
  // When memory is short only the page frame appears, and the memory context is still given back.
  if (!bitmap) {
    if (memory) DeleteDC(memory);
    return;
  }
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  RECT all{0, 0, width, height};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const POINT a = print_sheet::MapPoint(m_physicalPage, m_pageRect, m_printableArea.left, m_printableArea.top);
  const POINT b = print_sheet::MapPoint(m_physicalPage, m_pageRect, m_printableArea.right, m_printableArea.bottom);
  // The area is mapped to client pixels first; subtracting the interior's corner then gives bitmap
  // pixels.
  const RECT printable{a.x - interior.left, a.y - interior.top, b.x - interior.left, b.y - interior.top};
  FrameRect(memory, &printable, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  // Items are mapped from the page to the screen page, then shifted into the bitmap.
  SaveDC(memory);
  // The offset matters only for printing. A failure is not checked, because RestoreDC below undoes
  // the mapping even when drawing stopped halfway.
  DrawItems(memory, false, POINT{});
  RestoreDC(memory, -1);
  SetMapMode(memory, MM_TEXT);
  // Frame and handles are computed in client pixels, so they are shifted into the bitmap: with the
  // interior starting at 11, client x 50 becomes 39.
  DrawSelectionFrame(memory, -interior.left, -interior.top);
  if (m_overlay) {
    // The overlay draws in page units onto the bitmap, then maps the screen again.
    SaveDC(memory);
    SetMapMode(memory, MM_ANISOTROPIC);
    SetWindowExtEx(memory, m_physicalPage.right - m_physicalPage.left, m_physicalPage.bottom - m_physicalPage.top, nullptr);
    SetWindowOrgEx(memory, m_physicalPage.left, m_physicalPage.top, nullptr);
    SetViewportExtEx(memory, m_pageRect.right - m_pageRect.left, m_pageRect.bottom - m_pageRect.top, nullptr);
    SetViewportOrgEx(memory, m_pageRect.left - interior.left, m_pageRect.top - interior.top, nullptr);
    // The device context already scales page units to pixels, so the overlay gets the page on both
    // sides, a mapping of one to one. Otherwise the scaling would be applied twice.
    m_overlay->SetViewMapping(m_physicalPage, m_physicalPage, 1.0, 1.0);
    // Handles are drawn in page units during this pass, so their size is converted to look the
    // same on the screen.
    SetOverlayPageHandles();
    m_overlay->Draw(memory);
    RestoreDC(memory, -1);
    // The mouse handlers give the overlay client pixels, so the screen mapping must be back before
    // the next mouse message.
    SetOverlayScreenMapping();
  }
  BitBlt(hdc, interior.left, interior.top, width, height, memory, 0, 0, SRCCOPY);
  // GDI does not delete a bitmap that is still selected, so the old one goes back in first.
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
}
