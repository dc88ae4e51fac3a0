#include "dataserver/views/print/PrintView.h"

#include <algorithm>
#include <strings.h>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/views/print/PrintSheetGeometry.h"
#include "dataserver/views/print/PrintSheetPlacement.h"
#include "dataserver/views/print/PrintStrings.h"
#include "dataserver/views/print/SheetTextTable.h"
#include "platform/afx/Dc.h"
#include "platform/afx/DocTemplate.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemMetrics.h"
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

namespace {

constexpr double kMinScale = 0.25;

// A text table record without a print size gets this much room around its text.
constexpr double kTableRoom = 1.2;

}  // namespace

CPrintView::CPrintView() = default;

CPrintView::~CPrintView() { ReleasePrinter(); }

CPrintSheetItem* CPrintView::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[index].get() : nullptr;
}

BOOL CPrintView::PreparePrinter(DWORD flags) {
  // The settings (device mode) are kept; only the device context is new.
  ReleasePrinter();
  m_printDialog.lStructSize = sizeof(PRINTDLGA);
  m_printDialog.hwndOwner = m_hWnd;
  m_printDialog.Flags = flags | PD_RETURNDC | PD_PRINTSETUP;
  return PrintDlgA(&m_printDialog) && m_printDialog.hDC;
}

void CPrintView::ReleasePrinter() {
  if (m_printDialog.hDC) DeleteDC(m_printDialog.hDC);
  m_printDialog.hDC = nullptr;
}

int CPrintView::OnCreate(LPCREATESTRUCT) {
  // A sheet without a printer still opens; it shows and prints nothing.
  PreparePrinter(PD_RETURNDEFAULT);
  CalcPageLayout();
  if (!CreateBars()) {
    for (CControlBar* bar : {static_cast<CControlBar*>(m_printBar.get()), static_cast<CControlBar*>(m_overlayBar.get())})
      if (bar && bar->m_hWnd) bar->DestroyWindow();
    m_printBar.reset();
    m_overlayBar.reset();
    ReportMessage(print_strings::kCannotCreateBars);
    return -1;
  }
  ReadOrientation();
  UpdateDeleteButton();
  m_nextClipboardViewer = SetClipboardViewer(m_hWnd);
  UpdatePasteButton();
  m_dropTarget.Register(this);
  // Applying the bar's tool, colour and width makes the overlay.
  ApplyDrawingMode();
  OnOverlayColor();
  OnOverlayLineWidth();
  return 0;
}

BOOL CPrintView::CreateBars() {
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return FALSE;
  frame->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  m_printBar = std::make_unique<CPrintBar>();
  if (!m_printBar->CreateToolButtons() ||
      !m_printBar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_TOP | CBRS_FLYBY | CBRS_TOOLTIPS |
                                     CBRS_SIZE_DYNAMIC,
                          0))
    return FALSE;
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

void CPrintView::ReadOrientation() {
  if (!m_printBar) return;
  int landscape = 0;
  const BOOL known = ExchangeOrientation(FALSE, &landscape);
  m_printBar->EnableOrientation(known != FALSE);
  if (known) m_printBar->SetOrientation(landscape != 0);
}

void CPrintView::OnDestroy() {
  ChangeClipboardChain(m_hWnd, m_nextClipboardViewer);
  m_dropTarget.Revoke();
  m_items.clear();
  if (m_printBar && m_printBar->m_hWnd && ::IsWindow(m_printBar->m_hWnd)) m_printBar->DestroyWindow();
  if (m_overlayBar && m_overlayBar->m_hWnd && ::IsWindow(m_overlayBar->m_hWnd)) m_overlayBar->DestroyWindow();
  if (CFrameWnd* frame = GetParentFrame()) {
    if (m_printBar) frame->RemoveControlBar(m_printBar.get());
    if (m_overlayBar) frame->RemoveControlBar(m_overlayBar.get());
  }
  m_printBar.reset();
  m_overlayBar.reset();
  UseOverlay(nullptr);
  ReleasePrinter();
}

LRESULT CPrintView::OnDrawClipboard(WPARAM wParam, LPARAM lParam) {
  UpdatePasteButton();
  if (m_nextClipboardViewer) ::SendMessageA(m_nextClipboardViewer, WM_DRAWCLIPBOARD, wParam, lParam);
  return 0;
}

LRESULT CPrintView::OnChangeClipboardChain(WPARAM wParam, LPARAM lParam) {
  HWND removed = reinterpret_cast<HWND>(wParam);
  if (removed == m_nextClipboardViewer) m_nextClipboardViewer = reinterpret_cast<HWND>(lParam);
  else if (m_nextClipboardViewer) ::SendMessageA(m_nextClipboardViewer, WM_CHANGECBCHAIN, wParam, lParam);
  return 0;
}

void CPrintView::UpdatePasteButton() {
  CClipboardRecordBlock block;
  if (m_printBar) m_printBar->EnablePaste(IsClipboardFormatAvailable(block.GetFormat()) != FALSE);
}

void CPrintView::UpdateDeleteButton() {
  if (m_printBar) m_printBar->EnableDelete(!m_items.empty() && m_selected);
}

void CPrintView::UpdateEnlargeControls() {
  if (!m_printBar) return;
  const bool on = !m_items.empty() && m_items[0]->keepAspect;
  if (on) m_printBar->SetEnlargement(m_items[0]->scaleX);
  m_printBar->EnableEnlargement(on);
}

void CPrintView::OnEnlarge() {
  if (!m_printBar) return;
  if (m_items.empty() || !m_items[0]->keepAspect) {
    m_printBar->EnableEnlargement(false);
    return;
  }
  m_items[0]->scaleX = m_items[0]->scaleY = m_printBar->GetEnlargement();
  DrawSelectionFrame(nullptr, 0, 0);
  Invalidate(FALSE);
}

void CPrintView::OnPrinterSetup() {
  // The print dialog in its setup form chooses the settings; a new device
  // context follows them.
  m_printDialog.hwndOwner = m_hWnd;
  if (!PreparePrinter(0)) PreparePrinter(PD_RETURNDEFAULT);
  FitFrameToPage(FALSE);
  KeepItemsOnPage();
  ReadOrientation();
  Invalidate(TRUE);
}

namespace {

// The frame's rectangle in the coordinates MoveWindow takes.
RECT FrameRect(CFrameWnd* frame) {
  RECT r{};
  ::GetWindowRect(frame->m_hWnd, &r);
  if (HWND parent = ::GetParent(frame->m_hWnd); parent && (GetWindowLong(frame->m_hWnd, GWL_STYLE) & WS_CHILD))
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void PlaceFrame(CFrameWnd* frame, const RECT& r) {
  ::MoveWindow(frame->m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

RECT Centred(RECT r, long x, long y) {
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  return RECT{static_cast<LONG>(x - w / 2), static_cast<LONG>(y - h / 2), static_cast<LONG>(x - w / 2 + w),
              static_cast<LONG>(y - h / 2 + h)};
}

}  // namespace

void CPrintView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return;
  // The sheet window has no menu.
  if (HMENU menu = ::GetMenu(frame->m_hWnd)) {
    ::SetMenu(frame->m_hWnd, nullptr);
    ::DestroyMenu(menu);
  }
  RECT r = FrameRect(frame);
  if (CalcPageLayout()) {
    // The slack goes at the bottom or at the right side.
    const int a = m_pageRect.left, b = m_pageRect.top;
    if (a < b) r.bottom -= 2 * (b - a);
    else r.right -= 2 * (a - b);
    PlaceFrame(frame, r);
  }
  int others = 0;
  if (m_pDocument && m_pDocument->GetDocTemplate())
    for (CDocument* doc : m_pDocument->GetDocTemplate()->Documents()) others += doc != m_pDocument;
  using namespace print_placement;
  const char* section = others ? kLastSection : kFirstSection;
  long x = GetProfileLong(section, kCenterX, -30000, -100000, 100000);
  long y = GetProfileLong(section, kCenterY, -30000, -100000, 100000);
  if (others) x += GetSystemMetrics(SM_CYCAPTION), y += GetSystemMetrics(SM_CYCAPTION);
  if (x > -10000 && y > -10000) r = Centred(r, x, y);
  RECT desktop{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  r = print_sheet::MoveInside(r, desktop);
  PlaceFrame(frame, r);
  WriteProfileLong(kLastSection, kCenterX, (r.left + r.right) / 2);
  WriteProfileLong(kLastSection, kCenterY, (r.top + r.bottom) / 2);
}

void CPrintView::FitFrameToPage(BOOL anchored) {
  CFrameWnd* frame = GetParentFrame();
  if (!frame) {
    CalcPageLayout();
    return;
  }
  RECT work{};
  HWND parent = ::GetParent(frame->m_hWnd);
  char className[16] = {};
  if (parent && ::GetClassNameA(parent, className, sizeof(className)) && strncasecmp(className, "MDIClient", 10) == 0) {
    ::GetClientRect(parent, &work);
  } else {
    HWND desktop = ::GetDesktopWindow();
    ::GetClientRect(desktop, &work);
    SIZE screen{}, desktopRes{};
    if (HDC dc = ::GetDC(desktop)) {
      screen = SIZE{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
      desktopRes = SIZE{GetDeviceCaps(dc, DESKTOPHORZRES), GetDeviceCaps(dc, DESKTOPVERTRES)};
      ::ReleaseDC(desktop, dc);
    }
    RECT window{};
    ::GetWindowRect(frame->m_hWnd, &window);
    work = print_sheet::LargestCell(work, screen, desktopRes, window);
  }
  const RECT old = m_pageRect;
  CalcPageLayout();
  const RECT& now = m_pageRect;
  RECT r = print_sheet::TrimSlack(FrameRect(frame), now.left, now.top, anchored != FALSE);
  r = print_sheet::KeepPageArea(r, SIZE{old.right - old.left, old.bottom - old.top},
                                SIZE{now.right - now.left, now.bottom - now.top}, anchored != FALSE);
  PlaceFrame(frame, print_sheet::MoveInside(r, work));
}

void CPrintView::OnSize(UINT, int, int) {
  CalcPageLayout();
  KeepItemsOnPage();
  SetOverlayScreenMapping();
}

BOOL CPrintView::CalcPageLayout(HDC screen) {
  HDC printer = m_printDialog.hDC;
  if (!printer) {
    m_pageRect = RECT{};
    return FALSE;
  }
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  POINT paper{};
  if (Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &paper) <= 0) return FALSE;
  m_physicalPage = RECT{0, 0, paper.x, paper.y};
  HDC own = screen ? nullptr : ::GetDC(nullptr);
  HDC display = screen ? screen : own;
  const int screenX = display ? GetDeviceCaps(display, LOGPIXELSX) : 96;
  const int screenY = display ? GetDeviceCaps(display, LOGPIXELSY) : 96;
  if (own) ::ReleaseDC(nullptr, own);
  print_sheet::FitPage(client, SIZE{paper.x, paper.y}, screenX, screenY, GetDeviceCaps(printer, LOGPIXELSX),
                       GetDeviceCaps(printer, LOGPIXELSY), true, &m_pageRect);
  m_printableArea = RECT{0, 0, GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES)};
  OffsetRect(&m_printableArea, GetDeviceCaps(printer, PHYSICALOFFSETX), GetDeviceCaps(printer, PHYSICALOFFSETY));
  const int width = m_pageRect.right - m_pageRect.left;
  m_pageUnitsPerPixel = width > 0 ? static_cast<double>(paper.x) / width : 1.0;
  return TRUE;
}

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
  const RECT strips[4] = {{client.left, client.top, m_pageRect.left, client.bottom},
                          {m_pageRect.left, client.top, m_pageRect.right, m_pageRect.top},
                          {m_pageRect.right, client.top, client.right, client.bottom},
                          {m_pageRect.left, m_pageRect.bottom, m_pageRect.right, client.bottom}};
  RECT clip{};
  GetClipBox(dc->m_hDC, &clip);
  for (const RECT& strip : strips) {
    RECT part{};
    if (IntersectRect(&part, &strip, &clip)) FillRect(dc->m_hDC, &part, GetSysColorBrush(COLOR_APPWORKSPACE));
  }
  return TRUE;
}

BOOL CPrintView::DrawItems(HDC hdc, bool toPrinter, POINT offset) {
  const int pageWidth = m_physicalPage.right - m_physicalPage.left, pageHeight = m_physicalPage.bottom - m_physicalPage.top;
  const int viewWidth = toPrinter ? pageWidth : m_pageRect.right - m_pageRect.left;
  const int viewHeight = toPrinter ? pageHeight : m_pageRect.bottom - m_pageRect.top;
  const POINT origin = toPrinter ? POINT{m_physicalPage.left - offset.x, m_physicalPage.top - offset.y} : POINT{-1, -1};
  if (pageWidth <= 0 || pageHeight <= 0) return FALSE;
  SetMapMode(hdc, MM_ANISOTROPIC);
  SetStretchBltMode(hdc, COLORONCOLOR);
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    CPrintSheetItem& item = *m_items[i];
    bool ok;
    if (item.drawsScaled) {
      // The item draws in device pixels with zoom factors of its own.
      ok = SetWindowExtEx(hdc, viewWidth, viewHeight, nullptr) && SetViewportExtEx(hdc, viewWidth, viewHeight, nullptr) &&
           SetViewportOrgEx(hdc, origin.x, origin.y, nullptr);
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
      if (ok) item.Draw(hdc, &item.rect, 1.0, 1.0);
    }
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    if (!ok) return FALSE;
  }
  SetMapMode(hdc, MM_TEXT);
  return TRUE;
}

void CPrintView::DrawSelectionFrame(HDC hdc, int dx, int dy) {
  if (m_items.empty() || !m_selected) return;
  RECT frame = ItemOnScreen(*m_items[0]);
  InflateRect(&frame, 1, 1);
  print_sheet::SelectionHitRects(frame, m_items[0]->keepAspect != 0, m_hitRects);
  if (!hdc) return;
  const int rop = SetROP2(hdc, R2_NOT);
  HGDIOBJ pen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  HGDIOBJ brush = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
  MoveToEx(hdc, frame.left + dx, frame.top + dy, nullptr);
  LineTo(hdc, frame.right + dx, frame.top + dy);
  LineTo(hdc, frame.right + dx, frame.bottom + dy);
  LineTo(hdc, frame.left + dx, frame.bottom + dy);
  LineTo(hdc, frame.left + dx, frame.top + dy);
  for (int i = 0; i < 8; ++i) {
    if (IsRectEmpty(&m_hitRects[i])) continue;
    RECT r = m_hitRects[i];
    OffsetRect(&r, dx, dy);
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
  }
  SelectObject(hdc, brush);
  SelectObject(hdc, pen);
  SetROP2(hdc, rop);
}

void CPrintView::OnDraw(CDC* dc) {
  if (!dc || !CalcPageLayout(dc->m_hDC)) return;
  HDC hdc = dc->m_hDC;
  SetMapMode(hdc, MM_TEXT);
  HPEN frame = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWFRAME));
  HPEN shadow = CreatePen(PS_SOLID, 3, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(hdc, frame);
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
  const RECT& p = m_pageRect;
  Rectangle(hdc, p.left, p.top, p.right, p.bottom);
  SelectObject(hdc, shadow);
  MoveToEx(hdc, p.right + 1, p.top + 3, nullptr);
  LineTo(hdc, p.right + 1, p.bottom + 1);
  MoveToEx(hdc, p.left + 3, p.bottom + 1, nullptr);
  LineTo(hdc, p.right + 1, p.bottom + 1);
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  DeleteObject(frame);
  DeleteObject(shadow);
  // The interior is drawn off screen and copied at once.
  const RECT interior{p.left + 1, p.top + 1, p.right - 2, p.bottom - 2};
  const int width = interior.right - interior.left, height = interior.bottom - interior.top;
  if (width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(hdc);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(hdc, width, height) : nullptr;
  if (!bitmap) {
    if (memory) DeleteDC(memory);
    return;
  }
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  RECT all{0, 0, width, height};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const POINT a = print_sheet::MapPoint(m_physicalPage, m_pageRect, m_printableArea.left, m_printableArea.top);
  const POINT b = print_sheet::MapPoint(m_physicalPage, m_pageRect, m_printableArea.right, m_printableArea.bottom);
  const RECT printable{a.x - interior.left, a.y - interior.top, b.x - interior.left, b.y - interior.top};
  FrameRect(memory, &printable, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  // Items are mapped from the page to the screen page, then shifted into the bitmap.
  SaveDC(memory);
  DrawItems(memory, false, POINT{});
  RestoreDC(memory, -1);
  SetMapMode(memory, MM_TEXT);
  DrawSelectionFrame(memory, -interior.left, -interior.top);
  if (m_overlay) {
    // The overlay draws in page units onto the bitmap, then maps the screen again.
    SaveDC(memory);
    SetMapMode(memory, MM_ANISOTROPIC);
    SetWindowExtEx(memory, m_physicalPage.right - m_physicalPage.left, m_physicalPage.bottom - m_physicalPage.top, nullptr);
    SetWindowOrgEx(memory, m_physicalPage.left, m_physicalPage.top, nullptr);
    SetViewportExtEx(memory, m_pageRect.right - m_pageRect.left, m_pageRect.bottom - m_pageRect.top, nullptr);
    SetViewportOrgEx(memory, m_pageRect.left - interior.left, m_pageRect.top - interior.top, nullptr);
    m_overlay->SetViewMapping(m_physicalPage, m_physicalPage, 1.0, 1.0);
    m_overlay->Draw(memory);
    RestoreDC(memory, -1);
    SetOverlayScreenMapping();
  }
  BitBlt(hdc, interior.left, interior.top, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// Items.

BOOL CPrintView::FindFreePlace(RECT* rect, int width, int height) const {
  std::vector<RECT> occupied;
  for (const auto& item : m_items) occupied.push_back(print_sheet::ScaledRect(item->rect, item->scaleX, item->scaleY));
  return rect && print_sheet::FindFreePlace(m_printableArea, occupied, width, height, rect);
}

void CPrintView::BringToFront(int index) {
  if (index <= 0 || index >= GetItemCount()) return;
  std::rotate(m_items.begin(), m_items.begin() + index, m_items.begin() + index + 1);
}

void CPrintView::DeleteFrontItem() {
  if (m_items.empty()) return;
  m_items.erase(m_items.begin());
  UpdateDeleteButton();
}

CPrintSheetItem* CPrintView::AppendItem() {
  m_items.push_back(std::make_unique<CPrintSheetItem>());
  return m_items.back().get();
}

BOOL CPrintView::KeepItemsOnPage() {
  BOOL moved = FALSE;
  for (auto& item : m_items)
    if (print_sheet::KeepCentreInside(item->rect, item->scaleX, item->scaleY, m_printableArea)) moved = TRUE;
  return moved;
}

namespace {

// A record's numbers as the sheet uses them.
struct RecordPlace {
  RECT rect{};
  double scaleX = 1.0, scaleY = 1.0;
};

bool HasPrintSize(const CClipboardRecordBlock::Values& v) { return v.scaledWidth >= 0 && v.scaledHeight >= 0; }

// Sizes of a record: positive and small enough that their products stay in range.
bool PlausibleSize(int width, int height) {
  constexpr int kLargest = 1 << 20;
  return width > 0 && height > 0 && width <= kLargest && height <= kLargest;
}

}  // namespace

BOOL CPrintView::InsertFromData(UINT format, HGLOBAL data, const POINT* dropPoint) {
  POINT drop{};
  if (dropPoint) {
    int x = dropPoint->x, y = dropPoint->y;
    ScreenToPage(reinterpret_cast<int*>(&drop.x), reinterpret_cast<int*>(&drop.y), &x, &y);
    drop.x = std::clamp<LONG>(drop.x, m_physicalPage.left, m_physicalPage.right);
    drop.y = std::clamp<LONG>(drop.y, m_physicalPage.top, m_physicalPage.bottom);
  }
  CClipboardRecordBlock block;
  if (!data || format != block.GetFormat()) return FALSE;
  block.Attach(data);
  BOOL complete = TRUE, bad = FALSE;
  for (int index = 0; !block.IsMissing(index); ++index) {
    const BYTE* header = block.GetRecord(index);
    const int32_t kind = header ? static_cast<int32_t>(header[4] | header[5] << 8 | header[6] << 16 | header[7] << 24) : 0;
    CClipboardRecordBlock::Values values;
    HENHMETAFILE metafile = nullptr;
    CParameterArchive archive;
    CTextTable table;
    bool read = false;
    switch (kind) {
      case CClipboardRecordBlock::eMetafile: read = block.GetMetafile(index, &metafile, &values); break;
      case CClipboardRecordBlock::eArchive: read = block.GetArchive(index, archive, &values); break;
      case CClipboardRecordBlock::eTextTable: read = block.GetTextTable(index, table, &values); break;
      default: read = false; break;
    }
    // A record must be whole and of sane sizes before anything is placed.
    if (!read || !PlausibleSize(values.width, values.height) ||
        (HasPrintSize(values) && !PlausibleSize(values.scaledWidth, values.scaledHeight))) {
      if (metafile) DeleteEnhMetaFile(metafile);
      bad = TRUE;
      complete = FALSE;
      break;
    }
    RecordPlace place;
    place.rect = RECT{0, 0, values.width, values.height};
    bool placed = true;
    if (kind == CClipboardRecordBlock::eTextTable && !HasPrintSize(values)) {
      RECT extent{};
      placed = CalcTableExtent(nullptr, &extent, table, "Arial", 10) != FALSE;
      const int w = static_cast<int>(extent.right * kTableRoom), h = static_cast<int>(extent.bottom * kTableRoom);
      RECT free{};
      placed = placed && FindFreePlace(&free, w, h);
      if (placed && w > 0 && h > 0) {
        place.scaleX = static_cast<double>(free.right - free.left) / w;
        place.scaleY = static_cast<double>(free.bottom - free.top) / h;
        place.rect = RECT{free.left, free.top, free.left + w, free.top + h};
      }
    } else if (!HasPrintSize(values)) {
      RECT free{};
      placed = FindFreePlace(&free, values.width, values.height);
      if (placed) {
        place.rect = free;
        if (kind == CClipboardRecordBlock::eArchive && !IsRectEmpty(&free)) {
          place.scaleX = place.scaleY = static_cast<double>(free.right - free.left) / values.width;
          place.rect = RECT{free.left, free.top, free.left + values.width, free.top + values.height};
        }
      }
    } else {
      place.scaleX = static_cast<double>(values.scaledWidth) / values.width;
      place.scaleY = static_cast<double>(values.scaledHeight) / values.height;
    }
    if (kind == CClipboardRecordBlock::eTextTable) place.scaleX = place.scaleY = std::min(place.scaleX, place.scaleY);
    if (!placed) {
      if (metafile) DeleteEnhMetaFile(metafile);
      complete = FALSE;
      break;
    }
    if (dropPoint) {
      const int cx = static_cast<int>(place.rect.left + (place.rect.right - place.rect.left) * place.scaleX / 2);
      const int cy = static_cast<int>(place.rect.top + (place.rect.bottom - place.rect.top) * place.scaleY / 2);
      OffsetRect(&place.rect, drop.x - cx, drop.y - cy);
    }
    CPrintSheetItem* item = AppendItem();
    bool given = false;
    switch (kind) {
      case CClipboardRecordBlock::eMetafile: given = item->SetEnhMetafile(metafile); metafile = nullptr; break;
      case CClipboardRecordBlock::eArchive: given = item->LoadSurface(archive); break;
      case CClipboardRecordBlock::eTextTable: given = item->SetTextTable(table); break;
    }
    if (!given) {
      // A surface whose archive is incomplete gets no item.
      m_items.pop_back();
      bad = TRUE;
      complete = FALSE;
      break;
    }
    item->scaleX = place.scaleX;
    item->scaleY = place.scaleY;
    item->rect = place.rect;
    item->keepAspect = kind == CClipboardRecordBlock::eTextTable ? 1 : (values.tag ? 1 : 0);
    BringToFront(GetItemCount() - 1);
    UpdateDeleteButton();
  }
  // A chain must end in its end record; a record size below the header or
  // past the block breaks it there.
  if (complete && !block.GetRecord(-1)) bad = TRUE, complete = FALSE;
  block.Detach();  // the block stays its owner's
  if (bad) ReportMessage(print_strings::kBadImageData);
  KeepItemsOnPage();
  if (m_hWnd) Invalidate(FALSE);
  return complete;
}

// Mouse.

void CPrintView::OnLButtonDown(UINT, CPoint point) {
  // The overlay takes the press first; drawing on it ends the press here.
  if (IDisplayOverlay* overlay = GetOverlay(); overlay && overlay->OnButtonDown(point.x, point.y)) {
    SyncOverlayState();
    if (overlay->GetCurrentElementIndex() >= 0) return;
  }
  ::SetCapture(m_hWnd);
  m_dragMode = -1;
  if (m_items.empty()) return;
  if (m_selected) {
    for (int i = 0; i < 9; ++i) {
      if (!PtInRect(&m_hitRects[i], point)) continue;
      m_downRect = m_items[0]->rect;
      m_downPoint = point;
      m_dragMode = i;
      if (m_overlay) m_overlay->CancelDrawing();  // the sheet's item takes over from the overlay
      UpdateDeleteButton();
      UpdateEnlargeControls();
      if (i < 8) return;
      break;
    }
  }
  for (int i = 0; i < GetItemCount(); ++i) {
    const RECT r = ItemOnScreen(*m_items[i]);
    if (!PtInRect(&r, point)) continue;
    BringToFront(i);
    m_downRect = m_items[0]->rect;
    m_downPoint = point;
    m_selected = TRUE;
    if (m_overlay) m_overlay->CancelDrawing();
    DrawSelectionFrame(nullptr, 0, 0);
    Invalidate(FALSE);
    UpdateDeleteButton();
    UpdateEnlargeControls();
    DragFrontItem();
    return;
  }
  m_selected = FALSE;
  m_dragMode = -1;
  UpdateDeleteButton();
  Invalidate(FALSE);
}

void CPrintView::DragFrontItem() {
  CPrintSheetItem* item = m_items[0].get();
  COleDataSource* source = item->PrepareDataSource();
  if (!source) {
    m_dragMode = 8;  // moving follows the mouse
    return;
  }
  // The item travels in the own format: onto this sheet it only moves,
  // onto another one it is copied (Ctrl) or moved.
  m_draggingOwnItem = TRUE;
  m_restoreOnCancel = TRUE;
  const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_MOVE | DROPEFFECT_COPY);
  source->Empty();
  ::ReleaseCapture();
  if (effect & DROPEFFECT_MOVE) {
    DeleteFrontItem();
  } else if (effect & DROPEFFECT_COPY) {
    m_items[0]->rect = m_downRect;
    KeepItemsOnPage();
  } else {
    if (m_restoreOnCancel) m_items[0]->rect = m_downRect;
    KeepItemsOnPage();
    DrawSelectionFrame(nullptr, 0, 0);
    Invalidate(FALSE);
    m_draggingOwnItem = FALSE;
    return;  // the selection stays
  }
  Invalidate(FALSE);
  m_selected = FALSE;
  UpdateDeleteButton();
  m_draggingOwnItem = FALSE;
}

void CPrintView::OnMouseMove(UINT flags, CPoint point) {
  if (!(flags & MK_LBUTTON)) {
    if (m_overlay && m_overlay->OnMouseMove(point.x, point.y)) SyncOverlayState();
    return;
  }
  if (m_dragMode == -1) {
    if (m_overlay && m_overlay->OnMouseDrag(point.x, point.y)) SyncOverlayState();
    return;
  }
  if (m_dragMode < 0 || m_items.empty() || IsRectEmpty(&m_items[0]->rect)) return;
  CPrintSheetItem& item = *m_items[0];
  if (m_dragMode == 8) {
    int x0 = m_downPoint.x, y0 = m_downPoint.y, x1 = point.x, y1 = point.y;
    POINT from{}, to{};
    ScreenToPage(reinterpret_cast<int*>(&from.x), reinterpret_cast<int*>(&from.y), &x0, &y0);
    ScreenToPage(reinterpret_cast<int*>(&to.x), reinterpret_cast<int*>(&to.y), &x1, &y1);
    item.rect = m_downRect;
    OffsetRect(&item.rect, to.x - from.x, to.y - from.y);
  } else {
    const POINT inside = print_sheet::InsideHandle(m_dragMode, POINT{point.x, point.y});
    POINT page{};
    int x = inside.x, y = inside.y;
    ScreenToPage(reinterpret_cast<int*>(&page.x), reinterpret_cast<int*>(&page.y), &x, &y);
    print_sheet::ItemShape shape{item.rect, item.scaleX, item.scaleY, item.keepAspect != 0};
    if (!print_sheet::ResizeByHandle(m_dragMode, page, shape)) return;
    item.rect = shape.rect;
    item.scaleX = shape.scaleX;
    item.scaleY = shape.scaleY;
  }
  DrawSelectionFrame(nullptr, 0, 0);
  Invalidate(FALSE);
}

void CPrintView::OnLButtonUp(UINT, CPoint point) {
  ReleaseCapture();
  if (m_dragMode == -1) {
    if (m_overlay && m_overlay->OnButtonUp(point.x, point.y)) SyncOverlayState();
  } else {
    CalcPageLayout();
    KeepItemsOnPage();
    DrawSelectionFrame(nullptr, 0, 0);
    Invalidate(FALSE);
    UpdateEnlargeControls();
  }
  m_dragMode = -1;
}

void CPrintView::OnLButtonDblClk(UINT, CPoint point) {
  if (m_overlay && m_overlay->OnButtonDoubleClick(point.x, point.y)) SyncOverlayState();
}

void CPrintView::OnRButtonDown(UINT, CPoint point) {
  if (m_overlay && m_overlay->CheckScaleBarHit(point.x, point.y)) SyncOverlayState();
}

// Commands.

void CPrintView::OnDeleteItem() {
  if (m_items.empty() || !m_selected) return;
  m_selected = FALSE;
  DeleteFrontItem();
  Invalidate(TRUE);
}

void CPrintView::OnPaste() {
  if (!OpenClipboard(m_hWnd)) return;
  CClipboardRecordBlock block;
  // Only the own format makes items; plain bitmaps and pictures are not taken.
  if (HANDLE data = GetClipboardData(block.GetFormat())) InsertFromData(block.GetFormat(), data, nullptr);
  CloseClipboard();
}

DROPEFFECT CPrintView::DragEffect(COleDataObject* data, DWORD keyState, CPoint point) {
  if (m_draggingOwnItem) {
    // The front item follows the pointer over its own sheet.
    if (m_items.empty() || IsRectEmpty(&m_items[0]->rect)) return DROPEFFECT_NONE;
    int x0 = m_downPoint.x, y0 = m_downPoint.y, x1 = point.x, y1 = point.y;
    POINT from{}, to{};
    ScreenToPage(reinterpret_cast<int*>(&from.x), reinterpret_cast<int*>(&from.y), &x0, &y0);
    ScreenToPage(reinterpret_cast<int*>(&to.x), reinterpret_cast<int*>(&to.y), &x1, &y1);
    m_items[0]->rect = m_downRect;
    OffsetRect(&m_items[0]->rect, to.x - from.x, to.y - from.y);
    DrawSelectionFrame(nullptr, 0, 0);
    Invalidate(FALSE);
    return DROPEFFECT_MOVE;
  }
  CClipboardRecordBlock block;
  if (!data || !(data->IsDataAvailable(static_cast<CLIPFORMAT>(block.GetFormat())) || data->IsDataAvailable(CF_DIB) ||
                 data->IsDataAvailable(CF_METAFILEPICT)))
    return DROPEFFECT_NONE;
  return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CPrintView::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) {
  return DragEffect(data, keyState, point);
}

DROPEFFECT CPrintView::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) {
  return DragEffect(data, keyState, point);
}

void CPrintView::OnDragLeave() {
  if (m_draggingOwnItem) Invalidate(FALSE);
}

BOOL CPrintView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint point) {
  if (m_draggingOwnItem) {
    // Dropped on its own sheet: it stays where it was let go, and the
    // source sees no effect, so it neither deletes nor restores it.
    m_restoreOnCancel = FALSE;
    m_selected = TRUE;
    if (m_overlay) m_overlay->CancelDrawing();
    UpdateDeleteButton();
    CalcPageLayout();
    Invalidate(FALSE);
    UpdateEnlargeControls();
    return FALSE;
  }
  CClipboardRecordBlock block;
  const CLIPFORMAT format = static_cast<CLIPFORMAT>(block.GetFormat());
  // Only the own format makes items; bitmaps and metafile pictures are accepted and ignored.
  if (!data || !data->IsDataAvailable(format)) return FALSE;
  HGLOBAL global = data->GetGlobalData(format);
  if (!global) return FALSE;
  POINT at{point.x, point.y};
  const BOOL ok = InsertFromData(format, global, &at);
  GlobalFree(global);
  return ok;
}

// Printing.

BOOL CPrintView::PrintSheet(const char* output) {
  HDC printer = m_printDialog.hDC;
  if (!printer || !output || !CalcPageLayout()) return FALSE;
  CString title = m_pDocument ? m_pDocument->GetTitle() : CString("Print");
  DOCINFOA doc{sizeof(DOCINFOA), title, output, nullptr, 0};
  if (StartDoc(printer, &doc) <= 0) {
    ReportMessage(print_strings::kPrintError);
    return FALSE;
  }
  const int saved = SaveDC(printer);
  POINT offset{};
  bool ok = StartPage(printer) > 0 && Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset) > 0 &&
            DrawItems(printer, true, offset);
  if (ok && GetOverlay()) {
    const SIZE page{m_physicalPage.right - m_physicalPage.left, m_physicalPage.bottom - m_physicalPage.top};
    m_overlay->CancelDrawing();
    SetMapMode(printer, MM_ANISOTROPIC);
    SetWindowExtEx(printer, page.cx, page.cy, nullptr);
    SetViewportExtEx(printer, page.cx, page.cy, nullptr);
    SetWindowOrgEx(printer, 0, 0, nullptr);
    SetViewportOrgEx(printer, m_physicalPage.left - offset.x, m_physicalPage.top - offset.y, nullptr);
    m_overlay->SetViewMapping(RECT{0, 0, page.cx, page.cy}, RECT{0, 0, page.cx, page.cy}, 1.0, 1.0);
    m_overlay->Draw(printer);
    SetOverlayScreenMapping();
  }
  RestoreDC(printer, saved);
  ok = ok && EndPage(printer) > 0 && EndDoc(printer) > 0;
  if (!ok) {
    AbortDoc(printer);
    ReportMessage(print_strings::kPrintError);
  }
  return ok;
}

void CPrintView::OnPrint() {
  CPrintInfo info;
  if (!DoPreparePrinting(&info)) return;
  PrintSheet(info.m_strOutput);
}

BOOL CPrintView::ExchangeOrientation(BOOL set, int* isLandscape) {
  if (!isLandscape || !m_printDialog.hDevMode) return FALSE;
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(m_printDialog.hDevMode));
  if (!mode) return FALSE;
  BOOL ok = FALSE;
  if (mode->dmFields & DM_ORIENTATION) {
    if (!set) {
      *isLandscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
      ok = TRUE;
    } else {
      mode->dmOrientation = *isLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
      if (DocumentPropertiesA(m_hWnd, nullptr, mode->dmDeviceName, mode, mode, DM_IN_BUFFER | DM_OUT_BUFFER) == 1) {
        ReleasePrinter();
        m_printDialog.hDC = CreateDCA("WINSPOOL", mode->dmDeviceName, nullptr, mode);
        ok = m_printDialog.hDC != nullptr;
      }
    }
  }
  GlobalUnlock(m_printDialog.hDevMode);
  return ok;
}

void CPrintView::OnLandscape() {
  int landscape = 1;
  if (ExchangeOrientation(TRUE, &landscape)) FitFrameToPage(TRUE);
  KeepItemsOnPage();
  Invalidate(TRUE);
}

void CPrintView::OnPortrait() {
  int landscape = 0;
  if (ExchangeOrientation(TRUE, &landscape)) FitFrameToPage(TRUE);
  KeepItemsOnPage();
  Invalidate(TRUE);
}
